#pragma once

#include <QColor>
#include <QInputDevice>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// How every scrollable of the program scrolls: the pointer devices whose drag
// moves the content (a mouse drag does not, so clicks and presses on the
// content stay clicks), the look of the desktop scrollbar, and clamping
// physics (no overscroll; content that fits takes the drag but does not move).
//
// Offsets are in the scrollable's own coordinates (contentY or contentX). A
// range is given as the leading offset `start` (origin minus the leading
// margin), the `contentSize` (content plus both margins) and the viewport.
class SmoothScrollBehavior : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QInputDevice::DeviceTypes dragDevices READ dragDevices CONSTANT)
    Q_PROPERTY(QInputDevice::DeviceTypes wheelDevices READ wheelDevices CONSTANT)
    Q_PROPERTY(QString platform READ platform CONSTANT)
    Q_PROPERTY(bool scrollbarShown READ scrollbarShown CONSTANT)
    Q_PROPERTY(double scrollbarThickness READ scrollbarThickness CONSTANT)
    Q_PROPERTY(double scrollbarRadius READ scrollbarRadius CONSTANT)
    Q_PROPERTY(double scrollbarMinimumThumb READ scrollbarMinimumThumb CONSTANT)
    Q_PROPERTY(int scrollbarPolicy READ scrollbarPolicy CONSTANT)
    Q_PROPERTY(int scrollbarHoldMs READ scrollbarHoldMs CONSTANT)
    Q_PROPERTY(int scrollbarFadeMs READ scrollbarFadeMs CONSTANT)

public:
    static constexpr double kScrollbarThickness = 8;
    static constexpr double kScrollbarRadius = 4;
    // The thumb never shrinks below this length on very long content.
    static constexpr double kScrollbarMinimumThumb = 24;
    // How long the thumb stays after the last scroll step, and its fade.
    static constexpr int kScrollbarHoldMs = 600;
    static constexpr int kScrollbarFadeMs = 200;
    // One wheel notch (120 eighths of a degree) moves three lines of 20 px.
    static constexpr double kWheelNotch = 120;
    static constexpr double kWheelPixelsPerNotch = 60;
    // A touch released faster than this keeps moving, decelerating evenly.
    static constexpr double kMinFlingVelocity = 50;
    static constexpr double kMaxFlingVelocity = 8000;
    static constexpr double kFlingDeceleration = 2500;

    using QObject::QObject;

    static QInputDevice::DeviceTypes dragDevices();
    Q_INVOKABLE static bool scrollsOnDrag(QInputDevice::DeviceType device);
    // Wheel events come from mice and, for two-finger scrolling, touchpads
    // (a wheel handler takes only the mouse's unless told otherwise).
    static QInputDevice::DeviceTypes wheelDevices();

    // The platform the program runs on, by the names Qt.platform.os uses.
    static QString platform();
    // Phones (android, ios) get no scrollbar; desktops do.
    Q_INVOKABLE static bool showsScrollbar(const QString& platform);
    static bool scrollbarShown() { return showsScrollbar(platform()); }
    static double scrollbarThickness() { return kScrollbarThickness; }
    static double scrollbarRadius() { return kScrollbarRadius; }
    static double scrollbarMinimumThumb() { return kScrollbarMinimumThumb; }
    // The thumb is not kept visible: shown while scrolling or hovered.
    static int scrollbarPolicy() { return Qt::ScrollBarAsNeeded; }
    static int scrollbarHoldMs() { return kScrollbarHoldMs; }
    static int scrollbarFadeMs() { return kScrollbarFadeMs; }

    // The offset moved inside [start, start + contentSize - viewportSize];
    // content shorter than the viewport stays at start.
    Q_INVOKABLE static double clampedOffset(double offset, double contentSize, double viewportSize, double start = 0);
    // A drag moves the content with the finger: dragging by +delta shows
    // what lies before, so the offset goes down by delta, clamped. Applied
    // step by step, a drag back from an edge moves at once.
    Q_INVOKABLE static double draggedOffset(
        double offset, double delta, double contentSize, double viewportSize, double start = 0);

    // How far one wheel event moves the offset along the scrollable's axis:
    // the pixel delta of precise devices (touchpads), else the angle delta in
    // notches. Turning the wheel away from the user moves towards the start.
    Q_INVOKABLE static double wheelStep(QPoint angleDelta, QPoint pixelDelta, bool vertical);
    Q_INVOKABLE static double wheeledOffset(double offset, QPoint angleDelta, QPoint pixelDelta, bool vertical,
        double contentSize, double viewportSize, double start = 0);

    // Where a touch released at `velocity` (px/s of the finger, along the
    // axis) comes to rest, clamped; the offset itself below the fling speed.
    Q_INVOKABLE static double flingTarget(
        double offset, double velocity, double contentSize, double viewportSize, double start = 0);
    // The time of an even deceleration that covers `distance` starting at
    // the release speed (an OutQuad curve of that length starts at it).
    Q_INVOKABLE static int flingDurationMs(double distance, double velocity);

    // The scrollbar over the same range: the thumb's share of the track and
    // its leading edge in [0, 1 - size], and back from a thumb position.
    Q_INVOKABLE static double scrollbarSize(double contentSize, double viewportSize);
    Q_INVOKABLE static double scrollbarPosition(
        double offset, double contentSize, double viewportSize, double start = 0);
    Q_INVOKABLE static double offsetForScrollbarPosition(
        double position, double contentSize, double viewportSize, double start = 0);
    // The least thumb length as a share of a track that long.
    Q_INVOKABLE static double scrollbarMinimumSize(double trackLength);
    // The thumb's colour from the scheme's onSurface: stronger under the
    // pointer and while dragged.
    Q_INVOKABLE static QColor thumbColor(const QColor& onSurface, bool hovered, bool pressed);
};

} // namespace orvane
