/*
 * Turns the form held by the page state into captions, flags and chip lists for QML, and turns
 * taps and keystrokes back into reducer actions. The view keeps no copy of the form: each getter
 * reads it afresh from the page. Edits meet in apply, which reduces the current form and hands the
 * result to setForm. The page's formChanged signal then comes back as changed, the one notify
 * signal behind all the properties, so bindings read their values again.
 */
#include "features/activities/presentation/detail/recurrence_editor_view.h"

#include "core/utils/clock.h"
#include "core/widgets/date_picker.h"
#include "core/widgets/overlay_host.h"
#include "features/activities/presentation/detail/activity_detail_page_state.h"

#include <iterator>

namespace orvane {

namespace {

using namespace RecurrenceEditor;

// One chip per caption, the one for which `selected` holds marked.
template <typename Captions, typename Selected>
QVariantList chips(const Captions& captions, Selected selected)
{
    QVariantList list;
    int index = 0;
    for (const QString& caption : captions) {
        list.append(QVariantMap{{QStringLiteral("caption"), caption},
                                {QStringLiteral("selected"), selected(index)}});
        ++index;
    }
    return list;
}

// Whether the index names a chip of the row; a stale index from the view
// changes nothing.
template <typename Captions>
bool inRow(const Captions& captions, int index)
{
    return index >= 0 && index < static_cast<int>(std::size(captions));
}

} // namespace

// The page is also the QObject parent, so it deletes the view and the m_page reference stays valid
// for the view's lifetime.
RecurrenceEditorView::RecurrenceEditorView(ActivityDetailPageState& page) : QObject(&page), m_page(page)
{
    connect(&page, &ActivityDetailPageState::formChanged, this, &RecurrenceEditorView::changed);
}

bool RecurrenceEditorView::isVisible() const
{
    return m_page.showsRecurrenceDetails();
}

bool RecurrenceEditorView::showsUnitChips() const
{
    // The qualifier is needed: inside the class the bare name finds this member, which takes no
    // form.
    return RecurrenceEditor::showsUnitChips(m_page.form());
}

QVariantList RecurrenceEditorView::unitChips() const
{
    // The enum value doubles as the chip index, so kUnitCaptions must list its captions in the
    // order of CustomUnit. selectUnit relies on the same order when it casts the index back.
    const int unit = static_cast<int>(m_page.form().customUnit);
    return chips(kUnitCaptions, [unit](int i) { return i == unit; });
}

QString RecurrenceEditorView::intervalText() const
{
    return m_page.form().intervalText;
}

QString RecurrenceEditorView::intervalUnit() const
{
    return intervalUnitLabel(m_page.form());
}

bool RecurrenceEditorView::showsWeekdayChips() const
{
    return RecurrenceEditor::showsWeekdayChips(m_page.form());
}

QVariantList RecurrenceEditorView::weekdayChips() const
{
    const QList<int>& days = m_page.form().repeatDays;
    // Chip indexes start at 0 and stored weekdays at 1, so the first chip is marked when the list
    // contains 1. toggleWeekday adds the same 1 on the way back.
    return chips(kWeekdayCaptions, [&days](int i) { return days.contains(i + 1); });
}

bool RecurrenceEditorView::showsPatternChips() const
{
    return RecurrenceEditor::showsPatternChips(m_page.form());
}

QVariantList RecurrenceEditorView::patternChips() const
{
    const int pattern = static_cast<int>(selectedPattern(m_page.form()));
    return chips(kPatternCaptions, [pattern](int i) { return i == pattern; });
}

bool RecurrenceEditorView::showsWeekChips() const
{
    return RecurrenceEditor::showsWeekChips(m_page.form());
}

QVariantList RecurrenceEditorView::weekChips() const
{
    const int week = selectedWeek(m_page.form());
    // The week number comes from kWeeks and not from the index itself, so kWeeks needs an entry
    // for each caption, in the same order.
    return chips(kWeekCaptions, [week](int i) { return kWeeks[static_cast<std::size_t>(i)] == week; });
}

QVariantList RecurrenceEditorView::endModeChips() const
{
    const int mode = static_cast<int>(m_page.form().endMode);
    return chips(kEndModeCaptions, [mode](int i) { return i == mode; });
}

bool RecurrenceEditorView::showsEndDateRow() const
{
    return m_page.form().endMode == EndMode::byDate;
}

QString RecurrenceEditorView::endDateLabel() const
{
    return RecurrenceEditor::endDateLabel(m_page.form().repeatEndDate);
}

bool RecurrenceEditorView::hasEndDate() const
{
    return m_page.form().repeatEndDate.has_value();
}

bool RecurrenceEditorView::showsCountRow() const
{
    return m_page.form().endMode == EndMode::afterCount;
}

QString RecurrenceEditorView::countText() const
{
    return m_page.form().repeatCountText;
}

void RecurrenceEditorView::apply(const RecurrenceEditor::Action& action)
{
    m_page.setForm(reduce(m_page.form(), action));
}

void RecurrenceEditorView::selectUnit(int index)
{
    // The check comes before the cast, so an index outside the row never becomes a CustomUnit
    // value without a caption.
    if (inRow(kUnitCaptions, index)) {
        apply(SelectCustomUnit{static_cast<CustomUnit>(index)});
    }
}

void RecurrenceEditorView::editIntervalText(const QString& text)
{
    apply(EditIntervalText{text});
}

void RecurrenceEditorView::stepInterval(int step)
{
    // Only the sign of the step counts: -5 becomes -1, while 3 and also 0 become 1.
    apply(StepInterval{step < 0 ? -1 : 1});
}

void RecurrenceEditorView::toggleWeekday(int index)
{
    if (inRow(kWeekdayCaptions, index)) {
        apply(ToggleWeekday{index + 1});
    }
}

void RecurrenceEditorView::selectPattern(int index)
{
    if (inRow(kPatternCaptions, index)) {
        apply(SelectMonthlyPattern{static_cast<MonthlyPattern>(index)});
    }
}

void RecurrenceEditorView::selectWeek(int index)
{
    if (inRow(kWeekCaptions, index)) {
        // inRow has checked the index against the captions, which makes the lookup in kWeeks valid
        // as long as both have the same length.
        apply(SelectWeekOfMonth{kWeeks[static_cast<std::size_t>(index)]});
    }
}

void RecurrenceEditorView::selectEndMode(int index)
{
    if (inRow(kEndModeCaptions, index)) {
        apply(SelectEndMode{static_cast<EndMode>(index)});
    }
}

void RecurrenceEditorView::clearEndDate()
{
    apply(ClearEndDate{});
}

void RecurrenceEditorView::editCountText(const QString& text)
{
    apply(EditCountText{text});
}

void RecurrenceEditorView::stepCount(int step)
{
    apply(StepCount{step < 0 ? -1 : 1});
}

void RecurrenceEditorView::tapEndDate()
{
    // The returned task is dropped because QML does not wait for it; a QCoro task runs on by
    // itself after its handle is gone.
    pickEndDate();
}

QCoro::Task<> RecurrenceEditorView::pickEndDate()
{
    OverlayHost* host = m_page.overlayHost();
    if (host == nullptr) {
        co_return;
    }
    // Read once, so that the allowed range and the day marked as today come from the same moment,
    // even around midnight.
    const QDateTime now = m_page.clock().now();
    const EndDatePicker range = endDatePicker(m_page.form(), now);
    // The sheet can stay open longer than the view lives. The guarded pointer turns null when the
    // view is deleted, and it is tested before any member is used after the wait.
    QPointer<RecurrenceEditorView> self(this);
    auto picking = showDatePicker(*host, DatePickerRequest{.initialDate = range.initial,
                                                           .firstDate = range.first,
                                                           .lastDate = range.last,
                                                           .today = now.date()});
    const std::optional<QDate> picked = co_await std::move(picking);
    if (self && picked) {
        // The action is reduced against the form as it is now, not as it was when the picker
        // opened, so edits made in between are kept.
        self->apply(PickEndDate{*picked});
    }
}

} // namespace orvane
