#pragma once
// The read of one goods by its code, without any dialog: the shop's goods
// first, then the goods master. It fills the goods record of the thread
// (GoodsRecord.h) as GoodsPickC1 does, and needs no widgets, so that
// readers that only want the goods' values (the slip summary of the stock
// link) do not link the goods dialogs.
//
//   GoodsPickLib::GoodsReader goods;
//   if (goods.GOODS_READ(code) == 0) item = goods.ITEM_CODE();

#include "GoodsRecord.h"

#include <QString>

#include <memory>

namespace Outside { class MasterLibC1; }

namespace GoodsPickLib {

class GoodsReader {
public:
    GoodsReader();

    // The record cleared, then the read by code: 0 found, 1 not. Errors of
    // the read reach the caller.
    qint32 GOODS_READ(const QString& goodsCd);

    QString ITEM_CODE() const { return Record().ITEM_CODE; }
};

// Where ReadGoods found the goods.
enum class GoodsSource { None, Shop, Master };

// Reads the goods of goodsCd into the record of the thread, which is not
// cleared first, with the eye side and the item's tax and bar-code kinds.
// Neither found: SELECT_RESULT becomes emNotFound. masterReader holds the
// goods master reader while it is read, and after it when the goods came
// from there; a goods master that has not the goods resets it. Errors of
// the read reach the caller.
GoodsSource ReadGoods(const QString& goodsCd, std::shared_ptr<Outside::MasterLibC1>& masterReader);

} // namespace GoodsPickLib
