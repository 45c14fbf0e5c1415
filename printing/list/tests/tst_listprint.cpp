// ListPrintApp driven as a clerk drives it: conditions typed into the
// search screen and the matching customers read from the list, the list
// paged through, registration opened from the list and left again, the
// three cards printed and read back item by item; the search statements
// and their escaping on their own.

#include "ListPrintF1.h"
#include "ListPrintF2.h"
#include "ListPrintF3.h"
#include "ListPrintH2.h"
#include "ListPrintProgram.h"
#include "ListPrintR.h"
#include "Registration.h"

#include "Ado.h"
#include "Clock.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "MasterLib.h"
#include "Report.h"
#include "ScriptedMessageService.h"
#include "Settings.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "BirthFields.h"
#include "TestDb.h"
#include "UnreadableParameters.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace ListPrintApp;
using Platform::Testing::FormDriver;
namespace R = Platform::Reports;

namespace {

const QString kShots = QStringLiteral("/work/shots/list");

// The picture is written for a person to look at and is not compared with anything, so a change in
// looks fails no test. A later run overwrites the picture of the same name.
void shot(QWidget* w, const QString& name)
{
    QDir().mkpath(kShots);
    w->grab().save(kShots + u'/' + name + QStringLiteral(".png"));
}

// A registration that answers as the test says.
class FakeRegistration : public RegistrationLink {
public:
    // Decides both answers about the opening: ShowForm returns it, and ret gives 0 for an open
    // form and -1 otherwise, the same agreement the real link keeps.
    bool opens = true;
    double key = 0;
    qint16 updateFlg = 0;
    QStringList calls;
    bool ShowForm(const QString& store, const QString& uniqueKey, int kind, int caller, const QString&) override
    {
        // One entry for each call, for example "001|102|1|2" for store 001, customer 102, kind 1
        // and caller 2. The last argument, the slip number, is not noted, so no test can check it
        // from here.
        calls << QStringLiteral("%1|%2|%3|%4").arg(store, uniqueKey).arg(kind).arg(caller);
        return opens;
    }
    void setKakusyuShiryo(qint16) override {}
    double UNIQUE_KEY() const override { return key; }
    qint16 UPDATE_FLG() const override { return updateFlg; }
    long ret() const override { return opens ? 0 : -1; }
    // Plays the closing of the form. The signal runs its connected slots before this returns, so a
    // test can look at the windows right after the call.
    void end(int ret) { emit ShowFormEnd(ret); }
};

// One row of CBASE as the tests write it. The empty address parts and telephone numbers are handed
// to TextOrNull, the names to Text, so a field left out here differs in the database by its kind.
struct Customer {
    qint64 key;
    QString store, kana, kanji, tel, custNo;
    QString birth;   // yyyy/MM/dd or empty
    int sex;
    QString zip, addr1, addr2, addr3, connectTel;
    // The search statements leave out rows where this is 2; customer 108 of the fixture is there
    // to show that.
    int dataFlg = 0;
};

// Writes one customer and derives the search columns from the plain ones. "03-1111-2222" gives the
// phone key "2222", and the birth date 1970/03/15 gives the month-day number 3 x 100 + 15 = 315.
// An empty birth date makes an invalid QDate, and the month-day is then written as null.
void insert(Ado::Connection& cn, const Customer& c)
{
    namespace Sql = Ado::Sql;
    const QDate b = QDate::fromString(c.birth, QStringLiteral("yyyy/MM/dd"));
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_INQ_NO, CUBS_CUSTOMER_NO, "
                              "CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_TELKEY, CUBS_HOME_TEL, CUBS_DATA_FLG, CUBS_SEX, "
                              "CUBS_BIRTH_DT, CUBS_BIRTH_MD, CUBS_AREA_CD, CUBS_MAILNO, CUBS_ADDRESS1, CUBS_ADDRESS2, "
                              "CUBS_KATAGAKI, CUBS_CONNECT_TEL) VALUES (") +
               Sql::Text(c.store) + u',' + Sql::Integer(c.key) + u',' + Sql::Integer(c.key % 100000) + u',' +
               Sql::Text(c.custNo) + u',' + Sql::Text(c.kana) + u',' + Sql::Text(c.kanji) + u',' +
               Sql::Text(c.tel.right(4)) + u',' + Sql::Text(c.tel) + u',' + Sql::Integer(c.dataFlg) + u',' +
               Sql::Integer(c.sex) + u',' + Sql::Date(b) + u',' +
               (b.isValid() ? Sql::Integer(b.month() * 100 + b.day()) : Sql::Null()) + QStringLiteral(",1,") +
               Sql::TextOrNull(c.zip) + u',' + Sql::TextOrNull(c.addr1) + u',' + Sql::TextOrNull(c.addr2) + u',' +
               Sql::TextOrNull(c.addr3) + u',' + Sql::TextOrNull(c.connectTel) + u')');
}

// Each customer has a part in the searches. 105 and 106 differ in whether "100%" is taken
// literally, 107 has a quote in the kana and a leap-day birthday, 108 is marked with flag 2 but
// otherwise matches 101's birthday and kana, and 109 is born in the future. 101 and 103 share the
// month-day 0315 in different years. Changing a row changes the names expected in several tests.
const QList<Customer>& fixture()
{
    static const QList<Customer> list = {
        {101, "001", "ﾀﾅｶ ﾀﾛｳ", "田中　太郎", "03-1111-2222", "001000000101", "1970/03/15", 1, "1500001",
         "東京都渋谷区神宮前１－２－３", "青山ビル４階", "様方", "090-1111-0000"},
        {102, "001", "ﾀﾅｶ ﾊﾅｺ", "田中　花子", "03-1111-3333", "001000000102", "1975/12/01", 2, "", "東京都港区", "",
         "", ""},
        {103, "001", "ｽｽﾞｷ ｲﾁﾛｳ", "鈴木　一郎", "045-222-4444", "001000000103", "1990/03/15", 1, "", "横浜市", "", "",
         ""},
        {104, "002", "ｻﾄｳ ｼﾞﾛｳ", "佐藤　次郎", "06-333-5555", "002000000104", "1989/01/08", 1, "", "大阪市", "", "", ""},
        {105, "001", "100%ｼﾞﾙ", "百％汁", "011-444-6666", "001000000105", "", 0, "", "", "", "", ""},
        {106, "001", "1000ｼﾞﾙ", "千汁", "011-444-7777", "001000000106", "", 0, "", "", "", "", ""},
        {107, "001", "O'NEIL ｼﾞｮﾝ", "オニール", "011-444-8888", "001000000107", "2000/02/29", 1, "", "", "", "", ""},
        {108, "001", "ﾀﾅｶ ｹｼ", "田中　消", "03-1111-9999", "001000000108", "1970/03/15", 1, "", "", "", "", "", 2},
        {109, "001", "ﾐﾗｲ ﾋﾄ", "未来　人", "03-9999-0000", "001000000109", "2099/01/01", 2, "", "", "", "", ""},
    };
    return list;
}

// The program's parts over a test database.
struct Program {
    // Fills the tables the screen needs at its start: two stores, the terminal's store code 001 in
    // parameter 1110, the frames' goods kind in 1120 and one lens item. The settings are made
    // first, in the initialiser list, so that they stand before any screen reads them.
    explicit Program(ShopTest::TestDb& db, const QString& frameKbn = QStringLiteral("2"))
        : settings(db.connectionString())
    {
        Ado::Connection& cn = db.connection();
        cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, CUSTOM_KBN, ADRES3, TEL_NO) VALUES "
                                  "('001', '渋谷店', '1', 'メガネの渋谷店', '03-0000-0001')"));
        cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, CUSTOM_KBN, ADRES3, TEL_NO) VALUES "
                                  "('002', '梅田店', '1', 'メガネの梅田店', '06-0000-0002')"));
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1110, '001')"));
        // An empty argument leaves parameter 1120 out altogether, which is how the tests get a
        // frame search without a goods kind.
        if (!frameKbn.isEmpty())
            cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1120, ") + Ado::Sql::Text(frameKbn) + u')');
        cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN) VALUES ('003', 'レンズ', 1, '1')"));
        // The connection is borrowed from the test database, so the database must outlive this
        // object. A search may put another connection in its place, as searchOutcomes shows.
        m.cn = &cn;
        // The maker reads the three registration values when it is called, not when it is set: a
        // test changes them before the key that makes the registration. It captures this object's
        // address, so a Program must stay where it was built.
        m.makeRegistration = [this] {
            auto r = std::make_unique<FakeRegistration>();
            r->opens = registrationOpens;
            r->key = registrationKey;
            r->updateFlg = registrationUpdate;
            last = r.get();
            return std::unique_ptr<RegistrationLink>(std::move(r));
        };
    }
    ShopTest::TestSettings settings;
    ListPrintH2 m;
    bool registrationOpens = true;
    double registrationKey = 0;
    qint16 registrationUpdate = 0;
    // The link made last, owned by whoever asked for it. It may be used only while that owner
    // still holds the link.
    FakeRegistration* last = nullptr;
};

// The first column of the rows below the heading row 0, in the order shown. A row that the list
// has not read yet comes out as an empty string, so the length is the number of rows and not of
// customers read.
QStringList names(Platform::FlexGrid* g)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, 0);
    return out;
}

// What printed: each item as "name|text" with its rectangle when asked.
QList<R::Page> g_printed;
// The copies and the printer name stay from the last print, since nothing clears them between
// prints; a test reads them straight after its own print.
int g_copies = 0;
QString g_device;

// Gives the first item of that name, or null when the page has none, as for a hidden control. The
// pointer leads into the page's own list, so the page must still exist and stay unchanged while it
// is used.
const R::PageItem* item(const R::Page& p, const QString& name)
{
    for (const R::PageItem& i : p.Items)
        if (i.Name == name) return &i;
    return nullptr;
}

QString textOf(const R::Page& p, const QString& name)
{
    const R::PageItem* i = item(p, name);
    return i ? i->Text : QStringLiteral("<none>");
}

// There is no override cursor at all in the normal state, so the null test comes before the shape
// is asked for.
bool hourglass()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// A message service that notes, for each box, whether the hourglass showed.
class PointerNotingMessages : public Platform::ScriptedMessageService {
public:
    // One entry for each box in the order shown. The pointer is noted before the scripted answer
    // is given, so the entry tells what the clerk would see while the box is up.
    QList<bool> waiting;
    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
    {
        waiting << hourglass();
        return ScriptedMessageService::MsgBox(text, buttons, title, code);
    }
    int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                 const QString& source) override
    {
        waiting << hourglass();
        return ScriptedMessageService::ErrorBox(text, buttons, title, code, source);
    }
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override
    {
        waiting << hourglass();
        return ScriptedMessageService::SourceBox(text, buttons, title, code, source);
    }
};

} // namespace

