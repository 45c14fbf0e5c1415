#pragma once
// A masked edit box: a mask of "#" digit positions and literal characters,
// the prompt character in every position not yet filled, Text with the
// literals and prompts, ClipText with the entered characters only. Typing
// overwrites the next digit position; anything the mask does not allow is
// refused and reported by ValidationError. Without a mask it is a plain box.

#include "InnerEdit.h"

namespace InputFieldCtl {

class MaskEdit : public InnerEdit {
    Q_OBJECT
public:
    MaskEdit(InnerEditOwner* owner, QWidget* parent);

    QString Mask() const { return m_mask; }
    // Putting a mask on keeps the digits already entered, in order.
    void setMask(const QString& mask);
    QChar PromptChar() const { return m_prompt; }
    void setPromptChar(QChar c);
    // The whole text: with a mask, literals and prompts included. Setting
    // it with a mask fills the digit positions from the text's digits.
    QString Text() const { return text(); }
    void setMaskedText(const QString& text);
    // The entered characters only.
    QString ClipText() const;
    // The display format the host keeps on the box (not used by the box).
    QString Format() const { return m_format; }
    void setFormat(const QString& f) { m_format = f; }

signals:
    void ValidationError(QString& invalidText, int& startPosition);

protected:
    void applyChar(int ch) override;
    void applyDelete(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool isSlot(int i) const { return i >= 0 && i < m_mask.size() && m_mask.at(i) == QLatin1Char('#'); }
    QString blank() const;
    void typeDigit(QChar c);
    void clearRange(int from, int to);
    void toFirstPlace();
    void caretAfterClear(int pos);
    void refuse(const QString& what, int pos);

    QString m_mask;
    QChar m_prompt = QLatin1Char('_');
    QString m_format;
};

} // namespace InputFieldCtl
