// The roster call-up as a clerk uses it on the demo shop: a kana name typed
// and "01 実行" pressed lists the matching live customers, Enter on one
// opens registration and hides the list, and the roster comes back when
// registration closes (the list again after its list key). A search
// without criteria asks first; a birth day that does not exist is refused.
// A customer number placed before the processing kind is searched as soon
// as it is left. The daily clean-up runs once a business date and always
// stamps it. From a shop terminal, key 03 searches other stores on head
// office's database and takes the customer chosen into the shop.

#include "CustCallF1.h"
#include "CustCallH1.h"
#include "CustCallStart.h"
#include "CustCallU2.h"
#include "CustLookupC2.h"
#include "CustLookupF1.h"
#include "CustSendLink.h"
#include "CustomerLinks.h"
#include "HitListC1.h"
#include "HitListF1.h"
#include "HitListH1.h"

#include "Ado.h"
#include "Clock.h"
#include "Factory.h"
#include "FocusFrame.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "Halite.h"
#include "MasterLib.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "Pyrite.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "BirthFields.h"
#include "TestDb.h"
#include "Unmakeable.h"
#include "UnreadableParameters.h"
#include "Twips.h"

#include <QApplication>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace CustCallApp;
using namespace HitListLib;
using Platform::Testing::FormDriver;

Q_DECLARE_METATYPE(CustCallApp::TopWindow)

namespace {

const QDate kDay(2026, 12, 13);

class EntryDouble : public CustEntryLink {
public:
    QStringList calls;
    bool opens = true;
    bool start = true;
    bool ShowForm(const QString& store, const QString& key, int kind, int from, const QString& denpyo) override
    {
        start = true;
        calls << QStringLiteral("%1|%2|%3|%4|%5").arg(store, key).arg(kind).arg(from).arg(denpyo);
        return opens;
    }
    long ret() const override { return 0; }
    // Registration left through its list key keeps the list's choice.
    bool START_FLG() const override { return start; }
    void close(int v)
    {
        if (v == 1) start = false;
        emit ShowFormEnd(v);
    }
};

// The call screen of terminal 001 on a database, as the program starts it:
// the settings on that database, the boxes scripted, the customer entry a
// double. A test names the parts it uses:
// auto& [settings, msgs, entry, reg, screen, d] = call.
// The company 000001 opens a registering store's roster on 参照 with the
// criteria closed, as a new registration leaves them; the clerk chooses
// the kind in the list (up to 再来 and back to 参照), which opens them.
void openCriteria(FormDriver& d)
{
    d.focus(QStringLiteral("cmb_Proc"));
    d.key(Qt::Key_Up);
    d.key(Qt::Key_Down);
}

struct CallScreen {
    explicit CallScreen(ShopTest::TestDb& db)
        : settings(db.connectionString())
        , reg(kCustEntryProgId, [e = entry] { return e; })
        , screen(&db.connection(), QStringLiteral("001"))
        , d(&screen)
    {
        openCriteria(d);
    }
    ShopTest::TestSettings settings;
    Platform::ScriptedMessageService msgs;
    std::shared_ptr<EntryDouble> entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg;
    CustCallF1 screen;
    FormDriver d;
};

// The store list answered from a queue of store codes; an empty code
// closes the list without a choice.
struct StorePicks {
    QStringList codes;
    Outside::PickListFn previous;
    StorePicks()
    {
        previous = Outside::SetPickList([this](const QString&, const QStringList& rows) {
            const QString code = codes.isEmpty() ? QString() : codes.takeFirst();
            if (code.isEmpty()) return -1;
            for (int i = 0; i < rows.size(); ++i)
                if (rows[i].startsWith(code + u' ')) return i;
            return -1;
        });
    }
    ~StorePicks() { Outside::SetPickList(previous); }
};

// While the duplicate-name list is open: the line to pick with the arrow
// keys and Enter, or Escape when pick is -1.
struct NamePick {
    int pick = -1;
    QStringList listed;
    QTimer poll;
    NamePick()
    {
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto* w = qobject_cast<CustLookupLib::CustLookupF1*>(QApplication::activeModalWidget());
            if (!w) return;
            QListWidget* l = w->list();
            listed.clear();
            for (int i = 0; i < l->count(); ++i) listed << l->item(i)->text().section(u' ', -1);
            if (pick < 0) {
                QTest::keyClick(l, Qt::Key_Escape);
                return;
            }
            for (int i = 0; i <= pick; ++i) QTest::keyClick(l, Qt::Key_Down);
            QTest::keyClick(l, Qt::Key_Return);
        });
        poll.start();
    }
};

// The head-office line as the stand-in raises it, counted: up is the
// number of lines raised and not hung up.
class CountedLine : public Outside::PyriteC1 {
public:
    static inline int up = 0;
    static inline int dials = 0;
    qint32 DialUp(qint16& reason) override
    {
        ++dials;
        const qint32 r = m_line.DialUp(reason);
        if (r == 0 && !m_up) {
            m_up = true;
            ++up;
        }
        return r;
    }
    void HangUp() override
    {
        if (m_up) --up;
        m_up = false;
        m_line.HangUp();
    }

private:
    Outside::HeadOfficeLine m_line;
    bool m_up = false;
};

class FailedDownload : public CustSendLink {
public:
    long CmDownload(const QString&, const QString&) override { return -1; }
};

// The list window's timer ticks at once: the list is completed and its
// grid enabled.
void tick(HitListF1* list)
{
    QMetaObject::invokeMethod(list->Timer1, "timeout");
}

class HaliteDouble : public Outside::HaliteC1 {
public:
    static inline int calls = 0;
    static inline int answer = 0;
    int DBDelete() override { ++calls; return answer; }
};

// For the life of the answer, the component of that name cannot be made:
// its creator fails with cause, or makes nothing when cause is empty. Also
// answers the error that the roster's creation by name raises for it.
template <class T>
std::pair<std::shared_ptr<void>, std::optional<Platform::ComError>> unmakeable(const QString& progId,
                                                                                const QString& cause)
{
    auto reg = std::make_shared<Outside::ScopedRegistration<T>>(progId, [progId, cause]() -> std::shared_ptr<T> {
        if (cause.isEmpty()) return nullptr;
        throw Platform::ComError(429, cause, progId);
    });
    std::optional<Platform::ComError> raised;
    try {
        CustCallH1::CreateObject<T>(progId);
    } catch (const Platform::ComError& e) {
        raised = e;
    }
    return {reg, raised};
}

} // namespace

class tst_CustCall : public QObject {
    Q_OBJECT
private slots:
    // The list keeps its connection for the thread; each test starts anew,
    // on the business date of the tests.
    void init()
    {
        State() = SearchState();
        Common::Clock::Set(QDateTime(kDay, QTime(10, 0)));
    }
    void kanaSearchListsAndOpensACustomer_data() { ShopTest::addEngineRows(); }
    void kanaSearchListsAndOpensACustomer();
    void searchWithoutCriteriaAsksAndBirthDaysAreChecked();
    void layoutFromTableAndCustomerNumberCompletion();
    void customerNumberByParameter2080_data();
    void customerNumberByParameter2080();
    void dailyCleanupOncePerBusinessDate_data() { ShopTest::addEngineRows(); }
    void dailyCleanupOncePerBusinessDate();
    void theCloseRunsTheInstalledCleanup_data() { ShopTest::addEngineRows(); }
    void theCloseRunsTheInstalledCleanup();
    void headOfficeChoosesTheWorkingStore_data();
    void headOfficeChoosesTheWorkingStore();
    void headOfficeReferenceHoldsForTheChosenCustomerOnly_data() { ShopTest::addEngineRows(); }
    void headOfficeReferenceHoldsForTheChosenCustomerOnly();
    void otherStoreSearchFromAStore();
    void newCustomerFromAnInquiryNumber_data() { ShopTest::addEngineRows(); }
    void newCustomerFromAnInquiryNumber();
    void customerNumberBeforeTheKindIsSearchedAtOnce();
    void headOfficeFollowsAReceptionToItsStore();
    void otherStoresOnHeadOfficeFromAShop_data() { ShopTest::addEngineRows(); }
    void otherStoresOnHeadOfficeFromAShop();
    void textFieldsShowTheFocusFrame();
    void fieldsSelectTheirWholeTextWhenClicked_data();
    void fieldsSelectTheirWholeTextWhenClicked();
    void birthFieldsTakeDigitsOnceEmptied_data();
    void birthFieldsTakeDigitsOnceEmptied();
    void goodsNameAndSerialNumberTakeNoInputMethod_data();
    void goodsNameAndSerialNumberTakeNoInputMethod();
    void errorBoxesNameTheirSteps();
    void aComponentThatCannotBeMadeIsNamed_data();
    void aComponentThatCannotBeMadeIsNamed();
    void startBesideEpidote_data();
    void startBesideEpidote();
    void aCommandLineOtherThanTheTokenIsRefused_data();
    void aCommandLineOtherThanTheTokenIsRefused();
    void wheelTurnsOnlyTheListTheClerkIsIn_data();
    void wheelTurnsOnlyTheListTheClerkIsIn();
    void customerNumberModeIsTheParametersWholeNumber_data();
    void customerNumberModeIsTheParametersWholeNumber();
    void unreadableParametersShowTheirOwnError_data();
    void unreadableParametersShowTheirOwnError();
    void parametersOfTheStartFollowItsFirstOpening_data();
    void parametersOfTheStartFollowItsFirstOpening();
    void kindAtTheStartByTheStoresManagement_data();
    void kindAtTheStartByTheStoresManagement();
};

void tst_CustCall::customerNumberModeIsTheParametersWholeNumber_data()
{
    QTest::addColumn<QString>("parameter");   // system parameter 2080; empty: none
    QTest::addColumn<QString>("completed");   // 42 typed into the customer number
    QTest::addColumn<QStringList>("codes");
    // Mode 2 pads the number to twelve digits; any other mode puts the
    // terminal's code in front of nine.
    QTest::newRow("2") << "2" << "000000000042" << QStringList();
    QTest::newRow("2.0") << "2.0" << "000000000042" << QStringList();
    QTest::newRow("2.5 rounds to even") << "2.5" << "000000000042" << QStringList();
    QTest::newRow("1.5 rounds to even") << "1.5" << "000000000042" << QStringList();
    QTest::newRow("3.5 rounds to even") << "3.5" << "001000000042" << QStringList();
    QTest::newRow("not a number") << "abc" << "001000000042" << QStringList();
    QTest::newRow("none") << "" << "001000000042" << QStringList();
    QTest::newRow("beyond a whole number: the reading ends") << "99999999999" << "001000000042" << QStringList{"11001"};
}

