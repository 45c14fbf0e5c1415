/*
 * Works out the amounts of a sales slip (discount shares, tax and payment lines) and writes them
 * back into the slip's own lines. Run clears the running totals, then goes through goods and
 * discounts, the tax inside the prices, the tax line and the payment lines, in that order, because
 * later steps read totals left by earlier ones. Positions count from 1. A check that fails sends a
 * message code through the services and ends the run with -1, with no rollback of lines already
 * changed. A missing line or segment throws a ComError instead.
 */
#include "SlipTotalCalc.h"
#include "SlipTotalKinds.h"

#include "ComError.h"
#include "Conversions.h"
#include "Format.h"

#include <cmath>

namespace SlipTotalCtl {

namespace {
// A line or segment the computation asks for that is not there: what the
// runtime raises for an index out of range.
constexpr long kErrSubscript = 9;
const QString kSubscriptText = QStringLiteral("インデックスが有効範囲にありません。");
} // namespace

using Common::Currency;
using SaleTranLib::SaleTranC4;

namespace {

using namespace Kinds;

// Rounds toward minus infinity, so -1.5 gives -2 where a cast would give -1. This matters for
// negative amounts.
double Int(double v) { return std::floor(v); }
qint32 Lng(double v) { return Common::CLng(v); }
qint32 Lng(Currency c) { return c.ToLong(); }
// A whole amount (the usual case: every Int result) is taken as it is.
Currency Cur(double v)
{
    // Infinity and NaN fail this test and go to FromDouble, so the cast to qint64 gets only values
    // it can hold.
    if (v == std::floor(v) && std::fabs(v) < 9.0e14)
        return Currency::FromInteger(qint64(v));
    return Currency::FromDouble(v);
}
Currency Cur(qint64 v) { return Currency::FromInteger(v); }
Currency Cur(qint32 v) { return Currency::FromInteger(v); }
double Dbl(Currency c) { return c.ToDouble(); }

// A text taken as a number: numeric text, else a conversion error. Line
// kinds are two digits, read directly.
double Number(const QString& text)
{
    // isDigit also accepts digits outside ASCII, such as full-width ones, for which subtracting
    // '0' would give a wrong number. The two limits send those to CDbl.
    if (text.size() == 2 && text[0].isDigit() && text[1].isDigit() && text[0].unicode() < 0x80 &&
        text[1].unicode() < 0x80)
        return (text[0].unicode() - '0') * 10 + (text[1].unicode() - '0');
    return Common::CDbl(text);
}

} // namespace

// Decides whether amounts stored on the lines are reused instead of worked out anew. The tests run
// in order and a later one can overrule an earlier one. The outcome is true for gyoumu 6, and for
// gyoumu 5 when gaitouNashi is off and syori is not "1"; otherwise it is false.
bool KeepMode(const SlipCalcSettings& s)
{
    bool keep = false;
    if (s.gyoumu.number() == 5 && (s.syori == QLatin1String("0") || s.syori == QLatin1String("2")))
        keep = true;
    if (s.gyoumu.number() == 5 && !(s.syori == QLatin1String("1") && !s.gaitouNashi))
        keep = true;
    if (s.gyoumu.number() == 6)
        keep = true;
    if (s.gyoumu.number() == 5 && s.gaitouNashi)
        keep = false;
    return keep;
}

// Splits a total d that includes tax into goods and tax, given taxable a, non-taxable b and their
// sum c. Returns true on failure, the reverse of the bool methods below, and then leaves both
// outputs unset. With a = c = 1000, b = 0, d = 1000 and a rate of 0.1, f is 1.1 and x is 909.09,
// so t is 910. taxPart is then 90 and spread, the amount to take off the goods, is 90.
bool prf_NebikiBunkatsu(qint32 a, qint32 b, qint32 c, qint32 d, double taxRate, qint32& taxPart, qint32& spread)
{
    if (c == 0)
        return true;
    const double f = Int(double(a) / double(c) * (1 + taxRate) * 100000000.0) / 100000000.0;
    const double g = Int(double(b) / double(c) * 100000000.0) / 100000000.0;
    const double x = double(d) / (f + g);
    // Rounds the goods part up to a whole amount, which pushes the fraction out of the tax part.
    // Since taxPart is d less t, goods and tax still add up to d.
    const double t = x != Int(x) ? Int(x + 1) : Int(x);
    taxPart = Lng(double(d) - t);
    spread = Lng(double(c) - t);
    return false;
}

SlipTotalCalc::SlipTotalCalc(const SlipCalcSettings& settings, SaleTranLib::SaleTranC3& lines,
                             SlipCalcServices& services)
    : m_s(settings), m_lines(lines), m_services(services)
{
}

SaleTranC4& SlipTotalCalc::at(qint32 position) const { return *m_lines.Item(position); }

// The tax contained in an amount that includes it, rounded down. At a rate of 0.1, m_p is 10 and
// m_q is 110, so 1100 holds 100 and 105 holds 9.
double SlipTotalCalc::insideTaxOf(double amount) const { return Int(amount * m_p / m_q); }

// Tax is rounded down per unit, before any multiplying by quantity. At a rate of 0.1, three units
// at 105 hold 27, while 315 taken as one amount would hold 28.
Currency SlipTotalCalc::net(const Line& l) const { return l.JTANKA - Cur(insideTaxOf(Dbl(l.JTANKA))); }

// Undoes both discount shares to get the amount before discounts: 810 + 100 + 90 gives 1000.
Currency SlipTotalCalc::kept(const Line& l) { return l.SELL_MNY + l.SDSC1_MNY + l.IDSC_MNY; }

// Amounts at face value: a non-taxable line, or prices without tax.
bool SlipTotalCalc::faceValueLine(const Line& l) const { return l.TAX_KBN != QLatin1String("0") || m_s.taxFlg == 1; }

// The nearest goods line of kind 01 to 03 above an add-on line.
qint32 SlipTotalCalc::nearestMainAbove(qint32 position) const
{
    for (qint32 i = position - 1; i >= 1; --i) {
        const Line& l = at(i);
        if (Is(l.SYORI_KBN, "1") && IsMain(l.MEISAI_CD))
            return i;
    }
    // No line there: the runtime's subscript out of range.
    throw Platform::ComError(kErrSubscript, kSubscriptText, QStringLiteral("SlipTotal.DenpyoCalk"));
}

// Returns false so that a caller can report the code and leave in one statement. Run turns that
// false into -1.
bool SlipTotalCalc::stop(const char* code)
{
    m_message = QString::fromLatin1(code);
    m_services.Message(m_message);
    return false;
}

int SlipTotalCalc::Run()
{
    // The mode and the two tax factors must be set before any step runs, since net and insideTaxOf
    // depend on them.
    m_keep = KeepMode(m_s);
    m_p = Int(m_s.taxRate * 100);
    m_q = Int((m_s.taxRate + 1) * 100);
    m_taxable = m_nonTaxable = m_gross = 0;
    m_discountBase = Currency();
    // Entry 0 is a zero placeholder: discount lines count from 1, and the first one reads entry k
    // - 1.
    m_segGross.assign(1, 0);
    m_segNet.assign(1, 0);
    m_discountCount = 0;
    m_lastMain = m_lastPositive = m_oldTax = 0;
    m_insideTax = m_tax = m_taxLine = 0;
    m_message.clear();

    // Later steps add to these fields, so old values would be counted twice on a new calculation.
    // In keep mode they are input and must stay.
    if (!m_keep)
        for (const auto& l : m_lines) {
            l->SDSC1_MNY = Currency();
            l->IDSC_MNY = Currency();
            l->ADD_MNY = Currency();
        }
    if (!goodsAndDiscounts())
        return -1;
    if (m_s.taxFlg != 1)
        insideTaxStep();
    if (m_s.gyoumu.number() != 4)
        taxLineStep();
    if (!paymentLines())
        return -1;
    return 0;
}

bool SlipTotalCalc::goodsAndDiscounts()
{
    const qint32 count = m_lines.Count();
    for (qint32 i = 1; i <= count; ++i) {
        Line& l = at(i);
        // Read before the SYORI_KBN filter, which would skip tax lines marked "2", and before
        // taxLineStep can overwrite the amount. discountAtPayment needs it in keep mode.
        if (Is(l.MEISAI_CD, "61"))
            m_oldTax = Lng(l.SELL_MNY);
        if (!Is(l.SYORI_KBN, "1"))
            continue;
        if (IsMain(l.MEISAI_CD))
            m_lastMain = i;
        if (IsGoods(l.MEISAI_CD)) {
            const bool face = faceValueLine(l);
            // HYOJI_MNY is unit price times quantity as entered. SELL_MNY leaves out the contained
            // tax, and in keep mode a line not at face value retains its stored SELL_MNY.
            l.HYOJI_MNY = l.JTANKA * l.QTY;
            if (face)
                l.SELL_MNY = l.JTANKA * l.QTY;
            else if (!m_keep)
                l.SELL_MNY = net(l) * l.QTY;
            if (l.TAX_KBN != QLatin1String("0"))
                m_nonTaxable = Lng(Cur(m_nonTaxable) + l.HYOJI_MNY);
            else if (m_s.taxFlg == 1)
                m_taxable = Lng(Cur(m_taxable) + l.HYOJI_MNY);
            else
                m_taxable += Lng(m_keep ? kept(l) : net(l) * l.QTY);
            if (Is(l.MEISAI_CD, "04") && !m_keep) {
                Line& main = at(m_lastMain);
                main.ADD_MNY += face ? l.HYOJI_MNY : Cur(Lng(net(l) * l.QTY));
            }
            // Collects the goods of the current segment on the same basis as the totals above. It
            // is the divisor when the next discount line is shared out, and discountLine then
            // clears it.
            m_discountBase += face ? l.HYOJI_MNY : Cur(Lng(m_keep ? kept(l) : net(l) * l.QTY));
            m_gross = Lng(Cur(m_gross) + l.HYOJI_MNY);
            if (l.HYOJI_MNY > Currency())
                m_lastPositive = i;
        } else if (Is(l.MEISAI_CD, "51") || Is(l.MEISAI_CD, "52")) {
            if (!discountLine(i))
                return false;
        }
    }
    return true;
}

// Fixes the discount amount d, shares it over the goods lines above up to the previous segment
// end, and gives the rounding remainder to one line. For a single taxable line of 1100 at a rate
// of 0.1 with tax included, a 10 percent discount shows 110 but takes 100 off the net 1000,
// leaving SELL_MNY at 900.
bool SlipTotalCalc::discountLine(qint32 j)
{
    Line& dl = at(j);
    const qint32 k = ++m_discountCount;
    m_segGross.resize(k + 1, 0);
    m_segNet.resize(k + 1, 0);
    m_segGross[k] = m_gross - m_segGross[k - 1];

    // Goods that are free of tax take the discount at face value.
    bool taxFree = false;
    // The nearest line above whose kind starts with 0 decides for the whole discount, even if the
    // segment mixes tax kinds.
    for (qint32 i = j; i >= 1; --i) {
        const Line& l = at(i);
        if (l.MEISAI_CD.startsWith(QLatin1Char('0'))) {
            taxFree = Number(l.TAX_KBN) == 2;
            break;
        }
    }
    const bool face = m_s.taxFlg == 1 || taxFree;
    const bool percent = Is(dl.MEISAI_CD, "51");

    // Kind 51 holds a percentage in QTY, so its shown amount is derived here. Kind 52 comes with
    // the amount already in HYOJI_MNY.
    if (percent) {
        const double base = face ? Dbl(m_discountBase) : double(m_segGross[k]);
        dl.HYOJI_MNY = Cur(Int(base * dl.QTY / 100));
    }
    const qint32 s = face ? Lng(dl.HYOJI_MNY)
                          : Lng(m_keep ? kept(dl) : dl.HYOJI_MNY - Cur(insideTaxOf(Dbl(dl.HYOJI_MNY))));
    // Both checks come before any share is taken. A positive discount on an empty segment already
    // stops here; the zero test below catches the rest and protects the divisions by
    // m_discountBase.
    if (m_discountBase < Cur(s))
        return stop("50023");
    if (m_discountBase.IsZero())
        return stop("50024");

    Currency d;
    if (face)
        d = dl.HYOJI_MNY;
    else if (percent)
        d = Cur(Int(Dbl(m_discountBase) * dl.QTY / 100));
    else
        d = m_keep ? dl.SELL_MNY : dl.HYOJI_MNY - Cur(insideTaxOf(Dbl(dl.HYOJI_MNY)));
    dl.SELL_MNY = d;

    // The add-on sums of the segment are summed again below.
    if (!m_keep)
        for (qint32 i = j - 1; i >= 1 && !EndsSegment(at(i).MEISAI_CD); --i)
            if (Is(at(i).SYORI_KBN, "1"))
                at(i).ADD_MNY = Currency();

    // Each share is rounded down, so the sum can fall short of d. With d = 100 over three equal
    // lines, each takes 33 and 1 remains for the step after the loop.
    double shares = 0;
    for (qint32 i = j - 1; i >= 1 && !EndsSegment(at(i).MEISAI_CD); --i) {
        Line& l = at(i);
        if (!IsGoods(l.MEISAI_CD))
            continue;
        const bool lineFace = faceValueLine(l);
        double a = 0;
        if (lineFace) {
            a = Int(Dbl(d) * (l.HYOJI_MNY / m_discountBase));
        } else {
            const qint32 c = Lng(m_keep ? l.SELL_MNY : net(l) * l.QTY);
            a = Int(m_keep ? Dbl(l.SDSC1_MNY) : double(c) / Dbl(m_discountBase) * Dbl(d));
        }
        // The totals still hold the amounts before discount, so each share comes off the one its
        // line was counted in.
        if (l.TAX_KBN != QLatin1String("0"))
            m_nonTaxable = Lng(double(m_nonTaxable) - a);
        else
            m_taxable = Lng(double(m_taxable) - a);
        l.SDSC1_MNY = Cur(a);
        // In keep mode kept() puts the stored shares back before this one comes off, so SELL_MNY
        // again includes IDSC_MNY until discountAtPayment deducts it anew.
        if (lineFace)
            l.SELL_MNY = l.HYOJI_MNY - Cur(a);
        else
            l.SELL_MNY = Cur(Lng(m_keep ? kept(l) : net(l) * l.QTY)) - Cur(a);
        if (Is(l.MEISAI_CD, "04") && !m_keep)
            at(nearestMainAbove(i)).ADD_MNY += l.SELL_MNY;
        shares += a;
    }

    const qint32 r = Lng(Dbl(d) - shares);
    // The remainder goes to the last goods line with a positive shown amount, and its tax total
    // follows.
    if (r > 0) {
        if (m_lastPositive < 1)
            throw Platform::ComError(kErrSubscript, kSubscriptText, QStringLiteral("SlipTotal.DenpyoCalk"));
        Line& last = at(m_lastPositive);
        const Currency s0 = last.SELL_MNY;
        last.SDSC1_MNY += Cur(r);
        last.SELL_MNY -= Cur(r);
        // The add-on was already summed into its main line, so the old amount is swapped for the
        // new one.
        if (Is(last.MEISAI_CD, "04") && !m_keep) {
            Line& main = at(nearestMainAbove(m_lastPositive));
            main.ADD_MNY = main.ADD_MNY - s0 + last.SELL_MNY;
        }
        if (last.TAX_KBN != QLatin1String("0"))
            m_nonTaxable -= r;
        else
            m_taxable -= r;
    }
    m_segNet[k] = m_taxable - m_segNet[k - 1];
    // The next goods line starts a new segment with an empty base.
    m_discountBase = Currency();
    return true;
}

// The tax inside the prices: each goods line's own, replaced at each
// discount line by the tax of the segments up to it.
void SlipTotalCalc::insideTaxStep()
{
    qint32 k = 0;
    qint32 lastGoods = 0;
    double segmentTaxes = 0;
    m_insideTax = 0;
    for (qint32 i = 1; i <= m_lines.Count(); ++i) {
        Line& l = at(i);
        const double n = Number(l.MEISAI_CD);
        if (n <= 9) {
            if (l.TAX_KBN == QLatin1String("0")) {
                if (m_keep) {
                    if (l.SDSC1_MNY.IsZero() && l.IDSC_MNY > Currency())
                        l.SELL_MNY += l.IDSC_MNY;
                    // Adds to the running figure, so goods after the last discount line count on
                    // top of the segment taxes set there.
                    m_insideTax = Lng(Cur(m_insideTax) + l.HYOJI_MNY - l.SELL_MNY);
                } else if (l.QTY != 0) {
                    // A line of quantity 0 holds no price, so no tax.
                    m_insideTax = Lng(Int(Dbl(l.HYOJI_MNY) / l.QTY * m_p / m_q) * l.QTY + m_insideTax);
                }
            }
            lastGoods = i;
        } else if (n == 51 || n == 52) {
            ++k;
            // This count takes discount lines of whatever SYORI_KBN, while goodsAndDiscounts
            // records sums only for those marked "1". A line without recorded sums raises the
            // error here instead of reading past the end.
            if (k >= qint32(m_segGross.size()))
                throw Platform::ComError(kErrSubscript, kSubscriptText, QStringLiteral("SlipTotal.DenpyoCalk"));
            qint32 t = 0, e = 0;
            // Gross is what remains of the prices after the discount, t the tax in it, and e the
            // gap between gross and net plus tax. Three lines at 105 with a discount of 15, at a
            // rate of 0.1, leave gross 300, net 274 and t 27, so e is -1 and one goods line drops
            // by 1. When the line directly above has TAX_KBN "2", both stay 0.
            if (at(i - 1).TAX_KBN != QLatin1String("2")) {
                const Currency gross = Cur(m_segGross[k]) - l.HYOJI_MNY;
                t = m_keep ? Lng(gross - Cur(m_segNet[k])) : Lng(Int(Dbl(gross) * m_p / m_q));
                e = Lng(gross - Cur(qint64(m_segNet[k]) + t));
            }
            if (e != 0) {
                for (qint32 g = lastGoods; g >= 1; --g) {
                    Line& gl = at(g);
                    if (Number(gl.MEISAI_CD) > 9)
                        continue;
                    if (g == 1) {
                        gl.SELL_MNY += Cur(e);
                        break;
                    }
                    if (!gl.HYOJI_MNY.IsZero() && !gl.SELL_MNY.IsZero()) {
                        gl.SELL_MNY += Cur(e);
                        break;
                    }
                }
                m_taxable += e;
                if (m_lastPositive >= 1 && Is(at(m_lastPositive).MEISAI_CD, "04") && !m_keep)
                    at(nearestMainAbove(m_lastPositive)).ADD_MNY += Cur(e);
            }
            segmentTaxes += t;
            m_insideTax = Lng(segmentTaxes);
        }
    }
}

void SlipTotalCalc::taxLineStep()
{
    bool found = false;
    for (qint32 i = 1; i <= m_lines.Count(); ++i) {
        Line& l = at(i);
        if (!Is(l.SYORI_KBN, "2") || !Is(l.MEISAI_CD, "61"))
            continue;
        found = true;
        // Without a taxable amount the slip carries no tax line. The loop must end after the
        // removal because the positions behind it have shifted.
        if (m_taxable == 0) {
            m_lines.Remove(i);
            m_taxLine = 0;
            break;
        }
        if (m_s.taxFlg == 1) {
            if (m_keep) {
                m_tax = Lng(l.SELL_MNY);
            } else {
                m_tax = Lng(Int(double(m_taxable) * m_s.taxRate));
                l.HYOJI_MNY = Cur(m_tax);
            }
        } else {
            m_tax = m_insideTax;
        }
        l.SELL_MNY = Cur(m_tax);
        m_taxLine = i;
    }
    // A slip that has a taxable amount but no tax line yet gets one at the end. Its SYORI_KBN "2"
    // keeps paymentLines from treating it as a payment.
    if (found || m_taxable == 0)
        return;
    m_tax = m_s.taxFlg == 1 ? Lng(Int(double(m_taxable) * m_s.taxRate)) : m_insideTax;
    const auto l = m_lines.Add();
    l->LINE_NO = qint16(m_lines.Count());
    l->TORI_CD1 = m_services.CodeName(m_s.gyoumu.text(), QStringLiteral("61"));
    l->MEISAI_CD = QStringLiteral("61");
    l->HYOJI_MNY = Cur(m_tax);
    l->SELL_MNY = Cur(m_tax);
    l->SYORI_KBN = QStringLiteral("2");
    m_taxLine = m_lines.Count();
}

bool SlipTotalCalc::paymentLines()
{
    static const char* const kPlain[] = {"71", "72", "73", "74", "75", "76", "77", "78", "79",
                                         "81", "82", "85", "86", "87", "88", "89"};
    const qint32 count = m_lines.Count();
    for (qint32 i = 1; i <= count; ++i) {
        Line& l = at(i);
        if (!Is(l.SYORI_KBN, "3"))
            continue;
        if (Is(l.MEISAI_CD, "91")) {
            if (!discountAtPayment(i))
                return false;
            continue;
        }
        // For these kinds the amount entered is the amount booked; a kind not in the table keeps
        // its SELL_MNY.
        for (const char* kind : kPlain)
            if (Is(l.MEISAI_CD, kind)) {
                l.SELL_MNY = l.HYOJI_MNY;
                break;
            }
    }
    return true;
}

// Spreads a discount given at payment over goods and tax. The split function finds the new tax and
// the part borne by the goods, which is then shared by SELL_MNY. In keep mode both come from the
// stored lines instead.
bool SlipTotalCalc::discountAtPayment(qint32 position)
{
    // Add-on sums are rebuilt in the loop below from the reduced SELL_MNY, so sums from earlier
    // steps must go first.
    for (const auto& l : m_lines)
        l->ADD_MNY = Currency();
    Line& pl = at(position);
    if (m_s.gyoumu.number() == 4) {
        pl.SELL_MNY = pl.HYOJI_MNY;
        return true;
    }
    if (pl.HYOJI_MNY.IsZero())
        return true;
    if (pl.HYOJI_MNY > Cur(qint64(m_taxable) + m_nonTaxable) + pl.SELL_MNY)
        return stop("50025");
    const qint32 base = m_taxable + m_nonTaxable;
    // Stops before the shares are divided by this same sum.
    if (base == 0)
        return stop("50024");

    Currency t;
    if (m_taxLine > 0) {
        const Line& tl = at(m_taxLine);
        t = tl.SELL_MNY;
        // A kept tax line marked "1" holds its tax in SELL_MNY; an empty
        // mark reads as 0.
        if (m_keep)
            t = Common::Val(tl.TORI_CD2) == 1 ? tl.SELL_MNY : tl.HYOJI_MNY;
    }
    qint32 spread = 0;
    if (m_keep) {
        spread = Lng(pl.SELL_MNY);
        m_tax = m_oldTax;
    } else {
        // The amount left to pay, tax included: goods 1000 plus tax 100 less a discount of 100
        // gives 1000, which splits into goods 910 and tax 90.
        const qint32 after = Lng(Cur(qint64(m_taxable) + m_nonTaxable) + t - pl.HYOJI_MNY);
        if (prf_NebikiBunkatsu(m_taxable, m_nonTaxable, base, after, m_s.taxRate, m_tax, spread))
            return stop("50040");
        pl.SELL_MNY = Cur(spread);
    }
    if (m_taxLine > 0)
        at(m_taxLine).SELL_MNY = Cur(m_tax);

    // Fixed before the loop, because the loop lowers both totals while the shares must all use the
    // same divisor.
    m_discountBase = Cur(qint64(m_taxable) + m_nonTaxable);
    double shares = 0;
    for (qint32 i = m_lines.Count(); i >= 1; --i) {
        Line& l = at(i);
        if (!Is(l.SYORI_KBN, "1") || !IsGoods(l.MEISAI_CD))
            continue;
        const double a = Int(double(spread) * (l.SELL_MNY / m_discountBase));
        if (l.TAX_KBN != QLatin1String("0"))
            m_nonTaxable = Lng(double(m_nonTaxable) - a);
        else
            m_taxable = Lng(double(m_taxable) - a);
        // Outside keep mode the shares of several 91 lines add up, starting from the zero set in
        // Run. In keep mode the share replaces the stored one.
        if (m_keep)
            l.IDSC_MNY = Cur(a);
        else
            l.IDSC_MNY += Cur(a);
        l.SELL_MNY -= Cur(a);
        if (Is(l.MEISAI_CD, "04") && !m_keep)
            at(nearestMainAbove(i)).ADD_MNY += l.SELL_MNY;
        shares += a;
    }
    // Rounding down can leave part of the spread unassigned, as in discountLine.
    const qint32 r = Lng(double(spread) - shares);
    if (r > 0) {
        Line& first = at(1);
        first.IDSC_MNY += Cur(r);
        first.SELL_MNY -= Cur(r);
        m_taxable -= r;
    }
    return true;
}

} // namespace SlipTotalCtl
