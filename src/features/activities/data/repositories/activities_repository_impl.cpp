#include "features/activities/data/repositories/activities_repository_impl.h"

#include "core/data/repository_support.h"
#include "core/utils/prefetch.h"
#include "core/utils/logger.h"
#include "lodex/io/processors.h"

#include <QHash>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace orvane {

namespace {

const QString kNotFound = QStringLiteral("Активность не найдена");

const Logger& log()
{
    static const Logger logger(QStringLiteral("ActivitiesRepository"));
    return logger;
}

} // namespace

struct ActivitiesRepositoryImpl::Channels {
    lodex::StreamController<Result<QList<Activity>>> activities;
    // The list sent last, held until the next one has been delivered: the
    // watchers then let go of it here, not on their own, so that freeing
    // it (as costly as making it) leaves the emitting thread.
    QList<Activity> lastSent;
    lodex::StreamController<Result<QList<ActivityException>>> exceptions;
    lodex::Subscription activityEvents;
    lodex::Subscription exceptionEvents;
};

// The creation instants of the records of the last list, by record: the list
// order reads one of every record without a sortOrder, and working one out
// of a local date-time costs a time-zone lookup. A stored record is never
// changed (a write stores a new one), and the records of the last list are
// held here, so no other record can take the address of one.
class ActivitiesRepositoryImpl::CreationInstants {
public:
    qint64 of(const ActivityModel& record)
    {
        if (const auto known = m_last.constFind(&record); known != m_last.cend()) {
            m_now.insert(&record, *known);
            return *known;
        }
        const qint64 ms = record.createdAt.toMSecsSinceEpoch();
        m_now.insert(&record, ms);
        return ms;
    }

    // Keeps what this list read, and the records it read it of, for the next.
    void keep(std::vector<std::shared_ptr<ActivityModel>> records)
    {
        m_last.swap(m_now);
        m_now.clear();
        m_now.reserve(m_last.size());
        m_records = std::move(records);
    }

private:
    QHash<const ActivityModel*, qint64> m_last;
    QHash<const ActivityModel*, qint64> m_now;
    std::vector<std::shared_ptr<ActivityModel>> m_records;
};

ActivitiesRepositoryImpl::ActivitiesRepositoryImpl(lodex::Box<ActivityModel> activities,
                                                   lodex::Box<ActivityExceptionModel> exceptions, const Clock& clock)
    : m_activities(std::move(activities))
    , m_exceptions(std::move(exceptions))
    , m_clock(&clock)
    , m_context(std::make_unique<QObject>())
    , m_channels(std::make_unique<Channels>())
    , m_instants(std::make_unique<CreationInstants>())
{
    // One rebuilt list per delivered batch of events: a write of n records,
    // or n writes made in one turn of the event loop, give one list.
    m_channels->activityEvents = m_activities.watchBatches().listen([this](const lodex::BoxEventBatch&) {
        sendActivities();
    });
    m_channels->exceptionEvents = m_exceptions.watchBatches().listen([this](const lodex::BoxEventBatch&) {
        m_channels->exceptions.add(exceptionList());
    });
}

ActivitiesRepositoryImpl::~ActivitiesRepositoryImpl() = default;

namespace {

// Frees a list nobody else holds on a pool thread. Its activities are plain
// values whose shared parts count their holders atomically, so any thread
// may free them; one still held elsewhere is only let go of.
void releaseAway(QList<Activity> list)
{
    if (list.isEmpty() || !list.isDetached()) {
        return;
    }
    QThreadPool::globalInstance()->start([list = std::move(list)]() mutable { list = QList<Activity>(); });
}

} // namespace

void ActivitiesRepositoryImpl::sendActivities()
{
    QList<Activity> list = liveActivities();
    m_channels->activities.add(list);
    releaseAway(std::exchange(m_channels->lastSent, std::move(list)));
}

namespace {

// One place of the list order, by precomputed keys: comparing and moving
// whole activities would copy their 44 fields.
struct ListPlace {
    bool hasOrder;
    qint64 key; // sortOrder, or the creation time for those without one
    qsizetype index;
};

ListPlace listPlace(const std::optional<int>& sortOrder, const QDateTime& createdAt, qsizetype index)
{
    return {sortOrder.has_value(), sortOrder ? qint64(*sortOrder) : createdAt.toMSecsSinceEpoch(), index};
}


void sortPlaces(std::vector<ListPlace>& places)
{
    std::sort(places.begin(), places.end(), [](const ListPlace& a, const ListPlace& b) {
        if (a.hasOrder != b.hasOrder) {
            return !a.hasOrder; // the one without a sortOrder comes first
        }
        return a.hasOrder ? a.key < b.key : a.key > b.key; // newest first
    });
}

} // namespace

