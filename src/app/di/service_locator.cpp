/*
 * Keeps registrations by type and turns a lookup into an object. Creation functions receive the
 * registry and may look up other types, so resolve can nest, and a lazy singleton joins m_created
 * only after those its creation looked up. reset walks that list backwards.
 */
#include "app/di/service_locator.h"

#include <cxxabi.h>

#include <cstdlib>

namespace orvane {

ServiceLocator sl;

std::string ServiceLocator::demangle(const char* name)
{
    int status = 0;
    // The buffer comes from malloc, hence the free below, which accepts null. When demangling
    // fails, the raw name is used.
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = (status == 0 && readable) ? std::string(readable) : std::string(name);
    std::free(readable);
    return result;
}

void ServiceLocator::insert(std::type_index type, Entry entry)
{
    if (m_entries.contains(type)) {
        throw ServiceLocatorError("ServiceLocator: " + entry.typeName + " is already registered");
    }
    m_entries.emplace(type, std::move(entry));
}

std::shared_ptr<void> ServiceLocator::resolve(std::type_index type, const std::string& name)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end()) {
        throw ServiceLocatorError("ServiceLocator: " + name
                                  + " is not registered; register it before looking it up");
    }
    // References to map elements survive rehashing, so the entry stays
    // valid while a creation function registers or looks up other types.
    Entry& entry = it->second;
    if (entry.kind == Kind::singleton || (entry.kind == Kind::lazySingleton && entry.instance)) {
        return entry.instance;
    }
    if (entry.creating) {
        throw ServiceLocatorError("ServiceLocator: " + name
                                  + " depends on itself while being created");
    }

    entry.creating = true;
    std::shared_ptr<void> created;
    try {
        created = entry.create(*this);
    } catch (...) {
        // Clearing the mark lets a later lookup try again instead of reporting a false cycle.
        entry.creating = false;
        throw;
    }
    entry.creating = false;
    if (!created) {
        throw ServiceLocatorError("ServiceLocator: the creation function of " + name
                                  + " returned nothing");
    }
    // A factory's object is not stored, so the next lookup creates another.
    if (entry.kind == Kind::lazySingleton) {
        entry.instance = created;
        m_created.push_back(created);
    }
    return created;
}

void ServiceLocator::reset()
{
    auto entries = std::move(m_entries);
    m_entries.clear();
    auto created = std::move(m_created);
    m_created.clear();
    for (auto& [type, entry] : entries) {
        if (entry.kind == Kind::lazySingleton) {
            // Leaves m_created with the registry's last reference. If A looked up B while being
            // created, the list is B, A, and A is released first.
            entry.instance.reset();
        }
    }
    while (!created.empty()) {
        created.pop_back();
    }
    entries.clear();
}

} // namespace orvane
