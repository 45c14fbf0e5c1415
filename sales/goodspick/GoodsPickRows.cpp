/*
 * Builds and runs the queries behind the goods selection dialogs and turns their rows into plain
 * lists or into the goods record. Each function works on the connection it is given and keeps no
 * state between calls. Values go into the SQL text through the Ado::Sql helpers. No error is
 * caught here, so a failed read leaves the function by exception. Goods queries leave out rows
 * whose STATUS_CD is '1'.
 */
#include "GoodsPickRows.h"

#include "Ado.h"
#include "ComError.h"
#include "Conversions.h"
#include "NumericText.h"
#include "SqlValue.h"

#include <QDateTime>

namespace GoodsPickLib {

namespace {

// The grid's name: each part that is neither Null nor empty, the later
// ones after a blank.
QString GridName(const Ado::Recordset& rs)
{
    // Empty parts add no blank: "A", an empty model name and "B" give "A B".
    QString s = rs.Fields(QStringLiteral("GOODS_NM")).Text();
    for (const char* c : {"SIYO_NM", "SYOUSAI_NM"}) {
        const QString part = rs.Fields(QLatin1String(c)).Text();
        if (!part.isEmpty())
            s += QLatin1Char(' ') + part;
    }
    return s;
}

} // namespace

QList<SearchGroup> ReadSearchGroups(Ado::Connection& cn, const QString& itemCd)
{
    QList<SearchGroup> groups;
    // Column 0, the list number, is the same in each row because the query fixes it to 51; only
    // the detail number and name are kept.
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT D_ITEM_NO,D_DETAIL_NO,D_DETAIL_NM FROM MITEMDTL WHERE D_ITEM_NO=") +
                                 Ado::Sql::Integer(51) + QStringLiteral(" and D_BUNRUI_CD=") + Ado::Sql::Text(itemCd) +
                                 QStringLiteral(" ORDER BY D_DETAIL_NO"));
    for (; !rs.Eof(); rs.MoveNext())
        groups.append({rs.Fields(1).Value().toInt(), rs.Fields(2).Text()});
    return groups;
}

// Builds one statement from a fixed part and two optional conditions. The group is an optional so
// that group 0 can be searched for and still differs from no group at all.
QList<FoundGoods> FindGoods(Ado::Connection& cn, const QString& itemCd, const QString& nameLike,
                            std::optional<int> group)
{
    // In SQL a comparison with Null is not true, so a goods whose STATUS_CD is Null is left out
    // together with the stopped ones.
    QString sql = QStringLiteral("SELECT GOODS_CD,GOODS_NM,SIYO_NM,SYOUSAI_NM FROM MGOODS WHERE DAI_BUNRUI_CD=") +
                  Ado::Sql::Text(itemCd) + QStringLiteral(" and STATUS_CD <> '1'");
    // The search text goes through LikeLiteral before the percent signs are added, so these two
    // stay wildcards and match the text anywhere in the name.
    if (!nameLike.isEmpty())
        sql += QStringLiteral(" AND GOODS_NM LIKE ") +
               Ado::Sql::Text(QLatin1Char('%') + Ado::Sql::LikeLiteral(nameLike) + QLatin1Char('%')) + QLatin1Char(' ');
    if (group)
        sql += QStringLiteral(" AND KENSAKU_GRP=") + Ado::Sql::Integer(*group);
    sql += QStringLiteral(" ORDER BY GOODS_NM");
    QList<FoundGoods> found;
    Ado::Recordset rs;
    rs.Open(sql, cn, Ado::adOpenStatic);
    for (; !rs.Eof(); rs.MoveNext())
        found.append({GridName(rs), rs.Fields(QStringLiteral("GOODS_CD")).Text()});
    return found;
}

