// The completed activity card as drawn: its title struck through in every
// theme, also when the theme changes while the card first comes on screen
// (the strike-through used to be lost then in about a third of the runs,
// while medium text had no face of its own and was matched to another).
#include "app/theme/app_fonts.h"
#include "app/ui/qml_module.h"

#include "support/quick_test_support.h"
#include "support/text_pixels.h"
#include "support/warning_counter.h"

#include <QFontInfo>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QRawFont>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace orvane {
namespace {

constexpr char kCompletedCard[] = R"(
import QtQuick
import Orvane

Rectangle {
    property int themeMode: 0
    width: 420
    height: 120
    color: Theme.theme.scaffoldBackground
    // Changed with its animation, as the program does.
    Component.onCompleted: Theme.mode = themeMode

    UniversalActivityCard {
        id: card
        objectName: "card"
        x: 10
        y: 20
        width: 400
        Component.onCompleted: card.presenter.setActivityFromMap({ title: "Отчёт за квартал", type: 1, status: 2 })
    }
}
)";

TEST(UiActivityCardView, CompletedTitleIsStruckThroughAfterAThemeChange)
{
    test::useSoftwareRendererWhenOffscreen();
    std::optional<test::WarningCounter> warnings(std::in_place);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QQuickView view;
        prepareEngine(*view.engine());
        QQmlComponent component(view.engine());
        component.setData(QByteArray(kCompletedCard), QUrl(QStringLiteral("qrc:/completed_card.qml")));
        ASSERT_TRUE(component.isReady()) << qPrintable(component.errorString());
        view.setContent(component.url(), &component,
            component.createWithInitialProperties({ { QStringLiteral("themeMode"), 1 } }));
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QObject* theme = view.engine()->singletonInstance<QObject*>(qmlTypeId("Orvane", 1, 0, "Theme"));
        ASSERT_NE(theme, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !theme->property("animating").toBool(); }));
        QQuickItem* card = test::findItem(view.rootObject(), QStringLiteral("card"));
        QQuickItem* title = test::findItem(card, QStringLiteral("activityTitle"));
        ASSERT_TRUE(card && title);
        ASSERT_TRUE(title->property("font").value<QFont>().strikeOut());
        // Medium text has a face of its own.
        const QFont font = title->property("font").value<QFont>();
        EXPECT_EQ(QFontInfo(font).family(), AppFonts::kTextFamily);
        EXPECT_EQ(QRawFont::fromFont(font).styleName(), QStringLiteral("Medium"));
        const QImage frame = view.grabWindow().convertToFormat(QImage::Format_RGB32);
        const QColor fill = card->property("color").value<QColor>();
        const int across = test::textWidth(title) - 2;
        EXPECT_GE(test::longestInkRow(frame, title, fill), across - 3) << "no line crosses the title";
    }
    EXPECT_EQ(warnings->count(), 0);
}

} // namespace
} // namespace orvane
