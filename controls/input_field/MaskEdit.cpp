/*
 * Keeps a line of text in step with a mask: while a mask is set, the text built here has the
 * mask's length, so one index serves both. Keys, pasted text and input method commits arrive in
 * applyChar, where digits go on to typeDigit and the rest is handled as an editing code, a literal
 * to step over or a refusal. Clearing writes prompts back instead of removing characters, which
 * keeps the literals in place. With an empty mask the work passes to InnerEdit.
 */
#include "MaskEdit.h"

#include "InputFieldH1.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>

namespace InputFieldCtl {

MaskEdit::MaskEdit(InnerEditOwner* owner, QWidget* parent)
    : InnerEdit(owner, parent)
{
}

QString MaskEdit::blank() const
{
    QString t = m_mask;
    for (int i = 0; i < t.size(); ++i)
        if (isSlot(i))
            t[i] = m_prompt;
    return t;
}

void MaskEdit::setMask(const QString& mask)
{
    // The digits must be read before m_mask changes, because ClipText finds them by the old mask.
    // "12/3_" under "##/##" gives "123", which a new mask "####" shows as "123_".
    const QString digits = ClipText();
    m_mask = mask;
    if (m_mask.isEmpty()) {
        setText(digits);
        return;
    }
    setMaskedText(digits);
}

void MaskEdit::setPromptChar(QChar c)
{
    // Read while the old prompt is still set; afterwards ClipText would take the old prompts for
    // entered characters.
    const QString digits = ClipText();
    m_prompt = c;
    if (!m_mask.isEmpty())
        setMaskedText(digits);
}

void MaskEdit::setMaskedText(const QString& t)
{
    if (m_mask.isEmpty()) {
        setText(t);
        return;
    }
    // A text shaped as the mask keeps its positions (prompts stay prompts);
    // any other text gives its digits to the positions in order.
    QString out = blank();
    // With the mask "##/##", "1_/23" is shaped and keeps its gap, while "12345" has no slash in
    // third place, so its digits are dealt out as "12/34" and the 5 is dropped.
    if (t.size() == m_mask.size()) {
        bool shaped = true;
        for (int i = 0; i < t.size() && shaped; ++i)
            if (!isSlot(i) && t.at(i) != m_mask.at(i))
                shaped = false;
        if (shaped) {
            for (int i = 0; i < t.size(); ++i)
                if (isSlot(i) && t.at(i).isDigit() && t.at(i).unicode() < 128)
                    out[i] = t.at(i);
            setText(out);
            if (out == blank())
                toFirstPlace();
            return;
        }
    }
    int slot = 0;
    for (const QChar c : t) {
        if (c.unicode() < '0' || c.unicode() > '9')
            continue;
        while (slot < m_mask.size() && !isSlot(slot))
            ++slot;
        if (slot >= m_mask.size())
            break;
        out[slot++] = c;
    }
    setText(out);
    if (slot == 0)
        toFirstPlace();
}

// After a key cleared places: the caret stays where the clearing began,
// and a box left with no digit at all puts it at its first place, so that
// the digits typed next fill the box from its start.
void MaskEdit::caretAfterClear(int pos)
{
    if (text() == blank())
        toFirstPlace();
    else
        setCursorPosition(pos);
}

void MaskEdit::toFirstPlace()
{
    // An emptied box takes the next digit typed: the caret goes to the
    // first place, not past the last literal where the text was set.
    int pos = 0;
    while (pos < m_mask.size() && !isSlot(pos))
        ++pos;
    setCursorPosition(pos);
}

QString MaskEdit::ClipText() const
{
    const QString t = text();
    if (m_mask.isEmpty())
        return t;
    QString clip;
    for (int i = 0; i < t.size() && i < m_mask.size(); ++i)
        if (isSlot(i) && t.at(i) != m_prompt)
            clip += t.at(i);
    return clip;
}

void MaskEdit::refuse(const QString& what, int pos)
{
    QString invalid = what;
    // Handlers receive references to these local copies, so whatever they write there is dropped.
    int start = pos;
    emit ValidationError(invalid, start);
    InputFieldH1::Beep();
}

void MaskEdit::clearRange(int from, int to)
{
    QString t = text();
    for (int i = from; i < to && i < t.size(); ++i)
        if (isSlot(i))
            t[i] = m_prompt;
    setText(t);
}

void MaskEdit::typeDigit(QChar c)
{
    int pos = selStart();
    // The selection is cleared before a place is sought, so it stays cleared even when no position
    // follows and the digit is refused.
    if (hasSelectedText()) {
        const int len = selLength();
        clearRange(pos, pos + len);
    }
    while (pos < m_mask.size() && !isSlot(pos))
        ++pos;
    if (pos >= m_mask.size()) {
        refuse(text() + c, int(text().size()));
        return;
    }
    QString t = text();
    t[pos] = c;
    setText(t);
    ++pos;
    while (pos < m_mask.size() && !isSlot(pos))
        ++pos;
    setCursorPosition(pos);
}

void MaskEdit::applyChar(int ch)
{
    if (m_mask.isEmpty()) {
        InnerEdit::applyChar(ch);
        return;
    }
    // A read-only box still lets the copy code through.
    if (isReadOnly() && ch != 3)
        return;
    const QChar c(char16_t(ch & 0xffff));
    if (ch >= '0' && ch <= '9') {
        typeDigit(c);
        return;
    }
    switch (ch) {
    case 13:
    case 27:
        return;
    case 8: {
        if (skipEdit())
            return;
        if (hasSelectedText()) {
            const int s = selStart();
            clearRange(s, s + selLength());
            caretAfterClear(s);
            return;
        }
        // Backspace steps left over literals: in "12/34" with the caret at 3 it clears the 2 at
        // index 1 and leaves the caret there.
        int pos = cursorPosition() - 1;
        while (pos >= 0 && !isSlot(pos))
            --pos;
        if (pos < 0)
            return;
        clearRange(pos, pos + 1);
        caretAfterClear(pos);
        return;
    }
    case 22: {
        const QString clip = QApplication::clipboard()->text();
        // Digits are typed one by one from the caret and blanks are skipped. The first other
        // character stops the paste but keeps what went in: "1a2" enters the 1 only, and the whole
        // clipboard text is reported.
        for (const QChar d : clip) {
            if (d.unicode() >= '0' && d.unicode() <= '9')
                typeDigit(d);
            else if (!d.isSpace()) {
                refuse(clip, selStart());
                break;
            }
        }
        owner()->innerAfterPaste();
        return;
    }
    case 3:
        copy();
        return;
    case 24: {
        const int s = selStart();
        copy();
        clearRange(s, s + selLength());
        caretAfterClear(s);
        return;
    }
    default:
        break;
    }
    if (ch < 32)
        return;
    // A literal typed where it stands moves past it; anything else is refused.
    const int pos = cursorPosition();
    if (pos < m_mask.size() && !isSlot(pos) && m_mask.at(pos) == c) {
        setCursorPosition(pos + 1);
        return;
    }
    refuse(QString(c), pos);
}

void MaskEdit::applyDelete(QKeyEvent* event)
{
    if (m_mask.isEmpty() || isReadOnly()) {
        InnerEdit::applyDelete(event);
        return;
    }
    const int s = selStart();
    if (hasSelectedText()) {
        clearRange(s, s + selLength());
    } else {
        // Delete looks to the right: in "12/34" with the caret at 2 it clears the 3 behind the
        // slash. Past the last position clearRange finds nothing to clear.
        int pos = s;
        while (pos < m_mask.size() && !isSlot(pos))
            ++pos;
        clearRange(pos, pos + 1);
    }
    caretAfterClear(s);
}

void MaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (inputBlocked()) {
        event->accept();
        return;
    }
    if (m_mask.isEmpty() || event->commitString().isEmpty()) {
        InnerEdit::inputMethodEvent(event);
        return;
    }
    QString commit = event->commitString();
    // The owner gets the commit by reference and may change it before its characters pass through
    // applyChar under the same rules as typed keys.
    owner()->innerImeCommit(commit);
    for (const QChar c : commit)
        applyChar(c.unicode());
    event->accept();
}

} // namespace InputFieldCtl
