/*
 * Ties an in-memory keystore, which answers the reads, to a storage backend, which does the file
 * work. The put and delete calls end in writeBatch, which encodes the frames, opens a keystore
 * transaction, waits for the backend and then commits or cancels. Clearing and replacing draw from
 * m_nextSequence, the counter that also stamps batches, so that what came before the call can be
 * told from what came during its wait. A replacement runs through encodeReplacement,
 * prepareReplacement and applyReplacement in that order. The box can be closed during a wait, and
 * close resets m_backend.
 */
#include "lodex/box/box_base_impl.h"

#include "lodex/engine/lodex_impl.h"
#include "lodex/engine/storage_backend_vm.h"
#include "lodex/format/binary_writer_impl.h"
#include "lodex/lodex_error.h"

#include <QDebug>

#include <algorithm>

namespace lodex {

// The path is copied from the backend, which must not be null, so path() still answers after close
// has reset m_backend.
BoxBaseImpl::BoxBaseImpl(QString name, LodexImpl* engine, CompactionStrategy strategy,
                         std::shared_ptr<StorageBackendVm> backend, std::type_index recordType, QString recordTypeName,
                         QObject* context)
    : m_name(std::move(name)),
      m_engine(engine),
      m_strategy(std::move(strategy)),
      m_backend(std::move(backend)),
      m_path(m_backend->path()),
      m_recordType(recordType),
      m_recordTypeName(std::move(recordTypeName)),
      m_keystore(context)
{
}

BoxBaseImpl::~BoxBaseImpl() = default;

void BoxBaseImpl::attach()
{
    // weak_from_this is empty until a shared_ptr owns the box, so this cannot be done in the
    // constructor.
    m_keystore.setBox(weak_from_this());
}

QString BoxBaseImpl::path() const
{
    return m_path;
}

std::optional<DamageReport> BoxBaseImpl::damage() const
{
    return m_backend ? m_backend->damage() : std::nullopt;
}

void BoxBaseImpl::waitIdle()
{
    if (m_backend) {
        m_backend->waitIdle();
    }
}

void BoxBaseImpl::checkOpen() const
{
    if (!m_isOpen) {
        throw LodexError(QStringLiteral("Box has already been closed."));
    }
}

Value BoxBaseImpl::get(const Key& key) const
{
    checkOpen();
    auto frame = m_keystore.get(key);
    return frame ? frame->value : Value();
}

bool BoxBaseImpl::containsKey(const Key& key) const
{
    checkOpen();
    return m_keystore.containsKey(key);
}

std::vector<Value> BoxBaseImpl::values() const
{
    checkOpen();
    return m_keystore.getValues();
}

std::vector<Key> BoxBaseImpl::keys() const
{
    checkOpen();
    return m_keystore.keys();
}

std::int64_t BoxBaseImpl::length() const
{
    checkOpen();
    return m_keystore.length();
}

std::vector<std::pair<Key, Value>> BoxBaseImpl::toMap() const
{
    checkOpen();
    std::vector<std::pair<Key, Value>> out;
    for (const auto& f : m_keystore.frames()) {
        out.emplace_back(f->key, f->value);
    }
    return out;
}

QCoro::Task<void> BoxBaseImpl::put(Key key, Value value)
{
    std::vector<std::pair<Key, Value>> one;
    one.emplace_back(std::move(key), std::move(value));
    co_await putAll(std::move(one));
}

namespace {

std::vector<std::shared_ptr<Frame>> framesOf(std::vector<std::pair<Key, Value>> entries)
{
    std::vector<std::shared_ptr<Frame>> frames;
    frames.reserve(entries.size());
    for (auto& [k, v] : entries) {
        frames.push_back(std::make_shared<Frame>(std::move(k), std::move(v)));
    }
    return frames;
}

} // namespace

QCoro::Task<void> BoxBaseImpl::putAll(std::vector<std::pair<Key, Value>> entries)
{
    checkOpen();
    co_await writeBatch(framesOf(std::move(entries)));
}

QCoro::Task<std::vector<BoxBaseImpl::Refused>> BoxBaseImpl::putAllStorable(std::vector<std::pair<Key, Value>> entries)
{
    checkOpen();
    co_return co_await writeBatch(framesOf(std::move(entries)), true);
}

QCoro::Task<void> BoxBaseImpl::deleteKey(Key key)
{
    std::vector<Key> one;
    one.push_back(std::move(key));
    co_await deleteAll(std::move(one));
}

QCoro::Task<void> BoxBaseImpl::deleteAll(std::vector<Key> keys)
{
    checkOpen();
    std::vector<std::shared_ptr<Frame>> frames;
    for (auto& k : keys) {
        // An absent key gets no deletion frame. If all are absent the batch is empty, and
        // writeBatch returns before it draws a sequence number or calls the backend.
        if (m_keystore.containsKey(k)) {
            frames.push_back(std::make_shared<Frame>(Frame::deletion(std::move(k))));
        }
    }
    co_await writeBatch(std::move(frames));
}

// A QCoro task starts at once, so everything up to the first wait on the backend runs inside the
// caller's call.
QCoro::Task<std::vector<BoxBaseImpl::Refused>> BoxBaseImpl::writeBatch(std::vector<std::shared_ptr<Frame>> frames,
                                                                        bool skipRefused)
{
    checkOpen();
    std::vector<Refused> refused;
    if (frames.empty()) {
        co_return refused;
    }
    // Encode first: a key or value the file cannot hold, or one without an
    // adapter, is refused before anything changes.
    BinaryWriterImpl writer(m_engine);
    std::vector<FrameMeta> metas;
    metas.reserve(frames.size());
    const auto sequence = m_nextSequence++;
    std::size_t kept = 0;
    for (auto& f : frames) {
        try {
            // Only an ArgumentError can be skipped; another exception ends the batch even with
            // skipRefused, still before the keystore has changed.
            f->length = writer.writeFrame(*f);
        } catch (const ArgumentError& e) {
            if (!skipRefused) {
                throw;
            }
            // The writer has dropped the half frame.
            refused.push_back(Refused{f->key, e.message()});
            continue;
        }
        f->sequence = sequence;
        metas.push_back(FrameMeta{f->key, f->length, f->deleted});
        // Closes the gaps that refused frames leave, so frames and metas stay in step. With A, B,
        // C and B refused, C moves from place 2 to place 1, kept ends at 2 and the resize drops
        // the rest.
        if (&frames[kept] != &f) {
            frames[kept] = std::move(f);
        }
        ++kept;
    }
    frames.resize(kept);
    if (frames.empty()) {
        co_return refused;
    }
    // Done before beginTransaction, so a record bound to another box is refused while the keystore
    // is still unchanged.
    m_keystore.checkBindings(frames);
    if (!m_keystore.beginTransaction(frames)) {
        co_return refused;
    }

    std::exception_ptr failure;
    try {
        auto write = m_backend->writeFrames(writer.toBytes(), std::move(metas));
        co_await write;
    } catch (...) {
        failure = std::current_exception();
    }
    // The transaction is cancelled before the caller sees the error, so the keystore does not keep
    // a batch whose write failed.
    if (failure) {
        m_keystore.cancelTransaction();
        std::rethrow_exception(failure);
    }
    m_keystore.commitTransaction();

    // The box can have been closed during the wait, and compact would then throw from checkOpen.
    if (m_isOpen && m_strategy(m_keystore.length(), m_keystore.deletedEntries())) {
        // The batch is on disk and committed: a failed compaction is logged,
        // it does not fail the batch.
        try {
            co_await compact();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Lodex: compaction of box" << m_name << "failed:" << e.what();
        }
    }
    co_return refused;
}

QCoro::Task<std::int64_t> BoxBaseImpl::clear()
{
    checkOpen();
    // Decide now what is removed: batches made after this call survive.
    const auto before = m_nextSequence++;
    co_await m_backend->clear();
    // If before is 8, a batch stamped 7 is removed, while one made during the wait is stamped 9 or
    // higher and stays.
    co_return m_keystore.clearOlderThan(before);
}

QCoro::Task<void> BoxBaseImpl::compact()
{
    checkOpen();
    if (!m_backend->supportsCompaction() || m_keystore.deletedEntries() == 0) {
        co_return;
    }
    auto compaction = m_backend->compact();
    co_await compaction;
    // Reached only when the backend succeeded; after a failure the count stays, so a later call
    // tries again.
    m_keystore.resetDeletedEntries();
}

BoxBaseImpl::Replacement BoxBaseImpl::encodeReplacement(std::vector<std::pair<Key, Value>> entries) const
{
    checkOpen();
    Replacement out;
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries) {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return Key::compare(a, b) < 0; });
    // Sorting brings equal keys together: 3, 1, 3 becomes 1, 3, 3, and the search stops at the
    // first 3. Only the copied keys are sorted; the frames keep the caller's order.
    const auto twice = std::adjacent_find(keys.begin(), keys.end());
    if (twice != keys.end()) {
        throw ArgumentError(QStringLiteral("The key %1 is given twice.").arg(twice->toString()));
    }
    out.frames.reserve(entries.size());
    for (auto& [k, v] : entries) {
        out.frames.push_back(std::make_shared<Frame>(std::move(k), std::move(v)));
    }
    m_keystore.checkBindings(out.frames);
    return out;
}

