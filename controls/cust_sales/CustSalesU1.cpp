// The control's life, its layout, the grid with its binding to the
// customer's sales history, and the line editing.
#include "CustSalesU1.h"

#include "ChoiceList.h"
#include "ComError.h"
#include "CreateNamed.h"
#include "Currency.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "FocusMoves.h"
#include "Format.h"
#include "InputFieldH1.h"
#include "InputFieldU2.h"
#include "InputMethodOff.h"
#include "MasterLib.h"
#include "MessageService.h"
#include "NumericText.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "TextGate.h"
#include "Twips.h"
#include "Variscite.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

using Common::Currency;
using Platform::FlexGrid;
using Platform::PixelsToTwips;
using Platform::TwipsToPixels;

namespace CustSalesCtl {

namespace {

// The grid, the heading labels and the width table in prs_GridInit all have this many entries,
// with grid column 4 hidden. The heading index is not the grid column: heading 0 stands over
// column 5.
constexpr int kCols = 12;
constexpr int kLastCol = kCols - 1;
// All of these measures are in twips and become pixels in Place. The headings end at 30 + 300 =
// 330, where the editor row begins; the editors end at 690, so they reach 30 twips over the top of
// the grid.
constexpr int kGridTop = 660;
// Height kept free below the grid for the totals and their two headings; resizeEvent takes it off
// the height of the grid.
constexpr int kTotalsStrip = 305;
constexpr int kEditorTop = 330;
constexpr int kEditorHeight = 360;
constexpr int kHeaderTop = 30;
constexpr int kHeaderHeight = 300;

// The right/left choice: list index 0 both, 1 right, 2 left.
const QStringList& RlEntries()
{
    // PutData turns RL_KBN into a position in this list, GetData turns it back, and the combo box
    // is filled from it, so the order cannot change without changing both mappings.
    static const QStringList entries{QStringLiteral("両"), QStringLiteral("Ｒ"), QStringLiteral("Ｌ")};
    return entries;
}

const QColor& LockedColour()
{
    static const QColor c(52, 102, 153);
    return c;
}

// The money display: a backslash, then the whole amount with thousands
// separators ("\1,234"); text that is not a number stays as it is.
QString Money(const QString& text)
{
    const auto value = Currency::Parse(text);
    if (!value)
        return text;
    // The C++ literal leaves two backslashes in the format text, which stand for one backslash in
    // the output.
    return Common::Format(*value, QStringLiteral("\\\\#,##0"));
}

QString Money(Currency value) { return Common::Format(value, QStringLiteral("\\\\#,##0")); }

// Marked noreturn because callers use the sale object straight after the check. PutData raises
// this inside its try block and shows it as a message, while Remove lets it go out to its caller.
[[noreturn]] void RaiseNoSaleObject()
{
    throw Platform::ComError(91, Platform::ObjectNotSetText(),
                             QStringLiteral("CustSalesU1"));
}

// Returns the widget under its own type, so a control can be created, placed and stored in one
// expression. The parent owns the widget from here on, and left and top count from that parent, as
// for the controls that sit inside a frame.
template <class W>
W* Place(W* w, QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    w->setParent(parent);
    w->setObjectName(name);
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    return w;
}

void SetLeft(QWidget* w, int left) { w->move(TwipsToPixels(left), w->y()); }
void SetWidth(QWidget* w, int width) { w->resize(TwipsToPixels(width), w->height()); }
// Goes back from whole pixels, so the result can differ slightly from the twips once passed to
// Place.
int WidthOf(const QWidget* w) { return PixelsToTwips(w->width()); }

} // namespace

// The order matters: the widgets must exist before the parameters can move them, and prs_GridInit
// takes its column widths from the editors, so it follows any change of layout in readParameters.
// Focus moves are connected last, when the fields are clear and the readers exist.
CustSalesU1::CustSalesU1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CustSalesU1"));
    m_backColor = palette().color(QPalette::Window);
    buildControls();
    readParameters();
    prs_FieldClear();
    prs_GridInit();
    prblEditMode = false;
    prblSansyoNow = false;
    createReaders();
    m_focusMoves = new Platform::FocusMoves(this);
    connect(m_focusMoves, &Platform::FocusMoves::moved, this, &CustSalesU1::onFocusMoved);
}

CustSalesU1::~CustSalesU1()
{
    // The editors go after this part of the control: their focus leaving
    // reaches it no more.
    delete m_focusMoves;
}

// ---- creation ---------------------------------------------------------

int CustSalesU1::maxLengthOf(const QLineEdit* e) { return e->property("MaxLength").toInt(); }
// The limit lies in a dynamic property and not in QLineEdit's own maxLength, which would also cut
// a text set by the program. An editor without the property reads as 0.
void CustSalesU1::setMaxLengthOf(QLineEdit* e, int max) { e->setProperty("MaxLength", max); }

