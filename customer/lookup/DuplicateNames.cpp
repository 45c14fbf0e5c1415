/*
 * Builds the search for the live customers of one name and passes its rows one at a time to a
 * callback. ReadDuplicateNames sends the text of DuplicateNameStatement and reads columns by name,
 * so a column must be selected there before it can be read here. An exception from a conversion or
 * from the callback ends the read.
 */
#include "DuplicateNames.h"

#include "Ado.h"
#include "ComError.h"
#include "SqlValue.h"
#include "Trim.h"

namespace CustLookupLib {

namespace {

// Blanks around the digits are accepted, so " 12 " gives 12. Null turns into empty text and
// raises, as "1.5" does.
qint64 wholeNumber(const QVariant& value)
{
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw Platform::ComError(Platform::errTypeMismatch, Platform::TypeMismatchText(),
                                 QStringLiteral("CustLookupF1.prs_SRCH"));
    return n;
}

} // namespace

// Compares single characters, so a CompChar of any other length changes nothing. In "A  B" the
// second blank removes the first from the result before it is added, which gives "A B".
QString StrCompress_2(const QString& OrgStr, const QString& CompChar)
{
    if (OrgStr.isEmpty())
        return QString();
    QString result = OrgStr.left(1);
    for (int i = 1; i < OrgStr.size(); ++i) {
        const QString previous = OrgStr.mid(i - 1, 1);
        const QString current = OrgStr.mid(i, 1);
        if (previous == CompChar && current == CompChar)
            result.chop(1);
        result += current;
    }
    return result;
}

QString DuplicateNameStatement(const QString& kanaMei, const QString& customMei, bool atShop)
{
    QString sql = QStringLiteral("SELECT")
        + QStringLiteral("  ISNULL(CUBS_CUSTOMER_NO, '') AS CUBS_CUSTOMER_NO")
        + QStringLiteral(", ISNULL(CUBS_KANA_MEI, '') AS CUBS_KANA_MEI")
        + QStringLiteral(", ISNULL(CUBS_SEX, 0) AS CUBS_SEX")
        + QStringLiteral(", ISNULL(CUBS_HOME_TEL, '') AS CUBS_HOME_TEL")
        + QStringLiteral(", CUBS_STORE_NO, CUBS_UNIQUE_KEY");
    // The left join keeps a customer whose area has no entry and gives a Null name. The inner join
    // of the other branch leaves out a customer whose store is not in MSTORE.
    if (atShop)
        sql += QStringLiteral(", MITEMDTL.D_DETAIL_NM AS STORE_NM")
            + QStringLiteral(" FROM CBASE")
            + QStringLiteral(" LEFT JOIN MITEMDTL ON CBASE.CUBS_AREA_CD = MITEMDTL.D_DETAIL_NO AND MITEMDTL.D_ITEM_NO = '33'");
    else
        sql += QStringLiteral(", ISNULL(STORE_NM, '') AS STORE_NM")
            + QStringLiteral(" FROM CBASE")
            + QStringLiteral(" INNER JOIN MSTORE ON CUBS_STORE_NO = STORE_CD");
    sql += QStringLiteral(" WHERE CUBS_KANA_MEI = ")
        + Ado::Sql::Text(Common::Trim(StrCompress_2(kanaMei, QStringLiteral(" "))));
    // Only an empty kanji name drops this condition; a name of blanks still adds it.
    if (!customMei.isEmpty())
        sql += QStringLiteral(" AND CUBS_CUSTOM_MEI = ") + Ado::Sql::Text(Common::Trim(customMei));
    sql += QStringLiteral(" AND CUBS_DATA_FLG = 0");
    return sql;
}

void ReadDuplicateNames(Ado::Connection& cn, const QString& kanaMei, const QString& customMei, bool atShop,
                        const std::function<void(const DuplicateName&)>& each)
{
    Ado::Recordset rs = cn.Query(DuplicateNameStatement(kanaMei, customMei, atShop));
    while (!rs.Eof()) {
        DuplicateName d;
        d.customerNo = rs.Fields(QStringLiteral("CUBS_CUSTOMER_NO")).Text();
        d.kana = rs.Fields(QStringLiteral("CUBS_KANA_MEI")).Text();
        d.sex = wholeNumber(rs.Value(QStringLiteral("CUBS_SEX")));
        d.homeTel = rs.Fields(QStringLiteral("CUBS_HOME_TEL")).Text();
        d.storeNm = rs.Fields(QStringLiteral("STORE_NM")).Text();
        d.uniqueKey = rs.Fields(QStringLiteral("CUBS_UNIQUE_KEY")).Text();
        d.storeNo = wholeNumber(rs.Value(QStringLiteral("CUBS_STORE_NO")));
        each(d);
        rs.MoveNext();
    }
}

} // namespace CustLookupLib
