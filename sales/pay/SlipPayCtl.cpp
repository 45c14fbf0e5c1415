/*
 * Runs the payment part of a slip: entry fields, a grid of the payment lines below them, and their
 * total. An entry goes from the fields into a grid row, and from that row's text into the line
 * collection shared with the slip's other controls; Requery goes the other way and draws the grid
 * from the collection. Storing, reopening and deleting a row share the open balance
 * pucy_NyukinZan, the edit state and the write-off mode, and have to leave all three in step. The
 * business number comes first: it chooses the list of money kinds, which fills the combo and gives
 * the grid rows their names.
 */
#include "SlipPayCtl.h"

#include "BusinessKind.h"
#include "ChoiceList.h"
#include "ComError.h"
#include "Conversions.h"
#include "ErrorReport.h"
#include "Format.h"
#include "FlexGrid.h"
#include "FuncKeyBar.h"
#include "InputFieldU2.h"
#include "KeyCodes.h"
#include "MasterCtlU5.h"
#include "NumericText.h"
#include "OwnConnection.h"
#include "PropertyBag.h"
#include "Sjis.h"
#include "SlipRecords.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "TextGate.h"
#include "Trim.h"
#include "Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <cmath>

namespace SlipPayCtl {

using Common::Currency;
using Platform::TwipsToPixels;
using SaleTranLib::SaleTranC4;

namespace {

// Text colour of a closed field, which lock() sets in place of the palette's own.
const QColor kLocked(52, 102, 153);

// A payment line: money kinds "7x", "8x" and the discount at payment "91".
bool isPayment(const SaleTranC4& l)
{
    // The write-off line "62" fails this test, so it gets no grid row and no line number, and is
    // found by its code alone.
    return l.MEISAI_CD.startsWith(QLatin1Char('7')) || l.MEISAI_CD.startsWith(QLatin1Char('8')) ||
           l.MEISAI_CD == QLatin1String("91");
}

// An amount as the grid or a field shows it ("1,234"); an empty text is 0.
Currency amountOf(const QString& text)
{
    // Trimmed first, so that a text of blanks counts as 0 and does not reach CCur.
    const QString t = Common::Trim(text);
    if (t.isEmpty())
        return {};
    return Currency::CCur(t);
}

// A number column of the grid: empty is 0.
qint16 numberOf(const QString& text)
{
    // Reads back what Requery writes: 12 is shown as "0012" and becomes 12 again, while 0 is shown
    // as an empty cell and becomes 0 again.
    const QString t = Common::Trim(text);
    return t.isEmpty() ? qint16(0) : Common::CInt(t);
}

// Gives the widget to its parent, which owns it from then on, and places it in twips relative to
// that parent; a field inside a frame therefore starts at 0, 0. The widget comes back with its own
// type, so creating and storing it fit in one statement.
template <class W>
W* at(W* w, QWidget* parent, const char* name, int left, int top, int width, int height)
{
    w->setParent(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    return w;
}

// A raised panel serving as a column heading. The grid has no fixed row, so these labels are its
// headings too.
QLabel* caption(QWidget* parent, const char* name, const QString& text, int left, int top, int width)
{
    auto* l = at(new QLabel(text), parent, name, left, top, width, 300);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    return l;
}

// A borderless holder for one field. lock() enables or disables the holder, and Qt passes that
// state on to the field inside.
QFrame* frame(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* f = at(new QFrame, parent, name, left, top, width, 360);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// The disabled group is set as well because a closed field sits in a disabled frame; with the
// general colour alone it could be drawn in the style's grey.
void paintText(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::Disabled, QPalette::Text, c);
    w->setPalette(p);
}

} // namespace

// ---- screen and start -----------------------------------------------------

SlipPayU1::SlipPayU1(QWidget* parent) : SlipControlsApi::SlipPayU1(parent)
{
    // The widgets come first, since all later steps use them. The result of the connect is not
    // needed here: a failed open has shown its message and left the pointer empty, and
    // prf_KinsyuSet opens again when it needs the connection.
    buildScreen();
    prf_DBconnect();
    // Slip values that cannot be read stop the control's creation: a tax
    // rate taken as nought would store a write-off's tax wrongly.
    puob_SysValues = std::make_unique<Outside::SysValues>();
    puob_SysValues->LoadValues();
    pudb_TaxRate = puob_SysValues->TaxRate();
    ocx_Torihiki->setFreeItemNo(69);
    ocx_NyukinKaisu->setFreeItemNo(70);
    prs_GridInit();
    prs_DetailLock();
    // The signal covers the whole application, so entryLeft itself has to sort out focus changes
    // in other windows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { entryLeft(old, now); });
}

SlipPayU1::~SlipPayU1()
{
    // The fields go after this part of the control: their focus leaving
    // reaches it no more.
    disconnect(qApp, nullptr, this, nullptr);
    // Qt would drop these connections only in QObject's destructor. The child widgets go earlier,
    // in QWidget's, when the members of this class are already destroyed; a signal sent by the
    // dying grid would then run a lambda on them.
    disconnect(grdDetail, nullptr, this, nullptr);
    endOfLife();
}

// Creates the widgets, then wires them. Headings, field frames and the column widths in
// prs_GridInit follow nearly the same left edges, so that a grid row reads under the fields it
// came from; a change to one of the three needs the other two changed too.
void SlipPayU1::buildScreen()
{
    setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 11));
    resize(TwipsToPixels(9000), TwipsToPixels(2700));
    caption(this, "lblKinsyu", QStringLiteral("入金種別"), 0, 0, 1935);
    caption(this, "lblTorihiki", QStringLiteral("取先"), 1950, 0, 700);
    caption(this, "lblKaisu", QStringLiteral("回数"), 2665, 0, 700);
    caption(this, "lblStrMonth", QStringLiteral("開始"), 3380, 0, 700);
    caption(this, "lblMemo", QStringLiteral("入金メモ"), 4095, 0, 2835);
    caption(this, "lblSellMny", QStringLiteral("金額"), 6945, 0, 1575);

