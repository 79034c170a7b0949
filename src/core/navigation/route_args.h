#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace orvane {

// The callbacks a pusher of "/knowledge/:id" may hand over under "onSave"
// and "onDelete" (the latter takes the item's id).
using KnowledgeSaveCallback = std::function<void(const KnowledgeItem&)>;
using KnowledgeDeleteCallback = std::function<void(const QString& id)>;
// Under "onStore": the save as a write the editor waits for, with the
// failure's message; when given it is used instead of "onSave", so the
// editor stays open on a failed write.
using KnowledgeStoreCallback = std::function<QCoro::Task<std::optional<QString>>(const KnowledgeItem&)>;

// What the page of "/activities/:id" is built with; each absent key is none.
struct ActivityDetailArgs {
    std::optional<Activity> activity;
    std::optional<ActivityType> initialType;
    std::optional<QDateTime> initialDueDate;
};

// What the page of "/knowledge/:id" is built with.
struct KnowledgeEditorArgs {
    enum class Save {
        given,  // the pusher's "onSave"
        add,    // no callback and no item: the saved item is added
        update, // no callback, an item: the saved item replaces it
    };
    std::optional<KnowledgeItem> item;
    KnowledgeSaveCallback onSave; // set when save is `given`
    KnowledgeStoreCallback onStore; // the pusher's waited-for save, if it gave one
    Save save = Save::add;
    // None when the pusher gave none: the page then offers no deletion.
    KnowledgeDeleteCallback onDelete;
};

namespace routes {

// The page arguments from an extra value the route accepted.
ActivityDetailArgs activityDetailArgs(const QVariant& extra);
KnowledgeEditorArgs knowledgeEditorArgs(const QVariant& extra);

} // namespace routes

} // namespace orvane
