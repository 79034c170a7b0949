#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace orvane {

// A tagged console logger, one constant value per component. It keeps no
// state but its tag; every line goes to one process-wide sink, which is the
// debug console unless a test replaces it to capture the lines.
class Logger {
public:
    using Sink = std::function<void(const QString& line)>;

    explicit Logger(QString tag) : m_tag(std::move(tag)) { }

    const QString& tag() const { return m_tag; }

    // Writes "❌ [tag] message", then "Error: <error>" when an error is
    // given, then "StackTrace: <trace>" when a trace is given. C++ has no
    // stack trace object: the trace is whatever text the caller hands in
    // (for example the where-it-happened text of a caught exception), and
    // nothing is printed for it when the caller gives none.
    void error(const QString& message,
               const std::optional<QString>& error = std::nullopt,
               const std::optional<QString>& stackTrace = std::nullopt) const;
    // The error's text is its what().
    void error(const QString& message, const std::exception& error,
               const std::optional<QString>& stackTrace = std::nullopt) const;

    // Writes "⚠️ [tag] message", then "Error: <error>" when an error is given.
    void warning(const QString& message, const std::optional<QString>& error = std::nullopt) const;
    void warning(const QString& message, const std::exception& error) const;

    // Replaces the process-wide sink; an empty sink restores the console.
    static void setSink(Sink sink);
    static void resetSink() { setSink({}); }

private:
    static void write(const QString& line);

    QString m_tag;
};

} // namespace orvane
