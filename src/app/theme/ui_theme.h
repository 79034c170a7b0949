#pragma once

#include "app/theme/app_theme.h"
#include "core/animations/ui_timer.h"
#include "core/utils/clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

// The theme the views of one engine draw with. The shell sets the mode from
// the theme holder; views read Theme.colors, Theme.theme and Theme.isDark.
//
// A change of mode moves the colours (and the numbers of the component
// looks) from those shown to the new theme's linearly over 200 ms; a change
// during that time starts again from the colours shown then. `mode` and
// `isDark` follow the new mode at once.
class UiTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY changed)
    Q_PROPERTY(orvane::AppTheme theme READ theme NOTIFY changed)
    Q_PROPERTY(orvane::AppColors colors READ colors NOTIFY changed)
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(QColor highlightColor READ highlightColor NOTIFY changed)
    Q_PROPERTY(bool animating READ isAnimating NOTIFY changed)
    // The length of a mode change; 0 switches at once (tests that read
    // colours right after a change).
    Q_PROPERTY(int animationMs READ animationMs WRITE setAnimationMs NOTIFY animationMsChanged)

public:
    enum Mode { Light, Dark, AmoledBlack };
    Q_ENUM(Mode)

    static constexpr int kAnimationMs = 200;
    // The interval between steps of a running change: ten steps, at 50 a
    // second, are smooth for a colour fade and land on its midpoint.
    static constexpr int kFrameMs = 20;

    // The views' clock and timers (UiEnvironment).
    explicit UiTheme(QObject* parent = nullptr);
    UiTheme(const Clock& clock, TimerFactory& timers, QObject* parent = nullptr);
    ~UiTheme() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    static const AppTheme& themeFor(Mode mode);
    // The theme shown now: the mode's theme, or a mix while a change runs.
    const AppTheme& theme() const { return m_shown; }
    AppColors colors() const { return m_shownColors; }
    bool isDark() const { return themeFor(m_mode).isDark(); }
    QString iconFont() const;
    // The press highlight of the current theme (InstantPressedFeedback).
    QColor highlightColor() const;

    bool isAnimating() const { return m_animating; }
    int animationMs() const { return m_animationMs; }
    void setAnimationMs(int ms);
    // Ends a running change at the new theme.
    Q_INVOKABLE void finishAnimation();

    // Every colour and number of the looks moved linearly from `from` to
    // `to` at t (0..1); flags, weights and the brightness are `to`'s.
    static AppTheme lerpTheme(const AppTheme& from, const AppTheme& to, double t);

    // Colour helpers for views: alpha replaced, and channel-wise mixing.
    Q_INVOKABLE static QColor withAlpha(const QColor& color, double alpha);
    Q_INVOKABLE static QColor mix(const QColor& from, const QColor& to, double t);
    // A placeholder's colour: `text` at `alpha` laid over `background`,
    // made more opaque until it stands out from it by kHintContrast (or is
    // the opaque text colour). Returned opaque.
    static constexpr double kHintContrast = 3.0;
    Q_INVOKABLE static QColor legibleHint(const QColor& text, double alpha, const QColor& background);
    // The family that draws emoji in colour, when one is installed; else
    // the text family, whose fallback draws them as plain glyphs.
    Q_PROPERTY(QString emojiFont READ emojiFont CONSTANT)
    static QString emojiFont();

signals:
    void changed();
    void animationMsChanged();

private:
    void step();
    // Stops a running change at the mode's theme, without a signal.
    void land();
    void show(const AppTheme& theme);

    const Clock& m_clock;
    std::unique_ptr<UiTimer> m_frame;
    Mode m_mode = Light;
    int m_animationMs = kAnimationMs;
    bool m_animating = false;
    qint64 m_startMs = 0;
    AppTheme m_from;
    AppTheme m_shown;
    AppColors m_shownColors;
};

} // namespace orvane
