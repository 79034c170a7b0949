/*
 * Ties the queue entry to its type id and field count for the registry.
 */
#pragma once

#include "core/data/models/sync_queue_entry.h"
#include "lodex/registry/type_adapter.h"

#include <memory>

namespace orvane {

// Stored layout of SyncQueueEntry, type id 10, four required fields.
class SyncQueueEntryAdapter final : public lodex::TypeAdapter<std::shared_ptr<SyncQueueEntry>> {
public:
    // Registration looks this id up first and skips the adapter when it is taken.
    static constexpr int kTypeId = 10;
    // Tells the reader how many index and value pairs follow.
    static constexpr int kFieldCount = 4;

    int typeId() const override { return kTypeId; }
    std::shared_ptr<SyncQueueEntry> read(lodex::BinaryReader& reader) override;
    void write(lodex::BinaryWriter& writer, const std::shared_ptr<SyncQueueEntry>& record) override;
};

} // namespace orvane
