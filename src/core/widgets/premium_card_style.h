#pragma once

#include "core/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The rules of the rounded card frame of rows, groups and cards.
class PremiumCardStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kDesktopRadius = 16;
    static constexpr double kNarrowRadius = 22;
    static constexpr double kBorderWidth = 0.8;
    static constexpr int kSurfaceChangeMs = 200;

    using QObject::QObject;

    Q_INVOKABLE static double radius(bool desktop) { return desktop ? kDesktopRadius : kNarrowRadius; }
    // An absent (invalid) colour means the default fill.
    static QColor fill(const QColor& color, const AppColors& colors);
    // The border shows only with the default fill (given or implied).
    static double borderWidth(const QColor& color, const AppColors& colors);
    // For views, where undefined is the absent colour.
    Q_INVOKABLE static QColor fillFor(const QVariant& color, const orvane::AppColors& colors);
    Q_INVOKABLE static double borderWidthFor(const QVariant& color, const orvane::AppColors& colors);
    Q_INVOKABLE static QColor borderColor(const orvane::AppColors& colors) { return colors.cardBorder(); }
    Q_INVOKABLE static QColor highlight(bool desktop, bool dark);
};

} // namespace orvane
