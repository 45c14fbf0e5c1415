/*
 * Builds the glasses visit slip and fills its part for the customer's latest examination.
 * Construction lays out the page and then clears the fields. SetHistory reads the history rows and
 * writes raw texts into named cells, and FormatDetail rewrites such texts in their printed forms,
 * so the fill has to come first. The stages are linked by cell names, which must be spelled alike
 * in the layout, the cell lists and the fill. A zero travels as the text "0", which the formatting
 * turns into an empty cell for the numeric columns other than SPH.
 */
#include "VisitSlipR1.h"

#include "SlipLayout.h"
#include "VisitSlipH1.h"

#include "ComError.h"
#include "Conversions.h"
#include "Format.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "Trim.h"
#include "CustLookupC1.h"

using namespace Platform::Reports;

namespace VisitSlipLib {

namespace {

// Column families of the value table. Each name is the middle part of a cell name, so SPH in row 2
// for eye 1 is Fld_SPH_21. A family added here also needs a field in GlassesGrid, a fill in
// SetHistory and, if it prints a number, a pass in FormatDetail.
const char* const kColumns[12] = {"SIGHT", "SPH", "CYL", "AX", "ADD", "P", "B", "HEN", "P_WAY", "PD", "NPD", "EYE_POINT"};


// Lists the cells by family, then row, then eye. SIGHT has a third cell for both eyes together, so
// there are 4 x 3 SIGHT cells and 4 x 11 x 2 others, 100 names in all.
QStringList ValueCells()
{
    QStringList cells;
    for (const char* c : kColumns)
        for (int k = 1; k <= 4; ++k)
            for (int e = 1; e <= (QLatin1String(c) == QLatin1String("SIGHT") ? 3 : 2); ++e) cells << SlipCell(c, k, e);
    return cells;
}

// Names the single cells outside the value table. fld_FRAME_NM starts with a small f here, in the
// layout and in SetHistory; keep the three alike.
QStringList HeaderCells()
{
    QStringList l;
    for (const char* n : {"Fld_STORE_NM_CD", "Fld_MAILNO", "Fld_KANA_MEI", "Fld_CUSTOM_MEI", "Fld_BIRTH_MD",
                          "Fld_HOME_TEL", "Fld_CONNECT_TEL", "Fld_ADDRESS1", "Fld_ADDRESS2", "Fld_CONNECT_CMT",
                          "Fld_KATAGAKI", "Fld_VISIT_DT", "Fld_VISIT_YY", "Fld_VISIT_MM", "Fld_VISIT_DD", "Fld_EMAIL",
                          "Fld_CUSTOM_NO"})
        l << QString::fromLatin1(n);
    // One kind name per row for each of the two tables: ZKIND belongs to the previous examination,
    // NKIND to the current one.
    for (int k = 1; k <= 4; ++k) l << QStringLiteral("Fld_ZKIND%1").arg(k) << QStringLiteral("Fld_NKIND%1").arg(k);
    for (const char* n : {"Fld_EXAM_DT", "Fld_INT_CD_NM", "Fld_USE_PUR_NM", "Fld_NAKED_SIGHT1", "Fld_NAKED_SIGHT2",
                          "Fld_NAKED_SIGHT3", "Fld_LENS1_NM", "Fld_LENS2_NM", "Fld_SPEC_1", "Fld_SPEC_2",
                          "Fld_LENS_COLR", "Fld_NODO", "Fld_NODO_UD", "fld_FRAME_NM", "Fld_CNT_REMARKS"})
        l << QString::fromLatin1(n);
    return l;
}

// The value cells of the previous examination on the standard page.
void GlassesGrid(SlipLayout& L, bool printed)
{
    // Left edge and width by column. The tops come from the arrays below, since the row spacing is
    // uneven and has to follow the rules drawn by StandardGlassesPage.
    struct Col { const char* name; double left, width; };
    const Col cols[] = {{"SPH", 2160, 564}, {"CYL", 2700, 564}, {"AX", 3240, 360}, {"ADD", 3570, 420},
                        {"P", 3990, 470},   {"B", 4425, 340},   {"HEN", 4745, 490}, {"P_WAY", 5220, 350},
                        {"PD", 5550, 420},  {"NPD", 5940, 420}, {"EYE_POINT", 6300, 500}};
    const double rightTop[4] = {3960, 4455, 4935, 5430};
    const double leftTop[4] = {4200, 4680, 5175, 5655};
    // Indexed by eye, then row. The third SIGHT cell stands beside the second, at left 1605, and
    // at nearly the same height: 4695 and 4680 in row 2.
    const double sightTop[3][4] = {{3975, 4470, 4950, 5445}, {4200, 4695, 5175, 5655}, {4200, 4680, 5175, 5655}};
    for (int k = 1; k <= 4; ++k) {
        for (int e = 1; e <= 3; ++e)
            L.F(SlipCell("SIGHT", k, e), e == 3 ? 1605 : 1020, sightTop[e - 1][k - 1], 420, 180, 8.25, AlignRight).Visible = printed;
        for (const Col& c : cols)
            for (int e = 1; e <= 2; ++e) {
                // The two eyes share a column and differ by height: row 1 puts them at 3960 and
                // 4200.
                double left = c.left, top = e == 1 ? rightTop[k - 1] : leftTop[k - 1];
                // Single cells are adjusted here because a change in the tables would move a whole
                // column or row.
                if (k == 3 && e == 2 && QLatin1String(c.name) == QLatin1String("AX")) left = 3255;
                if (k == 3 && e == 1 && QLatin1String(c.name) == QLatin1String("EYE_POINT")) top = 4936;
                const bool way = QLatin1String(c.name) == QLatin1String("P_WAY");
                // Numbers are right-aligned; P_WAY holds a word such as IN, so it is centred.
                Control& f = L.F(SlipCell(c.name, k, e), left, top, c.width, 180, 8.25, way ? AlignCenter : AlignRight);
                if (k == 1 && e == 1 && QLatin1String(c.name) == QLatin1String("AX")) f.Font.Size = 8;
                // With printed false the cells still exist under their names, they just do not
                // show.
                f.Visible = printed;
            }
    }
}

} // namespace

// The layout comes first so that the controls exist when the fields are cleared. Called from a
// constructor, BuildLayout runs as defined for this class, even if a derived class overrides it.
VisitSlipR1::VisitSlipR1() : VisitSlipReport(QStringLiteral("VisitSlipR1"))
{
    BuildLayout();
    prs_FieldClear();
}

// Names the report VisitSlipR4 and builds no page, so a class constructed this way has to lay out
// its own controls and clear them itself.
VisitSlipR1::VisitSlipR1(Variant) : VisitSlipReport(QStringLiteral("VisitSlipR4")) {}

// Gives the 40 single cells and then the 100 value cells, 140 names. Fixed captions and the
// asterisk fields are not among them.
QStringList VisitSlipR1::DataCells() const { return HeaderCells() + ValueCells(); }

void VisitSlipR1::BuildLayout()
{
    Name = QStringLiteral("来店伝票（メガネ）");
    PrintWidth = 16005;
    LeftMargin = 0;
    RightMargin = 0;
    TopMargin = 1134;
    BottomMargin = 0;
    Section& d = Detail();
    // The section ends exactly with the subreport at the bottom of the page, which starts at 6255
    // and is 4020 high, 10275 together. PrintWidth equals the subreport's width as well, so change
    // these numbers together.
    d.Height = 10275;
    StandardGlassesPage(d);
}

// Needs only a Section, not a VisitSlipR1, so another report can have the same page built into its
// own section. The fill and the formatting find controls by name, so a position can change without
// touching them, but a name cannot.
void StandardGlassesPage(Section& d)
{
    SlipLayout L{d};
    // Title band.
    L.F(QStringLiteral("Fld_STORE_NM_CD"), 120, 0, 5340, 300, 12);
    L.F(QStringLiteral("FildTitle"), 5985, 0, 4680, 420, 15.75, AlignCenter, QStringLiteral("＜＜　お客様　来店伝票　＞＞"), kMincho, true);
    L.F(QStringLiteral("Field438"), 10725, 90, 1290, 270, 11.25, AlignLeft, QStringLiteral("メガネ"));
    L.F(QStringLiteral("Field26"), 12015, 75, 1515, 285, 11.25, AlignLeft, QStringLiteral("新規 ・ 再来"));
    // These two fields lie over Field26, one at its left edge and one 870 further right, so that
    // asterisks can mark either of its two printed choices.
    L.F(QStringLiteral("Fld_ASTA_SIN"), 12015, 60, 570, 180, 11.25, AlignLeft, QStringLiteral("****"), kPGothic);
    L.F(QStringLiteral("Fld_ASTA_SAI"), 12885, 60, 570, 180, 11.25, AlignLeft, QStringLiteral("****"), kPGothic);
    // Level with the title; its height of 824 ends just above the rule at 885 that closes the
    // first row of the visit block.
    d.Add(ControlKind::Barcode, QStringLiteral("Fld_INQ_NO"), 13530, 0, 2399, 824);
    // Customer block.
    L.Box(QStringLiteral("Shape15"), 0, 345, 11895, 1410, 2);
    L.F(QStringLiteral("Field15"), 165, 570, 285, 705, 9.75, AlignLeft, QStringLiteral("お名前"));
    L.F(QStringLiteral("Fld_KANA_MEI"), 630, 420, 2265, 240, 8.25);
    L.F(QStringLiteral("Fld_CUSTOM_MEI"), 630, 900, 2460, 240, 11.25);
    L.F(QStringLiteral("Field21"), 3165, 915, 420, 285, 9.75, AlignLeft, QStringLiteral("様"));
    L.F(QStringLiteral("Field20"), 3465, 435, 855, 225, 9.75, AlignLeft, QStringLiteral("お誕生日"));
    L.Lbl(QStringLiteral("GENGO1"), QStringLiteral("M T"), 4380, 360, 405, 210, 8.25);
    L.Lbl(QStringLiteral("GENGO2"), QStringLiteral("S H R"), 4380, 510, 570, 210, 8.25);
    L.F(QStringLiteral("Fld_BIRTH_MD"), 4920, 420, 2265, 240, 9.75);
    L.F(QStringLiteral("Field22"), 3525, 1035, 750, 270, 9.75, AlignLeft, QStringLiteral("連絡先"));
    L.F(QStringLiteral("Field23"), 4350, 720, 420, 210, 8.25, AlignLeft, QStringLiteral("自宅"));
    L.F(QStringLiteral("Fld_HOME_TEL"), 4890, 720, 1980, 210, 8.25);
    L.F(QStringLiteral("Field24"), 4350, 960, 600, 210, 8.25, AlignLeft, QStringLiteral("連絡先"));
    L.F(QStringLiteral("Fld_CONNECT_TEL"), 4890, 960, 1980, 210, 8.25);
    L.F(QStringLiteral("Field25"), 4350, 1215, 420, 210, 8.25, AlignLeft, QStringLiteral("備考"));
    L.F(QStringLiteral("Fld_CONNECT_CMT"), 4890, 1215, 1980, 210, 8.25);
    L.F(QStringLiteral("Field440"), 4350, 1485, 555, 210, 8.25, AlignLeft, QStringLiteral("e-mail"));
    L.F(QStringLiteral("Fld_EMAIL"), 4890, 1485, 2775, 210, 8.25);
    L.F(QStringLiteral("Field16"), 75, 1395, 495, 285, 9.75, AlignLeft, QStringLiteral("性別"));
    L.F(QStringLiteral("Field19"), 630, 1365, 2985, 285, 12, AlignCenter, QStringLiteral("男　・　女"));
    // Overlays for Field19, one over the left half of its centred text and one over the right.
    // They fit only as long as that text, its box and its font size stay as they are.
    L.F(QStringLiteral("Fld_ASTA_M"), 1455, 1395, 360, 165, 9.75, AlignLeft, QStringLiteral("***"), kPGothic);
    L.F(QStringLiteral("Fld_ASTA_W"), 2430, 1395, 360, 165, 9.75, AlignLeft, QStringLiteral("***"), kPGothic);
    L.F(QStringLiteral("Field17"), 7335, 705, 285, 705, 9.75, AlignLeft, QStringLiteral("ご住所"));
    L.F(QStringLiteral("Field18"), 7680, 420, 285, 285, 12, AlignLeft, QStringLiteral("〒"));
    L.F(QStringLiteral("Fld_MAILNO"), 8025, 465, 1020, 195, 9);
    L.F(QStringLiteral("Fld_ADDRESS1"), 7680, 750, 4080, 240, 9.75);
    L.F(QStringLiteral("Fld_ADDRESS2"), 7680, 1140, 4080, 240, 9.75);
    L.F(QStringLiteral("Fld_KATAGAKI"), 7680, 1470, 2535, 240, 9.75);
    // Each piece of the string except the last must end with a semicolon, also where the literal
    // is broken over lines. Without it two entries run together, the pattern matches just the
    // first, and the second rule disappears with no error. "Line377: 630, 8010 to 9075" draws a
    // line at height 630 from 8010 to 9075.
    L.H(QStringLiteral("Line377: 630, 8010 to 9075; Lin_X_002: 675, 600 to 7320; Lin_X_004: 915, 4935 to 7005; "
                       "Lin_X_007: 990, 7740 to 11820; Lin_X_005: 1155, 4935 to 7005; Lin_X_003: 1305, 0 to 3450; "
                       "Lin_X_008: 1365, 7740 to 11820; Lin_X_006: 1410, 4935 to 7245; Line378: 1695, 4935 to 7245; "
                       "Lin_X_009: 1695, 7740 to 10035"));
    // Here the first number is the horizontal position: Lin_Y_002 stands at 600 and runs down from
    // 357 to 1733, inside Shape15, which spans 345 to 1755.
    L.V(QStringLiteral("Lin_Y_002: 600, 357 to 1733; Lin_Y_003: 3450, 357 to 1740; Lin_Y_004: 4335, 357 to 1740; "
                       "Lin_Y_005: 7320, 357 to 1740; Lin_Y_006: 7650, 357 to 1740"));
    // Visit block.
    const QString visitCaptions[5][2] = {{QStringLiteral("Field29"), QStringLiteral("問い合わせ番号")},
                                         {QStringLiteral("Field30"), QStringLiteral("来店日")},
                                         {QStringLiteral("Field31"), QStringLiteral("お渡し予定日")},
                                         {QStringLiteral("Field32"), QStringLiteral("お渡し店")},
                                         {QStringLiteral("Field441"), QStringLiteral("お客様番号")}};
    // Tops of the five caption rows. The cells and the rules to their right carry their own
    // numbers, so moving a row means changing all three places.
    const double visitTops[5] = {600, 880, 1175, 1455, 1740};
    for (int i = 0; i < 5; ++i)
        L.F(visitCaptions[i][0], 12045, visitTops[i], 1410, 285, 9.75, AlignRight, visitCaptions[i][1], kPMincho);
    // Hidden: the date shows in the YY, MM and DD cells that follow, while this field is still
    // listed in HeaderCells and can carry a value without printing it.
    L.F(QStringLiteral("Fld_VISIT_DT"), 13485, 915, 165, 240, 9.75).Visible = false;
    L.F(QStringLiteral("Fld_VISIT_YY"), 13665, 930, 510, 240, 9.75, AlignRight);
    L.F(QStringLiteral("Fld_nen"), 14190, 930, 285, 240, 9.75, AlignRight, QStringLiteral("年"), kPMincho);
    L.F(QStringLiteral("Fld_VISIT_MM"), 14640, 930, 270, 240, 9.75, AlignRight);
    L.F(QStringLiteral("Fld_tuki"), 14895, 930, 285, 240, 9.75, AlignRight, QStringLiteral("月"), kPMincho);
    L.F(QStringLiteral("Fld_VISIT_DD"), 15225, 930, 270, 240, 9.75, AlignRight);
    L.F(QStringLiteral("Fld_hi"), 15465, 930, 285, 240, 9.75, AlignRight, QStringLiteral("日"), kPMincho);
    // No data cells stand between these three captions or before Field439, so the planned handover
    // date and the handover shop are left to be written by hand.
    L.F(QStringLiteral("Field41"), 14190, 1215, 285, 240, 9.75, AlignRight, QStringLiteral("年"), kPMincho);
    L.F(QStringLiteral("Field43"), 14895, 1215, 285, 240, 9.75, AlignRight, QStringLiteral("月"), kPMincho);
    L.F(QStringLiteral("Field45"), 15465, 1215, 285, 240, 9.75, AlignRight, QStringLiteral("日"), kPMincho);
    L.F(QStringLiteral("Field439"), 15465, 1470, 285, 270, 9.75, AlignRight, QStringLiteral("店"));
    L.F(QStringLiteral("Fld_CUSTOM_NO"), 13695, 1740, 2055, 270, 11.25, AlignCenter);
    L.H(QStringLiteral("Lin_X_013: 885, 13530 to 15930; Lin_X_014: 1140, 13530 to 15930; Lin_X_015: 1425, 13530 to 15930; "
                       "Lin_X_016: 1710, 13530 to 15930; Line379: 1965, 13530 to 15930"));
    // Previous examination.
    L.Box(QStringLiteral("Shape12"), 30, 2025, 6750, 4140);
    L.F(QStringLiteral("Field194"), 60, 1800, 1320, 225, 9, AlignLeft, QStringLiteral("＜前回検眼＞"));
    L.F(QStringLiteral("Field195"), 75, 2175, 645, 180, 8.25, AlignLeft, QStringLiteral("検眼日"));
    L.F(QStringLiteral("Fld_EXAM_DT"), 900, 2175, 2025, 180, 8.25);
    L.F(QStringLiteral("Field196"), 60, 2565, 645, 180, 8.25, AlignLeft, QStringLiteral("紹介者"));
    L.F(QStringLiteral("Fld_INT_CD_NM"), 885, 2580, 2025, 180, 8.25);
    L.F(QStringLiteral("Field197"), 45, 2955, 750, 180, 8.25, AlignLeft, QStringLiteral("使用目的"));
    L.F(QStringLiteral("Fld_USE_PUR_NM"), 885, 2910, 2025, 180, 8.25);
    L.F(QStringLiteral("Field198"), 60, 3345, 705, 180, 8.25, AlignLeft, QStringLiteral("裸眼視力"));
    L.F(QStringLiteral("Field426"), 900, 3375, 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
    L.F(QStringLiteral("Field427"), 1563, 3375, 210, 225, 8.25, AlignLeft, QStringLiteral("L"));
    L.F(QStringLiteral("Field428"), 2256, 3375, 210, 225, 8.25, AlignLeft, QStringLiteral("両"));
    L.F(QStringLiteral("Fld_NAKED_SIGHT1"), 1104, 3375, 435, 180, 8.25, AlignRight);
    L.F(QStringLiteral("Fld_NAKED_SIGHT2"), 1797, 3375, 435, 180, 8.25, AlignRight);
    L.F(QStringLiteral("Fld_NAKED_SIGHT3"), 2490, 3375, 435, 180, 8.25, AlignRight);
    L.F(QStringLiteral("Field199"), 2970, 2085, 645, 180, 8.25, AlignLeft, QStringLiteral("商品名"));
    L.F(QStringLiteral("Field296"), 3645, 2070, 645, 180, 9, AlignLeft, QStringLiteral("レンズ"));
    L.F(QStringLiteral("Field304"), 4470, 2070, 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
    L.F(QStringLiteral("Field305"), 4470, 2310, 210, 225, 8.25, AlignLeft, QStringLiteral("L"));
    L.F(QStringLiteral("Fld_LENS1_NM"), 4680, 2100, 2055, 180, 8.25);
    L.F(QStringLiteral("Fld_LENS2_NM"), 4680, 2325, 2055, 180, 8.25);
    L.F(QStringLiteral("Field308"), 3645, 2535, 900, 180, 9, AlignLeft, QStringLiteral("特注指定"));
    L.F(QStringLiteral("Field306"), 4470, 2550, 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
    L.F(QStringLiteral("Field307"), 4470, 2790, 210, 225, 8.25, AlignLeft, QStringLiteral("L"));
    L.F(QStringLiteral("Fld_SPEC_1"), 4680, 2565, 2055, 180, 8.25);
    L.F(QStringLiteral("Fld_SPEC_2"), 4680, 2790, 2055, 180, 8.25);
    L.F(QStringLiteral("Field309"), 3645, 3030, 390, 180, 9, AlignLeft, QStringLiteral("ｶﾗｰ"));
    L.F(QStringLiteral("Fld_LENS_COLR"), 4410, 3030, 2340, 180, 8.25);
    L.F(QStringLiteral("Field299"), 4395, 3255, 585, 180, 8.25, AlignLeft, QStringLiteral("濃度："));
    L.F(QStringLiteral("Fld_NODO"), 4890, 3255, 480, 180, 8.25, AlignRight);
    L.F(QStringLiteral("Field312"), 5400, 3255, 870, 180, 8.25, AlignLeft, QStringLiteral("濃度(下)："));
    L.F(QStringLiteral("Fld_NODO_UD"), 6270, 3255, 450, 180, 8.25, AlignRight);
    L.F(QStringLiteral("Field310"), 3645, 3480, 780, 180, 9, AlignLeft, QStringLiteral("フレーム"));
    L.F(QStringLiteral("fld_FRAME_NM"), 4455, 3480, 2355, 180, 8.25);
    L.F(QStringLiteral("Field425"), 225, 5955, 405, 180, 8.25, AlignLeft, QStringLiteral("備考"));
    L.F(QStringLiteral("Fld_CNT_REMARKS"), 885, 5925, 5850, 195, 9);
    // The captions go through fromUtf8, so the compiler must store string literals as UTF-8 or
    // they print garbled. The control names are plain ASCII. centre is set just for the kind
    // column.
    struct Cap { const char* name; const char* text; double left, width; bool centre; };
    const Cap prevCaps[] = {{"Field200", "検眼種", 30, 840, true}, {"Field201", "視力", 1305, 510, false},
                            {"Field202", "SPH", 2235, 405, false}, {"Field203", "CYL", 2805, 330, false},
                            {"Field204", "AX", 3300, 300, false},  {"Field205", "ADD", 3615, 360, false},
                            {"Field206", "P", 4110, 195, false},   {"Field207", "B", 4515, 135, false},
                            {"Field208", "偏心", 4755, 470, false}, {"Field209", "方向", 5190, 405, false},
                            {"Field210", "PD", 5670, 240, false},  {"Field211", "NPD", 6000, 300, false},
                            {"Field212", "高さ", 6375, 390, false}};
    for (const Cap& c : prevCaps)
        L.F(QString::fromLatin1(c.name), c.left, 3735, c.width, 150, 8.25, c.centre ? AlignCenter : AlignLeft,
            QString::fromUtf8(c.text));
    // The kind name sits between the two eye lines of its row: in row 1 the R caption is at 4005,
    // the kind at 4080 and the L caption at 4230.
    const double zkindTop[4] = {4080, 4620, 5115, 5595};
    const double rTop[4] = {4005, 4500, 4980, 5475};
    const double lTop[4] = {4230, 4725, 5205, 5670};
    for (int k = 1; k <= 4; ++k) {
        L.F(QStringLiteral("Fld_ZKIND%1").arg(k), 30, zkindTop[k - 1], 840, 180, 8.25, AlignCenter);
        // Control numbers are computed from the row: the R captions take 232, 234, 236 and 238,
        // the L captions 233 to 239. The second pair, in front of SPH, runs from 429 to 436 in the
        // same way. A new control must stay clear of these numbers, because controls are found by
        // name.
        L.F(QStringLiteral("Field%1").arg(232 + 2 * (k - 1)), 855, rTop[k - 1], 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
        L.F(QStringLiteral("Field%1").arg(233 + 2 * (k - 1)), 825, lTop[k - 1], 210, 180, 8.25, AlignCenter, QStringLiteral("L"));
        // Row 1 stands 5 units further left than the other rows. The names run from Field248 to
        // Field251.
        L.F(QStringLiteral("Field%1").arg(247 + k), k == 1 ? 1390 : 1395, lTop[k - 1], 210, 225, 8.25, AlignLeft, QStringLiteral("両"));
        L.F(QStringLiteral("Field%1").arg(429 + 2 * (k - 1)), 1995, rTop[k - 1], 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
        L.F(QStringLiteral("Field%1").arg(430 + 2 * (k - 1)), 1965, lTop[k - 1], 210, 180, 8.25, AlignCenter, QStringLiteral("L"));
    }
    // The value cells are visible on this page. Their heights come from separate tables in
    // GlassesGrid and lie 15 to 45 above the R and L captions placed here, so moving a row means
    // changing both sets of tables.
    GlassesGrid(L, true);
    // Pairs 30 apart, such as 3915 and 3945, form the double rules between rows. The single rule
    // inside a row, 4170 in row 1, starts at 855 and so leaves the kind column undivided for both
    // eyes.
    L.H(QStringLiteral("Line355: 2265, 4470 to 6705; Line351: 2355, 930 to 2850; Line356: 2505, 4470 to 6705; "
                       "Line357: 2760, 4470 to 6705; Line352: 2775, 945 to 2865; Line358: 3000, 4470 to 6705; "
                       "Line353: 3105, 945 to 2865; Line359: 3225, 4470 to 6420; Line375: 3405, 6285 to 6750; "
                       "Line374: 3420, 4965 to 5400; Line354: 3555, 915 to 2895; Line361: 3645, 4500 to 6450; "
                       "Line284: 3690, 30 to 6765; Line287: 3915, 30 to 6765; Line288: 3945, 30 to 6765; "
                       "Line289: 4170, 855 to 6765; Line290: 4410, 30 to 6765; Line291: 4440, 30 to 6765; "
                       "Line292: 4665, 855 to 6765; Line293: 4890, 30 to 6765; Line294: 4920, 30 to 6765; "
                       "Line295: 5145, 855 to 6765; Line296: 5385, 30 to 6765; Line297: 5415, 30 to 6765; "
                       "Line298: 5640, 855 to 6765; Line286: 5865, 30 to 6765; Line285: 5895, 30 to 6765"));
    // The column rules from SPH onward begin at the heading, 3690. Those inside the sight column,
    // at 1020, 1410 and 1605, begin below it at 3945, because one caption covers all of its cells.
    L.V(QStringLiteral("Line299: 855, 2040 to 6150; Line301: 1020, 3945 to 5865; Line302: 1410, 3945 to 5865; "
                       "Line304: 1605, 3945 to 5850; Line303: 1995, 3690 to 5865; Line305: 2160, 3690 to 5865; "
                       "Line307: 2700, 3690 to 5865; Line316: 2970, 2040 to 3690; Line308: 3255, 3690 to 5865; "
                       "Line306: 3570, 3690 to 5865; Line300: 3600, 2040 to 3690; Line309: 3975, 3690 to 5865; "
                       "Line310: 4425, 3690 to 5865; Line311: 4740, 3690 to 5865; Line312: 5205, 3690 to 5865; "
                       "Line313: 5565, 3690 to 5865; Line314: 5940, 3690 to 5865; Line315: 6330, 3690 to 5865"));
    // Current examination: a blank form for writing by hand.
    L.Box(QStringLiteral("Shape13"), 6855, 2025, 9120, 4140);
    L.F(QStringLiteral("Field217"), 6945, 1800, 1320, 225, 9, AlignLeft, QStringLiteral("＜今回検眼＞"));
    const char* const curCaps[4] = {"検眼日", "紹介者", "使用目的", "裸眼視力"};
    const double curTops[4] = {2100, 2385, 2655, 2925};
    const double curWidths[4] = {645, 645, 750, 705};
    // Gives Field213 to Field216. They sit closer together than the same captions of the previous
    // examination, because the table below starts higher here, at 3195 instead of 3690.
    for (int i = 0; i < 4; ++i)
        L.F(QStringLiteral("Field%1").arg(213 + i), 6915, curTops[i], curWidths[i], 180, 8.25, AlignLeft, QString::fromUtf8(curCaps[i]));
    L.F(QStringLiteral("Field272"), 7785, 2100, 2025, 180, 8.25, AlignLeft, QStringLiteral("       年    月    日"));
    // Write-in fields of blanks: lines to be filled in by hand.
    const QString blanks(20, QLatin1Char(' '));
    L.F(QStringLiteral("Field273"), 7785, 2385, 2025, 180, 8.25, AlignLeft, blanks);
    L.F(QStringLiteral("Field274"), 7785, 2655, 2025, 180, 8.25, AlignLeft, blanks);
    L.F(QStringLiteral("Field276"), 7785, 2925, 2025, 180, 8.25, AlignLeft, QStringLiteral("R       L       両"));
    L.F(QStringLiteral("Field231"), 9960, 2100, 645, 180, 8.25, AlignCenter, QStringLiteral("商品名"));
    L.F(QStringLiteral("Field277"), 10740, 2100, 795, 210, 8.25, AlignLeft, QStringLiteral("レンズ"));
    L.F(QStringLiteral("Field278"), 10740, 2310, 2295, 180, 8.25, AlignLeft, QStringLiteral(" R"));
    L.F(QStringLiteral("Field279"), 10740, 2550, 2295, 180, 8.25, AlignLeft, QStringLiteral(" L"));
    L.F(QStringLiteral("Field287"), 10815, 2745, 435, 210, 8.25, AlignLeft, QStringLiteral("ｶﾗｰ"));
    L.F(QStringLiteral("Field288"), 10815, 2985, 390, 210, 8.25, AlignLeft, QStringLiteral("ﾌﾚｰﾑ"));
    L.F(QStringLiteral("Field280"), 11220, 2760, 1890, 180, 8.25, AlignLeft, blanks);
    L.F(QStringLiteral("Field281"), 11235, 3000, 1875, 180, 8.25, AlignLeft, blanks);
    L.F(QStringLiteral("Field282"), 13215, 2085, 795, 210, 8.25, AlignLeft, QStringLiteral("特注指定"));
    L.F(QStringLiteral("Field283"), 13215, 2295, 2295, 180, 8.25, AlignLeft, blanks);
    L.F(QStringLiteral("Field284"), 13215, 2535, 2295, 180, 8.25, AlignLeft, blanks);
    L.F(QStringLiteral("Field289"), 13215, 2760, 555, 210, 8.25, AlignLeft, QStringLiteral("濃度："));
    L.F(QStringLiteral("Field285"), 13785, 2760, 600, 180, 8.25, AlignLeft, blanks);
    L.F(QStringLiteral("Field291"), 14430, 2745, 900, 210, 8.25, AlignLeft, QStringLiteral("濃度(下)："));
    L.F(QStringLiteral("Field290"), 15360, 2775, 480, 180, 8.25, AlignLeft, blanks);
    L.F(QStringLiteral("Field437"), 7065, 5955, 405, 180, 8.25, AlignLeft, QStringLiteral("備考"));
    // The same thirteen headings as prevCaps under other control names, spread over a box 9120
    // wide instead of 6750, which leaves more room per column for handwriting.
    const Cap curCols[] = {{"Field218", "検眼種", 6870, 885, true}, {"Field219", "視力", 8250, 510, false},
                           {"Field220", "SPH", 9405, 405, false},  {"Field221", "CYL", 10125, 330, false},
                           {"Field222", "AX", 10785, 300, false},  {"Field223", "ADD", 11385, 360, false},
                           {"Field224", "P", 12120, 195, false},   {"Field225", "B", 12735, 135, false},
                           {"Field226", "偏心", 13170, 420, false}, {"Field227", "方向", 13725, 405, false},
                           {"Field228", "PD", 14370, 240, false},  {"Field229", "NPD", 14940, 300, false},
                           {"Field230", "高さ", 15495, 390, false}};
    for (const Cap& c : curCols)
        L.F(QString::fromLatin1(c.name), c.left, 3255, c.width, 150, 8.25, c.centre ? AlignCenter : AlignLeft,
            QString::fromUtf8(c.text));
    const double nkindTop[4] = {3690, 4290, 4905, 5505};
    const double nrTop1[4] = {3570, 4170, 4755, 5355}, nrTop2[4] = {3585, 4200, 4740, 5370};
    const double nlTop1[4] = {3870, 4425, 5040, 5670}, nlTop2[4] = {3900, 4455, 5070, 5670};
    const double nbTop[4] = {3870, 4455, 5040, 5670};
    // The numbers are not in row order: row 2 is Field271, and rows 3 and 4 are Field269 and
    // Field270.
    const int bothNames[4] = {268, 271, 269, 270};
    for (int k = 1; k <= 4; ++k) {
        // The kind name is the one data cell in each row of this table; the value columns have no
        // fields, just rules around empty space. Row 2 uses the proportional face.
        L.F(QStringLiteral("Fld_NKIND%1").arg(k), 6870, nkindTop[k - 1], 885, 180, 8.25, AlignCenter, {},
            k == 2 ? kPMincho : kMincho);
        // R and L captions come twice per row, in front of the sight column and in front of SPH.
        // The names run from Field252 to Field259 and from Field260 to Field267, even numbers for
        // R and odd ones for L.
        L.F(QStringLiteral("Field%1").arg(252 + 2 * (k - 1)), 7770, nrTop1[k - 1], 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
        L.F(QStringLiteral("Field%1").arg(260 + 2 * (k - 1)), 9105, nrTop2[k - 1], 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
        L.F(QStringLiteral("Field%1").arg(253 + 2 * (k - 1)), 7740, nlTop1[k - 1], 210, 225, 8.25, AlignCenter, QStringLiteral("L"));
        L.F(QStringLiteral("Field%1").arg(261 + 2 * (k - 1)), k == 4 ? 9090 : 9075, nlTop2[k - 1], 210, 225, 8.25, AlignCenter,
            QStringLiteral("L"));
        L.F(QStringLiteral("Field%1").arg(bothNames[k - 1]), 8400, nbTop[k - 1], 210, 225, 8.25, AlignLeft, QStringLiteral("両"));
    }
    // Divided like the previous table but with taller rows: row 1 lies between 3510 and 4065 and
    // is split at 3780, again starting right of the kind column.
    L.H(QStringLiteral("Line370: 2265, 7800 to 9825; Line366: 2445, 13215 to 15540; Line362: 2475, 10800 to 13110; "
                       "Line371: 2550, 7785 to 9810; Line363: 2715, 10815 to 13140; Line367: 2715, 13215 to 15555; "
                       "Line372: 2850, 7770 to 9795; Line364: 2925, 11190 to 13095; Line369: 2940, 15300 to 15840; "
                       "Line368: 2955, 13785 to 14415; Line373: 3105, 7785 to 9810; Line365: 3150, 11175 to 13110; "
                       "Line331: 3195, 6855 to 15960; Line324: 3480, 6855 to 15960; Line332: 3510, 6855 to 15960; "
                       "Line333: 3780, 7770 to 15960; Line325: 4065, 6855 to 15960; Line326: 4095, 6855 to 15960; "
                       "Line327: 4380, 7755 to 15960; Line328: 4665, 6855 to 15960; Line329: 4695, 6855 to 15960; "
                       "Line323: 4980, 7755 to 15975; Line322: 5265, 6855 to 15960; Line320: 5295, 6855 to 15960; "
                       "Line319: 5580, 7755 to 15960; Line317: 5865, 6855 to 15960; Line318: 5895, 6855 to 15960"));
    // At 9930 and 10605 two rules meet at 3195, one for the upper part and one for the table, so
    // either part can be changed without the other.
    L.V(QStringLiteral("Line321: 7755, 2025 to 6165; Line334: 7925, 3510 to 5865; Line335: 8430, 3510 to 5865; "
                       "Line336: 8610, 3510 to 5865; Line337: 9099, 3195 to 5865; Line338: 9269, 3195 to 5865; "
                       "Line349: 9930, 2040 to 3195; Line339: 9930, 3195 to 5865; Line350: 10605, 2040 to 3195; "
                       "Line340: 10605, 3195 to 5865; Line341: 11249, 3195 to 5865; Line342: 11889, 3195 to 5865; "
                       "Line343: 12529, 3195 to 5865; Line344: 13079, 3195 to 5865; Line345: 13659, 3195 to 5865; "
                       "Line346: 14194, 3195 to 5865; Line347: 14789, 3195 to 5865; Line348: 15399, 3195 to 5865"));
    // Attribute area.
    d.Add(ControlKind::SubReport, QStringLiteral("SubVisitSlipR3"), 0, 6255, 16005, 4020);
}

// ---------------------------------------------------------------- latest examination

qint16 VisitSlipR1::prf_GetSysParm(qint16 number)
{
    // The result stays -1 when the parameter has no row or the query throws, so a missing
    // parameter does not stop SetHistory. A row with non-numeric content gives 0 instead, through
    // puf_Int.
    qint16 result = -1;
    try {
        VisitSlipRead::Rows& rs = Work(VisitSlipRead::SystemParameter(number));
        if (!rs.Eof()) result = puf_Int(rs.Value(QStringLiteral("PARM_NAIYO")));
    } catch (...) {
    }
    return result;
}

void VisitSlipR1::SetHistory()
{
    // Any error ends the fill silently where it stands.
    const QString lensItems = CodeList(VisitSlipRead::GlassLensItems());
    const qint16 special = prf_GetSysParm(1180);
    const qint16 frame = prf_GetSysParm(1120);
    const QString& store = m_p.StoreCodeL;
    const Common::CustomerKey key = CustomerKey();
    // This one history number goes into each statement below, so goods, lenses, examination values
    // and prescription lines belong to the same entry.
    const qint32 history = LatestHistory(VisitSlipRead::LatestGlassHistory(store, key));
    // Special-order goods by eye.
    VisitSlipRead::Rows* rs = &Work(VisitSlipRead::SpecialOrderGoods(store, key, history, special));
    // Names are collected per eye with a blank after each. With A for eye 1 followed by B for eye
    // 0, right becomes "A B " and left becomes "B ".
    QString right, left;
    while (!rs->Eof()) {
        const QString name = puf_Str(rs->Value(QStringLiteral("CSALE_GOODS_NM")));
        const QString piece = name.isEmpty() ? QString() : name + QLatin1Char(' ');
        const QVariant eye = rs->Value(QStringLiteral("CSALE_RL_KBN"));
        // A null eye becomes 0, and any value other than 1 or 2 ends in the last branch, which
        // adds the name to both sides.
        const int e = eye.isNull() || !eye.isValid() ? 0 : puf_Int(eye);
        if (e == 1) right += piece;
        else if (e == 2) left += piece;
        else { right += piece; left += piece; }
        rs->MoveNext();
    }
    // Written even when there were no rows; both cells then become empty.
    SetText(QStringLiteral("Fld_SPEC_1"), right);
    SetText(QStringLiteral("Fld_SPEC_2"), left);
    // Frame.
    rs = &Work(VisitSlipRead::FrameGoods(store, key, history, frame));
    // Takes the first row only and reads it by position, so the frame name has to stay the first
    // column of the statement. Without a row the cell is left as it was.
    if (!rs->Eof()) SetText(QStringLiteral("fld_FRAME_NM"), puf_Str(rs->ValueAt(0)));
    // Lenses. Without goods kinds sold per eye the lens statements cannot
    // be built, and the block ends after the frame.
    if (lensItems.isEmpty()) return;
    // Reached only when there are lens items. The return above therefore skips not just the lens
    // names but also the examination values and the prescription lines, whose cells stay as they
    // were.
    SetLensNames(VisitSlipRead::GlassLensSale(store, key, history, lensItems));
    // Examination values.
    rs = &Work(VisitSlipRead::GlassExamination(store, key, history));
    // Uses the first row only; without one, the cells of this block are left untouched.
    if (!rs->Eof()) {
        auto val = [&](const char* c) { return rs->Value(QString::fromLatin1(c)); };
        SetText(QStringLiteral("Fld_CNT_REMARKS"), puf_Str(val("GLS_REMARKS")));
        // Brought to yyyy/mm/dd, a form FormatDetail can read again: 昭和55年05月12日 becomes
        // 1980/05/12 here and 1980年05月12日 on the slip. A text that is no date passes both steps
        // unchanged.
        const std::optional<QDate> exam = ReadDate(puf_Str(val("GLS_EXAM_DT")));
        SetText(QStringLiteral("Fld_EXAM_DT"), exam ? Common::Format(*exam, QStringLiteral("yyyy/mm/dd")) : puf_Str(val("GLS_EXAM_DT")));
        // Tested first because puf_Int turns non-numeric text into 0, which would then be looked
        // up as code 0. The purpose below uses a different test and is looked up only above 0.
        if (Common::IsNumeric(puf_Str(val("GLS_INT_CD")).trimmed()))
            SetText(QStringLiteral("Fld_INT_CD_NM"), CodeName(36, puf_Int(val("GLS_INT_CD"))));
        if (puf_Int(val("GLS_USE_PUR")) > 0) SetText(QStringLiteral("Fld_USE_PUR_NM"), CodeName(35, puf_Int(val("GLS_USE_PUR"))));
        // toLatin1 makes a temporary that lives until the end of the whole statement, so the
        // pointer handed to val stays valid while it is read. A null sight is written as "0" and
        // blanked later by FormatDetail.
        for (int i = 1; i <= 3; ++i)
            SetText(QStringLiteral("Fld_NAKED_SIGHT%1").arg(i), NumberText(puf_Dbl(val(QStringLiteral("GLS_NAKED_SIGHT_%1").arg(i).toLatin1()))));
        // Two columns share one cell, and the first wins unless it is empty or 0. Densities 0 and
        // 35 give "35"; 0 and 0 give "0", which FormatDetail turns into an empty cell.
        const QString c1 = puf_Str(val("GLS_LENS_COLR1")), c2 = puf_Str(val("GLS_LENS_COLR2"));
        const qint16 n1 = puf_Int(val("GLS_LENS_NODO1")), n2 = puf_Int(val("GLS_LENS_NODO2"));
        const qint16 u1 = puf_Int(val("GLS_LENS_NODO_UD1")), u2 = puf_Int(val("GLS_LENS_NODO_UD2"));
        SetText(QStringLiteral("Fld_LENS_COLR"), !c1.isEmpty() ? c1 : c2);
        SetText(QStringLiteral("Fld_NODO"), QString::number(n1 != 0 ? n1 : n2));
        SetText(QStringLiteral("Fld_NODO_UD"), QString::number(u1 != 0 ? u1 : u2));
    }
    // Prescription lines by kind row.
    rs = &Work(VisitSlipRead::GlassPrescriptions(store, key, history));
    while (!rs->Eof()) {
        auto val = [&](const QString& c) { return rs->Value(c); };
        const qint16 kind = puf_Int(val(QStringLiteral("GLS_KIND1")));
        // A row of 0 means the kind has no place in the table, and the line is skipped. If two
        // lines lead to the same row, the later one replaces the values of the earlier.
        if (const int row = KindRow(kind)) {
            // Null and unreadable values become "0" here, the text that the formatting passes
            // blank out. The whole helper below also rounds half to even, so 2.5 becomes "2".
            auto num = [&](const QString& c) { return NumberText(puf_Dbl(val(c))); };
            auto whole = [&](const QString& c) { return QString::number(puf_Int(val(c))); };
            for (int e = 1; e <= 3; ++e) SetText(SlipCell("SIGHT", row, e), num(QStringLiteral("GLS_SIGHT_%1").arg(e)));
            for (int e = 1; e <= 2; ++e) {
                // SPH goes through puf_NumStr, which keeps a null empty where num would write "0".
                // The difference shows on the slip: a stored 0 prints "+ 0.00", a missing value
                // prints nothing.
                SetText(SlipCell("SPH", row, e), puf_NumStr(val(QStringLiteral("GLS_S_%1").arg(e))));
                SetText(SlipCell("CYL", row, e), num(QStringLiteral("GLS_C_%1").arg(e)));
                SetText(SlipCell("AX", row, e), whole(QStringLiteral("GLS_AX_%1").arg(e)));
                SetText(SlipCell("ADD", row, e), num(QStringLiteral("GLS_ADD_%1").arg(e)));
                SetText(SlipCell("P", row, e), num(QStringLiteral("GLS_P1_%1").arg(e)));
                SetText(SlipCell("B", row, e), whole(QStringLiteral("GLS_B1_%1").arg(e)));
                SetText(SlipCell("HEN", row, e), num(QStringLiteral("GLS_HEN1_%1").arg(e)));
                // Turned into its word at once, so FormatDetail has no step for P_WAY. A code
                // outside 6 to 9 leaves the cell empty.
                SetText(SlipCell("P_WAY", row, e), PWayName(puf_Int(val(QStringLiteral("GLS_P_WAY1_%1").arg(e)))));
                SetText(SlipCell("PD", row, e), num(QStringLiteral("GLS_PD_%1").arg(e)));
                SetText(SlipCell("NPD", row, e), num(QStringLiteral("GLS_NPD_%1").arg(e)));
                SetText(SlipCell("EYE_POINT", row, e), num(QStringLiteral("GLS_EYE_POINT_%1").arg(e)));
            }
        }
        // Stands outside the test for the kind row, so that skipped lines advance too; otherwise
        // the loop would stay on the first one for good.
        rs->MoveNext();
    }
}

// ---------------------------------------------------------------- detail formatting

void VisitSlipR1::FormatDetail()
{
    // For other values of KidouKbnL or SyoriKbnL nothing is rewritten, and the cells print the
    // texts they already hold.
    if (m_p.KidouKbnL != 1) return;
    if (m_p.SyoriKbnL != 1 && m_p.SyoriKbnL != 2) return;
    const QString birth = Text(QStringLiteral("Fld_BIRTH_MD"));
    // An empty birth date becomes year, month and day marks with room to write between them. Any
    // other text goes through EraDate, so 1980/05/12 prints as 昭和 55年 05月 12日.
    SetText(QStringLiteral("Fld_BIRTH_MD"), birth.isEmpty() ? BlankDate() : EraDate(birth));
    // With SyoriKbnL 1 just the birth date is formatted. An empty examination date then stays
    // empty instead of getting the blank date form below.
    if (m_p.SyoriKbnL == 1) return;
    const QString exam = Text(QStringLiteral("Fld_EXAM_DT"));
    SetText(QStringLiteral("Fld_EXAM_DT"), exam.isEmpty() ? BlankDate() : WesternDate(exam));
    // A sight of "0" stands for no value and prints empty, while "0.7" becomes "0.70".
    for (int i = 1; i <= 3; ++i) {
        const QString n = QStringLiteral("Fld_NAKED_SIGHT%1").arg(i);
        SetText(n, ZeroTextEmpty(Text(n), QStringLiteral("0.00")));
    }
    for (const char* c : {"Fld_NODO", "Fld_NODO_UD"})
        SetText(QString::fromLatin1(c), ZeroTextEmpty(Text(QString::fromLatin1(c)), QStringLiteral("0")));
    // Each pass reads its cells, formats them and writes them back. They touch different columns,
    // so their order is free, but they expect raw text: run again on "+1.25", SphereText would
    // meet a '+', which sorts before "0", and take the branch that adds no sign.
    prsSIGHThen();
    prsSPHhen();
    prsCYLhen();
    prsAXhen();
    prsADDhen();
    prsPhen();
    prsBhen();
    prsHENhen();
    prsPDhen();
    prsNPDhen();
    prsPOINThen();
}

void VisitSlipR1::prsSIGHThen()
{
    // Has its own loop because SIGHT has three cells per row, while Pass covers two.
    for (int k = 1; k <= 4; ++k)
        for (int e = 1; e <= 3; ++e) SetText(SlipCell("SIGHT", k, e), ZeroTextEmpty(Text(SlipCell("SIGHT", k, e)), QStringLiteral("0.00")));
}

void VisitSlipR1::prsSPHhen()
{
    // Runs over rows without a prescription as well, where an empty cell stays empty. "1.25"
    // becomes "+1.25" and "-2" becomes "-2.00".
    for (int k = 1; k <= 4; ++k)
        for (int e = 1; e <= 2; ++e) SetText(SlipCell("SPH", k, e), SphereText(Text(SlipCell("SPH", k, e))));
}

void VisitSlipR1::prsCYLhen()
{
    // Goes by the numeric value, unlike Pass, which blanks just the exact text "0". "0.5" becomes
    // "+0.50", and "-0.75" keeps its own sign.
    for (int k = 1; k <= 4; ++k)
        for (int e = 1; e <= 2; ++e) SetText(SlipCell("CYL", k, e), SignedFormat(Text(SlipCell("CYL", k, e)), QStringLiteral("0.00")));
}

void VisitSlipR1::Pass(const QString& family, const QString& pattern)
{
    // SlipCell takes a C string, so the converted name is held in a local that outlives both
    // loops; a pointer into a temporary would be left dangling. The cells are blanked on the exact
    // text "0", the form in which SetHistory writes a zero or a null.
    const QByteArray f = family.toLatin1();
    for (int k = 1; k <= 4; ++k)
        for (int e = 1; e <= 2; ++e) SetText(SlipCell(f.constData(), k, e), ZeroTextEmpty(Text(SlipCell(f.constData(), k, e)), pattern));
}

// The pattern ### shows whole numbers without leading zeros, so "5" stays "5" and "180" stays
// "180".
void VisitSlipR1::prsAXhen() { Pass(QStringLiteral("AX"), QStringLiteral("###")); }
// Two decimals are filled up: "2" becomes "2.00".
void VisitSlipR1::prsADDhen() { Pass(QStringLiteral("ADD"), QStringLiteral("0.00")); }
void VisitSlipR1::prsPhen() { Pass(QStringLiteral("P"), QStringLiteral("#0.00")); }
void VisitSlipR1::prsBhen() { Pass(QStringLiteral("B"), QStringLiteral("###")); }
void VisitSlipR1::prsHENhen() { Pass(QStringLiteral("HEN"), QStringLiteral("#0.00")); }
// One decimal is filled up: "32" becomes "32.0" and "31.5" stays as it is.
void VisitSlipR1::prsPDhen() { Pass(QStringLiteral("PD"), QStringLiteral("#0.0")); }
void VisitSlipR1::prsNPDhen() { Pass(QStringLiteral("NPD"), QStringLiteral("#0.0")); }
void VisitSlipR1::prsPOINThen() { Pass(QStringLiteral("EYE_POINT"), QStringLiteral("0.0")); }

} // namespace VisitSlipLib
