/*
 * Checks how stored knowledge content becomes a short preview, through getContentPreview and
 * stripMarkdown. Content is either plain text or a JSON document with a blocks array, and the case
 * tables pin which reading a string gets. The result is optional: an empty string means there is
 * nothing to show, while no value means that the JSON parsed but had the wrong shape. The
 * functions are called directly and the tests share no state.
 */
#include "features/search/domain/knowledge_content_utils.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AppSearchContentPreviewTest, PreviewOfContent)
{
    struct Case {
        const char* what;
        QString content;
        QString preview;
    };
    // Top-level text blocks are stripped and joined with one space, so the two paragraphs around a
    // table give "Первый Второй" and the cell text stays out. The last case wraps one text block
    // in 40 column containers; the text beside them must still come through.
    const Case cases[] = {
        {"empty", "", ""},
        {"plain text", "Купить молоко", "Купить молоко"},
        {"older text keeps its table marker", "До [[orvane_table:eyJjZWxscyI6W119]] после",
         "До [[orvane_table:eyJjZWxscyI6W119]] после"},
        {"leading blanks are kept on the plain path, then trimmed", "  \n# Заголовок", "Заголовок"},
        {"a lone brace is plain text", "{", "{"},
        {"broken JSON is plain text", "{\"blocks\": [", "{\"blocks\": ["},
        {"two paragraphs around a table",
         R"({"version":1,"blocks":[{"type":"text","id":"a","text":"Первый","blockType":"paragraph"},)"
         R"({"type":"table","id":"t","cells":[["секрет"]]},)"
         R"({"type":"text","id":"b","text":"Второй","blockType":"paragraph"}]})",
         "Первый Второй"},
        {"every text type counts, empty ones are skipped",
         R"({"blocks":[{"type":"text","text":"## Раздел","blockType":"heading2"},{"type":"text","text":""},)"
         R"({"type":"text","text":null},{"type":"text"},{"type":"text","text":"пункт","blockType":"checkbox","checked":true}]})",
         "Раздел пункт"},
        {"only callouts, code and kanban", 
         R"({"blocks":[{"type":"callout","variant":"info","text":"внутри"},{"type":"code","code":"x","language":"c"},)"
         R"({"type":"kanban","title":"доска","columns":[]}]})",
         ""},
        {"columns are not visited",
         R"({"blocks":[{"type":"column_container","columns":[{"id":"c","widthRatio":1.0,"blocks":[{"type":"text","text":"скрыто"}]}]},)"
         R"({"type":"text","text":"видно"}]})",
         "видно"},
        {"blocks of an unknown type and other kinds give nothing",
         R"({"blocks":[{"type":"sketch","text":"нет"},{"type":"divider"},{"type":"text","text":"да"}]})", "да"},
        {"blocks deeper than the reader goes do not hide the top level",
         QStringLiteral(R"({"blocks":[%1{"type":"text","text":"глубоко"}%2,{"type":"text","text":"верх"}]})")
             .arg(QStringLiteral(R"({"type":"column_container","columns":[{"blocks":[)").repeated(40),
                  QStringLiteral("]}]}").repeated(40)),
         "верх"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        const auto preview = KnowledgeContentUtils::getContentPreview(tc.content);
        // An empty preview still has a value, so this holds for "" too. It must pass before the
        // dereference below, and a failure ends the whole test, not just this case.
        ASSERT_TRUE(preview.has_value());
        EXPECT_EQ(*preview, tc.preview);
    }
}

// One bad element spoils the whole document: 5 as a text is refused although null is accepted
// above, and a good text block after 1, "x" and null does not rescue the list.
TEST(AppSearchContentPreviewTest, WrongShapeGivesNoPreview)
{
    // The editor opens these as one paragraph of their text; the preview
    // shows nothing rather than JSON markup.
    for (const QString& content :
         {QStringLiteral(R"({"blocks":{}})"), QStringLiteral(R"({"blocks":"text"})"),
          QStringLiteral(R"({"blocks":[{"type":"text","text":5}]})"), QStringLiteral(R"({"version":1})"),
          QStringLiteral(R"({"blocks":[1,"x",null,{"type":"text","text":"ок"}]})"),
          QStringLiteral(R"({"blocks":[{"type":7,"text":"нет"}]})")}) {
        SCOPED_TRACE(content.toStdString());
        EXPECT_FALSE(KnowledgeContentUtils::getContentPreview(content).has_value());
    }
}

TEST(AppSearchContentPreviewTest, StripMarkdown)
{
    struct Case {
        QString text;
        QString expected;
    };
    // Bold marks go as a pair with something between them: "****" stays, while "** **" leaves one
    // blank that the final trim removes. "#тег" keeps its hash because no blank follows it.
    const Case cases[] = {
        {"## Заголовок", "Заголовок"},
        {"Пишу на C# и F# каждый день", "Пишу на Cи Fкаждый день"},
        {"#тег остаётся", "#тег остаётся"},
        {"**жирный** и `код`", "жирный и код"},
        {"****", "****"},
        {"** **", ""},
        {"a\n\n\nb", "a b"},
        {"a\r\nb", "a\r b"},
        {"  края  ", "края"},
        {"**много\nстрок**", "много строк"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.text.toStdString());
        EXPECT_EQ(KnowledgeContentUtils::stripMarkdown(tc.text), tc.expected.trimmed());
    }
}

} // namespace
} // namespace orvane
