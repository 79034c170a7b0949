#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace orvane::bench {

// A field of /proc/self/status, in its own unit (kB for memory); 0 where the
// file or the field is missing.
inline double statusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').first().toDouble();
        }
    }
    return 0;
}

} // namespace orvane::bench
