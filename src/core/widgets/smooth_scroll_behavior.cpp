/*
 * Scroll arithmetic without stored state: each function takes the current offset and range and
 * returns a new value for the caller to apply. Drags, wheel turns, flings and scrollbar moves all
 * end in clampedOffset, which alone defines the edges. For a fling, the caller takes the resting
 * offset from flingTarget and passes the distance to flingDurationMs with the same velocity, so
 * that both describe one motion.
 */
#include "core/widgets/smooth_scroll_behavior.h"

#include <algorithm>
#include <cmath>

namespace orvane {

QInputDevice::DeviceTypes SmoothScrollBehavior::dragDevices()
{
    return QInputDevice::DeviceType::TouchScreen | QInputDevice::DeviceType::Stylus
        | QInputDevice::DeviceType::TouchPad;
}

bool SmoothScrollBehavior::scrollsOnDrag(QInputDevice::DeviceType device)
{
    return dragDevices().testFlag(device);
}

QInputDevice::DeviceTypes SmoothScrollBehavior::wheelDevices()
{
    return QInputDevice::DeviceType::Mouse | QInputDevice::DeviceType::TouchPad;
}

QString SmoothScrollBehavior::platform()
{
#if defined(Q_OS_ANDROID)
    return QStringLiteral("android");
#elif defined(Q_OS_IOS)
    return QStringLiteral("ios");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("osx");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QStringLiteral("unix");
#endif
}

bool SmoothScrollBehavior::showsScrollbar(const QString& platform)
{
    return platform != QLatin1String("android") && platform != QLatin1String("ios");
}

double SmoothScrollBehavior::clampedOffset(double offset, double contentSize, double viewportSize, double start)
{
    // The max keeps end from falling below start, which std::clamp requires. Content of 300 in a
    // viewport of 500 gives end = start.
    const double end = start + std::max(0.0, contentSize - viewportSize);
    // std::clamp would hand NaN back unchanged, since its comparisons with NaN are all false.
    if (std::isnan(offset)) {
        return start;
    }
    return std::clamp(offset, start, end);
}

double SmoothScrollBehavior::draggedOffset(
    double offset, double delta, double contentSize, double viewportSize, double start)
{
    return clampedOffset(offset - delta, contentSize, viewportSize, start);
}

double SmoothScrollBehavior::wheelStep(QPoint angleDelta, QPoint pixelDelta, bool vertical)
{
    // A plain wheel turns only vertically; a horizontal list takes that too.
    const auto along = [vertical](QPoint delta) {
        return vertical || delta.x() == 0 ? delta.y() : delta.x();
    };
    // Pixel deltas are already distances and are used unscaled; a null point means the device sent
    // none.
    if (!pixelDelta.isNull()) {
        return -along(pixelDelta);
    }
    // kWheelNotch is a double, so part of a notch isn't lost: a delta of 30 gives -30 / 120 * 60 =
    // -15 px.
    return -along(angleDelta) / kWheelNotch * kWheelPixelsPerNotch;
}

double SmoothScrollBehavior::wheeledOffset(double offset, QPoint angleDelta, QPoint pixelDelta, bool vertical,
    double contentSize, double viewportSize, double start)
{
    return clampedOffset(offset + wheelStep(angleDelta, pixelDelta, vertical), contentSize, viewportSize, start);
}

double SmoothScrollBehavior::flingTarget(
    double offset, double velocity, double contentSize, double viewportSize, double start)
{
    const double speed = std::min(std::abs(velocity), kMaxFlingVelocity);
    // Written as a negation so that a NaN velocity also counts as too slow.
    if (!(speed >= kMinFlingVelocity)) {
        return clampedOffset(offset, contentSize, viewportSize, start);
    }
    // Stopping distance v² / 2a: 1000 px/s gives 1000000 / 5000 = 200 px, and the 8000 px/s cap
    // limits a fling to 12800 px.
    const double distance = speed * speed / (2 * kFlingDeceleration);
    // The content follows the finger: a finger moving down shows what lies before.
    const double target = velocity > 0 ? offset - distance : offset + distance;
    return clampedOffset(target, contentSize, viewportSize, start);
}

int SmoothScrollBehavior::flingDurationMs(double distance, double velocity)
{
    const double speed = std::min(std::abs(velocity), kMaxFlingVelocity);
    if (!(speed >= kMinFlingVelocity) || distance == 0 || std::isnan(distance)) {
        return 0;
    }
    // The mean speed of an even stop is half the release speed: 200 px at 1000 px/s takes 400 ms.
    // If an edge cuts the distance to 50 px, the time drops to 100 ms and the starting speed stays
    // the same.
    return static_cast<int>(std::lround(2 * std::abs(distance) / speed * 1000));
}

double SmoothScrollBehavior::scrollbarSize(double contentSize, double viewportSize)
{
    // Empty or NaN content counts as fitting, which also keeps zero out of the division below.
    if (!(contentSize > 0) || viewportSize >= contentSize) {
        return 1;
    }
    return std::max(0.0, viewportSize / contentSize);
}

double SmoothScrollBehavior::scrollbarPosition(double offset, double contentSize, double viewportSize, double start)
{
    const double size = scrollbarSize(contentSize, viewportSize);
    if (size >= 1) {
        return 0;
    }
    const double clamped = clampedOffset(offset, contentSize, viewportSize, start);
    // Content 2400 in a viewport of 600 gives size 0.25; offset 900 from start 0 sits at 0.375,
    // and the last offset, 1800, at 0.75 = 1 - size.
    return std::clamp((clamped - start) / contentSize, 0.0, 1 - size);
}

double SmoothScrollBehavior::offsetForScrollbarPosition(
    double position, double contentSize, double viewportSize, double start)
{
    if (scrollbarSize(contentSize, viewportSize) >= 1) {
        return start;
    }
    // Inverse of scrollbarPosition: 0.375 * 2400 leads back to offset 900.
    return clampedOffset(start + position * contentSize, contentSize, viewportSize, start);
}

double SmoothScrollBehavior::scrollbarMinimumSize(double trackLength)
{
    // A track of 400 gives 24 / 400 = 0.06; one shorter than 24 is capped at the whole track.
    return trackLength > 0 ? std::min(1.0, kScrollbarMinimumThumb / trackLength) : 0;
}

QColor SmoothScrollBehavior::thumbColor(const QColor& onSurface, bool hovered, bool pressed)
{
    QColor c = onSurface;
    // Pressed is tested first because a dragged thumb is usually hovered too.
    c.setAlphaF(pressed ? 0.6f : hovered ? 0.5f : 0.35f);
    return c;
}

} // namespace orvane
