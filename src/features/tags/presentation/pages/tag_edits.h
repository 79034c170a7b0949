#pragma once

#include "features/tags/domain/entities/tag.h"

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {

class OverlayHost;
class TagsBloc;

// A question of the tag screens in the window's question dialog: the index
// of the button pressed, -1 when there is no host or it was closed another
// way.
QCoro::Task<int> askTagQuestion(QPointer<OverlayHost> host, QString title, QString content, QStringList buttons,
                                int errorColouredButton);

// What the tag screens send: a new tag, a changed tag, a deleted tag's id.
struct TagEdits {
    std::function<void(const Tag&)> add;
    std::function<void(const Tag&)> update;
    std::function<void(const QString& tagId)> remove;
    // A new (`add`) or changed tag stored for a screen that waits for it,
    // with the failure's message; without it the screen sends add or update.
    std::function<QCoro::Task<std::optional<QString>>(const Tag&, bool add)> store{};

    // Sends TagAdded, TagUpdated and TagDeleted to the holder; each does
    // nothing once it is gone. A failed change ends in the holder's error
    // status (TagsState::errorMessage), the screens keep what they show and
    // the window tells of it (the holder's writeFailed).
    static TagEdits through(QPointer<TagsBloc> tags);
};

} // namespace orvane
