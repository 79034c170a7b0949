#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkAccessManager;
class QNetworkReply;

namespace orvane {

// The profile's picture, fetched from the address the server gave: only from
// an address the API rules allow (https, plain http only on loopback), with
// a network manager of its own so no sign-in header goes with it, at most
// 1 MiB and 512 x 512 px. Anything else leaves it empty, and the view shows
// the name's initial.
class AvatarLoader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the sync settings page's controller")
    Q_PROPERTY(bool ready READ isReady NOTIFY imageChanged)

public:
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr int kMaxSide = 512;

    // Uses `network` when given (tests), else a manager of its own.
    explicit AvatarLoader(QNetworkAccessManager* network = nullptr, QObject* parent = nullptr);
    ~AvatarLoader() override;

    // Starts over with the address; an empty or refused one only clears.
    // False when the address is refused without a request.
    bool load(const QString& address);
    void clear();

    bool isReady() const { return !m_image.isNull(); }
    const QImage& image() const { return m_image; }
    bool isLoading() const { return !m_reply.isNull(); }

signals:
    void imageChanged();
    // The fetch ended, with or without a picture.
    void done();

private:
    void finish(QNetworkReply* reply);
    void fail(QNetworkReply* reply);

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    QImage m_image;
};

// Draws an AvatarLoader's picture cut to a circle.
class AvatarImage : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::AvatarLoader* loader READ loader WRITE setLoader NOTIFY loaderChanged)

public:
    explicit AvatarImage(QQuickItem* parent = nullptr);

    AvatarLoader* loader() const { return m_loader; }
    void setLoader(AvatarLoader* loader);
    void paint(QPainter* painter) override;

signals:
    void loaderChanged();

private:
    QPointer<AvatarLoader> m_loader;
    QMetaObject::Connection m_changed;
};

} // namespace orvane