// QtTest calls the private slots in the order declared, and for a slot x it first calls x_data,
// whose rows each run x once. The class stands in a source file with Q_OBJECT, and for that the
// moc file is included at the end.
class tst_ListPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void statements_data();
    void statements();
    void ageAndFormats();
    void search_data();
    void search();
    void frameWithoutGoodsKind_data() { ShopTest::addEngineRows(); }
    void frameWithoutGoodsKind();
    void customerNumberByParameter2080_data();
    void customerNumberByParameter2080();
    void unreadableParametersEndTheReading_data();
    void unreadableParametersEndTheReading();
    void lazyList_data() { ShopTest::addEngineRows(); }
    void lazyList();
    void registration_data() { ShopTest::addEngineRows(); }
    void registration();
    void realRegistration_data() { ShopTest::addEngineRows(); }
    void readFailuresKeepTheListOnScreen_data() { ShopTest::addEngineRows(); }
    void readFailuresKeepTheListOnScreen();
    void realRegistration();
    void newCustomer_data() { ShopTest::addEngineRows(); }
    void newCustomer();
    void layoutFromTable_data() { ShopTest::addEngineRows(); }
    void layoutFromTable();
    void otherStoreKey();
    void fieldChecks();
    void birthFieldsTakeDigitsOnceEmptied_data();
    void birthFieldsTakeDigitsOnceEmptied();
    void phoneAndCustomerNumberTakeNoInputMethod_data();
    void phoneAndCustomerNumberTakeNoInputMethod();
    void familyList();
    void optionsDialog();
    void enterInTheOptionsDialog();
    void cards_data() { ShopTest::addEngineRows(); }
    void cards();
    void cardOffsets();
    void printFailure();
    void connectionsWaitWithoutTimeOut();
    void listOnAConnectionOfItsOwn();
    void errorBoxes_data();
    void errorBoxes();
    void frameNumberArrivingOtherwise();
    void searchOutcomes_data();
    void searchOutcomes();
    void optionsDialogOverTheList();
    void componentsMadeByName_data();
    void componentsMadeByName();
    void wheelTurnsOnlyTheListTheClerkIsIn_data();
    void wheelTurnsOnlyTheListTheClerkIsIn();
};

void tst_ListPrint::initTestCase()
{
    // Replaces the printer for the whole run and keeps what would have been printed. The answer
    // true counts as a successful print; a hook that answers false brings the box 11010. Tests
    // that put in their own hook put this one back, since later tests read the pages from it.
    R::SetPrintHook([](const QList<R::Page>& pages, const R::PrinterSetup& setup) {
        g_printed = pages;
        g_copies = setup.Copies;
        g_device = setup.DeviceName;
        return true;
    });
}

void tst_ListPrint::statements_data()
{
    // The field is the name of the condition to fill, and the clause is the text expected after
    // the fixed part of the statement. An empty clause means that the value sets no condition.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("clause");
    // The terminal's own store adds no clause, so a search from store 001 also finds the customers
    // of the other stores; only a store that differs from the own one narrows it.
    QTest::newRow("own store") << "Tenpo" << "001" << "";
    QTest::newRow("other store") << "Tenpo" << "002" << " AND CBASE.CUBS_STORE_NO = '002'";
    // The leading zero goes because the column is a number: "0315" is compared as 315, the same
    // value that insert writes for the 15th of March.
    QTest::newRow("month-day") << "BirthMD" << "0315" << " AND CBASE.CUBS_BIRTH_MD = 315";
    QTest::newRow("birth date") << "BirthDT" << "2003/01/02" << " AND CBASE.CUBS_BIRTH_DT = '2003/01/02'";
    QTest::newRow("kana") << "KanaMei" << "ﾀﾅｶ" << " AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'";
    QTest::newRow("kana quote") << "KanaMei" << "O'N" << " AND CBASE.CUBS_KANA_MEI LIKE 'O''N%'";
    // A typed wildcard is put in brackets, which makes LIKE take it literally. The percent sign
    // added at the end is the only one that still stands for any text, so the search is by the
    // beginning of the name.
    QTest::newRow("kana percent") << "KanaMei" << "100%" << " AND CBASE.CUBS_KANA_MEI LIKE '100[%]%'";
    QTest::newRow("kanji underscore") << "KanjMei" << "a_b[" << " AND CBASE.CUBS_CUSTOM_MEI LIKE 'a[_]b[[]%'";
    QTest::newRow("phone") << "TelKey" << "2222" << " AND CBASE.CUBS_TELKEY = '2222'";
    // With the conditions alone there is no terminal code to add, so a short number is filled with
    // zeros on the left: three digits get nine zeros and make twelve.
    QTest::newRow("customer no padded") << "CstmNo" << "123" << " AND CBASE.CUBS_CUSTOMER_NO = '000000000123'";
    QTest::newRow("customer no blanks") << "CstmNo" << "   " << "";
    // Both kinds of escaping meet in one value: the quote is doubled for the string literal, and
    // the percent sign is bracketed for LIKE. The closing percent sign is the search's own.
    QTest::newRow("frame") << "FrameNo" << "FR'1%"
                           << " AND CBASE.CUBS_UNIQUE_KEY IN (SELECT DISTINCT CSALE_UNIQUE_KEY FROM CSALE WHERE "
                              "CSALE_GOODS_KBN = 2 AND CSALE_GOODS_NM LIKE 'FR''1[%]%')";
    QTest::newRow("sex 2") << "Sex" << "2" << " AND CBASE.CUBS_SEX = 2";
    QTest::newRow("sex 0") << "Sex" << "0" << "";
}

void tst_ListPrint::statements()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, clause);
    SearchConditions c;
    // The store starts equal to the own store given below, so a row that fills another field gets
    // only that field's clause.
    c.Tenpo = QStringLiteral("001");
    if (field == u"Tenpo") c.Tenpo = value;
    else if (field == u"BirthMD") c.BirthMD = value;
    else if (field == u"BirthDT") c.BirthDT = value;
    else if (field == u"KanaMei") c.KanaMei = value;
    else if (field == u"KanjMei") c.KanjMei = value;
    else if (field == u"TelKey") c.TelKey = value;
    else if (field == u"CstmNo") c.CstmNo = value;
    else if (field == u"FrameNo") c.FrameNo = value;
    else if (field == u"Sex") c.Sex = value.toInt();
    // The arguments after the conditions are the terminal's own store and the goods kind of
    // frames. Both stay fixed over the rows, so a different statement can come only from the
    // condition filled above.
    const SearchStatements st = MakeSearchStatements(c, QStringLiteral("001"), QStringLiteral("2"));
    QVERIFY(st.search.startsWith(QStringLiteral("SELECT CBASE.CUBS_STORE_NO as STORE_NO,CBASE.CUBS_UNIQUE_KEY as UNIQUE_KEY")));
    QVERIFY(st.search.endsWith(QStringLiteral(" WHERE CBASE.CUBS_DATA_FLG <> 2") + clause));
    // The count must carry the same clause as the search, or the grid would be sized for another
    // number of customers than it can read. The two blanks after WHERE belong to the statement's
    // text and are compared too.
    QCOMPARE(st.count, QStringLiteral("SELECT Count(*) FROM CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = "
                                      "MSTORE.STORE_CD WHERE  CBASE.CUBS_DATA_FLG <> 2") + clause);
    // A frame number without the goods kind of frames, or with one that is
    // no number, leaves nothing after the kind's "=".
    c.FrameNo = QStringLiteral("X");
    for (const QString& kind : {QString(), QStringLiteral("0A1' OR 1=1 --")})
        QVERIFY(MakeSearchStatements(c, QStringLiteral("001"), kind)
                    .search.contains(QStringLiteral("WHERE CSALE_GOODS_KBN =  AND CSALE_GOODS_NM LIKE ")));
}

void tst_ListPrint::ageAndFormats()
{
    const QDate today(2026, 2, 28);
    // A person born on 29 February has not had the birthday yet on the 28th: 2026 - 2000 = 26,
    // less one gives 25. The one born on the 28th has it that day and is 26.
    QCOMPARE(AgeText(QDate(2000, 2, 29), today), QStringLiteral("25"));
    QCOMPARE(AgeText(QDate(2000, 2, 28), today), QStringLiteral("26"));
    QCOMPARE(AgeText(QDate(2026, 3, 1), today), QString());   // not born yet: no age
    // Heisei began in 1989, so 1993 is 1993 - 1988 = 5. The short form takes the era's letter and
    // the digits, H and 05, 01, 01; a text that is no era date gives an empty string.
    QCOMPARE(EraDateText(QDate(1993, 1, 1)), QStringLiteral("平成05年01月01日"));
    QCOMPARE(EraShortText(QStringLiteral("平成05年01月01日")), QStringLiteral("H050101"));
    QCOMPARE(EraShortText(QStringLiteral("abc")), QString());
    // Seven digits get the hyphen after the third, with outer blanks dropped first. A code that
    // already has the hyphen and one of only three digits stand as they are, while a letter among
    // the digits empties the result.
    QCOMPARE(ZipText(QStringLiteral("123-4567")), QStringLiteral("123-4567"));
    QCOMPARE(ZipText(QStringLiteral(" 1234567 ")), QStringLiteral("123-4567"));
    QCOMPARE(ZipText(QStringLiteral("123")), QStringLiteral("123"));
    QCOMPARE(ZipText(QStringLiteral("12a4567")), QString());
}

void tst_ListPrint::search_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // Typed first, Enter, and the field entered again by a click: what is
    // typed then replaces it.
    QTest::addColumn<QString>("before");
    // The last member is empty by default, so only the cases that type over an earlier entry name
    // it.
    struct Case { const char* tag; const char* field; const char* typed; QStringList found; const char* before = ""; };
    const QList<Case> cases = {
        {"all", "", "", {"百％汁", "千汁", "オニール", "鈴木　一郎", "田中　太郎", "田中　花子", "未来　人", "佐藤　次郎"}},
        {"month-day", "txt_CSbCode", "0315", {"鈴木　一郎", "田中　太郎"}},
        {"leap day", "txt_CSbCode", "0229", {"オニール"}},
        {"birth date", "txt_CSbDate", "450315", {"田中　太郎"}},
        {"month-day typed over after a click", "txt_CSbCode", "0315", {"鈴木　一郎", "田中　太郎"}, "1201"},
        {"birth date typed over after a click", "txt_CSbDate", "450315", {"田中　太郎"}, "501201"},
        {"kana prefix", "txt_CSkname", "ﾀﾅｶ", {"田中　太郎", "田中　花子"}},
        {"kana one char", "txt_CSkname", "ｽ", {"鈴木　一郎"}},
        {"kana percent literal", "txt_CSkname", "100%", {"百％汁"}},
        {"kana quote", "txt_CSkname", "O'N", {"オニール"}},
        {"kanji", "txt_CSname", "田中", {"田中　太郎", "田中　花子"}},
        {"phone", "txt_CStelCD", "3333", {"田中　花子"}},
        {"customer no completed", "txt_CSno", "103", {"鈴木　一郎"}},
        {"customer no twelve", "txt_CSno", "001000000102", {"田中　花子"}},
        {"frame", "txt_FrameNo", "FR-1", {"田中　太郎"}},
        {"frame underscore literal", "txt_FrameNo", "FR_", {}},
        {"sex female", "cmb_Sex", "女性", {"田中　花子", "未来　人"}},
    };
    // Every case runs once on each engine, and the engine leads the tag. The test body looks for
    // the tag's ending ":all" to pick the row on which it checks the looks.
    for (const QString& e : ShopTest::engines())
        for (const Case& c : cases)
            QTest::newRow(qPrintable(e + u':' + QLatin1String(c.tag)))
                << e << QString::fromUtf8(c.field) << QString::fromUtf8(c.typed) << c.found
                << QString::fromUtf8(c.before);
}

