// The global search's views over real state holders: it is opened in a
// window with an overlay layer, typed into and tapped, offscreen, and any
// QML warning fails the test. Light-theme pictures of both forms go to
// <build>/ui-gallery/search-*.png for people to look at.
#include "support/eventually.h"
#include "../services/fake_notification_platform.h"
#include "app/shell/main_page_controller.h"
#include "app/ui/qml_module.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/search/domain/search_context.h"
#include "features/search/presentation/widgets/search_overlay_controller.h"
#include "support/activity_use_case_set.h"
#include "support/fake_clock.h"

#include "support/plain_text_probe.h"
#include "support/quick_settle.h"
#include "support/quick_test_support.h"
#include "support/warning_counter.h"
#include "support/test_paths.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <cstdio>
#include <memory>

namespace orvane {
namespace {

using search::SearchContext;

// Stands in for storage under the activities bloc. Writes succeed at once and change nothing, and
// the one-off reads give empty lists, so the bloc sees just what a test pushes into the two stream
// controllers. An activity saved through it does not come back on the stream.
class FakeActivitiesRepository final : public ActivitiesRepository {
public:
    // Public so that the fixture and single tests can push a list as if storage had changed. Each
    // push is a whole list, not an addition to the one before.
    lodex::StreamController<Result<QList<Activity>>> activities;
    lodex::StreamController<Result<QList<ActivityException>>> exceptions;

    QCoro::Task<Result<QList<Activity>>> getActivities() override { co_return QList<Activity>{}; }
    lodex::Stream<Result<QList<Activity>>> watchActivities() override { return activities.stream(); }
    QCoro::Task<Result<void>> addActivity(Activity) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> updateActivity(Activity) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> deleteActivity(QString) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> reorderActivities(QList<Activity>) override { co_return Result<void>(); }
    QCoro::Task<Result<QList<ActivityException>>> getExceptions() override { co_return QList<ActivityException>{}; }
    lodex::Stream<Result<QList<ActivityException>>> watchExceptions() override { return exceptions.stream(); }
    QCoro::Task<Result<void>> saveException(ActivityException) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> deleteException(QString) override { co_return Result<void>(); }
};

// Works like the activities fake: writes report success without keeping anything, and lists reach
// the knowledge bloc through the stream alone.
class FakeKnowledgeRepository final : public KnowledgeRepository {
public:
    lodex::StreamController<Result<QList<KnowledgeItem>>> changes;

    QCoro::Task<Result<QList<KnowledgeItem>>> getItems() override { co_return QList<KnowledgeItem>{}; }
    lodex::Stream<Result<QList<KnowledgeItem>>> watchItems() override { return changes.stream(); }
    QCoro::Task<Result<void>> addItem(KnowledgeItem) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> updateItem(KnowledgeItem) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> deleteItem(QString) override { co_return Result<void>(); }
    QCoro::Task<Result<void>> reorderItems(QList<KnowledgeItem>) override { co_return Result<void>(); }
};

// The id comes from the number, so n = 7 gives "a7", and tests name the expected row by it. The
// creation time is fixed and the same for all of them, so no result depends on the day the tests
// run.
Activity activity(int n, const QString& title, const QString& description = {})
{
    Activity a;
    a.id = QStringLiteral("a%1").arg(n);
    a.title = title;
    a.description = description;
    a.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    return a;
}

// Titles count from 1 while ids count from firstId: numbered(3, "Дело") gives a0 "Дело 1", a1
// "Дело 2" and a2 "Дело 3". When two such lists are joined, firstId must keep their id ranges
// apart, or two activities share an id.
QList<Activity> numbered(int count, const QString& title, int firstId = 0)
{
    QList<Activity> list;
    for (int i = 0; i < count; ++i) {
        Activity a = activity(firstId + i, QStringLiteral("%1 %2").arg(title).arg(i + 1));
        // Types cycle through the values 0 to 2 and statuses through 0 to 3. As 3 and 4 share no
        // divisor, any 12 rows in a run hold each pairing once, so longer lists draw rows of every
        // mix and a warning from one of them fails the test.
        a.type = static_cast<ActivityType>(i % 3);
        a.status = static_cast<ActivityStatus>(i % 4);
        list.append(a);
    }
    return list;
}

// Takes the id as it stands, unlike activity(), which builds it from a number. Title and content
// may both be empty; an empty title is how the placeholder title gets tested.
KnowledgeItem knowledgeItem(const QString& id, const QString& title, const QString& content, bool favourite = false)
{
    KnowledgeItem k;
    k.id = id;
    k.title = title;
    k.content = content;
    k.isFavorite = favourite;
    k.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    return k;
}

// A window like the program's: a page under the overlay layer, and the
// search placed once.
constexpr char kHostQml[] = R"(
import QtQuick
import Orvane

Window {
    id: window

    property alias search: search
    property alias overlays: layer

    visible: true
    color: Theme.theme.scaffoldBackground
    Component.onCompleted: Theme.mode = Theme.Light

    Column {
        id: page
        x: 28
        y: 28
        spacing: 12

        Text {
            text: "Активности"
            color: Theme.colors.textPrimary
            font.pixelSize: 34
            font.weight: Font.Bold
        }

        Repeater {
            model: 6

            Rectangle {
                required property int index
                width: window.width - 56
                height: 56
                radius: 16
                color: Theme.colors.surfaceVariant
                border.color: Theme.colors.border

                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Запись " + (parent.index + 1)
                    color: Theme.colors.textSecondary
                    font.pixelSize: 15
                }
            }
        }
    }

