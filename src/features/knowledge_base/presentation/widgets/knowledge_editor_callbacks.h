#pragma once

#include "core/navigation/route_args.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

class KnowledgeBloc;

// What the page of "/knowledge/:id" is handed: the route's item and its save
// and delete callbacks. Without a callback of the pusher's, a save sends the
// knowledge holder the add event (no item was given) or the update event (an
// item was given).
class KnowledgeEditorCallbacks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route of the knowledge editor")
    Q_PROPERTY(bool canDelete READ canDelete CONSTANT)

public:
    KnowledgeEditorCallbacks(KnowledgeEditorArgs args, KnowledgeBloc* knowledgeBloc, QObject* parent = nullptr);

    const KnowledgeEditorArgs& args() const { return m_args; }
    // The page offers deletion only when the pusher gave a way to delete and
    // an item to delete.
    bool canDelete() const { return m_args.item.has_value() && static_cast<bool>(m_args.onDelete); }

    void save(const KnowledgeItem& item) const;
    Q_INVOKABLE void save(const QVariant& item) const;
    // The save as a write to wait for: the failure's message, or none once
    // it is stored (a pusher's plain "onSave" is sent and counts as stored).
    QCoro::Task<std::optional<QString>> store(KnowledgeItem item) const;
    Q_INVOKABLE void remove(const QString& id) const;

private:
    KnowledgeEditorArgs m_args;
    QPointer<KnowledgeBloc> m_knowledgeBloc;
};

} // namespace orvane
