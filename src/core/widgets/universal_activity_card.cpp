/*
 * Derives what a compact activity card shows, such as texts, glyph, colours, sizes and completion,
 * from an activity and a few display settings. The setters store an input and emit the one shared
 * changed() signal; the getters compute their values from the inputs on each call, so nothing
 * derived is stored. Overrides win over the activity's own data where they are set. The static
 * functions hold the formatting, glyph and accent rules, so these can be used without a card.
 */
#include "core/widgets/universal_activity_card.h"

#include "core/widgets/app_icons.h"

#include <algorithm>

namespace orvane {

// The card starts at today's midnight and does not move on by itself when the date changes.
UniversalActivityCard::UniversalActivityCard(QObject* parent)
    : QObject(parent)
    , m_day(QDateTime(QDate::currentDate(), QTime(0, 0)))
{
}

void UniversalActivityCard::setActivity(const Activity& activity)
{
    m_activity = activity;
    // Emitted without comparing, so setting an equal activity also makes the bindings evaluate
    // again.
    emit changed();
}

void UniversalActivityCard::setActivityValue(const QVariant& value)
{
    // The type must match exactly: a map or an empty QVariant leaves the present activity in
    // place.
    if (value.metaType() == QMetaType::fromType<Activity>()) {
        setActivity(value.value<Activity>());
    }
}

void UniversalActivityCard::setActivityFromMap(const QVariantMap& fields)
{
    Activity a;
    a.id = fields.value(QStringLiteral("id")).toString();
    a.title = fields.value(QStringLiteral("title")).toString();
    a.description = fields.value(QStringLiteral("description")).toString();
    // A missing key counts as index 0. The numbers are cast as they stand, so callers must pass
    // indices that the enums have.
    a.type = static_cast<ActivityType>(fields.value(QStringLiteral("type"), 0).toInt());
    a.status = static_cast<ActivityStatus>(fields.value(QStringLiteral("status"), 0).toInt());
    a.periodicity = static_cast<ActivityPeriodicity>(fields.value(QStringLiteral("periodicity"), 0).toInt());
    // Copied only when the key is there, so that the Activity's own default stays otherwise.
    if (fields.contains(QStringLiteral("iconName"))) {
        a.iconName = fields.value(QStringLiteral("iconName")).toString();
    }
    if (fields.contains(QStringLiteral("colorValue"))) {
        a.colorValue = fields.value(QStringLiteral("colorValue")).toLongLong();
    }
    const auto timeOnDay = [this, &fields](const QString& key) -> std::optional<QDateTime> {
        const QTime time = QTime::fromString(fields.value(key).toString(), QStringLiteral("HH:mm"));
        // A missing or malformed time parses to an invalid QTime and leaves the field empty.
        if (!time.isValid()) {
            return std::nullopt;
        }
        // The day is read at this moment, so setDay() has to come first if the times are to lie on
        // that day.
        return QDateTime(m_day.date(), time);
    };
    a.dueTime = timeOnDay(QStringLiteral("dueTime"));
    a.endTime = timeOnDay(QStringLiteral("endTime"));
    for (const QVariant& d : fields.value(QStringLiteral("completedDates")).toList()) {
        a.completedDates.append(QDateTime(d.toDate(), QTime(0, 0)));
    }
    // The activity is built afresh and set once: fields absent from the map do not keep their
    // former values, and changed() is emitted a single time.
    setActivity(a);
}

void UniversalActivityCard::setCompletedOverride(std::optional<bool> completed)
{
    m_completed = completed;
    emit changed();
}

void UniversalActivityCard::setColors(const AppColors& colors)
{
    if (colors != m_colors) {
        m_colors = colors;
        emit changed();
    }
}

void UniversalActivityCard::setDark(bool dark)
{
    if (dark != m_dark) {
        m_dark = dark;
        emit changed();
    }
}

void UniversalActivityCard::setDesktop(bool desktop)
{
    if (desktop != m_desktop) {
        m_desktop = desktop;
        emit changed();
    }
}

void UniversalActivityCard::setDay(const QDateTime& day)
{
    if (day != m_day) {
        m_day = day;
        emit changed();
    }
}

void UniversalActivityCard::setIconColorOverride(const QColor& color)
{
    if (color != m_iconColor) {
        m_iconColor = color;
        emit changed();
    }
}

void UniversalActivityCard::setBackgroundOverride(const QColor& color)
{
    if (color != m_background) {
        m_background = color;
        emit changed();
    }
}

void UniversalActivityCard::setWhiteInLight(bool white)
{
    if (white != m_whiteInLight) {
        m_whiteInLight = white;
        emit changed();
    }
}

bool UniversalActivityCard::isCompleted() const
{
    // An override decides even when it is false, before the status is looked at.
    if (m_completed) {
        return *m_completed;
    }
    if (m_activity.status == ActivityStatus::completed) {
        return true;
    }
    // Only a repeating activity is looked up by date: with the 3rd among its completed dates, it
    // shows as done on the 3rd and open on the 4th, unless its status says completed.
    if (m_activity.periodicity == ActivityPeriodicity::none) {
        return false;
    }
    const QDate day = m_day.date();
    return std::any_of(m_activity.completedDates.cbegin(), m_activity.completedDates.cend(),
        [day](const QDateTime& d) { return d.date() == day; });
}

QString UniversalActivityCard::glyph() const
{
    return glyphOf(m_activity);
}

QString UniversalActivityCard::glyphOf(const Activity& activity)
{
    // A name that does not survive the way to an icon and back becomes an empty string, and so the
    // fallback glyph.
    const QString name = AppIcons::iconToName(AppIcons::iconFromName(activity.iconName)).value_or(QString());
    return name.isEmpty() ? kFallbackGlyph : AppIcons::ligatureFor(name);
}

bool UniversalActivityCard::glyphIsFallback() const
{
    return !AppIcons::iconFromName(m_activity.iconName).has_value();
}

QColor UniversalActivityCard::iconColor() const
{
    if (m_iconColor.isValid()) {
        return m_iconColor;
    }
    return accentColor(m_activity, m_colors);
}

QColor UniversalActivityCard::accentColor(const Activity& activity, const AppColors& colors)
{
    if (activity.colorValue) {
        // The mask keeps the low 32 bits, read as 0xAARRGGBB, so the alpha comes from the value
        // too: 0x80FF0000 is a half-transparent red.
        return QColor::fromRgba(static_cast<QRgb>(*activity.colorValue & 0xFFFFFFFF));
    }
    switch (activity.type) {
    case ActivityType::habit:
        return colors.success();
    case ActivityType::task:
        return colors.activitiesAccent();
    case ActivityType::event:
        // Events, and a number cast from outside the enum, take the colour after the switch.
        break;
    }
    return colors.knowledgeAccent();
}

QString UniversalActivityCard::formatDuration(qint64 minutes)
{
    if (minutes <= 59) {
        return QStringLiteral("(%1мин)").arg(minutes);
    }
    // 90 minutes give 1 hour and a rest of 30; 120 leave no rest, and the minutes are dropped.
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes - 60 * hours;
    if (rest == 0) {
        return QStringLiteral("(%1ч)").arg(hours);
    }
    return QStringLiteral("(%1ч %2мин)").arg(hours).arg(rest);
}

QString UniversalActivityCard::formatTimeRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    if (!start) {
        return {};
    }
    const QString hhmm = QStringLiteral("HH:mm");
    QString text = start->toString(hhmm);
    if (end) {
        // Whole minutes, cut towards zero like the difference of two times.
        qint64 minutes = start->msecsTo(*end) / 60000;
        // An end that is not after the start lies on the next day, as the
        // detail page tells it: 22:00–01:00 lasts three hours, not minus 21.
        if (minutes <= 0) {
            constexpr qint64 kDay = 24 * 60;
            const auto ofDay = [](const QDateTime& t) { return t.time().hour() * 60 + t.time().minute(); };
            // Only the times of day count from here: 22:00 to 01:00 is 60 - 1320 = -1260, and a
            // day more makes 180. Equal times make a full 24 hours.
            minutes = ofDay(*end) - ofDay(*start);
            if (minutes <= 0) {
                minutes += kDay;
            }
        }
        text += QStringLiteral("–") + end->toString(hhmm) + QLatin1Char(' ') + formatDuration(minutes);
    }
    return text;
}

