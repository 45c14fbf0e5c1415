#pragma once
// The payment-lines control of the slip form (ocxInMny): the money taken on
// a slip, one entry row (money kind, partner code, instalments, first
// month, memo, amount) above a grid of the payment lines. Every row of the
// grid is also a line of the slip's shared line collection (section "3"):
// the money kinds "71" to "89" and "91", and the bad-debt write-off, which
// is a row of kind 74 with the line "62" that carries its tax. The control
// keeps the balance still to be paid in step with its rows and raises
// DenpyoCalk after every change of them, NextControl when the entry ends.

#include "SlipPayU1.h"  // the interface, sales/controls_api

#include "Currency.h"
#include "FocusMoves.h"

#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class QComboBox;
class QFocusEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;

namespace Ado { class Connection; }
namespace InputFieldCtl { class InputFieldU2; }
namespace Outside { class SysValues; }
namespace Platform { class FlexGrid; class PropertyBag; }
namespace SlipCodeField { class MasterCtlU5; }

namespace SlipPayCtl {

// Business kinds and input switch as the control takes them (the
// meta-object compiler does not read identifiers of Japanese letters).
#ifndef Q_MOC_RUN
enum enum_Gyoumu_SlipPayU1 { お買上 = 1, お承り = 2, お渡し = 3, 売掛入金 = 4, お戻し = 5, 承り取消 = 6, 受注入金 = 7 };
enum enum_Enabled_SlipPayU1 { 入力 = 0, 入力不可 = 1 };
#endif

// The source of the control's messages.
inline const QString kSource = QStringLiteral("SlipPay");

class SlipPayU1 : public SlipControlsApi::SlipPayU1 {
    Q_OBJECT
public:
    explicit SlipPayU1(QWidget* parent = nullptr);
    ~SlipPayU1() override;

    // ---- the slip form's members ----
    void setGyoumu(long gyoumu) override;
    void setInputState(long state) override;
    // Enabled: the input switch by its enumeration (another value is only
    // stored); the widget's own setEnabled(bool) stays as it is.
    using QWidget::setEnabled;
    void setEnabled(enum_Enabled_SlipPayU1 state) { setInputState(state); }
    void setNyukinZan(Common::Currency v) override { pucy_NyukinZan = v; }
    void setTotal_NyukinZan(Common::Currency v) override { pucy_TotalNyukinZan = v; }
    void setKzeiMny(Common::Currency v) override { pucy_KzeiMny = v; }
    void setNotKzeiMny(Common::Currency v) override { pucy_NotKzeiMny = v; }
    // The key numbers and the confirmed flag are design data: each let marks
    // its key as changed (PropertyChanged).
    void setUpdateFncNo(int key) override;
    void setLineDelFncNo(int key) override;
    void setSansyoFncNo(int key) override;
    void setKakuteiFncNo(int key) override;
    int KakuteiFncNo() const override { return puin_KakuteiFncNo; }
    QString KakuteiFlg() const override { return pust_KakuteiFlg; }
    void setKakuteiFlg(const QString& flg) override;
    void setProtctLine(int lines) override { puin_ProtctLine = lines; }
    void setEndFlg(bool end) override { pubo_EndFlg = end; }
    bool EndFlg() const override { return pubo_EndFlg; }
    void setProb_EndFlg(bool end) override { pubo_ProbEndFlg = end; }
    void setProb_NextFlg(bool flg) override { pubo_ProbNextFlg = flg; }
    void setTranH(SlipControlsApi::TranHPtr tranH) override { puob_TranH = std::move(tranH); }
    void setTranM(SlipControlsApi::TranMPtr tranM) override { puob_TranM = std::move(tranM); }
    void setNyukin_History(SlipControlsApi::NyukinPtr hist) override { puob_NyukinHistory = std::move(hist); }
    void setButtonEnabled(Platform::FuncKeyBar* bar) override;
    QString TaoreFlg() const override { return pust_TaoreFlg; }
    void setTaoreFlg(const QString& flg) override { pust_TaoreFlg = flg; }
    Common::Currency TaoreTax() const override { return pucy_TaoreTax; }
    Common::Currency TaoreNotTax() const override { return pucy_TaoreNotTax; }
    void Requery() override;
    void MeisaiClr() override;
    void FieldClear() override;
    bool KinsyuReady() override;

    // Values the host and the tests read back.
    QString InputState() const { return pust_Enabled; }
    Common::Currency NyukinZan() const { return pucy_NyukinZan; }
    // The money kinds offered: list texts and codes.
    QStringList KinsyuNames() const;
    QList<int> KinsyuCodes() const;

