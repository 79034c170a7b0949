/*
 * Opens the detail page and reports when it has gone. QML calls show, which packs its loose values
 * into the same extra map the route uses, turns that into typed arguments and starts a coroutine.
 * The coroutine shows a dialog on a desktop-sized host or pushes a page otherwise, waits for it,
 * and then emits closed.
 */
#include "features/activities/presentation/detail/activity_detail_overlay.h"

#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "core/widgets/page_stack.h"

#include <QPointer>
#include <QQmlEngine>

namespace orvane {

namespace {

const QUrl kDialog(QStringLiteral("qrc:/Orvane/ActivityDetailDialog.qml"));
const QUrl kPage(QStringLiteral("qrc:/Orvane/ActivityDetailPage.qml"));

} // namespace

QVariantMap activityDetailExtra(const ActivityDetailArgs& args)
{
    QVariantMap extra;
    if (args.activity) {
        extra.insert(QStringLiteral("activity"), QVariant::fromValue(*args.activity));
    }
    if (args.initialType) {
        extra.insert(QStringLiteral("initialType"), QVariant::fromValue(*args.initialType));
    }
    if (args.initialDueDate) {
        extra.insert(QStringLiteral("initialDueDate"), *args.initialDueDate);
    }
    return extra;
}

QCoro::Task<> showActivityDetailOverlay(PageContext& context, ActivityDetailArgs args)
{
    // Both are held weakly, and each is tested before use. With neither a desktop host nor a page
    // stack the task completes without showing anything.
    QPointer<OverlayHost> host = context.overlayHost();
    QPointer<PageStack> pages = context.pageStack();
    const QVariantMap extra = activityDetailExtra(args);
    if (host && host->isDesktop()) {
        OverlayEntry::Options options;
        options.kind = OverlayEntry::Dialog;
        options.barrierColor = QColor::fromRgbF(0, 0, 0, static_cast<float>(ActivityDetailOverlay::kBarrierAlpha));
        options.barrierDismissible = true;
        // The page saves its form first (asking, when it must, while it is
        // still there), or stays with a message.
        options.contentHandlesDismiss = true;
        options.verticalAlignment = ActivityDetailOverlay::kDialogAlignment;
        auto shown = host->show(std::move(options), kDialog, {{QStringLiteral("extra"), extra}});
        co_await std::move(shown);
        co_return;
    }
    if (pages) {
        // The page gets the same extra map as the dialog, plus routed set to false, which tells it
        // that it was not opened through the route.
        auto pushed = pages->pushAndWait(kPage, {{QStringLiteral("extra"), extra}, {QStringLiteral("routed"), false}},
            PageEntry::FadeScale);
        co_await std::move(pushed);
    }
}

namespace {

// The context and the owner are weak because the wait lasts as long as the page is open. If the
// owner has gone by then, closed is not emitted.
QCoro::Task<> showAndReport(QPointer<PageContext> context, ActivityDetailArgs args, QPointer<ActivityDetailOverlay> owner)
{
    if (!context) {
        co_return;
    }
    auto shown = showActivityDetailOverlay(*context, std::move(args));
    co_await std::move(shown);
    if (owner) {
        emit owner->closed();
    }
}

} // namespace

void ActivityDetailOverlay::show(const QVariant& activity, const QVariant& initialType, const QVariant& initialDueDate)
{
    QVariantMap extra;
    // The exact type is required on top of convertibility, so a value that could merely be
    // converted to an Activity is left out.
    if (activity.canConvert<Activity>() && activity.metaType() == QMetaType::fromType<Activity>()) {
        extra.insert(QStringLiteral("activity"), activity);
    }
    if (initialType.isValid() && !initialType.isNull()) {
        // An index that matches no ActivityType adds no key, so the form falls back to its default
        // type.
        if (const auto type = enumFromIndex<ActivityType>(initialType.toInt())) {
            extra.insert(QStringLiteral("initialType"), QVariant::fromValue(*type));
        }
    }
    if (initialDueDate.isValid() && initialDueDate.canConvert<QDateTime>()) {
        extra.insert(QStringLiteral("initialDueDate"), initialDueDate.toDateTime());
    }
    // The returned task is dropped on purpose of not blocking QML: a QCoro task starts at once and
    // runs on without its handle.
    showAndReport(PageContext::installedOn(qmlEngine(this)), routes::activityDetailArgs(extra), this);
}

} // namespace orvane
