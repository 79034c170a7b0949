// The tag screens' rules without a window: the grid's columns and sizes by
// width, what a save of the editor makes and sends, the colour swatches,
// what a close from outside does with a typed name, the delete question,
// and which knowledge items the tag's page shows.
#include "core/widgets/overlay_entry.h"
#include "features/knowledge_base/presentation/pages/knowledge_base_page_state.h"
#include "features/tags/presentation/pages/tag_editor_form.h"
#include "features/tags/presentation/pages/tag_editor_sheet_state.h"
#include "features/tags/presentation/pages/tags_management_page_state.h"
#include "features/tags/presentation/pages/tags_page_style.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The two times differ in both day and hour, so a creation time that was kept cannot be mistaken
// for a fresh stamp.
const QDateTime kCreated(QDate(2026, 3, 1), QTime(9, 30));
const QDateTime kNow(QDate(2026, 12, 15), QTime(18, 5));

// An already stored tag with its icon and order filled in and updatedAt left empty, so that an
// edit can show what it keeps and what it stamps. The default colour is the swatch at index 2.
Tag someTag(qint64 color = 0xFFEC4899)
{
    Tag tag;
    tag.id = QStringLiteral("tag-1");
    tag.name = QStringLiteral("Работа");
    tag.color = color;
    tag.iconName = QStringLiteral("work");
    tag.sortOrder = 4;
    tag.createdAt = kCreated;
    return tag;
}

// A page width and the grid values expected for it.
struct WidthCase {
    double width;
    int columns;
    double inset;
    double spacing;
    double ratio;
};

class TagsGridByWidth : public ::testing::TestWithParam<WidthCase> { };

TEST_P(TagsGridByWidth, ColumnsInsetsSpacingAndRatio)
{
    // columns() takes the width itself, while the inset, spacing and ratio depend only on whether
    // the page is wide. That is why the last two breakpoints change nothing but the column count.
    const WidthCase& c = GetParam();
    const bool wide = TagsPageStyle::isWide(c.width);
    EXPECT_EQ(TagsPageStyle::columns(c.width), c.columns);
    EXPECT_EQ(TagsPageStyle::sideInset(wide), c.inset);
    EXPECT_EQ(TagsPageStyle::spacing(wide), c.spacing);
    EXPECT_EQ(TagsPageStyle::cellRatio(wide), c.ratio);
}

// Each breakpoint is tested on both sides: 599 and 600, 1399 and 1400, 1799 and 1800. Crossing 600
// changes all four values, from 2 columns with inset 16 to 3 columns with inset 30.
INSTANTIATE_TEST_SUITE_P(Widths, TagsGridByWidth,
    ::testing::Values(WidthCase{360, 2, 16, 12, 1.0}, WidthCase{599, 2, 16, 12, 1.0}, WidthCase{600, 3, 30, 16, 1.2},
                      WidthCase{1399, 3, 30, 16, 1.2}, WidthCase{1400, 4, 30, 16, 1.2},
                      WidthCase{1799, 4, 30, 16, 1.2}, WidthCase{1800, 5, 30, 16, 1.2},
                      WidthCase{2560, 5, 30, 16, 1.2}),
    // Appended, not prefixed: GCC 12 at -O3 warns falsely (restrict) on "w" + std::string.
    [](const auto& info) { return std::string("w").append(std::to_string(static_cast<int>(info.param.width))); });

TEST(TagEditorForm, ABlankNameSavesNothingAndAPaddedOneIsTrimmed)
{
    // Covers a null string, plain spaces, and tabs with a newline. save() signals the refusal with
    // an empty optional, both for a new tag and for an existing one, whose old name is not put
    // back.
    for (const QString& blank : {QString(), QStringLiteral("   "), QStringLiteral("\t \n")}) {
        EXPECT_FALSE(TagEditorForm::save(std::nullopt, blank, TagEditorForm::kNewTagColor, kNow));
        EXPECT_FALSE(TagEditorForm::save(someTag(), blank, TagEditorForm::kNewTagColor, kNow));
    }
    EXPECT_EQ(TagEditorForm::save(std::nullopt, QStringLiteral("  Дом  "), TagEditorForm::kNewTagColor, kNow)->name,
              QStringLiteral("Дом"));
    EXPECT_EQ(TagEditorForm::save(someTag(), QStringLiteral("\tУчёба "), TagEditorForm::kNewTagColor, kNow)->name,
              QStringLiteral("Учёба"));
}

