#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace lodex {

// An exclusive lock over a whole file, released when destroyed.
class FileLock {
public:
    virtual ~FileLock() = default;
};

class RandomAccessFile;

// The bytes of a whole file, read-only.
class FileImage {
public:
    virtual ~FileImage() = default;
    virtual const std::uint8_t* data() const = 0;
    virtual std::size_t size() const = 0;
};

// An image holding bytes already read into memory.
std::shared_ptr<const FileImage> imageOfBytes(QByteArray bytes);

// A file opened for appending: every write goes to its end.
class AppendFile {
public:
    virtual ~AppendFile() = default;
    // Writes all bytes or throws IoError.
    virtual void append(const char* data, std::int64_t size) = 0;
    // Appends `size` bytes of `source` from `offset` on; returns the count
    // copied, below `size` only when the source ends first. This one reads
    // into a large buffer and appends it; a platform may copy inside the
    // system instead.
    virtual std::int64_t appendFrom(RandomAccessFile& source, std::int64_t offset, std::int64_t size);
    virtual void truncate(std::int64_t size) = 0;
    // Forces written data to the disk.
    virtual void sync() = 0;
    virtual std::int64_t size() = 0;
};

class RandomAccessFile {
public:
    virtual ~RandomAccessFile() = default;
    // Reads up to size bytes at offset; returns the count read (0 at the end).
    virtual std::int64_t read(std::int64_t offset, char* out, std::int64_t size) = 0;
};

// The file operations the store needs. Every failure throws IoError. The
// implementations are used from the store's I/O threads and must be safe to
// call from several threads at once.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool exists(const QString& path) = 0;
    virtual void createDirectories(const QString& path) = 0;
    virtual QByteArray readAll(const QString& path) = 0;
    // The whole file, for reading it once. A platform may map the file
    // instead of copying it: the caller must then hold the file's lock, so
    // that nothing cuts the file short while the image lives. This one
    // reads the file with readAll.
    virtual std::shared_ptr<const FileImage> readImage(const QString& path);
    // Opens (creating or emptying) the file and takes an exclusive,
    // non-blocking lock over it. Throws IoError at once when another process
    // holds it; the file is then left as it is.
    virtual std::unique_ptr<FileLock> lockExclusive(const QString& path) = 0;
    // Creates the file when it is missing.
    virtual std::unique_ptr<AppendFile> openAppend(const QString& path) = 0;
    // Creates the file, or empties an existing one, for appending.
    virtual std::unique_ptr<AppendFile> createEmpty(const QString& path) = 0;
    virtual std::unique_ptr<RandomAccessFile> openRead(const QString& path) = 0;
    // Replaces `to` when it exists.
    virtual void rename(const QString& from, const QString& to) = 0;
    virtual void remove(const QString& path) = 0;
    // Makes renames and creations inside the folder durable.
    virtual void syncDirectory(const QString& path) = 0;
};

// The platform's file system (flock on Linux, LockFileEx on Windows).
std::shared_ptr<FileSystem> defaultFileSystem();

} // namespace lodex
