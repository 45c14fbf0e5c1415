// The goods-lines control: its screen, the host's members, the key bar,
// focus and the handlers of the grid and the entry fields.
#include "SlipGoodsCtl.h"

#include "Ado.h"
#include "ChoiceList.h"
#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "FocusMoves.h"
#include "Format.h"
#include "NumericText.h"
#include "OwnConnection.h"
#include "PropertyBag.h"
#include "SelectOnEntry.h"
#include "Settings.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "TextGate.h"
#include "Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>

namespace SlipGoodsCtl {

namespace {

// Text colour of a locked field; lockField sets it for every palette state, so the figures stay
// readable while the field is disabled.
const QColor kLockedText(52, 102, 153);
const QString kCmbTag = QStringLiteral("商品明細を入力してください。");
const QString kKakuteiGuide = QStringLiteral("明細を変更したい場合は、商品編集ボタンを押して下さい。");
// Height of a grid row and of a caption; the vertical positions in buildScreen are worked out from
// it.
constexpr int kRowPx = 24;

// Wraps one entry field so that lockField and unlockField can switch it through its frame. The
// layout has no margins, so the field fills the frame, and numberField relies on that layout being
// there.
QFrame* frameFor(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    auto* l = new QHBoxLayout(f);
    l->setContentsMargins(0, 0, 0, 0);
    return f;
}

QLineEdit* numberField(QFrame* frame, const char* name, const QString& tag)
{
    auto* e = new QLineEdit(frame);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The guide text for the key bar; txtGotFocus reads it back from this property.
    e->setProperty("Tag", tag);
    e->setContextMenuPolicy(Qt::CustomContextMenu);  // no edit menu: nothing is pasted
    frame->layout()->addWidget(e);
    return e;
}

// The captions are one array of seven, lblTitle_0 to lblTitle_6 in the
// order 商品種別, 商品名, 数量, 単価, 金額, 消費税, 合計.
QLabel* caption(QWidget* parent, int index, const QString& text, int x, int w, int y)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lblTitle_%1").arg(index));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setGeometry(x, y, w, kRowPx);
    return l;
}

} // namespace

// The screen is built first because every later step works on its widgets. The connection comes
// next, since prob_Meisai and the system parameters are given it.
SlipGoodsU1::SlipGoodsU1(QWidget* parent, SlipGoodsOutside outside)
    : SlipControlsApi::SlipGoodsU1(parent), m_outside(std::move(outside))
{
    buildScreen();
    // The fields' rules follow the moves of the focus inside the slip's
    // window: a box over it, or another program in front, moves nothing.
    m_focusMoves = new Platform::FocusMoves(this);
    connect(m_focusMoves, &Platform::FocusMoves::moved, this, &SlipGoodsU1::onFocusMoved);
    // prf_DBconnect has already shown its message; the control then exists with its widgets but
    // without grid setup or parameters.
    if (prf_DBconnect() != 0)
        return;
    // Lends a plain pointer; prob_Con keeps the ownership, so it has to outlive the reads made
    // through it.
    prob_Meisai.setConnection(prob_Con.get());
    prs_GridInit();
    prs_NyuryokuClear();
    setGridWidth(8500);
    prs_GetSysParm();
    prst_BcItemCd.clear();
}

SlipGoodsU1::~SlipGoodsU1()
{
    // The fields go after this part of the control: their focus leaving
    // reaches it no more.
    delete m_focusMoves;
    if (prob_Con)
        prob_Con->Close();
}

