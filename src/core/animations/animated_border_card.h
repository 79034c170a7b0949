#pragma once

#include "core/animations/border_outline.h"
#include "core/utils/clock.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Animation time of a moving border: runs only while active and continues
// from where it stopped when activated again.
class BorderClock {
public:
    explicit BorderClock(const Clock& clock) : m_clock(clock) { }

    void setActive(bool active);
    bool isActive() const { return m_active; }
    // A frame: brings elapsedMs up to now.
    void tick();
    qint64 elapsedMs() const { return m_elapsedMs; }

private:
    const Clock& m_clock;
    bool m_active = false;
    qint64 m_accumulatedMs = 0;
    qint64 m_startMs = 0;
    qint64 m_elapsedMs = 0;
};

// The moving border painted over the card of an activity in progress. The
// item covers the card plus kMargin on every side, since the stroke lies
// just outside the card; it takes no input. It advances with the window's
// animation clock while active.
class AnimatedBorderPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int style READ style WRITE setStyle NOTIFY styleChanged)
    Q_PROPERTY(double borderRadius READ borderRadius WRITE setBorderRadius NOTIFY borderRadiusChanged)
    Q_PROPERTY(double margin READ margin CONSTANT)
    Q_PROPERTY(double elapsedMs READ elapsedMs NOTIFY frame)

public:
    // The settings' InProgressAnimationStyle, by index.
    enum Style { CandyCane, SingleArc };
    Q_ENUM(Style)

    static constexpr double kMargin = 4;

    explicit AnimatedBorderPainter(QQuickItem* parent = nullptr);
    AnimatedBorderPainter(const Clock& clock, QQuickItem* parent = nullptr);

    bool isActive() const { return m_clock.isActive(); }
    void setActive(bool active);
    int style() const { return m_style; }
    void setStyle(int style);
    double borderRadius() const { return m_borderRadius; }
    void setBorderRadius(double radius);
    double margin() const { return kMargin; }
    double elapsedMs() const { return static_cast<double>(m_clock.elapsedMs()); }

    // Advances the animation time and repaints (one frame).
    Q_INVOKABLE void advance();
    double phase() const;

    void paint(QPainter* painter) override;

signals:
    void activeChanged();
    void styleChanged();
    void borderRadiusChanged();
    void frame();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void connectFrames();

    BorderClock m_clock;
    int m_style = CandyCane;
    double m_borderRadius = 0;
    QMetaObject::Connection m_frames;
};

} // namespace orvane
