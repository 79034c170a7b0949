/*
 * Checks title and description text and returns the message of the first failed rule, or nullopt
 * when the text passes. A title must hold something besides white space before its length is
 * looked at; a description is limited in length only.
 */
#include "core/utils/validators.h"

namespace orvane::Validators {

namespace {

// Unicode White_Space plus the byte-order mark, which pasted text often
// carries at its start.
bool isTrimmable(char16_t c)
{
    switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D:
    case 0x0020: case 0x0085: case 0x00A0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
    case 0xFEFF:
        return true;
    default:
        // The zero-width space 0x200B lies just past this range, so it counts as content.
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool isBlank(const QString& text)
{
    for (QChar c : text) {
        if (!isTrimmable(c.unicode())) {
            return false;
        }
    }
    // Empty text gets here without a pass of the loop and counts as blank.
    return true;
}

} // namespace

std::optional<QString> validateRequired(const QString& text)
{
    if (isBlank(text)) {
        return QStringLiteral("Название не может быть пустым");
    }
    return std::nullopt;
}

std::optional<QString> validateTitle(const QString& text)
{
    if (auto required = validateRequired(text)) {
        return required;
    }
    // Spaces at the ends count too: 200 units pass, 201 fail.
    if (text.size() > kMaxTitleLength) {
        return QStringLiteral("Название должно содержать максимум 200 символов");
    }
    return std::nullopt;
}

std::optional<QString> validateDescription(const QString& text)
{
    if (text.size() > kMaxDescriptionLength) {
        return QStringLiteral("Описание должно содержать максимум 5000 символов");
    }
    return std::nullopt;
}

} // namespace orvane::Validators
