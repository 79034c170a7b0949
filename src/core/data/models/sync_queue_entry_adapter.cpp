/*
 * Stores a queue entry as four indexed fields and rebuilds it from them.
 */
#include "core/data/models/sync_queue_entry_adapter.h"

#include "core/data/record_fields.h"

namespace orvane {

std::shared_ptr<SyncQueueEntry> SyncQueueEntryAdapter::read(lodex::BinaryReader& reader)
{
    // Constructing the reader consumes the whole record, so the order in which the arguments below
    // are evaluated cannot matter.
    const RecordReader f(reader, "SyncQueueEntry");
    return std::make_shared<SyncQueueEntry>(f.requiredString(0), f.requiredString(1), f.requiredString(2),
                                            f.requiredDateTime(3));
}

void SyncQueueEntryAdapter::write(lodex::BinaryWriter& writer, const std::shared_ptr<SyncQueueEntry>& record)
{
    // The count goes out first and must equal the field calls below.
    RecordWriter w(writer, kFieldCount);
    w.field(0, record->id);
    w.field(1, record->type);
    w.field(2, record->entityId);
    w.field(3, record->addedAt);
}

} // namespace orvane
