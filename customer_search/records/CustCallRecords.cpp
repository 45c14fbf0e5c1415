/*
 * Runs one statement per call on the caller's connection and keeps nothing between calls. The key
 * ReadCleanupStamp returns is what WriteCleanupStamp needs to find the same row again, so a caller
 * reads first and checks found before writing. On an empty table seq stays a null QVariant.
 */
#include "CustCallRecords.h"

#include "SqlValue.h"

namespace CustSearchRecords {

namespace Sql = Ado::Sql;

CleanupStamp ReadCleanupStamp(Ado::Connection& cn)
{
    CleanupStamp st;
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM GBAKCHK ORDER BY BACKSEQ"));
    if (rs.Eof()) return st;
    st.found = true;
    st.seq = rs.Value(QStringLiteral("BACKSEQ"));
    st.stamp = rs.Fields(QStringLiteral("YOBI_STR1")).Text().trimmed();
    rs.Close();
    return st;
}

void WriteCleanupStamp(Ado::Connection& cn, const QVariant& seq, const QString& stamp)
{
    // An update alone inserts nothing, so a seq that matches no row leaves the table as it was.
    cn.Execute(QStringLiteral("UPDATE GBAKCHK SET YOBI_STR1=") + Sql::Text(stamp)
               + QStringLiteral(" WHERE BACKSEQ=") + Sql::Value(seq));
}

QList<CriterionPlace> ReadCriteriaLayout(Ado::Connection& cn, int most)
{
    QList<CriterionPlace> places;
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT DISPLAY_NO, LABEL_NAME, LABEL_CAPTION, DEFAULT_FOCUS "
                                                "FROM   T_TREMS_NO  ORDER BY DISPLAY_NO"));
    // The limit is tested before a row is taken, so a most of 0 gives an empty list.
    for (; !rs.Eof() && places.size() < most; rs.MoveNext())
        places.append({rs.Fields(QStringLiteral("LABEL_NAME")).Text().trimmed(),
                       rs.Fields(QStringLiteral("LABEL_CAPTION")).Text(),
                       rs.Fields(QStringLiteral("DEFAULT_FOCUS")).Text()});
    return places;
}

QString ReadManagingStore(Ado::Connection& cn, const QString& store)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT MANAGE_HONBU_CD ") + QStringLiteral("FROM   CMANAGE ")
                                 + QStringLiteral("WHERE  MANAGE_STORE_NO = ") + Sql::Text(store));
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("MANAGE_HONBU_CD")).Text();
}

} // namespace CustSearchRecords
