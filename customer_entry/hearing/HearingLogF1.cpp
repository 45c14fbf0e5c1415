/*
 * Lets a clerk enter, page through and check a customer's hearing-aid records, each with its sale
 * entry and an audiogram. The customer object in the shared HearingState is the working copy:
 * prs_DispHistory copies its current record to the fields, and prs_SetHochoObject copies the
 * fields back before a page turn, an added record, a confirm or an abort. A record and its sale
 * entry are tied together by the history number. Keys arrive in keyClick, which picks its action
 * by the key's number and, for some keys, by the caption it shows at that moment. keepSnapshot has
 * to run before editing starts, since prf_Exit can restore only what it copied.
 */
#include "HearingLogF1.h"

#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "Conversions.h"
#include "CustSalesU1.h"
#include "CustStoreC1.h"
#include "Dates.h"
#include "FlexGrid.h"
#include "Format.h"
#include "InputFieldU3.h"
#include "InputMethodOff.h"
#include "MasterLib.h"
#include "MessageService.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "OleColor.h"
#include "OwnConnection.h"
#include "PropertyBag.h"
#include "Report.h"
#include "SelectOnEntry.h"
#include "Settings.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "TextBoxCut.h"
#include "TextGate.h"
#include "Trim.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

namespace HearingLogLib {

using namespace CustStoreLib;

namespace {
const QString kCaption = QStringLiteral("補聴器履歴登録");
const QString kEntryTitle = QStringLiteral("顧客登録");
// Captions of key 2 double as its state: keyClick compares the shown text with these constants to
// choose the action, so the code that sets a caption and the code that tests it must use the same
// text.
const QString kHardCopy = QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ");
const QString kRyakuSkip = QStringLiteral("02 以下略");
// Rows 0 and 1 are air and bone conduction of the right ear, rows 2 and 3 the same for the left.
// The left row for a right row r is therefore r + 2, which the copy keys rely on.
constexpr int kRows = 4, kCols = 11;
// Byte limits of the three remarks boxes, indexed 0 to 2 in the order txt_Remarks1, txt_Remarks2,
// txt_Remarks3. They count bytes, not characters, so the boxes cannot use a plain maximum length.
constexpr int kRemarksBytes[3] = {100, 100, 1000};

// One empty string for each measuring point; four of these fill the rows of a new audiogram line.
QStringList EmptyRow() { return QStringList(CustStoreC17::Points, QString()); }

bool IsEnter(const QKeyEvent* ke) { return ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter; }

// A character typed (not a control key).
bool IsCharacter(const QKeyEvent* ke)
{
    // Codes below 32, such as Backspace or Tab, are control keys and pass the filters. Ctrl and
    // Alt combinations do not count as characters either, so shortcuts still reach the field.
    const QString t = ke->text();
    return !t.isEmpty() && t.at(0).unicode() >= 32 && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Copies the sale and then gives the copy a line list of its own with each line copied too.
// Without the new list, an edit to a line of the live sale could show up in the copy.
std::shared_ptr<CustStoreC11> CloneSale(const CustStoreC11& s)
{
    auto c = std::make_shared<CustStoreC11>(s);
    auto lines = std::make_shared<CustStoreC12>();
    for (const auto& l : *s.URIAGE())
        lines->Append(std::make_shared<CustStoreC13>(*l));
    c->setURIAGE(lines);
    return c;
}

// Does for a record what CloneSale does for a sale: the audiogram lines are copied one by one, so
// that values written into the live record leave the copy as it was.
std::shared_ptr<CustStoreC15> CloneRecord(const CustStoreC15& r)
{
    auto c = std::make_shared<CustStoreC15>(r);
    auto lines = std::make_shared<CustStoreC16>();
    for (const auto& l : *r.AUDIOGRAM())
        lines->Append(std::make_shared<CustStoreC17>(*l));
    c->setAUDIOGRAM(lines);
    return c;
}
} // namespace

// The hearing-aid data of the customer as they stood when the window was
// shown: a confirmed key 12 puts them back, so that what was stored before
// (an earlier key 01, a new customer's records) is kept.
struct HearingLogF1::Snapshot {
    // Both lists hold deep copies. prf_Exit clones them once more when it restores, so the
    // snapshot stays unchanged by whatever is edited afterwards and can serve a second abort.
    QList<std::shared_ptr<CustStoreC15>> records;
    QList<std::shared_ptr<CustStoreC11>> sales;
    qint32 page = 0;
    QString denpyoNo, lyraKey;
};

// Hands out one common state for as long as somebody holds it. The static pointer is weak and does
// not keep the state alive: once the last holder lets go, the next call starts with a new one.
std::shared_ptr<HearingState> SharedHearingState()
{
    static std::weak_ptr<HearingState> held;
    std::shared_ptr<HearingState> state = held.lock();
    if (!state) {
        state = std::make_shared<HearingState>();
        held = state;
    }
    return state;
}

HearingLogF1::HearingLogF1(std::shared_ptr<HearingState> state, QWidget* parent)
    : Platform::Screen(QStringLiteral("HearingLogF1"), 15360, 11400, parent)
    , m_state(std::move(state))
{
    setWindowTitle(kCaption);
    // An own check object is needed only when the shared state brings none. startTakeOver makes
    // the same choice again, with the shared one first.
    if (!m_state->retailCheck)
        m_ownCheck = std::make_unique<HearingLogC2>();
    keyBar()->setObjectName(QStringLiteral("ocx_FuncKeyBar"));
    setKeyHandlerName(QStringLiteral("ocx_Toolbar_KeyClick"));
    // The controls must exist before the reference mode and the grid layout below, since both work
    // directly on the widgets made here.
    buildControls();
    keyBar()->setGyoumu(QStringLiteral("顧客/補聴器販売履歴"));
    keyBar()->setButtonEnabled(5, false);
    funcDBConnect();
    prs_InitToolbar();
    if (refMode())
        prs_SansyoMode();
    prs_InitGrid();
}

// Defined here, after Snapshot, so that the type is complete at the point where the member holding
// it is destroyed.
HearingLogF1::~HearingLogF1() = default;

// The window's own connection, opened at load from the settings; no
// operation of the window uses it. A failure shows 11001 and the window
// works on without it.
bool HearingLogF1::funcDBConnect()
{
    auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own) {
        pus_MsgDsp(QStringLiteral("11001"), QStringLiteral("Agate.HearingLogF1.funcDBConnect"));
        return false;
    }
    puob_DBConnect = std::move(own.connection);
    return true;
}

// Closing is best effort: an error from Close is swallowed so that unload can go on to close the
// window. The pointer is reset either way, and a second call returns at once.
void HearingLogF1::prs_DBclose()
{
    if (!puob_DBConnect)
        return;
    try {
        puob_DBConnect->Close();
    } catch (...) {
    }
    puob_DBConnect.reset();
}

// Gives the customer itself, not a copy, so changes made through the reference go straight into
// the shared state. With no customer set it throws error 91 instead of following a null pointer;
// code calling it must be ready for that.
CustStoreC1& HearingLogF1::cust() const
{
    if (!m_state->customer)
        throw Platform::ComError(91, QStringLiteral("オブジェクト変数が設定されていません。"));
    return *m_state->customer;
}

// ---- controls -------------------------------------------------------

void HearingLogF1::buildControls()
{
    auto label = [this](QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h = 330) {
        auto* lb = place(new QLabel(text), parent, name, l, t, w, h);
        return lb;
    };
    // The event filter installed here is what gives these fields their Enter handling and, for
    // those in m_digitOnly, the refusal of typed characters other than digits. A field made
    // without it would have neither.
    auto line = [this](QWidget* parent, const QString& name, int maxLength, int l, int t, int w) {
        auto* e = place(new QLineEdit, parent, name, l, t, w, 330);
        e->setMaxLength(maxLength);
        e->installEventFilter(this);
        return e;
    };
    int top = 900;
    lbl_KanaNM = label(this, "lbl_KanaNM", QString(), 240, top, 4000);
    lbl_KanjiNM = label(this, "lbl_KanjiNM", QString(), 4400, top, 5000);
    lbl_Page = label(this, "lbl_Page", QStringLiteral("1/1"), 13600, top, 1400);
    lbl_Page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    fra_Entry = place(new QFrame, this, "fra_Entry", 120, top + 420, 15120, 1800);
    const int c1 = 120, f1 = 1300, c2 = 5100, f2 = 6300, c3 = 10100, f3 = 11300;
    // Top of an entry row inside the frame: row(0) is 60, row(3) is 60 + 3 * 420 = 1320. With a
    // field height of 330 the last row ends at 1650, inside the frame's 1800; a fifth row would
    // need a taller frame.
    auto row = [](int r) { return 60 + r * 420; };
    // Tab order is the order of creation.
    label(fra_Entry, "lbl_DenpyoNO", QStringLiteral("伝票番号"), c1, row(0), 1150);
    txt_DenpyoNO = line(fra_Entry, "txt_DenpyoNO", 13, f1, row(0), 2000);
    label(fra_Entry, "lbl_KensaDate", QStringLiteral("年月日"), c2, row(0), 1150);
    txt_KensaDate = place(new InputFieldCtl::InputFieldU3, fra_Entry, "txt_KensaDate", f2, row(0), 1600, 330);
    label(fra_Entry, "lbl_ToriTenpo", QStringLiteral("取扱店"), c3, row(0), 1150);
    txt_ToriTenpoCD = line(fra_Entry, "txt_ToriTenpoCD", 3, f3, row(0), 600);
    lbl_ToriTenpoNM = label(fra_Entry, "lbl_ToriTenpoNM", QString(), f3 + 660, row(0), 3000);

    label(fra_Entry, "lbl_Doctor", QStringLiteral("担当医"), c1, row(1), 1150);
    ocx_DoctorCD = line(fra_Entry, "ocx_DoctorCD", 4, f1, row(1), 700);
    lbl_DoctorNM = label(fra_Entry, "lbl_DoctorNM", QString(), f1 + 760, row(1), 2200);
    label(fra_Entry, "lbl_Keiken", QStringLiteral("使用経験"), c2, row(1), 1150);
    txt_Keiken = line(fra_Entry, "txt_Keiken", 1, f2, row(1), 330);
    label(fra_Entry, "lbl_KeikenList", QStringLiteral("1:初めて 2:2回目 3:熟練\n4:試聴 5:貸出"), f2 + 400, row(1) - 60,
          3400, 420)->setStyleSheet(QStringLiteral("font-size: 9pt"));
    label(fra_Entry, "lbl_Souyou", QStringLiteral("装用耳"), c3, row(1), 1150);
    txt_Souyou = line(fra_Entry, "txt_Souyou", 1, f3, row(1), 330);
    label(fra_Entry, "lbl_SouyouList", QStringLiteral("1:両耳 2:右耳 3:左耳"), f3 + 400, row(1), 3400);

    label(fra_Entry, "lbl_Charge1", QStringLiteral("測定担当"), c1, row(2), 1150);
    txt_ChargeCD1 = line(fra_Entry, "txt_ChargeCD_1", 7, f1, row(2), 1100);
    lbl_ChargeNM1 = label(fra_Entry, "lbl_ChargeNM1", QString(), f1 + 1160, row(2), 2200);
    label(fra_Entry, "lbl_Charge2", QStringLiteral("販売担当"), c2, row(2), 1150);
    txt_ChargeCD2 = line(fra_Entry, "txt_ChargeCD_2", 7, f2, row(2), 1100);
    lbl_ChargeNM2 = label(fra_Entry, "lbl_ChargeNM2", QString(), f2 + 1160, row(2), 2200);
    label(fra_Entry, "lbl_KarteNO", QStringLiteral("ｶﾙﾃ保管No"), c3, row(2), 1150);
    txt_KarteNO = line(fra_Entry, "txt_KarteNO", 8, f3, row(2), 1400);

    label(fra_Entry, "lbl_SeizoNOR", QStringLiteral("製造番号R"), c1, row(3), 1150);
    txt_SeizoNOR = line(fra_Entry, "txt_SeizoNOR", 13, f1, row(3), 2000);
    label(fra_Entry, "lbl_SeizoNOL", QStringLiteral("製造番号L"), c2, row(3), 1150);
    txt_SeizoNOL = line(fra_Entry, "txt_SeizoNOL", 13, f2, row(3), 2000);
    label(fra_Entry, "lbl_HoshoKigen", QStringLiteral("保証期限"), c3, row(3), 1150);
    txt_HoshoKigen = place(new InputFieldCtl::InputFieldU3, fra_Entry, "txt_HoshoKigen", f3, row(3), 1600, 330);
    for (auto* date : {txt_KensaDate, txt_HoshoKigen}) {
        // A typed date moves on by the handler below; today's date put into
        // an empty field stays, selected for the clerk to overwrite.
        date->setMinyuryoku(1);
        // The key comes by reference, and setting it to 0 keeps the field from acting on the Enter
        // itself. Keys other than Enter are left as they are.
        connect(date, &InputFieldCtl::InputFieldU3::KeyPress, this, [this, date](int& keyAscii) {
            guard(date->objectName() + QStringLiteral("_KeyPress"), [&] {
               if (keyAscii != 13)
                   return;
               if (date->Text().trimmed().isEmpty()) {
                   // The field's own Enter would only pass the date just
                   // put in and, rewriting it, lose the selection.
                   date->setText(Common::SlashDate(Common::Clock::Today()));
                   date->TextHanten();
                   keyAscii = 0;
                   return;
               }
               if (date->DateCHK(date->Text())) {
                   keyAscii = 0;
                   nextControl();
                   return;
               }
               SysCommon::SysCommonC1().MSGDSP(QStringLiteral("11009"), 0, kEntryTitle);
               date->TextHanten();
            });
        });
    }
    // Used in two places that must agree: eventFilter refuses typed characters by this list, and
    // the text gate set below does the same for text that arrives in other ways.
    m_digitOnly = {txt_DenpyoNO, txt_ToriTenpoCD, txt_Keiken, txt_Souyou, txt_ChargeCD1, txt_ChargeCD2};
    // Numbers and codes are typed without the input method.
    for (QLineEdit* e : {txt_DenpyoNO, txt_Keiken, txt_Souyou, txt_KarteNO, txt_SeizoNOR, txt_SeizoNOL})
        Platform::SwitchInputMethodOff(e);
    // A paste, a drop or an input-method commit meets the digit filter as
    // typing does: digits are taken whole, anything else not at all.
    for (QLineEdit* e : std::as_const(m_digitOnly))
        InputFieldCtl::TextGate::Put(e, InputFieldCtl::PasteRule::whole);

    const int salesTop = top + 2280;
    ocx_Uriage = place(new CustSalesCtl::CustSalesU1, this, "ocx_Uriage", 120, salesTop, 15120, 3700);
    {
        // The hearing-aid sales, no rows, light grey: the values the form
        // keeps for its sales control.
        Platform::PropertyBag design;
        design.Set(QStringLiteral("BackColor"), Platform::OleColor(0xE0E0E0));
        // The same 4 is passed wherever this window adds a sale entry and when it takes over a
        // slip, so the control and the stored entries must keep to one value.
        design.Set(QStringLiteral("SaleKind"), 4);
        design.Set(QStringLiteral("Rows"), 0);
        ocx_Uriage->ReadProperties(design);
    }
    using U = CustSalesCtl::CustSalesU1;
    // The sales control reports by signals which operations fit the place of its cursor, and the
    // handlers turn them into captions and enabled keys. The captions matter beyond display,
    // because keyClick reads them to decide between a line operation and a record operation.
    on(ocx_Uriage, &U::SansyoEnable, "ocx_Uriage_SansyoEnable", [this] { prs_KeyBarLookupOn(); });
    on(ocx_Uriage, &U::SansyoDisable, "ocx_Uriage_SansyoDisable", [this] { prs_KeyBarLookupOff(); });
    on(ocx_Uriage, &U::LineDeleteEnable, "ocx_Uriage_LineDeleteEnable", [this] {
        keyBar()->setButtonCaption(3, QStringLiteral("03 行削除"));
        enableKey(3, true);
    });
    on(ocx_Uriage, &U::LineDeleteDisable, "ocx_Uriage_LineDeleteDisable", [this] {
        // In reference mode prs_KeyBarRefMode has switched key 3 off, and this signal must not
        // bring it back.
        if (refMode())
            return;
        keyBar()->setButtonCaption(3, QStringLiteral("03 削除"));
        // Back at record level the key deletes the whole record, and it is offered here only while
        // a sale entry exists.
        enableKey(3, cust().URIAGE_HOCHO()->Count() > 0);
    });
    on(ocx_Uriage, &U::LineAddEnable, "ocx_Uriage_LineAddEnable", [this] {
        keyBar()->setButtonCaption(6, QStringLiteral("06 行追加"));
        enableKey(6, true);
    });
    on(ocx_Uriage, &U::LineAddDisable, "ocx_Uriage_LineAddDisable", [this] {
        keyBar()->setButtonCaption(6, QStringLiteral("06 追加"));
        enableKey(6, true);
    });
    on(ocx_Uriage, &U::LineEditEnable, "ocx_Uriage_LineEditEnable",
       [this] { keyBar()->setButtonCaption(2, QStringLiteral("02 行編集")); });
    // The skip caption returns, not the hard copy, because the focus may still be in the control;
    // lostFocus puts the hard copy back when the control is left.
    on(ocx_Uriage, &U::LineEditDisable, "ocx_Uriage_LineEditDisable",
       [this] { keyBar()->setButtonCaption(2, kRyakuSkip); });

    const int audioTop = salesTop + 3800;
    label(this, "lbl_AudioTitle", QStringLiteral("ｵｰｼﾞｵｸﾞﾗﾑ"), 120, audioTop, 1500);
    label(this, "lbl_AudioUnit", QStringLiteral("（単位：dBHL）"), 1600, audioTop, 2200);
    label(this, "lbl_Hz", QStringLiteral("周波数(Hz)"), 120, audioTop + 360, 1350);
    const int gridLeft = 1500, gridTop = audioTop + 700, rowH = 330;
    static const char* const freq[kCols] = {"125", "250", "500", "750", "1K", "1.5K", "2K", "3K", "4K", "6K", "8K"};
    // The headings use the same step of 600 as the column width set in prs_InitGrid. Change both
    // together or the frequencies no longer stand over their columns.
    for (int c = 0; c < kCols; ++c) {
        auto* db = label(this, QStringLiteral("lbl_Db_%1").arg(c), QString::fromLatin1(freq[c]), gridLeft + 600 * c,
                         audioTop + 360, 600);
        db->setAlignment(Qt::AlignCenter);
    }
    // Each ear label is two rows high and so covers the air and the bone row beside it.
    label(this, "lbl_KindName_1", QStringLiteral("R"), 150, gridTop, 400, rowH * 2)->setAlignment(Qt::AlignCenter);
    label(this, "lbl_KindName_2", QStringLiteral("L"), 150, gridTop + rowH * 2, 400, rowH * 2)
        ->setAlignment(Qt::AlignCenter);
    static const char* const kinds[4] = {"気導", "骨導", "気導", "骨導"};
    // The object names go on counting after the two ear labels, so rows 0 to 3 become
    // lbl_KindName_3 to lbl_KindName_6.
    for (int r = 0; r < kRows; ++r)
        label(this, QStringLiteral("lbl_KindName_%1").arg(r + 3), QString::fromUtf8(kinds[r]), 600, gridTop + rowH * r,
              850, rowH);
    grd_Audio = place(new Platform::FlexGrid, this, "grd_Audio", gridLeft, gridTop, 600 * kCols + 60, rowH * kRows + 60);
    // With no fixed rows or columns, cell (0, 0) is already a value, and grid indexes can be used
    // directly as audiogram indexes.
    grd_Audio->setFixedRows(0);
    grd_Audio->setFixedCols(0);
    grd_Audio->setRows(kRows);
    grd_Audio->setCols(kCols);
    for (int r = 0; r < kRows; ++r)
        grd_Audio->setRowHeight(r, rowH);
    grd_Audio->installEventFilter(this);
    // One editor serves the whole grid: prs_AudioEditOpen lays it over the current cell and
    // prs_AudioEditClose writes its text back and hides it.
    txt_AudioValue = place(new QLineEdit, this, "txt_AudioValue", gridLeft, gridTop, 590, rowH - 5);
    txt_AudioValue->setMaxLength(3);
    Platform::SwitchInputMethodOff(txt_AudioValue);
    txt_AudioValue->setAlignment(Qt::AlignCenter);
    txt_AudioValue->installEventFilter(this);
    txt_AudioValue->hide();
    // While closed the editor does not take part in the Tab order; prs_AudioEditOpen gives it the
    // strong policy for the time it is shown.
    txt_AudioValue->setFocusPolicy(Qt::ClickFocus);

    // The remarks start to the right of the grid: 1500 + 600 * 11 + 300 = 8400, which leaves 15240
    // - 8400 = 6840 for their width.
    const int remLeft = gridLeft + 600 * kCols + 300;
    label(this, "lbl_Remarks1", QStringLiteral("空気電池交換状況等"), remLeft, audioTop, 3500);
    txt_Remarks1 = place(new QPlainTextEdit, this, "txt_Remarks1", remLeft, audioTop + 330, 15240 - remLeft, 700);
    label(this, "lbl_Remarks2", QStringLiteral("測定に関するその他事項等"), remLeft, audioTop + 1080, 3500);
    txt_Remarks2 = place(new QPlainTextEdit, this, "txt_Remarks2", remLeft, audioTop + 1410, 15240 - remLeft, 700);
    const int rem3Top = gridTop + rowH * kRows + 240;
    label(this, "lbl_Remarks3", QStringLiteral("備考"), 120, rem3Top, 1000);
    txt_Remarks3 = place(new QPlainTextEdit, this, "txt_Remarks3", 1500, rem3Top, 15240 - 1500, 900);
    for (auto* r : {txt_Remarks1, txt_Remarks2, txt_Remarks3}) {
        r->setTabChangesFocus(true);
        r->installEventFilter(this);
        // A paste, a drop or an input-method commit meets the byte limit as
        // typing does: taken up to the character that would pass it.
        InputFieldCtl::TextGate::Put(r, InputFieldCtl::PasteRule::asTyped);
    }

    setEntryOrder({txt_DenpyoNO, txt_KensaDate, txt_ToriTenpoCD, ocx_DoctorCD, txt_Keiken, txt_Souyou, txt_ChargeCD1,
                   txt_ChargeCD2, txt_KarteNO, txt_SeizoNOR, txt_SeizoNOL, txt_HoshoKigen, ocx_Uriage, grd_Audio,
                   txt_AudioValue, txt_Remarks1, txt_Remarks2, txt_Remarks3});
}

void HearingLogF1::prs_InitToolbar()
{
    setKeys({{1, "01 確定"}, {2, kHardCopy}, {3, "03 削除"}, {4, "04 参照"}, {6, "06 追加"}, {7, "07 前回"},
             {8, "08 次回"}, {12, "12 中断"}});
    // Key 5 has a use only inside an audiogram row, so it stays off until prs_KeyBarAudioOn gives
    // it a caption and enables it.
    enableKey(5, false);
}

void HearingLogF1::prs_InitGrid()
{
    // While this flag is set, eventFilter ignores the grid gaining focus, so the layout cannot
    // open the cell editor. It must be cleared at the end, or the editor would no longer open at
    // all.
    m_gridLayout = true;
    for (int c = 0; c < kCols; ++c) {
        grd_Audio->setColWidth(c, 600);
        grd_Audio->setColAlignment(c, 4);
    }
    grd_Audio->setRow(0);
    grd_Audio->setCol(0);
    m_gridLayout = false;
}

void HearingLogF1::prs_SansyoMode()
{
    // Disabling the frame locks the fields inside it in one step; the controls outside it have to
    // be locked one by one below.
    fra_Entry->setEnabled(false);
    // The remarks stand outside the frame on this window: locked with it.
    for (auto* r : {txt_Remarks1, txt_Remarks2, txt_Remarks3})
        r->setEnabled(false);
    grd_Audio->setEnabled(false);
    ocx_Uriage->setEnabled(false);
    ocx_Uriage->setModeSansyo(true);
}

// ---- activation ---------------------------------------------------------

void HearingLogF1::keepSnapshot()
{
    // The snapshot is built completely before it replaces the one held. If cust() or a copy throws
    // on the way, the earlier snapshot is still there.
    auto snap = std::make_unique<Snapshot>();
    CustStoreC1& c = cust();
    for (const auto& r : *c.HOCHO())
        snap->records.append(CloneRecord(*r));
    for (const auto& s : *c.URIAGE_HOCHO())
        snap->sales.append(CloneSale(*s));
    snap->page = c.HochoCurrentPage();
    snap->denpyoNo = c.DENPYO_NO();
    snap->lyraKey = c.LYRA_KEY();
    m_snapshot = std::move(snap);
}

// Prepares the window for the customer now in the shared state, each time it is shown. It does not
// take the snapshot; that is the separate call keepSnapshot.
void HearingLogF1::doActivate()
{
    CustStoreC1& c = cust();
    // The sales control must have this customer's list before prs_DispHistory, which sets the
    // history number and asks the control to show the matching data.
    ocx_Uriage->setSaleObject(c.URIAGE_HOCHO());
    prs_DispHistory();
    prs_KeyBarDefault();
    lbl_KanaNM->setText(m_state->kanaNM);
    lbl_KanjiNM->setText(m_state->kanjiNM);
    static const char* const titles[3] = {"補聴器履歴登録（新規）", "補聴器履歴登録（再来）", "補聴器履歴登録（参照）"};
    // Keeps the index inside the three titles whatever the state holds: a value of 5 would give 2,
    // a value of -1 would give 0.
    const int mode = qBound(0, m_state->syoriKbn, 2);
    keyBar()->setSyori(QString::fromUtf8(titles[mode]));
    enableKey(1, !refMode());
    if (!refMode())
        focusOn(txt_DenpyoNO);
    // Input waits a moment after each showing, so that a key still held from
    // the customer form does not act here.
    setEnabled(false);
    // The window is the timer's context object, so a window destroyed within the second is not
    // called back.
    QTimer::singleShot(1000, this, [this] { Timer1_Timer(); });
}

// Disabling the window can take the focus from the slip number field, so it is set again here, but
// only if no control is active and the fields are open for entry.
void HearingLogF1::Timer1_Timer()
{
    setEnabled(true);
    if (!refMode() && !activeControl())
        focusOn(txt_DenpyoNO);
}

void HearingLogF1::unload()
{
    // Must be set before close(), which calls closeEvent at once; without the flag the event would
    // be ignored and the window merely hidden.
    m_unloading = true;
    prs_DBclose();
    close();
}

// An ordinary close only hides the window so that the same object can be shown again. The real
// close happens through unload, which sets m_unloading first.
void HearingLogF1::closeEvent(QCloseEvent* event)
{
    if (m_unloading) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
    emit Hide();
}

// The way out for both the confirm and the abort key. The signal tells the caller that the window
// is gone, as the hidden window itself lives on.
void HearingLogF1::putAway()
{
    hide();
    emit Hide();
}

// ---- display ----------------------------------------------------------

void HearingLogF1::prs_Clear()
{
    for (QLineEdit* e : {txt_DenpyoNO, txt_ToriTenpoCD, txt_ChargeCD1, txt_ChargeCD2, ocx_DoctorCD, txt_SeizoNOR,
                         txt_SeizoNOL, txt_KarteNO})
        e->clear();
    for (QLabel* l : {lbl_ToriTenpoNM, lbl_ChargeNM1, lbl_ChargeNM2, lbl_DoctorNM})
        l->clear();
    txt_KensaDate->setText(QString());
    txt_HoshoKigen->setText(QString());
    ocx_Uriage->Clear();
    for (auto* r : {txt_Remarks1, txt_Remarks2, txt_Remarks3})
        r->clear();
    prs_ClearAudio();
}

void HearingLogF1::prs_ClearAudio()
{
    // The editor is emptied together with the cells, because an open editor writes its text into
    // its cell when it closes and would bring an old value back.
    txt_AudioValue->clear();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            grd_Audio->setTextMatrix(r, c, QString());
}

// An empty result means the store was found and its name is shown; any other text means it was
// not. This differs from the staff and doctor checks, which return 0 for found.
QString HearingLogF1::codeCheckStore()
{
    QString code = txt_ToriTenpoCD->text();
    Outside::MasterLibC2 stores;
    if (stores.GetMSTORE(code) == 0) {
        lbl_ToriTenpoNM->setText(stores.STORE_NM());
        return {};
    }
    lbl_ToriTenpoNM->clear();
    return QStringLiteral("missing");
}

// A staff code found in the staff master shows the member's name; 0 when found.
int HearingLogF1::codeCheckStaff(QLineEdit* code, QLabel* name)
{
    const QString text = Common::Trim(code->text());
    Outside::MasterLibC4 staff;
    // An empty code counts as not found without asking the master. The name label is emptied on
    // failure, so a name from an earlier code cannot remain beside a wrong one.
    const int r = text.isEmpty() ? 1 : staff.GetMCHARGE(text);
    name->setText(r == 0 ? staff.CHARGE_NM() : QString());
    return r;
}

// A doctor code is an entry of code list 37; 0 when found (its name shown).
int HearingLogF1::codeCheckDoctor()
{
    const QString text = Common::Trim(ocx_DoctorCD->text());
    Outside::MasterLibC6 codes;
    // The numeric test comes first because the list is searched by number; other text goes
    // straight to not found.
    const int r = Common::IsNumeric(text) ? codes.GetDETAIL(kDoctorList, text.toLongLong()) : 1;
    lbl_DoctorNM->setText(r == 0 ? codes.D_DETAIL_NM() : QString());
    return r;
}

// Fills the fields from the record at the current page, which counts from 1. The names beside the
// codes are looked up anew from the masters, not read from the record.
void HearingLogF1::prs_DispHistory()
{
    CustStoreC1& c = cust();
    const auto hocho = c.HOCHO();
    const int n = hocho->Count();
    lbl_Page->setText(QString::number(c.HochoCurrentPage()) + QStringLiteral("/") + QString::number(n));
    // Without records there is no item to fetch, so the method must return before Item is reached.
    // The clerk sees one blank page, labelled 1/1, which prs_SetHochoObject turns into a record
    // when it stores.
    if (n == 0) {
        prs_Clear();
        lbl_Page->setText(QStringLiteral("1/1"));
        ocx_Uriage->Clear();
        return;
    }
    const auto r = hocho->Item(c.HochoCurrentPage());
    txt_DenpyoNO->setText(r->DENPYO_NO());
    txt_Keiken->setText(r->USE_PUR());
    txt_Souyou->setText(r->WEAR_EAR());
    txt_KarteNO->setText(r->KARTE_NO());
    txt_SeizoNOR->setText(r->SERIAL_NO_R());
    txt_SeizoNOL->setText(r->SERIAL_NO_L());
    txt_Remarks1->setPlainText(r->REMARKS1());
    txt_Remarks2->setPlainText(r->REMARKS2());
    txt_Remarks3->setPlainText(r->REMARKS3());
    // A date that fails the check is still displayed and raises no message here; prf_InputCheck
    // tests it when the page is stored.
    for (auto [field, value] : {std::pair{txt_KensaDate, r->EXAM_DT()}, std::pair{txt_HoshoKigen, r->HOSHO_KIGEN()}}) {
        field->setText(value);
        if (!value.isEmpty())
            field->DateCHK(value);
    }
    txt_ToriTenpoCD->setText(r->TORI_TENPO_CD());
    if (Common::IsNumeric(r->TORI_TENPO_CD()))
        codeCheckStore();
    else
        lbl_ToriTenpoNM->clear();
    txt_ChargeCD1->setText(r->CLERK_CD());
    codeCheckStaff(txt_ChargeCD1, lbl_ChargeNM1);
    txt_ChargeCD2->setText(r->SALES_CD());
    codeCheckStaff(txt_ChargeCD2, lbl_ChargeNM2);
    ocx_DoctorCD->setText(r->DOCTOR_CD());
    codeCheckDoctor();
    const auto audio = r->AUDIOGRAM();
    if (audio->Count() == 0) {
        prs_ClearAudio();
    } else {
        // The first audiogram line holds both ears: ear 1 goes to rows 0 and 1, ear 2 to rows 2
        // and 3, with KIDO in the air row and KODO in the bone row. Points count from 1 and
        // columns from 0, so KODO(2, 5) lands in row 3, column 4, under 1K. prs_SetHochoObject
        // must mirror this exactly.
        const auto l = audio->Item(1);
        for (int col = 0; col < kCols; ++col) {
            grd_Audio->setTextMatrix(0, col, l->KIDO(1, col + 1));
            grd_Audio->setTextMatrix(1, col, l->KODO(1, col + 1));
            grd_Audio->setTextMatrix(2, col, l->KIDO(2, col + 1));
            grd_Audio->setTextMatrix(3, col, l->KODO(2, col + 1));
        }
    }
    // The number has to be set before PutData, since it tells the control which record's sale to
    // show.
    ocx_Uriage->setHistoryNo(Common::CLng(Common::CDbl(r->HISTORY_NO())));
    ocx_Uriage->PutData();
}

// ---- check and store --------------------------------------------------

bool HearingLogF1::prf_InputCheck()
{
    // Returns true when something is wrong, after moving the focus to the field concerned; callers
    // must then stop. When it returns false it has also closed the cell editor and cut the remarks
    // to their limits, so the fields are ready to be stored.
    SysCommon::SysCommonC1 sys;
    // An empty date is allowed; only a date that is filled in has to pass.
    auto badDate = [](InputFieldCtl::InputFieldU3* f) { return !f->Text().isEmpty() && !f->DateCHK(f->Text()); };
    if (badDate(txt_KensaDate)) {
        sys.MSGDSP(QStringLiteral("11009"), 0, kEntryTitle);
        focusOn(txt_KensaDate);
        return true;
    }
    // A store code that is empty or not numeric is not looked up and does not stop the entry.
    if (Common::IsNumeric(txt_ToriTenpoCD->text()) && !codeCheckStore().isEmpty()) {
        sys.MSGDSP(QStringLiteral("11007"), 0, kEntryTitle);
        focusOn(txt_ToriTenpoCD);
        return true;
    }
    if (badDate(txt_HoshoKigen)) {
        sys.MSGDSP(QStringLiteral("11009"), 0, kEntryTitle);
        focusOn(txt_HoshoKigen);
        return true;
    }
    // The text of an open editor is not in the grid yet. It is checked and written back first, so
    // that the loop below and the later storing see the value on the screen.
    if (txt_AudioValue->isVisible()) {
        if (prf_AudioCheck() < 0) {
            prs_AudioSelect();
            return true;
        }
        prs_AudioEditClose();
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            QString text = grd_Audio->TextMatrix(r, c);
            // Empty cells are points that were not measured and are passed over.
            if (!Common::IsNumeric(text))
                continue;
            if (AudioCheck(text) < 0) {
                // Opens the editor on the failing cell, so the clerk is where the correction has
                // to be made.
                moveAudio(r, c);
                return true;
            }
        }
    }
    QPlainTextEdit* const remarks[3] = {txt_Remarks1, txt_Remarks2, txt_Remarks3};
    for (int i = 0; i < 3; ++i)
        InputFieldCtl::CutTextByte(remarks[i], kRemarksBytes[i]);
    return false;
}

