/*
 * Wraps each change of the entry list in the row notifications Qt views need, then signals the new
 * count. Entries reach QML as plain QObject pointers, and removing one takes it off the list
 * without destroying it.
 */
#include "core/widgets/entry_list_model.h"

#include "core/widgets/hosted_entry.h"

#include <algorithm>

namespace orvane {

int EntryListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != EntryRole) {
        return {};
    }
    return QVariant::fromValue(static_cast<QObject*>(at(index.row())));
}

QHash<int, QByteArray> EntryListModel::roleNames() const
{
    return { { EntryRole, "entry" } };
}

void EntryListModel::append(HostedEntry* entry)
{
    beginInsertRows({}, count(), count());
    m_entries.push_back(entry);
    endInsertRows();
    emit countChanged();
}

void EntryListModel::remove(HostedEntry* entry)
{
    // The first match is taken; for an entry not on the list nothing changes and no signal is
    // sent.
    const auto it = std::find(m_entries.begin(), m_entries.end(), entry);
    if (it == m_entries.end()) {
        return;
    }
    const int row = static_cast<int>(it - m_entries.begin());
    beginRemoveRows({}, row, row);
    m_entries.erase(it);
    endRemoveRows();
    emit countChanged();
}

} // namespace orvane
