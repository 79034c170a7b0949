#pragma once

namespace orvane {

// The platform's network reachability, as the synchronisation needs it: the
// device counts as offline only when it reports no connection at all.
class Connectivity {
public:
    virtual ~Connectivity() = default;
    virtual bool isOnline() const = 0;
};

} // namespace orvane
