// The knowledge section's rules without a window: the grid's reorder, what
// the favourite actions send, what a card shows, the editor push, and the
// cards built only while they are shown.
#include "features/knowledge_base/presentation/pages/knowledge_base_page_state.h"

#include "core/utils/text_prefix.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Without a title the id is used as the title, so tests can tell from a card's title which item it
// shows.
KnowledgeItem item(const QString& id, const QString& title = {})
{
    KnowledgeItem k;
    k.id = id;
    k.title = title.isEmpty() ? id : title;
    return k;
}

// The ids run from "1" to "5" while the indexes start at 0, so items[2] is the item with id "3".
QList<KnowledgeItem> five()
{
    QList<KnowledgeItem> list;
    for (int i = 1; i <= 5; ++i) {
        list.append(item(QString::number(i)));
    }
    return list;
}

QString order(const QList<KnowledgeItem>& items)
{
    QStringList ids;
    for (const auto& k : items) {
        ids.append(k.id);
    }
    return ids.join(QLatin1Char(','));
}

struct ReorderCase {
    // Becomes part of the GoogleTest test name, so it must be unique in its list and made of
    // letters and digits.
    const char* name;
    const char* dragged;
    const char* target;
    const char* expected; // empty: no event
};

class KnowledgeGridReorder : public ::testing::TestWithParam<ReorderCase> { };

TEST_P(KnowledgeGridReorder, TheDraggedCardTakesTheTargetsPlace)
{
    // Keeps every event and not just the last one, so a reorder sent twice fails the comparison
    // with a one-element list.
    std::vector<QString> sent;
    KnowledgeBasePageState::Sources sources;
    // Only the two sources a reorder needs are set; the others stay empty.
    sources.items = [] { return five(); };
    sources.reorder = [&](const QList<KnowledgeItem>& items) { sent.push_back(order(items)); };
    KnowledgeBasePageState state(sources);
    state.reorder(QString::fromUtf8(GetParam().dragged), QString::fromUtf8(GetParam().target));
    if (*GetParam().expected == 0) {
        EXPECT_TRUE(sent.empty());
    } else {
        EXPECT_EQ(sent, std::vector<QString>{QString::fromUtf8(GetParam().expected)});
    }
}

