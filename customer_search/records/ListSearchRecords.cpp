/*
 * Builds the customer search as text and reads its results in steps. MakeSearchStatements gives a
 * search and a count with the same conditions; ReadListCount runs the count, ReadListKeys turns
 * the search into an ordered list of keys, and ReadListRows fetches the full rows for the keys it
 * is given. The last two cut the search text at fixed phrases, so the wording in
 * MakeSearchStatements and those phrases must change together.
 */
#include "ListSearchRecords.h"

#include "CustSearchValue.h"
#include "Format.h"
#include "NumericText.h"
#include "SqlValue.h"

namespace CustSearchRecords {

namespace Sql = Ado::Sql;

SearchStatements MakeSearchStatements(const SearchConditions& c, const QString& ownStore, const QString& frameKbn)
{
    SearchStatements st;
    st.search = QStringLiteral(
        "SELECT CBASE.CUBS_STORE_NO as STORE_NO,CBASE.CUBS_UNIQUE_KEY as UNIQUE_KEY,CBASE.CUBS_INQ_NO as INQ_NO"
        ",CBASE.CUBS_CUSTOMER_NO as CUSTOMER_NO,CBASE.CUBS_CUSTOM_MEI as CUSTOM_MEI,CBASE.CUBS_SEX as SEX"
        ",CBASE.CUBS_BIRTH_DT as BIRTH_DT,CBASE.CUBS_HOME_TEL as HOME_TEL,CBASE.CUBS_KANA_MEI as KANA_MEI"
        ",CBASE.CUBS_AREA_CD as AREA_CD,CBASE.CUBS_MAILNO as MAIL_NO,CBASE.CUBS_ADDRESS1 as ADDRESS1"
        ",CBASE.CUBS_ADDRESS2 as ADDRESS2,CBASE.CUBS_KATAGAKI as ADDRESS3,CBASE.CUBS_CONNECT_TEL as CONNECT_TEL"
        ",MSTORE.ADRES3 as STORE_NM FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD"
        " WHERE CBASE.CUBS_DATA_FLG <> 2");
    st.count = QStringLiteral("SELECT Count(*) FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD"
                              " WHERE  CBASE.CUBS_DATA_FLG <> 2");
    // Each condition starts with AND because both statements already have a WHERE. The same text
    // is appended to both, so the count and the search select the same customers.
    QString w;
    // The store condition is added only when the asked store differs from ownStore; when they are
    // equal the search covers every store.
    if (c.Tenpo != ownStore) w += QStringLiteral(" AND CBASE.CUBS_STORE_NO = ") + Sql::Text(c.Tenpo);
    // The month and day compare as the number mmdd.
    if (!c.BirthMD.isEmpty()) w += QStringLiteral(" AND CBASE.CUBS_BIRTH_MD = ") + Sql::Number(c.BirthMD);
    if (!c.BirthDT.isEmpty()) w += QStringLiteral(" AND CBASE.CUBS_BIRTH_DT = ") + Sql::DateText(c.BirthDT);
    if (!c.KanaMei.isEmpty())
        w += QStringLiteral(" AND CBASE.CUBS_KANA_MEI LIKE ") + CustSearchRecords::LikeValue(c.KanaMei, CustSearchRecords::LikeMatch::Prefix);
    if (!c.KanjMei.isEmpty())
        w += QStringLiteral(" AND CBASE.CUBS_CUSTOM_MEI LIKE ") + CustSearchRecords::LikeValue(c.KanjMei, CustSearchRecords::LikeMatch::Prefix);
    if (!c.TelKey.isEmpty()) w += QStringLiteral(" AND CBASE.CUBS_TELKEY = ") + Sql::Text(c.TelKey);
    // Blanks around the number are dropped first, so a field of blanks adds no condition. With the
    // mask of twelve zeros, 123 is compared as 000000000123, while text that is not numeric is
    // compared as typed.
    const QString no = c.CstmNo.trimmed();
    if (!no.isEmpty()) {
        // A number is compared with its twelve digits.
        const QString twelve = Common::IsNumeric(no) ? Common::Format(no, QStringLiteral("000000000000")) : no;
        w += QStringLiteral(" AND CBASE.CUBS_CUSTOMER_NO = ") + Sql::Text(twelve);
    }
    if (!c.FrameNo.isEmpty()) {
        // Frames are the purchase lines of the goods kind the site set up.
        // Without one (a kind that is no number counts as none: no text of
        // the setting reaches the statement) the comparison has nothing
        // after "=", and the database refuses the search.
        const bool kind = !frameKbn.trimmed().isEmpty() && Common::IsNumeric(frameKbn);
        w += QStringLiteral(" AND CBASE.CUBS_UNIQUE_KEY IN (SELECT DISTINCT CSALE_UNIQUE_KEY FROM CSALE"
                            " WHERE CSALE_GOODS_KBN = ") +
             (kind ? Sql::Number(frameKbn) : QString()) + QStringLiteral(" AND CSALE_GOODS_NM LIKE ") +
             CustSearchRecords::LikeValue(c.FrameNo, CustSearchRecords::LikeMatch::Prefix) + u')';
    }
    if (c.Sex == 1 || c.Sex == 2) w += QStringLiteral(" AND CBASE.CUBS_SEX = ") + Sql::Integer(c.Sex);
    st.search += w;
    st.count += w;
    return st;
}

long ReadListCount(Ado::Connection& cn, const QString& countSql)
{
    long count = 0;
    ReadListCount(cn, countSql, count);
    return count;
}

bool ReadListCount(Ado::Connection& cn, const QString& countSql, long& count)
{
    Ado::Recordset rs = cn.Query(countSql);
    if (rs.Eof()) {
        count = 0;
        return false;
    }
    count = long(rs.Fields(0).Value().toLongLong());
    return true;
}

QList<Common::CustomerKey> ReadListKeys(Ado::Connection& cn, const QString& searchSql)
{
    // The columns of the order and the key, which one index of the
    // customers holds.
    QList<Common::CustomerKey> keys;
    // Keeps the joins and conditions but replaces the column list with the key. The first match is
    // the right one, since typed text can appear only later, in the conditions.
    const qsizetype from = searchSql.indexOf(QStringLiteral(" FROM CBASE"));
    const QString sql = QStringLiteral("SELECT CBASE.CUBS_UNIQUE_KEY as UNIQUE_KEY") + searchSql.mid(from) +
                        QStringLiteral(" ORDER BY CBASE.CUBS_STORE_NO, CBASE.CUBS_KANA_MEI, CBASE.CUBS_UNIQUE_KEY");
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext())
        keys.append(Common::CustomerKey::fromVariant(rs.ValueAt(0)));
    return keys;
}

void ReadListRows(Ado::Connection& cn, const QString& searchSql, const QList<Common::CustomerKey>& keys,
                  const std::function<void(const QVector<QVariant>&)>& each)
{
    // An empty list would give IN (), which is not valid SQL.
    if (keys.isEmpty()) return;
    QStringList list;
    for (const Common::CustomerKey& k : keys) list << Sql::Key(k);
    // Everything from the WHERE on is replaced by the key list. The phrase has one blank before
    // CBASE as in the search; the count has two there and would not match.
    const qsizetype where = searchSql.indexOf(QStringLiteral(" WHERE CBASE.CUBS_DATA_FLG <> 2"));
    // There is no ORDER BY here, so the rows may come in another order than keys; a caller that
    // needs the list's order matches them by their key column.
    Ado::Recordset rs = cn.Query(searchSql.left(where) + QStringLiteral(" WHERE CBASE.CUBS_UNIQUE_KEY IN (") +
                                 list.join(u',') + u')');
    const int n = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) row[i] = rs.ValueAt(i);
        each(row);
    }
}

} // namespace CustSearchRecords
