#pragma once

#include "features/activities/domain/entities/activity.h"

#include <QList>

#include <optional>
#include <vector>

namespace orvane {

// A day's shown activities, in the order TimelineDayIndex hands them over,
// without a copy of any: each lies in the loaded list or among the day's
// occurrences that an exception changes, made once. The list holds both,
// shared and only ever read, so their elements never move: it may outlive
// the index and the lists it was made from, and its copies share them.
class TimelineDayList {
public:
    struct Entry {
        const Activity* shown = nullptr;
        // Its start and end in minutes of the day, as
        // TimelineDayLayout::startMinutes and endMinutes read them, read
        // once: each reading costs a time zone conversion.
        std::optional<int> startMinute;
        std::optional<int> endMinute;
    };

    qsizetype size() const { return static_cast<qsizetype>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    const Activity& operator[](qsizetype i) const { return *m_entries[static_cast<std::size_t>(i)].shown; }
    const Entry& entry(qsizetype i) const { return m_entries[static_cast<std::size_t>(i)]; }

    // The shown activities as values, for a caller that keeps them.
    QList<Activity> toList() const
    {
        QList<Activity> list;
        list.reserve(size());
        for (const Entry& e : m_entries) {
            list.append(*e.shown);
        }
        return list;
    }

private:
    friend class TimelineDayIndex;

    QList<Activity> m_loaded;
    QList<Activity> m_made;
    std::vector<Entry> m_entries;
};

} // namespace orvane
