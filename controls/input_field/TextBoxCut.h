#pragma once
// The cut a multi-line text box gets on Enter and on leaving it: the
// blanks at both ends of the whole text go (line breaks, tabs and the
// full-width blank stay, so a blank line or a line of blanks inside the
// text is kept), then the text is cut to its Shift-JIS bytes without
// splitting a character. The caret keeps its place in the text that
// stays, so an Enter typed after the cut makes its new line where it was
// typed.

class QPlainTextEdit;

namespace InputFieldCtl {

// True when the box's text changed.
bool CutTextByte(QPlainTextEdit* box, int bytes);

} // namespace InputFieldCtl
