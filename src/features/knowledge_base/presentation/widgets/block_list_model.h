#pragma once

#include "features/knowledge_base/domain/blocks/editor_block_model.h"

#include <QAbstractListModel>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace orvane {

// The top-level blocks of the editor's document, one row per block. Rows are
// matched by block id when the document changes, so a block that stays keeps
// its row (and the view built for it) wherever it moves; only what differs
// is reported. What a row shows besides its block (hint, handle, selection,
// drag targets) is asked of the editor through RowState.
class BlockListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the block editor")

public:
    enum Role {
        BlockIdRole = Qt::UserRole + 1,
        KindRole,
        TextRole,
        TextTypeRole,
        CheckedRole,
        ColumnsRole,
        BlockRole, // the block's fields for its kind's view (dataOf)
        ShowsHintRole,
        HandleVisibleRole,
        SelectedRole,
        DraggingRole,
        EdgeTargetsRole,
        DropTargetRole, // the drop zone right above the row
        WrapsAnywhereRole,
    };

    // Text with a run this long between spaces wraps anywhere: breaking it
    // at word boundaries, the layout looks for a boundary again on every
    // line, and a megabyte without one took it minutes.
    static constexpr qsizetype kLongestWord = 1000;
    static bool wrapsAnywhere(QStringView text);

    // The editor's answers for row `index`.
    struct RowState {
        std::function<bool(int)> showsHint;
        std::function<bool(int)> handleVisible;
        std::function<bool(int)> selected;
        std::function<bool(int)> dragging;
        std::function<bool(int)> edgeTargets;
        std::function<bool(int)> dropTarget;
    };

    explicit BlockListModel(RowState rowState, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows to `blocks`: rows of blocks that are gone are removed,
    // rows of blocks that stayed are moved into place and updated when their
    // block changed, rows of new blocks are inserted.
    void sync(const std::vector<EditorBlock>& blocks);
    // The row state of every row may have changed.
    void refreshRowState();

    const std::vector<EditorBlock>& blocks() const { return m_blocks; }
    int indexOf(const QString& blockId) const;

    // A block as its view reads it: blockId, kind and the kind's own fields
    // (text, variant, code, cells, items, columns ... as stored; colours as
    // "#aarrggbb", empty for none).
    static QVariantMap dataOf(const EditorBlock& block);
    // The stable name of a block's kind that the views switch on.
    static QString kindOf(const EditorBlock& block);

private:
    RowState m_rowState;
    std::vector<EditorBlock> m_blocks;
};

} // namespace orvane
