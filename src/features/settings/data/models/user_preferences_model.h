#pragma once

#include "lodex/lodex_object.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvane {

// The older preferences record (key "user_preferences" of the box
// "preferences"). The theme holder still keeps its theme mode here; the
// settings migration copies the rest into the settings record once.
class UserPreferencesModel final : public lodex::LodexObject {
public:
    static inline const QString kKey = QStringLiteral("user_preferences");

    explicit UserPreferencesModel(qint64 themeMode = 0) : themeMode(themeMode) { }

    qint64 themeMode; // 0 system, 1 light, 2 dark, 3 amoledBlack
    std::optional<QString> locale;
    qint64 desktopNavPosition = 0; // 0 left, other bottom
    bool desktopBottomNavFullWidth = false;
    qint64 desktopLeftNavStyle = 1; // 0 floatingCompact, 1 fullHeightCompact, 2 fullHeightWide
    bool desktopNavPinned = true;
    bool showTagsButton = true;
    bool showInProgressAnimation = true;
    qint64 inProgressAnimationStyle = 0; // 0 candyCane, other singleArc
    double uiScale = 1.0;
    bool showEditorToolbar = true;

    // A fresh copy with a new theme mode index; every other field kept.
    std::shared_ptr<UserPreferencesModel> copyWith(qint64 newThemeMode) const
    {
        auto m = std::make_shared<UserPreferencesModel>(*this);
        m->themeMode = newThemeMode;
        return m;
    }
};

} // namespace orvane
