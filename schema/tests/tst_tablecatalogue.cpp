// The table catalogue: each table's columns with their types, lengths and
// key as the schema files declare them, and the rules that shape a
// statement's column list from them.
#include "ComError.h"
#include "ShopSchema.h"
#include "TableCatalogue.h"

#include <QtTest>

using namespace ShopSchema;

namespace {

// Raises Platform::ComError: the body is a misuse of the catalogue.
template <class F>
bool refused(F body)
{
    // Only ComError counts as a refusal. A body that returns normally gives false, and any other
    // exception passes through to the test framework, so a different failure is not mistaken for
    // the expected one.
    try {
        body();
    } catch (const Platform::ComError&) {
        return true;
    }
    return false;
}

// Names are cut at the commas and not trimmed, so a list must be written without spaces after
// them.
QStringList split(const char* names) { return QString::fromLatin1(names).split(QLatin1Char(',')); }

} // namespace

// Expected values are written out by hand for a few tables, while the loops over Tables() and
// Catalogue() hold for every table. A column renamed, added or moved in a schema file can
// therefore need a change here too.
class tst_TableCatalogue : public QObject {
    Q_OBJECT
private slots:
    void everyTableFileIsInTheCatalogueInTableOrder();
    void columnTypesLengthsAndNullability_data();
    void columnTypesLengthsAndNullability();
    void keysStandInKeyOrder();
    void numberedFamiliesComeInNumberOrder();
    void columnListRules();
    void misspeltNamesAreRefused();
};

void tst_TableCatalogue::everyTableFileIsInTheCatalogueInTableOrder()
{
    // With equal counts and each script's table found by name below, neither side can hold a table
    // the other lacks unless a name repeats.
    QCOMPARE(Catalogue().size(), Tables().size());
    for (const ScriptFile& f : Tables()) {
        const TableDef& t = Table(f.object);
        // The size is compared first because the loop takes its bound from the script's columns
        // and uses it to index the catalogue's.
        QCOMPARE(t.columns.size(), f.columns.size());
        for (qsizetype i = 0; i < f.columns.size(); ++i) {
            QCOMPARE(t.columns.at(i).name, f.columns.at(i).name);
            QCOMPARE(t.names.at(i), f.columns.at(i).name);
        }
    }
    // Addresses are compared, not contents: both spellings must lead to one and the same TableDef,
    // and Columns must hand out that table's own names list.
    QCOMPARE(&Table(QStringLiteral("cbase")), &Table(QStringLiteral("CBASE")));
    QCOMPARE(&Columns(QStringLiteral("CBASE")), &Table(QStringLiteral("CBASE")).names);
    QCOMPARE(Columns(QStringLiteral("CBASE")).size(), 148);
    // The index counts from zero, so this is the fourteenth column.
    QCOMPARE(Columns(QStringLiteral("CMENTE_T")).at(13), QStringLiteral("MTRN_TOK_STORE_NO"));
}

// Qt Test runs this slot first and then the slot of the same name without _data once for each row.
// Values must be streamed in the order the columns are added.
void tst_TableCatalogue::columnTypesLengthsAndNullability_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("notNull");
    QTest::addColumn<bool>("key");
    // NOT NULL does not by itself make a column part of the key: CBASE's key is CUBS_UNIQUE_KEY
    // alone, so the last value is false.
    QTest::newRow("key text") << "CBASE" << "CUBS_STORE_NO" << "varchar" << 6 << 0 << 0 << true << false;
    QTest::newRow("key number") << "CBASE" << "CUBS_UNIQUE_KEY" << "bigint" << 0 << 0 << 0 << true << true;
    QTest::newRow("text") << "CBASE" << "CUBS_KANA_MEI" << "varchar" << 60 << 0 << 0 << false << false;
    // Numbers with decimals fill precision and scale and leave length at 0; text types do the
    // reverse. Types declared without a size, such as bigint or money, leave all three at 0.
    QTest::newRow("decimal") << "CBASE" << "CUBS_F_DEGREE_SUM" << "numeric" << 0 << 7 << 2 << false << false;
    QTest::newRow("whole") << "CBASE" << "CUBS_FREE_1" << "numeric" << 0 << 13 << 0 << false << false;
    QTest::newRow("date") << "CBASE" << "CUBS_BIRTH_DT" << "datetime" << 0 << 0 << 0 << false << false;
    QTest::newRow("int") << "CBASE" << "CUBS_DATA_FLG" << "int" << 0 << 0 << 0 << false << false;
    QTest::newRow("national text") << "MGOODS" << "GOODS_NM" << "nvarchar" << 40 << 0 << 0 << false << false;
    QTest::newRow("money") << "MGOODS" << "SIIRE_PRC" << "money" << 0 << 0 << 0 << false << false;
    // Table and column are given in lower case here, so this row also covers lookup regardless of
    // case.
    QTest::newRow("comment") << "csyokn" << "cmnt_comment_1" << "varchar" << 8000 << 0 << 0 << false << false;
    QTest::newRow("staging copy") << "CSALE_T" << "CSALE_KIND" << "int" << 0 << 0 << 0 << true << true;
}

