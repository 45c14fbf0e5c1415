#pragma once
// The business kind of a slip (TH_GYOUMU_CD): "01" sale, "02" order
// taking, "03" delivery, "04" payment on a receivable, "05" return, "06"
// order cancellation, "07" payment on an order, "23" delivery and "24"
// payment of a slip of another shop. The menu program starts the slip
// program with whatever two characters it likes, so a kind holds any code
// it is given, as given; it converts only between that text and its number.
//
//   BusinessKind::fromText("01").number()   -> 1
//   BusinessKind::fromNumber(4).text()      -> "04"
//   BusinessKind::fromNumber(24).text()     -> "24"
//   BusinessKind::fromText("7").text()      -> "7" (not "07": codes compare as texts), number 7
//   BusinessKind::fromText("ab").number()   -> 0, isNumber() false
//   BusinessKind::fromDecimalText("7").text() -> "07"
//
// Members whose type the callers fix (a Long property, a text column, a
// decimal text without leading zeros) convert at that edge only.

#include <QString>

#include <initializer_list>

namespace Common {

class BusinessKind {
public:
    // No kind: empty text, number 0.
    BusinessKind() = default;

    // The code as given (the command line's two characters, a column).
    static BusinessKind fromText(const QString& code);
    // The code of a number: two digits at least ("04", "24").
    static BusinessKind fromNumber(qint64 number);
    // The code of a number given as decimal text, as the controls hold it
    // ("7" -> "07", "24" -> "24"); a text that is no number is kept as given.
    static BusinessKind fromDecimalText(const QString& text);

    // The code as held.
    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // Whether the code is a whole number (blanks around and a sign allowed).
    bool isNumber() const { return m_isNumber; }
    // Its number; 0 when the code is not a number.
    qint64 number() const { return m_number; }

    // The code is one of the codes given, compared as texts.
    bool isOneOf(std::initializer_list<const char*> codes) const;

    friend bool operator==(const BusinessKind& a, const BusinessKind& b) { return a.m_text == b.m_text; }

private:
    QString m_text;
    qint64 m_number = 0;
    bool m_isNumber = false;
};

} // namespace Common
