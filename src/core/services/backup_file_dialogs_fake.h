#pragma once

#include "core/services/backup_file_dialogs.h"

namespace orvane {

// Answers with whatever the test set and records what was asked.
class FakeBackupFileDialogs final : public BackupFileDialogs {
public:
    std::optional<QString> savePath;
    std::optional<QByteArray> openContent;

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
        co_return std::optional<QByteArray>(openContent);
    }
};

} // namespace orvane
