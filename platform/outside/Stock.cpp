#include "Stock.h"

#include "Factory.h"
#include "ShopDatabase.h"
#include "SqlValue.h"

#include <QDebug>

#include <mutex>

namespace Outside {
namespace {

template <class T>
void registerOnce(const QString& name)
{
    if (!Factory::IsRegistered(name))
        Factory::Register<T>(name, [] { return std::make_shared<T>(); });
}

} // namespace

void RegisterStockComponents()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    registerOnce<MasterGoodsExt>(kMasterGoodsExt);
    registerOnce<MasterLibStockDef>(kMasterLibStockDef);
    registerOnce<StockTrnHelper>(kStockTrnHelper);
    registerOnce<StockUpdate>(kStockUpdate);
    registerOnce<MasterLibC1>(kMasterLibC1);
}

MasterGoodsExt::MasterGoodsExt() = default;
MasterGoodsExt::~MasterGoodsExt() = default;

qint16 MasterGoodsExt::DBConnect()
{
    if (m_given)
        return 0;
    if (!m_own)
        m_own = std::make_unique<LazyConnection>(ShopConnectionString());
    m_lastError.reset();
    m_lastErrors.Clear();
    try {
        m_own->Get();
        return 0;
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << "MasterGoodsExt has no database:" << e.Description();
        m_lastError = e;
        return -1;
    }
}

qint16 MasterGoodsExt::GetGoods(const QString& shop, const QString& shopSub, const QString& goodsCd)
{
    m_row.clear();
    m_updateDt = {};
    m_lastError.reset();
    m_lastErrors.Clear();
    Ado::Connection* cn = m_given;
    if (!cn && DBConnect() == 0)
        cn = &m_own->Get();
    if (!cn)
        return -1;
    try {
        Ado::Recordset rs = cn->Query(QStringLiteral("SELECT * FROM IZAIKO WHERE STORE_CD = ") + Ado::Sql::Text(shop) +
                                      QStringLiteral(" AND STORESUB_CD = ") + Ado::Sql::Text(shopSub) +
                                      QStringLiteral(" AND GOODS_CD = ") + Ado::Sql::Text(goodsCd));
        if (rs.Eof())
            return 1;
        for (int i = 0; i < rs.FieldCount(); ++i)
            m_row.insert(rs.Fields(i).Name().toUpper(), rs.Fields(i).Text());
        m_updateDt = rs.Fields(QStringLiteral("UPDATE_DT")).Value().toDateTime();
        return 0;
    } catch (const Platform::ComError& e) {
        qWarning().noquote() << "MasterGoodsExt:" << e.Description();
        m_lastError = e;
        m_lastErrors = cn->errors();
        cn->errors().Clear();
        return -1;
    }
}

int MasterLibStockDef::GetItemStock(const QString& itemCd)
{
    m_flag = QStringLiteral("0");
    const int r = readRow(QStringLiteral("SELECT INV_MANAGE FROM MITEMCD WHERE ITEM_CD = ") + Ado::Sql::Text(itemCd.trimmed()));
    if (r == 0)
        m_flag = Value(QStringLiteral("INV_MANAGE"));
    return r;
}

qint16 StockTrnHelper::Prepare()
{
    m_number.clear();
    return m_cn && m_term.size() == 3 ? 0 : -1;
}

qint16 StockTrnHelper::Draw()
{
    m_number.clear();
    if (!m_cn || m_term.size() != 3)
        return -1;
    // The highest number of the terminal read off the key's end: a maximum
    // over the range would pass over every number the terminal has drawn.
    Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT TOP 1 ZTRN_NO FROM IZTRN WHERE ZTRN_NO >= ") +
                                    Ado::Sql::Text(m_term + QStringLiteral("000000000")) +
                                    QStringLiteral(" AND ZTRN_NO <= ") + Ado::Sql::Text(m_term + QStringLiteral("999999999")) +
                                    QStringLiteral(" ORDER BY ZTRN_NO DESC"));
    const QString last = rs.Eof() ? QString() : rs.Fields(0).Text();
    const qint64 next = (last.size() == 12 ? last.mid(3).toLongLong() : 0) + 1;
    m_number = m_term + QStringLiteral("%1").arg(next, 9, 10, QLatin1Char('0'));
    return 0;
}

qint16 StockUpdate::Run()
{
    if (!m_cn)
        return -1;
    struct Movement {
        QString number, store, storeSub, code, goods;
        qint64 qty;
    };
    QList<Movement> pending;
    for (Ado::Recordset rs = m_cn->Query(QStringLiteral(
             "SELECT ZTRN_NO, STORE_CD, STORESUB_CD, TORI_CD, GOODS_CD, TORI_QTY FROM IZTRN "
             "WHERE ZAIKO_UPD_FLG IS NULL ORDER BY ZTRN_NO"));
         !rs.Eof(); rs.MoveNext())
        pending.append({rs.Fields(0).Text(), rs.Fields(1).Text(), rs.Fields(2).Text(), rs.Fields(3).Text(),
                        rs.Fields(4).Text(), rs.Fields(5).Value().toLongLong()});
    for (const Movement& m : pending) {
        // Direction of the stock and of its consignment part.
        const int stock = m.code == QLatin1String("11") || m.code == QLatin1String("18") ? -1
                          : m.code == QLatin1String("02") || m.code == QLatin1String("01") ? 1
                                                                                            : 0;
        const int consignment = m.code == QLatin1String("18") ? -1 : 0;
        if (stock != 0 && m.qty != 0) {
            QString set = QStringLiteral("ZAIKO_QTY = ISNULL(ZAIKO_QTY, 0) + ") + Ado::Sql::Integer(stock * m.qty);
            if (consignment != 0)
                set += QStringLiteral(", JYUTAKU_QTY = ISNULL(JYUTAKU_QTY, 0) + ") + Ado::Sql::Integer(consignment * m.qty);
            m_cn->Execute(QStringLiteral("UPDATE IZAIKO SET ") + set + QStringLiteral(" WHERE STORE_CD = ") +
                          Ado::Sql::Text(m.store) + QStringLiteral(" AND STORESUB_CD = ") + Ado::Sql::Text(m.storeSub) +
                          QStringLiteral(" AND GOODS_CD = ") + Ado::Sql::Text(m.goods));
        }
        m_cn->Execute(QStringLiteral("UPDATE IZTRN SET ZAIKO_UPD_FLG = '1' WHERE ZTRN_NO = ") + Ado::Sql::Text(m.number));
    }
    return 0;
}

} // namespace Outside
