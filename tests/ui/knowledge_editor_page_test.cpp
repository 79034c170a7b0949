// The knowledge editor page's rules without a window: what restarts the
// autosave, what a save writes, when a stored version is taken over, the
// title checks on every road out, the stand-in title, deletion, the flush
// when the page goes, the window's close, the toolbar actions and the
// details panel's tag card.
// Clock and timers are fakes; saves land in a list.
#include "app/shell/page_navigator.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/editor_bottom_toolbar.h"
#include "core/widgets/page_stack.h"
#include "features/activities/presentation/detail/link_picker_state.h"
#include "knowledge_block_editor_controller.h"
#include "knowledge_details_panel.h"
#include "knowledge_editor_page_controller.h"

#include "support/fake_clock.h"
#include "ui/support/fake_timers.h"
#include "ui/support/knowledge_holders.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane {
namespace {

using Page = KnowledgeEditorPageController;
using Editor = KnowledgeBlockEditorController;

const QString kLongTitle = QString(201, QLatin1Char('x'));
const QString kTooLongMessage = QStringLiteral("Название должно содержать максимум 200 символов");

class EditorPageRules : public ::testing::Test {
protected:
    KnowledgeItem existing() const
    {
        KnowledgeItem item;
        item.id = QStringLiteral("k1");
        item.title = QStringLiteral("Заметка");
        item.content = QStringLiteral("{\"version\":1,\"blocks\":[]}");
        item.tagIds = {QStringLiteral("t1"), QStringLiteral("t2")};
        item.categoryId = QStringLiteral("c");
        item.tags = {QStringLiteral("old")};
        item.iconName = QStringLiteral("star");
        item.createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
        item.updatedAt = QDateTime(QDate(2026, 12, 2), QTime(8, 0));
        item.sortOrder = 4;
        item.isFavorite = true;
        item.isFullWidth = true;
        return item;
    }

    // The page opened on `item` (none: a new one), with its own entry.
    void open(std::optional<KnowledgeItem> item, bool withDelete = true)
    {
        KnowledgeEditorArgs args;
        args.item = item;
        args.save = KnowledgeEditorArgs::Save::given;
        args.onSave = [this](const KnowledgeItem& saved) { this->saved.push_back(saved); };
        if (withDelete) {
            args.onDelete = [this](const QString& id) { deleted.append(id); };
        }
        callbacks = std::make_unique<KnowledgeEditorCallbacks>(std::move(args), nullptr);
        entry = std::make_unique<PageEntry>(PageEntry::Instant, QUrl(), nullptr, QVariantMap(), nullptr);
        page = std::make_unique<Page>(clock, timers);
        page->setCallbacks(callbacks.get());
        page->setEntry(entry.get());
        page->setKnowledgeBloc(&holders.knowledge);
        page->setSettingsBloc(&holders.settings);
        page->setTagsBloc(&holders.tags);
        messages = std::make_unique<QSignalSpy>(page.get(), &Page::message);
    }

    int saves() const { return static_cast<int>(saved.size()); }