    fra_Kinsyu = frame(this, "fra_Kinsyu", 0, 315, 1935);
    cmb_Kinsyu = at(new Platform::ChoiceList, fra_Kinsyu, "cmb_Kinsyu", 0, 0, 1935, 360);
    cmb_Kinsyu->setProperty("Tag", QStringLiteral("入金種別を入力して下さい。"));
    cmb_Kinsyu->setContextMenuPolicy(Qt::NoContextMenu);
    fra_Torihiki = frame(this, "fra_Torihiki", 1950, 315, 700);
    ocx_Torihiki = at(new SlipCodeField::MasterCtlU5, fra_Torihiki, "ocx_Torihiki", 0, 0, 700, 360);
    ocx_Torihiki->setProperty("Tag", QStringLiteral("取引先を入力して下さい。"));
    fra_NyukinKaisu = frame(this, "fra_NyukinKaisu", 2665, 315, 700);
    ocx_NyukinKaisu = at(new SlipCodeField::MasterCtlU5, fra_NyukinKaisu, "ocx_NyukinKaisu", 0, 0, 700, 360);
    ocx_NyukinKaisu->setProperty("Tag", QStringLiteral("回数を入力して下さい。"));
    // The code fields show their codes only; the names stay in the lists.
    for (auto* f : {ocx_Torihiki, ocx_NyukinKaisu}) {
        // The label is found by its object name and used unchecked, so MasterCtlU5 has to keep a
        // child called lblName.
        f->findChild<QLabel*>(QStringLiteral("lblName"))->hide();
        f->codeBox()->setFixedWidth(TwipsToPixels(700));
    }
    fra_StrMonth = frame(this, "fra_StrMonth", 3380, 315, 700);
    ocx_StrMonth = at(new InputFieldCtl::InputFieldU2, fra_StrMonth, "ocx_StrMonth", 0, 0, 700, 360);
    ocx_StrMonth->setProperty("Tag", QStringLiteral("開始月を入力して下さい。"));
    ocx_StrMonth->setContextMenuPolicy(Qt::NoContextMenu);
    fra_NyukinMemo = frame(this, "fra_NyukinMemo", 4095, 315, 2835);
    txt_NyukinMemo = at(new QLineEdit, fra_NyukinMemo, "txt_NyukinMemo", 0, 0, 2835, 360);
    txt_SellMny = at(new QLineEdit, this, "txt_SellMny", 6945, 315, 1575, 360);
    txt_SellMny->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt_SellMny->setProperty("Tag", QStringLiteral("金額を入力して下さい。"));
    grdDetail = at(new Platform::FlexGrid, this, "grdDetail", 0, 720, 8500, 1560);
    QFont gridFont(QStringLiteral("ＭＳ ゴシック"));
    gridFont.setPixelSize(16);  // 12 points on the counter's screen
    grdDetail->setFont(gridFont);
    grdDetail->setTextElideMode(Qt::ElideNone);
    caption(this, "lblGoukeiTitle", QStringLiteral("入金計"), 5400, 2325, 1500);
    lblGoukei = at(new QLabel, this, "lblGoukei", 6945, 2325, 1575, 330);
    lblGoukei->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblGoukei->setFrameShape(QFrame::Panel);
    lblGoukei->setFrameShadow(QFrame::Sunken);

    MenuPOP = new QMenu(this);
    MenuPOP->setObjectName(QStringLiteral("MenuPOP"));
    // A single blank entry with no action connected. Popped up on a right click, it stands where a
    // field's own edit menu would otherwise open.
    MenuPOP->addAction(QStringLiteral(" "))->setObjectName(QStringLiteral("MenuPOPSUB"));
    for (auto* f : {ocx_Torihiki, ocx_NyukinKaisu})
        connect(f, &SlipCodeField::MasterCtlU5::MouseDown, this, [this](int button) {
            if (button == 2)
                MenuPOP->popup(QCursor::pos());
        });
    connect(ocx_StrMonth, &InputFieldCtl::InputFieldU2::MouseDown, this, [this](int& button, int&, double&, double&) {
        if (button & 2)
            MenuPOP->popup(QCursor::pos());
    });
    // With this policy Qt sends the signal below instead of opening the line edit's own menu. The
    // position arrives in the field's coordinates and has to be mapped to the screen for popup().
    txt_SellMny->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txt_SellMny, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { MenuPOP->popup(txt_SellMny->mapToGlobal(at)); });

    // Focus given to the control as a whole lands on the money kind, where an entry starts.
    setFocusProxy(cmb_Kinsyu);
    for (QWidget* w : {static_cast<QWidget*>(cmb_Kinsyu), static_cast<QWidget*>(ocx_StrMonth),
                       static_cast<QWidget*>(txt_NyukinMemo), static_cast<QWidget*>(txt_SellMny)})
        w->installEventFilter(this);
    // A field left while a box was up (a failed check put the focus on
    // another field, or the slip's save on another control) hears so as the
    // window has the focus back, before the field the focus went to.
    m_kinsyuDetour.WhenLeftMeanwhile(cmb_Kinsyu, [this] { cmb_Kinsyu_LostFocus(); });
    m_sellDetour.WhenLeftMeanwhile(txt_SellMny, [this] { txt_SellMny_LostFocus(); });
    // The memo and the month have nothing to run when left in this way, so their callbacks are
    // empty.
    m_memoDetour.WhenLeftMeanwhile(txt_NyukinMemo, {});
    m_monthDetour.WhenLeftMeanwhile(ocx_StrMonth->box(), {});
    // The grid tells its own focus coming and going, a box over it apart.
    connect(grdDetail, &Platform::FlexGrid::GotFocus, this, [this] { grdDetail_GotFocus(); });
    connect(grdDetail, &Platform::FlexGrid::LostFocus, this, [this] { grdDetail_LostFocus(); });
    for (QWidget* w : ocx_StrMonth->findChildren<QWidget*>())
        w->installEventFilter(this);
    // A paste, drop or input-method commit meets the key filters: the memo
    // takes as much as typing would, the amount all or nothing.
    InputFieldCtl::TextGate::Put(txt_NyukinMemo, InputFieldCtl::PasteRule::asTyped);
    InputFieldCtl::TextGate::Put(txt_SellMny, InputFieldCtl::PasteRule::whole);
    setTabOrder(cmb_Kinsyu, ocx_Torihiki);
    setTabOrder(ocx_Torihiki, ocx_NyukinKaisu);
    setTabOrder(ocx_NyukinKaisu, ocx_StrMonth);
    setTabOrder(ocx_StrMonth, txt_NyukinMemo);
    setTabOrder(txt_NyukinMemo, txt_SellMny);

    // The signal also comes when code changes the index: clear() and setCurrentIndex(-1) lead to
    // the Change handler, a chosen row to the Click handler. Setting the index the combo already
    // has sends nothing, which is why prs_GridSelect calls the Click handler itself.
    connect(cmb_Kinsyu, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            cmb_Kinsyu_Change();
        else
            cmb_Kinsyu_Click();
    });
    for (auto* f : {ocx_Torihiki, ocx_NyukinKaisu}) {
        // Tells code_Enter which field it serves; the month that follows is checked under number
        // 3.
        const int tab = f == ocx_Torihiki ? 1 : 2;
        // Shift+Tab has to be tested before plain Tab, since the key code is the same for both and
        // the second test does not look at the shift state.
        connect(f, &SlipCodeField::MasterCtlU5::KeyDown, this, [this, f, tab](int& code, int shift) {
            if (code == Platform::vkReturn)
                code_Enter(f, tab);
            else if (code == Platform::vkTab && (shift & Platform::shiftShift))
                prs_PrevFocus();
            else if (code == Platform::vkTab)
                prs_NextFocus();
        });
        connect(f, &SlipCodeField::MasterCtlU5::KeyPress, this, [this, f](int& a) { code_KeyPress(f, a); });
        connect(f, &SlipCodeField::MasterCtlU5::GotFocus, this, [this, f] {
            if (Prev_ToolBar)
                Prev_ToolBar->setGuideText(f->property("Tag").toString());
            // The lookup key is live only while one of the two code fields has the focus;
            // LostFocus below switches it off again.
            setKey(puin_SansyoFncNo, true);
        });
        connect(f, &SlipCodeField::MasterCtlU5::LostFocus, this, [this] { setKey(puin_SansyoFncNo, false); });
    }
    connect(ocx_StrMonth, &InputFieldCtl::InputFieldU2::KeyDown, this, [this](int& code, int&) {
        if (code != Platform::vkReturn)
            return;
        // A month that fails the check keeps the focus with its whole text selected, so the next
        // typing replaces it.
        if (prf_InputCheck(3, 3))
            prs_NextFocus();
        else {
            ocx_StrMonth->setFocus();
            ocx_StrMonth->setSelStart(0);
            ocx_StrMonth->setSelLength(int(ocx_StrMonth->Text().size()));
        }
    });
    connect(grdDetail, &Platform::FlexGrid::DblClick, this, [this] { prs_GridSelect(); });
    connect(grdDetail, &Platform::FlexGrid::KeyDown, this, [this](int& code, int) {
        if (code == Platform::vkReturn)
            prs_GridSelect();
        else if (code == Platform::vkEscape)
            cmb_Kinsyu->setFocus();
    });
    grdDetail->pauseRedrawWhilePressed();
    // While the highlight is on, the selection is pulled back to one row, because changing and
    // deleting work on a single row. The delete key follows the row: rows count from 0, so with
    // puin_ProtctLine at 2 the rows 0 and 1 are shut and row 2 is the first that can go.
    connect(grdDetail, &Platform::FlexGrid::SelChange, this, [this] {
        if (grdDetail->HighLight() == 1 && grdDetail->Rows() > 1)
            grdDetail->setRowSel(grdDetail->Row());
        setKey(puin_LineDelFncNo, grdDetail->Row() >= puin_ProtctLine);
    });
}

