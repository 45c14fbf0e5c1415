// The customer form's keys that open the lists and the add-in beside it,
// and the customer's picture as the form opens, driven as a clerk drives
// them: "03 家族" shows the family in reference mode and before a family's
// representative is deleted, and takes a new or revisited customer into a
// family through the customers of the same name; "10 紹介者" opens the
// referrer list and "10 ｱﾄﾞｲﾝ" the add-in window, the form stepping aside
// while they are open. The picture follows the examinations when the base
// page is shown again.

#include "CustEntryC1.h"
#include "CustEntryF1.h"
#include "CustFamily.h"

#include "Ado.h"
#include "Clock.h"
#include "CustStoreC1.h"
#include "CustLookupF1.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterLib.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "PickFirstOfTheName.h"
#include "TabTitles.h"
#include "Unmakeable.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace CustEntryLib;
using Platform::Testing::FormDriver;

namespace {

const QString kStore = QStringLiteral("012");

QString row(Ado::Connection& cn, const QString& sql)
{
    Ado::Recordset rs = cn.Query(sql);
    if (rs.Eof())
        return QStringLiteral("<none>");
    QStringList cells;
    for (int i = 0; i < rs.FieldCount(); ++i)
        cells << rs.Fields(i).Text();
    return cells.join(QLatin1Char('|'));
}

void addCustomer(Ado::Connection& cn, qint64 key, const QString& name, qint64 familyKey, int familyKbn, int familyCnt,
                 const QString& store = kStore)
{
    CustEntryTest::addTabTitles(cn);
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_CUSTOMER_NO, "
                              "CUBS_CUSTOM_MEI, CUBS_KANA_MEI, CUBS_SEX, CUBS_FAMILY_KEY, CUBS_FAMILY_KBN, "
                              "CUBS_FAMILY_CNT, CUBS_YOBI3) VALUES (") +
               Ado::Sql::Text(store) + QStringLiteral(", ") + Ado::Sql::Integer(key) + QStringLiteral(", 0, ") + Ado::Sql::Text(QString::number(key)) +
               QStringLiteral(", ") + Ado::Sql::Text(name) + QStringLiteral(", 'ｶ ﾅ', 1, ") +
               Ado::Sql::Integer(familyKey) + QStringLiteral(", ") + Ado::Sql::Integer(familyKbn) +
               QStringLiteral(", ") + Ado::Sql::Integer(familyCnt) + QStringLiteral(", 0)"));
}

// A customer with a phone and an area, as the family checks need.
struct Person {
    qint64 key;
    QString kanji, kana, tel;
    qint64 familyKey;
    int familyKbn, familyCnt;
    qint64 referrer = 0;
    int dataFlg = 0;
};

void addPerson(Ado::Connection& cn, const Person& p)
{
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_CUSTOMER_NO, "
                              "CUBS_CUSTOM_MEI, CUBS_KANA_MEI, CUBS_SEX, CUBS_HOME_TEL, CUBS_TELKEY, CUBS_AREA_CD, "
                              "CUBS_FAMILY_KEY, CUBS_FAMILY_KBN, CUBS_FAMILY_CNT, CUBS_YOBI3) VALUES ('012', ") +
               Ado::Sql::Integer(p.key) + QStringLiteral(", ") + Ado::Sql::Integer(p.dataFlg) + QStringLiteral(", ") +
               Ado::Sql::Text(QString::number(p.key)) + QStringLiteral(", ") + Ado::Sql::Text(p.kanji) +
               QStringLiteral(", ") + Ado::Sql::Text(p.kana) + QStringLiteral(", 1, ") + Ado::Sql::Text(p.tel) +
               QStringLiteral(", ") + Ado::Sql::Text(p.tel.right(4)) + QStringLiteral(", 1, ") +
               Ado::Sql::Integer(p.familyKey) + QStringLiteral(", ") + Ado::Sql::Integer(p.familyKbn) +
               QStringLiteral(", ") + Ado::Sql::Integer(p.familyCnt) + QStringLiteral(", ") +
               Ado::Sql::Integer(p.referrer) + QStringLiteral(")"));
}

// One phone, one surname: 101 represents a family with 103 in it, 102 is
// on his own. Answers the phone.
QString addYamadas(Ado::Connection& cn)
{
    const QString tel = QStringLiteral("03-1111-2222");
    addPerson(cn, {101, QStringLiteral("山田　太郎"), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), tel, 101, 1, 1});
    addPerson(cn, {102, QStringLiteral("山田　花子"), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"), tel, 102, 1, 0});
    addPerson(cn, {103, QStringLiteral("山田　次郎"), QStringLiteral("ﾔﾏﾀﾞ ｼﾞﾛｳ"), tel, 101, 2, 0});
    return tel;
}

class HistoryDouble : public HistoryScreen {
public:
    void Show(CustEntryF1*) override {}
    qint16 FormReturnValue() const override { return answer; }
    void close(qint16 value)
    {
        answer = value;
        emit Unload();
    }
    qint16 answer = 11;
};

void setParm(Ado::Connection& cn, int no, const QString& value)
{
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (") + Ado::Sql::Integer(no) +
               QStringLiteral(", 'p', ") + Ado::Sql::Text(value) + QStringLiteral(")"));
}

// The screens of one terminal.
struct Terminal {
    explicit Terminal(const ShopTest::TestDb& db)
        : entry(db.connectionString(), std::make_unique<Outside::RecordLock>(db.connectionString()))
        , ends(&entry, &CustEntryC1::ShowFormEnd)
    {
    }
    CustEntryF1* form() const { return entry.Form(); }
    CustEntryC1 entry;
    QSignalSpy ends;
};

// The pick lists shown: their title and rows; answers `answer`.
struct PickLists {
    PickLists()
    {
        previous = Outside::SetPickList([this](const QString& title, const QStringList& rows) {
            shown << title + QLatin1Char(':') + rows.join(QLatin1Char(','));
            return answer;
        });
    }
    ~PickLists() { Outside::SetPickList(previous); }
    Outside::PickListFn previous;
    QStringList shown;
    int answer = -1;
};

// The family list: answers `answer` and keeps the family it was given.
class FamilyListDouble : public Outside::IoliteC1 {
public:
    qint32 FamilyList() override
    {
        given << FAMILY_KEY;
        work << QStringLiteral("%1|%2|%3|%4").arg(FAMILY_KEY).arg(SYORI_KBN).arg(TenpoVisible ? 1 : 0).arg(STORE_NO);
        return answer;
    }
    qint32 answer = 0;
    QStringList given;
    QStringList work;   // family key|mode|stores shown|store, per call
};

class ReferrerListDouble : public Outside::NephriteC1 {
public:
    qint32 Show() override
    {
        given = QStringLiteral("%1|%2|%3").arg(CustBase ? CustBase->UNIQUE_KEY() : QStringLiteral("-"))
                    .arg(HonSitenKBN)
                    .arg(SyoriKBN);
        withConnection = Connection != nullptr;
        return 0;
    }
    QString given;
    bool withConnection = false;
};

class AddinDouble : public Outside::AgateC1 {
public:
    void SetCustBase(std::shared_ptr<CustStoreLib::CustStoreC1> customer) override { handed = std::move(customer); }
    std::shared_ptr<CustStoreLib::CustStoreC1> CustData() override { return back; }
    void Initialize() override { ++initialized; }
    qint32 ShowAddin(qint16 syoriKbn) override
    {
        openedAs = syoriKbn;
        return 0;
    }
    void CloseAddin() override { ++closed; }
    bool AddinSave(qint32) override { return saves; }
    bool AddinDelete() override { return true; }
    bool saves = true;
    std::shared_ptr<CustStoreLib::CustStoreC1> handed, back;
    int initialized = 0, closed = 0, openedAs = -1;
};

void writePicture(const QString& file)
{
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(file, "JPG"));
}

} // namespace

