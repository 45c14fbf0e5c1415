// Two terminals saving new sales at the same moment, each on its own
// thread and connections, against one shop database: every sale is saved
// under its own slip key and slip number, and each counter moved exactly
// once per sale. 20 sales per terminal; SHOP_STRESS_SAVES sets another
// count (500 for the full run).
#include "SlipTestSupport.h"

#include <QSet>
#include <QThread>
#include <QtTest>

using namespace SlipTest;

namespace {

struct Terminal : QThread {
    int saves = 0;
    int saved = 0;
    QString failure;
    void run() override
    {
        for (int i = 0; i < saves; ++i) {
            Page p = MakePage(30000, 2400, 12400, 12400);
            SlipSaveLib::SlipSaveC1 save;
            save.setTranH(p.h);
            save.setTranM(p.m);
            save.setSex(QStringLiteral("1"));
            if (save.Update().isValid()) {
                failure = QStringLiteral("sale %1 was not saved").arg(i);
                return;
            }
            ++saved;
        }
    }
};

} // namespace

class tst_SlipConcurrent : public QObject {
    Q_OBJECT

private slots:
    void twoTerminalsSaveSales_data() { ShopTest::addEngineRows(); }
    void twoTerminalsSaveSales()
    {
        QFETCH(QString, engine);
        Shop shop(engine, QStringLiteral("012"), QStringLiteral("000001"), true);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        Platform::ScriptedMessageService msgs;
        const int saves = qEnvironmentVariableIsSet("SHOP_STRESS_SAVES") ? qEnvironmentVariableIntValue("SHOP_STRESS_SAVES") : 20;
        Terminal a, b;
        a.saves = b.saves = saves;
        a.start();
        b.start();
        QVERIFY(a.wait(600000));
        QVERIFY(b.wait(600000));
        QVERIFY2(a.failure.isEmpty() && b.failure.isEmpty(),
                 qPrintable(a.failure + b.failure + msgs.Codes().join(u',')));
        QCOMPARE(a.saved + b.saved, 2 * saves);

        Ado::Connection& cn = shop.db->connection();
        QSet<QString> keys, numbers;
        for (auto rs = cn.Query(QStringLiteral("SELECT TH_UNIQ_KEY, TH_INQ_NO FROM RTRANH")); !rs.Eof(); rs.MoveNext()) {
            keys << rs.Fields(0).Text();
            numbers << rs.Fields(1).Text();
        }
        QCOMPARE(keys.size(), 2 * saves);
        QCOMPARE(numbers.size(), 2 * saves);
        QCOMPARE(shop.db->count(QStringLiteral("RTRANM")), 5L * 2 * saves);
        QCOMPARE(shop.db->count(QStringLiteral("RUKAKEM")), 2L * saves);
        // No counter step lost: 345 and 41 moved by one per sale.
        QCOMPARE(Counters(cn), QStringLiteral("%1/%2").arg(345 + 2 * saves).arg(41 + 2 * saves, 5, 10, QLatin1Char('0')));
        QCOMPARE(msgs.Count(), 0);
    }
};

QTEST_MAIN(tst_SlipConcurrent)
#include "tst_slipconcurrent.moc"
