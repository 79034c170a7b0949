#pragma once

#include "lodex/format/key.h"
#include "lodex/format/value.h"

#include <memory>

namespace lodex {

// A box as the lists of stored objects see it.
class ListBox {
public:
    virtual ~ListBox() = default;
    virtual QString name() const = 0;
    virtual bool containsKey(const Key& key) const = 0;
    virtual Value get(const Key& key) const = 0;
};

// Finds an open box by its lower-cased name; the engine is the resolver.
class ListBoxResolver {
public:
    virtual ~ListBoxResolver() = default;
    virtual std::shared_ptr<ListBox> findBoxForList(const QString& lowerCaseName) const = 0;
};

// The engine that lists read from a box file are bound to.
ListBoxResolver* globalListBoxResolver();
void setGlobalListBoxResolver(ListBoxResolver* resolver);

} // namespace lodex
