#pragma once
// The eyeglass history form: the customer's examinations one page at a
// time (slip number, date, codes, lens data, naked sights, the 8 x 17
// prescription grid edited through one overlay editor per column) with the
// goods bought with each, in the customer sales control. It edits the
// shared customer object only; the customer form saves it.

#include "GlassHistoryMemory.h"
#include "HistoryFormBase.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace CustSalesCtl { class CustSalesU1; }
namespace InputFieldCtl { class InputFieldU3; class InputFieldU5; }
namespace Outside { class CLYRA_IF; class GarnetC2; class JasperC1; class KyaniteC1; class TopaziteC1; }
namespace Platform { class FlexGrid; }

namespace Ado { class Connection; }

namespace CustEntryLib {

class CustEntryF6 : public HistoryFormBase {
    Q_OBJECT
public:
    CustEntryF6(CustEntryH1& module, GlassHistoryMemory& memory);
    ~CustEntryF6() override;

    void setOrderTorikomi(bool on) { m_orderTorikomi = on; }
    // The order link switch is accepted and not kept; the order data's
    // connection is kept for the opener and not used by the form.
    void setOrderRenkei(bool) {}
    void setOrderDBConnect(Ado::Connection* cn) { m_orderDBConnect = cn; }
    void setWebOrder(bool on) { m_webOrder = on; }
    void setGenbutsu(bool on) { m_genbutsu = on; }

protected:
    void formLoad() override;
    void formActivate() override;
    qint32 prf_InputCheck() override;
    void takeScreenBack() override;
    void commitEditors() override;
    void commitForTabChange() override;
    bool prf_Exit() override;
    ShownHistory shownHistory() const override;
    void takeGoodsLinesBack() override { prs_GetMeisai(); }
    QWidget* firstField() const override;
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Field = InputFieldCtl::InputFieldU5;

    void buildControls();

    // Pages.
    void prs_SetDisplay();
    void fillScreen();
    void prs_ClearDisplay();
    void prs_GetDisplay();
    void prs_GetMeisai();
    void prf_SetGlassKindTitle();
    void prs_GenbutsurenkeiLayout();
    void prs_FuncKeySet();
    void prs_FuncKeyEnabled();
    void prs_FuncKeyReset();
    void prs_AddHistory();
    void prs_MoveHistory(int direction);
    void prs_MoveHistoryTo(int page);
    void prs_Delete();
    // The history viewer: kinds 0 to 3 a prescription purpose, 6 the sales.
    void prs_KenganSansyo(qint16 kind);
    // The look-up list of the code field that has the focus.
    void prs_Sansyo();
    bool isCodeField(QWidget* field) const;
    void storeLeft();
    bool showCodeName(QLineEdit* field);
    // Shows the name of staff code i from the staff master; false when the
    // master has no such code.
    bool showStaffName(int i);
    // Enter in the slip number: the slip, lens order, goods picture and
    // face picture of a 13-digit number into the examinations.
    void txt_DenpyoNO_KeyPress();
    // The examination's picture; the web lens order into the examination.
    void prs_PicSet();
    void prs_PicGet();
    void prs_WebOrderTorikomi();
    // Key 5 "05 取込み" with order import on: the order system's lens order
    // of the examination shown into its first line.
    void prs_OrderDosuTorikomi();
    // Whether an order may be taken in: order import or web order on and
    // the first line of the examination shown still empty.
    bool prf_EnabledGetOrder() const;
    // Key 4 "04 再手配": the examination shown to the (web) order system.
    void prf_SaiTehai();
    // Key 9 "09 画像取込": a goods picture chosen for the examination shown.
    void prs_PicSlt();
    // Key 10 "10 画像履歴": the customer's picture history.
    void prs_PicHis();
    void prs_SansyoKeyOff();
    Outside::JasperC1& goodsPictures();
    bool picturesOn() const;
    void addEmptyKindLines(const std::shared_ptr<CustStoreLib::CustStoreC3>& exam);
    std::shared_ptr<CustStoreLib::CustStoreC3> orderedExamination(bool pageShown, bool announce);
    std::shared_ptr<CustStoreLib::CustStoreC3> shownExam() const;
    bool kindDefined(int line) const;

    // Grid.
    void prs_GridInit();
    void prs_GridLineClear(int line);
    void prs_EditBoxSet();
    void closeEditor(QWidget* editor);
    void prs_DosuFuncKeySet(QWidget* editor);
    void focusKeys(QWidget* field);
    void leaveKeys(QWidget* field);
    void keepDeleteModeKeys();
    void editorKeyDown(int column, int& keyCode, int shift);
    void wayKey(QKeyEvent* event);
    void prs_Ryaku();
    void prs_ItemSame();
    void prs_LineSame();
    int editorColumn(QWidget* w) const;
    Field* checker(int column) const { return m_editor[column]; }
    InputFieldCtl::InputFieldU5* activeEditor() const;
    static bool additionRule();

    bool m_orderTorikomi = false;
    Ado::Connection* m_orderDBConnect = nullptr;
    bool m_webOrder = false;
    bool m_genbutsu = false;
    // What the history remembers across its openings (the registration's).
    GlassHistoryMemory& m_memory;
    // The last examination was deleted (its face picture goes with it);
    // choosing a picture clears it.
    // The face-picture system, held until it hands over no picture.
    std::shared_ptr<Outside::CLYRA_IF> m_lyra;
    // The re-order and picture history components, made at their first use.
    std::shared_ptr<Outside::GarnetC2> m_reOrder;
    std::shared_ptr<Outside::TopaziteC1> m_webReOrder;
    std::shared_ptr<Outside::KyaniteC1> m_pictureHistory;
    QString m_key9Caption, m_key10Caption;

    QFrame* Frame1 = nullptr;
    QLineEdit* txt_DenpyoNO = nullptr;
    InputFieldCtl::InputFieldU3* txt_KenganDate = nullptr;
    QLineEdit* txt_ToriTenpoCD = nullptr;
    QLineEdit* txt_UsePurpose = nullptr;
    QLineEdit* txt_IntroducerCD = nullptr;
    // The names of the store, purpose and introducer codes.
    QLabel* lbl_ToriTenpoNM = nullptr;
    QLabel* lbl_UsePurposeNM = nullptr;
    QLabel* lbl_IntroducerNM = nullptr;
    std::array<QLineEdit*, 3> txt_ChargeCD{};
    std::array<QLabel*, 3> lbl_ChargeNM{};
    Field* txt_PurDistance = nullptr;
    Field* txt_Tuning = nullptr;
    std::array<QLineEdit*, 3> txt_LensColor{};   // 1, 2
    std::array<QLineEdit*, 3> txt_Noudo{};       // 1, 2 (2 never shown)
    std::array<QLineEdit*, 3> txt_NoudoUd{};     // 1, 2 (2 never shown)
    std::array<Field*, 4> txt_NomalSight{};      // 1 right, 2 left, 3 both
    std::array<QLabel*, 5> lbl_KindName{};
    std::array<QString, 5> m_kindTag;
    Platform::FlexGrid* grd_Dosu = nullptr;
    std::array<Field*, 17> m_editor{};           // by grid column
    QComboBox* cmb_WAY = nullptr;
    CustSalesCtl::CustSalesU1* ocx_Uriage = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QLabel* imgFacePic = nullptr;
};

} // namespace CustEntryLib
