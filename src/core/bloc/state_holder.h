#pragma once

#include "lodex/util/stream.h"

#include <QObject>

#include <vector>

namespace orvane {

// The QObject face of every state holder: views bind to stateChanged and to
// the properties a concrete holder declares. The state itself lives in the
// typed Cubit<State> below it.
class StateHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)
    Q_PROPERTY(int runningHandlers READ runningHandlers NOTIFY runningHandlersChanged)

public:
    ~StateHolder() override;

    bool isClosed() const { return m_closed; }

    // Handlers started and not yet finished; tests wait for it to reach 0.
    int runningHandlers() const { return m_runningHandlers; }

    // Cancels every subscription, closes the state stream and turns later
    // emissions and events into no-ops. Running handlers finish on their own.
    Q_INVOKABLE void close();

signals:
    void stateChanged();
    void closedChanged();
    void runningHandlersChanged();
    // A write made for an event failed, and nobody awaits the event: the
    // shell shows the message, since the screen that sent it may be gone.
    void writeFailed(const QString& message);

protected:
    explicit StateHolder(QObject* parent = nullptr);

    // Keeps a subscription until close().
    void keep(lodex::Subscription subscription);

    // Runs first in close(), before the kept subscriptions are cancelled:
    // holders cancel their own named subscriptions here.
    virtual void onClose() { }
    // Closes the typed state stream.
    virtual void closeStateStream() = 0;

    void notifyStateChanged() { emit stateChanged(); }
    void handlerStarted();
    void handlerFinished();

private:
    std::vector<lodex::Subscription> m_subscriptions;
    bool m_closed = false;
    int m_runningHandlers = 0;
};

} // namespace orvane
