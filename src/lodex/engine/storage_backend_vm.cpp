#include "lodex/engine/storage_backend_vm.h"

#include "lodex/box/keystore.h"
#include "lodex/engine/disk_map.h"
#include "lodex/lodex_error.h"

#include <QDateTime>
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
    // The new contents being written, open from their first piece to their last.
    std::unique_ptr<AppendFile> replacement;
};

namespace {

// Lets go of what takes long to free (files, mappings) on a thread of its own.
SerialQueue& releaser()
{
    static SerialQueue queue;
    return queue;
}

// Closes the handles of box files that a compaction replaced. The last close
// of a replaced file frees its blocks and cached pages, which takes about as
// long as copying it; done here, it keeps neither the box's queue nor the
// batch that triggered the compaction waiting.
void closeInBackground(std::unique_ptr<AppendFile> writer, std::unique_ptr<RandomAccessFile> reader)
{
    auto handles = std::make_shared<std::pair<std::unique_ptr<AppendFile>, std::unique_ptr<RandomAccessFile>>>(
        std::move(writer), std::move(reader));
    releaser().post([handles] {
        handles->first.reset();
        handles->second.reset();
    });
}

// Unmapping the image of a large box file takes milliseconds (2 ms for
// 30 MB): the opening's last reference goes there instead of the UI thread.
void releaseInBackground(std::shared_ptr<const FileImage> image)
{
    releaser().post([image = std::move(image)]() mutable { image.reset(); });
}

// Puts the complete file `from` in the box file's place and turns the box's
// handles to it; the old ones close in the background.
void takeBoxFilesPlace(FileSystem& fs, std::unique_ptr<AppendFile>& writer, std::unique_ptr<RandomAccessFile>& reader,
                       const BoxFiles& f, const QString& from)
{
    auto newWriter = fs.openAppend(from);
    auto newReader = fs.openRead(from);
    fs.rename(from, f.boxFile);
    try {
        fs.syncDirectory(f.folder);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Lodex: could not flush folder" << f.folder << "after replacing" << f.name << ":"
                             << e.what();
    }
    closeInBackground(std::exchange(writer, std::move(newWriter)), std::exchange(reader, std::move(newReader)));
}

void consoleNotice(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Finishes or drops a replacement of the box's contents that a process left
// behind: finished when the marker lists the box (every new file of that
// replacement was complete), dropped otherwise. Runs under the box's lock.
void settleReplacement(FileSystem& fs, const BoxFiles& f)
{
    const bool hasMarker = fs.exists(f.replacementMarker);
    const QStringList listed = hasMarker ? replacementMarkerNames(fs.readAll(f.replacementMarker)) : QStringList();
    if (fs.exists(f.replacementFile)) {
        if (listed.contains(f.name)) {
            consoleNotice("Finishing replaced contents.");
            fs.rename(f.replacementFile, f.boxFile);
            fs.syncDirectory(f.folder);
        } else {
            fs.remove(f.replacementFile);
        }
    }
    if (!listed.contains(f.name)) {
        return;
    }
    // The last box of the replacement to be finished removes the marker.
    const QChar separator = f.boxFile.at(f.folder.size());
    for (const QString& name : listed) {
        if (fs.exists(f.folder + separator + name + QStringLiteral(".lodexn"))) {
            return;
        }
    }
    try {
        fs.remove(f.replacementMarker);
    } catch (const std::exception&) {
        // Another box of the replacement removed it first.
    }
}

} // namespace

QStringList replacementMarkerNames(const QByteArray& marker)
{
    QStringList names;
    for (const QByteArray& line : marker.split('\n')) {
        if (!line.isEmpty()) {
            names.append(QString::fromUtf8(line));
        }
    }
    return names;
}

StorageBackendVm::StorageBackendVm(BoxFiles files, std::shared_ptr<FileSystem> fs, QObject* context,
                                   std::function<QDateTime()> clock)
    : m_files(std::move(files)),
      m_fs(std::move(fs)),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }),
      m_io(std::make_shared<IoState>()),
      m_sync(context)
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
            settleReplacement(*fs, f);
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
            opened->decoded = FrameHelper::decodeImage(opened->image->data(), opened->image->size(), *types, bind,
                                                       nullptr, opened->image);
            return opened;
        });
    auto readCall = m_sync.syncReadWrite<std::shared_ptr<Opened>>(std::move(readTask));
    const std::shared_ptr<Opened> opened = co_await readCall;
    std::shared_ptr<const FileImage> image = std::move(opened->image);
    DecodedFrames& decoded = opened->decoded;
    std::vector<DamagedRange> damaged = std::move(decoded.damaged);
    // The box's last write left unfinished is the end of its data, not
    // damage: cut off, never set aside or reported.
    std::optional<DamagedRange> unfinished;
    if (!damaged.empty() && damaged.back().unfinished) {
        unfinished = damaged.back();
        damaged.pop_back();
    }
    const auto size = static_cast<std::int64_t>(image->size());
    const bool toTheEnd = !damaged.empty() && damaged.back().offset + damaged.back().length == size;
    // Where the file's data ends: the rest is cut off.
    const std::int64_t end = unfinished ? unfinished->offset : toTheEnd ? damaged.back().offset : size;

    // Damage is set aside before the frames are mapped: where they lie then
    // depends on whether the file could be written again without it.
    bool rewritten = false;
    if (!damaged.empty() || unfinished) {
        consoleNotice("Recovering corrupted box.");
        if (unfinished) {
            qInfo().noquote() << QStringLiteral("Lodex: cut an unfinished last write off %1: %2 bytes at %3")
                                     .arg(m_files.boxFile)
                                     .arg(unfinished->length)
                                     .arg(unfinished->offset);
        }
        auto recoverTask = std::function<std::pair<QString, bool>()>(
            [fs = m_fs, io = m_io, f = m_files, image, damaged, end, when = m_clock()] {
                const char* bytes = reinterpret_cast<const char*>(image->data());
                QString kept;
                if (!damaged.empty()) {
                    // The damaged bytes are kept beside the box first, in a
                    // file named by when they were found.
                    const QString base = f.boxFile.left(f.boxFile.size() - 6) + QLatin1Char('.')
                        + when.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
                    kept = base + QStringLiteral(".damaged");
                    for (int n = 2; fs->exists(kept); ++n) {
                        kept = base + QStringLiteral("-%1.damaged").arg(n);
                    }
                    try {
                        auto out = fs->createEmpty(kept);
                        for (const auto& range : damaged) {
                            out->append(bytes + range.offset, range.length);
                        }
                        out->sync();
                    } catch (const std::exception& e) {
                        qWarning().noquote() << "Lodex: could not keep the damaged part of" << f.boxFile << ":"
                                             << e.what();
                        try {
                            fs->remove(kept);
                        } catch (...) {
                        }
                        kept.clear();
                    }
                }
                // Damage with sound frames behind it: the file is written
                // again without it, and replaces the old one whole.
                const bool inside = !damaged.empty() && damaged.front().offset < end;
                bool rewritten = false;
                if (inside && !kept.isEmpty()) {
                    try {
                        {
                            auto copy = fs->createEmpty(f.compactionFile);
                            std::int64_t at = 0;
                            for (const auto& range : damaged) {
                                if (range.offset >= end) {
                                    break;
                                }
                                copy->append(bytes + at, range.offset - at);
                                at = range.offset + range.length;
                            }
                            copy->append(bytes + at, end - at);
                            copy->sync();
                        }
                        auto newWriter = fs->openAppend(f.compactionFile);
                        auto newReader = fs->openRead(f.compactionFile);
                        fs->rename(f.compactionFile, f.boxFile);
                        try {
                            fs->syncDirectory(f.folder);
                        } catch (const std::exception& e) {
                            qWarning().noquote() << "Lodex: could not flush folder" << f.folder << ":" << e.what();
                        }
                        io->writeOffset = newWriter->size();
                        closeInBackground(std::exchange(io->writer, std::move(newWriter)),
                                          std::exchange(io->reader, std::move(newReader)));
                        rewritten = true;
                    } catch (const std::exception& e) {
                        // The damage stays in the file and is found again at
                        // the next opening; the sound frames are all read.
                        qWarning().noquote() << "Lodex: could not write" << f.boxFile << "again without its damage:"
                                             << e.what();
                        try {
                            fs->remove(f.compactionFile);
                        } catch (...) {
                        }
                    }
                }
                if (!rewritten && end < static_cast<std::int64_t>(image->size())) {
                    // An unfinished last write, or damage up to the end: cut off.
                    io->writer->truncate(end);
                    io->writeOffset = end;
                }
                return std::make_pair(kept, rewritten);
            });
        auto recoverCall = m_sync.syncReadWrite<std::pair<QString, bool>>(std::move(recoverTask));
        const auto [kept, wasRewritten] = co_await recoverCall;
        rewritten = wasRewritten;
        if (!damaged.empty()) {
            m_damage = DamageReport{m_files.name, 0, kept, true};
            for (const auto& range : damaged) {
                if (range.frames == 0) {
                    m_damage->frames = 0;
                    m_damage->restIsSound = false;
                    break;
                }
                m_damage->frames += range.frames;
                // Unreadable bytes up to the end may have stood for any
                // number of records more.
                if (range.offset + range.length == size && !range.counted) {
                    m_damage->restIsSound = false;
                }
            }
        }
    }
    if (rewritten) {
        // Each frame moves forward by the damaged bytes before it.
        std::size_t r = 0;
        std::int64_t removed = 0;
        for (LiveFrame& frame : decoded.liveInFileOrder) {
            while (r < damaged.size() && damaged[r].offset < frame.offset) {
                removed += damaged[r].length;
                ++r;
            }
            frame.offset -= removed;
        }
    }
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
    releaseInBackground(std::move(image));
}

