#pragma once

#include "core/widgets/page_context.h"
#include "features/settings/presentation/pages/avatar_loader.h"
#include "features/settings/presentation/pages/sync_page_services.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvane {

class Clock;

// The sync settings page ("/sync-settings"): the account, the switch, the
// last synchronisation, the upload and download, the socket's state and
// signing out. While it lives it owns the sync engine's four callbacks:
// set when it opens, cleared when it closes. The page (SyncSettingsPage.qml)
// lays it out.
class SyncSettingsPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::PageContext* context READ context WRITE setContext NOTIFY contextChanged)
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY stateChanged)
    Q_PROPERTY(bool syncEnabled READ isSyncEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY stateChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY stateChanged)
    Q_PROPERTY(QString profileEmail READ profileEmail NOTIFY stateChanged)
    Q_PROPERTY(QString profileInitial READ profileInitial NOTIFY stateChanged)
    Q_PROPERTY(orvane::AvatarLoader* avatar READ avatar CONSTANT)
    // Empty while no synchronisation is known.
    Q_PROPERTY(QString lastSyncText READ lastSyncText NOTIFY stateChanged)
    Q_PROPERTY(bool syncing READ isSyncing NOTIFY statusChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY statusChanged)

public:
    static inline const QString kCompleteMessage = QStringLiteral("Синхронизация завершена");
    static inline const QString kSignedOutMessage = QStringLiteral("Вы вышли из аккаунта");

    // How the page speaks to the user: snack bars and the conflict dialog.
    struct Feedback {
        std::function<void(const QString& message)> info;
        std::function<void(const QString& message)> success;
        std::function<void(const QString& message)> error;
        std::function<void(const QList<SyncConflict>& conflicts)> conflicts;
    };

    // For QML: the services, clock and window come from the context.
    explicit SyncSettingsPageController(QObject* parent = nullptr);
    // Opens at once over the given services.
    SyncSettingsPageController(std::shared_ptr<SyncPageServices> services, const Clock& clock, Feedback feedback,
                               QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    // Closing the page clears the callbacks.
    ~SyncSettingsPageController() override;

    PageContext* context() const { return m_context; }
    void setContext(PageContext* context);

    bool isSignedIn() const { return m_signedIn; }
    bool isSyncEnabled() const { return m_syncEnabled; }
    bool hasProfile() const { return m_signedIn && m_profile.has_value(); }
    QString profileName() const;
    QString profileEmail() const;
    QString profileInitial() const;
    AvatarLoader* avatar() const { return m_avatar; }
    QString lastSyncText() const;
    bool isSyncing() const;
    bool isConnected() const;
    bool isLoaded() const { return m_loaded; }

    Q_INVOKABLE void toggleSync(bool enabled);
    Q_INVOKABLE void pushToServer();
    Q_INVOKABLE void pullFromServer();
    Q_INVOKABLE void logout();

    // The age of a time as the page reads it, by whole minutes, hours and
    // days; a week or more gives the date.
    static QString formatDateTime(const QDateTime& at, const QDateTime& now);

signals:
    void contextChanged();
    void stateChanged();
    void statusChanged();
    // _loadSettings has stored its values (for tests and views).
    void loaded();
    // A switch, sign-out or upload sequence has ended.
    void actionFinished();

private:
    void open();
    void close();
    void setupSyncCallbacks();
    QCoro::Task<void> loadSettings();
    QCoro::Task<void> runToggle(bool enabled);
    QCoro::Task<void> runPush();
    QCoro::Task<void> runPull();
    QCoro::Task<void> runLogout();
    QString profileText(const char* key) const;
    void showAvatar();

    QPointer<PageContext> m_context;
    std::shared_ptr<SyncPageServices> m_services;
    const Clock* m_clock = nullptr;
    Feedback m_feedback;
    AvatarLoader* m_avatar;
    bool m_opened = false;
    bool m_toggling = false;
    bool m_signingOut = false;

    bool m_syncEnabled = false;
    bool m_signedIn = false;
    bool m_loaded = false;
    std::optional<QDateTime> m_lastSync;
    std::optional<nlohmann::ordered_json> m_profile;
};

} // namespace orvane
