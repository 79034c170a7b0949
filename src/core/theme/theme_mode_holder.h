#pragma once

#include "core/bloc/cubit.h"
#include "core/theme/theme_mode_extension.h"

#include <QCoro/QCoroTask>

namespace orvane {

// The colour theme the user picked, as the settings page reads and changes
// it; the app's theme holder is one.
class ThemeModeHolder : public Cubit<AppThemeMode> {
    Q_OBJECT

public:
    // Shows the mode at once, then stores it. A failed write fails the task;
    // the mode stays shown.
    virtual QCoro::Task<> setTheme(AppThemeMode mode) = 0;

protected:
    using Cubit::Cubit;
};

} // namespace orvane
