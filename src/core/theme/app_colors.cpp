#include "core/theme/app_colors.h"

#include <algorithm>

namespace orvane {
namespace {

// Values are ARGB; roles follow the order of the accessors.
constexpr std::array<QRgb, AppColors::kRoleCount> kLight = {
    0xFFFFFFFF, // surface
    0xFFF9F9FB, // surfaceVariant
    0xFFE5E5EA, // border
    0xFF1D1D1F, // textPrimary
    0xFF6E6E73, // textSecondary
    0xFF98989D, // textTertiary
    0xFF34C759, // success
    0xFFFF9500, // warning
    0xFFFF3B30, // error
    0xFF8E8E93, // statusNotStarted
    0xFF007AFF, // statusInProgress
    0xFF34C759, // statusCompleted
    0xFFFF3B30, // statusCancelled
    0xFF34C759, // priorityLow
    0xFFFF9500, // priorityMedium
    0xFFFF9500, // priorityHigh
    0xFFFF3B30, // priorityCritical
    0xFFFFFFFF, // glassBackground
    0xFFE5E5EA, // glassBorder
    0xFF5E5CE6, // accent
    0xFF8E8E93, // iconInactive
    0xFFF2F2F7, // backgroundGrouped
    0xFFFFFFFF, // surfaceElevated
    0x00000000, // cardBorder
    0xFFFFFFFF, // backgroundAlt
    0x1A000000, // shadow
    0xFFFF3B30, // accentRed
    0xFFFF9500, // accentOrange
    0xFFFFCC00, // accentYellow
    0xFF34C759, // accentGreen
    0xFFFFFFFF, // background
    0xFFAF52DE, // accentPurple
    0xFFFF9500, // activitiesAccent
    0xFF34C759, // tagsAccent
    0xFF007AFF, // knowledgeAccent
    0xFFFFB366, // accentPeach
};

constexpr std::array<QRgb, AppColors::kRoleCount> kDark = {
    0xFF424242, // surface
    0xFF4A4A4A, // surfaceVariant
    0xFF525252, // border
    0xFFFAFAFA, // textPrimary
    0xFFB8B8B8, // textSecondary
    0xFF8A8A8A, // textTertiary
    0xFF1AD648, // success
    0xFFFFFF00, // warning
    0xFFFF0000, // error
    0xFFC7C7CC, // statusNotStarted
    0xFF0A84FF, // statusInProgress
    0xFF1AD648, // statusCompleted
    0xFFFF0000, // statusCancelled
    0xFF1AD648, // priorityLow
    0xFFFFFF00, // priorityMedium
    0xFFF08C00, // priorityHigh
    0xFFFF0000, // priorityCritical
    0xFF1E1E1E, // glassBackground
    0xFF525252, // glassBorder
    0xFF5E5CE6, // accent
    0xFFB8B8B8, // iconInactive
    0xFF282833, // backgroundGrouped
    0xFF2D2D2D, // surfaceElevated
    0x00000000, // cardBorder
    0xFF191919, // backgroundAlt
    0x00000000, // shadow
    0xFFFF0000, // accentRed
    0xFFF08C00, // accentOrange
    0xFFFFFF00, // accentYellow
    0xFF1AD648, // accentGreen
    0xFF1A1A1A, // background
    0xFF9747FF, // accentPurple
    0xFFF08C00, // activitiesAccent
    0xFF1AD648, // tagsAccent
    0xFF0A84FF, // knowledgeAccent
    0xFFFFB366, // accentPeach
};

// The dark palette on a black page background.
constexpr std::array<QRgb, AppColors::kRoleCount> kAmoledBlack = [] {
    auto roles = kDark;
    roles[30] = 0xFF000000; // background
    return roles;
}();

constexpr std::array<const char*, AppColors::kRoleCount> kRoleNames = {
    "surface",
    "surfaceVariant",
    "border",
    "textPrimary",
    "textSecondary",
    "textTertiary",
    "success",
    "warning",
    "error",
    "statusNotStarted",
    "statusInProgress",
    "statusCompleted",
    "statusCancelled",
    "priorityLow",
    "priorityMedium",
    "priorityHigh",
    "priorityCritical",
    "glassBackground",
    "glassBorder",
    "accent",
    "iconInactive",
    "backgroundGrouped",
    "surfaceElevated",
    "cardBorder",
    "backgroundAlt",
    "shadow",
    "accentRed",
    "accentOrange",
    "accentYellow",
    "accentGreen",
    "background",
    "accentPurple",
    "activitiesAccent",
    "tagsAccent",
    "knowledgeAccent",
    "accentPeach",
};

// Truncates like the toolkit's own colour interpolation.
int lerpChannel(int a, int b, double t)
{
    return std::clamp(static_cast<int>(a + (b - a) * t), 0, 255);
}

} // namespace

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    return QColor(lerpChannel(a.red(), b.red(), t), lerpChannel(a.green(), b.green(), t),
        lerpChannel(a.blue(), b.blue(), t), lerpChannel(a.alpha(), b.alpha(), t));
}

AppColors::AppColors()
    : AppColors(kLight)
{
}

AppColors::AppColors(const std::array<QRgb, kRoleCount>& argb)
{
    for (std::size_t i = 0; i < argb.size(); ++i) {
        m_roles[i] = QColor::fromRgba(argb[i]);
    }
}

const AppColors& AppColors::light()
{
    static const AppColors palette(kLight);
    return palette;
}

const AppColors& AppColors::dark()
{
    static const AppColors palette(kDark);
    return palette;
}

const AppColors& AppColors::amoledBlack()
{
    static const AppColors palette(kAmoledBlack);
    return palette;
}

const char* AppColors::roleName(int index)
{
    return kRoleNames.at(static_cast<std::size_t>(index));
}

AppColors AppColors::lerp(const ThemeExtension& other, double t) const
{
    const auto* to = dynamic_cast<const AppColors*>(&other);
    if (to == nullptr) {
        return *this;
    }
    AppColors result = *this;
    for (std::size_t i = 0; i < m_roles.size(); ++i) {
        result.m_roles[i] = lerpColor(m_roles[i], to->m_roles[i], t);
    }
    return result;
}

} // namespace orvane