// The end-of-rows check comes before the first assignment, which is what keeps the record
// unchanged when the code is not found. RL_KBN, TAX_FREE and Bc_kbn are not filled here.
bool ReadPickedGoods(Ado::Connection& cn, const QString& goodsCd, GoodsRecord& r)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT * FROM MGOODS WHERE GOODS_CD=") + Ado::Sql::Text(goodsCd) +
                                 QStringLiteral(" AND STATUS_CD <> '1'"));
    if (rs.Eof())
        return false;
    const auto text = [&](const char* c) { return rs.Fields(QLatin1String(c)).Text(); };
    // Null, empty or non-numeric columns become 0 in the three number helpers. The check is needed
    // before the conversion, so that such a text never reaches it.
    const auto money = [&](const char* c) {
        const QString s = text(c);
        return Common::IsNumeric(s) ? Currency::CCur(s) : Currency();
    };
    const auto int16 = [&](const char* c) {
        const QString s = text(c);
        return Common::IsNumeric(s) ? Common::CInt(s) : qint16(0);
    };
    const auto int32 = [&](const char* c) {
        const QString s = text(c);
        return Common::IsNumeric(s) ? Common::CLng(s) : 0;
    };
    r.ITEM_CODE = text("DAI_BUNRUI_CD");
    r.SIIRE_CD = text("SIIRE_CD");
    // The name is passed as text, while the model name and the detail are passed as read, so
    // DisplayName can still tell a Null from an empty text.
    r.GOODS_NM = DisplayName(QVariant(text("GOODS_NM")), rs.Fields(QStringLiteral("SIYO_NM")).Value(),
                             rs.Fields(QStringLiteral("SYOUSAI_NM")).Value());
    r.SIYO_NM = text("SIYO_NM");
    r.MAKER_GOODS_NM = text("MAKER_GOODS_NM");
    r.GOODS_CD = text("GOODS_CD");
    r.SIIRE_PRC = money("SIIRE_PRC");
    r.S_ADD1_PRC = money("S_ADD1_PRC");
    r.S_ADD2_PRC = money("S_ADD2_PRC");
    r.HYOJYUN_PRC = money("HYOJYUN_PRC");
    r.H_ADD1_PRC = money("H_ADD1_PRC");
    r.H_ADD2_PRC = money("H_ADD2_PRC");
    r.KOURI_PRC = money("KOURI_PRC");
    r.K_ADD1_PRC = money("K_ADD1_PRC");
    r.K_ADD2_PRC = money("K_ADD2_PRC");
    r.OROSI_PRC = money("OROSI_PRC");
    r.O_ADD1_PRC = money("O_ADD1_PRC");
    r.O_ADD2_PRC = money("O_ADD2_PRC");
    r.FUKA1_FLG = text("FUKA1_FLG");
    r.FUKA2_FLG = text("FUKA2_FLG");
    r.TOKUCHU_FLG = text("TOKUCHU_FLG");
    r.MATERIAL_CD = int16("MATERIAL_CD");
    r.FOCUS_CD = int16("FOCUS_CD");
    r.SUM1_CD = int16("CHU_BUNRUI_CD");
    r.SUM2_CD = int16("SYO_BUNRUI_CD");
    r.KENSAKU_GRP = int16("KENSAKU_GRP");
    r.YOBI_NUM = {money("YOBI_NUM1"), money("YOBI_NUM2"), money("YOBI_NUM3"), money("YOBI_NUM4"), money("YOBI_NUM5")};
    r.YOBI_STR = {text("YOBI_STR1"), text("YOBI_STR2"), text("YOBI_STR3"), text("YOBI_STR4"), text("YOBI_STR5")};
    // Only the day is kept: a stamp of 14:30 becomes 00:00 of the same day. A value that is not a
    // date and time, such as Null, gives an invalid QDateTime.
    const QVariant updated = rs.Fields(QStringLiteral("UPDATE_DT")).Value();
    r.UPDATE_DT = updated.typeId() == QMetaType::QDateTime ? QDateTime(updated.toDateTime().date(), QTime(0, 0))
                                                           : QDateTime();
    // The rest of the goods' values come from the chosen row too, so that
    // nothing of an earlier goods stays in the record.
    r.SYOUSAI_NM = text("SYOUSAI_NM");
    r.BRAND_CD = int32("BRAND_CD");
    r.MAKER_CD = int32("MAKER_CD");
    // A blank status is stored as "0", so the record holds a definite value.
    r.STATUS_CD = text("STATUS_CD").trimmed().isEmpty() ? QStringLiteral("0") : text("STATUS_CD");
    rs.Close();
    return true;
}

// Uses the same condition as ReadDetailNames, so both agree as long as the table does not change
// between the two calls.
int ReadDetailCount(Ado::Connection& cn, int listNo)
{
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT COUNT(*) AS RCNT FROM MITEMDTL WHERE D_ITEM_NO=") +
                                 Ado::Sql::Integer(listNo));
    return rs.Eof() ? 0 : rs.Fields(QStringLiteral("RCNT")).Value().toInt();
}

QStringList ReadDetailNames(Ado::Connection& cn, int listNo)
{
    QStringList names;
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT D_DETAIL_NM FROM MITEMDTL WHERE D_ITEM_NO=") +
                                 Ado::Sql::Integer(listNo) + QStringLiteral(" ORDER BY D_DETAIL_NO"));
    for (; !rs.Eof(); rs.MoveNext())
        names << rs.Fields(0).Text();
    return names;
}

// Works in two steps: the parameter gives the major class, then the goods of that class are read.
// A missing parameter row leaves the class at 0, and the second query still runs.
QList<ProcessingGoods> ReadProcessingGoods(Ado::Connection& cn)
{
    Ado::Recordset p = cn.Query(QStringLiteral("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO=") + Ado::Sql::Integer(1180));
    qint64 cls = 0;
    if (!p.Eof()) {
        const QString v = p.Fields(0).Text();
        // A value that is not a whole number lists the goods of class 0.
        cls = Common::IsNumeric(v) ? Common::CLng(v) : 0;
    }
    p.Close();
    QList<ProcessingGoods> goods;
    Ado::Recordset rs;
    // The class is written as the digits of the converted number, not as the parameter's own text:
    // "012" is read as 12 and searched as '12'.
    rs.Open(QStringLiteral("SELECT GOODS_NM,SIIRE_PRC,KOURI_PRC,GOODS_CD FROM MGOODS WHERE DAI_BUNRUI_CD=") +
                Ado::Sql::Text(QString::number(cls)) + QStringLiteral(" and STATUS_CD <> '1'") +
                QStringLiteral(" ORDER BY GOODS_CD"),
            cn, Ado::adOpenStatic);
    // The prices stay variants here; the caller turns them into text for its grid.
    for (; !rs.Eof(); rs.MoveNext())
        goods.append({rs.Fields(0).Text(), rs.Fields(1).Value(), rs.Fields(2).Value(), rs.Fields(3).Text()});
    return goods;
}

} // namespace GoodsPickLib
