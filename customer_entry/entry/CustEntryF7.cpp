/*
 * Runs the page on which a customer's contact-lens examinations are entered, one examination per
 * page, with its goods slip, keratometry, naked sights and up to four prescriptions in a grid. The
 * records live in the shared customer store: fillScreen copies the current page's examination to
 * the fields, and takeScreen writes them back. Before the page is left for another,
 * prf_InputCheck, commitEditors and prs_GetDisplay must run in that order, because an open cell
 * editor holds text the grid does not have yet. The function keys are dispatched on their number,
 * the mode and the caption shown at that moment, so the code that sets captions also decides what
 * a key does. Focus events open and close the cell editors and switch those keys.
 */
#include "CustEntryF7.h"

#include "Clock.h"
#include "Conversions.h"
#include "CustEntryC3.h"
#include "CustEntryF3.h"
#include "CustEntryH2.h"
#include "CustEntryH3.h"
#include "CustSalesU1.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "HistoryLayout.h"
#include "Format.h"
#include "InputFieldU3.h"
#include "InputFieldU5.h"
#include "InputMethodOff.h"
#include "SelectOnEntry.h"
#include "MasterLib.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "Report.h"
#include "Sjis.h"
#include "TextGate.h"
#include "MasterRecords.h"

#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace CustEntryLib {

using CustStoreLib::CustStoreC7;
using CustStoreLib::CustStoreC9;
using InputFieldCtl::emCheckRet;

namespace {


// Grid columns of the values of a slot.
enum ContactCol { colSight = 2, colSightRL = 4, colBC = 6, colP, colSIZ, colC, colAX, colADD };
// The gaps in these numbers (0, 1, 3, 5) are grid columns without an editor. The clearing, the
// entry order, the key filter and the final value check all walk this list, so a new value column
// has to be added here and in kEditors.
const int kValueCols[8] = {colSight, colSightRL, colBC, colP, colSIZ, colC, colAX, colADD};

// Grid rows count from 0 and come in pairs: the even row is the right eye, the odd row below it
// the left eye of the same slot.
bool leftEyeRow(int row) { return row % 2 == 1; }
// Rows 0 to 7 give slots 1 to 4: row 5 gives 5 / 2 + 1 = 3. A row outside the grid gives 0, which
// slotInUse refuses.
int slotOfRow(int row) { return row >= 0 && row <= 7 ? row / 2 + 1 : 0; }
bool sightColumn(int col) { return col == colSight || col == colSightRL; }

// These captions double as state: keyClick and prs_SetHistoryKeys compare the text on the key bar
// with them, so changing a caption in one place alone would send a key down another branch.
const QString kHardCopy = QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ");
const QString kSkipRest = QStringLiteral("02 以下略");
const QString kLineEdit = QStringLiteral("02 行編集");
const QString kDelete = QStringLiteral("03 削除");
const QString kDeleteLine = QStringLiteral("03 行削除");
const QString kLookUp = QStringLiteral("04 参照");
const QString kPicker = QStringLiteral("04 履歴参照");
const QString kReOrder = QStringLiteral("04 再手配");
const QString kImport = QStringLiteral("05 取込み");
const QString kOmitRow = QStringLiteral("05 行内略");
const QString kAdd = QStringLiteral("06 追加");

// An editor's check that leaves the value it read (a number typed without a
// point in hundredths) as it is: the cell takes that text, and only the
// box's own Enter check puts it in the display format.
class FormatHeld {
public:
    // m_editor and m_format are initialized in the order they are declared, so the format is saved
    // before the body empties it.
    explicit FormatHeld(InputFieldCtl::InputFieldU5* editor) : m_editor(editor), m_format(editor->FormatString())
    {
        m_editor->setFormatString(QString());
    }
    // Puts the format back on each way out of the scope, early returns and exceptions included.
    ~FormatHeld() { m_editor->setFormatString(m_format); }
    // A copy would put the format back a second time, at the end of some other scope.
    FormatHeld(const FormatHeld&) = delete;
    FormatHeld& operator=(const FormatHeld&) = delete;

private:
    InputFieldCtl::InputFieldU5* m_editor;
    QString m_format;
};

// The staff master, read as the other masters are.
class ChargeReader : public Outside::MasterReader {
public:
    // Answers 0 when the code is in the master. The name is then read with Value, as knownCode
    // does.
    int Get(const QString& code)
    {
        return readRow([&code](Ado::Connection& cn) { return MasterRecords::Staff(cn, code); });
    }
    // Answers 0 when an entry was chosen, with its code written through the pointer; the name has
    // to be looked up afterwards.
    int List(QString* code)
    {
        return pickCode(&MasterRecords::StaffList,
                        QStringLiteral("CHARGE_CD"), QStringLiteral("CHARGE_NM"), QStringLiteral("担当者"), code);
    }
};

} // namespace

