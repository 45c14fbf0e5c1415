// The roster search without screens: the statements for a table of
// criteria (the texts the database layer translates), what they find on
// both engines, the work table kept apart per terminal, the copy of
// head-office customers (a quote in a name, no birth date) and the rows
// of the match list (women's rows, era dates, the two ages).

#include "RosterFixture.h"
#include "RosterSearch.h"

#include "Ado.h"
#include "Clock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TestDb.h"

#include <QtTest>

using namespace SlipRosterLib;
using namespace RosterTest;

namespace {

// The part both forms of the local fill share. The ninth column, store or area name, comes right
// after it and is where they part. The texts are compared whole, so every blank counts.
const QString kHead = QStringLiteral(
    "INSERT INTO T_RGAITOU_LIST SELECT CBASE.CUBS_STORE_NO   ,CBASE.CUBS_UNIQUE_KEY       ,CBASE.CUBS_INQ_NO     "
    ",CBASE.CUBS_CUSTOMER_NO       ,CBASE.CUBS_CUSTOM_MEI ,CBASE.CUBS_SEX       ,CBASE.CUBS_BIRTH_DT   "
    ",CBASE.CUBS_HOME_TEL ");
// The per-criterion test cuts a statement right after this text, trailing blank included; what is
// left must equal the expected conditions to the letter.
const QString kLive = QStringLiteral("WHERE  CBASE.CUBS_DATA_FLG <> 2 ");

// Criteria with nothing but the own store set; a test adds the one field it is about.
RosterCriteria own(const QString& store = QStringLiteral("001"))
{
    RosterCriteria c;
    c.Tenpo = store;
    return c;
}

} // namespace

class tst_RosterSearch : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row. The clock stands at the same day the
    // tests pass to ReadList and the age functions, so ages do not depend on the day of the run.
    void init() { Common::Clock::Set(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); }
    void cleanup() { Common::Clock::Reset(); }

    void statementsPerCriterion_data();
    void statementsPerCriterion();
    void wholeStatements();
    void ages_data();
    void ages();
    void criteriaFindTheirCustomers_data();
    void criteriaFindTheirCustomers();
    // One row per database engine, so the test body runs once on each.
    void workTableKeptPerTerminal_data() { ShopTest::addEngineRows(); }
    void workTableKeptPerTerminal();
    void nameColumnByParameter_data() { ShopTest::addEngineRows(); }
    void nameColumnByParameter();
    void headOfficeCopy_data() { ShopTest::addEngineRows(); }
    void headOfficeCopy();
    void listRows_data() { ShopTest::addEngineRows(); }
    void listRows();
};

