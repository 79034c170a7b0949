// The tags section, the tag editor sheet and the tag page in the program's
// window over a real registry and boxes: a tag created from the empty
// state, renamed, recoloured and deleted; the shell's "+" on the tags
// section and a request from another section; a card opening the tag's
// page, whose timeline shows only the tag's activities and keeps its days
// across a change, whose month keeps the tag's name clear of the buttons, and
// whose graph opens and stars items; pictures of all
// of it in <build>/program-shots/tags-*.png, light and dark; a rename and a
// deletion on a full disk.
#include "app/router/router.h"
#include "app/shell/main_page_controller.h"
#include "app/shell/shell_requests.h"
#include "app/theme/ui_theme.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/snackbar_queue.h"
#include "features/activities/presentation/bloc/activities_bloc.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/knowledge_base/presentation/graph/knowledge_graph_canvas.h"
#include "features/tags/domain/repositories/tags_repository.h"
#include "features/tags/presentation/bloc/tags_bloc.h"
#include "features/tags/presentation/pages/tag_editor_sheet_state.h"
#include "program/app_root_fixture.h"
#include "support/eventually.h"
#include "support/test_paths.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace orvane {
namespace {

// The tests drive the window with real clicks and keys, then wait for the bloc's state or for a
// named item to show the result. A fatal assertion inside a void helper ends that helper alone:
// the test is marked failed, but its next line still runs, so a first failure can be followed by
// others that merely come from it.
class ProgramTagsScreens : public test::AppRootFixture {
protected:
    void SetUp() override
    {
        test::AppRootFixture::SetUp();
        install({.guest = true});
    }

    // Brings the window to a known start: shown, sized, on the tags section with its tags loaded
    // and nothing still moving. Call it before the other helpers, since it is what sets m_window.
    void startOnTags(int width, int height = 800)
    {
        m_window = start();
        ASSERT_NE(m_window, nullptr);
        m_window->resize(width, height);
        MainPageController& controller = *m_root->controller();
        // The controller takes up the new width some time after the resize, so the section is
        // opened once the layout has been decided and the width has arrived. Navigating earlier
        // could lay the section out for the old size.
        ASSERT_EVENTUALLY(controller.layout() != MainPageController::Layout::loading
                          && controller.windowWidth() == width);
        // Index 2 is the tags section; a later test goes to index 0 to leave it.
        controller.navigateTo(2);
        ASSERT_EVENTUALLY(tags().state().status == TagsStatus::loaded);
        ASSERT_EVENTUALLY(entered());
    }

    TagsBloc& tags() const { return m_locator->ref<TagsBloc>(); }
    OverlayHost& host() const { return *OverlayHost::forWindow(m_window); }

    // Searches from the window's content item and gives null when nothing matches, which the tests
    // use to mean that something is not shown. Look items up again after a change rather than
    // keeping the pointer, because a delegate or sheet may be gone by then.
    QQuickItem* item(const QString& name) const { return test::findItem(m_window->contentItem(), name, true); }
    // A null outer item gives null, so nested lookups such as the edit button inside a card can be
    // chained, and a missing card ends in the assertion in click instead of a crash.
    QQuickItem* inside(QQuickItem* outer, const QString& name) const
    {
        return outer ? test::findItem(outer, name, true) : nullptr;
    }

    void nextFrame() { drawFrame(m_window); }

    // The frame is drawn before the centre is worked out, so that a pending layout change is
    // applied first and the click lands where the item now is.
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        nextFrame();
        clickCentre(m_window, target);
    }
    void click(const QString& name) { click(item(name)); }

    // The section switch has grown in and every overlay has come in.
    bool entered() const
    {
        // The scale is compared with exactly 1.0, the value at which the switch comes to rest. A
        // switcher that is not there yet counts as not entered, so this can be polled from the
        // moment the window starts.
        QQuickItem* switcher = item(QStringLiteral("sectionSwitcher"));
        if (switcher == nullptr || switcher->scale() != 1.0) {
            return false;
        }
        // Other children of the overlay layer are passed over by name. An entry without a progress
        // property reads as 0.0 and so counts as still coming in; with no entries open, the
        // switcher alone decides.
        for (QQuickItem* slot : item(QStringLiteral("overlays"))->childItems()) {
            if (slot->objectName() == QLatin1String("overlayEntry") && slot->property("progress").toDouble() < 1.0) {
                return false;
            }
        }
        return true;
    }

