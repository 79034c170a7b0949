#pragma once

#include "core/navigation/route_args.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/page_context.h"
#include "features/activities/presentation/detail/activity_detail_form.h"
#include "features/activities/presentation/detail/picker_result.h"
#include "features/activities/presentation/detail/recurrence_editor_view.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/tags/domain/entities/tag.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace orvane {

class BackGuard;

class Clock;
class IconData;

// The state of the activity detail page: the form (ActivityDetailForm), what
// the page shows of it, the pickers that change it and the tap position
// that anchors them. The page (ActivityDetailPage.qml) creates one, hands
// it the arguments in `extra` and binds to it; everything it decides is
// here.
class ActivityDetailPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Inputs, read once when the page is complete: the route's extra map
    // ("activity", "initialType", "initialDueDate") and whether dismissing
    // the page saves it (only the desktop dialog does).
    Q_PROPERTY(QVariant extra READ extra WRITE setExtra NOTIFY argumentsChanged)
    Q_PROPERTY(bool autoSaveOnPop READ autoSaveOnPop WRITE setAutoSaveOnPop NOTIFY argumentsChanged)
    // The window's real logical width: one or two columns, control sizes.
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(orvane::OverlayHost* overlayHost READ overlayHost WRITE setOverlayHost NOTIFY overlayHostChanged)
    // The page stack's entry of the pushed page: back asks the form first.
    Q_PROPERTY(orvane::HostedEntry* entry READ entry WRITE setEntry NOTIFY entryChanged)

    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY layoutChanged)
    Q_PROPERTY(bool twoColumns READ isDesktop NOTIFY layoutChanged)
    Q_PROPERTY(bool largeWindow READ isLargeWindow NOTIFY layoutChanged)
    Q_PROPERTY(bool isNew READ isNew NOTIFY argumentsChanged)

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString titleError READ titleError NOTIFY titleErrorChanged)

    Q_PROPERTY(QVariantMap statusLook READ statusLook NOTIFY formChanged)
    Q_PROPERTY(QVariantMap typeLook READ typeLook NOTIFY formChanged)
    Q_PROPERTY(QVariantMap priorityLook READ priorityLook NOTIFY formChanged)
    Q_PROPERTY(QVariantMap periodicityLook READ periodicityLook NOTIFY formChanged)
    Q_PROPERTY(QVariantMap iconLook READ iconLook NOTIFY formChanged)
    Q_PROPERTY(QVariantMap notificationLook READ notificationLook NOTIFY formChanged)
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY formChanged)

    Q_PROPERTY(bool showsClearDateTime READ showsClearDateTime NOTIFY formChanged)
    Q_PROPERTY(bool showsNotificationGroup READ showsNotificationGroup NOTIFY formChanged)
    Q_PROPERTY(bool showsRecurrenceDetails READ showsRecurrenceDetails NOTIFY formChanged)
    Q_PROPERTY(orvane::RecurrenceEditorView* recurrence READ recurrence CONSTANT)
    Q_PROPERTY(QString startDateText READ startDateText NOTIFY formChanged)
    Q_PROPERTY(QString endDateText READ endDateText NOTIFY formChanged)
    Q_PROPERTY(QString startTimeText READ startTimeText NOTIFY formChanged)
    Q_PROPERTY(QString endTimeText READ endTimeText NOTIFY formChanged)
    // Under the end row when the end is not after the start: the timelines
    // put such an end on the next day, and the form says so.
    Q_PROPERTY(QString endTimeNote READ endTimeNote NOTIFY formChanged)

    Q_PROPERTY(QVariantList linkedTags READ linkedTags NOTIFY linksChanged)
    Q_PROPERTY(QVariantList linkedKnowledgeItems READ linkedKnowledgeItems NOTIFY linksChanged)

    Q_PROPERTY(bool showOnTimeline READ showOnTimeline WRITE setShowOnTimeline NOTIFY formChanged)
    Q_PROPERTY(bool showInList READ showInList WRITE setShowInList NOTIFY formChanged)
    Q_PROPERTY(bool showInCategories READ showInCategories WRITE setShowInCategories NOTIFY formChanged)
    // The colour as a number (a script number holds every ARGB value), -1
    // for none.
    Q_PROPERTY(double colorValue READ colorValueForView NOTIFY formChanged)
    Q_PROPERTY(QVariantList colorChoices READ colorChoices CONSTANT)

