#pragma once
// The free-item definitions as the slip's free items and the reception's
// contact classes read them: an item's title, use flag and default code
// (item definitions, MITEMDFN) and the codes of its list with their names
// (code lists, MITEMDTL), on the shared master reader of the item
// definitions.

#include "MasterLib.h"

namespace SlipFreeCtl {

class MasterLibFreeDef : public Outside::MasterLibC6 {
public:
    using Outside::MasterLibC6::MasterLibC6;
    // 0 when the item is defined (its title, use flag and default code then
    // read below), 1 when not, -1 when the definitions cannot be read.
    virtual qint32 GetFreeItem(qint16 itemNo);
    QString ItemTitle() const { return Value(QStringLiteral("H_ITEM_NM")); }
    qint16 UseFlag() const { return qint16(Value(QStringLiteral("H_ITEM_USE")).toInt()); }
    qint32 DefaultCode() const { return Value(QStringLiteral("H_DEFAULT_CD")).toInt(); }
    // 0 when the code is in the item's list (its name then in FreeCodeName).
    virtual qint32 GetFreeCode(qint16 itemNo, qint32 code);
    QString FreeCodeName() const { return D_DETAIL_NM(); }
    // 0 when the reader reaches its database, -1 when it cannot serve.
    qint16 ReadyState() { return DBStatus(); }
    // The whole code list of an item, in code order: 0 when it has entries
    // (FreeCodeAllName and FreeCodeAllCode from 1 to FreeCodeAllCount then
    // give them), 1 when it has none, -1 when it cannot be read.
    qint32 GetFreeCodeAll(qint16 itemNo) { return GetDETAIL_All(itemNo); }
    qint32 FreeCodeAllCount() const { return DetailCount(); }
    QString FreeCodeAllName(qint32 index) const { return DetailName(index).toString(); }
    qint32 FreeCodeAllCode(qint32 index) const { return DetailNumber(index).toInt(); }
};

} // namespace SlipFreeCtl
