#pragma once
// The stock link of a saved sale, delivery or return slip: one journal row
// (IZTRN) per stock-managed goods line, two companion rows more for
// consignment goods sold without free stock, and on a correction or
// deletion the reversal of every row in force. Everything is written on the
// slip save's connection inside its transaction; nothing here begins,
// commits or rolls back.

#include "StockLink.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace Outside {
class MasterGoodsExt;
class MasterLibC1;
class MasterLibStockDef;
class StockTrnHelper;
class StockUpdate;
} // namespace Outside
namespace SysCommon {
class SysCommonC1;
class SysCommonC2;
class SysCommonC3;
} // namespace SysCommon

namespace SubLinkLib {

class SubLinkC2 : public StockLink {
public:
    SubLinkC2();
    ~SubLinkC2() override;

    void setConnect_obj(Ado::Connection* cn) override;
    // Journal rows only: 0 done (also for a business without stock
    // movements), 1 no slip header or no rows to reverse, -1 failure.
    qint16 ZaikoTrnMake(const QString& storeCd, const QString& storeSubCd, const QString& inqNo,
                        const QString& gyoumuCd, qint16 torikesi = 0);
    // The journal rows, then the stock update: 0, 1 (passed on, no update
    // run) or -1.
    qint16 ZaikoUpd(const QString& storeCd, const QString& storeSubCd, const QString& inqNo, const QString& gyoumuCd,
                    qint16 torikesi = 0) override;

    // The consignment mode (system parameter 4120), read when the link is
    // made: "2" books the companion rows of consignment goods.
    const QString& consignmentMode() const { return m_consignment; }

    // Every journal row's statement text, as it is sent (support staff and tests).
    void setTrace(std::function<void(const QString&)> trace) { m_trace = std::move(trace); }

private:
    struct Companion {
        QString number;
        QString toriCd;
        QString goodsCd;
        qint64 qty = 0;
    };

    qint16 PrfSinkiTrnInsert(const QString& toriCd, Ado::Recordset& header, Ado::Recordset& line);
    void prs_TrnReverse(Ado::Recordset& rows, QList<Companion>& companions);
    QString newNumber();
    // Stamps the row and writes it.
    void insertRow(QHash<QString, QString>& values);

    // Made in this order and released in the same order (the destructor).
    std::shared_ptr<Outside::StockTrnHelper> m_numbers;
    std::shared_ptr<Outside::MasterGoodsExt> m_shopGoods;
    std::shared_ptr<Outside::StockUpdate> m_update;
    std::shared_ptr<Outside::MasterLibStockDef> m_items;
    std::shared_ptr<Outside::MasterLibC1> m_goods;
    std::unique_ptr<SysCommon::SysCommonC1> m_msg;
    std::unique_ptr<SysCommon::SysCommonC3> m_date;
    std::shared_ptr<SysCommon::SysCommonC2> m_parms;
    QString m_consignment;
    QDate m_businessDate;
    std::function<void(const QString&)> m_trace;
};

} // namespace SubLinkLib
