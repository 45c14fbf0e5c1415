// Registration's rules of the start, the modes, the save and key 02, driven
// as a clerk drives the form: the tab titles come from the definitions; a
// new customer shows the key and number the numbering hands out and takes
// its key and number afresh as it is saved, in every way of numbering; a
// customer opened for deletion shows the base page open; a new customer
// whose key is taken meanwhile is saved under the next free key, in up to
// ten further attempts; a step of the save that refuses undoes the save
// without a box of the form's own; key 02 prints the form from its picture
// box.

#include "CustEntryC1.h"
#include "CustEntryF1.h"

#include "Ado.h"
#include "Beryl.h"
#include "Clock.h"
#include "CustStoreC1.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "RecordLock.h"
#include "Report.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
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
        cells << (rs.Fields(i).IsNull() ? QStringLiteral("-") : rs.Fields(i).Text());
    return cells.join(QLatin1Char('|'));
}

void setParm(Ado::Connection& cn, int no, const QString& value)
{
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (") + Ado::Sql::Integer(no) +
               QStringLiteral(", 'p', ") + Ado::Sql::Text(value) + QStringLiteral(")"));
}

void addCustomer(Ado::Connection& cn, qint64 key, const QString& kana = QStringLiteral("ｻﾄｳ ｲﾁﾛｳ"))
{
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_CUSTOMER_NO, "
                              "CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_FAMILY_KEY, CUBS_FAMILY_KBN, "
                              "CUBS_REMARKS) VALUES ('012', ") +
               Ado::Sql::Integer(key) + QStringLiteral(", 0, ") + Ado::Sql::Text(QString::number(key)) +
               QStringLiteral(", ") + Ado::Sql::Text(kana) + QStringLiteral(", '佐藤　一郎', 1, ") +
               Ado::Sql::Integer(key) + QStringLiteral(", 1, 'before')"));
}

// The shop's numbering: the next unique key and the next customer number
// (empty: a counter that holds nothing).
void setCounters(Ado::Connection& cn, const QString& key, const QString& number)
{
    auto value = [](const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : v; };
    cn.Execute(QStringLiteral("INSERT INTO CMANAGE (MANAGE_STORE_NO, MANAGE_NEW_UNIQUE_KEY, MANAGE_NEW_CUSTOMER_NO, "
                              "MANAGE_TRANSE_FLG) VALUES ('012', ") +
               value(key) + QStringLiteral(", ") + value(number) + QStringLiteral(", 0)"));
}

QString counters(Ado::Connection& cn)
{
    return row(cn, QStringLiteral("SELECT MANAGE_NEW_UNIQUE_KEY, MANAGE_NEW_CUSTOMER_NO FROM CMANAGE WHERE "
                                  "MANAGE_STORE_NO = '012'"));
}

// The boxes shown: a coded message by its code, any other box by its title.
QStringList boxes(const Platform::ScriptedMessageService& messages)
{
    QStringList all;
    for (const auto& m : messages.Shown())
        all << (m.code.isEmpty() ? m.title : m.code);
    return all;
}

