// The roster call-up as the slip's customer control uses it, driven with
// keys: the search screen (kana entry, Enter, the birth checks, keys 01,
// 03, 04, 05, 12, the close box), the match list (first customer
// selected, women's rows pink, Enter picks, 12 brings the screen back) and
// the result properties; the other-store searches (head office over the
// dial-up line, a head-office database) with the copy of the picked
// customer; the store choice of a terminal that works for every store.

#include "RosterDownload.h"
#include "RosterFixture.h"
#include "SlipRosterC1.h"
#include "SlipRosterC2.h"
#include "SlipRosterF1.h"
#include "SlipRosterF2.h"
#include "SlipRosterH1.h"
#include "SlipRosterU1.h"

#include "BirthFields.h"
#include "Clock.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterLib.h"
#include "FocusFrame.h"
#include "OleColor.h"
#include "PointerNotingMessages.h"
#include "PropertyBag.h"
#include "ScriptedMessageService.h"
#include "Pyrite.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QtTest>

using namespace SlipRosterLib;
using namespace RosterTest;
using Platform::Testing::FormDriver;

namespace {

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

// The copy from head office answered by the test.
struct Downloads {
    QStringList calls;
    long answer = 0;
    Downloads()
    {
        SetCustomerDownload([this](const QString& store, const QString& key) {
            calls << store + u'|' + key;
            return answer;
        });
    }
    ~Downloads() { SetCustomerDownload({}); }
};

// Every end of a call-up.
struct Ends : QObject {
    QList<qint32> values;
    qint32 replaceWith = -99;
    explicit Ends(SlipRosterC1& c)
    {
        connect(&c, &SlipRosterC1::MainMeiboEnd, this, [this](qint32& v) {
            values << v;
            if (replaceWith != -99) v = replaceWith;
        });
    }
};

void shopRegister(Ado::Connection& cn)
{
    addStore(cn, QStringLiteral("001"), QStringLiteral("本店"));
    addStore(cn, QStringLiteral("002"), QStringLiteral("駅前店"));
    addStore(cn, QStringLiteral("003"), QStringLiteral("北口店"), QStringLiteral("3"));
    addStore(cn, QStringLiteral("004"), QStringLiteral("閉店"), QStringLiteral("0"));
    addCustomer(cn, {1, "001", "ﾀﾅｶ ｲﾁﾛｳ", "田中一郎", 1, "1234", "000000000041", "1970/12/14", 0, 0, "I-1"});
    addCustomer(cn, {2, "001", "ﾀﾅｶ ﾊﾅｺ", "田中花子", 2, "5678", "A-42", "1984/02/29"});
    addCustomer(cn, {3, "001", "ﾀﾅｶ ｼﾞﾛｳ", "田中次郎", 1, "1234", "", "", 2});
    addCustomer(cn, {5, "002", "ﾀﾅｶ ｻﾌﾞﾛｳ", "田中三郎", 1, "1234", "000000000123", ""});
}

SlipRosterF2* listOf(SlipRosterF1* f) { return f->search() ? f->search()->listWindow() : nullptr; }

QColor rowColour(Platform::FlexGrid* g, int row, int col)
{
    g->setRow(row);
    g->setCol(col);
    return g->CellBackColor();
}

// The alignment of each cell of a row, columns 0 to 6, as digits.
QString rowAlignments(Platform::FlexGrid* g, int row)
{
    QString out;
    for (int c = 0; c <= 6; ++c) {
        g->setRow(row);
        g->setCol(c);
        out += QString::number(g->CellAlignment());
    }
    return out;
}

// The width a grid cell needs to show its text whole, margins included.
int cellNeeds(Platform::FlexGrid* g, int row, int col)
{
    QStyleOptionViewItem opt;
    opt.initFrom(g);
    opt.font = g->font();
    return g->itemDelegate()->sizeHint(opt, g->model()->index(row, col)).width();
}

// Whether a text box shows text whole: the text and the box's own margins
// fit inside it.
bool showsWhole(const QLineEdit* box, const QString& text)
{
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins m = box->textMargins();
    return box->fontMetrics().horizontalAdvance(text) + 2 * 2 + 2 * frame + m.left() + m.right() <= box->width();
}

// Whether a key of the bar shows the name of its caption on one line.
bool keyShowsWhole(Platform::FuncKeyBar* bar, int key)
{
    auto* b = bar->findChild<QPushButton*>(QStringLiteral("cmd_Func%1").arg(key, 2, 10, QLatin1Char('0')));
    const QString name = bar->ButtonCaption(key).section(u' ', 1);
    QStyleOptionButton opt;
    opt.initFrom(b);
    const int needs =
        b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, QSize(b->fontMetrics().horizontalAdvance(name), 1), b).width();
    return needs <= b->width();
}

// Whether the focus frame stands round a field of the screen.
bool framed(QWidget* screen, QWidget* field)
{
    const QImage image = screen->grab().toImage();
    const QPoint at = field->mapTo(screen, QPoint(0, 0));
    return image.pixelColor(at + QPoint(1, field->height() / 2)) == Platform::FocusFrameColor()
        && image.pixelColor(at + QPoint(field->width() / 2, 1)) == Platform::FocusFrameColor();
}

} // namespace

class tst_SlipRoster : public QObject {
    Q_OBJECT
private slots:
    void init() { Common::Clock::Set(QDateTime(QDate(2026, 12, 14), QTime(10, 0))); }
    void cleanup()
    {
        Common::Clock::Reset();
        State().pick = RosterPick{};
    }
    void startUpAnswersThree();
    void unreachableDatabaseShowsNothing();
    void theConnectionKeepsTheProviderTimeout();
    void searchByKanaAndPickWithEnter_data() { ShopTest::addEngineRows(); }
    void searchByKanaAndPickWithEnter();
    void keysEndTheCallUp_data();
    void keysEndTheCallUp();
    void listClosedByTwelveBringsTheScreenBack();
    void birthChecks_data();
    void birthChecks();
    void searchTakesTheBirthFieldsAsTyped_data();
    void searchTakesTheBirthFieldsAsTyped();
    void customerNumberMode();
    void fieldsEnteredByAClick_data();
    void fieldsEnteredByAClick();
    void nothingEntered();
    void areaNamesWithoutOtherStoreSearch();
    void otherStoresOverTheLine_data() { ShopTest::addEngineRows(); }
    void otherStoresOverTheLine();
    void otherStoresOnHeadOfficeDatabase();
    void componentsThatCannotBeMade_data();
    void componentsThatCannotBeMade();
    void databaseErrorBoxesHoldTheConnectionsErrors_data();
    void databaseErrorBoxesHoldTheConnectionsErrors();
    void storeChoiceMode();
    void storeListOpensOnTheOwnStore();
    void captionedLabel();
    void callUpAsTheClerkMeetsIt_data();
    void callUpAsTheClerkMeetsIt();
    void screenshot();
    void wheelTurnsOnlyTheEraTheClerkIsIn_data();
    void wheelTurnsOnlyTheEraTheClerkIsIn();
};

