#pragma once
// The customer form "顧客登録": one customer's base record on tab 0, the
// sixteen free items on tab 1, the impressions on tab 6; tabs 3 to 5 hand
// the customer to the history screens. The registration class
// (CustEntryC1) loads the form for one customer (Load) in one of four
// kinds: new, revisit, reference, delete. "01 更新" checks the base page
// and saves the whole customer in one transaction; "03 削除" deletes in
// delete mode; "12 中断" or the close box leaves. The form raises Unload
// once when it closes; ReturnValue then tells how: -1 the start failed, 0
// saved or deleted, 1 list key, 2 exit.

#include "CustEntryH1.h"
#include "Screen.h"

#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <array>
#include <exception>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;
class QTimer;

namespace Ado { class Connection; }
namespace InputFieldCtl { class InputFieldU3; class InputFieldU4; }
namespace Outside { class MasterLibC6; class CLYRA_IF; class NephriteC1; class AgateC1; class FeldsparC1; class RecordLock;
                    class CustInfoReader; class ReceptCustUpdate; class LastVisitInfo; class CustLinkUpdate; }
namespace CustLookupLib { class CustLookupC2; }
namespace ReferrersLib { class ReferrersC1; }
namespace HearingLogLib { class HearingLogC1; }

namespace CustEntryLib {

class CustEntryC2;
class CustEntryU1;
class CustUniqueKey;
class CustFamily;
class OlivineC1;

class CustEntryF1 : public Platform::Screen {
    Q_OBJECT
public:
    // The form of the registration on connection cn; the hearing-aid slip
    // check asks on a connection of its own to slipCheckConnection (empty:
    // the database of cn).
    CustEntryF1(CustEntryH1& module, Ado::Connection* cn, const QString& slipCheckConnection = {},
                QWidget* parent = nullptr);
    ~CustEntryF1() override;

    Ado::Connection* ObjConnect() const { return m_cn; }
    CustUniqueKey* ObjUnique() const { return m_unique.get(); }
    // The choice of a family's representative (none while family
    // management is off or the form is not loaded); the registration class
    // gives the form a new one at every load.
    CustFamily* ObjFamily() const { return m_family.get(); }
    void setObjFamily(std::unique_ptr<CustFamily> family);
    // The history screens of tabs 3 to 5; the registration class sets
    // them (no history screen opens until then).
    void setHistoryScreens(HistoryScreenMaker maker) { m_historyMaker = std::move(maker); }
    // The postal data (the settings' file when none is set).
    void setPostal(std::unique_ptr<OlivineC1> postal);
    // The reader of the definitions (tests give one that cannot be read).
    void setDefine(std::unique_ptr<Outside::MasterLibC6> define);

    // What the registration class hands the form once: the terminal's
    // record lock (a customer the form switches to is locked with it) and
    // the shop's area setting.
    void setRecordLock(Outside::RecordLock* lock) { puob_Lock = lock; }
    void setArea(const QString& area) { pust_Area = area; }
    // Where the customer number recorded on a slip is read; null: the slip
    // import's free text 1.
    void setSlipCustomerNo(std::shared_ptr<SlipCustomerNumber> reader) { puob_SlipCustomerNo = std::move(reader); }
    // What the registration class hands the form at each ShowForm: who
    // called; the start has not yet ended nor the customer number been
    // offered.
    void Opening(qint32 yobiMoto);
    // The form offers the slip's customer number when it next activates.
    void OfferCustomerNo() { pubo_CustNoOffer = true; }
    void setKakusyuShiryo(qint16 value) { puin_KakusyuShiryo = value; }
    void setStartFlg(bool value) { pubo_StartFlg = value; }
    // What the form hands back: the customer was saved (1) or not (0), the
    // start is under way, the slip was linked at the load.
    qint16 UPDATE_FLG() const { return puin_UpdateFlg; }
    bool START_FLG() const { return pubo_StartFlg; }
    bool SlipLinked() const { return pubo_SlipLinked; }
    // The link took the slip the screens were opened with into the
    // eyeglass history (again into its examination, or as a new one).
    bool SlipTakenIntoGlasses() const { return m_slipTakenIntoGlasses; }

    // Starts the form for the customer of the module: false when the start
    // failed (ReturnValue -1; the form then closes at its first showing).
    bool Load();
    qint32 ReturnValue() const { return pulg_ReturnValue; }
    // Closes the loaded form as every closing does; Unload follows.
    void UnloadForm() { unload(); }
    // The open tab.
    int currentTab() const;

    // The text's length in Shift-JIS bytes: one for a single-byte character
    // (half-width katakana included), two for any other.
    void LenByte(const QVariant& text, qint16& length) const;
    // Clears the ticked purchase marks (key 09 on a purchase box).
    void prs_ClearBuy();