// The customer-number mode (system parameter 2080) is the whole number of
// a numeric value, rounded half to even; a value beyond a whole number ends
// the reading of the parameters with the runtime's own error.
void tst_CustCall::customerNumberModeIsTheParametersWholeNumber()
{
    QFETCH(QString, parameter);
    QFETCH(QString, completed);
    QFETCH(QStringList, codes);
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = 2080"));
    if (!parameter.isEmpty())
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2080, 'mode', ") +
                   Ado::Sql::Text(parameter) + QLatin1Char(')'));
    // The customer number after the kind, where the roster opens.
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2060, 'layout', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (1, 'SYORI_KBN', '区分', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (2, 'CUSTOM_NO', '番号', '1')"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&cn, QStringLiteral("001"));
    QCOMPARE(msgs.Codes(), codes);
    if (!codes.isEmpty()) {
        QCOMPARE(msgs.Last().source, kSource);
        QVERIFY2(msgs.Last().text.contains(QStringLiteral("エラー：6 : ")), qPrintable(msgs.Last().text));
    }
    msgs.Clear();
    FormDriver d(&screen);
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSno")));
    d.type(QStringLiteral("42"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSno")), completed);
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CustCall::unreadableParametersShowTheirOwnError_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("siteOnly");   // only the site's store code (1110) cannot be read
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(":every parameter"))) << e << false;
        QTest::newRow(qPrintable(e + QStringLiteral(":the site's store code"))) << e << true;
    }
}

// System parameters that cannot be read: the box shows the database's own
// error and the errors the connection listed, under the roster's source,
// once, whether the reading of the start or the site's store code fails.
void tst_CustCall::unreadableParametersShowTheirOwnError()
{
    QFETCH(QString, engine);
    QFETCH(bool, siteOnly);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC2>> unreadable;
    if (siteOnly)
        unreadable.emplace(QStringLiteral("SysCommon.SysCommonC2"), [cs = db->connectionString()] {
            return std::make_shared<ShopTest::UnreadableParameters>(cs, QList<qint16>{1110});
        });
    else
        cn.Execute(QStringLiteral("DROP TABLE GSYSPARM"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&cn, QStringLiteral("001"));
    QCOMPARE(msgs.Codes(), QStringList{"11001"});
    QCOMPARE(msgs.Last().kind, QStringLiteral("dberror"));
    QCOMPARE(msgs.Last().source, kSource);
    const QString text = msgs.Last().text;
    QVERIFY2(text.contains(siteOnly ? QStringLiteral("gsysparm_gone") : QStringLiteral("gsysparm"), Qt::CaseInsensitive),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("エラー：")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("システムパラメータ")), qPrintable(text));
    // The roster goes on with the values of missing parameters: the
    // inquiry number stands, and the other-store keys are not offered.
    FormDriver d(&screen);
    QVERIFY(!d.child(QStringLiteral("txt_RCinqNO"))->isHidden());
    QCOMPARE(screen.keyBar()->ButtonCaption(3), QString());
}

void tst_CustCall::parametersOfTheStartFollowItsFirstOpening_data()
{
    QTest::addColumn<bool>("firstFails");
    QTest::newRow("opened at once: the parameters are read") << false;
    QTest::newRow("the first opening failed: the parameters keep their defaults") << true;
}

// The start opens the connection twice over; when the first opening
// failed (its 11004 shown) and the second opens, the parameters of the
// start (head office or branch, customer numbers, the inquiry number) are
// not read.
void tst_CustCall::parametersOfTheStartFollowItsFirstOpening()
{
    QFETCH(bool, firstFails);
    auto db = ShopTest::TestDb::sqlite(true);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = '0' WHERE PARM_NO = 1200"));
    cn.Execute(QStringLiteral("DELETE FROM GSYSPARM WHERE PARM_NO = 2140"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2140, 'inquiry', '0')"));
    std::optional<ShopTest::TestSettings> settings;
    settings.emplace(firstFails ? QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/shop.db")
                                : db->connectionString());
    // The box of the first failure: the database is back for the second.
    struct Reopening : Platform::ScriptedMessageService {
        std::function<void()> back;
        int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                     const QString& source) override
        {
            if (back) std::exchange(back, {})();
            return ScriptedMessageService::ErrorBox(text, buttons, title, code, source);
        }
    } msgs;
    msgs.back = [&] {
        settings.reset();
        settings.emplace(db->connectionString());
    };
    Runtime::ProgramSpec spec = Program();
    spec.name = QStringLiteral("CustCallTest%1").arg(QCoreApplication::applicationPid());
    Runtime::ProgramContext cx;
    QCOMPARE(int(Runtime::StartProgram(spec, cx)), int(Runtime::StartResult::Started));
    QCOMPARE(cx.failedOpenings, firstFails ? 1 : 0);
    QCOMPARE(msgs.Codes(), firstFails ? QStringList{"11004"} : QStringList());
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    const std::unique_ptr<CustCallF1> screen = MakeScreen(cx.connection.get(), QStringLiteral("001"), cx.failedOpenings > 0);
    QVERIFY(screen);
    FormDriver d(screen.get());
    QCOMPARE(d.child(QStringLiteral("txt_RCinqNO"))->isHidden(), !firstFails);
    QCOMPARE(screen->keyBar()->ButtonCaption(3), firstFails ? QString() : QStringLiteral("03 他店検索"));
    QCOMPARE(msgs.Codes(), firstFails ? QStringList{"11004"} : QStringList());
}

void tst_CustCall::kindAtTheStartByTheStoresManagement_data()
{
    QTest::addColumn<QString>("kigyo");
    QTest::addColumn<QString>("management");   // CUSTOM_KBN of the terminal's store
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kindLocked");
    QTest::addColumn<bool>("criteriaOpen");
    QTest::newRow("registering store") << "000010" << "1" << "新規" << false << false;
    QTest::newRow("registering store, company 000001") << "000001" << "3" << "参照" << false << false;
    QTest::newRow("store managed elsewhere") << "000001" << "2" << "参照" << true << true;
}

// The processing kind the roster opens on for the terminal's store; the
// company 000001 starts a registering store's roster on 参照 with the
// criteria as a new registration leaves them, until the clerk chooses a
// kind.
void tst_CustCall::kindAtTheStartByTheStoresManagement()
{
    QFETCH(QString, kigyo);
    QFETCH(QString, management);
    QFETCH(QString, kind);
    QFETCH(bool, kindLocked);
    QFETCH(bool, criteriaOpen);
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString(), {}, QStringLiteral("1"), kigyo);
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE MSTORE SET CUSTOM_KBN = ") + Ado::Sql::Text(management) +
               QStringLiteral(" WHERE STORE_CD = '001'"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&cn, QStringLiteral("001"));
    FormDriver d(&screen);
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), kind);
    QCOMPARE(d.child(QStringLiteral("cmb_Proc"))->isEnabled(), !kindLocked);
    QCOMPARE(d.child(QStringLiteral("txt_CSkname"))->isEnabled(), criteriaOpen);
    if (!kindLocked && kind == QStringLiteral("参照")) {
        // The clerk chooses 参照 in the list: the criteria open.
        d.focus(QStringLiteral("cmb_Proc"));
        d.key(Qt::Key_Up);
        d.key(Qt::Key_Down);
        QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("参照"));
        QVERIFY(d.child(QStringLiteral("txt_CSkname"))->isEnabled());
    }
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CustCall::kanaSearchListsAndOpensACustomer()
{
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&db->connection(), QStringLiteral("001"));
    QCOMPARE(screen.keyHandlerName(), QStringLiteral("FuncKeyBar_KeyClick"));
    FormDriver d(&screen);
    // The demo shop registers its own customers; the company 000001 opens
    // the roster on 参照, which the clerk chooses in the list.
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("参照"));
    QVERIFY(d.child(QStringLiteral("cmb_Proc"))->isEnabled());
    openCriteria(d);
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("参照"));
    d.focus(QStringLiteral("txt_CSkname"));
    d.type(QStringLiteral("ﾀﾅｶ"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSname")));
    d.fkey(1);
    QVERIFY(screen.isHidden());
    HitListF1* list = screen.hitList()->listWindow();
    QVERIFY(list->isVisible());
    Platform::FlexGrid* g = list->grid();
    tick(list);
    QVERIFY(g->isEnabled());
    QStringList names;
    for (int r = 1; r < g->Rows(); ++r) names << g->TextMatrix(r, 0);
    // Ordered by store, kana and key; the deleted customer is not listed.
    QCOMPARE(names, (QStringList{"田中　一郎", "田中　健二", "田中　花子", "田中　華子", "田中　優子", "田中村　聡"}));

    FormDriver l(list);
    g->setRow(3);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(entry->calls, QStringList{"001|900002|2|2|"});
    QVERIFY(!list->isVisible());
    QVERIFY(screen.isHidden());

    // Back to the list with its list key, then out with exit.
    entry->close(1);
    QVERIFY(list->isVisible());
    QVERIFY(screen.isHidden());
    tick(list);
    QVERIFY(g->isEnabled());
    QCOMPARE(g->Row(), 3);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    entry->close(2);
    QVERIFY(!screen.isHidden());
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CustCall::searchWithoutCriteriaAsksAndBirthDaysAreChecked()
{
    auto db = ShopTest::TestDb::sqlite(true);
    // Store 001 as a reference-only store without hearing-aid numbers (with
    // them the question is 22008), the case this test is about.
    db->connection().Execute(QStringLiteral("UPDATE MSTORE SET CUSTOM_KBN = '2' WHERE STORE_CD = '001'"));
    db->connection().Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = '0' WHERE PARM_NO = 1150"));
    CallScreen call(*db);
    auto& [settings, msgs, entry, reg, screen, d] = call;
    msgs.QueueAnswer(SysCommon::vbCancel);
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{"22004"});
    QVERIFY(!screen.isHidden());
    QVERIFY(!screen.hitList()->listWindow()->isVisible());

    d.focus(QStringLiteral("txt_CSbCode"));
    d.type(QStringLiteral("0230"));
    d.enter();
    QCOMPARE(msgs.Codes().last(), QStringLiteral("21001"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSbCode")));
    // Key 01 says it once and goes back to the day.
    msgs.Clear();
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{"21001"});
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSbCode")));
    QVERIFY(!screen.hitList()->listWindow()->isVisible());
    d.key(Qt::Key_Home);
    d.type(QStringLiteral("0229"));
    d.enter();
    QCOMPARE(msgs.Count(), 1);
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Gengou")));
}

void tst_CustCall::dailyCleanupOncePerBusinessDate()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService msgs;
    SysCommon::SysCommonC1 messages;
    Outside::ScopedRegistration<Outside::HaliteC1> reg(QStringLiteral("Halite.HaliteC1"),
                                                [] { return std::make_shared<HaliteDouble>(); });
    HaliteDouble::calls = 0;
    auto stamp = [&] {
        return cn.Query(QStringLiteral("SELECT YOBI_STR1 FROM GBAKCHK WHERE BACKSEQ = 2")).Fields(0).Text();
    };
    // No row: nothing runs.
    DailyCleanup(cn, kDay, QStringLiteral("顧客登録"), messages);
    QCOMPARE(HaliteDouble::calls, 0);

    cn.Execute(QStringLiteral("INSERT INTO GBAKCHK (BACKSEQ, YOBI_STR1) VALUES (2, NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO GBAKCHK (BACKSEQ, YOBI_STR1) VALUES (5, '2000/01/01')"));
    DailyCleanup(cn, kDay, QStringLiteral("顧客登録"), messages);
    QCOMPARE(HaliteDouble::calls, 1);
    QCOMPARE(stamp(), QStringLiteral("2026/12/13"));
    DailyCleanup(cn, kDay, QStringLiteral("顧客登録"), messages);
    QCOMPARE(HaliteDouble::calls, 1);

    // A stamp that is no date is due; a failed clean-up still stamps.
    cn.Execute(QStringLiteral("UPDATE GBAKCHK SET YOBI_STR1 = 'garbage' WHERE BACKSEQ = 2"));
    HaliteDouble::answer = -1;
    DailyCleanup(cn, kDay.addDays(1), QStringLiteral("顧客登録"), messages);
    HaliteDouble::answer = 0;
    QCOMPARE(HaliteDouble::calls, 2);
    QCOMPARE(msgs.Codes(), QStringList{"10003"});
    QCOMPARE(stamp(), QStringLiteral("2026/12/14"));
    QCOMPARE(cn.Query(QStringLiteral("SELECT YOBI_STR1 FROM GBAKCHK WHERE BACKSEQ = 5")).Fields(0).Text(),
             QStringLiteral("2000/01/01"));

    // A business date that could not be read is the zero date: stamped
    // once as that date, and not run again at the next close.
    DailyCleanup(cn, Common::ZeroDate(), QStringLiteral("顧客登録"), messages);
    QCOMPARE(HaliteDouble::calls, 3);
    QCOMPARE(stamp(), QStringLiteral("1899/12/30"));
    DailyCleanup(cn, Common::ZeroDate(), QStringLiteral("顧客登録"), messages);
    QCOMPARE(HaliteDouble::calls, 3);
}

namespace {

// The clean-up of the build, counted as it is made and run.
class CountedCleanup : public Outside::HaliteC1 {
public:
    CountedCleanup(std::shared_ptr<Outside::HaliteC1> installed, QList<int>& answers)
        : m_installed(std::move(installed)), m_answers(answers)
    {
    }
    int DBDelete() override
    {
        m_answers << m_installed->DBDelete();
        return m_answers.last();
    }

private:
    std::shared_ptr<Outside::HaliteC1> m_installed;
    QList<int>& m_answers;
};

} // namespace

// The clean-up the build registers under its name answers as an installed
// clean-up that finds nothing to remove: the roster's close makes it, runs
// it without a box and stamps the business date; a second close on the
// same date runs nothing.
void tst_CustCall::theCloseRunsTheInstalledCleanup()
{
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    Ado::Connection& cn = db->connection();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    const Outside::Factory::Entry installed = Outside::Factory::Find(Outside::kHaliteC1);
    QVERIFY(installed);
    QList<int> answers;
    Outside::ScopedRegistration<Outside::HaliteC1> counted(Outside::kHaliteC1, [&] {
        return std::make_shared<CountedCleanup>(
            std::static_pointer_cast<Outside::HaliteC1>(installed.create()), answers);
    });
    auto stamp = [&] {
        return cn.Query(QStringLiteral("SELECT YOBI_STR1 FROM GBAKCHK WHERE BACKSEQ = 1")).Fields(0).Text();
    };
    const QString before = stamp();
    SysCommon::SysCommonC3 businessDate;
    QCOMPARE(businessDate.funcKihyobi(), 0);
    const QString today = businessDate.KIHYOBI().toString(QStringLiteral("yyyy/MM/dd"));
    QVERIFY(before != today);
    for (int time = 1; time <= 2; ++time) {
        CustCallF1 screen(&cn, QStringLiteral("001"));
        screen.show();
        screen.close();
        QCOMPARE(answers, QList<int>{0});
        QCOMPARE(stamp(), today);
    }
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CustCall::customerNumberByParameter2080_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");  // after 5 and Enter
    QTest::addColumn<QString>("cause");  // the 11001 box's error, none when empty
    const struct {
        const char* name;
        const char* value;
        const char* shown;
        const char* cause;
    } rows[] = {
        {"2", "2", "000000000005", ""},
        {"2.0 is 2", "2.0", "000000000005", ""},
        {"1.5 is 2, half to even", "1.5", "000000000005", ""},
        {"2.6 is 3", "2.6", "001000000005", ""},
        {"1", "1", "001000000005", ""},
        {"too large for a whole number", "99999999999", "001000000005", "6 : オーバーフローしました。"},
    };
    for (const QString& e : ShopTest::engines())
        for (const auto& r : rows)
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(r.name)))
                << e << QString::fromLatin1(r.value) << QString::fromLatin1(r.shown) << QString::fromUtf8(r.cause);
}

