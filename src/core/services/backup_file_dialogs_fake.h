#pragma once

#include "core/services/backup_file_dialogs.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <functional>
#include <memory>

namespace orvane {

// Answers with whatever the test set and records what was asked.
class FakeBackupFileDialogs final : public BackupFileDialogs {
public:
    std::optional<QString> savePath;
    std::optional<QByteArray> openContent;
    // Set, the open picker answers with the device it makes instead.
    std::function<std::unique_ptr<QIODevice>()> openDevice;
    // Set and not yet finished, the open picker answers only once the test
    // finishes it: the user is still choosing the file.
    std::shared_ptr<QPromise<void>> openHeld;

    QString lastTitle;
    QString lastSuggestedName;
    QStringList lastExtensions;
    int saveCount = 0;
    int openCount = 0;

    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                 QStringList extensions) override
    {
        ++saveCount;
        lastTitle = title;
        lastSuggestedName = suggestedName;
        lastExtensions = extensions;
        co_return std::optional<QString>(savePath); // a copy: QCoro would move from the member
    }
    QCoro::Task<std::optional<QByteArray>> openFile(QString title, QStringList extensions) override
    {
        ++openCount;
        lastTitle = title;
        lastExtensions = extensions;
        if (const auto held = openHeld) {
            auto choosing = held->future();
            co_await choosing;
        }
        co_return std::optional<QByteArray>(openContent);
    }
    QCoro::Task<std::unique_ptr<QIODevice>> openFileForReading(QString title, QStringList extensions) override
    {
        if (!openDevice) {
            auto reading = BackupFileDialogs::openFileForReading(std::move(title), std::move(extensions));
            co_return co_await reading;
        }
        ++openCount;
        lastTitle = title;
        lastExtensions = extensions;
        co_return openDevice();
    }
};

} // namespace orvane
