/*
 * Passes three requests of the main page controller on to handlers that screens install, and logs
 * a warning when there is none. follow() connects the controller's signals; a handler is looked up
 * only when its request arrives, so it may be set before or after follow().
 */
#include "app/shell/shell_requests.h"

#include "app/shell/main_page_controller.h"
#include "core/utils/logger.h"

namespace orvane {

namespace {

void unanswered(const char* request)
{
    // One logger serves all calls and is built at the first unanswered request.
    static const Logger logger(QStringLiteral("MainPage"));
    logger.warning(QStringLiteral("Nothing shows the %1 yet").arg(QLatin1String(request)));
}

} // namespace

ShellRequests::ShellRequests(QObject* parent) : QObject(parent) { }

void ShellRequests::follow(MainPageController& controller)
{
    // Each call adds its own connections: following the same controller twice would run a handler
    // twice for one request.
    connect(&controller, &MainPageController::activityDetailOverlayRequested, this,
            &ShellRequests::showActivityDetailOverlay);
    connect(&controller, &MainPageController::tagEditorRequested, this, &ShellRequests::showTagEditor);
    connect(&controller, &MainPageController::scrollToActivityRequested, this, &ShellRequests::scrollToActivity);
}

void ShellRequests::showActivityDetailOverlay() const
{
    if (m_activityDetailOverlay) {
        m_activityDetailOverlay();
    } else {
        unanswered("activity detail overlay");
    }
}

void ShellRequests::showTagEditor() const
{
    if (m_tagEditor) {
        m_tagEditor();
    } else {
        unanswered("tag editor");
    }
}

void ShellRequests::scrollToActivity(const QVariant& activity) const
{
    if (m_scrollToActivity) {
        m_scrollToActivity(activity);
    } else {
        unanswered("timeline scroll to an activity");
    }
}

} // namespace orvane
