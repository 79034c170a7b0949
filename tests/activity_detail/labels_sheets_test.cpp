// The labels of the detail form's rows and of the pickers, and the typed
// date and time sheets' rules.
#include "features/activities/presentation/detail/activity_field_looks.h"
#include "features/activities/presentation/detail/activity_picker_sheets.h"
#include "features/activities/presentation/detail/date_sheet_content_state.h"
#include "features/activities/presentation/detail/link_picker_state.h"
#include "features/activities/presentation/detail/time_sheet_content_state.h"
#include "support/fake_clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Compares icon name, label and colour name together, so a value that got its neighbour's icon or
// colour fails even if its label is right.
TEST(DetailLabelsTest, EachRowShowsItsValuesLook)
{
    using L = ActivityFieldLooks;
    struct Case {
        FieldLook look;
        FieldLook expected;
    };
    // Colours are given by name, not as values. Each status and each priority has its own, while
    // the types share one and the periodicities share another. An icon name the table does not
    // know looks the same as no icon.
    const QList<Case> cases{
        {L::status(ActivityStatus::notStarted), {"radio_button_unchecked", "Не начато", "statusNotStarted"}},
        {L::status(ActivityStatus::inProgress), {"play_circle_filled", "В процессе", "statusInProgress"}},
        {L::status(ActivityStatus::completed), {"check_circle", "Завершено", "statusCompleted"}},
        {L::status(ActivityStatus::cancelled), {"cancel", "Отменено", "statusCancelled"}},
        {L::type(ActivityType::habit), {"loop", "Привычка", "activitiesAccent"}},
        {L::type(ActivityType::task), {"task_alt", "Задача", "activitiesAccent"}},
        {L::type(ActivityType::event), {"event", "Событие", "activitiesAccent"}},
        {L::priority(ActivityPriority::low), {"keyboard_arrow_down", "Низкий", "priorityLow"}},
        {L::priority(ActivityPriority::medium), {"remove", "Средний", "priorityMedium"}},
        {L::priority(ActivityPriority::high), {"keyboard_arrow_up", "Высокий", "priorityHigh"}},
        {L::priority(ActivityPriority::critical), {"priority_high", "Критический", "priorityCritical"}},
        {L::periodicity(ActivityPeriodicity::none), {"block", "Без повторения", "tagsAccent"}},
        {L::periodicity(ActivityPeriodicity::daily), {"wb_sunny", "Ежедневно", "tagsAccent"}},
        {L::periodicity(ActivityPeriodicity::weekdays), {"work_outline", "Будние дни", "tagsAccent"}},
        {L::periodicity(ActivityPeriodicity::weekends), {"weekend", "Выходные", "tagsAccent"}},
        {L::periodicity(ActivityPeriodicity::weekly), {"view_week", "Еженедельно", "tagsAccent"}},
        {L::periodicity(ActivityPeriodicity::monthly), {"calendar_month", "Ежемесячно", "tagsAccent"}},
        {L::periodicity(ActivityPeriodicity::yearly), {"auto_awesome", "Ежегодно", "tagsAccent"}},
        {L::periodicity(ActivityPeriodicity::custom), {"tune", "Особое", "tagsAccent"}},
        {L::icon(std::nullopt), {"celebration", "Выберите иконку", "activitiesAccent"}},
        {L::icon(QStringLiteral("not_in_the_table")), {"celebration", "Выберите иконку", "activitiesAccent"}},
        {L::icon(QStringLiteral("music_note")), {"music_note", "Иконка выбрана", "activitiesAccent"}},
        {L::notification(std::nullopt), {"notifications_off", "Без уведомления", "textTertiary"}},
        {L::notification(30), {"notifications_active", "За 30 мин", "knowledgeAccent"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.look, c.expected) << c.expected.label.toStdString();
    }
}

// The form's reminder row and the lead-time picker word the same minutes
// differently; each keeps its wording.
TEST(DetailLabelsTest, ReminderWordings)
{
    // One number of minutes with both of its wordings, so that the differences can be read off
    // side by side.
    struct Case {
        std::optional<int> minutes;
        const char* row;
        const char* picker;
    };
    // The row writes out the remainder, the picker drops it: 90 is 1 h 30 min in the row and 1 h
    // in the picker, and 2000 is 33 h 20 min against one day. The row has no days, so 1440 reads
    // as 24 h. The picker's full word for one hour belongs to exactly 60; 90 gets the short form.
    const QList<Case> cases{
        {std::nullopt, "Без уведомления", "Без уведомления"},
        {0, "В момент начала", "В момент начала"},
        {1, "За 1 мин", "За 1 мин"},
        {5, "За 5 мин", "За 5 мин"},
        {59, "За 59 мин", "За 59 мин"},
        {60, "За 1 ч", "За 1 час"},
        {90, "За 1 ч 30 мин", "За 1 ч"},
        {120, "За 2 ч", "За 2 ч"},
        {1439, "За 23 ч 59 мин", "За 23 ч"},
        {1440, "За 24 ч", "За 1 день"},
        {2000, "За 33 ч 20 мин", "За 1 день"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActivityFieldLooks::notificationLabel(c.minutes), QString::fromUtf8(c.row));
        EXPECT_EQ(ActivityPickerSheets::notificationOptionLabel(c.minutes), QString::fromUtf8(c.picker));
    }
}

// The order of the options is the order on screen, so the labels are compared as lists and not as
// sets.
TEST(DetailLabelsTest, PickerOptionsInTheirOrder)
{
    // Reduces the options to their labels and keeps their order.
    auto labels = [](const QList<PickerOption>& options) {
        QStringList out;
        for (const PickerOption& o : options) {
            out.append(o.label);
        }
        return out;
    };
    EXPECT_EQ(labels(ActivityPickerSheets::typeOptions(true)),
        (QStringList{"Задача", "Событие", "Привычка"}));
    // An option carries the enum's index, not the enum itself, so whoever receives the picked
    // value has to turn the index back into a type.
    EXPECT_EQ(ActivityPickerSheets::typeOptions(true).first().value, QVariant(enumIndex(ActivityType::task)));
    for (const PickerOption& o : ActivityPickerSheets::typeOptions(false)) {
        EXPECT_TRUE(o.icon.isEmpty()); // the type sheet has no marks
    }
    EXPECT_EQ(labels(ActivityPickerSheets::notificationOptions(false)),
        (QStringList{"Без уведомления", "В момент начала", "За 5 мин", "За 10 мин", "За 15 мин", "За 30 мин",
            "За 1 час", "За 2 ч", "За 1 день"}));
    EXPECT_EQ(labels(ActivityPickerSheets::periodicityOptions()),
        (QStringList{"Без повторения", "Ежедневно", "Будние дни", "Выходные", "Еженедельно", "Ежемесячно",
            "Ежегодно", "Особое"}));
    // Priorities are marked with a dot, and an option without one would stand out in the sheet.
    for (const PickerOption& o : ActivityPickerSheets::priorityOptions()) {
        EXPECT_TRUE(o.dot);
    }
}

// The selection is found by comparing values. No reminder has no number of its own, so it is
// passed as kNoReminder, which has to match the value of the first option.
TEST(DetailLabelsTest, TheNoReminderRowIsSelectedWithoutAReminder)
{
    // Returns the positions of all selected rows, so two rows marked at once would be noticed as
    // well as none.
    auto selectedRows = [](std::optional<int> current) {
        QList<int> rows;
        const QVariantList list = ActivityPickerSheets::sheetRows(ActivityPickerSheets::notificationOptions(false),
            current.value_or(ActivityPickerSheets::kNoReminder));
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).toMap().value(QStringLiteral("selected")).toBool()) {
                rows.append(i);
            }
        }
        return rows;
    };
    EXPECT_EQ(selectedRows(std::nullopt), QList<int>{0});
    // Counting from 0: no reminder, at the start, 5, 10, 15, 30 and 60 minutes come first, which
    // puts 120 at position 7.
    EXPECT_EQ(selectedRows(120), QList<int>{7});
    EXPECT_EQ(selectedRows(45), QList<int>{}); // not one of the offered times
}

