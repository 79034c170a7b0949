/*
 * Keeps undo and redo as two stacks of whole texts, with the back of the undo stack as the last
 * recorded state. Undo moves entries to the redo stack, redo moves them back, and recording a new
 * text empties redo. The public calls that change the stacks stop the timer first, so a delayed
 * record cannot land after them.
 */
#include "features/knowledge_base/presentation/editor/editor_undo_history.h"

#include <utility>

namespace orvane {

EditorUndoHistory::EditorUndoHistory(std::unique_ptr<UiTimer> timer, std::function<QString()> currentText)
    : m_timer(std::move(timer)), m_currentText(std::move(currentText))
{
}

EditorUndoHistory::~EditorUndoHistory()
{
    // The timer's callback holds `this`, so it is stopped before the members go.
    cancelPending();
}

void EditorUndoHistory::start(const QString& loaded)
{
    cancelPending();
    m_undo.clear();
    m_redo.clear();
    m_undo.push_back(loaded);
}

void EditorUndoHistory::replaceLatest(const QString& text)
{
    cancelPending();
    if (!m_undo.empty()) {
        m_undo.pop_back();
    }
    // Adjacent snapshots never repeat.
    if (m_undo.empty() || m_undo.back() != text) {
        m_undo.push_back(text);
    }
}

void EditorUndoHistory::recordNow(const QString& text)
{
    cancelPending();
    record(text);
}

void EditorUndoHistory::recordLater()
{
    cancelPending();
    m_timer->start(kDelayMs, [this] { record(m_currentText()); });
}

void EditorUndoHistory::cancelPending()
{
    if (m_timer->isActive()) {
        m_timer->stop();
    }
}

bool EditorUndoHistory::hasPending() const
{
    return m_timer->isActive();
}

void EditorUndoHistory::record(const QString& text)
{
    if (!m_undo.empty() && m_undo.back() == text) {
        return;
    }
    pushUndo(text);
    m_redo.clear();
}

void EditorUndoHistory::pushUndo(const QString& text)
{
    m_undo.push_back(text);
    while (m_undo.size() > static_cast<std::size_t>(kMaxSnapshots)) {
        m_undo.pop_front();
    }
}

std::optional<QString> EditorUndoHistory::undo(const QString& current)
{
    cancelPending();
    if (m_undo.empty()) {
        return std::nullopt;
    }
    // With A, B recorded and C as the current text, undo returns B, keeps both entries and puts C
    // on the redo stack.
    if (current != m_undo.back()) {
        // Edits not recorded yet: undo them first, back to the last snapshot.
        m_redo.push_back(current);
        return m_undo.back();
    }
    // The oldest snapshot stays, as there is nothing before it to return to.
    if (m_undo.size() < 2) {
        return std::nullopt;
    }
    m_redo.push_back(m_undo.back());
    m_undo.pop_back();
    return m_undo.back();
}

std::optional<QString> EditorUndoHistory::redo(const QString& current)
{
    cancelPending();
    if (m_redo.empty()) {
        return std::nullopt;
    }
    // With A recorded, B to redo and A2 typed since, the stack becomes A, A2, B, so undo from B
    // gives A2. record() would not do here, because it empties the redo stack.
    if (m_undo.empty() || current != m_undo.back()) {
        // Edits made since the undo stay reachable by undo rather than lost.
        pushUndo(current);
    }
    QString restored = std::move(m_redo.back());
    m_redo.pop_back();
    pushUndo(restored);
    return restored;
}

} // namespace orvane
