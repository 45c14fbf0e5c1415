// The duplicate-name check: the list window "顧客重複一覧" driven with the
// keys a user presses (arrows, Enter, Escape), the fixed-width lines, the
// search at a shop and at head office, and the answers 0, 1, 2 and -1.
#include "Ado.h"
#include "CustLookupC2.h"
#include "CustLookupF1.h"
#include "ScriptedMessageService.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace CustLookupLib;

namespace {

const QString kYamada = QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ");

// The picked values, as the seven properties give them.
struct Picked {
    QString customerNo, kana, sex, homeTel, storeNm, uniqueKey, storeCd;
    bool operator==(const Picked&) const = default;
};

Picked picked(const CustLookupC2& c)
{
    return {c.CUSTOMER_NO(), c.KANA_MEI(), c.SEX(), c.HOME_TEL(), c.STORE_NM(), c.UNIQUE_KEY(), c.STORE_CD()};
}

char* toString(const Picked& p)
{
    return QTest::toString(QStringList{p.customerNo, p.kana, p.sex, p.homeTel, p.storeNm, p.uniqueKey, p.storeCd}
                               .join(QStringLiteral(" | ")));
}

// A shop database with the demo masters and a few customers, and settings
// for a shop terminal (area 1) or head office (area 2) pointing at it.
struct Env {
    std::unique_ptr<ShopTest::TestDb> db;
    std::unique_ptr<ShopTest::TestSettings> settings;
    Platform::ScriptedMessageService msgs;

    Env(std::unique_ptr<ShopTest::TestDb> d, const QString& area)
        : db(std::move(d)),
          settings(std::make_unique<ShopTest::TestSettings>(db->connectionString(), db->connectionString(), area))
    {
        customer(QStringLiteral("001"), QStringLiteral("1001"), QStringLiteral("000000000101"), kYamada,
                 QStringLiteral("山田太郎"), QStringLiteral("1"), QStringLiteral("'03-1111-2222'"), 1);
        // No sex and no telephone; an area that item list 33 does not name.
        customer(QStringLiteral("002"), QStringLiteral("1002"), QStringLiteral("000000000102"), kYamada,
                 QStringLiteral("山田太朗"), QStringLiteral("Null"), QStringLiteral("Null"), 99);
        // Deleted: never listed.
        customer(QStringLiteral("001"), QStringLiteral("1003"), QStringLiteral("000000000103"), kYamada,
                 QStringLiteral("山田太郎"), QStringLiteral("2"), QStringLiteral("'045'"), 1, 2);
        // A shop that the shop master does not know.
        customer(QStringLiteral("009"), QStringLiteral("1004"), QStringLiteral("000000000104"), kYamada,
                 QString(), QStringLiteral("2"), QStringLiteral("'0422-22-2222'"), 2);
    }
    Ado::Connection& cn() { return db->connection(); }

