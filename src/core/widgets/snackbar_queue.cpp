/*
 * Runs snack bars one after another from a queue, driven by a single timer. enqueue starts
 * showNext when idle; from there showNext and hideCurrent schedule each other until the queue is
 * empty. m_busy covers the shown time and the transition after it, while m_visible covers only the
 * shown time, so a message that arrives during a transition waits its turn. The static functions
 * work out widths and colours without touching the queue.
 */
#include "core/widgets/snackbar_queue.h"

#include "core/utils/colour_contrast.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane {

SnackbarQueue::SnackbarQueue(TimerFactory& timers, QObject* parent)
    : QObject(parent)
    , m_timer(timers.create())
{
}

void SnackbarQueue::show(int kind, const QString& message)
{
    // kindOf clamps numbers from QML into the enum: -1 becomes Error and 9 becomes Plain.
    const Kind k = kindOf(kind);
    enqueue({ k, message, iconFor(k), durationMs(k), {}, {} });
}

void SnackbarQueue::showFor(int kind, const QString& message, int shownMs)
{
    // At least 1 ms, so a zero or negative time still goes through the normal show and hide cycle.
    enqueue({ kindOf(kind), message, QString(), std::max(1, shownMs), {}, {} });
}

void SnackbarQueue::enqueue(Item item)
{
    // Must come before the move below, which may empty the message. A slot that directly queues
    // another message from here puts it ahead of this one.
    emit posted(item.kind, item.message, item.durationMs);
    m_queue.push_back(std::move(item));
    if (!m_busy) {
        showNext();
    } else {
        // The shown bar is unchanged, but the pending count has grown; when idle, showNext sends
        // this signal itself.
        emit currentChanged();
    }
}

void SnackbarQueue::show(Kind kind, const QString& message, const QString& actionLabel, std::function<void()> action)
{
    enqueue({ kind, message, iconFor(kind), kActionDurationMs, actionLabel, std::move(action) });
}

namespace {

double usable(double width)
{
    return std::isfinite(width) ? std::max(0.0, width) : 0.0;
}

double fixedPart(bool hasIcon, double actionWidth)
{
    const double action = usable(actionWidth);
    // Each optional part brings its own gap: with an icon and a button of 80 this is 32 + 34 + 92
    // = 158.
    return 2 * SnackbarQueue::kSidePadding + (hasIcon ? SnackbarQueue::kIconSize + SnackbarQueue::kIconGap : 0.0)
        + (action > 0 ? action + SnackbarQueue::kIconGap : 0.0);
}

} // namespace

double SnackbarQueue::barWidth(double messageWidth, bool hasIcon, double actionWidth, double windowWidth)
{
    // Rounding up keeps a fraction of a pixel from forcing the message to wrap. With a fixed part
    // of 158, a message of 200.3 needs 359; a window of 360 limits the bar to 330, which leaves
    // messageRoom 172.
    const double natural = std::ceil(fixedPart(hasIcon, actionWidth) + usable(messageWidth));
    return std::min(natural, usable(windowWidth - 2 * kWindowMargin));
}

double SnackbarQueue::messageRoom(double barWidth, bool hasIcon, double actionWidth)
{
    return std::max(0.0, usable(barWidth) - fixedPart(hasIcon, actionWidth));
}

void SnackbarQueue::setBottomClearance(double clearance)
{
    // A broken or negative height keeps the snack bar at the window's edge.
    clearance = std::isfinite(clearance) ? std::max(0.0, clearance) : 0.0;
    if (clearance == m_bottomClearance) {
        return;
    }
    m_bottomClearance = clearance;
    emit bottomClearanceChanged();
}

void SnackbarQueue::triggerAction()
{
    if (!m_visible || !m_current.action) {
        return;
    }
    // The action is taken out first so that a second press finds none, and it runs last from a
    // local copy, so it may queue a new snack bar, which then waits for the transition.
    const std::function<void()> action = std::exchange(m_current.action, {});
    hideCurrent();
    action();
}

int SnackbarQueue::durationMs(Kind kind)
{
    return kind == Error ? 3000 : 2000;
}

QString SnackbarQueue::iconFor(Kind kind)
{
    switch (kind) {
    case Error:
        return QStringLiteral("error");
    case Success:
        return QStringLiteral("check_circle");
    case Warning:
        return QStringLiteral("warning");
    case Info:
    case Plain:
        break;
    }
    return QStringLiteral("info");
}

QColor SnackbarQueue::backgroundFor(Kind kind, const AppColors& colors)
{
    switch (kind) {
    case Error:
        return colors.error();
    case Success:
        return colors.success();
    case Warning:
        return colors.warning();
    case Plain:
        return QColor();
    case Info:
        break;
    }
    return colors.knowledgeAccent();
}

namespace {

// Below this a line of text is hard to make out.
constexpr double kReadableContrast = 3.0;
// The light theme's own text colour.
constexpr QRgb kDarkText = 0xFF1D1D1F;

} // namespace

QColor SnackbarQueue::textFor(Kind kind, const AppColors& colors, const QColor& themeText)
{
    const QColor background = backgroundFor(kind, colors);
    // Plain has no background to measure against, so it returns before any contrast is computed.
    if (!background.isValid() || contrastRatio(themeText, background) >= kReadableContrast) {
        return themeText;
    }
    const QColor dark = QColor::fromRgba(kDarkText);
    // The dark colour is used only if it really reads better; on a tie the theme's text stays.
    return contrastRatio(dark, background) > contrastRatio(themeText, background) ? dark : themeText;
}

void SnackbarQueue::showNext()
{
    if (m_queue.empty()) {
        // The only place the queue becomes idle; the next enqueue then shows its message at once.
        m_busy = false;
        return;
    }
    m_busy = true;
    m_current = m_queue.front();
    m_queue.pop_front();
    m_visible = true;
    emit currentChanged();
    m_timer->start(m_current.durationMs, [this] { hideCurrent(); });
}

void SnackbarQueue::hideCurrent()
{
    // m_current keeps its text, icon and kind so the bar doesn't go blank while it leaves.
    m_visible = false;
    emit currentChanged();
    // After a button press the display timeout is still pending, so this start has to replace it.
    m_timer->start(kTransitionMs, [this] { showNext(); });
}

} // namespace orvane
