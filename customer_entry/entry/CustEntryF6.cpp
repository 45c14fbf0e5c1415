/*
 * Edits a customer's eyeglass examinations, one page for each examination, with the goods sold on
 * it. fillScreen copies the shown examination to the fields, the grid and the goods control, and
 * prs_GetDisplay copies them back; before another page is shown, typed values pass prf_InputCheck,
 * go from the open editor into the grid and then into the examination. Grid cells are edited by
 * separate controls laid over them. Slip numbers, lens orders and pictures bring in data through
 * components created on first use, and the function keys act by their current caption.
 */
#include "CustEntryF6.h"

#include "CustEntryC3.h"
#include "CustEntryF1.h"
#include "CustEntryH2.h"
#include "CustEntryH3.h"
#include "Clock.h"
#include "ComError.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "Conversions.h"
#include "CustSalesU1.h"
#include "FlexGrid.h"
#include "Format.h"
#include "InputFieldU3.h"
#include "InputFieldU5.h"
#include "HistoryLayout.h"
#include "InputMethodOff.h"
#include "SelectOnEntry.h"
#include "MasterLib.h"
#include "MessageService.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "Report.h"
#include "Settings.h"
#include "Sjis.h"
#include "SubLinkC1.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>
#include <QTimer>

#include <cmath>

