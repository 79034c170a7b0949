#pragma once

#include "core/animations/ui_timer.h"
#include "core/widgets/anchored_menu.h"
#include "core/widgets/entry_list_model.h"
#include "core/widgets/overlay_entry.h"
#include "core/widgets/snackbar_queue.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane {

// The in-window host of dialogs, bottom sheets, anchored menus, free
// overlays and snack bars. The view (OverlayLayer.qml) lays out its entries;
// every way of showing something can be awaited for its result, which is
// none (an invalid QVariant) when it was dismissed or the host went away.
class OverlayHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::EntryListModel* entries READ entries CONSTANT)
    Q_PROPERTY(orvane::SnackbarQueue* snackbars READ snackbars CONSTANT)
    Q_PROPERTY(bool desktop READ isDesktop NOTIFY desktopChanged)

public:
    explicit OverlayHost(QQuickItem* parent = nullptr);
    OverlayHost(TimerFactory& timers, QQuickItem* parent = nullptr);
    ~OverlayHost() override;

    // The host laid over the given window, if any.
    static OverlayHost* forWindow(const QQuickWindow* window);
    static OverlayHost* forItem(const QQuickItem* item);

    EntryListModel* entries() { return &m_entries; }
    SnackbarQueue* snackbars() { return &m_snackbars; }
    // The width test reads the window's real logical width.
    bool isDesktop() const;
    QSizeF overlaySize() const;

    OverlayEntry* open(OverlayEntry::Options options, const QUrl& source, const QVariantMap& properties = {});
    OverlayEntry* open(OverlayEntry::Options options, QQmlComponent* component, const QVariantMap& properties = {});

    // For QML: content is a url or a Component.
    // With `contentHandlesDismiss` a tap on the barrier or Escape asks the
    // content (OverlayEntry::dismissRequested) instead of closing.
    Q_INVOKABLE orvane::OverlayEntry* openDialog(const QVariant& content, const QVariantMap& properties = {},
        const QColor& barrierColor = QColor::fromRgbF(0, 0, 0, 0.54f), bool barrierDismissible = true,
        double verticalAlignment = 0, bool contentHandlesDismiss = false);
    Q_INVOKABLE orvane::OverlayEntry* openPremiumDialog(const QVariant& content, const QVariantMap& properties = {});
    Q_INVOKABLE orvane::OverlayEntry* openSheet(const QVariant& content, const QVariantMap& properties = {},
        double maxHeightFraction = 9.0 / 16.0, double topRadius = 20, const QColor& color = Qt::transparent);
    Q_INVOKABLE orvane::OverlayEntry* openOverlay(const QVariant& content, const QVariantMap& properties = {});
    // Returns null when the host has no area yet (the menu gives none).
    Q_INVOKABLE orvane::OverlayEntry* openMenu(QPointF position, const QVariantList& entries);
    // Closes the top entry with none, as the back action does; false when
    // nothing closable is shown.
    Q_INVOKABLE bool dismissTop();
    // The entry dismissTop() acts on (closable or not), if any.
    OverlayEntry* topModal() const;
    // Entries shown and not leaving.
    int shownCount() const;
    // Closes every entry with none.
    void closeAll();
    // The window is closing: every shown entry whose content keeps what it
    // holds (contentHandlesDismiss) is dismissed, the top one first, so that
    // it stores its edit or refuses it with its message. True when none of
    // them stays open.
    bool settleKeepers();

    QCoro::Task<QVariant> show(OverlayEntry::Options options, QUrl source, QVariantMap properties = {});
    // The premium dialog: black barrier at 54 %, a tap on it does nothing.
    QCoro::Task<QVariant> showPremiumDialog(QUrl source, QVariantMap properties = {});
    QCoro::Task<QVariant> showAnchoredMenu(QPointF globalPosition, QList<MenuEntry> entries);

    static OverlayEntry::Options premiumDialogOptions();

signals:
    void desktopChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    OverlayEntry* add(OverlayEntry* entry);
    OverlayEntry* openVariant(OverlayEntry::Options options, const QVariant& content, const QVariantMap& properties);

    EntryListModel m_entries;
    SnackbarQueue m_snackbars;
    QMetaObject::Connection m_windowWidth;
};

// Closes the window of `host` from the event loop, once what runs now has
// run its course; nothing when there is no window or it went first. A page
// that held a window's close calls it when what it waited for is stored.
void closeWindowSoon(const OverlayHost* host);

} // namespace orvane
