/*
 * Reads a customer's examination and sales lines for viewing, as counts, as cursors or as a single
 * date. The examination queries are put together from the table names, column prefix and filter
 * columns in an ExamView, so one set of functions serves differently named tables. Those names go
 * into the SQL as they are, while the customer key is quoted.
 */
#include "ViewerRecords.h"

#include "Ado.h"
#include "NumericText.h"
#include "SqlValue.h"

namespace CustEntryRecords {

namespace {

QString QuotedKey(Common::CustomerKey key) { return Ado::Sql::Text(key.text()); }

// Keeps the lines in which at least one of the view's columns is filled. For columns A and B, with
// B also in directionColumns, the result is AND (A is not null OR B <> 0). At least one filter
// column is needed, as empty brackets are not valid SQL.
QString LineFilter(const ExamView& v)
{
    QStringList conditions;
    for (const QString& c : v.filterColumns)
        conditions << c + (v.directionColumns.contains(c) ? QStringLiteral(" <> 0") : QStringLiteral(" is not null"));
    // The brackets matter: AND binds tighter than OR, so without them the second column would let
    // in lines of other customers.
    return QStringLiteral(" AND (") + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Shared by SalesLineCount and SalesLines, so that the count and the rows follow the same
// conditions.
QString SalesOf(Common::CustomerKey key, int salesKind)
{
    return QStringLiteral(" WHERE CSALE_UNIQUE_KEY=") + QuotedKey(key) + QStringLiteral(" AND CSALE_KIND= ") +
           QString::number(salesKind);
}

} // namespace

qint32 ExamLineCount(Ado::Connection& cn, const ExamView& v, Common::CustomerKey key, int kind1)
{
    const QString& p = v.prefix;
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT COUNT(*) AS RCNT FROM ") + v.detailTable +
                                 QStringLiteral(" WHERE ") + p + QStringLiteral("_UNIQUE_KEY=") + QuotedKey(key) +
                                 QStringLiteral(" AND ") + p + QStringLiteral("_KIND1=") + QString::number(kind1) +
                                 LineFilter(v));
    if (!rs.Eof() && Common::IsNumeric(rs.Fields(QStringLiteral("RCNT")).Text()))
        return rs.Fields(QStringLiteral("RCNT")).Text().toInt();
    return 0;
}

RowCursor ExamLines(Ado::Connection& cn, const ExamView& v, Common::CustomerKey key, int kind1)
{
    // The join supplies the examination date for the ordering. It also drops detail lines without
    // an examination row, which ExamLineCount still counts. LineFilter writes its columns without
    // a table, so their names must not occur in both tables.
    const QString &dt = v.detailTable, &bs = v.examTable, &p = v.prefix;
    return RowCursor(cn.Query(
        QStringLiteral("SELECT ") + dt + QStringLiteral(".* FROM ") + dt + QStringLiteral(" inner join ") + bs +
        QStringLiteral(" on") + QLatin1Char(' ') + dt + QLatin1Char('.') + p + QStringLiteral("_UNIQUE_KEY = ") + bs +
        QLatin1Char('.') + p + QStringLiteral("_UNIQUE_KEY and") + QLatin1Char(' ') + dt + QLatin1Char('.') + p +
        QStringLiteral("_HISTORY_NO = ") + bs + QLatin1Char('.') + p + QStringLiteral("_HISTORY_NO") +
        QStringLiteral(" WHERE ") + dt + QLatin1Char('.') + p + QStringLiteral("_UNIQUE_KEY=") + QuotedKey(key) +
        QStringLiteral(" AND ") + dt + QLatin1Char('.') + p + QStringLiteral("_KIND1=") + QString::number(kind1) +
        LineFilter(v) + QStringLiteral(" order by ") + bs + QLatin1Char('.') + p + QStringLiteral("_EXAM_DT, ") + dt +
        QLatin1Char('.') + p + QStringLiteral("_HISTORY_NO")));
}

std::optional<QVariant> ExamDate(Ado::Connection& cn, const ExamView& v, Common::CustomerKey key,
                                 const QVariant& historyNo)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT ") + v.prefix + QStringLiteral("_EXAM_DT FROM ") +
                                 v.examTable + QStringLiteral(" WHERE ") + v.prefix +
                                 QStringLiteral("_UNIQUE_KEY=") + QuotedKey(key) + QStringLiteral(" AND ") +
                                 v.prefix + QStringLiteral("_HISTORY_NO=") + Ado::Sql::Value(historyNo));
    if (rs.Eof())
        return std::nullopt;
    // An examination row with a null date still gives a value, holding a null QVariant; no value
    // means there is no such row.
    return rs.Value(v.prefix + QStringLiteral("_EXAM_DT"));
}

qint32 SalesLineCount(Ado::Connection& cn, Common::CustomerKey key, int salesKind)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT COUNT(*) AS S_CNT FROM CSALE") + SalesOf(key, salesKind));
    return rs.Eof() ? 0 : rs.Fields(QStringLiteral("S_CNT")).Text().toInt();
}

RowCursor SalesLines(Ado::Connection& cn, Common::CustomerKey key, int salesKind)
{
    // Sorting by history and then by line keeps the lines of one history together in their
    // numbered order.
    return RowCursor(cn.Query(
        QStringLiteral("SELECT   CSALE_STORE_NO,  CSALE_UNIQUE_KEY,   CSALE_KIND,     CSALE_HISTORY_NO,"
                       " CSALE_LINE_NO,  CSALE_INQ_NO,       CSALE_SALE_DT,  CSALE_INT_CD,"
                       " CSALE_ATUKAI_NO,CSALE_CLERK_CD,     CSALE_GOODS_KBN,CSALE_GOODS_NM,"
                       " CSALE_GOODS_CD, CSALE_MAKER,        CSALE_CLASS,"
                       " CSALE_GOODS_QTY,CSALE_TANKA,        CSALE_AMT,      CSALE_SALE_DCNT,"
                       " CSALE_S_TTL,    CSALE_TAX,          CSALE_RECP_DCNT,CSALE_TOTAL,"
                       " CSALE_RL_KBN,   CSALE_DUMMY         FROM CSALE") +
        SalesOf(key, salesKind) + QStringLiteral(" ORDER BY CSALE_KIND,CSALE_HISTORY_NO,CSALE_LINE_NO")));
}

} // namespace CustEntryRecords