    void customer(const QString& store, const QString& key, const QString& number, const QString& kana,
                  const QString& kanji, const QString& sex, const QString& tel, int area, int flag = 0)
    {
        cn().Execute(QStringLiteral("Insert Into CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_CUSTOMER_NO, "
                                    "CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_HOME_TEL, CUBS_AREA_CD, "
                                    "CUBS_DATA_FLG) Values ('%1', %2, '%3', '%4', '%5', %6, %7, %8, %9)")
                         .arg(store, key, number, kana, kanji, sex, tel)
                         .arg(area)
                         .arg(flag));
    }
};

#define ENV(env, area)                                                    \
    QFETCH(QString, engine);                                              \
    auto env##Db = ShopTest::TestDb::forEngine(engine, true);             \
    if (!env##Db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server"); \
    Env env(std::move(env##Db), QStringLiteral(area))

// Calls GetMKana; while the list window is open, drive gets it, as the
// user would see it. Answers the result; shown tells whether the window
// opened. A window that drive left open is closed, and that fails the test.
int check(CustLookupC2& lookup, const QString& kana, const QString& kanji,
          const std::function<void(CustLookupF1*)>& drive, bool* shown = nullptr)
{
    bool seen = false, leftOpen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<CustLookupF1*>(QApplication::activeModalWidget());
        if (!window)
            return;
        poll.stop();
        seen = true;
        drive(window);
        if (window->isVisible()) {
            leftOpen = true;
            window->reject();
        }
    });
    poll.start();
    const int result = lookup.GetMKana(kana, kanji);
    poll.stop();
    if (shown)
        *shown = seen;
    [&] { QVERIFY2(!leftOpen, "the list window was still open"); }();
    return result;
}

void key(QWidget* w, Qt::Key k)
{
    QTest::keyClick(w, k);
}

QStringList lines(CustLookupF1* w)
{
    QStringList out;
    for (int i = 0; i < w->list()->count(); ++i)
        out << w->list()->item(i)->text();
    return out;
}

// The unique key that ends a list line.
QString keyOf(const QString& line)
{
    return line.section(QLatin1Char(' '), -1);
}

} // namespace

class tst_DuplicateName : public QObject {
    Q_OBJECT
private slots:
    void listLine_data();
    void listLine();
    void strCompress_data();
    void strCompress();
    void searchStatements();

    void pickWithArrowsAndEnterAtAShop_data() { ShopTest::addEngineRows(); }
    void pickWithArrowsAndEnterAtAShop();
    void escapeMeansANewCustomer_data() { ShopTest::addEngineRows(); }
    void escapeMeansANewCustomer();
    void headOfficeListsShopNamesAndKnownShopsOnly_data() { ShopTest::addEngineRows(); }
    void headOfficeListsShopNamesAndKnownShopsOnly();
    void noLiveCustomerOrBlankName_data() { ShopTest::addEngineRows(); }
    void noLiveCustomerOrBlankName();
    void kanjiNameNarrowsTheSearch_data() { ShopTest::addEngineRows(); }
    void kanjiNameNarrowsTheSearch();
    void longValuesAreCutToTheirColumns_data() { ShopTest::addEngineRows(); }
    void longValuesAreCutToTheirColumns();
    void failedSearchKeepsTheWindowOpen_data() { ShopTest::addEngineRows(); }
    void failedSearchKeepsTheWindowOpen();
    void withoutAConnectionTheCheckFails();
    void messagesThatCannotBeMadeRaiseNamed_data();
    void messagesThatCannotBeMadeRaiseNamed();
    void pickIsSharedOnTheThread();
};

void tst_DuplicateName::listLine_data()
{
    QTest::addColumn<QString>("customerNo");
    QTest::addColumn<QString>("kana");
    QTest::addColumn<int>("sex");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString sp(QLatin1Char(' '));
    QTest::newRow("half-width kana")
        << "000000000101" << kYamada << 1 << "03-1111-2222" << "新宿地区" << "1001"
        << "000000000101" + sp.repeated(2) + kYamada + sp.repeated(17) + "男姓" + sp.repeated(2) + "03-1111-2222"
               + sp.repeated(3) + "新宿地区" + sp.repeated(16) + "1001";
    QTest::newRow("no sex, empty values")
        << "" << "ｱ" << 0 << "" << "" << "7"
        << sp.repeated(14) + "ｱ" + sp.repeated(24) + "  \u3000" + sp.repeated(2) + sp.repeated(15) + sp.repeated(24) + "7";
    QTest::newRow("everything cut to its width")
        << "12345678901234" << "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉ" << 2 << "0120-123-456-7890" << "とても長い地区名前のテスト"
        << "12345678901234567"
        << "1234567890123 ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈ 女姓  0120-123-456-7 とても長い地区名前の    12345678901234567";
    // A double-byte character that would straddle the width is left out.
    QTest::newRow("double-byte at the edge")
        << "1" << "ﾔあいうえおかきくけこさし" << 1 << "" << "" << "2"
        << "1" + sp.repeated(13) + "ﾔあいうえおかきくけこさ" + sp.repeated(1) + sp.repeated(1) + "男姓" + sp.repeated(2)
               + sp.repeated(15) + sp.repeated(24) + "2";
}

void tst_DuplicateName::listLine()
{
    QFETCH(QString, customerNo);
    QFETCH(QString, kana);
    QFETCH(int, sex);
    QFETCH(QString, tel);
    QFETCH(QString, store);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString line = CustLookupF1::ListLine(customerNo, kana, sex, tel, store, key);
    QCOMPARE(line, expected);
    // Every field before the key stands at the same byte offset in every line.
    QCOMPARE(Common::LenB(line), 13 + 1 + 24 + 1 + 4 + 2 + 14 + 1 + 20 + 4 + Common::LenB(key));
}

void tst_DuplicateName::strCompress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("compressed");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no run") << "ﾔﾏﾀﾞ ﾀﾛｳ" << "ﾔﾏﾀﾞ ﾀﾛｳ";
    QTest::newRow("two blanks") << "ﾔﾏﾀﾞ  ﾀﾛｳ" << "ﾔﾏﾀﾞ ﾀﾛｳ";
    QTest::newRow("runs at both ends") << "   ﾔﾏﾀﾞ    ﾀﾛｳ  " << " ﾔﾏﾀﾞ ﾀﾛｳ ";
    QTest::newRow("ideographic space is another character") << "ﾔﾏﾀﾞ\u3000\u3000ﾀﾛｳ" << "ﾔﾏﾀﾞ\u3000\u3000ﾀﾛｳ";
}

