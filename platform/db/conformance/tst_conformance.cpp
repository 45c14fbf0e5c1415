// One table of SQL Server statements, run through the database layer on one
// engine (SQLite or PostgreSQL, chosen at build time), each compared with
// the rows SQL Server returns for the same fixture.

#include "Ado.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "TranslationCache.h"

#include <QtTest>

using namespace Ado;

namespace {

// The statement with other values of the same kinds: numbers changed by
// `step` (decimals in their whole part, leading zeros kept), texts in their
// last letter or digit. `texts`/`numbers` choose which literals change.
QString otherValues(const QString& sql, int step, bool texts, bool numbers)
{
    // Works on the raw text with no lexer. A quoted text, doubled quotes included, is taken whole,
    // so digits inside it are not matched again as numbers. A bare number counts only when no
    // letter, digit, underscore or dot touches it: the 1 of B1 stays as it is, and so does the 2
    // of "2ORDER BY".
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'|(?<![\\w.])\\d+(?:\\.\\d+)?(?![\\w.])"));
    QString out;
    qsizetype from = 0;
    for (auto it = literal.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        QString v = m.captured();
        if (v.startsWith(u'\'') && texts) {
            // Walks back from the last character inside the quotes to the first; the quotes
            // themselves are never reached. Wildcards, blanks and doubled quotes are passed over,
            // so '%37%' becomes '%38%' with step 1, and '' comes out unchanged because the loop
            // does not run.
            for (qsizetype i = v.size() - 2; i > 0; --i) {
                const QChar c = v.at(i);
                if (c.isDigit()) {
                    // The digit wraps without a carry, which keeps the length of the text: with
                    // step 1 '12/31/9999' becomes '12/31/9990', and with step 9 '20150401' becomes
                    // '20150400', which is no date at all. A full-width digit is replaced by an
                    // ASCII one.
                    v[i] = QChar(u'0' + (c.digitValue() + step) % 10);
                    break;
                }
                // A letter moves one code point up whatever the step, and only when the next code
                // point is a letter too. 'abc' becomes 'abd'; a final z, followed by a brace in
                // the code table, is left alone and the search goes on to its left.
                if (c.isLetter() && QChar(c.unicode() + 1).isLetter()) {
                    v[i] = QChar(c.unicode() + 1);
                    break;
                }
            }
        } else if (!v.startsWith(u'\'') && numbers) {
            const qsizetype point = v.indexOf(u'.');
            const QString whole = point < 0 ? v : v.left(point);
            // Only the whole part is counted up and then padded back to its old width: with step
            // 1, 001 becomes 002 and 1200.5 becomes 1201.5. A 9 may grow to 10. TOP counts,
            // CONVERT lengths and CONVERT styles change in the same way, as they are bare numbers
            // too.
            QString next = QString::number(whole.toLongLong() + step);
            while (next.size() < whole.size()) next.prepend(u'0');
            v = next + (point < 0 ? QString() : v.mid(point));
        }
        // The text between two literals is copied as it stands, so an N prefix, which is not part
        // of the match, stays in front of its changed text.
        out += QStringView(sql).mid(from, m.capturedStart() - from);
        out += v;
        from = m.capturedEnd();
    }
    // What follows the last literal; for a statement with no literal this is the whole text.
    out += QStringView(sql).mid(from);
    return out;
}

// Rows as text: fields by tab, rows by line break, Null as <null>.
QString rowsOf(Connection& cn, const QString& sql)
{
    // A failing statement throws from here or from the reading below, and nothing is caught:
    // callers that accept a failure go through outcome() instead.
    Recordset rs = cn.Query(sql);
    QStringList rows;
    while (!rs.Eof()) {
        QStringList fields;
        // Null needs its own mark because an empty text gives an empty field. Even so, a result
        // with no rows and a single row holding one empty text both come out as an empty string.
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).Text());
        rows << fields.join(u'\t');
        rs.MoveNext();
    }
    return rows.join(u'\n');
}

// These are SQL Server statements, so loading them already runs the translation: dates come as
// '2001-02-03', '1980/03/05', '95/03/01' and '19751231', and the text '0' goes into an int column.
// Expected rows all over the tests are worked out from this data, down to the trailing blank of
// 'ABD ' and the leading one of ' 7', so a changed row has to be followed through them.
const char* const kFixture[] = {
    "CREATE TABLE CF_CUST (STORE_NO varchar(6) NOT NULL, CUST_KEY bigint NOT NULL, KANA_MEI varchar(40),"
    " NAME nvarchar(40), SEX int, BIRTH_DT datetime, DATA_FLG int, CODE varchar(4), TEL varchar(20), AMT money,"
    " CONSTRAINT PK_CF_CUST PRIMARY KEY CLUSTERED (CUST_KEY)) ON [PRIMARY]",
    // Rows go in out of key order: reads without ORDER BY must still come in key order.
    "INSERT INTO CF_CUST VALUES ('002', 3, 'スズキ イチロウ', N'鈴木 一郎', 1, '2001-02-03', 2, '12', NULL, NULL)",
    "INSERT INTO CF_CUST VALUES ('001', 1, 'ﾀﾅｶ ﾊﾅｺ', N'田中 花子', 2, '1980/03/05', 0, '001', '090-1234-5678', 1200.5)",
    "INSERT INTO CF_CUST VALUES ('002', 5, 'ABD ', 'x', 2, '95/03/01', 9, ' 7', '045-111-1234', 50.25)",
    "INSERT INTO CF_CUST (STORE_NO, CUST_KEY, KANA_MEI, NAME, SEX, BIRTH_DT, DATA_FLG, CODE, TEL, AMT)"
    " VALUES ('001', 2, 'たなか たろう', N'田中 太郎', 1, '19751231', '0', '002', '03-3333-1234', 0)",
    "INSERT INTO CF_CUST VALUES ('001', 4, 'abc', N'O''Neil -- ; x', NULL, NULL, 0, '7', '1234', 300);",
    "CREATE TABLE CF_SALE (SALE_KEY bigint NOT NULL, LINE_NO smallint NOT NULL, CUST_KEY bigint, GOODS_KBN varchar(3),"
    " GOODS_NM nvarchar(40), SALE_DT datetime, S_TTL int, PRIMARY KEY (SALE_KEY, LINE_NO))",
    "INSERT INTO CF_SALE VALUES (13, 1, 3, '1', 'ｸﾘｰﾅｰ', '2014/12/31 23:59:59', 300)",
    "INSERT INTO CF_SALE VALUES (10, 2, 1, '002', 'ﾚﾝｽﾞ', '2015/04/01 10:20:30', 12000)",
    "INSERT INTO CF_SALE VALUES (10, 1, 1, '001', 'フレームA', '2015/04/01 10:20:30', 30000)",
    "INSERT INTO CF_SALE VALUES (11, 1, 2, '001', 'ふれーむB', '2015/03/31', 25000)",
    "INSERT INTO CF_SALE VALUES (12, 1, 1, '012', 'ケース', '20150402', 500)",
    "CREATE TABLE CF_ITEM (ITEM_CD varchar(3) NOT NULL PRIMARY KEY, ITEM_NM nvarchar(20))",
    "INSERT INTO CF_ITEM VALUES ('012', 'ケース')",
    "INSERT INTO CF_ITEM VALUES ('001', 'フレーム')",
    "INSERT INTO CF_ITEM VALUES ('002', 'レンズ')",
    "CREATE TABLE CF_RECEPT (RC_INQ_NO varchar(13) NOT NULL PRIMARY KEY, RC_RSV_FLG int)",
    "INSERT INTO CF_RECEPT VALUES ('11000', 1)",
    "INSERT INTO CF_RECEPT VALUES ('9999', 1)",
    "INSERT INTO CF_RECEPT VALUES ('ABC', 0)",
    "CREATE TABLE CF_NAME (K int NOT NULL PRIMARY KEY, NM varchar(20))",
    "INSERT INTO CF_NAME VALUES (1, 'ﾀﾅｶ')",
    "INSERT INTO CF_NAME VALUES (2, 'たなか')",
    "INSERT INTO CF_NAME VALUES (3, 'タナカ ')",
    "INSERT INTO CF_NAME VALUES (4, 'スズキ')",
    "INSERT INTO CF_NAME VALUES (5, 'ｽｽﾞｷ')",
    "INSERT INTO CF_NAME VALUES (6, 'サトウ')",
    "CREATE INDEX IX_CF_CUST_KANA ON CF_CUST (KANA_MEI)",
    // Texts searched for digits: ASCII, full-width, circled and superscript
    // digits, kana and kanji around them, blanks, lower case, a Null.
    "CREATE TABLE CF_TAIL (K int NOT NULL PRIMARY KEY, TX nvarchar(20))",
    "INSERT INTO CF_TAIL VALUES (1, '090-1234-5637')",
    "INSERT INTO CF_TAIL VALUES (2, N'０９０－１２３４－５６３７')",
    "INSERT INTO CF_TAIL VALUES (3, N'③7')",
    "INSERT INTO CF_TAIL VALUES (4, '3 7')",
    "INSERT INTO CF_TAIL VALUES (5, '37  ')",
    "INSERT INTO CF_TAIL VALUES (6, N'ﾀﾅｶ37')",
    "INSERT INTO CF_TAIL VALUES (7, N'鈴木３7')",
    "INSERT INTO CF_TAIL VALUES (8, 'abc-x')",
    "INSERT INTO CF_TAIL VALUES (9, NULL)",
    "INSERT INTO CF_TAIL VALUES (10, N'x²³7')",
    "INSERT INTO CF_TAIL VALUES (11, N'１２３４ー5')",
    "INSERT INTO CF_TAIL VALUES (12, N'ｱ4-')",
    "INSERT INTO CF_TAIL VALUES (13, N'3７ ')",
    "INSERT INTO CF_TAIL VALUES (14, '')",
    // One text in several forms: half-width and voiced half-width kana,
    // hiragana, full-width letters and digits, lower case, ideographic and
    // trailing blanks, compatibility characters.
    "CREATE TABLE CF_FORM (K int NOT NULL PRIMARY KEY, TX nvarchar(20))",
    "INSERT INTO CF_FORM VALUES (1, N'ｶﾞﾗｽ')",
    "INSERT INTO CF_FORM VALUES (2, N'ガラス')",
    "INSERT INTO CF_FORM VALUES (3, N'がらす')",
    "INSERT INTO CF_FORM VALUES (4, N'ｶﾞﾗｽ ')",
    "INSERT INTO CF_FORM VALUES (5, N'ＧＬＡＳＳ')",
    "INSERT INTO CF_FORM VALUES (6, 'glass')",
    "INSERT INTO CF_FORM VALUES (7, N'ｇｌａｓｓ')",
    "INSERT INTO CF_FORM VALUES (8, N'硝子　ケース')",
    "INSERT INTO CF_FORM VALUES (9, N'硝子 ケース')",
    "INSERT INTO CF_FORM VALUES (10, N'ガラス１')",
    "INSERT INTO CF_FORM VALUES (11, N'ガラス1')",
    "INSERT INTO CF_FORM VALUES (12, N'ｶﾞﾗｽ1')",
    "INSERT INTO CF_FORM VALUES (13, N'㍿')",
    "INSERT INTO CF_FORM VALUES (14, N'株式会社')",
    "INSERT INTO CF_FORM VALUES (15, N'ヴ')",
    "INSERT INTO CF_FORM VALUES (16, N'ｳﾞ')",
    "INSERT INTO CF_FORM VALUES (17, N'ゔ')",
    "INSERT INTO CF_FORM VALUES (18, N'硝子ケース')",
    // Hiragana with lower-case letters, and their katakana with full-width
    // capitals.
    "INSERT INTO CF_FORM VALUES (19, N'がらすcase')",
    "INSERT INTO CF_FORM VALUES (20, N'ガラスＣＡＳＥ')",
    // Hiragana between kanji and ASCII, in NFKC and not; a mark joining the
    // last hiragana.
    "INSERT INTO CF_FORM VALUES (21, N'補聴器 耳かけ 12345')",
    "INSERT INTO CF_FORM VALUES (22, N'補聴器 耳カケ 12345')",
    "INSERT INTO CF_FORM VALUES (23, N'補聴器　耳ｶｹ　１２３４５')",
    "INSERT INTO CF_FORM VALUES (24, N'か\u309Az')",
    "INSERT INTO CF_FORM VALUES (25, N'カ\u309AＺ')",
};

