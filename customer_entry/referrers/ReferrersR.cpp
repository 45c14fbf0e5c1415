/*
 * Prints the window's two grids as reports; the rows come from the grid cells, not from the
 * database. The constructor lays out the sections for one kind of list, and a run then walks the
 * grid with m_row: FetchData tests it and Format copies the row and advances it, so the two rely
 * on one Format per detail row. At its end the family list runs a referral report of its own and
 * takes over the pages. The window must be set before each run, because ReportEnd clears it.
 */
#include "ReferrersR.h"

#include "ReferrersF1.h"
#include "ReferrersH1.h"

#include "Clock.h"
#include "FlexGrid.h"

#include <QLabel>

using namespace Platform::Reports;

namespace ReferrersLib {

namespace {

// Serves as the button's caption and as its identity: ReportStart adds it and ToolbarClick
// compares with it.
const QString kCloseTool = QStringLiteral("終了(&C)");

// One entry of the layout tables, in twips. The height is the same for all entries and is given
// where the controls are added.
struct Cell {
    const char* name;
    double left, top, width;
    int align;
    const char* text;  // labels
};

// Page header captions and fields that both lists share.
void AddHeader(Section& h, bool family)
{
    Control& title = h.AddField(QStringLiteral("FildTitle"), 4545, 45, 7635, 285, AlignCenter);
    title.Font.Size = 15.75;
    title.Font.Bold = true;
    h.AddField(QStringLiteral("FldSubTitle"), family ? 30 : 75, 700, 5000, 285);
    h.AddLabel(QStringLiteral("Label1"), QStringLiteral("作表日："), 13455, 30, 855, 210);
    h.AddField(QStringLiteral("FldDate"), 14265, 30, 1830, 210);
    h.AddLabel(QStringLiteral("Label2"), family ? QStringLiteral("CM016") : QStringLiteral("CM017"), 13470, 300, 650, 285);
    h.AddLabel(QStringLiteral("Label3"), QStringLiteral("PAGE  :"), 14120, 300, 795, 285);
    // The page number and count belong to the report being run. The referral list is a run of its
    // own, so its pages start again at 1: one family page and two referral pages read 1/1, 1/2,
    // 2/2.
    h.AddField(QStringLiteral("fldPage"), 14950, 300, 500, 285, AlignRight).SpecialField = Special::PageNumber;
    h.AddLabel(QStringLiteral("Label4"), QStringLiteral("/"), 15500, 300, 180, 285).Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    h.AddField(QStringLiteral("fldTpage"), 15710, 300, 500, 285).SpecialField = Special::PageCount;
    // The order of the captions carries no meaning, unlike that of the detail tables in the
    // constructor; a caption only has to stand above its field.
    const Cell familyCaptions[] = {
        {"Label5", 0, 1095, 555, AlignLeft, "続柄"},        {"Label6", 795, 1100, 765, AlignLeft, "名前"},
        {"Label7", 3195, 1095, 1920, AlignLeft, "紹介者"},  {"Label8", 5175, 1095, 525, AlignCenter, "年齢"},
        {"Label9", 5790, 1095, 1425, AlignLeft, "職種"},    {"Label10", 7410, 1095, 1005, AlignLeft, "来店日"},
        {"Label11", 8565, 1095, 2475, AlignLeft, "商品名"}, {"Label12", 11160, 1095, 615, AlignCenter, "来店数"},
        {"Label13", 11910, 1095, 1680, AlignLeft, "商品分類"}, {"Label14", 13605, 1095, 1170, AlignRight, "最新購入額"},
        {"Label15", 14900, 1100, 1200, AlignRight, "購入累計額"},
    };
    const Cell referralCaptions[] = {
        {"Label6", 45, 1100, 765, AlignLeft, "名前"},        {"Label8", 4305, 1095, 615, AlignCenter, "年齢"},
        {"Label9", 5055, 1095, 2145, AlignLeft, "職種"},     {"Label10", 7430, 1095, 1005, AlignLeft, "来店日"},
        {"Label11", 8580, 1095, 2340, AlignLeft, "商品名"},  {"Label12", 11130, 1095, 600, AlignCenter, "来店数"},
        {"Label13", 11880, 1095, 1665, AlignLeft, "商品分類"}, {"Label14", 13605, 1095, 1185, AlignRight, "最新購入額"},
        {"Label15", 14895, 1095, 1215, AlignRight, "購入累計額"},
    };
    if (family)
        for (const Cell& c : familyCaptions)
            h.AddLabel(QString::fromUtf8(c.name), QString::fromUtf8(c.text), c.left, c.top, c.width, 270, c.align);
    else
        for (const Cell& c : referralCaptions)
            h.AddLabel(QString::fromUtf8(c.name), QString::fromUtf8(c.text), c.left, c.top, c.width, 270, c.align);
    // The rule lies just inside the header's height of 1425 and reaches a little past the last
    // column, which ends at 14900 + 1200 = 16100.
    h.AddLine(QStringLiteral("Line2"), 0, 1400, 16140, 1400);
}

} // namespace

ReferrersR::ReferrersR(Kind kind) : m_kind(kind)
{
    const bool family = kind == Family;
    Name = family ? QStringLiteral("ReferrersR1") : QStringLiteral("ReferrersR2");
    PrintWidth = 16695;
    ReportHeader().Height = 0;
    PageHeader().Height = 1425;
    Detail().Height = 290;
    PageFooter().Height = family ? 390 : 330;
    ReportFooter().Height = 360;
    AddHeader(PageHeader(), family);

    // The order of the entries is the grid's column order: Format writes column c into the c-th
    // field. Moving an entry prints its values under another caption. The 11 entries cover columns
    // 0 to 10; the grid's hidden columns from 11 on are not printed.
    const Cell familyFields[] = {
        {"fldZokugara", 0, 20, 595, AlignLeft, nullptr},      {"fldShimei", 795, 20, 2205, AlignLeft, nullptr},
        {"fldSyokaisya", 3195, 20, 1935, AlignLeft, nullptr}, {"fldNenrei", 5205, 20, 495, AlignCenter, nullptr},
        {"fldSyokusyu", 5820, 20, 1410, AlignLeft, nullptr},  {"fldRaitenbi", 7410, 20, 1035, AlignLeft, nullptr},
        {"fldSyohinmei", 8580, 20, 2460, AlignLeft, nullptr}, {"fldRaitensu", 11115, 20, 585, AlignRight, nullptr},
        {"fldSyohinbunrui", 11910, 20, 1680, AlignLeft, nullptr}, {"fldNewBstCur", 13600, 20, 1200, AlignRight, nullptr},
        {"fldBuyCur", 14900, 20, 1200, AlignRight, nullptr},
    };
    // The referral grid has neither relation nor referrer, so its column 0 is the name and the
    // list has nine fields.
    const Cell referralFields[] = {
        {"fldShimei", 45, 20, 4080, AlignLeft, nullptr},       {"fldNenrei", 4320, 20, 585, AlignCenter, nullptr},
        {"fldSyokusyu", 5055, 20, 2175, AlignLeft, nullptr},   {"fldRaitenbi", 7410, 20, 1035, AlignLeft, nullptr},
        {"fldSyohinmei", 8580, 20, 2400, AlignLeft, nullptr},  {"fldRaitensu", 11055, 20, 585, AlignRight, nullptr},
        {"fldSyohinbunrui", 11895, 20, 1680, AlignLeft, nullptr}, {"fldNewBstCur", 13600, 20, 1200, AlignRight, nullptr},
        {"fldBuyCur", 14900, 20, 1200, AlignRight, nullptr},
    };
    if (family)
        for (const Cell& c : familyFields) {
            Detail().AddField(QString::fromUtf8(c.name), c.left, c.top, c.width, 270, c.align);
            m_detailFields << QString::fromUtf8(c.name);
        }
    else
        for (const Cell& c : referralFields) {
            Detail().AddField(QString::fromUtf8(c.name), c.left, c.top, c.width, 270, c.align);
            m_detailFields << QString::fromUtf8(c.name);
        }

    ReportFooter().AddLabel(QStringLiteral("Label16"), QStringLiteral("[ 合　計 ]"), family ? 13905 : 13920, 0,
                            family ? 960 : 920, 270, AlignCenter);
    // Format leaves this field alone; whoever starts the run sets its text, as ReportEnd does for
    // the appended list.
    ReportFooter().AddField(QStringLiteral("fldGokei"), 14900, 0, 1200, 270, AlignRight);
}

void ReferrersR::ReportStart()
{
    Printer.setPaperSize(9);
    Printer.Orientation = 2;
    LeftMargin = 350;
    TopMargin = 1100;
    BottomMargin = 300;
    // Replaces the constructor's width with what the paper leaves, so it has to follow the margin
    // set above.
    PrintWidth = Printer.PaperWidth - (LeftMargin + RightMargin);
    // The test keeps a second run of the same report from adding the button twice.
    if (!Tools.contains(kCloseTool)) Tools << kCloseTool;
    Caption = m_kind == Family ? kTitleFamily : kTitleReferral;
    Zoom = -2;
    // Row 0 of the grid holds the headings.
    m_row = 1;
}

void ReferrersR::FetchData(bool& eof)
{
    const Platform::FlexGrid* grid = m_kind == Family ? m_window->grdFamily : m_window->grdSyokai;
    // A grid with headings alone has Rows() 1, so the first call already ends the run; with 6
    // rows, rows 1 to 5 are printed.
    eof = m_row >= grid->Rows();
}

void ReferrersR::Format(Section& section)
{
    if (section.Kind() != SectionKind::Detail) return;
    const Platform::FlexGrid* grid = m_kind == Family ? m_window->grdFamily : m_window->grdSyokai;
    for (int c = 0; c < m_detailFields.size(); ++c) section[m_detailFields[c]].Text = grid->TextMatrix(m_row, c);
    // A blank band of 200 twips above the first row of every further customer.
    const int nameColumn = m_kind == Family ? 1 : 0;
    // A customer's name stands on the first row of the block and is empty on the rows below, so a
    // filled name marks a new customer. The first data row gets no band.
    const bool newCustomer = !grid->TextMatrix(m_row, nameColumn).isEmpty() && m_row > 1;
    // Height and tops are set for both cases because the section is used again for the next row:
    // 290 + 200 = 490 and 20 + 200 = 220 with the band, the plain values without it.
    section.Height = newCustomer ? 490 : 290;
    for (const QString& f : m_detailFields) section[f].Top = newCustomer ? 220 : 20;
    ++m_row;
}

void ReferrersR::BeforePrint(Section& section)
{
    if (section.Kind() == SectionKind::PageHeader)
        section[QStringLiteral("FldDate")].Text = Common::Clock::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

void ReferrersR::NoData()
{
    MsgDsp(QStringLiteral("10502"), m_kind == Family ? kTitleFamily : kTitleReferral);
    // The flag is shared by the whole process. An appended list without rows must leave it as the
    // family list set it.
    if (!m_appended) ReferrersH1::publ_PrintFlg = false;
    Unload();
}

void ReferrersR::ReportEnd()
{
    if (m_kind != Family) {
        m_window = nullptr;
        return;
    }
    std::unique_ptr<ReferrersR2> referral;
    try {
        // One heading row and at least one referral.
        if (m_window->grdSyokai->Rows() >= 2) {
            Caption = QStringLiteral("家族一覧表・紹介一覧表");
            referral = std::make_unique<ReferrersR2>();
            // The window and the texts are set before Run, which reads the grid through the
            // window.
            referral->setReferrersF1R(m_window);
            referral->setAppended(true);
            referral->FildTitle().Text = QStringLiteral("＜ 紹 介 一 覧＞");
            referral->FldSubTitle().Text = QStringLiteral("顧 客 名　") + ReferrersH1::pust_KanjiMei + QStringLiteral("　様");
            referral->fldGokei().Text = m_window->lblSGokei->text();
            referral->Run();
            // Inserting at the current count puts each page behind the last one and keeps their
            // order.
            for (int i = 0; i < referral->pages().Count(); ++i) pages().Insert(pages().Count(), referral->pages()[i]);
            pages().Commit();
        }
    } catch (...) {
        // A failure in the referral list is reported here and goes no further, so the family list
        // still comes to its end.
        MsgDsp(QStringLiteral("11010"), kTitleFamily);
    }
    // Released after its pages were handed over, and after a failure too, as the pointer is
    // declared outside the try block.
    referral.reset();
    m_window = nullptr;
}

void ReferrersR::KeyDown(int& keyCode, int shift)
{
    Q_UNUSED(shift);
    // 123 is the key code of F12.
    if (keyCode == 123) Unload();
}

void ReferrersR::ToolbarClick(const QString& caption)
{
    if (caption == kCloseTool) Unload();
}

} // namespace ReferrersLib
