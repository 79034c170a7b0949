// Random documents are written and read back: the document read must equal
// the one written, field by field, and writing it again must give the same
// text, which is compact JSON as the JSON library writes it.
#include "features/knowledge_base/domain/blocks/block_serializer.h"

#include "block_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

namespace orvane {
namespace {

// Every draw comes from one engine, so a document is a function of its seed. The blocks are built
// with braces, which evaluate left to right; with parentheses the order of the draws would be
// unspecified.
class RandomDocuments {
public:
    explicit RandomDocuments(unsigned seed) : m_random(seed) { }

    EditorDocument document()
    {
        EditorDocument doc;
        // One document in four gets a random version: a draw of 0 gives -2147483648 and 4294967295
        // gives 2147483647. The cast comes first so that the subtraction is signed.
        doc.version = pick(0, 3) == 0 ? static_cast<qint64>(m_random()) - (1LL << 31) : 1;
        // At least one block, since the reader puts a paragraph into an empty document, which
        // would then not read back equal.
        const int count = pick(1, 12);
        for (int i = 0; i < count; ++i) {
            doc.blocks.push_back(block(0));
        }
        return doc;
    }

private:
    // Both ends are included.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    QString text()
    {
        // Quotes, escapes, control characters, Cyrillic, a surrogate pair.
        static const QString alphabet = QStringLiteral("ab \"\\/\n\t\r\x01\x1f{}[]:,#*`яЖ😀\u00e9\u2028=+");
        QString out;
        // Counts draws, not QChars: a surrogate pair adds two, so 16 draws can give up to 32.
        const int length = pick(0, 16);
        int i = 0;
        while (i < length) {
            const int at = pick(0, static_cast<int>(alphabet.size()) - 1);
            if (alphabet.at(at).isSurrogate()) {
                // A draw may land on either half of the pair; both halves are added together,
                // because a lone surrogate does not survive UTF-8.
                const int high = alphabet.at(at).isHighSurrogate() ? at : at - 1;
                out += alphabet.mid(high, 2);
            } else {
                out += alphabet.at(at);
            }
            ++i;
        }
        return out;
    }

    double ratio()
    {
        // A quarter of the draws are exactly 1.0, a quarter are whole numbers and half are
        // arbitrary doubles, so both whole and long fractions are written.
        switch (pick(0, 3)) {
        case 0:
            return 1.0;
        case 1:
            return pick(1, 5);
        default:
            return std::uniform_real_distribution<double>(0.01, 10.0)(m_random);
        }
    }

    EditorBlock block(int depth)
    {
        // Kind 7, the container, is drawn at depths 0 to 2 alone. This ends the recursion with at
        // most three containers inside one another.
        const int kind = pick(0, depth < 3 ? 7 : 6);
        switch (kind) {
        case 0: {
            // The range must match the enumeration: a value outside it is written as the first
            // name and would not read back equal. The same holds for the callout variant.
            const auto type = static_cast<TextBlockType>(pick(0, 7));
            // A mark on another type is not stored, by design.
            return TextBlock{text(), text(), type, type == TextBlockType::checkbox && pick(0, 1) == 1};
        }
        case 1:
            return CalloutBlock{text(), static_cast<CalloutVariant>(pick(0, 3)), text()};
        case 2:
            return CodeBlock{text(), text(), text()};
        case 3: {
            TableBlock table{text(), {}};
            const int rows = pick(0, 3);
            for (int r = 0; r < rows; ++r) {
                // The row is added before its cells are drawn, so rows without cells occur, and
                // rows of one table may differ in length.
                auto& row = table.cells.emplace_back();
                const int columns = pick(0, 3);
                for (int c = 0; c < columns; ++c) {
                    row.push_back(text());
                }
            }
            return table;
        }
        case 4:
            return DividerBlock{text()};
        case 5: {
            GalleryBlock gallery{text(), {}};
            const int items = pick(0, 3);
            for (int i = 0; i < items; ++i) {
                std::optional<quint32> color;
                if (pick(0, 1) == 1) {
                    // Any 32-bit value, 0 included, which must stay distinct from no colour.
                    color = static_cast<quint32>(m_random());
                }
                gallery.items.push_back({text(), text(), text(), color});
            }
            return gallery;
        }
        case 6: {
            KanbanBlock board{text(), text(), {}};
            const int columns = pick(0, 3);
            for (int c = 0; c < columns; ++c) {
                KanbanColumn column{text(), text(), {}};
                const int cards = pick(0, 3);
                for (int k = 0; k < cards; ++k) {
                    column.cards.push_back({text(), text(), text()});
                }
                board.columns.push_back(std::move(column));
            }
            return board;
        }
        default: {
            ColumnContainerBlock container{text(), {}};
            const int columns = pick(0, 3);
            for (int c = 0; c < columns; ++c) {
                LayoutColumn column{text(), {}, ratio()};
                const int blocks = pick(0, 3);
                for (int b = 0; b < blocks; ++b) {
                    column.blocks.push_back(block(depth + 1));
                }
                container.columns.push_back(std::move(column));
            }
            return container;
        }
        }
    }

    std::mt19937 m_random;
};

TEST(BlockRoundTripTest, RandomDocumentsReadBackEqual)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        // A new generator for each seed lets a failing seed be repeated alone.
        const EditorDocument written = RandomDocuments(seed).document();
        const QString stored = BlockSerializer::serialize(written);
        const BlockReading reading = BlockSerializer::read(stored, test::CountingIds().generator());
        // Stops the test here, since any other reading makes the comparisons below meaningless.
        ASSERT_EQ(reading.how, ContentReading::blockDocument) << stored.toStdString();
        EXPECT_EQ(reading.document, written) << stored.toStdString();
        EXPECT_EQ(BlockSerializer::serialize(reading.document), stored);
        // The writer's own output is the JSON library's compact form.
        const QByteArray utf8 = stored.toUtf8();
        // The ordered type keeps the keys as written; the plain json type would sort them and the
        // texts would differ.
        EXPECT_EQ(nlohmann::ordered_json::parse(utf8.begin(), utf8.end()).dump(), utf8.toStdString());
    }
}

} // namespace
} // namespace orvane
