#include "lodex/box/change_notifier.h"

#include <QMetaObject>

namespace lodex {

ChangeNotifier::ChangeNotifier(QObject* context) : m_context(context), m_state(std::make_shared<State>()) { }

ChangeNotifier::~ChangeNotifier()
{
    if (!m_state->flushScheduled) {
        m_state->controller.close();
    } else {
        m_state->closeRequested = true;
    }
}

void ChangeNotifier::notify(BoxEvent event)
{
    if (m_state->closeRequested || m_state->controller.isClosed()) {
        return;
    }
    m_state->pending.push_back({std::move(event), m_state->controller.nextListenerId()});
    scheduleFlush();
}

void ChangeNotifier::scheduleFlush()
{
    if (m_state->flushScheduled) {
        return;
    }
    m_state->flushScheduled = true;
    QMetaObject::invokeMethod(m_context, [state = m_state] { flush(state); }, Qt::QueuedConnection);
}

void ChangeNotifier::flush(const std::shared_ptr<State>& state)
{
    state->flushScheduled = false;
    auto pending = std::move(state->pending);
    state->pending.clear();
    for (const auto& p : pending) {
        state->controller.add(p.event, p.listenersBefore);
    }
    if (state->closeRequested) {
        state->controller.close();
    }
}

Stream<BoxEvent> ChangeNotifier::watch(const std::optional<Key>& key) const
{
    auto stream = m_state->controller.stream();
    if (key) {
        return stream.where([k = *key](const BoxEvent& e) { return e.key == k; });
    }
    return stream;
}

void ChangeNotifier::close()
{
    if (m_state->flushScheduled) {
        m_state->closeRequested = true;
    } else {
        m_state->controller.close();
    }
}

} // namespace lodex
