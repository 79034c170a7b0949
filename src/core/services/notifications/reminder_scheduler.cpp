/*
 * Keeps pending reminders in a list sorted by time, mirrors that list in a JSON file and sleeps on
 * a one-shot timer until the first entry is due. Scheduling and cancelling edit the list, store it
 * whole and arm the timer; the timer's callback takes the due entries off the front, stores the
 * rest, arms again and hands the taken ones to the delivery. Initialisation comes first: loading
 * clears the list and storing rewrites the whole file, so an earlier edit would replace what the
 * last run left.
 */
#include "core/services/notifications/reminder_scheduler.h"

#include "core/utils/bounded_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kStoreVersion = 1;

std::string str(const QString& s)
{
    return s.toStdString();
}

QString qstr(const Json& j, const char* key)
{
    // Both at and get throw, on a missing key or on a value that is no text; load catches that for
    // each entry.
    return QString::fromStdString(j.at(key).get<std::string>());
}

Json toJson(const NotificationRequest& r)
{
    Json j;
    j["id"] = r.id;
    j["title"] = str(r.title);
    j["body"] = str(r.body);
    j["payload"] = str(r.payload);
    j["channelId"] = str(r.channel.id);
    j["channelName"] = str(r.channel.name);
    j["channelDescription"] = str(r.channel.description);
    j["importance"] = r.channel.importance == NotificationImportance::high ? "high" : "normal";
    j["color"] = r.color;
    j["at"] = r.when.toMSecsSinceEpoch();
    j["zone"] = r.when.timeZone().id().toStdString();
    return j;
}

NotificationRequest fromJson(const Json& j)
{
    NotificationRequest r;
    r.id = j.at("id").get<int>();
    r.title = qstr(j, "title");
    r.body = qstr(j, "body");
    r.payload = qstr(j, "payload");
    r.channel.id = qstr(j, "channelId");
    r.channel.name = qstr(j, "channelName");
    r.channel.description = qstr(j, "channelDescription");
    r.channel.importance = j.at("importance").get<std::string>() == "high" ? NotificationImportance::high
                                                                         : NotificationImportance::normal;
    r.color = j.at("color").get<quint32>();
    // The instant alone decides when it is shown; the zone only how it reads.
    QTimeZone zone(QByteArray::fromStdString(j.value("zone", std::string())));
    // A zone id that is missing or unknown to this system falls back to UTC, which leaves the
    // instant untouched.
    if (!zone.isValid()) {
        zone = QTimeZone::utc();
    }
    r.when = QDateTime::fromMSecsSinceEpoch(j.at("at").get<qint64>(), zone);
    return r;
}

bool earlier(const NotificationRequest& a, const NotificationRequest& b)
{
    // The id breaks ties, so reminders for the same instant have one fixed order.
    const auto ta = a.when.toMSecsSinceEpoch();
    const auto tb = b.when.toMSecsSinceEpoch();
    return ta != tb ? ta < tb : a.id < b.id;
}

} // namespace

ReminderScheduler::ReminderScheduler(NotificationDelivery& delivery, const Clock& clock,
                                     std::unique_ptr<SchedulerTimer> timer, QString storePath)
    : m_delivery(delivery), m_clock(clock), m_timer(std::move(timer)), m_storePath(std::move(storePath))
{
}

