#ifndef _WIN32

#include "lodex/io/file_system.h"
#include "lodex/io/write_pieces.h"

#include "lodex/lodex_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lodex {

namespace {

[[noreturn]] void fail(const char* what, const QString& path, int error = errno)
{
    throw IoError(QStringLiteral("%1 failed for \"%2\": %3 (errno = %4)")
                      .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(error)))
                      .arg(error),
                  error == ENOSPC || error == EDQUOT);
}

// A system call's result, the call made again for as long as a signal
// interrupts it.
template <typename Call>
auto uninterrupted(Call&& call)
{
    for (;;) {
        const auto n = call();
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

QByteArray native(const QString& path)
{
    return path.toLocal8Bit();
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) { }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

int openForReading(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("open", path);
    }
    return fd;
}

// Reads an open file from its start to its end, straight into one buffer of
// its size as last seen (`size`, 0 when unknown), in as few calls as the
// system allows; should the file have grown meanwhile, the buffer grows and
// the loop reads on to the end.
QByteArray readOpen(int fd, const QString& path, off_t size)
{
    QByteArray out(size > 0 ? static_cast<qsizetype>(size) + 1 : 65536, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == out.size()) {
            out.resize(out.size() * 2);
        }
        const auto n = uninterrupted(
            [&] { return ::read(fd, out.data() + got, static_cast<std::size_t>(out.size() - got)); });
        if (n < 0) {
            fail("read", path);
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    out.truncate(got);
    return out;
}

// A whole file mapped read-only. Copying a box file of tens of megabytes out
// of the system's cache took longer than decoding a fair part of it; the
// mapping's pages are the cache's own.
class MappedImage final : public FileImage {
public:
    MappedImage(void* data, std::size_t size) : m_data(data), m_size(size) { }
    MappedImage(const MappedImage&) = delete;
    MappedImage& operator=(const MappedImage&) = delete;
    ~MappedImage() override { ::munmap(m_data, m_size); }
    const std::uint8_t* data() const override { return static_cast<const std::uint8_t*>(m_data); }
    std::size_t size() const override { return m_size; }

private:
    void* m_data;
    std::size_t m_size;
};

class PosixLock final : public FileLock {
public:
    explicit PosixLock(int fd) : m_fd(fd) { }
    ~PosixLock() override { ::flock(m_fd.get(), LOCK_UN); }

private:
    Fd m_fd;
};

class PosixRandomAccessFile final : public RandomAccessFile {
public:
    PosixRandomAccessFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) { }

    std::int64_t read(std::int64_t offset, char* out, std::int64_t size) override
    {
        std::int64_t done = 0;
        while (done < size) {
            const auto n = uninterrupted([&] {
                return ::pread(m_fd.get(), out + done, static_cast<std::size_t>(size - done),
                               static_cast<off_t>(offset + done));
            });
            if (n < 0) {
                fail("read", m_path);
            }
            if (n == 0) {
                break;
            }
            done += n;
        }
        return done;
    }

    int fd() const { return m_fd.get(); }

private:
    Fd m_fd;
    QString m_path;
};

// A file written at its end. The box file's handle (`pieceWise`) writes at
// the end it keeps, in pieces (forEachPieceOfBatch), so that a kill never leaves part
// of a batch readable (write_pieces.h); only this handle writes the file
// while the box's lock is held, and its truncations move that end. A new
// file that only this handle writes (a compaction's copy) is written at the
// handle's position in one go instead, which the system's in-kernel copy
// requires; such a copy counts only once it is complete and renamed.
class PosixAppendFile final : public AppendFile {
public:
    PosixAppendFile(int fd, QString path, bool pieceWise) : m_fd(fd), m_path(std::move(path)), m_pieceWise(pieceWise)
    {
        if (m_pieceWise) {
            m_end = size();
        }
    }

    void append(const char* data, std::int64_t size) override
    {
        if (!m_pieceWise) {
            writeAll(data, size, -1);
            return;
        }
        const std::int64_t start = m_end;
        forEachPieceOfBatch(start, size, [&](std::int64_t offset, std::int64_t length) {
            writeAll(data + (offset - start), length, offset);
        });
        m_end = start + size;
    }

    std::int64_t appendFrom(RandomAccessFile& source, std::int64_t offset, std::int64_t size) override
    {
#ifdef __linux__
        auto* posix = dynamic_cast<PosixRandomAccessFile*>(&source);
        if (m_pieceWise || !posix) {
            return AppendFile::appendFrom(source, offset, size);
        }
        // Copied inside the system: no pass through a buffer of ours. Files
        // written this way are new copies synced once complete, so each
        // piece is handed to the disk as soon as it is copied: the final
        // sync then waits only for the last pieces.
        constexpr std::int64_t kPiece = 8 << 20;
        auto position = static_cast<std::int64_t>(::lseek(m_fd.get(), 0, SEEK_CUR));
        std::int64_t done = 0;
        while (done < size) {
            const auto n = uninterrupted([&] {
                loff_t from = offset + done;
                return ::copy_file_range(posix->fd(), &from, m_fd.get(), nullptr,
                                         static_cast<std::size_t>(std::min(size - done, kPiece)), 0);
            });
            if (n < 0) {
                if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
                    // Not offered between these files: copy the rest by hand.
                    return done + AppendFile::appendFrom(source, offset + done, size - done);
                }
                fail("copy", m_path);
            }
            if (n == 0) {
                break; // the source ends here
            }
            if (position >= 0) {
                // Only starts the writing; a failure shows in the sync.
                ::sync_file_range(m_fd.get(), position, n, SYNC_FILE_RANGE_WRITE);
                position += n;
            }
            done += n;
        }
        return done;
#else
        return AppendFile::appendFrom(source, offset, size);
#endif
    }

    void truncate(std::int64_t size) override
    {
        if (::ftruncate(m_fd.get(), static_cast<off_t>(size)) != 0) {
            fail("truncate", m_path);
        }
        if (m_pieceWise) {
            m_end = size;
        } else if (::lseek(m_fd.get(), static_cast<off_t>(size), SEEK_SET) < 0) {
            fail("seek", m_path);
        }
    }

    void sync() override
    {
        if (::fsync(m_fd.get()) != 0) {
            fail("fsync", m_path);
        }
    }

    std::int64_t size() override
    {
        struct stat st {};
        if (::fstat(m_fd.get(), &st) != 0) {
            fail("stat", m_path);
        }
        return st.st_size;
    }

private:
    // At `offset`, or at the handle's position when it is negative.
    void writeAll(const char* data, std::int64_t size, std::int64_t offset)
    {
        while (size > 0) {
            const auto n = uninterrupted([&] {
                return offset < 0 ? ::write(m_fd.get(), data, static_cast<std::size_t>(size))
                                  : ::pwrite(m_fd.get(), data, static_cast<std::size_t>(size), offset);
            });
            if (n < 0) {
                fail("write", m_path);
            }
            data += n;
            size -= n;
            if (offset >= 0) {
                offset += n;
            }
        }
    }

    Fd m_fd;
    QString m_path;
    bool m_pieceWise;
    std::int64_t m_end = 0; // where the next piece-wise append starts
};