// Sets up an empty grid; prs_LineDelete calls it too when the last row goes. Columns 0 to 5 are
// those of the entry fields and add up to 8460 twips, within the 8500 of the grid. Columns 6 and 7
// have no width and carry the line's code and its position in the collection. The grid stays
// disabled until it has rows.
void SlipPayU1::prs_GridInit()
{
    grdDetail->Clear();
    grdDetail->setFixedRows(0);
    grdDetail->setFixedCols(0);
    grdDetail->setRows(0);
    grdDetail->setCols(8);
    const int widths[] = {1930, 700, 700, 705, 2850, 1575};
    for (int c = 0; c < 6; ++c)
        grdDetail->setColWidth(c, widths[c]);
    grdDetail->setColWidth(6, 0);
    grdDetail->setColWidth(7, 0);
    grdDetail->setColAlignment(5, Platform::FlexGrid::flexAlignRightCenter);
    grdDetail->resize(TwipsToPixels(8500), grdDetail->height());
    grdDetail->setEnabled(false);
}

// A second run finds both pointers empty and does nothing. tradeCode makes the slip values anew if
// it is called after this.
void SlipPayU1::endOfLife()
{
    prs_DBclose();
    puob_SysValues.reset();
}

// Takes the whole key bar, not the state of one key: from here on the bar's presses reach
// keyClick, and setKey has a bar to act on.
void SlipPayU1::setButtonEnabled(Platform::FuncKeyBar* bar)
{
    Platform::FollowKeyBar(Prev_ToolBar, bar, this, [this](int key) { keyClick(key); });
}

// Without a bar the request is dropped, not remembered, so a state set before the bar is handed
// over has to be set again.
void SlipPayU1::setKey(int key, bool on)
{
    if (Prev_ToolBar)
        Prev_ToolBar->setButtonEnabled(key, on);
}

void SlipPayU1::showMessage(const QString& code)
{
    SysCommon::SysCommonC1 sys;
    sys.MSGDSP(code, 0, kSource);
}

// ---- members of the slip form ---------------------------------------------

void SlipPayU1::setGyoumu(long gyoumu)
{
    // Kept as text, the form in which prf_KinsyuSet compares it and the property bag stores it.
    // The write-off mode is ended before the list is read for the new business.
    pust_Gyoumu = QString::number(gyoumu);
    puin_TaoreMode = 0;
    // A list that failed to load is loaded again when the money kind is next
    // entered and before a save: the control keeps its connection (a session
    // the server dropped is opened anew at its next use).
    prf_KinsyuSet();
}

// This setter and the four for key numbers below store the value and announce it under the name
// WriteProperties saves it by. A new key number does not change the state of the old key on the
// bar.
void SlipPayU1::setKakuteiFlg(const QString& flg)
{
    pust_KakuteiFlg = flg;
    emit PropertyChanged(QStringLiteral("Kakutei"));
}

void SlipPayU1::setUpdateFncNo(int key)
{
    puin_UpdateFncNo = key;
    emit PropertyChanged(QStringLiteral("UpdateFncNo"));
}

void SlipPayU1::setSansyoFncNo(int key)
{
    puin_SansyoFncNo = key;
    emit PropertyChanged(QStringLiteral("SansyoFncNo"));
}

void SlipPayU1::setLineDelFncNo(int key)
{
    puin_LineDelFncNo = key;
    emit PropertyChanged(QStringLiteral("LineDelFncNo"));
}

void SlipPayU1::setKakuteiFncNo(int key)
{
    puin_KakuteiFncNo = key;
    emit PropertyChanged(QStringLiteral("KakuteiFncNo"));
}

// 0 opens the control and 1 shuts it. Another state is stored but leaves the widget as it was.
void SlipPayU1::setInputState(long state)
{
    pust_Enabled = QString::number(state);
    if (state == 0)
        setEnabled(true);
    else if (state == 1)
        setEnabled(false);
}

QStringList SlipPayU1::KinsyuNames() const
{
    QStringList out;
    for (int i = 0; i < cmb_Kinsyu->count(); ++i)
        out << cmb_Kinsyu->itemText(i);
    return out;
}

