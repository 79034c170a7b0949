// A backup import at a full home's scale, as the settings page runs it: the
// file picked in the open dialog, read, decoded and checked on the service's
// thread, then both boxes replaced and the reminders planned again. Timed
// from the call to the result; the counters give the process's peak
// resident memory during the import and what it held before.
#include "process_status.h"
#include "program_process.h"

#include "core/data/record_adapters.h"
#include "core/services/backup_file_dialogs.h"
#include "core/services/backup_service.h"
#include "core/services/notification_service.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {
namespace {

using orvane::bench::statusField;

// Starts the peak resident memory (VmHWM) over from what is resident now.
void resetPeakMemory()
{
    // Writing "5" to clear_refs makes Linux set the peak (VmHWM) down to the current resident
    // size. If the file can't be opened nothing is reset, and the peak read later still covers the
    // whole life of the process, the writing of the backup included.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly)) {
        // The write is buffered; the file's destructor flushes it on return, so the reset has
        // happened before the caller starts the clock.
        clearRefs.write("5");
    }
}

// Wall time stands still, so that reminders are planned against the same moment on every run,
// while steadyMs() passes on the real steady clock. Against the dates of activity(), 20,000
// records all fall due before this moment; of 208,893, those from about number 155,800 on fall due
// after it.
class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 18), QTime(9, 0)); }
    qint64 steadyMs() const override { return SystemClock::instance().steadyMs(); }
};

// Takes every request and keeps nothing: the import's own work is measured.
class QuietPlatform final : public NotificationPlatform {
public:
    // Each coroutine here finishes without suspending, so waiting on the platform adds no trip
    // through the event loop to the measured time.
    QCoro::Task<> initialize(TapHandler) override { co_return; }
    QCoro::Task<QString> localTimeZoneName() override { co_return QStringLiteral("Europe/Moscow"); }
    QCoro::Task<> schedule(NotificationRequest) override
    {
        ++scheduled;
        co_return;
    }
    QCoro::Task<> show(NotificationRequest) override { co_return; }
    QCoro::Task<> cancel(int) override { co_return; }
    QCoro::Task<QList<NotificationRequest>> pendingRequests() override { co_return QList<NotificationRequest>{}; }
    QCoro::Task<bool> requestPermission() override { co_return true; }
    QCoro::Task<bool> checkPermission() override { co_return true; }
    QCoro::Task<> checkDelivery() override { co_return; }

    int scheduled = 0;
};

// The open dialog answers with one file, read as the program's dialog reads it.
class ChosenFile final : public BackupFileDialogs {
public:
    explicit ChosenFile(QString path) : m_path(std::move(path)) { }

    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override
    {
        co_return std::nullopt;
    }
    // Returns the whole file in one array, where openFileForReading() hands over the open device
    // and leaves it to the caller how much is in memory at once. In both, a file that can't be
    // opened throws inside the coroutine, and the exception reaches whoever awaits the task.
    QCoro::Task<std::optional<QByteArray>> openFile(QString, QStringList) override
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read the backup");
        }
        co_return file.readAll();
    }
    QCoro::Task<std::unique_ptr<QIODevice>> openFileForReading(QString, QStringList) override
    {
        auto file = std::make_unique<QFile>(m_path);
        if (!file->open(QIODevice::ReadOnly)) {
            throw std::runtime_error("cannot read the backup");
        }
        // Ownership of the open file passes to the awaiting caller, which closes it by destroying
        // the device.
        co_return std::unique_ptr<QIODevice>(std::move(file));
    }

private:
    QString m_path;
};