QCoro::Task<void> StorageBackendVm::mapFrames(std::vector<LiveFrame> live)
{
    // The live frames stop where decoding stopped, at the first unsound
    // frame, so the map holds exactly the frames that stay in the file.
    auto task = std::function<bool()>([io = m_io, live = std::move(live)]() mutable {
        io->disk.assignLive(std::move(live));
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
            // Cut short by something else while open: the batch would land
            // past the end, behind a hole the next opening takes for an
            // unfinished write, and be lost with everything after it.
            if (const std::int64_t actual = io->writer->size(); actual < io->writeOffset) {
                io->brokenReason = QStringLiteral("Writes to \"%1\" are refused: the file was cut short while open "
                                                  "(%2 bytes, %3 written); it is read again when it is next opened.")
                                       .arg(path)
                                       .arg(actual)
                                       .arg(io->writeOffset);
                throw IoError(io->brokenReason);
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
        try {
            auto copy = fs->createEmpty(f.compactionFile);
            for (const auto& run : io->disk.liveRuns()) {
                if (copy->appendFrom(*io->reader, run.offset, run.length) < run.length) {
                    throw LodexError(QStringLiteral("Could not compact box: Unexpected EOF."));
                }
            }
            // A power cut after the rename must find the new file whole.
            copy->sync();
        } catch (...) {
            // A partial copy (a full disk) would only take space until the
            // next opening.
            try {
                fs->remove(f.compactionFile);
            } catch (...) {
            }
            throw;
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
    std::exception_ptr failure;
    try {
        co_await call;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed compaction may be tried again (once space is freed).
    m_compactionScheduled = false;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<void> StorageBackendVm::clear()
{
    auto task = std::function<bool()>([fs = m_fs, io = m_io, f = m_files] {
        if (!io->writer) {
            throw LodexError(QStringLiteral("Box has already been closed."));
        }
        // An empty file takes the old one's place, as a compaction's copy
        // does, rather than cutting it short: texts read from the old one
        // may still be mapped from it (StoredText), and a mapping of bytes
        // cut off a file faults. Left behind by a crash, the empty copy is
        // dropped at the next opening.
        try {
            fs->createEmpty(f.compactionFile)->sync();
            takeBoxFilesPlace(*fs, io->writer, io->reader, f, f.compactionFile);
        } catch (...) {
            try {
                fs->remove(f.compactionFile);
            } catch (...) {
            }
            throw;
        }
        io->writeOffset = 0;
        io->disk.clear();
        // An emptied file holds no partial batch any more.
        io->brokenReason.clear();
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
}

QCoro::Task<void> StorageBackendVm::prepareReplacement(QByteArray bytes, bool first, bool last)
{
    auto task = std::function<bool()>([fs = m_fs, io = m_io, f = m_files, bytes = std::move(bytes), first, last] {
        if (!io->writer) {
            throw LodexError(QStringLiteral("Box has already been closed."));
        }
        try {
            if (first) {
                io->replacement = fs->createEmpty(f.replacementFile);
            } else if (!io->replacement) {
                throw LodexError(QStringLiteral("The new contents were not begun."));
            }
            io->replacement->append(bytes.constData(), bytes.size());
            if (last) {
                io->replacement->sync();
                io->replacement.reset();
            }
        } catch (...) {
            io->replacement.reset();
            try {
                fs->remove(f.replacementFile);
            } catch (...) {
            }
            throw;
        }
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
}

QCoro::Task<void> StorageBackendVm::discardReplacement()
{
    auto task = std::function<bool()>([fs = m_fs, io = m_io, f = m_files] {
        io->replacement.reset();
        if (fs->exists(f.replacementFile)) {
            fs->remove(f.replacementFile);
        }
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
}

QCoro::Task<void> StorageBackendVm::replaceWithPrepared(std::vector<FrameMeta> frames)
{
    auto task = std::function<bool()>([fs = m_fs, io = m_io, f = m_files, frames = std::move(frames)] {
        if (!io->writer) {
            throw LodexError(QStringLiteral("Box has already been closed."));
        }
        takeBoxFilesPlace(*fs, io->writer, io->reader, f, f.replacementFile);
        io->disk.clear(frames.size());
        std::int64_t offset = 0;
        for (const FrameMeta& frame : frames) {
            io->disk.putNew(frame.key, KeySlotTable::tagOf(frame.key), offset, frame.length);
            offset += frame.length;
        }
        io->writeOffset = offset;
        io->brokenReason.clear();
        return true;
    });
    auto call = m_sync.syncReadWrite<bool>(std::move(task));
    co_await call;
}

QCoro::Task<void> StorageBackendVm::close()
{
    auto task = std::function<bool()>([fs = m_fs, io = m_io, f = m_files] {
        io->replacement.reset();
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
