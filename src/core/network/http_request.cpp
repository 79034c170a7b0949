/*
 * Builds requests and keeps their headers in an ordered list that is searched without regard to
 * case.
 */
#include "core/network/http_request.h"

namespace orvane {

HttpRequest HttpRequest::get(QString path)
{
    HttpRequest request;
    request.method = "GET";
    request.path = std::move(path);
    return request;
}

HttpRequest HttpRequest::post(QString path, nlohmann::ordered_json body)
{
    HttpRequest request;
    request.method = "POST";
    request.path = std::move(path);
    request.body = std::move(body);
    return request;
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto& header : headers) {
        // Setting "accept" after "Accept" changes the value but keeps the first spelling and its
        // place in the list.
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

// No value means the header is absent; a header set to empty text comes back as an empty array.
std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return std::nullopt;
}

} // namespace orvane
