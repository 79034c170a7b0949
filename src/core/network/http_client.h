#pragma once

#include "core/network/http_interceptor.h"

#include <QObject>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace orvane {

// The one HTTP client of the program: a base address, JSON headers, a
// transfer timeout and a chain of interceptors over QNetworkAccessManager.
// Every status outside 200 to 299 comes back as an ApiError that carries the
// status code and the body. TLS errors are never ignored, and nothing is sent
// to an address that is neither https nor a loopback host.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{30'000};
    // A reply longer than this is refused while it arrives, so a faulty or
    // hostile server cannot make the program hold gigabytes.
    static constexpr qint64 kMaxReplyBytes = 64LL * 1024 * 1024;

    struct Options {
        QUrl baseUrl;
        // A request fails when nothing moves for this long: no connection, no
        // reply, or a reply that stalls.
        std::chrono::milliseconds timeout = kDefaultTimeout;
        qint64 maxReplyBytes = kMaxReplyBytes;
    };

    explicit HttpClient(Options options, QObject* parent = nullptr);
    ~HttpClient() override;

    const Options& options() const { return m_options; }

    // The client does not own the interceptors; they must outlive it.
    void addInterceptor(HttpInterceptor* interceptor);

    QCoro::Task<HttpResult> send(HttpRequest request);
    QCoro::Task<HttpResult> get(QString path);
    QCoro::Task<HttpResult> post(QString path, nlohmann::ordered_json body);

private:
    QCoro::Task<HttpResult> transfer(const HttpRequest& request);
    QCoro::Task<HttpResult> handleError(const HttpRequest& request, ApiError error);
    QUrl urlFor(const QString& path) const;

    Options m_options;
    QNetworkAccessManager* m_network;
    std::vector<HttpInterceptor*> m_interceptors;
};

} // namespace orvane
