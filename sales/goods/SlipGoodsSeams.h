#pragma once
// What the goods lines ask of outside components, each behind a small class
// whose default is the real component, so that tests put a double in place
// of one:
//   GoodsChoice     the goods choice (GoodsPickC1): by code, or the dialog
//   SiireInputCall  the purchase-price entry for goods bought at price 0,
//                   the component "Albite.AlbiteC1", made by its name for
//                   each entry (RegisterAlbite registers the stand-in)
//   StockCheckCall  the shop's stock of a goods, one stock reader
//                   (MasterGoodsExt) made by its name for each check

#include "Currency.h"

#include <QString>

#include <array>
#include <memory>

namespace Ado { class Connection; }
namespace Outside { class MasterGoodsExt; }

namespace SlipGoodsCtl {

using Common::Currency;

// The goods last chosen, with at most ten processing entries.
struct GoodsData {
    QString ITEM_CODE;
    QString GOODS_NM;
    QString GOODS_CD;
    Currency SIIRE_PRC, S_ADD1_PRC, S_ADD2_PRC;
    Currency KOURI_PRC, K_ADD1_PRC, K_ADD2_PRC;
    qint16 RL_KBN = 0;
    QString TAX_FREE;
    QString BC_KBN;
    QString ADD_1, ADD_2;
    std::array<QString, 10> KAKOU;
    std::array<QString, 10> KAKOU_CODE;
    std::array<Currency, 10> K_SIIRE_PRC;
    std::array<Currency, 10> K_KOURI_PRC;
    qint32 KAKOU_COUNT = 0;
};

class GoodsChoice {
public:
    virtual ~GoodsChoice() = default;
    // An empty code shows the goods selection dialog; a code reads that
    // goods. 0 chosen (goods filled from the choice as it came), otherwise
    // nothing chosen. Processing entries beyond the tenth are not taken.
    virtual qint32 GOODS_SELECT(const QString& goodsCd, GoodsData& goods);
};

inline const QString kAlbiteC1 = QStringLiteral("Albite.AlbiteC1");

class SiireInputCall {
public:
    virtual ~SiireInputCall() = default;
    // 0 a price was entered (in price), 1 or -1 left without one.
    virtual qint32 SIIRE_INPUT(Currency& price);
};

// Registers the purchase-price entry under kAlbiteC1 unless something is
// registered under the name already.
void RegisterAlbite();

// The shop's stock of a goods, read by one stock reader made by its name
// (kMasterGoodsExt) as this object is made: a reader that cannot be made
// raises to the maker. The reader goes with this object.
class StockCheckCall {
public:
    StockCheckCall();
    ~StockCheckCall();
    StockCheckCall(const StockCheckCall&) = delete;
    StockCheckCall& operator=(const StockCheckCall&) = delete;
    // 0 when the stock can be read.
    qint16 Connect();
    // Reads the stock of a goods of a shop; noRecord true when the shop
    // keeps no stock of it.
    void ReadStock(const QString& shop, const QString& shopSub, const QString& goodsCd, bool& noRecord);
    // Stock and consignment quantity of the goods read, as number texts.
    QString StockQty() const { return m_stock; }
    QString ConsignQty() const { return m_consign; }

private:
    std::shared_ptr<Outside::MasterGoodsExt> m_ext;
    QString m_stock;
    QString m_consign;
};

// The outside calls of one control.
struct SlipGoodsOutside {
    std::shared_ptr<GoodsChoice> goods = std::make_shared<GoodsChoice>();
};

} // namespace SlipGoodsCtl
