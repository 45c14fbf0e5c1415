#pragma once
// Text measured and cut in Shift-JIS (CP932) bytes, as field lengths are
// counted everywhere: ASCII and half-width katakana take one byte, other
// characters two. A character Shift-JIS cannot hold (and a character
// outside the BMP) counts two bytes, like any full-width one. Cuts never
// split a character: one that would be split is left out.
//
// The byte widths come from the C library's CP932 converter once per
// process; the measuring functions are table look-ups, cheap enough for
// every key press.

#include <QByteArray>
#include <QString>

namespace Common {

// Bytes of one UTF-16 unit (a surrogate half counts 1, so a pair counts 2).
int SjisWidth(QChar c);
// LenB: the text's length in Shift-JIS bytes.
int LenB(const QString& text);
// LeftB: the leading characters that fit in `bytes` bytes.
QString LeftB(const QString& text, int bytes);
// RightB: the trailing characters that fit in `bytes` bytes.
QString RightB(const QString& text, int bytes);
// MidB: the characters lying wholly within bytes start .. start+bytes-1
// (start counts from 1; bytes < 0 means to the end). A character cut at
// either end is left out.
QString MidB(const QString& text, int start, int bytes = -1);
// InStrB: the byte position (from 1) of `find` in `text` at or after byte
// `start`; 0 when absent. An empty `find` gives `start`.
int InStrB(const QString& text, const QString& find, int start = 1);
// LeftB, then blanks up to exactly `bytes` bytes (fixed-width columns).
QString PadRightB(const QString& text, int bytes);

// True when every character has a Shift-JIS form.
bool IsSjisText(const QString& text);
// The Shift-JIS bytes of a text; a character without a form becomes "?".
QByteArray ToSjis(const QString& text);
// Text from Shift-JIS bytes; an invalid byte becomes U+FFFD.
QString FromSjis(const QByteArray& bytes);

} // namespace Common