    test::FakeClock clock;
    test::FakeTimerFactory timers{clock};
    test::KnowledgeHolders holders{clock};
    std::vector<KnowledgeItem> saved;
    QStringList deleted;
    std::unique_ptr<KnowledgeEditorCallbacks> callbacks;
    std::unique_ptr<PageEntry> entry;
    std::unique_ptr<Page> page;
    std::unique_ptr<QSignalSpy> messages;
};

struct RestartCase {
    const char* name;
    std::function<void(Page&)> change;
    int writes; // after 1500 ms of quiet
};

TEST_F(EditorPageRules, WhatRestartsTheAutosave)
{
    const RestartCase cases[] = {
        {"title", [](Page& p) { p.titleEdited(QStringLiteral("Новое")); }, 1},
        {"caret in the title", [](Page& p) { p.titleCaretMoved(); }, 1},
        {"content", [](Page& p) { p.contentEdited(QStringLiteral("{}")); }, 1},
        {"star twice", [](Page& p) { p.toggleFavorite(); p.toggleFavorite(); }, 1},
        {"panel closed unchanged",
         [](Page& p) { p.detailsClosed(p.tagIds(), p.icon(), p.isFullWidth()); }, 1},
        {"the full-width switch",
         [](Page& p) { KnowledgeDetailsPanel(p, true).setFullWidth(!p.isFullWidth()); }, 0},
        {"an equal title", [](Page& p) { p.titleEdited(p.title()); }, 0},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        saved.clear();
        open(existing());
        c.change(*page);
        timers.advance(1499);
        EXPECT_EQ(saves(), 0);
        timers.advance(1);
        EXPECT_EQ(saves(), c.writes);
        timers.advance(5000);
        EXPECT_EQ(saves(), c.writes) << "one write per burst";
    }

    // A change within the wait restarts it: two edits 1000 ms apart write
    // once, 1500 ms after the second, with the final values.
    saved.clear();
    open(existing());
    page->toggleFavorite();
    timers.advance(1000);
    page->toggleFavorite();
    timers.advance(1499);
    EXPECT_EQ(saves(), 0);
    timers.advance(1);
    ASSERT_EQ(saves(), 1);
    EXPECT_TRUE(saved[0].isFavorite);
}

// A title is untitled while it is the stand-in a new note starts with,
// whether the note is new or was stored so; anything else typed is a title.
TEST_F(EditorPageRules, ATitleIsUntitledWhileItIsTheNewNotesStandIn)
{
    open(std::nullopt);
    EXPECT_EQ(page->title(), Page::kNewTitle);
    EXPECT_TRUE(page->isUntitled());
    QSignalSpy changed(page.get(), &Page::titleChanged);
    page->titleEdited(QStringLiteral("План"));
    EXPECT_FALSE(page->isUntitled());
    EXPECT_EQ(changed.count(), 1);
    page->titleEdited(Page::kNewTitle);
    EXPECT_TRUE(page->isUntitled());

    KnowledgeItem stored = existing();
    open(stored);
    EXPECT_FALSE(page->isUntitled());
    stored.title = Page::kNewTitle;
    open(stored);
    EXPECT_TRUE(page->isUntitled());
}

TEST_F(EditorPageRules, ASaveWritesEveryFieldOfTheItem)
{
    // A new item: a millisecond id and now as its creation time.
    open(std::nullopt);
    EXPECT_EQ(page->title(), QStringLiteral("Без названия"));
    EXPECT_EQ(page->appBarTitle(), QStringLiteral("Без названия"));
    EXPECT_FALSE(page->canDelete());
    clock.advanceMs(250);
    ASSERT_TRUE(page->save());
    ASSERT_EQ(saves(), 1);
    KnowledgeItem first = saved[0];
    EXPECT_EQ(first.id, QString::number(clock.now().addMSecs(-250).toMSecsSinceEpoch()));
    EXPECT_EQ(first.title, QStringLiteral("Без названия"));
    EXPECT_EQ(first.content, QString());
    EXPECT_EQ(first.createdAt, clock.now().addMSecs(-250));
    EXPECT_EQ(first.updatedAt, clock.now());
    EXPECT_FALSE(first.sortOrder.has_value());
    EXPECT_FALSE(first.iconName.has_value());
    EXPECT_FALSE(first.categoryId.has_value());
    EXPECT_TRUE(first.tagIds.isEmpty());
    EXPECT_FALSE(first.isFavorite);
    EXPECT_FALSE(first.isFullWidth);
    page->titleEdited(QStringLiteral(" "));
    EXPECT_EQ(page->appBarTitle(), QStringLiteral("Новая запись"));
    // The next save keeps the id and creation time.
    clock.advanceMs(1000);
    page->titleEdited(QStringLiteral("  План  "));
    EXPECT_EQ(page->appBarTitle(), QStringLiteral("План"));
    ASSERT_TRUE(page->save());
    EXPECT_EQ(saved[1].id, first.id);
    EXPECT_EQ(saved[1].createdAt, first.createdAt);
    EXPECT_EQ(saved[1].title, QStringLiteral("План"));

    // An existing item: its own id, creation time and order; the title
    // trimmed; free-text tags and the category dropped; the icon by name.
    saved.clear();
    open(existing());
    EXPECT_TRUE(page->canDelete());
    page->titleEdited(QStringLiteral(" Заметка 2 "));
    page->contentEdited(QStringLiteral("{\"version\":1,\"blocks\":[{}]}"));
    page->detailsClosed({QStringLiteral("t2")}, AppIcons::iconFromName(QStringLiteral("book")), false);
    ASSERT_TRUE(page->save());
    const KnowledgeItem& item = saved[0];
    EXPECT_EQ(item.id, QStringLiteral("k1"));
    EXPECT_EQ(item.title, QStringLiteral("Заметка 2"));
    EXPECT_EQ(item.content, QStringLiteral("{\"version\":1,\"blocks\":[{}]}"));
    EXPECT_TRUE(item.tags.isEmpty());
    EXPECT_FALSE(item.categoryId.has_value());
    EXPECT_EQ(item.iconName, QStringLiteral("book"));
    EXPECT_EQ(item.tagIds, QStringList{QStringLiteral("t2")});
    EXPECT_EQ(item.createdAt, existing().createdAt);
    EXPECT_EQ(item.updatedAt, clock.now());
    EXPECT_EQ(item.sortOrder, 4);
    EXPECT_TRUE(item.isFavorite);
    EXPECT_FALSE(item.isFullWidth);
    // A cleared icon writes no name.
    page->detailsClosed({}, std::nullopt, false);
    ASSERT_TRUE(page->save());
    EXPECT_FALSE(saved[1].iconName.has_value());
}

TEST_F(EditorPageRules, ANewerStoredVersionIsTakenOverOnlyWhenNothingIsPending)
{
    holders.start();
    open(existing());
    QSignalSpy titles(page.get(), &Page::titleChanged);
    KnowledgeItem stored = existing();

    // Equal time stamp: nothing.
    stored.title = QStringLiteral("Чужое");
    holders.stored({stored});
    EXPECT_EQ(page->title(), QStringLiteral("Заметка"));

    // Later: title, content, favourite, tags and icon, not full width.
    stored.updatedAt = stored.updatedAt->addSecs(60);
    stored.content = QStringLiteral("{\"version\":1,\"blocks\":[]} ");
    stored.isFavorite = false;
    stored.tagIds = {QStringLiteral("t3")};
    stored.iconName = QStringLiteral("book");
    stored.isFullWidth = false;
    holders.stored({stored});
    EXPECT_EQ(page->title(), QStringLiteral("Чужое"));
    EXPECT_EQ(page->content(), stored.content);
    EXPECT_FALSE(page->isFavorite());
    EXPECT_EQ(page->tagIds(), QStringList{QStringLiteral("t3")});
    EXPECT_EQ(page->iconName(), QStringLiteral("book"));
    EXPECT_TRUE(page->isFullWidth());
    // Its new title is written once more, as any title change is.
    EXPECT_TRUE(page->isAutosavePending());
    timers.advance(1500);
    ASSERT_EQ(saves(), 1);
    EXPECT_EQ(saved[0].title, QStringLiteral("Чужое"));

    // The copy of that save comes back stamped later: only the time stamp
    // moves; the title is not set again and nothing is written.
    KnowledgeItem echo = saved[0];
    echo.updatedAt = echo.updatedAt->addMSecs(5);
    titles.clear();
    holders.stored({echo});
    EXPECT_EQ(titles.count(), 0);
    EXPECT_FALSE(page->isAutosavePending());
    timers.advance(5000);
    EXPECT_EQ(saves(), 1);
    // A version stamped before the echo is older now.
    KnowledgeItem between = echo;
    between.title = QStringLiteral("Старое");
    between.updatedAt = echo.updatedAt->addMSecs(-1);
    holders.stored({between});
    EXPECT_EQ(page->title(), QStringLiteral("Чужое"));

    // While an autosave is pending, a newer version is ignored for good.
    page->contentEdited(QStringLiteral("{}"));
    KnowledgeItem later = echo;
    later.title = QStringLiteral("Позже");
    later.updatedAt = echo.updatedAt->addSecs(60);
    holders.stored({later});
    EXPECT_EQ(page->title(), QStringLiteral("Чужое"));
    timers.advance(1500);
    EXPECT_EQ(saved.back().title, QStringLiteral("Чужое"));

    // A stored item without a time stamp, or another id: nothing.
    KnowledgeItem unstamped = later;
    unstamped.updatedAt.reset();
    unstamped.title = QStringLiteral("Без времени");
    holders.stored({unstamped});
    EXPECT_EQ(page->title(), QStringLiteral("Чужое"));

    // A page opened without an item never takes over, even after a save.
    open(std::nullopt);
    ASSERT_TRUE(page->save());
    KnowledgeItem mine = saved.back();
    mine.title = QStringLiteral("Другое");
    mine.updatedAt = mine.updatedAt->addSecs(60);
    holders.stored({mine});
    EXPECT_EQ(page->title(), QStringLiteral("Без названия"));
}

struct TitleCase {
    const char* name;
    QString title;
    QString message; // shown by the back roads
};

TEST_F(EditorPageRules, BlankAndTooLongTitlesAreRefusedOnEveryRoadAndKept)
{
    const TitleCase cases[] = {
        {"blank", QStringLiteral("   "), QStringLiteral("Пожалуйста, введите название")},
        {"201 characters", kLongTitle, kTooLongMessage},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        saved.clear();
        open(existing());
        page->titleEdited(c.title);

        // The app bar shows the placeholder of an existing item.
        EXPECT_EQ(page->appBarTitle(), c.title.trimmed().isEmpty() ? QStringLiteral("Запись") : kLongTitle);

        // The back button: a message, nothing written, the page stays.
        EXPECT_FALSE(page->goBack());
        EXPECT_FALSE(entry->isClosing());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->takeFirst().at(0).toString(), c.message);

        // A refused back request: the same.
        EXPECT_TRUE(entry->requestBack());
        EXPECT_FALSE(entry->isClosing());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->takeFirst().at(0).toString(), c.message);