void tst_SlipRoster::startUpAnswersThree()
{
    SlipRosterC1 roster;
    Ends ends(roster);
    QCOMPARE(roster.Main_Meibo(5, 1), 3);
    QCOMPARE(State().pulg_RetValue, 3);
    QVERIFY(ends.values.isEmpty());
    QVERIFY(!roster.searchScreen());
    QCOMPARE(roster.CUSTOM_MEI(), QString());
    QCOMPARE(roster.AGE(), qint16(0));
    QVERIFY(roster.UniqueKey().isNull());
}

void tst_SlipRoster::unreachableDatabaseShowsNothing()
{
    ShopTest::TestSettings settings(QStringLiteral("Provider=PostgreSQL;host=127.0.0.1 port=1 dbname=none connect_timeout=2"));
    Platform::ScriptedMessageService msgs;
    SlipRosterC1 roster;
    Ends ends(roster);
    QCOMPARE(roster.Main_Meibo2(), 0);
    QCOMPARE(msgs.Codes(), QStringList{"11004"});
    QCOMPARE(msgs.Last().source, QStringLiteral("SlipRosterH1.PufDBconnect"));
    QVERIFY(!roster.searchScreen() || !roster.searchScreen()->isVisible());
    QVERIFY(ends.values.isEmpty());
}

// The call-up's connection sets no command time-out of its own: the
// provider's 30 seconds stay.
void tst_SlipRoster::theConnectionKeepsTheProviderTimeout()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    QCOMPARE(PufDBconnect(), 0);
    QVERIFY(State().puob_Connection);
    QCOMPARE(State().puob_Connection->CommandTimeout, 30);
    PusDBclose();
    QCOMPARE(msgs.Count(), 0);
}

// Kana typed full width becomes the register's half width on Enter; 03
// lists the store's live customers (first selected, the woman's row pink),
// Enter on the second picks her: the call-up ends with 0 and the result
// properties hold her row.
void tst_SlipRoster::searchByKanaAndPickWithEnter()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    shopRegister(db->connection());
    SlipRosterC1 roster;
    Ends ends(roster);
    roster.setBusinesCd(QStringLiteral("01"));
    QCOMPARE(roster.Main_Meibo2(), 0);
    SlipRosterF1* f = roster.searchScreen();
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("伝票入力"));
    QCOMPARE(f->findChild<Platform::FuncKeyBar*>(QStringLiteral("FuncKeyBar")), f->keyBar());
    QCOMPARE(f->keyHandlerName(), QStringLiteral("FuncKeyBar_KeyClick"));
    // The bar's title is the business title; its processing title is empty.
    QCOMPARE(f->keyBar()->gyoumu(), kTitle);
    QCOMPARE(f->keyBar()->syori(), QString());
    QCOMPARE(f->tenpoMode(), 1);
    FormDriver d(f);
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSkname")));
    d.commit(QStringLiteral("タナカ"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSkname")), QStringLiteral("ﾀﾅｶ"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSbCode")));
    QVERIFY(!f->keyBar()->ButtonEnabled(4));
    QVERIFY(f->keyBar()->ButtonEnabled(5));
    d.fkey(3);
    QVERIFY(msgs.Codes().isEmpty());
    QCOMPARE(State().pulg_RetValue, 0);
    QVERIFY(!f->isVisible());
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->keyBar()->gyoumu(), QStringLiteral("該当者一覧"));
    QCOMPARE(list->keyBar()->syori(), QString());
    QCOMPARE(list->findChild<Platform::FuncKeyBar*>(QStringLiteral("FuncKeyBar")), list->keyBar());
    QCOMPARE(list->keyHandlerName(), QStringLiteral("FuncKeyBar_KeyClick"));
    Platform::FlexGrid* g = list->grid();
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(g->TextMatrix(0, 6), QStringLiteral("店舗名称"));
    QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("田中一郎"));
    QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("昭和45年12月14日"));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("56"));
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("女性"));
    QCOMPARE(g->TextMatrix(2, 5), QString());
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->RowSel(), 1);
    QCOMPARE(g->width(), Platform::TwipsToPixels(13080));
    QCOMPARE(rowColour(g, 2, 0), Platform::OleColor(0xE6EAFF));
    QCOMPARE(rowColour(g, 2, 6), Platform::OleColor(0xE6EAFF));
    QCOMPARE(rowColour(g, 1, 0), Platform::OleColor(0xFFFFFF));
    // Headings: the name left, the others centred, all at the bottom; the
    // sex, birthday and customer number centred in the rows.
    // (9: the grid's general rule.)
    QCOMPARE(rowAlignments(g, 0), QStringLiteral("2555555"));
    QCOMPARE(rowAlignments(g, 1), QStringLiteral("9494949"));

    FormDriver l(list);
    g->setRow(2);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(ends.values, QList<qint32>{0});
    QVERIFY(!list->isVisible());
    QVERIFY(!f->isVisible());
    QCOMPARE(roster.CUSTOM_MEI(), QStringLiteral("田中花子"));
    QCOMPARE(roster.SEX(), QStringLiteral("2"));
    QCOMPARE(roster.HOME_TEL(), QStringLiteral("03-0000-0002"));
    QCOMPARE(roster.BIRTH_DT(), QStringLiteral("昭和59年02月29日"));
    QCOMPARE(roster.AGE(), qint16(42));
    QCOMPARE(roster.CUSTOMER_NO(), QString());
    QCOMPARE(roster.STORE_NM(), QStringLiteral("本店"));
    QCOMPARE(roster.STORE_NO(), QStringLiteral("001"));
    QCOMPARE(roster.INQ_NO(), QString());
    QCOMPARE(roster.KANA_MEI(), QStringLiteral("ﾀﾅｶ ﾊﾅｺ"));
    QCOMPARE(roster.CONNECT_TEL(), QStringLiteral("090-2"));
    QCOMPARE(roster.UniqKey(), 2.0);
    QCOMPARE(roster.UniqueKey().value(), qint64(2));
    // Another object of the program reads the same customer.
    SlipRosterC1 other;
    QCOMPARE(other.KANA_MEI(), QStringLiteral("ﾀﾅｶ ﾊﾅｺ"));
    QVERIFY(!State().puob_Connection);

    // A second call-up starts cleared, on a new connection.
    QCOMPARE(roster.Main_Meibo2(), 0);
    QVERIFY(f->isVisible());
    QCOMPARE(d.text(QStringLiteral("txt_CSkname")), QString());
    QVERIFY(State().puob_Connection);
    d.fkey(12);
    QCOMPARE(ends.values, (QList<qint32>{0, 2}));
    QCOMPARE(roster.CUSTOM_MEI(), QStringLiteral("田中花子"));
}

