/*
 * Builds SQL text for the customer, sales, slip and counter tables, runs it on the caller's
 * connection and hands back flags, optionals, small row structs or an open cursor. Nothing is kept
 * between calls, so each result reflects the tables at the moment of the call. Some statements
 * have a builder of their own, which lets the text be had without a connection. The numbering
 * functions work as a set: AdvanceCounter reports whether the shop had a counter row,
 * AddCounterRow creates one, and CounterValue reads what either left behind.
 */
#include "CustEntryRecords.h"

#include "Ado.h"
#include "KeyLiteral.h"
#include "SqlValue.h"
#include "Trim.h"

namespace CustEntryRecords {

// ---- hearing-aid goods on a slip ------------------------------------------

QString HochoLineStatement(const QString& inqNo, const QString& goodsClass)
{
    // The slip number and the class are values: both go in as quoted text.
    return QStringLiteral("SELECT TM_BUNRUI_CD ") + QStringLiteral(" FROM RTRANM ") + QStringLiteral(" WHERE ") +
           QStringLiteral(" TM_INQ_NO=") + Ado::Sql::Text(inqNo) + QStringLiteral(" ") +
           QStringLiteral(" AND TM_BUNRUI_CD=") + Ado::Sql::Text(goodsClass) + QStringLiteral(" ");
}

// The column value is not read; that a row came back is the whole answer.
bool HasHochoLine(Ado::Connection& cn, const QString& inqNo, const QString& goodsClass)
{
    Ado::Recordset rs = cn.Query(HochoLineStatement(inqNo, goodsClass));
    return !rs.Eof();
}

bool HearingLogHasHochoLine(Ado::Connection& cn, const QString& inqNo, const QString& goodsClass)
{
    // Apart from blanks this is the text of HochoLineStatement, so a change to the table or the
    // conditions has to be made in both places.
    const QString sql = QStringLiteral("SELECT TM_BUNRUI_CD ") + QStringLiteral(" FROM RTRANM ") +
                        QStringLiteral(" WHERE ") + QStringLiteral(" TM_INQ_NO=") + Ado::Sql::Text(inqNo) +
                        QStringLiteral("  AND TM_BUNRUI_CD=") + Ado::Sql::Text(goodsClass) + QStringLiteral(" ");
    Ado::Recordset rs = cn.Query(sql);
    // Eof is asked while the recordset is still open; the answer has to be kept before Close.
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

// ---- family ---------------------------------------------------------------

QList<RepresentativeRow> FamilyRepresentatives(Ado::Connection& cn, const QString& kanaSurname,
                                               const QString& telKey, Common::CustomerKey ownKey)
{
    // In SQL a comparison with NULL matches no row, so a missing key must become a number here:
    // "<> 0" keeps the other representatives in the result.
    const Common::CustomerKey own = ownKey ? ownKey : Common::CustomerKey(0);
    // The blank before the percent sign ends the surname: for YAMADA the pattern is "YAMADA %",
    // which finds YAMADA TARO but not YAMADAYA TARO.
    Ado::Recordset rs = cn.Query(
        QStringLiteral("SELECT CUBS_UNIQUE_KEY, CUBS_CUSTOM_MEI, CUBS_KANA_MEI, CUBS_HOME_TEL FROM CBASE "
                       "WHERE CUBS_DATA_FLG <> 2 AND CUBS_FAMILY_KBN = 1 AND CUBS_KANA_MEI LIKE ") +
        Ado::Sql::Text(kanaSurname + QStringLiteral(" %")) + QStringLiteral(" AND CUBS_TELKEY = ") +
        Ado::Sql::Text(telKey) + QStringLiteral(" AND CUBS_UNIQUE_KEY <> ") + Ado::Sql::Key(own) +
        QStringLiteral(" ORDER BY CUBS_UNIQUE_KEY"));
    QList<RepresentativeRow> rows;
    // Fields are taken by position, so the SELECT list above and the members of RepresentativeRow
    // must stay in the same order.
    for (; !rs.Eof(); rs.MoveNext())
        rows.append({rs.Fields(0).Text(), rs.Fields(1).Text(), rs.Fields(2).Text(), rs.Fields(3).Text()});
    return rows;
}

std::optional<RepresentativeKeys> Representative(Ado::Connection& cn, Common::CustomerKey key)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("select * from CBASE WHERE CUBS_UNIQUE_KEY = ") +
                                 Ado::Sql::Key(key ? key : Common::CustomerKey(0)));
    if (rs.Eof())
        return std::nullopt;
    // Read by name, since "select *" leaves the column order to the table. The texts are passed on
    // untrimmed, unlike the kind in StoredFamilyKind.
    return RepresentativeKeys{rs.Fields(QStringLiteral("CUBS_CUSTOM_MEI")).Text(),
                              rs.Fields(QStringLiteral("CUBS_KANA_MEI")).Text(),
                              rs.Fields(QStringLiteral("CUBS_AREA_CD")).Text(),
                              rs.Fields(QStringLiteral("CUBS_TELKEY")).Text()};
}

