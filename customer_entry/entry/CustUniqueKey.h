#pragma once
// Numbering of new customers: the unique key and the customer number are
// drawn from the shop's management row (CMANAGE: MANAGE_NEW_UNIQUE_KEY and
// MANAGE_NEW_CUSTOMER_NO hold the next ones). Each draw is one committed
// step on the screens' connection (raise the counter, read it back,
// commit), taken before the save's transaction, so a key once handed out is
// never handed out again, also when the save is rolled back. A shop without
// a management row gets one, its counters starting at the shop code times
// 100,000,000 plus 1.

#include "CustEntryRecords.h"
#include "Keys.h"

#include <QDate>
#include <QString>

namespace Ado { class Connection; }

namespace CustEntryLib {

class CustUniqueKey {
public:
    void setDBCon(Ado::Connection* cn) { m_cn = cn; }
    Ado::Connection* DBCon() const { return m_cn; }

    // 0 when numbers can be drawn (a connection is set).
    qint32 InitCheck() const { return m_cn ? 0 : -1; }
    // 0 when the store code is a shop code (digits) whose numbering can be
    // read; the address key is then "1". UniqueKey and CustomerNo then hold
    // the key and the number the shop's next draws give.
    qint32 SetStore(const QString& store);
    QString AddressKey() const { return QStringLiteral("1"); }

    // The key and number handed out last: those of the store set, then
    // those drawn.
    Common::CustomerKey UniqueKey() const { return m_uniqueKey; }
    QString CustomerNo() const { return m_customerNo; }

    // 0 drawn, -1 failure (the connection's errors tell why).
    qint32 IssueUniqueKey(const QString& store);
    qint32 IssueCustomerNo(const QString& store);
    // A customer number made from the birthday and the sex: "yyyymmdd", the
    // sex (1 or 2) and a serial of three digits, the next one after the
    // highest that the shop's customers of that birthday and sex carry.
    // Mode 1 makes one (for the clerk to see); mode 2, just before the save,
    // keeps the number made last when it is still for this birthday and sex
    // and no customer carries it meanwhile, and makes a fresh one otherwise.
    // 0 made (CustomerNo), -1 no date, no sex, no serial left or a failed
    // read.
    qint32 MakeCustNo(const QString& store, qint32 mode, const QDate& birthday, qint32 sex);

private:
    qint64 draw(const QString& store, CustEntryRecords::Counter counter);

    Ado::Connection* m_cn = nullptr;
    Common::CustomerKey m_uniqueKey;
    QString m_customerNo;
    // The number made from a birthday last (what mode 2 keeps).
    QString m_madeNo;
};

} // namespace CustEntryLib