// The replacement is used by reference across the waits, so the caller must keep it alive until
// the task is done.
QCoro::Task<void> BoxBaseImpl::prepareReplacement(Replacement& replacement, std::int64_t pieceBytes)
{
    checkOpen();
    // Encoded a piece at a time and each piece appended before the next is
    // made: a large import holds one piece of its file in memory, not all.
    replacement.metas.clear();
    replacement.metas.reserve(replacement.frames.size());
    std::size_t next = 0;
    bool first = true;
    // The body runs once even without frames, with first and last both true, so an empty
    // replacement still reaches the backend.
    do {
        QByteArray piece;
        {
            BinaryWriterImpl writer(m_engine);
            // The size is tested before each frame, so a frame is never split and a piece may run
            // over by part of one: with pieceBytes 100 and frames of 60 bytes, two go in.
            // pieceBytes must be positive, or no frame is taken and the loop cannot advance.
            while (next < replacement.frames.size() && writer.offset() < pieceBytes) {
                Frame& frame = *replacement.frames[next++];
                frame.length = writer.writeFrame(frame);
                replacement.metas.push_back(FrameMeta{frame.key, frame.length, false});
            }
            piece = writer.toBytes();
        }
        const bool last = next == replacement.frames.size();
        auto writing = m_backend->prepareReplacement(std::move(piece), first, last);
        co_await writing;
        checkOpen();
        first = false;
    } while (next < replacement.frames.size());
}