// Parameter 2080 read as the runtime's whole number: 2 pads a customer
// number typed short to twelve digits, anything else puts the terminal
// code before its nine digits; a value too large for the conversion is the
// reading's error (11001), and the mode stays 1.
void tst_CustCall::customerNumberByParameter2080()
{
    QFETCH(QString, engine);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, cause);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = ") + Ado::Sql::Text(value) +
               QStringLiteral(" WHERE PARM_NO = 2080"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2060, 'layout', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (1, 'SYORI_KBN', '区分', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (2, 'CUSTOM_NO', '番号', '1')"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&cn, QStringLiteral("001"));
    if (cause.isEmpty()) {
        QCOMPARE(msgs.Codes(), QStringList());
    } else {
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11001")});
        QCOMPARE(msgs.Last().source, QStringLiteral("CustCall.CustCallH1.funcGetSysStatus"));
        QVERIFY2(msgs.Last().text.contains(QStringLiteral("エラー：") + cause), qPrintable(msgs.Last().text));
        msgs.Clear();
    }
    FormDriver d(&screen);
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSno")));
    d.type(QStringLiteral("5"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSno")), shown);
    QVERIFY(msgs.Codes().isEmpty());
}

// With parameter 2060 on, the items follow T_TREMS_NO: captions and rows
// from the table, an unknown key leaving a gap, the default focus; a
// short customer number becomes the terminal code and nine digits.
void tst_CustCall::layoutFromTableAndCustomerNumberCompletion()
{
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2060, 'layout', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (1, 'SYORI_KBN', '区分', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (2, 'CUSTOM_NO', '番号', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (3, 'NOTHING', 'x', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (4, 'KANA_MEI', 'カナ', '1')"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&cn, QStringLiteral("001"));
    FormDriver d(&screen);
    auto* u0 = screen.findChild<CustCallU2*>(QStringLiteral("lblItem_0"));
    auto* u1 = screen.findChild<CustCallU2*>(QStringLiteral("lblItem_1"));
    auto* u3 = screen.findChild<CustCallU2*>(QStringLiteral("lblItem_3"));
    QCOMPARE(u0->Caption(), QStringLiteral("区分"));
    QCOMPARE(u1->Caption(), QStringLiteral("番号"));
    QCOMPARE(u3->Caption(), QStringLiteral("カナ"));
    QCOMPARE(u0->UcBackColor(), Platform::OleColor(0xC0FFC0));
    QCOMPARE(u0->BackColor(), Platform::OleColor(0xE0E0E0));
    // A panel read from empty design data takes the container's colour and
    // font, left alignment and "Label"; every setting is reported, and the
    // label stays 100 twips inside its frame on a resize.
    QWidget host;
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, QColor(10, 20, 30));
    host.setPalette(pal);
    CustCallU2 panel(&host);
    panel.setCaption(QStringLiteral("x"));
    panel.setAlignment(2);
    panel.ReadProperties(Platform::PropertyBag());
    QCOMPARE(panel.Caption(), QStringLiteral("Label"));
    QCOMPARE(panel.Alignment(), 0);
    QCOMPARE(panel.UcBackColor(), QColor(10, 20, 30));
    QCOMPARE(panel.BackColor(), QColor(10, 20, 30));
    QSignalSpy changed(&panel, &CustCallU2::PropertyChanged);
    panel.setCaption(QStringLiteral("区分"));
    panel.setAlignment(1);
    panel.setUcBackColor(Qt::white);
    panel.setBackColor(Qt::gray);
    panel.setFont(host.font());
    QStringList names;
    for (const QList<QVariant>& c : changed) names << c.at(0).toString();
    QCOMPARE(names, (QStringList{"Caption", "Alignment", "UcBackColor", "BackColor", "Font"}));
    host.show();
    panel.resize(Platform::TwipsToPixels(2000), Platform::TwipsToPixels(560));
    auto* frame = panel.findChild<QWidget*>(QStringLiteral("Fra"));
    auto* label = panel.findChild<QLabel*>(QStringLiteral("Lbl"));
    QCOMPARE(label->width(), Platform::TwipsToPixels(2000 - 60 - 70 - 100));
    QVERIFY(qAbs(frame->width() - label->width() - Platform::TwipsToPixels(100)) <= 1);
    QCOMPARE(d.child(QStringLiteral("txt_CSkname"))->y(), Platform::TwipsToPixels(2640 + 707 * 3));
    QCOMPARE(d.child(QStringLiteral("txt_CSno"))->y(), Platform::TwipsToPixels(2640 + 707));
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSno")));
    d.type(QStringLiteral("42"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSno")), QStringLiteral("001000000042"));
    QVERIFY(msgs.Codes().isEmpty());
}

namespace {

// Head office and branches: the office kind that offers the other-store
// keys, this site's own code, and a store whose customers another store
// manages.
void officeFixture(Ado::Connection& cn, const QString& site)
{
    cn.Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = '0' WHERE PARM_NO = 1200"));
    cn.Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = ") + Ado::Sql::Text(site)
               + QStringLiteral(" WHERE PARM_NO = 1110"));
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, BLOCK_CD, CUSTOM_KBN) VALUES ('004', '町田店', '020', '3')"));
    cn.Execute(QStringLiteral("INSERT INTO CMANAGE (MANAGE_STORE_NO, MANAGE_HONBU_CD) VALUES ('004', '002')"));
}

} // namespace

void tst_CustCall::headOfficeChoosesTheWorkingStore_data()
{
    QTest::addColumn<QString>("officeKind");   // system parameter 1200
    QTest::addColumn<QString>("key4");         // its caption
    QTest::newRow("head office of a company with branches") << "0" << "04 店舗参照";
    // Key 04 is blank here, yet the store choice it stands for is offered
    // all the same.
    QTest::newRow("head office of a company without branches") << "1" << "";
}

// At head office the first item to take the focus asks for the working
// store; key 04 chooses again. A store that keeps its customers itself is
// only looked at, one whose customers head office registers allows a new
// customer there, a store managed by another becomes the managing store, and
// this site's own code chooses no store. The roster stands at the top left
// of the screen.
void tst_CustCall::headOfficeChoosesTheWorkingStore()
{
    QFETCH(QString, officeKind);
    QFETCH(QString, key4);
    auto db = ShopTest::TestDb::sqlite(true);
    // Store 001 as a reference-only store, the case this test is about.
    db->connection().Execute(QStringLiteral("UPDATE MSTORE SET CUSTOM_KBN = '2' WHERE STORE_CD = '001'"));
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("2"));
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    officeFixture(cn, QStringLiteral("000"));
    cn.Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = ") + Ado::Sql::Text(officeKind)
               + QStringLiteral(" WHERE PARM_NO = 1200"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    StorePicks picks;
    picks.codes = QStringList{QStringLiteral("003")};
    CustCallF1 screen(&cn, QStringLiteral("000"));
    QCOMPARE(screen.mode(), 2);
    QVERIFY(screen.testAttribute(Qt::WA_Moved));
    QCOMPARE(screen.pos(), QPoint(0, 0));
    Platform::FuncKeyBar* bar = screen.keyBar();
    QCOMPARE(bar->ButtonCaption(4), key4);
    QCOMPARE(bar->ButtonEnabled(4), !key4.isEmpty());
    FormDriver d(&screen);
    d.focus(QStringLiteral("txt_RCinqNO"));
    QCOMPARE(screen.storeCode(), QStringLiteral("003"));
    QCOMPARE(bar->syori(), QStringLiteral("横浜駅前店"));
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("参照"));
    QVERIFY(!d.child(QStringLiteral("cmb_Proc"))->isEnabled());
    QCOMPARE(bar->ButtonCaption(4), key4);
    QVERIFY(bar->ButtonEnabled(4));
    QVERIFY(!bar->ButtonEnabled(3));

    struct Choice {
        const char* pick;
        QString store, caption, kind;
        bool kindLocked;
        QStringList messages;
    };
    const QList<Choice> choices{
        {"004", QStringLiteral("002"), QStringLiteral("吉祥寺店"), QStringLiteral("参照"), true, {}},
        {"001", QStringLiteral("001"), QStringLiteral("新宿本店"), QStringLiteral("新規"), false, {}},
        {"", QStringLiteral("001"), QStringLiteral("新宿本店"), QStringLiteral("新規"), false, {}},   // list closed
        {"000", QString(), QStringLiteral("店舗未選択"), QStringLiteral("新規"), false, {QStringLiteral("21005")}},
    };
    for (const Choice& c : choices) {
        msgs.Clear();
        picks.codes = QStringList{QString::fromLatin1(c.pick)};
        d.fkey(4);
        QVERIFY2(screen.storeCode() == c.store, c.pick);
        QVERIFY2(bar->syori() == c.caption, c.pick);
        QVERIFY2(d.text(QStringLiteral("cmb_Proc")) == c.kind, c.pick);
        QVERIFY2(d.child(QStringLiteral("cmb_Proc"))->isEnabled() == !c.kindLocked, c.pick);
        QVERIFY2(msgs.Codes() == c.messages, c.pick);
        QVERIFY2(bar->ButtonEnabled(4) && !bar->ButtonEnabled(3), c.pick);
    }

    // Without a store no new customer is registered; with one, registration
    // opens for that store.
    msgs.Clear();
    d.focus(QStringLiteral("txt_CSkname"));
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{"21030"});
    QVERIFY(entry->calls.isEmpty());
    // Key 01 searches with the items locked, the inquiry number among them,
    // and a new customer's screen then gives the focus to the kind.
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Proc")));
    // (F4 in the kind list would also open the list.)
    d.focus(QStringLiteral("txt_RCinqNO"));
    picks.codes = QStringList{QStringLiteral("001")};
    d.fkey(4);
    d.fkey(1);
    QCOMPARE(entry->calls, QStringList{"001|0|0|1|"});
    QVERIFY(screen.isHidden());
}

// At head office without a working store, searching to revisit: a customer
// of a store that keeps its own customers (003) opens for reference only.
// Back in the list through registration's list key, a customer of a store
// whose customers head office registers (002) opens to revisit, the kind
// the clerk chose: the reference kind is the chosen customer's alone.
void tst_CustCall::headOfficeReferenceHoldsForTheChosenCustomerOnly()
{
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    Ado::Connection& cn = db->connection();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("2"));
    Platform::ScriptedMessageService msgs;
    officeFixture(cn, QStringLiteral("000"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    StorePicks picks;
    picks.codes = QStringList{QStringLiteral("000")};
    CustCallF1 screen(&cn, QStringLiteral("000"));
    FormDriver d(&screen);
    d.focus(QStringLiteral("txt_RCinqNO"));
    QCOMPARE(screen.keyBar()->syori(), QStringLiteral("店舗未選択"));
    d.focus(QStringLiteral("cmb_Proc"));
    d.key(Qt::Key_Down);
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("再来"));
    d.focus(QStringLiteral("txt_CSkname"));
    d.type(QStringLiteral("ﾀﾅｶ"));
    msgs.Clear();
    d.fkey(1);
    HitListF1* list = screen.hitList()->listWindow();
    QVERIFY(list->isVisible());
    Platform::FlexGrid* g = list->grid();
    tick(list);
    QVERIFY(g->isEnabled());
    auto rowOf = [g](const QString& store) {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 7) == store) return r;
        return -1;
    };
    FormDriver l(list);
    g->setRow(rowOf(QStringLiteral("003")));
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(entry->calls, QStringList{"003|900006|2|2|"});

    entry->close(1);
    QVERIFY(list->isVisible());
    tick(list);
    QVERIFY(g->isEnabled());
    // The list is shown again; the offscreen platform does not activate it.
    QApplication::setActiveWindow(list);
    g->setRow(rowOf(QStringLiteral("002")));
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(entry->calls, (QStringList{"003|900006|2|2|", "002|900004|1|2|"}));
    QVERIFY(msgs.Codes().isEmpty());
    list->close();
}

// Key 03 at a store terminal of a head-office company: the other store is
// chosen from the list, refused when it is this store, this site or a store
// without customer management, replaced by its managing store, and handed
// to the list, which cannot dial head office without a head-office
// database in the settings.
void tst_CustCall::otherStoreSearchFromAStore()
{
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    officeFixture(cn, QStringLiteral("009"));
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, BLOCK_CD, CUSTOM_KBN) VALUES ('009', '事務所', '020', '1')"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    StorePicks picks;
    CustCallF1 screen(&cn, QStringLiteral("001"));
    FormDriver d(&screen);
    openCriteria(d);
    Platform::FuncKeyBar* bar = screen.keyBar();
    QCOMPARE(bar->ButtonCaption(3), QStringLiteral("03 他店検索"));
    QVERIFY(bar->ButtonEnabled(3));
    QVERIFY(!bar->ButtonEnabled(4));
    // An inquiry number typed takes the other-store search away until it
    // is emptied again.
    d.focus(QStringLiteral("txt_RCinqNO"));
    d.type(QStringLiteral("12"));
    QVERIFY(!bar->ButtonEnabled(3));
    d.key(Qt::Key_Backspace);
    QVERIFY(!bar->ButtonEnabled(3));
    d.key(Qt::Key_Backspace);
    QVERIFY(bar->ButtonEnabled(3));

    d.fkey(3);
    QCOMPARE(msgs.Codes(), QStringList{"31201"});
    d.focus(QStringLiteral("txt_CSkname"));
    d.type(QStringLiteral("ﾀﾅｶ"));
    struct Pick {
        const char* pick;
        QStringList messages;
    };
    const QList<Pick> refused{
        {"001", {QStringLiteral("21065")}},
        {"009", {QStringLiteral("51190")}},
        {"000", {QStringLiteral("51191")}},
    };
    for (const Pick& p : refused) {
        msgs.Clear();
        picks.codes = QStringList{QString::fromLatin1(p.pick)};
        d.fkey(3);
        QVERIFY2(msgs.Codes() == p.messages, p.pick);
        QVERIFY2(!screen.isHidden(), p.pick);
    }
    msgs.Clear();
    picks.codes = QStringList{QStringLiteral("004")};
    d.fkey(3);
    QCOMPARE(State().TaTenpo, QStringLiteral("002"));
    QVERIFY(State().TaTenSrc);
    QCOMPARE(msgs.Codes(), QStringList{"11030"});
    QVERIFY(!screen.isHidden());
    QCOMPARE(State().HeadOfficeLink, 0);
    QCOMPARE(State().DialState, 0);

    // The list closed without a choice: Cancel stops.
    msgs.Clear();
    picks.codes = QStringList{QString()};
    msgs.QueueAnswer(SysCommon::vbCancel);
    d.fkey(3);
    QCOMPARE(msgs.Codes(), QStringList{"22003"});
}

