/*
 * Converts an activity between the model's members and the numbered fields of a Lodex binary
 * record. Indices, not positions, tie the two methods together: write emits some fields in a
 * different order from the one read asks for them in. The numbering has gaps, and a new field
 * needs a fresh index in both methods as well as a higher field count.
 */
#include "features/activities/data/models/activity_model_adapter.h"

#include "core/data/models/model_field_helpers.h"
#include "core/data/record_fields.h"

namespace orvane {

std::shared_ptr<ActivityModel> ActivityModelAdapter::read(lodex::BinaryReader& reader)
{
    const RecordReader f(reader, "ActivityModel");
    auto m = std::make_shared<ActivityModel>();
    m->id = f.requiredString(0);
    m->title = f.requiredString(1);
    m->description = f.requiredString(2);
    m->type = f.requiredInt(3);
    m->status = f.requiredInt(4);
    m->priority = f.requiredInt(5);
    m->periodicity = f.requiredInt(6);
    m->dueDate = f.optionalDateTime(7);
    m->dueTime = f.optionalDateTime(8);
    m->iconName = f.optionalString(9);
    m->createdAt = f.requiredDateTime(12);
    m->updatedAt = f.optionalDateTime(13);
    m->endDate = f.optionalDateTime(14);
    m->endTime = f.optionalDateTime(15);
    // A record without this list yields an empty one, as the member is a plain list and cannot
    // express absence.
    m->knowledgeItemIds = f.stringListOrEmpty(16);
    m->lastCompletedOn = f.optionalDateTime(18);
    m->sortOrder = narrowedToInt(f.optionalInt(19));
    m->tagIds = f.stringListOrEmpty(20);
    m->repeatDays = f.intListOrEmpty(21);
    m->repeatEndDate = f.optionalDateTime(22);
    // The fallbacks given here and for the flags below match the model's member initializers: an
    // interval of 1, not pinned, not deleted, and shown in all three views.
    m->repeatInterval = static_cast<int>(f.intOr(23, 1));
    m->pinnedToTimeline = f.boolOr(24, false);
    m->isDeleted = f.boolOr(25, false);
    m->completedDates = f.dateTimeListOrEmpty(26);
    m->showOnTimeline = f.boolOr(27, true);
    m->showInList = f.boolOr(28, true);
    m->showInCategories = f.boolOr(29, true);
    m->colorValue = f.optionalInt(30);
    // The server version stays empty when the record has none, which is also how fromEntity leaves
    // it.
    m->version = f.optionalInt(31);
    m->notificationMinutesBefore = narrowedToInt(f.optionalInt(32));
    m->repeatCount = narrowedToInt(f.optionalInt(33));
    m->monthlyPattern = f.optionalInt(34);
    m->weekOfMonth = narrowedToInt(f.optionalInt(35));
    m->rootSeriesId = f.optionalString(36);
    m->originalDueDate = f.optionalDateTime(37);
    m->overrideDueTime = f.optionalDateTime(38);
    m->overrideEndTime = f.optionalDateTime(39);
    m->overrideNotificationMinutesBefore = narrowedToInt(f.optionalInt(40));
    m->overrideTitle = f.optionalString(41);
    m->overrideIconName = f.optionalString(42);
    return m;
}

void ActivityModelAdapter::write(lodex::BinaryWriter& writer, const std::shared_ptr<ActivityModel>& record)
{
    // The record is dereferenced at once, so the pointer must not be null.
    const ActivityModel& m = *record;
    // The count is the number of fields written, not the highest index plus one: 0 to 42 is 43
    // indices, less the three retired ones, which gives 40.
    RecordWriter w(writer, kFieldCount);
    w.field(0, m.id);
    w.field(1, m.title);
    w.field(2, m.description);
    w.field(3, m.type);
    w.field(4, m.status);
    w.field(5, m.priority);
    w.field(6, m.periodicity);
    w.field(7, m.dueDate);
    w.field(8, m.dueTime);
    w.field(9, m.iconName);
    w.field(12, m.createdAt);
    w.field(13, m.updatedAt);
    w.field(14, m.endDate);
    w.field(15, m.endTime);
    w.field(16, m.knowledgeItemIds);
    w.field(18, m.lastCompletedOn);
    w.field(19, m.sortOrder);
    w.field(20, m.tagIds);
    w.field(21, m.repeatDays);
    w.field(22, m.repeatEndDate);
    w.field(23, m.repeatInterval);
    w.field(24, m.pinnedToTimeline);
    // Indices 27 to 29 go out before 26 and 25, and 31 follows 35 further down. Keep each number
    // with its member if these lines are moved.
    w.field(27, m.showOnTimeline);
    w.field(28, m.showInList);
    w.field(29, m.showInCategories);
    w.field(26, m.completedDates);
    w.field(25, m.isDeleted);
    w.field(30, m.colorValue);
    w.field(32, m.notificationMinutesBefore);
    w.field(33, m.repeatCount);
    w.field(34, m.monthlyPattern);
    w.field(35, m.weekOfMonth);
    w.field(31, m.version);
    w.field(36, m.rootSeriesId);
    w.field(37, m.originalDueDate);
    w.field(38, m.overrideDueTime);
    w.field(39, m.overrideEndTime);
    w.field(40, m.overrideNotificationMinutesBefore);
    w.field(41, m.overrideTitle);
    // The model's remaining six overrides end here unwritten, so a record read back has them
    // empty.
    w.field(42, m.overrideIconName);
}

} // namespace orvane