bool IsReferrer(Ado::Connection& cn, Common::CustomerKey uniqueKey)
{
    // CUBS_YOBI3 holds the key of the referrer; FamilyListStatement joins on the same column for
    // the referrer's name and ReferralListStatement filters on it.
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT *") + QStringLiteral(" FROM CBASE") +
                                 QStringLiteral(" WHERE CBASE.CUBS_YOBI3 = ") + CustUpdateLib::KeyLiteral(uniqueKey));
    return !rs.Eof();
}

std::optional<StoredFamily> StoredFamilyKind(Ado::Connection& cn, Common::CustomerKey key)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("select CUBS_FAMILY_KBN,CUBS_FAMILY_CNT from CBASE WHERE CUBS_UNIQUE_KEY = ") +
                                 Ado::Sql::Key(key ? key : Common::CustomerKey(0)));
    if (rs.Eof())
        return std::nullopt;
    // The kind is trimmed so that padding does not spoil a comparison. A count that does not
    // convert to a number becomes 0.
    return StoredFamily{rs.Fields(0).Text().trimmed(), qint32(rs.Fields(1).Value().toLongLong())};
}

namespace {

// The sales of each customer with the goods class's item name: the class is
// padded with zeros to the three digits of the item code.
const QString kListSalesJoins = QStringLiteral(
    " FROM CBASE LEFT JOIN CSALE ON (CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY)"
    " LEFT JOIN MITEMCD MITEMCD ON (Left('000',3 - len(LTRIM(convert(varchar(3),CSALE.CSALE_GOODS_KBN))))"
    "+LTRIM(convert(varchar(3),CSALE.CSALE_GOODS_KBN)) = MITEMCD.ITEM_CD)");

// The occupation kept by the add-in database.
const QString kListJobJoins = QStringLiteral(
    " LEFT JOIN "
    " (MizarADD.Pelion.ACSTM LEFT JOIN MizarADD.Pelion.AITEMDTL ON (MizarADD.Pelion.ACSTM.OCCUPT_KBN = "
    "MizarADD.Pelion.AITEMDTL.D_DETAIL_NO AND MizarADD.Pelion.AITEMDTL.D_ITEM_NO = 5))"
    " ON (CBASE.CUBS_UNIQUE_KEY = MizarADD.Pelion.ACSTM.UNIQUE_KEY)");
// Goes between two other columns, hence the leading blank and the closing comma. It names a table
// that kListJobJoins brings in, so the two must be added together.
const QString kListJobColumn = QStringLiteral(" MizarADD.Pelion.AITEMDTL.D_DETAIL_NM AS JOB,");

} // namespace