// The rows, or that the statement failed.
QString outcome(Connection& cn, const QString& sql)
{
    // Only a database error becomes a result; any other exception passes through and ends the
    // test.
    try {
        return rowsOf(cn, sql);
    } catch (const Platform::ComError&) {
        // Every error gives the same text, so the two paths agree when both fail, whatever their
        // messages say. A statement that fails on one path only shows up as a mismatch.
        return QStringLiteral("<failed>");
    }
}

// Runs each text through the connection's translation cache (each text
// twice, so that its shape is learnt) and, without it, on a connection of
// its own; both must give the same rows. Returns the mismatches.
QStringList cachedAgainstPlain(Connection& cn, const ShopTest::TestDb& db, const QStringList& texts)
{
    QStringList mismatches;
    QStringList plain;
    // The switch is not tied to one connection, so the plain results are gathered completely
    // before the cache is turned on again for the second half.
    Internal::useTranslationCache(false);
    {
        // The connection lives only in this block and is let go before the cached runs begin.
        const auto own = db.open();
        for (const QString& sql : texts) plain << outcome(*own, sql);
    }
    Internal::useTranslationCache(true);
    // In the second round each text follows the others of its shape, so a value of one text
    // wrongly kept in the cached statement of another changes the rows and is caught. A text that
    // differs in both rounds is listed twice.
    for (int round = 0; round < 2; ++round)
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // Paired by index with the plain result of the same text; the order of the texts must
            // be the same in both halves.
            const QString cached = outcome(cn, texts.at(i));
            if (cached != plain.at(i))
                mismatches << QStringLiteral("%1\n  cached: %2\n  plain:  %3").arg(texts.at(i), cached, plain.at(i));
        }
    return mismatches;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// to fill the table of the one it is named after. Most of them work on the one fixture in m_db, so
// a test that adds tables, functions or changed rows there takes them back at its end; later tests
// count on the fixture rows as loaded.
class tst_Conformance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void statements_data();
    void statements();
    void cachedShapesWithOtherValues_data();
    void cachedShapesWithOtherValues();
    void valuesThatChangeTheTranslation_data();
    void valuesThatChangeTheTranslation();
    void translationsHandedOnOnlyWhileTheTablesStay();
    void nullsInOtherPlacesShareOneShape();
    void numbersOfEitherSignAndKindShareOneShape();
    void changes();
    void copiesAndRenumbering();
    void procedureCallWithReturnValue();
    void aProcedureRunsItsEnginesBodyOrTheDatabasesOwnFunction();
    void failuresLeaveTheConnectionUsable();
    void insertOfManyRowsInOneStatement();
    void countAliasReadUnderAnyCase();
    void prefixSearchUsesTheIndex();

private:
    // Null until initTestCase has run, and still null when there is no server to test against. The
    // tests use it unchecked, which holds because Qt Test does not run them after a skipped or
    // failed initTestCase.
    std::unique_ptr<ShopTest::TestDb> m_db;
};

