#pragma once
// The purchase lines of one sales history record of the in-memory customer:
// a 12-column grid with a row of line editors over it and three totals
// under it. Every history screen places one (ocx_Uriage), binds it to the
// customer's sales history collection of its sale kind (SaleObject), picks
// the record (HistoryNo or CurrentPage) and shows it (PutData); the clerk
// types lines into the editors and commits them into the grid; before the
// customer is saved the host commits the pending line (Kakutei) and writes
// the grid back into the record (GetData). The control never loads or
// saves the customer.
//
// Events (signals, no arguments) tell the host when to offer its look-up,
// line add, line delete and line edit keys, when Page Up or Page Down was
// pressed in a line editor, and when a commit appended a line.

#include "CustStoreSale.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace Platform {
class FlexGrid;
class FocusMoves;
class PropertyBag;
}
namespace InputFieldCtl { class InputFieldU2; }
namespace Outside {
class MasterLibC1;
class MasterLibC5;
class VarisciteC1;
}
namespace SysCommon { class SysCommonC1; }

namespace CustSalesCtl {

using CustStoreLib::CustStoreC10;

class CustSalesU1 : public QWidget {
    Q_OBJECT
public:
    // Creates the control as a running host loads it: the system
    // parameters and the layout they choose, the master, message and stock
    // readers, and the item lists. A reader that cannot be created raises
    // its error (source "CreateObject Function") and no control is made.
    explicit CustSalesU1(QWidget* parent = nullptr);
    ~CustSalesU1() override;

    // ---- appearance -----------------------------------------------------
    // Each setter of a stored value marks it changed for the host form
    // (PropertyChanged with the value's name); reading the stored values
    // marks nothing.
    QColor BackColor() const { return m_backColor; }
    // The control's background and the grid's cells. (The stored value, as
    // the host form loads the control, colours the control and the grid's
    // area outside the cells instead.)
    void setBackColor(const QColor& color);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool on);
    qint16 BackStyle() const { return m_backStyle; }
    void setBackStyle(qint16 value);
    qint16 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 value);
    void Refresh() { update(); }

    // The stored design values ("BackColor", "Enabled", "BackStyle",
    // "BorderStyle", "SaleKind", "Rows"), read as a host form loads the
    // control: other goods (sale kind 3) start with the R/L choice locked.
    void ReadProperties(const Platform::PropertyBag& bag);
    void WriteProperties(Platform::PropertyBag& bag) const;

    // ---- binding --------------------------------------------------------
    // 1 eyeglasses, 2 contact lenses, 3 other goods, 4 hearing aids: the
    // categories the category editor refuses.
    qint32 SaleKind() const { return m_saleKind; }
    void setSaleKind(qint32 value);
    // Selects CurrentPage: the last record with this history number, 0
    // when none has it. Nothing is repainted.
    qint32 HistoryNo() const { return m_historyNo; }
    void setHistoryNo(qint32 value);
    qint32 CurrentPage() const { return m_currentPage; }
    void setCurrentPage(qint32 value) { m_currentPage = value; }
    // The grid's row count.
    qint32 Rows() const;
    void setRows(qint32 value);
    // The bound collection, held by reference; assigning repaints nothing.
    std::shared_ptr<CustStoreC10> SaleObject() const { return m_saleObject; }
    void setSaleObject(std::shared_ptr<CustStoreC10> sales) { m_saleObject = std::move(sales); }

    // Shows the record at CurrentPage: 0, or -1 after a reported failure.
    qint32 PutData();
    // Rebuilds the lines of the record at CurrentPage from the grid: 0, or
    // -1 after a reported failure.
    qint32 GetData();
    // Removes the record at CurrentPage from SaleObject (not repainted).
    qint32 Remove();
    // Empties the editors, the grid and the totals.
    void Clear();

    // ---- line editing ---------------------------------------------------
    // Empties the editors (pending input is dropped) for a new line.
    qint32 AddLine();
    // Loads the grid's current row into the editors; the next commit
    // overwrites it.
    void Edit();
    // Commits the line in the editors when there is one.
    void Kakutei();
    // Removes the grid's current row: 0, or -1 after a reported failure.
    qint32 DeleteLine();
    // The grid's current row, counted from 1.
    qint32 LineNo() const;
    // The look-up of the focused editor (category or goods code): 0 when a
    // choice was taken and the focus moved on, else 1.
    qint32 SansyoList();
    // Reference only: no editor takes input and the grid offers no line
    // add, edit or delete.
    void setModeSansyo(bool on);
    // Length of a text in Shift-JIS bytes.
    qint32 prfn_LenB_32(const QString& StrArg) const;

    // The three total labels' texts (amount, discount, sales total).
    QString KingakuSum() const;
    QString NebikiSum() const;
    QString Nebikigo() const;