// Writes the whole screen into the current record and its sale entry, creating either if the
// customer has none. It checks nothing itself; prf_Exit calls it without a check, the other
// callers run prf_InputCheck first.
void HearingLogF1::prs_SetHochoObject()
{
    CustStoreC1& c = cust();
    const auto hocho = c.HOCHO();
    const auto sales = c.URIAGE_HOCHO();
    // A first entry on a blank page has no record behind it yet. One is made with history number 1
    // and becomes the current page; if Add gives nothing, the screen is not stored.
    if (hocho->Count() == 0) {
        const auto r = hocho->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1);
        if (!r)
            return;
        c.setHochoCurrentPage(hocho->Count());
        r->setChangeDataFLG(false);
        // Takes the store code as a number, or 0 when it is not numeric, so the conversion is
        // never tried on other text.
        r->setYOBI1(Common::IsNumeric(c.STORE_CD()) ? Common::CLng(Common::CDbl(c.STORE_CD())) : 0);
    }
    const auto r = hocho->Item(c.HochoCurrentPage());
    const qint32 historyNo = Common::CLng(Common::CDbl(r->HISTORY_NO()));
    if (sales->Count() == 0) {
        sales->Add(c.STORE_CD(), c.UNIQUE_KEY(), 4, historyNo);
        ocx_Uriage->setHistoryNo(historyNo);
    }
    r->setDENPYO_NO(txt_DenpyoNO->text());
    r->setEXAM_DT(txt_KensaDate->Text());
    r->setTORI_TENPO_CD(txt_ToriTenpoCD->text());
    r->setUSE_PUR(txt_Keiken->text());
    r->setWEAR_EAR(txt_Souyou->text());
    r->setCLERK_CD(txt_ChargeCD1->text());
    r->setSALES_CD(txt_ChargeCD2->text());
    r->setDOCTOR_CD(ocx_DoctorCD->text());
    r->setSERIAL_NO_R(txt_SeizoNOR->text());
    r->setSERIAL_NO_L(txt_SeizoNOL->text());
    r->setKARTE_NO(txt_KarteNO->text());
    r->setHOSHO_KIGEN(txt_HoshoKigen->Text());
    r->setREMARKS1(txt_Remarks1->toPlainText());
    r->setREMARKS2(txt_Remarks2->toPlainText());
    r->setREMARKS3(txt_Remarks3->toPlainText());
    // Has to follow the setters above, because it copies slip number, date, store and clerk from
    // the record into the sale. It also has to precede the loop below, which looks at the change
    // flag as the sale entry then stands.
    prs_GetMeisai();
    for (const auto& s : *sales)
        if (s->HISTORY_NO() == historyNo && s->ChangeDataFLG())
            r->setChangeDataFLG(true);
    // Makes sure there is a line to write to; with an empty list the loop below would drop the
    // values of the grid without a sign.
    if (r->AUDIOGRAM()->Count() == 0)
        r->AUDIOGRAM()->Add(QStringLiteral("1"), EmptyRow(), EmptyRow(), EmptyRow(), EmptyRow());
    // The reverse of the mapping in prs_DispHistory: rows 0 and 2 become KIDO, rows 1 and 3 KODO.
    // If a record has several lines, they all receive the same values, while the display reads
    // only the first.
    for (const auto& l : *r->AUDIOGRAM()) {
        l->setKIND(QStringLiteral("1"));
        for (int i = 1; i <= kCols; ++i) {
            l->setKIDO(1, i, grd_Audio->TextMatrix(0, i - 1));
            l->setKIDO(2, i, grd_Audio->TextMatrix(2, i - 1));
            l->setKODO(1, i, grd_Audio->TextMatrix(1, i - 1));
            l->setKODO(2, i, grd_Audio->TextMatrix(3, i - 1));
        }
    }
}

