/*
 * Builds the tailor-ticket vouchers and receipts in code and adjusts them at run time. The
 * constructor turns the layout name into flags for receipt, payment rows and card margins, then
 * places every control in the Detail section. At run time ReportStart reads the system parameters
 * into margins and members, FetchData decides how many records a receipt has, and Format rewrites
 * the bound texts of a voucher. Format finds controls by name and by DataField, so the names given
 * while building are a contract with it. Positions are in twips, and most voucher tops are
 * computed from the block above.
 */
#include "TailorTicketR.h"

#include "Conversions.h"
#include "Currency.h"
#include "CreateNamed.h"
#include "Format.h"
#include "SysCommon.h"

#include <optional>

using namespace Platform::Reports;

namespace TailorTicketLib {

namespace {

// The full-width letters are part of the font name, so they must not be changed to plain ASCII.
// Both headings use it.
const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Keeps a failed read (GetSysParm not 0) apart from a parameter that was read and is empty.
// Callers that don't need the difference fold both into an empty string with value_or.
std::optional<QString> LayoutParm(SysCommon::SysCommonC2& parm, qint16 number)
{
    if (parm.GetSysParm(number) != 0) return std::nullopt;
    return parm.NAIYO();
}

// Returns the same control, so a call can wrap AddLabel or AddField and still be chained. Bold is
// written on each call: styling a control a second time without the argument turns bold off again.
// The font name is left alone when none is given.
Control& Styled(Control& c, double size, bool bold = false, const QString& font = {})
{
    c.Font.Size = size;
    c.Font.Bold = bold;
    if (!font.isEmpty()) c.Font.Name = font;
    return c;
}

// A tall, narrow label: one character under the other.
Control& Tall(Section& s, const QString& name, const QString& caption, double left, double top, double height,
              double size = 9)
{
    // The narrow box together with WordWrap is what stacks the characters. Text below 8 points
    // gets 170 twips, as in the stamp statement at size 6; the default 9 points gets 280. A wider
    // box could let two characters share a line.
    Control& c = s.AddLabel(name, caption, left, top, size < 8 ? 170 : 280, height, AlignCenter);
    c.WordWrap = true;
    c.Font.Size = size;
    return c;
}

// Caption, bound amount right-aligned, "円".
void AmountRow(Section& s, const char* label, const QString& caption, const char* field, const QString& column,
               const char* yen, double top, double fieldWidth)
{
    Styled(s.AddLabel(QString::fromUtf8(label), caption, 420, top, 1100, 250), 9);
    Control& f = s.AddField(QString::fromUtf8(field), 1550, top, fieldWidth, 250, AlignRight);
    f.DataField = column;
    Styled(f, 10, true);
    // The field starts at 1550, so the yen sign follows its right edge by 10 twips. With a width
    // of 1750 the field ends at 3300 and the sign covers 3310 to 3590.
    s.AddLabel(QString::fromUtf8(yen), QStringLiteral("円"), 1560 + fieldWidth, top, 280, 250);
}

} // namespace

const QStringList& LayoutNames()
{
    static const QStringList names = {
        QStringLiteral("TailorTicketR1"), QStringLiteral("TailorTicketR2"),   QStringLiteral("TailorTicketR3"),
        QStringLiteral("TailorTicketR3_1"), QStringLiteral("TailorTicketR4"), QStringLiteral("TailorTicketR4_1"),
        QStringLiteral("TailorTicketR6"), QStringLiteral("TailorTicketR5"),   QStringLiteral("TailorTicketR5_1"),
    };
    return names;
}

// The work-table columns that hold amounts. Format compares each control's DataField with this
// list, so a new amount column must be added here or it prints without the thousands separator.
const QStringList& TailorTicketR::MoneyColumns()
{
    static const QStringList columns = {QStringLiteral("W_TAX"),    QStringLiteral("W_OKAIGE"),
                                        QStringLiteral("W_GENKIN"), QStringLiteral("W_OTHMNY"),
                                        QStringLiteral("W_RUIKEI"), QStringLiteral("W_ZANDAKA")};
    return columns;
}

// The flags must be set before the build methods run, because these read them to choose rows,
// widths and field names. They overlap: TailorTicketR2 is both a payment and a card layout,
// TailorTicketR1 is card only and TailorTicketR3 is neither.
TailorTicketR::TailorTicketR(const QString& name)
{
    Name = name;
    m_receipt = name == QLatin1String("TailorTicketR5") || name == QLatin1String("TailorTicketR5_1");
    m_payment = name == QLatin1String("TailorTicketR2") || name == QLatin1String("TailorTicketR4")
                || name == QLatin1String("TailorTicketR4_1") || name == QLatin1String("TailorTicketR6");
    m_card = name == QLatin1String("TailorTicketR1") || name == QLatin1String("TailorTicketR2");
    // The voucher paper: 4819 x 9185 twips, portrait; the vouchers name it
    // a user-defined size, the receipts take the same sheet as it lies.
    Printer.PaperSize = m_receipt ? 9 : 256;
    Printer.PaperWidth = 4819;
    Printer.PaperHeight = 9185;
    Printer.Orientation = 1;
    // Only a starting value; ReportStart sets the left, top and bottom margins from the parameters
    // before the run.
    LeftMargin = RightMargin = TopMargin = BottomMargin = 0;
    // Leaves room for the largest left margin that ReportStart sets: 4600 + 200 = 4800, within the
    // paper width of 4819.
    PrintWidth = 4600;
    ReportHeader().Height = 0;
    ReportHeader().Visible = false;
    ReportFooter().Height = 0;
    ReportFooter().Visible = false;
    PageHeader().Height = 0;
    PageFooter().Height = 0;
    if (m_receipt)
        buildReceipt();
    else
        buildVoucher();
}

// Serves all seven voucher layouts. Running tops (goodsTop, amountsTop, then y) carry each block's
// end to the next, so an extra row pushes down what follows. Detail heights are fixed per layout
// and don't follow y: after adding a row, check that the last block still fits.
void TailorTicketR::buildVoucher()
{
    const QString& n = Name;
    const bool r6 = n == QLatin1String("TailorTicketR6");
    const bool r4 = n == QLatin1String("TailorTicketR4") || n == QLatin1String("TailorTicketR4_1");
    const bool bottom = n == QLatin1String("TailorTicketR1") || n == QLatin1String("TailorTicketR2")
                        || n == QLatin1String("TailorTicketR3") || n == QLatin1String("TailorTicketR4");
    // The R4 layouts leave out the fifth goods row, but amountsTop still counts five, so its space
    // stays blank. This also frees the name Field32, which they use for the tax amount while R6
    // uses it for the fifth goods row.
    const bool row5 = !r4;
    Section& d = Detail();
    if (n == QLatin1String("TailorTicketR1") || n == QLatin1String("TailorTicketR3")) d.Height = 8775;
    else if (n == QLatin1String("TailorTicketR2") || n == QLatin1String("TailorTicketR4")) d.Height = 8790;
    else if (n == QLatin1String("TailorTicketR3_1")) d.Height = 5955;
    else if (n == QLatin1String("TailorTicketR4_1")) d.Height = 8640;
    else d.Height = 7440;

    // The work-table row; not printed.
    d.AddDataControl(QStringLiteral("Data_TailorTicket_1"), 0, 0, 480, 480);
    Styled(d.AddLabel(QStringLiteral("lblMidashi"), QStringLiteral("お仕立カード"), 0, 60, 4600, 420, AlignCenter), 14,
         true, kGothic);

    // Where the blocks stand: R6 keeps its barcode in the shop block at the
    // foot, the others carry it under the heading.
    const double nameTop = r6 ? 500 : 1100;
    const double dateTop = r6 ? 880 : 1500;
    const double goodsTop = r6 ? 1190 : 2420;
    const double rowStep = r6 ? 270 : 290;

    if (!r6) {
        Styled(d.AddLabel(QStringLiteral("Label3"), QStringLiteral("お問合せ番号"), 100, 640, 1250, 240), 8);
        Control& bar = d.Add(ControlKind::Barcode, QStringLiteral("BAR_ADDRESS"), 1400, 520, 3000, 500);
        bar.DataField = QStringLiteral("W_TH_INQ_NO");
    }
    Control& name = d.AddField(QStringLiteral("Field1"), 100, nameTop, 3700, 330);
    name.DataField = QStringLiteral("W_P_KANJI_NAME");
    Styled(name, 12, true);
    // Not bound to a column: the honorific is fixed text in its own field, so Format can clear the
    // customer name and leave this standing.
    Styled(d.AddField(QStringLiteral("Field26"), 3850, nameTop, 400, 330), 12).Text = QStringLiteral("様");
    d.AddLine(QStringLiteral("Line1"), 100, nameTop + 340, 4300, nameTop + 340);

    Styled(d.AddLabel(QStringLiteral("lblOwatashi"), QStringLiteral("お渡し日"), 100, dateTop, 1300, 260), 9);
    Control& plan = d.AddField(QStringLiteral("Field2"), 1400, dateTop, 2200, 260);
    plan.DataField = QStringLiteral("W_TH_DATE");
    Styled(plan, 10, true);
    // In R6 the stamp date takes the top of the delivery date (880), which is why Field2 and
    // lblOwatashi are hidden there. They are still created, so a lookup by name finds them.
    // Elsewhere both dates print, at 1500 and 1800.
    const double stampTop = r6 ? dateTop : 1800;
    Styled(d.AddField(QStringLiteral("WK_HT_DATE"), 100, stampTop, 1700, 240), 8);
    if (r6) {
        d[QStringLiteral("Field2")].Visible = false;
        d[QStringLiteral("lblOwatashi")].Visible = false;
    } else {
        Styled(d.AddField(QStringLiteral("WK_HT_TIME"), 1850, 1800, 600, 240), 8);
        Styled(d.AddLabel(QStringLiteral("Label12"), QStringLiteral("担 当"), 2600, 1800, 500, 240), 8);
    }

    // Goods block inside its frame.
    const double frameTop = goodsTop - 40;
    Tall(d, QStringLiteral("Label9"), QStringLiteral("商品明細"), 90, goodsTop, 5 * rowStep - 30);
    const char* rowFields[] = {"Field21", "Field22", "Field23", "Field24"};
    const int rows = row5 ? 5 : 4;
    // Row i binds to W_TM_GOODS_NAME(i+1), so the columns count from 1. Only the fifth row gets a
    // caption here; the first four labels start empty. The field names don't run on evenly:
    // Field21 to Field24, then Field25, or Field32 in R6.
    for (int i = 0; i < rows; ++i) {
        const double top = goodsTop + i * rowStep;
        Styled(d.AddLabel(QStringLiteral("lblGoodsnm%1").arg(i + 1), i == 4 ? QStringLiteral("レンズ") : QString(), 420,
                        top, 800, rowStep - 20),
             8);
        const QString field = i < 4 ? QString::fromUtf8(rowFields[i])
                                    : (r6 ? QStringLiteral("Field32") : QStringLiteral("Field25"));
        Control& g = d.AddField(field, 1250, top, 3250, rowStep - 20);
        g.DataField = QStringLiteral("W_TM_GOODS_NAME%1").arg(i + 1);
        Styled(g, 9);
    }
    // The rules fall in the 20-twip gap between rows. With goodsTop 2420 and a step of 290, the
    // first row ends at 2690, the line is at 2695 and the second row starts at 2710.
    d.AddLine(QStringLiteral("lblMeiline1"), 400, goodsTop + rowStep - 15, 4500, goodsTop + rowStep - 15);
    d.AddLine(QStringLiteral("lblMeiline2"), 400, goodsTop + 2 * rowStep - 15, 4500, goodsTop + 2 * rowStep - 15);
    const double amountsTop = goodsTop + 5 * rowStep + 40;
    d.AddLine(QStringLiteral("Line2"), 50, amountsTop - 30, 4550, amountsTop - 30);

    // Payment layouts need the narrower field because the stamp statement stands at their right
    // from 3720. With 1750 the yen label ends at 3590; with 2500 it would end at 4340, inside that
    // box.
    const double amountWidth = m_payment ? 1750 : 2500;
    const double amountStep = r6 ? 260 : 290;
    AmountRow(d, "Label4", QStringLiteral("お買上額"), "Field19", QStringLiteral("W_OKAIGE"), "Label10", amountsTop,
              amountWidth);
    // In payment layouts this caption is only the default: Format changes it to 残高 when parameter
    // 3201 is "1". The bound column is the same either way.
    AmountRow(d, "Label6", m_payment ? QStringLiteral("未入金") : QStringLiteral("残高"), "Field20",
              QStringLiteral("W_ZANDAKA"), "Label11", amountsTop + amountStep, amountWidth);
    double y = amountsTop + 2 * amountStep;
    if (r4) {
        AmountRow(d, "Label21", QStringLiteral("内消費税"), "Field32", QStringLiteral("W_TAX"), "Label22", y,
                  amountWidth);
        y += amountStep;
    }
    // Keeps the top of the payment rows before y moves past them, since the stamp block below is
    // placed from it.
    double paymentTop = y;
    if (m_payment) {
        // Spans two rows, cash and other payment. The running total on the third row is not part
        // of this payment and stays outside the label.
        Tall(d, QStringLiteral("Label20"), QStringLiteral("今回"), 90, y, 2 * amountStep - 20);
        AmountRow(d, "Label14", QStringLiteral("現金入金"), "Field27", QStringLiteral("W_GENKIN"), "Label15", y,
                  amountWidth);
        AmountRow(d, "Label16", QStringLiteral("他　入金"), "Field28", QStringLiteral("W_OTHMNY"), "Label17",
                  y + amountStep, amountWidth);
        AmountRow(d, "lblRuikei", QStringLiteral("累計入金額"), "fldRuikei", QStringLiteral("W_RUIKEI"), "lblRukeiEn",
                  y + 2 * amountStep, amountWidth);
        y += 3 * amountStep;
    }
    // The frame can be drawn only now that y is final, as it encloses goods, amounts and payments
    // together. In R2 y is 5360 here, so the frame runs from 2380 to 5380.
    d.Add(ControlKind::Shape, QStringLiteral("Shape1"), 50, frameTop, 4500, y + 20 - frameTop);
    d.AddLine(QStringLiteral("Line3"), 390, frameTop, 390, y + 20);

    // The stamp-duty statement beside the payment rows (R6: beside the
    // receipt block).
    if (m_payment) {
        // Outside R6 the block starts two amount rows above the payments and ends just before y.
        // In R2 that is 4490 - 580 = 3910, the first amount row; in R4 the tax row moves it to
        // 4200, the second. In R6 it covers 3980 to 5280, the same span as the receipt block.
        const double stampBlockTop = r6 ? 3980 : paymentTop - 2 * amountStep;
        const double stampBlockHeight = r6 ? 1300 : 5 * amountStep - 30;
        d.Add(ControlKind::Shape, QStringLiteral("lineInshi"), 3720, stampBlockTop, 800, stampBlockHeight);
        // The columns go from right to left (4230, 3980, 3730), as vertical Japanese is read, so
        // lblInshi1 is the rightmost and takes the first part of the text. The captions are empty
        // until they are set from outside this method.
        for (int i = 0; i < 3; ++i)
            Tall(d, QStringLiteral("lblInshi%1").arg(i + 1), QString(), 4230 - i * 250, stampBlockTop + 30,
                 stampBlockHeight - 60, 6);
    }

    // R6 carries receipt and shop block on the voucher itself. The lbl_ controls are plain labels
    // with no DataField, so the work-table row doesn't fill them and their captions must be set by
    // name. The fields and the barcode are bound as in the other layouts.
    if (r6) {
        // Receipt block.
        Control& nyukin = d.AddLabel(QStringLiteral("lbl_NYUKIN"), QStringLiteral("\\999,999"), 400, 3980, 2600, 400,
                                     AlignCenter);
        Styled(nyukin, 16, true);
        d.AddLine(QStringLiteral("Line22"), 400, 4400, 3000, 4400);
        Styled(d.AddLabel(QStringLiteral("Label22"), QStringLiteral("内消費税"), 400, 4450, 900, 240), 8);
        Styled(d.AddLabel(QStringLiteral("lbl_TAX"), QStringLiteral("999,999円"), 1300, 4450, 1200, 240, AlignRight), 8);
        Styled(d.AddLabel(QStringLiteral("lbl_CREDIT"), QStringLiteral("クレジット"), 2550, 4450, 1000, 240), 8);
        d.AddLine(QStringLiteral("Line23"), 400, 4720, 3000, 4720);
        Styled(d.AddLabel(QStringLiteral("lbl_oazukarinm"), QStringLiteral("お預かり"), 400, 4780, 900, 240), 8);
        Styled(d.AddLabel(QStringLiteral("lbl_oazukari"), QStringLiteral("999,999円"), 1300, 4780, 1200, 240, AlignRight),
             8);
        Styled(d.AddLabel(QStringLiteral("lbl_otsurinm"), QStringLiteral("お釣り"), 400, 5040, 900, 240), 8);
        Styled(d.AddLabel(QStringLiteral("lbl_otsuri"), QStringLiteral("999,999円"), 1300, 5040, 1200, 240, AlignRight),
             8);
        // Shop block at the foot (moved up 1600 twips when the slip took no money).
        Styled(d.AddLabel(QStringLiteral("lbl_Syamei"), QStringLiteral("株式会社"), 100, 5620, 2600, 240), 9, true);
        Control& store = d.AddField(QStringLiteral("Field4"), 100, 5860, 2600, 240);
        store.DataField = QStringLiteral("W_STORE_NM");
        Styled(store, 9);
        Control& adrs = Styled(d.AddLabel(QStringLiteral("lbl_ADRS"), QStringLiteral("住所"), 100, 6100, 2600, 420), 7);
        adrs.WordWrap = true;
        Control& tel = d.AddField(QStringLiteral("Field5"), 100, 6520, 2600, 240);
        tel.DataField = QStringLiteral("W_TEL_NO");
        Styled(tel, 8);
        Styled(d.AddLabel(QStringLiteral("lbl_Chargemei"), QStringLiteral("担 当"), 100, 6760, 500, 240), 8);
        Control& staff = d.AddField(QStringLiteral("Field3"), 650, 6760, 1800, 240);
        staff.DataField = QStringLiteral("W_CHARGE_NM");
        Styled(staff, 8);
        // Barcode and the digits under it bind to the same column, so they show the same inquiry
        // number.
        Control& bar = d.Add(ControlKind::Barcode, QStringLiteral("BAR_ADDRESS"), 2750, 5845, 1800, 600);
        bar.DataField = QStringLiteral("W_TH_INQ_NO");
        Control& inq = d.AddField(QStringLiteral("Field37"), 2750, 6505, 1800, 240, AlignCenter);
        inq.DataField = QStringLiteral("W_TH_INQ_NO");
        Styled(inq, 8);
        // R6 ends here: it has no warranty texts, and going on would add Field3, Field4 and Field5
        // a second time.
        return;
    }

    Control& staff = d.AddField(QStringLiteral("Field3"), 3100, 1800, 1400, 240);
    staff.DataField = QStringLiteral("W_CHARGE_NM");
    Styled(staff, 8);
    Control& store = d.AddField(QStringLiteral("Field4"), 100, 2080, 2300, 240);
    store.DataField = QStringLiteral("W_STORE_NM");
    Styled(store, 9);
    Control& tel = d.AddField(QStringLiteral("Field5"), 2450, 2080, 2100, 240);
    tel.DataField = QStringLiteral("W_TEL_NO");
    Styled(tel, 8);

    // Warranty texts: the middle block, then the bottom block.
    y += 90;
    const char* mid[] = {"Field6", "Field7", "Field8"};
    const char* midPay[] = {"Field29", "Field30", "Field31"};
    // The number is padded to two digits, giving W_HT_MID_01 to W_HT_MID_03. Payment layouts bind
    // the same columns under other control names, Field29 to Field31, so look these fields up by
    // DataField or by both sets of names.
    for (int i = 0; i < 3; ++i) {
        Control& f = d.AddField(QString::fromUtf8(m_payment ? midPay[i] : mid[i]), 100, y + i * 250, 4450, 240);
        f.DataField = QStringLiteral("W_HT_MID_%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        Styled(f, 8);
    }
    y += 3 * 250 + 60;
    if (bottom) {
        // The tighter step makes ten lines fit under the payment rows. In R4 the block starts at
        // 6550: with 210 the last line ends at 8640, inside the height of 8790, while with 250 it
        // would end at 9040.
        const double step = m_payment ? 210 : 250;
        for (int i = 0; i < 10; ++i) {
            // Takes the names Field9 to Field18, which end just before Field19, the purchase
            // amount. An eleventh line would collide with it.
            Control& f = d.AddField(QStringLiteral("Field%1").arg(9 + i), 100, y + i * step, 4450, step - 10);
            f.DataField = QStringLiteral("W_HT_BTM_%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            Styled(f, 7);
        }
    }
}

// No control here has a DataField, so every value of the receipt has to be put into the captions
// by name. That is why FetchData supplies the one record itself and Format has nothing to do for
// receipts.
void TailorTicketR::buildReceipt()
{
    const bool company = Name == QLatin1String("TailorTicketR5_1");
    Section& d = Detail();
    d.Height = 8055;
    Styled(d.AddLabel(QStringLiteral("lblMidashi"), QStringLiteral("領収書"), 0, 200, 4600, 500, AlignCenter), 18, true,
         kGothic);
    Styled(d.AddLabel(QStringLiteral("Label3"), QStringLiteral("お問合せ番号"), 100, 900, 1300, 240), 8);
    Styled(d.AddLabel(QStringLiteral("lbl_INQ_NO"), QStringLiteral("1234567890123"), 1450, 900, 2000, 240), 9);
    d.AddLine(QStringLiteral("Line1"), 100, 1730, 4300, 1730);
    Styled(d.AddLabel(QStringLiteral("Label13"), QStringLiteral("様"), 3900, 1400, 400, 330), 12);
    d.Add(ControlKind::Shape, QStringLiteral("Shape1"), 100, 1900, 4400, 700);
    Styled(d.AddLabel(QStringLiteral("lbl_NYUKIN"), QStringLiteral("￥９９９，９９９"), 200, 2030, 4200, 450, AlignCenter),
         18, true);
    Control& but = d.AddLabel(QStringLiteral("Label12"),
                              QStringLiteral("（但し　　　　　　　として正に領収いたしました）"), 100, 2700, 4500, 260);
    Styled(but, 8);
    Styled(d.AddLabel(QStringLiteral("lbl_SLIP_DATE"), QStringLiteral("2005年01月01日"), 100, 3100, 2500, 260), 9);

    // The shop, right of the stamp place.
    Styled(d.AddLabel(QStringLiteral("lbl_STORE_NM"), QStringLiteral("店舗名"), 1400, 3550, 3100, 260), 10, true);
    Control& adrs = Styled(d.AddLabel(QStringLiteral("lbl_ADRS"), QStringLiteral("住所"), 1400, 3830, 3100, 480), 8);
    adrs.WordWrap = true;
    Styled(d.AddLabel(QStringLiteral("lbl_TEL_NO"), QStringLiteral("TEL_NO"), 1400, 4330, 3100, 240), 8);
    Styled(d.AddLabel(QStringLiteral("lbl_Syamei"), QStringLiteral("株式会社"), 1400, 4600, 2700, 260), 10, true);
    Styled(d.AddLabel(QStringLiteral("lblGoodsnm1"), QStringLiteral("印"), 4150, 4560, 340, 340, AlignCenter), 10);
    // Both variants use the same area at the left, from 3550 to 4750, and share the names Line2
    // and Line3. The company form prints the statement between two rules and adds the company's
    // name and address; the other closes the box on four sides for a stamp.
    if (company) {
        Styled(d.AddLabel(QStringLiteral("lbl_Company"), QStringLiteral("株式会社　青葉"), 1400, 4950, 3100, 260), 9);
        Control& ca =
            Styled(d.AddLabel(QStringLiteral("lbl_CompanyAddress"), QStringLiteral("会社住所"), 1400, 5230, 3100, 480), 8);
        ca.WordWrap = true;
        // The printed stamp-duty statement in its box.
        d.AddLine(QStringLiteral("Line2"), 100, 3550, 1250, 3550);
        d.AddLine(QStringLiteral("Line3"), 100, 4750, 1250, 4750);
        // Four lines: the approving tax office stands on the third, one
        // character to a label, spaced as the lines around it.
        Styled(d.AddLabel(QStringLiteral("Label15"), QStringLiteral("印 紙 税 申 告 納"), 120, 3600, 1100, 220), 6);
        Styled(d.AddLabel(QStringLiteral("Label16"), QStringLiteral("付 に つ き"), 120, 3830, 1100, 220), 6);
        const char* office[] = {"Label18", "Label19", "Label23"};
        for (int i = 0; i < 3; ++i)
            Styled(d.AddLabel(QString::fromUtf8(office[i]), QStringLiteral("仙台北").mid(i, 1), 120 + i * 180, 4060,
                              180, 220),
                   6);
        Styled(d.AddLabel(QStringLiteral("Label17"), QStringLiteral("税 務 署 承 認 済"), 120, 4290, 1100, 220), 6);
    } else {
        // The place for the revenue stamp.
        d.AddLine(QStringLiteral("Line2"), 100, 3550, 1250, 3550);
        d.AddLine(QStringLiteral("Line3"), 100, 4750, 1250, 4750);
        d.AddLine(QStringLiteral("Line4"), 100, 3550, 100, 4750);
        d.AddLine(QStringLiteral("Line5"), 1250, 3550, 1250, 4750);
        Styled(d.AddLabel(QStringLiteral("Label4"), QStringLiteral("収入"), 200, 3900, 950, 240, AlignCenter), 9);
        Styled(d.AddLabel(QStringLiteral("Label14"), QStringLiteral("印紙"), 200, 4150, 950, 240, AlignCenter), 9);
    }
}

// Vouchers return at once and leave eof as it came, since their data control supplies the rows. A
// receipt has no such source: the first call reports a record and the second reports the end, so
// exactly one Detail prints.
void TailorTicketR::FetchData(bool& eof)
{
    if (!m_receipt) return;
    eof = m_fed;
    m_fed = true;
}

void TailorTicketR::ReportStart()
{
    // Both flags are cleared at each start, so a second run of the same object doesn't begin with
    // an old no-data result or, for a receipt, already at its end.
    m_noData = false;
    m_fed = false;
    SysCommon::SysCommonC2 parm;
    if (ParmConnection) parm.setConnection(ParmConnection);
    // Margins. Parameter 3130 is compared as text; 3241 counts as a number
    // when it is one (a value that is not leaves the margin at 0).
    if (m_card) {
        const QString p3130 = LayoutParm(parm, 3130).value_or(QString());
        // Only the exact texts "1" and "2" count; anything else, including a parameter that could
        // not be read, gives margins of 0. Even with the top margin of 280, R2 needs 8790 + 280 =
        // 9070 of the 9185 twips of paper.
        LeftMargin = p3130 == QLatin1String("1") ? 90 : p3130 == QLatin1String("2") ? 20 : 0;
        TopMargin = p3130 == QLatin1String("1") ? 180 : p3130 == QLatin1String("2") ? 280 : 0;
        BottomMargin = 0;
    } else {
        const std::optional<QString> p3241 = LayoutParm(parm, 3241);
        const std::optional<double> value = p3241 ? Common::NumericValue(*p3241) : std::nullopt;
        // The comparison is strict: "2" leaves the margin at 0 and "3" gives 200.
        LeftMargin = value && *value > 2 ? 200 : 0;
        TopMargin = 0;
        BottomMargin = m_receipt ? 200 : 0;
    }
    m_parm3200 = LayoutParm(parm, 3200).value_or(QString());
    // Read only for layouts that have payment rows or are receipts; Format looks at it only under
    // m_payment, so other vouchers don't depend on it.
    if (m_payment || m_receipt) m_parm3201 = LayoutParm(parm, 3201).value_or(QString());
}

// Runs on the texts already bound to the Detail controls and overwrites them just before printing.
// Field1 and Label6 are looked up by name and exist in every voucher layout.
void TailorTicketR::Format(Section& section)
{
    if (section.Kind() != SectionKind::Detail || m_receipt) return;
    // Amounts print "#,##0".
    for (const auto& c : section.Controls())
        if (MoneyColumns().contains(c->DataField)) {
            // Takes the value from the record, not from the control's text, so formatting never
            // works on an already formatted string. Null prints as blank, while a real zero prints
            // "0"; 12800 becomes "12,800".
            const QVariant v = Fields.value(c->DataField);
            c->Text = v.isNull() ? QString()
                                 : Common::Format(Common::Currency::CCur(Ado::Field::TextOf(v)), QStringLiteral("#,##0"));
        }
    // A customer recorded only as "上" (an unnamed customer) prints "様" alone.
    Control& name = section[QStringLiteral("Field1")];
    // Happens only when parameter 3200 is exactly "0". A parameter that could not be read is held
    // as an empty string and leaves the name as it is. The whole name must equal 上; a longer name
    // containing it is kept.
    if (m_parm3200 == QLatin1String("0") && name.Text == QStringLiteral("上")) name.Text.clear();
    if (m_payment && m_parm3201 == QLatin1String("1")) section[QStringLiteral("Label6")].Text = QStringLiteral("残高");
}

// The flag is set before the message and Unload, so it already holds while either of them runs.
// ReportStart clears it for the next run.
void TailorTicketR::NoData()
{
    m_noData = true;
    auto msg = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    msg->MSGDSP(QStringLiteral("11016"), 0, QString());
    Unload();
}

void TailorTicketR::KeyDown(int& keyCode, int shift)
{
    Q_UNUSED(shift);
    // Closes the report on this one key code, whatever the shift state. keyCode is passed on
    // unchanged in all cases.
    if (keyCode == 123) Unload();
}

} // namespace TailorTicketLib