class tst_CustEntryKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(10, 0))); }
    void familyListOfKey3_data() { ShopTest::addEngineRows(); }
    void familyListOfKey3();
    void familyListBeforeADeletion_data();
    void familyListBeforeADeletion();
    void familyListIsGivenTheWork_data();
    void familyListIsGivenTheWork();
    void referrerListAndAddinOfKey10();
    void referrerListThatCannotBeMade_data();
    void referrerListThatCannotBeMade();
    void pictureShownAtStart();
    void addinFollowsThePickedCustomer();
    void familyBySameNameOfKey3_data() { ShopTest::addEngineRows(); }
    void familyBySameNameOfKey3();
    void familyKindFollowsTheStoredRow_data() { ShopTest::addEngineRows(); }
    void familyKindFollowsTheStoredRow();
    void familyObjectChoosesTheRepresentative_data() { ShopTest::addEngineRows(); }
    void familyObjectChoosesTheRepresentative();
    void referrerListShowsReferrals_data() { ShopTest::addEngineRows(); }
    void referrerListShowsReferrals();
    void pictureFollowsTheHistoryScreens();
    void goodsPicturesComponentMadeByName();
    void areaListOfKey4IsTheShops_data() { ShopTest::addEngineRows(); }
    void areaListOfKey4IsTheShops();
    void relationOfKey4IsShownWithFourDigits_data() { ShopTest::addEngineRows(); }
    void relationOfKey4IsShownWithFourDigits();
};

void tst_CustEntryKeys::familyListOfKey3()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 1);
    addCustomer(cn, 102, QStringLiteral("山田　花子"), 101, 2, 0);
    addCustomer(cn, 201, QStringLiteral("他家　一人"), 201, 1, 0);
    Platform::ScriptedMessageService messages;
    PickLists picks;
    Terminal t(*db);
    const QString family = QStringLiteral("家族一覧:101  山田　太郎,102  山田　花子");

    // Reference: "03 家族" shows the customer's family; the form stays.
    t.entry.ShowForm(kStore, QStringLiteral("102"), kbn_Sansyo, emMeiboYobi, QString());
    QCOMPARE(t.form()->keyBar()->ButtonCaption(3), QStringLiteral("03 家族"));
    FormDriver(t.form()).fkey(3);
    QCOMPARE(picks.shown, QStringList{family});
    QVERIFY(t.form()->isVisible());
    FormDriver(t.form()).fkey(12);
    QCOMPARE(t.ends.size(), 1);

    // Deleting a representative with members shows the family first:
    // closed without going on, nothing is asked and nothing deleted.
    picks.shown.clear();
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Delete, emMeiboYobi, QString());
    FormDriver(t.form()).fkey(3);
    QCOMPARE(picks.shown, QStringList{family});
    QVERIFY(!messages.Codes().contains(QStringLiteral("22001")));
    // Gone on from the list: the deletion question comes; No keeps him.
    picks.answer = 0;
    messages.SetDefaultAnswer(Platform::vbNo);
    FormDriver(t.form()).fkey(3);
    QCOMPARE(messages.Codes().last(), QStringLiteral("22001"));
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_DATA_FLG FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("0"));
    FormDriver(t.form()).fkey(12);

    // A customer who represents no one is asked at once.
    picks.shown.clear();
    messages.Clear();
    t.entry.ShowForm(kStore, QStringLiteral("201"), kbn_Delete, emMeiboYobi, QString());
    FormDriver(t.form()).fkey(3);
    QCOMPARE(picks.shown, QStringList());
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("22001")});
    FormDriver(t.form()).fkey(12);
}

void tst_CustEntryKeys::familyListBeforeADeletion_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("made");      // the family list can be made
    QTest::addColumn<int>("answer");     // of the list
    QTest::addColumn<int>("reply");      // to the deletion question
    QTest::addColumn<bool>("asked");     // the deletion question comes
    QTest::addColumn<QString>("flag");   // CUBS_DATA_FLG afterwards
    for (const QString& e : ShopTest::engines()) {
        auto add = [&](const char* name, bool made, int answer, int reply, bool asked, const char* flag) {
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QString::fromLatin1(name)))
                << e << made << answer << reply << asked << QString::fromLatin1(flag);
        };
        add("list cannot be made", false, 0, Platform::vbYes, false, "0");
        add("list answers 0", true, 0, Platform::vbYes, false, "0");
        add("list answers 1, Yes", true, 1, Platform::vbYes, true, "2");
        add("list answers 1, No", true, 1, Platform::vbNo, true, "0");
        add("list answers -1, Yes", true, -1, Platform::vbYes, true, "2");
        add("list answers -1, No", true, -1, Platform::vbNo, true, "0");
    }
}

// Deleting a family's representative shows the family first. A list that
// cannot be made is named in the key's box and the key ends there; a list
// closed with 0 ends it too; any other answer of the list goes on to the
// deletion question.
void tst_CustEntryKeys::familyListBeforeADeletion()
{
    SHOP_TEST_DB(db);
    QFETCH(bool, made);
    QFETCH(int, answer);
    QFETCH(int, reply);
    QFETCH(bool, asked);
    QFETCH(QString, flag);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 1);
    addCustomer(cn, 102, QStringLiteral("山田　花子"), 101, 2, 0);
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(reply);
    auto list = std::make_shared<FamilyListDouble>();
    list->answer = answer;
    Outside::RegisterCustomerLists();
    std::shared_ptr<void> unmade;
    std::optional<Outside::ScopedRegistration<Outside::IoliteC1>> reg;
    if (made)
        reg.emplace(Outside::kIoliteC1, [list] { return list; });
    else
        unmade = ShopTest::Unmakeable<Outside::IoliteC1>(Outside::kIoliteC1, QStringLiteral("オブジェクトを作成できません。"));
    Terminal t(*db);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Delete, emMeiboYobi, QString());
    FormDriver d(t.form());
    messages.Clear();
    d.fkey(3);
    d.settle();
    QCOMPARE(list->given, made ? QStringList{QStringLiteral("101")} : QStringList());
    QStringList boxes;
    for (const auto& shown : messages.Shown())
        boxes << (shown.code.isEmpty() ? shown.title + QLatin1Char('|') + shown.text : shown.code);
    QStringList expected;
    if (!made)
        expected << QStringLiteral("CustEntryF1:ocx_FuncKeyBar_KeyClick Event|429 : ") +
                        ShopTest::UnmadeDescription(Outside::kIoliteC1, QStringLiteral("オブジェクトを作成できません。"));
    if (asked)
        expected << QStringLiteral("22001");
    QCOMPARE(boxes, expected);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_DATA_FLG FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")), flag);
    // Deleted, the form is gone; otherwise it stays for the clerk.
    QCOMPARE(t.ends.size(), flag == QLatin1String("2") ? 1 : 0);
    if (t.ends.isEmpty()) {
        QVERIFY(t.form()->isVisible());
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
        QCOMPARE(t.ends.size(), 1);
    }
}

