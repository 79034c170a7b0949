#pragma once

#include "lodex/format/stored_text.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// One titled document of the knowledge notebook. An immutable value in use;
// equality over every field, lists element by element.
struct KnowledgeItem {
    QString id{};
    QString title{};
    lodex::StoredText content{}; // the block document of the knowledge editor, opaque here
    QStringList tags{}; // free-text tags of older data and backups
    QStringList tagIds{};
    std::optional<QString> categoryId{};
    std::optional<QString> iconName{};
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};
    std::optional<int> sortOrder{};
    bool isFavorite = false;
    bool isFullWidth = false;

    struct Changes {
        std::optional<bool> isFavorite{};
        std::optional<QDateTime> updatedAt{};
    };
    // Each given field replaces its value; every other field is copied.
    KnowledgeItem copyWith(const Changes& changes) const;

    friend bool operator==(const KnowledgeItem& a, const KnowledgeItem& b) = default;
};

} // namespace orvane
