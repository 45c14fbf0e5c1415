// The keyboard side of the payment lines: the entry row field by field,
// the grid keys, the function keys, the checks with their messages, the
// small-goods cash proposal and the bad-debt write-off.
#include "SlipPayCtl.h"

#include "BusinessKind.h"
#include "Conversions.h"
#include "FlexGrid.h"
#include "Format.h"
#include "FuncKeyBar.h"
#include "InputFieldU2.h"
#include "KeyCodes.h"
#include "MasterCtlU5.h"
#include "NumericText.h"
#include "SelectOnEntry.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "Trim.h"
#include "Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace SlipPayCtl {

using Common::Currency;

namespace {

// Blank text counts as zero. Other text goes to CCur as it is, so callers test it with IsNumeric
// first.
Currency amountText(const QString& text)
{
    const QString t = Common::Trim(text);
    return t.isEmpty() ? Currency() : Currency::CCur(t);
}

// Shift with another key gives true as well, so callers first make sure the key is Tab.
bool backward(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
}

// Accepts only the ASCII digits 0 to 9. QChar::isDigit would also let full-width digits through.
bool isDigit(const QString& ch) { return ch.size() == 1 && ch[0] >= QLatin1Char('0') && ch[0] <= QLatin1Char('9'); }

} // namespace

// ---- focus order -------------------------------------------------------------

QWidget* SlipPayU1::fieldAt(int tab) const
{
    // These numbers are both the focus order and the check numbers of prf_InputCheck, so
    // reordering them changes which rule runs for which field.
    switch (tab) {
    case 0: return cmb_Kinsyu;
    case 1: return ocx_Torihiki;
    case 2: return ocx_NyukinKaisu;
    case 3: return ocx_StrMonth;
    case 4: return txt_NyukinMemo;
    case 5: return txt_SellMny;
    case 6: return grdDetail;
    default: return nullptr;
    }
}

int SlipPayU1::tabOf(QWidget* w) const
{
    // The focus may sit in a box inside a code or month field, hence the ancestor test. The upper
    // limit must match fieldAt, because its result is used without a null test. A null or foreign
    // widget gives -1.
    for (int t = 0; t <= 6; ++t) {
        QWidget* f = fieldAt(t);
        if (w && (w == f || f->isAncestorOf(w)))
            return t;
    }
    return -1;
}

// From the field that holds the window's focus: after a box or a list
// over the slip (the reference key's), the window may get its activation
// back only after the move, and the field has kept that focus all along.
void SlipPayU1::prs_NextFocus()
{
    const int from = tabOf(window()->focusWidget());
    if (from < 0)
        return;
    // Disabled fields are passed over: with partner, count and month closed, the step from tab 0
    // lands on the memo, tab 4. There is no wrap after the grid; the focus just stays.
    for (int t = from + 1; t <= 6; ++t) {
        QWidget* f = fieldAt(t);
        if (f->isEnabled() && f->isVisible()) {
            f->setFocus();
            return;
        }
    }
}