    // The checks of the base page: true when a field is wrong (its message
    // shown and the focus on it).
    bool prf_InputCheck();
    // Copies the screen into the shared customer object.
    void prs_SetDataBase();
    void prs_SetDataFree1();
    void prs_SetDataSyokan();
    // Saves the customer (closes the form on success).
    void prs_Update();
    // The slip the screens were opened with: its reception record, its
    // sales slip, lens order, goods picture and face picture into the
    // customer. 0 linked (also when the clerk declined to take a known slip
    // again), -1 the reception was not taken over or the link failed.
    qint32 prf_ExecRenkei();
    // The face picture of the slip into the work folder (index: the
    // eyeglass examination holding the slip, 0 another history, -1 new).
    qint32 prf_GetPictureFile(qint32 index);
    // Key 09 "素顔": shows the customer's face picture.
    void prs_Fase();
    // The face-picture system learns the saved customer under its unique
    // key: 0 done, -1 failed (shown), 1 nothing to do.
    qint32 prf_UpdateLyraInfo(const QString& lyraKey);
    // The picture shown ("yyyymm\<key>_<history>"), empty for none.
    QString pictureTag() const { return m_pictureTag; }
    // The eyeglass history let go of the picture shown (its examination
    // was deleted).
    void clearPictureTag() { m_pictureTag.clear(); }
    // The add-in of the customer loaded (null without the add-in).
    Outside::AgateC1* puob_Addin() const { return puob_AgateC1.get(); }

    // A test's hook run inside the save's transaction, after the customer
    // was written and before the commit: a failure it raises rolls back.
    void setSaveProbe(std::function<void()> probe) { m_saveProbe = std::move(probe); }
    // A test's hook run as each guarded procedure of the form begins, with
    // the procedure's name: a failure it raises is that procedure's.
    void setStepProbe(std::function<void(const QString&)> probe) { m_stepProbe = std::move(probe); }

signals:
    // Raised first as the form starts for a customer (Load).
    void FormLoad();
    void Unload();
    // The form switched to another customer (the key and kind of the
    // module): the shared customer object is to be read for it.
    void GetCustom();

protected:
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void activatedAgain() override;

private:
    void Form_Initialize(const QString& slipCheckConnection);
    void buildControls();
    void buildBase(QFrame* f);
    void buildFree(QFrame* f);
    QLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top, int width);
    QLineEdit* edit(QWidget* parent, const QString& name, int left, int top, int width, int maxLength);
    int msg(const QString& code, int buttons = 0, const QString& title = {});

    // Start-up.
    void prs_SetTabTitle();
    void prf_SetContactKBN();
    void prf_SetBuyTitle();
    void prf_SetFreeTitle();
    void setFreeField(int index, const QString& kind);
    void prs_SetDisplayBase();
    void displayBase();
    void prs_SetDisplayFree1();
    void prs_SetDisplaySyokan();
    void prs_ContactVisible(bool visible);
    void prs_SyokanNotice();
    void prs_ToolbarChange();
    void toolbarChange();
    // The steps of each activation: the names over the tabs, the first
    // field of the page, the slip's customer number.
    void formActivate();
    void prs_SetTabFocus();
    void prs_CustNoOffer();

    // Fields.
    bool onEnter(QWidget* w);
    bool filterChar(QWidget* w, const QString& text);
    void kanaLostFocus();
    void showNameLabels();
    bool kanaHasDoubleByte() const;
    void cleanBlanks();
    void kanjiConverted();
    bool syokanKey(const QString& text);
    void syokanEnter();
    static constexpr int kSyokanBytes = 8000;
    void birthdayEnter();
    void telEnter(int index);
    void zipEnter();
    void prs_SerachAddress(const QString& zip);
    // The shop whose codes a code field lists (a property of the field).
    static constexpr const char* kCodeStore = "StoreCD";
    int codeLookUpList(QLineEdit* field);
    void tikuLostFocus();
    bool freeTake(int index, bool entered);
    void freeAddToTotal(int index);
    static QString freeDate(const QString& typed);
    static QString freeSigned(const QString& typed);
    static bool freeFits(const QString& kind, const QString& text);
    bool freeTotalFits(int index) const;
    bool freeItemRefused();
    bool baseDateRefused();
    // The check of the free items when their page is left by the list key
    // or Page Up/Down: each item is checked as it is left, so this one
    // always passes (0).
    qint32 prf_FreeItemCheck() const { return 0; }
    QString birthdayText() const;
    static bool telKeyCheck(const QString& tel);

