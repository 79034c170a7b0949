/*
 * Pins the stored form of block documents with exact strings, and what the reader makes of
 * partial, misshapen, older and over-nested content. Most cases go through two helpers: one wraps
 * block JSON into a document, the other reads a string and writes it straight back, so that
 * defaults filled in by the reader show up in the text. Where the kind of reading matters, the
 * tests also check its result code and whether it counts as faithful. Generated ids come from a
 * counter that is usually made anew for a read, which lets expected strings name id1 and id2.
 */
#include "features/knowledge_base/domain/blocks/block_serializer.h"

#include "block_test_support.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::CountingIds;

// Does not report how the content was read: a string that is no block document would come back as
// a paragraph holding it. Tests that depend on the kind of reading call read() as well.
QString rewritten(const QString& content)
{
    return BlockSerializer::serialize(BlockSerializer::deserialize(content, CountingIds().generator()));
}

// Several blocks are passed as one string with commas between them. They are put in last because
// each arg() call replaces the lowest-numbered place marker in the whole string, so a marker
// inside a block's text would otherwise be taken by the version.
QString documentOf(const QString& blocks, int version = 1)
{
    return QStringLiteral(R"({"version":%1,"blocks":[%2]})").arg(version).arg(blocks);
}

// Key order and spelling are part of what is checked, so a change in the writer that keeps the
// JSON equivalent still fails here.
TEST(BlockSerializerTest, GoldenStringPerBlockKind)
{
    struct Case {
        const char* what;
        EditorBlock block;
        QString json;
    };
    // In the block values \n is a real line break, while in the raw strings it is the two
    // characters of the JSON escape. The colour 0xFFFF0000 must appear as 4294901760; held as a
    // signed 32-bit number it would be -65536. The sum 0.1 + 0.2 needs all its digits,
    // 0.30000000000000004, to read back as the same double. The mark is written for a checkbox
    // even when false, and left out for the heading.
    const Case cases[] = {
        {"heading, with escapes", TextBlock{"a", "Привет \"мир\"\n\\", TextBlockType::heading1, false},
         R"({"type":"text","id":"a","text":"Привет \"мир\"\n\\","blockType":"heading1"})"},
        {"checkbox writes its mark", TextBlock{"a", "купить", TextBlockType::checkbox, false},
         R"({"type":"text","id":"a","text":"купить","blockType":"checkbox","checked":false})"},
        {"callout", CalloutBlock{"c", CalloutVariant::warning, "осторожно"},
         R"({"type":"callout","id":"c","variant":"warning","text":"осторожно"})"},
        {"code", CodeBlock{"k", "int x;\tx = 1;", "cpp"},
         R"({"type":"code","id":"k","code":"int x;\tx = 1;","language":"cpp"})"},
        {"table", TableBlock{"t", {{"a", "b"}, {"", ""}}}, R"({"type":"table","id":"t","cells":[["a","b"],["",""]]})"},
        {"empty table", TableBlock{"t", {}}, R"({"type":"table","id":"t","cells":[]})"},
        {"divider", DividerBlock{"d"}, R"({"type":"divider","id":"d"})"},
        {"gallery: colour as an unsigned integer, only when there is one",
         GalleryBlock{"g", {{"i1", "Море", "синее", 0xFFFF0000u}, {"i2", "", "", std::nullopt}}},
         R"({"type":"gallery","id":"g","items":[{"id":"i1","title":"Море","description":"синее","color":4294901760},)"
         R"({"id":"i2","title":"","description":""}]})"},
        {"kanban",
         KanbanBlock{"b", "Доска", {{"c1", "Сделать", {{"x", "Карта", "Описание"}}}, {"c2", "Готово", {}}}},
         R"({"type":"kanban","id":"b","title":"Доска","columns":[{"id":"c1","title":"Сделать","cards":)"
         R"([{"id":"x","title":"Карта","description":"Описание"}]},{"id":"c2","title":"Готово","cards":[]}]})"},
        {"columns: every ratio with a fraction",
         ColumnContainerBlock{"cc",
                              {{"l", {DividerBlock{"d"}}, 1.0},
                               {"", {}, 2.0},
                               {"r", {}, 0.1 + 0.2},
                               {"x", {}, 1e20}}},
         R"({"type":"column_container","id":"cc","columns":[{"id":"l","widthRatio":1.0,"blocks":[{"type":"divider","id":"d"}]},)"
         R"({"id":"","widthRatio":2.0,"blocks":[]},{"id":"r","widthRatio":0.30000000000000004,"blocks":[]},)"
         R"({"id":"x","widthRatio":1e+20,"blocks":[]}]})"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Each kind is written alone in a version 1 document, which is the default of documentOf.
        const QString json = BlockSerializer::serialize(EditorDocument{1, {tc.block}});
        EXPECT_EQ(json, documentOf(tc.json));
        EXPECT_EQ(BlockSerializer::read(json, CountingIds().generator()).how, ContentReading::blockDocument);
        // Closes the circle: the stored form must give back the same block, and not just a form
        // that is accepted.
        EXPECT_EQ(BlockSerializer::deserialize(json, CountingIds().generator()).blocks.front(), tc.block);
    }
}