// Shift+Tab: back through the same order to the nearest field that takes
// part, so that a clerk can step back to the money kind.
void SlipPayU1::prs_PrevFocus()
{
    const int from = tabOf(window()->focusWidget());
    // From the money kind (0), or from outside the fields (-1), the loop does not run and the
    // focus stays.
    for (int t = from - 1; t >= 0; --t) {
        QWidget* f = fieldAt(t);
        if (f->isEnabled() && f->isVisible()) {
            f->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
}

// ---- the money-kind combo -------------------------------------------------

void SlipPayU1::cmb_Kinsyu_Enter()
{
    // Enter with no money kind chosen means there are no more payments, so the entry is ended.
    if (cmb_Kinsyu->currentIndex() < 0) {
        prs_NyukinEnd();
        return;
    }
    // Opens or closes the fields for this kind before the focus moves below, as a disabled field
    // cannot take the focus.
    cmb_Kinsyu_Click();
    if (!prf_InputCheck(0, 0)) {
        cmb_Kinsyu->setFocus();
        return;
    }
    // A write-off needs no further typing: prs_TaoreKeisan works out the amount and stores the row
    // itself.
    if (itemData(cmb_Kinsyu->currentIndex()) == 74) {
        prs_TaoreKeisan();
        return;
    }
    // Figures left by an earlier write-off must not stay readable to the host once an ordinary
    // kind is taken.
    pucy_TaoreTax = {};
    pucy_TaoreNotTax = {};
    pust_TaoreFlg.clear();
    // A kind with a partner goes on to the partner code. Any other jumps straight to the amount,
    // past the memo, which can still be reached with Shift+Tab.
    if (prf_ToriinKbn(QString::number(itemData(cmb_Kinsyu->currentIndex()))) != 0)
        ocx_Torihiki->setFocus();
    else
        txt_SellMny->setFocus();
}

// Sets which entry fields are open for the selected kind. Besides the selection itself,
// cmb_Kinsyu_Enter and prs_KomonoNyukin call it directly, so it must stay harmless when run twice
// for the same kind.
void SlipPayU1::cmb_Kinsyu_Click()
{
    if (cmb_Kinsyu->count() == 0 || cmb_Kinsyu->currentIndex() < 0)
        return;
    const int kind = itemData(cmb_Kinsyu->currentIndex());
    if (kind == 74) {
        prs_DetailLock();
        return;
    }
    // Partner, count and first month open or close together, while memo and amount are open for
    // each kind except 74.
    const bool partner = prf_ToriinKbn(QString::number(kind)) != 0;
    lock(fra_Torihiki, ocx_Torihiki, partner);
    lock(fra_NyukinKaisu, ocx_NyukinKaisu, partner);
    lock(fra_StrMonth, ocx_StrMonth, partner);
    lock(fra_NyukinMemo, txt_NyukinMemo, true);
    txt_SellMny->setEnabled(true);
}

void SlipPayU1::cmb_Kinsyu_Change()
{
    prs_DetailLock();
    // An empty grid is disabled so that prs_NextFocus does not stop on it.
    if (grdDetail->Rows() == 0)
        grdDetail->setEnabled(false);
}

bool SlipPayU1::komonoMode() const
{
    // The nearest ancestor that has the property decides, even when its value is false. Without
    // such an ancestor the mode is off.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget()) {
        const QVariant v = p->property("KomonoMode");
        if (v.isValid())
            return v.toBool();
    }
    return false;
}

void SlipPayU1::cmb_Kinsyu_GotFocus()
{
    // Must come first: the search for kind 71 below runs through this list.
    prs_KinsyuRetry();
    if (Prev_ToolBar)
        Prev_ToolBar->setGuideText(cmb_Kinsyu->property("Tag").toString());
    // Set by the line-delete key. It suppresses the cash proposal for one entry into the field,
    // otherwise a payment just deleted could be put straight back.
    if (puin_DelKeyFlg == 1) {
        puin_DelKeyFlg = 0;
    } else if (komonoMode() && cmb_Kinsyu->currentIndex() == -1 && grdDetail->Rows() == 0) {
        for (int k = 0; k < cmb_Kinsyu->count(); ++k)
            if (itemData(k) == 71) {
                // The kind has to be selected before the proposal runs, because the checks and the
                // field locking read it from the combo.
                cmb_Kinsyu->setCurrentIndex(k);
                prs_KomonoNyukin();
                break;
            }
    }
    setKey(puin_UpdateFncNo, true);
    // pust_Gyoumu holds the number without a leading zero, so BusinessKind does the comparison
    // with the two-digit codes. Key 10 also depends on the flag the host sets.
    if (Common::BusinessKind::fromDecimalText(pust_Gyoumu).isOneOf({"01", "02", "03"})) {
        setKey(10, pubo_ProbNextFlg);
        setKey(11, true);
    }
}

void SlipPayU1::cmb_Kinsyu_LostFocus()
{
    // Switches off whatever the got-focus rule may have switched on, without asking for the
    // business kind.
    setKey(puin_UpdateFncNo, false);
    setKey(10, false);
    setKey(11, false);
}

// ---- code fields, amount ----------------------------------------------------

void SlipPayU1::code_Enter(SlipCodeField::MasterCtlU5* field, int tab)
{
    // Only this field's own rule is checked here; the amount's Enter checks the whole row again.
    // On a refusal the message has been shown and the focus set before the code is selected.
    if (prf_InputCheck(tab, tab))
        prs_NextFocus();
    else
        field->SelectCode();
}

void SlipPayU1::code_KeyPress(SlipCodeField::MasterCtlU5* field, int& ascii)
{
    if ((ascii >= '0' && ascii <= '9') || ascii == Platform::vkBack)
        return;
    // A minus is accepted only where it becomes the first character: in an empty field, or when
    // the whole code is selected and will be replaced.
    if (ascii == '-' && (field->CodeText().isEmpty() || field->SelCodeText().size() == field->CodeText().size()))
        return;
    // The character is passed by reference; zero tells the field to drop it.
    ascii = 0;
}

void SlipPayU1::txt_SellMny_Enter()
{
    // Tab leaves the memo without a check, so all the entry fields are tested again before the row
    // is stored.
    if (!prf_InputCheck(0, 5)) {
        grdDetail->setEnabled(true);
        // The amount's entry handling again, whichever field was refused:
        // its guide, its plain digits selected whole. The refused field
        // keeps the focus.
        txt_SellMny_GotFocus();
        return;
    }
    // The edit mode and row tell prs_GridSet whether a row opened for change is being stored. The
    // focus then returns to the money kind for the next payment.
    prs_GridSet(pubo_EditMode, pulg_EditRow);
    cmb_Kinsyu->setFocus();
}

// True when the character is taken.
bool SlipPayU1::txt_SellMny_KeyPress(const QString& ch)
{
    const QString text = txt_SellMny->text();
    // Allows ten characters in all, a minus included. Selected text is deducted because the key
    // replaces it: ten digits with three selected count as seven, so another digit is taken.
    if (isDigit(ch))
        return text.size() - txt_SellMny->selectedText().size() <= 9;
    // Negative amounts can be typed only for business kinds 4 and 7, and the minus must come
    // first.
    if (ch == QLatin1String("-")) {
        if (pust_Gyoumu != QLatin1String("4") && pust_Gyoumu != QLatin1String("7"))
            return false;
        return text.isEmpty() || txt_SellMny->selectedText().size() == text.size();
    }
    return false;
}

void SlipPayU1::txt_SellMny_GotFocus()
{
    if (Prev_ToolBar)
        Prev_ToolBar->setGuideText(txt_SellMny->property("Tag").toString());
    const QString t = txt_SellMny->text();
    if (!t.isEmpty()) {
        // Turns "1,234,567" into "1234567", so the commas do not use up the ten characters. This
        // must precede the selection, since setText drops it. Text that is not numeric is left for
        // prf_InputCheck to refuse.
        if (Common::IsNumeric(t))
            txt_SellMny->setText(Common::Format(amountText(t), QStringLiteral("###")));
        Platform::SelectOnEntry(txt_SellMny);
    }
}

void SlipPayU1::txt_NyukinMemo_GotFocus()
{
    // Clears the guide so that the previous field's text does not stay on the bar.
    if (Prev_ToolBar)
        Prev_ToolBar->setGuideText(QString());
    if (!txt_NyukinMemo->text().isEmpty())
        Platform::SelectOnEntry(txt_NyukinMemo);
}

void SlipPayU1::txt_SellMny_LostFocus()
{
    // Puts the commas back for display, "1234567" becoming "1,234,567". Blank or non-numeric text
    // is left as typed.
    const QString t = Common::Trim(txt_SellMny->text());
    if (!t.isEmpty() && Common::IsNumeric(t))
        txt_SellMny->setText(Common::Format(amountText(t), QStringLiteral("#,##0")));
}

// ---- the grid and the function keys -----------------------------------------

void SlipPayU1::grdDetail_GotFocus()
{
    if (Prev_ToolBar)
        Prev_ToolBar->setGuideText(QString());
    grdDetail->setHighLight(1);
    grdDetail->setColSel(5);
    // Rows before puin_ProtctLine cannot be deleted: with a value of 2, row 1 turns the key off
    // and row 2 turns it on.
    setKey(puin_LineDelFncNo, grdDetail->Row() >= puin_ProtctLine);
}

void SlipPayU1::grdDetail_LostFocus()
{
    // While a row is open for change it stays highlighted, so the clerk can see which one is being
    // edited.
    grdDetail->setHighLight(pubo_EditMode ? 1 : 0);
    grdDetail->setRedraw(true);
    setKey(puin_LineDelFncNo, false);
}

void SlipPayU1::keyClick(int key)
{
    // A function key pressed while the focus is elsewhere on the slip is not meant for this
    // control.
    QWidget* f = QApplication::focusWidget();
    if (!f || !isAncestorOf(f))
        return;
    if (key == puin_SansyoFncNo)
        prs_Sansyo();
    else if (key == puin_LineDelFncNo) {
        // Must be set before the deletion, as any focus change to the money kind during it reads
        // the flag.
        puin_DelKeyFlg = 1;
        prs_LineDelete();
    }
}

void SlipPayU1::prs_Sansyo()
{
    QWidget* f = QApplication::focusWidget();
    SlipCodeField::MasterCtlU5* field = nullptr;
    if (ocx_Torihiki->isAncestorOf(f))
        field = ocx_Torihiki;
    else if (ocx_NyukinKaisu->isAncestorOf(f))
        field = ocx_NyukinKaisu;
    // Only the partner and count fields have a reference list; from other fields the key does
    // nothing.
    if (!field)
        return;
    // On 0 the code is brought to the four-digit form that prf_InputCheck also writes, "12"
    // becoming "0012", and the entry moves on. On another result the focus stays and the key is
    // switched on again.
    if (field->ShowSansyo() == 0) {
        field->setCodeText(Common::Format(Common::CLng(field->CodeText()), QStringLiteral("0000")));
        prs_NextFocus();
    } else {
        setKey(puin_SansyoFncNo, true);
    }
}

// ---- checks ------------------------------------------------------------------

int SlipPayU1::prf_ListFind(const QString& text) const
{
    // Compares without regard to case or outer blanks and returns the code of the first match. -1
    // means not found, so no money kind may use that number.
    for (int k = 0; k < cmb_Kinsyu->count(); ++k)
        if (Common::Trim(cmb_Kinsyu->itemText(k).toUpper()) == Common::Trim(text.toUpper()))
            return itemData(k);
    return -1;
}

// Runs the rules of the given tabs in order and stops at the first refusal. It also changes fields
// on the way: codes are padded, kind 71 empties the partner fields, and a blank amount may be
// filled in. Callers must therefore read the fields after it, not before.
bool SlipPayU1::prf_InputCheck(int fromTab, int toTab)
{
    // The message comes before the focus change, so the refused field holds the focus once the box
    // is closed.
    const auto fail = [this](const char* code, int t) {
        showMessage(QLatin1String(code));
        if (QWidget* f = fieldAt(t))
            f->setFocus();
        return false;
    };
    const int kind = cmb_Kinsyu->currentIndex() >= 0 ? itemData(cmb_Kinsyu->currentIndex()) : -1;
    for (int t = fromTab; t <= toTab; ++t) {
        switch (t) {
        case 0: {
            if (cmb_Kinsyu->currentText().isEmpty() || prf_ListFind(cmb_Kinsyu->currentText()) == -1)
                return fail("50015", 0);
            if (kind == 74) {
                // A write-off must be the only payment line, so one existing row is enough to
                // refuse it.
                if (grdDetail->Rows() > 0)
                    return fail("50026", 0);
                // The history counts from 1, so Item(Count()) is the latest payment. If that was a
                // write-off, kind 74 now reverses it and needs its amount to be nonzero. Otherwise
                // there must be a balance left to write off.
                const auto& h = puob_NyukinHistory;
                if (h && h->Count() > 0 && h->Item(h->Count())->TAORE_FLG == QLatin1String("1")) {
                    if (h->Item(h->Count())->SELL_MNY == Currency())
                        return fail("50026", 0);
                } else if (pucy_NyukinZan == Currency()) {
                    return fail("50026", 0);
                }
            }
            // Kind 71 goes without partner, count and month, so values left from a previously
            // chosen kind are emptied.
            if (kind == 71) {
                ocx_Torihiki->setCodeText({});
                ocx_NyukinKaisu->setCodeText({});
                ocx_StrMonth->setText({});
            }
            break;
        }
        case 1:
            if (!fra_Torihiki->isEnabled())
                break;
            if (Common::Trim(ocx_Torihiki->CodeText()).isEmpty())
                return fail("50016", 1);
            // The numeric test must stand first, because CInt cannot convert other text. CodeCheck
            // returns 0 for a code it accepts.
            if (!Common::IsNumeric(ocx_Torihiki->CodeText()) ||
                ocx_Torihiki->CodeCheck(Common::CInt(ocx_Torihiki->CodeText())) != 0)
                return fail("50043", 1);
            ocx_Torihiki->setCodeText(Common::Format(Common::CLng(ocx_Torihiki->CodeText()), QStringLiteral("0000")));
            break;
        case 2:
            // The count is optional: blank passes, but anything entered must be a valid code.
            if (!fra_NyukinKaisu->isEnabled() || Common::Trim(ocx_NyukinKaisu->CodeText()).isEmpty())
                break;
            if (!Common::IsNumeric(ocx_NyukinKaisu->CodeText()) ||
                ocx_NyukinKaisu->CodeCheck(Common::CInt(ocx_NyukinKaisu->CodeText())) != 0)
                return fail("50044", 2);
            ocx_NyukinKaisu->setCodeText(
                Common::Format(Common::CLng(ocx_NyukinKaisu->CodeText()), QStringLiteral("0000")));
            break;
        case 3: {
            if (!fra_StrMonth->isEnabled())
                break;
            const QString m = Common::Trim(ocx_StrMonth->Text());
            if (m.isEmpty())
                break;
            if (!Common::IsNumeric(m))
                return fail("50019", 3);
            const double v = Common::CDbl(m);
            // The value is tested before rounding too: 12.4 would round to 12 but is refused, as
            // is 0.6, which would round to 1.
            if (v > 12 || v < 1 || Common::CLng(v) > 12 || Common::CLng(v) < 1)
                return fail("50019", 3);
            break;
        }
        case 4:
            break;
        case 5: {
            QString text = Common::Trim(txt_SellMny->text());
            if (text.isEmpty()) {
                // Enter on a blank amount with kind 71 pays the whole remaining balance. The
                // checks below are skipped because the text comes from that nonzero balance.
                if (kind == 71 && pucy_NyukinZan != Currency()) {
                    txt_SellMny->setText(pucy_NyukinZan.ToString());
                    break;
                }
                return fail("50020", 5);
            }
            if (!Common::IsNumeric(text) || amountText(text) == Currency())
                return fail("50020", 5);
            // A payment may equal the balance but not exceed it: with 5000 open, 5000 passes and
            // 5001 is refused. A row opened for change has given its old amount back to the
            // balance, so it is not counted twice.
            if (amountText(text) > pucy_NyukinZan)
                return fail(pust_Gyoumu == QLatin1String("4") || pust_Gyoumu == QLatin1String("7") ? "50021"
                                                                                                    : "50022",
                            5);
            break;
        }
        default:
            break;
        }
    }
    return true;
}

// ---- small goods and the write-off -----------------------------------------

void SlipPayU1::prs_KomonoNyukin()
{
    // Adds the lines whose code begins with "0" and the line "61". Lines of 3000 under "01" and
    // 300 under "61" propose 3300, while payment lines such as "71" are left out.
    qint64 sum = 0;
    for (const auto& l : lines("prs_KomonoNyukin"))
        if (l->MEISAI_CD.startsWith(QLatin1Char('0')) || l->MEISAI_CD == QLatin1String("61"))
            sum += l->SELL_MNY.ToLong();
    cmb_Kinsyu_Click();
    txt_SellMny->setText(QString::number(sum));
    // Goes through the same checks as a typed amount, so a sum of zero or one above the balance is
    // refused with a message and nothing is stored.
    txt_SellMny_Enter();
}

void SlipPayU1::prs_TaoreKeisan()
{
    puin_TaoreMode = 1;
    ocx_Torihiki->setCodeText({});
    ocx_NyukinKaisu->setCodeText({});
    ocx_StrMonth->setText({});
    txt_NyukinMemo->clear();
    pucy_TaoreTax = {};
    pucy_TaoreNotTax = {};
    pust_TaoreFlg.clear();
    QString lastFlg = QStringLiteral("0");
    if (puob_NyukinHistory && puob_NyukinHistory->Count() > 0) {
        const auto last = puob_NyukinHistory->Item(puob_NyukinHistory->Count());
        lastFlg = last->TAORE_FLG;
        // To reverse a write-off, the balance becomes what it took, tax and amount together: 100
        // and 900 give 1000.
        if (lastFlg == QLatin1String("1"))
            pucy_NyukinZan = last->TAX_MNY + last->SELL_MNY;
    }
    const auto absOf = [](Currency c) { return c < Currency() ? -c : c; };
    // The shares are worked out on absolute values, so that the rounding is the same for negative
    // totals; the signs are put back afterwards.
    const Currency a = absOf(pucy_KzeiMny), b = absOf(pucy_NotKzeiMny), z = absOf(pucy_NyukinZan);
    const double x = (pudb_TaxRate + 1) * Common::CLng(a.ToDouble());
    // Example with a tax rate of 0.1: taxable sales of 1000 become 1100 with tax, and untaxed
    // sales of 900 make the whole 2000. The taxed share is 0.55, cut to eight decimals.
    const double whole = x + Common::CLng(b.ToDouble());
    // Nothing sold at all: no share of the amount carries tax.
    pudb_TaoreRate = whole == 0 ? 0.0 : Common::Fix(x / whole * 100000000) / 100000000;
    // Continuing with a balance of 1000: 1000 times 0.55 gives 550 as the taxed part, rounded to
    // the nearest whole unit.
    pucy_TaoreKzei = Currency::FromDouble(Common::Fix(Common::CLng(z.ToDouble()) * pudb_TaoreRate + 0.5));
    // Adding 0.9 before cutting rounds the net amount up, which keeps the tax low: 550 gives 500
    // net and 50 tax, while 555 gives 504.5, so 505 net and 50 tax.
    pucy_TaoreHontai = Currency::FromDouble(Common::Fix(pucy_TaoreKzei.ToDouble() / (pudb_TaxRate + 1) + 0.9));
    pucy_TaoreTaxMny = absOf(pucy_TaoreKzei - pucy_TaoreHontai);
    if (pucy_KzeiMny < Currency())
        pucy_TaoreTaxMny = -pucy_TaoreTaxMny;
    // A new write-off has flag "1", its tax in pucy_TaoreTax and the balance as amount. A reversal
    // has flag "9", its tax in pucy_TaoreNotTax and the amount negated, for example "-1,000".
    if (lastFlg != QLatin1String("1")) {
        pucy_TaoreTax = pucy_TaoreTaxMny;
        pucy_TaoreNotTax = {};
        pust_TaoreFlg = QStringLiteral("1");
        txt_SellMny->setText(Common::Format(pucy_NyukinZan, QStringLiteral("#,##0")));
    } else {
        pucy_TaoreTax = {};
        pucy_TaoreNotTax = pucy_TaoreTaxMny;
        pust_TaoreFlg = QStringLiteral("9");
        txt_SellMny->setText(Common::Format(-pucy_NyukinZan, QStringLiteral("#,##0")));
    }
    // Stored without a stop at the amount field; only the money-kind check in cmb_Kinsyu_Enter
    // comes before it. The tax figures, flag and amount must all be set by now.
    prs_GridSet(pubo_EditMode, pulg_EditRow);
}

// ---- the event filter -------------------------------------------------------

// The fields' own focus events. A box over the slip, another program in
// front, the list of the money kind or a field's menu takes the focus for a
// while and gives it back to the field: no rule of the field runs for that.
void SlipPayU1::fieldFocus(QObject* watched, QFocusEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (watched == cmb_Kinsyu) {
        if (!m_kinsyuDetour.IsDetour(event))
            in ? cmb_Kinsyu_GotFocus() : cmb_Kinsyu_LostFocus();
    } else if (watched == txt_NyukinMemo) {
        // IsDetour is asked before the direction is tested, so it sees the focus going out as well
        // as coming in. Swapping the two conditions would hide the outgoing events from it.
        if (!m_memoDetour.IsDetour(event) && in)
            txt_NyukinMemo_GotFocus();
    } else if (watched == txt_SellMny) {
        if (!m_sellDetour.IsDetour(event))
            in ? txt_SellMny_GotFocus() : txt_SellMny_LostFocus();
    } else if (watched == ocx_StrMonth->box()) {
        // The focus events come from the box inside the month field, but the guide text is kept on
        // the field itself.
        if (!m_monthDetour.IsDetour(event) && in && Prev_ToolBar)
            Prev_ToolBar->setGuideText(ocx_StrMonth->property("Tag").toString());
    }
}

bool SlipPayU1::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        // The focus rules run beside the normal handling: the event still goes on to the base
        // filter and is not swallowed here.
        fieldFocus(watched, static_cast<QFocusEvent*>(event));
        return SlipControlsApi::SlipPayU1::eventFilter(watched, event);
    }
    if (watched == cmb_Kinsyu) {
        if (type == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const int code = Platform::VirtualKeyOf(k);
            const int shift = Platform::ShiftStateOf(k);
            // Copy, paste and cut are swallowed so that the money kind can only come from the
            // list.
            if ((shift & Platform::shiftCtrl) && (code == 'C' || code == 'V' || code == 'X'))
                return true;
            if (code == Platform::vkReturn) {
                cmb_Kinsyu_Enter();
                return true;
            }
            if (code == Platform::vkEscape || code == Platform::vkDelete) {
                prs_FieldInit();
                return true;
            }
            // These keys are left to the combo: moving through the list, Tab, and Alt combinations
            // such as the one that opens the list.
            if (code == Platform::vkUp || code == Platform::vkDown || code == Platform::vkTab ||
                code == Platform::vkPrior || code == Platform::vkNext || (shift & Platform::shiftAlt))
                return false;
            // Remaining keys that would type a character are swallowed, along with Home and End,
            // so typing cannot change the kind.
            return !k->text().isEmpty() || code == Platform::vkHome || code == Platform::vkEnd;
        }
        return false;
    }
    if (watched == txt_NyukinMemo) {
        if (type == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const int code = Platform::VirtualKeyOf(k);
            // Must be tested before the plain Tab below, since both directions arrive as vkTab.
            if (code == Platform::vkTab && backward(k)) {
                prs_PrevFocus();
                return true;
            }
            if (code == Platform::vkReturn || code == Platform::vkTab) {
                prs_NextFocus();
                return true;
            }
            // Backspace carries text of its own, so it is let through by name; otherwise a full
            // memo could not be shortened.
            if (code == Platform::vkBack || k->text().isEmpty())
                return false;
            // The limit is measured with LenB, not in characters: at 19 another key is taken, at
            // 20 it is swallowed.
            return Common::LenB(txt_NyukinMemo->text()) > 19;
        }
        return false;
    }
    if (watched == txt_SellMny) {
        if (type == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const int code = Platform::VirtualKeyOf(k);
            if (code == Platform::vkReturn) {
                txt_SellMny_Enter();
                return true;
            }
            // Unlike Enter, Tab only moves the focus; it neither checks nor stores the row.
            if (code == Platform::vkTab) {
                if (backward(k))
                    prs_PrevFocus();
                else
                    prs_NextFocus();
                return true;
            }
            if (code == Platform::vkBack || k->text().isEmpty())
                return false;
            // Control combinations that carry text are stopped here, so Ctrl+V cannot bring in
            // text past the character rules.
            if ((k->modifiers() & Qt::ControlModifier))
                return true;
            // The result is inverted because the filter returns true to swallow a key, while
            // txt_SellMny_KeyPress returns true to take it.
            return !txt_SellMny_KeyPress(k->text());
        }
        return false;
    }
    // The cast gives null for an object that is no widget, and isAncestorOf is then false. Only
    // Shift+Tab is handled for the month; its other keys go on to the base filter.
    if (ocx_StrMonth->isAncestorOf(qobject_cast<QWidget*>(watched))) {
        if (type == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (Platform::VirtualKeyOf(k) == Platform::vkTab && backward(k)) {
                prs_PrevFocus();
                return true;
            }
        }
    }
    return SlipControlsApi::SlipPayU1::eventFilter(watched, event);
}

} // namespace SlipPayCtl
