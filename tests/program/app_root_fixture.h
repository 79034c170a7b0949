#pragma once

// The root application object over a real registry, offscreen: a store in a
// temporary folder, an in-memory secure store that outlives restarts, and
// fakes for reminders, reachability and the backup pickers.
#include "app/di/init_dependencies.h"
#include "app/di/service_locator.h"
#include "app/main/app_root.h"
#include "app/shell/main_page_controller.h"
#include "app/theme/ui_theme.h"
#include "app/router/router.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/backup_file_dialogs_fake.h"
#include "core/services/connectivity_fake.h"
#include "core/services/notifications/notification_delivery_fake.h"
#include "core/services/secure_storage.h"
#include "features/knowledge_base/domain/repositories/knowledge_repository.h"
#include "features/knowledge_base/presentation/bloc/knowledge_bloc.h"
#include "features/knowledge_base/presentation/pages/knowledge_base_page_state.h"
#include "lodex/faulty_file_system.h"
#include "lodex/lodex.h"
#include "support/held_file_writer.h"
#include "support/held_secure_storage.h"
#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace orvane::test {

class AppRootFixture : public ::testing::Test {
protected:
    // The program's theme singleton, as its views see it.
    UiTheme* theme() const
    {
        return m_root->engine()->singletonInstance<UiTheme*>(qmlTypeId("Orvane", 1, 0, "Theme"));
    }

    // What the installation is started with.
    struct Installation {
        bool guest = true;
        bool online = false;
        ApiClient::Options api{};
        QUrl webSocketUrl{};
        // As the program starts: the window's views compile while the boxes open.
        bool preloadWindow = false;
    };