TEST(BlockSerializerTest, DocumentVersionAndEmptyBlocks)
{
    // The writer leaves an empty document empty, but the reader never returns one without blocks:
    // it adds a paragraph with a generated id and keeps version 7. Such a document therefore
    // changes when read and written again.
    EXPECT_EQ(BlockSerializer::serialize(EditorDocument{7, {}}), R"({"version":7,"blocks":[]})");
    EXPECT_EQ(rewritten(R"({"version":7,"blocks":[]})"),
              documentOf(R"({"type":"text","id":"id1","text":"","blockType":"paragraph"})", 7));
}

// A missing key and a null one are treated alike, and the reading still counts as a block
// document. Defaults cover keys that may be left out; a value of the wrong kind is in most places
// a different matter, tested under WrongShapeReadsAsText.
TEST(BlockSerializerTest, ReadingDefaults)
{
    struct Case {
        const char* what;
        QString stored;
        QString written;
    };
    // Takes the id first and the text second, both filled by one arg() call.
    const QString para = R"({"type":"text","id":"%1","text":"%2","blockType":"paragraph"})";
    // Ids are handed out in document order: the kanban column without one takes id1, and the card
    // in the next column takes id2. A layout column without an id stays empty instead. Colours
    // wrap modulo 2^32, so -1 becomes 4294967295 and 4294967296 becomes 0. Table cells that are
    // not strings become their compact JSON text, so null turns into the word "null". Extra keys
    // are dropped from a known kind but kept in an unknown one, which is also given no id.
    const Case cases[] = {
        {"no version", R"({"blocks":[{"type":"divider","id":"d"}]})", documentOf(R"({"type":"divider","id":"d"})")},
        {"null version", R"({"version":null,"blocks":[{"type":"divider","id":"d"}]})",
         documentOf(R"({"type":"divider","id":"d"})")},
        {"fraction cut toward zero", R"({"version":2.9,"blocks":[{"type":"divider","id":"d"}]})",
         documentOf(R"({"type":"divider","id":"d"})", 2)},
        {"negative fraction cut toward zero", R"({"version":-2.9,"blocks":[{"type":"divider","id":"d"}]})",
         documentOf(R"({"type":"divider","id":"d"})", -2)},
        {"empty blocks get a paragraph", R"({"version":1,"blocks":[]})", documentOf(para.arg("id1", ""))},
        {"text without keys", R"({"blocks":[{"type":"text"}]})", documentOf(para.arg("id1", ""))},
        {"null keys are absent keys", R"({"blocks":[{"type":"text","id":null,"text":null,"blockType":null,"checked":null}]})",
         documentOf(para.arg("id1", ""))},
        {"unknown text type", R"({"blocks":[{"type":"text","id":"a","text":"x","blockType":"title"}]})",
         documentOf(para.arg("a", "x"))},
        {"checked read for checkbox", R"({"blocks":[{"type":"text","id":"a","blockType":"checkbox","checked":true}]})",
         documentOf(R"({"type":"text","id":"a","text":"","blockType":"checkbox","checked":true})")},
        {"callout variant of another kind", R"({"blocks":[{"type":"callout","id":"c","variant":3}]})",
         documentOf(R"({"type":"callout","id":"c","variant":"info","text":""})")},
        {"callout variant unknown", R"({"blocks":[{"type":"callout","id":"c","variant":"danger","text":"t"}]})",
         documentOf(R"({"type":"callout","id":"c","variant":"info","text":"t"})")},
        {"code without keys", R"({"blocks":[{"type":"code"}]})",
         documentOf(R"({"type":"code","id":"id1","code":"","language":""})")},
        {"table cells of other kinds", R"({"blocks":[{"type":"table","id":"t","cells":[[1,null,true,false,1.5,-0.0,"s",[1,{"a":2}]],[]]}]})",
         documentOf(R"({"type":"table","id":"t","cells":[["1","null","true","false","1.5","-0.0","s","[1,{\"a\":2}]"],[]]})")},
        {"gallery without items", R"({"blocks":[{"type":"gallery","id":"g"}]})",
         documentOf(R"({"type":"gallery","id":"g","items":[]})")},
        {"gallery item defaults and colours",
         R"({"blocks":[{"type":"gallery","id":"g","items":[{},{"id":"i","color":null},{"id":"j","color":-1},{"id":"k","color":4294967296}]}]})",
         documentOf(R"({"type":"gallery","id":"g","items":[{"id":"id1","title":"","description":""},)"
                    R"({"id":"i","title":"","description":""},{"id":"j","title":"","description":"","color":4294967295},)"
                    R"({"id":"k","title":"","description":"","color":0}]})")},
        {"kanban defaults", R"({"blocks":[{"type":"kanban","id":"b","columns":[{},{"id":"c","cards":[{}]}]}]})",
         documentOf(R"({"type":"kanban","id":"b","title":"","columns":[{"id":"id1","title":"","cards":[]},)"
                    R"({"id":"c","title":"","cards":[{"id":"id2","title":"","description":""}]}]})")},
        {"container defaults", R"({"blocks":[{"type":"column_container","id":"cc","columns":[{},{"id":"r","widthRatio":1,"blocks":[{"type":"text","id":"n"}]}]}]})",
         documentOf(R"({"type":"column_container","id":"cc","columns":[{"id":"","widthRatio":1.0,"blocks":[]},)"
                    R"({"id":"r","widthRatio":1.0,"blocks":[)" + para.arg("n", "") + "]}]}")},
        {"container without columns", R"({"blocks":[{"type":"column_container","id":"cc"}]})",
         documentOf(R"({"type":"column_container","id":"cc","columns":[]})")},
        // A kind of a later version is written back as it was read.
        {"unknown kind is kept whole", R"({"blocks":[{"type":"sketch","id":"s","text":"kept","blockType":"quote"}]})",
         documentOf(R"({"type":"sketch","id":"s","text":"kept","blockType":"quote"})")},
        {"unknown kind without id", R"({"blocks":[{"type":"sketch"}]})", documentOf(R"({"type":"sketch"})")},
        {"unknown kind with a non-text id and nested values",
         R"({"blocks":[{"type":"mermaid","id":7,"source":"graph TD; A-->B","opts":{"a":[1,2.5,null]}}]})",
         documentOf(R"({"type":"mermaid","id":7,"source":"graph TD; A-->B","opts":{"a":[1,2.5,null]}})")},
        {"unknown kind inside a column",
         R"({"blocks":[{"type":"column_container","id":"cc","columns":[{"id":"r","widthRatio":1.0,"blocks":[{"type":"mermaid","source":"x"}]}]}]})",
         documentOf(R"({"type":"column_container","id":"cc","columns":[{"id":"r","widthRatio":1.0,"blocks":[{"type":"mermaid","source":"x"}]}]})")},
        {"unknown keys are dropped", R"({"extra":1,"version":1,"blocks":[{"type":"divider","id":"d","colour":"red"}]})",
         documentOf(R"({"type":"divider","id":"d"})")},
        {"keys in any order", R"({"blocks":[{"id":"d","type":"divider"}],"version":3})",
         documentOf(R"({"type":"divider","id":"d"})", 3)},
        {"leading and trailing blanks around JSON", "  \n{\"blocks\":[{\"type\":\"divider\",\"id\":\"d\"}]}\n ",
         documentOf(R"({"type":"divider","id":"d"})")},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        EXPECT_EQ(BlockSerializer::read(tc.stored, CountingIds().generator()).how, ContentReading::blockDocument);
        // This is a second read with its own counter, so generated ids start at id1 again.
        EXPECT_EQ(rewritten(tc.stored), tc.written);
    }
}