TEST(TagEditorForm, ANewTagHasARandomUuidTheColourAndItsCreationTimeOnly)
{
    // Both calls get identical arguments, so a difference between the ids can only come from the
    // generator.
    const Tag first = *TagEditorForm::save(std::nullopt, QStringLiteral("Дом"), 0xFF22C55E, kNow);
    const Tag second = *TagEditorForm::save(std::nullopt, QStringLiteral("Дом"), 0xFF22C55E, kNow);
    // The fixed 4 is the UUID version for random ids, and the 8, 9, a or b opens the variant
    // group. The anchors also rule out the braces that QUuid writes by default.
    const QRegularExpression uuid4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuid4.match(first.id).hasMatch()) << qPrintable(first.id);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.color, 0xFF22C55E);
    EXPECT_EQ(first.createdAt, kNow);
    // These optional fields must be unset, not zero or blank: a new tag has no place in the order
    // yet and has never been edited.
    EXPECT_FALSE(first.iconName);
    EXPECT_FALSE(first.sortOrder);
    EXPECT_FALSE(first.updatedAt);
}

TEST(TagEditorForm, AnEditKeepsIdCreationIconAndOrder)
{
    const Tag before = someTag();
    // The new name and colour go over a copy of the old tag's other fields, and kNow lands in
    // updatedAt rather than in createdAt.
    const Tag after = *TagEditorForm::save(before, QStringLiteral("Отдых"), 0xFF3B82F6, kNow);
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.createdAt, kCreated);
    EXPECT_EQ(after.iconName, before.iconName);
    EXPECT_EQ(after.sortOrder, before.sortOrder);
    EXPECT_EQ(after.name, QStringLiteral("Отдых"));
    EXPECT_EQ(after.color, 0xFF3B82F6);
    EXPECT_EQ(after.updatedAt, kNow);
}

TEST(TagEditorForm, EachSwatchIsSelectedByItsValueAndOthersByNone)
{
    // Other tests rely on this size: pick(12) there stands for the first index past the end.
    ASSERT_EQ(TagEditorForm::kSwatches.size(), 12u);
    EXPECT_EQ(TagEditorForm::kNewTagColor, 0xFF6366F1);
    EXPECT_EQ(TagEditorForm::kSwatches.back(), 0xFF78716C);
    // This round trip also rules out duplicate colours, since one value can give back only one
    // index.
    for (std::size_t i = 0; i < TagEditorForm::kSwatches.size(); ++i) {
        EXPECT_EQ(TagEditorForm::selectedSwatch(TagEditorForm::kSwatches[i]), static_cast<int>(i));
    }
    EXPECT_EQ(TagEditorForm::selectedSwatch(0xFF123456), -1);
    // The red, green and blue parts equal kNewTagColor and just the alpha differs, so a comparison
    // that ignored alpha would wrongly select a swatch here.
    EXPECT_EQ(TagEditorForm::selectedSwatch(0x806366F1), -1) << "the alpha counts";
}

// The sheet over recorded sends, a fixed time and an answer to its question.
class TagEditorSheet : public ::testing::Test {
protected:
    // Builds a sheet whose callbacks write into this fixture, so the fixture has to outlive it.
    // Sheets made in one test share the same entry and the same recorded lists.
    std::unique_ptr<TagEditorSheetState> make(const std::optional<Tag>& tag)
    {
        auto state = std::make_unique<TagEditorSheetState>();
        TagEditorSheetState::Sources sources;
        sources.edits.add = [this](const Tag& t) { added.append(t); };
        sources.edits.update = [this](const Tag& t) { updated.append(t); };
        sources.now = [] { return kNow; };
        // The answer comes without suspending, so a dismiss() that asks can finish before it
        // returns and the test can check the result straight away. discard is read when the
        // question is asked, so it may be set after make().
        sources.confirmDiscard = [this]() -> QCoro::Task<bool> {
            ++asked;
            co_return discard;
        };
        state->setSources(std::move(sources));
        state->setTag(tag);
        state->setEntry(&entry);
        return state;
    }