QCoro::Task<void> BoxBaseImpl::discardReplacement()
{
    // A closed box is accepted here instead of throwing, so cleaning up after a failed replacement
    // does not raise a second error.
    if (!m_backend) {
        co_return;
    }
    auto dropping = m_backend->discardReplacement();
    co_await dropping;
}

QCoro::Task<void> BoxBaseImpl::applyReplacement(Replacement replacement)
{
    checkOpen();
    // Batches made before this call are in the old file, which goes; later
    // ones are queued behind the swap and appended to the new file.
    const auto before = m_nextSequence++;
    auto swapping = m_backend->replaceWithPrepared(std::move(replacement.metas));
    co_await swapping;
    // If the swap throws, this is not reached and the keystore keeps its old records.
    m_keystore.clearOlderThan(before);
    m_keystore.resetDeletedEntries();
    // A fresh number, drawn after the swap, makes these frames newer than before, yet older than
    // any clear or replacement started later.
    const auto sequence = m_nextSequence++;
    for (auto& f : replacement.frames) {
        f->sequence = sequence;
    }
    // The frames are already in the new file, so the commit follows with no backend write between.
    if (m_keystore.beginTransaction(replacement.frames)) {
        m_keystore.commitTransaction();
    }
}

Stream<BoxEvent> BoxBaseImpl::watch(const std::optional<Key>& key) const
{
    checkOpen();
    return m_keystore.watch(key);
}

Stream<BoxEventBatch> BoxBaseImpl::watchBatches() const
{
    checkOpen();
    return m_keystore.watchBatches();
}

QCoro::Task<void> BoxBaseImpl::close()
{
    if (!m_isOpen) {
        co_return;
    }
    // Set before the first wait, so calls made while the backend is closing are refused by
    // checkOpen, and a second close returns at once.
    m_isOpen = false;
    m_keystore.close();
    auto self = shared_from_this(); // stay alive until the backend has closed
    if (m_engine) {
        m_engine->unregisterBox(m_name, this);
    }
    co_await m_backend->close();
    // Every write made before the close has completed by now (the I/O thread
    // runs them in order): free the records, end the I/O thread, and let the
    // engine forget the box, so handles still held keep only a closed shell.
    m_keystore.release();
    m_backend.reset();
    if (m_engine) {
        m_engine->releaseClosed(this);
    }
}

} // namespace lodex
