// Date and number literals as SQL Server converts text to them. Kept here
// (not in common/values) because these are the server's reading rules,
// which differ from the screens' ones in small ways (yyyymmdd, empty text).

#include "DialectInternal.h"

#include <QDate>
#include <QRegularExpression>

namespace Ado::Dialect::Internal {

namespace {

// The number of digits decides, not the value: "49" is 2049 and "50" is 1950, but "0049" stays 49
// and then falls under the caller's lower limit of 1753.
int yearOf(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() <= 2) return y < 50 ? 2000 + y : 1900 + y;   // two-digit year cutoff 2049
    return y;
}

// Accepts ASCII digits alone, where QChar::isDigit would also take those of other scripts. Empty
// text is refused, which is how the date reader catches "2024//07".
bool allDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

} // namespace

// Gives "yyyy-mm-dd hh:mm:ss", nineteen characters with leading zeros, so that results compare as
// texts in the order of time; nullopt when the text is no date. Fractions of a second are dropped.
std::optional<QString> CanonicalDate(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty()) return QStringLiteral("1900-01-01 00:00:00");
    // The shapes the system writes itself ("yyyy/mm/dd", "yyyy/mm/dd hh:mm:ss",
    // also with '-'), read in place: a save writes many of them.
    if ((s.size() == 10 || s.size() == 19) && (s.at(4) == u'/' || s.at(4) == u'-') && s.at(7) == s.at(4)
        && (s.size() == 10 || (s.at(10) == u' ' && s.at(13) == u':' && s.at(16) == u':'))) {
        bool digits = true;
        // A character that is no digit just clears the flag and the sum goes on, so the numbers
        // mean something only while digits is still true.
        auto num = [&](int at, int width) {
            int v = 0;
            for (int k = at; k < at + width; ++k) {
                const QChar c = s.at(k);
                if (c < u'0' || c > u'9') digits = false;
                v = v * 10 + (c.unicode() - u'0');
            }
            return v;
        };
        const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
        const int hh = s.size() == 19 ? num(11, 2) : 0, mi = s.size() == 19 ? num(14, 2) : 0,
                  ss = s.size() == 19 ? num(17, 2) : 0;
        // Failing here is not yet a refusal: the general reading below decides. "2024/05/07
        // 1:30:45", with two blanks before the hour, has this shape but is accepted only there.
        // 1753 is the first year of SQL Server's datetime.
        if (digits && y >= 1753 && QDate(y, m, d).isValid() && hh < 24 && mi < 60 && ss < 60) {
            QString out(19, Qt::Uninitialized);
            char16_t* buf = reinterpret_cast<char16_t*>(out.data());
            // Writes from the last digit back, padding with zeros: 7 in width 2 becomes "07". The
            // string is uninitialized, so the calls and separators below have to cover all
            // nineteen positions.
            auto put = [buf](int at, int v, int width) {
                for (int k = width - 1; k >= 0; --k) { buf[at + k] = char16_t(u'0' + v % 10); v /= 10; }
            };
            put(0, y, 4); buf[4] = u'-'; put(5, m, 2); buf[7] = u'-'; put(8, d, 2); buf[10] = u' ';
            put(11, hh, 2); buf[13] = u':'; put(14, mi, 2); buf[16] = u':'; put(17, ss, 2);
            return out;
        }
    }

    QString datePart = s;
    QString timePart;
    // A blank is looked for first and 'T' only without one, so "2024-05-07T10:00:00" splits as
    // well.
    int cut = s.indexOf(u' ');
    if (cut < 0) cut = s.indexOf(u'T');
    if (cut > 0) {
        datePart = s.left(cut);
        timePart = s.mid(cut + 1).trimmed();
    } else if (s.contains(u':')) {
        datePart.clear();        // a time alone is on 1900-01-01
        timePart = s;
    }

    int y = 1900, m = 1, d = 1;
    if (!datePart.isEmpty()) {
        if (allDigits(datePart) && datePart.size() == 8) {
            y = datePart.left(4).toInt();
            m = datePart.mid(4, 2).toInt();
            d = datePart.mid(6, 2).toInt();
        } else if (allDigits(datePart) && datePart.size() == 6) {
            // Six digits are yymmdd: "240507" is 2024-05-07.
            y = yearOf(datePart.left(2));
            m = datePart.mid(2, 2).toInt();
            d = datePart.mid(4, 2).toInt();
        } else {
            QStringList parts;
            qsizetype from = 0;
            // Runs one step past the last character so that the last part is stored like the
            // others. The separators need not agree: "2024/05-07" also gives three parts.
            for (qsizetype k = 0; k <= datePart.size(); ++k) {
                if (k == datePart.size() || datePart.at(k) == u'/' || datePart.at(k) == u'-' || datePart.at(k) == u'.') {
                    parts << datePart.mid(from, k - from);
                    from = k + 1;
                }
            }
            if (parts.size() != 3) return std::nullopt;
            // The limit of four digits also keeps the year within the four places written for it.
            for (const QString& p : parts)
                if (!allDigits(p) || p.size() > 4) return std::nullopt;
            // The longer part is the year: 2024/5/7 and 5/7/2024 are both 7 May 2024. With short
            // parts alone the year comes first, so 24/5/7 is that day too.
            if (parts[0].size() >= 3) {          // y m d
                y = yearOf(parts[0]); m = parts[1].toInt(); d = parts[2].toInt();
            } else if (parts[2].size() >= 3) {   // m d y
                m = parts[0].toInt(); d = parts[1].toInt(); y = yearOf(parts[2]);
            } else {                              // yy m d (date format ymd)
                y = yearOf(parts[0]); m = parts[1].toInt(); d = parts[2].toInt();
            }
        }
        // QDate refuses days the calendar lacks, such as 2023-02-29.
        if (!QDate(y, m, d).isValid() || y < 1753) return std::nullopt;
    }

    int hh = 0, mi = 0, ss = 0;
    if (!timePart.isEmpty()) {
        // Hours and minutes are required, the rest is optional. The fraction is matched but not
        // used, so 10:00:00.997 gives 10:00:00.
        static const QRegularExpression rx(QStringLiteral(
            "^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.:](\\d{1,7}))?)?\\s*([AaPp][Mm])?$"));
        const auto mt = rx.match(timePart);
        if (!mt.hasMatch()) return std::nullopt;
        hh = mt.captured(1).toInt();
        mi = mt.captured(2).toInt();
        ss = mt.captured(3).isEmpty() ? 0 : mt.captured(3).toInt();
        const QString ampm = mt.captured(5).toUpper();
        // With AM or PM the hour has to be 1 to 12: 12 AM becomes 0, 12 PM stays 12, and 13 PM is
        // refused.
        if (!ampm.isEmpty()) {
            if (hh < 1 || hh > 12) return std::nullopt;
            if (ampm == u"PM" && hh != 12) hh += 12;
            if (ampm == u"AM" && hh == 12) hh = 0;
        }
        if (hh > 23 || mi > 59 || ss > 59) return std::nullopt;
    }
    char16_t buf[19];
    auto put = [&buf](int at, int v, int width) {
        for (int k = width - 1; k >= 0; --k) { buf[at + k] = char16_t(u'0' + v % 10); v /= 10; }
    };
    put(0, y, 4); buf[4] = u'-'; put(5, m, 2); buf[7] = u'-'; put(8, d, 2); buf[10] = u' ';
    put(11, hh, 2); buf[13] = u':'; put(14, mi, 2); buf[16] = u':'; put(17, ss, 2);
    return QString(reinterpret_cast<const QChar*>(buf), 19);
}