void tst_SlipRoster::keysEndTheCallUp_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<qint32>("result");
    QTest::newRow("01 new customer") << "f1" << 1;
    QTest::newRow("12 end") << "f12" << 2;
    QTest::newRow("close box") << "close" << 2;
}

void tst_SlipRoster::keysEndTheCallUp()
{
    QFETCH(QString, how);
    QFETCH(qint32, result);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    SlipRosterC1 roster;
    Ends ends(roster);
    ends.replaceWith = 7;
    roster.Main_Meibo2();
    FormDriver d(roster.searchScreen());
    if (how == u"f1") d.fkey(1);
    else if (how == u"f12") d.fkey(12);
    else roster.searchScreen()->close();
    QCOMPARE(ends.values, QList<qint32>{result});
    // The handler's change is the library's result code.
    QCOMPARE(State().pulg_RetValue, 7);
    QVERIFY(!roster.searchScreen()->isVisible());
    // 04 does nothing in shop mode.
    roster.Main_Meibo2();
    d.fkey(4);
    QCOMPARE(ends.values.size(), 1);
    QVERIFY(msgs.Codes().isEmpty());
    d.fkey(12);
}

// The list closed with 12 brings the screen back with what was entered;
// the call-up goes on.
void tst_SlipRoster::listClosedByTwelveBringsTheScreenBack()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    shopRegister(db->connection());
    SlipRosterC1 roster;
    Ends ends(roster);
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    d.focus(QStringLiteral("txt_CStelCD"));
    d.type(QStringLiteral("1234"));
    d.enter();  // Enter on the telephone searches outside customer-number mode
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->grid()->Rows(), 2);
    FormDriver l(list);
    l.fkey(12);
    QVERIFY(ends.values.isEmpty());
    QCOMPARE(State().pulg_RetValue, 2);
    QVERIFY(f->isVisible());
    QCOMPARE(d.text(QStringLiteral("txt_CStelCD")), QStringLiteral("1234"));
    // Nothing matches: 21034, the screen stays.
    d.focus(QStringLiteral("txt_CStelCD"));
    d.key(Qt::Key_Backspace);
    d.type(QStringLiteral("0"));
    d.fkey(3);
    QCOMPARE(msgs.Codes(), QStringList{"21034"});
    QCOMPARE(msgs.Last().title, QStringLiteral("SlipRosterC2.Show Method"));
    QCOMPARE(State().pulg_RetValue, -1);
    QVERIFY(f->isVisible());
    d.fkey(12);
    QCOMPARE(ends.values, QList<qint32>{2});
}

void tst_SlipRoster::birthChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");
    QTest::newRow("29 February") << "txt_CSbCode" << "" << "0229" << "02月29日" << true;
    QTest::newRow("30 February") << "txt_CSbCode" << "" << "0230" << "02月30日" << false;
    QTest::newRow("month 1, no day") << "txt_CSbCode" << "" << "1" << "1_月__日" << false;
    QTest::newRow("平成31年04月30日") << "txt_CSbDate" << "平成" << "310430" << "31年04月30日" << true;
    QTest::newRow("令和01年05月01日") << "txt_CSbDate" << "令和" << "010501" << "01年05月01日" << true;
    QTest::newRow("平成31年05月01日") << "txt_CSbDate" << "平成" << "310501" << "31年05月01日" << false;
}

void tst_SlipRoster::birthChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, era);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, valid);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    SlipRosterC1 roster;
    roster.Main_Meibo2();
    FormDriver d(roster.searchScreen());
    if (!era.isEmpty()) d.child<QComboBox>(QStringLiteral("cmb_Gengou"))->setCurrentText(era);
    d.focus(field);
    d.key(Qt::Key_Home);
    d.type(typed);
    QCOMPARE(d.child<QLineEdit>(field)->displayText(), shown);
    d.enter();
    if (valid) {
        QVERIFY(msgs.Codes().isEmpty());
        QVERIFY(!d.hasFocus(field));
    } else {
        QCOMPARE(msgs.Codes(), QStringList{"21001"});
        QCOMPARE(msgs.Last().title, kTitle);
        QVERIFY(d.hasFocus(field));
        QCOMPARE(d.child<QLineEdit>(field)->selectedText(), d.child<QLineEdit>(field)->displayText());
    }
    d.fkey(12);
}

void tst_SlipRoster::fieldsEnteredByAClick_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");    // before the focus leaves; empty: no selection rule
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("retyped");  // after the click
    QTest::addColumn<QString>("reshown");
    QTest::addColumn<bool>("inputMethod");
    QTest::newRow("birth month and day") << "txt_CSbCode" << "0315" << "03月15日" << "0401" << "04月01日" << true;
    QTest::newRow("birth date") << "txt_CSbDate" << "450315" << "45年03月15日" << "470401" << "47年04月01日" << true;
    QTest::newRow("kana name") << "txt_CSkname" << "" << "" << "" << "" << true;
    QTest::newRow("telephone digits") << "txt_CStelCD" << "" << "" << "" << "" << false;
    QTest::newRow("customer number") << "txt_CSidCD" << "" << "" << "" << "" << false;
}