void tst_DuplicateName::strCompress()
{
    QFETCH(QString, text);
    QFETCH(QString, compressed);
    QCOMPARE(CustLookupF1::StrCompress_2(text, QStringLiteral(" ")), compressed);
}

void tst_DuplicateName::searchStatements()
{
    const QString head = QStringLiteral(
        "SELECT  ISNULL(CUBS_CUSTOMER_NO, '') AS CUBS_CUSTOMER_NO, ISNULL(CUBS_KANA_MEI, '') AS CUBS_KANA_MEI, "
        "ISNULL(CUBS_SEX, 0) AS CUBS_SEX, ISNULL(CUBS_HOME_TEL, '') AS CUBS_HOME_TEL, CUBS_STORE_NO, CUBS_UNIQUE_KEY");
    QCOMPARE(CustLookupF1::SearchStatement(QStringLiteral("  ｵ'ﾊﾗ   ﾀﾛｳ "), QString(), true),
             head + QStringLiteral(", MITEMDTL.D_DETAIL_NM AS STORE_NM FROM CBASE LEFT JOIN MITEMDTL ON "
                                   "CBASE.CUBS_AREA_CD = MITEMDTL.D_DETAIL_NO AND MITEMDTL.D_ITEM_NO = '33' "
                                   "WHERE CUBS_KANA_MEI = 'ｵ''ﾊﾗ ﾀﾛｳ' AND CUBS_DATA_FLG = 0"));
    QCOMPARE(CustLookupF1::SearchStatement(QStringLiteral("ﾀﾛｳ"), QStringLiteral("  O'Hara  太郎 "), false),
             head + QStringLiteral(", ISNULL(STORE_NM, '') AS STORE_NM FROM CBASE INNER JOIN MSTORE ON "
                                   "CUBS_STORE_NO = STORE_CD WHERE CUBS_KANA_MEI = 'ﾀﾛｳ' AND "
                                   "CUBS_CUSTOM_MEI = 'O''Hara  太郎' AND CUBS_DATA_FLG = 0"));
    QCOMPARE(CustLookupF1::SearchStatement(QStringLiteral("ﾀﾛｳ"), QStringLiteral("   "), false),
             head + QStringLiteral(", ISNULL(STORE_NM, '') AS STORE_NM FROM CBASE INNER JOIN MSTORE ON "
                                   "CUBS_STORE_NO = STORE_CD WHERE CUBS_KANA_MEI = 'ﾀﾛｳ' AND "
                                   "CUBS_CUSTOM_MEI = '' AND CUBS_DATA_FLG = 0"));
}