void tst_CustEntryKeys::familyListIsGivenTheWork_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("office");   // parameter 1200; empty: none
    QTest::addColumn<QString>("work");     // family key|mode|stores shown|store
    for (const QString& e : ShopTest::engines()) {
        auto add = [&](const char* name, const char* customer, int mode, const char* area, const char* office,
                       const char* work) {
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QString::fromLatin1(name)))
                << e << QString::fromLatin1(customer) << mode << QString::fromLatin1(area) << QString::fromLatin1(office)
                << QString::fromLatin1(work);
        };
        add("member, reference", "102", kbn_Sansyo, "1", "0", "101|2|0|012");
        // The customer's own shop, not the terminal's.
        add("member of another shop, reference", "106", kbn_Sansyo, "1", "0", "105|2|0|034");
        add("member, reference at head office", "102", kbn_Sansyo, "2", "0", "101|2|1|012");
        add("member, reference at a branch", "102", kbn_Sansyo, "2", "1", "101|2|0|012");
        add("member, reference, office unknown", "102", kbn_Sansyo, "2", "", "101|2|0|012");
        // A representative whose stored family key is not his own still
        // shows his own family before he is deleted.
        add("representative, deletion", "103", kbn_Delete, "2", "0", "103|3|1|012");
    }
}

// What the family list is given: the family of the customer (the
// representative's own key before a deletion), the mode, the members'
// stores shown only at head office of a multi-store area, and the store.
void tst_CustEntryKeys::familyListIsGivenTheWork()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, customer);
    QFETCH(int, mode);
    QFETCH(QString, area);
    QFETCH(QString, office);
    QFETCH(QString, work);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), area);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 1);
    addCustomer(cn, 102, QStringLiteral("山田　花子"), 101, 2, 0);
    addCustomer(cn, 103, QStringLiteral("川田　一郎"), 999, 1, 1);
    addCustomer(cn, 104, QStringLiteral("川田　二郎"), 103, 2, 0);
    addCustomer(cn, 105, QStringLiteral("海野　一郎"), 105, 1, 1, QStringLiteral("034"));
    addCustomer(cn, 106, QStringLiteral("海野　花子"), 105, 2, 0, QStringLiteral("034"));
    if (!office.isEmpty())
        setParm(cn, 1200, office);
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbNo);
    auto list = std::make_shared<FamilyListDouble>();
    Outside::RegisterCustomerLists();
    Outside::ScopedRegistration<Outside::IoliteC1> reg(Outside::kIoliteC1, [list] { return list; });
    Terminal t(*db);
    t.entry.ShowForm(kStore, customer, static_cast<emSyoriKBN>(mode), emMeiboYobi, QString());
    FormDriver d(t.form());
    d.fkey(3);
    d.settle();
    QCOMPARE(list->work, QStringList{work});
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_DATA_FLG FROM CBASE WHERE CUBS_UNIQUE_KEY = ") + customer),
             QStringLiteral("0"));
}

void tst_CustEntryKeys::referrerListThatCannotBeMade_data()
{
    ShopTest::UnmadeRows("referrer list", "referrer list made nothing");
}

// Key 10 makes the referrer list by its name through the screens'
// creation: one that cannot be made is named in the key's box (the number,
// then the name and the cause on two lines) and the key does nothing more;
// the form stays. With the list back the same key opens it.
void tst_CustEntryKeys::referrerListThatCannotBeMade()
{
    QFETCH(QString, cause);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0);
    setParm(cn, 2240, QStringLiteral("1"));
    Platform::ScriptedMessageService messages;
    std::shared_ptr<void> unmade = ShopTest::Unmakeable<Outside::NephriteC1>(Outside::kNephriteC1, cause);
    Terminal t(*db);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    messages.Clear();
    d.fkey(10);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().title, QStringLiteral("CustEntryF1:ocx_FuncKeyBar_KeyClick Event"));
    QCOMPARE(messages.Last().text, QStringLiteral("429 : ") + ShopTest::UnmadeDescription(Outside::kNephriteC1, cause));
    QVERIFY(t.form()->isVisible());

    unmade.reset();
    auto list = std::make_shared<ReferrerListDouble>();
    Outside::ScopedRegistration<Outside::NephriteC1> reg(Outside::kNephriteC1, [list] { return list; });
    messages.Clear();
    d.fkey(10);
    QCOMPARE(list->given, QStringLiteral("101|1|1"));
    QVERIFY(!t.form()->isVisible());
    emit list->ShowEnd();
    QVERIFY(t.form()->isVisible());
    QCOMPARE(messages.Count(), 0);
    messages.QueueAnswer(Platform::vbYes);
    d.fkey(12);
    QCOMPARE(t.ends.size(), 1);
}

void tst_CustEntryKeys::referrerListAndAddinOfKey10()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0);
    setParm(cn, 2240, QStringLiteral("1"));
    Platform::ScriptedMessageService messages;
    {
        // The referrer list gets the connection, the customer, the branch
        // kind and the mode; the form steps aside until the list ends.
        auto list = std::make_shared<ReferrerListDouble>();
        Outside::ScopedRegistration<Outside::NephriteC1> reg(Outside::kNephriteC1, [list] { return list; });
        Terminal t(*db);
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        QCOMPARE(t.form()->keyBar()->ButtonCaption(10), QStringLiteral("10 紹介者"));
        FormDriver d(t.form());
        d.fkey(10);
        QCOMPARE(list->given, QStringLiteral("101|1|1"));
        QVERIFY(list->withConnection);
        QVERIFY(!t.form()->isVisible());
        emit list->ShowEnd();
        QVERIFY(t.form()->isVisible());
        messages.QueueAnswer(Platform::vbYes);
        d.fkey(12);
        QCOMPARE(t.ends.size(), 1);
    }

    // With the add-in the key opens its window; the add-in has the customer
    // from the start and hands back the one the form goes on with.
    setParm(cn, 1090, QStringLiteral("1"));
    auto addin = std::make_shared<AddinDouble>();
    Outside::ScopedRegistration<Outside::AgateC1> reg(Outside::kAgateC1, [addin] { return addin; });
    Terminal t(*db);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(t.form()->keyBar()->ButtonCaption(10), QStringLiteral("10 ｱﾄﾞｲﾝ"));
    QCOMPARE(addin->initialized, 1);
    QVERIFY(addin->handed && addin->handed->UNIQUE_KEY() == QStringLiteral("101"));
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_Remarks"));
    d.commit(QStringLiteral("アドイン前"));
    d.fkey(10);
    QCOMPARE(addin->openedAs, 1);
    QVERIFY(!t.form()->isVisible());
    // What was typed reached the customer the add-in works on.
    QCOMPARE(addin->handed->REMARKS(), QStringLiteral("アドイン前"));
    // The add-in names a referrer on the customer it hands back.
    addin->back = addin->handed;
    addin->back->setYOBI3(301);
    emit addin->AddinFormHide();
    QVERIFY(t.form()->isVisible());
    // The add-in cannot save its part: nothing is saved, the form stays.
    addin->saves = false;
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(t.form()->isVisible());
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_YOBI3 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")), QStringLiteral("0"));
    addin->saves = true;
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_REMARKS, CUBS_YOBI3 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("アドイン前|301"));
    QCOMPARE(addin->closed, 1);

    // An empty kana name: 20033, no window.
    addin->openedAs = -1;
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver again(t.form());
    again.focus(QStringLiteral("txt_KanaNM"));
    again.key(Qt::Key_A, Qt::ControlModifier);
    again.key(Qt::Key_Backspace);
    QCOMPARE(again.text(QStringLiteral("txt_KanaNM")), QString());
    again.fkey(10);
    QCOMPARE(messages.Codes().last(), QStringLiteral("20033"));
    QCOMPARE(addin->openedAs, -1);
    QVERIFY(t.form()->isVisible());
    messages.SetDefaultAnswer(Platform::vbYes);
    again.fkey(12);
    QCOMPARE(t.ends.size(), 2);
}

