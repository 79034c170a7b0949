#pragma once

#include "core/widgets/overlay_host.h"
#include "core/widgets/page_stack.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The two shared presentations with their own entrance: a page that fades
// and scales in, and the premium dialog (barrier black at 54 %, not closed
// by a tap on it, 250 ms fade and scale from 0.7). Both complete with the
// value the page or dialog was closed with, none otherwise.
struct NavigatorTransitions {
    static QCoro::Task<QVariant> pushFadeScale(PageStack& stack, QUrl page, QVariantMap properties = {})
    {
        return stack.pushAndWait(std::move(page), std::move(properties), PageEntry::FadeScale);
    }

    static QCoro::Task<QVariant> showPremiumDialog(OverlayHost& host, QUrl dialog, QVariantMap properties = {})
    {
        return host.showPremiumDialog(std::move(dialog), std::move(properties));
    }
};

} // namespace orvane