// Runs in the same order as KinsyuNames, so entry i of one list belongs to entry i of the other.
QList<int> SlipPayU1::KinsyuCodes() const
{
    QList<int> out;
    for (int i = 0; i < cmb_Kinsyu->count(); ++i)
        out << itemData(i);
    return out;
}

// An index outside the list, such as -1 for nothing chosen, gives 0.
int SlipPayU1::itemData(int index) const { return cmb_Kinsyu->itemData(index).toInt(); }

// The way to the slip's lines for methods that cannot work without them. A collection not yet set
// becomes an error carrying the caller's name instead of a null access.
SaleTranLib::SaleTranC3& SlipPayU1::lines(const char* procedure) const
{
    if (!puob_TranM)
        throw Platform::ComError(Platform::errObjectNotSet,
                                 Platform::ObjectNotSetText(),
                                 QStringLiteral("SlipPay.") + QLatin1String(procedure));
    return *puob_TranM;
}

// Draws the grid anew from the collection and clears the entry fields. Rows follow the order of
// the collection, and prs_MeisaiSet later looks for row r as the payment with LINE_NO r + 1, so
// the payment lines have to be numbered from 1 in that order.
void SlipPayU1::Requery()
{
    prs_InputClear();
    grdDetail->setRedraw(false);
    grdDetail->Clear();
    grdDetail->setRows(0);
    lblGoukei->setText(QStringLiteral("0"));
    if (!puob_TranM) {
        // Without the slip's lines the control stands emptied, and drawn so,
        // when the error reaches the host.
        grdDetail->setRedraw(true);
        // Does not return: without a collection lines() throws, so the dereference below is
        // reached only with one.
        lines("Requery");
    }
    auto& m = *puob_TranM;
    Currency total;
    for (int i = 1; i <= m.Count(); ++i) {
        const SaleTranC4& l = *m.Item(i);
        if (!isPayment(l))
            continue;
        grdDetail->AddItem(QString());
        const int r = grdDetail->Rows() - 1;
        QString name;
        // Names come from the list read earlier, since the combo is refilled only after drawing. A
        // code not found there leaves the name blank.
        for (int k = 0; k < std::min(pulg_KinsyuCnt, 50); ++k)
            if (pust_KinsyuCd[k] == l.MEISAI_CD) {
                name = pust_KinsyuName[k];
                break;
            }
        grdDetail->setTextMatrix(r, 0, name);
        // Zero stands for "not given" in these three numbers and leaves the cell empty; numberOf
        // turns the empty cell back into 0.
        if (l.NYUKIN_MOTO != 0)
            grdDetail->setTextMatrix(r, 1, Common::Format(l.NYUKIN_MOTO, QStringLiteral("0000")));
        if (l.NYUKIN_KAISU != 0)
            grdDetail->setTextMatrix(r, 2, Common::Format(l.NYUKIN_KAISU, QStringLiteral("0000")));
        if (l.NYUKIN_KAISI != 0)
            grdDetail->setTextMatrix(r, 3, Common::Format(l.NYUKIN_KAISI, QStringLiteral("00")));
        grdDetail->setTextMatrix(r, 4, l.NYUKIN_MEMO);
        grdDetail->setTextMatrix(r, 5, Common::Format(l.HYOJI_MNY, QStringLiteral("#,##0")));
        // The discount has its row but is no money received. A payment of 5,000 with a discount of
        // 300 gives a total of 5,000; prs_GoukeiCalc keeps the same rule.
        if (l.MEISAI_CD != QLatin1String("91"))
            total += l.HYOJI_MNY;
        grdDetail->setTextMatrix(r, 6, l.MEISAI_CD);
        // Counts all lines of the slip, not only payments: after two lines of another sort the
        // first payment holds 3. The number goes stale when other controls add or remove lines, so
        // it serves only as a second choice in prs_MeisaiSet.
        grdDetail->setTextMatrix(r, 7, QString::number(i));
    }
    grdDetail->setHighLight(0);
    // Four rows are shown at once. Beyond that the grid is made 265 twips wider than its normal
    // 8500; the deletion that brings it back to four rows undoes this.
    grdDetail->resize(TwipsToPixels(grdDetail->Rows() > 4 ? 8765 : 8500), grdDetail->height());
    lblGoukei->setText(total == Currency() ? QString() : Common::Format(total, QStringLiteral("#,###")));
    grdDetail->setRedraw(true);
    // Drawn as the payment lines are entered, a list that failed is read
    // once for the entry, whichever comes first of this and the money
    // kind's own focus.
    if (pubo_KinsyuFailed && inEntry())
        prs_KinsyuRetry();
    else
        prf_KinsyuSet();
    // With only protected rows there is nothing to change or delete, so the grid stays shut. An
    // empty grid with no protected lines falls under the same test.
    grdDetail->setEnabled(grdDetail->Rows() != puin_ProtctLine);
}

// The deletion works on the collection alone, so the grid has to be drawn again afterwards.
void SlipPayU1::MeisaiClr()
{
    prs_NyukinMeisaiDel();
    Requery();
}

void SlipPayU1::FieldClear() { prs_FieldInit(); }

// ---- money kinds and the connection ---------------------------------------

int SlipPayU1::prf_DBconnect()
{
    // On failure puob_Connection stays empty. prf_KinsyuSet and prf_ToriinKbn take the empty
    // pointer as the sign to try the open again.
    auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own) {
        // No source of its own: the box carries the program's title.
        SysCommon::SysCommonC1 sys;
        sys.MSGDSP(QStringLiteral("11004"), 0, QString());
        return -1;
    }
    puob_Connection = std::move(own.connection);
    return 0;
}

// A connection that exists but is not open is released without Close.
void SlipPayU1::prs_DBclose()
{
    if (!puob_Connection)
        return;
    if (puob_Connection->State() == Ado::adStateOpen)
        puob_Connection->Close();
    puob_Connection.reset();
}

