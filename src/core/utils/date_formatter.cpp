/*
 * Turns a date, a time or both into text by walking a pattern once: each run of one letter becomes
 * a field, and everything else is copied or unquoted. The format overloads answer an invalid value
 * with an empty string, then share formatParts, where an invalid QDate stands for "no date". Names
 * come from constant tables read through one bounds-checked lookup. The program's language sits in
 * a single atomic that loadDateFormatting writes and appDateFormatter reads; each formatter keeps
 * its own copy, so one made earlier does not follow a later change.
 */
#include "core/utils/date_formatter.h"

#include <array>
#include <atomic>

namespace orvane {

namespace {

using Names12 = std::array<const char16_t*, 12>;
using Names7 = std::array<const char16_t*, 7>;

// The forms read after a day number ("3 марта", "28 мар.").
constexpr Names12 kRussianMonths = {u"января", u"февраля", u"марта",    u"апреля",  u"мая",    u"июня",
                                    u"июля",   u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
// May is written whole, so it has no dot and keeps the genitive ending.
constexpr Names12 kRussianShortMonths = {u"янв.", u"февр.", u"мар.",  u"апр.", u"мая",   u"июн.",
                                         u"июл.", u"авг.",  u"сент.", u"окт.", u"нояб.", u"дек."};
// The months' own names, as in a heading ("Март 2027").
constexpr Names12 kRussianStandaloneMonths = {u"Январь", u"Февраль", u"Март",     u"Апрель",  u"Май",    u"Июнь",
                                              u"Июль",   u"Август",  u"Сентябрь", u"Октябрь", u"Ноябрь", u"Декабрь"};
// March, May, June and July stand whole here, unlike in the forms after a day, so the two short
// tables cannot be merged by changing case.
constexpr Names12 kRussianStandaloneShortMonths = {u"Янв.", u"Февр.", u"Март",  u"Апр.", u"Май",   u"Июнь",
                                                   u"Июль", u"Авг.",  u"Сент.", u"Окт.", u"Нояб.", u"Дек."};
// Weekday tables start at Monday to match QDate::dayOfWeek, which gives 1 for Monday and 7 for
// Sunday.
constexpr Names7 kRussianWeekdays = {u"понедельник", u"вторник", u"среда",      u"четверг",
                                     u"пятница",     u"суббота", u"воскресенье"};
constexpr Names7 kRussianShortWeekdays = {u"пн", u"вт", u"ср", u"чт", u"пт", u"сб", u"вс"};

constexpr Names12 kEnglishMonths = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                    u"July",    u"August",   u"September", u"October", u"November", u"December"};
constexpr Names12 kEnglishShortMonths = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                         u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
constexpr Names7 kEnglishWeekdays = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday",
                                     u"Friday", u"Saturday", u"Sunday"};
constexpr Names7 kEnglishShortWeekdays = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};

// Numbers count from 1, so month 3 reads element 2. A number outside 1 to N, such as 0 or 13,
// gives an empty string instead of reading past the table.
template <std::size_t N>
QString nameAt(const std::array<const char16_t*, N>& names, int number)
{
    if (number < 1 || number > static_cast<int>(N)) {
        return {};
    }
    return QString::fromUtf16(names[static_cast<std::size_t>(number - 1)]);
}

// The width is a minimum: 3 at width 2 gives "03", while 2027 at width 1 stays "2027", since
// rightJustified does not cut by default.
QString padded(int value, qsizetype width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Latin letters only, so Cyrillic text in a pattern is copied without needing quotes.
bool isPatternLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

std::atomic<DateFormatter::Language> g_appLanguage{DateFormatter::Language::Russian};

} // namespace

DateFormatter::Language DateFormatter::languageFor(const QLocale& locale)
{
    // Only the language counts, not the territory: British and American locales both give English.
    return locale.language() == QLocale::English ? Language::English : Language::Russian;
}

QString DateFormatter::format(const QDateTime& moment, QStringView pattern) const
{
    if (!moment.isValid()) {
        return {};
    }
    // Date and time are taken in the moment's own time zone; nothing is converted to local time
    // here.
    return formatParts(moment.date(), moment.time(), pattern);
}

QString DateFormatter::format(QDate date, QStringView pattern) const
{
    if (!date.isValid()) {
        return {};
    }
    return formatParts(date, QTime(0, 0), pattern);
}