// A new customer from a reception: the inquiry number typed and Enter opens
// registration for the reception's linked customer as a revisit, else as a
// new customer at the reception's store, with the number passed along; key
// 05 lists the receptions not yet linked and follows the one chosen. An
// unknown number, or receptions that cannot be read, are refused and the
// number stays for correction. Without receptions in use key 05 is blank.
void tst_CustCall::newCustomerFromAnInquiryNumber()
{
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString(), {}, QStringLiteral("1"), QStringLiteral("000002"));
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    // This store registers its own customers: the roster opens on 新規.
    cn.Execute(QStringLiteral("UPDATE MSTORE SET CUSTOM_KBN = '1' WHERE STORE_CD = '001'"));
    // Receptions only: no slip carries these numbers yet.
    auto reception = [&](const QString& number, const QString& shop, const QString& kana, const QVariant& key) {
        cn.Execute(QStringLiteral("INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_KNAME, RC_CM_UNIQUE) VALUES (")
                   + Ado::Sql::Text(number) + u',' + Ado::Sql::Text(shop) + u',' + Ado::Sql::Text(kana) + u','
                   + Ado::Sql::Value(key) + u')');
    };
    reception(QStringLiteral("1000000000001"), QStringLiteral("001"), QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"), 900002);
    reception(QStringLiteral("1000000000002"), QStringLiteral("002 "), QStringLiteral("ﾑﾒｲ ﾀﾞﾚｿﾚ"), QVariant());
    reception(QStringLiteral("1000000000003"), QStringLiteral("003"), QStringLiteral("ﾑﾒｲ ｼﾞﾛｳ"), 0);
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    QStringList listed;
    int pick = -1;
    const Outside::PickListFn previous = Outside::SetPickList([&](const QString&, const QStringList& rows) {
        listed = rows;
        return pick;
    });
    CustCallF1 screen(&cn, QStringLiteral("001"));
    FormDriver d(&screen);
    Platform::FuncKeyBar* bar = screen.keyBar();
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("新規"));
    QCOMPARE(bar->ButtonCaption(5), QStringLiteral("05 取込参照"));

    // Each opened registration is closed again; the roster comes back
    // with the number cleared.
    auto opened = [&](const QString& call) {
        const bool ok = entry->calls == QStringList{call} && screen.isHidden() && msgs.Codes().isEmpty();
        entry->calls.clear();
        entry->close(2);
        QApplication::setActiveWindow(&screen);
        d.settle();
        return ok && !screen.isHidden() && d.text(QStringLiteral("txt_RCinqNO")).isEmpty();
    };
    const QList<QPair<QString, QString>> typed{
        {QStringLiteral("1000000000001"), QStringLiteral("001|900002|1|1|1000000000001")},
        {QStringLiteral("1000000000002"), QStringLiteral("002|0|0|1|1000000000002")},
    };
    for (const auto& [number, call] : typed) {
        d.focus(QStringLiteral("txt_RCinqNO"));
        QVERIFY(bar->ButtonEnabled(5));
        d.type(number);
        d.enter();
        QVERIFY2(opened(call), qPrintable(number));
    }

    d.focus(QStringLiteral("txt_RCinqNO"));
    pick = 1;
    d.fkey(5);
    QCOMPARE(listed, (QStringList{"1000000000002 ﾑﾒｲ ﾀﾞﾚｿﾚ", "1000000000003 ﾑﾒｲ ｼﾞﾛｳ"}));
    QVERIFY(opened(QStringLiteral("003|0|0|1|1000000000003")));
    // The list closed without a choice: the roster waits for a number.
    d.focus(QStringLiteral("txt_RCinqNO"));
    pick = -1;
    d.fkey(5);
    QVERIFY(entry->calls.isEmpty());
    QVERIFY(d.hasFocus(QStringLiteral("txt_RCinqNO")));

    struct Refused {
        const char* number;
        const char* breakIt;
        QString code;
    };
    const QList<Refused> refused{
        {"42", nullptr, QStringLiteral("21062")},
        {"1000000000001", "DROP TABLE URECEPT", QStringLiteral("21038")},
    };
    for (const Refused& r : refused) {
        if (r.breakIt) cn.Execute(QString::fromLatin1(r.breakIt));
        msgs.Clear();
        d.focus(QStringLiteral("txt_RCinqNO"));
        d.type(QString::fromLatin1(r.number));
        d.enter();
        QVERIFY2(msgs.Codes() == QStringList{r.code}, r.number);
        QVERIFY2(entry->calls.isEmpty() && !screen.isHidden(), r.number);
        QVERIFY2(d.hasFocus(QStringLiteral("txt_RCinqNO")), r.number);
        QVERIFY2(d.text(QStringLiteral("txt_RCinqNO")) == QString::fromLatin1(r.number), r.number);
        QVERIFY2(bar->ButtonEnabled(5), r.number);
    }
    Outside::SetPickList(previous);

    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2140, 'torikomi', '0')"));
    CustCallF1 without(&cn, QStringLiteral("001"));
    QVERIFY(without.keyBar()->ButtonCaption(5).isEmpty());
    QVERIFY(!without.keyBar()->ButtonEnabled(5));
    QVERIFY(without.findChild<QWidget*>(QStringLiteral("txt_RCinqNO"))->isHidden());
}

