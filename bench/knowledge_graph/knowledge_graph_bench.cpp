// The knowledge graph's costs at 100 to 5,000 items (no tags, as the
// knowledge section passes none; one item in ten a favourite):
// - BM_Step: one simulation step from the layout after its first 30 steps,
//   in three forms: the naive step over every pair of nodes as written
//   (with the same speed cap), the model's exact step over pairs, and the
//   step the graph runs. The exact step is the rounding the graph's step is
//   held to, not a fast form, and it is no faster than the naive one: a
//   pair's push, k / (d2 * sqrt(d2)), cannot start its division before its
//   square root ends, while the naive step as compiled takes its square
//   root beside its first division and divides both coordinates in one
//   two-lane division. Two-lane forms of the exact step that round alike
//   (two pairs of a row, or two rows against one node, sums kept in pair
//   order) were slower still on the development machine.
// - BM_StepsToRest: the whole run from the seeded start to rest, reported
//   per step, with the steps taken, the spread (the farthest node from the
//   centre) and the nearest pair at rest as counters; the graph's step and
//   the exact one.
// - BM_PaintFrame: one frame of the graph at rest in a 1280 x 900 view at
//   scales 0.05, 0.8 and 6 about the canvas centre, labels already laid out;
//   with the view still (as while the layout steps) and moving at each
//   frame (as under a pinch).
// - BM_OpenSection: the real program offscreen over a home of 2,000 items,
//   from the first frame of its activities section to the first frame of
//   the knowledge section with its graph built (argument 0), and from
//   there to the first frame of the five-column grid (argument 1).
// Alternate and repeat: --benchmark_repetitions=9
// --benchmark_enable_random_interleaving=true; the min and max rows are the
// range.
#include "app/di/init_dependencies.h"
#include "app/di/service_locator.h"
#include "app/main/app_root.h"
#include "app/shell/main_page_controller.h"
#include "core/data/record_adapters.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/backup_file_dialogs_fake.h"
#include "core/services/connectivity_fake.h"
#include "core/services/notifications/notification_delivery_fake.h"
#include "core/services/secure_storage.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/knowledge_base/presentation/graph/knowledge_graph_canvas.h"
#include "features/knowledge_base/presentation/graph/knowledge_graph_model.h"
#include "features/knowledge_base/presentation/pages/knowledge_base_page_state.h"
#include "lodex/lodex.h"
#include "program_over_boxes.h"
#include "program_process.h"
#include "support/quick_test_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>

namespace orvane {
namespace {

using Model = KnowledgeGraphModel;

constexpr int kWarmSteps = 30;

QList<KnowledgeItem> itemsOf(int n)
{
    QList<KnowledgeItem> list;
    for (int i = 0; i < n; ++i) {
        KnowledgeItem item;
        item.id = QStringLiteral("item-%1").arg(i, 5, 10, QLatin1Char('0'));
        item.title = QStringLiteral("Заметка %1").arg(i);
        item.isFavorite = i % 10 == 3;
        list.append(item);
    }
    return list;
}

// One step as plainly written: every pair once over the nodes themselves,
// then the centring, the damping, the speed cap and the move.
bool naiveStep(std::vector<GraphNode>& nodes)
{
    const std::size_t n = nodes.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            GraphNode& a = nodes[i];
            GraphNode& b = nodes[j];
            const double dx = a.x - b.x;
            const double dy = a.y - b.y;
            const double d2 = std::max(dx * dx + dy * dy, 1.0);
            const double k = a.isTag || b.isTag ? Model::kTagRepulsion : Model::kRepulsion;
            const double f = k / d2;
            const double d = std::sqrt(d2);
            a.vx += dx * f / d;
            a.vy += dy * f / d;
            b.vx -= dx * f / d;
            b.vy -= dy * f / d;
        }
    }
    bool rest = true;
    for (GraphNode& node : nodes) {
        node.vx = (node.vx + (Model::kCentre - node.x) * Model::kCentring) * Model::kDamping;
        node.vy = (node.vy + (Model::kCentre - node.y) * Model::kCentring) * Model::kDamping;
        const double speed = std::hypot(node.vx, node.vy);
        if (speed > Model::kMaxSpeed) {
            node.vx *= Model::kMaxSpeed / speed;
            node.vy *= Model::kMaxSpeed / speed;
        }
        node.x += node.vx;
        node.y += node.vy;
        rest = rest && std::abs(node.vx) <= Model::kRestSpeed && std::abs(node.vy) <= Model::kRestSpeed;
    }
    return rest;
}

