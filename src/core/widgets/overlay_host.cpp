/*
 * Opens, tracks and dismisses the entries laid over a window. The open calls fill in an Options
 * value and end in add(), which appends the entry to m_entries and drops and deletes it when it
 * emits released. Between closing and release an entry is still in the list, so topModal() and
 * shownCount() skip those with isClosing(). The awaitable calls open an entry and wait for its
 * result. Hosts also register themselves in a list shared by the process, through which
 * forWindow() finds them.
 */
#include "core/widgets/overlay_host.h"

#include "core/utils/responsive_utils.h"

#include <QPointer>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

std::vector<OverlayHost*>& allHosts()
{
    static std::vector<OverlayHost*> hosts;
    return hosts;
}

} // namespace

OverlayHost::OverlayHost(QQuickItem* parent)
    : OverlayHost(UiEnvironment::timers(), parent)
{
}

OverlayHost::OverlayHost(TimerFactory& timers, QQuickItem* parent)
    : QQuickItem(parent)
    , m_snackbars(timers)
{
    allHosts().push_back(this);
    connect(this, &QQuickItem::widthChanged, this, &OverlayHost::desktopChanged);
}

OverlayHost::~OverlayHost()
{
    // Leave the registry first, so code woken by the closes below can no longer look this host up.
    std::erase(allHosts(), this);
    // Whoever waits on an entry learns that it is gone.
    const auto entries = m_entries.entries();
    for (HostedEntry* entry : entries) {
        entry->close();
    }
}

OverlayHost* OverlayHost::forWindow(const QQuickWindow* window)
{
    if (window == nullptr) {
        return nullptr;
    }
    for (OverlayHost* host : allHosts()) {
        if (host->window() == window) {
            return host;
        }
    }
    return nullptr;
}

OverlayHost* OverlayHost::forItem(const QQuickItem* item)
{
    return item != nullptr ? forWindow(item->window()) : nullptr;
}

bool OverlayHost::isDesktop() const
{
    // Without a window the host's own width decides, hence both width signals lead to
    // desktopChanged.
    return ResponsiveUtils::isDesktop(window() != nullptr ? window()->width() : width());
}

QSizeF OverlayHost::overlaySize() const
{
    return size();
}

void OverlayHost::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        // Follow one window at a time; the old window's resizes no longer concern this host.
        disconnect(m_windowWidth);
        if (data.window != nullptr) {
            m_windowWidth = connect(data.window, &QWindow::widthChanged, this, &OverlayHost::desktopChanged);
        }
        emit desktopChanged();
    }
}

OverlayEntry* OverlayHost::add(OverlayEntry* entry)
{
    // Deleted later, not here, because the entry is still emitting released.
    connect(entry, &HostedEntry::released, this, [this, entry] {
        m_entries.remove(entry);
        entry->deleteLater();
    });
    m_entries.append(entry);
    return entry;
}

OverlayEntry* OverlayHost::open(OverlayEntry::Options options, const QUrl& source, const QVariantMap& properties)
{
    return add(new OverlayEntry(std::move(options), source, nullptr, properties, this));
}

OverlayEntry* OverlayHost::open(OverlayEntry::Options options, QQmlComponent* component, const QVariantMap& properties)
{
    return add(new OverlayEntry(std::move(options), QUrl(), component, properties, this));
}

OverlayEntry* OverlayHost::openVariant(OverlayEntry::Options options, const QVariant& content, const QVariantMap& properties)
{
    if (auto* component = qvariant_cast<QQmlComponent*>(content)) {
        return open(std::move(options), component, properties);
    }
    return open(std::move(options), content.toUrl(), properties);
}

OverlayEntry* OverlayHost::openDialog(const QVariant& content, const QVariantMap& properties, const QColor& barrierColor,
    bool barrierDismissible, double verticalAlignment, bool contentHandlesDismiss)
{
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Dialog;
    options.barrierColor = barrierColor;
    options.barrierDismissible = barrierDismissible;
    options.contentHandlesDismiss = contentHandlesDismiss;
    // std::clamp would let NaN through, so a non-finite value becomes 0 (centred); 3 becomes 1,
    // the bottom.
    options.verticalAlignment = std::isfinite(verticalAlignment) ? std::clamp(verticalAlignment, -1.0, 1.0) : 0.0;
    return openVariant(std::move(options), content, properties);
}

OverlayEntry::Options OverlayHost::premiumDialogOptions()
{
    OverlayEntry::Options options;
    options.kind = OverlayEntry::PremiumDialog;
    options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.54f);
    // This also makes dismissTop() leave the dialog alone, so it takes a direct dismiss() or
    // close() to end it.
    options.barrierDismissible = false;
    return options;
}

OverlayEntry* OverlayHost::openPremiumDialog(const QVariant& content, const QVariantMap& properties)
{
    return openVariant(premiumDialogOptions(), content, properties);
}

