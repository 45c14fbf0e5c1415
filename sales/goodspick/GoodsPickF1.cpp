/*
 * Lets the clerk choose an item, then a search group, then one of the goods found, and writes the
 * chosen goods into the thread's record. Opening connects to the database and fills the item list;
 * each change of item refills the groups, and a search fills the grid. The eye buttons or a double
 * click read the picked goods, close this dialog and open the add-on or special processing dialog
 * where the goods' flags ask for it. The dialog object is reused within a thread, so each opening
 * resets what the last one left.
 */
#include "GoodsPickF1.h"

#include "ChoiceList.h"
#include "ComError.h"
#include "CommandButton.h"
#include "GoodsPickC1.h"
#include "GoodsPickF2.h"
#include "GoodsPickF3.h"
#include "GoodsPickRows.h"
#include "InputFieldU1.h"
#include "InputMethodOff.h"
#include "KeyCodes.h"
#include "NumericText.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "SysCommon.h"
#include "Twips.h"
#include "MasterRecords.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace GoodsPickLib {
namespace {

// These captions also carry state: prsb_Grid_Make puts one of them on cmd_Double, and
// prsb_SetGoodsType compares the caption with kPlain to decide whether the eye counts.
const QString kBoth = QStringLiteral("両眼(&A)");
const QString kPlain = QStringLiteral("選択(&A)");

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

GoodsPickF1::GoodsPickF1(QWidget* parent) : PickDialog(QStringLiteral("GoodsPickF1"), parent)
{
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto button = [this](const char* name, const QString& text) {
        QPushButton* b = new Platform::CommandButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Label1 = label("Label1", QStringLiteral("商品分類"));
    cmb_Item_code = new Platform::ChoiceList(this);
    cmb_Item_code->setObjectName(QStringLiteral("cmb_Item_code"));
    Label2 = label("Label2", QStringLiteral("検索商品名"));
    cmb_Search_Goods_name = new Platform::ChoiceList(this);
    cmb_Search_Goods_name->setObjectName(QStringLiteral("cmb_Search_Goods_name"));
    label_Goods_Nm = label("label_Goods_Nm", QStringLiteral("商品名"));
    OCX_GOODS_NM = new InputFieldCtl::InputFieldU1(this);
    OCX_GOODS_NM->setObjectName(QStringLiteral("OCX_GOODS_NM"));
    OCX_GOODS_NM->setIMEMode(2);
    Platform::SwitchInputMethodOff(OCX_GOODS_NM->box());
    cmdSel = button("cmdSel", QStringLiteral("検索(&S)"));
    Label4 = label("Label4", QStringLiteral("No."));
    cmd_Double = button("cmd_Double", kBoth);
    cmd_ROnly = button("cmd_ROnly", QStringLiteral("Ｒ(&B)"));
    cmd_LOnly = button("cmd_LOnly", QStringLiteral("Ｌ(&C)"));
    cmd_Break = button("cmd_Break", QStringLiteral("中断(&Z)"));
    Label3 = label("Label3", QStringLiteral("中断時はＥＳＣキーを押して下さい"));
    // Never shown: it stores each item's eye flag at the same index as the item in cmb_Item_code,
    // where perEye looks it up.
    lstBUNRUI = new QListWidget(this);
    lstBUNRUI->setObjectName(QStringLiteral("lstBUNRUI"));
    lstBUNRUI->setVisible(false);

    auto* form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(cmb_Item_code, 0, 1);
    form->addWidget(Label2, 1, 0);
    form->addWidget(cmb_Search_Goods_name, 1, 1);
    form->addWidget(cmdSel, 2, 1, Qt::AlignRight);
    form->addWidget(label_Goods_Nm, 3, 0);
    form->addWidget(OCX_GOODS_NM, 3, 1);
    OCX_GOODS_NM->setMinimumHeight(Platform::TwipsToPixels(360));
    auto* number = new QHBoxLayout;
    number->addWidget(Label4);
    number->addWidget(txt_Count);
    number->addStretch();
    txt_Count->setFixedWidth(Platform::TwipsToPixels(900));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmd_Double, cmd_ROnly, cmd_LOnly, cmd_Break})
        buttons->addWidget(b);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(MSFlexGrid1);
    all->addLayout(number);
    all->addLayout(buttons);
    all->addWidget(Label3);
    MSFlexGrid1->setMinimumHeight(Platform::TwipsToPixels(4800));
    fitGridWidth(0, 5495);
    fixedBorder();
    setTabOrder(cmb_Item_code, cmb_Search_Goods_name);
    setTabOrder(cmb_Search_Goods_name, OCX_GOODS_NM);
    setTabOrder(OCX_GOODS_NM, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, txt_Count);
    setTabOrder(txt_Count, cmd_Double);
    setTabOrder(cmd_Double, cmd_ROnly);
    setTabOrder(cmd_ROnly, cmd_LOnly);
    setTabOrder(cmd_LOnly, cmd_Break);
    setTabOrder(cmd_Break, lstBUNRUI);
    setTabOrder(lstBUNRUI, cmdSel);

