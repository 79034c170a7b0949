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
    co_return result.isValid() ? result.toInt() : -1;
}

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
    return edits;
}

} // namespace orvane
