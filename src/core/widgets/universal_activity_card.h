#pragma once

#include "core/theme/app_colors.h"
#include "features/activities/domain/entities/activity.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane {

// What the compact card of one activity on one day shows; the QML card only
// lays these values out. Optional inputs: an invalid colour is absent, and
// completedOverride is absent until set.
class UniversalActivityCard : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ActivityCardPresenter)
    // The activity as a QVariant holding an Activity, as list models give it.
    Q_PROPERTY(QVariant activityValue READ activityValue WRITE setActivityValue NOTIFY changed)
    Q_PROPERTY(orvane::AppColors colors READ colors WRITE setColors NOTIFY changed)
    Q_PROPERTY(bool isDark READ isDark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool desktop READ isDesktop WRITE setDesktop NOTIFY changed)
    Q_PROPERTY(QDateTime day READ day WRITE setDay NOTIFY changed)
    Q_PROPERTY(QColor iconColorOverride READ iconColorOverride WRITE setIconColorOverride NOTIFY changed)
    Q_PROPERTY(QColor backgroundOverride READ backgroundOverride WRITE setBackgroundOverride NOTIFY changed)
    // The timelines' cards: white in light themes, the card's own fill in
    // dark ones, following the theme as it changes.
    Q_PROPERTY(bool whiteInLight READ whiteInLight WRITE setWhiteInLight NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(bool completed READ isCompleted NOTIFY changed)
    Q_PROPERTY(QString glyph READ glyph NOTIFY changed)
    Q_PROPERTY(bool glyphIsFallback READ glyphIsFallback NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)
    Q_PROPERTY(QString timeText READ timeText NOTIFY changed)
    Q_PROPERTY(double minHeight READ minHeight NOTIFY changed)
    Q_PROPERTY(double paddingH READ paddingH NOTIFY changed)
    Q_PROPERTY(double paddingV READ paddingV NOTIFY changed)
    Q_PROPERTY(double radius READ radius NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY changed)
    Q_PROPERTY(QColor titleColor READ titleColor NOTIFY changed)
    Q_PROPERTY(QColor checkBorderColor READ checkBorderColor NOTIFY changed)

public:
    // The glyph shown when the activity has no table icon.
    static inline const QString kFallbackGlyph = QStringLiteral("alarm");
    static constexpr double kIconSize = 26;
    static constexpr int kLongTitle = 30;

    explicit UniversalActivityCard(QObject* parent = nullptr);

    void setActivity(const Activity& activity);
    const Activity& activity() const { return m_activity; }
    QVariant activityValue() const { return QVariant::fromValue(m_activity); }
    // Anything but an Activity is ignored.
    void setActivityValue(const QVariant& value);
    // For views and galleries that have no Activity value: title,
    // description, type, status, periodicity (indices), iconName, colorValue,
    // dueTime and endTime ("HH:mm" on the card's day), completedDates.
    Q_INVOKABLE void setActivityFromMap(const QVariantMap& fields);
    void setCompletedOverride(std::optional<bool> completed);
    Q_INVOKABLE void setCompleted(bool completed) { setCompletedOverride(completed); }
    Q_INVOKABLE void clearCompleted() { setCompletedOverride(std::nullopt); }

    AppColors colors() const { return m_colors; }
    void setColors(const AppColors& colors);
    bool isDark() const { return m_dark; }
    void setDark(bool dark);
    bool isDesktop() const { return m_desktop; }
    void setDesktop(bool desktop);
    QDateTime day() const { return m_day; }
    void setDay(const QDateTime& day);
    QColor iconColorOverride() const { return m_iconColor; }
    void setIconColorOverride(const QColor& color);
    QColor backgroundOverride() const { return m_background; }
    void setBackgroundOverride(const QColor& color);
    bool whiteInLight() const { return m_whiteInLight; }
    void setWhiteInLight(bool white);

    QString title() const { return m_activity.title; }
    QString description() const { return m_activity.description; }
    bool isCompleted() const;
    QString glyph() const;
    bool glyphIsFallback() const;
    QColor iconColor() const;
    QString timeText() const;
    double minHeight() const;
    double paddingH() const { return m_desktop ? 18 : 20; }
    double paddingV() const;
    double radius() const { return m_desktop ? 20 : 26; }
    QColor fill() const;
    double borderWidth() const { return m_dark ? 0 : 1; }
    QColor borderColor() const;
    QColor titleColor() const { return m_dark ? QColor(Qt::white) : QColor(Qt::black); }
    QColor checkBorderColor() const { return isCompleted() ? iconColor() : m_colors.border(); }

    // "09:00–10:30 (1ч 30мин)"; empty without a start.
    static QString formatTimeRange(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
    static QString formatDuration(qint64 minutes);
    // The accent of an activity wherever it is drawn: its own colour, else
    // the colour of its type.
    static QColor accentColor(const Activity& activity, const AppColors& colors);
    // The ligature of the activity's icon, or the fallback glyph.
    static QString glyphOf(const Activity& activity);

signals:
    void changed();
    void toggleComplete();

private:
    Activity m_activity;
    AppColors m_colors;
    bool m_dark = false;
    bool m_desktop = true;
    QDateTime m_day;
    QColor m_iconColor;
    QColor m_background;
    bool m_whiteInLight = false;
    std::optional<bool> m_completed;
};

} // namespace orvane
