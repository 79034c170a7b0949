/*
 * Holds a palette as one array of colours and offers it by name to C++ and QML, and by index to
 * generic code. The index is what ties things together: each getter, the ARGB tables and the name
 * table in app_colors.cpp must agree on the same order. lerp() walks two palettes in that order
 * and blends each pair with lerpColor(), giving a new value and leaving both sources untouched.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace orvane {

// Base of the values a theme may carry besides its standard look; a theme
// interpolates each of its extensions while it animates between modes.
class ThemeExtension {
public:
    // Also makes the type polymorphic, which the dynamic_cast in AppColors::lerp() relies on.
    virtual ~ThemeExtension() = default;
};

// The 36 colour roles every screen draws with. Three constant palettes:
// light (also the fallback), dark and AMOLED black, which differs from dark
// only in the page background.
class AppColors final : public ThemeExtension {
    // A gadget exposes properties without being a QObject, so palettes stay plain copyable values.
    // It has no change signals: new colours reach QML as a whole new value, hence CONSTANT on each
    // property.
    Q_GADGET
    QML_VALUE_TYPE(appColors)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor surfaceVariant READ surfaceVariant CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor textTertiary READ textTertiary CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor statusNotStarted READ statusNotStarted CONSTANT)
    Q_PROPERTY(QColor statusInProgress READ statusInProgress CONSTANT)
    Q_PROPERTY(QColor statusCompleted READ statusCompleted CONSTANT)
    Q_PROPERTY(QColor statusCancelled READ statusCancelled CONSTANT)
    Q_PROPERTY(QColor priorityLow READ priorityLow CONSTANT)
    Q_PROPERTY(QColor priorityMedium READ priorityMedium CONSTANT)
    Q_PROPERTY(QColor priorityHigh READ priorityHigh CONSTANT)
    Q_PROPERTY(QColor priorityCritical READ priorityCritical CONSTANT)
    Q_PROPERTY(QColor glassBackground READ glassBackground CONSTANT)
    Q_PROPERTY(QColor glassBorder READ glassBorder CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor iconInactive READ iconInactive CONSTANT)
    Q_PROPERTY(QColor backgroundGrouped READ backgroundGrouped CONSTANT)
    Q_PROPERTY(QColor surfaceElevated READ surfaceElevated CONSTANT)
    Q_PROPERTY(QColor cardBorder READ cardBorder CONSTANT)
    Q_PROPERTY(QColor backgroundAlt READ backgroundAlt CONSTANT)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)
    Q_PROPERTY(QColor accentRed READ accentRed CONSTANT)
    Q_PROPERTY(QColor accentOrange READ accentOrange CONSTANT)
    Q_PROPERTY(QColor accentYellow READ accentYellow CONSTANT)
    Q_PROPERTY(QColor accentGreen READ accentGreen CONSTANT)
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor accentPurple READ accentPurple CONSTANT)
    Q_PROPERTY(QColor activitiesAccent READ activitiesAccent CONSTANT)
    Q_PROPERTY(QColor tagsAccent READ tagsAccent CONSTANT)
    Q_PROPERTY(QColor knowledgeAccent READ knowledgeAccent CONSTANT)
    Q_PROPERTY(QColor accentPeach READ accentPeach CONSTANT)

public:
    // Sizes the colour tables, the name table and m_roles. Raising it without adding rows still
    // compiles: the missing colours become transparent black and the missing names null pointers.
    static constexpr int kRoleCount = 36;

    // The light palette, so that a default-constructed value is the fallback.
    AppColors();

    // Each palette is built on its first call and lives until the program ends, so the reference
    // may be kept.
    static const AppColors& light();
    static const AppColors& dark();
    static const AppColors& amoledBlack();

    // The number is the row in the tables. A role inserted in the middle shifts every later one,
    // so appending at the end touches the least.
    QColor surface() const { return m_roles[0]; }
    QColor surfaceVariant() const { return m_roles[1]; }
    QColor border() const { return m_roles[2]; }
    QColor textPrimary() const { return m_roles[3]; }
    QColor textSecondary() const { return m_roles[4]; }
    QColor textTertiary() const { return m_roles[5]; }
    QColor success() const { return m_roles[6]; }
    QColor warning() const { return m_roles[7]; }
    QColor error() const { return m_roles[8]; }
    QColor statusNotStarted() const { return m_roles[9]; }
    QColor statusInProgress() const { return m_roles[10]; }
    QColor statusCompleted() const { return m_roles[11]; }
    QColor statusCancelled() const { return m_roles[12]; }
    QColor priorityLow() const { return m_roles[13]; }
    // Equal to priorityHigh in the light palette (0xFFFF9500) but not in the dark one, where
    // medium is yellow and high orange.
    QColor priorityMedium() const { return m_roles[14]; }
    QColor priorityHigh() const { return m_roles[15]; }
    QColor priorityCritical() const { return m_roles[16]; }
    QColor glassBackground() const { return m_roles[17]; }
    QColor glassBorder() const { return m_roles[18]; }
    QColor accent() const { return m_roles[19]; }
    QColor iconInactive() const { return m_roles[20]; }
    QColor backgroundGrouped() const { return m_roles[21]; }
    QColor surfaceElevated() const { return m_roles[22]; }
    // Alpha is 0 in all three palettes, so this border paints nothing.
    QColor cardBorder() const { return m_roles[23]; }
    QColor backgroundAlt() const { return m_roles[24]; }
    // Light uses black at alpha 0x1A, 26 of 255 or about 10 %; the dark palettes have alpha 0 and
    // so no visible shadow.
    QColor shadow() const { return m_roles[25]; }
    QColor accentRed() const { return m_roles[26]; }
    QColor accentOrange() const { return m_roles[27]; }
    QColor accentYellow() const { return m_roles[28]; }
    QColor accentGreen() const { return m_roles[29]; }
    // The AMOLED table overrides this role by its number, 30, so moving it means changing that
    // index as well.
    QColor background() const { return m_roles[30]; }
    QColor accentPurple() const { return m_roles[31]; }
    QColor activitiesAccent() const { return m_roles[32]; }
    QColor tagsAccent() const { return m_roles[33]; }
    QColor knowledgeAccent() const { return m_roles[34]; }
    QColor accentPeach() const { return m_roles[35]; }

    // Roles by their position in the table (0-based), for generic code.
    QColor role(int index) const { return m_roles.at(static_cast<std::size_t>(index)); }
    // Shares its index with role(), and is bounds-checked in the same way: 36 throws
    // std::out_of_range, and so does -1, which turns into a huge unsigned value.
    static const char* roleName(int index);

    // Every role moved linearly (each channel, alpha included) towards the
    // other palette; any other extension leaves this palette unchanged.
    AppColors lerp(const ThemeExtension& other, double t) const;
    // The typed argument means the cast inside lerp() succeeds. Halfway from light to dark, the
    // red of surface goes from 255 to 66 and gives 160, as 160.5 is truncated. A t outside 0 to 1
    // overshoots, but each channel is clamped to 0..255.
    Q_INVOKABLE orvane::AppColors lerpTo(const orvane::AppColors& other, double t) const { return lerp(other, t); }

    bool operator==(const AppColors& other) const { return m_roles == other.m_roles; }
    bool operator!=(const AppColors& other) const { return !(*this == other); }

private:
    // Private, so palettes start from the fixed tables. The values are read with their alpha,
    // which the see-through roles need.
    explicit AppColors(const std::array<QRgb, kRoleCount>& argb);

    std::array<QColor, kRoleCount> m_roles;
};

// Interpolation of one colour, channel by channel, as the palettes use it.
QColor lerpColor(const QColor& a, const QColor& b, double t);

} // namespace orvane
