#pragma once

#include "core/error/failure.h"

#include <QString>

#include <exception>

namespace orvane {

// The text of a caught error as the repositories report it: the store's own
// errors in their "LodexError: ..." form, anything else by its what().
QString errorText(const std::exception& error);
QString errorText(std::exception_ptr error);

// The repositories' debug lines go to the toolkit's debug print, unquoted.
void debugLine(const QString& line);

// Whether the store refused a write because the disk had no room.
bool isDiskFull(const std::exception& error);
bool isDiskFull(std::exception_ptr error);

// A read or write the store refused: `message` is what the user reads, with
// "Недостаточно места на диске" added when the disk had no room, and what
// went wrong while `doing` it goes to the debug print.
Failure databaseFailure(const char* doing, const QString& error, const QString& message);
Failure databaseFailure(const char* doing, const std::exception& error, const QString& message);
Failure databaseFailure(const char* doing, std::exception_ptr error, const QString& message);

} // namespace orvane

#include "lodex/box/box.h"

#include <QCoro/QCoroTask>

namespace orvane {

// A record seen as its entity: a list's emplaceBack of it makes the entity
// in its place in the list, where a push_back would make it and then move
// all its fields there.
template <typename Record>
struct EntityInPlace {
    const Record& record;
    operator auto() const { return record.toEntity(); }
};

// Puts one record. Arguments are taken by value and the put is awaited as a
// named task: g++ 12 may destroy temporaries of a co_await operand twice, so
// callers keep co_await operands free of temporaries by awaiting this.
template <typename T>
QCoro::Task<void> write(lodex::Box<T> box, QString key, std::shared_ptr<T> record)
{
    const lodex::Key boxKey(key);
    auto task = box.put(boxKey, record);
    co_await task;
}

} // namespace orvane