// Activities as a long-kept planner holds them: most one-off, some
// recurring with completed days, about a fifth with a reminder, texts of
// varied length.
std::shared_ptr<ActivityModel> activity(int i)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    auto m = std::make_shared<ActivityModel>();
    m->id = QStringLiteral("activity-%1").arg(i, 7, 10, QLatin1Char('0'));
    m->title = QStringLiteral("Дело %1: созвон с командой").arg(i);
    m->description = QStringLiteral("Обсудить план и сроки. ").repeated(i % 7);
    m->type = i % 3;
    m->status = i % 4;
    m->priority = i % 4;
    m->periodicity = i % 5 == 0 ? 1 : 0;
    const QDateTime due = base.addSecs(qint64(i) * 600);
    // By the last digit of i: 0 to 3 get a date, a start and an end time, 4 to 6 a date only, 7 to
    // 9 nothing. The branches below lean on this split.
    if (i % 10 < 7) {
        m->dueDate = QDateTime(due.date(), QTime(0, 0));
    }
    if (i % 10 < 4) {
        m->dueTime = due;
        m->endTime = due.addSecs(3600);
    }
    // Picks last digits 1 and 6, so half of the reminders belong to activities with a time and
    // half to ones with a date only.
    if (i % 5 == 1) {
        m->notificationMinutesBefore = 15;
    }
    m->iconName = i % 2 == 0 ? std::optional<QString>(QStringLiteral("work")) : std::nullopt;
    // Between none and three tags out of 40, distinct within one activity: i = 39 gets tag-39,
    // tag-0 and tag-1.
    for (int t = 0; t < i % 4; ++t) {
        m->tagIds.append(QStringLiteral("tag-%1").arg((i + t) % 40));
    }
    if (i % 9 == 0) {
        m->knowledgeItemIds.append(QStringLiteral("note-%1").arg(i % 1000));
    }
    m->createdAt = base.addSecs(qint64(i) * 300);
    m->updatedAt = m->createdAt.addDays(1);
    // Recurring means a last digit of 0 or 5, and both have a due date. The six completed days run
    // from that date on, so the last one appended is also the latest.
    if (m->periodicity != 0) {
        for (int d = 0; d < 6; ++d) {
            m->completedDates.append(QDateTime(due.date().addDays(d), QTime(0, 0)));
        }
        m->lastCompletedOn = m->completedDates.last();
    }
    m->sortOrder = i % 4 == 0 ? std::optional<int>(i) : std::nullopt;
    m->version = i % 3 == 0 ? std::optional<qint64>(i % 11) : std::nullopt;
    return m;
}

std::shared_ptr<KnowledgeItemModel> note(int i)
{
    auto m = std::make_shared<KnowledgeItemModel>();
    m->id = QStringLiteral("note-%1").arg(i, 6, 10, QLatin1Char('0'));
    m->title = QStringLiteral("Заметка %1").arg(i);
    m->content = QStringLiteral("{\"blocks\":[{\"type\":\"text\",\"text\":\"%1\"}]}")
                     .arg(QStringLiteral("Строка текста заметки. ").repeated(20));
    m->tagIds = {QStringLiteral("tag-%1").arg(i % 40)};
    m->createdAt = QDateTime(QDate(2025, 1, 1), QTime(9, 0)).addSecs(qint64(i) * 3600);
    m->updatedAt = m->createdAt;
    return m;
}

