/*
 * Loads a small QML object that formats a fixed date through DateFormatter, and compares its text
 * under Russian and English settings.
 */
#include "app/ui/qml_module.h"
#include "core/utils/date_formatter.h"

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

// A view reaches the program's formatter by name, with a JavaScript date.
QString formattedInQml()
{
    // Each call has its own engine, so the text is worked out afresh after a language change.
    QQmlEngine engine;
    prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQml
import Orvane
QtObject {
    property string text: DateFormatter.format(new Date(2027, 2, 3, 9, 5), "EEEE, d MMMM yyyy HH:mm")
        + " | " + DateFormatter.language
}
)",
                      QUrl(QStringLiteral("qrc:/date_formatter_host.qml")));
    EXPECT_TRUE(component.isReady()) << qPrintable(component.errorString());
    const std::unique_ptr<QObject> object(component.create());
    // A failed load gives an empty string, which fails the caller's comparison.
    return object ? object->property("text").toString() : QString();
}

TEST(DateFormatterQml, FormatsInTheLanguageChosenAtStartUp)
{
    EXPECT_EQ(formattedInQml(), QStringLiteral("среда, 3 марта 2027 09:05 | ru"));
    loadDateFormatting(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formattedInQml(), QStringLiteral("Wednesday, 3 March 2027 09:05 | en"));
    // The setting outlasts this test, so Russian is put back for later ones.
    loadDateFormatting(QLocale(QLocale::Russian, QLocale::Russia));
}

} // namespace
} // namespace orvane