void tst_Conformance::initTestCase()
{
    m_db = ShopTest::TestDb::forEngine(ShopTest::engineOfRun());
    // A skip inside initTestCase skips all the tests of the run, so without a server the result is
    // a skip and not a row of failures.
    if (!m_db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
    Connection& cn = m_db->connection();
    // The order of the array matters: each CREATE TABLE stands before the rows that go into it,
    // and the index on KANA_MEI is built over rows already there.
    for (const char* sql : kFixture) {
        try {
            cn.Execute(QString::fromUtf8(sql));
        } catch (const Platform::ComError& e) {
            // Returns at once, and a failed initTestCase keeps the tests from running on half a
            // fixture.
            QFAIL(qPrintable(QStringLiteral("%1\n  %2").arg(QString::fromUtf8(sql), e.Description())));
        }
    }
}

void tst_Conformance::cleanupTestCase()
{
    // Resetting an empty pointer does nothing, so this holds for a run without a database too.
    m_db.reset();
}

// The expected text is in the form rowsOf() builds: tab between fields, line break between rows.
// The table also feeds cachedShapesWithOtherValues, so a statement added here is run there with
// changed literals as well, and if it holds a literal it must also be one the cache can take.
void tst_Conformance::statements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    // ISNULL
    QTest::newRow("isnull number") << "SELECT CUST_KEY, ISNULL(SEX, 0) AS SEX FROM CF_CUST"
                                   << "1\t2\n2\t1\n3\t1\n4\t0\n5\t2";
    // The leading tab is the empty text of the first field; a Null left in place would read
    // <null>. Customer 3 has neither a telephone number nor an amount.
    QTest::newRow("isnull text is empty, not null") << "SELECT ISNULL(TEL, '') AS TEL, ISNULL(AMT, 0) FROM CF_CUST WHERE CUST_KEY = 3"
                                                    << "\t0";
    // Customer 4 has no birth date and takes the default. Sorted as text, '12/31/9999' would come
    // before '1975/12/31'; it comes last only when the default is read as a date, month first.
    QTest::newRow("isnull date default sorts last")
        << "SELECT CUST_KEY, ISNULL(BIRTH_DT,'12/31/9999') AS BD FROM CF_CUST ORDER BY BD"
        << "2\t1975/12/31\n1\t1980/03/05\n5\t1995/03/01\n3\t2001/02/03\n4\t9999/12/31";
    // Dates compare as dates whatever the literal's shape
    QTest::newRow("date column against yyyymmdd") << "SELECT COUNT(*) AS CNT FROM CF_SALE WHERE SALE_DT < '20150401'" << "2";
    QTest::newRow("date equality with slashes") << "SELECT CUST_KEY FROM CF_CUST WHERE BIRTH_DT = '1980/03/05'" << "1";
    // Both lines of sale 10 are stamped 10:20:30 on the first of April and fall inside; sale 12,
    // at midnight on the second, lies one second past the upper end.
    QTest::newRow("date between with a stamp")
        << "SELECT SALE_KEY, LINE_NO FROM CF_SALE WHERE SALE_DT BETWEEN '2015/04/01' AND '2015/04/01 23:59:59'"
        << "10\t1\n10\t2";
    // A literal without a time means midnight, so these two spellings find sales 11 and 12, which
    // were stored without a time.
    QTest::newRow("date in list") << "SELECT SALE_KEY FROM CF_SALE WHERE SALE_DT IN ('2015/03/31', '20150402')" << "11\n12";
    QTest::newRow("convert datetime with a two-digit year")
        << "SELECT CUST_KEY FROM CF_CUST WHERE BIRTH_DT = CONVERT(datetime,'95/03/01')" << "5";
    // A stamp with a time shows it; one at midnight is shown as the day alone, as in the expected
    // rows further down.
    QTest::newRow("stamp read back") << "SELECT SALE_DT FROM CF_SALE WHERE SALE_KEY = 13" << "2014/12/31 23:59:59";
    QTest::newRow("getdate is a date") << "SELECT COUNT(*) FROM CF_SALE WHERE SALE_DT < GETDATE()" << "5";
    // CONVERT styles and string functions
    QTest::newRow("convert 111 and 112")
        << "SELECT CONVERT(VARCHAR,BIRTH_DT,111) AS B1, CONVERT(VARCHAR(10),BIRTH_DT,112) AS B2 FROM CF_CUST WHERE CUST_KEY IN (1, 4)"
        << "1980/03/05\t19800305\n<null>\t<null>";
    // Customer 1 gives 19800305 and customer 5 gives 19950301, inside both limits. Customer 2
    // falls below with 19751231, customer 3 is cut off by the year 2001, and customer 4 has a
    // Null, which meets no comparison.
    QTest::newRow("style 112 ranges")
        << "SELECT CUST_KEY FROM CF_CUST WHERE CONVERT(VARCHAR(10),BIRTH_DT,112) >= '19800101' AND LEFT(CONVERT(VARCHAR(10),BIRTH_DT,112),4) <= '2000'"
        << "1\n5";
    // Positions count from 1: of 1980/03/05 five characters from the sixth are 03/05, and the last
    // two are 05.
    QTest::newRow("substring and right of style 111")
        << "SELECT CUST_KEY, SUBSTRING(CONVERT(VARCHAR(10),BIRTH_DT,111),6,5) AS MD, RIGHT(CONVERT(VARCHAR(10),BIRTH_DT,111),2) AS D FROM CF_CUST WHERE BIRTH_DT IS NOT NULL"
        << "1\t03/05\t05\n2\t12/31\t31\n3\t02/03\t03\n5\t03/01\t01";
    // The numbers with flag 1 are '11000' and '9999'. Compared as texts '9999' would be the
    // maximum; as numbers it is 11000, and one more gives 11001. 'ABC' has flag 0 and must be
    // filtered out before the conversion, which would fail on it.
    QTest::newRow("next number from text numbers")
        << "SELECT CONVERT(VARCHAR(13),ISNULL(MAX(CONVERT(NUMERIC(13),RC_INQ_NO)),0) + 1) FROM CF_RECEPT WHERE RC_RSV_FLG = 1"
        << "11001";
    // MAX over no rows is Null, ISNULL turns it into 0, and the first number handed out is 1.
    QTest::newRow("next number with no rows")
        << "SELECT CONVERT(VARCHAR(13),ISNULL(MAX(CONVERT(NUMERIC(13),RC_INQ_NO)),0) + 1) FROM CF_RECEPT WHERE RC_RSV_FLG = 5"
        << "1";
    QTest::newRow("zero padding joined with +")
        << "SELECT ITEM_NM FROM CF_SALE, CF_ITEM WHERE Left('000',3 - len(LTRIM(convert(varchar(3),CF_SALE.LINE_NO))))+LTRIM(convert(varchar(3),CF_SALE.LINE_NO)) = CF_ITEM.ITEM_CD AND CF_SALE.SALE_KEY = 10"
        << "フレーム\nレンズ";
    // 'ABD ' counts 3 because the trailing blank is ignored, while ' 7' counts 2 because a leading
    // blank is not. The added bar makes the trimmed ends visible.
    QTest::newRow("len ignores trailing blanks")
        << "SELECT LEN(KANA_MEI), LEN(CODE), LTRIM(CODE) + '|', RTRIM(KANA_MEI) + '|' FROM CF_CUST WHERE CUST_KEY = 5"
        << "3\t2\t7|\tABD|";
    QTest::newRow("right and like") << "SELECT CUST_KEY FROM CF_CUST WHERE right(TEL, 4) LIKE '%1234%'" << "2\n4\n5";
    QTest::newRow("text + Null is Null") << "SELECT CUST_KEY, TEL + '-x' FROM CF_CUST WHERE CUST_KEY IN (3, 4)"
                                         << "3\t<null>\n4\t1234-x";
    // A text beside a number is converted and added: '1' + 1 is 2, and the code '12' of customer 3
    // gives 13, not '121'.
    QTest::newRow("text + number adds") << "SELECT '1' + 1, CODE + 1 FROM CF_CUST WHERE CUST_KEY = 3" << "2\t13";
    // Customer 4 has a Null in SEX, which equals neither 1 nor 2, so the ELSE gives an empty text.
    QTest::newRow("case") << "SELECT CUST_KEY, (CASE SEX WHEN 1 THEN '男' WHEN 2 THEN '女' ELSE '' END) SEXNAME FROM CF_CUST"
                          << "1\t女\n2\t男\n3\t男\n4\t\n5\t女";
    // The shop collation
    QTest::newRow("like: half-width kana prefix finds hiragana")
        << "SELECT CUST_KEY FROM CF_CUST WHERE KANA_MEI LIKE 'ﾀﾅｶ%'" << "1\n2";
    // One or two digits anywhere: found in the text's key whatever the
    // width or form of the digits, in the text or in the pattern.
    QTest::newRow("like: two digits anywhere")
        << "SELECT K FROM CF_TAIL WHERE TX LIKE '%37%'" << "1\n2\n3\n5\n6\n7\n10\n13";
    // The same rows as with ASCII digits in the pattern. Row 3 matches through its circled 3 and
    // row 10 through its superscript 3; row 4 does not, because a blank stands between its digits.
    QTest::newRow("like: two full-width digits anywhere")
        << "SELECT K FROM CF_TAIL WHERE TX LIKE '%３７%'" << "1\n2\n3\n5\n6\n7\n10\n13";
    // Eight rows match and five do not, which makes 13 of 14: the Null of row 9 is in neither
    // result. The empty text of row 14 does count as not matching.
    QTest::newRow("not like: two digits anywhere")
        << "SELECT K FROM CF_TAIL WHERE TX NOT LIKE '%37%'" << "4\n8\n11\n12\n14";
    // The full-width hyphen of row 2 counts as a hyphen. Row 11 has a long vowel mark after its 4,
    // which is a different character, and stays out.
    QTest::newRow("like: a digit and a hyphen anywhere")
        << "SELECT K FROM CF_TAIL WHERE TX LIKE '%4-%'" << "1\n2\n12";
    // The cut comes before the search: '3 7' leaves ' 7', '37  ' leaves two blanks and row 13
    // leaves its 7 and a blank, so none of the three is found, although two of them match '%37%'
    // as whole texts.
    QTest::newRow("like: one digit anywhere in a tail")
        << "SELECT K FROM CF_TAIL WHERE RIGHT(TX, 2) LIKE '%3%'" << "1\n2\n3\n6\n7\n10";
    // For the Null of row 9 both conditions are unknown, and with no ELSE the result is Null.
    // Writing the second test as a plain negation of the first that yields 0 would be wrong there.
    QTest::newRow("like: two digits anywhere, as a value")
        << "SELECT K, CASE WHEN TX LIKE '%37%' THEN 1 WHEN TX NOT LIKE '%37%' THEN 0 END FROM CF_TAIL WHERE K IN (1, 4, 9)"
        << "1\t1\n4\t0\n9\t<null>";
    // A.K < B.K lists each pair once. Rows 1 to 4 are one word in four spellings and give six
    // pairs. Row 18 appears in none: it lacks the blank that rows 8 and 9 have in the middle, and
    // only trailing blanks are ignored.
    QTest::newRow("equality: one text in each of its forms")
        << "SELECT A.K, B.K FROM CF_FORM A JOIN CF_FORM B ON A.TX = B.TX AND A.K < B.K ORDER BY A.K, B.K"
        << "1\t2\n1\t3\n1\t4\n2\t3\n2\t4\n3\t4\n5\t6\n5\t7\n6\t7\n8\t9\n10\t11\n10\t12\n11\t12\n13\t14\n"
           "15\t16\n15\t17\n16\t17\n19\t20\n21\t22\n21\t23\n22\t23\n24\t25";
    // The first pattern itself mixes hiragana with half-width kana and must still find every
    // spelling. Row 18 is left out again, since the blank inside the second pattern has to be
    // matched.
    QTest::newRow("like: a part of a text in each of its forms")
        << "SELECT K FROM CF_FORM WHERE TX LIKE N'%らｽ%' OR TX LIKE N'%子 ケ%' OR TX LIKE N'%ケ 1%'"
        << "1\n2\n3\n4\n8\n9\n10\n11\n12\n19\n20\n21\n22\n23";
    // The underscore stands for exactly one character, so '0_2' takes 002 and 012; the class [x]
    // matches no item and adds nothing.
    QTest::newRow("like: underscore and class") << "SELECT ITEM_CD FROM CF_ITEM WHERE ITEM_CD LIKE '0_2' OR ITEM_CD LIKE '[x]%'"
                                                << "002\n012";
    QTest::newRow("equality ignores width, case and trailing blanks")
        << "SELECT CUST_KEY FROM CF_CUST WHERE KANA_MEI = 'ａｂｄ' OR KANA_MEI = 'ABC'" << "4\n5";
    QTest::newRow("kana compare as one") << "SELECT GOODS_NM FROM CF_SALE WHERE GOODS_NM = 'フレームb'" << "ふれーむB";
    // The blank after the shared first name sorts first, and then た comes before ハ, so customer 2
    // precedes customer 1 although one is written in hiragana and the other in half-width kana.
    QTest::newRow("order by kana ignores width and kana kind")
        << "SELECT CUST_KEY FROM CF_CUST ORDER BY KANA_MEI" << "4\n5\n3\n2\n1";
    QTest::newRow("Japanese text equality") << "SELECT CUST_KEY FROM CF_CUST WHERE NAME = '田中 花子'" << "1";
    QTest::newRow("quotes and comment marks inside a literal")
        << "SELECT CUST_KEY FROM CF_CUST WHERE NAME = N'O''Neil -- ; x'" << "4";
    // Names 1, 2 and 3 are one group and names 4 and 5 another. The hiragana spelling stands for
    // its group because it has the lowest code points of the three.
    QTest::newRow("group by kana groups spellings as one")
        << "SELECT NM, COUNT(*) FROM CF_NAME GROUP BY NM ORDER BY NM" << "サトウ\t1\nスズキ\t2\nたなか\t3";
    // The sub-query yields one spelling per group, and the join has to find the other spellings
    // from it: the single row for names 1 to 3 must join to all three. Name 6 occurs once and is
    // dropped by HAVING.
    QTest::newRow("duplicate names found across spellings")
        << "SELECT CB.K FROM CF_NAME CB INNER JOIN (SELECT NM KANA FROM CF_NAME GROUP BY NM Having Count(NM) > 1) DL ON CB.NM = DL.KANA ORDER BY CB.NM, CB.K"
        << "4\n5\n1\n2\n3";
    // Implicit conversions between text and numbers
    QTest::newRow("text column against a number") << "SELECT CUST_KEY FROM CF_CUST WHERE CODE = 7" << "4\n5";
    // 001 and 002 are the numbers 1 and 2, and the text column is compared as numbers with them,
    // so the codes '001' and '002' match by value and not by their look.
    QTest::newRow("text column against a number list") << "SELECT CUST_KEY FROM CF_CUST WHERE CODE IN (001,002)" << "1\n2";
    QTest::newRow("number column against text") << "SELECT COUNT(*) FROM CF_CUST WHERE DATA_FLG = '0'" << "3";
    // TOP and the order of "the first row"
    QTest::newRow("top with ties broken by the key")
        << "SELECT TOP 2 SALE_KEY, LINE_NO FROM CF_SALE ORDER BY SALE_DT DESC" << "12\t1\n10\t1";
    QTest::newRow("first row in key order") << "SELECT TOP 1 CUST_KEY FROM CF_CUST WHERE STORE_NO = '001'" << "1";
    // The rows were inserted in the order 3, 1, 5, 2, 4, so the expected order can only come from
    // the primary key.
    QTest::newRow("plain select in key order") << "SELECT CUST_KEY FROM CF_CUST" << "1\n2\n3\n4\n5";
    QTest::newRow("join in the first table's key order")
        << "SELECT S.SALE_KEY, S.LINE_NO FROM CF_SALE S INNER JOIN CF_CUST C ON C.CUST_KEY = S.CUST_KEY WHERE C.STORE_NO = '001'"
        << "10\t1\n10\t2\n11\t1\n12\t1";
    // Statement shapes
    QTest::newRow("keyword glued to a number") << "SELECT CUST_KEY FROM CF_CUST WHERE SEX = 2ORDER BY CUST_KEY DESC" << "5\n1";
    QTest::newRow("literal glued to a keyword") << "SELECT ITEM_NM FROM CF_ITEM WHERE ITEM_CD = '002'ORDER BY ITEM_CD" << "レンズ";
    QTest::newRow("trailing semicolon") << "SELECT ITEM_NM FROM CF_ITEM WHERE ITEM_CD = '012'; " << "ケース";
    QTest::newRow("count as CNT") << "Select Count(*) As CNT From CF_CUST Where DATA_FLG <> 2" << "4";
    QTest::newRow("union ordered by a text column")
        << "SELECT CUST_KEY AS K, KANA_MEI AS KANA FROM CF_CUST WHERE SEX = 1 Union SELECT CUST_KEY, KANA_MEI FROM CF_CUST WHERE SEX = 2 ORDER BY KANA, K"
        << "5\tABD \n3\tスズキ イチロウ\n2\tたなか たろう\n1\tﾀﾅｶ ﾊﾅｺ";
    // The first half gives customers 2 and 3, the second 3 and 5; UNION keeps customer 3 once,
    // hence 3 and not 4.
    QTest::newRow("count of a derived union")
        << "SELECT COUNT(*) FROM (SELECT CUST_KEY FROM CF_CUST WHERE SEX = 1 UNION SELECT CUST_KEY FROM CF_CUST WHERE STORE_NO = '002') AS COUNTTBL"
        << "3";
    // Customer 1 has 30000, 12000 and 500, together 42500. Customer 4 has no sale, so the SUM is
    // Null and ISNULL makes it 0.
    QTest::newRow("correlated subquery")
        << "SELECT C.CUST_KEY, (SELECT ISNULL(SUM(S.S_TTL),0) FROM CF_SALE S WHERE S.CUST_KEY = C.CUST_KEY) AS TTL FROM CF_CUST C WHERE C.STORE_NO = '001'"
        << "1\t42500\n2\t25000\n4\t0";
    QTest::newRow("select without from") << "SELECT (SELECT COUNT(*) FROM CF_SALE) AS A, (SELECT MAX(S_TTL) FROM CF_SALE) B"
                                         << "5\t30000";
    QTest::newRow("names of another database")
        << "SELECT MizarADD.Pelion.CF_ITEM.ITEM_NM FROM MizarADD.Pelion.CF_ITEM WHERE ITEM_CD = '002'" << "レンズ";
    QTest::newRow("locking hint and brackets") << "SELECT [ITEM_NM] FROM [CF_ITEM] WITH (NOLOCK) WHERE [ITEM_CD] = N'001'"
                                               << "フレーム";
    // Customer 2 reaches item '001' through sale 11. Customer 3 has a sale whose code is '1', a
    // different text from '001', so the inner join finds no item; customer 4 has no sale at all.
    // Both must stay in the result with Null.
    QTest::newRow("nested left join")
        << "SELECT C.CUST_KEY, I.ITEM_NM FROM CF_CUST C LEFT JOIN (CF_SALE S LEFT JOIN CF_ITEM I ON (S.GOODS_KBN = I.ITEM_CD)) ON (C.CUST_KEY = S.CUST_KEY) WHERE C.CUST_KEY IN (2, 3, 4)"
        << "2\tフレーム\n3\t<null>\n4\t<null>";
    // Aggregates keep the column's type: dates stay dates, Nulls do not count
    QTest::newRow("count, max and min of a date column")
        << "SELECT COUNT(BIRTH_DT) B_COUNT,MAX(BIRTH_DT) MX ,MIN(BIRTH_DT) MN FROM CF_CUST" << "4\t2001/02/03\t1975/12/31";
    // The result must still be read as dates: midnight stamps appear without a time. Sale 13, the
    // oldest, belongs to customer 3 and is outside the list.
    QTest::newRow("extremes of stamps over a key list")
        << "SELECT MIN(SALE_DT) A, MAX(SALE_DT) B FROM CF_SALE WHERE CUST_KEY IN(1,2) " << "2015/03/31\t2015/04/02";
    QTest::newRow("grouped maximum read by position")
        << "SELECT  CUST_KEY,MAX(LINE_NO)  FROM CF_SALE  WHERE  SALE_KEY >= 10 GROUP  BY CUST_KEY " << "1\t2\n2\t1\n3\t1";
    QTest::newRow("having on a sum")
        << "SELECT CUST_KEY, SUM(S_TTL) FROM CF_SALE GROUP BY CUST_KEY HAVING SUM(S_TTL) >= 25000 ORDER BY CUST_KEY"
        << "1\t42500\n2\t25000";
    // Null tests, lists and sub-queries
    QTest::newRow("is null or zero") << "SELECT CUST_KEY FROM CF_CUST WHERE ( SEX IS NULL OR SEX = 0 ) " << "4";
    // The zero of customer 2 and the Null of customer 3 are both left out. The remaining three
    // sort by store downwards first, so customer 5 of store 002 leads.
    QTest::newRow("is not null and positive")
        << "SELECT CUST_KEY FROM CF_CUST WHERE (AMT IS NOT NULL and AMT > 0 ) order by STORE_NO DESC,CUST_KEY DESC"
        << "5\n4\n1";
    QTest::newRow("is Null spelt mixed") << "SELECT SALE_KEY FROM CF_SALE WHERE CUST_KEY = 1 AND GOODS_NM is Null " << "";
    QTest::newRow("not in") << "SELECT ITEM_CD FROM CF_ITEM WHERE ITEM_CD NOT IN ('001','012')" << "002";
    // Customer 1 bought goods spelt in katakana and customer 2 the same word in hiragana; the
    // half-width prefix must find both inside the sub-query.
    QTest::newRow("in a distinct sub-query by kana prefix")
        << "SELECT CUST_KEY FROM CF_CUST WHERE CF_CUST.CUST_KEY IN (SELECT DISTINCT CUST_KEY FROM CF_SALE WHERE GOODS_NM LIKE 'ﾌﾚｰﾑ%')"
        << "1\n2";
    // The second character must be 4 to 9: 090 and 045 qualify, 03 does not, and '1234' fails on
    // its first character.
    QTest::newRow("like with a range") << "SELECT CUST_KEY FROM CF_CUST WHERE TEL LIKE '0[4-9]%'" << "1\n5";
    QTest::newRow("parenthesised column and value")
        << "SELECT (STORE_NO) STORE_NO, (NAME) NM FROM CF_CUST WHERE CUST_KEY = (4) " << "001\tO'Neil -- ; x";
    QTest::newRow("number column against a leading zero") << "SELECT CUST_KEY FROM CF_CUST WHERE SEX = 02" << "1\n5";
    // The months are compared as two-character texts: 03 and 12 are inside the limits, the 02 of
    // customer 3 is below, and the Null of customer 4 matches neither side.
    QTest::newRow("month of style 112")
        << "SELECT CUST_KEY FROM CF_CUST WHERE  ( SUBSTRING(CONVERT(VARCHAR(10),BIRTH_DT,112),5,2) >= '03'  AND SUBSTRING(CONVERT(VARCHAR(10),BIRTH_DT,112),5,2) <= '12') "
        << "1\n2\n5";
    // Sale 12 lies exactly on the bound. Compared as texts, '2015/4/2' would sort after
    // '2015/04/02' and nothing would be found.
    QTest::newRow("date against unpadded parts") << "SELECT SALE_KEY FROM CF_SALE WHERE SALE_DT >= '2015/4/2'" << "12";
    QTest::newRow("date against a two-digit year") << "SELECT CUST_KEY FROM CF_CUST WHERE BIRTH_DT >= '80/03/05'" << "1\n3\n5";
    // '49/12/31' reads as 2049 and '50/01/01' as 1950, so all four known birth dates lie between
    // them. With both years in one century the range would be empty.
    QTest::newRow("two-digit years up to 49 are this century")
        << "SELECT COUNT(*) FROM CF_CUST WHERE BIRTH_DT < '49/12/31' AND BIRTH_DT > '50/01/01'" << "4";
    // The star gives the seven columns of the first table, then the two of the second, and the
    // named column follows once more: ten fields, the last two with the same value.
    QTest::newRow("select star with a joined column")
        << "SELECT *, CF_ITEM.ITEM_NM FROM CF_SALE INNER JOIN CF_ITEM ON CF_SALE.GOODS_KBN = CF_ITEM.ITEM_CD WHERE SALE_KEY = 10"
        << "10\t1\t1\t001\tフレームA\t2015/04/01 10:20:30\t30000\t001\tフレーム\tフレーム\n"
           "10\t2\t1\t002\tﾚﾝｽﾞ\t2015/04/01 10:20:30\t12000\t002\tレンズ\tレンズ";
    QTest::newRow("top 1 star") << "SELECT TOP 1 *  FROM CF_ITEM" << "001\tフレーム";
    // The first sort key is the alias of an expression, not a column. Within customer 1 the newest
    // sale, 12, comes first, then the two lines of sale 10, tied on their stamp and settled by
    // LINE_NO.
    QTest::newRow("order by an alias of a date default, then descending stamps")
        << "SELECT ISNULL(C.BIRTH_DT,'12/31/9999') AS CUSTBD, C.CUST_KEY, S.SALE_KEY FROM CF_CUST C LEFT JOIN CF_SALE S ON C.CUST_KEY = S.CUST_KEY"
           " WHERE C.STORE_NO = '001' ORDER BY CUSTBD,C.CUST_KEY,S.SALE_DT DESC,S.LINE_NO "
        << "1975/12/31\t2\t11\n1980/03/05\t1\t12\n1980/03/05\t1\t10\n1980/03/05\t1\t10\n9999/12/31\t4\t<null>";
    QTest::newRow("money without trailing zeros") << "SELECT AMT FROM CF_CUST WHERE CUST_KEY IN (1, 5)" << "1200.5\n50.25";
    // Null sorts below every value: first ascending, last descending
    QTest::newRow("null dates first ascending") << "SELECT CUST_KEY FROM CF_CUST ORDER BY BIRTH_DT" << "4\n2\n1\n5\n3";
    // A Null ranked highest would put customer 4 here, without a date; ranked lowest, it comes
    // last in a descending sort and the real newest date wins.
    QTest::newRow("top 1 descending gives the newest date")
        << "SELECT TOP 1 CUST_KEY, BIRTH_DT FROM CF_CUST ORDER BY BIRTH_DT DESC" << "3\t2001/02/03";
    QTest::newRow("null texts last descending") << "SELECT CUST_KEY FROM CF_CUST ORDER BY TEL DESC" << "4\n1\n5\n2\n3";
    QTest::newRow("null numbers first by position")
        << "SELECT CUST_KEY, SEX FROM CF_CUST ORDER BY 2, 1" << "4\t<null>\n2\t1\n3\t1\n1\t2\n5\t2";
    // The collation in duplicates, groups and extremes: one row per set of
    // equal spellings, showing the lowest spelling in binary order
    QTest::newRow("distinct texts under the collation") << "SELECT DISTINCT NM FROM CF_NAME" << "サトウ\nスズキ\nたなか";
    // K / 4 divides whole: names 1 to 3 give 0 and names 4 to 6 give 1. A fraction kept here would
    // give six different rows instead of three.
    QTest::newRow("distinct with another column")
        << "SELECT DISTINCT NM, K / 4 AS Q FROM CF_NAME ORDER BY Q, NM" << "たなか\t0\nサトウ\t1\nスズキ\t1";
    QTest::newRow("count of distinct texts")
        << "SELECT COUNT(DISTINCT NM), COUNT(DISTINCT LTRIM(NM)), COUNT(NM) FROM CF_NAME" << "3\t3\t6";
    QTest::newRow("union removes equal spellings")
        << "SELECT NM FROM CF_NAME WHERE K <= 2 UNION SELECT NM FROM CF_NAME WHERE K >= 3" << "サトウ\nスズキ\nたなか";
    // Names 1 and 2 from the first half and 2 to 6 from the second: seven rows, name 2 counted
    // twice.
    QTest::newRow("union all keeps them")
        << "SELECT COUNT(*) FROM (SELECT NM FROM CF_NAME WHERE K <= 2 UNION ALL SELECT NM FROM CF_NAME WHERE K >= 2) AS U" << "7";
    // The second half sends the same row once for each of the three items, in half-width kana. All
    // three fall together with the name from the first half, whose full-width spelling has the
    // lower code points and is the one shown.
    QTest::newRow("union of texts and numbers ordered")
        << "SELECT NM AS N, K / 10 AS Z FROM CF_NAME UNION SELECT 'ｻﾄｳ', 0 FROM CF_ITEM ORDER BY Z, N"
        << "サトウ\t0\nスズキ\t0\nたなか\t0";
    // In half-width kana the voiced mark is a character of its own, so two characters of name 5
    // leave it off, while name 4 keeps it as part of its second character. Names 4 and 5, equal as
    // a whole, therefore form two groups here.
    QTest::newRow("group by a text expression")
        << "SELECT LEFT(NM, 2) AS P, COUNT(*) FROM CF_NAME GROUP BY LEFT(NM, 2)" << "サト\t1\nｽｽ\t1\nスズ\t1\nたな\t3";
    QTest::newRow("min and max of texts") << "SELECT MIN(NM), MAX(NM) FROM CF_NAME" << "サトウ\tたなか";
    // By code points 'ABD ' would be below 'abc', as capitals come first; with case ignored abc is
    // the minimum.
    QTest::newRow("min ignores case") << "SELECT MIN(KANA_MEI), MAX(RTRIM(CODE)) FROM CF_CUST" << "abc\t7";
    QTest::newRow("grouped extremes")
        << "SELECT STORE_NO, MIN(KANA_MEI), MAX(KANA_MEI) FROM CF_CUST GROUP BY STORE_NO"
        << "001\tabc\tﾀﾅｶ ﾊﾅｺ\n002\tABD \tスズキ イチロウ";
    // One spelling comes out of the sub-query and must match all three spellings of the name in
    // the outer table.
    QTest::newRow("in a text sub-query") << "SELECT K FROM CF_NAME WHERE NM IN (SELECT NM FROM CF_NAME WHERE K = 2)" << "1\n2\n3";
    // The two spellings from the sub-query stand for names 1 to 3 and for names 4 and 5, so only
    // name 6 is left.
    QTest::newRow("not in a text sub-query")
        << "SELECT K FROM CF_NAME WHERE NM NOT IN (SELECT NM FROM CF_NAME WHERE K IN (1, 5))" << "6";
    QTest::newRow("expression in a text sub-query")
        << "SELECT CUST_KEY FROM CF_CUST WHERE LEFT(KANA_MEI, 3) IN (SELECT NM FROM CF_NAME WHERE K = 1)" << "1\n2";
    // CONVERT to a text type takes its length: Shift-JIS bytes for
    // varchar, never splitting a character; characters for nvarchar; char
    // filled with blanks
    QTest::newRow("convert cuts to the length")
        << "SELECT CONVERT(VARCHAR(3), NAME) + '|', CONVERT(NVARCHAR(3), NAME) + '|', CONVERT(CHAR(6), CODE) + '|',"
           " CAST(KANA_MEI AS VARCHAR(5)) + '|', CONVERT(VARCHAR(3), 'あいう') FROM CF_CUST WHERE CUST_KEY = 1"
        << "田|\t田中 |\t001   |\tﾀﾅｶ ﾊ|\tあ";
    // Customer 1 takes the literal '%1%2', four characters and so not cut. It looks like the place
    // markers of QString::arg, and a translation assembled with arg could replace parts of it.
    // Customer 3 has a Null number, falls to the ELSE and stays Null.
    QTest::newRow("convert cut of a text holding percent signs")
        << "SELECT CONVERT(VARCHAR(6), CASE WHEN TEL LIKE '%1%' THEN '%1%2' ELSE TEL END) FROM CF_CUST WHERE CUST_KEY IN (1, 3)"
        << "%1%2\n<null>";
    // Each of the two characters takes two bytes, so a cut at four leaves exactly the family name,
    // which customers 1 and 2 share.
    QTest::newRow("convert cut compares by its result")
        << "SELECT CUST_KEY FROM CF_CUST WHERE CONVERT(VARCHAR(4), NAME) = '田中'" << "1\n2";
    // Division: a decimal keeps its fraction, whole numbers divide whole
    QTest::newRow("decimal column divided")
        << "SELECT AMT / 8, S_TTL / 7 FROM CF_CUST, CF_SALE WHERE CF_CUST.CUST_KEY = 4 AND SALE_KEY = 13" << "37.5\t42";
    // The amounts are 0 and 300; 300 / 16 keeps its fraction as 18.75, where whole numbers would
    // give 18.
    QTest::newRow("sum of decimals divided")
        << "SELECT SUM(AMT) / 16 FROM CF_CUST WHERE CUST_KEY IN (2, 4)" << "18.75";
    // A prefix search keeps the collation's meaning (and is served by the
    // index on the column: see prefixSearchUsesTheIndex)
    QTest::newRow("like prefix ignores case and width")
        << "SELECT CUST_KEY FROM CF_CUST WHERE KANA_MEI LIKE 'Ａb%'" << "4\n5";
    // After the prefix and the blank, one character is free and the next must be ﾛ. Customer 2 has
    // it; customer 1 has ﾅ in that place.
    QTest::newRow("like prefix with a blank and an underscore")
        << "SELECT CUST_KEY FROM CF_CUST WHERE KANA_MEI LIKE 'ﾀﾅｶ _ﾛ%'" << "2";
    QTest::newRow("like prefix of a joined table")
        << "SELECT S.SALE_KEY FROM CF_SALE S INNER JOIN CF_CUST C ON C.CUST_KEY = S.CUST_KEY WHERE C.KANA_MEI LIKE 'たなか%'"
        << "10\n10\n11\n12";
}