void tst_ListPrint::search()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(QString, before);
    SHOP_TEST_SHARED_DB(db);
    Program p(*db);
    Ado::Connection& cn = db->connection();
    for (const Customer& c : fixture()) insert(cn, c);
    // Three sales tell the frame conditions apart. Customer 101 bought a frame, goods kind 2,
    // beginning with FR-1; 102 bought goods of kind 3 with the same beginning, which must not
    // count; 103's frame FRX1 would match "FR_" if the underscore were a wildcard.
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                              "CSALE_LINE_NO, CSALE_GOODS_KBN, CSALE_GOODS_NM) VALUES ('001', 101, 1, 1, 1, 2, 'FR-100 チタン')"));
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                              "CSALE_LINE_NO, CSALE_GOODS_KBN, CSALE_GOODS_NM) VALUES ('001', 102, 1, 1, 1, 3, 'FR-1 レンズ')"));
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                              "CSALE_LINE_NO, CSALE_GOODS_KBN, CSALE_GOODS_NM) VALUES ('001', 103, 1, 1, 1, 2, 'FRX1')"));
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    if (field == u"cmb_Sex") {
        d.child<QComboBox>(field)->setCurrentText(typed);
    } else if (field == u"txt_CSbDate") {
        // The era list is the field before the date: Enter on it must lead to the date field, with
        // Showa left as the era. The focus check stops the test here if it does not, before digits
        // go to the wrong field.
        d.focus(QStringLiteral("cmb_Gengou"));   // 昭和
        d.enter();
        QVERIFY(d.hasFocus(field));
        if (!before.isEmpty()) {
            d.type(before);
            d.enter();
            QVERIFY(!d.hasFocus(field));
            // Coming back by a click must select the whole text, masks included. The digits typed
            // next then replace the old ones instead of joining them.
            d.click(field);
            QCOMPARE(d.child<QLineEdit>(field)->selectedText(), d.text(field));
        }
        d.type(typed);
        d.enter();
    } else if (!before.isEmpty()) {
        d.focus(field);
        d.type(before);
        d.enter();
        QVERIFY(!d.hasFocus(field));
        d.click(field);
        QCOMPARE(d.child<QLineEdit>(field)->selectedText(), d.text(field));
        d.type(typed);
        d.enter();
    } else if (!field.isEmpty()) {
        d.focus(field);
        // Kana and kanji names arrive as an input method hands them over, in one commit; the other
        // fields get single key strokes, as their own key checks expect.
        if (field.startsWith(u"txt_CSk") || field == u"txt_CSname") d.commit(typed);
        else d.type(typed);
        d.enter();
    }
    d.fkey(1);
    d.settle();
    ListPrintF2* list = f1.searchClass()->list();
    // No match leaves the search screen up with its one box, and there is no list to close, so the
    // test ends here.
    if (found.isEmpty()) {
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("21034")});
        QVERIFY(f1.isVisible());
        return;
    }
    QCOMPARE(msgs.Codes(), QStringList());
    QVERIFY(!f1.isVisible());
    QVERIFY(list->isVisible());
    QCOMPARE(list->findChild<Platform::FuncKeyBar*>(QStringLiteral("FuncKeyBar")), list->keyBar());
    QCOMPARE(list->keyHandlerName(), QStringLiteral("FuncKeyBar_KeyClick"));
    QCOMPARE(names(list->grid()), found);
    // The looks of the rows are the same for each condition, so they are checked only on the
    // unfiltered search, where all the customers needed are in the grid.
    if (QString::fromUtf8(QTest::currentDataTag()).endsWith(u":all")) {
        shot(&f1, QStringLiteral("search-screen"));
        shot(list, QStringLiteral("list-screen"));
        // Row look: a woman's row is pale pink; the future birth date shows no age.
        Platform::FlexGrid* g = list->grid();
        // The found list counts from 0 and grid row 0 holds the headings, so a customer's row is
        // the index plus one.
        const int hanako = int(found.indexOf(QStringLiteral("田中　花子"))) + 1;
        QCOMPARE(g->TextMatrix(hanako, 1), QStringLiteral("女性"));
        QCOMPARE(g->TextMatrix(hanako, 3), QStringLiteral("昭和50年12月01日"));
        QCOMPARE(g->TextMatrix(hanako, 6), QStringLiteral("東京都港区"));
        const int taro = int(found.indexOf(QStringLiteral("田中　太郎"))) + 1;
        QCOMPARE(g->TextMatrix(taro, 6), QStringLiteral("東京都渋谷区神宮前１－２－３ 青山ビル４階 様方"));
        QCOMPARE(g->TextMatrix(taro, 5), QStringLiteral("001000000101"));
        QCOMPARE(g->TextMatrix(taro, 9), QStringLiteral("101"));
        const int mirai = int(found.indexOf(QStringLiteral("未来　人"))) + 1;
        // The birth date of 2099 lies ahead of today, so the age cell stays empty instead of
        // showing a negative number.
        QCOMPARE(g->TextMatrix(mirai, 4), QString());
        // The cell properties of the grid speak of the current cell, so row and column are set
        // before the colour or the alignment is read.
        g->setRow(hanako);
        g->setCol(0);
        QCOMPARE(g->CellBackColor(), QColor(0xFF, 0xEA, 0xE6));
        // Alignments: headings centred at the bottom (5); sex and birth
        // date centred (4); phone, age and number to the right (7).
        // Name and address keep the grid's own alignment.
        const int cells[7] = {-1, 4, 7, 4, 7, 7, -1};
        for (int c = 0; c < 7; ++c) {
            g->setRow(0);
            g->setCol(c);
            QCOMPARE(g->CellAlignment(), 5);
            g->setRow(hanako);
            if (cells[c] >= 0) QCOMPARE(g->CellAlignment(), cells[c]);
        }
    }
    // Key 12 closes the list and the search screen comes back.
    FormDriver l(list, false);
    l.fkey(12);
    d.settle();
    QVERIFY(!list->isVisible());
    QVERIFY(f1.isVisible());
}

// Parameter 1120 is left out by the empty argument. The frame search then builds a statement with
// nothing after the goods kind's "=", the database refuses it, and the clerk gets the search error
// box while the search screen stays.
void tst_ListPrint::frameWithoutGoodsKind()
{
    SHOP_TEST_DB(db);
    Program p(*db, QString());
    for (const Customer& c : fixture()) insert(db->connection(), c);
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.focus(QStringLiteral("txt_FrameNo"));
    d.type(QStringLiteral("FR"));
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("21064")});
    // -1 is the answer of a search that showed no list; after a search that opened the list it is
    // 0.
    QCOMPARE(f1.searchClass()->ShowRetValue(), -1L);
    QVERIFY(f1.isVisible());
    // The statement keeps what was built, which the database refused: the
    // box names the database's error, nothing of our own.
    QVERIFY(p.m.SearchSQL.contains(QStringLiteral("WHERE CSALE_GOODS_KBN =  AND")));
    // The box holds several lines, and the error itself is the one that begins with "エラー：". There
    // must be exactly one, and it must not speak of parameter 1120.
    const QStringList named = msgs.Last().text.split(u'\n').filter(QRegularExpression(QStringLiteral("^エラー：")));
    QCOMPARE(named.size(), 1);
    QVERIFY2(!named.first().contains(QStringLiteral("1120")), qPrintable(named.first()));
}

void tst_ListPrint::lazyList()
{
    SHOP_TEST_DB(db);
    Program p(*db);
    Ado::Connection& cn = db->connection();
    // The sixty inserts go in one transaction, which spares the database a commit for each of
    // them.
    cn.BeginTrans();
    // The number is filled to three digits in both names, so the order by kana is also the order
    // by number: customer 21 stands in grid row 21 as 客021.
    for (int i = 1; i <= 60; ++i)
        insert(cn, {1000 + i, "001", QStringLiteral("ｶﾅ %1").arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("客%1").arg(i, 3, 10, QLatin1Char('0')), "03-0000-0000", "", "1980/01/01", 1,
                    "", "", "", "", ""});
    cn.CommitTrans();
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.fkey(1);
    ListPrintF2* list = f1.searchClass()->list();
    Platform::FlexGrid* g = list->grid();
    // The grid has its full height from the start, 60 customers and the heading, although only the
    // first rows have been read. The scroll bar thus covers the whole result.
    QCOMPARE(g->Rows(), 61);
    QCOMPARE(g->TextMatrix(21, 0), QStringLiteral("客021"));
    QCOMPARE(g->TextMatrix(22, 0), QString());
    // Reading stops about a page down: row 21 is filled, row 22 is empty, and no more than 22
    // records have been fetched.
    QVERIFY(list->RecordsRead() <= 22);
    // The jump fills the rows that come into view, 40 to 60. Row 30 was passed over and stays
    // empty, which shows that the rows between are not read on the way.
    g->setTopRow(40);
    d.settle();
    QCOMPARE(g->TextMatrix(40, 0), QStringLiteral("客040"));
    QCOMPARE(g->TextMatrix(60, 0), QStringLiteral("客060"));
    QCOMPARE(g->TextMatrix(30, 0), QString());
    // The keys walk the list: the row moves, the view follows and fills.
    FormDriver l(list, false);
    l.focus(QStringLiteral("grdGaitou"));
    g->setRow(1);
    // Twenty-five steps from row 1 end on row 26, which lies below the first page. The row is
    // filled only if moving by keys fetches rows as scrolling does.
    for (int i = 0; i < 25; ++i) l.key(Qt::Key_Down);
    d.settle();
    QCOMPARE(g->Row(), 26);
    QCOMPARE(g->TextMatrix(26, 0), QStringLiteral("客026"));
    // Too many for the list: the list says so and does not open.
    p.m.RowCap = 50;
    // The list is left first so that key 1 of the search screen searches again. The 60 matches are
    // now over the cap of 50, and the box names the number counted.
    l.fkey(12);
    d.fkey(1);
    QCOMPARE(msgs.Count(), 1);
    QVERIFY(msgs.Last().text.contains(QStringLiteral("60件 の顧客が該当しています。")));
    QVERIFY(!list->isVisible());
    QVERIFY(f1.isVisible());
}

void tst_ListPrint::registration()
{
    SHOP_TEST_DB(db);
    Program p(*db);
    for (const Customer& c : fixture()) insert(db->connection(), c);
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.focus(QStringLiteral("txt_CSkname"));
    d.commit(QStringLiteral("ﾀﾅｶ"));
    d.fkey(1);
    ListPrintF2* list = f1.searchClass()->list();
    QVERIFY(list->isVisible());
    FormDriver l(list, false);
    list->grid()->setRow(2);
    l.fkey(6);
    QVERIFY(p.last);
    // Key 6 opens the customer of the current row with kind 1, key 5 further down with kind 2. The
    // last figure, 2, is the caller number the list gives; the search screen gives 1.
    QCOMPARE(p.last->calls, QStringList{QStringLiteral("001|102|1|2")});
    QVERIFY(!list->isVisible());
    // When the form closes, the list must come back with the same row current and the same two
    // customers.
    p.last->end(2);
    QVERIFY(list->isVisible());
    QCOMPARE(list->grid()->Row(), 2);
    QCOMPARE(names(list->grid()).size(), 2);
    // Reference of a customer whose form does not open: the list stays.
    FakeRegistration* reg = p.last;
    // The list goes on using the link it made for key 6, so the change to this object is what key
    // 5 meets. With a refused opening the list must not hide itself, as no closing signal would
    // come to bring it back.
    reg->opens = false;
    l.fkey(5);
    QCOMPARE(reg->calls.last(), QStringLiteral("001|102|2|2"));
    QVERIFY(list->isVisible());
    QVERIFY(!f1.isVisible());
}