// The clerk clicks into a field after the focus was elsewhere: the two
// masked fields select their whole text, so that what is typed replaces
// it, as when they are entered by the keys; the telephone digits and the
// customer number keep the input method off, the kana name keeps it on.
void tst_SlipRoster::fieldsEnteredByAClick()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, retyped);
    QFETCH(QString, reshown);
    QFETCH(bool, inputMethod);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), QString(), QStringLiteral("1"), QStringLiteral("000011"));
    Platform::ScriptedMessageService msgs;
    SlipRosterC1 roster;
    roster.setBusinesCd(QStringLiteral("01"));
    roster.Main_Meibo2();
    FormDriver d(roster.searchScreen());
    if (!typed.isEmpty()) {
        d.focus(field);
        d.key(Qt::Key_Home);
        d.type(typed);
    }
    d.focus(field == u"txt_CSkname" ? QStringLiteral("txt_CStelCD") : QStringLiteral("txt_CSkname"));
    d.click(field);
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    if (!typed.isEmpty()) {
        QCOMPARE(d.child<QLineEdit>(field)->selectedText(), shown);
        d.type(retyped);
        QCOMPARE(d.child<QLineEdit>(field)->displayText(), reshown);
    }
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QApplication::focusObject(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_SlipRoster::searchTakesTheBirthFieldsAsTyped_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("era");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("found");        // -1: refused as its Enter refuses it
    QTest::addColumn<QString>("emptied");  // how the clerk emptied the field held before; empty: it held nothing
    QTest::addColumn<QString>("how");      // "03"; "telephone": Enter there, reached by a click; "05" other stores
    QTest::addColumn<QString>("first");    // the first customer listed
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* tag, const char* field, const char* era, const char* typed, int found,
                       const char* emptied = "", const char* how = "03", const char* first = "田中一郎") {
            QTest::newRow(qPrintable(e + u':' + QString::fromUtf8(tag)))
                << e << QString::fromLatin1(field) << QString::fromUtf8(era) << QString::fromLatin1(typed) << found
                << QString::fromLatin1(emptied) << QString::fromLatin1(how) << QString::fromUtf8(first);
        };
        row("12月14日", "txt_CSbCode", "", "1214", 1);
        row("13月45日", "txt_CSbCode", "", "1345", 0);
        row("1_月__日", "txt_CSbCode", "", "1", 0);
        row("昭和45年12月14日", "txt_CSbDate", "昭和", "451214", 1);
        row("昭和45年13月40日", "txt_CSbDate", "昭和", "451340", 0);
        row("昭和45年02月30日", "txt_CSbDate", "昭和", "450230", 0);
        // Past the end of its era: the same day of the next era.
        row("平成31年05月01日", "txt_CSbDate", "平成", "310501", 1, "", "03", "田中玲");
        row("平成31年05月01日, Enter in the telephone", "txt_CSbDate", "平成", "310501", 1, "", "telephone", "田中玲");
        row("13月45日, Enter in the telephone", "txt_CSbCode", "", "1345", 0, "", "telephone");
        // The other-store search takes only what their Enter takes.
        row("13月45日, key 05", "txt_CSbCode", "", "1345", -1, "", "05");
        row("平成31年05月01日, key 05", "txt_CSbDate", "平成", "310501", -1, "", "05");
        row("12月14日 after Backspace", "txt_CSbCode", "", "1214", 1, "Backspace");
        row("12月14日 after Delete", "txt_CSbCode", "", "1214", 1, "Delete");
        row("昭和45年12月14日 after Ctrl+X", "txt_CSbDate", "昭和", "451214", 1, "Ctrl+X");
        row("昭和45年12月14日 after menu cut", "txt_CSbDate", "昭和", "451214", 1, "menu cut");
    }
}

// The search with a birth field typed but not confirmed with Enter (key
// 03, or Enter in the telephone after a click there) searches for what
// stands in it: no check, no message 21001; a month-day or a date that
// cannot be finds nobody (21034), not even the customers without a birth
// date, and an era year past its era finds the customer born on that day
// of the next era. The other-store search (05) refuses such a field as its
// Enter does (21001, the field's text selected). A field the clerk emptied
// by keys takes what is typed next whole.
void tst_SlipRoster::searchTakesTheBirthFieldsAsTyped()
{
    QFETCH(QString, field);
    QFETCH(QString, era);
    QFETCH(QString, typed);
    QFETCH(int, found);
    QFETCH(QString, emptied);
    QFETCH(QString, how);
    QFETCH(QString, first);
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    shopRegister(db->connection());
    // Born on the first day of 令和.
    addCustomer(db->connection(), {6, "001", "ﾀﾅｶ ﾚｲ", "田中玲", 2, "1234", "", "2019/05/01"});
    SlipRosterC1 roster;
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    if (!era.isEmpty()) d.child<QComboBox>(QStringLiteral("cmb_Gengou"))->setCurrentText(era);
    d.focus(field);
    d.key(Qt::Key_Home);
    if (!emptied.isEmpty()) {
        // The field held a date the clerk took away by keys: the caret is
        // at its first place, with no Home of the clerk's.
        d.type(field == u"txt_CSbCode" ? QStringLiteral("0101") : QStringLiteral("010101"));
        ShopTest::EmptyByKeys(d, d.child<QLineEdit>(field), emptied);
        if (QTest::currentTestFailed()) return;
    }
    d.type(typed);
    const QString shown = d.child<QLineEdit>(field)->displayText();
    if (how == u"telephone") {
        d.click(QStringLiteral("txt_CStelCD"));
        d.type(QStringLiteral("1234"));
        d.enter();
    } else {
        d.fkey(how.toInt());
    }
    SlipRosterF2* list = listOf(f);
    if (found > 0) {
        QVERIFY(msgs.Codes().isEmpty());
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->grid()->Rows(), 1 + found);
        QCOMPARE(list->grid()->TextMatrix(1, 0), first);
        FormDriver(list, false).fkey(12);
    } else if (found == 0) {
        QCOMPARE(msgs.Codes(), QStringList{"21034"});
        QCOMPARE(State().pulg_RetValue, -1);
        QVERIFY(!list || !list->isVisible());
    } else {
        QCOMPARE(msgs.Codes(), QStringList{"21001"});
        QCOMPARE(msgs.Last().title, kTitle);
        QVERIFY(!list || !list->isVisible());
        QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
        QCOMPARE(d.child<QLineEdit>(field)->selectedText(), shown);
    }
    QVERIFY(f->isVisible());
    QCOMPARE(d.child<QLineEdit>(field)->displayText(), shown);
    d.fkey(12);
}

// Company 000011 with business 01: the customer number shows; Enter on the
// telephone moves to it, and 123 with Enter reads 000000000123 and finds
// the customer in any store.
void tst_SlipRoster::customerNumberMode()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), QString(), QStringLiteral("1"), QStringLiteral("000011"));
    Platform::ScriptedMessageService msgs;
    shopRegister(db->connection());
    SlipRosterC1 roster;
    roster.setBusinesCd(QStringLiteral("01"));
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    QVERIFY(d.child(QStringLiteral("txt_CSidCD"))->isVisible());
    QVERIFY(d.child(QStringLiteral("lblItem_4"))->isVisible());
    d.focus(QStringLiteral("txt_CStelCD"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_CSidCD")));
    d.type(QStringLiteral("123"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CSidCD")), QStringLiteral("000000000123"));
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->grid()->TextMatrix(1, 13), QStringLiteral("5"));
    FormDriver(list, false).fkey(12);
    // Key 05 with only a customer number: nothing, no message.
    d.fkey(5);
    QVERIFY(msgs.Codes().isEmpty());
    QVERIFY(f->isVisible());
    d.fkey(12);

    // Another business: no customer number.
    roster.setBusinesCd(QStringLiteral("03"));
    roster.Main_Meibo2();
    QVERIFY(!d.child(QStringLiteral("txt_CSidCD"))->isVisible());
    d.fkey(12);
}

void tst_SlipRoster::nothingEntered()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    SlipRosterC1 roster;
    roster.Main_Meibo2();
    FormDriver d(roster.searchScreen());
    d.fkey(3);
    d.fkey(5);
    QCOMPARE(msgs.Codes(), (QStringList{"31201", "31201"}));
    QCOMPARE(msgs.Last().title, kTitle);
    d.fkey(12);
}

// Parameter 1200 "1": key 05 has no caption and does nothing; the list
// names areas.
void tst_SlipRoster::areaNamesWithoutOtherStoreSearch()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    shopRegister(db->connection());
    setParameter(db->connection(), 1200, QStringLiteral("1"));
    SlipRosterC1 roster;
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    QCOMPARE(f->keyBar()->ButtonCaption(5), QString());
    QVERIFY(!f->keyBar()->ButtonEnabled(5));
    d.fkey(5);
    QVERIFY(msgs.Codes().isEmpty());
    d.commit(QStringLiteral("ﾀﾅｶ"));
    d.fkey(3);
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->grid()->TextMatrix(0, 6), QStringLiteral("地区名称"));
    FormDriver(list, false).fkey(12);
    FormDriver(f).fkey(12);
}