// The check returns the message to show, or nothing when the title is accepted. The text is not
// trimmed, so a single blank passes.
TEST(DetailLabelsTest, TheTitleCheckRefusesOnlyAnEmptyText)
{
    EXPECT_EQ(ActivityFieldLooks::validateTitle(QString()), QStringLiteral("Введите название"));
    EXPECT_FALSE(ActivityFieldLooks::validateTitle(QStringLiteral(" ")));
    EXPECT_FALSE(ActivityFieldLooks::validateTitle(QStringLiteral("Бег")));
}

// Holds what the date sheets under test share: a fixed clock, and the list that collects the dates
// a sheet reports while the user types. Reporting and closing are separate paths; the close result
// is read from the signal.
class DateSheetTest : public ::testing::Test {
protected:
    // The odd seconds matter to the "today" test, which expects the current moment and not just
    // the day.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 41, 7))};
    QList<QDateTime> reported;

    // Builds a sheet that writes its reports into the fixture's list. The callback holds a pointer
    // to the fixture, so a sheet must not outlive the test that created it.
    std::unique_ptr<DateSheetContentState> sheet(std::optional<QDateTime> initial = std::nullopt,
        std::optional<QDateTime> firstDate = std::nullopt)
    {
        return std::make_unique<DateSheetContentState>(
            DateSheetContentState::Options{QStringLiteral("Дата начала"), initial, firstDate, true, false}, clock,
            [this](QDateTime date) { reported.append(date); });
    }

