/*
 * Checks BackupService from end to end: what an export writes, which files an import takes, and
 * that a refused or failed import leaves both boxes as they were. The fixture opens a store on
 * disk and surrounds the service with fakes for the clock, the notification platform, the file
 * dialogs and the file writer, so a test can choose the dialogs' answers, hold a write or fill the
 * disk. Data goes in through store, out through exportedBytes and back through importBytes, after
 * which the boxes are compared. Runs that must overlap are started as coroutines that report
 * through flags, since the blocking helpers would wait for the first to end.
 */
#include "core/services/backup_file_dialogs_fake.h"
#include "core/services/backup_service.h"
#include "core/services/notification_service.h"
#include "core/services/notifications/reminder_ids.h"
#include "fake_notification_platform.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "lodex/faulty_file_system.h"
#include "log_capture.h"
#include "store_test.h"
#include "support/eventually.h"
#include "support/fake_clock.h"
#include "support/held_file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>

#include <cstring>

#include <nlohmann/json.hpp>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

// A local time in December 2026: local(16, 7, 30) is the 16th at 07:30. The fixture's clock stands
// at 09:05 on the 15th, so days from 16 on lie in its future, which the reminder test needs.
QDateTime local(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// Fills the fields with values that a lossy round trip would show. A field added to ActivityModel
// has to be set here too: left at its default it would come back equal even if the backup dropped
// it.
std::shared_ptr<ActivityModel> fullActivity(const QString& id)
{
    auto m = std::make_shared<ActivityModel>();
    m->id = id;
    m->title = QStringLiteral("Пробежка «утро»");
    m->description = QStringLiteral("5 км\nпо парку");
    m->type = 1;
    m->status = 2;
    m->priority = 3;
    m->periodicity = 2;
    m->dueDate = local(16, 0);
    m->dueTime = local(16, 7, 30);
    m->endDate = local(20, 0);
    m->endTime = local(16, 8, 15);
    m->iconName = QStringLiteral("run");
    // The 345 milliseconds show whether the part below a second survives the text form of a date.
    m->createdAt = QDateTime(QDate(2026, 11, 1), QTime(10, 11, 12, 345));
    m->updatedAt = local(2, 9);
    m->lastCompletedOn = local(14, 7);
    m->sortOrder = 4;
    m->tagIds = {QStringLiteral("t1"), QStringLiteral("t2")};
    m->knowledgeItemIds = {QStringLiteral("k1")};
    m->repeatDays = {1, 3, 5};
    m->repeatEndDate = local(31, 0);
    m->repeatInterval = 2;
    m->repeatCount = 10;
    m->monthlyPattern = 1;
    m->weekOfMonth = 2;
    m->pinnedToTimeline = true;
    m->showOnTimeline = false;
    m->showInList = false;
    m->showInCategories = false;
    m->completedDates = {local(12, 7), local(14, 7)};
    // 0xFF112233 is 4279312947, above the signed 32-bit limit of 2147483647, so a step that
    // narrows it to int would be noticed.
    m->colorValue = 0xFF112233;
    m->notificationMinutesBefore = 10;
    m->version = 7;
    m->rootSeriesId = QStringLiteral("root");
    m->originalDueDate = local(15, 0);
    // The overrides differ from the series' own values, 07:45 against 07:30 and 08:30 against
    // 08:15, so mixing up the two sets would fail the comparison.
    m->overrideDueTime = local(16, 7, 45);
    m->overrideEndTime = local(16, 8, 30);
    m->overrideNotificationMinutesBefore = 5;
    m->overrideTitle = QStringLiteral("Другой заголовок");
    m->overrideIconName = QStringLiteral("walk");
    return m;
}

// Sets the id, title and creation date and leaves the rest at the model's defaults, which makes it
// the expected value for a backup that leaves the other keys out.
std::shared_ptr<ActivityModel> plainActivity(const QString& id, const QString& title)
{
    auto m = std::make_shared<ActivityModel>();
    m->id = id;
    m->title = title;
    m->createdAt = local(1, 8);
    return m;
}

// Due at 18:00 with 15 minutes' notice: for day 16 the reminder falls at 17:45 on the 16th, still
// ahead of the fixture's clock, so there is something to plan.
std::shared_ptr<ActivityModel> remindable(const QString& id, int day)
{
    auto m = plainActivity(id, QStringLiteral("Созвон"));
    m->dueDate = local(day, 0);
    m->dueTime = local(day, 18);
    m->notificationMinutesBefore = 15;
    return m;
}

std::shared_ptr<KnowledgeItemModel> item(const QString& id)
{
    auto m = std::make_shared<KnowledgeItemModel>();
    m->id = id;
    m->title = QStringLiteral("Рецепт");
    // The content is JSON text inside a string, so its quotes have to be escaped on export and
    // come back unchanged.
    m->content = QStringLiteral("{\"ops\":[]}");
    m->tags = {QStringLiteral("еда")};
    m->categoryId = QStringLiteral("c1");
    m->iconName = QStringLiteral("book");
    m->tagIds = {QStringLiteral("t3")};
    m->createdAt = local(3, 12);
    m->updatedAt = local(4, 12);
    m->sortOrder = 1;
    m->isFavorite = true;
    m->isFullWidth = true;
    m->version = 3;
    return m;
}

// QCoro::waitFor never returns from a task that throws.
QCoro::Task<QString> clearCatching(BackupService& service)
{
    // The exception ends here and is returned as its text. An empty string means that the clearing
    // went through, which is what the tests compare with.
    try {
        auto clearing = service.clearAllData();
        co_await clearing;
    } catch (const std::exception& e) {
        co_return QString::fromUtf8(e.what());
    }
    co_return QString();
}

// An export's result, filled in when it arrives.
struct Exporting {
    bool done = false;
    BackupResult result;
};

// The result is shared by value, so the coroutine keeps it alive even when a failed ASSERT leaves
// the test early; the service is a plain reference and must outlive the run. A QCoro task starts
// at once, so the call has already reached its first wait when it returns. done is set last, so
// whoever sees it may read result.
QCoro::Task<> exportInto(BackupService& service, std::shared_ptr<Exporting> into)
{
    auto exporting = service.exportBackup();
    into->result = co_await exporting;
    into->done = true;
}

// A file that cannot be opened gives the same empty array as an empty file, so a test that cares
// about the difference checks for existence separately.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the first bytes of its content, then fails as a disk that cannot be
// read does.
class FailingDevice final : public QIODevice {
public:
    // readable must not be larger than the content, because readData copies up to that mark
    // without looking at the content's size.
    FailingDevice(QByteArray content, qint64 readable) : m_content(std::move(content)), m_readable(readable)
    {
        // Unbuffered, so that QIODevice passes reads on to readData and does not fill a buffer of
        // its own ahead of the caller.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A sequential device has no size to ask for in advance, so the reader finds the end, or the
    // failure, just by reading on.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (m_at >= m_readable) {
            // Set before -1 is returned, because a reader sees no more than a failed read and has
            // to ask for the reason. The large-backup test looks for this text in the log.
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        // With 10 readable bytes left and room for 4096, this call gives 10 and the next one
        // fails.
        const qint64 n = std::min(max, m_readable - m_at);
        std::memcpy(data, m_content.constData() + m_at, static_cast<std::size_t>(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_content;
    qint64 m_readable;
    qint64 m_at = 0;
};

class ServicesBackup : public test::ServicesStoreTest {
protected:
    void SetUp() override
    {
        // Has to be set before the base SetUp makes the store, so that the store's writes go
        // through the file system whose failures the tests switch on.
        m_fs = faulty;
        test::ServicesStoreTest::SetUp();
        // The fake platform reports the machine's own zone, so that reminder times and the dates
        // made by local() agree wherever the tests run.
        platform.zoneName = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        activities = open<ActivityModel>(BoxNames::kActivities);
        knowledge = open<KnowledgeItemModel>(BoxNames::kKnowledge);
        // The signed-in check is left empty here; the test about clearing during a run builds its
        // own service with one. The writer lets a test hold a file write or make it fail.
        m_service = std::make_unique<BackupService>(*m_engine, notifications, dialogs, clock,
                                                    BackupService::SignedInCheck{}, writer.writer());
    }
    BackupService& service() { return *m_service; }

    void store(const std::shared_ptr<ActivityModel>& m) { QCoro::waitFor(activities.put(m->id, m)); }
    void store(const std::shared_ptr<KnowledgeItemModel>& m) { QCoro::waitFor(knowledge.put(m->id, m)); }

    // Blocks until the export has its result, so it must not be called while the writer is held:
    // the release after it would never be reached. Such tests use exportInto.
    BackupResult exportBackup() { return QCoro::waitFor(service().exportBackup()); }
    BackupResult importBytes(const QByteArray& bytes)
    {
        dialogs.openContent = bytes;
        return QCoro::waitFor(service().importBackup());
    }
    // Points the save dialog at out.json, replacing a path the test set before. The checks are
    // EXPECTs because ASSERT needs a function that returns void.
    QByteArray exportedBytes()
    {
        dialogs.savePath = m_dir.filePath(QStringLiteral("out.json"));
        const auto result = exportBackup();
        EXPECT_TRUE(result.success) << result.message.value_or(QString()).toStdString();
        QFile file(*dialogs.savePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The tests compare the whole list, so a record too many is noticed as well as one that is
    // gone.
    QStringList activityKeys() const
    {
        QStringList out;
        for (const auto& k : activities.keys()) {
            out.append(k.toString());
        }
        return out;
    }
    QStringList knowledgeKeys() const
    {
        QStringList out;
        for (const auto& k : knowledge.keys()) {
            out.append(k.toString());
        }
        return out;
    }

    std::shared_ptr<lodex::test::FaultyFileSystem> faulty = std::make_shared<lodex::test::FaultyFileSystem>();
    // Members are made in this order and destroyed in reverse. notifications is built from
    // platform and clock, so they stand above it, and m_service stands last so that it goes before
    // what it was given.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 5))};
    test::FakeNotificationPlatform platform;
    NotificationService notifications{platform, clock};
    FakeBackupFileDialogs dialogs;
    test::HeldFileWriter writer;
    lodex::Box<ActivityModel> activities;
    lodex::Box<KnowledgeItemModel> knowledge;
    std::unique_ptr<BackupService> m_service; // needs the store, made in SetUp
};

TEST_F(ServicesBackup, EmptyExportWritesTheDocumentIndentedByTwoSpaces)
{
    dialogs.savePath = m_dir.filePath(QStringLiteral("empty.json"));
    const auto result = exportBackup();
    ASSERT_TRUE(result.success);
    // A successful export carries a path and no message, whereas a successful import carries a
    // message.
    EXPECT_FALSE(result.message.has_value());
    EXPECT_EQ(result.filePath, dialogs.savePath);
    EXPECT_EQ(dialogs.lastTitle, QStringLiteral("Сохранить резервную копию"));
    // 9:05 on the fake clock becomes 09-05: both parts are padded to two digits, and a dash
    // replaces the colon, which Windows does not allow in file names.
    EXPECT_EQ(dialogs.lastSuggestedName, QStringLiteral("orvane_backup_2026-12-15_09-05.json"));
    EXPECT_EQ(dialogs.lastExtensions, QStringList{QStringLiteral("json")});

    QFile file(*dialogs.savePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole text is compared, so a newline at the end would fail too. The clock's local time
    // is written in UTC: on a machine at UTC+3, 09:05 becomes 06:05.
    const QString expected = QStringLiteral("{\n  \"version\": 1,\n  \"exportedAt\": \"%1\",\n"
                                            "  \"activities\": [],\n  \"knowledgeItems\": []\n}")
                                 .arg(clock.now().toUTC().toString(Qt::ISODateWithMs));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), expected);
    // Checks the expectation itself: Qt ends a UTC time in ISO format with Z, so a local time
    // could not pass for one here.
    EXPECT_TRUE(expected.contains(QLatin1String("Z\"")));
}

TEST_F(ServicesBackup, CancelledDialogsReportAndChangeNothing)
{
    store(plainActivity(QStringLiteral("a1"), QStringLiteral("Оставить")));
    // savePath has no value yet, which the fake dialogs hand on as a cancelled choice.
    const auto exported = exportBackup();
    EXPECT_FALSE(exported.success);
    EXPECT_EQ(exported.message, QStringLiteral("Экспорт отменён"));

    dialogs.openContent.reset();
    const auto imported = QCoro::waitFor(service().importBackup());
    EXPECT_FALSE(imported.success);
    EXPECT_EQ(imported.message, QStringLiteral("Импорт отменён"));
    EXPECT_EQ(dialogs.lastTitle, QStringLiteral("Выбрать резервную копию"));
    // The stored record is still there, so a cancelled import does not get as far as emptying the
    // boxes.
    EXPECT_EQ(activityKeys(), QStringList{QStringLiteral("a1")});
}

TEST_F(ServicesBackup, UnwritablePathReportsTheExportError)
{
    // The parent folders do not exist, so the file cannot be created. Just the start of the
    // message is compared, as the rest is the reason for the failure.
    dialogs.savePath = m_dir.filePath(QStringLiteral("missing/dir/out.json"));
    const auto result = exportBackup();
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(result.message->startsWith(QStringLiteral("Ошибка экспорта: "))) << result.message->toStdString();
}

// The file is serialised and written on the service's thread while the UI
// thread's event loop turns; it holds the records as they were when the
// export began, whatever is written meanwhile. A second export waits for
// the first and holds its own moment; a failed write reaches the result.
TEST_F(ServicesBackup, ExportIsWrittenOffTheUiThreadFromTheMomentItBegan)
{
    store(plainActivity(QStringLiteral("a1"), QStringLiteral("Пробежка")));
    store(item(QStringLiteral("k1")));
    // Taken by the same builder before the export starts. The date of the export is part of the
    // text, so the byte comparison below relies on the fake clock standing still.
    const QByteArray before = QByteArray::fromStdString(service().buildBackupJson().dump(2));

    writer.hold();
    const QString first = m_dir.filePath(QStringLiteral("first.json"));
    dialogs.savePath = first;
    auto firstExport = std::make_shared<Exporting>();
    auto firstRunning = exportInto(service(), firstExport);
    // From here on the first write has begun and is stuck, so the changes below fall in the middle
    // of the export.
    ASSERT_EVENTUALLY(writer.entered() == 1);

    bool turned = false;
    // A zero timer fires on a turn of the event loop, so it shows that the held write does not
    // block this thread.
    QTimer::singleShot(0, [&turned] { turned = true; });
    ASSERT_EVENTUALLY(turned);
    // One record is changed and one added, so a snapshot taken too late would differ from before
    // in both ways.
    store(plainActivity(QStringLiteral("a1"), QStringLiteral("Изменено")));
    store(plainActivity(QStringLiteral("a2"), QStringLiteral("Новое")));
    const QByteArray after = QByteArray::fromStdString(service().buildBackupJson().dump(2));

    const QString second = m_dir.filePath(QStringLiteral("second.json"));
    dialogs.savePath = second;
    auto secondExport = std::make_shared<Exporting>();
    auto secondRunning = exportInto(service(), secondExport);
    // The second export has already asked for its path while its write still waits behind the
    // first, so savePath may be changed again later without touching it.
    EXPECT_EQ(dialogs.saveCount, 2);
    EXPECT_FALSE(firstExport->done);
    EXPECT_FALSE(secondExport->done);
    EXPECT_FALSE(QFileInfo::exists(first)) << "nothing is written while the writer is held";

    writer.release();
    ASSERT_EVENTUALLY(firstExport->done && secondExport->done);
    EXPECT_EQ(writer.entered(), 2);
    ASSERT_TRUE(firstExport->result.success) << firstExport->result.message.value_or(QString()).toStdString();
    EXPECT_EQ(firstExport->result.filePath, first);
    EXPECT_EQ(contentOf(first), before);
    ASSERT_TRUE(secondExport->result.success);
    EXPECT_EQ(contentOf(second), after);

    // Capturing starts here, after the two good exports, so the lines checked below come from the
    // failing one.
    test::LogCapture log;
    // Held with a reason: once released, this write fails with the given text, and the result's
    // message has to end with it.
    writer.hold("No space left on device");
    const QString failing = m_dir.filePath(QStringLiteral("failing.json"));
    dialogs.savePath = failing;
    auto failed = std::make_shared<Exporting>();
    auto failedRunning = exportInto(service(), failed);
    ASSERT_EVENTUALLY(writer.entered() == 3);
    writer.release();
    ASSERT_EVENTUALLY(failed->done);
    EXPECT_FALSE(failed->result.success);
    EXPECT_EQ(failed->result.message, QStringLiteral("Ошибка экспорта: No space left on device"));
    EXPECT_FALSE(failed->result.filePath.has_value());
    EXPECT_TRUE(log.contains(QStringLiteral("Export failed")));
    EXPECT_TRUE(log.contains(QStringLiteral("No space left on device")));
    // A failed export leaves no partly written file at the chosen path.
    EXPECT_FALSE(QFileInfo::exists(failing));
}

// The service tells whether a run is under way from the call of an export
// or an import until its result, across runs that overlap: one change when
// the first begins, one when the last has given its result.
TEST_F(ServicesBackup, ARunIsToldFromItsCallUntilItsResult)
{
    store(plainActivity(QStringLiteral("a1"), QStringLiteral("Пробежка")));
    // Counts changes of the running state, not runs: two runs that overlap give one change at the
    // start and one at the end.
    QSignalSpy changed(&service().activity(), &BackupActivity::runningChanged);
    writer.hold();
    dialogs.savePath = m_dir.filePath(QStringLiteral("held.json"));
    auto exported = std::make_shared<Exporting>();
    auto exporting = exportInto(service(), exported);
    EXPECT_TRUE(service().isRunning()) << "from the call, before the file is picked";
    ASSERT_EVENTUALLY(writer.entered() == 1);

    dialogs.openContent = QByteArray(R"({"version": 1, "activities": []})");
    bool imported = false;
    // The coroutine gets the service and the flag as parameters, not captures. The lambda is a
    // temporary that is gone after this statement, and captures would go with it, while parameters
    // are kept in the coroutine's own frame.
    auto importing = [](BackupService& backup, bool& done) -> QCoro::Task<> {
        auto running = backup.importBackup();
        co_await running;
        done = true;
    }(service(), imported);
    // The import began while the export was still going, so the state did not change a second
    // time.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(service().isRunning());

    writer.release();
    ASSERT_EVENTUALLY(exported->done && imported);
    EXPECT_FALSE(service().isRunning());
    EXPECT_EQ(changed.count(), 2);

    dialogs.savePath.reset();
    // exportBackup waits for the result, so both changes of the cancelled run have been counted
    // when it returns: 2 before it, 4 after.
    EXPECT_EQ(exportBackup().message, QStringLiteral("Экспорт отменён"));
    EXPECT_FALSE(service().isRunning());
    EXPECT_EQ(changed.count(), 4) << "a cancelled run begins and ends too";
}

TEST_F(ServicesBackup, ExportThenImportGivesBackEveryLiveRecordField)
{
    const auto full = fullActivity(QStringLiteral("a1"));
    const auto plain = plainActivity(QStringLiteral("a2"), QStringLiteral("Простая"));
    auto gone = plainActivity(QStringLiteral("a3"), QStringLiteral("Удалённая"));
    // The soft-deleted records are stored like the others, so leaving them out has to be the
    // export's own doing.
    gone->isDeleted = true;
    const auto note = item(QStringLiteral("k1"));
    auto goneNote = item(QStringLiteral("k2"));
    goneNote->isDeleted = true;
    store(full);
    store(plain);
    store(gone);
    store(note);
    store(goneNote);

    const QByteArray bytes = exportedBytes();
    const Json document = Json::parse(bytes.toStdString());
    ASSERT_EQ(document["activities"].size(), 2u) << "soft-deleted records stay out of a backup";
    ASSERT_EQ(document["knowledgeItems"].size(), 1u);
    // The documented keys come first, in their order.
    const std::vector<std::string> firstKeys{"id", "title", "description", "type", "status", "priority",
                                             "periodicity", "dueDate", "endDate", "dueTime", "endTime",
                                             "iconName", "tagIds", "knowledgeItemIds", "createdAt",
                                             "updatedAt", "lastCompletedOn", "sortOrder"};
    std::vector<std::string> keys;
    // ordered_json keeps the keys in the order of the file; the default nlohmann::json would sort
    // them and hide a wrong order.
    for (const auto& [k, v] : document["activities"][0].items()) {
        keys.push_back(k);
    }
    // Cuts off the keys after the 18 documented ones. Were there fewer, resize would pad with
    // empty strings and the comparison would fail, not read past the end.
    keys.resize(firstKeys.size());
    EXPECT_EQ(keys, firstKeys);

    // Replace the data, then restore.
    QCoro::waitFor(activities.clear());
    // "x" is not in the backup, so it has to be gone afterwards: an import replaces the data and
    // does not merge into it.
    store(plainActivity(QStringLiteral("x"), QStringLiteral("Лишняя")));
    const auto result = importBytes(bytes);
    ASSERT_TRUE(result.success) << result.message.value_or(QString()).toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Данные восстановлены"));

    EXPECT_EQ(activityKeys(), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_TRUE(activities.get(QStringLiteral("a1"))->sameFields(*full));
    EXPECT_TRUE(activities.get(QStringLiteral("a2"))->sameFields(*plain));
    // The soft-deleted k2 was still in the box when the import began, so the notes are replaced as
    // a whole too.
    EXPECT_EQ(knowledgeKeys(), QStringList{QStringLiteral("k1")});
    EXPECT_TRUE(knowledge.get(QStringLiteral("k1"))->sameFields(*note));

    // And the same once the store is read back from its files.
    activities = {};
    knowledge = {};
    // The box handles belong to the old engine, so they are dropped before it is replaced and
    // opened again after it.
    makeEngine();
    activities = open<ActivityModel>(BoxNames::kActivities);
    knowledge = open<KnowledgeItemModel>(BoxNames::kKnowledge);
    EXPECT_TRUE(activities.get(QStringLiteral("a1"))->sameFields(*full));
    EXPECT_TRUE(knowledge.get(QStringLiteral("k1"))->sameFields(*note));
}

TEST_F(ServicesBackup, OlderBackupWithOnlyTheDocumentedKeysTakesTheDefaults)
{
    // dueTime is null here and counts as left out, while sortOrder is taken from the file.
    // createdAt carries no zone mark and is read as local time, which is how the expected dates
    // below are built.
    const QByteArray bytes = R"({"version": 1, "exportedAt": "2025-03-07T06:30:00.000Z",
      "activities": [{"id": "a1", "title": "Старая", "createdAt": "2025-03-01T10:00:00.000",
                      "dueTime": null, "sortOrder": 2}],
      "knowledgeItems": [{"id": "k1", "title": "Заметка", "createdAt": "2025-03-01T10:00:00.000"}]})";
    const auto result = importBytes(bytes);
    ASSERT_TRUE(result.success) << result.message.value_or(QString()).toStdString();

    auto expected = plainActivity(QStringLiteral("a1"), QStringLiteral("Старая"));
    expected->createdAt = QDateTime(QDate(2025, 3, 1), QTime(10, 0));
    expected->sortOrder = 2;
    EXPECT_TRUE(activities.get(QStringLiteral("a1"))->sameFields(*expected));
    KnowledgeItemModel note;
    note.id = QStringLiteral("k1");
    note.title = QStringLiteral("Заметка");
    note.createdAt = QDateTime(QDate(2025, 3, 1), QTime(10, 0));
    EXPECT_TRUE(knowledge.get(QStringLiteral("k1"))->sameFields(note));
}

TEST_F(ServicesBackup, RejectedFilesLeaveTheBoxesAsTheyWere)
{
    store(plainActivity(QStringLiteral("keep"), QStringLiteral("Оставить")));
    store(item(QStringLiteral("keepNote")));
    dialogs.savePath = m_dir.filePath(QStringLiteral("good.json"));
    const QByteArray good = exportedBytes();

    // replace works in place, so the edited variants are made from copies and good stays whole for
    // the truncated case.
    const QByteArray versionTwo = QByteArray(good).replace("\"version\": 1", "\"version\": 2");
    const QByteArray noVersion = QByteArray(good).replace("\"version\": 1,", "");
    // The activity is valid and the fault sits in the last note, so an import that stored records
    // while reading would leave n1 behind.
    const QByteArray badLastItem = R"({"version": 1, "activities": [
      {"id": "n1", "title": "Новая", "createdAt": "2026-12-01T08:00:00.000"}],
      "knowledgeItems": [{"id": "n2", "createdAt": "2026-12-01T08:00:00.000"}]})";
    const QByteArray badDate = R"({"version": 1, "activities": [
      {"id": "n1", "title": "Новая", "createdAt": "вчера"}]})";
    // With both lists absent or null the file is told not to be a backup; when just one is null,
    // that field is named. The deeply nested case has to end in an ordinary error, where a reader
    // that recurses per level could run out of stack.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message; // exact, or a prefix when it ends with ": "
    } cases[] = {
        {"version 2", versionTwo, QStringLiteral("Неподдерживаемая версия резервной копии: 2")},
        {"no version", noVersion, QStringLiteral("Неподдерживаемая версия резервной копии: версия не указана")},
        {"truncated", good.left(good.size() / 2), QStringLiteral("Ошибка импорта: ")},
        {"not an object", "[1, 2]", QStringLiteral("Ошибка импорта: ")},
        {"text version", R"({"version": "1"})", QStringLiteral("Ошибка импорта: ")},
        {"not UTF-8", "{\"version\": 1, \"activities\": [{\"id\": \"\xff\"}]}", QStringLiteral("Ошибка импорта: ")},
        {"last item lacks its title", badLastItem, QStringLiteral("Ошибка импорта: ")},
        {"unreadable date", badDate, QStringLiteral("Ошибка импорта: ")},
        {"no lists", R"({"version": 1})",
         QStringLiteral("Ошибка импорта: файл не является резервной копией: в нём нет ни активностей, ни заметок")},
        {"both lists null", R"({"version": 1, "activities": null, "knowledgeItems": null})",
         QStringLiteral("Ошибка импорта: файл не является резервной копией: в нём нет ни активностей, ни заметок")},
        {"activities null", R"({"version": 1, "activities": null, "knowledgeItems": []})",
         QStringLiteral("Ошибка импорта: поле «activities» должно быть списком")},
        {"notes null", R"({"version": 1, "activities": [], "knowledgeItems": null})",
         QStringLiteral("Ошибка импорта: поле «knowledgeItems» должно быть списком")},
        {"nested 50,000 levels deep", "{\"version\": 1, \"activities\": " + QByteArray(50000, '[')
                                          + QByteArray(50000, ']') + ", \"knowledgeItems\": []}",
         QStringLiteral("Ошибка импорта: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = importBytes(c.bytes);
        EXPECT_FALSE(result.success);
        ASSERT_TRUE(result.message.has_value());
        if (c.message.endsWith(QStringLiteral(": "))) {
            EXPECT_TRUE(result.message->startsWith(c.message)) << result.message->toStdString();
            // Longer than the prefix, so some reason has to follow it.
            EXPECT_GT(result.message->size(), c.message.size());
        } else {
            EXPECT_EQ(*result.message, c.message);
        }
        // Checked after each case, because the cases share the boxes and damage by one would
        // otherwise show up under another's name.
        EXPECT_EQ(activityKeys(), QStringList{QStringLiteral("keep")});
        EXPECT_EQ(knowledgeKeys(), QStringList{QStringLiteral("keepNote")});
    }
}

// A backup that parses but holds one record the store cannot take, or that
// is refused for what it holds: nothing stored changes, and the message is
// a Russian sentence naming the record, never the parser's English.
TEST_F(ServicesBackup, RecordsTheStoreWouldRefuseAreNamedAndChangeNothing)
{
    for (int i = 1; i <= 5; ++i) {
        store(plainActivity(QStringLiteral("a%1").arg(i), QStringLiteral("Старая %1").arg(i)));
        store(item(QStringLiteral("k%1").arg(i)));
    }
    const QStringList activitiesBefore = activityKeys();
    const QStringList knowledgeBefore = knowledgeKeys();
    // Puts a valid n1 first, so the record under test is number 2 in the messages, and an import
    // that stored as it went would leave n1 in the box.
    const auto backup = [](const QByteArray& lastActivity, const QByteArray& items = "[]") {
        return R"({"version": 1, "activities": [
          {"id": "n1", "title": "Новая", "createdAt": "2026-12-01T08:00:00.000"}, )" + lastActivity
            + R"(], "knowledgeItems": )" + items + "}";
    };
    // 300 bytes, past the 255 that an id may have. The quotes are part of the JSON text, not of
    // the id.
    const QByteArray longId = "\"" + QByteArray(300, 'x') + "\"";
    // Above 2^53 a double no longer holds every whole number. 1152921504606846976 is 2^60, and
    // 18446744073709551615 is 2^64 - 1, which does not fit a signed 64-bit integer either. A
    // repeated id is told with the number of the record that had it first, and a key given twice
    // in one object is refused, not settled by taking one of the two.
    const struct {
        const char* name;
        QByteArray bytes;
        QString mentions;
    } cases[] = {
        {"an id over 255 bytes", backup(R"({"id": )" + longId + R"(, "title": "Т", "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("активность №2")},
        {"type above 2^53", backup(R"({"id": "n2", "title": "Т", "type": 1152921504606846976, "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("«type»")},
        {"colorValue above 2^53", backup(R"({"id": "n2", "title": "Т", "colorValue": 1152921504606846976, "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("«colorValue»")},
        {"version above 2^53", backup(R"({"id": "n2", "title": "Т", "version": 18446744073709551615, "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("«version»")},
        {"type -7", backup(R"({"id": "n2", "title": "Т", "type": -7, "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("активность №2 (id «n2»)")},
        {"status 99", backup(R"({"id": "n2", "title": "Т", "status": 99, "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("«status»")},
        {"an empty id", backup(R"({"id": "", "title": "Т", "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("пустой id")},
        {"a duplicate id", backup(R"({"id": "n1", "title": "Т", "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("№1")},
        {"a duplicate key", backup(R"({"id": "n2", "id": "n3", "title": "Т", "createdAt": "2026-12-01T08:00:00"})"),
         QStringLiteral("активность №2")},
        {"a duplicate note id",
         backup(R"({"id": "n2", "title": "Т", "createdAt": "2026-12-01T08:00:00"})",
                R"([{"id": "z", "title": "З", "createdAt": "2026-12-01T08:00:00"}, {"id": "z", "title": "З", "createdAt": "2026-12-01T08:00:00"}])"),
         QStringLiteral("заметка №2")},
        {"not JSON", "это не резервная копия", QStringLiteral("файл повреждён")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = importBytes(c.bytes);
        EXPECT_FALSE(result.success);
        const QString message = result.message.value_or(QString());
        EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка импорта: "))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.mentions)) << message.toStdString();
        // Exception texts of nlohmann::json contain "json.exception", so finding the word would
        // mean that the parser's own text had reached the user.
        EXPECT_FALSE(message.contains(QStringLiteral("json"), Qt::CaseInsensitive)) << message.toStdString();
        EXPECT_EQ(activityKeys(), activitiesBefore);
        EXPECT_EQ(knowledgeKeys(), knowledgeBefore);
    }
}

// A file that is not JSON and one without a version are told in a plain
// Russian sentence; what went wrong in detail goes to the log only.
TEST_F(ServicesBackup, UnreadableFilesAreToldPlainlyWithTheDetailInTheLog)
{
    store(plainActivity(QStringLiteral("keep"), QStringLiteral("Оставить")));
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
        QString logged;
    } cases[] = {
        {"not JSON", "это не резервная копия",
         QStringLiteral("Ошибка импорта: файл повреждён или не является резервной копией"),
         QStringLiteral("parse error")},
        {"no version", R"({"activities": [], "knowledgeItems": []})",
         QStringLiteral("Неподдерживаемая версия резервной копии: версия не указана"), QStringLiteral("\"version\"")},
        {"version 2", R"({"version": 2, "activities": []})",
         QStringLiteral("Неподдерживаемая версия резервной копии: 2"), QStringLiteral("version 2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a line logged by an earlier case cannot satisfy the checks
        // of a later one.
        test::LogCapture log;
        const auto result = importBytes(c.bytes);
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message.value_or(QString()), c.message);
        // Joined, because the heading and the detail may stand in different lines.
        const QString written = log.lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(written.contains(QStringLiteral("Import failed"))) << written.toStdString();
        EXPECT_TRUE(written.contains(c.logged)) << written.toStdString();
        EXPECT_EQ(activityKeys(), QStringList{QStringLiteral("keep")});
    }
}

// The disk fills while the new data is written: the old data stays, in
// memory and on the next start.
TEST_F(ServicesBackup, FullDiskDuringAnImportKeepsTheOldData)
{
    for (int i = 1; i <= 5; ++i) {
        store(plainActivity(QStringLiteral("a%1").arg(i), QStringLiteral("Старая %1").arg(i)));
        store(item(QStringLiteral("k%1").arg(i)));
    }
    const QStringList activitiesBefore = activityKeys();
    const QStringList knowledgeBefore = knowledgeKeys();
    const QByteArray other = R"({"version": 1, "activities": [
      {"id": "n1", "title": "Новая", "createdAt": "2026-12-01T08:00:00.000"}], "knowledgeItems": []})";
    // The counter says how many writes of new contents are to fail. With 1, 2 and 3 the store
    // meets a single failure or several in a row, and the outcome has to be the same.
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        faulty->failAppendsToNewContents = failing;
        const auto result = importBytes(other);
        // Failures that were not used up would otherwise hit a later write, such as the import
        // that is meant to succeed at the end.
        faulty->failAppendsToNewContents = 0;
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.message.value_or(QString()),
                  QStringLiteral("Ошибка импорта: данные не удалось сохранить, прежние данные не изменены. "
                                 "Недостаточно места на диске"));
        EXPECT_EQ(activityKeys(), activitiesBefore);
        EXPECT_EQ(knowledgeKeys(), knowledgeBefore);
    }
    activities = {};
    knowledge = {};
    makeEngine();
    activities = open<ActivityModel>(BoxNames::kActivities);
    knowledge = open<KnowledgeItemModel>(BoxNames::kKnowledge);
    // The old service was given the engine that makeEngine has replaced, so a new one is needed
    // before importing again. It gets no held writer, as no export follows.
    m_service = std::make_unique<BackupService>(*m_engine, notifications, dialogs, clock);
    EXPECT_EQ(activityKeys(), activitiesBefore);
    EXPECT_EQ(knowledgeKeys(), knowledgeBefore);
    // The same bytes that failed three times are now taken, so the refusals came from the disk and
    // not from the file. Its empty list of notes is valid and empties that box.
    EXPECT_TRUE(importBytes(other).success) << "with room again the import goes through";
    EXPECT_EQ(activityKeys(), QStringList{QStringLiteral("n1")});
    EXPECT_TRUE(knowledgeKeys().isEmpty());
}

// A backup many times the reader's buffer and the store's write piece is
// read a piece at a time and written in pieces: every record comes back,
// also from the files. A file that cannot be read to its end, or a disk
// that fills at a late piece, changes nothing.
TEST_F(ServicesBackup, LargeBackupIsReadAndWrittenInPiecesWholeOrNotAtAll)
{
    for (int i = 1; i <= 3; ++i) {
        store(plainActivity(QStringLiteral("a%1").arg(i), QStringLiteral("Старая %1").arg(i)));
        store(item(QStringLiteral("k%1").arg(i)));
    }
    const QStringList activitiesBefore = activityKeys();
    const QStringList knowledgeBefore = knowledgeKeys();
    // A small write piece makes the store split the new contents into many appends, which gives
    // the disk failure below a late one to hit.
    m_engine->setReplacementPieceBytes(16 * 1024);
    constexpr int kActivities = 1200;
    // Every field set, but without a reminder to plan.
    const auto bulk = [](const QString& id) {
        auto m = fullActivity(id);
        m->notificationMinutesBefore.reset();
        return m;
    };
    // The file is built with the service's own conversion, so it has the form of an export without
    // 1200 records being stored first.
    Json list = Json::array();
    for (int i = 0; i < kActivities; ++i) {
        // The number is padded with zeros to five digits, so i = 7 gives n00007 and the ids sort
        // as text in the order of their numbers.
        list.push_back(BackupService::activityToJson(*bulk(QStringLiteral("n%1").arg(i, 5, 10, QLatin1Char('0')))));
    }
    Json document = Json::object();
    document["version"] = 1;
    document["exportedAt"] = "2026-12-15T06:05:00.000Z";
    document["activities"] = std::move(list);
    document["knowledgeItems"] = Json::array({BackupService::knowledgeItemToJson(*item(QStringLiteral("z1")))});
    const QByteArray bytes = QByteArray::fromStdString(document.dump(2));
    // 3 << 19 is 1572864 bytes, or 96 times the 16 KiB piece set above. With a much smaller file
    // the store might never reach the append that is made to fail.
    ASSERT_GT(bytes.size(), 3 << 19);

    {
        test::LogCapture log;
        // The device gives all but the last 100 bytes and then an error, so nearly the whole file
        // has been read when the import has to give up.
        dialogs.openDevice = [&bytes] { return std::make_unique<FailingDevice>(bytes, bytes.size() - 100); };
        const auto result = QCoro::waitFor(service().importBackup());
        // Emptied again, so that the imports below read openContent and not the failing device.
        dialogs.openDevice = {};
        EXPECT_EQ(result.message, QStringLiteral("Ошибка импорта: не удалось прочитать выбранный файл"));
        EXPECT_TRUE(log.contains(QStringLiteral("Input/output error")));
        EXPECT_EQ(activityKeys(), activitiesBefore);
        EXPECT_EQ(knowledgeKeys(), knowledgeBefore);
    }
    {
        // 20 appends go through and the 21st fails, when part of the new data is already on disk.
        faulty->passAppendsToNewContents = 20;
        faulty->failAppendsToNewContents = 1;
        const auto result = importBytes(bytes);
        // The counter is back at 0, so the failure did take place. If it had not been reached, the
        // checks below would say nothing about a late one.
        EXPECT_EQ(faulty->failAppendsToNewContents.load(), 0) << "the disk filled at a late piece";
        faulty->passAppendsToNewContents = 0;
        faulty->failAppendsToNewContents = 0;
        EXPECT_EQ(result.message.value_or(QString()),
                  QStringLiteral("Ошибка импорта: данные не удалось сохранить, прежние данные не изменены. "
                                 "Недостаточно места на диске"));
        EXPECT_EQ(activityKeys(), activitiesBefore);
        EXPECT_EQ(knowledgeKeys(), knowledgeBefore);
    }

    const auto result = importBytes(bytes);
    ASSERT_TRUE(result.success) << result.message.value_or(QString()).toStdString();
    // Run twice, on the boxes in memory and again after reopening from the files. An ASSERT in it
    // leaves just the lambda, not the test.
    const auto check = [&] {
        ASSERT_EQ(static_cast<int>(activities.length()), kActivities);
        // Compares the records 0, 1, 600 and 1199 in full; the count above covers the rest. The
        // expected record is built again from its id.
        for (const int i : {0, 1, kActivities / 2, kActivities - 1}) {
            const QString id = QStringLiteral("n%1").arg(i, 5, 10, QLatin1Char('0'));
            ASSERT_TRUE(activities.get(id)) << id.toStdString();
            EXPECT_TRUE(activities.get(id)->sameFields(*bulk(id))) << id.toStdString();
        }
        EXPECT_EQ(knowledgeKeys(), QStringList{QStringLiteral("z1")});
    };
    check();
    activities = {};
    knowledge = {};
    makeEngine();
    activities = open<ActivityModel>(BoxNames::kActivities);
    knowledge = open<KnowledgeItemModel>(BoxNames::kKnowledge);
    check();
}

TEST_F(ServicesBackup, ClearAndImportKeepRemindersInStepWithTheActivities)
{
    const auto old = remindable(QStringLiteral("old"), 16);
    store(old);
    // store writes to the box only, so the reminder is planned by a separate call.
    QCoro::waitFor(notifications.scheduleActivityNotification(old->toEntity()));
    // Computed from the activity's id alone, so the test can name the reminder without asking the
    // platform for it.
    const int oldId = ReminderIds::oneOff(QStringLiteral("old"));
    ASSERT_EQ(platform.pending.size(), 1);
    ASSERT_EQ(platform.pending.front().id, oldId);

    // Import replaces "old" by "new": the old reminder goes, the new one comes.
    const QByteArray bytes = QStringLiteral(R"({"version": 1, "activities": [
      {"id": "new", "title": "Созвон", "createdAt": "2026-12-01T08:00:00.000",
       "dueDate": "2026-12-17T00:00:00.000", "dueTime": "2026-12-17T18:00:00.000",
       "notificationMinutesBefore": 15}]})")
                                 .toUtf8();
    const auto result = importBytes(bytes);
    ASSERT_TRUE(result.success) << result.message.value_or(QString()).toStdString();
    // The imported activity is due at 18:00 on the 17th with 15 minutes' notice. Its reminder at
    // 17:45 is still ahead of the clock and has to be planned.
    const int newId = ReminderIds::oneOff(QStringLiteral("new"));
    ASSERT_EQ(platform.pending.size(), 1);
    EXPECT_EQ(platform.pending.front().id, newId);
    // The old reminder must have been cancelled by its own id, not merely be absent from the list.
    EXPECT_TRUE(platform.calls.contains(QStringLiteral("cancel %1").arg(oldId)));

    // Clearing takes the remaining reminder with it.
    store(item(QStringLiteral("k1")));
    EXPECT_EQ(QCoro::waitFor(clearCatching(service())), QString());
    EXPECT_TRUE(platform.pending.isEmpty());
    EXPECT_TRUE(activityKeys().isEmpty());
    EXPECT_TRUE(knowledgeKeys().isEmpty());
}

// Clearing while an export or import runs, or when one begins while the
// keychain is asked whether an account is signed in, is refused and clears
// nothing; the import then leaves what its file holds, and clearing works
// once the run has ended.
TEST_F(ServicesBackup, ClearingIsRefusedWhileARunGoesOn)
{
    auto keychain = std::make_shared<QPromise<void>>();
    // Stands for a keychain that answers when the test says so. The promise is captured by
    // reference, so the new promise of each pass is the one awaited, and it is declared above the
    // service that keeps using it.
    BackupService backup(*m_engine, notifications, dialogs, clock, [&keychain]() -> QCoro::Task<bool> {
        auto answering = keychain->future();
        co_await answering;
        // Nobody is signed in, so a refusal below comes from the run and not from an account.
        co_return false;
    });
    // The file has no list of notes at all, which is accepted beside a list of activities and
    // leaves no notes after the import.
    const QByteArray file = R"({"version": 1, "activities": [
      {"id": "b1", "title": "Из файла", "createdAt": "2026-12-01T08:00:00.000"}]})";
    for (const bool runFirst : {true, false}) {
        SCOPED_TRACE(runFirst ? "a run before the clearing" : "a run begun while the keychain is asked");
        store(plainActivity(QStringLiteral("a1"), QStringLiteral("Пробежка")));
        store(item(QStringLiteral("k1")));
        keychain = std::make_shared<QPromise<void>>();
        keychain->start();
        dialogs.openContent = file;
        // Keeps the open dialog unanswered, so the import counts as running until the test
        // finishes this promise.
        dialogs.openHeld = std::make_shared<QPromise<void>>();
        dialogs.openHeld->start();
        bool imported = false;
        const auto importing = [&] {
            return [](BackupService& service, bool& done) -> QCoro::Task<> {
                auto running = service.importBackup();
                co_await running;
                done = true;
            }(backup, imported);
        };
        // Optional, because the import starts at one of two places below and its task is kept
        // until the end of the pass.
        std::optional<QCoro::Task<>> running;
        if (runFirst) {
            running.emplace(importing());
        }
        auto clearing = clearCatching(backup);
        if (!runFirst) {
            // The clearing is already waiting for the keychain here, so a check for a run made
            // just at its start would miss this import; it has to look again once the answer is
            // in.
            running.emplace(importing());
        }
        keychain->finish();
        EXPECT_EQ(QCoro::waitFor(clearing), QStringLiteral("идёт экспорт или импорт данных"));
        // Both records are still there after the refusal, while the import is held at its dialog
        // and has replaced nothing yet.
        EXPECT_EQ(activityKeys(), QStringList{QStringLiteral("a1")});
        EXPECT_EQ(knowledgeKeys(), QStringList{QStringLiteral("k1")});

        dialogs.openHeld->finish();
        ASSERT_EVENTUALLY(imported);
        EXPECT_EQ(activityKeys(), QStringList{QStringLiteral("b1")});
        EXPECT_TRUE(knowledgeKeys().isEmpty());
        // The same service clears once the run has ended, so a refusal leaves nothing behind that
        // blocks the next try. The keychain's promise is already finished and answers without a
        // wait.
        EXPECT_EQ(QCoro::waitFor(clearCatching(backup)), QString());
        EXPECT_TRUE(activityKeys().isEmpty());
    }
    dialogs.openHeld.reset();
}

} // namespace
} // namespace orvane
