/*
 * Builds the contents of the two toolbars as lists of variant maps for QML and times a button's
 * pressed look. Both kinds of map carry the "separator" key, so a reader can tell them apart
 * before looking for a glyph. The press state is independent of the lists: a tap raises it, starts
 * a timer and reports itself, and the timer lowers it again.
 */
#include "core/widgets/editor_bottom_toolbar.h"

namespace orvane {
namespace {

QVariantMap button(const char* glyph, EditorToolbarAction action, int iconSize = 24, const char* tooltip = "")
{
    // The glyph is read as Latin-1, so it must stay plain Latin text; the tooltip is read as UTF-8
    // because the desktop ones are Russian.
    return {
        {QStringLiteral("separator"), false},
        {QStringLiteral("glyph"), QString::fromLatin1(glyph)},
        {QStringLiteral("action"), static_cast<int>(action)},
        {QStringLiteral("iconSize"), iconSize},
        {QStringLiteral("tooltip"), QString::fromUtf8(tooltip)},
    };
}

QVariantMap separator(bool last = false)
{
    // A separator has no glyph or action; "last" is true just for the one before the desktop
    // list's closing button.
    return {{QStringLiteral("separator"), true}, {QStringLiteral("last"), last}};
}

} // namespace

QVariantList EditorToolbar::mobileButtons()
{
    return {
        button("title", Heading1),
        button("format_list_bulleted", BulletList),
        button("check_box", CheckList),
        button("table_chart", Table),
        separator(),
        button("more_horiz", More),
    };
}

QVariantList EditorToolbar::desktopButtons()
{
    return {
        button("title", Heading1, 22, "Заголовок 1"),
        button("title", Heading2, 20, "Заголовок 2"),
        button("title", Heading3, 18, "Заголовок 3"),
        separator(),
        button("format_list_bulleted", BulletList, 22, "Маркированный список"),
        button("format_list_numbered", NumberedList, 22, "Нумерованный список"),
        button("check_box", CheckList, 22, "Чек-лист"),
        separator(),
        button("table_chart", Table, 22, "Таблица"),
        button("code", Code, 22, "Код"),
        button("horizontal_rule", Divider, 22, "Разделитель"),
        separator(),
        button("info_outline", CalloutInfo, 22, "Callout: Информация"),
        button("warning_amber", CalloutWarning, 22, "Callout: Предупреждение"),
        button("check_circle_outline", CalloutSuccess, 22, "Callout: Успех"),
        button("error_outline", CalloutError, 22, "Callout: Ошибка"),
        separator(true),
        button("more_horiz", More, 22, "Еще"),
    };
}

ToolbarButtonPress::ToolbarButtonPress(QObject* parent)
    : ToolbarButtonPress(UiEnvironment::timers(), parent)
{
}

ToolbarButtonPress::ToolbarButtonPress(TimerFactory& timers, QObject* parent)
    : QObject(parent)
    , m_release(timers.create())
{
}

void ToolbarButtonPress::tap()
{
    if (!m_pressed) {
        // Set before the signal, so a handler of pressedChanged() that taps again skips this block
        // and starts no second timer.
        m_pressed = true;
        emit pressedChanged();
        // The timer dies with this object, so a button removed meanwhile
        // is never touched again.
        m_release->start(kPressMs, [this] {
            m_pressed = false;
            emit pressedChanged();
        });
    }
    emit tapped();
}

} // namespace orvane
