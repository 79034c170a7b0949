/*
 * Stores the older preferences record as fields numbered 0 to 10, with the same indices in read
 * and write. The fallbacks in read equal the member defaults of UserPreferencesModel, so a record
 * that lacks those fields reads like a new object.
 */
#include "features/settings/data/models/user_preferences_model_adapter.h"

#include "core/data/record_fields.h"

namespace orvane {

std::shared_ptr<UserPreferencesModel> UserPreferencesModelAdapter::read(lodex::BinaryReader& reader)
{
    const RecordReader f(reader, "UserPreferencesModel");
    auto m = std::make_shared<UserPreferencesModel>(f.requiredInt(0));
    // Stays empty when absent; the settings migration then chooses "ru".
    m->locale = f.optionalString(1);
    m->desktopNavPosition = f.intOr(2, 0);
    m->desktopBottomNavFullWidth = f.boolOr(3, false);
    m->desktopLeftNavStyle = f.intOr(4, 1);
    m->desktopNavPinned = f.boolOr(5, true);
    m->showTagsButton = f.boolOr(6, true);
    m->showInProgressAnimation = f.boolOr(7, true);
    m->inProgressAnimationStyle = f.intOr(8, 0);
    m->uiScale = f.doubleOr(9, 1.0);
    // Index 10 here but 9 in the settings record, so the two layouts cannot be exchanged.
    m->showEditorToolbar = f.boolOr(10, true);
    return m;
}

void UserPreferencesModelAdapter::write(lodex::BinaryWriter& writer,
                                        const std::shared_ptr<UserPreferencesModel>& record)
{
    const UserPreferencesModel& m = *record;
    RecordWriter w(writer, kFieldCount);
    w.field(0, m.themeMode);
    w.field(1, m.locale);
    w.field(2, m.desktopNavPosition);
    w.field(3, m.desktopBottomNavFullWidth);
    w.field(4, m.desktopLeftNavStyle);
    w.field(5, m.desktopNavPinned);
    w.field(6, m.showTagsButton);
    w.field(7, m.showInProgressAnimation);
    w.field(8, m.inProgressAnimationStyle);
    w.field(9, m.uiScale);
    w.field(10, m.showEditorToolbar);
}

} // namespace orvane