QString UniversalActivityCard::timeText() const
{
    return formatTimeRange(m_activity.dueTime, m_activity.endTime);
}

double UniversalActivityCard::minHeight() const
{
    // The title is judged by its count of UTF-16 units, not by its drawn width: 29 without a
    // description stay at 54.
    return m_activity.title.size() >= kLongTitle || !m_activity.description.isEmpty() ? 58 : 54;
}

double UniversalActivityCard::paddingV() const
{
    // An end time without a start gives no time text, so such a card still counts as bare.
    const bool bare = timeText().isEmpty() && m_activity.description.isEmpty();
    if (bare) {
        return m_desktop ? 6 : 8;
    }
    return m_desktop ? 8 : 10;
}

QColor UniversalActivityCard::fill() const
{
    if (m_background.isValid()) {
        return m_background;
    }
    if (m_whiteInLight && !m_dark) {
        return QColor(Qt::white);
    }
    QColor c = m_dark ? m_colors.surfaceVariant() : QColor::fromRgba(0xFF9E9E9E);
    // This replaces the alpha the colour came with and does not multiply it.
    c.setAlphaF(0.325f);
    return c;
}

QColor UniversalActivityCard::borderColor() const
{
    QColor c = m_colors.border();
    c.setAlphaF(0.5f);
    return c;
}

} // namespace orvane
