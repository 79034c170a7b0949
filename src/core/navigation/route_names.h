#pragma once

#include <QString>

namespace orvane::routes {

// The names of the app's routes; a page component is chosen by its route's
// name.
inline const QString kMain = QStringLiteral("main");
inline const QString kActivityDetail = QStringLiteral("activity-detail");
inline const QString kTagDetail = QStringLiteral("tag-detail");
inline const QString kKnowledgeEditor = QStringLiteral("knowledge-editor");
inline const QString kSettings = QStringLiteral("settings");
inline const QString kLogin = QStringLiteral("login");
inline const QString kRegister = QStringLiteral("register");
inline const QString kSyncSettings = QStringLiteral("sync-settings");

} // namespace orvane::routes