// Creates the widgets and connects them. The five column widths in twips set the captions and the
// entry fields under the grid, and prs_GridInit repeats the same numbers for the grid columns;
// change both together or the fields no longer stand under their columns.
void SlipGoodsU1::buildScreen()
{
    const int col0 = Platform::TwipsToPixels(1895), col1 = Platform::TwipsToPixels(2960),
              col2 = Platform::TwipsToPixels(700), col3 = Platform::TwipsToPixels(1330),
              col4 = Platform::TwipsToPixels(1570);
    int x = 0;
    const int xs[] = {0, col0, col0 + col1, col0 + col1 + col2, col0 + col1 + col2 + col3};
    const int ws[] = {col0, col1, col2, col3, col4};
    const QString titles[] = {QStringLiteral("商品種別"), QStringLiteral("商品名"), QStringLiteral("数量"),
                              QStringLiteral("単価"), QStringLiteral("金額")};
    for (int i = 0; i < 5; ++i)
        caption(this, i, titles[i], xs[i], ws[i], 0);
    (void)x;

    grdDetail = new Platform::FlexGrid(this);
    grdDetail->setObjectName(QStringLiteral("grdDetail"));
    // Six rows and 4 pixels more: 6 * 24 + 4 = 148 high, starting below the caption row.
    grdDetail->setGeometry(0, kRowPx, Platform::TwipsToPixels(8765), 6 * kRowPx + 4);
    grdDetail->verticalHeader()->setDefaultSectionSize(kRowPx);
    grdDetail->verticalHeader()->setMinimumSectionSize(kRowPx);
    connect(grdDetail, &Platform::FlexGrid::SelChange, this, &SlipGoodsU1::grdSelChange);
    connect(grdDetail, &Platform::FlexGrid::DblClick, this, &SlipGoodsU1::prs_GyoHenkou);
    connect(grdDetail, &Platform::FlexGrid::KeyDown, this, &SlipGoodsU1::grdKeyDown);
    grdDetail->pauseRedrawWhilePressed();

    // 24 + 144 + 8 = 176, which leaves 4 pixels below the grid, whose lower edge is at 24 + 148 =
    // 172.
    const int entryY = kRowPx + 6 * kRowPx + 8;
    fraSyubetu = frameFor(this, "fraSyubetu");
    fraSyubetu->setGeometry(xs[0], entryY, ws[0], kRowPx + 4);
    cmbSyubetu = new Platform::ChoiceList(fraSyubetu);
    cmbSyubetu->setObjectName(QStringLiteral("cmbSyubetu"));
    cmbSyubetu->setEditable(true);
    // Enter on a typed code must not add that code to the list of kinds.
    cmbSyubetu->setInsertPolicy(QComboBox::NoInsert);
    cmbSyubetu->setProperty("Tag", kCmbTag);
    cmbSyubetu->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    fraSyubetu->layout()->addWidget(cmbSyubetu);
    // Key events can reach the list or its inner line edit, so both are filtered, and eventFilter
    // treats them alike.
    cmbSyubetu->installEventFilter(this);
    cmbSyubetu->lineEdit()->installEventFilter(this);
    // A paste or a drop puts nothing into the list (an editable list takes
    // typed keys only); copy, cut and paste keys are refused by the keys.
    connect(cmbSyubetu, &QComboBox::editTextChanged, this, &SlipGoodsU1::cmbChange);
    // Qt emits activated for a choice by the user, not for an index set in code; cmbKeyDown and
    // takeHighlighted therefore call cmbClick themselves.
    connect(cmbSyubetu, &QComboBox::activated, this, [this](int) { cmbClick(); });

    lblGoodsNm = new QLabel(this);
    lblGoodsNm->setObjectName(QStringLiteral("lblGoodsNm"));
    lblGoodsNm->setFrameShape(QFrame::Panel);
    lblGoodsNm->setFrameShadow(QFrame::Sunken);
    lblGoodsNm->setGeometry(xs[1], entryY, ws[1], kRowPx + 4);

    fraSuryo = frameFor(this, "fraSuryo");
    fraSuryo->setGeometry(xs[2], entryY, ws[2], kRowPx + 4);
    txtSuryo = numberField(fraSuryo, "txtSuryo", QStringLiteral("値引率を入力してください。"));
    fraTanka = frameFor(this, "fraTanka");
    fraTanka->setGeometry(xs[3], entryY, ws[3], kRowPx + 4);
    txtTanka = numberField(fraTanka, "txtTanka", QStringLiteral("単価を入力してください。"));
    fraKingaku = frameFor(this, "fraKingaku");
    fraKingaku->setGeometry(xs[4], entryY, ws[4], kRowPx + 4);
    txtKingaku = numberField(fraKingaku, "txtKingaku", QStringLiteral("値引額を入力してください。"));
    // Digits only, by every way text arrives: nothing is pasted or dropped,
    // and an input-method commit meets the key filter like typed digits.
    mnuDmy = new QMenu(this);
    mnuDmy->setObjectName(QStringLiteral("mnuDmy"));
    mnuDmy->addAction(QString())->setObjectName(QStringLiteral("mnuDmySub"));
    for (QLineEdit* e : {txtSuryo, txtTanka, txtKingaku}) {
        e->installEventFilter(this);
        InputFieldCtl::TextGate::Put(e, InputFieldCtl::PasteRule::nothing);
        connect(e, &QWidget::customContextMenuRequested, this,
                [this, e](const QPoint& at) { mnuDmy->popup(e->mapToGlobal(at)); });
    }

    // Tax and total of the slip, right of the grid.
    const int rx = Platform::TwipsToPixels(8765) + 8;
    caption(this, 5, QStringLiteral("消費税"), rx, 110, kRowPx);
    lblTax = new QLabel(this);
    lblTax->setObjectName(QStringLiteral("lblTax"));
    lblTax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTax->setFrameShape(QFrame::Panel);
    lblTax->setFrameShadow(QFrame::Sunken);
    lblTax->setGeometry(rx, 2 * kRowPx, 110, kRowPx + 4);
    caption(this, 6, QStringLiteral("合計"), rx, 110, 3 * kRowPx + 8);
    lblGoukei = new QLabel(this);
    lblGoukei->setObjectName(QStringLiteral("lblGoukei"));
    lblGoukei->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblGoukei->setFrameShape(QFrame::Panel);
    lblGoukei->setFrameShadow(QFrame::Sunken);
    lblGoukei->setGeometry(rx, 4 * kRowPx + 8, 110, kRowPx + 4);

    // Focus given to the control as a whole lands in the kind list, where the entry of a line
    // begins.
    setFocusProxy(cmbSyubetu);
    setFocusPolicy(Qt::StrongFocus);
    // Two pixels are left beyond the outermost widgets: the total boxes are 110 wide, and the
    // entry fields end at 176 + 28 = 204 of a height of 206.
    setMinimumSize(rx + 112, entryY + kRowPx + 6);
    resize(minimumSize());
}


