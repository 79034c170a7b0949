#pragma once

#include "features/activities/domain/entities/activity.h"
#include "lodex/lodex_object.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvane {

struct ActivityModelChanges;

// The stored form of an activity: the entity's fields with the enumerations
// as indices, plus the soft-delete flag and the server's version. The last
// six override fields have no place in the stored layout and are absent once
// the box is read back from its file. Defaults are those of a record built
// without them.
class ActivityModel final : public lodex::LodexObject {
public:
    QString id;
    QString title;
    QString description;
    qint64 type = 0;
    qint64 status = 0;
    qint64 priority = 0;
    qint64 periodicity = 0;
    std::optional<QDateTime> dueDate;
    std::optional<QDateTime> dueTime;
    std::optional<QString> iconName;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> endTime;
    QStringList knowledgeItemIds;
    std::optional<QDateTime> lastCompletedOn;
    std::optional<int> sortOrder;
    QStringList tagIds;
    QList<int> repeatDays;
    std::optional<QDateTime> repeatEndDate;
    int repeatInterval = 1;
    bool pinnedToTimeline = false;
    bool showOnTimeline = true;
    bool showInList = true;
    bool showInCategories = true;
    QList<QDateTime> completedDates;
    bool isDeleted = false;
    std::optional<qint64> colorValue;
    std::optional<int> notificationMinutesBefore;
    std::optional<int> repeatCount;
    std::optional<qint64> monthlyPattern;
    std::optional<int> weekOfMonth;
    std::optional<qint64> version;
    std::optional<QString> rootSeriesId;
    std::optional<QDateTime> originalDueDate;
    std::optional<QDateTime> overrideDueTime;
    std::optional<QDateTime> overrideEndTime;
    std::optional<int> overrideNotificationMinutesBefore;
    std::optional<QString> overrideTitle;
    std::optional<QString> overrideIconName;
    // Not stored.
    std::optional<QString> overrideDescription;
    std::optional<qint64> overrideType;
    std::optional<qint64> overridePriority;
    std::optional<qint64> overrideColorValue;
    std::optional<QStringList> overrideTagIds;
    std::optional<QStringList> overrideKnowledgeItemIds;

    // A fresh, unbound record of the entity: not deleted, no server version.
    static std::shared_ptr<ActivityModel> fromEntity(const Activity& activity);

    // Clamps out-of-range indices, brings the older single-completion form
    // up to a one-element list, and maps a detached occurrence's own times
    // to its override times. Never fails.
    Activity toEntity() const;

    // A fresh, unbound copy; given fields replace theirs, absent ones keep
    // theirs. id, createdAt and version are always kept.
    std::shared_ptr<ActivityModel> copyWith(const ActivityModelChanges& changes) const;

    // Field-by-field equality (the binding to a box is not compared).
    bool sameFields(const ActivityModel& other) const;
};

struct ActivityModelChanges {
    std::optional<QString> title{};
    std::optional<QString> description{};
    std::optional<qint64> type{};
    std::optional<qint64> status{};
    std::optional<qint64> priority{};
    std::optional<qint64> periodicity{};
    std::optional<QDateTime> dueDate{};
    std::optional<QDateTime> dueTime{};
    std::optional<QString> iconName{};
    std::optional<QDateTime> updatedAt{};
    std::optional<QDateTime> endDate{};
    std::optional<QDateTime> endTime{};
    std::optional<QStringList> knowledgeItemIds{};
    std::optional<QDateTime> lastCompletedOn{};
    std::optional<int> sortOrder{};
    std::optional<QStringList> tagIds{};
    std::optional<QList<int>> repeatDays{};
    std::optional<QDateTime> repeatEndDate{};
    std::optional<int> repeatInterval{};
    std::optional<bool> pinnedToTimeline{};
    std::optional<bool> showOnTimeline{};
    std::optional<bool> showInList{};
    std::optional<bool> showInCategories{};
    std::optional<QList<QDateTime>> completedDates{};
    std::optional<bool> isDeleted{};
    std::optional<qint64> colorValue{};
    std::optional<int> notificationMinutesBefore{};
    std::optional<int> repeatCount{};
    std::optional<qint64> monthlyPattern{};
    std::optional<int> weekOfMonth{};
    std::optional<QString> rootSeriesId{};
    std::optional<QDateTime> originalDueDate{};
    std::optional<QDateTime> overrideDueTime{};
    std::optional<QDateTime> overrideEndTime{};
    std::optional<int> overrideNotificationMinutesBefore{};
    std::optional<QString> overrideTitle{};
    std::optional<QString> overrideIconName{};
    std::optional<QString> overrideDescription{};
    std::optional<qint64> overrideType{};
    std::optional<qint64> overridePriority{};
    std::optional<qint64> overrideColorValue{};
    std::optional<QStringList> overrideTagIds{};
    std::optional<QStringList> overrideKnowledgeItemIds{};
};

} // namespace orvane
