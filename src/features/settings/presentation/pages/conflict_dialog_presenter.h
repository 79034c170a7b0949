#pragma once

#include "features/settings/presentation/pages/conflict_walker.h"

#include <QObject>
#include <QPointer>

namespace orvane {

class PageContext;
class OverlayEntry;
class OverlayHost;

// Shows the conflict dialog over one window, one at a time: conflicts
// reported while it is open go to the open dialog instead of a second one.
// Lives as a child of the window's overlay host.
class ConflictDialogPresenter : public QObject {
    Q_OBJECT
public:
    static inline const QString kDialogSource = QStringLiteral("qrc:/Orvane/ConflictResolutionDialog.qml");

    // The host's presenter, made on first use.
    static ConflictDialogPresenter& of(OverlayHost& host);

    // Opens the dialog with the list, or hands the list to the open one.
    void present(const QList<SyncConflict>& conflicts, ConflictWalker::ResolveAction resolve,
                 ConflictWalker::TagName tagName = {});
    bool isOpen() const { return !m_walker.isNull(); }
    // Tag names as the context's tags holder knows them.
    static ConflictWalker::TagName tagNamesOf(PageContext* context);
    ConflictWalker* walker() const { return m_walker; }

signals:
    void openedChanged();

private:
    explicit ConflictDialogPresenter(OverlayHost& host);

    OverlayHost& m_host;
    QPointer<ConflictWalker> m_walker;
    QPointer<OverlayEntry> m_entry;
};

} // namespace orvane