void CustSalesU1::buildControls()
{
    resize(TwipsToPixels(14400), TwipsToPixels(kGridTop + 1220 + kTotalsStrip));
    applyBackStyle(1);
    // One Japanese face for headings, editors, grid and totals, small
    // enough for the three-digit columns.
    QFont face(QStringLiteral("IPAGothic"));
    face.setPointSize(10);
    setFont(face);

    static const char* const captions[kCols] = {"RL区分", "商品分類", "商品ｺｰﾄﾞ", "商品名", "数量", "単価",
                                                "金額",   "値引",     "分類",     "ﾒｰｶｰ", "明細計", "販売合計"};
    // The captions are narrow literals decoded as UTF-8, so the source has to stay in that
    // encoding. Left and width are placeholders here; applyLayout sets the real ones at the end of
    // this method.
    for (int i = 0; i < kCols; ++i) {
        auto* l = new QLabel(QString::fromUtf8(captions[i]));
        l->setAlignment(Qt::AlignCenter);
        // Headings 10 and 11 have no box because they name totals in the strip below the grid and
        // not columns.
        l->setFrameShape(i < 10 ? QFrame::Box : QFrame::NoFrame);
        lbl_ItemHeader[i] = Place(l, this, QStringLiteral("lbl_ItemHeader_%1").arg(i), 0, kHeaderTop, 900,
                                  kHeaderHeight);
    }

    // The grid takes the focus by click and by the Down key of the
    // editors only, so Tab runs through the editors and then out.
    grd_Meisai = Place(new FlexGrid, this, QStringLiteral("grd_Meisai"), -30, kGridTop, 14340, 1220);
    // The grid has no fixed rows or columns: the headings are separate labels, so row 0 is already
    // the first sales line.
    grd_Meisai->setFixedRows(0);
    grd_Meisai->setFixedCols(0);
    grd_Meisai->setFocusPolicy(Qt::ClickFocus);
    grd_Meisai->setFont(face);
    grd_Meisai->setTextElideMode(Qt::ElideNone);
    grd_Meisai->setHighLight(FlexGrid::flexHighlightWithFocus);
    // FlexGrid takes its heights in twips while the Qt header gives pixels. lastColumnWidth later
    // uses this height to judge whether all rows fit.
    grd_Meisai->setRowHeightMin(PixelsToTwips(grd_Meisai->verticalHeader()->defaultSectionSize()));

    auto lineEdit = [this](QWidget* parent, const QString& name, int left, int width, int maxLength, bool ime) {
        auto* e = Place(new QLineEdit, parent, name, left, kEditorTop, width, kEditorHeight);
        // The limit holds for what the clerk types or pastes (the key
        // filter refuses a key that does not fit); a text put in by the
        // program (a loaded line, a filled goods code) stays whole.
        setMaxLengthOf(e, maxLength);
        e->installEventFilter(this);
        // A paste, a drop or an input-method commit comes through the key
        // filter as typed keys and stops where typing would stop: a full
        // editor takes nothing more, and a paste keeps what fits.
        InputFieldCtl::TextGate::Put(e, InputFieldCtl::PasteRule::asTyped);
        // Put on last, so that a commit to an editor without an input
        // method is dropped before the gate would type it.
        if (!ime)
            Platform::SwitchInputMethodOff(e);
        return e;
    };
    // The number fields take their flags as -1 for on and 0 for off. Unit price and amount are
    // created with minus on, the discount with minus off.
    auto number = [this](const QString& name, int left, int width, int maxLength, bool minus) {
        auto* f = Place(new InputFieldCtl::InputFieldU2, this, name, left, kEditorTop, width, kEditorHeight);
        f->setMaxLength(maxLength);
        f->setFormatKanmaFlg(-1);
        f->setMainasuInFlg(minus ? -1 : 0);
        f->setAlignment(1);
        return f;
    };

    txt_Goods_KBN = lineEdit(this, QStringLiteral("txt_Goods_KBN"), 0, 2445, 3, false);
    // This frame lies over the right part of txt_Goods_KBN: 435 + 2010 = 2445, the full width of
    // that editor. So 435 twips stay in sight for the code, and the frame must be created after
    // the editor to lie on top.
    fra_Goods_KBN = Place(new QFrame, this, QStringLiteral("fra_Goods_KBN"), 435, kEditorTop, 2010, kEditorHeight);
    lbl_Goods_KBN = Place(new QLineEdit, fra_Goods_KBN, QStringLiteral("lbl_Goods_KBN"), 0, 0, 2010, kEditorHeight);
    lbl_Goods_KBN->setReadOnly(true);
    // The category name is for display: it is read-only and takes no focus, so Tab goes past it.
    lbl_Goods_KBN->setFocusPolicy(Qt::NoFocus);
    txt_Goods_CD = lineEdit(this, QStringLiteral("txt_Goods_CD"), 2415, 1650, 13, false);
    txt_Goods_NM = lineEdit(this, QStringLiteral("txt_Goods_NM"), 4065, 2985, 24, true);
    fra_RL = Place(new QFrame, this, QStringLiteral("fra_RL"), 7050, kEditorTop, 795, kEditorHeight);
    // The combo box sits in a frame of its own so that lockRl can disable the frame and the choice
    // with it.
    cmb_RL = Place(new Platform::ChoiceList, fra_RL, QStringLiteral("cmb_RL"), 0, 0, 795, kEditorHeight);
    cmb_RL->addItems(RlEntries());
    cmb_RL->installEventFilter(this);
    txt_Suuryo = lineEdit(this, QStringLiteral("txt_Suuryo"), 7830, 480, 3, false);
    txt_Suuryo->setAlignment(Qt::AlignRight);
    ocx_Tanka = number(QStringLiteral("ocx_Tanka"), 8295, 1530, 9, true);
    ocx_Kingaku = number(QStringLiteral("ocx_Kingaku"), 9810, 1770, 10, true);
    ocx_Nebiki = number(QStringLiteral("ocx_Nebiki"), 11565, 1530, 9, false);
    txt_Class = lineEdit(this, QStringLiteral("txt_Class"), 13080, 555, 3, false);
    txt_Maker = lineEdit(this, QStringLiteral("txt_Maker"), 13635, 675, 2, false);

    // The number fields report their keys by signal, where the line edits and the combo box use
    // the event filter. The Editor value is worked out once per field and captured by value,
    // because the loop variables are gone when a key arrives.
    for (auto* f : {ocx_Tanka, ocx_Kingaku, ocx_Nebiki}) {
        const Editor e = f == ocx_Tanka ? eTanka : f == ocx_Kingaku ? eKingaku : eNebiki;
        connect(f, &InputFieldCtl::FieldBase::KeyDown, this, [this, e](int& keyCode, int& shift) {
            editorKeyDown(e, keyCode, shift);
        });
        connect(f, &InputFieldCtl::FieldBase::KeyPress, this, [this, e](int& keyAscii) {
            editorKeyPress(e, keyAscii);
        });
    }

    auto total = [this](const QString& name, int left, int width) {
        auto* l = Place(new QLabel, this, name, left, kGridTop + 1220, width, kHeaderHeight);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        // The totals stand on the window background, so that the text in
        // that colour (the parameter that hides them) shows nothing.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Platform::OleColor(Platform::vbWindowBackground));
        l->setPalette(p);
        return l;
    };
    lbl_Nebikigo = total(QStringLiteral("lbl_Nebikigo"), 6705, 1770);
    lbl_KingakuSum = total(QStringLiteral("lbl_KingakuSum"), 9810, 1770);
    lbl_NebikiSum = total(QStringLiteral("lbl_NebikiSum"), 11565, 1530);

    // Has to come after every control is created, since it moves and resizes editors, headings,
    // grid and totals without checking for null.
    applyLayout(13, true);

    connect(grd_Meisai, &FlexGrid::GotFocus, this, &CustSalesU1::gridGotFocus);
    connect(grd_Meisai, &FlexGrid::LostFocus, this, &CustSalesU1::gridLostFocus);
    connect(grd_Meisai, &FlexGrid::DblClick, this, &CustSalesU1::gridDblClick);
    connect(grd_Meisai, &FlexGrid::KeyPress, this, &CustSalesU1::gridKeyPress);
    connect(grd_Meisai, &FlexGrid::SelChange, this, &CustSalesU1::gridSelChange);
    // Painting stops while the mouse button is down and resumes on release, so these two
    // connections belong together: without the second the grid would stay frozen after a click.
    connect(grd_Meisai, &FlexGrid::MouseDown, this, [this] { grd_Meisai->setRedraw(false); });
    connect(grd_Meisai, &FlexGrid::MouseUp, this, [this] { grd_Meisai->setRedraw(true); });
}

