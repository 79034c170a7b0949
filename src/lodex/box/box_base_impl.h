#pragma once

#include "lodex/box/box_event.h"
#include "lodex/box/keystore.h"
#include "lodex/engine/compaction_strategy.h"
#include "lodex/engine/storage_backend_vm.h"
#include "lodex/format/list_box.h"
#include "lodex/util/stream.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace lodex {

class LodexImpl;
class StorageBackendVm;

// An open box of values, untyped. Reads are answered from memory; writes
// change the index at once (events queued before the call returns) and are
// appended to the file on the box's I/O thread.
class BoxBaseImpl : public ListBox, public std::enable_shared_from_this<BoxBaseImpl> {
public:
    BoxBaseImpl(QString name, LodexImpl* engine, CompactionStrategy strategy, std::shared_ptr<StorageBackendVm> backend,
                std::type_index recordType, QString recordTypeName, QObject* context);
    ~BoxBaseImpl() override;

    // The keystore binds stored objects to this box.
    void attach();

    QString name() const override { return m_name; }
    bool isOpen() const { return m_isOpen; }
    std::type_index recordType() const { return m_recordType; }
    const QString& recordTypeName() const { return m_recordTypeName; }
    QString path() const;

    Value get(const Key& key) const override;
    bool containsKey(const Key& key) const override;
    std::vector<Value> values() const;
    std::vector<Key> keys() const;
    std::int64_t length() const;
    // Grows with every change of the contents, however it is made: equal
    // readings mean the same records under the same keys.
    std::uint64_t changeCount() const { return m_keystore.changeCount(); }
    std::vector<std::pair<Key, Value>> toMap() const;

    QCoro::Task<void> put(Key key, Value value);
    QCoro::Task<void> putAll(std::vector<std::pair<Key, Value>> entries);
    // A key or value the file cannot hold, left out of a batch.
    struct Refused {
        Key key;
        QString reason;
    };
    // As putAll, but an entry the file cannot hold is left out (and handed
    // back) instead of refusing the whole batch.
    QCoro::Task<std::vector<Refused>> putAllStorable(std::vector<std::pair<Key, Value>> entries);
    QCoro::Task<void> deleteKey(Key key);
    QCoro::Task<void> deleteAll(std::vector<Key> keys);
    QCoro::Task<std::int64_t> clear();
    QCoro::Task<void> compact();
    Stream<BoxEvent> watch(const std::optional<Key>& key = std::nullopt) const;
    Stream<BoxEventBatch> watchBatches() const;
    QCoro::Task<void> close();

    // New contents for the whole box, checked: a key given twice, or a
    // record bound to another box, is refused here; a key or value the file
    // cannot hold is refused while the new file is written.
    struct Replacement {
        std::vector<std::shared_ptr<Frame>> frames;
        std::vector<FrameMeta> metas; // filled in as the frames are written
    };
    Replacement encodeReplacement(std::vector<std::pair<Key, Value>> entries) const;
    // The steps of LodexImpl::replaceContents: the new file written beside
    // the box file (encoded and appended in pieces of about `pieceBytes`),
    // dropped again, or put in its place (with events for every key removed
    // and every key stored).
    QCoro::Task<void> prepareReplacement(Replacement& replacement, std::int64_t pieceBytes);
    QCoro::Task<void> discardReplacement();
    QCoro::Task<void> applyReplacement(Replacement replacement);

    std::int64_t deletedEntries() const { return m_keystore.deletedEntries(); }
    // What the opening set aside as damaged, if anything.
    std::optional<DamageReport> damage() const;
    Keystore& keystore() { return m_keystore; }
    // Blocks until the box's I/O thread is idle; nothing once it has closed.
    void waitIdle();

private:
    void checkOpen() const;
    // With `skipRefused`, frames that cannot be encoded are left out and
    // returned; otherwise the first one refuses the batch.
    QCoro::Task<std::vector<Refused>> writeBatch(std::vector<std::shared_ptr<Frame>> frames, bool skipRefused = false);

    QString m_name;
    LodexImpl* m_engine;
    CompactionStrategy m_strategy;
    std::shared_ptr<StorageBackendVm> m_backend; // null once closed
    QString m_path;
    std::type_index m_recordType;
    QString m_recordTypeName;
    Keystore m_keystore;
    bool m_isOpen = true;
    std::uint64_t m_nextSequence = 1;
};

} // namespace lodex
