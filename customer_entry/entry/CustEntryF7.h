#pragma once
// The contact-lens history form: the customer's contact-lens examinations
// one page at a time (slip number, date, shop, introducer, purpose, doctor,
// staff, keratometry, naked sights, the 8 x 12 prescription grid edited
// through one floating editor per value column, remarks) with the goods
// bought with each in the customer sales control. Its function keys act by
// the caption they show. It edits the shared customer object only; the
// customer form saves it. The lens values of a history's order come from
// the order system's order data (Outside::HistoryOrderObj); a re-order goes
// to the re-order component (Outside::GarnetC2) when the module's re-order
// checker accepts the history.

#include "HistoryFormBase.h"

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;

namespace CustSalesCtl { class CustSalesU1; }
namespace CustStoreLib { class CustStoreC7; class CustStoreC9; }
namespace InputFieldCtl { class InputFieldU3; class InputFieldU5; }
namespace Platform { class FlexGrid; }

namespace Ado { class Connection; }

namespace CustEntryLib {

class CustEntryF7 : public HistoryFormBase {
    Q_OBJECT
public:
    explicit CustEntryF7(CustEntryH1& module);
    ~CustEntryF7() override;

    // Order import on (read by the key captions).
    void setOrderTorikomi(bool on) { m_orderTorikomi = on; }
    // The order link switch is accepted and not kept; the order data's
    // connection is kept for the opener and not used by the form.
    void setOrderRenkei(qint16) {}
    void setOrderDBConnect(Ado::Connection* cn) { m_orderDBConnect = cn; }

protected:
    void formLoad() override;
    void formActivate() override;
    qint32 prf_InputCheck() override;
    void takeScreenBack() override;
    void commitEditors() override;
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

    // A code field with the name shown beside it.
    struct CodeField {
        QLineEdit* code = nullptr;
        QLabel* name = nullptr;
        int list = 0;         // code list 35, 36, 37; 0 shop; -1 staff
    };

    void buildControls();

    // Pages.
    void prs_SetDisplay();
    void fillScreen();
    void prs_ClearDisplay();
    void prs_GetDisplay();
    void takeScreen();
    void prf_SetContactKindTitle();
    void prs_GetMeisai();
    void prs_SetFuncKey();
    void prs_SetHistoryKeys();
    void prs_AddHistory();
    void prs_MoveHistory(int direction, int page = 0);
    void prs_Delete();
    void prs_Sansyo();
    void prs_KenganSansyo(int kind);
    void prs_GetOrder();
    bool prf_EnabledGetOrder();
    void prf_SaiTehai();
    std::shared_ptr<CustStoreLib::CustStoreC7> shownExam() const;
    std::shared_ptr<CustStoreLib::CustStoreC9> lineOfSlot(const std::shared_ptr<CustStoreLib::CustStoreC7>& exam,
                                                          int slot) const;
    int slotOfKind(const QString& kind) const;
    bool slotInUse(int slot) const;
    void addSlotLines(const std::shared_ptr<CustStoreLib::CustStoreC7>& exam);

    // Header fields.
    void showCode(CodeField& f, const QString& code);
    bool knownCode(CodeField& f);
    void leaveCode(CodeField& f);
    int lookUpList(CodeField& f);
    void slipEnter();
    void prs_SetAGV(int eye);

    // Grid.
    void prs_GridInit();
    void prs_ClearDosu(int slot);
    void prs_SetDosuEditor();
    void closeEditor(Field* editor);
    void prs_EditorKeyDown(Field* editor, int& keyCode, int& shift);
    void prs_Ryaku();
    void prs_ItemSame();
    void prs_LineSame();
    int editorColumn(QWidget* w) const;
    Field* activeEditor() const;
    void prs_SetEditKeys(Field* editor);
    void prs_ResetEditKeys();
    void prs_SetSaiTehaiKey();
    void writeLine(const std::shared_ptr<CustStoreLib::CustStoreC9>& line, int slot);

    bool m_orderTorikomi = false;
    Ado::Connection* m_orderDBConnect = nullptr;

    QFrame* Frame1 = nullptr;
    QLineEdit* txt_DenpyoNO = nullptr;
    InputFieldCtl::InputFieldU3* txt_KenganDate = nullptr;
    CodeField txt_ToriTenpoCD, txt_IntroducerCD, txt_UsePurpose, ocx_DoctorCD;
    std::array<CodeField, 2> txt_ChargeCD;       // 0 sales, 1 examination
    std::array<Field*, 3> txt_HK{}, txt_VK{}, txt_LensAX{};   // 1 right, 2 left
    std::array<QLabel*, 3> lbl_AGV{};
    std::array<Field*, 4> txt_NomalSight{};      // 1 right, 2 left, 3 both
    std::array<QLabel*, 5> lbl_KindName{};
    std::array<QString, 5> m_kindTag;
    std::array<QLabel*, 6> lbl_Dosu{};
    Platform::FlexGrid* grd_Dosu = nullptr;
    std::array<Field*, 12> m_editor{};           // by grid column
    CustSalesCtl::CustSalesU1* ocx_Uriage = nullptr;
    QLineEdit* txt_Remarks = nullptr;
};

} // namespace CustEntryLib
