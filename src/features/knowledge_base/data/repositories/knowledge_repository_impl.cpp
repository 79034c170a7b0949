/*
 * Serves knowledge items from a box and turns edits into record writes. Both ways of reading go
 * through liveItems, which filters, orders and converts the records. The writing methods stamp the
 * time, put a record and turn a thrown exception into a failure result. They do not send the new
 * list themselves: the box's change events do, through the subscription made in the constructor
 * and the one channel that watchItems hands out.
 */
#include "features/knowledge_base/data/repositories/knowledge_repository_impl.h"

#include "core/data/repository_support.h"

#include <QTimer>

#include <algorithm>
#include <limits>
#include <vector>

namespace orvane {

namespace {

const QString kNotFound = QStringLiteral("Запись не найдена");

} // namespace

// events is declared last and so destroyed first, while the controller that its callback adds to
// still exists.
struct KnowledgeRepositoryImpl::Channel {
    lodex::StreamController<Result<QList<KnowledgeItem>>> items;
    lodex::Subscription events;
};

// The clock is kept by address and has to outlive the repository.
KnowledgeRepositoryImpl::KnowledgeRepositoryImpl(lodex::Box<KnowledgeItemModel> box, const Clock& clock)
    : m_box(std::move(box)), m_clock(&clock), m_context(std::make_unique<QObject>()),
      m_channel(std::make_unique<Channel>())
{
    // One list per delivered batch of events, not per changed record.
    m_channel->events =
        m_box.watchBatches().listen([this](const lodex::BoxEventBatch&) { m_channel->items.add(liveItems()); });
}

// Defined here because Channel is complete only in this file, and unique_ptr needs the full type
// to delete it.
KnowledgeRepositoryImpl::~KnowledgeRepositoryImpl() = default;

QList<KnowledgeItem> KnowledgeRepositoryImpl::liveItems() const
{
    try {
        // The records are put in list order first, so that each entity is
        // made once, in its place.
        const auto records = m_box.values();
        // Plain pointers are enough, as records keeps the models alive until the list is built.
        std::vector<const KnowledgeItemModel*> live;
        live.reserve(records.size());
        for (const auto& record : records) {
            if (record && !record->isDeleted) {
                live.push_back(record.get());
            }
        }
        std::vector<std::pair<qint64, std::size_t>> order;
        order.reserve(live.size());
        for (std::size_t i = 0; i < live.size(); ++i) {
            // An int widened to qint64 stays below this maximum, so items without a sortOrder come
            // last. Live items with 2, none and 0 give the pairs (2,0), (max,1), (0,2), which sort
            // to the indexes 2, 0, 1.
            order.emplace_back(live[i]->sortOrder ? qint64(*live[i]->sortOrder) : std::numeric_limits<qint64>::max(), i);
        }
        // Stable: items without a sortOrder (all notes nobody reordered)
        // keep the box's key order instead of a scrambled one.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        QList<KnowledgeItem> sorted;
        sorted.reserve(static_cast<qsizetype>(live.size()));
        for (const auto& [key, index] : order) {
            sorted.emplaceBack(EntityInPlace<KnowledgeItemModel>{*live[index]});
        }
        return sorted;
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<Result<QList<KnowledgeItem>>> KnowledgeRepositoryImpl::getItems()
{
    try {
        co_return liveItems();
    } catch (const std::exception& e) {
        co_return databaseFailure("getting knowledge items", e, QStringLiteral("Не удалось загрузить записи"));
    }
}

lodex::Stream<Result<QList<KnowledgeItem>>> KnowledgeRepositoryImpl::watchItems()
{
    // Runs from the event loop, after the caller has had the chance to listen to the returned
    // stream. With m_context as the receiver, the call is dropped if the repository is destroyed
    // first.
    QTimer::singleShot(0, m_context.get(), [this] { m_channel->items.add(liveItems()); });
    return m_channel->items.stream();
}

QCoro::Task<Result<void>> KnowledgeRepositoryImpl::addItem(KnowledgeItem item)
{
    try {
        // The time comes from the clock, whatever updatedAt the caller's item holds.
        const KnowledgeItem stamped = item.copyWith({.updatedAt = m_clock->now()});
        auto record = KnowledgeItemModel::fromEntity(stamped);
        // The editor adds a new note again on every save of the session that
        // created it; the version the server gave it meanwhile must stay, or
        // the next send could not be checked for a conflict.
        if (const auto stored = m_box.get(item.id)) {
            record->version = stored->version;
        }
        auto task = write(m_box, item.id, std::move(record));
        co_await task;
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("adding knowledge item", e, QStringLiteral("Не удалось добавить запись"));
    }
}

QCoro::Task<Result<void>> KnowledgeRepositoryImpl::updateItem(KnowledgeItem item)
{
    try {
        const auto stored = m_box.get(item.id);
        if (!stored) {
            co_return DatabaseFailure(kNotFound);
        }
        // The copy starts from the stored record and these are the fields taken from the item;
        // tags and isDeleted are not among them.
        const KnowledgeItemModelChanges changes{
                                                                        .title = item.title,
                                                                        .content = item.content,
                                                                        .iconName = item.iconName,
                                                                        .tagIds = item.tagIds,
                                                                        .sortOrder = item.sortOrder,
                                                                        .isFavorite = item.isFavorite,
                                                                        .isFullWidth = item.isFullWidth,
                                                                    };
        auto task = write(m_box, item.id, stored->copyWith(m_clock->now(), changes));
        co_await task;
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("updating knowledge item", e, QStringLiteral("Не удалось обновить запись"));
    }
}

QCoro::Task<Result<void>> KnowledgeRepositoryImpl::deleteItem(QString id)
{
    try {
        const auto stored = m_box.get(id);
        if (!stored) {
            co_return DatabaseFailure(kNotFound);
        }
        // The record stays in the box, only marked, and liveItems passes over it from then on.
        // Deleting the same id again finds the record and marks it with a new time.
        auto record = stored->copyWith(m_clock->now(), {.isDeleted = true});
        auto task = write(m_box, id, std::move(record));
        co_await task;
        co_return Result<void>();
    } catch (const std::exception& e) {
        co_return databaseFailure("deleting knowledge item", e, QStringLiteral("Не удалось удалить запись"));
    }
}

QCoro::Task<Result<void>> KnowledgeRepositoryImpl::reorderItems(QList<KnowledgeItem> items)
{
    // Every put is started in list order before any is awaited; the ones
    // that succeed stay even when another fails.
    std::vector<QCoro::Task<void>> writes;
    // C++ allows no co_await inside a catch handler, so the error is carried out of it and
    // reported after the writes have been awaited.
    std::exception_ptr firstError;
    try {
        for (qsizetype i = 0; i < items.size(); ++i) {
            const auto stored = m_box.get(items[i].id);
            if (!stored) {
                continue;
            }
            // The position in the given list becomes the sortOrder. An id with no record is
            // skipped and leaves a gap: A, missing, C gives 0 and 2.
            auto record = stored->copyWith(m_clock->now(), {.sortOrder = int(i)});
            writes.push_back(m_box.put(items[i].id, record));
        }
    } catch (const std::exception&) {
        // Starting stops at the first exception, but the writes already started are still awaited
        // below.
        firstError = std::current_exception();
    }
    for (auto& write : writes) {
        try {
            co_await write;
        } catch (const std::exception&) {
            // Later failures do not replace the first, and the loop goes on to the remaining
            // writes.
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        co_return databaseFailure("reordering knowledge items", firstError,
                                  QStringLiteral("Не удалось изменить порядок записей"));
    }
    co_return Result<void>();
}

} // namespace orvane
