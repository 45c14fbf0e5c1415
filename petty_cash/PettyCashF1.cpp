/*
 * Runs the entry screen for one day's petty cash of one staff member. Kind and staff code are
 * chosen in the header panel; prs_MeisaiRead then loads the stored lines into the grid and
 * prs_MeisaiMode hands over to the detail panel. The grid is the working copy: the entry fields
 * add a row or change the row being edited, and removed stored lines are remembered in
 * prty_DelLine. Key 01 (prs_Touroku) writes removals, changes and new rows in one transaction,
 * after which prs_GamenInit returns to the header. Until then, leaving the detail panel drops the
 * work.
 */
#include "PettyCashF1.h"

#include "PettyCashC1.h"
#include "PettyCashC2.h"
#include "PettyCashU1.h"

#include "Ado.h"
#include "ChoiceList.h"
#include "ComError.h"
#include "FlexGrid.h"
#include "Format.h"
#include "InputFieldU1.h"
#include "InputMethodOff.h"
#include "KeyCodes.h"
#include "NumericText.h"
#include "SelectOnEntry.h"
#include "Sjis.h"
#include "TextGate.h"
#include "SysCommon.h"
#include "Transaction.h"
#include "ErrorReport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace PettyCashApp {

namespace {

using Common::Currency;

// Design of the screen, in twips.
constexpr int kWidth = 15360, kHeight = 11520;
constexpr int kLeft = 2280;                       // both panels
// The captions, entry fields and grid columns share these widths so that they stand under each
// other. They add up to 1770 + 7290 + 1410 = 10470, which has to fit into kGridNarrow.
constexpr int kColName = 1770, kColText = 7290, kColMoney = 1410;
constexpr int kGridNarrow = 10560, kGridWide = 10800;
constexpr int kGridRowsNarrow = 15;
constexpr int kAmountTyped = 8;                   // characters of an amount the clerk types

// The first three columns are shown; the rest have width 0 and carry the row's data. colKey is
// empty for a row not stored yet, which is how saving tells new rows from stored ones. colFlag is
// "1" once a row was edited and matters for stored rows alone.
enum GridCol { colName = 0, colText, colMoney, colCode, colKey, colLine, colFlag, kCols };

// Rows keep their amount as this text and it is read back with amountOf, so the format must stay
// one that amountOf accepts.
QString moneyText(Currency c) { return Common::Format(c, QStringLiteral("#,##0")); }

// An amount as typed or shown ("1,234", "-500"); empty when it is none.
// Only a whole number is one: a sign at the start, digits and the
// separators the screen shows. Text the keys cannot give ("12.5", "1e3")
// is no amount, rather than an amount rounded or scaled.
std::optional<Currency> amountOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !Common::IsNumeric(t))
        return std::nullopt;
    // IsNumeric lets more forms through than wanted, so the characters are checked one by one. A
    // minus counts at index 0 only: "-500" passes, "500-" does not.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char(',') &&
            !(i == 0 && c == QLatin1Char('-')))
            return std::nullopt;
    }
    return Currency::Parse(t);
}

// A text of single-byte digits only.
bool isDigits(const QString& t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // An empty text is not a number of digits, though the loop finds nothing wrong with it.
    return !t.isEmpty();
}

PettyCashU1* caption(Platform::Screen* s, QWidget* parent, const QString& name, const QString& text, int left,
                     int top, int width, int height)
{
    auto* c = s->place(new PettyCashU1, parent, name, left, top, width, height);
    c->setUcBackColor(QColor(0xE0, 0xE0, 0xE0));
    c->setBackColor(QColor(0x00, 0x80, 0x80));
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(12);
    f.setBold(true);
    c->setFont(f);
    c->setAlignment(2);
    c->setCaption(text);
    // The inner label is reached by its object name, so PettyCashU1 must keep a child label called
    // Lbl.
    c->findChild<QLabel*>(QStringLiteral("Lbl"))->setStyleSheet(QStringLiteral("color: white;"));
    return c;
}

} // namespace

PettyCashF1::PettyCashF1(Ado::Connection* cn, const QString& termcd, const QDate& businessDate, QWidget* parent)
    : Platform::Screen(QStringLiteral("PettyCashF1"), kWidth, kHeight, parent)
    , m_cn(cn)
    , m_termcd(termcd)
    , m_date(businessDate)
{
    setWindowTitle(QStringLiteral("小口入出金"));
    // The look-ups need the connection before the first day is read. It is also used for reading
    // and saving later on, so it must outlive the screen.
    m_uses.setConnection(cn);
    buildControls();
    // Comes after buildControls because it writes to the controls made there.
    prs_GamenInit();
}

PettyCashF1::~PettyCashF1() = default;