    // Types the three parts, presses done and returns what the sheet closed with. An empty map
    // means that done was refused and the sheet is still open.
    static QVariantMap closing(DateSheetContentState& s, const QString& day, const QString& month,
        const QString& year)
    {
        // Has to be attached before done is called, because a spy does not see signals sent
        // earlier.
        QSignalSpy closes(&s, &TypedSheetState::closeRequested);
        s.setDayText(day);
        s.setMonthText(month);
        s.setYearText(year);
        s.done();
        return closes.isEmpty() ? QVariantMap() : closes.first().first().toMap();
    }
};

// An empty part gives the message asking for a date. Three filled parts that are no calendar day,
// or lie outside the years 1900 to 2100, give the message for a wrong one. In both cases the sheet
// stays open.
TEST_F(DateSheetTest, DoneRefusesWhatIsNotADay)
{
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        const char* error; // empty: accepted
        QDate date;
    };
    // 29 February passes in 2024 and fails in 2023. Both ends of the range are accepted: 1 January
    // 1900 and 31 December 2100 pass, while the years 1899 and 2101 fail. Leading zeros are not
    // needed, so "7" and "3" give 7 March.
    const QList<Case> cases{
        {"29", "02", "2023", "Неверная дата", {}},
        {"29", "02", "2024", "", QDate(2024, 2, 29)},
        {"31", "02", "2024", "Неверная дата", {}},
        {"31", "04", "2025", "Неверная дата", {}},
        {"01", "01", "1899", "Неверная дата", {}},
        {"01", "01", "1900", "", QDate(1900, 1, 1)},
        {"31", "12", "2100", "", QDate(2100, 12, 31)},
        {"01", "01", "2101", "Неверная дата", {}},
        {"00", "05", "2025", "Неверная дата", {}},
        {"32", "05", "2025", "Неверная дата", {}},
        {"10", "13", "2025", "Неверная дата", {}},
        {"10", "00", "2025", "Неверная дата", {}},
        {"7", "3", "2025", "", QDate(2025, 3, 7)},
        {"", "03", "2025", "Введите дату", {}},
        {"05", "", "2025", "Введите дату", {}},
        {"05", "03", "", "Введите дату", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "." + c.month + "." + c.year);
        auto s = sheet();
        const QVariantMap result = closing(*s, QString::fromLatin1(c.day), QString::fromLatin1(c.month),
            QString::fromLatin1(c.year));
        EXPECT_EQ(s->errorText(), QString::fromUtf8(c.error));
        // A default QDate is invalid, which is how a row of the table says that its input has to
        // be refused.
        if (c.date.isValid()) {
            EXPECT_FALSE(result.value(QStringLiteral("cleared")).toBool());
            // A typed day comes back as the start of that day in local time.
            EXPECT_EQ(result.value(QStringLiteral("value")).toDateTime(), c.date.startOfDay());
        } else {
            EXPECT_TRUE(result.isEmpty()); // the sheet stays open
        }
    }
}

