#pragma once

#include "core/network/api_result.h"
#include "core/network/http_request.h"

#include <QCoroTask>

namespace orvane {

using HttpResult = ApiResult<HttpResponse>;

// A link of the HTTP client's chain. Request hooks run in the order the
// interceptors were added; error hooks too, until one turns the error into a
// reply, after which the later ones do not see it.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;

    virtual QCoro::Task<void> onRequest(HttpRequest& request);
    // Returns the error (possibly another one) to pass it on, or a reply.
    virtual QCoro::Task<HttpResult> onError(const HttpRequest& request, ApiError error);
};

} // namespace orvane
