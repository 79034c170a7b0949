#pragma once

#include "core/utils/clock.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// The single record of the user's interface settings.
struct Settings {
    static inline const QString kId = QStringLiteral("app_settings");

    QString id = kId;
    QString locale = QStringLiteral("ru");
    QString themeMode = QStringLiteral("system"); // "system", "light", "dark", "amoledBlack"
    double uiScale = 1.0;
    QString desktopNavPlacement = QStringLiteral("bottom"); // "bottom" or "left"
    bool desktopBottomNavFullWidth = false;
    // "floatingCompact", "fullHeightCompact" or "fullHeightWide"
    QString desktopLeftNavStyle = QStringLiteral("fullHeightCompact");
    bool desktopNavPinned = false;
    bool showTagsButton = true;
    bool showEditorToolbar = true;
    bool showInProgressAnimation = true;
    QString inProgressAnimationStyle = QStringLiteral("candyCane"); // "candyCane" or "singleArc"
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};

    // The record of a fresh install: the defaults above, created now.
    static Settings defaults(const Clock& clock);

    struct Changes {
        std::optional<double> uiScale{};
        std::optional<QString> desktopNavPlacement{};
        std::optional<bool> desktopBottomNavFullWidth{};
        std::optional<QString> desktopLeftNavStyle{};
        std::optional<bool> desktopNavPinned{};
        std::optional<bool> showEditorToolbar{};
        std::optional<bool> showInProgressAnimation{};
        std::optional<QString> inProgressAnimationStyle{};
        std::optional<QDateTime> updatedAt{};
    };
    // id, locale, themeMode, showTagsButton and createdAt are always copied.
    Settings copyWith(const Changes& changes) const;

    friend bool operator==(const Settings& a, const Settings& b) = default;
};

} // namespace orvane
