#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// The platform's file dialogs for backups. The save dialog only picks a
// path: the caller writes the file, so the bytes never pass through the UI.
class BackupFileDialogs {
public:
    virtual ~BackupFileDialogs() = default;

    // The chosen path, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                         QStringList extensions) = 0;
    // The chosen file's content, or none when the user cancelled.
    virtual QCoro::Task<std::optional<QByteArray>> openFile(QString title, QStringList extensions) = 0;
};

} // namespace orvane