namespace CustEntryLib {

using CustStoreLib::CustStoreC3;
using CustStoreLib::CustStoreC5;
using InputFieldCtl::emCheckRet;

namespace glasses_grid {

// The order is fixed by three users: codes 6 to 9 count from the first entry, and the index in
// cmb_WAY is the index here.
const QString kDirections[4] = {QStringLiteral("IN"), QStringLiteral("OT"), QStringLiteral("UP"),
                                QStringLiteral("DN")};

// Code 6 gives IN and 9 gives DN; any other code, 0 included, gives an empty cell.
QString wayText(qint32 code)
{
    return code >= 6 && code <= 9 ? kDirections[code - 6] : QString();
}

// The reverse of wayText. A text that is none of the four, such as an empty cell, becomes 0, which
// wayText shows as empty again.
qint32 wayCode(const QString& text)
{
    for (int i = 0; i < 4; ++i)
        if (text == kDirections[i])
            return 6 + i;
    return 0;
}

// Grid rows count from 0 and come in pairs, the right eye first: rows 0 and 1 are the right and
// left eye of the first line.
bool isLeftRow(int row) { return row % 2 == 1; }

// Grid columns of the values of one line.
enum Col { cSight = 2, cSightRL = 4, cSPH = 6, cCYL, cAX, cADD, cPrism, cBase, cHEN, cWAY, cPD, cNPD, cEyePoint };

// The row pair of a line kind "1" to "4"; another kind takes the pair of
// the line handled before it.
int rowOfKind(const QString& kind, int previous)
{
    // Kind "3" gives row 4, so its eyes fill rows 4 and 5. A text that is no number converts to 0
    // and falls back to the previous pair.
    const int k = kind.trimmed().toInt();
    return k >= 1 && k <= 4 ? (k - 1) * 2 : previous;
}

// The captions are more than text: keyClick compares them to decide what a key does, and
// prs_FuncKeyEnabled tests key 5 by its caption. A caption changed in one place has to be changed
// wherever it is compared.
const QString kKey9 = QStringLiteral("09 R項同");
const QString kKey10 = QStringLiteral("10 R行同");
const QString kKey9Picture = QStringLiteral("09 画像取込");
const QString kKey10Pictures = QStringLiteral("10 画像履歴");
const QString kKey4ReOrder = QStringLiteral("04 再手配");
const QString kKey4LookUp = QStringLiteral("04 参照");

} // namespace glasses_grid

using namespace glasses_grid;

namespace glasses_layout {

// The controls as designed after the examination header, in the order
// they are made.
using HistoryLayout::Placement;
using enum HistoryLayout::Kind;
using namespace HistoryLayout;  // flags and lens switches
constexpr unsigned kSightOff = InputMinus | InputPlus | OutputZero;
constexpr unsigned kWholeOff = InputComma | InputMinus | InputPlus | InputMode | OutputZero;
// Places and sizes are in twips, relative to the parent. buildControls finds the controls by the
// names given here, so a renamed entry must be renamed there too. A Code entry also yields a name
// label, called after the field with _NM added, as in txt_UsePurpose_NM.
const Placement kLayout[] = {
    {Label, "Frame1", nullptr, 8820, 60, 960, 300, "目的距離"},
    {Lens, "Frame1", "txt_PurDistance", 9780, 60, 600, 300, nullptr, 4, 0, {1, 9999, "", kWholeOff, EnterSendTabKey}},
    {Label, "Frame1", nullptr, 10560, 60, 720, 300, "調節力"},
    {Lens, "Frame1", "txt_Tuning", 11280, 60, 600, 300, nullptr, 5, 0,
     {0.01f, 99.99f, "0.00", InputMinus | InputPlus, EnterSendTabKey}},

    {Label, "Frame1", nullptr, 120, 480, 960, 300, "使用目的"},
    {Code, "Frame1", "txt_UsePurpose", 1080, 480, 720, 300, nullptr, 4},
    {Label, "Frame1", nullptr, 3840, 480, 720, 300, "紹介者"},
    {Code, "Frame1", "txt_IntroducerCD", 4560, 480, 720, 300, nullptr, 4},

    {Label, "Frame1", nullptr, 120, 900, 960, 300, "検眼担当"},
    {Line, "Frame1", "txt_ChargeCD_0", 1080, 900, 960, 300, nullptr, 7, Digits},
    {Label, "Frame1", "lbl_ChargeNM_0", 2100, 900, 1800, 300},
    {Label, "Frame1", nullptr, 4020, 900, 960, 300, "加工者"},
    {Line, "Frame1", "txt_ChargeCD_1", 4980, 900, 960, 300, nullptr, 7, Digits},
    {Label, "Frame1", "lbl_ChargeNM_1", 6000, 900, 1800, 300},
    {Label, "Frame1", nullptr, 7920, 900, 960, 300, "販売担当"},
    {Line, "Frame1", "txt_ChargeCD_2", 8880, 900, 960, 300, nullptr, 7, Digits},
    {Label, "Frame1", "lbl_ChargeNM_2", 9900, 900, 1800, 300},

    // The second density fields only carry a density kept in the second
    // column until it moves into the shown one.
    {Label, "Frame1", nullptr, 120, 1320, 1320, 300, "レンズカラー"},
    {Line, "Frame1", "txt_LensColor_1", 1440, 1320, 2400, 300, nullptr, 20, Bytes},
    {Label, "Frame1", nullptr, 4020, 1320, 480, 300, "濃度"},
    {Line, "Frame1", "txt_Noudo_1", 4500, 1320, 480, 300, nullptr, 2, Digits},
    {Line, "Frame1", "txt_Noudo_2", 4500, 1320, 480, 300, nullptr, 2, Digits | Hidden},
    {Label, "Frame1", "lbl_NoudoUd", 5160, 1320, 960, 300, "濃度(下)"},
    {Line, "Frame1", "txt_NoudoUd_1", 6120, 1320, 480, 300, nullptr, 2, Digits},
    {Line, "Frame1", "txt_NoudoUd_2", 6135, 1320, 480, 300, nullptr, 2, Digits | Hidden},
    {Label, "Frame1", nullptr, 6840, 1320, 1200, 300, "品質保証ID"},
    {Line, "Frame1", "txt_LensColor_2", 8040, 1320, 2400, 300, nullptr, 20, Bytes},

    // The prescription area: the naked sights with their eye labels, the
    // kind labels beside the grid's row pairs, the headings over its
    // columns. The places are those of the form less the panel's own
    // (120, 1860).
    {Label, "Frame1", "lbl_Glass_17", 3285, 2370, 960, 300, "裸眼視力"},
    {Lens, "Frame1", "txt_NomalSight_1", 4605, 2370, 600, 300, nullptr, 4, 0, {0, 2.55f, "0.00", kSightOff, EnterSendTabKey}},
    {Label, "Frame1", "lbl_Gray_2", 4305, 2370, 300, 300, "R"},
    {Lens, "Frame1", "txt_NomalSight_2", 6555, 2370, 600, 300, nullptr, 4, 0, {0, 2.55f, "0.00", kSightOff, EnterSendTabKey}},
    {Label, "Frame1", "lbl_Gray_3", 6255, 2370, 300, 300, "L"},
    {Lens, "Frame1", "txt_NomalSight_3", 8580, 2370, 600, 300, nullptr, 4, 0, {0, 2.55f, "0.00", kSightOff, EnterSendTabKey}},
    {Label, "Frame1", "lbl_Gray_4", 8280, 2370, 300, 300, "両"},

    {Label, "Frame1", "lbl_KindName_0", 1350, 2805, 2550, 300, "検眼種"},
    {Label, "Frame1", "lbl_KindName_1", 1350, 3105, 2550, 300, "処方１"},
    {Label, "Frame1", "lbl_KindName_2", 1350, 3675, 2550, 300, "処方１"},
    {Label, "Frame1", "lbl_KindName_3", 1350, 4245, 2550, 300, "処方１"},
    {Label, "Frame1", "lbl_KindName_4", 1350, 4815, 2550, 300, "処方１"},
    {Label, "Frame1", "lbl_Glass_19", 3885, 2805, 1845, 315, "矯正視力"},
    {Label, "Frame1", "lbl_Dosu_0", 5730, 2805, 1155, 315, "SPH", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_1", 6885, 2805, 810, 315, "CYL", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_2", 7695, 2805, 615, 315, "AX", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_3", 8310, 2805, 585, 315, "ADD", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_4", 8895, 2805, 705, 315, "P", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_5", 9600, 2805, 480, 315, "B", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_6", 10080, 2805, 750, 315, "偏心", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_7", 10830, 2805, 675, 315, "方向", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_8", 11505, 2805, 600, 315, "PD", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_9", 12105, 2805, 600, 315, "NPD", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_10", 12705, 2805, 825, 315, "高さ", 0, Centered},
    {Grid, "Frame1", "grd_Dosu", 3885, 3105, 9750, 2325},
    // One editor per value column, laid over the cell it edits.
    {Lens, "Frame1", "txt_Sight", 0, 0, 600, 300, nullptr, 4, Hidden, {0, 2.55f, "0.00", kSightOff, 0}},
    {Lens, "Frame1", "txt_SightRL", 0, 0, 600, 300, nullptr, 4, Hidden, {0, 2.55f, "0.00", kSightOff, 0}},
    {Lens, "Frame1", "txt_SPH", 0, 0, 600, 300, nullptr, 6, Hidden,
     {-99.75f, 99.75f, "+0.00;-0.00;+0.00", 0, MiddleDosuCheck}},
    {Lens, "Frame1", "txt_CYL", 0, 0, 600, 300, nullptr, 5, Hidden,
     {-9.75f, 9.75f, "+0.00;-0.00", OutputZero, MiddleDosuCheck}},
    {Lens, "Frame1", "txt_AX", 0, 0, 600, 300, nullptr, 3, Hidden, {0, 360, "", kWholeOff, 0}},
    {Lens, "Frame1", "txt_ADD", 0, 0, 600, 300, nullptr, 4, Hidden,
     {0, 9.75f, "0.00", InputMinus | InputPlus | InputAdd | OutputZero, MiddleDosuCheck}},
    {Lens, "Frame1", "txt_Prism", 0, 0, 600, 300, nullptr, 5, Hidden, {0, 99.75f, "0.00", kSightOff, MiddleDosuCheck}},
    {Lens, "Frame1", "txt_Base", 0, 0, 600, 300, nullptr, 3, Hidden, {0, 999, "", kWholeOff, 0}},
    {Lens, "Frame1", "txt_HEN", 0, 0, 600, 300, nullptr, 5, Hidden, {0, 99.75f, "0.00", kSightOff, MiddleDosuCheck}},
    {Lens, "Frame1", "txt_PD", 0, 0, 600, 300, nullptr, 4, Hidden,
     {0, 99.9f, "0.0", InputMinus | InputPlus | InputMode | OutputZero, 0}},
    {Lens, "Frame1", "txt_NPD", 0, 0, 600, 300, nullptr, 4, Hidden,
     {0, 99.9f, "0.0", InputMinus | InputPlus | InputMode | OutputZero, 0}},
    {Lens, "Frame1", "txt_EyePoint", 0, 0, 600, 300, nullptr, 5, Hidden, {-99.9f, 99.9f, "+0.0;-0.0", InputMode, 0}},
    {Combo, "Frame1", "cmb_WAY", 0, 0, 675, 300, nullptr, 0, Hidden},

    // The goods lines below the grid, and the remarks within the window.
    {Sales, "Frame1", "ocx_Uriage", 120, 5520, 14880, 3180},
    {Picture, "Frame1", "imgFacePic", 12600, 2370, 2400, 3120, nullptr, 0, Hidden},
    {Label, "Frame1", nullptr, 120, 8760, 720, 300, "備考"},
    {Line, "Frame1", "txt_Remarks", 840, 8760, 14160, 300, nullptr, 100, Bytes},
};

// The grid column of each editor.
const std::pair<int, const char*> kEditors[] = {
    {cSight, "txt_Sight"}, {cSightRL, "txt_SightRL"}, {cSPH, "txt_SPH"},     {cCYL, "txt_CYL"},
    {cAX, "txt_AX"},       {cADD, "txt_ADD"},         {cPrism, "txt_Prism"}, {cBase, "txt_Base"},
    {cHEN, "txt_HEN"},     {cPD, "txt_PD"},           {cNPD, "txt_NPD"},     {cEyePoint, "txt_EyePoint"},
};

} // namespace glasses_layout

// The add-in hears of this form as history kind 0.
CustEntryF6::CustEntryF6(CustEntryH1& module, GlassHistoryMemory& memory)
    : HistoryFormBase(QStringLiteral("CustEntryF6"), module, 3, 0)
    , m_memory(memory)
{
    // The controls must exist before any key or page is handled. m_memory is kept as a reference
    // and has to outlive the form: the face-picture mark and the key set aside for pictures are
    // held there, not in the form.
    buildControls();
    setDesignKeys({{1, QStringLiteral("01 更新")}, {2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ")}, {3, QStringLiteral("03 削除")},
                   {4, QStringLiteral("04 参照")}, {5, QStringLiteral("05 取込み")}, {6, QStringLiteral("06 追加")},
                   {7, QStringLiteral("07 前回")}, {8, QStringLiteral("08 次回")}, {9, kKey9}, {10, kKey10},
                   {12, QStringLiteral("12 中断")}},
                  {1, 2, 6, 12});
}

CustEntryF6::~CustEntryF6() = default;

// Places the controls, picks them up by name, then wires keys and focus. The field order built
// near the end serves both Enter and Tab, so a new field has to be added there to be reached.
void CustEntryF6::buildControls()
{
    const HistoryLayout::Placed placed =
        HistoryLayout::Place(*this, this, {HistoryLayout::kExamHeader, glasses_layout::kLayout});
    Frame1 = placed.get<QFrame>("Frame1");
    txt_DenpyoNO = placed.get<QLineEdit>("txt_DenpyoNO");
    txt_KenganDate = placed.get<InputFieldCtl::InputFieldU3>("txt_KenganDate");
    txt_ToriTenpoCD = placed.get<QLineEdit>("txt_ToriTenpoCD");
    lbl_ToriTenpoNM = placed.get<QLabel>("txt_ToriTenpoCD_NM");
    txt_PurDistance = placed.get<Field>("txt_PurDistance");
    txt_Tuning = placed.get<Field>("txt_Tuning");
    txt_UsePurpose = placed.get<QLineEdit>("txt_UsePurpose");
    lbl_UsePurposeNM = placed.get<QLabel>("txt_UsePurpose_NM");
    txt_IntroducerCD = placed.get<QLineEdit>("txt_IntroducerCD");
    lbl_IntroducerNM = placed.get<QLabel>("txt_IntroducerCD_NM");
    for (int i = 0; i < 3; ++i) {
        txt_ChargeCD[i] = placed.get<QLineEdit>(QStringLiteral("txt_ChargeCD_%1").arg(i));
        lbl_ChargeNM[i] = placed.get<QLabel>(QStringLiteral("lbl_ChargeNM_%1").arg(i));
    }
    // The lens colours, densities and naked sights are indexed from 1, unlike the staff codes,
    // which start at 0. Index 2 of the densities is the hidden field, index 2 of the lens colour
    // the quality guarantee ID.
    for (int i = 1; i <= 2; ++i) {
        txt_LensColor[i] = placed.get<QLineEdit>(QStringLiteral("txt_LensColor_%1").arg(i));
        txt_Noudo[i] = placed.get<QLineEdit>(QStringLiteral("txt_Noudo_%1").arg(i));
        txt_NoudoUd[i] = placed.get<QLineEdit>(QStringLiteral("txt_NoudoUd_%1").arg(i));
    }
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i] = placed.get<Field>(QStringLiteral("txt_NomalSight_%1").arg(i));
    for (int i = 0; i <= 4; ++i)
        lbl_KindName[i] = placed.get<QLabel>(QStringLiteral("lbl_KindName_%1").arg(i));
    grd_Dosu = placed.get<Platform::FlexGrid>("grd_Dosu");
    // Editors are stored under their grid column. Columns without a value, and the direction
    // column served by cmb_WAY, have no entry, so users of m_editor must allow for an empty one.
    for (const auto& [col, name] : glasses_layout::kEditors)
        m_editor[col] = placed.get<Field>(name);
    cmb_WAY = placed.get<QComboBox>("cmb_WAY");
    ocx_Uriage = placed.get<CustSalesCtl::CustSalesU1>("ocx_Uriage");
    imgFacePic = placed.get<QLabel>("imgFacePic");
    txt_Remarks = placed.get<QLineEdit>("txt_Remarks");

    txt_KenganDate->setMinyuryoku(-1);
    connect(txt_KenganDate, &InputFieldCtl::InputFieldU3::KeyPress, this, [this](int& k) {
        guard(QStringLiteral("txt_KenganDate_KeyPress"), [&] { dateKeyEnter(txt_KenganDate, k, {}, true); });
    });
    setUpPrescriptionGrid(grd_Dosu, 17);
    for (const auto& [col, name] : glasses_layout::kEditors) {
        // Tab reaches the editor's own key handling (the form's filter on
        // its box), so that it walks the cells after the value's check.
        if (QWidget* box = m_editor[col]->focusProxy())
            box->installEventFilter(this);
        // The column is captured by value, because the loop variable no longer exists when a key
        // arrives.
        connect(m_editor[col], &Field::KeyDown, this, [this, c = col](int& keyCode, int& shift) {
            guard(m_editor[c]->objectName() + QStringLiteral("_KeyDown"), [&] { editorKeyDown(c, keyCode, shift); });
        });
    }
    // Page Up / Page Down in a naked sight, and on the tab strip itself,
    // lead to the tab strip without the page's checks.
    for (int i = 1; i <= 3; ++i)
        connect(txt_NomalSight[i], &Field::KeyDown, this, [this](int& keyCode, int&) {
            guard(QStringLiteral("txt_NomalSight_KeyDown"), [&] {
                // 33 and 34 are Page Up and Page Down; setting the code to 0 tells the field that
                // the key has been used.
                if (keyCode == 33 || keyCode == 34) {
                    toTabStrip(false);
                    keyCode = 0;
                }
            });
        });
    tab_Control->installEventFilter(this);
    // Densities and the quality guarantee ID are typed without the input
    // method.
    for (QLineEdit* e : {txt_Noudo[1], txt_NoudoUd[1], txt_LensColor[2]})
        Platform::SwitchInputMethodOff(e);
    for (const QString& d : kDirections)
        cmb_WAY->addItem(d);
    // A combo box selects its first item as soon as one is added. Without this line an untouched
    // direction would read IN.
    cmb_WAY->setCurrentIndex(-1);
    loadSalesValues(ocx_Uriage, 1);
    followExamSalesKeys(
        ocx_Uriage, [this] { return m.puob_CustStore->URIAGE_GLASS()->Count(); }, false,
        [this] { lookUpKeyOn(); }, [this] { prs_SansyoKeyOff(); });

    // The hidden second densities are left out, so neither Enter nor Tab stops at them.
    QList<QWidget*> order = {txt_DenpyoNO, txt_KenganDate, txt_ToriTenpoCD, txt_PurDistance, txt_Tuning,
                             txt_UsePurpose, txt_IntroducerCD, txt_ChargeCD[0], txt_ChargeCD[1], txt_ChargeCD[2],
                             txt_LensColor[1], txt_Noudo[1], txt_NoudoUd[1], txt_LensColor[2],
                             txt_NomalSight[1], txt_NomalSight[2], txt_NomalSight[3], grd_Dosu};
    // The editors follow in grid column order between the grid and the goods lines, with the
    // direction combo in its place between the decentration and the PD.
    for (int c = 0; c < 17; ++c)
        if (QWidget* editor = c == cWAY ? static_cast<QWidget*>(cmb_WAY) : m_editor[c])
            order << editor;
    order << ocx_Uriage << txt_Remarks;
    setEntryOrder(order);
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    // Hands the shared cell walk the first and last columns, the test for lines that may be
    // edited, the call that opens an editor, and the fields before and after the grid.
    setPrescriptionWalk({grd_Dosu, cSight, cSightRL, cSPH, cEyePoint, [this](int line) { return kindDefined(line); },
                         [this] { prs_EditBoxSet(); }, txt_NomalSight[3], txt_Remarks});
}

// ---- load and activation --------------------------------------------------------

void CustEntryF6::formLoad()
{
    Platform::Hourglass wait;
    loadFrame(Frame1, ocx_Uriage);
    // The kind titles come first because reading them also fills m_kindTag, and the key setting
    // below depends on it.
    prf_SetGlassKindTitle();
    prs_GridInit();
    prs_FuncKeySet();
    // The form opens on the last examination; with none the page is 0, which the other methods
    // take as nothing shown.
    m.puob_CustStore->setGlassCurrentPage(m.puob_CustStore->GLASS()->Count());
    imgFacePic->setVisible(picturesOn());
    // The design captions are kept before the picture captions can replace them. The left-eye rows
    // and the quality guarantee ID put them back while they have the focus.
    m_key9Caption = keyBar()->ButtonCaption(9);
    m_key10Caption = keyBar()->ButtonCaption(10);
    if (picturesOn()) {
        guard(QStringLiteral("prs_GenbutsurenkeiLayout"), [&] { prs_GenbutsurenkeiLayout(); }, ProcKind::Sub);
        goodsPictures();
        // The goods pictures of the slip the customer screens opened with,
        // when the customer form's link took it into the eyeglass history,
        // on the first opening only.
        auto* owner = qobject_cast<CustEntryF1*>(parentForm());
        if (!m.pust_DenpyoNO.isEmpty() && m_genbutsu && !m.pubo_GlassPicDone &&
            m.puob_CustStore->GLASS()->Count() >= 1 && owner && owner->SlipTakenIntoGlasses())
            guard(QStringLiteral("prs_PicGet"), [&] { prs_PicGet(); }, ProcKind::Sub);
        keyBar()->setButtonCaption(9, kKey9Picture);
        keyBar()->setButtonCaption(10, kKey10Pictures);
        // Choosing a picture needs the goods-picture system, whereas the history is offered with
        // either picture source.
        enableKey(9, m_genbutsu);
        enableKey(10, true);
    } else {
        enableKey(9, false);
        enableKey(10, false);
    }
    // This has to follow the enabling above, since in delete mode it switches keys 1 to 11 off
    // again.
    keepDeleteModeKeys();
    // Set on every load, with or without pictures, so a later opening does not fetch the slip's
    // pictures again.
    m.pubo_GlassPicDone = true;
}

void CustEntryF6::formActivate()
{
    // The goods control needs its sale object before prs_SetDisplay, which asks it to show the
    // lines of the examination.
    ocx_Uriage->setSaleObject(m.puob_CustStore->URIAGE_GLASS());
    prs_SetDisplay();
    showCustomerNames();
}

QWidget* CustEntryF6::firstField() const
{
    return txt_DenpyoNO->isEnabled() && Frame1->isEnabled() ? txt_DenpyoNO : nullptr;
}

// The kind titles report their own error; the load goes on with the
// titles set so far.
void CustEntryF6::prf_SetGlassKindTitle()
{
    guard(QStringLiteral("prf_SetGlassKindTitle"), [&] { readKindTitles(43, lbl_KindName, m_kindTag); },
          ProcKind::Function);
}

// With pictures the prescription area moves left to make room for the
// picture box beside it.
void CustEntryF6::prs_GenbutsurenkeiLayout()
{
    QStringList names = {QStringLiteral("lbl_Glass_17"), QStringLiteral("lbl_Glass_19"), QStringLiteral("grd_Dosu")};
    for (int i = 1; i <= 3; ++i)
        names << QStringLiteral("lbl_Gray_%1").arg(i + 1) << QStringLiteral("txt_NomalSight_%1").arg(i);
    for (int i = 0; i <= 4; ++i)
        names << QStringLiteral("lbl_KindName_%1").arg(i);
    for (int i = 0; i <= 10; ++i)
        names << QStringLiteral("lbl_Dosu_%1").arg(i);
    // The shift is taken from the present position, so a second call would move the area again;
    // formLoad calls it once.
    const int shift = Platform::TwipsToPixels(1160);
    for (const QString& name : names)
        if (auto* w = Frame1->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
            w->move(w->x() - shift, w->y());
}

// Lines count from 1 to 4, and a line is usable only when its kind tag is a number. The callers
// that create lines stop at the first undefined kind, so a kind after a gap gets no line.
bool CustEntryF6::kindDefined(int line) const
{
    return line >= 1 && line <= 4 && Common::IsNumeric(m_kindTag[line]);
}

// ---- keys -----------------------------------------------------------------------

// In reference mode key 10 shows the picture history when pictures are on.
void CustEntryF6::prs_FuncKeySet()
{
    // The general key setting runs first; in reference mode key 10 is then overridden.
    setModeKeys(m_orderTorikomi || m_webOrder, lbl_KindName, m_kindTag);
    if (reference()) {
        keyBar()->setButtonCaption(10, picturesOn() ? kKey10Pictures : QString());
        enableKey(10, picturesOn());
    }
}

void CustEntryF6::prs_FuncKeyEnabled()
{
    const int n = m.puob_CustStore->GLASS()->Count();
    const int p = m.puob_CustStore->GlassCurrentPage();
    const bool open = m.pulg_SyoriKBN != kbn_Delete;
    if (m.pulg_SyoriKBN != kbn_Sansyo) {
        enableKey(3, open && n >= 1);
    }
    // With 3 examinations, page 1 has key 7 off and key 8 on, page 3 the reverse. With one
    // examination or none both are off.
    enableKey(7, n >= 2 && p > 1);
    enableKey(8, n >= 2 && p < n);
    // Key 4 turns into the re-order key only when order import is configured, the form is in
    // kbn_Sairai mode, an examination exists and judgeReOrder answers 0. Otherwise just the
    // caption returns, and whether the key is on stays as it was.
    if (m.puob_SysParm && m.puob_SysParm->TorikomiOrder() && m.pulg_SyoriKBN == kbn_Sairai && n > 0 &&
        judgeReOrder(1) == 0) {
        keyBar()->setButtonCaption(4, kKey4ReOrder);
        enableKey(4, true);
    } else {
        keyBar()->setButtonCaption(4, kKey4LookUp);
    }
    // While a cell editor is open, key 5 carries another caption and its state belongs to the
    // editor; the caption test keeps this method from changing it.
    if (keyBar()->ButtonCaption(5) == QStringLiteral("05 取込み"))
        enableKey(5, editing() && prf_EnabledGetOrder());
    if (m.pulg_SyoriKBN == kbn_Sansyo)
        prs_FuncKeySet();
    // Comes after the general rules because the slip field overrides them: there key 4 opens the
    // list of examinations.
    if (activeControl() == txt_DenpyoNO) {
        enableKey(4, true);
        keyBar()->setButtonCaption(4, QStringLiteral("04 履歴参照"));
    }
    keepDeleteModeKeys();
}

// Takes back the captions prs_DosuFuncKeySet gave the keys for a cell editor, then lets
// prs_FuncKeyEnabled decide the rest. closeEditor calls it, so each closed cell restores the keys.
void CustEntryF6::prs_FuncKeyReset()
{
    keyBar()->setButtonCaption(2, QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    if (m_orderTorikomi || m_webOrder)
        keyBar()->setButtonCaption(5, QStringLiteral("05 取込み"));
    else
        enableKey(5, false);
    if (m_genbutsu) {
        keyBar()->setButtonCaption(9, kKey9Picture);
        keyBar()->setButtonCaption(10, kKey10Pictures);
    } else {
        keyBar()->setButtonCaption(9, m_key9Caption);
        keyBar()->setButtonCaption(10, m_key10Caption);
    }
    enableKey(9, m_genbutsu);
    enableKey(10, m_genbutsu);
    prs_FuncKeyEnabled();
}

// The number selects the key and the caption read here selects the action, since keys 2 to 5, 9
// and 10 change meaning with the focus and the mode. Reference mode is handled first, because its
// keys 3 to 6 and 9 open viewers instead.
void CustEntryF6::keyClick(int key)
{
    const QString caption = keyBar()->ButtonCaption(key);
    if (m.pulg_SyoriKBN == kbn_Sansyo && ((key >= 3 && key <= 6) || key == 9)) {
        // The viewer opens once the key has been handled, so that its modal
        // display does not run inside the key's delivery.
        const qint16 kind = qint16(key == 9 ? 6 : key - 3);
        // Key 3 opens kind 0 and key 6 kind 3, the examinations; key 9 opens kind 6, the sales.
        // The kind is copied into the call, which runs after this method has returned.
        QTimer::singleShot(0, this, [this, kind] {
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(kind); }, ProcKind::Function);
        });
        return;
    }
    switch (key) {
    case 1:
        updateKey(ocx_Uriage, [this] { updateAndClose(); });
        break;
    case 2:
        if (caption == QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ")) {
            Platform::Reports::HardCopy(this);
        } else if (caption == QStringLiteral("02 行編集")) {
            ocx_Uriage->Edit();
        } else if (caption == QStringLiteral("02 以下略")) {
            // From the goods lines the key goes to the lens colour, from any other field to the
            // remarks.
            if (activeControl() == ocx_Uriage)
                focusOn(txt_LensColor[1]);
            else
                focusOn(txt_Remarks);
        }
        break;
    case 3:
        // The same key deletes one goods line or the whole examination, depending on the caption
        // showing at the time.
        if (caption == QStringLiteral("03 行削除"))
            guard(QStringLiteral("prs_DeleteLine"), [&] { deleteGoodsLine(ocx_Uriage); }, ProcKind::Function);
        else
            guard(QStringLiteral("prs_Delete"), [&] { prs_Delete(); }, ProcKind::Function);
        break;
    case 4:
        if (caption == kKey4LookUp || caption == QStringLiteral("04 履歴参照"))
            guard(QStringLiteral("prs_Sansyo"), [&] { prs_Sansyo(); }, ProcKind::Function);
        else
            guard(QStringLiteral("prf_SaiTehai"), [&] { prf_SaiTehai(); }, ProcKind::Function);
        break;
    case 5:
        // When both order sources are available, the web lens order goes first.
        if (caption == QStringLiteral("05 取込み") && m_webOrder)
            guard(keyHandlerName(), [&] { prs_WebOrderTorikomi(); });
        else if (caption == QStringLiteral("05 取込み") && m_orderTorikomi)
            guard(keyHandlerName(), [&] { prs_OrderDosuTorikomi(); });
        else if (caption == QStringLiteral("05 行内略"))
            guard(QStringLiteral("prs_Ryaku"), [&] { prs_Ryaku(); }, ProcKind::Function);
        break;
    case 6:
        addKey(caption, ocx_Uriage, [this] { prs_AddHistory(); });
        break;
    case 7:
    case 8:
        moveKey(key, [this](int direction) { prs_MoveHistory(direction); });
        break;
    case 9:
        if (caption == kKey9Picture)
            guard(QStringLiteral("prs_PicSlt"), [&] { prs_PicSlt(); }, ProcKind::Sub);
        else if (caption == kKey9)
            guard(QStringLiteral("prs_ItemSame"), [&] { prs_ItemSame(); }, ProcKind::Function);
        break;
    case 10:
        if (caption == kKey10Pictures)
            guard(QStringLiteral("prs_PicHis"), [&] { prs_PicHis(); }, ProcKind::Sub);
        else if (m.pulg_SyoriKBN != kbn_Sansyo && caption == kKey10)
            guard(QStringLiteral("prs_LineSame"), [&] { prs_LineSame(); }, ProcKind::Function);
        break;
    case 12:
        exitKey();
        break;
    default:
        break;
    }
}

bool CustEntryF6::prf_Exit()
{
    // Leaving drops the examinations' changes and the order taken on them.
    if (!leaveAsked([this] {
            // Reading the examinations again for the customer's key replaces the edited ones. The
            // fetched order is dropped with them, as it was taken for examinations that no longer
            // stand.
            m.puob_CustStore->GetGlass(m.puob_CustStore->UNIQUE_KEY());
            m.puob_HistoryOrder[0].reset();
        }))
        return false;
    if (m_genbutsu)
        goodsPictures().ClearHistory();
    return true;
}

void CustEntryF6::prs_KenganSansyo(qint16 kind)
{
    showEyeglassViewer(kind, 0);
}

// ---- pages ----------------------------------------------------------------------

HistoryFormBase::ShownHistory CustEntryF6::shownHistory() const
{
    // The page is a position and changes when another examination is deleted; the history number
    // belongs to the examination itself, so both are given.
    const auto exam = shownExam();
    return exam ? ShownHistory{m.puob_CustStore->GlassCurrentPage(), exam->HISTORY_NO()} : ShownHistory{};
}

// Gives null when no examination is shown, for instance on page 0; most callers test for that
// before they go on.
std::shared_ptr<CustStoreC3> CustEntryF6::shownExam() const
{
    return itemOnPage(*m.puob_CustStore->GLASS(), m.puob_CustStore->GlassCurrentPage());
}

void CustEntryF6::addEmptyKindLines(const std::shared_ptr<CustStoreC3>& exam)
{
    auto lines = exam->KENGAN_DOSU();
    // Fills only an examination without lines. From empty, every Add raises the count, so i stays
    // one ahead and the loop runs on; with one line already there the test 1 > 1 ends it at once.
    for (int i = 1; i <= 4 && i > lines->Count(); ++i) {
        if (!kindDefined(i))
            break;
        lines->Add(m_kindTag[i]);
    }
}

void CustEntryF6::prs_AddHistory()
{
    auto& c = *m.puob_CustStore;
    // The whole step runs under the hourglass, the check and its boxes
    // too; a refused check gives the pointer back and does nothing more.
    Platform::Hourglass wait;
    if (editing() && prf_InputCheck() != 0)
        return;
    if (editing()) {
        // The typed goods line and the open cell are settled first, because prs_GetDisplay reads
        // the goods control and the grid, not the editors. All this happens before the new page
        // becomes current, or the values would go into the new examination.
        ocx_Uriage->Kakutei();
        commitEditors();
        focusOn(txt_DenpyoNO);
        prs_GetDisplay();
    }
    const auto exam = addExam(*c.GLASS(), *c.URIAGE_GLASS(), 1, [&c](int page) { c.setGlassCurrentPage(page); });
    if (!exam)
        return;
    // The number is kept for the goods pictures, which hear of the new examination last, after it
    // has lines and is on the screen.
    const qint32 h = exam->HISTORY_NO();
    addEmptyKindLines(exam);
    prs_SetDisplay();
    noticeHistoryAdded();
    if (picturesOn())
        goodsPictures().AddHistory(h);
}

// Direction 0 goes back, 1 forward and 2 to the last page; another value shows the same page
// again. The result may lie outside the pages, as prs_MoveHistoryTo limits it.
void CustEntryF6::prs_MoveHistory(int direction)
{
    const auto& c = *m.puob_CustStore;
    int p = c.GlassCurrentPage();
    if (direction == 0)
        --p;
    else if (direction == 1)
        ++p;
    else if (direction == 2)
        p = c.GLASS()->Count();
    prs_MoveHistoryTo(p);
}

// What was typed on the page shown goes into its examination first.
void CustEntryF6::prs_MoveHistoryTo(int page)
{
    auto& c = *m.puob_CustStore;
    if (editing()) {
        // A refused check leaves both the page and the typed values as they are.
        if (prf_InputCheck() != 0)
            return;
        commitEditors();
        focusOn(txt_DenpyoNO);
        prs_GetDisplay();
    }
    ocx_Uriage->Clear();
    // With 3 examinations page 5 becomes 3 and page 0 becomes 1; without any, the page is 0. The
    // limits must not cross, hence the lower one of 0 for an empty collection.
    c.setGlassCurrentPage(std::clamp(page, c.GLASS()->Count() > 0 ? 1 : 0, c.GLASS()->Count()));
    prs_SetDisplay();
}

// Removes the shown examination together with what hangs on it: pictures, link keys and the sale.
// The links are compared and cleared while the examination is still in the collection, and the
// page is set only after the removal.
void CustEntryF6::prs_Delete()
{
    auto& c = *m.puob_CustStore;
    if (!deleteAsked(c.GLASS()->Count()))
        return;
    const int p = c.GlassCurrentPage();
    const auto exam = shownExam();
    // The goods pictures of the examination go with it; once none is left
    // the customer's outside-link key set aside for them comes back.
    if (m_genbutsu) {
        goodsPictures().DeleteHistory(exam->HISTORY_NO());
        // The key set aside by prs_PicSlt returns to the customer once the component counts no
        // more pictures.
        if (goodsPictures().CountImportFile() == 0)
            c.setLYRA_KEY(m_memory.savedLyraKey);
    }
    // An examination without a slip number leaves the customer's outside
    // link alone: only the examination of the customer's own slip takes it.
    if (!exam->DENPYO_NO().isEmpty() && exam->DENPYO_NO() == c.DENPYO_NO()) {
        c.setDENPYO_NO(QString());
        c.setLYRA_KEY(QString());
    }
    // The customer's face picture was this examination's (neither has one
    // counts too): the customer form no longer shows it as the customer's,
    // key 9 no longer offers it and the save leaves the face-picture
    // system's data alone.
    if (exam->YOBI3() == c.JPEG_PATH()) {
        c.setJPEG_PATH(QString());
        if (auto* owner = qobject_cast<CustEntryF1*>(parentForm()))
            owner->clearPictureTag();
        m.publ_FacePicLinked = false;
    }
    // The sale of the examination goes with it.
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO());
    c.GLASS()->Remove(p);
    if (ocx_Uriage->CurrentPage() > 0)
        ocx_Uriage->Remove();
    const int n = c.GLASS()->Count();
    c.setGlassCurrentPage(pageAfterDelete(p, n));
    // Tells the next prs_GetDisplay not to give the customer's face picture to the first
    // examination it creates.
    if (n == 0)
        m_memory.facePicReset = true;
    prs_SetDisplay();
}