// With the customer number placed before the processing kind, a number
// entered is searched as soon as the clerk leaves it, or with key 01: a new
// customer's screen searches it as a revisit and is a new customer's screen
// again afterwards, emptied; the number is completed first.
void tst_CustCall::customerNumberBeforeTheKindIsSearchedAtOnce()
{
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString(), {}, QStringLiteral("1"), QStringLiteral("000002"));
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE MSTORE SET CUSTOM_KBN = '1' WHERE STORE_CD = '001'"));
    cn.Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = '2' WHERE PARM_NO = 2080"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2060, 'layout', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (1, 'CUSTOM_NO', '番号', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (2, 'SYORI_KBN', '区分', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO T_TREMS_NO VALUES (3, 'KANA_MEI', 'カナ', '0')"));
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    CustCallF1 screen(&cn, QStringLiteral("001"));
    FormDriver d(&screen);
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("新規"));

    struct Way {
        const char* name;
        const char* typed;
        bool byKey01;
        QStringList calls, messages;
    };
    const QList<Way> ways{
        {"Enter", "900002", false, {QStringLiteral("001|900002|1|1|")}, {}},
        {"key 01", "000000900001", true, {QStringLiteral("001|900001|1|1|")}, {}},
        {"nobody", "4711", false, {}, {QStringLiteral("21034")}},
    };
    for (const Way& w : ways) {
        msgs.Clear();
        QApplication::setActiveWindow(&screen);
        d.settle();
        QVERIFY2(d.hasFocus(QStringLiteral("txt_CSno")), w.name);
        d.type(QString::fromLatin1(w.typed));
        if (w.byKey01) d.fkey(1);
        else d.enter();
        QVERIFY2(entry->calls == w.calls, w.name);
        QVERIFY2(msgs.Codes() == w.messages, w.name);
        QVERIFY2(screen.isHidden() == !w.calls.isEmpty(), w.name);
        QVERIFY2(d.text(QStringLiteral("cmb_Proc")) == QStringLiteral("新規"), w.name);
        QVERIFY2(d.text(QStringLiteral("txt_CSno")).isEmpty(), w.name);
        if (!w.calls.isEmpty()) entry->close(2);
        entry->calls.clear();
        QVERIFY2(!screen.isHidden(), w.name);
    }
}

// At head office the reception of an inquiry number names the working
// store: its store becomes the working store, shown on the bar, and its
// customer management sets the kind. A reception linked to no customer
// offers the customers of its kana name: the one picked opens as a revisit,
// none picked opens a new customer at the reception's store.
void tst_CustCall::headOfficeFollowsAReceptionToItsStore()
{
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("2"));
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    auto reception = [&](const QString& number, const QString& shop, const QString& kana, const QVariant& key) {
        cn.Execute(QStringLiteral("INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_KNAME, RC_CM_UNIQUE) VALUES (")
                   + Ado::Sql::Text(number) + u',' + Ado::Sql::Text(shop) + u',' + Ado::Sql::Text(kana) + u','
                   + Ado::Sql::Value(key) + u')');
    };
    reception(QStringLiteral("2000000000001"), QStringLiteral("002"), QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"), 900001);
    reception(QStringLiteral("2000000000002"), QStringLiteral("002"), QStringLiteral("ﾀﾅｶ ﾊﾅｺ"), QVariant());
    reception(QStringLiteral("2000000000003"), QStringLiteral("003"), QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"), 900001);
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    StorePicks stores;   // the store list asked for at the first focus is closed
    NamePick names;
    CustCallF1 screen(&cn, QStringLiteral("000"));
    FormDriver d(&screen);
    Platform::FuncKeyBar* bar = screen.keyBar();
    QVERIFY(screen.storeCode().isEmpty());

    struct Case {
        const char* number;
        int pick;
        QString call, store, caption, kind;
    };
    // Store 002 registers its own customers at head office (a new
    // customer's screen); store 003 keeps them (reference only).
    const QList<Case> cases{
        {"2000000000001", -1, QStringLiteral("002|900001|1|1|2000000000001"), QStringLiteral("002"),
         QStringLiteral("吉祥寺店"), QStringLiteral("新規")},
        {"2000000000002", 1, QStringLiteral("001|900005|1|1|2000000000002"), QStringLiteral("002"),
         QStringLiteral("吉祥寺店"), QStringLiteral("新規")},
        {"2000000000002", -1, QStringLiteral("002|0|0|1|2000000000002"), QStringLiteral("002"),
         QStringLiteral("吉祥寺店"), QStringLiteral("新規")},
        {"2000000000003", -1, QStringLiteral("003|900001|1|1|2000000000003"), QStringLiteral("003"),
         QStringLiteral("横浜駅前店"), QStringLiteral("参照")},
    };
    for (const Case& c : cases) {
        names.pick = c.pick;
        names.listed.clear();
        QApplication::setActiveWindow(&screen);
        d.settle();
        d.focus(QStringLiteral("txt_RCinqNO"));
        d.type(QString::fromLatin1(c.number));
        d.enter();
        QVERIFY2(entry->calls == QStringList{c.call}, c.number);
        QVERIFY2(msgs.Codes().isEmpty(), c.number);
        QVERIFY2(screen.isHidden(), c.number);
        if (QByteArray(c.number) == "2000000000002")
            QVERIFY2(names.listed == (QStringList{"900002", "900005"}), c.number);
        entry->calls.clear();
        entry->close(2);
        QVERIFY2(!screen.isHidden(), c.number);
        QVERIFY2(screen.storeCode() == c.store, c.number);
        QVERIFY2(bar->syori() == c.caption, c.number);
        QVERIFY2(d.text(QStringLiteral("cmb_Proc")) == c.kind, c.number);
    }
}

namespace {

// Head office's database: the shops and some of their customers.
void headOfficeCustomers(Ado::Connection& ho)
{
    for (const char* row : {"('001', '新宿本店', '1')", "('002', '吉祥寺店', '1')", "('003', '横浜駅前店', '1')"})
        ho.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM, CUSTOM_KBN) VALUES ") + QString::fromUtf8(row));
    struct Customer {
        const char* store;
        int key;
        const char* kana;
        const char* kanji;
    };
    const Customer customers[] = {
        {"002", 700001, "ﾔﾏﾀﾞ ﾀﾛｳ", "山田　太郎"},
        {"002", 700002, "ﾔﾏﾀﾞ ｼﾞﾛｳ", "山田　次郎"},
        {"003", 700003, "ﾔﾏﾓﾄ ﾊﾅ", "山本　花"},
        {"001", 700004, "ﾔﾏﾓﾄ ｹﾝ", "山本　健"},
    };
    for (const Customer& c : customers)
        ho.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CUSTOMER_NO, CUBS_KANA_MEI, "
                                  "CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_DATA_FLG) VALUES (")
                   + Ado::Sql::Text(QString::fromUtf8(c.store)) + u',' + Ado::Sql::Integer(c.key) + u','
                   + Ado::Sql::Text(QStringLiteral("000000%1").arg(c.key)) + u','
                   + Ado::Sql::Text(QString::fromUtf8(c.kana)) + u',' + Ado::Sql::Text(QString::fromUtf8(c.kanji))
                   + QStringLiteral(", 1, 0)"));
}

} // namespace

