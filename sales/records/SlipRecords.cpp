/*
 * Builds the SELECT statements for sales categories, detail codes and earlier slips, and runs them
 * on the caller's connection. Two reads hand back the open recordset wrapped in Records::Rows, so
 * the caller steps through it; the others take what they need before returning. Values pass
 * through Ado::Sql helpers to become SQL literals, while column names and pattern numbers are
 * joined in as plain text.
 */
#include "SlipRecords.h"

#include "Format.h"
#include "SqlValue.h"

namespace SlipRecords {

Records::Rows OpenSaleKinds(Ado::Connection& cn)
{
    Ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT HK_KBN_CD, HK_KBN_NAME, HK_GDS_KBN FROM  RHKBN "), cn, Ado::adOpenDynamic,
            Ado::adLockOptimistic);
    return Records::Rows(std::move(rs));
}

QString ReadDetailName(Ado::Connection& cn, const QString& code)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT MS_MEISAI_NAME FROM   RMEISAI WHERE  MS_MEISAI_CD = ") +
                                 Ado::Sql::Text(code));
    // Eof is tested first because without a row there is no current record whose field could be
    // read.
    return rs.Eof() ? QString() : rs.Fields(0).Text();
}

QString ReadDetailPattern(Ado::Connection& cn, const QString& code, qint16 patternNo)
{
    // The number completes the column name: patternNo 3 selects MS_PTN_NO3, so it must name an
    // existing column.
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT MS_PTN_NO") + QString::number(patternNo) +
                                 QStringLiteral("  FROM RMEISAI WHERE  MS_MEISAI_CD = ") + Ado::Sql::Text(code));
    return rs.Eof() ? QString() : rs.Fields(0).Text();
}

QString DetailKindsStatement(const QString& patternValue, qint16 patternNo)
{
    // The value's closing quote runs straight into ORDER; both engines
    // read the text so.
    return QStringLiteral("SELECT MS_MEISAI_CD, MS_MEISAI_NAME ") + QStringLiteral("FROM   RMEISAI ") +
           QStringLiteral("WHERE  MS_PTN_NO") + QString::number(patternNo) + QStringLiteral(" = ") +
           Ado::Sql::Text(patternValue) + QStringLiteral("ORDER  BY MS_MEISAI_CD ");
}

DetailKinds ReadDetailKinds(Ado::Connection& cn, const QString& patternValue, qint16 patternNo)
{
    DetailKinds kinds;
    Ado::Recordset rs = cn.Query(DetailKindsStatement(patternValue, patternNo));
    // Both lists grow once per row, so codes[i] and names[i] always belong together.
    for (; !rs.Eof(); rs.MoveNext()) {
        kinds.codes << rs.Fields(0).Text();
        kinds.names << rs.Fields(1).Text();
    }
    return kinds;
}

Records::Rows OpenMoneyKinds(Ado::Connection& cn, const QString& patternColumn)
{
    Ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT MS_MEISAI_CD, MS_MEISAI_NAME, ") + patternColumn + QStringLiteral(" AS PATAN ") +
                QStringLiteral("FROM   RMEISAI ") + QStringLiteral("ORDER BY MS_SEQ_NO ,MS_MEISAI_CD"),
            cn);
    return Records::Rows(std::move(rs));
}

std::optional<QString> ReadPartnerKind(Ado::Connection& cn, const QString& code)
{
    Ado::Recordset rs;
    // The code is padded before the comparison, so "5" is looked up as "05".
    rs.Open(QStringLiteral("SELECT * FROM RMEISAI WHERE MS_MEISAI_CD=") +
                Ado::Sql::Text(Common::Format(code, QStringLiteral("00"))),
            cn);
    // Stays unset without a row, which lets the caller tell a missing code from a row whose text
    // is empty.
    std::optional<QString> kind;
    if (!rs.Eof())
        kind = rs.Fields(QStringLiteral("MS_TORIIN_KBN")).Text();
    rs.Close();
    return kind;
}

QList<KanaSlip> FindSlipsByKana(Ado::Connection& cn, const QStringList& gyoumuCodes, const QString& kanaPattern,
                                const std::optional<QString>& shopCd, const std::optional<QDate>& day)
{
    QStringList in;
    for (const QString& c : gyoumuCodes)
        in << Ado::Sql::Text(c);
    // DISTINCT covers just these five columns, so slips differing only in date come back as one
    // entry.
    QString sql = QStringLiteral("SELECT DISTINCT TH_INQ_NO, TH_SHOP_CD, TH_GYOUMU_CD, IQ_KANA_NAME, IQ_KANJI_NAME"
                                 " FROM RTRANH INNER JOIN RINQ ON IQ_INQ_NO = TH_INQ_NO AND IQ_SHOP_CD = TH_SHOP_CD"
                                 " WHERE IQ_KANA_NAME LIKE ") +
                  Ado::Sql::Text(kanaPattern) + QStringLiteral(" AND TH_GYOUMU_CD IN (") +
                  in.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (shopCd)
        sql += QStringLiteral(" AND TH_SHOP_CD = ") + Ado::Sql::Text(*shopCd);
    if (day)
        sql += QStringLiteral(" AND TH_SLIP_DATE = ") + Ado::Sql::Date(*day);
    // Must follow the optional conditions, which extend the WHERE clause. Shops sharing a number
    // are listed in ascending order.
    sql += QStringLiteral(" ORDER BY TH_INQ_NO DESC, TH_SHOP_CD");
    QList<KanaSlip> found;
    // Positions 0 to 4 follow the select list and fill KanaSlip in member order, so all three must
    // change together.
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext())
        found.append({rs.Fields(0).Text().trimmed(), rs.Fields(1).Text().trimmed(), rs.Fields(2).Text().trimmed(),
                      rs.Fields(3).Text().trimmed(), rs.Fields(4).Text().trimmed()});
    return found;
}

} // namespace SlipRecords
