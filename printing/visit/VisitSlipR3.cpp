/*
 * Lays out and fills a single report band for one customer: sixteen free items in two boxes, three
 * running amounts, four tick grids of sixteen columns, staff stamps and a purchase detail. The
 * constructor creates the controls by name, and the later steps find them again through the same
 * name helpers, so those names tie layout to data. ReportStart writes titles and option captions
 * first, then reads customer values if m_kidou is 1, and finishes with the detail captions.
 * FetchData then delivers one record, and ReportEnd turns the error flag into the result and drops
 * the connection. Item titles must come before grid options, because a grid's options load only
 * once its title is visible.
 */
#include "VisitSlipR3.h"

#include "VisitSlipH1.h"

#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "Factory.h"
#include "Format.h"
#include "MasterLib.h"
#include "MessageService.h"
#include "Settings.h"
#include "ShopDatabase.h"
#include "VisitSlipRead.h"
#include "SysCommon.h"
#include "Keys.h"

#include <mutex>

using namespace Platform::Reports;

namespace VisitSlipLib {

namespace {

// The position in this array is also the index into the four Top arrays below, so the five must
// stay in the same order. Index 1 is item 29, with its box at 1235 and its marks at 1515.
const int kGridItems[4] = {11, 29, 30, 31};
const double kGridCaptionTop[4] = {705, 1275, 1875, 2445};
const double kGridMarkTop[4] = {945, 1515, 2115, 2685};
const double kGridNameTop[4] = {825, 1395, 2010, 2550};
const double kGridBoxTop[4] = {645, 1235, 1813, 2406};
// Column positions shared by the four grids. The steps vary between 374 and 410, so they are
// listed instead of computed.
const double kGridLeft[16] = {6806, 7192, 7576, 7962, 8348, 8734, 9120, 9506,
                              9892, 10290, 10664, 11050, 11460, 11840, 12220, 12600};
// Both item boxes use these tops, so items 13 and 21 stand on the same row.
const double kItemRowTop[8] = {90, 405, 720, 1035, 1350, 1665, 1980, 2295};
const double kDetailRowTop[13] = {360, 640, 935, 1215, 1480, 1790, 2085, 2365, 2640, 2925, 3205, 3485, 3750};

QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
// The underscore before the number separates these labels from the grid titles: ItemNo(13) is
// Fld_H_ITEM_NO_13, while GridName(11) is Fld_H_ITEM_NO11.
QString ItemNo(int item) { return QStringLiteral("Fld_H_ITEM_NO_%1").arg(item); }
QString GridName(int item) { return QStringLiteral("Fld_H_ITEM_NO%1").arg(item); }
// The column is padded to two digits: item 11, column 3 gives Fld_H_ITEM_NO11_03 for the caption
// and Fld_H_ITEM_11_03 for the mark below it.
QString GridCaption(int item, int k) { return QStringLiteral("Fld_H_ITEM_NO%1_%2").arg(item).arg(Two(k)); }
QString GridMark(int item, int k) { return QStringLiteral("Fld_H_ITEM_%1_%2").arg(item).arg(Two(k)); }
QString Row(int r) { return QStringLiteral("Fld_UMEISAI_%1").arg(Two(r)); }

std::shared_ptr<SysCommon::SysCommonC1> SubSys()
{
    return Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
}

// The message box of a connection that cannot be opened.
void ConnectionBox(const Platform::ComError& e, const QString& title)
{
    Platform::MsgBox(QString::number(e.Number()) + QStringLiteral(":") + e.Source() + QStringLiteral("\r\n") +
                         e.Description(),
                     0, title);
}

} // namespace

// ---------------------------------------------------------------- FreeItemDefs

FreeItemDefs::FreeItemDefs() = default;
FreeItemDefs::~FreeItemDefs() = default;

// Returns the master's own code, 0 on success. On any other code the title, use flag and kind
// still hold the values of the previous item, so callers check the result before reading them.
int FreeItemDefs::GetFreeItem(int itemNo)
{
    if (!m_master) m_master = Outside::CreateNamed<Outside::MasterLibC6>(QStringLiteral("MasterLib.MasterLibC6"));
    const int rc = m_master->GetDEFINE(itemNo);
    if (rc != 0) return rc;
    m_title = m_master->H_ITEM_NM();
    m_use = m_master->H_ITEM_USE();
    m_kind = m_master->H_ZOKUSEI();
    return 0;
}

int FreeItemDefs::GetFreeCodeAll(int itemNo)
{
    if (!m_master) m_master = Outside::CreateNamed<Outside::MasterLibC6>(QStringLiteral("MasterLib.MasterLibC6"));
    // Emptied before the lookup, so a failed call leaves no option names of an earlier item
    // behind.
    m_options.clear();
    const int rc = m_master->GetDETAIL_All(itemNo);
    if (rc != 0) return rc;
    // The master counts its details from 1, while the list counts from 0; FreeCodeAllName makes
    // the same shift back.
    for (int i = 1; i <= m_master->DetailCount(); ++i) m_options << m_master->DetailName(i).toString();
    return 0;
}

// The index starts at 1, and one outside the list gives an empty text. With five options, 5 gives
// the last name and 6 to 16 give blanks, which lets prf_SetOptions ask for sixteen names without
// knowing the count.
QString FreeItemDefs::FreeCodeAllName(int index) const
{
    return index >= 1 && index <= m_options.size() ? m_options.at(index - 1) : QString();
}

// Runs its check once per process, however many reports are built. A class already registered
// under this name is kept, so a substitute has to be registered before the first VisitSlipR3 is
// constructed.
void FreeItemDefs::RegisterDefault()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!Outside::Factory::IsRegistered(QStringLiteral("MasterLib.MasterLibFreeDef")))
            Outside::Factory::Register<FreeItemDefs>(QStringLiteral("MasterLib.MasterLibFreeDef"),
                                                     [] { return std::make_shared<FreeItemDefs>(); });
    });
}

