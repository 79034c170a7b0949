#pragma once

#include <QtGlobal>

#include <algorithm>
#include <optional>

// Small rules the record models share: stored enumeration indices, copies
// that replace only the given fields, the occurrence override fields, and
// stored integers narrowed to int.
namespace orvane {

// Specialised beside each stored enumeration.
template <typename E>
constexpr int enumCount();

// The value of a stored index, clamped into the enumeration's range, so that
// an index written by another version still reads as some value.
template <typename E>
E clampedEnum(qint64 index)
{
    return static_cast<E>(std::clamp<qint64>(index, 0, enumCount<E>() - 1));
}

template <typename E>
std::optional<E> clampedEnum(const std::optional<qint64>& index)
{
    if (!index) {
        return std::nullopt;
    }
    return clampedEnum<E>(*index);
}

// Whether a stored index names a value of the enumeration; none counts as
// in range.
template <typename E>
bool enumIndexInRange(const std::optional<qint64>& index)
{
    return !index || (*index >= 0 && *index < enumCount<E>());
}

// The stored index of an optional value.
template <typename E>
std::optional<qint64> storedIndexOf(const std::optional<E>& value)
{
    if (!value) {
        return std::nullopt;
    }
    return enumIndex(*value);
}

// Replaces the field when a value is given.
template <typename T>
void takeIfGiven(T& field, const std::optional<T>& given)
{
    if (given) {
        field = *given;
    }
}

template <typename T>
void takeIfGiven(std::optional<T>& field, const std::optional<T>& given)
{
    if (given) {
        field = given;
    }
}

// The per-occurrence override fields, which an activity record and an
// occurrence's exception record share with their entities; enumerations go
// as stored indices.
template <typename Record, typename Entity>
void copyOccurrenceOverrides(Record& record, const Entity& entity)
{
    record.overrideDueTime = entity.overrideDueTime;
    record.overrideEndTime = entity.overrideEndTime;
    record.overrideNotificationMinutesBefore = entity.overrideNotificationMinutesBefore;
    record.overrideTitle = entity.overrideTitle;
    record.overrideIconName = entity.overrideIconName;
    record.overrideDescription = entity.overrideDescription;
    record.overrideType = storedIndexOf(entity.overrideType);
    record.overridePriority = storedIndexOf(entity.overridePriority);
    record.overrideColorValue = entity.overrideColorValue;
    record.overrideTagIds = entity.overrideTagIds;
    record.overrideKnowledgeItemIds = entity.overrideKnowledgeItemIds;
}

// A stored integer as the int the model keeps.
inline std::optional<int> narrowedToInt(const std::optional<qint64>& value)
{
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

} // namespace orvane