// A list whose rows can no longer be read: scrolling leaves the rows it
// could not read empty without a box, and reads them at the next scroll;
// a refresh that fails after the customer form closed shows its box and
// the list all the same, or the program would have no window left.
void tst_ListPrint::readFailuresKeepTheListOnScreen()
{
    SHOP_TEST_DB(db);
    Program p(*db);
    Ado::Connection& cn = db->connection();
    cn.BeginTrans();
    for (int i = 1; i <= 60; ++i)
        insert(cn, {1000 + i, "001", QStringLiteral("ｶﾅ %1").arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("客%1").arg(i, 3, 10, QLatin1Char('0')), "03-0000-0000", "", "1980/01/01", 1,
                    "", "", "", "", ""});
    cn.CommitTrans();
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.fkey(1);
    ListPrintF2* list = f1.searchClass()->list();
    Platform::FlexGrid* g = list->grid();
    QCOMPARE(g->Rows(), 61);
    // Renaming the table after the count makes each later read fail while the grid keeps its 61
    // rows. The rename back restores the data untouched.
    cn.Execute(QStringLiteral("ALTER TABLE CBASE RENAME TO CBASE_AWAY"));
    g->setTopRow(40);
    d.settle();
    QCOMPARE(msgs.Count(), 0);
    QCOMPARE(g->TextMatrix(40, 0), QString());
    // A read that fails must still give the pointer back, or the hourglass would stay over the
    // list.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    cn.Execute(QStringLiteral("ALTER TABLE CBASE_AWAY RENAME TO CBASE"));
    // The top row has to change for the list to read again, so the view goes to the first row and
    // back to 40.
    g->setTopRow(1);
    g->setTopRow(40);
    d.settle();
    QCOMPARE(g->TextMatrix(40, 0), QStringLiteral("客040"));

    FormDriver l(list, false);
    g->setRow(41);
    l.fkey(6);
    QVERIFY(p.last);
    QVERIFY(!list->isVisible());
    cn.Execute(QStringLiteral("ALTER TABLE CBASE RENAME TO CBASE_AWAY"));
    // The closing signal makes the list read its rows afresh while the table is away. The table is
    // renamed back at once, so that only this one refresh fails.
    p.last->end(2);
    cn.Execute(QStringLiteral("ALTER TABLE CBASE_AWAY RENAME TO CBASE"));
    QCOMPARE(msgs.Count(), 1);
    const Platform::MessageRequest& r = msgs.Last();
    // The name of the failing event may stand in the title or in the source of the box; the check
    // joins the two and accepts either.
    QVERIFY2((r.title + u'|' + r.source).contains(QStringLiteral("ListPrintF2:puob_CustEntryC1_ShowFormEnd Event")),
             qPrintable(r.title + u'|' + r.source));
    QVERIFY(list->isVisible());
}

// The registration screens themselves: a customer opened for reference
// from the list, left with its key 12, and the list is back on the row.
void tst_ListPrint::realRegistration()
{
    SHOP_TEST_DB(db);
    Program p(*db);
    for (const Customer& c : fixture()) insert(db->connection(), c);
    // The fake is replaced before the screen is made, and the connection string points
    // registration at the same test database, so it finds the customers inserted above.
    p.m.makeRegistration = CustomerRegistration(db->connectionString());
    Platform::ScriptedMessageService msgs;
    // Yes is given to any question the forms ask, so that leaving with key 12 is not held up by a
    // box.
    msgs.SetDefaultAnswer(Platform::vbYes);
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.focus(QStringLiteral("txt_CSkname"));
    d.commit(QStringLiteral("ﾀﾅｶ"));
    d.fkey(1);
    ListPrintF2* list = f1.searchClass()->list();
    list->grid()->setRow(2);
    FormDriver l(list, false);
    l.fkey(5);
    QWidget* form = nullptr;
    // The form is a window of its own and not a child of the list, so it is looked up by its
    // object name among the visible top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"CustEntryF1" && w->isVisible()) form = w;
    QVERIFY2(form, qPrintable(msgs.Codes().join(u',')));
    QVERIFY(!list->isVisible());
    QCOMPARE(FormDriver(form, false).text(QStringLiteral("txt_KanjiNM")), QStringLiteral("田中　花子"));
    shot(form, QStringLiteral("registration-from-list"));
    // Key 12 leaves the page the form opened on for the first page, then
    // the form.
    FormDriver r(form, false);
    r.focus(QStringLiteral("txt_KanjiNM"));
    // The number of presses is bounded: a form that refuses to close fails the check below instead
    // of hanging the test.
    for (int i = 0; i < 3 && form->isVisible(); ++i) r.fkey(12);
    d.settle();
    QVERIFY(!form->isVisible());
    QVERIFY(list->isVisible());
    QCOMPARE(list->grid()->Row(), 2);
    QCOMPARE(names(list->grid()), (QStringList{QStringLiteral("田中　太郎"), QStringLiteral("田中　花子")}));
}

void tst_ListPrint::newCustomer()
{
    SHOP_TEST_DB(db);
    Program p(*db);
    for (const Customer& c : fixture()) insert(db->connection(), c);
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    // A registration that opens no form leaves the screen on.
    p.registrationOpens = false;
    d.fkey(5);
    QVERIFY(f1.isVisible());
    QCOMPARE(p.m.SinkiFlag, 0.0);
    // Saved and left through the list key: the new customer is searched.
    p.registrationOpens = true;
    p.registrationKey = 103;
    p.registrationUpdate = 1;
    d.fkey(5);
    // The list holds a single call, although a registration was already asked for once above: key
    // 5 of the search screen makes a new link each time. A new customer goes with the unique key
    // 0, kind 0 and caller 1.
    QCOMPARE(p.last->calls, QStringList{QStringLiteral("001|0|0|1")});
    QVERIFY(!f1.isVisible());
    p.last->end(1);
    ListPrintF2* list = f1.searchClass()->list();
    QVERIFY(list->isVisible());
    QCOMPARE(names(list->grid()), QStringList{QStringLiteral("鈴木　一郎")});
    QCOMPARE(d.text(QStringLiteral("txt_CSkname")), QString());   // cleared after the search
    FormDriver(list, false).fkey(12);
    QVERIFY(f1.isVisible());
    QCOMPARE(p.m.SinkiFlag, 0.0);
    // Saved, but the follow-up search finds nobody: the screen comes back.
    p.registrationKey = 999;
    d.fkey(5);
    // Key 999 belongs to no customer, and now all the others carry flag 2 as well, so the
    // follow-up search has nothing to show. The hidden search screen must return, or no window
    // would be left.
    p.m.cn->Execute(QStringLiteral("UPDATE CBASE SET CUBS_DATA_FLG = 2"));
    p.last->end(1);
    QVERIFY(f1.isVisible());
    // Left with the exit key: the screen comes back as it was.
    d.fkey(5);
    p.last->end(2);
    QVERIFY(f1.isVisible());
}

void tst_ListPrint::layoutFromTable()
{
    SHOP_TEST_DB(db);
    Program p(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (2060, '1')"));
    // The captions come from these rows in the order of their numbers. Row 2 names an item for
    // which the screen has no control, to show that the item is passed over and the one after it
    // keeps its own place.
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (1, 'KANA_MEI', ' カナ', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (2, 'TOI_NO', ' 問合せ', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (3, 'TEL_KEY', ' 電話', '0')"));
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    QCOMPARE(d.text(QStringLiteral("lblItem0")), QStringLiteral(" カナ"));
    QCOMPARE(d.text(QStringLiteral("lblItem1")), QStringLiteral(" 誕  生  日"));   // unknown control: row passed over
    QCOMPARE(d.text(QStringLiteral("lblItem2")), QStringLiteral(" 電話"));
    QWidget* kana = d.child(QStringLiteral("txt_CSkname"));
    QWidget* tel = d.child(QStringLiteral("txt_CStelCD"));
    QVERIFY(kana->isEnabled());
    QVERIFY(tel->isEnabled());
    // A placed field stands at the height of the label with its index. TEL_KEY was the third row
    // and so lands on label 2, not on label 1, which the passed-over row would have used.
    QCOMPARE(kana->y(), d.child(QStringLiteral("lblItem0"))->y());
    QCOMPARE(tel->y(), d.child(QStringLiteral("lblItem2"))->y());
    // The placed fields take typing and search.
    d.focus(QStringLiteral("txt_CSkname"));
    d.commit(QStringLiteral("ﾀ"));
    QCOMPARE(d.text(QStringLiteral("txt_CSkname")), QStringLiteral("ﾀ"));
}

void tst_ListPrint::otherStoreKey()
{
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    // Parameter 1200 set to 0 and the area setting 2 together make this terminal a head office
    // one, where the store must be chosen first.
    db->connection().Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1200, '0')"));
    p.settings.set(QStringLiteral("area"), QStringLiteral("2"));
    Platform::ScriptedMessageService msgs;
    // The store choice is answered without a dialog by the index of the last row. The function
    // replaced here is shared by the whole program, so the earlier one is kept and put back at the
    // end.
    auto previous = Outside::SetPickList([](const QString&, const QStringList& rows) {
        return int(rows.size()) - 1;   // the last store, 梅田店
    });
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    QCOMPARE(d.child<Platform::FuncKeyBar>(QStringLiteral("FuncKeyBar")), f1.keyBar());
    QCOMPARE(f1.keyHandlerName(), QStringLiteral("FuncKeyBar_KeyClick"));
    QCOMPARE(f1.keyBar()->ButtonCaption(4), QStringLiteral("04 店舗参照"));
    // At head office the first condition field asks for the store.
    d.focus(QStringLiteral("txt_CSkname"));
    // Taking the focus is enough to bring the store choice; no key has been pressed yet. Key 4
    // then asks for the store again, and the key bar shows the name of the chosen store.
    QCOMPARE(f1.chosenStore(), QStringLiteral("002"));
    d.fkey(4);
    QCOMPARE(f1.chosenStore(), QStringLiteral("002"));
    QCOMPARE(f1.keyBar()->syori(), QStringLiteral("梅田店"));
    // The other-store search reads nothing: its key stays off.
    QVERIFY(!f1.keyBar()->ButtonEnabled(3));
    Outside::SetPickList(previous);
}

void tst_ListPrint::phoneAndCustomerNumberTakeNoInputMethod_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("phone") << "txt_CStelCD";
    QTest::newRow("customer number") << "txt_CSno";
}

// The phone digits and the customer number tell the platform's input
// method that they take none when they have the focus, and take not even
// digits an input method commits all the same.
void tst_ListPrint::phoneAndCustomerNumberTakeNoInputMethod()
{
    QFETCH(QString, field);
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.focus(field);
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    // The question is sent to the object that has the focus, as the platform's input method does.
    // The answer must be no while the field is active.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QApplication::focusObject(), &query);
    QVERIFY(!query.value(Qt::ImEnabled).toBool());
    d.commit(QStringLiteral("12"));
    QCOMPARE(d.text(field), QString());
    QCOMPARE(msgs.Codes(), QStringList());
}

void tst_ListPrint::customerNumberByParameter2080_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("value");   // "-": no parameter
    QTest::addColumn<bool>("lensItemsUnreadable");
    QTest::addColumn<QString>("shown");   // after 5 and Enter
    QTest::addColumn<QString>("codes");
    // After a good reading the terminal code is 001, and the 5 filled to nine digits follows it:
    // 001 and 000000005. Mode 2 fills to twelve zeros and digits instead. After an error the code
    // is empty, so only the nine digits show. A half goes to the even neighbour: 2.5 and 1.5 both
    // become 2, while 2.6 becomes 3.
    const struct {
        const char* name;
        const char* value;
        bool unreadable;
        const char* shown;
        const char* codes;
    } rows[] = {
        {"2", "2", false, "000000000005", ""},
        {"2.0 is 2", "2.0", false, "000000000005", ""},
        {"2.5 is 2, half to even", "2.5", false, "000000000005", ""},
        {"1.5 is 2, half to even", "1.5", false, "000000000005", ""},
        {"2.6 is 3", "2.6", false, "001000000005", ""},
        {"1", "1", false, "001000000005", ""},
        {"text", "二", false, "001000000005", ""},
        {"missing", "-", false, "001000000005", ""},
        // The conversion's overflow stops the reading before the terminal
        // code, which stays empty.
        {"too large for a whole number", "99999999999", false, "000000005", "11001"},
        {"lens items unreadable", "1", true, "000000005", "11001"},
    };
    for (const QString& e : ShopTest::engines())
        for (const auto& r : rows)
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(r.name)))
                << e << QString::fromUtf8(r.value) << r.unreadable << QString::fromLatin1(r.shown)
                << QString::fromLatin1(r.codes);
}

