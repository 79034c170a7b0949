/*
 * Runs and paints the moving border of a card. While active, each afterAnimating signal of the
 * window ticks the clock, emits frame and requests a repaint; paint then turns the elapsed time
 * into a phase and strokes the stripes or the arc along the card's outline. Time moves on in tick
 * alone, so a repaint for another reason draws the same phase again.
 */
#include "core/animations/animated_border_card.h"

#include "core/animations/ui_timer.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace orvane {

void BorderClock::setActive(bool active)
{
    // A repeated activation must not move m_startMs, or the time run since the last start would be
    // lost.
    if (active == m_active) {
        return;
    }
    m_active = active;
    if (active) {
        m_startMs = m_clock.steadyMs();
    } else {
        // Keeps the time of the last tick, not of this call, so the border resumes where it was
        // last drawn. Stopped at 400 ms and restarted at clock 9000, a tick at 9016 gives 400 +
        // 9016 - 9000 = 416.
        m_accumulatedMs = m_elapsedMs;
    }
}

void BorderClock::tick()
{
    if (m_active) {
        m_elapsedMs = m_accumulatedMs + m_clock.steadyMs() - m_startMs;
    }
}

AnimatedBorderPainter::AnimatedBorderPainter(QQuickItem* parent)
    : AnimatedBorderPainter(UiEnvironment::clock(), parent)
{
}

AnimatedBorderPainter::AnimatedBorderPainter(const Clock& clock, QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_clock(clock)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void AnimatedBorderPainter::setActive(bool active)
{
    if (active == isActive()) {
        return;
    }
    // The clock switches first, since connectFrames reads isActive() to decide whether to connect.
    m_clock.setActive(active);
    connectFrames();
    emit activeChanged();
    update();
}

void AnimatedBorderPainter::setStyle(int style)
{
    if (style == m_style) {
        return;
    }
    m_style = style == SingleArc ? SingleArc : CandyCane;
    emit styleChanged();
    update();
}

void AnimatedBorderPainter::setBorderRadius(double radius)
{
    if (radius == m_borderRadius) {
        return;
    }
    m_borderRadius = radius;
    emit borderRadiusChanged();
    update();
}

double AnimatedBorderPainter::phase() const
{
    const double speed = m_style == SingleArc ? BorderStripes::kSingleArcSpeed : BorderStripes::kCandyCaneSpeed;
    return BorderStripes::phase(static_cast<double>(m_clock.elapsedMs()), speed);
}

void AnimatedBorderPainter::advance()
{
    m_clock.tick();
    emit frame();
    update();
}

void AnimatedBorderPainter::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickPaintedItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        connectFrames();
    }
}

void AnimatedBorderPainter::connectFrames()
{
    // Dropping the old connection first keeps a new window or a restart from advancing the border
    // twice per frame.
    disconnect(m_frames);
    if (isActive() && window() != nullptr) {
        m_frames = connect(window(), &QQuickWindow::afterAnimating, this, [this] {
            advance();
            // Requests the next frame, which keeps the signal coming; the update after connecting
            // starts this chain.
            window()->update();
        });
        window()->update();
    }
}

void AnimatedBorderPainter::paint(QPainter* painter)
{
    if (!isActive()) {
        return;
    }
    const QSizeF card(width() - 2 * kMargin, height() - 2 * kMargin);
    if (card.width() <= 0 || card.height() <= 0) {
        return;
    }
    const BorderOutline outline(card, m_borderRadius);
    const double length = outline.length();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(kMargin, kMargin);

    if (m_style == CandyCane) {
        for (const auto& stripe : BorderStripes::candyCane(phase(), length)) {
            // Flat caps end a stripe exactly at its range; round ones would reach 1 px into its
            // neighbours.
            QPen pen(stripe.secondary ? BorderStripes::kSecondary : BorderStripes::kPrimary,
                BorderStripes::kStrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            painter->setPen(pen);
            painter->drawPolyline(outline.polyline(stripe.from, stripe.to));
        }
        return;
    }

    QColor color = BorderStripes::kPrimary;
    for (const auto& piece : BorderStripes::singleArc(phase(), length)) {
        color.setAlphaF(static_cast<float>(piece.opacity));
        painter->setPen(QPen(color, BorderStripes::kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A piece across the outline's start has from > to, for which polyline returns no points,
        // so it is drawn in two parts: at length 100, 99.99 to 0.02 becomes 99.99 to 100 and 0 to
        // 0.02.
        if (piece.from <= piece.to) {
            painter->drawPolyline(outline.polyline(piece.from, piece.to));
        } else {
            painter->drawPolyline(outline.polyline(piece.from, length));
            painter->drawPolyline(outline.polyline(0, piece.to));
        }
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(BorderStripes::kPrimary);
    painter->drawEllipse(outline.pointAt(BorderStripes::arcHead(phase(), length)), BorderStripes::kArcDotRadius,
        BorderStripes::kArcDotRadius);
}

} // namespace orvane
