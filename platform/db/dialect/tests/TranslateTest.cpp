// SQL Server statement texts in, engine texts out.

#include "DialectInternal.h"

#include <QTest>

using namespace Ado;
using namespace Ado::Dialect;

namespace {

// Gives SQL Server statements to Translate and compares the SQLite and PostgreSQL texts character
// by character; no database is opened. The small schema built here drives the results: column
// types decide whether a literal is rewritten as a date, a number or text, and key lists supply
// the order added to a select. Further tests call the Internal helpers beneath the translation
// directly, for dates, comparison keys, LIKE matching and cutting text to a length. The one-pass
// insert path is checked against the general path instead of against written-out texts.
SchemaInfo shopSchema()
{
    SchemaInfo s;
    auto add = [&](const QString& name, QList<Column> cols, QStringList key) {
        // The map key is the name in lower case, while the Table holds it as written.
        s.tables.insert(name.toLower(), Table{name, cols, key});
    };
    add(QStringLiteral("CBASE"),
        {{"CUBS_STORE_NO", ColumnType::Text}, {"CUBS_UNIQUE_KEY", ColumnType::Integer},
         {"CUBS_KANA_MEI", ColumnType::Text}, {"CUBS_CUSTOM_MEI", ColumnType::Text},
         {"CUBS_DATA_FLG", ColumnType::Integer}, {"CUBS_SEX", ColumnType::Integer},
         {"CUBS_BIRTH_DT", ColumnType::Date}, {"CUBS_BIRTH_MD", ColumnType::Integer},
         {"CUBS_NEWBST_COMING", ColumnType::Date}, {"CUBS_CARRY_TEL", ColumnType::Text},
         {"CUBS_FAMILY_KEY", ColumnType::Integer}, {"CUBS_FAMILY_CNT", ColumnType::Integer},
         {"CUBS_GL_AMT_SUM", ColumnType::Decimal}, {"CUBS_CUSTOMER_NO", ColumnType::Text}},
        {"CUBS_UNIQUE_KEY"});
    // The key has two columns, and their order here is the order in which they appear in an added
    // ORDER BY.
    add(QStringLiteral("CSALE"),
        {{"CSALE_STORE_NO", ColumnType::Text}, {"CSALE_UNIQUE_KEY", ColumnType::Integer},
         {"CSALE_LINE_NO", ColumnType::Integer}, {"CSALE_GOODS_KBN", ColumnType::Text},
         {"CSALE_AMT", ColumnType::Decimal}, {"CSALE_SALE_DT", ColumnType::Date}},
        {"CSALE_UNIQUE_KEY", "CSALE_LINE_NO"});
    add(QStringLiteral("MITEMCD"), {{"ITEM_CD", ColumnType::Text}, {"ITEM_NM", ColumnType::Text}}, {"ITEM_CD"});
    add(QStringLiteral("ACSTM"), {{"UNIQUE_KEY", ColumnType::Integer}, {"DATA_FLG", ColumnType::Integer}}, {"UNIQUE_KEY"});
    add(QStringLiteral("MSTORE"), {{"STORE_CD", ColumnType::Text}, {"STORE_NM", ColumnType::Text}}, {"STORE_CD"});
    return s;
}

} // namespace

// A slot ending in _data fills the rows for the slot of the same name. The class has no fields, so
// nothing carries over from one row to the next.
class TranslateTest : public QObject {
    Q_OBJECT
private slots:
    void translates_data();
    void translates();
    void refuses_data();
    void refuses();
    void plainInsertsAsTheGeneralPath_data();
    void plainInsertsAsTheGeneralPath();
    void dateLiterals_data();
    void dateLiterals();
    void collationKey();
    void quickKeyIsTheNormalisersKey();
    void likeMatching();
    void fitText_data();
    void fitText();
};