void tst_Conformance::statements()
{
    // The names given to QFETCH must be the column names declared in statements_data().
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    Connection& cn = m_db->connection();
    QString got;
    try {
        got = rowsOf(cn, sql);
    } catch (const Platform::ComError& e) {
        // The translated text goes into the message because the failure usually lies in what was
        // sent, not in the statement of the table.
        QFAIL(qPrintable(QStringLiteral("%1\n  sent: %2").arg(e.Description(), cn.Translate(sql))));
    }
    // Printed before the comparison, since a failing QCOMPARE leaves the function at once.
    if (got != expected) qWarning().noquote() << "sent:" << cn.Translate(sql);
    QCOMPARE(got, expected);
}

// The statements again, each with other values of the same kinds, through
// the translation cache and without it.
void tst_Conformance::cachedShapesWithOtherValues_data()
{
    // The expected column comes along but is not read: with changed values the plain translation
    // is the reference, not a written result.
    statements_data();
}

void tst_Conformance::cachedShapesWithOtherValues()
{
    QFETCH(QString, sql);
    // The first text teaches the shape; the next ones change all literals, then texts only, then
    // numbers only, and the first comes back at the end to show that the others left its entry
    // intact. A changed value may be senseless, such as '20150400' for a date: the two paths then
    // have to agree on whatever comes of it.
    const QStringList texts = {sql,
                               otherValues(sql, 1, true, true),
                               otherValues(sql, 9, true, false),
                               otherValues(sql, 2, false, true),
                               sql};
    // The counter runs on for the whole process, so only the difference across these runs tells
    // anything.
    const qint64 hits = Internal::translationCacheHits();
    const QStringList mismatches = cachedAgainstPlain(m_db->connection(), *m_db, texts);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));
    // A statement with values comes from the cache the second time at least.
    static const QRegularExpression value(QStringLiteral("'|(?<![\\w.])\\d"));
    // Without this check a cache that refused every shape would pass, as both paths would then
    // translate afresh. The test applies to statements with a quote or a digit outside a name;
    // "SELECT CUST_KEY FROM CF_CUST" has neither and is not held to it.
    if (sql.contains(value)) QVERIFY(Internal::translationCacheHits() > hits);
}

