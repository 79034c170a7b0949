#pragma once

#include "core/utils/clock.h"
#include "features/activities/presentation/editing/activities_command.h"
#include "features/activities/presentation/editing/activity_form_mapping.h"
#include "features/activities/presentation/editing/activity_form_values.h"
#include "features/activities/presentation/editing/id_source.h"
#include "features/activities/presentation/editing/series_planner.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {

// What the detail page was opened with.
struct DetailPageInput {
    std::optional<Activity> activity{}; // none creates a new activity
    std::optional<QDateTime> initialDueDate{}; // the occurrence's day, or a new activity's start
    bool autoSaveOnPop = false;
};

// The page as the save and delete rules reach it.
class DetailPageHost {
public:
    virtual ~DetailPageHost() = default;
    virtual bool isMounted() const = 0;
    // Pops the page's route without a result.
    virtual void pop() = 0;
    // Shows why the form cannot be saved; the page stays open.
    virtual void showFormError(const QString& message) = 0;
};

// Saving, auto-saving and deleting from the activity detail page. The page
// hands over its form and shows the questions; every change goes to the
// activities holder as commands chosen by the series planner. A save or
// delete made while the page is there waits for its writes: a failure is
// shown and the page stays open with the form. The pop handler's save of a
// page already going does not wait (the holder tells of a failure then).
class SaveDeleteMixin {
public:
    enum class RecurringCompleteChoice { todayOnly, stopSeries };
    enum class SeriesEditChoice { thisOnly, thisAndFuture };
    enum class RecurringDeleteChoice { thisOnly, thisAndFuture };

    // The page's modal questions; each completes with the button pressed,
    // or none when the dialog was closed another way.
    struct Questions {
        std::function<QCoro::Task<std::optional<RecurringCompleteChoice>>()> recurringComplete;
        std::function<QCoro::Task<std::optional<SeriesEditChoice>>()> seriesEdit;
        std::function<QCoro::Task<bool>()> deleteConfirmation;
        std::function<QCoro::Task<std::optional<RecurringDeleteChoice>>()> recurringDelete;
    };

    // The choice of a question's button index (see save_delete_questions.h);
    // "Отмена" and a dialog closed another way give none.
    static std::optional<RecurringCompleteChoice> recurringCompleteChoiceOf(int button);
    static std::optional<SeriesEditChoice> seriesEditChoiceOf(int button);
    static bool deleteConfirmedBy(int button);
    static std::optional<RecurringDeleteChoice> recurringDeleteChoiceOf(int button);

    SaveDeleteMixin(DetailPageInput page, DetailPageHost& host, Questions questions, ActivitiesHolderPort holder,
                    const Clock& clock, IdSource newId);

    // "Готово": true when something was sent and the page closed.
    QCoro::Task<bool> trySaveActivity(ActivityFormValues form);

    // The pop handler's save of a page that is already going: no
    // validation messages, no completion question.
    QCoro::Task<> autoSave(ActivityFormValues form);

    // The desktop dialog asked to close from outside the page: saves the
    // form first (asking the series question while the page is still
    // there), then closes. False when the page stays open: an invalid form,
    // or the question cancelled. A new activity left without a title and
    // otherwise as it opened closes unsaved.
    QCoro::Task<bool> dismiss(ActivityFormValues form, bool edited = true);

    QCoro::Task<> deleteActivity();

    // Closes the page without saving (the page's own close button).
    void close();

    bool skipAutoSave() const { return m_skipAutoSave; }
    // Whether the pop handler should run autoSave.
    bool wantsAutoSaveOnPop() const { return m_page.autoSaveOnPop && !m_skipAutoSave; }

    // The occurrence day the page edits: the day it was opened for, else the
    // activity's start, else today.
    QDate occurrenceDay() const;

private:
    enum class Outcome { sent, cancelled, failed };

    QCoro::Task<Outcome> save(ActivityFormValues form, bool askCompletion);
    // Validates first; closes the page only when something was sent.
    QCoro::Task<bool> saveAndClose(ActivityFormValues form, bool askCompletion);
    QCoro::Task<std::optional<RecurringCompleteChoice>> showRecurringCompleteDialog();
    QCoro::Task<std::optional<SeriesEditChoice>> showSeriesEditDialog();
    ActivitiesCommands changesToSeriesAndFutureInstances(const ActivityFormValues& form,
                                                         const ActivityFormMapping::AnchoredTimes& times,
                                                         const OccurrenceChange& change);
    ActivitiesCommands occurrenceOverride(const ActivityFormValues& form,
                                          const ActivityFormMapping::AnchoredTimes& times,
                                          const OccurrenceChange& change);
    QCoro::Task<> deleteSimpleActivity();
    QCoro::Task<> deleteRecurringActivity();

    SeriesTarget target() const;
    // Sends the commands, or with m_awaitWrites stores them and shows a failure.
    QCoro::Task<Outcome> commit(ActivitiesCommands commands);

    DetailPageInput m_page;
    DetailPageHost& m_host;
    Questions m_questions;
    ActivitiesHolderPort m_holder;
    const Clock& m_clock;
    IdSource m_newId;
    SeriesPlanner m_planner;
    bool m_skipAutoSave = false;
    bool m_awaitWrites = true;
};

} // namespace orvane
