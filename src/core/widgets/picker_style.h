/*
 * Gives QML and C++ one shared set of picker measures, labels and colour rules. The constants hold
 * the values, and the getters expose the same values as properties of the QML singleton. The
 * properties are CONSTANT, so bindings read them without waiting for a change signal, and the
 * values must stay fixed while the program runs. The colour rules keep no state: the view passes
 * in the flags and the scheme, and its binding is evaluated again when those arguments change.
 */
#pragma once

#include "core/theme/app_colors.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Sizes and colours of the date and time pickers, in one place for both.
class PickerStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double dateWidth READ dateWidth CONSTANT)
    Q_PROPERTY(double timeWidth READ timeWidth CONSTANT)
    Q_PROPERTY(double radius READ radius CONSTANT)
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double cellSize READ cellSize CONSTANT)
    Q_PROPERTY(double dayDiameter READ dayDiameter CONSTANT)
    Q_PROPERTY(double wheelWidth READ wheelWidth CONSTANT)
    Q_PROPERTY(double wheelRowHeight READ wheelRowHeight CONSTANT)
    Q_PROPERTY(int wheelVisibleRows READ wheelVisibleRows CONSTANT)
    Q_PROPERTY(double buttonHeight READ buttonHeight CONSTANT)
    Q_PROPERTY(double handleWidth READ handleWidth CONSTANT)
    Q_PROPERTY(double handleHeight READ handleHeight CONSTANT)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
    Q_PROPERTY(QString confirmText READ confirmText CONSTANT)

public:
    static constexpr double kDateWidth = 360;
    static constexpr double kTimeWidth = 320;
    static constexpr double kRadius = 24;
    static constexpr double kPadding = 20;
    static constexpr double kCellSize = 44;
    // Must stay below kCellSize: a disc of 38 centred in a cell of 44 leaves 3 on each side, so
    // the discs of neighbouring days don't touch.
    static constexpr double kDayDiameter = 38;
    static constexpr double kWheelWidth = 72;
    static constexpr double kWheelRowHeight = 40;
    // An odd count leaves one row in the middle with equal numbers above and below. Five rows of
    // kWheelRowHeight take 5 * 40 = 200.
    static constexpr int kWheelVisibleRows = 5;
    static constexpr double kButtonHeight = 40;
    static constexpr double kHandleWidth = 36;
    static constexpr double kHandleHeight = 4;
    // Russian for "Cancel"; the confirm label below means "Done".
    static inline const QString kCancelText = QStringLiteral("Отмена");
    static inline const QString kConfirmText = QStringLiteral("Готово");

    using QObject::QObject;

    double dateWidth() const { return kDateWidth; }
    double timeWidth() const { return kTimeWidth; }
    double radius() const { return kRadius; }
    double padding() const { return kPadding; }
    double cellSize() const { return kCellSize; }
    double dayDiameter() const { return kDayDiameter; }
    double wheelWidth() const { return kWheelWidth; }
    double wheelRowHeight() const { return kWheelRowHeight; }
    int wheelVisibleRows() const { return kWheelVisibleRows; }
    double buttonHeight() const { return kButtonHeight; }
    double handleWidth() const { return kHandleWidth; }
    double handleHeight() const { return kHandleHeight; }
    QString cancelText() const { return kCancelText; }
    QString confirmText() const { return kConfirmText; }

    // A day of the grid: white on the primary disc when chosen, primary for
    // today, tertiary when outside the range.
    Q_INVOKABLE static QColor dayText(bool selected, bool today, bool selectable, const orvane::AppColors& colors,
        const QColor& primary);
    // An unselected day gets a transparent colour, not an invalid one, so the view can always
    // paint the result. Being today changes only the text, not the fill.
    Q_INVOKABLE static QColor dayFill(bool selected, const QColor& primary);
    // The panel on a dialog; a sheet draws its own background.
    Q_INVOKABLE static QColor panelFill(bool inSheet, const orvane::AppColors& colors);
    Q_INVOKABLE static QColor handleColor(bool dark, const orvane::AppColors& colors);
    // A wheel row fades with its distance from the centre, in rows.
    Q_INVOKABLE static double wheelRowOpacity(double distance);
};

} // namespace orvane
