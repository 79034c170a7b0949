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

} // namespace orvane