// Opens the control's own connection and takes it over into prob_Con; -1 after message 11004 when
// none could be opened.
qint16 SlipGoodsU1::prf_DBconnect()
{
    auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own) {
        msg(QStringLiteral("11004"));
        return -1;
    }
    prob_Con = std::move(own.connection);
    return 0;
}

// The message object is made at the first message and kept. It cannot be expected to exist
// earlier, as prf_DBconnect may need it during construction.
int SlipGoodsU1::msg(const QString& code)
{
    if (!prob_SysCommon)
        prob_SysCommon = std::make_unique<SysCommon::SysCommonC1>();
    return prob_SysCommon->MSGDSP(code, 0, QStringLiteral("SlipGoods"));
}

QString SlipGoodsU1::kigyo() const { return Platform::Settings::Common(QStringLiteral("KIGYO")); }

// The system parameters, by the reader made by its name for the reading;
// one that cannot be made, parameters that cannot be read, or a number
// that is not one raise to whatever made the control.
void SlipGoodsU1::prs_GetSysParm()
{
    const auto parameters = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    SysCommon::SysCommonC2& sys = *parameters;
    sys.setConnection(prob_Con.get());
    // NAIYO() takes no parameter number, so each value is fetched directly after its own
    // GetSysParmOrRaise. An answer other than 0 gives the default 0 here, while prst_KyoutuItemCd
    // below simply keeps its former value.
    prin_SiireNyuryoku = sys.GetSysParmOrRaise(3180) == 0 ? Common::CInt(sys.NAIYO()) : 0;
    if (sys.GetSysParmOrRaise(1180) == 0)
        prst_KyoutuItemCd = sys.NAIYO();
    prlg_ZaikoChk = sys.GetSysParmOrRaise(3260) == 0 ? Common::CLng(sys.NAIYO()) : 0;
    prst_BarcodeKbn = sys.GetSysParmOrRaise(4150) == 0 ? sys.NAIYO() : QString();
    prst_BarcodePad = sys.GetSysParmOrRaise(4280) == 0 ? sys.NAIYO() : QString();
}

// ---- design data

void SlipGoodsU1::InitProperties()
{
    setGridWidth(8765);
    prst_Kakutei = QStringLiteral("0");
    prin_LineDelFncNo = 3;
    prin_SansyoFncNo = 4;
    prin_KakuteiFncNo = 5;
}

void SlipGoodsU1::ReadProperties(const Platform::PropertyBag& bag)
{
    setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    prst_Kakutei = bag.ReadProperty(QStringLiteral("Kakutei"), QStringLiteral("0")).toString();
    prin_LineDelFncNo = bag.ReadProperty(QStringLiteral("LineDelFncNo"), 3).toInt();
    prin_SansyoFncNo = bag.ReadProperty(QStringLiteral("SansyoFncNo"), 4).toInt();
    prin_KakuteiFncNo = bag.ReadProperty(QStringLiteral("KakuteiFncNo"), 5).toInt();
}

void SlipGoodsU1::WriteProperties(Platform::PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteProperty(QStringLiteral("Kakutei"), prst_Kakutei, QStringLiteral("0"));
    bag.WriteProperty(QStringLiteral("LineDelFncNo"), prin_LineDelFncNo, 3);
    bag.WriteProperty(QStringLiteral("SansyoFncNo"), prin_SansyoFncNo, 4);
    bag.WriteProperty(QStringLiteral("KakuteiFncNo"), prin_KakuteiFncNo, 5);
}

// ---- the host's members

