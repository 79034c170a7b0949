/*
 * Turns caught errors into debug text and into the Failure values handed back to callers. The
 * exception_ptr forms rethrow the pointer to get at the std::exception inside and pass it to the
 * reference forms, so both routes give the same text and the same disk-full answer. The detailed
 * cause goes only to the debug line; the failure carries the caller's message, with at most the
 * disk-full sentence added.
 */
#include "core/data/repository_support.h"

#include "lodex/lodex_error.h"

#include <QDebug>

namespace orvane {

QString errorText(const std::exception& error)
{
    if (const auto* lodexError = dynamic_cast<const lodex::LodexError*>(&error)) {
        return lodexError->toString();
    }
    return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr error)
{
    try {
        // The pointer must hold an exception: std::rethrow_exception does not accept a null one.
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

void debugLine(const QString& line)
{
    qDebug().noquote() << line;
}

Failure databaseFailure(const char* doing, const QString& error, const QString& message)
{
    debugLine(QStringLiteral("Error %1: ").arg(QLatin1String(doing)) + error);
    // A plain text cannot tell whether the disk was full, so diskFull stays false here.
    return DatabaseFailure(message);
}

bool isDiskFull(const std::exception& error)
{
    const auto* io = dynamic_cast<const lodex::IoError*>(&error);
    return io && io->diskFull();
}

bool isDiskFull(std::exception_ptr error)
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        return isDiskFull(e);
    } catch (...) {
        return false;
    }
}

Failure databaseFailure(const char* doing, const std::exception& error, const QString& message)
{
    debugLine(QStringLiteral("Error %1: ").arg(QLatin1String(doing)) + errorText(error));
    const bool full = isDiskFull(error);
    return DatabaseFailure(withDiskFullCause(message, full), full);
}

Failure databaseFailure(const char* doing, std::exception_ptr error, const QString& message)
{
    debugLine(QStringLiteral("Error %1: ").arg(QLatin1String(doing)) + errorText(error));
    // errorText took its own copy of the pointer, so `error` still holds the exception here.
    const bool full = isDiskFull(error);
    return DatabaseFailure(withDiskFullCause(message, full), full);
}

} // namespace orvane