// The condition after the live-customer test, one criterion at a time.
void tst_RosterSearch::statementsPerCriterion_data()
{
    // "field" names the criterion the test body sets, "" for none; "condition" is all that may
    // follow the live-customer test in the local fill.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("area");
    QTest::addColumn<QString>("honbu");
    QTest::addColumn<QString>("condition");
    const QString store = QStringLiteral(" AND CBASE.CUBS_STORE_NO = '001'");
    QTest::newRow("store only") << "" << "" << 1 << "" << store;
    // "tenpo" overwrites the own store with an empty text, and the store condition drops out
    // altogether.
    QTest::newRow("no store: every store") << "tenpo" << "" << 1 << "" << "";
    QTest::newRow("kana") << "kana" << "ﾀﾅｶ" << 1 << "" << store + " AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'";
    // Full-width kana and hiragana are folded to half width before the compare, since the test
    // customers' kana is half width too. A voiced sound becomes two characters: が turns into ｶ and
    // ﾞ.
    QTest::newRow("kana typed full width") << "kana" << "タナカ" << 1 << "" << store + " AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'";
    QTest::newRow("kana typed hiragana") << "kana" << "がっこう" << 1 << ""
                                         << store + " AND CBASE.CUBS_KANA_MEI LIKE 'ｶﾞｯｺｳ%'";
    // Each wildcard typed is put in brackets and so stands for itself; only the % added at the end
    // still works as one.
    QTest::newRow("kana wildcards literal") << "kana" << "ﾀ%_[" << 1 << ""
                                            << store + " AND CBASE.CUBS_KANA_MEI LIKE 'ﾀ[%][_][[]%'";
    QTest::newRow("kana quote") << "kana" << "O'N" << 1 << "" << store + " AND CBASE.CUBS_KANA_MEI LIKE 'O''N%'";
    QTest::newRow("name repeats kana") << "name" << "ﾀﾅｶ" << 1 << ""
                                       << store + " AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%' AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'";
    // The leading zero goes: "0307" becomes 307, the form month * 100 + day in which the register
    // keeps it.
    QTest::newRow("birth month and day a bare number") << "birthmd" << "0307" << 1 << ""
                                                       << store + " AND CBASE.CUBS_BIRTH_MD = 307";
    QTest::newRow("birth date") << "birthdt" << "1970/03/05" << 1 << ""
                                << store + " AND CBASE.CUBS_BIRTH_DT = '1970/03/05'";
    // A comparison with Null is not true for any row, so a half-typed value finds nobody, where
    // dropping the condition would list the whole store.
    QTest::newRow("birth month and day half typed") << "birthmd" << "1___" << 1 << ""
                                                    << store + " AND CBASE.CUBS_BIRTH_MD = Null";
    QTest::newRow("birth date that is none") << "birthdt" << "昭和45年13月40日" << 1 << ""
                                             << store + " AND CBASE.CUBS_BIRTH_DT = Null";
    QTest::newRow("telephone") << "tel" << "1234" << 1 << "" << store + " AND CBASE.CUBS_TELKEY = '1234'";
    QTest::newRow("telephone quote") << "tel" << "1'2" << 1 << "" << store + " AND CBASE.CUBS_TELKEY = '1''2'";
    // A customer number stands alone: the store condition and the kana, telephone and birthday the
    // test body also sets are all missing from the statement.
    QTest::newRow("customer number alone") << "custno" << "000000000123" << 1 << ""
                                           << " AND CBASE.CUBS_CUSTOMER_NO = '000000000123'";
    QTest::newRow("customer number quote") << "custno" << "12'3" << 1 << "" << " AND CBASE.CUBS_CUSTOMER_NO = '12''3'";
    // Blanks count as no number, so the store condition returns and the test body adds the other
    // three criteria to this expectation.
    QTest::newRow("customer number of blanks") << "custno" << "   " << 1 << "" << store;
    // Area 2 together with "Honbu" turns the store test round, from = to <>. The next row shows
    // that "Honbu" alone does not do it.
    QTest::newRow("area 2 other stores") << "" << "" << 2 << "Honbu" << " AND CBASE.CUBS_STORE_NO <> '001'";
    QTest::newRow("area 1 ignores Honbu") << "" << "" << 1 << "Honbu" << store;
}

void tst_RosterSearch::statementsPerCriterion()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, area);
    QFETCH(QString, honbu);
    QFETCH(QString, condition);
    RosterCriteria c = own();
    // Every criterion but the one tested stays empty; a customer-number
    // row also carries the others, which it overrides.
    if (field == u"tenpo") c.Tenpo = value;
    if (field == u"kana") c.KanaMei = value;
    if (field == u"name") { c.KanaMei = value; c.CstmMei = QStringLiteral("x"); }
    if (field == u"birthmd") c.BirthMD = value;
    if (field == u"birthdt") c.BirthDT = value;
    if (field == u"tel") c.TelKey = value;
    if (field == u"custno") {
        c.CstmNo = value;
        c.KanaMei = QStringLiteral("ﾀﾅｶ");
        c.TelKey = QStringLiteral("1234");
        c.BirthMD = QStringLiteral("0307");
    }
    const QString sql = RosterSql::LocalFill(c, area, honbu, false, QStringLiteral("T1"));
    // The beginning and the tail are checked here; the ninth column and the join between them are
    // left to wholeStatements.
    QVERIFY(sql.startsWith(kHead));
    QString expectedTail = condition;
    // The conditions come in a fixed order, birthday, kana, telephone, whatever order the fields
    // were set in above.
    if (field == u"custno" && value.trimmed().isEmpty())
        expectedTail = condition + " AND CBASE.CUBS_BIRTH_MD = 307 AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%' AND CBASE.CUBS_TELKEY = '1234'";
    // Starts behind the live-customer test, so a surplus condition fails the compare as surely as
    // a missing one.
    QCOMPARE(sql.mid(sql.indexOf(kLive) + kLive.size()), expectedTail);
    // Head office takes the same criteria after its own store condition.
    c.TaTenpo = QStringLiteral("005");
    const QString ho = RosterSql::HonbuQuery(c);
    const QString hoStore = QStringLiteral("  AND  CBASE.CUBS_STORE_NO =  '005'");
    // Only a leading condition on store 001 is taken off, because head office puts its own in that
    // place. For a customer number there is none to take off, so the number is searched within
    // store 005 there and not across stores.
    const QString hoTail =
        QString(expectedTail).remove(QRegularExpression(QStringLiteral("^ AND CBASE.CUBS_STORE_NO (=|<>) '001'")));
    QVERIFY2(ho.endsWith(hoStore + hoTail), qPrintable(ho));
}