enum Form { naive, exact, graph };

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The processor time of every thread of the process, in seconds: on a busy
// machine the wall time also counts the waits for a processor.
double processSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void BM_Step(benchmark::State& state)
{
    const auto form = static_cast<Form>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    Model model;
    model.setInputs(itemsOf(n), {});
    for (int i = 0; i < kWarmSteps; ++i) {
        model.stepExact();
    }
    const std::vector<GraphNode> start = model.nodes();
    std::vector<GraphNode> nodes = start;
    double cpu = 0;
    for (auto _ : state) {
        // Every iteration steps from the same layout; a rebuild keeps the
        // positions by id and starts the step count again.
        model.rebuild();
        std::copy(start.begin(), start.end(), model.nodes().begin());
        nodes = start;
        const double cpuBegan = processSeconds();
        const auto began = std::chrono::steady_clock::now();
        switch (form) {
        case naive:
            benchmark::DoNotOptimize(naiveStep(nodes));
            break;
        case exact:
            benchmark::DoNotOptimize(model.stepExact());
            break;
        case graph:
            benchmark::DoNotOptimize(model.step());
            break;
        }
        state.SetIterationTime(seconds(began));
        cpu += processSeconds() - cpuBegan;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

void stepArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"form", "n"});
    for (const int form : {naive, exact, graph}) {
        for (const int n : {100, 300, 1000, 2000, 5000}) {
            b->Args({form, n});
        }
    }
}
BENCHMARK(BM_Step)->Apply(stepArgs)->UseManualTime()->Unit(benchmark::kMillisecond);

double spreadOf(const std::vector<GraphNode>& nodes)
{
    double farthest = 0;
    for (const GraphNode& node : nodes) {
        farthest = std::max(farthest, std::hypot(node.x - Model::kCentre, node.y - Model::kCentre));
    }
    return farthest;
}

double nearestPairOf(const std::vector<GraphNode>& nodes)
{
    double nearest = INFINITY;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            nearest = std::min(nearest, std::hypot(nodes[i].x - nodes[j].x, nodes[i].y - nodes[j].y));
        }
    }
    return nearest;
}

