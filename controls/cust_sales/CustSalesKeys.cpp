// The editors' keys, the grid's keys and mouse, and what the focus does
// when it enters or leaves an editor, the grid or the control.
#include "CustSalesU1.h"

#include "FlexGrid.h"
#include "InputFieldU2.h"
#include "KeyCodes.h"
#include "Format.h"
#include "NumericText.h"
#include "SelectOnEntry.h"
#include "Sjis.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>

using Platform::FlexGrid;

namespace CustSalesCtl {

QWidget* CustSalesU1::editorWidget(Editor e) const
{
    switch (e) {
    case eKbn: return txt_Goods_KBN;
    case eCd: return txt_Goods_CD;
    case eNm: return txt_Goods_NM;
    case eRl: return cmb_RL;
    case eSuuryo: return txt_Suuryo;
    case eTanka: return ocx_Tanka;
    case eKingaku: return ocx_Kingaku;
    case eNebiki: return ocx_Nebiki;
    case eClass: return txt_Class;
    case eMaker: return txt_Maker;
    case eNone: break;
    }
    return nullptr;
}

CustSalesU1::Editor CustSalesU1::editorOf(QWidget* w) const
{
    for (; w && w != this; w = w->parentWidget()) {
        for (int e = eKbn; e <= eMaker; ++e)
            if (w == editorWidget(Editor(e)))
                return Editor(e);
    }
    return eNone;
}

bool CustSalesU1::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    const Editor e = editorOf(w);
    if (e == eNone)
        return QWidget::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)
            return false;
        int keyCode = Platform::VirtualKeyOf(ke);
        int shift = Platform::ShiftStateOf(ke);
        editorKeyDown(e, keyCode, shift);
        if (keyCode == 0)
            return true;
        int keyAscii = Platform::KeyAsciiOf(ke);
        if (keyAscii != 0) {
            editorKeyPress(e, keyAscii);
            if (keyAscii == 0 || keyAscii == 13)
                return true;
            // A character that does not fit in the editor is refused.
            if (keyAscii >= 32 && !fitsLimit(qobject_cast<QLineEdit*>(w), ke->text()))
                return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// Whether typed text fits in the editor's limit, the selection it replaces
// given up first: characters, and Shift-JIS bytes in the goods name.
bool CustSalesU1::fitsLimit(const QLineEdit* box, const QString& typed) const
{
    const int max = box ? maxLengthOf(box) : 0;
    if (max <= 0)
        return true;
    const QString text = box->text();
    const QString selected = box->selectedText();
    if (box == txt_Goods_NM)
        return Common::LenB(text) - Common::LenB(selected) + Common::LenB(typed) <= max;
    return text.size() - selected.size() + typed.size() <= max;
}

// Key-down of an editor; a key set to 0 goes no further.
bool CustSalesU1::editorKeyDown(Editor e, int& keyCode, int /*shift*/)
{
    using namespace Platform;
    if (e == eRl) {
        if (keyCode == vkReturn) {
            rlEnter();
            keyCode = 0;
        } else if (keyCode == vkPrior || keyCode == vkNext) {
            emit PageUpDown();
            keyCode = 0;
        } else if (keyCode == vkDelete) {
            cmb_RL->setCurrentIndex(-1);
            keyCode = 0;
        }
        return keyCode == 0;
    }
    if (keyCode == vkDown) {
        toGrid();
        keyCode = 0;
        return true;
    }
    if ((keyCode == vkPrior || keyCode == vkNext) &&
        (e == eSuuryo || e == eTanka || e == eKingaku || e == eNebiki)) {
        emit PageUpDown();
        keyCode = 0;
        return true;
    }
    switch (e) {
    case eKbn:
        if (keyCode == vkReturn) {
            keyCode = 0;
            kbnEnter();
        }
        // The category name shows whether a line edit locked it.
        setChoiceColour(lbl_Goods_KBN, !fra_Goods_KBN->isEnabled());
        break;
    case eCd:
        if (keyCode == vkReturn) {
            keyCode = 0;
            pus_GetGoodsName();
            prs_SendTab();
        }
        break;
    case eNm:
    case eClass:
        if (keyCode == vkReturn) {
            keyCode = 0;
            prs_SendTab();
        }
        break;
    case eSuuryo:
        if (keyCode == vkReturn) {
            prs_KingakuCalc();
            if (keyCode == vkReturn)
                prs_SendTab();
            keyCode = 0;
        }
        break;
    case eMaker:
        if (keyCode == vkReturn) {
            keyCode = 0;
            makerEnter();
        } else if (keyCode == vkEscape) {
            keyCode = 0;
        }
        break;
    default:
        break;
    }
    return keyCode == 0;
}

// Typed characters of an editor; the number fields pass Enter here after
// they have formatted their number.
bool CustSalesU1::editorKeyPress(Editor e, int& keyAscii)
{
    switch (e) {
    case eCd:
    case eSuuryo:
    case eClass:
        keyAscii = prf_KeyNumeric(keyAscii);
        break;
    case eNm:
        keyAscii = prf_KeyByteLimit(txt_Goods_NM->text(), keyAscii, maxLengthOf(txt_Goods_NM));
        break;
    case eRl:
        keyAscii = 0;
        break;
    case eTanka:
        if (keyAscii == 13) {
            prs_KingakuCalc();
            prs_SendTab();
            keyAscii = 0;
        }
        break;
    case eKingaku:
    case eNebiki:
        if (keyAscii == 13) {
            prs_SendTab();
            keyAscii = 0;
        }
        break;
    default:
        break;
    }
    return keyAscii == 0;
}

void CustSalesU1::toGrid()
{
    const bool input = prf_InputExist();
    if (Rows() >= 1 && !input)
        grd_Meisai->setFocus(Qt::OtherFocusReason);
}

// Enter on the right/left choice: both eyes buy two, one eye one, and the
// focus then skips the quantity.
void CustSalesU1::rlEnter()
{
    const int index = cmb_RL->currentIndex();
    if (index == -1) {
        prs_SendTab();
        return;
    }
    txt_Suuryo->setText(index == 0 ? QStringLiteral("2") : QStringLiteral("1"));
    prs_SendTab(2);
}

void CustSalesU1::makerEnter()
{
    if (prf_InputExist()) {
        prs_SetMeisai();
        txt_Goods_KBN->setFocus(Qt::OtherFocusReason);
    } else {
        prs_SendTab();
    }
}

// ---- focus ----------------------------------------------------------------

// The focus moves inside the host's window only: a message box over it
// (the category check's, a failed goods read's) neither leaves the editor
// nor the control, and the half-typed line stays in the editors.
void CustSalesU1::onFocusMoved(QWidget* old, QWidget* now)
{
    const Editor was = editorOf(old);
    const Editor is = editorOf(now);
    if (was != eNone && was != is)
        editorLostFocus(was);
    const bool wasInside = old && isAncestorOf(old);
    const bool isInside = now && isAncestorOf(now);
    if (wasInside && now && !isInside)
        exitFocus();
    if (is != eNone && was != is)
        editorGotFocus(is);
}

void CustSalesU1::editorGotFocus(Editor e)
{
    if (e == eKbn) {
        emit SansyoEnable();
    } else if (e == eCd) {
        const QString kbn = txt_Goods_KBN->text();
        if (Common::IsNumeric(kbn) && prob_MasterLibC5 && prob_MasterLibC5->GetMITEMCD(kbn) == 0 &&
            prob_MasterLibC5->INV_MANAGE() != QLatin1String("0"))
            emit SansyoEnable();
    }
    // Selected however the editor is entered, a click included.
    if (e == eRl)
        return;
    QWidget* w = editorWidget(e);
    auto* box = qobject_cast<QLineEdit*>(w);
    if (auto* field = qobject_cast<InputFieldCtl::InputFieldU2*>(w))
        box = field->box();
    if (box)
        Platform::SelectOnEntry(box, [this, e] { prs_SelAll(e); });
}

void CustSalesU1::editorLostFocus(Editor e)
{
    if (e == eKbn) {
        emit SansyoDisable();
        lockRl(true);
        const QString kbn = txt_Goods_KBN->text();
        for (const QString& item : prcl_RLItem) {
            if (item == kbn) {
                lockRl(false);
                break;
            }
        }
    } else if (e == eCd) {
        emit SansyoDisable();
    } else if (e == eClass) {
        const QString text = txt_Class->text();
        if (Common::IsNumeric(text))
            txt_Class->setText(Common::Format(text, QStringLiteral("000")));
    }
}

// The focus left the control for another field of the host: a half-typed
// line goes into the grid, unless a look-up list holds the focus meanwhile.
void CustSalesU1::exitFocus()
{
    if (prblSansyoNow)
        return;
    if (prf_InputExist()) {
        prs_SetMeisai();
        prs_FieldClear();
    }
}

void CustSalesU1::gridGotFocus()
{
    if (!prblModeSansyo)
        emit LineAddEnable();
    if (Rows() == 0) {
        emit LineDeleteDisable();
    } else if (!prblModeSansyo) {
        emit LineDeleteEnable();
        emit LineEditEnable();
    }
    prblEditMode = false;
}

void CustSalesU1::gridLostFocus()
{
    emit LineAddDisable();
    emit LineDeleteDisable();
    emit LineEditDisable();
}

void CustSalesU1::gridDblClick()
{
    try {
        if (grd_Meisai->HighLight() == FlexGrid::flexHighlightNever || Rows() == 0)
            return;
        prblEditMode = true;
        prs_GetMeisai();
        txt_Goods_KBN->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1.grd_Meisai_DblClick"));
    }
}

void CustSalesU1::gridKeyPress(int& keyAscii)
{
    try {
        if (keyAscii != 13 || grd_Meisai->HighLight() == FlexGrid::flexHighlightNever)
            return;
        if (Rows() > 0) {
            prblEditMode = true;
            prs_GetMeisai();
            txt_Goods_KBN->setFocus(Qt::OtherFocusReason);
            keyAscii = 0;
        } else {
            txt_Goods_KBN->setFocus(Qt::OtherFocusReason);
        }
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1.grd_Meisai_KeyPress"));
    }
}

void CustSalesU1::gridSelChange()
{
    try {
        if (grd_Meisai->Row() >= 0 && Rows() > 0 && grd_Meisai->RowSel() != grd_Meisai->Row())
            grd_Meisai->setRowSel(grd_Meisai->Row());
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1.grd_Meisai_SelChange"));
    }
}

} // namespace CustSalesCtl
