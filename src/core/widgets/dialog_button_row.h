#pragma once

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The button row of a question dialog: text buttons right-aligned on one
// line, in the order given. Their side padding shrinks, down to a floor,
// before the row would break; only a row that does not fit even then wraps.
class DialogButtonRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double spacing READ spacing CONSTANT)

public:
    // Both sides of a label together.
    static constexpr double kPadding = 28;
    static constexpr double kMinPadding = 16;
    static constexpr double kSpacing = 8;

    using QObject::QObject;

    // The padding of each button when the labels (`labelWidths`) share a
    // row of `rowWidth`: kPadding when they fit with it, else the most
    // that fits, never below kMinPadding.
    static double padding(const QList<double>& labelWidths, double rowWidth);
    // Whether the buttons, padded so, stand on one line.
    static bool fitsOnOneLine(const QList<double>& labelWidths, double rowWidth);

    // Takes the widths as QML hands a script array over: the engine does
    // not convert such an array, held in a var property, to QList<double>,
    // and the call then fails with no padding at all.
    Q_INVOKABLE double paddingFor(const QVariantList& labelWidths, double rowWidth) const;
    double spacing() const { return kSpacing; }
};

} // namespace orvane