// Gives one row per sale, not per member: a member with three sales appears three times, and one
// with none still appears once, because the sales come in by LEFT JOIN.
QString FamilyListStatement(Common::CustomerKey familyKey, Common::CustomerKey uniqueKey, bool addIn)
{
    // A missing birth date is replaced by the last day of 9999 because the list is ordered by
    // CUBSBD: members without a date then come last, where a null would sort first.
    QString sql = QStringLiteral("SELECT CBASE.CUBS_CUSTOMER_NO AS CUSNO,"
                                 " CBASE.CUBS_SEX AS CUSSEX,"
                                 " CBASE.CUBS_CUSTOM_MEI SHIMEI,"
                                 " ISNULL(CBASE.CUBS_BIRTH_DT,'12/31/9999') AS CUBSBD,"
                                 " CBASE.CUBS_FAMILY_KBN AS FAMKBN,"
                                 " CBASE2.CUBS_CUSTOM_MEI AS SYOKAISYA,"
                                 " CSALE_SALE_DT,"
                                 " CSALE_GOODS_NM,"
                                 " CBASE.CUBS_BUY_TIMES RAITENSU,"
                                 " ITEM_NM,"
                                 " CSALE_S_TTL,"
                                 " CBASE.CUBS_GL_AMT_SUM AS GLSUM,"
                                 " CBASE.CUBS_CL_AMT_SUM AS CLSUM,"
                                 " CBASE.CUBS_OTH_AMT_SUM AS OTHSUM,"
                                 " CBASE.CUBS_HO_AMT_SUM as HOSUM, "
                                 " MITEMDTL.D_DETAIL_NM AS ZOKUGARA,");
    // The occupation goes in before UNIQUEKEY, which stays the last column; its position therefore
    // depends on addIn, while its name does not.
    if (addIn)
        sql += kListJobColumn;
    // The item join pads the goods class: class 7 has length 1, so two zeros are put in front and
    // it meets item code 007. The test for item 8 stands in the ON part, because in WHERE it would
    // drop members without a matching relationship entry. CBASE2 is a second reading of CBASE for
    // the referrer's row.
    sql += QStringLiteral(" CBASE.CUBS_UNIQUE_KEY AS UNIQUEKEY") + kListSalesJoins +
           QStringLiteral(" LEFT JOIN MITEMDTL ON (CBASE.CUBS_FAMILY_CD = MITEMDTL.D_DETAIL_NO AND MITEMDTL.D_ITEM_NO = 8)"
                          " LEFT JOIN CBASE CBASE2 ON (CBASE.CUBS_YOBI3 = CBASE2.CUBS_UNIQUE_KEY)");
    if (addIn)
        sql += kListJobJoins;
    // Ordering by birth date and then by key keeps the rows of one member together even when two
    // members share a birthday; within a member the newest sale comes first.
    return sql + QStringLiteral(" WHERE CBASE.CUBS_FAMILY_KEY = ") + CustUpdateLib::KeyLiteral(familyKey) +
           QStringLiteral("   and CBASE.CUBS_UNIQUE_KEY <> ") + CustUpdateLib::KeyLiteral(uniqueKey) +
           QStringLiteral(" ORDER BY CUBSBD,CBASE.CUBS_UNIQUE_KEY,CSALE.CSALE_SALE_DT DESC,MITEMCD.ITEM_CD ");
}

QString ReferralListStatement(Common::CustomerKey uniqueKey, bool addIn)
{
    // CBASE is joined once here, so the CUBS_ names need no table in front. A second CBASE, as in
    // FamilyListStatement, would make them ambiguous.
    QString sql = QStringLiteral("SELECT CUBS_CUSTOMER_NO,"
                                 " CUBS_SEX,"
                                 " CUBS_CUSTOM_MEI,"
                                 " CUBS_BIRTH_DT,"
                                 " CSALE_SALE_DT,"
                                 " CSALE_GOODS_NM,"
                                 " CUBS_BUY_TIMES,"
                                 " ITEM_NM,"
                                 " CSALE_S_TTL,"
                                 " CUBS_GL_AMT_SUM,"
                                 " CUBS_CL_AMT_SUM,"
                                 " CUBS_OTH_AMT_SUM,"
                                 " CUBS_HO_AMT_SUM,");
    if (addIn)
        sql += kListJobColumn;
    sql += QStringLiteral(" CUBS_UNIQUE_KEY") + kListSalesJoins;
    if (addIn)
        sql += kListJobJoins;
    // The order uses the key from CSALE, which is null for a customer without sales, so those
    // customers come first in the list.
    return sql + QStringLiteral(" WHERE CBASE.CUBS_YOBI3 = ") + CustUpdateLib::KeyLiteral(uniqueKey) +
           QStringLiteral(" ORDER BY CSALE_UNIQUE_KEY, CSALE.CSALE_SALE_DT DESC,MITEMCD.ITEM_CD ");
}

RowCursor FamilyList(Ado::Connection& cn, Common::CustomerKey familyKey, Common::CustomerKey uniqueKey, bool addIn)
{
    // The recordset passes into the cursor still open, and the cursor's Close ends it.
    return RowCursor(cn.Query(FamilyListStatement(familyKey, uniqueKey, addIn)));
}

RowCursor ReferralList(Ado::Connection& cn, Common::CustomerKey uniqueKey, bool addIn)
{
    return RowCursor(cn.Query(ReferralListStatement(uniqueKey, addIn)));
}

bool HasOtherFamilyMembers(Ado::Connection& cn, Common::CustomerKey familyKey, Common::CustomerKey uniqueKey)
{
    // These are the two conditions of FamilyListStatement, whose left joins remove no customer, so
    // the answer is true exactly when that list would have a row.
    Ado::Recordset members = cn.Query(QStringLiteral("SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE WHERE "
                                                     "CBASE.CUBS_FAMILY_KEY = ") +
                                      CustUpdateLib::KeyLiteral(familyKey) +
                                      QStringLiteral(" AND CBASE.CUBS_UNIQUE_KEY <> ") +
                                      CustUpdateLib::KeyLiteral(uniqueKey));
    const bool some = !members.Eof();
    members.Close();
    return some;
}

