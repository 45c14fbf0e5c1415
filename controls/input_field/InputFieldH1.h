#pragma once
// What the input fields share: Enter as Tab, the modifier-key test, the
// Shift-JIS byte helpers and the field library's message box.

#include <QString>

namespace InputFieldCtl::InputFieldH1 {

// Sends one Tab keystroke to whatever has the focus when the event loop
// next runs, so it moves the focus on exactly as a Tab key would. Two calls
// move two steps.
void pus_SendTabKey();

// Lets pending window messages run (the posted Tab among them).
void pus_DoEvents();

// The modifier-key test of PusbKeyDelFlg: true (and keyCode zeroed) when
// the key is blocked. shift: 1 Shift, 2 Ctrl, 4 Alt.
bool prf_KeyDelCheck(int& keyCode, int shift, int flag);

// True when keyCode is one of the Ctrl clipboard letters V, F, H, C, X.
bool IsCtrlClipboardKey(int keyCode);

// Length of text in Shift-JIS bytes.
int prf_AnsiLenB(const QString& text);
// Bytes start .. start+length-1 (from 1) of the Shift-JIS form; to the end
// when length < 0. Never splits a double-byte character: the result holds
// no more than length bytes.
QString prf_AnsiMidB(const QString& text, int start, int length = -1);

// The platform beep of a refused character.
void Beep();

// A plain message box through the message service.
int MsgBox(const QString& text, int style, const QString& title);

// Range checks of the 16-bit settings: values outside raise the runtime's
// overflow error (number 6) to the caller.
qint16 ToInteger(long value);

} // namespace InputFieldCtl::InputFieldH1