    // QObject::connect is spelled out because the plain name finds this class's database connect.
    // The activated signal comes only from a choice by the user, so code that sets the index
    // itself must call prsb_SearchGoods_Set.
    QObject::connect(cmb_Item_code, &QComboBox::activated, this, [this] { prsb_SearchGoods_Set(); });
    QObject::connect(cmdSel, &QPushButton::clicked, this, [this] { searchByField(); });
    QObject::connect(cmd_Double, &QPushButton::clicked, this, [this] { prsb_SetGoodsType(1); });
    QObject::connect(cmd_ROnly, &QPushButton::clicked, this, [this] { prsb_SetGoodsType(2); });
    QObject::connect(cmd_LOnly, &QPushButton::clicked, this, [this] { prsb_SetGoodsType(3); });
    QObject::connect(cmd_Break, &QPushButton::clicked, this, [this] { prsb_Cancel(); });
    QObject::connect(OCX_GOODS_NM, &InputFieldCtl::InputFieldU1::KeyDown, this, [this](int& keyCode, int&) {
        if (keyCode == 13)
            searchByField();
    });
    // Grid rows count from 0 and the number box from 1, in four digits: a click on row 11 shows
    // "0012".
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::Click, this, [this] {
        if (MSFlexGrid1->Rows() == 0)
            return;
        m_currentRow = MSFlexGrid1->Row();
        selectWholeRow(m_currentRow);
        txt_Count->setText(QStringLiteral("%1").arg(m_currentRow + 1, 4, 10, QLatin1Char('0')));
    });
    // Selection changes count only while the grid has the focus, so those made by code from
    // elsewhere do not move the current row or the number box.
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::SelChange, this, [this] {
        if (!MSFlexGrid1->hasFocus() || MSFlexGrid1->Rows() == 0)
            return;
        m_currentRow = MSFlexGrid1->Row();
        numberBoxFollowsRow();
    });
    // Enter on a cell with a number does not take the goods yet; it moves to cmd_Double, where the
    // clerk confirms or goes on to another eye button.
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == 13 && Common::IsNumeric(MSFlexGrid1->Text()))
            cmd_Double->setFocus(Qt::OtherFocusReason);
    });
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::KeyPress, this, [this](int& ch) { digitTyped(ch); });
    // A double click acts as cmd_Double does: both eyes for goods sold per eye, no eye for the
    // others.
    QObject::connect(MSFlexGrid1, &Platform::FlexGrid::DblClick, this, [this] { prsb_SetGoodsType(1); });
    installPreview();
}

void GoodsPickF1::opening()
{
    Form_Load();
}

