/*
 * Stores the settings record as fields numbered 0 to 13. The index alone ties a stored value to
 * its member, so read and write have to agree on each one, and changing an index would misread
 * records already stored.
 */
#include "features/settings/data/models/settings_model_adapter.h"

#include "core/data/record_fields.h"

namespace orvane {

std::shared_ptr<SettingsModel> SettingsModelAdapter::read(lodex::BinaryReader& reader)
{
    const RecordReader f(reader, "SettingsModel");
    auto m = std::make_shared<SettingsModel>();
    m->id = f.requiredString(0);
    m->locale = f.requiredString(1);
    m->themeMode = f.requiredString(2);
    m->uiScale = f.requiredDouble(3);
    m->desktopNavPlacement = f.requiredString(4);
    m->desktopBottomNavFullWidth = f.requiredBool(5);
    m->desktopLeftNavStyle = f.requiredString(6);
    m->desktopNavPinned = f.requiredBool(7);
    m->showTagsButton = f.requiredBool(8);
    m->showEditorToolbar = f.requiredBool(9);
    m->showInProgressAnimation = f.requiredBool(10);
    m->inProgressAnimationStyle = f.requiredString(11);
    m->createdAt = f.requiredDateTime(12);
    m->updatedAt = f.optionalDateTime(13);
    return m;
}

void SettingsModelAdapter::write(lodex::BinaryWriter& writer, const std::shared_ptr<SettingsModel>& record)
{
    const SettingsModel& m = *record;
    // The count announced here has to match the field calls below: indices 0 to 13 make 14.
    RecordWriter w(writer, kFieldCount);
    w.field(0, m.id);
    w.field(1, m.locale);
    w.field(2, m.themeMode);
    w.field(3, m.uiScale);
    w.field(4, m.desktopNavPlacement);
    w.field(5, m.desktopBottomNavFullWidth);
    w.field(6, m.desktopLeftNavStyle);
    w.field(7, m.desktopNavPinned);
    w.field(8, m.showTagsButton);
    w.field(9, m.showEditorToolbar);
    w.field(10, m.showInProgressAnimation);
    w.field(11, m.inProgressAnimationStyle);
    w.field(12, m.createdAt);
    // Passed on even when empty, so the number of fields stays at 14; read takes it back as
    // optional.
    w.field(13, m.updatedAt);
}

} // namespace orvane
