#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class TimelineController;

// The month calendar's months, one row each, running 500 years both ways
// from the current month (the centre row). A row is built only when the
// view asks for it.
class TimelineMonthModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::TimelineController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int centerRow READ centerRow CONSTANT)

public:
    enum Role {
        MonthRole = Qt::UserRole + 1, // the first of the month
        TitleRole,
        GridRowsRole,
        // [{day (0 for an empty cell), date, today, weekend, dot}]
        CellsRole,
    };

    explicit TimelineMonthModel(QObject* parent = nullptr);

    TimelineController* controller() const { return m_controller; }
    void setController(TimelineController* controller);
    static int centerRow();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A tapped day opens alone in the timeline.
    Q_INVOKABLE void pick(const QDateTime& day);

signals:
    void controllerChanged();

private:
    QDate today() const;
    void refresh();

    QPointer<TimelineController> m_controller;
    QMetaObject::Connection m_follow;
    QDate m_today;
};

} // namespace orvane
