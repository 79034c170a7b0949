// The knowledge graph's layout and view: start positions from the seed,
// positions kept by id, when the graph is rebuilt, rest under the speed cap
// at sizes up to 5,000 nodes, the graph's step against
// the exact step over pairs (the same layout up to 300 nodes, the same rest,
// spread and nearest pair at 2,000 where the quadtree approximates), the hit
// rules, the zoom limits and the reset; then the drawing item's ticker,
// which runs only while the graph is shown and moving, and its drawing,
// which waits until it is shown.
#include "core/utils/text_prefix.h"
#include "features/knowledge_base/presentation/graph/knowledge_graph_canvas.h"
#include "features/knowledge_base/presentation/graph/knowledge_graph_model.h"
#include "support/fake_timers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace orvane {
namespace {

using Model = KnowledgeGraphModel;

KnowledgeItem item(int i, bool favorite = false)
{
    KnowledgeItem k;
    k.id = QStringLiteral("k%1").arg(i);
    k.title = QStringLiteral("Запись %1").arg(i);
    k.isFavorite = favorite;
    return k;
}

QList<KnowledgeItem> items(int n)
{
    QList<KnowledgeItem> list;
    for (int i = 0; i < n; ++i) {
        list.append(item(i));
    }
    return list;
}

std::vector<QPointF> positions(const Model& model)
{
    std::vector<QPointF> out;
    for (const GraphNode& node : model.nodes()) {
        out.emplace_back(node.x, node.y);
    }
    return out;
}

// The farthest node from the centre.
double spreadOf(const Model& model)
{
    double farthest = 0;
    for (const GraphNode& node : model.nodes()) {
        farthest = std::max(farthest, std::hypot(node.x - 2500, node.y - 2500));
    }
    return farthest;
}

double nearestPairOf(const Model& model)
{
    const auto& nodes = model.nodes();
    double nearest = INFINITY;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            nearest = std::min(nearest, std::hypot(nodes[i].x - nodes[j].x, nodes[i].y - nodes[j].y));
        }
    }
    return nearest;
}

// Every node of `to` at its place in `from`, standing still.
void placeAsIn(Model& to, const Model& from)
{
    for (std::size_t i = 0; i < from.nodes().size(); ++i) {
        to.nodes()[i].x = from.nodes()[i].x;
        to.nodes()[i].y = from.nodes()[i].y;
        to.nodes()[i].vx = 0;
        to.nodes()[i].vy = 0;
    }
}

// How far each node's velocity in `a` is from its velocity in `b`.
std::vector<double> velocityGaps(const Model& a, const Model& b)
{
    std::vector<double> gaps;
    for (std::size_t i = 0; i < a.nodes().size(); ++i) {
        gaps.push_back(std::hypot(a.nodes()[i].vx - b.nodes()[i].vx, a.nodes()[i].vy - b.nodes()[i].vy));
    }
    return gaps;
}

TEST(KnowledgeGraphModel, TwoModelsOverOneListStartAlikeAndTheSequenceIsFixed)
{
    Model a;
    Model b;
    a.setInputs(items(50), {});
    b.setInputs(items(50), {});
    EXPECT_EQ(positions(a), positions(b));
    for (const QPointF& p : positions(a)) {
        EXPECT_GE(p.x(), 2390);
        EXPECT_LT(p.x(), 2610);
        EXPECT_GE(p.y(), 2390);
        EXPECT_LT(p.y(), 2610);
    }
    // The generator's doubles do not depend on the compiler or library.
    GraphRandom random(42);
    EXPECT_DOUBLE_EQ(random.nextDouble(), 0.7415648787718233);
    EXPECT_DOUBLE_EQ(a.nodes()[0].x, 2500 + (0.7415648787718233 - 0.5) * 220);
}

