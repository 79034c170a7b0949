// Start of the program, offscreen, until the first frame of the main page
// with its activities section: the real application root over temporary
// boxes, as a guest. The arguments are the layout (0 wide, 1 narrow: a
// 450 px window, whose layout shows the vertical timeline's day at once),
// then the home's size: its activities, and its knowledge items of about 20
// blocks each (0 and 0 is the empty home). The homes: empty, 10,000
// activities and 2,000 items, 100,000 and 10,000. Each iteration opens the
// boxes and fills the registry as a start does; closing them again is
// outside the clock. The same start in a process of its own at each
// iteration (`BM_FirstFrameOfAStartedProgram`), as a start of the program
// does: the iterations in one process each begin on the heap the one before
// freed, which a real start never has; its counter `peak_mb` is the started
// process's peak resident size. `BM_SwitchSection` times a click on the
// wide bottom bar's entry of a section until the first frame with that
// section drawn, over the home of 100,000 activities and 10,000 items: the
// first visit of the section after a start (argument 1) and a later one.
// A last case times the narrow timeline's switch to its list, over the
// home of 10,000, until the list's first frame.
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
#include "core/utils/process_setup.h"
#include "features/activities/data/models/activity_model.h"
#include "features/activities/presentation/timeline/timeline_controller.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "features/knowledge_base/presentation/graph/knowledge_graph_canvas.h"
#include "features/knowledge_base/presentation/graph/knowledge_graph_model.h"
#include "features/tags/data/models/tag_model.h"
#include "lodex/lodex.h"
#include "knowledge_notes.h"
#include "program_over_boxes.h"
#include "program_process.h"
#include "support/quick_test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif
#include <memory>
#include <optional>

namespace orvane {
namespace {

// The size of a home: its activities and its knowledge items.
struct HomeSize {
    int activities = 0;
    int items = 0;

    bool empty() const { return activities == 0 && items == 0; }
};

constexpr HomeSize kFullHome{10'000, 2'000};
constexpr HomeSize kLargeHome{100'000, 10'000};
constexpr int kTags = 8;

void fillHome(const QString& folder, HomeSize size)
{
    lodex::LodexImpl store;
    store.init(folder);
    registerRecordAdapters(store);
    const QDateTime base(QDate::currentDate(), QTime(8, 0));
    // The tags the activities and items carry.
    auto tags = QCoro::waitFor(store.openBox<TagModel>(BoxNames::kTags));
    std::vector<std::pair<lodex::Key, std::shared_ptr<TagModel>>> tagBatch;
    for (int i = 1; i <= kTags; ++i) {
        const Tag tag{
            .id = QStringLiteral("t%1").arg(i),
            .name = QStringLiteral("Метка %1").arg(i),
            .color = 0xFF5E5CE6 + 0x1020 * i,
            .sortOrder = i,
            .createdAt = base.addDays(-i),
        };
        tagBatch.emplace_back(tag.id, TagModel::fromEntity(tag));
    }
    QCoro::waitFor(tags.putAll(tagBatch));
    auto activities = QCoro::waitFor(store.openBox<ActivityModel>(BoxNames::kActivities));
    std::vector<std::pair<lodex::Key, std::shared_ptr<ActivityModel>>> batch;
    batch.reserve(static_cast<std::size_t>(size.activities));
    for (int i = 0; i < size.activities; ++i) {
        const Activity a{
            .id = QStringLiteral("activity-%1").arg(i, 6, 10, QLatin1Char('0')),
            .title = QStringLiteral("Дело %1").arg(i),
            .description = QStringLiteral("описание"),
            .periodicity = i % 3 == 0 ? ActivityPeriodicity::daily : ActivityPeriodicity::none,
            .dueDate = i % 2 == 0 ? std::optional<QDateTime>(base.addDays(i % 60 - 30)) : std::nullopt,
            .tagIds = {QStringLiteral("t1"), QStringLiteral("t2")},
            .createdAt = base.addSecs(-i),
            .completedDates = {base.addDays(-1)},
            .sortOrder = i % 4 == 0 ? std::optional<int>(i) : std::nullopt,
        };
        batch.emplace_back(a.id, ActivityModel::fromEntity(a));
    }
    QCoro::waitFor(activities.putAll(batch));
    batch.clear();
    QList<KnowledgeItem> items;
    QRandomGenerator random(2026);
    for (int i = 0; i < size.items; ++i) {
        KnowledgeItem item;
        item.id = QStringLiteral("item-%1").arg(i, 5, 10, QLatin1Char('0'));
        item.title = QStringLiteral("Заметка %1").arg(i);
        item.content = bench::noteContent(i, random);
        item.tagIds = {QStringLiteral("t1")};
        item.createdAt = base.addSecs(-i);
        items.append(item);
    }
    bench::putKnowledge(store, items);
    QCoro::waitFor(store.close());
#if defined(Q_OS_UNIX)
    // The starts that follow must not share the machine with the system
    // writing these files out.
    ::sync();
#endif
}

using bench::shownItem;

// The section pages of the main page, by their index in the bottom bar.
const std::array<QString, MainPageController::kSectionCount>& sectionPages()
{
    static const std::array<QString, MainPageController::kSectionCount> names = {
        QStringLiteral("activitiesPage"), QStringLiteral("knowledgeBasePage"), QStringLiteral("tagsManagementPage")};
    return names;
}

class Program : public bench::ProgramOverBoxes {
public:
    Program(const QString& folder, HomeSize size) : ProgramOverBoxes(folder), m_size(size) { }

