#pragma once
// The keys of the stored entities. A customer's unique key
// (CBASE.CUBS_UNIQUE_KEY and every table that follows a customer) and a
// slip's key (RTRANH.TH_UNIQ_KEY and every table that follows a slip) are
// whole numbers. Each has its own type, so that one is never passed for the
// other, and so that code between the screens and the statement renderer
// holds a key as a key, not as text, a double or a bare integer.
//
// Convert at the edges only: where a caller hands a key over as text or as
// a Double, fromText / fromDouble take it, and text() / toDouble() give it
// back. Ado::Sql::Key(key) writes it into a statement.
//
//   CustomerKey::fromText(" 1200034 ")  -> 1200034
//   CustomerKey::fromText("12.5")       -> no key
//   SlipKey::fromDouble(12000345.0)     -> 12000345
//   SlipKey{}.text()                    -> ""

#include <QString>
#include <QStringView>
#include <QVariant>

#include <compare>
#include <cstdint>

namespace Common {

namespace detail {
// A whole number of text (blanks around, a leading sign allowed); false for
// anything else, empty text included.
bool WholeNumberOfText(QStringView text, qint64& out);
// A Double that holds a whole number exactly (|v| < 2^53).
bool WholeNumberOfDouble(double v, qint64& out);
} // namespace detail

template <class Tag>
class WholeKey {
public:
    // No key.
    constexpr WholeKey() = default;
    constexpr explicit WholeKey(qint64 value) : m_value(value), m_set(true) {}

    static WholeKey fromText(QStringView text)
    {
        qint64 v = 0;
        return detail::WholeNumberOfText(text, v) ? WholeKey(v) : WholeKey();
    }
    static WholeKey fromDouble(double value)
    {
        qint64 v = 0;
        return detail::WholeNumberOfDouble(value, v) ? WholeKey(v) : WholeKey();
    }
    // A stored value: a number, numeric text or Null.
    static WholeKey fromVariant(const QVariant& value)
    {
        if (value.isNull() || !value.isValid())
            return {};
        switch (value.typeId()) {
        case QMetaType::QString:
            return fromText(value.toString());
        case QMetaType::Double:
        case QMetaType::Float:
            return fromDouble(value.toDouble());
        default: {
            bool ok = false;
            const qint64 v = value.toLongLong(&ok);
            return ok ? WholeKey(v) : WholeKey();
        }
        }
    }

    constexpr bool isNull() const { return !m_set; }
    constexpr explicit operator bool() const { return m_set; }
    // The number; 0 for no key.
    constexpr qint64 value() const { return m_value; }
    // Plain decimal text; empty for no key.
    QString text() const { return m_set ? QString::number(m_value) : QString(); }
    // As a Double; 0 for no key.
    double toDouble() const { return static_cast<double>(m_value); }
    // As a stored value: a 64-bit integer, or Null for no key.
    QVariant toVariant() const { return m_set ? QVariant(m_value) : QVariant(QMetaType(QMetaType::LongLong)); }

    friend constexpr bool operator==(const WholeKey&, const WholeKey&) = default;
    friend constexpr auto operator<=>(const WholeKey&, const WholeKey&) = default;

private:
    qint64 m_value = 0;
    bool m_set = false;
};

struct CustomerKeyTag;
struct SlipKeyTag;
using CustomerKey = WholeKey<CustomerKeyTag>;
using SlipKey = WholeKey<SlipKeyTag>;

} // namespace Common
