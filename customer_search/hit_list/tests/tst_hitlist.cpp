// The matching-customer search: the list and count statements for a table
// of criteria, what they find on both engines (typed wildcards taken
// literally, deleted customers never listed, the inquiry-number count
// equal to its list), and the list window: 20 rows first, the rest through
// the progress dialog, Enter handing the customer to registration, and a
// refused registration leaving the list and the caller in view.

#include "CustEntryLink.h"
#include "CustSendLink.h"
#include "HitListC1.h"
#include "HitListF1.h"
#include "HitListH1.h"

#include "Ado.h"
#include "Clock.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "Pyrite.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "WindowFit.h"
#include "Unmakeable.h"
#include "UnreadableParameters.h"

#include <QtTest>

#include <algorithm>
#include <optional>

using namespace HitListLib;
namespace Sql = Ado::Sql;

namespace {

struct Customer {
    qint64 key;
    QString store, kana, kanji;
    int sex = 1;
    QString telkey, custNo, inqNo, birth;
    int dataFlg = 0;
};

void addCustomer(Ado::Connection& cn, const Customer& c)
{
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, "
                              "CUBS_TELKEY, CUBS_CUSTOMER_NO, CUBS_INQ_NO, CUBS_BIRTH_DT, CUBS_DATA_FLG, CUBS_HOME_TEL) VALUES (")
               + QStringList{Sql::Text(c.store), Sql::Integer(c.key), Sql::Text(c.kana), Sql::Text(c.kanji),
                             Sql::Integer(c.sex), Sql::TextOrNull(c.telkey), Sql::TextOrNull(c.custNo),
                             Sql::TextOrNull(c.inqNo), Sql::DateText(c.birth), Sql::Integer(c.dataFlg),
                             Sql::Text(QStringLiteral("03-0000-%1").arg(c.key % 10000, 4, 10, QLatin1Char('0')))}
                     .join(u',')
               + u')');
}

QStringList keysOf(Ado::Connection& cn, const QString& list)
{
    QStringList out;
    for (Ado::Recordset rs = cn.Query(Ordered(list)); !rs.Eof(); rs.MoveNext())
        out << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
    return out;
}

long countOf(Ado::Connection& cn, const QString& count)
{
    return long(cn.Query(count).Fields(0).Value().toLongLong());
}

bool hourglass()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// A message service that notes whether the hourglass showed with each box.
class WaitNotingMessages : public Platform::ScriptedMessageService {
public:
    QList<bool> waiting;
    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
    {
        waiting << hourglass();
        return ScriptedMessageService::MsgBox(text, buttons, title, code);
    }
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override
    {
        waiting << hourglass();
        return ScriptedMessageService::SourceBox(text, buttons, title, code, source);
    }
    int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                 const QString& source) override
    {
        waiting << hourglass();
        return ScriptedMessageService::ErrorBox(text, buttons, title, code, source);
    }
};

// A registration double: records the calls, opens when told to.
class EntryDouble : public CustEntryLink {
public:
    bool opens = true;
    bool start = true;
    QStringList calls;
    QList<bool> waiting;   // the hourglass showed as each call came
    bool ShowForm(const QString& store, const QString& key, int kind, int from, const QString& denpyo) override
    {
        calls << QStringLiteral("%1|%2|%3|%4|%5").arg(store, key).arg(kind).arg(from).arg(denpyo);
        waiting << hourglass();
        return opens;
    }
    long ret() const override { return 0; }
    bool START_FLG() const override { return start; }
};

// The exchange's download of one head-office customer: records the calls
// and whether the hourglass showed with each, answers as told.
class DownloadDouble : public CustSendLink {
public:
    long answer = 0;
    QStringList calls;
    QList<bool> waiting;
    long CmDownload(const QString& storeCd, const QString& uniqueKey) override
    {
        calls << storeCd + u'|' + uniqueKey;
        waiting << hourglass();
        return answer;
    }
};

// The width of what a cell shows: the columns of pixels between the first
// and the last that differ from the cell's background.
int inkWidth(Platform::FlexGrid* g, int row, int col)
{
    const QRect cell = g->visualItemRect(g->item(row, col)).adjusted(0, 0, -1, -1);
    const QImage img = g->viewport()->grab(cell).toImage();
    const QRgb back = img.pixel(0, img.height() / 2);
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != back) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

// The rows the grid shows highlighted, top to bottom.
QList<int> highlightedRows(Platform::FlexGrid* g)
{
    QList<int> rows;
    for (const QTableWidgetSelectionRange& r : g->selectedRanges())
        for (int i = r.topRow(); i <= r.bottomRow(); ++i) rows << i;
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The list window's timer ticks at once: the second stage runs.
void tick(HitListF1* f)
{
    QMetaObject::invokeMethod(f->Timer1, "timeout");
}

// The second stage run, the clerk chooses the first customer listed with
// Enter.
void chooseFirst(HitListF1* f)
{
    tick(f);
    QVERIFY(f->grid()->isEnabled());
    Platform::Testing::FormDriver d(f);
    f->grid()->setRow(1);
    d.focus(QStringLiteral("grdGaitou"));
    d.enter();
}

// Where a window of the given name stood while it was shown: its place as
// it is hidden.
class WhereShown : public QObject {
public:
    explicit WhereShown(const QString& name) : m_name(name) { qApp->installEventFilter(this); }
    QRect frame;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Hide && w && w->isWindow() && w->objectName() == m_name)
            frame = w->frameGeometry();
        return false;
    }

private:
    QString m_name;
};

// Three customers of store 001 whose kana names begin with kana (keys
// from firstKey + 1), and the list set for a revisit search of it.
void revisitOfThree(Ado::Connection& cn, HitListC1& list, const std::shared_ptr<EntryDouble>& entry, qint64 firstKey,
                    const QString& kana)
{
    for (int i = 1; i <= 3; ++i)
        addCustomer(cn, {firstKey + i, "001", QStringLiteral("%1 %2").arg(kana).arg(i), QStringLiteral("客%1").arg(i)});
    list.setCmEntryObject(entry);
    list.setProc(kbn_Sairai);
    list.setTenpo(QStringLiteral("001"));
    list.setKanaMei(kana);
}

void resetState()
{
    SearchState& s = State();
    SearchState fresh;
    fresh.LocalConnection = std::move(s.LocalConnection);
    s = std::move(fresh);
}

} // namespace

class tst_HitList : public QObject {
    Q_OBJECT
private slots:
    void init() { Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(10, 0))); }
    void cleanup()
    {
        Common::Clock::Reset();
        State().LocalConnection.reset();
        resetState();
    }
    void statementsPerCriterion_data();
    void statementsPerCriterion();
    void criteriaFindTheirCustomers_data();
    void criteriaFindTheirCustomers();
    void inquiryCountIsTheCountOfItsList_data() { ShopTest::addEngineRows(); }
    void inquiryCountIsTheCountOfItsList();
    void listLoadsInTwoStagesAndHandsOverWithEnter_data() { ShopTest::addEngineRows(); }
    void listLoadsInTwoStagesAndHandsOverWithEnter();
    void progressDialogStandsOverTheList();
    void firstPageAndRestFollowTheWholeListsOrder_data() { ShopTest::addEngineRows(); }
    void firstPageAndRestFollowTheWholeListsOrder();
    void aBirthdaysFirstPageIsTheListsFirstRows_data() { ShopTest::addEngineRows(); }
    void aBirthdaysFirstPageIsTheListsFirstRows();
    void aGoodsNamesCountAndFirstPageAreThoseOfItsList_data() { ShopTest::addEngineRows(); }
    void aGoodsNamesCountAndFirstPageAreThoseOfItsList();
    void aFirstPageOfManyIsFoundShopByShop_data() { ShopTest::addEngineRows(); }
    void aFirstPageOfManyIsFoundShopByShop();
    void aNamesFirstPageIsTheListsFirstRowsWhereverItsMatchesLie_data() { ShopTest::addEngineRows(); }
    void aNamesFirstPageIsTheListsFirstRowsWhereverItsMatchesLie();
    void singleMatchAndRefusedRegistration();
    void headOfficeSingleMatchHandsOverWithoutTheHourglass();
    void aShopsHeadOfficeMatchIsDownloadedWithTheNormalPointer();
    void thirtyFiveThousandMatchesAreRefusedUnderTheHourglass();
    void errorBoxesNameTheirSteps();
    void unreadableParametersEndShowWithoutABox_data();
    void unreadableParametersEndShowWithoutABox();
    void headOfficeReferenceIsPerChoiceAndAShorterListSelectsRowOne();
    void textsAsWideAsTheirColumnsShowWhole_data();
    void textsAsWideAsTheirColumnsShowWhole();
    void selectionAfterAFill_data();
    void selectionAfterAFill();
    void theListsDatabaseFollowsTheAreaKind_data();
    void theListsDatabaseFollowsTheAreaKind();
    void componentsThatCannotBeMade_data();
    void componentsThatCannotBeMade();
    void theListCountsItsMatchesAsItOpens_data();
    void theListCountsItsMatchesAsItOpens();
    void theWindowIsPlacedWhenItLoads();
};

void tst_HitList::theListCountsItsMatchesAsItOpens_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("gone");   // the customers gone, else 35000 more of the name
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(": the count fails"))) << e << true;
        QTest::newRow(qPrintable(e + QStringLiteral(": too many by then"))) << e << false;
    }
}

