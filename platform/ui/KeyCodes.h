#pragma once
// Keys as the screens see them: a virtual-key code and a shift state
// (1 Shift, 2 Ctrl, 4 Alt) at key-down, then the character code at
// key-press. Controls that hand keys to their hosts by reference translate
// Qt's key events with these.

#include <QKeyEvent>

namespace Platform {

enum VirtualKey : int {
    vkBack = 8, vkTab = 9, vkReturn = 13, vkShift = 16, vkControl = 17, vkMenu = 18,
    vkEscape = 27, vkSpace = 32, vkPrior = 33, vkNext = 34, vkEnd = 35, vkHome = 36,
    vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkInsert = 45, vkDelete = 46,
    vkF1 = 112, vkF12 = 123, vkF13 = 124, vkProcessKey = 229,
};

enum ShiftBits : int { shiftShift = 1, shiftCtrl = 2, shiftAlt = 4 };

// The virtual-key code of a Qt key event (0 when there is none).
int VirtualKeyOf(const QKeyEvent* event);
// The shift state of modifiers.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);
// The shift state of a key event; pressing a modifier key itself counts
// (Shift down reports the Shift bit).
int ShiftStateOf(const QKeyEvent* event);
// The character a key press types, as the key-press event carries it:
// Enter 13, Backspace 8, Esc 27, Ctrl+letter its control code (Ctrl+V 22),
// otherwise the first UTF-16 unit of the event's text; 0 for none.
int KeyAsciiOf(const QKeyEvent* event);
// The key code a keyboard gives with a typed character: the character's own
// code for printable ASCII (letters upper case), Space for a blank, none
// (Qt::Key_unknown) for any other character (kana, full-width forms).
int KeyOfCharacter(QChar c);

} // namespace Platform
