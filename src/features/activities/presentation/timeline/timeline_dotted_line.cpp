/*
 * Paints a row of dots at the centres the card layout works out from the item's current width, and
 * schedules a repaint when the colour or the direction changes.
 */
#include "features/activities/presentation/timeline/timeline_dotted_line.h"

#include "features/activities/presentation/timeline/timeline_card_layout.h"

#include <QPainter>

namespace orvane {

TimelineDottedLine::TimelineDottedLine(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &TimelineDottedLine::changed, this, [this] { update(); });
}

void TimelineDottedLine::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    const double y = height() / 2;
    for (const double x : TimelineCardLayout::dotCenters(width(), m_reverse)) {
        // Both radii are 1, so a dot is 2 px across.
        painter->drawEllipse(QPointF(x, y), 1.0, 1.0);
    }
}

} // namespace orvane