// Fills the combo with the money kinds of the current business and the arrays with the names for
// the grid. The business number picks a pattern column and the value it must hold: for "3" these
// are MS_PTN_NO4 and "01". Returns 0 when the list is loaded or none is needed, and -1 after a
// failure that has been shown to the user.
int SlipPayU1::prf_KinsyuSet()
{
    cmb_Kinsyu->clear();
    // Lowered before the early returns, so that a business without a list, or a write-off that
    // empties it, does not count as a failed load and hold up the save.
    pubo_KinsyuFailed = false;
    QString column, value;
    const QString& g = pust_Gyoumu;
    if (g == QLatin1String("1") || g == QLatin1String("2"))
        column = QStringLiteral("MS_PTN_NO1"), value = QStringLiteral("10");
    else if (g == QLatin1String("3"))
        column = QStringLiteral("MS_PTN_NO4"), value = QStringLiteral("01");
    else if (g == QLatin1String("4"))
        column = QStringLiteral("MS_PTN_NO3"), value = QStringLiteral("01");
    else if (g == QLatin1String("5"))
        column = QStringLiteral("MS_PTN_NO2"), value = QStringLiteral("10");
    else if (g == QLatin1String("6")) {
        // This business cannot enter payments, but the list is still read, because the grid needs
        // the names for rows already on the slip.
        setEnabled(false);
        column = QStringLiteral("MS_PTN_NO1"), value = QStringLiteral("10");
    } else if (g == QLatin1String("7"))
        column = QStringLiteral("MS_PTN_NO6"), value = QStringLiteral("01");
    else
        return 0;
    // With a write-off flag set, the combo stays empty and takes no further payment. Otherwise the
    // newest history entry decides, at index Count() as the history counts from 1: if it is marked
    // as written off, code 74 is the only choice. Both returns leave the name arrays as they were.
    if (g == QLatin1String("4")) {
        if (!pust_TaoreFlg.isEmpty())
            return 0;
        if (puob_NyukinHistory && puob_NyukinHistory->Count() > 0 &&
            puob_NyukinHistory->Item(puob_NyukinHistory->Count())->TAORE_FLG == QLatin1String("1")) {
            cmb_Kinsyu->addItem(QStringLiteral("貸し倒れ"), 74);
            // Qt makes the first item added to an empty combo the current one; this takes the
            // choice back so that the user has to make it.
            cmb_Kinsyu->setCurrentIndex(-1);
            return 0;
        }
    }
    // A start whose open failed opens the connection here, once a call;
    // its failure is shown by the open.
    pubo_KinsyuFailed = true;
    // Read while the money kind is being entered, the list is read for the
    // entry: a failure is not read again until the next entry.
    if (inEntry())
        pubo_KinsyuRetried = true;
    if (!puob_Connection && prf_DBconnect() != 0)
        return -1;
    try {
        Records::Rows rows = SlipRecords::OpenMoneyKinds(*puob_Connection, column);
        // Reset only once the query has opened, so a failed open leaves the former names for the
        // grid.
        pulg_KinsyuCnt = 0;
        for (; !rows.Eof(); rows.MoveNext()) {
            const QString code = Common::Trim(rows.Text(0));
            const QString name = Common::Trim(rows.Text(1));
            const QString ptn = Common::Trim(rows.Text(2));
            // The two tests differ on purpose: a code beginning with 8 whose pattern does not
            // match is not offered in the combo, yet its name is kept so that an existing row can
            // show it.
            if (ptn == value)
                cmb_Kinsyu->addItem(name, Common::CLng(code));
            if (code.startsWith(QLatin1Char('8')) || ptn == value) {
                ++pulg_KinsyuCnt;
                // The arrays hold 50 entries. A 51st raises the count to 51 and it is put back to
                // 50, so that loops over the count stay inside the arrays.
                if (pulg_KinsyuCnt <= 50) {
                    pust_KinsyuCd[pulg_KinsyuCnt - 1] = code;
                    pust_KinsyuName[pulg_KinsyuCnt - 1] = name;
                } else {
                    pulg_KinsyuCnt = 50;
                }
            }
        }
        cmb_Kinsyu->setCurrentIndex(-1);
        rows.Close();
        // Lowered only after the last row has been read, so a failure halfway through the list
        // counts as a failure too.
        pubo_KinsyuFailed = false;
        return 0;
    } catch (const std::exception&) {
        SysCommon::SysCommonC1 sys;
        static const Ado::Errors none;
        const Ado::Errors& errors = puob_Connection ? puob_Connection->errors() : none;
        // Thrown again to sort the error by its type. The catch for std::exception has to stay
        // last, as it would take the other two as well.
        try {
            throw;
        } catch (const Platform::ComError& e) {
            sys.setErrObject(Runtime::DbErrObject(e, errors));
        } catch (const Common::ValueError& e) {
            sys.setErrObject(e.Number(), e.Description());
        } catch (const std::exception& e) {
            sys.setErrObject(-1, QString::fromUtf8(e.what()));
        }
        sys.DBERRDSP(QStringLiteral("11001"), errors, 16, QString());
        // The connection is kept: closing it here would leave the control
        // without money kinds for the rest of its life.
        return -1;
    }
}

bool SlipPayU1::inEntry() const
{
    // The window's own focus, not the application's: a box over the slip
    // holds the application's focus while it is shown, and after it has
    // gone no widget has it until the window server gives the slip its
    // activation back. The window keeps the field that had it all along.
    QWidget* focus = window()->focusWidget();
    // isAncestorOf does not count the control itself, which fits here: the focus proxy passes the
    // control's focus on to the money kind.
    return focus && isAncestorOf(focus);
}

void SlipPayU1::entryLeft(QWidget* old, QWidget* now)
{
    // The entry ends where the focus moves on inside the slip's window to a
    // field outside the control. A box coming or going, or the window losing
    // or getting back its activation, ends nothing, wherever the window's
    // focus stands.
    const auto inWindow = [this](QWidget* w) { return w && w->window() == window(); };
    // The signal gives a null pointer when the focus comes from or goes to no widget of the
    // application, as when the window loses its activation; inWindow refuses it.
    if (inWindow(old) && inWindow(now) && !isAncestorOf(now))
        pubo_KinsyuRetried = false;
}

// Allows one more read per entry, so that a server that stays away does not raise a box at each
// focus change. The mark is set before the read, since the box itself moves the focus, and
// entryLeft takes it back.
void SlipPayU1::prs_KinsyuRetry()
{
    if (!pubo_KinsyuFailed || pubo_KinsyuRetried)
        return;
    pubo_KinsyuRetried = true;
    prf_KinsyuSet();
}

// Unlike prs_KinsyuRetry it does not ask whether the entry has had its read: each save with a
// failed list tries again, and goes ahead only if that read succeeds.
bool SlipPayU1::KinsyuReady()
{
    if (!pubo_KinsyuFailed)
        return true;
    // The save's read counts as the entry's: the form puts the focus on the
    // money kind after a failure, and that entry shows no second box.
    pubo_KinsyuRetried = true;
    return prf_KinsyuSet() == 0;
}

// Gives 1 when there is no connection, when the code is not found and when the stored kind is not
// a number, so the caller cannot tell these cases from a partner whose kind is 1. An error thrown
// by the read itself goes on to the caller.
int SlipPayU1::prf_ToriinKbn(const QString& code)
{
    if (!puob_Connection && prf_DBconnect() != 0)
        return 1;
    const std::optional<QString> v = SlipRecords::ReadPartnerKind(*puob_Connection, code);
    if (!v)
        return 1;
    return Common::IsNumeric(*v) ? Common::CInt(*v) : 1;
}

// ---- the store -------------------------------------------------------------

