#pragma once

#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "lodex/format/stored_text.h"
#include "lodex/lodex_object.h"

#include <memory>

namespace orvane {

struct KnowledgeItemModelChanges;

// The stored form of a knowledge item, plus the soft-delete flag and the
// server's version.
class KnowledgeItemModel final : public lodex::LodexObject {
public:
    QString id;
    QString title;
    lodex::StoredText content;
    QStringList tags;
    std::optional<QString> categoryId;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> iconName;
    std::optional<int> sortOrder;
    QStringList tagIds;
    bool isFavorite = false;
    bool isFullWidth = false;
    bool isDeleted = false;
    std::optional<qint64> version;

    static std::shared_ptr<KnowledgeItemModel> fromEntity(const KnowledgeItem& item);
    KnowledgeItem toEntity() const;

    // updatedAt is always given; id, tags, categoryId, createdAt and version
    // are always kept; the other given fields replace theirs.
    std::shared_ptr<KnowledgeItemModel> copyWith(const QDateTime& updatedAt,
                                                 const KnowledgeItemModelChanges& changes) const;

    bool sameFields(const KnowledgeItemModel& other) const;
};

struct KnowledgeItemModelChanges {
    std::optional<QString> title{};
    std::optional<lodex::StoredText> content{};
    std::optional<QString> iconName{};
    std::optional<QStringList> tagIds{};
    std::optional<int> sortOrder{};
    std::optional<bool> isFavorite{};
    std::optional<bool> isFullWidth{};
    std::optional<bool> isDeleted{};
};

} // namespace orvane
