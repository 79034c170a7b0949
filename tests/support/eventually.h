#pragma once

// Waiting checks for GoogleTest tests that run the event loop. QTest's
// QTRY_* macros report to QTest's own log, which a GoogleTest run never
// reads: a QTRY_VERIFY that times out there passes silently. These wait the
// same way (events processed, up to 5 s) and fail the GoogleTest test.
#include <QTest>
#include <gtest/gtest.h>

#define ASSERT_EVENTUALLY(expr)                                                                                      \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return static_cast<bool>(expr); }, 5000)) << "never true: " #expr

// For a condition that real timers bring about over many ticks: a loaded
// machine stretches them past 5 s.
#define ASSERT_EVENTUALLY_WITHIN(expr, ms)                                                                           \
    ASSERT_TRUE(QTest::qWaitFor([&]() -> bool { return static_cast<bool>(expr); }, ms)) << "never true: " #expr

#define ASSERT_EVENTUALLY_EQ(actual, expected)                                                                       \
    do {                                                                                                             \
        static_cast<void>(QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, 5000));                 \
        ASSERT_EQ(actual, expected);                                                                                 \
    } while (false)

// The knowledge graph comes to rest after some hundreds of its 16 ms ticks.
inline constexpr int kGraphRestMs = 30000;
