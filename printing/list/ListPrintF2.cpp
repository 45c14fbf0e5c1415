/*
 * Runs a customer search and carries its result to registration, the family list and the printed
 * cards. ListPrintC1 needs setConditions before Show; Show connects, has the query made and, when
 * customers match, lets ListPrintF2 fill itself before it appears. Grid row n, record n and
 * m_keys[n - 1] are the same customer, and every read and refill relies on that numbering. The
 * function keys act on the grid's current row and take the identifiers from its zero-width
 * columns. FormUnload empties the list but keeps the object for the next search, and its Unload
 * signal leaves ListPrintC1 as ShowEnd.
 */
#include "ListPrintF2.h"

#include "ListPrintF3.h"
#include "ListPrintR.h"

#include "Clock.h"
#include "ComError.h"
#include "CustomerLists.h"
#include "FlexGrid.h"
#include "Format.h"
#include "MessageService.h"
#include "MousePointer.h"
#include "NumericText.h"
#include "Settings.h"
#include "SysCommon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScrollBar>

#include <optional>

namespace ListPrintApp {

namespace {

constexpr int kCols = 13;
constexpr int kFillRows = 21;
const QColor kPink(0xFF, 0xEA, 0xE6);   // &HE6EAFF
// The order must match the columns the list query returns, because readRecords copies them by
// position. The three address fields must stay adjacent: print reaches them as fADDRESS1 + i.
enum Field { fSTORE_NO, fUNIQUE_KEY, fINQ_NO, fCUSTOMER_NO, fCUSTOM_MEI, fSEX, fBIRTH_DT, fHOME_TEL, fKANA_MEI,
             fAREA_CD, fMAIL_NO, fADDRESS1, fADDRESS2, fADDRESS3, fCONNECT_TEL, fSTORE_NM, kFields };

struct Column {
    const char* header;
    int width;
};
// The first seven columns are visible. The six of width 0 hold, from column 7 on, store number,
// inquiry number, unique key, kana name, area code and store name; other methods read several of
// them back by column number, so a moved column has to be changed there too.
const Column kColumns[kCols] = {
    {"氏　 名", 2940}, {"性 別", 710}, {"電 話 番 号", 1800}, {"誕　生　日", 2100}, {"年齢", 600},
    {"顧 客 番 号", 1650}, {"住　　　所　       　　　　　　　　　", 8000},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0}};

bool isNull(const QVariant& v) { return v.isNull() || !v.isValid(); }
QString text(const QVariant& v) { return Ado::Field::TextOf(v); }
bool numeric(const QVariant& v) { return !isNull(v) && Common::IsNumeric(text(v)); }

// Accepts a real date, a date with time, or text. Text is cut to ten characters first, so
// "1980/05/12 00:00:00" is parsed as "1980/05/12". A null value gives no date, and fillRow then
// leaves birth date and age empty.
std::optional<QDate> dateOf(const QVariant& v)
{
    if (isNull(v)) return std::nullopt;
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return Common::ParseDateText(text(v).left(10));
}

} // namespace

