#pragma once

#include "features/activities/domain/entities/activity.h"
#include "features/knowledge_base/domain/entities/knowledge_item.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <unordered_map>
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
    bool matches(const QString& foldedQuery) const
    {
        return containsText(foldedTitle, foldedQuery) || containsText(foldedDescription, foldedQuery);
    }
};

// What the global search matches a knowledge item against: its title and
// the plain text of its content (never the stored markup), case folded once.
struct KnowledgeSearchTexts {
    QString title;   // as read, to tell a change
    QString content; // as read, to tell a change
    QString plain;   // the content's plain text, which the result row shows
    QString foldedTitle;
    QString foldedPlain;

    static KnowledgeSearchTexts of(const KnowledgeItem& item);
    bool readFrom(const KnowledgeItem& item) const
    {
        return sameText(title, item.title) && sameText(content, item.content);
    }
    bool matches(const QString& foldedQuery) const
    {
        return containsText(foldedTitle, foldedQuery) || containsText(foldedPlain, foldedQuery);
    }
};

// The search texts of every entry of a list, kept by id and read again only
// for an entry whose text changed: a keystroke then only compares folded
// texts instead of reading and folding every document again.
template <typename Entity, typename Texts>
class SearchTextCache {
public:
    // Brings the texts in line with `list`: an entry that is new or whose
    // text changed is read again, one no longer in the list is forgotten.
    // Gives how many were read.
    int update(const QList<Entity>& list)
    {
        // The same list data as the last time: nothing can have changed
        // (any change to a list this cache shares detaches it).
        if (!m_order.empty() && list.constData() == m_list.constData() && list.size() == m_list.size()) {
            return 0;
        }
        int read = 0;
        ++m_generation;
        m_order.clear();
        m_order.reserve(static_cast<std::size_t>(list.size()));
        for (const Entity& entity : list) {
            auto [it, added] = m_texts.try_emplace(entity.id);
            if (added || !it->second.texts.readFrom(entity)) {
                it->second.texts = Texts::of(entity);
                ++read;
            }
            it->second.seen = m_generation;
            m_order.push_back(&it->second.texts);
        }
        if (m_texts.size() > m_order.size()) {
            std::erase_if(m_texts, [this](const auto& entry) { return entry.second.seen != m_generation; });
        }
        m_list = list;
        return read;
    }

    // After update: the texts of the list's entries, in its order.
    const std::vector<const Texts*>& inListOrder() const { return m_order; }

    // The entries of `list` that update would read.
    QList<Entity> stale(const QList<Entity>& list) const
    {
        QList<Entity> out;
        for (const Entity& entity : list) {
            const auto it = m_texts.find(entity.id);
            if (it == m_texts.end() || !it->second.texts.readFrom(entity)) {
                out.append(entity);
            }
        }
        return out;
    }

    // Texts read elsewhere (on another thread) from entries `stale` gave;
    // the next update keeps each one still matching its entry.
    void adopt(std::vector<std::pair<QString, Texts>> read)
    {
        for (auto& [id, texts] : read) {
            m_texts[id].texts = std::move(texts);
        }
        m_list = {};
    }

    // The texts of one entry, read now when it has none or changed.
    const Texts& textsOf(const Entity& entity)
    {
        auto [it, added] = m_texts.try_emplace(entity.id);
        if (added || !it->second.texts.readFrom(entity)) {
            it->second.texts = Texts::of(entity);
            // Kept until the next update, which forgets it when the list
            // does not have it.
            it->second.seen = m_generation;
        }
        return it->second.texts;
    }

    const Texts* find(const QString& id) const
    {
        const auto it = m_texts.find(id);
        return it == m_texts.end() ? nullptr : &it->second.texts;
    }
    std::size_t size() const { return m_texts.size(); }

private:
    struct Hash {
        std::size_t operator()(const QString& key) const { return qHash(key); }
    };
    struct Entry {
        Texts texts;
        unsigned seen = 0;
    };

    // Node-based, so that m_order's pointers outlive later insertions.
    std::unordered_map<QString, Entry, Hash> m_texts;
    std::vector<const Texts*> m_order;
    QList<Entity> m_list;
    unsigned m_generation = 0;
};

// The search texts of a list's entries, read by whoever takes part: a
// background thread started on it, and the thread that needs them, which
// reads the entries nobody has begun instead of waiting for them and then
// waits only for those in hand elsewhere.
template <typename Entity, typename Texts>
class SharedTextReading {
public:
    explicit SharedTextReading(QList<Entity> entries)
        : m_entries(std::move(entries)), m_texts(static_cast<std::size_t>(m_entries.size()))
    {
    }

    // Reads entries, a few at a time, until none is left untaken.
    void take()
    {
        const qsizetype count = m_entries.size();
        for (;;) {
            const qsizetype first = m_next.fetch_add(kShare);
            if (first >= count) {
                return;
            }
            const qsizetype end = std::min(first + kShare, count);
            for (qsizetype i = first; i < end; ++i) {
                m_texts[static_cast<std::size_t>(i)] = Texts::of(m_entries[i]);
            }
            if (m_done.fetch_add(end - first) + (end - first) == count) {
                const std::lock_guard lock(m_mutex);
                m_finished.notify_all();
            }
        }
    }

    // Takes part, waits for the rest, and gives each entry's id with its
    // texts. Once only.
    std::vector<std::pair<QString, Texts>> finish()
    {
        take();
        {
            std::unique_lock lock(m_mutex);
            m_finished.wait(lock, [this] { return m_done.load() == m_entries.size(); });
        }
        std::vector<std::pair<QString, Texts>> read;
        read.reserve(m_texts.size());
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            read.emplace_back(m_entries[i].id, std::move(m_texts[static_cast<std::size_t>(i)]));
        }
        return read;
    }

private:
    static constexpr qsizetype kShare = 16;

    // Copies sharing their text with the holder's list; only read here.
    const QList<Entity> m_entries;
    std::vector<Texts> m_texts;
    std::atomic<qsizetype> m_next{0};
    std::atomic<qsizetype> m_done{0};
    std::mutex m_mutex;
    std::condition_variable m_finished;
};

using ActivitySearchTextCache = SearchTextCache<Activity, ActivitySearchTexts>;
using KnowledgeSearchTextCache = SearchTextCache<KnowledgeItem, KnowledgeSearchTexts>;

} // namespace orvane