    // The sheet open and in, its name field focused.
    TagEditorSheetState* openedSheet()
    {
        QQuickItem* sheet = nullptr;
        // The fatal assertions return without a value, which a function returning a pointer cannot
        // do, so they sit in a void lambda called on the spot. A failure leaves the lambda only,
        // hence the null check after it.
        [&] { ASSERT_EVENTUALLY((sheet = item(QStringLiteral("tagEditorSheet"))) != nullptr); }();
        if (sheet == nullptr) {
            return nullptr;
        }
        // Key presses go to the item that has the focus, so a caller that types straight after
        // this needs the name field to hold it already. Characters sent sooner could be lost.
        [&] {
            ASSERT_EVENTUALLY(entered() && item(QStringLiteral("tagNameField")) != nullptr
                              && item(QStringLiteral("tagNameField"))->hasActiveFocus());
        }();
        // The result is null if the property does not hold a form of this type, which is why
        // callers assert on it before use.
        return sheet->property("form").value<TagEditorSheetState*>();
    }

    // Replaces the field's text rather than adding to it: without the select-all and Backspace,
    // typing Home over Work could give WorkHome. The keys go to whatever has the focus, so the
    // sheet must be open with its name field active.
    void typeName(const QString& text)
    {
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        test::typeText(m_window, text);
    }

    // Gives an empty string while the card or its label is missing, so it can be polled while the
    // grid is being rebuilt.
    QString cardName(int row) const
    {
        QQuickItem* card = item(QStringLiteral("tagCard%1").arg(row));
        QQuickItem* name = card ? test::findItem(card, QStringLiteral("tagCardName")) : nullptr;
        return name ? name->property("text").toString() : QString();
    }

    // Goes through the bloc rather than the sheet, for tests that just need a tag to exist. The
    // count is read before the event is sent, and the wait is for exactly one more, so calls in a
    // row are taken up one at a time and each id should be new.
    void addTag(const QString& id, const QString& name, qint64 color)
    {
        Tag tag;
        tag.id = id;
        tag.name = name;
        tag.color = color;
        tag.createdAt = QDateTime::currentDateTime();
        const auto before = tags().state().tags.size();
        tags().add(TagAdded{tag});
        ASSERT_EVENTUALLY(tags().state().tags.size() == before + 1);
    }

    // Every card shown has finished fading to the theme's colours.
    bool cardsSettled() const
    {
        // The cards fade on their own after a theme change, so each frame's colour is compared
        // with the theme's present fill. A picture taken before they match would mix the two
        // themes.
        const QColor fill = theme()->colors().surfaceElevated();
        // The loop has no upper bound: cards are numbered without gaps from 0, and the first
        // number with no card ends it. With no cards at all the answer is true, which lets the
        // empty state be photographed too.
        for (int row = 0;; ++row) {
            QQuickItem* card = item(QStringLiteral("tagCard%1").arg(row));
            if (card == nullptr) {
                return true;
            }
            QQuickItem* frame = test::findItem(card, QStringLiteral("frame"));
            if (frame == nullptr || frame->property("color").value<QColor>() != fill) {
                return false;
            }
        }
    }

    // Waits until overlays and cards are at rest, then draws once more so that the grabbed image
    // holds the final state. The name becomes part of the file's name: grid-599-light is saved as
    // tags-grid-599-light.png. A failed save is reported but does not stop the remaining pictures.
    void shoot(const QString& name)
    {
        ASSERT_EVENTUALLY(entered() && cardsSettled());
        nextFrame();
        const QString dir = test::testPath(ORVANE_SHOTS_DIR);
        QDir().mkpath(dir);
        const QImage image = m_window->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QStringLiteral("%1/tags-%2.png").arg(dir, name))) << name.toStdString();
    }

    // Null until startOnTags has run. The fixture only borrows the window that start() returns and
    // does not delete it.
    QQuickWindow* m_window = nullptr;
};

// Builds a one-hour task for today, so a start of 10:00 ends at 11:00. Keep the start before
// 23:00: QTime wraps at midnight, so 23:30 would end at 00:30 of the same date, ahead of its own
// start. The date is read once so that the fields cannot fall on different days.
Activity activity(const QString& id, const QString& title, QStringList tagIds, const QTime& start)
{
    const QDate today = QDate::currentDate();
    Activity a;
    a.id = id;
    a.title = title;
    a.type = ActivityType::task;
    a.createdAt = QDateTime(today, QTime(7, 0));
    a.dueDate = QDateTime(today, QTime(0, 0));
    a.dueTime = QDateTime(today, start);
    a.endTime = QDateTime(today, start.addSecs(3600));
    a.tagIds = std::move(tagIds);
    return a;
}

KnowledgeItem knowledge(const QString& id, const QString& title, QStringList tagIds)
{
    KnowledgeItem k;
    k.id = id;
    k.title = title;
    k.tagIds = std::move(tagIds);
    k.createdAt = QDateTime::currentDateTime();
    // Copied rather than read from the clock again, so a new item has equal times for its creation
    // and its last change.
    k.updatedAt = k.createdAt;
    return k;
}