void tst_DuplicateName::pickWithArrowsAndEnterAtAShop()
{
    ENV(env, "1");
    CustLookupC2 lookup;
    QCOMPARE(lookup.DBStatus(), 0L);
    QStringList listed;
    int row = -1;
    const int result = check(lookup, QStringLiteral("ﾔﾏﾀﾞ  ﾀﾛｳ"), QString(), [&](CustLookupF1* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("顧客重複一覧"));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("xLabel1_5"))->text(),
                 QStringLiteral("同姓同名のお客様がいらっしゃいます。"));
        const QStringList headings{"顧客番号", "カナ氏名", "性別", "電話番号", "地区名"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w->findChild<QLabel*>(QStringLiteral("xLabel1_%1").arg(i))->text(), headings.at(i));
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lbl_MSG2"))->text(),
                 QStringLiteral("同一顧客（↑↓キーで選択後Ｅｎｔｅｒキー押下）　　　新規顧客（ＥＳＣキー押下）"));
        QListWidget* list = w->list();
        QCOMPARE(list->objectName(), QStringLiteral("lst_Daburi"));
        listed = lines(w);
        QCOMPARE(listed.size(), 3);
        // In the fixed-pitch font the columns line up: the text before the
        // key is equally wide in every line.
        const QFontMetrics fm(list->font());
        for (const QString& line : listed)
            QCOMPARE(fm.horizontalAdvance(Common::LeftB(line, 84)), fm.horizontalAdvance(Common::LeftB(listed.first(), 84)));
        // Every line is as wide as its bytes, and each heading starts over
        // its column.
        const int cell = fm.horizontalAdvance(QLatin1Char('0'));
        for (const QString& line : listed) QCOMPARE(fm.horizontalAdvance(line), Common::LenB(line) * cell);
        const QLabel* customerNo = w->findChild<QLabel*>(QStringLiteral("xLabel1_0"));
        const QLabel* kana = w->findChild<QLabel*>(QStringLiteral("xLabel1_1"));
        QCOMPARE(kana->mapTo(w, QPoint(0, 0)).x() - customerNo->mapTo(w, QPoint(0, 0)).x(),
                 (13 + 1) * cell);  // the 13-byte customer number and a blank

        // Nothing is selected yet: Enter does nothing.
        QVERIFY(list->selectedItems().isEmpty());
        key(list, Qt::Key_Return);
        QVERIFY(w->isVisible());
        // The first arrow selects the first line; then the arrows move.
        key(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 0);
        key(list, Qt::Key_Down);
        key(list, Qt::Key_Down);
        key(list, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(list->item(1)->isSelected());
        row = 1;
        // For a look at the window: SHOP_SCREENSHOT=file.png.
        if (const QByteArray shot = qgetenv("SHOP_SCREENSHOT"); !shot.isEmpty())
            w->grab().save(QString::fromLocal8Bit(shot));
        key(list, Qt::Key_Enter);
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(result, 0);
    QVERIFY(row >= 0);

    const QHash<QString, Picked> expected{
        {"1001", {"000000000101", kYamada, "男姓", "03-1111-2222", "新宿地区", "1001", "001"}},
        {"1002", {"000000000102", kYamada, "\u3000", "", "", "1002", "002"}},
        {"1004", {"000000000104", kYamada, "女姓", "0422-22-2222", "武蔵野地区", "1004", "009"}}};
    QStringList keys;
    for (const QString& line : listed)
        keys << keyOf(line);
    keys.sort();
    QCOMPARE(keys, (QStringList{"1001", "1002", "1004"}));
    QCOMPARE(picked(lookup), expected.value(keyOf(listed.at(row))));
    QCOMPARE(env.msgs.Count(), 0);
}