// The list counts its matches again as it opens, on the connection it is
// read from, and goes by that count: 35,000 or more refuse the list, and a
// count that fails is reported as the opening's failure (10005,
// "HitListF1.SetGridData"). No window shows either way.
void tst_HitList::theListCountsItsMatchesAsItOpens()
{
    QFETCH(QString, engine);
    QFETCH(bool, gone);
    auto db = ShopTest::TestDb::forEngine(engine);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString());
    WaitNotingMessages msgs;
    Ado::Connection& cn = db->connection();
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    revisitOfThree(cn, list, entry, 200, QStringLiteral("ｻﾄｳ"));
    // The search has counted three; by the time the window loads the
    // customers are gone, or 35,000 more have come.
    const QString many = db->engine() == Ado::Engine::SQLite
        ? QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_DATA_FLG) "
                         "WITH RECURSIVE n(k) AS (SELECT 1000 UNION ALL SELECT k + 1 FROM n WHERE k < 35999) "
                         "SELECT '001', k, 'ｻﾄｳ', 0 FROM n")
        : QStringLiteral("INSERT INTO cbase (cubs_store_no, cubs_unique_key, cubs_kana_mei, cubs_data_flg) "
                         "SELECT '001', k, 'ｻﾄｳ', 0 FROM generate_series(1000, 35999) AS k");
    connect(list.listWindow(), &HitListF1::Load, this, [&] {
        cn.ExecuteNative(gone ? QStringLiteral("ALTER TABLE CBASE RENAME TO CBASE_AWAY") : many);
    });
    list.Show();
    QCOMPARE(list.ShowRetValue(), -1L);
    if (gone) {
        QCOMPARE(msgs.Codes(), QStringList{"10005"});
        QCOMPARE(msgs.Last().source, QStringLiteral("HitListF1.SetGridData"));
    } else {
        QCOMPARE(msgs.Count(), 1);
        QVERIFY2(msgs.Last().text.contains(QStringLiteral("35,003件")), qPrintable(msgs.Last().text));
    }
    QCOMPARE(msgs.waiting, QList<bool>{true});
    QVERIFY(!list.listWindow()->isVisible());
    QVERIFY(entry->calls.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

// The list window goes to the top left corner of the screen when it loads;
// shown again after registration's list key, it stays where the clerk put
// it. Unloaded with key 12, it loads there again.
void tst_HitList::theWindowIsPlacedWhenItLoads()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    revisitOfThree(cn, list, entry, 300, QStringLiteral("ｽｽﾞｷ"));
    list.Show();
    HitListF1* f = list.listWindow();
    QVERIFY(f->isVisible());
    QCOMPARE(f->pos(), QPoint(0, 0));
    f->move(120, 80);
    // Where the clerk left it, as much of it as the window fit of the
    // programs leaves on the screen.
    const QPoint left = f->pos();
    QVERIFY(left != QPoint(0, 0));
    chooseFirst(f);
    QCOMPARE(entry->calls.size(), 1);
    QVERIFY(!f->isVisible());
    // Registration left through its list key: the same search again.
    entry->start = false;
    list.Show();
    QVERIFY(f->isVisible());
    QCOMPARE(f->pos(), left);
    Platform::Testing::FormDriver(f).fkey(12);
    QVERIFY(!f->isVisible());
    entry->start = true;
    list.Show();
    QVERIFY(f->isVisible());
    QCOMPARE(f->pos(), QPoint(0, 0));
    f->close();
    QVERIFY(msgs.Codes().isEmpty());
}

// The shop-terminal statement for one criterion at a time: the condition
// that follows the live-customer test, and the count's form.
void tst_HitList::statementsPerCriterion_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("countsTheList");
    QTest::newRow("none") << "" << "" << "" << false;
    QTest::newRow("kana") << "kana" << "ﾀﾅｶ" << " AND CBASE.CUBS_KANA_MEI LIKE 'ﾀﾅｶ%'" << false;
    QTest::newRow("kana wildcards literal") << "kana" << "ﾀ%_[" << " AND CBASE.CUBS_KANA_MEI LIKE 'ﾀ[%][_][[]%'" << false;
    QTest::newRow("kana quote") << "kana" << "O'N" << " AND CBASE.CUBS_KANA_MEI LIKE 'O''N%'" << false;
    QTest::newRow("kanji") << "kanji" << "田中" << " AND CBASE.CUBS_CUSTOM_MEI LIKE '田中%'" << false;
    QTest::newRow("phone key") << "tel1" << "1234" << " AND CBASE.CUBS_TELKEY = '1234'" << false;
    QTest::newRow("mobile") << "tel2" << "12" << " AND right(CBASE.CUBS_CARRY_TEL, 4) LIKE '%12%'" << false;
    QTest::newRow("contact") << "tel3" << "9_" << " AND right(CBASE.CUBS_CONNECT_TEL, 4) LIKE '%9[_]%'" << false;
    QTest::newRow("phone kind 4") << "tel4" << "1234" << "" << false;
    QTest::newRow("customer no") << "custno" << "123" << " AND CBASE.CUBS_CUSTOMER_NO = '000000000123'" << false;
    QTest::newRow("customer no blanks") << "custno" << "   " << "" << false;
    QTest::newRow("birth md") << "birthmd" << "0412" << " AND CBASE.CUBS_BIRTH_MD = 412" << false;
    QTest::newRow("birth date") << "birthdt" << "1980/04/12" << " AND CBASE.CUBS_BIRTH_DT = '1980/04/12'" << false;
    QTest::newRow("chart") << "karute" << "A'1" << " AND CBASE.CUBS_KARUTE_NO = 'A''1'" << false;
    QTest::newRow("sex") << "sex" << "2" << " AND CBASE.CUBS_SEX = 2" << false;
    QTest::newRow("sex 3 unused") << "sex" << "3" << "" << false;
    QTest::newRow("hearing aid")
        << "hocho" << "X%"
        << " AND (CHOCHOBS.HOC_SERIAL_NO_R LIKE '%X[%]%' OR CHOCHOBS.HOC_SERIAL_NO_L LIKE '%X[%]%')" << true;
    QTest::newRow("goods") << "goods" << "ﾚﾝｽﾞ"
                           << " AND CSALE.CSALE_GOODS_NM LIKE '%ﾚﾝｽﾞ%' GROUP BY CBASE.CUBS_STORE_NO,CBASE.CUBS_UNIQUE_KEY,"
                              "CBASE.CUBS_INQ_NO,CBASE.CUBS_CUSTOMER_NO,CBASE.CUBS_CUSTOM_MEI,CBASE.CUBS_SEX,"
                              "CBASE.CUBS_BIRTH_DT,CBASE.CUBS_HOME_TEL,MSTORE.STORE_NM,CBASE.CUBS_KANA_MEI,"
                              "CBASE.CUBS_KARUTE_NO,CSALE.CSALE_GOODS_NM "
                           << true;
}

void tst_HitList::statementsPerCriterion()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, condition);
    QFETCH(bool, countsTheList);
    SearchState s;
    s.AreaKind = 1;
    s.OwnStoreCd = QStringLiteral("001");
    s.Tenpo = QStringLiteral("001");
    s.StoreNameMode = QStringLiteral("0");
    s.Telselect = QStringLiteral("1");
    if (field == u"kana") s.KanaMei = value;
    if (field == u"kanji") s.KanjMei = value;
    if (field.startsWith(u"tel")) { s.TelKey = value; s.Telselect = field.mid(3); }
    if (field == u"custno") s.CstmNo = value;
    if (field == u"birthmd") s.BirthMD = value;
    if (field == u"birthdt") s.BirthDT = value;
    if (field == u"karute") s.KaruteNo = value;
    if (field == u"sex") s.Sex = value.toInt();
    if (field == u"hocho") s.HochoNo = value;
    if (field == u"goods") s.GdsNm = value;
    const Statements st = SearchStatements(s, QString());
    const QString live = QStringLiteral(" WHERE  CBASE.CUBS_DATA_FLG <> 2 ");
    QVERIFY(st.list.startsWith(QStringLiteral("SELECT CBASE.CUBS_STORE_NO as STORE_NO   ,CBASE.CUBS_UNIQUE_KEY as UNIQUE_KEY")));
    QCOMPARE(st.list.mid(st.list.indexOf(live) + live.size()), condition);
    if (countsTheList) {
        QCOMPARE(st.count, QStringLiteral("SELECT COUNT(*) FROM (") + st.list + QStringLiteral(") AS COUNTTBL"));
    } else {
        QCOMPARE(st.count, QStringLiteral("SELECT Count(*) FROM   CBASE LEFT JOIN MSTORE ON CBASE.CUBS_STORE_NO = "
                                          "MSTORE.STORE_CD  WHERE  CBASE.CUBS_DATA_FLG <> 2 ")
                               + condition);
    }
}

