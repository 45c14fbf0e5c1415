#pragma once
// The components a slip save carries a page on to, beyond the sales
// tables: the stock link, the reception update, the progress record, the
// XML export and the slip lock. Each is created by its programmatic name
// through Outside::Factory for one save (the lock for one call), so that a
// test or a later library puts its own in place:
//
//   Outside::ScopedRegistration<SlipSaveLib::SubLinkC2> stock(
//       SlipSaveLib::kSubLinkC2, [] { return std::make_shared<MyStock>(); });
//
// The stock link registered here is SubLinkLib's; the reception update
// writes the slip's customer into the reception of the slip number
// (URECEPT, see ReceptionLink.h); the progress record answers success
// without writing anything, and so does the XML export (Outside's stand-in,
// see Rhodonite.h); the slip lock is the shared record lock.
// Every one works on the save's connection, inside its transaction, and
// never begins, commits or rolls back; the slip lock is released after the
// commit, on that connection where the lock store is the same database.

#include "Ado.h"
#include "Keys.h"
#include "Rhodonite.h"
#include "SaleTran.h"
#include "StockLink.h"

#include <QString>

#include <memory>

namespace SlipSaveLib {

inline const QString kSubLinkC2 = QStringLiteral("SubLink.SubLinkC2");
inline const QString kReceptCustUpdate = QStringLiteral("ReceptCustUpdate.ReceptCustUpdate");
inline const QString kWavelliteC1 = QStringLiteral("Wavellite.WavelliteC1");
inline const QString kRhodoniteC1 = QStringLiteral("Rhodonite.RhodoniteC1");
inline const QString kSlipLock = QStringLiteral("RecordLock.RecordLock");
inline const QString kSysCommonC2 = QStringLiteral("SysCommon.SysCommonC2");

// Stock movements of a saved slip (SubLinkLib's SubLinkC2 in a save).
using SubLinkC2 = SubLinkLib::StockLink;

// The reception record of the slip's customer.
class ReceptCustUpdate {
public:
    virtual ~ReceptCustUpdate() = default;
    Ado::Connection* Connection = nullptr;
    QString InqNo;
    Common::CustomerKey CubsUniqKey;  // no key: no customer of the register
    QString KanaName;
    QString KanjiName;
    qint16 Sex = 0;
    qint16 Age = 0;
    QString HomeTelNo;
    QString RenrakuTelNo;
    // 1 when the reception record was brought up to date (also when the
    // slip has none), any other value on failure.
    virtual qint16 Execute() = 0;
};

// The order progress record of a slip.
class WavelliteC1 {
public:
    virtual ~WavelliteC1() = default;
    Ado::Connection* DB_Connection = nullptr;
    // 0 stored; 1 refused; any other value a failure.
    virtual qint32 pufn_PUFSCKSV(const QString& shop, const QString& kanji, const QString& kana,
                                 const QString& last4Tel, const QString& inqNo, const QString& kind,
                                 const QString& description, const QString& amounts) = 0;
};

// The XML export of a saved slip: the exporter every program creates by
// this name (Outside::RhodoniteC1), which the save also hands the slip's
// lines when it is one of these. The save asks for Outside::RhodoniteC1, so
// the stand-in registered there serves it as well as an exporter registered
// as this class.
class RhodoniteC1 : public Outside::RhodoniteC1 {
public:
    using FactoryInterface = Outside::RhodoniteC1;
    std::shared_ptr<SaleTranLib::SaleTranC3> TranM;
};

// The slip lock ("DENPYO" with the slip number).
class SlipLock {
public:
    virtual ~SlipLock() = default;
    // The save connection once its transaction has ended (null outside a
    // save): the lock may release on it where its store is the same database.
    Ado::Connection* Connection = nullptr;
    // -3 failure, anything else released.
    virtual qint16 UnlockRecord(const QString& table, const QString& key) = 0;
};

// Registers the stand-ins above under their names unless something is
// registered already. Called by every SlipSaveC1.
void RegisterStandIns();

} // namespace SlipSaveLib
