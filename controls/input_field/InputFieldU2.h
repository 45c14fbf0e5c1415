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
    void setMainasuInFlg(int value) { m_mainasu = value != 0; }
    // Decimal places; taken only when below a positive MaxLength.
    int SyousuuInFlg() const { return m_syousuu; }
    void setSyousuuInFlg(int value);
    int IMEMode() const { return m_imeMode; }
    void setIMEMode(int mode);

    // The value of the text without its commas: 0 for an empty or
    // non-numeric text; a number beyond the type raises the overflow error
    // (Common::ValueError number 6) instead of reading as 0.
    qint16 IntValue() const;
    qint32 lngValue() const;
    double dblValue() const;
    Common::Currency curValue() const;

    // Gives the box the focus and selects the whole text when it has text
    // and is enabled, unlocked and visible.
    void TextHanten();

protected:
    bool flattenWhileReadOnly() const override { return false; }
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
    // The display forms; prs_SyousuuHensyu returns false when the number is
    // beyond Currency (the text is then left as typed).
    bool prs_SyousuuHensyu();
    void prs_ZeroHensyu();
    void prs_KanmaHensyu();
    void prs_HensyuKaijo();
    void prs_EnterKeyProc() override;
    QString prf_ValueText() const;

    bool m_kanma = false;
    bool m_zero = false;
    bool m_mainasu = false;
    qint16 m_syousuu = 0;
    int m_imeMode = 3;
};

} // namespace InputFieldCtl
