/*
 * Presents one hosted entry: it ties menu rows to the entry, keeps the menu's placed rectangle and
 * routes dismissals. A barrier tap passes through barrierDismissible to dismiss(), which either
 * closes the entry or only signals its content.
 */
#include "core/widgets/overlay_entry.h"

#include "core/widgets/anchored_menu.h"

namespace orvane {

OverlayEntry::OverlayEntry(Options options, QUrl source, QQmlComponent* component, QVariantMap properties,
    QObject* parent)
    : HostedEntry(std::move(source), component, std::move(properties), parent)
    , m_options(std::move(options))
{
    // Menu rows close the entry they belong to.
    for (QVariant& row : m_options.menuEntries) {
        QVariantMap map = row.toMap();
        map.insert(QStringLiteral("owner"), QVariant::fromValue(static_cast<QObject*>(this)));
        // toMap() gave a copy, so the row changes only once the map is written back.
        row = map;
    }
}

void OverlayEntry::layoutMenu(double contentWidth, double contentHeight, double overlayWidth, double overlayHeight)
{
    const QRectF rect = AnchoredMenu::place(m_options.anchor, QSizeF(contentWidth, contentHeight),
        QSizeF(overlayWidth, overlayHeight));
    if (rect != m_menuRect) {
        m_menuRect = rect;
        emit menuRectChanged();
    }
}

void OverlayEntry::barrierTapped()
{
    if (m_options.barrierDismissible) {
        dismiss();
    }
}

void OverlayEntry::dismiss()
{
    if (isClosing()) {
        return;
    }
    // Only the signal goes out here; the entry stays open until something calls close().
    if (m_options.contentHandlesDismiss) {
        emit dismissRequested();
        return;
    }
    close();
}

} // namespace orvane
