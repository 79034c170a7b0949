#pragma once

// The box store's public API: the engine, typed boxes and their events.
#include "lodex/box/box.h"
#include "lodex/box/box_event.h"
#include "lodex/engine/lodex_impl.h"
#include "lodex/lodex_error.h"
#include "lodex/lodex_object.h"
#include "lodex/registry/type_adapter.h"
