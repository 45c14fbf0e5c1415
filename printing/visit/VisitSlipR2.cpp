/*
 * Builds the contact-lens visit slip in a standard layout (VisitSlipR2) and a smaller company
 * layout (VisitSlipR5), and fills and formats its previous-examination block. The constructors
 * place named controls on the detail section, and every later step reaches its cell by that name,
 * so the control names tie layout, data and formatting together. prs_SetContactHistory reads the
 * latest examination, its prescription lines and the lens sale, and writes plain number texts into
 * the cells. FormatDetail afterwards reads those texts back and replaces them with the printed
 * form, so it has to run after the fill. The company slip inherits these steps and holds the cells
 * it does not print as hidden controls.
 */
#include "VisitSlipR2.h"

#include "SlipLayout.h"
#include "VisitSlipH1.h"
#include "VisitSlipR1.h"

#include "ComError.h"
#include "Conversions.h"
#include "CustLookupC1.h"
#include "Format.h"
#include "MasterLib.h"
#include "NumericText.h"
#include "Trim.h"

#include <cmath>

using namespace Platform::Reports;

namespace VisitSlipLib {

namespace {


// These names serve twice: as the family part of SlipCell and, spelled the same, inside the column
// names CNT_..._1 and CNT_..._2 that prs_SetContactHistory reads. SIGHT has three cells in a row,
// the others two.
const char* const kFamilies[7] = {"SIGHT", "BC", "P", "SIZ", "C", "AX", "ADD"};

// Names the data cells of a slip, whether printed or not. The company constructor also uses the
// list to decide which hidden cells to create, so a cell that the fill or format steps write
// belongs here as well as in the layout.
QStringList ContactCells(bool variant)
{
    QStringList l;
    for (const char* n : {"Fld_STORE_NM_CD", "Fld_MAILNO", "Fld_KANA_MEI", "Fld_CUSTOM_MEI", "Fld_BIRTH_MD",
                          "Fld_HOME_TEL", "Fld_CONNECT_TEL", "Fld_ADDRESS1", "Fld_ADDRESS2", "Fld_CONNECT_CMT",
                          "Fld_KATAGAKI", "Fld_VISIT_DT", "Fld_VISIT_YY", "Fld_VISIT_MM", "Fld_VISIT_DD", "Fld_EMAIL",
                          "Fld_CUSTOM_NO"}) {
        // The company layout places neither of these two cells, and leaving them out of the list
        // means AddHolders creates no hidden ones for them either.
        if (variant && (QLatin1String(n) == QLatin1String("Fld_CONNECT_CMT") || QLatin1String(n) == QLatin1String("Fld_EMAIL")))
            continue;
        l << QString::fromLatin1(n);
    }
    // Four examination kinds, each with its name cell in the previous block (Fld_ZKIND) and in
    // this visit's form (Fld_NKIND). The number k is the same row number that the prescription
    // cells carry.
    for (int k = 1; k <= 4; ++k) l << QStringLiteral("Fld_ZKIND%1").arg(k) << QStringLiteral("Fld_NKIND%1").arg(k);
    for (const char* n : {"Fld_CNT_REMARKS", "Fld_EXAM_DT", "Fld_INT_CD_NM", "Fld_CLERK_CD_NM", "Fld_NAKED_SIGHT1",
                          "Fld_NAKED_SIGHT2", "Fld_NAKED_SIGHT3", "Fld_VK_1", "Fld_HK_1", "Fld_AVG_1", "Fld_VK_2",
                          "Fld_HK_2", "Fld_AVG_2", "Fld_LENS1_NM", "Fld_LENS2_NM"})
        l << QString::fromLatin1(n);
    // Gives 60 names: SIGHT has 4 rows of 3 cells, which is 12, and the six other families have 4
    // rows of 2 cells, which is 48.
    for (const char* f : kFamilies)
        for (int k = 1; k <= 4; ++k)
            for (int e = 1; e <= (QLatin1String(f) == QLatin1String("SIGHT") ? 3 : 2); ++e) l << SlipCell(f, k, e);
    // No layout here places these three amount cells, so on the company slip they exist only
    // through AddHolders.
    if (variant) l << QStringLiteral("Fld_CUBS_GL_AMT_SUM") << QStringLiteral("Fld_CUBS_CL_AMT_SUM") << QStringLiteral("Fld_CUBS_OTH_AMT_SUM");
    return l;
}

// Cells a layout does not print are held hidden, so that every step finds
// the cells it writes.
void AddHolders(Report& r, const QStringList& names)
{
    // Call this after the layout is built: a name already placed keeps its position and
    // visibility, and only the absent ones are added. A name that stands twice in the list is
    // added once, because the second look-up finds the first control.
    for (const QString& n : names)
        if (!r.Find(n)) r.Detail().AddField(n, 0, 0, 100, 100).Visible = false;
}

} // namespace

// Amount text of the company slips' hidden amount cells.
void CompanyAmounts(VisitSlipReport& r, const CustLookupLib::KeyedRow& row);

VisitSlipR2::VisitSlipR2() : VisitSlipReport(QStringLiteral("VisitSlipR2"))
{
    // The controls have to exist before prs_FieldClear can clear them, so the layout comes first.
    BuildLayout();
    prs_FieldClear();
}

// Passes on the report name and builds nothing. The derived constructor has to place its own
// controls, add the hidden ones and clear the cells; running the standard layout here would leave
// both sets of controls in one detail section.
VisitSlipR2::VisitSlipR2(Variant) : VisitSlipReport(QStringLiteral("VisitSlipR5")) {}

QStringList VisitSlipR2::DataCells() const { return ContactCells(false); }

// Places the whole standard page by fixed coordinates. The numbers after a name in L.F are left,
// top, width, height and font size, followed by alignment, fixed text and typeface. Cells without
// a fixed text are filled later by name, so renaming one here means renaming it in DataCells and
// in the step that writes it.
void VisitSlipR2::BuildLayout()
{
    Name = QStringLiteral("来店伝票（コンタクト）");
    PrintWidth = 16050;
    LeftMargin = RightMargin = BottomMargin = 0;
    TopMargin = 1134;
    Section& d = Detail();
    d.Height = 10275;
    SlipLayout L{d};
    // Heading line.
    L.F(QStringLiteral("Fld_STORE_NM_CD"), 90, 0, 4950, 300, 12);
    L.F(QStringLiteral("FildTitle"), 5985, 0, 4680, 420, 15.75, AlignCenter, QStringLiteral("＜＜　お客様　来店伝票　＞＞"), kMincho, true);
    L.F(QStringLiteral("Field438"), 10725, 90, 1290, 270, 11.25, AlignLeft, QStringLiteral("コンタクト"));
    L.F(QStringLiteral("Field26"), 12060, 75, 1515, 285, 11.25, AlignLeft, QStringLiteral("新規 ・ 再来"));
    // The two asterisk cells lie over the words of Field26: that text starts at 12060, with 新規
    // under the mark at 12075 and 再来 under the one at 12960. Move the text and its marks together.
    L.F(QStringLiteral("Fld_ASTA_SIN"), 12075, 81, 520, 180, 11.25, AlignLeft, QStringLiteral("****"), kPGothic);
    L.F(QStringLiteral("Fld_ASTA_SAI"), 12960, 81, 520, 180, 11.25, AlignLeft, QStringLiteral("****"), kPGothic);
    d.Add(ControlKind::Barcode, QStringLiteral("Fld_INQ_NO"), 13575, 2, 2399, 824);
    // Customer frame.
    L.Box(QStringLiteral("Shape15"), 30, 345, 11895, 1410, 2);
    L.F(QStringLiteral("Field15"), 165, 570, 285, 705, 9.75, AlignLeft, QStringLiteral("お名前"));
    L.F(QStringLiteral("Fld_KANA_MEI"), 630, 420, 2265, 240, 8.25);
    L.F(QStringLiteral("Fld_CUSTOM_MEI"), 630, 900, 2460, 240, 11.25);
    L.F(QStringLiteral("Field21"), 3165, 915, 420, 285, 9.75, AlignLeft, QStringLiteral("様"));
    L.F(QStringLiteral("Field16"), 75, 1395, 495, 285, 9.75, AlignLeft, QStringLiteral("性別"));
    L.F(QStringLiteral("Field19"), 630, 1365, 2970, 285, 12, AlignCenter, QStringLiteral("男　・　女"));
    // Same arrangement as for new and returning customers: the marks at 1455 and 2430 lie over 男
    // and 女 in the centred text of Field19, so its width and alignment fix where they must stand.
    L.F(QStringLiteral("Fld_ASTA_M"), 1455, 1410, 360, 165, 9.75, AlignLeft, QStringLiteral("***"), kPGothic);
    L.F(QStringLiteral("Fld_ASTA_W"), 2430, 1410, 360, 165, 9.75, AlignLeft, QStringLiteral("***"), kPGothic);
    L.F(QStringLiteral("Field20"), 3465, 450, 855, 225, 9.75, AlignLeft, QStringLiteral("お誕生日"));
    L.Lbl(QStringLiteral("GENGO1"), QStringLiteral("M T"), 4410, 360, 405, 210, 8.25);
    L.Lbl(QStringLiteral("GENGO2"), QStringLiteral("S H R"), 4410, 510, 540, 210, 8.25);
    L.F(QStringLiteral("Fld_BIRTH_MD"), 4980, 420, 2400, 240, 9.75);
    L.F(QStringLiteral("Field22"), 3540, 1050, 750, 270, 9.75, AlignLeft, QStringLiteral("連絡先"));
    L.F(QStringLiteral("Field23"), 4335, 735, 420, 210, 8.25, AlignLeft, QStringLiteral("自宅"));
    L.F(QStringLiteral("Fld_HOME_TEL"), 4905, 735, 1980, 210, 8.25);
    L.F(QStringLiteral("Field24"), 4335, 990, 600, 210, 8.25, AlignLeft, QStringLiteral("連絡先"));
    L.F(QStringLiteral("Fld_CONNECT_TEL"), 4905, 990, 1980, 210, 8.25);
    L.F(QStringLiteral("Field25"), 4335, 1230, 420, 210, 8.25, AlignLeft, QStringLiteral("備考"));
    L.F(QStringLiteral("Fld_CONNECT_CMT"), 4905, 1230, 1980, 210, 8.25);
    L.F(QStringLiteral("Field778"), 4335, 1485, 585, 210, 8.25, AlignLeft, QStringLiteral("e-mail"));
    L.F(QStringLiteral("Fld_EMAIL"), 4905, 1485, 2685, 210, 8.25);
    L.F(QStringLiteral("Field17"), 7335, 705, 285, 705, 9.75, AlignLeft, QStringLiteral("ご住所"));
    L.F(QStringLiteral("Field18"), 7680, 420, 285, 285, 12, AlignLeft, QStringLiteral("〒"));
    L.F(QStringLiteral("Fld_MAILNO"), 8025, 465, 1020, 195, 9);
    L.F(QStringLiteral("Fld_ADDRESS1"), 7680, 750, 4080, 240, 9.75);
    L.F(QStringLiteral("Fld_ADDRESS2"), 7680, 1140, 4080, 240, 9.75);
    L.F(QStringLiteral("Fld_KATAGAKI"), 7680, 1470, 2535, 240, 9.75);
    // The rule lists give a position, a colon and the span of the line. With true the lines are
    // horizontal: "630: 8010-9075" is drawn at top 630 from left 8010 to 9075, under the postal
    // code cell that begins at 8025.
    L.Plain(QStringLiteral("630: 8010-9075; 675: 600-7320; 915: 4935-6990; 1185: 4935-6990; 1425: 4935-7245; 1680: 4935-7245; "
                           "1305: 30-3450; 990: 7740-11820; 1365: 7740-11820; 1695: 7740-10035"),
            true, QStringLiteral("LineC"));
    // With false the lines are vertical, so the first number is the left position and the span
    // runs from top to bottom: "3450: 357-1740" is the divider at left 3450.
    L.Plain(QStringLiteral("600: 357-1748; 3450: 357-1740; 4320: 357-1740; 7320: 357-1740; 7650: 357-1740"), false,
            QStringLiteral("LineCV"));
    // Reception column.
    const struct { const char* name; const char* text; double top; } caps[] = {
        {"Field29", "問い合わせ番号", 555}, {"Field30", "来店日", 835}, {"Field31", "お渡し予定日", 1130},
        {"Field32", "お渡し店", 1410}, {"Field779", "お客様番号", 1695}};
    for (const auto& c : caps)
        L.F(QString::fromLatin1(c.name), 12030, c.top, 1410, 285, 9.75, AlignRight, QString::fromUtf8(c.text), kPMincho);
    L.F(QStringLiteral("Fld_VISIT_YY"), 13725, 885, 510, 240, 9.75, AlignRight);
    L.F(QStringLiteral("Fld_nen"), 14235, 885, 285, 240, 9.75, AlignRight, QStringLiteral("年"), kPMincho);
    L.F(QStringLiteral("Fld_VISIT_MM"), 14685, 885, 270, 240, 9.75, AlignRight);
    L.F(QStringLiteral("Fld_tuki"), 14940, 885, 285, 240, 9.75, AlignRight, QStringLiteral("月"), kPMincho);
    L.F(QStringLiteral("Fld_VISIT_DD"), 15255, 885, 270, 240, 9.75, AlignRight);
    L.F(QStringLiteral("Fld_hi"), 15510, 885, 285, 240, 9.75, AlignRight, QStringLiteral("日"), kPMincho);
    // Hidden, yet needed by name because DataCells lists it. The visit date that is seen on paper
    // stands in the separate year, month and day cells.
    L.F(QStringLiteral("Fld_VISIT_DT"), 13425, 885, 240, 195, 9.75).Visible = false;
    // The planned delivery date has only its year, month and day signs and no data cells, so this
    // row prints blank for filling in by hand.
    L.F(QStringLiteral("Field41"), 14235, 1170, 285, 240, 9.75, AlignRight, QStringLiteral("年"), kPMincho);
    L.F(QStringLiteral("Field43"), 14940, 1170, 285, 240, 9.75, AlignRight, QStringLiteral("月"), kPMincho);
    L.F(QStringLiteral("Field45"), 15510, 1170, 285, 240, 9.75, AlignRight, QStringLiteral("日"), kPMincho);
    L.F(QStringLiteral("Field439"), 15510, 1425, 285, 270, 9.75, AlignLeft, QStringLiteral("店"));
    L.F(QStringLiteral("Fld_CUSTOM_NO"), 13725, 1695, 2070, 270, 11.25, AlignCenter);
    L.Plain(QStringLiteral("855, 1095, 1380, 1665, 1920: 13575-15975"), true, QStringLiteral("LineR"));
    // Previous contact-lens examination.
    L.F(QStringLiteral("Field194"), 60, 1800, 1320, 225, 9, AlignLeft, QStringLiteral("＜前回検眼＞"));
    L.Box(QStringLiteral("Shape12"), 30, 2055, 6810, 4140);
    // Entries with an empty text are data cells that prs_SetContactHistory fills; the others are
    // fixed captions. In the numbered cells of this block, 1 is the right eye, 2 the left and 3
    // both eyes.
    const struct { const char* name; const char* text; double l, t, w, h; } head[] = {
        {"Field195", "検眼日", 75, 2175, 645, 180}, {"Fld_EXAM_DT", "", 900, 2175, 2025, 180},
        {"Field196", "紹介者", 75, 2490, 645, 180}, {"Fld_INT_CD_NM", "", 885, 2490, 2025, 180},
        {"Field197", "担当医", 75, 2820, 750, 180}, {"Fld_CLERK_CD_NM", "", 915, 2820, 2025, 180},
        {"Field198", "裸眼視力", 75, 3135, 705, 180}, {"Field426", "R", 900, 3135, 180, 180},
        {"Fld_NAKED_SIGHT1", "", 1110, 3135, 435, 180}, {"Field427", "L", 1620, 3135, 150, 180},
        {"Fld_NAKED_SIGHT2", "", 1800, 3135, 435, 180}, {"Field428", "両", 2250, 3135, 250, 180},
        {"Fld_NAKED_SIGHT3", "", 2490, 3135, 435, 180}, {"Field199", "商品名", 2895, 2265, 645, 180},
        {"Field296", "レンズ", 3645, 2430, 645, 180}, {"Field304", "R", 4515, 2565, 180, 180},
        {"Fld_LENS1_NM", "", 4725, 2595, 2055, 180}, {"Field305", "L", 4500, 2925, 210, 225},
        {"Fld_LENS2_NM", "", 4725, 2940, 2055, 180}};
    for (const auto& h : head) L.F(QString::fromLatin1(h.name), h.l, h.t, h.w, h.h, 8.25, AlignLeft, QString::fromUtf8(h.text));
    // One line for both eyes, each with HK, VK and their mean. The right eye's cells end in _1 and
    // the left eye's in _2, matching the columns CNT_HK_1, CNT_VK_1 and so on.
    const struct { const char* name; const char* text; double l, w; } kerato[] = {
        {"Field440", "R", 75, 195},      {"Field444", "HK", 392, 345}, {"Fld_HK_1", "", 859, 450},
        {"Field442", "VK", 1431, 345},   {"Fld_VK_1", "", 1995, 450},  {"Field443", "AVG", 2470, 390},
        {"Fld_AVG_1", "", 2910, 450},    {"Field445", "L", 3540, 195}, {"Field448", "HK", 3782, 345},
        {"Fld_HK_2", "", 4249, 450},     {"Field446", "VK", 4821, 345}, {"Fld_VK_2", "", 5288, 450},
        {"Field447", "AVG", 5830, 390},  {"Fld_AVG_2", "", 6240, 450}};
    for (const auto& k : kerato) L.F(QString::fromLatin1(k.name), k.l, 3510, k.w, 150, 8.25, AlignLeft, QString::fromUtf8(k.text));
    L.F(QStringLiteral("Field200"), 30, 3735, 840, 150, 8.25, AlignCenter, QStringLiteral("検眼種"));
    L.F(QStringLiteral("Field201"), 1305, 3735, 510, 150, 8.25, AlignLeft, QStringLiteral("視力"));
    const struct { const char* name; const char* text; double l; } cols[] = {
        {"Field202", "BC", 2370}, {"Field203", "P", 3140}, {"Field206", "SIZ", 3910},
        {"Field207", "C", 4680},  {"Field204", "AX", 5450}, {"Field205", "ADD", 6220}};
    for (const auto& c : cols) L.F(QString::fromLatin1(c.name), c.l, 3735, 330, 150, 8.25, AlignCenter, QString::fromUtf8(c.text));
    // The four rows are not evenly spaced: the kind names stand at 4080, 4620, 5115 and 5595,
    // steps of 540, 495 and 480. Each group of cells therefore has its own table of tops, indexed
    // by k - 1, instead of a start and a pitch.
    const double zTop[4] = {4080, 4620, 5115, 5595};
    const double sR[4] = {4005, 4500, 4980, 5445}, sL[4] = {4230, 4725, 5205, 5670}, sB[4] = {4215, 4710, 5190, 5655};
    const double vR[4] = {3975, 4470, 4950, 5445}, vL[4] = {4200, 4695, 5175, 5670};
    const double mR[4] = {4005, 4500, 4980, 5475}, mL[4] = {4230, 4725, 5205, 5670};
    const struct { const char* f; double l, w; } vals[] = {{"BC", 2325, 420}, {"P", 3045, 580}, {"SIZ", 3870, 480},
                                                          {"C", 4635, 500},  {"AX", 5400, 420}, {"ADD", 6150, 580}};
    for (int k = 1; k <= 4; ++k) {
        L.F(QStringLiteral("Fld_ZKIND%1").arg(k), 30, zTop[k - 1], 840, 180, 8.25, AlignCenter);
        // For SIGHT the third cell is the sight with both eyes, set to the right of the two
        // single-eye values and at a height between or near them.
        L.F(SlipCell("SIGHT", k, 1), 1020, sR[k - 1], 420, 180, 8.25, AlignRight);
        L.F(SlipCell("SIGHT", k, 2), 1020, sL[k - 1], 420, 180, 8.25, AlignRight);
        L.F(SlipCell("SIGHT", k, 3), 1605, sB[k - 1], 420, 180, 8.25, AlignRight);
        for (const auto& v : vals)
            for (int e = 1; e <= 2; ++e) {
                double top = e == 1 ? vR[k - 1] : vL[k - 1];
                // The left-eye line of the third row has its own tops for three columns: C and AX
                // at 5190 and ADD at 5160, while BC, P and SIZ keep the 5175 from the table.
                if (k == 3 && e == 2) {
                    if (QLatin1String(v.f) == QLatin1String("C") || QLatin1String(v.f) == QLatin1String("AX")) top = 5190;
                    if (QLatin1String(v.f) == QLatin1String("ADD")) top = 5160;
                }
                Control& c = L.F(SlipCell(v.f, k, e), v.l, top, v.w, 180, 8.25, AlignRight);
                // The right-eye AX cell of the first row is set at size 8 instead of the 8.25 of
                // its neighbours.
                if (k == 1 && e == 1 && QLatin1String(v.f) == QLatin1String("AX")) c.Font.Size = 8;
            }
        // The caption numbers are worked out from the row: R gets Field232, 234, 236 and 238, L
        // gets 233 to 239, and the both-eyes sign 248 to 251. The second R and L pair, before the
        // BC column, runs from Field429 to Field436. These ranges must stay clear of the captions
        // named one by one, such as Field428 and Field437.
        L.F(QStringLiteral("Field%1").arg(232 + 2 * (k - 1)), 855, mR[k - 1], 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
        L.F(QStringLiteral("Field%1").arg(233 + 2 * (k - 1)), 810, mL[k - 1], 210, 180, 8.25, AlignRight, QStringLiteral("L"));
        L.F(QStringLiteral("Field%1").arg(247 + k), 1395, mL[k - 1], 210, 225, 8.25, AlignLeft, QStringLiteral("両"));
        L.F(QStringLiteral("Field%1").arg(429 + 2 * (k - 1)), 1995, mR[k - 1], 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
        L.F(QStringLiteral("Field%1").arg(430 + 2 * (k - 1)), 1950, mL[k - 1], 210, 180, 8.25, AlignRight, QStringLiteral("L"));
    }
    L.F(QStringLiteral("Field425"), 30, 5955, 840, 180, 8.25, AlignLeft, QStringLiteral("備考"));
    L.F(QStringLiteral("Fld_CNT_REMARKS"), 945, 5955, 5835, 165, 9);
    // Pairs such as "3915 and 3945" share one span and draw a double rule that sets one
    // examination kind off from the next. The single line between them, 4170 for the first kind,
    // parts the right eye from the left.
    L.Plain(QStringLiteral("2355: 930-2850; 2670: 915-2895; 2985: 915-2895; 3285: 915-2895; 2760: 4515-6750; 3120: 4515-6750; "
                           "3463: 30-6825; 3690: 30-6840; 3915 and 3945: 30-6840; 4170: 855-6840; 4405 and 4440: 30-6840; "
                           "4665: 855-6840; 4890 and 4920: 30-6840; 5145: 855-6840; 5381 and 5415: 30-6840; 5640: 855-6840; "
                           "5865 and 5895: 30-6840"),
            true, QStringLiteral("LineP"));
    // The word "each" gives one span to all the positions before it, so the seven column lines
    // from 1995 to 6010 run together from 3705 to 5865.
    L.Plain(QStringLiteral("855: 2055-3463 and 3705-6200; 2925: 2055-3463; 3435: 2055-3690; 330: 3463-3690; 3720: 3463-3690; "
                           "1995, 2160, 2930, 3700, 4470, 5240, 6010: each 3705-5865; 1020, 1410, 1605: each 3945-5865"),
            false, QStringLiteral("LinePV"));
    // This visit's examination: a form for writing by hand.
    L.F(QStringLiteral("Field217"), 7005, 1800, 1320, 225, 9, AlignLeft, QStringLiteral("＜今回検眼＞"));
    L.Box(QStringLiteral("Shape13"), 6960, 2055, 9015, 4140);
    const struct { const char* name; const char* text; double l, t, w, h; int align; } form[] = {
        {"Field213", "検眼日", 6975, 2100, 645, 180, AlignLeft},
        {"Field272", " 　　　  年　　月　　日", 7845, 2100, 2025, 180, AlignLeft},
        {"Field214", "紹介者", 6975, 2385, 645, 180, AlignLeft},
        {"Field273", " 　　　", 7845, 2385, 2025, 180, AlignLeft},
        {"Field215", "担当医", 6975, 2655, 750, 180, AlignLeft},
        {"Field777", " 　　", 7845, 2655, 2025, 180, AlignLeft},
        {"Field216", "裸眼視力", 6975, 2925, 705, 180, AlignLeft},
        {"Field276", "R       L       両", 7845, 2925, 2025, 180, AlignLeft},
        {"Field231", "商品名", 9990, 2100, 645, 180, AlignLeft},
        {"Field277", "レンズ", 10755, 2085, 795, 210, AlignLeft},
        {"Field278", " R", 10755, 2415, 2295, 180, AlignLeft},
        {"Field279", " L", 10755, 2775, 2295, 180, AlignLeft},
        {"Field437", "備考", 6975, 5970, 990, 180, AlignCenter}};
    // Nothing in this table is a data cell. In the whole right-hand block only the four Fld_NKIND
    // cells take data; the rest prints as an empty form.
    for (const auto& f : form) L.F(QString::fromLatin1(f.name), f.l, f.t, f.w, f.h, 8.25, f.align, QString::fromUtf8(f.text));
    const struct { const char* name; const char* text; double l, w; } kerato2[] = {
        {"Field449", "R", 7050, 195},  {"Field452", "HK", 7367, 345},  {"Field450", "VK", 8675, 345},
        {"Field451", "AVG", 9990, 390}, {"Field453", "L", 11505, 195}, {"Field456", "HK", 11822, 345},
        {"Field454", "VK", 13130, 345}, {"Field455", "AVG", 14445, 390}};
    for (const auto& k : kerato2) L.F(QString::fromLatin1(k.name), k.l, 3240, k.w, 150, 8.25, AlignLeft, QString::fromUtf8(k.text));
    L.F(QStringLiteral("Field218"), 6975, 3540, 990, 150, 8.25, AlignCenter, QStringLiteral("検眼種"));
    L.F(QStringLiteral("Field219"), 8235, 3540, 2100, 150, 8.25, AlignCenter, QStringLiteral("視力"));
    const struct { const char* name; const char* text; double l; } cols2[] = {
        {"Field220", "BC", 10515}, {"Field221", "P", 11445},  {"Field222", "SIZ", 12390},
        {"Field223", "C", 13320},  {"Field224", "AX", 14250}, {"Field225", "ADD", 15165}};
    for (const auto& c : cols2) L.F(QString::fromLatin1(c.name), c.l, 3540, 750, 150, 8.25, AlignCenter, QString::fromUtf8(c.text));
    const double nTop[4] = {3930, 4425, 5025, 5550};
    const double nR[4] = {3810, 4350, 4905, 5430}, nL[4] = {4065, 4620, 5145, 5715};
    // Differs from nR in the first row only, 3795 against 3810, so the R before the BC column
    // stands a little higher there than the R of the sight column.
    const double nR2[4] = {3795, 4350, 4905, 5430};
    const double nB[4] = {4080, 4590, 5145, 5685};
    // The both-eyes captions do not count up with the rows: rows 1 to 4 carry Field268, 271, 269
    // and 270, hence a table in place of the arithmetic used for the other captions.
    const int bothName[4] = {268, 271, 269, 270};
    for (int k = 1; k <= 4; ++k) {
        // The second row's kind name is set in kPMincho and the other three in kMincho. The empty
        // braces leave the cell without text until data is written.
        L.F(QStringLiteral("Fld_NKIND%1").arg(k), 7005, nTop[k - 1], 1110, 180, 8.25, AlignCenter, {}, k == 2 ? kPMincho : kMincho);
        L.F(QStringLiteral("Field%1").arg(252 + 2 * (k - 1)), 8145, nR[k - 1], 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
        L.F(QStringLiteral("Field%1").arg(253 + 2 * (k - 1)), 8115, nL[k - 1], 210, 225, 8.25, AlignRight, QStringLiteral("L"));
        L.F(QStringLiteral("Field%1").arg(bothName[k - 1]), 9165, nB[k - 1], 210, 225, 8.25, AlignLeft, QStringLiteral("両"));
        L.F(QStringLiteral("Field%1").arg(457 + 2 * (k - 1)), 10245, nR2[k - 1], 180, 180, 8.25, AlignLeft, QStringLiteral("R"));
        L.F(QStringLiteral("Field%1").arg(458 + 2 * (k - 1)), 10215, nL[k - 1], 210, 180, 8.25, AlignRight, QStringLiteral("L"));
    }
    L.Plain(QStringLiteral("2265: 7860-9885; 2550: 7845-9900; 2850: 7830-9840; 3105: 7845-9870; 2595: 10740-13050; "
                           "2955: 10755-13080; 3195: 6960-15960; 3465: 6960-15960; 3720 and 3750: 6975-15960; 4005: 8145-15960; "
                           "4260 and 4290: 6990-15960; 4545: 8145-15960; 4800 and 4830: 6990-15960; 5085: 8145-15960; "
                           "5355 and 5385: 6990-15960; 5640: 8145-15960; 5895 and 5925: 6975-15960"),
            true, QStringLiteral("LineN"));
    L.Plain(QStringLiteral("9960 and 10590: 2055-3195; 7305, 11490, 11760: 3195-3460; 8150: 3460-6180; 10410: 3460-5893; "
                           "10230, 11340, 12285, 13215, 14145, 15090: 3465-5893; 8330, 9175, 9385: 3750-5893"),
            false, QStringLiteral("LineNV"));
    // The sub-report fills the lower part of the page exactly: top 6255 plus height 4020 is 10275,
    // the height of the detail section. Changing one of the three numbers means changing another.
    d.Add(ControlKind::SubReport, QStringLiteral("SubVisitSlipR3"), 15, 6255, 16005, 4020);
}

// ---------------------------------------------------------------- latest examination

QString VisitSlipR2::prf_GetLensItems() { return CodeList(VisitSlipRead::LensItems()); }

// Introducers are looked up under 36 and doctors under 37, so a code only has meaning together
// with its list; the two getters cannot stand in for each other.
QString VisitSlipR2::prf_GetIntroducerName(qint16 code) { return CodeName(36, code); }

QString VisitSlipR2::prf_GetDoctorName(qint16 code) { return CodeName(37, code); }

// Fills the previous-examination block for one customer of one store. It writes plain number texts
// only; signs, decimals and the blanking of zeros are left to FormatDetail. Cells for which
// nothing is found are not written and keep the text they had.
void VisitSlipR2::prs_SetContactHistory(const QString& store, double uniqueKey)
{
    // Any error ends the fill silently where it stands.
    const QString lensItems = prf_GetLensItems();
    // Without a goods kind sold per eye (none set up, or the list could not
    // be read) the whole block stays empty: no lens, examination or
    // prescription line is printed.
    if (lensItems.isEmpty()) return;
    const Common::CustomerKey key = Common::CustomerKey::fromDouble(uniqueKey);
    // One history number drives all three reads that follow, so the lens names, the examination
    // and the prescription lines belong to the same visit. Fetching it again for one of them could
    // mix two visits.
    const qint32 history = LatestHistory(VisitSlipRead::LatestContactHistory(store, key));
    // The lens names come from the goods sold under that history number, limited to the kinds in
    // lensItems, and not from the examination record.
    SetLensNames(VisitSlipRead::ContactLensSale(store, key, history, lensItems));
    // A pointer and not a reference, because the same variable is set to the prescription rows
    // further down and a reference cannot be set anew.
    VisitSlipRead::Rows* rs = &Work(VisitSlipRead::ContactExamination(store, key, history));
    // Without an examination row its cells are left alone, but the prescription lines below are
    // still read.
    if (!rs->Eof()) {
        auto val = [&](const QString& c) { return rs->Value(c); };
        SetText(QStringLiteral("Fld_CNT_REMARKS"), puf_Str(val(QStringLiteral("CNT_REMARKS"))));
        const QString examText = puf_Str(val(QStringLiteral("CNT_EXAM_DT")));
        const std::optional<QDate> exam = ReadDate(examText);
        // A date that cannot be read is shown as it was stored instead of being dropped.
        // FormatDetail later takes this cell's text as the input for WesternDate, so the cell has
        // to hold a date text and not a finished printed form.
        SetText(QStringLiteral("Fld_EXAM_DT"), exam ? Common::Format(*exam, QStringLiteral("yyyy/mm/dd")) : examText);
        // A blank code skips the look-up and leaves the name cell as it is. The test is on the
        // text, so a stored 0 is not blank and is looked up.
        if (!Common::Trim(puf_Str(val(QStringLiteral("CNT_INT_CD")))).isEmpty())
            SetText(QStringLiteral("Fld_INT_CD_NM"), prf_GetIntroducerName(puf_Int(val(QStringLiteral("CNT_INT_CD")))));
        if (!Common::Trim(puf_Str(val(QStringLiteral("CNT_DOCTOR_CD")))).isEmpty())
            SetText(QStringLiteral("Fld_CLERK_CD_NM"), prf_GetDoctorName(puf_Int(val(QStringLiteral("CNT_DOCTOR_CD")))));
        for (int i = 1; i <= 3; ++i)
            SetText(QStringLiteral("Fld_NAKED_SIGHT%1").arg(i), NumberText(puf_Dbl(val(QStringLiteral("CNT_NAKED_SIGHT_%1").arg(i)))));
        for (int e = 1; e <= 2; ++e) {
            const double vk = puf_Dbl(val(QStringLiteral("CNT_VK_%1").arg(e)));
            const double hk = puf_Dbl(val(QStringLiteral("CNT_HK_%1").arg(e)));
            // The mean below does not pass through puf_StrNoZero as these two readings do; a mean
            // of "0" is emptied only when prsHKVKhen runs.
            SetText(QStringLiteral("Fld_VK_%1").arg(e), puf_StrNoZero(NumberText(vk)));
            SetText(QStringLiteral("Fld_HK_%1").arg(e), puf_StrNoZero(NumberText(hk)));
            // The mean, half up at the second decimal.
            const double avg = std::floor((hk + vk) / 2 * 100 + 0.5 + 1e-9) / 100;
            // Worked example: 7.85 and 7.80 have the mean 7.825, times 100 is 782.5, and adding
            // 0.5 and cutting down gives 783, so 7.83 is written. The added 1e-9 keeps a half that
            // binary arithmetic holds slightly too low from being cut to 7.82.
            SetText(QStringLiteral("Fld_AVG_%1").arg(e), NumberText(avg));
        }
    }
    // The rows may come in any order, since KindRow places each by its kind. If two rows carry the
    // same kind, the later one overwrites the earlier.
    rs = &Work(VisitSlipRead::ContactPrescriptions(store, key, history));
    while (!rs->Eof()) {
        auto val = [&](const QString& c) { return rs->Value(c); };
        const qint16 kind = puf_Int(val(QStringLiteral("CNT_KIND1")));
        // KindRow gives the line on the slip, counted from 1, and 0 for a kind that has none; such
        // a row is passed over.
        if (const int row = KindRow(kind)) {
            auto num = [&](const QString& c) { return NumberText(puf_Dbl(val(c))); };
            for (int e = 1; e <= 3; ++e) SetText(SlipCell("SIGHT", row, e), num(QStringLiteral("CNT_SIGHT_%1").arg(e)));
            for (int e = 1; e <= 2; ++e) {
                SetText(SlipCell("BC", row, e), num(QStringLiteral("CNT_BC_%1").arg(e)));
                // P has its own conversion because its format rule tells an empty text from a
                // zero: empty stays empty, zero prints as "+ 0.00". In the other columns a zero
                // prints as nothing.
                SetText(SlipCell("P", row, e), puf_NumStr(val(QStringLiteral("CNT_P_%1").arg(e))));
                SetText(SlipCell("SIZ", row, e), num(QStringLiteral("CNT_SIZ_%1").arg(e)));
                SetText(SlipCell("C", row, e), num(QStringLiteral("CNT_C_%1").arg(e)));
                SetText(SlipCell("AX", row, e), QString::number(puf_Int(val(QStringLiteral("CNT_AX_%1").arg(e)))));
                SetText(SlipCell("ADD", row, e), num(QStringLiteral("CNT_ADD_%1").arg(e)));
            }
        }
        // Stands outside the kind test on purpose: a row of a kind without a line must still be
        // stepped over, or the loop would never end.
        rs->MoveNext();
    }
}

// ---------------------------------------------------------------- detail formatting

void VisitSlipR2::Column(const char* family, int eyes, const std::function<QString(const QString&)>& rule)
{
    // Each cell is read, passed through the rule and written back in place. After one pass the
    // plain text is gone, so a second run would hand the rule its own output.
    for (int k = 1; k <= 4; ++k)
        for (int e = 1; e <= eyes; ++e) SetText(SlipCell(family, k, e), rule(Text(SlipCell(family, k, e))));
}

void VisitSlipR2::FormatDetail()
{
    // Formatting takes place only when KidouKbnL is 1; otherwise the cells keep the texts they
    // were filled with.
    if (m_p.KidouKbnL != 1) return;
    const QString birth = Text(QStringLiteral("Fld_BIRTH_MD"));
    // With SyoriKbnL 1 only the birth date is converted, and an empty one stays empty. The
    // examination and prescription cells are not touched.
    if (m_p.SyoriKbnL == 1) {
        SetText(QStringLiteral("Fld_BIRTH_MD"), birth.isEmpty() ? birth : EraDate(birth));
        return;
    }
    if (m_p.SyoriKbnL != 2) return;
    // With SyoriKbnL 2 an empty birth date becomes the text of BlankDate, unlike the branch above.
    // The examination date is treated the same way, but goes through WesternDate instead of
    // EraDate.
    SetText(QStringLiteral("Fld_BIRTH_MD"), birth.isEmpty() ? BlankDate() : EraDate(birth));
    const QString exam = Text(QStringLiteral("Fld_EXAM_DT"));
    SetText(QStringLiteral("Fld_EXAM_DT"), exam.isEmpty() ? BlankDate() : WesternDate(exam));
    // Each of these passes works on its own cells, so their order among themselves does not
    // matter. A new prescription column needs a pass here, or it prints as the plain number text.
    prsNAKEDhen();
    prsHKVKhen();
    prsBChen();
    prsSIGHThen();
    prsPhen();
    prsSIZhen();
    prsChen();
    prsAXhen();
    prsADDhen();
}

// The test is on the number and not on the text, so "0" and "0.00" both give an empty cell. With
// the pattern "0.00", "8.6" becomes "8.60".
QString VisitSlipR2::prf_FormatNoZero(const QString& text, const QString& pattern)
{
    if (LeadingNumber(text) == 0) return {};
    return Pattern(text, pattern);
}

// Only positive values get a sign added, since a negative one brings its own minus through the
// pattern: "2.5" becomes "+2.50" and "-3.25" stays "-3.25". Zero is a fixed text with a space
// after the plus, and an empty text stays empty, so a missing value is not printed as zero.
QString VisitSlipR2::prf_FormatSigned(const QString& text, const QString& pattern)
{
    if (text.isEmpty()) return {};
    const double v = LeadingNumber(text);
    if (v == 0) return QStringLiteral("+ 0.00");
    if (v > 0) return QLatin1Char('+') + Pattern(text, pattern);
    return Pattern(text, pattern);
}

namespace {
// The keratometry and naked sight: the text "0" prints empty.
QString textZero(const QString& t) { return ZeroTextEmpty(t, QStringLiteral("0.00")); }
std::function<QString(const QString&)> noZero(const QString& pattern)
{
    // The pattern is captured by copy, so the returned rule does not depend on how long the
    // caller's argument lives.
    return [pattern](const QString& t) { return VisitSlipR2::prf_FormatNoZero(t, pattern); };
}
} // namespace

void VisitSlipR2::prsNAKEDhen()
{
    for (int i = 1; i <= 3; ++i)
        SetText(QStringLiteral("Fld_NAKED_SIGHT%1").arg(i), textZero(Text(QStringLiteral("Fld_NAKED_SIGHT%1").arg(i))));
}
void VisitSlipR2::prsHKVKhen()
{
    // The means are included, so all six keratometry cells follow the same rule for "0" although
    // the fill step writes them in two ways.
    for (const char* n : {"Fld_HK_1", "Fld_VK_1", "Fld_AVG_1", "Fld_HK_2", "Fld_VK_2", "Fld_AVG_2"})
        SetText(QString::fromLatin1(n), textZero(Text(QString::fromLatin1(n))));
}
void VisitSlipR2::prsSIGHThen() { Column("SIGHT", 3, noZero(QStringLiteral("0.00"))); }
void VisitSlipR2::prsBChen() { Column("BC", 2, noZero(QStringLiteral("0.00"))); }
void VisitSlipR2::prsSIZhen() { Column("SIZ", 2, noZero(QStringLiteral("0.00"))); }
void VisitSlipR2::prsPhen()
{
    // The one prescription column printed with a sign; the others use noZero and so cannot show a
    // zero at all.
    Column("P", 2, [](const QString& t) { return prf_FormatSigned(t, QStringLiteral("#0.00")); });
}
void VisitSlipR2::prsChen() { Column("C", 2, noZero(QStringLiteral("0.00"))); }
// The pattern has no decimals and no forced digits, which suits the whole numbers that the fill
// step writes for AX: "90" prints as "90" and "5" as "5", without leading zeros.
void VisitSlipR2::prsAXhen() { Column("AX", 2, noZero(QStringLiteral("###"))); }
void VisitSlipR2::prsADDhen() { Column("ADD", 2, noZero(QStringLiteral("0.00"))); }

// ---------------------------------------------------------------- company variant

VisitSlipR5::VisitSlipR5() : VisitSlipR2(Variant{})
{
    // The order matters: the layout places the printed cells, AddHolders then adds what is absent,
    // and the clearing comes last so that it finds them all. With AddHolders first, the layout
    // would add a second control under the same name.
    BuildLayout();
    // GENGO2 is not a data cell and the company layout has only GENGO1, so it is named here.
    // Fld_VISIT_DT is already in DataCells; naming it again adds no second cell. The keratometry,
    // the sight values and prescription rows 2 to 4 also become hidden cells here, which lets the
    // inherited steps write them unchanged.
    AddHolders(*this, DataCells() + QStringList{QStringLiteral("GENGO2"), QStringLiteral("Fld_VISIT_DT")});
    prs_FieldClear();
}

QStringList VisitSlipR5::DataCells() const { return ContactCells(true); }

void VisitSlipR5::prs_PageSetup() { prs_PageSetupIni(*this); }

// For visit kind 1 the mask is shown over the previous-prescription block; for other kinds it is
// hidden and the block can be read. The cells beneath are not changed by this.
void VisitSlipR5::OnVisitKind(int kind) { SetVisible(QStringLiteral("bmpMask"), kind == 1); }

void VisitSlipR5::SetAmounts(const CustLookupLib::KeyedRow& row) { CompanyAmounts(*this, row); }

// Places the smaller company page. Data cells keep the names of the standard layout, because the
// inherited fill and format steps look them up by those names; positions, captions and sizes are
// free to differ.
void VisitSlipR5::BuildLayout()
{
    Name = QStringLiteral("来店伝票（コンタクト）");
    PrintWidth = 11535;
    TopMargin = 300;
    LeftMargin = 100;
    RightMargin = BottomMargin = 0;
    Section& d = Detail();
    d.Height = 7275;
    SlipLayout L{d};
    L.Box(QStringLiteral("Shape15"), 60, 0, 8160, 1720, 2);
    const struct { const char* name; const char* text; double l, t, w, h, size; int align; bool pg; } c1[] = {
        {"Field784", "名　前", 135, 180, 285, 615, 9.75, AlignLeft, false},
        {"Fld_KANA_MEI", "", 1290, 75, 2265, 225, 9, AlignLeft, false},
        {"Fld_CUSTOM_MEI", "", 990, 480, 2460, 240, 11.25, AlignCenter, false},
        {"Field790", "様", 3525, 480, 420, 240, 11.25, AlignLeft, false},
        {"Field788", "男　女", 4050, 135, 330, 690, 9.75, AlignCenter, false},
        {"Fld_ASTA_M", "***", 4050, 165, 360, 165, 9.75, AlignLeft, true},
        {"Fld_ASTA_W", "***", 4050, 540, 360, 165, 9.75, AlignLeft, true},
        {"Field791", "TEL", 4380, 45, 870, 270, 9.75, AlignCenter, false},
        {"Fld_HOME_TEL", "", 5365, 30, 2580, 330, 11.25, AlignLeft, false},
        {"Field792", "携帯", 4380, 360, 870, 285, 9.75, AlignCenter, false},
        {"Fld_CONNECT_TEL", "", 5365, 330, 2580, 330, 11.25, AlignLeft, false},
        {"Field789", "生年月日", 4380, 675, 855, 225, 9.75, AlignCenter, false},
        {"Fld_BIRTH_MD", "", 6140, 675, 2145, 240, 9.75, AlignLeft, false},
        {"Field786", "住　所", 135, 995, 285, 645, 9.75, AlignLeft, false},
        {"Field787", "〒", 510, 975, 285, 285, 9, AlignLeft, false},
        {"Fld_MAILNO", "", 855, 975, 1020, 210, 9, AlignLeft, false},
        {"Fld_ADDRESS1", "", 795, 1165, 4080, 240, 9.75, AlignLeft, false},
        {"Fld_ADDRESS2", "", 795, 1410, 7320, 240, 9.75, AlignLeft, false}};
    for (const auto& c : c1)
        L.F(QString::fromLatin1(c.name), c.l, c.t, c.w, c.h, c.size, c.align, QString::fromUtf8(c.text), c.pg ? kPGothic : kMincho);
    L.Lbl(QStringLiteral("Label2"), QStringLiteral("(ﾌﾘｶﾞﾅ)"), 525, 90, 750, 180, 8.25);
    L.Lbl(QStringLiteral("GENGO1"), QStringLiteral("T S H R"), 5445, 690, 795, 195, 8.25);
    // Unlike the hidden cells this one stays visible and is written as usual, but its white text
    // does not show on white paper.
    L.F(QStringLiteral("Fld_KATAGAKI"), 5070, 1380, 2535, 240, 9.75).ForeColor = Qt::white;
    L.Plain(QStringLiteral("270: 480-3975; 300: 4390-8185; 585: 4390-8185; 900: 60-8180"), true, QStringLiteral("LineC"));
    L.Plain(QStringLiteral("465: 30-1715; 3975: 0-900; 4380: 15-900; 5325: 0-900"), false, QStringLiteral("LineCV"));
    const struct { const char* name; const char* text; double l, t, w, h, size; int align; int face; } c2[] = {
        {"Fld_STORE_NM_CD", "", 8955, 30, 2325, 300, 9.75, AlignRight, 0},
        {"Field31", "ご来店日：", 8205, 315, 1035, 240, 9.75, AlignRight, 1},
        {"Fld_VISIT_YY", "", 9330, 315, 510, 240, 9.75, AlignRight, 0},
        {"Fld_nen", "年", 9870, 315, 285, 240, 9.75, AlignRight, 1},
        {"Fld_VISIT_MM", "", 10170, 315, 270, 240, 9.75, AlignRight, 0},
        {"Fld_tuki", "月", 10425, 315, 285, 240, 9.75, AlignRight, 1},
        {"Fld_VISIT_DD", "", 10755, 315, 270, 240, 9.75, AlignRight, 0},
        {"Fld_hi", "日", 10995, 315, 285, 240, 9.75, AlignRight, 1},
        {"Field808", "新規　 再来", 8295, 690, 765, 630, 11.25, AlignLeft, 0},
        {"Fld_ASTA_SIN", "****", 8265, 720, 570, 180, 11.25, AlignLeft, 2},
        {"Fld_ASTA_SAI", "****", 8265, 900, 570, 180, 11.25, AlignLeft, 2},
        {"Field438", "ＣＬ", 8295, 1440, 570, 270, 11.25, AlignLeft, 0}};
    // The face column of the table selects the typeface: 1 is kPMincho, 2 is kPGothic and anything
    // else kMincho. The asterisk marks use 2, as on the standard page.
    for (const auto& c : c2)
        L.F(QString::fromLatin1(c.name), c.l, c.t, c.w, c.h, c.size, c.align, QString::fromUtf8(c.text),
            c.face == 1 ? kPMincho : c.face == 2 ? kPGothic : kMincho);
    d.Add(ControlKind::Barcode, QStringLiteral("Fld_INQ_NO"), 8910, 645, 2399, 824);
    // Previous prescription, first kind only.
    L.F(QStringLiteral("Field802"), 135, 1800, 945, 180, 8.25, AlignLeft, QStringLiteral("＜前回＞"));
    L.F(QStringLiteral("Fld_EXAM_DT"), 885, 1800, 1980, 180, 8.25);
    L.Box(QStringLiteral("Shape16"), 60, 2040, 8170, 510, 2);
    L.F(QStringLiteral("Field806"), 120, 2100, 210, 180, 8.25, AlignLeft, QStringLiteral("R"));
    L.F(QStringLiteral("Field807"), 120, 2340, 210, 225, 8.25, AlignLeft, QStringLiteral("L"));
    const struct { const char* f; double l, w; } cells[] = {{"BC", 690, 570}, {"P", 1755, 580}, {"SIZ", 2715, 480},
                                                           {"C", 3465, 500},  {"AX", 4115, 420}, {"ADD", 4665, 500}};
    // Only row 1 is placed, with the right eye at 2100 and the left at 2340, either side of the
    // line at 2280. The other three rows have no room in this box and exist as hidden cells.
    for (const auto& c : cells)
        for (int e = 1; e <= 2; ++e) {
            Control& f = L.F(SlipCell(c.f, 1, e), c.l, e == 1 ? 2100 : 2340, c.w, 180, 8.25, AlignRight);
            if (e == 1 && QLatin1String(c.f) == QLatin1String("AX")) f.Font.Size = 8;
        }
    L.F(QStringLiteral("Fld_LENS1_NM"), 6450, 2100, 2055, 180, 8.25);
    L.F(QStringLiteral("Fld_LENS2_NM"), 6450, 2340, 2055, 180, 8.25);
    L.Plain(QStringLiteral("2280: 75-8200"), true, QStringLiteral("LineP"));
    L.Plain(QStringLiteral("310, 1570, 2605, 3345, 4060, 4670, 5235, 5790, 6390: each 2040-2545"), false, QStringLiteral("LinePV"));
    // Added last so that it lies over the controls placed before it. It spans 1785 to 2985 from
    // the left edge to 9225, which covers the heading at 1800, the box ending at 2550 and the lens
    // names reaching 8505. Anything moved in this block must stay inside that area.
    Control& mask = d.Add(ControlKind::Mask, QStringLiteral("bmpMask"), 0, 1785, 9225, 1200);
    // The block starts out covered and stays so until OnVisitKind is called with a kind other than
    // 1.
    mask.Visible = true;
}

} // namespace VisitSlipLib