// A new customer as a clerk types him: the kana and kanji names, then male
// and born 平成2年3月4日.
void typeNewCustomer(FormDriver& d, const QString& kana = QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"))
{
    d.focus(QStringLiteral("txt_KanaNM"));
    d.type(kana);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_KanjiNM")));
    d.commit(QStringLiteral("山田　太郎"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Sex")));
    d.key(Qt::Key_Down);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Birthday")));
    d.key(Qt::Key_Down);  // 平成
    d.enter();
    d.type(QStringLiteral("020304"));
    d.enter();
}

// The add-in: saves its part as told.
class AddinDouble : public Outside::AgateC1 {
public:
    void SetCustBase(std::shared_ptr<CustStoreLib::CustStoreC1> customer) override { handed = std::move(customer); }
    std::shared_ptr<CustStoreLib::CustStoreC1> CustData() override { return handed; }
    void Initialize() override {}
    qint32 ShowAddin(qint16) override { return 0; }
    void CloseAddin() override {}
    bool AddinSave(qint32) override { return saves; }
    bool AddinDelete() override { return true; }
    bool saves = true;
    std::shared_ptr<CustStoreLib::CustStoreC1> handed;
};

// The add-in's mirror of customer saves: refuses the first `refusals` saves
// it is given.
class MirrorDouble : public Outside::BerylC2 {
public:
    explicit MirrorDouble(int& refusals) : m_refusals(refusals) {}
    int Execute() override { return m_refusals-- > 0 ? -1 : 0; }

private:
    int& m_refusals;
};

// The web lens order taken on the eyeglass history: its save and the
// removal of its file answer as told.
class WebOrderDouble : public Outside::SodaliteC1 {
public:
    qint32 puf_GetOrder(qint64) override { return 1; }
    qint32 puf_GetOrder2() override { return 1; }
    bool HasOrderData() const override { return true; }
    qint32 puf_SaveOrderData() override { return saveAnswer; }
    qint32 puf_DelFile(const QString&, const QString&) override { return deleteAnswer; }
    qint32 saveAnswer = 0;
    qint32 deleteAnswer = 0;
};

// The goods-picture component: its copy at the save answers as told.
class GoodsPictures : public Outside::JasperC1 {
public:
    explicit GoodsPictures(const qint32& copyAnswer) : m_copyAnswer(copyAnswer) {}
    qint32 puf_GetJpgFile() override { return 0; }
    QString JpgPath() override { return {}; }
    void AddHistory(qint32) override {}
    void DeleteHistory(qint32) override {}
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override {}
    qint32 Show_List() override { return 1; }
    void ModifyJPGName() override {}
    qint32 CopyJpgFile() override { return m_copyAnswer; }

private:
    const qint32& m_copyAnswer;
};

} // namespace

class tst_CustEntryRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(10, 0))); }
    void tabTitlesOfTheDefinitions_data();
    void tabTitlesOfTheDefinitions();
    void newCustomerTakesTheNumbering_data();
    void newCustomerTakesTheNumbering();
    void deletionShowsTheBasePageOpen_data();
    void deletionShowsTheBasePageOpen();
    void takenKeysGiveWayToTheNextFreeOne_data();
    void takenKeysGiveWayToTheNextFreeOne();
    void refusedStepsUndoTheSaveWithoutABox_data();
    void refusedStepsUndoTheSaveWithoutABox();
    void hardCopyPrintsFromThePictureBox_data();
    void hardCopyPrintsFromThePictureBox();
};

// The seven tab titles are the names of items 1 to 7 of definition 59,
// trimmed; a tab without a title is not offered. Without the definition
// the titles of the form's last start stay, none at the first.
void tst_CustEntryRules::tabTitlesOfTheDefinitions_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("defined");   // items 1 to 7, "-" for none
    QTest::addColumn<bool>("startedBefore");    // a start with all seven defined came first
    QTest::addColumn<QStringList>("shown");     // the titles shown, "-" for a tab not offered
    const QStringList all{" 基本 ", "自由A", "自由B", "眼鏡", "CL", "他", " メモ "};
    const QStringList trimmed{"基本", "自由A", "自由B", "眼鏡", "CL", "他", "メモ"};
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(": all seven"))) << e << all << false << trimmed;
        QTest::newRow(qPrintable(e + QStringLiteral(": items 2 and 7 missing")))
            << e << QStringList{"基本", "-", "自由B", "眼鏡", "CL", "他", "-"} << false
            << QStringList{"基本", "-", "自由B", "眼鏡", "CL", "他", "-"};
        QTest::newRow(qPrintable(e + QStringLiteral(": none at the first start")))
            << e << QStringList{"-", "-", "-", "-", "-", "-", "-"} << false
            << QStringList{"-", "-", "-", "-", "-", "-", "-"};
        QTest::newRow(qPrintable(e + QStringLiteral(": none at a later start")))
            << e << QStringList{"-", "-", "-", "-", "-", "-", "-"} << true << trimmed;
    }
}