// Parameter 2080 read as the runtime's whole number: 2 pads a customer
// number typed short to twelve digits, anything else puts the terminal
// code before its nine digits. The terminal code is the reading's last
// step: after an error it stays empty.
void tst_ListPrint::customerNumberByParameter2080()
{
    QFETCH(QString, value);
    QFETCH(bool, lensItemsUnreadable);
    QFETCH(QString, shown);
    QFETCH(QString, codes);
    SHOP_TEST_DB(db);
    Program p(*db);
    Ado::Connection& cn = db->connection();
    if (value != u"-")
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (2080, ") + Ado::Sql::Text(value) +
                   u')');
    // The table goes before the screen is made, because the screen's start reads the parameters
    // and the lens items.
    if (lensItemsUnreadable) cn.Execute(QStringLiteral("DROP TABLE MITEMCD"));
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    QCOMPARE(msgs.Codes().join(u','), codes);
    if (!codes.isEmpty()) QCOMPARE(msgs.Last().source, QStringLiteral("ListPrintH2.funcGetSysStatus"));
    if (value == u"99999999999") QVERIFY(msgs.Last().text.contains(QStringLiteral("エラー：6 : オーバーフローしました。")));
    QCOMPARE(p.m.TermCD, codes.isEmpty() ? QStringLiteral("001") : QString());
    // The reading failed in some rows, but the screen is up all the same, and the field completes
    // the number with what it has.
    d.focus(QStringLiteral("txt_CSno"));
    d.type(QStringLiteral("5"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSno")), shown);
}

void tst_ListPrint::unreadableParametersEndTheReading_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("unreadable");
    QTest::addColumn<QString>("values");   // office kind|number mode|frame kind|excepted item|terminal
    for (const QString& e : ShopTest::engines()) {
        // Builds one row for the engine of the loop; the tag is the engine and the number of the
        // parameter that cannot be read.
        auto row = [&](int no, const char* values) {
            QTest::newRow(qPrintable(e + u':' + QString::number(no))) << e << no << QString::fromUtf8(values);
        };
        // The values show the order of the reading: 1200, 2080, 1120, 1180, then the terminal
        // code. Each row has one more value from the table (0, 2, F) than the row before, and the
        // others keep the letters set by hand. With 2080 itself unreadable the number mode ends as
        // 1, not as the 7 it held.
        row(1200, "E|7|e|e|t");
        row(2080, "0|1|e|e|t");
        row(1120, "0|2|e|e|t");
        row(1180, "0|2|F|e|t");
    }
}

// Parameters that cannot be read end the reading where they stand: 11001
// with the database's error under the reading's source, False; what was
// read before keeps its value, the rest their earlier ones.
void tst_ListPrint::unreadableParametersEndTheReading()
{
    QFETCH(int, unreadable);
    QFETCH(QString, values);
    SHOP_TEST_DB(db);
    Program p(*db, QStringLiteral("F"));
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1200, '0')"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (2080, '2')"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1180, 'X')"));
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    QCOMPARE(msgs.Count(), 0);
    // The parameters are swapped only after the screen has started well, so that the failure meets
    // the direct call below. The new object has no connection until it is given one.
    p.m.puob_SysParm = std::make_shared<ShopTest::UnreadableParameters>(db->connectionString(),
                                                                      QList<qint16>{qint16(unreadable)});
    p.m.puob_SysParm->setConnection(&cn);
    // Marks that the table does not hold, so each value compared below tells whether it was read
    // or left alone.
    p.m.HonSitenKBN = QStringLiteral("E");
    p.m.ManageCustNo = 7;
    p.m.FrameKBN = p.m.ExceptItemCD = QStringLiteral("e");
    p.m.TermCD = QStringLiteral("t");
    QVERIFY(!p.m.funcGetSysStatus());
    QCOMPARE(QStringList({p.m.HonSitenKBN, QString::number(p.m.ManageCustNo), p.m.FrameKBN, p.m.ExceptItemCD,
                          p.m.TermCD}).join(u'|'),
             values);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11001")});
    QCOMPARE(msgs.Last().kind, QStringLiteral("dberror"));
    QCOMPARE(msgs.Last().source, QStringLiteral("ListPrintH2.funcGetSysStatus"));
    QVERIFY2(msgs.Last().text.contains(QStringLiteral("gsysparm_gone"), Qt::CaseInsensitive),
             qPrintable(msgs.Last().text));
}

void tst_ListPrint::fieldChecks()
{
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    p.m.UnakitePath = QStringLiteral("/nonexistent/UnakiteApp");
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    struct Case { const char* field; const char* era; const char* typed; bool ok; const char* shown; };
    // The eras bound the dates: Heisei 31 ended on 30 April 2019, so 31/04/30 is taken and
    // 31/12/31 refused; Showa 64 ended on 7 January 1989, the last day accepted. A month and day
    // without a year may be 29 February, but not the 30th.
    const Case cases[] = {
        {"txt_CSbCode", "", "0229", true, "02月29日"},
        {"txt_CSbCode", "", "0230", false, "02月30日"},
        {"txt_CSbCode", "", "3", true, "03月__日"},   // stays: an incomplete day fails below
        {"txt_CSbDate", "平成", "310430", true, "31年04月30日"},
        {"txt_CSbDate", "平成", "311231", false, "31年12月31日"},
        {"txt_CSbDate", "昭和", "640107", true, "64年01月07日"},
    };
    for (const Case& c : cases) {
        msgs.Clear();
        // Key 9 empties the fields, so no case starts with the digits of the one before.
        d.fkey(9);
        if (*c.era) d.child<QComboBox>(QStringLiteral("cmb_Gengou"))->setCurrentText(QString::fromUtf8(c.era));
        d.focus(QLatin1String(c.field));
        d.type(QLatin1String(c.typed));
        if (QLatin1String(c.typed) == u"3") {
            d.enter();
            QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("21001")});
            continue;
        }
        QCOMPARE(d.text(QLatin1String(c.field)), QString::fromUtf8(c.shown));
        d.enter();
        QCOMPARE(msgs.Codes(), c.ok ? QStringList() : QStringList{QStringLiteral("21001")});
        // A refused date keeps the clerk in the field, with the wrong text still there to be
        // mended; an accepted one lets Enter move on.
        QCOMPARE(d.hasFocus(QLatin1String(c.field)), !c.ok);
    }
    // The frame article number takes 24 Shift-JIS bytes.
    d.fkey(9);
    d.focus(QStringLiteral("txt_FrameNo"));
    d.type(QStringLiteral("フレーム品番一二三四五六七八"));
    // Fourteen characters are typed at two bytes each. Twelve fill the 24 bytes, and the last two
    // are dropped.
    QCOMPARE(d.text(QStringLiteral("txt_FrameNo")), QStringLiteral("フレーム品番一二三四五六"));
    // A site that pads customer numbers to twelve digits.
    db->connection().Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (2080, '2')"));
    // The screen read the parameters when it was made, before this row was written, so they are
    // read again by hand.
    QVERIFY(p.m.funcGetSysStatus());
    d.focus(QStringLiteral("txt_CSno"));
    d.type(QStringLiteral("5"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSno")), QStringLiteral("000000000005"));
    p.m.ManageCustNo = 1;
    d.fkey(9);
    d.focus(QStringLiteral("txt_CSno"));
    d.type(QStringLiteral("1234567890"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSno")), QStringLiteral("001234567890"));
    // Key 8 without the adjustment program.
    msgs.Clear();
    d.fkey(8);
    // The path set at the top leads to no program, so the start fails and the box names the
    // program in its title.
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("10008")});
    QCOMPARE(msgs.Last().title, QStringLiteral("各種資料打出し(UnakiteApp.EXE)"));
}

void tst_ListPrint::birthFieldsTakeDigitsOnceEmptied_data()
{
    ShopTest::BirthFieldRows();
}

// A birth field emptied with the clerk in it, by key 09 or by keys that
// take every digit away, leaves the caret at its first place: the digits
// typed next are taken whole.
void tst_ListPrint::birthFieldsTakeDigitsOnceEmptied()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    ShopTest::EmptiedThenDigits(d, field, before, how, typed, shown);
    QVERIFY(msgs.Codes().isEmpty());
}

// Stands in for the family list: it shows nothing and counts how often it was asked to. The fields
// the list fills before the call are inherited and can be read back afterwards.
class FakeFamily : public Outside::FeldsparC1 {
public:
    int shown = 0;
    void ShowList() override { ++shown; }
    qint16 SplitFamily() override { return 0; }
};

void tst_ListPrint::familyList()
{
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    for (const Customer& c : fixture()) insert(db->connection(), c);
    std::shared_ptr<FakeFamily> family;
    // The test keeps a second shared owner, so the object can still be looked at whatever the list
    // does with its own.
    p.m.makeFamilyList = [&] {
        family = std::make_shared<FakeFamily>();
        return family;
    };
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.focus(QStringLiteral("txt_CStelCD"));
    d.type(QStringLiteral("2222"));
    d.fkey(1);
    ListPrintF2* list = f1.searchClass()->list();
    FormDriver(list, false).fkey(7);
    QVERIFY(family);
    QCOMPARE(family->shown, 1);
    // Only the family name goes over, the part of "ﾀﾅｶ ﾀﾛｳ" before the blank. The phone key and
    // the area code come from the customer's row, and the connection is the program's own.
    QCOMPARE(family->KanaName, QStringLiteral("ﾀﾅｶ"));
    QCOMPARE(family->TelKey, QStringLiteral("2222"));
    QCOMPARE(family->AreaCD, qint16(1));
    QCOMPARE(family->DBCon, p.m.cn);
    QVERIFY(list->isVisible());
    // The list stays on screen while the family list is open and after it reports its end, unlike
    // with registration, which hides it.
    emit family->funcMuchCbaseListEnd();
    QVERIFY(list->isVisible());
}

void tst_ListPrint::optionsDialog()
{
    // The key number picks how the dialog is set up: 2 switches off the purchase date and the
    // strength, 3 only the strength, 1 nothing. The rest is what the dialog must answer when it
    // closes.
    struct Case { int key; QList<Qt::Key> keys; bool ok; long mode; bool buy; bool dosu; };
    const QList<Case> cases = {
        {1, {}, true, 0, true, true},
        {1, {Qt::Key_Escape}, false, 0, true, true},
        {2, {}, true, 0, false, false},
        {3, {}, true, 0, true, false},
    };
    for (const Case& c : cases) {
        ListPrintF3 f;
        if (c.key == 2) {
            f.setOkaiageEnable(false);
            f.setDosuEnable(false);
        } else if (c.key == 3) f.setDosuEnable(false);
        // exec returns only when the dialog has closed, so the keys and the click are queued
        // beforehand and run inside the dialog's own event loop.
        QTimer::singleShot(0, &f, [&] {
            for (Qt::Key k : c.keys) QTest::keyClick(&f, k);
            // Escape has already closed the dialog in its case, and then OK must not be pressed on
            // top of it.
            if (f.isVisible()) f.findChild<QPushButton*>(QStringLiteral("cmd_OK"))->click();
        });
        f.exec();
        // 2 stands for OK and 3 for cancel. An option that is switched off answers false, and the
        // two that are left on answer true by default, also after a cancel.
        QCOMPARE(f.FormReturn(), c.ok ? 2L : 3L);
        QCOMPARE(f.PrintMode(), c.mode);
        QCOMPARE(f.OkaiagePrint(), c.buy);
        QCOMPARE(f.DosuPrint(), c.dosu);
        // Without the strength options the dialog is shorter, and the OK button moves up to 240
        // twips.
        if (c.key == 3) QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("cmd_OK"))->y(), Platform::TwipsToPixels(240));
    }
    ListPrintF3 f;
    f.findChild<QRadioButton*>(QStringLiteral("opt_Mode1"))->setChecked(true);
    QCOMPARE(f.PrintMode(), 1L);
    shot(&f, QStringLiteral("options-dialog"));
}