// ---- object to screen and back --------------------------------------------------

void CustEntryF6::prs_ClearDisplay()
{
    // Empties the controls only; the examination objects keep their values until prs_GetDisplay
    // runs.
    for (QLineEdit* e : {txt_DenpyoNO, txt_ToriTenpoCD, txt_UsePurpose, txt_IntroducerCD, txt_Remarks})
        e->clear();
    txt_KenganDate->setText(QString());
    for (QLineEdit* e : txt_ChargeCD)
        e->clear();
    for (QLabel* l : lbl_ChargeNM)
        l->clear();
    for (QLabel* l : {lbl_ToriTenpoNM, lbl_UsePurposeNM, lbl_IntroducerNM})
        l->clear();
    txt_PurDistance->setText(QString());
    txt_Tuning->setText(QString());
    for (int i = 1; i <= 2; ++i) {
        txt_LensColor[i]->clear();
        txt_Noudo[i]->clear();
        txt_NoudoUd[i]->clear();
    }
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i]->setText(QString());
    ocx_Uriage->Clear();
    for (int line = 1; line <= 4; ++line)
        prs_GridLineClear(line);
}

// The page shown reports its own error: the screen keeps what was filled
// before it, and the caller goes on.
void CustEntryF6::prs_SetDisplay()
{
    guard(QStringLiteral("prs_SetDisplay"), [&] { fillScreen(); }, ProcKind::Function);
}