// Each row gives the SQL Server text, then the SQLite text, then the PostgreSQL text. A lone "!"
// in the SQLite column means that this engine must refuse the statement. A change in spacing,
// letter case or parentheses of the output fails a row just as a change of meaning does.
void TranslateTest::translates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("pg");

    // A select without an order gets the primary key of its first table as its order, so rows come
    // back in a repeatable sequence.
    QTest::newRow("isnull")
        << "SELECT ISNULL(CUBS_SEX, 0) AS CUBS_SEX FROM CBASE WHERE CUBS_UNIQUE_KEY = 5"
        << "SELECT COALESCE(CUBS_SEX, 0) AS CUBS_SEX FROM CBASE WHERE CUBS_UNIQUE_KEY = 5 ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT COALESCE(CUBS_SEX, 0) AS CUBS_SEX FROM CBASE WHERE CUBS_UNIQUE_KEY = 5 ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // The literal becomes a canonical date because the other argument of ISNULL is a date column.
    // PostgreSQL sorts Nulls last in ascending order by default, so NULLS FIRST is written there
    // to agree with SQLite, which ranks them lowest.
    QTest::newRow("isnull date fallback in US order")
        << "SELECT ISNULL(CBASE.CUBS_BIRTH_DT,'12/31/9999') AS CUBSBD FROM CBASE ORDER BY CUBSBD"
        << "SELECT COALESCE(CBASE.CUBS_BIRTH_DT, '9999-12-31 00:00:00') AS CUBSBD FROM CBASE ORDER BY CUBSBD, CBASE.CUBS_UNIQUE_KEY"
        << "SELECT COALESCE(CBASE.CUBS_BIRTH_DT, '9999-12-31 00:00:00') AS CUBSBD FROM CBASE ORDER BY CUBSBD NULLS FIRST, CBASE.CUBS_UNIQUE_KEY";
    // The eight digits are read as a date only because the column compared with them is one. The
    // missing FROM is supplied, and a DELETE gets no key order.
    QTest::newRow("date column against yyyymmdd")
        << "Delete CBASE Where CUBS_NEWBST_COMING < '20150401'"
        << "DELETE FROM CBASE WHERE CUBS_NEWBST_COMING < '2015-04-01 00:00:00'"
        << "DELETE FROM CBASE WHERE CUBS_NEWBST_COMING < '2015-04-01 00:00:00'";
    // The column's type reaches a literal on either side of the comparison. COUNT without GROUP BY
    // yields one row, so no order is added.
    QTest::newRow("date literal on the left")
        << "SELECT COUNT(*) FROM CBASE WHERE '2001/02/03' = CUBS_BIRTH_DT"
        << "SELECT COUNT(*) FROM CBASE WHERE '2001-02-03 00:00:00' = CUBS_BIRTH_DT"
        << "SELECT COUNT(*) FROM CBASE WHERE '2001-02-03 00:00:00' = CUBS_BIRTH_DT";
    // Year 95 becomes 1995. On PostgreSQL the explicit CONVERT keeps a cast to timestamp(0),
    // whereas SQLite receives the canonical text alone.
    QTest::newRow("convert datetime two-digit year")
        << "UPDATE CBASE SET CUBS_NEWBST_COMING = CONVERT(datetime,'95/03/01') WHERE CUBS_UNIQUE_KEY = 1"
        << "UPDATE CBASE SET CUBS_NEWBST_COMING = '1995-03-01 00:00:00' WHERE CUBS_UNIQUE_KEY = 1"
        << "UPDATE CBASE SET CUBS_NEWBST_COMING = CAST('1995-03-01 00:00:00' AS timestamp(0)) WHERE CUBS_UNIQUE_KEY = 1";
    // Style 111 writes 2024/01/01 and style 112 writes 20240101. The converted value is text, so
    // '20240101' stays as it is instead of turning into a date. The added order uses the alias CB,
    // since CBASE is not a usable name once the table has an alias.
    QTest::newRow("convert styles 111 and 112")
        << "SELECT CONVERT(VARCHAR,CB.CUBS_BIRTH_DT,111) BIRTH_DT FROM CBASE CB WHERE CONVERT(VARCHAR(10),CB.CUBS_BIRTH_DT,112) >= '20240101'"
        << "SELECT strftime('%Y/%m/%d', CB.CUBS_BIRTH_DT) AS BIRTH_DT FROM CBASE CB WHERE strftime('%Y%m%d', CB.CUBS_BIRTH_DT) >= '20240101' COLLATE JACI ORDER BY CB.CUBS_UNIQUE_KEY"
        << "SELECT to_char(CB.CUBS_BIRTH_DT, 'YYYY/MM/DD') AS BIRTH_DT FROM CBASE CB WHERE shop_norm(to_char(CB.CUBS_BIRTH_DT, 'YYYYMMDD')) >= '20240101' COLLATE \"C\" ORDER BY CB.CUBS_UNIQUE_KEY";
    // MAX has to run over numbers: as text '9' would be greater than '10'. NUMERIC(13) has no
    // decimals, which SQLite gets as the second argument 0 of shop_num and PostgreSQL as
    // numeric(13,0). As the inner value is a number, + 1 remains an addition.
    QTest::newRow("convert numeric and varchar")
        << "SELECT CONVERT(VARCHAR(13),ISNULL(MAX(CONVERT(NUMERIC(13),CUBS_CUSTOMER_NO)),0) + 1) FROM CBASE WHERE CUBS_DATA_FLG = 1"
        << "SELECT CAST(COALESCE(MAX(shop_num(CUBS_CUSTOMER_NO, 0)), 0) + 1 AS TEXT) FROM CBASE WHERE CUBS_DATA_FLG = 1"
        << "SELECT CAST(COALESCE(MAX(CAST(shop_num(CUBS_CUSTOMER_NO) AS numeric(13,0))), 0) + 1 AS text) FROM CBASE WHERE CUBS_DATA_FLG = 1";
    // TOP moves to the end as LIMIT. The key columns follow the stated order so that ties are
    // settled: of two lines with the same CSALE_SALE_DT, the one with the lower CSALE_LINE_NO is
    // returned. In descending order PostgreSQL needs NULLS LAST to keep Null lowest.
    QTest::newRow("top")
        << "SELECT TOP 1 CSALE_LINE_NO FROM CSALE WHERE CSALE_UNIQUE_KEY = 12345 ORDER BY CSALE_SALE_DT DESC"
        << "SELECT CSALE_LINE_NO FROM CSALE WHERE CSALE_UNIQUE_KEY = 12345 ORDER BY CSALE_SALE_DT DESC, CSALE.CSALE_UNIQUE_KEY, CSALE.CSALE_LINE_NO LIMIT 1"
        << "SELECT CSALE_LINE_NO FROM CSALE WHERE CSALE_UNIQUE_KEY = 12345 ORDER BY CSALE_SALE_DT DESC NULLS LAST, CSALE.CSALE_UNIQUE_KEY, CSALE.CSALE_LINE_NO LIMIT 1";
    // The operand CB.CUBS_SEX is repeated in each WHEN, which turns every branch into an ordinary
    // comparison.
    QTest::newRow("case simple form")
        << "SELECT (CASE CB.CUBS_SEX WHEN 1 THEN '男' WHEN 2 THEN '女' ELSE '' END) SEXNAME FROM CBASE CB"
        << "SELECT (CASE WHEN CB.CUBS_SEX = 1 THEN '男' WHEN CB.CUBS_SEX = 2 THEN '女' ELSE '' END) AS SEXNAME FROM CBASE CB ORDER BY CB.CUBS_UNIQUE_KEY"
        << "SELECT (CASE WHEN CB.CUBS_SEX = 1 THEN '男' WHEN CB.CUBS_SEX = 2 THEN '女' ELSE '' END) AS SEXNAME FROM CBASE CB ORDER BY CB.CUBS_UNIQUE_KEY";
    // Line number 7 has length 1, so two zeros are taken from '000' and '7' is joined to them,
    // giving '007'. Both sides of the + are text, hence ||. SQL Server's len ignores trailing
    // blanks, which is why rtrim stands inside length.
    QTest::newRow("zero pad with string plus")
        << "SELECT ITEM_NM FROM CSALE, MITEMCD WHERE Left('000',3 - len(LTRIM(convert(varchar(3),CSALE.CSALE_LINE_NO))))+LTRIM(convert(varchar(3),CSALE.CSALE_LINE_NO)) = MITEMCD.ITEM_CD"
        << "SELECT ITEM_NM FROM CSALE, MITEMCD WHERE substr('000', 1, 3 - length(rtrim(ltrim(CAST(CSALE.CSALE_LINE_NO AS TEXT), ' '), ' '))) || ltrim(CAST(CSALE.CSALE_LINE_NO AS TEXT), ' ') = MITEMCD.ITEM_CD COLLATE JACI ORDER BY CSALE.CSALE_UNIQUE_KEY, CSALE.CSALE_LINE_NO"
        << "SELECT ITEM_NM FROM CSALE, MITEMCD WHERE shop_norm(substr('000', 1, 3 - length(rtrim(ltrim(CAST(CSALE.CSALE_LINE_NO AS text), ' '), ' '))) || ltrim(CAST(CSALE.CSALE_LINE_NO AS text), ' ')) = shop_norm(MITEMCD.ITEM_CD) ORDER BY CSALE.CSALE_UNIQUE_KEY, CSALE.CSALE_LINE_NO";
    // Four characters between the percent signs are enough to keep a LIKE on both engines;
    // PostgreSQL applies it to the normalised key of the last four characters. SQLite has no right
    // function, so shop_right takes its place.
    QTest::newRow("right and like")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%1234%'"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE shop_right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%1234%' ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE shop_norm(right(CBASE.CUBS_CARRY_TEL, 4)) LIKE '%1234%' ESCAPE '' ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // One or two characters anywhere: the key searched for them (no trigram
    // index serves so short a text); a wildcard or a class inside, or three
    // characters, stay a LIKE. Digits are looked for in an ASCII text itself
    // and in the key of any other.
    QTest::newRow("two characters anywhere")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%１2%' AND CUBS_KANA_MEI NOT LIKE '%ｱ%'"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE shop_right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%１2%' AND (CUBS_KANA_MEI >= '' AND CUBS_KANA_MEI NOT LIKE '%ｱ%') ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE (right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%12%' ESCAPE '' OR (octet_length(right(CBASE.CUBS_CARRY_TEL, 4)) <> char_length(right(CBASE.CUBS_CARRY_TEL, 4)) AND strpos(shop_norm(right(CBASE.CUBS_CARRY_TEL, 4)), '12') > 0)) AND strpos(shop_norm(CUBS_KANA_MEI), 'ア') = 0 ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // Three patterns that miss the short search for different reasons: a wildcard between the
    // percent signs, three characters, and no percent sign at the end.
    QTest::newRow("short patterns that stay a like")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_KANA_MEI LIKE '%1_%' OR CUBS_KANA_MEI LIKE '%123%' OR CUBS_KANA_MEI LIKE '%1'"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE (CUBS_KANA_MEI >= '' AND CUBS_KANA_MEI LIKE '%1_%') OR (CUBS_KANA_MEI >= '' AND CUBS_KANA_MEI LIKE '%123%') OR (CUBS_KANA_MEI >= '' AND CUBS_KANA_MEI LIKE '%1') ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE shop_norm(CUBS_KANA_MEI) LIKE '%1_%' ESCAPE '' OR shop_norm(CUBS_KANA_MEI) LIKE '%123%' ESCAPE '' OR shop_norm(CUBS_KANA_MEI) LIKE '%1' ESCAPE '' ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // A table joined by its whole key and used nowhere else cannot change
    // the rows: it is left out (a count then reads the customers alone).
    QTest::newRow("unused left join left out")
        << "SELECT Count(*) FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD  WHERE  CBASE.CUBS_DATA_FLG <> 2  AND CBASE.CUBS_SEX = 1"
        << "SELECT COUNT(*) FROM CBASE WHERE CBASE.CUBS_DATA_FLG <> 2 AND CBASE.CUBS_SEX = 1"
        << "SELECT COUNT(*) FROM CBASE WHERE CBASE.CUBS_DATA_FLG <> 2 AND CBASE.CUBS_SEX = 1";
    // The join goes although it has an alias, a parenthesised condition and its key on the left.
    // The join after it must survive the removal, because ACSTM.DATA_FLG is selected.
    QTest::newRow("unused left join in parentheses, before another")
        << "SELECT CBASE.CUBS_UNIQUE_KEY, ACSTM.DATA_FLG FROM CBASE LEFT OUTER JOIN MSTORE S ON (S.STORE_CD = CBASE.CUBS_STORE_NO) LEFT JOIN ACSTM ON CBASE.CUBS_UNIQUE_KEY = ACSTM.UNIQUE_KEY"
        << "SELECT CBASE.CUBS_UNIQUE_KEY, ACSTM.DATA_FLG FROM CBASE LEFT JOIN ACSTM ON CBASE.CUBS_UNIQUE_KEY = ACSTM.UNIQUE_KEY ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CBASE.CUBS_UNIQUE_KEY, ACSTM.DATA_FLG FROM CBASE LEFT JOIN ACSTM ON CBASE.CUBS_UNIQUE_KEY = ACSTM.UNIQUE_KEY ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // STORE_NM carries no table name, so the schema is needed to see that it belongs to MSTORE.
    // Dropping the join here would leave the condition without its column.
    QTest::newRow("left join whose table is read stays")
        << "SELECT Count(*) FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD WHERE STORE_NM IS NULL"
        << "SELECT COUNT(*) FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD COLLATE JACI WHERE STORE_NM IS NULL"
        << "SELECT COUNT(*) FROM CBASE LEFT JOIN MSTORE ON shop_norm(CBASE.CUBS_STORE_NO) = shop_norm(MSTORE.STORE_CD) WHERE STORE_NM IS NULL";
    // STORE_NM is not the key of MSTORE, so one customer may match several stores and the join can
    // raise the count.
    QTest::newRow("left join by what is not the key stays")
        << "SELECT Count(*) FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_NM"
        << "SELECT COUNT(*) FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_NM COLLATE JACI"
        << "SELECT COUNT(*) FROM CBASE LEFT JOIN MSTORE ON shop_norm(CBASE.CUBS_STORE_NO) = shop_norm(MSTORE.STORE_NM)";
    // The star returns the columns of MSTORE too, so the join counts as used although no column of
    // it is named outside the ON condition.
    QTest::newRow("left join under select star stays")
        << "SELECT * FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD WHERE CBASE.CUBS_SEX = 1"
        << "SELECT * FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD COLLATE JACI WHERE CBASE.CUBS_SEX = 1 ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT * FROM CBASE LEFT JOIN MSTORE ON shop_norm(CBASE.CUBS_STORE_NO) = shop_norm(MSTORE.STORE_CD) WHERE CBASE.CUBS_SEX = 1 ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // A LEFT JOIN whose table the WHERE clause requires is an inner join.
    QTest::newRow("left join required by the where clause")
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CBASE.CUBS_DATA_FLG <> 2 AND (CSALE.CSALE_GOODS_KBN LIKE '%1%' OR CSALE.CSALE_GOODS_KBN = '02')"
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CBASE.CUBS_DATA_FLG <> 2 AND ((CSALE.CSALE_GOODS_KBN >= '' AND CSALE.CSALE_GOODS_KBN LIKE '%1%') OR CSALE.CSALE_GOODS_KBN = '02' COLLATE JACI) ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CBASE.CUBS_DATA_FLG <> 2 AND ((CSALE.CSALE_GOODS_KBN LIKE '%1%' ESCAPE '' OR (octet_length(CSALE.CSALE_GOODS_KBN) <> char_length(CSALE.CSALE_GOODS_KBN) AND strpos(shop_norm(CSALE.CSALE_GOODS_KBN), '1') > 0)) OR shop_norm(CSALE.CSALE_GOODS_KBN) = '02') ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // A customer with CUBS_SEX = 1 and no sale satisfies the left side of the OR. An inner join
    // would lose that customer.
    QTest::newRow("left join the where clause does not require")
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CBASE.CUBS_SEX = 1 OR CSALE.CSALE_GOODS_KBN = '02'"
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CBASE.CUBS_SEX = 1 OR CSALE.CSALE_GOODS_KBN = '02' COLLATE JACI ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CBASE.CUBS_SEX = 1 OR shop_norm(CSALE.CSALE_GOODS_KBN) = '02' ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // IS NULL is true for exactly the filled-in row of a customer without a sale, so this
    // condition does not require a CSALE row and the join has to stay an outer one.
    QTest::newRow("left join for the rows without a match")
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CSALE.CSALE_GOODS_KBN IS NULL AND CBASE.CUBS_SEX = 1"
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CSALE.CSALE_GOODS_KBN IS NULL AND CBASE.CUBS_SEX = 1 ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CBASE.CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CBASE.CUBS_UNIQUE_KEY = CSALE.CSALE_UNIQUE_KEY WHERE CSALE.CSALE_GOODS_KBN IS NULL AND CBASE.CUBS_SEX = 1 ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // A pattern that is a plain prefix becomes a range, which an index can serve. Half-width ﾀﾅｶ
    // is first normalised to タナカ; the upper bound is that prefix followed by U+10FFFF, the highest
    // code point, so タナカハナコ falls inside. The range covers the pattern completely, and no LIKE
    // remains. PostgreSQL compares in "C" so that the bounds follow code points, not a language's
    // sorting rules.
    QTest::newRow("kana prefix")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE (CBASE.CUBS_KANA_MEI >= 'タナカ' AND CBASE.CUBS_KANA_MEI < 'タナカ\U0010FFFF')"
           " ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE (shop_norm(CBASE.CUBS_KANA_MEI) >= 'タナカ' COLLATE \"C\""
           " AND shop_norm(CBASE.CUBS_KANA_MEI) < 'タナカ\U0010FFFF' COLLATE \"C\") ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // Only タ, the part before the first wildcard, can bound the range. It also admits texts such
    // as タナ, so the LIKE has to stay beside it. SQLite keeps the half-width pattern because its
    // registered LIKE compares through the collation; PostgreSQL gets the pattern already
    // normalised.
    QTest::newRow("prefix with a wildcard inside")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CBASE.CUBS_KANA_MEI LIKE 'ﾀ_ｶ%'"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE (CBASE.CUBS_KANA_MEI >= 'タ' AND CBASE.CUBS_KANA_MEI < 'タ\U0010FFFF'"
           " AND CBASE.CUBS_KANA_MEI LIKE 'ﾀ_ｶ%') ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE (shop_norm(CBASE.CUBS_KANA_MEI) >= 'タ' COLLATE \"C\""
           " AND shop_norm(CBASE.CUBS_KANA_MEI) < 'タ\U0010FFFF' COLLATE \"C\""
           " AND shop_norm(CBASE.CUBS_KANA_MEI) LIKE 'タ_カ%' ESCAPE '') ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // The pattern starts with a class, so there is no prefix to make a range from. PostgreSQL's
    // LIKE knows no classes, hence SIMILAR TO, and the class is written [A-C] because the key it
    // is matched with holds capital letters.
    QTest::newRow("like class")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_KANA_MEI LIKE '[a-c]%'"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE (CUBS_KANA_MEI >= '' AND CUBS_KANA_MEI LIKE '[a-c]%') ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE shop_norm(CUBS_KANA_MEI) SIMILAR TO '[A-C]%' ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // The whole test and the DROP are recognised together and become one statement. A select from
    // sysobjects by itself is refused, as refuses_data shows.
    QTest::newRow("sysobjects test before drop view")
        << "if exists (select * from sysobjects where id=object_id('V_CM_SEARCH') and sysstat & 0xf = 2) DROP VIEW V_CM_SEARCH"
        << "DROP VIEW IF EXISTS V_CM_SEARCH"
        << "DROP VIEW IF EXISTS V_CM_SEARCH";
    // Inside a view neither the key order nor the order by group is added; the same grouped select
    // on its own would get one.
    QTest::newRow("create view keeps no key order")
        << "CREATE VIEW V_CM_SEARCH AS SELECT  CUBS_UNIQUE_KEY  FROM  CBASE LEFT JOIN CSALE ON CUBS_UNIQUE_KEY = CSALE_UNIQUE_KEY  WHERE  CUBS_DATA_FLG <> 2 GROUP BY  CUBS_UNIQUE_KEY"
        << "CREATE VIEW V_CM_SEARCH AS SELECT CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CUBS_UNIQUE_KEY = CSALE_UNIQUE_KEY WHERE CUBS_DATA_FLG <> 2 GROUP BY CUBS_UNIQUE_KEY"
        << "CREATE VIEW V_CM_SEARCH AS SELECT CUBS_UNIQUE_KEY FROM CBASE LEFT JOIN CSALE ON CUBS_UNIQUE_KEY = CSALE_UNIQUE_KEY WHERE CUBS_DATA_FLG <> 2 GROUP BY CUBS_UNIQUE_KEY";
    // The database and owner names are dropped, and the table is then found in the schema as plain
    // ACSTM.
    QTest::newRow("other database names")
        << "Update MizarADD.Pelion.ACSTM Set DATA_FLG = 2 Where UNIQUE_KEY = 1234"
        << "UPDATE ACSTM SET DATA_FLG = 2 WHERE UNIQUE_KEY = 1234"
        << "UPDATE ACSTM SET DATA_FLG = 2 WHERE UNIQUE_KEY = 1234";
    // The leading names are dropped from columns as well as from tables; otherwise a column would
    // refer to a table name that no longer exists in the FROM clause. Parentheses around the inner
    // join are kept, since they decide what is joined first.
    QTest::newRow("four-part column and nested join")
        << "SELECT MizarADD.Pelion.ACSTM.DATA_FLG FROM CBASE LEFT JOIN (MizarADD.Pelion.ACSTM LEFT JOIN MITEMCD ON (ITEM_CD = '1')) ON (CBASE.CUBS_UNIQUE_KEY = MizarADD.Pelion.ACSTM.UNIQUE_KEY)"
        << "SELECT ACSTM.DATA_FLG FROM CBASE LEFT JOIN (ACSTM LEFT JOIN MITEMCD ON (ITEM_CD = '1' COLLATE JACI)) ON (CBASE.CUBS_UNIQUE_KEY = ACSTM.UNIQUE_KEY) ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT ACSTM.DATA_FLG FROM CBASE LEFT JOIN (ACSTM LEFT JOIN MITEMCD ON (shop_norm(ITEM_CD) = '1')) ON (CBASE.CUBS_UNIQUE_KEY = ACSTM.UNIQUE_KEY) ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // Names in the subquery belong to its own CBASE, not to the row being updated. '0' loses its
    // quotes because CUBS_DATA_FLG is an integer column.
    QTest::newRow("correlated update on the same table")
        << "Update CBASE Set CUBS_FAMILY_CNT= (Select Count(*) From CBASE Where CUBS_FAMILY_KEY=500 And CUBS_UNIQUE_KEY<>500 And CUBS_DATA_FLG='0') Where CUBS_UNIQUE_KEY=500"
        << "UPDATE CBASE SET CUBS_FAMILY_CNT = (SELECT COUNT(*) FROM CBASE WHERE CUBS_FAMILY_KEY = 500 AND CUBS_UNIQUE_KEY <> 500 AND CUBS_DATA_FLG = 0) WHERE CUBS_UNIQUE_KEY = 500"
        << "UPDATE CBASE SET CUBS_FAMILY_CNT = (SELECT COUNT(*) FROM CBASE WHERE CUBS_FAMILY_KEY = 500 AND CUBS_UNIQUE_KEY <> 500 AND CUBS_DATA_FLG = 0) WHERE CUBS_UNIQUE_KEY = 500";
    // With a number on the other side it is the text column that is converted, so '01' and '1'
    // both equal 1. The leading zeros of 001 vanish as it is read as a number.
    QTest::newRow("number against a text column")
        << "SELECT COUNT(*) AS CNT FROM CSALE WHERE CSALE_GOODS_KBN IN (001,002) OR CSALE_GOODS_KBN = 12"
        << "SELECT COUNT(*) AS CNT FROM CSALE WHERE shop_num(CSALE_GOODS_KBN) IN (1, 2) OR shop_num(CSALE_GOODS_KBN) = 12"
        << "SELECT COUNT(*) AS CNT FROM CSALE WHERE shop_num(CSALE_GOODS_KBN) IN (1, 2) OR shop_num(CSALE_GOODS_KBN) = 12";
    // The scanner ends the number at the first letter, so 2ORDER gives 2 and ORDER. An ordering by
    // text follows the collation, JACI on SQLite and the normalised key on PostgreSQL, and the
    // primary key breaks ties.
    QTest::newRow("keyword glued to a number, trailing semicolon")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_SEX = 2ORDER BY CUBS_KANA_MEI;"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_SEX = 2 ORDER BY CUBS_KANA_MEI COLLATE JACI, CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_SEX = 2 ORDER BY shop_norm(CUBS_KANA_MEI) COLLATE \"C\" NULLS FIRST, CBASE.CUBS_UNIQUE_KEY";
    // The closing quote ends the literal even with AND directly behind it. 0315 is read as decimal
    // 315.
    QTest::newRow("text literal glued to a keyword, leading zero number")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_STORE_NO = '001'AND CBASE.CUBS_BIRTH_MD = 0315"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_STORE_NO = '001' COLLATE JACI AND CBASE.CUBS_BIRTH_MD = 315 ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE shop_norm(CUBS_STORE_NO) = '001' AND CBASE.CUBS_BIRTH_MD = 315 ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // A literal must be scanned as one piece, or the -- inside it would swallow the rest of the
    // statement. The doubled quote stays doubled in the output, and the N prefix is dropped.
    QTest::newRow("quotes, comment marks and semicolons inside literals")
        << "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('9', N'O''Neil -- ; /* x */')"
        << "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('9', 'O''Neil -- ; /* x */')"
        << "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('9', 'O''Neil -- ; /* x */')";
    // Without a column list the values are matched with the schema by position: '12' meets an
    // integer column and becomes 12, 7 meets a text column and becomes '7', '1200.50' becomes
    // 1200.5, and the last one is completed to a full date and time.
    QTest::newRow("positional insert converts per column")
        << "insert into CSALE VALUES ('001', '12', 1, 7, '1200.50', '2015/4/1 10:20:30')"
        << "INSERT INTO CSALE VALUES ('001', 12, 1, '7', 1200.5, '2015-04-01 10:20:30')"
        << "INSERT INTO CSALE VALUES ('001', 12, 1, '7', 1200.5, '2015-04-01 10:20:30')";
    // UNION must treat texts that are equal under the collation as duplicates, so the branches are
    // joined with UNION ALL and grouped by the key. The binary min picks the same spelling
    // whatever order the rows arrive in. PostgreSQL accepts an output name in ORDER BY only on its
    // own, not inside an expression, so ordering by shop_norm needs the outer select.
    QTest::newRow("union ordered by a text column")
        << "SELECT CUBS_UNIQUE_KEY AS UNIQUE_KEY, CUBS_KANA_MEI AS KANA_MEI FROM CBASE WHERE CUBS_SEX = 1 Union SELECT CUBS_UNIQUE_KEY, CUBS_KANA_MEI FROM CBASE WHERE CUBS_SEX = 2 ORDER BY KANA_MEI, UNIQUE_KEY"
        << "SELECT UNIQUE_KEY, min(KANA_MEI COLLATE BINARY) AS KANA_MEI FROM (SELECT CUBS_UNIQUE_KEY AS UNIQUE_KEY, CUBS_KANA_MEI AS KANA_MEI FROM CBASE WHERE CUBS_SEX = 1 UNION ALL SELECT CUBS_UNIQUE_KEY, CUBS_KANA_MEI FROM CBASE WHERE CUBS_SEX = 2) AS shop_u"
           " GROUP BY UNIQUE_KEY, KANA_MEI COLLATE JACI ORDER BY KANA_MEI COLLATE JACI, UNIQUE_KEY"
        << "SELECT * FROM (SELECT UNIQUE_KEY, min(KANA_MEI COLLATE \"C\") AS KANA_MEI FROM (SELECT CUBS_UNIQUE_KEY AS UNIQUE_KEY, CUBS_KANA_MEI AS KANA_MEI FROM CBASE WHERE CUBS_SEX = 1 UNION ALL SELECT CUBS_UNIQUE_KEY, CUBS_KANA_MEI FROM CBASE WHERE CUBS_SEX = 2) AS shop_u"
           " GROUP BY UNIQUE_KEY, shop_norm(KANA_MEI)) AS shop_q ORDER BY shop_norm(KANA_MEI) COLLATE \"C\" NULLS FIRST, UNIQUE_KEY NULLS FIRST";
    // The inner select gets no key order; the count does not depend on it.
    QTest::newRow("derived table count")
        << "SELECT COUNT(*) FROM (SELECT CUBS_UNIQUE_KEY FROM CBASE) AS COUNTTBL"
        << "SELECT COUNT(*) FROM (SELECT CUBS_UNIQUE_KEY FROM CBASE) AS COUNTTBL"
        << "SELECT COUNT(*) FROM (SELECT CUBS_UNIQUE_KEY FROM CBASE) AS COUNTTBL";
    // The locking hint has no counterpart and is dropped, and the names lose their brackets.
    QTest::newRow("locking hint and brackets")
        << "SELECT [CUBS_KANA_MEI] FROM [CBASE] WITH (NOLOCK) WHERE [CUBS_UNIQUE_KEY] = 1"
        << "SELECT CUBS_KANA_MEI FROM CBASE WHERE CUBS_UNIQUE_KEY = 1 ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_KANA_MEI FROM CBASE WHERE CUBS_UNIQUE_KEY = 1 ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // An untyped NULL makes the first sum NULL outright. In the second both sides of each + are
    // text, so they are joined.
    QTest::newRow("null plus text is null, text plus text joins")
        << "SELECT NULL + 'x', CUBS_KANA_MEI + ' ' + CUBS_CUSTOM_MEI FROM CBASE"
        << "SELECT NULL, CUBS_KANA_MEI || ' ' || CUBS_CUSTOM_MEI FROM CBASE ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT NULL, CUBS_KANA_MEI || ' ' || CUBS_CUSTOM_MEI FROM CBASE ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // One number among the operands makes + an addition, and the text literal beside it is
    // rewritten as a number.
    QTest::newRow("text plus number adds")
        << "SELECT '1' + 1, CUBS_GL_AMT_SUM + '2' FROM CBASE"
        << "SELECT 1 + 1, CUBS_GL_AMT_SUM + 2 FROM CBASE ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT 1 + 1, CUBS_GL_AMT_SUM + 2 FROM CBASE ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // The outer select has no table and therefore no key to order by; the inner one returns a
    // single row.
    QTest::newRow("select without from")
        << "SELECT (SELECT ISNULL(SUM(CSALE_AMT),0) SAMT FROM CSALE WHERE CSALE_UNIQUE_KEY = 1) GLS_AMT"
        << "SELECT (SELECT COALESCE(SUM(CSALE_AMT), 0) AS SAMT FROM CSALE WHERE CSALE_UNIQUE_KEY = 1) AS GLS_AMT"
        << "SELECT (SELECT COALESCE(SUM(CSALE_AMT), 0) AS SAMT FROM CSALE WHERE CSALE_UNIQUE_KEY = 1) AS GLS_AMT";
    // SQLite does not enforce the length in a column type and PostgreSQL counts characters in it,
    // so the limit of 6 is written as a CHECK with shop_lenb. CLUSTERED and the filegroup after ON
    // are dropped. The order of the columns in the primary key is kept, although it differs from
    // their order in the table.
    QTest::newRow("create table")
        << "CREATE TABLE CSYOKN (CMNT_STORE_NO varchar(6) NOT NULL, CMNT_UNIQUE_KEY bigint NOT NULL, CMNT_UPD_DATE datetime, AMT money, RATE numeric(5,2), PIC image, CONSTRAINT PK_CSYOKN PRIMARY KEY CLUSTERED (CMNT_UNIQUE_KEY, CMNT_STORE_NO)) ON [PRIMARY]"
        << "CREATE TABLE CSYOKN (CMNT_STORE_NO VARCHAR(6) COLLATE JACI NOT NULL CONSTRAINT shop_len_CMNT_STORE_NO CHECK (shop_lenb(CMNT_STORE_NO) <= 6), CMNT_UNIQUE_KEY INTEGER NOT NULL, CMNT_UPD_DATE DATETIME, AMT NUMERIC(19,4), RATE NUMERIC(5,2), PIC BLOB, CONSTRAINT PK_CSYOKN PRIMARY KEY (CMNT_UNIQUE_KEY, CMNT_STORE_NO))"
        << "CREATE TABLE CSYOKN (CMNT_STORE_NO varchar(6) COLLATE \"C\" NOT NULL CONSTRAINT shop_len_CMNT_STORE_NO CHECK (shop_lenb(CMNT_STORE_NO) <= 6), CMNT_UNIQUE_KEY bigint NOT NULL, CMNT_UPD_DATE timestamp(0), AMT numeric(19,4), RATE numeric(5,2), PIC bytea, CONSTRAINT PK_CSYOKN PRIMARY KEY (CMNT_UNIQUE_KEY, CMNT_STORE_NO))";
    // SQLite adds one column per ALTER TABLE, so two at once are refused there. PostgreSQL takes
    // both, each with its own ADD COLUMN. The default '0' becomes 0 to suit the integer type.
    QTest::newRow("alter table add")
        << "ALTER TABLE CBASE ADD CUBS_NEW_DT datetime NULL, CUBS_NEW_FLG int DEFAULT '0' NOT NULL"
        << "!"
        << "ALTER TABLE CBASE ADD COLUMN CUBS_NEW_DT timestamp(0), ADD COLUMN CUBS_NEW_FLG integer DEFAULT 0 NOT NULL";
    // A single column is accepted by both engines and gets the same collation and length check as
    // in CREATE TABLE.
    QTest::newRow("alter table add one")
        << "ALTER TABLE CBASE ADD CUBS_NEW_NM varchar(10)"
        << "ALTER TABLE CBASE ADD COLUMN CUBS_NEW_NM VARCHAR(10) COLLATE JACI CONSTRAINT shop_len_CUBS_NEW_NM CHECK (shop_lenb(CUBS_NEW_NM) <= 10)"
        << "ALTER TABLE CBASE ADD COLUMN CUBS_NEW_NM varchar(10) COLLATE \"C\" CONSTRAINT shop_len_CUBS_NEW_NM CHECK (shop_lenb(CUBS_NEW_NM) <= 10)";
    // Rows are grouped by the normalised key, so one group may hold ﾀﾅｶ and たなか. Selecting the
    // bare column would leave the choice between them open, or be refused by PostgreSQL; min
    // settles it. The groups are returned in key order.
    QTest::newRow("group by a text column")
        << "SELECT CUBS_KANA_MEI KANA_MEI, COUNT(*) FROM CBASE GROUP BY CUBS_KANA_MEI Having Count(CUBS_KANA_MEI) > 1"
        << "SELECT min(CUBS_KANA_MEI COLLATE BINARY) AS KANA_MEI, COUNT(*) FROM CBASE GROUP BY CUBS_KANA_MEI HAVING COUNT(CUBS_KANA_MEI) > 1 ORDER BY CUBS_KANA_MEI COLLATE JACI"
        << "SELECT min(CUBS_KANA_MEI) AS KANA_MEI, COUNT(*) FROM CBASE GROUP BY shop_norm(CUBS_KANA_MEI) HAVING COUNT(CUBS_KANA_MEI) > 1 ORDER BY shop_norm(CUBS_KANA_MEI) COLLATE \"C\" NULLS FIRST";
    // The selected column is wrapped in min here too, so it gets its own name back as an alias;
    // callers could not find it by name otherwise.
    QTest::newRow("grouped result in group order")
        << "SELECT  CSALE_GOODS_KBN,MAX(CSALE_LINE_NO)  FROM CSALE  WHERE  CSALE_UNIQUE_KEY = 1 GROUP  BY CSALE_GOODS_KBN "
        << "SELECT min(CSALE_GOODS_KBN COLLATE BINARY) AS CSALE_GOODS_KBN, MAX(CSALE_LINE_NO) FROM CSALE WHERE CSALE_UNIQUE_KEY = 1 GROUP BY CSALE_GOODS_KBN ORDER BY CSALE_GOODS_KBN COLLATE JACI"
        << "SELECT min(CSALE_GOODS_KBN) AS CSALE_GOODS_KBN, MAX(CSALE_LINE_NO) FROM CSALE WHERE CSALE_UNIQUE_KEY = 1 GROUP BY shop_norm(CSALE_GOODS_KBN) ORDER BY shop_norm(CSALE_GOODS_KBN) COLLATE \"C\" NULLS FIRST";
    // Both columns are integers, so the engines' own UNION removes the duplicates correctly and no
    // grouping is needed. The order uses the name K from the first branch, which is the one that
    // names the result.
    QTest::newRow("union in column order")
        << "SELECT CUBS_UNIQUE_KEY K FROM CBASE UNION SELECT CSALE_UNIQUE_KEY FROM CSALE"
        << "SELECT CUBS_UNIQUE_KEY AS K FROM CBASE UNION SELECT CSALE_UNIQUE_KEY FROM CSALE ORDER BY K"
        << "SELECT CUBS_UNIQUE_KEY AS K FROM CBASE UNION SELECT CSALE_UNIQUE_KEY FROM CSALE ORDER BY K";
    // A single row needs no order, and PostgreSQL would reject ordering by a column that is
    // neither grouped nor aggregated.
    QTest::newRow("one-row aggregate drops an order")
        << "SELECT MAX(CUBS_UNIQUE_KEY) FROM CBASE ORDER BY CUBS_UNIQUE_KEY"
        << "SELECT MAX(CUBS_UNIQUE_KEY) FROM CBASE"
        << "SELECT MAX(CUBS_UNIQUE_KEY) FROM CBASE";
    // Both forms give local time in whole seconds. SQLite's text has the same shape as the
    // canonical date literals, so the two compare correctly as text.
    QTest::newRow("getdate")
        << "UPDATE CBASE SET CUBS_BIRTH_DT = GETDATE()"
        << "UPDATE CBASE SET CUBS_BIRTH_DT = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')"
        << "UPDATE CBASE SET CUBS_BIRTH_DT = LOCALTIMESTAMP(0)";
    // Both bounds of BETWEEN and the members of an IN list take the type of the tested column,
    // whichever way each date is written.
    QTest::newRow("between dates and in list of dates")
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_BIRTH_DT BETWEEN '2015/04/01' AND '20150430' OR CUBS_BIRTH_DT IN ('2015-05-01')"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_BIRTH_DT BETWEEN '2015-04-01 00:00:00' AND '2015-04-30 00:00:00' OR CUBS_BIRTH_DT IN ('2015-05-01 00:00:00') ORDER BY CBASE.CUBS_UNIQUE_KEY"
        << "SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_BIRTH_DT BETWEEN '2015-04-01 00:00:00' AND '2015-04-30 00:00:00' OR CUBS_BIRTH_DT IN ('2015-05-01 00:00:00') ORDER BY CBASE.CUBS_UNIQUE_KEY";
    // Without a schema entry there are no types and no key, so nothing is converted, no collation
    // is attached and no order is added.
    QTest::newRow("unknown tables pass through")
        << "SELECT A, B FROM NOT_KNOWN WHERE C = 'x'"
        << "SELECT A, B FROM NOT_KNOWN WHERE C = 'x'"
        << "SELECT A, B FROM NOT_KNOWN WHERE C = 'x'";
    // PostgreSQL can use an index only for the expression it was built on, so the text column is
    // indexed through shop_norm, as the conditions use it. The placing of Nulls matches the one
    // written in ORDER BY.
    QTest::newRow("index orders Null lowest")
        << "CREATE INDEX IX_CBASE_X ON CBASE (CUBS_KANA_MEI, CUBS_BIRTH_DT DESC)"
        << "CREATE INDEX IX_CBASE_X ON CBASE (CUBS_KANA_MEI, CUBS_BIRTH_DT DESC)"
        << "CREATE INDEX IX_CBASE_X ON CBASE (shop_norm(CUBS_KANA_MEI) NULLS FIRST, CUBS_BIRTH_DT DESC NULLS LAST)";
    // SQLite has no INCLUDE, so the extra columns are appended to the indexed ones. On PostgreSQL
    // the index holds only the normalised form of CUBS_KANA_MEI, so the column itself joins the
    // included ones to keep its original text readable from the index.
    QTest::newRow("index with included columns")
        << "CREATE INDEX IX_CBASE_X ON CBASE (CUBS_KANA_MEI, CUBS_SEX) INCLUDE (CUBS_STORE_NO, CUBS_DATA_FLG)"
        << "CREATE INDEX IX_CBASE_X ON CBASE (CUBS_KANA_MEI, CUBS_SEX, CUBS_STORE_NO, CUBS_DATA_FLG)"
        << "CREATE INDEX IX_CBASE_X ON CBASE (shop_norm(CUBS_KANA_MEI) NULLS FIRST, CUBS_SEX NULLS FIRST) "
           "INCLUDE (CUBS_KANA_MEI, CUBS_STORE_NO, CUBS_DATA_FLG)";
    // The condition of the index is translated along with it. CUBS_UNIQUE_KEY gets no NULLS FIRST,
    // unlike CUBS_SEX in the row above, as it is the primary key.
    QTest::newRow("filtered index")
        << "CREATE INDEX IX_CBASE_X ON CBASE (CUBS_UNIQUE_KEY) WHERE CUBS_DATA_FLG IS NULL"
        << "CREATE INDEX IX_CBASE_X ON CBASE (CUBS_UNIQUE_KEY) WHERE CUBS_DATA_FLG IS NULL"
        << "CREATE INDEX IX_CBASE_X ON CBASE (CUBS_UNIQUE_KEY) WHERE CUBS_DATA_FLG IS NULL";
    QTest::newRow("transactions")
        << "BEGIN TRANSACTION" << "BEGIN" << "BEGIN";
}

