/*
 * Fetches one picture over HTTP, holds it to byte and pixel limits, and paints it cut to the
 * item's ellipse. A load first drops the earlier request and picture, then the reply's signals
 * lead either to an early stop or to decoding. m_reply names the one request that still counts, so
 * both handlers compare their reply with it before acting. A decoded picture reaches the screen
 * through imageChanged, which the painting item turns into a repaint.
 */
#include "features/settings/presentation/pages/avatar_loader.h"

#include "core/network/server_address.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

namespace orvane {

// A network manager passed in is kept as a plain pointer and must outlive the loader's use of it;
// one made here is the loader's child and goes with it.
AvatarLoader::AvatarLoader(QNetworkAccessManager* network, QObject* parent)
    : QObject(parent), m_network(network ? network : new QNetworkAccessManager(this))
{
}

AvatarLoader::~AvatarLoader()
{
    if (m_reply) {
        m_reply->abort();
    }
}

void AvatarLoader::clear()
{
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // Forgotten and disconnected before abort(), because abort() emits finished at once and
        // would otherwise run finish() and report done for a request that was merely replaced.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (!m_image.isNull()) {
        m_image = QImage();
        emit imageChanged();
    }
}

bool AvatarLoader::load(const QString& address)
{
    clear();
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !ServerAddress::isAllowedApiUrl(url)) {
        return false;
    }
    QNetworkRequest request(url);
    // A redirect could lead anywhere: it is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(0);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Stops as soon as the headers announce too much; a reply without a length passes here and
        // is held by the count of received bytes below.
        if (length.isValid() && length.toLongLong() > kMaxBytes) {
            fail(reply);
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > kMaxBytes) {
            fail(reply);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finish(reply); });
    return true;
}

void AvatarLoader::fail(QNetworkReply* reply)
{
    if (m_reply != reply) {
        return;
    }
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    emit done();
}

void AvatarLoader::finish(QNetworkReply* reply)
{
    if (m_reply != reply) {
        return;
    }
    m_reply = nullptr;
    reply->deleteLater();
    // An unfollowed redirect ends without a network error, so the status is compared with 200 as
    // well; a 302 leaves the loader empty.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200 || reply->bytesAvailable() > kMaxBytes) {
        emit done();
        return;
    }
    // One byte more than the limit is asked for, so that 1048577 bytes read shows a body that is
    // too long, while exactly 1048576 still passes.
    QByteArray bytes = reply->read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes) {
        emit done();
        return;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The declared size is checked before anything is decoded; the decoded
    // one again after, for formats that declare none.
    const QSize declared = reader.size();
    if (declared.isValid() && (declared.width() > kMaxSide || declared.height() > kMaxSide)) {
        emit done();
        return;
    }
    const QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide) {
        emit done();
        return;
    }
    m_image = image;
    emit imageChanged();
    emit done();
}

AvatarImage::AvatarImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AvatarImage::setLoader(AvatarLoader* loader)
{
    if (m_loader == loader) {
        return;
    }
    // The handle is still empty on the first call, and disconnecting an empty one does nothing.
    disconnect(m_changed);
    m_loader = loader;
    if (loader) {
        m_changed = connect(loader, &AvatarLoader::imageChanged, this, [this] { update(); });
    }
    emit loaderChanged();
    update();
}

void AvatarImage::paint(QPainter* painter)
{
    if (!m_loader || m_loader->image().isNull()) {
        return;
    }
    const QRectF area = boundingRect();
    QPainterPath circle;
    circle.addEllipse(area);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipPath(circle);
    const QImage& image = m_loader->image();
    // Cover the circle, centred, keeping the picture's proportions.
    const QSizeF scaled = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    // A 200 x 100 picture in a 50 x 50 item scales to 100 x 50 and starts at x = 25 - 50 = -25;
    // the clip path hides the 25 px over on each side.
    const QRectF target(area.center().x() - scaled.width() / 2, area.center().y() - scaled.height() / 2,
                        scaled.width(), scaled.height());
    painter->drawImage(target, image);
}

} // namespace orvane
