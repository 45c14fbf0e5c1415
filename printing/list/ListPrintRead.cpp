/*
 * Builds the text of each read of the list program and runs it on the connection the caller passes
 * in. Values enter the statements as literals made by the Sql functions, and Open wraps the result
 * so that callers take the rows one at a time; HeadOfficeCode alone reads its single field itself.
 * For the warranty card the GLS_HISTORY_NO given by LatestGlassExamination is the number by which
 * GlassPrescription and GlassGoods select.
 */
#include "ListPrintRead.h"

#include "SqlValue.h"

namespace ListPrintRead {

namespace Sql = Ado::Sql;

Rows Open(Ado::Connection& cn, const QString& statement) { return Rows(cn.Query(statement)); }

Rows ConditionItems(Ado::Connection& cn)
{
    return Open(cn, QStringLiteral("SELECT DISPLAY_NO, LABEL_NAME, LABEL_CAPTION, DEFAULT_FOCUS "
                                   "FROM   T_TREMS_NO  ORDER BY DISPLAY_NO"));
}

QString HeadOfficeCode(Ado::Connection& cn, const QString& store)
{
    Ado::Recordset rs =
        cn.Query(QStringLiteral("SELECT MANAGE_HONBU_CD FROM   CMANAGE WHERE  MANAGE_STORE_NO = ") + Sql::Text(store));
    return rs.Eof() ? QString() : rs.Fields(0).Text();
}

Rows CustomerFields(Ado::Connection& cn, Common::CustomerKey key)
{
    return Open(cn, QStringLiteral("select CUBS_BIRTH_DT, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_TELKEY,"
                                   " CUBS_CUSTOMER_NO, CUBS_SEX from CBASE where CUBS_UNIQUE_KEY = ") +
                        Sql::Key(key));
}

Rows LatestGlassExamination(Ado::Connection& cn, Common::CustomerKey key)
{
    // The left join keeps an examination whose GLS_CYL_CTRL1 matches no row of MCHARGE; CHARGE_NM
    // is then null. The descending order makes "top 1" the highest history number: of histories 1
    // and 2 the card gets 2.
    return Open(cn, QStringLiteral("select top 1 GLS_HISTORY_NO, CHARGE_NM,GLS_EXAM_DT,GLS_LENS_COLR1, GLS_LENS_COLR2"
                                   ",GLS_LENS_NODO1, GLS_LENS_NODO_UD1, GLS_LENS_NODO2, GLS_LENS_NODO_UD2"
                                   " from CGLASBS LEFT JOIN MCHARGE on GLS_CYL_CTRL1 = CHARGE_CD where GLS_UNIQUE_KEY = ") +
                        Sql::Key(key) + QStringLiteral(" order by GLS_HISTORY_NO DESC"));
}

Rows GlassPrescription(Ado::Connection& cn, Common::CustomerKey key, int historyNo)
{
    return Open(cn, QStringLiteral("select top 1 GLS_KIND1,GLS_S_1, GLS_S_2, GLS_C_1, GLS_C_2, GLS_AX_1, GLS_AX_2"
                                   ",GLS_P1_1, GLS_P1_2, GLS_B1_1, GLS_B1_2, GLS_SIGHT_1, GLS_SIGHT_2"
                                   ",GLS_ADD_1, GLS_ADD_2, GLS_PD_1, GLS_PD_2 from CGLASDTL where GLS_UNIQUE_KEY = ") +
                        Sql::Key(key) + QStringLiteral(" and GLS_HISTORY_NO =") + Sql::Integer(historyNo) +
                        QStringLiteral(" order by GLS_KIND1"));
}

Rows GlassGoods(Ado::Connection& cn, Common::CustomerKey key, int historyNo, const QString& goodsKind, int top)
{
    const QString head = QStringLiteral(" CSALE_GOODS_KBN, CSALE_GOODS_NM,CSALE_RL_KBN from CSALE where CSALE_UNIQUE_KEY = ") +
                         Sql::Key(key) + QStringLiteral(" and   CSALE_KIND = 1 and   CSALE_HISTORY_NO = ") +
                         Sql::Integer(historyNo) + QStringLiteral(" and   CSALE_GOODS_KBN = ");
    // The line count is put in before the other parts are joined on, so a percent sign in the
    // goods kind cannot be taken for a place marker of arg.
    return Open(cn, QStringLiteral("select top %1").arg(top) + head + Sql::Text(goodsKind) +
                        QStringLiteral(" order by CSALE_LINE_NO"));
}

} // namespace ListPrintRead