    // Design data of the host form; InitProperties sets up a control newly
    // placed on a form.
    void InitProperties();
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

signals:
    // A design-data key whose value changed.
    void PropertyChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A focus event of a field: its got- and lost-focus rules, unless the
    // event only follows a box or a pop-up over the field.
    void fieldFocus(QObject* watched, QFocusEvent* event);
    // Screen and start.
    void buildScreen();
    void prs_GridInit();
    void endOfLife();
    // Money kinds and the connection.
    int prf_KinsyuSet();
    // A list that failed is read again once per entry into the control.
    void prs_KinsyuRetry();
    // The focus of the slip's window is in the control: the payment lines
    // are being entered, whether or not the window is active.
    bool inEntry() const;
    // The focus moved from old to now: an entry ends when it leaves the
    // control for another field of the window.
    void entryLeft(QWidget* old, QWidget* now);
    int prf_ToriinKbn(const QString& code);
    int prf_DBconnect();
    void prs_DBclose();
    // The store.
    void prs_GridSet(bool editMode, int row);
    void prs_MeisaiSet(const QString& mode, int row);
    void prs_GridSelect();
    void prs_LineDelete();
    void prs_NyukinMeisaiDel();
    void prs_TaoreUndo(Common::Currency rowAmount);
    void prs_GoukeiCalc();
    // The kind, partner, count, month, memo and amount of the input line emptied.
    void prs_InputClear();
    void prs_FieldInit();
    void prs_DetailLock();
    void prs_NyukinEnd();
    // Entry.
    void cmb_Kinsyu_Enter();
    void cmb_Kinsyu_Click();
    void cmb_Kinsyu_Change();
    void cmb_Kinsyu_GotFocus();
    void cmb_Kinsyu_LostFocus();
    void code_Enter(SlipCodeField::MasterCtlU5* field, int tab);
    void code_KeyPress(SlipCodeField::MasterCtlU5* field, int& ascii);
    void txt_SellMny_Enter();
    bool txt_SellMny_KeyPress(const QString& ch);
    void txt_NyukinMemo_GotFocus();
    void txt_SellMny_GotFocus();
    void txt_SellMny_LostFocus();
    void grdDetail_GotFocus();
    void grdDetail_LostFocus();
    void keyClick(int key);
    bool prf_InputCheck(int fromTab, int toTab);
    int prf_ListFind(const QString& text) const;
    void prs_NextFocus();
    void prs_PrevFocus();
    void prs_Sansyo();
    void prs_KomonoNyukin();
    void prs_TaoreKeisan();
    bool komonoMode() const;
    QWidget* fieldAt(int tab) const;
    int tabOf(QWidget* w) const;
    int itemData(int index) const;
    void lock(QFrame* frame, QWidget* field, bool open);
    void showMessage(const QString& code);
    void setKey(int key, bool on);
    QString tradeCode(const QString& meisai);
    // The slip's lines; a host that has not handed them in yet gets the
    // object error (91) under the source given.
    SaleTranLib::SaleTranC3& lines(const char* procedure) const;

public:
    // ---- state (names kept for the support staff) ----
    int puin_UpdateFncNo = 1;
    int puin_LineDelFncNo = 3;
    int puin_SansyoFncNo = 4;
    int puin_KakuteiFncNo = 7;
    QString pust_Gyoumu = QStringLiteral("0");
    QString pust_Enabled = QStringLiteral("0");
    Common::Currency pucy_NyukinZan;
    Common::Currency pucy_TotalNyukinZan;
    Common::Currency pucy_KzeiMny;
    Common::Currency pucy_NotKzeiMny;
    Common::Currency pucy_TaoreTax;
    Common::Currency pucy_TaoreNotTax;
    QString pust_TaoreFlg;
    int puin_ProtctLine = 0;
    QString pust_KakuteiFlg = QStringLiteral("0");
    bool pubo_ProbNextFlg = false;
    bool pubo_ProbEndFlg = false;
    bool pubo_EndFlg = false;
    double pudb_TaxRate = 0;
    int puin_TaoreMode = 0;
    int pulg_TaoreRow = 0;
    bool pubo_EditMode = false;
    int pulg_EditRow = 0;
    double pudb_TaoreRate = 0;
    Common::Currency pucy_TaoreKzei, pucy_TaoreHontai, pucy_TaoreTaxMny;
    std::array<QString, 50> pust_KinsyuCd, pust_KinsyuName;
    int pulg_KinsyuCnt = 0;
    // The last load of the money kinds failed: the list is not the master's.
    bool pubo_KinsyuFailed = false;
    // The failed list was read again in this entry of the control: a focus
    // that comes back from the failure's box does not read it again.
    bool pubo_KinsyuRetried = false;
    int puin_DelKeyFlg = 0;

private:
    // The amount a row opened for change gave back to the balance, taken
    // off again when the change is left without storing.
    Common::Currency m_editGiveBack;
    SlipControlsApi::TranHPtr puob_TranH;
    SlipControlsApi::TranMPtr puob_TranM;
    SlipControlsApi::NyukinPtr puob_NyukinHistory;
    std::unique_ptr<Outside::SysValues> puob_SysValues;
    std::unique_ptr<Ado::Connection> puob_Connection;
    QPointer<Platform::FuncKeyBar> Prev_ToolBar;
    // The focus events of the money kind, the memo, the amount and the
    // first month, with a box, another program in front and the field's
    // own list or menu told apart.
    Platform::FocusDetour m_kinsyuDetour{Platform::FocusDetour::PopUps::Detour};
    Platform::FocusDetour m_memoDetour{Platform::FocusDetour::PopUps::Detour};
    Platform::FocusDetour m_sellDetour{Platform::FocusDetour::PopUps::Detour};
    Platform::FocusDetour m_monthDetour{Platform::FocusDetour::PopUps::Detour};

    QFrame* fra_Kinsyu = nullptr;
    QComboBox* cmb_Kinsyu = nullptr;
    QFrame* fra_Torihiki = nullptr;
    SlipCodeField::MasterCtlU5* ocx_Torihiki = nullptr;
    QFrame* fra_NyukinKaisu = nullptr;
    SlipCodeField::MasterCtlU5* ocx_NyukinKaisu = nullptr;
    QFrame* fra_StrMonth = nullptr;
    InputFieldCtl::InputFieldU2* ocx_StrMonth = nullptr;
    QFrame* fra_NyukinMemo = nullptr;
    QLineEdit* txt_NyukinMemo = nullptr;
    QLineEdit* txt_SellMny = nullptr;
    Platform::FlexGrid* grdDetail = nullptr;
    QLabel* lblGoukei = nullptr;
    // The right button's menu on the code, month and amount fields: it keeps
    // the edit menu (with its paste) away; its one item does nothing.
    QMenu* MenuPOP = nullptr;
};

} // namespace SlipPayCtl
