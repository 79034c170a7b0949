#pragma once

#include <QStringList>
#include <QtGlobal>

namespace orvane::test {

// Keeps every message written through Qt's message handler while it lives
// (qDebug and qWarning of our code and of Qt's, QML's console and warnings),
// and passes each on to the handler that was installed before it. What the
// project's logger writes goes through it too, but a check that a secret is
// never written must also see what bypasses the logger.
class MessageCapture {
public:
    MessageCapture() : m_previous(qInstallMessageHandler(&MessageCapture::handle))
    {
        s_lines.clear();
        s_next = m_previous;
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(m_previous);
        s_next = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& lines() const { return s_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        s_lines.append(message);
        if (s_next != nullptr) {
            s_next(type, context, message);
        }
    }

    static inline QStringList s_lines;
    static inline QtMessageHandler s_next = nullptr;
    QtMessageHandler m_previous;
};

} // namespace orvane::test
