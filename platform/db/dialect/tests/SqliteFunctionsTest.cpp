// The collation and functions registered on a bare SQLite handle.

#include "Dialect.h"

#include <QTest>

#include <sqlite3.h>

using namespace Ado;

// Runs SQL through an in-memory SQLite database whose handle has been given to PrepareSqlite, and
// checks what the JACI collation, LIKE, shop_num and shop_right return. Qt Test calls init before
// each test function and each data row and cleanup after it, so a table created in one run never
// meets another. Nearly all statements go through scalar, which reduces a result to one text so
// that it can be compared with a literal.
class SqliteFunctionsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void collationOrdersAndMatches_data();
    void collationOrdersAndMatches();
    void likeUsesTheCollation();
    void numbersAsSqlServerConvertsThem();
    void rightOfText();
    void likeAndRightOverRows();

private:
    QString scalar(const QString& sql, bool* failed = nullptr);
    // Open from init until cleanup, which closes it and sets it back to null.
    sqlite3* m_db = nullptr;
};

void SqliteFunctionsTest::init()
{
    QCOMPARE(sqlite3_open(":memory:", &m_db), SQLITE_OK);
    // Must come before any SQL that names JACI or a shop_ function, since SQLite looks those up on
    // the connection.
    Dialect::PrepareSqlite(m_db);
}

void SqliteFunctionsTest::cleanup()
{
    sqlite3_close(m_db);
    m_db = nullptr;
}

// Runs the first statement in sql and returns the first column of its first row. A statement that
// does not compile returns SQLite's message, so a failed comparison shows the reason. A statement
// without rows returns an empty text and counts as success.
QString SqliteFunctionsTest::scalar(const QString& sql, bool* failed)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, u.constData(), -1, &st, nullptr) != SQLITE_OK) {
        if (failed) *failed = true;
        return QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    QString out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        // Null gets a marker of its own; otherwise it would read as an empty text.
        out = sqlite3_column_type(st, 0) == SQLITE_NULL ? QStringLiteral("<null>")
                                                          : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (failed) *failed = false;
    } else if (failed) {
        *failed = rc != SQLITE_DONE;
    }
    // A statement left open would make sqlite3_close refuse with SQLITE_BUSY.
    sqlite3_finalize(st);
    return out;
}

// The collation compares the texts as the database holds them (UTF-8, or
// UTF-16 in a database made so): the same order and matches either way,
// through an index too.
void SqliteFunctionsTest::collationOrdersAndMatches_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("UTF-8") << QByteArray("UTF-8");
    QTest::newRow("UTF-16") << QByteArray("UTF-16le");
}

void SqliteFunctionsTest::collationOrdersAndMatches()
{
    QFETCH(QByteArray, encoding);
    // SQLite fixes the encoding when the first table is created, so this has to precede CREATE
    // TABLE; the query after it confirms that it took effect.
    QCOMPARE(sqlite3_exec(m_db, "PRAGMA encoding = '" + encoding + "'", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(m_db,
                          "CREATE TABLE t (k INTEGER PRIMARY KEY, v TEXT COLLATE JACI);"
                          "INSERT INTO t VALUES (1, 'ﾀﾅｶ'), (2, 'たなか '), (3, 'ＡＢＣ'), (4, 'abd'), (5, 'ガ'), (6, 'カ'),"
                          " (7, 'ABD  '), (8, 'ab'), (9, 'ab c'), (10, '');"
                          "CREATE INDEX t_v ON t (v);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    QCOMPARE(scalar(QStringLiteral("PRAGMA encoding")), QString::fromLatin1(encoding));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(k) FROM t WHERE v = 'タナカ'")), QStringLiteral("1,2"));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(k) FROM t WHERE v = 'abc'")), QStringLiteral("3"));
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(k) FROM (SELECT k FROM t WHERE v = 'Abd ' ORDER BY k)")),
             QStringLiteral("4,7"));
    // Full-width ＡＢＣ (3) sorts between 'ab c' and 'abd', カ (6) before ガ (5), and the equal pairs
    // 4,7 and 1,2 fall back to k.
    QCOMPARE(scalar(QStringLiteral("SELECT group_concat(k) FROM (SELECT k FROM t ORDER BY v, k)")),
             QStringLiteral("10,8,9,3,4,7,6,5,1,2"));
    // Ten rows less one for each equal pair: 1 with 2, and 4 with 7.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(DISTINCT v) FROM t")), QStringLiteral("8"));
}