// Follows one tag through its whole life using the controls on screen, checking the bloc's state,
// the card and, after the edit, the stored record. The later steps depend on the tag left by the
// earlier ones.
TEST_F(ProgramTagsScreens, ATagIsCreatedRenamedRecolouredAndDeleted)
{
    startOnTags(1000);
    ASSERT_NE(item(QStringLiteral("tagsEmptyState")), nullptr);
    EXPECT_EQ(item(QStringLiteral("tagsGrid")), nullptr);

    click(QStringLiteral("tagsCreateFirst"));
    TagEditorSheetState* form = openedSheet();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(item(QStringLiteral("tagEditorTitle"))->property("text").toString(), QStringLiteral("Новый тег"));
    EXPECT_EQ(form->selectedIndex(), 0);
    // Blanks keep the sheet open and send nothing.
    test::typeText(m_window, QStringLiteral("   "));
    click(QStringLiteral("tagSaveButton"));
    nextFrame();
    EXPECT_NE(item(QStringLiteral("tagEditorSheet")), nullptr);
    typeName(QStringLiteral("  Work "));
    click(QStringLiteral("tagSaveButton"));
    // A count of one, together with the name checked below, also shows that the blank save before
    // it added nothing: a tag from that save would have come first in the list.
    ASSERT_EVENTUALLY(tags().state().tags.size() == 1);
    // A copy is kept because the edit replaces the tag in the state, and the id and creation time
    // must be compared with the values from before it.
    const Tag created = tags().state().tags.first();
    EXPECT_EQ(created.name, QStringLiteral("Work"));
    // No swatch was touched, so the tag takes the colour at index 0, the selected index checked
    // when the sheet opened.
    EXPECT_EQ(created.color, 0xFF6366F1);
    ASSERT_EVENTUALLY_EQ(cardName(0), QStringLiteral("Work"));
    ASSERT_EVENTUALLY(item(QStringLiteral("tagEditorSheet")) == nullptr);

    click(inside(item(QStringLiteral("tagCard0")), QStringLiteral("tagEditButton")));
    form = openedSheet();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(item(QStringLiteral("tagEditorTitle"))->property("text").toString(), QStringLiteral("Редактировать тег"));
    EXPECT_EQ(form->name(), QStringLiteral("Work"));
    typeName(QStringLiteral("Home"));
    click(QStringLiteral("tagSwatch3"));
    click(QStringLiteral("tagSaveButton"));
    ASSERT_EVENTUALLY_EQ(cardName(0), QStringLiteral("Home"));
    ASSERT_EVENTUALLY(item(QStringLiteral("tagEditorSheet")) == nullptr);
    const Tag edited = tags().state().tags.first();
    EXPECT_EQ(edited.id, created.id);
    EXPECT_EQ(edited.createdAt, created.createdAt);
    EXPECT_EQ(edited.color, 0xFFEF4444);
    EXPECT_TRUE(edited.updatedAt.has_value());
    // In the box as well.
    const auto stored = QCoro::waitFor(m_locator->ref<TagsRepository>().getTags());
    ASSERT_TRUE(stored.isSuccess());
    ASSERT_EQ(stored.value().size(), 1);
    EXPECT_EQ(stored.value().first().name, QStringLiteral("Home"));

    click(inside(item(QStringLiteral("tagCard0")), QStringLiteral("tagDeleteButton")));
    ASSERT_EVENTUALLY(item(QStringLiteral("questionDialog")) != nullptr);
    EXPECT_TRUE(item(QStringLiteral("questionDialog"))->property("content").toString().contains(QStringLiteral("«Home»")));
    ASSERT_EVENTUALLY(entered());
    // Button 0 cancels and button 1 confirms. Both answers are tried, since a dialog that deleted
    // on either would otherwise pass.
    click(QStringLiteral("questionButton0"));
    ASSERT_EVENTUALLY(item(QStringLiteral("questionDialog")) == nullptr);
    EXPECT_EQ(cardName(0), QStringLiteral("Home")) << "Отмена leaves the tag";

    click(inside(item(QStringLiteral("tagCard0")), QStringLiteral("tagDeleteButton")));
    ASSERT_EVENTUALLY(item(QStringLiteral("questionDialog")) != nullptr && entered());
    click(QStringLiteral("questionButton1"));
    ASSERT_EVENTUALLY(item(QStringLiteral("tagCard0")) == nullptr);
    EXPECT_TRUE(tags().state().tags.isEmpty());
    EXPECT_NE(item(QStringLiteral("tagsEmptyState")), nullptr);
}

