#pragma once

#include "features/activities/domain/entities/activity_enums.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

// What one picker row of the detail form shows for its value: the leading
// glyph (a ligature of the Material Icons font), the label and the palette
// role that colours the glyph.
struct FieldLook {
    QString icon;
    QString label;
    QString colorRole;

    QVariantMap toVariant() const;
    friend bool operator==(const FieldLook&, const FieldLook&) = default;
};

// The looks and labels of the detail form's single-value rows.
class ActivityFieldLooks {
public:
    static FieldLook status(ActivityStatus status);
    static FieldLook type(ActivityType type);
    static FieldLook priority(ActivityPriority priority);
    static FieldLook periodicity(ActivityPeriodicity periodicity);
    // The placeholder glyph and "Выберите иконку" without an icon; the
    // chosen glyph and "Иконка выбрана" with one.
    static FieldLook icon(const std::optional<QString>& iconName);
    static FieldLook notification(std::optional<int> minutesBefore);

    // The reminder row's wording: "За 1 ч 30 мин", "За 24 ч" (the lead-time
    // picker words its rows differently).
    static QString notificationLabel(std::optional<int> minutesBefore);

    // The title field's check: only an absent or empty text is refused; a
    // title of blanks passes here and is refused when it is saved.
    static std::optional<QString> validateTitle(const QString& text);

    static inline const QString kTitleHint = QStringLiteral("Введите название");
    static inline const QString kDescriptionHint = QStringLiteral("Введите описание");
};

} // namespace orvane