void SlipGoodsU1::setEnabled(bool enabled)
{
    m_settingEnabled = true;
    QWidget::setEnabled(enabled);
    m_settingEnabled = false;
    // Remembered so that changeEvent can tell a later change of the control's own state from one
    // of a parent.
    m_ownEnabled = Enabled();
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void SlipGoodsU1::changeEvent(QEvent* event)
{
    SlipControlsApi::SlipGoodsU1::changeEvent(event);
    // Set through the QWidget interface: marked when the control's own
    // state changed, not when a parent was enabled or disabled.
    if (event->type() == QEvent::EnabledChange && !m_settingEnabled && Enabled() != m_ownEnabled) {
        m_ownEnabled = Enabled();
        emit PropertyChanged(QStringLiteral("Enabled"));
    }
}

// Kept as text because the other methods compare it with "0" and "1". Neither the grid nor the key
// caption is refreshed here: FieldClear reads the value for the grid, and onFocusMoved for the
// caption when the focus next enters.
void SlipGoodsU1::setKakutei(int kakutei)
{
    prst_Kakutei = QString::number(kakutei);
    emit PropertyChanged(QStringLiteral("Kakutei"));
}

void SlipGoodsU1::setLineDelFncNo(int key)
{
    prin_LineDelFncNo = key;
    emit PropertyChanged(QStringLiteral("LineDelFncNo"));
}

void SlipGoodsU1::setSansyoFncNo(int key)
{
    prin_SansyoFncNo = key;
    emit PropertyChanged(QStringLiteral("SansyoFncNo"));
}

void SlipGoodsU1::setKakuteiFncNo(int key)
{
    prin_KakuteiFncNo = key;
    emit PropertyChanged(QStringLiteral("KakuteiFncNo"));
}

void SlipGoodsU1::setGyoumu(long gyoumu) { prst_Gyoumu = QString::number(gyoumu); }

// Takes the bar whose keys the control serves. The former connection is cut first, otherwise
// setting the same bar twice would run each key's action twice. A null bar is allowed: keyEnable
// and setGuide then do nothing.
void SlipGoodsU1::setButtonEnabled(Platform::FuncKeyBar* bar)
{
    if (m_keyClick)
        disconnect(m_keyClick);
    ToolBar = bar;
    if (bar)
        m_keyClick = connect(bar, &Platform::FuncKeyBar::KeyClick, this, &SlipGoodsU1::onKeyClick);
}

// A null list is replaced by a new empty one, so prcl_OtherInf can be used without a null test
// after this call.
void SlipGoodsU1::setOtherInf(SlipControlsApi::GoodsInf inf)
{
    prcl_OtherInf = inf ? std::move(inf) : std::make_shared<QList<SlipControlsApi::SlipGoodsC2>>();
}

void SlipGoodsU1::setProb_TaxMny(long tax)
{
    prlg_TaxMny = tax;
    lblTax->setText(Common::Format(qint64(tax), QStringLiteral("#,###")));
}

void SlipGoodsU1::setProb_TotalMny(long total)
{
    prlg_TotalMny = total;
    lblGoukei->setText(Common::Format(qint64(total), QStringLiteral("#,###")));
}

qint32 SlipGoodsU1::prfn_LenB_32(const QString& StrArg) const { return Common::LenB(StrArg); }

void SlipGoodsU1::FieldClear()
{
    prs_GridTop();
    // The grid can be entered only while the slip is not fixed ("1") and has at least one line.
    grdDetail->setEnabled(prst_Kakutei != u"1" && grdDetail->Rows() > 0);
}

// ---- key bar and focus

void SlipGoodsU1::keyEnable(int key, bool on)
{
    if (ToolBar)
        ToolBar->setButtonEnabled(key, on);
}

// Without a bar the answer is false, which cmbKeyPress takes as a reason to refuse digits.
bool SlipGoodsU1::keyEnabled(int key) const { return ToolBar && ToolBar->ButtonEnabled(key); }

void SlipGoodsU1::setGuide(const QString& text)
{
    if (ToolBar)
        ToolBar->setGuideText(text);
}

void SlipGoodsU1::onKeyClick(int key)
{
    // A key counts only while the focus is on a widget inside this control; pressed while another
    // field of the window has it, it does nothing here.
    if (!isAncestorOf(QApplication::focusWidget()))
        return;
    switch (key) {
    case 3: prs_GyoSakujo(); break;
    case 4: prs_Sansyo(); break;
    case 5: prs_KakuteiKirikae(); break;
    default: break;
    }
}

// Handles one move of the focus in a fixed order: first the work of the field left, then entering
// or leaving the control as a whole, then the work of the field entered. The order matters because
// the leaving steps switch keys off that the entering steps may switch on again.
void SlipGoodsU1::onFocusMoved(QWidget* old, QWidget* now)
{
    // The list and its inner line edit count as one field, so a move between them triggers neither
    // cmbLostFocus nor cmbGotFocus.
    const auto isCmb = [this](QWidget* w) { return w && (w == cmbSyubetu || w == cmbSyubetu->lineEdit()); };
    if (isCmb(old) && !isCmb(now))
        cmbLostFocus();
    if (old == grdDetail)
        grdLostFocus();
    // Price and amount get their thousands separators back on leaving, such as 12000 to 12,000;
    // text that does not parse stays as typed. txtGotFocus does the reverse.
    if ((old == txtTanka || old == txtKingaku) && !static_cast<QLineEdit*>(old)->text().trimmed().isEmpty()) {
        auto* e = static_cast<QLineEdit*>(old);
        if (const auto v = Currency::Parse(e->text()))
            e->setText(Common::Format(*v, QStringLiteral("#,##0")));
    }
    const bool inside = now && isAncestorOf(now);
    // m_inside still holds the state before this move, so these branches run only when the border
    // of the control is crossed, and it must be updated after them.
    if (m_inside && !inside) {
        keyEnable(prin_LineDelFncNo, false);
        keyEnable(prin_SansyoFncNo, false);
        keyEnable(prin_KakuteiFncNo, false);
    } else if (!m_inside && inside && ToolBar) {
        ToolBar->setButtonCaption(prin_KakuteiFncNo, prst_Kakutei != u"1" ? QStringLiteral("05 確定")
                                                                           : QStringLiteral("05 商品編集"));
    }
    m_inside = inside;
    if (isCmb(now) && !isCmb(old))
        cmbGotFocus();
    else if (now == grdDetail)
        grdGotFocus();
    else if (now == txtSuryo || now == txtTanka || now == txtKingaku)
        txtGotFocus(static_cast<QLineEdit*>(now));
}

// Disabling the frame disables the field in it. The colour is set for the active and inactive
// states too, so it does not depend on which state the field is drawn in.
void SlipGoodsU1::lockField(QFrame* frame, QWidget* field)
{
    frame->setEnabled(false);
    QPalette p = field->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, kLockedText);
    p.setColor(QPalette::Active, QPalette::Text, kLockedText);
    p.setColor(QPalette::Inactive, QPalette::Text, kLockedText);
    field->setPalette(p);
}