// On a full disk a rename keeps the sheet open with what was typed and says
// why, and a deletion is told by the window; the card shows the tag as
// stored. With room again the same save stores the rename and closes.
TEST_F(ProgramTagsScreens, AFailedTagWriteIsToldAndWhatWasTypedIsKept)
{
    startOnTags(1000);
    addTag(QStringLiteral("t-work"), QStringLiteral("Work"), 0xFF6366F1);
    ASSERT_EVENTUALLY_EQ(cardName(0), QStringLiteral("Work"));
    QSignalSpy posted(host().snackbars(), &SnackbarQueue::posted);
    // Gives the name only when the read succeeds with exactly one tag, and an empty string
    // otherwise. A half-written change that lost the tag or left a second one therefore fails the
    // comparison too.
    const auto storedName = [this] {
        const auto stored = QCoro::waitFor(m_locator->ref<TagsRepository>().getTags());
        return stored.isSuccess() && stored.value().size() == 1 ? stored.value().first().name : QString();
    };
    // The faults are switched on after addTag, whose own write would otherwise be refused. They
    // stay on for both the button's save and the one made by Escape.
    m_files->appendHalfBeforeFailing = true;
    m_files->failAppendsToBox = 1000;

    click(inside(item(QStringLiteral("tagCard0")), QStringLiteral("tagEditButton")));
    TagEditorSheetState* form = openedSheet();
    ASSERT_NE(form, nullptr);
    typeName(QStringLiteral("Home"));
    click(QStringLiteral("tagSaveButton"));
    ASSERT_EVENTUALLY_EQ(posted.count(), 1);
    EXPECT_EQ(posted.last().at(0).toInt(), static_cast<int>(SnackbarQueue::Error));
    EXPECT_EQ(posted.last().at(1).toString(), QStringLiteral("Не удалось обновить тег"));
    // The message may be posted before the handler has ended. Waiting for the handlers to finish
    // makes the next checks see the outcome, not a sheet that is still about to close.
    ASSERT_EVENTUALLY(tags().runningHandlers() == 0);
    ASSERT_NE(item(QStringLiteral("tagEditorSheet")), nullptr) << "the sheet stays";
    EXPECT_EQ(form->name(), QStringLiteral("Home"));
    EXPECT_EQ(cardName(0), QStringLiteral("Work"));
    EXPECT_EQ(storedName(), QStringLiteral("Work"));
    // Escape saves as the button does: refused again, the sheet stays.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_EVENTUALLY_EQ(posted.count(), 2);
    ASSERT_EVENTUALLY(tags().runningHandlers() == 0);
    ASSERT_NE(item(QStringLiteral("tagEditorSheet")), nullptr);

    // With room the same save stores it and closes.
    m_files->failAppendsToBox = 0;
    // Nothing is typed again, so the name stored now can come only from what the sheet kept
    // through two refusals.
    click(QStringLiteral("tagSaveButton"));
    ASSERT_EVENTUALLY(item(QStringLiteral("tagEditorSheet")) == nullptr && entered());
    ASSERT_EVENTUALLY_EQ(cardName(0), QStringLiteral("Home"));
    EXPECT_EQ(storedName(), QStringLiteral("Home"));

    m_files->failAppendsToBox = 1000;
    click(inside(item(QStringLiteral("tagCard0")), QStringLiteral("tagDeleteButton")));
    ASSERT_EVENTUALLY(item(QStringLiteral("questionDialog")) != nullptr && entered());
    click(QStringLiteral("questionButton1"));
    // The count goes from 2 straight to 3 with the deletion's text last, which also shows that the
    // successful save in between posted nothing.
    ASSERT_EVENTUALLY_EQ(posted.count(), 3);
    EXPECT_EQ(posted.last().at(1).toString(), QStringLiteral("Не удалось удалить тег"));
    ASSERT_EVENTUALLY(item(QStringLiteral("questionDialog")) == nullptr && entered());
    EXPECT_EQ(cardName(0), QStringLiteral("Home"));
    EXPECT_EQ(storedName(), QStringLiteral("Home"));
    m_files->failAppendsToBox = 0;
}