// Each criterion on both engines over a small register: the list and the
// count agree, deleted customers are never found, and typed %, _ and [
// match only themselves.
void tst_HitList::criteriaFindTheirCustomers_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("keys");
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* tag, const char* f, const QString& v, const QStringList& k) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(tag))) << e << QString::fromLatin1(f) << v << k;
        };
        row("kana prefix", "kana", QStringLiteral("ﾀﾅｶ"), {"1", "2", "5"});
        row("kana percent literal", "kana", QStringLiteral("ﾀ%"), {"6"});
        row("kana underscore literal", "kana", QStringLiteral("ﾀ_"), {});
        row("kana bracket literal", "kana", QStringLiteral("[ﾀ"), {"7"});
        row("phone key", "tel", QStringLiteral("1234"), {"1", "5"});
        row("customer number", "custno", QStringLiteral("42"), {"2"});
        row("birth date", "birthdt", QStringLiteral("1980/04/12"), {"1"});
        // In the collation's order: a half-width ｱ sorts as ア, before イ.
        row("sex", "sex", QStringLiteral("2"), {"7", "9", "8", "2"});
        row("store", "store", QStringLiteral("002"), {"5"});
        row("goods name part", "goods", QStringLiteral("ﾚﾝｽﾞ"), {"1", "1", "5", "5"});  // a row per goods name
        row("goods blank literal", "goods", QStringLiteral("ｽﾞ A"), {"5"});
        row("goods underscore literal", "goods", QStringLiteral("ｽﾞ_A"), {});
        row("goods percent literal", "goods", QStringLiteral("ｽﾞ%A"), {});
        row("goods bracket literal", "goods", QStringLiteral("[ﾚ]ﾝｽﾞ"), {});
    }
}

void tst_HitList::criteriaFindTheirCustomers()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QStringList, keys);
    SHOP_TEST_SHARED_DB(db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, {1, "001", "ﾀﾅｶ ｲﾁﾛｳ", "田中一郎", 1, "1234", "000000000041", "", "1980/04/12"});
    addCustomer(cn, {2, "001", "ﾀﾅｶ ﾊﾅｺ", "田中花子", 2, "5678", "000000000042", "", "1982/01/02"});
    addCustomer(cn, {3, "001", "ﾀﾅｶ ｼﾞﾛｳ", "田中次郎", 1, "1234", "000000000043", "", "1980/04/12", 2});
    addCustomer(cn, {4, "001", "ﾔﾏﾀﾞ ﾀﾛｳ", "山田太郎", 1, "9999", "000000000044", "", ""});
    addCustomer(cn, {5, "002", "ﾀﾅｶ ｻﾌﾞﾛｳ", "田中三郎", 1, "1234", "000000000045", "", ""});
    addCustomer(cn, {6, "001", "ﾀ%ﾏ", "記号", 1, "", "000000000046", "", ""});
    addCustomer(cn, {7, "001", "[ﾀ]", "括弧", 2, "", "000000000047", "", ""});
    addCustomer(cn, {8, "001", "イシダ", "石田", 2, "", "000000000048", "", ""});
    addCustomer(cn, {9, "001", "ｱｵｷ", "青木", 2, "", "000000000049", "", ""});
    for (const char* sale : {"'001', 1, 1, 1, 1, 'ｶﾗｰﾚﾝｽﾞ'", "'001', 1, 1, 1, 2, 'ﾚﾝｽﾞ ｹｰｽ'", "'002', 5, 1, 1, 1, '遠近ﾚﾝｽﾞ'",
                             "'002', 5, 1, 1, 2, 'ﾚﾝｽﾞ A'",
                             "'001', 4, 1, 1, 1, 'ﾌﾚｰﾑ'"})
        cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                                  "CSALE_LINE_NO, CSALE_GOODS_NM) VALUES (%1)").arg(QString::fromUtf8(sale)));
    SearchState s;
    s.AreaKind = 1;
    s.OwnStoreCd = QStringLiteral("001");
    s.Tenpo = QStringLiteral("001");
    s.StoreNameMode = QStringLiteral("0");
    s.Telselect = QStringLiteral("1");
    if (field == u"kana") s.KanaMei = value;
    if (field == u"tel") s.TelKey = value;
    if (field == u"custno") s.CstmNo = value;
    if (field == u"birthdt") s.BirthDT = value;
    if (field == u"sex") s.Sex = value.toInt();
    if (field == u"store") s.Tenpo = value;
    if (field == u"goods") s.GdsNm = value;
    const Statements st = SearchStatements(s, QString());
    QCOMPARE(keysOf(cn, st.list), keys);
    QCOMPARE(countOf(cn, st.count), long(keys.size()));
    // The whole list read by its keys comes in the same order.
    QStringList whole;
    for (Ado::Recordset rs = WholeList(cn, st.list); !rs.Eof(); rs.MoveNext())
        whole << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
    QCOMPARE(whole, keys);
}

// A number carried by a customer and by another customer's examination:
// both are counted and listed, and a history row of the same customer does
// not list it twice.
void tst_HitList::inquiryCountIsTheCountOfItsList()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, {1, "001", "ｱ", "あ", 1, "", "", "I-1", ""});
    addCustomer(cn, {2, "001", "ｲ", "い", 1, "", "", "", ""});
    addCustomer(cn, {3, "001", "ｳ", "う", 1, "", "", "I-1", "", 2});
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_INQ_NO) VALUES "
                              "('001', 2, 1, 'I-1')"));
    cn.Execute(QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_INQ_NO) VALUES "
                              "('001', 1, 1, 'I-1')"));
    const Statements st = InqNoStatements(QStringLiteral("I-1"));
    QCOMPARE(keysOf(cn, st.list), (QStringList{"1", "2"}));
    QCOMPARE(countOf(cn, st.count), 2L);
    const Statements only = InqNoStatements(QStringLiteral("I-2"));
    QCOMPARE(countOf(cn, only.count), 0L);
}

// 23 matching customers: the window shows with 20 rows, the progress dialog
// adds the last 3, and Enter on a row hands that customer to registration
// and hides the list; closing with "12 中断" raises ShowEnd.
void tst_HitList::listLoadsInTwoStagesAndHandsOverWithEnter()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    for (int i = 1; i <= 23; ++i)
        addCustomer(cn, {100 + i, "001", QStringLiteral("ﾀﾅｶ %1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("田中%1").arg(i), i % 2 + 1, "", "", "", "1980/04/12"});
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setProc(kbn_Sairai);
    list.setTenpo(QStringLiteral("001"));
    list.setKanaMei(QStringLiteral("ﾀﾅｶ"));
    list.setTelselect(QStringLiteral("1"));
    int ends = 0;
    connect(&list, &HitListC1::ShowEnd, this, [&](int v) { QCOMPARE(v, 0); ++ends; });
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    HitListF1* f = list.listWindow();
    QVERIFY(f->isVisible());
    QCOMPARE(f->findChild<Platform::FuncKeyBar*>(QStringLiteral("FuncKeyBar")), f->keyBar());
    QCOMPARE(f->keyHandlerName(), QStringLiteral("FuncKeyBar_KeyClick"));
    Platform::FlexGrid* g = f->grid();
    tick(f);
    QCOMPARE(g->Rows(), 24);
    QVERIFY(g->isEnabled());
    // The window's client area is the designed one and holds the grid
    // whole, widened for its scroll bar.
    QCOMPARE(f->size(), QSize(Platform::TwipsToPixels(15270), Platform::TwipsToPixels(10725)));
    QCOMPARE(g->width(), Platform::TwipsToPixels(13790));
    QVERIFY(f->rect().contains(g->geometry()));
    QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("田中1"));
    QCOMPARE(g->TextMatrix(1, 3), QStringLiteral("昭和55年04月12日"));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("46"));
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("女性"));
    QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("男性"));
    QCOMPARE(g->TextMatrix(23, 9), QStringLiteral("123"));
    // Header captions stand at the bottom of their cells: the name and the
    // store left, the columns between them centred.
    QCOMPARE(g->item(0, 0)->textAlignment(), int(Qt::AlignLeft | Qt::AlignBottom));
    for (int c = 1; c <= 5; ++c) QCOMPARE(g->item(0, c)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignBottom));
    QCOMPARE(g->item(0, 6)->textAlignment(), int(Qt::AlignLeft | Qt::AlignBottom));

    Platform::Testing::FormDriver d(f);
    g->setRow(3);
    d.focus(QStringLiteral("grdGaitou"));
    d.enter();
    QCOMPARE(entry->calls, QStringList{"001|103|1|2|"});
    QVERIFY(!f->isVisible());

    // Registration could not open the next one: the list stays.
    f->show();
    QApplication::setActiveWindow(f);
    entry->opens = false;
    g->setRow(5);
    d.focus(QStringLiteral("grdGaitou"));
    d.enter();
    QCOMPARE(entry->calls.size(), 2);
    QVERIFY(f->isVisible());

    d.fkey(12);
    QCOMPARE(ends, 1);
    QVERIFY(msgs.Codes().isEmpty());
}

