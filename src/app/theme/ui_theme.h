#pragma once

#include "app/theme/app_theme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The theme the views of one engine draw with. The shell sets the mode from
// the theme holder; views read Theme.colors, Theme.theme and Theme.isDark.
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

public:
    enum Mode { Light, Dark, AmoledBlack };
    Q_ENUM(Mode)

    using QObject::QObject;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    static const AppTheme& themeFor(Mode mode);
    const AppTheme& theme() const { return themeFor(m_mode); }
    AppColors colors() const { return theme().colors(); }
    bool isDark() const { return theme().isDark(); }
    QString iconFont() const;
    // The press highlight of the current theme (InstantPressedFeedback).
    QColor highlightColor() const;

    // Colour helpers for views: alpha replaced, and channel-wise mixing.
    Q_INVOKABLE static QColor withAlpha(const QColor& color, double alpha);
    Q_INVOKABLE static QColor mix(const QColor& from, const QColor& to, double t);

signals:
    void changed();

private:
    Mode m_mode = Light;
};

} // namespace orvane
