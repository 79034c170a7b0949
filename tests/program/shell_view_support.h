#pragma once

// What the shell's view tests share: the shell shown in a view and a search
// of its item tree.
#include "app/shell/main_page_controller.h"
#include "app/ui/qml_module.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane::test {

// The shell hosted by ShellHost.qml at the given size and theme, exposed;
// `prepare` may install what the pages read from the engine before they load.
inline std::unique_ptr<QQuickView> showShell(MainPageController& controller, int width, int height, int themeMode,
                                             const std::function<void(QQmlEngine&)>& prepare = {})
{
    auto view = std::make_unique<QQuickView>();
    prepareEngine(*view->engine());
    if (prepare) {
        prepare(*view->engine());
    }
    view->setInitialProperties({
        {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&controller))},
        {QStringLiteral("themeMode"), themeMode},
    });
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl::fromLocalFile(QStringLiteral(ORVANE_SHELL_HOST_QML)));
    EXPECT_EQ(view->status(), QQuickView::Ready);
    view->resize(width, height);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    return view;
}

// Repeater delegates are visual children only, so the search walks the
// item tree.
inline QQuickItem* findItem(QQuickItem* from, const QString& name)
{
    if (from->objectName() == name) {
        return from;
    }
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = findItem(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace orvane::test