// More than a page of matches: the progress dialog of the second stage
// opens centred over the list window under the window fit of the programs,
// not at the screen's top left.
void tst_HitList::progressDialogStandsOverTheList()
{
    static bool fitting = false;
    if (!fitting) {
        Platform::InstallWindowFit(qApp);
        fitting = true;
    }
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    for (int i = 1; i <= 23; ++i)
        addCustomer(db->connection(), {100 + i, "001", QStringLiteral("ﾀﾅｶ %1").arg(i, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("田中%1").arg(i), 1, "", "", "", "1980/04/12"});
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setTenpo(QStringLiteral("001"));
    list.setKanaMei(QStringLiteral("ﾀﾅｶ"));
    list.Show();
    HitListF1* f = list.listWindow();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    const QRect frame = f->frameGeometry();
    WhereShown progress(QStringLiteral("HitListF2"));
    tick(f);
    QCOMPARE(f->grid()->Rows(), 24);
    QCOMPARE(Platform::Testing::OffCentre(progress.frame, frame), QString());
    Platform::Testing::FormDriver(f).fkey(12);
    QVERIFY(msgs.Codes().isEmpty());
}

// More than a page of matches: the window opens on the first 20 rows of the
// list alone, and the second stage reads the whole list and goes on after
// them; the grid ends as the whole list in the list's order (store, kana
// name, key), whatever the order the customers came in. A union (the
// inquiry-number list) is read whole from the start.
void tst_HitList::firstPageAndRestFollowTheWholeListsOrder()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    // More matches than the list reads whole: its first page first.
    constexpr int kMatches = 531;
    cn.BeginTrans();
    for (int i = 1; i <= kMatches; ++i)
        addCustomer(cn, {200 + i, i % 3 ? "002" : "001", QStringLiteral("ﾔﾏﾀﾞ %1").arg(40 - i % 7, 2, 10, QLatin1Char('0')),
                         QStringLiteral("山田%1").arg(i), 1, "", "", "", "1970/01/02"});
    cn.CommitTrans();
    HitListC1 list;
    list.setCmEntryObject(std::make_shared<EntryDouble>());
    list.setTenpo(QStringLiteral("000"));
    list.setKanaMei(QStringLiteral("やまだ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    const QString listSql = State().ListSql;
    QCOMPARE(FirstRows(listSql, 20), Ordered(QStringLiteral("SELECT TOP 20 ") + listSql.mid(7)));
    QVERIFY(FirstRows(InqNoStatements(QStringLiteral("1")).list, 20).isEmpty());
    QCOMPARE(FirstPage(listSql, kMatches, 20), FirstRows(listSql, 20));
    QVERIFY(FirstPage(listSql, 500, 20).isEmpty());
    // The first page read by its rows' keys is the list's first rows.
    QStringList page;
    for (Ado::Recordset rs = FirstPageRows(cn, listSql, kMatches, 20); !rs.Eof(); rs.MoveNext())
        page << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
    QCOMPARE(page, keysOf(cn, listSql).mid(0, 20));

    Platform::FlexGrid* g = list.listWindow()->grid();
    tick(list.listWindow());
    QCOMPARE(g->Rows(), kMatches + 1);
    QVERIFY(g->isEnabled());
    QStringList shown;
    for (int r = 1; r < g->Rows(); ++r) shown << g->TextMatrix(r, 9);
    QCOMPARE(shown, keysOf(cn, listSql));
    QCOMPARE(g->TextMatrix(1, 7), QStringLiteral("001"));
    QCOMPARE(g->TextMatrix(kMatches, 7), QStringLiteral("002"));
    QVERIFY(msgs.Codes().isEmpty());
    list.listWindow()->close();
}

// A birth month and day, alone and with the sex: the first page, read by
// its rows or by their keys, and the whole list are the live customers of
// that day of any year in the list's order, store, then kana name under the
// shop collation (a half-width name among full-width ones by its reading),
// then key.
void tst_HitList::aBirthdaysFirstPageIsTheListsFirstRows()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const struct {
        qint64 key;
        const char* store;
        const char* kana;
        int sex;
        const char* birth;
        int dataFlg;
    } rows[] = {
        {11, "002", "ｱｵｷ ﾀﾛｳ", 1, "1970/03/05", 0},  {12, "001", "ヤマダ タロウ", 2, "1970/03/05", 0},
        {13, "001", "ﾔﾏﾀﾞ ｼﾞﾛｳ", 1, "1970/03/05", 0}, {14, "001", "ｱｵｷ ﾊﾅｺ", 2, "1970/03/05", 0},
        {15, "001", "ｱｵｷ ﾊﾅｺ", 1, "1970/03/05", 0},  {16, "001", "ｲﾄｳ", 1, "1970/03/05", 2},
        {10, "003", "ｱ", 1, "1970/03/05", 0},        {17, "001", "ｲﾄｳ", 1, "1980/03/06", 0},
        {9, "001", "ｱｱ", 1, "1975/03/05", 0},
    };
    cn.BeginTrans();
    for (const auto& r : rows) {
        addCustomer(cn, {r.key, QString::fromUtf8(r.store), QString::fromUtf8(r.kana), QStringLiteral("山田"), r.sex, "", "", "",
                         QString::fromUtf8(r.birth), r.dataFlg});
        const QDate d = QDate::fromString(QString::fromUtf8(r.birth), QStringLiteral("yyyy/MM/dd"));
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_BIRTH_MD = %1 WHERE CUBS_UNIQUE_KEY = %2")
                       .arg(Sql::Integer(d.month() * 100 + d.day()), Sql::Integer(r.key)));
    }
    cn.CommitTrans();
    const struct {
        int sex;
        QStringList keys;
    } cases[] = {{0, {"9", "14", "15", "13", "12", "11", "10"}}, {1, {"9", "15", "13", "11", "10"}}};
    for (const auto& c : cases) {
        SearchState s;
        s.AreaKind = 1;
        s.OwnStoreCd = s.Tenpo = QStringLiteral("000");
        s.StoreNameMode = QStringLiteral("0");
        s.BirthMD = QStringLiteral("0305");
        s.Sex = c.sex;
        const Statements st = SearchStatements(s, QString());
        QCOMPARE(countOf(cn, st.count), long(c.keys.size()));
        QCOMPARE(keysOf(cn, st.list), c.keys);
        // The page of many matches read at once, and of a few thousand by
        // its keys first.
        for (const long count : {2500L, 1000L}) {
            QStringList page;
            for (Ado::Recordset rs = FirstPageRows(cn, st.list, count, 3); !rs.Eof() && page.size() < 3; rs.MoveNext())
                page << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
            QCOMPARE(page, c.keys.mid(0, 3));
        }
        QStringList whole;
        for (Ado::Recordset rs = WholeList(cn, st.list); !rs.Eof(); rs.MoveNext())
            whole << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
        QCOMPARE(whole, c.keys);
    }
}

// A goods name lists one row per live customer and name, the name compared
// as the list compares it (half-width and full-width kana alike): the count
// read for it, the first page read by its customers' keys and the whole
// list are the list statement's own rows in its order, on the working
// database and on head office's (the working store left out).
void tst_HitList::aGoodsNamesCountAndFirstPageAreThoseOfItsList()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, {21, "001", "ｱｵｷ", "青木", 1, "", "", "", ""});
    addCustomer(cn, {22, "001", "ｱｵｷ", "青木", 2, "", "", "", ""});
    addCustomer(cn, {23, "002", "ｲﾄｳ", "伊藤", 1, "", "", "", ""});
    addCustomer(cn, {24, "001", "ｱｱ", "上田", 1, "", "", "", "", 2});
    addCustomer(cn, {25, "001", "ｱｱ", "石田", 1, "", "", "", ""});
    addCustomer(cn, {26, "001", "ｱｲ", "相田", 2, "", "", "", ""});
    const struct {
        qint64 key;
        int line;
        const char* name;
    } sales[] = {
        {21, 1, "ﾚﾝｽﾞ A"}, {21, 2, "ﾚﾝｽﾞ A"}, {21, 3, "ﾌﾚｰﾑ"},      // the same name twice: one row
        {22, 1, "ﾚﾝｽﾞ A"}, {22, 2, "ｶﾗｰﾚﾝｽﾞ"},                    // two names: two rows
        {23, 1, "ﾚﾝｽﾞ B"}, {24, 1, "ﾚﾝｽﾞ A"},                     // 24 is deleted
        {25, 1, "ﾌﾚｰﾑ"},   {26, 1, "ﾚﾝｽﾞ C"}, {26, 2, "レンズ C"},  // one name, two widths
    };
    for (const auto& l : sales)
        cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                                  "CSALE_LINE_NO, CSALE_GOODS_NM) VALUES ('001', %1, 1, 1, %2, %3)")
                       .arg(Sql::Integer(l.key), Sql::Integer(l.line), Sql::Text(QString::fromUtf8(l.name))));
    SearchState s;
    s.AreaKind = 1;
    s.OwnStoreCd = s.Tenpo = QStringLiteral("000");
    s.StoreNameMode = QStringLiteral("0");
    s.GdsNm = QStringLiteral("ﾚﾝｽﾞ");
    const Statements working = SearchStatements(s, QString());
    // The area names in the store column: one area row per customer.
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (33, 1, '北区')"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_AREA_CD = 1 WHERE CUBS_UNIQUE_KEY IN (21, 22)"));
    s.StoreNameMode = QStringLiteral("1");
    const Statements areas = SearchStatements(s, QString());
    s.StoreNameMode = QStringLiteral("0");
    // With a criterion that no index serves.
    s.Sex = 2;
    const Statements women = SearchStatements(s, QString());
    s.Sex = 0;
    // With a name prefix: its matches found by its index.
    s.KanaMei = QStringLiteral("ｱｵ");
    const Statements byKana = SearchStatements(s, QString());
    s.KanaMei.clear();
    s.Tenpo = QStringLiteral("002");
    const Statements headOffice = HonbuStatements(s);
    const struct {
        const char* tag;
        Statements st;
        QStringList keys;
    } cases[] = {{"working database", working, {"26", "21", "22", "22", "23"}},
                 {"area names", areas, {"26", "21", "22", "22", "23"}},
                 {"with the sex", women, {"26", "22", "22"}},
                 {"with a kana prefix", byKana, {"21", "22", "22"}},
                 {"head office", headOffice, {"26", "21", "22", "22"}}};
    for (const auto& c : cases) {
        QCOMPARE(keysOf(cn, c.st.list), c.keys);
        QCOMPARE(countOf(cn, c.st.count), long(c.keys.size()));
        QVERIFY2(CountStatement(c.st, cn.engine()) != c.st.count, c.tag);
        QCOMPARE(countOf(cn, CountStatement(c.st, cn.engine())), long(c.keys.size()));
        // The page of any number of matches is found by its customers: among
        // a few hundred, from the matches; past them, along the order.
        for (const long matches : {400L, 30000L})
            for (const int rows : {1, 2, 3, 4}) {
                QVERIFY(!PageKeys(c.st.list, matches, rows).isEmpty());
                QStringList page;
                for (Ado::Recordset rs = FirstPageRows(cn, c.st.list, matches, rows); !rs.Eof() && page.size() < rows; rs.MoveNext())
                    page << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
                QCOMPARE(page, c.keys.mid(0, rows));
            }
        QStringList whole;
        for (Ado::Recordset rs = WholeList(cn, c.st.list); !rs.Eof(); rs.MoveNext())
            whole << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
        QCOMPARE(whole, c.keys);
    }
    // Without a goods name the count is the count statement itself.
    s.GdsNm.clear();
    const Statements plain = SearchStatements(s, QString());
    QCOMPARE(CountStatement(plain, cn.engine()), plain.count);
}

