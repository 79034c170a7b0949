// When the desktop list builds its rows: once for a burst of holder
// emissions, not while it is hidden and once when it is shown, with the
// groups kept when only the tags or the knowledge changed and nothing built
// when nothing changed.
#include "features/activities/presentation/section/ui/desktop_list_panel_state.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

const QDate kDay(2026, 12, 15);

Activity dated(const QString& id, const QDate& day, QStringList tagIds = {})
{
    Activity a;
    a.id = id;
    a.title = id;
    a.dueDate = day.startOfDay();
    a.tagIds = std::move(tagIds);
    a.createdAt = QDateTime(kDay, QTime(8, 0));
    return a;
}

// A panel over lists held here; every read of the activities is counted.
struct Panel {
    Panel()
    {
        DesktopListPanelState::Sources sources;
        sources.activities.snapshot = [this] {
            ++reads;
            return ActivitiesSnapshot{activities, {}};
        };
        sources.tags = [this] { return tags; };
        sources.knowledge = [this] { return QList<KnowledgeItem>{}; };
        state = std::make_unique<DesktopListPanelState>(nullptr, sources, clock);
    }
    QStringList rowIds() const
    {
        QStringList ids;
        for (const auto& row : state->rows()->rows()) {
            ids.append(row.activityId);
        }
        return ids;
    }

    test::FakeClock clock{QDateTime(kDay, QTime(9, 0))};
    QList<Activity> activities{dated("late", kDay.addDays(-1), {"t1"}), dated("today", kDay)};
    QList<Tag> tags{{.id = "t1", .name = "Работа"}};
    int reads = 0;
    std::unique_ptr<DesktopListPanelState> state;
};

TEST(DesktopListPanelState, ABurstOfEmissionsRebuildsOnceInTheNextTurn)
{
    Panel p;
    ASSERT_EQ(p.reads, 1);
    EXPECT_EQ(p.rowIds(), (QStringList{"late", "today"}));
    p.activities.append(dated("more", kDay));
    for (int i = 0; i < 3; ++i) {
        p.state->holderChanged();
    }
    // Nothing yet: the holders may still be emitting in this turn.
    EXPECT_EQ(p.reads, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(p.reads, 2);
    EXPECT_EQ(p.rowIds(), (QStringList{"late", "today", "more"}));
    // The next burst is one more.
    p.state->holderChanged();
    p.state->holderChanged();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(p.reads, 3);
}

TEST(DesktopListPanelState, HiddenItBuildsNothingAndOnceShownItShowsTheLatestLists)
{
    Panel p;
    p.state->setShown(false);
    p.activities = {dated("other", kDay)};
    p.state->holderChanged();
    p.state->setDay(QDateTime(kDay.addDays(1), QTime(9, 0)));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(p.reads, 1);
    EXPECT_EQ(p.rowIds(), (QStringList{"late", "today"}));

    QSignalSpy rows(p.state.get(), &DesktopListPanelState::rowsChanged);
    p.state->setShown(true);
    EXPECT_EQ(p.reads, 2);
    EXPECT_EQ(rows.size(), 1);
    // The next day: yesterday's "other" is overdue.
    EXPECT_EQ(p.rowIds(), (QStringList{"other"}));
    EXPECT_EQ(p.state->rows()->rows().at(0).group, QStringLiteral("overdue"));
    // Shown again with nothing new: nothing is built.
    p.state->setShown(false);
    p.state->setShown(true);
    EXPECT_EQ(p.reads, 2);
}

TEST(DesktopListPanelState, RowsFollowWhatChangedAndNothingIsBuiltWhenNothingDid)
{
    Panel p;
    QSignalSpy rows(p.state.get(), &DesktopListPanelState::rowsChanged);
    // The same lists again: the rows stay as they are.
    p.state->refresh();
    EXPECT_EQ(rows.size(), 0);

    // Only a tag renamed: the rows show the new name over the same groups.
    p.tags[0].name = QStringLiteral("Дом");
    p.state->refresh();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(p.rowIds(), (QStringList{"late", "today"}));
    EXPECT_EQ(p.state->rows()->rows().at(0).tagsText, QStringLiteral("Дом"));

    // An activity changed in the held list: it is grouped again.
    p.activities[1].dueDate = kDay.addDays(-2).startOfDay();
    p.state->refresh();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(p.state->overdue()->count(), 2);
    EXPECT_EQ(p.state->thisDay()->count(), 0);

    // Another day over the same lists is grouped for that day.
    p.state->setDay(QDateTime(kDay.addDays(-2), QTime(9, 0)));
    EXPECT_EQ(p.state->thisDay()->count(), 1);
    EXPECT_EQ(p.state->overdue()->count(), 0);
}

} // namespace
} // namespace orvane