QString ReferrerNameStatement(Common::CustomerKey uniqueKey)
{
    return QStringLiteral("SELECT ") + QStringLiteral(" CUBS_CUSTOM_MEI") + QStringLiteral(" FROM CBASE") +
           QStringLiteral(" WHERE CBASE.CUBS_UNIQUE_KEY = ") + Ado::Sql::Key(uniqueKey);
}

std::optional<QString> ReferrerName(Ado::Connection& cn, Common::CustomerKey uniqueKey)
{
    Ado::Recordset rs;
    rs.Open(ReferrerNameStatement(uniqueKey), cn, Ado::adOpenKeyset, Ado::adLockOptimistic);
    std::optional<QString> name;
    // A row with a blank name gives an empty string, so no value means that the row itself is
    // missing.
    if (!rs.Eof())
        name = Common::Trim(rs.Fields(QStringLiteral("CUBS_CUSTOM_MEI")).Text());
    rs.Close();
    return name;
}

std::optional<QString> Occupation(Ado::Connection& cn, Common::CustomerKey uniqueKey)
{
    Ado::Recordset rs;
    // The test for item 5 stands in WHERE, so a customer whose occupation code has no entry gives
    // no row and thus no value. In kListJobJoins the same test is in the ON part, which keeps the
    // customer with a null JOB.
    rs.Open(QStringLiteral("SELECT") + QStringLiteral(" MizarADD.Pelion.AITEMDTL.D_DETAIL_NM") +
                QStringLiteral(" FROM MizarADD.Pelion.ACSTM LEFT JOIN MizarADD.Pelion.AITEMDTL ON "
                               "MizarADD.Pelion.ACSTM.OCCUPT_KBN = MizarADD.Pelion.AITEMDTL.D_DETAIL_NO") +
                QStringLiteral(" WHERE MizarADD.Pelion.ACSTM.UNIQUE_KEY = ") + CustUpdateLib::KeyLiteral(uniqueKey) +
                QStringLiteral(" AND MizarADD.Pelion.AITEMDTL.D_ITEM_NO = 5"),
            cn, Ado::adOpenKeyset, Ado::adLockOptimistic);
    std::optional<QString> job;
    if (!rs.Eof())
        job = Common::Trim(rs.Fields(QStringLiteral("D_DETAIL_NM")).Text());
    rs.Close();
    return job;
}

// ---- numbering ------------------------------------------------------------

namespace {

// A column name cannot be passed as a quoted value, so it is chosen from these two literals.
QString CounterColumn(Counter counter)
{
    return counter == Counter::UniqueKey ? QStringLiteral("MANAGE_NEW_UNIQUE_KEY")
                                         : QStringLiteral("MANAGE_NEW_CUSTOMER_NO");
}

QString ShopRow(const QString& store) { return QStringLiteral(" WHERE MANAGE_STORE_NO = ") + Ado::Sql::Text(store); }

} // namespace

long AdvanceCounter(Ado::Connection& cn, const QString& store, Counter counter)
{
    const QString column = CounterColumn(counter);
    // Adding in one UPDATE means two callers cannot both start from the same old value. The new
    // number is not returned: a counter at 41 becomes 42 and the result is 1, the rows changed.
    // Reading it with CounterValue inside the same transaction keeps another caller from advancing
    // it in between.
    return cn.Execute(QStringLiteral("UPDATE CMANAGE SET ") + column + QStringLiteral(" = ") + column +
                      QStringLiteral(" + 1") + ShopRow(store));
}

void AddCounterRow(Ado::Connection& cn, const QString& store, qint64 seed)
{
    // The seed is stored as it is, so after a seed of 100 the next AdvanceCounter leaves 101.
    cn.Execute(QStringLiteral("INSERT INTO CMANAGE (MANAGE_STORE_NO, MANAGE_NEW_UNIQUE_KEY, "
                              "MANAGE_NEW_CUSTOMER_NO, MANAGE_TRANSE_FLG) VALUES (") +
               Ado::Sql::Text(store) + QStringLiteral(", ") + Ado::Sql::Integer(seed) + QStringLiteral(", ") +
               Ado::Sql::Integer(seed) + QStringLiteral(", 0)"));
}

