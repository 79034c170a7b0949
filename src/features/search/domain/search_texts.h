#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace orvane {

// Whether two strings hold the same text; the same shared data answers at
// once, which is what an unchanged entry of a reloaded list mostly gives.
inline bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// Whether `text` contains `needle`, code unit for code unit: a search that
// checks eight places at a time for the needle's first and last unit and
// compares only where both stand, so that a keystroke can go through every
// item's whole text (QString's own search takes a hash step per unit).
bool containsText(QStringView text, QStringView needle);

// Which code units and pairs of neighbouring units a text holds, each as one
// bit of a fixed set (several may share a bit): a text that lacks a bit of a
// query cannot contain it, so that a keystroke passes over most texts that
// do not match without going through them.
class TextMarks {
public:
    static constexpr int kBits = 8192;

    static TextMarks of(QStringView text);
    // The bits a text containing `query` has, each once.
    static std::vector<std::uint16_t> bitsOf(QStringView query);
    bool hasAll(const std::vector<std::uint16_t>& bits) const
    {
        return std::all_of(bits.begin(), bits.end(), [this](std::uint16_t bit) {
            return (m_words[bit / 64] >> (bit % 64) & 1u) != 0;
        });
    }

private:
    std::array<std::uint64_t, kBits / 64> m_words{};
};

// A query as the search texts are matched by: case folded, with its marks.
struct FoldedQuery {
    explicit FoldedQuery(const QString& query) : text(query.toCaseFolded()), bits(TextMarks::bitsOf(text)) { }

    QString text;
    std::vector<std::uint16_t> bits;
};

// What the global search matches an activity against: its title and
// description, case folded once.
struct ActivitySearchTexts {
    QString title;       // as read, to tell a change
    QString description; // as read, to tell a change
    QString foldedTitle;
    QString foldedDescription;

    static ActivitySearchTexts of(const Activity& activity);
    bool readFrom(const Activity& activity) const
    {
        return sameText(title, activity.title) && sameText(description, activity.description);
    }
    bool matches(const FoldedQuery& query) const
    {
        return containsText(foldedTitle, query.text) || containsText(foldedDescription, query.text);
    }
};

// What the global search matches a knowledge item against: its title and
// the plain text of its content (never the stored markup), case folded once.
// The plain text as read is kept as the units folding changed, which are
// few (mostly the capitals), rather than as a second copy of the text.
struct KnowledgeSearchTexts {
    // A unit of the plain text that folding changed, at its place.
    struct Unfolded {
        std::uint32_t at;
        char16_t unit;
    };

    QString title;   // as read, to tell a change
    QString content; // as read, to tell a change
    QString foldedTitle;
    QString foldedPlain;
    TextMarks plainMarks; // of foldedPlain
    std::vector<Unfolded> unfolded;
    // The plain text whole where folding changed its length, else null.
    QString unlikeFolded;

    static KnowledgeSearchTexts of(const KnowledgeItem& item);
    // The content's plain text, which the result row shows.
    QString plain() const;
    bool readFrom(const KnowledgeItem& item) const
    {
        return sameText(title, item.title) && sameText(content, item.content);
    }
    bool matches(const FoldedQuery& query) const
    {
        return containsText(foldedTitle, query.text)
            || (plainMarks.hasAll(query.bits) && containsText(foldedPlain, query.text));
    }
};

// The search texts of every entry of one list, in its order, with each
// entry's place by id. Made once by a SearchTextReading, then only read,
// from any thread. An entry's texts are shared with the snapshots before and
// after it that kept them, so that a new snapshot after one edit costs a
// pointer per entry and not a copy of every entry's texts.
template <typename Entity, typename Texts>
class SearchTextSnapshot {
public:
    using Entry = std::shared_ptr<const Texts>;

    // `before`, if any, lends its places by id when the ids stand as there.
    SearchTextSnapshot(QList<Entity> list, std::vector<Entry> texts, const SearchTextSnapshot* before = nullptr)
        : m_list(std::move(list)), m_texts(std::move(texts))
    {
        if (before != nullptr && before->sameIds(m_list)) {
            m_places = before->m_places;
            return;
        }
        m_places.reserve(m_list.size());
        for (qsizetype i = 0; i < m_list.size(); ++i) {
            m_places.insert(m_list[i].id, i);
        }
    }

