// The backup service with the Quick file pickers in a window: what the user
// chooses in the dialogs reaches the files, and a picker failure comes back
// as an unsuccessful result with its text, never as a success or a hang.
#include "app/dialogs/quick_backup_file_dialogs.h"
#include "app/ui/qml_module.h"
#include "core/data/record_adapters.h"
#include "core/services/backup_service.h"
#include "core/services/notification_service.h"
#include "features/activities/data/models/activity_model.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "lodex/engine/lodex_impl.h"
#include "lodex/lodex.h"
#include "services/fake_notification_platform.h"
#include "support/fake_clock.h"

#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>

#include <cstdio>
#include <functional>
#include <memory>

namespace orvane {
namespace {

// The smallest window that can show the pickers: findHost looks for the BackupFileDialogHost in
// it, and SetUp waits until the window is exposed.
const char kWindowQml[] = R"(
import QtQuick
import Orvane
Window {
    width: 800
    height: 600
    visible: true
    BackupFileDialogHost {}
}
)";

// Shared by the waiting coroutine and the test, so it stays valid whichever of them ends first.
struct Outcome {
    bool done = false;
    BackupResult result;
};

// Both parameters are taken by value, so the coroutine's frame owns the task and the outcome after
// start() has returned; references would dangle at the first suspension.
QCoro::Task<> keep(QCoro::Task<BackupResult> running, std::shared_ptr<Outcome> outcome)
{
    const BackupResult result = co_await running;
    outcome->result = result;
    // Set last, because waitDone polls this flag and the result must be complete by then.
    outcome->done = true;
}

class BackupDialogsService : public ::testing::Test {
protected:
    // The order counts: the renderer is chosen before a window exists, the warning counter runs
    // before the QML loads so that load warnings count too, and the adapters are registered before
    // a box is opened.
    void SetUp() override
    {
        test::useSoftwareRendererWhenOffscreen();
        m_warnings.emplace();
        ASSERT_TRUE(m_dir.isValid());
        // The store has a folder of its own, so the backup files the tests put in m_dir lie
        // outside it.
        ASSERT_TRUE(m_store.mkdir(QStringLiteral("store")));
        m_engine.init(m_dir.filePath(QStringLiteral("store")));
        registerRecordAdapters(m_engine);
        m_activities = QCoro::waitFor(m_engine.openBox<ActivityModel>(BoxNames::kActivities));
        QCoro::waitFor(m_engine.openBox<KnowledgeItemModel>(BoxNames::kKnowledge));
        platform.zoneName = QString::fromUtf8(QTimeZone::systemTimeZoneId());

        m_window = std::make_unique<QQmlApplicationEngine>();
        prepareEngine(*m_window);
        m_window->loadData(QByteArray(kWindowQml), QUrl(QStringLiteral("qrc:/backup_dialogs_service.qml")));
        ASSERT_EQ(m_window->rootObjects().size(), 1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow*>(m_window->rootObjects().first())));
        // The finder reads m_window at the time of the call. After the window is reset it gives
        // null, which is how the second test gets its "not open" error.
        m_dialogs = std::make_unique<QuickBackupFileDialogs>(
            [this]() -> QObject* { return m_window ? QuickBackupFileDialogs::findHost(*m_window) : nullptr; },
            m_dir.path());
        m_service = std::make_unique<BackupService>(m_engine, notifications, *m_dialogs, clock);
    }
    // The window goes first, while the dialogs, the service and the engine still exist for a
    // request it may end. Queued events then run before the warnings are counted.
    void TearDown() override
    {
        m_window.reset();
        QCoro::waitFor(m_engine.close());
        QCoreApplication::processEvents();
        EXPECT_EQ(m_warnings->count(), 0);
        m_warnings.reset();
    }