// Enter presses the focused button; on an option button, the last one
// included, it only moves on.
void tst_ListPrint::enterInTheOptionsDialog()
{
    // The name in the third member is where the focus must be after one Enter; null means that
    // this Enter has closed the dialog. A form return of 0 marks a case that the test itself ends.
    struct Case { bool dosu; const char* start; const char* after; long formReturn; };
    const QList<Case> cases = {
        {true, "opt_DosuPrint1", "cmd_OK", 2},
        {false, "opt_DetePrint1", "cmd_OK", 2},
        {true, "opt_Mode0", "opt_DetePrint0", 0},
        {true, "cmd_OK", nullptr, 2},
        {true, "cmd_Cancel", nullptr, 3},
    };
    for (const Case& c : cases) {
        ListPrintF3 f;
        f.setDosuEnable(c.dosu);
        QString after;
        bool openAfterOne = false;
        QTimer::singleShot(0, &f, [&] {
            // The window is made the active one first, since focusWidget and the key click depend
            // on the focus really being there.
            QApplication::setActiveWindow(&f);
            f.findChild<QWidget*>(QLatin1String(c.start))->setFocus();
            QTest::keyClick(f.focusWidget(), Qt::Key_Return);
            openAfterOne = f.isVisible();
            if (!openAfterOne) return;
            after = f.focusWidget()->objectName();
            // Where Enter only moved on to OK, a second Enter must press it. In the case that
            // stays among the options the dialog is ended by done, so that exec can return.
            if (c.formReturn == 2) QTest::keyClick(f.focusWidget(), Qt::Key_Return);
            if (f.isVisible()) f.done(0);
        });
        f.exec();
        QCOMPARE(openAfterOne, c.after != nullptr);
        if (c.after) QCOMPARE(after, QLatin1String(c.after));
        // A dialog ended by done was closed by neither button and still holds the form return 1.
        QCOMPARE(f.FormReturn(), c.formReturn == 0 ? 1L : c.formReturn);
    }
}

void tst_ListPrint::cards()
{
    SHOP_TEST_DB(db);
    Program p(*db);
    Ado::Connection& cn = db->connection();
    for (const Customer& c : fixture()) insert(cn, c);
    cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('7', '山田　検査')"));
    // Two examinations of the same customer: only history 2 may be printed. If the older one were
    // taken, the colour "old" and the date 2020/01/01 would show on the card.
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_CYL_CTRL1, "
                              "GLS_LENS_COLR1, GLS_LENS_NODO1, GLS_LENS_NODO_UD1) VALUES ('001', 101, 1, '2020/01/01', 7, 'old', 1, 1)"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_CYL_CTRL1, "
                              "GLS_LENS_COLR1, GLS_LENS_NODO1, GLS_LENS_NODO_UD1) VALUES ('001', 101, 2, '2024/05/06', 7, 'ブラウン', 25, 10)"));
    // The values try the formats: a sphere of 0 is printed as +0.00 but a cylinder of 0 is left
    // empty, -0.5 becomes -0.50, and the sight 1.2 becomes 1.20. The two pupil distances are
    // printed as their sum, 32 + 31.5 = 63.5.
    cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1, GLS_S_2, "
                              "GLS_C_1, GLS_C_2, GLS_AX_1, GLS_AX_2, GLS_SIGHT_1, GLS_PD_1, GLS_PD_2) VALUES "
                              "('001', 101, 2, 1, 0, -1.25, -0.5, 0, 180, 0, 1.2, 32, 31.5)"));
    // The lens has blanks around its name, which the card must drop, and the goods kind 3. The
    // frame below has the goods kind 2 and a later line.
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, "
                              "CSALE_GOODS_KBN, CSALE_GOODS_NM, CSALE_RL_KBN) VALUES ('001', 101, 1, 2, 1, 3, ' 非球面1.60 ', 3)"));
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, "
                              "CSALE_GOODS_KBN, CSALE_GOODS_NM, CSALE_RL_KBN) VALUES ('001', 101, 1, 2, 2, 2, 'FR-100 チタン', 3)"));
    // The sales table prints today's date, so the program's clock is held at 2009/04/07 until the
    // end of the test.
    Common::Clock::Set(QDateTime(QDate(2009, 4, 7), QTime(10, 0)));
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.focus(QStringLiteral("txt_CSno"));
    d.type(QStringLiteral("101"));
    d.enter();
    d.fkey(1);
    ListPrintF2* list = f1.searchClass()->list();
    QCOMPARE(names(list->grid()), QStringList{QStringLiteral("田中　太郎")});
    FormDriver l(list, false);
    // Presses the card's key and answers its options dialog with OK. The old pages are cleared
    // first, so a print that did not happen gives an empty page, and so does one of more than one
    // page; the checks on items then fail instead of passing on an earlier card.
    auto printWith = [&](int key) -> R::Page {
        g_printed.clear();
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<ListPrintF3*>(QApplication::activeModalWidget());
            if (dlg) dlg->findChild<QPushButton*>(QStringLiteral("cmd_OK"))->click();
        });
        l.fkey(key);
        if (g_printed.size() != 1) return R::Page();
        return g_printed.first();
    };
    const QString dir = kShots;
    QDir().mkpath(dir);

    // Warranty card.
    R::Page w = printWith(1);
    QCOMPARE(g_copies, 1);
    QCOMPARE(g_device, QStringLiteral("保証書"));
    // The card's own height is 4320 twips. With no offset set, the vertical one still adds (0 +
    // 10) x 2 x 56.7 = 1134 twips of header, and the two other cards below get the same.
    QCOMPARE(w.Size, QSizeF(9696, 4320 + 1134));
    // The wide blank of the stored name is printed as a narrow one here; the sales table further
    // down keeps it wide.
    QCOMPARE(textOf(w, "fld_KanjiNM"), QStringLiteral("田中 太郎"));
    QCOMPARE(textOf(w, "lbl_BirthYear"), QStringLiteral("S45"));
    QCOMPARE(textOf(w, "lbl_BirthMonth"), QStringLiteral("03"));
    QCOMPARE(textOf(w, "lbl_BirthDay"), QStringLiteral("15"));
    // The warranty card takes the first two address parts and leaves out the third, 様方, which the
    // chart prints on its second line.
    QCOMPARE(textOf(w, "fld_Address"), QStringLiteral("東京都渋谷区神宮前１－２－３ 青山ビル４階"));
    QCOMPARE(item(w, "fld_Address")->Font.Size, 9.0);   // 40 bytes
    QCOMPARE(textOf(w, "fld_StoreNM"), QStringLiteral("メガネの渋谷店"));
    QCOMPARE(textOf(w, "lbl_StoreTEL"), QStringLiteral("03-0000-0001"));
    QCOMPARE(textOf(w, "lbl_TantoNM"), QStringLiteral("山田　検査"));
    // The date is that of the examination in history 2, split over three labels: 2024, 05 and 06.
    QCOMPARE(textOf(w, "lbl_BuyYear") + textOf(w, "lbl_BuyMonth") + textOf(w, "lbl_BuyDay"), QStringLiteral("20240506"));
    QCOMPARE(textOf(w, "fld_SPH_1"), QStringLiteral("+0.00"));
    QCOMPARE(textOf(w, "fld_SPH_2"), QStringLiteral("-1.25"));
    QCOMPARE(textOf(w, "fld_CYL_1"), QStringLiteral("-0.50"));
    QCOMPARE(textOf(w, "fld_CYL_2"), QString());
    QCOMPARE(textOf(w, "fld_AX_1"), QStringLiteral("180"));
    QCOMPARE(textOf(w, "fld_V_1"), QStringLiteral("1.20"));
    QCOMPARE(textOf(w, "fld_PD_1"), QStringLiteral("63.5"));
    // One line is made of three sources: the trimmed name of the lens sold, the colour of the
    // examination, and its two strengths 25 and 10 with a slash between them.
    QCOMPARE(textOf(w, "fld_LenzNM"), QStringLiteral("非球面1.60 ブラウン25/10"));
    QCOMPARE(textOf(w, "fld_FrameNM"), QStringLiteral("FR-100 チタン"));
    // The ruled lines and boxes are hidden, and hidden controls do not come into the printed items
    // at all, so the lookup must give null.
    QCOMPARE(item(w, "Line1"), nullptr);
    QCOMPARE(item(w, "Shape1"), nullptr);
    // Everything sits 1134 twips below the top: the vertical offset.
    QCOMPARE(item(w, "fld_KanjiNM")->Rect, QRectF(5355, 1050 + 1134, 1725, 240));
    R::WritePdf({w}, dir + QStringLiteral("/warranty-card.pdf"));
    R::RenderImage(w, 120).save(dir + QStringLiteral("/warranty-card.png"));

    // Chart.
    R::Page c = printWith(2);
    QCOMPARE(g_device, QStringLiteral("カルテ"));
    QCOMPARE(c.Size, QSizeF(11584, 7258 + 1134));
    QCOMPARE(textOf(c, "fld_KanaNM"), QStringLiteral("ﾀﾅｶ ﾀﾛｳ"));
    QCOMPARE(textOf(c, "fld_ZipCD"), QStringLiteral("150-0001"));
    // Parts 1 and 2 joined are over 40 bytes: part 1 alone on line 1.
    QCOMPARE(textOf(c, "fld_Address1"), QStringLiteral("東京都渋谷区神宮前１－２－３"));
    QCOMPARE(textOf(c, "fld_Address2"), QStringLiteral("青山ビル４階 様方"));
    QCOMPARE(textOf(c, "lbl_BirthYear"), QStringLiteral("S45"));
    QCOMPARE(textOf(c, "fld_HomeTel"), QStringLiteral("03-1111-2222"));
    QCOMPARE(textOf(c, "fld_OfficeTel"), QStringLiteral("090-1111-0000"));
    // A man is marked in the lower box.
    QVERIFY(item(c, "lbl_Woman"));
    QCOMPARE(item(c, "lbl_Woman")->Rect.top(), 1560.0 + 1134);
    QCOMPARE(item(c, "lbl_Man"), nullptr);
    R::WritePdf({c}, dir + QStringLiteral("/chart.pdf"));
    R::RenderImage(c, 120).save(dir + QStringLiteral("/chart.png"));

    // Sales table, three copies, today's date in the boxes.
    R::Page s = printWith(3);
    QCOMPARE(g_copies, 3);
    QCOMPARE(g_device, QStringLiteral("売上表"));
    QCOMPARE(s.Size, QSizeF(15168, 6124 + 1134));
    QCOMPARE(textOf(s, "lbl_StoreCD"), QStringLiteral("001"));
    QStringList digits;
    // Each digit has its own box: the year's last two, the month and the day, 09, 04 and 07 for
    // the clock set above.
    for (const char* n : {"lbl_DateY1", "lbl_DateY2", "lbl_DateM1", "lbl_DateM2", "lbl_DateD1", "lbl_DateD2"})
        digits << textOf(s, QLatin1String(n));
    QCOMPARE(digits.join(QString()), QStringLiteral("090407"));
    QCOMPARE(textOf(s, "fld_ZipCD"), QStringLiteral("〒150-0001"));
    QCOMPARE(textOf(s, "fld_Address"), QStringLiteral("東京都渋谷区神宮前１－２－３ 青山ビル４階"));
    QCOMPARE(textOf(s, "fld_KanjiNM"), QStringLiteral("田中　太郎"));
    QCOMPARE(item(s, "fld_KanaNM"), nullptr);   // Uri_Kana_Disp not "1"
    QCOMPARE(item(s, "lbl_Woman")->Rect.left(), 9975.0);
    R::WritePdf({s}, dir + QStringLiteral("/sales-table.pdf"));
    R::RenderImage(s, 120).save(dir + QStringLiteral("/sales-table.png"));
    // The clock is shared by the whole program, so it is set free again for the tests that follow.
    Common::Clock::Reset();
}

