#pragma once

#include <QObject>

class QSocketNotifier;

namespace orvane {

// Turns SIGTERM and SIGINT into a clean quit of the event loop: the signal
// handler only writes a byte to a pipe, and the loop quits when it reads it,
// so the boxes are closed as after a closed window.
class QuitOnSignal : public QObject {
    Q_OBJECT

public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

signals:
    void signalled();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace orvane