// ---------------------------------------------------------------- VisitSlipR3

VisitSlipR3::VisitSlipR3()
{
    // ReportStart creates the definitions by this registered name, so the registration has to be
    // in place before the report runs.
    FreeItemDefs::RegisterDefault();
    Name = QStringLiteral("VisitSlipR3");
    PrintWidth = BandWidth;
    Section& d = Detail();
    d.Height = BandHeight;
    // Returns the new control, so a caller can still change it after creation, as the grid titles
    // and detail rows do.
    auto field = [&](const QString& name, double l, double t, double w, double h, int align = AlignLeft,
                     double size = 8.25, const QString& text = {}) -> Control& {
        Control& c = d.AddField(name, l, t, w, h, align);
        c.Font.Size = size;
        c.Text = text;
        return c;
    };
    auto box = [&](const QString& name, double l, double t, double w, double h) -> Control& {
        return d.Add(ControlKind::Shape, name, l, t, w, h);
    };
    // Item boxes A and B.
    box(QStringLiteral("Shape1"), 0, 15, 2835, 2550);
    box(QStringLiteral("Shape2"), 2925, 15, 2835, 2550);
    // Seven rules divide each box into eight rows, one for each entry of kItemRowTop.
    const double rules[7] = {345, 645, 975, 1290, 1605, 1920, 2242};
    for (int i = 0; i < 7; ++i) {
        d.AddLine(QStringLiteral("LineA%1").arg(i + 1), 0, rules[i], 2835, rules[i]);
        d.AddLine(QStringLiteral("LineB%1").arg(i + 1), 2925, rules[i], 5760, rules[i]);
    }
    d.AddLine(QStringLiteral("LineA0"), 1440, 15, 1440, 2565);
    d.AddLine(QStringLiteral("LineB0"), 4365, 15, 4365, 2565);
    for (int i = 0; i < 8; ++i) {
        // Left box takes items 13 to 20, right box 21 to 28. For i = 2 these are items 15 and 23,
        // both at top 720, each as a label and a value field.
        field(ItemNo(13 + i), 45, kItemRowTop[i], 1400, 225);
        field(QStringLiteral("Fld_H_ITEM_%1").arg(13 + i), 1485, kItemRowTop[i], 1300, 225);
        field(ItemNo(21 + i), 2970, kItemRowTop[i], 1400, 225);
        field(QStringLiteral("Fld_H_ITEM_%1").arg(21 + i), 4410, kItemRowTop[i], 1300, 225);
    }
    // Remarks.
    box(QStringLiteral("Shape3"), 0, 2685, 5760, 1305);
    field(QStringLiteral("Field1"), 15, 2730, 660, 195, AlignLeft, 9, QStringLiteral("所感："));
    field(QStringLiteral("Fld_SYOKAN"), 90, 2940, 5625, 945);
    // Amount block.
    box(QStringLiteral("ShapeAmount"), 5910, 15, 7080, 510);
    d.AddLine(QStringLiteral("LineAmount1"), 7005, 270, 12975, 270);
    d.AddLine(QStringLiteral("LineAmount2"), 7003, 15, 7003, 525);
    d.AddLine(QStringLiteral("LineAmount3"), 8959, 15, 8959, 525);
    d.AddLine(QStringLiteral("LineAmount4"), 10965, 15, 10965, 525);
    field(QStringLiteral("Field2"), 6045, 150, 855, 240, AlignLeft, 9, QStringLiteral("累計金額"));
    field(QStringLiteral("Field3"), 7020, 45, 1920, 180, AlignCenter, 9, QStringLiteral("メガネ累計金額"));
    field(QStringLiteral("Field4"), 9000, 60, 1920, 180, AlignCenter, 9, QStringLiteral("コンタクト累計金額"));
    field(QStringLiteral("Field8"), 11040, 60, 1890, 180, AlignCenter, 9, QStringLiteral("その他累計金額"));
    field(QStringLiteral("Fld_CUBS_GL_AMT_SUM"), 7020, 315, 1920, 180, AlignRight, 9);
    field(QStringLiteral("Fld_CUBS_CL_AMT_SUM"), 8985, 315, 1920, 180, AlignRight, 9);
    field(QStringLiteral("Fld_CUBS_OTH_AMT_SUM"), 11040, 315, 1860, 180, AlignRight, 9);
    // Check grids.
    for (int g = 0; g < 4; ++g) {
        const int item = kGridItems[g];
        box(QStringLiteral("ShapeGrid%1").arg(item), 5910, kGridBoxTop[g], 7080, 510);
        d.AddLine(QStringLiteral("LineGrid%1").arg(item), 6780, kGridBoxTop[g] + 255, 12990, kGridBoxTop[g] + 255);
        // The title starts hidden. prs_Set_H_ITEM_NM shows it for an item in use, and
        // prf_SetOptions reads this same flag to decide whether the grid gets captions.
        field(GridName(item), 5940, kGridNameTop[g], 885, 240).Visible = false;
        for (int k = 1; k <= 16; ++k) {
            // The last column starts at 12600 and the box ends at 12990, so a width of 390 would
            // touch the border; item 11 stops at 12960 instead.
            const double w = (item == 11 && k == 16) ? 360 : 390;
            field(GridCaption(item, k), kGridLeft[k - 1], kGridCaptionTop[g], w, 150, AlignCenter);
            field(GridMark(item, k), kGridLeft[k - 1], kGridMarkTop[g], 390, 150, AlignCenter);
            // Each divider stands 10 units left of its column, which keeps it off the text.
            d.AddLine(QStringLiteral("LineGrid%1_%2").arg(item).arg(k), kGridLeft[k - 1] - 10, kGridBoxTop[g],
                      kGridLeft[k - 1] - 10, kGridBoxTop[g] + 510);
        }
    }
    // Staff stamps.
    box(QStringLiteral("ShapeStaff"), 5910, 3045, 5670, 945);
    d.AddLine(QStringLiteral("LineStaff0"), 5910, 3255, 11580, 3255);
    const double cells[7] = {6615, 7320, 8025, 8730, 9435, 10140, 10845};
    for (int i = 0; i < 7; ++i) d.AddLine(QStringLiteral("LineStaff%1").arg(i + 1), cells[i], 3045, cells[i], 3990);
    const char* stamps[8] = {"接客", "検眼", "伝票入力", "ｵｰﾀﾞｰ", "加工", "顧客登録", "お渡し", "ｱﾌﾀｰ"};
    const double stampLeft[8] = {6000, 6705, 7305, 8115, 8805, 9420, 10125, 10860};
    for (int i = 0; i < 8; ++i)
        field(QStringLiteral("Field%1").arg(46 + i), stampLeft[i], 3060, 690, 180, AlignLeft, 8.25,
              QString::fromUtf8(stamps[i]));
    box(QStringLiteral("ShapeCharge"), 12045, 3030, 945, 960);
    d.AddLine(QStringLiteral("LineCharge"), 12045, 3264, 12990, 3264);
    field(QStringLiteral("Field54"), 12094, 3075, 851, 189, AlignLeft, 8.25, QStringLiteral("担当者"));
    // Purchase detail.
    box(QStringLiteral("ShapeDetail"), 13125, 15, 2865, 3975);
    const double detailRules[13] = {300, 585, 870, 1155, 1440, 1725, 2010, 2295, 2580, 2865, 3150, 3420, 3705};
    for (int i = 0; i < 13; ++i)
        d.AddLine(QStringLiteral("LineDetail%1").arg(i + 1), 13125, detailRules[i], 15990, detailRules[i]);
    d.AddLine(QStringLiteral("LineDetail0"), 14535, 300, 14535, 3990);
    field(QStringLiteral("Field55"), 13230, 90, 2610, 180, AlignCenter, 9, QStringLiteral("お買上明細"));
    // The fonts and captions given here to rows 6 to 13 last until prs_UMEISAI_Set, which writes
    // these rows again on each run.
    for (int r = 1; r <= 13; ++r) {
        const bool nine = r == 9;
        Control& c = field(Row(r), nine ? 13170 : 13165, kDetailRowTop[r - 1], 1350, nine ? 195 : 180, AlignLeft,
                           r >= 10 ? 9 : 8.25);
        if (nine) { c.Font.Size = 9.75; c.Font.Bold = true; }
        if (r == 10) c.Text = QStringLiteral("消費税");
        if (r == 11) c.Text = QStringLiteral("お買上額");
        if (r == 13) c.Text = QStringLiteral("未入金");
    }

    // The clearing steps look controls up by name, so they come after the whole layout has been
    // added.
    prs_ItemFieldClear();
    prs_Ruikei_Clear();
    prs_UMEISAI_Clear();
}

