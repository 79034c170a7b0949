#pragma once

#include "core/services/sync_service.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>

namespace orvane {

class PageContext;
class AuthService;

// What the sync engine tells the user while the sync settings page is not
// open (the page takes its callbacks while it is): conflicts kept for the
// user are offered in a snack bar whose button opens the conflict dialog, a
// failed synchronisation shows one message per kind of failure until one
// succeeds, and data of another account on this device brings up the
// question of what becomes of it. A session the server refused is told
// wherever the user is, with a way to sign in again.
class SyncNotices : public QObject {
    Q_OBJECT
public:
    static inline const QString kShowConflicts = QStringLiteral("Показать");
    static inline const QString kAccountTitle = QStringLiteral("Данные другого аккаунта");
    static inline const QString kAccountText = QStringLiteral(
        "Данные на этом устройстве синхронизировались с другим аккаунтом. Пока вы не решите, что с ними делать, "
        "они не отправляются на сервер.");
    static inline const QString kClearLocal = QStringLiteral("Удалить локальные данные");
    static inline const QString kKeepAndMerge = QStringLiteral("Сохранить и объединить");
    // The server refused the session and the user was signed out.
    static inline const QString kSessionRefused = QStringLiteral(
        "Сеанс входа истёк, и вы вышли из аккаунта. Данные на этом устройстве сохранены: войдите снова, "
        "чтобы продолжить синхронизацию.");
    static inline const QString kSignIn = QStringLiteral("Войти");

    static QString conflictsMessage(int count);

    // Without the sign-in service, a refused session is not told.
    SyncNotices(std::shared_ptr<SyncService> sync, PageContext& context, std::shared_ptr<AuthService> auth = nullptr,
                QObject* parent = nullptr);

    // Opens the conflict dialog with the kept conflicts.
    void showKeptConflicts();
    bool isAskingAboutAccount() const { return m_asking; }

private:
    QCoro::Task<void> askAboutAccount();

    std::shared_ptr<SyncService> m_sync;
    std::shared_ptr<AuthService> m_auth;
    QPointer<PageContext> m_context;
    QSet<SyncService::FailureKind> m_reported;
    QSet<QString> m_offered;
    bool m_asking = false;
};

} // namespace orvane