// The results follow from taking the dragged card out and putting it in at the index the target
// had. For 1 onto 4 that leaves 2,3,4,5, and index 3 gives 2,3,4,1,5: the card lands after its
// target. Dragged backwards, 4 onto 1 goes in at index 0 and lands before it.
INSTANTIATE_TEST_SUITE_P(Cases, KnowledgeGridReorder,
    ::testing::Values(
        ReorderCase{"firstOntoFourth", "1", "4", "2,3,4,1,5"},
        ReorderCase{"fourthOntoFirst", "4", "1", "4,1,2,3,5"},
        ReorderCase{"lastOntoSecond", "5", "2", "1,5,2,3,4"},
        ReorderCase{"ontoItself", "3", "3", ""},
        ReorderCase{"vanishedDragged", "9", "2", ""},
        ReorderCase{"vanishedTarget", "2", "9", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CardsChangeCase {
    const char* name;
    // Ids joined by commas, in row order; an empty text stands for no cards.
    const char* before;
    const char* after;
};

class KnowledgeCardsChange : public ::testing::TestWithParam<CardsChangeCase> { };

// The cards change row by row, not by a reset, while any row is kept: a
// scrolled grid keeps its place after a drop, an addition or a deletion.
TEST_P(KnowledgeCardsChange, RowsMoveInAndOutWithoutAReset)
{
    const auto cardsOf = [](const char* ids) {
        QList<KnowledgeCard> cards;
        // Splitting an empty text would otherwise give one empty part, and so a card without an id
        // in place of an empty list.
        for (const QString& id : QString::fromUtf8(ids).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            cards.append(KnowledgeCard::of(item(id), {}));
        }
        return cards;
    };
    KnowledgeCardsModel model;
    model.setCards(cardsOf(GetParam().before));
    // Attached after the first fill, so that only the change under test is watched. In fatal mode
    // it ends the test run when the model's signals and its rows disagree, which a comparison of
    // the final order alone would miss.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setCards(cardsOf(GetParam().after));
    // When either list is empty no row is kept, so there a reset is allowed.
    if (*GetParam().before != '\0' && *GetParam().after != '\0') {
        EXPECT_EQ(resets.count(), 0);
    }
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids.append(model.data(model.index(row), KnowledgeCardsModel::ItemIdRole).toString());
    }
    EXPECT_EQ(ids.join(QLatin1Char(',')), QString::fromUtf8(GetParam().after));
}

// The "mixed" case needs all three kinds of change in one call: 2 and 4 go, 5 comes in, and 1 and
// 3 swap places.
INSTANTIATE_TEST_SUITE_P(Cases, KnowledgeCardsChange,
    ::testing::Values(
        CardsChangeCase{"forwards", "1,2,3,4,5", "2,3,4,1,5"},
        CardsChangeCase{"backwards", "1,2,3,4,5", "4,1,2,3,5"},
        CardsChangeCase{"added", "1,2,3", "1,2,3,4"},
        CardsChangeCase{"deleted", "1,2,3,4", "1,3,4"},
        CardsChangeCase{"mixed", "1,2,3,4", "5,3,1"},
        CardsChangeCase{"reversed", "1,2,3,4,5", "5,4,3,2,1"},
        CardsChangeCase{"emptied", "1,2", ""},
        CardsChangeCase{"filled", "", "1,2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sources read these members at the moment of the call, so a test can change items or tags and
// then have the state look again. The lambdas hold the fixture's this, so a state made from them
// must not outlive the fixture; the tests keep it as a local.
class KnowledgeBaseState : public ::testing::Test {
protected:
    QList<KnowledgeItem> items = five();
    QList<Tag> tags;
    // Filled by the favourite actions as well as by the editor's save, in the order of the calls.
    std::vector<KnowledgeItem> updates;
    std::vector<std::pair<QString, QVariantMap>> pushes;
    std::vector<QString> deleted;

    KnowledgeBasePageState::Sources sources()
    {
        KnowledgeBasePageState::Sources s;
        s.items = [this] { return items; };
        s.tags = [this] { return tags; };
        s.update = [this](const KnowledgeItem& k) { updates.push_back(k); };
        s.editor.onSave = [this](const KnowledgeItem& k) { updates.push_back(k); };
        s.editor.onDelete = [this](const QString& id) { deleted.push_back(id); };
        // The extra is stored as a map so that the tests can look up its keys.
        s.push = [this](const QString& location, const QVariant& extra) { pushes.emplace_back(location, extra.toMap()); };
        return s;
    }
};

TEST_F(KnowledgeBaseState, FavouriteActionsSendTheItemWithItsFlagChanged)
{
    items[1].isFavorite = true;
    KnowledgeBasePageState state(sources());
    EXPECT_EQ(state.favoriteCount(), 1);
    state.toggleFavorite(QVariant::fromValue(items[0]));
    state.toggleFavorite(QVariant::fromValue(items[1]));
    state.removeFavorite(QVariant::fromValue(items[1]));
    // A variant that holds no item is ignored, which is why four calls give three updates.
    state.toggleFavorite(QVariant(QStringLiteral("not an item")));
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[0], items[0].copyWith({.isFavorite = true}));
    // This and the next update come from the same unchanged item: the state only sends the wish
    // and leaves the list alone, so toggling and removing both give false.
    EXPECT_EQ(updates[1], items[1].copyWith({.isFavorite = false}));
    EXPECT_EQ(updates[2], items[1].copyWith({.isFavorite = false}));

    // The favourites' snapshot keeps its rows and count as they were.
    std::unique_ptr<KnowledgeCardsModel> snapshot(state.favoritesSnapshot(nullptr));
    // The count at opening is fixed, whereas count() follows the rows: after the removal below
    // they are 1 and 0.
    EXPECT_EQ(snapshot->openedCount(), 1);
    items[1].isFavorite = false;
    // The state's own count drops to 0 here, while the snapshot still holds its row. It changes
    // only through removeItem.
    state.refresh();
    EXPECT_EQ(state.favoriteCount(), 0);
    EXPECT_EQ(snapshot->count(), 1);
    snapshot->removeItem(QStringLiteral("2"));
    EXPECT_EQ(snapshot->count(), 0);
    EXPECT_EQ(snapshot->openedCount(), 1);
}

TEST_F(KnowledgeBaseState, OpeningPushesTheEditorRouteWithTheItemAndBothActions)
{
    KnowledgeBasePageState state(sources());
    state.open(QStringLiteral("3"));
    // An id that is not in the list pushes nothing, so one push is left from the two calls.
    state.open(QStringLiteral("gone"));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].first, QStringLiteral("/knowledge/3"));
    const QVariantMap& extra = pushes[0].second;
    EXPECT_EQ(extra.value(QStringLiteral("item")).value<KnowledgeItem>(), items[2]);
    KnowledgeItem saved = items[2];
    saved.title = QStringLiteral("Сохранено");
    // Both callbacks travel inside the route's map as variants. Calling them here shows that they
    // still reach the functions given in the sources.
    extra.value(QStringLiteral("onSave")).value<KnowledgeSaveCallback>()(saved);
    extra.value(QStringLiteral("onDelete")).value<KnowledgeDeleteCallback>()(QStringLiteral("3"));
    EXPECT_EQ(updates, std::vector<KnowledgeItem>{saved});
    EXPECT_EQ(deleted, std::vector<QString>{QStringLiteral("3")});
}

TEST_F(KnowledgeBaseState, CardsShowTheFirstKnownTagOnlyAndAreBuiltWhileShown)
{
    Tag work;
    work.id = QStringLiteral("work");
    work.name = QStringLiteral("Работа");
    work.color = 0xFF4CAF50;
    tags = {work};
    items[0].tagIds = {QStringLiteral("work")};
    // The first id names no tag and the second does. Row 1 is expected without a tag, so a card
    // looks at the first id only and does not search on for one it knows.
    items[1].tagIds = {QStringLiteral("gone"), QStringLiteral("work")};
    // Two text blocks with heading and bold marks. The preview drops the marks and joins the
    // blocks with a space.
    items[2].content = QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"a","text":"## Заголовок"},)"
                                      R"({"type":"text","id":"b","text":"и **текст**"}]})");
    items[3].iconName = QStringLiteral("lightbulb");
    KnowledgeBasePageState state(sources());
    // The graph shows at first: no cards are built for it.
    EXPECT_EQ(state.cards()->count(), 0);
    // The views made for the switch find the cards built: they are not
    // made over the old cards and then again.
    std::vector<int> countsWhenSwitched;
    QObject::connect(&state, &KnowledgeBasePageState::showListChanged,
                     [&] { countsWhenSwitched.push_back(state.cards()->count()); });
    QObject::connect(&state, &KnowledgeBasePageState::shownChanged,
                     [&] { countsWhenSwitched.push_back(state.cards()->count()); });
    state.setShowList(true);
    // A single 5 says two things: the cards were built before the signal went out, and switching
    // the view did not also report a change of shown.
    EXPECT_EQ(countsWhenSwitched, std::vector<int>{5});
    // The reference stays in use after the rebuild below, so the state has to refill this model
    // and not replace it.
    KnowledgeCardsModel& cards = *state.cards();
    ASSERT_EQ(cards.count(), 5);
    const auto role = [&](int row, int r) { return cards.data(cards.index(row), r); };
    EXPECT_TRUE(role(0, KnowledgeCardsModel::HasTagRole).toBool());
    EXPECT_EQ(role(0, KnowledgeCardsModel::TagNameRole).toString(), QStringLiteral("Работа"));
    EXPECT_FALSE(role(1, KnowledgeCardsModel::HasTagRole).toBool());
    EXPECT_EQ(role(2, KnowledgeCardsModel::PreviewRole).toString(), QStringLiteral("Заголовок и текст"));
    // The glyph of an item without an icon name; row 3 has one and must differ.
    EXPECT_EQ(role(0, KnowledgeCardsModel::GlyphRole).toString(), QStringLiteral("description"));
    EXPECT_NE(role(3, KnowledgeCardsModel::GlyphRole).toString(), QStringLiteral("description"));

    // Hidden, a change waits until the section shows again.
    state.setShown(false);
    items[0].title = QStringLiteral("Новое");
    items.removeLast();
    state.refresh();
    // The refresh while hidden left the old card in place, with the title taken from its id.
    EXPECT_EQ(role(0, KnowledgeCardsModel::TitleRole).toString(), QStringLiteral("1"));
    state.setShown(true);
    EXPECT_EQ(role(0, KnowledgeCardsModel::TitleRole).toString(), QStringLiteral("Новое"));
    // One entry for each signal: 5 at the switch, 5 at hiding with the old cards still there, and
    // 4 at showing, after the rebuild without the last item.
    EXPECT_EQ(countsWhenSwitched, (std::vector<int>{5, 5, 4}));
}

