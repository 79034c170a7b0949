#pragma once

#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace lodex {

// A broadcast stream of values with cancellable subscriptions, on one thread.
// The producer owns a StreamController; consumers call Stream::listen and keep
// the returned Subscription, which cancels itself when destroyed. Delivery is
// synchronous from add(): producers that must defer (box events, first
// emissions) post to the event loop before calling add().
namespace detail {

template <typename T>
struct StreamState {
    struct Listener {
        std::uint64_t id;
        std::function<void(const T&)> onData;
        std::function<void()> onDone;
    };
    std::vector<Listener> listeners;
    std::uint64_t nextId = 1;
    bool closed = false;
    std::function<void()> onFirstListen;

    void remove(std::uint64_t id)
    {
        std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
    }
};

} // namespace detail

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) { }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) { }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel()
    {
        if (auto c = std::exchange(m_cancel, {})) {
            c();
        }
    }
    bool active() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

template <typename T>
class Stream {
public:
    Stream() = default;

    // The same stream, passing on only the values for which test holds.
    [[nodiscard]] Stream where(std::function<bool(const T&)> test) const
    {
        Stream out = *this;
        if (m_filter) {
            out.m_filter = [first = m_filter, second = std::move(test)](const T& v) { return first(v) && second(v); };
        } else {
            out.m_filter = std::move(test);
        }
        return out;
    }

    // onDone runs once when the producer closes the stream.
    [[nodiscard]] Subscription listen(std::function<void(const T&)> onData,
                                      std::function<void()> onDone = {}) const
    {
        if (m_filter) {
            onData = [filter = m_filter, inner = std::move(onData)](const T& v) {
                if (filter(v)) {
                    inner(v);
                }
            };
        }
        auto state = m_state.lock();
        if (!state || state->closed) {
            if (onDone) {
                onDone();
            }
            return {};
        }
        const auto id = state->nextId++;
        state->listeners.push_back({id, std::move(onData), std::move(onDone)});
        if (state->listeners.size() == 1 && state->onFirstListen) {
            state->onFirstListen();
        }
        std::weak_ptr<detail::StreamState<T>> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                s->remove(id);
            }
        });
    }

private:
    template <typename>
    friend class StreamController;
    explicit Stream(std::weak_ptr<detail::StreamState<T>> state) : m_state(std::move(state)) { }

    std::weak_ptr<detail::StreamState<T>> m_state;
    std::function<bool(const T&)> m_filter;
};

template <typename T>
class StreamController {
public:
    StreamController() : m_state(std::make_shared<detail::StreamState<T>>()) { }
    StreamController(const StreamController&) = delete;
    StreamController& operator=(const StreamController&) = delete;
    ~StreamController() { close(); }

    Stream<T> stream() const { return Stream<T>(m_state); }

    // Runs when a stream goes from no listener to one (e.g. to start a
    // deferred first emission).
    void setOnFirstListen(std::function<void()> callback) { m_state->onFirstListen = std::move(callback); }

    // The id the next listener will get: add(value, nextListenerId()) taken
    // now delivers only to those listening now.
    std::uint64_t nextListenerId() const { return m_state->nextId; }

    void add(const T& value) { add(value, UINT64_MAX); }

    // Delivers only to listeners whose id is below listenersBefore, so a value
    // queued for later delivery does not reach listeners that came after it.
    void add(const T& value, std::uint64_t listenersBefore) { add(value, 0, listenersBefore); }

    // Delivers to the listeners with ids from listenersFrom up to (not
    // including) listenersBefore.
    void add(const T& value, std::uint64_t listenersFrom, std::uint64_t listenersBefore)
    {
        if (m_state->closed) {
            return;
        }
        // Listeners may cancel or subscribe while we deliver: iterate a
        // snapshot of ids and skip the ones that went away.
        auto state = m_state;
        std::vector<std::uint64_t> ids;
        ids.reserve(state->listeners.size());
        for (const auto& l : state->listeners) {
            if (l.id >= listenersFrom && l.id < listenersBefore) {
                ids.push_back(l.id);
            }
        }
        for (auto id : ids) {
            auto it = std::find_if(state->listeners.begin(), state->listeners.end(),
                                   [id](const auto& l) { return l.id == id; });
            if (it != state->listeners.end()) {
                auto onData = it->onData; // the listener may remove itself
                onData(value);
            }
        }
    }

    void close()
    {
        if (m_state->closed) {
            return;
        }
        m_state->closed = true;
        auto listeners = std::move(m_state->listeners);
        m_state->listeners.clear();
        for (auto& l : listeners) {
            if (l.onDone) {
                l.onDone();
            }
        }
    }

    bool isClosed() const { return m_state->closed; }
    bool hasListeners() const { return !m_state->listeners.empty(); }

private:
    std::shared_ptr<detail::StreamState<T>> m_state;
};

} // namespace lodex
