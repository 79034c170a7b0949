// The global search over a full home: 10,000 activities and 2,000 knowledge
// items of about 20 blocks each (about 6,400 characters of stored content),
// a query typed one letter at a time. Each keystroke is timed from the
// query's change until the shown rows' titles and subtitles are read, as the
// list reads them; every keystroke counts, the first one included.
//
// A case is one opening of the search: `start` as the shell calls it, then
// the keystrokes. The window's search reads the texts ahead in the
// background whenever a holder's list changes. Argument 0 is the first
// opening of the program's run, a while after the lists were loaded (that
// reading done; its own time is the counter background_ms), 1 a later
// opening with nothing changed, 2 an opening right after one item was
// edited, 3 the first opening right after the lists were loaded, the
// first letter typed before the reading is done (it reads the entries the
// background has not begun: the worst case). The knowledge cases' second argument is the number of items,
// for the growth with the text searched.
//
// From a few thousand items the typed query's first letters find the 30
// rows shown among the first items; its later letters find the rare phrase
// only, in one item in a hundred, so that they search every item's text.
// BM_FullScanOverKnowledge holds the rare phrase in ten items at every
// size instead, so that its slowest keystroke is a whole scan that grows
// with the home alone. BM_SearchTextsMemory is what the texts kept for the
// search take beside the notes themselves.
#include "features/search/domain/search_filter.h"
#include "features/search/presentation/models/search_results_model.h"
#include "knowledge_notes.h"
#include "program_process.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QThreadPool>

#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <vector>

namespace orvane {
namespace {

constexpr int kActivities = 10'000;
// One item in a hundred speaks of a "квартальный отчёт", which the typed
// query looks for, so that after a few letters it matches few items and
// every keystroke searches all the text.
using bench::noteContent;
using bench::noteSentence;

// Ten items of every size hold the rare phrase.
constexpr int kFixedMatches = 10;

struct Home {
    QList<Activity> activities;
    QList<KnowledgeItem> items;
    qsizetype contentChars = 0;
};

// rareEvery: the items holding the rare phrase are that many apart.
const Home& homeOf(int items, int rareEvery = 100)
{
    static std::map<std::pair<int, int>, Home> homes;
    auto [it, added] = homes.try_emplace({items, rareEvery});
    if (!added) {
        return it->second;
    }
    QRandomGenerator random(2026);
    Home& home = it->second;
    const QDateTime base(QDate(2026, 12, 1), QTime(8, 0));
    for (int i = 0; i < kActivities; ++i) {
        home.activities.append(Activity{
            .id = QStringLiteral("activity-%1").arg(i, 6, 10, QLatin1Char('0')),
            .title = QStringLiteral("%1 %2").arg(noteSentence(random, false).section(QLatin1Char(' '), 0, 2)).arg(i),
            .description = i % 3 == 0 ? noteSentence(random, i % 100 == 7) : QString(),
            .createdAt = base.addSecs(-i),
        });
    }
    for (int i = 0; i < items; ++i) {
        KnowledgeItem item;
        item.id = QStringLiteral("item-%1").arg(i, 5, 10, QLatin1Char('0'));
        item.title = QStringLiteral("Заметка %1").arg(i);
        item.content = noteContent(i, random, rareEvery);
        item.createdAt = base.addSecs(-i);
        home.contentChars += item.content.text().size();
        home.items.append(item);
    }
    return home;
}

// What the window's search holds: the results over the holders' lists.
class Search {
public:
    explicit Search(const Home& home)
        : m_home(home)
        , m_model([this] { return m_home.activities; }, [this] { return m_items; }, nullptr,
                  [this](std::function<void()> work) { m_pool.start(std::move(work)); })
    {
        m_items = home.items;
    }

    SearchResultsModel& model() { return m_model; }
    // The program reads ahead at idle priority, which a busy machine may
    // starve for seconds; here at the normal one, waited for where a case
    // lets it finish.
    void waitForBackground() { m_pool.waitForDone(); }
    // As the controller does when a holder's lists arrive or change.
    void listsChanged()
    {
        m_model.prepare(search::SearchContext::activities);
        m_model.prepare(search::SearchContext::knowledge);
    }
    void editOneItem()
    {
        {
            auto& edited = m_items[m_items.size() / 2].content;
            edited = edited.text() + QStringLiteral(" ");
        }
        listsChanged();
    }

