/*
 * Builds tagged log lines and hands them to one process-wide sink, or to qDebug while none is set.
 * The message, error and stack trace go through write separately, so one report can reach the sink
 * as up to three calls.
 */
#include "core/utils/logger.h"

#include <QDebug>

namespace orvane {

namespace {

// Created on first use, so logging during static initialisation elsewhere finds it ready.
Logger::Sink& sink()
{
    static Logger::Sink instance;
    return instance;
}

} // namespace

void Logger::setSink(Sink newSink)
{
    sink() = std::move(newSink);
}

void Logger::write(const QString& line)
{
    if (const auto& s = sink()) {
        s(line);
        return;
    }
    // qDebug queues nothing away and drops nothing, however long the line.
    qDebug().noquote() << line;
}

void Logger::error(const QString& message, const std::optional<QString>& error,
                   const std::optional<QString>& stackTrace) const
{
    write(QStringLiteral("\u274C [") + m_tag + QStringLiteral("] ") + message);
    // Presence decides, not content: an empty text still writes its "Error: " line.
    if (error) {
        write(QStringLiteral("Error: ") + *error);
    }
    if (stackTrace) {
        write(QStringLiteral("StackTrace: ") + *stackTrace);
    }
}

void Logger::error(const QString& message, const std::exception& error,
                   const std::optional<QString>& stackTrace) const
{
    // The parameter hides the method's name, hence this->; the QString argument selects the
    // optional-text overload.
    this->error(message, QString::fromUtf8(error.what()), stackTrace);
}

void Logger::warning(const QString& message, const std::optional<QString>& error) const
{
    write(QStringLiteral("\u26A0\uFE0F [") + m_tag + QStringLiteral("] ") + message);
    if (error) {
        write(QStringLiteral("Error: ") + *error);
    }
}

void Logger::warning(const QString& message, const std::exception& error) const
{
    warning(message, QString::fromUtf8(error.what()));
}

} // namespace orvane
