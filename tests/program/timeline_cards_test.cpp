// The single-day card view of a narrow window over real boxes: a title that
// wraps to two lines stays inside its card, and the card below moves down
// rather than under it. The wide window's strip scrolls its last row clear
// of the bottom bar.
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "program/app_root_fixture.h"

#include <QQuickItem>
#include <QTest>

namespace orvane {
namespace {

class TimelineCards : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        test::AppRootFixture::SetUp();
        install({.guest = true});
    }

    static Activity timed(const char* id, const char* title, QTime from, QTime to)
    {
        const QDate today = QDate::currentDate();
        Activity a;
        a.id = QString::fromLatin1(id);
        a.title = QString::fromLatin1(title);
        a.type = ActivityType::task;
        a.dueDate = today.startOfDay();
        a.dueTime = QDateTime(today, from);
        a.endTime = QDateTime(today, to);
        a.createdAt = QDateTime::currentDateTime();
        return a;
    }

    // The card's edges in the window.
    static QRectF inScene(QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
};

TEST_F(TimelineCards, ATwoLineTitleStaysInsideItsCardAndPushesTheNextCardDown)
{
    QQuickWindow* window = startShell(450);
    ASSERT_NE(window, nullptr);
    ActivitiesBloc& bloc = m_locator->ref<ActivitiesBloc>();
    bloc.add(AddActivityEvent{timed("a-long", "A very long activity title that goes on and on past the card edge",
                                    QTime(6, 0), QTime(7, 0))});
    bloc.add(AddActivityEvent{timed("a-next", "Next", QTime(7, 0), QTime(8, 0))});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* loaded = std::get_if<ActivitiesLoaded>(&bloc.state());
        return loaded != nullptr && loaded->activities.size() == 2 && bloc.runningHandlers() == 0;
    }, 5000));

    QQuickItem* view = nullptr;
    const auto card = [&](const char* id) {
        return test::findItem(view, QStringLiteral("timelineCard_") + QString::fromLatin1(id));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        view = shown(window, "timelineCardView");
        return view != nullptr && card("a-long") != nullptr && card("a-next") != nullptr;
    }, 5000));
    QQuickItem* title = test::findItem(card("a-long"), QStringLiteral("activityTitle"));
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->property("lineCount").toInt(), 2) << "the title wraps at this width";

    // The row grows once the card has told what it needs.
    const auto fits = [&] {
        QQuickItem* long_ = card("a-long");
        QQuickItem* next = card("a-next");
        QQuickItem* text = long_ ? test::findItem(long_, QStringLiteral("activityTitle")) : nullptr;
        if (next == nullptr || text == nullptr) {
            return false;
        }
        const QRectF box = inScene(long_);
        const QRectF words = inScene(text);
        return words.top() > box.top() && words.bottom() < box.bottom() && inScene(next).top() >= box.bottom();
    };
    EXPECT_TRUE(QTest::qWaitFor(fits, 5000)) << "the title inside its card, the next card below it";
    drawFrame(window);
    EXPECT_TRUE(fits()) << "and it stays so once drawn";
}

// Nine activities on one day give the strip nine rows, more than a 900 by
// 700 window shows above its bottom bar. Scrolled down as far as it goes,
// the last row lies above the bar: it stayed under it, where its blocks
// could be neither read nor clicked.
TEST_F(TimelineCards, TheStripsLastRowScrollsClearOfTheBottomBar)
{
    QQuickWindow* window = startShell(900);
    ASSERT_NE(window, nullptr);
    window->resize(900, 700);
    ActivitiesBloc& bloc = m_locator->ref<ActivitiesBloc>();
    constexpr int kRows = 9;
    for (int i = 0; i < kRows; ++i) {
        const QByteArray id = "a-row" + QByteArray::number(i);
        bloc.add(AddActivityEvent{timed(id.constData(), "Row", QTime(10, i), QTime(11, i))});
    }
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto* loaded = std::get_if<ActivitiesLoaded>(&bloc.state());
        return loaded != nullptr && loaded->activities.size() == kRows && bloc.runningHandlers() == 0;
    }, 5000));

    QQuickItem* last = nullptr;
    QQuickItem* bar = nullptr;
    QQuickItem* scroller = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        last = shown(window, "stripBlock_a-row8");
        bar = shown(window, "desktopBottomBar");
        scroller = shown(window, "stripScroller");
        return last && bar && scroller && scroller->height() > 0 && window->height() == 700;
    }, 5000));
    ASSERT_GT(inScene(last).bottom(), inScene(bar).top()) << "the last row starts under the bar";

    // Pulled past its lower end, the strip settles at the end of its range.
    scroller->setProperty("contentY", 10000.0);
    QMetaObject::invokeMethod(scroller, "returnToBounds");
    double seen = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const double now = scroller->property("contentY").toDouble();
        const bool still = now == seen && !scroller->property("moving").toBool();
        seen = now;
        if (!still) {
            drawFrame(window);
        }
        return still;
    }, 5000));
    EXPECT_GT(scroller->property("contentY").toDouble(), 0) << "the strip scrolls down";
    EXPECT_LE(inScene(last).bottom(), inScene(bar).top())
        << "the last row above the bar; scrolled " << scroller->property("contentY").toDouble() << " of "
        << scroller->property("contentHeight").toDouble() << " in " << scroller->height() << " margin "
        << scroller->property("bottomMargin").toDouble();
}

} // namespace
} // namespace orvane
