#pragma once

#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace orvane {

// The outcome of a picker or typed sheet that can also clear its field. A
// dismissed picker gives no PickerResult at all (an empty optional).
template <typename T>
struct PickerResult {
    std::optional<T> value;
    bool cleared = false;

    static PickerResult chosen(T v) { return {std::move(v), false}; }
    static PickerResult clearedResult() { return {std::nullopt, true}; }

    // The form a QML view closes its entry with: {"cleared": bool, "value": T}.
    QVariantMap toVariant() const
    {
        return {
            {QStringLiteral("cleared"), cleared},
            {QStringLiteral("value"), value ? QVariant::fromValue(*value) : QVariant()},
        };
    }

    // Reads what toVariant wrote; anything else (a dismissal gives an invalid
    // QVariant) is no result.
    static std::optional<PickerResult> fromVariant(const QVariant& variant)
    {
        if (variant.typeId() != QMetaType::QVariantMap) {
            return std::nullopt;
        }
        const QVariantMap map = variant.toMap();
        if (map.value(QStringLiteral("cleared")).toBool()) {
            return clearedResult();
        }
        const QVariant value = map.value(QStringLiteral("value"));
        if (!value.canConvert<T>()) {
            return std::nullopt;
        }
        return chosen(value.value<T>());
    }

    friend bool operator==(const PickerResult&, const PickerResult&) = default;
};

} // namespace orvane
