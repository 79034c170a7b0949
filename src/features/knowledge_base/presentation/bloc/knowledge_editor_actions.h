#pragma once

#include "core/navigation/route_args.h"

#include <QPointer>
#include <QVariantMap>

namespace orvane {

class KnowledgeBloc;

// A pusher's pair of knowledge editor callbacks.
struct KnowledgeEditorActions {
    KnowledgeSaveCallback onSave;
    KnowledgeDeleteCallback onDelete;
    KnowledgeStoreCallback onStore{};

    // Saves as an update (also as a write to wait for) and deletes through
    // `knowledge`; each does nothing once the holder is gone.
    static KnowledgeEditorActions through(QPointer<KnowledgeBloc> knowledge);
    // The extra of a push of "/knowledge/<id>" for `item`: empty callbacks
    // are left out, so the route falls back to its own save and offers no
    // deletion.
    QVariantMap extraFor(const KnowledgeItem& item) const;
};

} // namespace orvane
