#pragma once

#include "core/network/api_result.h"
#include "core/services/sync/sync_conflict.h"
#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"
#include "features/tags/domain/entities/tag.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

namespace orvane {

class Clock;

// A record as it travels: the entity plus the two fields of the stored
// record that the entity leaves out.
struct WireActivity {
    Activity activity;
    bool isDeleted = false;
    std::optional<int> version;
    // Whether an incoming form carried "repeat_count" / "monthly_pattern".
    bool hasRepeatCount = false;
    bool hasMonthlyPattern = false;
    friend bool operator==(const WireActivity&, const WireActivity&) = default;
};

struct WireKnowledgeItem {
    KnowledgeItem item;
    bool isDeleted = false;
    std::optional<int> version;
    bool hasFullWidth = false; // an incoming form carried "is_full_width"
    friend bool operator==(const WireKnowledgeItem&, const WireKnowledgeItem&) = default;
};

struct WireTag {
    Tag tag;
    bool isDeleted = false;
    std::optional<int> version;
    friend bool operator==(const WireTag&, const WireTag&) = default;
};

// The lists of outgoing wire forms of one synchronisation.
struct SyncChanges {
    nlohmann::ordered_json tags = nlohmann::ordered_json::array();
    nlohmann::ordered_json activities = nlohmann::ordered_json::array();
    nlohmann::ordered_json knowledge = nlohmann::ordered_json::array();

    bool isEmpty() const { return tags.empty() && activities.empty() && knowledge.empty(); }
    // "tags", "activities", "knowledge" in this order, each only when not empty.
    nlohmann::ordered_json toJson() const&;
    // The same, taking the lists over instead of copying them.
    nlohmann::ordered_json toJson() &&;
};

// What "/sync/all" answers with status 200.
struct SyncAllReply {
    QList<SyncConflict> conflicts;
    // Why each unreadable element of "conflicts" was left out.
    QStringList skippedConflicts;
    // The "data" object (lists "tags", "activities", "knowledge"), applied
    // element by element by the sync engine; none when the reply has none.
    std::optional<nlohmann::ordered_json> data;
    std::optional<QDateTime> serverTime;
};

// The JSON exchanged with the sync server: the wire forms of activities,
// knowledge items and tags (outgoing with a fixed key order, incoming read
// leniently), the "/sync/all" request and reply. Incoming elements that miss
// a required key or hold a value of the wrong kind are errors.
class SyncWireFormat {
public:
    using Json = nlohmann::ordered_json;

    static constexpr qint64 kDefaultTagColor = 0xFF9E9E9E;

    // Date-times: local time without a zone, milliseconds always written.
    static QString formatDateTime(const QDateTime& value);
    static Json dateTimeOrNull(const std::optional<QDateTime>& value);
    // A general ISO-8601 reader: date only, basic or extended form, a
    // fraction of any length, "Z" or an offset.
    static std::optional<QDateTime> parseDateTime(const QString& text);

    // "#RRGGBB" of the low 24 bits; alpha is dropped.
    static QString colorToText(qint64 argb);
    // The first "#" is removed and "FF" put in front; none when not hexadecimal.
    static std::optional<qint64> colorFromText(const QString& text);

    static Json activityToJson(const WireActivity& activity);
    static Json knowledgeItemToJson(const WireKnowledgeItem& item);
    static Json tagToJson(const WireTag& tag);

    static ApiResult<WireActivity> activityFromJson(const Json& json);
    static ApiResult<WireKnowledgeItem> knowledgeItemFromJson(const Json& json);
    // A tag without "created_at" is stamped with the clock's current time.
    static ApiResult<WireTag> tagFromJson(const Json& json, const Clock& clock);

    // The lenient list readers.
    static QStringList textList(const Json& value);
    static ApiResult<QList<int>> integerList(const Json& value);
    static ApiResult<QList<QDateTime>> dateList(const Json& value);

    // {"lastSyncAt", "deviceId", "changes"}.
    static Json syncAllRequest(const std::optional<QDateTime>& lastSyncAt, const QString& deviceId,
                               const SyncChanges& changes);
    // The download of everything: no time, no changes.
    static Json pullRequest(const QString& deviceId);
    // An empty body (null) counts as an empty object.
    static ApiResult<SyncAllReply> readSyncAllReply(const Json& body);
    // The same, taking the reply's "data" over instead of copying it: a
    // large reply's tree is not built twice.
    static ApiResult<SyncAllReply> readSyncAllReply(Json&& body);
};

} // namespace orvane