    void SetUp() override
    {
        useSoftwareRendererWhenOffscreen();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_dataDir.isValid());
    }

    void TearDown() override
    {
        // A write a failed test still holds would keep the service from closing.
        m_backupWriter.release();
        m_keychain->release();
        stopProgram();
        if (m_warnings) {
            EXPECT_EQ(m_warnings->count(), 0);
            m_warnings.reset();
        }
    }

    // Fills the registry over the folder's boxes, as a start of the program
    // does. The secure store is kept across restarts.
    void install(const Installation& installation)
    {
        m_installation = installation;
        if (installation.guest) {
            m_storage->setValue(SecureStorage::kGuestMode, QStringLiteral("true"));
        }
        openRegistry();
    }

    void openRegistry()
    {
        m_store.emplace(m_files);
        m_store->init(m_dir.path());
        DependencyOptions options;
        options.makeSecureStorage = [keychain = m_keychain] { return keychain; };
        options.appDataPath = m_dataDir.path();
        options.api = m_installation.api;
        options.webSocketUrl = m_installation.webSocketUrl;
        options.makeNotificationDelivery = [] { return std::make_shared<FakeNotificationDelivery>(); };
        options.makeConnectivity = [online = m_installation.online] { return std::make_shared<FakeConnectivity>(online); };
        options.makeBackupFileDialogs = [dialogs = m_backupDialogs] { return dialogs; };
        options.backupFileWriter = m_backupWriter.writer();
        m_locator = std::make_unique<ServiceLocator>();
        if (m_installation.preloadWindow) {
            m_root = std::make_unique<AppRoot>(*m_locator);
            m_root->preload();
        }
        QCoro::waitFor(initDependencies(*m_store, *m_locator, std::move(options)));
        m_warnings.emplace();
    }

    // The window once the first navigation has settled; none on a failure.
    QQuickWindow* start()
    {
        if (!m_root) {
            m_root = std::make_unique<AppRoot>(*m_locator);
        }
        if (!m_root->start()) {
            return nullptr;
        }
        auto* window = qobject_cast<QQuickWindow*>(m_root->engine()->rootObjects().constFirst());
        if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
            return nullptr;
        }
        // The first navigation waits for the sign-in state.
        if (!settled()) {
            return nullptr;
        }
        return window;
    }

    // The window once the shell is laid out at `width`.
    QQuickWindow* startShell(int width)
    {
        QQuickWindow* window = start();
        if (window == nullptr) {
            return nullptr;
        }
        window->setWidth(width);
        MainPageController& controller = *m_root->controller();
        const bool laidOut = QTest::qWaitFor([&] {
            return controller.layout() != MainPageController::Layout::loading && controller.windowWidth() == width;
        }, 5000);
        return laidOut ? window : nullptr;
    }

    // The first visible item of that name in the window.
    static QQuickItem* shown(QQuickWindow* window, const char* name)
    {
        return findItem(window->contentItem(), QString::fromLatin1(name), true);
    }

    // The knowledge section opened from the main page: its page's state, or
    // none when it did not show.
    KnowledgeBasePageState* openKnowledgeSection(QQuickWindow* window)
    {
        m_root->controller()->navigateTo(1);
        KnowledgeBasePageState* state = nullptr;
        static_cast<void>(QTest::qWaitFor([&] {
            QQuickItem* page = shown(window, "knowledgeBasePage");
            state = page ? qobject_cast<KnowledgeBasePageState*>(page->property("pageState").value<QObject*>()) : nullptr;
            return state != nullptr;
        }, 5000));
        return state;
    }

    // The window started at `width` with a note of that id and content
    // stored through the knowledge holder, and its editor pushed over the
    // knowledge section; none when a step did not come about.
    QQuickWindow* startInNoteEditor(int width, const QString& id, const QString& content)
    {
        QQuickWindow* window = startShell(width);
        if (window == nullptr) {
            return nullptr;
        }
        KnowledgeItem note;
        note.id = id;
        note.title = QStringLiteral("Планы");
        note.content = content;
        note.createdAt = QDateTime::currentDateTimeUtc();
        KnowledgeBloc& knowledge = m_locator->ref<KnowledgeBloc>();
        knowledge.add(AddKnowledgeItemEvent{note});
        const auto stored = [&] {
            auto reading = m_locator->ref<KnowledgeRepository>().getItems();
            const auto read = QCoro::waitFor(reading);
            return read.isSuccess() && std::any_of(read.value().begin(), read.value().end(),
                                                   [&](const KnowledgeItem& k) { return k.id == id; });
        };
        if (!QTest::qWaitFor([&] { return stored() && knowledge.isLoaded(); }, 5000)
            || openKnowledgeSection(window) == nullptr) {
            return nullptr;
        }
        m_root->router()->pushLocation(QStringLiteral("/knowledge/") + id,
                                       QVariantMap{{"item", QVariant::fromValue(note)}});
        return QTest::qWaitFor([&] { return m_root->router()->depth() == 2; }, 5000) ? window : nullptr;
    }

    // A frame drawn: the positioners have placed what was shown or hidden.
    static void drawFrame(QQuickWindow* window)
    {
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        window->update();
        ASSERT_TRUE(drawn.wait(2000));
    }

    // A click at the middle of the item.
    static void clickCentre(QQuickWindow* window, QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    bool settled() const
    {
        Router* router = m_root->router();
        return QTest::qWaitFor([router] { return router->depth() >= 1 && router->pendingNavigations() == 0; }, 5000);
    }

    // The root object, the registry and the store closed, as at the end of
    // the program.
    void stopProgram()
    {
        m_root.reset();
        QCoreApplication::processEvents();
        // As the program does: the store is closed while the registry's
        // holders still live, so a write still in flight finishes into a
        // live handler rather than a destroyed one.
        if (m_store) {
            QCoro::waitFor(m_store->close());
            m_store.reset();
        }
        if (m_locator) {
            m_locator->reset();
            m_locator.reset();
        }
    }

    // The program started again over the same boxes and secure store.
    QQuickWindow* restart()
    {
        stopProgram();
        if (m_warnings) {
            EXPECT_EQ(m_warnings->count(), 0);
            m_warnings.reset();
        }
        openRegistry();
        return start();
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_dataDir;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    // How the program reaches those values: at once until a test holds it.
    std::shared_ptr<HeldSecureStorage> m_keychain = std::make_shared<HeldSecureStorage>(m_storage);
    // What the backup pickers answer: a test sets the file to open or the path to save.
    std::shared_ptr<FakeBackupFileDialogs> m_backupDialogs = std::make_shared<FakeBackupFileDialogs>();
    // How exports are written: at once until a test holds it.
    HeldFileWriter m_backupWriter;
    Installation m_installation;
    // Writes pass through until a test makes the disk full.
    std::shared_ptr<lodex::test::FaultyFileSystem> m_files = std::make_shared<lodex::test::FaultyFileSystem>();
    std::optional<lodex::LodexImpl> m_store;
    std::unique_ptr<ServiceLocator> m_locator;
    std::optional<WarningCounter> m_warnings;
    std::unique_ptr<AppRoot> m_root;
};

} // namespace orvane::test
