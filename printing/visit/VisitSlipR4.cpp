/*
 * Lays out and fills the company's glasses visit slip as a variant of VisitSlipR1, whose steps it
 * overrides where the page differs. The constructor builds every control and then clears the
 * fields. Later steps find controls by name, so the layout also holds hidden cells that never
 * print but can still be written. Two free functions, prs_PageSetupIni and CompanyAmounts, take
 * the report as an argument and hold the work behind the matching overrides. Page position and
 * printer come from the printer's own margin and from the START_POS section of the placement file.
 */
#include "VisitSlipR1.h"

#include "SlipLayout.h"
#include "VisitSlipH1.h"

#include "ComError.h"
#include "Conversions.h"
#include "CustLookupC1.h"
#include "Format.h"
#include "NumericText.h"
#include "Trim.h"

#include <QSet>

using namespace Platform::Reports;

namespace VisitSlipLib {

namespace {


// A whole number of the placement file: rounded half to even; anything
// else ends the page set-up as an error.
qint16 IniWhole(const QString& text)
{
    // Blanks are trimmed before the test. Text that does not read as a number raises error 13, a
    // type mismatch that names the placement file. Because halves go to the even side, "2.5" gives
    // 2 and "3.5" gives 4.
    const std::optional<double> n = Common::NumericValue(Common::Trim(text));
    if (!n) throw Platform::ComError(13, QStringLiteral("型が一致しません。"), QStringLiteral("Nprinter.ini"));
    return Common::CInt(*n);
}

// Controls of the standard page that the company's slip does not have: no
// step of the company's slip writes them.
bool NotOnTheCompanySlip(const QString& name)
{
    // The set is built once, on the first call, and then only searched. BuildLayout asks it for
    // each control of the standard page.
    static const QSet<QString> names = [] {
        QSet<QString> n;
        for (const char* c : {"Field16", "Field22", "Field25", "Fld_CONNECT_CMT", "Field440", "Fld_EMAIL", "GENGO2",
                              "Lin_Y_006", "Line377", "Line378", "Line379", "Field194", "Field200", "Line285",
                              "Line286", "Shape13"})
            n << QString::fromLatin1(c);
        // The number is padded to three digits, so this adds Lin_X_004 to Lin_X_009.
        for (int i = 4; i <= 9; ++i) n << QStringLiteral("Lin_X_%1").arg(i, 3, 10, QLatin1Char('0'));
        // Both ends of a range are included. Line329 and Line331 are therefore in the set, while
        // Line330 between them is not and stays a candidate for the hidden copies.
        const int ranges[][2] = {{291, 298}, {317, 329}, {331, 350}, {362, 373}};
        for (const auto& r : ranges)
            for (int i = r[0]; i <= r[1]; ++i) n << QStringLiteral("Line%1").arg(i);
        return n;
    }();
    return names.contains(name);
}

} // namespace

// Sets paper, margins and device in rising priority: fixed values first, then the printer's
// margin, then the placement file. Both file numbers are read before either is applied, so a bad
// LEFT ends the set-up before TopMargin is changed.
void prs_PageSetupIni(Report& r)
{
    r.Printer.PaperBin = 0;
    r.Printer.Orientation = 2;
    long l = 0, t = 0, rr = 0, b = 0;
    // A result of 0 means the margins were obtained. Only the left one is used; otherwise 330
    // stands in for it.
    r.LeftMargin = puf_GetPrinterMargin(l, t, rr, b) == 0 ? l : 330;
    r.RightMargin = 0;
    r.BottomMargin = 0;
    const QString ini = NprinterIniPath();
    const qint16 top = IniWhole(puf_GetIniString(ini, QStringLiteral("START_POS"), QStringLiteral("TOP"), QStringLiteral("0")));
    const qint16 left = IniWhole(puf_GetIniString(ini, QStringLiteral("START_POS"), QStringLiteral("LEFT"), QStringLiteral("0")));
    // Zero means "not set", not "at the edge". With TOP 0 the report keeps the TopMargin it had,
    // and with LEFT 0 it keeps the margin chosen above.
    if (top != 0) r.TopMargin = top;
    if (left != 0) r.LeftMargin = left;
    const QString device = puf_GetIniString(ini, QStringLiteral("START_POS"), QStringLiteral("Device"), QString());
    // An empty name leaves the report's printer as it is.
    if (!device.isEmpty()) r.Printer.DeviceName = device;
}

// Works in two passes over the same three cells, the second reading back the text that the first
// wrote.
void CompanyAmounts(VisitSlipReport& r, const CustLookupLib::KeyedRow& row)
{
    // The company's slips keep the amounts in hidden cells: first as stored,
    // then as amount text when above 0.
    const char* cells[3][2] = {{"Fld_CUBS_GL_AMT_SUM", "CUBS_GL_AMT_SUM"},
                               {"Fld_CUBS_CL_AMT_SUM", "CUBS_CL_AMT_SUM"},
                               {"Fld_CUBS_OTH_AMT_SUM", "CUBS_OTH_AMT_SUM"}};
    for (const auto& c : cells) {
        // A null or invalid column becomes "0", which the second pass then turns into an empty
        // cell.
        const QVariant v = row.Item(QString::fromLatin1(c[1]));
        r[QString::fromLatin1(c[0])].Text = v.isNull() || !v.isValid() ? QStringLiteral("0") : v.toString();
    }
    for (const auto& c : cells) {
        Control& f = r[QString::fromLatin1(c[0])];
        const double v = Common::Val(f.Text);
        // A stored 12500 becomes "\12,500"; zero and negative amounts leave the cell empty.
        f.Text = v > 0 ? QStringLiteral("\\") + Common::Format(v, QStringLiteral("###,###,##0")) : QString();
    }
}

// The layout must come first, since clearing the fields needs the controls to exist.
VisitSlipR4::VisitSlipR4() : VisitSlipR1(Variant{})
{
    BuildLayout();
    prs_FieldClear();
}

// Adjusts the inherited list to this page: the two removed cells are not created here at all (see
// NotOnTheCompanySlip), and the three amount cells exist only as hidden ones.
QStringList VisitSlipR4::DataCells() const
{
    QStringList l = VisitSlipR1::DataCells();
    l.removeAll(QStringLiteral("Fld_CONNECT_CMT"));
    l.removeAll(QStringLiteral("Fld_EMAIL"));
    l << QStringLiteral("Fld_CUBS_GL_AMT_SUM") << QStringLiteral("Fld_CUBS_CL_AMT_SUM") << QStringLiteral("Fld_CUBS_OTH_AMT_SUM");
    return l;
}

void VisitSlipR4::prs_PageSetup() { prs_PageSetupIni(*this); }

// Decides whether the previous examination can be seen. Values of SyoriKbnL other than 1 and 2
// leave the mask as it was, which is visible after BuildLayout.
void VisitSlipR4::AfterDataSelect()
{
    if (m_p.SyoriKbnL == 1) SetVisible(QStringLiteral("bmpMask"), true);
    else if (m_p.SyoriKbnL == 2) SetVisible(QStringLiteral("bmpMask"), false);
}

void VisitSlipR4::SetAmounts(const CustLookupLib::KeyedRow& row) { CompanyAmounts(*this, row); }

// The order of the steps matters. The slip's own controls come first, so that the copying of the
// standard page can skip the names already taken, and the mask comes near the end, so that it lies
// over what was added before it.
void VisitSlipR4::BuildLayout()
{
    Name = QStringLiteral("来店伝票（メガネ）");
    PrintWidth = 11595;
    // These margins are starting values. prs_PageSetupIni replaces the left one, but the top
    // margin of 300 remains when the file gives TOP as 0.
    LeftMargin = 100;
    RightMargin = BottomMargin = 0;
    TopMargin = 300;
    Section& d = Detail();
    d.Height = 5970;
    SlipLayout L{d};
    L.Box(QStringLiteral("Shape15"), 75, 0, 8160, 1720, 2);
    // Each row gives name, text, left, top, width, height, font size and alignment; pg selects the
    // proportional Gothic face. The asterisk cells lie over the printed choice in Field19, one at
    // each word.
    const struct { const char* name; const char* text; double l, t, w, h, size; int align; bool pg; } c1[] = {
        {"Field15", "名　前", 150, 180, 285, 615, 9.75, AlignLeft, false},
        {"Fld_KANA_MEI", "", 1305, 75, 2265, 225, 9, AlignLeft, false},
        {"Fld_CUSTOM_MEI", "", 810, 480, 2655, 240, 11.25, AlignCenter, false},
        {"Field21", "様", 3540, 480, 420, 240, 11.25, AlignLeft, false},
        {"Field19", "男　女", 4065, 180, 330, 690, 9.75, AlignCenter, false},
        {"Fld_ASTA_M", "***", 4050, 195, 360, 165, 9.75, AlignLeft, true},
        {"Fld_ASTA_W", "***", 4065, 555, 360, 165, 9.75, AlignLeft, true},
        {"Field23", "TEL", 4395, 45, 870, 270, 9.75, AlignCenter, false},
        {"Fld_HOME_TEL", "", 5380, 30, 2580, 330, 11.25, AlignLeft, false},
        {"Field24", "携帯", 4395, 360, 870, 285, 9.75, AlignCenter, false},
        {"Fld_CONNECT_TEL", "", 5380, 330, 2580, 330, 11.25, AlignLeft, false},
        {"Field20", "生年月日", 4395, 675, 870, 225, 9.75, AlignCenter, false},
        {"Fld_BIRTH_MD", "", 6155, 675, 2145, 240, 9.75, AlignLeft, false},
        {"Field17", "住　所", 150, 1025, 285, 645, 9.75, AlignLeft, false},
        {"Field18", "〒", 525, 975, 285, 210, 9, AlignLeft, false},
        {"Fld_MAILNO", "", 870, 975, 1020, 210, 9, AlignLeft, false},
        {"Fld_ADDRESS1", "", 810, 1155, 4080, 240, 9.75, AlignLeft, false},
        {"Fld_ADDRESS2", "", 810, 1410, 7290, 240, 9.75, AlignLeft, false}};
    // Names are plain ASCII, but the captions hold Japanese text and have to be decoded as UTF-8.
    for (const auto& c : c1)
        L.F(QString::fromLatin1(c.name), c.l, c.t, c.w, c.h, c.size, c.align, QString::fromUtf8(c.text), c.pg ? kPGothic : kMincho);
    L.Lbl(QStringLiteral("Label1"), QStringLiteral("(ﾌﾘｶﾞﾅ)"), 540, 90, 750, 180, 8.25);
    L.Lbl(QStringLiteral("GENGO1"), QStringLiteral("T S H R"), 5400, 690, 855, 195, 8.25);
    // White text on the page: the control exists and can be filled, but its content does not show.
    L.F(QStringLiteral("Fld_KATAGAKI"), 5085, 1380, 2535, 240, 9.75).ForeColor = Qt::white;
    // A rule is written as name, fixed position, then start and end. Lin_Y_002 stands at 480 from
    // the left and runs from 30 down to 1715.
    L.V(QStringLiteral("Lin_Y_002: 480, 30 to 1715; Lin_Y_003: 3990, 0 to 930; Lin_Y_004: 4395, 15 to 930"));
    // Here the fixed position is the height. The call sets the direction, not the name: Lin_Y_005
    // is a horizontal rule.
    L.H(QStringLiteral("Lin_X_002: 315, 490 to 3995; Lin_X_003: 930, 75 to 8195; Lin_Y_005: 300, 4405 to 8200; Line389: 585, 4405 to 8200"));
    // The face column picks the font: 0 for Mincho, 1 for proportional Mincho, 2 for proportional
    // Gothic.
    const struct { const char* name; const char* text; double l, t, w, h, size; int align; int face; } c2[] = {
        {"Fld_STORE_NM_CD", "", 8970, 30, 2325, 300, 9.75, AlignRight, 0},
        {"Field30", "ご来店日：", 8220, 315, 1035, 240, 9.75, AlignRight, 1},
        {"Fld_VISIT_YY", "", 9345, 315, 510, 240, 9.75, AlignRight, 0},
        {"Fld_nen", "年", 9885, 315, 285, 240, 9.75, AlignRight, 1},
        {"Fld_VISIT_MM", "", 10185, 315, 270, 240, 9.75, AlignRight, 0},
        {"Fld_tuki", "月", 10440, 315, 285, 240, 9.75, AlignRight, 1},
        {"Fld_VISIT_DD", "", 10770, 315, 270, 240, 9.75, AlignRight, 0},
        {"Fld_hi", "日", 11010, 315, 285, 240, 9.75, AlignRight, 1},
        {"Field26", "新規　 再来", 8310, 690, 765, 630, 11.25, AlignLeft, 0},
        {"Fld_ASTA_SIN", "****", 8280, 720, 570, 180, 11.25, AlignLeft, 2},
        {"Fld_ASTA_SAI", "****", 8280, 900, 570, 180, 11.25, AlignLeft, 2}};
    for (const auto& c : c2)
        L.F(QString::fromLatin1(c.name), c.l, c.t, c.w, c.h, c.size, c.align, QString::fromUtf8(c.text),
            c.face == 1 ? kPMincho : c.face == 2 ? kPGothic : kMincho);
    d.Add(ControlKind::Barcode, QStringLiteral("Fld_INQ_NO"), 8925, 645, 2399, 824);
    // No title line: the title stays, empty and white, across the section's foot.
    L.F(QStringLiteral("FildTitle"), 4125, 5775, 4680, 420, 15.75, AlignCenter, {}, kMincho, true).ForeColor = Qt::white;
    // Previous examination, first kind only.
    const struct { const char* name; const char* text; double l, t, w, h; int align; bool label; } p[] = {
        {"Field195", "＜前回＞", 150, 1800, 945, 180, AlignLeft, false},
        {"Fld_EXAM_DT", "", 900, 1800, 1980, 180, AlignLeft, false},
        {"Label4", "ﾌﾚｰﾑ", 3465, 1830, 435, 165, AlignLeft, true},
        {"fld_FRAME_NM", "", 4050, 1830, 2145, 165, AlignLeft, false},
        {"Label3", "ﾚﾝｽﾞ", 6465, 1815, 405, 165, AlignLeft, true},
        {"Fld_LENS_COLR", "", 6855, 1830, 630, 165, AlignLeft, false},
        {"Fld_NODO", "", 7440, 1825, 315, 165, AlignRight, false},
        {"Label2", "/", 7720, 1825, 120, 165, AlignLeft, true},
        {"Fld_NODO_UD", "", 7845, 1825, 285, 165, AlignRight, false},
        {"Field304", "R", 135, 2100, 210, 180, AlignLeft, false},
        {"Field305", "L", 135, 2340, 210, 225, AlignLeft, false},
        {"Fld_LENS1_NM", "", 6465, 2100, 2055, 180, AlignLeft, false},
        {"Fld_LENS2_NM", "", 6465, 2340, 2055, 180, AlignLeft, false}};
    for (const auto& c : p) {
        if (c.label)
            L.Lbl(QString::fromLatin1(c.name), QString::fromUtf8(c.text), c.l, c.t, c.w, c.h, 8.25, c.align);
        else
            L.F(QString::fromLatin1(c.name), c.l, c.t, c.w, c.h, 8.25, c.align, QString::fromUtf8(c.text));
    }
    // The two widths are for the upper (R) and lower (L) row, which differ slightly in some
    // columns, such as 495 and 500 for EYE_POINT.
    const struct { const char* f; double l, w, wl; } cells[] = {{"SPH", 705, 570, 570},  {"CYL", 1770, 570, 570},
                                                               {"AX", 2865, 360, 360},   {"ADD", 3510, 420, 420},
                                                               {"PD", 4110, 420, 420},   {"EYE_POINT", 4710, 495, 500},
                                                               {"P", 5295, 465, 465},    {"B", 5970, 345, 340}};
    for (const auto& c : cells)
        for (int e = 1; e <= 2; ++e) {
            // SlipCell makes the name from the column, kind 1 and the eye. CYL, for example, gets
            // two cells at left 1770, one at top 2100 and one at 2340.
            Control& f = L.F(SlipCell(c.f, 1, e), c.l, e == 1 ? 2100 : 2340, e == 1 ? c.w : c.wl, 180, 8.25, AlignRight);
            if (e == 1 && QLatin1String(c.f) == QLatin1String("AX")) f.Font.Size = 8;
        }
    L.Box(QStringLiteral("Shape17"), 3355, 1770, 4890, 300, 2);
    L.Box(QStringLiteral("Shape16"), 75, 2040, 8170, 510, 2);
    L.H(QStringLiteral("Line399: 2280, 90 to 8215"));
    L.V(QStringLiteral("Line398: 6405, 1785 to 2515; Line390: 325, 2040 to 2545; Line391: 1585, 2040 to 2545; "
                       "Line392: 2620, 2040 to 2545; Line393: 3360, 2040 to 2545; Line394: 4075, 2040 to 2545; "
                       "Line395: 4685, 2040 to 2545; Line396: 5250, 2040 to 2545; Line397: 5805, 2040 to 2545"));
    // Every other control of the standard page, hidden under its own name
    // and kind at its own place.
    Section standard(SectionKind::Detail, QStringLiteral("Detail"), 10275);
    // The standard page is built in a temporary section that serves only as a source for the
    // copies.
    StandardGlassesPage(standard);
    for (const auto& c : standard.Controls()) {
        if (d.Find(c->Name()) || NotOnTheCompanySlip(c->Name())) continue;
        Control& copy = d.Add(c->Kind(), c->Name(), 0, 0, 0, 0);
        // The assignment overwrites the zero placement given to Add and also the visibility, so
        // hiding the copy has to come after it.
        copy = *c;
        copy.Visible = false;
    }
    // The customer's cumulative amounts, kept hidden below the page.
    const struct { const char* name; const char* text; double l, w; int align; } strip[] = {
        {"Field2", "累計金額", 75, 1035, AlignLeft},           {"Field442", "ﾒｶﾞﾈ", 1200, 600, AlignLeft},
        {"Fld_CUBS_GL_AMT_SUM", "", 1800, 1500, AlignRight}, {"Field443", "CL", 3420, 420, AlignLeft},
        {"Fld_CUBS_CL_AMT_SUM", "", 3840, 1500, AlignRight}, {"Field444", "他", 5460, 420, AlignLeft},
        {"Fld_CUBS_OTH_AMT_SUM", "", 5880, 1500, AlignRight}};
    for (const auto& c : strip)
        L.F(QString::fromLatin1(c.name), c.l, 6075, c.w, 240, 9.75, c.align, QString::fromUtf8(c.text)).Visible = false;
    L.H(QStringLiteral("Line382: 6345, 75 to 7380"));
    L.V(QStringLiteral("Line385: 1155, 6030 to 6345; Line386: 3375, 6030 to 6345; Line387: 5415, 6030 to 6345; "
                       "Line388: 7380, 6030 to 6345"));
    // The rule calls above draw several lines at once, so each line is hidden by looking it up by
    // name afterwards.
    for (const char* n : {"Line382", "Line385", "Line386", "Line387", "Line388"}) d[QString::fromLatin1(n)].Visible = false;
    // The mask covers the previous examination; only the rule of the phone
    // boxes comes after it.
    d.Add(ControlKind::Mask, QStringLiteral("bmpMask"), 0, 1755, 9480, 1200).Visible = true;
    L.V(QStringLiteral("Line400: 5340, 0 to 930"));
}

} // namespace VisitSlipLib
