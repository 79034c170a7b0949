#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

namespace orvane {

// What a screen asks of the app's navigation: locations to go to, push or
// put in place of the top page, and the top page to close. The app's router
// is one; a screen never needs more, so it builds and tests without the app.
class Navigator : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Completes when the pushed page is popped, with the pop's result.
    virtual QCoro::Task<QVariant> push(const QString& location, const QVariant& extra = {}) = 0;
    // False when only one page is left, which is never popped.
    Q_INVOKABLE virtual bool pop(const QVariant& result = {}) = 0;

    // Fire-and-forget forms: the page of the location replaces every page,
    // goes on top, goes on top fading in, or takes the top page's place.
    Q_INVOKABLE virtual void goTo(const QString& location, const QVariant& extra = {}) = 0;
    Q_INVOKABLE virtual void pushLocation(const QString& location, const QVariant& extra = {}) = 0;
    Q_INVOKABLE virtual void pushLocationFaded(const QString& location, const QVariant& extra = {}) = 0;
    Q_INVOKABLE virtual void replaceTop(const QString& location, const QVariant& extra = {}) = 0;
};

} // namespace orvane
