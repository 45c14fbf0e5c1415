/*
 * Prints two vouchers for a shop slip: the sale slip or tailoring card through PrintReport, and a
 * receipt for a cash deposit through PrintReport_Ryosyu. Both open a connection into m_cn, choose
 * a layout from system parameters and the company setting, fill the report's controls, and pass
 * the report to output, which shows or prints it. The slip objects, InqNo and the other public
 * values must be set beforehand. For the first voucher PRFgetdata also saves a work row keyed by
 * terminal, which the report reads as its data source; the receipt gets its texts straight from
 * prf_RyosyuData. Both data steps return 0 when the report may run, and the connection is closed
 * at the end of the job.
 */
#include "TailorTicket.h"

#include "TailorTicketR.h"

#include "Clock.h"
#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "ErrorReport.h"
#include "Format.h"
#include "MasterLib.h"
#include "MasterRecords.h"
#include "MousePointer.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "ShopDatabase.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "SysValues.h"
#include "VoucherRead.h"

#include <QHash>

#include <optional>

namespace TailorTicketLib {

using Common::Currency;
using Platform::Reports::Control;

namespace {

const QString kDataSource = QStringLiteral("TailorTicket.TailorTicketC1.PRFgetdata");
const QString kReceiptSource = QStringLiteral("TailorTicket.TailorTicketC1.PrintReport_Ryosyu");
const QString kDevice = QStringLiteral("お仕立券");

// A row the voucher needs is not there: a failure of its own, no error was
// raised.
struct MissingRow {};

// The error being handled, for the box: none for a missing row.
Platform::ComError CaughtError()
{
    try {
        // The bare throw raises the exception in flight again so that its type can be sorted here.
        // With none in flight it would end the program through std::terminate, so call this only
        // from inside a catch block.
        throw;
    } catch (const MissingRow&) {
        return Platform::ComError(0, QString());
    } catch (...) {
        return Runtime::CaughtError(kDataSource);
    }
}

std::shared_ptr<SysCommon::SysCommonC1> Messages()
{
    return Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
}

// The system parameters, made by their name, read on the voucher's
// connection.
std::shared_ptr<SysCommon::SysCommonC2> Parameters(Ado::Connection* cn)
{
    auto parameters = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
    parameters->setConnection(cn);
    return parameters;
}

// A parameter's value text, or nothing when it does not exist. Parameters
// that cannot be read raise to the caller.
std::optional<QString> Parm(SysCommon::SysCommonC2& parm, qint16 number)
{
    // Any result other than 0 counts as not existing. The text is fetched right after its own
    // read, because one SysCommonC2 object serves several parameter numbers in turn.
    if (parm.GetSysParmOrRaise(number) != 0) return std::nullopt;
    return parm.NAIYO();
}

// A parameter read as a number: nothing when it does not exist; a value
// that is not a number raises type mismatch to the caller.
std::optional<double> ParmNumber(SysCommon::SysCommonC2& parm, qint16 number)
{
    const std::optional<QString> text = Parm(parm, number);
    if (!text) return std::nullopt;
    return Common::CDbl(*text);
}

// NonZero and Zero are not opposites: a parameter that does not exist makes both false. So
// !NonZero covers missing as well as 0, while Zero asks for a 0 that is really there.
bool NonZero(const std::optional<double>& v) { return v && *v != 0; }
bool Zero(const std::optional<double>& v) { return v && *v == 0; }

// A master text: Null reads as empty text, blanks trimmed.
QString Txt(const MasterRecords::Rows& rs, const QString& name)
{
    return rs.IsNull(name) ? QString() : rs.Text(name).trimmed();
}

// A slip object the caller did not hand over: error 91, as an unset
// object reference.
template <class T>
const T& Given(const std::shared_ptr<T>& p, const char* /*what*/)
{
    // Raising here turns an unset slip object into an ordinary error that the catch blocks of the
    // data steps can put in the box. The reference returned points into the caller's object, so
    // that must stay set while it is used.
    if (!p)
        throw Platform::ComError(Platform::errObjectNotSet, Platform::ObjectNotSetText(),
                                 QStringLiteral("TailorTicket.TailorTicketC1"));
    return *p;
}

// Groups thousands and keeps a single zero: 1234567 becomes 1,234,567 and 0 becomes 0.
QString Money(Currency amount) { return Common::Format(amount, QStringLiteral("#,##0")); }

enum class Group { Sale, Order, None };

// Sorts the business code into the kind of voucher. A code in neither list gives None, which makes
// PRFgetdata stop with 1 before any reading; prf_RyosyuData only asks whether the group is Sale,
// so there None is handled like Order.
Group GroupOf(qint32 gyoumu)
{
    switch (gyoumu) {
    case 1: case 3: case 4: case 23: case 24: return Group::Sale;
    case 2: case 7: return Group::Order;
    default: return Group::None;
    }
}

} // namespace

// An empty name falls back to this machine's terminal name. The name keys the work row, so
// WorkSource and PRFgetdata must both see the same m_terminal for the report to find what was
// written.
TailorTicketC1::TailorTicketC1(const QString& terminal)
    : m_terminal(terminal.isEmpty() ? Outside::TerminalName() : terminal)
{
}

TailorTicketC1::~TailorTicketC1() = default;

QString TailorTicketC1::WorkSource() const
{
    return VoucherRead::WorkSource(m_terminal);
}

QString TailorTicketC1::prf_AnsiMidB(const QString& text, int start, int count)
{
    // A double-byte character cut by either end is left out.
    return Common::MidB(text, start, count);
}

// Returns 0 with m_cn holding the new connection, or -1 after message 11004 has been shown.
// Callers must stop on -1, because the steps that follow use m_cn without checking it.
int TailorTicketC1::prf_DBconnect()
{
    Runtime::OwnConnection own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own) {
        Messages()->MSGDSP(QStringLiteral("11004"), 0, QString());
        return -1;
    }
    m_cn = std::move(own.connection);
    return 0;
}

