// Start of the program, offscreen, until the first frame of the main page
// with its activities section: the real application root over temporary
// boxes, as a guest, once over an empty home (argument 0), once over a
// home of 10,000 activities and 2,000 knowledge items of about 20 blocks
// each (argument 1), and
// over that home in a narrow window, whose layout shows the vertical
// timeline's day at once (argument 2). Each
// iteration opens the boxes and fills the registry as a start does; closing
// them again is outside the clock. The same three start in a process of
// their own at each iteration (`BM_FirstFrameOfAStartedProgram`), as a
// start of the program does: the iterations in one process each begin on
// the heap the one before freed, which a real start never has. A last case
// times the narrow timeline's switch to its list, over the full home, until
// the list's first frame.
#include "app/di/init_dependencies.h"
#include "app/di/service_locator.h"
#include "app/main/app_root.h"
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
#include "lodex/lodex.h"
#include "knowledge_notes.h"
#include "program_over_boxes.h"
#include "program_process.h"
#include "support/quick_test_support.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif
#include <memory>
#include <optional>

namespace orvane {
namespace {

constexpr int kActivities = 10'000;
constexpr int kItems = 2'000;

void fillHome(const QString& folder)
{
    lodex::LodexImpl store;
    store.init(folder);
    registerRecordAdapters(store);
    auto activities = QCoro::waitFor(store.openBox<ActivityModel>(BoxNames::kActivities));
    std::vector<std::pair<lodex::Key, std::shared_ptr<ActivityModel>>> batch;
    const QDateTime base(QDate::currentDate(), QTime(8, 0));
    for (int i = 0; i < kActivities; ++i) {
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
    QList<KnowledgeItem> items;
    QRandomGenerator random(2026);
    for (int i = 0; i < kItems; ++i) {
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

class Program : public bench::ProgramOverBoxes {
public:
    using ProgramOverBoxes::ProgramOverBoxes;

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
};

constexpr int kNarrowWidth = 450;

std::optional<int> widthOf(std::int64_t arg)
{
    return arg == 2 ? std::optional<int>(kNarrowWidth) : std::nullopt;
}

void BM_FirstFrameOfTheMainPage(benchmark::State& state)
{
    QTemporaryDir home;
    if (state.range(0) != 0) {
        fillHome(home.path());
    }
    for (auto _ : state) {
        auto program = std::make_unique<Program>(home.path());
        if (!program->runToFirstFrame(widthOf(state.range(0)))) {
            state.SkipWithError("the window did not start");
            break;
        }
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrameOfTheMainPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// Run as --start-once=<home>[,<width>]: one start over the home, whose time
// to the first frame goes to standard output in nanoseconds.
const QByteArray kStartOnce("--start-once=");

void BM_FirstFrameOfAStartedProgram(benchmark::State& state)
{
    QTemporaryDir home;
    if (state.range(0) != 0) {
        fillHome(home.path());
    }
    QString arg = QString::fromLatin1(kStartOnce) + home.path();
    if (const auto width = widthOf(state.range(0))) {
        arg += QStringLiteral(",%1").arg(*width);
    }
    for (auto _ : state) {
        QProcess start;
        start.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        start.start(QCoreApplication::applicationFilePath(), {arg});
        // A bound for a start that hangs, not a wait for the frame.
        constexpr int kHungAfterMs = 120'000;
        bool read = false;
        const qint64 ns = start.waitForFinished(kHungAfterMs) && start.exitCode() == 0
                              ? start.readAllStandardOutput().trimmed().toLongLong(&read)
                              : 0;
        if (!read) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
}
BENCHMARK(BM_FirstFrameOfAStartedProgram)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

int startOnce(const QByteArray& option)
{
    const auto fields = QString::fromLocal8Bit(option).split(QLatin1Char(','));
    std::optional<int> width;
    if (fields.size() > 1) {
        width = fields[1].toInt();
    }
    QElapsedTimer clock;
    clock.start();
    auto program = std::make_unique<Program>(fields[0]);
    if (!program->runToFirstFrame(width)) {
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(clock.nsecsElapsed()));
    std::fflush(stdout);
    program.reset();
    return 0;
}

void BM_NarrowTimelineToItsList(benchmark::State& state)
{
    QTemporaryDir home;
    fillHome(home.path());
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>(home.path());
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
    // --fill=<folder> only fills that folder as the full home, to look at
    // the program over it (its boxes live in the home's Documents).
    const QByteArray fill("--fill=");
    if (argc == 2 && QByteArray(argv[1]).startsWith(fill)) {
        orvane::setUpProcess();
        orvane::fillHome(QString::fromLocal8Bit(QByteArray(argv[1]).mid(fill.size())));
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