// Writes the file an export of that many records writes, one element at a
// time (the same bytes as the whole document indented by two spaces).
QString writeBackup(const QString& folder, int activities, int notes)
{
    const QString path = QDir(folder).filePath(QStringLiteral("backup.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("cannot write the backup");
    }
    // Builds, dumps and writes one element before making the next, so the size of the file never
    // has to fit in memory.
    const auto writeList = [&file](const char* key, int count, const auto& element, bool last) {
        file.write(QByteArray("  \"") + key + "\": [");
        for (int i = 0; i < count; ++i) {
            std::string text = element(i).dump(2);
            // Moves the element's inner lines four spaces in, to its depth in the document. Line
            // breaks inside JSON strings are escaped, so only those of the layout are touched.
            QByteArray indented = QByteArray::fromStdString(text).replace("\n", "\n    ");
            file.write(i == 0 ? "\n    " : ",\n    ");
            file.write(indented);
        }
        // An empty list closes on the same line as "[]", which is what the case with no knowledge
        // items writes.
        file.write(count == 0 ? "]" : "\n  ]");
        file.write(last ? "\n" : ",\n");
    };
    file.write("{\n  \"version\": 1,\n  \"exportedAt\": \"2026-12-18T06:00:00.000Z\",\n");
    writeList("activities", activities, [](int i) { return BackupService::activityToJson(*activity(i)); }, false);
    writeList("knowledgeItems", notes, [](int i) { return BackupService::knowledgeItemToJson(*note(i)); }, true);
    file.write("}");
    // The file is flushed and closed as the function returns, so the caller can take its size at
    // once.
    return path;
}

// Runs the events already queued without waiting for new ones. One pass may queue work for the
// next, hence three.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// Arguments: activities, knowledge items in the file.
void BM_ImportBackup(benchmark::State& state)
{
    const int activities = static_cast<int>(state.range(0));
    const int notes = static_cast<int>(state.range(1));
    const QTemporaryDir source;
    const QString path = writeBackup(source.path(), activities, notes);
    const double fileMB = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);

    FixedClock clock;
    double peakMB = 0;
    double beforeMB = 0;
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh folder for each iteration, so the import fills empty boxes. It is declared first
        // and so destroyed last, after the engine that keeps its files there.
        auto home = std::make_unique<QTemporaryDir>();
        auto engine = std::make_unique<lodex::LodexImpl>();
        bench::setUpAsTheProgramsEngine(*engine);
        engine->init(home->path());
        registerRecordAdapters(*engine);
        auto activityBox = QCoro::waitFor(engine->openBox<ActivityModel>(BoxNames::kActivities));
        auto knowledgeBox = QCoro::waitFor(engine->openBox<KnowledgeItemModel>(BoxNames::kKnowledge));
        QuietPlatform platform;
        NotificationService notifications(platform, clock);
        ChosenFile dialogs(path);
        auto service = std::make_unique<BackupService>(*engine, notifications, dialogs, clock);
        settle();
#if defined(__GLIBC__)
        // Hands freed heap back to the system. Otherwise what writeBackup() released would count
        // as resident before the import, and the import could reuse it without raising the peak.
        // It has to come before the reading and the reset below.
        malloc_trim(0);
#endif
        beforeMB = statusField("VmRSS") / 1024;
        resetPeakMemory();
        state.ResumeTiming();

        // Runs an event loop until the import's task is done, so work that comes back to this
        // thread can proceed.
        const BackupResult result = QCoro::waitFor(service->importBackup());

        state.PauseTiming();
        // Read before anything else allocates, so the teardown can't raise it. The status counts
        // in kilobytes, hence the division.
        peakMB = statusField("VmHWM") / 1024;
        if (!result.success) {
            state.SkipWithError(result.message.value_or(QString()).toStdString().c_str());
            break;
        }
        // Counted in the boxes, not taken from the arguments: 20,000 activities and 2,000 items
        // should show as 22,000 records.
        stored = static_cast<int>(activityBox.length() + knowledgeBox.length());
        // Users go before what they use: the service refers to the engine, the box handles belong
        // to it, and the folder is removed only once the engine is closed and gone.
        service.reset();
        activityBox = {};
        knowledgeBox = {};
        QCoro::waitFor(engine->close());
        settle();
        engine.reset();
        home.reset();
        settle();
        // The library stops the timer itself when the loop ends, so it must be running again by
        // then.
        state.ResumeTiming();
    }
    state.counters["file_MB"] = fileMB;
    state.counters["rss_before_MB"] = beforeMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["records"] = stored;
}
// One iteration per case, since the memory counters keep only the last iteration's values.
BENCHMARK(BM_ImportBackup)
    ->Args({20'000, 2'000})
    ->Args({208'893, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace orvane

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run: settle() and QCoro::waitFor() need an application's
    // event loop.
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv);
}