VisitSlipR3::~VisitSlipR3() = default;

// Strips plain spaces from both ends, then keeps the first n characters; a negative n means no
// limit. Full-width spaces and tabs are not stripped. Trimming comes first so that leading spaces
// do not use up the length: "  ABCDEFGHIJ" cut to 8 gives "ABCDEFGH".
QString VisitSlipR3::Cut(const QString& text, int n)
{
    int b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' ')) ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' ')) --e;
    const QString t = text.mid(b, e - b);
    return n < 0 ? t : t.left(n);
}

void VisitSlipR3::prs_ItemFieldClear()
{
    (*this)[QStringLiteral("Fld_SYOKAN")].Text.clear();
    for (int item = 13; item <= 28; ++item) {
        (*this)[ItemNo(item)].Text.clear();
        (*this)[QStringLiteral("Fld_H_ITEM_%1").arg(item)].Text.clear();
    }
    for (int item : kGridItems) {
        (*this)[GridName(item)].Text.clear();
        for (int k = 1; k <= 16; ++k) {
            (*this)[GridCaption(item, k)].Text.clear();
            (*this)[GridMark(item, k)].Text.clear();
        }
    }
}

void VisitSlipR3::prs_Ruikei_Clear()
{
    prf_SetRuikeiColor();
    for (const char* n : {"Fld_CUBS_GL_AMT_SUM", "Fld_CUBS_CL_AMT_SUM", "Fld_CUBS_OTH_AMT_SUM"})
        (*this)[QString::fromLatin1(n)].Text.clear();
}

