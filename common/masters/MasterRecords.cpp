/*
 * Builds fixed SELECT statements over the shop's master tables and returns each result as an open
 * row cursor. A caller's code or number is turned into an SQL literal by the Ado::Sql helpers and
 * joined to the text, and the finished statement goes through one local helper to Rows::Open. The
 * reads run on the caller's connection, so they see what its open transaction has written. Nothing
 * is cached or caught here, and a code that matches nothing gives a cursor already at its end.
 */
#include "MasterRecords.h"

#include "Ado.h"
#include "SqlValue.h"

namespace MasterRecords {

// Leading zeros are read away and then rebuilt to the width: "0006" at width 7 becomes 6, then
// "0000006". Empty text fails the number conversion and comes back empty.
QString Padded(const QString& code, int width)
{
    const QString t = code.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // The length test counts typed characters, not the value, so "0001" at width 3 stays "0001"
    // although the number would fit. The sign test keeps "-3" from being filled with zeros.
    if (!ok || n < 0 || t.size() > width)
        return t;
    return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

QString StaffCode(const QString& typed) { return Padded(typed, 7); }

namespace {

Rows Open(Ado::Connection& cn, const QString& sql) { return Rows::Open(cn, sql); }

} // namespace

// The search uses the filled code, so "42" looks for '0000042'; a numeric code stored shorter than
// seven digits would not match.
Rows Staff(Ado::Connection& cn, const QString& chargeCode)
{
    return Open(cn, QStringLiteral("SELECT CHARGE_CD, CHARGE_NM FROM MCHARGE WHERE CHARGE_CD = ") +
                        Ado::Sql::Text(StaffCode(chargeCode)));
}

Rows StaffList(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral("SELECT CHARGE_CD, CHARGE_NM FROM MCHARGE ORDER BY CHARGE_CD"));
}

Rows VoucherStaff(Ado::Connection& cn, const QString& chargeCode)
{
    return Open(cn, QStringLiteral(" SELECT CHARGE_CD,CHARGE_NM FROM MCHARGE WHERE CHARGE_CD=") +
                        Ado::Sql::Text(StaffCode(chargeCode)));
}

Rows Store(Ado::Connection& cn, const QString& storeCode)
{
    return Open(cn, QStringLiteral("SELECT * FROM MSTORE WHERE STORE_CD = ") + Ado::Sql::Text(Padded(storeCode, 3)));
}

Rows StoreList(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral("SELECT STORE_CD, STORE_NM FROM MSTORE ORDER BY STORE_CD"));
}

// Unlike Store, this does not fill the code: "1" is searched as '1', not '001', so the caller must
// pass it as stored.
Rows VoucherStore(Ado::Connection& cn, const QString& storeCode)
{
    return Open(cn, QStringLiteral(" SELECT STORE_CD,STORE_NM, TEL_NO, ADRES1, ADRES2, ADRES3 FROM MSTORE WHERE STORE_CD=") +
                        Ado::Sql::Text(storeCode));
}

// TEL_NO is not among the columns here, unlike in VoucherStore.
Rows VoucherHeadOffice(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral(" SELECT STORE_CD,STORE_NM, ADRES1, ADRES2, ADRES3  FROM MSTORE WHERE STORE_CD='000'"));
}

Rows StoreName(Ado::Connection& cn, const QString& storeCode)
{
    return Open(cn, QStringLiteral("SELECT STORE_NM FROM MSTORE WHERE STORE_CD = ") + Ado::Sql::Text(storeCode));
}

Rows StoreAddressAndTel(Ado::Connection& cn, const QString& storeCode)
{
    return Open(cn, QStringLiteral("select ADRES3, TEL_NO from MSTORE where STORE_CD = ") + Ado::Sql::Text(storeCode));
}

Rows GoodsItem(Ado::Connection& cn, const QString& itemCode)
{
    return Open(cn, QStringLiteral("SELECT * FROM MITEMCD WHERE ITEM_CD=") + Ado::Sql::Text(itemCode));
}

// A row whose INV_MANAGE is null is left out too, because the <> comparison is not true for null.
Rows GoodsPickItems(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral(
                        "SELECT ITEM_CD,ITEM_NM,RYOUGAN_KBN FROM MITEMCD where STATUS_KBN = '0' and INV_MANAGE <> '0'  ORDER BY ITEM_CD"));
}

Rows HistoryItem(Ado::Connection& cn, const QString& itemCode)
{
    return Open(cn, QStringLiteral("SELECT  ITEM_CD,  ITEM_NM FROM MITEMCD") + QStringLiteral(" WHERE ITEM_CD=") +
                        Ado::Sql::Text(itemCode));
}

// The statement has no row limit; the ordering is what makes the first row the lowest remaining
// code.
Rows LensItemCode(Ado::Connection& cn, const QString& exceptItemCode)
{
    return Open(cn, QStringLiteral("select ITEM_CD from MITEMCD where GDS_KBN = '1' and RYOUGAN_KBN = '1'"
                                   " and ITEM_CD <> ") +
                        Ado::Sql::Text(exceptItemCode) + QStringLiteral(" order by ITEM_CD"));
}

Rows ItemCode(Ado::Connection& cn, const QString& itemCode)
{
    return Open(cn, QStringLiteral("SELECT * FROM MITEMCD WHERE ITEM_CD = ") + Ado::Sql::Text(Padded(itemCode, 3)));
}

Rows ItemCodeList(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral("SELECT ITEM_CD, ITEM_NM FROM MITEMCD WHERE STATUS_KBN = '0' ORDER BY ITEM_CD"));
}

Rows SlipTotalItem(Ado::Connection& cn, const QString& itemCode)
{
    return Open(cn, QStringLiteral("select * from MITEMCD where ITEM_CD=") + Ado::Sql::Text(itemCode));
}

// No order is requested, so callers must not rely on the sequence of the rows.
Rows ItemCodesByEye(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral("Select ITEM_CD From MITEMCD Where RYOUGAN_KBN = '1'"));
}

Rows GlassesItemCodes(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral("Select ITEM_CD From MITEMCD Where GDS_KBN = 1 Order By ITEM_CD"));
}

Rows ContactItemCodes(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral("Select ITEM_CD From MITEMCD Where GDS_KBN = 2 Order By ITEM_CD"));
}

Rows FreeItemDefinition(Ado::Connection& cn, qint16 itemNo)
{
    return Open(cn, QStringLiteral("SELECT H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI, H_DEFAULT_CD FROM MITEMDFN "
                                   "WHERE H_ITEM_NO = ") +
                        Ado::Sql::Integer(itemNo));
}

// Selects H_DEFAULT_CD as well, with the same text as FreeItemDefinition; only the parameter is
// wider, int instead of qint16.
Rows ItemDefinition(Ado::Connection& cn, int itemNo)
{
    return Open(cn, QStringLiteral("SELECT H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI, H_DEFAULT_CD FROM MITEMDFN "
                                   "WHERE H_ITEM_NO = ") +
                        Ado::Sql::Integer(itemNo));
}

Rows ItemTitle(Ado::Connection& cn, int itemNo)
{
    return Open(cn, QStringLiteral("SELECT H_ITEM_NO,H_ITEM_NM FROM MITEMDFN WHERE H_ITEM_NO=") + Ado::Sql::Integer(itemNo));
}

} // namespace MasterRecords
