/*
 * Asks a question in an overlay dialog and turns its result into a button index, and binds the tag
 * screens' edit callbacks to one tags holder. The callbacks capture the holder as a QPointer, so
 * they may outlive it. Add, update and remove hand an event to the holder and return at once,
 * while store gives back a task whose result the caller awaits.
 */
#include "features/tags/presentation/pages/tag_edits.h"

#include "core/widgets/overlay_host.h"
#include "features/tags/presentation/bloc/tags_bloc.h"

namespace orvane {

QCoro::Task<int> askTagQuestion(QPointer<OverlayHost> host, QString title, QString content, QStringList buttons,
                                int errorColouredButton)
{
    if (!host) {
        co_return -1;
    }
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Dialog;
    QVariantMap properties{
        {QStringLiteral("title"), title},
        {QStringLiteral("content"), content},
        {QStringLiteral("buttons"), buttons},
        {QStringLiteral("errorColouredButton"), errorColouredButton},
    };
    auto shown = host->show(std::move(options), QUrl(QStringLiteral("qrc:/Orvane/QuestionDialog.qml")),
                            std::move(properties));
    const QVariant result = co_await std::move(shown);
    // Without the validity check a dialog closed with no result would count as button 0, since
    // toInt() gives 0 for an invalid variant.
    co_return result.isValid() ? result.toInt() : -1;
}

namespace {

// Takes its arguments by value: the sheet that started it may be gone
// before the write is.
QCoro::Task<std::optional<QString>> storeThrough(QPointer<TagsBloc> tags, Tag tag, bool add)
{
    if (!tags) {
        co_return std::nullopt;
    }
    auto storing = tags->store(std::move(tag), add);
    co_return co_await storing;
}

} // namespace

TagEdits TagEdits::through(QPointer<TagsBloc> tags)
{
    TagEdits edits;
    edits.add = [tags](const Tag& tag) {
        if (tags) {
            tags->add(TagAdded{tag});
        }
    };
    edits.update = [tags](const Tag& tag) {
        if (tags) {
            tags->add(TagUpdated{tag});
        }
    };
    edits.remove = [tags](const QString& tagId) {
        if (tags) {
            tags->add(TagDeleted{tagId});
        }
    };
    // Only forwards: were the lambda itself a coroutine, its captures would die with the
    // std::function while the write is still pending.
    edits.store = [tags](const Tag& tag, bool add) { return storeThrough(tags, tag, add); };
    return edits;
}

} // namespace orvane
