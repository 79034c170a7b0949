/*
 * Declares the record kept in the settings box, with conversions from and to the domain entity.
 */
#pragma once

#include "features/settings/domain/entities/settings.h"
#include "lodex/lodex_object.h"

#include <memory>

namespace orvane {

// The stored form of the settings record: the entity's 14 fields as they are.
class SettingsModel final : public lodex::LodexObject {
public:
    QString id;
    QString locale;
    QString themeMode;
    // The initial values matter only for a bare object; fromEntity and the adapter's read
    // overwrite every field.
    double uiScale = 1.0;
    QString desktopNavPlacement;
    bool desktopBottomNavFullWidth = false;
    QString desktopLeftNavStyle;
    bool desktopNavPinned = false;
    bool showTagsButton = true;
    bool showEditorToolbar = true;
    bool showInProgressAnimation = true;
    QString inProgressAnimationStyle;
    QDateTime createdAt;
    // Empty when no update time is known; updateSettings sets it.
    std::optional<QDateTime> updatedAt;

    static std::shared_ptr<SettingsModel> fromEntity(const Settings& settings);
    Settings toEntity() const;
};

} // namespace orvane