public:
    // The picker rows that anchor their picker at the last press.
    enum PickerRow { TypeRow, StatusRow, PriorityRow, PeriodicityRow, NotificationRow };
    Q_ENUM(PickerRow)

    static constexpr double kLargeWindowWidth = 1024;
    static inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
    static inline const QString kTimeFormat = QStringLiteral("HH:mm");
    static inline const QString kStartDateTitle = QStringLiteral("Дата начала");
    static inline const QString kEndDateTitle = QStringLiteral("Дата окончания");
    static inline const QString kStartTimeTitle = QStringLiteral("Время начала");
    static inline const QString kEndTimeTitle = QStringLiteral("Время окончания");

    explicit ActivityDetailPageState(QObject* parent = nullptr);
    // Without a QML engine: a test or another C++ owner gives the context
    // and the arguments directly.
    ActivityDetailPageState(PageContext* context, const Clock& clock, ActivityDetailArgs args,
        bool autoSaveOnPop = false, QObject* parent = nullptr);
    ~ActivityDetailPageState() override;

    void classBegin() override { }
    void componentComplete() override;

    // What the page was opened with.
    const ActivityDetailArgs& arguments() const { return m_args; }
    const std::optional<Activity>& activity() const { return m_args.activity; }
    bool isNew() const { return !m_args.activity; }
    bool autoSaveOnPop() const { return m_autoSaveOnPop; }
    void setAutoSaveOnPop(bool autoSave);
    QVariant extra() const { return m_extra; }
    void setExtra(const QVariant& extra);

    const ActivityDetailForm& form() const { return m_form; }
    // Replaces the whole form in one change (the recurrence editor and the
    // save rules write through here).
    void setForm(const ActivityDetailForm& form);

    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    bool isDesktop() const;
    bool isLargeWindow() const { return m_windowWidth >= kLargeWindowWidth; }
    // The given host, else the window's host of the context.
    OverlayHost* overlayHost() const;
    void setOverlayHost(OverlayHost* host);
    HostedEntry* entry() const { return m_entry; }
    void setEntry(HostedEntry* entry);

    QString title() const { return m_form.title; }
    void setTitle(const QString& title);
    QString description() const { return m_form.description; }
    void setDescription(const QString& description);
    QString titleError() const { return m_titleError; }
    // Runs the title field's check and shows its message; true when valid.
    bool validate();

    QVariantMap statusLook() const;
    QVariantMap typeLook() const;
    QVariantMap priorityLook() const;
    QVariantMap periodicityLook() const;
    QVariantMap iconLook() const;
    QVariantMap notificationLook() const;
    bool hasIcon() const { return m_form.iconName.has_value(); }

    bool showsClearDateTime() const { return m_form.hasAnyDateTime(); }
    bool showsNotificationGroup() const { return m_form.selectedTime.has_value(); }
    bool showsRecurrenceDetails() const { return m_form.periodicity != ActivityPeriodicity::none; }
    // The interval, weekdays, monthly pattern and end of a recurring form.
    RecurrenceEditorView* recurrence() { return m_recurrence; }
    // A series shows its first and last day, as a one-off does.
    QString startDateText() const { return dateText(m_form.selectedDate); }
    QString endDateText() const { return dateText(m_form.selectedEndDate); }
    QString startTimeText() const { return timeText(m_form.selectedTime); }
    QString endTimeText() const { return timeText(m_form.selectedEndTime); }
    QString endTimeNote() const;
    static inline const QString kNextDayNote = QStringLiteral("Окончание на следующий день");

    // The rows of "Связи": the tags and loaded knowledge items whose ids are
    // linked, in the holders' order. Linked ids that match nothing get no
    // row but stay in the form.
    QVariantList linkedTags() const;
    QVariantList linkedKnowledgeItems() const;
    void setTags(QList<Tag> tags);
    // None while the knowledge holder has not loaded.
    void setKnowledgeItems(std::optional<QList<KnowledgeItem>> items);

    bool showOnTimeline() const { return m_form.showOnTimeline; }
    void setShowOnTimeline(bool value);
    bool showInList() const { return m_form.showInList; }
    void setShowInList(bool value);
    bool showInCategories() const { return m_form.showInCategories; }
    void setShowInCategories(bool value);
    qint64 colorValueOrNone() const { return m_form.colorValue.value_or(-1); }
    double colorValueForView() const { return static_cast<double>(colorValueOrNone()); }
    static QVariantList colorChoices();
    static const QList<qint64>& fixedColors();

    std::optional<QPointF> lastTapPosition() const { return m_lastTapPosition; }
    bool skipAutoSave() const { return m_skipAutoSave; }

    // What each picker's result does to the form; none (a dismissed picker)
    // changes nothing.
    void applyType(std::optional<ActivityType> type);
    void applyStatus(std::optional<ActivityStatus> status);
    void applyPriority(std::optional<ActivityPriority> priority);
    // None empties the repeat fields (the end mode and the count text stay);
    // any other value sets the custom unit and gives a start date of today
    // when there is none.
    void applyPeriodicity(std::optional<ActivityPeriodicity> periodicity);
    void applyNotification(std::optional<PickerResult<int>> result);
    void applyIcon(std::optional<IconData> icon);
    void applyDate(std::optional<PickerResult<QDateTime>> result);
    void applyEndDate(std::optional<PickerResult<QDateTime>> result);
    void applyTime(std::optional<PickerResult<QTime>> result);
    void applyEndTime(std::optional<PickerResult<QTime>> result);
    void applyTagIds(QStringList ids);
    void applyKnowledgeItemIds(QStringList ids);

    // The pickers: each opens with the form's value and writes its result
    // back when it closes, if the page is still there.
    QCoro::Task<> openTypePicker(std::optional<QPointF> anchor);
    QCoro::Task<> openStatusPicker(std::optional<QPointF> anchor);
    QCoro::Task<> openPriorityPicker(std::optional<QPointF> anchor);
    QCoro::Task<> openPeriodicityPicker(std::optional<QPointF> anchor);
    QCoro::Task<> openNotificationPicker(std::optional<QPointF> anchor);
    QCoro::Task<> pickIcon();
    QCoro::Task<> selectDate();
    QCoro::Task<> selectEndDate();
    QCoro::Task<> selectTime();
    QCoro::Task<> selectEndTime();
    QCoro::Task<> openTagPickerSheet();
    QCoro::Task<> openKnowledgePickerSheet();

    // Rows of the view.
    Q_INVOKABLE void recordTap(QPointF scenePosition);
    // A tap on a picker row: takes the recorded press, clears it and opens
    // the row's picker there.
    Q_INVOKABLE void tapPickerRow(int row);
    Q_INVOKABLE void tapIconRow();
    Q_INVOKABLE void clearIcon();
    Q_INVOKABLE void tapStartDate();
    Q_INVOKABLE void tapEndDate();
    Q_INVOKABLE void tapStartTime();
    Q_INVOKABLE void tapEndTime();
    Q_INVOKABLE void tapTagsHeader();
    Q_INVOKABLE void tapKnowledgeHeader();
    Q_INVOKABLE void removeTag(const QString& id);
    Q_INVOKABLE void removeKnowledgeItem(const QString& id);
    // Opens the linked item in the knowledge editor above the page; its save
    // and its delete go to the knowledge holder.
    Q_INVOKABLE void openKnowledgeItem(const QString& id);
    Q_INVOKABLE void setColor(double argbOrNone);
    // The page built by the route "/activities/:id" closes through the router.
    Q_INVOKABLE void popRoute();

    // "Готово": validates the form, then hands it to the save rules, which
    // close the page when they have sent something.
    Q_INVOKABLE void trySaveActivity();
    // The close button of a new activity: the page closes unsaved.
    Q_INVOKABLE void closeDiscarding();
    // The delete button, shown only for an existing activity.
    Q_INVOKABLE void deleteActivity();
    // The page's route has been popped by something other than its own
    // buttons: the desktop dialog saves the form then.
    Q_INVOKABLE void routePopped();
    // The desktop dialog was dismissed (a click outside, Escape, back): the
    // form is saved, asking what a series change reaches, and the dialog
    // closes; an invalid form shows its message and the dialog stays, as it
    // does when the question is cancelled.
    Q_INVOKABLE void dismiss();
    // The window is closing: true when nothing typed is pending. An edited
    // form is saved instead, as the dialog's dismissal or the page's "Готово"
    // saves it (asking what a series change reaches, or showing the message
    // of a refused form), and the window must stay until then: false, and
    // windowCloseReady once the page has closed after the save. A cancelled
    // question leaves page and window open.
    Q_INVOKABLE bool closeWithWindow();
    // Back on the pushed page (Escape, the mouse's back button): true when
    // nothing typed is pending. An edited form is saved as "Готово" saves it
    // instead, and the page closes once it has been sent; a refused form
    // shows its message and a cancelled question keeps the page.
    bool leaveByBack();
    // Whether the form differs from what the page opened with.
    bool isEdited() const { return m_form != m_initialForm; }

    // Every close made by the page's own code: no auto-save follows.
    void close();

    // Who saves the form. The default saves nothing and lets the page close;
    // the saving rules install theirs.
    using SaveHook = std::function<QCoro::Task<bool>(ActivityDetailPageState&)>;
    using ActionHook = std::function<QCoro::Task<>(ActivityDetailPageState&)>;
    void setSaveHooks(SaveHook save, ActionHook autoSave);
    void setDeleteHook(ActionHook remove) { m_delete = std::move(remove); }
    void setDismissHook(ActionHook dismiss) { m_dismiss = std::move(dismiss); }

    PageContext* context() const { return m_context; }
    const Clock& clock() const;

