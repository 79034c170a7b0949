#pragma once

#include "core/widgets/entry_list_model.h"
#include "core/widgets/hosted_entry.h"
#include "core/widgets/overlay_host.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane {

// What a page answers when it is asked, not made, to leave: Escape, the
// mouse's back button, a page header's back control. A page that refuses
// handles the request itself (an editor saves and stays).
class BackGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page's controller")

public:
    using QObject::QObject;
    // True lets the page be popped.
    virtual bool allowBack() = 0;
    // Asked instead when the page is the window's first, which has nothing
    // to go back to: true when the page took the request itself (a form
    // that leads to its sibling).
    virtual bool takeFirstPageBack() { return false; }
};

class PageEntry : public orvane::HostedEntry {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by PageStack")
    Q_PROPERTY(int transition READ transition CONSTANT)
    Q_PROPERTY(int pagesAbove READ pagesAbove NOTIFY pagesAboveChanged)
    Q_PROPERTY(int pagesBelow READ pagesBelow NOTIFY pagesAboveChanged)
    Q_PROPERTY(bool lifted READ isLifted CONSTANT)
    Q_PROPERTY(orvane::OverlayHost* liftedInto READ liftedInto CONSTANT)
    // Asked by requestBack() before the page goes; none lets it go.
    Q_PROPERTY(orvane::BackGuard* backGuard READ backGuard WRITE setBackGuard NOTIFY backGuardChanged)

public:
    enum Transition {
        FadeScale, // 380 ms in, 280 ms out; the page below stays still
        Instant,
        Fade, // 250 ms in and out, opacity only
    };
    Q_ENUM(Transition)

    PageEntry(Transition transition, QUrl source, QQmlComponent* component, QVariantMap properties,
        QObject* parent, OverlayHost* liftedInto = nullptr, bool lifted = false)
        : HostedEntry(std::move(source), component, std::move(properties), parent)
        , m_transition(transition)
        , m_liftedInto(liftedInto)
        , m_lifted(lifted)
    {
    }

    int transition() const { return m_transition; }
    // Pushed while a dialog, sheet or overlay was shown (or above such a
    // page): the view draws it in the overlay host, above those entries.
    bool isLifted() const { return m_lifted; }
    // The host a lifted page is drawn in; none otherwise.
    OverlayHost* liftedInto() const { return m_lifted ? m_liftedInto.data() : nullptr; }
    // Pages still on the stack above this one; pages covered by two or more
    // need not be drawn.
    int pagesAbove() const { return m_pagesAbove; }
    // Pages still on the stack below this one; the first page (none below)
    // has no way back.
    int pagesBelow() const { return m_pagesBelow; }
    void setPlace(int below, int above)
    {
        if (below != m_pagesBelow || above != m_pagesAbove) {
            m_pagesBelow = below;
            m_pagesAbove = above;
            emit pagesAboveChanged();
        }
    }

    BackGuard* backGuard() const { return m_backGuard; }
    void setBackGuard(BackGuard* guard)
    {
        if (guard != m_backGuard) {
            m_backGuard = guard;
            emit backGuardChanged();
        }
    }
    // Closes the page unless its guard refuses. True when the request was
    // answered (closed or refused), false when the page was already leaving.
    Q_INVOKABLE bool requestBack()
    {
        if (isClosing()) {
            return false;
        }
        if (m_backGuard && !m_backGuard->allowBack()) {
            return true;
        }
        close();
        return true;
    }

signals:
    void pagesAboveChanged();
    void backGuardChanged();

private:
    Transition m_transition;
    QPointer<BackGuard> m_backGuard;
    QPointer<OverlayHost> m_liftedInto;
    bool m_lifted;
    int m_pagesAbove = 0;
    int m_pagesBelow = 0;
};

// The window's stack of pages. Pages below the top keep their state. A push
// can be awaited until its page leaves the stack for any reason (popped,
// replaced, removed, the stack cleared or destroyed); the result is what the
// page was popped with, none otherwise.
class PageStack : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::EntryListModel* entries READ entries CONSTANT)
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(orvane::OverlayHost* overlayHost READ overlayHost WRITE setOverlayHost NOTIFY overlayHostChanged)

public:
    explicit PageStack(QQuickItem* parent = nullptr);
    ~PageStack() override;

    static PageStack* forWindow(const QQuickWindow* window);
    static PageStack* forItem(const QQuickItem* item);

    EntryListModel* entries() { return &m_entries; }
    // Pages on the stack, not counting those already leaving.
    int depth() const;
    PageEntry* top() const;

    // The window's overlay host: a page pushed while it shows an entry, or
    // above a page so pushed, is lifted over the entries shown before it.
    OverlayHost* overlayHost() const { return m_overlayHost; }
    void setOverlayHost(OverlayHost* host);

    PageEntry* push(const QUrl& source, const QVariantMap& properties = {},
        PageEntry::Transition transition = PageEntry::FadeScale);
    PageEntry* push(QQmlComponent* component, const QVariantMap& properties = {},
        PageEntry::Transition transition = PageEntry::FadeScale);
    Q_INVOKABLE orvane::PageEntry* pushPage(const QVariant& content, const QVariantMap& properties = {},
        int transition = PageEntry::FadeScale);

    // Pops the top page with a result; false when only the root is left.
    // A direct pop: the page's back guard is not asked.
    Q_INVOKABLE bool pop(const QVariant& result = QVariant());
    // Asks the top page to leave (its back guard may refuse); false when
    // only the root is left.
    Q_INVOKABLE bool maybePop();
    // Pops pages until depth is at most the given one (at least 1).
    Q_INVOKABLE void popTo(int depth);
    // Puts a new page in place of the top one, which leaves with none.
    Q_INVOKABLE orvane::PageEntry* replaceTop(const QVariant& content, const QVariantMap& properties = {});
    Q_INVOKABLE void remove(orvane::PageEntry* entry);
    Q_INVOKABLE void clear();

    // pushFadeScale: the page's result once it has left the stack.
    QCoro::Task<QVariant> pushAndWait(QUrl source, QVariantMap properties = {},
        PageEntry::Transition transition = PageEntry::FadeScale);

signals:
    void depthChanged();
    void overlayHostChanged();

private:
    void updateCoverage();
    PageEntry* add(PageEntry::Transition transition, QUrl source, QQmlComponent* component,
        const QVariantMap& properties);
    std::vector<PageEntry*> livePages() const;

    EntryListModel m_entries;
    QPointer<OverlayHost> m_overlayHost;
};

} // namespace orvane