void SlipGoodsU1::unlockField(QFrame* frame, QWidget* field)
{
    frame->setEnabled(true);
    // An empty palette drops the colours set by lockField, and the field takes its inherited ones
    // again.
    field->setPalette(QPalette());
}

// Changes the width alone; the width in twips is kept beside the pixel size, which is converted
// from it.
void SlipGoodsU1::setGridWidth(int twips)
{
    m_gridTwips = twips;
    grdDetail->resize(Platform::TwipsToPixels(twips), grdDetail->height());
}

// ---- grid

QString SlipGoodsU1::cell(int row, int col) const { return grdDetail->TextMatrix(row, col); }
void SlipGoodsU1::setCell(int row, int col, const QString& text) { grdDetail->setTextMatrix(row, col, text); }

// Empties the grid and sets its columns up again. The first five have the widths used in
// buildScreen; the others have width 0 and carry values of the line that are read through cell()
// but not shown.
void SlipGoodsU1::prs_GridInit()
{
    grdDetail->clear();
    grdDetail->setFixedRows(0);
    grdDetail->setFixedCols(0);
    grdDetail->setRows(0);
    grdDetail->setCols(kGridCols);
    QFont f = grdDetail->font();
    f.setPointSize(12);
    grdDetail->setFont(f);
    const int widths[kGridCols] = {1895, 2960, 700, 1330, 1570, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int c = 0; c < kGridCols; ++c)
        grdDetail->setColWidth(c, widths[c]);
    // The name at the left and top; the figures take the general rule
    // (numbers right).
    grdDetail->setColAlignment(COL_GOODS_NM, Platform::FlexGrid::flexAlignLeftTop);
    // Starts closed and without highlight, as there is no row to choose yet.
    grdDetail->setEnabled(false);
    grdDetail->setHighLight(Platform::FlexGrid::flexHighlightNever);
}

// The highlight shows the chosen row while the grid has the focus. The confirm key is off here,
// and the delete key depends on whether prf_GyoSakujoChk allows the row.
void SlipGoodsU1::grdGotFocus()
{
    setGuide({});
    grdDetail->setHighLight(Platform::FlexGrid::flexHighlightAlways);
    keyEnable(prin_KakuteiFncNo, false);
    keyEnable(prin_LineDelFncNo, prf_GyoSakujoChk());
}

void SlipGoodsU1::grdSelChange()
{
    // Pulls a selection over several rows back to the current row, so one line is chosen at a
    // time. Should setRowSel raise SelChange again, the rows are equal by then and the correction
    // does not repeat.
    if (grdDetail->HighLight() == Platform::FlexGrid::flexHighlightAlways && grdDetail->Rows() > 1
        && grdDetail->RowSel() != grdDetail->Row())
        grdDetail->setRowSel(grdDetail->Row());
    // The delete-line key follows the chosen row wherever the focus is:
    // Esc in the kind list puts the selection on the first row, which the
    // key then deletes.
    keyEnable(prin_LineDelFncNo, prf_GyoSakujoChk());
}

// Enter (13) opens the row for change just as a double click does; Esc (27) goes back to the kind
// list.
void SlipGoodsU1::grdKeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case 13: prs_GyoHenkou(); break;
    case 27: cmbSyubetu->setFocus(); break;
    default: break;
    }
}

void SlipGoodsU1::grdLostFocus()
{
    // While a line is being edited its row stays highlighted, so the user sees which one the entry
    // fields belong to.
    grdDetail->setHighLight(prbl_EditFlg ? Platform::FlexGrid::flexHighlightAlways
                                         : Platform::FlexGrid::flexHighlightNever);
    grdDetail->setRedraw(true);
    keyEnable(prin_LineDelFncNo, false);
}

// ---- key filters

bool SlipGoodsU1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return SlipControlsApi::SlipGoodsU1::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == cmbSyubetu || watched == cmbSyubetu->lineEdit()) {
        // Function keys belong to the key bar (F4 must not drop the list).
        if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12)
            return true;
        // Shift+Tab goes back along the tab order, as in every other field.
        if (k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier)))
            return false;
        if (cmbKeyDown(k->key(), k->modifiers()))
            return true;
        return cmbKeyPress(k->text());
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || (field != txtSuryo && field != txtTanka && field != txtKingaku))
        return SlipControlsApi::SlipGoodsU1::eventFilter(watched, event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (field == txtSuryo)
            txtSuryoEnter();
        else if (field == txtTanka)
            txtTankaEnter();
        else
            txtKingakuEnter();
        return true;
    }
    if (k->modifiers() & Qt::ControlModifier)
        return true;  // no copy, cut or paste
    // Most characters allowed: 4 for the quantity, 8 for the unit price, 10 for the amount.
    const int limit = field == txtSuryo ? 4 : field == txtTanka ? 8 : 10;
    return txtKeyPress(field, limit, k->text());
}

// ---- quantity, unit price, amount

void SlipGoodsU1::selectAll(QLineEdit* field)
{
    // The focus comes first, because gaining it can rewrite the text in txtGotFocus and so undo a
    // selection made earlier.
    field->setFocus();
    field->setSelection(0, int(field->text().size()));
}

