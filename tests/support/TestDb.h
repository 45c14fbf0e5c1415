#pragma once
// Fixtures for database tests: a throw-away database with the whole schema,
// on SQLite or on the PostgreSQL server named by $SHOP_TEST_PG, and a
// throw-away settings file.
//
//   void tst_X::save_data() { ShopTest::addEngineRows(); }
//   void tst_X::save() {
//       SHOP_TEST_DB(db);                 // QSKIPs the pg row without a server
//       Ado::Connection& cn = db->connection();
//       ...
//   }
// SHOP_TEST_SHARED_DB(db) gives a TestDb* to one database per engine for the
// whole process, emptied first: much faster where a test has many rows.
//
// With more columns of your own:
//   QTest::addColumn<QString>("engine"); QTest::addColumn<int>("n");
//   for (const QString& e : ShopTest::engines()) QTest::newRow(qPrintable(e + ":one")) << e << 1;

#include "Ado.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace ShopTest {

class TestDb {
public:
    // A SQLite file in a temporary folder, the schema created (a copy of a
    // template that each test process builds once).
    static std::unique_ptr<TestDb> sqlite(bool demo = false);
    // A new database with a random name on the server of $SHOP_TEST_PG, the
    // schema created; dropped again by the destructor. Null when
    // $SHOP_TEST_PG is not set.
    static std::unique_ptr<TestDb> postgres(bool demo = false);
    // By engine name, "sqlite" or "pg" (null for pg without a server).
    static std::unique_ptr<TestDb> forEngine(const QString& engine, bool demo = false);

    // One database per engine for the whole test process, emptied on every
    // call (the demo rows loaded again when demo is true): for tests with
    // many data rows, where a new database per row costs too much (a
    // PostgreSQL database takes most of a second to create and drop). Owned
    // by the support library; null for pg without a server.
    static TestDb* shared(const QString& engine, bool demo = false);
    // Deletes every row of every schema table, rolling back a transaction a
    // test left open on connection(); loads the demo rows when demo is true.
    void reset(bool demo = false);

    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    Ado::Engine engine() const { return m_engine; }
    QString engineName() const;
    // What Ado::Connection::Open takes, and what a settings file can name.
    const QString& connectionString() const { return m_cs; }
    // A connection opened once for the test, owned by the fixture.
    Ado::Connection& connection();
    // A further connection of its own (a second terminal, a reader beside a
    // writer's transaction).
    std::unique_ptr<Ado::Connection> open() const;
    // Number of rows in a table, through the layer.
    long count(const QString& table, const QString& where = {});

private:
    TestDb() = default;

    Ado::Engine m_engine = Ado::Engine::SQLite;
    QString m_cs;
    std::unique_ptr<QTemporaryDir> m_dir;  // SQLite
    QString m_adminConnInfo;               // PostgreSQL: the server's own database
    QString m_dbName;                      // PostgreSQL: the throw-away database
    std::unique_ptr<Ado::Connection> m_cn;
};

// "sqlite" and "pg", the engine names of the data rows.
QStringList engines();
// The engine of this run of a test registered once per engine (shop_test
// ENGINES): SHOP_TEST_ENGINE, "sqlite" when it is not set.
QString engineOfRun();
// Adds the column "engine" and one row per engine, tagged by its name.
void addEngineRows();

// A settings file for the life of the object: $SHOP_SETTINGS points at it and
// Platform::Settings reads it afresh. The destructor puts the previous
// $SHOP_SETTINGS back.
class TestSettings {
public:
    explicit TestSettings(const QString& dbparmc, const QString& dbparms = {},
                          const QString& area = QStringLiteral("1"),
                          const QString& kigyo = QStringLiteral("000001"),
                          const QString& termcd = QStringLiteral("001"));
    ~TestSettings();
    TestSettings(const TestSettings&) = delete;
    TestSettings& operator=(const TestSettings&) = delete;

    // Sets one key (section "Mizar\Common" unless given) and reloads.
    void set(const QString& key, const QString& value,
             const QString& section = QStringLiteral("Mizar\\Common"));
    // Removes one key and reloads.
    void remove(const QString& key, const QString& section = QStringLiteral("Mizar\\Common"));
    QString path() const;

private:
    void write();

    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
    // section -> ordered (key, value) pairs
    QList<QPair<QString, QList<QPair<QString, QString>>>> m_sections;
};

} // namespace ShopTest

// The same with the process's shared database of the engine, emptied.
#define SHOP_TEST_SHARED_DB(var)                                                     \
    QFETCH(QString, engine);                                                         \
    ShopTest::TestDb* var = ShopTest::TestDb::shared(engine);                        \
    if (!var) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row")

// Fetches the "engine" column of the current data row into a new TestDb
// named var; skips the row when its engine is not available.
#define SHOP_TEST_DB(var)                                                            \
    QFETCH(QString, engine);                                                         \
    auto var = ShopTest::TestDb::forEngine(engine);                                  \
    if (!var) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row")
