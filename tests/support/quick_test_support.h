#pragma once

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

namespace orvane::test {

// Offscreen there is no GPU: views draw with the software renderer. Under a
// real display (a test run by hand under X) the default renderer stays. Call
// before the first window.
inline void useSoftwareRendererWhenOffscreen()
{
    static const bool chosen = [] {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        }
        return true;
    }();
    (void)chosen;
}

// The first item below `root` (itself included) with that object name,
// depth first, or none; with `shownOnly`, the first one visible.
inline QQuickItem* findItem(QQuickItem* root, const QString& name, bool shownOnly = false)
{
    if (root == nullptr || (shownOnly && !root->isVisible())) {
        return nullptr;
    }
    if (root->objectName() == name) {
        return root;
    }
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name, shownOnly)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace orvane::test