    // QCoro tasks run at once up to their first suspension, so an outcome may already be done on
    // return. The task is kept in m_running.
    std::shared_ptr<Outcome> start(QCoro::Task<BackupResult> running)
    {
        auto outcome = std::make_shared<Outcome>();
        m_running.push_back(keep(std::move(running), outcome));
        return outcome;
    }
    // Runs the event loop while it waits. A request that never ends gives false after ten seconds
    // and does not hang the test.
    static bool waitDone(const Outcome& outcome)
    {
        return QTest::qWaitFor([&] { return outcome.done; }, 10000);
    }
    // The argument is a property name of the host, saveDialog or openDialog. Call it only while
    // the window and its host exist.
    QObject* dialog(const char* which) const
    {
        return QuickBackupFileDialogs::findHost(*m_window)->property(which).value<QObject*>();
    }
    static bool waitVisible(QObject* dialog)
    {
        return QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 5000);
    }
    // Selects the file in the shown Quick dialog, then accepts.
    void choose(QObject* fileDialog, const QString& path, const std::function<void()>& beforeAccept = {}) const
    {
        auto* window = qobject_cast<QQuickWindow*>(m_window->rootObjects().first());
        // The popup may hang under the window or under its content item, so both object trees are
        // searched.
        QList<QObject*> all = window->findChildren<QObject*>() + window->contentItem()->findChildren<QObject*>();
        QObject* popup = nullptr;
        for (QObject* object : all) {
            // Matched by class name, as the type belongs to Qt's private implementation.
            if (object->inherits("QQuickFileDialogImpl") && object->property("visible").toBool()) {
                popup = object;
            }
        }
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(popup->setProperty("selectedFile", QUrl::fromLocalFile(path)));
        // Runs between choosing and accepting, the moment at which a test can make the chosen file
        // disappear.
        if (beforeAccept) {
            beforeAccept();
        }
        ASSERT_TRUE(QMetaObject::invokeMethod(fileDialog, "accept"));
    }
    void storeActivity(const QString& id, const QString& title)
    {
        auto m = std::make_shared<ActivityModel>();
        m->id = id;
        m->title = title;
        m->createdAt = QDateTime(QDate(2026, 12, 1), QTime(8, 0));
        QCoro::waitFor(m_activities.put(id, m));
    }

    // Fixed time, from which the suggested file name gets its 2026-12-15_09-05. The clock and the
    // platform are declared before notifications because its initialiser uses them.
    test::FakeClock clock{QDateTime(QDate(2026, 12, 15), QTime(9, 5))};
    test::FakeNotificationPlatform platform;
    NotificationService notifications{platform, clock};
    QTemporaryDir m_dir;
    QDir m_store{m_dir.path()};
    lodex::LodexImpl m_engine;
    lodex::Box<ActivityModel> m_activities;
    std::unique_ptr<QQmlApplicationEngine> m_window;
    std::unique_ptr<QuickBackupFileDialogs> m_dialogs;
    std::unique_ptr<BackupService> m_service;
    std::vector<QCoro::Task<>> m_running;
    std::optional<test::WarningCounter> m_warnings;
};

// The chosen name has no extension, so the export must write mine.json and report that path, not
// the one picked.
TEST_F(BackupDialogsService, ExportGoesWhereTheUserSaidAndImportReadsItBack)
{
    storeActivity(QStringLiteral("a1"), QStringLiteral("Пробежка"));
    const auto exported = start(m_service->exportBackup());
    ASSERT_TRUE(waitVisible(dialog("saveDialog")));
    EXPECT_EQ(dialog("saveDialog")->property("selectedFile").toUrl(),
              QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("orvane_backup_2026-12-15_09-05.json"))));
    ASSERT_NO_FATAL_FAILURE(choose(dialog("saveDialog"), m_dir.filePath(QStringLiteral("mine"))));
    ASSERT_TRUE(waitDone(*exported));
    ASSERT_TRUE(exported->result.success) << exported->result.message.value_or(QString()).toStdString();
    const QString path = m_dir.filePath(QStringLiteral("mine.json"));
    EXPECT_EQ(exported->result.filePath, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The title must stand in the file as plain UTF-8 text, not as escape sequences.
    EXPECT_TRUE(file.readAll().contains("\"Пробежка\""));

    // With the box emptied, the single key found after the import can come only from the file.
    QCoro::waitFor(m_activities.clear());
    const auto imported = start(m_service->importBackup());
    ASSERT_TRUE(waitVisible(dialog("openDialog")));
    ASSERT_NO_FATAL_FAILURE(choose(dialog("openDialog"), path));
    ASSERT_TRUE(waitDone(*imported));
    EXPECT_TRUE(imported->result.success);
    EXPECT_EQ(imported->result.message, QStringLiteral("Данные восстановлены"));
    EXPECT_EQ(m_activities.keys().size(), 1u);
}

// Covers a picker that fails after the choice and one that cannot be shown at all.
TEST_F(BackupDialogsService, PickerFailuresReachTheUserAsErrors)
{
    storeActivity(QStringLiteral("a1"), QStringLiteral("Оставить"));

    // The chosen file is gone by the time it is read.
    const QString path = m_dir.filePath(QStringLiteral("gone.json"));
    {
        // The inner block closes the file, so its content is on disk before the picker opens.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"version\": 1}");
    }
    const auto imported = start(m_service->importBackup());
    ASSERT_TRUE(waitVisible(dialog("openDialog")));
    ASSERT_NO_FATAL_FAILURE(choose(dialog("openDialog"), path, [&] { QFile::remove(path); }));
    ASSERT_TRUE(waitDone(*imported));
    EXPECT_FALSE(imported->result.success);
    EXPECT_EQ(imported->result.message, QStringLiteral("Ошибка импорта: не удалось прочитать выбранный файл"));
    // A failed import must leave the stored activity in place.
    EXPECT_EQ(m_activities.keys().size(), 1u);

    // No window: the export fails at once.
    m_window.reset();
    const auto exported = start(m_service->exportBackup());
    // Checked without waiting: the request has to fail before it first suspends.
    ASSERT_TRUE(exported->done);
    EXPECT_FALSE(exported->result.success);
    EXPECT_EQ(exported->result.message,
              QStringLiteral("Ошибка экспорта: the file dialog cannot be shown: the window is not open"));
}

} // namespace
} // namespace orvane