    // Starts the root and runs the event loop until a frame has been drawn
    // with the activities section on screen; a width narrows the window.
    bool runToFirstFrame(std::optional<int> width = std::nullopt)
    {
        if (!root().start() || window() == nullptr) {
            return false;
        }
        if (width) {
            window()->setWidth(*width);
        }
        runUntilFrame([this] { return shownItem(window(), QStringLiteral("activitiesPage")) != nullptr; });
        return true;
    }

    // Switches the shown vertical timeline to its list and runs the event
    // loop until a frame has been drawn with the list on screen.
    bool runToListFrame()
    {
        TimelineController* shown = nullptr;
        for (auto* controller : window()->findChildren<TimelineController*>()) {
            if (controller->isActive()) {
                shown = controller;
            }
        }
        if (shown == nullptr) {
            return false;
        }
        shown->listTap();
        runUntilFrame([this] { return shownItem(window(), QStringLiteral("timelineListView")) != nullptr; });
        return true;
    }

    // Clicks the wide bottom bar's entry of the section and runs the event
    // loop until a frame has been drawn with that section's page and what
    // it shows of the home: the activities' rows or blocks, the knowledge
    // graph with every item, the tags' grid with every tag.
    bool clickSection(int section)
    {
        QQuickItem* entry = shownItem(window(), QStringLiteral("desktopBottomNavItem%1").arg(section));
        if (entry == nullptr) {
            return false;
        }
        const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // A frame drawn before the section is whole asks for the next one,
        // so that a section that needs no animation is not waited for
        // forever.
        QQuickWindow* shown = window();
        bool drawn = false;
        QObject::connect(shown, &QQuickWindow::frameSwapped, shown, [&] {
            drawn = sectionDrawn(section);
            if (!drawn) {
                shown->update();
            }
        });
        shown->update();
        while (!drawn) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QObject::disconnect(shown, &QQuickWindow::frameSwapped, shown, nullptr);
        return root().controller()->currentIndex() == section;
    }

private:
    bool sectionDrawn(int section) const
    {
        if (shownItem(window(), sectionPages().at(static_cast<std::size_t>(section))) == nullptr) {
            return false;
        }
        switch (section) {
        case 1: {
            auto* canvas =
                qobject_cast<KnowledgeGraphCanvas*>(shownItem(window(), QStringLiteral("knowledgeGraphCanvas")));
            return canvas != nullptr && canvas->model().nodes().size() == static_cast<std::size_t>(m_size.items);
        }
        case 2: {
            QQuickItem* grid = shownItem(window(), QStringLiteral("tagsGrid"));
            return grid != nullptr && grid->property("count").toInt() == kTags
                   && test::findItem(grid, QStringLiteral("tagCard0"), true) != nullptr;
        }
        default:
            return true;
        }
    }

    HomeSize m_size;
};

constexpr int kNarrowWidth = 450;

std::optional<int> widthOf(std::int64_t layout)
{
    return layout == 1 ? std::optional<int>(kNarrowWidth) : std::nullopt;
}

HomeSize sizeOf(const benchmark::State& state)
{
    return HomeSize{static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
}

// A temporary home of that size, filled once.
class Home {
public:
    explicit Home(HomeSize size) : m_size(size)
    {
        if (!size.empty()) {
            fillHome(m_folder.path(), size);
        }
    }
    QString path() const { return m_folder.path(); }
    HomeSize size() const { return m_size; }

private:
    QTemporaryDir m_folder;
    HomeSize m_size;
};

void startArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"narrow", "activities", "items"});
    b->Args({0, 0, 0});
    b->Args({0, kFullHome.activities, kFullHome.items});
    b->Args({1, kFullHome.activities, kFullHome.items});
    b->Args({0, kLargeHome.activities, kLargeHome.items});
}