void tst_RosterSearch::wholeStatements()
{
    RosterCriteria c = own();
    c.KanaMei = QStringLiteral("ﾀﾅｶ");
    // A left join keeps customers whose store has no master row; their name column is just empty.
    QCOMPARE(RosterSql::LocalFill(c, 1, QString(), false, QStringLiteral("PC1:001")),
             kHead
                 + QStringLiteral("      ,MSTORE.STORE_NM       ,CBASE.CUBS_KANA_MEI       ,CBASE.CUBS_CONNECT_TEL       "
                                  ",'PC1:001' FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = MSTORE.STORE_CD "
                                  "WHERE  CBASE.CUBS_DATA_FLG <> 2  AND CBASE.CUBS_STORE_NO = '001' AND "
                                  "CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'"));
    // The item number belongs to the join and not to the WHERE part; there it would drop every
    // customer without a matching area. The blanks around the conditions differ from the store
    // form, which is why this text is written out in full.
    QCOMPARE(RosterSql::LocalFill(c, 1, QString(), true, QStringLiteral("PC1:001")),
             kHead
                 + QStringLiteral("      ,MITEMDTL.D_DETAIL_NM  ,CBASE.CUBS_KANA_MEI       ,CBASE.CUBS_CONNECT_TEL       "
                                  ",'PC1:001' FROM   CBASE LEFT JOIN MITEMDTL ON CBASE.CUBS_AREA_CD = MITEMDTL.D_DETAIL_NO  "
                                  "AND MITEMDTL.D_ITEM_NO = '33'WHERE  CBASE.CUBS_DATA_FLG <> 2 AND CBASE.CUBS_STORE_NO = "
                                  "'001' AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'"));
    // No other store is chosen here, so the query takes all stores but the own one. The terminal
    // is not selected; HonbuInsert adds it when the row is written.
    QCOMPARE(RosterSql::HonbuQuery(c),
             QStringLiteral("SELECT CBASE.CUBS_STORE_NO   ,CBASE.CUBS_UNIQUE_KEY       ,CBASE.CUBS_INQ_NO     "
                            ",CBASE.CUBS_CUSTOMER_NO       ,CBASE.CUBS_CUSTOM_MEI ,CBASE.CUBS_SEX       "
                            ",CBASE.CUBS_BIRTH_DT   ,CBASE.CUBS_HOME_TEL       ,MSTORE.STORE_NM       "
                            ",CBASE.CUBS_KANA_MEI       ,CBASE.CUBS_CONNECT_TEL FROM   CBASE LEFT JOIN MSTORE ON "
                            "CBASE.CUBS_STORE_NO = MSTORE.STORE_CD WHERE  CBASE.CUBS_DATA_FLG <> 2   AND  "
                            "CBASE.CUBS_STORE_NO <> '001' AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'"));
    // Inquiry number, birth date and contact telephone are null, to show how each kind of column
    // is written.
    RosterSql::HonbuRow row{QStringLiteral("002"), Common::CustomerKey(77),  QVariant(), QStringLiteral("000000000077"),
                            QStringLiteral("O'Brien 花子"), 2, QVariant(), QStringLiteral("03-1111-2222"),
                            QStringLiteral("駅前店"), QStringLiteral("ｵﾌﾞﾗｲｴﾝ"), QVariant()};
    // Null texts are written as '', a null date as Null. The quote in the name is doubled, and the
    // terminal goes in as the last value.
    QCOMPARE(RosterSql::HonbuInsert(row, QStringLiteral("PC1:001")),
             QStringLiteral("insert into T_RGAITOU_LIST VALUES ('002',77,'','000000000077','O''Brien 花子',2,Null,"
                            "'03-1111-2222','駅前店','ｵﾌﾞﾗｲｴﾝ','','PC1:001')"));
    // The opposite case: a date is written as quoted yyyy/MM/dd, and a missing sex becomes Null,
    // not '' as a text would.
    row.BIRTH_DT = QDate(1970, 3, 5);
    row.SEX = QVariant();
    QVERIFY(RosterSql::HonbuInsert(row, QStringLiteral("T")).contains(QStringLiteral(",'O''Brien 花子',Null,'1970/03/05',")));
    QCOMPARE(RosterSql::DeleteList(QStringLiteral("PC1:001")),
             QStringLiteral("DELETE FROM T_RGAITOU_LIST WHERE LIST_TERMINAL = 'PC1:001'"));
    QCOMPARE(RosterSql::CountList(QStringLiteral("PC1:001")),
             QStringLiteral("SELECT COUNT(*) FROM T_RGAITOU_LIST WHERE LIST_TERMINAL = 'PC1:001'"));
    // The unique key comes last in the order, so customers with the same store and kana still have
    // a fixed sequence.
    QCOMPARE(RosterSql::List(QStringLiteral("PC1:001")),
             QStringLiteral("SELECT   CUSTOM_MEI,  SEX,        HOME_TEL, BIRTH_DT,          CUSTOMER_NO, STORE_NM,   "
                            "STORE_NO, INQ_NO ,          KANA_MEI,    CONNECT_TEL,UNIQUE_KEY FROM     T_RGAITOU_LIST "
                            "WHERE    LIST_TERMINAL = 'PC1:001' ORDER BY STORE_NO, KANA_MEI, UNIQUE_KEY"));
    QCOMPARE(RosterSql::HonbuCd(QStringLiteral("0'1")),
             QStringLiteral("SELECT MANAGE_HONBU_CD FROM   CMANAGE WHERE  MANAGE_STORE_NO = '0''1'"));
}

