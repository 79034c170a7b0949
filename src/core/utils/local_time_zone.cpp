#include "core/utils/local_time_zone.h"

#include <QDateTime>
#include <QFileInfo>

#include <ctime>

namespace orvane {

namespace {

// TZ as set by pin(); it was unset before.
QByteArray s_pinned;

void setZone(const QByteArray& value)
{
    qputenv("TZ", value);
#ifndef Q_OS_WIN
    ::tzset();
#endif
}

} // namespace

bool LocalTimeZone::pin(const QString& zoneFile)
{
#ifdef Q_OS_WIN
    Q_UNUSED(zoneFile);
    return false;
#else
    if (s_pinned.isEmpty() && qEnvironmentVariableIsSet("TZ")) {
        return false;
    }
    s_pinned = ':' + QFile::encodeName(zoneFile);
    setZone(s_pinned);
    return true;
#endif
}

void LocalTimeZone::reload()
{
    if (s_pinned.isEmpty()) {
        return;
    }
    // The library reads a zone again only when TZ names another one: name the
    // same file another way for a moment, so no conversion meanwhile sees a
    // different zone.
    const QString file = pinnedFile();
    const QFileInfo info(file);
    setZone(':' + QFile::encodeName(info.path() + QStringLiteral("/./") + info.fileName()));
    setZone(s_pinned);
}

QString LocalTimeZone::pinnedFile()
{
    return s_pinned.isEmpty() ? QString() : QFile::decodeName(s_pinned.mid(1));
}

void LocalTimeZone::unpin()
{
    if (s_pinned.isEmpty()) {
        return;
    }
    s_pinned.clear();
    qunsetenv("TZ");
#ifndef Q_OS_WIN
    ::tzset();
#endif
}

LocalTimeZoneWatch::LocalTimeZoneWatch(QObject* parent) : QObject(parent)
{
    const QString file = LocalTimeZone::pinnedFile();
    if (file.isEmpty()) {
        return;
    }
    m_signature = signature();
    m_watcher.addPath(QFileInfo(file).path());
    m_watcher.addPath(file);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LocalTimeZoneWatch::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LocalTimeZoneWatch::check);
}

QByteArray LocalTimeZoneWatch::signature() const
{
    const QFileInfo info(LocalTimeZone::pinnedFile());
    return (info.symLinkTarget() + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
            + QString::number(info.lastModified().toMSecsSinceEpoch()))
        .toUtf8();
}

void LocalTimeZoneWatch::check()
{
    const QString file = LocalTimeZone::pinnedFile();
    if (file.isEmpty()) {
        return;
    }
    // A replaced file is a new one to watch.
    if (!m_watcher.files().contains(file) && QFileInfo::exists(file)) {
        m_watcher.addPath(file);
    }
    const QByteArray now = signature();
    if (now == m_signature) {
        return;
    }
    m_signature = now;
    LocalTimeZone::reload();
    emit zoneChanged();
}

} // namespace orvane