// The order matters in places: the goods control needs the history number before PutData, the grid
// is emptied before the lines are written, and the keys are set last because they depend on the
// page shown.
void CustEntryF6::fillScreen()
{
    auto& c = *m.puob_CustStore;
    const auto exam = shownExam();
    showPageCount(c.GlassCurrentPage(), c.GLASS()->Count(), exam != nullptr);
    if (!exam) {
        // Without an examination the screen and the picture are emptied, but the keys still have
        // to be set, since import and adding start from here.
        prs_ClearDisplay();
        if (picturesOn()) {
            imgFacePic->clear();
            imgFacePic->setProperty("file", QString());
        }
        prs_FuncKeyEnabled();
        return;
    }
    txt_DenpyoNO->setText(exam->DENPYO_NO());
    txt_KenganDate->setText(exam->EXAM_DT());
    // The further date handling runs only for a date that can be read as year, month and day;
    // anything else stays as the plain text set above.
    if (!exam->EXAM_DT().isEmpty() && QDate::fromString(exam->EXAM_DT(), QStringLiteral("yyyy/MM/dd")).isValid())
        txt_KenganDate->DateCHK(exam->EXAM_DT());
    txt_ToriTenpoCD->setText(exam->TORI_TENPO_CD());
    txt_IntroducerCD->setText(exam->INTRODUCER_CD());
    // The three staff fields are kept in unlike places: the examiner in CHARGE_CD, the lens
    // processor in YOBI2 and the seller in CYL_CONTROL(1). prs_GetDisplay must use the same three.
    txt_ChargeCD[0]->setText(exam->CHARGE_CD());
    txt_ChargeCD[1]->setText(exam->YOBI2());
    txt_ChargeCD[2]->setText(exam->CYL_CONTROL(1));
    for (int i = 0; i < 3; ++i)
        showStaffName(i);
    txt_UsePurpose->setText(exam->USE_PUR());
    for (QLineEdit* e : {txt_ToriTenpoCD, txt_UsePurpose, txt_IntroducerCD})
        showCodeName(e);
    txt_PurDistance->setText(exam->PUR_DISTANCE());
    txt_Tuning->setText(exam->TUNING());
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO());
    ocx_Uriage->PutData();
    for (int i = 1; i <= 2; ++i) {
        txt_LensColor[i]->setText(exam->LENS_COLOR(i));
        txt_Noudo[i]->setText(exam->LENS_NOUDO(i));
        txt_NoudoUd[i]->setText(exam->LENS_NOUDO_UD(i));
    }
    // A density kept in the second column moves into the shown one.
    for (auto* pair : {&txt_Noudo, &txt_NoudoUd}) {
        QLineEdit* f1 = (*pair)[1];
        QLineEdit* f2 = (*pair)[2];
        const QString t1 = f1->text();
        // A first density counts as free when it is empty or a number that rounds to 0, so both
        // "0" and "00" give way to the second. Other text, such as letters, stays.
        const bool move = Common::IsNumeric(t1) ? std::nearbyint(t1.toDouble()) == 0 : t1.isEmpty();
        if (move && !f2->text().isEmpty()) {
            f1->setText(f2->text());
            f2->clear();
        }
    }
    txt_Remarks->setText(exam->REMARKS());
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i]->setText(exam->NOMAL_SIGHT(i));
    grd_Dosu->setRow(0);
    grd_Dosu->setCol(cSight);
    // All four row pairs are emptied first, as the examination may hold fewer lines than the one
    // shown before.
    for (int line = 1; line <= 4; ++line)
        prs_GridLineClear(line);
    const auto lines = exam->KENGAN_DOSU();
    int row = 0;
    for (int i = 1; i <= lines->Count() && i <= 4; ++i) {
        const auto l = lines->Item(i);
        // The row comes from the kind, not from the position: a first line of kind "2" fills rows
        // 2 and 3. An unknown kind overwrites the pair of the line before it, or the first pair.
        row = rowOfKind(l->KIND(), row);
        for (int eye = 1; eye <= 2; ++eye) {
            const int r = row + eye - 1;
            grd_Dosu->setTextMatrix(r, cSight, l->SIGHT(eye));
            grd_Dosu->setTextMatrix(r, cSPH, l->SPH(eye));
            grd_Dosu->setTextMatrix(r, cCYL, l->CYL(eye));
            grd_Dosu->setTextMatrix(r, cAX, l->AX(eye));
            grd_Dosu->setTextMatrix(r, cADD, l->Addition(eye));
            grd_Dosu->setTextMatrix(r, cPrism, l->Prism(eye));
            grd_Dosu->setTextMatrix(r, cBase, l->Base(eye));
            grd_Dosu->setTextMatrix(r, cHEN, l->HENSIN(eye));
            grd_Dosu->setTextMatrix(r, cWAY, wayText(l->WAY(eye)));
            grd_Dosu->setTextMatrix(r, cPD, l->PD(eye));
            grd_Dosu->setTextMatrix(r, cNPD, l->NPD(eye));
            grd_Dosu->setTextMatrix(r, cEyePoint, l->EYE_POINT(eye));
        }
        // The acuity of both eyes together is one value for each line and stands in the right-eye
        // row; prs_GetDisplay reads it from there.
        grd_Dosu->setTextMatrix(row, cSightRL, l->SIGHT(3));
    }
    // Guarded by itself, so a failing picture does not keep the keys from being set.
    if (picturesOn())
        guard(QStringLiteral("prs_PicSet"), [&] { prs_PicSet(); }, ProcKind::Sub);
    prs_FuncKeyEnabled();
}