// The mark of a quote is read and held but not written. It lasts as long as the document is in
// memory, so turning the block into a checkbox brings it back, while storing and reading the quote
// loses it.
TEST(BlockSerializerTest, CheckedIsKeptInMemoryForEveryType)
{
    const EditorDocument doc = BlockSerializer::deserialize(
        R"({"blocks":[{"type":"text","id":"q","text":"цитата","blockType":"quote","checked":true}]})",
        CountingIds().generator());
    const auto* quote = doc.blocks.at(0).as<TextBlock>();
    // The lines below dereference the pointer, which is null for a block of another kind.
    ASSERT_NE(quote, nullptr);
    EXPECT_TRUE(quote->checked);
    EXPECT_EQ(BlockSerializer::serialize(doc),
              documentOf(R"({"type":"text","id":"q","text":"цитата","blockType":"quote"})"));
    // Names the type alone; the id and the mark must come over from the quote.
    const TextBlock asCheckbox = quote->copyWith({.type = TextBlockType::checkbox});
    EXPECT_TRUE(asCheckbox.checked);
    EXPECT_EQ(asCheckbox.id, "q");
}

TEST(BlockSerializerTest, BlocksWithoutIdsGetNewOnesOnEveryRead)
{
    const QString stored = R"({"blocks":[{"type":"text","text":"a"}]})";
    // One counter serves both reads, unlike in the other tests. Reading does not change the stored
    // text, so the same block is id1 the first time and id2 the second: an id generated on reading
    // is not lasting until the document is written.
    const CountingIds ids;
    EXPECT_EQ(BlockSerializer::deserialize(stored, ids.generator()).blocks.at(0).id(), QString("id1"));
    EXPECT_EQ(BlockSerializer::deserialize(stored, ids.generator()).blocks.at(0).id(), QString("id2"));
}

