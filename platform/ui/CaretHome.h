#pragma once
// A date box of digit places (a line edit with an input mask) whose caret
// goes to its first place when the clerk's edit leaves it with no digit:
// Backspace, Delete, Ctrl+X, a cut or an undo from the edit menu. Qt leaves
// the caret where the last place was cleared, so the digits typed next would
// fill the box from its middle and the rest would be lost. An edit that
// leaves a digit keeps Qt's caret: the clerk goes on where the clearing
// began. A box the screen clears (clear, setText) takes no part in this:
// clear puts the caret at the start already.
//
//   txt_CSbCode->setInputMask(QStringLiteral("99月99日;_"));
//   Platform::CaretHomeWhenEmptied(txt_CSbCode);

class QLineEdit;

namespace Platform {

// For the life of box.
void CaretHomeWhenEmptied(QLineEdit* box);

} // namespace Platform
