// The rules behind the editor's input: which slash commands a query keeps,
// what a key does at a text block's edges, and the undo key under any
// keyboard layout.
#include "features/knowledge_base/presentation/editor/editor_keys.h"
#include "features/knowledge_base/presentation/editor/slash_commands.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

QStringList labelsFor(const QString& query)
{
    QStringList labels;
    for (const SlashCommand* command : filterSlashCommands(query)) {
        labels << command->label;
    }
    return labels;
}

TEST(SlashCommands, SeventeenInOrderEachWithOneResult)
{
    const auto& commands = slashCommands();
    ASSERT_EQ(commands.size(), 17U);
    EXPECT_EQ(commands.front().label, "Заголовок 1");
    EXPECT_EQ(commands.back().label, "Kanban");
    for (const SlashCommand& command : commands) {
        EXPECT_NE(command.textType.has_value(), command.insertType.has_value()) << qPrintable(command.label);
    }
    EXPECT_EQ(labelsFor(QString()).size(), 17);
}

TEST(SlashCommands, QueriesMatchLabelsAndKeywordsIgnoringCase)
{
    struct Case {
        const char* query;
        QStringList labels;
    };
    const Case cases[] = {
        { "p", { "Текст", "Разделитель" } }, // "p" and "separator"
        { "list", { "Маркированный список", "Нумерованный список" } },
        { "callout", { "Информация", "Предупреждение", "Успех", "Ошибка" } },
        { "заголовок", { "Заголовок 1", "Заголовок 2", "Заголовок 3" } },
        { "ЗАГОЛОВОК 2", { "Заголовок 2" } },
        { "KAN", { "Kanban" } },
        { "доска", { "Kanban" } },
        { "xyz", {} },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelsFor(QString::fromUtf8(c.query)), c.labels) << c.query;
    }
}

TEST(SlashCommands, OnlyATextThatIsACommandOpensTheMenu)
{
    EXPECT_EQ(slashQueryOf("/"), QString());
    EXPECT_EQ(slashQueryOf("/tab"), QString("tab"));
    EXPECT_EQ(slashQueryOf("a/b"), std::nullopt);
    EXPECT_EQ(slashQueryOf("/a\nb"), std::nullopt);
    EXPECT_EQ(slashQueryOf(""), std::nullopt);
}

// The menu, 300 tall, in a visible part 600 tall: under the block's line
// while it fits there, over the block when it would pass the bottom and
// there is more room above, under it again when below has the more room.
TEST(SlashCommands, TheMenuHangsWhereItFits)
{
    const struct {
        qreal blockTop;
        qreal offset;
    } cases[] = {{0, 30}, {270, 30}, {271, 30}, {287, 30}, {288, -304}, {560, -304}};
    for (const auto& c : cases) {
        EXPECT_EQ(slashMenuOffset(c.blockTop, 300, 600), c.offset) << c.blockTop;
    }
}

TEST(TextEdgeKeys, EachKeyLeavesTheBlockOnlyAtItsEdge)
{
    using K = TextEdgeKey;
    struct Case {
        int key;
        const char* text;
        int start, end;
        K expected;
    };
    const Case cases[] = {
        { Qt::Key_Return, "abc", 1, 1, K::split },
        { Qt::Key_Enter, "abc", 0, 3, K::split },  // a range is dropped by the split
        { Qt::Key_Return, "abc", -1, -1, K::none }, // no caret
        { Qt::Key_Backspace, "", 0, 0, K::merge },
        { Qt::Key_Backspace, "abc", 0, 0, K::none },
        { Qt::Key_Up, "abc", 0, 0, K::previous },
        { Qt::Key_Up, "abc", 1, 1, K::none },
        { Qt::Key_Up, "abc", 0, 2, K::none },
        { Qt::Key_Down, "abc", 3, 3, K::next },
        { Qt::Key_Down, "abc", 2, 2, K::none },
        { Qt::Key_Down, "", 0, 0, K::next },
        { Qt::Key_A, "abc", 3, 3, K::none },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textEdgeKey(c.key, QString::fromUtf8(c.text), c.start, c.end), c.expected)
            << c.key << " in '" << c.text << "' at " << c.start << ".." << c.end;
    }
}

TEST(EditorKeys, TheZKeyIsFoundByItsPlaceUnderAnyLayout)
{
#if defined(Q_OS_WIN)
    const quint32 zScanCode = 0x2C;
#else
    const quint32 zScanCode = 52;
#endif
    const int cyrillicYa = 0x042F;
    EXPECT_EQ(editorKeyOf(cyrillicYa, zScanCode), Qt::Key_Z);
    EXPECT_EQ(editorKeyOf(Qt::Key_Z, zScanCode), Qt::Key_Z);
    EXPECT_EQ(editorKeyOf(Qt::Key_Z, 0), Qt::Key_Z); // synthetic events carry no scan code
    EXPECT_EQ(editorKeyOf(cyrillicYa, 0), cyrillicYa);
    EXPECT_EQ(editorKeyOf(Qt::Key_Escape, 9), Qt::Key_Escape);
}

} // namespace
} // namespace orvane