// The visible age counts birthdays; the hidden one compares "mmdd" texts
// and never goes below zero.
void tst_RosterSearch::ages_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QString>("visible");
    QTest::addColumn<int>("hidden");
    // The reference day is 14 December 2026: 2026 - 1970 = 56, and a birthday on the day itself
    // already counts.
    QTest::newRow("birthday today") << QDate(1970, 12, 14) << "56" << 56;
    // 1215 lies after 1214, so the year not yet completed is taken off: 56 - 1 = 55.
    QTest::newRow("birthday tomorrow") << QDate(1970, 12, 15) << "55" << 55;
    QTest::newRow("birthday yesterday") << QDate(1970, 12, 13) << "56" << 56;
    QTest::newRow("earlier month") << QDate(1980, 1, 31) << "46" << 46;
    // 2026 - 2026 = 0, less one for the birthday still to come: the visible age shows -1, the
    // hidden one stops at 0.
    QTest::newRow("born this year, later") << QDate(2026, 12, 20) << "-1" << 0;
    // 0229 lies before 1214 as text, so the full 26 years count without 29 February having to
    // exist in 2026.
    QTest::newRow("29 February") << QDate(2000, 2, 29) << "26" << 26;
}

void tst_RosterSearch::ages()
{
    QFETCH(QDate, birth);
    QFETCH(QString, visible);
    QFETCH(int, hidden);
    const QDate today(2026, 12, 14);
    QCOMPARE(AgeText(birth, today), visible);
    QCOMPARE(HiddenAge(birth, today), hidden);
}