void tst_CustEntryKeys::pictureShownAtStart()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    QTemporaryDir root;
    QTemporaryDir outside;
    settings.set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    setParm(cn, 1280, QStringLiteral("1"));
    addCustomer(cn, 7, QStringLiteral("写真　有"), 7, 1, 0);
    addCustomer(cn, 8, QStringLiteral("写真　無"), 8, 1, 0);
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_JPG_PATH = '202611\\8_000' WHERE CUBS_UNIQUE_KEY = 8"));
    auto exam = [&cn](int history, const QString& picture) {
        cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                                  "GLS_YOBI3) VALUES ('012', 7, ") +
                   Ado::Sql::Integer(history) + QStringLiteral(", '2026/12/13', ") +
                   (picture.isEmpty() ? QStringLiteral("NULL") : Ado::Sql::Text(picture)) + QStringLiteral(")"));
    };
    exam(1, QStringLiteral("202612\\7_001"));
    exam(2, QString());
    Platform::ScriptedMessageService messages;
    Terminal t(*db);
    const QString stored = root.filePath(QStringLiteral("Dat/JPG/202612/7_001.JPG"));
    const QString work = root.filePath(QStringLiteral("WorkJPG/202612/7_001.JPG"));
    const QString goods = root.filePath(QStringLiteral("Goods/202612/7_001.JPG"));
    auto open = [&](const QString& key) {
        t.entry.ShowForm(kStore, key, kbn_Sansyo, emMeiboYobi, QString());
        auto* picture = t.form()->findChild<QLabel*>(QStringLiteral("img_Picture"));
        const bool shown = !picture->pixmap().isNull();
        const QString tag = t.form()->pictureTag();
        FormDriver(t.form()).fkey(12);
        return shown ? tag + QStringLiteral(" shown") : QStringLiteral("none");
    };

    // The newest examination with a picture: stored, else taken but not yet
    // saved, else among the goods pictures.
    QCOMPARE(open(QStringLiteral("7")), QStringLiteral("none"));
    writePicture(goods);
    QCOMPARE(open(QStringLiteral("7")), QStringLiteral("202612\\7_001 shown"));
    writePicture(work);
    QFile::remove(goods);
    QCOMPARE(open(QStringLiteral("7")), QStringLiteral("202612\\7_001 shown"));
    writePicture(stored);
    QFile::remove(work);
    QCOMPARE(open(QStringLiteral("7")), QStringLiteral("202612\\7_001 shown"));

    // A picture name that leads out of the picture root shows nothing.
    const QString escape = QDir(root.path()).relativeFilePath(outside.filePath(QStringLiteral("x")));
    writePicture(outside.filePath(QStringLiteral("x.JPG")));
    cn.Execute(QStringLiteral("UPDATE CGLASBS SET GLS_YOBI3 = ") +
               Ado::Sql::Text(QStringLiteral("..\\..\\") + QString(escape).replace(QLatin1Char('/'), QLatin1Char('\\'))) +
               QStringLiteral(" WHERE GLS_HISTORY_NO = 1"));
    QCOMPARE(open(QStringLiteral("7")), QStringLiteral("none"));

    // Without an examination picture, the customer's own picture.
    QCOMPARE(open(QStringLiteral("8")), QStringLiteral("none"));
    writePicture(root.filePath(QStringLiteral("Dat/JPG/202611/8_000.JPG")));
    QCOMPARE(open(QStringLiteral("8")), QStringLiteral(" shown"));
    QCOMPARE(t.ends.size(), 7);
}

