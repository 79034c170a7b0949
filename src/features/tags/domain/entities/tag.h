#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// A named, coloured label shared by activities and knowledge items.
struct Tag {
    QString id{};
    QString name{};
    qint64 color = 0; // 32-bit ARGB
    std::optional<QString> iconName{};
    std::optional<int> sortOrder{};
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};

    struct Changes {
        std::optional<QString> id{};
        std::optional<QString> name{};
        std::optional<qint64> color{};
        std::optional<QDateTime> createdAt{};
        std::optional<QDateTime> updatedAt{};
    };
    // iconName and sortOrder are always copied.
    Tag copyWith(const Changes& changes) const;

    friend bool operator==(const Tag& a, const Tag& b) = default;
};

} // namespace orvane