void tst_CustEntryRules::tabTitlesOfTheDefinitions()
{
    SHOP_TEST_DB(db);
    QFETCH(QStringList, defined);
    QFETCH(bool, startedBefore);
    QFETCH(QStringList, shown);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101);
    auto define = [&cn](const QStringList& names) {
        cn.Execute(QStringLiteral("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 59"));
        for (int i = 0; i < names.size(); ++i)
            if (names[i] != QLatin1String("-"))
                cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (59, ") +
                           Ado::Sql::Integer(i + 1) + QStringLiteral(", ") + Ado::Sql::Text(names[i]) +
                           QStringLiteral(")"));
    };
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    if (startedBefore) {
        define({" 基本 ", "自由A", "自由B", "眼鏡", "CL", "他", " メモ "});
        entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver(entry.Form()).fkey(12);
        QCOMPARE(ends.size(), 1);
    }
    define(defined);
    entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(entry.ret(), 0);
    FormDriver d(entry.Form());
    auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
    QStringList seen;
    for (int t = 0; t < 7; ++t)
        seen << (tabs->isTabVisible(t) ? tabs->tabText(t) : QStringLiteral("-"));
    QCOMPARE(seen, shown);
    // The clerk's arrows on the tabs pass a tab not offered.
    if (shown[0] != QLatin1String("-") && shown[1] == QLatin1String("-") && shown[2] != QLatin1String("-")) {
        d.focus(QStringLiteral("txt_Remarks"));
        d.key(Qt::Key_PageDown);
        d.key(Qt::Key_Right);
        QCOMPARE(entry.Form()->currentTab(), 2);
        d.key(Qt::Key_Left);
        QCOMPARE(entry.Form()->currentTab(), 0);
    }
    d.fkey(12);
    QCOMPARE(ends.size(), startedBefore ? 2 : 1);
    QCOMPARE(boxes(messages).filter(QStringLiteral("CustEntryF1")), QStringList());
}

// A new customer opens with the key the shop's numbering hands out, and
// numbered by the system with its number; the save draws both for good:
// the customer number is drawn in every way of numbering, and a number the
// numbering cannot give stops the save with 20042, nothing written.
void tst_CustEntryRules::newCustomerTakesTheNumbering_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("manage");          // system parameter 2080
    QTest::addColumn<bool>("numberThere");    // the shop's customer-number counter holds a number
    QTest::addColumn<QString>("shownAtStart");
    QTest::addColumn<QString>("saved");       // customer number saved, "<none>" nothing saved
    QTest::addColumn<QStringList>("shownBoxes");
    for (const QString& e : ShopTest::engines()) {
        auto add = [&](const char* name, int manage, bool there, const QString& start, const QString& saved,
                       const QStringList& shown) {
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(name)))
                << e << manage << there << start << saved << shown;
        };
        add("by the system", 1, true, QStringLiteral("001200000007"), QStringLiteral("001200000007"), {});
        add("by hand", 2, true, QString(), QStringLiteral("000000000123"), {});
        add("from the birthday", 3, true, QString(), QStringLiteral("199003041001"), {});
        add("by the system, no number", 1, false, QString(), QStringLiteral("<none>"), {QStringLiteral("20042")});
        add("by hand, no number", 2, false, QString(), QStringLiteral("<none>"), {QStringLiteral("20042")});
        add("from the birthday, no number", 3, false, QString(), QStringLiteral("<none>"),
            {QStringLiteral("20042")});
    }
}

