/*
 * Sends a request through the interceptors' request hooks, then over Qt's network stack, and turns
 * what comes back into an HttpResult. A request goes through send and transfer, and if that fails
 * through handleError, where an error hook may still replace the error with a reply. The failures
 * detected here are returned as ApiError values, so callers branch on ok(). The interceptor list
 * is shared by concurrent requests and is walked across suspensions, so it has to be complete
 * before the first request is sent.
 */
#include "core/network/http_client.h"

#include "core/network/server_address.h"
#include "core/utils/bounded_json.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace orvane {

// The default leaves the request as it is, so an interceptor overrides only the hook it needs.
QCoro::Task<void> HttpInterceptor::onRequest(HttpRequest& /*request*/)
{
    co_return;
}

// Handing the error back unchanged makes handleError go on to the next interceptor.
QCoro::Task<HttpResult> HttpInterceptor::onError(const HttpRequest& /*request*/, ApiError error)
{
    co_return error;
}

HttpClient::HttpClient(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_network(new QNetworkAccessManager(this))
{
}

HttpClient::~HttpClient() = default;

// The order of these calls is the order of the hooks. Growing the vector while a send is suspended
// in its loop would invalidate that loop's iterator.
void HttpClient::addInterceptor(HttpInterceptor* interceptor)
{
    m_interceptors.push_back(interceptor);
}

QCoro::Task<HttpResult> HttpClient::get(QString path)
{
    co_return co_await send(HttpRequest::get(std::move(path)));
}

QCoro::Task<HttpResult> HttpClient::post(QString path, nlohmann::ordered_json body)
{
    co_return co_await send(HttpRequest::post(std::move(path), std::move(body)));
}

// The request is taken by value: the hooks edit it, and it has to live in the coroutine frame
// until the reply is dealt with.
QCoro::Task<HttpResult> HttpClient::send(HttpRequest request)
{
    // Set before the hooks run, so that an interceptor can still replace them. A value the caller
    // gave for either header is overwritten here.
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Accept", "application/json");
    for (HttpInterceptor* interceptor : m_interceptors) {
        co_await interceptor->onRequest(request);
    }
    HttpResult result = co_await transfer(request);
    if (result.ok()) {
        co_return result;
    }
    co_return co_await handleError(request, result.error());
}

QCoro::Task<HttpResult> HttpClient::handleError(const HttpRequest& request, ApiError error)
{
    // Each hook gets the error the previous one returned, so the error that leaves the chain may
    // differ from the one transfer reported.
    for (HttpInterceptor* interceptor : m_interceptors) {
        HttpResult handled = co_await interceptor->onError(request, std::move(error));
        if (handled.ok()) {
            co_return handled;
        }
        error = handled.error();
    }
    co_return error;
}

// Joins base and path by plain concatenation: a base ending in "/api/" and the path "/auth/login"
// give "/api/auth/login". The path must bring its own leading slash, since none is inserted.
QUrl HttpClient::urlFor(const QString& path) const
{
    QString base = m_options.baseUrl.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    return QUrl(base + path, QUrl::StrictMode);
}

// Makes one attempt without any hooks. The order of the checks after the wait matters, because
// several failures leave the same error code on the reply.
QCoro::Task<HttpResult> HttpClient::transfer(const HttpRequest& request)
{
    const QString label = QString::fromLatin1(request.method) + u' ' + request.path;
    const QUrl url = urlFor(request.path);
    // Checked on the joined URL, before any header or body reaches the network manager. A URL that
    // strict parsing rejected is invalid and is refused here too.
    if (!ServerAddress::isAllowedApiUrl(url)) {
        co_return ApiError(ApiError::Kind::InsecureAddress,
                           QStringLiteral("Refusing to send %1: the server address must use https").arg(label));
    }

    QNetworkRequest networkRequest(url);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    networkRequest.setTransferTimeout(static_cast<int>(m_options.timeout.count()));
    // A redirect is an answer outside 200 to 299 like any other; following it
    // would also carry the access token to wherever it points.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    const QByteArray payload = request.body ? QByteArray::fromStdString(request.body->dump()) : QByteArray();
    QNetworkReply* reply = nullptr;
    if (request.method == "GET") {
        reply = m_network->get(networkRequest);
    } else if (request.method == "POST") {
        reply = m_network->post(networkRequest, payload);
    } else {
        reply = m_network->sendCustomRequest(networkRequest, request.method, payload);
    }
    // Covers every return below. deleteLater is used because the coroutine may resume from inside
    // one of the reply's own signals, where a direct delete would destroy the sender.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> guard(reply, [](QNetworkReply* r) { r->deleteLater(); });
    // Cut off as soon as the declared or the received length passes the
    // limit: the reply buffers everything it reads until it is read.
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooLarge, limit = m_options.maxReplyBytes](qint64 received, qint64 total) {
                         // A reply of exactly the limit passes, one byte more does not. Without a
                         // declared length total is -1, so only the received count can trip this.
                         if (!*tooLarge && (received > limit || total > limit)) {
                             *tooLarge = true;
                             // abort() emits finished(), so the flag must already be set for the
                             // code after the wait to recognise the case.
                             reply->abort();
                         }
                     });

    co_await reply;

    // Must come before the cancel check below: our own abort also leaves OperationCanceledError
    // and would be reported as a timeout.
    if (*tooLarge) {
        const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        co_return ApiError(ApiError::Kind::InvalidReply,
                           QStringLiteral("%1: the reply is longer than %2 bytes").arg(label).arg(m_options.maxReplyBytes),
                           code.isValid() ? std::optional<int>(code.toInt()) : std::nullopt);
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    if (!status.isValid() || reply->error() == QNetworkReply::OperationCanceledError) {
        // No status means the server never answered (or the answer was cut
        // off); we never abort a request ourselves, so a cancel is the timeout.
        if (reply->error() == QNetworkReply::OperationCanceledError
            || reply->error() == QNetworkReply::TimeoutError) {
            co_return ApiError(ApiError::Kind::Timeout,
                               QStringLiteral("%1 got no reply within %2 ms").arg(label).arg(m_options.timeout.count()));
        }
        co_return ApiError(ApiError::Kind::Network,
                           QStringLiteral("%1 failed: %2").arg(label, reply->errorString()));
    }

    const int statusCode = status.toInt();
    if (statusCode < 200 || statusCode > 299) {
        co_return ApiError::httpStatus(statusCode, body, QString::fromLatin1(request.method), request.path);
    }
    if (reply->error() != QNetworkReply::NoError) {
        // A success status whose body was cut off.
        co_return ApiError(ApiError::Kind::Network,
                           QStringLiteral("%1 failed: %2").arg(label, reply->errorString()), statusCode, body);
    }

    HttpResponse response;
    response.statusCode = statusCode;
    response.body = body;
    // An empty or blank body, as with status 204, is a valid reply and leaves data null.
    if (!body.trimmed().isEmpty()) {
        response.data = parseBoundedJson<nlohmann::ordered_json>(body);
        if (response.data.is_discarded()) {
            co_return ApiError(ApiError::Kind::InvalidReply,
                               QStringLiteral("%1: the reply is not valid JSON").arg(label), statusCode, body);
        }
    }
    co_return response;
}

} // namespace orvane
