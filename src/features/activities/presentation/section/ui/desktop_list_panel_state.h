#pragma once

#include "core/navigation/route_args.h"
#include "desktop_list_rows_model.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/section/desktop_list_columns.h"
#include "features/activities/presentation/section/desktop_list_edits.h"
#include "features/activities/presentation/widgets/activity_day_list.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/knowledge_base/presentation/bloc/knowledge_editor_actions.h"
#include "features/tags/domain/entities/tag.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTime>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {

class PageContext;
class OverlayHost;

// The desktop list of one day: its three groups of rows, its captions, and
// what a row's controls do. Rows are named by activity id; every change is
// made from the stored activity (DesktopListEdits).
class DesktopListPanelState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QDateTime day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY dayChanged)
    Q_PROPERTY(QString subheading READ subheading NOTIFY dayChanged)
    Q_PROPERTY(QString thisDayCaption READ thisDayCaption NOTIFY dayChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY rowsChanged)
    Q_PROPERTY(orvane::DesktopListRowsModel* overdue READ overdue CONSTANT)
    Q_PROPERTY(orvane::DesktopListRowsModel* thisDay READ thisDay CONSTANT)
    Q_PROPERTY(orvane::DesktopListRowsModel* noDate READ noDate CONSTANT)
    // The three groups in one list, each row naming its group, for a view
    // that shows them under their captions.
    Q_PROPERTY(orvane::DesktopListRowsModel* rows READ rows CONSTANT)
    // True while an undated row is dragged: the list stops scrolling.
    Q_PROPERTY(bool dragging MEMBER m_dragging NOTIFY draggingChanged)
    // The colour of the undo card.
    Q_PROPERTY(QColor accentColor MEMBER m_accentColor NOTIFY accentColorChanged)
    // The whole width of a row; the columns follow it.
    Q_PROPERTY(qreal rowWidth READ rowWidth WRITE setRowWidth NOTIFY columnsChanged)
    Q_PROPERTY(qreal titleWidth READ titleWidth NOTIFY columnsChanged)
    Q_PROPERTY(qreal timeWidth READ timeWidth NOTIFY columnsChanged)
    Q_PROPERTY(qreal tagsWidth READ tagsWidth NOTIFY columnsChanged)
    Q_PROPERTY(qreal knowledgeWidth READ knowledgeWidth NOTIFY columnsChanged)
    Q_PROPERTY(qreal actionsWidth READ actionsWidth NOTIFY columnsChanged)
    // The panel is on screen. Hidden (another mode of the layout shows) it
    // follows the holders without building rows, and builds once when
    // shown.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