QString SlipPayU1::tradeCode(const QString& meisai)
{
    QString name;
    // Released after a failed start: made again, its values not loaded.
    if (!puob_SysValues)
        puob_SysValues = std::make_unique<Outside::SysValues>();
    if (puob_SysValues)
        puob_SysValues->CodeName(Common::BusinessKind::fromDecimalText(pust_Gyoumu).text(), meisai, name);
    return name;
}

// Stores the entry fields as a new row, or over the row being changed; when adding, the row passed
// in is replaced by the new last one. The cells have to be filled first, because prs_MeisaiSet
// builds the slip line from them. With a balance of 10,000 a row of 3,000 leaves 7,000; reopening
// it gives back 3,000, and storing it as 4,000 leaves 6,000.
void SlipPayU1::prs_GridSet(bool editMode, int row)
{
    grdDetail->setRedraw(false);
    if (!editMode) {
        grdDetail->AddItem(QString());
        row = grdDetail->Rows() - 1;
    }
    grdDetail->setTextMatrix(row, 0, cmb_Kinsyu->currentText());
    grdDetail->setTextMatrix(row, 1, ocx_Torihiki->CodeText());
    grdDetail->setTextMatrix(row, 2, ocx_NyukinKaisu->CodeText());
    grdDetail->setTextMatrix(row, 3, ocx_StrMonth->Text());
    grdDetail->setTextMatrix(row, 4, txt_NyukinMemo->text());
    grdDetail->setTextMatrix(row, 5, Common::Format(amountOf(txt_SellMny->text()), QStringLiteral("#,##0")));
    // The code is found by the name shown. A changed row whose name is not in the list keeps the
    // code it already had in column 6.
    for (int k = 0; k < cmb_Kinsyu->count(); ++k)
        if (cmb_Kinsyu->itemText(k) == cmb_Kinsyu->currentText())
            grdDetail->setTextMatrix(row, 6, QString::number(itemData(k)));
    prs_MeisaiSet(editMode ? QStringLiteral("upd") : QStringLiteral("add"), row);
    // A write-off adds a second line, "62", beside the payment line, takes the whole balance to 0
    // and empties the combo so that no payment can follow. Its row is remembered because it is
    // then the only one that may be deleted.
    if (puin_TaoreMode == 1) {
        pulg_TaoreRow = row;
        prs_MeisaiSet(QStringLiteral("taore add"), row);
        pucy_NyukinZan = {};
        cmb_Kinsyu->clear();
    } else {
        pucy_NyukinZan -= amountOf(grdDetail->TextMatrix(row, 5));
    }
    m_editGiveBack = {};
    grdDetail->setColAlignment(4, Platform::FlexGrid::flexAlignLeftBottom);
    grdDetail->setRedraw(true);
    // Comes after the lines are stored, since it also tells the host to calculate the slip again.
    prs_GoukeiCalc();
    prs_InputClear();
    if (puin_TaoreMode == 1)
        grdDetail->setRow(pulg_TaoreRow);
    grdDetail->setHighLight(0);
    if (grdDetail->Rows() > 4) {
        grdDetail->resize(TwipsToPixels(8765), grdDetail->height());
        // Scrolls so that the newest row shows: with 6 rows the top one becomes row 2, and rows 2
        // to 5 are in view.
        grdDetail->setTopRow(grdDetail->Rows() - 4);
    }
    pulg_EditRow = 0;
    pubo_EditMode = false;
    grdDetail->setEnabled(true);
    prs_DetailLock();
}

// Carries one grid row over to the collection. "add", "upd" and "del" work on the payment line of
// the row; "taore add" and "taore del" work on the write-off line "62" and do not use the row. A
// mode not listed changes nothing.
void SlipPayU1::prs_MeisaiSet(const QString& mode, int row)
{
    auto& m = lines("prs_MeisaiSet");
    const auto fill = [&](SaleTranC4& l) {
        l.LINE_NO = qint16(row + 1);
        l.TORI_CD1 = tradeCode(grdDetail->TextMatrix(row, 6));
        l.MEISAI_CD = grdDetail->TextMatrix(row, 6);
        l.NYUKIN_MOTO = numberOf(grdDetail->TextMatrix(row, 1));
        l.NYUKIN_KAISU = numberOf(grdDetail->TextMatrix(row, 2));
        l.NYUKIN_KAISI = numberOf(grdDetail->TextMatrix(row, 3));
        l.NYUKIN_MEMO = grdDetail->TextMatrix(row, 4);
        l.HYOJI_MNY = amountOf(grdDetail->TextMatrix(row, 5));
        l.SELL_MNY = l.HYOJI_MNY;
    };
    // The payment line of a grid row; its position is looked up by line
    // number, since the other controls may have moved it since the row was
    // drawn (a tax line removed before it).
    const auto positionOf = [&](int r) {
        for (int i = 1; i <= m.Count(); ++i) {
            const auto& l = *m.Item(i);
            if (isPayment(l) && l.LINE_NO == r + 1)
                return i;
        }
        return 0;
    };
    if (mode == QLatin1String("add")) {
        auto l = m.Add();
        fill(*l);
        // Set on new lines only; a changed line keeps the mark it came with.
        l->SYORI_KBN = QStringLiteral("3");
        grdDetail->setTextMatrix(row, 7, QString::number(m.Count()));
    } else if (mode == QLatin1String("upd")) {
        // The line number is tried first, and the position in column 7 serves when no payment
        // carries that number.
        int i = positionOf(row);
        if (i == 0)
            i = Common::CLng(grdDetail->TextMatrix(row, 7));
        fill(*m.Item(i));
        grdDetail->setTextMatrix(row, 7, QString::number(i));
    } else if (mode == QLatin1String("del")) {
        const int i = positionOf(row);
        if (i == 0)
            return;
        m.Remove(i);
        int j = row;
        for (int k = i; k <= m.Count(); ++k) {
            auto& l = *m.Item(k);
            if (!isPayment(l))
                continue;
            l.LINE_NO = qint16(j + 1);
            if (j + 1 < grdDetail->Rows())
                grdDetail->setTextMatrix(j + 1, 7, QString::number(k));
            ++j;
        }
    } else if (mode == QLatin1String("taore add")) {
        auto l = m.Add();
        l->TORI_CD1 = tradeCode(QStringLiteral("62"));
        l->MEISAI_CD = QStringLiteral("62");
        // Both parts of the write-off go into one line; they have to be worked out before the row
        // is stored.
        l->HYOJI_MNY = pucy_TaoreTax + pucy_TaoreNotTax;
        l->SELL_MNY = l->HYOJI_MNY;
        l->SYORI_KBN = QStringLiteral("3");
    } else if (mode == QLatin1String("taore del")) {
        // Runs from the end, since Remove moves the later lines down by one.
        for (int i = m.Count(); i >= 1; --i)
            if (m.Item(i)->MEISAI_CD == QLatin1String("62"))
                m.Remove(i);
    }
}

