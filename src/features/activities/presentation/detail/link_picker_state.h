#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The tag and knowledge multi-pickers: the candidates read when the picker
// opened, and a working set of chosen ids that starts as the form's list.
// The working set holds ids, never rows, so a candidate that disappears
// while the picker is open cannot shift a choice onto its neighbour, and
// ids the form held that match no candidate are kept as they were.
class LinkPickerState : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail page's tag and knowledge pickers")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool wide READ isWide CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)

public:
    enum Roles { IdRole = Qt::UserRole + 1, TitleRole, CheckedRole, ColorRole };

    struct Candidate {
        QString id;
        QString title;
        // A tag's colour; invalid for candidates that have none.
        QColor color = QColor();
    };

    static inline const QString kTagsTitle = QStringLiteral("Теги");
    static inline const QString kKnowledgeTitle = QStringLiteral("Записи базы знаний");

    LinkPickerState(QString title, QList<Candidate> candidates, QStringList chosen, bool wide,
        QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString title() const { return m_title; }
    bool isWide() const { return m_wide; }
    int count() const { return static_cast<int>(m_candidates.size()); }

    // A tap on a row: its id leaves the set when present, else joins it at
    // the end.
    Q_INVOKABLE void toggle(int row);
    void toggleId(const QString& id);
    // Every way of closing keeps the set: the ids kept in their old order,
    // then those added, in the order they were tapped.
    QStringList chosen() const { return m_chosen; }

private:
    QString m_title;
    QList<Candidate> m_candidates;
    QStringList m_chosen;
    bool m_wide = false;
};

} // namespace orvane
