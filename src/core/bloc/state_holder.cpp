#include "core/bloc/state_holder.h"

namespace orvane {

StateHolder::StateHolder(QObject* parent) : QObject(parent) { }

StateHolder::~StateHolder() = default;

void StateHolder::keep(lodex::Subscription subscription)
{
    if (m_closed) {
        subscription.cancel();
        return;
    }
    m_subscriptions.push_back(std::move(subscription));
}

void StateHolder::close()
{
    if (m_closed) {
        return;
    }
    m_closed = true;
    onClose();
    // Cancelling may run listener code that keeps new subscriptions; those
    // are refused above, so a moved-out list is enough.
    auto subscriptions = std::move(m_subscriptions);
    m_subscriptions.clear();
    for (auto& s : subscriptions) {
        s.cancel();
    }
    closeStateStream();
    emit closedChanged();
}

void StateHolder::handlerStarted()
{
    ++m_runningHandlers;
    emit runningHandlersChanged();
}

void StateHolder::handlerFinished()
{
    --m_runningHandlers;
    emit runningHandlersChanged();
}

} // namespace orvane