ListPrintF2::ListPrintF2(ListPrintH2& module, QWidget* parent)
    : Platform::Screen(QStringLiteral("ListPrintF2"), 15360, 11520, parent), m(module)
{
    setWindowTitle(kTitle);
    keyBar()->setObjectName(QStringLiteral("FuncKeyBar"));
    setKeyHandlerName(QStringLiteral("FuncKeyBar_KeyClick"));
    keyBar()->setGyoumu(kTitle);
    keyBar()->setSyori(QStringLiteral("該当者一覧"));
    setKeys({{1, QStringLiteral("01 保／記")}, {2, QStringLiteral("02 カルテ")}, {3, QStringLiteral("03 売上表")},
             {5, QStringLiteral("05 顧客参照")}, {6, QStringLiteral("06 顧客登録")}, {7, QStringLiteral("07 家族情報")},
             {12, QStringLiteral("12 中断")}});
    enableKeys({1, 2, 3, 5, 6, 7, 12});
    const int top = Platform::PixelsToTwips(keyBar()->height()) + 120;
    grdGaitou = place(new Platform::FlexGrid, this, QStringLiteral("grdGaitou"), 60, top, 13380, 11520 - top - 700);
    grdGaitou->setFixedRows(1);
    grdGaitou->setFixedCols(0);
    grdGaitou->setHighLight(Platform::FlexGrid::flexHighlightAlways);
    grdGaitou->setSelectionMode(Platform::FlexGrid::flexSelectionByRow);
    setEntryOrder({grdGaitou});
    // The scroll bar reports moves made by code as well as by the user, so scrollFill can be
    // entered from setTopRow; m_busy and m_open decide whether it then does anything.
    connect(grdGaitou->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { guard(QStringLiteral("grdGaitou_Scroll"), [this] { scrollFill(); }); });
    // Painting stays off while key 16 is held, so a range being extended is not drawn; on release
    // the selection is cut back to the current row before painting returns.
    on(grdGaitou, &Platform::FlexGrid::KeyDown, QStringLiteral("grdGaitou_KeyDown"), [this](int& keyCode, int) {
        if (keyCode == 16) grdGaitou->setRedraw(false);
    });
    on(grdGaitou, &Platform::FlexGrid::KeyUp, QStringLiteral("grdGaitou_KeyUp"), [this](int& keyCode, int) {
        if (keyCode == 16) {
            selectRow(grdGaitou->Row());
            grdGaitou->setRedraw(true);
        }
    });
    on(grdGaitou, &Platform::FlexGrid::MouseDown, QStringLiteral("grdGaitou_MouseDown"),
       [this](int, int, int, int) { grdGaitou->setRedraw(false); });
    // A drag may have stretched the selection over several rows. It is reduced to the current row,
    // since the function keys work on one customer.
    on(grdGaitou, &Platform::FlexGrid::MouseUp, QStringLiteral("grdGaitou_MouseUp"), [this](int, int, int, int) {
        grdGaitou->setRowSel(grdGaitou->Row());
        grdGaitou->setRedraw(true);
    });
}

ListPrintF2::~ListPrintF2() = default;

// Runs once per opening: SetGridData calls it while m_loaded is false, and FormUnload clears that
// flag so the store name and the state of key 6 are set anew for the next search.
void ListPrintF2::formLoad()
{
    m_loaded = true;
    move(0, 0);
    keyBar()->setTenpoName(m.funcGetStoreName(m.cond.TaTenSrc ? m.cond.TaTenpo : m.cond.Tenpo));
    enableKey(6, !(m.CustomKBN == u"2" || m.CustomKBN == u"4"));
}

long ListPrintF2::SetGridData()
{
    try {
        if (!m_loaded) formLoad();
        // Closed before the grid is rebuilt, so that a scroll raised by the rebuilding ends at
        // once in scrollFill instead of reading with the previous search's keys.
        m_open = false;
        m_rows.clear();
        m_keys.clear();
        prs_GridInit();
        return prf_GridFill() == -1 ? -1 : 0;
    } catch (const Platform::ComError& e) {
        m.puob_Message->setErrObject(e);
        m.puob_Message->DBERRDSP(QStringLiteral("10005"), connection().errors(), {}, QStringLiteral("ListPrintF2.SetGridData"));
        return -1;
    }
}

// Leaves the header row alone in the grid. Alignment applies to the current cell, hence setRow and
// setCol before each setCellAlignment.
void ListPrintF2::prs_GridInit()
{
    grdGaitou->Clear();
    grdGaitou->setRows(1);
    grdGaitou->setCols(kCols);
    QFont f = grdGaitou->font();
    f.setPointSize(12);
    grdGaitou->setFont(f);
    grdGaitou->setRowHeight(0, 350);
    for (int c = 0; c < kCols; ++c) grdGaitou->setColWidth(c, kColumns[c].width);
    grdGaitou->setRow(0);
    for (int c = 0; c < 7; ++c) {
        grdGaitou->setTextMatrix(0, c, QString::fromUtf8(kColumns[c].header));
        grdGaitou->setCol(c);
        grdGaitou->setCellAlignment(5);
    }
}

