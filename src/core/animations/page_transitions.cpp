/*
 * Turns the progress of page, overlay, undo card and list item transitions into opacity, scale and
 * offset. Functions that take a transition or kind select a duration or one of the named curves.
 * Nothing is stored here: the caller runs the progress over the chosen duration and asks again for
 * each frame, while list items are given elapsed time and work out their own progress.
 */
#include "core/animations/page_transitions.h"

#include "core/animations/curves.h"
#include "core/widgets/overlay_entry.h"
#include "core/widgets/page_stack.h"

#include <algorithm>

namespace orvane {

double PageTransitions::fadeScaleOpacity(double t)
{
    // The fade is complete at 30 % of the progress, while the scale is still moving.
    return Curves::interval(Curves::easeOut, t, 0.0, 0.3);
}

double PageTransitions::fadeScaleScale(double t)
{
    // easeOutBack rises above 1 before it settles, so the page grows from 0.88 to slightly over
    // full size and then back to 1.
    return 0.88 + 0.12 * Curves::easeOutBack.transform(std::clamp(t, 0.0, 1.0));
}

int PageTransitions::pageEnterMs(int transition)
{
    switch (transition) {
    case PageEntry::FadeScale:
        return kFadeScaleEnterMs;
    case PageEntry::Fade:
        return kFadeMs;
    default:
        // Transitions without a case take no time, and pageOpacity and pageScale give 1 for them
        // at any t.
        return 0;
    }
}

int PageTransitions::pageExitMs(int transition)
{
    switch (transition) {
    case PageEntry::FadeScale:
        return kFadeScaleExitMs;
    case PageEntry::Fade:
        return kFadeMs;
    default:
        return 0;
    }
}

double PageTransitions::pageOpacity(int transition, double t)
{
    switch (transition) {
    case PageEntry::FadeScale:
        return fadeScaleOpacity(t);
    case PageEntry::Fade:
        return std::clamp(t, 0.0, 1.0); // the route animation itself, linear
    default:
        return 1.0;
    }
}

double PageTransitions::pageScale(int transition, double t)
{
    return transition == PageEntry::FadeScale ? fadeScaleScale(t) : 1.0;
}

double PageTransitions::premiumOpacity(double t)
{
    return Curves::easeInOutCubic.transform(t);
}

double PageTransitions::premiumScale(double t)
{
    return 0.7 + 0.3 * Curves::easeInOutCubic.transform(t);
}

double PageTransitions::dialogOpacity(double t)
{
    return Curves::easeOut.transform(t);
}

double PageTransitions::sheetOffset(double t)
{
    // The offset is what remains of the way: 1 at the start, falling fast at first, and 0 at the
    // end.
    return 1.0 - Curves::decelerate.transform(t);
}

double PageTransitions::menuOpacity(double t)
{
    return std::clamp(t, 0.0, 1.0);
}

double PageTransitions::undoCardOffset(double t)
{
    return 1.0 - Curves::easeOutCubic.transform(t);
}

double PageTransitions::undoCardOpacity(double t)
{
    return Curves::easeIn.transform(t);
}

double PageTransitions::listItemOpacity(double elapsedMs, int index)
{
    // Each index starts one delay step later. Before its turn t is negative, which interval clamps
    // to opacity 0; the item is opaque after 70 % of kListItemMs.
    const double t = (elapsedMs - index * kListItemDelayStepMs) / kListItemMs;
    return Curves::interval(Curves::easeOutCubic, t, 0.0, 0.7);
}

double PageTransitions::listItemOffset(double elapsedMs, int index)
{
    const double t = (elapsedMs - index * kListItemDelayStepMs) / kListItemMs;
    // Waits at 0.3 until the item's turn and reaches 0 at the full kListItemMs, so the last part
    // of the movement is made opaque.
    return 0.3 * (1.0 - Curves::easeOutCubic.transform(std::clamp(t, 0.0, 1.0)));
}

int PageTransitions::overlayEnterMs(int kind)
{
    switch (kind) {
    case OverlayEntry::Dialog:
        return kDialogMs;
    case OverlayEntry::PremiumDialog:
        return kPremiumDialogMs;
    case OverlayEntry::Sheet:
        return kSheetEnterMs;
    case OverlayEntry::Menu:
        return kMenuMs;
    default:
        return 0; // free overlays animate themselves
    }
}

int PageTransitions::overlayExitMs(int kind)
{
    // Sheets have an exit time of their own; other kinds leave in the time they took to enter.
    return kind == OverlayEntry::Sheet ? kSheetExitMs : overlayEnterMs(kind);
}

double PageTransitions::overlayOpacity(int kind, double t)
{
    switch (kind) {
    case OverlayEntry::Dialog:
        return dialogOpacity(t);
    case OverlayEntry::PremiumDialog:
        return premiumOpacity(t);
    case OverlayEntry::Menu:
        return menuOpacity(t);
    default:
        // A sheet moves in through overlayOffset instead of fading, so it is opaque from the
        // start.
        return 1;
    }
}

double PageTransitions::overlayScale(int kind, double t)
{
    return kind == OverlayEntry::PremiumDialog ? premiumScale(t) : 1.0;
}

double PageTransitions::overlayOffset(int kind, double t)
{
    return kind == OverlayEntry::Sheet ? sheetOffset(t) : 0.0;
}

} // namespace orvane
