/*
 * Offers a host's entries to QML as a one-role list model with a count, while C++ code can read
 * the same vector directly. Rows follow the order of appending.
 */
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace orvane {

class HostedEntry;

// The entries of a host in stacking order (last on top), one role "entry".
class EntryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a host")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Roles { EntryRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_entries.size()); }
    // A row outside the list, negative ones included, throws std::out_of_range.
    HostedEntry* at(int row) const { return m_entries.at(static_cast<std::size_t>(row)); }
    void append(HostedEntry* entry);
    void remove(HostedEntry* entry);
    const std::vector<HostedEntry*>& entries() const { return m_entries; }

signals:
    void countChanged();

private:
    // Held without ownership: an entry has to be removed here before it is destroyed, or its
    // pointer dangles.
    std::vector<HostedEntry*> m_entries;
};

} // namespace orvane
