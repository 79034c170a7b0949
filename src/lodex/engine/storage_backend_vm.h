#pragma once

#include "lodex/engine/frame_helper.h"
#include "lodex/engine/read_write_sync.h"
#include "lodex/io/file_system.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lodex {

class Keystore;
class TypeRegistryImpl;

// What the file side needs to know of each frame of a batch.
struct FrameMeta {
    Key key;
    std::int64_t length = 0;
    bool deleted = false;
};

// The paths of one box's files.
struct BoxFiles {
    QString folder;
    QString name;      // lower-cased box name
    QString boxFile;   // <folder>/<name>.lodex
    QString compactionFile; // <folder>/<name>.lodexc
    QString lockFile;  // <folder>/<name>.lock
    QString replacementFile; // <folder>/<name>.lodexn: new contents being put in place
    QString replacementMarker; // <folder>/replacing.lodexm: the boxes whose new contents are complete
};

// The names of the boxes listed in a replacement marker.
QStringList replacementMarkerNames(const QByteArray& marker);

// What the opening of a box set aside as damaged.
struct DamageReport {
    QString box;
    // The records (frames) it seems to have held; 0 when they could not be
    // told, nothing in the file being sound.
    int frames = 0;
    QString keptFile;     // where its bytes were kept; empty when they could not be
    // Whether every record outside what was set aside was read: false when
    // unreadable bytes ran to the end of the file (cut short, overwritten),
    // behind which any number of records may have stood.
    bool restIsSound = true;
};

// The file backend of one box. Its API is used on the UI thread; every file
// task runs on the box's own I/O thread, in the order requested, and the
// state those tasks share (handles, write offset, frame locations) is touched
// only there.
class StorageBackendVm {
public:
    // `clock` names the files damage is kept in (empty: the local time).
    StorageBackendVm(BoxFiles files, std::shared_ptr<FileSystem> fs, QObject* context,
                     std::function<QDateTime()> clock = {});
    ~StorageBackendVm();
    StorageBackendVm(const StorageBackendVm&) = delete;
    StorageBackendVm& operator=(const StorageBackendVm&) = delete;

    const QString& path() const { return m_files.boxFile; }
    const BoxFiles& files() const { return m_files; }
    bool supportsCompaction() const { return true; }
    bool compactionScheduled() const { return m_compactionScheduled; }
    // Batches of at most this many bytes are appended on the caller's thread
    // when the I/O thread has nothing in flight, timed by `clockNs` (empty:
    // the steady clock); negative: never.
    void setInlineWriteLimit(std::int64_t bytes, std::function<std::int64_t()> clockNs = {})
    {
        m_sync.setInlineWriteLimit(bytes, std::move(clockNs));
    }

    // Takes the lock, restores or cleans up an interrupted compaction and
    // opens the handles.
    QCoro::Task<void> open();
    // Replays the box file into the keystore (no events) and takes out what
    // is damaged, kept first in a file of its own.
    QCoro::Task<void> initialize(const TypeRegistryImpl& registry, Keystore& keystore);
    // Appends one encoded batch; returns each frame's offset.
    QCoro::Task<std::vector<std::int64_t>> writeFrames(QByteArray bytes, std::vector<FrameMeta> frames);
    // Rewrites the file with only the live frames; nothing when a compaction
    // is already scheduled. Where frames lie is known only here: the index
    // on the UI thread keeps no file positions.
    QCoro::Task<void> compact();
    QCoro::Task<void> clear();
    QCoro::Task<void> close();

    // Replacing the whole contents, in steps so that several boxes can be
    // replaced together (LodexImpl::replaceContents): the new file is written
    // and made durable beside the box file, then put in its place. A process
    // that dies in between leaves the old contents, unless the replacement
    // marker lists the box: the next opening then finishes the replacement.
    // The new file is written in pieces, so that it never has to be held in
    // memory whole: the first piece creates it, the last makes it durable; a
    // failed piece removes it.
    QCoro::Task<void> prepareReplacement(QByteArray bytes, bool first, bool last);
    QCoro::Task<void> discardReplacement();
    QCoro::Task<void> replaceWithPrepared(std::vector<FrameMeta> frames);

    // What the opening set aside, if anything.
    const std::optional<DamageReport>& damage() const { return m_damage; }
    // Blocks until the I/O thread is idle (tests and shutdown only).
    void waitIdle() { m_sync.waitIdle(); }

private:
    // Maps, on the I/O thread, where each live key's last frame lies in the
    // file image.
    QCoro::Task<void> mapFrames(std::vector<LiveFrame> live);

    struct IoState;

    BoxFiles m_files;
    std::shared_ptr<FileSystem> m_fs;
    std::function<QDateTime()> m_clock;
    std::shared_ptr<IoState> m_io;
    bool m_compactionScheduled = false;
    std::optional<DamageReport> m_damage;
    ReadWriteSync m_sync;
};

} // namespace lodex