void HearingLogF1::prs_GetMeisai()
{
    // Errors are caught and reported here, so prs_SetHochoObject goes on to store the audiogram
    // even if the sale part failed.
    guard(QStringLiteral("prs_GetMeisai"), [&] {
        CustStoreC1& c = cust();
        const auto sales = c.URIAGE_HOCHO();
        const auto r = c.HOCHO()->Item(c.HochoCurrentPage());
        const qint32 historyNo = Common::CLng(Common::CDbl(r->HISTORY_NO()));
        // Finds the sale entry with the record's history number. Should two entries carry the same
        // number, the later one in the list is used.
        std::shared_ptr<CustStoreC11> entry;
        for (const auto& s : *sales)
            if (s->HISTORY_NO() == historyNo)
                entry = s;
        if (!entry)
            entry = sales->Add(c.STORE_CD(), c.UNIQUE_KEY(), 4, historyNo);
        entry->setDENPYO_NO(r->DENPYO_NO());
        entry->setSALE_DT(r->EXAM_DT());
        entry->setTORI_TENPO_CD(r->TORI_TENPO_CD());
        entry->setINTRODUCER_CD(r->INTRODUCER_CD());
        entry->setCHARGE_CD(r->CLERK_CD());
        // The control must point at this history number before GetData, or its lines would be
        // collected for whichever record it showed before.
        ocx_Uriage->setHistoryNo(historyNo);
        ocx_Uriage->GetData();
    }, ProcKind::Function);
}

