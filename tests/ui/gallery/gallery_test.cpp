// Renders the gallery of shared components in the light, dark and black
// themes to PNG files in <build>/ui-gallery, so that a person can look at
// them. Offscreen, with the software renderer.
#include "app/theme/ui_theme.h"
#include "app/ui/qml_module.h"

#include "support/warning_counter.h"

#include <QDir>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <cstdio>

namespace orvane {
namespace {

TEST(UiGallery, RendersTheComponentsInEveryTheme)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    std::optional<test::WarningCounter> warnings(std::in_place);
    QDir().mkpath(QStringLiteral(ORVANE_GALLERY_DIR));
    const std::pair<UiTheme::Mode, const char*> modes[] = {
        { UiTheme::Light, "light" },
        { UiTheme::Dark, "dark" },
        { UiTheme::AmoledBlack, "black" },
    };
    for (const auto& [mode, name] : modes) {
        QQuickView view;
        prepareEngine(*view.engine());
        view.setInitialProperties({ { QStringLiteral("themeMode"), static_cast<int>(mode) } });
        view.setSource(QUrl::fromLocalFile(QStringLiteral(ORVANE_GALLERY_QML)));
        ASSERT_EQ(view.status(), QQuickView::Ready) << qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString());
        view.resize(1100, 1000);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Let entrance animations finish (pages, dialogs, list items).
        QTest::qWait(1200);
        const QImage image = view.grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString path = QStringLiteral(ORVANE_GALLERY_DIR "/gallery-%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(image.save(path)) << qPrintable(path);
        // The page background of the theme fills the corner.
        EXPECT_EQ(image.pixelColor(2, 2).rgb(), UiTheme::themeFor(mode).scaffoldBackground.rgb()) << name;
    }
    EXPECT_EQ(warnings->count(), 0);
    warnings.reset();
}

} // namespace
} // namespace orvane
