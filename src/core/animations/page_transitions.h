#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Durations and curves of every page, dialog, sheet, menu and list entrance.
// Views run a linear progress t from 0 to 1 over the entrance (and back to 0
// over the exit, which plays the entrance backwards) and read the values here.
class PageTransitions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Transitions)
    QML_SINGLETON
    Q_PROPERTY(int fadeScaleEnterMs READ fadeScaleEnterMs CONSTANT)
    Q_PROPERTY(int fadeScaleExitMs READ fadeScaleExitMs CONSTANT)
    Q_PROPERTY(int premiumDialogMs READ premiumDialogMs CONSTANT)
    Q_PROPERTY(int dialogMs READ dialogMs CONSTANT)
    Q_PROPERTY(int sheetEnterMs READ sheetEnterMs CONSTANT)
    Q_PROPERTY(int sheetExitMs READ sheetExitMs CONSTANT)
    Q_PROPERTY(int menuMs READ menuMs CONSTANT)
    Q_PROPERTY(int undoCardMs READ undoCardMs CONSTANT)
    Q_PROPERTY(int listItemMs READ listItemMs CONSTANT)
    Q_PROPERTY(int listItemDelayStepMs READ listItemDelayStepMs CONSTANT)

public:
    static constexpr int kFadeScaleEnterMs = 380;
    static constexpr int kFadeScaleExitMs = 280;
    static constexpr int kPremiumDialogMs = 250;
    static constexpr int kFadeMs = 250;
    static constexpr int kDialogMs = 150;
    static constexpr int kSheetEnterMs = 250;
    static constexpr int kSheetExitMs = 200;
    static constexpr int kMenuMs = 150;
    static constexpr int kUndoCardMs = 400;
    static constexpr int kListItemMs = 600;
    static constexpr int kListItemDelayStepMs = 30;

    using QObject::QObject;

    // Page route: opaque over the first 30 % (ease-out), grows 0.88 → 1.0
    // over the whole run with a slight overshoot (ease-out-back).
    Q_INVOKABLE static double fadeScaleOpacity(double t);
    Q_INVOKABLE static double fadeScaleScale(double t);
    // A page of the given transition (PageEntry::Transition) at progress t;
    // an instant page is always fully shown.
    Q_INVOKABLE static int pageEnterMs(int transition);
    Q_INVOKABLE static int pageExitMs(int transition);
    Q_INVOKABLE static double pageOpacity(int transition, double t);
    Q_INVOKABLE static double pageScale(int transition, double t);
    // Premium dialog: both from the ease-in-out cubic curve, scale 0.7 → 1.0.
    Q_INVOKABLE static double premiumOpacity(double t);
    Q_INVOKABLE static double premiumScale(double t);
    Q_INVOKABLE static double dialogOpacity(double t);
    // Share of its own height by which a sheet is still below its place.
    Q_INVOKABLE static double sheetOffset(double t);
    Q_INVOKABLE static double menuOpacity(double t);
    // Undo card: slides up from one card height below while fading in.
    Q_INVOKABLE static double undoCardOffset(double t);
    Q_INVOKABLE static double undoCardOpacity(double t);
    // Staggered list entries, from the time since the entry was created.
    Q_INVOKABLE static double listItemOpacity(double elapsedMs, int index);
    Q_INVOKABLE static double listItemOffset(double elapsedMs, int index);

    // The host's presentation of an overlay entry of the given kind
    // (OverlayEntry::Kind) at progress t: barrier and content opacity,
    // content scale, and the share of its height a sheet is still lowered.
    Q_INVOKABLE static int overlayEnterMs(int kind);
    Q_INVOKABLE static int overlayExitMs(int kind);
    Q_INVOKABLE static double overlayOpacity(int kind, double t);
    Q_INVOKABLE static double overlayScale(int kind, double t);
    Q_INVOKABLE static double overlayOffset(int kind, double t);

    int fadeScaleEnterMs() const { return kFadeScaleEnterMs; }
    int fadeScaleExitMs() const { return kFadeScaleExitMs; }
    int premiumDialogMs() const { return kPremiumDialogMs; }
    int dialogMs() const { return kDialogMs; }
    int sheetEnterMs() const { return kSheetEnterMs; }
    int sheetExitMs() const { return kSheetExitMs; }
    int menuMs() const { return kMenuMs; }
    int undoCardMs() const { return kUndoCardMs; }
    int listItemMs() const { return kListItemMs; }
    int listItemDelayStepMs() const { return kListItemDelayStepMs; }
};

} // namespace orvane