// Well-formed JSON that is not a block document never throws: it opens as
// the older text form, which here is one paragraph of the whole text.
TEST(BlockSerializerTest, WrongShapeReadsAsText)
{
    // One bad value anywhere, even inside a nested column, turns the whole content into text; the
    // sound blocks beside it are not picked out. Some neighbours of these cases are accepted: a
    // table needs its cells key while a gallery may lack items, a blockType of 5 is refused while
    // an unknown name gives a paragraph, and a colour of 1.5 is refused while an integer out of
    // range wraps.
    const QString cases[] = {
        R"({"version":1})",
        R"({"blocks":{}})",
        R"({"blocks":"x"})",
        R"({"blocks":[1]})",
        R"({"blocks":[null]})",
        R"({"blocks":[{"id":"x"}]})",
        R"({"blocks":[{"type":1}]})",
        R"({"blocks":[{"type":"text","id":5}]})",
        R"({"blocks":[{"type":"text","text":5}]})",
        R"({"blocks":[{"type":"text","blockType":5}]})",
        R"({"blocks":[{"type":"text","checked":"yes"}]})",
        R"({"blocks":[{"type":"callout","text":[]}]})",
        R"({"blocks":[{"type":"code","language":1}]})",
        R"({"version":"1","blocks":[]})",
        R"({"version":true,"blocks":[]})",
        R"({"blocks":[{"type":"table"}]})",
        R"({"blocks":[{"type":"table","cells":{}}]})",
        R"({"blocks":[{"type":"table","cells":[["a"],"b"]}]})",
        R"({"blocks":[{"type":"gallery","items":{}}]})",
        R"({"blocks":[{"type":"gallery","items":[1]}]})",
        R"({"blocks":[{"type":"gallery","items":[{"color":1.5}]}]})",
        R"({"blocks":[{"type":"gallery","items":[{"title":1}]}]})",
        R"({"blocks":[{"type":"kanban","columns":"x"}]})",
        R"({"blocks":[{"type":"kanban","columns":[{"cards":1}]}]})",
        R"({"blocks":[{"type":"kanban","columns":[{"cards":[[]]}]}]})",
        R"({"blocks":[{"type":"column_container","columns":[{"widthRatio":"1"}]}]})",
        R"({"blocks":[{"type":"column_container","columns":[{"blocks":[7]}]}]})",
        R"({"blocks":[{"type":"column_container","columns":[{"id":3}]}]})",
    };
    for (const QString& content : cases) {
        SCOPED_TRACE(content.toStdString());
        const BlockReading reading = BlockSerializer::read(content, CountingIds().generator());
        EXPECT_EQ(reading.how, ContentReading::wrongShape);
        // This sets the reading apart from older text, which also gives paragraphs but counts as
        // faithful.
        EXPECT_FALSE(reading.isFaithful());
        ASSERT_EQ(reading.document.blocks.size(), 1u);
        const auto* paragraph = reading.document.blocks[0].as<TextBlock>();
        ASSERT_NE(paragraph, nullptr);
        // The content must survive unaltered, so that nothing the note held is lost to the failed
        // reading.
        EXPECT_EQ(paragraph->text, content);
        EXPECT_EQ(paragraph->type, TextBlockType::paragraph);
        EXPECT_EQ(reading.document.version, 1);
    }
}

