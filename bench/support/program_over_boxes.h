#pragma once

#include "app/di/init_dependencies.h"
#include "app/di/service_locator.h"
#include "app/main/app_root.h"
#include "core/network/memory_secure_storage.h"
#include "core/services/backup_file_dialogs_fake.h"
#include "core/services/connectivity_fake.h"
#include "core/services/notifications/notification_delivery_fake.h"
#include "core/services/secure_storage.h"
#include "core/data/record_adapters.h"
#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "lodex/lodex.h"
#include "program_process.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <memory>

namespace orvane::bench {

// Writes `items` into the knowledge box of `store`, in one batch.
inline void putKnowledge(lodex::LodexImpl& store, const QList<KnowledgeItem>& items)
{
    auto knowledge = QCoro::waitFor(store.openBox<KnowledgeItemModel>(BoxNames::kKnowledge));
    std::vector<std::pair<lodex::Key, std::shared_ptr<KnowledgeItemModel>>> records;
    records.reserve(static_cast<std::size_t>(items.size()));
    for (const KnowledgeItem& item : items) {
        records.emplace_back(item.id, KnowledgeItemModel::fromEntity(item));
    }
    QCoro::waitFor(knowledge.putAll(records));
}

// The first visible item of that name under `root`, or none.
inline QQuickItem* shownItem(QObject* root, const QString& name)
{
    for (auto* item : root->findChildren<QQuickItem*>(name)) {
        if (item->isVisible()) {
            return item;
        }
    }
    return nullptr;
}

// The program as it starts, as a guest over the boxes in `folder`, with the
// platform's notifications, network state and file dialogs faked. The root
// is made but not started.
class ProgramOverBoxes {
public:
    explicit ProgramOverBoxes(const QString& folder)
    {
        m_storage->setValue(SecureStorage::kGuestMode, QStringLiteral("true"));
        setUpAsTheProgramsEngine(m_store);
        m_store.init(folder);
        DependencyOptions options;
        options.makeSecureStorage = [storage = m_storage] { return storage; };
        options.appDataPath = m_data.path();
        options.makeNotificationDelivery = [] { return std::make_shared<FakeNotificationDelivery>(); };
        options.makeConnectivity = [] { return std::make_shared<FakeConnectivity>(false); };
        options.makeBackupFileDialogs = [] { return std::make_shared<FakeBackupFileDialogs>(); };
        // As the program does: the window's views compile while the boxes open.
        m_root = std::make_unique<AppRoot>(m_locator);
        m_root->preload();
        QCoro::waitFor(initDependencies(m_store, m_locator, std::move(options)));
    }
    ~ProgramOverBoxes()
    {
        m_root.reset();
        QCoreApplication::processEvents();
        m_locator.reset();
        QCoro::waitFor(m_store.close());
        QCoreApplication::processEvents();
    }
    ProgramOverBoxes(const ProgramOverBoxes&) = delete;
    ProgramOverBoxes& operator=(const ProgramOverBoxes&) = delete;

    AppRoot& root() const { return *m_root; }
    QQuickWindow* window() const
    {
        const auto objects = m_root->engine()->rootObjects();
        return objects.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(objects.constFirst());
    }

    // Runs the event loop until a frame has been drawn after which `done`
    // holds.
    template <typename Done>
    void runUntilFrame(Done done) const
    {
        QQuickWindow* shown = window();
        bool drawn = false;
        QObject::connect(shown, &QQuickWindow::frameSwapped, shown, [&] { drawn = done(); });
        while (!drawn) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        QObject::disconnect(shown, &QQuickWindow::frameSwapped, shown, nullptr);
    }

private:
    QTemporaryDir m_data;
    std::shared_ptr<MemorySecureStorage> m_storage = std::make_shared<MemorySecureStorage>();
    lodex::LodexImpl m_store;
    ServiceLocator m_locator;
    std::unique_ptr<AppRoot> m_root;
};

} // namespace orvane::bench
