#pragma once

#include "lodex/lodex_object.h"

#include <QDateTime>
#include <QString>

namespace orvane {

// One pending change for the server, keyed by its id.
class SyncQueueEntry final : public lodex::LodexObject {
public:
    SyncQueueEntry(QString id, QString type, QString entityId, QDateTime addedAt)
        : id(std::move(id)), type(std::move(type)), entityId(std::move(entityId)), addedAt(std::move(addedAt))
    {
    }

    QString id;
    QString type; // "activity", "knowledge" or "tag"
    QString entityId;
    QDateTime addedAt;

    QString toString() const;
};

} // namespace orvane
