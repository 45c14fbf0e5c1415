// The script reading of the schema: statements, columns and the files
// compiled in.
#include "ShopSchema.h"

#include <QtTest>

// Checks how schema text becomes statements and column definitions, first on small literal
// scripts, then on the tables ShopSchema holds. The literal tests call SplitStatements and
// ParseColumns directly, while the table tests read finished entries through Tables and FindTable.
// The slots share no state, so they can run alone or in any order.
class tst_SchemaScript : public QObject {
    Q_OBJECT
private slots:
    void splitKeepsQuotedSemicolonsAndDashes();
    void parseColumnsSkipsConstraintsAndKeepsNestedParentheses();
    void everyTableFileCreatesTheTableItIsNamedAfter();
    void stagingCopyTakesItsSourcesColumnsAndKey();
};

void tst_SchemaScript::splitKeepsQuotedSemicolonsAndDashes() {
    // Three statements come out of this. The semicolons in the comment and in 'x; -- y' end
    // nothing, the lone semicolon gives no empty statement, and the final UPDATE counts although
    // no semicolon closes it.
    const QString script = QStringLiteral(
        "-- a comment; with a semicolon\n"
        "INSERT INTO T (A) VALUES ('x; -- y');\n"
        "INSERT INTO T (A) VALUES ('it''s');  -- trailing comment\n"
        "\n;\n"
        "UPDATE T SET A = 'z'");
    const QStringList s = ShopSchema::SplitStatements(script);
    QCOMPARE(s.size(), 3);
    QCOMPARE(s.at(0), QStringLiteral("INSERT INTO T (A) VALUES ('x; -- y')"));
    QCOMPARE(s.at(1), QStringLiteral("INSERT INTO T (A) VALUES ('it''s')"));
    QCOMPARE(s.at(2), QStringLiteral("UPDATE T SET A = 'z'"));
}

void tst_SchemaScript::parseColumnsSkipsConstraintsAndKeepsNestedParentheses() {
    const auto cols = ShopSchema::ParseColumns(QStringLiteral(
        "CREATE TABLE X (\n  A varchar(6) NOT NULL,\n  B numeric(13,0),\n  C datetime,\n"
        "  CONSTRAINT PK_X PRIMARY KEY (A, B)\n)"));
    // Only commas outside parentheses part the entries, so numeric(13,0) stays whole and the
    // CONSTRAINT entry with its (A, B) adds no column.
    QCOMPARE(cols.size(), 3);
    QCOMPARE(cols.at(0).name, QStringLiteral("A"));
    QCOMPARE(cols.at(0).definition, QStringLiteral("varchar(6) NOT NULL"));
    QCOMPARE(cols.at(1).definition, QStringLiteral("numeric(13,0)"));
    QCOMPARE(cols.at(2).name, QStringLiteral("C"));
}

void tst_SchemaScript::everyTableFileCreatesTheTableItIsNamedAfter() {
    const auto& tables = ShopSchema::Tables();
    QVERIFY(tables.size() >= 18);
    for (const auto& t : tables) {
        QCOMPARE(t.object + QStringLiteral(".sql"), t.fileName);
        QVERIFY2(!t.columns.isEmpty(), qPrintable(t.fileName));
    }
    // FindTable ignores case: the same table is asked for in lower and in upper case.
    QVERIFY(ShopSchema::FindTable(QStringLiteral("cmente_t")));
    QCOMPARE(ShopSchema::FindTable(QStringLiteral("CMENTE_T"))->columns.size(), 17);
}

void tst_SchemaScript::stagingCopyTakesItsSourcesColumnsAndKey() {
    const auto* copy = ShopSchema::FindTable(QStringLiteral("CSALE_T"));
    const auto* source = ShopSchema::FindTable(QStringLiteral("CSALE"));
    // A failed QVERIFY leaves the slot, so a null pointer is not dereferenced below.
    QVERIFY(copy && source);
    QCOMPARE(copy->columns.size(), source->columns.size());
    for (int i = 0; i < copy->columns.size(); ++i) {
        QCOMPARE(copy->columns.at(i).name, source->columns.at(i).name);
        QCOMPARE(copy->columns.at(i).definition, source->columns.at(i).definition);
    }
    QCOMPARE(copy->statements.size(), 1);   // no indexes of the source
    const QString ddl = copy->statements.first();
    QVERIFY(ddl.startsWith(QLatin1String("CREATE TABLE CSALE_T (")));
    QVERIFY(ddl.contains(QLatin1String("CONSTRAINT PK_CSALE_T PRIMARY KEY")));
    // The space after the name matters: PK_CSALE alone is also the start of PK_CSALE_T and would
    // be found in the expected text.
    QVERIFY(!ddl.contains(QLatin1String("PK_CSALE ")));
}

QTEST_GUILESS_MAIN(tst_SchemaScript)
#include "tst_schemascript.moc"
