/*
 * Reads one conflict from the server's JSON, stopping at the first key that is missing or of the
 * wrong kind, and builds the request that settles it in favour of the local version.
 */
#include "core/services/sync/sync_conflict.h"

namespace orvane {

namespace {

// A missing key and one of the wrong kind give the same text, for example "conflict.id is not a
// text".
ApiError badConflict(const char* key, const char* kind)
{
    return ApiError(ApiError::Kind::InvalidReply,
                    QStringLiteral("conflict.%1 is not %2").arg(QLatin1String(key), QLatin1String(kind)));
}

} // namespace

ApiResult<SyncConflict> SyncConflict::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return ApiError(ApiError::Kind::InvalidReply, QStringLiteral("a conflict is not an object"));
    }
    SyncConflict conflict;
    for (const auto& [key, target] : {std::pair{"type", &conflict.type}, std::pair{"id", &conflict.id},
                                      std::pair{"reason", &conflict.reason}}) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) {
            return badConflict(key, "a text");
        }
        *target = QString::fromStdString(it->get<std::string>());
    }
    // Both versions are kept whole and uninterpreted, so keys this program does not know still go
    // back in selectedVersion.
    for (const auto& [key, target] : {std::pair{"local", &conflict.local}, std::pair{"server", &conflict.server}}) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_object()) {
            return badConflict(key, "an object");
        }
        *target = *it;
    }
    return conflict;
}

SyncConflict::Json SyncConflict::resolveWithLocalRequest() const
{
    Json body = Json::object();
    body["conflictId"] = id.toStdString();
    body["entityType"] = type.toStdString();
    body["resolution"] = "local";
    body["selectedVersion"] = local;
    return body;
}

} // namespace orvane
