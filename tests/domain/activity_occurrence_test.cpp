/*
 * Checks how a series and its exceptions combine into what one day shows, and how an occurrence
 * finds its way back to its series. The builders make a daily root, an occurrence detached from it
 * and exceptions tied to a series id and a day. The tables then run these through
 * ActivityOccurrence. Matching rests on the series id, which is the rootSeriesId when there is one
 * and otherwise the activity's own id, so the ids "root" and "child" matter throughout.
 */
#include "activity_fixtures.h"

#include "features/activities/domain/entities/activity_occurrence.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvane {
namespace {

using test::at;
using test::series;
using P = ActivityPeriodicity;

// The series begins on kStart, and kDay is its third day. That leaves kStart minus one day as a
// day without an occurrence, and kDay plus one as an ordinary neighbour.
const QDate kStart(2026, 6, 1);
const QDate kDay(2026, 6, 3);

// The tweak runs last, so it can add overrides or replace the values set here. Left out, it is an
// empty std::function, which tests false and must not be called.
ActivityException exceptionOf(const char* id, const char* seriesId, QDate day,
                              const std::function<void(ActivityException&)>& tweak = {})
{
    ActivityException e{
        .id = QString::fromUtf8(id),
        .activityId = QString::fromUtf8(seriesId),
        .originalDate = day.startOfDay(),
        .createdAt = day.startOfDay(),
        .updatedAt = day.startOfDay(),
    };
    if (tweak) {
        tweak(e);
    }
    return e;
}

ActivityException deletedOf(const char* id, const char* seriesId, QDate day)
{
    return exceptionOf(id, seriesId, day, [](ActivityException& e) { e.isDeleted = true; });
}

// The times carry the date of the first day, 1 June. Occurrences on later days are expected to
// keep this dueTime unchanged unless an exception overrides it.
Activity dailyRoot()
{
    Activity a = series(P::daily, kStart);
    a.id = QStringLiteral("root");
    a.dueTime = at(2026, 6, 1, 7, 0);
    a.endTime = at(2026, 6, 1, 8, 0);
    a.notificationMinutesBefore = 10;
    return a;
}

// Split off the series for one day: a one-off activity that names its series.
Activity detached()
{
    // Starting from the root keeps its 07:00 to 08:00 times, which is why the detached cases below
    // still expect root.dueTime. Only the id, the link to the root, the day and the title set it
    // apart, besides having no repetition.
    Activity a = dailyRoot();
    a.id = QStringLiteral("child");
    a.periodicity = P::none;
    a.rootSeriesId = QStringLiteral("root");
    a.dueDate = kDay.startOfDay();
    a.originalDueDate = kDay.startOfDay();
    a.title = QStringLiteral("Перенесено");
    return a;
}

// One row of the onDay table. For rows with shown set to false, title and start are left empty and
// not compared.
struct OnDayCase {
    const char* name;
    Activity activity;
    QList<ActivityException> exceptions;
    QDate day;
    bool shown;
    QString title;                  // when shown
    std::optional<QDateTime> start; // when shown
};

TEST(ZONED(DomainOccurrence), OnDayHidesDeletedAndMergesOverriddenOccurrences)
{
    const Activity root = dailyRoot();
    // Within this test the name hides the series() helper, so a new row has to build its activity
    // through dailyRoot() or detached().
    const QString series = root.title;
    const auto retitled = exceptionOf("e-title", "root", kDay, [](ActivityException& e) {
        e.overrideTitle = QStringLiteral("Только сегодня");
    });
    // Moves only the start. The expected value has the date 3 June, whereas an unmoved occurrence
    // keeps the 1 June date of the root's dueTime.
    const auto moved = exceptionOf("e-moved", "root", kDay, [](ActivityException& e) {
        e.overrideDueTime = at(2026, 6, 3, 15, 30);
    });
    // Repeats daily under an id that no exception names, so "retitled" can reach it only through
    // rootSeriesId.
    Activity splitSeries = dailyRoot();
    splitSeries.id = QStringLiteral("later-part");
    splitSeries.rootSeriesId = QStringLiteral("root");

    // Two rows depend on list order. In "deleted beside a live one" the live exception comes first
    // and the day is still hidden, so a deletion wins wherever it stands. In "first live exception
    // wins" the result has the 15:30 start but the series' own title: the second exception is
    // ignored, not merged field by field.
    const OnDayCase cases[] = {
        {"no exception", root, {}, kDay, true, series, root.dueTime},
        {"not an occurrence day", root, {}, kStart.addDays(-1), false, {}, {}},
        {"deleted", root, {deletedOf("x", "root", kDay)}, kDay, false, {}, {}},
        {"deleted beside a live one", root, {retitled, deletedOf("x", "root", kDay)}, kDay, false, {}, {}},
        {"deleted on another day", root, {deletedOf("x", "root", kDay.addDays(1))}, kDay, true, series,
         root.dueTime},
        {"deleted in another series", root, {deletedOf("x", "other", kDay)}, kDay, true, series, root.dueTime},
        {"title overridden, time kept", root, {retitled}, kDay, true, "Только сегодня", root.dueTime},
        {"moved", root, {moved}, kDay, true, series, at(2026, 6, 3, 15, 30)},
        {"first live exception wins", root, {moved, retitled}, kDay, true, series, at(2026, 6, 3, 15, 30)},
        {"override of another day", root, {retitled}, kDay.addDays(1), true, series, root.dueTime},
        // A series split off another keeps using the exceptions of the root.
        {"split series, by root id", splitSeries, {retitled}, kDay, true, "Только сегодня", root.dueTime},
        // The detached occurrence replaces the series' own one: the delete
        // of that day hides the series' occurrence, not the detached one.
        {"detached, its day deleted in the series", detached(), {deletedOf("x", "root", kDay)}, kDay, true,
         "Перенесено", root.dueTime},
        {"detached, live exception not merged", detached(), {retitled}, kDay, true, "Перенесено", root.dueTime},
        {"detached, another day", detached(), {}, kDay.addDays(1), false, {}, {}},
    };
    for (const OnDayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto shown = ActivityOccurrence::onDay(c.activity, c.exceptions, c.day);
        // A mismatch here leaves the whole test, so later rows do not run. The mismatches below
        // let the loop go on.
        ASSERT_EQ(shown.has_value(), c.shown);
        if (shown) {
            // A merged occurrence keeps the activity's id and does not take the exception's.
            EXPECT_EQ(shown->id, c.activity.id);
            EXPECT_EQ(shown->title, c.title);
            EXPECT_EQ(shown->dueTime, c.start);
        }
    }
}

TEST(ZONED(DomainOccurrence), WithExceptionReplacesTheElevenShownValuesOnly)
{
    // This record already holds override values of its own. They must come through untouched,
    // since an exception writes to the plain fields: title becomes "T" while overrideTitle stays
    // as it was.
    const Activity full = test::fullActivity();
    const auto everything = exceptionOf("e", "root-1", QDate(2026, 5, 8), [](ActivityException& e) {
        e.overrideDueTime = at(2026, 5, 8, 11, 0);
        e.overrideEndTime = at(2026, 5, 8, 12, 0);
        e.overrideNotificationMinutesBefore = 45;
        e.overrideTitle = QStringLiteral("T");
        e.overrideIconName = QStringLiteral("home");
        e.overrideDescription = QStringLiteral("D");
        e.overrideType = ActivityType::habit;
        e.overridePriority = ActivityPriority::low;
        e.overrideColorValue = 0xFF000001;
        e.overrideTagIds = QStringList{QStringLiteral("tx")};
        // An empty list is a given value, unlike an absent one, so it replaces the "k1" entry with
        // nothing.
        e.overrideKnowledgeItemIds = QStringList{};
    });
    // Copying the input and changing eleven fields makes the comparison cover the rest too. The
    // exception's own updatedAt, 8 May, must not replace the activity's 2 April.
    Activity expected = full;
    expected.dueTime = at(2026, 5, 8, 11, 0);
    expected.endTime = at(2026, 5, 8, 12, 0);
    expected.notificationMinutesBefore = 45;
    expected.title = QStringLiteral("T");
    expected.iconName = QStringLiteral("home");
    expected.description = QStringLiteral("D");
    expected.type = ActivityType::habit;
    expected.priority = ActivityPriority::low;
    expected.colorValue = 0xFF000001;
    expected.tagIds = {QStringLiteral("tx")};
    expected.knowledgeItemIds = {};
    EXPECT_EQ(ActivityOccurrence::withException(full, everything), expected);
    // An exception that overrides nothing shows the activity as it is.
    EXPECT_EQ(ActivityOccurrence::withException(full, exceptionOf("e", "root-1", QDate(2026, 5, 8))), full);
}

TEST(ZONED(DomainOccurrence), ExceptionOfTheDayDeletedOnesIncluded)
{
    const Activity root = dailyRoot();
    // The order is deliberate. The entry of the other series comes first to show that the day
    // alone does not match, and the deleted entry precedes the live one of the same day, so the
    // lookup returns "deleted".
    const QList<ActivityException> list = {
        exceptionOf("other-series", "other", kDay),
        deletedOf("deleted", "root", kDay),
        exceptionOf("live", "root", kDay),
        exceptionOf("next-day", "root", kDay.addDays(1)),
    };
    EXPECT_EQ(ActivityOccurrence::exceptionOnDay(list, root, kDay)->id, "deleted");
    // The id "child" appears in no exception, so this match goes through the root. The day asked
    // for is 4 June although the detached activity belongs to 3 June: the lookup does not ask
    // whether the activity occurs that day.
    EXPECT_EQ(ActivityOccurrence::exceptionOnDay(list, detached(), kDay.addDays(1))->id, "next-day");
    EXPECT_FALSE(ActivityOccurrence::exceptionOnDay(list, root, kStart).has_value());
    EXPECT_TRUE(ActivityOccurrence::isDeletedOnDay(list, root, kDay));
    EXPECT_TRUE(ActivityOccurrence::isDeletedOnDay(list, detached(), kDay));
    EXPECT_FALSE(ActivityOccurrence::isDeletedOnDay(list, root, kDay.addDays(1)));
    // Without a rootSeriesId the new id is itself the series id, and no exception names it.
    Activity other = root;
    other.id = QStringLiteral("third");
    EXPECT_FALSE(ActivityOccurrence::isDeletedOnDay(list, other, kDay));

    // The filter is by series only: deleted entries and other days stay in, in list order.
    QStringList ids;
    for (const auto& e : ActivityOccurrence::exceptionsOfSeries(list, detached())) {
        ids.append(e.id);
    }
    EXPECT_EQ(ids, (QStringList{"deleted", "live", "next-day"}));
}

TEST(ZONED(DomainOccurrence), SeriesLookup)
{
    Activity plain = series(P::none, kDay);
    plain.id = QStringLiteral("plain");
    // Its id is still "child", which is also the id of a stored record. Finding nothing for it
    // shows that the lookup uses the series id "gone" and does not fall back to the activity's own
    // id.
    Activity orphan = detached();
    orphan.rootSeriesId = QStringLiteral("gone");
    const Activity root = dailyRoot();
    // The detached record names "root" as its series, yet a search for that series must return the
    // record whose id is "root".
    const QList<Activity> stored = {plain, root, detached()};

    struct SeriesCase {
        const char* name;
        Activity occurrence;
        bool inSeries;
        const char* seriesId;
        const char* storedId; // none when null
    };
    // A plain activity is in no series but still has a series id, its own. That lets
    // storedSeries() find it in the same way as a repeating one.
    const SeriesCase cases[] = {
        {"plain", plain, false, "plain", "plain"},
        {"series root", root, true, "root", "root"},
        {"occurrence copy of the root",
         ActivityOccurrence::withException(root, exceptionOf("e", "root", kDay, [](ActivityException& e) {
             e.overrideTitle = QStringLiteral("x");
         })),
         true, "root", "root"},
        {"detached occurrence", detached(), true, "root", "root"},
        {"series not stored", orphan, true, "gone", nullptr},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ActivityOccurrence::isInSeries(c.occurrence), c.inSeries);
        EXPECT_EQ(ActivityOccurrence::seriesId(c.occurrence), QString::fromUtf8(c.seriesId));
        const auto found = ActivityOccurrence::storedSeries(stored, c.occurrence);
        ASSERT_EQ(found.has_value(), c.storedId != nullptr);
        if (found) {
            EXPECT_EQ(found->id, QString::fromUtf8(c.storedId));
            // The stored record itself, not the copy shown for a day.
            EXPECT_EQ(found->title, stored[static_cast<qsizetype>(stored.indexOf(*found))].title);
        }
    }
    // Index 2 is the row with the retitled copy, so keep it in step with the table. Comparing
    // whole records shows that the title "x" of the copy does not reach the result.
    EXPECT_EQ(ActivityOccurrence::storedSeries(stored, cases[2].occurrence), root);
}

} // namespace
} // namespace orvane
