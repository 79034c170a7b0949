/*
 * Gives store tests a real lodex engine over a temporary folder, opened before each test and
 * closed after it. Calling makeEngine again within a test plays a restart over the same files.
 */
#pragma once

#include "core/data/record_adapters.h"
#include "lodex/lodex.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace orvane::test {

// Delivers queued box events and detached work.
inline void settle()
{
    // Several rounds, because work delivered in one may queue more for the next.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
}

// A box store over a temporary folder with the record adapters registered.
class ServicesStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        makeEngine();
    }
    void TearDown() override
    {
        if (m_engine) {
            QCoro::waitFor(m_engine->close());
            m_engine.reset();
        }
        settle();
    }
    void makeEngine()
    {
        // The old engine must be closed before another one opens the same folder.
        if (m_engine) {
            QCoro::waitFor(m_engine->close());
        }
        m_engine = std::make_unique<lodex::LodexImpl>(m_fs);
        m_engine->init(m_dir.path());
        registerRecordAdapters(*m_engine);
    }
    template <typename T>
    lodex::Box<T> open(const QString& name)
    {
        return QCoro::waitFor(m_engine->openBox<T>(name));
    }

    // Declared first, so the folder outlives the engine that writes into it.
    QTemporaryDir m_dir;
    std::shared_ptr<lodex::FileSystem> m_fs = lodex::defaultFileSystem();
    std::unique_ptr<lodex::LodexImpl> m_engine;
};

} // namespace orvane::test