void TranslateTest::translates()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlite);
    QFETCH(QString, pg);
    const SchemaInfo schema = shopSchema();
    // The marker stands for an expected ComError. It applies to SQLite alone; the PostgreSQL
    // comparison below runs for every row.
    if (sqlite == u"!")   // refused on this engine
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, Translate(sql, Engine::SQLite, schema));
    else
        QCOMPARE(Translate(sql, Engine::SQLite, schema), sqlite);
    QCOMPARE(Translate(sql, Engine::PostgreSQL, schema), pg);
}

void TranslateTest::refuses_data()
{
    QTest::addColumn<QString>("sql");
    // One call translates one statement. A semicolon with nothing after it is accepted, as a row
    // of translates_data shows; a second statement is not.
    QTest::newRow("two statements") << "DELETE FROM CBASE; DROP TABLE CBASE";
    // A function without a translation is refused instead of being handed on for the engine to
    // reject or misread.
    QTest::newRow("dateadd") << "SELECT DATEADD(day, 1, CUBS_BIRTH_DT) FROM CBASE";
    // February has no 30th day, and the column's type requires a date.
    QTest::newRow("bad date literal") << "SELECT 1 FROM CBASE WHERE CUBS_BIRTH_DT = '2015/02/30'";
    // The literal must become a number for this column, and 'x' cannot.
    QTest::newRow("text into number column") << "UPDATE CBASE SET CUBS_SEX = 'x'";
    // The IF that translates is the sysobjects test in front of a DROP; this one has another
    // condition and another statement.
    QTest::newRow("other IF") << "IF 1 = 1 DELETE FROM CBASE";
    QTest::newRow("procedure call text") << "{? = call SP_CMANAGE_SND (?,?)}";
    QTest::newRow("unterminated literal") << "SELECT 'abc FROM CBASE";
    // Styles 111 and 112 are translated; an unknown style raises an error instead of returning a
    // date in the wrong layout.
    QTest::newRow("unsupported style") << "SELECT CONVERT(VARCHAR, CUBS_BIRTH_DT, 106) FROM CBASE";
    QTest::newRow("system table") << "SELECT name FROM sysobjects";
}