QString DateFormatter::format(QTime time, QStringView pattern) const
{
    if (!time.isValid()) {
        return {};
    }
    // The null date makes every date letter yield nothing, while separators around those letters
    // are still copied.
    return formatParts(QDate(), time, pattern);
}

QString DateFormatter::monthName(int month) const
{
    return nameAt(m_language == Language::Russian ? kRussianMonths : kEnglishMonths, month);
}

QString DateFormatter::shortMonthName(int month) const
{
    return nameAt(m_language == Language::Russian ? kRussianShortMonths : kEnglishShortMonths, month);
}

QString DateFormatter::standaloneMonthName(int month) const
{
    return nameAt(m_language == Language::Russian ? kRussianStandaloneMonths : kEnglishMonths, month);
}

QString DateFormatter::weekdayName(int weekday) const
{
    return nameAt(m_language == Language::Russian ? kRussianWeekdays : kEnglishWeekdays, weekday);
}

QString DateFormatter::shortWeekdayName(int weekday) const
{
    return nameAt(m_language == Language::Russian ? kRussianShortWeekdays : kEnglishShortWeekdays, weekday);
}

QString DateFormatter::formatParts(QDate date, QTime time, QStringView pattern) const
{
    QString out;
    // Names can outgrow their letters, so some spare room avoids regrowth; it is no limit on the
    // result.
    out.reserve(pattern.size() + 16);
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            // Tested before quoted text starts: otherwise the pair would open and close an empty
            // quotation and the quote would be lost.
            if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
                out += c;
                i += 2;
                continue;
            }
            // Quoted text runs to the next lone quote, or to the end when
            // unclosed; a doubled quote inside is one quote.
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == QLatin1Char('\'')) {
                    if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
                        out += pattern[i];
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += pattern[i++];
            }
            continue;
        }
        if (!isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        // Takes the whole run of the same letter, as its length picks the form. For 3 March, "d
        // MMMM" gives "3" from a run of one, the copied space, then "марта" from a run of four.
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern[i + count] == c) {
            ++count;
        }
        out += field(c, count, date, time);
        i += count;
    }
    return out;
}

// Gives the text for one run of a letter. The time letters need no validity check, because each
// format overload passes a valid time.
QString DateFormatter::field(QChar letter, qsizetype count, QDate date, QTime time) const
{
    const bool hasDate = date.isValid();
    switch (letter.unicode()) {
    case 'd':
        return hasDate ? padded(date.day(), count >= 2 ? 2 : 1) : QString();
    case 'M':
        if (!hasDate) {
            return {};
        }
        if (count >= 4) {
            return monthName(date.month());
        }
        if (count == 3) {
            return shortMonthName(date.month());
        }
        // Only one or two letters get here, so the count serves directly as the width.
        return padded(date.month(), count);
    case 'L':
        if (!hasDate) {
            return {};
        }
        if (count >= 4) {
            return standaloneMonthName(date.month());
        }
        if (count == 3) {
            // English month names have no separate stand-alone form, so its ordinary table serves
            // both letters.
            return nameAt(m_language == Language::Russian ? kRussianStandaloneShortMonths : kEnglishShortMonths,
                          date.month());
        }
        return padded(date.month(), count);
    case 'y':
        if (!hasDate) {
            return {};
        }
        if (count == 2) {
            // The remainder is padded again, so 2005 gives "05", not "5".
            return padded(date.year() % 100, 2);
        }
        // The count is the least width: "y" and "yyyy" both give 2027, and "yyyyy" gives 02027.
        return padded(date.year(), count);
    case 'E':
        if (!hasDate) {
            return {};
        }
        return count >= 4 ? weekdayName(date.dayOfWeek()) : shortWeekdayName(date.dayOfWeek());
    case 'H':
        return padded(time.hour(), count >= 2 ? 2 : 1);
    case 'm':
        return padded(time.minute(), count >= 2 ? 2 : 1);
    case 's':
        return padded(time.second(), count >= 2 ? 2 : 1);
    default:
        // A letter with no meaning here comes back as the same run, so an unquoted "T" stays "T".
        return QString(count, letter);
    }
}

void loadDateFormatting(const QLocale& appLocale)
{
    g_appLanguage.store(DateFormatter::languageFor(appLocale));
}

DateFormatter appDateFormatter()
{
    return DateFormatter(g_appLanguage.load());
}

} // namespace orvane
