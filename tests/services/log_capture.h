/*
 * Redirects the logger's sink into a string list from construction to destruction, so that tests
 * can search what was logged.
 */
#pragma once

#include "core/utils/logger.h"

#include <QStringList>

namespace orvane::test {

// Collects the logger's lines for the life of the object.
class LogCapture {
public:
    LogCapture()
    {
        // The sink holds this object's address, which is why copying is deleted and the destructor
        // resets the sink.
        Logger::setSink([this](const QString& line) { lines.append(line); });
    }
    ~LogCapture() { Logger::resetSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const QString& text) const
    {
        for (const auto& l : lines) {
            if (l.contains(text)) {
                return true;
            }
        }
        return false;
    }

    QStringList lines;
};

} // namespace orvane::test
