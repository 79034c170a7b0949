import QtQuick
import QtTest
import Orvane

TestCase {
    name: "UiSmoke"
    function test_theme() {
        compare(Theme.isDark, false)
    }
}
