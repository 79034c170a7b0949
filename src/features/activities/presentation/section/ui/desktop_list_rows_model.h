#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// One row of the desktop list as the view draws it.
struct DesktopListRowData {
    QString activityId;
    QString title;
    QString timeText;
    QColor customColor; // invalid: the colour of the activity's type
    QString typeColorRole; // the palette role of the type colour; empty with a custom one
    QString iconName;
    bool hasIconName = false;
    bool done = false;
    bool inProgress = false;
    QString tagsText;
    QString knowledgeText;
    QString group; // "overdue", "thisDay" or "noDate"
    int indexInGroup = 0;

    bool operator==(const DesktopListRowData&) const = default;
};

// The rows of one group of the desktop list, or of all three in order.
// A new list is applied as the least change a view must follow: rows that
// keep their place are updated where they stand, the rest go and come as
// one range, so a view keeps the items it has made.
class DesktopListRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the list panel")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ActivityIdRole = Qt::UserRole + 1,
        TitleRole,
        TimeTextRole,
        CustomColorRole,
        TypeColorRoleRole,
        IconNameRole,
        HasIconNameRole,
        DoneRole,
        InProgressRole,
        TagsTextRole,
        KnowledgeTextRole,
        PanelRole, // the object the rows report to, so a delegate needs no outer id
        GroupRole,
        IndexInGroupRole,
    };

    // `panel` is what PanelRole gives, usually the owner.
    explicit DesktopListRowsModel(QObject* panel, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_panel(panel)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(m_rows.size()); }
    const QList<DesktopListRowData>& rows() const { return m_rows; }
    void setRows(QList<DesktopListRowData> rows);

signals:
    void countChanged();

private:
    QObject* m_panel = nullptr;
    QList<DesktopListRowData> m_rows;
};

} // namespace orvane
