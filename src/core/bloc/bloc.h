#pragma once

#include "core/bloc/cubit.h"

#include <QDebug>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <typeindex>
#include <unordered_map>

namespace orvane {

// A state holder driven by events. Each event type has one handler, a
// coroutine that starts the moment its event is added and runs until its
// first suspension inside add(); handlers that await interleave freely, so
// a handler must read state() again after each co_await when it matters.
// Events without a handler, and events added after close(), are dropped.
//
// A holder must outlive its running handlers (the app's holders live for the
// whole process; tests drain runningHandlers() before destroying one).
template <typename State>
class Bloc : public Cubit<State> {
public:
    template <typename E>
    void add(E event)
    {
        if (this->isClosed()) {
            return;
        }
        auto it = m_handlers.find(std::type_index(typeid(E)));
        if (it == m_handlers.end()) {
            qWarning("Bloc: no handler registered for event %s", typeid(E).name());
            return;
        }
        this->handlerStarted();
        runHandler(it->second(&event), QPointer<StateHolder>(this));
    }

protected:
    using Cubit<State>::Cubit;

    // The handler takes its event by value, so the event lives in the
    // coroutine frame for as long as the handler runs.
    template <typename E, typename Handler>
    void on(Handler handler)
    {
        m_handlers[std::type_index(typeid(E))] =
            [h = std::move(handler)](const void* event) -> QCoro::Task<> {
                return h(*static_cast<const E*>(event));
            };
    }

private:
    // Detached: nobody awaits it. An exception out of a handler is a bug
    // (holders turn failures into states); it is logged, not rethrown.
    static QCoro::Task<> runHandler(QCoro::Task<> task, QPointer<StateHolder> holder)
    {
        try {
            co_await std::move(task);
        } catch (const std::exception& e) {
            qWarning("Bloc: handler failed: %s", e.what());
        } catch (...) {
            qWarning("Bloc: handler failed with an unknown error");
        }
        if (holder) {
            static_cast<Bloc*>(holder.data())->handlerFinished();
        }
    }

    std::unordered_map<std::type_index, std::function<QCoro::Task<>(const void*)>> m_handlers;
};

} // namespace orvane
