#pragma once

#include "core/theme/app_colors.h"
#include "core/animations/ui_timer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

namespace orvane {

// The window's snack bar host: one floating snack bar at a time, the others
// wait in order. Each is shown for its kind's time (or the time it was given),
// then leaves over kTransitionMs before the next one enters.
class SnackbarQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by OverlayHost")
    Q_PROPERTY(bool visible READ isVisible NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(QString iconName READ iconName NOTIFY currentChanged)
    Q_PROPERTY(int kind READ kind NOTIFY currentChanged)
    Q_PROPERTY(int pending READ pending NOTIFY currentChanged)
    // The label of the shown snack bar's button; empty when it has none.
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)
    // Room at the window's bottom that the page shown there keeps for a bar
    // of its own: the snack bar floats above it.
    Q_PROPERTY(double bottomClearance READ bottomClearance WRITE setBottomClearance NOTIFY bottomClearanceChanged)
    // The measures the bar's width is computed from (barWidth).
    Q_PROPERTY(double sidePadding READ sidePadding CONSTANT)
    Q_PROPERTY(double iconSize READ iconSize CONSTANT)
    Q_PROPERTY(double iconGap READ iconGap CONSTANT)

public:
    // Warning and Plain carry no icon of their own: the messages of those
    // kinds hold their mark in the text. Plain is the theme's own snack bar.
    enum Kind { Error, Success, Info, Warning, Plain };
    Q_ENUM(Kind)

    static constexpr int kTransitionMs = 250;
    static constexpr int kIconGap = 12;
    static constexpr double kIconSize = 22;
    // Inside the bar, left and right of its row.
    static constexpr double kSidePadding = 16;
    // Kept free between the bar and each side of the window.
    static constexpr double kWindowMargin = 15;
    // The standard time of a message given none of its own.
    static constexpr int kDefaultMs = 4000;
    // A snack bar with a button stays long enough to reach it.
    static constexpr int kActionDurationMs = 5000;

    explicit SnackbarQueue(TimerFactory& timers, QObject* parent = nullptr);

    // With its kind's icon, for its kind's time.
    Q_INVOKABLE void show(int kind, const QString& message);
    // Without an icon, for the given time.
    Q_INVOKABLE void showFor(int kind, const QString& message, int shownMs = kDefaultMs);
    // With a button that runs `action` once and hides the snack bar.
    void show(Kind kind, const QString& message, const QString& actionLabel, std::function<void()> action);
    // The shown snack bar's button was pressed.
    Q_INVOKABLE void triggerAction();

    bool isVisible() const { return m_visible; }
    QString message() const { return m_current.message; }
    QString iconName() const { return m_current.icon; }
    int kind() const { return m_current.kind; }
    int pending() const { return static_cast<int>(m_queue.size()); }
    QString actionLabel() const { return m_current.actionLabel; }
    double bottomClearance() const { return m_bottomClearance; }
    double sidePadding() const { return kSidePadding; }
    double iconSize() const { return kIconSize; }
    double iconGap() const { return kIconGap; }
    void setBottomClearance(double clearance);

    // The bar is a pill as wide as its row: the icon, the message on one line
    // (`messageWidth`, its natural width) and the button (`actionWidth`, 0
    // for none), never wider than the window less its margins; a longer
    // message wraps inside that. It depends on nothing the bar showed before.
    static double barWidth(double messageWidth, bool hasIcon, double actionWidth, double windowWidth);
    // The width left to the message in a bar of `barWidth`.
    static double messageRoom(double barWidth, bool hasIcon, double actionWidth);
    Q_INVOKABLE double barWidthFor(double messageWidth, bool hasIcon, double actionWidth, double windowWidth) const
    {
        return barWidth(messageWidth, hasIcon, actionWidth, windowWidth);
    }
    Q_INVOKABLE double messageRoomIn(double barWidth, bool hasIcon, double actionWidth) const
    {
        return messageRoom(barWidth, hasIcon, actionWidth);
    }

    static int durationMs(Kind kind);
    static QString iconFor(Kind kind);
    // Plain has no colour of its own: the view keeps the theme's.
    static QColor backgroundFor(Kind kind, const AppColors& colors);
    // Views pass the kind so that their binding follows it.
    Q_INVOKABLE QColor backgroundOf(int kind, const orvane::AppColors& colors) const
    {
        return backgroundFor(kindOf(kind), colors);
    }
    // The text colour on the kind's background: the theme's, unless it
    // cannot be read there (the dark themes' white on their yellow or
    // green), then a dark one.
    static QColor textFor(Kind kind, const AppColors& colors, const QColor& themeText);
    Q_INVOKABLE QColor textOf(int kind, const orvane::AppColors& colors, const QColor& themeText) const
    {
        return textFor(kindOf(kind), colors, themeText);
    }

signals:
    void currentChanged();
    void bottomClearanceChanged();
    // Every message as it is queued, with the time it will be shown.
    void posted(int kind, const QString& message, int shownMs);

private:
    struct Item {
        Kind kind = Info;
        QString message;
        QString icon;
        int durationMs = kDefaultMs;
        QString actionLabel;
        std::function<void()> action;
    };

    static Kind kindOf(int kind) { return static_cast<Kind>(std::clamp(kind, 0, 4)); }
    void enqueue(Item item);

    void showNext();
    void hideCurrent();

    std::unique_ptr<UiTimer> m_timer;
    std::deque<Item> m_queue;
    Item m_current;
    bool m_visible = false;
    bool m_busy = false;
    double m_bottomClearance = 0;
};

} // namespace orvane
