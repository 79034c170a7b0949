/*
 * Copies the 14 settings fields between the domain entity and its stored form, with no checks or
 * conversions in either direction. A new field has to be added to both functions, or it is lost on
 * the way through the box.
 */
#include "features/settings/data/models/settings_model.h"

namespace orvane {

// Each call makes a new record, so later changes to the entity do not reach what was handed to the
// box.
std::shared_ptr<SettingsModel> SettingsModel::fromEntity(const Settings& s)
{
    auto m = std::make_shared<SettingsModel>();
    m->id = s.id;
    m->locale = s.locale;
    m->themeMode = s.themeMode;
    m->uiScale = s.uiScale;
    m->desktopNavPlacement = s.desktopNavPlacement;
    m->desktopBottomNavFullWidth = s.desktopBottomNavFullWidth;
    m->desktopLeftNavStyle = s.desktopLeftNavStyle;
    m->desktopNavPinned = s.desktopNavPinned;
    m->showTagsButton = s.showTagsButton;
    m->showEditorToolbar = s.showEditorToolbar;
    m->showInProgressAnimation = s.showInProgressAnimation;
    m->inProgressAnimationStyle = s.inProgressAnimationStyle;
    m->createdAt = s.createdAt;
    m->updatedAt = s.updatedAt;
    return m;
}

// The result is an independent value; changing it leaves the stored record as it was.
Settings SettingsModel::toEntity() const
{
    Settings s;
    s.id = id;
    s.locale = locale;
    s.themeMode = themeMode;
    s.uiScale = uiScale;
    s.desktopNavPlacement = desktopNavPlacement;
    s.desktopBottomNavFullWidth = desktopBottomNavFullWidth;
    s.desktopLeftNavStyle = desktopLeftNavStyle;
    s.desktopNavPinned = desktopNavPinned;
    s.showTagsButton = showTagsButton;
    s.showEditorToolbar = showEditorToolbar;
    s.showInProgressAnimation = showInProgressAnimation;
    s.inProgressAnimationStyle = inProgressAnimationStyle;
    s.createdAt = createdAt;
    s.updatedAt = updatedAt;
    return s;
}

} // namespace orvane
