/*
 * Checks that DateFormatter turns dates and times into Russian and English text by pattern, and
 * that start-up picks the language for the whole program. Tables pair each input with the expected
 * text in both languages, and loops run both formatters over them. Further tests cover partial and
 * invalid values and the shared formatter, whose language is program-wide state.
 */
#include "core/utils/date_formatter.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace orvane {
namespace {

using Language = DateFormatter::Language;

// One pattern with its text in both languages. The rows also fix the quoting rules: quoted text is
// copied as it is, two quotes give one, and an unclosed quote runs to the end. So "'It''s' H
// 'o''clock'" at 07:00 gives "It's 7 o'clock", and "'unclosed d" gives "unclosed d" with the d
// left as a letter.
struct PatternCase {
    const char* pattern;
    QDateTime moment;
    const char* russian;
    const char* english;
};

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Every pattern the screens format with, and the letters around them.
const PatternCase kPatternCases[] = {
    // 3 March 2027 is a Wednesday, 28 March a Sunday.
    {"d MMMM", at(2027, 3, 3), "3 марта", "3 March"},
    {"d MMMM yyyy", at(2027, 3, 5), "5 марта 2027", "5 March 2027"},
    {"EEEE, d MMMM yyyy", at(2027, 3, 3), "среда, 3 марта 2027", "Wednesday, 3 March 2027"},
    // Read after day numbers put in front of it: "3–9 марта 2027".
    {"MMMM yyyy", at(2027, 3, 3), "марта 2027", "March 2027"},
    {"LLLL yyyy", at(2027, 3, 3), "Март 2027", "March 2027"},
    {"LLLL yyyy", at(2027, 5, 1), "Май 2027", "May 2027"},
    {"d MMM", at(2027, 3, 28), "28 мар.", "28 Mar"},
    {"d MMM", at(2027, 5, 9), "9 мая", "9 May"},
    {"d MMM yyyy", at(2027, 9, 30), "30 сент. 2027", "30 Sep 2027"},
    {"E", at(2027, 3, 3), "ср", "Wed"},
    {"EEE", at(2027, 3, 28), "вс", "Sun"},
    {"EEEE", at(2027, 3, 29), "понедельник", "Monday"},
    {"HH:mm", at(2027, 3, 3, 9, 5), "09:05", "09:05"},
    {"HH:mm", at(2027, 3, 3, 23, 59), "23:59", "23:59"},
    {"H:mm", at(2027, 3, 3, 0, 7), "0:07", "0:07"},
    {"dd.MM.yyyy", at(2027, 3, 3), "03.03.2027", "03.03.2027"},
    {"d.M.yy", at(2009, 1, 2), "2.1.09", "2.1.09"},
    {"yyyy-MM-dd_HH-mm", at(2025, 3, 7, 9, 30), "2025-03-07_09-30", "2025-03-07_09-30"},
    {"LLL", at(2027, 3, 3), "Март", "Mar"},
    {"LLL", at(2027, 2, 3), "Февр.", "Feb"},
    {"d MMMM 'в' H:mm", at(2027, 12, 31, 18, 0), "31 декабря в 18:00", "31 December в 18:00"},
    {"'d MMMM' d", at(2027, 1, 1), "d MMMM 1", "d MMMM 1"},
    {"'It''s' H 'o''clock'", at(2027, 1, 1, 7), "It's 7 o'clock", "It's 7 o'clock"},
    {"''d''", at(2027, 1, 1), "'1'", "'1'"},
    {"'unclosed d", at(2027, 1, 1), "unclosed d", "unclosed d"},
    {"d → d", at(2027, 1, 1), "1 → 1", "1 → 1"},
    {"", at(2027, 1, 1), "", ""},
};

TEST(DateFormatter, PatternsInBothLanguages)
{
    const DateFormatter russian(Language::Russian);
    const DateFormatter english(Language::English);
    for (const PatternCase& c : kPatternCases) {
        const QString pattern = QString::fromUtf8(c.pattern);
        // Only pattern fields are translated. Quoted text stays as written in either language,
        // which is why the English column has "31 December в 18:00".
        EXPECT_EQ(russian.format(c.moment, pattern), QString::fromUtf8(c.russian)) << c.pattern;
        EXPECT_EQ(english.format(c.moment, pattern), QString::fromUtf8(c.english)) << c.pattern;
    }
}

// Russian needs separate forms: the genitive follows a day number, as in "14 марта", while the
// capitalised nominative "Март" stands alone. English uses one full name for both.
struct MonthCase {
    int month;
    const char* genitive;
    const char* shortForm;
    const char* nominative;
    const char* english;
    const char* englishShort;
};

// May is the odd row: its short Russian form is the full genitive "мая", without a dot. Building
// short forms by cutting the name and adding a dot would fail there, and September and November
// are cut to four letters, not three.
const MonthCase kMonthCases[] = {
    {1, "января", "янв.", "Январь", "January", "Jan"},       {2, "февраля", "февр.", "Февраль", "February", "Feb"},
    {3, "марта", "мар.", "Март", "March", "Mar"},           {4, "апреля", "апр.", "Апрель", "April", "Apr"},
    {5, "мая", "мая", "Май", "May", "May"},                 {6, "июня", "июн.", "Июнь", "June", "Jun"},
    {7, "июля", "июл.", "Июль", "July", "Jul"},             {8, "августа", "авг.", "Август", "August", "Aug"},
    {9, "сентября", "сент.", "Сентябрь", "September", "Sep"}, {10, "октября", "окт.", "Октябрь", "October", "Oct"},
    {11, "ноября", "нояб.", "Ноябрь", "November", "Nov"},   {12, "декабря", "дек.", "Декабрь", "December", "Dec"},
};

TEST(DateFormatter, EveryMonthAfterADayAndAlone)
{
    const DateFormatter russian(Language::Russian);
    const DateFormatter english(Language::English);
    for (const MonthCase& c : kMonthCases) {
        // The 14th exists in every month, so one day number serves all twelve rows.
        const QDate day(2027, c.month, 14);
        const QString genitive = QString::fromUtf8(c.genitive);
        EXPECT_EQ(russian.format(day, u"d MMMM"), QStringLiteral("14 ") + genitive) << c.month;
        EXPECT_EQ(russian.format(day, u"d MMM"), QStringLiteral("14 ") + QString::fromUtf8(c.shortForm)) << c.month;
        EXPECT_EQ(russian.format(day, u"LLLL"), QString::fromUtf8(c.nominative)) << c.month;
        // monthName() returns the genitive, the form that follows a day number. For a heading on
        // its own, the LLLL pattern gives the nominative.
        EXPECT_EQ(russian.monthName(c.month), genitive);
        EXPECT_EQ(english.format(day, u"d MMMM"), QStringLiteral("14 ") + QString::fromUtf8(c.english));
        EXPECT_EQ(english.format(day, u"LLLL"), QString::fromUtf8(c.english));
        EXPECT_EQ(english.format(day, u"d MMM"), QStringLiteral("14 ") + QString::fromUtf8(c.englishShort));
    }
}

TEST(DateFormatter, EveryWeekday)
{
    // All three arrays start with Monday, so index i belongs to the date 1 + i: 0 is Monday 1
    // March and 6 is Sunday 7 March.
    const char* const russian[] = {"понедельник", "вторник", "среда", "четверг", "пятница", "суббота", "воскресенье"};
    const char* const russianShort[] = {"пн", "вт", "ср", "чт", "пт", "сб", "вс"};
    const char* const english[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const DateFormatter ru(Language::Russian);
    const DateFormatter en(Language::English);
    // 1 March 2027 is a Monday.
    for (int i = 0; i < 7; ++i) {
        const QDate day(2027, 3, 1 + i);
        EXPECT_EQ(ru.format(day, u"EEEE"), QString::fromUtf8(russian[i])) << i;
        EXPECT_EQ(ru.format(day, u"E"), QString::fromUtf8(russianShort[i])) << i;
        EXPECT_EQ(en.format(day, u"EEEE"), QString::fromUtf8(english[i])) << i;
        // The English short name is the first three letters of the full one, so "Thursday" gives
        // "Thu".
        EXPECT_EQ(en.format(day, u"EEE"), QString::fromUtf8(english[i]).left(3)) << i;
    }
}

TEST(DateFormatter, DatesTimesAndInvalidValues)
{
    // Built without a language, the formatter is expected to write Russian.
    const DateFormatter ru;
    // A date alone reads midnight; a time alone has no date fields.
    EXPECT_EQ(ru.format(QDate(2027, 3, 3), u"d MMMM HH:mm"), QStringLiteral("3 марта 00:00"));
    EXPECT_EQ(ru.format(QTime(7, 4), u"HH:mm"), QStringLiteral("07:04"));
    // Date fields produce nothing for a bare time, but the characters between them stay. From
    // "d.MM H:mm" the dot and the space remain, giving ". 7:04".
    EXPECT_EQ(ru.format(QTime(7, 4), u"d.MM H:mm"), QStringLiteral(". 7:04"));
    // An invalid value gives an empty string for the whole pattern, separators included, unlike
    // the bare time above.
    EXPECT_EQ(ru.format(QDate(), u"d MMMM"), QString());
    EXPECT_EQ(ru.format(QDateTime(), u"d MMMM"), QString());
    EXPECT_EQ(ru.format(QTime(), u"HH:mm"), QString());
    // Months run from 1 to 12, and 8 lies past the last weekday. Numbers out of range give an
    // empty string.
    EXPECT_EQ(ru.monthName(0), QString());
    EXPECT_EQ(ru.monthName(13), QString());
    EXPECT_EQ(ru.weekdayName(8), QString());
}

TEST(DateFormatter, StartUpChoosesTheLanguageOfTheProgram)
{
    // Expects Russian before any locale is loaded, so this holds only if nothing earlier in the
    // same process has switched the shared formatter to English.
    EXPECT_EQ(appDateFormatter().language(), Language::Russian);
    loadDateFormatting(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(appDateFormatter().format(QDate(2027, 3, 3), u"d MMMM"), QStringLiteral("3 March"));
    // A language other than the two supported ones falls back to Russian. English was active just
    // before, so the result shows a real switch and not a leftover setting.
    loadDateFormatting(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(appDateFormatter().language(), Language::Russian);
    // Ending on Russian also leaves the shared formatter in the language it started with, for
    // whatever runs next in the process.
    loadDateFormatting(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(appDateFormatter().format(QDate(2027, 3, 3), u"d MMMM"), QStringLiteral("3 марта"));
}

} // namespace
} // namespace orvane
