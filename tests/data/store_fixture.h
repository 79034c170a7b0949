#pragma once

#include "core/data/record_adapters.h"
#include "support/fake_clock.h"

#include "lodex/faulty_file_system.h"
#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {

template <typename T>
T await(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<void>&& task)
{
    QCoro::waitFor(std::move(task));
}

// Delivers queued box events and deferred first emissions.
inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
}

// Runs the event loop until the condition holds, for work that finishes on
// the store's I/O thread; gives up after the timeout.
template <typename Condition>
bool settleUntil(Condition condition, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return condition();
}

// Collects the debug lines and log lines written while it lives.
class DebugCapture {
public:
    DebugCapture() { s_lines = &m_lines; m_previous = qInstallMessageHandler(&DebugCapture::handle); }
    ~DebugCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList& lines() const { return m_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (s_lines) {
            s_lines->append(message);
        }
    }
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// Records every value a stream carries.
template <typename T>
class Recorder {
public:
    explicit Recorder(const lodex::Stream<T>& stream)
        : m_subscription(stream.listen([this](const T& v) { values.push_back(v); }))
    {
    }
    std::vector<T> values;

private:
    lodex::Subscription m_subscription;
};

// An engine over a temporary folder with the record adapters and a fixed clock.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        makeEngine();
    }
    void TearDown() override
    {
        if (m_engine) {
            await(m_engine->close());
            m_engine.reset();
        }
        settle();
    }

    void makeEngine()
    {
        if (m_engine) {
            await(m_engine->close());
        }
        m_engine = std::make_unique<lodex::LodexImpl>(m_files);
        m_engine->init(m_dir.path());
        registerRecordAdapters(*m_engine);
    }

    template <typename T>
    lodex::Box<T> open(const QString& name)
    {
        return await(m_engine->openBox<T>(name));
    }

    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    // Passes every call on unless a test asks it to fail some.
    std::shared_ptr<lodex::test::FaultyFileSystem> m_files = std::make_shared<lodex::test::FaultyFileSystem>();
    std::unique_ptr<lodex::LodexImpl> m_engine;
    FakeClock m_clock{QDateTime(QDate(2026, 12, 15), QTime(9, 0))};
};

} // namespace orvane::test