void tst_DuplicateName::escapeMeansANewCustomer()
{
    ENV(env, "1");
    CustLookupC2 lookup;
    // A pick first, by a double-click on a line; Escape on the next check
    // then leaves the values empty.
    QCOMPARE(check(lookup, kYamada, QString(), [](CustLookupF1* w) {
                 QListWidget* list = w->list();
                 // A double-click is a click and a second press that the
                 // platform reports as a double-click.
                 const QPoint at = list->visualItemRect(list->item(2)).center();
                 QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                 QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
             }),
             0);
    QVERIFY(!lookup.UNIQUE_KEY().isEmpty());
    bool shown = false;
    QCOMPARE(check(lookup, kYamada, QString(), [](CustLookupF1* w) {
                 key(w->list(), Qt::Key_Down);
                 key(w->list(), Qt::Key_Escape);
             }, &shown),
             1);
    QVERIFY(shown);
    QCOMPARE(picked(lookup), Picked());
    // Escape closes the window whichever control has the focus.
    QCOMPARE(check(lookup, kYamada, QString(), [](CustLookupF1* w) { key(w, Qt::Key_Escape); }), 1);
}

void tst_DuplicateName::headOfficeListsShopNamesAndKnownShopsOnly()
{
    ENV(env, "2");
    CustLookupC2 lookup;
    QStringList listed;
    QCOMPARE(check(lookup, kYamada, QString(), [&](CustLookupF1* w) {
                 listed = lines(w);
                 QListWidget* list = w->list();
                 for (int i = 0; i < list->count(); ++i)
                     if (keyOf(list->item(i)->text()) == QLatin1String("1002"))
                         list->setCurrentRow(i);
                 key(list, Qt::Key_Return);
             }),
             0);
    QCOMPARE(listed.size(), 2);
    QVERIFY(listed.join(QLatin1Char('\n')).contains(QStringLiteral("新宿本店")));
    QCOMPARE(picked(lookup), (Picked{"000000000102", kYamada, "\u3000", "", "吉祥寺店", "1002", "002"}));
}

void tst_DuplicateName::noLiveCustomerOrBlankName()
{
    ENV(env, "1");
    env.customer(QStringLiteral("001"), QStringLiteral("1010"), QStringLiteral("1"), QStringLiteral("ｻﾄｳ"), QString(),
                 QStringLiteral("1"), QStringLiteral("Null"), 1, 2);
    CustLookupC2 lookup;
    auto never = [](CustLookupF1*) { QFAIL("the list window opened"); };
    bool shown = true;
    QCOMPARE(check(lookup, QStringLiteral("ｻﾄｳ"), QString(), never, &shown), 1);
    QVERIFY(!shown);
    QCOMPARE(check(lookup, QStringLiteral("ｽｽﾞｷ"), QStringLiteral("鈴木"), never, &shown), 1);
    QVERIFY(!shown);
    QCOMPARE(picked(lookup), Picked());
    QCOMPARE(check(lookup, QStringLiteral("   "), QStringLiteral("山田太郎"), never, &shown), 2);
    QCOMPARE(check(lookup, QString(), QString(), never, &shown), 2);
    QVERIFY(!shown);
    QCOMPARE(env.msgs.Count(), 0);
}

void tst_DuplicateName::kanjiNameNarrowsTheSearch()
{
    ENV(env, "2");
    CustLookupC2 lookup;
    int count = 0;
    auto countAndPick = [&](CustLookupF1* w) {
        count = w->list()->count();
        key(w->list(), Qt::Key_Down);
        key(w->list(), Qt::Key_Return);
    };
    QCOMPARE(check(lookup, kYamada, QStringLiteral("山田太郎"), countAndPick), 0);
    QCOMPARE(count, 1);
    QCOMPARE(lookup.UNIQUE_KEY(), QStringLiteral("1001"));
    QCOMPARE(check(lookup, kYamada, QStringLiteral("  山田太朗 "), countAndPick), 0);
    QCOMPARE(count, 1);
    QCOMPARE(lookup.UNIQUE_KEY(), QStringLiteral("1002"));
    // A kanji name of blanks asks for an empty one: none here.
    bool shown = true;
    QCOMPARE(check(lookup, kYamada, QStringLiteral("  "), countAndPick, &shown), 1);
    QVERIFY(!shown);
}