QCoro::Task<> ReminderScheduler::initialize(TapHandler onTap)
{
    // Each call replaces the tap handler, but only the first one reads the file.
    m_delivery.setTapHandler(std::move(onTap));
    if (!m_loaded) {
        const bool setAside = !load();
        m_loaded = true;
        // Overdue from while the program was closed: show the recent ones,
        // drop the stale ones.
        const qint64 now = m_clock.now().toMSecsSinceEpoch();
        QList<NotificationRequest> late;
        // The predicate both removes and collects: with now at 10:00, an entry for 10:05 stays,
        // one for 9:55 is copied to late and removed, and one for 9:45 is only removed.
        const auto overdue = m_pending.removeIf([&](const NotificationRequest& r) {
            const qint64 at = r.when.toMSecsSinceEpoch();
            if (at > now) {
                return false;
            }
            if (now - at <= kMissedGraceMs) {
                late.append(r);
            }
            return true;
        });
        // The file is written only when its list changed: what could not be
        // read stays in it, or beside it, until then.
        if (overdue > 0 || setAside) {
            // Stored before anything is shown, so a crash in between loses a late reminder instead
            // of showing it again at the next start.
            save();
        }
        for (const auto& r : late) {
            deliver(r);
        }
    }
    arm();
    co_return;
}

QCoro::Task<QString> ReminderScheduler::localTimeZoneName()
{
    co_return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

QCoro::Task<> ReminderScheduler::schedule(NotificationRequest request)
{
    if (!request.when.isValid()) {
        throw NotificationPlatformError("invalid notification time");
    }
    if (request.when.toMSecsSinceEpoch() <= m_clock.now().toMSecsSinceEpoch()) {
        throw NotificationPlatformError("notification time must be in the future");
    }
    // A request replaces whatever is pending under its id. The binary search below needs the list
    // sorted by the same comparison.
    m_pending.removeIf([&](const NotificationRequest& r) { return r.id == request.id; });
    m_pending.insert(std::upper_bound(m_pending.begin(), m_pending.end(), request, earlier), request);
    save();
    arm();
    co_return;
}

QCoro::Task<> ReminderScheduler::show(NotificationRequest request)
{
    auto showing = m_delivery.show(std::move(request));
    co_await showing;
}

QCoro::Task<> ReminderScheduler::cancel(int id)
{
    const auto removed = m_pending.removeIf([id](const NotificationRequest& r) { return r.id == id; });
    if (removed > 0) {
        save();
        arm();
    }
    // Called even when nothing was pending: the reminder may already be on the screen.
    m_delivery.close(id);
    co_return;
}

QCoro::Task<QList<NotificationRequest>> ReminderScheduler::pendingRequests()
{
    // A copy: QCoro moves from a co_returned non-const lvalue, members included.
    co_return QList<NotificationRequest>(m_pending);
}

QCoro::Task<bool> ReminderScheduler::requestPermission()
{
    co_return true; // a desktop asks the user nothing
}

QCoro::Task<bool> ReminderScheduler::checkPermission()
{
    co_return true;
}

QCoro::Task<> ReminderScheduler::checkDelivery()
{
    auto checking = m_delivery.checkReachable();
    co_await checking;
}

void ReminderScheduler::deliverDue()
{
    // Read once, so the loop has a fixed bound; the list is sorted, so the first entry later than
    // now ends it.
    const qint64 now = m_clock.now().toMSecsSinceEpoch();
    QList<NotificationRequest> due;
    while (!m_pending.isEmpty() && m_pending.front().when.toMSecsSinceEpoch() <= now) {
        due.append(m_pending.takeFirst());
    }
    if (!due.isEmpty()) {
        save();
    }
    // Armed before the delivery starts, so the wait for the next reminder does not depend on how
    // showing these goes.
    arm();
    for (const auto& r : due) {
        deliver(r);
    }
}

void ReminderScheduler::deliver(NotificationRequest request)
{
    // The coroutine takes its data as parameters, which are kept in its frame; captures would die
    // with the temporary lambda at the end of this statement, while the coroutine may still be
    // suspended. Nobody awaits the task, so the exception has to be caught and logged inside. The
    // scheduler must still exist when the delivery finishes.
    [](ReminderScheduler* self, NotificationRequest r) -> QCoro::Task<> {
        try {
            auto showing = self->m_delivery.show(r);
            co_await showing;
        } catch (const std::exception& e) {
            self->m_log.error(QStringLiteral("Failed to show reminder ") + QString::number(r.id), e);
        }
    }(this, std::move(request));
}

void ReminderScheduler::arm()
{
    if (m_pending.isEmpty()) {
        m_timer->stop();
        return;
    }
    const qint64 wait = m_pending.front().when.toMSecsSinceEpoch() - m_clock.now().toMSecsSinceEpoch();
    // A reminder three hours away gives a wait of 60000 ms: deliverDue then finds nothing due and
    // arms again, minute by minute. One that is already 5 seconds late gives -5000, clamped to 0,
    // and fires at once.
    m_timer->start(std::clamp<qint64>(wait, 0, kMaxSleepMs), [this] { deliverDue(); });
}

bool ReminderScheduler::load()
{
    m_pending.clear();
    QFile file(m_storePath);
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        // Left as it is: a later save replaces it only if that one can write.
        m_lost = true;
        m_log.warning(QStringLiteral("Cannot read pending reminders from ") + m_storePath, file.errorString());
        return true;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    Json doc;
    try {
        doc = parseBoundedJson<Json>(bytes);
    } catch (const std::exception&) {
        // A parse failure becomes the discarded value, so the one check below covers it together
        // with documents of the wrong shape.
        doc = Json(Json::value_t::discarded);
    }
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pending") || !doc.at("pending").is_array()
        || !doc.contains("version") || !doc.at("version").is_number_integer()) {
        m_log.warning(QStringLiteral("Pending reminders file is damaged, starting empty"),
                      QStringLiteral("the file is not JSON, is nested too deep or lacks its version or list"));
        setAside(QStringLiteral(".damaged"));
        return false;
    }
    const auto version = doc.at("version").get<std::int64_t>();
    if (version != kStoreVersion) {
        m_log.warning(QStringLiteral("Ignoring pending reminders of an unknown version ") + QString::number(version));
        setAside(QStringLiteral(".v") + QString::number(version));
        return false;
    }
    int unread = 0;
    for (const auto& item : doc.at("pending")) {
        try {
            // fromJson throws before append runs, so a half-read entry does not enter the list.
            m_pending.append(fromJson(item));
        } catch (const std::exception& e) {
            ++unread;
            m_log.warning(QStringLiteral("Dropped a pending reminder that could not be read"), e);
        }
    }
    // The order in the file is not relied on: arm and deliverDue look only at the front, and
    // schedule inserts by binary search.
    std::sort(m_pending.begin(), m_pending.end(), earlier);
    if (unread > 0) {
        // The entries read are written anew; the file as it was is kept.
        setAside(QStringLiteral(".damaged"));
        return false;
    }
    return true;
}

