/*
 * Gives tests a small object and the adapter that stores it as a field count followed by pairs of
 * index and value. Writing uses the fixed order 0, 2, 1, while reading first gathers the pairs in
 * a map and then picks fields by index, so their order in the bytes does not matter. Field 0, the
 * id, is required; a missing title or tag list leaves the default.
 */
#pragma once

// A small record kind and its adapter, following the record-adapter contract,
// shared by the store's tests.
#include "lodex/format/binary_reader.h"
#include "lodex/format/binary_writer.h"
#include "lodex/lodex_error.h"
#include "lodex/lodex_object.h"
#include "lodex/registry/type_adapter.h"

#include <map>

namespace lodex::test {

class TestRecord : public LodexObject {
public:
    QString id;
    QString title;
    QStringList tags;

    TestRecord() = default;
    TestRecord(QString i, QString t, QStringList g = {}) : id(std::move(i)), title(std::move(t)), tags(std::move(g)) { }
    QString toString() const { return QStringLiteral("TestRecord(%1)").arg(id); }
};

class TestRecordAdapter : public TypeAdapter<std::shared_ptr<TestRecord>> {
public:
    explicit TestRecordAdapter(int typeId = 5) : m_typeId(typeId) { }
    int typeId() const override { return m_typeId; }

    std::shared_ptr<TestRecord> read(BinaryReader& reader) override
    {
        const int count = reader.readByte();
        std::map<int, Value> fields;
        for (int i = 0; i < count; ++i) {
            const int index = reader.readByte();
            // The value is read even for an unknown index, which keeps the reader at the start of
            // the next pair.
            fields[index] = reader.read();
        }
        auto record = std::make_shared<TestRecord>();
        const auto id = fields.find(0);
        if (id == fields.end() || id->second.kind() != Value::Kind::String) {
            throw TypeError(QStringLiteral("TestRecord: field 0 (id) is required"));
        }
        record->id = id->second.toStringValue();
        if (auto t = fields.find(1); t != fields.end() && !t->second.isNull()) {
            if (t->second.kind() != Value::Kind::String) {
                throw TypeError(QStringLiteral("TestRecord: field 1 is not a string"));
            }
            record->title = t->second.toStringValue();
        }
        // Anything but a list leaves the tags empty, without the error that a title of the wrong
        // kind raises.
        if (auto g = fields.find(2); g != fields.end() && g->second.isList()) {
            for (const auto& v : g->second.listElements()) {
                record->tags.push_back(v.toStringValue());
            }
        }
        return record;
    }

    void write(BinaryWriter& writer, const std::shared_ptr<TestRecord>& value) override
    {
        // Must equal the number of pairs written below, since read() loops exactly this many
        // times.
        writer.writeByte(3);
        writer.writeByte(0);
        writer.write(value->id);
        writer.writeByte(2);
        writer.write(Value::stringList(value->tags));
        writer.writeByte(1);
        writer.write(value->title);
    }

private:
    int m_typeId;
};

} // namespace lodex::test
