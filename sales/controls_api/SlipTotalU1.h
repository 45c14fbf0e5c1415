#pragma once
// The checkout control of the slip form (ocxKaikei): computes the slip's
// amounts into header item 1 and shows them in six money fields, with the
// deposit and the change.

#include "SlipControlHost.h"

#include "Currency.h"

#include <QDateTime>
#include <QWidget>

namespace SlipControlsApi {

class SlipTotalU1 : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void setGyoumu(long gyoumu) = 0;
    virtual void setSyori(long syori) = 0;
    // 1 shows the cash-payment and change fields.
    virtual void setRegi_Link(long link) = 0;
    // 1 deposit entry on, 0 off.
    virtual void setAzukarikin_Enable(long on) = 0;
    // The key that registers the slip (the control switches it on).
    virtual void setUpdateFncNo(int key) = 0;
    virtual void setTranH(TranHPtr tranH) = 0;
    virtual void setTranM(TranMPtr tranM) = 0;
    virtual void setButtonEnabled(Platform::FuncKeyBar* bar) = 0;
    virtual void setTaxFlg(int taxFlg) = 0;
    virtual void setGaitouNashi(bool notInRegister) = 0;
    virtual void setTaoreTax(Common::Currency v) = 0;
    virtual void setTaoreNotTax(Common::Currency v) = 0;
    virtual void setTaoreFlg(const QString& v) = 0;
    virtual void setIntotal_Mny(Common::Currency v) = 0;
    virtual void setSlip_Date(const QDateTime& d) = 0;
    virtual void setPlan_Date(const QDateTime& d) = 0;
    virtual void setHanbai_Kbn(const QString& v) = 0;
    virtual void setTantou_Cd(const QString& v) = 0;
    virtual void setSalesman_1(const QString& v) = 0;
    virtual void setSalesman_2(const QString& v) = 0;
    virtual void setFree1_Str(const QString& v) = 0;
    virtual void setFree2_Str(const QString& v) = 0;
    virtual void setFree_Cd(int n, int v) = 0;  // Free1_Cd .. Free4_Cd
    void setFree1_Cd(int v) { setFree_Cd(1, v); }
    void setFree2_Cd(int v) { setFree_Cd(2, v); }
    void setFree3_Cd(int v) { setFree_Cd(3, v); }
    void setFree4_Cd(int v) { setFree_Cd(4, v); }
    virtual void setProb_NextFlg(bool notFirstPage) = 0;
    virtual void setProb_EndFlg(bool end) = 0;
    // Computes the slip from TranH, TranM and the values given; -1 when
    // it could not (the control has said why).
    virtual int DenpyoCalk() = 0;
    // Shows the totals of header item 1.
    virtual void Requery() = 0;
    // Shows six values in money fields 0 to 5 (purchase, tax, total, paid,
    // balance, cash).
    virtual void Requery2(long txt0, long txt1, long txt2, long txt3, long txt4, long txt5) = 0;
    // Money fields 0 to 5 (n 1..6; 2 is the tax), 7 the deposit, 8 the change.
    virtual long Mny(int n) const = 0;
    long Mny1() const { return Mny(1); }
    long Mny2() const { return Mny(2); }
    long Mny3() const { return Mny(3); }
    long Mny4() const { return Mny(4); }
    long Mny5() const { return Mny(5); }
    long Mny6() const { return Mny(6); }
    long Mny7() const { return Mny(7); }
    long Mny8() const { return Mny(8); }
    // Money field 4, the balance.
    virtual double zandaka() const = 0;
    virtual void backup_kaikei() = 0;
    virtual void restore_kaikei() = 0;
    virtual void format_kaikei() = 0;

signals:
    void MeisaiRequery();
    void DenpyoUpdate();
};

} // namespace SlipControlsApi
