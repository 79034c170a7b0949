/*
 * Keeps a window's pages in order and moves between them. Pushes end in add(), which appends an
 * entry and emits depthChanged; a page that finishes emits it again, and updateCoverage() then
 * renumbers the live pages. A closing page stays in m_entries until released, so depth, top and
 * pops work on livePages(). pop() and popTo() close without asking, while maybePop() goes through
 * the back guard.
 */
#include "core/widgets/page_stack.h"

#include <QQuickWindow>

#include <algorithm>

namespace orvane {
namespace {

std::vector<PageStack*>& allStacks()
{
    static std::vector<PageStack*> stacks;
    return stacks;
}

} // namespace

PageStack::PageStack(QQuickItem* parent)
    : QQuickItem(parent)
{
    allStacks().push_back(this);
    // Connected first, so listeners added later already see the new page counts.
    connect(this, &PageStack::depthChanged, this, &PageStack::updateCoverage);
}

void PageStack::updateCoverage()
{
    const auto pages = livePages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // With three live pages the bottom one gets 0 below and 2 above, the top one 2 below and 0
        // above.
        pages[i]->setPlace(static_cast<int>(i), static_cast<int>(pages.size() - 1 - i));
    }
}

PageStack::~PageStack()
{
    std::erase(allStacks(), this);
    const auto entries = m_entries.entries();
    for (HostedEntry* entry : entries) {
        entry->close();
    }
}

PageStack* PageStack::forWindow(const QQuickWindow* window)
{
    if (window == nullptr) {
        return nullptr;
    }
    for (PageStack* stack : allStacks()) {
        if (stack->window() == window) {
            return stack;
        }
    }
    return nullptr;
}

PageStack* PageStack::forItem(const QQuickItem* item)
{
    return item != nullptr ? forWindow(item->window()) : nullptr;
}

std::vector<PageEntry*> PageStack::livePages() const
{
    std::vector<PageEntry*> pages;
    for (HostedEntry* entry : m_entries.entries()) {
        if (!entry->isClosing()) {
            pages.push_back(static_cast<PageEntry*>(entry));
        }
    }
    return pages;
}

int PageStack::depth() const
{
    return static_cast<int>(livePages().size());
}

PageEntry* PageStack::top() const
{
    const auto pages = livePages();
    return pages.empty() ? nullptr : pages.back();
}

void PageStack::setOverlayHost(OverlayHost* host)
{
    if (host != m_overlayHost) {
        m_overlayHost = host;
        emit overlayHostChanged();
    }
}

PageEntry* PageStack::add(PageEntry::Transition transition, QUrl source, QQmlComponent* component,
    const QVariantMap& properties)
{
    // Read the top before appending. A page above a lifted one is lifted too, even after the
    // overlay that caused it has closed, or it would be drawn beneath its predecessor.
    const PageEntry* below = top();
    const bool lifted = (below != nullptr && below->isLifted())
        || (m_overlayHost != nullptr && m_overlayHost->shownCount() > 0);
    auto* entry = new PageEntry(transition, std::move(source), component, properties, this, m_overlayHost, lifted);
    connect(entry, &HostedEntry::finished, this, &PageStack::depthChanged);
    connect(entry, &HostedEntry::released, this, [this, entry] {
        m_entries.remove(entry);
        entry->deleteLater();
    });
    m_entries.append(entry);
    emit depthChanged();
    return entry;
}

PageEntry* PageStack::push(const QUrl& source, const QVariantMap& properties, PageEntry::Transition transition)
{
    return add(transition, source, nullptr, properties);
}

PageEntry* PageStack::push(QQmlComponent* component, const QVariantMap& properties, PageEntry::Transition transition)
{
    return add(transition, QUrl(), component, properties);
}

PageEntry* PageStack::pushPage(const QVariant& content, const QVariantMap& properties, int transition)
{
    // A number that is no known transition falls back to FadeScale, so the cast yields a named
    // value.
    const auto kind = transition == PageEntry::Instant || transition == PageEntry::Fade
        ? static_cast<PageEntry::Transition>(transition)
        : PageEntry::FadeScale;
    if (auto* component = qvariant_cast<QQmlComponent*>(content)) {
        return push(component, properties, kind);
    }
    return push(content.toUrl(), properties, kind);
}

bool PageStack::pop(const QVariant& result)
{
    const auto pages = livePages();
    if (pages.size() <= 1) {
        return false;
    }
    pages.back()->close(result);
    return true;
}

bool PageStack::maybePop()
{
    const auto pages = livePages();
    if (pages.empty()) {
        return false;
    }
    if (pages.size() == 1) {
        // The first page is not closed here; its guard may take the request itself, and false
        // tells the caller nobody did.
        BackGuard* guard = pages.back()->backGuard();
        return guard != nullptr && !pages.back()->isClosing() && guard->takeFirstPageBack();
    }
    return pages.back()->requestBack();
}

void PageStack::popTo(int targetDepth)
{
    auto pages = livePages();
    // At least one page stays: popTo(0) on three pages closes two. The local list shrinks along,
    // so the loop ends whatever close() does.
    const auto keep = static_cast<std::size_t>(std::max(1, targetDepth));
    while (pages.size() > keep) {
        pages.back()->close();
        pages.pop_back();
    }
}

PageEntry* PageStack::replaceTop(const QVariant& content, const QVariantMap& properties)
{
    // Push before closing the old page: add() reads the lift from the current top, which is still
    // the page being replaced.
    PageEntry* old = top();
    PageEntry* entry = pushPage(content, properties, PageEntry::Instant);
    if (old != nullptr) {
        old->close();
        old->release();
    }
    return entry;
}

void PageStack::remove(PageEntry* entry)
{
    if (entry == nullptr) {
        return;
    }
    entry->close();
    entry->release();
}

void PageStack::clear()
{
    // Unlike pop(), this takes the first page too, along with pages already leaving. The copy is
    // needed because a release removes entries from the list.
    const auto entries = m_entries.entries();
    for (HostedEntry* entry : entries) {
        entry->close();
        entry->release();
    }
}

// The coroutine keeps its own url and properties, since the caller's may be gone while it waits.
QCoro::Task<QVariant> PageStack::pushAndWait(QUrl source, QVariantMap properties, PageEntry::Transition transition)
{
    QPointer<PageEntry> entry = push(source, properties, transition);
    co_return co_await entry->waitForResult();
}

} // namespace orvane