// n counts the header row too: 300 customers arrive as 301, and 300 is what is compared with
// RowCap and shown in the box. A count equal to the cap is still accepted. Above it the grid keeps
// only its header and the -1 travels up through SetGridData, so the list is not opened.
long ListPrintF2::prf_SetRows(long n)
{
    if (n - 1 > m.RowCap) {
        Platform::MsgBox(QStringLiteral("条件に該当した顧客名簿を全て表示すると 資源を使い果たすおそれがあります。\n"
                                        "更に絞り込める条件を指定して再実行して下さい。\n\n（現在指定されている条件で ") +
                             Common::FormatInteger(n - 1, QStringLiteral("#,##0")) +
                             QStringLiteral("件 の顧客が該当しています。）"),
                         Platform::vbOKOnly, windowTitle());
        grdGaitou->setRows(1);
        return -1;
    }
    grdGaitou->setRows(int(n));
    return 0;
}

void ListPrintF2::openRecords()
{
    // Cached rows are stored by number, and a number means nothing once the keys are read again,
    // so both go together. If reading the keys throws, the key list stays empty and record returns
    // null for every number.
    m_rows.clear();
    m_keys.clear();
    m_open = true;
    // The keys of the list in its order.
    m_keys = CustSearchRecords::ReadListKeys(connection(), m.SearchSQL);
}

void ListPrintF2::readRecords(long from, long to)
{
    if (!m_open) return;
    // The range is cut to the keys there are: 40 to 60 with 50 keys reads 40 to 50. An empty list
    // makes the range empty and no statement is sent.
    to = std::min<long>(to, long(m_keys.size()));
    // Maps each key back to its record number, so the rows may come back in any order. A key must
    // occur once in the list; a repeated one would keep only its last number.
    QHash<qint64, long> wanted;
    QList<Common::CustomerKey> list;
    for (long n = std::max(1L, from); n <= to; ++n) {
        if (m_rows.contains(n)) continue;
        wanted.insert(m_keys[n - 1].value(), n);
        list << m_keys[n - 1];
    }
    if (list.isEmpty()) return;
    // The keys were chosen by the conditions: the page reads them alone.
    CustSearchRecords::ReadListRows(connection(), m.SearchSQL, list, [&](const QVector<QVariant>& values) {
        Row r(kFields);
        // A row with fewer columns than expected yields invalid values here, which isNull treats
        // as null.
        for (int i = 0; i < kFields; ++i) r[i] = values.value(i);
        // A row whose key was not asked for is dropped. A customer who no longer comes back gets
        // no entry, and record then returns null for that number.
        const auto it = wanted.constFind(r[fUNIQUE_KEY].toLongLong());
        if (it != wanted.constEnd()) m_rows.insert(it.value(), r);
    });
}

// A miss reads a whole page from the number on, so record(30) fetches 30 to 50 where not yet
// cached. The pointer leads into m_rows: use it before the next read, which may move the entries.
const ListPrintF2::Row* ListPrintF2::record(long number)
{
    if (number < 1 || number > long(m_keys.size())) return nullptr;
    if (!m_rows.contains(number)) readRecords(number, number + kFillRows - 1);
    const auto it = m_rows.constFind(number);
    return it == m_rows.constEnd() ? nullptr : &it.value();
}

