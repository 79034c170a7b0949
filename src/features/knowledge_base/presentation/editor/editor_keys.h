#pragma once

#include <QString>
#include <Qt>

namespace orvane {

// The key as the editor matches it: Z by where it sits on the keyboard, so
// that undo and redo work under any layout (under a Cyrillic layout the key
// reports a Cyrillic letter); every other key as reported.
int editorKeyOf(int key, quint32 nativeScanCode);

// What a key pressed in a top-level text block does at the block's edges.
enum class TextEdgeKey { none, split, merge, previous, next };

// Enter (any modifiers) splits while the field has a caret; Backspace merges
// an empty block with the caret at 0; Up leaves a collapsed caret at 0, Down
// one at the end. `selectionStart` is -1 while the field has no caret.
TextEdgeKey textEdgeKey(int key, const QString& text, int selectionStart, int selectionEnd);

} // namespace orvane
