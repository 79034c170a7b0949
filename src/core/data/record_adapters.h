#pragma once

#include <QString>

namespace lodex {
class TypeRegistryImpl;
}

namespace orvane {

// The seven boxes of the app, one record kind each.
namespace BoxNames {
inline const QString kActivities = QStringLiteral("activities");
inline const QString kActivityExceptions = QStringLiteral("activity_exceptions");
inline const QString kKnowledge = QStringLiteral("knowledge");
inline const QString kPreferences = QStringLiteral("preferences");
inline const QString kTags = QStringLiteral("tags");
inline const QString kSettings = QStringLiteral("settings");
inline const QString kSyncQueue = QStringLiteral("sync_queue");
} // namespace BoxNames

// Registers the seven record adapters in their fixed order (type ids 1, 11,
// 2, 4, 6, 7, 10), skipping any already registered.
void registerRecordAdapters(lodex::TypeRegistryImpl& registry);

} // namespace orvane
