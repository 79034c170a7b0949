#pragma once

namespace orvane {

// The unit a custom rule is shown in; not stored.
enum class CustomUnit { days, weeks, months };
// How a series ends; not stored, rebuilt from the stored fields when the
// page opens.
enum class EndMode { never, byDate, afterCount };

} // namespace orvane
