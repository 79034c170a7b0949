/*
 * Converts the animation style to text and back without a failure path: the comparison is
 * case-sensitive, and an empty or unknown name gives singleArc. Text from toString does not read
 * back, since "InProgressAnimationStyle.candyCane" also gives singleArc.
 */
#include "features/settings/domain/entities/in_progress_animation_style.h"

namespace orvane {

QString enumName(InProgressAnimationStyle value)
{
    return value == InProgressAnimationStyle::candyCane ? QStringLiteral("candyCane")
                                                        : QStringLiteral("singleArc");
}

QString toString(InProgressAnimationStyle value)
{
    return QStringLiteral("InProgressAnimationStyle.") + enumName(value);
}

InProgressAnimationStyle inProgressAnimationStyleFromName(const QString& name)
{
    return name == QLatin1String("candyCane") ? InProgressAnimationStyle::candyCane
                                              : InProgressAnimationStyle::singleArc;
}

} // namespace orvane