TEST(KnowledgeGraphModel, ANewItemStartsNearTheCentreWhileTheOthersKeepTheirPlaces)
{
    Model model;
    model.setInputs(items(20), {});
    for (int i = 0; i < 40; ++i) {
        model.step();
    }
    const auto before = positions(model);
    QList<KnowledgeItem> more = items(20);
    more.insert(7, item(99));
    EXPECT_TRUE(model.setInputs(more, {}));
    EXPECT_FALSE(model.isSettled());
    const auto after = positions(model);
    ASSERT_EQ(after.size(), 21u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(after[static_cast<std::size_t>(i < 7 ? i : i + 1)], before[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_LE(std::abs(after[7].x() - 2500), 110);
    EXPECT_LE(std::abs(after[7].y() - 2500), 110);
    for (const GraphNode& node : model.nodes()) {
        EXPECT_EQ(node.vx, 0);
        EXPECT_EQ(node.vy, 0);
    }
}

struct RebuildCase {
    const char* name;
    void (*change)(QList<KnowledgeItem>&);
    bool rebuilds;
};

class KnowledgeGraphRebuild : public ::testing::TestWithParam<RebuildCase> { };

TEST_P(KnowledgeGraphRebuild, OnlyIdsTheirOrderAndFavouritesRebuildATitleRelabelsInPlace)
{
    Model model;
    const QList<KnowledgeItem> start = items(5);
    model.setInputs(start, {});
    while (!model.step()) { }
    const auto rested = positions(model);
    QList<KnowledgeItem> changed = start;
    GetParam().change(changed);
    EXPECT_EQ(model.setInputs(changed, {}), GetParam().rebuilds);
    EXPECT_EQ(model.isSettled(), !GetParam().rebuilds);
    if (!GetParam().rebuilds) {
        // The node stays where it rests under the item's current title; a
        // tap gets the current item.
        EXPECT_EQ(model.nodes()[0].label, changed[0].title);
        EXPECT_EQ(model.currentItemOf(0)->title, changed[0].title);
        EXPECT_EQ(positions(model), rested);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KnowledgeGraphRebuild,
    ::testing::Values(
        RebuildCase{"title", [](QList<KnowledgeItem>& l) { l[0].title = QStringLiteral("Новое"); }, false},
        RebuildCase{"content", [](QList<KnowledgeItem>& l) { l[0].content = QStringLiteral("текст"); }, false},
        RebuildCase{"favourite", [](QList<KnowledgeItem>& l) { l[2].isFavorite = true; }, true},
        RebuildCase{"reorder", [](QList<KnowledgeItem>& l) { l.move(0, 3); }, true},
        RebuildCase{"removed", [](QList<KnowledgeItem>& l) { l.removeAt(4); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Rest within the step limit, every step within the speed cap, and the
// graph kept near the centre, exactly below kApproximateFrom nodes and
// over the quadtree from there.
class KnowledgeGraphRest : public ::testing::TestWithParam<int> { };

TEST_P(KnowledgeGraphRest, TheLayoutComesToRestNearTheCentreUnderTheCap)
{
    Model model;
    model.setInputs(items(GetParam()), {});
    int steps = 0;
    double farthest = 0;
    while (!model.step()) {
        ++steps;
        for (const GraphNode& node : model.nodes()) {
            ASSERT_LE(std::hypot(node.vx, node.vy), Model::kMaxSpeed + 1e-9);
            farthest = std::max(farthest, std::hypot(node.x - 2500, node.y - 2500));
        }
    }
    EXPECT_LT(steps, Model::kStepLimit - 1) << "stopped by the guard, not at rest";
    EXPECT_LT(farthest, 2500);
    for (const GraphNode& node : model.nodes()) {
        EXPECT_LE(std::abs(node.vx), 0.5);
        EXPECT_LE(std::abs(node.vy), 0.5);
    }
    // At rest nothing more is computed.
    const auto rested = positions(model);
    EXPECT_TRUE(model.step());
    EXPECT_EQ(positions(model), rested);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KnowledgeGraphRest, ::testing::Values(1, 100, 300, 1000, 2000, 5000));

// The graph's step (below kApproximateFrom: two lanes, rows shared over
// threads) against the plain step over pairs: up to 300 nodes both end
// within a unit of each other. An approximate push sends the layout
// hundreds of units elsewhere at these sizes, so they step exactly.
class KnowledgeGraphForms : public ::testing::TestWithParam<int> { };

TEST_P(KnowledgeGraphForms, TheRowStepEndsWhereThePairStepEnds)
{
    Model rows(Model::kSeed, 3);
    Model pairs(Model::kSeed, 1);
    rows.setInputs(items(GetParam()), {});
    pairs.setInputs(items(GetParam()), {});
    int rowSteps = 0;
    while (!rows.step()) {
        ++rowSteps;
    }
    int pairSteps = 0;
    while (!pairs.stepExact()) {
        ++pairSteps;
    }
    EXPECT_NEAR(rowSteps, pairSteps, 2);
    const auto a = positions(rows);
    const auto b = positions(pairs);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_LT(QLineF(a[i], b[i]).length(), 1.0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, KnowledgeGraphForms, ::testing::Values(2, 3, 100, 300, 401));

// At 2,000 nodes rounding alone sends two exact forms hundreds of units
// apart, so the quadtree's step is held to the exact step's rest, spread
// and nearest pair instead; and one step of each from the exact rest
// pushes alike.
TEST(KnowledgeGraphModel, AtTwoThousandNodesTheTreeStepRestsAsTheExactStepDoes)
{
    constexpr int kNodes = 2000;
    static_assert(static_cast<std::size_t>(kNodes) >= Model::kApproximateFrom);
    Model exact(Model::kSeed, 1);
    exact.setInputs(items(kNodes), {});
    int exactSteps = 1;
    while (!exact.stepExact()) {
        ASSERT_LT(++exactSteps, Model::kStepLimit);
    }
    Model tree(Model::kSeed, 1);
    tree.setInputs(items(kNodes), {});
    while (!tree.step()) { }
    EXPECT_LT(tree.stepsSinceRebuild(), 2 * exactSteps);
    EXPECT_GT(tree.stepsSinceRebuild(), exactSteps / 2);
    EXPECT_NEAR(spreadOf(tree), spreadOf(exact), 0.01 * spreadOf(exact));
    EXPECT_NEAR(nearestPairOf(tree), nearestPairOf(exact), 0.1 * nearestPairOf(exact));

    // At rest the pushes nearly cancel the pull to the centre (about 18 a
    // step at the rim): what is left after a step from standing still is
    // the push's error, a hundredth or two on average and a few tenths at
    // most, at the rim, where every group pushes from the same side.
    Model fromRest(Model::kSeed, 1);
    Model exactFromRest(Model::kSeed, 1);
    fromRest.setInputs(items(kNodes), {});
    exactFromRest.setInputs(items(kNodes), {});
    placeAsIn(fromRest, exact);
    placeAsIn(exactFromRest, exact);
    fromRest.step();
    exactFromRest.stepExact();
    const std::vector<double> gaps = velocityGaps(fromRest, exactFromRest);
    EXPECT_LT(*std::max_element(gaps.begin(), gaps.end()), 0.5);
    EXPECT_LT(std::accumulate(gaps.begin(), gaps.end(), 0.0) / kNodes, 0.05);
}

// Tag nodes push and are pushed pair by pair beside the quadtree, so their
// velocities after a step are the exact step's; the items' are close.
TEST(KnowledgeGraphModel, TheTreeStepPushesTagNodesExactly)
{
    QList<Tag> tags;
    for (int t = 0; t < 2; ++t) {
        Tag tag;
        tag.id = QStringLiteral("t%1").arg(t);
        tag.name = tag.id;
        tags.append(tag);
    }
    const QList<KnowledgeItem> list = items(600);
    Model tree(Model::kSeed, 1);
    Model exact(Model::kSeed, 1);
    tree.setInputs(list, tags);
    exact.setInputs(list, tags);
    ASSERT_EQ(tree.nodes().size(), 602u);
    // The items on a loose lattice, 150 apart, the tags between its
    // middle points, where no push reaches the speed cap.
    for (std::size_t i = 0; i < 600; ++i) {
        tree.nodes()[i].x = 2500 + 150 * (static_cast<double>(i % 25) - 12);
        tree.nodes()[i].y = 2500 + 150 * (static_cast<double>(i / 25) - 12);
    }
    tree.nodes()[600].x = 2575;
    tree.nodes()[600].y = 2575;
    tree.nodes()[601].x = 2425;
    tree.nodes()[601].y = 2725;
    placeAsIn(exact, tree);
    tree.step();
    exact.stepExact();
    for (std::size_t t = 600; t < 602; ++t) {
        EXPECT_NEAR(tree.nodes()[t].vx, exact.nodes()[t].vx, 1e-9);
        EXPECT_NEAR(tree.nodes()[t].vy, exact.nodes()[t].vy, 1e-9);
        EXPECT_LT(std::hypot(exact.nodes()[t].vx, exact.nodes()[t].vy), Model::kMaxSpeed);
    }
    const std::vector<double> gaps = velocityGaps(tree, exact);
    EXPECT_LT(*std::max_element(gaps.begin(), gaps.end()), 0.15);
}

TEST(KnowledgeGraphModel, EmptyGraphIsAtRestAtOnceAndTheStepLimitEndsAnyRun)
{
    Model empty;
    empty.setInputs({}, {});
    EXPECT_TRUE(empty.step());

    Model model;
    model.setInputs(items(2), {});
    for (int i = 0; i < Model::kStepLimit - 1; ++i) {
        // Kept moving by hand: only the guard can end it.
        model.nodes()[0].x = 100;
        ASSERT_FALSE(model.step());
    }
    model.nodes()[0].x = 100;
    EXPECT_TRUE(model.step());
}

TEST(KnowledgeGraphModel, CoincidentNodesExertNoForceAndStayTogether)
{
    Model model;
    model.setInputs(items(2), {});
    for (GraphNode& node : model.nodes()) {
        node.x = 2600;
        node.y = 2450;
    }
    for (int i = 0; i < 30; ++i) {
        model.step();
    }
    const GraphNode& a = model.nodes()[0];
    const GraphNode& b = model.nodes()[1];
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    // Only the centring acted: straight towards the centre.
    EXPECT_LT(a.x, 2600);
    EXPECT_GT(a.y, 2450);
    EXPECT_NEAR((a.x - 2500) / (a.y - 2500), -2.0, 1e-9);
}

TEST(KnowledgeGraphModel, TheFirstNodeInOrderIsHitAndALongPressReachesFurther)
{
    Model model;
    model.setInputs(items(2), {});
    model.nodes()[0].x = 1000;
    model.nodes()[0].y = 1000;
    model.nodes()[1].x = 1010;
    model.nodes()[1].y = 1000;
    // Nearer the second node, within both hit circles: the first is hit.
    EXPECT_EQ(model.hitTest({1012, 1000}, Model::kTapSlack), 0);
    // 19 from the first node's centre (r 9): past the tap's 17, within the
    // long press's 21; the second node is 29 away.
    model.nodes()[1].x = 1048;
    EXPECT_EQ(model.hitTest({981, 1000}, Model::kTapSlack), std::nullopt);
    EXPECT_EQ(model.hitTest({981, 1000}, Model::kLongPressSlack), 0);
    EXPECT_EQ(model.hitTest({1500, 1500}, Model::kLongPressSlack), std::nullopt);
}

// A node's label is laid out under it a few lines high: of a megabyte's
// title it keeps the start.
TEST(KnowledgeGraphModel, ALabelKeepsTheStartOfAMegabyteTitle)
{
    QList<KnowledgeItem> list = items(2);
    list[0].title = QString(1024 * 1024, QLatin1Char('y'));
    Model model;
    model.setInputs(list, {});
    ASSERT_EQ(model.nodes().size(), 2u);
    EXPECT_EQ(model.nodes()[0].label, QString(kOneLineText, QLatin1Char('y')));
    EXPECT_EQ(model.nodes()[1].label, list[1].title);
    EXPECT_EQ(model.currentItemOf(0)->title, list[0].title) << "a tap gets the whole item";
}

// A label under a node is at most two lines of the label's width, the
// second cut with an ellipsis when the title goes on: a long title had
// wrapped to a dozen lines over the nodes below.
TEST(KnowledgeGraphCanvas, ALabelIsAtMostTwoLinesCutWithAnEllipsis)
{
    QFont font;
    font.setPixelSize(10);
    const double width = 90;
    const QFontMetricsF metrics(font);
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* what;
        QString title;
        int lines;
        bool cut;
    };
    const Case cases[] = {
        {"a short title", QStringLiteral("Планы"), 1, false},
        // Each word fits a line and the two do not, whatever the default font.
        {"two lines' worth", QStringLiteral("Понедельник Воскресенье"), 2, false},
        {"a long title", QStringLiteral("Очень длинное название записи о планах на следующий год и о том, что из них "
                                        "вышло, с подробностями и примерами для каждого месяца"), 2, true},
        {"one long word", QString(200, QLatin1Char('W')), 2, true},
        {"a title with line breaks", QStringLiteral("Первая строка\nвторая строка\nтретья строка\nи ещё"), 2, true},
    };
    ASSERT_LE(metrics.horizontalAdvance(QStringLiteral("Воскресенье")), width);
    ASSERT_GT(metrics.horizontalAdvance(QStringLiteral("Понедельник Воскресенье")), width);
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        const QStringList lines = KnowledgeGraphCanvas::labelText(tc.title, font, width).split(QChar::LineSeparator);
        EXPECT_EQ(lines.size(), tc.lines) << qPrintable(lines.join(" / "));
        for (const QString& line : lines) {
            EXPECT_FALSE(line.isEmpty());
            EXPECT_LE(metrics.horizontalAdvance(line), width + 0.5) << qPrintable(line);
        }
        EXPECT_EQ(lines.constLast().endsWith(ellipsis), tc.cut);
        if (!tc.cut) {
            EXPECT_EQ(lines.join(QLatin1Char(' ')), tc.title);
        }
    }
}

TEST(KnowledgeGraphModel, TagNodesAreLinkedToTheirItemsAndTakeNoTaps)
{
    Tag tag;
    tag.id = QStringLiteral("t");
    tag.name = QStringLiteral("Проект");
    tag.color = 0xFFE91E63;
    QList<KnowledgeItem> list = items(3);
    list[1].tagIds = {QStringLiteral("missing"), QStringLiteral("t")};
    list[2].tagIds = {QStringLiteral("t")};
    Model model;
    model.setInputs(list, {tag});
    ASSERT_EQ(model.nodes().size(), 4u);
    const GraphNode& tagNode = model.nodes()[3];
    EXPECT_TRUE(tagNode.isTag);
    EXPECT_FALSE(tagNode.item);
    EXPECT_EQ(model.edges().size(), 2u);
    // Coloured by the first tag id only; an unknown first id leaves the default.
    EXPECT_EQ(model.nodes()[1].color, QColor::fromRgba(Model::kItemColor));
    EXPECT_EQ(model.nodes()[2].color, QColor::fromRgba(0xFFE91E63));
    EXPECT_EQ(model.hitTest({tagNode.x, tagNode.y}, 0), std::nullopt);
    while (!model.step()) { }
}

TEST(GraphViewTransform, ZoomStopsAtTheLimitsAndResetCentresAt80Percent)
{
    const QSizeF view(1000, 800);
    const GraphViewTransform initial = GraphViewTransform::initial(view);
    EXPECT_DOUBLE_EQ(initial.scale, 0.8);
    EXPECT_EQ(initial.toView({2500, 2500}), QPointF(500, 400));

    GraphViewTransform t = initial;
    for (int i = 0; i < 20; ++i) {
        t = t.zoomedAbout(1.3, {500, 400});
    }
    EXPECT_DOUBLE_EQ(t.scale, 6.0);
    EXPECT_EQ(t.zoomedAbout(1.3, {500, 400}), t);
    // About the middle: the canvas point under it stays there.
    EXPECT_NEAR(t.toView({2500, 2500}).x(), 500, 1e-9);
    for (int i = 0; i < 40; ++i) {
        t = t.zoomedAbout(1 / 1.3, {500, 400});
    }
    EXPECT_DOUBLE_EQ(t.scale, 0.05);
    EXPECT_EQ(t.zoomedAbout(1 / 1.3, {500, 400}), t);
}

// The drawing item on its own, with timers the test fires.
class KnowledgeGraphCanvasTest : public ::testing::Test {
protected:
    test::FakeClock clock{QDateTime(QDate(2026, 12, 16), QTime(10, 0))};
    test::FakeTimerFactory timers{clock};
    KnowledgeGraphCanvas canvas{timers};

    void SetUp() override
    {
        canvas.setSize({800, 600});
        canvas.setVisible(true);
    }
};

TEST_F(KnowledgeGraphCanvasTest, TheTickerRunsOnlyWhileShownAndResumesWhereItWas)
{
    canvas.setInputs(items(30), {});
    ASSERT_TRUE(canvas.isTicking());
    timers.advance(KnowledgeGraphCanvas::kTickMs * 5);
    const int shownSteps = canvas.model().stepsSinceRebuild();
    EXPECT_EQ(shownSteps, 5);

    canvas.setVisible(false);
    EXPECT_FALSE(canvas.isTicking());
    EXPECT_EQ(timers.activeCount(), 0);
    timers.advance(10000);
    EXPECT_EQ(canvas.model().stepsSinceRebuild(), shownSteps);
    // A new list while hidden is kept, and built only once the graph shows:
    // the list reads back and counts, but the nodes stay as they were.
    canvas.setInputs(items(31), {});
    timers.advance(10000);
    EXPECT_EQ(canvas.itemsVariant().value<QList<KnowledgeItem>>().size(), 31);
    EXPECT_FALSE(canvas.isEmpty());
    EXPECT_EQ(canvas.model().nodes().size(), 30u);
    EXPECT_EQ(canvas.model().stepsSinceRebuild(), shownSteps);

    canvas.setVisible(true);
    EXPECT_EQ(canvas.model().nodes().size(), 31u);
    EXPECT_EQ(canvas.model().stepsSinceRebuild(), 0);
    EXPECT_TRUE(canvas.isTicking());
    const auto kept = positions(canvas.model());
    timers.advance(KnowledgeGraphCanvas::kTickMs);
    EXPECT_EQ(canvas.model().stepsSinceRebuild(), 1);
    EXPECT_NE(positions(canvas.model()), kept);
    while (!canvas.isSettled()) {
        timers.advance(KnowledgeGraphCanvas::kTickMs);
    }
    EXPECT_FALSE(canvas.isTicking());
    EXPECT_EQ(timers.activeCount(), 0);
}

TEST_F(KnowledgeGraphCanvasTest, ZoomButtonsResetAndHitsReportTheCurrentItem)
{
    QList<KnowledgeItem> list = items(3);
    canvas.setInputs(list, {});
    EXPECT_DOUBLE_EQ(canvas.viewScale(), 0.8);
    canvas.zoomIn();
    EXPECT_DOUBLE_EQ(canvas.viewScale(), 0.8 * 1.3);
    for (int i = 0; i < 30; ++i) {
        canvas.zoomIn();
    }
    EXPECT_DOUBLE_EQ(canvas.viewScale(), 6.0);
    canvas.resetView();
    EXPECT_EQ(canvas.transform(), GraphViewTransform::initial({800, 600}));
    // A new size keeps the canvas point that lay in the middle there, at the
    // same zoom; the empty size of a hidden view counts for nothing.
    canvas.zoomAt(1.3, 100, 100);
    const QPointF middle = canvas.transform().toCanvas({400, 300});
    for (const QSizeF size : {QSizeF(500, 700), QSizeF(0, 0), QSizeF(1000, 700)}) {
        canvas.setSize(size);
        if (size.isEmpty()) {
            continue;
        }
        const QPointF now = canvas.transform().toCanvas({size.width() / 2, size.height() / 2});
        EXPECT_NEAR(now.x(), middle.x(), 1e-9) << size.width();
        EXPECT_NEAR(now.y(), middle.y(), 1e-9) << size.width();
        EXPECT_DOUBLE_EQ(canvas.viewScale(), 0.8 * 1.3);
    }
    canvas.resetView();
    EXPECT_EQ(canvas.transform(), GraphViewTransform::initial({1000, 700}));

    list[0].title = QStringLiteral("Переименовано");
    canvas.setInputs(list, {});
    std::vector<QString> tapped;
    std::vector<QString> held;
    QObject::connect(&canvas, &KnowledgeGraphCanvas::itemTapped, [&](const QVariant& v) { tapped.push_back(v.value<KnowledgeItem>().title); });
    QObject::connect(&canvas, &KnowledgeGraphCanvas::itemLongPressed, [&](const QVariant& v) { held.push_back(v.value<KnowledgeItem>().id); });
    const GraphNode& node = canvas.model().nodes()[0];
    const QPointF at = canvas.transform().toView({node.x, node.y});
    canvas.tapAt(at.x(), at.y());
    canvas.longPressAt(at.x(), at.y());
    canvas.tapAt(5, 5);
    EXPECT_EQ(tapped, std::vector<QString>{QStringLiteral("Переименовано")});
    EXPECT_EQ(held, std::vector<QString>{QStringLiteral("k0")});
}

TEST_F(KnowledgeGraphCanvasTest, AHiddenGraphIsDrawnOnlyOnceShown)
{
    canvas.setVisible(false);
    canvas.setInputs(items(40), {});
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto paint = [&] {
        QPainter painter(&image);
        canvas.paint(&painter);
    };
    paint();
    EXPECT_EQ(canvas.labelLayouts(), 0);
    EXPECT_EQ(canvas.gridRecordings(), 0);
    EXPECT_EQ(image.pixel(400, 300), 0u);
    canvas.setVisible(true);
    paint();
    EXPECT_EQ(canvas.labelLayouts(), 40);
    EXPECT_EQ(image.pixelColor(5, 5), canvas.backgroundColor());
}

TEST_F(KnowledgeGraphCanvasTest, AFrameLaysOutAtMost150LabelsAndTheNextOnesTheRest)
{
    // All 400 in view, heaped at the centre as a new graph starts.
    canvas.setInputs(items(400), {});
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    std::vector<int> laidOut;
    for (int frame = 0; frame < 4; ++frame) {
        QPainter painter(&image);
        canvas.paint(&painter);
        laidOut.push_back(canvas.labelLayouts());
    }
    EXPECT_EQ(laidOut, (std::vector<int>{150, 300, 400, 400}));
}

TEST_F(KnowledgeGraphCanvasTest, TheGridIsRecordedOncePerBrightnessAndLabelsOncePerNode)
{
    QList<KnowledgeItem> list = items(4);
    list[1].isFavorite = true;
    canvas.setInputs(list, {});
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter painter(&image);
        canvas.paintGraph(painter, image.size());
    };
    paint();
    paint();
    EXPECT_EQ(canvas.gridRecordings(), 1);
    EXPECT_EQ(canvas.labelLayouts(), 4);
    // Plain and favourite item nodes: one image each.
    EXPECT_EQ(canvas.stampDrawings(), 2);
    // A step moves the nodes, not the backdrop.
    canvas.tick();
    paint();
    EXPECT_EQ(canvas.gridRecordings(), 1);
    EXPECT_EQ(canvas.stampDrawings(), 2);
    canvas.setDark(true);
    paint();
    EXPECT_EQ(canvas.gridRecordings(), 2);
    EXPECT_EQ(canvas.labelLayouts(), 4);
    // A renamed item: its label alone is laid out again, with no rebuild.
    list[2].title = QStringLiteral("Переименована");
    canvas.setInputs(list, {});
    paint();
    EXPECT_EQ(canvas.labelLayouts(), 5);
    EXPECT_EQ(canvas.model().nodes()[2].label, QStringLiteral("Переименована"));
    // A new scale draws the backdrop and the node images again.
    canvas.zoomIn();
    paint();
    EXPECT_EQ(canvas.gridRecordings(), 3);
    EXPECT_EQ(canvas.stampDrawings(), 4);
    // The favourite's gold ring lies 15 from its centre.
    const GraphNode& favourite = canvas.model().nodes()[1];
    const QPointF ring = canvas.transform().toView({favourite.x + 15, favourite.y});
    const QColor pixel = image.pixelColor(ring.toPoint());
    EXPECT_GT(pixel.red(), pixel.blue() + 40) << pixel.name().toStdString();
}

} // namespace
} // namespace orvane
