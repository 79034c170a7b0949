/*
 * Implements the store's file interface on Win32 handles. WindowsFileSystem opens files through
 * openHandle, which turns a failed open into an IoError, and hands the raw handle to an object
 * whose Handle member closes it. WinAppendFile writes at the current end of its file,
 * WinRandomAccessFile reads at explicit offsets, and WinLock holds a lock for as long as it lives.
 */
#ifdef _WIN32

#include "lodex/io/file_system.h"

#include "lodex/lodex_error.h"

#include <windows.h>

namespace lodex {

namespace {

// The default argument is evaluated at each call, so it picks up the error of the system call that
// has just failed. Where another system call comes in between, as in lockExclusive, the saved code
// has to be passed in.
[[noreturn]] void fail(const char* what, const QString& path, DWORD error = GetLastError())
{
    throw IoError(QStringLiteral("%1 failed for \"%2\": Windows error %3").arg(QLatin1String(what), path).arg(error),
                  error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL);
}

std::wstring native(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p.toStdWString();
}

// Every handle shares delete access, so a compacted copy can be renamed over
// a box file that is still open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle {
public:
    explicit Handle(HANDLE h) : m_h(h) { }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (m_h != INVALID_HANDLE_VALUE) {
            CloseHandle(m_h);
        }
    }
    HANDLE get() const { return m_h; }

private:
    HANDLE m_h;
};

class WinLock final : public FileLock {
public:
    explicit WinLock(HANDLE h) : m_h(h) { }
    ~WinLock() override
    {
        // This body runs before m_h is destroyed, so the handle is still open here. The range has
        // to equal the one lockExclusive locked.
        OVERLAPPED ov {};
        UnlockFileEx(m_h.get(), 0, MAXDWORD, MAXDWORD, &ov);
    }

private:
    Handle m_h;
};

class WinAppendFile final : public AppendFile {
public:
    WinAppendFile(HANDLE h, QString path) : m_h(h), m_path(std::move(path)) { }
    void append(const char* data, std::int64_t size) override
    {
        // Each turn seeks to the end again, since truncate moves the file pointer. A write takes a
        // DWORD count, so large data is cut at 1 GiB: 2.5 GiB goes out as 1, 1 and 0.5 GiB if each
        // write is full. When a later piece fails, the earlier ones stay in the file.
        while (size > 0) {
            LARGE_INTEGER end {};
            if (!SetFilePointerEx(m_h.get(), LARGE_INTEGER {}, &end, FILE_END)) {
                fail("seek", m_path);
            }
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(size, 1 << 30));
            if (!WriteFile(m_h.get(), data, chunk, &written, nullptr)) {
                fail("write", m_path);
            }
            data += written;
            size -= written;
        }
    }
    void truncate(std::int64_t size) override
    {
        LARGE_INTEGER pos {};
        pos.QuadPart = size;
        // SetEndOfFile cuts at the file pointer, so the pointer has to be moved first; a size
        // beyond the current end extends the file.
        if (!SetFilePointerEx(m_h.get(), pos, nullptr, FILE_BEGIN) || !SetEndOfFile(m_h.get())) {
            fail("truncate", m_path);
        }
    }
    void sync() override
    {
        if (!FlushFileBuffers(m_h.get())) {
            fail("flush", m_path);
        }
    }
    std::int64_t size() override
    {
        LARGE_INTEGER s {};
        if (!GetFileSizeEx(m_h.get(), &s)) {
            fail("stat", m_path);
        }
        return s.QuadPart;
    }

private:
    Handle m_h;
    QString m_path;
};

class WinRandomAccessFile final : public RandomAccessFile {
public:
    WinRandomAccessFile(HANDLE h, QString path) : m_h(h), m_path(std::move(path)) { }
    std::int64_t read(std::int64_t offset, char* out, std::int64_t size) override
    {
        std::int64_t done = 0;
        while (done < size) {
            // The offset travels with each request, so reads don't depend on the handle's pointer.
            // It is split into 32-bit halves: 5 GiB is 0x140000000, giving Offset 0x40000000 and
            // OffsetHigh 1.
            OVERLAPPED ov {};
            const auto at = offset + done;
            ov.Offset = static_cast<DWORD>(at);
            ov.OffsetHigh = static_cast<DWORD>(at >> 32);
            DWORD n = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(size - done, 1 << 30));
            if (!ReadFile(m_h.get(), out + done, chunk, &n, &ov)) {
                if (GetLastError() == ERROR_HANDLE_EOF) {
                    break;
                }
                fail("read", m_path);
            }
            if (n == 0) {
                break;
            }
            done += n;
        }
        return done;
    }