// A name prefix's many matches over several shops: the first page, found
// shop by shop, is the list's own first rows in its order (shop, kana name,
// key), however many rows are asked: a shop whose customers are deleted or
// do not match is passed over, a page takes the rows of several shops, a
// shop code in full-width digits is the shop of the half-width code, and
// with fewer matches than the page holds it is all of them; so is the page
// of head office's other shops, of one shop, of a kana and a kanji prefix,
// and of matches scattered over more shops than are stepped through.
void tst_HitList::aFirstPageOfManyIsFoundShopByShop()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const struct {
        qint64 key;
        const char* store;
        const char* kana;
        int dataFlg;
    } rows[] = {
        {31, "001", "ﾔﾏﾀﾞ ﾀﾛｳ", 0}, {32, "001", "ヤマダ イチロウ", 0}, {33, "001", "ﾔﾏﾀﾞ ｼﾞﾛｳ", 2},
        {34, "002", "ｱｵｷ", 0},      {35, "002", "ﾔﾏﾓﾄ", 2},            {36, "００３", "ﾔﾏｸﾞﾁ", 0},
        {37, "003", "ﾔﾏｶﾜ", 0},     {38, "003", "ﾔﾏﾀﾞ", 0},            {39, "000", "ﾔﾏﾀﾞ ｲﾁﾛｳ", 2},
        {40, "010", "ﾔﾏﾉ", 0},      {30, "003", "ﾔﾏｶﾜ", 0},
    };
    cn.BeginTrans();
    for (const auto& r : rows)
        addCustomer(cn, {r.key, QString::fromUtf8(r.store), QString::fromUtf8(r.kana), QStringLiteral("山田"), 1, "", "", "", "",
                         r.dataFlg});
    cn.CommitTrans();
    SearchState s;
    s.AreaKind = 1;
    s.OwnStoreCd = s.Tenpo = QStringLiteral("000");
    s.StoreNameMode = QStringLiteral("0");
    s.KanaMei = QStringLiteral("ﾔﾏ");
    const Statements every = SearchStatements(s, QString());
    s.Tenpo = QStringLiteral("003");
    const Statements oneShop = SearchStatements(s, QString());
    s.Tenpo = QStringLiteral("000");
    s.KanjMei = QStringLiteral("山");
    const Statements withKanji = SearchStatements(s, QString());
    s.KanjMei.clear();
    s.Tenpo = QStringLiteral("001");
    const Statements others = HonbuStatements(s);
    const auto page = [&](const QString& list, int rows) {
        QStringList keys;
        for (Ado::Recordset rs = FirstPageRows(cn, list, 30000, rows); !rs.Eof() && keys.size() < rows; rs.MoveNext())
            keys << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
        return keys;
    };
    const QStringList all = keysOf(cn, every.list);
    QCOMPARE(all.size(), 7);
    QCOMPARE(all.first(), QStringLiteral("32"));   // the full-width kana by its reading: イ before ﾀ
    for (const int rows : {1, 2, 3, 4, 5, 6, 7, 20}) {
        QCOMPARE(page(every.list, rows), all.mid(0, rows));
        QCOMPARE(page(oneShop.list, rows), keysOf(cn, oneShop.list).mid(0, rows));
        QCOMPARE(page(others.list, rows), keysOf(cn, others.list).mid(0, rows));
        QCOMPARE(page(withKanji.list, rows), all.mid(0, rows));
    }
    // More shops without a match than are stepped through before the page
    // is full: the page is read at once, the same rows.
    cn.BeginTrans();
    for (int i = 0; i < 20; ++i)
        addCustomer(cn, {100 + i, QStringLiteral("%1").arg(200 + i), QStringLiteral("ｱｵｷ"), QStringLiteral("青木"), 1, "", "",
                         "", ""});
    addCustomer(cn, {99, "300", "ﾔﾏﾀﾞ", "山田", 1, "", "", "", ""});
    cn.CommitTrans();
    const QStringList more = keysOf(cn, every.list);
    QCOMPARE(more.size(), 8);
    for (const int rows : {7, 8, 20}) QCOMPARE(page(every.list, rows), more.mid(0, rows));
}

// A family name's customers lie together at its reading's place of each
// shop's kana order (渡辺 at the end, after every other customer): the
// first page of a kanji prefix, alone, with the sex, in one shop or in
// head office's other shops, of a phone key and of a kana prefix in one
// shop or in every shop, read by the keys of its rows, is the list's own
// first rows in its order (shop, kana name under the shop collation, key),
// for a few hundred matches and for thousands; deleted customers and
// other names are passed over (a voiced kana is no prefix of its unvoiced
// one).
void tst_HitList::aNamesFirstPageIsTheListsFirstRowsWhereverItsMatchesLie()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    const struct {
        qint64 key;
        const char* store;
        const char* kana;
        const char* kanji;
        int sex;
        const char* telkey;
        int dataFlg;
    } rows[] = {
        {51, "001", "ｱｵｷ ﾀﾛｳ", "青木　太郎", 1, "1111", 0},      {52, "001", "ｲﾄｳ ﾊﾅｺ", "伊藤　花子", 2, "2222", 0},
        {53, "001", "ﾜﾀﾅﾍﾞ ﾊﾅｺ", "渡辺　花子", 2, "1111", 0},   {54, "001", "ワタナベ タロウ", "渡辺　太郎", 1, "1111", 0},
        {55, "001", "ﾜﾀﾅﾍﾞ ｹﾝ", "渡辺　健", 1, "2222", 2},      {56, "002", "ﾜﾀﾞ ﾏﾘ", "和田　真理", 2, "1111", 0},
        {57, "００２", "ﾜﾀﾅﾍﾞ ｱｹﾐ", "渡辺　明美", 2, "1111", 0}, {58, "002", "ﾜﾀﾅﾍﾞ ｱｹﾐ", "渡辺　明美", 2, "2222", 0},
        {50, "003", "ﾜﾀﾅﾍﾞ ｻﾄﾙ", "渡部　悟", 1, "1111", 0},     {59, "003", "ｱｵｷ ｵｻﾑ", "青木　修", 1, "1111", 0},
        {49, "003", "", "渡辺", 1, "1111", 0},
    };
    cn.BeginTrans();
    for (const auto& r : rows)
        addCustomer(cn, {r.key, QString::fromUtf8(r.store), QString::fromUtf8(r.kana), QString::fromUtf8(r.kanji), r.sex,
                         QString::fromUtf8(r.telkey), "", "", "", r.dataFlg});
    cn.CommitTrans();
    const auto search = [](auto set, bool headOffice = false) {
        SearchState s;
        s.AreaKind = 1;
        s.OwnStoreCd = s.Tenpo = QStringLiteral("000");
        s.StoreNameMode = QStringLiteral("0");
        s.Telselect = QStringLiteral("1");
        set(s);
        return headOffice ? HonbuStatements(s).list : SearchStatements(s, QString()).list;
    };
    const struct {
        const char* tag;
        QString list;
        QList<int> keys;
    } cases[] = {
        {"kanji prefix", search([](SearchState& s) { s.KanjMei = QStringLiteral("渡"); }), {54, 53, 57, 58, 49, 50}},
        {"kanji prefix and sex", search([](SearchState& s) { s.KanjMei = QStringLiteral("渡辺"); s.Sex = 2; }), {53, 57, 58}},
        {"kanji prefix in one shop", search([](SearchState& s) { s.KanjMei = QStringLiteral("渡辺"); s.Tenpo = QStringLiteral("002"); }),
         {57, 58}},
        {"kanji prefix in the other shops",
         search([](SearchState& s) { s.KanjMei = QStringLiteral("渡"); s.Tenpo = QStringLiteral("001"); }, true), {57, 58, 49, 50}},
        {"phone key", search([](SearchState& s) { s.TelKey = QStringLiteral("1111"); }), {51, 54, 53, 57, 56, 49, 59, 50}},
        {"kana prefix in every shop", search([](SearchState& s) { s.KanaMei = QStringLiteral("ﾜﾀ"); }), {54, 53, 57, 58, 50}},
        {"kana prefix in one shop", search([](SearchState& s) { s.KanaMei = QStringLiteral("ﾜﾀ"); s.Tenpo = QStringLiteral("002"); }),
         {57, 58}},
    };
    for (const auto& c : cases) {
        QStringList expected;
        for (const int k : c.keys) expected << QString::number(k);
        QCOMPARE(keysOf(cn, c.list), expected);
        for (const long count : {600L, 3000L})
            for (const int rows : {1, 3, 20}) {
                QStringList page;
                for (Ado::Recordset rs = FirstPageRows(cn, c.list, count, rows); !rs.Eof() && page.size() < rows; rs.MoveNext())
                    page << rs.Fields(QStringLiteral("UNIQUE_KEY")).Text();
                QVERIFY2(page == expected.mid(0, rows), qPrintable(QStringLiteral("%1, %2 matches, %3 rows: %4")
                                                                       .arg(QLatin1String(c.tag)).arg(count).arg(rows)
                                                                       .arg(page.join(u' '))));
            }
    }
}

