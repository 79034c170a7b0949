/*
 * Builds sample records and turns them to and from bytes, so that benchmarks have realistic data
 * to encode and decode. The record factory fills a record from a key and a number; the adapter,
 * once registered, writes it as a field count followed by index and value pairs, and reads the
 * pairs back by index. The indexes are the contract between the two directions and must change
 * together.
 */
#pragma once

// A record shaped like the app's own (~300 bytes encoded), for benchmarks.
#include "lodex/adapters/builtin_adapters.h"
#include "lodex/lodex_error.h"
#include "lodex/lodex_object.h"
#include "lodex/registry/type_adapter.h"

#include <QDateTime>
#include <QUuid>

#include <array>

namespace lodex::bench {

class BenchRecord : public LodexObject {
public:
    QString id;
    QString title;
    QString description;
    QStringList tagIds;
    QDateTime createdAt;
    std::int64_t priority = 0;
    bool done = false;
};

class BenchRecordAdapter : public TypeAdapter<std::shared_ptr<BenchRecord>> {
public:
    int typeId() const override { return 1; }

    std::shared_ptr<BenchRecord> read(BinaryReader& reader) override
    {
        // Fields by index in a fixed array, as the app's record reader keeps
        // them; a repeated index keeps the later value.
        const int count = reader.readByte();
        // Slots 0 to 6 are used and 7 is spare; a field that never arrives leaves its slot
        // default-constructed.
        std::array<Value, 8> f;
        for (int i = 0; i < count; ++i) {
            const int index = reader.readByte();
            // The value is read even when its index is out of range, since skipping it would leave
            // the reader in the middle of the pair.
            Value v = reader.read();
            if (index >= 0 && index < static_cast<int>(f.size())) {
                f[static_cast<std::size_t>(index)] = std::move(v);
            }
        }
        auto r = std::make_shared<BenchRecord>();
        r->id = f[0].toStringValue();
        r->title = f[1].toStringValue();
        r->description = f[2].toStringValue();
        r->tagIds = f[3].toStringList();
        // Without a date-time in slot 4, createdAt stays a null QDateTime.
        if (const auto* dt = f[4].objectIf<QDateTime>()) {
            r->createdAt = *dt;
        }
        r->priority = f[5].toInt();
        r->done = f[6].toBool();
        return r;
    }

    void write(BinaryWriter& writer, const std::shared_ptr<BenchRecord>& r) override
    {
        // Must equal the number of pairs below, because read() loops exactly that many times.
        writer.writeByte(7);
        writer.writeByte(0);
        writer.write(r->id);
        writer.writeByte(1);
        writer.write(r->title);
        writer.writeByte(2);
        writer.write(r->description);
        writer.writeByte(3);
        writer.write(Value::stringList(r->tagIds));
        writer.writeByte(4);
        writer.write(Value::object(r->createdAt));
        writer.writeByte(5);
        writer.write(r->priority);
        writer.writeByte(6);
        writer.write(r->done);
    }
};

inline QString uuidKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

inline std::shared_ptr<BenchRecord> makeRecord(const QString& id, int i)
{
    auto r = std::make_shared<BenchRecord>();
    r->id = id;
    r->title = QStringLiteral("Задача номер %1").arg(i);
    r->description = QStringLiteral("Описание задачи, похожей на настоящую #%1").arg(i);
    r->tagIds = {QStringLiteral("5b0e8d2c-7a51-4b0e-9c1e-3f7f6d0a9e11"), QStringLiteral("c3a1f0e2-1d2b-4c5d-8e9f-0a1b2c3d4e5f")};
    // Records lie one millisecond apart; for i = 5 the priority is 1 and done is false.
    r->createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000LL + i, Qt::LocalTime);
    r->priority = i % 4;
    r->done = (i % 2) == 0;
    return r;
}

} // namespace lodex::bench
