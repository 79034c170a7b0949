#pragma once

#include "core/navigation/navigation_enums.h"
#include "core/theme/theme_mode_extension.h"
#include "features/settings/domain/entities/settings.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace orvane {

class OverlayEntry;
class OverlayHost;

// The theme sheet: the four modes with their labels and icons.
class ThemePickerDialog {
public:
    static inline const QString kSource = QStringLiteral("qrc:/Orvane/ThemePickerSheet.qml");

    // system, light, dark, amoledBlack.
    static QList<AppThemeMode> order();
    static QString label(AppThemeMode mode);
    static QString icon(AppThemeMode mode);

    // Opens the sheet over the host with the page's controller, which
    // takes the choice; the selected mode is the one of this moment.
    static OverlayEntry* show(OverlayHost& host, QObject* page, AppThemeMode current);
};

// The panel sheet: where the desktop navigation stands and how it looks.
class DesktopPanelSettingsDialog {
public:
    static inline const QString kSource = QStringLiteral("qrc:/Orvane/DesktopPanelSheet.qml");

    // floatingCompact, fullHeightCompact, fullHeightWide.
    static QList<navigation::DesktopLeftNavStyle> leftStyles();
    static QString leftStyleLabel(navigation::DesktopLeftNavStyle style);
    // "Слева • " and the left style as read, or "Снизу • " and the width.
    static QString getSubtitle(const Settings& settings);

    // Opens the sheet; its content follows the page's controller.
    static OverlayEntry* show(OverlayHost& host, QObject* page);
};

} // namespace orvane