void tst_CustEntryRules::newCustomerTakesTheNumbering()
{
    SHOP_TEST_DB(db);
    QFETCH(int, manage);
    QFETCH(bool, numberThere);
    QFETCH(QString, shownAtStart);
    QFETCH(QString, saved);
    QFETCH(QStringList, shownBoxes);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    setParm(cn, 2080, QString::number(manage));
    setCounters(cn, QStringLiteral("1200000005"), numberThere ? QStringLiteral("1200000007") : QString());
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    QCOMPARE(entry.ret(), 0);
    FormDriver d(entry.Form());
    QCOMPARE(entry.UNIQUE_KEY(), 1200000005.0);
    QCOMPARE(d.text(QStringLiteral("txt_CustomNO")), shownAtStart);
    // Nothing is drawn by looking.
    QCOMPARE(counters(cn), numberThere ? QStringLiteral("1200000005|1200000007") : QStringLiteral("1200000005|-"));
    typeNewCustomer(d);
    if (manage == 2) {
        d.focus(QStringLiteral("txt_CustomNO"));
        d.type(QStringLiteral("123"));
        d.enter();
    }
    d.fkey(1);
    d.settle();
    QCOMPARE(boxes(messages), shownBoxes);
    const QString customer =
        row(cn, QStringLiteral("SELECT CUBS_CUSTOMER_NO FROM CBASE WHERE CUBS_UNIQUE_KEY = 1200000005"));
    QCOMPARE(customer, saved);
    if (saved == QLatin1String("<none>")) {
        // The key drawn stays drawn; the form stays with key 01 offered.
        QCOMPARE(ends.size(), 0);
        QVERIFY(entry.Form()->isVisible());
        QVERIFY(entry.Form()->keyBar()->ButtonEnabled(1));
        QCOMPARE(counters(cn), QStringLiteral("1200000006|-"));
        QCOMPARE(db->count(QStringLiteral("CBASE")), 0L);
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
    } else {
        QCOMPARE(ends.size(), 1);
        QCOMPARE(counters(cn), QStringLiteral("1200000006|1200000008"));
    }
}

// A customer opened for deletion shows his base page open, alone on the
// strip, with the focus on its first field; what is typed there is not
// saved (key 01 stays off, also after the family kind), and "03 削除"
// deletes him. A customer for reference shows it locked.
void tst_CustEntryRules::deletionShowsTheBasePageOpen_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("kind");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(": delete"))) << e << int(kbn_Delete);
        QTest::newRow(qPrintable(e + QStringLiteral(": reference"))) << e << int(kbn_Sansyo);
    }
}

void tst_CustEntryRules::deletionShowsTheBasePageOpen()
{
    SHOP_TEST_DB(db);
    QFETCH(int, kind);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101);
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (59, 1, '顧客基本')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (59, 2, '自由１')"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(kStore, QStringLiteral("101"), kind, emMeiboYobi, QString());
    QCOMPARE(entry.ret(), 0);
    FormDriver d(entry.Form());
    d.settle();
    auto* keys = entry.Form()->keyBar();
    auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
    const bool deleting = kind == kbn_Delete;
    QCOMPARE(d.child<QFrame>(QStringLiteral("fra_Base"))->isEnabled(), deleting);
    QCOMPARE(tabs->isEnabled(), !deleting);
    QCOMPARE(tabs->isTabVisible(1), !deleting);
    QVERIFY(!keys->ButtonEnabled(1));
    if (!deleting) {
        d.fkey(12);
        QCOMPARE(ends.size(), 1);
        return;
    }
    QVERIFY2(d.hasFocus(QStringLiteral("txt_KaruteNo")), qPrintable(d.focusName()));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_KanaNM")));
    d.key(Qt::Key_End);
    d.type(QStringLiteral("ｻﾏ"));
    d.focus(QStringLiteral("cmb_FamilyKBN"));
    d.focus(QStringLiteral("txt_Remarks"));
    QVERIFY(!keys->ButtonEnabled(1));
    d.fkey(1);
    QCOMPARE(ends.size(), 0);
    QCOMPARE(keys->ButtonCaption(3), QStringLiteral("03 削除"));
    d.fkey(3);
    d.settle();
    QCOMPARE(boxes(messages), QStringList{QStringLiteral("22001")});
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().at(0).toInt(), 0);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_KANA_MEI, CUBS_DATA_FLG FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("ｻﾄｳ ｲﾁﾛｳ|2"));
}

