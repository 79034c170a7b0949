#pragma once

// States that view tests wait for instead of a fixed time: what comes in
// has come to rest, a frame has been drawn. CI runs on a busy machine, where
// an animation can take any time.
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml>
#include <QtQuickTest/quicktest.h>

#include <algorithm>

namespace orvane::test {

// The theme's colour change has run (a new theme mode fades its colours in).
inline bool themeSettled(QQmlEngine& engine)
{
    QObject* theme = engine.singletonInstance<QObject*>(qmlTypeId("Orvane", 1, 0, "Theme"));
    return theme != nullptr && !theme->property("animating").toBool();
}

// Every dialog, sheet and menu of the overlay layers under `from` has
// finished coming in; one that is leaving is still there until it is gone.
inline bool overlaysSettled(QQuickItem* from)
{
    if (from == nullptr) {
        return true;
    }
    if (from->objectName() == QLatin1String("overlayEntry") && from->property("progress").toDouble() < 1.0) {
        return false;
    }
    const auto children = from->childItems();
    return std::all_of(children.begin(), children.end(), [](QQuickItem* child) { return overlaysSettled(child); });
}

// Every page of the page stacks under `from` has finished its transition:
// one coming in has grown to its place, one leaving is gone.
inline bool pagesSettled(QQuickItem* from)
{
    if (from == nullptr) {
        return true;
    }
    if (from->objectName() == QLatin1String("page") && from->property("progress").isValid()
        && from->property("progress").toDouble() < 1.0) {
        return false;
    }
    const auto children = from->childItems();
    return std::all_of(children.begin(), children.end(), [](QQuickItem* child) { return pagesSettled(child); });
}

// One more frame has been drawn: bindings, positioners and layouts have run
// and what was added shows.
inline bool nextFrame(QQuickWindow& window)
{
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    window.update();
    return frames.wait(5000);
}

// Every layout pass the window has pending has run: positioners, layouts
// and wrapped texts place their items while the window polishes, and a
// change seen by a test is placed only at the next polish.
inline bool polished(QQuickWindow& window)
{
    return QQuickTest::qWaitForPolish(&window, 5000);
}

} // namespace orvane::test
