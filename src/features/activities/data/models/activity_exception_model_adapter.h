/*
 * Declares how Lodex reads and writes activity exceptions held by shared pointer.
 */
#pragma once

#include "features/activities/data/models/activity_exception_model.h"
#include "lodex/registry/type_adapter.h"

namespace orvane {

// Stored layout of ActivityExceptionModel, type id 11, indices 0 to 16.
class ActivityExceptionModelAdapter final : public lodex::TypeAdapter<std::shared_ptr<ActivityExceptionModel>> {
public:
    static constexpr int kTypeId = 11;
    // Must equal the number of fields that write emits: indices 0 to 16 make 17.
    static constexpr int kFieldCount = 17;

    int typeId() const override { return kTypeId; }
    std::shared_ptr<ActivityExceptionModel> read(lodex::BinaryReader& reader) override;
    void write(lodex::BinaryWriter& writer, const std::shared_ptr<ActivityExceptionModel>& record) override;
};

} // namespace orvane