namespace contact_layout {

// The controls as designed after the examination header, in the order
// they are made.
using HistoryLayout::Placement;
using enum HistoryLayout::Kind;
using namespace HistoryLayout;  // flags and lens switches
// Shared by the keratometry, sight, BC, SIZ and ADD fields, whose ranges start at 0; the power and
// cylinder fields, which take negative values, do not use it.
constexpr unsigned kSightOff = InputMinus | InputPlus | OutputZero;
// Used by the axis fields, which run from 0 to 360 with no display format.
constexpr unsigned kWholeOff = InputMinus | InputPlus | InputComma | InputMode | OutputZero;
// buildControls fetches controls by the names in this table, so a row renamed here must be renamed
// there. Rows with a null name are plain captions that no code needs to reach. The cell editors
// start at 0, 0 and hidden, because prs_SetDosuEditor gives them their place each time one opens.
const Placement kLayout[] = {

    {Label, "Frame1", nullptr, 120, 480, 960, 300, "紹介者"},
    {Code, "Frame1", "txt_IntroducerCD", 1080, 480, 720, 300, nullptr, 4},
    {Label, "Frame1", nullptr, 4920, 480, 960, 300, "使用目的"},
    {Code, "Frame1", "txt_UsePurpose", 5880, 480, 720, 300, nullptr, 4},
    {Label, "Frame1", nullptr, 9720, 480, 960, 300, "担当医"},
    {Code, "Frame1", "ocx_DoctorCD", 10680, 480, 720, 300, nullptr, 4},

    {Label, "Frame1", nullptr, 120, 900, 960, 300, "検眼担当"},
    {Code, "Frame1", "txt_ChargeCD_1", 1080, 900, 1200, 300, nullptr, 7, Digits},
    {Label, "Frame1", nullptr, 4920, 900, 960, 300, "販売担当"},
    {Code, "Frame1", "txt_ChargeCD_0", 5880, 900, 1200, 300, nullptr, 7, Digits},

    {Sales, "Frame1", "ocx_Uriage", 120, 1320, 14880, 3300},

    // Keratometry and naked sights.
    {Label, "Frame1", "lbl_Kerat_0", 600, 4740, 840, 300, "HK", 0, Centered},
    {Label, "Frame1", "lbl_Kerat_1", 1500, 4740, 840, 300, "VK", 0, Centered},
    {Label, "Frame1", "lbl_Kerat_2", 2400, 4740, 840, 300, "AX", 0, Centered},
    {Label, "Frame1", "lbl_Kerat_3", 3300, 4740, 840, 300, "AVG", 0, Centered},
    {Label, "Frame1", nullptr, 5040, 4740, 2700, 300, "裸眼視力", 0, Centered},
    {Label, "Frame1", "lbl_KeratEye_1", 240, 5070, 300, 300, "Ｒ"},
    {Lens, "Frame1", "txt_HK_1", 600, 5070, 840, 300, nullptr, 4, 0, {0, 9.99f, "0.00", kSightOff, EnterSendTabKey}},
    {Lens, "Frame1", "txt_VK_1", 1500, 5070, 840, 300, nullptr, 4, 0, {0, 9.99f, "0.00", kSightOff, EnterSendTabKey}},
    {Lens, "Frame1", "txt_LensAX_1", 2400, 5070, 840, 300, nullptr, 3, 0, {0, 360, "", kWholeOff, EnterSendTabKey}},
    {Label, "Frame1", "lbl_AGV_1", 3300, 5070, 840, 300, "", 0, Centered},
    {Label, "Frame1", "lbl_KeratEye_2", 240, 5400, 300, 300, "Ｌ"},
    {Lens, "Frame1", "txt_HK_2", 600, 5400, 840, 300, nullptr, 4, 0, {0, 9.99f, "0.00", kSightOff, EnterSendTabKey}},
    {Lens, "Frame1", "txt_VK_2", 1500, 5400, 840, 300, nullptr, 4, 0, {0, 9.99f, "0.00", kSightOff, EnterSendTabKey}},
    {Lens, "Frame1", "txt_LensAX_2", 2400, 5400, 840, 300, nullptr, 3, 0, {0, 360, "", kWholeOff, EnterSendTabKey}},
    {Label, "Frame1", "lbl_AGV_2", 3300, 5400, 840, 300, "", 0, Centered},
    {Label, "Frame1", "lbl_NomalEye_1", 5040, 5070, 840, 300, "Ｒ", 0, Centered},
    {Lens, "Frame1", "txt_NomalSight_1", 5040, 5400, 840, 300, nullptr, 4, Quiet,
     {0, 2.55f, "0.00", kSightOff, EnterSendTabKey}},
    {Label, "Frame1", "lbl_NomalEye_2", 5940, 5070, 840, 300, "Ｌ", 0, Centered},
    {Lens, "Frame1", "txt_NomalSight_2", 5940, 5400, 840, 300, nullptr, 4, Quiet,
     {0, 2.55f, "0.00", kSightOff, EnterSendTabKey}},
    {Label, "Frame1", "lbl_NomalEye_3", 6840, 5070, 840, 300, "両", 0, Centered},
    {Lens, "Frame1", "txt_NomalSight_3", 6840, 5400, 840, 300, nullptr, 4, Quiet,
     {0, 2.55f, "0.00", kSightOff, EnterSendTabKey}},

    // The prescription grid with its headings and kind slots.
    {Label, "Frame1", "lbl_KindName_0", 120, 5820, 2550, 300, "検眼種"},
    {Label, "Frame1", "lbl_KindName_1", 120, 6270, 2550, 300, "処方１"},
    {Label, "Frame1", "lbl_KindName_2", 120, 6870, 2550, 300, "処方２"},
    {Label, "Frame1", "lbl_KindName_3", 120, 7470, 2550, 300, "処方３"},
    {Label, "Frame1", "lbl_KindName_4", 120, 8070, 2550, 300, "処方４"},
    {Label, "Frame1", "lbl_ContactSight", 3060, 5820, 1830, 300, "矯正視力", 0, Centered},
    {Label, "Frame1", "lbl_BC", 4905, 5820, 825, 300, "BC", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_1", 5730, 5820, 900, 300, "P", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_2", 6630, 5820, 705, 300, "SIZ", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_3", 7335, 5820, 810, 300, "C", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_4", 8145, 5820, 615, 300, "AX", 0, Centered},
    {Label, "Frame1", "lbl_Dosu_5", 8760, 5820, 705, 300, "ADD", 0, Centered},
    {Grid, "Frame1", "grd_Dosu", 2760, 6120, 6690, 2460},
    // One editor per value column, floated over the cell it edits.
    {Lens, "Frame1", "txt_ContactSight", 0, 0, 600, 300, nullptr, 4, Hidden, {0, 2.55f, "0.00", kSightOff, 0}},
    {Lens, "Frame1", "txt_SightRL", 0, 0, 600, 300, nullptr, 4, Hidden, {0, 2.55f, "0.00", kSightOff, 0}},
    {Lens, "Frame1", "txt_BC", 0, 0, 600, 300, nullptr, 4, Hidden, {0, 9.99f, "0.00", kSightOff, 0}},
    {Lens, "Frame1", "txt_P", 0, 0, 600, 300, nullptr, 6, Hidden,
     {-99.75f, 99.75f, "+0.00;-0.00;+0.00", 0, MiddleDosuCheck}},
    {Lens, "Frame1", "txt_SIZ", 0, 0, 600, 300, nullptr, 4, Hidden, {0, 99.9f, "0.0", kSightOff, 0}},
    {Lens, "Frame1", "txt_C", 0, 0, 600, 300, nullptr, 5, Hidden,
     {-9.75f, 9.75f, "+0.00;-0.00", OutputZero, MiddleDosuCheck}},
    {Lens, "Frame1", "txt_cntAX", 0, 0, 600, 300, nullptr, 3, Hidden, {0, 360, "", kWholeOff, 0}},
    {Lens, "Frame1", "txt_cntADD", 0, 0, 600, 300, nullptr, 4, Hidden, {0, 9.75f, "0.00", kSightOff, MiddleDosuCheck}},

    {Label, "Frame1", nullptr, 120, 8760, 720, 300, "備考"},
    {Line, "Frame1", "txt_Remarks", 840, 8760, 14160, 300, nullptr, 100},
};

// The grid column of each editor.
const std::pair<int, const char*> kEditors[] = {
    {colSight, "txt_ContactSight"}, {colSightRL, "txt_SightRL"}, {colBC, "txt_BC"},   {colP, "txt_P"},
    {colSIZ, "txt_SIZ"},            {colC, "txt_C"},             {colAX, "txt_cntAX"}, {colADD, "txt_cntADD"},
};

} // namespace contact_layout

CustEntryF7::CustEntryF7(CustEntryH1& module)
    // The add-in hears of this form as history kind 1.
    : HistoryFormBase(QStringLiteral("CustEntryF7"), module, 4, 1, QStringLiteral("lbl_ContactPage"))
{
    buildControls();
    // Keys 2 to 6 take their captions from the constants that are compared later. Key 11 has no
    // caption here and no case in keyClick.
    setDesignKeys({{1, QStringLiteral("01 更新")}, {2, kHardCopy}, {3, kDelete}, {4, kLookUp}, {5, kImport},
                   {6, kAdd}, {7, QStringLiteral("07 前回")}, {8, QStringLiteral("08 次回")},
                   {9, QStringLiteral("09 R項同")}, {10, QStringLiteral("10 R行同")}, {12, QStringLiteral("12 中断")}},
                  {1, 2, 5, 6, 12});
}

CustEntryF7::~CustEntryF7() = default;

