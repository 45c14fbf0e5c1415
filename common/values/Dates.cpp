/*
 * Converts between dates and day counts from the zero date, and writes dates as fixed-width text.
 * The two slash writers fill a buffer of known length digit by digit and fall back to Qt's
 * formatter for dates that Plain turns away.
 */
#include "Dates.h"

#include <QString>

#include <cmath>

namespace Common {

QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

bool IsZeroDate(const QDate& date)
{
    return date == ZeroDate();
}

double ToSerial(const QDate& date)
{
    return static_cast<double>(ZeroDate().daysTo(date));
}

double ToSerial(const QDateTime& stamp)
{
    const double days = ToSerial(stamp.date());
    const double fraction = stamp.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the zero date the fraction still counts forward from the day.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime FromSerial(double serial)
{
    // Serials of the years 100 and 9999.
    if (!std::isfinite(serial) || serial <= -657435.0 || serial >= 2958466.0)
        return {};
    // Truncation and the absolute fraction undo ToSerial: -1.5 splits into day -1 and 0.5, which
    // is 1899/12/29 12:00.
    const double whole = std::trunc(serial);
    const double fraction = std::fabs(serial - whole);
    const QDate date = ZeroDate().addDays(static_cast<qint64>(whole));
    const qint64 msecs = std::llround(fraction * 86400000.0);
    // Added as milliseconds, so a fraction that rounds up to a full day carries into the next
    // date.
    return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

namespace {

void Digits(QChar*& out, int value, int width)
{
    // Fills from the right, so 7 at width 2 writes 07. A value with more digits than width would
    // lose its leading ones.
    for (int k = width - 1; k >= 0; --k) {
        out[k] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

// Years of four digits; others (and invalid dates) are left to Qt.
bool Plain(const QDate& date)
{
    return date.isValid() && date.year() >= 1 && date.year() <= 9999;
}

} // namespace

QString SlashDate(const QDate& date)
{
    if (!Plain(date))
        return date.toString(QStringLiteral("yyyy/MM/dd"));
    // Ten characters, 4+1+2+1+2; the buffer starts uninitialized, so each position must be
    // written.
    QString text(10, Qt::Uninitialized);
    QChar* out = text.data();
    Digits(out, date.year(), 4);
    *out++ = u'/';
    Digits(out, date.month(), 2);
    *out++ = u'/';
    Digits(out, date.day(), 2);
    return text;
}

QString SlashStamp(const QDateTime& stamp)
{
    if (!stamp.isValid() || !Plain(stamp.date()))
        return stamp.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QDate date = stamp.date();
    const QTime time = stamp.time();
    QString text(19, Qt::Uninitialized);
    QChar* out = text.data();
    Digits(out, date.year(), 4);
    *out++ = u'/';
    Digits(out, date.month(), 2);
    *out++ = u'/';
    Digits(out, date.day(), 2);
    *out++ = u' ';
    Digits(out, time.hour(), 2);
    *out++ = u':';
    Digits(out, time.minute(), 2);
    *out++ = u':';
    Digits(out, time.second(), 2);
    return text;
}

} // namespace Common