// The counterpart of fillScreen. It creates the first examination, its sale and the kind lines
// when they do not exist yet, then writes every field back. An open cell editor must be closed
// beforehand, because only the grid is read.
void CustEntryF6::prs_GetDisplay()
{
    auto& c = *m.puob_CustStore;
    if (c.GLASS()->Count() == 0) {
        auto exam = c.GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!exam)
            return;
        c.setGlassCurrentPage(c.GLASS()->Count());
        startExam(*exam);
        // The first examination takes the customer's face picture, unless
        // the examination that held it was just deleted.
        if (m.puob_SysParm && m.puob_SysParm->RenkeiLyra()) {
            // The mark works once: it keeps the picture from the first examination made after the
            // deletion and is cleared at the same time.
            if (m_memory.facePicReset) {
                m_memory.facePicReset = false;
            } else if (auto* owner = qobject_cast<CustEntryF1*>(parentForm())) {
                exam->setYOBI3(owner->pictureTag());
                exam->setChangeDataFLG(true);
            }
        }
        if (picturesOn()) {
            // A component that exists already is told of the first examination, number 1;
            // otherwise it is created here and receives the customer object.
            if (!m.puob_JasperC1)
                goodsPictures();
            else
                m.puob_JasperC1->AddHistory(1);
        }
    }
    const auto exam = shownExam();
    if (!exam)
        return;
    if (c.URIAGE_GLASS()->Count() == 0) {
        // The sale is tied to the examination by its history number, and the goods control must
        // use the same number before the lines are taken.
        c.URIAGE_GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1, exam->HISTORY_NO());
        ocx_Uriage->setHistoryNo(exam->HISTORY_NO());
    }
    exam->setDENPYO_NO(txt_DenpyoNO->text());
    exam->setEXAM_DT(txt_KenganDate->Text());
    exam->setTORI_TENPO_CD(txt_ToriTenpoCD->text());
    exam->setINTRODUCER_CD(txt_IntroducerCD->text());
    exam->setCHARGE_CD(txt_ChargeCD[0]->text());
    exam->setYOBI2(txt_ChargeCD[1]->text());
    exam->setCYL_CONTROL(1, txt_ChargeCD[2]->text());
    exam->setUSE_PUR(txt_UsePurpose->text());
    exam->setPUR_DISTANCE(txt_PurDistance->Text());
    exam->setTUNING(txt_Tuning->Text());
    // Must follow the header fields: prs_GetMeisai passes the examination's slip number, date,
    // store, introducer and staff code on to the goods, and those have just been set.
    prs_GetMeisai();
    // A change in the goods alone also marks the examination as changed.
    if (goodsChanged(*c.URIAGE_GLASS(), exam->HISTORY_NO()))
        exam->setChangeDataFLG(true);
    for (int i = 1; i <= 2; ++i) {
        exam->setLENS_COLOR(i, txt_LensColor[i]->text());
        exam->setLENS_NOUDO(i, txt_Noudo[i]->text());
        exam->setLENS_NOUDO_UD(i, txt_NoudoUd[i]->text());
    }
    exam->setREMARKS(txt_Remarks->text());
    for (int i = 1; i <= 3; ++i)
        exam->setNOMAL_SIGHT(i, txt_NomalSight[i]->Text());
    const auto lines = exam->KENGAN_DOSU();
    for (int i = 1; i <= 4; ++i) {
        if (!kindDefined(i))
            break;
        bool held = false;
        // Existing lines are compared by kind, so a kind already present is not added a second
        // time and a line for a missing one is created.
        for (const auto& l : *lines)
            held = held || l->KIND() == m_kindTag[i];
        if (!held)
            lines->Add(m_kindTag[i]);
    }
    int row = 0;
    for (const auto& l : *lines) {
        row = rowOfKind(l->KIND(), row);
        for (int eye = 1; eye <= 2; ++eye) {
            const int r = row + eye - 1;
            l->setSIGHT(eye, grd_Dosu->TextMatrix(r, cSight));
            l->setSPH(eye, grd_Dosu->TextMatrix(r, cSPH));
            l->setCYL(eye, grd_Dosu->TextMatrix(r, cCYL));
            l->setAX(eye, grd_Dosu->TextMatrix(r, cAX));
            l->setAddition(eye, grd_Dosu->TextMatrix(r, cADD));
            l->setPrism(eye, grd_Dosu->TextMatrix(r, cPrism));
            l->setBase(eye, grd_Dosu->TextMatrix(r, cBase));
            l->setHENSIN(eye, grd_Dosu->TextMatrix(r, cHEN));
            // The grid holds the direction as text; an empty cell is stored as 0.
            l->setWAY(eye, wayCode(grd_Dosu->TextMatrix(r, cWAY)));
            l->setPD(eye, grd_Dosu->TextMatrix(r, cPD));
            l->setNPD(eye, grd_Dosu->TextMatrix(r, cNPD));
            l->setEYE_POINT(eye, grd_Dosu->TextMatrix(r, cEyePoint));
        }
        l->setSIGHT(3, grd_Dosu->TextMatrix(row, cSightRL));
    }
}

void CustEntryF6::takeScreenBack()
{
    Platform::Hourglass wait;
    prs_GetDisplay();
}

// The goods lines report their own error; the rest of the screen is still
// taken, and the save that asked for it stays on the page.
void CustEntryF6::prs_GetMeisai()
{
    // guard answers false when the goods could not be taken, and takeBackFailed records this for
    // the caller that is saving.
    const bool taken = guard(QStringLiteral("prs_GetMeisai"), [&] {
        if (const auto exam = shownExam())
            takeExamGoods(*m.puob_CustStore->URIAGE_GLASS(), 1, exam->HISTORY_NO(),
                          {exam->DENPYO_NO(), exam->EXAM_DT(), exam->TORI_TENPO_CD(), exam->INTRODUCER_CD(),
                           exam->CHARGE_CD()},
                          ocx_Uriage);
    }, ProcKind::Function);
    if (!taken)
        takeBackFailed();
}

// ---- the slip number --------------------------------------------------------------

void CustEntryF6::txt_DenpyoNO_KeyPress()
{
    auto& c = *m.puob_CustStore;
    const QString s = txt_DenpyoNO->text();
    // Only a text of 13 characters is looked up; a shorter one is left as typed and the focus
    // moves on.
    if (s.size() != 13) {
        nextControl();
        return;
    }
    if (c.GLASS()->Count() >= 1 && shownExam() && s == shownExam()->DENPYO_NO()) {
        nextControl();
        return;
    }
    // What was typed on the page shown goes into its examination before an
    // import shows another one (the number itself is not its slip yet).
    if (const auto exam = shownExam()) {
        if (prf_InputCheck() != 0)
            return;
        commitEditors();
        // The field gets the examination's own number back while prs_GetDisplay runs, or the shown
        // examination would take over the new slip. Then the typed number returns for the look-up.
        txt_DenpyoNO->setText(exam->DENPYO_NO());
        prs_GetDisplay();
        txt_DenpyoNO->setText(s);
    }
    auto stop = [this] { txt_DenpyoNO->clear(); };

    qint32 r = CustEntryH3::puf_GetRetailData(m, s, 1, 0);
    // Only -2 and -3 end the entry; another non-zero answer shows nothing new and lets the next
    // source be tried.
    if (r == -2 || r == -3)
        return stop();
    if (r == 0) {
        prs_SetDisplay();
        prs_FuncKeyEnabled();
    }
    if (m_webOrder) {
        r = CustEntryH3::puf_GetOrderData(m, s, 0);
        if (r < 0)
            return stop();
        prs_SetDisplay();
    }
    if (m_genbutsu) {
        const QString folder = goodsPictures().JpgPath();
        // The component is asked only when the folder holds a picture named after the slip.
        if (!folder.isEmpty() && QFileInfo(folder + s + QStringLiteral(".JPG")).isFile()) {
            r = CustEntryH3::puf_GetGebutsuData(m, s);
            if (r < 0)
                return stop();
            prs_SetDisplay();
        }
    }
    if (m.puob_SysParm && m.puob_SysParm->RenkeiLyra() && !m.pust_PictureRoot.isEmpty()) {
        if (!m_lyra) {
            Outside::RegisterCustomerLinks();
            m_lyra = CustEntryH2::CreateObjectShown<Outside::CLYRA_IF>(Outside::kCLYRA_IF);
        }
        // Without the link the entry stops before it makes a folder or an
        // examination for a picture that cannot come.
        CustEntryH2::Made(m_lyra);
        const QDir root(m.pust_PictureRoot);
        const QString work = root.filePath(QStringLiteral("WorkJPG"));
        // Remembers whether the work folder is new, so that a failed fetch deletes it only if this
        // call created it.
        const bool workMade = !QDir(work).exists();
        const QString month = Common::Format(Common::Clock::Today(), QStringLiteral("yyyymm"));
        QDir(work).mkpath(month);
        const int pageBefore = c.GlassCurrentPage();
        std::shared_ptr<CustStoreC3> made;
        // A slip already held by an examination gets no second one; made then stays null, and the
        // clean-up below has nothing to remove.
        if (c.GLASS()->SearchDenpyoNo(s) == 0) {
            made = c.GLASS()->Add(m.pust_StoreCD, m.pukey_UniqueKey.text(), c.GLASS()->NewHistoryNo(),
                                  Common::Format(Common::Clock::Today(), QStringLiteral("yyyy/mm/dd")), s, 0, {}, {}, {},
                                  {}, m.pust_StoreCD, 0, 0, 0, {}, {}, 0, 0, 0, 0, {}, {}, {}, {}, {}, {},
                                  m.puob_SubLink ? m.puob_SubLink->Tanto_cd_1() : QString());
            if (!made)
                return;
            c.setGlassCurrentPage(c.GLASS()->Count());
            made->setChangeDataFLG(true);
            made->setYOBI1(m.pust_StoreCD.toInt());
            // The stored name joins month, customer key and history number in three digits: number
            // 7 in May 2024 gives 202405, a backslash, the key and _007. The file path below is
            // built from the same parts.
            made->setYOBI3(month + QLatin1Char('\\') + c.UNIQUE_KEY() +
                           Common::Format(made->HISTORY_NO(), QStringLiteral("_000")));
        }
        const auto exam = shownExam();
        QString path = QDir(work).filePath(month + QLatin1Char('/') + c.UNIQUE_KEY() +
                                           Common::Format(exam ? exam->HISTORY_NO() : 0, QStringLiteral("_000")) +
                                           QStringLiteral(".JPG"));
        // An answer of 0 means no picture was written. The link is released as well, so the next
        // slip creates it anew.
        if (m_lyra->FaceFileOut(s, 30, path) == 0) {
            m_lyra.reset();
            // No picture: the examination made for it goes again, so that
            // the page shown stays the examination the form works on.
            if (made) {
                // The added examination is the last one, so removing the last entry takes exactly
                // that one, and the earlier page number is valid again.
                c.GLASS()->Remove(c.GLASS()->Count());
                c.setGlassCurrentPage(pageBefore);
            }
            if (workMade)
                QDir(work).removeRecursively();
            nextControl();
            return;
        }
        r = CustEntryH3::puf_GetLyraData(m, s);
        if (r < 0)
            return stop();
        prs_SetDisplay();
    }
    nextControl();
}

// ---- pictures and the web lens order ------------------------------------------------

bool CustEntryF6::picturesOn() const
{
    return m_genbutsu || (m.puob_SysParm && m.puob_SysParm->RenkeiLyra());
}

// The picture of the examination shown: its work copy, its stored copy or
// the goods-picture folder's, the first that exists. Only names of the
// system's own shape are looked for, and only under the picture folders.
void CustEntryF6::prs_PicSet()
{
    imgFacePic->clear();
    // Called for its effect: it creates the component if needed, and the folder of that component
    // is read below.
    goodsPictures();
    const auto exam = shownExam();
    if (!exam || exam->YOBI3().isEmpty())
        return;
    const QString name = exam->YOBI3();
    const QString key = m.puob_CustStore->UNIQUE_KEY();
    QStringList candidates;
    // A name without this customer's key is not looked for under the picture root, so another
    // customer's work or stored picture is not shown. The goods-picture folder is tried in either
    // case, as the last candidate.
    if (!key.isEmpty() && name.contains(key) && !m.pust_PictureRoot.isEmpty()) {
        const QDir root(m.pust_PictureRoot);
        candidates << CustEntryH3::PictureFile(root.filePath(QStringLiteral("WorkJPG")), name)
                   << CustEntryH3::PictureFile(root.filePath(QStringLiteral("Dat/JPG")), name);
    }
    candidates << CustEntryH3::PictureFile(m.puob_JasperC1->JpgPath(), name, true);
    for (const QString& file : std::as_const(candidates))
        if (!file.isEmpty() && QFileInfo(file).isFile()) {
            imgFacePic->setPixmap(QPixmap(file));
            imgFacePic->setProperty("file", file);
            return;
        }
    imgFacePic->setProperty("file", QString());
}

