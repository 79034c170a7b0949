#pragma once

#include <qcoro/qcorotask.h>

namespace orvane {

class ActivityDetailPageState;

// Where the detail page hands its form to the save rules. "Готово" runs
// saveActivityDetail once the form is valid: true when something was sent,
// and the page then closes. Dismissing the desktop dialog runs
// autoSaveActivityDetail; the delete button of an existing activity runs
// deleteActivityDetail, which closes the page itself when it deleted. They
// send nothing yet; the saving and deleting rules fill them.
QCoro::Task<bool> saveActivityDetail(ActivityDetailPageState& page);
QCoro::Task<> autoSaveActivityDetail(ActivityDetailPageState& page);
QCoro::Task<> deleteActivityDetail(ActivityDetailPageState& page);

} // namespace orvane
