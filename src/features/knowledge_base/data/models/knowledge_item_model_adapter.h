/*
 * Declares the adapter that reads and writes knowledge items held by shared pointer.
 */
#pragma once

#include "features/knowledge_base/data/models/knowledge_item_model.h"
#include "lodex/registry/type_adapter.h"

namespace orvane {

// Stored layout of KnowledgeItemModel, type id 2. Index 5 is retired.
class KnowledgeItemModelAdapter final : public lodex::TypeAdapter<std::shared_ptr<KnowledgeItemModel>> {
public:
    static constexpr int kTypeId = 2;
    // Indexes run from 0 to 14 with a gap at 5, so the highest index equals the count.
    static constexpr int kFieldCount = 14;

    int typeId() const override { return kTypeId; }
    std::shared_ptr<KnowledgeItemModel> read(lodex::BinaryReader& reader) override;
    void write(lodex::BinaryWriter& writer, const std::shared_ptr<KnowledgeItemModel>& record) override;
};

} // namespace orvane
