#pragma once

#include "features/tags/domain/entities/tag.h"

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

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

    // Sends TagAdded, TagUpdated and TagDeleted to the holder; each does
    // nothing once it is gone. A failed change ends in the holder's error
    // status (TagsState::errorMessage) and the screens keep what they show;
    // no message is shown for it.
    static TagEdits through(QPointer<TagsBloc> tags);
};

} // namespace orvane
