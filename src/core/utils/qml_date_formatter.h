#pragma once

#include "core/utils/date_formatter.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The program's date formatter for views: DateFormatter.format(date, "d MMMM").
class QmlDateFormatter : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DateFormatter)
    QML_SINGLETON
    // "ru" or "en", the language chosen at start-up.
    Q_PROPERTY(QString language READ language CONSTANT)

public:
    explicit QmlDateFormatter(QObject* parent = nullptr);
    explicit QmlDateFormatter(DateFormatter formatter, QObject* parent = nullptr);

    Q_INVOKABLE QString format(const QDateTime& moment, const QString& pattern) const;

    QString language() const;

private:
    DateFormatter m_formatter;
};

} // namespace orvane
