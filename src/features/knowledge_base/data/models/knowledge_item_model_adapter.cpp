/*
 * Maps a KnowledgeItemModel to and from a record of numbered fields. Both directions name each
 * field by its index, so the order of the calls does not matter but the index of a field has to be
 * the same in read and write.
 */
#include "features/knowledge_base/data/models/knowledge_item_model_adapter.h"

#include "core/data/models/model_field_helpers.h"
#include "core/data/record_fields.h"

namespace orvane {

std::shared_ptr<KnowledgeItemModel> KnowledgeItemModelAdapter::read(lodex::BinaryReader& reader)
{
    // The content, the bulk of a knowledge box, is decoded when first read.
    const RecordReader f(reader, "KnowledgeItemModel", {2});
    auto m = std::make_shared<KnowledgeItemModel>();
    m->id = f.requiredString(0);
    m->title = f.requiredString(1);
    m->content = f.requiredText(2);
    m->tags = f.requiredStringList(3);
    m->categoryId = f.optionalString(4);
    m->createdAt = f.requiredDateTime(6);
    m->updatedAt = f.optionalDateTime(7);
    m->iconName = f.optionalString(8);
    m->sortOrder = narrowedToInt(f.optionalInt(9));
    m->tagIds = f.stringListOrEmpty(10);
    // Fields 10, 11, 12 and 14 name a fallback, an empty list or false, where the required ones
    // have none.
    m->isFavorite = f.boolOr(11, false);
    m->isDeleted = f.boolOr(12, false);
    m->version = f.optionalInt(13);
    m->isFullWidth = f.boolOr(14, false);
    return m;
}

void KnowledgeItemModelAdapter::write(lodex::BinaryWriter& writer, const std::shared_ptr<KnowledgeItemModel>& record)
{
    const KnowledgeItemModel& m = *record;
    // The count is given before the fields, so it has to equal the number of field calls below.
    RecordWriter w(writer, kFieldCount);
    w.field(0, m.id);
    w.field(1, m.title);
    w.field(2, m.content.text());
    w.field(3, m.tags);
    w.field(4, m.categoryId);
    w.field(6, m.createdAt);
    w.field(7, m.updatedAt);
    w.field(8, m.iconName);
    w.field(9, m.sortOrder);
    w.field(10, m.tagIds);
    w.field(11, m.isFavorite);
    w.field(14, m.isFullWidth);
    w.field(12, m.isDeleted);
    w.field(13, m.version);
}

} // namespace orvane