// Key 03 at a shop terminal: the line to head office is raised, the other
// store's customers are counted and listed on head office's database, the
// one chosen (or the only one) is taken into the shop and opened under the
// shop's own store, and the link is ended on every way out: nothing found,
// a download refused, a count that fails, a head office that does not
// answer or is not set.
void tst_CustCall::otherStoresOnHeadOfficeFromAShop()
{
    QFETCH(QString, engine);
    auto shop = ShopTest::TestDb::forEngine(engine, true);
    auto ho = ShopTest::TestDb::forEngine(engine);
    if (!shop || !ho) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(shop->connectionString(), ho->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = shop->connection();
    officeFixture(cn, QStringLiteral("009"));
    headOfficeCustomers(ho->connection());
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    Outside::ScopedRegistration<Outside::PyriteC1> line(Outside::kPyriteC1,
                                                        [] { return std::make_shared<CountedLine>(); });
    CountedLine::up = CountedLine::dials = 0;
    StorePicks picks;
    CustCallF1 screen(&cn, QStringLiteral("001"));
    FormDriver d(&screen);
    openCriteria(d);
    HitListF1* list = screen.hitList()->listWindow();
    auto linkEnded = [&] {
        return CountedLine::up == 0 && State().HeadOfficeLink == 0 && State().DialState == 0 && !State().DialObject
            && !State().DownloadObject && !screen.hitList()->HeadOfficeConnection();
    };
    auto inShop = [&](int key) {
        return shop->count(QStringLiteral("CBASE"),
                           QStringLiteral("CUBS_UNIQUE_KEY = %1 AND CUBS_STORE_NO = '001'").arg(key));
    };
    auto search = [&](const QString& kana, const QString& store) {
        msgs.Clear();
        entry->calls.clear();
        QApplication::setActiveWindow(&screen);
        d.settle();
        d.fkey(9);
        d.focus(QStringLiteral("txt_CSkname"));
        d.type(kana);
        picks.codes = QStringList{store};
        d.fkey(3);
    };

    // Two customers of 吉祥寺店: the list, held open with the link; Enter
    // on the second takes it into the shop.
    search(QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("002"));
    QVERIFY(list->isVisible());
    QCOMPARE(CountedLine::up, 1);
    QVERIFY(screen.hitList()->HeadOfficeConnection());
    Platform::FlexGrid* g = list->grid();
    tick(list);
    QVERIFY(g->isEnabled());
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("吉祥寺店"));
    QCOMPARE(list->keyBar()->syori(), QStringLiteral("吉祥寺店"));
    g->setRow(2);
    FormDriver l(list);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(entry->calls, QStringList{"001|700001|2|2|"});
    QCOMPARE(inShop(700001), 1L);
    QVERIFY(linkEnded());
    QVERIFY(!list->isVisible());
    entry->close(2);
    QVERIFY(!screen.isHidden());

    // The only match is taken at once; nothing found says so.
    struct One {
        const char* kana;
        const char* store;
        QStringList calls, messages;
    };
    const QList<One> ones{
        {"ﾔﾏﾓﾄ", "003", {QStringLiteral("001|700003|2|1|")}, {}},
        {"ﾅｶﾑﾗ", "002", {}, {QStringLiteral("21034")}},
    };
    for (const One& o : ones) {
        search(QString::fromUtf8(o.kana), QString::fromLatin1(o.store));
        QVERIFY2(entry->calls == o.calls, o.kana);
        QVERIFY2(msgs.Codes() == o.messages, o.kana);
        QVERIFY2(linkEnded(), o.kana);
        QVERIFY2(screen.isHidden() == !o.calls.isEmpty(), o.kana);
        if (!o.calls.isEmpty()) entry->close(2);
    }
    QCOMPARE(inShop(700003), 1L);

    // A download refused: the single match opens nothing; the customer
    // chosen from a list opens nothing and the list, which can do nothing
    // more, closes; the roster is back either way.
    {
        Outside::ScopedRegistration<CustSendLink> refused(kCustSendProgId,
                                                          [] { return std::make_shared<FailedDownload>(); });
        search(QStringLiteral("ﾔﾏﾓﾄ"), QStringLiteral("003"));
        QCOMPARE(msgs.Codes(), QStringList{"21064"});
        QVERIFY(entry->calls.isEmpty());
        QVERIFY(linkEnded());
        QVERIFY(!screen.isHidden());

        search(QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("002"));
        tick(list);
        QVERIFY(g->isEnabled());
        l.focus(QStringLiteral("grdGaitou"));
        l.enter();
        QCOMPARE(msgs.Codes(), QStringList{"21064"});
        QVERIFY(entry->calls.isEmpty());
        QVERIFY(linkEnded());
        QVERIFY(!list->isVisible());
        QVERIFY(!screen.isHidden());
    }
    QCOMPARE(inShop(700002), 0L);

    // Head office that does not answer, that is not set, or whose count
    // fails: the search stops and the line is down again.
    const QString gone = QFileInfo(Outside::SqliteFileOf(ho->connectionString())).absolutePath() + QStringLiteral("/gone.db");
    struct Broken {
        const char* name;
        QString dbparms;
        QStringList messages;
    };
    QList<Broken> broken{
        {"not set", QString(), {QStringLiteral("11030")}},
        {"count fails", ho->connectionString(), {QStringLiteral("21064")}},
    };
    if (engine == u"sqlite") broken.prepend({"no such file", gone, {QStringLiteral("11032")}});
    ho->connection().Execute(QStringLiteral("DROP TABLE CBASE"));
    for (const Broken& b : broken) {
        settings.set(QStringLiteral("DBPARMS"), b.dbparms);
        search(QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("002"));
        QVERIFY2(msgs.Codes() == b.messages, b.name);
        QVERIFY2(linkEnded(), b.name);
        QVERIFY2(!screen.isHidden() && !list->isVisible(), b.name);
    }
    QVERIFY(!QFileInfo::exists(gone));
}

namespace {

// The desktop's windows as a test lays them out; records what came to the
// front.
class Desktop : public WindowList {
public:
    QList<TopWindow> windows;
    QList<quintptr> raised;
    QList<TopWindow> TopWindows() override { return windows; }
    void BringToFront(quintptr handle) override { raised << handle; }
};

TopWindow epidote(quintptr handle)
{
    return {handle, QStringLiteral("Epidote 受付"), QStringLiteral("ThunderRT6MainForm"), true, false};
}

} // namespace

// The roster refuses to start beside the Epidote program: "20088" titled
// 顧客登録, the Epidote window (the last found) to the front, no connection
// and no screen. An earlier roster answers before that check; windows that
// only look like Epidote's are passed by.
// Each text field of the roster shows the focus frame while it holds the
// focus, the customer number and the goods name among them, as the lists
// and option buttons do; the frame leaves with the focus.
void tst_CustCall::textFieldsShowTheFocusFrame()
{
    auto db = ShopTest::TestDb::sqlite(true);
    CallScreen call(*db);
    auto& [settings, msgs, entry, reg, screen, d] = call;
    const auto framed = [&](const char* name) {
        const QWidget* field = d.child(QString::fromLatin1(name));
        const QImage image = screen.grab().toImage();
        const QPoint left = field->geometry().topLeft() + QPoint(1, field->height() / 2);
        const QPoint top = field->geometry().topLeft() + QPoint(field->width() / 2, 1);
        return image.pixelColor(left) == Platform::FocusFrameColor()
            && image.pixelColor(top) == Platform::FocusFrameColor();
    };
    d.focus(QStringLiteral("txt_CSkname"));
    QVERIFY(framed("txt_CSkname"));
    d.focus(QStringLiteral("txt_CScno"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSno")));
    QVERIFY(framed("txt_CSno"));
    QVERIFY(!framed("txt_CScno"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_GdsNm")));
    QVERIFY(framed("txt_GdsNm"));
    QVERIFY(!framed("txt_CSno"));
    d.focus(QStringLiteral("cmb_Proc"));
    QVERIFY(!framed("txt_GdsNm"));
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CustCall::fieldsSelectTheirWholeTextWhenClicked_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inquiry number") << "txt_RCinqNO" << "1000000000001" << "1000000000002" << "1000000000002";
    QTest::newRow("birth month and day") << "txt_CSbCode" << "1201" << "0315" << "03月15日";
    QTest::newRow("birth date") << "txt_CSbDate" << "501201" << "450315" << "45年03月15日";
}

// The inquiry number and the two birth fields select their whole text when
// the clerk comes back to them by a click, as by the keys: what is typed
// replaces what they held.
void tst_CustCall::fieldsSelectTheirWholeTextWhenClicked()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto db = ShopTest::TestDb::sqlite(true);
    CallScreen call(*db);
    auto& [settings, msgs, entry, reg, screen, d] = call;
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("参照"));
    d.focus(field);
    d.type(before);
    d.focus(QStringLiteral("txt_CSkname"));
    d.click(field);
    QVERIFY(d.hasFocus(field));
    QCOMPARE(d.child<QLineEdit>(field)->selectedText(), d.text(field));
    d.type(typed);
    QCOMPARE(d.text(field), shown);
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CustCall::birthFieldsTakeDigitsOnceEmptied_data()
{
    ShopTest::BirthFieldRows();
}

// A birth field emptied with the clerk in it, by key 09 or by keys that
// take every digit away, leaves the caret at its first place: the digits
// typed next are taken whole.
void tst_CustCall::birthFieldsTakeDigitsOnceEmptied()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto db = ShopTest::TestDb::sqlite(true);
    CallScreen call(*db);
    auto& [settings, msgs, entry, reg, screen, d] = call;
    ShopTest::EmptiedThenDigits(d, field, before, how, typed, shown);
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_CustCall::goodsNameAndSerialNumberTakeNoInputMethod_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("goods name") << "txt_GdsNm";
    QTest::newRow("hearing-aid serial number") << "txt_HochoNo";
}

// The goods name and the hearing-aid serial number tell the platform's
// input method that they take none when they have the focus, and take
// nothing one composes all the same.
void tst_CustCall::goodsNameAndSerialNumberTakeNoInputMethod()
{
    QFETCH(QString, field);
    auto db = ShopTest::TestDb::sqlite(true);
    CallScreen call(*db);
    auto& [settings, msgs, entry, reg, screen, d] = call;
    d.focus(field);
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QApplication::focusObject(), &query);
    QVERIFY(!query.value(Qt::ImEnabled).toBool());
    d.compose(QStringLiteral("ｱｲ"), QStringLiteral("愛"));
    QCOMPARE(d.text(field), QString());
    QVERIFY(msgs.Codes().isEmpty());
}

// The boxes of the roster's failing steps, one failing step each: the
// connection at the start, the read of a store's managing store when head
// office chooses the working store (a box without a source), and the system
// parameters unreadable (reported once).
void tst_CustCall::errorBoxesNameTheirSteps()
{
    struct Row {
        const char* step;
        QStringList codes;
        QString source, title;
    };
    const Row rows[] = {
        // One for the opening as the screen is made, one as it loads.
        {"connection", {QStringLiteral("11004"), QStringLiteral("11004")}, QStringLiteral("CustCall.CustCallH1.funcGetSysStatus"), {}},
        {"managing store", {QStringLiteral("21604")}, QString(), {}},
        {"system parameters", {QStringLiteral("11001")}, QStringLiteral("CustCall.CustCallH1.funcGetSysStatus"), {}},
        {"component", {}, QString(), QStringLiteral("CustCallF1:Form_Initialize Event")},
    };
    for (const Row& r : rows) {
        auto db = ShopTest::TestDb::sqlite(true);
        Ado::Connection& cn = db->connection();
        Platform::ScriptedMessageService msgs;
        if (r.step == std::string_view("connection")) {
            ShopTest::TestSettings settings(QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/shop.db"));
            Runtime::ProgramSpec spec = Program();
            spec.name = QStringLiteral("CustCallTest%1").arg(QCoreApplication::applicationPid());
            Runtime::ProgramContext cx;
            QCOMPARE(int(Runtime::StartProgram(spec, cx)), int(Runtime::StartResult::NoConnection));
        } else if (r.step == std::string_view("system parameters")) {
            ShopTest::TestSettings settings(db->connectionString());
            auto entry = std::make_shared<EntryDouble>();
            Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
            cn.Execute(QStringLiteral("DROP TABLE GSYSPARM"));
            CustCallF1 screen(&cn, QStringLiteral("001"));
        } else if (r.step == std::string_view("component")) {
            // Registration cannot be created: the start stops with its box.
            ShopTest::TestSettings settings(db->connectionString());
            Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, []() -> std::shared_ptr<CustEntryLink> {
                throw Platform::ComError(429, QStringLiteral("オブジェクトを作成できません。"), kCustEntryProgId);
            });
            QVERIFY(!MakeScreen(&cn, QStringLiteral("001")));
            QCOMPARE(msgs.Count(), 1);
            QVERIFY(msgs.Last().text.startsWith(QStringLiteral("429")));
        } else {
            ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("2"));
            officeFixture(cn, QStringLiteral("000"));
            auto entry = std::make_shared<EntryDouble>();
            Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
            StorePicks picks;
            picks.codes = QStringList{QStringLiteral("003")};
            CustCallF1 screen(&cn, QStringLiteral("000"));
            FormDriver d(&screen);
            d.focus(QStringLiteral("txt_RCinqNO"));
            cn.Execute(QStringLiteral("DROP TABLE CMANAGE"));
            msgs.Clear();
            picks.codes = QStringList{QStringLiteral("004")};
            d.fkey(4);
        }
        QVERIFY2(msgs.Codes() == r.codes, qPrintable(QLatin1String(r.step) + u' ' + msgs.Codes().join(u',')));
        QVERIFY2(msgs.Last().source == r.source, qPrintable(QLatin1String(r.step) + u' ' + msgs.Last().source));
        if (!r.title.isEmpty()) QCOMPARE(msgs.Last().title, r.title);
        if (r.step == std::string_view("system parameters")) {
            // The box names the database's error that stopped the read.
            const QStringList named =
                msgs.Last().text.split(u'\n').filter(QRegularExpression(QStringLiteral("^エラー：")));
            QCOMPARE(named.size(), 1);
            QVERIFY2(named.first().contains(QStringLiteral("GSYSPARM"), Qt::CaseInsensitive), qPrintable(named.first()));
        }
    }
}

