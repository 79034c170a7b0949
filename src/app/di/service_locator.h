#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace orvane {

// Raised for a lookup of a type nobody registered, a second registration of
// one type, or a lazy singleton whose creation looks itself up again.
class ServiceLocatorError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The registry of shared services, looked up by type. Three kinds of
// registration: a singleton handed over ready-made, a lazy singleton created
// on its first lookup, and a factory that creates a new object per lookup.
// Nothing is unregistered in the program; reset() exists for tests. One
// thread only (the UI thread).
class ServiceLocator {
public:
    template <typename T>
    using Creator = std::function<std::shared_ptr<T>(ServiceLocator&)>;

    enum class Kind { singleton, lazySingleton, factory };

    ServiceLocator() = default;
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;
    ~ServiceLocator() { reset(); }

    // Shared ownership of an existing object.
    template <typename T>
    void registerSingleton(std::shared_ptr<T> instance)
    {
        if (!instance) {
            throw ServiceLocatorError("ServiceLocator: null singleton for " + typeName<T>());
        }
        Entry entry = makeEntry<T>(Kind::singleton);
        entry.instance = std::static_pointer_cast<void>(std::move(instance));
        insert<T>(std::move(entry));
    }

    // An object owned elsewhere (the store's open boxes) that outlives the
    // registry's use of it.
    template <typename T>
    void registerReference(T& instance)
    {
        registerSingleton(std::shared_ptr<T>(&instance, [](T*) { }));
    }

    template <typename T>
    void registerLazySingleton(Creator<T> create)
    {
        insert<T>(makeCreatorEntry<T>(Kind::lazySingleton, std::move(create)));
    }

    template <typename T>
    void registerFactory(Creator<T> create)
    {
        insert<T>(makeCreatorEntry<T>(Kind::factory, std::move(create)));
    }

    template <typename T>
    bool isRegistered() const
    {
        return m_entries.contains(std::type_index(typeid(T)));
    }

    // Whether a singleton of T exists yet (a lazy one after its first
    // lookup); never true for a factory.
    template <typename T>
    bool isCreated() const
    {
        const auto it = m_entries.find(std::type_index(typeid(T)));
        return it != m_entries.end() && it->second.instance != nullptr;
    }

    // The registered object; for a factory a new one that the caller owns
    // alone. Throws ServiceLocatorError for an unregistered type.
    template <typename T>
    std::shared_ptr<T> get()
    {
        return std::static_pointer_cast<T>(resolve(std::type_index(typeid(T)), typeName<T>()));
    }

    // Shorthand for a service whose lifetime the registry holds.
    template <typename T>
    T& ref()
    {
        return *get<T>();
    }

    // Drops every registration; created singletons go in the reverse order
    // of their creation, so an object dies before the services it took.
    void reset();

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        Kind kind = Kind::singleton;
        std::string typeName;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>(ServiceLocator&)> create;
        bool creating = false;
    };

    template <typename T>
    static std::string typeName()
    {
        return demangle(typeid(T).name());
    }
    static std::string demangle(const char* name);

    template <typename T>
    static Entry makeEntry(Kind kind)
    {
        Entry entry;
        entry.kind = kind;
        entry.typeName = typeName<T>();
        return entry;
    }

    template <typename T>
    static Entry makeCreatorEntry(Kind kind, Creator<T> create)
    {
        if (!create) {
            throw ServiceLocatorError("ServiceLocator: empty creation function for " + typeName<T>());
        }
        Entry entry = makeEntry<T>(kind);
        entry.create = [create = std::move(create)](ServiceLocator& locator) {
            return std::static_pointer_cast<void>(create(locator));
        };
        return entry;
    }

    template <typename T>
    void insert(Entry entry)
    {
        insert(std::type_index(typeid(T)), std::move(entry));
    }
    void insert(std::type_index type, Entry entry);
    std::shared_ptr<void> resolve(std::type_index type, const std::string& name);

    std::unordered_map<std::type_index, Entry> m_entries;
    // Lazy singletons in the order they came into being.
    std::vector<std::shared_ptr<void>> m_created;
};

// The program's one registry.
extern ServiceLocator sl;

} // namespace orvane
