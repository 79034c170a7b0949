#include "features/knowledge_base/presentation/editor/editor_keys.h"

namespace orvane {
namespace {

// The scan code of the Z key (the first key left of X on the bottom row).
#if defined(Q_OS_WIN)
constexpr quint32 kZScanCode = 0x2C;
#else
constexpr quint32 kZScanCode = 52; // X11 and Wayland key code
#endif

} // namespace

int editorKeyOf(int key, quint32 nativeScanCode)
{
    if (nativeScanCode == kZScanCode) {
        return Qt::Key_Z;
    }
    return key;
}

TextEdgeKey textEdgeKey(int key, const QString& text, int selectionStart, int selectionEnd)
{
    const bool collapsed = selectionStart == selectionEnd;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return selectionStart >= 0 ? TextEdgeKey::split : TextEdgeKey::none;
    case Qt::Key_Backspace:
        return collapsed && selectionStart == 0 && text.isEmpty() ? TextEdgeKey::merge : TextEdgeKey::none;
    case Qt::Key_Up:
        return collapsed && selectionStart == 0 ? TextEdgeKey::previous : TextEdgeKey::none;
    case Qt::Key_Down:
        return collapsed && selectionStart == text.size() ? TextEdgeKey::next : TextEdgeKey::none;
    default:
        return TextEdgeKey::none;
    }
}

} // namespace orvane