// The limit has a time of day, 18:30, while a typed day means its midnight. Comparing the two as
// moments would refuse the 10th, the very day the limit names.
TEST_F(DateSheetTest, TheFirstAllowedDayCountsByItsDateOnly)
{
    const QDateTime firstDate(QDate(2026, 3, 10), QTime(18, 30));
    // The day before the limit, the limit itself and the day after it.
    for (const auto& [day, accepted] : QList<std::pair<QString, bool>>{{"09", false}, {"10", true}, {"11", true}}) {
        auto s = sheet(std::nullopt, firstDate);
        const QVariantMap result = closing(*s, day, QStringLiteral("03"), QStringLiteral("2026"));
        EXPECT_EQ(!result.isEmpty(), accepted) << day.toStdString();
        EXPECT_EQ(s->errorText(), accepted ? QString() : QStringLiteral("Неверная дата"));
    }
}

// Two things happen during typing: a field that has its two digits asks for the focus to move on,
// and a date that is complete and valid is reported without waiting for done.
TEST_F(DateSheetTest, FullFieldsHandTheFocusOnAndReportValidDates)
{
    auto s = sheet();
    QSignalSpy focus(s.get(), &TypedSheetState::focusRequested);
    s->setDayText(QStringLiteral("3"));
    EXPECT_EQ(focus.count(), 0);
    EXPECT_TRUE(reported.isEmpty());
    s->setDayText(QStringLiteral("03"));
    ASSERT_EQ(focus.count(), 1);
    // Taking the signal out of the spy empties it, so the next count covers the next field alone.
    EXPECT_EQ(focus.takeFirst().first().toInt(), TypedSheetState::Month);
    EXPECT_TRUE(reported.isEmpty()); // month and year still missing
    s->setMonthText(QStringLiteral("04"));
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.takeFirst().first().toInt(), TypedSheetState::Year);
    s->setYearText(QStringLiteral("202"));
    // With "202" in the year there is still no report; the fourth digit brings it.
    EXPECT_TRUE(reported.isEmpty());
    s->setYearText(QStringLiteral("2026"));
    EXPECT_EQ(reported, QList<QDateTime>{QDate(2026, 4, 3).startOfDay()});
    // The year is the last field, so filling it asks for no further focus.
    EXPECT_EQ(focus.count(), 0);
    // An invalid complete date is ignored without a message.
    s->setDayText(QStringLiteral("31"));
    // 31 April does not exist, so the list still holds nothing but 3 April. The message is left to
    // done, since a user in the middle of a correction passes through such dates.
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(s->errorText().isEmpty());
    // Only digits are kept.
    s->setYearText(QStringLiteral("20a7x"));
    // The letters are dropped and the digits close up, which leaves three of them.
    EXPECT_EQ(s->yearText(), QStringLiteral("207"));
}

