/*
 * Builds one SELECT on the use master, runs it and copies the rows into a list.
 */
#include "PettyUses.h"

#include "Ado.h"
#include "SqlValue.h"

namespace PettyCashApp {

QList<QPair<QString, QString>> PettyUses(Ado::Connection& cn, const QString& kind, const QString& code)
{
    QList<QPair<QString, QString>> rows;
    QString sql = QStringLiteral("SELECT YOUTO_CD, YOUTO_NM FROM MYOUTO WHERE YOUTO_KBN = ") + Ado::Sql::Text(kind);
    // Tests null, not empty: an empty but non-null code still adds the condition.
    if (!code.isNull())
        sql += QStringLiteral(" AND YOUTO_CD = ") + Ado::Sql::Text(code);
    sql += QStringLiteral(" ORDER BY YOUTO_CD");
    // With no matching row the loop never runs and the list stays empty.
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext())
        rows.append({rs.Fields(0).Text(), rs.Fields(1).Text()});
    return rows;
}

} // namespace PettyCashApp