void tst_TableCatalogue::columnTypesLengthsAndNullability()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    const Column* c = Table(table).Find(column);
    // Find gives null for an unknown column, so this must pass before c is used.
    QVERIFY(c);
    // Both sides are raised to upper case because the catalogue keeps the schema's spelling while
    // a row may use another.
    QCOMPARE(c->name.toUpper(), column.toUpper());
    // QTEST compares with the current row's value under the given column name; the type passed to
    // addColumn must match the member's type.
    QTEST(c->type, "type");
    QTEST(c->length, "length");
    QTEST(c->precision, "precision");
    QTEST(c->scale, "scale");
    QTEST(c->notNull, "notNull");
    QTEST(c->key, "key");
}

void tst_TableCatalogue::keysStandInKeyOrder()
{
    QCOMPARE(Table(QStringLiteral("CBASE")).key, split("CUBS_UNIQUE_KEY"));
    QCOMPARE(Table(QStringLiteral("CSALE")).key,
             split("CSALE_UNIQUE_KEY,CSALE_STORE_NO,CSALE_KIND,CSALE_HISTORY_NO,CSALE_LINE_NO"));
    // The staging copy has the same key columns in the same order as its source.
    QCOMPARE(Table(QStringLiteral("CSALE_T")).key, Table(QStringLiteral("CSALE")).key);
    QCOMPARE(Table(QStringLiteral("CMENTE_T")).key, split("MTRN_STORE_NO,MTRN_HT_KBN,MTRN_UNIQUE_KEY"));
    for (const TableDef& t : Catalogue()) {
        QVERIFY2(!t.key.isEmpty(), qPrintable(t.name));
        // The key list and the flags on the columns must agree: each key name is a column of its
        // table, marked as key and NOT NULL.
        for (const QString& k : t.key)
            QVERIFY2(t.Find(k) && t.Find(k)->key && t.Find(k)->notNull, qPrintable(t.name + '.' + k));
    }
    // Find matches whole names: CUBS_FREE_17_1 and its siblings exist, but CUBS_FREE_17 is no
    // column.
    QVERIFY(!Table(QStringLiteral("CBASE")).Find(QStringLiteral("CUBS_FREE_17")));
}

void tst_TableCatalogue::numberedFamiliesComeInNumberOrder()
{
    // The # stands for the number. The CUBS_FREE_17_# columns do not count as members of this
    // family, which ends at 16.
    const QStringList free = Numbered(QStringLiteral("CBASE"), QStringLiteral("CUBS_FREE_#"));
    QCOMPARE(free.size(), 16);
    QCOMPARE(free.first(), QStringLiteral("CUBS_FREE_1"));
    QCOMPARE(free.last(), QStringLiteral("CUBS_FREE_16"));
    const QStringList free17 = Numbered(QStringLiteral("CBASE"), QStringLiteral("CUBS_FREE_17_#"));
    QCOMPARE(free17.size(), 16);
    // Sorting as text would put CUBS_FREE_17_10 directly after CUBS_FREE_17_1; in number order it
    // is tenth, at index 9.
    QCOMPARE(free17.at(9), QStringLiteral("CUBS_FREE_17_10"));
    // The # may also stand inside the name, with more text after it.
    QCOMPARE(Numbered(QStringLiteral("CBASE"), QStringLiteral("CUBS_BUY#_FLG")).at(15), QStringLiteral("CUBS_BUY16_FLG"));
    const QStringList kidoR = Numbered(QStringLiteral("CHOCHODTL"), QStringLiteral("HOCD_KIDOR_#"));
    QCOMPARE(kidoR.size(), 11);
    // In text order 1, 10, 11, 2 and so on, index 8 would hold number 7 and index 10 number 9.
    QCOMPARE(kidoR.at(8), QStringLiteral("HOCD_KIDOR_9"));
    QCOMPARE(kidoR.at(10), QStringLiteral("HOCD_KIDOR_11"));
}

