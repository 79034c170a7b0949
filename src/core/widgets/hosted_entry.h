#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <vector>

namespace orvane {

// One page or overlay shown by a host: what to show (a QML file or a
// component, with initial properties) and the result it ends with. The
// result is delivered once, when the entry is closed for any reason; a
// closed entry may still be on screen while its exit animation plays, until
// the view calls release().
class HostedEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by a host")
    Q_PROPERTY(bool closing READ isClosing NOTIFY closingChanged)
    Q_PROPERTY(QQuickItem* contentItem READ contentItem NOTIFY contentItemChanged)
    Q_PROPERTY(QVariant result READ result NOTIFY closingChanged)
    Q_PROPERTY(int order READ order CONSTANT)

public:
    HostedEntry(QUrl source, QQmlComponent* component, QVariantMap properties, QObject* parent);
    // An entry destroyed unclosed (its host went away) ends with none.
    ~HostedEntry() override;

    bool isClosing() const { return m_closing; }
    QVariant result() const { return m_result; }
    QQuickItem* contentItem() const { return m_content.data(); }
    // What the content is given when it is made.
    const QVariantMap& properties() const { return m_properties; }
    // When the entry was made, counted over every page and overlay of the
    // program: a later entry is shown above an earlier one.
    int order() const { return m_order; }

    // Ends the entry with a result (none: an invalid QVariant). Only the
    // first call counts.
    Q_INVOKABLE void close(const QVariant& result = QVariant());
    // The view has finished with it (exit animation done).
    Q_INVOKABLE void release();
    // Creates the content into the given slot item; the content gets this
    // entry in its "entry" property when it declares one.
    Q_INVOKABLE void attach(QQuickItem* slot);

    // The result, once the entry has been closed. Waiters resume directly
    // from close(), so they learn the end even when the entry is destroyed
    // right after.
    QCoro::Task<QVariant> waitForResult();

signals:
    void closingChanged();
    void contentItemChanged();
    void finished(const QVariant& result);
    void released();

private:
    QUrl m_source;
    QPointer<QQmlComponent> m_component;
    QVariantMap m_properties;
    QPointer<QQuickItem> m_content;
    QVariant m_result;
    int m_order;
    bool m_closing = false;
    bool m_released = false;
    std::vector<std::coroutine_handle<>> m_waiters;

    friend struct ResultAwaiter;
};

} // namespace orvane
