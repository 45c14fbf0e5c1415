/*
 * Lays out and fills three single-record reports: the warranty card, the customer chart and the
 * sales table. Each constructor places named controls at their design positions. ReportStart then
 * fits paper and offsets through setUpCard, empties the sample or earlier texts and writes the
 * values the caller has set, so those have to be set before the report runs. The warranty card
 * also reads the latest glasses history over a connection of its own; the other two make no
 * database reads here. Controls are found again by name, so the names in a constructor and in its
 * ReportStart must agree.
 */
#include "ListPrintR.h"

#include "ListPrintH2.h"

#include "Ado.h"
#include "ListPrintRead.h"
#include "Clock.h"
#include "ComError.h"
#include "Format.h"
#include "Kana.h"
#include "NumericText.h"
#include "Settings.h"
#include "Sjis.h"

namespace ListPrintApp {

using namespace Platform::Reports;

namespace {

// The family name is spelt with full-width letters and a half-width space, as Windows registers
// it.
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

Control& field(Section& s, const QString& name, double l, double t, double w, double h, double size)
{
    Control& c = s.AddField(name, l, t, w, h);
    c.Font.Name = kGothic;
    c.Font.Size = size;
    return c;
}

Control& label(Section& s, const QString& name, double l, double t, double w, double h, double size,
               int align = AlignLeft, const QString& caption = {})
{
    Control& c = s.AddLabel(name, caption, l, t, w, h, align);
    c.Font.Name = kGothic;
    c.Font.Size = size;
    return c;
}

void shape(Section& s, const QString& name, double l, double t, double w, double h)
{
    s.Add(ControlKind::Shape, name, l, t, w, h);
}

double settingNumber(const QString& key)
{
    const QString v = Platform::Settings::Customize(key, QStringLiteral("0.0")).trimmed();
    // A missing or non-numeric setting counts as 0. The pass through float keeps single precision,
    // so 0.1 is carried on as about 0.1000000015.
    return Common::IsNumeric(v) ? double(float(v.toDouble())) : 0.0;
}

void checkIndex(int index)
{
    // Callers count the address parts from 1 to 3, while the array behind them starts at 0.
    if (index < 1 || index > 3)
        throw Platform::ComError(9, QStringLiteral("インデックスが有効範囲にありません。"));
}

// A value of the recordset as a number, when it is one.
std::optional<double> number(const ListPrintRead::Rows& rs, const QString& name)
{
    // Null and non-numeric values give no result, which is different from 0: a sphere of 0 is
    // printed, a missing one is not.
    if (rs.IsNull(name)) return std::nullopt;
    const QString t = rs.Text(name);
    if (!Common::IsNumeric(t)) return std::nullopt;
    return t.toDouble();
}

} // namespace

CardOffsets ReadOffsets(const QString& hKey, const QString& vKey)
{
    CardOffsets o;
    // The sign is turned round: a setting of 2 gives -113.4 and makes the printed width smaller,
    // -2 gives +113.4 and makes it larger.
    o.h = -(settingNumber(hKey) * 567 / 10);
    // The 10 is added before doubling, so a setting of 0 already gives 1134, 1 gives 1247.4 and
    // -10 gives 0.
    o.v = (settingNumber(vKey) + 10) * 2 * 567 / 10;
    return o;
}

void CardReport::FetchData(bool& eof)
{
    // The flag's old value is handed out before it is set, so one record passes and every later
    // call reports the end.
    eof = m_fetched;
    m_fetched = true;
}

void CardReport::setUpCard(const QString& hKey, const QString& vKey, const QString& device, bool newOS)
{
    const CardOffsets o = ReadOffsets(hKey, vKey);
    // Taken before PrintWidth may grow below, so that the paper length is the design width plus
    // the offset once, not twice.
    const double designWidth = PrintWidth;
    Printer.PaperBin = 4;
    Printer.PaperSize = 256;
    Printer.PaperHeight = designWidth + o.h;
    // For the warranty card, 4320 high, a vertical setting of 0 gives 4320 + 1134 = 5454.
    Printer.PaperWidth = Detail().Height + o.v;
    Printer.Orientation = 2;
    if (newOS) Printer.DeviceName = device;
    // The page header serves as an empty band that pushes the card down. A negative offset leaves
    // it at its height of 0 and only shortens the paper.
    if (o.v > 0) PageHeader().Height = o.v;
    if (o.h > 0) PrintWidth += o.h;
    // The paper as it lies in landscape: the card's width across it.
    const QSizeF paper = Printer.OrientedSize();
    // Read and applied after paper size, orientation and device are set. With a horizontal offset
    // of -113.4 the warranty card's width is cut from 9696 to 9582.6.
    if (PrintWidth > paper.width()) PrintWidth = paper.width();
    // Header and detail together must fit on the page. At a vertical setting of -12 the offset is
    // -226.8, so the warranty card's detail is cut from 4320 to 4093.2.
    if (PageHeader().Height + Detail().Height > paper.height())
        Detail().Height = paper.height() - PageHeader().Height;
    hideDetailLines();
}

void CardReport::hideDetailLines()
{
    // The lines and shapes placed by the constructors mark what the stationery already carries.
    // They stay in the layout but do not print; fields and labels are untouched.
    for (const auto& c : Detail().Controls())
        if (c->Kind() == ControlKind::Line || c->Kind() == ControlKind::Shape) c->Visible = false;
}

// Works from the design size and not from the current one, so repeated calls do not add up. The
// size passed in has to match the one given in the constructor.
void CardReport::shrink(Control& c, double designSize, double points) { c.Font.Size = designSize - points; }

// Kept as the seven-character era form, or empty when the text is no date, which is what
// setBirthLabels expects.
void CardReport::setBirthday(const QString& v) { m_birthday = EraShortText(v); }

void CardReport::setAddress(int index, const QString& v)
{
    checkIndex(index);
    // Trimmed here, so that the joins in the reports put a single space between two filled parts.
    m_address[index - 1] = v.trimmed();
}

void CardReport::setBirthLabels()
{
    // Without a birthday the labels keep what they hold, so the reports empty them first. A text
    // such as "S450307" is split into "S45", "03" and "07".
    if (m_birthday.isEmpty()) return;
    (*this)[QStringLiteral("lbl_BirthYear")].Text = m_birthday.left(3);
    (*this)[QStringLiteral("lbl_BirthMonth")].Text = m_birthday.mid(3, 2);
    (*this)[QStringLiteral("lbl_BirthDay")].Text = m_birthday.right(2);
}

// 1 marks the woman, 2 the man, and any other value neither. Both marks are set on every call, so
// their state before it does not matter.
void CardReport::markSex(long sex)
{
    (*this)[QStringLiteral("lbl_Woman")].Visible = sex == 1;
    (*this)[QStringLiteral("lbl_Man")].Visible = sex == 2;
}

// ---------------------------------------------------------------- warranty card

ListPrintR1::ListPrintR1(const ListPrintH2& module, const QString& connectionString) : m(module)
{
    Name = QStringLiteral("保証記録カード");
    LeftMargin = RightMargin = TopMargin = BottomMargin = 0;
    PrintWidth = 9696;
    PageHeader().Height = 0;
    PageFooter().Height = 0;
    Section& d = Detail();
    d.Height = 4320;
    field(d, QStringLiteral("fld_KanjiNM"), 5355, 1050, 1725, 240, 9.75);
    label(d, QStringLiteral("lbl_BirthYear"), 7470, 1065, 420, 240, 9);
    label(d, QStringLiteral("lbl_BirthMonth"), 8175, 1065, 345, 240, 9);
    label(d, QStringLiteral("lbl_BirthDay"), 8805, 1065, 345, 240, 9);
    field(d, QStringLiteral("fld_Address"), 5355, 1485, 4215, 240, 9);
    label(d, QStringLiteral("lbl_BuyYear"), 6315, 1885, 420, 240, 9);
    label(d, QStringLiteral("lbl_BuyMonth"), 7095, 1885, 345, 240, 9);
    label(d, QStringLiteral("lbl_BuyDay"), 7815, 1885, 345, 240, 9);
    field(d, QStringLiteral("fld_PD_1"), 8895, 1890, 435, 240, 8.25);
    struct Col { const char* name; double left, width; };
    const Col cols[] = {{"SPH", 5530, 540}, {"CYL", 6075, 495}, {"AX", 6585, 405}, {"P", 7020, 465},
                        {"B", 7485, 420},   {"ADD", 7980, 495}, {"V", 8535, 405}};
    // Fourteen fields, two for each column: eye 1 in the upper row at 2370, eye 2 in the lower at
    // 2655. prs_FieldClear and prs_SetGlassesHistory build the same names, such as "fld_SPH_1", so
    // a change here has to be made there too.
    for (const Col& c : cols)
        for (int eye = 1; eye <= 2; ++eye)
            field(d, QStringLiteral("fld_%1_%2").arg(QLatin1String(c.name)).arg(eye), c.left, eye == 1 ? 2370 : 2655,
                  c.width, 240, 8.25);
    field(d, QStringLiteral("fld_StoreNM"), 2915, 2670, 2250, 240, 8.25);
    label(d, QStringLiteral("lbl_StoreTEL"), 2915, 2940, 1440, 240, 8.25);
    field(d, QStringLiteral("fld_FrameNM"), 5455, 2955, 4035, 240, 9);
    field(d, QStringLiteral("fld_LenzNM"), 5455, 3265, 4035, 240, 9);
    label(d, QStringLiteral("lbl_TantoNM"), 3090, 3270, 1905, 240, 8.25);
    // The rules of the stationery.
    shape(d, QStringLiteral("Shape1"), 4965, 1837, 4536, 1089);
    shape(d, QStringLiteral("Shape2"), 4965, 2912, 4536, 680);
    d.AddLine(QStringLiteral("Line1"), 4965, 1320, 9501, 1320);
    d.AddLine(QStringLiteral("Line2"), 4965, 1755, 9501, 1755);
    d.AddLine(QStringLiteral("Line3"), 4965, 2340, 9501, 2340);
    const double rules[] = {5520, 6070, 6580, 7015, 7480, 7975, 8530, 8890};
    // The eight upright rules become Line5 to Line12, and the three level ones after them Line13
    // to Line15.
    int n = 5;
    for (double x : rules) d.AddLine(QStringLiteral("Line%1").arg(n++), x, 2160, x, 2926);
    d.AddLine(QStringLiteral("Line%1").arg(n++), 4965, 2640, 9501, 2640);
    d.AddLine(QStringLiteral("Line%1").arg(n++), 4965, 2160, 9501, 2160);
    d.AddLine(QStringLiteral("Line%1").arg(n), 4965, 3250, 9501, 3250);
    // The card's reads wait as long as the database takes: no command
    // time-out.
    m_cn = std::make_unique<Ado::Connection>();
    m_cn->CommandTimeout = 0;
    // The report owns this connection, separate from the module's cn, and the history, goods and
    // prescription reads all go through it.
    m_cn->Open(connectionString);
}

ListPrintR1::~ListPrintR1() = default;


void ListPrintR1::ReportStart()
{
    setUpCard(QStringLiteral("List1_H"), QStringLiteral("List1_V"), QStringLiteral("保証書"), m.NewOS);
    // Must come before the filling steps: it empties the purchase date, colours and densities kept
    // in members as well as the controls.
    prs_FieldClear();
    prs_SetCustomer();
    // Without a customer key no history is read. The purchase date then stays empty, and no date
    // is printed even when it was asked for.
    if (m_uniqueKey) prs_SetGlassesHistory();
    if (m_printBuyDate) {
        if (const auto d = Common::ParseDateText(m_buyDate)) {
            // The Western date is cut by position: 5 March 2024 becomes "20240305" and then
            // "2024", "03" and "05".
            const QString s = d->toString(QStringLiteral("yyyyMMdd"));
            set(QStringLiteral("lbl_BuyYear"), s.left(4));
            set(QStringLiteral("lbl_BuyMonth"), s.mid(4, 2));
            set(QStringLiteral("lbl_BuyDay"), s.right(2));
        }
    }
}

void ListPrintR1::prs_FieldClear()
{
    for (const char* n : {"fld_StoreNM", "fld_KanjiNM", "fld_Address", "fld_PD_1", "fld_FrameNM", "fld_LenzNM",
                          "lbl_StoreTEL", "lbl_TantoNM", "lbl_BirthYear", "lbl_BirthMonth", "lbl_BirthDay",
                          "lbl_BuyYear", "lbl_BuyMonth", "lbl_BuyDay"})
        set(QLatin1String(n), {});
    for (const char* c : {"SPH", "CYL", "AX", "P", "B", "V", "ADD"})
        for (int eye = 1; eye <= 2; ++eye) set(QStringLiteral("fld_%1_%2").arg(QLatin1String(c)).arg(eye), {});
    m_colr1.clear();
    m_colr2.clear();
    m_nodo1.clear();
    m_nodo2.clear();
    m_buyDate.clear();
}

void ListPrintR1::prs_SetCustomer()
{
    set(QStringLiteral("fld_StoreNM"), m.StoreAdres3);
    set(QStringLiteral("lbl_StoreTEL"), m.StoreTel);
    Control& name = (*this)[QStringLiteral("fld_KanjiNM")];
    // LenB of the name chooses the size: up to 16 keeps 9.75 points, 17 and 18 give 8.75, 19 and
    // 20 give 7.75, and 21 or more 6.75 with the field raised by 30. It is measured before the
    // full-width spaces are replaced by ordinary ones.
    const int n = Common::LenB(m_kanjiName);
    if (n >= 21) {
        shrink(name, 9.75, 3);
        name.Top -= 30;
    } else if (n >= 19) shrink(name, 9.75, 2);
    else if (n >= 17) shrink(name, 9.75, 1);
    name.Text = QString(m_kanjiName).replace(QChar(u'　'), QChar(u' '));
    Control& addr = (*this)[QStringLiteral("fld_Address")];
    // The joining space is not counted: up to 44 keeps 9 points, 45 to 49 gives 8, and 50 or more
    // gives 7. The third address part is not printed on this card.
    const int len = Common::LenB(m_address[0] + m_address[1]);
    if (len >= 50) shrink(addr, 9, 2);
    else if (len >= 45) shrink(addr, 9, 1);
    addr.Text = QString(m_address[0] + u' ' + m_address[1]).replace(QChar(u'　'), QChar(u' '));
    setBirthLabels();
}

void ListPrintR1::prs_SetGlassesHistory()
{
    int historyNo = 0;
    {
        ListPrintRead::Rows rs = ListPrintRead::LatestGlassExamination(*m_cn, m_uniqueKey);
        // With no examination on record there is nothing further to look up, and the cleared lens,
        // frame and prescription fields stay blank.
        if (rs.Eof()) return;
        // The goods and prescription reads below are tied to this number; it stays 0 when the
        // column holds none.
        if (const auto h = number(rs, QStringLiteral("GLS_HISTORY_NO"))) historyNo = int(*h);
        if (!rs.IsNull(QStringLiteral("CHARGE_NM"))) set(QStringLiteral("lbl_TantoNM"), rs.Text(QStringLiteral("CHARGE_NM")));
        const QVariant exam = rs.Value(QStringLiteral("GLS_EXAM_DT"));
        // Ten characters hold the date without a time behind it. The date is stored in one fixed
        // form, which ReportStart parses again.
        if (const auto d = Common::ParseDateText(Ado::Field::TextOf(exam).left(10)))
            m_buyDate = d->toString(QStringLiteral("yyyy/MM/dd"));
        if (!rs.IsNull(QStringLiteral("GLS_LENS_COLR1"))) m_colr1 = rs.Text(QStringLiteral("GLS_LENS_COLR1")).trimmed();
        if (!rs.IsNull(QStringLiteral("GLS_LENS_COLR2"))) m_colr2 = rs.Text(QStringLiteral("GLS_LENS_COLR2")).trimmed();
        // Joins the two densities of one lens: 30 and 50 give "30/50", and one alone stands
        // without the slash. A part that is missing or formats to nothing adds neither text nor
        // slash.
        auto density = [&](const QString& a, const QString& b) {
            QString s;
            if (const auto v = number(rs, a)) s = Common::Format(*v, QStringLiteral("#"));
            if (const auto v = number(rs, b)) {
                const QString t = Common::Format(*v, QStringLiteral("#"));
                if (!s.isEmpty() && !t.isEmpty()) s += u'/';
                s += t;
            }
            return s;
        };
        m_nodo1 = density(QStringLiteral("GLS_LENS_NODO1"), QStringLiteral("GLS_LENS_NODO_UD1"));
        m_nodo2 = density(QStringLiteral("GLS_LENS_NODO2"), QStringLiteral("GLS_LENS_NODO_UD2"));
    }
    // Called after the colours and densities are read, since the lens name may take them in, and
    // before the prescription, whose early returns would otherwise leave the goods names
    // unprinted.
    prs_SetGoodsName(m_uniqueKey, historyNo);

    ListPrintRead::Rows rs = ListPrintRead::GlassPrescription(*m_cn, m_uniqueKey, historyNo);
    if (rs.Eof()) return;
    const auto kind = number(rs, QStringLiteral("GLS_KIND1"));
    // The prescription is printed only for kind 1; a missing kind or any other leaves these fields
    // blank.
    if (!kind || *kind != 1) return;
    struct Item { const char* column; const char* field; const char* format; bool zero; };
    // format empty: the value as it stands; zero: 0 prints too.
    const Item items[] = {{"GLS_S", "SPH", "+0.00;-0.00;+0.00", true}, {"GLS_C", "CYL", "+0.00;-0.00", false},
                          {"GLS_AX", "AX", "", false},                 {"GLS_P1", "P", "0.00", false},
                          {"GLS_B1", "B", "", false},                  {"GLS_SIGHT", "V", "0.00", false},
                          {"GLS_ADD", "ADD", "0.00", false}};
    for (const Item& it : items)
        for (int eye = 1; eye <= 2; ++eye) {
            // Column and field names differ but share the eye number: GLS_P1_2 goes to fld_P_2.
            const QString column = QStringLiteral("%1_%2").arg(QLatin1String(it.column)).arg(eye);
            const auto v = number(rs, column);
            // A missing value leaves the cleared field alone. Sphere is the one row that lets 0
            // through, as "+0.00"; a cylinder of 0 stays blank.
            if (!v || (!it.zero && *v == 0)) continue;
            set(QStringLiteral("fld_%1_%2").arg(QLatin1String(it.field)).arg(eye),
                *it.format ? Common::Format(*v, QLatin1String(it.format)) : rs.Text(column));
        }
    // The two eyes are added into one distance: 31.5 and 32 print as "63.5". A missing side counts
    // as 0, and a total of 0 prints nothing.
    double pd = 0;
    if (const auto v = number(rs, QStringLiteral("GLS_PD_1"))) pd = *v;
    if (const auto v = number(rs, QStringLiteral("GLS_PD_2"))) pd += *v;
    set(QStringLiteral("fld_PD_1"), pd == 0 ? QString() : Common::Format(pd, QStringLiteral("0.0")));
}

void ListPrintR1::prs_SetGoodsName(Common::CustomerKey key, int historyNo)
{
    // A goods kind that is not set up finds no line.
    auto usable = [](const QString& kind) { return !kind.trimmed().isEmpty() && Common::IsNumeric(kind); };
    QString s, right, left, other;
    int n = 0;
    if (usable(m.LensItemCD)) {
        ListPrintRead::Rows rs = ListPrintRead::GlassGoods(*m_cn, key, historyNo, m.LensItemCD.trimmed(), 2);
        for (; !rs.Eof(); rs.MoveNext()) {
            // Counts every line read, including those passed over below, so that the colour is
            // added only when the customer has a single lens line.
            ++n;
            const QString name = rs.Text(QStringLiteral("CSALE_GOODS_NM")).trimmed();
            const auto rl = number(rs, QStringLiteral("CSALE_RL_KBN"));
            // 1 selects the right lens, 2 the left, and a missing or different value the unmarked
            // one.
            QString* held = rl && *rl == 1 ? &right : rl && *rl == 2 ? &left : &other;
            // The first name for each side wins and later ones are skipped. "A" for the right and
            // "B" for the left give "R:A L:B"; a further right lens changes nothing.
            if (!held->isEmpty()) continue;
            *held = name;
            if (n > 1) s += u' ';
            s += (held == &right ? QStringLiteral("R:") : held == &left ? QStringLiteral("L:") : QString()) + name;
        }
    }
    // A single line gets colour and density behind it, each from lens 1 or, where that is empty,
    // from lens 2: "R:A" with "BR" and "30" becomes "R:A BR30". The space is chopped again when
    // both are empty. The cut to 38 comes afterwards, so a long name can push them off.
    if (n == 1) {
        const QString colour = m_colr1.isEmpty() ? m_colr2 : m_colr1;
        const QString density = m_nodo1.isEmpty() ? m_nodo2 : m_nodo1;
        s = s + u' ' + colour + density;
        while (s.endsWith(u' ')) s.chop(1);
    }
    set(QStringLiteral("fld_LenzNM"), Common::LeftB(s, 38));
    QString frame;
    if (usable(m.FrameKBN)) {
        ListPrintRead::Rows rs = ListPrintRead::GlassGoods(*m_cn, key, historyNo, m.FrameKBN.trimmed(), 1);
        // Only the first frame line is used. With none, or with no usable frame kind, the field is
        // written empty.
        if (!rs.Eof()) frame = rs.Text(QStringLiteral("CSALE_GOODS_NM")).trimmed();
    }
    set(QStringLiteral("fld_FrameNM"), Common::LeftB(frame, 44));
}

// ---------------------------------------------------------------- chart

ListPrintR2::ListPrintR2(const ListPrintH2& module) : m(module)
{
    Name = QStringLiteral("顧客カルテ");
    LeftMargin = RightMargin = TopMargin = BottomMargin = 0;
    PrintWidth = 11584;
    PageHeader().Height = 0;
    PageFooter().Height = 0;
    Section& d = Detail();
    d.Height = 7258;
    field(d, QStringLiteral("fld_KanaNM"), 960, 1290, 2835, 165, 9);
    field(d, QStringLiteral("fld_KanjiNM"), 960, 1515, 2835, 390, 9.75);
    // Both marks start hidden, and markSex shows at most one of them when the report starts.
    for (auto [name, top] : {std::pair{"lbl_Man", 1335}, std::pair{"lbl_Woman", 1560}}) {
        Control& c = label(d, QLatin1String(name), 4085, top, 375, 330, 11.25, AlignLeft, QStringLiteral("＝"));
        c.Font.Bold = true;
        c.Visible = false;
    }
    field(d, QStringLiteral("fld_ZipCD"), 4905, 855, 780, 195, 9);
    field(d, QStringLiteral("fld_Address1"), 5700, 855, 4755, 195, 10);
    field(d, QStringLiteral("fld_Address2"), 5700, 1110, 4740, 195, 10);
    label(d, QStringLiteral("lbl_BirthYear"), 5100, 1385, 405, 540, 9);
    label(d, QStringLiteral("lbl_BirthMonth"), 5775, 1385, 270, 540, 9);
    label(d, QStringLiteral("lbl_BirthDay"), 6285, 1385, 270, 540, 9);
    field(d, QStringLiteral("fld_HomeTel"), 7800, 1380, 1830, 255, 9);
    field(d, QStringLiteral("fld_OfficeTel"), 7800, 1680, 1830, 240, 9);
    shape(d, QStringLiteral("Shape1"), 720, 720, 3900, 1300);
    shape(d, QStringLiteral("Shape2"), 4800, 720, 5800, 1300);
    d.AddLine(QStringLiteral("Line1"), 720, 1260, 4620, 1260);
    d.AddLine(QStringLiteral("Line2"), 4800, 1320, 10600, 1320);
    d.AddLine(QStringLiteral("Line3"), 7700, 1320, 7700, 2020);
    d.AddLine(QStringLiteral("Line4"), 7700, 1660, 10600, 1660);
}

// A zip code that ZipText does not accept is stored as empty text, and the field then prints
// blank.
void ListPrintR2::setZipCode(const QString& v) { m_zip = ZipText(v); }

void ListPrintR2::ReportStart()
{
    setUpCard(QStringLiteral("List2_H"), QStringLiteral("List2_V"), QStringLiteral("カルテ"), m.NewOS);
    // Nothing of the design's sample texts prints.
    for (const char* n : {"fld_KanaNM", "fld_KanjiNM", "lbl_BirthYear", "lbl_BirthMonth", "lbl_BirthDay", "fld_ZipCD",
                          "fld_Address1", "fld_Address2", "fld_HomeTel", "fld_OfficeTel"})
        (*this)[QLatin1String(n)].Text.clear();

    (*this)[QStringLiteral("fld_KanaNM")].Text = m_kanaName;
    (*this)[QStringLiteral("fld_KanjiNM")].Text = m_kanjiName;
    markSex(m_sex);
    setBirthLabels();
    (*this)[QStringLiteral("fld_ZipCD")].Text = m_zip;
    // The first two parts share the upper line while their joined LenB is at most 40, with the
    // third below. Otherwise the first stands alone and the second and third share the lower line.
    const QString joined = m_address[0] + u' ' + m_address[1];
    Control& a1 = (*this)[QStringLiteral("fld_Address1")];
    Control& a2 = (*this)[QStringLiteral("fld_Address2")];
    if (Common::LenB(joined) <= 40) {
        a1.Text = joined;
        a2.Text = m_address[2];
    } else {
        a1.Text = m_address[0];
        a2.Text = m_address[1] + u' ' + m_address[2];
    }
    for (Control* c : {&a1, &a2}) {
        // Each line is measured by itself after the split: up to 48 keeps 10 points, 49 to 52
        // gives 9, 53 to 58 gives 8, and longer text 7.
        const int len = Common::LenB(c->Text);
        if (len > 58) shrink(*c, 10, 3);
        else if (len > 52) shrink(*c, 10, 2);
        else if (len > 48) shrink(*c, 10, 1);
    }
    (*this)[QStringLiteral("fld_HomeTel")].Text = m_homeTel;
    (*this)[QStringLiteral("fld_OfficeTel")].Text = m_officeTel;
}

// ---------------------------------------------------------------- sales table

ListPrintR3::ListPrintR3(const ListPrintH2& module) : m(module)
{
    Name = QStringLiteral("売上表");
    LeftMargin = RightMargin = TopMargin = BottomMargin = 0;
    PrintWidth = 15168;
    PageHeader().Height = 0;
    PageFooter().Height = 0;
    Section& d = Detail();
    d.Height = 6124;
    label(d, QStringLiteral("lbl_StoreCD"), 9900, 495, 470, 300, 9.75, AlignCenter);
    const char* digits[] = {"lbl_DateY1", "lbl_DateY2", "lbl_DateM1", "lbl_DateM2", "lbl_DateD1", "lbl_DateD2"};
    // One box for each digit, 255 apart, from 10470 to 11745. ReportStart fills them through the
    // same list of names in the same order.
    for (int i = 0; i < 6; ++i) label(d, QLatin1String(digits[i]), 10470 + 255 * i, 495, 235, 300, 9.75, AlignCenter);
    field(d, QStringLiteral("fld_KanaNM"), 6135, 795, 3225, 150, 8.25);
    field(d, QStringLiteral("fld_KanjiNM"), 6135, 975, 3225, 285, 9.75);
    // These marks are not hidden here as they are on the chart; markSex sets both in ReportStart
    // before anything prints.
    for (auto [name, left] : {std::pair{"lbl_Man", 9765}, std::pair{"lbl_Woman", 9975}}) {
        Control& c = label(d, QLatin1String(name), left, 960, 270, 195, 9, AlignLeft, QStringLiteral("＝"));
        c.Font.Bold = true;
    }
    for (auto [name, left, width] : {std::tuple{"lbl_BirthYear", 10335, 645}, std::tuple{"lbl_BirthMonth", 11205, 300},
                                     std::tuple{"lbl_BirthDay", 11685, 300}})
        label(d, QLatin1String(name), left, 1000, width, 210, 9, AlignRight).ForeColor = Qt::white;
    field(d, QStringLiteral("fld_ZipCD"), 6135, 1305, 6330, 210, 9.75);
    field(d, QStringLiteral("fld_Address"), 6135, 1515, 6330, 210, 9.75);
    label(d, QStringLiteral("fld_HomeTel"), 13005, 1530, 1365, 195, 9);
    d.AddLine(QStringLiteral("Line1"), 5381, 1164, 12298, 1164);
    d.AddLine(QStringLiteral("Line2"), 12565, 1164, 14833, 1164);
    d.AddLine(QStringLiteral("Line3"), 5381, 1674, 12298, 1674);
    d.AddLine(QStringLiteral("Line4"), 12565, 1689, 14833, 1689);
    d.AddLine(QStringLiteral("Line8"), 10479, 398, 10479, 750);
    d.AddLine(QStringLiteral("Line9"), 10995, 405, 10995, 750);
    d.AddLine(QStringLiteral("Line10"), 11505, 405, 11505, 750);
    d.AddLine(QStringLiteral("Line11"), 12015, 405, 12015, 750);
    d.AddLine(QStringLiteral("Line12"), 10410, 405, 10410, 750);
    shape(d, QStringLiteral("Shape1"), 5381, 1935, 7326, 2081);
    shape(d, QStringLiteral("Shape2"), 885, 285, 4241, 845);
    shape(d, QStringLiteral("Shape3"), 885, 1164, 4241, 2041);
    shape(d, QStringLiteral("Shape4"), 885, 3222, 4241, 1503);
    shape(d, QStringLiteral("Shape5"), 885, 4781, 4241, 1021);
    shape(d, QStringLiteral("Shape6"), 9900, 398, 3034, 352);
    shape(d, QStringLiteral("Shape7"), 5392, 4299, 4678, 1701);
    shape(d, QStringLiteral("Shape8"), 10683, 4169, 2041, 1837);
}

// Converted on entry to full-width katakana, so the report prints one form whichever kana the
// caller passes.
void ListPrintR3::setKanaName(const QString& v) { m_kanaName = Common::StrConv(v, Common::vbWide | Common::vbKatakana); }
void ListPrintR3::setZipCode(const QString& v) { m_zip = ZipText(v); }

void ListPrintR3::ReportStart()
{
    setUpCard(QStringLiteral("List3_H"), QStringLiteral("List3_V"), QStringLiteral("売上表"), m.NewOS);
    for (const char* n : {"fld_KanjiNM", "fld_ZipCD", "fld_Address", "fld_HomeTel", "lbl_BirthYear", "lbl_BirthMonth",
                          "lbl_BirthDay", "lbl_StoreCD", "lbl_DateY1", "lbl_DateY2", "lbl_DateM1", "lbl_DateM2",
                          "lbl_DateD1", "lbl_DateD2"})
        (*this)[QLatin1String(n)].Text.clear();

    (*this)[QStringLiteral("lbl_StoreCD")].Text = m_storeCode;
    Control& kana = (*this)[QStringLiteral("fld_KanaNM")];
    // Only the setting "1" shows the kana name; a missing setting counts as "0" and hides it. The
    // text is assigned either way, which is why the field is not in the list cleared above.
    kana.Visible = Platform::Settings::Customize(QStringLiteral("Uri_Kana_Disp"), QStringLiteral("0")) == u"1";
    kana.Text = m_kanaName;
    (*this)[QStringLiteral("fld_KanjiNM")].Text = m_kanjiName;
    markSex(m_sex);
    setBirthLabels();
    Control& line1 = (*this)[QStringLiteral("fld_ZipCD")];
    Control& line2 = (*this)[QStringLiteral("fld_Address")];
    const QString joined = m_address[0] + u' ' + m_address[1];
    // Without a zip code the address moves up: whole on the first line while its LenB is at most
    // 60, else one part on each line. With one, the code takes the first line and the joined
    // address the second, whatever its length. The third part is not used.
    if (m_zip.isEmpty()) {
        if (Common::LenB(joined) <= 60) line1.Text = joined;
        else {
            line1.Text = m_address[0];
            line2.Text = m_address[1];
        }
    } else {
        line1.Text = QStringLiteral("〒") + m_zip;
        line2.Text = joined;
    }
    for (Control* c : {&line1, &line2}) {
        // Up to 60 keeps 9.75 points, 61 to 70 gives 8.75 and longer text 7.75. This is what makes
        // room for a long joined address below a zip code.
        const int len = Common::LenB(c->Text);
        if (len > 70) shrink(*c, 9.75, 2);
        else if (len > 60) shrink(*c, 9.75, 1);
    }
    (*this)[QStringLiteral("fld_HomeTel")].Text = m_homeTel;
    if (m_printBuyDate) {
        // Today's date is printed here, not the date of a purchase. 5 March 2024 becomes "240305",
        // and its six digits go into the boxes one by one.
        const QString d = Common::Clock::Today().toString(QStringLiteral("yyMMdd"));
        const char* digits[] = {"lbl_DateY1", "lbl_DateY2", "lbl_DateM1", "lbl_DateM2", "lbl_DateD1", "lbl_DateD2"};
        for (int i = 0; i < 6; ++i) (*this)[QLatin1String(digits[i])].Text = d.mid(i, 1);
    }
}

} // namespace ListPrintApp