// Literals whose values the translation reads: texts of one shape that
// must each be translated for their own values.
void tst_Conformance::valuesThatChangeTheTranslation_data()
{
    QTest::addColumn<QStringList>("texts");
    // Puts each value into the same statement in place of %1. A value may be several literals or
    // no literal at all, and its own percent signs are left alone, since the single arg call does
    // not look at the inserted text again.
    auto row = [](const char* name, const char* shape, std::initializer_list<const char*> values) {
        QStringList texts;
        for (const char* v : values) texts << QString::fromUtf8(shape).arg(QString::fromUtf8(v));
        QTest::newRow(name) << texts;
    };
    // The wildcard's place decides the kind of search: a fixed prefix, a match anywhere, no
    // wildcard, a class, or an empty pattern. A translation made for one of them must not be
    // reused for another.
    row("like prefix or not", "SELECT CUST_KEY FROM CF_CUST WHERE KANA_MEI LIKE %1",
        {"'ﾀﾅｶ%'", "'%ﾅｶ%'", "'ABD'", "'ａ%'", "'[s]%'", "''"});
    // '1995/02/29' does not exist, as 1995 is no leap year, and 'x' is no date. These stand among
    // good dates so that a shape learnt from a good one is not used for them unless the plain path
    // agrees.
    row("date literals of every spelling", "SELECT CUST_KEY FROM CF_CUST WHERE BIRTH_DT >= %1",
        {"'1980/03/05'", "'19800305'", "'80/3/5'", "'2001-02-03 00:00:01'", "''", "'x'", "'1995/02/29'"});
    row("dates of a range", "SELECT SALE_KEY FROM CF_SALE WHERE SALE_DT BETWEEN %1 AND '2015/12/31'",
        {"'2015/04/01'", "'20150331 10:00'", "'15/4/2'"});
    row("number held in a text", "SELECT COUNT(*) FROM CF_CUST WHERE DATA_FLG = %1", {"'0'", "'2'", "' 9'", "'x'", "'1.0'"});
    // The look of the literal decides what the + means. '1' + SEX is an addition, giving 2 for
    // customers with a 1 there; 'a' is no number, and the last value is a number without quotes.
    row("text joined or added by its look", "SELECT CUST_KEY FROM CF_CUST WHERE %1 + SEX = 2", {"'1'", "'0'", "'a'", "1"});
    row("top n", "SELECT TOP %1 CUST_KEY FROM CF_CUST ORDER BY CUST_KEY DESC", {"1", "3", "(2)"});
    // The length counts Shift-JIS bytes. Four bytes hold the family name, two hold only its first
    // character, and six add the blank but not half of the next character; the trailing blank is
    // ignored, so four and six find the same customers.
    row("convert length", "SELECT CUST_KEY FROM CF_CUST WHERE CONVERT(VARCHAR(%1), NAME) = '田中'", {"4", "2", "6"});
    row("convert style", "SELECT CUST_KEY FROM CF_CUST WHERE CONVERT(VARCHAR(10), BIRTH_DT, %1) >= '1990'",
        {"111", "112", "999"});
    row("convert of a literal", "SELECT CUST_KEY FROM CF_CUST WHERE NAME >= CONVERT(VARCHAR(2), %1)", {"'田中'", "'O'", "'abc'"});
    // The comparison works on the collation form of the value: 'ａｂｄ' and 'abd  ' must both find
    // customer 5 and 'ABC' customer 4, so each bound text needs its own form and not the one first
    // learnt.
    row("collation keys", "SELECT CUST_KEY FROM CF_CUST WHERE KANA_MEI = %1", {"'ａｂｄ'", "'ABC'", "'ｽｽﾞｷ ｲﾁﾛｳ'", "'abd  '"});
    // Two literals change together here. Only "1, 4" finds a row, the number '1234' of customer 4.
    row("substring bounds", "SELECT CUST_KEY FROM CF_CUST WHERE SUBSTRING(TEL, %1) = '1234'", {"10, 4", "1, 4", "4, 4"});
    // 0300 is 300 and still finds customer 4 on the bound, while .5, 1e3 and -1 are spelt in ways
    // a scan for plain digits would split or miss.
    row("numbers of every spelling", "SELECT CUST_KEY FROM CF_CUST WHERE AMT >= %1", {"50.25", ".5", "1200.50", "1e3", "-1", "0300"});
    // The fallback decides whether customer 4, who has no birth date, passes: 9999 is after the
    // year 2000 and 1900 is not.
    row("isnull fallback", "SELECT CUST_KEY FROM CF_CUST WHERE ISNULL(BIRTH_DT, %1) > '2000/01/01'", {"'12/31/9999'", "'1900/01/01'"});
    row("in list of dates", "SELECT SALE_KEY FROM CF_SALE WHERE SALE_DT IN (%1)", {"'2015/03/31', '20150402'", "'2015/04/01 10:20:30', '2014/12/31 23:59:59'"});
    // These digits name columns of the result. Sent as parameters they would be mere constants and
    // sort nothing, so they have to stay in the text and keep the two orders apart.
    row("order by position", "SELECT CUST_KEY, SEX FROM CF_CUST WHERE CUST_KEY > 0 ORDER BY %1", {"2, 1", "1, 2"});
    // The literal is itself the first field of the row, so a value left over from another text is
    // visible directly. The last entry puts a column there, which is no literal and makes another
    // shape.
    row("literal in the select list", "SELECT %1, CUST_KEY FROM CF_CUST WHERE CUST_KEY = 1", {"'a'", "'b'", "3", "CUST_KEY"});
}