// Fetches each placed control into its member, connects the key handling, and fixes the order in
// which Enter and Tab walk the page. It runs once, from the constructor, before anything else
// touches the members.
void CustEntryF7::buildControls()
{
    // The header layout is placed along with this form's own table. Frame1, the slip number, the
    // date and the store code have no row in kLayout and come from that header.
    const HistoryLayout::Placed placed =
        HistoryLayout::Place(*this, this, {HistoryLayout::kExamHeader, contact_layout::kLayout});
    // The list number chooses the master for the code: above 0 it is a detail list of the
    // definition master, 0 is the store master, and a negative number the staff master. knownCode,
    // leaveCode and lookUpList all branch on it.
    auto code = [&](const char* name, int list) {
        return CodeField{placed.get<QLineEdit>(name), placed.get<QLabel>(QString::fromUtf8(name) + QStringLiteral("_NM")),
                         list};
    };
    Frame1 = placed.get<QFrame>("Frame1");
    txt_DenpyoNO = placed.get<QLineEdit>("txt_DenpyoNO");
    // The slip number is typed without the input method.
    Platform::SwitchInputMethodOff(txt_DenpyoNO);
    txt_KenganDate = placed.get<InputFieldCtl::InputFieldU3>("txt_KenganDate");
    txt_ToriTenpoCD = code("txt_ToriTenpoCD", 0);
    txt_IntroducerCD = code("txt_IntroducerCD", 36);
    txt_UsePurpose = code("txt_UsePurpose", 35);
    ocx_DoctorCD = code("ocx_DoctorCD", 37);
    // Index 1 is the examining staff and index 0 the sales staff. The screen shows them in that
    // order as well, so the indexes run backwards.
    txt_ChargeCD[1] = code("txt_ChargeCD_1", -1);
    txt_ChargeCD[0] = code("txt_ChargeCD_0", -1);
    ocx_Uriage = placed.get<CustSalesCtl::CustSalesU1>("ocx_Uriage");
    // Eyes are numbered from 1, right then left, to match the eye argument of the record's own
    // getters and setters.
    for (int eye = 1; eye <= 2; ++eye) {
        txt_HK[eye] = placed.get<Field>(QStringLiteral("txt_HK_%1").arg(eye));
        txt_VK[eye] = placed.get<Field>(QStringLiteral("txt_VK_%1").arg(eye));
        txt_LensAX[eye] = placed.get<Field>(QStringLiteral("txt_LensAX_%1").arg(eye));
        lbl_AGV[eye] = placed.get<QLabel>(QStringLiteral("lbl_AGV_%1").arg(eye));
    }
    // Index 1 is the right eye, 2 the left, and 3 both eyes together.
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i] = placed.get<Field>(QStringLiteral("txt_NomalSight_%1").arg(i));
    for (int i = 0; i <= 4; ++i)
        lbl_KindName[i] = placed.get<QLabel>(QStringLiteral("lbl_KindName_%1").arg(i));
    for (int k = 1; k <= 5; ++k)
        lbl_Dosu[k] = placed.get<QLabel>(QStringLiteral("lbl_Dosu_%1").arg(k));
    grd_Dosu = placed.get<Platform::FlexGrid>("grd_Dosu");
    // The editors are indexed by grid column, not by position in the list, so the row and column
    // of a cell lead straight to its editor.
    for (const auto& [col, name] : contact_layout::kEditors)
        m_editor[col] = placed.get<Field>(name);
    txt_Remarks = placed.get<QLineEdit>("txt_Remarks");
    // A paste, a drop or an input-method commit meets the byte limit of the
    // remarks as typing does: taken up to the character that would pass it.
    InputFieldCtl::TextGate::Put(txt_Remarks, InputFieldCtl::PasteRule::asTyped);

    txt_KenganDate->setMinyuryoku(-1);
    connect(txt_KenganDate, &InputFieldCtl::InputFieldU3::KeyPress, this, [this](int& k) {
        guard(QStringLiteral("txt_KenganDate_KeyPress"), [&] { dateKeyEnter(txt_KenganDate, k, {}, true); });
    });
    // The number 2 goes with the goods and re-order calls throughout this form, while the order
    // fetch and the held history order use 1. The two must not be mixed up.
    loadSalesValues(ocx_Uriage, 2);
    // The slip count is passed as a function, so it is read from the store when a key is judged
    // and not frozen at the time the form is built.
    followExamSalesKeys(
        ocx_Uriage, [this] { return m.puob_CustStore->URIAGE_CONTACT()->Count(); }, true,
        [this] { lookUpKeyOn(); }, [this] { prs_SetSaiTehaiKey(); });
    // Page Up / Page Down in a keratometry field: the whole check, then the
    // tab strip.
    for (int eye = 1; eye <= 2; ++eye)
        for (Field* f : {txt_HK[eye], txt_VK[eye], txt_LensAX[eye]})
            connect(f, &Field::KeyDown, this, [this, f](int& keyCode, int&) {
                if (keyCode != 33 && keyCode != 34)
                    return;
                // The key code is passed by reference. Setting it to 0 before the check marks the
                // key as used, so that the field does not act on it as well.
                keyCode = 0;
                guard(f->objectName() + QStringLiteral("_KeyDown"), [&] { toTabStrip(true); });
            });
    // Twelve columns, 0 to 11, with colADD the last. prs_SetDosuEditor bounds its column by the
    // same 12.
    setUpPrescriptionGrid(grd_Dosu, 12);
    grd_Dosu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_Dosu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c : kValueCols) {
        Field* e = m_editor[c];
        // The keyboard focus sits in the inner box of a lens field, so the event filter has to
        // watch that box. It is how eventFilter sees Tab, which it turns into a call of
        // prs_EditorKeyDown.
        if (QWidget* box = e->focusProxy())
            box->installEventFilter(this);
        connect(e, &Field::KeyDown, this, [this, e](int& keyCode, int& shift) {
            guard(e->objectName() + QStringLiteral("_KeyDown"), [&] { prs_EditorKeyDown(e, keyCode, shift); });
        });
    }

    // The order follows the screen from top to bottom. The grid stands just before its editors and
    // the remarks come last, and the walk set up below uses the same neighbours.
    QList<QWidget*> order = {txt_DenpyoNO, txt_KenganDate, txt_ToriTenpoCD.code, txt_IntroducerCD.code,
                             txt_UsePurpose.code, ocx_DoctorCD.code, txt_ChargeCD[1].code, txt_ChargeCD[0].code,
                             ocx_Uriage};
    for (int eye = 1; eye <= 2; ++eye)
        order << txt_HK[eye] << txt_VK[eye] << txt_LensAX[eye];
    order << txt_NomalSight[1] << txt_NomalSight[2] << txt_NomalSight[3] << grd_Dosu;
    for (int c : kValueCols)
        order << m_editor[c];
    order << txt_Remarks;
    setEntryOrder(order);
    // Links each field to the one after it; the loop stops one short of the end because the last
    // field is linked to the tab strip instead.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
    setTabOrder(txt_Remarks, tab_Control);
    // Hands the base form what it needs to walk the cells: the sight columns, the first and last
    // lens columns, the test for a usable slot, the call that opens an editor, and the fields that
    // stand before and after the grid.
    setPrescriptionWalk({grd_Dosu, colSight, colSightRL, colBC, colADD,
                         [this](int line) { return slotInUse(line); }, [this] { prs_SetDosuEditor(); },
                         txt_NomalSight[3], txt_Remarks});
}

// ---- load and activation --------------------------------------------------------

void CustEntryF7::formLoad()
{
    Platform::Hourglass wait;
    loadFrame(Frame1, ocx_Uriage, BarTitle::Business);
    auto& c = *m.puob_CustStore;
    // Fills m_kindTag along with the titles. It has to come before prs_SetFuncKey, which passes
    // the tags on, and before any display, since slotInUse reads them.
    prf_SetContactKindTitle();
    prs_SetFuncKey();
    enableKey(9, false);
    enableKey(10, false);
    // The form opens on the last examination. With no examinations the page is 0, which stands for
    // an empty screen.
    c.setContactCurrentPage(c.CONTACT()->Count());
    prs_GridInit();
}

void CustEntryF7::formActivate()
{
    // The goods control gets its collection before prs_SetDisplay, because fillScreen asks the
    // control to show the slip of the examination.
    ocx_Uriage->setSaleObject(m.puob_CustStore->URIAGE_CONTACT());
    prs_SetDisplay();
    prs_SetHistoryKeys();
    showCustomerNames();
}

QWidget* CustEntryF7::firstField() const
{
    // Gives no field when the frame or the slip number is disabled, as focus could not be set
    // there.
    return txt_DenpyoNO->isEnabled() && Frame1->isEnabled() ? txt_DenpyoNO : nullptr;
}

// The kind titles report their own error; the titles set so far stay and
// the load goes on.
void CustEntryF7::prf_SetContactKindTitle()
{
    guard(QStringLiteral("prf_SetContactKindTitle"), [&] { readKindTitles(45, lbl_KindName, m_kindTag); },
          ProcKind::Function);
}

// A slot is in use when its kind tag is a number. The range test comes first, so slot 0, the
// answer slotOfRow gives for a row outside the grid, is refused before the array is read.
bool CustEntryF7::slotInUse(int slot) const
{
    return slot >= 1 && slot <= 4 && Common::IsNumeric(m_kindTag[slot]);
}

// The slot whose kind a line carries: lines stand under their own kind,
// whatever their place in the examination; a kind without a slot is not
// shown (and so never rewritten from the screen).
int CustEntryF7::slotOfKind(const QString& kind) const
{
    // A kind that is not a number belongs to no slot. Without this test its conversion would give
    // 0 and could match a tag of 0.
    if (!Common::IsNumeric(kind))
        return 0;
    // Kinds are compared as numbers, so "01" and "1" are the same kind. The loop ends at the first
    // unused slot, which means the kinds must fill the slots from 1 upward without a gap.
    for (int s = 1; s <= 4 && slotInUse(s); ++s)
        if (m_kindTag[s].toDouble() == kind.toDouble())
            return s;
    return 0;
}

// Answers the first line of the slot's kind. Should an examination hold two lines of one kind, the
// second is neither shown nor written back.
std::shared_ptr<CustStoreC9> CustEntryF7::lineOfSlot(const std::shared_ptr<CustStoreC7>& exam, int slot) const
{
    if (!exam || !slotInUse(slot))
        return nullptr;
    for (const auto& l : *exam->KENGAN_DOSU())
        if (slotOfKind(l->KIND()) == slot)
            return l;
    return nullptr;
}

// Adds a line for each slot that has none yet and leaves existing lines alone, so it can be called
// again on the same examination without making duplicates.
void CustEntryF7::addSlotLines(const std::shared_ptr<CustStoreC7>& exam)
{
    for (int s = 1; s <= 4 && slotInUse(s); ++s)
        if (!lineOfSlot(exam, s))
            exam->KENGAN_DOSU()->Add(m_kindTag[s]);
}

// ---- keys -----------------------------------------------------------------------

void CustEntryF7::prs_SetFuncKey()
{
    setModeKeys(m_orderTorikomi, lbl_KindName, m_kindTag);
}

// Works out keys 3, 4, 5, 7 and 8 afresh from the number of pages and the current page. It has to
// follow whatever adds, removes or changes a page.
void CustEntryF7::prs_SetHistoryKeys()
{
    auto& c = *m.puob_CustStore;
    const int n = c.CONTACT()->Count();
    const int p = c.ContactCurrentPage();
    // judgeReOrder is asked last, when the mode and the page count already allow a re-order.
    const bool reorder = m_orderTorikomi && m.pulg_SyoriKBN == kbn_Sairai && n > 0 && judgeReOrder(2) == 0;
    if (m.pulg_SyoriKBN != kbn_Sansyo)
        keyBar()->setButtonCaption(4, reorder ? kReOrder : kLookUp);
    bool importable = false;
    if (m_orderTorikomi && editing())
        importable = prf_EnabledGetOrder();
    // While a lens cell is being edited key 5 carries the caption for leaving out the row, and its
    // state belongs to the editor. It is touched here only when it shows the import caption.
    if (keyBar()->ButtonCaption(5) == kImport)
        enableKey(5, importable);
    enableKey(3, n != 0);
    // On page 3 of 3 key 7 is on and key 8 off; on page 1 it is the other way round. With a single
    // page both are off.
    enableKey(7, n >= 2 && p > 1);
    enableKey(8, n >= 2 && p < n);
    if (m.pulg_SyoriKBN == kbn_Sansyo)
        prs_SetFuncKey();
    // Comes last because the steps above may just have put another caption on key 4, and in the
    // slip number field that key opens the list of saved examinations.
    if (activeControl() == txt_DenpyoNO)
        keyBar()->setButtonCaption(4, kPicker);
}

