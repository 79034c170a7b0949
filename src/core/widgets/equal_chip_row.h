#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A row of choice chips of equal widths. Their captions are drawn at the
// chips' full size where that fits; they shrink alike as far as the widest
// still fits its chip, but never below a readable size (captions of a text
// scaled smaller are drawn at it too): where they would have to, the row
// breaks into more lines of fewer, wider chips instead.
class EqualChipRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double captionInset READ captionInset CONSTANT)

public:
    // The smallest caption that still reads.
    static constexpr double kMinCaptionSize = 11;
    // What a caption keeps clear of its chip's border, both sides together.
    static constexpr double kCaptionInset = 20;

    using QObject::QObject;

    // How many chips stand on a line when `count` chips share lines of
    // `rowWidth`, `spacing` apart, and the widest caption is `widestCaption`
    // wide at `captionSize`: as many as still leave every caption readable,
    // all of them when they do at once, at least one.
    static int columns(int count, double rowWidth, double spacing, double widestCaption, double captionSize);
    // The width of each chip on such lines.
    static double chipWidth(int count, double rowWidth, double spacing, double widestCaption, double captionSize);
    // The whole pixel size the captions are drawn at on such lines.
    static double captionPixelSize(int count, double rowWidth, double spacing, double widestCaption, double captionSize);

    Q_INVOKABLE int columnsFor(int count, double rowWidth, double spacing, double widestCaption,
        double captionSize) const
    {
        return columns(count, rowWidth, spacing, widestCaption, captionSize);
    }
    Q_INVOKABLE double chipWidthFor(int count, double rowWidth, double spacing, double widestCaption,
        double captionSize) const
    {
        return chipWidth(count, rowWidth, spacing, widestCaption, captionSize);
    }
    Q_INVOKABLE double captionPixelSizeFor(int count, double rowWidth, double spacing, double widestCaption,
        double captionSize) const
    {
        return captionPixelSize(count, rowWidth, spacing, widestCaption, captionSize);
    }
    double captionInset() const { return kCaptionInset; }
};

} // namespace orvane
