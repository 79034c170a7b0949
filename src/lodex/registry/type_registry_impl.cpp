/*
 * Maps type ids and values to adapters. Entries sit in m_entries in registration order, and
 * m_index gives each internal id its position there, or -1 when the id is free. Application ids 0
 * to 223 are shifted to 32 to 255, which leaves the ids below 32 to built-in adapters. add and
 * resetAdapters have to keep both containers in step.
 */
#include "lodex/registry/type_registry_impl.h"

#include "lodex/lodex_error.h"

#include <cstdio>

namespace lodex {

namespace {

void checkTypeId(int typeId)
{
    if (typeId < 0 || typeId > 223) {
        throw LodexError(QStringLiteral("TypeId %1 not allowed.").arg(typeId));
    }
}

} // namespace

TypeRegistryImpl::TypeRegistryImpl()
{
    m_index.fill(-1);
}

void TypeRegistryImpl::add(ResolvedAdapter entry, bool internal)
{
    if (entry.dynamic) {
        std::fputs("Registering type adapters for dynamic type is must be avoided, otherwise all the write requests "
                   "to Lodex will be handled by given adapter. Please explicitly provide adapter type on "
                   "registerAdapter method to avoid this kind of issues. For example if you want to register "
                   "MyTypeAdapter for MyType class you can call like this: "
                   "registerAdapter<MyType>(MyTypeAdapter())\n",
                   stdout);
        std::fflush(stdout);
    }
    int id = entry.adapter->typeId();
    if (!internal) {
        checkTypeId(id);
        if (m_index[static_cast<std::size_t>(id + 32)] >= 0) {
            throw LodexError(QStringLiteral("There is already a TypeAdapter for typeId %1.").arg(id));
        }
        id += 32;
    } else if (id < 0 || id > 255) {
        throw LodexError(QStringLiteral("TypeId %1 not allowed.").arg(id));
    }
    entry.typeId = id;
    auto& slot = m_index[static_cast<std::size_t>(id)];
    // Only an internal registration can find its slot taken here, as a duplicate application id
    // has thrown above. The new entry keeps the old position and so its turn in
    // findAdapterForValue.
    if (slot >= 0) {
        m_entries[static_cast<std::size_t>(slot)] = std::move(entry);
    } else {
        slot = static_cast<int>(m_entries.size());
        m_entries.push_back(std::move(entry));
    }
}

bool TypeRegistryImpl::isAdapterRegistered(int typeId) const
{
    checkTypeId(typeId);
    return m_index[static_cast<std::size_t>(typeId + 32)] >= 0;
}

// The pointer goes into m_entries, so a later add or resetAdapters can leave it dangling.
const ResolvedAdapter* TypeRegistryImpl::findAdapterForTypeId(int internalTypeId) const
{
    if (internalTypeId < 0 || internalTypeId > 255) {
        return nullptr;
    }
    const int slot = m_index[static_cast<std::size_t>(internalTypeId)];
    return slot >= 0 ? &m_entries[static_cast<std::size_t>(slot)] : nullptr;
}

const ResolvedAdapter* TypeRegistryImpl::findAdapterForValue(const Value& value) const
{
    const auto* holder = value.holder();
    if (holder) {
        const auto exact = holder->exactType();
        for (const auto& e : m_entries) {
            if (e.valueType == exact) {
                return &e;
            }
        }
    }
    // Without an exact type match, the first registered entry that accepts the value wins, so a
    // catch-all registered early hides later ones.
    for (const auto& e : m_entries) {
        if (e.accepts(value)) {
            return &e;
        }
    }
    return nullptr;
}

void TypeRegistryImpl::resetAdapters()
{
    std::vector<ResolvedAdapter> kept;
    // Dropping entries shifts the positions, so the index is rebuilt: survivors at 0 and 5 become
    // 0 and 1.
    m_index.fill(-1);
    for (auto& e : m_entries) {
        if (e.typeId < 32) {
            m_index[static_cast<std::size_t>(e.typeId)] = static_cast<int>(kept.size());
            kept.push_back(std::move(e));
        }
    }
    m_entries = std::move(kept);
}

} // namespace lodex