// Keys that other registrations hold already: the save of a new customer
// takes the next key and number and tries again, up to ten further times;
// a write the customer object refuses (its 11015 shown) in one of them
// leads to the next as well. The eleventh failure leaves the form open
// with nothing saved: the box of the save for an error, nothing more for a
// refusal.
void tst_CustEntryRules::takenKeysGiveWayToTheNextFreeOne_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("taken");        // keys 1200000001 on held by others
    QTest::addColumn<int>("refusals");     // writes of the mirror refused first
    QTest::addColumn<qint64>("savedKey");  // 0: not saved
    QTest::addColumn<QStringList>("shownBoxes");
    for (const QString& e : ShopTest::engines()) {
        auto add = [&](const char* name, int taken, int refusals, qint64 key, const QStringList& shown) {
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(name)))
                << e << taken << refusals << key << shown;
        };
        add("free", 0, 0, 1200000001, {});
        add("one taken", 1, 0, 1200000002, {});
        add("ten taken", 10, 0, 1200000011, {});
        add("eleven taken", 11, 0, 0, {QStringLiteral("CustEntryF1:prs_Update Function")});
        add("one taken, then a refused write", 1, 1, 1200000003, {QStringLiteral("11015")});
        add("ten taken, the last write refused", 10, 1, 0, {QStringLiteral("11015")});
    }
}

void tst_CustEntryRules::takenKeysGiveWayToTheNextFreeOne()
{
    SHOP_TEST_DB(db);
    QFETCH(int, taken);
    QFETCH(int, refusals);
    QFETCH(qint64, savedKey);
    QFETCH(QStringList, shownBoxes);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    setCounters(cn, QStringLiteral("1200000001"), QStringLiteral("1200000001"));
    for (int i = 1; i <= taken; ++i)
        addCustomer(cn, 1200000000 + i);
    std::optional<Outside::ScopedRegistration<Outside::BerylC2>> mirror;
    std::optional<Outside::ScopedRegistration<Outside::AgateC1>> addin;
    if (refusals > 0) {
        // The add-in mirrors each write of the customer.
        setParm(cn, 1090, QStringLiteral("1"));
        mirror.emplace(QStringLiteral("Beryl.BerylC2"), [&refusals] { return std::make_shared<MirrorDouble>(refusals); });
        addin.emplace(Outside::kAgateC1, [] { return std::make_shared<AddinDouble>(); });
    }
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    typeNewCustomer(d);
    d.fkey(1);
    d.settle();
    QCOMPARE(boxes(messages), shownBoxes);
    const QString ours = QStringLiteral("SELECT CUBS_UNIQUE_KEY FROM CBASE WHERE CUBS_KANA_MEI = 'ﾔﾏﾀﾞ ﾀﾛｳ'");
    if (savedKey) {
        QCOMPARE(ends.size(), 1);
        QCOMPARE(row(cn, ours), QString::number(savedKey));
        QCOMPARE(counters(cn), QStringLiteral("%1|%1").arg(savedKey + 1));
    } else {
        // Eleven keys and numbers drawn, none saved; the clerk may try again.
        QCOMPARE(ends.size(), 0);
        QCOMPARE(row(cn, ours), QStringLiteral("<none>"));
        QCOMPARE(counters(cn), QStringLiteral("1200000012|1200000012"));
        QVERIFY(entry.Form()->isVisible());
        QVERIFY(entry.Form()->keyBar()->ButtonEnabled(1));
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
    }
    // The customers who held the keys are as they were.
    QCOMPARE(db->count(QStringLiteral("CBASE")), long(taken + (savedKey ? 1 : 0)));
    if (taken)
        QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_KANA_MEI FROM CBASE WHERE CUBS_UNIQUE_KEY = 1200000001")),
                 QStringLiteral("ｻﾄｳ ｲﾁﾛｳ"));
}

// The add-in that does not save its part, the web lens order that is not
// saved or whose file is not removed, the goods pictures not copied: the
// save is undone and the form stays open with key 01 offered, with no box
// of the form's own; once the step goes through, the same key saves.
void tst_CustEntryRules::refusedStepsUndoTheSaveWithoutABox_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    for (const QString& e : ShopTest::engines())
        for (const char* step : {"add-in", "web order", "web order file", "goods pictures"})
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(step)))
                << e << QString::fromLatin1(step);
}

