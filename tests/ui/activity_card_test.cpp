/*
 * Checks what the activity card and the tag chip work out for display: the time text, completion,
 * icon, colours and sizes, read from getters without drawing anything. The time text and the chip
 * colours come from static functions and depend on their arguments alone. A card keeps its
 * settings, so within a test the later checks build on the earlier setters and their order
 * matters. After each change to an Activity it is given to the card again with setActivity()
 * before a getter is read.
 */
#include "core/widgets/universal_activity_card.h"
#include "features/tags/presentation/widgets/tag_chip.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A time on one fixed day; at(0, 0) also serves as the day itself.
QDateTime at(int h, int m)
{
    return QDateTime(QDate(2026, 12, 15), QTime(h, m));
}

TEST(UiActivityCard, TimeTextWithDuration)
{
    struct Case {
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        const char* text;
    };
    // Without a start there is no text, without an end no length, and a zero part is left out: 2ч,
    // 45мин. An end at or before the start gains a day, so 10:30 to 09:00 is 24 h less 1 h 30 min,
    // and equal times make 24ч. The last row already has the next date in its end, so nothing is
    // added.
    const Case cases[] = {
        { at(9, 0), at(10, 30), "09:00–10:30 (1ч 30мин)" },
        { at(9, 0), at(11, 0), "09:00–11:00 (2ч)" },
        { at(9, 0), at(9, 45), "09:00–09:45 (45мин)" },
        { at(9, 0), at(10, 0), "09:00–10:00 (1ч)" },
        { at(9, 0), at(9, 59), "09:00–09:59 (59мин)" },
        { at(9, 0), std::nullopt, "09:00" },
        { std::nullopt, at(10, 0), "" },
        // An end not after the start is on the next day.
        { at(10, 30), at(9, 0), "10:30–09:00 (22ч 30мин)" },
        { at(22, 0), at(1, 0), "22:00–01:00 (3ч)" },
        { at(9, 0), at(9, 0), "09:00–09:00 (24ч)" },
        { at(23, 45), QDateTime(QDate(2026, 12, 16), QTime(0, 45)), "23:45–00:45 (1ч)" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UniversalActivityCard::formatTimeRange(c.start, c.end), QString::fromUtf8(c.text));
    }
}

TEST(UiActivityCard, CompletionOfPlainAndRecurringActivities)
{
    UniversalActivityCard card;
    // A recurring activity is judged by whether this day is among its completed dates.
    card.setDay(at(0, 0));
    Activity a;
    a.title = QStringLiteral("Пробежка");
    a.periodicity = ActivityPeriodicity::daily;
    a.completedDates = { QDateTime(QDate(2026, 12, 14), QTime(0, 0)) };
    card.setActivity(a);
    EXPECT_FALSE(card.isCompleted()); // completed on another day
    a.completedDates.append(at(0, 0));
    card.setActivity(a);
    EXPECT_TRUE(card.isCompleted());
    a.completedDates.clear();
    // The status alone is enough, even for a recurring activity with no completed dates.
    a.status = ActivityStatus::completed;
    card.setActivity(a);
    EXPECT_TRUE(card.isCompleted());
    a.status = ActivityStatus::inProgress;
    a.periodicity = ActivityPeriodicity::none;
    // A one-off activity goes by its status; the card's own day in the list does not count.
    a.completedDates = { at(0, 0) };
    card.setActivity(a);
    EXPECT_FALSE(card.isCompleted());
    // The override wins over what the activity says.
    card.setCompletedOverride(true);
    EXPECT_TRUE(card.isCompleted());
}

TEST(UiActivityCard, IconAndItsColour)
{
    UniversalActivityCard card;
    card.setColors(AppColors::light());
    Activity a;
    a.iconName = QStringLiteral("not_an_icon");
    card.setActivity(a);
    EXPECT_TRUE(card.glyphIsFallback());
    EXPECT_EQ(card.glyph(), "alarm");
    // A number written as text is also accepted as an icon name.
    a.iconName = QStringLiteral("57689");
    card.setActivity(a);
    EXPECT_FALSE(card.glyphIsFallback());
    EXPECT_EQ(card.glyph(), "check_circle");

    struct Case {
        ActivityType type;
        QColor expected;
    };
    for (const Case& c : { Case { ActivityType::habit, AppColors::light().success() },
             Case { ActivityType::task, AppColors::light().activitiesAccent() },
             Case { ActivityType::event, AppColors::light().knowledgeAccent() } }) {
        a.type = c.type;
        card.setActivity(a);
        EXPECT_EQ(card.iconColor(), c.expected);
    }
    // A colour of the activity's own, as ARGB, comes before the colour of its type, and the
    // override below comes before both.
    a.colorValue = 0xFF112233;
    card.setActivity(a);
    EXPECT_EQ(card.iconColor(), QColor(0x11, 0x22, 0x33));
    card.setIconColorOverride(Qt::red);
    EXPECT_EQ(card.iconColor(), QColor(Qt::red));
    EXPECT_EQ(card.checkBorderColor(), AppColors::light().border());
    // The check border takes the icon's colour only once the card is completed, here the red
    // override.
    card.setCompletedOverride(true);
    EXPECT_EQ(card.checkBorderColor(), QColor(Qt::red));
}

