#pragma once

#include "features/activities/presentation/timeline_editing/timeline_time_change_planner.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class OverlayHost;

// "Изменить время?", the question both timelines ask before a time change
// of a series occurrence.
namespace TimelineTimeQuestion {

extern const QString kTitle;
extern const QString kText;
// Left to right: "Отмена" gives none.
extern const QStringList kButtons;
std::optional<RecurringTimeEditChoice> choiceOf(int button);

// Shows the question as a dialog of the host; none when it is dismissed or
// the host is gone.
QCoro::Task<std::optional<RecurringTimeEditChoice>> ask(QPointer<OverlayHost> host);

} // namespace TimelineTimeQuestion

} // namespace orvane