// The goods pictures of the slip of the examination shown, fetched by the
// component; the screen shows them when it next shows the examination.
void CustEntryF6::prs_PicGet()
{
    Outside::JasperC1& pictures = goodsPictures();
    const auto exam = shownExam();
    pictures.SlipNo = exam ? exam->DENPYO_NO() : QString();
    pictures.puf_GetJpgFile();
}

void CustEntryF6::prs_WebOrderTorikomi()
{
    if (!m.puob_Order) {
        Outside::RegisterCustomerLinks();
        m.puob_Order = CustEntryH2::CreateObjectShown<Outside::SodaliteC1>(Outside::kSodaliteC1);
    }
    Outside::SodaliteC1& order = CustEntryH2::Made(m.puob_Order);
    // An answer of 0 means an order was taken, 1 shows a message, and anything else ends without
    // one.
    const qint32 answer = order.puf_GetOrder2();
    if (answer == 1) {
        msg(QStringLiteral("20046"));
        return;
    }
    if (answer != 0)
        return;
    const auto exam = orderedExamination(shownExam() != nullptr, true);
    if (!exam)
        return;
    // An examination without any line (no kind carries a code) cannot take
    // the order: the collection's error goes to the key's error box.
    const auto line = exam->KENGAN_DOSU()->Item(1);
    // Both eyes go into the first line of the examination, whichever lines follow it.
    for (int i = 1; i <= 2; ++i) {
        const auto& v = order.eye(i);
        line->setSPH(i, v.SPH);
        line->setCYL(i, v.CYL);
        line->setAX(i, v.AX);
        line->setAddition(i, v.Add);
        line->setPrism(i, v.Prism);
        line->setBase(i, v.PrismBase);
        line->setHENSIN(i, v.HENSHIN);
        // A direction that is no number leaves the one already in the line.
        if (Common::IsNumeric(v.Way))
            line->setWAY(i, Common::CLng(v.Way));
        line->setPD(i, v.PD);
        line->setNPD(i, v.NPD);
        line->setEYE_POINT(i, v.EP);
        exam->setLENS_COLOR(i, v.Color);
        exam->setLENS_NOUDO(i, v.ColAbbr);
        exam->setLENS_NOUDO_UD(i, v.LColAbbr);
    }
    prs_SetDisplay();
    // The component is told which history number took the order; an examination still numbered 0
    // is reported as 1.
    order.HistoryNo = exam->HISTORY_NO() != 0 ? exam->HISTORY_NO() : 1;
}

// The examination an order goes into: the one shown, or a first one made
// for it, with its kind lines; it holds none when no kind carries a code.
// Only a web lens order tells the goods pictures and the add-in of the
// first one (announce); the order system's import makes it silently.
// Null when none could be made. What was typed on a shown page stays with
// its examination first.
std::shared_ptr<CustStoreLib::CustStoreC3> CustEntryF6::orderedExamination(bool pageShown, bool announce)
{
    // Values typed on the page must be stored before the order overwrites the first line, since
    // the redraw afterwards shows only what the examination holds.
    if (pageShown) {
        commitEditors();
        prs_GetDisplay();
    }
    auto& c = *m.puob_CustStore;
    // Page 0 means nothing is shown; the examination created here becomes the current page before
    // anyone is told of it.
    if (c.GlassCurrentPage() == 0) {
        auto exam = c.GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!exam)
            return nullptr;
        if (announce && m_genbutsu)
            goodsPictures().AddHistory(exam->HISTORY_NO());
        c.setGlassCurrentPage(c.GLASS()->Count());
        if (announce)
            noticeHistoryAdded();
        exam->setYOBI1(c.STORE_CD().toInt());
        addEmptyKindLines(exam);
    }
    const auto exam = shownExam();
    if (!exam)
        return nullptr;
    // An examination kept without lines gets its kind lines first.
    if (exam->KENGAN_DOSU()->Count() == 0)
        addEmptyKindLines(exam);
    return exam;
}

void CustEntryF6::prs_OrderDosuTorikomi()
{
    const auto shown = shownExam();
    // The order is fetched before an examination is created, so a failed or cancelled fetch leaves
    // no empty page behind.
    Outside::HistoryOrderObj* fetched = fetchHistoryOrder(0, shown ? shown->HISTORY_NO() : 1);
    if (!fetched)
        return;
    Outside::HistoryOrderObj& order = *fetched;
    const auto exam = orderedExamination(shown != nullptr, false);
    if (!exam || exam->KENGAN_DOSU()->Count() == 0)
        return;
    const auto line = exam->KENGAN_DOSU()->Item(1);
    // Takes powers, prism, base, pupil distances and direction. Decentration, eye point and lens
    // colour are not written, so the examination keeps its own.
    for (int i = 1; i <= 2; ++i) {
        line->setSPH(i, order.Sphere(i));
        line->setCYL(i, order.Cylinder(i));
        line->setAX(i, order.Axis(i));
        line->setAddition(i, order.Addition(i));
        line->setPrism(i, order.Prism(i));
        line->setBase(i, order.PrismBase(i));
        line->setPD(i, order.PD(i));
        line->setNPD(i, order.NPD(i));
        const QString way = order.Way(i);
        if (Common::IsNumeric(way))
            line->setWAY(i, Common::CLng(way));
    }
    prs_SetDisplay();
}

// Without an examination the import is allowed, as it creates one. With lines present, the first
// one decides, because that is the line an order fills.
bool CustEntryF6::prf_EnabledGetOrder() const
{
    if (!m_orderTorikomi && !m_webOrder)
        return false;
    if (m.puob_CustStore->GLASS()->Count() == 0)
        return true;
    const auto exam = shownExam();
    return !exam || exam->KENGAN_DOSU()->Count() == 0 || exam->KENGAN_DOSU()->Item(1)->EnabledGetOrder();
}

Outside::JasperC1& CustEntryF6::goodsPictures()
{
    // Created on first use and kept in the module, so that one component serves every caller; the
    // customer object is handed over at that moment only.
    if (!m.puob_JasperC1) {
        Outside::RegisterCustomerLinks();
        m.puob_JasperC1 = CustEntryH2::CreateObjectShown<Outside::JasperC1>(Outside::kJasperC1);
        CustEntryH2::Made(m.puob_JasperC1).CustBase = m.puob_CustStore;
    }
    return *m.puob_JasperC1;
}

void CustEntryF6::prs_SansyoKeyOff()
{
    reOrderKey(m_orderTorikomi, m.puob_CustStore->GLASS()->Count(), 1);
}

// No question before and no message after a re-order that went through;
// the examination stays as it is either way.
void CustEntryF6::prf_SaiTehai()
{
    const auto exam = shownExam();
    if (!exam)
        return;
    auto& c = *m.puob_CustStore;
    // The web order system has its own re-order component, which takes precedence. It reports
    // failure by a negative answer, the other one by any answer but 0.
    if (m_webOrder) {
        if (!m_webReOrder) {
            Outside::RegisterCustomerLinks();
            m_webReOrder = CustEntryH2::CreateObjectShown<Outside::TopaziteC1>(Outside::kTopaziteC1);
        }
        CustEntryH2::Made(m_webReOrder).StoreCD = c.STORE_CD();
        m_webReOrder->UniqueKey = c.UNIQUE_KEY();
        m_webReOrder->HistoryNo = exam->HISTORY_NO();
        if (m_webReOrder->puf_ReOrder() < 0)
            msg(QStringLiteral("20047"));
        return;
    }
    if (!m_reOrder) {
        Outside::RegisterCustomerLinks();
        m_reOrder = CustEntryH2::CreateObjectShown<Outside::GarnetC2>(Outside::kGarnetC2);
    }
    CustEntryH2::Made(m_reOrder).StoreNo = c.STORE_CD();
    m_reOrder->UniqueKey = c.UniqueKey().toDouble();
    m_reOrder->HistoryNo = qint16(exam->HISTORY_NO());
    if (m_reOrder->DBUpdate() != 0)
        msg(QStringLiteral("20047"));
}

// The component sets the chosen picture's name into the examination. A
// name that does not lead to a goods picture (another shape, or no such
// file) is not taken: the examination keeps its picture and the failure is
// reported.
void CustEntryF6::prs_PicSlt()
{
    Outside::JasperC1& pictures = goodsPictures();
    const auto exam = shownExam();
    // The old name is noted before the dialog, which writes the new one straight into the
    // examination.
    const QString before = exam ? exam->YOBI3() : QString();
    if (pictures.Show_List() != 0)
        return;
    const auto chosen = shownExam();
    if (!chosen)
        return;
    const QString file = CustEntryH3::PictureFile(pictures.JpgPath(), chosen->YOBI3(), true);
    const QPixmap picture = file.isEmpty() || !QFileInfo(file).isFile() ? QPixmap() : QPixmap(file);
    // An unreadable image gives a null pixmap too, so it is refused just like a missing file. The
    // error thrown here reaches the guard around the key.
    if (picture.isNull()) {
        chosen->setYOBI3(before);
        throw Platform::ComError(Platform::errFileNotFound, Platform::FileNotFoundText());
    }
    imgFacePic->setPixmap(picture);
    imgFacePic->setProperty("file", file);
    chosen->setChangeDataFLG(true);
    m_memory.facePicReset = false;
    auto& c = *m.puob_CustStore;
    // Only a filled key is set aside. On a second choice the customer's key is already empty, and
    // without the test the saved one would be lost. prs_Delete gives it back.
    if (!c.LYRA_KEY().isEmpty())
        m_memory.savedLyraKey = c.LYRA_KEY();
    c.setLYRA_KEY(QString());
}

void CustEntryF6::prs_PicHis()
{
    if (!m_pictureHistory) {
        Outside::RegisterCustomerLinks();
        m_pictureHistory = CustEntryH2::CreateObjectShown<Outside::KyaniteC1>(Outside::kKyaniteC1);
    }
    auto& c = *m.puob_CustStore;
    CustEntryH2::Made(m_pictureHistory).StoreCodeL = c.STORE_CD();
    m_pictureHistory->UserUQKeyL = c.UNIQUE_KEY();
    m_pictureHistory->KanaNM = lbl_KanaNM->text();
    m_pictureHistory->KanjiNM = lbl_KanjiNM->text();
    if (m_pictureHistory->Show_List() != 0)
        msg(QStringLiteral("14028"));
}

// ---- checks before the screen is taken --------------------------------------------

bool CustEntryF6::additionRule()
{
    // Under this company setting the addition is checked by InputCheck_ADD instead of the usual
    // check. The setting is read at every call.
    return Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000011");
}

