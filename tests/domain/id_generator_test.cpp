/*
 * Checks the two kinds of id the generator gives: UUID text from a static call, and decimal ids
 * that follow an injected clock. The second test moves the clock by hand, and its expectations
 * depend on the order of the calls, because an id may rest on the one before it.
 */
#include "core/utils/id_generator.h"
#include "support/fake_clock.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(DomainIds, UuidsAreVersion4LowerCaseWithoutBraces)
{
    const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = IdGenerator::newUuid();
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST(DomainIds, MillisecondIdsFollowTheClockAndNeverRepeat)
{
    test::FakeClock clock(QDateTime::fromMSecsSinceEpoch(1'780'000'000'000));
    IdGenerator ids(clock);
    EXPECT_EQ(ids.newMillisecondId(), QStringLiteral("1780000000000"));
    // Within one millisecond: one above the last.
    EXPECT_EQ(ids.newMillisecondId(), QStringLiteral("1780000000001"));
    EXPECT_EQ(ids.newMillisecondId(), QStringLiteral("1780000000002"));
    clock.advanceMs(500);
    EXPECT_EQ(ids.newMillisecondId(), QStringLiteral("1780000000500"));
    // A clock set back does not give an id already handed out.
    clock.set(QDateTime::fromMSecsSinceEpoch(1'779'999'999'000));
    // The clock now reads 1779999999000, below the last id 1780000000500, so the result is that id
    // plus one.
    EXPECT_EQ(ids.newMillisecondId(), QStringLiteral("1780000000501"));
}

} // namespace
} // namespace orvane
