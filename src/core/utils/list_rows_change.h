#pragma once

#include <QList>

#include <functional>
#include <utility>

namespace orvane {

// What a list model reports while a new list of rows replaces its own.
struct ListRowsChangeSteps {
    std::function<void(int first, int last)> beginRemove;
    std::function<void()> endRemove;
    std::function<void(int first, int last)> beginInsert;
    std::function<void()> endInsert;
    std::function<void(int first, int last)> changed;
};

// Puts `next` in place of `rows` as the least change a view must follow:
// rows that keep their item (by `sameItem`) before and after the changed
// stretch are updated where they stand, each run of changed ones reported
// once; the rest go and come as one range each. A view keeps the items it
// has made for the kept rows.
template <class Row, class SameItem>
void applyListRowsChange(QList<Row>& rows, QList<Row> next, SameItem sameItem, const ListRowsChangeSteps& steps)
{
    const qsizetype oldCount = rows.size();
    const qsizetype newCount = next.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && sameItem(rows.at(head), next.at(head))) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head
           && sameItem(rows.at(oldCount - 1 - tail), next.at(newCount - 1 - tail))) {
        ++tail;
    }
    const qsizetype gone = oldCount - head - tail;
    const qsizetype come = newCount - head - tail;
    if (gone > 0) {
        steps.beginRemove(static_cast<int>(head), static_cast<int>(head + gone - 1));
        rows.remove(head, gone);
        steps.endRemove();
    }
    if (come > 0) {
        steps.beginInsert(static_cast<int>(head), static_cast<int>(head + come - 1));
        rows.insert(head, come, Row{});
        std::move(next.begin() + head, next.begin() + head + come, rows.begin() + head);
        steps.endInsert();
    }
    const auto update = [&](qsizetype from, qsizetype to) {
        qsizetype first = -1;
        for (qsizetype i = from; i <= to; ++i) {
            const bool changed = i < to && !(rows.at(i) == next.at(i));
            if (changed) {
                rows[i] = std::move(next[i]);
                if (first < 0) {
                    first = i;
                }
            } else if (first >= 0) {
                steps.changed(static_cast<int>(first), static_cast<int>(i - 1));
                first = -1;
            }
        }
    };
    update(0, head);
    update(newCount - tail, newCount);
}

} // namespace orvane