        // The autosave writes nothing; a too-long title says so once.
        const bool tooLong = c.title.trimmed().size() > 200;
        page->contentEdited(QStringLiteral("{}"));
        timers.advance(1500);
        page->contentEdited(QStringLiteral("{ }"));
        timers.advance(1500);
        EXPECT_EQ(messages->count(), tooLong ? 1 : 0);
        if (tooLong) {
            EXPECT_EQ(messages->takeFirst().at(0).toString(), kTooLongMessage);
        }

        // The flush when the page goes writes nothing either.
        page->contentEdited(QStringLiteral("{  }"));
        entry->close();
        EXPECT_EQ(saves(), 0);
        EXPECT_EQ(page->title(), c.title) << "what was typed is kept";
    }

    // Mended, the title saves again, and a later too-long title is reported
    // again.
    open(existing());
    page->titleEdited(kLongTitle);
    timers.advance(1500);
    page->titleEdited(QStringLiteral("Коротко"));
    timers.advance(1500);
    EXPECT_EQ(saves(), 1);
    page->titleEdited(kLongTitle);
    timers.advance(1500);
    EXPECT_EQ(messages->count(), 2);
}

TEST_F(EditorPageRules, LeavingSavesBackClosesAndARefusedRequestStays)
{
    open(existing());
    // A refused back request writes and stays.
    EXPECT_TRUE(entry->requestBack());
    EXPECT_EQ(saves(), 1);
    EXPECT_FALSE(entry->isClosing());
    // The back button writes, even unchanged, and closes.
    clock.advanceMs(10);
    page->toggleFavorite();
    EXPECT_TRUE(page->goBack());
    EXPECT_EQ(saves(), 2);
    EXPECT_EQ(saved[1].updatedAt, clock.now());
    EXPECT_TRUE(entry->isClosing());
    timers.advance(5000);
    EXPECT_EQ(saves(), 2) << "the pending autosave went with the back button's save";
}