// Typing in a field takes the message away even if the new text does not yet make a date: a lone
// "0" in the month is enough.
TEST_F(DateSheetTest, TheNextKeystrokeHidesTheMessage)
{
    auto s = sheet();
    QSignalSpy closes(s.get(), &TypedSheetState::closeRequested);
    s->setDayText(QStringLiteral("05"));
    s->setYearText(QStringLiteral("2025"));
    s->done();
    EXPECT_EQ(s->errorText(), QStringLiteral("Введите дату"));
    EXPECT_TRUE(closes.isEmpty());
    s->setMonthText(QStringLiteral("0"));
    EXPECT_TRUE(s->errorText().isEmpty());
}

// The two shortcuts close the sheet without looking at the typed fields. Today closes with the
// clock's current moment, clear with a cleared result, which the page can tell apart from a
// dismissal.
TEST_F(DateSheetTest, StartTextsTodayAndClear)
{
    auto empty = sheet();
    // Joined into one text, so a leftover in one of the three fields is enough to fail.
    EXPECT_EQ(empty->dayText() + empty->monthText() + empty->yearText(), QString());
    auto filled = sheet(QDateTime(QDate(2025, 3, 5), QTime(14, 0)));
    // Day and month are padded to two digits, so 5 March starts as "05" and "03". The initial time
    // of day, 14:00, plays no part in the texts.
    EXPECT_EQ(filled->dayText(), QStringLiteral("05"));
    EXPECT_EQ(filled->monthText(), QStringLiteral("03"));
    EXPECT_EQ(filled->yearText(), QStringLiteral("2025"));

    QSignalSpy closes(filled.get(), &TypedSheetState::closeRequested);
    filled->today();
    ASSERT_EQ(closes.count(), 1);
    // This is 9:41:07 on 15 December, unlike a typed day, which comes back as midnight.
    EXPECT_EQ(PickerResult<QDateTime>::fromVariant(closes.takeFirst().first()),
        PickerResult<QDateTime>::chosen(clock.now())); // the time of day too
    filled->clear();
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(PickerResult<QDateTime>::fromVariant(closes.takeFirst().first()),
        PickerResult<QDateTime>::clearedResult());
}

// The same two messages as in the date sheet: one for an empty field, another for a number out of
// range. Hours end at 23 and minutes at 59, so 24:00 is refused while 00:00 is an ordinary time.
TEST(TimeSheetTest, DoneRefusesWhatIsNotATime)
{
    struct Case {
        const char* hour;
        const char* minute;
        const char* error;
        // A default QTime is invalid and marks the rows to be refused. Midnight does not clash
        // with it, because QTime(0, 0) is valid.
        QTime time;
    };
    const QList<Case> cases{
        {"24", "00", "Неверное время", {}},
        {"23", "60", "Неверное время", {}},
        {"23", "59", "", QTime(23, 59)},
        {"00", "00", "", QTime(0, 0)},
        {"7", "5", "", QTime(7, 5)},
        {"", "30", "Введите время", {}},
        {"08", "", "Введите время", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hour) + ":" + c.minute);
        // No report callback is given, so typing a valid time has to work without a listener.
        TimeSheetContentState s(QStringLiteral("Время начала"), std::nullopt, false, {});
        QSignalSpy closes(&s, &TypedSheetState::closeRequested);
        s.setHourText(QString::fromLatin1(c.hour));
        s.setMinuteText(QString::fromLatin1(c.minute));
        s.done();
        EXPECT_EQ(s.errorText(), QString::fromUtf8(c.error));
        if (c.time.isValid()) {
            // Stops the test here if the sheet did not close, since the next line takes the first
            // signal from the list.
            ASSERT_EQ(closes.count(), 1);
            EXPECT_EQ(PickerResult<QTime>::fromVariant(closes.first().first()), PickerResult<QTime>::chosen(c.time));
        } else {
            EXPECT_TRUE(closes.isEmpty());
        }
    }
}

