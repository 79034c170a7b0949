#pragma once

#include <QString>

#include <optional>

namespace orvane {

// Checks of titles and descriptions; each gives the Russian message of the
// failed check, or none. Lengths count UTF-16 code units.
namespace Validators {

inline constexpr qsizetype kMaxTitleLength = 200;
inline constexpr qsizetype kMaxDescriptionLength = 5000;

std::optional<QString> validateRequired(const QString& text);
std::optional<QString> validateTitle(const QString& text);
std::optional<QString> validateDescription(const QString& text);

} // namespace Validators

} // namespace orvane
