/*
 * Connects the activities and knowledge holders, the results model and the search view. A new
 * holder or a state change marks its kind in m_toPrepare, one swapped frame of the window is
 * awaited, and the model then prepares the marked kinds. The model fetches its lists through two
 * callbacks into this object, so it sees whichever holders are set at that time. An opening goes
 * through start, and a row action copies the row's entry before it emits closeRequested and then
 * the signal that says what to show.
 */
#include "features/search/presentation/widgets/search_overlay_controller.h"

#include "core/bloc/state_holder.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QRectF>

#include <utility>

namespace orvane {

using search::SearchContext;

namespace {

// The results with the controller as one more role, so that a row's tile
// reaches its actions through its own model data.
class ResultRows final : public QIdentityProxyModel {
public:
    // Has to stay clear of the source model's own roles, because data answers this number before
    // the source is asked.
    static constexpr int kControllerRole = Qt::UserRole + 100;

    // The controller is only pointed to, not owned; it owns this proxy and so outlives it.
    ResultRows(SearchResultsModel* source, QObject* controller)
        : m_controller(controller)
    {
        setSourceModel(source);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == kControllerRole) {
            return index.isValid() ? QVariant::fromValue(m_controller) : QVariant();
        }
        return QIdentityProxyModel::data(index, role);
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
        names.insert(kControllerRole, "controller");
        return names;
    }

private:
    QObject* m_controller;
};

} // namespace

// The callbacks read the holder pointers, which are declared before m_model and therefore exist by
// the time the model can call them. The proxy comes last because it needs the finished model.
SearchOverlayController::SearchOverlayController(QObject* parent)
    : QObject(parent)
    , m_model([this] { return sourceActivities(); }, [this] { return sourceKnowledgeItems(); }, this)
    , m_rows(std::make_unique<ResultRows>(&m_model, this))
{
    // keyboardInset depends on both visibility and rectangle, so a change of either has to notify
    // the view.
    if (QInputMethod* input = QGuiApplication::inputMethod()) {
        connect(input, &QInputMethod::visibleChanged, this, &SearchOverlayController::keyboardInsetChanged);
        connect(input, &QInputMethod::keyboardRectangleChanged, this,
                &SearchOverlayController::keyboardInsetChanged);
    }
    connect(&m_model, &SearchResultsModel::contextChanged, this, &SearchOverlayController::contextChanged);
    connect(&m_model, &SearchResultsModel::queryChanged, this, &SearchOverlayController::queryChanged);
    // The count and the empty-state properties share resultsChanged as their notifier, so both
    // model signals lead to it.
    connect(&m_model, &SearchResultsModel::countChanged, this, &SearchOverlayController::resultsChanged);
    connect(&m_model, &SearchResultsModel::emptyTextChanged, this, &SearchOverlayController::resultsChanged);
}

void SearchOverlayController::setActivitiesBloc(QObject* bloc)
{
    if (bloc == m_activitiesBloc) {
        return;
    }
    m_activitiesBloc = bloc;
    follow(bloc, m_activitiesFollowed, SearchContext::activities);
    emit activitiesBlocChanged();
}

void SearchOverlayController::setKnowledgeBloc(QObject* bloc)
{
    if (bloc == m_knowledgeBloc) {
        return;
    }
    m_knowledgeBloc = bloc;
    follow(bloc, m_knowledgeFollowed, SearchContext::knowledge);
    emit knowledgeBlocChanged();
}

void SearchOverlayController::follow(QObject* bloc, QMetaObject::Connection& followed, SearchContext kind)
{
    // Drops only this kind's connection to its former holder; for a handle that was never
    // connected this does nothing.
    disconnect(followed);
    followed = {};
    if (auto* holder = qobject_cast<StateHolder*>(bloc)) {
        followed = connect(holder, &StateHolder::stateChanged, this, [this, kind] { prepareLater(kind); });
    }
    // Runs for a null or unsuitable bloc too, since the list has then become empty and the
    // prepared texts no longer match it.
    prepareLater(kind);
}

void SearchOverlayController::setWindow(QQuickWindow* window)
{
    if (window == m_window) {
        return;
    }
    // The old window may still have a pending single-shot connection. It is removed and the
    // waiting flag cleared, or scheduleReading would return early and never wait for the new
    // window.
    if (m_window) {
        disconnect(m_window, &QQuickWindow::frameSwapped, this, nullptr);
    }
    m_window = window;
    m_waitingForFrame = false;
    scheduleReading();
    emit windowChanged();
}

void SearchOverlayController::prepareLater(SearchContext kind)
{
    // The lists a holder emits before the next frame are read once, after it.
    const bool scheduled = m_toPrepare != 0;
    // Several states of one holder before the frame set the same bit again, so they end in a
    // single prepare for that kind.
    m_toPrepare |= 1u << static_cast<unsigned>(kind);
    if (!scheduled) {
        scheduleReading();
    }
}