TEST(BlockSerializerTest, OlderContent)
{
    // A marker carries a table as Base64 of a JSON object with a cells key; the block below is
    // what this one must read as.
    const QString table = QStringLiteral("[[orvane_table:eyJjZWxscyI6W1siYSIsImIiXSxbMSxudWxsXV19]]");
    const TableBlock tableBlock{"", {{"a", "b"}, {"1", "null"}}};
    // The ids are empty because the loop clears those of the blocks read before it compares them.
    const auto para = [](const QString& text) { return TextBlock{"", text, TextBlockType::paragraph, false}; };
    struct Case {
        const char* what;
        QString content;
        std::vector<EditorBlock> blocks;
        // Most cases are older text, so a case names its reading just where it differs, as the
        // empty string does.
        ContentReading how = ContentReading::olderText;
    };
    // Text around a marker keeps its blanks and line breaks, and two adjacent tables get no empty
    // paragraph between them. What happens to a marker that gives no table depends on how far it
    // gets: if its payload does not decode to JSON it is dropped, provided the note has other
    // content; if it decodes to JSON of another shape it stays in the text. A marker with an empty
    // payload, or with characters such as %%% in it, is not recognised as one and stays too.
    const Case cases[] = {
        {"empty", "", {para("")}, ContentReading::blockDocument},
        {"blanks", "   ", {para("   ")}},
        {"plain text", "Купить молоко", {para("Купить молоко")}},
        {"a lone brace", "{", {para("{")}},
        {"brace and not JSON", "  {не JSON", {para("  {не JSON")}},
        {"JSON with trailing text", R"({"blocks":[]} и ещё)", {para(R"({"blocks":[]} и ещё)")}},
        {"text, table, text, verbatim", "До\n " + table + " после\n",
         {para("До\n "), tableBlock, para(" после\n")}},
        {"two tables back to back", table + table, {tableBlock, tableBlock}},
        {"other keys of the payload are ignored", "[[orvane_table:eyJjZWxscyI6W1sieCJdXSwib3RoZXIiOjF9]]",
         {TableBlock{"", {{"x"}}}}},
        {"a table without rows", "[[orvane_table:eyJjZWxscyI6W119]]", {TableBlock{"", {}}}},
        {"undecodable marker between texts is dropped", "a[[orvane_table:%%%]]b[[orvane_table:eyJj]]c",
         {para("a[[orvane_table:%%%]]b"), para("c")}},
        {"nothing but an undecodable marker", "[[orvane_table:eyJj]]", {para("[[orvane_table:eyJj]]")}},
        {"Base64 without its padding", "x[[orvane_table:WzF]]", {para("x")}},
        {"padding inside", "x[[orvane_table:Wz=F]]", {para("x")}},
        {"not UTF-8", "x[[orvane_table://57fQ==]]", {para("x")}},
        {"not JSON", "x[[orvane_table:eyJjZWxscyI6W1siYSJdXQ==]]", {para("x")}},
        {"no payload is no marker", "x[[orvane_table:]]", {para("x[[orvane_table:]]")}},
        {"the prefix is case-sensitive", "[[Orvane_table:WzFd]]", {para("[[Orvane_table:WzFd]]")}},
        {"a payload of another shape stays as text", "a[[orvane_table:WzFd]]b" + table,
         {para("a[[orvane_table:WzFd]]b"), tableBlock}},
        {"cells not an array stay as text", "[[orvane_table:eyJjZWxscyI6NX0=]]", {para("[[orvane_table:eyJjZWxscyI6NX0=]]")}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        BlockReading reading = BlockSerializer::read(tc.content, CountingIds().generator());
        EXPECT_EQ(reading.how, tc.how);
        // Older text counts as faithful, including the cases where an undecodable marker is left
        // out.
        EXPECT_TRUE(reading.isFaithful());
        EXPECT_EQ(reading.document.version, 1);
        for (EditorBlock& block : reading.document.blocks) {
            // A generated id must exist, but its value is of no interest here, so it is checked
            // and then cleared for the comparison.
            EXPECT_FALSE(block.id().isEmpty());
            block.setId(QString());
        }
        EXPECT_EQ(reading.document.blocks, tc.blocks);
    }
}

// Builds from the outside in: two levels give c1 holding c2 holding the inner text, and an empty
// inner text leaves the deepest blocks array empty. Each closing piece ends one blocks array, its
// column, the columns array and the container. The keys follow the writer's order, which the exact
// comparison in the next test relies on.
std::string nestedContainers(int levels, const std::string& inner)
{
    std::string open;
    std::string close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"type":"column_container","id":"c)" + std::to_string(i + 1) + R"(","columns":[{"id":"","widthRatio":1.0,"blocks":[)";
        close += "]}]}";
    }
    return open + inner + close;
}

TEST(BlockSerializerTest, NestingAtTheBoundIsReadWhole)
{
    // The bound itself is still allowed, and the innermost container may hold ordinary blocks.
    const QString content = documentOf(QString::fromStdString(
        nestedContainers(BlockSerializer::kMaxContainerDepth, R"({"type":"text","id":"deep","text":"дно","blockType":"paragraph"})")));
    const BlockReading reading = BlockSerializer::read(content, CountingIds().generator());
    EXPECT_EQ(reading.how, ContentReading::blockDocument);
    EXPECT_EQ(containerDepth(reading.document.blocks.at(0)), BlockSerializer::kMaxContainerDepth);
    // Equal text proves that no level was lost and that the paragraph at the bottom was kept.
    EXPECT_EQ(BlockSerializer::serialize(reading.document), content);
}

TEST(BlockSerializerTest, NestingBeyondTheBoundIsLeftOut)
{
    // Eight levels past the bound, so the cut has to remove several levels and not just the last
    // one.
    const QString inner = QString::fromStdString(nestedContainers(BlockSerializer::kMaxContainerDepth + 8, "")) ;
    // The paragraph after the deep block shows that reading goes on once the surplus levels have
    // been left out.
    const QString content = documentOf(inner + R"(,{"type":"text","id":"top","text":"верх","blockType":"paragraph"})");
    const BlockReading reading = BlockSerializer::read(content, CountingIds().generator());
    EXPECT_EQ(reading.how, ContentReading::tooDeep);
    // Content was left out, so the reading must not pass as faithful.
    EXPECT_FALSE(reading.isFaithful());
    ASSERT_EQ(reading.document.blocks.size(), 2u);
    // The outer levels remain up to the bound; the container that crosses it is not dropped as a
    // whole.
    EXPECT_EQ(containerDepth(reading.document.blocks[0]), BlockSerializer::kMaxContainerDepth);
    EXPECT_EQ(reading.document.blocks[1].id(), "top");
}

// Past the JSON reader's own bound the content is not JSON to the program:
// it is read as older text, whole, so the note keeps what it holds.
TEST(BlockSerializerTest, HugeNestingNeitherCrashesNorThrows)
{
    constexpr int kLevels = 200000;
    const QString arrays = QString(kLevels, QLatin1Char('[')) + QString(kLevels, QLatin1Char(']'));
    // The arrays are balanced, so this is well-formed JSON and depth is the one reason to refuse
    // it.
    const QString inCells = R"({"blocks":[{"type":"table","id":"t","cells":[)" + arrays + R"(]},{"type":"divider","id":"d"}]})";
    // A key after the deep value made the JSON library copy it recursively.
    const QString keyAfter = R"({"blocks":[{"type":"table","id":"t","cells":[)" + arrays.left(100000)
        + arrays.right(100000) + R"(],"more":1}],"version":1})";
    // Each container adds four JSON levels, an object and an array for itself and the same for its
    // column, so 20000 containers make more than 80000 levels.
    const QString containers = documentOf(QString::fromStdString(nestedContainers(20000, "")));
    BlockReading reading;
    for (const QString& content : {inCells, keyAfter, containers}) {
        reading = BlockSerializer::read(content, CountingIds().generator());
        EXPECT_EQ(reading.how, ContentReading::olderText);
        ASSERT_EQ(reading.document.blocks.size(), 1u);
        // The text is compared in full: falling back must not shorten the content, however long it
        // is.
        EXPECT_EQ(reading.document.blocks[0].as<TextBlock>()->text, content);
    }

    // Here the brackets never close, so the reader must give up on unfinished input as well
    // without running out of stack.
    const QString unclosed = "{\"blocks\":" + QString(kLevels, QLatin1Char('['));
    EXPECT_EQ(BlockSerializer::read(unclosed, CountingIds().generator()).how, ContentReading::olderText);

    // Older text: a table whose cell is too deep to keep stays as text.
    const QByteArray deepCell = "{\"cells\":[[" + QByteArray(20, '[') + QByteArray(20, ']') + "]]}";
    // The depth is now inside the payload, so the outer content is plain text and the limit has to
    // hold for the decoded JSON too.
    const QString marker = "[[orvane_table:" + QString::fromLatin1(deepCell.toBase64()) + "]]";
    reading = BlockSerializer::read(marker, CountingIds().generator());
    EXPECT_EQ(reading.how, ContentReading::olderText);
    ASSERT_EQ(reading.document.blocks.size(), 1u);
    // Unlike an undecodable marker, this one is kept word for word, so its cells are not lost.
    EXPECT_EQ(reading.document.blocks[0].as<TextBlock>()->text, marker);

    // Combines both: a payload that is extremely deep and also never closed.
    const QString legacy = "[[orvane_table:" + QString::fromLatin1(QByteArray("{\"cells\":" + QByteArray(kLevels, '[')).toBase64()) + "]]";
    // The result is not looked at; the read has to return without a crash or an exception.
    EXPECT_NO_FATAL_FAILURE(BlockSerializer::read(legacy, CountingIds().generator()));
}

TEST(BlockSerializerTest, NumbersAtTheEdges)
{
    // Versions are clamped to the 64-bit range, where colours wrap. 1e300 becomes the largest
    // value.
    EXPECT_EQ(rewritten(R"({"version":1e300,"blocks":[{"type":"divider","id":"d"}]})"),
              R"({"version":9223372036854775807,"blocks":[{"type":"divider","id":"d"}]})");
    // This is 2^64 - 1, which fits an unsigned 64-bit number; a plain conversion to signed would
    // give -1 in place of the largest value.
    EXPECT_EQ(rewritten(R"({"version":18446744073709551615,"blocks":[{"type":"divider","id":"d"}]})"),
              R"({"version":9223372036854775807,"blocks":[{"type":"divider","id":"d"}]})");
    // The smallest signed value is in range and must pass through unchanged.
    EXPECT_EQ(rewritten(R"({"version":-9223372036854775808,"blocks":[{"type":"divider","id":"d"}]})"),
              R"({"version":-9223372036854775808,"blocks":[{"type":"divider","id":"d"}]})");
    // A number beyond the double range is not taken as JSON at all.
    EXPECT_EQ(BlockSerializer::read(R"({"blocks":[{"type":"column_container","columns":[{"widthRatio":1e400}]}]})", CountingIds().generator()).how,
              ContentReading::olderText);
    // JSON has no form for a NaN, so the writer puts 1.0, which is also what the reader assumes
    // for a column without a ratio.
    EXPECT_EQ(BlockSerializer::serialize(EditorDocument{
                  1, {ColumnContainerBlock{"c", {{"", {}, std::numeric_limits<double>::quiet_NaN()}}}}}),
              documentOf(R"({"type":"column_container","id":"c","columns":[{"id":"","widthRatio":1.0,"blocks":[]}]})"));
}

// 42 lies past the last text type and -1 before the first variant, so finding a name by value has
// to check both ends. The fallbacks are the same names the reader uses for unknown ones, paragraph
// and info.
TEST(BlockSerializerTest, ValuesOutsideTheEnumerationsWriteAsTheFirstName)
{
    EXPECT_EQ(BlockSerializer::serialize(EditorDocument{
                  1, {TextBlock{"a", "", static_cast<TextBlockType>(42), false},
                      CalloutBlock{"c", static_cast<CalloutVariant>(-1), ""}}}),
              documentOf(R"({"type":"text","id":"a","text":"","blockType":"paragraph"},)"
                         R"({"type":"callout","id":"c","variant":"info","text":""})"));
}

} // namespace
} // namespace orvane