void TailorTicketC1::prf_Close()
{
    m_cn.reset();
}

// The box names the error raised (number 0: none, a row that was not
// there).
void TailorTicketC1::failed(const QString& source, const Platform::ComError& error)
{
    auto msg = Messages();
    if (m_cn && m_cn->errors().Count() > 0) {
        msg->setErrObject(error);
        msg->DBERRDSP(QStringLiteral("11010"), m_cn->errors(), 0, source);
    } else {
        msg->MSGDSP(QStringLiteral("11010"), 0, source);
    }
}

// Runs the finished report and delivers it. Control texts and printer settings must be in place
// before the call, as Run builds the pages from them. A report without data or pages ends here,
// neither shown nor printed.
void TailorTicketC1::output(TailorTicketR& report)
{
    BeforeRun(report);
    report.Run();
    if (report.NoDataShown() || report.pages().Count() == 0) return;
    // The order's card and its delivery's slip share the inquiry number:
    // the heading tells them apart.
    report.FileTitle = report[QStringLiteral("lblMidashi")].Text + u' ' + InqNo;
    // The value 1 opens the report on screen; every other value sends it to the printer.
    if (Print_Flag == 1)
        report.Show(nullptr);
    else
        report.PrintReport(false);
}

void TailorTicketC1::PrintReport()
{
    // Cleared first so that a failed connection does not leave the layout name of an earlier print
    // behind.
    m_layoutName.clear();
    if (prf_DBconnect() == -1) return;
    const auto parameters = Parameters(m_cn.get());
    SysCommon::SysCommonC2& parm = *parameters;
    const std::optional<double> p3240 = ParmNumber(parm, 3240);
    const std::optional<double> p3070 = ParmNumber(parm, 3070);
    QString layout;
    // Parameters 3240 and 3070 pick the layout family, with missing counting as 0. If 3240 is off,
    // 3070 decides between R2 and R1. If only 3240 is on it is the R3 family, and if both are on
    // it is R6 for one company and the R4 family for the others. The _1 variants need 3291 to
    // exist and be 0: with 3240 = 1, 3070 = 0 and 3291 missing, the result is TailorTicketR3, not
    // R3_1.
    if (!NonZero(p3240)) {
        layout = NonZero(p3070) ? QStringLiteral("TailorTicketR2") : QStringLiteral("TailorTicketR1");
    } else if (!NonZero(p3070)) {
        layout = Zero(ParmNumber(parm, 3291)) ? QStringLiteral("TailorTicketR3_1") : QStringLiteral("TailorTicketR3");
    } else if (Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000008")) {
        layout = QStringLiteral("TailorTicketR6");
    } else {
        layout = Zero(ParmNumber(parm, 3291)) ? QStringLiteral("TailorTicketR4_1") : QStringLiteral("TailorTicketR4");
    }
    m_layoutName = layout;
    auto report = std::make_unique<TailorTicketR>(layout);
    // PRFgetdata reads m_paymentLayout and m_stampThreshold, so both are settled before it is
    // called. If parameter 3090 is missing or cannot be parsed as money, the threshold keeps the
    // value it already had.
    m_paymentLayout = report->IsPaymentLayout();
    if (const std::optional<QString> p3090 = Parm(parm, 3090))
        if (const std::optional<Currency> v = Currency::Parse(*p3090)) m_stampThreshold = *v;

    report->Caption = QStringLiteral("販売サブシステム[お仕立て券発行]");
    // The source is only named at this point. The terminal's row is written later by PRFgetdata,
    // and output runs the report after that row has been committed.
    report->setDataSource(QStringLiteral("Data_TailorTicket_1"), m_cn.get(), WorkSource());
    report->ParmConnection = m_cn.get();
    report->Printer.PaperBin = 4;
    report->Printer.PaperSize = 256;
    report->Printer.PaperHeight = 9185;
    report->Printer.PaperWidth = 4819;
    report->Printer.DeviceName = kDevice;
    report->Printer.Orientation = 1;

    // Only 0 leads to output. 1 means the business code belongs to no voucher, and -1 means the
    // error box has already been shown.
    if (PRFgetdata(*report) == 0) output(*report);
    // The report holds a plain pointer to the connection, so it is destroyed before prf_Close lets
    // the connection go.
    report.reset();
    prf_Close();
}