    OverlayEntry entry{OverlayEntry::Options{}, QUrl(), nullptr, {}, nullptr};
    QList<Tag> added;
    QList<Tag> updated;
    int asked = 0;
    bool discard = true;
};

TEST_F(TagEditorSheet, ANewTagOpensOnTheFirstColourAndSavesAsAdded)
{
    auto sheet = make(std::nullopt);
    EXPECT_EQ(sheet->title(), QStringLiteral("Новый тег"));
    EXPECT_EQ(sheet->buttonLabel(), QStringLiteral("Создать тег"));
    EXPECT_EQ(sheet->selectedIndex(), 0);
    EXPECT_TRUE(sheet->name().isEmpty());

    sheet->setName(QStringLiteral("   "));
    // A refused save returns false and leaves everything as it was, so the same sheet can go on to
    // save once it has a name.
    EXPECT_FALSE(sheet->save());
    EXPECT_TRUE(added.isEmpty());
    EXPECT_FALSE(entry.isClosing()) << "a blank name keeps the sheet open";

    sheet->setName(QStringLiteral(" Спорт "));
    sheet->pick(6);
    // Valid indexes run from 0 to 11. An index outside them is ignored and does not clear the
    // earlier choice of 6.
    sheet->pick(12); // no such swatch
    EXPECT_EQ(sheet->selectedIndex(), 6);
    EXPECT_TRUE(sheet->save());
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].name, QStringLiteral("Спорт"));
    EXPECT_EQ(added[0].color, 0xFF22C55E);
    EXPECT_EQ(added[0].createdAt, kNow);
    EXPECT_TRUE(entry.isClosing());
    // Saving again after a success still reports true but sends nothing, so a second press cannot
    // create a second tag.
    EXPECT_TRUE(sheet->save());
    EXPECT_EQ(added.size(), 1) << "sent once";
}

TEST_F(TagEditorSheet, AColourOutsideTheTwelveIsKeptUnlessOneIsPicked)
{
    auto sheet = make(someTag(0xFF123456));
    EXPECT_EQ(sheet->title(), QStringLiteral("Редактировать тег"));
    EXPECT_EQ(sheet->buttonLabel(), QStringLiteral("Сохранить"));
    // With no matching swatch the index is -1, yet the sheet still holds the colour itself and
    // sends it back unchanged on save.
    EXPECT_EQ(sheet->selectedIndex(), -1);
    sheet->setName(QStringLiteral("Работа и дом"));
    ASSERT_TRUE(sheet->save());
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0].color, 0xFF123456);
    EXPECT_EQ(updated[0].id, QStringLiteral("tag-1"));
    EXPECT_EQ(updated[0].updatedAt, kNow);

    // This second sheet shares the entry that the first one already closed and still has to send
    // its update. The send-once rule therefore belongs to the sheet, not to the entry. Its result
    // is read with last() because updated already holds the first save.
    auto picked = make(someTag(0xFF123456));
    picked->pick(2);
    EXPECT_EQ(picked->selectedIndex(), 2);
    ASSERT_TRUE(picked->save());
    EXPECT_EQ(updated.last().color, 0xFFEC4899);
}

// The first fields say what the user did, the later ones how many sends and questions must follow
// and whether the sheet closes.
struct DismissCase {
    const char* name;
    bool existing;
    const char* typed;  // nullptr: the field untouched
    int pick;           // -1: no colour picked
    bool discard;       // the answer to the question, when asked
    int adds;
    int updates;
    int asks;
    bool closed;
};

// Uses WithParamInterface because TagEditorSheet already derives from Test, and TestWithParam
// would bring in that base a second time.
class TagEditorDismiss : public TagEditorSheet, public ::testing::WithParamInterface<DismissCase> { };

