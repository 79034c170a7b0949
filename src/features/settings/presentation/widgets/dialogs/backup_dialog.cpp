/*
 * Runs the backup sheet and the clear-data confirmation as coroutines, from opening the overlay
 * through the user's choice to the action and its message. The show functions wait for the overlay
 * to close, then await the matching action, which can also be called by itself. The section may
 * vanish at any suspension, so it is held by QPointer and tested again after each await before it
 * is used. A running backup bars a second backup and any clearing, and that is tested both before
 * the overlay opens and when the action begins.
 */
#include "features/settings/presentation/widgets/dialogs/backup_dialog.h"

#include "core/network/http_client.h"
#include "core/services/auth_service.h"
#include "core/services/backup_service.h"
#include "core/services/page_services.h"
#include "core/widgets/overlay_host.h"

#include <functional>
#include <stdexcept>

namespace orvane {

namespace {

// Throws rather than returning null, so callers call it inside their try block and a missing
// service is reported like any other failure.
std::shared_ptr<BackupService> backupService(const QPointer<SettingsToolContext>& context)
{
    PageServices* services = context ? context->services() : nullptr;
    std::shared_ptr<BackupService> backup = services ? services->backupService() : nullptr;
    if (!backup) {
        throw std::runtime_error("no backup service");
    }
    return backup;
}

// Clearing is not asked nor done while a backup runs; the refusal is told.
bool refusedWhileBackupRuns(const QPointer<SettingsToolContext>& context)
{
    // The context is dereferenced unchecked: callers must have ruled out null first, which both do
    // earlier in the same condition.
    if (!context->backupRunning()) {
        return false;
    }
    if (SettingsToolContext::mounted(context)) {
        context->showMessage(SnackbarQueue::Plain, BackupDialog::kClearWhileBackupMessage, 4000);
    }
    return true;
}

// The prefix names the failed action and the exception's text follows, read as UTF-8. An export
// without a service shows "Ошибка экспорта: no backup service".
void showError(const QPointer<SettingsToolContext>& context, const QString& prefix, const std::exception& error)
{
    if (SettingsToolContext::mounted(context)) {
        context->showMessage(SnackbarQueue::Error, prefix + QString::fromUtf8(error.what()));
    }
}

// The choice the entry closed with; none when the section went meanwhile.
QCoro::Task<QVariant> choice(QPointer<SettingsToolContext> context, OverlayEntry* entry)
{
    // No overlay was opened, so there is nothing to wait for; the invalid QVariant reads as no
    // choice.
    if (entry == nullptr) {
        co_return QVariant();
    }
    auto waiting = entry->waitForResult();
    const QVariant result = co_await waiting;
    // Dropping the result when the section has gone keeps the caller from starting an action
    // nobody can see reported.
    co_return SettingsToolContext::mounted(context) ? result : QVariant();
}

// Whether an account is signed in (a guest is not); without a sign-in
// service there is no account to reach.
QCoro::Task<bool> signedIn(QPointer<SettingsToolContext> context)
{
    PageServices* services = context ? context->services() : nullptr;
    const std::shared_ptr<AuthService> auth = services ? services->authService() : nullptr;
    if (!auth) {
        co_return false;
    }
    auto asking = auth->isSignedIn();
    co_return co_await asking;
}

} // namespace

QCoro::Task<> BackupDialog::show(QPointer<SettingsToolContext> context)
{
    OverlayHost* host = context ? context->overlayHost() : nullptr;
    // A running backup ends this silently, whereas the clear-data path tells the user why it
    // refuses.
    if (host == nullptr || context->backupRunning()) {
        co_return;
    }
    auto choosing = choice(context, host->openSheet(QUrl(kSheetSource), {}, 0.9, 20));
    const QVariant result = co_await choosing;
    // An invalid result converts to an empty string, which equals neither "export" nor "import",
    // so a sheet closed without a choice starts nothing.
    const QString chosen = result.toString();
    if (chosen == kExport) {
        auto exporting = exportData(context);
        co_await exporting;
    } else if (chosen == kImport) {
        auto importing = importData(context);
        co_await importing;
    }
}

QCoro::Task<> BackupDialog::showClearDataDialog(QPointer<SettingsToolContext> context)
{
    OverlayHost* host = context ? context->overlayHost() : nullptr;
    // The null host test must come first: it also covers a null context, which the refusal check
    // would dereference.
    if (host == nullptr || refusedWhileBackupRuns(context)) {
        co_return;
    }
    auto asking = signedIn(context);
    const bool account = co_await asking;
    // The section may have gone while the sign-in state was read.
    host = SettingsToolContext::mounted(context) ? context->overlayHost() : nullptr;
    if (host == nullptr) {
        co_return;
    }
    // Button indexes follow the list: 0 is kCancel, 1 is kClearButton. The coloured button and the
    // test on the answer both rely on 1, so reordering the list means changing them too.
    auto choosing = choice(context, host->openDialog(QUrl(kClearDialogSource),
                                                     {{QStringLiteral("objectName"), QStringLiteral("clearDataDialog")},
                                                      {QStringLiteral("title"), kClearTitle},
                                                      {QStringLiteral("content"),
                                                       account ? kClearSignedInText : kClearText},
                                                      {QStringLiteral("buttons"), QStringList{kCancel, kClearButton}},
                                                      {QStringLiteral("errorColouredButton"), 1}}));
    const QVariant chosen = co_await choosing;
    if (chosen.isValid() && chosen.toInt() == 1) {
        auto clearing = clearData(context);
        co_await clearing;
    }
}

namespace {

// An export or an import: the success message of its own, or the result's
// text as it stands; an error thrown out of the call with its prefix. One
// at a time: the service marks it running from the call to its result,
// whichever page started it, and a second one asked for meanwhile is not
// started.
QCoro::Task<> runBackup(QPointer<SettingsToolContext> context,
                        QCoro::Task<BackupResult> (BackupService::*operation)(),
                        std::function<QString(const BackupResult&)> success, int successMs, QString errorPrefix)
{
    // Tested again although show() has done so, because another page may have started a backup
    // while the sheet was open.
    if (!context || context->backupRunning()) {
        co_return;
    }
    try {
        // This local shared pointer keeps the service alive while its operation is suspended.
        auto service = backupService(context);
        auto operating = ((*service).*operation)();
        const BackupResult result = co_await operating;
        if (!SettingsToolContext::mounted(context)) {
            co_return;
        }
        if (result.success) {
            context->showMessage(SnackbarQueue::Success, success(result), successMs);
        } else {
            // A result without success is shown as a plain message, not as an error; a missing
            // text becomes an empty string.
            context->showMessage(SnackbarQueue::Plain, result.message.value_or(QString()), 4000);
        }
    } catch (const std::exception& e) {
        showError(context, errorPrefix, e);
    }
}

} // namespace

QCoro::Task<> BackupDialog::exportData(QPointer<SettingsToolContext> context)
{
    // Not a coroutine itself: it hands back the task of runBackup, which does the waiting and the
    // reporting.
    return runBackup(
        std::move(context), &BackupService::exportBackup,
        [](const BackupResult& r) { return QStringLiteral("Данные сохранены: ") + r.filePath.value_or(QString()); },
        SnackbarQueue::kDefaultMs, QStringLiteral("Ошибка экспорта: "));
}

QCoro::Task<> BackupDialog::importData(QPointer<SettingsToolContext> context)
{
    return runBackup(
        std::move(context), &BackupService::importBackup,
        [](const BackupResult&) { return QStringLiteral("Данные успешно восстановлены! Перезапустите приложение."); },
        4000, QStringLiteral("Ошибка импорта: "));
}

QCoro::Task<> BackupDialog::clearData(QPointer<SettingsToolContext> context)
{
    // The question may have stayed open while a backup began, so the refusal is decided again just
    // before anything is deleted.
    if (!context || refusedWhileBackupRuns(context)) {
        co_return;
    }
    try {
        auto service = backupService(context);
        auto clearing = service->clearAllData();
        co_await clearing;
        if (SettingsToolContext::mounted(context)) {
            context->showMessage(SnackbarQueue::Warning, kClearedMessage, 4000);
        }
    } catch (const std::exception& e) {
        showError(context, QStringLiteral("Ошибка: "), e);
    }
}

} // namespace orvane