void BM_StepsToRest(benchmark::State& state)
{
    const auto form = static_cast<Form>(state.range(0));
    const QList<KnowledgeItem> items = itemsOf(static_cast<int>(state.range(1)));
    int steps = 0;
    double cpu = 0;
    std::vector<GraphNode> rested;
    for (auto _ : state) {
        Model model;
        model.setInputs(items, {});
        const double cpuBegan = processSeconds();
        const auto began = std::chrono::steady_clock::now();
        steps = 1;
        if (form == exact) {
            while (!model.stepExact() && steps < Model::kStepLimit) {
                ++steps;
            }
        } else {
            while (!model.step()) {
                ++steps;
            }
        }
        state.SetIterationTime(seconds(began) / steps);
        cpu += (processSeconds() - cpuBegan) / steps;
        rested = model.nodes();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["steps"] = steps;
    state.counters["spread"] = spreadOf(rested);
    state.counters["nearest"] = nearestPairOf(rested);
}

void restArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"form", "n"});
    for (const int form : {exact, graph}) {
        for (const int n : {100, 300, 1000, 2000, 5000}) {
            b->Args({form, n});
        }
    }
}
BENCHMARK(BM_StepsToRest)->Apply(restArgs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

const QSize kView(1280, 900);
constexpr double kScales[] = {0.05, 0.8, 6};

// A canvas per size, at rest, made once for every scale.
KnowledgeGraphCanvas& restedCanvas(int n)
{
    static std::map<int, std::unique_ptr<KnowledgeGraphCanvas>> canvases;
    auto& canvas = canvases[n];
    if (!canvas) {
        canvas = std::make_unique<KnowledgeGraphCanvas>();
        canvas->setSize(kView);
        canvas->setInputs(itemsOf(n), {});
        while (!canvas->isSettled()) {
            canvas->tick();
        }
    }
    return *canvas;
}

void BM_PaintFrame(benchmark::State& state)
{
    KnowledgeGraphCanvas& canvas = restedCanvas(static_cast<int>(state.range(0)));
    const double scale = kScales[state.range(1)];
    canvas.resetView();
    canvas.zoomAt(scale / GraphViewTransform::kInitialScale, kView.width() / 2.0, kView.height() / 2.0);
    QImage image(kView, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter painter(&image);
        canvas.paintGraph(painter, image.size());
    };
    // The labels are laid out over the first frames.
    for (int laidOut = -1; laidOut != canvas.labelLayouts();) {
        laidOut = canvas.labelLayouts();
        paint();
    }
    // The view moves at every frame, as under a pinch: a small zoom there
    // and back, so nothing drawn for the frame before serves.
    const bool moving = state.range(2) == 1;
    double factor = 1.001;
    for (auto _ : state) {
        if (moving) {
            canvas.zoomAt(factor, kView.width() / 2.0, kView.height() / 2.0);
            factor = 1 / factor;
        }
        paint();
    }
    state.counters["scale"] = canvas.viewScale();
}

void paintArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"n", "scale", "moving"});
    for (const int n : {100, 300, 1000, 2000, 5000}) {
        for (int scale = 0; scale < 3; ++scale) {
            for (const int moving : {0, 1}) {
                b->Args({n, scale, moving});
            }
        }
    }
}
BENCHMARK(BM_PaintFrame)->Apply(paintArgs)->Unit(benchmark::kMillisecond);

constexpr int kSectionItems = 2'000;

void fillHome(const QString& folder)
{
    lodex::LodexImpl store;
    store.init(folder);
    registerRecordAdapters(store);
    QList<KnowledgeItem> items;
    const QDateTime base(QDate::currentDate(), QTime(8, 0));
    for (KnowledgeItem item : itemsOf(kSectionItems)) {
        item.content = QStringLiteral("[{\"type\":\"paragraph\",\"text\":\"Текст заметки %1\"}]").arg(item.id);
        item.createdAt = base.addSecs(-items.size());
        items.append(item);
    }
    bench::putKnowledge(store, items);
    QCoro::waitFor(store.close());
}

using bench::shownItem;

// The program as it starts, as a guest over the boxes in `folder`.
class Program : public bench::ProgramOverBoxes {
public:
    using ProgramOverBoxes::ProgramOverBoxes;

    bool start()
    {
        if (!root().start() || window() == nullptr) {
            return false;
        }
        runUntilFrame([this] { return shownItem(window(), QStringLiteral("activitiesPage")) != nullptr; });
        return true;
    }

    bool openKnowledge()
    {
        root().controller()->navigateTo(1);
        runUntilFrame([this] {
            auto* canvas = qobject_cast<KnowledgeGraphCanvas*>(shownItem(window(), QStringLiteral("knowledgeGraphCanvas")));
            return canvas != nullptr && canvas->model().nodes().size() == kSectionItems;
        });
        return true;
    }

    bool openGrid()
    {
        auto* state = window()->findChild<KnowledgeBasePageState*>();
        if (state == nullptr) {
            return false;
        }
        state->setShowList(true);
        runUntilFrame([this] { return shownItem(window(), QStringLiteral("knowledgeGrid")) != nullptr; });
        return true;
    }
};

void BM_OpenSection(benchmark::State& state)
{
    QTemporaryDir home;
    fillHome(home.path());
    const bool grid = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(home.path());
        bool opened = program->start();
        if (grid) {
            opened = opened && program->openKnowledge();
        }
        state.ResumeTiming();
        opened = opened && (grid ? program->openGrid() : program->openKnowledge());
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
        if (!opened) {
            state.SkipWithError("the section did not open");
            break;
        }
    }
}
BENCHMARK(BM_OpenSection)->ArgName("grid")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    orvane::test::useSoftwareRendererWhenOffscreen();
    return orvane::bench::runBenchmarks(argc, argv);
}