TEST_P(TagEditorDismiss, WhatWasTypedIsSavedOrAskedAbout)
{
    const DismissCase& c = GetParam();
    // The explicit optional is needed because a Tag and nullopt have no common type for the
    // conditional.
    auto sheet = make(c.existing ? std::optional<Tag>(someTag()) : std::nullopt);
    discard = c.discard;
    // A null pointer skips setName() altogether, while an empty string calls it and clears the
    // field. The table expects different outcomes: no question for an untouched name, one for an
    // emptied name.
    if (c.typed != nullptr) {
        sheet->setName(QString::fromUtf8(c.typed));
    }
    if (c.pick >= 0) {
        sheet->pick(c.pick);
    }
    sheet->dismiss();
    EXPECT_EQ(added.size(), c.adds);
    EXPECT_EQ(updated.size(), c.updates);
    EXPECT_EQ(asked, c.asks);
    EXPECT_EQ(entry.isClosing(), c.closed);
}

// A usable change is saved without asking, and an untouched sheet just closes. A colour alone is
// not enough for a new tag, but it is for an existing one, which already has a name. The question
// comes only when the typed name is blank: "newOnlySpaces" asks once, gets false, and so stays
// open with nothing sent. The names become test name suffixes, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TagEditorDismiss,
    ::testing::Values(DismissCase{"newUntouched", false, nullptr, -1, true, 0, 0, 0, true},
                      DismissCase{"newNamed", false, "Дом", -1, true, 1, 0, 0, true},
                      DismissCase{"newColourOnly", false, nullptr, 4, true, 0, 0, 0, true},
                      DismissCase{"newOnlySpaces", false, "  ", -1, false, 0, 0, 1, false},
                      DismissCase{"existingUntouched", true, nullptr, -1, true, 0, 0, 0, true},
                      DismissCase{"existingRenamed", true, "Отдых", -1, true, 0, 1, 0, true},
                      DismissCase{"existingRecoloured", true, nullptr, 9, true, 0, 1, 0, true},
                      DismissCase{"existingEmptiedDiscarded", true, "", -1, true, 0, 0, 1, true},
                      DismissCase{"existingEmptiedKept", true, "", -1, false, 0, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagEditorSheet, ClosingTheWindowSavesATypedChange)
{
    auto untouched = make(someTag());
    // An unchanged tag must send nothing, or closing the window would stamp a new updatedAt on it.
    // It also means that the single update counted below comes from the renamed sheet.
    untouched->flush();
    EXPECT_TRUE(updated.isEmpty());
    auto renamed = make(someTag());
    renamed->setName(QStringLiteral("Отдых"));
    renamed->flush();
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0].name, QStringLiteral("Отдых"));
}

// Plays the surroundings of the page and records each request it makes. A test changes state and
// then calls refresh() to have the page take it in.
class TagsPage : public ::testing::Test {
protected:
    TagsManagementPageState::Sources sources()
    {
        TagsManagementPageState::Sources s;
        // Reads the fixture's state at each call instead of fixing it when the page is built.
        s.state = [this] { return state; };
        s.edits.remove = [this](const QString& id) { removed.append(id); };
        // A call without a tag is a request to create one and is recorded as "new".
        s.openEditor = [this](const std::optional<Tag>& tag) { editorFor.append(tag ? tag->id : QStringLiteral("new")); };
        s.push = [this](const QString& location, const QVariant& extra) {
            pushes.append(location);
            // If the extra held another type, value() would give a default Tag, and the comparison
            // with the expected tag would fail.
            pushedTags.append(extra.value<Tag>());
        };
        s.confirmDelete = [this](const Tag& tag) -> QCoro::Task<bool> {
            // Records the wording for the tag that the page passed in, so the test sees both which
            // tag was asked about and what the text says.
            questions.append(TagsManagementPageState::deleteQuestion(tag));
            co_return confirm;
        };
        s.failed = [this](const QString& message) { failures.append(message); };
        return s;
    }

    TagsState state;
    bool confirm = true;
    QStringList removed;
    QStringList editorFor;
    QStringList pushes;
    QList<Tag> pushedTags;
    QStringList questions;
    QStringList failures;
};