void tst_RosterSearch::criteriaFindTheirCustomers_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("area");
    QTest::addColumn<bool>("other");
    QTest::addColumn<QStringList>("keys");
    for (const QString& e : ShopTest::engines()) {
        // The engine's name goes in front of the tag, so a failing row tells which database it ran
        // on. Area 1 and the own store are the defaults; rows that need others pass them at the
        // end.
        auto row = [&](const char* tag, const char* f, const QString& v, const QStringList& k, int area = 1,
                       bool other = false) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(tag))) << e << QString::fromLatin1(f) << v << area << other << k;
        };
        // Customer 5 has the same kana but belongs to store 002, and the search covers store 001
        // only.
        row("kana prefix", "kana", QStringLiteral("ﾀﾅｶ"), {"1", "2"});
        row("kana typed full width", "kana", QStringLiteral("タナカ"), {"1", "2"});
        // As a wildcard the % would also bring customers 1 and 2; taken literally it fits only
        // ﾀ%ﾏ.
        row("kana percent literal", "kana", QStringLiteral("ﾀ%"), {"6"});
        // As a wildcard the underscore would match 1, 2 and 6; no kana here holds a real one, so
        // the list stays empty.
        row("kana underscore literal", "kana", QStringLiteral("ﾀ_"), {});
        row("kana bracket literal", "kana", QStringLiteral("[ﾀ"), {"7"});
        row("birth month and day", "birthmd", QStringLiteral("0412"), {"1"});
        row("birth date", "birthdt", QStringLiteral("1982/01/02"), {"2"});
        // Typed past the screen's checks: nobody, not even the customers
        // without a birth date.
        row("birth month and day impossible", "birthmd", QStringLiteral("1345"), {});
        row("birth month and day half typed", "birthmd", QStringLiteral("1___"), {});
        row("birth date that is none", "birthdt", QStringLiteral("昭和45年13月40日"), {});
        // The key must match whole: 1234 finds customer 1, while 123 in the next row finds nobody
        // although it begins the same key.
        row("telephone key whole", "tel", QStringLiteral("1234"), {"1"});
        row("telephone key part", "tel", QStringLiteral("123"), {});
        // The own store is 001 and customer 5 belongs to 002: the number reaches across stores.
        row("customer number in any store", "custno", QStringLiteral("000000000045"), {"5"});
        row("customer number other-store flag", "custno", QStringLiteral("000000000045"), {"5"}, 2, true);
        // Keys are listed in list order: store 001 by kana, with [ and % forms before ﾀﾅｶ and
        // ﾔﾏﾀﾞ, then store 002.
        row("every store", "all", QString(), {"7", "6", "1", "2", "4", "5"});
        // The store test is <> '001' here, which leaves only customer 5.
        row("area 2 other stores", "", QString(), {"5"}, 2, true);
        // With area 0 the other-store flag changes nothing and the own store is searched.
        row("other area searches own", "", QString(), {"7", "6", "1", "2", "4"}, 0, true);
    }
}

// Deleted customer 3 matches kana, telephone and birth but is never listed.
void tst_RosterSearch::criteriaFindTheirCustomers()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, area);
    QFETCH(bool, other);
    QFETCH(QStringList, keys);
    SHOP_TEST_SHARED_DB(db);
    // Gathers the message codes shown, so the test can require at its end that the search reported
    // nothing.
    Platform::ScriptedMessageService msgs;
    SysCommon::SysCommonC1 msg;
    Ado::Connection& cn = db->connection();
    addCustomer(cn, {1, "001", "ﾀﾅｶ ｲﾁﾛｳ", "田中一郎", 1, "1234", "000000000041", "1980/04/12"});
    addCustomer(cn, {2, "001", "ﾀﾅｶ ﾊﾅｺ", "田中花子", 2, "5678", "000000000042", "1982/01/02"});
    // The trailing 2 is the data flag of a deleted customer.
    addCustomer(cn, {3, "001", "ﾀﾅｶ ｼﾞﾛｳ", "田中次郎", 1, "1234", "000000000043", "1980/04/12", 2});
    addCustomer(cn, {4, "001", "ﾔﾏﾀﾞ ﾀﾛｳ", "山田太郎", 1, "9999", "000000000044", ""});
    addCustomer(cn, {5, "002", "ﾀﾅｶ ｻﾌﾞﾛｳ", "田中三郎", 1, "1234", "000000000045", ""});
    addCustomer(cn, {6, "001", "ﾀ%ﾏ", "記号", 1, "", "000000000046", ""});
    addCustomer(cn, {7, "001", "[ﾀ]", "括弧", 2, "", "000000000047", ""});
    RosterCriteria c = own();
    c.TaTenSrc = other;
    if (field == u"kana") c.KanaMei = value;
    if (field == u"birthmd") c.BirthMD = value;
    if (field == u"birthdt") c.BirthDT = value;
    if (field == u"tel") c.TelKey = value;
    if (field == u"custno") c.CstmNo = value;
    if (field == u"all") c.Tenpo.clear();
    const QString honbu = other ? QStringLiteral("Honbu") : QString();
    // The count returned has to agree with the rows found in the table. The keys are compared
    // first because a difference there names the customers.
    const qint32 n = PufWorkInsert(cn, c, area, QString(), honbu, QStringLiteral("T1"), msg);
    QCOMPARE(listedKeys(cn, QStringLiteral("T1")), keys);
    QCOMPARE(n, qint32(keys.size()));
    QVERIFY(msgs.Codes().isEmpty());
}

