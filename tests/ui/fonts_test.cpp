// The bundled fonts: every file is read, Inter draws text at its four
// weights (medium and semibold as themselves, not as regular and bold), and
// the navigation's Material Symbols glyphs come from their own font and sit
// in the middle of their boxes like the Material Icons ones.
#include "app/theme/app_fonts.h"
#include "app/ui/qml_module.h"

#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QRawFont>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

QFont interAt(int weight)
{
    QFont font(AppFonts::kTextFamily);
    font.setPixelSize(32);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// How much ink a line of text leaves: heavier weights leave more.
double inkOf(const QFont& font)
{
    QImage image(640, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Активности и знания"));
    painter.end();
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += 255 - qGray(image.pixel(x, y));
        }
    }
    return ink;
}

TEST(UiFonts, BundledFilesAreReadAndInterIsTheApplicationFont)
{
    EXPECT_TRUE(AppFonts::install().isEmpty());
    EXPECT_EQ(QGuiApplication::font().family(), AppFonts::kTextFamily);
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(AppFonts::kTextFamily));
    EXPECT_TRUE(families.contains(AppFonts::kSymbolsFamily));
    // Cyrillic is drawn by Inter itself, not by a fallback.
    const QRawFont raw = QRawFont::fromFont(interAt(400));
    EXPECT_EQ(raw.familyName(), AppFonts::kTextFamily);
    for (const QChar c : QStringLiteral("АаЯяЁё№→–")) {
        EXPECT_TRUE(raw.supportsCharacter(c)) << int(c.unicode());
    }
}

TEST(UiFonts, EachWeightIsDrawnByItsOwnFace)
{
    AppFonts::install();
    struct Case {
        int weight;
        const char* style;
    };
    const Case cases[] = { { 400, "Regular" }, { 500, "Medium" }, { 600, "Semi Bold" }, { 700, "Bold" } };
    double previousInk = 0;
    for (const Case& c : cases) {
        const QFont font = interAt(c.weight);
        const QFontInfo info(font);
        EXPECT_EQ(info.family(), AppFonts::kTextFamily) << c.weight;
        EXPECT_EQ(info.weight(), c.weight);
        EXPECT_EQ(QRawFont::fromFont(font).styleName(), QLatin1String(c.style)) << c.weight;
        // Each step is heavier than the one before: no weight falls back
        // to its neighbour or is made bold by smearing.
        const double ink = inkOf(font);
        EXPECT_GT(ink, previousInk * 1.04) << c.weight;
        previousInk = ink;
    }
}

constexpr char kIcons[] = R"(
import QtQuick
import Orvane

Rectangle {
    width: 200
    height: 60
    color: "white"

    Row {
        x: 10
        y: 10
        spacing: 20

        AnimatedNavIcon {
            objectName: "activities"
            glyph: "\ue855"
            fontFamily: "Material Symbols Outlined"
            size: 40
            color: "black"
        }

        AnimatedNavIcon {
            objectName: "tags"
            glyph: "\ue26b"
            fontFamily: "Material Symbols Outlined"
            weight: 700
            size: 40
            color: "black"
        }

        AnimatedNavIcon {
            objectName: "knowledge"
            glyph: "school"
            size: 40
            color: "black"
        }
    }
}
)";

// The box of the dark pixels inside an item's rectangle of a grabbed frame.
QRectF inkBox(const QImage& frame, QQuickItem* item)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    int left = frame.width(), top = frame.height(), right = -1, bottom = -1;
    for (int y = int(box.top()); y < int(box.bottom()); ++y) {
        for (int x = int(box.left()); x < int(box.right()); ++x) {
            if (qGray(frame.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRectF() : QRectF(QPointF(left, top), QPointF(right + 1, bottom + 1)).translated(-box.topLeft());
}

TEST(UiFonts, SectionGlyphsComeFromMaterialSymbolsAndSitInTheMiddle)
{
    test::useSoftwareRendererWhenOffscreen();
    AppFonts::install();
    // Both faces hold the glyphs, so nothing falls back to Material Icons.
    for (int weight : { 400, 700 }) {
        QFont font(AppFonts::kSymbolsFamily);
        font.setWeight(static_cast<QFont::Weight>(weight));
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_EQ(raw.familyName(), AppFonts::kSymbolsFamily);
        EXPECT_TRUE(raw.supportsCharacter(QChar(0xE855))) << weight;
        EXPECT_TRUE(raw.supportsCharacter(QChar(0xE26B))) << weight;
    }

    std::optional<test::WarningCounter> warnings(std::in_place);
    {
        QQuickView view;
        prepareEngine(*view.engine());
        QQmlComponent component(view.engine());
        component.setData(QByteArray(kIcons), QUrl(QStringLiteral("qrc:/section_icons.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        view.setContent(component.url(), &component, component.create());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QImage frame = view.grabWindow().convertToFormat(QImage::Format_RGB32);
        for (const char* name : { "activities", "tags", "knowledge" }) {
            QQuickItem* icon = test::findItem(view.rootObject(), QLatin1String(name));
            ASSERT_NE(icon, nullptr);
            const QRectF ink = inkBox(frame, icon);
            ASSERT_FALSE(ink.isEmpty()) << name;
            EXPECT_NEAR(ink.center().y(), icon->height() / 2, 1.0) << name;
            EXPECT_NEAR(ink.center().x(), icon->width() / 2, 1.0) << name;
        }
    }
    EXPECT_EQ(warnings->count(), 0);
}

} // namespace
} // namespace orvane