void HearingLogF1::prs_Update()
{
    // On a failed check the window stays open with key 1 usable again, since keyClick had switched
    // it off before calling.
    if (prf_InputCheck()) {
        enableKey(1, true);
        return;
    }
    Platform::Hourglass wait;
    prs_SetHochoObject();
    enableKey(1, true);
    putAway();
}

// ---- record operations ------------------------------------------------

void HearingLogF1::prs_AddHistory()
{
    Platform::Hourglass wait;
    CustStoreC1& c = cust();
    if (!refMode()) {
        // The page on the screen is stored before the new one replaces it, so a failed check stops
        // the adding and leaves the clerk on the old page.
        if (prf_InputCheck())
            return;
        ocx_Uriage->Kakutei();
        focusOn(txt_DenpyoNO);
        prs_SetHochoObject();
    }
    const auto hocho = c.HOCHO();
    // The record and the sale entry added below must get this same number, because it is the only
    // tie between them.
    const qint32 historyNo = hocho->NewHistoryNo();
    const auto r = hocho->Add(c.STORE_CD(), c.UNIQUE_KEY(), historyNo);
    if (!r)
        return;
    // A new record is appended at the end, so the count is its page number.
    c.setHochoCurrentPage(hocho->Count());
    r->setChangeDataFLG(false);
    r->setYOBI1(Common::IsNumeric(c.STORE_CD()) ? Common::CLng(Common::CDbl(c.STORE_CD())) : 0);
    c.URIAGE_HOCHO()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 4, historyNo);
    if (r->AUDIOGRAM()->Count() == 0)
        r->AUDIOGRAM()->Add(QStringLiteral("1"), EmptyRow(), EmptyRow(), EmptyRow(), EmptyRow());
    prs_DispHistory();
    prs_KeyBarDefault();
}

