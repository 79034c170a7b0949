#pragma once

#include "lodex/registry/type_adapter.h"

#include <array>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace lodex {

class LodexObject;

// One registry entry.
struct ResolvedAdapter {
    std::shared_ptr<ErasedAdapter> adapter;
    int typeId = 0; // internal type id: application id + 32, or the built-in id
    std::type_index valueType = std::type_index(typeid(void));
    std::function<bool(const Value&)> accepts; // the value belongs to valueType
    bool dynamic = false;
};

// Adapters in registration order under their internal type ids.
class TypeRegistryImpl {
public:
    TypeRegistryImpl();
    virtual ~TypeRegistryImpl() = default;

    // T is the value type the adapter is registered for; by default the
    // adapter's own value type.
    template <typename T = void, typename A>
    void registerAdapter(std::shared_ptr<A> adapter, bool internal = false)
    {
        using V = std::conditional_t<std::is_void_v<T>, typename A::ValueType, T>;
        registerFor<V>(std::shared_ptr<TypeAdapter<V>>(std::move(adapter)), internal);
    }

    bool isAdapterRegistered(int typeId) const;
    const ResolvedAdapter* findAdapterForTypeId(int internalTypeId) const;
    const ResolvedAdapter* findAdapterForValue(const Value& value) const;
    // Forgets every application adapter (the built-in ones stay).
    void resetAdapters();

private:
    template <typename T>
    void registerFor(std::shared_ptr<TypeAdapter<T>> adapter, bool internal)
    {
        ResolvedAdapter entry;
        entry.adapter = std::make_shared<detail::AdapterBridge<T>>(adapter);
        if constexpr (detail::IsSharedPtr<T>::value) {
            entry.valueType = std::type_index(typeid(typename detail::IsSharedPtr<T>::Element));
        } else {
            entry.valueType = std::type_index(typeid(T));
        }
        constexpr bool isDynamic = std::is_same_v<T, Value> || std::is_same_v<T, std::shared_ptr<LodexObject>>;
        entry.dynamic = isDynamic;
        if constexpr (std::is_same_v<T, Value>) {
            entry.accepts = [](const Value&) { return true; };
        } else {
            entry.accepts = [](const Value& v) { return v.objectIf<T>() != nullptr; };
        }
        add(std::move(entry), internal);
    }

    void add(ResolvedAdapter entry, bool internal);

    std::vector<ResolvedAdapter> m_entries;
    std::array<int, 256> m_index{};
};

} // namespace lodex
