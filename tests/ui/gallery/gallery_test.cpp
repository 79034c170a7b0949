// Renders the gallery of shared components in the light, dark and black
// themes to PNG files in <build>/ui-gallery, so that a person can look at
// them. Offscreen, with the software renderer.
#include "app/theme/ui_theme.h"
#include "app/ui/qml_module.h"
#include "core/widgets/date_picker.h"
#include "core/widgets/overlay_host.h"
#include "core/widgets/time_picker.h"

#include "support/quick_settle.h"
#include "support/quick_test_support.h"
#include "support/text_pixels.h"
#include "support/warning_counter.h"
#include "support/test_paths.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <cmath>
#include <cstdio>

namespace orvane {
namespace {

// A view of a gallery file in the given theme, loaded (not yet shown).
void loadThemed(QQuickView& view, const char* file, UiTheme::Mode mode)
{
    prepareEngine(*view.engine());
    view.setInitialProperties({ { QStringLiteral("themeMode"), static_cast<int>(mode) } });
    view.setSource(QUrl::fromLocalFile(orvane::test::testPath(file)));
    ASSERT_EQ(view.status(), QQuickView::Ready)
        << qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString());
}

TEST(UiGallery, RendersTheComponentsInEveryTheme)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    std::optional<test::WarningCounter> warnings(std::in_place);
    QDir().mkpath(orvane::test::testPath(ORVANE_GALLERY_DIR));
    const std::pair<UiTheme::Mode, const char*> modes[] = {
        { UiTheme::Light, "light" },
        { UiTheme::Dark, "dark" },
        { UiTheme::AmoledBlack, "black" },
    };
    for (const auto& [mode, name] : modes) {
        QQuickView view;
        loadThemed(view, ORVANE_GALLERY_QML, mode);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        view.resize(1100, 1000);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // What comes in has come to rest: the theme's colours, the menu, the
        // undo card and the snack bar.
        QQuickItem* undo = test::findItem(view.rootObject(), QStringLiteral("galleryUndo"));
        QQuickItem* snackbar = test::findItem(view.rootObject(), QStringLiteral("snackbar"));
        ASSERT_TRUE(undo && snackbar);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return test::themeSettled(*view.engine()) && test::overlaysSettled(view.rootObject())
                   && undo->property("progress").toDouble() >= 1.0 && snackbar->opacity() >= 1.0;
        }, 5000));
        ASSERT_TRUE(test::nextFrame(view));
        const QImage image = view.grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString path = orvane::test::testPath(ORVANE_GALLERY_DIR "/gallery-%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(image.save(path)) << qPrintable(path);
        // The page background of the theme fills the corner.
        EXPECT_EQ(image.pixelColor(2, 2).rgb(), UiTheme::themeFor(mode).scaffoldBackground.rgb()) << name;
        // The completed card's title is struck through (it was not, in the
        // dark theme of about a third of the runs, while medium text had no
        // face of its own).
        QQuickItem* card = test::findItem(view.rootObject(), QStringLiteral("completedCard"));
        QQuickItem* title = test::findItem(card, QStringLiteral("activityTitle"));
        ASSERT_TRUE(card && title) << name;
        const int across = test::textWidth(title) - 2;
        EXPECT_GE(test::longestInkRow(image, title, card->property("color").value<QColor>()), across - 3) << name;
    }
    EXPECT_EQ(warnings->count(), 0);
    warnings.reset();
}

constexpr char kNarrowWindow[] = R"(
import QtQuick
import Orvane

Rectangle {
    property int themeMode: 0
    width: 420
    height: 820
    color: Theme.theme.scaffoldBackground
    Component.onCompleted: {
        Theme.mode = themeMode
        Theme.finishAnimation()
    }

    OverlayLayer {
        objectName: "overlays"
        anchors.fill: parent
    }
}
)";

// The bottom of an opened sheet has reached the window's bottom edge.
bool sheetIsUp(OverlayHost& host, int index, double windowHeight)
{
    if (host.entries()->count() <= index) {
        return false;
    }
    auto* entry = static_cast<OverlayEntry*>(host.entries()->at(index));
    QQuickItem* content = entry->contentItem();
    if (content == nullptr || content->height() <= 0) {
        return false;
    }
    const QPointF bottom = content->mapToScene(QPointF(0, content->height()));
    return std::abs(bottom.y() - windowHeight) < 0.5;
}

