#pragma once

#include "features/settings/data/models/user_preferences_model.h"
#include "lodex/registry/type_adapter.h"

namespace orvane {

// Stored layout of UserPreferencesModel, type id 4, indices 0 to 10; only the
// theme mode is required.
class UserPreferencesModelAdapter final : public lodex::TypeAdapter<std::shared_ptr<UserPreferencesModel>> {
public:
    static constexpr int kTypeId = 4;
    static constexpr int kFieldCount = 11;

    int typeId() const override { return kTypeId; }
    std::shared_ptr<UserPreferencesModel> read(lodex::BinaryReader& reader) override;
    void write(lodex::BinaryWriter& writer, const std::shared_ptr<UserPreferencesModel>& record) override;
};

} // namespace orvane