// Both engines must refuse each text, and with a ComError: another type of exception fails the
// test as well.
void TranslateTest::refuses()
{
    QFETCH(QString, sql);
    const SchemaInfo schema = shopSchema();
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, Translate(sql, Engine::SQLite, schema));
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, Translate(sql, Engine::PostgreSQL, schema));
}

// Plain inserts take a one-pass path; it must write exactly what the general
// translation writes (or fail as it fails), and leave every other shape to it.
void TranslateTest::plainInsertsAsTheGeneralPath_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("plain");   // the one-pass path takes it
    // Without a column list the types come from the order of the table's columns. The number with
    // leading zeros and the amount with a leading blank must be cleaned up exactly as the general
    // path does it.
    QTest::newRow("values by table order")
        << "INSERT INTO CSALE VALUES ('001', 0012, 1, 7, ' 1200.50', '2015/4/1 10:20:30')" << true;
    // Column names have to be found whatever their case, and the semicolon and -- inside the last
    // literal must not end the statement early.
    QTest::newRow("column list, any case, N literals and doubled quotes")
        << "Insert Into CBASE (cubs_store_no, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI) VAlUES (N'001',5,'ﾀﾅｶ',N'O''Neil; -- x')"
        << true;
    QTest::newRow("no blank before the values, trailing semicolon")
        << "INSERT INTO MITEMCD(ITEM_CD,ITEM_NM)VALUES('012','ｹｰｽ');  " << true;
    // A sign may be separated from its number by a blank, and a number may have an exponent.
    QTest::newRow("signed numbers and nulls") << "INSERT INTO CSALE VALUES (NULL, -5, + 2, -0.25, - 3.5e2, null)" << true;
    // The opposite conversion: bare numbers going into text columns have to be written as text.
    QTest::newRow("numbers into text columns") << "INSERT INTO MITEMCD VALUES (012, -1.50)" << true;
    QTest::newRow("text into number columns")
        << "INSERT INTO CBASE (CUBS_SEX, CUBS_GL_AMT_SUM, CUBS_BIRTH_MD) VALUES ('2', ' 1200 ', '0305')" << true;
    QTest::newRow("dates of every shape")
        << "INSERT INTO CBASE (CUBS_BIRTH_DT, CUBS_NEWBST_COMING) VALUES ('20150401', '95/03/01')" << true;
    QTest::newRow("empty text and a lone quote") << "INSERT INTO MITEMCD VALUES ('', '''')" << true;
    // An unknown table offers neither types nor a number of columns to check against, yet the
    // one-pass path still takes the statement.
    QTest::newRow("unknown table") << "INSERT INTO NOWHERE VALUES ('a', 1, '2015/04/01')" << true;
    QTest::newRow("unknown column") << "INSERT INTO CBASE (CUBS_STORE_NO, NO_SUCH) VALUES ('1', 2)" << true;
    // Shapes and failures the one-pass path leaves to the general one
    QTest::newRow("not a date") << "INSERT INTO CBASE (CUBS_BIRTH_DT) VALUES ('2015/02/30')" << false;
    // The one-pass path declines instead of raising an error itself, so the message comes from the
    // general path.
    QTest::newRow("not a number") << "INSERT INTO CBASE (CUBS_SEX) VALUES ('x')" << false;
    // MITEMCD has two columns and only one value is given.
    QTest::newRow("too few values") << "INSERT INTO MITEMCD VALUES ('1')" << false;
    QTest::newRow("expression") << "INSERT INTO CSALE VALUES ('001', 1 + 2, 1, '7', 5, '2015/04/01')" << false;
    // Blanks between values are handled in one pass, but a comment is not, even where it would
    // change nothing.
    QTest::newRow("comment") << "INSERT INTO MITEMCD VALUES ('1', /* x */ 'a')" << false;
    QTest::newRow("line comment") << "INSERT INTO MITEMCD VALUES ('1', 'a') -- x" << false;
    // Dropping the database and owner names is left to the general path.
    QTest::newRow("names of another database") << "INSERT INTO MizarADD.Pelion.ACSTM VALUES (1, 2)" << false;
    QTest::newRow("bracketed name") << "INSERT INTO [MITEMCD] VALUES ('1', 'a')" << false;
    QTest::newRow("insert select") << "INSERT INTO MITEMCD SELECT ITEM_CD, ITEM_NM FROM MITEMCD" << false;
    QTest::newRow("two rows") << "INSERT INTO MITEMCD VALUES ('1', 'a'), ('2', 'b')" << false;
    QTest::newRow("number glued to a word") << "INSERT INTO MITEMCD VALUES (1, 2x)" << false;
    QTest::newRow("leading point") << "INSERT INTO MITEMCD VALUES (.5, 'a')" << false;
    QTest::newRow("hex") << "INSERT INTO ACSTM VALUES (0x1F, 1)" << false;
    QTest::newRow("parameters") << "INSERT INTO MITEMCD VALUES (?, ?)" << false;
    // A semicolon may end a plain insert, but further text after it makes the one-pass path
    // decline; the general path then raises the error.
    QTest::newRow("two statements") << "INSERT INTO MITEMCD VALUES ('1', 'a'); DELETE FROM MITEMCD" << false;
}