long ListPrintF2::prf_GridFill()
{
    Platform::Hourglass busy;
    grdGaitou->setRedraw(false);
    // Turns painting back on at every return below, including the early ones after a failed count
    // or a refused size.
    struct RedrawOn {
        Platform::FlexGrid* g;
        ~RedrawOn() { g->setRedraw(true); }
    } redraw{grdGaitou};
    // The search's own count serves when the list reads where it counted.
    long count = prcn_Server ? -1 : m.LastCount;
    // The count is good for one fill only; after that -1 forces a new count, because the data may
    // have changed meanwhile.
    m.LastCount = -1;
    if (count < 0) try {
            if (!CustSearchRecords::ReadListCount(connection(), m.CountSQL, count)) return 1;
        } catch (const Platform::ComError&) {
            return -1;
        }
    if (prf_SetRows(count + 1) == -1) return -1;
    m_busy = true;
    grdGaitou->setTopRow(1);
    m_busy = false;
    try {
        // The grid was sized from the count, while the keys are read by a separate statement. If
        // fewer keys come back, record returns null and the loop stops, leaving the remaining rows
        // blank.
        openRecords();
        readRecords(1, kFillRows);
        for (int r = 1; r <= kFillRows && r < grdGaitou->Rows(); ++r) {
            const Row* rec = record(r);
            if (!rec) break;
            fillRow(r, *rec);
        }
    } catch (const Platform::ComError&) {
        return -1;
    }
    QRect g = grdGaitou->geometry();
    // 20 customers keep the width of 13380 twips, 21 or more get 13140.
    g.setWidth(Platform::TwipsToPixels(grdGaitou->Rows() - 1 > 20 ? 13140 : 13380));
    grdGaitou->setGeometry(g);
    if (grdGaitou->Rows() > 1) selectRow(1);
    return 0;
}

// Row and RowSel are made equal so that exactly one customer is selected, highlighted from column
// 0 to 11.
void ListPrintF2::selectRow(int row)
{
    grdGaitou->setRow(row);
    grdGaitou->setRowSel(row);
    grdGaitou->setCol(0);
    grdGaitou->setColSel(11);
}

// Null or non-numeric values leave their cell as it was, so the row is expected to be blank
// beforehand, as it is after prs_GridInit.
void ListPrintF2::fillRow(int r, const Row& rec)
{
    auto put = [&](int col, const QVariant& v, bool when) {
        if (when) grdGaitou->setTextMatrix(r, col, text(v));
    };
    put(0, rec[fCUSTOM_MEI], !isNull(rec[fCUSTOM_MEI]));
    QColor colour = Qt::white;
    // The colour covers the visible cells of the row: pink for sex 2, white for 1, for other
    // numbers and for a missing value.
    if (numeric(rec[fSEX])) {
        const int sex = text(rec[fSEX]).toInt();
        if (sex == 1) grdGaitou->setTextMatrix(r, 1, QStringLiteral("男性"));
        else if (sex == 2) {
            grdGaitou->setTextMatrix(r, 1, QStringLiteral("女性"));
            colour = kPink;
        }
    }
    put(2, rec[fHOME_TEL], !isNull(rec[fHOME_TEL]));
    if (const auto birth = dateOf(rec[fBIRTH_DT])) {
        grdGaitou->setTextMatrix(r, 3, EraDateText(*birth));
        // The age is worked out against today's date when the row is filled, not when the search
        // ran.
        grdGaitou->setTextMatrix(r, 4, AgeText(*birth, Common::Clock::Today()));
    }
    put(5, rec[fCUSTOMER_NO], numeric(rec[fCUSTOMER_NO]));
    put(12, rec[fSTORE_NM], !isNull(rec[fSTORE_NM]));
    QString address;
    if (!isNull(rec[fADDRESS1])) address = text(rec[fADDRESS1]).trimmed();
    if (!isNull(rec[fADDRESS2])) address += u' ' + text(rec[fADDRESS2]).trimmed();
    if (!isNull(rec[fADDRESS3])) address += u' ' + text(rec[fADDRESS3]).trimmed();
    grdGaitou->setTextMatrix(r, 6, address);
    put(7, rec[fSTORE_NO], numeric(rec[fSTORE_NO]));
    // scrollFill takes a text in this column as the sign that the row is filled. A customer
    // without a numeric inquiry number is therefore written again on each pass, from the cached
    // record.
    put(8, rec[fINQ_NO], numeric(rec[fINQ_NO]));
    put(9, rec[fUNIQUE_KEY], numeric(rec[fUNIQUE_KEY]));
    put(10, rec[fKANA_MEI], !isNull(rec[fKANA_MEI]));
    put(11, rec[fAREA_CD], numeric(rec[fAREA_CD]));
    // Alignment and colour can only be set through the current cell. The position and selection
    // are saved and put back, or filling rows during a scroll would move the user's selection to
    // the last row filled.
    const int row = grdGaitou->Row(), col = grdGaitou->Col();
    const int rowSel = grdGaitou->RowSel(), colSel = grdGaitou->ColSel();
    grdGaitou->setRow(r);
    static const int align[7] = {-1, 4, 7, 4, 7, 7, -1};
    for (int c = 0; c < 7; ++c) {
        grdGaitou->setCol(c);
        if (align[c] >= 0) grdGaitou->setCellAlignment(align[c]);
        grdGaitou->setCellBackColor(colour);
    }
    grdGaitou->setRow(row);
    grdGaitou->setCol(col);
    grdGaitou->setRowSel(rowSel);
    grdGaitou->setColSel(colSel);
}