// Direction 0 goes back one page, anything else forward. The target page is not tested here: the
// method relies on prs_KeyBarDefault having enabled keys 7 and 8 only where such a page exists.
void HearingLogF1::prs_MoveHistory(int direction)
{
    CustStoreC1& c = cust();
    // In reference mode nothing can have been changed, so the page is turned without checking or
    // storing.
    if (!refMode()) {
        if (prf_InputCheck())
            return;
        focusOn(txt_DenpyoNO);
        prs_SetHochoObject();
    }
    ocx_Uriage->Clear();
    c.setHochoCurrentPage(c.HochoCurrentPage() + (direction == 0 ? -1 : 1));
    prs_DispHistory();
    prs_KeyBarDefault();
}

void HearingLogF1::prs_Delete()
{
    CustStoreC1& c = cust();
    const auto hocho = c.HOCHO();
    if (hocho->Count() == 0)
        return;
    if (SysCommon::SysCommonC1().MSGDSP(QStringLiteral("20065"), 260, windowTitle()) == SysCommon::vbNo)
        return;
    const int page = c.HochoCurrentPage();
    const auto r = hocho->Item(page);
    // If the customer currently refers to the slip being deleted, that reference and its key are
    // emptied too, so they do not point to a record that is gone.
    if (c.DENPYO_NO() == r->DENPYO_NO()) {
        c.setDENPYO_NO(QString());
        c.setLYRA_KEY(QString());
    }
    // Read before the removal, because the sale entry is then found by this number.
    const qint32 historyNo = Common::CLng(Common::CDbl(r->HISTORY_NO()));
    hocho->Remove(page);
    // The sale entry of the removed record goes with it.
    ocx_Uriage->setHistoryNo(historyNo);
    ocx_Uriage->Remove();
    const int n = hocho->Count();
    // Picks the page to show next. With three records, deleting page 3 leaves n = 2 and shows 2;
    // deleting page 2 shows 1; deleting page 1 gives 0 and falls through to the last page, 2.
    // Deleting the only record gives 0, and prs_DispHistory shows the blank page.
    int next = page > n ? n : page - 1;
    if (next < 1)
        next = n;
    c.setHochoCurrentPage(next);
    prs_DispHistory();
    prs_KeyBarDefault();
}