// Opens a row for change by copying it into the entry fields. Protected rows are refused, and so
// are all rows while a write-off stands, as its amount depends on the rest of the slip.
void SlipPayU1::prs_GridSelect()
{
    if (grdDetail->Rows() == 0)
        return;
    if (grdDetail->Row() < puin_ProtctLine || puin_TaoreMode == 1) {
        showMessage(QStringLiteral("50013"));
        grdDetail->setHighLight(0);
        if (fra_Kinsyu->isEnabled())
            cmb_Kinsyu->setFocus();
        return;
    }
    const int row = grdDetail->Row();
    // The old amount goes back into the balance while the row is open, so that the new one is
    // measured against what would be open without this row. It is remembered for prs_FieldInit,
    // which takes it out again if the change is dropped.
    m_editGiveBack = amountOf(grdDetail->TextMatrix(row, 5));
    pucy_NyukinZan += m_editGiveBack;
    for (int k = 0; k < cmb_Kinsyu->count(); ++k)
        if (cmb_Kinsyu->itemText(k) == grdDetail->TextMatrix(row, 0)) {
            cmb_Kinsyu->setCurrentIndex(k);
            break;
        }
    ocx_Torihiki->setCodeText(grdDetail->TextMatrix(row, 1));
    ocx_NyukinKaisu->setCodeText(grdDetail->TextMatrix(row, 2));
    ocx_StrMonth->setText(grdDetail->TextMatrix(row, 3));
    txt_NyukinMemo->setText(grdDetail->TextMatrix(row, 4));
    txt_SellMny->setText(grdDetail->TextMatrix(row, 5));
    pulg_EditRow = row;
    pubo_EditMode = true;
    cmb_Kinsyu->setFocus();
    // Shut until the change is stored or dropped, so that no second row can be opened over it. The
    // focus is moved away first; disabling the widget that holds it would make Qt choose the next
    // one.
    grdDetail->setEnabled(false);
    // Needed when the row has the money kind the combo already showed, as no signal comes then.
    // Where the index did change, the handler runs twice for one selection.
    if (cmb_Kinsyu->currentIndex() >= 0)
        cmb_Kinsyu_Click();
}

// Takes back all a write-off has set: tax, flag, the line "62", the mode and the balance. The row
// itself is left to the caller.
void SlipPayU1::prs_TaoreUndo(Currency rowAmount)
{
    // Has to come before the two lines below, which clear the flag and the tax it reads.
    if (pust_TaoreFlg != QLatin1String("9"))
        pucy_TaoreNotTax = -pucy_TaoreTax;
    pucy_TaoreTax = {};
    pust_TaoreFlg.clear();
    prs_MeisaiSet(QStringLiteral("taore del"), 0);
    puin_TaoreMode = 0;
    // The amount goes back by its size whatever its sign: -5,000 and 5,000 both raise the balance
    // by 5,000.
    pucy_NyukinZan += rowAmount < Currency() ? -rowAmount : rowAmount;
    // Last, because for business "4" a flag still set would make it return with an empty list.
    prf_KinsyuSet();
}

void SlipPayU1::prs_LineDelete()
{
    if (grdDetail->Rows() == 0)
        return;
    // During a write-off only its own row may be deleted; other rows have to wait until it is
    // undone.
    if (grdDetail->Row() < puin_ProtctLine || (puin_TaoreMode == 1 && grdDetail->Row() != pulg_TaoreRow)) {
        showMessage(QStringLiteral("50014"));
        grdDetail->setHighLight(0);
        if (fra_Kinsyu->isEnabled())
            cmb_Kinsyu->setFocus();
        return;
    }
    // Undoing first removes the line "62" and so may shift positions in the collection. The
    // deletion below is not upset by this, since it looks the row up by line number.
    if (puin_TaoreMode == 1) {
        grdDetail->setRow(pulg_TaoreRow);
        prs_TaoreUndo(amountOf(grdDetail->TextMatrix(grdDetail->Row(), 5)));
    } else {
        pucy_NyukinZan += amountOf(grdDetail->TextMatrix(grdDetail->Row(), 5));
    }
    grdDetail->setRedraw(false);
    const int row = grdDetail->Row();
    prs_MeisaiSet(QStringLiteral("del"), row);
    // With the last row gone the grid is set up from the start, which also disables it.
    if (grdDetail->Rows() == 1) {
        setKey(3, false);
        prs_GridInit();
    } else {
        grdDetail->RemoveItem(row);
        if (grdDetail->Rows() == 4)
            grdDetail->resize(TwipsToPixels(8500), grdDetail->height());
        grdDetail->setRow(0);
        grdDetail->setCol(0);
    }
    prs_GoukeiCalc();
    grdDetail->setRedraw(true);
    cmb_Kinsyu->setFocus();
    pulg_EditRow = 0;
    pubo_EditMode = false;
    m_editGiveBack = {};
    prs_DetailLock();
}

void SlipPayU1::prs_NyukinMeisaiDel()
{
    auto& m = lines("prs_NyukinMeisaiDel");
    // A write-off whose row goes is undone with it, as deleting its row
    // does: without its row the line "62", its tax and the write-off mode
    // would stay behind and the money kinds would stay shut.
    bool writeOffGoes = false;
    Currency writeOffAmount;
    // Counts down, so that a removal does not shift lines still to be looked at.
    for (int i = m.Count(); i >= 1; --i) {
        const auto& l = *m.Item(i);
        if (isPayment(l) && l.LINE_NO > puin_ProtctLine) {
            if (puin_TaoreMode == 1 && l.LINE_NO == pulg_TaoreRow + 1) {
                writeOffGoes = true;
                writeOffAmount = l.HYOJI_MNY;
            }
            m.Remove(i);
        }
    }
    // Done after the loop, as the undo removes lines of its own and would shift the positions
    // under it.
    if (writeOffGoes)
        prs_TaoreUndo(writeOffAmount);
}

// Adds up the amounts shown in the grid, not those of the collection, leaves out the discount
// rows, and tells the host through DenpyoCalk that the slip has changed.
void SlipPayU1::prs_GoukeiCalc()
{
    lblGoukei->setText(QStringLiteral("0"));
    qint64 sum = 0;
    for (int r = 0; r < grdDetail->Rows(); ++r)
        if (grdDetail->TextMatrix(r, 6) != QLatin1String("91"))
            sum += amountOf(grdDetail->TextMatrix(r, 5)).ToLong();
    lblGoukei->setText(Common::Format(double(sum), QStringLiteral("#,##0")));
    emit DenpyoCalk();
}

