/*
 * Renders a queue entry as one line of text for display.
 */
#include "core/data/models/sync_queue_entry.h"

namespace orvane {

namespace {

// The form "2026-12-15 09:00:00.000", with a trailing Z for UTC.
QString dateText(const QDateTime& t)
{
    // Prints the reading in t's own time spec without converting it, so local and fixed-offset
    // times come out alike, with no suffix.
    QString text = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (t.timeSpec() == Qt::UTC) {
        text += QLatin1Char('Z');
    }
    return text;
}

} // namespace

QString SyncQueueEntry::toString() const
{
    return QStringLiteral("SyncQueueEntry(id: ") + id + QStringLiteral(", type: ") + type
        + QStringLiteral(", entityId: ") + entityId + QStringLiteral(", addedAt: ")
        + dateText(addedAt) + QStringLiteral(")");
}

} // namespace orvane