TEST_F(EditorPageRules, APendingAutosaveIsFlushedHoweverThePageGoes)
{
    // The entry closed from elsewhere (window closed, route replaced, a
    // direct pop), and the page destroyed without an entry.
    for (const bool viaEntry : {true, false}) {
        SCOPED_TRACE(viaEntry);
        saved.clear();
        open(existing());
        page->contentEdited(QStringLiteral("{\"version\":1,\"blocks\":[1]}"));
        if (viaEntry) {
            entry->close();
        } else {
            page->setEntry(nullptr);
            page.reset();
        }
        ASSERT_EQ(saves(), 1);
        EXPECT_EQ(saved[0].content, QStringLiteral("{\"version\":1,\"blocks\":[1]}"));
        page.reset();
        EXPECT_EQ(saves(), 1) << "flushed once";
    }
    // Nothing pending: nothing written.
    saved.clear();
    open(existing());
    entry->close();
    page.reset();
    EXPECT_EQ(saves(), 0);
}

struct WindowCloseCase {
    const char* name;
    std::function<void(Page&, test::FakeTimerFactory&)> before;
    bool closesAtOnce;
    int writes; // by the first close
    const char* message;
};

// The window's close lets the window go only when everything is stored; an
// edit not yet stored is written first, a refused title is told and kept,
// and once the window may go nothing more is written while the page goes.
TEST_F(EditorPageRules, AWindowCloseWritesWhatIsNotStoredFirst)
{
    const WindowCloseCase cases[] = {
        {"untouched", [](Page&, test::FakeTimerFactory&) {}, true, 0, nullptr},
        {"autosaved", [](Page& p, test::FakeTimerFactory& t) { p.toggleFavorite(); t.advance(Page::kAutosaveMs); },
         true, 1, nullptr},
        {"edited", [](Page& p, test::FakeTimerFactory&) { p.titleEdited(QStringLiteral("Новое")); }, false, 1, nullptr},
        {"panel handed back", [](Page& p, test::FakeTimerFactory&) { p.detailsClosed({}, std::nullopt, false); },
         false, 1, nullptr},
        {"blank title", [](Page& p, test::FakeTimerFactory&) { p.titleEdited(QStringLiteral(" ")); }, false, 0,
         "Пожалуйста, введите название"},
    };
    for (const WindowCloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        saved.clear();
        open(existing());
        c.before(*page, timers);
        EXPECT_EQ(page->closeWithWindow(), c.closesAtOnce);
        EXPECT_EQ(saves(), c.writes);
        ASSERT_EQ(messages->count(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(messages->at(0).at(0).toString(), QString::fromUtf8(c.message));
            EXPECT_FALSE(page->closeWithWindow()) << "kept until it may be saved";
            continue;
        }
        // Asked again once the write is stored, the window goes; the
        // panel's close and the page's own going after it write nothing.
        EXPECT_TRUE(page->closeWithWindow());
        page->detailsClosed(page->tagIds(), page->icon(), page->isFullWidth());
        entry->close();
        page.reset();
        EXPECT_EQ(saves(), c.writes);
    }

    // The window kept by another page after all: an edit made then is
    // written when the page goes.
    saved.clear();
    open(existing());
    EXPECT_TRUE(page->closeWithWindow());
    page->titleEdited(QStringLiteral("После"));
    entry->close();
    ASSERT_EQ(saves(), 1);
    EXPECT_EQ(saved[0].title, QStringLiteral("После"));
}

TEST_F(EditorPageRules, DeletingClosesThePanelAndThePageAndNothingIsWrittenAfter)
{
    open(existing());
    PageEntry panelEntry(PageEntry::Instant, QUrl(), nullptr, {}, nullptr);
    page->contentEdited(QStringLiteral("{}"));
    page->deleteConfirmed(&panelEntry);
    EXPECT_EQ(deleted, QStringList{QStringLiteral("k1")});
    EXPECT_TRUE(panelEntry.isClosing());
    EXPECT_TRUE(entry->isClosing());
    // The panel's close hands its values back, which starts nothing.
    page->detailsClosed({}, std::nullopt, false);
    timers.advance(5000);
    page.reset();
    EXPECT_EQ(saves(), 0);
}

TEST_F(EditorPageRules, EachToolbarActionMapsToItsEditorOperation)
{
    using Effect = Page::ToolbarEffect;
    const std::pair<EditorToolbarAction, Effect> table[] = {
        {EditorToolbar::Heading1, Page::ChangeType{Editor::Heading1}},
        {EditorToolbar::Heading2, Page::ChangeType{Editor::Heading2}},
        {EditorToolbar::Heading3, Page::ChangeType{Editor::Heading3}},
        {EditorToolbar::BulletList, Page::ChangeType{Editor::BulletList}},
        {EditorToolbar::NumberedList, Page::ChangeType{Editor::NumberedList}},
        {EditorToolbar::CheckList, Page::ChangeType{Editor::Checkbox}},
        {EditorToolbar::Table, Page::InsertAtEnd{Editor::Table}},
        {EditorToolbar::Code, Page::InsertAtEnd{Editor::Code}},
        {EditorToolbar::Divider, Page::InsertAtEnd{Editor::Divider}},
        {EditorToolbar::CalloutInfo, Page::InsertAtEnd{Editor::CalloutInfo}},
        {EditorToolbar::CalloutWarning, Page::InsertAtEnd{Editor::CalloutWarning}},
        {EditorToolbar::CalloutSuccess, Page::InsertAtEnd{Editor::CalloutSuccess}},
        {EditorToolbar::CalloutError, Page::InsertAtEnd{Editor::CalloutError}},
        {EditorToolbar::More, Page::OpenCommandsSheet{}},
    };
    ASSERT_EQ(std::size(table), static_cast<std::size_t>(EditorToolbar::kActionCount));
    for (const auto& [action, effect] : table) {
        SCOPED_TRACE(static_cast<int>(action));
        EXPECT_EQ(Page::toolbarEffect(action), effect);
    }
    // The bars offer what the Part's tables list: the narrow one five
    // buttons and a divider, the desktop one fourteen and four separators.
    EXPECT_EQ(EditorToolbar::mobileButtons().size(), 6);
    EXPECT_EQ(EditorToolbar::desktopButtons().size(), 18);

    // The toolbars hide only for a loaded record that turns them off.
    Settings off;
    off.showEditorToolbar = false;
    EXPECT_FALSE(Page::toolbarShownIn(SettingsLoaded{off}));
    EXPECT_TRUE(Page::toolbarShownIn(SettingsLoaded{Settings{}}));
    EXPECT_TRUE(Page::toolbarShownIn(SettingsInitial{}));
    EXPECT_TRUE(Page::toolbarShownIn(SettingsError{QStringLiteral("x")}));
}

TEST_F(EditorPageRules, ToolbarButtonsBounceOncePerPressAndActOnEveryTap)
{
    ToolbarButtonPress press(timers);
    QSignalSpy taps(&press, &ToolbarButtonPress::tapped);
    QSignalSpy changes(&press, &ToolbarButtonPress::pressedChanged);
    press.tap();
    EXPECT_TRUE(press.isPressed());
    timers.advance(30);
    press.tap(); // within 50 ms: acts again, no new bounce
    EXPECT_EQ(taps.count(), 2);
    EXPECT_EQ(changes.count(), 1);
    timers.advance(20);
    EXPECT_FALSE(press.isPressed());
    press.tap();
    EXPECT_EQ(changes.count(), 3);
    {
        // Removed while raised: the timer goes with it.
        ToolbarButtonPress gone(timers);
        gone.tap();
    }
    timers.advance(100);
}

Tag tag(const char* id, const char* name)
{
    Tag t;
    t.id = QString::fromLatin1(id);
    t.name = QString::fromUtf8(name);
    t.color = 0xFF2196F3;
    return t;
}

TEST_F(EditorPageRules, TheTagCardCountsInWholeNumbersAndChipsFollowTheTagList)
{
    const std::pair<int, const char*> words[] = {
        {0, "Выберите теги"},     {1, "1 тег выбран"},      {2, "2 тега выбрано"}, {3, "3 тега выбрано"},
        {4, "4 тега выбрано"},    {5, "5 тегов выбрано"},   {11, "11 тегов выбрано"},
        {21, "21 тегов выбрано"}, {22, "22 тегов выбрано"},
    };
    for (const auto& [count, text] : words) {
        EXPECT_EQ(KnowledgeDetailsPanel::tagCountText(count), QString::fromUtf8(text)) << count;
    }

    // Chips in the tag list's order; ids naming no tag are neither counted
    // nor shown, and are handed back on close.
    holders.start(true, {tag("a", "Работа"), tag("b", "Дом"), tag("c", "Идеи")});
    KnowledgeItem item = existing();
    item.tagIds = {QStringLiteral("c"), QStringLiteral("gone"), QStringLiteral("a")};
    open(item);
    KnowledgeDetailsPanel panel(*page, true);
    EXPECT_EQ(panel.tagText(), QStringLiteral("2 тега выбрано"));
    QStringList names;
    for (const QVariant& chip : panel.chips()) {
        names.append(chip.toMap().value(QStringLiteral("name")).toString());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Работа"), QStringLiteral("Идеи")}));
    panel.removeChip(QStringLiteral("c"));
    EXPECT_EQ(panel.tagText(), QStringLiteral("1 тег выбран"));
    EXPECT_EQ(panel.workingTagIds(), (QStringList{QStringLiteral("gone"), QStringLiteral("a")}));
    // The icon card's texts; a cleared icon goes back as none.
    EXPECT_EQ(panel.iconText(), QStringLiteral("Иконка выбрана"));
    panel.clearIcon();
    EXPECT_EQ(panel.iconText(), QStringLiteral("Выберите иконку"));
    EXPECT_EQ(panel.iconGlyph(), QStringLiteral("interests"));
    EXPECT_TRUE(panel.showDeleteCard());

    // The picker keeps the ids from before in their order, then the added
    // ones in the order tapped.
    LinkPickerState picker(LinkPickerState::kTagsTitle,
                           {{QStringLiteral("a"), QStringLiteral("Работа"), QColor(Qt::red)},
                            {QStringLiteral("b"), QStringLiteral("Дом"), QColor(Qt::blue)},
                            {QStringLiteral("c"), QStringLiteral("Идеи"), QColor(Qt::green)}},
                           {QStringLiteral("c"), QStringLiteral("a")}, false);
    picker.toggle(1);
    picker.toggle(0);
    picker.toggle(0);
    EXPECT_EQ(picker.chosen(),
              (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(picker.data(picker.index(1), LinkPickerState::ColorRole).value<QColor>(), QColor(Qt::blue));

    // No delete card without a delete handler, or for a new item.
    open(existing(), false);
    EXPECT_FALSE(KnowledgeDetailsPanel(*page, true).showDeleteCard());
    open(std::nullopt);
    EXPECT_FALSE(KnowledgeDetailsPanel(*page, true).showDeleteCard());
}

} // namespace
} // namespace orvane