// Fills the controls of r first and writes the work row last, so a failure while gathering data
// leaves the terminal's previous row untouched. Returns 0 when ready, 1 when the business code has
// no voucher and -1 after a reported error; with the last two the half-filled report must not be
// run.
qint16 TailorTicketC1::PRFgetdata(TailorTicketR& r)
{
    std::optional<Platform::Hourglass> hourglass(std::in_place);
    const Group group = GroupOf(m_gyoumu);
    if (group == Group::None) return 1;
    const bool r6 = r.Name == QLatin1String("TailorTicketR6");
    const bool r2 = r.Name == QLatin1String("TailorTicketR2");
    try {
        const auto h = Given(TranH, "TranH").Item(1);
        const SaleTranLib::SaleTranC3& lines = Given(TranM, "TranM");
        const QString termcd = Platform::Settings::Common(QStringLiteral("termcd"));

        // Shop of this terminal.
        QString storeName, telNo;
        {
            MasterRecords::Rows rs = MasterRecords::VoucherStore(*m_cn, termcd);
            if (rs.Eof()) throw MissingRow{};
            // left counts characters, not bytes as prf_AnsiMidB does: 12 are kept on R6 and 10 on
            // the other layouts.
            storeName = Txt(rs, QStringLiteral("STORE_NM")).left(r6 ? 12 : 10);
            telNo = QStringLiteral("TEL：") + Txt(rs, QStringLiteral("TEL_NO"));
            if (r6) {
                QString address;
                if (!rs.IsNull(QStringLiteral("ADRES1"))) address += Txt(rs, QStringLiteral("ADRES1"));
                if (!rs.IsNull(QStringLiteral("ADRES2")))
                    address += QStringLiteral("\r\n") + Txt(rs, QStringLiteral("ADRES2"));
                r[QStringLiteral("lbl_ADRS")].Text = address;
            }
        }
        // Staff member in charge, by the code as the slip's staff field
        // looked it up (a number kept short names its seven-digit code).
        QString staffName;
        {
            MasterRecords::Rows rs = MasterRecords::VoucherStaff(*m_cn, h->TANTOU_CD);
            if (rs.Eof()) throw MissingRow{};
            staffName = Txt(rs, QStringLiteral("CHARGE_NM")).left(7);
        }

        // Print stamp.
        const QDateTime now = Common::Clock::Now();
        r[QStringLiteral("WK_HT_DATE")].Text = now.toString(QStringLiteral("yyyy年MM月dd日"));
        if (!r6) r[QStringLiteral("WK_HT_TIME")].Text = now.toString(QStringLiteral("hh:mm"));

        // Heading.
        const auto parameters = Parameters(m_cn.get());
        SysCommon::SysCommonC2& parm = *parameters;
        // A parameter that is missing or empty gives way to the fixed heading. The value is not
        // trimmed, so one made of blanks counts as a text and is used.
        auto heading = [&](qint16 number, const QString& fallback) {
            const std::optional<QString> v = Parm(parm, number);
            return v && !v->isEmpty() ? *v : fallback;
        };
        auto show = [&](std::initializer_list<const char*> names, bool visible) {
            for (const char* n : names) r[QString::fromUtf8(n)].Visible = visible;
        };
        if (group == Group::Sale) {
            r[QStringLiteral("lblMidashi")].Text = heading(3301, QStringLiteral("お買上票／保証書"));
            r[QStringLiteral("lblOwatashi")].Text = QStringLiteral("お渡し日");
            if (m_paymentLayout) show({"lblRuikei", "fldRuikei", "lblRukeiEn"}, true);
        } else {
            r[QStringLiteral("lblMidashi")].Text = heading(3300, QStringLiteral("お仕立てカード"));
            r[QStringLiteral("lblOwatashi")].Text = QStringLiteral("お渡し予定日");
            if (m_paymentLayout) show({"lblRuikei", "fldRuikei", "lblRukeiEn"}, false);
        }

        // Receipt block of R6 (sale group).
        auto rate = [] {
            Outside::SysValues values;
            values.LoadValues();
            return values.TaxRate();
        };
        // Takes the tax out of an amount that includes it. Adding 0.9 before cutting the decimals
        // rounds up, except that a fraction under a tenth is dropped: 1,000 at 8% is 925.93,
        // becomes 926.83 and gives 926. An exact 1,080 stays 1,000. The parameter r is the rate
        // here and hides the report r.
        auto net = [](double amount, double r) { return Common::Fix(amount / (1 + r) + 0.9); };
        double netPaid = 0;
        bool taxMarkIncluded = false, taxMarkOther = false;
        if (r6 && group == Group::Order) {
            // A tailoring card is no receipt: the money block of the layout
            // (sample amounts) stays off the card; the shop block names the
            // company as on a sale.
            r[QStringLiteral("lbl_Syamei")].Text = QStringLiteral("メガネのルミナ");
            show({"lbl_NYUKIN", "Line22", "Line23", "Label22", "lbl_TAX", "lbl_CREDIT", "lbl_oazukari", "lbl_otsuri",
                  "lbl_oazukarinm", "lbl_otsurinm"},
                 false);
        }
        // On R6 both branches below replace the heading taken from parameter 3301: one text when
        // money came in with this slip, another when none did.
        if (r6 && group == Group::Sale) {
            r[QStringLiteral("lbl_Syamei")].Text = QStringLiteral("メガネのルミナ");
            // The controls for cash handed over and change start hidden and come back further down
            // only when the slip has cash and Oazukari is above zero.
            show({"lbl_oazukari", "lbl_otsuri", "lbl_oazukarinm", "lbl_otsurinm"}, false);
            if (h->IN_MNY > Currency()) {
                r[QStringLiteral("lblMidashi")].Text = QStringLiteral("お買上票／領収書");
                // The backslash shows as a yen sign in many Japanese fonts.
                r[QStringLiteral("lbl_NYUKIN")].Text = QStringLiteral("\\ ") + Money(h->IN_MNY);
                if (h->TAX_MNY > Currency()) {
                    for (const auto& line : lines) {
                        if (Common::Val(line->MEISAI_CD) > 10) continue;
                        if (line->TAX_KBN == QLatin1String("2")) taxMarkIncluded = true;
                        else taxMarkOther = true;
                    }
                    if (taxMarkIncluded && taxMarkOther) {
                        show({"Label22", "lbl_TAX"}, false);
                    } else {
                        // If the money received equals total plus tax, the slip's own tax is
                        // printed; otherwise the tax contained in the part paid is worked out.
                        // With a total of 10,000 and tax of 800, paying 10,800 prints 800, while
                        // paying 5,400 at 8% gives a net of 5,000 and prints 400.
                        const Currency tax = h->IN_MNY == h->TAX_MNY + h->TOTAL_MNY
                                                 ? h->TAX_MNY
                                                 : h->IN_MNY - Currency::FromDouble(net(h->IN_MNY.ToDouble(), rate()));
                        r[QStringLiteral("lbl_TAX")].Text = Money(tax) + QStringLiteral("円");
                    }
                } else {
                    r[QStringLiteral("lbl_TAX")].Text = QStringLiteral("0円");
                }
                if (h->INCASH_MNY > Currency() && Oazukari > Currency()) {
                    r[QStringLiteral("lbl_oazukari")].Text = Money(Oazukari) + QStringLiteral("円");
                    r[QStringLiteral("lbl_otsuri")].Text = Money(Otsuri) + QStringLiteral("円");
                    show({"lbl_oazukari", "lbl_otsuri", "lbl_oazukarinm", "lbl_otsurinm"}, true);
                }
                r[QStringLiteral("lbl_CREDIT")].Visible = false;
                std::optional<double> taxRate;
                for (const auto& line : lines) {
                    // Adds up the net amounts that are held against the stamp threshold. Codes 71
                    // and 76 always count; 75 counts only for the listed NYUKIN_MOTO values, and
                    // for others it turns on lbl_CREDIT instead. Each line is rounded on its own:
                    // three lines of 100 at 8% give 93 each, 279 together, where a single line of
                    // 300 would give 278.
                    const bool cardOrOther = line->MEISAI_CD == QLatin1String("75");
                    if (cardOrOther) {
                        const int from = line->NYUKIN_MOTO;
                        if (from == 4 || from == 6 || from == 8 || from == 10 || from == 13) {
                            if (!taxRate) taxRate = rate();
                            netPaid += net(line->SELL_MNY.ToDouble(), *taxRate);
                        } else {
                            r[QStringLiteral("lbl_CREDIT")].Visible = true;
                        }
                    } else if (line->MEISAI_CD == QLatin1String("71") || line->MEISAI_CD == QLatin1String("76")) {
                        if (!taxRate) taxRate = rate();
                        netPaid += net(line->SELL_MNY.ToDouble(), *taxRate);
                    }
                }
            } else {
                r[QStringLiteral("lblMidashi")].Text = QStringLiteral("お買上票");
                show({"lbl_NYUKIN", "Line22", "Line23", "Label22", "lbl_TAX", "lbl_CREDIT", "lineInshi", "lblInshi1",
                      "lblInshi2", "lblInshi3"},
                     false);
                // With the money block hidden, the detail is shortened and the remaining shop
                // controls are moved up into it. The height and the tops belong together, so
                // change them as a set.
                r.Detail().Height = 5840;
                const std::pair<const char*, double> tops[] = {
                    {"lbl_Syamei", 4020}, {"Field4", 4260},        {"lbl_ADRS", 4500},    {"Field5", 4920},
                    {"lbl_Chargemei", 5160}, {"Field3", 5160},     {"BAR_ADDRESS", 4245}, {"Field37", 4905},
                };
                for (const auto& [name, top] : tops) r[QString::fromUtf8(name)].Top = top;
            }
        }

        // Stamp-duty statement.
        if (m_paymentLayout) {
            // The statement starts hidden and blank, and is switched on only if the amount reaches
            // the threshold.
            r[QStringLiteral("lineInshi")].Visible = false;
            for (int i = 1; i <= 3; ++i) {
                Control& c = r[QStringLiteral("lblInshi%1").arg(i)];
                c.Text.clear();
                c.Visible = false;
            }
            // R6 compares the net sum from the loop above, the other layouts the cash as received.
            // On an R6 card, or an R6 sale without incoming money, the sum is still 0, so no
            // statement appears while the threshold is above zero. An amount equal to the
            // threshold does print.
            const double compared = r6 ? netPaid : h->INCASH_MNY.ToDouble();
            const double threshold = m_stampThreshold.ToDouble();
            bool prints = compared >= threshold;
            // The threshold with tax is money: 30,000 at 8% is 32,400 exactly.
            if (prints && r6 && taxMarkIncluded && taxMarkOther)
                prints = h->INCASH_MNY >= m_stampThreshold.Times(1 + rate());
            if (prints) {
                if (const std::optional<QString> name = VoucherRead::StampOfficeName(*m_cn, termcd)) {
                    // The cuts are made in bytes, two for each double-byte character. An office
                    // name of five such characters fills its 10 bytes, and with 6 bytes before it
                    // and 12 after it the sentence is 28 bytes long, which splits exactly into two
                    // labels of 14. Changing the fixed words or the limit of 10 shifts that split.
                    const QString office = prf_AnsiMidB(*name, 1, 10);
                    const QString s = QStringLiteral("につき") + office + QStringLiteral("税務署承認済");
                    r[QStringLiteral("lblInshi1")].Text = QStringLiteral("印紙税申告納付");
                    r[QStringLiteral("lblInshi2")].Text = prf_AnsiMidB(s, 1, 14);
                    r[QStringLiteral("lblInshi3")].Text = prf_AnsiMidB(s, 15, 14);
                }
                show({"lineInshi", "lblInshi1", "lblInshi2", "lblInshi3"}, true);
            }
        }

        // Goods rows.
        const QString goodsKind =
            h->GOODS_KBN == QLatin1String("1") || h->GOODS_KBN == QLatin1String("2") ? h->GOODS_KBN : QStringLiteral("3");
        // Row numbers start at 1 to match the control names, so index 0 of both arrays stays
        // unused.
        QString goods[6];
        QString captions[5];
        int used = 0;
        if (goodsKind == QLatin1String("1")) {
            goods[1] = h->LNS_NAME; goods[2] = h->FRM_NAME; goods[3] = h->OTH_NAME;
            captions[1] = QStringLiteral("レンズ"); captions[2] = QStringLiteral("フレーム"); captions[3] = QStringLiteral("その他");
            show({"lblMeiline1", "lblMeiline2"}, true);
            // used is the last row that the slip lines may not overwrite, not the number of rows
            // filled. Here row 3 already holds OTH_NAME, but the first line with code 4 or 9
            // replaces it.
            used = 2;
        } else if (goodsKind == QLatin1String("2")) {
            goods[1] = h->LNS_NAME; goods[2] = h->OTH_NAME;
            captions[1] = QStringLiteral("レンズ"); captions[2] = QStringLiteral("その他");
            show({"lblMeiline1"}, true);
            show({"lblMeiline2"}, false);
            used = 1;
        } else {
            goods[1] = h->OTH_NAME;
            captions[1] = QStringLiteral("その他");
            show({"lblMeiline1", "lblMeiline2"}, false);
        }
        for (int i = 1; i <= 4; ++i) r[QStringLiteral("lblGoodsnm%1").arg(i)].Text = captions[i];
        // Only R2 and R6 have lblGoodsnm5 touched and take a fifth goods row.
        const bool fifth = r2 || r6;
        if (fifth) r[QStringLiteral("lblGoodsnm5")].Text.clear();
        const int lastRow = fifth ? 5 : 4;
        for (const auto& line : lines) {
            const double code = Common::Val(line->MEISAI_CD);
            if (code != 4 && code != 9) continue;
            // Lines beyond the last row are left off the voucher. For goods kind 1 on a four-row
            // layout, the first two matching lines land in rows 3 and 4 and a third is not
            // printed.
            if (used + 1 > lastRow) break;
            ++used;
            goods[used] = line->GOODS_NAME;
        }

        // Warranty texts.
        QStringList texts;
        {
            // The texts depend on both the voucher group and the goods kind. If none are found the
            // voucher is not printed at all, as with a missing shop or staff row.
            const QString kind = group == Group::Sale ? QStringLiteral("2") : QStringLiteral("1");
            std::optional<QStringList> found = VoucherRead::WarrantyTexts(*m_cn, kind, goodsKind);
            if (!found) throw MissingRow{};
            texts = *found;
        }

        // This terminal's work row, replaced in one step.
        VoucherRead::WorkRow row;
        row.terminal = m_terminal;
        row.kanjiName = Kanji_name;
        // An invalid date and the zero date both mean that no date is planned, and leave the field
        // empty.
        const bool planned = PlanDate.isValid() && !SaleTranLib::IsZeroDateTime(PlanDate);
        row.plannedDate = planned ? PlanDate.date().toString(QStringLiteral("yyyy年M月d日")) : QString();
        row.inqNo = InqNo;
        row.staffName = staffName;
        row.storeName = storeName;
        row.telNo = telNo;
        for (int i = 1; i <= 5; ++i) row.goods[i - 1] = goods[i];
        row.tax = h->TAX_MNY;
        row.purchase = h->TOTAL_MNY + h->TAX_MNY;
        row.cash = h->INCASH_MNY;
        row.otherMoney = h->IN_MNY - h->INCASH_MNY;
        row.received = h->INTOTAL_MNY;
        // The balance is total plus tax less everything received so far: 10,000 plus 800 with
        // 3,000 received leaves 7,800.
        row.balance = h->TOTAL_MNY + h->TAX_MNY - h->INTOTAL_MNY;
        row.texts = texts;
        m_cn->BeginTrans();
        try {
            VoucherRead::ReplaceWorkRow(*m_cn, row);
            m_cn->CommitTrans();
        } catch (...) {
            // The commit itself may be what failed, so the rollback runs only while a transaction
            // is still open. The error is then passed on to the outer handler, which shows the
            // box.
            if (m_cn->InTransaction()) m_cn->RollbackTrans();
            throw;
        }
        return 0;
    } catch (...) {
        // The normal pointer comes back before the box.
        hourglass.reset();
        failed(kDataSource, CaughtError());
        return -1;
    }
}