void SqliteFunctionsTest::likeUsesTheCollation()
{
    QCOMPARE(scalar(QStringLiteral("SELECT 'たなか はなこ' LIKE 'ﾀﾅｶ%'")), QStringLiteral("1"));
    QCOMPARE(scalar(QStringLiteral("SELECT 'b' LIKE '[a-c]'")), QStringLiteral("1"));
    QCOMPARE(scalar(QStringLiteral("SELECT 'a_b' LIKE 'a!_b' ESCAPE '!'")), QStringLiteral("1"));
    QCOMPARE(scalar(QStringLiteral("SELECT NULL LIKE 'a'")), QStringLiteral("<null>"));
}

// Row after row of one statement, as a search reads a table: every form
// of a value (ASCII, full-width, kana, mixed) under the same pattern.
void SqliteFunctionsTest::likeAndRightOverRows()
{
    scalar(QStringLiteral("CREATE TABLE tel (k INTEGER, v TEXT)"));
    scalar(QStringLiteral("INSERT INTO tel VALUES (1, '090-1234-5678'), (2, '０９０－１２３４－５６７８'), (3, '090-9999-1234'),"
                          " (4, NULL), (5, 'abc'), (6, 'ﾀﾅｶ1234'), (7, 'たなか１２３'), (8, '12'), (9, ''), (10, 'x😀1234'),"
                          " (11, 'ABC'), (12, 'ｱ1234')"));
    // shop_right counts UTF-16 units: the last 6 of 'x😀1234' are the emoji's two and four digits,
    // so x is cut off. Row 4 is Null and group_concat skips it. Row 1 ends in 5678, so 1234 is
    // found in the whole number but not in its last four characters.
    const struct {
        const char* sql;
        const char* keys;
    } cases[] = {
        {"SELECT group_concat(k) FROM (SELECT k FROM tel WHERE v LIKE '%1234%' ORDER BY k)", "1,2,3,6,10,12"},
        {"SELECT group_concat(k) FROM (SELECT k FROM tel WHERE shop_right(v, 4) LIKE '%1234%' ORDER BY k)", "3,6,10,12"},
        {"SELECT group_concat(k) FROM (SELECT k FROM tel WHERE shop_right(v, 4) LIKE '%5678%' ORDER BY k)", "1,2"},
        {"SELECT group_concat(k) FROM (SELECT k FROM tel WHERE v LIKE 'AB%' ORDER BY k)", "5,11"},
        {"SELECT group_concat(k) FROM (SELECT k FROM tel WHERE v LIKE 'ﾀﾅｶ%' ORDER BY k)", "6,7"},
        {"SELECT group_concat(shop_right(v, 3), '|') FROM (SELECT v FROM tel ORDER BY k)",
         "678|６７８|234|abc|234|１２３|12||234|ABC|234"},
        {"SELECT group_concat(shop_right(v, 6), '|') FROM (SELECT v FROM tel WHERE k IN (6, 10) ORDER BY k)", "ﾅｶ1234|😀1234"},
    };
    for (const auto& c : cases)
        QCOMPARE(scalar(QString::fromUtf8(c.sql)), QString::fromUtf8(c.keys));
}

void SqliteFunctionsTest::numbersAsSqlServerConvertsThem()
{
    QCOMPARE(scalar(QStringLiteral("SELECT shop_num(' 012 ')")), QStringLiteral("12"));
    QCOMPARE(scalar(QStringLiteral("SELECT shop_num('')")), QStringLiteral("0"));
    // Halves round away from zero, for text and for numbers: 2.5 gives 3 and -2.5 gives -3.
    QCOMPARE(scalar(QStringLiteral("SELECT shop_num('2.5', 0)")), QStringLiteral("3"));
    QCOMPARE(scalar(QStringLiteral("SELECT shop_num(-2.5, 0)")), QStringLiteral("-3"));
    bool failed = false;
    // Text with trailing letters is an error, not the 12 that SQLite's own CAST would give.
    scalar(QStringLiteral("SELECT shop_num('12a')"), &failed);
    QVERIFY(failed);
}

void SqliteFunctionsTest::rightOfText()
{
    QCOMPARE(scalar(QStringLiteral("SELECT shop_right('090-1234', 4)")), QStringLiteral("1234"));
    // A count longer than the text returns the whole text, without padding.
    QCOMPARE(scalar(QStringLiteral("SELECT shop_right('ab', 4)")), QStringLiteral("ab"));
    QCOMPARE(scalar(QStringLiteral("SELECT shop_right('ab', 0)")), QString());
}

QTEST_APPLESS_MAIN(SqliteFunctionsTest)
#include "SqliteFunctionsTest.moc"