// A power that is out of range or not a number stops the check with the
// field's own message, so none is stored empty behind the clerk. A power
// off its step (a sphere of 1.10) shows its message and is kept as typed.
qint32 CustEntryF6::prf_InputCheck()
{
    if (examDateRefused(txt_KenganDate))
        return -1;
    const QString store = txt_ToriTenpoCD->text().trimmed();
    if (examStoreRefused(txt_ToriTenpoCD, Common::Format(store.toInt(), QStringLiteral("000"))))
        return -1;
    // The store is demanded only when something else in the header has been entered, so an
    // untouched page passes without one.
    const bool headerUsed = !txt_DenpyoNO->text().isEmpty() || !txt_UsePurpose->text().isEmpty() ||
                            !txt_Tuning->Text().isEmpty() || !txt_PurDistance->Text().isEmpty() ||
                            !txt_KenganDate->Text().isEmpty() || !txt_IntroducerCD->text().isEmpty() ||
                            !txt_ChargeCD[0]->text().isEmpty() || !txt_ChargeCD[1]->text().isEmpty() ||
                            !txt_ChargeCD[2]->text().isEmpty();
    if (storeMissing(txt_ToriTenpoCD, headerUsed))
        return -1;
    for (int i = 1; i <= 3; ++i)
        if (checkRefused(txt_NomalSight[i]->InputCheck())) {
            focusOn(txt_NomalSight[i]);
            return -1;
        }
    auto check = [](Field* e, int col) {
        return checkRefused(col == cADD && additionRule() ? e->InputCheck_ADD() : e->InputCheck()) ? -1 : 0;
    };
    // The value in the open editor is not in the grid yet. It is checked by itself and then
    // written to its cell, so that the grid check below sees it.
    if (Field* e = activeEditor()) {
        if (check(e, editorColumn(e)) < 0) {
            e->TextHanten();
            return -1;
        }
        closeEditor(e);
    }
    std::vector<int> cols;
    for (int col = cSight; col <= cEyePoint; ++col)
        cols.push_back(col);
    if (!gridValuesPass(cols, [this](int col) { return m_editor[col]; },
                        [](const QString& cell) { return Common::IsNumeric(cell); }, check))
        return -1;
    QString remarks = txt_Remarks->text();
    // The limit is in bytes, and a Japanese character can take two, so counting characters would
    // allow too much.
    if (Common::LenB(remarks) > 100)
        txt_Remarks->setText(Common::LeftB(remarks, 100));
    return 0;
}

// Writes the one cell being edited into the grid. activeEditor leaves out the direction combo,
// hence the second branch.
void CustEntryF6::commitEditors()
{
    if (Field* e = activeEditor())
        closeEditor(e);
    else if (cmb_WAY->isVisible())
        closeEditor(cmb_WAY);
}

// A tab change also takes the goods line being typed into the sale.
void CustEntryF6::commitForTabChange()
{
    commitEditors();
    ocx_Uriage->Kakutei();
}

// ---- the prescription grid ----------------------------------------------------------

void CustEntryF6::prs_GridInit()
{
    // The flag keeps prs_EditBoxSet from opening an editor while the grid is being set up.
    prbl_Processing = true;
    grd_Dosu->setColAlignment(cWAY, Platform::FlexGrid::flexAlignCenterCenter);
    // SPH, then CYL to the eye point 15 twips inside their headings.
    initPrescriptionGrid(2325 / 8 - 5, {855, 795, 600, 570, 690, 465, 735, 660, 585, 585, 825});
    prbl_Processing = false;
}

void CustEntryF6::prs_GridLineClear(int line)
{
    const int row = line >= 2 && line <= 4 ? (line - 1) * 2 : 0;
    for (int r = row; r <= row + 1; ++r)
        for (int c : {2, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
            grd_Dosu->setTextMatrix(r, c, QString());
}

int CustEntryF6::editorColumn(QWidget* w) const
{
    if (w == cmb_WAY)
        return cWAY;
    for (int c = 0; c < 17; ++c)
        if (m_editor[c] && m_editor[c] == w)
            return c;
    return -1;
}

InputFieldCtl::InputFieldU5* CustEntryF6::activeEditor() const
{
    QWidget* a = activeControl();
    const int c = editorColumn(a);
    return c >= 0 && c != cWAY && a->isVisible() ? m_editor[c] : nullptr;
}

void CustEntryF6::prs_EditBoxSet()
{
    // The call is queued, so the focus may have moved on by the time it runs; then no editor
    // opens.
    if (prbl_Processing || !grd_Dosu->hasFocus())
        return;
    int row = grd_Dosu->Row();
    const int col = grd_Dosu->Col();
    if (!kindDefined(row / 2 + 1)) {
        focusNextChild();
        return;
    }
    QWidget* editor = col == cWAY ? static_cast<QWidget*>(cmb_WAY) : (col >= 0 && col < 17 ? m_editor[col] : nullptr);
    if (!editor)
        return;
    const QRect cell = editorCell(row, col, Frame1);
    // The row is noted on the editor itself, because the grid's current row may change before the
    // value is written back.
    editor->setProperty("editRow", row);
    if (editor == cmb_WAY) {
        cmb_WAY->setGeometry(cell.x(), cell.y(), cell.width(), cmb_WAY->height());
        const QString t = grd_Dosu->TextMatrix(row, col);
        int index = -1;
        for (int i = 0; i < 4; ++i)
            if (t == kDirections[i])
                index = i;
        cmb_WAY->setCurrentIndex(index);
    } else {
        auto* f = m_editor[col];
        f->setGeometry(cell);
        f->setText(grd_Dosu->TextMatrix(row, col));
    }
    // The editor must be visible before it is given the focus; a hidden control would not take it.
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void CustEntryF6::closeEditor(QWidget* editor)
{
    const int col = editorColumn(editor);
    // An editor may be closed by a check and again when it loses the focus. The second call finds
    // it hidden and writes nothing.
    if (col < 0 || !editor->isVisible())
        return;
    prs_FuncKeyReset();
    const int row = editor->property("editRow").toInt();
    grd_Dosu->setTextMatrix(row, col, editor == cmb_WAY ? cmb_WAY->currentText() : m_editor[col]->Text());
    if (editor == cmb_WAY)
        cmb_WAY->setCurrentIndex(-1);
    editor->hide();
}

void CustEntryF6::prs_DosuFuncKeySet(QWidget* editor)
{
    keyBar()->setButtonCaption(2, QStringLiteral("02 以下略"));
    const int col = editorColumn(editor);
    const bool acuity = col == cSight || col == cSightRL;
    // The acuity editors leave key 5 its caption and only switch it off.
    if (!acuity)
        keyBar()->setButtonCaption(5, QStringLiteral("05 行内略"));
    enableKey(5, !acuity);
    // Keys 9 and 10 copy from the right eye, so they make sense on left-eye rows only. In the
    // acuity columns key 10 is not switched on, since prs_LineSame copies from SPH onward.
    const bool left = isLeftRow(editor->property("editRow").toInt());
    // With goods pictures, keys 9 and 10 copy from the right eye on a
    // left-eye row and are the picture keys elsewhere.
    if (m_genbutsu) {
        keyBar()->setButtonCaption(9, left ? m_key9Caption : kKey9Picture);
        keyBar()->setButtonCaption(10, left ? m_key10Caption : kKey10Pictures);
    }
    if (left) {
        enableKey(9, true);
        if (!acuity)
            enableKey(10, true);
        else if (m_genbutsu)
            enableKey(10, false);
    }
    keepDeleteModeKeys();
}

void CustEntryF6::gotFocus(QWidget* field)
{
    if (!gridArrivalQuiet(field))
        focusKeys(field);
    keepDeleteModeKeys();
}

// In delete mode the history is only looked at: whatever the page or the
// field, key 12 alone is on.
void CustEntryF6::keepDeleteModeKeys()
{
    if (m.pulg_SyoriKBN != kbn_Delete)
        return;
    for (int key = 1; key <= 11; ++key)
        enableKey(key, false);
}

void CustEntryF6::focusKeys(QWidget* field)
{
    if (field == grd_Dosu) {
        // Queued so that the grid's own focus change is finished before an editor takes the focus
        // from it.
        QMetaObject::invokeMethod(this, [this] { guard(QStringLiteral("grd_Dosu_GotFocus"), [&] { prs_EditBoxSet(); }); },
                                  Qt::QueuedConnection);
        return;
    }
    if (editorColumn(field) >= 0) {
        if (auto* f = qobject_cast<Field*>(field))
            selectOnEntry(f);
        prs_DosuFuncKeySet(field);
        return;
    }
    if (field == txt_DenpyoNO) {
        slipFieldFocus(txt_DenpyoNO, true);
        return;
    }
    // In the quality guarantee ID, keys 9 and 10 are the copy keys again.
    if (field == txt_LensColor[2] && m_genbutsu) {
        keyBar()->setButtonCaption(9, m_key9Caption);
        keyBar()->setButtonCaption(10, m_key10Caption);
    }
    if (isCodeField(field)) {
        // The look-up key for the code fields.
        keyBar()->setButtonCaption(4, QStringLiteral("04 参照"));
        enableKey(4, editing());
    }
    if (field == txt_Remarks) {
        // The fields on either side of the grid set it back to its first cell, so the next arrival
        // starts at the top.
        grd_Dosu->setRow(0);
        grd_Dosu->setCol(cSight);
    }
    for (Field* f : {txt_NomalSight[1], txt_NomalSight[2], txt_NomalSight[3], txt_PurDistance, txt_Tuning})
        if (field == f)
            selectOnEntry(f);
    if (field == txt_NomalSight[3]) {
        grd_Dosu->setRow(0);
        grd_Dosu->setCol(cSight);
    }
    // The lens data and the remarks take what is typed in place of their
    // text; the code fields keep the caret where it comes.
    for (QLineEdit* e : {txt_LensColor[1], txt_Noudo[1], txt_NoudoUd[1], txt_LensColor[2], txt_Noudo[2],
                         txt_NoudoUd[2], txt_Remarks})
        if (field == e)
            Platform::SelectOnEntry(e);
    if (field == ocx_Uriage)
        goodsFocus(true);
}

void CustEntryF6::lostFocus(QWidget* field)
{
    leaveKeys(field);
    keepDeleteModeKeys();
}

void CustEntryF6::leaveKeys(QWidget* field)
{
    if (editorColumn(field) >= 0) {
        closeEditor(field);
        return;
    }
    if (field == txt_DenpyoNO) {
        slipFieldFocus(txt_DenpyoNO, false);
        return;
    }
    if (field == ocx_Uriage) {
        goodsFocus(false);
        return;
    }
    if (field == txt_LensColor[2]) {
        if (m_genbutsu) {
            keyBar()->setButtonCaption(9, kKey9Picture);
            keyBar()->setButtonCaption(10, kKey10Pictures);
        } else {
            enableKey(9, false);
            enableKey(10, false);
        }
        return;
    }
    if (field == txt_Noudo[1] || field == txt_NoudoUd[1]) {
        QLineEdit* partner = field == txt_Noudo[1] ? txt_Noudo[2] : txt_NoudoUd[2];
        const QString t = static_cast<QLineEdit*>(field)->text();
        // Clearing the first density must clear the hidden second one too; otherwise fillScreen
        // would move the old value into the empty field at the next display.
        if (t.isEmpty() || (Common::IsNumeric(t) && t.toInt() == 0))
            partner->clear();
        return;
    }
    if (field == txt_ToriTenpoCD) {
        storeLeft();
        return;
    }
    if (isCodeField(field))
        prs_SansyoKeyOff();
    // An unknown code 123 becomes 0000123; one that is not a number stays as typed.
    for (int i = 0; i < 3; ++i)
        if (field == txt_ChargeCD[i]) {
            // A staff code the master does not hold stays, zero-padded and
            // without a name.
            if (!showStaffName(i) && Common::IsNumeric(txt_ChargeCD[i]->text()))
                txt_ChargeCD[i]->setText(
                    Common::Format(txt_ChargeCD[i]->text().toLongLong(), QStringLiteral("0000000")));
        }
    // A code the list does not hold stays, written in four digits and
    // without a name.
    if (field == txt_IntroducerCD || field == txt_UsePurpose) {
        auto* e = static_cast<QLineEdit*>(field);
        const QString code = e->text().trimmed();
        // An unknown code 7 is written 0007, the same form prs_Sansyo gives a chosen one.
        if (!showCodeName(e) && Common::IsNumeric(code))
            e->setText(Common::Format(code.toLongLong(), QStringLiteral("0000")));
    }
}

// Leaving the store code: under the company "000001" a store other than
// this terminal's own is asked about; Cancel takes the clerk back to it.
// The settings are read at every leave.
void CustEntryF6::storeLeft()
{
    prs_SansyoKeyOff();
    showCodeName(txt_ToriTenpoCD);
    const QString code = txt_ToriTenpoCD->text().trimmed();
    // Both sides are brought to three digits before comparing, so 7 and 007 count as the same
    // store.
    if (Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000001") && Common::IsNumeric(code) &&
        Common::Format(code, QStringLiteral("000")) !=
            Common::Format(Platform::Settings::Common(QStringLiteral("termcd")), QStringLiteral("000"))) {
        if (Platform::MsgBox(QStringLiteral("入力した店舗ｺｰﾄﾞが自店舗ｺｰﾄﾞと異なりますがよろしいですか？"),
                             Platform::vbOKCancel | Platform::vbDefaultButton2,
                             QStringLiteral("顧客登録自店舗確認")) == Platform::vbCancel) {
            // The focus is already on its way to another field here, so the return is put off
            // until that move is done.
            QTimer::singleShot(0, txt_ToriTenpoCD, [this] { focusOn(txt_ToriTenpoCD); });
            return;
        }
    }
    prs_SansyoKeyOff();
}

// The name of the store, purpose or introducer code in the box beside it;
// false (and no name) when the code is no number or its master does not
// hold it.
bool CustEntryF6::showCodeName(QLineEdit* field)
{
    QLabel* name = field == txt_ToriTenpoCD ? lbl_ToriTenpoNM : field == txt_UsePurpose ? lbl_UsePurposeNM
                                                                                          : lbl_IntroducerNM;
    name->clear();
    QString code = field->text().trimmed();
    if (!Common::IsNumeric(code))
        return false;
    if (field == txt_ToriTenpoCD) {
        Outside::MasterLibC2 stores;
        if (stores.GetMSTORE(code) != 0)
            return false;
        name->setText(stores.STORE_NM());
        return true;
    }
    Outside::MasterLibC6 codes;
    // The use purpose is looked up in code list 35, the introducer in list 36; prs_Sansyo offers
    // the same two.
    if (codes.GetDETAIL(field == txt_UsePurpose ? 35 : 36, code) != 0)
        return false;
    name->setText(codes.D_DETAIL_NM());
    return true;
}

bool CustEntryF6::isCodeField(QWidget* field) const
{
    return field && (field == txt_ToriTenpoCD || field == txt_UsePurpose || field == txt_IntroducerCD ||
                     field == txt_ChargeCD[0] || field == txt_ChargeCD[1] || field == txt_ChargeCD[2]);
}

bool CustEntryF6::showStaffName(int i)
{
    const QString code = txt_ChargeCD[i]->text().trimmed();
    Outside::MasterLibC4 staff;
    const bool found = !code.isEmpty() && staff.GetMCHARGE(code) == 0;
    lbl_ChargeNM[i]->setText(found ? staff.CHARGE_NM() : QString());
    return found;
}

// The focused field decides which list opens. An answer of 0 means an entry was chosen: it fills
// the code and the name and moves on. Any other answer leaves the field alone.
void CustEntryF6::prs_Sansyo()
{
    QWidget* field = activeControl();
    if (!field)
        return;
    if (field == txt_DenpyoNO) {
        pickHistoryPage(1, m.puob_CustStore->GLASS()->Count(), [this](int page) { prs_MoveHistoryTo(page); });
        return;
    }
    if (field == txt_ToriTenpoCD) {
        Outside::MasterLibC2 stores;
        if (stores.GetMSTORE_List() == 0) {
            txt_ToriTenpoCD->setText(stores.STORE_CD());
            lbl_ToriTenpoNM->setText(stores.STORE_NM());
            nextControl();
        }
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (field == txt_ChargeCD[i]) {
            Outside::MasterLibC4 staff;
            const int rr = staff.GetMCHARGE_List();
            if (rr == 0) {
                txt_ChargeCD[i]->setText(staff.CHARGE_CD());
                lbl_ChargeNM[i]->setText(staff.CHARGE_NM());
                nextControl();
            }
            return;
        }
    if (field == txt_IntroducerCD || field == txt_UsePurpose) {
        Outside::MasterLibC6 codes;
        if (codes.GetDETAIL_List(field == txt_UsePurpose ? 35 : 36) == 0) {
            static_cast<QLineEdit*>(field)->setText(
                Common::Format(codes.D_DETAIL_NO().toLongLong(), QStringLiteral("0000")));
            (field == txt_UsePurpose ? lbl_UsePurposeNM : lbl_IntroducerNM)->setText(codes.D_DETAIL_NM());
            nextControl();
        }
        return;
    }
    if (field == ocx_Uriage)
        ocx_Uriage->SansyoList();
}

void CustEntryF6::editorKeyDown(int column, int& keyCode, int shift)
{
    Field* e = m_editor[column];
    if (keyCode == 9 || keyCode == 13) {
        // The check runs without its message, because takeEditorValue receives the result and
        // decides whether the walk goes on. The messages have to be switched on again for the
        // other checks.
        e->setErrMsgDsp(false);
        const emCheckRet r = column == cADD && additionRule() ? e->InputCheck_ADD() : e->InputCheck();
        e->setErrMsgDsp(true);
        const bool back = keyCode == 9 && (shift & 1);
        // Clearing the code marks the key as used, so the editor does not act on it as well; the
        // direction of the walk was read just before.
        keyCode = 0;
        if (takeEditorValue(e, column, r))
            walkAfterKey(back, QStringLiteral("prs_DosuKeyDown"));
        return;
    }
    if (keyCode == 33 || keyCode == 34)
        editorPageKey(e, keyCode, column == cADD && additionRule());
}

void CustEntryF6::wayKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        cmb_WAY->setCurrentIndex(-1);
        return;
    }
    const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Backtab ||
                      (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    grd_Dosu->setText(cmb_WAY->currentText());
    grd_Dosu->setTextMatrix(cmb_WAY->property("editRow").toInt(), cWAY, cmb_WAY->currentText());
    // Moves to the column before or after and gives the grid the focus, which opens the editor of
    // that cell. Esc goes back like Shift+Tab.
    grd_Dosu->setCol(back ? cWAY - 1 : cWAY + 1);
    grd_Dosu->setFocus(Qt::OtherFocusReason);
}

// Returning true uses the key up. The order of the tests is needed: the tab strip, the cell
// editors and the direction combo have their own rules and must be asked before the general ones
// for Page Up, Page Down and Enter.
bool CustEntryF6::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == tab_Control) {
            if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) {
                guard(QStringLiteral("tab_Control_KeyDown"), [&] { toTabStrip(false); });
                return true;
            }
            return HistoryFormBase::eventFilter(watched, event);
        }
        // Tab and Shift+Tab in an open editor go through its check and walk
        // the cells: while an editor is open the Tab order reaches none of
        // the other fields. Every other key is the editor's own.
        for (const auto& [col, name] : glasses_layout::kEditors)
            if (watched == m_editor[col]->focusProxy()) {
                int shift = 0;
                if (!tabKey(k, shift))
                    return HistoryFormBase::eventFilter(watched, event);
                int keyCode = 9;
                guard(m_editor[col]->objectName() + QStringLiteral("_KeyDown"),
                      [&] { editorKeyDown(col, keyCode, shift); });
                return true;
            }
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == cmb_WAY) {
            // Only the keys that leave or empty the combo are taken; arrows and letters stay with
            // it to choose a direction.
            if (k->key() == Qt::Key_Delete || enter || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
                k->key() == Qt::Key_Escape) {
                guard(QStringLiteral("cmb_WAY_KeyDown"), [&] { wayKey(k); });
                return true;
            }
            return false;
        }
        if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) {
            // From an ordinary field the tab strip is reached with the page's checks, unlike from
            // a naked sight.
            guard(QStringLiteral("Form_KeyDown"), [&] { toTabStrip(true); });
            return true;
        }
        if (enter && watched == txt_DenpyoNO) {
            guard(QStringLiteral("txt_DenpyoNO_KeyPress"), [&] { txt_DenpyoNO_KeyPress(); });
            return true;
        }
        // The grid is left out, as Enter there belongs to the walk over its cells.
        if (enter && watched != grd_Dosu) {
            nextControl();
            return true;
        }
        // The remarks take at most 100 bytes.
        if (watched == txt_Remarks && HistoryLayout::KeyPastByteLimit(txt_Remarks, k, 100))
            return true;
    }
    return HistoryFormBase::eventFilter(watched, event);
}

