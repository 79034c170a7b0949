/*
 * Gives block editor tests a way to build content, open an editor on it and compare the document
 * as short strings. Content goes in as serialized text, so opening runs the parser too, and what
 * the editor reports is collected in order. Time comes from a fake clock, so a delayed snapshot is
 * taken only when a test advances the timers. A test must call open before it uses a helper that
 * reads the editor.
 */
#pragma once

#include "features/knowledge_base/presentation/editor/knowledge_block_editor_state.h"

#include "block_test_support.h"
#include "ui/support/fake_timers.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace orvane::test {

inline TextBlock para(const QString& id, const QString& text, TextBlockType type = TextBlockType::paragraph)
{
    return TextBlock{id, text, type, false};
}

inline QString contentOf(std::vector<EditorBlock> blocks)
{
    return BlockSerializer::serialize(EditorDocument{1, std::move(blocks)});
}

// A short form of a block for assertions: "text" for a paragraph,
// "heading1:text" for other text types, the kind for the rest, columns in
// brackets.
inline QString describe(const EditorBlock& block)
{
    // Text blocks drop their id and checked flag here, so a test that depends on either has to
    // check it separately.
    if (const auto* text = block.as<TextBlock>()) {
        if (text->type == TextBlockType::paragraph) {
            return text->text;
        }
        return QString::fromUtf8(textBlockTypeName(text->type).data()) + ":" + text->text;
    }
    // Nested blocks go through the same function; a column with "left!" beside an empty one gives
    // "[left! | ]".
    if (const auto* container = block.as<ColumnContainerBlock>()) {
        QStringList columns;
        for (const LayoutColumn& column : container->columns) {
            QStringList blocks;
            for (const EditorBlock& nested : column.blocks) {
                blocks << describe(nested);
            }
            columns << blocks.join(",");
        }
        return "[" + columns.join(" | ") + "]";
    }
    // Text and container blocks have already returned, but the lambda is still instantiated for
    // them and takes the "?" branch. A kind added to the variant would also show as "?" until it
    // gets a branch here.
    return std::visit(
        [](const auto& b) -> QString {
            using Kind = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<Kind, CalloutBlock>) {
                return "callout";
            } else if constexpr (std::is_same_v<Kind, CodeBlock>) {
                return "code";
            } else if constexpr (std::is_same_v<Kind, TableBlock>) {
                return "table";
            } else if constexpr (std::is_same_v<Kind, DividerBlock>) {
                return "divider";
            } else if constexpr (std::is_same_v<Kind, GalleryBlock>) {
                return "gallery";
            } else if constexpr (std::is_same_v<Kind, KanbanBlock>) {
                return "kanban";
            } else if constexpr (std::is_same_v<Kind, UnknownBlock>) {
                return "unknown:" + b.type;
            } else {
                return "?";
            }
        },
        static_cast<const EditorBlock::variant&>(block));
}

inline QStringList describe(const EditorDocument& document)
{
    QStringList out;
    for (const EditorBlock& block : document.blocks) {
        out << describe(block);
    }
    return out;
}

class BlockEditorFixture : public ::testing::Test {
protected:
    // The list is emptied before the editor is built, so a report made during opening would remain
    // visible to the test.
    void open(const QString& content)
    {
        reports.clear();
        editor = std::make_unique<KnowledgeBlockEditorState>(
            content, [this](const QString& text) { reports.push_back(text); }, timers.create(), ids.generator(),
            clock);
    }
    void open(std::vector<EditorBlock> blocks) { open(contentOf(std::move(blocks))); }

    QStringList blocks() const { return describe(editor->document()); }
    // A negative index becomes a huge unsigned one, so at() throws for it just as for one past the
    // end.
    QString idAt(int index) const { return editor->document().blocks.at(static_cast<std::size_t>(index)).id(); }
    QString serialized() const { return BlockSerializer::serialize(editor->document()); }
    std::size_t undoCount() const { return editor->history().undoStack().size(); }
    std::size_t redoCount() const { return editor->history().redoStack().size(); }

    // Order matters: the timers are built on the clock, and members are destroyed in reverse, so
    // the editor goes first while the timers, ids and report list it uses still exist.
    FakeClock clock;
    FakeTimerFactory timers{clock};
    CountingIds ids;
    std::vector<QString> reports;
    std::unique_ptr<KnowledgeBlockEditorState> editor;
};

} // namespace orvane::test
