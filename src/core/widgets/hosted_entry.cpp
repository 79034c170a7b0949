/*
 * Takes one entry from the creation of its QML content to the delivery of its result. Attaching
 * builds the content into a view's slot; closing stores the result, signals it and resumes the
 * coroutines waiting for it; releasing closes first if that has not happened, then hides and
 * deletes the content. Closing and releasing each take effect once, and destruction closes too, so
 * a waiter is not left suspended.
 */
#include "core/widgets/hosted_entry.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QScopeGuard>

#include <utility>

namespace orvane {

struct ResultAwaiter {
    HostedEntry* entry;

    // Waiting on an entry that is already closing does not suspend and yields the stored result at
    // once; a handle queued after close() has emptied the list would not be resumed.
    bool await_ready() const noexcept { return entry->m_closing; }
    void await_suspend(std::coroutine_handle<> handle) { entry->m_waiters.push_back(handle); }
    QVariant await_resume() const { return entry->m_result; }
};

HostedEntry::HostedEntry(QUrl source, QQmlComponent* component, QVariantMap properties, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_component(component)
    , m_properties(std::move(properties))
{
    static int made = 0;
    m_order = ++made;
}

HostedEntry::~HostedEntry()
{
    close();
}

void HostedEntry::close(const QVariant& result)
{
    if (m_closing) {
        return;
    }
    m_closing = true;
    m_result = result;
    emit closingChanged();
    emit finished(m_result);
    // Moved to a local first, because a resumed coroutine may destroy this entry; the loop touches
    // no member.
    const auto waiters = std::exchange(m_waiters, {});
    for (auto handle : waiters) {
        handle.resume();
    }
}

void HostedEntry::release()
{
    if (m_released) {
        return;
    }
    close();
    m_released = true;
    if (m_content) {
        m_content->setVisible(false);
        m_content->deleteLater();
    }
    emit released();
}

void HostedEntry::attach(QQuickItem* slot)
{
    if (slot == nullptr || m_content) {
        return;
    }
    QQmlContext* context = QQmlEngine::contextForObject(slot);
    QQmlEngine* engine = context != nullptr ? context->engine() : nullptr;
    if (engine == nullptr) {
        return;
    }
    std::unique_ptr<QQmlComponent> owned;
    QQmlComponent* component = m_component.data();
    if (component == nullptr) {
        owned = std::make_unique<QQmlComponent>(engine, m_source);
        component = owned.get();
    }
    if (component->isError()) {
        qWarning().noquote() << component->errorString();
        return;
    }
    // Content outlives the view's delegate (it may close its entry from its
    // own handlers), so it must not live in the delegate's context.
    QQmlContext* creation = component->creationContext() != nullptr ? component->creationContext() : engine->rootContext();
    // Creation is split in two so that the initial properties, the entry and the parent item are
    // in place before completeCreate() runs the content's Component.onCompleted handlers.
    QObject* object = component->beginCreate(creation);
    if (object == nullptr) {
        qWarning().noquote() << component->errorString();
        return;
    }
    // As initial properties, so that required ones count as given.
    component->setInitialProperties(object, m_properties);
    QQmlProperty entryProperty(object, QStringLiteral("entry"));
    if (entryProperty.isValid()) {
        entryProperty.write(QVariant::fromValue(static_cast<QObject*>(this)));
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item != nullptr) {
        item->setParentItem(slot);
    }
    component->completeCreate();
    if (item == nullptr) {
        delete object;
        return;
    }
    // C++ ownership keeps the QML engine from collecting the item; as a child it is deleted with
    // the entry at the latest.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    m_content = item;
    emit contentItemChanged();
}

QCoro::Task<QVariant> HostedEntry::waitForResult()
{
    co_return co_await ResultAwaiter { this };
}

} // namespace orvane