// Opens the sheet in two ways, by the shell's add and by a request made while another section is
// in front, and pairs them with the two ways out: an untouched sheet leaves no tag, a typed name
// does.
TEST_F(ProgramTagsScreens, TheShellsAddOpensTheSheetOnTheTagsSectionAndFromAnother)
{
    startOnTags(1000);
    m_root->controller()->add();
    ASSERT_NE(openedSheet(), nullptr);
    // Untouched, a dismissal just closes it.
    host().dismissTop();
    ASSERT_EVENTUALLY(item(QStringLiteral("tagEditorSheet")) == nullptr);
    EXPECT_TRUE(tags().state().tags.isEmpty());

    m_root->controller()->navigateTo(0);
    ASSERT_EVENTUALLY(entered());
    m_root->shellRequests()->showTagEditor();
    ASSERT_NE(openedSheet(), nullptr);
    // A name typed and Escape: kept, not lost.
    test::typeText(m_window, QStringLiteral("Errands"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_EVENTUALLY(tags().state().tags.size() == 1);
    EXPECT_EQ(tags().state().tags.first().name, QStringLiteral("Errands"));
    ASSERT_EVENTUALLY(item(QStringLiteral("tagEditorSheet")) == nullptr);
}

// Each list gets one entry with the tag and one without, so the counts of one further down prove
// filtering and not merely loading. The page stays open until the last tap, so the item found for
// it is used throughout.
TEST_F(ProgramTagsScreens, ACardOpensTheTagsPageWithItsActivitiesAndItems)
{
    startOnTags(1000, 900);
    addTag(QStringLiteral("t-work"), QStringLiteral("Work"), 0xFF3B82F6);
    ActivitiesBloc& activities = m_locator->ref<ActivitiesBloc>();
    activities.add(AddActivityEvent{activity("a-tagged", "Report", {"t-work"}, QTime(10, 0))});
    activities.add(AddActivityEvent{activity("a-other", "Gym", {"t-home"}, QTime(12, 0))});
    KnowledgeBloc& knowledgeBloc = m_locator->ref<KnowledgeBloc>();
    knowledgeBloc.add(AddKnowledgeItemEvent{knowledge("k-tagged", "Plan", {"t-work"})});
    knowledgeBloc.add(AddKnowledgeItemEvent{knowledge("k-other", "Recipes", {})});
    // The lambda is called anew at each poll. While a bloc is in some state other than loaded,
    // get_if gives null and the wait goes on.
    ASSERT_EVENTUALLY([&] {
        const auto* a = std::get_if<ActivitiesLoaded>(&activities.state());
        const auto* k = std::get_if<KnowledgeLoaded>(&knowledgeBloc.state());
        return a && a->activities.size() == 2 && k && k->items.size() == 2;
    }());

    click(QStringLiteral("tagCard0"));
    ASSERT_EVENTUALLY(m_root->router()->location() == QStringLiteral("/tags/t-work"));
    ASSERT_EVENTUALLY(item(QStringLiteral("tagDetailPage")) != nullptr && entered());
    QQuickItem* page = item(QStringLiteral("tagDetailPage"));
    EXPECT_EQ(inside(page, QStringLiteral("tagDetailName"))->property("text").toString(), QStringLiteral("Work"));
    EXPECT_NE(inside(page, QStringLiteral("tagsBackButton")), nullptr) << "pushed: the way back shows";
    // Found by type among the page's QObject children, since the controller is not a visual item
    // that the name search could reach.
    auto* timeline = page->findChild<TimelineController*>();
    ASSERT_NE(timeline, nullptr);
    ASSERT_EVENTUALLY(timeline->activities().size() == 1);
    EXPECT_EQ(timeline->activities().first().id, QStringLiteral("a-tagged"));
    ASSERT_EVENTUALLY_EQ(inside(page, QStringLiteral("tagKnowledgeCount"))->property("text").toString(),
                         QStringLiteral("1"));

    // Seven days chosen, then the activity changes: the grid stays at seven.
    timeline->pickDisplayMode(1);
    timeline->sliderMoved(7);
    ASSERT_EQ(timeline->daysCount(), 7);
    // A copy with the same id, so the event changes the existing activity; the count staying at
    // one shows that no second one was added.
    Activity moved = timeline->activities().first();
    moved.title = QStringLiteral("Report, final");
    activities.add(UpdateActivityEvent{moved});
    ASSERT_EVENTUALLY(timeline->activities().first().title == QStringLiteral("Report, final"));
    EXPECT_EQ(timeline->daysCount(), 7);
    EXPECT_EQ(timeline->activities().size(), 1);
    // The page's own state must agree with the timeline. It is read as a plain QObject property,
    // so the test needs no knowledge of its type.
    EXPECT_EQ(page->property("pageState").value<QObject*>()->property("daysCount").toInt(), 7);

    // A long press on the node stars the item; a second one takes it back.
    auto* canvas = page->findChild<KnowledgeGraphCanvas*>();
    ASSERT_NE(canvas, nullptr);
    // The node's place is turned into a point on screen below, so the graph must have come to rest
    // first, or the press would land where the node used to be. The single node is the tagged
    // item.
    ASSERT_EVENTUALLY_WITHIN(canvas->isSettled() && canvas->model().nodes().size() == 1, kGraphRestMs);
    // Searches the bloc's current list at each call, because a change to the item gives a new
    // state. It relies on the items having been loaded, which the wait near the top of the test
    // ensures.
    const auto favourite = [&] {
        const auto* k = std::get_if<KnowledgeLoaded>(&knowledgeBloc.state());
        const auto it = std::find_if(k->items.begin(), k->items.end(), [](const KnowledgeItem& i) { return i.id == "k-tagged"; });
        return it != k->items.end() && it->isFavorite;
    };
    for (const bool expected : {true, false}) {
        const GraphNode& node = canvas->model().nodes()[0];
        // Node positions are in the graph's own coordinates: the transform takes them to the
        // canvas, and mapToScene from there to the window, where mouse events are sent. The point
        // is worked out afresh for each press.
        const QPoint at = canvas->mapToScene(canvas->transform().toView({node.x, node.y})).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, at);
        // The button is released only once the canvas reports a hold. Released sooner, the press
        // would count as a tap, which opens the editor instead of starring.
        ASSERT_EVENTUALLY(canvas->isHolding());
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, at);
        ASSERT_EVENTUALLY(favourite() == expected);
    }
    EXPECT_EQ(inside(page, QStringLiteral("graphShowList")), nullptr) << "no list here";
    EXPECT_EQ(inside(page, QStringLiteral("graphShowFavorites")), nullptr);

    // A tap opens the item in the editor.
    ASSERT_EVENTUALLY_WITHIN(canvas->isSettled(), kGraphRestMs);
    const GraphNode& node = canvas->model().nodes()[0];
    QTest::mouseClick(m_window, Qt::LeftButton, {}, canvas->mapToScene(canvas->transform().toView({node.x, node.y})).toPoint());
    ASSERT_EVENTUALLY(m_root->router()->location() == QStringLiteral("/knowledge/k-tagged"));
}

