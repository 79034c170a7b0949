#pragma once

#include <qcoro/qcorotask.h>

namespace orvane {

class ActivityDetailPageState;

// Where the detail page hands its form to the save rules. "Готово" runs
// saveActivityDetail once the form is valid: true when something was sent,
// and the page then closes. Dismissing the desktop dialog runs
// autoSaveActivityDetail; the delete button of an existing activity runs
// deleteActivityDetail. Each hands the form to SaveDeleteMixin, which asks
// its questions over the page's overlay host, sends the events to the
// activities holder and closes the page itself once something was sent (so
// saveActivityDetail answers false: the page has nothing left to close).
QCoro::Task<bool> saveActivityDetail(ActivityDetailPageState& page);
QCoro::Task<> autoSaveActivityDetail(ActivityDetailPageState& page);
QCoro::Task<> deleteActivityDetail(ActivityDetailPageState& page);
// The desktop dialog dismissed: saves and closes, or leaves the page open
// with the form's message (or after "Отмена").
QCoro::Task<> dismissActivityDetail(ActivityDetailPageState& page);

} // namespace orvane
