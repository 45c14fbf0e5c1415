#pragma once
// What the slip save tests share: a shop database with its settings and
// counters, slip pages to save, doubles of the components a save carries
// a page on to, and row dumps.
#include "Ado.h"
#include "Clock.h"
#include "Factory.h"
#include "SaleTran.h"
#include "ScriptedMessageService.h"
#include "SlipSaveC1.h"
#include "SlipSaveLinks.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TableCatalogue.h"
#include "TestDb.h"

#include <QMutex>
#include <QStringList>

#include <memory>
#include <optional>

namespace SlipTest {

using Common::Currency;
using namespace SaleTranLib;

inline Currency Yen(qint64 n) { return Currency::FromInteger(n); }

// One slip page as the slip form hands it over.
struct Page {
    std::shared_ptr<SaleTranC1> h = std::make_shared<SaleTranC1>();
    std::shared_ptr<SaleTranC3> m = std::make_shared<SaleTranC3>();
    std::shared_ptr<SaleTranC5> n = std::make_shared<SaleTranC5>();
    SaleTranC2& head() { return *h->Item(1); }
};

inline SaleTranC4 Line(const char* kind, const char* meisai, const char* tori, const char* goods, qint64 sell,
                       const char* tax = "0", const char* bc = "01", const char* bunrui = "")
{
    SaleTranC4 l;
    l.SYORI_KBN = QLatin1String(kind);
    l.MEISAI_CD = QLatin1String(meisai);
    l.TORI_CD1 = QLatin1String(tori);
    l.TORI_CD2 = QStringLiteral("00");
    l.GOODS_CD = QLatin1String(goods);
    l.GOODS_NAME = goods[0] ? QStringLiteral("品 ") + QLatin1String(goods) : QString();
    l.BC_KBN = QLatin1String(bc);
    l.BUNRUI_CD = QLatin1String(bunrui);
    l.QTY = 1;
    l.JTANKA = l.HYOJI_MNY = l.SELL_MNY = Yen(sell);
    l.TAX_KBN = QLatin1String(tax);
    return l;
}

// A page with amounts: goods total, tax, received with the slip, paid by
// the payment lines of the slip.
inline Page MakePage(qint64 total, qint64 tax, qint64 intotal, qint64 in, bool lines = true)
{
    Page p;
    SaleTranC2 head;
    head.TOTAL_MNY = Yen(total);
    head.TAX_MNY = Yen(tax);
    head.INTOTAL_MNY = Yen(intotal);
    head.IN_MNY = Yen(in);
    head.INCASH_MNY = Yen(in);
    head.GOODS_KBN = QStringLiteral("1");
    head.LNS_NAME = QStringLiteral("遠近 1.60");
    head.FRM_NAME = QStringLiteral("O'Frame");
    head.TANTOU_CD = QStringLiteral("0000007");
    head.HANBAI_KBN = QStringLiteral("1");
    head.WK_SHOP_CD = QStringLiteral("012");
    head.WK_SHOPSUB_CD = QStringLiteral("00");
    head.PLAN_DATE = QDateTime(QDate(2026, 12, 8), QTime(0, 0));
    p.h->Add(head);
    if (lines) {
        // Collection order: goods, payment, tax, goods; the tax line and
        // the processing line come after the goods in the rows.
        p.m->Add(Line("1", "01", "01", "LENS-1", total - 10000, "0", "01", "012"));
        p.m->Add(Line("3", "71", "71", "", in, "0", "", ""));
        p.m->Add(Line("2", "61", "61", "", tax, "0", "", ""));
        p.m->Add(Line("1", "02", "01", "FRAME-1", 10000, "1", "02", "034"));
        p.m->Add(Line("1", "09", "01", "", 0, "0", "", "920"));
    }
    return p;
}

// Doubles of the stock link, the reception update, the progress record,
// the export and the slip lock: they log their calls, answer as told, and
// look at the database where the call is made.
struct Links {
    QMutex mutex;
    QStringList calls;
    qint16 stockAnswer = 0;
    qint16 receptAnswer = 1;
    qint32 progressAnswer = 0;
    qint32 exportAnswer = 0;
    qint16 unlockAnswer = 0;
    QString cs;  // the shop database, read from outside the save