void TranslateTest::plainInsertsAsTheGeneralPath()
{
    QFETCH(QString, sql);
    QFETCH(bool, plain);
    const SchemaInfo schema = shopSchema();
    // Checked separately because Translate falls back to the general path: if the one-pass path
    // declined everything, the comparisons below would still hold. The call takes no engine, so
    // one text has to serve both.
    QCOMPARE(Internal::TranslatePlainInsert(sql, schema).has_value(), plain);
    for (Engine engine : {Engine::SQLite, Engine::PostgreSQL}) {
        QString general, translated;
        try {
            general = Internal::TranslateGeneral(sql, engine, schema);
        } catch (const Platform::ComError& e) {
            // An error is turned into a text with a prefix, so failing statements are compared
            // too: both paths must fail with the same description, and a failure cannot pass for a
            // translation.
            general = QStringLiteral("error: ") + e.Description();
        }
        try {
            translated = Translate(sql, engine, schema);
        } catch (const Platform::ComError& e) {
            translated = QStringLiteral("error: ") + e.Description();
        }
        QCOMPARE(translated, general);
    }
}

void TranslateTest::dateLiterals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("slashes") << "2015/04/01" << "2015-04-01 00:00:00";
    QTest::newRow("short parts") << "2015/4/1" << "2015-04-01 00:00:00";
    QTest::newRow("digits") << "20150401" << "2015-04-01 00:00:00";
    QTest::newRow("iso") << "2015-04-01" << "2015-04-01 00:00:00";
    QTest::newRow("stamp") << "2015/04/01 10:20:30" << "2015-04-01 10:20:30";
    // The hour may have one digit, and missing seconds become 00.
    QTest::newRow("stamp no seconds") << "2015/04/01 9:05" << "2015-04-01 09:05:00";
    // The fraction is cut off, not rounded, and the T between date and time is accepted.
    QTest::newRow("milliseconds dropped") << "2015-04-01T10:20:30.123" << "2015-04-01 10:20:30";
    // Two-digit years turn at 50: 49 is read as 2049, and 50 in the next row as 1950.
    QTest::newRow("two-digit 49") << "49/01/02" << "2049-01-02 00:00:00";
    QTest::newRow("two-digit 50") << "50/01/02" << "1950-01-02 00:00:00";
    // A four-digit year in last place means that the month comes first, then the day.
    QTest::newRow("us order") << "12/31/9999" << "9999-12-31 00:00:00";
    QTest::newRow("empty is 1900") << "" << "1900-01-01 00:00:00";
    QTest::newRow("leap day") << "2024/02/29" << "2024-02-29 00:00:00";
    // 2023 is not a leap year, so the day that is valid in the row above has no date here.
    QTest::newRow("not a date") << "2023/02/29" << "";
    QTest::newRow("words") << "tomorrow" << "";
}