void TailorTicketC1::PrintReport_Ryosyu(const QString& uniqKey)
{
    m_layoutName.clear();
    if (prf_DBconnect() == -1) return;
    const auto parameters = Parameters(m_cn.get());
    SysCommon::SysCommonC2& parm = *parameters;
    const std::optional<double> p3240 = ParmNumber(parm, 3240);
    // The receipt needs parameters 3240 and 3290 to be exactly 1, whereas PrintReport accepts any
    // value but 0 for 3240. Otherwise the call ends without a message.
    if (!p3240 || *p3240 != 1) return prf_Close();
    const std::optional<double> p3290 = ParmNumber(parm, 3290);
    if (!p3290 || *p3290 != 1) return prf_Close();

    std::unique_ptr<TailorTicketR> report;
    if (Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000011")) {
        report = std::make_unique<TailorTicketR>(QStringLiteral("TailorTicketR5_1"));
        MasterRecords::Rows rs = MasterRecords::VoucherHeadOffice(*m_cn);
        // This layout prints the head office address, so without that row the receipt is given up
        // after a message.
        if (rs.Eof()) {
            Messages()->MSGDSP(QStringLiteral("21035"), 0, kReceiptSource);
            (*report)[QStringLiteral("lbl_CompanyAddress")].Text.clear();
            return prf_Close();
        }
        (*report)[QStringLiteral("lbl_CompanyAddress")].Text =
            Txt(rs, QStringLiteral("ADRES1")) + Txt(rs, QStringLiteral("ADRES2")) + Txt(rs, QStringLiteral("ADRES3"));
    } else {
        report = std::make_unique<TailorTicketR>(QStringLiteral("TailorTicketR5"));
    }
    m_layoutName = report->Name;
    report->ParmConnection = m_cn.get();
    // A slip that took no cash gets no receipt, and nothing is shown to say so.
    if (Given(TranH, "TranH").Item(1)->INCASH_MNY <= Currency()) return prf_Close();

    // Height and width are exchanged compared with PrintReport, while the orientation value stays
    // the same.
    report->Printer.PaperHeight = 4819;
    report->Printer.PaperWidth = 9185;
    report->Printer.DeviceName = kDevice;
    report->Printer.Orientation = 1;

    const qint16 ready = prf_RyosyuData(*report, uniqKey);
    if (ready == 0) {
        output(*report);
    } else if (ready == 1) {
        // No saved deposit of this slip: a receipt without an amount is no
        // receipt.
        Messages()->MSGDSP(QStringLiteral("11016"), 0, kReceiptSource);
    }
    report.reset();
    prf_Close();
}