void tst_CustEntryKeys::familyBySameNameOfKey3()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    const QString tel = addYamadas(cn);
    // Not of the same name: another phone, another kana or kanji surname,
    // deleted.
    addPerson(cn, {104, QStringLiteral("山田　三郎"), QStringLiteral("ﾔﾏﾀﾞ ｻﾌﾞﾛｳ"), QStringLiteral("03-1111-3333"), 104, 1, 0});
    addPerson(cn, {105, QStringLiteral("田中　一郎"), QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"), tel, 105, 1, 0});
    addPerson(cn, {106, QStringLiteral("山本　花"), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅ"), tel, 106, 1, 0});
    addPerson(cn, {107, QStringLiteral("山田　消"), QStringLiteral("ﾔﾏﾀﾞ ｷｴﾙ"), tel, 107, 1, 0, 0, 2});
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    PickLists picks;
    Terminal t(*db);
    const QString sameName = QStringLiteral("同姓顧客一覧:101  山田　太郎  ﾔﾏﾀﾞ ﾀﾛｳ  代表者,"
                                            "103  山田　次郎  ﾔﾏﾀﾞ ｼﾞﾛｳ  家族");
    auto family = [&cn](int key) {
        return row(cn, QStringLiteral("SELECT CUBS_FAMILY_KEY, CUBS_FAMILY_KBN, CUBS_FAMILY_CNT FROM CBASE "
                                      "WHERE CUBS_UNIQUE_KEY = ") + Ado::Sql::Integer(key));
    };

    // The kana name must be there and parted; a representative with members
    // cannot join another family.
    struct Refused {
        const char* kana;
        QString code;
        bool listed;
    };
    const Refused refused[] = {
        {"", QStringLiteral("20033"), false},
        {"ﾔﾏﾀﾞﾀﾛｳ", QStringLiteral("21016"), false},
        {"ﾔﾏﾀﾞ  ﾀﾛｳ", QStringLiteral("20027"), true},
    };
    picks.answer = 1;
    for (const Refused& r : refused) {
        messages.Clear();
        picks.shown.clear();
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        QCOMPARE(t.form()->keyBar()->ButtonCaption(3), QStringLiteral("03 家族"));
        FormDriver d(t.form());
        d.focus(QStringLiteral("txt_KanaNM"));
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.key(Qt::Key_Backspace);
        d.type(QString::fromUtf8(r.kana));
        d.fkey(3);
        QCOMPARE(messages.Codes(), QStringList{r.code});
        QCOMPARE(picks.shown.size(), r.listed ? 1 : 0);
        QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));
        d.fkey(12);
    }
    QCOMPARE(family(101), QStringLiteral("101|1|1"));

    // Closed without a choice: the customer stays his own family.
    messages.Clear();
    picks.shown.clear();
    picks.answer = -1;
    t.entry.ShowForm(kStore, QStringLiteral("102"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.fkey(3);
    QCOMPARE(picks.shown, QStringList{sameName});
    QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));

    // A family member chosen: the customer joins his representative's
    // family, the relation code waits for the clerk, and the save writes it.
    picks.answer = 1;
    d.fkey(3);
    QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("家　族"));
    QVERIFY(d.hasFocus(QStringLiteral("ocx_FamilyCD")));
    QCOMPARE(family(102), QStringLiteral("102|1|0"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 4);
    QCOMPARE(family(102), QStringLiteral("101|2|0"));
    QCOMPARE(family(101), QStringLiteral("101|1|2"));
}

// Choosing "家　族" asks the database whether the customer represents a
// family with members (another terminal may have added some since the form
// was opened); a new customer has no row and goes on to the list of
// representatives.
void tst_CustEntryKeys::familyKindFollowsTheStoredRow()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    const QString tel = QStringLiteral("03-1111-2222");
    addPerson(cn, {101, QStringLiteral("山田　太郎"), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), tel, 101, 1, 0});
    addPerson(cn, {102, QStringLiteral("山田　花子"), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"), tel, 102, 1, 0});
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    PickLists picks;
    Terminal t(*db);
    const QString representatives = QStringLiteral("家族の代表者:山田　花子  ﾔﾏﾀﾞ ﾊﾅｺ  03-1111-2222");
    struct Case {
        const char* name;
        int loaded;   // members when the form opened (-1: a new customer)
        int stored;   // members when the kind is chosen
        QStringList codes;
        QStringList lists;
    };
    const QList<Case> cases = {
        {"members added since", 0, 1, {QStringLiteral("20027")}, {}},
        {"members gone since", 2, 0, {}, {representatives}},
        {"no members", 0, 0, {}, {representatives}},
        {"new customer", -1, 0, {QStringLiteral("11003")}, {}},
    };
    for (const Case& c : cases) {
        messages.Clear();
        picks.shown.clear();
        const bool isNew = c.loaded < 0;
        if (!isNew)
            cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FAMILY_CNT = ") + Ado::Sql::Integer(c.loaded) +
                       QStringLiteral(" WHERE CUBS_UNIQUE_KEY = 101"));
        t.entry.ShowForm(kStore, isNew ? QStringLiteral("0") : QStringLiteral("101"), isNew ? kbn_Sinki : kbn_Sairai,
                         emMeiboYobi, QString());
        FormDriver d(t.form());
        if (isNew) {
            d.focus(QStringLiteral("txt_KanjiNM"));
            d.type(QStringLiteral("山田　次郎"));
            d.focus(QStringLiteral("txt_KanaNM"));
            d.type(QStringLiteral("ﾔﾏﾀﾞ ｼﾞﾛｳ"));
        }
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FAMILY_CNT = ") + Ado::Sql::Integer(c.stored) +
                   QStringLiteral(" WHERE CUBS_UNIQUE_KEY = 101"));
        d.focus(QStringLiteral("cmb_FamilyKBN"));
        d.key(Qt::Key_Down);
        QVERIFY2(messages.Codes() == c.codes, qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") +
                                                         messages.Codes().join(u',')));
        QVERIFY2(picks.shown == c.lists, c.name);
        // Refused or closed without a choice: back on the representative.
        QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));
        QVERIFY2(d.hasFocus(QStringLiteral("cmb_FamilyKBN")), c.name);
        d.fkey(12);
    }
    QCOMPARE(t.ends.size(), int(cases.size()));
}

// The same-name list as the form sees it: what it was given, and how often
// it split a customer from his family (its answer tells of a failure).
class SameNameDouble : public Outside::FeldsparC1 {
public:
    void ShowList() override {}
    qint16 SplitFamily() override
    {
        splits << UniqueKey + QLatin1Char('|') + KanaName + QLatin1Char('|') + KanjiName + QLatin1Char('|') + TelKey +
                      QLatin1Char('|') + QString::number(AreaCD) + QLatin1Char('|') + StoreCD;
        return -1;
    }
    QStringList splits;
};

// Choosing "家　族" prepares the family object with the customer's store,
// key, surnames, area and phone key and lets it choose the representative;
// the save writes the one chosen. A stored member made "代表者" is split
// from his family at once, whatever the list answers. A kanji name without
// its blank stops before the choice. The form gets a new family object at
// every load and none once it is closed.
void tst_CustEntryKeys::familyObjectChoosesTheRepresentative()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addYamadas(cn);
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    PickLists picks;
    auto list = std::make_shared<SameNameDouble>();
    Outside::RegisterCustomerLists();
    Outside::ScopedRegistration<Outside::FeldsparC1> reg(Outside::kFeldsparC1, [list] { return list; });
    Terminal t(*db);
    auto family = [&cn](int key) {
        return row(cn, QStringLiteral("SELECT CUBS_FAMILY_KEY, CUBS_FAMILY_KBN FROM CBASE WHERE CUBS_UNIQUE_KEY = ") +
                           Ado::Sql::Integer(key));
    };

    // A representative without members joins the family of 101.
    picks.answer = 0;
    t.entry.ShowForm(kStore, QStringLiteral("102"), kbn_Sairai, emMeiboYobi, QString());
    CustEntryLib::CustFamily* first = t.form()->ObjFamily();
    QVERIFY(first);
    FormDriver d(t.form());
    d.focus(QStringLiteral("cmb_FamilyKBN"));
    d.key(Qt::Key_Down);
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(picks.shown, QStringList{QStringLiteral("家族の代表者:山田　太郎  ﾔﾏﾀﾞ ﾀﾛｳ  03-1111-2222")});
    const CustEntryLib::CustFamily& f = *t.form()->ObjFamily();
    QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5|%6").arg(f.StoreCD).arg(f.OwnKey).arg(f.KanaSei, f.KanjiSei).arg(f.AreaCD).arg(f.TelKey),
             QStringLiteral("012|102|ﾔﾏﾀﾞ|山田|1|2222"));
    QCOMPARE(f.DBCon, t.form()->ObjConnect());
    QCOMPARE(f.FamilyKey, 101.0);
    QCOMPARE(QStringLiteral("%1|%2|%3|%4|%5").arg(list->UniqueKey, list->KanaName, list->KanjiName, list->TelKey, list->StoreCD),
             QStringLiteral("102|ﾔﾏﾀﾞ|山田|2222|012"));
    QVERIFY(d.hasFocus(QStringLiteral("ocx_FamilyCD")));
    QCOMPARE(family(102), QStringLiteral("102|1"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(family(102), QStringLiteral("101|2"));
    QCOMPARE(t.form()->ObjFamily(), nullptr);

    // A member made a representative: split at once, the code put away
    // with what it holds, and his own family written.
    picks.shown.clear();
    t.entry.ShowForm(kStore, QStringLiteral("103"), kbn_Sairai, emMeiboYobi, QString());
    QVERIFY(t.form()->ObjFamily());
    QCOMPARE(t.form()->ObjFamily()->FamilyKey, 0.0);
    FormDriver m(t.form());
    m.focus(QStringLiteral("ocx_FamilyCD"));
    m.type(QStringLiteral("1"));
    m.focus(QStringLiteral("cmb_FamilyKBN"));
    const QString code = m.text(QStringLiteral("ocx_FamilyCD"));
    QVERIFY(!code.isEmpty());
    m.key(Qt::Key_Up);
    QCOMPARE(list->splits, QStringList{QStringLiteral("103|ﾔﾏﾀﾞ ｼﾞﾛｳ|山田　次郎|2222|1|012")});
    QVERIFY(!m.child(QStringLiteral("ocx_FamilyCD"))->isVisible());
    QCOMPARE(m.text(QStringLiteral("ocx_FamilyCD")), code);
    // Back to "家　族": he is a representative now, so the family object
    // asks again.
    picks.answer = -1;
    m.key(Qt::Key_Down);
    QCOMPARE(picks.shown.size(), 1);
    QCOMPARE(m.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));
    QVERIFY(m.hasFocus(QStringLiteral("cmb_FamilyKBN")));
    m.enter();
    QVERIFY(!m.child(QStringLiteral("ocx_FamilyCD"))->isVisible());
    m.fkey(1);
    m.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 2);
    QCOMPARE(family(103), QStringLiteral("103|1"));

    // A kanji name without its blank: the box, back on "代表者", no choice.
    picks.shown.clear();
    t.entry.ShowForm(kStore, QStringLiteral("103"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver k(t.form());
    k.focus(QStringLiteral("txt_KanjiNM"));
    k.key(Qt::Key_A, Qt::ControlModifier);
    k.type(QStringLiteral("山田次郎"));
    k.focus(QStringLiteral("cmb_FamilyKBN"));
    messages.Clear();
    k.key(Qt::Key_Down);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, QStringLiteral("漢字の性と名の間に空白がありません。空白1文字は必須です。"));
    QCOMPARE(picks.shown, QStringList());
    QCOMPARE(k.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));
    QVERIFY(!k.child(QStringLiteral("ocx_FamilyCD"))->isVisible());
    k.fkey(12);
    k.settle();
    QCOMPARE(t.ends.size(), 3);
}