// A store terminal (area 1) searches another store at head office over the
// dial-up line; the customer picked is copied into the store first.
void tst_SlipRoster::otherStoresOverTheLine()
{
    SHOP_TEST_DB(local);
    auto honbu = ShopTest::TestDb::forEngine(engine);
    ShopTest::TestSettings settings(local->connectionString(), honbu->connectionString());
    Platform::ScriptedMessageService msgs;
    StorePicks picks;
    Downloads downloads;
    addStore(local->connection(), QStringLiteral("001"), QStringLiteral("本店"));
    addStore(local->connection(), QStringLiteral("002"), QStringLiteral("駅前店"));
    addStore(local->connection(), QStringLiteral("004"), QStringLiteral("閉店"), QStringLiteral("0"));
    shopRegister(honbu->connection());
    addCustomer(honbu->connection(), {12, "002", "ﾀﾅｶ ｵﾌﾞﾗｲｴﾝ", "O'Brien 花子", 2, "", "", ""});
    SlipRosterC1 roster;
    Ends ends(roster);
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    d.commit(QStringLiteral("ﾀﾅｶ"));
    picks.codes << QStringLiteral("002");
    d.fkey(5);
    QVERIFY(msgs.Codes().isEmpty());
    QCOMPARE(State().puin_TaTenFlg, qint16(1));
    QCOMPARE(State().puin_DialUp, qint16(1));
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    Platform::FlexGrid* g = list->grid();
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("O'Brien 花子"));
    QCOMPARE(g->TextMatrix(1, 3), QString());
    QCOMPARE(g->TextMatrix(1, 4), QString());
    FormDriver l(list);
    l.focus(QStringLiteral("grdGaitou"));
    l.enter();
    QCOMPARE(downloads.calls, QStringList{"002|12"});
    QCOMPARE(State().puin_DialUp, qint16(0));
    QCOMPARE(ends.values, QList<qint32>{0});
    QCOMPARE(roster.CUSTOM_MEI(), QStringLiteral("O'Brien 花子"));
    QCOMPARE(roster.BIRTH_DT(), QString());
    QCOMPARE(roster.AGE(), qint16(0));

    // A copy that fails closes the list with -1 and brings the screen back.
    roster.Main_Meibo2();
    FormDriver again(f);
    again.commit(QStringLiteral("ﾀﾅｶ"));
    picks.codes << QStringLiteral("002");
    again.fkey(5);
    QVERIFY(listOf(f)->isVisible());
    downloads.answer = -1;
    FormDriver(listOf(f)).enter();
    QCOMPARE(downloads.calls.size(), 2);
    QCOMPARE(State().pulg_RetValue, -1);
    QVERIFY(f->isVisible());
    QCOMPARE(ends.values, QList<qint32>{0});
    // The own store and the store without customers are refused.
    FormDriver back(f);
    picks.codes << QStringLiteral("001") << QStringLiteral("004");
    back.fkey(5);
    back.fkey(5);
    QCOMPARE(msgs.Codes(), (QStringList{"21065", "51191"}));
    back.fkey(12);
}

void tst_SlipRoster::componentsThatCannotBeMade_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    QTest::addColumn<QString>("step");
    const QString cannot = QStringLiteral("オブジェクトを作成できません。");
    QTest::newRow("messages") << "SysCommon.SysCommonC1" << cannot << "load";
    QTest::newRow("store master made nothing") << "MasterLib.MasterLibC2" << QString() << "load";
    QTest::newRow("system parameters") << "SysCommon.SysCommonC2" << cannot << "load";
    QTest::newRow("system parameters made nothing") << "SysCommon.SysCommonC2" << QString() << "load";
    QTest::newRow("dial-up line") << Outside::kPyriteC1 << cannot << "line";
    QTest::newRow("dial-up line made nothing") << Outside::kPyriteC1 << QString() << "line";
}

// The components the call-up makes by their names: its messages, the store
// master and the system parameters as the screen loads, the dial-up line
// for a store terminal's search of another store. One that cannot be made
// (its creator fails, or makes nothing):
// - load: the call-up raises to its caller, named on the first line, and
//   shows no screen and no box;
// - line: the search ends with "21064" (the connection's errors, none
//   here), without a list or a copy; the screen stays with what was typed,
//   and its result is -1.
// With the component back the same call-up goes through.
void tst_SlipRoster::componentsThatCannotBeMade()
{
    QFETCH(QString, progId);
    QFETCH(QString, cause);
    QFETCH(QString, step);
    auto local = ShopTest::TestDb::sqlite();
    auto honbu = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(local->connectionString(), honbu->connectionString());
    Platform::ScriptedMessageService msgs;
    StorePicks picks;
    Downloads downloads;
    addStore(local->connection(), QStringLiteral("001"), QStringLiteral("本店"));
    addStore(local->connection(), QStringLiteral("002"), QStringLiteral("駅前店"));
    shopRegister(honbu->connection());
    Outside::RegisterPyrite();
    std::shared_ptr<void> unmade = progId == u"SysCommon.SysCommonC1"
                                       ? ShopTest::Unmakeable<SysCommon::SysCommonC1>(progId, cause)
                                   : progId == u"SysCommon.SysCommonC2"
                                       ? ShopTest::Unmakeable<SysCommon::SysCommonC2>(progId, cause)
                                   : progId == u"MasterLib.MasterLibC2"
                                       ? ShopTest::Unmakeable<Outside::MasterLibC2>(progId, cause)
                                       : nullptr;
    SlipRosterC1 roster;
    Ends ends(roster);
    if (step == u"load") {
        const auto raised = ShopTest::Raised([&] { roster.Main_Meibo2(); });
        QVERIFY(raised);
        QCOMPARE(raised->Number(), 429L);
        QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
        QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(progId, cause));
        QVERIFY(!roster.searchScreen() || !roster.searchScreen()->isVisible());
        QCOMPARE(msgs.Count(), 0);
        unmade.reset();
        QCOMPARE(roster.Main_Meibo2(), 0);
        QVERIFY(roster.searchScreen()->isVisible());
        FormDriver(roster.searchScreen()).fkey(12);
        QCOMPARE(msgs.Count(), 0);
        return;
    }
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    d.commit(QStringLiteral("ﾀﾅｶ"));
    unmade = ShopTest::Unmakeable<Outside::PyriteC1>(progId, cause);
    picks.codes << QStringLiteral("002");
    d.fkey(5);
    QCOMPARE(msgs.Codes(), QStringList{"21064"});
    QCOMPARE(msgs.Last().text, QStringLiteral("顧客データの検索に失敗しました。"));
    QCOMPARE(State().pulg_RetValue, -1);
    QCOMPARE(State().puin_DialUp, qint16(0));
    QVERIFY(!listOf(f) || !listOf(f)->isVisible());
    QVERIFY(f->isVisible());
    QCOMPARE(d.text(QStringLiteral("txt_CSkname")), QStringLiteral("ﾀﾅｶ"));
    QVERIFY(downloads.calls.isEmpty());
    QVERIFY(ends.values.isEmpty());

    unmade.reset();
    msgs.Clear();
    picks.codes << QStringLiteral("002");
    d.fkey(5);
    QVERIFY(listOf(f) && listOf(f)->isVisible());
    QVERIFY(msgs.Codes().isEmpty());
    FormDriver(listOf(f), false).fkey(12);
    FormDriver(f).fkey(12);
}

