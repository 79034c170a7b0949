#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>
#include <set>
#include <vector>

namespace orvane {

// The marquee selection of top-level rows: the rows hit by the rectangle the
// pointer draws, by index. Positions are in the editor's own coordinates.
class BlockSelection {
public:
    // A press only starts drawing once the pointer has moved this far, and
    // never less far than the platform's drag distance (setStartDistance).
    static constexpr double kStartDistance = 3.0;

    // The laid-out box of every top-level row, by index; none for a row that
    // has no box (not laid out).
    using RowBoxes = std::vector<std::optional<QRectF>>;

    const std::set<int>& selected() const { return m_selected; }
    bool isEmpty() const { return m_selected.empty(); }
    bool contains(int index) const { return m_selected.count(index) != 0; }
    std::optional<int> first() const;

    // How far the pointer must move from the press before the marquee is
    // drawn: the platform's drag distance, at least kStartDistance.
    double startDistance() const { return m_startDistance; }
    void setStartDistance(double distance);

    bool isSelecting() const { return m_isSelecting; }
    std::optional<QPointF> start() const { return m_start; }
    std::optional<QPointF> end() const { return m_end; }

    // Pointer down: starts a marquee and empties the selection.
    void press(QPointF position);
    // Pointer moved: once far enough from the press, the marquee's end
    // follows and the rows it touches become the selection. Returns whether
    // the move counted.
    bool move(QPointF position, const RowBoxes& rows);
    // Pointer up or cancelled: the marquee ends, the selection stays.
    void release();
    // Empties the selection and ends the marquee.
    void clear();

    // Whether `position` lies inside one of the rows' boxes.
    static bool onRow(QPointF position, const RowBoxes& rows);

    // The rows whose boxes overlap the rectangle spanned by a and b; edges
    // that only touch do not count.
    static std::set<int> hitRows(QPointF a, QPointF b, const RowBoxes& rows);

private:
    std::set<int> m_selected;
    std::optional<QPointF> m_start;
    std::optional<QPointF> m_end;
    std::optional<QPointF> m_origin;
    bool m_isSelecting = false;
    double m_startDistance = kStartDistance;
};

} // namespace orvane