// Two terminals search at once: each keeps its own list; a second search
// replaces only the rows of its own terminal.
void tst_RosterSearch::workTableKeptPerTerminal()
{
    SHOP_TEST_DB(db);
    Platform::ScriptedMessageService msgs;
    SysCommon::SysCommonC1 msg;
    Ado::Connection& cn = db->connection();
    // A second connection to the same database plays the other terminal.
    auto second = db->open();
    addCustomer(cn, {1, "001", "ﾀﾅｶ ｲﾁﾛｳ", "田中一郎", 1, "1234", "", ""});
    addCustomer(cn, {2, "001", "ﾀﾅｶ ﾊﾅｺ", "田中花子", 2, "5678", "", ""});
    addCustomer(cn, {4, "001", "ﾔﾏﾀﾞ ﾀﾛｳ", "山田太郎", 1, "9999", "", ""});
    // The terminal text is what separates the lists; both searches write to the one work table.
    const QString t1 = QStringLiteral("PC1:001"), t2 = QStringLiteral("PC2:001");
    RosterCriteria kana = own();
    kana.KanaMei = QStringLiteral("ﾀﾅｶ");
    RosterCriteria tel = own();
    tel.TelKey = QStringLiteral("9999");
    QCOMPARE(PufWorkInsert(cn, kana, 1, QString(), QString(), t1, msg), 2);
    // Run after the first terminal's search on purpose: clearing the table as a whole would lose
    // the two rows of t1, which the next check would show.
    QCOMPARE(PufWorkInsert(*second, tel, 1, QString(), QString(), t2, msg), 1);
    QCOMPARE(listedKeys(cn, t1), (QStringList{"1", "2"}));
    QCOMPARE(listedKeys(cn, t2), QStringList{"4"});
    QCOMPARE(ReadList(cn, t1, QDate(2026, 12, 14)).size(), 2);
    QCOMPARE(ReadList(*second, t2, QDate(2026, 12, 14)).first().UNIQUE_KEY.text(), QStringLiteral("4"));

    // The first terminal searches again: its rows are replaced, the
    // second terminal's stay.
    RosterCriteria ichiro = own();
    ichiro.TelKey = QStringLiteral("1234");
    QCOMPARE(PufWorkInsert(cn, ichiro, 1, QString(), QString(), t1, msg), 1);
    QCOMPARE(listedKeys(cn, t1), QStringList{"1"});
    QCOMPARE(listedKeys(cn, t2), QStringList{"4"});
    // One row for each terminal. Had the second search added to the first, there would be three.
    QCOMPARE(db->count(QStringLiteral("T_RGAITOU_LIST")), 2L);
    QVERIFY(msgs.Codes().isEmpty());
}

// Parameter 1200 "1": the ninth column holds the area name (empty when the
// area has no list entry); otherwise the store name; a parameter that is
// no number ends the fill with 21064 and no more.
void tst_RosterSearch::nameColumnByParameter()
{
    SHOP_TEST_DB(db);
    Platform::ScriptedMessageService msgs;
    SysCommon::SysCommonC1 msg;
    Ado::Connection& cn = db->connection();
    addStore(cn, QStringLiteral("001"), QStringLiteral("本店"));
    addArea(cn, 5, QStringLiteral("北地区"));
    Customer a{1, "001", "ｱ", "あ", 1, "", "", ""};
    // Area 5 has a list entry and area 6 has none; customer c has no area, and its store 009 is
    // missing from the store master.
    a.area = 5;
    Customer b{2, "001", "ｲ", "い", 1, "", "", ""};
    b.area = 6;
    Customer c{3, "009", "ｳ", "う", 1, "", "", ""};
    addCustomer(cn, a);
    addCustomer(cn, b);
    addCustomer(cn, c);
    // Without a store or any other criterion the fill takes all three customers.
    RosterCriteria all;
    // Reads the name column in list order: customers 1 and 2 of store 001 by kana, then customer 3
    // of store 009.
    auto names = [&] {
        QStringList out;
        for (const RosterRow& r : ReadList(cn, QStringLiteral("T"), QDate(2026, 12, 14))) out << r.STORE_NM;
        return out;
    };
    // All three customers are listed although only one has an area name; the count would fall to 1
    // if the join dropped the others.
    QCOMPARE(PufWorkInsert(cn, all, 1, QStringLiteral("1"), QString(), QStringLiteral("T"), msg), 3);
    QCOMPARE(names(), (QStringList{"北地区", "", ""}));
    // The same terminal fills again, so the area names of the first run are replaced by store
    // names.
    QCOMPARE(PufWorkInsert(cn, all, 1, QStringLiteral("0"), QString(), QStringLiteral("T"), msg), 3);
    QCOMPARE(names(), (QStringList{"本店", "本店", ""}));
    // A missing parameter is not an error: it fills the list without a message, unlike the "x"
    // below.
    QCOMPARE(PufWorkInsert(cn, all, 1, QString(), QString(), QStringLiteral("T"), msg), 3);
    QVERIFY(msgs.Codes().isEmpty());
    // A failure returns -1, which sets it apart from 0 for a search that found nobody.
    QCOMPARE(PufWorkInsert(cn, all, 1, QStringLiteral("x"), QString(), QStringLiteral("T"), msg), -1);
    QCOMPARE(msgs.Codes(), QStringList{"21064"});
    // The box holds the connection's errors (none), not the failure caught.
    QCOMPARE(msgs.Last().text, QStringLiteral("顧客データの検索に失敗しました。"));
}