TEST_F(TagsPage, LoadingEmptyAndTheCardsActions)
{
    // Set before the page is built, because loading must show without a refresh().
    state.status = TagsStatus::loading;
    TagsManagementPageState page(sources());
    EXPECT_TRUE(page.isLoading());
    page.create();
    EXPECT_EQ(editorFor, QStringList{"new"});

    Tag other = someTag();
    other.id = QStringLiteral("tag-2");
    other.name = QStringLiteral("Дом");
    state = {.status = TagsStatus::loaded, .tags = {someTag(), other}, .errorMessage = std::nullopt};
    page.refresh();
    EXPECT_FALSE(page.isLoading());
    EXPECT_FALSE(page.isEmpty());
    ASSERT_EQ(page.tags()->count(), 2);
    EXPECT_EQ(page.tags()->data(page.tags()->index(1), TagsGridModel::NameRole).toString(), QStringLiteral("Дом"));

    // Row 1 is "tag-2". Row 5 does not exist and must be ignored, so only one more editor request
    // is recorded.
    page.edit(1);
    page.edit(5);
    EXPECT_EQ(editorFor, (QStringList{"new", "tag-2"}));
    // The location carries only the id, and the whole tag travels beside it as the extra.
    page.open(0);
    EXPECT_EQ(pushes, QStringList{"/tags/tag-1"});
    EXPECT_EQ(pushedTags, QList<Tag>{someTag()});

    page.confirmDelete(1);
    EXPECT_EQ(questions, QStringList{QStringLiteral(
                             "Тег «Дом» будет удалён. Активности и записи с этим тегом не удаляются.")});
    EXPECT_EQ(removed, QStringList{"tag-2"});
    // With the answer now false, row 0 is asked about but not removed, and the list still holds
    // just the earlier "tag-2".
    confirm = false;
    page.confirmDelete(0);
    EXPECT_EQ(removed, QStringList{"tag-2"}) << "Отмена leaves the tag";

    // With no tags left, the empty state stands also for an error.
    state = {.status = TagsStatus::error, .tags = {}, .errorMessage = QStringLiteral("disk full")};
    page.refresh();
    EXPECT_TRUE(page.isEmpty());
    EXPECT_FALSE(page.isLoading());
}

TEST_F(TagsPage, AFailureReachesTheOnePlaceOfItsMessageOnce)
{
    // The page starts from a good state, so the error below arrives as a change.
    state = {.status = TagsStatus::loaded, .tags = {someTag()}, .errorMessage = std::nullopt};
    TagsManagementPageState page(sources());
    state.status = TagsStatus::error;
    state.errorMessage = QStringLiteral("write failed");
    page.refresh();
    // Nothing changed since the last refresh, so the same failure must not be reported again.
    page.refresh();
    EXPECT_EQ(failures, QStringList{"write failed"});
    EXPECT_EQ(page.tags()->count(), 1) << "the tags it has stay drawn";
    // The status stays at error and only the message differs, which is enough to count as a new
    // failure.
    state.errorMessage = QStringLiteral("delete failed");
    page.refresh();
    EXPECT_EQ(failures, (QStringList{"write failed", "delete failed"}));
}

TEST(TagPageKnowledge, OnlyTheTagsItemsAreShownAndCounted)
{
    // Items 1 and 3 carry "t". Item 3 has it second, after "x", so the filter must look through
    // the whole tag list, and item 2 has no tags at all.
    QList<KnowledgeItem> items;
    for (const auto& [id, tags] : std::vector<std::pair<QString, QStringList>>{
             {"1", {"t"}}, {"2", {}}, {"3", {"x", "t"}}, {"4", {"x"}}}) {
        KnowledgeItem k;
        k.id = id;
        k.title = id;
        k.tagIds = tags;
        items.append(k);
    }
    KnowledgeBasePageState::Sources sources;
    // The lambda refers to the local list, which is declared earlier and so outlives the page
    // state.
    sources.items = [&items] { return items; };
    KnowledgeBasePageState state(sources);
    // Without a filter all four count, including the untagged one.
    EXPECT_EQ(state.itemCount(), 4);
    state.setTagFilter(QStringLiteral("t"));
    ASSERT_EQ(state.itemCount(), 2);
    EXPECT_EQ(state.items()[0].id, QStringLiteral("1"));
    EXPECT_EQ(state.items()[1].id, QStringLiteral("3"));
    // A tag that no item carries must give an empty page, not fall back to the full list.
    state.setTagFilter(QStringLiteral("none"));
    EXPECT_EQ(state.itemCount(), 0) << "the count badge shows 0";
}

} // namespace
} // namespace orvane
