/*
 * Converts a tag record to and from numbered fields of a binary store. Reading and writing are
 * mirror images: each index stands for the same member in both methods, so a change to one needs
 * the same change in the other.
 */
#include "features/tags/data/models/tag_model_adapter.h"

#include "core/data/models/model_field_helpers.h"
#include "core/data/record_fields.h"

namespace orvane {

std::shared_ptr<TagModel> TagModelAdapter::read(lodex::BinaryReader& reader)
{
    const RecordReader f(reader, "TagModel");
    // Filled on the heap because the adapter's record type is a shared pointer, which the caller
    // receives.
    auto m = std::make_shared<TagModel>();
    m->id = f.requiredString(0);
    m->name = f.requiredString(1);
    m->color = f.requiredInt(2);
    m->iconName = f.optionalString(3);
    m->sortOrder = narrowedToInt(f.optionalInt(4));
    m->createdAt = f.requiredDateTime(5);
    m->updatedAt = f.optionalDateTime(6);
    m->isDeleted = f.boolOr(7, false);
    m->version = f.optionalInt(8);
    return m;
}

void TagModelAdapter::write(lodex::BinaryWriter& writer, const std::shared_ptr<TagModel>& record)
{
    // The pointer is dereferenced unchecked, so the record must not be null.
    const TagModel& m = *record;
    RecordWriter w(writer, kFieldCount);
    w.field(0, m.id);
    w.field(1, m.name);
    w.field(2, m.color);
    w.field(3, m.iconName);
    w.field(4, m.sortOrder);
    w.field(5, m.createdAt);
    w.field(6, m.updatedAt);
    w.field(7, m.isDeleted);
    w.field(8, m.version);
}

} // namespace orvane
