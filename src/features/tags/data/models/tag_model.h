#pragma once

#include "features/tags/domain/entities/tag.h"
#include "lodex/lodex_object.h"

#include <memory>

namespace orvane {

struct TagModelChanges {
    std::optional<QString> name{};
    std::optional<qint64> color{};
    std::optional<QString> iconName{};
    std::optional<int> sortOrder{};
    std::optional<bool> isDeleted{};
};

// The stored form of a tag, plus the soft-delete flag and the server's version.
class TagModel final : public lodex::LodexObject {
public:
    QString id;
    QString name;
    qint64 color = 0;
    std::optional<QString> iconName;
    std::optional<int> sortOrder;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    bool isDeleted = false;
    std::optional<qint64> version;

    static std::shared_ptr<TagModel> fromEntity(const Tag& tag);
    Tag toEntity() const;

    // updatedAt is always given; id, createdAt and version are always kept.
    std::shared_ptr<TagModel> copyWith(const QDateTime& updatedAt, const TagModelChanges& changes) const;

    bool sameFields(const TagModel& other) const;
};

} // namespace orvane
