#pragma once

#include "core/animations/ui_timer.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// The block editor's undo and redo snapshots: whole serialized documents.
// A snapshot is recorded after each change, at once or 800 ms after the last
// of a burst of edits; the undo side keeps the latest 50, and its last entry
// is the document as last recorded.
class EditorUndoHistory {
public:
    static constexpr int kMaxSnapshots = 50;
    static constexpr int kDelayMs = 800;

    // `currentText` gives the serialized document when a delayed snapshot
    // is taken.
    EditorUndoHistory(std::unique_ptr<UiTimer> timer, std::function<QString()> currentText);
    ~EditorUndoHistory();

    EditorUndoHistory(const EditorUndoHistory&) = delete;
    EditorUndoHistory& operator=(const EditorUndoHistory&) = delete;

    // Starts the history with the document as loaded.
    void start(const QString& loaded);

    // The document was replaced from outside: `text` takes the place of the
    // latest snapshot, so the change is no step that undo goes back over
    // (into the empty document shown before a late load, say). A pending
    // snapshot of the replaced document is dropped.
    void replaceLatest(const QString& text);

    // Cancels a pending snapshot and records `text` now.
    void recordNow(const QString& text);
    // Cancels a pending snapshot and records the document 800 ms from now.
    void recordLater();
    // Drops a pending snapshot that was not taken yet.
    void cancelPending();
    bool hasPending() const;

    // The document to restore, or none when there is nothing to undo or
    // redo; `current` is the document as it is now, pending edits included,
    // so that undo brings back the document before them.
    std::optional<QString> undo(const QString& current);
    std::optional<QString> redo(const QString& current);

    const std::deque<QString>& undoStack() const { return m_undo; }
    const std::vector<QString>& redoStack() const { return m_redo; }

private:
    void record(const QString& text);
    void pushUndo(const QString& text);

    std::unique_ptr<UiTimer> m_timer;
    std::function<QString()> m_currentText;
    std::deque<QString> m_undo;
    std::vector<QString> m_redo;
};

} // namespace orvane