void PettyCashF1::buildControls()
{
    Platform::FuncKeyBar* bar = keyBar();
    bar->setGyoumu(QStringLiteral("小口入出金"));
    bar->setWorkDate(m_date);
    bar->setAutoFillBackground(true);
    QPalette bp = bar->palette();
    bp.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    bar->setPalette(bp);
    setKeys({{1, QStringLiteral("01 更新")}, {3, QStringLiteral("03 行削除")}, {4, QStringLiteral("04 参照")},
             {12, QStringLiteral("12 終了")}});
    const int top = Platform::PixelsToTwips(bar->height()) + 240;

    QFont entry(QStringLiteral("IPAGothic"));
    entry.setPointSize(12);
    setFont(entry);

    // Header panel.
    picKbn = place(new QFrame, this, QStringLiteral("picKbn"), kLeft, top, kGridWide, 900);
    picKbn->setFrameShape(QFrame::StyledPanel);
    caption(this, picKbn, QStringLiteral("PettyCashU11"), QStringLiteral("取引"), 120, 180, 1200, 540);
    cmbKbn = place(new Platform::ChoiceList, picKbn, QStringLiteral("cmbKbn"), 1380, 180, 2200, 540);
    cmbKbn->addItems({QStringLiteral("小口入金"), QStringLiteral("小口出金")});
    caption(this, picKbn, QStringLiteral("PettyCashU12"), QStringLiteral("担当者"), 3900, 180, 1300, 540);
    txtTanto = place(new MasterCtlU4, picKbn, QStringLiteral("txtTanto"), 5260, 180, 4800, 540);
    txtTanto->setConnection(m_cn);
    // The screen checks the staff code and moves the focus itself.
    txtTanto->emptychk = false;
    txtTanto->entersendtabkey = 0;
    txtTanto->errmsgdsp = false;

    // Detail panel: captions over the fields, the grid under them with its
    // columns below the same fields, the total under the amounts.
    picDetail = place(new QFrame, this, QStringLiteral("picDetail"), kLeft, top + 1020, kGridWide + 120, 8100);
    picDetail->setFrameShape(QFrame::StyledPanel);
    const int x1 = 60, x2 = x1 + kColName, x3 = x2 + kColText;
    caption(this, picDetail, QStringLiteral("PettyCashU13"), QStringLiteral("科目"), x1, 120, kColName, 480);
    caption(this, picDetail, QStringLiteral("PettyCashU14"), QStringLiteral("摘要"), x2, 120, kColText, 480);
    caption(this, picDetail, QStringLiteral("PettyCashU15"), QStringLiteral("金　額"), x3, 120, kColMoney, 480);

    txtKamoku = place(new InputFieldCtl::InputFieldU1, picDetail, QStringLiteral("txtKamoku"), x1, 620, kColName, 480);
    txtKamoku->setIImeEisuu(InputFieldCtl::InputFieldU1::ImeEisuuDigits);
    Platform::SwitchInputMethodOff(txtKamoku->box());
    // The field takes a code of up to two digits, but the use's name then replaces it, so the
    // limit must leave room for a name.
    txtKamoku->setMaxLength(14);
    txtKamoku->setFont(entry);
    // Never shown: it holds the code belonging to the use name in txtKamoku. showUse fills it and
    // prs_GridSet copies it into the row.
    lblKamokuCD = place(new QLabel, picDetail, QStringLiteral("lblKamokuCD"), 0, 0, 10, 10);
    lblKamokuCD->setVisible(false);
    txtTekiyo = place(new InputFieldCtl::InputFieldU1, picDetail, QStringLiteral("txtTekiyo"), x2, 620, kColText, 480);
    txtTekiyo->setIMEMode(4);
    txtTekiyo->setMaxLength(60);
    txtTekiyo->setFont(entry);
    txtKingaku = place(new QLineEdit, picDetail, QStringLiteral("txtKingaku"), x3, 620, kColMoney, 480);
    // The limit of kAmountTyped characters holds for what the clerk types or
    // pastes, not for the text the screen puts in: an amount shown with its
    // separators ("99,999,999") is longer than it was typed and must stay
    // whole, or it would be read back short.
    on(txtKingaku, &QLineEdit::textEdited, QStringLiteral("txtKingaku_Change"), [this](const QString& text) {
        // The second condition lets a long amount be shortened: erasing one character of
        // "99,999,999" leaves 9, over the limit of 8 but fewer than the 10 shown, so it is
        // accepted. Only text that is too long and has grown is put back.
        if (text.size() > kAmountTyped && text.size() > m_kingakuShown.size())
            setKingaku(m_kingakuShown);
        else
            m_kingakuShown = text;
    });
    txtKingaku->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtKingaku->setAttribute(Qt::WA_InputMethodEnabled, false);

    grdDetail = place(new Platform::FlexGrid, picDetail, QStringLiteral("grdDetail"), x1, 1200, kGridNarrow, 6000);
    // The total ends under the amounts and reaches further left than they
    // do: a day of the largest amounts adds up to 13 characters.
    const int totalWidth = kColMoney + 600;
    const int totalLeft = x3 + kColMoney - totalWidth;
    caption(this, picDetail, QStringLiteral("PettyCashU16"), QStringLiteral("合　計"), totalLeft - 1500, 7380, 1500,
            480);
    lblGoukei = place(new QLabel, picDetail, QStringLiteral("lblGoukei"), totalLeft, 7380, totalWidth, 480);
    lblGoukei->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblGoukei->setFrameShape(QFrame::Panel);
    lblGoukei->setFrameShadow(QFrame::Sunken);

    setEntryOrder({cmbKbn, txtTanto, txtKamoku, txtTekiyo, txtKingaku});

    // Keys of the fields. A paste, a drop or a commit reaches the amount
    // through its key filter, and only when all of it passes and fits.
    cmbKbn->installEventFilter(this);
    txtKingaku->installEventFilter(this);
    InputFieldCtl::TextGate::Put(txtKingaku, InputFieldCtl::PasteRule::whole);
    picKbn->installEventFilter(this);
    picDetail->installEventFilter(this);
    on(txtTanto, &MasterCtlU4::KeyDown, QStringLiteral("txtTanto_KeyDown"), [this](int& keyCode, int) {
        if (keyCode == Platform::vkReturn) {
            keyCode = 0;
            staffCheck();
        }
    });
    on(txtKamoku, &InputFieldCtl::FieldBase::KeyDown, QStringLiteral("txtKamoku_KeyDown"), [this](int& keyCode, int&) {
        if (keyCode == Platform::vkReturn) {
            keyCode = 0;
            // The check replaces a typed code by the use's name. When it fails, the focus stays
            // here and the entry is marked for retyping.
            if (prf_KamokuCheck() != 0)
                txtKamoku->TextHanten();
            else
                nextControl();
            return;
        }
        detailKey(keyCode);
    });
    on(txtKamoku, &InputFieldCtl::FieldBase::KeyPress, QStringLiteral("txtKamoku_KeyPress"), [this](int& keyAscii) {
        // A key passes while the field holds at most one character, so "1" can grow to "12"; from
        // two characters on just Backspace works.
        if (keyAscii == Platform::vkReturn)
            keyAscii = 0;
        // A use's name stands in the field: only erasing it is allowed.
        else if (keyAscii != Platform::vkBack && txtKamoku->Text().size() > 1)
            keyAscii = 0;
    });
    on(txtTekiyo, &InputFieldCtl::FieldBase::KeyDown, QStringLiteral("txtTekiyo_KeyDown"), [this](int& keyCode, int&) {
        if (keyCode == Platform::vkReturn) {
            keyCode = 0;
            nextControl();
            return;
        }
        detailKey(keyCode);
    });
    // Key 03 removes the grid's current row, so it is on only while the grid has the focus.
    on(grdDetail, &Platform::FlexGrid::GotFocus, QStringLiteral("grdDetail_GotFocus"), [this] {
        grdDetail->setHighLight(Platform::FlexGrid::flexHighlightAlways);
        enableKey(3, true);
    });
    on(grdDetail, &Platform::FlexGrid::LostFocus, QStringLiteral("grdDetail_LostFocus"), [this] {
        // While a row is being edited it stays highlighted, though the focus is in the entry
        // fields.
        grdDetail->setHighLight(prbl_EditMode ? Platform::FlexGrid::flexHighlightAlways
                                              : Platform::FlexGrid::flexHighlightNever);
        // Painting may still be off from a Shift or mouse press whose release went to another
        // control.
        grdDetail->setRedraw(true);
        enableKey(3, false);
    });
    on(grdDetail, &Platform::FlexGrid::KeyDown, QStringLiteral("grdDetail_KeyDown"), [this](int& keyCode, int) {
        if (keyCode == Platform::vkReturn) {
            keyCode = 0;
            prs_GridEdit();
        } else if (keyCode == Platform::vkEscape) {
            keyCode = 0;
            focusOn(txtKamoku);
        } else if (keyCode == 16) {
            // Painting stays off until KeyUp, MouseUp or LostFocus turns it on again.
            grdDetail->setRedraw(false);
        }
    });
    // Painting waits while Shift or a mouse button widens the selection.
    on(grdDetail, &Platform::FlexGrid::KeyUp, QStringLiteral("grdDetail_KeyUp"),
       [this](int&, int) { grdDetail->setRedraw(true); });
    on(grdDetail, &Platform::FlexGrid::MouseDown, QStringLiteral("grdDetail_MouseDown"),
       [this](int, int, int, int) { grdDetail->setRedraw(false); });
    on(grdDetail, &Platform::FlexGrid::MouseUp, QStringLiteral("grdDetail_MouseUp"),
       [this](int, int, int, int) { grdDetail->setRedraw(true); });
    on(grdDetail, &Platform::FlexGrid::DblClick, QStringLiteral("grdDetail_DblClick"), [this] { prs_GridEdit(); });
    on(grdDetail, &Platform::FlexGrid::SelChange, QStringLiteral("grdDetail_SelChange"), [this] {
        // Pulls a selection of several rows back to the current one, as editing and removing work
        // on a single row. Once RowSel equals Row the condition is false, so a further SelChange
        // set off by this call ends here.
        if (grdDetail->HighLight() == Platform::FlexGrid::flexHighlightAlways && grdDetail->Rows() > 1 &&
            grdDetail->RowSel() != grdDetail->Row())
            grdDetail->setRowSel(grdDetail->Row());
    });
}