// The editor row and its headings for a goods code of 12 or 13 digits; the
// design layout differs from the 13-digit one in a few headings only.
void CustSalesU1::applyLayout(int goodsCodeDigits, bool design)
{
    // Anything other than 12 is laid out as 13 digits. The 12-digit code editor is 1650 - 1525 =
    // 125 twips narrower, and what stands to its right moves left by that much: the goods name
    // goes from 4065 to 3940. Positions are absolute, so the method can run again without the
    // shift adding up.
    const bool twelve = goodsCodeDigits == 12;
    const int shift = twelve ? 125 : 0;
    setMaxLengthOf(txt_Goods_CD, twelve ? 12 : 13);
    SetWidth(txt_Goods_CD, twelve ? 1525 : 1650);
    SetLeft(txt_Goods_NM, 4065 - shift);
    SetLeft(fra_RL, 7050 - shift);
    SetLeft(txt_Suuryo, 7830 - shift);
    SetLeft(ocx_Tanka, 8295 - shift);
    SetLeft(ocx_Kingaku, 9810 - shift);
    SetLeft(ocx_Nebiki, 11565 - shift);
    SetLeft(txt_Class, 13080 - shift);
    SetLeft(txt_Maker, design ? 13635 : 13620 - shift);

    // One heading's place in twips. The rows below stand roughly in the order seen on screen, so
    // index tells which label is meant.
    struct Heading { int index, left, width; };
    const Heading headings[] = {
        {1, 0, 2460},
        {2, 2415, twelve ? 1530 : 1650},
        {3, design ? 4020 : 4080 - shift, 3000},
        {0, design ? 6990 : 7050 - shift, 855},
        {4, design ? 7815 : 7800 - shift, 525},
        {5, design ? 8310 : 8295 - shift, 1530},
        {6, design ? 9795 : twelve ? 9785 : 9810, 1785},
        {7, 11565 - shift, 1530},
        {8, 13080 - shift, 555},
        {9, design ? 13620 : twelve ? 13485 : 13605, 690},
        {10, design ? 8910 : 8670 - shift, 900},
        {11, 5580, 1125},
    };
    // Just left and width change; the tops stay, which matters for headings 10 and 11, whose top
    // resizeEvent sets.
    for (const Heading& h : headings) {
        SetLeft(lbl_ItemHeader[h.index], h.left);
        SetWidth(lbl_ItemHeader[h.index], h.width);
    }
    // The grid loses the same 125 twips as the code editor: 14340 - 125 = 14215.
    SetWidth(grd_Meisai, twelve ? 14215 : 14340);
    SetLeft(lbl_KingakuSum, 9810 - shift);
    SetLeft(lbl_NebikiSum, 11565 - shift);
}

// Parameters that cannot be read on their database raise out of the
// creation: the control does not load. Without a database to read at all
// the defaults stand, and the item lists report the connection.
void CustSalesU1::readParameters()
{
    // Counts a parameter as present when the reader has no error and finds the number. The same
    // object serves several numbers, so each NAIYO() must be read right after the Found it belongs
    // to.
    const auto found = [](SysCommon::SysCommonC2& parms, qint16 number) {
        return !parms.ErrFlag() && parms.Found(number);
    };
    auto parms = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    // The text "2" selects 12 digits and any other text 13. When the parameter is not found, the
    // design layout from buildControls stays.
    if (found(*parms, 4150))
        applyLayout(parms->NAIYO() == QLatin1String("2") ? 12 : 13, false);
    if (found(*parms, 4280))
        prstGoodsZeroFill = parms->NAIYO();
    parms.reset();
    // Both values are reset first, so a missing parameter leaves the feature off. The item is
    // looked up when the switch is "1" and can still be empty with prblHocho true.
    prblHocho = false;
    prstHochoItem.clear();
    parms = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    if (found(*parms, 1150) && parms->NAIYO() == QLatin1String("1")) {
        prblHocho = true;
        if (found(*parms, 1121))
            prstHochoItem = parms->NAIYO();
    }
}

