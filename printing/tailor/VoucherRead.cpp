/*
 * Builds and runs the SQL behind a printed voucher or receipt, and keeps one row per terminal in
 * T_TailorTicket_1. Each function works on the connection it is handed and keeps nothing between
 * calls. The lookups return nothing for a missing row, so a caller can tell that from a row whose
 * text is Null. The row that ReplaceWorkRow writes is the one WorkSource selects, so both need the
 * same terminal, and the write has to come first.
 */
#include "VoucherRead.h"

#include "SqlValue.h"
#include "TableCatalogue.h"

#include <QHash>

namespace VoucherRead {

using Common::Currency;

namespace {

// A master text: Null reads as empty text, blanks trimmed.
QString Txt(const Ado::Recordset& rs, const QString& name)
{
    const Ado::Field f = rs.Fields(name);
    return f.IsNull() ? QString() : f.Text().trimmed();
}

} // namespace

std::optional<QString> StampOfficeName(Ado::Connection& cn, const QString& store)
{
    Ado::Recordset rs = cn.Query(QStringLiteral(" SELECT D_DETAIL_NM  FROM MITEMDTL WHERE  D_ITEM_NO = 84 AND    D_STORE_CD = ")
                                 + Ado::Sql::Text(store));
    if (rs.Eof()) return std::nullopt;
    return Txt(rs, QStringLiteral("D_DETAIL_NM"));
}

std::optional<QStringList> WarrantyTexts(Ado::Connection& cn, const QString& kind, const QString& goodsKind)
{
    Ado::Recordset rs = cn.Query(QStringLiteral(" SELECT * FROM RHOSYOTEXT WHERE HT_REPORT = ") + Ado::Sql::Text(kind)
                                 + QStringLiteral(" AND HT_GOODS = ") + Ado::Sql::Text(goodsKind));
    if (rs.Eof()) return std::nullopt;
    QStringList texts;
    // Two-digit padding gives HT_MID_01 and HT_BTM_10. The list has 13 entries, 0 to 2 the middle
    // texts and 3 to 12 the bottom ones; ReplaceWorkRow relies on these positions.
    for (int i = 1; i <= 3; ++i) texts << Txt(rs, QStringLiteral("HT_MID_%1").arg(i, 2, 10, QLatin1Char('0')));
    for (int i = 1; i <= 10; ++i) texts << Txt(rs, QStringLiteral("HT_BTM_%1").arg(i, 2, 10, QLatin1Char('0')));
    return texts;
}

void ReplaceWorkRow(Ado::Connection& cn, const WorkRow& row)
{
    // Holds finished SQL literals, not raw values, because they are joined into the statement as
    // they stand.
    QHash<QString, QString> v;
    v.insert(QStringLiteral("W_TERMINAL"), Ado::Sql::Text(row.terminal));
    v.insert(QStringLiteral("W_P_KANJI_NAME"), Ado::Sql::Text(row.kanjiName));
    v.insert(QStringLiteral("W_TH_DATE"), Ado::Sql::Text(row.plannedDate));
    v.insert(QStringLiteral("W_TH_INQ_NO"), Ado::Sql::Text(row.inqNo));
    v.insert(QStringLiteral("W_CHARGE_NM"), Ado::Sql::Text(row.staffName));
    v.insert(QStringLiteral("W_STORE_NM"), Ado::Sql::Text(row.storeName));
    v.insert(QStringLiteral("W_TEL_NO"), Ado::Sql::Text(row.telNo));
    for (int i = 1; i <= 5; ++i) v.insert(QStringLiteral("W_TM_GOODS_NAME%1").arg(i), Ado::Sql::Text(row.goods[i - 1]));
    auto money = [](Currency c) { return Ado::Sql::Number(c.ToString()); };
    v.insert(QStringLiteral("W_TAX"), money(row.tax));
    v.insert(QStringLiteral("W_OKAIGE"), money(row.purchase));
    v.insert(QStringLiteral("W_GENKIN"), money(row.cash));
    v.insert(QStringLiteral("W_OTHMNY"), money(row.otherMoney));
    v.insert(QStringLiteral("W_RUIKEI"), money(row.received));
    v.insert(QStringLiteral("W_ZANDAKA"), money(row.balance));
    for (int i = 1; i <= 3; ++i)
        v.insert(QStringLiteral("W_HT_MID_%1").arg(i, 2, 10, QLatin1Char('0')), Ado::Sql::Text(row.texts.value(i - 1)));
    // Entry 2 + i: column 01 takes entry 3 and column 10 entry 12. value() gives empty text when
    // the list is shorter.
    for (int i = 1; i <= 10; ++i)
        v.insert(QStringLiteral("W_HT_BTM_%1").arg(i, 2, 10, QLatin1Char('0')), Ado::Sql::Text(row.texts.value(2 + i)));
    // The catalogue sets the column order. A column without an entry in v is written as Null, and
    // an entry without a column is not written.
    const QStringList& columns = ShopSchema::Columns(QStringLiteral("T_TailorTicket_1"));
    QStringList values;
    for (const QString& c : columns) values << v.value(c, Ado::Sql::Null());
    cn.Execute(QStringLiteral("DELETE FROM T_TailorTicket_1 WHERE W_TERMINAL = ") + Ado::Sql::Text(row.terminal));
    cn.Execute(QStringLiteral("INSERT INTO T_TailorTicket_1 (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
               + values.join(QLatin1Char(',')) + QLatin1Char(')'));
}

QString WorkSource(const QString& terminal)
{
    return QStringLiteral("SELECT * FROM T_TailorTicket_1 WHERE W_TERMINAL = ") + Ado::Sql::Text(terminal);
}

std::optional<QString> DepositCash(Ado::Connection& cn, const QString& store, const QString& inqNo, bool sale,
                                   const QString& key)
{
    QString sql = QStringLiteral("select * FROM RTRANH where TH_SHOP_CD=") + Ado::Sql::Text(store)
                  + QStringLiteral(" and TH_INQ_NO=") + Ado::Sql::Text(inqNo)
                  + (sale ? QStringLiteral(" and TH_GYOUMU_CD IN ('01','03','04','24')")
                          : QStringLiteral(" and TH_GYOUMU_CD IN ('02','07')"));
    if (!key.isEmpty()) sql += QStringLiteral(" and TH_UNIQ_KEY = ") + Ado::Sql::Key(key);
    // The business code outranks the key: a "03" header with key 1002 is taken before a "01"
    // header with key 2000. Headers without cash are passed over.
    sql += QStringLiteral(" and (TH_INCASH_MNY IS NOT NULL and TH_INCASH_MNY > 0 ) order by TH_GYOUMU_CD DESC,TH_UNIQ_KEY DESC");
    Ado::Recordset rs = cn.Query(sql);
    if (rs.Eof()) return std::nullopt;
    const QString cash = rs.Fields(QStringLiteral("TH_INCASH_MNY")).Text();
    rs.Close();
    return cash;
}

} // namespace VoucherRead