// The boxes of a failed read hold the message and the connection's own
// errors, never the failure caught besides them, also after head office
// could not be reached: a parameter 1200 that is no number ends the fill
// with 21064 alone; a head-office code that cannot be read gives 21604 with
// the database's errors.
void tst_SlipRoster::databaseErrorBoxesHoldTheConnectionsErrors_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("failure");
    for (const QString& e : ShopTest::engines())
        for (const char* failure : {"fill", "fill after head office unreachable", "head-office code"})
            QTest::newRow(qPrintable(e + u':' + QLatin1String(failure))) << e << QString::fromLatin1(failure);
}

void tst_SlipRoster::databaseErrorBoxesHoldTheConnectionsErrors()
{
    QFETCH(QString, failure);
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const bool unreachable = failure == u"fill after head office unreachable";
    ShopTest::TestSettings settings(db->connectionString(),
                                    unreachable ? QStringLiteral("Provider=PostgreSQL;host=127.0.0.1 port=1 dbname=none connect_timeout=2")
                                                : QString());
    Platform::ScriptedMessageService msgs;
    StorePicks picks;
    shopRegister(cn);
    // A line that comes up while head office's database does not answer.
    struct LineUp : Outside::PyriteC1 {
        qint32 DialUp(qint16& reason) override
        {
            reason = 0;
            return 0;
        }
        void HangUp() override {}
    };
    std::unique_ptr<Outside::ScopedRegistration<Outside::PyriteC1>> line;
    if (unreachable)
        line = std::make_unique<Outside::ScopedRegistration<Outside::PyriteC1>>(
            Outside::kPyriteC1, [] { return std::make_shared<LineUp>(); });
    QStringList codes;
    if (failure == u"head-office code") {
        // A terminal for every store chooses store 003, whose customers
        // head office keeps under another store.
        setParameter(cn, 1110, QStringLiteral("001"));
        cn.Execute(QStringLiteral("DROP TABLE CMANAGE"));
        picks.codes << QStringLiteral("003");
        codes << QStringLiteral("21604");
    } else {
        setParameter(cn, 1200, QStringLiteral("x"));
    }
    SlipRosterC1 roster;
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    if (failure != u"head-office code") {
        d.commit(QStringLiteral("ﾀﾅｶ"));
        if (unreachable) {
            picks.codes << QStringLiteral("002");
            d.fkey(5);
            codes << QStringLiteral("11004");
            QCOMPARE(msgs.Codes(), codes);
        }
        d.fkey(3);
        codes << QStringLiteral("21064") << QStringLiteral("21034");
    }
    QCOMPARE(msgs.Codes(), codes);
    const Platform::MessageRequest box = msgs.Shown().value(
        codes.indexOf(failure == u"head-office code" ? QStringLiteral("21604") : QStringLiteral("21064")));
    if (failure == u"head-office code") {
        const QStringList parts = box.text.split(QStringLiteral("\n\n"));
        QCOMPARE(parts.value(0), QStringLiteral("本部コードの読み込みに失敗しました。"));
        QCOMPARE(parts.size(), 2);
        for (const QString& line : parts.value(1).split(u'\n'))
            QVERIFY2(QRegularExpression(QStringLiteral("^-?\\d+ : .+")).match(line).hasMatch(), qPrintable(box.text));
        QCOMPARE(f->kensakuTenpo(), QStringLiteral("003"));
    } else {
        QCOMPARE(box.text, QStringLiteral("顧客データの検索に失敗しました。"));
    }
    QVERIFY(f->isVisible());
    d.fkey(12);
}

// A terminal on head office's database (area 2): the other-store search
// lists every store but the own; the pick copies nothing when the screen
// is in store-choice mode.
void tst_SlipRoster::otherStoresOnHeadOfficeDatabase()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(QString(), db->connectionString(), QStringLiteral("2"));
    Platform::ScriptedMessageService msgs;
    StorePicks picks;
    Downloads downloads;
    shopRegister(db->connection());
    SlipRosterC1 roster;
    Ends ends(roster);
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    d.commit(QStringLiteral("ﾀﾅｶ"));
    picks.codes << QString();  // no store chosen: all other stores (22003 accepted)
    d.fkey(5);
    QCOMPARE(msgs.Codes(), QStringList{"22003"});
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->grid()->Rows(), 2);
    QCOMPARE(list->grid()->TextMatrix(1, 7), QStringLiteral("002"));
    FormDriver(list).enter();
    QCOMPARE(downloads.calls, QStringList{"002|5"});
    QCOMPARE(ends.values, QList<qint32>{0});

    // Declining the question: no search, the screen stays.
    roster.Main_Meibo2();
    FormDriver again(f);
    again.commit(QStringLiteral("ﾀﾅｶ"));
    picks.codes << QString();
    msgs.QueueAnswer(Platform::vbCancel);
    again.fkey(5);
    QCOMPARE(msgs.Codes(), (QStringList{"22003", "22003"}));
    QVERIFY(f->isVisible());
    QVERIFY(!listOf(f)->isVisible());
    again.fkey(12);
}

// A terminal working for every store (parameter 1110 is its own code):
// the first focus chooses the store searched; a store whose customers
// head-office store 002 holds is searched as 002.
void tst_SlipRoster::storeChoiceMode()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    StorePicks picks;
    Ado::Connection& cn = db->connection();
    shopRegister(cn);
    setParameter(cn, 1110, QStringLiteral("001"));
    cn.Execute(QStringLiteral("INSERT INTO CMANAGE (MANAGE_STORE_NO, MANAGE_HONBU_CD) VALUES ('003', '002')"));
    picks.codes << QStringLiteral("003");
    SlipRosterC1 roster;
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    QCOMPARE(f->tenpoMode(), 2);
    QCOMPARE(f->kensakuTenpo(), QStringLiteral("002"));
    QCOMPARE(f->keyBar()->TenpoName(), QStringLiteral("駅前店"));
    QVERIFY(f->keyBar()->ButtonEnabled(4));
    QVERIFY(f->keyBar()->ButtonEnabled(5));
    d.commit(QStringLiteral("ﾀﾅｶ"));
    d.fkey(3);
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->grid()->TextMatrix(1, 7), QStringLiteral("002"));
    FormDriver(list, false).fkey(12);
    // 04 chooses the own store: 05 goes off.
    picks.codes << QStringLiteral("001");
    FormDriver back(f);
    back.fkey(4);
    QCOMPARE(f->kensakuTenpo(), QStringLiteral("001"));
    QVERIFY(!f->keyBar()->ButtonEnabled(5));
    QVERIFY(back.hasFocus(QStringLiteral("txt_CSkname")));
    QVERIFY(msgs.Codes().isEmpty());
    back.fkey(12);
}