void SearchOverlayController::scheduleReading()
{
    // Kinds marked while there is no window stay in m_toPrepare until setWindow calls this again.
    if (m_waitingForFrame || m_toPrepare == 0 || !m_window) {
        return;
    }
    // A list that changes is read after the frame that shows the change (at
    // the start, the first one that draws the page), which the reading would
    // otherwise delay; a window not shown yet draws it once it is.
    m_waitingForFrame = true;
    // frameSwapped can come from the render thread, so the queued connection brings the work back
    // to this object's thread. Single-shot ends it after one frame; otherwise every later frame
    // would run readDue.
    connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this] {
            m_waitingForFrame = false;
            readDue();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // An idle window swaps no frames, so one is requested to make the signal come.
    m_window->update();
}

void SearchOverlayController::readDue()
{
    // The marks are taken and cleared before the reading starts, so a kind marked during prepare
    // is kept and schedules a frame of its own.
    const unsigned kinds = std::exchange(m_toPrepare, 0u);
    for (const SearchContext kind : {SearchContext::activities, SearchContext::knowledge}) {
        if ((kinds & (1u << static_cast<unsigned>(kind))) != 0) {
            m_model.prepare(kind);
        }
    }
}

QAbstractItemModel* SearchOverlayController::results()
{
    return m_rows.get();
}

double SearchOverlayController::keyboardInset() const
{
    const QInputMethod* input = QGuiApplication::inputMethod();
    // A hidden keyboard counts as 0 whatever rectangle the input method still reports.
    return input != nullptr && input->isVisible() ? input->keyboardRectangle().height() : 0.0;
}

void SearchOverlayController::setQuery(const QString& query)
{
    m_model.setQuery(query);
}

QList<Activity> SearchOverlayController::sourceActivities() const
{
    // The QPointer turns null when the holder is destroyed, and the cast passes null on, so a
    // vanished holder gives an empty list.
    const auto* bloc = qobject_cast<const ActivitiesBloc*>(m_activitiesBloc.data());
    if (bloc == nullptr) {
        return {};
    }
    return snapshotOf(bloc->state()).activities;
}

QList<KnowledgeItem> SearchOverlayController::sourceKnowledgeItems() const
{
    const auto* bloc = qobject_cast<const KnowledgeBloc*>(m_knowledgeBloc.data());
    if (bloc == nullptr) {
        return {};
    }
    return heldItems(bloc->state());
}

void SearchOverlayController::start(int context, bool wide)
{
    if (wide != m_wide) {
        m_wide = wide;
        emit wideChanged();
    }
    const SearchContext kind = context == static_cast<int>(SearchContext::activities)
        ? SearchContext::activities
        : SearchContext::knowledge;
    // Each opening starts from an empty query over the lists as they are
    // now (the model reads them again only when something changed); the
    // search texts, read ahead whenever a holder's list changed, are
    // brought up to date if that is not done yet.
    m_model.setContext(kind);
    m_model.setQuery(QString());
    m_model.refresh();
    m_model.prepare();
}

// The proxy keeps the source's row order, so a view row indexes the model's list directly. With 3
// activities, row 2 is the last and row 3 gives null. The result points into that list and must
// not be used once the list may have changed.
const Activity* SearchOverlayController::activityAt(int row) const
{
    if (m_model.context() != SearchContext::activities || row < 0 || row >= m_model.activities().size()) {
        return nullptr;
    }
    return &m_model.activities().at(row);
}

void SearchOverlayController::selectActivity(int row)
{
    if (SearchResultsModel::activitySelectAction(m_wide) == SearchResultsModel::ActivityRowAction::openDetail) {
        openActivity(row);
    } else {
        locateActivity(row);
    }
}

void SearchOverlayController::locateActivity(int row)
{
    closeThenTell(row, &SearchOverlayController::activitySelected);
}

void SearchOverlayController::openActivity(int row)
{
    closeThenTell(row, &SearchOverlayController::activityOpenRequested);
}

// Both activity signals have the same signature, so one body serves locating and opening, with the
// signal passed as a member pointer.
void SearchOverlayController::closeThenTell(int row, void (SearchOverlayController::*tell)(const QVariant&, const QString&))
{
    const Activity* activity = activityAt(row);
    if (activity == nullptr) {
        return;
    }
    // Copies: whoever hears closeRequested may change the results.
    const QVariant value = QVariant::fromValue(*activity);
    const QString id = activity->id;
    emit closeRequested();
    emit (this->*tell)(value, id);
}

void SearchOverlayController::openKnowledgeItem(int row)
{
    // The context check keeps a row number left over from the activities kind from picking an
    // unrelated knowledge item.
    if (m_model.context() != SearchContext::knowledge || row < 0 || row >= m_model.knowledgeItems().size()) {
        return;
    }
    const KnowledgeItem& item = m_model.knowledgeItems().at(row);
    // Copies: whoever hears closeRequested may change the results.
    const QVariant value = QVariant::fromValue(item);
    const QString id = item.id;
    emit closeRequested();
    emit knowledgeItemOpenRequested(value, id);
}

} // namespace orvane
