/*
 * Keeps a box's live frames in an index that already shows a batch while its file write is
 * pending, with enough history to undo it. beginTransaction applies the frames through insert and
 * queues what they replaced; commitTransaction or cancelTransaction then settles the oldest queued
 * batch, so batches must finish in the order they began. An object held in a value is bound to box
 * and key when its frame goes in and detached when the frame leaves.
 */
#include "lodex/box/keystore.h"

#include "lodex/format/list_box.h"
#include "lodex/lodex_error.h"
#include "lodex/lodex_object.h"

#include <algorithm>
#include <unordered_set>

namespace lodex {

namespace {

QString twoKeysError(const Key& current, const Key& wanted)
{
    return QStringLiteral("The same instance of an LodexObject cannot be stored with two different keys (\"%1\" and \"%2\").")
        .arg(current.toString(), wanted.toString());
}

} // namespace

Keystore::Keystore(QObject* context) : m_notifier(context) { }

// Null when the key is absent. The caller shares ownership of the frame, so it stays valid after
// the index drops it.
Keystore::FramePtr Keystore::get(const Key& key) const
{
    const auto* f = m_index.get(key);
    return f ? *f : nullptr;
}

std::vector<Keystore::FramePtr> Keystore::frames() const
{
    std::vector<FramePtr> out;
    out.reserve(m_index.length());
    m_index.forEach([&](const Key&, const FramePtr& f) { out.push_back(f); });
    return out;
}

std::vector<Value> Keystore::getValues() const
{
    std::vector<Value> out;
    out.reserve(m_index.length());
    m_index.forEach([&](const Key&, const FramePtr& f) { out.push_back(f->value); });
    return out;
}

std::vector<Key> Keystore::keys() const
{
    std::vector<Key> out;
    out.reserve(m_index.length());
    m_index.forEach([&](const Key& k, const FramePtr&) { out.push_back(k); });
    return out;
}

void Keystore::emitEvent(const Key& key, const Value& value, bool deleted)
{
    m_notifier.notify(BoxEvent{key, value, deleted});
}

// Frees the frame's object to be stored elsewhere, unless it is `keep`, the object that takes over
// the same key. A null frame is allowed.
void Keystore::detach(const FramePtr& frame, const LodexObject* keep)
{
    if (!frame) {
        return;
    }
    if (auto object = frame->value.lodexObject(); object && object.get() != keep) {
        object->detach();
    }
}

// Finds the error of the earliest offending frame, the one that applying the batch frame by frame
// would hit first. Objects already bound are checked in the loop; unbound ones are collected and
// compared afterwards, since the batch itself gives them their key.
void Keystore::checkBindings(const std::vector<FramePtr>& frames) const
{
    const auto box = m_box.lock();
    // The first frame in batch order that may not be stored, with the key its
    // object already has (bound, or named earlier in the batch).
    std::size_t first = frames.size();
    std::optional<Key> firstCurrent;
    // Objects not bound yet get their key from their first frame here; they
    // are told apart by sorting, not by a map per batch.
    std::vector<std::pair<const LodexObject*, std::size_t>> unbound;
    for (std::size_t i = 0; i < frames.size() && i < first; ++i) {
        const auto& f = frames[i];
        // A deletion binds nothing, so its value is not checked.
        if (f->deleted) {
            continue;
        }
        auto object = f->value.lodexObject();
        if (!object) {
            continue;
        }
        if (object->isInBox() && !object->isInBox(box.get())) {
            first = i;
            // No current key here marks the "two different boxes" error for the choice of message
            // at the end.
            firstCurrent.reset();
        } else if (object->key()) {
            if (*object->key() != f->key) {
                first = i;
                firstCurrent = *object->key();
            }
        } else {
            unbound.emplace_back(object.get(), i);
        }
    }
    // Pairs sort by object, then by place in the batch, so each group starts with the frame that
    // would bind the object. With object A in frames 0 (key "a") and 2 (key "c"), the group is (A,
    // 0), (A, 2), and frame 2 is reported with current key "a".
    std::sort(unbound.begin(), unbound.end());
    for (std::size_t g = 0; g < unbound.size();) {
        std::size_t end = g + 1;
        for (; end < unbound.size() && unbound[end].first == unbound[g].first; ++end) {
            const std::size_t i = unbound[end].second;
            const Key& key = frames[unbound[g].second]->key;
            // Groups come in address order, not batch order, so a conflict counts only if it lies
            // before the earliest one found so far.
            if (i < first && frames[i]->key != key) {
                first = i;
                firstCurrent = key;
            }
        }
        g = end;
    }
    if (first == frames.size()) {
        return;
    }
    if (!firstCurrent) {
        throw LodexError(QStringLiteral("The same instance of an LodexObject cannot be stored in two different boxes."));
    }
    throw LodexError(twoKeysError(*firstCurrent, frames[first]->key));
}

// Both checks come before bind, so a throw leaves the object as it was. Binding again under the
// same box and key passes them.
std::shared_ptr<LodexObject> Keystore::bindObject(const Frame& frame, const std::shared_ptr<ListBox>& box)
{
    auto object = frame.value.lodexObject();
    if (!object) {
        return object;
    }
    if (object->isInBox() && !object->isInBox(box.get())) {
        throw LodexError(QStringLiteral("The same instance of an LodexObject cannot be stored in two different boxes."));
    }
    if (object->key() && *object->key() != frame.key) {
        throw LodexError(twoKeysError(*object->key(), frame.key));
    }
    object->bind(box.get(), frame.key);
    return object;
}

Keystore::FramePtr Keystore::insert(const FramePtr& frame, bool notify)
{
    return insert(frame, notify, m_box.lock(), KeySlotTable::tagOf(frame->key));
}

// Deleting an absent key changes nothing: no count, no event, and null is returned.
Keystore::FramePtr Keystore::insert(const FramePtr& frame, bool notify, const std::shared_ptr<ListBox>& box,
                                    std::uint32_t tag)
{
    FramePtr replaced;
    std::shared_ptr<LodexObject> object;
    if (frame->deleted) {
        if (auto removed = m_index.remove(frame->key, tag)) {
            replaced = std::move(*removed);
        }
    } else {
        // Binding can throw, so it comes before the index is touched.
        object = bindObject(*frame, box);
        if (auto old = m_index.insert(frame->key, tag, frame)) {
            replaced = std::move(*old);
        }
    }
    if (replaced) {
        ++m_deletedEntries;
        // Storing the same object again under its key must not unbind it, so it is passed as
        // `keep`. For a deletion `object` is null and the old object is detached.
        detach(replaced, object.get());
    }
    if (notify && (!frame->deleted || replaced)) {
        emitEvent(frame->key, frame->deleted ? Value() : frame->value, frame->deleted);
    }
    return replaced;
}

// ---- Bulk load at opening ----

void Keystore::replaySorted(LoadedFrames frames)
{
    if (m_index.length() != 0) {
        throw LodexError(QStringLiteral("A box's frames are loaded only into an empty index."));
    }
    // Each pair counts once: a key written three times gives two pairs and adds 2. The older
    // object stays bound when the next frame holds the same one.
    for (const auto& [old, next] : frames.superseded) {
        ++m_deletedEntries;
        const auto keep = next->deleted ? nullptr : next->value.lodexObject();
        detach(old, keep.get());
    }
    m_index.assign(std::move(frames.live), frames.tags, std::move(frames.keyOrder));
}

std::function<void(const Frame&)> Keystore::decodedFrameBinder() const
{
    // The function captures the locked box and not the Keystore, so it keeps the box alive for as
    // long as it is held.
    return [box = m_box.lock()](const Frame& frame) {
        if (!frame.deleted) {
            bindObject(frame, box);
        }
    };
}

// ---- End of bulk load ----

bool Keystore::beginTransaction(const std::vector<FramePtr>& frames)
{
    // Run checkBindings first: a throw from insert midway would leave the earlier frames applied
    // with no queued transaction to cancel. A false return means nothing was queued, so it must
    // not be followed by a commit or cancel, which would settle another batch.
    KeyTransaction t;
    t.added.reserve(frames.size());
    const auto box = m_box.lock();
    // Every frame of a batch carries the batch's number, which no earlier
    // frame has.
    const auto batch = frames.empty() ? 0 : frames.front()->sequence;
    // All tags are computed up front because fetchAhead reads those of keys further on.
    std::vector<std::uint32_t> tags;
    tags.reserve(frames.size());
    for (const auto& f : frames) {
        tags.push_back(KeySlotTable::tagOf(f->key));
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        m_index.fetchAhead(tags, i);
        const auto& f = frames[i];
        if (!f->deleted) {
            t.added.push_back(f->key);
        }
        auto replaced = insert(f, true, box, tags[i]);
        // Record only frames from before this batch: a key named twice in one
        // batch must come back to what it was before the batch, not to the
        // batch's own first frame.
        if (replaced && (batch == 0 || replaced->sequence != batch)) {
            t.replaced.emplace_back(f->key, std::move(replaced));
        }
    }
    if (t.added.empty() && t.replaced.empty()) {
        return false;
    }
    m_transactions.push_back(std::move(t));
    return true;
}

// The new frames are in the index already, so committing just forgets how to undo the oldest
// batch.
void Keystore::commitTransaction()
{
    if (!m_transactions.empty()) {
        m_transactions.pop_front();
    }
}

namespace {

using Replaced = std::vector<std::pair<Key, std::shared_ptr<Frame>>>;

Replaced::iterator findReplaced(Replaced& replaced, const Key& key)
{
    return std::find_if(replaced.begin(), replaced.end(), [&](const auto& r) { return r.first == key; });
}

bool added(const KeyTransaction& t, const Key& key)
{
    return std::find(t.added.begin(), t.added.end(), key) != t.added.end();
}

} // namespace

// Undoes the oldest batch without disturbing later pending ones. Where a later batch touched the
// same key, the index keeps that batch's result and only its undo record changes.
void Keystore::cancelTransaction()
{
    if (m_transactions.empty()) {
        return;
    }
    KeyTransaction t = std::move(m_transactions.front());
    m_transactions.pop_front();

    // The first later batch that touched the key inherits the older frame. If the key held v1,
    // this batch wrote v2 and the next wrote v3, v3 stays and the next batch now restores v1.
    for (auto& [key, frame] : t.replaced) {
        bool handedOver = false;
        for (auto& later : m_transactions) {
            const auto it = findReplaced(later.replaced, key);
            if (it != later.replaced.end()) {
                it->second = frame;
            } else if (added(later, key)) {
                // The later batch recorded no earlier frame, as when this batch had deleted the
                // key, so it gets a record now.
                later.replaced.emplace_back(key, frame);
            } else {
                continue;
            }
            handedOver = true;
            break;
        }
        if (handedOver) {
            continue;
        }
        if (frame) {
            auto current = m_index.insert(key, frame);
            if (current && *current) {
                // Detaching comes before the bind below, and an object shared by both frames is
                // kept.
                detach(*current, frame->value.lodexObject().get());
            }
            // Replacing the frame may have detached its object, so it is bound to the key again.
            if (auto object = frame->value.lodexObject()) {
                object->bind(m_box.lock().get(), key);
            }
            emitEvent(key, frame->value, false);
        } else if (auto removed = m_index.remove(key)) {
            detach(*removed, nullptr);
            emitEvent(key, Value(), true);
        }
    }

    // Keys with an earlier frame were dealt with above; the loop below must not remove them.
    std::unordered_set<Key, KeyHash> overridden;
    overridden.reserve(t.replaced.size());
    for (const auto& r : t.replaced) {
        overridden.insert(r.first);
    }
    for (const auto& key : t.added) {
        const bool isOverride = overridden.count(key) > 0;
        bool touchedLater = false;
        for (auto& later : m_transactions) {
            if (const auto it = findReplaced(later.replaced, key); it != later.replaced.end()) {
                if (!isOverride) {
                    // The recorded frame came from the cancelled batch and must not come back.
                    // Without the record, cancelling the later batch removes the key if it added
                    // it.
                    later.replaced.erase(it);
                }
                touchedLater = true;
                break;
            }
            if (added(later, key)) {
                touchedLater = true;
                break;
            }
        }
        if (!touchedLater && !isOverride) {
            if (auto removed = m_index.remove(key)) {
                detach(*removed, nullptr);
                emitEvent(key, Value(), true);
            }
        }
    }
}

std::int64_t Keystore::clear()
{
    return clearOlderThan(UINT64_MAX);
}

// The bound is exclusive: with `before` 7, sequence 6 goes and 7 stays.
std::int64_t Keystore::clearOlderThan(std::uint64_t before)
{
    // Frames are collected first, so the index is not changed while forEach walks it; the list
    // also serves the detaching and the events.
    std::vector<FramePtr> removed;
    bool all = true;
    m_index.forEach([&](const Key&, const FramePtr& f) {
        if (f->sequence < before) {
            removed.push_back(f);
        } else {
            all = false;
        }
    });
    if (all) {
        m_index.clear();
    } else {
        for (const auto& f : removed) {
            m_index.remove(f->key);
        }
    }
    // Frames that pending batches would restore on failure are gone from the
    // file as well: a failed batch then removes its keys instead.
    for (auto& t : m_transactions) {
        for (auto& [key, frame] : t.replaced) {
            if (frame && frame->sequence < before) {
                frame = nullptr;
            }
        }
    }
    for (const auto& f : removed) {
        detach(f, nullptr);
    }
    // Events go out after the index and the pending batches are updated and the objects detached.
    for (const auto& f : removed) {
        emitEvent(f->key, Value(), true);
    }
    m_deletedEntries = 0;
    return static_cast<std::int64_t>(removed.size());
}

void Keystore::release()
{
    // Objects are reached through the index, so they are detached before it is cleared.
    m_index.forEachUnordered([&](const Key&, const FramePtr& f) { detach(f, nullptr); });
    m_index.clear();
    m_transactions.clear();
    m_deletedEntries = 0;
}

} // namespace lodex
