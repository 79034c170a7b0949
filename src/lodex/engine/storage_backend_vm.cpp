#include "lodex/engine/storage_backend_vm.h"

#include "lodex/box/keystore.h"
#include "lodex/engine/disk_map.h"
#include "lodex/lodex_error.h"

#include <QDebug>

#include <cstdio>
#include <utility>

namespace lodex {

struct StorageBackendVm::IoState {
    std::unique_ptr<FileLock> lock;
    std::unique_ptr<AppendFile> writer;
    std::unique_ptr<RandomAccessFile> reader;
    std::int64_t writeOffset = 0;
    DiskMap disk;
    // Set when a failed append could not be cut back: the file may end in a
    // partial batch, so nothing more may be appended behind it.
    QString brokenReason;
};

namespace {

// Closes the handles of box files that a compaction replaced. The last close
// of a replaced file frees its blocks and cached pages, which takes about as
// long as copying it; done here, it keeps neither the box's queue nor the
// batch that triggered the compaction waiting.
void closeInBackground(std::unique_ptr<AppendFile> writer, std::unique_ptr<RandomAccessFile> reader)
{
    static SerialQueue closer;
    auto handles = std::make_shared<std::pair<std::unique_ptr<AppendFile>, std::unique_ptr<RandomAccessFile>>>(
        std::move(writer), std::move(reader));
    closer.post([handles] {
        handles->first.reset();
        handles->second.reset();
    });
}

void consoleNotice(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

StorageBackendVm::StorageBackendVm(BoxFiles files, std::shared_ptr<FileSystem> fs, QObject* context)
    : m_files(std::move(files)), m_fs(std::move(fs)), m_io(std::make_shared<IoState>()), m_sync(context)
{
}

StorageBackendVm::~StorageBackendVm() = default;

QCoro::Task<void> StorageBackendVm::open()
{
    auto task = std::function<bool()>([fs = m_fs, io = m_io, f = m_files] {
        fs->createDirectories(f.folder);
        // Lock first: an interrupted compaction's copy may only be cleaned up
        // by the process that owns the box.
        io->lock = fs->lockExclusive(f.lockFile);
        try {
            if (fs->exists(f.boxFile)) {
                if (fs->exists(f.compactionFile)) {
                    fs->remove(f.compactionFile);
                }
            } else if (fs->exists(f.compactionFile)) {
                consoleNotice("Restoring compacted file.");
                fs->rename(f.compactionFile, f.boxFile);
            }
            io->writer = fs->openAppend(f.boxFile);
            io->reader = fs->openRead(f.boxFile);
            io->writeOffset = io->writer->size();
        } catch (...) {
            io->writer.reset();
            io->reader.reset();
            try {
                fs->remove(f.lockFile);
            } catch (...) {
            }
            io->lock.reset();
            throw;
        }
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
}

QCoro::Task<void> StorageBackendVm::initialize(const TypeRegistryImpl& registry, Keystore& keystore)
{
    // The image is read and decoded on the I/O thread and helper threads
    // (values and records go to the UI thread), so that the UI thread keeps
    // serving its events while a large box opens: the views that compile
    // meanwhile wait on it. Then, while this thread builds the index, the
    // I/O thread records where each live key's frame lies. A frame that
    // decodes badly fails the opening and leaves the file as it is.
    struct Opened {
        std::shared_ptr<const FileImage> image;
        DecodedFrames decoded;
    };
    auto readTask = std::function<std::shared_ptr<Opened>()>(
        [fs = m_fs, f = m_files, types = &registry, bind = keystore.decodedFrameBinder()] {
            auto opened = std::make_shared<Opened>();
            opened->image = fs->readImage(f.boxFile);
            opened->decoded = FrameHelper::decodeImage(opened->image->data(), opened->image->size(), *types, bind);
            return opened;
        });
    auto readCall = m_sync.syncReadWrite<std::shared_ptr<Opened>>(std::move(readTask));
    const std::shared_ptr<Opened> opened = co_await readCall;
    const std::shared_ptr<const FileImage> image = opened->image;
    DecodedFrames& decoded = opened->decoded;
    const std::int64_t damagedAt = decoded.damagedAt;
    auto mapping = mapFrames(std::move(decoded.liveInFileOrder));
    std::exception_ptr failure;
    try {
        keystore.replaySorted(std::move(decoded.frames));
    } catch (...) {
        failure = std::current_exception();
    }
    // Awaited in every case: the mapping task must finish before its
    // coroutine goes away.
    co_await mapping;
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (damagedAt < 0) {
        co_return;
    }
    consoleNotice("Recovering corrupted box.");
    auto recoverTask = std::function<QString()>(
        [fs = m_fs, io = m_io, f = m_files, image, damagedAt] {
            // Keep the dropped bytes beside the box before cutting them off.
            QString kept = f.folder + QLatin1Char('/') + f.name + QStringLiteral(".damaged");
            for (int n = 2; fs->exists(kept); ++n) {
                kept = f.folder + QLatin1Char('/') + f.name + QStringLiteral(".damaged.%1").arg(n);
            }
            {
                auto out = fs->createEmpty(kept);
                out->append(reinterpret_cast<const char*>(image->data()) + damagedAt,
                            static_cast<std::int64_t>(image->size()) - damagedAt);
                out->sync();
            }
            io->writer->truncate(damagedAt);
            io->writeOffset = damagedAt;
            return kept;
        });
    auto recoverCall = m_sync.syncReadWrite<QString>(std::move(recoverTask));
    m_damagedTailFile = co_await recoverCall;
}

QCoro::Task<void> StorageBackendVm::mapFrames(std::vector<LiveFrame> live)
{
    // The live frames stop where decoding stopped, at the first unsound
    // frame, so the map holds exactly the frames that stay in the file.
    auto task = std::function<bool()>([io = m_io, live = std::move(live)]() mutable {
        io->disk.clear(live.size());
        for (LiveFrame& f : live) {
            io->disk.putNew(std::move(f.key), f.tag, f.offset, f.length);
        }
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
}

QCoro::Task<std::vector<std::int64_t>> StorageBackendVm::writeFrames(QByteArray bytes, std::vector<FrameMeta> frames)
{
    const std::int64_t size = bytes.size();
    auto task = std::function<std::vector<std::int64_t>()>(
        [io = m_io, bytes = std::move(bytes), frames = std::move(frames), path = m_files.boxFile] {
            if (!io->brokenReason.isEmpty()) {
                throw IoError(io->brokenReason);
            }
            if (!io->writer) {
                throw LodexError(QStringLiteral("Box has already been closed."));
            }
            try {
                io->writer->append(bytes.constData(), bytes.size());
            } catch (const std::exception& e) {
                // The handle appends, so part of the batch may be in the file:
                // cut it back to the end of the last whole batch.
                try {
                    io->writer->truncate(io->writeOffset);
                } catch (const std::exception& cut) {
                    io->brokenReason = QStringLiteral("Writes to \"%1\" are refused: a failed write could not be "
                                                      "undone in the file (%2).")
                                           .arg(path, QString::fromUtf8(cut.what()));
                }
                throw;
            }
            std::vector<std::int64_t> offsets;
            offsets.reserve(frames.size());
            std::vector<std::uint32_t> tags;
            tags.reserve(frames.size());
            for (const auto& f : frames) {
                tags.push_back(KeySlotTable::tagOf(f.key));
            }
            for (std::size_t i = 0; i < frames.size(); ++i) {
                io->disk.fetchAhead(tags, i);
                const FrameMeta& f = frames[i];
                offsets.push_back(io->writeOffset);
                if (f.deleted) {
                    io->disk.erase(f.key, tags[i]);
                } else {
                    io->disk.put(f.key, tags[i], io->writeOffset, f.length);
                }
                io->writeOffset += f.length;
            }
            return offsets;
        });
    auto call = m_sync.syncWrite<std::vector<std::int64_t>>(std::move(task), size);
    co_return co_await call;
}

QCoro::Task<void> StorageBackendVm::compact()
{
    if (m_compactionScheduled) {
        co_return;
    }
    m_compactionScheduled = true;
    // The live frames are taken from what is on disk when the task runs: every
    // key's last frame in the file. A frame that a failed later batch brings
    // back in memory is then in the new file as well.
    auto task = std::function<bool()>([fs = m_fs, io = m_io, f = m_files] {
        if (!io->writer) {
            throw LodexError(QStringLiteral("Box has already been closed."));
        }
        // The live frames, in file order, lie in runs (after batched
        // overwrites, long ones): each run is copied in one piece.
        {
            auto copy = fs->createEmpty(f.compactionFile);
            for (const auto& run : io->disk.liveRuns()) {
                if (copy->appendFrom(*io->reader, run.offset, run.length) < run.length) {
                    throw LodexError(QStringLiteral("Could not compact box: Unexpected EOF."));
                }
            }
            // A power cut after the rename must find the new file whole.
            copy->sync();
        }

        std::unique_ptr<AppendFile> newWriter;
        std::unique_ptr<RandomAccessFile> newReader;
        try {
            newWriter = fs->openAppend(f.compactionFile);
            newReader = fs->openRead(f.compactionFile);
            fs->rename(f.compactionFile, f.boxFile);
        } catch (...) {
            // The box goes on with its old file and handles.
            newWriter.reset();
            newReader.reset();
            try {
                fs->remove(f.compactionFile);
            } catch (...) {
            }
            throw;
        }
        try {
            fs->syncDirectory(f.folder);
        } catch (const std::exception& e) {
            qWarning().noquote() << "Lodex: could not flush folder" << f.folder << "after compaction:" << e.what();
        }
        closeInBackground(std::exchange(io->writer, std::move(newWriter)),
                          std::exchange(io->reader, std::move(newReader)));
        io->writeOffset = io->disk.keepLiveFramesPacked();
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
    m_compactionScheduled = false;
}

QCoro::Task<void> StorageBackendVm::clear()
{
    auto task = std::function<bool()>([io = m_io] {
        if (!io->writer) {
            throw LodexError(QStringLiteral("Box has already been closed."));
        }
        io->writer->truncate(0);
        io->writeOffset = 0;
        io->disk.clear();
        // An emptied file holds no partial batch any more.
        io->brokenReason.clear();
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
}

QCoro::Task<void> StorageBackendVm::close()
{
    auto task = std::function<bool()>([fs = m_fs, io = m_io, f = m_files] {
        io->writer.reset();
        io->reader.reset();
        io->disk.clear();
        if (io->lock) {
            // Delete the lock file while still holding the lock, so that no
            // other process can take a lock on a file about to vanish.
            try {
                fs->remove(f.lockFile);
            } catch (const std::exception& e) {
                qWarning().noquote() << "Lodex: could not delete" << f.lockFile << ":" << e.what();
            }
            io->lock.reset();
        }
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
}

} // namespace lodex