void ListPrintF2::scrollFill()
{
    if (m_busy || !m_open || grdGaitou->Rows() <= 1) return;
    // Filling moves the current cell and may scroll the grid; the flag keeps such a scroll from
    // starting a second fill inside this one. Done clears it however the function ends.
    m_busy = true;
    struct Done {
        ListPrintF2* f;
        ~Done() {
            f->grdGaitou->setRedraw(true);
            f->m_busy = false;
        }
    } done{this};
    Platform::Hourglass busy;
    grdGaitou->setRedraw(false);
    const int t = std::max(1, grdGaitou->TopRow());
    // A read that fails leaves the rows it did not reach empty, without a
    // box: they are read again when they next scroll into view.
    try {
        // Fetches what the page lacks in one statement. With 1 to 21 cached and row 11 on top, the
        // page is 11 to 31 and only 22 to 31 are read.
        readRecords(t, t + kFillRows - 1);
        for (int r = t; r < t + kFillRows && r < grdGaitou->Rows(); ++r) {
            if (!grdGaitou->TextMatrix(r, 8).isEmpty()) continue;
            const Row* rec = record(r);
            if (!rec) break;
            fillRow(r, *rec);
        }
    } catch (const std::exception&) {
    }
}

void ListPrintF2::keyClick(int key)
{
    switch (key) {
    case 1:
    case 2:
    case 3: printKey(key); break;
    case 5: prf_CustOpen(kbn_Sansyo); break;
    case 6: prf_CustOpen(kbn_Sairai); break;
    case 7:
        // Each press starts with a new family list object, so no name, phone key or area code from
        // an earlier customer remains in it.
        m_family.reset();
        prf_FamilyList();
        break;
    case 12: FormUnload(); break;
    default: break;
    }
}

void ListPrintF2::closeEvent(QCloseEvent* event)
{
    // The close is refused and FormUnload hides the window instead, because ListPrintC1 owns the
    // list and uses it again for the next search.
    event->ignore();
    guard(QStringLiteral("Form_Unload"), [this] { FormUnload(); });
}

void ListPrintF2::FormUnload()
{
    hide();
    m_open = false;
    m_rows.clear();
    m_keys.clear();
    m_entry.reset();
    m_family.reset();
    m_loaded = false;
    if (m.SinkiFlag == -1) m.SinkiFlag = 0;
    int ret = 0;
    // Raised last, when rows, keys and the registration object are already gone, so a receiver
    // finds the list unloaded and may start another search.
    emit Unload(ret);
}

