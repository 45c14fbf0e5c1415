#pragma once
// The read side of the customer record: one customer's base row and every
// history row, chosen by unique key, handed over as keyed rows.
//
// Each read fills a pending collection that belongs to the reader; reading
// the matching property hands that collection to the caller and starts a new,
// empty one. Pairs: GetBaseData/CustomerBase, GetGlBaseData/GlassBase,
// GetGlDtlData/GlassDtl, GetCnBaseData/ContactBase, GetCnDtlData/ContactDtl,
// GetHoBaseData/HochoBase, GetHoDtlData/HochoDtl, GetSyokanData/
// CustomerSyokan, GetSaleData/CustomerSale.
//
// The reader opens its own connection from the settings ("area" 1 uses
// DBPARMC, 2 uses DBPARMS) and closes it when it ends.

#include "KeyedRow.h"
#include "Keys.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace Ado { class Connection; }

namespace CustLookupLib {

enum emDB_Status : int { emDbError = -1, emDbNomal = 0 };

enum ReturnCD : int {
    emRetSuccess = 0,   // at least one row was read
    emRetError = -1,    // no connection, or the read failed
    emRetNoData = 1,    // the key is not a whole number, or no row matched
};

enum emSaleKind : int {
    emALL_Komono = 0,
    emGlassKomono = 1,
    emContactKomono = 2,
    emOtherKomono = 3,
    emHochoKomono = 4,
};

// What a hand-over property gives: the rows handed over, or no collection
// at all (IsNothing). Nothing reads as an empty collection, so a caller
// that only looks at the rows needs no test of its own.
template <class Rows>
class HandedOver : public Rows {
public:
    HandedOver(Rows rows) : Rows(std::move(rows)) {}
    static HandedOver Nothing()
    {
        HandedOver none{Rows()};
        none.m_nothing = true;
        return none;
    }
    bool IsNothing() const { return m_nothing; }

private:
    bool m_nothing = false;
};

class CustLookupC1 {
public:
    // Opens the reader's own connection from the settings. A missing or
    // wrong setting, or a connection that cannot be opened, still creates
    // the object, unconnected (DBStatus emDbError, DBStatusString says why;
    // a failed opening also shows message 11002).
    CustLookupC1();
    ~CustLookupC1();
    CustLookupC1(const CustLookupC1&) = delete;
    CustLookupC1& operator=(const CustLookupC1&) = delete;

    // Hand-over properties: the pending rows, replaced by an empty
    // collection. After a failed opening there is nothing pending: the
    // first read of each gives nothing (IsNothing), later ones an empty
    // collection.
    HandedOver<KeyedRow> CustomerBase();
    HandedOver<KeyedTable> GlassBase();
    HandedOver<KeyedTable> GlassDtl();
    HandedOver<KeyedTable> ContactBase();
    HandedOver<KeyedTable> ContactDtl();
    HandedOver<KeyedRow> CustomerSyokan();
    HandedOver<KeyedTable> CustomerSale();
    HandedOver<KeyedTable> HochoBase();
    HandedOver<KeyedTable> HochoDtl();

    QString DBStatusString() const;
    emDB_Status DBStatus() const;

    QString EXEName() const;
    QString Title() const;
    QString Version() const;

    // Reads by unique key. No key answers emRetNoData without sending
    // anything.
    ReturnCD GetBaseData(Common::CustomerKey UniqueKey);
    ReturnCD GetGlBaseData(Common::CustomerKey UniqueKey);
    ReturnCD GetGlDtlData(Common::CustomerKey UniqueKey);
    ReturnCD GetCnBaseData(Common::CustomerKey UniqueKey);
    ReturnCD GetCnDtlData(Common::CustomerKey UniqueKey);
    ReturnCD GetSyokanData(Common::CustomerKey UniqueKey);
    ReturnCD GetSaleData(Common::CustomerKey UniqueKey, emSaleKind KomonoKind);
    ReturnCD GetHoBaseData(Common::CustomerKey UniqueKey);
    ReturnCD GetHoDtlData(Common::CustomerKey UniqueKey);
    // The same by the key as decimal text, as callers outside hand it over;
    // text that is not a whole number answers emRetNoData.
    ReturnCD GetBaseData(const QString& UniqueKey);
    ReturnCD GetGlBaseData(const QString& UniqueKey);
    ReturnCD GetGlDtlData(const QString& UniqueKey);
    ReturnCD GetCnBaseData(const QString& UniqueKey);
    ReturnCD GetCnDtlData(const QString& UniqueKey);
    ReturnCD GetSyokanData(const QString& UniqueKey);
    ReturnCD GetSaleData(const QString& UniqueKey, emSaleKind KomonoKind);
    ReturnCD GetHoBaseData(const QString& UniqueKey);
    ReturnCD GetHoDtlData(const QString& UniqueKey);

    // Every statement text sent, as it is sent (support staff and tests).
    void setTrace(std::function<void(const QString&)> trace);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Which of the reader's own column lists keys is itself (the keys of the
// rows its reads hand over), from 0 to kReaderColumnLists - 1, or -1 for
// any other list, even one of the same names made elsewhere. Those lists
// are made once and kept for the program's life, so a position found in
// one stays right.
inline constexpr int kReaderColumnLists = 9;
int ReaderColumnList(const QStringList& keys);

// The statement texts of the reads by one customer's key.
namespace Statements {
QString BaseFields();
QString GlBaseFields();
QString GlDtlFields();
QString CnBaseFields();
QString CnDtlFields();
QString HoBaseFields();
QString HoDtlFields();
QString SaleFields();
QString SyokanFields();

QString Base(Common::CustomerKey key);
QString GlBase(Common::CustomerKey key);
QString GlDtl(Common::CustomerKey key);
QString CnBase(Common::CustomerKey key);
QString CnDtl(Common::CustomerKey key);
QString HoBase(Common::CustomerKey key);
QString HoDtl(Common::CustomerKey key);
QString Syokan(Common::CustomerKey key);
QString Sale(Common::CustomerKey key, emSaleKind kind);
} // namespace Statements

} // namespace CustLookupLib