// A card lays out one line of the title and two of the preview: a title and
// a text of a megabyte without a space give only their start, never half a
// character.
TEST_F(KnowledgeBaseState, ACardShowsOnlyTheStartOfAMegabyteTitleAndText)
{
    // Outside the basic plane, so it takes two QChars. In the title below its first half is the
    // last unit within the limit and its second half the first one beyond it.
    const QString emoji = QStringLiteral("\U0001F600");
    items[0].title = QString(kOneLineText - 1, QLatin1Char('a')) + emoji + QString(1024 * 1024, QLatin1Char('y'));
    items[1].title = QString(1024 * 1024, QLatin1Char('y'));
    items[1].content = QStringLiteral(R"({"version":1,"blocks":[{"type":"text","id":"a","text":"%1"}]})")
                           .arg(QString(1024 * 1024, QLatin1Char('x')));
    KnowledgeBasePageState state(sources());
    state.setShowList(true);
    KnowledgeCardsModel& cards = *state.cards();
    ASSERT_EQ(cards.count(), 5);
    const auto role = [&](int row, int r) { return cards.data(cards.index(row), r).toString(); };
    // Cutting at kOneLineText would split the pair, so the whole character is dropped and the
    // title is one unit shorter than the limit. The next title has no pair at the cut and keeps
    // the full length.
    EXPECT_EQ(role(0, KnowledgeCardsModel::TitleRole), QString(kOneLineText - 1, QLatin1Char('a')));
    EXPECT_EQ(role(1, KnowledgeCardsModel::TitleRole), QString(kOneLineText, QLatin1Char('y')));
    // The preview has the same limit as a title, counted on the block's text and not on the JSON
    // around it.
    EXPECT_EQ(role(1, KnowledgeCardsModel::PreviewRole), QString(kOneLineText, QLatin1Char('x')));
    EXPECT_EQ(role(2, KnowledgeCardsModel::TitleRole), QStringLiteral("3")) << "a short title whole";
}

TEST_F(KnowledgeBaseState, WithoutLoadedItemsThereIsNothingToShow)
{
    // No source is set at all, not even the list of items, so the state has to answer with empty
    // lists.
    KnowledgeBasePageState::Sources none;
    KnowledgeBasePageState state(none);
    state.setShowList(true);
    EXPECT_EQ(state.cards()->count(), 0);
    EXPECT_TRUE(state.graphItems().value<QList<KnowledgeItem>>().isEmpty());
    // Nothing is expected of these two calls but that they return: there is no item to find and
    // nowhere to send a push or a new order.
    state.open(QStringLiteral("1"));
    state.reorder(QStringLiteral("1"), QStringLiteral("2"));
}

} // namespace
} // namespace orvane