public:
    // Opens the time picker on a time; none when it was dismissed.
    using TimePick = std::function<QCoro::Task<std::optional<QTime>>(QTime)>;
    // Where a row's events go and what the holders hold now.
    struct Sources {
        ActivitiesHolderPort activities;
        std::function<QList<Tag>()> tags;
        std::function<QList<KnowledgeItem>()> knowledge;
        // Stores a new order of the whole list.
        std::function<void(const QList<Activity>&)> reorder;
        // The section's knowledge actions, handed to the editor pushed from
        // a row as its save (also as a write it waits for) and its delete.
        KnowledgeEditorActions knowledgeEditor;
        // Pushes a page with the fade-and-scale transition.
        std::function<void(const QString& location, const QVariant& extra)> push;
        // Opens the time picker; the window's own when none is given.
        TimePick pickTime;
    };

    explicit DesktopListPanelState(QObject* parent = nullptr);
    DesktopListPanelState(PageContext* context, Sources sources, const Clock& clock, QObject* parent = nullptr);
    ~DesktopListPanelState() override;

    void classBegin() override { }
    void componentComplete() override;

    QDateTime day() const { return m_day; }
    void setDay(const QDateTime& day);
    QString heading() const;
    QString subheading() const;
    QString thisDayCaption() const;
    bool isEmpty() const { return m_groups.isEmpty(); }
    DesktopListRowsModel* overdue() { return &m_overdue; }
    DesktopListRowsModel* thisDay() { return &m_thisDay; }
    DesktopListRowsModel* noDate() { return &m_noDate; }
    DesktopListRowsModel* rows() { return &m_rows; }
    const DayListGroups& groups() const { return m_groups; }
    qreal rowWidth() const { return m_rowWidth; }
    void setRowWidth(qreal width);
    qreal titleWidth() const { return m_columns.title; }
    qreal timeWidth() const { return m_columns.time; }
    qreal tagsWidth() const { return m_columns.tags; }
    qreal knowledgeWidth() const { return m_columns.knowledge; }
    qreal actionsWidth() const { return m_columns.actions; }
    // A caption, group name or tooltip in the interface's language, by key.
    Q_INVOKABLE QString text(const QString& key) const;

    // Reads and sends through other holders than the context's; rebuilds.
    void setSources(Sources sources);

    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    // Reads the holders again and rebuilds the rows. The groups are kept
    // when the activities and the day are the ones already grouped (only
    // the tags or the knowledge changed), and the rows when nothing did.
    Q_INVOKABLE void refresh();
    // A holder emitted: the rows are rebuilt once for all the emissions of
    // one turn of the event loop, and not at all while the panel is hidden.
    void holderChanged();
    Q_INVOKABLE void toggleComplete(const QString& activityId);
    Q_INVOKABLE void toggleInProgress(const QString& activityId);
    Q_INVOKABLE void open(const QString& activityId);
    // An undated row dragged from one place to another; `to` counts places
    // before the row is taken out.
    Q_INVOKABLE void moveUndated(int from, int to);
    // A choice of the time menu: "set_start", "set_end" or "clear_time".
    Q_INVOKABLE void chooseTime(const QString& activityId, const QString& choice);
    Q_INVOKABLE void toggleTag(const QString& activityId, const QString& tagId);
    Q_INVOKABLE void toggleKnowledge(const QString& activityId, const QString& itemId);
    // The menus, opened at the press's position in the window.
    Q_INVOKABLE void openTimeMenu(const QString& activityId, QPointF position);
    Q_INVOKABLE void openTagsMenu(const QString& activityId, QPointF position);
    Q_INVOKABLE void openKnowledgeMenu(const QString& activityId, QPointF position);

signals:
    void dayChanged();
    void rowsChanged();
    void accentColorChanged();
    void draggingChanged();
    void columnsChanged();
    void shownChanged();

private:
    QDate date() const;
    const Clock& clock() const;
    void follow();
    void refreshWhenShown();
    std::optional<Activity> stored(const QString& activityId) const;
    // Whether the row is still shown on that day: a menu or picker that
    // closes after its row has gone changes nothing.
    bool isListed(const QString& activityId, const QDate& day) const;
    void sendAll(const ActivitiesCommands& commands) const;
    // Pushes the page of a linked tag or knowledge item, faded in.
    void openLinked(const QString& id, bool tag) const;
    QCoro::Task<> pickAndSetTime(QString activityId, DesktopListEdits::TimeField field);
    QCoro::Task<> showUndo(QString title, ActivitiesCommands undo);
    QCoro::Task<> timeMenu(QString activityId, QPointF position);
    QCoro::Task<> linksMenu(QString activityId, QPointF position, bool tags);
    QCoro::Task<> linksPicker(QString activityId, QPointF position, bool tags);

    QPointer<PageContext> m_context;
    Sources m_sources;
    const Clock* m_clock = nullptr;
    qreal m_rowWidth = 0;
    DesktopListColumns m_columns = DesktopListColumns::forWidth(0);
    QDateTime m_day;
    QColor m_accentColor;
    DayListGroups m_groups;
    ActivitiesSnapshot m_held;
    // What the rows were built from, to tell whether a refresh changes them.
    QDate m_groupedDay;
    QList<Tag> m_heldTags;
    QList<KnowledgeItem> m_heldKnowledge;
    bool m_built = false;
    bool m_shown = true;
    // A refresh is due once the panel is shown.
    bool m_stale = false;
    bool m_refreshQueued = false;
    bool m_dragging = false;
    DesktopListRowsModel m_overdue{this};
    DesktopListRowsModel m_thisDay{this};
    DesktopListRowsModel m_noDate{this};
    DesktopListRowsModel m_rows{this};
    QList<QMetaObject::Connection> m_connections;
};

} // namespace orvane