void tst_CustCall::aComponentThatCannotBeMadeIsNamed_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    QTest::addColumn<QString>("step");    // where the component is made
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* tag, const QString& progId, const QString& cause, const char* step) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(tag))) << e << progId << cause << QString::fromLatin1(step);
        };
        row("registration", kCustEntryProgId, QStringLiteral("オブジェクトを作成できません。"), "start");
        row("matching list", kHitListProgId, QStringLiteral("オブジェクトを作成できません。"), "start");
        row("store master", QStringLiteral("MasterLib.MasterLibC2"), QStringLiteral("ファイルが見つかりません。"), "start");
        row("reception records", Outside::kBorniteC1, QStringLiteral("ファイルが見つかりません。"), "start");
        row("import list made nothing", Outside::kLazuriteC1, QString(), "start");
        row("duplicate-name check", CustLookupLib::kCustLookupC2ProgId, QStringLiteral("オブジェクトを作成できません。"),
            "inquiry");
        row("list's store master", QStringLiteral("MasterLib.MasterLibC2"), QStringLiteral("オブジェクトを作成できません。"),
            "list");
        row("list's store master made nothing", QStringLiteral("MasterLib.MasterLibC2"), QString(), "list");
        row("clean-up", QStringLiteral("Halite.HaliteC1"), QStringLiteral("オブジェクトを作成できません。"), "clean-up");
        row("messages", QStringLiteral("SysCommon.SysCommonC1"), QStringLiteral("オブジェクトを作成できません。"), "start");
        row("system parameters", QStringLiteral("SysCommon.SysCommonC2"), QStringLiteral("ファイルが見つかりません。"),
            "start");
        row("business date made nothing", QStringLiteral("SysCommon.SysCommonC3"), QString(), "start");
        row("messages of the command line's refusal", QStringLiteral("SysCommon.SysCommonC1"),
            QStringLiteral("オブジェクトを作成できません。"), "command line");
        row("messages of the refusal beside Epidote", QStringLiteral("SysCommon.SysCommonC1"),
            QStringLiteral("オブジェクトを作成できません。"), "Epidote");
        row("list's messages", QStringLiteral("SysCommon.SysCommonC1"), QStringLiteral("オブジェクトを作成できません。"),
            "search");
        row("list's system parameters made nothing", QStringLiteral("SysCommon.SysCommonC2"), QString(), "search");
    }
}

// A component the roster makes by its programmatic name and cannot make:
// the error raised again keeps its number, comes from "CreateObject
// Function" and names the component on the first line, the cause on the
// second.
// - start: the messages, registration, the matching list, the store
//   master, the reception records, the system parameters, the business
//   date and the import list stop the start with that text in the
//   initialisation box and no screen;
// - inquiry: the duplicate-name check is made first on every inquiry
//   number, a reception linked to a customer included: the key's box names
//   it, registration does not open, and the roster keeps the number and its
//   items unlocked; with the component back the same number opens the
//   customer;
// - list: the matching list makes its own store master at head office for
//   the customer chosen: "21064" under "HitList.HitListF1", the list stays
//   and registration does not open; with the master back the same row
//   opens for reference;
// - clean-up: nothing is shown and the business date is stamped all the
//   same;
// - command line, Epidote: the messages made for a refusal of the start
//   are named in the start's box instead of the refusal's message, and the
//   start ends (the Epidote window is not brought forward);
// - search: the matching list's messages or system parameters end its
//   search without a box (the list reports none of its own failures), and
//   the roster stays with the criteria; with the component back the same
//   search lists.
void tst_CustCall::aComponentThatCannotBeMadeIsNamed()
{
    QFETCH(QString, engine);
    QFETCH(QString, progId);
    QFETCH(QString, cause);
    QFETCH(QString, step);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    Ado::Connection& cn = db->connection();
    std::optional<ShopTest::TestSettings> settings;
    if (step == u"inquiry")
        settings.emplace(db->connectionString(), QString(), QStringLiteral("1"), QStringLiteral("000002"));
    else if (step == u"list")
        settings.emplace(db->connectionString(), db->connectionString(), QStringLiteral("2"));
    else
        settings.emplace(db->connectionString());
    Platform::ScriptedMessageService msgs;
    auto entry = std::make_shared<EntryDouble>();
    Outside::ScopedRegistration<CustEntryLink> reg(kCustEntryProgId, [entry] { return entry; });
    const QString described = ShopTest::UnmadeDescription(progId, cause);
    // The names as the program registers them, so that each comes back
    // when its failing creator goes.
    RegisterHitList();
    CustLookupLib::RegisterCustLookupC2();
    std::shared_ptr<void> held;
    auto unmake = [&] {
        std::optional<Platform::ComError> raised;
        std::tie(held, raised) = progId == kCustEntryProgId ? unmakeable<CustEntryLink>(progId, cause)
            : progId == kHitListProgId                     ? unmakeable<HitListC1>(progId, cause)
            : progId == u"MasterLib.MasterLibC2"           ? unmakeable<Outside::MasterLibC2>(progId, cause)
            : progId == Outside::kBorniteC1                ? unmakeable<Outside::BorniteC1>(progId, cause)
            : progId == Outside::kLazuriteC1               ? unmakeable<Outside::LazuriteC1>(progId, cause)
            : progId == CustLookupLib::kCustLookupC2ProgId ? unmakeable<CustLookupLib::CustLookupC2>(progId, cause)
            : progId == u"SysCommon.SysCommonC1"           ? unmakeable<SysCommon::SysCommonC1>(progId, cause)
            : progId == u"SysCommon.SysCommonC2"           ? unmakeable<SysCommon::SysCommonC2>(progId, cause)
            : progId == u"SysCommon.SysCommonC3"           ? unmakeable<SysCommon::SysCommonC3>(progId, cause)
                                                           : unmakeable<Outside::HaliteC1>(progId, cause);
        QVERIFY(raised);
        QCOMPARE(raised->Number(), 429L);
        QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
        QCOMPARE(raised->Description(), described);
    };

    if (step == u"start") {
        unmake();
        if (QTest::currentTestFailed()) return;
        QVERIFY(!MakeScreen(&cn, QStringLiteral("001")));
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().title, QStringLiteral("CustCallF1:Form_Initialize Event"));
        QCOMPARE(msgs.Last().text, QStringLiteral("429 : ") + described);
        QVERIFY(entry->calls.isEmpty());
        return;
    }
    if (step == u"command line" || step == u"Epidote") {
        unmake();
        if (QTest::currentTestFailed()) return;
        auto desktop = std::make_shared<Desktop>();
        desktop->windows = {epidote(7)};
        SetWindowList(desktop);
        const bool refused = step == u"Epidote" ? pus_EpidoteCheck() : RefusedCommandLine({QStringLiteral("qk7")});
        SetWindowList(nullptr);
        QVERIFY(refused);
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().title, QStringLiteral("CustCallH1:Main Sub"));
        QCOMPARE(msgs.Last().text, QStringLiteral("429 : ") + described);
        QVERIFY(desktop->raised.isEmpty());
        return;
    }
    if (step == u"search") {
        // The list makes its messages and its system parameters at each
        // search; one that cannot be made ends the search without a word,
        // and the roster stays in view with what was typed.
        CustCallF1 screen(&cn, QStringLiteral("001"));
        FormDriver d(&screen);
        openCriteria(d);
        d.focus(QStringLiteral("txt_CSkname"));
        d.type(QStringLiteral("ﾀﾅｶ"));
        unmake();
        if (QTest::currentTestFailed()) return;
        d.fkey(1);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(screen.hitList()->ShowRetValue(), -1L);
        QVERIFY(!screen.isHidden());
        QVERIFY(!screen.hitList()->listWindow()->isVisible());
        QCOMPARE(d.text(QStringLiteral("txt_CSkname")), QStringLiteral("ﾀﾅｶ"));
        QVERIFY(entry->calls.isEmpty());

        held.reset();
        d.fkey(1);
        QVERIFY(screen.isHidden());
        QVERIFY(screen.hitList()->listWindow()->isVisible());
        QCOMPARE(msgs.Count(), 0);
        return;
    }
    if (step == u"clean-up") {
        unmake();
        if (QTest::currentTestFailed()) return;
        // The demo shop's stamp says the clean-up has not run yet.
        SysCommon::SysCommonC1 messages;
        DailyCleanup(cn, kDay, QStringLiteral("顧客登録"), messages);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(cn.Query(QStringLiteral("SELECT YOBI_STR1 FROM GBAKCHK WHERE BACKSEQ = 1")).Fields(0).Text(),
                 QStringLiteral("2026/12/13"));
        return;
    }
    if (step == u"inquiry") {
        // This store registers its own customers: the roster opens on 新規.
        cn.Execute(QStringLiteral("UPDATE MSTORE SET CUSTOM_KBN = '1' WHERE STORE_CD = '001'"));
        cn.Execute(QStringLiteral("INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_KNAME, RC_CM_UNIQUE) "
                                  "VALUES ('1000000000001', '001', 'ﾀﾅｶ ｲﾁﾛｳ', 900002)"));
        unmake();
        if (QTest::currentTestFailed()) return;
        CustCallF1 screen(&cn, QStringLiteral("001"));
        FormDriver d(&screen);
        QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("新規"));
        d.focus(QStringLiteral("txt_RCinqNO"));
        d.type(QStringLiteral("1000000000001"));
        msgs.Clear();
        d.fkey(1);
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().title, QStringLiteral("CustCallF1:FuncKeyBar_KeyClick Event"));
        QCOMPARE(msgs.Last().text, QStringLiteral("429 : ") + described);
        QVERIFY(entry->calls.isEmpty());
        QVERIFY(!screen.isHidden());
        QCOMPARE(d.text(QStringLiteral("txt_RCinqNO")), QStringLiteral("1000000000001"));
        // Enter on the kind searches with the kind and the number locked;
        // the failed search gives them back.
        d.focus(QStringLiteral("cmb_Proc"));
        msgs.Clear();
        d.enter();
        QCOMPARE(msgs.Count(), 1);
        QCOMPARE(msgs.Last().title, QStringLiteral("CustCallF1:cmb_Proc_KeyDown Event"));
        QVERIFY(d.child(QStringLiteral("cmb_Proc"))->isEnabled());
        QVERIFY(d.child(QStringLiteral("txt_RCinqNO"))->isEnabled());
        QVERIFY(entry->calls.isEmpty());

        held.reset();
        msgs.Clear();
        d.focus(QStringLiteral("txt_RCinqNO"));
        d.fkey(1);
        QCOMPARE(entry->calls, QStringList{"001|900002|1|1|1000000000001"});
        QVERIFY(msgs.Codes().isEmpty());
        return;
    }
    // At head office without a working store, a revisit search lists the
    // customers; the store master cannot be made when one is chosen.
    officeFixture(cn, QStringLiteral("000"));
    StorePicks picks;
    picks.codes = QStringList{QStringLiteral("000")};
    CustCallF1 screen(&cn, QStringLiteral("000"));
    FormDriver d(&screen);
    d.focus(QStringLiteral("txt_RCinqNO"));
    d.focus(QStringLiteral("cmb_Proc"));
    d.key(Qt::Key_Down);
    QCOMPARE(d.text(QStringLiteral("cmb_Proc")), QStringLiteral("再来"));
    d.focus(QStringLiteral("txt_CSkname"));
    d.type(QStringLiteral("ﾀﾅｶ"));
    d.fkey(1);
    HitListF1* list = screen.hitList()->listWindow();
    QVERIFY(list->isVisible());
    Platform::FlexGrid* g = list->grid();
    tick(list);
    QVERIFY(g->isEnabled());
    int row = -1;
    for (int r = 1; r < g->Rows() && row < 0; ++r)
        if (g->TextMatrix(r, 7) == u"003") row = r;
    QVERIFY(row > 0);
    unmake();
    if (QTest::currentTestFailed()) return;
    msgs.Clear();
    FormDriver l(list);
    g->setRow(row);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(msgs.Codes(), QStringList{"21064"});
    QCOMPARE(msgs.Last().source, QStringLiteral("HitList.HitListF1"));
    QVERIFY(list->isVisible());
    QVERIFY(entry->calls.isEmpty());

    held.reset();
    msgs.Clear();
    g->setRow(row);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(entry->calls, QStringList{"003|900006|2|2|"});
    QVERIFY(msgs.Codes().isEmpty());
    list->close();
}

