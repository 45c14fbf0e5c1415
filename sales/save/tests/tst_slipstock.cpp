// The stock journal rows of saved slips, through the slip save: a sale and
// a return written, corrected twice and deleted, with a plain goods line,
// a consignment goods line and a line of an item without stock management.
// Every row is checked; after each correction the earlier movements of each
// line net to zero and only the new version's remain.
#include "SlipTestSupport.h"

#include "SqlValue.h"

#include <QtTest>

using namespace SlipTest;

namespace {

const QString kEngine = ShopTest::engineOfRun();

// Goods lines: lens qty lensQty, frame (consignment) qty 2, the "09" line.
Page StockPage(qint64 lensQty)
{
    Page p = MakePage(30000, 2400, 12400, 12400, false);
    SaleTranC4 lens = Line("1", "01", "01", "LENS-1", 20000 * lensQty, "0", "01", "012");
    lens.QTY = lensQty;
    SaleTranC4 frame = Line("1", "02", "01", "FRAME-1", 10000, "1", "02", "034");
    frame.QTY = 2;
    p.m->Add(lens);
    p.m->Add(Line("3", "71", "71", "", 12400, "0", "", ""));
    p.m->Add(Line("2", "61", "61", "", 2400, "0", "", ""));
    p.m->Add(frame);
    p.m->Add(Line("1", "09", "01", "", 0, "0", "", "920"));
    return p;
}

// Every journal row of the slip number, in number order, as
// "number code goods qty amount consignment-flag".
QStringList Journal(Ado::Connection& cn, const QString& inq)
{
    auto rs = cn.Query(QStringLiteral("SELECT * FROM IZTRN WHERE INQ_NO = ") + Ado::Sql::Text(inq) +
                       QStringLiteral(" ORDER BY ZTRN_NO"));
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto t = [&](const char* c) { return rs.Fields(QLatin1String(c)).Text(); };
        // What every row shares: the shop, the business date, the state.
        if (t("STORE_CD") != "012" || t("STORESUB_CD") != "00" || t("DENPYO_DT") != "2026/12/13" ||
            t("JYOTAI_KBN") != "0" || t("NEFUDA_FLG") != "1" || t("SOSIN_FLG") != "0" || t("DAILY_FLG") != "0" ||
            t("SAKUSEI_DT") != "2026/12/13 10:20:30" || !rs.Fields(QStringLiteral("SOSIN_DT")).IsNull())
            out << QStringLiteral("bad common columns in ") + t("ZTRN_NO");
        // The goods data of the reader the goods came from.
        const QString goods = t("GOODS_CD") == "LENS-1" ? "012|S01|遠近|1.60|6000|20000|9000"
                                                        : "034|B02|O'Frame|52|3500|10000|5000";
        const QString seen = QStringList{t("DAI_BUNRUI_CD"), t("BUYER_CD"), t("GOODS_NM"), t("SPEC_NM"), t("SIIRE_PRC"),
                                         t("KOURI_PRC"), t("OROSI_PRC")}
                                 .join(u'|');
        if (seen != goods)
            out << QStringLiteral("bad goods columns in %1: %2").arg(t("ZTRN_NO"), seen);
        out << QStringList{t("ZTRN_NO"), t("TORI_CD"), t("GOODS_CD"), t("TORI_QTY"), t("TORI_AMT"), t("JYUTAKU_FLG")}
                   .join(u' ');
    }
    return out;
}

// Sum of quantity and amount per goods and code over the number's rows.
QMap<QString, QString> Net(Ado::Connection& cn, const QString& inq)
{
    auto rs = cn.Query(QStringLiteral("SELECT GOODS_CD, TORI_CD, SUM(TORI_QTY), SUM(TORI_AMT) FROM IZTRN WHERE INQ_NO = ") +
                       Ado::Sql::Text(inq) + QStringLiteral(" GROUP BY GOODS_CD, TORI_CD"));
    QMap<QString, QString> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.insert(rs.Fields(0).Text() + QLatin1Char(' ') + rs.Fields(1).Text(),
                   rs.Fields(2).Text() + QLatin1Char('/') + rs.Fields(3).Text());
    return out;
}

} // namespace

