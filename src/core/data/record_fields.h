#pragma once

#include "lodex/format/binary_reader.h"
#include "lodex/format/binary_writer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <new>
#include <initializer_list>
#include <optional>
#include <vector>

namespace orvane {

// The field layer shared by the record adapters. A record is a count byte,
// then (index byte, typed value) pairs; the reader collects them by index
// and each accessor applies its field's rule for an absent or null value:
// required (fails the read with lodex::TypeError), a default, or none.
// A stored value of another kind always fails the read.
class RecordReader {
public:
    // The `textFields` are read as texts the reader may leave undecoded
    // until first read (lodex::StoredText): long ones that few screens show.
    RecordReader(lodex::BinaryReader& reader, const char* recordName, std::initializer_list<int> textFields = {});

    QString requiredString(int index) const;
    // A required string of the `textFields`.
    lodex::StoredText requiredText(int index) const;
    std::optional<QString> optionalString(int index) const;

    qint64 requiredInt(int index) const;
    qint64 intOr(int index, qint64 fallback) const;
    std::optional<qint64> optionalInt(int index) const;

    double requiredDouble(int index) const;
    double doubleOr(int index, double fallback) const;

    bool requiredBool(int index) const;
    bool boolOr(int index, bool fallback) const;

    QDateTime requiredDateTime(int index) const;
    std::optional<QDateTime> optionalDateTime(int index) const;

    // Lists are taken by their element type whatever list kind was stored.
    QStringList requiredStringList(int index) const;
    QStringList stringListOrEmpty(int index) const;
    std::optional<QStringList> optionalStringList(int index) const;
    QList<int> intListOrEmpty(int index) const;
    QList<QDateTime> dateTimeListOrEmpty(int index) const;

private:
    // The stored value, or null when the index is absent or holds null.
    const lodex::Value* find(int index) const;
    [[noreturn]] void fail(int index, const QString& what) const;
    QString asString(int index, const lodex::Value& v) const;
    qint64 asInt(int index, const lodex::Value& v) const;
    QDateTime asDateTime(int index, const lodex::Value& v) const;
    QStringList asStringList(int index, const lodex::Value& v) const;

    const lodex::Value& at(std::size_t slot) const;

    // Every record kind has fewer fields than this: their values stay in
    // the reader itself, without a buffer of their own per record.
    static constexpr std::size_t kInlineFields = 48;

    // The first kInlineFields values, made in place as they are read: a
    // record is decoded for every stored one at each start, and making all
    // of them empty first, then moving each value in, took a tenth of it.
    class InlineValues {
    public:
        InlineValues() = default;
        InlineValues(const InlineValues&) = delete;
        InlineValues& operator=(const InlineValues&) = delete;
        ~InlineValues();
        std::size_t size() const { return m_size; }
        lodex::Value& operator[](std::size_t i) { return *std::launder(reinterpret_cast<lodex::Value*>(m_bytes) + i); }
        const lodex::Value& operator[](std::size_t i) const
        {
            return *std::launder(reinterpret_cast<const lodex::Value*>(m_bytes) + i);
        }
        // Makes the next value from `make`'s result, with no move between.
        template <typename Make>
        void append(Make&& make)
        {
            ::new (static_cast<void*>(reinterpret_cast<lodex::Value*>(m_bytes) + m_size)) lodex::Value(make());
            ++m_size;
        }

    private:
        alignas(lodex::Value) std::byte m_bytes[kInlineFields * sizeof(lodex::Value)];
        std::size_t m_size = 0;
    };

    // Stores the value `make` returns in `slot`, a new one or one read
    // before (a repeated index keeps the later value).
    template <typename Make>
    void store(std::size_t slot, Make&& make);

    const char* m_recordName;
    InlineValues m_inline;
    std::vector<lodex::Value> m_overflow; // the values beyond kInlineFields
    std::size_t m_count = 0;
    std::array<std::int16_t, 256> m_slot;
    std::vector<std::pair<int, lodex::StoredText>> m_texts; // the text fields held as such
};

// Writes the count byte up front, then one field per call; every nullable
// field is still written (as null) so the count is fixed per record kind.
class RecordWriter {
public:
    RecordWriter(lodex::BinaryWriter& writer, int fieldCount);

    void field(int index, const QString& value);
    void field(int index, const std::optional<QString>& value);
    void field(int index, qint64 value);
    void field(int index, int value) { field(index, static_cast<qint64>(value)); }
    void field(int index, const std::optional<qint64>& value);
    void field(int index, const std::optional<int>& value);
    void field(int index, double value);
    void field(int index, bool value);
    void field(int index, const QDateTime& value);
    void field(int index, const std::optional<QDateTime>& value);
    void field(int index, const QStringList& value);
    void field(int index, const std::optional<QStringList>& value);
    void field(int index, const QList<int>& value);
    void field(int index, const QList<QDateTime>& value);

private:
    void put(int index, const lodex::Value& value);

    lodex::BinaryWriter& m_writer;
};

} // namespace orvane
