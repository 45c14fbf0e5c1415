// Statements at the edges of size and nesting: deep nesting is refused with
// a clear error instead of running out of stack, long flat expressions and
// long LIKE patterns translate (in time and memory that grow with their
// length; bench/db/bench_translate measures it), and the names of long
// lists and many tables are looked up in work that grows with their number.

#include "DialectInternal.h"

#include <QTest>

using namespace Ado;
using namespace Ado::Dialect;

namespace {

SchemaInfo schema()
{
    SchemaInfo s;
    s.tables.insert(QStringLiteral("cbase"),
                    Table{QStringLiteral("CBASE"),
                          {{"CUBS_UNIQUE_KEY", ColumnType::Integer}, {"CUBS_KANA_MEI", ColumnType::Text},
                           {"CUBS_BIRTH_DT", ColumnType::Date}},
                          {"CUBS_UNIQUE_KEY"}});
    return s;
}

// `depth` levels of one kind of nesting around a plain value.
QString nested(const QString& kind, int depth)
{
    QString open, close;
    for (int i = 0; i < depth; ++i) {
        if (kind == u"parentheses") { open += u'('; close += u')'; }
        else if (kind == u"isnull") { open += QStringLiteral("ISNULL("); close += QStringLiteral(", 0)"); }
        else if (kind == u"convert") { open += QStringLiteral("CONVERT(int, "); close += u')'; }
        else if (kind == u"case") { open += QStringLiteral("CASE WHEN 1 = 1 THEN "); close += QStringLiteral(" END"); }
        else if (kind == u"minus") { open += QStringLiteral("- "); }
        else if (kind == u"subquery") { open += QStringLiteral("(SELECT "); close += u')'; }
    }
    if (kind == u"in subquery")
        return QStringLiteral("SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_UNIQUE_KEY IN (").repeated(depth)
            + QStringLiteral("SELECT CUBS_UNIQUE_KEY FROM CBASE") + QString(depth, u')');
    if (kind == u"not") {
        QString s = QStringLiteral("SELECT 1 FROM CBASE WHERE ");
        for (int i = 0; i < depth; ++i) s += QStringLiteral("NOT ");
        return s + QStringLiteral("CUBS_UNIQUE_KEY = 1");
    }
    if (kind == u"joined tables")
        return QStringLiteral("SELECT 1 FROM ") + QString(depth, u'(') + QStringLiteral("CBASE") + QString(depth, u')');
    return QStringLiteral("SELECT ") + open + u'1' + close;
}

// `terms` terms joined by `op`.
QString flat(const QString& term, const QString& op, int terms)
{
    QString s;
    s.reserve(terms * (term.size() + op.size()));
    for (int i = 0; i < terms; ++i) {
        if (i) s += op;
        s += term;
    }
    return s;
}

// Tables W0..W<n-1>, each with its own text column C<k>, and one table WIDE
// with all of the C<k>.
SchemaInfo manyTables(int n)
{
    SchemaInfo s;
    Table wide{QStringLiteral("WIDE"), {}, {QStringLiteral("C0")}};
    for (int k = 0; k < n; ++k) {
        const QString c = QStringLiteral("C%1").arg(k);
        s.tables.insert(QStringLiteral("w%1").arg(k), Table{QStringLiteral("W%1").arg(k), {{c, ColumnType::Text}}, {c}});
        wide.columns << Column{c, ColumnType::Text};
    }
    s.tables.insert(QStringLiteral("wide"), wide);
    return s;
}

// `n` pieces made from a pattern in which %1 stands for the piece's number.
QString list(const char* pattern, int n, const char* separator = ", ")
{
    QStringList parts;
    for (int k = 0; k < n; ++k) parts << QString::fromLatin1(pattern).arg(k);
    return parts.join(QLatin1String(separator));
}

} // namespace

class LimitsTest : public QObject {
    Q_OBJECT
private slots:
    void nesting_data();
    void nesting();
    void longFlatExpressions_data();
    void longFlatExpressions();
    void likePatternOfManyBrackets();
    void nameLookupsGrowWithTheStatement_data();
    void nameLookupsGrowWithTheStatement();
    void manyTablesResolveAsFew();
};