void BM_FirstFrameOfTheMainPage(benchmark::State& state)
{
    const Home home(sizeOf(state));
    for (auto _ : state) {
        auto program = std::make_unique<Program>(home.path(), home.size());
        if (!program->runToFirstFrame(widthOf(state.range(0)))) {
            state.SkipWithError("the window did not start");
            break;
        }
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameOfTheMainPage)->Apply(startArgs)->Unit(benchmark::kMillisecond)->Iterations(5);

// Run as --start-once=<home>[,<width>[,<activities>,<items>]]: one start
// over the home, whose time to the first frame goes to standard output in
// nanoseconds, then the process's peak resident size in kilobytes.
const QByteArray kStartOnce("--start-once=");

void BM_FirstFrameOfAStartedProgram(benchmark::State& state)
{
    const Home home(sizeOf(state));
    const QString arg = QString::fromLatin1(kStartOnce) + home.path()
                        + QStringLiteral(",%1,%2,%3")
                              .arg(widthOf(state.range(0)).value_or(0))
                              .arg(home.size().activities)
                              .arg(home.size().items);
    double peakKb = 0;
    for (auto _ : state) {
        QProcess start;
        start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start.start(QCoreApplication::applicationFilePath(), {arg});
        // A bound for a start that hangs, not a wait for the frame.
        constexpr int kHungAfterMs = 120'000;
        const QList<QByteArray> fields = start.waitForFinished(kHungAfterMs) && start.exitCode() == 0
                                             ? start.readAllStandardOutput().simplified().split(' ')
                                             : QList<QByteArray>();
        bool read = fields.size() == 2;
        const qint64 ns = read ? fields[0].toLongLong(&read) : 0;
        if (!read) {
            state.SkipWithError("the program did not start");
            break;
        }
        peakKb = std::max(peakKb, fields[1].toDouble());
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
    state.counters["peak_mb"] = peakKb / 1024.0;
}
BENCHMARK(BM_FirstFrameOfAStartedProgram)
    ->Apply(startArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The peak resident size of this process image: the resource usage's
// figure would also carry the size of the process that started it, which
// the started copy was forked from.
long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return 0;
}

int startOnce(const QByteArray& option)
{
    const auto fields = QString::fromLocal8Bit(option).split(QLatin1Char(','));
    std::optional<int> width;
    if (fields.size() > 1 && fields[1].toInt() > 0) {
        width = fields[1].toInt();
    }
    const HomeSize size = fields.size() > 3 ? HomeSize{fields[2].toInt(), fields[3].toInt()} : HomeSize{};
    QElapsedTimer clock;
    clock.start();
    auto program = std::make_unique<Program>(fields[0], size);
    if (!program->runToFirstFrame(width)) {
        return 1;
    }
    const qint64 ns = clock.nsecsElapsed();
    std::printf("%lld %ld\n", static_cast<long long>(ns), peakResidentKb());
    std::fflush(stdout);
    program.reset();
    return 0;
}

// From the activities section to the section of the argument, or from the
// knowledge section back to the activities (argument 0). The first visit
// starts a program at each iteration, outside the clock.
void BM_SwitchSection(benchmark::State& state)
{
    const Home home(kLargeHome);
    const int section = static_cast<int>(state.range(0));
    const bool first = state.range(1) == 1;
    const int from = section == 0 ? 1 : 0;
    std::unique_ptr<Program> program;
    auto startProgram = [&] {
        program.reset();
        program = std::make_unique<Program>(home.path(), home.size());
        return program->runToFirstFrame() && (from == 0 || program->clickSection(from));
    };
    if (!first && !startProgram()) {
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = first ? startProgram() : program->clickSection(from);
        state.ResumeTiming();
        if (!ready || !program->clickSection(section)) {
            state.SkipWithError("the section was not shown");
            break;
        }
    }
    // After the last iteration: outside the clock.
    program.reset();
}
BENCHMARK(BM_SwitchSection)
    ->ArgNames({"section", "first"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_NarrowTimelineToItsList(benchmark::State& state)
{
    const Home home(kFullHome);
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(home.path(), home.size());
        const bool started = program->runToFirstFrame(kNarrowWidth);
        state.ResumeTiming();
        if (!started || !program->runToListFrame()) {
            state.SkipWithError("the list was not shown");
            break;
        }
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NarrowTimelineToItsList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    orvane::test::useSoftwareRendererWhenOffscreen();
    // --fill=<folder>[,<activities>,<items>] only fills that folder as a
    // home (10,000 activities and 2,000 items unless given), to look at the
    // program over it (its boxes live in the home's Documents).
    const QByteArray fill("--fill=");
    if (argc == 2 && QByteArray(argv[1]).startsWith(fill)) {
        orvane::setUpProcess();
        const auto fields = QString::fromLocal8Bit(QByteArray(argv[1]).mid(fill.size())).split(QLatin1Char(','));
        orvane::HomeSize size = orvane::kFullHome;
        if (fields.size() == 3) {
            bool activitiesRead = false;
            bool itemsRead = false;
            size = {fields[1].toInt(&activitiesRead), fields[2].toInt(&itemsRead)};
            if (!activitiesRead || !itemsRead || size.activities < 0 || size.items < 0) {
                std::fprintf(stderr, "--fill=<folder>[,<activities>,<items>]: the counts are numbers\n");
                return 2;
            }
        } else if (fields.size() != 1) {
            std::fprintf(stderr, "--fill=<folder>[,<activities>,<items>]\n");
            return 2;
        }
        orvane::fillHome(fields[0], size);
        return 0;
    }
    // A single start runs in a process set up as the program's, as every
    // benchmark does.
    if (argc == 2 && QByteArray(argv[1]).startsWith(orvane::kStartOnce)) {
        orvane::setUpProcess();
        return orvane::startOnce(QByteArray(argv[1]).mid(orvane::kStartOnce.size()));
    }
    return orvane::bench::runBenchmarks(argc, argv);
}