// The amounts are still written to their fields; only the colour hides them on white paper. Texts
// take ForeColor, while the frame and its rules take LineColor, so a control added to the block
// must join the matching list. If the setting cannot be read, the colours stay as they were.
void VisitSlipR3::prf_SetRuikeiColor()
{
    // Company 000004 keeps the amounts off the paper: the whole block in white.
    try {
        const QColor c = Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000004") ? QColor(Qt::white)
                                                                                                  : QColor(Qt::black);
        for (const char* n : {"Field2", "Field3", "Field4", "Field8", "Fld_CUBS_GL_AMT_SUM", "Fld_CUBS_CL_AMT_SUM",
                              "Fld_CUBS_OTH_AMT_SUM"})
            (*this)[QString::fromLatin1(n)].ForeColor = c;
        for (const char* n : {"ShapeAmount", "LineAmount1", "LineAmount2", "LineAmount3", "LineAmount4"})
            (*this)[QString::fromLatin1(n)].LineColor = c;
    } catch (...) {
    }
}

// Covers rows 1 to 8 only, so the captions the constructor gave to rows 10, 11 and 13 survive it.
void VisitSlipR3::prs_UMEISAI_Clear()
{
    for (int r = 1; r <= 8; ++r) (*this)[Row(r)].Text.clear();
}