signals:
    void argumentsChanged();
    void layoutChanged();
    void overlayHostChanged();
    void entryChanged();
    void formChanged();
    void titleChanged();
    void descriptionChanged();
    void titleErrorChanged();
    void linksChanged();
    // The page's own close: the view pops the page or closes its dialog.
    void closeRequested();
    // The page closed after the save that held the window's close back: the
    // window may close now.
    void windowCloseReady();

private:
    // The "Очистить" button of "Когда": both dates and both times go.
    Q_INVOKABLE void clearDateTime();

    void initializeFields();
    void followHolders();
    void changeForm(const std::function<void(ActivityDetailForm&)>& change);
    static QString dateText(const std::optional<QDateTime>& date);
    static QString timeText(const std::optional<QTime>& time);
    QDateTime todayMidnight() const;
    std::optional<QPointF> takeTapPosition();
    // Keeps the page's coroutines from touching a destroyed page.
    QPointer<ActivityDetailPageState> guard() { return QPointer<ActivityDetailPageState>(this); }
    QCoro::Task<> runSave();
    QCoro::Task<> runDismiss();
    // The window's close and back: an edited form is saved first, as the
    // dialog's dismissal or "Готово" saves it, while `leaving` is held.
    bool saveBeforeLeaving(bool ActivityDetailPageState::*leaving);
    // Waits for a picker and hands what it gave to `apply`, unless the page
    // has gone meanwhile.
    template <typename Result>
    QCoro::Task<> applyWhenClosed(QCoro::Task<Result> picked, void (ActivityDetailPageState::*apply)(Result));
    // The typed sheets' live-change action: each valid value into the field.
    template <typename Value>
    std::function<void(Value)> liveApplier(void (ActivityDetailPageState::*apply)(std::optional<PickerResult<Value>>));

    RecurrenceEditorView* m_recurrence = new RecurrenceEditorView(*this);
    QPointer<PageContext> m_context;
    const Clock* m_clock = nullptr;
    QPointer<OverlayHost> m_overlayHost;
    QVariant m_extra;
    ActivityDetailArgs m_args;
    bool m_autoSaveOnPop = false;
    bool m_initialized = false;
    ActivityDetailForm m_form;
    ActivityDetailForm m_initialForm;
    QString m_titleError;
    double m_windowWidth = 0;
    std::optional<QPointF> m_lastTapPosition;
    bool m_skipAutoSave = false;
    QList<Tag> m_tags;
    std::optional<QList<KnowledgeItem>> m_knowledgeItems;
    SaveHook m_save;
    ActionHook m_autoSave;
    ActionHook m_delete;
    ActionHook m_dismiss;
    bool m_dismissing = false;
    bool m_closingWindow = false;
    bool m_leavingByBack = false;
    QPointer<HostedEntry> m_entry;
    BackGuard* m_backGuard = nullptr;
    QList<QMetaObject::Connection> m_holderConnections;
};

} // namespace orvane