void tst_Conformance::valuesThatChangeTheTranslation()
{
    QFETCH(QStringList, texts);
    const QStringList mismatches = cachedAgainstPlain(m_db->connection(), *m_db, texts);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));
}

// A connection opened again takes up the translations of the engine
// connection it reuses, unless the tables changed since.
void tst_Conformance::translationsHandedOnOnlyWhileTheTablesStay()
{
    const QString find = QStringLiteral("SELECT K FROM CF_SHIFT WHERE V = %1");
    auto first = m_db->open();
    // Opened while the first is still in use, so the table can be changed later without going
    // through the connection whose translations are under test.
    const auto other = m_db->open();
    first->Execute(QStringLiteral("CREATE TABLE CF_SHIFT (K int NOT NULL PRIMARY KEY, V varchar(20))"));
    first->Execute(QStringLiteral("INSERT INTO CF_SHIFT VALUES (1, '2015/4/1')"));
    // Three texts of one shape, enough for it to be learnt while V is a text column. Only the
    // exact spelling stored in the row finds it; qstrcmp gives 0 for that one, which selects the
    // expected "1".
    for (const char* v : {"'x'", "'y'", "'2015/4/1'"})
        QCOMPARE(rowsOf(*first, find.arg(QLatin1String(v))), QLatin1String(qstrcmp(v, "'2015/4/1'") ? "" : "1"));
    first.reset();   // its engine connection goes idle with what it translated
    // The table comes back under the same name with V as a date. The statement text is unchanged,
    // so nothing in it tells that the old translation no longer fits.
    other->Execute(QStringLiteral("DROP TABLE CF_SHIFT"));
    other->Execute(QStringLiteral("CREATE TABLE CF_SHIFT (K int NOT NULL PRIMARY KEY, V datetime)"));
    other->Execute(QStringLiteral("INSERT INTO CF_SHIFT VALUES (2, '2015/04/01')"));
    const auto again = m_db->open();
    // A date now: any spelling of the day finds it.
    QCOMPARE(rowsOf(*again, find.arg(QLatin1String("'2015/4/1'"))), QStringLiteral("2"));
    // A second spelling of the same day: with a comparison left over from the text column it could
    // not find the row.
    QCOMPARE(rowsOf(*again, find.arg(QLatin1String("'20150401'"))), QStringLiteral("2"));
    again->Execute(QStringLiteral("DROP TABLE CF_SHIFT"));
}

// Rows whose empty fields fall in other columns from row to row: inserts
// and updates that differ only in which values are NULL come from one
// learnt shape (every one from the cache once the form is known) and store
// what the plain translation stores. A NULL in a condition keeps its own
// meaning.
void tst_Conformance::nullsInOtherPlacesShareOneShape()
{
    const QString create = QStringLiteral("CREATE TABLE %1 (K int NOT NULL PRIMARY KEY, A varchar(20), B nvarchar(20),"
                                          " N numeric(13,4), D datetime, I int, C varchar(4))");
    // Row k: its value i NULL where bit i of its pattern is set; the first
    // two rows between them give every column a value.
    const int patterns[] = {0b0010101, 0b1101010, 0b0000000, 0b1111111, 0b0100110, 0b1011001,
                            0b0001100, 0b1110001, 0b0110011, 0b1001100, 0b0101001, 0b0010110};
    auto statements = [&](const QString& table) {
        QStringList out;
        int k = 0;
        for (const int nulls : patterns) {
            ++k;
            const QStringList values = {QStringLiteral("'ﾀﾅｶ %1'").arg(k), QStringLiteral("N'田中 花子%1'").arg(k),
                                        QStringLiteral("%1.25").arg(k * 10), QStringLiteral("'2015/04/%1 10:20:30'").arg(k),
                                        QString::number(k * 3), QStringLiteral("'0%1'").arg(k)};
            QStringList row{QString::number(k)};
            for (int i = 0; i < values.size(); ++i) row << ((nulls >> i) & 1 ? QStringLiteral("NULL") : values.at(i));
            out << QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, row.join(QLatin1String(", ")));
        }
        // Counting starts again so that every update meets the row its insert made.
        k = 0;
        for (const int nulls : patterns) {
            ++k;
            // The updates read other bits of the same pattern: 6 for A, 1 for D, 3 for I. Row 1
            // has none of these set and row 2 all three, so again the first two statements show a
            // value and a NULL in each place. The key goes in by a second arg call, after the
            // first four markers are filled.
            out << QStringLiteral("UPDATE %1 SET A = %2, D = %3, I = %4 WHERE K = %5")
                       .arg(table, (nulls >> 6) & 1 ? QStringLiteral("NULL") : QStringLiteral("'ｽｽﾞｷ%1'").arg(k),
                            (nulls >> 1) & 1 ? QStringLiteral("NULL") : QStringLiteral("'20160102'"),
                            (nulls >> 3) & 1 ? QStringLiteral("NULL") : QString::number(k))
                       .arg(k);
        }
        return out;
    };
    const QString readBack = QStringLiteral("SELECT * FROM %1 ORDER BY K");
    // A NULL compared with = in a condition matches no row, bound or not.
    const QString nullCondition = QStringLiteral("SELECT K FROM %1 WHERE A = NULL OR I = NULL");

    QString plain;
    // The reference is made with the cache off and in a table of its own name, so both tables can
    // exist side by side and be compared at the end.
    Internal::useTranslationCache(false);
    {
        const auto own = m_db->open();
        own->Execute(create.arg(QLatin1String("CF_NULL_P")));
        for (const QString& sql : statements(QStringLiteral("CF_NULL_P"))) own->Execute(sql);
        plain = rowsOf(*own, readBack.arg(QLatin1String("CF_NULL_P")));
        QCOMPARE(rowsOf(*own, nullCondition.arg(QLatin1String("CF_NULL_P"))), QString());
    }
    Internal::useTranslationCache(true);
    Connection& cn = m_db->connection();
    cn.Execute(create.arg(QLatin1String("CF_NULL_C")));
    const QStringList cached = statements(QStringLiteral("CF_NULL_C"));
    const qsizetype rows = std::size(patterns);
    QStringList missed;
    for (qsizetype i = 0; i < cached.size(); ++i) {
        // From the third insert and the third update on, the form is known.
        const bool known = i % rows >= 2;
        // One Execute must raise the counter by exactly one. The first two inserts and the first
        // two updates are exempt, as the form is still being put together from them.
        const qint64 hits = Internal::translationCacheHits();
        cn.Execute(cached.at(i));
        // Misses are collected and shown together, so one run tells which patterns of NULLs the
        // cache did not take.
        if (known && Internal::translationCacheHits() != hits + 1) missed << cached.at(i);
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
    // Taking statements from the cache is not enough: a NULL bound to the wrong column would show
    // here as a different row.
    QCOMPARE(rowsOf(cn, readBack.arg(QLatin1String("CF_NULL_C"))), plain);
    QCOMPARE(rowsOf(cn, nullCondition.arg(QLatin1String("CF_NULL_C"))), QString());
    // The statement as sent still shows its NULLs where they stand.
    QVERIFY(cn.Translate(cached.at(1)).contains(QLatin1String("NULL")));
    // These two lines guard the reference itself: had the inserts or updates stored nothing, two
    // empty results would compare as equal. Row 3 has pattern 0 and must hold its updated text.
    QVERIFY(plain.contains(QLatin1String("<null>")));
    QVERIFY(plain.contains(QStringLiteral("ｽｽﾞｷ3")));
    cn.Execute(QStringLiteral("DROP TABLE CF_NULL_C"));
    cn.Execute(QStringLiteral("DROP TABLE CF_NULL_P"));
}