void ListPrintF2::prf_CustOpen(int syoriKbn)
{
    const int row = grdGaitou->Row();
    if (row < 1) return;
    // The unique key is empty in the header and in a row not filled yet; the numeric test then
    // ends the call without opening anything.
    const QString key = grdGaitou->TextMatrix(row, 9);
    if (!Common::IsNumeric(key)) return;
    // The registration object is made once per opening of the list and connected only here.
    // Connecting on each call would run registrationEnded several times for one closing.
    if (!m_entry) {
        m_entry = m.makeRegistration();
        connect(m_entry.get(), &RegistrationLink::ShowFormEnd, this, [this](int ret) {
            guard(QStringLiteral("puob_CustEntryC1_ShowFormEnd"), [&] { registrationEnded(ret); });
        });
    }
    // The list stays on screen when no customer form opened (the customer
    // is in use or could not be read): nothing would bring it back.
    if (m_entry->ShowForm(m.cond.Tenpo, QString::number(qint64(key.toDouble())), syoriKbn, emGaitou1run, {})) hide();
}

void ListPrintF2::registrationEnded(int)
{
    // The screen comes back however the refresh ends: with the search
    // screen hidden too, nothing else would show the program again.
    struct Shown {
        ListPrintF2* f;
        ~Shown() { f->setVisible(true); }
    } shown{this};
    if (m.SinkiFlag == -1) {
        int ret = 0;
        emit Unload(ret);
    }
    if (m_entry && m_entry->ret() == 0 && m_loaded) {
        Platform::Hourglass busy;
        // Remembered before prs_GridInit, which empties the grid and with it the position to
        // return to.
        const int row = grdGaitou->Row(), top = grdGaitou->TopRow();
        prs_GridInit();
        openRecords();
        // The list as it is now.
        grdGaitou->setRows(int(std::min<long>(long(m_keys.size()), m.RowCap) + 1));
        // The list is already open here, so without the flag this scroll would start a fill of its
        // own; the fill is called once below instead.
        m_busy = true;
        grdGaitou->setTopRow(1);
        m_busy = false;
        scrollFill();
        // The old row is selected again only if it still exists. With row 30 of 30 selected and
        // one customer gone, the grid has 30 rows including the header, 30 > 30 fails and row 1 is
        // selected.
        if (grdGaitou->Rows() > row && row >= 1) {
            grdGaitou->setTopRow(top);
            scrollFill();
            selectRow(row);
        } else if (grdGaitou->Rows() > 1) selectRow(1);
    }
}

// Looks for relatives by the first part of the kana name, the last four characters of the phone
// number and the area code. "AAA BBB" gives "AAA"; a name without a blank gives an empty kana key.
void ListPrintF2::prf_FamilyList()
{
    const int row = grdGaitou->Row();
    if (row < 1) return;
    QString kana = grdGaitou->TextMatrix(row, 10);
    const int blank = kana.indexOf(u' ');
    kana = blank < 0 ? QString() : kana.left(blank + 1);
    while (kana.endsWith(u' ')) kana.chop(1);
    const QString tel = grdGaitou->TextMatrix(row, 2).right(4);
    const QString area = grdGaitou->TextMatrix(row, 11);
    if (!m_family) {
        if (m.makeFamilyList) m_family = m.makeFamilyList();
        else {
            Outside::RegisterCustomerLists();
            m_family = ListPrintH2::CreateObject<Outside::FeldsparC1>(Outside::kFeldsparC1);
        }
        connect(m_family.get(), &Outside::FeldsparC1::funcMuchCbaseListEnd, this, [this] { setVisible(true); });
    }
    m_family->KanaName = kana;
    m_family->TelKey = tel;
    // A missing or non-numeric area code is not passed on, and the object keeps its own initial
    // value.
    if (Common::IsNumeric(area)) m_family->AreaCD = qint16(area.toInt());
    m_family->DBCon = m.cn;
    m_family->ShowList();
    setVisible(true);
}

