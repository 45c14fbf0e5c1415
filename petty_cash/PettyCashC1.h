#pragma once
// The record of one petty cash slip (a header and its lines) with the four
// operations on the petty cash tables ROTHERH and ROTHERM: read the lines
// of one day, insert a new slip, correct lines, remove lines (a header goes
// with the last line of its slip).
//
// The operations run on the caller's connection and inside the caller's
// transaction when one is open (the entry screen saves a whole day in one);
// OtherInsert opens its own when none is. Each answers 0, or -1 after
// showing message 11015 with the error caught (11001 when reading; a slip
// key already used shows 11015 with no cause); a line or header that is
// not there answers -1 without a message (Reported() tells which).

#include "Currency.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Ado { class Connection; }

namespace PettyCashApp {

// The source text of the program's database errors.
inline const QString kSource = QStringLiteral("PettyCash");

struct PettyLine {
    QString OM_SHOP_CD;
    qint64 OM_UNIQ_KEY = 0;
    qint16 OM_LINE_NO = 0;
    QString OM_YOUTO_CD;
    Common::Currency OM_IO_MNY;
    QString OM_TEKIYOU;
    QString OM_MENTE_FLG;
};

class PettyCashC1 {
public:
    void setConnection(Ado::Connection* cn) { m_cn = cn; }

    // Header.
    QString OH_SHOP_CD;
    qint64 OH_UNIQ_KEY = 0;
    QDate OH_SLIP_DATE;
    QString OH_GYOUMU_CD;   // "11" receipts, "12" payments
    QString OH_TANTOU_CD;
    QString OH_WK_SHOP_CD;
    QString OH_MENTE_FLG;

    // Lines: setting the count discards every line and makes room for n
    // empty ones.
    int LineSu() const { return int(m_lines.size()); }
    void setLineSu(int n);
    PettyLine& Line(int i) { return m_lines[i]; }
    const PettyLine& Line(int i) const { return m_lines.at(i); }

    // The lines of the slips of the header's shop, kind, staff member and
    // date, by slip key and line number. Lines belong to a header by shop
    // code and key.
    int OtherSelect();
    // The header and every line as a new slip.
    int OtherInsert();
    // Use code, summary and amount of each line, found by shop code, key
    // and line number.
    int OtherUpdate();
    // Removes each line, and its slip's header once no line is left.
    int OtherDelete();

    // Whether the last failure has been shown to the user.
    bool Reported() const { return m_reported; }

private:
    int fail(const QString& code = QStringLiteral("11015"));

    Ado::Connection* m_cn = nullptr;
    QList<PettyLine> m_lines;
    bool m_reported = false;
};

} // namespace PettyCashApp