// The month calendar of the tag's page keeps the tag's name above it, and
// neither the back button nor the mode pill lies over the name, the weekday
// row or the month's title, narrow or wide.
TEST_F(ProgramTagsScreens, TheTagsMonthKeepsItsHeaderClearOfTheButtons)
{
    // Gives an item's rectangle in window coordinates, so that items with different parents can be
    // compared.
    const auto sceneRect = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    startOnTags(500, 820);
    addTag(QStringLiteral("t-garden"), QStringLiteral("Garden"), 0xFFEF4444);
    click(QStringLiteral("tagCard0"));
    ASSERT_EVENTUALLY(item(QStringLiteral("tagDetailPage")) != nullptr && entered());
    QQuickItem* page = item(QStringLiteral("tagDetailPage"));
    auto* timeline = page->findChild<TimelineController*>();
    ASSERT_NE(timeline, nullptr);
    timeline->pickDisplayMode(2);
    QQuickItem* nav = test::findItem(page, QStringLiteral("floatingNav"));
    ASSERT_NE(nav, nullptr);
    // Begins at the width the window already has, then widens it. The items are looked up again in
    // each round, since the resize may rebuild the page's layout.
    for (const int width : {500, 1000}) {
        SCOPED_TRACE(width);
        m_window->resize(width, 820);
        ASSERT_EVENTUALLY(m_root->controller()->windowWidth() == width);
        QQuickItem* weekdays = nullptr;
        ASSERT_EVENTUALLY((weekdays = inside(page, QStringLiteral("weekdayRow"))) != nullptr);
        // The buttons are judged once the navigation has faded in completely, as that is when they
        // could cover something.
        ASSERT_EVENTUALLY(nav->opacity() == 1.0);
        QQuickItem* name = nullptr;
        ASSERT_EVENTUALLY((name = inside(page, QStringLiteral("tagDetailName"))) != nullptr)
            << "the tag's name shows over its month";
        nextFrame();
        EXPECT_EQ(name->property("text").toString(), QStringLiteral("Garden"));
        QQuickItem* monthTitle = inside(page, QStringLiteral("monthTitle"));
        QQuickItem* back = inside(page, QStringLiteral("tagsBackButton"));
        ASSERT_TRUE(monthTitle && back);
        QList<QQuickItem*> buttons{back};
        // A std::function, because the lambda has to call itself by name. An invisible item ends
        // its branch, so pills that are not shown are never measured.
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* at) {
            if (!at->isVisible()) {
                return;
            }
            if (at->objectName() == QLatin1String("floatingPill")) {
                buttons.append(at);
            }
            for (QQuickItem* child : at->childItems()) {
                collect(child);
            }
        };
        collect(nav);
        // The back button is already in the list, so more than one means that at least one pill
        // was found. Without this the loop below could pass with no pill checked.
        ASSERT_GT(buttons.size(), 1);
        const QRectF header = sceneRect(inside(page, QStringLiteral("tagHeader")));
        EXPECT_LE(header.bottom(), sceneRect(weekdays).top());
        for (QQuickItem* button : std::as_const(buttons)) {
            // QRectF does not count rectangles that merely share an edge as intersecting, so a
            // button may touch the row or the title but not overlap it.
            const QRectF at = sceneRect(button);
            EXPECT_FALSE(at.intersects(sceneRect(weekdays))) << qPrintable(button->objectName());
            EXPECT_FALSE(at.intersects(sceneRect(monthTitle))) << qPrintable(button->objectName());
            if (button != back) {
                EXPECT_FALSE(at.intersects(sceneRect(name))) << "the pill over the name";
            }
        }
    }
}

