#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

namespace orvane {

class OverlayEntry;
class OverlayHost;

// How every chooser is shown: on a window at least 600 px wide a centred
// dialog over a black barrier at 45 % that a tap closes, narrower a modal
// bottom sheet with its top corners rounded to 20 px.
struct ChooserOverlay {
    static constexpr double kBarrierAlpha = 0.45;
    static constexpr double kSheetTopRadius = 20;
    // The sheet may take as much of the height as its content asks.
    static constexpr double kSheetMaxHeightFraction = 1.0;

    // The dialog form shows `dialogSource`, the sheet form `sheetSource`.
    static OverlayEntry* open(OverlayHost& host, const QUrl& dialogSource, const QUrl& sheetSource,
        const QVariantMap& properties);

    // Shows one panel in either form with its state object as the property
    // "picker"; the state lives as long as the entry. Completes with what
    // the panel closed with, none when dismissed.
    static QCoro::Task<QVariant> showPanel(OverlayHost& host, QUrl panel, QObject* state);
};

} // namespace orvane