void TranslateTest::dateLiterals()
{
    QFETCH(QString, text);
    QFETCH(QString, canonical);
    // CanonicalDate returns no value for a text that is not a date; value_or turns that into a
    // null QString so that such rows run through the same comparison.
    QCOMPARE(Internal::CanonicalDate(text).value_or(QString()), canonical);
}

void TranslateTest::collationKey()
{
    using Internal::CompareKeys;
    // Letter case and trailing blanks do not count.
    QCOMPARE(CompareKeys(QStringLiteral("abc"), QStringLiteral("ABC  ")), 0);
    QCOMPARE(CompareKeys(QStringLiteral("ＡＢＣ"), QStringLiteral("abc")), 0);
    QCOMPARE(CompareKeys(QStringLiteral("ﾀﾅｶ"), QStringLiteral("たなか")), 0);
    // The half-width text writes the voiced mark as a character of its own, so ｶ and ﾞ have to be
    // composed into ガ before the texts can be equal.
    QCOMPARE(CompareKeys(QStringLiteral("ｶﾞｯｺｳ"), QStringLiteral("ガッコウ")), 0);
    QVERIFY(CompareKeys(QStringLiteral("ガ"), QStringLiteral("カ")) != 0);   // voiced marks count
    QVERIFY(CompareKeys(QStringLiteral(" a"), QStringLiteral("a")) != 0);    // leading blanks count
    QVERIFY(CompareKeys(QStringLiteral("A"), QStringLiteral("b")) < 0);
}