// Returns true when the window may be left. In reference mode there is nothing to undo and no
// question is asked.
bool HearingLogF1::prf_Exit()
{
    if (refMode())
        return true;
    // The screen is stored before the question, so after a No the customer object already holds
    // what was typed. After a Yes the snapshot replaces it, including a first record that this
    // call may have created.
    prs_SetHochoObject();
    if (SysCommon::SysCommonC1().MSGDSP(QStringLiteral("20064"), 260, QStringLiteral("中断の問合せ")) ==
        SysCommon::vbNo)
        return false;
    if (m_snapshot) {
        CustStoreC1& c = cust();
        const auto hocho = c.HOCHO();
        const auto sales = c.URIAGE_HOCHO();
        // The lists are emptied and refilled, not exchanged for new ones, because the sales
        // control was given this very list in doActivate and keeps working on it.
        hocho->Clear();
        for (const auto& r : m_snapshot->records)
            hocho->Append(CloneRecord(*r));
        sales->Clear();
        // The entries are put back under their history number as key, the number by which they
        // belong to their records.
        for (const auto& s : m_snapshot->sales)
            sales->Append(CloneSale(*s), QString::number(s->HISTORY_NO()));
        c.setHochoCurrentPage(m_snapshot->page);
        c.setDENPYO_NO(m_snapshot->denpyoNo);
        c.setLYRA_KEY(m_snapshot->lyraKey);
    }
    return true;
}

// ---- keys ------------------------------------------------------------------

void HearingLogF1::prs_KeyBarDefault()
{
    // Sets the keys from the record count and the current page. With three records, page 2 enables
    // both 7 and 8, page 3 only 7. Call it after anything that changes the count or the page, as
    // prs_MoveHistory depends on it.
    CustStoreC1& c = cust();
    const int n = c.HOCHO()->Count();
    const int p = c.HochoCurrentPage();
    enableKey(3, n >= 1);
    enableKey(7, n >= 2 && p > 1);
    enableKey(8, n >= 2 && p < n);
    if (refMode()) {
        prs_KeyBarRefMode();
        return;
    }
    keyBar()->setButtonCaption(4, QStringLiteral("04 参照"));
    keyBar()->setButtonCaption(9, QStringLiteral("09 R項同"));
    keyBar()->setButtonCaption(10, QStringLiteral("10 R行同"));
    // The copy keys get their captions here but work only in the left-ear rows of the audiogram;
    // prs_KeyBarAudioOn enables them there.
    enableKey(9, false);
    enableKey(10, false);
}

// Runs at the end of prs_KeyBarDefault and overrides what it set. Keys 7 and 8 are left alone, so
// a clerk can still page through the history while looking at it.
void HearingLogF1::prs_KeyBarRefMode()
{
    // Key 2 depends on the print setting handed over in the shared state; only the text "1"
    // enables it.
    enableKey(2, m_state->prtBtn == QLatin1String("1"));
    for (int k : {3, 4, 5, 6})
        enableKey(k, false);
    for (int k : {9, 10, 11}) {
        keyBar()->setButtonCaption(k, QString());
        enableKey(k, false);
    }
    keyBar()->setButtonCaption(12, QStringLiteral("12 終了"));
    enableKey(12, true);
    enableKey(1, false);
}

// For fields whose value can be chosen from a list. Reference mode always ends with the key off,
// even when the signal or the focus asks for it.
void HearingLogF1::prs_KeyBarLookupOn()
{
    if (refMode()) {
        enableKey(4, false);
        return;
    }
    keyBar()->setButtonCaption(4, QStringLiteral("04 参照"));
    enableKey(4, true);
}

void HearingLogF1::prs_KeyBarLookupOff() { enableKey(4, false); }

void HearingLogF1::prs_Sansyo()
{
    // The list offered depends on the control that has the focus. A result of 0 means an entry was
    // chosen, and only then are code and name filled in and the focus moved on; otherwise the
    // field keeps its content.
    QWidget* active = activeControl();
    if (active == txt_ToriTenpoCD) {
        Outside::MasterLibC2 stores;
        if (stores.GetMSTORE_List() == 0) {
            txt_ToriTenpoCD->setText(stores.STORE_CD());
            lbl_ToriTenpoNM->setText(stores.STORE_NM());
            nextControl();
        }
    } else if (active == txt_ChargeCD1 || active == txt_ChargeCD2) {
        Outside::MasterLibC4 staff;
        if (staff.GetMCHARGE_List() == 0) {
            auto* e = static_cast<QLineEdit*>(active);
            e->setText(staff.CHARGE_CD());
            (active == txt_ChargeCD1 ? lbl_ChargeNM1 : lbl_ChargeNM2)->setText(staff.CHARGE_NM());
            nextControl();
        }
    } else if (active == ocx_DoctorCD) {
        Outside::MasterLibC6 codes;
        if (codes.GetDETAIL_List(kDoctorList) == 0) {
            // Pads the number to four digits, 12 becoming 0012, the same form lostFocus gives a
            // typed code.
            ocx_DoctorCD->setText(Common::Format(codes.D_DETAIL_NO().toLongLong(), QStringLiteral("0000")));
            lbl_DoctorNM->setText(codes.D_DETAIL_NM());
            nextControl();
        }
    } else if (active == ocx_Uriage) {
        ocx_Uriage->SansyoList();
    }
}

void HearingLogF1::prs_HardCopy() { Platform::Reports::HardCopy(this); }

// The operations the keys start report their own errors under the names
// they share with the eyeglass and contact-lens histories; what escapes
// them is the key handler's.
void HearingLogF1::keyClick(int key)
{
    // Read once before acting, because the operations below can change the captions.
    const QString caption = keyBar()->ButtonCaption(key);
    const bool ref = refMode();
    const auto shared = [](const char* object, const char* procedure, const auto& f) {
        Runtime::Guard(QString::fromLatin1(object), QString::fromLatin1(procedure), f, ProcKind::Function);
    };
    switch (key) {
    case 1:
        // Key 1 is off while the confirm runs, so a second press cannot start it again. The guard
        // reports an error and returns, so the key comes back on afterwards in that case as well.
        enableKey(1, false);
        ocx_Uriage->Kakutei();
        guard(QStringLiteral("prs_Update"), [&] { prs_Update(); }, ProcKind::Function);
        enableKey(1, !refMode());
        break;
    case 2:
        if (caption == kHardCopy)
            prs_HardCopy();
        else if (caption == QStringLiteral("02 行編集"))
            ocx_Uriage->Edit();
        else if (caption == kRyakuSkip) {
            // The skip goes from the sales to the first audiogram cell, where gaining the focus
            // opens the editor, and from anywhere else to the first remarks box.
            if (activeControl() == ocx_Uriage) {
                grd_Audio->setRow(0);
                grd_Audio->setCol(0);
                grd_Audio->setFocus();
            } else {
                focusOn(txt_Remarks1);
            }
        }
        break;
    case 3:
        // Record operations are refused in reference mode here as well as by the disabled keys, so
        // the rule holds however keyClick is reached.
        if (ref)
            break;
        if (caption == QStringLiteral("03 行削除"))
            shared("CustEntryF6", "prs_DeleteLine", [&] { ocx_Uriage->DeleteLine(); });
        else
            shared("CustEntryF6", "prs_Delete", [&] { prs_Delete(); });
        break;
    case 4:
        if (!ref && caption == QStringLiteral("04 参照"))
            shared("CustEntryF7", "prs_Sansyo", [&] { prs_Sansyo(); });
        break;
    case 5:
        if (!ref)
            guard(QStringLiteral("prs_Ryaku"), [&] { prs_Ryaku(); }, ProcKind::Function);
        break;
    case 6:
        if (ref)
            break;
        if (caption == QStringLiteral("06 行追加"))
            ocx_Uriage->AddLine();
        else
            shared("CustEntryF6", "prs_AddHistory", [&] { prs_AddHistory(); });
        break;
    case 7:
    case 8:
        // Not barred in reference mode: turning pages is the one record operation allowed there.
        guard(QStringLiteral("prs_MoveHistory"), [&] { prs_MoveHistory(key == 7 ? 0 : 1); }, ProcKind::Function);
        break;
    case 9:
        if (!ref)
            shared("CustEntryF6", "prs_ItemSame", [&] { prs_ItemSame(); });
        break;
    case 10:
        if (!ref)
            shared("CustEntryF6", "prs_LineSame", [&] { prs_LineSame(); });
        break;
    case 12: {
        // An error leaves the window where it is.
        bool leave = false;
        guard(QStringLiteral("prf_Exit"), [&] { leave = prf_Exit(); }, ProcKind::Function);
        if (leave)
            putAway();
        break;
    }
    default:
        break;
    }
}