// Reference mode is tested before the caption for keys 3, 4, 5, 6 and 9: there they open the
// viewer, with kinds 0, 1, 2, 3 and 6. In the other modes the caption picks the action where a key
// has more than one.
void CustEntryF7::keyClick(int key)
{
    const QString caption = keyBar()->ButtonCaption(key);
    const bool reference = m.pulg_SyoriKBN == kbn_Sansyo;
    switch (key) {
    case 1:
        updateKey(ocx_Uriage, [this] { updateAndClose(); });
        break;
    case 2:
        if (caption == kHardCopy) {
            Platform::Reports::HardCopy(this);
        } else if (caption == kLineEdit) {
            ocx_Uriage->Edit();
        } else if (caption == kSkipRest) {
            // Skips the rest of the current section: from the goods to the first keratometry
            // field, from anywhere else to the remarks. The cast gives both arms of the
            // conditional the same pointer type.
            focusOn(activeControl() == ocx_Uriage ? static_cast<QWidget*>(txt_HK[1]) : txt_Remarks);
        }
        break;
    case 3:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(0); }, ProcKind::Function);
        else if (caption == kDeleteLine)
            guard(QStringLiteral("prs_DeleteLine"), [&] { deleteGoodsLine(ocx_Uriage); }, ProcKind::Function);
        else
            guard(QStringLiteral("prs_Delete"), [&] { prs_Delete(); }, ProcKind::Function);
        break;
    case 4:
        // Both look-up captions lead to prs_Sansyo, which tells the fields apart by focus. What
        // remains is the re-order caption set by prs_SetHistoryKeys.
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(1); }, ProcKind::Function);
        else if (caption == kPicker || caption == kLookUp)
            guard(QStringLiteral("prs_Sansyo"), [&] { prs_Sansyo(); }, ProcKind::Function);
        else
            guard(QStringLiteral("prf_SaiTehai"), [&] { prf_SaiTehai(); }, ProcKind::Function);
        break;
    case 5:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(2); }, ProcKind::Function);
        else if (caption == kImport)
            guard(keyHandlerName(), [&] { prs_GetOrder(); });
        else
            guard(QStringLiteral("prs_Ryaku"), [&] { prs_Ryaku(); }, ProcKind::Function);
        break;
    case 6:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(3); }, ProcKind::Function);
        else
            addKey(caption, ocx_Uriage, [this] { prs_AddHistory(); });
        break;
    case 7:
    case 8:
        moveKey(key, [this](int direction) { prs_MoveHistory(direction); });
        break;
    case 9:
        if (reference)
            guard(QStringLiteral("prs_KenganSansyo"), [&] { prs_KenganSansyo(6); }, ProcKind::Function);
        else
            guard(QStringLiteral("prs_ItemSame"), [&] { prs_ItemSame(); }, ProcKind::Function);
        break;
    case 10:
        guard(QStringLiteral("prs_LineSame"), [&] { prs_LineSame(); }, ProcKind::Function);
        break;
    case 12:
        exitKey();
        break;
    default:
        break;
    }
}

// leaveAsked decides whether the lambda runs. It reads the customer's contact histories into the
// store again and drops the order held for this kind of history.
bool CustEntryF7::prf_Exit()
{
    return leaveAsked([this] {
        m.puob_CustStore->GetContact(m.puob_CustStore->UNIQUE_KEY());
        m.puob_HistoryOrder[1].reset();
    });
}

void CustEntryF7::prs_KenganSansyo(int kind)
{
    // The viewer opens once the key has been handled, so that its modal
    // display does not run inside the key's delivery.
    QTimer::singleShot(0, this, [this, kind] {
        // The guard of keyClick has already ended when the timer fires, so the viewer needs one of
        // its own. With the form as the timer's context, nothing runs if the form is destroyed
        // first. The viewer lives on the stack until ShowModal returns.
        guard(QStringLiteral("prs_KenganSansyo"), [&] {
            CustEntryF3 viewer(m);
            viewer.setStoreCode_C(m.puob_CustStore->STORE_CD());
            viewer.setKanaMei_C(m.puob_CustStore->KANA_NM());
            viewer.setCustomMei_C(m.puob_CustStore->KANJI_NM());
            viewer.setUniqueKey_C(m.puob_CustStore->UniqueKey());
            viewer.setKind_C(qint16(kind));
            viewer.ShowModal();
        }, ProcKind::Function);
    });
}

// The look-up depends on the field that has the focus when the key is handled: the slip number
// opens the saved examinations, the goods control its own list, and a code field the list of its
// master. Anywhere else nothing happens.
void CustEntryF7::prs_Sansyo()
{
    QWidget* a = activeControl();
    auto& c = *m.puob_CustStore;
    if (a == txt_DenpyoNO) {
        // The customer's saved examinations by slip number; the one chosen
        // is shown once the page shown has been taken back.
        pickHistoryPage(2, c.CONTACT()->Count(), [this](int page) { prs_MoveHistory(3, page); });
        return;
    }
    if (a == ocx_Uriage) {
        ocx_Uriage->SansyoList();
        return;
    }
    for (CodeField* f : {&txt_ToriTenpoCD, &txt_IntroducerCD, &txt_UsePurpose, &ocx_DoctorCD, &txt_ChargeCD[0],
                         &txt_ChargeCD[1]})
        if (a == f->code) {
            // Focus moves on when a code was chosen; after a cancelled or failed list it stays in
            // the field, whose content is unchanged.
            if (lookUpList(*f) == 0)
                nextControl();
            return;
        }
}

// ---- pages ----------------------------------------------------------------------

HistoryFormBase::ShownHistory CustEntryF7::shownHistory() const
{
    // An empty screen answers a default ShownHistory, so the caller needs no examination to ask.
    const auto exam = shownExam();
    return exam ? ShownHistory{m.puob_CustStore->ContactCurrentPage(), exam->HISTORY_NO().toInt()} : ShownHistory{};
}

// Pages count from 1 and page 0 means none. Callers test the result for null, as the store may
// hold no examination.
std::shared_ptr<CustStoreC7> CustEntryF7::shownExam() const
{
    return itemOnPage(*m.puob_CustStore->CONTACT(), m.puob_CustStore->ContactCurrentPage());
}

void CustEntryF7::prs_AddHistory()
{
    auto& c = *m.puob_CustStore;
    // The check runs under the hourglass; a refused field ends the add with
    // the normal pointer.
    Platform::Hourglass wait;
    // The check comes before any change, so a refused value leaves both the records and the page
    // as they were.
    if (editing() && prf_InputCheck() != 0)
        return;
    if (editing()) {
        ocx_Uriage->Kakutei();
        // The open editor is written to its cell first. Moving the focus then lets the field being
        // left do its own work, such as padding a code, before prs_GetDisplay reads the screen.
        commitEditors();
        focusOn(txt_DenpyoNO);
        prs_GetDisplay();
    }
    // The callback makes the new examination the current page, and the display below depends on
    // that. Without a new examination the page stays as it is.
    const auto exam = addExam(*c.CONTACT(), *c.URIAGE_CONTACT(), 2, [&c](int page) { c.setContactCurrentPage(page); });
    if (!exam)
        return;
    addSlotLines(exam);
    prs_SetDisplay();
    prs_SetHistoryKeys();
    noticeHistoryAdded();
}

// Direction 0 back, 1 forward, 2 to the last page, 3 to page.
void CustEntryF7::prs_MoveHistory(int direction, int page)
{
    auto& c = *m.puob_CustStore;
    if (editing()) {
        if (prf_InputCheck() != 0)
            return;
        commitEditors();
        focusOn(txt_DenpyoNO);
        prs_GetDisplay();
    }
    // Read after the take-back, because takeScreen can create the first examination and change the
    // current page.
    int p = c.ContactCurrentPage();
    if (direction == 0)
        --p;
    else if (direction == 1)
        ++p;
    else if (direction == 2)
        p = c.CONTACT()->Count();
    else if (direction == 3)
        p = page;
    const int n = c.CONTACT()->Count();
    // Stepping past either end stays on the end page: with 3 pages a target of 4 becomes 3. With
    // none the bounds are 0 and 0, because clamp needs a lower bound that does not exceed the
    // upper one.
    c.setContactCurrentPage(std::clamp(p, n > 0 ? 1 : 0, n));
    prs_SetDisplay();
    prs_SetHistoryKeys();
}