void ActivitiesRepositoryImpl::sortForList(QList<Activity>& activities)
{
    std::vector<ListPlace> places;
    places.reserve(static_cast<std::size_t>(activities.size()));
    for (qsizetype i = 0; i < activities.size(); ++i) {
        places.push_back(listPlace(activities[i].sortOrder, activities[i].createdAt, i));
    }
    sortPlaces(places);
    QList<Activity> sorted;
    sorted.reserve(activities.size());
    for (const auto& place : places) {
        sorted.push_back(std::move(activities[place.index]));
    }
    activities = std::move(sorted);
}

namespace {

// How far ahead of its turn a record's memory is asked for: the records of
// a box just read lie cold and scattered.
constexpr std::size_t kAhead = 8;

// The fields the list order reads.
void prefetchOrderFields(const ActivityModel& record)
{
    __builtin_prefetch(&record.createdAt);
    __builtin_prefetch(&record.sortOrder);
    __builtin_prefetch(&record.isDeleted);
}

// The shared headers a copy of the record's lists and texts counts up: they
// sit just before the elements.
void prefetchSharedHeaders(const ActivityModel& record)
{
    __builtin_prefetch(record.id.constData());
    __builtin_prefetch(record.title.constData());
    __builtin_prefetch(record.description.constData());
    __builtin_prefetch(record.tagIds.constData());
    __builtin_prefetch(record.completedDates.constData());
}

// The live activities of `records` in list order. Reads the records only,
// so it may run on any thread while they are held; `instants`, when given,
// is read and written by this call alone.
QList<Activity> listOf(const std::vector<std::shared_ptr<ActivityModel>>& records,
                       ActivitiesRepositoryImpl::CreationInstants* instants = nullptr)
{
    // The records are put in list order first, so that each entity is made
    // once, in its place.
    std::vector<const ActivityModel*> live;
    std::vector<ListPlace> places;
    live.reserve(records.size());
    places.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i + kAhead < records.size() && records[i + kAhead]) {
            prefetchOrderFields(*records[i + kAhead]);
        }
        const auto& record = records[i];
        if (record && !record->isDeleted) {
            const auto place = static_cast<qsizetype>(live.size());
            if (instants && !record->sortOrder) {
                places.push_back({false, instants->of(*record), place});
            } else {
                places.push_back(listPlace(record->sortOrder, record->createdAt, place));
            }
            live.push_back(record.get());
        }
    }
    sortPlaces(places);
    QList<Activity> list;
    list.reserve(static_cast<qsizetype>(live.size()));
    const auto recordAt = [&](std::size_t place) { return live[static_cast<std::size_t>(places[place].index)]; };
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i + 2 * kAhead < places.size()) {
            prefetchObject(*recordAt(i + 2 * kAhead));
        }
        if (i + kAhead < places.size()) {
            prefetchSharedHeaders(*recordAt(i + kAhead));
        }
        list.emplaceBack(EntityInPlace<ActivityModel>{*recordAt(i)});
    }
    return list;
}

} // namespace

void ActivitiesRepositoryImpl::prepareList()
{
    try {
        auto records = m_activities.values();
        const std::uint64_t changeCount = m_activities.changeCount();
        m_prepared = PreparedList{changeCount, std::async(std::launch::async, [records = std::move(records)] {
                                      // Made while the window loads: that goes first.
                                      lodex::lowerThreadPriority();
                                      return listOf(records);
                                  }).share()};
    } catch (const std::exception&) {
        // No thread to spare: the first reader makes the list itself.
        m_prepared.reset();
    }
}

QList<Activity> ActivitiesRepositoryImpl::liveActivities() const
{
    if (m_prepared && m_prepared->changeCount == m_activities.changeCount()) {
        try {
            return m_prepared->list.get();
        } catch (const std::exception&) {
            // Made again below, where a failure reads as an empty list.
        }
    }
    m_prepared.reset();
    try {
        auto records = m_activities.values();
        QList<Activity> list = listOf(records, m_instants.get());
        m_instants->keep(std::move(records));
        return list;
    } catch (const std::exception&) {
        return {};
    }
}

QList<ActivityException> ActivitiesRepositoryImpl::exceptionList() const
{
    try {
        QList<ActivityException> list;
        list.reserve(static_cast<qsizetype>(m_exceptions.length()));
        for (const auto& record : m_exceptions.values()) {
            if (!record) {
                continue;
            }
            if (record->hasOutOfRangeIndex()) {
                // Clamped rather than failing the whole list: an empty list
                // would bring back every deleted occurrence.
                log().warning(QStringLiteral("Exception %1 has an out-of-range override index; read clamped")
                                  .arg(record->id));
            }
            list.push_back(record->toEntity());
        }
        return list;
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("Error getting exceptions: ") + errorText(e));
        return {};
    }
}

