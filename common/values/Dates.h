#pragma once
// Dates as numbers: a day count from
// the zero date 1899/12/30 with the time of day as the fraction. An empty
// date field read back as a date gives the zero date.

#include <QDate>
#include <QDateTime>

namespace Common {

// 1899/12/30, the date of serial 0.
QDate ZeroDate();
bool IsZeroDate(const QDate& date);
// The serial number of a date or stamp (2015/04/01 is 42095,
// 1899/12/29 12:00 is -1.5: the fraction counts forward from the day).
double ToSerial(const QDate& date);
double ToSerial(const QDateTime& stamp);
// The stamp of a serial number; invalid outside the years 100 to 9999.
QDateTime FromSerial(double serial);

// "yyyy/mm/dd" and "yyyy/mm/dd hh:mm:ss" (24 hours), exactly as
// QDate::toString("yyyy/MM/dd") and QDateTime::toString("yyyy/MM/dd HH:mm:ss")
// write them, without reading a format: every date read from the database
// and every date a statement carries is written so.
QString SlashDate(const QDate& date);
QString SlashStamp(const QDateTime& stamp);

} // namespace Common