// The sheet opens at 9:05 and is retyped to 18:45. Reports are made once the edited field has two
// digits and the time is valid. Clearing goes through the close signal and leaves earlier reports
// alone.
TEST(TimeSheetTest, TypingReportsTimesAndClearingKeepsWhatWasReported)
{
    QList<QTime> reported;
    TimeSheetContentState s(QStringLiteral("Время окончания"), QTime(9, 5), false,
        [&reported](QTime time) { reported.append(time); });
    EXPECT_EQ(s.hourText(), QStringLiteral("09"));
    EXPECT_EQ(s.minuteText(), QStringLiteral("05"));
    QSignalSpy focus(&s, &TypedSheetState::focusRequested);
    QSignalSpy closes(&s, &TypedSheetState::closeRequested);
    // One digit moves no focus and reports nothing, although 1:05 would be a valid time.
    s.setHourText(QStringLiteral("1"));
    EXPECT_EQ(focus.count(), 0);
    s.setHourText(QStringLiteral("18"));
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus.first().first().toInt(), TypedSheetState::Minute);
    s.setMinuteText(QStringLiteral("4"));
    s.setMinuteText(QStringLiteral("45"));
    // "18" was reported together with the minutes already there, as 18:05, and "45" then gave
    // 18:45. The lone "4" in between left no 18:04.
    EXPECT_EQ(reported, (QList<QTime>{QTime(18, 5), QTime(18, 45)}));
    // Two digits but no valid hour, so nothing is added to the reports.
    s.setHourText(QStringLiteral("25"));
    EXPECT_EQ(reported.size(), 2);
    s.clear();
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(PickerResult<QTime>::fromVariant(closes.first().first()), PickerResult<QTime>::clearedResult());
    // The callback is not told about the clearing. A listener that has stored 18:45 learns of it
    // from the close result.
    EXPECT_EQ(reported.size(), 2);
}

// The set begins as gone, t2. Row 2 adds t3 at the end, row 1 takes t2 out, row 0 adds t1, which
// leaves gone, t3, t1. An id without a row cannot be tapped and so stays in the set.
TEST(LinkPickerTest, TheWorkingSetKeepsOldIdsThenTapOrder)
{
    LinkPickerState picker(LinkPickerState::kTagsTitle,
        {{"t1", "Дом"}, {"t2", "Работа"}, {"t3", "Спорт"}},
        {QStringLiteral("gone"), QStringLiteral("t2")}, true);
    // Row 1 is t2, which was handed in as linked, so it starts checked.
    EXPECT_TRUE(picker.data(picker.index(1), LinkPickerState::CheckedRole).toBool());
    QSignalSpy changed(&picker, &QAbstractItemModel::dataChanged);
    picker.toggle(2);
    picker.toggle(1);
    picker.toggle(0);
    picker.toggle(7); // no such row
    // Three valid taps give three changes; the tap on row 7 is ignored and sends no signal.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(picker.chosen(), (QStringList{QStringLiteral("gone"), QStringLiteral("t3"), QStringLiteral("t1")}));
    EXPECT_FALSE(picker.data(picker.index(1), LinkPickerState::CheckedRole).toBool());
}

// A result is read back only from a variant that really holds one. An empty variant, or a plain
// text that merely looks like a time, counts as no result, so the field behind the picker keeps
// its value.
TEST(PickerResultTest, ADismissalIsNoResult)
{
    EXPECT_FALSE(PickerResult<QTime>::fromVariant(QVariant()));
    EXPECT_FALSE(PickerResult<QTime>::fromVariant(QStringLiteral("09:00")));
    // Zero is the value most easily lost on the way through a variant. It has to come back as a
    // chosen 0, not as cleared or dismissed.
    EXPECT_EQ(PickerResult<int>::fromVariant(PickerResult<int>::chosen(0).toVariant()), PickerResult<int>::chosen(0));
}

} // namespace
} // namespace orvane