void HearingLogF1::gotFocus(QWidget* field)
{
    // The fields that select their whole text do so however they are
    // entered, a click included.
    if (field == txt_DenpyoNO) {
        Platform::SelectOnEntry(txt_DenpyoNO);
        enableKey(4, !refMode());
    } else if (field == txt_ToriTenpoCD || field == ocx_DoctorCD || field == txt_ChargeCD1 || field == txt_ChargeCD2) {
        prs_KeyBarLookupOn();
    } else if (field == ocx_Uriage) {
        // Puts the grid back to its first cell, so the next entry into the audiogram starts with
        // the right ear at 125 Hz instead of the cell last used.
        grd_Audio->setRow(0);
        grd_Audio->setCol(0);
        if (!refMode())
            keyBar()->setButtonCaption(2, kRyakuSkip);
    } else if (field == txt_Remarks1 || field == txt_Remarks2 || field == txt_Remarks3) {
        grd_Audio->setRow(0);
        grd_Audio->setCol(0);
        Platform::SelectOnEntry(static_cast<QPlainTextEdit*>(field));
    } else {
        for (QLineEdit* e : {txt_Keiken, txt_Souyou, txt_KarteNO, txt_SeizoNOR, txt_SeizoNOL})
            if (field == e)
                Platform::SelectOnEntry(e);
    }
}

void HearingLogF1::lostFocus(QWidget* field)
{
    if (field == txt_DenpyoNO) {
        keyBar()->setButtonCaption(4, QStringLiteral("04 参照"));
        enableKey(4, false);
    } else if (field == txt_ToriTenpoCD) {
        prs_KeyBarLookupOff();
        const QString code = Common::Trim(txt_ToriTenpoCD->text());
        // The question is asked only under this one company setting, and only if the code differs
        // from the shop's own. Both sides are padded to three digits first, so that 5 and 005
        // count as the same store.
        if (Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000001") && Common::IsNumeric(code) &&
            Common::Format(code, QStringLiteral("000")) !=
                Common::Format(Platform::Settings::Common(QStringLiteral("termcd")), QStringLiteral("000"))) {
            // On Cancel the focus goes back to the field through a timer of 0, after the focus
            // change now in progress has finished; set directly, it could be overridden by that
            // change.
            if (Platform::MsgBox(QStringLiteral("入力した店舗ｺｰﾄﾞが自店舗ｺｰﾄﾞと異なりますがよろしいですか？"),
                                 Platform::vbOKCancel | Platform::vbDefaultButton2,
                                 QStringLiteral("顧客登録自店舗確認")) == Platform::vbCancel)
                QTimer::singleShot(0, txt_ToriTenpoCD, [this] { focusOn(txt_ToriTenpoCD); });
        }
    } else if (field == ocx_DoctorCD) {
        if (!Common::IsNumeric(ocx_DoctorCD->text()))
            lbl_DoctorNM->clear();
        prs_KeyBarLookupOff();
        if (Common::IsNumeric(ocx_DoctorCD->text())) {
            // A typed 12 is shown as 0012 before the lookup. A code that is not numeric stays as
            // typed, with its name emptied above.
            ocx_DoctorCD->setText(Common::Format(ocx_DoctorCD->text().toLongLong(), QStringLiteral("0000")));
            codeCheckDoctor();
        }
    } else if (field == txt_ChargeCD1 || field == txt_ChargeCD2) {
        prs_KeyBarLookupOff();
        auto* e = static_cast<QLineEdit*>(field);
        QLabel* name = field == txt_ChargeCD1 ? lbl_ChargeNM1 : lbl_ChargeNM2;
        if (Common::IsNumeric(e->text())) {
            // Staff codes are padded to seven digits, so 123 becomes 0000123 and is looked up and
            // later stored in that form.
            e->setText(Common::Format(e->text().toLongLong(), QStringLiteral("0000000")));
            codeCheckStaff(e, name);
        } else {
            name->clear();
        }
    } else if (field == ocx_Uriage) {
        keyBar()->setButtonCaption(2, kHardCopy);
    } else if (field == txt_Remarks1 || field == txt_Remarks2 || field == txt_Remarks3) {
        const int i = field == txt_Remarks1 ? 0 : field == txt_Remarks2 ? 1 : 2;
        InputFieldCtl::CutTextByte(static_cast<QPlainTextEdit*>(field), kRemarksBytes[i]);
    }
}

// Enter in the slip number field tries to fill the record from an existing sale. In each case
// where that does not apply, the focus simply moves on, as Enter does in the other fields.
void HearingLogF1::startTakeOver()
{
    const QString no = txt_DenpyoNO->text();
    CustStoreC1& c = cust();
    // Only a complete number of 13 characters is looked up; shorter or empty input is accepted as
    // it stands.
    if (no.size() != 13) {
        nextControl();
        return;
    }
    const auto hocho = c.HOCHO();
    // The number already stored in this record is not taken over again, so passing the field with
    // Enter leaves the record as it is.
    if (hocho->Count() > 0 && hocho->Item(c.HochoCurrentPage())->DENPYO_NO() == no) {
        nextControl();
        return;
    }
    // The summary is fetched when first needed and then kept in the shared state, so later slips
    // use the same one.
    if (!m_state->summary && m_state->slipSummary)
        m_state->summary = m_state->slipSummary();
    if (!m_state->summary) {
        nextControl();
        return;
    }
    TakeOverContext cx;
    // The context holds plain pointers. The objects belong to the shared state or to this window
    // and must outlive the call below.
    cx.customer = &c;
    cx.shopCd = m_state->termCd;
    cx.summary = m_state->summary.get();
    cx.check = m_state->retailCheck ? m_state->retailCheck.get() : m_ownCheck.get();
    const qint32 result = puf_GetRetailDataHOC(cx, no, 4);
    // In these two cases the number is emptied and the clerk stays in the field to type another. A
    // result of emTaken redraws the page from the changed customer data; the remaining results
    // just move on.
    if (result == emNotHearing || result == emDeclined) {
        txt_DenpyoNO->clear();
        focusOn(txt_DenpyoNO);
        return;
    }
    if (result == emTaken) {
        prs_DispHistory();
        prs_KeyBarDefault();
    }
    nextControl();
}