    // Tabs and the history screens.
    void tabClicked(int tab);
    void showTab(int tab);
    void openHistory(int tab);
    void historyClosed();
    void historyFailed(const QString& routine, ProcKind kind, const std::exception& e);
    int m_historyTab = 0;

    // Keys.
    void prs_Delete();
    qint32 prf_ReferredCheck();
    qint32 prf_UniqueKeyUpdate();
    bool writeCustomer(QStringList& moved);
    QString pictureFolder(const QString& kind) const;
    QStringList workPictures() const;
    QStringList transferPictures();
    void leave();
    // The pictures taken for this customer while the form was open (those
    // of other customers stay).
    void dropWorkPictures();
    void showFamilyCode(bool shown);
    QString kanaSurname() const;
    void prs_FamilyKbnClick(int index);
    void familyCdLostFocus();
    void prs_BuyLabelClick(int index);
    bool familyMemberCheck();
    qint32 prf_FamilyList();
    void prs_FamilyReferrals();
    void closeReferrers();
    void prs_HearingLogLoad();
    void prs_Hocho();
    void closeHearingLog();
    // Key 3's family list of a family: its answer (0 the clerk stopped),
    // nothing when the list could not be made (said so).
    std::optional<qint32> prf_IoliteFamilyList(Common::CustomerKey familyKey);
    // Key 3 of a new or revisited customer: the customers of the same name,
    // from which the clerk takes the family the customer joins.
    void prs_SameNameFamily();
    void prfm_FeldsparC1_funcMuchCbaseListEnd();
    void closeSameNameList();
    void prs_SameNameListLoad();
    // Key 10: the referrer list, or the add-in window when there is one.
    void prs_Nephrite();
    void prs_Addin();
    void prs_AddinLoad();
    void closeNephrite();
    void closeAddin();
    // The customer's picture as the form starts; a picture file of a name
    // under the picture root only.
    void prs_StartPicture();
    QString pictureFile(const QString& folder, const QString& name) const;
    // The picture of an examination: taken but not yet saved, else stored
    // (the order given by `workFirst`), else among the goods pictures. The
    // base page shown again (`workFirst`) asks the screens' goods-picture
    // component and raises its failure to be made.
    QString examPicture(const QString& name, bool workFirst) const;
    // The base page shown again: the picture follows the examinations,
    // which a history screen may have given a picture.
    void prs_RefreshPicture();
    // Key 02 "ﾊｰﾄﾞｺﾋﾟｰ": the form printed as it stands.
    void prs_HardCopy();
    void prs_SetDisplayFree2();
    void prs_SetDataFree2();
    void prf_NewestSave();
    QString puf_GetCustomNo(const QString& birthday, qint32 sex);
    void prs_Ruikei();
    void ruikei();
    void prs_DM();
    void dm();
    void prs_List();
    bool prf_Exit();
    bool prf_ChangeCheck() const;
    qint32 prf_SansyoAddress();
    void prs_Sansyo();
    bool duplicateNameLookUp();
    void fillAddress();
    void unload();
    void releaseCustomerLinks();

    CustEntryH1& m;
    Ado::Connection* m_cn;
    std::unique_ptr<CustUniqueKey> m_unique;
    std::unique_ptr<CustFamily> m_family;
    std::unique_ptr<OlivineC1> m_postal;
    std::unique_ptr<Outside::MasterLibC6> m_define;
    std::unique_ptr<CustLookupLib::CustLookupC2> puob_CustLookupC2;
    CustEntryC2* puob_CustEntryC2 = nullptr;
    HistoryScreenMaker m_historyMaker;
    std::unique_ptr<HistoryScreen> m_history;
    std::function<void()> m_saveProbe;
    std::function<void(const QString&)> m_stepProbe;
    void probe(const QString& procedure) const
    {
        if (m_stepProbe)
            m_stepProbe(procedure);
    }
    std::shared_ptr<Outside::CLYRA_IF> prob_LyraIF;
    QString m_pictureTag;
    bool linkSlip();
    void showPicture(const QString& file, const QString& tag);
    std::unique_ptr<ReferrersLib::ReferrersC1> puob_ReferrersC1;
    std::unique_ptr<HearingLogLib::HearingLogC1> puob_HearingLogC1;
    std::shared_ptr<Outside::NephriteC1> puob_NephriteC1;
    std::shared_ptr<Outside::FeldsparC1> prfm_FeldsparC1;
    std::shared_ptr<Outside::AgateC1> puob_AgateC1;