// The store list, at the first focus as under key 04, opens on the
// terminal's own store, not on the first store of the register.
void tst_SlipRoster::storeListOpensOnTheOwnStore()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000001"), QStringLiteral("002"));
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    addStore(cn, QStringLiteral("000"), QStringLiteral("本部"));
    shopRegister(cn);
    setParameter(cn, 1110, QStringLiteral("002"));
    QStringList opened;
    const Outside::PickListAtFn previous =
        Outside::SetPickListAt([&opened](const QString&, const QStringList& rows, int current) {
            opened << rows.value(current);
            return -1;
        });
    SlipRosterC1 roster;
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    QCOMPARE(f->tenpoMode(), 2);
    d.fkey(4);
    Outside::SetPickListAt(previous);
    QCOMPARE(opened, QStringList({QStringLiteral("002 駅前店"), QStringLiteral("002 駅前店")}));
    QCOMPARE(f->kensakuTenpo(), QStringLiteral("002"));
    d.fkey(12);
}

void tst_SlipRoster::captionedLabel()
{
    QWidget host;
    host.resize(400, 200);
    auto* u = new SlipRosterU1(&host);
    host.show();
    Platform::PropertyBag empty;
    u->ReadProperties(empty);
    QCOMPARE(u->Caption(), QStringLiteral("Label"));
    QCOMPARE(u->Alignment(), 0);
    QCOMPARE(u->BackColor(), host.palette().color(QPalette::Window));
    u->setBackColor(Platform::OleColor(0xC0FFFF));
    QCOMPARE(u->BackColor(), Platform::OleColor(0xC0FFFF));
    QCOMPARE(u->findChild<QWidget*>(QStringLiteral("Cmd"))->palette().color(QPalette::Button), Platform::OleColor(0xC0FFFF));
    u->resize(Platform::TwipsToPixels(3000), Platform::TwipsToPixels(600));
    const int lbl = u->findChild<QWidget*>(QStringLiteral("Lbl"))->width();
    u->resize(Platform::TwipsToPixels(3000) + Platform::TwipsToPixels(100), Platform::TwipsToPixels(600));
    QCOMPARE(u->findChild<QWidget*>(QStringLiteral("Lbl"))->width(), lbl + Platform::TwipsToPixels(100));
    // Too small for the label: nothing fails.
    u->resize(5, 5);
    Platform::PropertyBag bag;
    u->setCaption(QStringLiteral("顧客番号"));
    u->WriteProperties(bag);
    QCOMPARE(bag.ReadProperty(QStringLiteral("Caption")).toString(), QStringLiteral("顧客番号"));
    QVERIFY(!bag.Contains(QStringLiteral("Alignment")));
}

// The call-up met as a new clerk meets it, one row per finding: the boxes
// of a search and the pointer they come with (the search works under the
// hourglass; a failed fill says so under it, then the normal pointer comes
// back for 21034 and for the list); the match list's grid as designed, its
// era dates, mobile numbers and customer numbers whole in "ＭＳ ゴシック"
// (IPAGothic here); the search screen's customer number and key captions
// whole; the focus frame round the text field that holds the focus.
void tst_SlipRoster::callUpAsTheClerkMeetsIt_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("finding");
    for (const QString& e : ShopTest::engines())
        for (const char* finding : {"nothing found", "fill fails", "list opens", "match list grid",
                                    "drag or Shift on the list", "customer number whole", "key captions whole",
                                    "focus frame"})
            QTest::newRow(qPrintable(e + ":" + finding)) << e << QString::fromUtf8(finding);
}

