#pragma once

#include "core/services/backup_file_dialogs.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QQmlApplicationEngine;

namespace orvane {

// The backup file pickers, shown as the QtQuick.Dialogs FileDialogs of the
// BackupFileDialogHost element in the window: each request sets the dialog
// up (title, name filters from the extensions, the start folder and the
// suggested name), opens it and waits for it to be accepted or rejected.
//
// The host is looked up at each request, since the window is created after
// the services are registered; without one a request fails at once instead
// of waiting for a dialog that cannot appear. One dialog is shown at a time:
// a request made while another is open fails and leaves the open one alone.
// Failures are thrown as std::runtime_error with a text for the user.
class QuickBackupFileDialogs final : public BackupFileDialogs {
public:
    using HostFinder = std::function<QObject*()>;

    // The host element's object name (set in BackupFileDialogHost.qml).
    static constexpr const char* kHostObjectName = "backupFileDialogHost";

    // The dialogs start in startFolder; the user's Documents folder when it
    // is empty.
    explicit QuickBackupFileDialogs(HostFinder findHost, QString startFolder = {});

    // A chosen path without one of the extensions gets the first of them.
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                 QStringList extensions) override;
    // Reads the whole chosen file; a file that cannot be read is an error.
    QCoro::Task<std::optional<QByteArray>> openFile(QString title, QStringList extensions) override;
    // Opens the chosen file for reading; one that cannot be opened is an error.
    QCoro::Task<std::unique_ptr<QIODevice>> openFileForReading(QString title, QStringList extensions) override;

    // Whether a dialog of this object is open now.
    bool isOpen() const { return *m_open; }

    // The host element in the engine's windows, or null while there is none.
    static QObject* findHost(const QQmlApplicationEngine& engine);

private:
    HostFinder m_findHost;
    QString m_startFolder;
    // Shared with the running request, which may outlive this object.
    std::shared_ptr<bool> m_open = std::make_shared<bool>(false);
};

} // namespace orvane