// Works on the characters, not through a floating-point value, so long decimals keep their digits.
// With wholeOnly a point is refused even in "5."; PlainInsert::value() then asks again without it.
std::optional<QString> CanonicalNumber(const QString& text, bool wholeOnly)
{
    QString s = text.trimmed();
    if (s.isEmpty()) return QStringLiteral("0");
    bool negative = false;
    // Blanks after the sign are dropped, so "- 5" is -5. A second sign fails the digit test below,
    // as does an exponent.
    if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        s = s.mid(1).trimmed();
    }
    const int point = s.indexOf(u'.');
    QString whole = point < 0 ? s : s.left(point);
    QString frac = point < 0 ? QString() : s.mid(point + 1);
    if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;
    if (!whole.isEmpty() && !allDigits(whole)) return std::nullopt;
    if (!frac.isEmpty() && !allDigits(frac)) return std::nullopt;
    if (wholeOnly && point >= 0) return std::nullopt;
    while (whole.size() > 1 && whole.startsWith(u'0')) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    while (frac.endsWith(u'0')) frac.chop(1);
    // Leading and trailing zeros are gone by now: "007.50" gives 7.5, ".5" gives 0.5 and "5.00"
    // gives 5.
    QString out = frac.isEmpty() ? whole : whole + u'.' + frac;
    // Keeps "-0.00" from becoming a negative zero; it has been reduced to 0 here.
    if (negative && out != u"0") out.prepend(u'-');
    return out;
}

} // namespace Ado::Dialect::Internal
