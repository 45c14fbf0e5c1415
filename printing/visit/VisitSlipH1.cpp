/*
 * Turns loosely typed database values into numbers and text, and those into the forms printed on
 * the slips. The numeric conversions go through NumberOf, so one place decides what counts as a
 * number and anything else becomes 0. EraDate and WesternDate share ReadDate and hand back text
 * they cannot read as a date. The cell functions work on text that a conversion has already
 * written, which is why two of them test for the exact text "0".
 */
#include "VisitSlipH1.h"

#include "Conversions.h"
#include "Era.h"
#include "Format.h"
#include "IniFile.h"
#include "NumericText.h"
#include "Report.h"
#include "Sjis.h"
#include "Trim.h"

#include <cmath>

namespace VisitSlipLib {

namespace {

// The number a value stands for, when it is numeric.
std::optional<double> NumberOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True counts as -1, not 1, so puf_Int of a true value is -1.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        const QString t = Common::Trim(value.toString());
        if (t.isEmpty()) return std::nullopt;
        return Common::NumericValue(t);
    }
    // Dates and times count as no number, so they give 0 and no generic conversion is tried on
    // them.
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return std::nullopt;
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok) return std::nullopt;
        return d;
    }
    }
}

template <class T>
T WholeOf(const QVariant& value)
{
    const std::optional<double> n = NumberOf(value);
    if (!n || !std::isfinite(*n)) return 0;
    const double r = Common::RoundHalfEven(*n);
    // The range test comes before the cast because converting an out-of-range double to an integer
    // is undefined. For qint16, 2.5 rounds to 2 and 40000 gives 0.
    if (r < static_cast<double>(std::numeric_limits<T>::min()) || r > static_cast<double>(std::numeric_limits<T>::max()))
        return 0;
    return static_cast<T>(r);
}

} // namespace

qint16 puf_Int(const QVariant& value) { return WholeOf<qint16>(value); }
qint32 puf_Lng(const QVariant& value) { return WholeOf<qint32>(value); }

double puf_Dbl(const QVariant& value)
{
    const std::optional<double> n = NumberOf(value);
    return n && std::isfinite(*n) ? *n : 0.0;
}

QString puf_Str(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return {};
    return Common::FormatValue(value);
}

QString puf_StrNoZero(const QVariant& value)
{
    const QString s = puf_Str(value);
    // The comparison uses a trimmed copy, but the text returned keeps its blanks.
    return Common::Trim(s) == QLatin1String("0") ? QString() : s;
}

QString puf_NumStr(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QString) {
        if (const std::optional<QString> n = Common::CanonicalNumber(value.toString())) return *n;
        return value.toString();
    }
    if (const std::optional<double> n = NumberOf(value)) return Common::GeneralNumber(*n);
    return puf_Str(value);
}

long puf_AnsiLenB(const QString& text) { return Common::LenB(text); }

QString puf_GetIniString(const QString& file, const QString& section, const QString& key, const QString& def)
{
    return Runtime::GetIniString(file, section, key, def);
}

QString NprinterIniPath()
{
    return Runtime::DriveFile(QStringLiteral("Mizar/App/Recept/Nprinter.ini"));
}

long puf_GetPrinterMargin(long& left, long& top, long& right, long& bottom)
{
    // Measured into locals first, so a failure leaves the caller's four values as they were.
    double l = 0, t = 0, r = 0, b = 0;
    if (Platform::Reports::PrinterMargins(QString(), &l, &t, &r, &b) != 0) return -1;
    left = static_cast<long>(Common::RoundHalfEven(l));
    top = static_cast<long>(Common::RoundHalfEven(t));
    right = static_cast<long>(Common::RoundHalfEven(r));
    bottom = static_cast<long>(Common::RoundHalfEven(b));
    return 0;
}

QString BlankDate() { return QStringLiteral("      年    月    日"); }

std::optional<QDate> ReadDate(const QString& text)
{
    const QString t = Common::Trim(text);
    if (t.isEmpty()) return std::nullopt;
    if (auto d = Common::ParseDateText(t)) return d;
    return Common::ParseEraDate(t);
}

QString EraDate(const QString& text)
{
    const std::optional<QDate> d = ReadDate(text);
    return d ? Common::Format(*d, QStringLiteral("ggg ee年 mm月 dd日")) : text;
}

QString WesternDate(const QString& text)
{
    const std::optional<QDate> d = ReadDate(text);
    return d ? Common::Format(*d, QStringLiteral("yyyy年mm月dd日")) : text;
}

QString Pattern(const QString& text, const QString& pattern)
{
    if (text.isEmpty()) return {};
    return Common::Format(text, pattern);
}

double LeadingNumber(const QString& text) { return Common::Val(text); }

QString ZeroTextEmpty(const QString& text, const QString& pattern)
{
    return text == QLatin1String("0") ? QString() : Pattern(text, pattern);
}

QString SphereText(const QString& text)
{
    // This is text order, not numeric order: "-1.25" sorts before "0" because '-' precedes the
    // digits, so it keeps its own sign, while "0.5" sorts after it and becomes "+0.50". Empty text
    // also sorts before "0" and stays empty.
    const int c = QString::compare(text, QStringLiteral("0"), Qt::CaseSensitive);
    if (c == 0) return QStringLiteral("+ 0.00");
    if (c > 0) return QLatin1Char('+') + Pattern(text, QStringLiteral("#0.00"));
    return Pattern(text, QStringLiteral("#0.00"));
}

QString SignedFormat(const QString& text, const QString& pattern)
{
    const double v = LeadingNumber(text);
    // The leading number decides, so "0.00" is treated like "0", and the pattern # shows no digit
    // for zero. With the pattern 0.00, "0.5" becomes "+0.50".
    if (v == 0) return Pattern(text, QStringLiteral("#"));
    if (v > 0) return QLatin1Char('+') + Pattern(text, pattern);
    return Pattern(text, pattern);
}

QString PWayName(int code)
{
    switch (code) {
    case 6: return QStringLiteral("IN");
    case 7: return QStringLiteral("OT");
    case 8: return QStringLiteral("UP");
    case 9: return QStringLiteral("DN");
    default: return {};
    }
}

QString NumberText(double value) { return Common::GeneralNumber(value); }

} // namespace VisitSlipLib
