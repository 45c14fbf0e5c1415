#include "MasterLibFreeDef.h"

#include "SqlValue.h"

namespace SlipFreeCtl {

qint32 MasterLibFreeDef::GetFreeItem(qint16 itemNo)
{
    return readRow(QStringLiteral("SELECT H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI, H_DEFAULT_CD FROM MITEMDFN "
                                  "WHERE H_ITEM_NO = ") +
                   Ado::Sql::Integer(itemNo));
}

qint32 MasterLibFreeDef::GetFreeCode(qint16 itemNo, qint32 code)
{
    return GetDETAIL(itemNo, code);
}

} // namespace SlipFreeCtl
