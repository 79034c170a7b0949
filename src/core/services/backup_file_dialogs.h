#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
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
    // The chosen file opened for reading, or none when the user cancelled:
    // the import reads it a piece at a time, on a thread of its own, so that
    // a large backup is never held whole. Unless a platform opens the file
    // itself, its content read by openFile.
    virtual QCoro::Task<std::unique_ptr<QIODevice>> openFileForReading(QString title, QStringList extensions)
    {
        auto choosing = openFile(std::move(title), std::move(extensions));
        std::optional<QByteArray> content = co_await choosing;
        if (!content) {
            co_return std::unique_ptr<QIODevice>();
        }
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(*content);
        buffer->open(QIODevice::ReadOnly);
        co_return std::unique_ptr<QIODevice>(std::move(buffer));
    }
};

} // namespace orvane
