#pragma once

#include "core/network/api_error.h"
#include "core/services/sync/sync_failure_text.h"

#include <stdexcept>

namespace orvane {

// A server request of the synchronisation that failed, thrown so that the
// one catch turns it into the user's message (SyncFailureText::of); its
// text, for the log, holds the start of the server's body.
class HttpFailure : public std::runtime_error {
public:
    explicit HttpFailure(ApiError error)
        : std::runtime_error(SyncFailureText::logDetail(error).toStdString()), apiError(std::move(error))
    {
    }
    ApiError apiError;
};

} // namespace orvane