// A tag name longer than the room it is given is cut with an ellipsis: on
// a note's card in the knowledge grid the chip stays inside its cell, and on
// the note's details the chip and its close mark stay inside the panel. The
// chips drew the whole name, running over the neighbouring cards and out of
// the dialog.
TEST_F(ProgramTagsScreens, ALongTagNameIsCutInsideTheNotesChips)
{
    startOnTags(900, 700);
    const QString longName = QStringLiteral("A tag name that keeps going well past the card it is drawn on, "
                                            "and past the details dialog too, word after word after word");
    addTag(QStringLiteral("t-long"), longName, 0xFF22C55E);
    KnowledgeBloc& knowledgeBloc = m_locator->ref<KnowledgeBloc>();
    const KnowledgeItem note = knowledge(QStringLiteral("k-long"), QStringLiteral("Plan"), {QStringLiteral("t-long")});
    knowledgeBloc.add(AddKnowledgeItemEvent{note});
    ASSERT_EVENTUALLY([&] {
        const auto* k = std::get_if<KnowledgeLoaded>(&knowledgeBloc.state());
        return k && k->items.size() == 1;
    }());

    // The inside of `outer` holds `inner` from its left edge to its right.
    const auto within = [](QQuickItem* inner, QQuickItem* outer) {
        // Compares the horizontal edges only, in the outer item's coordinates. Half a pixel is
        // allowed on the right for fractional layout: in an outer item 200 wide, a right edge at
        // 200.4 passes and one at 200.6 fails.
        const QRectF box = inner->mapRectToItem(outer, QRectF(0, 0, inner->width(), inner->height()));
        return box.left() >= 0 && box.right() <= outer->width() + 0.5;
    };

    KnowledgeBasePageState* section = openKnowledgeSection(m_window);
    ASSERT_NE(section, nullptr);
    // The note's card is looked for in the list view, so the section is switched to it before its
    // cell is awaited.
    section->setShowList(true);
    QQuickItem* cell = nullptr;
    ASSERT_EVENTUALLY((cell = item(QStringLiteral("gridCell_k-long"))) != nullptr && entered());
    nextFrame();
    QQuickItem* cardChip = inside(cell, QStringLiteral("cardTagChip"));
    ASSERT_NE(cardChip, nullptr);
    // This local hides the fixture's cardName method for the rest of the test.
    QQuickItem* cardName = inside(cardChip, QStringLiteral("tagName"));
    ASSERT_NE(cardName, nullptr);
    EXPECT_EQ(cardName->property("text").toString(), longName) << "the whole name is kept, only drawn cut";
    EXPECT_TRUE(within(cardChip, cell)) << "chip " << cardChip->width() << " wide in a cell " << cell->width();
    EXPECT_TRUE(within(cardName, cardChip));
    // Shows that the text really was cut. If the cell were wide enough for the whole name, the
    // width checks above would pass without testing anything.
    EXPECT_TRUE(cardName->property("truncated").toBool());

    m_root->router()->pushLocation(QStringLiteral("/knowledge/k-long"), QVariantMap{{"item", QVariant::fromValue(note)}});
    ASSERT_EVENTUALLY(m_root->router()->depth() == 2 && item(QStringLiteral("editorDetailsButton")) != nullptr);
    click(QStringLiteral("editorDetailsButton"));
    QQuickItem* detailsChip = nullptr;
    ASSERT_EVENTUALLY((detailsChip = item(QStringLiteral("detailsTagChip0"))) != nullptr && entered());
    nextFrame();
    QQuickItem* chips = detailsChip->parentItem();
    ASSERT_NE(chips, nullptr);
    // A chip of no width in a parent of no width would satisfy the check that follows, so the
    // parent must have some width first.
    EXPECT_GT(chips->width(), 0);
    EXPECT_TRUE(within(detailsChip, chips)) << "chip " << detailsChip->width() << " wide in " << chips->width();
    // The chip's content is measured separately, because a chip held to the right width could
    // still have its name and close mark sticking out of it.
    QQuickItem* chipRow = inside(detailsChip, QStringLiteral("detailsTagChipContent"));
    ASSERT_NE(chipRow, nullptr);
    EXPECT_TRUE(within(chipRow, detailsChip)) << "the close mark inside the chip";
}