// The item lists are emptied and all readers are in place before prs_GetITEM runs, so that call
// stays last.
void CustSalesU1::createReaders()
{
    prob_MasterLibC5 = Outside::CreateNamed<Outside::MasterLibC5>(QStringLiteral("MasterLib.MasterLibC5"));
    prob_MasterLibC1 = std::make_shared<Outside::MasterLibC1>();
    prcl_RLItem.clear();
    prcl_GlassItem.clear();
    prcl_ContactItem.clear();
    prcl_HochoItem.clear();
    prob_SysCommonC1 = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    prob_VarisciteC1 = Outside::CreateNamed<Outside::VarisciteC1>(QStringLiteral("Variscite.VarisciteC1"));
    prs_GetITEM();
}

// ---- appearance and stored values ---------------------------------------

void CustSalesU1::markChanged(const char* name)
{
    // Silent while ReadProperties restores stored values, so loading does not count as a change by
    // the user. Otherwise the signal goes out even when the new value equals the old one.
    if (!m_reading)
        emit PropertyChanged(QString::fromLatin1(name));
}

void CustSalesU1::setBackColor(const QColor& color)
{
    applyBackColor(color);
    grd_Meisai->setBackColor(color);
    markChanged("BackColor");
}

// QWidget::setEnabled is not virtual: a call through a QWidget pointer does not come here and
// sends no PropertyChanged. ReadProperties calls the base version on purpose of that silence.
void CustSalesU1::setEnabled(bool on)
{
    QWidget::setEnabled(on);
    markChanged("Enabled");
}

void CustSalesU1::setBackStyle(qint16 value)
{
    applyBackStyle(value);
    markChanged("BackStyle");
}

void CustSalesU1::setBorderStyle(qint16 value)
{
    applyBorderStyle(value);
    markChanged("BorderStyle");
}

void CustSalesU1::setSaleKind(qint32 value)
{
    m_saleKind = value;
    markChanged("SaleKind");
}

// The apply methods change the state without telling the host. The public setters add the
// notification, and ReadProperties uses the apply methods directly.
void CustSalesU1::applyBackColor(const QColor& color)
{
    m_backColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

// 0 (transparent): the control paints no background of its own, and the
// host shows between the headings, editors and totals.
void CustSalesU1::applyBackStyle(qint16 value)
{
    m_backStyle = value;
    setAutoFillBackground(value != 0);
}

void CustSalesU1::applyBorderStyle(qint16 value)
{
    m_borderStyle = value;
    // In a Qt style sheet the "::" of a class name is written "--". Naming the class keeps the
    // border off the child controls, and any value but 1 removes the sheet.
    setStyleSheet(value == 1 ? QStringLiteral("CustSalesCtl--CustSalesU1 { border: 1px solid black; }") : QString());
}

void CustSalesU1::ReadProperties(const Platform::PropertyBag& bag)
{
    // Without a stored colour the control takes the window colour of its container, or its own
    // when it has no parent.
    const QColor container = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                            : palette().color(QPalette::Window);
    const QVariant back = bag.ReadProperty(QStringLiteral("BackColor"), container);
    m_reading = true;
    // The stored colour may be a QColor or a plain number; the number is converted as an OLE
    // colour.
    applyBackColor(back.typeId() == QMetaType::QColor ? back.value<QColor>() : Platform::OleColor(back.toUInt()));
    grd_Meisai->setBackColorBkg(m_backColor);
    QWidget::setEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    applyBackStyle(qint16(bag.ReadProperty(QStringLiteral("BackStyle"), 1).toInt()));
    applyBorderStyle(qint16(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt()));
    m_saleKind = bag.ReadProperty(QStringLiteral("SaleKind"), 0).toInt();
    // Kind 3 fixes the right/left choice: its frame is disabled and the text takes the locked
    // colour.
    if (m_saleKind == 3)
        lockRl(true);
    grd_Meisai->setRows(bag.ReadProperty(QStringLiteral("Rows"), 4).toInt());
    m_reading = false;
}

void CustSalesU1::WriteProperties(Platform::PropertyBag& bag) const
{
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor,
                      Platform::OleColor(Platform::vbButtonFace));
    // From here on each default equals the one ReadProperties falls back on, such as 4 for Rows. A
    // value equal to its default may be left out of the bag, so the two must change together.
    bag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    bag.WriteProperty(QStringLiteral("BackStyle"), m_backStyle, qint16(1));
    bag.WriteProperty(QStringLiteral("BorderStyle"), m_borderStyle, qint16(0));
    bag.WriteProperty(QStringLiteral("SaleKind"), m_saleKind, 0);
    bag.WriteProperty(QStringLiteral("Rows"), Rows(), 4);
}

void CustSalesU1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!grd_Meisai)
        return;
    // The calculation is in twips. For a height of 2185 and a grid top of 660 the grid gets 2185 -
    // 660 - 305 = 1220, its design height.
    const int h = PixelsToTwips(height());
    const int top = PixelsToTwips(grd_Meisai->y());
    // A control too low for the totals strip keeps its grid as it was.
    if (h - top <= 0 || h - top - kTotalsStrip <= 0)
        return;
    grd_Meisai->resize(grd_Meisai->width(), TwipsToPixels(h - top - kTotalsStrip));
    // The strip begins at the height less 305, so at 2185 these five go to 1880, directly below
    // the grid. Headings 10 and 11 are created in the heading row and come down to the strip here;
    // the left positions do not change.
    for (QWidget* w : {static_cast<QWidget*>(lbl_ItemHeader[10]), static_cast<QWidget*>(lbl_KingakuSum),
                       static_cast<QWidget*>(lbl_NebikiSum), static_cast<QWidget*>(lbl_Nebikigo),
                       static_cast<QWidget*>(lbl_ItemHeader[11])})
        w->move(w->x(), TwipsToPixels(h - kTotalsStrip));
}

qint32 CustSalesU1::prfn_LenB_32(const QString& StrArg) const { return Common::LenB(StrArg); }

