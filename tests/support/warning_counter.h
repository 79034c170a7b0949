#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace orvane::test {

// Counts, and prints, every message above the debug and info levels while it
// lives: a QML warning at run time is a bug, so view tests expect none. The
// previous handler is back once it is gone.
class WarningCounter {
public:
    WarningCounter() : m_previous(qInstallMessageHandler(&WarningCounter::handle)) { s_count = 0; }
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    WarningCounter(const WarningCounter&) = delete;
    WarningCounter& operator=(const WarningCounter&) = delete;

    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg) {
            ++s_count;
            std::fprintf(stderr, "warning: %s\n", qPrintable(message));
        }
    }

    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

} // namespace orvane::test