// Head office's customers of other stores are copied row by row: a quote
// in a name arrives intact, a customer without a birth date keeps none
// (the list shows no date and age 0), the own store is left out, and a
// chosen other store limits the copy.
void tst_RosterSearch::headOfficeCopy()
{
    SHOP_TEST_DB(local);
    // SHOP_TEST_DB supplies "engine" along with the local database. Head office gets a database of
    // its own on that engine, so its customers can reach the local work table only by the copy.
    auto honbu = ShopTest::TestDb::forEngine(engine);
    Platform::ScriptedMessageService msgs;
    SysCommon::SysCommonC1 msg;
    Ado::Connection& ho = honbu->connection();
    addStore(ho, QStringLiteral("002"), QStringLiteral("駅前店"));
    addStore(ho, QStringLiteral("003"), QStringLiteral("北口店"));
    // Matches the kana and exists at head office, yet belongs to the own store 001 and so must not
    // be copied.
    addCustomer(ho, {11, "001", "ﾀﾅｶ ｵｳﾝ", "田中自店", 1, "", "", ""});
    addCustomer(ho, {12, "002", "ﾀﾅｶ ｵﾌﾞﾗｲｴﾝ", "O'Brien 花子", 2, "", "000000000012", ""});
    addCustomer(ho, {13, "003", "ﾀﾅｶ ｻﾝ", "田中三", 1, "", "", "1970/03/05"});
    addCustomer(ho, {14, "003", "ﾔﾏﾀﾞ", "山田", 1, "", "", ""});
    // The other terminal's list stays as it is.
    Ado::Connection& cn = local->connection();
    addCustomer(cn, {1, "001", "ﾀﾅｶ", "田中", 1, "", "", ""});
    QCOMPARE(PufWorkInsert(cn, own(), 1, QString(), QString(), QStringLiteral("T2"), msg), 1);

    RosterCriteria c = own();
    c.KanaMei = QStringLiteral("ﾀﾅｶ");
    c.TaTenSrc = true;
    // 12 and 13 are copied; 11 is of the own store and 14 has another kana. The call reads from ho
    // and writes to cn.
    QCOMPARE(HonbuWorkInsert(cn, ho, c, QStringLiteral("T1"), msg), 2);
    QCOMPARE(listedKeys(cn, QStringLiteral("T1")), (QStringList{"12", "13"}));
    QCOMPARE(listedKeys(cn, QStringLiteral("T2")), QStringList{"1"});
    // Asks the table itself, since the list shows an empty text for a missing date and would not
    // tell Null from some other blank value.
    QCOMPARE(local->count(QStringLiteral("T_RGAITOU_LIST"), QStringLiteral("BIRTH_DT IS NULL AND UNIQUE_KEY = 12")), 1L);
    const QList<RosterRow> rows = ReadList(cn, QStringLiteral("T1"), QDate(2026, 12, 14));
    QCOMPARE(rows[0].CUSTOM_MEI, QStringLiteral("O'Brien 花子"));
    QCOMPARE(rows[0].STORE_NM, QStringLiteral("駅前店"));
    QCOMPARE(rows[0].BIRTH_DT, QString());
    // Without a birth date the visible age is empty while the hidden one is the text "0".
    QCOMPARE(rows[0].AGE_TEXT, QString());
    QCOMPARE(rows[0].AGE, QStringLiteral("0"));
    // Showa years are the calendar year less 1925: 1970 gives 45. Month and day keep two digits.
    QCOMPARE(rows[1].BIRTH_DT, QStringLiteral("昭和45年03月05日"));
    QCOMPARE(rows[1].AGE, QStringLiteral("56"));

    // Customer 12 of store 002 drops out, and the rows of the earlier copy for T1 are replaced:
    // one key is left, not three.
    c.TaTenpo = QStringLiteral("003");
    QCOMPARE(HonbuWorkInsert(cn, ho, c, QStringLiteral("T1"), msg), 1);
    QCOMPARE(listedKeys(cn, QStringLiteral("T1")), QStringList{"13"});
    QVERIFY(msgs.Codes().isEmpty());
}