    qint32 pulg_ReturnValue = 0;
    // The customer's own picture name as loaded.
    QString pust_JpegPath;
    bool prbo_Loading = false;
    bool m_unloaded = true;
    QString prst_CustomNO;
    // The numbering's address key, handed to the address choice.
    QString prst_AddressKey = QStringLiteral("1");
    // The representative chosen for a family member (its unique key).
    // The family the customer shown belongs to when he is a member of
    // another one; 0 after the load.
    double prdb_FamilyKey = 0;
    QString m_familyCdShown;
    // The kana name was entered since the load or the last duplicate check:
    // leaving it checks for a customer of the same name.
    bool m_kanaCheck = false;
    // A dialog of the form itself was shown over it: the form's next
    // activation takes the steps of the activation again.
    bool m_ownDialogShown = false;
    // The slip was in an eyeglass examination and the clerk took it again.
    bool m_glassReimport = false;
    bool m_slipTakenIntoGlasses = false;
    Outside::RecordLock* puob_Lock = nullptr;
    QString pust_Area;
    qint32 pulg_YobiMoto = emMeiboYobi;
    qint16 puin_KakusyuShiryo = 0;
    qint16 puin_UpdateFlg = 0;
    bool pubo_StartFlg = false;
    bool pubo_CustNoOffer = false;
    // The customer number recorded on the slip the form was opened with
    // (offered for the customer number when the form next activates).
    QString pust_SalesCustomNO;
    std::shared_ptr<SlipCustomerNumber> puob_SlipCustomerNo;
    // The slip the form was opened with was linked at the load.
    bool pubo_SlipLinked = false;
    // The reception side of that slip: its reader and link are made as the
    // slip is linked and handed to the imports and the save's link records;
    // the visit and slip links are made at the save's first use.
    std::shared_ptr<Outside::CustInfoReader> puob_CustInfo;
    std::shared_ptr<Outside::ReceptCustUpdate> puob_ReceptLink;
    std::shared_ptr<Outside::LastVisitInfo> puob_VisitLink;
    std::shared_ptr<Outside::CustLinkUpdate> puob_CustLink;
    QString prst_Key9Caption;
    bool prbo_Key9Enabled = false;
    std::array<QString, 7> pust_TabTitle;

    QTabBar* tab_Control = nullptr;
    QFrame* fra_Base = nullptr;
    QFrame* fra_Free = nullptr;
    QFrame* fra_Free2 = nullptr;
    QFrame* fra_Syokan = nullptr;
    QLabel* lbl_KanaNM = nullptr;
    QLabel* lbl_KanjiNM = nullptr;
    QLabel* lbl_InputSyokan = nullptr;
    QTimer* tmr_MsgBlink = nullptr;
    QFont m_noticeFont;
    QFrame* fra_CustomNO = nullptr;
    QLineEdit* txt_CustomNO = nullptr;
    QLineEdit* txt_KaruteNo = nullptr;
    QLineEdit* txt_KanaNM = nullptr;
    QLineEdit* txt_KanjiNM = nullptr;
    QComboBox* cmb_Sex = nullptr;
    InputFieldCtl::InputFieldU4* txt_Birthday = nullptr;
    std::array<QLineEdit*, 3> txt_Tel{};
    QComboBox* cmb_ContactKBN = nullptr;
    QLineEdit* txt_ContactRemarks = nullptr;
    std::array<QLabel*, 18> lbl_Base{};
    QLineEdit* txt_Email = nullptr;
    QLineEdit* txt_ZipCD = nullptr;
    std::array<QLineEdit*, 3> txt_Address{};
    QLineEdit* ocx_TikuCD = nullptr;
    QLabel* lbl_TikuNM = nullptr;
    QComboBox* cmb_FamilyKBN = nullptr;
    QLineEdit* ocx_FamilyCD = nullptr;
    QLabel* lbl_FamilyCD = nullptr;
    std::array<InputFieldCtl::InputFieldU3*, 2> ocx_VisitDate{};
    QComboBox* cmb_DM = nullptr;
    QLineEdit* txt_License = nullptr;
    std::array<QCheckBox*, 16> chk_Buy{};
    QLabel* lbl_Buy0 = nullptr;           // the heading of the purchase marks
    std::array<QLabel*, 16> lbl_Buy{};    // the titles of chk_Buy, 1 to 16
    QLineEdit* txt_Remarks = nullptr;
    std::array<QLineEdit*, 16> txt_Free{};
    int m_freeWidth = 0;  // a free item's field as designed, in pixels
    std::array<QLabel*, 16> lbl_Free{};
    std::array<QLabel*, 16> lbl_FreeNM{};
    std::array<CustEntryU1*, 3> ocx_Free17to19{};
    QPlainTextEdit* txt_Syokan = nullptr;
    QLabel* img_Picture = nullptr;
    // The form as captured for the hard copy (never shown).
    QLabel* Picture1 = nullptr;
};

} // namespace CustEntryLib