// Walks the same screens in both themes, so each round must leave the data and the route as it
// found them: the sheets and the dialog are dismissed without an answer, and the tag's page is
// popped.
TEST_F(ProgramTagsScreens, Pictures)
{
    const std::pair<UiTheme::Mode, const char*> themes[] = {{UiTheme::Light, "light"}, {UiTheme::Dark, "dark"}};
    startOnTags(599, 820);
    for (const auto& [mode, name] : themes) {
        theme()->setMode(mode);
        // Ends the theme's own fade at once. The cards' fade is separate and is awaited when the
        // picture is taken.
        theme()->finishAnimation();
        shoot(QStringLiteral("empty-%1").arg(QLatin1String(name)));
    }
    const std::pair<const char*, qint64> names[] = {
        {"Работа", 0xFF6366F1}, {"Дом", 0xFF22C55E}, {"Здоровье и спорт по утрам", 0xFFEF4444},
        {"Учёба", 0xFF3B82F6}, {"Путешествия", 0xFFF97316}, {"Книги", 0xFF8B5CF6},
        {"Финансы", 0xFFEAB308}, {"Идеи", 0xFF14B8A6},
    };
    int n = 0;
    for (const auto& [tagName, color] : names) {
        // The counter goes up before it is used, so the ids run from t1 to t8. The first tag is
        // thus t1, the id that the activities and items below carry.
        addTag(QStringLiteral("t%1").arg(++n), QString::fromUtf8(tagName), color);
    }
    ActivitiesBloc& activities = m_locator->ref<ActivitiesBloc>();
    activities.add(AddActivityEvent{activity("a1", "Отчёт за неделю", {"t1"}, QTime(9, 0))});
    activities.add(AddActivityEvent{activity("a2", "Созвон с командой", {"t1"}, QTime(11, 30))});
    KnowledgeBloc& knowledgeBloc = m_locator->ref<KnowledgeBloc>();
    knowledgeBloc.add(AddKnowledgeItemEvent{knowledge("k1", "План проекта", {"t1"})});
    knowledgeBloc.add(AddKnowledgeItemEvent{knowledge("k2", "Заметки встречи", {"t1"})});
    knowledgeBloc.add(AddKnowledgeItemEvent{knowledge("k3", "Идеи для релиза", {"t1"})});

    for (const auto& [mode, name] : themes) {
        theme()->setMode(mode);
        theme()->finishAnimation();
        const QString suffix = QLatin1String(name);
        for (const int width : {599, 1400, 1800}) {
            m_window->resize(width, 820);
            ASSERT_EVENTUALLY(m_root->controller()->windowWidth() == width);
            ASSERT_EVENTUALLY_EQ(cardName(0), QStringLiteral("Работа"));
            shoot(QStringLiteral("grid-%1-%2").arg(width).arg(suffix));
        }
        m_window->resize(1000, 820);
        ASSERT_EVENTUALLY(m_root->controller()->windowWidth() == 1000);
        m_root->controller()->add();
        ASSERT_NE(openedSheet(), nullptr);
        shoot(QStringLiteral("editor-new-%1").arg(suffix));
        host().dismissTop();
        ASSERT_EVENTUALLY(item(QStringLiteral("tagEditorSheet")) == nullptr);
        click(inside(item(QStringLiteral("tagCard2")), QStringLiteral("tagEditButton")));
        ASSERT_NE(openedSheet(), nullptr);
        shoot(QStringLiteral("editor-edit-%1").arg(suffix));
        host().dismissTop();
        ASSERT_EVENTUALLY(item(QStringLiteral("tagEditorSheet")) == nullptr);
        click(inside(item(QStringLiteral("tagCard1")), QStringLiteral("tagDeleteButton")));
        ASSERT_EVENTUALLY(item(QStringLiteral("questionDialog")) != nullptr);
        shoot(QStringLiteral("delete-%1").arg(suffix));
        host().dismissTop();
        ASSERT_EVENTUALLY(item(QStringLiteral("questionDialog")) == nullptr);

        click(QStringLiteral("tagCard0"));
        ASSERT_EVENTUALLY(item(QStringLiteral("tagDetailPage")) != nullptr);
        auto* canvas = item(QStringLiteral("tagDetailPage"))->findChild<KnowledgeGraphCanvas*>();
        // Three nodes, as the three items k1 to k3 all carry t1. Waiting for the count as well as
        // for rest avoids a picture of a graph that is still short of items.
        ASSERT_EVENTUALLY_WITHIN(canvas->isSettled() && canvas->model().nodes().size() == 3, kGraphRestMs);
        // The header above the timeline, as the page opens before it scrolls to now.
        QQuickItem* scroller = item(QStringLiteral("timelineScroller"));
        ASSERT_NE(scroller, nullptr);
        QObject* scrolling = item(QStringLiteral("tagDetailPage"))->findChild<QObject*>(QStringLiteral("scrollAnimation"));
        ASSERT_NE(scrolling, nullptr);
        // The opening scroll must have ended before the position is set to 0, or the running
        // animation would move the timeline away from the top again.
        ASSERT_EVENTUALLY(!scrolling->property("running").toBool());
        scroller->setProperty("contentY", 0);
        QQuickItem* pill = test::findItem(item(QStringLiteral("tagDetailPage")), QStringLiteral("floatingNav"));
        ASSERT_NE(pill, nullptr);
        // At the top of the timeline the floating navigation fades out, and waiting for it to
        // reach zero keeps a half-faded pill out of the picture.
        ASSERT_EVENTUALLY(pill->opacity() == 0.0);
        shoot(QStringLiteral("detail-%1").arg(suffix));
        m_root->router()->pop();
        // The next round starts by resizing the grid and clicking its cards, so the page must be
        // gone and the section back at rest.
        ASSERT_EVENTUALLY(item(QStringLiteral("tagDetailPage")) == nullptr && entered());
    }
    // The loop ends in the dark theme, so the light one is put back before the test finishes.
    theme()->setMode(UiTheme::Light);
    theme()->finishAnimation();
}

} // namespace
} // namespace orvane