void SlipGoodsU1::txtGotFocus(QLineEdit* field)
{
    // The quantity's guide text asks for a discount rate, so it is shown only for kind 51, where
    // the field holds that rate.
    if (field != txtSuryo || prf_SyubetuItemData(cmbSyubetu->currentText()) == 51)
        setGuide(field->property("Tag").toString());
    if (field != txtSuryo && !field->text().trimmed().isEmpty()) {
        const auto v = Currency::Parse(field->text());
        // Separators are removed for typing, since txtKeyPress counts every character: 1,234,567
        // would take 9 places where the unit price allows 8.
        if (v)
            field->setText(Common::Format(*v, QStringLiteral("#")));
    }
    Platform::SelectOnEntry(field);
    // The grid is closed while a figure is being entered, so no other row can be chosen in the
    // middle of a line.
    grdDetail->setEnabled(false);
}

// Decides on one typed character; true swallows it. Backspace and keys without text pass, ASCII
// digits pass while there is room, and everything else, full-width digits included, is refused.
bool SlipGoodsU1::txtKeyPress(QLineEdit* field, int limit, const QString& ch)
{
    if (ch.isEmpty())
        return false;  // moving keys, Delete: not characters
    if (ch == QStringLiteral("\b"))
        return false;
    if (ch.size() == 1 && ch.at(0).isDigit() && ch.at(0).unicode() < 128) {
        // Selected characters will be replaced and do not count. With limit 4 and "1234", a digit
        // is refused; with "34" selected the rest is 2 and the digit goes in.
        const int rest = int(field->text().size() - field->selectedText().size());
        return rest >= limit;  // swallowed when full
    }
    return true;
}

// Enter in the quantity field. An empty field is ignored; a refused value shows a message and
// stays selected for retyping. For kind 51 the value is a rate that has to lie above 0 and below
// 100, for the other kinds it just must not be 0.
void SlipGoodsU1::txtSuryoEnter()
{
    if (txtSuryo->text().trimmed().isEmpty())
        return;
    const int k = prf_SyubetuItemData(cmbSyubetu->currentText());
    // Text that is not a number counts as 0 and so falls under the checks below.
    const double v = Common::NumericValue(txtSuryo->text()).value_or(0);
    if (k != 51 && v == 0) {
        msg(QStringLiteral("40533"));
        selectAll(txtSuryo);
        return;
    }
    if (k == 51 && (v == 0 || v >= 100)) {
        msg(QStringLiteral("50010"));
        selectAll(txtSuryo);
        return;
    }
    if (listCount() > 0) {
        // A rate discount is finished here: prs_RitsuNebiki runs before the line is confirmed with
        // prs_GyoKakutei.
        if (k == 51) {
            prs_RitsuNebiki();
            prs_GyoKakutei(0);
            return;
        }
    } else {
        // With no kinds on offer the amount follows from price and quantity, such as 1,200 * 3 =
        // 3,600; if either is not a number the amount is left alone.
        if (Common::IsNumeric(txtTanka->text()) && Common::IsNumeric(txtSuryo->text()))
            txtKingaku->setText(Common::Format(Currency::CCur(txtTanka->text()).ToDouble() *
                                               Common::CDbl(txtSuryo->text()), QStringLiteral("#,##0")));
        prs_NextField();
    }
    if (KindNumber(prty_Gyo.BC_KBN) == u"6" || KindNumber(prty_Goods.BC_KBN) == u"6")
        prs_NextField();
}

// Enter in the unit price field: works out the amount and confirms the line. Without a kind the
// line cannot be confirmed; message 50011 appears and the focus goes to the kind list, with the
// amount already filled in.
void SlipGoodsU1::txtTankaEnter()
{
    if (txtTanka->text().trimmed().isEmpty())
        return;
    // An empty quantity counts as one piece.
    if (txtSuryo->text().trimmed().isEmpty())
        txtSuryo->setText(QStringLiteral("1"));
    const double qty = Common::NumericValue(txtSuryo->text()).value_or(0);
    txtKingaku->setText(Common::Format(Currency::CCur(txtTanka->text()).ToDouble() * qty, QStringLiteral("#,##0")));
    if (!cmbSyubetu->currentText().isEmpty()) {
        // prin_KakouCnt was stored by cmbKeyDown when the goods were found and their price was
        // left to be typed.
        prs_GyoKakutei(prin_KakouCnt);
    } else {
        msg(QStringLiteral("50011"));
        cmbSyubetu->setFocus();
    }
}

// Enter in the amount field. The line is confirmed for an amount that is not zero and passes
// prf_GakuNebikiChk. A failed check gives message 50023, zero or unreadable text 50009, and both
// leave the text selected.
void SlipGoodsU1::txtKingakuEnter()
{
    if (txtKingaku->text().trimmed().isEmpty())
        return;
    const auto v = Currency::Parse(txtKingaku->text());
    if (v && !v->IsZero()) {
        if (prf_GakuNebikiChk()) {
            prs_GyoKakutei(0);
        } else {
            msg(QStringLiteral("50023"));
            selectAll(txtKingaku);
        }
        return;
    }
    msg(QStringLiteral("50009"));
    selectAll(txtKingaku);
}

// ---- line kind field