// Numbers written whole or not, negative or not, and NULL, in number
// columns of each kind and in a text column: after the first rows every
// insert and update comes from one learnt shape (and on PostgreSQL from one
// prepared statement), and the rows stored are those of the plain
// translation. A minus sign in an expression or a condition stays an
// operator.
void tst_Conformance::numbersOfEitherSignAndKindShareOneShape()
{
    const QString create = QStringLiteral("CREATE TABLE %1 (K int NOT NULL PRIMARY KEY, N numeric(13,4), I int,"
                                          " F float, S smallint, A varchar(10))");
    // Nine entries here and seven in the list below, stepped through with different remainders, so
    // signs, fractions and NULLs fall together in changing combinations. "- 3" has a blank after
    // its sign and "-0" a sign without effect.
    const QStringList numbers = {QStringLiteral("12.25"), QStringLiteral("-12"), QStringLiteral("0"),
                                 QStringLiteral("-0.5"), QStringLiteral("NULL"), QStringLiteral("7"),
                                 QStringLiteral("-1200.0625"), QStringLiteral("- 3"), QStringLiteral("-0")};
    const QStringList wholes = {QStringLiteral("-5"), QStringLiteral("12"), QStringLiteral("NULL"), QStringLiteral("0"),
                                QStringLiteral("-2147483648"), QStringLiteral("- 7"), QStringLiteral("3")};
    auto statements = [&](const QString& table) {
        QStringList out;
        for (int k = 1; k <= 14; ++k) {
            const QString n = numbers.at(k % numbers.size()), f = numbers.at((k + 3) % numbers.size());
            const QString i = wholes.at(k % wholes.size()), sm = wholes.at((k + 2) % wholes.size());
            // Into the text column a number as SQL Server writes it there
            // (its value is part of the shape there).
            const QString a = QStringLiteral("-1");
            out << QStringLiteral("INSERT INTO %1 VALUES (%2, %3, %4, %5, %6, %7)").arg(table).arg(k).arg(n, i, f,
                    sm == QLatin1String("-2147483648") ? QStringLiteral("-32768") : sm, a);
        }
        for (int k = 1; k <= 14; ++k)
            out << QStringLiteral("UPDATE %1 SET N = %2, I = %3, F = %4 - 1 WHERE K = %5")
                       .arg(table, numbers.at((k + 5) % numbers.size()), wholes.at((k + 1) % wholes.size()),
                            QString::number(k))
                       .arg(k);
        // Spellings beyond the two lists: no digit before the point, leading zeros, an exponent, a
        // trailing zero. They stand behind the 28 counted statements, so only the rows they store
        // are compared, not where they came from.
        out << QStringLiteral("INSERT INTO %1 VALUES (15, -.5, -0012, - 1.5e2, 0, 8.50)").arg(table)
            << QStringLiteral("INSERT INTO %1 VALUES (16, .5, 12, 1.5e2, -0, -.25)").arg(table);
        return out;
    };
    const QString readBack = QStringLiteral("SELECT * FROM %1 ORDER BY K");
    // Minus as an operator: in a condition, and in an expression of a set.
    const QString minus = QStringLiteral("SELECT K FROM %1 WHERE I = -5 OR N = -(12) OR K = 10 -1 ORDER BY K");

    QString plain, plainMinus;
    Internal::useTranslationCache(false);
    {
        const auto own = m_db->open();
        own->Execute(create.arg(QLatin1String("CF_SIGN_P")));
        for (const QString& sql : statements(QStringLiteral("CF_SIGN_P"))) own->Execute(sql);
        plain = rowsOf(*own, readBack.arg(QLatin1String("CF_SIGN_P")));
        plainMinus = rowsOf(*own, minus.arg(QLatin1String("CF_SIGN_P")));
    }
    Internal::useTranslationCache(true);
    // A connection of its own, because PostgreSQL lists prepared statements per session and the
    // count below is about this one.
    const auto cn = m_db->open();
    cn->Execute(create.arg(QLatin1String("CF_SIGN_C")));
    const QStringList cached = statements(QStringLiteral("CF_SIGN_C"));
    QStringList missed;
    for (qsizetype i = 0; i < cached.size(); ++i) {
        // Once every column has had a value of each kind, the form is known.
        const bool known = i % 14 >= 6 && i < 28;
        // The first six inserts and the first six updates may still be teaching the form; from the
        // seventh of each on, every statement has to come from the cache.
        const qint64 hits = Internal::translationCacheHits();
        cn->Execute(cached.at(i));
        if (known && Internal::translationCacheHits() != hits + 1) missed << cached.at(i);
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u'\n')));
    QCOMPARE(rowsOf(*cn, readBack.arg(QLatin1String("CF_SIGN_C"))), plain);
    QCOMPARE(rowsOf(*cn, minus.arg(QLatin1String("CF_SIGN_C"))), plainMinus);
    QVERIFY(plain.contains(QLatin1String("-1200.0625")));
    // Row 9 is found only if "10 -1" is worked out as a subtraction; taken as 10 followed by a
    // negative number it could not be.
    QVERIFY(plainMinus.contains(QLatin1String("9")));
    if (cn->engine() == Engine::PostgreSQL) {
        // One prepared statement for the inserts, one for the updates.
        QCOMPARE(rowsOf(*cn, QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE '%CF_SIGN_C%'")),
                 QStringLiteral("2"));
    }
    cn->Execute(QStringLiteral("DROP TABLE CF_SIGN_C"));
    cn->Execute(QStringLiteral("DROP TABLE CF_SIGN_P"));
}

void tst_Conformance::changes()
{
    Connection& cn = m_db->connection();
    // Each step builds on the one before. The copy takes customers 3 and 5 as rows 13 and 15. The
    // counting update then sees N values 5, 1 and 2, so row 13 gets 1 and row 15 gets 2; only
    // after that may row 1 be deleted.
    const char* const script[] = {
        "CREATE TABLE CF_WORK (K int NOT NULL PRIMARY KEY, NM varchar(10), DT datetime, N int)",
        "INSERT INTO CF_WORK VALUES (1, 'a', '2015/04/01', '5')",
        "INSERT INTO CF_WORK (K, NM, DT, N) SELECT CUST_KEY + 10, CODE, BIRTH_DT, SEX FROM CF_CUST WHERE STORE_NO = '002'",
        "Update CF_WORK Set N = (Select Count(*) From CF_WORK W2 Where W2.N <= CF_WORK.N) Where K >= 10",
        "Delete CF_WORK Where K = 1",
        "UPDATE CF_WORK SET DT = '20200101' WHERE NM = 12",
        "CREATE VIEW V_CF AS SELECT K, NM FROM CF_WORK WHERE N > 0",
    };
    for (const char* sql : script) {
        try {
            cn.Execute(QString::fromUtf8(sql));
        } catch (const Platform::ComError& e) {
            QFAIL(qPrintable(QStringLiteral("%1\n  %2\n  sent: %3").arg(QString::fromUtf8(sql), e.Description(),
                                                                       cn.Translate(QString::fromUtf8(sql)))));
        }
    }
    // Row 13 got its new date because its text '12' equals the number 12; the ' 7' of row 15 does
    // not, and it keeps both its blank and its date.
    QCOMPARE(rowsOf(cn, QStringLiteral("SELECT K, NM, DT, N FROM CF_WORK")),
             QStringLiteral("13\t12\t2020/01/01\t1\n15\t 7\t1995/03/01\t2"));
    QCOMPARE(rowsOf(cn, QStringLiteral("SELECT COUNT(*) FROM V_CF")), QStringLiteral("2"));
    const QString dropView = QStringLiteral(
        "if exists (select * from sysobjects where id=object_id('V_CF') and sysstat & 0xf = 2) DROP VIEW V_CF");
    cn.Execute(dropView);
    cn.Execute(dropView);   // no view: nothing to do, no error
    // Shows that the drop really happened and was not merely skipped by its condition.
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Query(QStringLiteral("SELECT COUNT(*) FROM V_CF")));
    cn.Execute(QStringLiteral("DROP TABLE CF_WORK"));
}

// The shapes of the merge and the hit-list work table: positional inserts,
// insert from a select, renumbering by arithmetic on the key, names of the
// add-in database in changing statements.
void tst_Conformance::copiesAndRenumbering()
{
    Connection& cn = m_db->connection();
    // Adding 10000 keeps the copies clear of the primary key: (2, 1) is still taken when its copy
    // goes in as (2, 10001). The originals must be deleted before 10000 is subtracted again, or
    // the shifted keys would meet them.
    const char* const script[] = {
        "CREATE TABLE CF_HIST (H_KEY bigint NOT NULL, H_NO int NOT NULL, H_DT datetime, H_NM varchar(20),"
        " PRIMARY KEY (H_KEY, H_NO))",
        "CREATE TABLE CF_LIST (STORE_NO varchar(3), CUST_KEY bigint, BIRTH_DT datetime, ITEM_NM nvarchar(20), KANA varchar(40))",
        "INSERT INTO CF_HIST VALUES (1,1,'2015/04/01 10:20:30','a')",
        "INSERT INTO CF_HIST VALUES (1,2,'20140101',NULL)",
        "INSERT INTO CF_HIST VALUES (2,1,'95/03/01','c')",
        // Copy both customers' rows under new numbers, ordered by date, then
        // drop the old rows and shift the new numbers back.
        "INSERT INTO CF_HIST VALUES (2,10001,'95/03/01','c')",
        "INSERT INTO CF_HIST VALUES (2,10002,'2014/01/01 00:00:00',NULL)",
        "INSERT INTO CF_HIST VALUES (2,10003,'2015/04/01 10:20:30','a')",
        "DELETE FROM CF_HIST WHERE H_KEY IN (1,2) AND H_NO <= 10000",
        "UPDATE CF_HIST SET H_NO = H_NO - 10000 WHERE H_KEY =2",
        "UPDATE CF_HIST SET H_DT = CONVERT(datetime,'96/03/01') WHERE H_KEY = 2 AND H_NO = (1)",
        "INSERT INTO CF_LIST SELECT CF_CUST.STORE_NO   ,CF_CUST.CUST_KEY "
        "      ,CF_CUST.BIRTH_DT, CF_ITEM.ITEM_NM ,CF_CUST.KANA_MEI "
        "FROM   CF_CUST LEFT JOIN CF_ITEM ON CF_CUST.CODE = CF_ITEM.ITEM_CD  AND CF_ITEM.ITEM_NM = 'フレーム'"
        "WHERE  CF_CUST.SEX <> 2 AND CF_CUST.KANA_MEI LIKE 'ｽｽﾞｷ%'",
        "insert into CF_LIST VALUES ('001',9,'1970/03/05','x','it''s')",
        "Update MizarADD.Pelion.CF_LIST Set ITEM_NM = 'y' Where CUST_KEY = 9",
        "Delete From MizarADD.Pelion.CF_LIST Where CUST_KEY = 8",
    };
    for (const char* sql : script) {
        try {
            cn.Execute(QString::fromUtf8(sql));
        } catch (const Platform::ComError& e) {
            QFAIL(qPrintable(QStringLiteral("%1\n  %2\n  sent: %3").arg(QString::fromUtf8(sql), e.Description(),
                                                                       cn.Translate(QString::fromUtf8(sql)))));
        }
    }
    // The three copies are left as numbers 1 to 3. Number 1 carries the 1996 date set after the
    // shift, which also still sorts first.
    QCOMPARE(rowsOf(cn, QStringLiteral("SELECT * FROM CF_HIST ORDER BY H_DT")),
             QStringLiteral("2\t1\t1996/03/01\tc\n2\t2\t2014/01/01\t<null>\n2\t3\t2015/04/01 10:20:30\ta"));
    // The select copies customer 3 alone, whose code '12' matches no item, hence the Null. Row 9
    // shows the 'y' of the update; the delete for key 8 finds nothing and must not fail.
    QCOMPARE(rowsOf(cn, QStringLiteral("SELECT * FROM CF_LIST ORDER BY CUST_KEY")),
             QStringLiteral("002\t3\t2001/02/03\t<null>\tスズキ イチロウ\n001\t9\t1970/03/05\ty\tit's"));
    cn.Execute(QStringLiteral("DROP TABLE CF_HIST"));
    cn.Execute(QStringLiteral("DROP TABLE CF_LIST"));
}

