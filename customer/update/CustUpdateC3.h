#pragma once
// Writes one customer: the builders turn the base row, the history rows,
// the purchase lines, the comment, the family maintenance and the
// exchange-queue row into statement texts and queue them; Execute deletes
// the customer's rows of the eight child tables and runs the queue on the
// caller's connection, inside the caller's transaction. The component never
// begins, commits or rolls back.
//
// It also opens a connection of its own from the settings ("area" 1 uses
// DBPARMC, 2 uses DBPARMS), used only for the existence tests of the base
// row and the exchange-queue row and for the builders' error reports.
//
// Builders answer 0 (queued, or nothing to queue) or -1 (failed, after
// message 11015; nothing queued). A builder that failed since the last
// Initialize makes Execute refuse to run, so a save never writes half a
// customer.

#include "CustUpdateData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ado { class Connection; }

namespace CustUpdateLib {

class CustUpdateC3 {
public:
    CustUpdateC3();
    ~CustUpdateC3();
    CustUpdateC3(const CustUpdateC3&) = delete;
    CustUpdateC3& operator=(const CustUpdateC3&) = delete;

    QString DBStatusString() const;
    long DBStatus() const;

    // The caller's connection (not owned; nullptr for Nothing).
    Ado::Connection* DBCon() const;
    void setDBCon(Ado::Connection* connection);

    bool CreateMenteTRN() const;
    void setCreateMenteTRN(bool value);

    long SyoriKBN() const;
    void setSyoriKBN(long value);

    // Drops the queue.
    void Initialize();

    long SetBaseData(const BaseRow& a);
    long SetG_BaseData(const GlassBaseData& a);
    long SetG_DTLData(const GlassDtlData& a);
    long SetC_BaseData(const ContactBaseData& a);
    long SetC_DTLData(const ContactDtlData& a);
    long SetH_BaseData(const HochoBaseData& a);
    long SetH_DTLData(const HochoDtlData& a);
    long SetUriageData(const UriageData& a);
    long SetSYOKANData(const QString& StoreCd, Common::CustomerKey UniqueKey,
                       const QString& Comment1, const QString& TranseFlg = {});
    long SetMENTEData(const MenteData& a);
    // No family change unless both keys are given.
    long FamilyUpdate(Common::CustomerKey DaihyoKey, Common::CustomerKey KazokuKey);
    long FamilyCnt_Update(Common::CustomerKey UniqueKey);
    // The same by keys as decimal text, as callers outside hand them over:
    // text that is not a whole number is refused (-1 after message 11015;
    // FamilyUpdate answers 0 unless both are numeric).
    long SetSYOKANData(const QString& StoreCd, const QString& UniqueKey,
                       const QString& Comment1, const QString& TranseFlg = {});
    long FamilyUpdate(const QString& DaihyoKey, const QString& KazokuKey);
    long FamilyCnt_Update(const QString& UniqueKey);

    // Deletes the key's rows of the eight child tables, then runs the queue
    // on DBCon. Raises Platform::ComError on the first failing statement
    // (the caller rolls back), when DBCon is not set, when the key is not a
    // whole number, or when a builder failed since the last Initialize.
    // StoreCd and MenteKBN have no effect.
    long Execute(Common::CustomerKey UniqueKey, const QString& StoreCd = {}, long MenteKBN = 1);
    long Execute(const QString& UniqueKey, const QString& StoreCd = {}, long MenteKBN = 1);

    // Marks the base row deleted, then runs the queue on DBCon. 0 done, -1
    // failed (after message 11015), also for no key or key text that is not
    // a whole number.
    long DelExecute(Common::CustomerKey UniqueKey);
    long DelExecute(const QString& UniqueKey);

    // The queued statements, in order.
    QStringList SqlList() const;

    // Every statement text sent on either connection, as it is sent.
    void setTrace(std::function<void(const QString&)> trace);

private:
    long DelExecuteOf(const std::function<QString()>& renderKey);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace CustUpdateLib