void SlipGoodsU1::listClear()
{
    const QSignalBlocker block(cmbSyubetu);
    const QString text = cmbSyubetu->currentText();
    cmbSyubetu->clear();
    cmbSyubetu->setEditText(text);
}

// Adds a kind with its number as item data. Qt selects the first entry added to an empty list and
// copies it into the edit field; index -1 and the saved text undo that, in this order, because
// resetting the index clears the text.
void SlipGoodsU1::listAdd(const QString& text, int data)
{
    const QSignalBlocker block(cmbSyubetu);
    const QString keep = cmbSyubetu->currentText();
    cmbSyubetu->addItem(text, data);
    cmbSyubetu->setCurrentIndex(-1);
    cmbSyubetu->setEditText(keep);
}

int SlipGoodsU1::listCount() const { return cmbSyubetu->count(); }

// Sets guide and keys for the kind list. In any state but "0" it points to the edit button and the
// reference key is off; otherwise the key is on, with the exception below. The reference key also
// decides whether cmbKeyPress accepts digits.
void SlipGoodsU1::cmbGotFocus()
{
    if (prst_Kakutei != u"0") {
        setGuide(kKakuteiGuide);
        keyEnable(prin_SansyoFncNo, false);
    } else {
        setGuide(kCmbTag);
        keyEnable(prin_SansyoFncNo, true);
        // While a line other than the last is edited, kinds 1 to 3 and 6 to 8 lock the reference
        // key, and with it the typing of another goods code.
        if (prbl_EditFlg && grdDetail->Row() != grdDetail->Rows() - 1) {
            const int v = int(Common::NumericValue(cell(prlg_EditRow, COL_MEISAI_CD)).value_or(0));
            if ((v >= 1 && v <= 3) || (v >= 6 && v <= 8))
                keyEnable(prin_SansyoFncNo, false);
        }
    }
    // Lines can be confirmed as a whole only when there are some and none is being edited.
    if (grdDetail->Rows() > 0)
        keyEnable(prin_KakuteiFncNo, !prbl_EditFlg);
    keyEnable(10, false);
    keyEnable(11, false);
}

void SlipGoodsU1::cmbLostFocus()
{
    keyEnable(prin_SansyoFncNo, false);
    keyEnable(prin_KakuteiFncNo, false);
}

void SlipGoodsU1::cmbChange(const QString& text)
{
    // The first entry's number tells which list is loaded: above 50 it is the one of the discount
    // kinds. With the kind erased, both fields are emptied and locked until cmbClick opens the one
    // the next kind needs.
    if (text.isEmpty() && listCount() > 0 && cmbSyubetu->itemData(0).toInt() > 50) {
        lockField(fraSuryo, txtSuryo);
        lockField(fraKingaku, txtKingaku);
        txtSuryo->clear();
        txtKingaku->clear();
    }
}

// Applies the chosen kind to the entry fields, depending on the kind the line already has. A line
// of kind 1 or 6 gets a new quantity and amount; one with no kind or a discount kind gets the
// matching field opened. For other kinds nothing changes.
void SlipGoodsU1::cmbClick()
{
    if (listCount() == 0)
        return;
    const QString k = prty_Gyo.MEISAI_CD;
    const int c = prf_SyubetuItemData(cmbSyubetu->currentText());
    if (k == u"1" || k == u"6") {
        // Kinds 1 and 6 count two pieces, 2, 3, 7 and 8 one. At a price of 5,000 choosing 1 gives
        // quantity 2 and amount 10,000, choosing 2 gives 1 and 5,000.
        if (c == 1 || c == 6) {
            txtSuryo->setText(QStringLiteral("2"));
            if (!txtTanka->text().isEmpty())
                txtKingaku->setText(Common::Format(2 * Currency::CCur(txtTanka->text()).ToDouble(),
                                                   QStringLiteral("#,##0")));
        } else if (c == 2 || c == 3 || c == 7 || c == 8) {
            txtSuryo->setText(QStringLiteral("1"));
            txtKingaku->setText(txtTanka->text().isEmpty()
                                    ? QString()
                                    : Common::Format(Currency::CCur(txtTanka->text()), QStringLiteral("#,##0")));
        }
        prty_Gyo.MOTO_MEISAI_CD = QString::number(c);
    } else if (k.isEmpty() || k == u"51" || k == u"52" || k == u"53") {
        // The old figures go first, as a rate typed for 51 has no meaning as the amount of 52 or
        // 53.
        txtSuryo->clear();
        txtKingaku->clear();
        if (c == 51) {
            unlockField(fraSuryo, txtSuryo);
            lockField(fraKingaku, txtKingaku);
        } else if (c == 52 || c == 53) {
            lockField(fraSuryo, txtSuryo);
            unlockField(fraKingaku, txtKingaku);
        }
    }
}

// Puts the highlighted entry into the edit field and applies it as if it had been clicked. Callers
// check that an entry is highlighted, since index -1 would give an empty text.
void SlipGoodsU1::takeHighlighted()
{
    const int i = cmbSyubetu->currentIndex();
    {
        const QSignalBlocker block(cmbSyubetu);
        cmbSyubetu->setEditText(cmbSyubetu->itemText(i));
    }
    cmbClick();
}