void VisitSlipR3::prs_Ruikei_Set()
{
    const std::pair<const char*, Common::Currency> amounts[3] = {
        {"Fld_CUBS_GL_AMT_SUM", m_gl}, {"Fld_CUBS_CL_AMT_SUM", m_cl}, {"Fld_CUBS_OTH_AMT_SUM", m_oth}};
    // A zero or negative amount leaves its field as it was, blank after the clear. 12500 prints as
    // \12,500; Japanese fonts commonly draw the backslash as a yen sign.
    for (const auto& [name, v] : amounts)
        if (v > Common::Currency()) (*this)[QString::fromLatin1(name)].Text = QStringLiteral("\\") + Common::Format(v, QStringLiteral("###,###,##0"));
}

// Rows 1 to 3 follow the slip kind in m_denp, rows 6 to 13 the system parameter. The clear for
// other kinds also empties rows 6 to 8, so it has to run before the loop that fills them.
void VisitSlipR3::prs_UMEISAI_Set()
{
    if (m_denp == 1) {
        (*this)[Row(1)].Text = QStringLiteral("レンズ");
        (*this)[Row(2)].Text = QStringLiteral("フレーム");
        (*this)[Row(3)].Text = QStringLiteral("その他");
    } else if (m_denp == 2) {
        (*this)[Row(1)].Text = QStringLiteral("レンズ");
        (*this)[Row(2)].Text = QStringLiteral("キット");
        (*this)[Row(3)].Text = QStringLiteral("その他");
    } else {
        prs_UMEISAI_Clear();
    }
    // Any result but 1 selects the deposit layout, including the 0 of a failed connection and the
    // -1 of a failed read.
    const bool payments = prfChkSysParm2() == 1;
    struct RowText { const char* text; bool bold; };
    const RowText withPayments[8] = {{"小　計", true}, {"消費税", false}, {"お買上額", false}, {"現金", false},
                                     {"カード", false}, {"その他", false}, {"入金計", true}, {"未入金", false}};
    const RowText withDeposit[8] = {{"", false}, {"", false}, {"", false}, {"小　計", true},
                                    {"消費税", false}, {"お買上額", false}, {"内　金", false}, {"未入金", false}};
    for (int r = 6; r <= 13; ++r) {
        const RowText& t = (payments ? withPayments : withDeposit)[r - 6];
        Control& c = (*this)[Row(r)];
        c.Text = QString::fromUtf8(t.text);
        c.Font.Bold = t.bold;
        c.Font.Size = t.bold ? 10 : 9;
    }
}

// Returns 0 with m_cn open, or -1 with m_cn empty after a message box. AREA "1" takes the
// connection string from DBPARMC, any other value from DBPARMS.
long VisitSlipR3::prf_init_dbopen()
{
    try {
        const QString area = Platform::Settings::Common(QStringLiteral("AREA"));
        const QString cs = Platform::Settings::Common(area == QLatin1String("1") ? QStringLiteral("DBPARMC")
                                                                                  : QStringLiteral("DBPARMS"));
        // The old connection is released before the new one is opened, so a repeated call does not
        // hold two.
        m_cn.reset();
        m_cn = Outside::OpenConnection(cs);
        return 0;
    } catch (const Platform::ComError& e) {
        ConnectionBox(e, QStringLiteral("VisitSlipR3.prf_init_dbopen"));
    } catch (const std::exception& e) {
        // Other exceptions are wrapped with the number -1, so they reach the user through the same
        // box.
        ConnectionBox(Platform::ComError(-1, QString::fromLocal8Bit(e.what())), QStringLiteral("VisitSlipR3.prf_init_dbopen"));
    }
    m_cn.reset();
    return -1;
}

// Gives the parameter's number, 0 when there is no such record, and -1 after reporting a database
// error. It dereferences m_cn, so a connection must already be open.
long VisitSlipR3::ReadParm(int number, const QString& source)
{
    try {
        VisitSlipRead::Rows rs = VisitSlipRead::Open(*m_cn, VisitSlipRead::BandSystemParameter(number));
        if (rs.Eof()) return 0;
        return puf_Lng(rs.Value(QStringLiteral("PARM_NAIYO")));
    } catch (const Platform::ComError& e) {
        auto sys = SubSys();
        sys->setErrObject(e);
        sys->DBERRDSP(QStringLiteral("11001"), m_cn->errors(), {}, source);
    }
    return -1;
}

