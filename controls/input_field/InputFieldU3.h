#pragma once
// The date field: a date typed as digits with or without "/" in the
// layout of InKBN, checked and rewritten by DateCHK, which also keeps the
// last accepted date in intnen, IntTuki, IntHi, StrDate and SetDate.

#include "DateText.h"
#include "FieldBase.h"

namespace InputFieldCtl {

class InputFieldU3 : public FieldBase {
    Q_OBJECT
public:
    // HensyuKBN: 1 with "/", 2 without. Minyuryoku: -1 an empty text
    // passes DateCHK, 0 it does not.
    explicit InputFieldU3(QWidget* parent = nullptr);

    // Selects the whole text and gives the box the focus; does nothing when
    // the text is empty or the box cannot take the focus (hidden, disabled).
    void TextHanten();

    int InKBN() const { return m_inKbn; }
    void setInKBN(long value) { m_inKbn = InputFieldH1ToInteger(value); markChanged("InKBN"); }
    int HensyuKBN() const { return m_hensyuKbn; }
    void setHensyuKBN(long value) { m_hensyuKbn = InputFieldH1ToInteger(value); markChanged("HensyuKBN"); }
    int Minyuryoku() const { return m_minyuryoku; }
    void setMinyuryoku(long value) { m_minyuryoku = InputFieldH1ToInteger(value); markChanged("Minyuryoku"); }
    // Never saved: marks nothing.
    void setNoUseDisableColor(bool value) { m_noUseDisableColor = value; }

    // The last accepted date; the host may set them too (nothing checks).
    // The year is saved under "IntNen".
    int intnen() const { return m_intnen; }
    void setIntnen(int v) { m_intnen = v; markChanged("IntNen"); }
    int IntTuki() const { return m_intTuki; }
    void setIntTuki(int v) { m_intTuki = v; markChanged("IntTuki"); }
    int IntHi() const { return m_intHi; }
    void setIntHi(int v) { m_intHi = v; markChanged("IntHi"); }
    QString StrDate() const { return m_strDate; }
    void setStrDate(const QString& v) { m_strDate = v; markChanged("StrDate"); }
    QDate SetDate() const { return m_setDate; }
    void setSetDate(const QDate& v) { m_setDate = v; markChanged("SetDate"); }

    // Checks strArg in the layout of InKBN; on success stores the date and
    // rewrites the box in the layout of HensyuKBN. A date before 1753 is
    // refused before anything is stored.
    bool DateCHK(const QString& strArg);
    // Days in month IntTuki of year intnen (0 when they are no month).
    int GetMatsubi() const;
    // Rewrites the box from the stored parts.
    void Datehensyu();

    // Width and height are saved with the rest, in twips.
    void ReadProperties(const Platform::PropertyBag& bag) override;
    void WriteProperties(Platform::PropertyBag& bag) const override;

protected:
    void innerKeyDown(int& keyCode, int shift) override;
    void innerKeyPress(int& keyAscii) override;
    void innerKeyUp(int& keyCode, int shift) override;
    void innerImeCommit(QString& text) override;
    void innerGotFocus() override;
    void innerLostFocus() override;
    bool keepInnerEnabled() const override { return m_noUseDisableColor; }
    bool appearanceLetSetsRestore() const override { return false; }
    bool lockedForcedWhileReadOnly() const override { return true; }
    bool innerLetsAre16Bit() const override { return true; }

private:
    static qint16 InputFieldH1ToInteger(long value);
    // Character and length filter of one typed key: 0 when refused.
    int prs_DateKeyCheck(const QString& text, int selLength, int k, int limit) const;
    bool prf_CtrlKeyCheck() const;
    bool prf_PasteCheck() const;
    void prs_EnterKeyProc() override;
    // The date of text as DateCHK would take it, without side effects.
    std::optional<DateParts> judge(const QString& text) const;

    qint16 m_inKbn = 1;
    qint16 m_hensyuKbn = 1;
    qint16 m_minyuryoku = -1;
    bool m_noUseDisableColor = false;
    bool prblDateChk = false;
    QString prstNen, prstTuki, prstHi;
    int m_intnen = 0, m_intTuki = 0, m_intHi = 0;
    QString m_strDate;
    QDate m_setDate = QDate(1899, 12, 30);
};

} // namespace InputFieldCtl