void tst_CustEntryKeys::referrerListShowsReferrals()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    setParm(cn, 2240, QStringLiteral("1"));
    const QString tel = QStringLiteral("03-1111-2222");
    addPerson(cn, {301, QStringLiteral("紹介　元"), QStringLiteral("ｼｮｳｶｲ ﾓﾄ"), tel, 301, 1, 0});
    addPerson(cn, {101, QStringLiteral("山田　太郎"), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), tel, 101, 1, 0, 301});
    addPerson(cn, {201, QStringLiteral("佐藤　一"), QStringLiteral("ｻﾄｳ ﾊｼﾞﾒ"), tel, 201, 1, 0, 101});
    addPerson(cn, {202, QStringLiteral("鈴木　二"), QStringLiteral("ｽｽﾞｷ ﾂｷﾞ"), tel, 202, 1, 0, 101});
    addPerson(cn, {203, QStringLiteral("消去　三"), QStringLiteral("ｼｮｳｷｮ ｻﾝ"), tel, 203, 1, 0, 101, 2});
    addPerson(cn, {401, QStringLiteral("単独　四"), QStringLiteral("ﾀﾝﾄﾞｸ ﾖﾝ"), tel, 401, 1, 0});
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    PickLists picks;
    picks.answer = 1;
    Terminal t(*db);

    // The customer's referrer and those who name him, from the database;
    // a choice closes the list and the form goes on with its customer.
    const QStringList shown = {
        QStringLiteral("紹介者一覧:紹介者　301  紹介　元  ｼｮｳｶｲ ﾓﾄ,被紹介　201  佐藤　一  ｻﾄｳ ﾊｼﾞﾒ,"
                       "被紹介　202  鈴木　二  ｽｽﾞｷ ﾂｷﾞ"),
        QStringLiteral("紹介者一覧:被紹介　101  山田　太郎  ﾔﾏﾀﾞ ﾀﾛｳ"),
    };
    for (const QString& key : {QStringLiteral("101"), QStringLiteral("301"), QStringLiteral("401")}) {
        t.entry.ShowForm(kStore, key, kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        QCOMPARE(t.form()->keyBar()->ButtonCaption(10), QStringLiteral("10 紹介者"));
        d.fkey(10);
        d.settle();
        QVERIFY(t.form()->isVisible());
        d.fkey(12);
    }
    // Someone without a referrer whom nobody names: no list.
    QCOMPARE(picks.shown, shown);
    QCOMPARE(messages.Codes().filter(QStringLiteral("11001")), QStringList());
    QCOMPARE(t.ends.size(), 3);

    // The list cannot read the referrers: the clerk is told, the form stays.
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    cn.Execute(QStringLiteral("ALTER TABLE CBASE RENAME COLUMN CUBS_YOBI3 TO CUBS_YOBI3_X"));
    d.fkey(10);
    d.settle();
    cn.Execute(QStringLiteral("ALTER TABLE CBASE RENAME COLUMN CUBS_YOBI3_X TO CUBS_YOBI3"));
    QCOMPARE(messages.Codes().filter(QStringLiteral("11001")), QStringList{QStringLiteral("11001")});
    QVERIFY(t.form()->isVisible());
    QCOMPARE(picks.shown, shown);
    d.fkey(12);
    QCOMPARE(t.ends.size(), 4);
}