// ---- binding ------------------------------------------------------------

void CustSalesU1::setHistoryNo(qint32 value)
{
    m_historyNo = value;
    // Pages count from 1, and 0 means that no record matches, which PutData shows as an empty
    // grid. The search uses the sale object present at this moment; without one the page stays 0.
    m_currentPage = 0;
    if (m_saleObject && m_saleObject->Count() > 0) {
        // Every match is taken: with equal numbers the last record wins.
        for (int i = 1; i <= m_saleObject->Count(); ++i)
            if (m_saleObject->Item(i)->HISTORY_NO() == value)
                m_currentPage = i;
    }
}

qint32 CustSalesU1::Rows() const { return grd_Meisai->Rows(); }
void CustSalesU1::setRows(qint32 value)
{
    grd_Meisai->setRows(value);
    markChanged("Rows");
}

// The three totals are handed out as display text such as "\1,234", and as empty text when the
// label was left blank.
QString CustSalesU1::KingakuSum() const { return lbl_KingakuSum->text(); }
QString CustSalesU1::NebikiSum() const { return lbl_NebikiSum->text(); }
QString CustSalesU1::Nebikigo() const { return lbl_Nebikigo->text(); }

// Must be called from inside a catch block: the bare throw raises the current exception again to
// learn its type, and with none active the program would terminate. An exception that is neither a
// ComError nor a std::exception passes on to the caller.
void CustSalesU1::reportError(const QString& title)
{
    try {
        throw;
    } catch (const Platform::ComError& e) {
        Platform::ErrorMsgBox(e.Number(), e.Description(), title);
    } catch (const std::exception& e) {
        Platform::ErrorMsgBox(0, QString::fromLocal8Bit(e.what()), title);
    }
}

void CustSalesU1::prs_GridInit()
{
    grd_Meisai->setRows(0);
    grd_Meisai->setCols(kCols);
    // Column widths follow the editors so that each cell stands under its field. Column 0 gets the
    // part of the code editor left free by the name frame, 2445 - 2010 = 435 by design, and column
    // 1 gets the frame's width.
    const int kbnWidth = WidthOf(txt_Goods_KBN);
    const int nameWidth = WidthOf(fra_Goods_KBN);
    const int widths[kCols] = {kbnWidth - nameWidth,
                               nameWidth,
                               WidthOf(txt_Goods_CD) - 10,
                               WidthOf(txt_Goods_NM) - 10,
                               0,
                               WidthOf(fra_RL),
                               WidthOf(txt_Suuryo) - 10,
                               WidthOf(ocx_Tanka) - 10,
                               WidthOf(ocx_Kingaku) - 10,
                               WidthOf(ocx_Nebiki) - 10,
                               WidthOf(txt_Class) - 10,
                               WidthOf(txt_Maker) - 15};
    for (int c = 0; c < kCols; ++c)
        grd_Meisai->setColWidth(c, widths[c]);
    // Column 4 carries the right/left choice as its list index in text, "-1" for none, while
    // column 5 shows the matching word. Editing and GetData read the index, not the word.
    grd_Meisai->setColumnHidden(4, true);
    emptyTotals();
}

void CustSalesU1::setCellAlignments(int row)
{
    // Alignment applies to the current cell, so this moves the grid's current row and column.
    // Callers run selectWholeRow afterwards to bring back a full-row selection.
    grd_Meisai->setRow(row);
    for (int c = 0; c < kCols; ++c) {
        if (c == 4)
            continue;
        grd_Meisai->setCol(c);
        grd_Meisai->setCellAlignment(c == 5                ? FlexGrid::flexAlignCenterCenter
                                     : (c >= 6 && c <= 9) ? FlexGrid::flexAlignRightCenter
                                                          : FlexGrid::flexAlignLeftCenter);
    }
}

void CustSalesU1::emptyTotals()
{
    lbl_KingakuSum->clear();
    lbl_NebikiSum->clear();
    lbl_Nebikigo->clear();
}

void CustSalesU1::sumTotals()
{
    // The cells hold display text, so the sums depend on Currency::Parse reading what Money
    // writes. A cell that does not parse adds nothing.
    Currency amount, discount;
    for (int r = 0; r < grd_Meisai->Rows(); ++r) {
        if (const auto a = Currency::Parse(grd_Meisai->TextMatrix(r, 8)))
            amount += *a;
        if (const auto d = Currency::Parse(grd_Meisai->TextMatrix(r, 9)))
            discount += *d;
    }
    // A sum of zero leaves its label untouched, so callers run emptyTotals first or an old total
    // would remain. With amounts of 12,000 and 3,000 and a discount of 500, the labels show
    // \15,000, \500 and the net \14,500.
    if (amount != Currency()) {
        lbl_KingakuSum->setText(Money(amount));
        lbl_Nebikigo->setText(Money(amount - discount));
    }
    if (discount != Currency())
        lbl_NebikiSum->setText(Money(discount));
}

// The maker column leaves room for the vertical scroll bar while not every
// row is in sight.
void CustSalesU1::lastColumnWidth(int rowHeightTwips)
{
    const int maker = WidthOf(txt_Maker);
    // The product is taken in 64 bits so that many rows cannot overflow it. In a grid 1220 high
    // with rows of 300, four rows need 1200 and fit, so the column is 10 narrower than the editor;
    // five need 1500, and it is 300 narrower.
    const bool allVisible = qint64(PixelsToTwips(grd_Meisai->height())) >= qint64(rowHeightTwips) * Rows();
    grd_Meisai->setColWidth(kLastCol, allVisible ? maker - 10 : maker - 300);
}

void CustSalesU1::selectWholeRow()
{
    // Col sets the start of the selection and ColSel its far end, in the row that is current at
    // the time.
    grd_Meisai->setCol(0);
    grd_Meisai->setColSel(kLastCol);
}