class tst_SlipStock : public QObject {
    Q_OBJECT

private slots:
    void init() { m_clock.emplace(QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))); }
    void cleanup() { m_clock.reset(); }

    void writeCorrectTwiceDelete_data()
    {
        QTest::addColumn<QString>("gyoumu");
        QTest::newRow("sale") << "01";
        QTest::newRow("return") << "05";
    }
    void writeCorrectTwiceDelete()
    {
        QFETCH(QString, gyoumu);
        Shop shop(kEngine, QStringLiteral("012"), QStringLiteral("000001"), true);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        Ado::Connection& cn = shop.db->connection();
        StockMasters(cn);
        const bool sale = gyoumu == "01";
        const QString main = sale ? "11" : "02";

        Common::SlipKey key;
        const QString inq = QStringLiteral("0120000000777");
        const auto save = [&](int syori, qint64 lensQty) {
            Page p = StockPage(lensQty);
            p.head().INQ_NO = inq;
            if (syori != 0)
                p.head().UNIQ_KEY = key;
            SlipSaveLib::SlipSaveC1 s;
            s.setGyoumu(gyoumu);
            s.setSyoriKBN(syori);
            s.setTranH(p.h);
            s.setTranM(p.m);
            s.setNyukin(p.n);
            s.setSlipDate(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
            s.setInqNo(inq);
            s.setAiteShopCD(QStringLiteral("012"));
            s.setKanjiName(QStringLiteral("山田 太郎"));
            s.setSex(QStringLiteral("1"));
            s.setGaitoNasi(QStringLiteral("1"));
            const QVariant answer = s.Update();
            QVERIFY2(!answer.isValid(), qPrintable(msgs.Codes().join(u',')));
            QCOMPARE(s.InqNo(), inq);
            if (syori == 0)
                key = s.UniqKey();
        };

        // Written: the lens, the frame; for a sale of consignment goods
        // without free stock the intake (18) and the purchase (01) beside it.
        save(0, 1);
        QStringList expected{"012000000001 " + main + " LENS-1 1 20000 0", "012000000002 " + main + " FRAME-1 2 10000 1"};
        if (sale)
            expected << "012000000003 18 FRAME-1 2 0 1"
                     << "012000000004 01 FRAME-1 2 7000 0";
        QCOMPARE(Journal(cn, inq), expected);

        // Corrected: every row in force taken back once, companions with
        // their row, then the new version (lens quantity 2).
        save(1, 2);
        if (sale)
            expected << "012000000005 11 LENS-1 -1 -20000 0"
                     << "012000000006 11 FRAME-1 -2 -10000 1"
                     << "012000000007 18 FRAME-1 -2 0 1"
                     << "012000000008 01 FRAME-1 -2 -7000 0"
                     << "012000000009 11 LENS-1 2 40000 0"
                     << "012000000010 11 FRAME-1 2 10000 1"
                     << "012000000011 18 FRAME-1 2 0 1"
                     << "012000000012 01 FRAME-1 2 7000 0";
        else
            expected << "012000000003 02 LENS-1 -1 -20000 0"
                     << "012000000004 02 FRAME-1 -2 -10000 1"
                     << "012000000005 02 LENS-1 2 40000 0"
                     << "012000000006 02 FRAME-1 2 10000 1";
        QCOMPARE(Journal(cn, inq), expected);
        QMap<QString, QString> version2{{"FRAME-1 " + main, "2/10000"}, {"LENS-1 " + main, "2/40000"}};
        if (sale) {
            version2.insert("FRAME-1 18", "2/0");
            version2.insert("FRAME-1 01", "2/7000");
        }
        QCOMPARE(Net(cn, inq), version2);

        // Corrected again with the same lines: the same net, and every row
        // of the journal has its own number.
        const int before = static_cast<int>(Journal(cn, inq).size());
        save(1, 2);
        const QStringList journal = Journal(cn, inq);
        QCOMPARE(journal.size(), before + 6 + (sale ? 6 + 4 : 2));  // six rows in force taken back, the new version
        QCOMPARE(Net(cn, inq), version2);
        QStringList numbers;
        for (const QString& row : journal)
            numbers << row.section(u' ', 0, 0);
        numbers.removeDuplicates();
        QCOMPARE(numbers.size(), journal.size());

        // Deleted: everything nets to zero.
        save(2, 2);
        const QMap<QString, QString> net = Net(cn, inq);
        QCOMPARE(net.size(), sale ? 4 : 2);
        for (auto it = net.begin(); it != net.end(); ++it)
            QCOMPARE(it.key() + ' ' + it.value(), it.key() + " 0/0");
        QCOMPARE(msgs.Codes().join(u','), QString());
    }

    // A stock-managed line whose goods neither reader knows stops the save:
    // message 51016 of the stock link, then the save's 11015 naming the
    // stock step, and nothing of the slip is left.
    void unknownGoodsRollsBack()
    {
        Shop shop(kEngine, QStringLiteral("012"), QStringLiteral("000001"), true);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        LinkDoubles doubles;
        doubles.links.cs = shop.db->connectionString();
        Ado::Connection& cn = shop.db->connection();
        StockMasters(cn);
        cn.Execute(QStringLiteral("DELETE FROM MGOODS"));
        Page p = StockPage(1);
        SlipSaveLib::SlipSaveC1 s;
        s.setGyoumu(QStringLiteral("01"));
        s.setTranH(p.h);
        s.setTranM(p.m);
        s.setInqNo(QStringLiteral("0120000000777"));
        s.setSex(QStringLiteral("1"));
        QCOMPARE(s.Update(), QVariant(qint16(-1)));
        QCOMPARE(msgs.Codes().join(u','), QStringLiteral("51016,11015"));
        QCOMPARE(msgs.Last().source, QStringLiteral("SlipSaveLib.在庫連携"));
        QCOMPARE(shop.db->count(QStringLiteral("IZTRN")), 0L);
        QCOMPARE(shop.db->count(QStringLiteral("RTRANH")), 0L);
    }

private:
    std::optional<Common::ClockOverride> m_clock;
};

QTEST_GUILESS_MAIN(tst_SlipStock)
#include "tst_slipstock.moc"
