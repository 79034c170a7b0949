/*
 * Picks the dialog or the sheet form from the host's isDesktop at the moment of opening, and joins
 * opening a panel and awaiting its result in one coroutine.
 */
#include "core/widgets/chooser_overlay.h"

#include "core/widgets/overlay_host.h"

namespace orvane {

OverlayEntry* ChooserOverlay::open(OverlayHost& host, const QUrl& dialogSource, const QUrl& sheetSource,
    const QVariantMap& properties)
{
    if (host.isDesktop()) {
        return host.openDialog(
            dialogSource, properties, QColor::fromRgbF(0, 0, 0, static_cast<float>(kBarrierAlpha)), true);
    }
    return host.openSheet(sheetSource, properties, kSheetMaxHeightFraction, kSheetTopRadius);
}

QCoro::Task<QVariant> ChooserOverlay::showPanel(OverlayHost& host, QUrl panel, QObject* state)
{
    const QVariantMap properties { { QStringLiteral("picker"), QVariant::fromValue(state) } };
    OverlayEntry* entry = open(host, panel, panel, properties);
    // The entry exists only after open. From here on it owns the state and deletes it, so callers
    // must not.
    state->setParent(entry);
    auto closed = entry->waitForResult();
    const QVariant result = co_await closed;
    co_return result;
}

} // namespace orvane
