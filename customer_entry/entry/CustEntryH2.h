#pragma once
// What the customer screens share of their helpers.
//
// The creation of an outside component by its programmatic name: a
// component that cannot be made raises the error again under the source
// "CreateObject Function", its description naming the component on its
// first line, for the caller's own handler to show. Nothing half made is
// ever returned.
//
// The input helpers every customer screen uses: Enter as Tab, select-all,
// lengths and cuts in Shift-JIS bytes, the key filters (a refused key comes
// back as 0) and the collapse of repeated characters.
//
// The re-order question of the history screens.

#include "ComError.h"
#include "CreateNamed.h"
#include "MessageService.h"

#include <QString>

#include <memory>

class QLineEdit;

namespace CustEntryLib { struct CustEntryH1; }

namespace CustEntryLib::CustEntryH2 {

// Moves the focus on from the field that holds it, as the Tab key does.
void pus_SendTab();
// Selects the whole text of the box.
void pus_SelectAll(QLineEdit* box);
// Trims the box's text and cuts it to at most maxBytes bytes without
// splitting a two-byte character.
void pus_CutTextByte(QLineEdit* box, qint32 maxBytes);
qint32 puf_AnsiLenB(const QString& text);
// The characters within the first n bytes; from byte start (from 1), count
// bytes or to the end when count < 0.
QString puf_AnsiLeftB(const QString& text, qint32 n);
QString puf_AnsiMidB(const QString& text, qint32 start, qint32 count = -1);
// The key typed passes when text and it fit in maxBytes; Enter, Esc,
// Backspace and 0 always pass.
qint32 puf_KeyByteLimit(const QString& text, qint32 key, qint32 maxBytes);
// Digits, Backspace, Esc and Enter pass, with "." when dotAllowed is
// non-zero; "-"; "+", "-" and "."; "/" for a date.
qint32 puf_KeyNumDot(qint32 key, qint16 dotAllowed);
qint32 puf_KeyNumMinus(qint32 key);
qint32 puf_KeyNumSign(qint32 key);
qint32 puf_KeyDate(qint32 key);
// Every run of c in the text collapsed into one.
QString puf_CutRepeat(const QString& text, QChar c);

// Whether history historyNo of a kind (1 eyeglasses, 2 contact lenses) of
// the customer may be re-ordered ("04 再手配"): 0 it may; 1 it may not, or
// order import is off (no checker); -1 another kind, or the check could not
// run. An error of the check is shown here and answers 0.
qint32 puf_JudgReOrder(const CustEntryH1& m, qint32 kind, qint32 historyNo);

template <class T>
std::shared_ptr<T> CreateObject(const QString& progId)
{
    return Outside::CreateNamed<T>(progId);
}

// The history screens' creation: a component that cannot be made is
// reported at once in its own box titled "CreateObject Function" (the
// number, the component's name and the failure), and nothing comes back.
// The caller keeps nothing, so that its next use tries again; its use of
// what was not made fails in its own handler (Made).
template <class T>
std::shared_ptr<T> CreateObjectShown(const QString& progId)
{
    try {
        return CreateObject<T>(progId);
    } catch (const Platform::ComError& e) {
        Platform::ErrorMsgBox(e.Number(), e.Description(), e.Source());
        return nullptr;
    }
}

// A component the caller uses: one that was not made raises "object
// variable not set" (91) to the caller's handler.
template <class T>
T& Made(const std::shared_ptr<T>& component)
{
    if (!component)
        throw Platform::ComError(91, Platform::ObjectNotSetText());
    return *component;
}

} // namespace CustEntryLib::CustEntryH2