void tst_DuplicateName::longValuesAreCutToTheirColumns()
{
    ENV(env, "1");
    env.cn().Execute(QStringLiteral("Insert Into MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) "
                                    "Values (33, 77, 'とても長い地区名前のテスト')"));
    const QString kana = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉ");
    env.customer(QStringLiteral("5"), QStringLiteral("12345678901234567"), QStringLiteral("987654321098"), kana,
                 QString(), QStringLiteral("2"), QStringLiteral("'0120-123-456-7890'"), 77);
    CustLookupC2 lookup;
    QCOMPARE(check(lookup, kana, QString(), [](CustLookupF1* w) {
                 QCOMPARE(w->list()->count(), 1);
                 key(w->list(), Qt::Key_Down);
                 key(w->list(), Qt::Key_Return);
             }),
             0);
    // The values come back as the line shows them, cut to their columns;
    // the unique key comes back whole, so that the right customer is opened.
    QCOMPARE(picked(lookup), (Picked{"987654321098", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈ", "女姓", "0120-123-456-7",
                                     "とても長い地区名前の", "12345678901234567", "005"}));
}

void tst_DuplicateName::failedSearchKeepsTheWindowOpen()
{
    ENV(env, "1");
    // A sex code outside 0 to 2 cannot be listed.
    env.customer(QStringLiteral("001"), QStringLiteral("1020"), QStringLiteral("1"), kYamada, QString(),
                 QStringLiteral("7"), QStringLiteral("Null"), 1);
    CustLookupC2 lookup;
    bool shown = false;
    QCOMPARE(check(lookup, kYamada, QString(), [&](CustLookupF1* w) {
                 QCOMPARE(env.msgs.Codes(), QStringList{"11001"});
                 QCOMPARE(env.msgs.Last().source, QStringLiteral("CustLookupF1.prs_SRCH"));
                 QVERIFY(w->list()->count() < 4);
                 key(w->list(), Qt::Key_Escape);
             }, &shown),
             -1);
    QVERIFY(shown);
    QCOMPARE(lookup.DBStatus(), -1L);
    QCOMPARE(picked(lookup), Picked());
}

void tst_DuplicateName::withoutAConnectionTheCheckFails()
{
    Platform::ScriptedMessageService msgs;
    ShopTest::TestSettings settings(QString(), QString(), QStringLiteral("2"));
    {
        // No connection string: no message at creation; a blank name still
        // answers 2, and a name raises the error to the caller.
        CustLookupC2 lookup;
        QCOMPARE(lookup.DBStatus(), -1L);
        QCOMPARE(lookup.window(), nullptr);
        QCOMPARE(lookup.GetMKana(QStringLiteral("   "), QString()), 2);
        try {
            lookup.GetMKana(kYamada, QString());
            QFAIL("no error raised");
        } catch (const Platform::ComError& e) {
            QCOMPARE(e.Number(), 91L);
            QCOMPARE(e.Description(), QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
        }
        QCOMPARE(lookup.DBStatus(), -1L);
        QCOMPARE(msgs.Count(), 0);
    }
    // A connection that cannot be opened: message 11002 at creation.
    QTemporaryDir dir;
    settings.set(QStringLiteral("DBPARMS"),
                 QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("no/folder/shop.db")));
    CustLookupC2 lookup;
    QCOMPARE(lookup.DBStatus(), -1L);
    QCOMPARE(msgs.Codes(), QStringList{"11002"});
    QCOMPARE(msgs.Last().source, QStringLiteral("CustLookupC2.Class_Initialize"));
    QCOMPARE(lookup.GetMKana(kYamada, QString()), -1);
    QCOMPARE(msgs.Count(), 1);
}

