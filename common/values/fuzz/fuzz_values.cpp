// Feeds random numbers, numeric and date text and Format patterns to the
// value rules, for a bounded time. A value error (overflow, type mismatch,
// division by zero) is an answer; a crash, a sanitizer report, another
// exception, or one of the rules below broken fails the run:
// - rounding half away from zero agrees with the number format at the
//   same places;
// - a number's 17-digit text reads back as the same double;
// - an amount's text reads back as the same amount.
// The seed printed at the start replays it:
//   fuzz_values [seed] [seconds] [rounds]

#include "Conversions.h"
#include "Currency.h"
#include "Dates.h"
#include "Era.h"
#include "Format.h"
#include "Kana.h"
#include "NumericText.h"
#include "Sjis.h"
#include "Trim.h"

#include <QElapsedTimer>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <exception>
#include <typeinfo>
#include <cstdlib>
#include <random>

#include "FuzzHarness.h"

using namespace Common;

namespace {

// What the round works on, printed when the run dies on it.
QByteArray g_current;
// Rounds finished so far; while a round runs, this is its number, counted from 0.
long g_round = 0;

// Called by broken and also handed to the harness in main, so what it prints must live in globals.
void printCurrent()
{
    std::fprintf(stderr, "fuzz_values: round %ld, input:\n%s\n", g_round, g_current.constData());
}

// Leaves by exit and not by an exception, so that no enclosing guarded can turn a broken rule into
// an accepted answer.
[[noreturn]] void broken(const QString& what)
{
    printCurrent();
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// Joined at random by Source::text. Whole fragments such as "E+308", "平成" or "922337203685477"
// bring the text close to valid forms and range limits far more often than single random
// characters would.
const QStringList kTextPieces = {
    QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("99999"),
    QStringLiteral("."), QStringLiteral(","), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("E"),
    QStringLiteral("e"), QStringLiteral("E+308"), QStringLiteral("E-324"), QStringLiteral("E999"),
    QStringLiteral(" "), QStringLiteral("　"), QStringLiteral("\\"), QStringLiteral("¥"), QStringLiteral("￥"),
    QStringLiteral("&H"), QStringLiteral("&O"), QStringLiteral("FFFF"), QStringLiteral("/"), QStringLiteral(":"),
    QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"), QStringLiteral("平成"), QStringLiteral("令和"),
    QStringLiteral("H"), QStringLiteral("S"), QStringLiteral("元"), QStringLiteral("2015"), QStringLiteral("1753"),
    QStringLiteral("9999"), QStringLiteral("02"), QStringLiteral("29"), QStringLiteral("31"), QStringLiteral("13"),
    QStringLiteral("１"), QStringLiteral("ｱ"), QStringLiteral("ｶﾞ"), QStringLiteral("が"), QStringLiteral("%"),
    QStringLiteral("922337203685477"), QStringLiteral(".5808"), QStringLiteral("179769313486232"),
};

// Mixed freely, so a pattern may join number and date codes or leave a quote open. The joined
// pattern also serves as the search text for InStrB.
const QStringList kPatternPieces = {
    QStringLiteral("0"), QStringLiteral("#"), QStringLiteral(","), QStringLiteral("."), QStringLiteral("%"),
    QStringLiteral(";"), QStringLiteral("E+"), QStringLiteral("E-"), QStringLiteral("e+"), QStringLiteral("\\"),
    QStringLiteral("\""), QStringLiteral("円"), QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("+"),
    QStringLiteral("("), QStringLiteral(")"), QStringLiteral("@"), QStringLiteral("&"), QStringLiteral("<"),
    QStringLiteral(">"), QStringLiteral("!"), QStringLiteral("yyyy"), QStringLiteral("mm"), QStringLiteral("dd"),
    QStringLiteral("hh"), QStringLiteral("nn"), QStringLiteral("ss"), QStringLiteral("ggg"), QStringLiteral("ee"),
    QStringLiteral("aaa"), QStringLiteral("/"), QStringLiteral(":"), QStringLiteral("AM/PM"),
    QStringLiteral("Fixed"), QStringLiteral("Standard"), QStringLiteral("Currency"), QStringLiteral("Percent"),
    QStringLiteral("General Number"), QStringLiteral("Scientific"), QStringLiteral("Long Date"),
    QStringLiteral("000000000000000000000000000000"), QStringLiteral("#,##0"), QStringLiteral("0.00"),
};

// Draws everything from one engine, so a seed gives the same inputs again as long as the order and
// number of draws stay the same. A draw added or moved changes what an old seed replays.
class Source {
public:
    explicit Source(unsigned seed) : m_rng(seed) {}

    // From 0 to n - 1; the guard is needed because a distribution from 0 to -1 is undefined.
    int pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    double number()
    {
        switch (pick(8)) {
        // Any bit pattern, so NaN, infinities and subnormal numbers can come up too.
        case 0: return std::bit_cast<double>(std::uniform_int_distribution<quint64>()(m_rng));
        case 1: {   // at or near the largest and smallest doubles
            static const double edges[] = {DBL_MAX, std::nextafter(DBL_MAX, 0.0), 1.79769313486231e308,
                                           1.7976931348623e308, DBL_MIN, DBL_TRUE_MIN, 1e308, 9.999999999999999e307};
            const double e = edges[pick(std::size(edges))];
            return pick(2) ? -e : e;
        }
        case 2: {   // many significant digits around 10^k, ties included
            const int k = pick(40) - 12;
            double v = std::uniform_real_distribution<double>(1.0, 10.0)(m_rng) * std::pow(10.0, k);
            // About one in three becomes a half, as 7.3 becomes 7.5. From 2^52 up a double has no
            // room for the half and v stays whole.
            if (pick(3) == 0) v = std::trunc(v) + 0.5;
            return pick(2) ? -v : v;
        }
        case 3: {   // a few decimals: what prices, powers and rates look like
            const double v = double(pick(2000000) - 1000000) / std::pow(10.0, pick(6));
            return v;
        }
        // The random shift spreads the sizes from 64 bits down to 1; shifting a signed number
        // keeps its sign.
        case 4: return double(qint64(std::uniform_int_distribution<quint64>()(m_rng)) >> pick(64));
        case 5: {   // a value with 15 to 17 digits and a fraction
            const double v = std::uniform_real_distribution<double>(1e14, 1e16)(m_rng);
            return pick(2) ? -v : v;
        }
        case 6: {
            // 2.675 and 1.005 are stored slightly below the tie they show, which is where rounding
            // the double and rounding its shown digits part. 0.5 and 2.5 are exact ties.
            static const double special[] = {0.0, -0.0, HUGE_VAL, -HUGE_VAL, NAN, 0.5, 2.5, -2.5, 2.675, 1.005,
                                             922337203685477.5807, 999999999999999.5, 266933778606473.72};
            return special[pick(std::size(special))];
        }
        default: return std::uniform_real_distribution<double>(-1e6, 1e6)(m_rng);
        }
    }

    QString text(const QStringList& from, int maxPieces)
    {
        QString t;
        const int n = pick(maxPieces + 1);
        // About one piece in twelve is a random UTF-16 unit, which may be a lone surrogate or
        // U+0000.
        for (int i = 0; i < n; ++i)
            t += pick(12) == 0 ? QString(QChar(char16_t(pick(0x10000)))) : from.at(pick(int(from.size())));
        return t;
    }

private:
    std::mt19937_64 m_rng;
};

// A double as a 64-bit whole number where it fits, else 0.
qint64 whole(double v)
{
    // The limit lies under 2^63 (about 9.22e18), since converting a double beyond the range of
    // qint64 is undefined.
    return std::isfinite(v) && std::fabs(v) < 9e18 ? qint64(v) : 0;
}

QString fixedPattern(int decimals)
{
    return decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
}

// ValueError alone counts as an answer; other exceptions pass through. Calls get a guard of their
// own where one refusal must not skip the next.
template <class F>
void guarded(F f)
{
    try {
        f();
    } catch (const ValueError&) {
    }
}

// Draws the inputs, notes them in g_current and runs them through the rules. The note comes before
// the first call under test, so it is there whichever call dies. Calls outside guarded are held to
// not throwing: even a ValueError from them leaves the round.
void round(Source& src)
{
    const double x = src.number();
    const double y = src.number();
    // From -1 to 10. The negative value reaches the rounding calls but not the comparison with the
    // pattern.
    const int decimals = src.pick(12) - 1;
    const QString text = src.text(kTextPieces, 10);
    const QString pattern = src.text(kPatternPieces, 6);
    // Text and pattern go in with one arg call: they may hold "%" followed by a digit, which a
    // later call would take for a place to fill. 17 digits are enough to identify a double.
    g_current = QStringLiteral("x=%1 y=%2 decimals=%3 text=\"%4\" pattern=\"%5\"")
                    .arg(QString::number(x, 'g', 17), QString::number(y, 'g', 17))
                    .arg(decimals)
                    .arg(text, pattern)
                    .toUtf8();

    // Numbers through the format and the rounding.
    (void)Format(x, pattern);
    (void)Format(float(x), pattern);
    (void)GeneralNumber(x);
    (void)GeneralNumberSingle(float(x));
    (void)FormatInteger(whole(x), pattern);
    const double even = RoundHalfEven(x, decimals);
    const double away = RoundHalfAway(x, decimals);
    (void)even;
    // fixedPattern has no form for negative places. With x = 2.675 and 2 places, the rounded
    // number and x itself must look the same under "0.00".
    if (std::isfinite(x) && decimals >= 0 && decimals <= 10) {
        const QString p = fixedPattern(decimals);
        if (Format(away, p) != Format(x, p))
            broken(QStringLiteral("RoundHalfAway gives %1, shown as %2; the format shows %3")
                       .arg(QString::number(away, 'g', 17), Format(away, p), Format(x, p)));
    }
    if (std::isfinite(x)) {
        const QString exact = QString::number(x, 'g', 17);
        if (CDbl(exact) != x && !(x == 0.0))
            broken(QStringLiteral("%1 reads back as %2").arg(exact, QString::number(CDbl(exact), 'g', 17)));
    }
    guarded([&] { (void)CInt(x); });
    guarded([&] { (void)CLng(x); });
    guarded([&] { (void)CLngLng(x); });
    guarded([&] { (void)CSng(x); });
    (void)SingleCompare(x, y);

    // Numeric text.
    (void)IsNumeric(text);
    (void)CanonicalNumber(text);
    (void)NumericValue(text);
    guarded([&] { (void)Val(text); });
    guarded([&] { (void)CDbl(text); });
    guarded([&] { (void)CLng(text); });
    guarded([&] { (void)CSng(text); });
    (void)Format(text, pattern);

    // Amounts.
    guarded([&] {
        // If making the amount ends in a ValueError, the outer guard skips the rest of this block
        // and the round goes on with the dates.
        const Currency a = src.pick(2) ? Currency::FromDouble(x) : Currency::CCur(text);
        const auto back = Currency::Parse(a.ToString());
        if (!back || *back != a) broken(QStringLiteral("the amount %1 does not read back").arg(a.ToString()));
        (void)Format(a, pattern);
        (void)a.ToDouble();
        (void)a.Round(decimals);
        (void)a.RoundHalfAway(decimals);
        guarded([&] { (void)a.Times(y); });
        guarded([&] { (void)a.ToLong(); });
        guarded([&] { (void)(a * Currency::FromRaw(whole(y))); });
        guarded([&] { (void)(a + Currency::FromRaw(whole(y))); });
        guarded([&] { (void)(a - Currency::FromRaw(whole(y))); });
        // The divisor is 0, 1 or 2 raw units, and in the next line -1, 0 or 1, so division by zero
        // comes up about one time in three.
        guarded([&] { (void)(a / Currency::FromRaw(qint64(src.pick(3)))); });
        guarded([&] { (void)(a / qint64(src.pick(3) - 1)); });
        guarded([&] { (void)-a; });
    });

    // Dates and eras.
    (void)IsDate(text);
    if (const auto d = ParseDateText(text)) (void)Format(*d, pattern);
    if (const auto s = ParseStampText(text)) (void)Format(*s, pattern);
    (void)ParseEraDate(text);
    // x can be NaN or far outside the calendar, so both a ValueError and an invalid stamp are
    // accepted.
    guarded([&] {
        const QDateTime s = FromSerial(x);
        if (s.isValid()) (void)Format(s, pattern);
    });

    // Bytes and kana.
    (void)LenB(text);
    (void)LeftB(text, src.pick(12) - 2);
    (void)MidB(text, src.pick(12) - 2, src.pick(12) - 2);
    (void)InStrB(text, pattern, src.pick(12) - 2);
    (void)ToSjis(text);
    (void)StrConv(text, src.pick(64));
    (void)Trim(text);
}

} // namespace

int main(int argc, char** argv)
{
    const FuzzHarness::Options options = FuzzHarness::Start("fuzz_values", argc, argv, printCurrent);
    const unsigned seed = options.seed;
    const double seconds = options.seconds;
    const long maxRounds = options.maxRounds;
    Source src(seed);
    QElapsedTimer timer;
    timer.start();
    // Checked between rounds, so a started round is finished. With maxRounds at 0 there is no
    // limit on rounds, and the time ends the loop.
    while (timer.elapsed() < qint64(seconds * 1000) && (maxRounds == 0 || g_round < maxRounds)) {
        round(src);
        ++g_round;
    }
    std::printf("%ld rounds\n", g_round);
    return 0;
}
