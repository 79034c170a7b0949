#pragma once

// A file system that passes through to the real one and fails chosen
// operations on demand, recording what it was asked to do.
#include "lodex/io/file_system.h"
#include "lodex/lodex_error.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace lodex::test {

class FaultyFileSystem : public FileSystem {
public:
    // Each counter: how many of the next matching calls fail.
    std::atomic<int> failAppendsToBox{0};     // appends to a .lodex file
    std::atomic<bool> appendHalfBeforeFailing{false};
    std::atomic<bool> appendsFailForRoom{false}; // failed appends to a .lodex file say the disk is full
    std::atomic<int> failTruncates{0};
    std::atomic<int> failRenames{0};
    std::atomic<int> failOpenAppendOfCopy{0}; // opening a .lodexc for appending
    std::atomic<int> failCreateCopy{0};
    // Appends to a box's new contents (.lodexn) or to the replacement
    // marker, which write half and fail as a full disk does.
    std::atomic<int> failAppendsToNewContents{0};
    // How many appends to new contents or the marker go through before
    // failAppendsToNewContents takes effect, and how many were made.
    std::atomic<int> passAppendsToNewContents{0};
    std::atomic<int> appendsToNewContents{0};
    // Appends to a compaction's copy (.lodexc), half written as on a full disk.
    std::atomic<int> failAppendsToCopy{0};
    // Runs on every append to a box file (a slow disk advances a fake clock).
    std::function<void()> onBoxAppend;

    std::vector<QString> log() const
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }

    bool exists(const QString& path) override { return m_real->exists(path); }
    void createDirectories(const QString& path) override { m_real->createDirectories(path); }
    QByteArray readAll(const QString& path) override { return m_real->readAll(path); }
    std::shared_ptr<const FileImage> readImage(const QString& path) override { return m_real->readImage(path); }
    std::unique_ptr<FileLock> lockExclusive(const QString& path) override { return m_real->lockExclusive(path); }

    std::unique_ptr<AppendFile> openAppend(const QString& path) override
    {
        if (path.endsWith(QLatin1String(".lodexc")) && take(failOpenAppendOfCopy)) {
            throw IoError(QStringLiteral("injected open failure"));
        }
        record(QStringLiteral("openAppend ") + path);
        // A compacted copy becomes the box file once renamed.
        return std::make_unique<File>(this, m_real->openAppend(path), path, true);
    }
    std::unique_ptr<AppendFile> createEmpty(const QString& path) override
    {
        if (path.endsWith(QLatin1String(".lodexc")) && take(failCreateCopy)) {
            throw IoError(QStringLiteral("injected create failure"));
        }
        record(QStringLiteral("createEmpty ") + path);
        return std::make_unique<File>(this, m_real->createEmpty(path), path);
    }
    std::unique_ptr<RandomAccessFile> openRead(const QString& path) override { return m_real->openRead(path); }
    void rename(const QString& from, const QString& to) override
    {
        if (take(failRenames)) {
            throw IoError(QStringLiteral("injected rename failure"));
        }
        record(QStringLiteral("rename ") + from);
        m_real->rename(from, to);
    }
    void remove(const QString& path) override { m_real->remove(path); }
    void syncDirectory(const QString& path) override
    {
        record(QStringLiteral("syncDirectory"));
        m_real->syncDirectory(path);
    }

private:
    class File : public AppendFile {
    public:
        File(FaultyFileSystem* fs, std::unique_ptr<AppendFile> real, QString path, bool boxHandle = false)
            : m_fs(fs), m_real(std::move(real)), m_path(std::move(path)), m_boxHandle(boxHandle)
        {
        }
        void append(const char* data, std::int64_t size) override
        {
            if (m_boxHandle && m_fs->onBoxAppend) {
                m_fs->onBoxAppend();
            }
            if (m_boxHandle && m_fs->take(m_fs->failAppendsToBox)) {
                if (m_fs->appendHalfBeforeFailing) {
                    m_real->append(data, size / 2);
                }
                if (m_fs->appendsFailForRoom) {
                    throw IoError(QStringLiteral("injected write failure: no space left on device"), true);
                }
                throw IoError(QStringLiteral("injected write failure"));
            }
            if (m_path.endsWith(QLatin1String(".lodexc")) && m_fs->take(m_fs->failAppendsToCopy)) {
                m_real->append(data, size / 2);
                throw IoError(QStringLiteral("injected write failure: no space left on device"), true);
            }
            const bool newContents =
                m_path.endsWith(QLatin1String(".lodexn")) || m_path.endsWith(QLatin1String(".part"));
            if (newContents) {
                ++m_fs->appendsToNewContents;
            }
            if (newContents && m_fs->failAppendsToNewContents.load() > 0
                && !m_fs->take(m_fs->passAppendsToNewContents) && m_fs->take(m_fs->failAppendsToNewContents)) {
                m_real->append(data, size / 2);
                throw IoError(QStringLiteral("injected write failure: no space left on device"), true);
            }
            m_real->append(data, size);
        }
        void truncate(std::int64_t size) override
        {
            if (m_fs->take(m_fs->failTruncates)) {
                throw IoError(QStringLiteral("injected truncate failure"));
            }
            m_real->truncate(size);
        }
        void sync() override
        {
            m_fs->record(QStringLiteral("sync ") + m_path);
            m_real->sync();
        }
        std::int64_t size() override { return m_real->size(); }

    private:
        FaultyFileSystem* m_fs;
        std::unique_ptr<AppendFile> m_real;
        QString m_path;
        bool m_boxHandle;
    };

    bool take(std::atomic<int>& counter)
    {
        int n = counter.load();
        while (n > 0) {
            if (counter.compare_exchange_weak(n, n - 1)) {
                return true;
            }
        }
        return false;
    }
    void record(const QString& entry)
    {
        std::lock_guard lock(m_mutex);
        m_log.push_back(entry);
    }

    std::shared_ptr<FileSystem> m_real = defaultFileSystem();
    mutable std::mutex m_mutex;
    std::vector<QString> m_log;
};

} // namespace lodex::test
