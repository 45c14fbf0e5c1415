#pragma once
// The reception table URECEPT and the reception counter, read and written
// on the connection the caller hands in (the reception's own, inside the
// transaction of its save). Nothing here begins, commits or rolls back: a
// failed statement raises the database's error and the caller reports it.

#include "ReceptionRows.h"

#include "Keys.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace Ado { class Connection; }

namespace ReceptionLib {

namespace ReceptionRecords {

// The rows of a save (prf_InsertReception, prf_InsertReception2,
// prf_UpdateReception, prf_DeleteReception).
void InsertReception(Ado::Connection& cn, const QString& inqNo, const ReceptionValues& v, bool second);
void UpdateReception(Ado::Connection& cn, const QString& inqNo, const ReceptionValues& v);
void DeleteReception(Ado::Connection& cn, const QString& inqNo);

// The highest number among the rows that are still reservations, plus one,
// as text ("1" for none); "" when the query answers no row.
QString NextReservationNo(Ado::Connection& cn);

// The customer a reception was made for (RC_CM_UNIQUE); no key when no row
// holds the number or the row names no customer.
Common::CustomerKey ReadCustomerOf(Ado::Connection& cn, const QString& inqNo);
// The processing kind (RC_PROC_KBN) of a reception; none when no row holds it.
std::optional<int> ReadProcKbn(Ado::Connection& cn, const QString& inqNo);

// The reception counter of a shop (GSAIBAN kind "RECEPT"): raised by one
// (the row made at 1 when the shop has none yet) and read back; none when
// the row cannot be read back.
std::optional<qint64> RaiseReceptionCounter(Ado::Connection& cn, const QString& shop);
// The counter as it stands; 0 when the shop has none yet.
qint64 ReadReceptionCounter(Ado::Connection& cn, const QString& shop);
// Whether a reception row holds the number already.
bool ReceptionNumberUsed(Ado::Connection& cn, const QString& inqNo);

} // namespace ReceptionRecords
} // namespace ReceptionLib
