#pragma once

#include "block_list_model.h"
#include "features/knowledge_base/presentation/editor/knowledge_block_editor_state.h"

#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace orvane {

// The block editor as QML sees it: the rows of the document and what every
// view's input does to it. QML lays the rows out and wires keys and pointers
// here; the document, the undo history and the selection live in
// KnowledgeBlockEditorState. Every change of the document is reported
// through edited(); where the focus and the scroll go next comes back as
// focusRequested() and scrollRequested() once the rows are up to date.
class KnowledgeBlockEditorController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The stored content: read when it differs from what the editor holds.
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(orvane::BlockListModel* blocks READ blocks CONSTANT)
    // Handles, drag targets and the marquee exist in a wide window only.
    Q_PROPERTY(bool wide READ isWide WRITE setWide NOTIFY rowStateChanged)
    Q_PROPERTY(int draggedIndex READ draggedIndex NOTIFY rowStateChanged)
    // The drop zone after the last row.
    Q_PROPERTY(bool endZoneIsDropTarget READ endZoneIsDropTarget NOTIFY rowStateChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(bool marqueeShown READ marqueeShown NOTIFY selectionChanged)
    Q_PROPERTY(QPointF marqueeStart READ marqueeStart NOTIFY selectionChanged)
    Q_PROPERTY(QPointF marqueeEnd READ marqueeEnd NOTIFY selectionChanged)
    // A view drags something of its own (a kanban card, a column divider):
    // the marquee stays off meanwhile, and a selection is cleared.
    Q_PROPERTY(bool viewDragging READ viewDragging WRITE setViewDragging NOTIFY viewDraggingChanged)
    // The gallery dialog's card colours in its order, as "#aarrggbb".
    Q_PROPERTY(QStringList galleryColors READ galleryColors CONSTANT)

public:
    // The text types and insert kinds by the values QML passes.
    enum TextType { Paragraph, Heading1, Heading2, Heading3, BulletList, NumberedList, Checkbox, Quote };
    Q_ENUM(TextType)
    enum InsertType {
        Table,
        CalloutInfo,
        CalloutWarning,
        CalloutSuccess,
        CalloutError,
        Code,
        Divider,
        Gallery,
        Kanban
    };
    Q_ENUM(InsertType)

    explicit KnowledgeBlockEditorController(QObject* parent = nullptr);
    ~KnowledgeBlockEditorController() override;

    void classBegin() override { }
    void componentComplete() override;

    QString content() const { return m_content; }
    void setContent(const QString& content);
    BlockListModel* blocks() const { return m_blocks; }
    bool isWide() const { return m_wide; }
    void setWide(bool wide);
    int draggedIndex() const;
    bool endZoneIsDropTarget() const;
    bool hasSelection() const;
    bool marqueeShown() const;
    QPointF marqueeStart() const;
    QPointF marqueeEnd() const;

    // The state behind the views; made on the first content or when QML has
    // set every property.
    KnowledgeBlockEditorState& state();
    // What the editor gives back to store.
    Q_INVOKABLE QString currentContent();
    Q_INVOKABLE int indexOfBlock(const QString& blockId) const;

    // ---- A top-level text block's view ----
    // A change of the field's text; the editor's own text is no edit.
    Q_INVOKABLE void textEdited(int index, const QString& text);
    Q_INVOKABLE void setTextType(int index, int type);
    Q_INVOKABLE void setChecked(int index, bool checked);
    Q_INVOKABLE void cursorMoved(int index, int offset);
    Q_INVOKABLE void focusEntered(int index);
    // A key pressed in the field: the editor's keys (undo, redo, Escape) and
    // the keys that leave the block at its edges. Returns whether it was
    // taken; the field handles the rest. Only top-level blocks (`topLevel`)
    // split, merge and move between blocks.
    Q_INVOKABLE bool textKey(int index, int key, int modifiers, quint32 nativeScanCode, bool autoRepeat,
                             const QString& text, int selectionStart, int selectionEnd, bool topLevel = true);
    // A key that reached the editor outside any field.
    Q_INVOKABLE bool editorKey(int key, int modifiers, quint32 nativeScanCode, bool autoRepeat);
    // Whether the editor claims the key before the window's shortcuts do.
    Q_INVOKABLE bool claimsShortcut(int key, int modifiers, quint32 nativeScanCode) const;

    // ---- The slash menu ----
    Q_INVOKABLE bool opensSlashMenu(const QString& text) const;
    // The commands that match what follows the slash in `text`: each a map
    // of icon, label, subtitle and either textType or insertType (-1 when
    // the other one is set).
    Q_INVOKABLE QVariantList slashCommandsFor(const QString& text) const;
    // The menu's top from its block's top, see slashMenuOffset.
    Q_INVOKABLE qreal slashMenuY(qreal blockTop, qreal menuHeight, qreal visibleHeight) const;
    // A text type: the block is emptied, then takes the type.
    Q_INVOKABLE void chooseSlashTextType(int index, int type);
    // An insert: the block is cut at its caret around the new block.
    Q_INVOKABLE void chooseSlashInsert(int insertType);

    // ---- Blocks of other kinds and nested blocks ----
    Q_INVOKABLE void deleteBlock(int index);
    Q_INVOKABLE void nestedTextEdited(int containerIndex, int column, int position, const QString& text);
    Q_INVOKABLE void setNestedTextType(int containerIndex, int column, int position, int type);
    // A text type from a nested block's slash menu: emptied, then the type.
    Q_INVOKABLE void chooseNestedSlashTextType(int containerIndex, int column, int position, int type);
    Q_INVOKABLE void setNestedChecked(int containerIndex, int column, int position, bool checked);
    Q_INVOKABLE void deleteNestedBlock(int containerIndex, int column, int position);

    // ---- The views of the other kinds ----
    // Each names its block by `row` and, inside a column, by `column` and
    // `position`; `column` is -1 for a top-level block. An edit of a block
    // that is not there (or no longer of that kind) changes nothing.
    // The view's own close button; does nothing inside a column.
    Q_INVOKABLE void closeBlock(int row, int column, int position);
    Q_INVOKABLE void editCalloutText(int row, int column, int position, const QString& text);
    Q_INVOKABLE void editCode(int row, int column, int position, const QString& code);
    Q_INVOKABLE void editTableCell(int row, int column, int position, int cellRow, int cellColumn,
                                   const QString& text);
    Q_INVOKABLE void addTableRow(int row, int column, int position);
    Q_INVOKABLE void addTableColumn(int row, int column, int position);
    // The cell Tab (Shift+Tab: `backward`) moves to from a cell of a grid of
    // `rowCount` by `columnCount`, as [row, column]; empty for none.
    Q_INVOKABLE QVariantList tableCellAfterTab(int rowCount, int columnCount, int cellRow, int cellColumn,
                                               bool backward) const;
    // Divider `divider` of the top-level container at `row` moved by
    // `movement` pixels.
    Q_INVOKABLE void moveColumnDivider(int row, int divider, qreal movement);
    // The columns' layout in `width`: contentWidth, widths and lefts.
    Q_INVOKABLE QVariantMap columnLayout(const QVariantList& ratios, qreal width) const;
    Q_INVOKABLE void renameKanbanBoard(int row, int column, int position, const QString& title);
    Q_INVOKABLE void renameKanbanColumn(int row, int column, int position, const QString& columnId,
                                        const QString& title);
    // Returns the new card's id, empty when the column is gone.
    Q_INVOKABLE QString addKanbanCard(int row, int column, int position, const QString& columnId);
    Q_INVOKABLE void renameKanbanCard(int row, int column, int position, const QString& cardId,
                                      const QString& title);
    // Returns whether the dialog closes: false for a blank title.
    Q_INVOKABLE bool addKanbanColumn(int row, int column, int position, const QString& title);
    Q_INVOKABLE void moveKanbanCard(int row, int column, int position, const QString& cardId,
                                    const QString& toColumnId, int toIndex);
    // `middles` holds each tile's vertical middle, or null for a tile not
    // shown.
    Q_INVOKABLE int kanbanInsertIndex(const QVariantList& middles, qreal dragTop) const;
    // `cardId` empty: a new card. `color` is "#aarrggbb" or empty for none.
    // Returns whether the dialog closes: false for a blank title.
    Q_INVOKABLE bool saveGalleryCard(int row, int column, int position, const QString& cardId, const QString& title,
                                     const QString& description, const QString& color);
    Q_INVOKABLE void deleteGalleryCard(int row, int column, int position, const QString& cardId);
    QStringList galleryColors() const;
    bool viewDragging() const { return m_viewDragging; }
    void setViewDragging(bool dragging);

    // ---- Page actions ----
    Q_INVOKABLE void insertBlockAtEnd(int insertType);
    Q_INVOKABLE void changeCurrentBlockType(int type);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();

    // ---- Rows, drag and drop ----
    Q_INVOKABLE void dragStarted(int index);
    Q_INVOKABLE void dragEnded();
    Q_INVOKABLE void dropOnZone(int from, int zone);
    Q_INVOKABLE void dropOnEdge(int from, int target, bool insertLeft);
    Q_INVOKABLE void deleteFromHandle(int index);

    // ---- Marquee selection, in the editor's coordinates ----
    // `handleRow` is the row whose handle was pressed, -1 for none: such a
    // press starts no marquee; nor does a press on a row's content
    // (`rowBoxes`, as for selectionMoved). Returns whether a marquee started.
    Q_INVOKABLE bool selectionPressed(qreal x, qreal y, int handleRow = -1, const QVariantList& rowBoxes = {});
    // `rowBoxes` holds the content box of every row (a rect, or nothing for
    // a row not laid out).
    Q_INVOKABLE void selectionMoved(qreal x, qreal y, const QVariantList& rowBoxes);
    Q_INVOKABLE void selectionReleased();
    Q_INVOKABLE void clearSelection();

    // Where the list scrolls to bring a new block into sight: its top at
    // kRevealAlignment of the view's height, lifted so that its bottom is in
    // view too when it fits (a board taller than 80 % of the view was cut),
    // its top at the view's top when it does not; within start .. end.
    static constexpr double kRevealAlignment = 0.2;
    Q_INVOKABLE static double revealOffset(double top, double height, double viewHeight, double start, double end);

signals:
    void contentChanged();
    void edited(const QString& content);
    // Focus the text block; put a collapsed caret at `caret`, or at the end
    // of its text when -1.
    void focusRequested(const QString& blockId, int caret);
    void scrollRequested(const QString& blockId);
    void rowStateChanged();
    void selectionChanged();
    void viewDraggingChanged();

private:
    // The top-level text block at `index`, or null.
    const TextBlock* textAt(int index);
    // The text block at `position` of column `column` of the container at
    // `containerIndex`, or null.
    const TextBlock* nestedText(int containerIndex, int column, int position);
    void updateNested(int containerIndex, int column, int position, const TextBlock::Changes& changes);
    static BlockAddress addressOf(int row, int column, int position);
    // The block of kind `Kind` at the address, or null.
    template <typename Kind>
    const Kind* kindAt(int row, int column, int position);
    // Stores `changed` in place of the block at the address unless it equals
    // it or is none.
    template <typename Kind>
    void replace(int row, int column, int position, const std::optional<Kind>& changed, bool debounced);
    // Shows the document and the rows' state after any change, then passes on
    // the outcome's focus and scroll.
    void apply(const EditOutcome& outcome);
    void refreshRows();

    QString m_content;
    bool m_wide = false;
    bool m_viewDragging = false;
    std::unique_ptr<KnowledgeBlockEditorState> m_state;
    BlockListModel* m_blocks;
};

} // namespace orvane
