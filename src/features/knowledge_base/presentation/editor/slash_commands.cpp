/*
 * Supplies the logic behind a slash menu in a text block: a fixed table of commands, the query
 * read from the block's text, the commands matching that query, and the menu's vertical offset
 * from the block. The query from slashQueryOf can go straight into filterSlashCommands, which
 * searches the table and returns pointers into it. Apart from that table, built on first use and
 * then constant, no state is kept.
 */
#include "features/knowledge_base/presentation/editor/slash_commands.h"

namespace orvane {

const std::vector<SlashCommand>& slashCommands()
{
    using T = TextBlockType;
    using I = InsertBlockType;
    // Each entry fills one of its last two fields, a text type or a block to insert, and leaves
    // the other empty. Being static, the table outlives the pointers that filterSlashCommands
    // hands out.
    static const std::vector<SlashCommand> commands{
        { "title", "Заголовок 1", "Большой заголовок", { "h1", "heading1", "заголовок" }, T::heading1, {} },
        { "title", "Заголовок 2", "Средний заголовок", { "h2", "heading2", "заголовок" }, T::heading2, {} },
        { "title", "Заголовок 3", "Маленький заголовок", { "h3", "heading3", "заголовок" }, T::heading3, {} },
        { "check_box_outline_blank", "Чекбокс", "Список задач", { "checkbox", "todo", "task", "чекбокс", "задача" },
          T::checkbox, {} },
        { "circle", "Маркированный список", "Список с буллетами", { "bullet", "ul", "list", "список" },
          T::bulletList, {} },
        { "format_list_numbered", "Нумерованный список", "Список с номерами", { "numbered", "ol", "list", "список" },
          T::numberedList, {} },
        { "format_quote", "Цитата", "Блок цитаты", { "quote", "цитата" }, T::quote, {} },
        { "text_fields", "Текст", "Обычный параграф", { "text", "paragraph", "p", "текст" }, T::paragraph, {} },
        { "table_chart", "Таблица", "Вставить таблицу", { "table", "таблица" }, {}, I::table },
        { "code", "Код", "Блок кода", { "code", "код" }, {}, I::code },
        { "horizontal_rule", "Разделитель", "Горизонтальная линия", { "divider", "separator", "разделитель" }, {},
          I::divider },
        { "info_outline", "Информация", "Информационный блок", { "callout", "info", "информация" }, {},
          I::calloutInfo },
        { "warning_amber", "Предупреждение", "Блок предупреждения", { "callout", "warning", "предупреждение" },
          {}, I::calloutWarning },
        { "check_circle_outline", "Успех", "Блок успеха", { "callout", "success", "успех" }, {}, I::calloutSuccess },
        { "error_outline", "Ошибка", "Блок ошибки", { "callout", "error", "ошибка" }, {}, I::calloutError },
        { "grid_view", "Галерея", "Сетка карточек", { "gallery", "галерея" }, {}, I::gallery },
        { "view_kanban", "Kanban", "Доска задач", { "kanban", "board", "доска" }, {}, I::kanban },
    };
    return commands;
}

// Matches keep the table's order; an empty result means nothing fits. Descriptions are not
// searched.
std::vector<const SlashCommand*> filterSlashCommands(const QString& query)
{
    const QString needle = query.toLower();
    std::vector<const SlashCommand*> kept;
    for (const SlashCommand& command : slashCommands()) {
        // An empty query, from a lone "/", keeps the whole table.
        bool matches = needle.isEmpty() || command.label.toLower().contains(needle);
        for (const QString& keyword : command.keywords) {
            // A substring is enough: "list" finds both the bulleted and the numbered list.
            matches = matches || keyword.toLower().contains(needle);
        }
        if (matches) {
            kept.push_back(&command);
        }
    }
    return kept;
}

// "/" gives an empty query, while none means the text is no command at all.
std::optional<QString> slashQueryOf(const QString& text)
{
    if (!text.startsWith(QLatin1Char('/')) || text.contains(QLatin1Char('\n'))) {
        return std::nullopt;
    }
    return text.mid(1);
}

qreal slashMenuOffset(qreal blockTop, qreal menuHeight, qreal visibleHeight)
{
    constexpr qreal below = 30;
    constexpr qreal gap = 4;
    const qreal roomBelow = visibleHeight - (blockTop + below);
    const qreal roomAbove = blockTop - gap;
    // Above is chosen only when the menu does not fit below and there is more room above. With
    // blockTop 500, menuHeight 300 and visibleHeight 600, 70 remain below and 496 above, so the
    // offset is -304 and the menu spans 196 to 496.
    if (menuHeight <= roomBelow || roomAbove <= roomBelow) {
        return below;
    }
    return -gap - menuHeight;
}

} // namespace orvane