void ListPrintF2::printKey(int key)
{
    long mode = 0;
    bool buyDate = true, dosu = true;
    if (prf_PrintOption(key, mode, buyDate, dosu) != 0) return;
    QApplication::processEvents();
    // Held in an optional so that print can end the hourglass early, before an error box waits for
    // an answer; otherwise it ends with this method.
    std::optional<Platform::Hourglass> busy(std::in_place);
    print(key, mode, buyDate, dosu, &busy);
}

// Returns 0 when printing may go on and 1 when the dialog ended otherwise. The three outputs are
// written in both cases, so the caller has to test the result first. Key 1 leaves both options
// open, key 2 neither, and key 3 only the purchase date option.
long ListPrintF2::prf_PrintOption(int key, long& mode, bool& buyDate, bool& dosu)
{
    ListPrintF3 dialog(this);
    if (key == 1) dialog.setDosuEnable(true);
    else if (key == 2) {
        dialog.setOkaiageEnable(false);
        dialog.setDosuEnable(false);
    } else if (key == 3) dialog.setDosuEnable(false);
    dialog.exec();
    mode = dialog.PrintMode();
    buyDate = dialog.OkaiagePrint();
    dosu = dialog.DosuPrint();
    return dialog.FormReturn() == 2 ? 0 : 1;
}

long ListPrintF2::print(int key, long mode, bool buyDate, bool dosu, std::optional<Platform::Hourglass>* busy)
{
    try {
        const int r = grdGaitou->Row();
        // Fetches the record if it is not cached, and throws when there is none, such as for row
        // 0. It is needed beside the grid because the grid joins the addresses into one text and
        // has no postal code or contact phone.
        const Row* rec = record(r);
        if (!rec) throw Platform::ComError(3021, QStringLiteral("現在のレコードがありません。"));
        auto cell = [&](int c) { return grdGaitou->TextMatrix(r, c); };
        // Turns the text written by fillRow back into its code; the two must use the same words.
        // An empty cell gives 0, and the report's sex is then not set.
        auto sexOf = [&]() -> long {
            const QString s = cell(1);
            return s == u"男性" ? 1 : s == u"女性" ? 2 : 0;
        };
        auto addresses = [&](auto& report) {
            for (int i = 0; i < 3; ++i)
                if (!isNull((*rec)[fADDRESS1 + i])) report.setAddress(i + 1, text((*rec)[fADDRESS1 + i]));
        };
        std::unique_ptr<Platform::Reports::Report> report;
        if (key == 1) {
            auto r1 = std::make_unique<ListPrintR1>(m, m.cn->ConnectionString());
            // In any mode but 0 the name and birthday are left out, while the addresses are still
            // passed. The birthday is the era text shown in the grid, not a date value.
            if (mode == 0) {
                r1->setKanjiName(cell(0));
                r1->setBirthday(cell(3));
            }
            addresses(*r1);
            r1->setPrintBuyDate(buyDate);
            // An empty key is what the report gets when this option is off.
            r1->setUniqueKey(dosu ? cell(9) : QString());
            report = std::move(r1);
        } else if (key == 2) {
            auto r2 = std::make_unique<ListPrintR2>(m);
            if (mode == 0) {
                r2->setKanaName(cell(10));
                r2->setKanjiName(cell(0));
                if (const long s = sexOf()) r2->setSex(s);
                r2->setBirthday(cell(3));
                if (!isNull((*rec)[fCONNECT_TEL])) r2->setOfficeTel(text((*rec)[fCONNECT_TEL]));
            }
            r2->setHomeTel(cell(2));
            if (!isNull((*rec)[fMAIL_NO])) r2->setZipCode(text((*rec)[fMAIL_NO]));
            addresses(*r2);
            report = std::move(r2);
        } else {
            auto r3 = std::make_unique<ListPrintR3>(m);
            if (mode == 0) {
                r3->setKanaName(cell(10));
                r3->setKanjiName(cell(0));
                if (const long s = sexOf()) r3->setSex(s);
                r3->setBirthday(cell(3));
            }
            r3->setStoreCode(cell(7));
            r3->setHomeTel(cell(2));
            if (!isNull((*rec)[fMAIL_NO])) r3->setZipCode(text((*rec)[fMAIL_NO]));
            addresses(*r3);
            r3->setPrintBuyDate(buyDate);
            r3->Printer.Copies = 3;
            report = std::move(r3);
        }
        // A refused print is turned into an exception so that it takes the same path to the
        // message box as a failure while the report was being prepared.
        if (!report->PrintReport(false))
            throw Platform::ComError(482, QStringLiteral("プリンタ エラーです。"), report->Name);
        return 0;
    } catch (const Platform::ComError& e) {
        // A card that did not print is said so, with the normal pointer.
        if (busy) busy->reset();
        m.puob_Message->setErrObject(e);
        m.puob_Message->DBERRDSP(QStringLiteral("11010"), m.cn->errors(), {}, QStringLiteral("ListPrintF2.prf_PrintR%1").arg(key));
        return -1;
    }
}

