#pragma once

#include "features/settings/data/models/settings_model.h"
#include "lodex/registry/type_adapter.h"

namespace orvane {

// Stored layout of SettingsModel, type id 7, indices 0 to 13, all but
// updatedAt required.
class SettingsModelAdapter final : public lodex::TypeAdapter<std::shared_ptr<SettingsModel>> {
public:
    static constexpr int kTypeId = 7;
    static constexpr int kFieldCount = 14;

    int typeId() const override { return kTypeId; }
    std::shared_ptr<SettingsModel> read(lodex::BinaryReader& reader) override;
    void write(lodex::BinaryWriter& writer, const std::shared_ptr<SettingsModel>& record) override;
};

} // namespace orvane