void tst_ListPrint::cardOffsets()
{
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    // The vertical 5 gives (5 + 10) x 2 x 56.7 = 1701 twips of header, and the vertical -10 of the
    // sales table gives 0. The horizontal values work with their sign turned: -3 widens the chart
    // by 170.1 twips to 11584 + 170.1 = 11754.1, and 3 narrows the sales table to 15168 - 170.1 =
    // 14997.9.
    p.settings.set(QStringLiteral("List2_V"), QStringLiteral("5"), QStringLiteral("Mizar\\Customize"));
    p.settings.set(QStringLiteral("List2_H"), QStringLiteral("-3"), QStringLiteral("Mizar\\Customize"));
    p.settings.set(QStringLiteral("List3_V"), QStringLiteral("-10"), QStringLiteral("Mizar\\Customize"));
    p.settings.set(QStringLiteral("List3_H"), QStringLiteral("3"), QStringLiteral("Mizar\\Customize"));
    p.settings.set(QStringLiteral("Uri_Kana_Disp"), QStringLiteral("1"), QStringLiteral("Mizar\\Customize"));
    ListPrintR2 chart(p.m);
    chart.setKanjiName(QStringLiteral("名"));
    chart.Run();
    QCOMPARE(chart.PageHeader().Height, 1701.0);
    // The card lies in landscape, so the paper's width is the short side, the card's height plus
    // the header, and the paper's height is the long side. Offsets are fractions of a twip, and
    // the long sides are compared with a tolerance.
    QCOMPARE(chart.Printer.PaperWidth, 7258 + 1701.0);
    QVERIFY(qAbs(chart.Printer.PaperHeight - 11754.1) < 0.01);
    QCOMPARE(chart.pages()[0].Items.first().Rect.top() >= 1701, true);
    ListPrintR3 sales(p.m);
    sales.setKanaName(QStringLiteral("ﾀﾅｶ"));
    sales.Run();
    QCOMPARE(sales.PageHeader().Height, 0.0);
    QVERIFY(qAbs(sales.Printer.PaperHeight - 14997.9) < 0.01);
    // The print width follows the paper when that is narrower than the card's 15168 twips, as it
    // is here; otherwise the card's own width would hold.
    QCOMPARE(sales.PrintWidth, 14997.9 < 15168 ? sales.Printer.PaperHeight : 15168.0);
    // With Uri_Kana_Disp set to 1 the kana name is on the page, and its half-width kana are
    // printed full width. In the test of the cards the setting is missing and the item is hidden.
    QCOMPARE(textOf(sales.pages()[0], "fld_KanaNM"), QStringLiteral("タナカ"));
}

void tst_ListPrint::printFailure()
{
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    for (const Customer& c : fixture()) insert(db->connection(), c);
    PointerNotingMessages msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.fkey(1);
    ListPrintF2* list = f1.searchClass()->list();
    // Any box of the search would have left a note here; only those of the print are wanted below.
    msgs.waiting.clear();
    // A hook that answers false is a printer that failed. The hook of initTestCase comes back as
    // the return value.
    auto previous = R::SetPrintHook([](const QList<R::Page>&, const R::PrinterSetup&) { return false; });
    QTimer::singleShot(0, [] {
        if (auto* dlg = qobject_cast<ListPrintF3*>(QApplication::activeModalWidget()))
            dlg->findChild<QPushButton*>(QStringLiteral("cmd_OK"))->click();
    });
    FormDriver(list, false).fkey(2);
    // The usual hook is put back before the checks, since a failing check leaves the function at
    // once and later tests need it.
    R::SetPrintHook(previous);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11010")});
    // The box comes with the normal pointer, the print being over.
    QCOMPARE(msgs.waiting, QList<bool>{false});
    QVERIFY(!hourglass());
    QVERIFY(list->isVisible());
}

// A list handed a connection of its own counts and reads its customers
// there, not on the program's.
void tst_ListPrint::listOnAConnectionOfItsOwn()
{
    auto db = ShopTest::TestDb::sqlite();
    auto server = ShopTest::TestDb::sqlite();
    Program p(*db);
    for (const Customer& c : fixture()) insert(db->connection(), c);
    insert(server->connection(), fixture().at(2));
    insert(server->connection(), fixture().at(3));
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    ListPrintF2* list = f1.searchClass()->list();
    // The list gets its connection before the search, since the search both counts and reads.
    list->Server_Connection(&server->connection());
    d.fkey(1);
    QVERIFY(list->isVisible());
    QCOMPARE(list->grid()->Rows(), 3);
    QCOMPARE(names(list->grid()), (QStringList{QStringLiteral("鈴木　一郎"), QStringLiteral("佐藤　次郎")}));
    QVERIFY(msgs.Codes().isEmpty());
}

// The program's connection and the warranty card's own wait as long as the
// database takes: no command time-out.
void tst_ListPrint::connectionsWaitWithoutTimeOut()
{
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    Platform::ScriptedMessageService msgs;
    Runtime::ProgramSpec spec = StartSpec();
    spec.singleInstance = false;
    Runtime::ProgramContext cx;
    QCOMPARE(Runtime::StartProgram(spec, cx), Runtime::StartResult::Started);
    // In ADO a command time-out of 0 means waiting without limit; a connection left alone would
    // give up after its default time.
    QCOMPARE(cx.connection->CommandTimeout, 0);
    ListPrintR1 card(p.m, db->connectionString());
    QCOMPARE(card.connection().CommandTimeout, 0);
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_ListPrint::errorBoxes_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("box");  // code|title|source
    // The text is code, title and source with bars between them. An empty part must be empty in
    // the box too, so a box that names its place in the title is told from one that names it in
    // the source.
    const QList<QPair<const char*, const char*>> cases = {
        {"connection at start", "11004||ListPrintH2.PufDBconnect"},
        {"system parameters", "11001||ListPrintH2.funcGetSysStatus"},
        {"store selection", "11020|各種資料打出し|"},
        {"head office code", "21604||"},
        {"birth month and day", "21001|各種資料打出し|"},
        {"search", "21064||ListPrint.ListPrintH2"},
        {"no match", "21034||HitList.ListPrintC1"},
        {"card printer", "11010||ListPrintF2.prf_PrintR2"},
        {"adjustment program", "10008|各種資料打出し(UnakiteApp.EXE)|"},
    };
    for (const QString& e : ShopTest::engines())
        for (const auto& c : cases)
            QTest::newRow(qPrintable(e + u':' + QLatin1String(c.first)))
                << e << QString::fromLatin1(c.first) << QString::fromUtf8(c.second);
}

// Each failing step of the program shows its box once, with the title or
// the source that names where it failed.
void tst_ListPrint::errorBoxes()
{
    QFETCH(QString, step);
    QFETCH(QString, box);
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    // The program's start is tried by itself here, without screen or fixture: the database file
    // lies in a directory that does not exist, and the start must answer that it has no
    // connection.
    if (step == u"connection at start") {
        ShopTest::TestSettings settings(QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/s.db"));
        Runtime::ProgramSpec spec = StartSpec();
        spec.singleInstance = false;
        Runtime::ProgramContext cx;
        QCOMPARE(Runtime::StartProgram(spec, cx), Runtime::StartResult::NoConnection);
    } else {
        // The search step leaves out the goods kind of frames, which makes the database refuse the
        // frame search below.
        Program p(*db, step == u"search" ? QString() : QStringLiteral("2"));
        for (const Customer& c : fixture()) insert(cn, c);
        p.m.UnakitePath = QStringLiteral("/nonexistent/UnakiteApp");
        // Store 003 is added so that it is the last of the choice and gets picked by the function
        // below.
        cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, CUSTOM_KBN) VALUES ('003', '本部管理店', '3')"));
        if (step == u"store selection" || step == u"head office code") {
            // At head office the first condition field asks for the store.
            cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1200, '0')"));
            p.settings.set(QStringLiteral("area"), QStringLiteral("2"));
        }
        // This table is dropped before the screen is made, because the start itself must fail to
        // read it.
        if (step == u"system parameters") cn.Execute(QStringLiteral("DROP TABLE MITEMCD"));
        auto previous = Outside::SetPickList([](const QString&, const QStringList& rows) {
            return int(rows.size()) - 1;  // the last store, 003
        });
        {
            ListPrintF1 f1(p.m);
            // These two tables are dropped after the screen was made: the start still finds them,
            // and the failure comes when the store is asked for or its head office looked up.
            if (step == u"store selection") cn.Execute(QStringLiteral("DROP TABLE MSTORE"));
            if (step == u"head office code") cn.Execute(QStringLiteral("DROP TABLE CMANAGE"));
            FormDriver d(&f1);
            if (step == u"store selection" || step == u"head office code") {
                // The store is asked for when a condition field first takes
                // the focus.
                if (msgs.Count() == 0) d.focus(QStringLiteral("txt_CSkname"));
            } else if (step == u"birth month and day") {
                d.focus(QStringLiteral("txt_CSbCode"));
                d.type(QStringLiteral("0230"));
                d.enter();
            } else if (step == u"search") {
                d.focus(QStringLiteral("txt_FrameNo"));
                d.type(QStringLiteral("FR"));
                d.fkey(1);
            } else if (step == u"no match") {
                d.focus(QStringLiteral("txt_CStelCD"));
                d.type(QStringLiteral("1234"));
                d.fkey(1);
            } else if (step == u"card printer") {
                d.fkey(1);
                ListPrintF2* list = f1.searchClass()->list();
                // The failing hook is in place only around this one print. The list is left with
                // key 12 afterwards, so the screen ends in its usual state.
                auto hook = R::SetPrintHook([](const QList<R::Page>&, const R::PrinterSetup&) { return false; });
                QTimer::singleShot(0, [] {
                    if (auto* dlg = qobject_cast<ListPrintF3*>(QApplication::activeModalWidget()))
                        dlg->findChild<QPushButton*>(QStringLiteral("cmd_OK"))->click();
                });
                FormDriver(list, false).fkey(2);
                R::SetPrintHook(hook);
                FormDriver(list, false).fkey(12);
            } else if (step == u"adjustment program") {
                d.fkey(8);
            }
        }
        // The store choice is put back outside the inner block, after the screen that uses it has
        // been destroyed.
        Outside::SetPickList(previous);
    }
    // One box and no more: an error that is reported where it arises must not be reported again by
    // a caller.
    QCOMPARE(msgs.Count(), 1);
    const Platform::MessageRequest& r = msgs.Last();
    QCOMPARE(r.code + u'|' + r.title + u'|' + r.source, box);
}

// The frame number takes no control character and no more than its 24
// bytes, however the text arrives: a paste, a drop, an input-method commit.
void tst_ListPrint::frameNumberArrivingOtherwise()
{
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    struct Case { QString text; QString pasted; };  // a drop takes nothing
    // A control character ends the text taken over: "FR", tab, "1" leaves "FR", and the line end
    // after "FR-1" is cut. Text that is too long is cut at 24 bytes, twelve wide characters.
    const QList<Case> cases = {
        {QStringLiteral("FR-1"), QStringLiteral("FR-1")},
        {QStringLiteral("FR\t1"), QStringLiteral("FR")},
        {QStringLiteral("FR-1\r\n"), QStringLiteral("FR-1")},
        {QStringLiteral("A\x01" "B"), QStringLiteral("A")},
        {QStringLiteral("フレーム品番一二三四五六七八"), QStringLiteral("フレーム品番一二三四五六")},
    };
    auto* e = d.child<QLineEdit>(QStringLiteral("txt_FrameNo"));
    for (const Case& c : cases)
        for (FormDriver::By by : FormDriver::AllWays) {
            e->clear();
            d.focus(QStringLiteral("txt_FrameNo"));
            d.arrive(c.text, by);
            const QString expected = by == FormDriver::By::drop ? QString() : c.pasted;
            QVERIFY2(e->text() == expected,
                     qPrintable(QStringLiteral("%1 by %2: \"%3\"").arg(c.text, FormDriver::NameOf(by), e->text())));
        }
    // A selection is replaced, as a typed key replaces it.
    e->setText(QStringLiteral("フレーム品番一二三四五六"));
    // Six of the twelve wide characters are selected. The six left take 12 bytes, which leaves
    // room for 12 narrow letters, A to L of the sixteen pasted. The room must therefore be counted
    // without the selection.
    e->setSelection(6, 6);
    d.arrive(QStringLiteral("ABCDEFGHIJKLMNOP"), FormDriver::By::ctrlV);
    QCOMPARE(e->text(), QStringLiteral("フレーム品番ABCDEFGHIJKL"));
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_ListPrint::searchOutcomes_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("box");  // code|title|source, empty for none
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* outcome, const char* box) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(outcome)))
                << e << QString::fromLatin1(outcome) << QString::fromUtf8(box);
        };
        row("connection closed since the last search", "");
        row("connection cannot be opened", "11004||ListPrintH2.PufDBconnect");
        row("no match", "21034||HitList.ListPrintC1");
    }
}

