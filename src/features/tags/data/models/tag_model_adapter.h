/*
 * Declares the adapter that ties the tag record to its type id and field count.
 */
#pragma once

#include "features/tags/data/models/tag_model.h"
#include "lodex/registry/type_adapter.h"

namespace orvane {

// Stored layout of TagModel, type id 6, indices 0 to 8.
class TagModelAdapter final : public lodex::TypeAdapter<std::shared_ptr<TagModel>> {
public:
    static constexpr int kTypeId = 6;
    // Handed to the RecordWriter before the fields are written, so it has to grow together with
    // the indices: last index 8, count 9.
    static constexpr int kFieldCount = 9;

    int typeId() const override { return kTypeId; }
    std::shared_ptr<TagModel> read(lodex::BinaryReader& reader) override;
    void write(lodex::BinaryWriter& writer, const std::shared_ptr<TagModel>& record) override;
};

} // namespace orvane
