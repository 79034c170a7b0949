/*
 * Holds the tag shown by a page and the last days count, and derives the header's values from
 * them. Setters signal only real changes.
 */
#include "features/tags/presentation/pages/tag_detail_page_state.h"

namespace orvane {

QVariant TagDetailPageState::tagValue() const
{
    return m_tag ? QVariant::fromValue(*m_tag) : QVariant();
}

void TagDetailPageState::setTagValue(const QVariant& tag)
{
    std::optional<Tag> next;
    // Only a QVariant holding exactly a Tag is accepted; another type or an invalid value clears
    // the tag.
    if (tag.metaType() == QMetaType::fromType<Tag>()) {
        next = tag.value<Tag>();
    }
    if (next != m_tag) {
        m_tag = next;
        emit tagChanged();
    }
}

QColor TagDetailPageState::tagColor() const
{
    // The colour is stored in 64 bits, and the cast keeps the low 32: alpha, red, green, blue.
    return m_tag ? QColor::fromRgba(static_cast<QRgb>(m_tag->color)) : QColor();
}

void TagDetailPageState::setDaysCount(int count)
{
    if (count != m_daysCount) {
        m_daysCount = count;
        emit daysCountChanged();
    }
}

} // namespace orvane