    // Whether this holds the texts of that very list: the same shared data
    // (a changed list has detached from the one this keeps).
    bool isOf(const QList<Entity>& list) const
    {
        return list.constData() == m_list.constData() && list.size() == m_list.size();
    }
    const QList<Entity>& list() const { return m_list; }
    // texts()[i] are the texts of list()[i].
    const std::vector<Entry>& texts() const { return m_texts; }
    const Texts* find(const QString& id) const
    {
        const Entry* entry = entryOf(id);
        return entry == nullptr ? nullptr : entry->get();
    }
    // The texts of the entry with `id`, looked for at `place` first, where
    // an unchanged list has it.
    const Entry* entryOf(const QString& id, qsizetype place = -1) const
    {
        if (place < 0 || place >= m_list.size() || !sameText(m_list[place].id, id)) {
            const auto found = m_places.constFind(id);
            if (found == m_places.constEnd()) {
                return nullptr;
            }
            place = *found;
        }
        return &m_texts[static_cast<std::size_t>(place)];
    }

private:
    bool sameIds(const QList<Entity>& list) const
    {
        if (list.size() != m_list.size()) {
            return false;
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!sameText(list[i].id, m_list[i].id)) {
                return false;
            }
        }
        return true;
    }

    const QList<Entity> m_list;
    const std::vector<Entry> m_texts;
    QHash<QString, qsizetype> m_places;
};

// Makes the snapshot of a list's texts from the one before: an entry whose
// title and text are those the earlier snapshot read keeps its texts, any
// other is read. Whoever takes part reads: a background thread started on
// it, and the thread that needs the result, which reads the entries nobody
// has begun instead of waiting for them and then waits only for those in
// hand elsewhere.
template <typename Entity, typename Texts>
class SearchTextReading {
public:
    using Snapshot = SearchTextSnapshot<Entity, Texts>;

    SearchTextReading(QList<Entity> list, std::shared_ptr<const Snapshot> before)
        : m_list(std::move(list)), m_before(std::move(before)), m_texts(static_cast<std::size_t>(m_list.size()))
    {
    }

    bool isOf(const QList<Entity>& list) const
    {
        return list.constData() == m_list.constData() && list.size() == m_list.size();
    }

    // Reads entries, a few at a time, until none is left untaken or the
    // reading is given up; whoever reads the last makes the snapshot.
    void take()
    {
        const qsizetype count = m_list.size();
        for (;;) {
            if (m_givenUp.load(std::memory_order_relaxed)) {
                return;
            }
            const qsizetype first = m_next.fetch_add(kShare);
            if (first >= count) {
                break;
            }
            const qsizetype end = std::min(first + kShare, count);
            for (qsizetype i = first; i < end; ++i) {
                const Entity& entity = m_list[i];
                const auto* kept = m_before ? m_before->entryOf(entity.id, i) : nullptr;
                if (kept != nullptr && (*kept)->readFrom(entity)) {
                    m_texts[static_cast<std::size_t>(i)] = *kept;
                } else {
                    m_texts[static_cast<std::size_t>(i)] = std::make_shared<const Texts>(Texts::of(entity));
                    m_read.fetch_add(1, std::memory_order_relaxed);
                }
            }
            if (m_done.fetch_add(end - first) + (end - first) == count) {
                makeSnapshot();
            }
        }
        if (count == 0 && !m_made.exchange(true)) {
            makeSnapshot();
        }
    }

    // Takes part, waits for the rest, and gives the snapshot.
    std::shared_ptr<const Snapshot> finish()
    {
        take();
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_snapshot != nullptr; });
        return m_snapshot;
    }

    // Whether the snapshot is made: finish() then waits for nothing.
    bool isDone() const { return m_ready.load(); }
    // The threads still reading stop after the entries in hand.
    void giveUp() { m_givenUp.store(true); }
    // How many entries were read rather than kept.
    qsizetype readCount() const { return m_read.load(); }

private:
    static constexpr qsizetype kShare = 16;

    void makeSnapshot()
    {
        auto snapshot = std::make_shared<const Snapshot>(m_list, std::move(m_texts), m_before.get());
        m_before.reset();
        const std::lock_guard lock(m_mutex);
        m_snapshot = std::move(snapshot);
        m_ready.store(true);
        m_finished.notify_all();
    }

    // Copies sharing their text with the holder's list; only read here.
    const QList<Entity> m_list;
    std::shared_ptr<const Snapshot> m_before;
    std::vector<typename Snapshot::Entry> m_texts;
    std::atomic<qsizetype> m_next{0};
    std::atomic<qsizetype> m_done{0};
    std::atomic<qsizetype> m_read{0};
    std::atomic<bool> m_givenUp{false};
    std::atomic<bool> m_made{false};
    std::atomic<bool> m_ready{false};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::shared_ptr<const Snapshot> m_snapshot;
};

using ActivitySearchTextSnapshot = SearchTextSnapshot<Activity, ActivitySearchTexts>;
using KnowledgeSearchTextSnapshot = SearchTextSnapshot<KnowledgeItem, KnowledgeSearchTexts>;
using ActivitySearchTextReading = SearchTextReading<Activity, ActivitySearchTexts>;
using KnowledgeSearchTextReading = SearchTextReading<KnowledgeItem, KnowledgeSearchTexts>;

} // namespace orvane