void CustEntryF6::prs_Ryaku()
{
    if (editorColumn(activeControl()) < 0)
        return;
    Platform::Hourglass wait;
    prs_NextLine();
}

void CustEntryF6::prs_ItemSame()
{
    Platform::Hourglass wait;
    QWidget* a = activeControl();
    const int col = editorColumn(a);
    if (col >= 0) {
        const int row = a->property("editRow").toInt();
        // Only a left-eye cell has a source, the row just above it: row 3 copies from row 2.
        if (!isLeftRow(row))
            return;
        const QString right = grd_Dosu->TextMatrix(row - 1, col);
        if (a == cmb_WAY) {
            int index = -1;
            for (int i = 0; i < 4; ++i)
                if (right == kDirections[i])
                    index = i;
            cmb_WAY->setCurrentIndex(index);
        } else {
            m_editor[col]->setText(right);
        }
        prs_NextCell();
        return;
    }
    if (a == txt_Noudo[2])
        txt_Noudo[2]->setText(txt_Noudo[1]->text());
    if (a == txt_NoudoUd[2])
        txt_NoudoUd[2]->setText(txt_NoudoUd[1]->text());
    if (a == txt_Noudo[1] || a == txt_Noudo[2] || a == txt_NoudoUd[1] || a == txt_NoudoUd[2] ||
        a == txt_LensColor[1] || a == txt_LensColor[2])
        nextControl();
}

void CustEntryF6::prs_LineSame()
{
    Platform::Hourglass wait;
    QWidget* a = activeControl();
    // In the left-eye lens data (the quality guarantee ID) both densities
    // take the right eye's; the clerk goes on to the naked sights.
    for (int i = 1; i <= 2; ++i)
        if (a && (a == txt_LensColor[i] || a == txt_Noudo[i] || a == txt_NoudoUd[i])) {
            if (i == 2) {
                txt_Noudo[2]->setText(txt_Noudo[1]->text());
                txt_NoudoUd[2]->setText(txt_NoudoUd[1]->text());
                focusOn(txt_NomalSight[1]);
            }
            return;
        }
    const int col = editorColumn(a);
    // The acuity columns lie before SPH, so the key does nothing there and they are not copied.
    if (col >= cSPH) {
        const int row = a->property("editRow").toInt();
        if (!isLeftRow(row))
            return;
        for (int c = cSPH; c <= cEyePoint; ++c)
            grd_Dosu->setTextMatrix(row, c, grd_Dosu->TextMatrix(row - 1, c));
        // The open editor has to take the copied value as well, or closing it would write its old
        // text over the cell just filled.
        if (a == cmb_WAY) {
            cmb_WAY->setCurrentIndex(-1);
            for (int i = 0; i < 4; ++i)
                if (grd_Dosu->TextMatrix(row - 1, cWAY) == kDirections[i])
                    cmb_WAY->setCurrentIndex(i);
        } else {
            m_editor[col]->setText(grd_Dosu->TextMatrix(row - 1, col));
        }
        prs_NextLine();
    }
}

} // namespace CustEntryLib