long VisitSlipR3::prfChkSysParm() { return ReadParm(5020, QStringLiteral("VisitSlipR3.prfChkSysParm")); }

// Opens its own connection, because prs_UMEISAI_Set also runs when m_kidou is not 1 and
// ReportStart has opened none. prfChkSysParm, by contrast, relies on the one ReportStart has just
// opened.
long VisitSlipR3::prfChkSysParm2()
{
    if (prf_init_dbopen() != 0) return 0;
    return ReadParm(5040, QStringLiteral("VisitSlipR3.prfChkSysParm2"));
}

void VisitSlipR3::prs_Set_H_ITEM_NM()
{
    try {
        auto defs = Outside::CreateNamed<FreeItemDefs>(QStringLiteral("MasterLib.MasterLibFreeDef"));
        const int order[20] = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 11, 29, 30, 31};
        for (int k : order) {
            // An item that cannot be read is skipped and its label stays blank; the remaining
            // items are still tried.
            if (defs->GetFreeItem(k) != 0) continue;
            const int kind = defs->ItemKind();
            const int use = defs->UseFlag();
            // An item gets its title only if it has a kind and its use flag is 1.
            if (!(kind != 0 && use == 1)) continue;
            const QString title = defs->ItemTitle();
            if (k >= 13 && k <= 28) {
                (*this)[ItemNo(k)].Text = Cut(title, 8);
            } else {
                (*this)[GridName(k)].Text = Cut(title, 5);
                (*this)[GridName(k)].Visible = true;
            }
        }
    } catch (...) {
        SubSys()->MSGDSP(QStringLiteral("30007"), 0, QStringLiteral("VisitSlipR3_prs_Set_H_ITEM_NM"));
    }
}

// Returns 0 when the captions are set or the grid is hidden, 1 when the master has no options to
// give, and -1 after an exception. The code parameter is the number of the message shown in that
// last case.
qint16 VisitSlipR3::prf_SetOptions(int item, const QString& code)
{
    try {
        if (!(*this)[GridName(item)].Visible) return 0;
        auto defs = Outside::CreateNamed<FreeItemDefs>(QStringLiteral("MasterLib.MasterLibFreeDef"));
        if (defs->GetFreeCodeAll(item) != 0) return 1;
        // Captions keep two characters to fit the narrow columns. Columns beyond the last option
        // receive an empty text.
        for (int i = 1; i <= 16; ++i) (*this)[GridCaption(item, i)].Text = Cut(defs->FreeCodeAllName(i), 2);
        return 0;
    } catch (...) {
        SubSys()->MSGDSP(code, 0, QStringLiteral("VisitSlipR3_prf_Set_H_ITEM_NO%1_01_16").arg(item));
    }
    return -1;
}

// Writes a stored number in the form its item kind asks for. It needs m_master, which ReportStart
// creates and ReportEnd releases. An unknown item or kind returns early and leaves the field
// untouched.
void VisitSlipR3::FormatValue(int item, const QString& field, double v)
{
    if (m_master->GetDEFINE(item) != 0) return;
    QString text;
    switch (m_master->H_ZOKUSEI()) {
    case 1:
    case 2:
        text = Common::Format(static_cast<qint64>(puf_Lng(v)), QStringLiteral("#,##0"));
        break;
    case 3:
        // Here the number is an option code, and the option's name is printed. If the lookup
        // fails, the field is set to an empty text.
        if (m_master->GetDETAIL(item, puf_Int(v)) == 0) text = m_master->D_DETAIL_NM();
        break;
    case 4:
        // The value is stored in hundredths: 1250 prints as 12.50.
        text = Common::Format(v / 100, QStringLiteral("0.00"));
        break;
    case 5: {
        // The date is stored as one number, year first: 20240315 is split into 2024/03/15 and then
        // printed with the Japanese year, month and day signs. Digits that form no date print as
        // blank.
        const QString digits = Common::Format(v, QStringLiteral("0000/00/00"));
        const std::optional<QDate> d = ReadDate(digits);
        text = d ? Common::Format(*d, QStringLiteral("yyyy年mm月dd日")) : QString();
        break;
    }
    default:
        return;
    }
    (*this)[field].Text = text;
}