// Fills the grid from the record chosen by setHistoryNo. Returns 0 on success and also when there
// is nothing to show, and -1 after an error has been reported to the user.
qint32 CustSalesU1::PutData()
{
    try {
        if (!m_saleObject)
            RaiseNoSaleObject();
        if (m_saleObject->Count() == 0) {
            prs_FieldClear();
            grd_Meisai->setRows(0);
            emptyTotals();
            return 0;
        }
        // Records exist but none matches the history number: the editors are cleared and the grid
        // is set up again without rows.
        if (m_currentPage == 0) {
            prs_FieldClear();
            prs_GridInit();
            return 0;
        }
        emptyTotals();
        const auto lines = m_saleObject->Item(m_currentPage)->URIAGE();
        const int count = lines->Count();
        grd_Meisai->setRows(count);
        if (count == 0)
            return 0;
        grd_Meisai->setRedraw(false);
        // Turns painting on again however the block is left. On an exception this happens before
        // the catch block runs, so the grid can paint while the message is open; otherwise it
        // happens after the widths, totals and selection are done.
        struct RedrawOn {
            FlexGrid* g;
            ~RedrawOn() { g->setRedraw(true); }
        } redrawOn{grd_Meisai};
        // The record counts its lines from 1, the grid its rows from 0.
        for (int i = 1; i <= count; ++i) {
            const int r = i - 1;
            const auto line = lines->Item(i);
            const QString kbn = line->GOODS_KBN();
            grd_Meisai->setTextMatrix(r, 0, kbn);
            QString name;
            // The item reader is needed for numeric codes only, and a result of 0 means that the
            // name was found. In other cases the name cell is empty, which also wipes the text of
            // an earlier load.
            if (Common::IsNumeric(kbn)) {
                if (!prob_MasterLibC5)
                    throw Platform::ComError(Platform::errObjectNotSet, Platform::ObjectNotSetText(),
                                             QStringLiteral("CustSalesU1"));
                if (prob_MasterLibC5->GetMITEMCD(kbn) == 0)
                    name = prob_MasterLibC5->ITEM_NM();
            }
            grd_Meisai->setTextMatrix(r, 1, name);
            grd_Meisai->setTextMatrix(r, 2, line->GOODS_CD());
            grd_Meisai->setTextMatrix(r, 3, line->GOODS_NM());
            const int rl = line->RL_KBN();
            // Values 1 and 2 are their own list index and 3 becomes 0, the entry for both.
            // Anything else becomes -1 with an empty word in column 5.
            const int index = rl == 1 ? 1 : rl == 2 ? 2 : rl == 3 ? 0 : -1;
            grd_Meisai->setTextMatrix(r, 4, QString::number(index));
            grd_Meisai->setTextMatrix(r, 5, index >= 0 ? RlEntries().at(index) : QString());
            grd_Meisai->setTextMatrix(r, 6, line->QTY());
            grd_Meisai->setTextMatrix(r, 7, Money(line->TANKA()));
            grd_Meisai->setTextMatrix(r, 8, Money(line->AMT()));
            grd_Meisai->setTextMatrix(r, 9, Money(line->NEBIKI()));
            // Pads to three digits, so 7 is shown as 007.
            grd_Meisai->setTextMatrix(r, 10, Common::Format(line->BUNRUI(), QStringLiteral("000")));
            grd_Meisai->setTextMatrix(r, 11, line->MAKER());
            setCellAlignments(r);
        }
        lastColumnWidth(grd_Meisai->RowHeightMin());
        sumTotals();
        // setCellAlignments left the last line as the current row, so that is the line selected
        // after a load.
        selectWholeRow();
        return 0;
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1.PutData"));
        return -1;
    }
}

// Writes the grid back into the current record by replacing all its lines. Without a sale object
// there is nothing to write and the result is 0; an error is reported and gives -1.
qint32 CustSalesU1::GetData()
{
    if (!m_saleObject)
        return 0;
    try {
        const auto lines = m_saleObject->Item(m_currentPage)->URIAGE();
        const int oldCount = lines->Count();
        // Removing from the end keeps the numbers of the remaining lines valid. The old count is
        // kept because it is compared with the new one after the refill.
        for (int k = oldCount; k >= 1; --k)
            lines->Remove(k);
        for (int r = 0; r < grd_Meisai->Rows(); ++r) {
            auto cell = [this, r](int c) { return grd_Meisai->TextMatrix(r, c); };
            const QString rl = cell(4);
            // The reverse of the mapping in PutData: "0" becomes 3, "1" and "2" stay, and the
            // rest, such as "-1" for no choice, becomes 0.
            const qint32 rlKbn = rl == QLatin1String("0") ? 3 : rl == QLatin1String("1") ? 1
                                                           : rl == QLatin1String("2") ? 2
                                                                                      : 0;
            // The arguments do not follow the column order: the goods name in column 3 goes before
            // the goods code in column 2. Amounts are passed as the grid shows them, with
            // backslash and separators.
            const auto line = lines->Add(cell(0), cell(3), cell(2), cell(6), cell(7), cell(8), cell(10), cell(11), rlKbn);
            line->setNEBIKI(cell(9));
            line->setChangeDataFLG(false);
        }
        // The record reports itself changed when its number of lines changed.
        if (lines->Count() > 0 && lines->Count() != oldCount)
            lines->Item(lines->Count())->setChangeDataFLG(true);
        return 0;
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1.GetData"));
        return -1;
    }
}

qint32 CustSalesU1::Remove()
{
    // Page 0 means that no record is chosen; then nothing is removed and the result is still 0.
    if (m_currentPage >= 1) {
        if (!m_saleObject)
            RaiseNoSaleObject();
        m_saleObject->Remove(m_currentPage);
    }
    return 0;
}

// Empties what is on screen; the sale object and its lines are not touched.
void CustSalesU1::Clear()
{
    prs_FieldClear();
    grd_Meisai->Clear();
    grd_Meisai->setRows(0);
    emptyTotals();
}

