/*
 * Converts an activity exception between the model's members and the numbered fields of a Lodex
 * binary record. The two methods mirror each other: a member has the same index in both, so a
 * number changed in one must change in the other, and records already stored keep the numbers they
 * were written under.
 */
#include "features/activities/data/models/activity_exception_model_adapter.h"

#include "core/data/models/model_field_helpers.h"
#include "core/data/record_fields.h"

namespace orvane {

std::shared_ptr<ActivityExceptionModel> ActivityExceptionModelAdapter::read(lodex::BinaryReader& reader)
{
    const RecordReader f(reader, "ActivityExceptionModel");
    auto m = std::make_shared<ActivityExceptionModel>();
    m->id = f.requiredString(0);
    m->activityId = f.requiredString(1);
    m->originalDate = f.requiredDateTime(2);
    m->overrideDueTime = f.optionalDateTime(3);
    m->overrideEndTime = f.optionalDateTime(4);
    // Integers are read as 64-bit values, but this member holds an int, hence the narrowing step.
    m->overrideNotificationMinutesBefore = narrowedToInt(f.optionalInt(5));
    m->overrideTitle = f.optionalString(6);
    m->overrideIconName = f.optionalString(7);
    m->isDeleted = f.boolOr(8, false);
    m->createdAt = f.requiredDateTime(9);
    m->updatedAt = f.requiredDateTime(10);
    m->overrideDescription = f.optionalString(11);
    // Type and priority stay raw indices here, so hasOutOfRangeIndex can still notice an odd one
    // before toEntity clamps it.
    m->overrideType = f.optionalInt(12);
    m->overridePriority = f.optionalInt(13);
    m->overrideColorValue = f.optionalInt(14);
    // Both lists stay optional, which keeps an absent override apart from a stored empty list.
    m->overrideTagIds = f.optionalStringList(15);
    m->overrideKnowledgeItemIds = f.optionalStringList(16);
    return m;
}

void ActivityExceptionModelAdapter::write(lodex::BinaryWriter& writer,
                                          const std::shared_ptr<ActivityExceptionModel>& record)
{
    // The record is dereferenced at once, so the pointer must not be null.
    const ActivityExceptionModel& m = *record;
    RecordWriter w(writer, kFieldCount);
    w.field(0, m.id);
    w.field(1, m.activityId);
    w.field(2, m.originalDate);
    w.field(3, m.overrideDueTime);
    w.field(4, m.overrideEndTime);
    w.field(5, m.overrideNotificationMinutesBefore);
    w.field(6, m.overrideTitle);
    w.field(7, m.overrideIconName);
    w.field(8, m.isDeleted);
    w.field(9, m.createdAt);
    w.field(10, m.updatedAt);
    w.field(11, m.overrideDescription);
    w.field(12, m.overrideType);
    w.field(13, m.overridePriority);
    w.field(14, m.overrideColorValue);
    w.field(15, m.overrideTagIds);
    w.field(16, m.overrideKnowledgeItemIds);
}

} // namespace orvane
