#include "StoreValues.h"

#include "Conversions.h"
#include "Dates.h"
#include "Format.h"
#include "MessageService.h"
#include "NumericText.h"
#include "StoreCollection.h"
#include "Sjis.h"


#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>

namespace CustStoreLib {

void RaiseInvalidArgument()
{
    throw Platform::ComError(Platform::errInvalidArgument, Platform::InvalidArgumentText());
}
void RaiseSubscript() { throw Platform::ComError(errSubscript, Platform::SubscriptText()); }
void RaiseDuplicateKey()
{
    throw Platform::ComError(errDuplicateKey, Platform::DuplicateKeyText());
}

namespace Val {

namespace {
// The kernel's conversion errors travel on as the platform's error type.
template <class F>
auto Converted(F f) -> decltype(f())
{
    try {
        return f();
    } catch (const Common::ValueError& e) {
        throw Platform::ComError(e.Number(), e.Description());
    }
}
} // namespace

bool IsNum(const QString& text) { return Common::IsNumeric(text); }
namespace {
// What the date rules make of a text, kept by text: a customer's dates come
// as the same few texts again and again, and each is tested, read and
// written anew by every setter that takes it.
struct DateReading {
    bool isDate = false;                       // Common::IsDate
    std::optional<Common::StampParts> parts;   // its date and time of day, when a date
    QString slash;                             // its date as "yyyy/mm/dd", when a date
};

DateReading ReadDate(const QString& text)
{
    thread_local CustUpdateLib::RememberedAs<DateReading> readings;
    return readings(text, [](const QString& t) {
        DateReading reading;
        reading.isDate = Common::IsDate(t);
        if (reading.isDate) {
            reading.parts = Common::ParseStampParts(t);
            if (reading.parts)
                reading.slash = Common::SlashDate(reading.parts->date);
        }
        return reading;
    });
}
} // namespace

bool IsDate(const QString& text) { return ReadDate(text).isDate; }

std::optional<QDateTime> DateValue(const QString& text)
{
    if (!Common::IsDate(text))
        return std::nullopt;
    return Common::ParseStampText(text);
}

QString DateText(const QString& text) { return ReadDate(text).slash; }

double Dbl(const QString& text) { return Converted([&] { return Common::CDbl(text); }); }
float Sng(const QString& text) { return Converted([&] { return Common::CSng(text); }); }
qint32 Lng(const QString& text) { return Converted([&] { return Common::CLng(text); }); }
qint16 Int(const QString& text) { return Converted([&] { return Common::CInt(text); }); }

QString Fmt(const QString& numericText, const QString& pattern)
{
    return Converted([&] { return Common::Format(numericText, pattern); });
}
QString Fmt(double value, const QString& pattern) { return Common::Format(value, pattern); }
QString General(const QString& numericText) { return Common::GeneralNumber(Dbl(numericText)); }
QString General(double value) { return Common::GeneralNumber(value); }
QString SngText(float value) { return Common::GeneralNumberSingle(value); }

QString Pattern(const QString& value, const char* pattern)
{
    // One table of answers per pattern, the pattern told apart by its
    // address: the patterns are the setters' own literals, a few dozen, so
    // they are looked for in a small open table (no hashing, no division),
    // and in a map only if ever it fills.
    struct Table {
        const char* pattern = nullptr;
        std::unique_ptr<Remembered> answers;
    };
    thread_local std::array<Table, 128> tables;
    thread_local std::unordered_map<const char*, Remembered> more;
    Remembered* answers = nullptr;
    const size_t start = size_t(reinterpret_cast<quintptr>(pattern) >> 3);
    for (size_t k = 0; k < tables.size() && !answers; ++k) {
        Table& t = tables[(start + k) % tables.size()];
        if (!t.pattern) {
            t.pattern = pattern;
            t.answers = std::make_unique<Remembered>();
        }
        if (t.pattern == pattern)
            answers = t.answers.get();
    }
    if (!answers)
        answers = &more[pattern];
    return (*answers)(value, [pattern](const QString& v) {
        return IsNum(v) ? Fmt(v, QString::fromLatin1(pattern)) : QString();
    });
}

QString GeneralOrEmpty(const QString& text)
{
    thread_local Remembered answers;
    return answers(text, [](const QString& v) { return IsNum(v) ? General(v) : QString(); });
}

QString LeftB(const QString& text, int count)
{
    return Common::LeftB(text, count);
}

QString Trim(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

void MessageBox(const QString& text, const QString& title)
{
    Platform::MsgBox(text, Platform::vbOKOnly, title);
}

void ShowError(const Platform::ComError& e, const QString& title)
{
    Platform::ErrorMsgBox(e.Number(), e.Description(), title);
}

void ShowError(const std::exception& e, const QString& title)
{
    if (const auto* v = dynamic_cast<const Common::ValueError*>(&e)) {
        Platform::ErrorMsgBox(v->Number(), v->Description(), title);
        return;
    }
    Platform::ErrorMsgBox(Platform::errInvalidArgument, QString::fromUtf8(e.what()), title);
}

void RaiseTypeMismatch() { throw Platform::ComError(Platform::errTypeMismatch, Platform::TypeMismatchText()); }
void RaiseOverflow() { throw Platform::ComError(Common::errOverflow, Platform::OverflowText()); }
void RaiseInvalidUseOfNull() { throw Platform::ComError(Platform::errInvalidUseOfNull, Platform::InvalidUseOfNullText()); }

void SetDate(QString& held, const QString& value, bool& flag)
{
    // A date and a time of day each, with no look at the time zone.
    if (const DateReading given = ReadDate(value); given.parts) {
        const auto current = ReadDate(held).parts;
        if (!current || *current != *given.parts) {
            flag = true;
            held = given.slash;
        }
        return;
    }
    if (!held.isEmpty()) {
        flag = true;
        held.clear();
    }
}

QString NonZero(const QString& held)
{
    thread_local Remembered answers;
    return answers(held, [](const QString& v) { return IsNum(v) && Sng(v) != 0.0f ? v : QString(); });
}

QString WholeNonZero(const QString& held)
{
    thread_local Remembered answers;
    return answers(held, [](const QString& v) { return IsNum(v) && Lng(v) != 0 ? v : QString(); });
}

int Eye(int index)
{
    if (index < 1 || index > 2)
        RaiseSubscript();
    return index - 1;
}

int Sight(int index)
{
    if (index < 1 || index > 3)
        RaiseSubscript();
    return index - 1;
}

} // namespace Val
} // namespace CustStoreLib
