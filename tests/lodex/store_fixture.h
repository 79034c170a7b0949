#pragma once

// An engine over a temporary folder, with the test record adapter and a file
// system that can inject faults.
#include "faulty_file_system.h"
#include "qt_print.h"
#include "test_record.h"

#include "lodex/lodex.h"

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace lodex::test {

// Runs the event loop until the task ends and passes its error on (unlike
// QCoro::waitFor of this QCoro version, which never returns when the task
// throws).
namespace detail {
template <typename T>
struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};
template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, Outcome<T>* out)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            out->value = true;
        } else {
            out->value = co_await task;
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
    if (out->loop) {
        out->loop->quit();
    }
}
} // namespace detail

template <typename T>
T await(QCoro::Task<T>&& task)
{
    detail::Outcome<T> out;
    QEventLoop loop;
    out.loop = &loop;
    auto driver = detail::drive<T>(std::move(task), &out);
    if (!out.done) {
        loop.exec();
    }
    if (out.error) {
        std::rethrow_exception(out.error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*out.value);
    }
}

inline void processEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The message of the error a task ends with, or empty.
template <typename T>
QString failureOf(QCoro::Task<T>&& task)
{
    try {
        await(std::move(task));
    } catch (const LodexError& e) {
        return e.message();
    } catch (const IoError& e) {
        return e.message();
    } catch (const RangeError& e) {
        return e.message();
    } catch (const ArgumentError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

inline QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const LodexError& e) {
        return e.message();
    }
    return {};
}

// Captures what the store prints on the console.
class ConsoleCapture {
public:
    ConsoleCapture() { ::testing::internal::CaptureStdout(); }
    QString take() { return QString::fromStdString(::testing::internal::GetCapturedStdout()); }
};

// When the fixture's engine finds damage: it names the file the damage is kept in.
inline const QDateTime kDamageFoundAt(QDate(2026, 12, 16), QTime(13, 10, 0));

// The file the damaged part of box `name` is kept in.
inline QString damagedFileOf(const QString& name)
{
    return name + QStringLiteral(".2026-12-16_13-10-00.damaged");
}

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
        processEvents();
    }

    void makeEngine()
    {
        if (m_engine) {
            await(m_engine->close());
        }
        m_engine = std::make_unique<LodexImpl>(m_fs);
        m_engine->setClock([] { return kDamageFoundAt; });
        m_engine->init(m_dir.path());
        m_engine->registerAdapter(std::make_shared<TestRecordAdapter>());
    }

    Box<Value> open(const QString& name = QStringLiteral("box")) { return await(m_engine->openBox<Value>(name)); }
    // Closes the engine's boxes and opens the box again from its file.
    Box<Value> reopen(const QString& name = QStringLiteral("box"))
    {
        makeEngine();
        return open(name);
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }
    qint64 sizeOf(const QString& name) const { return QFileInfo(file(name)).size(); }
    QByteArray bytesOf(const QString& name) const
    {
        QFile f(file(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<FaultyFileSystem> m_fs = std::make_shared<FaultyFileSystem>();
    std::unique_ptr<LodexImpl> m_engine;
};

} // namespace lodex::test