bool HearingLogF1::eventFilter(QObject* watched, QEvent* event)
{
    // The grid never keeps the focus for itself: gaining it opens the editor over the current
    // cell, which then takes the focus.
    if (watched == grd_Audio && event->type() == QEvent::FocusIn) {
        if (!m_gridLayout)
            guard(QStringLiteral("grd_Audio_GotFocus"), [&] { prs_AudioEditOpen(); });
        return false;
    }
    // The editor's own focus events: it opens and closes within one move
    // of the grid, before the screen hears of the focus change.
    if (watched == txt_AudioValue && event->type() == QEvent::FocusIn) {
        guard(QStringLiteral("txt_AudioValue_GotFocus"), [&] {
            Platform::SelectOnEntry(txt_AudioValue, [this] { prs_AudioSelect(); });
            prs_KeyBarAudioOn();
        });
        return false;
    }
    if (watched == txt_AudioValue && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box over the window leaves the editor open.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            guard(QStringLiteral("txt_AudioValue_LostFocus"), [&] {
                // Closing writes the editor's text into the cell without checking it, as when the
                // clerk clicks elsewhere. Numeric cells are checked later, when prf_InputCheck
                // goes through the grid.
                prs_KeyBarAudioOff();
                prs_AudioEditClose();
            });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return Platform::Screen::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    bool eaten = false;
    if (watched == txt_AudioValue) {
        const bool back = ke->key() == Qt::Key_Escape || ke->key() == Qt::Key_Backtab ||
                          (ke->key() == Qt::Key_Tab && (ke->modifiers() & Qt::ShiftModifier));
        // Shift with Tab may arrive as Tab with a modifier, so it is sorted out as a backward move
        // first; otherwise it would count as both.
        const bool forward = IsEnter(ke) || (ke->key() == Qt::Key_Tab && !back);
        if (forward || back) {
            eaten = true;
            guard(QStringLiteral("prs_AudioKeyDown"), [&] {
                // The cell cannot be left by key while its value is refused; the text stays
                // selected for overwriting.
                if (prf_AudioCheck() < 0) {
                    prs_AudioSelect();
                    return;
                }
                // Written before the move, while m_edRow and m_edCol still name the cell being
                // left; opening the editor on the next cell changes both.
                grd_Audio->setTextMatrix(m_edRow, m_edCol, txt_AudioValue->text());
                if (forward)
                    prs_AudioNextCol();
                else
                    prs_AudioPrevCell();
            });
        }
        return eaten;
    }
    if (auto* e = qobject_cast<QLineEdit*>(watched)) {
        if (IsEnter(ke)) {
            eaten = true;
            guard(e->objectName() + QStringLiteral("_KeyPress"), [&] {
                if (e == txt_DenpyoNO)
                    startTakeOver();
                else
                    nextControl();
            });
        } else if (m_digitOnly.contains(e) && IsCharacter(ke)) {
            const QChar ch = ke->text().at(0);
            // A character other than 0 to 9 is swallowed. The comparison is with these ten
            // characters, so full-width digits are refused too.
            eaten = !(ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
        }
        return eaten;
    }
    if (auto* box = qobject_cast<QPlainTextEdit*>(watched)) {
        const int i = box == txt_Remarks1 ? 0 : box == txt_Remarks2 ? 1 : 2;
        if (IsEnter(ke)) {
            // The new line goes where the Enter was typed.
            InputFieldCtl::CutTextByte(box, kRemarksBytes[i]);
            return false;
        }
        // The limit counts the whole text, a selection the key would
        // replace included.
        if (IsCharacter(ke) && Common::LenB(box->toPlainText()) + Common::LenB(ke->text()) > kRemarksBytes[i])
            return true;
        return false;
    }
    return Platform::Screen::eventFilter(watched, event);
}

// ---- audiogram --------------------------------------------------------

qint16 HearingLogF1::prf_AudioCheck()
{
    QString text = txt_AudioValue->text();
    const qint16 result = AudioCheck(text);
    // An accepted value is put back as AudioCheck leaves it. After a negative result the editor
    // keeps what was typed, so the clerk can see and correct it.
    if (result >= 0)
        txt_AudioValue->setText(text);
    return result;
}

void HearingLogF1::prs_AudioSelect() { txt_AudioValue->selectAll(); }

void HearingLogF1::prs_KeyBarAudioOn()
{
    keyBar()->setButtonCaption(2, kRyakuSkip);
    keyBar()->setButtonCaption(5, QStringLiteral("05 行内略"));
    enableKey(5, true);
    // Rows 2 and 3 belong to the left ear. Copying from the right ear makes sense only there, so
    // keys 9 and 10 are off in the first two rows.
    const bool left = m_edRow >= 2;
    enableKey(9, left);
    enableKey(10, left);
}

void HearingLogF1::prs_KeyBarAudioOff()
{
    keyBar()->setButtonCaption(2, kHardCopy);
    enableKey(5, false);
    // Restores the keys that depend on the record count and page, now that the audiogram no longer
    // decides them.
    prs_KeyBarDefault();
    enableKey(9, false);
    enableKey(10, false);
}

void HearingLogF1::prs_AudioEditOpen()
{
    // The edited cell is remembered apart from the grid's own position, which moves on before the
    // editor closes. It must be set before the focus call below, because prs_KeyBarAudioOn reads
    // the row.
    m_edRow = grd_Audio->Row();
    m_edCol = grd_Audio->Col();
    const QRect g = grd_Audio->geometry();
    // The cell's place is relative to the grid and in twips, so it is converted to pixels and
    // added to the grid's position. This works because editor and grid have the same parent.
    txt_AudioValue->setGeometry(g.x() + Platform::TwipsToPixels(grd_Audio->CellLeft() + 10),
                                g.y() + Platform::TwipsToPixels(grd_Audio->CellTop() + 10),
                                Platform::TwipsToPixels(grd_Audio->CellWidth() - 5),
                                Platform::TwipsToPixels(grd_Audio->CellHeight() - 5));
    txt_AudioValue->setText(grd_Audio->TextMatrix(m_edRow, m_edCol));
    txt_AudioValue->show();
    txt_AudioValue->raise();
    txt_AudioValue->setFocusPolicy(Qt::StrongFocus);
    txt_AudioValue->setFocus(Qt::OtherFocusReason);
}

void HearingLogF1::prs_AudioEditClose()
{
    // The method is called both directly and when the editor loses the focus. Once the editor is
    // hidden nothing is written, so an old text cannot overwrite a cell changed since.
    if (!txt_AudioValue->isVisible())
        return;
    grd_Audio->setTextMatrix(m_edRow, m_edCol, txt_AudioValue->text());
    txt_AudioValue->setFocusPolicy(Qt::ClickFocus);
    txt_AudioValue->hide();
}

void HearingLogF1::moveAudio(int row, int col)
{
    grd_Audio->setRow(row);
    grd_Audio->setCol(col);
    // If the grid already has the focus, no focus event would follow and the editor has to be
    // opened directly. Otherwise taking the focus closes the editor on the old cell and opens it
    // on the new one through eventFilter.
    if (grd_Audio->hasFocus())
        prs_AudioEditOpen();
    else
        grd_Audio->setFocus(Qt::OtherFocusReason);
}

void HearingLogF1::prs_AudioNextCol()
{
    // Column 10, the 8K value, is the last; from there the entry goes on at the start of the next
    // row.
    if (m_edCol >= kCols - 1)
        prs_AudioNextRow();
    else
        moveAudio(m_edRow, m_edCol + 1);
}

void HearingLogF1::prs_AudioNextRow()
{
    if (m_edRow < kRows - 1) {
        moveAudio(m_edRow + 1, 0);
        return;
    }
    // After the last row the grid is set back to its first cell and the entry leaves the audiogram
    // for the remarks.
    grd_Audio->setRow(0);
    grd_Audio->setCol(0);
    focusOn(txt_Remarks1);
}

// Steps back across row ends: from (1, 0) to (0, 10), the end of the row above. From the first
// cell it leaves the grid for the sales control.
void HearingLogF1::prs_AudioPrevCell()
{
    if (m_edCol > 0) {
        moveAudio(m_edRow, m_edCol - 1);
    } else if (m_edRow > 0) {
        moveAudio(m_edRow - 1, kCols - 1);
    } else {
        grd_Audio->setRow(0);
        grd_Audio->setCol(0);
        focusOn(ocx_Uriage);
        // If the focus has reached neither the sales control nor a control inside it, it is set
        // directly, so that stepping back does not end nowhere.
        if (!ocx_Uriage->hasFocus() && !ocx_Uriage->isAncestorOf(QApplication::focusWidget()))
            ocx_Uriage->setFocus(Qt::BacktabFocusReason);
    }
}

void HearingLogF1::prs_Ryaku()
{
    Platform::Hourglass wait;
    // Works only from within the cell editor. The rest of the row is skipped, not emptied: cells
    // already filled keep their values.
    if (QApplication::focusWidget() != txt_AudioValue)
        return;
    prs_AudioNextRow();
}

void HearingLogF1::prs_ItemSame()
{
    Platform::Hourglass wait;
    // The source lies two rows higher, so in rows 0 and 1 there is nothing to copy from and the
    // index would be negative.
    if (QApplication::focusWidget() != txt_AudioValue || m_edRow < 2)
        return;
    // The value goes into the editor as well as the cell, because the move that follows closes the
    // editor and writes its text once more. From row 3, column 4 this takes the right-ear bone
    // value at 1K from row 1.
    txt_AudioValue->setText(grd_Audio->TextMatrix(m_edRow - 2, m_edCol));
    grd_Audio->setTextMatrix(m_edRow, m_edCol, txt_AudioValue->text());
    prs_AudioNextCol();
}

void HearingLogF1::prs_LineSame()
{
    Platform::Hourglass wait;
    if (QApplication::focusWidget() != txt_AudioValue || m_edRow < 2)
        return;
    for (int c = 0; c < kCols; ++c)
        grd_Audio->setTextMatrix(m_edRow, c, grd_Audio->TextMatrix(m_edRow - 2, c));
    // The editor still holds the old value of its cell. Without this line, closing it during the
    // move would write that value over the one just copied.
    txt_AudioValue->setText(grd_Audio->TextMatrix(m_edRow, m_edCol));
    prs_AudioNextRow();
}

} // namespace HearingLogLib