TEST(UiActivityCard, BoxSizesAndFills)
{
    UniversalActivityCard card;
    card.setColors(AppColors::dark());
    Activity a;
    a.title = QString(29, u'a');
    card.setActivity(a);
    EXPECT_EQ(card.minHeight(), 54);
    // The taller box starts at 30 characters; 29 still get the lower one.
    a.title = QString(30, u'a');
    card.setActivity(a);
    EXPECT_EQ(card.minHeight(), 58);
    // The title is short again, so the description alone accounts for the 58.
    a.title = QStringLiteral("x");
    a.description = QStringLiteral("d");
    card.setActivity(a);
    EXPECT_EQ(card.minHeight(), 58);

    card.setDesktop(true);
    EXPECT_EQ(card.paddingV(), 8);
    // The tighter padding needs both desktop mode and no description; either one missing gives 8.
    a.description.clear();
    card.setActivity(a);
    EXPECT_EQ(card.paddingV(), 6);
    card.setDesktop(false);
    EXPECT_EQ(card.paddingV(), 8);
    EXPECT_EQ(card.paddingH(), 20);
    EXPECT_EQ(card.radius(), 26);

    // The dark flag is separate from the palette, which stays dark throughout. The light fill
    // below is a fixed grey and not a palette colour.
    card.setDark(true);
    EXPECT_EQ(card.fill().rgb(), AppColors::dark().surfaceVariant().rgb());
    EXPECT_EQ(card.fill().alpha(), 83); // 0.325
    EXPECT_EQ(card.borderWidth(), 0);
    EXPECT_EQ(card.titleColor(), QColor(Qt::white));
    card.setDark(false);
    EXPECT_EQ(card.fill().rgb(), QColor(0x9E, 0x9E, 0x9E).rgb());
    EXPECT_EQ(card.borderWidth(), 1);
    // Half of 255 is 127.5, rounded up.
    EXPECT_EQ(card.borderColor().alpha(), 128);
    card.setWhiteInLight(true);
    EXPECT_EQ(card.fill(), QColor(Qt::white));
    card.setDark(true);
    EXPECT_EQ(card.fill().rgb(), AppColors::dark().surfaceVariant().rgb()) << "a dark theme keeps the own fill";
    // The background override comes before the theme and the white setting.
    card.setBackgroundOverride(Qt::blue);
    EXPECT_EQ(card.fill(), QColor(Qt::blue));
}

TEST(UiTagChip, ColoursInBothSchemes)
{
    Tag tag;
    tag.color = 0xFF000000;
    const auto dark = TagChip::colorsFor(tag, true);
    EXPECT_EQ(dark.fill.rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(dark.fill.alpha(), 56); // 0.22
    // Black is lifted halfway to white on a dark theme: 127.5, cut to 127.
    EXPECT_EQ(dark.text, QColor(127, 127, 127));
    const auto light = TagChip::colorsFor(tag, false);
    EXPECT_EQ(light.text, QColor(Qt::black));
    EXPECT_EQ(light.fill.alpha(), 31); // 0.12
    EXPECT_EQ(light.border.alpha(), 64); // 0.25

    // Black cannot show the darkening, so a colour is needed: 59, 130 and 246 times 0.7 give 41,
    // 91 and 172. The dot keeps the tag's own colour.
    tag.color = 0xFF3B82F6;
    const auto blue = TagChip::colorsFor(tag, false);
    EXPECT_EQ(blue.text, QColor(41, 91, 172)); // 30 % towards black
    EXPECT_EQ(blue.dot, QColor(0x3B, 0x82, 0xF6));
}

} // namespace
} // namespace orvane