void tst_CustEntryKeys::pictureFollowsTheHistoryScreens()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    QTemporaryDir root;
    settings.set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    setParm(cn, 1280, QStringLiteral("1"));
    addCustomer(cn, 7, QStringLiteral("写真　有"), 7, 1, 0);
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                              "GLS_YOBI3) VALUES ('012', 7, 1, '2026/12/13', '202612\\7_001')"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db);
    HistoryDouble* open = nullptr;
    t.form()->setHistoryScreens([&open](int, CustEntryH1&) {
        auto h = std::make_unique<HistoryDouble>();
        open = h.get();
        return std::unique_ptr<HistoryScreen>(std::move(h));
    });
    t.entry.ShowForm(kStore, QStringLiteral("7"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* picture = t.form()->findChild<QLabel*>(QStringLiteral("img_Picture"));
    auto* tabs = t.form()->findChild<QTabBar*>(QStringLiteral("tab_Control"));
    auto shown = [&] {
        return picture->pixmap().isNull() ? QStringLiteral("none") : t.form()->pictureTag() + QStringLiteral(" shown");
    };
    QCOMPARE(shown(), QStringLiteral("none"));

    // The history screen gives the examination a picture and closes; the
    // base page shows it: taken but not yet saved first, then stored.
    struct Step {
        const char* name;
        const char* folder;  // where the picture lies; empty: nowhere
        qint16 code;         // the history screen's return code
        QString expected;
    };
    const Step steps[] = {
        {"202612\\7_002", "WorkJPG", 0, QStringLiteral("202612\\7_002 shown")},
        {"202612\\7_003", "Dat/JPG", 11, QStringLiteral("202612\\7_003 shown")},
        {"202612\\7_004", "", 0, QStringLiteral("none")},
    };
    for (const Step& s : steps) {
        const QString name = QString::fromUtf8(s.name);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        d.settle();
        QVERIFY(open);
        QVERIFY(!t.form()->isVisible());
        t.entry.Module().puob_CustStore->GLASS()->Item(1)->setYOBI3(name);
        if (*s.folder)
            writePicture(root.filePath(QString::fromUtf8(s.folder) + QLatin1Char('/') +
                                       QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')) +
                                       QStringLiteral(".JPG")));
        open->close(s.code);
        d.settle();
        QCOMPARE(t.form()->currentTab(), 0);
        QCOMPARE(shown(), s.expected);
    }

    // Back from a free-item page the same.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(t.form()->currentTab(), 1);
    t.entry.Module().puob_CustStore->GLASS()->Item(1)->setYOBI3(QStringLiteral("202612\\7_002"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(t.form()->currentTab(), 0);
    QCOMPARE(shown(), QStringLiteral("202612\\7_002 shown"));
    d.fkey(12);
    QCOMPARE(t.ends.size(), 1);
}

namespace {

// The goods pictures as a test sets them: the folder given, and the
// customer it was handed.
class GoodsDouble : public Outside::JasperC1 {
public:
    explicit GoodsDouble(QString folder) : folder(std::move(folder)) {}
    qint32 puf_GetJpgFile() override { return 0; }
    QString JpgPath() override { return folder; }
    void AddHistory(qint32) override {}
    void DeleteHistory(qint32) override {}
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override {}
    qint32 Show_List() override { return -1; }
    QString folder;
};

} // namespace

// The base page shown again asks the screens' goods-picture component for a
// picture neither taken nor stored: made by its name on the first use (the
// start's own picture, or the page shown again) and kept for the customer;
// one that cannot be made is the tab change's failure, whose box names the
// component and the cause, the page shown as the clerk chose it.
void tst_CustEntryKeys::goodsPicturesComponentMadeByName()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    QTemporaryDir root;
    settings.set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    setParm(cn, 1280, QStringLiteral("1"));
    addCustomer(cn, 7, QStringLiteral("写真　有"), 7, 1, 0);
    // The examination's picture is named only once the form is open (the
    // start asks for nothing).
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT) "
                              "VALUES ('012', 7, 1, '2026/12/13')"));
    writePicture(root.filePath(QStringLiteral("Goods/202612/7_001.JPG")));
    bool fails = true;
    QList<std::shared_ptr<GoodsDouble>> made;
    Outside::ScopedRegistration<Outside::JasperC1> goods(
        Outside::kJasperC1, [&]() -> std::shared_ptr<Outside::JasperC1> {
            if (fails)
                throw Platform::ComError(429, QStringLiteral("オブジェクトを作成できません。"));
            made << std::make_shared<GoodsDouble>(root.filePath(QStringLiteral("Goods")) + QLatin1Char('/'));
            return made.last();
        });
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db);
    HistoryDouble* open = nullptr;
    t.form()->setHistoryScreens([&open](int, CustEntryH1&) {
        auto h = std::make_unique<HistoryDouble>();
        open = h.get();
        return std::unique_ptr<HistoryScreen>(std::move(h));
    });
    auto* picture = t.form()->findChild<QLabel*>(QStringLiteral("img_Picture"));
    auto* tabs = t.form()->findChild<QTabBar*>(QStringLiteral("tab_Control"));
    auto click = [&](int tab) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        FormDriver(t.form()).settle();
    };
    auto boxes = [&messages] {
        QStringList shown;
        for (const auto& m : messages.Shown())
            if (m.code.isEmpty())
                shown << m.title + QLatin1Char('|') + m.text;
        return shown;
    };
    const QString failure = QStringLiteral("CustEntryF1:tab_Control_Click Event|429 : Jasper.JasperC1\r\n"
                                           "オブジェクトを作成できません。");

    // Not to be made: the base page again from the free items, and from a
    // history screen's exit key, each says so.
    t.entry.ShowForm(kStore, QStringLiteral("7"), kbn_Sairai, emMeiboYobi, QString());
    QVERIFY(picture->pixmap().isNull());
    QCOMPARE(boxes(), QStringList());
    t.entry.Module().puob_CustStore->GLASS()->Item(1)->setYOBI3(QStringLiteral("202612\\7_001"));
    click(1);
    click(0);
    QCOMPARE(boxes(), QStringList{failure});
    QCOMPARE(t.form()->currentTab(), 0);
    QVERIFY(picture->pixmap().isNull());
    click(3);
    QVERIFY(open);
    open->close(11);
    FormDriver(t.form()).settle();
    QVERIFY(t.form()->isVisible());
    QCOMPARE(boxes(), QStringList({failure, failure}));
    QCOMPARE(t.form()->currentTab(), 0);
    // The exit key on a free-item page leads to the base page the same way.
    click(1);
    FormDriver(t.form()).fkey(12);
    QCOMPARE(boxes(), QStringList({failure, failure, failure}));
    QCOMPARE(t.form()->currentTab(), 0);
    QVERIFY(t.form()->isVisible());
    FormDriver(t.form()).fkey(12);
    QCOMPARE(t.ends.size(), 1);

    // Made once for the customer, by the start's picture, and kept; the
    // next customer gets its own.
    cn.Execute(QStringLiteral("UPDATE CGLASBS SET GLS_YOBI3 = '202612\\7_001' WHERE GLS_UNIQUE_KEY = 7"));
    fails = false;
    messages.Clear();
    std::shared_ptr<Outside::JasperC1> first;
    for (int customer = 1; customer <= 2; ++customer) {
        t.entry.ShowForm(kStore, QStringLiteral("7"), kbn_Sairai, emMeiboYobi, QString());
        QCOMPARE(t.form()->pictureTag(), QStringLiteral("202612\\7_001"));
        QVERIFY(!picture->pixmap().isNull());
        QCOMPARE(t.entry.Module().puob_JasperC1, std::static_pointer_cast<Outside::JasperC1>(made.last()));
        click(1);
        click(0);
        const auto kept = t.entry.Module().puob_JasperC1;
        QVERIFY(kept);
        QCOMPARE(kept, std::static_pointer_cast<Outside::JasperC1>(made.last()));
        QCOMPARE(kept->CustBase, t.entry.Module().puob_CustStore);
        QCOMPARE(t.form()->pictureTag(), QStringLiteral("202612\\7_001"));
        QVERIFY(!picture->pixmap().isNull());
        const qsizetype count = made.size();
        click(1);
        click(0);
        QCOMPARE(made.size(), count);
        QCOMPARE(t.entry.Module().puob_JasperC1, kept);
        QVERIFY(!picture->pixmap().isNull());
        // Given up on a free-item page, the base page shows the picture
        // anew.
        click(1);
        picture->clear();
        FormDriver(t.form()).fkey(12);
        QCOMPARE(t.form()->currentTab(), 0);
        QVERIFY(!picture->pixmap().isNull());
        if (customer == 1)
            first = kept;
        else
            QVERIFY(kept != first);
        FormDriver(t.form()).fkey(12);
        QCOMPARE(t.ends.size(), 1 + customer);
    }
    QCOMPARE(boxes(), QStringList());
}

QTEST_MAIN(tst_CustEntryKeys)
#include "tst_custentrykeys.moc"

