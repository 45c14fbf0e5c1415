/*
 * Reads an item's definition row through the reader's readRow and looks up its codes through the
 * inherited GetDETAIL.
 */
#include "MasterLibFreeDef.h"

#include "MasterRecords.h"

namespace SlipFreeCtl {

qint32 MasterLibFreeDef::GetFreeItem(qint16 itemNo)
{
    return readRow([itemNo](Ado::Connection& cn) { return MasterRecords::FreeItemDefinition(cn, itemNo); });
}

qint32 MasterLibFreeDef::GetFreeCode(qint16 itemNo, qint32 code)
{
    return GetDETAIL(itemNo, code);
}

} // namespace SlipFreeCtl
