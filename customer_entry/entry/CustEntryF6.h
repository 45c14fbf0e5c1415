#pragma once
// The eyeglass history form: the customer's examinations one page at a
// time (slip number, date, codes, lens data, naked sights, the 8 x 17
// prescription grid edited through one overlay editor per column) with the
// goods bought with each, in the customer sales control. It edits the
// shared customer object only; the customer form saves it.

#include "HistoryFormBase.h"

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace CustSalesCtl { class CustSalesU1; }
namespace InputFieldCtl { class InputFieldU3; class InputFieldU5; }
namespace Outside { class CLYRA_IF; }
namespace Platform { class FlexGrid; }

namespace CustEntryLib {

class CustEntryF6 : public HistoryFormBase {
    Q_OBJECT
public:
    explicit CustEntryF6(CustEntryH1& module);
    ~CustEntryF6() override;

    void setOrderTorikomi(bool on) { m_orderTorikomi = on; }
    void setWebOrder(bool on) { m_webOrder = on; }
    void setGenbutsu(bool on) { m_genbutsu = on; }

protected:
    void formLoad() override;
    void formActivate() override;
    qint32 prf_InputCheck() override;
    void takeScreenBack() override { prs_GetDisplay(); }
    void commitEditors() override;
    bool prf_Exit() override;
    QWidget* firstField() const override;
    void keyClick(int key) override;
    void gotFocus(QWidget* field) override;
    void lostFocus(QWidget* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Field = InputFieldCtl::InputFieldU5;

    void buildControls();
    Field* powerField(QWidget* parent, const QString& name, int maxLength, float minValue, float maxValue,
                      const QString& format, std::initializer_list<const char*> off,
                      std::initializer_list<const char*> on);

    // Pages.
    void prs_SetDisplay();
    void prs_ClearDisplay();
    void prs_GetDisplay();
    void prs_GetMeisai();
    void prf_SetGlassKindTitle();
    void prs_FuncKeySet();
    void prs_FuncKeyEnabled();
    void prs_FuncKeyReset();
    void prs_AddHistory();
    void prs_MoveHistory(int direction);
    void prs_Delete();
    void prs_Update();
    void dateEnter(int& k);
    // Enter in the slip number: the slip, lens order, goods picture and
    // face picture of a 13-digit number into the examinations.
    void txt_DenpyoNO_KeyPress();
    void addEmptyKindLines(const std::shared_ptr<CustStoreLib::CustStoreC3>& exam);
    std::shared_ptr<CustStoreLib::CustStoreC3> shownExam() const;
    bool kindDefined(int line) const;

    // Grid.
    void prs_GridInit();
    void prs_GridLineClear(int line);
    void prs_EditBoxSet();
    void closeEditor(QWidget* editor);
    void prs_DosuFuncKeySet(QWidget* editor);
    void editorKeyDown(int column, int& keyCode, int shift);
    void wayKey(QKeyEvent* event);
    void prs_NextCell();
    void prs_PrevCell();
    void prs_NextLine();
    void prs_Ryaku();
    void prs_ItemSame();
    void prs_LineSame();
    void gridTo(int row, int col);
    int editorColumn(QWidget* w) const;
    Field* checker(int column) const { return m_editor[column]; }
    InputFieldCtl::InputFieldU5* activeEditor() const;
    static bool additionRule();

    bool m_orderTorikomi = false;
    bool m_webOrder = false;
    bool m_genbutsu = false;
    bool m_busy = false;
    // The face-picture system, held until it hands over no picture.
    std::shared_ptr<Outside::CLYRA_IF> m_lyra;
    QString m_key9Caption, m_key10Caption;

    QFrame* Frame1 = nullptr;
    QLabel* lbl_KanaNM = nullptr;
    QLabel* lbl_KanjiNM = nullptr;
    QLabel* lbl_Page = nullptr;
    QLineEdit* txt_DenpyoNO = nullptr;
    InputFieldCtl::InputFieldU3* txt_KenganDate = nullptr;
    QLineEdit* txt_ToriTenpoCD = nullptr;
    QLineEdit* txt_UsePurpose = nullptr;
    QLineEdit* txt_IntroducerCD = nullptr;
    std::array<QLineEdit*, 3> txt_ChargeCD{};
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
};

} // namespace CustEntryLib
