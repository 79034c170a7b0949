#pragma once

#include "features/tags/domain/entities/tag.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

// The page of one tag: its header and the timeline's days count, kept
// across rebuilds. The timeline (TimelineController::tagFilter) and the
// graph (KnowledgeBasePageState::tagFilter) pick the tag's activities and
// items themselves.
class TagDetailPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Tag shown, as the route hands it over.
    Q_PROPERTY(QVariant tag READ tagValue WRITE setTagValue NOTIFY tagChanged)
    Q_PROPERTY(QString tagId READ tagId NOTIFY tagChanged)
    Q_PROPERTY(QString tagName READ tagName NOTIFY tagChanged)
    Q_PROPERTY(QColor tagColor READ tagColor NOTIFY tagChanged)
    // The count the timeline last reported; it opens with it again.
    Q_PROPERTY(int daysCount READ daysCount WRITE setDaysCount NOTIFY daysCountChanged)

public:
    using QObject::QObject;

    QVariant tagValue() const;
    void setTagValue(const QVariant& tag);
    QString tagId() const { return m_tag ? m_tag->id : QString(); }
    QString tagName() const { return m_tag ? m_tag->name : QString(); }
    QColor tagColor() const;
    int daysCount() const { return m_daysCount; }
    void setDaysCount(int count);

signals:
    void tagChanged();
    void daysCountChanged();

private:
    std::optional<Tag> m_tag;
    int m_daysCount = 1;
};

} // namespace orvane