// The list's cells: sex text and pink rows for women only, era dates, the
// customer number only when numeric, order by store, kana and key.
void tst_RosterSearch::listRows()
{
    SHOP_TEST_DB(db);
    Platform::ScriptedMessageService msgs;
    SysCommon::SysCommonC1 msg;
    Ado::Connection& cn = db->connection();
    addCustomer(cn, {1, "002", "ｱ", "男", 1, "", "000000000001", "1970/12/14"});
    // "A-1" is the number that is not numeric, and the birthday falls one day after the reference
    // day.
    addCustomer(cn, {2, "001", "ｲ", "女", 2, "", "A-1", "1970/12/15"});
    // Sex 3 is neither man nor woman, and the date is the first day of the Reiwa era.
    addCustomer(cn, {3, "001", "ｱ", "不明", 3, "", "", "2019/05/01"});
    addCustomer(cn, {4, "001", "ｱ", "無", 1, "", "", ""});
    QCOMPARE(PufWorkInsert(cn, RosterCriteria{}, 1, QString(), QString(), QStringLiteral("T"), msg), 4);
    const QList<RosterRow> rows = ReadList(cn, QStringLiteral("T"), QDate(2026, 12, 14));
    QStringList order;
    for (const RosterRow& r : rows) order << r.UNIQUE_KEY.text();
    // Store 001 comes first: 3 and 4 share a kana and are ordered by key, 2 follows by kana;
    // customer 1 has an early kana but belongs to store 002.
    QCOMPARE(order, (QStringList{"3", "4", "2", "1"}));
    const RosterRow& man = rows[3];
    QCOMPARE(man.SEX_TEXT, QStringLiteral("男性"));
    QVERIFY(!man.female);
    QCOMPARE(man.BIRTH_DT, QStringLiteral("昭和45年12月14日"));
    QCOMPARE(man.AGE_TEXT, QStringLiteral("56"));
    QCOMPARE(man.AGE, QStringLiteral("56"));
    QCOMPARE(man.CUSTOMER_NO, QStringLiteral("000000000001"));
    const RosterRow& woman = rows[2];
    QCOMPARE(woman.SEX_TEXT, QStringLiteral("女性"));
    QVERIFY(woman.female);
    QCOMPARE(woman.SEX, QStringLiteral("2"));
    // Born 15 December 1970, so on 14 December 2026 the 56th birthday is still a day off.
    QCOMPARE(woman.AGE_TEXT, QStringLiteral("55"));
    QCOMPARE(woman.AGE, QStringLiteral("55"));
    // The list leaves the cell empty for "A-1" but keeps the row.
    QCOMPARE(woman.CUSTOMER_NO, QString());
    const RosterRow& unknown = rows[0];
    // An unknown sex gives an empty text and no pink row; it is not treated as a man.
    QCOMPARE(unknown.SEX_TEXT, QString());
    QVERIFY(!unknown.female);
    // The first year of an era is written 01, with two digits like the month and day.
    QCOMPARE(unknown.BIRTH_DT, QStringLiteral("令和01年05月01日"));
    QCOMPARE(rows[1].BIRTH_DT, QString());
    QCOMPARE(rows[1].AGE, QStringLiteral("0"));
    // The fixture builds both telephone numbers from the key, so key 4 shows that each column
    // carries its own number.
    QCOMPARE(rows[1].HOME_TEL, QStringLiteral("03-0000-0004"));
    QCOMPARE(rows[1].CONNECT_TEL, QStringLiteral("090-4"));
}

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp; without it the
// slots would not link.
QTEST_MAIN(tst_RosterSearch)
#include "tst_rostersearch.moc"
