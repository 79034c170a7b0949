#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTime>

namespace orvane {

// Formats dates and times by pattern letters, in Russian or English.
//
// QLocale cannot do this for Russian: its "MMMM" is always the genitive and
// it has no weekday letter "E" nor the stand-alone "L". The letters:
//   d dd          day of the month, 3 / 03
//   M MM          month number, 3 / 03
//   MMM MMMM      month name as it reads after a day: "мар." / "марта"
//   LLL LLLL      the month's own name, as in a heading: "Март" / "Март"
//   y yyyy yy     year, 2027 / 2027 / 27
//   E EEE EEEE    weekday: "ср" / "ср" / "среда"
//   H HH m mm s ss  hours (0-23), minutes and seconds
//   'text'        copied as it stands; '' is one quote
// Any other character is copied as it stands. A pattern that needs a date
// gets nothing for its date letters when given a time alone, and a pattern
// that needs a time reads midnight when given a date alone.
class DateFormatter {
public:
    enum class Language { Russian, English };

    explicit DateFormatter(Language language = Language::Russian) : m_language(language) { }

    // English for an English locale, Russian for every other.
    static Language languageFor(const QLocale& locale);

    Language language() const { return m_language; }

    QString format(const QDateTime& moment, QStringView pattern) const;
    QString format(QDate date, QStringView pattern) const;
    QString format(QTime time, QStringView pattern) const;

    // Names by number: month 1-12, weekday 1 (Monday) to 7 (Sunday).
    QString monthName(int month) const;            // "марта"
    QString shortMonthName(int month) const;       // "мар."
    QString standaloneMonthName(int month) const;  // "Март"
    QString weekdayName(int weekday) const;        // "среда"
    QString shortWeekdayName(int weekday) const;   // "ср"

private:
    QString formatParts(QDate date, QTime time, QStringView pattern) const;
    QString field(QChar letter, qsizetype count, QDate date, QTime time) const;

    Language m_language;
};

// Chooses the language of the program's formatter from the locale the
// program runs in; start-up calls it once, before any view is built.
void loadDateFormatting(const QLocale& appLocale);

// The program's formatter: Russian until loadDateFormatting chose another.
DateFormatter appDateFormatter();

} // namespace orvane
