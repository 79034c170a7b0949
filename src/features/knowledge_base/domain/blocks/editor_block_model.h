#pragma once

#include "features/knowledge_base/domain/blocks/block_id_generator.h"
#include "features/knowledge_base/domain/blocks/block_types.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace orvane {

// The in-memory block document of a knowledge item. Every block and record is
// a plain value: copying one copies everything under it, and equality
// compares every field, nested blocks included.

struct TextBlock {
    QString id{};
    QString text{};
    TextBlockType type = TextBlockType::paragraph;
    bool checked = false;

    struct Changes {
        std::optional<QString> text{};
        std::optional<TextBlockType> type{};
        std::optional<bool> checked{};
    };
    // Each given field replaces its value; the id and every other field stay.
    TextBlock copyWith(const Changes& changes) const;

    friend bool operator==(const TextBlock&, const TextBlock&) = default;
};

struct CalloutBlock {
    QString id{};
    CalloutVariant variant = CalloutVariant::info;
    QString text{};

    friend bool operator==(const CalloutBlock&, const CalloutBlock&) = default;
};

struct CodeBlock {
    QString id{};
    QString code{};
    QString language{};

    friend bool operator==(const CodeBlock&, const CodeBlock&) = default;
};

struct TableBlock {
    QString id{};
    std::vector<std::vector<QString>> cells{};

    // The width of the table is the length of its first row.
    int columnCount() const;

    // Two rows of two empty cells.
    static TableBlock empty(const BlockIdSource& newId);

    friend bool operator==(const TableBlock&, const TableBlock&) = default;
};

struct DividerBlock {
    QString id{};

    friend bool operator==(const DividerBlock&, const DividerBlock&) = default;
};

struct GalleryItem {
    QString id{};
    QString title{};
    QString description{};
    std::optional<quint32> color{}; // ARGB

    friend bool operator==(const GalleryItem&, const GalleryItem&) = default;
};

struct GalleryBlock {
    QString id{};
    std::vector<GalleryItem> items{};

    static GalleryBlock empty(const BlockIdSource& newId);

    friend bool operator==(const GalleryBlock&, const GalleryBlock&) = default;
};

struct KanbanCard {
    QString id{};
    QString title{};
    QString description{};

    friend bool operator==(const KanbanCard&, const KanbanCard&) = default;
};

struct KanbanColumn {
    QString id{};
    QString title{};
    std::vector<KanbanCard> cards{};

    friend bool operator==(const KanbanColumn&, const KanbanColumn&) = default;
};

struct KanbanBlock {
    QString id{};
    QString title{};
    std::vector<KanbanColumn> columns{};

    // An untitled board with the three usual columns and no cards.
    static KanbanBlock empty(const BlockIdSource& newId);

    friend bool operator==(const KanbanBlock&, const KanbanBlock&) = default;
};

// A block of a kind this version does not know, kept as it was stored: its
// whole JSON object is written back unchanged. The id is the stored one when
// it is text, else a new one that lives in memory only.
struct UnknownBlock {
    QString id{};
    QString type{};
    QString stored{}; // compact JSON of the block's object

    friend bool operator==(const UnknownBlock&, const UnknownBlock&) = default;
};

struct EditorBlock;

// A column of a ColumnContainerBlock. Its blocks are of any kind, so its
// members are defined once EditorBlock is complete (below).
struct LayoutColumn {
    QString id{};
    std::vector<EditorBlock> blocks;
    // The column's share of the container's width is its ratio over the sum
    // of the container's ratios.
    double widthRatio = 1.0;

    LayoutColumn();
    LayoutColumn(QString columnId, std::vector<EditorBlock> columnBlocks, double ratio = 1.0);
    LayoutColumn(const LayoutColumn& other);
    LayoutColumn(LayoutColumn&& other) noexcept;
    LayoutColumn& operator=(const LayoutColumn& other);
    LayoutColumn& operator=(LayoutColumn&& other) noexcept;
    ~LayoutColumn();

    friend bool operator==(const LayoutColumn& a, const LayoutColumn& b);
};

struct ColumnContainerBlock {
    QString id{};
    std::vector<LayoutColumn> columns{};

    // Two columns of ratio 1.0 with new ids, the first holding `first`, the
    // second `second`.
    static ColumnContainerBlock fromTwoBlocks(const EditorBlock& first, const EditorBlock& second,
                                              const BlockIdSource& newId);

    friend bool operator==(const ColumnContainerBlock& a, const ColumnContainerBlock& b);
};

// One block of any kind. The kinds form a closed set; std::visit and
// std::get_if reach the kind.
struct EditorBlock
    : std::variant<TextBlock, CalloutBlock, CodeBlock, TableBlock, DividerBlock, GalleryBlock, KanbanBlock,
                   ColumnContainerBlock, UnknownBlock> {
    using variant::variant;

    const QString& id() const;
    void setId(QString id);

    template <typename Kind>
    const Kind* as() const
    {
        return std::get_if<Kind>(this);
    }
    template <typename Kind>
    Kind* as()
    {
        return std::get_if<Kind>(this);
    }
    template <typename Kind>
    bool is() const
    {
        return std::holds_alternative<Kind>(*this);
    }

    friend bool operator==(const EditorBlock& a, const EditorBlock& b)
    {
        return static_cast<const variant&>(a) == static_cast<const variant&>(b);
    }
};

inline LayoutColumn::LayoutColumn() = default;
inline LayoutColumn::LayoutColumn(QString columnId, std::vector<EditorBlock> columnBlocks, double ratio)
    : id(std::move(columnId)), blocks(std::move(columnBlocks)), widthRatio(ratio)
{
}
inline LayoutColumn::LayoutColumn(const LayoutColumn& other) = default;
inline LayoutColumn::LayoutColumn(LayoutColumn&& other) noexcept = default;
inline LayoutColumn& LayoutColumn::operator=(const LayoutColumn& other) = default;
inline LayoutColumn& LayoutColumn::operator=(LayoutColumn&& other) noexcept = default;
inline LayoutColumn::~LayoutColumn() = default;

inline bool operator==(const LayoutColumn& a, const LayoutColumn& b)
{
    return a.id == b.id && a.blocks == b.blocks && a.widthRatio == b.widthRatio;
}

inline bool operator==(const ColumnContainerBlock& a, const ColumnContainerBlock& b)
{
    return a.id == b.id && a.columns == b.columns;
}

struct EditorDocument {
    qint64 version = 1;
    std::vector<EditorBlock> blocks{};

    // Same version, the given blocks.
    EditorDocument copyWith(std::vector<EditorBlock> newBlocks) const;

    friend bool operator==(const EditorDocument&, const EditorDocument&) = default;
};

// The block an insert command creates, with a new id.
EditorBlock blockForInsert(InsertBlockType type, const BlockIdSource& newId);

// An empty paragraph with a new id.
TextBlock emptyParagraph(const BlockIdSource& newId);

// The number of column containers on the deepest path through the block: 0
// for any other kind, 1 for a container of plain blocks.
int containerDepth(const EditorBlock& block);

} // namespace orvane
