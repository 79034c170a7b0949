#pragma once

#include "features/search/presentation/models/search_results_model.h"

#include <QIdentityProxyModel>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

class ActivitiesBloc;
class KnowledgeBloc;

// One opening of the global search at a time: the result list over the
// lists the activities and knowledge holders hold, the query, and what each
// row action asks of the shell. The view (SearchOverlay.qml) lays it out.
// Whenever a holder's list changes, the texts a search matches are read
// ahead in the background, so that the first keystroke finds them; only
// once the window has drawn the frame that shows the change (at the start,
// the first one with this search's page), which the reading would
// otherwise delay.
//
// A row action first asks the view to close the search (closeRequested),
// then tells what to show; the shell acts on the second signal.
class SearchOverlayController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The holders the lists are read from; anything but an ActivitiesBloc or
    // a KnowledgeBloc counts as a holder with nothing loaded.
    Q_PROPERTY(QObject* activitiesBloc READ activitiesBloc WRITE setActivitiesBloc NOTIFY activitiesBlocChanged)
    Q_PROPERTY(QObject* knowledgeBloc READ knowledgeBloc WRITE setKnowledgeBloc NOTIFY knowledgeBlocChanged)
    // The window the search opens over; nothing is read ahead without one.
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(QAbstractItemModel* results READ results CONSTANT)
    // The search kind, a search::SearchContext value.
    Q_PROPERTY(int context READ context NOTIFY contextChanged)
    Q_PROPERTY(bool activitiesKind READ isActivitiesKind NOTIFY contextChanged)
    // The wide (dialog) form rather than the narrow (sheet) one.
    Q_PROPERTY(bool wide READ isWide NOTIFY wideChanged)
    Q_PROPERTY(bool showsLocateButton READ showsLocateButton NOTIFY wideChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool showsClearButton READ showsClearButton NOTIFY queryChanged)
    Q_PROPERTY(int count READ count NOTIFY resultsChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY contextChanged)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY resultsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY resultsChanged)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY resultsChanged)
    // The height a shown virtual keyboard takes from the bottom of the
    // window; 0 without one.
    Q_PROPERTY(double keyboardInset READ keyboardInset NOTIFY keyboardInsetChanged)

public:
    explicit SearchOverlayController(QObject* parent = nullptr);

    QObject* activitiesBloc() const { return m_activitiesBloc; }
    void setActivitiesBloc(QObject* bloc);
    QObject* knowledgeBloc() const { return m_knowledgeBloc; }
    void setKnowledgeBloc(QObject* bloc);
    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    // Whether reading ahead waits for the window's next frame.
    bool waitsForFrame() const { return m_waitingForFrame; }

    // The results; each row also has the role "controller" (this object),
    // through which its tile runs its actions.
    QAbstractItemModel* results();
    SearchResultsModel& model() { return m_model; }

    int context() const { return static_cast<int>(m_model.context()); }
    bool isActivitiesKind() const { return m_model.context() == search::SearchContext::activities; }
    bool isWide() const { return m_wide; }
    bool showsLocateButton() const { return SearchResultsModel::showsLocateButton(m_wide); }
    QString query() const { return m_model.query(); }
    void setQuery(const QString& query);
    bool showsClearButton() const { return !m_model.query().isEmpty(); }
    int count() const { return m_model.count(); }
    QString hintText() const { return m_model.hintText(); }
    QString emptyIcon() const { return m_model.emptyIcon(); }
    QString emptyText() const { return m_model.emptyText(); }
    QString emptyHint() const { return m_model.emptyHint(); }
    double keyboardInset() const;

    // A new opening: the given kind (a search::SearchContext value; anything
    // else is the knowledge kind, as the shell's rule has it) and form, an
    // empty query, and the lists read again.
    Q_INVOKABLE void start(int context, bool wide);
    // The clear button.
    Q_INVOKABLE void clear() { setQuery(QString()); }

    // Row actions, by row of the current results; a row that is no longer
    // there does nothing.
    // Tapping an activity row: on the narrow form it is shown on the
    // timeline, on the wide form it is opened.
    Q_INVOKABLE void selectActivity(int row);
    // The narrow form's locate button.
    Q_INVOKABLE void locateActivity(int row);
    // The open button.
    Q_INVOKABLE void openActivity(int row);
    // Tapping a knowledge row (both forms).
    Q_INVOKABLE void openKnowledgeItem(int row);

    // The narrow sheet's height limit.
    Q_INVOKABLE static double sheetMaxHeight(double windowHeight, double keyboardInset)
    {
        return SearchResultsModel::mobileSheetMaxHeight(windowHeight, keyboardInset);
    }

signals:
    void activitiesBlocChanged();
    void knowledgeBlocChanged();
    void windowChanged();
    void contextChanged();
    void wideChanged();
    void queryChanged();
    void resultsChanged();
    void keyboardInsetChanged();

    void closeRequested();
    // The entry (an Activity or a KnowledgeItem) goes with its id, which the
    // views cannot read from the value itself.
    // The shell shows the activity on the timeline.
    void activitySelected(const QVariant& activity, const QString& id);
    // The shell opens the activity's detail page.
    void activityOpenRequested(const QVariant& activity, const QString& id);
    // The shell opens the knowledge item in the editor.
    void knowledgeItemOpenRequested(const QVariant& item, const QString& id);

private:
    QList<Activity> sourceActivities() const;
    QList<KnowledgeItem> sourceKnowledgeItems() const;
    const Activity* activityAt(int row) const;
    void follow(QObject* bloc, QMetaObject::Connection& followed, search::SearchContext kind);
    void prepareLater(search::SearchContext kind);
    // Has the kinds due read after the window's next frame, unless that
    // frame is awaited already or there is no window.
    void scheduleReading();
    // Reads ahead the kinds due, once their frame is drawn.
    void readDue();
    // Closes the search, then hands the row's activity to `tell`.
    void closeThenTell(int row, void (SearchOverlayController::*tell)(const QVariant&, const QString&));

    QPointer<QObject> m_activitiesBloc;
    QPointer<QObject> m_knowledgeBloc;
    QMetaObject::Connection m_activitiesFollowed;
    QMetaObject::Connection m_knowledgeFollowed;
    // The kinds whose reading ahead is due, a bit per search::SearchContext.
    unsigned m_toPrepare = 0;
    QPointer<QQuickWindow> m_window;
    // Reading ahead waits for the window's next frame.
    bool m_waitingForFrame = false;
    bool m_wide = false;
    SearchResultsModel m_model;
    // Destroyed before the model it shows.
    std::unique_ptr<QIdentityProxyModel> m_rows;
};

} // namespace orvane
