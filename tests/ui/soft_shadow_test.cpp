// Shadows where no shader effects run (the software renderer, remote
// desktops): soft layers that fade out over the blur, never a hard slab.
#include "app/ui/qml_module.h"
#include "core/widgets/soft_shadow.h"

#include "support/quick_test_support.h"
#include "support/warning_counter.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

// SoftShadowLayers is checked by working backwards from its output. For blur 20 and n layers the
// two spread checks together put the last spread at 10 * (n - 1) / n and the first at its
// negative, so the outermost layer stops just short of half the blur.
TEST(UiSoftShadow, LayersSpanTheBlurAndStackToTheColoursAlpha)
{
    struct Case {
        double blur;
        double alpha;
    };
    // The blur 0 case pins both ends to zero, because the check against c.blur / 2 has no
    // tolerance.
    const Case cases[] = { { 20, 0.1 }, { 16, 0.2 }, { 48, 0.35 }, { 0, 0.5 } };
    for (const Case& c : cases) {
        const QVariantList layers = SoftShadowLayers::layers(c.blur, c.alpha);
        ASSERT_EQ(layers.size(), SoftShadowLayers::kLayerCount);
        // Each layer is a map read by key, and a missing key would read as 0. That cannot pass
        // here, since the alphas in the table are all above zero.
        const double layerAlpha = layers.first().toMap().value(QStringLiteral("opacity")).toDouble();
        EXPECT_NEAR(SoftShadowLayers::stackedAlpha(layerAlpha, SoftShadowLayers::kLayerCount), c.alpha, 1e-9);
        // Half the blur inside the shape's edge, half outside, in even steps.
        const double first = layers.first().toMap().value(QStringLiteral("spread")).toDouble();
        const double last = layers.last().toMap().value(QStringLiteral("spread")).toDouble();
        EXPECT_NEAR(first, -last, 1e-9) << c.blur;
        EXPECT_NEAR(last - first, c.blur * (SoftShadowLayers::kLayerCount - 1) / SoftShadowLayers::kLayerCount, 1e-9);
        EXPECT_LE(std::abs(last), c.blur / 2);
    }
    // A fully transparent colour has to give exactly 0 in each layer, with no rounding residue.
    for (const QVariant& layer : SoftShadowLayers::layers(20, 0)) {
        EXPECT_EQ(layer.toMap().value(QStringLiteral("opacity")).toDouble(), 0);
    }
}

constexpr char kPill[] = R"(
import QtQuick
import Orvane

Rectangle {
    width: 300
    height: 200
    color: "white"
    Component.onCompleted: {
        Theme.mode = Theme.Light
        Theme.finishAnimation()
    }

    NavBarContainer {
        objectName: "pill"
        x: 50
        y: 50
        width: 200
        height: 56
        borderRadius: 28
    }
}
)";

TEST(UiSoftShadow, PillShadowFadesOutBelowThePillWithoutShaders)
{
    // This comes before the view is made, because Qt Quick settles its rendering backend with the
    // first window.
    test::useSoftwareRendererWhenOffscreen();
    // Lives outside the inner block, so that warnings raised while the view and its engine are
    // torn down are counted too.
    std::optional<test::WarningCounter> warnings(std::in_place);
    {
        QQuickView view;
        prepareEngine(*view.engine());
        QQmlComponent component(view.engine());
        component.setData(QByteArray(kPill), QUrl(QStringLiteral("qrc:/pill_shadow.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        view.setContent(component.url(), &component, component.create());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QQuickItem* pill = test::findItem(view.rootObject(), QStringLiteral("pill"));
        ASSERT_NE(pill, nullptr);
        ASSERT_FALSE(pill->property("shaders").toBool()) << "this test is about the renderer without shaders";
        const QImage frame = view.grabWindow().convertToFormat(QImage::Format_RGB32);
        // Down the middle, from the pill's lower edge: darkest next to it,
        // lighter row by row, white again once the blur is past.
        const int x = 150;
        // The lower edge is at y 106. The column at 150 is 50 + 200 / 2, well away from the
        // rounded ends of radius 28.
        const int bottom = 50 + 56;
        const auto darkness = [&](int y) { return 255 - qGray(frame.pixel(x, y)); };
        EXPECT_GE(darkness(bottom + 1), 8);
        int largestStep = 0;
        for (int y = bottom + 1; y < bottom + 24; ++y) {
            // One grey level of slack absorbs rounding to 8 bits between neighbouring rows.
            EXPECT_GE(darkness(y), darkness(y + 1) - 1) << "row " << y;
            largestStep = std::max(largestStep, darkness(y) - darkness(y + 1));
        }
        // The shadow starts at 8 or darker, so a slab that ended in one row would drop by at least
        // 8 and fail here.
        EXPECT_LE(largestStep, 5) << "a hard edge in the shadow";
        EXPECT_LE(darkness(bottom + 20), 1);
    }
    EXPECT_EQ(warnings->count(), 0);
}

} // namespace
} // namespace orvane