    // The rows the list shows after a keystroke.
    void readRows()
    {
        for (int row = 0; row < m_model.rowCount(); ++row) {
            const QModelIndex index = m_model.index(row);
            benchmark::DoNotOptimize(index.data(SearchResultsModel::TitleRole));
            benchmark::DoNotOptimize(index.data(SearchResultsModel::SubtitleRole));
        }
    }

private:
    QThreadPool m_pool;
    const Home& m_home;
    QList<KnowledgeItem> m_items;
    SearchResultsModel m_model;
};

const QString kTyped = QStringLiteral("квартальный отчёт");

struct Typed {
    std::vector<double> keystrokes; // ms each
    std::vector<double> cpu;        // ms of this thread's CPU time each
};

double threadCpuMs()
{
#if defined(Q_OS_UNIX)
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
#else
    return 0;
#endif
}

// Times each keystroke of the typed query in one opening of the search.
Typed typeQuery(Search& search, search::SearchContext kind)
{
    Typed typed;
    // As the controller's start: an empty query over the lists, and their
    // texts brought up to date in the background if they are not yet.
    search.model().setContext(kind);
    search.model().setQuery(QString());
    search.model().refresh();
    search.model().prepare();
    for (qsizetype n = 1; n <= kTyped.size(); ++n) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = threadCpuMs();
        search.model().setQuery(kTyped.left(n));
        search.readRows();
        typed.keystrokes.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        typed.cpu.push_back(threadCpuMs() - cpu);
    }
    return typed;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Iteration time: the slowest keystroke of the query. Counters (ms): the
// first keystroke, the slowest, and the whole query's mean, medians over
// the iterations, in wall time and in the thread's CPU time (a busy machine
// stretches the first); the first opening's background reading; the rows
// found at the end.
void run(benchmark::State& state, search::SearchContext kind, int items, int rareEvery = 100)
{
    const Home& home = homeOf(items, rareEvery);
    const auto opening = state.range(0);
    std::vector<double> first;
    std::vector<double> slowest;
    std::vector<double> mean;
    std::vector<double> preparing;
    std::vector<double> firstCpu;
    std::vector<double> slowestCpu;
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Search search(home);
        QElapsedTimer reading;
        reading.start();
        search.listsChanged();
        if (opening == 0) {
            search.waitForBackground();
            preparing.push_back(static_cast<double>(reading.nsecsElapsed()) / 1e6);
        } else if (opening == 1 || opening == 2) {
            typeQuery(search, kind); // an earlier opening
            search.waitForBackground();
            if (opening == 2) {
                search.editOneItem();
            }
        }
        state.ResumeTiming();
        const Typed typed = typeQuery(search, kind);
        const std::vector<double>& times = typed.keystrokes;
        state.SetIterationTime(*std::max_element(times.begin(), times.end()) / 1e3);
        first.push_back(times.front());
        slowest.push_back(*std::max_element(times.begin(), times.end()));
        firstCpu.push_back(typed.cpu.front());
        slowestCpu.push_back(*std::max_element(typed.cpu.begin(), typed.cpu.end()));
        double sum = 0;
        for (const double t : times) {
            sum += t;
        }
        mean.push_back(sum / static_cast<double>(times.size()));
        found = search.model().rowCount();
    }
    state.counters["first_ms"] = median(first);
    state.counters["slowest_ms"] = median(slowest);
    state.counters["mean_ms"] = median(mean);
    state.counters["first_cpu_ms"] = median(firstCpu);
    state.counters["slowest_cpu_ms"] = median(slowestCpu);
    state.counters["found"] = found;
    if (opening == 0) {
        state.counters["background_ms"] = median(preparing);
    }
    if (kind == search::SearchContext::knowledge) {
        state.counters["content_kchars"] = static_cast<double>(home.contentChars) / 1e3 / items;
    }
}

void BM_TypedQueryOverKnowledge(benchmark::State& state)
{
    run(state, search::SearchContext::knowledge, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_TypedQueryOverKnowledge)
    ->ArgsProduct({{0, 1, 2, 3}, {2000}})
    ->Args({1, 500})
    ->Args({1, 1000})
    ->Args({1, 4000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

void BM_FullScanOverKnowledge(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(1));
    run(state, search::SearchContext::knowledge, items, items / kFixedMatches);
}
BENCHMARK(BM_FullScanOverKnowledge)
    ->ArgsProduct({{1, 2}, {10'000, 30'000, 100'000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_TypedQueryOverActivities(benchmark::State& state)
{
    run(state, search::SearchContext::activities, 0);
}
BENCHMARK(BM_TypedQueryOverActivities)->Arg(0)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The search as it was before its texts were kept: each note's plain text
// kept by id while its content is the same, and every text case folded
// again at each keystroke (SearchFilter's own filters). Argument 0 is the
// first opening (no plain text kept yet), 1 a later one.
void BM_TypedQueryAsBefore(benchmark::State& state, search::SearchContext kind)
{
    const Home& home = homeOf(2000);
    struct Kept {
        QString content;
        QString plain;
    };
    std::vector<double> first;
    std::vector<double> slowest;
    std::vector<double> firstCpu;
    std::vector<double> slowestCpu;
    for (auto _ : state) {
        QHash<QString, Kept> kept;
        const auto plainOf = [&kept](const KnowledgeItem& item) {
            auto it = kept.find(item.id);
            if (it == kept.end() || it->content != item.content) {
                it = kept.insert(item.id, {item.content, SearchFilter::plainContentText(item)});
            }
            return it->plain;
        };
        const auto type = [&] {
            std::vector<double> times;
            std::vector<double> cpu;
            for (qsizetype n = 1; n <= kTyped.size(); ++n) {
                QElapsedTimer clock;
                clock.start();
                const double cpuStart = threadCpuMs();
                if (kind == search::SearchContext::knowledge) {
                    for (const KnowledgeItem& item : SearchFilter::filterKnowledge(home.items, kTyped.left(n), plainOf)) {
                        benchmark::DoNotOptimize(item.title);
                        benchmark::DoNotOptimize(plainOf(item));
                    }
                } else {
                    benchmark::DoNotOptimize(SearchFilter::filterActivities(home.activities, kTyped.left(n)));
                }
                times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
                cpu.push_back(threadCpuMs() - cpuStart);
            }
            return std::pair{times, cpu};
        };
        if (state.range(0) == 1) {
            state.PauseTiming();
            type();
            state.ResumeTiming();
        }
        const auto [times, cpu] = type();
        state.SetIterationTime(*std::max_element(times.begin(), times.end()) / 1e3);
        first.push_back(times.front());
        slowest.push_back(*std::max_element(times.begin(), times.end()));
        firstCpu.push_back(cpu.front());
        slowestCpu.push_back(*std::max_element(cpu.begin(), cpu.end()));
    }
    state.counters["first_ms"] = median(first);
    state.counters["slowest_ms"] = median(slowest);
    state.counters["first_cpu_ms"] = median(firstCpu);
    state.counters["slowest_cpu_ms"] = median(slowestCpu);
}
BENCHMARK_CAPTURE(BM_TypedQueryAsBefore, knowledge, search::SearchContext::knowledge)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_TypedQueryAsBefore, activities, search::SearchContext::activities)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// What the background reads after the lists are loaded: every item's
// texts, on one thread.
void BM_ReadEveryItemsTexts(benchmark::State& state)
{
    const Home& home = homeOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        KnowledgeSearchTextReading reading(home.items, nullptr);
        auto snapshot = reading.finish();
        benchmark::DoNotOptimize(snapshot);
        state.PauseTiming();
        snapshot.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadEveryItemsTexts)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The heap the texts of every item take, against the notes' plain text
// (the text a result row shows, as UTF-16) and their stored content.
void BM_SearchTextsMemory(benchmark::State& state)
{
    const Home& home = homeOf(static_cast<int>(state.range(0)));
    const auto items = static_cast<double>(home.items.size());
    double texts = 0;
    double plain = 0;
    for (const KnowledgeItem& item : home.items) {
        plain += static_cast<double>(SearchFilter::plainContentText(item).size()) * sizeof(char16_t);
    }
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        KnowledgeSearchTextReading reading(home.items, nullptr);
        auto snapshot = reading.finish();
        texts = static_cast<double>(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(snapshot);
        state.PauseTiming();
        snapshot.reset();
        state.ResumeTiming();
    }
    state.counters["texts_KB_a_note"] = texts / items / 1024;
    state.counters["plain_KB_a_note"] = plain / items / 1024;
    state.counters["content_KB_a_note"] = static_cast<double>(home.contentChars) * sizeof(char16_t) / items / 1024;
    state.counters["texts_to_plain"] = texts / plain;
}
BENCHMARK(BM_SearchTextsMemory)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv);
}
