/*
 * Tracks a rectangle drawn with the pointer and the row indexes it hits. A press empties the set,
 * each move that counts recomputes it from the boxes passed in, and a release drops the rectangle
 * but keeps the set. Boxes are not stored, so the caller brings the current ones.
 */
#include "features/knowledge_base/presentation/editor/block_selection.h"

#include <QLineF>

#include <algorithm>

namespace orvane {

std::optional<int> BlockSelection::first() const
{
    if (m_selected.empty()) {
        return std::nullopt;
    }
    // The set is ordered, so its first element is the lowest row index.
    return *m_selected.begin();
}

void BlockSelection::setStartDistance(double distance)
{
    m_startDistance = std::max(kStartDistance, distance);
}

void BlockSelection::press(QPointF position)
{
    m_origin = position;
    m_start = position;
    m_end = position;
    m_isSelecting = true;
    m_selected.clear();
}

bool BlockSelection::move(QPointF position, const RowBoxes& rows)
{
    // The distance is measured from the press and not from the last position, so coming back close
    // to it leaves the former end and rows in place.
    if (!m_isSelecting || !m_origin || QLineF(*m_origin, position).length() < m_startDistance) {
        return false;
    }
    m_end = position;
    if (m_start) {
        m_selected = hitRows(*m_start, *m_end, rows);
    }
    return true;
}

void BlockSelection::release()
{
    m_isSelecting = false;
    m_start.reset();
    m_end.reset();
    m_origin.reset();
}

void BlockSelection::clear()
{
    release();
    m_selected.clear();
}

bool BlockSelection::onRow(QPointF position, const RowBoxes& rows)
{
    return std::any_of(rows.begin(), rows.end(), [&](const std::optional<QRectF>& row) {
        return row && row->contains(position);
    });
}

std::set<int> BlockSelection::hitRows(QPointF a, QPointF b, const RowBoxes& rows)
{
    const double left = std::min(a.x(), b.x());
    const double right = std::max(a.x(), b.x());
    const double top = std::min(a.y(), b.y());
    const double bottom = std::max(a.y(), b.y());
    std::set<int> hit;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) {
            continue;
        }
        const QRectF& row = *rows[i];
        // A rectangle without width still hits a row it runs through: at x = 5 both tests hold for
        // a row from 0 to 10.
        if (right > row.left() && left < row.right() && bottom > row.top() && top < row.bottom()) {
            hit.insert(static_cast<int>(i));
        }
    }
    return hit;
}

} // namespace orvane