OverlayEntry* OverlayHost::openSheet(const QVariant& content, const QVariantMap& properties, double maxHeightFraction,
    double topRadius, const QColor& color)
{
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Sheet;
    options.maxHeightFraction = std::clamp(maxHeightFraction, 0.0, 1.0);
    options.topRadius = topRadius;
    options.sheetColor = color;
    return openVariant(std::move(options), content, properties);
}

OverlayEntry* OverlayHost::openOverlay(const QVariant& content, const QVariantMap& properties)
{
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Overlay;
    options.barrierColor = Qt::transparent;
    options.barrierDismissible = false;
    return openVariant(std::move(options), content, properties);
}

OverlayEntry* OverlayHost::openMenu(QPointF position, const QVariantList& entries)
{
    const QSizeF area = overlaySize();
    // With no width or height there is nowhere to place the menu; showAnchoredMenu() turns the
    // null into an invalid result.
    if (area.isEmpty()) {
        return nullptr;
    }
    OverlayEntry::Options options;
    options.kind = OverlayEntry::Menu;
    options.barrierColor = Qt::transparent;
    // The position comes in scene coordinates, the area in the host's own.
    options.anchor = AnchoredMenu::clampAnchor(mapFromScene(position), area);
    options.menuEntries = entries;
    return open(std::move(options), QUrl(QStringLiteral("qrc:/Orvane/AnchoredMenuView.qml")));
}

OverlayEntry* OverlayHost::topModal() const
{
    const auto& entries = m_entries.entries();
    // The newest entry is at the end, so go backwards. The cast relies on add() taking
    // OverlayEntry objects only.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        auto* entry = static_cast<OverlayEntry*>(*it);
        if (!entry->isClosing() && entry->kind() != OverlayEntry::Overlay) {
            return entry;
        }
    }
    return nullptr;
}

bool OverlayHost::dismissTop()
{
    OverlayEntry* entry = topModal();
    // A top entry that may not be dismissed blocks those below: with a premium dialog over a
    // sheet, the sheet stays and the result is false. True means asked, not closed, since the
    // content may refuse.
    if (entry == nullptr || !entry->barrierDismissible()) {
        return false;
    }
    entry->dismiss();
    return true;
}

int OverlayHost::shownCount() const
{
    const auto& entries = m_entries.entries();
    // Free overlays count here, though topModal() passes over them.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const HostedEntry* entry) {
        return !entry->isClosing();
    }));
}

void OverlayHost::closeAll()
{
    // A copy, since a release takes the entry out of the list being walked.
    const auto entries = m_entries.entries();
    for (HostedEntry* entry : entries) {
        entry->close();
    }
}

bool OverlayHost::settleKeepers()
{
    // Collected before the first dismiss, which may change the list, and guarded because one
    // dismissal can lead to another entry's deletion. Prepending turns A, B, C into C, B, A, the
    // top first.
    QList<QPointer<OverlayEntry>> keepers;
    for (HostedEntry* hosted : m_entries.entries()) {
        auto* entry = static_cast<OverlayEntry*>(hosted);
        if (!entry->isClosing() && entry->contentHandlesDismiss()) {
            keepers.prepend(entry);
        }
    }
    bool settled = true;
    for (const QPointer<OverlayEntry>& entry : keepers) {
        if (entry) {
            entry->dismiss();
        }
        // An entry still open after its dismiss counts as refusing, even if it means to close
        // later. The others are asked all the same.
        if (entry && !entry->isClosing()) {
            settled = false;
        }
    }
    return settled;
}

// Arguments come by value because the coroutine outlives the call, and references could dangle
// while it waits.
QCoro::Task<QVariant> OverlayHost::show(OverlayEntry::Options options, QUrl source, QVariantMap properties)
{
    QPointer<OverlayEntry> entry = open(std::move(options), source, properties);
    co_return co_await entry->waitForResult();
}

QCoro::Task<QVariant> OverlayHost::showPremiumDialog(QUrl source, QVariantMap properties)
{
    return show(premiumDialogOptions(), std::move(source), std::move(properties));
}

QCoro::Task<QVariant> OverlayHost::showAnchoredMenu(QPointF globalPosition, QList<MenuEntry> entries)
{
    QVariantList list;
    for (const MenuEntry& e : entries) {
        list.append(e.toVariant());
    }
    QPointer<OverlayEntry> entry = openMenu(globalPosition, list);
    if (!entry) {
        co_return QVariant();
    }
    co_return co_await entry->waitForResult();
}

void closeWindowSoon(const OverlayHost* host)
{
    QPointer<QQuickWindow> window = host != nullptr ? host->window() : nullptr;
    if (!window) {
        return;
    }
    // Only the window is captured, guarded, so the host may be gone by the time this runs.
    QMetaObject::invokeMethod(
        window.data(),
        [window] {
            if (window) {
                window->close();
            }
        },
        Qt::QueuedConnection);
}

} // namespace orvane