// ---- line editing -------------------------------------------------------

void CustSalesU1::setChoiceColour(QWidget* w, bool locked)
{
    const QColor c = locked ? LockedColour() : Platform::OleColor(Platform::vbWindowText);
    QPalette p = w->palette();
    // A locked field is a disabled one, which Qt would draw in its own grey. Setting the colour
    // for all three groups keeps it the same in every state, and the three roles cover both the
    // line edit and the combo box.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, c);
        p.setColor(group, QPalette::ButtonText, c);
        p.setColor(group, QPalette::WindowText, c);
    }
    w->setPalette(p);
}

// Locks the name alone; the code editor beside it stays open for input.
void CustSalesU1::lockKbnName(bool locked)
{
    fra_Goods_KBN->setEnabled(!locked);
    setChoiceColour(lbl_Goods_KBN, locked);
}

void CustSalesU1::lockRl(bool locked)
{
    fra_RL->setEnabled(!locked);
    setChoiceColour(cmb_RL, locked);
}

void CustSalesU1::prs_FieldClear()
{
    txt_Goods_KBN->clear();
    lbl_Goods_KBN->clear();
    txt_Goods_CD->clear();
    txt_Goods_NM->clear();
    // -1 is no choice. Index 0 would mean both sides and count as input in prf_InputExist.
    cmb_RL->setCurrentIndex(-1);
    txt_Suuryo->clear();
    ocx_Tanka->setText(QString());
    ocx_Kingaku->setText(QString());
    ocx_Nebiki->setText(QString());
    txt_Class->clear();
    txt_Maker->clear();
    // Clearing also ends a line edit, so whatever is entered next is appended as a new row.
    prblEditMode = false;
    // A line edit locked the category name; a new line shows it free again.
    if (!prblModeSansyo)
        lockKbnName(false);
}

void CustSalesU1::prs_GetMeisai()
{
    const int r = grd_Meisai->Row();
    auto cell = [this, r](int c) { return grd_Meisai->TextMatrix(r, c); };
    txt_Goods_KBN->setText(cell(0));
    lbl_Goods_KBN->setText(cell(1));
    txt_Goods_CD->setText(cell(2));
    txt_Goods_NM->setText(cell(3));
    // A cell of "-1" is numeric and gives no choice, as does a cell that is empty or not a number.
    cmb_RL->setCurrentIndex(Common::IsNumeric(cell(4)) ? cell(4).trimmed().toInt() : -1);
    txt_Suuryo->setText(cell(6));
    ocx_Tanka->setText(Money(cell(7)));
    ocx_Kingaku->setText(Money(cell(8)));
    ocx_Nebiki->setText(Money(cell(9)));
    txt_Class->setText(cell(10));
    txt_Maker->setText(cell(11));
    // A loaded line keeps its category name and right/left choice locked while it is edited.
    lockKbnName(true);
    lockRl(true);
}

void CustSalesU1::prs_SetMeisai()
{
    // sumTotals leaves a label alone when its sum is zero, so the old totals have to go first.
    emptyTotals();
    // A line edit whose row is gone (an edit that found no row to load)
    // appends the line rather than drop it.
    const bool adding = !prblEditMode || grd_Meisai->Row() < 0 || grd_Meisai->Row() >= Rows();
    if (adding) {
        grd_Meisai->setRows(Rows() + 1);
        grd_Meisai->setRow(Rows() - 1);
    }
    const int r = grd_Meisai->Row();
    if (r >= 0 && r < Rows()) {
        const QString kbn = txt_Goods_KBN->text();
        // A code of 5 is stored as 005, and a code that is not numeric as an empty cell.
        grd_Meisai->setTextMatrix(r, 0, Common::IsNumeric(kbn) ? Common::Format(kbn, QStringLiteral("000")) : QString());
        grd_Meisai->setTextMatrix(r, 1, lbl_Goods_KBN->text());
        grd_Meisai->setTextMatrix(r, 2, txt_Goods_CD->text());
        // Cuts by bytes, not characters. A name put in by the program can be longer than the 24
        // that typing allows, so the limit is applied again here.
        grd_Meisai->setTextMatrix(r, 3, Common::LeftB(txt_Goods_NM->text(), 24));
        const int index = cmb_RL->currentIndex();
        grd_Meisai->setTextMatrix(r, 4, QString::number(index));
        grd_Meisai->setTextMatrix(r, 5, index >= 0 ? cmb_RL->itemText(index) : QString());
        grd_Meisai->setTextMatrix(r, 6, txt_Suuryo->text());
        grd_Meisai->setTextMatrix(r, 7, Money(ocx_Tanka->Text()));
        grd_Meisai->setTextMatrix(r, 8, Money(ocx_Kingaku->Text()));
        grd_Meisai->setTextMatrix(r, 9, Money(ocx_Nebiki->Text()));
        grd_Meisai->setTextMatrix(r, 10, txt_Class->text());
        grd_Meisai->setTextMatrix(r, 11, txt_Maker->text());
        setCellAlignments(r);
        lastColumnWidth(grd_Meisai->RowHeight(0));
        sumTotals();
        selectWholeRow();
    }
    // Sent when the row and the totals are complete but the editors still hold the line. Changing
    // an existing row sends nothing.
    if (adding)
        emit AddRow();
    prs_FieldClear();
}

bool CustSalesU1::prf_InputExist() const
{
    // The choice counts by its index, so 0 for both sides is input and -1 is not. The other fields
    // count as soon as they hold any text, a zero included.
    return !txt_Goods_KBN->text().isEmpty() || !txt_Goods_CD->text().isEmpty() || !txt_Goods_NM->text().isEmpty() ||
           cmb_RL->currentIndex() != -1 || !txt_Suuryo->text().isEmpty() || !ocx_Tanka->Text().isEmpty() ||
           !ocx_Kingaku->Text().isEmpty() || !txt_Class->text().isEmpty() || !txt_Maker->text().isEmpty();
}