    void log(const QString& s)
    {
        QMutexLocker hold(&mutex);
        calls << s;
    }
    QStringList take()
    {
        QMutexLocker hold(&mutex);
        return std::exchange(calls, {});
    }
    // Slips of the number visible to another connection: committed ones.
    long committed(const QString& inqNo) const
    {
        Ado::Connection cn;
        cn.Open(cs);
        auto rs = cn.Query(QStringLiteral("SELECT COUNT(*) FROM RTRANH WHERE TH_INQ_NO = ") + Ado::Sql::Text(inqNo));
        return rs.Fields(0).Value().toLongLong();
    }
};

class StockDouble : public SlipSaveLib::SubLinkC2 {
public:
    explicit StockDouble(Links& l) : m_l(l) {}
    qint16 ZaikoUpd(const QString& shop, const QString& sub, const QString& inq, const QString& gyoumu,
                    qint16 torikesi) override
    {
        // The lines it would book, as the save's own transaction sees them.
        auto rs = m_cn->Query(QStringLiteral("SELECT COUNT(*) FROM RTRANM WHERE TM_SHOP_CD = ") + Ado::Sql::Text(shop) +
                              QStringLiteral(" AND TM_SHOPSUB_CD = ") + Ado::Sql::Text(sub) +
                              QStringLiteral(" AND TM_INQ_NO = ") + Ado::Sql::Text(inq) +
                              QStringLiteral(" AND TM_GYOUMU_CD = ") + Ado::Sql::Text(gyoumu) +
                              QStringLiteral(" AND TM_TORI_CD1 IN ('01', '06')"));
        m_l.log(QStringLiteral("stock %1 %2 lines=%3").arg(gyoumu).arg(torikesi).arg(rs.Fields(0).Text()));
        // The link shows its own failures, as the real one does.
        if (m_l.stockAnswer == -1)
            SysCommon::SysCommonC1().DBERRDSP(QStringLiteral("51018"), Ado::Errors(), 0,
                                              QStringLiteral("SubLinkC2.ZaikoTrnMake"));
        return m_l.stockAnswer;
    }

private:
    Links& m_l;
};

class ReceptDouble : public SlipSaveLib::ReceptCustUpdate {
public:
    explicit ReceptDouble(Links& l) : m_l(l) {}
    qint16 Execute() override
    {
        m_l.log(QStringLiteral("reception %1 %2 %3 sex=%4 age=%5").arg(InqNo, KanjiName, HomeTelNo).arg(Sex).arg(Age));
        return m_l.receptAnswer;
    }

private:
    Links& m_l;
};

class ProgressDouble : public SlipSaveLib::WavelliteC1 {
public:
    explicit ProgressDouble(Links& l) : m_l(l) {}
    qint32 pufn_PUFSCKSV(const QString& shop, const QString&, const QString&, const QString& tel, const QString&,
                         const QString& kind, const QString& description, const QString& amounts) override
    {
        m_l.log(QStringLiteral("progress %1 %2 tel=%3 [%4] [%5]").arg(shop, kind, tel, description, amounts));
        return m_l.progressAnswer;
    }

private:
    Links& m_l;
};

class ExportDouble : public SlipSaveLib::RhodoniteC1 {
public:
    explicit ExportDouble(Links& l) : m_l(l) {}
    qint32 puf_ExportXML(qint32 kind) override
    {
        m_l.log(QStringLiteral("export %1 %2").arg(kind).arg(SlipNo));
        return m_l.exportAnswer;
    }

private:
    Links& m_l;
};

class LockDouble : public SlipSaveLib::SlipLock {
public:
    explicit LockDouble(Links& l) : m_l(l) {}
    qint16 UnlockRecord(const QString& table, const QString& key) override
    {
        m_l.log(QStringLiteral("unlock %1 %2 committed=%3").arg(table, key).arg(m_l.committed(key)));
        return m_l.unlockAnswer;
    }

private:
    Links& m_l;
};

// Installs the doubles for the life of the object. The stock link is the
// real one unless a test puts the double in its place (doubleStock), to
// make it fail.
struct LinkDoubles {
    Links links;
    std::unique_ptr<Outside::ScopedRegistration<SlipSaveLib::SubLinkC2>> stock;
    void doubleStock()
    {
        stock = std::make_unique<Outside::ScopedRegistration<SlipSaveLib::SubLinkC2>>(
            SlipSaveLib::kSubLinkC2, [this] { return std::make_shared<StockDouble>(links); });
    }
    Outside::ScopedRegistration<SlipSaveLib::ReceptCustUpdate> recept{
        SlipSaveLib::kReceptCustUpdate, [this] { return std::make_shared<ReceptDouble>(links); }};
    Outside::ScopedRegistration<SlipSaveLib::WavelliteC1> progress{
        SlipSaveLib::kWavelliteC1, [this] { return std::make_shared<ProgressDouble>(links); }};
    Outside::ScopedRegistration<SlipSaveLib::RhodoniteC1> xml{
        SlipSaveLib::kRhodoniteC1, [this] { return std::make_shared<ExportDouble>(links); }};
    Outside::ScopedRegistration<SlipSaveLib::SlipLock> lock{
        SlipSaveLib::kSlipLock, [this] { return std::make_shared<LockDouble>(links); }};
};

// Every row of a table (where given, those rows), ordered by the key, one
// line each: the table, then every column as NAME=text (NULL for Null).
inline QStringList Dump(Ado::Connection& cn, const QString& table, const QString& where = {})
{
    const ShopSchema::TableDef& t = ShopSchema::Table(table);
    const QString order = t.key.isEmpty() ? t.names.first() : t.key.join(QStringLiteral(", "));
    auto rs = cn.Query(QStringLiteral("SELECT * FROM ") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where) +
                       QStringLiteral(" ORDER BY ") + order);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cols;
        if (rs.FieldCount() != t.names.size())
            cols << QStringLiteral("(%1 columns)").arg(rs.FieldCount());
        for (int i = 0; i < rs.FieldCount(); ++i)
            cols << t.names.value(i) + QLatin1Char('=') + (rs.Fields(i).IsNull() ? QStringLiteral("NULL") : rs.Fields(i).Text());
        out << table + QLatin1Char(' ') + cols.join(QLatin1Char(' '));
    }
    return out;
}