// ---------------------------------------------------------------- search class

ListPrintC1::ListPrintC1(ListPrintH2& module) : m(module)
{
    m.cond.Menu = 0;
    m_list = std::make_unique<ListPrintF2>(m);
    // The list's Unload hands out a reference, but ShowEnd passes on only its value, so a receiver
    // cannot change the result.
    connect(m_list.get(), &ListPrintF2::Unload, this, [this](int& ret) { emit ShowEnd(ret); });
}

ListPrintC1::~ListPrintC1() = default;

void ListPrintC1::setConditions(const SearchConditions& c)
{
    // Replaces the whole set, Menu included, so the 0 set by the constructor lasts only until the
    // first call.
    m.cond = c;
    m.cond.FrameNo = c.FrameNo.trimmed();
}

void ListPrintC1::Show()
{
    m.SearchSQL.clear();
    m.CountSQL.clear();
    Platform::Hourglass busy;
    // Pending repaints are handled while key presses and clicks wait, so the user cannot start a
    // second search from inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        const QString area = Platform::Settings::Common(QStringLiteral("area"), QStringLiteral("1")).trimmed();
        m.Area = Common::IsNumeric(area) ? area.toInt() : 1;
        // Each search on a connection of its own: one a server ended while
        // the list stood open is not used again.
        if (m.PufDBconnect() != 0) {
            m_showRetValue = -1;
            return;
        }
        // Store "000" stands in when the parameter cannot be read.
        m.OwnStore = m.puob_SysParm->GetSysParm(1110) == 0 ? m.puob_SysParm->NAIYO() : QStringLiteral("000");
        if (m.cond.Menu != 0) return;
        const QString code = prf_Search();
        if (!code.isEmpty()) {
            m_showRetValue = -1;
            // Still under the hourglass: the pointer returns once the box
            // is answered and the search ends.
            m.msg(code, {}, QStringLiteral("HitList.ListPrintC1"));
        }
    } catch (const Platform::ComError&) {
        m_showRetValue = -1;
    }
}

// Returns the code of a message for Show to display, or an empty text when there is none. A failed
// query sets the return value to -1 without a code, and no match gives 21034.
QString ListPrintC1::prf_Search()
{
    if (m.cond.TaTenSrc) return {};
    const long n = m.prf_MakeSearchSQL();
    if (n == -1) {
        m_showRetValue = -1;
        return {};
    }
    if (n == 0) return QStringLiteral("21034");
    // Set before the list is opened, because prs_ShowList overwrites it with -1 when the grid
    // cannot be filled.
    m_showRetValue = 0;
    prs_ShowList();
    return {};
}

void ListPrintC1::prs_ShowList()
{
    if (m_list->SetGridData() == 0) {
        m_list->show();
        m_list->activateWindow();
        return;
    }
    // Unloading also raises ShowEnd, so the receiver hears of a list that never appeared. This
    // happens before the return value becomes -1; read ShowRetValue after Show has returned.
    m_list->FormUnload();
    m_showRetValue = -1;
}

} // namespace ListPrintApp
