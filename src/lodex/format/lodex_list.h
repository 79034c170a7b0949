#pragma once

#include "lodex/format/key.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace lodex {

class LodexObject;

// A list of stored objects of one box, stored by the box's name and the keys
// of its elements (type 12).
class LodexList {
public:
    virtual ~LodexList() = default;
    virtual QString boxName() const = 0;
    // The elements, resolved against the open box on first use.
    virtual const std::vector<std::shared_ptr<LodexObject>>& toList() = 0;
    virtual std::int64_t length() = 0;
    virtual QString toString() = 0;
};

} // namespace lodex