QCoro::Task<Result<QList<Activity>>> ActivitiesRepositoryImpl::getActivities()
{
    try {
        co_return liveActivities();
    } catch (const std::exception& e) {
        co_return databaseFailure("getting activities", e, QStringLiteral("Не удалось загрузить активности"));
    }
}

lodex::Stream<Result<QList<Activity>>> ActivitiesRepositoryImpl::watchActivities()
{
    // Deferred, so a caller that subscribes right after this call gets the
    // current list first; every other listener gets it once more.
    QTimer::singleShot(0, m_context.get(), [this] { sendActivities(); });
    return m_channels->activities.stream();
}

QCoro::Task<Result<QList<ActivityException>>> ActivitiesRepositoryImpl::getExceptions()
{
    co_return exceptionList();
}

lodex::Stream<Result<QList<ActivityException>>> ActivitiesRepositoryImpl::watchExceptions()
{
    QTimer::singleShot(0, m_context.get(), [this] { m_channels->exceptions.add(exceptionList()); });
    return m_channels->exceptions.stream();
}

QCoro::Task<Result<void>> ActivitiesRepositoryImpl::addActivity(Activity activity)
{
    try {
        auto record = ActivityModel::fromEntity(activity.copyWith({.updatedAt = m_clock->now()}));
        auto task = write(m_activities, activity.id, std::move(record));
        co_await task;
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("adding activity", e, QStringLiteral("Не удалось добавить активность"));
    }
}

QCoro::Task<Result<void>> ActivitiesRepositoryImpl::updateActivity(Activity activity)
{
    try {
        const auto stored = m_activities.get(activity.id);
        if (!stored) {
            co_return DatabaseFailure(kNotFound);
        }
        // Every field of the given activity, absent values included; only
        // the creation time, deletion flag and server version stay.
        auto record = ActivityModel::fromEntity(activity);
        record->createdAt = stored->createdAt;
        record->isDeleted = stored->isDeleted;
        record->version = stored->version;
        record->updatedAt = m_clock->now();
        debugLine(QStringLiteral("\U0001F4BE [Repository] Saving activity to Lodex: id=%1, title=\"%2\", "
                                 "notificationMinutesBefore=%3")
                      .arg(activity.id, activity.title,
                           activity.notificationMinutesBefore ? QString::number(*activity.notificationMinutesBefore)
                                                              : QStringLiteral("null")));
        auto task = write(m_activities, activity.id, std::move(record));
        co_await task;
        debugLine(QStringLiteral("\u2705 [Repository] Activity saved to Lodex successfully"));
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("updating activity", e, QStringLiteral("Не удалось обновить активность"));
    }
}

QCoro::Task<Result<void>> ActivitiesRepositoryImpl::deleteActivity(QString id)
{
    try {
        const auto stored = m_activities.get(id);
        if (!stored) {
            co_return DatabaseFailure(kNotFound);
        }
        auto record = stored->copyWith({.updatedAt = m_clock->now(), .isDeleted = true});
        auto task = write(m_activities, id, std::move(record));
        co_await task;
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("deleting activity", e, QStringLiteral("Не удалось удалить активность"));
    }
}

QCoro::Task<Result<void>> ActivitiesRepositoryImpl::reorderActivities(QList<Activity> activities)
{
    try {
        const QDateTime now = m_clock->now();
        std::vector<std::pair<lodex::Key, std::shared_ptr<ActivityModel>>> batch;
        // An id listed twice keeps its first place in the batch and its
        // later position, and is written once.
        QHash<QString, std::size_t> slotOf;
        int position = 0;
        for (const auto& activity : activities) {
            if (activity.dueDate || activity.dueTime) {
                continue;
            }
            const int index = position++;
            const auto stored = m_activities.get(activity.id);
            if (!stored) {
                continue;
            }
            auto record = stored->copyWith({.updatedAt = now, .sortOrder = index});
            if (const auto it = slotOf.constFind(activity.id); it != slotOf.constEnd()) {
                batch[*it].second = std::move(record);
            } else {
                slotOf.insert(activity.id, batch.size());
                batch.emplace_back(activity.id, std::move(record));
            }
        }
        auto task = m_activities.putAll(batch);
        co_await task;
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("reordering activities", e,
                                  QStringLiteral("Не удалось изменить порядок активностей"));
    }
}

QCoro::Task<Result<void>> ActivitiesRepositoryImpl::saveException(ActivityException exception)
{
    try {
        auto task = write(m_exceptions, exception.id, ActivityExceptionModel::fromEntity(exception));
        co_await task;
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("saving exception", e, QStringLiteral("Не удалось сохранить исключение"));
    }
}

QCoro::Task<Result<void>> ActivitiesRepositoryImpl::deleteException(QString id)
{
    try {
        const lodex::Key key(id);
        auto task = m_exceptions.deleteKey(key);
        co_await task;
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("deleting exception", e, QStringLiteral("Не удалось удалить исключение"));
    }
}

} // namespace orvane