// Adds no row yet: it clears the editors, which ends any line edit, and waits for input. The row
// appears when Kakutei stores the line.
qint32 CustSalesU1::AddLine()
{
    prs_FieldClear();
    txt_Goods_KBN->setFocus();
    return 0;
}

void CustSalesU1::Edit()
{
    // Makes the next Kakutei overwrite a row and not append one. The row number is not remembered:
    // prs_SetMeisai writes to whichever row is current by then.
    prblEditMode = true;
    prs_GetMeisai();
    txt_Goods_KBN->setFocus();
}

void CustSalesU1::Kakutei()
{
    try {
        // With empty editors nothing is stored, so a confirm without input adds no blank row.
        if (prf_InputExist()) {
            prs_SetMeisai();
            prs_FieldClear();
            // Lets waiting events, such as the repaint of the grid, run before the method returns.
            // Other handlers of the control may therefore run inside this call.
            QCoreApplication::processEvents();
        }
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1:Kakutei Method"));
    }
}

qint32 CustSalesU1::DeleteLine()
{
    try {
        emptyTotals();
        // A single remaining row is not taken out with RemoveItem; the grid is cleared and set to
        // no rows, and the totals stay blank.
        if (Rows() == 1) {
            grd_Meisai->Clear();
            grd_Meisai->setRows(0);
        } else {
            grd_Meisai->RemoveItem(grd_Meisai->Row());
            sumTotals();
        }
        // Tells the host that no line is left to delete.
        if (Rows() == 0)
            emit LineDeleteDisable();
        // With one row fewer the scroll bar may no longer be needed, so the maker column is
        // measured again.
        lastColumnWidth(grd_Meisai->RowHeightMin());
        return 0;
    } catch (...) {
        reportError(QStringLiteral("CustSalesU1.prs_DeleteLine"));
        return -1;
    }
}

// Counts from 1 for the host; a current row of -1 gives 0.
qint32 CustSalesU1::LineNo() const { return grd_Meisai->Row() + 1; }

void CustSalesU1::prs_KingakuCalc()
{
    // The amount is recalculated only while the price or the quantity has the focus, so an amount
    // typed by hand or loaded from a row is not overwritten.
    const Editor focused = editorOf(QApplication::focusWidget());
    if (focused != eTanka && focused != eSuuryo)
        return;
    const auto price = Currency::Parse(ocx_Tanka->Text());
    const auto quantity = Currency::Parse(txt_Suuryo->text());
    // If either value is missing or not a number, the amount stays as it is.
    if (!price || !quantity)
        return;
    // The cap is the largest ten-digit number, in line with the length of 10 given to the amount
    // field. A quantity of 3 at 1,500 gives \4,500, while 999 at 999,999,999 would need twelve
    // digits and becomes \9,999,999,999.
    static const Currency cap = Currency::FromInteger(9999999999LL);
    Currency amount = *quantity * *price;
    if (amount > cap)
        amount = cap;
    ocx_Kingaku->setText(Money(amount));
}

int CustSalesU1::prf_KeyNumeric(int keyAscii)
{
    // Lets digits through along with Backspace (8), Enter (13) and Escape (27). A result of 0
    // means that the key is dropped, which includes the minus sign.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 27 || keyAscii == 13)
        return keyAscii;
    return 0;
}

int CustSalesU1::prf_KeyByteLimit(const QString& text, int keyAscii, int limit)
{
    // Backspace, Enter and Escape add no text and pass even when the field is full.
    if (keyAscii == 27 || keyAscii == 8 || keyAscii == 13 || keyAscii == 0)
        return keyAscii;
    // The limit counts bytes. With 23 bytes present and a limit of 24, a one-byte character still
    // fits, while a two-byte character would make 25 and is refused with 0.
    if (Common::LenB(text) + Common::LenB(QString(QChar(keyAscii))) > limit)
        return 0;
    return keyAscii;
}

void CustSalesU1::prs_SelAll(Editor e)
{
    // The two kinds of editor select in different ways, so the type is tested at run time. A
    // widget that is neither, or a null one, is left alone.
    if (auto* line = qobject_cast<QLineEdit*>(editorWidget(e)))
        line->setSelection(0, int(line->text().size()));
    else if (auto* field = qobject_cast<InputFieldCtl::InputFieldU2*>(editorWidget(e))) {
        field->setSelStart(0);
        field->setSelLength(int(field->Text().size()));
    }
}

void CustSalesU1::prs_SendTab(int times)
{
    for (int i = 0; i < times; ++i)
        InputFieldCtl::InputFieldH1::pus_SendTabKey();
}

void CustSalesU1::setModeSansyo(bool on)
{
    // Set before the rest because prs_FieldClear reads this flag: while it is on, clearing the
    // fields does not unlock the category name.
    prblModeSansyo = on;
    grd_Meisai->setHighLight(on ? FlexGrid::flexHighlightNever : FlexGrid::flexHighlightWithFocus);
    // The casts give the list one common type, which a braced list in a range-for needs. The combo
    // box is disabled through its frame.
    for (QWidget* w : {static_cast<QWidget*>(txt_Goods_KBN), static_cast<QWidget*>(txt_Goods_CD),
                       static_cast<QWidget*>(txt_Goods_NM), static_cast<QWidget*>(fra_RL),
                       static_cast<QWidget*>(txt_Suuryo), static_cast<QWidget*>(ocx_Tanka),
                       static_cast<QWidget*>(ocx_Kingaku), static_cast<QWidget*>(ocx_Nebiki),
                       static_cast<QWidget*>(txt_Class), static_cast<QWidget*>(txt_Maker)})
        w->setEnabled(!on);
    // Both choice fields get the locked colour together with the mode, and the normal text colour
    // when it ends.
    setChoiceColour(lbl_Goods_KBN, on);
    setChoiceColour(cmb_RL, on);
}

} // namespace CustSalesCtl