// A new registration switched to a customer of the same name hands that
// customer to the add-in, which key 10 then opens on him and the save keeps.
void tst_CustEntryKeys::addinFollowsThePickedCustomer()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    setParm(cn, 1090, QStringLiteral("1"));
    addPerson(cn, {101, QStringLiteral("山田　太郎"), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), QStringLiteral("03-1234-5678"), 101, 1, 0});
    Platform::ScriptedMessageService messages;
    auto addin = std::make_shared<AddinDouble>();
    Outside::ScopedRegistration<Outside::AgateC1> reg(Outside::kAgateC1, [addin] { return addin; });
    Terminal t(*db);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    QCOMPARE(addin->initialized, 1);
    FormDriver d(t.form());
    QTimer poll;
    CustEntryTest::pickFirstOfTheName(poll);
    d.focus(QStringLiteral("txt_KanaNM"));
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    d.enter();
    d.settle();
    QCOMPARE(t.form()->keyBar()->gyoumu(), QStringLiteral("顧客登録（再来）"));
    QCOMPARE(addin->initialized, 2);
    QVERIFY(addin->handed && addin->handed->UNIQUE_KEY() == QStringLiteral("101"));
    d.fkey(10);
    QCOMPARE(addin->openedAs, 1);
    QCOMPARE(addin->handed->KANJI_NM(), QStringLiteral("山田　太郎"));
    emit addin->AddinFormHide();
    QVERIFY(t.form()->isVisible());
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(db->count(QStringLiteral("CBASE")), 1L);
}

// "04 参照" on the area code gives the area field the shop of the work
// before its list opens, so the list holds the areas of that shop and the
// areas of no shop in particular; the area chosen is shown with its name,
// the focus moves on and the save stores it.
void tst_CustEntryKeys::areaListOfKey4IsTheShops()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    struct Area { int code; const char* name; const char* store; };
    const Area areas[] = {{1, "全店地区", nullptr}, {2, "本町", "012"}, {3, "駅前", "012"},
                          {4, "港北", "034"},       {5, "緑", "034"},    {6, "共通", ""}};
    for (const Area& a : areas)
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM, D_STORE_CD) VALUES (33, ") +
                   Ado::Sql::Integer(a.code) + QStringLiteral(", ") + Ado::Sql::Text(QString::fromUtf8(a.name)) +
                   QStringLiteral(", ") + (a.store ? Ado::Sql::Text(QString::fromUtf8(a.store)) : Ado::Sql::Null()) +
                   QStringLiteral(")"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0);
    Platform::ScriptedMessageService messages;
    Terminal t(*db);
    struct Case {
        QString store;
        QString shown;  // the list as it opens
        int pick;
        QString area, name;
    };
    const QList<Case> cases = {
        {QStringLiteral("012"), QStringLiteral("コード選択:1 全店地区,2 本町,3 駅前,6 共通"), 2, QStringLiteral("0003"),
         QStringLiteral("駅前")},
        {QStringLiteral("034"), QStringLiteral("コード選択:1 全店地区,4 港北,5 緑,6 共通"), 1, QStringLiteral("0004"),
         QStringLiteral("港北")},
    };
    for (const Case& c : cases) {
        messages.Clear();
        t.ends.clear();
        t.entry.ShowForm(c.store, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        QWidget* area = d.child(QStringLiteral("ocx_TikuCD"));
        QStringList shown, storeAtList;
        const auto previous = Outside::SetPickList([&](const QString& title, const QStringList& rows) {
            shown << title + QLatin1Char(':') + rows.join(QLatin1Char(','));
            storeAtList << area->property("StoreCD").toString();
            return c.pick;
        });
        struct Restore {
            Outside::PickListFn fn;
            ~Restore() { Outside::SetPickList(fn); }
        } restore{previous};
        d.focus(QStringLiteral("ocx_TikuCD"));
        d.fkey(4);
        QCOMPARE(shown, QStringList{c.shown});
        QCOMPARE(storeAtList, QStringList{c.store});
        QCOMPARE(d.text(QStringLiteral("ocx_TikuCD")), c.area);
        QCOMPARE(d.text(QStringLiteral("lbl_TikuNM")), c.name);
        QVERIFY(!d.hasFocus(QStringLiteral("ocx_TikuCD")));
        // Key 01 waits while the family kind has the focus.
        QVERIFY(d.hasFocus(QStringLiteral("cmb_FamilyKBN")));
        d.click(QStringLiteral("txt_Remarks"));
        d.fkey(1);
        d.settle();
        QCOMPARE(messages.Codes(), QStringList());
        QCOMPARE(t.ends.size(), 1);
        QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_AREA_CD FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
                 QString::number(c.area.toInt()));
        // Shown again, the code is as the key showed it.
        t.entry.ShowForm(c.store, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        QCOMPARE(d.text(QStringLiteral("ocx_TikuCD")), c.area);
        QCOMPARE(d.text(QStringLiteral("lbl_TikuNM")), c.name);
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
        d.settle();
        messages.SetDefaultAnswer(Platform::vbOK);
    }
}

// "04 参照" on the relation code of a family member: the code chosen is
// shown with four digits, as the field keeps every code, and so again when
// the saved member is shown.
void tst_CustEntryKeys::relationOfKey4IsShownWithFourDigits()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    for (const char* v : {"(8, 2, '妻')", "(8, 3, '子')"})
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES ") +
                   QString::fromUtf8(v));
    CustEntryTest::addTabTitles(cn);
    addPerson(cn, {101, QStringLiteral("山田　太郎"), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), QStringLiteral("03-1111-2222"), 101, 1, 1});
    addPerson(cn, {102, QStringLiteral("山田　花子"), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"), QStringLiteral("03-1111-2222"), 101, 2, 0});
    Platform::ScriptedMessageService messages;
    QStringList shown;
    const auto previous = Outside::SetPickList([&](const QString& title, const QStringList& rows) {
        shown << title + QLatin1Char(':') + rows.join(QLatin1Char(','));
        return 1;
    });
    struct Restore {
        Outside::PickListFn fn;
        ~Restore() { Outside::SetPickList(fn); }
    } restore{previous};
    Terminal t(*db);
    t.entry.ShowForm(kStore, QStringLiteral("102"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("ocx_FamilyCD"));
    d.fkey(4);
    QCOMPARE(shown, QStringList{QStringLiteral("コード選択:2 妻,3 子")});
    QCOMPARE(d.text(QStringLiteral("ocx_FamilyCD")), QStringLiteral("0003"));
    QCOMPARE(d.text(QStringLiteral("lbl_FamilyCD")), QStringLiteral("子"));
    QVERIFY(!d.hasFocus(QStringLiteral("ocx_FamilyCD")));
    d.click(QStringLiteral("txt_Remarks"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_FAMILY_CD FROM CBASE WHERE CUBS_UNIQUE_KEY = 102")),
             QStringLiteral("3"));
    t.entry.ShowForm(kStore, QStringLiteral("102"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(d.text(QStringLiteral("ocx_FamilyCD")), QStringLiteral("0003"));
    QCOMPARE(d.text(QStringLiteral("lbl_FamilyCD")), QStringLiteral("子"));
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
    d.settle();
}
