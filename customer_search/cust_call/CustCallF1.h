#pragma once
// CustCallF1 "顧客登録　": the roster call-up screen. Staff choose a
// processing kind (新規, 再来, 参照, 削除) and fill in search criteria;
// "01 実行", or Enter on the last item, opens registration for a new
// customer or searches, opening registration for a single match or the
// list of matching customers. The screen hides while registration or the
// list is open and shows again when they close.
//
// When it closes on a store terminal it runs the once-a-day clean-up and
// stamps the business date in GBAKCHK.

#include "CustEntryLink.h"
#include "Dates.h"
#include "Screen.h"

#include <QDate>
#include <QMap>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Ado { class Connection; }
namespace Outside { class BorniteC1; class LazuriteC1; class MasterLibC2; }
namespace SysCommon { class SysCommonC1; class SysCommonC2; class SysCommonC3; }
namespace HitListLib { class HitListC1; }
namespace InputFieldCtl { class InputFieldU1; }
namespace Platform { class FocusMark; }

namespace CustCallApp {

class CustCallU2;

inline const QString kSource = QStringLiteral("CustCall.CustCallH1.funcGetSysStatus");
inline const QString kStartToken = QStringLiteral("qk7tw");

// The once-a-day clean-up: due unless the first GBAKCHK row holds the
// business date; the stamp is written whether the clean-up succeeded or
// not. Nothing at all when the table has no row. A failed clean-up is told
// through messages, titled title.
void DailyCleanup(Ado::Connection& cn, const QDate& businessDate, const QString& title,
                  SysCommon::SysCommonC1& messages);

class CustCallF1 : public Platform::Screen {
    Q_OBJECT
public:
    // The business date is the common services' (a date that cannot be
    // read leaves the zero date). firstOpeningFailed: the start's first
    // opening of the connection failed (the second one opened cn), so the
    // system parameters of that step are not read and keep the values of
    // missing parameters.
    CustCallF1(Ado::Connection* cn, const QString& termcd, bool firstOpeningFailed = false, QWidget* parent = nullptr);
    ~CustCallF1() override;

    HitListLib::HitListC1* hitList() const { return puob_HitListC1.get(); }
    int mode() const { return prin_Mode; }
    // The working store: the terminal's own in mode 1, the one chosen in
    // mode 2 (empty until a store is chosen).
    const QString& storeCode() const { return prst_StoreCD; }

protected:
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildControls();
    void readParameters(bool firstOpeningFailed);
    bool funcGetSysStatus();
    // The box of parameters that cannot be read (11001).
    void reportUnread();
    void prs_SetItemLayout();
    void prs_FormInit();
    void prs_SetSyoriMode(bool newState);
    void cmbProcClick();
    void prs_Clear();
    void prs_Jikkou();
    void prs_Search();
    long prf_InqNoCall();
    long prf_GetRecept(const QString& inquiry);
    void prs_TorikomiSansyo();
    void focusInquiry();
    void lockedSearch();
    bool prf_InputCheck();
    void prs_SetHitList(const QString& store, const QString& otherStore, bool otherSearch);
    void prs_TatenSearch();
    bool prf_SelTaTenpo(QString& otherStore);
    QString prf_GetHonbuCD(const QString& store);
    void prs_SelTenpo();
    void prs_TenpoSansyo();
    void prs_SyoriKbnLock();
    void prs_ItemLock(bool restore);
    void prs_ItemEnable();
    int prf_ChkBirthMD();
    bool birthMonthDayValid() const;
    int prf_ChkBirthDay();
    QString prf_EditCustNo(const QString& number) const;
    QString birthDate() const;   // "yyyy/MM/dd", empty while the mask is empty
    void lock(QWidget* item, bool locked);
    bool isLocked(QWidget* item) const;
    void showAgain();
    void enterOn(QWidget* item);
    int tabOf(QWidget* item) const;
    void setTabIndex(QWidget* item, int index);
    bool custNoFirst() const;
    void prs_CustNoSearch();
    void prs_ProcLock(bool enable);
    QString completedCustNo(const QString& number) const;
    void msg(const QString& code);
    int ask(const QString& code, int buttons);

    Ado::Connection* m_cn;
    // The zero date when the business date cannot be read: the closing
    // clean-up then compares and stamps that date.
    QDate prdt_Kihyobi = Common::ZeroDate();
    QString pust_TermCD;
    QString prst_SiteStoreCD;
    QString prst_StoreCD;
    QString prst_DefFocus;
    QString prst_HochoUse;
    QString pust_HonSitenKBN = QStringLiteral("1");
    long puin_ManageCustNo = 1;
    bool pubo_TorikomiUse = true;
    bool prbo_TatenOK = false;
    int prin_Mode = 1;

    // The common services, made by their names at the start: messages,
    // system parameters (read on the roster's connection), business date.
    std::shared_ptr<SysCommon::SysCommonC1> puob_Message;
    std::shared_ptr<SysCommon::SysCommonC2> puob_SysParm;
    std::shared_ptr<SysCommon::SysCommonC3> puob_Kihyobi;
    std::shared_ptr<HitListLib::CustEntryLink> puob_CustEntryC1;
    std::shared_ptr<HitListLib::HitListC1> puob_HitListC1;
    // The store master, made at the start and read by every step that
    // looks up a store.
    std::shared_ptr<Outside::MasterLibC2> puob_Store;
    std::shared_ptr<Outside::BorniteC1> puob_Recept;
    std::shared_ptr<Outside::LazuriteC1> puob_Torikomi;

    QList<CustCallU2*> lblItem;
    QLabel* lblHaikei = nullptr;
    QLineEdit* txt_RCinqNO = nullptr;
    QComboBox* cmb_Proc = nullptr;
    QLineEdit* txt_CSbCode = nullptr;
    QComboBox* cmb_Gengou = nullptr;
    QLineEdit* txt_CSbDate = nullptr;
    InputFieldCtl::InputFieldU1* txt_CSkname = nullptr;
    InputFieldCtl::InputFieldU1* txt_CSname = nullptr;
    QComboBox* cmb_Sex = nullptr;
    InputFieldCtl::InputFieldU1* txt_CStelCD = nullptr;
    QRadioButton* chktel = nullptr;
    QRadioButton* chkphone = nullptr;
    QRadioButton* chkinfo = nullptr;
    InputFieldCtl::InputFieldU1* txt_CScno = nullptr;
    InputFieldCtl::InputFieldU1* txt_CSno = nullptr;
    InputFieldCtl::InputFieldU1* txt_GdsNm = nullptr;
    InputFieldCtl::InputFieldU1* txt_HochoNo = nullptr;
    QList<QWidget*> m_tab;   // the items in tab order
    // The frame round the text field that holds the focus.
    std::unique_ptr<Platform::FocusMark> m_focusMark;
    QMap<QWidget*, bool> m_saved;
    QString m_savedFocus;
    bool m_searching = false;
    bool m_custNoSearching = false;
    bool m_focusedOnce = false;
};

} // namespace CustCallApp
