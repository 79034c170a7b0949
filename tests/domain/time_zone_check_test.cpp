#include "activity_fixtures.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Guards against a run that silently lost its zone: the tables above would
// then prove nothing about clock changes.
TEST(ZONED(DomainTimeZone), ProcessRunsInItsZone)
{
    const std::string zone = std::getenv("TZ") ? std::getenv("TZ") : "";
    const auto offset = [](QDate day) { return QDateTime(day, QTime(12, 0)).offsetFromUtc(); };
    if (zone == "Europe/Berlin") {
        EXPECT_EQ(offset(QDate(2026, 3, 28)), 3600);
        EXPECT_EQ(offset(QDate(2026, 3, 29)), 7200);
        EXPECT_EQ(offset(QDate(2027, 10, 31)), 3600);
    } else if (zone == "America/New_York") {
        EXPECT_EQ(offset(QDate(2026, 3, 7)), -5 * 3600);
        EXPECT_EQ(offset(QDate(2026, 3, 8)), -4 * 3600);
    } else {
        EXPECT_EQ(zone, "UTC");
        EXPECT_EQ(offset(QDate(2026, 3, 29)), 0);
    }
}
