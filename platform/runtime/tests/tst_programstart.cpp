// A program's start: the connection by the area rule, the terminal code and
// the business date, the connection message when the settings or the
// database fail, and a second instance that ends at once.

#include "Clock.h"
#include "Guard.h"
#include "ProgramStart.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QtTest>

#include <QDeadlineTimer>

using namespace Runtime;

class tst_ProgramStart : public QObject {
    Q_OBJECT

private slots:
    void startsWithConnectionTerminalAndBusinessDate();
    void missingSettingsShowTheConnectionMessage_data();
    void missingSettingsShowTheConnectionMessage();
    void theOwnConnectionIsStartedBeforeQt();
    void numericAreaChoosesTheDatabaseOrRefuses_data();
    void numericAreaChoosesTheDatabaseOrRefuses();
};

void tst_ProgramStart::startsWithConnectionTerminalAndBusinessDate()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), {}, QStringLiteral("1"), QStringLiteral("000001"),
                                    QStringLiteral("007"));
    settings.set(QStringLiteral("DupAPI"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Common::Clock::Set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));

    ProgramSpec spec;
    spec.name = QStringLiteral("StartTest%1").arg(QCoreApplication::applicationPid());
    spec.source = QStringLiteral("StartTest");
    ProgramContext first;
    QCOMPARE(StartProgram(spec, first), StartResult::Started);
    QVERIFY(first.connection && first.connection->State() == Ado::adStateOpen);
    QCOMPARE(first.termcd, QStringLiteral("007"));
    QCOMPARE(first.businessDate, QDate(2026, 4, 1));

    // A second start of the same program ends without a screen or message.
    ProgramContext second;
    QCOMPARE(StartProgram(spec, second), StartResult::SecondInstance);
    QVERIFY(!second.connection);
    QCOMPARE(msgs.Count(), 0);
    Common::Clock::Reset();
}

void tst_ProgramStart::missingSettingsShowTheConnectionMessage_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("dbparmc");
    QTest::addColumn<int>("tries");   // the program's openings at its start
    QTest::newRow("no area") << QString() << QStringLiteral("/nonexistent/x.db") << 1;
    QTest::newRow("no connection string") << QStringLiteral("1") << QString() << 1;
    QTest::newRow("database refuses") << QStringLiteral("1") << QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db") << 1;
    QTest::newRow("database refuses twice") << QStringLiteral("1")
                                            << QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db") << 2;
}

void tst_ProgramStart::missingSettingsShowTheConnectionMessage()
{
    QFETCH(QString, area);
    QFETCH(QString, dbparmc);
    QFETCH(int, tries);
    ShopTest::TestSettings settings(dbparmc, {}, area);
    if (area.isEmpty())
        settings.remove(QStringLiteral("area"));
    Platform::ScriptedMessageService msgs;
    ProgramSpec spec;
    spec.name = QStringLiteral("NoDbTest%1").arg(QCoreApplication::applicationPid());
    spec.source = QStringLiteral("NoDbTest");
    spec.singleInstance = false;
    spec.connectTries = tries;
    ProgramContext cx;
    QCOMPARE(StartProgram(spec, cx), StartResult::NoConnection);
    QCOMPARE(msgs.Codes(), QStringList(tries, QStringLiteral("11002")));
    QVERIFY2(msgs.Last().text.contains(QStringLiteral("データベースの初期化（接続）に失敗しました。")),
             qPrintable(msgs.Last().text));
}