// The masters the stock link and the slip summary read for the goods of
// MakePage: the lens is goods of the goods master, the frame consignment
// goods of shop 012 with no free stock, the "09" line an item without stock
// management; consignment companion rows are on; goods kind 1 is glasses.
inline void StockMasters(Ado::Connection& cn)
{
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE, TAX_FREE_FLG, Bc_kbn) VALUES "
                              "('012', 'レンズ', '1', '0', '01')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE, TAX_FREE_FLG, Bc_kbn) VALUES "
                              "('034', 'フレーム', '1', '0', '02')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, INV_MANAGE, TAX_FREE_FLG, Bc_kbn) VALUES "
                              "('920', '加工', '0', '0', '09')"));
    cn.Execute(QStringLiteral("INSERT INTO GGDSKBN (GDS_KBN, GDS_NM, CUST_KBN) VALUES ('1', 'メガネ', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIYO_NM, SYOUSAI_NM, SIIRE_CD, "
                              "SIIRE_PRC, HYOJYUN_PRC, KOURI_PRC, OROSI_PRC, STATUS_CD) VALUES ('LENS-1', '012', "
                              "'遠近', '1.60', '', 'S01', 6000, 20000, 20000, 9000, '0')"));
    cn.Execute(QStringLiteral("INSERT INTO IZAIKO (STORE_CD, STORESUB_CD, GOODS_CD, ZAIKO_QTY, JYUTAKU_QTY, DAI_BUNRUI_CD, "
                              "BUYER_CD, GOODS_NM, SPEC_NM, SYOUSAI_NM, SIIRE_PRC, HYOUJYUN_PRC, OROSI_PRC, KOURI_PRC, "
                              "JYUTAKU_FLG) VALUES ('012', '00', 'FRAME-1', 1, 1, '034', 'B02', 'O''Frame', '52', '黒', "
                              "3500, 10000, 5000, 10000, '1')"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (4120, '2')"));
}

inline const QStringList& SalesTables()
{
    static const QStringList t{"RINQ", "RTRANH", "RTRANM", "RJZANH", "RJZANM", "RUKAKEH", "RUKAKEM"};
    return t;
}

// "RINQ=1 RTRANH=2 ..." for the sales tables, and the counter row.
inline QString Counts(ShopTest::TestDb& db)
{
    QStringList out;
    for (const QString& t : SalesTables())
        out << QStringLiteral("%1=%2").arg(t).arg(db.count(t));
    return out.join(QLatin1Char(' '));
}

inline QString Counters(Ado::Connection& cn)
{
    auto rs = cn.Query(QStringLiteral("SELECT ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO FROM RSYSTEM WHERE ST_TEIGI_CD = '1'"));
    return rs.Eof() ? QStringLiteral("none") : rs.Fields(0).Text() + QLatin1Char('/') + rs.Fields(1).Text();
}

// The shop database as the save finds it: settings of terminal 012, the
// counter row (unless told: a shop made without demo data has none), a
// fixed clock.
// A fresh database draws its slip numbers from 1; otherwise the process's
// database of the engine is emptied and reused.
struct Shop {
    std::unique_ptr<ShopTest::TestDb> own;
    ShopTest::TestDb* db = nullptr;
    std::unique_ptr<ShopTest::TestSettings> settings;

    explicit Shop(const QString& engine, const QString& termcd = QStringLiteral("012"),
                  const QString& kigyo = QStringLiteral("000001"), bool fresh = false, bool counterRow = true)
    {
        if (fresh) {
            own = ShopTest::TestDb::forEngine(engine);
            db = own.get();
        } else {
            db = ShopTest::TestDb::shared(engine);
        }
        if (!db)
            return;
        settings = std::make_unique<ShopTest::TestSettings>(db->connectionString(), db->connectionString(),
                                                            QStringLiteral("1"), kigyo, termcd);
        if (counterRow)
            db->connection().Execute(
            QStringLiteral("INSERT INTO RSYSTEM (ST_TEIGI_CD, ST_NEW_UNIQ_KEY, ST_NEW_INQ_NO) VALUES ('1', 345, '00041')"));
    }
};

} // namespace SlipTest