// A single match opens registration without a list; when registration
// shows nothing (its lock refused) Show answers -1; nothing found is 1.
void tst_HitList::singleMatchAndRefusedRegistration()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    WaitNotingMessages msgs;
    addCustomer(db->connection(), {9, "002", "ﾕﾆｰｸ", "唯一", 1, "", "", "", ""});
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setProc(kbn_Sansyo);
    list.setTenpo(QStringLiteral("002"));
    list.setKanaMei(QStringLiteral("ﾕﾆ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    QCOMPARE(entry->calls, QStringList{"002|9|2|1|"});
    QCOMPARE(entry->waiting, QList<bool>{false});   // the hourglass ends with the count
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!list.listWindow()->isVisible());

    entry->opens = false;
    list.Show();
    QCOMPARE(list.ShowRetValue(), -1L);

    list.setKanaMei(QStringLiteral("ﾅｲ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), 1L);
    QCOMPARE(msgs.Codes(), QStringList{"21034"});

    list.setKanaMei(QString());
    list.setInqNo(QStringLiteral("NONE"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), -1L);
    QCOMPARE(msgs.Codes().last(), QStringLiteral("21062"));

    // The answers to a count (21034, 21062) show the normal pointer; a
    // count that fails is reported under the hourglass, which goes after.
    list.setInqNo(QString());
    list.setKanaMei(QStringLiteral("ﾕﾆ"));
    db->connection().Execute(QStringLiteral("DROP TABLE CBASE"));
    list.Show();
    QCOMPARE(msgs.Codes().last(), QStringLiteral("21064"));
    QCOMPARE(msgs.waiting, (QList<bool>{false, false, true}));
    QVERIFY(!QApplication::overrideCursor());
}

// Head office searching the other stores in its own database hands its
// single match over with the normal pointer.
void tst_HitList::headOfficeSingleMatchHandsOverWithoutTheHourglass()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(QString(), db->connectionString(), QStringLiteral("2"));
    Platform::ScriptedMessageService msgs;
    addCustomer(db->connection(), {9, "002", "ﾕﾆｰｸ", "唯一", 1, "", "", "", ""});
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setProc(kbn_Sansyo);
    list.setTenpo(QStringLiteral("001"));
    list.setTaTenSrc(true);
    list.setKanaMei(QStringLiteral("ﾕﾆ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    QCOMPARE(entry->calls, QStringList{"001|9|2|1|"});
    QCOMPARE(entry->waiting, QList<bool>{false});
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(msgs.Codes().isEmpty());
}

// A shop terminal's search of the other stores: head office's single match
// is downloaded, and registration opens, with the normal pointer; a
// download that fails is answered by 21064, also with the normal pointer.
void tst_HitList::aShopsHeadOfficeMatchIsDownloadedWithTheNormalPointer()
{
    auto shop = ShopTest::TestDb::sqlite();
    auto office = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(shop->connectionString(), office->connectionString(), QStringLiteral("1"));
    WaitNotingMessages msgs;
    addCustomer(office->connection(), {9, "002", "ﾕﾆｰｸ", "唯一", 1, "", "", "", ""});
    auto download = std::make_shared<DownloadDouble>();
    Outside::ScopedRegistration<CustSendLink> reg(kCustSendProgId, [download] { return download; });
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setProc(kbn_Sairai);
    list.setTenpo(QStringLiteral("001"));
    list.setTaTenSrc(true);
    list.setTaTenpo(QString());
    list.setKanaMei(QStringLiteral("ﾕﾆ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    QCOMPARE(download->calls, QStringList{"002|9"});
    QCOMPARE(download->waiting, QList<bool>{false});
    QCOMPARE(entry->calls, QStringList{"001|9|1|1|"});
    QCOMPARE(entry->waiting, QList<bool>{false});

    download->answer = -1;
    list.Show();
    QCOMPARE(list.ShowRetValue(), -1L);
    QCOMPARE(download->waiting, (QList<bool>{false, false}));
    QCOMPARE(entry->calls.size(), 1);
    QCOMPARE(msgs.Codes(), QStringList{"21064"});
    QCOMPARE(msgs.Last().source, QStringLiteral("HitListC1.Show"));
    QCOMPARE(msgs.waiting, QList<bool>{false});
    QVERIFY(!QApplication::overrideCursor());
}

// 35,000 matches: the box that refuses them shows while the first rows
// would load, under the hourglass; no window opens and Show answers -1.
void tst_HitList::thirtyFiveThousandMatchesAreRefusedUnderTheHourglass()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    WaitNotingMessages msgs;
    Ado::Connection& cn = db->connection();
    cn.BeginTrans();
    for (int k = 1; k <= 35000; k += 500) {
        QStringList rows;
        for (int i = k; i < k + 500; ++i) rows << QStringLiteral("('001', ") + Sql::Integer(i) + QStringLiteral(", 'ｵｵｲ', 0)");
        cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_DATA_FLG) VALUES ")
                   + rows.join(u','));
    }
    cn.CommitTrans();
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setTenpo(QStringLiteral("001"));
    list.setKanaMei(QStringLiteral("ｵｵ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), -1L);
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("該当者一覧"));
    QCOMPARE(msgs.Last().text, QStringLiteral("条件に該当した顧客名簿を全て表示すると 資源を使い果たすおそれがあります。\r\n"
                                              "更に絞り込める条件を指定して再実行して下さい。\r\n\r\n"
                                              "（現在指定されている条件で 35,000件 の顧客が該当しています。）"));
    QCOMPARE(msgs.waiting, QList<bool>{true});
    QVERIFY(!list.listWindow()->isVisible());
    QVERIFY(entry->calls.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

// The boxes of the search's failing steps, one failing step each, with the
// title or the source each shows.
void tst_HitList::errorBoxesNameTheirSteps()
{
    struct Row {
        const char* step;
        QString code, title, source;
    };
    const Row rows[] = {
        {"connection", "11004", "", "HitList.HitListH1"},
        {"count", "21064", "", "HitList.HitListH1"},
        {"no match", "21034", "該当者一覧", ""},
        {"unknown inquiry number", "21062", "", "HitListC1.Show"},
        {"single download", "21064", "", "HitListC1.Show"},
        {"store name", "11004", "", "HitListH1.PusGetStoreNm"},
        {"chosen download", "21064", "", "HitList.HitListF1"},
        {"store kind", "21005", "顧客管理", ""},
    };
    for (const Row& r : rows) {
        const QString step = QString::fromLatin1(r.step);
        resetState();
        State().LocalConnection.reset();
        auto shop = ShopTest::TestDb::sqlite(true);
        auto office = ShopTest::TestDb::sqlite(true);
        const bool headOffice = step.contains(u"download");
        const bool server = step == u"store kind";
        ShopTest::TestSettings settings(step == u"connection" ? QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/shop.db")
                                                              : shop->connectionString(),
                                        server ? shop->connectionString() : office->connectionString(),
                                        server ? QStringLiteral("2") : QStringLiteral("1"));
        Platform::ScriptedMessageService msgs;
        Ado::Connection& cn = headOffice ? office->connection() : shop->connection();
        addCustomer(cn, {1, "002", "ﾖｺﾊﾏ ｲﾁﾛｳ", "横浜一郎", 1, "", "", "", ""});
        if (step != u"single download") addCustomer(cn, {2, "002", "ﾖｺﾊﾏ ｼﾞﾛｳ", "横浜次郎", 1, "", "", "", ""});
        auto download = std::make_shared<DownloadDouble>();
        download->answer = -1;
        Outside::ScopedRegistration<CustSendLink> reg(kCustSendProgId, [download] { return download; });
        auto entry = std::make_shared<EntryDouble>();
        HitListC1 list;
        list.setCmEntryObject(entry);
        list.setTenpo(QStringLiteral("001"));
        list.setTaTenSrc(headOffice);
        list.setKanaMei(step == u"no match" ? QStringLiteral("ﾅｲ") : QStringLiteral("ﾖｺﾊﾏ"));
        if (step == u"unknown inquiry number") list.setInqNo(QStringLiteral("NONE"));
        if (step == u"count") shop->connection().Execute(QStringLiteral("DROP TABLE CBASE"));
        if (step == u"store name") shop->connection().Execute(QStringLiteral("DROP TABLE MSTORE"));
        if (server) {
            shop->connection().Execute(QStringLiteral("UPDATE MSTORE SET CUSTOM_KBN = '9' WHERE STORE_CD = '002'"));
            list.setTenpo(QString());
        }
        list.Show();
        if (step == u"chosen download" || server) {
            chooseFirst(list.listWindow());
        }
        QVERIFY2(msgs.Codes() == QStringList{r.code}, qPrintable(step + u' ' + msgs.Codes().join(u',')));
        QVERIFY2(msgs.Last().title == r.title, qPrintable(step + u' ' + msgs.Last().title));
        QVERIFY2(msgs.Last().source == r.source, qPrintable(step + u' ' + msgs.Last().source));
        list.listWindow()->close();
    }
}

void tst_HitList::unreadableParametersEndShowWithoutABox_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("parameter");   // the one that cannot be read
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(":store names (1200)"))) << e << 1200;
        QTest::newRow(qPrintable(e + QStringLiteral(":own store (1110)"))) << e << 1110;
    }
}

// System parameters that cannot be read end Show as any failure in it
// does: ShowRetValue -1, no list, no box, the normal pointer back.
void tst_HitList::unreadableParametersEndShowWithoutABox()
{
    QFETCH(QString, engine);
    QFETCH(int, parameter);
    resetState();
    State().LocalConnection.reset();
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db) QSKIP("SHOP_TEST_PG is not set");
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    addCustomer(db->connection(), {1, "002", "ﾖｺﾊﾏ ｲﾁﾛｳ", "横浜一郎", 1, "", "", "", ""});
    addCustomer(db->connection(), {2, "002", "ﾖｺﾊﾏ ｼﾞﾛｳ", "横浜次郎", 1, "", "", "", ""});
    Outside::ScopedRegistration<SysCommon::SysCommonC2> unreadable(
        QStringLiteral("SysCommon.SysCommonC2"), [cs = db->connectionString(), parameter] {
            return std::make_shared<ShopTest::UnreadableParameters>(cs, QList<qint16>{qint16(parameter)});
        });
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setTenpo(QStringLiteral("001"));
    list.setKanaMei(QStringLiteral("ﾖｺﾊﾏ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), -1L);
    QCOMPARE(msgs.Count(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!list.listWindow() || !list.listWindow()->isVisible());
    QVERIFY(entry->calls.isEmpty());
    State().LocalConnection.reset();
}

// At head office a customer of a store that only keeps its customers for
// reference opens for reference, and the next customer, of another store,
// opens with the kind chosen for the search. Back from registration
// through its list key, a list that has become shorter than the row chosen
// before selects row 1.
void tst_HitList::headOfficeReferenceIsPerChoiceAndAShorterListSelectsRowOne()
{
    auto db = ShopTest::TestDb::sqlite(true);
    // Store 001 as a reference-only store, the case this test is about.
    db->connection().Execute(QStringLiteral("UPDATE MSTORE SET CUSTOM_KBN = '2' WHERE STORE_CD = '001'"));
    ShopTest::TestSettings settings(QString(), db->connectionString(), QStringLiteral("2"));
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    addCustomer(cn, {1, "003", "ﾖｺﾊﾏ ｲﾁﾛｳ", "横浜一郎", 1, "", "", "", ""});
    addCustomer(cn, {2, "001", "ﾖｺﾊﾏ ｼﾞﾛｳ", "横浜次郎", 1, "", "", "", ""});
    addCustomer(cn, {3, "001", "ﾖｺﾊﾏ ｻﾌﾞﾛｳ", "横浜三郎", 1, "", "", "", ""});
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setProc(kbn_Sairai);
    list.setTenpo(QString());
    list.setKanaMei(QStringLiteral("ﾖｺﾊﾏ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    HitListF1* f = list.listWindow();
    Platform::FlexGrid* g = f->grid();
    tick(f);
    QVERIFY(g->isEnabled());
    QCOMPARE(g->Rows(), 4);
    // Rows: 001 ｻﾌﾞﾛｳ, 001 ｼﾞﾛｳ, 003 ｲﾁﾛｳ (store 003 keeps customers for reference).
    Platform::Testing::FormDriver d(f);
    g->setRow(3);
    d.focus(QStringLiteral("grdGaitou"));
    d.enter();
    f->show();
    QApplication::setActiveWindow(f);
    g->setRow(1);
    d.focus(QStringLiteral("grdGaitou"));
    d.enter();
    QCOMPARE(entry->calls, (QStringList{"003|1|2|2|", "001|3|1|2|"}));

    // Row 3 was chosen; now two customers match.
    State().SelectedRow = 3;
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_DATA_FLG = 2 WHERE CUBS_UNIQUE_KEY = 1"));
    entry->start = false;
    list.setTenpo(QString());
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    tick(f);
    QVERIFY(g->isEnabled());
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(g->Row(), 1);
    QVERIFY(msgs.Codes().isEmpty());
}

// Texts as wide as their column's designed width show whole in the grid's
// font: each cell shows as much as it does with its column made much wider.
// One row per text: a mobile number, the chart number's caption, an era
// birthday, a customer number.
void tst_HitList::textsAsWideAsTheirColumnsShowWhole_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::newRow("mobile number") << 2 << 2 << QStringLiteral("080-2222-3333");
    QTest::newRow("chart number caption") << 0 << 10 << QStringLiteral("カルテ番号");
    QTest::newRow("era birthday") << 2 << 3 << QStringLiteral("昭和45年12月24日");
    QTest::newRow("customer number") << 2 << 5 << QStringLiteral("000000900007");
}

void tst_HitList::textsAsWideAsTheirColumnsShowWhole()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);
    resetState();
    State().LocalConnection.reset();
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = db->connection();
    addCustomer(cn, {1, "001", "ｽｽﾞｷ ｲﾁﾛｳ", "鈴木一郎", 1, "", "000000900001", "", "1970/12/24"});
    addCustomer(cn, {2, "001", "ｽｽﾞｷ ｼﾞﾛｳ", "鈴木次郎", 1, "", "000000900007", "", "1970/12/24"});
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_HOME_TEL = '080-2222-3333' WHERE CUBS_UNIQUE_KEY = 2"));
    HitListC1 list;
    list.setCmEntryObject(std::make_shared<EntryDouble>());
    list.setProc(kbn_Sairai);
    list.setTenpo(QStringLiteral("001"));
    list.setKanaMei(QStringLiteral("ｽｽﾞｷ"));
    list.Show();
    HitListF1* f = list.listWindow();
    Platform::FlexGrid* g = f->grid();
    tick(f);
    QVERIFY(g->isEnabled());
    QCOMPARE(g->TextMatrix(row, col), text);
    const int shown = inkWidth(g, row, col);
    QVERIFY(shown > 0);
    g->setColumnWidth(col, g->columnWidth(col) + 200);
    QCOMPARE(shown, inkWidth(g, row, col));
    f->close();
}

void tst_HitList::selectionAfterAFill_data()
{
    QTest::addColumn<int>("matches");
    QTest::addColumn<bool>("backByListKey");   // registration left through its list key
    QTest::addColumn<int>("chosen");           // the row chosen before
    QTest::addColumn<int>("firstRow");         // current after the first 20 rows
    QTest::addColumn<int>("lastRow");          // current once the list is whole
    QTest::newRow("a fresh list") << 8 << false << 5 << 1 << 1;
    QTest::newRow("back to a short list") << 8 << true << 5 << 5 << 5;
    QTest::newRow("back to a long list") << 23 << true << 5 << 5 << 5;
    QTest::newRow("back to a row past the first 20") << 23 << true << 22 << 1 << 22;
}

// After a fill one row is selected, from the first column to the last:
// the first row for a fresh list, the row chosen before when registration
// was left through its list key, also one past the first 20 rows once the
// rest has loaded. The rest of a long list loads at the window's timer,
// which each activation of the window starts again. Shift held in the grid
// stops its drawing; let go, the selection is the current row, from the
// first column to the sixth.
void tst_HitList::selectionAfterAFill()
{
    QFETCH(int, matches);
    QFETCH(bool, backByListKey);
    QFETCH(int, chosen);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    resetState();
    State().LocalConnection.reset();
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    for (int i = 1; i <= matches; ++i)
        addCustomer(db->connection(), {300 + i, "001", QStringLiteral("ｻﾄｳ %1").arg(i, 2, 10, QLatin1Char('0')),
                                       QStringLiteral("佐藤%1").arg(i), 1, "", "", "", ""});
    auto entry = std::make_shared<EntryDouble>();
    entry->start = !backByListKey;
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setTenpo(QStringLiteral("001"));
    list.setKanaMei(QStringLiteral("ｻﾄｳ"));
    State().SelectedRow = chosen;
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    HitListF1* f = list.listWindow();
    Platform::FlexGrid* g = f->grid();
    QCOMPARE(g->Rows(), std::min(matches, 20) + 1);
    QCOMPARE(g->Row(), firstRow);
    QCOMPARE(g->RowSel(), firstRow);
    QCOMPARE(g->Col(), 0);
    QCOMPARE(g->ColSel(), 10);
    QCOMPARE(highlightedRows(g), QList<int>{firstRow});
    QVERIFY(!g->isEnabled());
    QVERIFY(f->Timer1->isActive());
    QCOMPARE(f->Timer1->interval(), 500);

    tick(f);
    QCOMPARE(g->Rows(), matches + 1);
    QVERIFY(g->isEnabled());
    QCOMPARE(g->Row(), lastRow);
    QCOMPARE(g->RowSel(), lastRow);
    QCOMPARE(g->ColSel(), 10);
    QCOMPARE(highlightedRows(g), QList<int>{lastRow});

    // Shift held and let go in the grid over a selection stretched to the
    // first row and the fourth column.
    g->setCol(3);
    g->setRowSel(1);
    QTest::keyPress(g, Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(!g->Redraw());
    QTest::keyRelease(g, Qt::Key_Shift, Qt::NoModifier);
    QVERIFY(g->Redraw());
    QCOMPARE(g->Row(), lastRow);
    QCOMPARE(g->RowSel(), lastRow);
    QCOMPARE(g->Col(), 0);
    QCOMPARE(g->ColSel(), 5);

    // Activated again: the timer runs again, and its tick gives the grid
    // the focus; a close by key 12 before is forgotten.
    State().ClosedByKey = true;
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(f);
    QVERIFY(f->Timer1->isActive());
    QVERIFY(!State().ClosedByKey);
    tick(f);
    QVERIFY(g->isEnabled());
    QVERIFY(!f->Timer1->isActive());
    QCOMPARE(g->Rows(), matches + 1);
    QVERIFY(msgs.Codes().isEmpty());
    f->close();
}

void tst_HitList::theListsDatabaseFollowsTheAreaKind_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("area");   // "<none>": the setting is missing
    QTest::addColumn<QString>("lists");  // the customer listed: "shop" (DBPARMC) or "server" (DBPARMS)
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":missing")) << e << "<none>" << "shop";
        QTest::newRow(qPrintable(e + ":01")) << e << "01" << "shop";
        QTest::newRow(qPrintable(e + ": 1")) << e << " 1" << "shop";
        QTest::newRow(qPrintable(e + ":2")) << e << "2" << "server";
        QTest::newRow(qPrintable(e + ":empty")) << e << "" << "server";
    }
}