// Empties the fields only; the edit state and the balance are the caller's matter. Clearing a
// chosen money kind also runs cmb_Kinsyu_Change.
void SlipPayU1::prs_InputClear()
{
    cmb_Kinsyu->setCurrentIndex(-1);
    ocx_Torihiki->setCodeText({});
    ocx_NyukinKaisu->setCodeText({});
    ocx_StrMonth->setText({});
    txt_NyukinMemo->clear();
    txt_SellMny->clear();
}

// Drops the current entry. If a row of 3,000 was opened at a balance of 7,000, the balance stood
// at 10,000 meanwhile and returns to 7,000 here. Outside a change the balance is not touched.
void SlipPayU1::prs_FieldInit()
{
    // A row opened for change and left without storing owes its amount no
    // longer: the balance goes back to what it was before the row was opened.
    if (pubo_EditMode)
        pucy_NyukinZan -= m_editGiveBack;
    m_editGiveBack = {};
    prs_InputClear();
    grdDetail->setHighLight(0);
    pubo_EditMode = false;
    pulg_EditRow = 0;
    grdDetail->setEnabled(grdDetail->Rows() >= 1);
}

// Opens or closes a field through its frame and colours the text to match. The slip's own field
// types take the colour through setForeColor, other widgets through the palette.
void SlipPayU1::lock(QFrame* frame, QWidget* field, bool open)
{
    frame->setEnabled(open);
    const QColor c = open ? QApplication::palette().color(QPalette::Active, QPalette::Text) : kLocked;
    if (auto* code = qobject_cast<SlipCodeField::MasterCtlU5*>(field))
        code->setForeColor(c);
    else if (auto* num = qobject_cast<InputFieldCtl::InputFieldU2*>(field))
        num->setForeColor(c);
    else
        paintText(field, c);
}

// Closes all fields but the money kind. The amount has no frame, so it is disabled directly and
// keeps the usual disabled colour.
void SlipPayU1::prs_DetailLock()
{
    lock(fra_Torihiki, ocx_Torihiki, false);
    lock(fra_NyukinKaisu, ocx_NyukinKaisu, false);
    lock(fra_StrMonth, ocx_StrMonth, false);
    lock(fra_NyukinMemo, txt_NyukinMemo, false);
    txt_SellMny->setEnabled(false);
}

// Ends the payment entry: the grid is shut and the choice cleared before the host is asked to move
// on.
void SlipPayU1::prs_NyukinEnd()
{
    grdDetail->setEnabled(false);
    cmb_Kinsyu->setCurrentIndex(-1);
    emit NextControl();
}

// ---- design data -----------------------------------------------------------

void SlipPayU1::InitProperties()
{
    // The money kind is not among the design data, as its list comes from the database.
    ocx_Torihiki->setCodeText({});
    ocx_NyukinKaisu->setCodeText({});
    ocx_StrMonth->setText({});
    txt_NyukinMemo->clear();
    txt_SellMny->clear();
    lblGoukei->clear();
    grdDetail->resize(TwipsToPixels(8765), grdDetail->height());
}

// The defaults here have to match those in WriteProperties; if they differed, a value left at its
// default could come back as another.
void SlipPayU1::ReadProperties(const Platform::PropertyBag& bag)
{
    ocx_Torihiki->setCodeText(bag.ReadProperty(QStringLiteral("ocx_Torihiki"), QString()).toString());
    ocx_NyukinKaisu->setCodeText(bag.ReadProperty(QStringLiteral("ocx_NyukinKaisu"), QString()).toString());
    ocx_StrMonth->setText(bag.ReadProperty(QStringLiteral("ocx_StrMonth"), QString()).toString());
    txt_NyukinMemo->setText(bag.ReadProperty(QStringLiteral("txt_NyukinMemo"), QString()).toString());
    txt_SellMny->setText(bag.ReadProperty(QStringLiteral("txt_SellMny"), QString()).toString());
    lblGoukei->setText(bag.ReadProperty(QStringLiteral("lblGoukei_Caption"), QString()).toString());
    // Set directly, without the setters: no change is announced, no list is read and the widget is
    // not enabled or disabled. The list needs setGyoumu, the input state setInputState.
    pust_Gyoumu = bag.ReadProperty(QStringLiteral("Gyoumu"), QStringLiteral("0")).toString();
    pust_Enabled = bag.ReadProperty(QStringLiteral("Enabled"), QStringLiteral("0")).toString();
    puin_LineDelFncNo = bag.ReadProperty(QStringLiteral("LineDelFncNo"), 3).toInt();
    puin_UpdateFncNo = bag.ReadProperty(QStringLiteral("UpdateFncNo"), 1).toInt();
    puin_SansyoFncNo = bag.ReadProperty(QStringLiteral("SansyoFncNo"), 4).toInt();
    puin_KakuteiFncNo = bag.ReadProperty(QStringLiteral("KakuteiFncNo"), 7).toInt();
    pust_KakuteiFlg = bag.ReadProperty(QStringLiteral("Kakutei"), QStringLiteral("0")).toString();
}

// Saves the fields as the text they show, under the same names ReadProperties asks for; a name
// changed on one side only loses its value.
void SlipPayU1::WriteProperties(Platform::PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("ocx_Torihiki"), ocx_Torihiki->CodeText(), QString());
    bag.WriteProperty(QStringLiteral("ocx_NyukinKaisu"), ocx_NyukinKaisu->CodeText(), QString());
    bag.WriteProperty(QStringLiteral("ocx_StrMonth"), ocx_StrMonth->Text(), QString());
    bag.WriteProperty(QStringLiteral("txt_NyukinMemo"), txt_NyukinMemo->text(), QString());
    bag.WriteProperty(QStringLiteral("txt_SellMny"), txt_SellMny->text(), QString());
    bag.WriteProperty(QStringLiteral("lblGoukei_Caption"), lblGoukei->text(), QString());
    bag.WriteProperty(QStringLiteral("Gyoumu"), pust_Gyoumu, QStringLiteral("0"));
    bag.WriteProperty(QStringLiteral("Enabled"), pust_Enabled, QStringLiteral("0"));
    bag.WriteProperty(QStringLiteral("LineDelFncNo"), puin_LineDelFncNo, 3);
    bag.WriteProperty(QStringLiteral("UpdateFncNo"), puin_UpdateFncNo, 1);
    bag.WriteProperty(QStringLiteral("SansyoFncNo"), puin_SansyoFncNo, 4);
    bag.WriteProperty(QStringLiteral("KakuteiFncNo"), puin_KakuteiFncNo, 7);
    bag.WriteProperty(QStringLiteral("Kakutei"), pust_KakuteiFlg, QStringLiteral("0"));
}

} // namespace SlipPayCtl