// A narrow window with the date sheet over the time sheet, as callers open
// them through the overlay host.
void saveSheetShot(UiTheme::Mode mode, const QString& file)
{
    QQuickView view;
    prepareEngine(*view.engine());
    QQmlComponent component(view.engine());
    component.setData(QByteArray(kNarrowWindow), QUrl(QStringLiteral("qrc:/narrow_pickers.qml")));
    ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
    view.setContent(component.url(), &component, component.createWithInitialProperties(
        { { QStringLiteral("themeMode"), static_cast<int>(mode) } }));
    view.resize(420, 820);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto* host = qobject_cast<OverlayHost*>(test::findItem(view.rootObject(), QStringLiteral("overlays")));
    ASSERT_NE(host, nullptr);
    DatePickerRequest request;
    request.initialDate = QDate(2026, 12, 18);
    request.firstDate = QDate(2026, 12, 10);
    request.today = QDate(2026, 12, 15);
    request.title = QStringLiteral("Дата окончания");
    QCoro::Task<std::optional<QDate>> date = showDatePicker(*host, request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetIsUp(*host, 0, view.height()); }));
    const QImage image = view.grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(orvane::test::testPath(ORVANE_GALLERY_DIR "/") + file)) << qPrintable(file);
    host->dismissTop();
    TimePickerRequest time;
    time.initialTime = QTime(21, 45);
    QCoro::Task<std::optional<QTime>> chosen = showTimePicker(*host, time);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheetIsUp(*host, host->entries()->count() - 1, view.height()); }));
    const QImage timeImage = view.grabWindow();
    EXPECT_TRUE(timeImage.save(orvane::test::testPath(ORVANE_GALLERY_DIR "/") + QString(file).replace(
        QStringLiteral("pickers-sheet"), QStringLiteral("pickers-time-sheet"))));
    host->dismissTop();
}

// The date picker (a range from the 10th, today the 15th, the 18th chosen)
// and the time picker at 09:30, light and dark, as dialogs; then both as
// bottom sheets of a narrow window, opened the way callers open them.
TEST(UiGallery, RendersTheDateAndTimePickers)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    std::optional<test::WarningCounter> warnings(std::in_place);
    QDir().mkpath(orvane::test::testPath(ORVANE_GALLERY_DIR));
    const std::pair<UiTheme::Mode, const char*> modes[] = {
        { UiTheme::Light, "light" },
        { UiTheme::Dark, "dark" },
    };
    for (const auto& [mode, name] : modes) {
        QQuickView view;
        loadThemed(view, ORVANE_PICKERS_QML, mode);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        QQuickItem* root = view.rootObject();
        auto* dates = qobject_cast<DatePicker*>(
            test::findItem(root, QStringLiteral("datePanel"))->property("picker").value<QObject*>());
        auto* times = qobject_cast<TimePicker*>(
            test::findItem(root, QStringLiteral("timePanel"))->property("picker").value<QObject*>());
        ASSERT_TRUE(dates && times);
        dates->setRange(QDate(2026, 12, 10), QDate(2100, 1, 1));
        dates->setToday(QDate(2026, 12, 15));
        dates->setInitialDate(QDate(2026, 12, 18));
        times->setTime(QTime(9, 30));
        view.resize(760, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // The wheels settle on the picker's time.
        QQuickItem* hours = test::findItem(root, QStringLiteral("hourWheel"));
        QQuickItem* minutes = test::findItem(root, QStringLiteral("minuteWheel"));
        ASSERT_TRUE(hours && minutes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hours->property("currentIndex").toInt() == 9; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return minutes->property("currentIndex").toInt() == 30; }));
        const QImage image = view.grabWindow();
        ASSERT_FALSE(image.isNull());
        const QString path = orvane::test::testPath(ORVANE_GALLERY_DIR "/pickers-%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(image.save(path)) << qPrintable(path);
        EXPECT_EQ(image.pixelColor(2, 2).rgb(), UiTheme::themeFor(mode).scaffoldBackground.rgb()) << name;

        saveSheetShot(mode, QStringLiteral("pickers-sheet-%1.png").arg(QLatin1String(name)));
    }
    EXPECT_EQ(warnings->count(), 0);
    warnings.reset();
}

} // namespace
} // namespace orvane
