/*
 * Unpacks a route's untyped extra value into the argument structs of its page. An extra that does
 * not convert to a map reads as an empty one, so every lookup then finds nothing and the page gets
 * its defaults.
 */
#include "core/navigation/route_args.h"

#include <QVariantMap>

namespace orvane::routes {

namespace {

// Only a value of exactly the kind counts; anything else reads as none.
template <typename T>
std::optional<T> keyValue(const QVariantMap& map, const QString& key)
{
    // A missing key gives an invalid QVariant, whose type matches no T. Nothing is converted: a
    // due date passed as text is dropped, not parsed.
    const QVariant value = map.value(key);
    if (value.metaType() != QMetaType::fromType<T>()) {
        return std::nullopt;
    }
    return value.value<T>();
}

} // namespace

ActivityDetailArgs activityDetailArgs(const QVariant& extra)
{
    const QVariantMap map = extra.toMap();
    return {
        keyValue<Activity>(map, QStringLiteral("activity")),
        keyValue<ActivityType>(map, QStringLiteral("initialType")),
        keyValue<QDateTime>(map, QStringLiteral("initialDueDate")),
    };
}

KnowledgeEditorArgs knowledgeEditorArgs(const QVariant& extra)
{
    const QVariantMap map = extra.toMap();
    KnowledgeEditorArgs args;
    args.item = keyValue<KnowledgeItem>(map, QStringLiteral("item"));
    // The key must be present and the function callable. An empty function counts as none, so the
    // item decides between update and add.
    if (auto onSave = keyValue<KnowledgeSaveCallback>(map, QStringLiteral("onSave")); onSave && *onSave) {
        args.onSave = *onSave;
        args.save = KnowledgeEditorArgs::Save::given;
    } else {
        args.save = args.item ? KnowledgeEditorArgs::Save::update : KnowledgeEditorArgs::Save::add;
    }
    if (auto onDelete = keyValue<KnowledgeDeleteCallback>(map, QStringLiteral("onDelete")); onDelete) {
        args.onDelete = *onDelete;
    }
    if (auto onStore = keyValue<KnowledgeStoreCallback>(map, QStringLiteral("onStore")); onStore) {
        args.onStore = *onStore;
    }
    return args;
}

} // namespace orvane::routes
