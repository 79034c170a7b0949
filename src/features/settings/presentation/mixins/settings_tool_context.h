#pragma once

#include "core/widgets/page_context.h"
#include "core/widgets/snackbar_queue.h"

#include <QObject>
#include <QPointer>

namespace orvane {

class PageContext;
class BackupActivity;
class OverlayHost;
class PageServices;

// What the developer section's tools act through: the services they call, the window's overlay host for their dialogs and
// messages, and whether the section is still shown. A tool checks that after
// every wait and stops silently once the section is gone or its page closed.
class SettingsToolContext : public QObject {
    Q_OBJECT
    // An export or import, started from this page or from one closed since,
    // has not given its result yet.
    Q_PROPERTY(bool backupRunning READ backupRunning NOTIFY backupRunningChanged)

public:
    explicit SettingsToolContext(PageContext* context = nullptr, QObject* parent = nullptr);

    PageContext* pageContext() const { return m_context; }
    void setPageContext(PageContext* context);
    // Once the page holding the section has closed; never undone.
    void markPageClosed() { m_pageClosed = true; }
    bool isPageClosed() const { return m_pageClosed; }

    // Null while the section has no context or its context no services.
    PageServices* services() const;
    OverlayHost* overlayHost() const;

    bool backupRunning() const;

    // A message on the window's snack bar, of the kind, for the time.
    void showMessage(SnackbarQueue::Kind kind, const QString& text, int durationMs = SnackbarQueue::kDefaultMs) const;

    // The section is still shown: the context lives and its page is open.
    static bool mounted(const QPointer<SettingsToolContext>& context)
    {
        return context && !context->isPageClosed();
    }

signals:
    void backupRunningChanged();

private:
    // The backup service's activity, watched from the first look-up that
    // finds the service (the program may get it after this context is made).
    BackupActivity* backupActivity() const;

    QPointer<PageContext> m_context;
    bool m_pageClosed = false;
    mutable QPointer<BackupActivity> m_backupActivity;
};

} // namespace orvane