// Handles the keys of the kind list; true means the key is used up. Enter is decided in turn: a
// fixed slip just moves on, an empty field or differing text takes the highlighted entry, a number
// is looked up as a goods code, and other text moves to the next field.
bool SlipGoodsU1::cmbKeyDown(int key, Qt::KeyboardModifiers mods)
{
    const QString text = cmbSyubetu->currentText();
    const bool numeric = Common::IsNumeric(text);
    if ((mods & Qt::ControlModifier) && (key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X))
        return true;  // nothing is copied or pasted
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const auto moveOn = [this] {
            prs_NextField();
            if (KindNumber(prty_Goods.BC_KBN) == u"6")
                unlockField(fraSuryo, txtSuryo);
        };
        if (prst_Kakutei == u"1") {
            if (text.isEmpty())
                emit NextControl();
            else
                moveOn();
            return true;
        }
        if (text.isEmpty()) {
            if (listCount() > 0 && cmbSyubetu->currentIndex() >= 0)
                takeHighlighted();
            return true;
        }
        // The text differs from the highlighted entry, so this Enter only takes the entry over;
        // the next one finds them equal and goes on.
        if (listCount() > 0 && cmbSyubetu->currentIndex() >= 0
            && cmbSyubetu->itemText(cmbSyubetu->currentIndex()) != text) {
            takeHighlighted();
            return true;
        }
        if (numeric) {
            QString code = text;
            // Codes have 12 or 13 places depending on prst_BarcodeKbn. With padding on, zeros are
            // put in front until prfn_LenB_32 reports that length, and the padded code is also
            // shown in the field.
            const int length = prst_BarcodeKbn == u"2" ? 12 : 13;
            if (prst_BarcodePad == u"1") {
                while (prfn_LenB_32(code) < length)
                    code.prepend(QLatin1Char('0'));
                const QSignalBlocker block(cmbSyubetu);
                cmbSyubetu->setEditText(code);
            }
            const qint32 r = prf_GoodsSelect(code);
            if (r == 0) {
                if (prf_SiireInput(prty_Goods.SIIRE_PRC)) {
                    const QString bc = KindNumber(prty_Goods.BC_KBN);
                    // These classes, and goods that have a price, become a line at once and the
                    // entry is cleared. Other goods without a price are put into the entry fields,
                    // and prin_KakouCnt waits for txtTankaEnter.
                    if (bc == u"10" || bc == u"16" || bc == u"17" || bc == u"18" || bc == u"19"
                        || !prty_Goods.KOURI_PRC.IsZero()) {
                        prs_GoodsAdd();
                        prs_NyuryokuClear();
                    } else {
                        prin_KakouCnt = prty_Goods.KAKOU_COUNT;
                        prs_GoodsSet();
                    }
                }
            } else if (r == 1 || r == kReadFailed) {
                // Only the result 1 gets a message here. In both cases the code stays selected, so
                // the next digit typed replaces it.
                if (r == 1)
                    msg(QStringLiteral("50008"));
                cmbSyubetu->setFocus();
                cmbSyubetu->lineEdit()->setSelection(0, int(cmbSyubetu->currentText().size()));
                return true;
            }
        }
        moveOn();
        return true;
    }
    case Qt::Key_Escape:
        prs_GridSelect();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The cursor may move inside a number; the name of a kind is not edited letter by letter,
        // so there the key is swallowed.
        return !numeric;
    case Qt::Key_Delete:
        // Delete does not remove single characters: with a list or a number in the field it acts
        // like Esc, otherwise it does nothing.
        if (listCount() > 0 || numeric)
            prs_GridSelect();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (listCount() == 0)
            return true;
        int i = cmbSyubetu->currentIndex();
        // Stops at both ends without wrapping round; with nothing highlighted (-1) either key goes
        // to entry 0.
        i = key == Qt::Key_Down ? std::min(i + 1, listCount() - 1) : std::max(i - 1, 0);
        {
            const QSignalBlocker block(cmbSyubetu);
            cmbSyubetu->setCurrentIndex(i);
        }
        // The index was set in code with signals blocked, so the choice has to be applied by hand.
        cmbClick();
        return true;
    }
    default:
        return false;
    }
}

// Decides on a character typed into the kind list; true swallows it. Backspace works on a number
// only, so the name of a kind cannot be cut short, and apart from it just the digits 0 to 9 are
// considered.
bool SlipGoodsU1::cmbKeyPress(const QString& ch)
{
    if (ch.isEmpty())
        return false;
    const QString text = cmbSyubetu->currentText();
    if (ch == QStringLiteral("\b"))
        return !Common::IsNumeric(text);
    if (!(ch.size() == 1 && ch.at(0) >= QLatin1Char('0') && ch.at(0) <= QLatin1Char('9')))
        return true;
    // Compared with the length before the new digit: 12 lets the thirteenth digit in and refuses a
    // fourteenth, 11 does the same for codes of 12 places.
    const int most = prst_BarcodeKbn == u"2" ? 11 : 12;
    const int rest = int(text.size() - cmbSyubetu->lineEdit()->selectedText().size());
    // Digits also need the reference key to be on, so wherever cmbGotFocus switches it off no
    // goods code can be typed.
    return !(keyEnabled(prin_SansyoFncNo) && rest <= most);
}

} // namespace SlipGoodsCtl