    OverlayLayer {
        id: layer
        anchors.fill: parent
    }

    SearchOverlay {
        id: search
        host: layer
        backdrop: page
    }

    // The search must be closed by the time the shell hears of a choice.
    property int choicesWhileShown: 0

    // The shell's controller, when a test wires the search to it as the
    // program's window does.
    property QtObject shell: null

    Connections {
        target: window.shell
        function onSearchRequested(context) { search.show(context) }
    }

    // What the shell would hand the router.
    property string lastLocation
    property var lastExtra

    Connections {
        target: search
        function onActivitySelected(activity) {
            window.noteChoice()
            if (window.shell)
                window.shell.showActivityFromSearch(activity)
        }
        function onActivityOpenRequested(activity, id) {
            window.noteChoice()
            window.lastLocation = "/activities/" + id
            window.lastExtra = { activity: activity }
        }
        function onKnowledgeItemOpenRequested(item, id) {
            window.noteChoice()
            window.lastLocation = "/knowledge/" + id
            window.lastExtra = { item: item }
        }
    }

    function noteChoice() {
        if (search.shown)
            window.choicesWhileShown++
    }
}
)";

// Holds everything a test needs, from the fake storage up to the window. The usual order in a test
// is load(), openWindow(), show(), then typing or tapping, then expectClosed(). The QML objects
// hold pointers to the blocs, so the window has to go before them; TearDown sees to that, and the
// order of the members would do it too.
class SearchOverlayView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Offscreen has no shaders; under a real display (xvfb-run with
        // QT_QPA_PLATFORM=xcb) the blurred backdrop is drawn too.
        test::useSoftwareRendererWhenOffscreen();
        // Counting begins before the engine is prepared, so warnings from its set-up count against
        // the test as well as those from the window.
        m_warnings.emplace();
        // Both blocs are asked to watch their repositories here, ahead of the test body, so that
        // lists pushed by load() have a listener.
        activitiesBloc.add(WatchActivitiesEvent{});
        knowledgeBloc.add(WatchKnowledgeItemsEvent{});
        prepareEngine(engine);
    }

    // The window is destroyed first and the event loop turned once, so that warnings raised while
    // the QML objects go away, or by work they had queued, are in the count when it is checked. A
    // test may have reset the window itself, hence the null check. The blocs close last, when no
    // QML object can read them any more.
    void TearDown() override
    {
        if (window) {
            window->close();
            window.reset();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(m_warnings->count(), 0);
        m_warnings.reset();
        activitiesBloc.close();
        knowledgeBloc.close();
    }

    // Pushes to both repositories each time. Leaving out the items therefore sends an empty
    // knowledge list, which is not the same as sending none; a test that needs a bloc without any
    // list pushes to the other repository directly.
    void load(const QList<Activity>& activities, const QList<KnowledgeItem>& items = {})
    {
        activitiesRepository.activities.add(activities);
        knowledgeRepository.changes.add(items);
    }

    // Opens a window of the given size with the search placed in it.
    void openWindow(int width, int height)
    {
        QQmlComponent component(&engine);
        component.setData(QByteArray(kHostQml), QUrl(QStringLiteral("qrc:/search_overlay_host.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        // Width and height go in as initial properties, so the bindings see the real size from the
        // start. Setting them after creation would first lay the page out at a default size, and
        // the size decides between the dialog and the sheet.
        QObject* object = component.createWithInitialProperties(
            {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}});
        // The caller owns the created object, and the unique_ptr takes it over. The cast gives
        // null if the root of the QML is not a window, which the next check catches. A failed
        // ASSERT here leaves only this helper; the calling test goes on.
        window.reset(qobject_cast<QQuickWindow*>(object));
        ASSERT_TRUE(window);
        // The pointer belongs to the window's QML tree and dies with it, so it is fetched anew
        // each time a window is opened. Signal spies on it must likewise be made after
        // openWindow().
        search = window->property("search").value<QObject*>();
        ASSERT_NE(search, nullptr);
        // The cast to QObject* matters: the variant then holds a plain object pointer, which a QML
        // property can take without knowing the bloc's class.
        search->setProperty("activitiesBloc", QVariant::fromValue(static_cast<QObject*>(&activitiesBloc)));
        search->setProperty("knowledgeBloc", QVariant::fromValue(static_cast<QObject*>(&knowledgeBloc)));
        // Keyboard focus belongs to the active window, and show() later waits for the search field
        // to have that focus.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Opens the search and returns only when it can be used. The waits follow the order in which
    // things appear: the flag, the field, its focus, the end of the growing in. Without the focus
    // typed letters could be lost, and without the last wait a tap could aim at a spot the row has
    // already moved away from.
    void show(SearchContext context)
    {
        // A QML function with untyped parameters takes QVariant in the meta-object system, so the
        // number has to be wrapped; a bare int argument would not match the signature and the call
        // would fail.
        QMetaObject::invokeMethod(search, "show", Q_ARG(QVariant, QVariant(static_cast<int>(context))));
        ASSERT_EVENTUALLY(search->property("shown").toBool());
        ASSERT_EVENTUALLY(input() != nullptr);
        // The field takes the focus after the first frame.
        ASSERT_EVENTUALLY(input()->hasActiveFocus());
        // The entry has grown in.
        ASSERT_EVENTUALLY(test::overlaysSettled(root()));
    }

    QQuickItem* root() const { return window->contentItem(); }

    // Searches depth first along the visual tree and returns the first match. It does not use
    // findChild, which follows object ownership, because list rows and overlay content are reached
    // through their visual parent. Names such as resultTitle repeat in each row, so those lookups
    // must start from the row. A null start gives null, which lets calls be nested: find(row(...),
    // name) simply yields null when the row is missing.
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        if (from == nullptr) {
            return nullptr;
        }
        if (from->objectName() == name) {
            return from;
        }
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = find(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    QQuickItem* find(const QString& name) const { return find(root(), name); }
    // Looked up on each call and not kept, since the field comes and goes with the overlay's
    // content. It is null while there is no field, which show() relies on as something to wait
    // out.
    QQuickItem* input() const { return find(QStringLiteral("searchInput")); }

    // isVisible() also takes hidden parents into account. An item that was never created counts as
    // not shown, so a false result does not tell hidden from missing.
    bool isShown(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item != nullptr && item->isVisible();
    }

    // Reads the view's count, which covers rows without a delegate too, so it is right even when
    // few of them fit on screen. A missing or hidden list gives 0, just like an empty one.
    int listCount(const char* list) const
    {
        QQuickItem* view = find(QLatin1String(list));
        return view != nullptr && view->isVisible() ? view->property("count").toInt() : 0;
    }

    // Gives the text even when the item is hidden, and an empty string when it does not exist.
    // Checks on the search hint use this: its text is read while a query hides it.
    QString textOf(QQuickItem* from, const char* name) const
    {
        QQuickItem* item = find(from, QLatin1String(name));
        return item != nullptr ? item->property("text").toString() : QString();
    }

    // The keys go to the window, not to the field, so they land wherever the focus is; call show()
    // first. An empty string leaves the query empty, which the cases without a query use.
    void type(const QString& text) { test::typeText(window.get(), text); }

    // Sends a real mouse click at the item's centre in scene coordinates, so whatever lies on top
    // there receives it, as with a user. The item must therefore be inside the visible area; rows
    // taken from row() have been scrolled into place.
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Row n of the visible result list; rows further down are scrolled to.
    QQuickItem* row(const char* list, const QString& name, int index)
    {
        QQuickItem* view = find(QLatin1String(list));
        if (view == nullptr) {
            return nullptr;
        }
        // A list view creates delegates only near its visible part, so the row has to be scrolled
        // to before it can be found. Mode 0 is ListView.Beginning, which puts it at the top as far
        // as the list's length allows.
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 0));
        // The name is matched whole, so asking for row 1 cannot return row 10. Use the pointer
        // before scrolling on: a later call for a distant row may let this delegate be destroyed.
        return find(view, name + QString::number(index));
    }

    // Scrolls to each row in turn and reads it straight away. A row that cannot be found adds an
    // empty string, so the result keeps its length and a comparison shows which row is missing.
    QStringList visibleTitles(const char* list, const char* prefix, int count)
    {
        QStringList titles;
        for (int i = 0; i < count; ++i) {
            titles.append(textOf(row(list, QLatin1String(prefix), i), "resultTitle"));
        }
        return titles;
    }

    // Waits for the theme's colours and the overlay's movement to come to rest, then for one more
    // frame, so the picture shows a finished state and not some moment of an animation. The folder
    // is made on demand, as image.save() does not create it.
    void saveShot(const char* name)
    {
        ASSERT_EVENTUALLY(test::themeSettled(engine) && test::overlaysSettled(root()));
        ASSERT_TRUE(test::nextFrame(*window));
        const QString dir = orvane::test::testPath(ORVANE_GALLERY_DIR);
        QDir().mkpath(dir);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString path = QStringLiteral("%1/search-%2.png").arg(dir, QLatin1String(name));
        EXPECT_TRUE(image.save(path)) << qPrintable(path);
    }

    // After the search has closed itself, nothing of it is left.
    void expectClosed()
    {
        // noteChoice() in the host QML raises this number when a choice arrives while the search
        // still reports itself as shown. Zero means that closing came before the choice was told,
        // for all choices made in this window so far.
        EXPECT_EQ(window->property("choicesWhileShown").toInt(), 0);
        // Checked without waiting, since the flag has to be down by the time the choice is heard.
        // The overlay's entry may still be on its way out, so only its removal on the next line is
        // waited for.
        EXPECT_FALSE(search->property("shown").toBool());
        ASSERT_EVENTUALLY_EQ(window->property("overlays").value<QObject*>()->property("entries").value<QObject*>()->property("count").toInt(), 0);
    }

    // Members are built in the order they are declared, and each of these is passed to later ones:
    // clock and platform to the notifications, those and the repository to the use cases, and the
    // use cases to the bloc. Moving one below its user would hand out a reference to something not
    // yet built.
    test::FakeClock clock;
    test::FakeNotificationPlatform platform;
    NotificationService notifications{platform, clock};
    FakeActivitiesRepository activitiesRepository;
    test::ActivityUseCaseSet activityUseCases{activitiesRepository, notifications, clock};
    ActivitiesBloc activitiesBloc{activityUseCases.refs()};

    FakeKnowledgeRepository knowledgeRepository;
    // These use cases share one repository and are then handed to the bloc, so they have to stay
    // between the two.
    AddKnowledgeItem addItem{knowledgeRepository};
    UpdateKnowledgeItem updateItem{knowledgeRepository};
    DeleteKnowledgeItem deleteItem{knowledgeRepository};
    GetKnowledgeItems getItems{knowledgeRepository};
    WatchKnowledgeItems watchItems{knowledgeRepository};
    ReorderKnowledgeItems reorderItems{knowledgeRepository};
    KnowledgeBloc knowledgeBloc{addItem, updateItem, deleteItem, getItems, watchItems, reorderItems};

    // Declared after the blocs and before the window, so that on destruction the window goes
    // first, then the engine, then the blocs that their QML used.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QObject* search = nullptr;
    // Optional so that SetUp and TearDown choose when counting starts and stops, instead of
    // leaving it to the fixture's own construction and destruction.
    std::optional<test::WarningCounter> m_warnings;
};

TEST_F(SearchOverlayView, ASearchReadsAheadOnlyAfterTheFrameThatShowsItsPageOrAChange)
{
    openWindow(1000, 720);
    ASSERT_TRUE(test::nextFrame(*window));
    // The program's main page comes into a window that has drawn its first
    // frame already: the reading must not delay the frame that shows it.
    SearchOverlayController late;
    // This controller is separate from the one behind the window's search. It gets just the
    // knowledge bloc, and the window comes last, when a first frame has already been drawn; it
    // must wait for a new frame all the same.
    late.setKnowledgeBloc(&knowledgeBloc);
    late.setWindow(window.get());
    EXPECT_TRUE(late.waitsForFrame());
    ASSERT_TRUE(test::nextFrame(*window));
    ASSERT_EVENTUALLY(!late.waitsForFrame());

    // So does a list that changes in a window on screen: it is read after
    // the frame that shows the change.
    load({}, {KnowledgeItem{.id = QStringLiteral("k1"), .title = QStringLiteral("Новая"),
                            .createdAt = QDateTime::currentDateTime()}});
    // Both changes of the flag are waited for. It was down before the list was pushed, so waiting
    // only for it to be down would pass without the new list having had any effect.
    ASSERT_EVENTUALLY(late.waitsForFrame());
    ASSERT_EVENTUALLY(!late.waitsForFrame());
}

TEST_F(SearchOverlayView, WideDialogListsTypesFindsAndClears)
{
    QList<Activity> list = numbered(24, QStringLiteral("Дело"));
    // Inserted at index 22 of what become 25 activities, past the 20 that an empty query lists.
    // Finding it by typing thus shows that a query runs over the whole list and not over the rows
    // on display.
    list.insert(22, activity(100, QStringLiteral("утренняя пробежка"), QStringLiteral("Вдоль реки")));
    load(list);
    openWindow(1000, 720);
    show(SearchContext::activities);

    ASSERT_TRUE(isShown(QStringLiteral("searchDialog")));
    EXPECT_FALSE(isShown(QStringLiteral("searchSheet")));
    EXPECT_EQ(textOf(root(), "searchHint"), QStringLiteral("Поиск активностей..."));
    EXPECT_FALSE(isShown(QStringLiteral("searchClearButton")));
    // The first 20 in the holder's order.
    EXPECT_EQ(listCount("activityResults"), 20);
    EXPECT_EQ(visibleTitles("activityResults", "activityResult_", 3),
        (QStringList{QStringLiteral("Дело 1"), QStringLiteral("Дело 2"), QStringLiteral("Дело 3")}));
    // The panel: 560 wide, at most 65 % of the window, a little above the
    // middle.
    QQuickItem* dialog = find(QStringLiteral("searchDialog"));
    EXPECT_EQ(dialog->width(), 560);
    // 65 % of 720 is 468, and the extra half pixel allows for rounding.
    EXPECT_LE(dialog->height(), 0.65 * 720 + 0.5);
    const double top = dialog->mapToScene(QPointF(0, 0)).y();
    // The space left over is split 42.5 to 57.5. At the full height of 468 there are 252 pixels
    // left, so the top would lie near 107, where exact centring would put it at 126.
    EXPECT_NEAR(top, (720 - dialog->height()) * 0.425, 1.0);
    // Wide: no locate button.
    QQuickItem* first = row("activityResults", QStringLiteral("activityResult_"), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(find(first, QStringLiteral("locateButton"))->isVisible());
    EXPECT_TRUE(find(first, QStringLiteral("openButton"))->isVisible());

    // Capital Cyrillic letters find the title written in small ones.
    type(QStringLiteral("ПРОБЕЖ"));
    // Checked before the results, so that keys which never reached the field are not mistaken for
    // a search that finds nothing.
    EXPECT_EQ(input()->property("text").toString(), QStringLiteral("ПРОБЕЖ"));
    EXPECT_EQ(listCount("activityResults"), 1);
    QQuickItem* found = row("activityResults", QStringLiteral("activityResult_"), 0);
    EXPECT_EQ(textOf(found, "resultTitle"), QStringLiteral("утренняя пробежка"));
    EXPECT_EQ(textOf(found, "resultSubtitle"), QStringLiteral("Вдоль реки"));
    EXPECT_FALSE(isShown(QStringLiteral("searchHint")));
    saveShot("wide");

    // The clear button empties the field and brings back the first 20.
    click(find(QStringLiteral("searchClearButton")));
    EXPECT_TRUE(input()->property("text").toString().isEmpty());
    EXPECT_EQ(listCount("activityResults"), 20);
    EXPECT_FALSE(isShown(QStringLiteral("searchClearButton")));
    EXPECT_TRUE(isShown(QStringLiteral("searchHint")));
}

TEST_F(SearchOverlayView, CountsOfFiveAndOfFortyFiveMatches)
{
    QList<Activity> list = numbered(5, QStringLiteral("Чтение"));
    // Starting at 10 keeps the ids apart: the first five are a0 to a4, these are a10 to a54.
    list += numbered(45, QStringLiteral("Зарядка"), 10);
    load(list);
    openWindow(1000, 720);
    show(SearchContext::activities);
    type(QStringLiteral("чтен"));
    EXPECT_EQ(listCount("activityResults"), 5);
    // The search is still open here, so its shown flag is already true and proves nothing about
    // this second opening. The emptied field is what marks it, and typing before that would add to
    // the old query.
    QMetaObject::invokeMethod(search, "show", Q_ARG(QVariant, QVariant(0)));
    ASSERT_EVENTUALLY(input() != nullptr && input()->property("text").toString().isEmpty());
    ASSERT_EVENTUALLY(input()->hasActiveFocus());
    type(QStringLiteral("зарядка"));
    // A query lists at most 30 matches, so 30 of the 45 remain. An empty query has its own, lower
    // limit of 20.
    EXPECT_EQ(listCount("activityResults"), 30);
    // Index 29 is the last row kept. Its title ends in 30 because titles count from 1, which also
    // shows that the matches keep the holder's order and the later ones are cut.
    QQuickItem* last = row("activityResults", QStringLiteral("activityResult_"), 29);
    EXPECT_EQ(textOf(last, "resultTitle"), QStringLiteral("Зарядка 30"));
}

TEST_F(SearchOverlayView, EmptyStatesPerKindAndQuery)
{
    // Nothing loaded in the activities holder yet; no knowledge items.
    knowledgeRepository.changes.add(QList<KnowledgeItem>{});
    openWindow(1000, 720);
    // One opening with what it should show. An empty query means nothing is typed, and an empty
    // hint means the second line must be hidden.
    struct Case {
        SearchContext context;
        QString query;
        QString text;
        QString hint;
    };
    const Case cases[] = {
        {SearchContext::activities, {}, QStringLiteral("Нет активностей"), {}},
        {SearchContext::activities, QStringLiteral("бег"), QStringLiteral("Ничего не найдено среди активностей"),
            QStringLiteral("Попробуйте изменить запрос")},
        {SearchContext::knowledge, {}, QStringLiteral("Нет записей"), {}},
        {SearchContext::knowledge, QStringLiteral("бег"), QStringLiteral("Ничего не найдено в базе знаний"),
            QStringLiteral("Попробуйте изменить запрос")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        show(c.context);
        type(c.query);
        EXPECT_TRUE(isShown(QStringLiteral("emptyResults")));
        EXPECT_EQ(textOf(root(), "emptyText"), c.text);
        EXPECT_EQ(isShown(QStringLiteral("emptyHint")), !c.hint.isEmpty());
        EXPECT_EQ(textOf(root(), "emptyHint"), c.hint);
        // Any query gives the same icon for both kinds; only without one does the kind decide.
        EXPECT_EQ(textOf(root(), "emptyIcon"),
            !c.query.isEmpty() ? QStringLiteral("search_off")
                               : (c.context == SearchContext::activities ? QStringLiteral("alarm")
                                                                         : QStringLiteral("school")));
        EXPECT_EQ(textOf(root(), "searchHint"),
            c.context == SearchContext::activities ? QStringLiteral("Поиск активностей...")
                                                   : QStringLiteral("Поиск в базе знаний..."));
    }
    // A list loaded after the search was last shown is read at the next
    // opening.
    load(numbered(3, QStringLiteral("Дело")));
    show(SearchContext::activities);
    EXPECT_EQ(listCount("activityResults"), 3);
    EXPECT_FALSE(isShown(QStringLiteral("emptyResults")));
}

TEST_F(SearchOverlayView, WideRowAndOpenButtonBothOpenTheActivity)
{
    load(numbered(3, QStringLiteral("Дело")));
    openWindow(1000, 720);
    // These signals are declared in QML and have no C++ member to point at, so the spies need the
    // string form. The parameter types must match the meta-object's exactly: QVariant for the
    // activity, QString for the id.
    QSignalSpy selected(search, SIGNAL(activitySelected(QVariant,QString)));
    QSignalSpy opened(search, SIGNAL(activityOpenRequested(QVariant,QString)));

    for (const bool viaButton : {false, true}) {
        show(SearchContext::activities);
        QQuickItem* second = row("activityResults", QStringLiteral("activityResult_"), 1);
        ASSERT_NE(second, nullptr);
        click(viaButton ? find(second, QStringLiteral("openButton")) : second);
        // The spy lives through both rounds, so the count runs on: 1 after the row tap, 2 after
        // the button.
        ASSERT_EVENTUALLY_EQ(opened.count(), viaButton ? 2 : 1);
        EXPECT_EQ(qvariant_cast<Activity>(opened.last().at(0)).id, QStringLiteral("a1"));
        // Handed on through QML as the router takes it.
        EXPECT_EQ(window->property("lastLocation").toString(), QStringLiteral("/activities/a1"));
        // The activity has passed through a JavaScript object and back. It must still be an
        // Activity in the variant, because a value turned into something else on the way would
        // read as a default one with an empty title.
        const QVariant extra = window->property("lastExtra").toMap().value(QStringLiteral("activity"));
        EXPECT_EQ(extra.metaType(), QMetaType::fromType<Activity>());
        EXPECT_EQ(extra.value<Activity>().title, QStringLiteral("Дело 2"));
        expectClosed();
    }
    EXPECT_EQ(selected.count(), 0);

    // A tap on the barrier closes the search without a choice.
    show(SearchContext::activities);
    // A point near the corner, well clear of the 560 wide panel in a window of 1000.
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    expectClosed();
    EXPECT_EQ(opened.count(), 2);
    EXPECT_EQ(selected.count(), 0);
}

TEST_F(SearchOverlayView, NarrowSheetSelectsLocatesAndOpens)
{
    load(numbered(4, QStringLiteral("Дело")));
    openWindow(420, 800);
    QSignalSpy selected(search, SIGNAL(activitySelected(QVariant,QString)));
    QSignalSpy opened(search, SIGNAL(activityOpenRequested(QVariant,QString)));

    show(SearchContext::activities);
    ASSERT_TRUE(isShown(QStringLiteral("searchSheet")));
    EXPECT_FALSE(isShown(QStringLiteral("searchDialog")));
    QQuickItem* handle = find(QStringLiteral("dragHandle"));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->width(), 36);
    EXPECT_EQ(handle->height(), 4);
    // As high as its content: four rows fit well under 70 % of the window.
    QQuickItem* sheet = find(QStringLiteral("searchSheet"));
    EXPECT_LT(sheet->height(), 0.7 * 800);
    // The sheet's lower edge, taken into scene coordinates, has to meet the bottom of the 800 high
    // window.
    EXPECT_NEAR(sheet->mapToScene(QPointF(0, sheet->height())).y(), 800, 1.0);
    EXPECT_TRUE(find(row("activityResults", QStringLiteral("activityResult_"), 0), QStringLiteral("locateButton"))->isVisible());
    saveShot("narrow");

    // Tapping the row shows the activity on the timeline.
    click(row("activityResults", QStringLiteral("activityResult_"), 2));
    ASSERT_EVENTUALLY_EQ(selected.count(), 1);
    EXPECT_EQ(qvariant_cast<Activity>(selected.last().at(0)).id, QStringLiteral("a2"));
    expectClosed();

    // So does the locate button.
    show(SearchContext::activities);
    click(find(row("activityResults", QStringLiteral("activityResult_"), 0), QStringLiteral("locateButton")));
    ASSERT_EVENTUALLY_EQ(selected.count(), 2);
    EXPECT_EQ(qvariant_cast<Activity>(selected.last().at(0)).id, QStringLiteral("a0"));
    expectClosed();

    // The open button opens it.
    show(SearchContext::activities);
    click(find(row("activityResults", QStringLiteral("activityResult_"), 3), QStringLiteral("openButton")));
    ASSERT_EVENTUALLY_EQ(opened.count(), 1);
    EXPECT_EQ(qvariant_cast<Activity>(opened.last().at(0)).id, QStringLiteral("a3"));
    expectClosed();
    // Still the two from the row and the locate button: opening an activity must not select it as
    // well.
    EXPECT_EQ(selected.count(), 2);
}

TEST_F(SearchOverlayView, NarrowSheetIsCappedAtSeventyPercent)
{
    load(numbered(30, QStringLiteral("Дело")));
    openWindow(420, 800);
    show(SearchContext::activities);
    QQuickItem* sheet = find(QStringLiteral("searchSheet"));
    ASSERT_NE(sheet, nullptr);
    // The 20 listed rows need more than the 560 pixels that 70 % of 800 allows, so the height must
    // equal the limit and not merely stay below it.
    EXPECT_NEAR(sheet->height(), 0.7 * 800, 0.5);
    EXPECT_EQ(listCount("activityResults"), 20);
    // The back key closes it, also while the field has the focus.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    expectClosed();
}

TEST_F(SearchOverlayView, KnowledgeRowsOpenTheItem)
{
    // The first item has a line break in its text, which the row must show as a space; the second
    // has no title, which must bring up the placeholder.
    load({}, {
        knowledgeItem(QStringLiteral("k1"), QStringLiteral("Рецепты"), QStringLiteral("Борщ\nи щи"), true),
        knowledgeItem(QStringLiteral("k2"), QString(), QStringLiteral("Заметка без заголовка")),
    });
    for (const int width : {1000, 420}) {
        SCOPED_TRACE(width);
        openWindow(width, 720);
        // Made inside the loop, after openWindow(), because each round has a new search object.
        // That is also why the count is 1 in both rounds.
        QSignalSpy opened(search, SIGNAL(knowledgeItemOpenRequested(QVariant,QString)));
        show(SearchContext::knowledge);
        EXPECT_EQ(textOf(root(), "searchHint"), QStringLiteral("Поиск в базе знаний..."));
        EXPECT_EQ(listCount("knowledgeResults"), 2);
        QQuickItem* first = row("knowledgeResults", QStringLiteral("knowledgeResult_"), 0);
        QQuickItem* second = row("knowledgeResults", QStringLiteral("knowledgeResult_"), 1);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(textOf(first, "resultTitle"), QStringLiteral("Рецепты"));
        EXPECT_EQ(textOf(first, "resultSubtitle"), QStringLiteral("Борщ и щи"));
        EXPECT_TRUE(find(first, QStringLiteral("favoriteStar"))->isVisible());
        EXPECT_TRUE(find(first, QStringLiteral("openMark"))->isVisible());
        EXPECT_EQ(textOf(second, "resultTitle"), QStringLiteral("Без названия"));
        EXPECT_FALSE(find(second, QStringLiteral("favoriteStar"))->isVisible());

        click(second);
        ASSERT_EVENTUALLY_EQ(opened.count(), 1);
        EXPECT_EQ(qvariant_cast<KnowledgeItem>(opened.last().at(0)).id, QStringLiteral("k2"));
        EXPECT_EQ(window->property("lastLocation").toString(), QStringLiteral("/knowledge/k2"));
        const QVariant extra = window->property("lastExtra").toMap().value(QStringLiteral("item"));
        EXPECT_EQ(extra.metaType(), QMetaType::fromType<KnowledgeItem>());
        EXPECT_EQ(extra.value<KnowledgeItem>().content, QStringLiteral("Заметка без заголовка"));
        expectClosed();
        window->close();
        window.reset();
    }
}

TEST_F(SearchOverlayView, MarkupInTitlesAndTextIsShownAsTyped)
{
    // The engine owns the provider once it is added, so the test keeps a plain pointer and must
    // not delete it. If a sample were drawn as rich text, an image in it that names this provider
    // would be requested from it, and the count at the end would not be 0.
    auto* probe = new test::ProbeImageProvider;
    engine.addImageProvider(test::ProbeImageProvider::kId, probe);
    const QStringList samples = test::markupSamples();
    QList<Activity> activities;
    QList<KnowledgeItem> items;
    for (int i = 0; i < samples.size(); ++i) {
        activities.append(activity(i, samples.at(i), samples.at(i)));
        items.append(knowledgeItem(QStringLiteral("k%1").arg(i), samples.at(i), samples.at(i)));
    }
    load(activities, items);
    openWindow(1000, 720);
    const std::pair<SearchContext, const char*> kinds[] = {
        {SearchContext::activities, "activity"},
        {SearchContext::knowledge, "knowledge"},
    };
    for (const auto& [context, kind] : kinds) {
        SCOPED_TRACE(kind);
        show(context);
        const QByteArray list = QByteArray(kind) + "Results";
        const QString prefix = QLatin1String(kind) + QStringLiteral("Result_");
        // All samples have to be listed, or some would go unchecked. With an empty query the
        // activities stop at 20, so the number of samples must not grow past that.
        ASSERT_EQ(listCount(list.constData()), samples.size());
        for (int i = 0; i < samples.size(); ++i) {
            QQuickItem* result = row(list.constData(), prefix, i);
            ASSERT_NE(result, nullptr);
            test::expectShownLiterally(find(result, QStringLiteral("resultTitle")), samples.at(i), "title");
            // The line under the title is cut from the text; whatever it
            // holds is drawn as it stands.
            QQuickItem* subtitle = find(result, QStringLiteral("resultSubtitle"));
            ASSERT_NE(subtitle, nullptr);
            const QString shown = subtitle->property("text").toString();
            // Guards the check below: if the cut had removed the markup, showing the rest
            // literally would prove nothing.
            EXPECT_TRUE(shown.contains(QLatin1Char('<')));
            test::expectShownLiterally(subtitle, shown, "subtitle");
        }
        // Grabbing the window makes it render, so any image the texts called for would be asked
        // for before the requests are counted.
        ASSERT_FALSE(window->grabWindow().isNull());
        QObject* overlays = window->property("overlays").value<QObject*>();
        // Closes the search without choosing anything. The wait keeps the rows of this kind from
        // being found when the next kind is opened.
        QMetaObject::invokeMethod(overlays, "dismissTop");
        ASSERT_EVENTUALLY_EQ(overlays->property("entries").value<QObject*>()->property("count").toInt(), 0);
    }
    EXPECT_EQ(probe->requests(), 0);
}

TEST_F(SearchOverlayView, ShellOpensTheKindOfItsSectionAndShowsThePickedActivity)
{
    load(numbered(3, QStringLiteral("Дело")));
    openWindow(420, 800);
    MainPageController shell;
    // Setting the property connects both ways through the host QML: the shell's searchRequested
    // opens the search, and a picked activity goes back to showActivityFromSearch(). The shell is
    // a local and goes before the window does, which sets the QML property to null.
    window->setProperty("shell", QVariant::fromValue(static_cast<QObject*>(&shell)));
    QSignalSpy scroll(&shell, &MainPageController::scrollToActivityRequested);

    for (const int section : {1, 2}) {
        shell.navigateTo(section);
        // The fixture's show() is not used here, as the opening has to come from the shell, which
        // picks the kind from its section: knowledge for 1 and 2, activities for 0.
        shell.openSearch();
        ASSERT_EVENTUALLY(search->property("shown").toBool());
        ASSERT_EVENTUALLY_EQ(textOf(root(), "searchHint"), QStringLiteral("Поиск в базе знаний..."));
        QTest::keyClick(window.get(), Qt::Key_Escape);
        expectClosed();
    }
    shell.navigateTo(0);
    shell.openSearch();
    ASSERT_EVENTUALLY(search->property("shown").toBool());
    ASSERT_EVENTUALLY_EQ(textOf(root(), "searchHint"), QStringLiteral("Поиск активностей..."));
    // Only this opening is followed by a tap, so only here must the sheet have stopped moving
    // first.
    ASSERT_EVENTUALLY(test::overlaysSettled(root()));
    click(row("activityResults", QStringLiteral("activityResult_"), 1));
    // The tap has gone from the row to the search's activitySelected, through the host QML to the
    // shell, and out again as a request to scroll.
    ASSERT_EVENTUALLY_EQ(scroll.count(), 1);
    EXPECT_EQ(qvariant_cast<Activity>(scroll.first().at(0)).id, QStringLiteral("a1"));
    EXPECT_EQ(shell.currentIndex(), 0);
    expectClosed();
}

TEST_F(SearchOverlayView, ControllerReadsTheHoldersWhenAskedAndClosesBeforeItTells)
{
    load(numbered(3, QStringLiteral("Дело")), {knowledgeItem(QStringLiteral("k1"), QStringLiteral("Дело"), {})});
    SearchOverlayController controller;
    controller.setActivitiesBloc(&activitiesBloc);
    controller.setKnowledgeBloc(&knowledgeBloc);
    // One log for all the signals, since it is their order relative to each other that counts;
    // separate spies would give only a number for each. The handlers note the id inside the value
    // next to the one sent beside it, so the two must agree.
    QStringList heard;
    QObject::connect(&controller, &SearchOverlayController::closeRequested, [&] { heard.append("close"); });
    QObject::connect(&controller, &SearchOverlayController::activitySelected,
        [&](const QVariant& a, const QString& id) { heard.append("select " + qvariant_cast<Activity>(a).id + " " + id); });
    QObject::connect(&controller, &SearchOverlayController::activityOpenRequested,
        [&](const QVariant& a, const QString& id) { heard.append("open " + qvariant_cast<Activity>(a).id + " " + id); });
    QObject::connect(&controller, &SearchOverlayController::knowledgeItemOpenRequested,
        [&](const QVariant& k, const QString& id) { heard.append("edit " + qvariant_cast<KnowledgeItem>(k).id + " " + id); });

    // The second argument tells whether the form is wide. With false a row tap selects and the
    // locate button is there; with true a row tap opens and the button is gone.
    controller.start(static_cast<int>(SearchContext::activities), false);
    EXPECT_EQ(controller.count(), 3);
    EXPECT_TRUE(controller.showsLocateButton());
    // The holder's new list is not followed while the user looks at the
    // results; typing reads it again.
    activitiesRepository.activities.add(numbered(5, QStringLiteral("Дело")));
    EXPECT_EQ(controller.count(), 3);
    controller.setQuery(QStringLiteral("дело"));
    EXPECT_EQ(controller.count(), 5);
    EXPECT_TRUE(controller.showsClearButton());

    controller.selectActivity(1);
    controller.locateActivity(2);
    controller.openActivity(0);
    controller.selectActivity(5);      // no such row
    controller.openKnowledgeItem(0);   // not the knowledge kind
    // Three calls took effect, each with its close first. The other two left no entry at all, not
    // even a close: rows run from 0 to 4, so 5 is refused, and a knowledge item cannot be opened
    // from a list of activities.
    EXPECT_EQ(heard, (QStringList{"close", "select a1 a1", "close", "select a2 a2", "close", "open a0 a0"}));
    heard.clear();

    // A new opening starts from an empty query; on the wide form a row tap
    // opens the activity.
    controller.start(static_cast<int>(SearchContext::activities), true);
    EXPECT_TRUE(controller.query().isEmpty());
    EXPECT_FALSE(controller.showsLocateButton());
    // Row 4 exists because this opening read the holder again and found the five activities pushed
    // earlier.
    controller.selectActivity(4);
    controller.start(static_cast<int>(SearchContext::knowledge), true);
    EXPECT_EQ(controller.count(), 1);
    controller.selectActivity(0);      // not the activities kind
    controller.openKnowledgeItem(0);
    EXPECT_EQ(heard, (QStringList{"close", "open a4 a4", "close", "edit k1 k1"}));

    // Anything but the holders reads as nothing loaded.
    QObject stranger;
    controller.setActivitiesBloc(&stranger);
    controller.start(static_cast<int>(SearchContext::activities), true);
    EXPECT_EQ(controller.count(), 0);
    EXPECT_EQ(controller.emptyText(), QStringLiteral("Нет активностей"));
}

} // namespace
} // namespace orvane
