// The local zone read once from its file: the same conversions as the C
// library's own reading, the file's later changes seen only after a reload,
// and a replaced system zone noticed by the watch.
#include "core/utils/local_time_zone.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <optional>

namespace orvane {
namespace {

const QDateTime kSummerNoon(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);

int localOffset()
{
    return kSummerNoon.toLocalTime().offsetFromUtc();
}

// Puts a copy of a system zone at path, as the system does: a new file
// renamed over the old one.
bool installZone(const QString& path, const QString& zone)
{
    const QString next = path + QStringLiteral(".next");
    QFile::remove(next);
    return QFile::copy(QStringLiteral("/usr/share/zoneinfo/") + zone, next)
        && std::rename(QFile::encodeName(next), QFile::encodeName(path)) == 0;
}

class LocalTimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet("TZ")) {
            m_before = qgetenv("TZ");
        }
        qunsetenv("TZ");
        m_file = m_dir.filePath(QStringLiteral("localtime"));
        ASSERT_TRUE(installZone(m_file, QStringLiteral("Europe/Berlin")));
    }
    void TearDown() override
    {
        LocalTimeZone::unpin();
        if (m_before) {
            qputenv("TZ", *m_before);
        }
        ::tzset();
    }

    QTemporaryDir m_dir;
    QString m_file;
    std::optional<QByteArray> m_before;
};

TEST_F(LocalTimeZoneTest, PinnedZoneConvertsAsTheLibraryDoesAndIsReadAgainOnlyOnReload)
{
    qputenv("TZ", QByteArray("Asia/Tokyo"));
    EXPECT_FALSE(LocalTimeZone::pin(m_file)) << "a zone the user set stays";
    EXPECT_EQ(localOffset(), 9 * 3600);
    qunsetenv("TZ");

    ASSERT_TRUE(LocalTimeZone::pin(m_file));
    EXPECT_EQ(LocalTimeZone::pinnedFile(), m_file);
    EXPECT_EQ(localOffset(), 2 * 3600);
    const QDateTime local(QDate(2026, 3, 29), QTime(3, 30)); // just after the clock change
    EXPECT_EQ(local.toMSecsSinceEpoch(), QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(local.toMSecsSinceEpoch(), Qt::LocalTime).time(), QTime(3, 30));

    ASSERT_TRUE(installZone(m_file, QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(localOffset(), 2 * 3600) << "read once, not on every conversion";
    LocalTimeZone::reload();
    EXPECT_EQ(localOffset(), 9 * 3600);
}

TEST_F(LocalTimeZoneTest, WatchReloadsAReplacedZone)
{
    ASSERT_TRUE(LocalTimeZone::pin(m_file));
    LocalTimeZoneWatch watch;
    QSignalSpy changed(&watch, &LocalTimeZoneWatch::zoneChanged);
    ASSERT_TRUE(installZone(m_file, QStringLiteral("Asia/Tokyo")));
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(localOffset(), 9 * 3600);
}

} // namespace
} // namespace orvane