// The list's own database follows the area read as a number, a missing
// area being a shop terminal's: 1 lists the shop's customers (DBPARMC),
// anything else the server's (DBPARMS).
void tst_HitList::theListsDatabaseFollowsTheAreaKind()
{
    QFETCH(QString, engine);
    QFETCH(QString, area);
    QFETCH(QString, lists);
    resetState();
    State().LocalConnection.reset();
    auto shop = ShopTest::TestDb::forEngine(engine);
    auto server = ShopTest::TestDb::forEngine(engine);
    if (!shop || !server) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    ShopTest::TestSettings settings(shop->connectionString(), server->connectionString(), area);
    if (area == QLatin1String("<none>")) settings.remove(QStringLiteral("area"));
    Platform::ScriptedMessageService msgs;
    addCustomer(shop->connection(), {1, "000", "ﾐﾅﾄ ｲﾁﾛｳ", "港一郎", 1, "", "", "", ""});
    addCustomer(server->connection(), {2, "000", "ﾐﾅﾄ ｼﾞﾛｳ", "港次郎", 1, "", "", "", ""});
    auto entry = std::make_shared<EntryDouble>();
    HitListC1 list;
    list.setCmEntryObject(entry);
    list.setProc(kbn_Sairai);
    list.setTenpo(QStringLiteral("000"));
    list.setKanaMei(QStringLiteral("ﾐﾅﾄ"));
    list.Show();
    QCOMPARE(list.ShowRetValue(), 0L);
    QCOMPARE(entry->calls, QStringList{lists == u"shop" ? QStringLiteral("000|1|1|1|") : QStringLiteral("000|2|1|1|")});
    QCOMPARE(State().AreaKind, lists == u"shop" ? 1 : (area == u"2" ? 2 : 0));
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_HitList::componentsThatCannotBeMade_data()
{
    QTest::addColumn<QString>("progId");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("codes");
    const QString cannot = QStringLiteral("オブジェクトを作成できません。");
    QTest::newRow("dial-up") << Outside::kPyriteC1 << cannot << "head office" << QStringList();
    QTest::newRow("dial-up made nothing") << Outside::kPyriteC1 << QString() << "head office" << QStringList();
    QTest::newRow("download") << kCustSendProgId << cannot << "head office" << QStringList();
    QTest::newRow("download made nothing") << kCustSendProgId << QString() << "head office" << QStringList();
    QTest::newRow("registration of a single match") << kCustEntryProgId << cannot << "single" << QStringList();
    QTest::newRow("registration of a single match made nothing")
        << kCustEntryProgId << QString() << "single" << QStringList();
    QTest::newRow("registration of the chosen customer") << kCustEntryProgId << cannot << "list" << QStringList{"21064"};
    QTest::newRow("registration of the chosen customer made nothing")
        << kCustEntryProgId << QString() << "list" << QStringList{"21064"};
}

// The components the search makes by their names as it needs them: the
// dial-up line and the download of a shop's head-office search, and
// registration when the caller handed none. One that cannot be made (its
// creator fails, or makes nothing) is a failure of its step: the search
// ends with -1 and no box, the line to head office is down again; at the
// list, "21064" under "HitList.HitListF1" and the list stays. Nothing is
// downloaded or opened. With the component back the same search opens the
// customer.
void tst_HitList::componentsThatCannotBeMade()
{
    QFETCH(QString, progId);
    QFETCH(QString, cause);
    QFETCH(QString, step);
    QFETCH(QStringList, codes);
    auto shop = ShopTest::TestDb::sqlite();
    auto office = ShopTest::TestDb::sqlite();
    const bool headOffice = step == u"head office";
    ShopTest::TestSettings settings(shop->connectionString(), office->connectionString(), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Ado::Connection& cn = headOffice ? office->connection() : shop->connection();
    // Head office's customers of another store; the working store's own.
    const char* store = headOffice ? "002" : "001";
    addCustomer(cn, {9, store, "ﾕﾆｰｸ", "唯一", 1, "", "", "", ""});
    if (step == u"list") addCustomer(cn, {10, store, "ﾕﾆｺ", "由仁子", 2, "", "", "", ""});
    // The names as the library registers them, so that each comes back
    // when its failing creator goes.
    Outside::RegisterPyrite();
    RegisterCustSendLink();
    auto download = std::make_shared<DownloadDouble>();
    auto entry = std::make_shared<EntryDouble>();
    std::optional<Outside::ScopedRegistration<CustSendLink>> downloads;
    if (progId != kCustSendProgId) downloads.emplace(kCustSendProgId, [download] { return download; });
    std::shared_ptr<void> unmade = progId == Outside::kPyriteC1 ? ShopTest::Unmakeable<Outside::PyriteC1>(progId, cause)
                                 : progId == kCustSendProgId    ? ShopTest::Unmakeable<CustSendLink>(progId, cause)
                                                                : ShopTest::Unmakeable<CustEntryLink>(progId, cause);
    HitListC1 list;
    if (progId != kCustEntryProgId) list.setCmEntryObject(entry);
    list.setProc(kbn_Sairai);
    list.setTenpo(QStringLiteral("001"));
    list.setTaTenSrc(headOffice);
    list.setKanaMei(QStringLiteral("ﾕﾆ"));
    HitListF1* f = list.listWindow();
    list.Show();
    if (step == u"list") {
        QCOMPARE(list.ShowRetValue(), 0L);
        chooseFirst(f);
        QVERIFY(f->isVisible());
    } else {
        QCOMPARE(list.ShowRetValue(), -1L);
        QVERIFY(!f->isVisible());
    }
    QCOMPARE(msgs.Codes(), codes);
    if (!codes.isEmpty()) QCOMPARE(msgs.Last().source, QStringLiteral("HitList.HitListF1"));
    QVERIFY(download->calls.isEmpty());
    QVERIFY(entry->calls.isEmpty());
    QCOMPARE(State().HeadOfficeLink, 0);
    QCOMPARE(State().DialState, 0);
    QVERIFY(!State().DialObject && !State().DownloadObject);
    QVERIFY(!QApplication::overrideCursor());

    unmade.reset();
    std::optional<Outside::ScopedRegistration<CustEntryLink>> entries;
    if (progId == kCustEntryProgId) entries.emplace(kCustEntryProgId, [entry] { return entry; });
    if (progId == kCustSendProgId) downloads.emplace(kCustSendProgId, [download] { return download; });
    msgs.Clear();
    if (step == u"list") {
        chooseFirst(f);
    } else {
        list.Show();
        QCOMPARE(list.ShowRetValue(), 0L);
    }
    QCOMPARE(entry->calls.size(), 1);
    QCOMPARE(download->calls, headOffice ? QStringList{"002|9"} : QStringList());
    QVERIFY(msgs.Codes().isEmpty());
    f->close();
}

QTEST_MAIN(tst_HitList)
#include "tst_hitlist.moc"
