/*
 * Hands the calls of views to the DateFormatter it holds and gives that formatter's language as a
 * short code.
 */
#include "core/utils/qml_date_formatter.h"

namespace orvane {

QmlDateFormatter::QmlDateFormatter(QObject* parent) : QmlDateFormatter(appDateFormatter(), parent) { }

QmlDateFormatter::QmlDateFormatter(DateFormatter formatter, QObject* parent)
    : QObject(parent), m_formatter(formatter)
{
}

QString QmlDateFormatter::format(const QDateTime& moment, const QString& pattern) const
{
    return m_formatter.format(moment, pattern);
}

QString QmlDateFormatter::language() const
{
    // A language other than English is reported as "ru".
    return m_formatter.language() == DateFormatter::Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

} // namespace orvane