void GoodsPickF1::Form_Load()
{
    // The same object is opened again and again, so the eye buttons, row count and number of the
    // last use are removed before the connection is tried, and a failed one leaves no old goods to
    // pick.
    takeButtons(false);
    m_found = 0;
    MSFlexGrid1->setRows(0);
    txt_Count->clear();
    // The provider's own command time-out: this dialog sets none.
    if (connect(QStringLiteral("GoodsPickF1.prfDBconnect"), Runtime::kProviderCommandTimeout) != 0) {
        Record().SELECT_RESULT = emFailed;
        cmb_Item_code->clear();
        cmb_Search_Goods_name->clear();
        lstBUNRUI->clear();
        // Without a connection the lists are empty and the eye buttons hidden, so the focus goes
        // to the button that leaves the dialog.
        cmd_Break->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_typedDigit = 0;
    MSFlexGrid1->setGridColorFixed(QColor(Qt::white));
    prsb_Item_Set();
    // After a good item read this repeats the fill already done there. After a failed one no item
    // is current, and this call is what empties and disables the group list.
    prsb_SearchGoods_Set();
    cmb_Item_code->setFocus(Qt::OtherFocusReason);
}

void GoodsPickF1::takeButtons(bool shown)
{
    cmd_Double->setVisible(shown);
    cmd_ROnly->setVisible(shown);
    cmd_LOnly->setVisible(shown);
}

// Fills the item combo and the hidden flag list in step, one entry each per row. A code that is
// not a whole number or a null name or flag stops the read with an error, as does an empty result.
void GoodsPickF1::prsb_Item_Set()
{
    cmb_Item_code->clear();
    lstBUNRUI->clear();
    try {
        const auto nullUse = [] {
            return Platform::ComError(Platform::errInvalidUseOfNull, Platform::InvalidUseOfNullText());
        };
        for (MasterRecords::Rows rs = MasterRecords::GoodsPickItems(*m_cn); !rs.Eof(); rs.MoveNext()) {
            const QString code = rs.Text(0);
            bool ok = false;
            const int number = code.trimmed().toInt(&ok);
            if (!ok)
                throw Platform::ComError(Platform::errTypeMismatch, QStringLiteral("型が一致しません。"), code);
            if (rs.IsNull(1))
                throw nullUse();
            // The code is kept as a number in the item data and padded to three digits again for
            // each query: "007" is stored as 7 and searched as "007".
            cmb_Item_code->addItem(rs.Text(1), number);
            if (rs.IsNull(2))
                throw nullUse();
            lstBUNRUI->addItem(rs.Text(2));
        }
        // No first entry to choose: the runtime's invalid property value.
        if (cmb_Item_code->count() == 0)
            throw Platform::ComError(Platform::errInvalidPropertyValue, QStringLiteral("プロパティの値が不正です。"));
        // Setting the index in code does not raise activated, so the groups of the first item are
        // loaded by hand.
        cmb_Item_code->setCurrentIndex(0);
        prsb_SearchGoods_Set();
    } catch (const Platform::ComError& e) {
        // The items read so far stay listed, none of them chosen; the
        // clerk may choose one with the arrows or leave.
        cmb_Item_code->setCurrentIndex(-1);
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("51205"), m_cn->errors(), 0, QStringLiteral("GoodsPickF1.prsb_Item_Set"));
        return;
    }
    OCX_GOODS_NM->setText(QString());
    // The name field takes part in the search only under this one setting value. It is hidden
    // otherwise, and prsb_Grid_Make then passes an empty name.
    m_nameSearch = Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000011");
    label_Goods_Nm->setVisible(m_nameSearch);
    OCX_GOODS_NM->setVisible(m_nameSearch);
}

// Rebuilds the groups for the current item. Without a connection or a current item the list ends
// up empty and disabled, and an error while reading gives the same end after its message.
void GoodsPickF1::prsb_SearchGoods_Set()
{
    cmb_Search_Goods_name->clear();
    if (!m_cn || cmb_Item_code->currentIndex() < 0) {
        cmb_Search_Goods_name->setEnabled(false);
        return;
    }
    try {
        const QString itemCd = QStringLiteral("%1").arg(cmb_Item_code->currentData().toInt(), 3, 10, QLatin1Char('0'));
        for (const SearchGroup& g : ReadSearchGroups(*m_cn, itemCd))
            cmb_Search_Goods_name->addItem(g.name, g.number);
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), 0, QStringLiteral("GoodsPickF1.prsb_SearchGoods_Set"));
        cmb_Search_Goods_name->clear();
    }
    // Being enabled means there is at least one group. previewKey relies on this: Enter on an item
    // moves to the groups if enabled, and otherwise searches without a group at once.
    cmb_Search_Goods_name->setEnabled(cmb_Search_Goods_name->count() > 0);
    if (cmb_Search_Goods_name->count() > 0)
        cmb_Search_Goods_name->setCurrentIndex(0);
}

void GoodsPickF1::searchByField()
{
    // With no group to choose the search covers the whole item; with one chosen it is limited to
    // that group.
    prsb_Grid_Make(cmb_Search_Goods_name->currentIndex() < 0 ? 1 : 0);
}

