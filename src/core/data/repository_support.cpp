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

} // namespace orvane
