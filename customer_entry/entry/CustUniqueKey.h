#pragma once
// Numbering of new customers: the unique key and the customer number are
// drawn from the shop's management row (CMANAGE: MANAGE_NEW_UNIQUE_KEY and
// MANAGE_NEW_CUSTOMER_NO hold the next ones). Each draw is one committed
// step on the screens' connection (raise the counter, read it back,
// commit), taken before the save's transaction, so a key once handed out is
// never handed out again, also when the save is rolled back. A shop without
// a management row gets one, its counters starting at the shop code times
// 100,000,000 plus 1.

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
    // 0 when the store code is a shop code (digits); the address key is
    // then "1".
    qint32 SetStore(const QString& store);
    QString AddressKey() const { return QStringLiteral("1"); }

    // The last key and number drawn (empty before the first draw).
    QString UniqueKey() const { return m_uniqueKey; }
    QString CustomerNo() const { return m_customerNo; }

    // 0 drawn, -1 failure (the connection's errors tell why).
    qint32 IssueUniqueKey(const QString& store);
    qint32 IssueCustomerNo(const QString& store);
    // Numbers made from birthday and sex are not issued by this shop's
    // numbering: -1.
    qint32 MakeCustNo(const QString& store, qint32 mode, const QDate& birthday, qint32 sex);

private:
    qint64 draw(const QString& store, const QString& column);

    Ado::Connection* m_cn = nullptr;
    QString m_uniqueKey, m_customerNo;
};

} // namespace CustEntryLib
