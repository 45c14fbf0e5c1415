// Literals of engine texts lifted into parameters: which ones, and which
// stay in the text because the engine needs them there.

#include "Parameters.h"
#include "StatementShape.h"
#include "TranslationCache.h"

#include <QtTest>

using namespace Ado;
using namespace Ado::Internal;

namespace {

// The values as "t:text", "i:12", "d:1.5", "null", joined by '|'.
QString valuesOf(const EngineStatement& s)
{
    // The order follows s.values, which is the order of the placeholders, so the string checks
    // positions as well as contents. A statement with nothing lifted gives an empty string, which
    // is what rows with no expected values compare against.
    QStringList out;
    for (const BoundValue& v : s.values) {
        switch (v.kind) {
        // Text and Decimal are both read from v.text, and only the prefix tells them apart.
        // Reading the decimal as text checks its digits as they are carried, as in d:-1200.25,
        // with no rounding through a double.
        case BoundValue::Kind::Text: out << QStringLiteral("t:") + v.text; break;
        case BoundValue::Kind::Integer: out << QStringLiteral("i:%1").arg(v.integer); break;
        case BoundValue::Kind::Decimal: out << QStringLiteral("d:") + v.text; break;
        case BoundValue::Kind::Null: out << QStringLiteral("null"); break;
        }
    }
    return out.join(QLatin1Char('|'));
}

// A shape as readable text: the key with its markers named, then each
// literal as written ("*" after a whole value) and each NULL standing as
// a whole value with where it starts.
QString shapeOf(const QString& sql)
{
    SourceShape s;
    // A refused text returns before s is read, so no row depends on what a failed scan leaves in
    // it.
    if (!scanShape(sql, s))
        return QStringLiteral("refused");
    QString key;
    for (const QChar c : std::as_const(s.key)) {
        // The key holds control characters 1, 2, 3, 4 and 6 where values stood. Any other
        // character is copied as it is, so an unexpected marker shows up raw and fails the
        // comparison.
        switch (c.unicode()) {
        case 1: key += QStringLiteral("{t}"); break;
        case 2: key += QStringLiteral("{i}"); break;
        case 3: key += QStringLiteral("{d}"); break;
        case 4: key += QStringLiteral("{null}"); break;
        case 6: key += QStringLiteral("{n}"); break;
        default: key += c;
        }
    }
    QStringList parts;
    // The piece is cut from the source, so it shows how far a literal reaches: a whole value takes
    // its sign and the blanks after it ("- 1.5*"), while in a condition the minus stays in the key
    // and only "4" is listed.
    for (const SourceLiteral& l : s.literals)
        parts << sql.mid(l.from(), l.end - l.from()) + (l.whole ? QStringLiteral("*") : QString());
    // NULLs come after all the literals, wherever they stood. VALUES ('x', NULL, -12) therefore
    // lists 'x'*, -12* and then the NULL with its offset.
    for (const SourceNull& n : s.nulls)
        parts << QStringLiteral("NULL@%1").arg(n.start);
    return key + QStringLiteral(" | ") + parts.join(QLatin1Char(' '));
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// The slots share no members: each builds its statement and its schema afresh, so a row can be
// added without touching the others.
class TestParameters : public QObject {
    Q_OBJECT

private slots:
    void lifts_data()
    {
        // Only SQLite's form is written out per row; lifts() derives PostgreSQL's from it. A
        // question mark in the second column must therefore be a placeholder, or belong to a row
        // that lifts nothing.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lifted");    // SQLite's placeholders
        QTest::addColumn<QString>("values");

        QTest::newRow("keyed read")
            << "SELECT * FROM CBASE WHERE K = 5 ORDER BY CBASE.K"
            << "SELECT * FROM CBASE WHERE K = ? ORDER BY CBASE.K" << "i:5";
        // The bound text is the value and not its spelling: the doubled quote of 'O''Neil' arrives
        // as a single one. The NULL takes a placeholder too, so four columns give four values.
        QTest::newRow("insert of every kind")
            << "INSERT INTO T (A, B, C, D) VALUES (12, 'O''Neil', -1200.25, NULL)"
            << "INSERT INTO T (A, B, C, D) VALUES (?, ?, ?, ?)" << "i:12|t:O'Neil|d:-1200.25|null";
        // A negative number that is a whole value is bound with its sign,
        // so that rows of either sign share one statement; elsewhere the
        // minus is an operator and stays.
        QTest::newRow("signs of whole values, minus signs of expressions")
            << "INSERT INTO T (A, B, C, D) VALUES (-5, 3 - 2, -1.5, -(4))"
            << "INSERT INTO T (A, B, C, D) VALUES (?, ? - ?, ?, -(?))" << "i:-5|i:3|i:2|d:-1.5|i:4";
        // In "1 -2" the minus follows an operand, so it stays and both numbers are bound positive.
        // Binding -2 there would leave "? ?" with no operator between the two.
        QTest::newRow("signs in a set clause, not in its condition")
            << "UPDATE T SET A = -5, B = 1 -2, C = -0.5 WHERE D = -3 AND E = (-2)"
            << "UPDATE T SET A = ?, B = ? -?, C = ? WHERE D = -? AND E = (-?)" << "i:-5|i:1|i:2|d:-0.5|i:3|i:2";
        // VALUES inside a SELECT is not a row going into a table, so the sign rule of INSERT does
        // not apply: -1 becomes -? with the value 1.
        QTest::newRow("signs of a select's values stay")
            << "SELECT K FROM (VALUES (-1, 2)) V(K, L) WHERE K = -1"
            << "SELECT K FROM (VALUES (-?, ?)) V(K, L) WHERE K = -?" << "i:1|i:2|i:1";
        // A NULL is bound only where a parameter bound to Null means the
        // same: a whole value of a row of VALUES or of a SET assignment.
        QTest::newRow("nulls as whole values of rows and assignments")
            << "INSERT INTO T VALUES (NULL, 1, null), (2, NULL, 3)"
            << "INSERT INTO T VALUES (?, ?, ?), (?, ?, ?)" << "null|i:1|null|i:2|null|i:3";
        QTest::newRow("nulls of a set clause, not of its condition")
            << "UPDATE T SET A = NULL, B = 2, C = NULL WHERE D = NULL OR E IS NULL AND F IS NOT NULL"
            << "UPDATE T SET A = ?, B = ?, C = ? WHERE D = NULL OR E IS NULL AND F IS NOT NULL"
            << "null|i:2|null";
        // The literals beside these NULLs still lift, so one NULL that must stay does not hold
        // back the rest of the statement. Parentheses alone are enough to make a NULL no longer a
        // whole value.
        QTest::newRow("nulls inside expressions stay")
            << "INSERT INTO T VALUES (COALESCE(NULL, 1), NULL + 1, CAST(NULL AS int), (NULL))"
            << "INSERT INTO T VALUES (COALESCE(NULL, ?), NULL + ?, CAST(NULL AS int), (NULL))" << "i:1|i:1";
        QTest::newRow("nulls of a select, a case and a subquery stay")
            << "UPDATE T SET A = CASE WHEN B = 1 THEN NULL END, C = (SELECT NULL FROM U WHERE U.K = NULL)"
            << "UPDATE T SET A = CASE WHEN B = ? THEN NULL END, C = (SELECT NULL FROM U WHERE U.K = NULL)"
            << "i:1";
        // Neither a comma nor a WHERE follows this NULL, so the end of the text has to close the
        // value as well.
        QTest::newRow("a trailing null of a set clause")
            << "UPDATE T SET A = 1, B = NULL" << "UPDATE T SET A = ?, B = ?" << "i:1|null";
        // The date is bound as plain text, with no kind of its own, and COLLATE stays behind the
        // placeholder it applies to.
        QTest::newRow("update with a collated text and a date")
            << "UPDATE T SET N = 'x', D = '2015-04-01 00:00:00' WHERE S = '001' COLLATE JACI AND K IN (1, 2)"
            << "UPDATE T SET N = ?, D = ? WHERE S = ? COLLATE JACI AND K IN (?, ?)"
            << "t:x|t:2015-04-01 00:00:00|t:001|i:1|i:2";
        // ORDER BY 2 names the second column of the result. As a parameter it would be a constant,
        // and the rows would no longer be sorted by that column.
        QTest::newRow("select list, order, limit stay")
            << "SELECT 'x', substr(N, 1, 3) FROM T WHERE K BETWEEN 1 AND 9 ORDER BY 2 LIMIT 10 OFFSET 5"
            << "SELECT 'x', substr(N, 1, 3) FROM T WHERE K BETWEEN ? AND ? ORDER BY 2 LIMIT 10 OFFSET 5" << "i:1|i:9";
        // The engine has to see the same expression in the select list and in GROUP BY. With
        // separate parameters in each, PostgreSQL would not take substr(N, $1, $2) and substr(N,
        // $3, $4) as equal and would reject the column.
        QTest::newRow("grouping keeps its literals")
            << "SELECT substr(N, 1, 2), COUNT(*) FROM T WHERE K > 3 GROUP BY substr(N, 1, 2) HAVING COUNT(*) > 1"
            << "SELECT substr(N, 1, 2), COUNT(*) FROM T WHERE K > ? GROUP BY substr(N, 1, 2) HAVING COUNT(*) > 1"
            << "i:3";
        // The clause is tracked per nested query: the 1 sits in an inner select list although the
        // outer query is already in its WHERE, and the 2 lifts once the inner WHERE begins.
        QTest::newRow("a subquery's select list stays, its where lifts")
            << "SELECT K FROM T WHERE EXISTS (SELECT 1 FROM U WHERE U.K = T.K AND U.F = 2)"
            << "SELECT K FROM T WHERE EXISTS (SELECT 1 FROM U WHERE U.K = T.K AND U.F = ?)" << "i:2";
        // Lifting goes on after the pattern and its escape, so 'a' is still bound, as the only
        // value.
        QTest::newRow("like patterns and escapes stay")
            << "SELECT K FROM T WHERE N LIKE 'ﾀﾅｶ%' ESCAPE '' AND M = 'a'"
            << "SELECT K FROM T WHERE N LIKE 'ﾀﾅｶ%' ESCAPE '' AND M = ?" << "t:a";
        // The grammar takes no parameter for a type's size, nor after the type name in timestamp
        // '...'. The operand of CAST is an ordinary expression, so '2015-04-01' lifts while the
        // (0) of its type stays.
        QTest::newRow("type sizes and typed literals stay")
            << "SELECT K FROM T WHERE CAST(N AS numeric(13,4)) = 1.5 AND D = timestamp '2015-01-01' "
               "AND E = CAST('2015-04-01' AS timestamp(0)) AND F < LOCALTIMESTAMP(0) AND G = N::varchar(3)"
            << "SELECT K FROM T WHERE CAST(N AS numeric(13,4)) = ? AND D = timestamp '2015-01-01' "
               "AND E = CAST(? AS timestamp(0)) AND F < LOCALTIMESTAMP(0) AND G = N::varchar(3)"
            << "d:1.5|t:2015-04-01";
        // The clause decides, not the function: the numbers of substr in a select list stay, while
        // the arguments here lift because they stand in a WHERE.
        QTest::newRow("function arguments in a condition")
            << "SELECT K FROM T WHERE strftime('%Y%m%d', D) >= '20240101' AND shop_right(N, 4) = '1234'"
            << "SELECT K FROM T WHERE strftime(?, D) >= ? AND shop_right(N, ?) = ?"
            << "t:%Y%m%d|t:20240101|i:4|t:1234";
        // Each piece would mislead a plain search for quotes: dashes inside a text, quotes inside
        // both kinds of comment, a digit as a quoted name, and the 1 of X1. Just two values
        // remain.
        QTest::newRow("quotes, comments and identifiers are not literals")
            << "DELETE FROM \"T 1\" WHERE \"5\" = 'a -- b' /* 'c' */ AND X1 = 7 -- 'd'\n"
            << "DELETE FROM \"T 1\" WHERE \"5\" = ? /* 'c' */ AND X1 = ? -- 'd'\n" << "t:a -- b|i:7";
        // Twenty digits exceed the largest 64-bit integer, 9223372036854775807, so the number
        // keeps its place in the text instead of being cut or turned into a decimal.
        QTest::newRow("an integer too large stays")
            << "SELECT K FROM T WHERE K = 99999999999999999999"
            << "SELECT K FROM T WHERE K = 99999999999999999999" << "";
        // Neither the 0 nor any later part of 0xf may be taken for a number; lifting the 0 would
        // leave "?xf" in the text.
        QTest::newRow("numbers glued to words are not numbers")
            << "SELECT K FROM T WHERE F & 0xf = 2"
            << "SELECT K FROM T WHERE F & 0xf = ?" << "i:2";
        // The second SELECT starts its clauses anew, so its own WHERE lifts, and the placeholders
        // count on across both parts.
        QTest::newRow("union parts lift their conditions")
            << "SELECT K FROM T WHERE A = 1 UNION SELECT K FROM U WHERE B = 'z' ORDER BY K"
            << "SELECT K FROM T WHERE A = ? UNION SELECT K FROM U WHERE B = ? ORDER BY K" << "i:1|t:z";
        QTest::newRow("case results in a condition")
            << "SELECT K FROM T WHERE (CASE WHEN A = 1 THEN 'x' ELSE 'y' END) = N"
            << "SELECT K FROM T WHERE (CASE WHEN A = ? THEN ? ELSE ? END) = N" << "i:1|t:x|t:y";
        // Texts left whole.
        QTest::newRow("schema statements")
            << "CREATE TABLE T (K int DEFAULT 0, N varchar(10))" << "CREATE TABLE T (K int DEFAULT 0, N varchar(10))"
            << "";
        // A prepared statement holds a single command, so a text with two of them is left without
        // placeholders altogether.
        QTest::newRow("several statements")
            << "UPDATE T SET A = 1; UPDATE T SET B = 2" << "UPDATE T SET A = 1; UPDATE T SET B = 2" << "";
        QTest::newRow("a trailing semicolon is one statement")
            << "UPDATE T SET A = 1;" << "UPDATE T SET A = ?;" << "i:1";
        // The question mark belongs to the caller. Lifting the 1 would add a second placeholder,
        // and the lifted value would be bound to the first one's position.
        QTest::newRow("placeholders already")
            << "SELECT K FROM T WHERE A = ? AND B = 1" << "SELECT K FROM T WHERE A = ? AND B = 1" << "";
        // A prefixed literal leaves the whole text alone, including B = 1, which would lift in any
        // other row.
        QTest::newRow("prefixed literal")
            << "SELECT K FROM T WHERE A = X'00' AND B = 1" << "SELECT K FROM T WHERE A = X'00' AND B = 1" << "";
        QTest::newRow("nothing to lift")
            << "SELECT K FROM T ORDER BY K" << "SELECT K FROM T ORDER BY K" << "";
    }

    void lifts()
    {
        QFETCH(QString, text);
        QFETCH(QString, lifted);
        QFETCH(QString, values);
        const EngineStatement s = liftLiterals(text, Engine::SQLite);
        QCOMPARE(s.text, lifted);
        QCOMPARE(valuesOf(s), values);
        // The source text is kept with the statement once something was lifted. Rows with no
        // values make no claim about this field.
        if (!s.values.isEmpty())
            QCOMPARE(s.written, text);

        // PostgreSQL: the same literals, numbered placeholders.
        const EngineStatement pg = liftLiterals(text, Engine::PostgreSQL);
        QString numbered;
        int n = 0;
        // Rebuilds the expected text with counted placeholders: "K IN (?, ?)" after three earlier
        // ones becomes "K IN ($4, $5)". With no values lifted, a question mark is the source's own
        // and is copied, as in the row "placeholders already".
        for (const QChar c : lifted) {
            if (c == u'?' && !s.values.isEmpty())
                numbered += QStringLiteral("$%1").arg(++n);
            else
                numbered += c;
        }
        QCOMPARE(pg.text, numbered);
        QCOMPARE(valuesOf(pg), values);
    }

    // Which values go to their column as they are (the whole value of the
    // one row of an INSERT or of a SET assignment): there the engine may
    // take them in the column's type.
    void wholeValues_data()
    {
        // The second column has one letter per bound value and not per column, so 1 + 2 accounts
        // for two of them.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("whole");   // per value: w whole, - not
        // The first four go to their columns untouched, the -2.5 with its sign. The 1 and 2 of the
        // sum and the 3 in parentheses are parts of expressions, which gives the three dashes.
        QTest::newRow("one row of values") << "INSERT INTO T VALUES (1, 'a', -2.5, NULL, 1 + 2, (3))" << "wwww---";
        // With 1 above 2.5 in one column, the engine settles a common type over the rows, so these
        // values do not go straight to the column. The NULL keeps its flag even here.
        QTest::newRow("several rows: typed together") << "INSERT INTO T VALUES (1, NULL), (2.5, 'a')" << "-w--";
        QTest::newRow("set clause and its condition") << "UPDATE T SET A = 1, B = -2, C = 'x' WHERE K = 3" << "www-";
        QTest::newRow("a select's values") << "SELECT K FROM (VALUES (1, 'a')) V(K, L) WHERE K = 1" << "---";
    }

    void wholeValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, whole);
        for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
            const EngineStatement s = liftLiterals(text, engine);
            QString got;
            for (const BoundValue& v : s.values)
                got += v.whole ? u'w' : u'-';
            QCOMPARE(got, whole);
        }
    }

    // A plain insert comes lifted from its one-pass translation: the same
    // text and values as lifting the literals of its translation, and the
    // same text again with the values put back.
    void insertsComeLiftedAsTheirTranslationLifts_data()
    {
        QTest::addColumn<QString>("sql");
        // With no column list the values follow the schema's order: 7 to K, O'Neil to N, 値 to S,
        // 1200.25 to M, the date to D and NULL to B.
        QTest::newRow("every column kind")
            << "INSERT INTO T VALUES (7, 'O''Neil', N'値', 1200.25, '2015/4/1 10:20:30', NULL)";
        // Values must find their column by name here: a padded text goes to the decimal M, and a
        // number with leading zeros to the integer K.
        QTest::newRow("column list in another order")
            << "INSERT INTO T (D, M, N, K) VALUES ('20150401', ' -1200.50 ', 'x', 0012)";
        QTest::newRow("signs, exponents and whole numbers too large to bind")
            << "INSERT INTO T (K, M, N) VALUES (-5, - 3.5e2, 99999999999999999999)";
        QTest::newRow("text into number columns, numbers into text columns")
            << "INSERT INTO T (K, M, N, S) VALUES ('12', '-0.50', -7, 1.5)";
        QTest::newRow("no value to bind") << "INSERT INTO T (K, N) VALUES (NULL, null)";
        QTest::newRow("empty texts and quotes") << "INSERT INTO T (N, S) VALUES ('', '''')";
        // U is not in the schema, so no column types are known. The bound translation must still
        // come back, since the test requires one for every row.
        QTest::newRow("unknown table") << "INSERT INTO U VALUES ('a', 1, 2.5)";
    }

    void insertsComeLiftedAsTheirTranslationLifts()
    {
        QFETCH(QString, sql);
        Dialect::SchemaInfo schema;
        Dialect::Table t;
        t.name = QStringLiteral("T");
        // The order of the columns matters, because the row without a column list assigns its
        // values by position. The table is entered under its lower-case name, while the statements
        // write T.
        t.columns = {{QStringLiteral("K"), Dialect::ColumnType::Integer}, {QStringLiteral("N"), Dialect::ColumnType::Text},
                     {QStringLiteral("S"), Dialect::ColumnType::Text}, {QStringLiteral("M"), Dialect::ColumnType::Decimal},
                     {QStringLiteral("D"), Dialect::ColumnType::Date}, {QStringLiteral("B"), Dialect::ColumnType::Text}};
        t.key = {QStringLiteral("K")};
        schema.tables.insert(QStringLiteral("t"), t);
        for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
            const auto bound = Dialect::TranslateInsertBound(sql, engine, schema);
            // Leaves the test on failure, before bound is dereferenced below.
            QVERIFY(bound);
            const EngineStatement lifted = liftLiterals(Dialect::Translate(sql, engine, schema), engine);
            QCOMPARE(bound->text, lifted.text);
            // The last member is left empty, so the check of writtenText below starts from the
            // placeholders and values and is not handed the written text.
            const EngineStatement fused{bound->text, bound->values, {}};
            QCOMPARE(valuesOf(fused), valuesOf(lifted));
            // valuesOf does not show the whole flag, so it is compared apart. The comparison
            // before has already matched the two lists, which keeps k in range for both.
            for (qsizetype k = 0; k < lifted.values.size(); ++k)
                QCOMPARE(fused.values.at(k).whole, lifted.values.at(k).whole);
            // Where the engine cannot take the values as parameters, the
            // text runs with them in place: the translation as it was.
            QCOMPARE(writtenText(fused, engine), Dialect::Translate(sql, engine, schema));
        }
    }

    void postgresDollarQuotingIsLeftWhole()
    {
        const QString text = QStringLiteral("SELECT K FROM T WHERE A = $$x$$ AND B = 1");
        QCOMPARE(liftLiterals(text, Engine::PostgreSQL).text, text);
        // The text reads E'\''. By standard rules the backslash is an ordinary character and the
        // two quotes after it are one doubled quote, so the literal would run on over AND B = 1.
        // Under E the backslash escapes the first quote and the second closes it.
        const QString escaped = QStringLiteral("SELECT K FROM T WHERE A = E'\\'' AND B = 1");
        QCOMPARE(liftLiterals(escaped, Engine::PostgreSQL).text, escaped);
    }

    // A read whose WHERE clause fixes the whole primary key by equality
    // gives one row at most; any doubt leaves it a read of many rows.
    void readsOfOneKey_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("one");
        // The statement doubles as the name of its row, so a failure shows the text at fault.
        const auto row = [](const char* sql, bool one) { QTest::newRow(sql) << QString::fromLatin1(sql) << one; };
        row("SELECT * FROM CKEYED WHERE K = 5", true);
        row("select * from ckeyed where k=-5", true);
        row("SELECT * FROM CKEYED c WHERE c.T = N'x' AND c.K = 5 ORDER BY T", true);
        // The first AND belongs to BETWEEN and does not end the condition; K = 3 after the second
        // one still counts.
        row("SELECT * FROM dbo.CKEYED WHERE X BETWEEN 1 AND 5 AND K = 3", true);
        // The OR is enclosed in parentheses and joined by AND, so it can only narrow what K = 5
        // found. Without them it would widen the result.
        row("SELECT * FROM CKEYED WHERE K = 5 AND (X = 1 OR X = 2)", true);
        row("SELECT * FROM CPAIR WHERE A = 1 AND B = 'x'", true);
        // CPAIR's key is A and B together, so many rows may share A = 1.
        row("SELECT * FROM CPAIR WHERE A = 1", false);
        row("SELECT * FROM CKEYED WHERE K = 5 OR K = 6", false);
        row("SELECT * FROM CKEYED WHERE K > 5", false);
        row("SELECT * FROM CKEYED WHERE K >= 5", false);
        // The equality stands inside the OR, where 1 = 1 lets every row through, so it fixes
        // nothing.
        row("SELECT * FROM CKEYED WHERE (K = 5 OR 1 = 1)", false);
        row("SELECT * FROM CKEYED WHERE NOT K = 5", false);
        // The literal is only the start of the right side. A row with K = 7 and X = 2 satisfies
        // this, and so may many others.
        row("SELECT * FROM CKEYED WHERE K = 5 + X", false);
        row("SELECT * FROM CKEYED WHERE K = X", false);
        row("SELECT * FROM CKEYED WHERE K IN (5, 6)", false);
        // K fixes one row of CKEYED, but CPAIR may hold several rows with A = 5, each giving a row
        // of the join.
        row("SELECT * FROM CKEYED a JOIN CPAIR b ON a.K = b.A WHERE a.K = 5", false);
        row("SELECT * FROM CKEYED WHERE K = 5 UNION SELECT * FROM CKEYED WHERE K = 6", false);
        row("SELECT * FROM CKEYED WHERE K = 5; SELECT * FROM CKEYED", false);
        // An empty key must not count as fixed: a check that every key column has an equality
        // would hold for no columns at all.
        row("SELECT * FROM CNOKEY WHERE K = 5", false);
        row("SELECT * FROM CMISSING WHERE K = 5", false);
        row("SELECT * FROM CKEYED", false);
    }

    // The shape a statement is kept by: its text with each value as a
    // marker, names, blanks, comments, quoted names and numbers too long
    // for a parameter left as they are.
    void shapesOfStatementTexts_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("shape");
        QTest::newRow("insert") << QStringLiteral("INSERT INTO T (A, B, C) VALUES ('x', NULL, -12)")
                                << QStringLiteral("INSERT INTO T (A, B, C) VALUES ({t}, {null}, {i}) | 'x'* -12* NULL@37");
        // In the SET clause the minus and its blank belong to {d}. In the WHERE clause the minus
        // stays in the key, so L = -4 and L = 4 have different shapes.
        QTest::newRow("update") << QStringLiteral("UPDATE T SET N = N'ｶﾅ', M = - 1.5, Z = NULL WHERE K = 3 AND L = -4")
                                << QStringLiteral("UPDATE T SET N = {n}, M = {d}, Z = {null} WHERE K = {i} AND L = -{i} | "
                                                  "N'ｶﾅ'* - 1.5* 3 4 NULL@39");
        // An N makes a prefix only right before a quote, so Nx and n are plain names. The fraction
        // without a leading digit and the exponent form both count as decimals.
        QTest::newRow("N words, comment") << QStringLiteral("SELECT Nx, n FROM T WHERE C = 'it''s' -- 'not'\n AND D = .5 AND E = 1e3")
                                          << QStringLiteral("SELECT Nx, n FROM T WHERE C = {t} -- 'not'\n AND D = {d} AND E = {d} | "
                                                            "'it''s' .5 1e3");
        // The 1 of Y$1, the variable @v, the name #t and 0x1F all stay, which leaves the 2 as the
        // only value.
        QTest::newRow("quoted names") << QStringLiteral("SELECT [a 'b'], \"q 'c'\" FROM T WHERE X=@v AND Y$1=2 AND #t = 0x1F")
                                      << QStringLiteral("SELECT [a 'b'], \"q 'c'\" FROM T WHERE X=@v AND Y$1={i} AND #t = 0x1F | 2");
        // Nineteen digits stay in the key although this number would still fit a 64-bit integer,
        // so the limit here is tighter than the integer range.
        QTest::newRow("other scripts") << QStringLiteral("SELECT a FROM 日本\tWHERE ｶﾅ = 'x' /* 'y' */ AND b = 1234567890123456789")
                                       << QStringLiteral("SELECT a FROM 日本\tWHERE ｶﾅ = {t} /* 'y' */ AND b = 1234567890123456789 | 'x'");
        // Character 3 is also the key's marker for a decimal. Accepting it from the source would
        // let two different texts share one key.
        QTest::newRow("control character") << QStringLiteral("SELECT a FROM T WHERE b = 1\x03") << QStringLiteral("refused");
        // Texts that begin alike, up to their values: the part scanned
        // before is taken as it was, what follows is scanned on its own.
        QTest::newRow("head, values") << QStringLiteral("INSERT INTO TABLE_ONE (A, B, N, C) VALUES (1, N'x', NULL, 'y')")
                                      << QStringLiteral("INSERT INTO TABLE_ONE (A, B, N, C) VALUES ({i}, {n}, {null}, {t}) | "
                                                        "1* N'x'* 'y'* NULL@52");
        // The offset of the NULL counts from the start of the whole text and not from the end of
        // the common beginning, which is 43 characters long.
        QTest::newRow("head, signs") << QStringLiteral("INSERT INTO TABLE_ONE (A, B, N, C) VALUES (- 2, 'x', 3, NULL)")
                                     << QStringLiteral("INSERT INTO TABLE_ONE (A, B, N, C) VALUES ({i}, {t}, {i}, {null}) | "
                                                       "- 2* 'x'* 3* NULL@56");
        // After the same beginning, N is a column name here and not a prefix, and 3 + 4 gives two
        // literals without the star of a whole value.
        QTest::newRow("head, names") << QStringLiteral("INSERT INTO TABLE_ONE (A, B, N, C) VALUES (N, -x, 3 + 4, C)")
                                     << QStringLiteral("INSERT INTO TABLE_ONE (A, B, N, C) VALUES (N, -x, {i} + {i}, C) | 3 4");
    }

    void shapesOfStatementTexts()
    {
        QFETCH(QString, sql);
        QFETCH(QString, shape);
        QCOMPARE(shapeOf(sql), shape);
        // Again, after a text of the same beginning was scanned.
        QCOMPARE(shapeOf(sql), shape);
    }

    void readsOfOneKey()
    {
        QFETCH(QString, sql);
        QFETCH(bool, one);
        Dialect::SchemaInfo schema;
        const auto table = [&](const char* name, QStringList key) {
            // The subscript creates the entry under the lower-case name. CMISSING is never
            // entered, which is what its row relies on.
            Dialect::Table& t = schema.tables[QString::fromLatin1(name).toLower()];
            t.name = QString::fromLatin1(name);
            t.key = std::move(key);
        };
        table("CKEYED", {QStringLiteral("K")});
        table("CPAIR", {QStringLiteral("A"), QStringLiteral("B")});
        table("CNOKEY", {});
        QCOMPARE(analyseStatement(sql, &schema).readsOneKey, one);
        // Without a schema the key is unknown, so even the rows expected to be true must come out
        // as reads of many rows.
        QVERIFY(!analyseStatement(sql).readsOneKey);
    }
};

// Runs the tests without creating an application object, so nothing added here may depend on one
// or on an event loop. The moc output is included below because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_APPLESS_MAIN(TestParameters)
#include "tst_parameters.moc"