void LimitsTest::nesting_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"parentheses", "isnull", "convert", "case", "minus", "subquery", "in subquery", "not",
                             "joined tables"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Nesting as deep as real statements go translates; far deeper is refused
// with an error that says so, on both engines.
void LimitsTest::nesting()
{
    QFETCH(QString, kind);
    const SchemaInfo s = schema();
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        QVERIFY(!Translate(nested(kind, 40), engine, s).isEmpty());
        for (int depth : {1000, 5000}) {
            try {
                Translate(nested(kind, depth), engine, s);
                QFAIL(qPrintable(QStringLiteral("%1 levels translated").arg(depth)));
            } catch (const Platform::ComError& e) {
                QVERIFY2(e.Description().contains(QLatin1String("nests deeper than")), qPrintable(e.Description()));
            }
        }
    }
}

void LimitsTest::longFlatExpressions_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("contains");   // a piece of the engine text that shows it is whole
    QTest::newRow("16000 additions")
        << QStringLiteral("SELECT ") + flat(QStringLiteral("1"), QStringLiteral("+"), 16000) << QStringLiteral("1 + 1 + 1");
    QTest::newRow("8000 text joins")
        << QStringLiteral("SELECT ") + flat(QStringLiteral("'a'"), QStringLiteral("+"), 8000) << QStringLiteral("'a' || 'a'");
    QTest::newRow("16000 products")
        << QStringLiteral("SELECT ") + flat(QStringLiteral("2"), QStringLiteral("*"), 16000) << QStringLiteral("2 * 2");
    QTest::newRow("4000 comparisons joined by AND")
        << QStringLiteral("SELECT 1 FROM CBASE WHERE ") + flat(QStringLiteral("CUBS_UNIQUE_KEY = 1"), QStringLiteral(" AND "), 4000)
        << QStringLiteral("CUBS_UNIQUE_KEY = 1 AND CUBS_UNIQUE_KEY = 1");
    QTest::newRow("4000 text comparisons joined by OR")
        << QStringLiteral("SELECT 1 FROM CBASE WHERE ") + flat(QStringLiteral("CUBS_KANA_MEI = 'x'"), QStringLiteral(" OR "), 4000)
        << QStringLiteral(" OR ");
    QTest::newRow("IN list of 16000")
        << QStringLiteral("SELECT 1 FROM CBASE WHERE CUBS_UNIQUE_KEY IN (") + flat(QStringLiteral("7"), QStringLiteral(","), 16000) + u')'
        << QStringLiteral("7, 7, 7");
    QTest::newRow("16000 select items")
        << QStringLiteral("SELECT ") + flat(QStringLiteral("CUBS_UNIQUE_KEY"), QStringLiteral(","), 16000) + QStringLiteral(" FROM CBASE")
        << QStringLiteral("CUBS_UNIQUE_KEY, CUBS_UNIQUE_KEY");
}

void LimitsTest::longFlatExpressions()
{
    QFETCH(QString, sql);
    QFETCH(QString, contains);
    const SchemaInfo s = schema();
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const QString out = Translate(sql, engine, s);
        QVERIFY(out.contains(contains));
        QVERIFY(out.size() >= sql.size() / 2);
    }
}

// Every '[' of a LIKE pattern without its ']' stays a literal '[', on both
// engines' forms.
void LimitsTest::likePatternOfManyBrackets()
{
    const QString pattern = QString(200000, u'[');
    const QString similar = Internal::LikeToSimilar(pattern);
    QCOMPARE(similar, QStringLiteral("\\[").repeated(200000));
    QVERIFY(Internal::LikeMatch(QString(200000, u'['), pattern));
    QVERIFY(!Internal::LikeMatch(QString(199999, u'['), pattern));
    const QString sql = QStringLiteral("SELECT 1 FROM CBASE WHERE CUBS_KANA_MEI LIKE '") + pattern + QStringLiteral("a]'");
    QVERIFY(Translate(sql, Engine::PostgreSQL, schema()).contains(QStringLiteral("SIMILAR TO")));
}

