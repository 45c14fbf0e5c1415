#pragma once
// The reception record (URECEPT) of a number as the counter's other
// programs see it: a sale or an order started with the reception number
// reads the visitor the reception recorded, and the slip save and the
// customer registration write the customer back to that record.
//
// A number no reception holds is no failure: every sale and order is
// handed to the update, with or without a reception, and nothing changes
// for a number without one.

#include "Keys.h"

#include <QString>

namespace Ado { class Connection; }

namespace Outside {

// What the reception recorded for its visitor.
struct ReceptionVisitor {
    QString KanaName, KanjiName;
    qint32 Sex = 0;          // 0 none, 1 male, 2 female
    QString BirthDay;        // "yyyy/mm/dd"; empty for no date
    QString HomeTel, PortableTel, ContactTel;
    qint32 ContactKind = 0;
    QString ContactRemarks;
    QString VisitDate;       // as BirthDay
    QString VisitTime;
    QString Remarks;
    QString ReceptStaff;     // the reception's staff alone
    QString ReserveDate;     // as BirthDay
    QString ReserveTime;
    QString ReserveStaff;
    Common::CustomerKey UniqueKey;  // the registered customer, none for a visitor
    QString CustomerNo;      // that customer's number as the reception keeps it
    QString StoreCd;         // the shop that took the reception, trimmed

    // The reception's staff, else the reservation's.
    QString Staff() const { return ReceptStaff.isEmpty() ? ReserveStaff : ReceptStaff; }
};

// The reception of a number: 0 read, 1 none, -1 failure. Reads on cn when
// given, else on a connection of its own to the shop database.
qint32 ReadReception(const QString& inqNo, ReceptionVisitor& out, Ado::Connection* cn = nullptr);

// The slip's customer as the slip save hands it over.
struct SlipCustomer {
    QString InqNo;
    Common::CustomerKey CubsUniqKey;  // none (or 0): the link to a registered customer stays
    QString KanaName, KanjiName;
    qint16 Sex = 0;
    qint16 Age = 0;
    QString HomeTelNo, RenrakuTelNo;
};

// The statement that brings the reception of the slip's number up to date.
QString SlipReceptionUpdateText(const SlipCustomer& c);

// The registered customer as the customer registration hands it over.
struct RegisteredCustomer {
    QString SlipNo;
    Common::CustomerKey UniqueKey;
    QString CustomerNo;
    QString KanjiName, KanaName;
    qint16 Sex = 0;
    QString BirthDay;        // "yyyy/mm/dd" or empty
    QString Age;             // empty when not known
    QString LyraKey;
    QString HomeTel, PortableTel, ContactTel;
    qint32 ContactKind = 0;
    QString ContactRemarks;
    QString Remarks;
    bool RemarksGiven = false;
};

// The statement that links the reception of the slip number to the
// registered customer (the reception then counts as one of a registered
// customer) and gives it the customer's data.
QString RegisteredReceptionUpdateText(const RegisteredCustomer& c);

} // namespace Outside