void tst_SlipRoster::callUpAsTheClerkMeetsIt()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, finding);
    ShopTest::TestSettings settings(db->connectionString(), QString(), QStringLiteral("1"), QStringLiteral("000011"));
    ShopTest::PointerNotingMessages msgs;
    Ado::Connection& cn = db->connection();
    shopRegister(cn);
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_HOME_TEL = '090-1234-5678' WHERE CUBS_UNIQUE_KEY = 2"));
    if (finding == u"fill fails") setParameter(cn, 1200, QStringLiteral("x"));
    SlipRosterC1 roster;
    roster.setBusinesCd(QStringLiteral("01"));
    QCOMPARE(roster.Main_Meibo2(), 0);
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    const auto search = [&](const QString& tel) {
        d.focus(QStringLiteral("txt_CStelCD"));
        d.type(tel);
        d.fkey(3);
    };

    if (finding == u"nothing found") {
        search(QStringLiteral("0000"));
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("21034")});
        QCOMPARE(msgs.underHourglass, QList<bool>{false});
        QVERIFY(f->isVisible());
    } else if (finding == u"fill fails") {
        search(QStringLiteral("1234"));
        QCOMPARE(msgs.Codes(), (QStringList{QStringLiteral("21064"), QStringLiteral("21034")}));
        QCOMPARE(msgs.underHourglass, (QList<bool>{true, false}));
        QCOMPARE(State().pulg_RetValue, -1);
        QVERIFY(f->isVisible());
    } else if (finding == u"list opens") {
        search(QStringLiteral("1234"));
        QVERIFY(msgs.Codes().isEmpty());
        QVERIFY(listOf(f) && listOf(f)->isVisible());
    } else if (finding == u"match list grid") {
        d.commit(QStringLiteral("ﾀﾅｶ"));
        d.fkey(3);
        SlipRosterF2* list = listOf(f);
        QVERIFY(list && list->isVisible());
        Platform::FlexGrid* g = list->grid();
        const QList<int> widths = {3000, 710, 1800, 2100, 600, 1720, 3060};
        for (int c = 0; c < widths.size(); ++c) QCOMPARE(g->columnWidth(c), Platform::TwipsToPixels(widths[c]));
        for (int c = 7; c < 14; ++c) QCOMPARE(g->columnWidth(c), 0);
        QCOMPARE(g->BackColorFixed(), Platform::OleColor(0xE0E0E0));
        QCOMPARE(g->BackColorBkg(), Platform::OleColor(0xE0E0E0));
        QCOMPARE(rowColour(g, 0, 3), Platform::OleColor(0xE0E0E0));
        QCOMPARE(g->GridColor(), Platform::OleColor(0xC0C0C0));
        QCOMPARE(g->GridColorFixed(), Platform::OleColor(0xC0C0C0));
        QCOMPARE(list->keyBar()->palette().color(QPalette::Window), Platform::OleColor(0xE0E0E0));
        QVERIFY(list->keyBar()->autoFillBackground());
        QCOMPARE(QFontInfo(g->font()).family(), QStringLiteral("IPAGothic"));
        QCOMPARE(g->font().pointSize(), 12);
        // The woman's row: a mobile number and an era date; the man's: a
        // twelve-digit customer number.
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("090-1234-5678"));
        QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("昭和59年02月29日"));
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("000000000041"));
        for (const QPoint& cell : {QPoint(2, 2), QPoint(3, 2), QPoint(5, 1), QPoint(0, 1), QPoint(6, 1)})
            QVERIFY2(cellNeeds(g, cell.y(), cell.x()) <= g->columnWidth(cell.x()),
                     qPrintable(g->TextMatrix(cell.y(), cell.x())));
        for (int c = 0; c <= 6; ++c) QVERIFY2(cellNeeds(g, 0, c) <= g->columnWidth(c), qPrintable(g->TextMatrix(0, c)));
        QVERIFY(msgs.Codes().isEmpty());
    } else if (finding == u"drag or Shift on the list") {
        // The list paints nothing while a button or Shift is held and one
        // row stays selected: Shift+Down's own release paints it again.
        d.commit(QStringLiteral("ﾀﾅｶ"));
        d.fkey(3);
        SlipRosterF2* list = listOf(f);
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->grid()->Rows(), 3);
        QCOMPARE(Platform::Testing::HoldOnGrid(list->grid(), 2, 1),
                 (QStringList{"mouse down: off 2-2", "drag: off 1-1", "mouse up: on 1-1", "Shift down: off 1-1",
                              "Shift+Down: off 2-2", "Down up: on 2-2", "Shift up: on 2-2"}));
        QVERIFY(list->isVisible());
        QVERIFY(msgs.Codes().isEmpty());
    } else if (finding == u"customer number whole") {
        d.focus(QStringLiteral("txt_CSidCD"));
        d.type(QStringLiteral("888888888888"));
        auto* box = d.child(QStringLiteral("txt_CSidCD"))->findChild<QLineEdit*>();
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("888888888888"));
        QVERIFY(showsWhole(box, box->text()));
    } else if (finding == u"key captions whole") {
        for (int key : {1, 3, 4, 5, 12}) QVERIFY2(keyShowsWhole(f->keyBar(), key), qPrintable(f->keyBar()->ButtonCaption(key)));
        QVERIFY(f->frameGeometry().width() <= 1024);
    } else {
        QVERIFY(QTest::qWaitForWindowExposed(f));
        for (const char* name : {"txt_CSkname", "txt_CStelCD", "txt_CSidCD"}) {
            d.focus(QString::fromLatin1(name));
            QVERIFY2(framed(f, d.child(QString::fromLatin1(name))), name);
        }
        d.focus(QStringLiteral("txt_CSbCode"));
        QVERIFY(!framed(f, d.child(QStringLiteral("txt_CSidCD"))));
    }
    QVERIFY(!ShopTest::HourglassShown());
    if (SlipRosterF2* list = listOf(f); list && list->isVisible()) FormDriver(list, false).fkey(12);
    d.fkey(12);
}

// The search screen as the clerk sees it ($ROSTER_SHOT names the file).
void tst_SlipRoster::screenshot()
{
    const QString file = qEnvironmentVariable("ROSTER_SHOT");
    if (file.isEmpty()) QSKIP("ROSTER_SHOT is not set");
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), QString(), QStringLiteral("1"), QStringLiteral("000011"));
    Platform::ScriptedMessageService msgs;
    shopRegister(db->connection());
    SlipRosterC1 roster;
    roster.setBusinesCd(QStringLiteral("01"));
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    d.commit(QStringLiteral("ﾀﾅｶ"));
    d.enter();
    d.type(QStringLiteral("0229"));
    QTest::qWait(300);
    QVERIFY(f->grab().save(file));
    QVERIFY(f->frameGeometry().width() <= 1024 && f->frameGeometry().height() <= 768);
    d.focus(QStringLiteral("txt_CSbCode"));
    d.fkey(3);
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    QTest::qWait(300);
    QVERIFY(list->grab().save(QString(file).replace(QStringLiteral(".png"), QStringLiteral("-list.png"))));
    QVERIFY(list->frameGeometry().width() <= 1024 && list->frameGeometry().height() <= 768);
    FormDriver(list, false).fkey(12);
    d.fkey(12);
}

void tst_SlipRoster::wheelTurnsOnlyTheEraTheClerkIsIn_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("at");   // where the clerk is
    for (const QString& e : ShopTest::engines())
        for (const char* at : {"txt_CSkname", "txt_CSbDate", "cmb_Gengou"})
            QTest::newRow(qPrintable(e + QStringLiteral(": in ") + QLatin1String(at))) << e << QString::fromLatin1(at);
}

// The birth date 昭和45年12月14日 typed, the mouse wheel turned over the
// era list a notch down and a notch up: while the clerk is in another field
// the era stays 昭和 and the focus stays, without a word; in the list itself
// the wheel turns the era to 平成 and back. Key 03 finds the customer born
// that day.
void tst_SlipRoster::wheelTurnsOnlyTheEraTheClerkIsIn()
{
    QFETCH(QString, at);
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    shopRegister(db->connection());
    SlipRosterC1 roster;
    roster.Main_Meibo2();
    SlipRosterF1* f = roster.searchScreen();
    FormDriver d(f);
    d.focus(QStringLiteral("txt_CSbDate"));
    d.key(Qt::Key_Home);
    d.type(QStringLiteral("451214"));
    d.focus(at);
    QCOMPARE(d.text(QStringLiteral("cmb_Gengou")), QStringLiteral("昭和"));
    for (int notches : {-1, 1}) {
        d.wheel(QStringLiteral("cmb_Gengou"), notches);
        QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
        QCOMPARE(d.text(QStringLiteral("cmb_Gengou")),
                 at == u"cmb_Gengou" && notches < 0 ? QStringLiteral("平成") : QStringLiteral("昭和"));
        QCOMPARE(msgs.Codes(), QStringList());
    }
    d.fkey(3);
    QCOMPARE(msgs.Codes(), QStringList());
    SlipRosterF2* list = listOf(f);
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->grid()->Rows(), 2);
    QCOMPARE(list->grid()->TextMatrix(1, 0), QStringLiteral("田中一郎"));
    FormDriver(list, false).fkey(12);
    d.fkey(12);
}

QTEST_MAIN(tst_SlipRoster)
#include "tst_sliproster.moc"