// The key made without the normaliser is NFKC's for every character it
// takes, alone and under each voiced mark, and for the texts names are
// written in; a text with any other character takes the normaliser.
void TranslateTest::quickKeyIsTheNormalisersKey()
{
    using Internal::FastTextKey;
    using Internal::NormalisedTextKey;
    // Shared by all calls of quick; each call copies the key out into a QString before the next
    // one overwrites it.
    QVarLengthArray<char16_t, 64> key;
    // Returns the quick key, or the marker text when FastTextKey declines. Callers must test for
    // the marker before comparing with the normaliser's key.
    const auto quick = [&](const QString& t) {
        return FastTextKey(reinterpret_cast<const char16_t*>(t.utf16()), t.size(), key) ? QString(reinterpret_cast<const QChar*>(key.constData()), key.size())
                                                     : QStringLiteral("(normaliser)");
    };
    // Printable ASCII, kana with the CJK punctuation before them, the common ideographs, and the
    // full-width and half-width forms.
    const QList<QPair<char16_t, char16_t>> ranges = {{0x20, 0x7E}, {0x3000, 0x30FF}, {0x4E00, 0x9FFF}, {0xFF01, 0xFF9F}};
    // The combining voiced and semi-voiced marks, then their half-width forms.
    const QList<char16_t> marks = {0x3099, 0x309A, 0xFF9E, 0xFF9F};
    int taken = 0;
    // The upper bounds stay below 0xFFFF, so the 16-bit counter cannot wrap around and loop
    // forever.
    for (const auto& [from, to] : ranges)
        for (char16_t c = from; c <= to; ++c) {
            const QString one(QChar{c});
            // Declining is allowed, since the normaliser then does the work; a wrong key is not.
            if (quick(one) == u"(normaliser)") continue;
            ++taken;
            QCOMPARE(quick(one), NormalisedTextKey(one));
            for (char16_t m : marks) {
                const QString voiced = one + QChar(m);
                // A character taken alone may still be declined together with a mark, so the pair
                // is tested again.
                if (quick(voiced) != u"(normaliser)") QCOMPARE(quick(voiced), NormalisedTextKey(voiced));
            }
        }
    // Guards against a quick path that declines everything and so skips the comparisons. The
    // ideographs alone number 0x9FFF - 0x4E00 + 1 = 0x5200, so more than that means characters of
    // another range were taken too.
    QVERIFY(taken > 0x5200);   // ideographs, kana and both width forms
    // Whole texts with marks in awkward places: at the start, doubled, after hiragana, and after
    // the iteration marks ゝ and ヽ. Trailing blanks are covered in both widths.
    for (const QString& t : {QStringLiteral("ﾀﾅｶ ﾊﾅｺ"), QStringLiteral("ｶﾞｯｺｳ"), QStringLiteral("ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"),
                             QStringLiteral("ｳﾞｧｲｵﾘﾝ"), QStringLiteral("かﾞきﾟ"), QStringLiteral("ﾞｶﾞﾞ"),
                             QStringLiteral("佐藤　太郎　"), QStringLiteral("ＡＢＣ－１２３ｘ"), QStringLiteral("ｱｲｳ｡ｰ･"),
                             QStringLiteral("ゝﾞヽﾞ"), QStringLiteral("abc  ")})
        QCOMPARE(quick(t), NormalisedTextKey(t));
    // Outside the quick set: a combining accent, a circled number, a
    // spacing voiced mark, a character beyond the basic plane.
    for (const QString& t : {QStringLiteral("e\u0301"), QStringLiteral("①"), QStringLiteral("カ゛"), QStringLiteral("𠮷野")}) {
        QCOMPARE(quick(t), QStringLiteral("(normaliser)"));
        // TextKey has to hide the difference: where the quick path declines, it gives the
        // normaliser's key.
        QCOMPARE(Internal::TextKey(t), NormalisedTextKey(t));
    }
    // The collation orders by the same keys either way.
    const QString a = QStringLiteral("ｶﾞｯｺｳ"), b = QStringLiteral("ガッコ①");
    // The first text can take the quick path, while the ① in the second forces the normaliser, so
    // this comparison mixes both kinds of key.
    QCOMPARE(Internal::CompareKeyTexts(reinterpret_cast<const char16_t*>(a.utf16()), a.size(),
                                      reinterpret_cast<const char16_t*>(b.utf16()), b.size()),
             Internal::CompareKeys(a, b));
}

