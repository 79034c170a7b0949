#pragma once

#include "core/navigation/route_args.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane {

class PageContext;

// Opens the activity detail page for an activity, or for a new one of
// `initialType` (task when none) starting on `initialDueDate`. At 600 px
// and wider it floats in a dialog that saves the form when dismissed;
// narrower it is pushed as a page. Completes when the page has closed.
QCoro::Task<> showActivityDetailOverlay(PageContext& context, ActivityDetailArgs args = {});

// The extra map of the detail page, as the route "/activities/:id" takes it;
// absent arguments have no key.
QVariantMap activityDetailExtra(const ActivityDetailArgs& args);

// showActivityDetailOverlay for views: the list rows and the timelines.
class ActivityDetailOverlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double dialogWidth READ dialogWidth CONSTANT)
    Q_PROPERTY(double dialogMaxHeightFraction READ dialogMaxHeightFraction CONSTANT)
    Q_PROPERTY(double textScale READ textScale CONSTANT)

public:
    static constexpr double kDialogWidth = 560;
    static constexpr double kDialogMaxHeightFraction = 0.65;
    static constexpr double kDialogAlignment = -0.15;
    static constexpr double kBarrierAlpha = 0.45;
    static constexpr double kTextScale = 0.88;

    using QObject::QObject;

    double dialogWidth() const { return kDialogWidth; }
    double dialogMaxHeightFraction() const { return kDialogMaxHeightFraction; }
    double textScale() const { return kTextScale; }

    // Each argument may be undefined: an Activity, an ActivityType index and
    // a date. Emits closed() when the page has gone.
    Q_INVOKABLE void show(const QVariant& activity = {}, const QVariant& initialType = {},
        const QVariant& initialDueDate = {});

signals:
    void closed();
};

} // namespace orvane
