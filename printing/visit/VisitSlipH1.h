#pragma once
// Helpers shared by the visit slip print service and its slips: tolerant
// conversions of database values that never fail, the Shift-JIS byte length,
// the printer-placement file and the printable-area offset of the printer,
// and the printed forms of the slips' dates and prescription values.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace VisitSlipLib {

// Conversions of a database or field value. Numeric is a number, a Boolean,
// an empty value, or text that reads wholly as a number (blanks around it
// allowed). A value that cannot be converted gives 0 or the empty text.
qint16 puf_Int(const QVariant& value);   // rounded half to even; 0 outside 16 bits
qint32 puf_Lng(const QVariant& value);   // rounded half to even; 0 outside 32 bits
double puf_Dbl(const QVariant& value);
QString puf_Str(const QVariant& value);  // Null gives ""; numbers in their general text
QString puf_StrNoZero(const QVariant& value);  // as puf_Str, but "" where its trimmed text is "0"

// A number column's value as its text (every engine alike: "-2.5", "0");
// other values as puf_Str.
QString puf_NumStr(const QVariant& value);

// Length of a text in Shift-JIS bytes.
long puf_AnsiLenB(const QString& text);

// A key of an INI file: the value with blanks and enclosing quotes removed,
// cut to 127 bytes; the default when the file, section or key is missing or
// the value is empty.
QString puf_GetIniString(const QString& file, const QString& section, const QString& key, const QString& def);

// The printer-placement file of the reception folder: Mizar/App/Recept/
// Nprinter.ini under the root of the drive that holds the program
// ($SHOP_DRIVE_ROOT when set, else the file system's root).
QString NprinterIniPath();

// The unprintable margins of the default printer, twips. 0 and the four
// values, or -1 (values untouched) when no printer can be measured.
long puf_GetPrinterMargin(long& left, long& top, long& right, long& bottom);

// Printed forms.
// The blank date: room to write a date by hand.
QString BlankDate();
// A date text: "yyyy/mm/dd" (or another date text) or a Japanese-era date
// such as 昭和55年05月12日.
std::optional<QDate> ReadDate(const QString& text);
// "ggg ee年 mm月 dd日" (昭和 55年 05月 12日); the text unchanged when it is no date.
QString EraDate(const QString& text);
// "yyyy年mm月dd日"; the text unchanged when it is no date.
QString WesternDate(const QString& text);
// A number text through a number pattern ("0.00", "#0.0", "###", "#");
// the empty text stays empty.
QString Pattern(const QString& text, const QString& pattern);
// The leading number of a text (blanks, a sign, digits and one point), 0
// when none.
double LeadingNumber(const QString& text);

// Cells of the glasses slip.
// The text "0" prints empty, anything else through the pattern.
QString ZeroTextEmpty(const QString& text, const QString& pattern);
// Sphere: "0" is "+ 0.00"; texts that sort after "0" get "+".
QString SphereText(const QString& text);
// Cylinder: by the leading number, 0 empty, positive with "+".
QString SignedFormat(const QString& text, const QString& pattern);
// Prism direction code to its word (6 IN, 7 OT, 8 UP, 9 DN).
QString PWayName(int code);

// A prescription cell: "Fld_<family>_<row><eye>".
inline QString SlipCell(const char* family, int row, int eye)
{
    return QStringLiteral("Fld_%1_%2%3").arg(QString::fromLatin1(family)).arg(row).arg(eye);
}

// Shortest decimal text of a number ("0", "0.7", "-2").
QString NumberText(double value);

} // namespace VisitSlipLib
