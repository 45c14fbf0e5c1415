/*
 * Carries each question of the goods lines to the component that answers it and turns the reply
 * into plain data and small result codes. A chosen goods is copied field by field out of the
 * picker, a purchase price comes from an input box, and the stock figures come from a reader held
 * as long as its object. That reader is connected first, then read, and its two quantities are
 * kept until the next read.
 */
#include "SlipGoodsSeams.h"

#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "Factory.h"
#include "GoodsPickC1.h"
#include "MessageService.h"
#include "Stock.h"

#include <algorithm>
#include <mutex>

namespace SlipGoodsCtl {

qint32 GoodsChoice::GOODS_SELECT(const QString& goodsCd, GoodsData& g)
{
    GoodsPickLib::GoodsPickC1 pick;
    const qint32 r = goodsCd.isEmpty() ? pick.GOODS_SELECT() : pick.GOODS_SELECT(goodsCd);
    if (r != 0)
        return r;
    g.ITEM_CODE = pick.ITEM_CODE();
    g.GOODS_NM = pick.GOODS_NM();
    g.GOODS_CD = pick.GOODS_CD();
    g.SIIRE_PRC = pick.SIIRE_PRC();
    g.S_ADD1_PRC = pick.S_ADD1_PRC();
    g.S_ADD2_PRC = pick.S_ADD2_PRC();
    g.KOURI_PRC = pick.KOURI_PRC();
    g.K_ADD1_PRC = pick.K_ADD1_PRC();
    g.K_ADD2_PRC = pick.K_ADD2_PRC();
    g.RL_KBN = pick.RL_KBN();
    g.TAX_FREE = pick.TAX_FREE();
    g.BC_KBN = pick.Bc_kbn();
    g.ADD_1 = pick.ADD_1();
    g.ADD_2 = pick.ADD_2();
    // The bounds match the ten-element arrays: a count of 12 copies entries 1 to 10, a negative
    // count copies none.
    g.KAKOU_COUNT = std::clamp(pick.KAKOU_COUNT(), 0, 10);
    for (int i = 1; i <= g.KAKOU_COUNT; ++i) {
        // The picker counts from 1, the arrays from 0.
        g.KAKOU[i - 1] = pick.KAKOU(i);
        g.KAKOU_CODE[i - 1] = pick.KAKOU_CODE(i);
        g.K_SIIRE_PRC[i - 1] = pick.K_SIIRE_PRC(i);
        g.K_KOURI_PRC[i - 1] = pick.K_KOURI_PRC(i);
    }
    return 0;
}

qint32 SiireInputCall::SIIRE_INPUT(Currency& price)
{
    bool cancelled = false;
    const QString text = Platform::InputBox(QStringLiteral("仕入単価を入力してください。"),
                                            QStringLiteral("仕入単価入力"), {}, &cancelled);
    if (cancelled)
        return 1;
    const auto v = Currency::Parse(text.trimmed());
    // Zero is accepted; on -1 the caller's price is left as it was.
    if (!v || v->IsNegative())
        return -1;
    price = *v;
    return 0;
}

void RegisterAlbite()
{
    // Check and registration are two steps, so the lock keeps two threads from both finding the
    // name free.
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Outside::Factory::IsRegistered(kAlbiteC1))
        Outside::Factory::Register<SiireInputCall>(kAlbiteC1, [] { return std::make_shared<SiireInputCall>(); });
}

StockCheckCall::StockCheckCall()
{
    Outside::RegisterStockComponents();
    m_ext = Outside::CreateNamed<Outside::MasterGoodsExt>(Outside::kMasterGoodsExt);
}

StockCheckCall::~StockCheckCall() = default;

qint16 StockCheckCall::Connect() { return m_ext->DBConnect() == 0 ? 0 : -1; }

void StockCheckCall::ReadStock(const QString& shop, const QString& shopSub, const QString& goodsCd, bool& noRecord)
{
    // Emptied first, so that goods without a record do not show the figures of the goods read
    // before.
    m_stock.clear();
    m_consign.clear();
    noRecord = m_ext->GetGoods(shop, shopSub, goodsCd) != 0;
    if (noRecord)
        return;
    m_stock = m_ext->Value(QStringLiteral("ZAIKO_QTY"));
    m_consign = m_ext->Value(QStringLiteral("JYUTAKU_QTY"));
    if (m_stock.isEmpty())
        m_stock = QStringLiteral("0");
    if (m_consign.isEmpty())
        m_consign = QStringLiteral("0");
}

} // namespace SlipGoodsCtl