signals:
    // A stored value was set (its name): the host form keeps it.
    void PropertyChanged(const QString& name);
    void SansyoEnable();
    void SansyoDisable();
    void LineDeleteEnable();
    void LineDeleteDisable();
    void LineAddEnable();
    void LineAddDisable();
    void LineEditEnable();
    void LineEditDisable();
    void PageUpDown();
    void AddRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum Editor { eNone = -1, eKbn, eCd, eNm, eRl, eSuuryo, eTanka, eKingaku, eNebiki, eClass, eMaker };

    // Creation: the layout of parameter 4150 and the other parameters.
    void buildControls();
    void applyLayout(int goodsCodeDigits, bool design);
    void readParameters();
    void createReaders();
    void applyBackColor(const QColor& color);  // the control's surface
    void applyBackStyle(qint16 value);
    void applyBorderStyle(qint16 value);
    void markChanged(const char* name);

    // Grid and totals.
    void prs_GridInit();
    void setCellAlignments(int row);
    void emptyTotals();
    void sumTotals();
    void lastColumnWidth(int rowHeightTwips);
    void selectWholeRow();

    // Editors.
    void prs_FieldClear();
    void prs_GetMeisai();
    void prs_SetMeisai();
    bool prf_InputExist() const;
    void prs_KingakuCalc();
    static int prf_KeyNumeric(int keyAscii);
    static int prf_KeyByteLimit(const QString& text, int keyAscii, int limit);
    void prs_SelAll(Editor e);
    void prs_SendTab(int times = 1);
    void setChoiceColour(QWidget* w, bool locked);
    void lockKbnName(bool locked);
    void lockRl(bool locked);

    // Keys and focus.
    Editor editorOf(QWidget* w) const;
    QWidget* editorWidget(Editor e) const;
    bool editorKeyDown(Editor e, int& keyCode, int shift);
    bool editorKeyPress(Editor e, int& keyAscii);
    void toGrid();
    void rlEnter();
    void makerEnter();
    void onFocusMoved(QWidget* old, QWidget* now);
    void editorGotFocus(Editor e);
    void editorLostFocus(Editor e);
    void gridGotFocus();
    void gridLostFocus();
    void gridDblClick();
    void gridKeyPress(int& keyAscii);
    void gridSelChange();
    void exitFocus();

    // Look-ups.
    void prs_GetITEM();
    // The message code of a category the sale kind refuses, else empty.
    QVariant refusedBySaleKind(const QString& itemCd) const;
    void kbnEnter();
    void pus_GetGoodsName();
    QString goodsName(const QString& name, const QString& spec, const QString& detail) const;

    // The most characters an editor takes from the keyboard or a paste
    // (bytes in the goods name).
    static int maxLengthOf(const QLineEdit* e);
    static void setMaxLengthOf(QLineEdit* e, int max);
    bool fitsLimit(const QLineEdit* box, const QString& typed) const;
    // Reports an unexpected error in the box titled title.
    static void reportError(const QString& title);

    // Bound objects and state.
    std::shared_ptr<CustStoreC10> m_saleObject;
    qint32 m_currentPage = 0;
    qint32 m_historyNo = 0;
    qint32 m_saleKind = 0;
    bool prblEditMode = false;
    bool prblSansyoNow = false;
    bool prblModeSansyo = false;
    QString prstGoodsZeroFill;
    bool prblHocho = false;
    QString prstHochoItem;
    QStringList prcl_RLItem, prcl_GlassItem, prcl_ContactItem, prcl_HochoItem;
    QColor m_backColor;
    qint16 m_backStyle = 1;
    qint16 m_borderStyle = 0;
    bool m_reading = false;  // the stored values are being read

    std::shared_ptr<Outside::MasterLibC5> prob_MasterLibC5;
    std::shared_ptr<Outside::MasterLibC1> prob_MasterLibC1;
    std::shared_ptr<SysCommon::SysCommonC1> prob_SysCommonC1;
    std::shared_ptr<Outside::VarisciteC1> prob_VarisciteC1;

    // The focus moving inside the host's window: a box over it (the
    // category check's own messages) takes the focus and gives it back.
    Platform::FocusMoves* m_focusMoves = nullptr;

    // Controls.
    Platform::FlexGrid* grd_Meisai = nullptr;
    QLabel* lbl_ItemHeader[12] = {};
    QLabel* lbl_KingakuSum = nullptr;
    QLabel* lbl_NebikiSum = nullptr;
    QLabel* lbl_Nebikigo = nullptr;
    QLineEdit* txt_Goods_KBN = nullptr;
    QFrame* fra_Goods_KBN = nullptr;
    QLineEdit* lbl_Goods_KBN = nullptr;
    QLineEdit* txt_Goods_CD = nullptr;
    QLineEdit* txt_Goods_NM = nullptr;
    QFrame* fra_RL = nullptr;
    QComboBox* cmb_RL = nullptr;
    QLineEdit* txt_Suuryo = nullptr;
    InputFieldCtl::InputFieldU2* ocx_Tanka = nullptr;
    InputFieldCtl::InputFieldU2* ocx_Kingaku = nullptr;
    InputFieldCtl::InputFieldU2* ocx_Nebiki = nullptr;
    QLineEdit* txt_Class = nullptr;
    QLineEdit* txt_Maker = nullptr;
};

} // namespace CustSalesCtl
