#include "KeyCodes.h"

namespace Platform {

int VirtualKeyOf(const QKeyEvent* event)
{
    const int k = event->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;                       // 65..90, as the letter codes
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;                       // 48..57
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vkF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vkBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vkTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vkReturn;
    case Qt::Key_Shift: return vkShift;
    case Qt::Key_Control: return vkControl;
    case Qt::Key_Alt: return vkMenu;
    case Qt::Key_Escape: return vkEscape;
    case Qt::Key_Space: return vkSpace;
    case Qt::Key_PageUp: return vkPrior;
    case Qt::Key_PageDown: return vkNext;
    case Qt::Key_End: return vkEnd;
    case Qt::Key_Home: return vkHome;
    case Qt::Key_Left: return vkLeft;
    case Qt::Key_Up: return vkUp;
    case Qt::Key_Right: return vkRight;
    case Qt::Key_Down: return vkDown;
    case Qt::Key_Insert: return vkInsert;
    case Qt::Key_Delete: return vkDelete;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    default: break;
    }
    // Characters without a key of their own (typed kana, symbols) arrive as
    // a processed key, as from an input method.
    if (!event->text().isEmpty())
        return vkProcessKey;
    return 0;
}

int ShiftStateOf(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= shiftShift;
    if (modifiers & Qt::ControlModifier)
        s |= shiftCtrl;
    if (modifiers & Qt::AltModifier)
        s |= shiftAlt;
    return s;
}

int ShiftStateOf(const QKeyEvent* event)
{
    int s = ShiftStateOf(event->modifiers());
    if (event->type() == QEvent::KeyPress) {
        switch (event->key()) {
        case Qt::Key_Shift: s |= shiftShift; break;
        case Qt::Key_Control: s |= shiftCtrl; break;
        case Qt::Key_Alt: s |= shiftAlt; break;
        default: break;
        }
    }
    return s;
}

int KeyAsciiOf(const QKeyEvent* event)
{
    const int k = event->key();
    switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0;
    default: break;
    }
    if ((event->modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return k - Qt::Key_A + 1;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const ushort c = text.at(0).unicode();
    if (c < 32 || c == 127)
        return 0;
    return c;
}

int KeyOfCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u > 0x20 && u < 0x7f)
        return QChar(u).toUpper().unicode();
    if (u == 0x20)
        return Qt::Key_Space;
    return Qt::Key_unknown;
}

} // namespace Platform
