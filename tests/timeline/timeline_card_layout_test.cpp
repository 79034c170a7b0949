// The single-day card view: which activities get cards, row and gap
// heights, the free-time text, the dotted lines and the now marker.
#include "features/activities/presentation/timeline/timeline_card_layout.h"
#include "timeline_test_data.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

namespace Cards = TimelineCardLayout;
using test::kToday;
using test::timedActivity;

// The expected heights are 60 plus 16 for each started line of 40 characters, capped at 180: 41
// characters make two lines, 60 + 32 = 92, and 281 make eight, where 188 is cut to 180.
TEST(TimelineCardLayout, RowHeightGrowsWithTheDescription)
{
    const std::pair<int, double> cases[] = {{0, 60},   {1, 76},    {40, 76},   {41, 92},  {80, 92},
                                            {241, 172}, {280, 172}, {281, 180}, {300, 180}};
    for (const auto& [length, height] : cases) {
        EXPECT_EQ(Cards::rowHeight(QString(length, QLatin1Char('x'))), height) << length;
    }
    // UTF-16 units: a character outside the basic plane counts twice.
    EXPECT_EQ(Cards::rowHeight(QString::fromUtf8("😀").repeated(21)), 92);
}

// What a card's content needs raises its row, never lowers it, and the now
// marker below it moves down with it.
TEST(TimelineCardLayout, ARowIsAtLeastAsTallAsItsCardsContent)
{
    Activity described = timedActivity("b", kToday, "10:00", "11:00");
    described.description = QStringLiteral("x");
    const QList<Activity> day = {timedActivity("a", kToday, "09:00", "10:00"), described};
    // The second argument gives the height each card's content needs, keyed by activity id. The
    // larger of that and the description's height wins, so "a" grows to 81 and "b" does not shrink
    // to 40.
    const auto rows = Cards::rows(day, {{QStringLiteral("a"), 81}, {QStringLiteral("b"), 40}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].height, 81);
    EXPECT_EQ(rows[1].height, 76) << "taller by its description than its content";
    const auto marker = Cards::nowMarker(rows, kToday, QDateTime(kToday, QTime(10, 30)));
    ASSERT_TRUE(marker);
    // 81 is the first row, 12 the spacer after it, since "b" starts just when "a" ends, and 38 is
    // half of the 76-high second row, as 10:30 is half way from 10:00 to 11:00.
    EXPECT_EQ(marker->y, 81 + 12 + 38);
}

TEST(TimelineCardLayout, GapAfterACardIsASpacerOrFreeTime)
{
    struct Case {
        const char* next;
        double height;
        const char* text;
    };
    // Five free minutes still make a 12-high spacer; six make a 70-high free time block, which
    // stays 70 however long the gap. A negative gap, from 10:00 back to 09:30, is a spacer too.
    const Case cases[] = {
        {"10:05", 12, ""}, {"10:06", 70, "6 мин"}, {"10:45", 70, "45 мин"}, {"11:00", 70, "1ч"},
        {"11:01", 70, "1ч 1мин"}, {"11:30", 70, "1ч 30мин"}, {"09:30", 12, ""}, // overlapping
    };
    for (const auto& c : cases) {
        const auto rows = Cards::rows(Cards::cards(
            {timedActivity("a", kToday, "09:00", "10:00"), timedActivity("b", kToday, QString::fromUtf8(c.next))}));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].gapHeight, c.height) << c.next;
        // The text is asked for only when the row has an indicator, so an empty text in the table
        // stands for "no indicator".
        EXPECT_EQ(rows[0].gapIndicator ? Cards::gapText(rows[0].gapMinutes) : QString(), QString::fromUtf8(c.text))
            << c.next;
        EXPECT_EQ(rows[1].gapHeight, 0) << "no gap after the last card";
    }
    // A card without an end: the gap runs from its start.
    const auto open = Cards::rows({timedActivity("a", kToday, "09:00"), timedActivity("b", kToday, "09:04")});
    EXPECT_EQ(open[0].gapHeight, 12);
}

