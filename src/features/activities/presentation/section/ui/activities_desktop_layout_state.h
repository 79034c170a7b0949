#pragma once

#include "features/activities/presentation/section/activities_desktop_layout.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class Clock;

// The desktop activities layout's state for the view: the mode bar's texts
// and the choice of content, changed only by the nine actions.
class ActivitiesDesktopLayoutState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int displayMode READ displayMode NOTIFY changed)
    Q_PROPERTY(bool showTimeline READ showTimeline NOTIFY changed)
    Q_PROPERTY(int daysCount READ daysCount NOTIFY changed)
    Q_PROPERTY(int sliderDays READ sliderDays NOTIFY changed)
    Q_PROPERTY(QDateTime startDay READ startDay NOTIFY changed)
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY changed)
    Q_PROPERTY(QString daysText READ daysText NOTIFY changed)
    // 0 the list panel, 1 the horizontal timeline, 2 the vertical one.
    Q_PROPERTY(int content READ content NOTIFY changed)
    Q_PROPERTY(QString contentKey READ contentKey NOTIFY changed)
    // The section's title in the interface's language.
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    explicit ActivitiesDesktopLayoutState(QObject* parent = nullptr);
    ActivitiesDesktopLayoutState(const Clock& clock, QObject* parent = nullptr);

    void classBegin() override { }
    void componentComplete() override;

    const ActivitiesDesktopLayout& layout() const { return m_layout; }
    int displayMode() const { return static_cast<int>(m_layout.displayMode); }
    bool showTimeline() const { return m_layout.showTimeline; }
    int daysCount() const { return m_layout.daysCount; }
    int sliderDays() const { return m_layout.sliderDays(); }
    QDateTime startDay() const { return m_layout.startDay; }
    QString dateLabel() const;
    QString daysText() const;
    int content() const { return static_cast<int>(m_layout.content()); }
    QString contentKey() const { return m_layout.contentKey(); }
    static QString title();

    Q_INVOKABLE void chooseMode(int mode);
    // The slider's value: rounded, reported as moved, then set.
    Q_INVOKABLE void slide(double value);
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    Q_INVOKABLE void today();
    // What the vertical timeline reports. A new count or view is applied
    // from the event loop, since it replaces the timeline reporting it.
    Q_INVOKABLE void timelineDaysCountChanged(int count);
    Q_INVOKABLE void timelineViewModeChanged(bool list);
    Q_INVOKABLE void timelineStartDayChanged(const QDateTime& day);

signals:
    void changed();

private:
    const Clock& clock() const;
    void apply(const ActivitiesDesktopLayout::Action& action);

    const Clock* m_clock = nullptr;
    ActivitiesDesktopLayout m_layout;
};

} // namespace orvane