void LimitsTest::nameLookupsGrowWithTheStatement_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("GROUP BY of many columns") << 0;
    QTest::newRow("ORDER BY of many selected names") << 1;
    QTest::newRow("many FROM tables, columns named alone") << 2;
    QTest::newRow("many FROM tables, columns named by alias") << 3;
    QTest::newRow("DISTINCT of many texts") << 4;
}

// Four times the names cost about four times the look-ups, not sixteen.
void LimitsTest::nameLookupsGrowWithTheStatement()
{
    QFETCH(int, shape);
    auto statement = [&](int n) {
        switch (shape) {
        case 0: return QStringLiteral("SELECT ") + list("C%1", n) + QStringLiteral(" FROM WIDE GROUP BY ") + list("WIDE.C%1", n);
        case 1: return QStringLiteral("SELECT ") + list("C%1 AS A%1", n) + QStringLiteral(" FROM WIDE ORDER BY ") + list("A%1 DESC", n);
        case 2: return QStringLiteral("SELECT 1 FROM ") + list("W%1", n) + QStringLiteral(" WHERE ") + list("C%1 = 'x'", n, " AND ");
        case 3: return QStringLiteral("SELECT 1 FROM ") + list("W%1 t%1", n) + QStringLiteral(" WHERE ") + list("t%1.C%1 = 'x'", n, " AND ");
        default: return QStringLiteral("SELECT DISTINCT ") + list("C%1", n) + QStringLiteral(" FROM WIDE");
        }
    };
    const int n = 200;
    const SchemaInfo s = manyTables(4 * n);
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        const qint64 small = Internal::TranslationWork(statement(n), engine, s);
        const qint64 large = Internal::TranslationWork(statement(4 * n), engine, s);
        QVERIFY2(small >= n, qPrintable(QString::number(small)));
        QVERIFY2(large <= 6 * small, qPrintable(QStringLiteral("%1 look-ups for %2 names, %3 for %4").arg(small).arg(n).arg(large).arg(4 * n)));
    }
}

// Past a few tables names are looked up through indexes: the first table
// that holds a column still gives its type, an alias still names its own
// table, in any case of letters.
void LimitsTest::manyTablesResolveAsFew()
{
    SchemaInfo s = manyTables(12);
    s.tables.insert(QStringLiteral("dates"), Table{QStringLiteral("DATES"), {{"C3", ColumnType::Date}, {"D", ColumnType::Date}}, {"D"}});
    s.tables.insert(QStringLiteral("nums"), Table{QStringLiteral("NUMS"), {{"C3", ColumnType::Integer}, {"D", ColumnType::Integer}}, {"D"}});
    const QString from = QStringLiteral(" FROM ") + list("W%1", 12) + QStringLiteral(", DATES dt, NUMS nm");
    struct Case {
        const char* where;
        const char* sqlite;   // the condition as SQLite receives it
    };
    const Case cases[] = {
        {"C3 = 'x'", "C3 = 'x' COLLATE JACI"},                          // W3's text, first of the three
        {"d = '20010203'", "d = '2001-02-03 00:00:00'"},                 // DATES' before NUMS'
        {"NM.c3 = '7'", "NM.c3 = 7"},                                    // the alias's table
        {"dt.C3 = '20010203'", "dt.C3 = '2001-02-03 00:00:00'"},
        {"w11.C11 = 'x'", "w11.C11 = 'x' COLLATE JACI"},
        {"nm.nothing = '7'", "nm.nothing = '7'"},                        // no such column: no type
    };
    for (const Case& c : cases) {
        const QString out = Translate(QStringLiteral("SELECT 1") + from + QStringLiteral(" WHERE ") + QLatin1String(c.where),
                                      Engine::SQLite, s);
        QVERIFY2(out.contains(QStringLiteral(" WHERE ") + QLatin1String(c.sqlite)), qPrintable(out));
    }
}

QTEST_APPLESS_MAIN(LimitsTest)
#include "LimitsTest.moc"