void CustEntryF7::prs_Delete()
{
    auto& c = *m.puob_CustStore;
    if (!deleteAsked(c.CONTACT()->Count()))
        return;
    // The page and the examination are fetched before the removal; afterwards the same page number
    // would stand for another examination.
    const int p = c.ContactCurrentPage();
    const auto exam = shownExam();
    // The purchase slip of the examination goes with it; an examination
    // without one takes nothing else away.
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO().toInt());
    c.CONTACT()->Remove(p);
    // The history number set above has placed the control on the slip of this examination. A page
    // of 0 means that it has none, and nothing is removed.
    if (ocx_Uriage->CurrentPage() > 0)
        ocx_Uriage->Remove();
    // The old page may now lie beyond the end, so the page to show is worked out from the count
    // after the removal.
    c.setContactCurrentPage(pageAfterDelete(p, c.CONTACT()->Count()));
    prs_SetDisplay();
    prs_SetHistoryKeys();
}

// ---- object to screen and back --------------------------------------------------

void CustEntryF7::showCode(CodeField& f, const QString& code)
{
    // knownCode reads the code from the field, so the text has to be there before the look-up. A
    // code that is not a number is shown without a name.
    f.code->setText(code);
    f.name->clear();
    if (Common::IsNumeric(code))
        knownCode(f);
    f.code->setText(code);
}

// Looks the code up in its master and shows its name: true when known.
bool CustEntryF7::knownCode(CodeField& f)
{
    f.name->clear();
    const QString code = f.code->text().trimmed();
    if (f.list > 0) {
        Outside::MasterLibC6 define;
        if (define.GetDETAIL(f.list, code) != 0)
            return false;
        f.name->setText(define.D_DETAIL_NM());
        return true;
    }
    if (f.list == 0) {
        Outside::MasterLibC2 stores;
        QString c = code;
        if (stores.GetMSTORE(c) != 0)
            return false;
        f.name->setText(stores.STORE_NM());
        return true;
    }
    ChargeReader staff;
    // Staff codes are tried as typed first and then padded to seven digits, so a typed 123 also
    // finds "0000123". The second read takes place only when the first finds nothing.
    const QString padded = Common::Format(code.toLongLong(), QStringLiteral("0000000"));
    if (staff.Get(code) != 0 && staff.Get(padded) != 0)
        return false;
    f.name->setText(staff.Value(QStringLiteral("CHARGE_NM")));
    return true;
}

// Leaving a code field: a code the master does not hold stays, written
// with the master's width, and shows no name.
void CustEntryF7::leaveCode(CodeField& f)
{
    const QString code = f.code->text().trimmed();
    if (!Common::IsNumeric(code))
        f.name->clear();
    // Runs before the returns below, so that leaving the field brings the re-order key up to date
    // whatever the code holds.
    prs_SetSaiTehaiKey();
    // Store codes are not handled here: lostFocus looks them up itself and leaves their text as
    // typed.
    if (f.list == 0 || !Common::IsNumeric(code))
        return;
    if (!knownCode(f)) {
        // The width is four digits for a detail list and seven for staff, so an unknown 12 becomes
        // "0012" or "0000012".
        f.code->setText(Common::Format(code.toLongLong(), f.list > 0 ? QStringLiteral("0000") : QStringLiteral("0000000")));
        f.name->clear();
    }
}

// Answers 0 when an entry was chosen and passes on any other answer with the field left as it was.
// prs_Sansyo uses this to decide whether to move on.
int CustEntryF7::lookUpList(CodeField& f)
{
    if (f.list > 0) {
        Outside::MasterLibC6 define;
        const int r = define.GetDETAIL_List(f.list);
        if (r == 0) {
            f.code->setText(Common::Format(define.D_DETAIL_NO().toLongLong(), QStringLiteral("0000")));
            f.name->setText(define.D_DETAIL_NM());
        }
        return r;
    }
    if (f.list == 0) {
        Outside::MasterLibC2 stores;
        const int r = stores.GetMSTORE_List();
        if (r == 0) {
            f.code->setText(stores.STORE_CD());
            f.name->setText(stores.STORE_NM());
        }
        return r;
    }
    ChargeReader staff;
    QString code;
    const int r = staff.List(&code);
    if (r == 0) {
        f.code->setText(code);
        // The staff list returns only a code, so the name comes from a look-up of the text just
        // written.
        knownCode(f);
    }
    return r;
}

void CustEntryF7::prs_ClearDisplay()
{
    txt_DenpyoNO->clear();
    txt_KenganDate->setText(QString());
    for (CodeField* f : {&txt_ToriTenpoCD, &txt_IntroducerCD, &txt_UsePurpose, &ocx_DoctorCD, &txt_ChargeCD[0],
                         &txt_ChargeCD[1]}) {
        f->code->clear();
        f->name->clear();
    }
    ocx_Uriage->Clear();
    for (int i = 1; i <= 2; ++i) {
        txt_HK[i]->setText(QString());
        txt_VK[i]->setText(QString());
        txt_LensAX[i]->setText(QString());
    }
    txt_Remarks->clear();
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i]->setText(QString());
    for (int s = 1; s <= 4; ++s)
        prs_ClearDosu(s);
}

// The page shown reports its own error and leaves the rest of the screen
// as it was at that point; the caller goes on.
void CustEntryF7::prs_SetDisplay()
{
    guard(QStringLiteral("prs_SetDisplay"), [&] { fillScreen(); }, ProcKind::Function);
}