// On a server database the program's own connection is started before the
// application object is made: the server makes it and runs its session's
// settings before the program's open at its start step, which takes it.
void tst_ProgramStart::theOwnConnectionIsStartedBeforeQt()
{
    auto db = ShopTest::TestDb::postgres();
    if (!db)
        QSKIP("SHOP_TEST_PG is not set");
    const QString cs = db->connectionString() + QStringLiteral(" application_name=own_early");
    ShopTest::TestSettings settings(cs, {}, QStringLiteral("1"), QStringLiteral("000001"), QStringLiteral("007"));
    settings.set(QStringLiteral("DupAPI"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;

    // Another connection's statements move the started one on.
    Ado::Connection& other = db->connection();
    const QString ready = QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE application_name = "
                                         "'own_early' AND query LIKE 'SET DateStyle%'");
    QCOMPARE(other.Query(ready).Value(QStringLiteral("N")).toLongLong(), 0LL);
    const Ado::PoolCounts before = Ado::ConnectionPoolCounts();
    Internal::FirstConnectionAhead ahead;
    QDeadlineTimer deadline(10000);
    while (other.Query(ready).Value(QStringLiteral("N")).toLongLong() < 1 && !deadline.hasExpired())
        QThread::msleep(20);
    QCOMPARE(other.Query(ready).Value(QStringLiteral("N")).toLongLong(), 1LL);
    QCOMPARE(Ado::ConnectionPoolCounts().opened, before.opened);

    ProgramSpec spec;
    spec.name = QStringLiteral("EarlyStartTest%1").arg(QCoreApplication::applicationPid());
    spec.source = QStringLiteral("StartTest");
    ProgramContext started;
    QCOMPARE(StartProgram(spec, started), StartResult::Started);
    QCOMPARE(Ado::ConnectionPoolCounts().opened - before.opened, 1L);
    const qlonglong pid =
        started.connection->Query(QStringLiteral("SELECT pg_backend_pid() AS P")).Value(QStringLiteral("P")).toLongLong();
    QCOMPARE(other.Query(QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE application_name = "
                                        "'own_early' AND pid = %1").arg(pid))
                 .Value(QStringLiteral("N")).toLongLong(),
             1LL);
    QCOMPARE(msgs.Count(), 0);
}

QTEST_MAIN(tst_ProgramStart)
#include "tst_programstart.moc"

void tst_ProgramStart::numericAreaChoosesTheDatabaseOrRefuses_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("expected");  // "11002", "DBPARMC" or "DBPARMS"
    QTest::newRow("missing") << QStringLiteral("<none>") << QStringLiteral("11002");
    QTest::newRow("empty") << QString() << QStringLiteral("11002");
    QTest::newRow("no number") << QStringLiteral("abc") << QStringLiteral("11002");
    QTest::newRow("1") << QStringLiteral("1") << QStringLiteral("DBPARMC");
    QTest::newRow("01") << QStringLiteral("01") << QStringLiteral("DBPARMC");
    QTest::newRow("blank 1") << QStringLiteral(" 1") << QStringLiteral("DBPARMC");
    QTest::newRow("2") << QStringLiteral("2") << QStringLiteral("DBPARMS");
    QTest::newRow("3") << QStringLiteral("3") << QStringLiteral("DBPARMS");
}

// A program whose area is read as a number: 1 the shop's database, any
// other number the server's, and no number refuses the start with its
// connection message instead of running on the server's database. The
// connection takes the command time-out the program asks for.
void tst_ProgramStart::numericAreaChoosesTheDatabaseOrRefuses()
{
    QFETCH(QString, area);
    QFETCH(QString, expected);
    auto shop = ShopTest::TestDb::sqlite();
    auto server = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(shop->connectionString(), server->connectionString(), area);
    if (area == QLatin1String("<none>"))
        settings.remove(QStringLiteral("area"));
    Platform::ScriptedMessageService msgs;
    ProgramSpec spec;
    spec.name = QStringLiteral("NumericAreaTest%1").arg(QCoreApplication::applicationPid());
    spec.source = QStringLiteral("NumericAreaTest");
    spec.singleInstance = false;
    spec.area = AreaRule::Numeric;
    spec.commandTimeout = kProviderCommandTimeout;
    ProgramContext cx;
    const StartResult result = StartProgram(spec, cx);
    if (expected == QLatin1String("11002")) {
        QCOMPARE(result, StartResult::NoConnection);
        QVERIFY(!cx.connection);
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11002")});
        return;
    }
    QCOMPARE(result, StartResult::Started);
    QCOMPARE(msgs.Count(), 0);
    const QString cs = expected == QLatin1String("DBPARMC") ? shop->connectionString() : server->connectionString();
    QCOMPARE(cx.connection->ConnectionString(), cs);
    QCOMPARE(cx.connection->CommandTimeout, 30);
}
