#pragma once
// The number field: digits, at most one point and one minus as allowed, a
// digit limit, and the display forms (fixed decimals, zero fill, thousands
// grouping) applied at focus, at Enter and on request; the value read back
// as Integer, Long, Double or Currency.

#include "FieldBase.h"

#include "Currency.h"

namespace InputFieldCtl {

class InputFieldU2 : public FieldBase {
    Q_OBJECT
public:
    explicit InputFieldU2(QWidget* parent = nullptr);

    // Thousands grouping or zero fill on the present text (no decimals).
    void pus_StringFormat();
    // Switching one of the two forms on switches the other off; switching
    // one off at run time shows the plain form at once.
    int FormatKanmaFlg() const { return m_kanma ? -1 : 0; }
    void setFormatKanmaFlg(int value);
    int FormatZEROFlg() const { return m_zero ? -1 : 0; }
    void setFormatZEROFlg(int value);
    int MainasuInFlg() const { return m_mainasu ? -1 : 0; }
    void setMainasuInFlg(int value) { m_mainasu = value != 0; markChanged("MainasuInFlg"); }
    // Decimal places; taken only when below a positive MaxLength.
    int SyousuuInFlg() const { return m_syousuu; }
    void setSyousuuInFlg(int value);

    // The inner box's border, InputAreaBorder: 0 none, 1 flat, 2 3D.
    // Appearance reads 1 unless it is flat and BorderStyle 1 unless it is
    // none; Appearance 1 and BorderStyle 1 both make it 3D.
    int InputAreaBorder() const;
    void setInputAreaBorder(int value);
    int Appearance() const override { return InputAreaBorder() != 1 ? 1 : 0; }
    void setAppearance(int value) override;
    int BorderStyle() const override { return InputAreaBorder() != 0 ? 1 : 0; }
    void setBorderStyle(int value) override;
    // Also the colour that returns when read-only ends.
    void setBackColor(const QColor& color) override;
    // Read-only leaves the border as it is; switching it off gives a flat
    // border back flat and makes any other one 3D.
    void setReadOnly(bool value) override;
    bool MultiLine() const { return false; }
    bool RightToLeft() const { return false; }
    void setRightToLeft(bool) {}

    // The value of the text without its commas: 0 for an empty or
    // non-numeric text; a number beyond the type raises the overflow error
    // (Common::ValueError number 6) instead of reading as 0, so that no
    // caller takes a number it cannot hold for nought.
    qint16 IntValue() const;
    qint32 lngValue() const;
    double dblValue() const;
    Common::Currency curValue() const;

    // Gives the box the focus and selects the whole text when it has text
    // and is enabled, unlocked and visible.
    void TextHanten();

    void ReadProperties(const Platform::PropertyBag& bag) override;
    void WriteProperties(Platform::PropertyBag& bag) const override;

protected:
    // The inner box runs 20 twips past the control's right edge, at the
    // control's height.
    void resizeEvent(QResizeEvent* event) override;
    bool lockedForcedWhileReadOnly() const override { return true; }
    void innerKeyDown(int& keyCode, int shift) override;
    void innerKeyPress(int& keyAscii) override;
    void innerImeCommit(QString& text) override;
    void innerGotFocus() override;
    void innerLostFocus() override;

private:
    // Steps of the key filter that judge one character against a text:
    // 0 when refused.
    int filterChar(int ch, const QString& text, int selStart, const QString& selected) const;
    bool prf_PasteCheck() const;
    // The display forms, on a number that Currency can hold.
    void prs_SyousuuHensyu();
    void prs_ZeroHensyu();
    void prs_KanmaHensyu();
    void prs_HensyuKaijo();
    void prs_EnterKeyProc() override;
    QString prf_ValueText() const;
    // False when the text is a number beyond Currency, the widest value.
    bool prf_ValueFits() const;

    bool m_kanma = false;
    bool m_zero = false;
    bool m_mainasu = false;
    qint16 m_syousuu = 0;
};

} // namespace InputFieldCtl