class PosixFileSystem final : public FileSystem {
public:
    bool exists(const QString& path) override
    {
        struct stat st {};
        return ::stat(native(path).constData(), &st) == 0;
    }

    void createDirectories(const QString& path) override
    {
        const auto bytes = native(path);
        for (qsizetype i = 1; i <= bytes.size(); ++i) {
            if (i == bytes.size() || bytes[i] == '/') {
                const auto part = bytes.left(i);
                if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
                    fail("mkdir", QString::fromLocal8Bit(part));
                }
            }
        }
    }

    std::shared_ptr<const FileImage> readImage(const QString& path) override
    {
        // Small files are read: a mapping costs more than copying them.
        constexpr off_t kMapFrom = 1 << 20;
        const Fd fd(openForReading(path));
        struct stat info {};
        const bool known = ::fstat(fd.get(), &info) == 0;
        if (known && info.st_size >= kMapFrom) {
            const auto size = static_cast<std::size_t>(info.st_size);
            // Not populated here: each decoding thread faults in its own part
            // of the file, side by side, instead of this thread all of it first.
            void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
            if (data != MAP_FAILED) {
                return std::make_shared<MappedImage>(data, size);
            }
        }
        return imageOfBytes(readOpen(fd.get(), path, known ? info.st_size : 0));
    }

    QByteArray readAll(const QString& path) override
    {
        const Fd fd(openForReading(path));
        struct stat info {};
        return readOpen(fd.get(), path, ::fstat(fd.get(), &info) == 0 ? info.st_size : 0);
    }

    std::unique_ptr<FileLock> lockExclusive(const QString& path) override
    {
        const auto name = native(path);
        for (int attempt = 0; attempt < 16; ++attempt) {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0) {
                fail("open", path);
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int error = errno;
                ::close(fd);
                // Another process holds it: leave its lock file alone.
                fail("lock", path, error);
            }
            // The holder may have deleted the file between our open and our
            // lock; a lock on an unlinked file excludes nobody, so try again.
            struct stat held {};
            struct stat current {};
            if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &current) == 0 && held.st_ino == current.st_ino &&
                held.st_dev == current.st_dev) {
                if (::ftruncate(fd, 0) != 0) {
                    const int error = errno;
                    ::close(fd);
                    fail("truncate", path, error);
                }
                return std::make_unique<PosixLock>(fd);
            }
            ::flock(fd, LOCK_UN);
            ::close(fd);
        }
        fail("lock", path, EAGAIN);
    }

    std::unique_ptr<AppendFile> openAppend(const QString& path) override
    {
        const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            fail("open", path);
        }
        return std::make_unique<PosixAppendFile>(fd, path, true);
    }

    std::unique_ptr<AppendFile> createEmpty(const QString& path) override
    {
        const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            fail("open", path);
        }
        return std::make_unique<PosixAppendFile>(fd, path, false);
    }

    std::unique_ptr<RandomAccessFile> openRead(const QString& path) override
    {
        const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            fail("open", path);
        }
        return std::make_unique<PosixRandomAccessFile>(fd, path);
    }

    void rename(const QString& from, const QString& to) override
    {
        if (::rename(native(from).constData(), native(to).constData()) != 0) {
            fail("rename", from);
        }
    }

    void remove(const QString& path) override
    {
        if (::unlink(native(path).constData()) != 0 && errno != ENOENT) {
            fail("delete", path);
        }
    }

    void syncDirectory(const QString& path) override
    {
        Fd fd(::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.get() < 0) {
            fail("open", path);
        }
        if (::fsync(fd.get()) != 0) {
            fail("fsync", path);
        }
    }
};

} // namespace

std::shared_ptr<FileSystem> defaultFileSystem()
{
    static const auto fs = std::make_shared<PosixFileSystem>();
    return fs;
}

} // namespace lodex

#endif