// Writes everything straight to the controls, without a work row. Returns 0 when the receipt is
// complete, 1 when no deposit was found, leaving the message to the caller, and -1 when the error
// has already been shown.
qint16 TailorTicketC1::prf_RyosyuData(TailorTicketR& r, const QString& key)
{
    std::optional<Platform::Hourglass> hourglass(std::in_place);
    try {
        const QString termcd = Platform::Settings::Common(QStringLiteral("termcd"));
        {
            MasterRecords::Rows rs = MasterRecords::VoucherStore(*m_cn, termcd);
            if (rs.Eof()) throw MissingRow{};
            r[QStringLiteral("lbl_STORE_NM")].Text = Txt(rs, QStringLiteral("STORE_NM"));
            r[QStringLiteral("lbl_TEL_NO")].Text = QStringLiteral("TEL：") + Txt(rs, QStringLiteral("TEL_NO"));
            QString address;
            for (const char* c : {"ADRES1", "ADRES2", "ADRES3"})
                if (!rs.IsNull(QString::fromUtf8(c))) address += Txt(rs, QString::fromUtf8(c));
            r[QStringLiteral("lbl_ADRS")].Text = address;
        }
        const bool sale = GroupOf(m_gyoumu) == Group::Sale;
        // The amount printed is the saved deposit found by terminal code, inquiry number, group
        // and key, not the cash field of the slip in memory. The slip therefore has to be saved
        // before the receipt is asked for.
        const std::optional<QString> cash = VoucherRead::DepositCash(*m_cn, termcd, InqNo, sale, key);
        if (!cash) return 1;
        r[QStringLiteral("lbl_SLIP_DATE")].Text = Common::Clock::Now().toString(QStringLiteral("yyyy年MM月dd日"));
        r[QStringLiteral("lbl_NYUKIN")].Text = QStringLiteral("\\ ") + Money(Currency::CCur(*cash));

        const auto parameters = Parameters(m_cn.get());
        SysCommon::SysCommonC2& parm = *parameters;
        const std::optional<QString> company = Parm(parm, 1111);
        // A missing company name is set as empty text, so whatever the layout holds in this label
        // does not get printed.
        r[QStringLiteral("lbl_Syamei")].Text = company && !company->isEmpty() ? *company : QString();
        r[QStringLiteral("lbl_INQ_NO")].Text = InqNo;
        return 0;
    } catch (...) {
        // The normal pointer comes back before the box.
        hourglass.reset();
        failed(kDataSource, CaughtError());
        return -1;
    }
}

} // namespace TailorTicketLib