qint64 CounterValue(Ado::Connection& cn, const QString& store, Counter counter)
{
    Ado::Recordset rs =
        cn.Query(QStringLiteral("SELECT ") + CounterColumn(counter) + QStringLiteral(" FROM CMANAGE") + ShopRow(store));
    // A shop without a row and a counter standing at 0 look the same here; HasCounterRow tells
    // them apart.
    const qint64 value = rs.Eof() ? 0 : rs.Fields(0).Value().toLongLong();
    rs.Close();
    return value;
}

bool HasCounterRow(Ado::Connection& cn, const QString& store)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT MANAGE_STORE_NO FROM CMANAGE") + ShopRow(store));
    const bool found = !rs.Eof();
    rs.Close();
    return found;
}

namespace {

// Ends with the bare column name, so that the caller adds the comparison: "=" in CustomerNoTaken,
// LIKE in HighestCustomerNo.
QString ShopCustomerNo(const QString& store)
{
    return QStringLiteral(" FROM CBASE WHERE CUBS_STORE_NO = ") + Ado::Sql::Text(store) +
           QStringLiteral(" AND CUBS_CUSTOMER_NO");
}

} // namespace

bool CustomerNoTaken(Ado::Connection& cn, const QString& store, const QString& customerNo)
{
    // No condition on CUBS_DATA_FLG, so the number of a deleted customer still counts as taken.
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT CUBS_UNIQUE_KEY") + ShopCustomerNo(store) +
                                 QStringLiteral(" = ") + Ado::Sql::Text(customerNo));
    return !rs.Eof();
}

QString HighestCustomerNo(Ado::Connection& cn, const QString& store, const QString& prefix)
{
    // Each underscore stands for exactly one character: prefix 12 finds 12001 but not 1201. MAX
    // compares as text, which agrees with the numeric order for digits because the matches are
    // equally long.
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT MAX(CUBS_CUSTOMER_NO)") + ShopCustomerNo(store) +
                                 QStringLiteral(" LIKE ") + Ado::Sql::Text(prefix + QStringLiteral("___")));
    // MAX over no matches still returns one row holding null, so "none" arrives through the field
    // rather than through Eof.
    return rs.Eof() ? QString() : rs.Fields(0).Text().trimmed();
}

// ---- saved histories ------------------------------------------------------

QList<SavedHistory> SavedHistories(Ado::Connection& cn, int kind, Common::CustomerKey key)
{
    // Each statement below names its columns HISTORY_NO, SLIP_NO and HISTORY_DT, which lets one
    // loop read them all; a further kind must do the same.
    QString sql;
    switch (kind) {
    case 1:
        sql = QStringLiteral("SELECT GLS_HISTORY_NO AS HISTORY_NO, GLS_INQ_NO AS SLIP_NO, GLS_EXAM_DT AS HISTORY_DT "
                             "FROM CGLASBS WHERE GLS_UNIQUE_KEY = ") +
              Ado::Sql::Key(key) + QStringLiteral(" ORDER BY GLS_HISTORY_NO");
        break;
    case 2:
        sql = QStringLiteral("SELECT CNT_HISTORY_NO AS HISTORY_NO, CNT_INQ_NO AS SLIP_NO, CNT_EXAM_DT AS HISTORY_DT "
                             "FROM CCNTBS WHERE CNT_UNIQUE_KEY = ") +
              Ado::Sql::Key(key) + QStringLiteral(" ORDER BY CNT_HISTORY_NO");
        break;
    case 3:
        // CSALE holds a row per sales line, so the lines are grouped into one row per history. The
        // two MAX values are taken separately and may come from different lines.
        sql = QStringLiteral("SELECT CSALE_HISTORY_NO AS HISTORY_NO, MAX(CSALE_INQ_NO) AS SLIP_NO, "
                             "MAX(CSALE_SALE_DT) AS HISTORY_DT FROM CSALE WHERE CSALE_UNIQUE_KEY = ") +
              Ado::Sql::Key(key) + QStringLiteral(" AND CSALE_KIND = ") + Ado::Sql::Integer(3) +
              QStringLiteral(" GROUP BY CSALE_HISTORY_NO ORDER BY CSALE_HISTORY_NO");
        break;
    default:
        // Leaves before the connection is used.
        return {};
    }
    QList<SavedHistory> rows;
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext())
        rows.append({rs.Value(QStringLiteral("HISTORY_NO")).toLongLong(),
                     rs.Value(QStringLiteral("SLIP_NO")).toString().trimmed(), rs.Value(QStringLiteral("HISTORY_DT"))});
    return rows;
}

} // namespace CustEntryRecords
