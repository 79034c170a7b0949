#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The sizes of the tags section, its grid and its cards, and of the tag
// page's header and knowledge label, in one place. "Wide" is a window of
// 600 px or more.
class TagsPageStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double titleSize READ titleSize CONSTANT)
    Q_PROPERTY(double titleInset READ titleInset CONSTANT)
    Q_PROPERTY(double titleTop READ titleTop CONSTANT)
    Q_PROPERTY(double titleBottom READ titleBottom CONSTANT)
    Q_PROPERTY(double backSize READ backSize CONSTANT)
    Q_PROPERTY(double backGap READ backGap CONSTANT)
    Q_PROPERTY(double gridBottom READ gridBottom CONSTANT)
    Q_PROPERTY(double navBarClearance READ navBarClearance CONSTANT)
    Q_PROPERTY(double headerBottom READ headerBottom CONSTANT)
    Q_PROPERTY(double headerBadge READ headerBadge CONSTANT)
    Q_PROPERTY(double headerDot READ headerDot CONSTANT)
    Q_PROPERTY(double badgeBorder READ badgeBorder CONSTANT)
    Q_PROPERTY(double badgeFillAlpha READ badgeFillAlpha CONSTANT)

public:
    static constexpr double kWideMinWidth = 600;
    static constexpr double kFourColumnsWidth = 1400;
    static constexpr double kFiveColumnsWidth = 1800;

    static constexpr double kTitleSize = 34;
    static constexpr double kTitleInset = 20;
    static constexpr double kTitleTop = 8;
    static constexpr double kTitleBottom = 16;
    static constexpr double kBackSize = 38;
    // Between the back button and what it would otherwise cover.
    static constexpr double kBackGap = 12;
    static constexpr double kGridBottom = 32;
    // The floating navigation bars lie over the section's bottom: the last
    // row can be scrolled above them.
    static constexpr double kNavBarClearance = 96;
    static constexpr double kHeaderBottom = 22;
    static constexpr double kHeaderBadge = 44;
    static constexpr double kHeaderDot = 16;
    static constexpr double kBadgeBorder = 2.5;
    static constexpr double kBadgeFillAlpha = 0.15;

    using QObject::QObject;

    static bool isWide(double windowWidth) { return windowWidth >= kWideMinWidth; }
    // 2 narrow; wide 3, 4 from 1400 px and 5 from 1800 px.
    Q_INVOKABLE static int columns(double windowWidth);
    Q_INVOKABLE static double sideInset(bool wide) { return wide ? 30 : 16; }
    Q_INVOKABLE static double spacing(bool wide) { return wide ? 16 : 12; }
    // Cell width over cell height.
    Q_INVOKABLE static double cellRatio(bool wide) { return wide ? 1.2 : 1.0; }
    // The card: its inner space, badge, dot, name, label and buttons.
    Q_INVOKABLE static double cardPadding(bool wide) { return wide ? 16 : 14; }
    Q_INVOKABLE static double cardBadge(bool wide) { return wide ? 48 : 44; }
    Q_INVOKABLE static double cardDot(bool wide) { return wide ? 18 : 16; }
    Q_INVOKABLE static double cardNameSize(bool wide) { return wide ? 16 : 15; }
    Q_INVOKABLE static double cardNameGap(bool wide) { return wide ? 4 : 2; }
    Q_INVOKABLE static double cardLabelSize(bool wide) { return wide ? 12 : 11; }
    Q_INVOKABLE static double cardButtonsInset(bool wide) { return wide ? 8 : 6; }
    Q_INVOKABLE static double cardButtonsGap(bool wide) { return wide ? 6 : 4; }
    Q_INVOKABLE static double cardButtonPadding(bool wide) { return wide ? 6 : 5; }
    Q_INVOKABLE static double cardButtonIcon(bool wide) { return wide ? 16 : 14; }

    static double titleSize() { return kTitleSize; }
    static double titleInset() { return kTitleInset; }
    static double titleTop() { return kTitleTop; }
    static double titleBottom() { return kTitleBottom; }
    static double backSize() { return kBackSize; }
    static double backGap() { return kBackGap; }
    static double gridBottom() { return kGridBottom; }
    static double navBarClearance() { return kNavBarClearance; }
    static double headerBottom() { return kHeaderBottom; }
    static double headerBadge() { return kHeaderBadge; }
    static double headerDot() { return kHeaderDot; }
    static double badgeBorder() { return kBadgeBorder; }
    static double badgeFillAlpha() { return kBadgeFillAlpha; }
};

} // namespace orvane