// Runs the search and shows the result. With allGroups 0 the chosen group's number limits it;
// another value passes no group at all. Without a connection or an item nothing happens.
void GoodsPickF1::prsb_Grid_Make(int allGroups)
{
    if (!m_cn || cmb_Item_code->currentIndex() < 0)
        return;
    MSFlexGrid1->Clear();
    MSFlexGrid1->setCols(3);
    MSFlexGrid1->setColWidth(0, 1000);
    MSFlexGrid1->setColWidth(1, 4150);
    QList<FoundGoods> rows;
    try {
        const QString itemCd = QStringLiteral("%1").arg(cmb_Item_code->currentData().toInt(), 3, 10, QLatin1Char('0'));
        const QString name = OCX_GOODS_NM->Text().trimmed();
        rows = FindGoods(*m_cn, itemCd, m_nameSearch ? name : QString(),
                         allGroups == 0 ? std::optional<int>(cmb_Search_Goods_name->currentData().toInt())
                                        : std::nullopt);
    } catch (const Platform::ComError& e) {
        // The list stays as it was; the dialog goes on.
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(e);
        msg.DBERRDSP(QStringLiteral("11001"), m_cn->errors(), 0, QStringLiteral("GoodsPickF1.prsb_Grid_Make"));
        return;
    }
    m_found = static_cast<int>(rows.size());
    MSFlexGrid1->setRows(m_found);
    // Nothing found is reported to the clerk, and the eye buttons are hidden so that no goods can
    // be taken from an empty grid.
    if (m_found == 0) {
        SysCommon::SysCommonC1().MSGDSP(QStringLiteral("11003"), 0, QStringLiteral("GoodsPickF1.prsb_Grid_Make"));
        txt_Count->clear();
        takeButtons(false);
        return;
    }
    for (int r = 0; r < m_found; ++r) {
        // Column 0 holds the running number from "0001", column 1 the name and column 2 the goods
        // code, which prsb_SetGoodsType reads back to load the goods.
        MSFlexGrid1->setTextMatrix(r, 0, QStringLiteral("%1").arg(r + 1, 4, 10, QLatin1Char('0')));
        MSFlexGrid1->setTextMatrix(r, 1, rows[r].name);
        MSFlexGrid1->setTextMatrix(r, 2, rows[r].goodsCd);
    }
    MSFlexGrid1->setColAlignment(1, Platform::FlexGrid::flexAlignLeftTop);
    fitGridWidth(m_found, 5495);
    m_currentRow = 0;
    cmd_Double->setVisible(true);
    // The R and L buttons appear only for an item sold per eye; for others cmd_Double alone
    // remains, with the plain caption.
    const bool eyes = perEye();
    cmd_Double->setText(eyes ? kBoth : kPlain);
    cmd_ROnly->setVisible(eyes);
    cmd_LOnly->setVisible(eyes);
    // The grid's row may lie beyond a shorter new result: with row 7 and 3 goods found, row 2 is
    // selected.
    selectWholeRow(qMin(MSFlexGrid1->Row(), m_found - 1));
    txt_Count->setText(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 0));
    MSFlexGrid1->setFocus(Qt::OtherFocusReason);
}

// The chosen item is sold per eye: its RYOUGAN_KBN, at the same place in
// lstBUNRUI as the item in its combo, is "1".
bool GoodsPickF1::perEye() const
{
    // With no current item, or no flag stored for it, the lookup gives null and the item counts as
    // not sold per eye.
    const QListWidgetItem* kbn = lstBUNRUI->item(cmb_Item_code->currentIndex());
    return kbn && kbn->text() == QLatin1String("1");
}