private:
    Handle m_h;
    QString m_path;
};

HANDLE openHandle(const QString& path, DWORD access, DWORD disposition)
{
    HANDLE h = CreateFileW(native(path).c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        fail("open", path);
    }
    return h;
}

class WindowsFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) override
    {
        return GetFileAttributesW(native(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    void createDirectories(const QString& path) override
    {
        const auto p = native(path);
        // Creates parents before children: C:\a\b gives C:, which is skipped as a bare drive, then
        // C:\a, then C:\a\b. Starting at 1 keeps a leading separator from yielding an empty part,
        // and an empty path creates nothing.
        for (std::size_t i = 1; i <= p.size(); ++i) {
            if (i == p.size() || p[i] == L'\\') {
                const auto part = p.substr(0, i);
                if (part.size() == 2 && part[1] == L':') {
                    continue;
                }
                if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
                    fail("mkdir", QString::fromStdWString(part));
                }
            }
        }
    }
    QByteArray readAll(const QString& path) override
    {
        Handle h(openHandle(path, GENERIC_READ, OPEN_EXISTING));
        QByteArray out;
        // One allocation of the file's size instead of repeated growth; the
        // loop still reads to the end whatever the size turns out to be.
        LARGE_INTEGER size {};
        if (GetFileSizeEx(h.get(), &size) && size.QuadPart > 0) {
            out.reserve(static_cast<qsizetype>(size.QuadPart));
        }
        char buffer[65536];
        for (;;) {
            DWORD n = 0;
            if (!ReadFile(h.get(), buffer, sizeof buffer, &n, nullptr)) {
                fail("read", path);
            }
            if (n == 0) {
                break;
            }
            out.append(buffer, static_cast<qsizetype>(n));
        }
        return out;
    }
    std::unique_ptr<FileLock> lockExclusive(const QString& path) override
    {
        HANDLE h = openHandle(path, GENERIC_WRITE, OPEN_ALWAYS);
        OVERLAPPED ov {};
        // Fails at once instead of waiting when another handle holds the lock. The error is saved
        // before CloseHandle, which may overwrite it.
        if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &ov)) {
            const DWORD error = GetLastError();
            CloseHandle(h);
            fail("lock", path, error);
        }
        // The new handle's pointer is still at 0, so this empties the file. It comes after the
        // lock so that a caller who fails to get the lock leaves the file alone.
        SetEndOfFile(h);
        return std::make_unique<WinLock>(h);
    }
    std::unique_ptr<AppendFile> openAppend(const QString& path) override
    {
        // OPEN_ALWAYS keeps what the file holds and creates it if missing; CREATE_ALWAYS in
        // createEmpty discards the old contents.
        return std::make_unique<WinAppendFile>(openHandle(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS), path);
    }
    std::unique_ptr<AppendFile> createEmpty(const QString& path) override
    {
        return std::make_unique<WinAppendFile>(openHandle(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS), path);
    }
    std::unique_ptr<RandomAccessFile> openRead(const QString& path) override
    {
        return std::make_unique<WinRandomAccessFile>(openHandle(path, GENERIC_READ, OPEN_EXISTING), path);
    }
    void rename(const QString& from, const QString& to) override
    {
        if (!MoveFileExW(native(from).c_str(), native(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            fail("rename", from);
        }
    }
    void remove(const QString& path) override
    {
        // A file that is already gone counts as deleted, but a missing directory on the way still
        // throws.
        if (!DeleteFileW(native(path).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
            fail("delete", path);
        }
    }
    void syncDirectory(const QString&) override
    {
        // MOVEFILE_WRITE_THROUGH already makes the rename durable.
    }
};

} // namespace

std::shared_ptr<FileSystem> defaultFileSystem()
{
    // Built on the first call and shared by all callers; C++ runs this initialization once even
    // with several threads.
    static const auto fs = std::make_shared<WindowsFileSystem>();
    return fs;
}

} // namespace lodex

#endif
