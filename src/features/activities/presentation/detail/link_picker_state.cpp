/*
 * Presents a fixed list of candidates as a checkable list model. The check marks are not stored
 * per row: data() looks each id up in the working set, so toggle() changes the set and then
 * announces the row.
 */
#include "features/activities/presentation/detail/link_picker_state.h"

namespace orvane {

LinkPickerState::LinkPickerState(QString title, QList<Candidate> candidates, QStringList chosen, bool wide,
    QObject* parent)
    : QAbstractListModel(parent)
    , m_title(std::move(title))
    , m_candidates(std::move(candidates))
    , m_chosen(std::move(chosen))
    , m_wide(wide)
{
}

int LinkPickerState::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent counts zero.
    return parent.isValid() ? 0 : count();
}

QVariant LinkPickerState::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    const Candidate& candidate = m_candidates.at(index.row());
    switch (role) {
    case IdRole:
        return candidate.id;
    case TitleRole:
        return candidate.title;
    case CheckedRole:
        return m_chosen.contains(candidate.id);
    case ColorRole:
        return candidate.color;
    default:
        return {};
    }
}

QHash<int, QByteArray> LinkPickerState::roleNames() const
{
    return {{IdRole, "linkId"}, {TitleRole, "title"}, {CheckedRole, "checked"}, {ColorRole, "tagColor"}};
}

void LinkPickerState::toggle(int row)
{
    if (row < 0 || row >= count()) {
        return;
    }
    toggleId(m_candidates.at(row).id);
    const QModelIndex changed = index(row);
    // Names the one role that changed, so views need not reread the others.
    emit dataChanged(changed, changed, {CheckedRole});
}

// removeOne() returns false for an absent id, which leads to the append: from a, b, toggling a
// twice gives b, a. No signal is sent here; toggle() does that.
void LinkPickerState::toggleId(const QString& id)
{
    if (!m_chosen.removeOne(id)) {
        m_chosen.append(id);
    }
}

} // namespace orvane
