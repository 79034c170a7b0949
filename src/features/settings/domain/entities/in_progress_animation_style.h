#pragma once

#include <QString>

namespace orvane {

enum class InProgressAnimationStyle { candyCane = 0, singleArc = 1 };

// "candyCane" / "singleArc".
QString enumName(InProgressAnimationStyle value);
// "InProgressAnimationStyle.candyCane".
QString toString(InProgressAnimationStyle value);
// The stored name: "candyCane" selects candyCane, any other name singleArc.
InProgressAnimationStyle inProgressAnimationStyleFromName(const QString& name);

} // namespace orvane
