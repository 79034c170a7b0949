#pragma once

#include "core/network/api_result.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace orvane {

// One record that the server refused to overwrite: the client's version and
// the server's, both in wire form, and the server's reason.
struct SyncConflict {
    using Json = nlohmann::ordered_json;

    QString type; // "tag", "activity" or "knowledge"
    QString id;
    Json local;
    Json server;
    QString reason;

    // All five keys are required and of their kinds.
    static ApiResult<SyncConflict> fromJson(const Json& json);

    // The body of "/sync/resolve-conflict" when the user keeps the local version.
    Json resolveWithLocalRequest() const;

    friend bool operator==(const SyncConflict& a, const SyncConflict& b) = default;
};

} // namespace orvane
