// The fixtures themselves: settings files read back by the settings store,
// throw-away databases that really go away.
#include "Settings.h"
#include "TestDb.h"

#include <QFileInfo>
#include <QtTest>

// Builds the settings and database fixtures of ShopTest and checks each through the interfaces its
// users go through, Platform::Settings and Ado. The database tests run once for each engine row
// their _data slot adds. Where clean-up is checked, the fixture lives in an inner block and the
// checks follow its closing brace. The settings tests work on process-wide state, so what one
// leaves behind would reach the next.
class tst_TestSupport : public QObject {
    Q_OBJECT
private slots:
    void settingsFileIsReadBackAsWritten();
    void settingsArePutBackAfterwards();
    void databaseIsGoneAfterTheFixture_data() { ShopTest::addEngineRows(); }
    void databaseIsGoneAfterTheFixture();
    void sharedDatabaseIsEmptiedForEachUse_data() { ShopTest::addEngineRows(); }
    void sharedDatabaseIsEmptiedForEachUse();
};

void tst_TestSupport::settingsFileIsReadBackAsWritten() {
    // Connection strings carry ';', '=', ',', quotes and backslashes.
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=/tmp/a,b \"c\"\\d.db");
    ShopTest::TestSettings s(cs, QStringLiteral("Provider=PostgreSQL;host=h port=5 dbname=x"));
    QCOMPARE(Platform::Settings::FilePath(), s.path());
    QCOMPARE(Platform::Settings::Common(QStringLiteral("DBPARMC")), cs);
    QCOMPARE(Platform::Settings::Common(QStringLiteral("dbparms")),
             QStringLiteral("Provider=PostgreSQL;host=h port=5 dbname=x"));
    QCOMPARE(Platform::Settings::Common(QStringLiteral("area")), QStringLiteral("1"));
    QCOMPARE(Platform::Settings::Common(QStringLiteral("KIGYO")), QStringLiteral("000001"));
    QCOMPARE(Platform::Settings::Common(QStringLiteral("TERMCD")), QStringLiteral("001"));

    s.set(QStringLiteral("area"), QStringLiteral("2"));
    s.set(QStringLiteral("TOP"), QStringLiteral("12"), QStringLiteral("Mizar\\Customize"));
    QCOMPARE(Platform::Settings::Common(QStringLiteral("area")), QStringLiteral("2"));
    // Written as "TOP" and read as "top": the case of a key must not matter.
    QCOMPARE(Platform::Settings::Customize(QStringLiteral("top")), QStringLiteral("12"));
    s.remove(QStringLiteral("KIGYO"));
    // The default differs from the "000001" read earlier, so getting it back proves the key is
    // gone.
    QCOMPARE(Platform::Settings::Common(QStringLiteral("KIGYO"), QStringLiteral("none")), QStringLiteral("none"));
}

void tst_TestSupport::settingsArePutBackAfterwards() {
    qputenv("SHOP_SETTINGS", "/nonexistent/outer.ini");
    // The store must take up the outer path before the fixture replaces it, or there would be
    // nothing to put back.
    Platform::Settings::Reload();
    {
        ShopTest::TestSettings s(QStringLiteral("x.db"));
        QCOMPARE(Platform::Settings::Common(QStringLiteral("DBPARMC")), QStringLiteral("x.db"));
    }
    QCOMPARE(Platform::Settings::FilePath(), QStringLiteral("/nonexistent/outer.ini"));
    QCOMPARE(Platform::Settings::Common(QStringLiteral("DBPARMC")), QString());
    qunsetenv("SHOP_SETTINGS");
    Platform::Settings::Reload();
}

void tst_TestSupport::databaseIsGoneAfterTheFixture() {
    // Declared outside the block because the string is needed after the fixture is destroyed.
    QString cs;
    {
        SHOP_TEST_DB(db);
        cs = db->connectionString();
        db->connection().Execute(QStringLiteral("Insert Into CMANAGE(MANAGE_STORE_NO) Values ('001')"));
        // A second connection must see the row, so it is in the database itself and not private to
        // the first connection.
        auto second = db->open();
        Ado::Recordset rs = second->Query(QStringLiteral("Select MANAGE_STORE_NO From CMANAGE"));
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(0).Text(), QStringLiteral("001"));
    }
    // SQLite can create a missing file on opening, so look for the file instead. Cutting the
    // prefix from "Provider=SQLite;Data Source=/tmp/a.db" leaves "/tmp/a.db".
    if (cs.startsWith(QLatin1String("Provider=SQLite;Data Source="))) {
        QVERIFY(!QFileInfo::exists(cs.mid(int(qstrlen("Provider=SQLite;Data Source=")))));
    } else {
        Ado::Connection cn;
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Open(cs));
    }
}

void tst_TestSupport::sharedDatabaseIsEmptiedForEachUse() {
    SHOP_TEST_SHARED_DB(db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("Insert Into CMANAGE(MANAGE_STORE_NO) Values ('001')"));
    cn.BeginTrans();   // a test that ends with its transaction open
    cn.Execute(QStringLiteral("Insert Into CMANAGE(MANAGE_STORE_NO) Values ('002')"));

    ShopTest::TestDb* again = ShopTest::TestDb::shared(engine);
    // The same object comes back, so cn still refers to its connection in the next check.
    QCOMPARE(again, db);
    QVERIFY(!cn.InTransaction());
    // Rolling back alone would drop '002' and leave a count of 1; zero shows that '001', inserted
    // before the transaction, was deleted too.
    QCOMPARE(again->count(QStringLiteral("CMANAGE")), 0L);
}

QTEST_GUILESS_MAIN(tst_TestSupport)
#include "tst_testsupport.moc"