void tst_DuplicateName::messagesThatCannotBeMadeRaiseNamed_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("cause");   // empty: the creator makes nothing
    const QString cannot = QStringLiteral("オブジェクトを作成できません。");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(":search"))) << e << "search" << cannot;
        QTest::newRow(qPrintable(e + QStringLiteral(":search, made nothing"))) << e << "search" << QString();
    }
    QTest::newRow("opening") << "sqlite" << "opening" << cannot;
    QTest::newRow("opening, made nothing") << "sqlite" << "opening" << QString();
}

// The boxes of a search that fails and of a connection that would not open
// are shown by messages made by their name for them. Messages that cannot
// be made raise out of the handler, named on the first line: the check
// whose opening failed is not made; the search's raise ends the check as
// a window that could not be shown does (-1, no box, no window). With the
// messages back, the same failures show their box.
void tst_DuplicateName::messagesThatCannotBeMadeRaiseNamed()
{
    QFETCH(QString, step);
    QFETCH(QString, cause);
    const QString progId = QStringLiteral("SysCommon.SysCommonC1");
    std::optional<Platform::ComError> raised;
    if (step == u"opening") {
        Platform::ScriptedMessageService msgs;
        QTemporaryDir dir;
        ShopTest::TestSettings settings(QString(),
                                        QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("no/folder/shop.db")),
                                        QStringLiteral("2"));
        std::shared_ptr<void> unmade = ShopTest::Unmakeable<SysCommon::SysCommonC1>(progId, cause);
        raised = ShopTest::Raised([] { CustLookupC2 lookup; });
        QVERIFY(raised);
        QCOMPARE(msgs.Count(), 0);
        unmade.reset();
        CustLookupC2 lookup;
        QCOMPARE(msgs.Codes(), QStringList{"11002"});
    } else {
        ENV(env, "1");
        // A sex code outside 0 to 2 cannot be listed.
        env.customer(QStringLiteral("001"), QStringLiteral("1020"), QStringLiteral("1"), kYamada, QString(),
                     QStringLiteral("7"), QStringLiteral("Null"), 1);
        CustLookupC2 lookup;
        std::shared_ptr<void> unmade = ShopTest::Unmakeable<SysCommon::SysCommonC1>(progId, cause);
        bool shown = false;
        int answer = 0;
        QVERIFY(!ShopTest::Raised([&] { answer = check(lookup, kYamada, QString(), [](CustLookupF1*) {}, &shown); }));
        QCOMPARE(answer, -1);
        QCOMPARE(lookup.DBStatus(), emDbError);
        QVERIFY(!shown);
        QCOMPARE(env.msgs.Count(), 0);
        unmade.reset();
        QCOMPARE(check(lookup, kYamada, QString(), [&](CustLookupF1* w) {
                     QCOMPARE(env.msgs.Codes(), QStringList{"11001"});
                     key(w->list(), Qt::Key_Escape);
                 }, &shown),
                 -1);
        QVERIFY(shown);
        return;
    }
    QCOMPARE(raised->Number(), 429L);
    QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
    QCOMPARE(raised->Description(), ShopTest::UnmadeDescription(progId, cause));
}

void tst_DuplicateName::pickIsSharedOnTheThread()
{
    auto db = ShopTest::TestDb::sqlite(true);
    Env env(std::move(db), QStringLiteral("2"));
    CustLookupC2 first, second;
    QCOMPARE(check(first, kYamada, QStringLiteral("山田太郎"), [](CustLookupF1* w) {
                 key(w->list(), Qt::Key_Down);
                 key(w->list(), Qt::Key_Return);
             }),
             0);
    QCOMPARE(second.UNIQUE_KEY(), QStringLiteral("1001"));
    QCOMPARE(picked(second), picked(first));
}

QTEST_MAIN(tst_DuplicateName)
#include "tst_duplicatename.moc"
