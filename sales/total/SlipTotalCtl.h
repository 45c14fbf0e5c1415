#pragma once
// The checkout block of the slip form ("お会計欄", placed as ocxKaikei): the
// seven money fields of the slip, the deposit the customer hands over and
// the change. It computes the whole slip (DenpyoCalk, SlipTotalCalc) and
// writes the summary into header item 1, then shows it.
//
// With the register link on, the clerk types the deposit and presses
// Enter: it is checked against the cash payment (money field 5), the change
// is shown in field 6, and the focus goes to the confirmation field, from
// which the register key (UpdateFncNo) raises DenpyoUpdate.

#include "SlipTotalCalc.h"
#include "SlipTotalU1.h"

#include "FocusMoves.h"

#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;

namespace Ado { class Connection; }
namespace InputFieldCtl { class InputFieldU2; }
namespace Outside { class SysValues; }
namespace Platform { class PropertyBag; }

namespace SlipTotalCtl {

// Business kind, processing kind and the register-link switch as the
// control takes them; the members stay long, since the slip form passes
// its business code as a number (7, 23 and 24 occur besides these values).
// (The meta-object compiler does not read identifiers of Japanese letters.)
#ifndef Q_MOC_RUN
enum enum_Gyoumu_SlipTotalU1 { お買上 = 1, お承り = 2, お渡し = 3, 入金 = 4, お戻し = 5, 承り取消 = 6 };
enum enum_Syori_SlipTotalU1 { 通常 = 0, 修正 = 1, 削除 = 2 };
enum enum_Enabled_SlipTotalU1 { 無し = 0, 有り = 1 };
#endif

class SlipTotalU1 : public SlipControlsApi::SlipTotalU1 {
    Q_OBJECT
public:
    // The start: the shop's slip values (the tax rate) and the control's
    // own connection to the shop database (message 11002 when it cannot be
    // opened; the goods-kind look-up then fails).
    explicit SlipTotalU1(QWidget* parent = nullptr);
    ~SlipTotalU1() override;

    void setGyoumu(long gyoumu) override;
    void setSyori(long syori) override { m_syori = QString::number(syori); }
    void setRegi_Link(long link) override;
    void setAzukarikin_Enable(long on) override;
    void setUpdateFncNo(int key) override { m_updateFncNo = key; }
    void setTranH(SlipControlsApi::TranHPtr tranH) override { m_h = std::move(tranH); }
    void setTranM(SlipControlsApi::TranMPtr tranM) override { m_m = std::move(tranM); }
    void setButtonEnabled(Platform::FuncKeyBar* bar) override;
    void setTaxFlg(int taxFlg) override { m_taxFlg = taxFlg; }
    void setGaitouNashi(bool notInRegister) override { m_gaitouNashi = notInRegister; }
    void setTaoreTax(Common::Currency v) override { m_taoreTax = v; }
    void setTaoreNotTax(Common::Currency v) override { m_taoreNotTax = v; }
    void setTaoreFlg(const QString& v) override { m_taoreFlg = v; }
    void setIntotal_Mny(Common::Currency v) override { m_intotalMny = v; }
    void setSlip_Date(const QDateTime& d) override { m_slipDate = d; }
    void setPlan_Date(const QDateTime& d) override { m_planDate = d; }
    void setHanbai_Kbn(const QString& v) override { m_hanbaiKbn = v; }
    void setTantou_Cd(const QString& v) override { m_tantouCd = v; }
    void setSalesman_1(const QString& v) override { m_salesman1 = v; }
    void setSalesman_2(const QString& v) override { m_salesman2 = v; }
    void setFree1_Str(const QString& v) override { m_free1Str = v; }
    void setFree2_Str(const QString& v) override { m_free2Str = v; }
    void setFree_Cd(int n, int v) override;
    void setProb_NextFlg(bool notFirstPage) override { m_probNextFlg = notFirstPage; }
    void setProb_EndFlg(bool end) override { m_probEndFlg = end; }
    int DenpyoCalk() override;
    void Requery() override;
    void Requery2(long txt0, long txt1, long txt2, long txt3, long txt4, long txt5) override;
    long Mny(int n) const override;
    double zandaka() const override;
    void backup_kaikei() override;
    void restore_kaikei() override;
    void format_kaikei() override;

    // The tax rate read at the start (a fraction).
    double TaxRate() const { return m_taxRate; }
    void setTaxRate(double rate) { m_taxRate = rate; }

    // The persisted values ("ocx_Money", "txt_Money", "txt_Kaknin",
    // "Gyoumu", "UpdateFncNo", "Enabled").
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

    // The goods kind of an item code, read on the control's connection.
    QString prf_GdsKbnGet(const QString& code) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void depositEnter();
    void checkout();
    void depositGotFocus();
    void depositLostFocus();
    void confirmGotFocus();
    void confirmLostFocus();
    void keyClick(int key);
    void message(const char* code);
    void prs_TextSelect(QLineEdit* box);
    void businessKeys();
    // The business kind of the decimal text pust_Gyoumu holds.
    Common::BusinessKind kind() const;
    Common::Currency cashPayment() const;
    void prf_DBconnect();
    void prs_DBclose();

    std::array<InputFieldCtl::InputFieldU2*, 7> ocx_Money{};
    std::array<QLabel*, 7> lblMeisai{};
    QLabel* lblazukari = nullptr;
    QLineEdit* txt_Money = nullptr;
    QLabel* lblKaknin = nullptr;
    QLineEdit* txt_Kaknin = nullptr;
    QMenu* MenuPOP = nullptr;
    QPointer<Platform::FuncKeyBar> Prev_ToolBar;

    QString m_gyoumu;
    QString m_syori = QStringLiteral("0");
    QString m_regiLink, m_azukariEnable;
    bool m_gaitouNashi = false;
    Common::Currency m_taoreTax, m_taoreNotTax, m_intotalMny;
    QString m_taoreFlg;
    QDateTime m_slipDate, m_planDate;
    QString m_hanbaiKbn, m_tantouCd, m_salesman1, m_salesman2, m_free1Str, m_free2Str;
    std::array<int, 4> m_freeCd{};
    int m_updateFncNo = 1;
    int m_taxFlg = 0;
    bool m_probNextFlg = false, m_probEndFlg = false;
    Common::Currency m_azukariMny, m_turiMny;
    SlipControlsApi::TranHPtr m_h;
    SlipControlsApi::TranMPtr m_m;
    std::unique_ptr<Outside::SysValues> m_sysValues;
    double m_taxRate = 0;
    std::array<QString, 7> m_kaikeiBackup;
    QString m_azukariBackup;
    std::unique_ptr<Ado::Connection> m_conn;
    Platform::FocusDetour m_moneyDetour{Platform::FocusDetour::PopUps::Detour};
    Platform::FocusDetour m_kakninDetour{Platform::FocusDetour::PopUps::Detour};
};

} // namespace SlipTotalCtl