void tst_CustCall::startBesideEpidote_data()
{
    QTest::addColumn<QList<TopWindow>>("windows");
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QList<quintptr>>("raised");
    const int refused = int(Runtime::StartResult::Refused), started = int(Runtime::StartResult::Started),
              second = int(Runtime::StartResult::SecondInstance);
    QTest::newRow("Epidote open") << QList<TopWindow>{epidote(7)} << false << refused << QStringList{"20088"}
                                  << QList<quintptr>{7};
    QTest::newRow("two Epidote windows") << QList<TopWindow>{epidote(7), epidote(9)} << false << refused
                                         << QStringList{"20088"} << QList<quintptr>{9};
    QTest::newRow("an earlier roster first") << QList<TopWindow>{epidote(7)} << true << second << QStringList{}
                                             << QList<quintptr>{};
    TopWindow hidden = epidote(1), owned = epidote(2), desk = epidote(3), other = epidote(4), noMain = epidote(5);
    hidden.visible = false;
    owned.owned = true;
    desk.className = QStringLiteral("ProgmanMain");
    other.title = QStringLiteral("An Epidote note");
    noMain.className = QStringLiteral("ThunderRT6Form");
    QTest::newRow("look-alikes") << QList<TopWindow>{hidden, owned, desk, other, noMain} << false << started
                                 << QStringList{} << QList<quintptr>{};
}

void tst_CustCall::startBesideEpidote()
{
    QFETCH(QList<TopWindow>, windows);
    QFETCH(bool, earlier);
    QFETCH(int, result);
    QFETCH(QStringList, codes);
    QFETCH(QList<quintptr>, raised);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    auto desktop = std::make_shared<Desktop>();
    SetWindowList(desktop);
    Runtime::ProgramSpec spec = Program();
    spec.name = QStringLiteral("CustCallTest%1").arg(QCoreApplication::applicationPid());
    Runtime::ProgramContext first;
    if (earlier) QCOMPARE(Runtime::StartProgram(spec, first), Runtime::StartResult::Started);
    desktop->windows = windows;
    Runtime::ProgramContext cx;
    QCOMPARE(int(Runtime::StartProgram(spec, cx)), result);
    SetWindowList(nullptr);
    QCOMPARE(msgs.Codes(), codes);
    if (!codes.isEmpty()) QCOMPARE(msgs.Last().title, QStringLiteral("顧客登録"));
    QCOMPARE(desktop->raised, raised);
    QCOMPARE(bool(cx.connection), result == int(Runtime::StartResult::Started));
}

void tst_CustCall::aCommandLineOtherThanTheTokenIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the token") << QStringList{"qk7tw"} << false;
    QTest::newRow("nothing") << QStringList{} << true;
    QTest::newRow("trailing blank") << QStringList{"qk7tw "} << true;
    QTest::newRow("other case") << QStringList{"QK7TW"} << true;
    QTest::newRow("token and more") << QStringList{"qk7tw", "1"} << true;
}

// The menu hands the start token as the whole command line; anything else
// is refused with "9001" titled 顧客登録.
void tst_CustCall::aCommandLineOtherThanTheTokenIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, refused);
    Platform::ScriptedMessageService msgs;
    QCOMPARE(RefusedCommandLine(arguments), refused);
    QCOMPARE(msgs.Codes(), refused ? QStringList{"9001"} : QStringList{});
    if (refused) QCOMPARE(msgs.Last().title, QStringLiteral("顧客登録"));
}

void tst_CustCall::wheelTurnsOnlyTheListTheClerkIsIn_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("at");     // where the clerk is
    QTest::addColumn<QString>("list");
    const struct {
        const char* at;
        const char* list;
    } rows[] = {
        {"txt_CSname", "cmb_Proc"},
        {"txt_CSname", "cmb_Gengou"},
        {"txt_CSname", "cmb_Sex"},
        {"cmb_Proc", "cmb_Sex"},
        {"cmb_Sex", "cmb_Proc"},
    };
    for (const QString& e : ShopTest::engines())
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1: in %2, wheel over %3").arg(e, QLatin1String(r.at), QLatin1String(r.list))))
                << e << QString::fromLatin1(r.at) << QString::fromLatin1(r.list);
}

// The kana typed, the mouse wheel turned over a list the clerk is not in, a
// notch down and a notch up: the processing kind, the era and the sex stay,
// the focus stays, nothing is said; the search lists the same customers and
// the one chosen opens for reference, as the clerk chose.
void tst_CustCall::wheelTurnsOnlyTheListTheClerkIsIn()
{
    QFETCH(QString, engine);
    QFETCH(QString, at);
    QFETCH(QString, list);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    CallScreen call(*db);
    auto& [settings, msgs, entry, reg, screen, d] = call;
    d.focus(QStringLiteral("txt_CSkname"));
    d.type(QStringLiteral("ﾀﾅｶ"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSname")));
    if (at != u"txt_CSname")
        d.focus(at);
    const QStringList lists{"cmb_Proc", "cmb_Gengou", "cmb_Sex"};
    const auto shown = [&] {
        QStringList out;
        for (const QString& name : lists)
            out << d.text(name);
        return out;
    };
    const QStringList before = shown();
    QCOMPARE(before, (QStringList{"参照", "昭和", ""}));
    for (int notches : {-1, 1}) {
        Platform::Testing::TurnWheel(d.child(list), notches);
        QCOMPARE(shown(), before);
        QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
        QCOMPARE(msgs.Codes(), QStringList());
    }
    d.fkey(1);
    QVERIFY(screen.isHidden());
    HitListF1* hits = screen.hitList()->listWindow();
    QVERIFY(hits->isVisible());
    Platform::FlexGrid* g = hits->grid();
    tick(hits);
    QStringList names;
    for (int r = 1; r < g->Rows(); ++r) names << g->TextMatrix(r, 0);
    QCOMPARE(names, (QStringList{"田中　一郎", "田中　健二", "田中　花子", "田中　華子", "田中　優子", "田中村　聡"}));
    FormDriver l(hits);
    g->setRow(3);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(entry->calls, QStringList{"001|900002|2|2|"});
    entry->close(2);
    QVERIFY(msgs.Codes().isEmpty());
}

QTEST_MAIN(tst_CustCall)
#include "tst_custcall.moc"