void tst_TableCatalogue::columnListRules()
{
    // Without any rule the list is the whole table. CSYOKN has five columns: CMNT_STORE_NO,
    // CMNT_UNIQUE_KEY, CMNT_COMMENT_1, CMNT_UPD_DATE and CMNT_TRANCE_FLG.
    QCOMPARE(ColumnList(QStringLiteral("CSYOKN")).Names(), Columns(QStringLiteral("CSYOKN")));
    // Through keeps the named column itself and drops what follows; naming the last column
    // therefore changes nothing.
    QCOMPARE(ColumnList(QStringLiteral("CSYOKN")).Through(QStringLiteral("CMNT_COMMENT_1")).Names(),
             split("CMNT_STORE_NO,CMNT_UNIQUE_KEY,CMNT_COMMENT_1"));
    QCOMPARE(ColumnList(QStringLiteral("CSYOKN")).Through(QStringLiteral("CMNT_TRANCE_FLG")).Names(),
             Columns(QStringLiteral("CSYOKN")));
    // Without closes the gaps and leaves the remaining columns in table order.
    QCOMPARE(ColumnList(QStringLiteral("CSYOKN")).Without({QStringLiteral("CMNT_COMMENT_1"), QStringLiteral("CMNT_UPD_DATE")}).Names(),
             split("CMNT_STORE_NO,CMNT_UNIQUE_KEY,CMNT_TRANCE_FLG"));
    // Moved columns keep the order they are given in, right before the mark.
    QCOMPARE(ColumnList(QStringLiteral("CSYOKN"))
                 .MoveBefore({QStringLiteral("CMNT_TRANCE_FLG"), QStringLiteral("CMNT_COMMENT_1")},
                             QStringLiteral("CMNT_UNIQUE_KEY"))
                 .Names(),
             split("CMNT_STORE_NO,CMNT_TRANCE_FLG,CMNT_COMMENT_1,CMNT_UNIQUE_KEY,CMNT_UPD_DATE"));
    // Moving a column forward: the mark is found after the moved one is out.
    QCOMPARE(ColumnList(QStringLiteral("CSYOKN"))
                 .MoveBefore({QStringLiteral("CMNT_STORE_NO")}, QStringLiteral("CMNT_UPD_DATE"))
                 .Names(),
             split("CMNT_UNIQUE_KEY,CMNT_COMMENT_1,CMNT_STORE_NO,CMNT_UPD_DATE,CMNT_TRANCE_FLG"));
    const QStringList& asList = ColumnList(QStringLiteral("CSYOKN")).Through(QStringLiteral("CMNT_UNIQUE_KEY"));
    QCOMPARE(asList.size(), 2);
}

void tst_TableCatalogue::misspeltNamesAreRefused()
{
    QVERIFY(refused([] { Table(QStringLiteral("NO_SUCH_TABLE")); }));
    QVERIFY(refused([] { Columns(QStringLiteral("CBASES")); }));
    // A family with no members raises an error instead of giving an empty list.
    QVERIFY(refused([] { Numbered(QStringLiteral("CBASE"), QStringLiteral("CUBS_NONE_#")); }));
    // CUBS_FREE_1 is a real column, but a pattern without # is refused all the same.
    QVERIFY(refused([] { Numbered(QStringLiteral("CBASE"), QStringLiteral("CUBS_FREE_1")); }));
    QVERIFY(refused([] { ColumnList(QStringLiteral("CSYOKN")).Through(QStringLiteral("CMNT_COMMENT_2")); }));
    QVERIFY(refused([] { ColumnList(QStringLiteral("CSYOKN")).Without({QStringLiteral("CUBS_REMARKS")}); }));
    QVERIFY(refused([] {
        // The moved column exists here; it is the unknown mark that is refused.
        ColumnList(QStringLiteral("CSYOKN")).MoveBefore({QStringLiteral("CMNT_COMMENT_1")}, QStringLiteral("CMNT_COMMENT_9"));
    }));
    QVERIFY(refused([] {
        // A column cannot be its own mark: it is taken out before the mark is looked up, so the
        // mark is no longer found.
        ColumnList(QStringLiteral("CSYOKN")).MoveBefore({QStringLiteral("CMNT_COMMENT_1")}, QStringLiteral("CMNT_COMMENT_1"));
    }));
    // A column already cut away by an earlier rule is not there for a later one.
    QVERIFY(refused([] {
        // Through ends the list at CMNT_COMMENT_1, so CMNT_UPD_DATE is gone when Without asks for
        // it, although the table has it.
        ColumnList(QStringLiteral("CSYOKN")).Through(QStringLiteral("CMNT_COMMENT_1")).Without({QStringLiteral("CMNT_UPD_DATE")});
    }));
}

QTEST_GUILESS_MAIN(tst_TableCatalogue)
#include "tst_tablecatalogue.moc"