// Copies the current examination to the screen and is the counterpart of takeScreen: a field added
// to one has to be added to the other, or its value is lost or overwritten at the next page
// change.
void CustEntryF7::fillScreen()
{
    auto& c = *m.puob_CustStore;
    const auto exam = shownExam();
    showPageCount(c.ContactCurrentPage(), c.CONTACT()->Count(), exam != nullptr);
    if (!exam) {
        prs_ClearDisplay();
        return;
    }
    txt_DenpyoNO->setText(exam->DENPYO_NO());
    txt_KenganDate->setText(exam->EXAM_DT());
    // DateCHK is given only a real date written as yyyy/MM/dd. An empty date or one in another
    // form is shown and goes no further.
    if (QDate::fromString(exam->EXAM_DT(), QStringLiteral("yyyy/MM/dd")).isValid())
        txt_KenganDate->DateCHK(exam->EXAM_DT());
    showCode(txt_ToriTenpoCD, exam->TORI_TENPO_CD());
    showCode(txt_IntroducerCD, exam->INTRODUCER_CD());
    showCode(txt_ChargeCD[1], exam->CHARGE_CD());
    // The sales staff code is kept in YOBI2, while CHARGE_CD holds the examining staff. takeScreen
    // writes them back to the same two places.
    showCode(txt_ChargeCD[0], exam->YOBI2());
    showCode(txt_UsePurpose, exam->USE_PUR());
    showCode(ocx_DoctorCD, exam->DOCTOR_CD());
    // The control must know the history number before PutData, which shows the goods of that
    // examination.
    ocx_Uriage->setHistoryNo(exam->HISTORY_NO().toInt());
    ocx_Uriage->PutData();
    for (int i = 1; i <= 2; ++i) {
        txt_VK[i]->setText(exam->VKerat(i));
        txt_HK[i]->setText(exam->HKerat(i));
        txt_LensAX[i]->setText(exam->AXIS(i));
        // On display the mean comes from the record. prs_SetAGV works it out again when an HK or
        // VK field is left.
        lbl_AGV[i]->setText(exam->AGV(i));
    }
    txt_Remarks->setText(exam->REMARKS());
    for (int i = 1; i <= 3; ++i)
        txt_NomalSight[i]->setText(exam->NOMAL_SIGHT(i));
    grd_Dosu->setRow(0);
    grd_Dosu->setCol(colSight);
    // All four slots are emptied first because the loop below passes over a slot without a line,
    // and the previous page's values would stay there.
    for (int s = 1; s <= 4; ++s)
        prs_ClearDosu(s);
    for (int s = 1; s <= 4; ++s) {
        const auto l = lineOfSlot(exam, s);
        if (!l)
            continue;
        // Each slot takes two rows: slot 3 starts at (3 - 1) * 2 = 4 and uses rows 4 and 5.
        const int r = (s - 1) * 2;
        for (int eye = 1; eye <= 2; ++eye) {
            grd_Dosu->setTextMatrix(r + eye - 1, colSight, l->SIGHT(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colBC, l->BaseCurve(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colP, l->Power(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colSIZ, l->SIZ(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colC, l->CYL(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colAX, l->AX(eye));
            grd_Dosu->setTextMatrix(r + eye - 1, colADD, l->Addition(eye));
        }
        // The sight of both eyes is one value per slot, index 3 in the record, and is kept in the
        // slot's upper row.
        grd_Dosu->setTextMatrix(r, colSightRL, l->SIGHT(3));
    }
}

// Writes the two rows of a slot into its line, using the same columns and eye numbers as
// fillScreen. It reads the grid only, so an editor still open must be closed beforehand.
void CustEntryF7::writeLine(const std::shared_ptr<CustStoreC9>& l, int slot)
{
    const int r = (slot - 1) * 2;
    l->setSIGHT(1, grd_Dosu->TextMatrix(r, colSight));
    l->setSIGHT(3, grd_Dosu->TextMatrix(r, colSightRL));
    l->setSIGHT(2, grd_Dosu->TextMatrix(r + 1, colSight));
    for (int eye = 1; eye <= 2; ++eye) {
        const int row = r + eye - 1;
        l->setBaseCurve(eye, grd_Dosu->TextMatrix(row, colBC));
        l->setPower(eye, grd_Dosu->TextMatrix(row, colP));
        l->setSIZ(eye, grd_Dosu->TextMatrix(row, colSIZ));
        l->setCYL(eye, grd_Dosu->TextMatrix(row, colC));
        l->setAX(eye, grd_Dosu->TextMatrix(row, colAX));
        l->setAddition(eye, grd_Dosu->TextMatrix(row, colADD));
    }
}

// The take-back reports its own error; what was written before it stays in
// the record, and the save that asked for it stays on the page.
void CustEntryF7::prs_GetDisplay()
{
    if (!guard(QStringLiteral("prs_GetDisplay"), [&] { takeScreen(); }, ProcKind::Function))
        takeBackFailed();
}

// Moves the screen into the records: it first makes sure that an examination and a goods slip
// exist, then writes the header, the goods, the eye values and the prescriptions. It checks no
// values itself; callers run prf_InputCheck first.
void CustEntryF7::takeScreen()
{
    auto& c = *m.puob_CustStore;
    // With no examination yet, what was typed on the empty screen needs a record to go into. The
    // new one becomes the current page so that shownExam finds it.
    if (c.CONTACT()->Count() == 0) {
        auto exam = c.CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!exam)
            return;
        c.setContactCurrentPage(c.CONTACT()->Count());
        startExam(*exam);
    }
    const auto exam = shownExam();
    if (!exam)
        return;
    // The first goods slip is created under the examination's history number, which ties the two
    // together.
    if (c.URIAGE_CONTACT()->Count() == 0) {
        c.URIAGE_CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 2, exam->HISTORY_NO().toInt());
        ocx_Uriage->setCurrentPage(c.URIAGE_CONTACT()->Count());
    }
    exam->setDENPYO_NO(txt_DenpyoNO->text());
    exam->setEXAM_DT(txt_KenganDate->Text());
    exam->setTORI_TENPO_CD(txt_ToriTenpoCD.code->text());
    exam->setINTRODUCER_CD(txt_IntroducerCD.code->text());
    exam->setCHARGE_CD(txt_ChargeCD[1].code->text());
    exam->setYOBI2(txt_ChargeCD[0].code->text());
    exam->setUSE_PUR(txt_UsePurpose.code->text());
    exam->setDOCTOR_CD(ocx_DoctorCD.code->text());
    // prs_GetMeisai passes on the slip number, date, store, introducer and staff from the record,
    // not from the screen, so it has to come after the header has been written.
    prs_GetMeisai();
    // A change in the goods alone touches no field of the examination, so the examination is
    // marked as changed here.
    if (goodsChanged(*c.URIAGE_CONTACT(), exam->HISTORY_NO().toInt()))
        exam->setChangeDataFLG(true);
    for (int i = 1; i <= 2; ++i) {
        exam->setHKerat(i, txt_HK[i]->Text());
        exam->setVKerat(i, txt_VK[i]->Text());
        exam->setAXIS(i, txt_LensAX[i]->Text());
    }
    exam->setREMARKS(txt_Remarks->text());
    for (int i = 1; i <= 3; ++i)
        exam->setNOMAL_SIGHT(i, txt_NomalSight[i]->Text());
    // Each slot in use writes the line of its own kind.
    addSlotLines(exam);
    // The lines were added just above, so typed values have a line to go to even where the
    // examination had none of that kind.
    for (int s = 1; s <= 4 && slotInUse(s); ++s)
        if (const auto l = lineOfSlot(exam, s))
            writeLine(l, s);
}

void CustEntryF7::takeScreenBack()
{
    Platform::Hourglass wait;
    prs_GetDisplay();
}

void CustEntryF7::prs_GetMeisai()
{
    if (const auto exam = shownExam())
        takeExamGoods(*m.puob_CustStore->URIAGE_CONTACT(), 2, exam->HISTORY_NO().toInt(),
                      {exam->DENPYO_NO(), exam->EXAM_DT(), exam->TORI_TENPO_CD(), exam->INTRODUCER_CD(),
                       exam->CHARGE_CD()},
                      ocx_Uriage);
}

// ---- header fields --------------------------------------------------------------

// Enter in the slip number: a whole number that is not the examination's
// own takes that sales slip into the histories.
void CustEntryF7::slipEnter()
{
    const QString slip = txt_DenpyoNO->text();
    auto& c = *m.puob_CustStore;
    const auto exam = shownExam();
    // A complete slip number has 13 characters. A shorter one, or the number the examination
    // already has, fetches nothing and Enter simply moves on.
    if (slip.size() != 13 || (exam && slip == exam->DENPYO_NO())) {
        nextControl();
        return;
    }
    const qint32 r = CustEntryH3::puf_GetRetailData(m, slip, 2, 0);
    // These two answers empty the field and keep the focus there for another number. Any other
    // failure moves on with the histories shown as before.
    if (r == -2 || r == -3) {
        txt_DenpyoNO->clear();
        return;
    }
    if (r == 0) {
        // The fetch may have added the first history while the page was still 0, so a page outside
        // the range moves to the last one.
        if (c.ContactCurrentPage() < 1 || c.ContactCurrentPage() > c.CONTACT()->Count())
            c.setContactCurrentPage(c.CONTACT()->Count());
        prs_SetDisplay();
        prs_SetHistoryKeys();
    }
    nextControl();
}

// Fills the label only, and blanks it unless both values are numbers; takeScreen does not write
// the mean to the record.
void CustEntryF7::prs_SetAGV(int eye)
{
    const QString h = txt_HK[eye]->Text();
    const QString v = txt_VK[eye]->Text();
    // The mean is a Single, rounded from its own text: 8.01 and 7.90 make
    // "7.955", shown 7.96.
    if (Common::IsNumeric(h) && Common::IsNumeric(v))
        lbl_AGV[eye]->setText(Common::Format(Common::GeneralNumberSingle((Common::CSng(h) + Common::CSng(v)) / 2),
                                             QStringLiteral("0.00")));
    else
        lbl_AGV[eye]->clear();
}

void CustEntryF7::gotFocus(QWidget* field)
{
    if (gridArrivalQuiet(field))
        return;
    if (field == grd_Dosu) {
        // The editor is opened from the event loop, once the grid's own focus change is complete,
        // because opening it moves the focus again. prbl_Processing is tested when the call runs,
        // not when it is posted.
        QMetaObject::invokeMethod(this, [this] {
            if (!prbl_Processing)
                guard(QStringLiteral("grd_Dosu_GotFocus"), [&] { prs_SetDosuEditor(); });
        }, Qt::QueuedConnection);
        return;
    }
    if (const int col = editorColumn(field); col >= 0) {
        auto* e = m_editor[col];
        selectOnEntry(e);
        prs_SetEditKeys(e);
        // The copy keys take their values from the row above, so they are turned on in left-eye
        // rows, where that row is the right eye of the same slot. The whole-row copy is not
        // offered in a sight column.
        if (leftEyeRow(e->property("editRow").toInt())) {
            enableKey(9, true);
            if (!sightColumn(col))
                enableKey(10, true);
        }
        return;
    }
    if (field == txt_DenpyoNO) {
        slipFieldFocus(txt_DenpyoNO, true);
        return;
    }
    for (CodeField* f : {&txt_ToriTenpoCD, &txt_IntroducerCD, &txt_UsePurpose, &ocx_DoctorCD, &txt_ChargeCD[0],
                         &txt_ChargeCD[1]})
        if (field == f->code) {
            lookUpKeyOn();
            return;
        }
    for (int i = 1; i <= 2; ++i)
        if (field == txt_HK[i] || field == txt_VK[i] || field == txt_LensAX[i]) {
            selectOnEntry(static_cast<Field*>(field));
            enableKey(5, true);
            return;
        }
    for (int i = 1; i <= 3; ++i)
        if (field == txt_NomalSight[i]) {
            selectOnEntry(txt_NomalSight[i]);
            return;
        }
    if (field == txt_Remarks) {
        // Puts the grid cursor back on the first cell, so that the next visit to the grid starts
        // at the top and not where the last walk ended.
        grd_Dosu->setRow(0);
        grd_Dosu->setCol(colSight);
        Platform::SelectOnEntry(txt_Remarks);
        return;
    }
    if (field == ocx_Uriage)
        goodsFocus(true);
}

void CustEntryF7::lostFocus(QWidget* field)
{
    // An editor left in any way, a mouse click included, gives its text to its cell here. If it
    // was already closed by another path, closeEditor does nothing.
    if (const int col = editorColumn(field); col >= 0) {
        closeEditor(m_editor[col]);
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
    if (field == txt_ToriTenpoCD.code) {
        prs_SetSaiTehaiKey();
        // The store control shows the name of the code it holds, as the
        // eyeglass history's does.
        if (Common::IsNumeric(txt_ToriTenpoCD.code->text().trimmed()))
            knownCode(txt_ToriTenpoCD);
        else
            txt_ToriTenpoCD.name->clear();
        return;
    }
    for (CodeField* f : {&txt_IntroducerCD, &txt_UsePurpose, &ocx_DoctorCD, &txt_ChargeCD[0], &txt_ChargeCD[1]})
        if (field == f->code) {
            leaveCode(*f);
            return;
        }
    for (int i = 1; i <= 2; ++i)
        if (field == txt_HK[i] || field == txt_VK[i] || field == txt_LensAX[i]) {
            enableKey(5, false);
            // The axis plays no part in the mean, so only HK and VK work it out again.
            if (field != txt_LensAX[i])
                prs_SetAGV(i);
            return;
        }
}

bool CustEntryF7::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Tab and Shift+Tab in an open editor walk the cells as Enter and
        // Esc do, after the same check: while an editor is open the Tab
        // order reaches none of the other fields. Every other key is the
        // editor's own.
        for (int c : kValueCols)
            if (watched == m_editor[c]->focusProxy()) {
                int shift = 0;
                if (!tabKey(k, shift))
                    return HistoryFormBase::eventFilter(watched, event);
                // The key codes are those of Windows virtual keys: 9 is Tab, 13 Enter and 27 Esc.
                // prs_EditorKeyDown tests for these numbers.
                int keyCode = 9;
                Field* e = m_editor[c];
                guard(e->objectName() + QStringLiteral("_KeyDown"), [&] { prs_EditorKeyDown(e, keyCode, shift); });
                return true;
            }
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Page Up / Page Down: the whole check, then the tab strip; the key
        // goes no further. The grid is no exception: it holds the focus
        // without an editor on a label cell and on a cell a tab click
        // refused.
        if (k->key() == Qt::Key_PageUp || k->key() == Qt::Key_PageDown) {
            guard(QStringLiteral("Form_KeyDown"), [&] { toTabStrip(true); });
            return true;
        }
        if (enter && watched == txt_DenpyoNO) {
            guard(QStringLiteral("txt_DenpyoNO_KeyPress"), [&] { slipEnter(); });
            return true;
        }
        if (enter && watched == txt_Remarks) {
            // Enter in the last field goes to the tab strip. The key is used up even when the
            // strip is disabled and the focus stays where it is.
            if (tab_Control->isEnabled())
                tab_Control->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Enter in the grid is left to the base form and the grid; elsewhere it moves to the next
        // field of the entry order.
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

// ---- checks ---------------------------------------------------------------------

// Every value the screen holds passes its field's check before the record
// takes it: a value out of range or not a number stops here with the
// field's own message, so none is stored empty behind the clerk. A value
// off its step (a power of 1.30) shows its message and is kept.
qint32 CustEntryF7::prf_InputCheck()
{
    // Only a value out of range or not a number is refused. Other answers pass, an empty field
    // among them, which is why a blank field does not stop the check.
    const auto refused = [](qint32 answer) {
        return answer == InputFieldCtl::ERR_LIMIT || answer == InputFieldCtl::ERR_NUMERIC;
    };
    if (examDateRefused(txt_KenganDate))
        return -1;
    const QString store = txt_ToriTenpoCD.code->text().trimmed();
    if (examStoreRefused(txt_ToriTenpoCD.code, store))
        return -1;
    // Any entry in the header counts as use of the page, and storeMissing then judges whether the
    // store code may be left out.
    bool used = !txt_KenganDate->Text().isEmpty() || !txt_DenpyoNO->text().isEmpty();
    for (CodeField* f : {&ocx_DoctorCD, &txt_IntroducerCD, &txt_UsePurpose, &txt_ChargeCD[0], &txt_ChargeCD[1]})
        used = used || !f->code->text().isEmpty();
    if (storeMissing(txt_ToriTenpoCD.code, used))
        return -1;
    for (int i = 1; i <= 2; ++i)
        for (Field* f : {txt_HK[i], txt_VK[i], txt_LensAX[i]})
            if (refused(f->InputCheck())) {
                focusOn(f);
                return -1;
            }
    for (int i = 1; i <= 3; ++i)
        if (refused(txt_NomalSight[i]->InputCheck())) {
            focusOn(txt_NomalSight[i]);
            return -1;
        }
    // The open editor is checked and closed before the grid as a whole, because gridValuesPass
    // reads the cells and would otherwise see the old value of this one.
    if (Field* e = activeEditor()) {
        const FormatHeld held(e);
        if (refused(e->InputCheck())) {
            e->TextHanten();
            return -1;
        }
        closeEditor(e);
        // Lets posted events run now, such as the call gotFocus posts when the grid gains the
        // focus, before the cells are checked.
        QCoreApplication::processEvents();
    }
    // Each filled cell is judged by the editor of its column, so a cell meets the same limits
    // however its value got there, by import or copy included. Blank cells are passed over.
    if (!gridValuesPass({std::begin(kValueCols), std::end(kValueCols)}, [this](int col) { return m_editor[col]; },
                        [](const QString& cell) { return !cell.trimmed().isEmpty(); },
                        [&refused](Field* e, int) { return refused(e->InputCheck()) ? -1 : 0; }))
        return -1;
    const QString remarks = txt_Remarks->text().trimmed();
    // The limit of 100 is in bytes, not characters, and is applied after trimming, so spaces at
    // the ends do not use it up.
    txt_Remarks->setText(Common::LenB(remarks) > 100 ? Common::LeftB(remarks, 100) : remarks);
    return 0;
}

// After this the grid and the goods control hold what was typed. With no editor open only the
// goods are settled.
void CustEntryF7::commitEditors()
{
    if (Field* e = activeEditor())
        closeEditor(e);
    ocx_Uriage->Kakutei();
}

// ---- the prescription grid ----------------------------------------------------------

// BC, then the columns under the lens headings 15 twips inside them (the
// last one as wide as its heading).
void CustEntryF7::prs_GridInit()
{
    // While the flag is set prs_SetDosuEditor returns at once, so no editor opens over columns
    // that are still being sized.
    prbl_Processing = true;
    std::vector<int> widths = {825};
    for (int k = 1; k <= 5; ++k)
        widths.push_back(Platform::PixelsToTwips(lbl_Dosu[k]->width()) - (k < 5 ? 15 : 0));
    initPrescriptionGrid(300, widths);
    prbl_Processing = false;
}

// Slot 2 empties rows 2 and 3. Only the value columns are touched, so the label columns keep their
// text.
void CustEntryF7::prs_ClearDosu(int slot)
{
    const int row = (slot - 1) * 2;
    for (int r = row; r <= row + 1; ++r)
        for (int c : kValueCols)
            grd_Dosu->setTextMatrix(r, c, QString());
}

int CustEntryF7::editorColumn(QWidget* w) const
{
    for (int c : kValueCols)
        if (m_editor[c] == w)
            return c;
    return -1;
}

CustEntryF7::Field* CustEntryF7::activeEditor() const
{
    QWidget* a = activeControl();
    const int c = editorColumn(a);
    // The column test comes first: it is what guarantees that the active widget is an editor, and
    // not null, before its visibility is asked.
    return c >= 0 && a->isVisible() ? m_editor[c] : nullptr;
}

void CustEntryF7::prs_SetDosuEditor()
{
    // The call from gotFocus arrives late. If the focus has moved on in the meantime, opening an
    // editor would pull it back.
    if (prbl_Processing || !grd_Dosu->hasFocus())
        return;
    int row = grd_Dosu->Row();
    const int col = grd_Dosu->Col();
    // A row whose slot has no kind cannot be edited, and the focus goes on to the next field.
    if (!slotInUse(slotOfRow(row))) {
        nextControl();
        return;
    }
    Field* editor = col >= 0 && col < 12 ? m_editor[col] : nullptr;
    // Columns 0, 1, 3 and 5 have no editor, and the grid then keeps the focus itself.
    if (!editor)
        return;
    editorCell(row, col, Frame1);
    // The editor stands 10 twips in from the cell's top left corner and 5
    // twips short of its width and height.
    const QPoint grid = grd_Dosu->mapTo(Frame1, QPoint(0, 0));
    const double left = Platform::PixelsToTwips(grid.x()) + grd_Dosu->CellLeft() + 10;
    const double top = Platform::PixelsToTwips(grid.y()) + grd_Dosu->CellTop() + 10;
    // The row is kept on the editor, so that closing writes to the cell it was opened for even if
    // the grid's cursor has moved.
    editor->setProperty("editRow", row);
    editor->setGeometry(Platform::TwipsToPixels(left), Platform::TwipsToPixels(top),
                        Platform::TwipsToPixels(grd_Dosu->CellWidth() - 5),
                        Platform::TwipsToPixels(grd_Dosu->CellHeight() - 5));
    // The cell's text goes in before the focus does, because gotFocus then calls selectOnEntry on
    // what the editor holds.
    editor->setText(grd_Dosu->TextMatrix(row, col));
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void CustEntryF7::closeEditor(Field* editor)
{
    const int col = editorColumn(editor);
    // Visibility is the mark of an open editor. Several paths call this for the same editor, and a
    // later call must not write its text again.
    if (col < 0 || !editor->isVisible())
        return;
    prs_ResetEditKeys();
    enableKey(9, false);
    if (!sightColumn(col))
        enableKey(10, false);
    // The text goes to the row stored at opening; hiding the editor afterwards marks it as closed.
    grd_Dosu->setTextMatrix(editor->property("editRow").toInt(), col, editor->Text());
    editor->hide();
}

void CustEntryF7::prs_EditorKeyDown(Field* e, int& keyCode, int& shift)
{
    if (keyCode == 9 || keyCode == 27 || keyCode == 13) {
        const FormatHeld held(e);
        // The check runs here without its message. A refused value only keeps the editor open.
        e->setErrMsgDsp(false);
        const emCheckRet r = e->InputCheck();
        e->setErrMsgDsp(true);
        // Esc and Shift+Tab go back, Enter and Tab go forward. The direction has to be worked out
        // before the key code is set to 0 on the next line.
        const bool back = keyCode == 27 || (keyCode == 9 && (shift & 1));
        keyCode = 0;
        // An empty cell may be left as well as a valid one, so the clerk can walk over cells that
        // have no value.
        if (r != InputFieldCtl::NO_DATA && r != InputFieldCtl::NONAL)
            return;
        // The cell takes the editor's text as the check left it. The cursor
        // moves on at once, so that the editor closes with that text before
        // the box's own Enter check, which follows the key down, formats
        // what the box shows.
        grd_Dosu->setText(e->Text());
        if (back) {
            shift = 0;
            prs_PrevCell();
        } else {
            prs_NextCell();
        }
        return;
    }
    if (keyCode == 33 || keyCode == 34) {
        const FormatHeld held(e);
        editorPageKey(e, keyCode);
    }
}

// Key 5 "05 行内略" in an editor: the rest of the row is left empty.
void CustEntryF7::prs_Ryaku()
{
    if (!activeEditor())
        return;
    Platform::Hourglass wait;
    prs_NextLine();
}

// Copies one value from the right eye to the left and moves on. In a right-eye keratometry field
// there is nothing to copy, so the focus just advances.
void CustEntryF7::prs_ItemSame()
{
    Platform::Hourglass wait;
    QWidget* a = activeControl();
    for (int i = 1; i <= 2; ++i)
        for (std::array<Field*, 3>* arr : {&txt_HK, &txt_VK, &txt_LensAX})
            if (a == (*arr)[i]) {
                if (i == 2)
                    (*arr)[2]->setText((*arr)[1]->Text());
                nextControl();
                return;
            }
    const int col = editorColumn(a);
    // The sight of both eyes has no right-eye counterpart to copy from.
    if (col < 0 || col == colSightRL)
        return;
    const int row = a->property("editRow").toInt();
    if (row < 1)
        return;
    // In row 3, the left eye of slot 2, the value comes from row 2. It goes through the editor as
    // well as the cell, since the editor's text is written to the cell when it closes.
    m_editor[col]->setText(grd_Dosu->TextMatrix(row - 1, col));
    grd_Dosu->setTextMatrix(row, col, m_editor[col]->Text());
    prs_NextCell();
}

void CustEntryF7::prs_LineSame()
{
    Platform::Hourglass wait;
    QWidget* a = activeControl();
    if (a == txt_HK[2] || a == txt_VK[2] || a == txt_LensAX[2]) {
        txt_HK[2]->setText(txt_HK[1]->Text());
        txt_VK[2]->setText(txt_VK[1]->Text());
        txt_LensAX[2]->setText(txt_LensAX[1]->Text());
        focusOn(txt_NomalSight[1]);
        return;
    }
    const int col = editorColumn(a);
    // This one test turns away both sight columns and the -1 of a field that is no editor, as all
    // of them lie below colBC.
    if (col < colBC)
        return;
    const int row = a->property("editRow").toInt();
    if (row < 1)
        return;
    for (int c = colBC; c <= colADD; ++c)
        grd_Dosu->setTextMatrix(row, c, grd_Dosu->TextMatrix(row - 1, c));
    // The open editor still holds the old text and would write it over the copied value on
    // closing, so it has to take the new value too.
    m_editor[col]->setText(grd_Dosu->TextMatrix(row - 1, col));
    prs_NextLine();
}

// In a sight column key 5 is only turned off and keeps its caption; in a lens column it becomes
// the key that leaves out the rest of the row.
void CustEntryF7::prs_SetEditKeys(Field* editor)
{
    keyBar()->setButtonCaption(2, kSkipRest);
    if (sightColumn(editorColumn(editor))) {
        enableKey(5, false);
    } else {
        keyBar()->setButtonCaption(5, kOmitRow);
        enableKey(5, true);
    }
}

void CustEntryF7::prs_ResetEditKeys()
{
    keyBar()->setButtonCaption(2, kHardCopy);
    // The import caption must be back before prs_SetHistoryKeys, which decides the state of key 5
    // only when it finds that caption.
    if (m_orderTorikomi)
        keyBar()->setButtonCaption(5, kImport);
    else
        enableKey(5, false);
    prs_SetHistoryKeys();
}

void CustEntryF7::prs_SetSaiTehaiKey()
{
    reOrderKey(m_orderTorikomi, m.puob_CustStore->CONTACT()->Count(), 2);
}

// ---- order import and re-order ----------------------------------------------------

bool CustEntryF7::prf_EnabledGetOrder()
{
    if (!m_orderTorikomi)
        return false;
    const auto exam = shownExam();
    if (!exam)
        return true;
    if (exam->KENGAN_DOSU()->Count() == 0)
        return true;
    const auto first = lineOfSlot(exam, 1);
    return (first ? first : exam->KENGAN_DOSU()->Item(1))->EnabledGetOrder();
}

// The order's lens values go into the first prescription of the history
// shown (a first history is made when there is none). What was typed on
// the page is checked and stays with its examination.
void CustEntryF7::prs_GetOrder()
{
    auto& c = *m.puob_CustStore;
    if (editing() && shownExam()) {
        if (prf_InputCheck() != 0)
            return;
        commitEditors();
        prs_GetDisplay();
    }
    // Fetched after the take-back. When no examination is shown, the order is asked for under
    // history number 1.
    const auto shown = shownExam();
    Outside::HistoryOrderObj* fetched = fetchHistoryOrder(1, shown ? shown->HISTORY_NO().toInt() : 1);
    if (!fetched)
        return;
    Outside::HistoryOrderObj& order = *fetched;
    Platform::Hourglass wait;
    if (!shown) {
        auto exam = c.CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!exam)
            return;
        c.setContactCurrentPage(c.CONTACT()->Count());
        exam->setYOBI1(c.STORE_CD().toInt());
        // The new examination needs its prescription lines now, because the import below gives up
        // when there are none.
        addSlotLines(exam);
    }
    const auto exam = shownExam();
    if (!exam || exam->KENGAN_DOSU()->Count() == 0)
        return;
    const auto first = lineOfSlot(exam, 1);
    // The line of the first slot's kind is preferred. If the examination has none, its first line
    // takes the order, even when its kind has no slot on the screen.
    const auto line = first ? first : exam->KENGAN_DOSU()->Item(1);
    // Overwrites the six lens values of both eyes in the record. The corrected sights are not part
    // of the order and stay as they are.
    for (int eye = 1; eye <= 2; ++eye) {
        line->setBaseCurve(eye, order.BaseCurve(eye));
        line->setCYL(eye, order.Cylinder(eye));
        line->setAX(eye, order.Axis(eye));
        line->setAddition(eye, order.Addition(eye));
        line->setPower(eye, order.Power(eye));
        line->setSIZ(eye, order.Size(eye));
    }
    // The values went to the record, not to the grid, so the page is filled again to show them.
    prs_SetDisplay();
    prs_SetHistoryKeys();
}

// The re-order component lives for one call; no message when it took the
// re-order.
void CustEntryF7::prf_SaiTehai()
{
    auto& c = *m.puob_CustStore;
    const auto exam = shownExam();
    if (!exam)
        return;
    Outside::RegisterCustomerLinks();
    const auto reOrder = CustEntryH2::CreateObjectShown<Outside::GarnetC2>(Outside::kGarnetC2);
    CustEntryH2::Made(reOrder).StoreNo = c.STORE_CD();
    reOrder->UniqueKey = c.UniqueKey().toDouble();
    reOrder->HistoryNo = qint16(exam->HISTORY_NO().toInt());
    reOrder->Kind = 2;
    reOrder->OrdName = c.KANA_NM();
    // Any answer other than 0 is reported with a message; the examination itself is not changed
    // here.
    if (reOrder->DBUpdate() != 0)
        msg(QStringLiteral("20047"));
}

} // namespace CustEntryLib
