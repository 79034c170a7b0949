#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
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

// Types text into the window's focus item, one key event per character: the
// test library's keyClicks cannot send Cyrillic text.
inline void typeText(QWindow* window, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(window, &release);
    }
    QCoreApplication::processEvents();
}

} // namespace orvane::test
