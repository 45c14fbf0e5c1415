#pragma once
// Stand-ins for the inventory side's components that the sales side calls:
//   MasterGoodsExt     the goods a shop holds (IZAIKO), with their goods data
//   MasterLibStockDef  whether an item is stock-managed (MITEMCD.INV_MANAGE)
//   StockTrnHelper     journal numbers (IZTRN.ZTRN_NO)
//   StockUpdate        brings the stock (IZAIKO) up to date with journal rows
// Each is created by its programmatic name (below) so that a test puts a
// double in its place; RegisterStockComponents registers these.

#include "Ado.h"
#include "MasterLib.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>

namespace Outside {

inline const QString kMasterGoodsExt = QStringLiteral("MasterGoodsExt.MasterGoodsExt");
inline const QString kMasterLibStockDef = QStringLiteral("MasterLibStockDef.MasterLibStockDef");
inline const QString kStockTrnHelper = QStringLiteral("StockTrnHelper.StockTrnHelper");
inline const QString kStockUpdate = QStringLiteral("StockUpdate.StockUpdate");
inline const QString kMasterLibC1 = QStringLiteral("MasterLib.MasterLibC1");

// Registers the stand-ins above (and the goods master reader) unless
// something is registered under the name already.
void RegisterStockComponents();

class LazyConnection;

class MasterGoodsExt {
public:
    MasterGoodsExt();
    virtual ~MasterGoodsExt();
    // Opens the shop database of the settings when no connection was
    // handed over: 0 ready, -1 not.
    virtual qint16 DBConnect();
    // The connection to read on (a caller's, inside its transaction).
    virtual void setConnection(Ado::Connection* cn) { m_given = cn; }
    // The goods of a shop: 0 found (the members below then give it), 1 not
    // held by the shop, -1 failure.
    virtual qint16 GetGoods(const QString& shop, const QString& shopSub, const QString& goodsCd);
    // The failure of the last DBConnect or GetGoods that answered -1, with
    // the errors its connection listed.
    const std::optional<Platform::ComError>& LastError() const { return m_lastError; }
    const Ado::Errors& LastErrors() const { return m_lastErrors; }

    QString Value(const QString& column) const { return m_row.value(column); }
#define OUTSIDE_GOODS_EXT_FIELD(name) \
    QString name() const { return Value(QStringLiteral(#name)); }
    OUTSIDE_GOODS_EXT_FIELD(GOODS_CD)
    OUTSIDE_GOODS_EXT_FIELD(DAI_BUNRUI_CD)
    OUTSIDE_GOODS_EXT_FIELD(CHU_BUNRUI_CD)
    OUTSIDE_GOODS_EXT_FIELD(SYO_BUNRUI_CD)
    OUTSIDE_GOODS_EXT_FIELD(BUYER_CD)
    OUTSIDE_GOODS_EXT_FIELD(GOODS_NM)
    OUTSIDE_GOODS_EXT_FIELD(SPEC_NM)
    OUTSIDE_GOODS_EXT_FIELD(SYOUSAI_NM)
    OUTSIDE_GOODS_EXT_FIELD(BRAND_CD)
    OUTSIDE_GOODS_EXT_FIELD(MAKER_CD)
    OUTSIDE_GOODS_EXT_FIELD(SIIRE_PRC)
    OUTSIDE_GOODS_EXT_FIELD(HYOUJYUN_PRC)
    OUTSIDE_GOODS_EXT_FIELD(OROSI_PRC)
    OUTSIDE_GOODS_EXT_FIELD(KOURI_PRC)
    OUTSIDE_GOODS_EXT_FIELD(JYUTAKU_FLG)
#undef OUTSIDE_GOODS_EXT_FIELD
    QDateTime UPDATE_DT() const { return m_updateDt; }

protected:
    QHash<QString, QString> m_row;
    QDateTime m_updateDt;

private:
    Ado::Connection* m_given = nullptr;
    std::unique_ptr<LazyConnection> m_own;
    std::optional<Platform::ComError> m_lastError;
    Ado::Errors m_lastErrors;
};

class MasterLibStockDef : public MasterReader {
public:
    using MasterReader::MasterReader;
    // Reads the item: 0 found, 1 unknown, -1 failure.
    virtual int GetItemStock(const QString& itemCd);
    // "0" when the item is not stock-managed; an item the master does not
    // hold is not stock-managed either.
    virtual QString STOCK_FLG() const { return m_flag; }

private:
    QString m_flag = QStringLiteral("0");
};

// Journal numbers: the terminal code and nine digits, one above the
// terminal's highest number in the journal as the given connection sees
// it (inside the caller's transaction, so numbers drawn by that
// transaction count).
class StockTrnHelper {
public:
    virtual ~StockTrnHelper() = default;
    virtual void setConnection(Ado::Connection* cn) { m_cn = cn; }
    // The three settings, in the order they are handed over: the numbering
    // kind, the terminal code, the journal's business number.
    virtual void setKind(const QString& v) { m_kind = v; }
    virtual void setTermCd(const QString& v) { m_term = v; }
    virtual void setBusiness(qint32 v) { m_business = v; }
    // Prepare and draw: 0 done, -1 failure.
    virtual qint16 Prepare();
    virtual qint16 Draw();
    // The number drawn by the last Draw.
    virtual QString TRN_NO() const { return m_number; }

protected:
    Ado::Connection* m_cn = nullptr;
    QString m_kind;
    QString m_term;
    qint32 m_business = 0;
    QString m_number;
};

// Brings the stock quantities of IZAIKO up to date with the journal rows
// not yet applied (IZTRN.ZAIKO_UPD_FLG Null), on the given connection and
// so inside its transaction: a sale or delivery ("11") lowers the stock, a
// return ("02") and a purchase ("01") raise it, a consignment intake ("18")
// lowers the stock and its consignment part; a reversal row, with the
// opposite quantity, undoes its row. Each row is then marked applied
// ('1'). A goods the shop holds no stock row for keeps none.
class StockUpdate {
public:
    virtual ~StockUpdate() = default;
    virtual void setConnection(Ado::Connection* cn) { m_cn = cn; }
    // 0 done, -1 no connection; a database failure raises.
    virtual qint16 Run();

protected:
    Ado::Connection* m_cn = nullptr;
};

} // namespace Outside
