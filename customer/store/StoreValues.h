#pragma once
// Internal: the value rules the customer object uses, taken from the value
// kernel (common/values) and the message service (platform/dialogs) in one
// place, with the property rules of the history records built on them.

#include "ComError.h"
#include "Remembered.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace CustStoreLib::Val {

// The answers of one rule over texts, kept by text (Remembered.h).
using CustUpdateLib::Remembered;

// Numeric text as Common::IsNumeric judges it (the empty text is not numeric).
bool IsNum(const QString& text);
// A text that reads as a date.
bool IsDate(const QString& text);
// The moment a date text denotes (time of day included); empty when it is
// not a date.
std::optional<QDateTime> DateValue(const QString& text);
// A date text written "yyyy/mm/dd"; empty when it is not a date.
QString DateText(const QString& text);

// Conversions of numeric text; text that is not numeric raises a type
// mismatch (13), a value out of range an overflow (6).
double Dbl(const QString& text);
float Sng(const QString& text);
// Numeric text as a single, anything else 0.
inline float SngOrZero(const QString& text);
qint32 Lng(const QString& text);      // whole number, halves to even
qint16 Int(const QString& text);      // whole number, halves to even

// Format patterns ("0000", "+0.00;-0.00;+0.00", "#,##0", ...).
QString Fmt(const QString& numericText, const QString& pattern);
QString Fmt(double value, const QString& pattern);
// The general number format: the number without a pattern ("1,200.50" -> "1200.5").
QString General(const QString& numericText);
QString General(double value);
// Numeric text in the general number format, anything else empty; kept
// like Pattern's answers.
QString GeneralOrEmpty(const QString& text);
// A single-precision number as text ("1.2", not "1.20000005").
QString SngText(float value);

// The first count Shift-JIS bytes of a text.
QString LeftB(const QString& text, int count);

// Leading and trailing blanks (spaces) removed.
QString Trim(const QString& text);

// Shows an OK-only message box without an icon.
void MessageBox(const QString& text, const QString& title);
// The message of an error caught by a member with an error handler: the
// number, " : " and the description, titled "Class:member Kind".
void ShowError(const Platform::ComError& e, const QString& title);
void ShowError(const std::exception& e, const QString& title);

// Runs f under an error handler: an error is shown with ShowError under
// title and the answer is false. The title is made text only when an error
// is shown.
template <class F>
bool Guarded(const char* title, F&& f)
{
    try {
        f();
        return true;
    } catch (const Platform::ComError& e) {
        ShowError(e, QString::fromUtf8(title));
    } catch (const std::exception& e) {
        ShowError(e, QString::fromUtf8(title));
    }
    return false;
}

// Raises the record's own flag when one of its lines reads changed (the
// flag then stays raised until the record's set clears it).
template <class Lines>
bool LatchLines(bool& flag, const Lines& lines)
{
    if (lines) {
        for (const auto& line : *lines)
            if (line->ChangeDataFLG())
                flag = true;
    }
    return flag;
}

[[noreturn]] void RaiseTypeMismatch();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseInvalidUseOfNull();

inline float SngOrZero(const QString& text) { return IsNum(text) ? Sng(text) : 0.0f; }

// ---- property rules of the history records ----------------------------
// A set that marks: store value and raise flag when it differs from held.
inline void Mark(QString& held, const QString& value, bool& flag)
{
    if (held != value) {
        flag = true;
        held = value;
    }
}
// The same for a value made for the set (a rule's answer): it is moved in.
inline void Mark(QString& held, QString&& value, bool& flag)
{
    if (held != value) {
        flag = true;
        held = std::move(value);
    }
}
// Numeric text rewritten with a pattern, anything else empty. The rule
// depends on the text and the pattern alone, and a customer's values repeat
// (the same powers, distances and codes in every examination), so the
// answers are kept per pattern and a text met before is not read again.
QString Pattern(const QString& value, const char* pattern);
// Numeric text without its blanks, anything else empty.
inline QString Trimmed(const QString& value) { return IsNum(value) ? Trim(value) : QString(); }
// Numeric text unchanged, anything else empty.
inline QString Number(const QString& value) { return IsNum(value) ? value : QString(); }
// The date rule: a date is stored "yyyy/mm/dd" unless the held text denotes
// the same moment; anything else empties the held text.
void SetDate(QString& held, const QString& value, bool& flag);

// Get rules.
inline QString Numeric(const QString& held) { return IsNum(held) ? held : QString(); }
inline QString DateOrEmpty(const QString& held) { return IsDate(held) ? held : QString(); }
// Numeric and not 0 in single precision.
QString NonZero(const QString& held);
// Numeric and not 0 as a 32-bit whole number.
QString WholeNonZero(const QString& held);

// Index checks of the per-eye and per-sight properties (error 9).
int Eye(int index);       // 1..2 -> 0..1
int Sight(int index);     // 1..3 -> 0..2

} // namespace CustStoreLib::Val
