#pragma once

#include "editing/editing_support.h"
#include "features/activities/presentation/timeline_editing/timeline_edit_session.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane::test {

// An edit session over a holder that holds `held` and records what is sent,
// a question that answers `answer` and a detail opener that records what it
// opens.
struct RecordingSession {
    void attach(TimelineEditSession& session, const Clock& clock)
    {
        session.setClock(&clock);
        session.setIdSource(CountingIds{});
        session.setHolder(ActivitiesHolderPort{[this](const ActivitiesCommand& c) { sent.append(c); },
                                               [this] { return held; }});
        session.setQuestion([this]() -> QCoro::Task<std::optional<RecurringTimeEditChoice>> {
            ++asked;
            co_return answer;
        });
        session.setDetailOpener([this](ActivityDetailArgs args) -> QCoro::Task<> {
            opened.append(args);
            co_return;
        });
    }

    ActivitiesSnapshot held;
    ActivitiesCommands sent;
    QList<ActivityDetailArgs> opened;
    int asked = 0;
    std::optional<RecurringTimeEditChoice> answer;
};

} // namespace orvane::test