void tst_CustEntryRules::refusedStepsUndoTheSaveWithoutABox()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, step);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101);
    auto addin = std::make_shared<AddinDouble>();
    qint32 copyAnswer = 0;
    auto order = std::make_shared<WebOrderDouble>();
    Outside::ScopedRegistration<Outside::AgateC1> addins(Outside::kAgateC1, [&addin] { return addin; });
    Outside::ScopedRegistration<Outside::JasperC1> goods(
        Outside::kJasperC1, [&copyAnswer] { return std::make_shared<GoodsPictures>(copyAnswer); });
    if (step == QLatin1String("add-in")) {
        setParm(cn, 1090, QStringLiteral("1"));
        addin->saves = false;
    } else if (step.startsWith(QLatin1String("web order"))) {
        setParm(cn, 1060, QStringLiteral("1"));
        (step == QLatin1String("web order") ? order->saveAnswer : order->deleteAnswer) = -1;
    } else {
        setParm(cn, 1280, QStringLiteral("1"));
        copyAnswer = 1;
    }
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    // The order the eyeglass history took waits to be saved.
    if (step.startsWith(QLatin1String("web order")))
        entry.Module().puob_Order = order;
    FormDriver d(entry.Form());
    d.focus(QStringLiteral("txt_Remarks"));
    d.key(Qt::Key_A, Qt::ControlModifier);
    d.type(QStringLiteral("after"));
    d.fkey(1);
    d.settle();
    QCOMPARE(boxes(messages), QStringList());
    QCOMPARE(ends.size(), 0);
    QVERIFY(entry.Form()->isVisible());
    QVERIFY(entry.Form()->keyBar()->ButtonEnabled(1));
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_REMARKS FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("before"));
    // The goods-picture component of the failed save is let go.
    if (step == QLatin1String("goods pictures"))
        QVERIFY(!entry.Module().puob_JasperC1);

    addin->saves = true;
    order->saveAnswer = order->deleteAnswer = 0;
    copyAnswer = 0;
    d.fkey(1);
    d.settle();
    QCOMPARE(boxes(messages), QStringList());
    QCOMPARE(ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_REMARKS FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("after"));
}

// "02 ﾊｰﾄﾞｺﾋﾟｰ" captures the form into its picture box, which is never
// shown, and prints that picture across a landscape page; with the key
// off (setting "prtbtn" other than "1") nothing is captured or printed.
void tst_CustEntryRules::hardCopyPrintsFromThePictureBox_data()
{
    QTest::addColumn<QString>("prtbtn");
    QTest::newRow("key on") << QStringLiteral("1");
    QTest::newRow("key off") << QStringLiteral("0");
}

void tst_CustEntryRules::hardCopyPrintsFromThePictureBox()
{
    QFETCH(QString, prtbtn);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    settings.set(QStringLiteral("prtbtn"), prtbtn);
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    QList<Platform::Reports::Page> printed;
    QList<int> orientations;
    const auto previous = Platform::Reports::SetPrintHook(
        [&](const QList<Platform::Reports::Page>& pages, const Platform::Reports::PrinterSetup& setup) {
            printed << pages;
            orientations << setup.Orientation;
            return true;
        });
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    auto* box = entry.Form()->findChild<QLabel*>(QStringLiteral("Picture1"));
    QVERIFY(box);
    QVERIFY(!box->isVisibleTo(entry.Form()));
    QCOMPARE(entry.Form()->keyBar()->ButtonCaption(2), QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    d.fkey(2);
    d.settle();
    Platform::Reports::SetPrintHook(previous);
    QVERIFY(!box->isVisibleTo(entry.Form()));
    if (prtbtn != QLatin1String("1")) {
        QVERIFY(box->pixmap().isNull());
        QVERIFY(printed.isEmpty());
    } else {
        QCOMPARE(box->pixmap().size(), entry.Form()->size());
        QCOMPARE(printed.size(), 1);
        QCOMPARE(orientations, QList<int>{2});
        const Platform::Reports::Page& page = printed.first();
        QVERIFY(page.Size.width() > page.Size.height());
        QCOMPARE(page.Items.size(), 1);
        QCOMPARE(page.Items.first().Picture, box->pixmap().toImage());
    }
    d.fkey(12);
}

QTEST_MAIN(tst_CustEntryRules)
#include "tst_custentryrules.moc"