void ReminderScheduler::setAside(const QString& suffix)
{
    m_lost = true;
    QString kept = m_storePath + suffix;
    // Looks for a free name: when ".damaged" and ".damaged-2" exist, the file becomes
    // ".damaged-3".
    for (int n = 2; QFile::exists(kept); ++n) {
        kept = m_storePath + suffix + QLatin1Char('-') + QString::number(n);
    }
    if (QFile::rename(m_storePath, kept)) {
        m_log.warning(QStringLiteral("Kept the pending reminders file as ") + kept);
    } else {
        m_log.error(QStringLiteral("Failed to keep the pending reminders file aside as ") + kept);
    }
}

void ReminderScheduler::save() const
{
    Json doc;
    doc["version"] = kStoreVersion;
    doc["pending"] = Json::array();
    for (const auto& r : m_pending) {
        doc["pending"].push_back(toJson(r));
    }
    QDir().mkpath(QFileInfo(m_storePath).absolutePath());
    QSaveFile file(m_storePath);
    const std::string text = doc.dump(2);
    // QSaveFile writes to a temporary file and replaces the real one only in commit, so a failed
    // write leaves the previous list on disk. The failure is only logged; the list in memory
    // stays, and the next save writes it whole again.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0
        || !file.commit()) {
        m_log.error(QStringLiteral("Failed to store pending reminders"), file.errorString());
    }
}

} // namespace orvane
