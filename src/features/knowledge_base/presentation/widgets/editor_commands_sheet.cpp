/*
 * Builds the fixed list of insertable blocks for the commands sheet, turning each entry into a map
 * of display strings and an insert type that the block editor controller accepts in
 * insertBlockAtEnd.
 */
#include "editor_commands_sheet.h"

#include "knowledge_block_editor_controller.h"

namespace orvane {
namespace {

// The glyph is an ASCII name, so Latin-1 decoding is enough, while label and subtitle can hold
// Cyrillic and must be read as UTF-8. The type goes in as a plain int that QML can pass back.
QVariantMap command(const char* glyph, const char* label, const char* subtitle,
                    KnowledgeBlockEditorController::InsertType type)
{
    return {
        {QStringLiteral("glyph"), QString::fromLatin1(glyph)},
        {QStringLiteral("label"), QString::fromUtf8(label)},
        {QStringLiteral("subtitle"), QString::fromUtf8(subtitle)},
        {QStringLiteral("type"), static_cast<int>(type)},
    };
}

} // namespace

QVariantList EditorCommands::commands()
{
    using Editor = KnowledgeBlockEditorController;
    return {
        command("table_chart", "Таблица", "Создать таблицу", Editor::Table),
        command("code", "Код", "Блок кода", Editor::Code),
        command("horizontal_rule", "Разделитель", "Горизонтальная линия", Editor::Divider),
        command("info_outline", "Callout (Информация)", "Информационный блок", Editor::CalloutInfo),
        command("warning_amber", "Callout (Внимание)", "Блок предупреждения", Editor::CalloutWarning),
        command("check_circle_outline", "Callout (Успех)", "Блок успеха", Editor::CalloutSuccess),
        command("error_outline", "Callout (Ошибка)", "Блок ошибки", Editor::CalloutError),
        command("grid_view", "Галерея", "Сетка карточек с заголовком и описанием", Editor::Gallery),
        command("view_kanban", "Kanban", "Доска со столбцами и карточками", Editor::Kanban),
    };
}

} // namespace orvane