// Sees keys ahead of the target widget; true means the key is used up here, false lets the widget
// have it. Escape is tested first so that it cancels from every field.
bool GoodsPickF1::previewKey(QWidget* target, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        prsb_Cancel();
        return true;
    }
    // The focus may sit on a widget inside the combo, so its children count as the combo too.
    const bool inItem = target == cmb_Item_code || cmb_Item_code->isAncestorOf(target);
    const bool inGroup = target == cmb_Search_Goods_name || cmb_Search_Goods_name->isAncestorOf(target);
    if (inItem || inGroup) {
        if (IsEnter(e)) {
            if (inItem) {
                prsb_SearchGoods_Set();
                if (cmb_Search_Goods_name->isEnabled())
                    cmb_Search_Goods_name->setFocus(Qt::OtherFocusReason);
                else
                    prsb_Grid_Make(1);
            } else {
                prsb_Grid_Make(0);
            }
            return true;
        }
        // Delete has no printable text, so the test for typed characters below would let it
        // through.
        if (e->key() == Qt::Key_Delete)
            return true;
        // Typed characters are discarded; the arrows choose.
        if (!e->text().isEmpty() && e->text().at(0).isPrint())
            return true;
        // Alt+Down (or Alt+Up) drops the list, as on any combo.
        if (inItem && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) &&
            !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
            // At either end the index stays and the key is still used up: with 3 items, Down on
            // index 2 gives 3 and is refused. With nothing chosen (-1), Down chooses the first
            // item.
            const int i = cmb_Item_code->currentIndex() + (e->key() == Qt::Key_Down ? 1 : -1);
            if (i >= 0 && i < cmb_Item_code->count()) {
                cmb_Item_code->setCurrentIndex(i);
                prsb_SearchGoods_Set();
            }
            return true;
        }
        return false;
    }
    if (target == txt_Count && IsEnter(e)) {
        // A text that is no number changes nothing: the clerk corrects it
        // where the caret stands. A number goes to the grid, found or not.
        if (Common::IsNumeric(txt_Count->text())) {
            countEnter();
            MSFlexGrid1->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return false;
}

void GoodsPickF1::prsb_Cancel()
{
    // The result is set before closing, as GOODS_SELECT reads it from the record once the modal
    // loop ends.
    Record().SELECT_RESULT = emCancelled;
    finish();
}

// Takes the goods of the current grid row; eye is 1 for both, 2 for R and 3 for L. An empty grid
// or code returns with the dialog still open, and so does an error, after its message.
void GoodsPickF1::prsb_SetGoodsType(int eye)
{
    GoodsRecord& r = Record();
    try {
        // No current item: its item data has no index, the runtime's 381.
        if (cmb_Item_code->currentIndex() < 0)
            throw Platform::ComError(381, QStringLiteral("プロパティ配列のインデックスが不正です。"));
        const QString itemCd = QStringLiteral("%1").arg(cmb_Item_code->currentData().toInt(), 3, 10, QLatin1Char('0'));
        if (MSFlexGrid1->Rows() == 0)
            return;
        MSFlexGrid1->setCol(2);
        const QString goodsCd = MSFlexGrid1->Text();
        if (goodsCd.isEmpty())
            return;
        // The goods may have left the database since the search. The clerk is told, and the dialog
        // closes with the failed result.
        if (!ReadPickedGoods(*m_cn, goodsCd, r)) {
            SysCommon::SysCommonC1().MSGDSP(QStringLiteral("51002"), 0, QStringLiteral("GoodsPickF1.prsb_SetGoodsType"));
            r.SELECT_RESULT = emFailed;
            finish();
            return;
        }

        // The caption from the last search decides: under kPlain the value is 0 whatever the
        // button, otherwise L gives 3.
        r.RL_KBN = cmd_Double->text() == kPlain ? qint16(0) : qint16(eye);
        MasterRecords::Rows item = MasterRecords::GoodsItem(*m_cn, itemCd);
        // An item without a record leaves both fields as they are, but a null in either one is an
        // error.
        if (!item.Eof()) {
            if (item.IsNull(QStringLiteral("TAX_FREE_FLG")) || item.IsNull(QStringLiteral("Bc_kbn")))
                throw Platform::ComError(94, Platform::InvalidUseOfNullText());
            r.TAX_FREE = item.Text(QStringLiteral("TAX_FREE_FLG"));
            r.Bc_kbn = item.Text(QStringLiteral("Bc_kbn"));
        }
    } catch (const Platform::ComError& e) {
        SysCommon::SysCommonC1 msg;
        msg.setErrObject(e);
        // The missing item is raised before any use of the connection, so m_cn may be null here
        // and an empty error list stands in.
        msg.DBERRDSP(QStringLiteral("11001"), m_cn ? m_cn->errors() : Ado::Errors(), 0,
                     QStringLiteral("GoodsPickF1.prsb_SetGoodsType"));
        return;
    }
    // This dialog is finished before the next one opens. The handler still runs inside its modal
    // loop, so GOODS_SELECT gets the result only after the processing dialog has returned.
    finish();

    // At most one dialog is opened from here, add-on 1 before add-on 2 before special processing;
    // goods with both add-on flags start in mode "1".
    if (r.FUKA1_FLG == QLatin1String("1")) {
        r.KAKOU_MODE = QStringLiteral("1");
        ShowModal(&F2());
    } else if (r.FUKA2_FLG == QLatin1String("1")) {
        r.KAKOU_MODE = QStringLiteral("2");
        ShowModal(&F2());
    } else if (r.TOKUCHU_FLG == QLatin1String("1")) {
        r.KAKOU_MODE = QStringLiteral("3");
        ShowModal(&F3());
    }
}

} // namespace GoodsPickLib
