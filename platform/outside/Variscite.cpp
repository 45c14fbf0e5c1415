/*
 * Finds a goods that the shop has in stock, taking its names and price from the goods master.
 */
#include "Variscite.h"

#include "SqlValue.h"

namespace Outside {

int VarisciteC1::GetIZAIKO_GOODS(const QString& goodsCode)
{
    // SIYO_NM is renamed because the SPEC_NM accessor looks the value up under that name.
    return readRow(QStringLiteral("SELECT G.GOODS_CD, G.GOODS_NM, G.SIYO_NM AS SPEC_NM, G.SYOUSAI_NM, G.KOURI_PRC "
                                  "FROM IZAIKO Z INNER JOIN MGOODS G ON G.GOODS_CD = Z.GOODS_CD "
                                  "WHERE Z.GOODS_CD = ") +
                   Ado::Sql::Text(goodsCode.trimmed()) + QStringLiteral(" AND Z.ZAIKO_QTY > 0"));
}

} // namespace Outside
