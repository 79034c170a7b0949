#pragma once

#include "features/activities/data/models/activity_model.h"
#include "lodex/registry/type_adapter.h"

namespace orvane {

// Stored layout of ActivityModel, type id 1. Indices 10, 11 and 17 are
// retired; the six overrides without an index are never stored.
class ActivityModelAdapter final : public lodex::TypeAdapter<std::shared_ptr<ActivityModel>> {
public:
    static constexpr int kTypeId = 1;
    static constexpr int kFieldCount = 40;

    int typeId() const override { return kTypeId; }
    std::shared_ptr<ActivityModel> read(lodex::BinaryReader& reader) override;
    void write(lodex::BinaryWriter& writer, const std::shared_ptr<ActivityModel>& record) override;
};

} // namespace orvane