// Fills the item values and grid marks from the customer's record. A customer without a record is
// no error: the fields stay blank and the result is 0. A database error is reported and gives -1,
// and the fields filled before it keep their values.
long VisitSlipR3::prfrecordset()
{
    VisitSlipRead::Rows rs;
    try {
        const Common::CustomerKey key = Common::CustomerKey::fromDouble(m_key);
        rs = VisitSlipRead::Open(*m_cn, VisitSlipRead::CustomerBase(key));
        if (!rs.Eof()) {
            for (int n = 1; n <= 16; ++n) {
                const double v = puf_Dbl(rs.Value(QStringLiteral("CUBS_FREE_%1").arg(n)));
                // Column n belongs to item n + 12, so CUBS_FREE_3 fills Fld_H_ITEM_15. A zero
                // counts as not entered and leaves the field blank.
                if (v != 0) FormatValue(n + 12, QStringLiteral("Fld_H_ITEM_%1").arg(n + 12), v);
            }
            const struct { int item; const char* column; } grids[4] = {
                {11, "CUBS_BUY%1_FLG"}, {29, "CUBS_FREE_17_%1"}, {30, "CUBS_FREE_18_%1"}, {31, "CUBS_FREE_19_%1"}};
            for (const auto& g : grids)
                for (int k = 1; k <= 16; ++k) {
                    // Column names take the plain number, unlike the padded control names: item
                    // 29, column 4 is read from CUBS_FREE_17_4 and marked in Fld_H_ITEM_29_04.
                    const QVariant v = rs.Value(QString::fromLatin1(g.column).arg(k));
                    // Only a value of 1 makes a mark, and the mark printed is the value's own
                    // text.
                    if (puf_Int(v) == 1) (*this)[GridMark(g.item, k)].Text = puf_Str(v).trimmed();
                }
        }
        rs.Close();
        return 0;
    } catch (const Platform::ComError& e) {
        auto sys = SubSys();
        sys->setErrObject(e);
        sys->DBERRDSP(QStringLiteral("11001"), m_cn->errors(), {}, QStringLiteral("VisitSlipR3.prfrecordset"));
    }
    return -1;
}

void VisitSlipR3::ReportStart()
{
    // Reset here so that the same report object can deliver its record again on another run.
    m_delivered = false;
    // FormatValue reads its item definitions through this object, so it must exist before
    // prfrecordset runs.
    m_master = Outside::CreateNamed<Outside::MasterLibC6>(QStringLiteral("MasterLib.MasterLibC6"));
    prs_Set_H_ITEM_NM();
    prf_SetOptions(11, QStringLiteral("30003"));
    prf_SetOptions(29, QStringLiteral("30004"));
    prf_SetOptions(30, QStringLiteral("30005"));
    prf_SetOptions(31, QStringLiteral("30006"));
    // With any other start mode the customer values and amounts are not filled, and the slip comes
    // out as a form with captions.
    if (m_kidou == 1) {
        if (prf_init_dbopen() != 0) {
            // The early return leaves the flag set for ReportEnd and skips the detail captions,
            // which would try to open the connection once more.
            m_internalErr = true;
            return;
        }
        // Parameter 5020 must be 1 for the customer values to be read; the amounts come from
        // members and are set either way.
        if (prfChkSysParm() == 1) prfrecordset();
        prs_Ruikei_Set();
    }
    prs_UMEISAI_Set();
    m_internalErr = false;
}

void VisitSlipR3::FetchData(bool& eof)
{
    // The band is one record.
    eof = m_delivered;
    // eof took the flag's old value, so the first call after ReportStart delivers the record and
    // the second one ends the data.
    m_delivered = true;
}

void VisitSlipR3::ReportEnd()
{
    m_master.reset();
    // This result reflects the connection opened in ReportStart; a failed read in prfrecordset
    // shows its message but still ends with 0.
    m_printRTNG = m_internalErr ? -1 : 0;
    if (m_cn) {
        // An error while closing is swallowed, so m_cn is released in any case. After a failed
        // open m_cn is already empty and this block is skipped.
        try { if (m_cn->State() == Ado::adStateOpen) m_cn->Close(); } catch (...) {}
        m_cn.reset();
    }
}

} // namespace VisitSlipLib