// The enabled state of the header panel is the mode itself; no separate flag is kept.
// prs_MeisaiMode and prs_GamenInit switch it.
bool PettyCashF1::detailMode() const { return !picKbn->isEnabled(); }
// Depends on the order of the items in cmbKbn: index 0, receipts, gives "11" here and "1" in
// masterKind; index 1, payments, gives "12" and "2".
QString PettyCashF1::kindCode() const { return QString::number(cmbKbn->currentIndex() + 11); }
QString PettyCashF1::masterKind() const { return QString::number(cmbKbn->currentIndex() + 1); }

void PettyCashF1::msg(const QString& code)
{
    SysCommon::SysCommonC1 sys;
    sys.MSGDSP(code, 0, kSource);
}

// Down and Escape work alike in the three line entry fields. The key is reported as used in two
// ways: keyCode set to 0 for the handlers that pass their own key on, and the result for
// eventFilter, which passes a local copy.
bool PettyCashF1::detailKey(int& keyCode)
{
    if (keyCode == Platform::vkDown) {
        keyCode = 0;
        prs_GridFocus();
        return true;
    }
    if (keyCode == Platform::vkEscape) {
        keyCode = 0;
        prs_MeisaiCancel();
        return true;
    }
    return false;
}

bool PettyCashF1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == picKbn || watched == picDetail)) {
        // A click on the bare panel gives the focus back to the field last used. The press itself
        // is not held back.
        focusOn(lastControl());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return Platform::Screen::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    bool eaten = false;
    if (watched == cmbKbn && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
        guard(QStringLiteral("cmbKbn_KeyDown"), [&] { nextControl(); });
        eaten = true;
    } else if (watched == txtKingaku) {
        guard(QStringLiteral("txtKingaku_KeyDown"), [&] {
            int code = Platform::VirtualKeyOf(ke);
            if (code == Platform::vkReturn) {
                // Set ahead of the check, so that Return is used up whether the amount is accepted
                // or not.
                eaten = true;
                if (prf_KingakuCheck() != 0) {
                    // Back in the field after the box: its rules run again,
                    // key 01 with them (the field now holds text).
                    gotFocus(txtKingaku);
                    return;
                }
                // Edit mode and row go in by value, because storing the line resets both members.
                // If the use turns out to be invalid, the fields keep their contents and the focus
                // set next lands on the use.
                prs_GridSet(prbl_EditMode, prlg_EditRow);
                focusOn(txtKamoku);
                return;
            }
            if (detailKey(code)) {
                eaten = true;
                return;
            }
            // Characters: digits and Backspace; "-" only at the start.
            const QString t = ke->text();
            // Backspace and other control characters, and combinations with Ctrl or Alt, are left
            // to the field.
            if (t.isEmpty() || t.at(0).unicode() < 32 || ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return;
            const QChar ch = t.at(0);
            // True when the next character will be the first one, because the field is empty or
            // wholly selected. With "500" in it and nothing selected, a minus is refused.
            const bool whole = txtKingaku->text().isEmpty() || txtKingaku->selectedText() == txtKingaku->text();
            // Selected characters do not count against the limit, since typing replaces them:
            // "99,999,999" with three selected leaves 7, so one more digit is let in, while eight
            // unselected characters refuse it.
            if (!(ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) && !(ch == QLatin1Char('-') && whole))
                eaten = true;
            else if (txtKingaku->text().size() - txtKingaku->selectedText().size() >= kAmountTyped)
                eaten = true;   // the field is full
        });
    }
    return eaten || Platform::Screen::eventFilter(watched, event);
}

void PettyCashF1::gotFocus(QWidget* field)
{
    if (field == txtTanto || field == txtKamoku)
        enableKey(4, true);
    // Whether saving is allowed depends on what these fields hold, so it is worked out again on
    // entering one of them.
    if (field == txtKamoku || field == txtTekiyo || field == txtKingaku)
        prs_TourokuEnable();
    if (field == txtKingaku)
        Platform::SelectOnEntry(txtKingaku);
}

void PettyCashF1::lostFocus(QWidget* field)
{
    if (field == txtTanto || field == txtKamoku)
        enableKey(4, false);
    if (field == txtKingaku) {
        // "1234" becomes "1,234" on leaving. Text that is no amount stays as typed, for
        // prf_KingakuCheck to refuse.
        if (const auto a = amountOf(txtKingaku->text()))
            setKingaku(moneyText(*a));
    }
}

void PettyCashF1::closeEvent(QCloseEvent* event)
{
    // Closing the window during detail entry only goes back to the header and drops unsaved lines;
    // a close from the header mode ends the screen.
    if (detailMode()) {
        event->ignore();
        prs_GamenInit();
        focusOn(cmbKbn);
        return;
    }
    event->accept();
}

void PettyCashF1::keyClick(int key)
{
    switch (key) {
    case 1:
        prs_Touroku();
        break;
    case 3:
        prs_DeleteLine();
        break;
    case 4: {
        QWidget* active = activeControl();
        if (active == txtTanto) {
            // A code picked from the list needs no further check, so the day is read at once. If
            // the read fails, the screen stays in header mode.
            if (staffList() == 0 && prs_MeisaiRead())
                prs_MeisaiMode();
        } else if (active == txtKamoku) {
            if (m_uses.LookUp(masterKind(), this) == 0) {
                showUse(m_uses.Name(), m_uses.Code());
                focusOn(txtTekiyo);
            }
        }
        break;
    }
    case 12:
        if (detailMode()) {
            prs_GamenInit();
            focusOn(cmbKbn);
        } else {
            // Goes through closeEvent, which accepts it because the header panel is enabled.
            close();
        }
        break;
    default:
        break;
    }
}

// Pending removals and the edit mode are not reset here; prs_MeisaiRead does that before the
// detail panel opens again. It relies in turn on the grid being emptied here.
void PettyCashF1::prs_GamenInit()
{
    picKbn->setEnabled(true);
    cmbKbn->setCurrentIndex(0);
    txtTanto->setCD_Text(QString());
    txtTanto->setNM_Text(QString());
    picDetail->setEnabled(false);
    txtKamoku->setText(QString());
    txtTekiyo->setText(QString());
    setKingaku(QString());
    lblGoukei->setText(QStringLiteral("0"));
    keyBar()->setButtonCaption(12, QStringLiteral("12 終了"));
    enableKeys({12});
    prs_GridInit();
}

void PettyCashF1::prs_MeisaiMode()
{
    // Enabled before the focus is moved, since a disabled panel cannot take it. Disabling the
    // header freezes kind and staff code, which prs_Touroku reads again when saving.
    picDetail->setEnabled(true);
    picKbn->setEnabled(false);
    keyBar()->setButtonCaption(12, QStringLiteral("12 中断"));
    focusOn(txtKamoku);
}

void PettyCashF1::prs_TourokuEnable()
{
    // A line still being typed blocks saving, so that it is not lost unnoticed. Pending removals
    // open the key in any case: with the last stored row removed the grid is empty, yet there is
    // something to write.
    const bool fieldsEmpty = txtKamoku->Text().trimmed().isEmpty() && txtTekiyo->Text().trimmed().isEmpty() &&
                             txtKingaku->text().trimmed().isEmpty();
    enableKey(1, (fieldsEmpty && grdDetail->Rows() > 0) || !prty_DelLine.isEmpty());
}

// A negative result with an error behind it is thrown on, so that a failed database read is not
// shown as an unknown staff code. Other results go back to the caller.
int PettyCashF1::staffCodeCheck()
{
    const int r = txtTanto->CheckCode();
    if (r < 0 && txtTanto->LastError())
        throw *txtTanto->LastError();
    return r;
}

int PettyCashF1::staffList()
{
    // Errors are treated as in staffCodeCheck; a result other than 0 without an error leaves the
    // screen as it is.
    const int r = txtTanto->SansyoList();
    if (r < 0 && txtTanto->LastError())
        throw *txtTanto->LastError();
    return r;
}

void PettyCashF1::staffCheck()
{
    if (txtTanto->CD_Text().isEmpty()) {
        msg(QStringLiteral("11019"));
        focusOn(txtTanto);
        return;
    }
    if (staffCodeCheck() != 0) {
        msg(QStringLiteral("11021"));
        txtTanto->ReSelect();
        return;
    }
    if (prs_MeisaiRead())
        prs_MeisaiMode();
}

void PettyCashF1::prs_GridInit()
{
    grdDetail->Clear();
    grdDetail->setRows(0);
    grdDetail->setFixedRows(0);
    grdDetail->setCols(kCols);
    grdDetail->setFixedCols(0);
    QFont f = grdDetail->font();
    f.setPointSize(12);
    grdDetail->setFont(f);
    // The zero widths hide the columns from colCode to colFlag.
    const int widths[kCols] = {kColName, kColText, kColMoney, 0, 0, 0, 0};
    for (int c = 0; c < kCols; ++c)
        grdDetail->setColWidth(c, widths[c]);
    grdDetail->setColAlignment(colMoney, Platform::FlexGrid::flexAlignRightCenter);
    setGridWidth();
    // An empty grid is disabled; prs_GridFocus takes the enabled state as the sign that there is a
    // row 0 to select.
    grdDetail->setEnabled(false);
}

void PettyCashF1::setGridWidth()
{
    // 15 rows keep the narrow grid and the 16th widens it, so this must be called after each
    // change in the number of rows.
    const int w = grdDetail->Rows() > kGridRowsNarrow ? kGridWide : kGridNarrow;
    grdDetail->resize(Platform::TwipsToPixels(w), grdDetail->height());
}

bool PettyCashF1::prs_MeisaiRead()
{
    prty_DelLine.clear();
    PettyCashC1 rec;
    rec.setConnection(m_cn);
    rec.OH_SHOP_CD = m_termcd;
    rec.OH_SLIP_DATE = m_date;
    rec.OH_GYOUMU_CD = kindCode();
    rec.OH_TANTOU_CD = txtTanto->CD_Text();
    if (rec.OtherSelect() != 0) {
        // The day could not be read: the screen stays in header mode, so
        // that no one takes an unread day for an empty one.
        focusOn(txtTanto);
        return false;
    }
    // Rows are added to what the grid holds, so it must be empty on entry.
    grdDetail->setRedraw(false);
    for (int i = 0; i < rec.LineSu(); ++i) {
        const PettyLine& l = rec.Line(i);
        grdDetail->AddItem(QString());
        const int r = grdDetail->Rows() - 1;
        // The code is brought to two digits for the look-up, "1" to "01", while colCode keeps it
        // as stored. A use the master does not know gets a substitute name, and the row keeps its
        // code.
        const QString code = Common::Format(l.OM_YOUTO_CD, QStringLiteral("00"));
        grdDetail->setTextMatrix(r, colName,
                                 m_uses.Check(masterKind(), code) == 0 ? m_uses.Name() : QStringLiteral("該当なし"));
        grdDetail->setTextMatrix(r, colText, l.OM_TEKIYOU);
        grdDetail->setTextMatrix(r, colMoney, moneyText(l.OM_IO_MNY));
        grdDetail->setTextMatrix(r, colCode, l.OM_YOUTO_CD);
        // Slip key and line number are what a later correction or removal finds the stored line
        // by.
        grdDetail->setTextMatrix(r, colKey, QString::number(l.OM_UNIQ_KEY));
        grdDetail->setTextMatrix(r, colLine, QString::number(l.OM_LINE_NO));
        grdDetail->setTextMatrix(r, colFlag, QStringLiteral("0"));
    }
    setGridWidth();
    grdDetail->setRedraw(true);
    showTotal();
    clearLineEntry();
    grdDetail->setEnabled(grdDetail->Rows() > 0);
    return true;
}

void PettyCashF1::showTotal()
{
    // The total in the width of money, so that no number of lines can
    // overflow it.
    Currency total;
    // Summed from the grid's text, so stored, changed and new rows count alike and removed ones no
    // longer do. Text that is no amount adds nothing.
    for (int r = 0; r < grdDetail->Rows(); ++r)
        total += amountOf(grdDetail->TextMatrix(r, colMoney)).value_or(Currency());
    lblGoukei->setText(moneyText(total));
}

int PettyCashF1::prf_KamokuCheck()
{
    const QString text = txtKamoku->Text().trimmed();
    if (text.isEmpty()) {
        msg(QStringLiteral("51011"));
        return -1;
    }
    // Equal counts of characters and bytes keep double-byte digits out. "1" is looked up as "01",
    // and the name found then replaces the digits.
    if (Common::IsNumeric(text) && text.size() == Common::LenB(text) && text.size() <= 2) {
        const QString code = Common::Format(text, QStringLiteral("00"));
        if (m_uses.Check(masterKind(), code) != 0) {
            msg(QStringLiteral("51011"));
            return -1;
        }
        showUse(m_uses.Name(), m_uses.Code());
    } else if (isDigits(text) && text != m_kamokuShown) {
        // More digits than a use code has, and not the name of the use shown:
        // no use at all (the keys stop at two digits).
        msg(QStringLiteral("51011"));
        return -1;
    }
    // Any other text is taken as the name of the use already chosen. This lets the check run twice
    // for one line, on Return in the field and again in prs_GridSet.
    return 0;
}

void PettyCashF1::showUse(const QString& name, const QString& code)
{
    txtKamoku->setText(name);
    lblKamokuCD->setText(code);
    // Kept trimmed because prf_KamokuCheck compares it with trimmed text. It lets a use whose name
    // consists of digits pass, where the same digits typed by hand would be refused.
    m_kamokuShown = name.trimmed();
}

int PettyCashF1::prf_KingakuCheck()
{
    const std::optional<Currency> a = amountOf(txtKingaku->text());
    // Empty text, text that is no amount and zero are refused; negative amounts pass.
    if (!a || a->Round(0).IsZero()) {
        msg(QStringLiteral("51012"));
        return -1;
    }
    setKingaku(moneyText(*a));
    return 0;
}

void PettyCashF1::prs_GridSet(bool editMode, int editRow)
{
    // Both checks have a second effect needed below: the use field holds a name with its code in
    // lblKamokuCD, and the amount field holds readable text.
    if (prf_KamokuCheck() != 0 || prf_KingakuCheck() != 0)
        return;
    grdDetail->setRedraw(false);
    int row = editRow;
    QString flag = QStringLiteral("1");
    if (!editMode) {
        // The new row goes to the end with colKey left empty, which marks it as not stored. An
        // edited row keeps its key and line number, as neither is touched here.
        grdDetail->AddItem(QString());
        row = grdDetail->Rows() - 1;
        flag = QStringLiteral("0");
        setGridWidth();
    }
    grdDetail->setTextMatrix(row, colName, txtKamoku->Text());
    grdDetail->setTextMatrix(row, colText, txtTekiyo->Text());
    // prf_KingakuCheck has passed, so amountOf yields a value here.
    grdDetail->setTextMatrix(row, colMoney, moneyText(*amountOf(txtKingaku->text())));
    grdDetail->setTextMatrix(row, colCode, lblKamokuCD->text());
    grdDetail->setTextMatrix(row, colFlag, flag);
    grdDetail->setRedraw(true);
    showTotal();
    clearLineEntry();
    grdDetail->setEnabled(true);
}

void PettyCashF1::prs_GridEdit()
{
    const int r = grdDetail->Row();
    if (r < 0 || r >= grdDetail->Rows())
        return;
    showUse(grdDetail->TextMatrix(r, colName), grdDetail->TextMatrix(r, colCode));
    txtTekiyo->setText(grdDetail->TextMatrix(r, colText));
    setKingaku(grdDetail->TextMatrix(r, colMoney));
    prlg_EditRow = r;
    // Set before the focus moves, because the grid's LostFocus handler reads it to keep the row
    // highlighted.
    prbl_EditMode = true;
    focusOn(txtKamoku);
    // The grid stays disabled during the edit, so no row can be removed and prlg_EditRow keeps
    // pointing at the right one. Storing or cancelling the line enables it again. The focus has
    // been moved away first, since disabling a focused widget makes Qt move it by itself.
    grdDetail->setEnabled(false);
}

void PettyCashF1::prs_DeleteLine()
{
    const int r = grdDetail->Row();
    if (r < 0 || r >= grdDetail->Rows())
        return;
    // Only a stored line has to be deleted in the database; a new one just leaves the grid.
    // Changes made earlier to a removed line go with its row.
    if (!grdDetail->TextMatrix(r, colKey).isEmpty())
        prty_DelLine.append({grdDetail->TextMatrix(r, colKey).toLongLong(),
                             qint16(grdDetail->TextMatrix(r, colLine).toInt())});
    grdDetail->setRedraw(false);
    if (grdDetail->Rows() == 1) {
        // The key may come back at once: when the use field gets the focus below,
        // prs_TourokuEnable turns it on if a stored line waits for removal.
        enableKey(1, false);
        enableKey(3, false);
        prs_GridInit();
    } else {
        grdDetail->RemoveItem(r);
        setGridWidth();
        grdDetail->setRow(0);
        grdDetail->setCol(0);
        grdDetail->setColSel(colMoney);
    }
    grdDetail->setRedraw(true);
    showTotal();
    // The rows below have moved up, so an edit row number no longer holds.
    prbl_EditMode = false;
    prlg_EditRow = 0;
    focusOn(txtKamoku);
}

// The amount field's text as the screen puts it in, whole.
void PettyCashF1::setKingaku(const QString& text)
{
    // setText does not raise textEdited, so the text shown has to be recorded here for the length
    // check to compare with.
    m_kingakuShown = text;
    txtKingaku->setText(text);
}

// Empties the line entry fields and leaves line editing: the next line is a
// new one.
void PettyCashF1::clearLineEntry()
{
    txtKamoku->setText(QString());
    txtTekiyo->setText(QString());
    setKingaku(QString());
    grdDetail->setHighLight(Platform::FlexGrid::flexHighlightNever);
    prbl_EditMode = false;
    prlg_EditRow = 0;
}

void PettyCashF1::prs_MeisaiCancel()
{
    clearLineEntry();
    focusOn(txtKamoku);
    // prs_GridEdit had disabled the grid. The row that was being edited is unchanged, since
    // nothing is written to it before prs_GridSet.
    grdDetail->setEnabled(grdDetail->Rows() > 0);
}

void PettyCashF1::prs_GridFocus()
{
    if (!grdDetail->isEnabled())
        return;
    grdDetail->setFocus(Qt::OtherFocusReason);
    grdDetail->setRow(0);
    grdDetail->setCol(0);
    grdDetail->setColSel(colMoney);
}

void PettyCashF1::prs_Touroku()
{
    // The working copy: stored rows first (they carry a key), then new ones.
    int stored = 0;
    QList<int> changed;
    // This works because new rows are added at the end and removing a row keeps the order. With
    // five rows, three of them with a key and row 1 edited, stored becomes 3, changed holds row 1
    // and fresh is 2.
    while (stored < grdDetail->Rows() && !grdDetail->TextMatrix(stored, colKey).isEmpty()) {
        if (grdDetail->TextMatrix(stored, colFlag).toInt() == 1)
            changed.append(stored);
        ++stored;
    }
    const int fresh = grdDetail->Rows() - stored;

    PettyCashC1 rec;
    rec.setConnection(m_cn);
    bool reported = false;
    bool saved = false;
    try {
        // Removals, corrections and the new slip with its key stand or fall
        // together.
        saved = Runtime::WriteInTransaction(*m_cn, [&] {
            if (!prty_DelLine.isEmpty()) {
                // The same record serves all three steps; setLineSu discards the lines of the step
                // before.
                rec.setLineSu(int(prty_DelLine.size()));
                for (int j = 0; j < prty_DelLine.size(); ++j) {
                    PettyLine& l = rec.Line(j);
                    l.OM_SHOP_CD = m_termcd;
                    l.OM_UNIQ_KEY = prty_DelLine[j].key;
                    l.OM_LINE_NO = prty_DelLine[j].lineNo;
                }
                // The failure return first notes whether a box was shown. A line that was not
                // found gives none, so 11015 follows after the transaction.
                if (rec.OtherDelete() != 0)
                    return reported = rec.Reported(), false;
            }
            if (!changed.isEmpty()) {
                rec.setLineSu(int(changed.size()));
                for (int j = 0; j < changed.size(); ++j) {
                    const int r = changed[j];
                    PettyLine& l = rec.Line(j);
                    l.OM_SHOP_CD = m_termcd;
                    l.OM_UNIQ_KEY = grdDetail->TextMatrix(r, colKey).toLongLong();
                    l.OM_LINE_NO = qint16(grdDetail->TextMatrix(r, colLine).toInt());
                    l.OM_YOUTO_CD = grdDetail->TextMatrix(r, colCode);
                    l.OM_IO_MNY = amountOf(grdDetail->TextMatrix(r, colMoney)).value_or(Currency());
                    l.OM_TEKIYOU = grdDetail->TextMatrix(r, colText);
                    l.OM_MENTE_FLG = QStringLiteral("0");
                }
                if (rec.OtherUpdate() != 0)
                    return reported = rec.Reported(), false;
            }
            if (fresh > 0) {
                PettyCashC2 counter;
                counter.setConnection(m_cn);
                // Drawn inside the transaction and only when there are new rows. A failure has
                // already shown its message.
                if (counter.UniqKeyTake() != 0)
                    return reported = true, false;
                const qint64 key = counter.NewUniqKey();
                rec.OH_SHOP_CD = m_termcd;
                rec.OH_UNIQ_KEY = key;
                rec.OH_SLIP_DATE = m_date;
                rec.OH_GYOUMU_CD = kindCode();
                rec.OH_TANTOU_CD = txtTanto->CD_Text();
                rec.OH_WK_SHOP_CD = m_termcd;
                rec.OH_MENTE_FLG = QStringLiteral("0");
                rec.setLineSu(fresh);
                for (int j = 0; j < fresh; ++j) {
                    const int r = stored + j;
                    PettyLine& l = rec.Line(j);
                    l.OM_SHOP_CD = m_termcd;
                    l.OM_UNIQ_KEY = key;
                    l.OM_LINE_NO = qint16(j + 1);
                    l.OM_YOUTO_CD = grdDetail->TextMatrix(r, colCode);
                    l.OM_IO_MNY = amountOf(grdDetail->TextMatrix(r, colMoney)).value_or(Currency());
                    l.OM_TEKIYOU = grdDetail->TextMatrix(r, colText);
                    l.OM_MENTE_FLG = QStringLiteral("0");
                }
                // The transaction is already open, so OtherInsert neither commits nor rolls back
                // by itself.
                if (rec.OtherInsert() != 0)
                    return reported = rec.Reported(), false;
            }
            return true;
        });
    } catch (const Platform::ComError& e) {
        // Beginning or committing the transaction failed.
        Runtime::ReportDbError(QStringLiteral("11015"), kSource, m_cn->errors(), e);
        reported = true;
    }
    if (!saved) {
        // Nothing was written: the lines stay for another try.
        if (!reported)
            msg(QStringLiteral("11015"));
        focusOn(txtKamoku);
        return;
    }
    // Forgotten only once the save has succeeded; after a failure the removals are still pending
    // for the next try.
    prty_DelLine.clear();
    prs_GamenInit();
    focusOn(cmbKbn);
}

} // namespace PettyCashApp