void TranslateTest::likeMatching()
{
    using Internal::LikeMatch;
    // Pattern and text are compared by their keys, so the half-width prefix finds the full-width
    // name.
    QVERIFY(LikeMatch(QStringLiteral("タナカ　ハナコ"), QStringLiteral("ﾀﾅｶ%")));
    QVERIFY(LikeMatch(QStringLiteral("abc"), QStringLiteral("A_C")));
    // The pattern must cover the whole text; the trailing d has nothing to match it.
    QVERIFY(!LikeMatch(QStringLiteral("abcd"), QStringLiteral("A_C")));
    QVERIFY(LikeMatch(QStringLiteral("090-1234-5678"), QStringLiteral("%1234%")));
    QVERIFY(LikeMatch(QStringLiteral("b1"), QStringLiteral("[a-c]%")));
    QVERIFY(!LikeMatch(QStringLiteral("d1"), QStringLiteral("[a-c]%")));
    // A caret at the start of a class negates it.
    QVERIFY(LikeMatch(QStringLiteral("d1"), QStringLiteral("[^a-c]%")));
    // In brackets the percent sign stands for itself, so 50% matches and 500 in the next line does
    // not.
    QVERIFY(LikeMatch(QStringLiteral("50%"), QStringLiteral("50[%]")));
    QVERIFY(!LikeMatch(QStringLiteral("500"), QStringLiteral("50[%]")));
    // The third argument is the escape character; the underscore after it is literal and no longer
    // matches the x of axb.
    QVERIFY(LikeMatch(QStringLiteral("a_b"), QStringLiteral("a!_b"), u'!'));
    QVERIFY(!LikeMatch(QStringLiteral("axb"), QStringLiteral("a!_b"), u'!'));
    // Matching has to go on after the first x: the percent signs cover a, b and c.
    QVERIFY(LikeMatch(QStringLiteral("aXbXc"), QStringLiteral("%x%x%")));
}

void TranslateTest::fitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("bytes");
    QTest::addColumn<bool>("pad");
    QTest::addColumn<QString>("expected");
    // Each ideograph takes two bytes and the blank one, 2 + 2 + 1 = 5, so the cut falls just
    // before 花.
    QTest::newRow("varchar counts Shift-JIS bytes") << "田中 花子" << 5 << true << false << "田中 ";
    // 田 uses two of the three bytes. 中 would need two more, so it is left out whole and the third
    // byte stays unused.
    QTest::newRow("varchar never splits a character") << "田中" << 3 << true << false << "田";
    QTest::newRow("half-width kana take one byte") << "ﾀﾅｶ ﾊﾅｺ" << 5 << true << false << "ﾀﾅｶ ﾊ";
    // The same cut with padding: a blank takes the third byte, so the result is exactly 3 bytes
    // long.
    QTest::newRow("char fills the cut byte with a blank") << "田中" << 3 << true << true << "田 ";
    QTest::newRow("char pads a short text") << "ab" << 4 << true << true << "ab  ";
    QTest::newRow("nvarchar counts characters") << "田中 花子" << 3 << false << false << "田中 ";
    // U+20B9F takes two UTF-16 units. Two units of room would hold a and half of the pair, so the
    // pair is dropped. The 3 passed to fromUcs4 counts code points.
    QTest::newRow("nvarchar keeps a surrogate pair whole") << QString::fromUcs4(U"a\U00020B9Fb", 3) << 2 << false << false << "a";
    // Without bytes the length counts characters: one ideograph and two blanks make 3.
    QTest::newRow("nchar pads") << "田" << 3 << false << true << "田  ";
    QTest::newRow("zero length") << "abc" << 0 << true << false << "";
    QTest::newRow("short text unchanged") << "abc" << 30 << true << false << "abc";
}

void TranslateTest::fitText()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(bool, bytes);
    QFETCH(bool, pad);
    QFETCH(QString, expected);
    // The two flags select the column type: bytes alone is varchar, bytes with pad is char,
    // neither is nvarchar, and pad alone is nchar.
    QCOMPARE(Internal::FitText(text, length, bytes, pad), expected);
}

QTEST_APPLESS_MAIN(TranslateTest)
#include "TranslateTest.moc"
