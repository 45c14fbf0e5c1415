// Terminals as processes of their own against one shop database:
// - eight terminals registering new sales and orders at once, numbers drawn
//   from the counter: every slip saved whole under its own key and number,
//   no slip lock left. SHOP_LOAD_SLIPS sets the slips per terminal (25; 200
//   for the full run);
// - a terminal killed while page 2 of a registration is in its transaction:
//   page 1 stays whole, nothing of page 2 is written, and the terminal's
//   next start clears its slip locks.
#include "SlipTestSupport.h"

#include "RecordLock.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <list>

using namespace SlipTest;

namespace {

QString terminalProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/slipterminal");
}

long scalar(Ado::Connection& cn, const QString& sql)
{
    auto rs = cn.Query(sql);
    return rs.Fields(0).Value().toLongLong();
}

// Slips short of their lines (five per page) or of their inquiry row.
long incompleteSlips(Ado::Connection& cn)
{
    return scalar(cn, QStringLiteral("SELECT COUNT(*) FROM RTRANH WHERE (SELECT COUNT(*) FROM RTRANM WHERE TM_UNIQ_KEY = "
                                     "TH_UNIQ_KEY) <> 5 OR NOT EXISTS (SELECT 1 FROM RINQ WHERE IQ_INQ_NO = TH_INQ_NO)"));
}

} // namespace

class tst_SlipLoad : public QObject {
    Q_OBJECT

private slots:
    void eightTerminals_data() { ShopTest::addEngineRows(); }
    void eightTerminals()
    {
        QFETCH(QString, engine);
        Shop shop(engine, QStringLiteral("012"), QStringLiteral("000001"), true);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        const int slips = qEnvironmentVariableIsSet("SHOP_LOAD_SLIPS") ? qEnvironmentVariableIntValue("SHOP_LOAD_SLIPS") : 25;
        const int terminals = 8;
        std::list<QProcess> procs;
        for (int t = 0; t < terminals; ++t) {
            QProcess& p = procs.emplace_back();
            p.start(terminalProgram(), {shop.db->connectionString(), QStringLiteral("%1").arg(101 + t),
                                        QStringLiteral("save"), QString::number(slips)});
        }
        QStringList failures;
        for (QProcess& p : procs) {
            QVERIFY(p.waitForFinished(900000));
            if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                failures << QString::fromUtf8(p.readAllStandardError());
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));

        Ado::Connection& cn = shop.db->connection();
        QSet<QString> keys, numbers;
        long sales = 0;
        for (auto rs = cn.Query(QStringLiteral("SELECT TH_UNIQ_KEY, TH_INQ_NO, TH_GYOUMU_CD FROM RTRANH")); !rs.Eof();
             rs.MoveNext()) {
            keys << rs.Fields(0).Text();
            numbers << rs.Fields(1).Text();
            sales += rs.Fields(2).Text() == QLatin1String("01");
        }
        const long total = long(terminals) * slips;
        QCOMPARE(long(keys.size()), total);
        QCOMPARE(long(numbers.size()), total);
        QCOMPARE(sales, long(terminals) * ((slips + 1) / 2));
        QCOMPARE(shop.db->count(QStringLiteral("RINQ")), total);
        QCOMPARE(incompleteSlips(cn), 0L);
        QCOMPARE(Counters(cn), QStringLiteral("%1/%2").arg(345 + total).arg(41 + total, 5, 10, QLatin1Char('0')));
        Outside::RecordLock locks(shop.db->connectionString());
        for (int t = 0; t < terminals; ++t)
            QCOMPARE(locks.ClearTerminalLocks(Outside::RecordLock::CurrentOwner().host + QStringLiteral(":%1").arg(101 + t)), 0);
    }

    void killedInPageTwo_data() { ShopTest::addEngineRows(); }
    void killedInPageTwo()
    {
        QFETCH(QString, engine);
        Shop shop(engine, QStringLiteral("012"), QStringLiteral("000001"), true);
        if (!shop.db)
            QSKIP("SHOP_TEST_PG is not set");
        const QString no1 = QStringLiteral("0120000000901"), no2 = QStringLiteral("0120000000902");
        QTemporaryDir dir;
        const QString flag = dir.filePath(QStringLiteral("inside"));
        QProcess p;
        p.start(terminalProgram(), {shop.db->connectionString(), QStringLiteral("012"), QStringLiteral("twopages"), no1, no2, flag});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(flag) || p.state() == QProcess::NotRunning, 120000);
        QVERIFY2(QFile::exists(flag), p.readAllStandardError().constData());
        p.kill();  // SIGKILL
        QVERIFY(p.waitForFinished(30000));

        Ado::Connection& cn = shop.db->connection();
        const auto rows = [&](const char* table, const char* column, const QString& no) {
            return shop.db->count(QLatin1String(table), QLatin1String(column) + QStringLiteral(" = ") + Ado::Sql::Text(no));
        };
        QCOMPARE(rows("RTRANH", "TH_INQ_NO", no1), 1L);
        QCOMPARE(rows("RTRANM", "TM_INQ_NO", no1), 5L);
        QCOMPARE(rows("RINQ", "IQ_INQ_NO", no1), 1L);
        QCOMPARE(rows("RTRANH", "TH_INQ_NO", no2) + rows("RTRANM", "TM_INQ_NO", no2) + rows("RINQ", "IQ_INQ_NO", no2), 0L);
        QCOMPARE(incompleteSlips(cn), 0L);
        // Page 1's lock went with its save; page 2's is left by the dead
        // process of terminal 012.
        Outside::RecordLock::Owner next = Outside::RecordLock::CurrentOwner();
        next.terminal = next.host + QStringLiteral(":012");
        Outside::RecordLock start(shop.db->connectionString(), next);
        QCOMPARE(start.Holder(QStringLiteral("DENPYO"), no1), QString());
        QVERIFY(start.Holder(QStringLiteral("DENPYO"), no2).startsWith(next.terminal + QStringLiteral(" (pid ")));

        // The terminal's next start: its slip locks are removed, and the
        // number can be locked again.
        QCOMPARE(start.DeleteLocks(QStringLiteral("DENPYO")), qint16(0));
        QCOMPARE(start.Holder(QStringLiteral("DENPYO"), no2), QString());
        QCOMPARE(start.LockRecord(QStringLiteral("DENPYO"), no2), qint16(Outside::RecordLock::Locked));
        QCOMPARE(start.UnlockRecord(QStringLiteral("DENPYO"), no2), qint16(0));
    }
};

QTEST_MAIN(tst_SlipLoad)
#include "tst_slipload.moc"
