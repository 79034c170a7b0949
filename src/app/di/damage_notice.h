#pragma once

#include "lodex/engine/storage_backend_vm.h"

#include <QString>

#include <vector>

namespace orvane {

// The sentence shown at start when opening the boxes set damaged records
// aside: which data, how many records, and where their bytes were kept,
// and that the rest is in order where that is known. Empty when nothing was
// set aside.
QString damageNotice(const std::vector<lodex::DamageReport>& reports);

} // namespace orvane
