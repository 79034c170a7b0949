#pragma once

#include "lodex/box/change_notifier.h"
#include "lodex/box/key_index.h"
#include "lodex/box/loaded_frames.h"
#include "lodex/format/frame.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lodex {

class ListBox;

// One pending batch: applied to the index, its file write not yet finished.
struct KeyTransaction {
    std::vector<Key> added;
    // The frame each key had before the batch, each key once; null when
    // cancelling must remove the key instead (its old frame is no longer on
    // disk). Searched only when a batch fails.
    std::vector<std::pair<Key, std::shared_ptr<Frame>>> replaced;
};

// The in-memory index of one box, on the UI thread.
class Keystore {
public:
    using FramePtr = std::shared_ptr<Frame>;

    explicit Keystore(QObject* context);

    void setBox(std::weak_ptr<ListBox> box) { m_box = std::move(box); }

    FramePtr get(const Key& key) const;
    bool containsKey(const Key& key) const { return m_index.get(key) != nullptr; }
    std::int64_t length() const { return static_cast<std::int64_t>(m_index.length()); }
    std::uint64_t changeCount() const { return m_index.changeCount(); }
    std::vector<FramePtr> frames() const;
    std::vector<Value> getValues() const;
    std::vector<Key> keys() const;

    // Returns the frame replaced or removed, if any.
    FramePtr insert(const FramePtr& frame, bool notify = true);
    // Bulk load at opening into an empty index, of frames whose objects
    // `decodedFrameBinder` bound: taken as inserts without events in file order would take them
    // (superseded frames counted and detached), with the index built once
    // from the live frames and their key order instead of frame by frame.
    void replaySorted(LoadedFrames frames);
    // Binds the object of a frame just decoded for this box, as an insert
    // would; throws what an insert would throw. Safe to call on several
    // threads at once for objects no other thread sees yet.
    std::function<void(const Frame&)> decodedFrameBinder() const;
    // Throws the binding error a frame of the batch would raise, before any
    // frame is applied.
    void checkBindings(const std::vector<FramePtr>& frames) const;
    // Applies a batch whose frames all carry the batch's sequence number.
    bool beginTransaction(const std::vector<FramePtr>& frames);
    void commitTransaction();
    void cancelTransaction();
    std::int64_t clear();
    // Removes the frames made before the batch with sequence number `before`
    // (a clear), leaving later ones; returns the count removed.
    std::int64_t clearOlderThan(std::uint64_t before);

    std::int64_t deletedEntries() const { return m_deletedEntries; }
    void resetDeletedEntries() { m_deletedEntries = 0; }

    Stream<BoxEvent> watch(const std::optional<Key>& key = std::nullopt) const { return m_notifier.watch(key); }
    Stream<BoxEventBatch> watchBatches() const { return m_notifier.watchBatches(); }
    void close() { m_notifier.close(); }
    // Drops every frame of a closed box, without events; its objects belong
    // to no box any more.
    void release();

    std::size_t pendingTransactions() const { return m_transactions.size(); }

private:
    // `box` is the owning box, locked once for a whole batch; `tag` is the
    // key's KeySlotTable::tagOf.
    FramePtr insert(const FramePtr& frame, bool notify, const std::shared_ptr<ListBox>& box, std::uint32_t tag);
    void detach(const FramePtr& frame, const LodexObject* keep);
    // Checks that the frame's object may be stored under its key here and
    // binds it; returns the object, or null when the value holds none.
    static std::shared_ptr<LodexObject> bindObject(const Frame& frame, const std::shared_ptr<ListBox>& box);
    void emitEvent(const Key& key, const Value& value, bool deleted);

    ChangeNotifier m_notifier;
    KeyIndex<FramePtr> m_index;
    std::deque<KeyTransaction> m_transactions;
    std::int64_t m_deletedEntries = 0;
    std::weak_ptr<ListBox> m_box;
};

} // namespace lodex
