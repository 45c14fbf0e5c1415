// The rendering rules of the customer writers: what each typed value
// becomes in a statement text.
#include "ComError.h"
#include "Render.h"

#include <QtTest>

using namespace CustUpdateLib;

// Checks the text that each Render function produces for a value placed in a statement, and the
// input it refuses. QtTest runs each test slot once per row of the _data slot that shares its
// name, so most cases are table rows. One table pairs a rule with its input and exact output,
// while the key and literal tables cover refusals that raise an error instead of giving Null. No
// state is shared between the slots.
class tst_Render : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void keyRefusesAnythingButAWholeNumber_data();
    void keyRefusesAnythingButAWholeNumber();
    void literals_data();
    void literals();
    void sideOverflowRaises();
};

using Rule = QString (*)(const QString&);
// QVariant carries table cells, so the function pointer type must be a known metatype before it
// can be a column.
Q_DECLARE_METATYPE(Rule)

void tst_Render::rules_data()
{
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // The Rule(...) conversion gives each cell the type declared for the column; QtTest asserts
    // when a streamed type differs from it.
    QTest::newRow("store quoted") << Rule(Render::Store) << "001" << "'001'";
    QTest::newRow("store empty") << Rule(Render::Store) << "" << "''";
    QTest::newRow("store with a quote cannot break out") << Rule(Render::Store) << "0'1" << "'0''1'";
    QTest::newRow("key") << Rule(Render::Key) << " 123 " << "123";
    QTest::newRow("date") << Rule(Render::Date) << "1980/03/05" << "'1980/03/05'";
    QTest::newRow("date unpadded") << Rule(Render::Date) << "1980/3/5" << "'1980/03/05'";
    // February has no 30th, so the result is the bare word Null, without quotes.
    QTest::newRow("date invalid") << Rule(Render::Date) << "2023/02/30" << "Null";
    QTest::newRow("date empty") << Rule(Render::Date) << "" << "Null";
    // A code stays quoted text and keeps its zeros, whereas Number below turns " 003" into 3.
    QTest::newRow("code trimmed, zeros kept") << Rule(Render::Code) << " 0012 " << "'0012'";
    QTest::newRow("code with a letter") << Rule(Render::Code) << "00A2" << "Null";
    QTest::newRow("number grouped") << Rule(Render::Number) << "1,200" << "1200";
    QTest::newRow("number with blank") << Rule(Render::Number) << " 1.25" << "1.25";
    QTest::newRow("number negative") << Rule(Render::Number) << "-1.25" << "-1.25";
    QTest::newRow("number zeros") << Rule(Render::Number) << " 003" << "3";
    QTest::newRow("number letters") << Rule(Render::Number) << "abc" << "Null";
    QTest::newRow("number empty") << Rule(Render::Number) << "" << "Null";
    QTest::newRow("number injection") << Rule(Render::Number) << "1);drop table CBASE;--" << "Null";
    // Halves go away from zero: 12.5 gives 13 and -12.5 gives -13. Rounding to even would give 12
    // and -12, and these rows would fail.
    QTest::newRow("whole half up") << Rule(Render::Whole) << "12.5" << "13";
    QTest::newRow("whole half away below zero") << Rule(Render::Whole) << "-12.5" << "-13";
    QTest::newRow("whole down") << Rule(Render::Whole) << "12.4" << "12";
    QTest::newRow("whole grouped money") << Rule(Render::Whole) << "1,200" << "1200";
    QTest::newRow("whole letters") << Rule(Render::Whole) << "abc" << "Null";
    QTest::newRow("text trimmed") << Rule(Render::Text) << "  it's  " << "'it''s'";
    QTest::newRow("text blank") << Rule(Render::Text) << "   " << "Null";
    // Three text rules differ on blanks: Text trims, Untrimmed keeps outer blanks but gives Null
    // when nothing else is there, and Kept gives Null for empty input yet keeps a single blank.
    QTest::newRow("untrimmed keeps blanks") << Rule(Render::Untrimmed) << " 03-1234 " << "' 03-1234 '";
    QTest::newRow("untrimmed blank") << Rule(Render::Untrimmed) << "  " << "Null";
    QTest::newRow("kept one blank") << Rule(Render::Kept) << " " << "' '";
    QTest::newRow("kept quote") << Rule(Render::Kept) << "A'B" << "'A''B'";
    QTest::newRow("kept empty") << Rule(Render::Kept) << "" << "Null";
    QTest::newRow("side 3") << Rule(Render::Side) << "3" << "3";
    QTest::newRow("side blank around") << Rule(Render::Side) << " 2 " << "2";
    QTest::newRow("side 0") << Rule(Render::Side) << "0" << "Null";
    QTest::newRow("side 4") << Rule(Render::Side) << "4" << "Null";
    QTest::newRow("side letter") << Rule(Render::Side) << "R" << "Null";
    // Raw takes text that is already rendered, so the doubled quote in 'it''s' must not be doubled
    // again.
    QTest::newRow("raw empty") << Rule(Render::Raw) << "" << "Null";
    QTest::newRow("raw number") << Rule(Render::Raw) << "12" << "12";
    QTest::newRow("raw text literal") << Rule(Render::Raw) << "'it''s'" << "'it''s'";
}

void tst_Render::rules()
{
    QFETCH(Rule, rule);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(rule(input), expected);
}

void tst_Render::keyRefusesAnythingButAWholeNumber_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "12A";
    QTest::newRow("fraction") << "1.5";
    // Number accepts this same input and gives 1200; a key may not be grouped.
    QTest::newRow("grouped") << "1,200";
    QTest::newRow("injection") << "1 Or 1=1";
}

void tst_Render::keyRefusesAnythingButAWholeNumber()
{
    QFETCH(QString, key);
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, Render::Key(key));
}

void tst_Render::literals_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("expected");   // empty: refused
    QTest::newRow("quoted kana") << "'ｱｲｳ'" << "'ｱｲｳ'";
    QTest::newRow("doubled quote") << "'O''Hara'" << "'O''Hara'";
    QTest::newRow("number") << "1" << "1";
    // A number is rendered anew, not copied: the trailing zero goes.
    QTest::newRow("decimal") << "-2.50" << "-2.5";
    QTest::newRow("null any case") << "NULL" << "Null";
    QTest::newRow("lone quote inside") << "'O'Hara'" << "";
    QTest::newRow("two literals") << "'a','b'" << "";
    QTest::newRow("expression") << "1+1" << "";
    QTest::newRow("statement") << "1; DELETE FROM CBASE" << "";
    QTest::newRow("unquoted word") << "CUBS_SEX" << "";
    QTest::newRow("grouped number") << "1,200" << "";
}

void tst_Render::literals()
{
    QFETCH(QString, literal);
    QFETCH(QString, expected);
    // Empty can mark a refusal because even an empty quoted literal would render as two quote
    // characters.
    if (expected.isEmpty())
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, Render::Literal(literal));
    else
        QCOMPARE(Render::Literal(literal), expected);
}

void tst_Render::sideOverflowRaises()
{
    // Eleven digits exceed a 32-bit integer. Out-of-range 4 gives Null, but this must raise; any
    // std::exception passes.
    QVERIFY_THROWS_EXCEPTION(std::exception, Render::Side(QStringLiteral("99999999999")));
}

QTEST_GUILESS_MAIN(tst_Render)
#include "tst_render.moc"
