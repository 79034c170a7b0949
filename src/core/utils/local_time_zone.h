#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace orvane {

// Local date-time conversions go through the C library, which, with TZ unset,
// checks the system zone file again on every conversion: a file status call
// per stored date-time read or written. Naming that same file in TZ makes the
// library read the zone once; a changed system zone is read again by reload().
// Conversions give the same values either way. Nothing to do on Windows.
class LocalTimeZone {
public:
    static constexpr const char* kSystemZoneFile = "/etc/localtime";

    // Reads the zone from zoneFile once from now on, unless TZ is set already
    // (the user's own choice stays). Returns whether the zone is pinned.
    static bool pin(const QString& zoneFile = QString::fromLatin1(kSystemZoneFile));
    // Reads the pinned zone file again; nothing when none is pinned.
    static void reload();
    // The file pinned, empty when none is.
    static QString pinnedFile();
    // Forgets the pinning: TZ is unset again.
    static void unpin();
};

// Reloads the pinned zone when the zone file changes. The system replaces the
// file (often a link) rather than writing it, so its folder is watched.
class LocalTimeZoneWatch : public QObject {
    Q_OBJECT
public:
    explicit LocalTimeZoneWatch(QObject* parent = nullptr);

signals:
    void zoneChanged();

private:
    void check();
    QByteArray signature() const;

    QFileSystemWatcher m_watcher;
    QByteArray m_signature;
};

} // namespace orvane