TEST(TimelineCardLayout, CardsAreTimedOpenActivitiesInStartOrder)
{
    Activity done = timedActivity("done", kToday, "08:00");
    done.status = ActivityStatus::completed;
    Activity untimed = timedActivity("untimed", kToday, "08:00");
    untimed.dueTime.reset();
    Activity older = timedActivity("older", kToday, "09:00");
    // Cards that start together are ordered by creation time: this one, made a day earlier, must
    // come before "newer" although it is last in the input.
    older.createdAt = older.createdAt.addDays(-1);
    const auto cards = Cards::cards({timedActivity("late", kToday, "11:00"), done, untimed,
                                     timedActivity("newer", kToday, "09:00"), older});
    QStringList ids;
    for (const auto& a : cards) {
        ids.append(a.id);
    }
    EXPECT_EQ(ids, (QStringList{"older", "newer", "late"}));
    EXPECT_TRUE(Cards::cards({done, untimed}).isEmpty());
}

TEST(TimelineCardLayout, NowMarkerSitsInTheCardOrFreeTimeHoldingNow)
{
    struct Case {
        const char* name;
        QList<Activity> activities;
        QDateTime now;
        std::optional<Cards::NowMarker> marker;
    };
    // This gives a 60-high card, 120 free minutes drawn 70 high, and a card without an end, after
    // whose start no marker is expected at 13:00.
    const QList<Activity> morning{timedActivity("a", kToday, "09:00", "10:00"), timedActivity("b", kToday, "12:00")};
    // Inside free time the marker moves in proportion: 11:55 is 115 of 120 minutes, so 60 + 70 *
    // 115 / 120. An end before the start counts as the next day's: 23:30 is 30 of the 120 minutes
    // from 23:00 to 01:00, a quarter of 60.
    const Case cases[] = {
        {"another day", morning, QDateTime(kToday.addDays(1), QTime(9, 30)), std::nullopt},
        {"before the first start", morning, QDateTime(kToday, QTime(8, 59)), std::nullopt},
        {"half way down a card", morning, QDateTime(kToday, QTime(9, 30)), Cards::NowMarker{30, false, "09:30"}},
        {"half way down free time, labelled", morning, QDateTime(kToday, QTime(11, 0)),
         Cards::NowMarker{60 + 35, true, "11:00"}},
        {"near the next start, unlabelled", morning, QDateTime(kToday, QTime(11, 55)),
         Cards::NowMarker{60 + 70 * 115.0 / 120, false, "11:55"}},
        {"after the last card", morning, QDateTime(kToday, QTime(13, 0)), std::nullopt},
        {"a card past midnight", {timedActivity("n", kToday, "23:00", "01:00")}, QDateTime(kToday, QTime(23, 30)),
         Cards::NowMarker{15, false, "23:30"}},
        {"after a card without an end", {timedActivity("a", kToday, "09:00"), timedActivity("b", kToday, "10:00")},
         QDateTime(kToday, QTime(9, 30)), Cards::NowMarker{60 + 35, true, "09:30"}},
    };
    for (const auto& c : cases) {
        const auto marker = Cards::nowMarker(Cards::rows(c.activities), kToday, c.now);
        // A mismatch has to end the test here, because the lines below read both optionals.
        ASSERT_EQ(marker.has_value(), c.marker.has_value()) << c.name;
        if (marker) {
            EXPECT_NEAR(marker->y, c.marker->y, 1e-9) << c.name;
            EXPECT_EQ(marker->showLabel, c.marker->showLabel) << c.name;
            EXPECT_EQ(marker->label, c.marker->label) << c.name;
        }
    }
}

// Centres lie 7 apart, the first 3.5 from the end where the line starts. Reversed, each is
// measured from the far end: 20 - 3.5 = 16.5, then 9.5 and 2.5. The next one, 24.5, would lie
// outside the length of 20.
TEST(TimelineCardLayout, DottedLinesStartAtTheirOuterEnd)
{
    EXPECT_EQ(Cards::dotCenters(20, false), (QList<double>{3.5, 10.5, 17.5}));
    EXPECT_EQ(Cards::dotCenters(20, true), (QList<double>{16.5, 9.5, 2.5}));
    EXPECT_TRUE(Cards::dotCenters(0, false).isEmpty());
}

} // namespace
} // namespace orvane
