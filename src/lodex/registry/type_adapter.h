#pragma once

#include "lodex/format/binary_reader.h"
#include "lodex/format/binary_writer.h"

namespace lodex {

// Writes and reads one kind of value. Application adapters use type ids 0 to
// 223; record values are std::shared_ptr<Record> with Record deriving from
// LodexObject.
//
// Record adapters follow one contract: write a byte with the number of
// fields, then per field a byte with its index and the field through
// write(); read the count, then that many (index byte, read()) pairs into a
// map (a repeated index keeps the later value), ignore unknown indices, give
// absent or null fields their defaults, and throw TypeError for a required
// field that is absent or of the wrong kind. A read record is new and unbound.
//
// Opening a large box decodes its file on several threads at once, so read
// must be safe to run side by side with itself: it may keep no state of its
// own between calls.
template <typename T>
class TypeAdapter {
public:
    using ValueType = T;
    virtual ~TypeAdapter() = default;
    virtual int typeId() const = 0;
    virtual T read(BinaryReader& reader) = 0;
    virtual void write(BinaryWriter& writer, const T& value) = 0;
};

// An adapter of any value type, seen through Values.
class ErasedAdapter {
public:
    virtual ~ErasedAdapter() = default;
    virtual int typeId() const = 0;
    virtual Value read(BinaryReader& reader) = 0;
    virtual void write(BinaryWriter& writer, const Value& value) = 0;
    // The adapter object as registered, for equality by class.
    virtual const std::type_info& adapterClass() const = 0;
};

namespace detail {

template <typename T>
class AdapterBridge final : public ErasedAdapter {
public:
    explicit AdapterBridge(std::shared_ptr<TypeAdapter<T>> adapter) : m_adapter(std::move(adapter)) { }
    int typeId() const override { return m_adapter->typeId(); }
    Value read(BinaryReader& reader) override
    {
        if constexpr (std::is_same_v<T, Value>) {
            return m_adapter->read(reader);
        } else {
            return Value::object<T>(m_adapter->read(reader));
        }
    }
    void write(BinaryWriter& writer, const Value& value) override
    {
        if constexpr (std::is_same_v<T, Value>) {
            m_adapter->write(writer, value);
        } else {
            m_adapter->write(writer, *value.objectIf<T>());
        }
    }
    const std::type_info& adapterClass() const override { return typeid(*m_adapter); }

private:
    std::shared_ptr<TypeAdapter<T>> m_adapter;
};

} // namespace detail

// Two adapters are equal when they are of the same class; the hash is the type id.
inline bool sameAdapter(const ErasedAdapter& a, const ErasedAdapter& b)
{
    return a.adapterClass() == b.adapterClass();
}

} // namespace lodex