// Each search opens the program's connection afresh: a connection that was
// closed since the last search does not stop the next, one that cannot be
// opened is said with 11004 and searches nothing. Every box of a search
// shows under its hourglass, and the normal pointer is back once the box
// is answered.
void tst_ListPrint::searchOutcomes()
{
    QFETCH(QString, outcome);
    QFETCH(QString, box);
    SHOP_TEST_DB(db);
    Program p(*db);
    for (const Customer& c : fixture()) insert(db->connection(), c);
    PointerNotingMessages msgs;
    ListPrintF1 f1(p.m);
    f1.show();
    FormDriver d(&f1);
    ListPrintC1* search = f1.searchClass();
    // The first search replaces the program's connection by one it opened itself; the check shows
    // that it is not the test database's. Closing that one is the loss the next search must get
    // over.
    if (outcome.startsWith(u"connection closed")) {
        d.fkey(1);
        QCOMPARE(search->ShowRetValue(), 0L);
        FormDriver(search->list(), false).fkey(12);
        QVERIFY(f1.isVisible());
        Ado::Connection* last = p.m.cn;
        QVERIFY(last != &db->connection());
        last->Close();
        // The search screen back in front, as the window manager puts it.
        QApplication::setActiveWindow(&f1);
        d.settle();
    } else if (outcome.startsWith(u"connection cannot")) {
        // The setting is changed only now, after the screen has started, so the next search is the
        // first to use a string that cannot be opened.
        p.settings.set(QStringLiteral("DBPARMC"), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/s.db"));
    } else {
        d.focus(QStringLiteral("txt_CStelCD"));
        d.type(QStringLiteral("1234"));
    }
    d.fkey(1);
    d.settle();
    if (box.isEmpty()) {
        QCOMPARE(msgs.Codes(), QStringList());
        QCOMPARE(search->ShowRetValue(), 0L);
        QVERIFY(search->list()->isVisible());
        // Eight of the nine customers are listed, the one with flag 2 is not, and the heading row
        // makes nine rows.
        QCOMPARE(search->list()->grid()->Rows(), 9);
    } else {
        QCOMPARE(msgs.Count(), 1);
        const Platform::MessageRequest& r = msgs.Last();
        QCOMPARE(r.code + u'|' + r.title + u'|' + r.source, box);
        // Exactly one box was shown, and the hourglass was on when it came. The printing box is
        // the other way round: it comes after the hourglass is gone.
        QCOMPARE(msgs.waiting, QList<bool>{true});
        QCOMPARE(search->ShowRetValue(), -1L);
        QVERIFY(!search->list()->isVisible());
        QVERIFY(f1.isVisible());
    }
    // Holds for each outcome: after a search that found, failed or matched nobody, no override
    // cursor may be left over.
    QVERIFY(!QApplication::overrideCursor());
}

// The print options open centred over the list that asks for them.
void tst_ListPrint::optionsDialogOverTheList()
{
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    for (const Customer& c : fixture()) insert(db->connection(), c);
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    f1.show();
    FormDriver d(&f1);
    d.fkey(1);
    ListPrintF2* list = f1.searchClass()->list();
    QVERIFY(list->isVisible());
    // The list is moved away from the place where it opened, so that a dialog placed by the screen
    // instead of by the list would show.
    list->move(200, 120);
    QVERIFY(QTest::qWaitForWindowExposed(list));
    const QRect frame = list->frameGeometry();
    QRect shown;
    QWidget* owner = nullptr;
    // The dialog is gone once the key call returns, so its place and its owner are noted from
    // inside its event loop, before cancel closes it.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<ListPrintF3*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        shown = dlg->frameGeometry();
        owner = dlg->parentWidget() ? dlg->parentWidget()->window() : nullptr;
        dlg->findChild<QPushButton*>(QStringLiteral("cmd_Cancel"))->click();
    });
    FormDriver(list, false).fkey(2);
    QCOMPARE(owner, static_cast<QWidget*>(list));
    // Centred over the list, kept on the screen (the test's screen is
    // smaller than the list).
    const QPoint expected = Platform::CentredPosition(frame, shown.size(), list->screen()->availableGeometry());
    // A few pixels of difference, 8 in both directions together, are let through; the message
    // gives both rectangles for a failure.
    QVERIFY2((shown.topLeft() - expected).manhattanLength() <= 8,
             qPrintable(QStringLiteral("dialog at %1,%2 %3x%4, list at %5,%6 %7x%8")
                            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_ListPrint::componentsMadeByName_data()
{
    QTest::addColumn<QString>("component");
    QTest::newRow("messages") << "SysCommon.SysCommonC1";
    QTest::newRow("stores") << "MasterLib.MasterLibC2";
    QTest::newRow("system parameters") << "SysCommon.SysCommonC2";
}

// The search screen makes its outside components by name as it starts. One
// that is not registered is raised under "CreateObject Function" with its
// name on the first line, and the start ends in the box of the screen's
// initialisation, with no screen.
void tst_ListPrint::componentsMadeByName()
{
    QFETCH(QString, component);
    auto db = ShopTest::TestDb::sqlite();
    Program p(*db);
    Platform::ScriptedMessageService msgs;
    // The name taken out of the registry for the scope.
    struct Unregistered {
        // Keeps the registered entry and puts an empty one in its place; the destructor puts the
        // entry back. The registry is shared, so the restoring must also happen when a check
        // leaves the test early.
        explicit Unregistered(const QString& n) : name(n), previous(Outside::Factory::Find(n))
        {
            Outside::Factory::Put(name, {});
        }
        ~Unregistered() { Outside::Factory::Put(name, previous); }
        QString name;
        Outside::Factory::Entry previous;
    };
    // Held in an optional so that the test can end the scope in the middle by reset and then see
    // the screen start again.
    std::optional<Unregistered> gone;
    gone.emplace(component);
    QVERIFY(gone->previous);
    const QString failure = QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。(%1)").arg(component);
    try {
        // The three components have different types, and the template needs the right one for each
        // name. A component that gets made after all runs into QFAIL; the error expected is caught
        // below.
        if (component == u"SysCommon.SysCommonC1") ListPrintH2::CreateObject<SysCommon::SysCommonC1>(component);
        else if (component == u"MasterLib.MasterLibC2") ListPrintH2::CreateObject<Outside::MasterLibC2>(component);
        else ListPrintH2::CreateObject<SysCommon::SysCommonC2>(component);
        QFAIL("made");
    } catch (const Platform::ComError& e) {
        // 429 is the runtime's number for a component that cannot be created. The description has
        // the component's name on its first line, so the box tells which one is missing.
        QCOMPARE(e.Number(), 429L);
        QCOMPARE(e.Source(), QStringLiteral("CreateObject Function"));
        QCOMPARE(e.Description(), component + QStringLiteral("\r\n") + failure);
    }
    // No screen comes back, and the error has been shown once, under the title of the screen's
    // initialisation, with number and description together.
    QVERIFY(!MakeScreen(p.m));
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("ListPrintF1:Form_Initialize Event"));
    QCOMPARE(msgs.Last().text, QStringLiteral("429 : ") + component + QStringLiteral("\r\n") + failure);
    // Registered again, the screen starts.
    gone.reset();
    msgs.Clear();
    QVERIFY(MakeScreen(p.m));
    QCOMPARE(msgs.Count(), 0);
}

void tst_ListPrint::wheelTurnsOnlyTheListTheClerkIsIn_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("at");     // where the clerk is
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("found");
    const QStringList tanaka{"田中　太郎", "田中　花子"};
    // Where the clerk is and the list under the wheel are varied apart; only in the last row are
    // they the same. In the others the result must stay the two customers found by the kana.
    const struct {
        const char* at;
        const char* list;
        QStringList found;
    } rows[] = {
        {"txt_CSkname", "cmb_Gengou", tanaka},
        {"txt_CSkname", "cmb_Sex", tanaka},
        {"cmb_Gengou", "cmb_Sex", tanaka},
        {"cmb_Sex", "cmb_Gengou", tanaka},
        // The list the clerk is in turns: two notches down, 女性.
        {"cmb_Sex", "cmb_Sex", {"田中　花子"}},
    };
    for (const QString& e : ShopTest::engines())
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1: in %2, wheel over %3").arg(e, QLatin1String(r.at), QLatin1String(r.list))))
                << e << QString::fromLatin1(r.at) << QString::fromLatin1(r.list) << r.found;
}

// The kana typed, the mouse wheel turned over a choice list: over a list the
// clerk is not in, a notch down and a notch up change neither the era nor
// the sex, move no focus and bring no box; the list the clerk is in turns.
// The search finds what the clerk asked for.
void tst_ListPrint::wheelTurnsOnlyTheListTheClerkIsIn()
{
    QFETCH(QString, at);
    QFETCH(QString, list);
    QFETCH(QStringList, found);
    SHOP_TEST_SHARED_DB(db);
    Program p(*db);
    Ado::Connection& cn = db->connection();
    for (const Customer& c : fixture()) insert(cn, c);
    Platform::ScriptedMessageService msgs;
    ListPrintF1 f1(p.m);
    FormDriver d(&f1);
    d.focus(QStringLiteral("txt_CSkname"));
    d.commit(QStringLiteral("ﾀﾅｶ"));
    d.focus(at);
    auto* over = d.child<QComboBox>(list);
    // The state before the wheel is pinned down: Showa chosen and no sex. Two notches down from
    // the empty choice reach 女性.
    const QStringList before{d.text(QStringLiteral("cmb_Gengou")), d.text(QStringLiteral("cmb_Sex"))};
    QCOMPARE(before, (QStringList{"昭和", ""}));
    // Over a foreign list one notch goes down and one up. The check runs after each of them, since
    // a list that turned both ways would end where it began and look untouched.
    const QList<int> notches = at == list ? QList<int>{-1, -1} : QList<int>{-1, 1};
    for (int n : notches) {
        Platform::Testing::TurnWheel(over, n);
        QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
        QCOMPARE(msgs.Codes(), QStringList());
        // Over a list the clerk is not in, not a notch turns it.
        if (at != list)
            QCOMPARE((QStringList{d.text(QStringLiteral("cmb_Gengou")), d.text(QStringLiteral("cmb_Sex"))}), before);
    }
    if (at == list)
        QCOMPARE(d.text(list), QStringLiteral("女性"));
    // The search is the final proof: a sex or an era changed unseen would narrow or empty the
    // result.
    d.fkey(1);
    d.settle();
    QCOMPARE(msgs.Codes(), QStringList());
    ListPrintF2* shown = f1.searchClass()->list();
    QVERIFY(shown->isVisible());
    QCOMPARE(names(shown->grid()), found);
    FormDriver l(shown, false);
    l.fkey(12);
    d.settle();
}

// The tests open real widgets; with QtWidgets in use this macro makes the QApplication they need
// before it runs the slots.
QTEST_MAIN(tst_ListPrint)
#include "tst_listprint.moc"