// The exchange calls its procedures through the call escape with a return
// value first and one parameter per column.
void tst_Conformance::procedureCallWithReturnValue()
{
    Connection& cn = m_db->connection();
    // The body receives the input parameters without the return value: index 0 is the item code
    // and index 1 the name. It returns the number of rows changed, which becomes the return value
    // of the call.
    RegisterProcedure(QStringLiteral("SP_CF_ITEM_RCV"), [](Connection& c, QList<Parameter>& params) {
        return int(c.Execute(QStringLiteral("UPDATE CF_ITEM SET ITEM_NM = %1 WHERE ITEM_CD = %2")
                                 .arg(Sql::Text(params.at(1).Value.toString()), Sql::Text(params.at(0).Value.toString()))));
    });
    Command call;
    call.ActiveConnection = &cn;
    call.CommandTimeout = 0;
    call.CommandText = QStringLiteral("{? = call SP_CF_ITEM_RCV (?,?)}");
    // Appended first because the first question mark of the call stands before the equals sign;
    // the two inputs follow in the order of the parentheses.
    call.Append(QStringLiteral("RETURN_VALUE"), adParamReturnValue);
    call.Append(QStringLiteral("ITEM_CD"), adParamInput, QStringLiteral("012"));
    // A quote, a semicolon and comment marks inside a value have to arrive in the column as plain
    // characters, which the read-back below compares in full.
    call.Append(QStringLiteral("ITEM_NM"), adParamInput, QStringLiteral("ケース'; --"));
    call.Execute();
    QCOMPARE(call.ParameterValue(QStringLiteral("RETURN_VALUE")).toInt(), 1);
    QCOMPARE(rowsOf(cn, QStringLiteral("SELECT ITEM_NM FROM CF_ITEM WHERE ITEM_CD = '012'")), QStringLiteral("ケース'; --"));
    // Puts the fixture's name back for the tests that read this item.
    cn.Execute(QStringLiteral("UPDATE CF_ITEM SET ITEM_NM = 'ケース' WHERE ITEM_CD = '012'"));
}

// A body registered for the connection's engine wins over one for all
// engines; on PostgreSQL a procedure with no body is the database's own
// function, handed the values as one text array.
void tst_Conformance::aProcedureRunsItsEnginesBodyOrTheDatabasesOwnFunction()
{
    Connection& cn = m_db->connection();
    const Engine engine = cn.engine();
    const Engine other = engine == Engine::PostgreSQL ? Engine::SQLite : Engine::PostgreSQL;
    // Registered for all engines first, then for this engine, then for the other one. The expected
    // 2 can thus come neither from the general body nor from the last one registered.
    RegisterProcedure(QStringLiteral("SP_CF_WHICH"), [](Connection&, QList<Parameter>&) { return 1; });
    RegisterProcedure(QStringLiteral("SP_CF_WHICH"), [](Connection&, QList<Parameter>&) { return 2; }, engine);
    RegisterProcedure(QStringLiteral("SP_CF_WHICH"), [](Connection&, QList<Parameter>&) { return 3; }, other);
    Command which;
    which.ActiveConnection = &cn;
    which.CommandText = QStringLiteral("{? = call SP_CF_WHICH ()}");
    which.Append(QStringLiteral("RETURN_VALUE"), adParamReturnValue);
    which.Execute();
    QCOMPARE(which.ParameterValue(QStringLiteral("RETURN_VALUE")).toInt(), 2);

    Command own;
    own.ActiveConnection = &cn;
    own.CommandText = QStringLiteral("{? = call SP_CF_OWN (?,?,?,?)}");
    own.Append(QStringLiteral("RETURN_VALUE"), adParamReturnValue);
    own.Append(QStringLiteral("N"), adParamInput, 12);
    own.Append(QStringLiteral("T"), adParamInput, QStringLiteral("it's 漢字"));
    // An invalid QVariant stands for Null and must reach the function as a Null element, not as an
    // empty text.
    own.Append(QStringLiteral("X"), adParamInput, QVariant());
    own.Append(QStringLiteral("D"), adParamInput, QDateTime(QDate(2015, 4, 1), QTime(10, 20, 30)));
    if (engine != Engine::PostgreSQL) {
        // SQLite keeps no procedures: without a body there is none.
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, own.Execute());
        QVERIFY(cn.errors().Count() > 0);
        return;
    }
    // The result packs one check into each group of digits: 4 elements give 4000, the 7 characters
    // of the second value give 70, the Null third value gives 1, and the number and stamp read
    // back correctly give 100000, together 104071.
    cn.ExecuteNative(QStringLiteral(
        "CREATE OR REPLACE FUNCTION sp_cf_own(v text[]) RETURNS integer LANGUAGE sql AS $$ "
        "SELECT array_length(v, 1) * 1000 + length(v[2]) * 10 + (CASE WHEN v[3] IS NULL THEN 1 ELSE 0 END) "
        "+ (CASE WHEN v[1]::integer = 12 AND v[4]::timestamp = timestamp '2015-04-01 10:20:30' THEN 100000 ELSE 0 END) $$"));
    own.Execute();
    QCOMPARE(own.ParameterValue(QStringLiteral("RETURN_VALUE")).toInt(), 104071);
    // A failure inside the function reaches the caller as a database error.
    cn.ExecuteNative(QStringLiteral("CREATE OR REPLACE FUNCTION sp_cf_refuse(v text[]) RETURNS integer LANGUAGE plpgsql "
                                    "AS $$ BEGIN RAISE EXCEPTION 'refused %', v[1]; END $$"));
    Command refuse;
    refuse.ActiveConnection = &cn;
    refuse.CommandText = QStringLiteral("{? = call SP_CF_REFUSE (?)}");
    refuse.Append(QStringLiteral("RETURN_VALUE"), adParamReturnValue);
    refuse.Append(QStringLiteral("A"), adParamInput, QStringLiteral("x"));
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, refuse.Execute());
    // The text raised inside the function has to be in the connection's errors, with the value it
    // was handed.
    QVERIFY(cn.errors().Text().contains(QStringLiteral("refused x")));
    cn.ExecuteNative(QStringLiteral("DROP FUNCTION sp_cf_own(text[])"));
    cn.ExecuteNative(QStringLiteral("DROP FUNCTION sp_cf_refuse(text[])"));
}

void tst_Conformance::failuresLeaveTheConnectionUsable()
{
    Connection& cn = m_db->connection();
    // Refused before it reaches the engine: SQL Server cannot convert 'x'.
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, cn.Execute(QStringLiteral("UPDATE CF_CUST SET SEX = 'x'")));
    QVERIFY(cn.errors().Count() > 0);
    // Refused by the engine at run time, as SQL Server refuses 'ABC' as a number.
    QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                             rowsOf(cn, QStringLiteral("SELECT CONVERT(NUMERIC(13), RC_INQ_NO) FROM CF_RECEPT")));
    QVERIFY(cn.errors().Count() > 0);
    // Besides showing that the connection still answers, the count of 2 proves that the refused
    // update changed no row.
    QCOMPARE(rowsOf(cn, QStringLiteral("SELECT COUNT(*) FROM CF_CUST WHERE SEX = 2")), QStringLiteral("2"));
}

// A statement of many rows of values (a bulk load sends 500 customers of
// 15 fields at once) runs, each time, and leaves the connection usable.
void tst_Conformance::insertOfManyRowsInOneStatement()
{
    Connection& cn = m_db->connection();
    cn.Execute(QStringLiteral("CREATE TABLE CF_BULK (K int NOT NULL PRIMARY KEY, A varchar(20), B int, C varchar(8),"
                              " D datetime, E numeric(9,2), F int, G varchar(8))"));
    // The second batch has the same form with keys 1200 to 2399, so the statement is sent once
    // when it is new and once when it has been seen.
    for (int batch = 0; batch < 2; ++batch) {
        QStringList rows;
        for (int k = 0; k < 1200; ++k) {
            const int key = batch * 1200 + k;
            // The first arg call fills all three %1 with the key. The very first row is (0, 'ｶﾅ0',
            // 0, NULL, '2016/01/02', 0.5, 0, 'x'); every third row has the NULL.
            rows << QStringLiteral("(%1, 'ｶﾅ%1', %2, %3, '2016/01/02', %4.5, %1, 'x')")
                        .arg(key)
                        .arg(k % 7)
                        .arg(k % 3 ? QStringLiteral("'c'") : QStringLiteral("NULL"))
                        .arg(k);
        }
        cn.Execute(QStringLiteral("INSERT INTO CF_BULK (K, A, B, C, D, E, F, G) VALUES ") + rows.join(u','));
    }
    // Per batch, 171 full rounds of 0 to 6 give 3591 and the last three rows add 3, so twice 3594
    // is 7188. C is filled in 800 of 1200 rows. MAX(A) compares texts, so 999 beats 2399.
    QCOMPARE(rowsOf(cn, QStringLiteral("SELECT COUNT(*), SUM(B), COUNT(C), MAX(A) FROM CF_BULK")),
             QStringLiteral("2400\t7188\t1600\tｶﾅ999"));
    cn.Execute(QStringLiteral("DROP TABLE CF_BULK"));
}

void tst_Conformance::countAliasReadUnderAnyCase()
{
    Recordset rs = m_db->connection().Query(QStringLiteral("Select Count(*) As CNT From CF_CUST"));
    // The statement names the column CNT and the caller asks for Cnt; the lookup by name must not
    // depend on case.
    QCOMPARE(rs.Fields(QStringLiteral("Cnt")).Text(), QStringLiteral("5"));
}

// LIKE 'prefix%' on an indexed text column reads the index, not the table.
void tst_Conformance::prefixSearchUsesTheIndex()
{
    Connection& cn = m_db->connection();
    const bool pg = cn.engine() == Engine::PostgreSQL;
    // The fixture is small: a PostgreSQL planner would scan it whatever the
    // indexes; the question is whether the index can serve the search.
    if (pg) cn.Execute(QStringLiteral("SET enable_seqscan = off"));
    const QString plan = rowsOf(cn, QStringLiteral("EXPLAIN SELECT CUST_KEY FROM CF_CUST WHERE KANA_MEI LIKE 'ﾀﾅｶ%'"));
    // Set back before the checks, because a failing check leaves the function at once and the
    // shared connection would keep the setting.
    if (pg) cn.Execute(QStringLiteral("SET enable_seqscan = on"));
    // A search of the index by the range, not a scan of all its entries.
    QVERIFY2(plan.contains(QLatin1String("IX_CF_CUST_KANA"), Qt::CaseInsensitive), qPrintable(plan));
    // The index name alone is not enough, as it also appears when the whole index is read.
    // PostgreSQL writes "Index Cond" and SQLite "SEARCH" only when a condition limits the part
    // that is read.
    QVERIFY2(plan.contains(pg ? QLatin1String("Index Cond") : QLatin1String("SEARCH")), qPrintable(plan));
}

// The guiless form starts a QCoreApplication only, so the run needs no display.
QTEST_GUILESS_MAIN(tst_Conformance)
#include "tst_conformance.moc"
