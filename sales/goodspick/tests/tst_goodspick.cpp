// The goods selection dialogs driven as a clerk drives them (keys only),
// and the goods handed back through GoodsPickC1; the read by code.
#include "AwayAndBack.h"
#include "FormDriver.h"
#include "GoodsPickC1.h"
#include "GoodsPickF1.h"
#include "GoodsPickRows.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"
#include "Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace GoodsPickLib;
using Platform::Testing::FormDriver;
using Common::Currency;

namespace {

Currency Yen(qint64 n) { return Currency::FromInteger(n); }

void Masters(Ado::Connection& cn)
{
    const char* rows[] = {
        // Items: lenses sold per eye (with search groups), frames not.
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES "
        "('001', 'レンズ', '1', '1', '0', '0', '01')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES "
        "('002', 'フレーム', '0', '1', '0', '1', '02')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES "
        "('009', '在庫外', '0', '0', '0', '0', '09')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM, D_BUNRUI_CD) VALUES (51, 1, '遠近', '001')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM, D_BUNRUI_CD) VALUES (51, 2, '単焦点', '001')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (52, 1, 'ブラウン')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (52, 2, 'グレー')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (53, 1, 'UVカット')",
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM) VALUES (52, 'カラー')",
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM) VALUES (53, 'コート')",
        "INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1180, '07')",
        // Lenses of group 1 (names in name order), one of group 2, one no
        // longer sold.
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIYO_NM, SYOUSAI_NM, SIIRE_PRC, KOURI_PRC, KENSAKU_GRP, "
        "STATUS_CD, BRAND_CD, MAKER_CD) VALUES ('L-A', '001', 'A遠近', '1.60', NULL, 4000, 12000, 1, '0', '11', '21')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIYO_NM, SYOUSAI_NM, SIIRE_PRC, KOURI_PRC, KENSAKU_GRP, "
        "STATUS_CD, BRAND_CD, MAKER_CD, FUKA1_FLG, FUKA2_FLG, TOKUCHU_FLG, K_ADD1_PRC, K_ADD2_PRC) VALUES ('L-B', '001', "
        "'B遠近', '1.67', '薄型', 5000, 15000, 1, '0', '12', '22', '1', '1', '1', 800, 900)",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, KENSAKU_GRP, STATUS_CD) VALUES ('L-C', '001', 'C単焦点', 2, '0')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, KENSAKU_GRP, STATUS_CD) VALUES ('L-X', '001', 'X廃番', 1, '1')",
        // Frames: a name with a wildcard in it, and one the wildcard would match.
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, STATUS_CD, BRAND_CD) VALUES ('F-1', '002', '50%オフ', '0', '31')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, STATUS_CD, BRAND_CD) VALUES ('F-2', '002', '500円', '0', '32')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, STATUS_CD) VALUES ('F-3', '002', 'O''Neil', '0')",
        // Special processing goods (class 7).
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, STATUS_CD) VALUES ('P-1', '7', '面取り', 100, 500, '0')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, STATUS_CD) VALUES ('P-2', '7', '穴あけ', NULL, 700, '0')",
        "INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SIIRE_PRC, KOURI_PRC, STATUS_CD) VALUES ('P-3', '7', '溝掘り', 300, 900, '0')",
    };
    for (const char* sql : rows)
        cn.Execute(QString::fromUtf8(sql));
}

// The steps of each dialog as it comes up, by its name, in order.
struct Script {
    QList<QPair<QString, std::function<void(FormDriver&)>>> steps;
    QStringList seen;
    void add(const char* dialog, std::function<void(FormDriver&)> f) { steps.append({QLatin1String(dialog), std::move(f)}); }
    void install()
    {
        SetDialogScript([this](QDialog* d) {
            seen << d->objectName();
            FormDriver drv(d);
            if (steps.isEmpty() || steps.first().first != d->objectName()) {
                QTest::keyClick(d, Qt::Key_Escape);  // not expected: leave it
                return;
            }
            auto step = steps.takeFirst().second;
            step(drv);
            // A step that failed half-way leaves its dialog open: close it,
            // so that the test ends instead of waiting in the dialog.
            if (QTest::currentTestFailed() && d->isVisible())
                d->done(QDialog::Rejected);
        });
    }
    ~Script() { SetDialogScript(nullptr); }
};

void Key(FormDriver& drv, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { drv.key(k, m); }

// The cells the grid shows selected, as "top-bottom:left-right" per range.
QString ShownSelection(const Platform::FlexGrid* grid)
{
    QStringList ranges;
    for (const QTableWidgetSelectionRange& r : grid->selectedRanges())
        ranges << QStringLiteral("%1-%2:%3-%4").arg(r.topRow()).arg(r.bottomRow()).arg(r.leftColumn()).arg(r.rightColumn());
    return ranges.join(QLatin1Char(','));
}

// The marks of the processing list, column 2 of each row: "0101".
QString Marks(const Platform::FlexGrid* grid)
{
    QString marks;
    for (int r = 0; r < grid->Rows(); ++r)
        marks += grid->TextMatrix(r, 2);
    return marks;
}

// Everything a clerk sees of a goods dialog: each row with the colour of
// its number cell, the current row and the cells shown selected, the
// number box, the title, the combos, the buttons shown and the control
// with the focus.
QStringList Looks(FormDriver& drv)
{
    auto* grid = drv.child<Platform::FlexGrid>("MSFlexGrid1");
    QStringList looks;
    for (int r = 0; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(r, c);
        const QTableWidgetItem* number = grid->item(r, 0);
        cells << (number ? number->background().color().name() : QString());
        looks << cells.join(QLatin1Char('|'));
    }
    looks << QStringLiteral("row %1 shown %2").arg(grid->Row()).arg(ShownSelection(grid));
    for (const char* name : {"txt_Count", "lbl_title", "cmb_Item_code", "cmb_Search_Goods_name"})
        if (QWidget* w = drv.child(QLatin1String(name)))
            looks << QStringLiteral("%1 %2 %3").arg(QLatin1String(name), drv.text(QLatin1String(name)),
                                                   w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    for (const char* name : {"cmd_Double", "cmd_ROnly", "cmd_LOnly", "cmd_OK", "cmd_Break"})
        if (QWidget* w = drv.child(QLatin1String(name)))
            looks << QStringLiteral("%1 %2").arg(QLatin1String(name), w->isVisible() ? QStringLiteral("shown")
                                                                                 : QStringLiteral("hidden"));
    looks << QStringLiteral("focus ") + drv.focusName();
    return looks;
}

// Opens of database connections so far, new or from the pool.
long Opens()
{
    const Ado::PoolCounts n = Ado::ConnectionPoolCounts();
    return n.opened + n.reused;
}

// The clerk minimises the dialog's window and brings it back.
void MinimiseAndRestore(FormDriver& drv)
{
    QWidget* f = drv.form();
    f->showMinimized();
    drv.settle();
    QVERIFY(f->isMinimized());
    f->showNormal();
    QApplication::setActiveWindow(f);
    f->activateWindow();
    drv.settle();
    QVERIFY(!f->isMinimized());
}

} // namespace

class tst_GoodsPick : public QObject {
    Q_OBJECT

private slots:

    // Item combo Enter goes to the groups, group Enter searches group 1;
    // the second row is taken for the right eye only. The goods' values
    // all come from the chosen goods, none from the goods read before.
    void takeRightEyeByKeys_data() { ShopTest::addEngineRows(); }
    void takeRightEyeByKeys()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT("F-1"), 0);  // an earlier read: brand 31, no detail name
        QCOMPARE(pick.BRAND_CD(), 31);

        Script s;
        QStringList listed;
        // The goods dialog leaves the provider's command time-out; the
        // add-on and processing dialogs wait without limit.
        const auto timeout = [](FormDriver& drv) {
            return static_cast<GoodsPickLib::PickDialog*>(drv.form())->connection()->CommandTimeout;
        };
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            QCOMPARE(timeout(drv), 30);
            QVERIFY(drv.hasFocus("cmb_Item_code"));
            QVERIFY(!drv.child("OCX_GOODS_NM")->isVisible());  // no name search for this company
            drv.enter();
            QVERIFY(drv.hasFocus("cmb_Search_Goods_name"));
            drv.enter();
            auto* grid = drv.child<Platform::FlexGrid>("MSFlexGrid1");
            for (int r = 0; r < grid->Rows(); ++r)
                listed << grid->TextMatrix(r, 0) + ' ' + grid->TextMatrix(r, 1) + ' ' + grid->TextMatrix(r, 2);
            QVERIFY(drv.hasFocus("MSFlexGrid1"));
            QCOMPARE(grid->ColAlignment(1), int(Platform::FlexGrid::flexAlignLeftTop));
            QCOMPARE(drv.text("cmd_Double"), QStringLiteral("両眼(&A)"));
            Key(drv, Qt::Key_Down);
            QCOMPARE(drv.text("txt_Count"), QStringLiteral("0002"));
            drv.focus("cmd_ROnly");
            Key(drv, Qt::Key_Space);
        });
        // B takes add-ons 1 and 2 and special processing.
        s.add("GoodsPickF2", [&](FormDriver& drv) {
            QCOMPARE(timeout(drv), 0);
            QCOMPARE(drv.child<Platform::FlexGrid>("MSFlexGrid1")->ColAlignment(1),
                     int(Platform::FlexGrid::flexAlignLeftTop));
            QCOMPARE(drv.text("lbl_title"), QStringLiteral("カラー"));
            Key(drv, Qt::Key_Down);
            drv.enter();  // グレー
            QCOMPARE(drv.text("lbl_title"), QStringLiteral("コート"));
            Key(drv, Qt::Key_Escape);  // skip add-on 2
        });
        s.add("GoodsPickF3", [&](FormDriver& drv) {
            QCOMPARE(drv.text("lbl_title"), QStringLiteral("特殊加工"));
            QCOMPARE(drv.child<Platform::FlexGrid>("MSFlexGrid1")->ColAlignment(1),
                     int(Platform::FlexGrid::flexAlignLeftTop));
            Key(drv, Qt::Key_Down);
            Key(drv, Qt::Key_Down);
            Key(drv, Qt::Key_Space);  // 溝掘り (P-3)
            Key(drv, Qt::Key_Up);
            Key(drv, Qt::Key_Space);  // 穴あけ (P-2), no purchase price
            drv.enter();
            QVERIFY(drv.hasFocus("cmd_OK"));
            Key(drv, Qt::Key_Space);
        });
        s.install();
        QCOMPARE(pick.GOODS_SELECT(), 0);
        QCOMPARE(s.seen, (QStringList{"GoodsPickF1", "GoodsPickF2", "GoodsPickF3"}));
        QCOMPARE(listed, (QStringList{"0001 A遠近 1.60 L-A", "0002 B遠近 1.67 薄型 L-B"}));
        QCOMPARE(pick.GOODS_CD(), QStringLiteral("L-B"));
        QCOMPARE(pick.GOODS_NM(), QStringLiteral("B遠近 1.67 薄型"));
        QCOMPARE(pick.ITEM_CODE(), QStringLiteral("001"));
        QCOMPARE(pick.RL_KBN(), qint16(2));
        QCOMPARE(pick.TAX_FREE(), QStringLiteral("0"));
        QCOMPARE(pick.Bc_kbn(), QStringLiteral("01"));
        QCOMPARE(pick.KOURI_PRC(), Yen(15000));
        QCOMPARE(pick.ADD_1(), QStringLiteral("グレー"));
        QCOMPARE(pick.K_ADD1_PRC(), Yen(800));
        QCOMPARE(pick.ADD_2(), QString());
        QCOMPARE(pick.K_ADD2_PRC(), Yen(0));
        QCOMPARE(pick.KAKOU_COUNT(), 2);
        QCOMPARE(pick.KAKOU(1), QStringLiteral("穴あけ"));   // list order, not marking order
        QCOMPARE(pick.KAKOU_CODE(1), QStringLiteral("P-2"));
        QCOMPARE(pick.K_SIIRE_PRC(1), Yen(0));
        QCOMPARE(pick.KAKOU(2), QStringLiteral("溝掘り"));
        QCOMPARE(pick.K_KOURI_PRC(2), Yen(900));
        QCOMPARE(pick.SYOUSAI_NM(), QStringLiteral("薄型"));
        QCOMPARE(pick.BRAND_CD(), 12);
        QCOMPARE(pick.MAKER_CD(), 22);
        QCOMPARE(pick.STATUS_CD(), 0);
        QCOMPARE(msgs.Count(), 0);
    }

    // A plain item: Enter on the item combo searches at once (no groups);
    // a digit typed on the grid goes to the number box, Enter there moves
    // to that row; the goods is taken plainly (no eye side).
    void numberBoxAndPlainTake_data() { ShopTest::addEngineRows(); }
    void numberBoxAndPlainTake()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            Key(drv, Qt::Key_Down);  // フレーム
            QVERIFY(!drv.child("cmb_Search_Goods_name")->isEnabled());
            drv.enter();
            QVERIFY(drv.hasFocus("MSFlexGrid1"));
            QCOMPARE(drv.text("cmd_Double"), QStringLiteral("選択(&A)"));
            QVERIFY(!drv.child("cmd_ROnly")->isVisible());
            drv.type("03");  // the second digit goes after the first
            QVERIFY(drv.hasFocus("txt_Count"));
            QCOMPARE(drv.text("txt_Count"), QStringLiteral("03"));
            drv.enter();
            QCOMPARE(drv.text("txt_Count"), QStringLiteral("0003"));
            QVERIFY(drv.hasFocus("MSFlexGrid1"));
            drv.enter();
            QVERIFY(drv.hasFocus("cmd_Double"));
            Key(drv, Qt::Key_Space);
        });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(), 0);
        // Frames in name order: 50%オフ, 500円, O'Neil.
        QCOMPARE(pick.GOODS_CD(), QStringLiteral("F-3"));
        QCOMPARE(pick.GOODS_NM(), QStringLiteral("O'Neil"));
        QCOMPARE(pick.RL_KBN(), qint16(0));
        QCOMPARE(pick.TAX_FREE(), QStringLiteral("1"));
        QCOMPARE(msgs.Count(), 0);
    }

    // Enter on the button the focus is on presses it, the keypad's Enter as
    // well: Enter on the grid brings the focus to the take button of the
    // goods and to the confirm button of the processing, and the next Enter
    // takes; Enter on 中断 cancels the pick.
    void enterPressesTheButtonWithTheFocus_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("cancel");
        for (const QString& e : ShopTest::engines()) {
            const QByteArray n = e.toLatin1();
            QTest::newRow(n + ": Enter takes") << e << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
            QTest::newRow(n + ": keypad Enter takes") << e << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
            QTest::newRow(n + ": Enter on cancel") << e << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
            QTest::newRow(n + ": keypad Enter on cancel") << e << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        }
    }
    void enterPressesTheButtonWithTheFocus()
    {
        SHOP_TEST_DB(db);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, cancel);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        const auto press = [&](FormDriver& drv) { Key(drv, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        Script s;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            drv.enter();  // レンズ
            drv.enter();  // group 1
            Key(drv, Qt::Key_Down);
            if (cancel) {
                drv.focus("cmd_Break");
                press(drv);
                return;
            }
            drv.enter();
            QVERIFY(drv.hasFocus("cmd_Double"));
            QVERIFY(drv.form()->isVisible());  // the grid's Enter only moved the focus
            press(drv);
        });
        // B's add-ons are skipped; of the processing, 面取り is marked.
        s.add("GoodsPickF2", [&](FormDriver& drv) {
            Key(drv, Qt::Key_Escape);
            QCOMPARE(drv.text("lbl_title"), QStringLiteral("コート"));
            Key(drv, Qt::Key_Escape);
        });
        s.add("GoodsPickF3", [&](FormDriver& drv) {
            Key(drv, Qt::Key_Space);
            drv.enter();
            QVERIFY(drv.hasFocus("cmd_OK"));
            QVERIFY(drv.form()->isVisible());
            press(drv);
        });
        s.install();
        GoodsPickC1 pick;
        const int result = pick.GOODS_SELECT();
        QCOMPARE(msgs.Count(), 0);
        if (cancel) {
            QCOMPARE(result, int(emCancelled));
            QCOMPARE(s.seen, QStringList{"GoodsPickF1"});
            return;
        }
        QCOMPARE(result, 0);
        QCOMPARE(s.seen, (QStringList{"GoodsPickF1", "GoodsPickF2", "GoodsPickF3"}));
        QCOMPARE(pick.GOODS_CD(), QStringLiteral("L-B"));
        QCOMPARE(pick.RL_KBN(), qint16(1));  // both eyes
        QCOMPARE(pick.KAKOU_COUNT(), 1);
        QCOMPARE(pick.KAKOU_CODE(1), QStringLiteral("P-1"));
    }

    // The number box clicked into after the focus was elsewhere selects its
    // whole number, as when it is entered by the keys; the goods name keeps
    // the input method off.
    void numberBoxByAClickAndTheNameWithoutInputMethod_data() { ShopTest::addEngineRows(); }
    void numberBoxByAClickAndTheNameWithoutInputMethod()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000011", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        bool nameInputMethod = true;
        QString countFocus, selected, typed;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            Key(drv, Qt::Key_Down);  // フレーム
            drv.focus("OCX_GOODS_NM");
            QInputMethodQueryEvent query(Qt::ImEnabled);
            QApplication::sendEvent(QApplication::focusObject(), &query);
            nameInputMethod = query.value(Qt::ImEnabled).toBool();
            drv.enter();
            drv.focus("MSFlexGrid1");
            drv.type("02");
            drv.enter();
            drv.click("txt_Count");
            countFocus = drv.focusName();
            selected = drv.child<QLineEdit>("txt_Count")->selectedText();
            drv.type("3");
            typed = drv.text("txt_Count");
            drv.focus("MSFlexGrid1");
            Key(drv, Qt::Key_Escape);
        });
        s.install();
        GoodsPickC1 pick;
        pick.GOODS_SELECT();
        QCOMPARE(s.seen, QStringList{"GoodsPickF1"});
        QVERIFY(!nameInputMethod);
        QCOMPARE(countFocus, QStringLiteral("txt_Count"));
        QCOMPARE(selected, QStringLiteral("0002"));
        QCOMPARE(typed, QStringLiteral("3"));
        QCOMPARE(msgs.Count(), 0);
    }

    // Under company 000011 the name field narrows the search; what is typed
    // is taken literally (a "%" matches only itself, a quote is a quote).
    void nameSearchTakesTextLiterally_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":percent")) << e << "50%" << "50%オフ";
            QTest::newRow(qPrintable(e + ":underscore")) << e << "5_0" << "";
            QTest::newRow(qPrintable(e + ":bracket")) << e << "[5]" << "";
            QTest::newRow(qPrintable(e + ":quote")) << e << "O'N" << "O'Neil";
            QTest::newRow(qPrintable(e + ":blanks around")) << e << "  500 " << "500円";
        }
    }
    void nameSearchTakesTextLiterally()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000011", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        QStringList names;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            Key(drv, Qt::Key_Down);
            drv.focus("OCX_GOODS_NM");
            drv.type(typed);
            drv.enter();
            auto* grid = drv.child<Platform::FlexGrid>("MSFlexGrid1");
            for (int r = 0; r < grid->Rows(); ++r)
                names << grid->TextMatrix(r, 1);
            Key(drv, Qt::Key_Escape);
        });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(), 2);
        QCOMPARE(names.join(u','), found);
        QCOMPARE(msgs.Codes().join(u','), found.isEmpty() ? QStringLiteral("11003") : QString());
    }

    // The item list as the dialog opens: each item's RYOUGAN_KBN in the
    // hidden list box lstBUNRUI, in the combo's order. A Null name or
    // RYOUGAN_KBN stops the list at that item with message 51205; the
    // items read before stay, none chosen, and the clerk can still choose
    // one with the arrows and search.
    void itemListAndItsEyeKinds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item3");        // the third item's row
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("afterDown");    // item chosen by the arrow down
        QTest::addColumn<int>("found");            // goods listed after Enter (and Enter)
        QTest::addColumn<QString>("firstButton");
        QTest::addColumn<QStringList>("codes");
        const QStringList two{"レンズ", "フレーム"};
        for (const QString& e : ShopTest::engines()) {
            QTest::newRow(qPrintable(e + ":all filled"))
                << e << "'003', '補聴器', '1'" << (two + QStringList{"補聴器"}) << QStringList{"1", "0", "1"} << 0
                << "フレーム" << 3 << "選択(&A)" << QStringList();
            QTest::newRow(qPrintable(e + ":Null name"))
                << e << "'003', NULL, '1'" << two << QStringList{"1", "0"} << -1 << "レンズ" << 2 << "両眼(&A)"
                << QStringList{"51205"};
            QTest::newRow(qPrintable(e + ":Null eye kind"))
                << e << "'003', '補聴器', NULL" << (two + QStringList{"補聴器"}) << QStringList{"1", "0"} << -1
                << "レンズ" << 2 << "両眼(&A)" << QStringList{"51205"};
        }
    }
    void itemListAndItsEyeKinds()
    {
        QFETCH(QString, item3);
        QFETCH(QStringList, items);
        QFETCH(QStringList, kinds);
        QFETCH(int, chosen);
        QFETCH(QString, afterDown);
        QFETCH(int, found);
        QFETCH(QString, firstButton);
        QFETCH(QStringList, codes);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        db->connection().Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN, INV_MANAGE, "
                                                "STATUS_KBN) VALUES (") + item3 + QStringLiteral(", '1', '0')"));
        Platform::ScriptedMessageService msgs;
        Script s;
        QStringList listedItems, listedKinds;
        QString source;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            auto* combo = drv.child<QComboBox>("cmb_Item_code");
            auto* kbn = drv.child<QListWidget>("lstBUNRUI");
            QVERIFY(kbn && !kbn->isVisible());
            for (int i = 0; i < combo->count(); ++i)
                listedItems << combo->itemText(i);
            for (int i = 0; i < kbn->count(); ++i)
                listedKinds << kbn->item(i)->text();
            QCOMPARE(combo->currentIndex(), chosen);
            if (msgs.Count() > 0)
                source = msgs.Last().source;
            drv.focus("cmb_Item_code");
            // Alt+Down drops the list and chooses nothing.
            const QString before = combo->currentText();
            Key(drv, Qt::Key_Down, Qt::AltModifier);
            drv.settle();
            QVERIFY(combo->view()->isVisible());
            QCOMPARE(combo->currentText(), before);
            combo->hidePopup();
            drv.settle();
            drv.focus("cmb_Item_code");
            Key(drv, Qt::Key_Down);
            QCOMPARE(combo->currentText(), afterDown);
            drv.enter();
            if (drv.hasFocus("cmb_Search_Goods_name"))
                drv.enter();
            QCOMPARE(drv.child<Platform::FlexGrid>("MSFlexGrid1")->Rows(), found);
            QCOMPARE(drv.text("cmd_Double"), firstButton);
            Key(drv, Qt::Key_Escape);
        });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(), 2);
        QCOMPARE(listedItems, items);
        QCOMPARE(listedKinds, kinds);
        QCOMPARE(msgs.Codes(), codes);
        if (!codes.isEmpty())
            QCOMPARE(source, QStringLiteral("GoodsPickF1.prsb_Item_Set"));
    }

    // Enter in the number box: a text that is no number changes nothing,
    // the box keeps the focus and the caret where the clerk left it; a
    // number is written "0000" and its row, when there is one, becomes
    // current with the focus on the grid. Without such a row the goods
    // dialog still goes to the grid, the add-on dialog stays in the box.
    void numberBoxEnter_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");        // on the grid, then in the box
        QTest::addColumn<int>("left");             // arrow left presses before Enter
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");            // -1: not looked at
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("row");
        for (const QString& e : ShopTest::engines())
            for (const char* dialog : {"GoodsPickF1", "GoodsPickF2"}) {
                const bool f1 = QLatin1String(dialog) == QLatin1String("GoodsPickF1");
                const QString d = QString::fromLatin1(dialog);
                QTest::newRow(qPrintable(e + ':' + d + ":text")) << e << d << "1x" << 1 << "1x" << 1 << "txt_Count" << 0;
                QTest::newRow(qPrintable(e + ':' + d + ":text, caret at the end"))
                    << e << d << "2a" << 0 << "2a" << 2 << "txt_Count" << 0;
                QTest::newRow(qPrintable(e + ':' + d + ":number of no row"))
                    << e << d << "9" << 0 << "0009" << -1 << (f1 ? "MSFlexGrid1" : "txt_Count") << 0;
                QTest::newRow(qPrintable(e + ':' + d + ":number of a row"))
                    << e << d << "02" << 0 << "0002" << -1 << "MSFlexGrid1" << 1;
                QTest::newRow(qPrintable(e + ':' + d + ":number with decimals"))
                    << e << d << "1.5" << 0 << "0002" << -1 << "MSFlexGrid1" << 1;
            }
    }
    void numberBoxEnter()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(int, left);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, focus);
        QFETCH(int, row);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        bool checked = false;
        s.add(qPrintable(dialog), [&](FormDriver& drv) {
            if (dialog == u"GoodsPickF1") {
                drv.enter();
                drv.enter();  // the two lenses of group 1
            }
            auto* grid = drv.child<Platform::FlexGrid>("MSFlexGrid1");
            QCOMPARE(grid->Rows(), 2);
            QVERIFY(drv.hasFocus("MSFlexGrid1"));
            drv.type(typed);
            QVERIFY(drv.hasFocus("txt_Count"));
            for (int i = 0; i < left; ++i)
                Key(drv, Qt::Key_Left);
            drv.enter();
            QCOMPARE(drv.text("txt_Count"), text);
            if (caret >= 0)
                QCOMPARE(drv.child<QLineEdit>("txt_Count")->cursorPosition(), caret);
            QVERIFY2(drv.hasFocus(focus), qPrintable(drv.focusName()));
            QCOMPARE(grid->Row(), row);
            checked = true;
            drv.focus("cmd_Break");
            Key(drv, Qt::Key_Space);
        });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(dialog == u"GoodsPickF1" ? QString() : QStringLiteral("L-B")), 2);
        QVERIFY(checked);
        QCOMPARE(msgs.Count(), 0);
    }

    // A box over the dialog or another program in front is no leaving of
    // the number box: the digits typed before and after it make one number,
    // and a caret the clerk placed stays where it was.
    void numberBoxAwayAndBack_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("way");
        for (const QString& e : ShopTest::engines())
            for (const char* dialog : {"GoodsPickF1", "GoodsPickF2"})
                for (const QString& way : ShopTest::kWaysAway + QStringList{QStringLiteral("its own menu")})
                    QTest::newRow(qPrintable(e + ':' + QLatin1String(dialog) + ':' + way))
                        << e << QString::fromLatin1(dialog) << way;
    }
    void numberBoxAwayAndBack()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, way);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        bool checked = false;
        // The box's own menu opened and closed with Esc, as the clerk
        // does when he thinks better of it.
        const auto awayAndBack = [&way](FormDriver& drv) {
            if (way != u"its own menu")
                return ShopTest::AwayAndBack(drv, way);
            auto* box = drv.child<QLineEdit>("txt_Count");
            QTimer::singleShot(0, [] {
                if (QWidget* menu = QApplication::activePopupWidget())
                    QTest::keyClick(menu, Qt::Key_Escape);
            });
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(box, &menuEvent);
            drv.settle();
            // A menu takes no activation from the window under it; the
            // offscreen platform gives it one, which goes back here.
            if (!QApplication::activeWindow())
                QApplication::setActiveWindow(drv.form());
            drv.settle();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        };
        s.add(qPrintable(dialog), [&](FormDriver& drv) {
            if (dialog == u"GoodsPickF1") {
                drv.enter();
                drv.enter();
            }
            drv.type(QStringLiteral("0"));
            QVERIFY(drv.hasFocus("txt_Count"));
            awayAndBack(drv);
            drv.type(QStringLiteral("2"));
            QCOMPARE(drv.text("txt_Count"), QStringLiteral("02"));
            auto* box = drv.child<QLineEdit>("txt_Count");
            box->setCursorPosition(1);
            awayAndBack(drv);
            QCOMPARE(box->cursorPosition(), 1);
            QVERIFY(!box->hasSelectedText());
            drv.enter();
            QCOMPARE(drv.text("txt_Count"), QStringLiteral("0002"));
            QCOMPARE(drv.child<Platform::FlexGrid>("MSFlexGrid1")->Row(), 1);
            checked = true;
            drv.focus("cmd_Break");
            Key(drv, Qt::Key_Space);
        });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(dialog == u"GoodsPickF1" ? QString() : QStringLiteral("L-B")), 2);
        QVERIFY(checked);
    }

    // Esc in any control, the cancel button and the window's own close all
    // cancel: result 2, never a choice.
    void closingIsCancelling_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        for (const QString& e : ShopTest::engines())
            for (const char* how : {"esc in item", "esc in number box", "cancel button", "window close"})
                QTest::newRow(qPrintable(e + ':' + QLatin1String(how))) << e << QString::fromLatin1(how);
    }
    void closingIsCancelling()
    {
        QFETCH(QString, how);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            drv.enter();
            drv.enter();  // a list is shown
            if (how == "esc in item") {
                drv.focus("cmb_Item_code");
                Key(drv, Qt::Key_Escape);
            } else if (how == "esc in number box") {
                drv.focus("txt_Count");
                Key(drv, Qt::Key_Escape);
            } else if (how == "cancel button") {
                drv.focus("cmd_Break");
                Key(drv, Qt::Key_Space);
            } else {
                drv.form()->close();
            }
        });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(), 2);
        QVERIFY(!F1Visible());
    }

    // A goods taken after it went out of sale: message 51002, result -1,
    // no processing dialog.
    void vanishedGoods_data() { ShopTest::addEngineRows(); }
    void vanishedGoods()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            drv.enter();
            drv.enter();
            Key(drv, Qt::Key_Down);  // L-B, which takes add-ons
            db->connection().Execute("UPDATE MGOODS SET STATUS_CD = '1' WHERE GOODS_CD = 'L-B'");
            drv.focus("cmd_Double");
            Key(drv, Qt::Key_Space);
        });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(), -1);
        QCOMPARE(s.seen, QStringList{"GoodsPickF1"});
        QCOMPARE(msgs.Codes(), QStringList{"51002"});
    }

    // Read by code, goods with add-ons open the add-on dialog; skipping
    // both leads to special processing, where more than ten marks are
    // refused (51001) until one is taken off. The cancel button of the
    // add-on dialog ends the choice with 2 and nothing follows.
    void processingDialogs_data() { ShopTest::addEngineRows(); }
    void processingDialogs()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        for (int i = 4; i <= 12; ++i)
            db->connection().Execute(QStringLiteral("INSERT INTO MGOODS (GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, STATUS_CD) "
                                                    "VALUES ('P-%1', '7', '加工%1', '0')")
                                         .arg(i, 2, 10, QLatin1Char('0')));
        Platform::ScriptedMessageService msgs;
        GoodsPickC1 pick;
        {
            Script s;
            s.add("GoodsPickF2", [&](FormDriver& drv) {
                Key(drv, Qt::Key_Escape);
                Key(drv, Qt::Key_Escape);
            });
            s.add("GoodsPickF3", [&](FormDriver& drv) {
                for (int i = 0; i < 11; ++i) {
                    Key(drv, Qt::Key_Space);
                    Key(drv, Qt::Key_Down);
                }
                drv.enter();
                Key(drv, Qt::Key_Space);
                QCOMPARE(msgs.Codes(), QStringList{"51001"});
                QVERIFY(drv.form()->isVisible());
                drv.focus("MSFlexGrid1");
                Key(drv, Qt::Key_Up);
                Key(drv, Qt::Key_Space);  // the eleventh off
                drv.enter();
                Key(drv, Qt::Key_Space);
            });
            s.install();
            QCOMPARE(pick.GOODS_SELECT("L-B"), 0);
            QCOMPARE(s.seen, (QStringList{"GoodsPickF2", "GoodsPickF3"}));
        }
        QCOMPARE(pick.ADD_1(), QString());
        QCOMPARE(pick.K_ADD1_PRC(), Yen(0));
        QCOMPARE(pick.KAKOU_COUNT(), 10);
        QCOMPARE(pick.KAKOU_CODE(10), QStringLiteral("P-12"));  // code order: P-04 .. P-09, P-1, P-10 .. P-12
        {
            Script s;
            s.add("GoodsPickF2", [&](FormDriver& drv) {
                drv.focus("cmd_Break");
                Key(drv, Qt::Key_Space);
            });
            s.install();
            QCOMPARE(pick.GOODS_SELECT("L-B"), 2);
            QCOMPARE(s.seen, QStringList{"GoodsPickF2"});
        }
        QCOMPARE(pick.GOODS_CD(), QStringLiteral("L-B"));
        QCOMPARE(pick.KAKOU_COUNT(), 0);
        QCOMPARE(pick.KAKOU_CODE(10), QStringLiteral("P-12"));  // the clear leaves the codes
    }

    // The add-on list takes as many rows as the item-detail master counts
    // for it, numbered by position and named in detail order; a list of
    // fewer than 16 stands 240 twips narrower than the design, and the
    // second list (53, one detail) is measured again.
    void addOnListIsSizedByItsCount_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("details");
        for (const QString& e : ShopTest::engines())
            for (int n : {0, 15, 16})
                QTest::newRow(qPrintable(e + QStringLiteral(":%1 details").arg(n))) << e << n;
    }
    void addOnListIsSizedByItsCount()
    {
        SHOP_TEST_DB(db);
        QFETCH(int, details);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Ado::Connection& cn = db->connection();
        Masters(cn);
        cn.Execute("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 52");
        // Stored last detail first: the list is in detail order.
        for (int i = details; i >= 1; --i)
            cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (52, %1, 'カラー%2')")
                           .arg(i * 10)
                           .arg(i));
        QCOMPARE(ReadDetailCount(cn, 52), details);
        QCOMPARE(ReadDetailCount(cn, 53), 1);
        Platform::ScriptedMessageService msgs;
        QStringList seen;
        const auto list = [&](FormDriver& drv) {
            auto* grid = drv.child<Platform::FlexGrid>("MSFlexGrid1");
            const int rows = grid->Rows();
            seen << QStringLiteral("%1 rows, first %2 %3, last %4, box %5, %6 twips")
                        .arg(rows)
                        .arg(rows ? grid->TextMatrix(0, 0) : QString(), rows ? grid->TextMatrix(0, 1) : QString())
                        .arg(rows ? grid->TextMatrix(rows - 1, 0) + u' ' + grid->TextMatrix(rows - 1, 1) : QString())
                        .arg(drv.text("txt_Count"))
                        .arg(rows == 0                                         ? QStringLiteral("-")
                             : grid->width() == Platform::TwipsToPixels(5495 - 240) ? QStringLiteral("5255")
                             : grid->width() == Platform::TwipsToPixels(5495)       ? QStringLiteral("5495")
                                                                                    : QStringLiteral("other"));
        };
        Script s;
        s.add("GoodsPickF2", [&](FormDriver& drv) {
            list(drv);
            Key(drv, Qt::Key_Escape);
            list(drv);
            Key(drv, Qt::Key_Escape);
        });
        s.add("GoodsPickF3", [&](FormDriver& drv) { Key(drv, Qt::Key_Escape); });
        s.install();
        GoodsPickC1 pick;
        pick.GOODS_SELECT("L-B");
        QCOMPARE(s.seen, (QStringList{"GoodsPickF2", "GoodsPickF3"}));
        const QString first = details == 0 ? QStringLiteral("0 rows, first  , last , box , - twips")
                                           : QStringLiteral("%1 rows, first 0001 カラー1, last %2 カラー%1, box 0001, %3 twips")
                                                 .arg(details)
                                                 .arg(details, 4, 10, QLatin1Char('0'))
                                                 .arg(details < 16 ? 5255 : 5495);
        QCOMPARE(seen, (QStringList{first, QStringLiteral("1 rows, first 0001 UVカット, last 0001 UVカット, box 0001, 5255 twips")}));
        QCOMPARE(msgs.Count(), 0);
    }

    // By code: the shop's goods first, then the goods master; no dialog
    // for a goods without add-ons; GOODS_READ never opens one.
    void readByCode_data() { ShopTest::addEngineRows(); }
    void readByCode()
    {
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        db->connection().Execute(
            "INSERT INTO IZAIKO (STORE_CD, STORESUB_CD, GOODS_CD, DAI_BUNRUI_CD, GOODS_NM, SPEC_NM, SYOUSAI_NM, "
            "SIIRE_PRC, KOURI_PRC, BRAND_CD) VALUES ('012', '00', 'L-A', '002', '店の品', '', '', 10, NULL, '7')");
        Platform::ScriptedMessageService msgs;
        Script s;
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT("L-A"), 0);
        QCOMPARE(pick.GOODS_NM(), QStringLiteral("店の品  "));
        QCOMPARE(pick.ITEM_CODE(), QStringLiteral("002"));
        QCOMPARE(pick.KOURI_PRC(), Yen(0));
        QCOMPARE(pick.STATUS_CD(), 0);
        QCOMPARE(pick.RL_KBN(), qint16(1));
        QCOMPARE(pick.TAX_FREE(), QStringLiteral("1"));
        QCOMPARE(pick.GOODS_SELECT(" "), 1);
        QCOMPARE(pick.GOODS_READ("L-B"), 0);  // add-ons, but no dialog
        QCOMPARE(pick.GOODS_CD(), QStringLiteral("L-B"));
        QCOMPARE(pick.GOODS_NM(), QStringLiteral("B遠近 1.67 薄型"));
        QVERIFY(s.seen.isEmpty());
        QCOMPARE(msgs.Count(), 0);
        QVERIFY_THROWS_EXCEPTION(Platform::ComError, pick.KAKOU(11));
    }

    // The dialogs as a new clerk meets them, one row per finding: each of
    // the three opens centred over the window of the program that called
    // it, as the message boxes do; in each, the thin line Picture1 stands
    // down the grid where the name's column ends, 15 twips wide, in the
    // button face's colour, and takes no click or key; the goods dialog's
    // grid would have white lines round fixed cells. The goods dialog keeps
    // its size and has no close box; the add-on and processing dialogs can
    // be made larger and closed from their title bars.
    void dialogsAsTheClerkMeetsThem_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("finding");
        for (const QString& e : ShopTest::engines())
            for (const char* finding : {"over the program's window", "Picture1", "border"})
                QTest::newRow(qPrintable(e + ":" + finding)) << e << QString::fromUtf8(finding);
    }
    void dialogsAsTheClerkMeetsThem()
    {
        SHOP_TEST_DB(db);
        QFETCH(QString, finding);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        QWidget program;
        program.setWindowTitle(QStringLiteral("お買上・伝票入力"));
        program.setGeometry(10, 60, 480, 480);  // off the screen's centre
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program));
        program.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program));
        const QPoint centre = program.frameGeometry().center();
        QStringList offCentre;
        const auto centred = [&](FormDriver& drv) {
            const QRect r = drv.form()->frameGeometry();
            // Before the window manager frames a dialog its frame is not
            // known: the centre may be off by the frame's few pixels.
            if ((r.center() - centre).manhattanLength() > 8)
                offCentre << drv.form()->objectName();
        };
        // Picture1 of each dialog: where it stands in the grid, whether it
        // takes clicks, its colour.
        QStringList lines;
        const auto line = [&](FormDriver& drv) {
            auto* grid = drv.child<Platform::FlexGrid>("MSFlexGrid1");
            auto* picture = drv.child("Picture1");
            if (!picture || picture->parentWidget() != grid || !picture->isVisible()) {
                lines << drv.form()->objectName() + QStringLiteral(" none");
                return;
            }
            const QRect at = picture->geometry().translated(-grid->frameWidth(), -grid->frameWidth());
            const bool down = at.y() == 0 && at.height() == grid->height() - 2 * grid->frameWidth();
            const bool clicks = !picture->testAttribute(Qt::WA_TransparentForMouseEvents) ||
                                picture->focusPolicy() != Qt::NoFocus;
            const bool face = picture->palette().color(picture->backgroundRole()) ==
                              QApplication::palette().color(QPalette::Button);
            lines << QStringLiteral("%1 %2+%3 %4 %5 %6")
                         .arg(drv.form()->objectName())
                         .arg(at.x() == Platform::TwipsToPixels(5150) ? "5150" : "elsewhere")
                         .arg(at.width() == Platform::TwipsToPixels(15) ? "15" : "other")
                         .arg(down ? "down the grid" : "not down")
                         .arg(clicks ? "takes clicks" : "no clicks")
                         .arg(face ? "button face" : "other colour");
        };
        // The window of each dialog: whether a drag of its edge makes it
        // larger, and the buttons of its title bar.
        QStringList borders;
        const auto border = [&](FormDriver& drv) {
            QWidget* f = drv.form();
            const QSize before = f->size();
            f->resize(before + QSize(40, 60));
            QCoreApplication::processEvents();
            const Qt::WindowFlags flags = f->windowFlags();
            const bool grows = f->size() != before;
            f->resize(before);  // the dialogs are kept between openings
            borders << QStringLiteral("%1 %2%3%4")
                           .arg(f->objectName(), grows ? QStringLiteral("sizable") : QStringLiteral("fixed"),
                                flags & Qt::WindowCloseButtonHint ? QStringLiteral(" close") : QString(),
                                flags & Qt::WindowMinimizeButtonHint ? QStringLiteral(" minimize") : QString());
        };
        QColor fixedLines;
        Script s;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            centred(drv);
            drv.enter();
            drv.enter();
            fixedLines = drv.child<Platform::FlexGrid>("MSFlexGrid1")->GridColorFixed();
            line(drv);
            border(drv);
            Key(drv, Qt::Key_Down);
            drv.focus("cmd_ROnly");
            Key(drv, Qt::Key_Space);
        });
        s.add("GoodsPickF2", [&](FormDriver& drv) {
            centred(drv);
            line(drv);
            border(drv);
            Key(drv, Qt::Key_Escape);
            Key(drv, Qt::Key_Escape);
        });
        s.add("GoodsPickF3", [&](FormDriver& drv) {
            centred(drv);
            line(drv);
            border(drv);
            Key(drv, Qt::Key_Escape);
        });
        s.install();
        GoodsPickC1 pick;
        pick.GOODS_SELECT();
        QCOMPARE(s.seen, (QStringList{"GoodsPickF1", "GoodsPickF2", "GoodsPickF3"}));
        if (finding == u"Picture1") {
            QCOMPARE(lines, (QStringList{
                                "GoodsPickF1 5150+15 down the grid no clicks button face",
                                "GoodsPickF2 5150+15 down the grid no clicks button face",
                                "GoodsPickF3 5150+15 down the grid no clicks button face",
                            }));
            QCOMPARE(fixedLines, QColor(Qt::white));
        } else if (finding == u"border") {
            QCOMPARE(borders, (QStringList{"GoodsPickF1 fixed", "GoodsPickF2 sizable close",
                                           "GoodsPickF3 sizable close"}));
        } else {
            QVERIFY2(offCentre.isEmpty(), qPrintable(offCentre.join(',')));
        }
        QCOMPARE(msgs.Count(), 0);
    }

    // Space and the characters typed on a grid have no meaning of the
    // grid's own. Marking by Space leaves columns 0 to 2 of the row
    // selected, as marking by a double-click does; a "0" typed on the
    // processing list does not move to the next row that begins with it.
    // On the goods and add-on lists Space leaves the whole row selected.
    void charactersOnTheGrids_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shown");  // current row and cells shown selected, marks
        for (const QString& e : ShopTest::engines()) {
            const auto row = [&e](const char* dialog, const char* action, const char* shown) {
                QTest::newRow(qPrintable(e + ':' + QLatin1String(dialog) + ' ' + QLatin1String(action)))
                    << e << QString::fromLatin1(dialog) << QString::fromLatin1(action) << QString::fromLatin1(shown);
            };
            row("GoodsPickF1", "space", "row 0 shown 0-0:0-2");
            row("GoodsPickF2", "space", "row 0 shown 0-0:0-1");
            row("GoodsPickF3", "space", "row 1 shown 1-1:0-2 marks 010");
            row("GoodsPickF3", "space twice", "row 1 shown 1-1:0-2 marks 000");
            row("GoodsPickF3", "double-click", "row 1 shown 1-1:0-2 marks 010");
            row("GoodsPickF3", "0 then space", "row 1 shown 1-1:0-2 marks 010");
        }
    }
    void charactersOnTheGrids()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, action);
        QFETCH(QString, shown);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        QString seen;
        const auto act = [&](FormDriver& drv) {
            auto* grid = drv.child<Platform::FlexGrid>("MSFlexGrid1");
            QVERIFY(drv.hasFocus("MSFlexGrid1"));
            if (dialog == u"GoodsPickF3")
                Key(drv, Qt::Key_Down);
            if (action == u"space") {
                Key(drv, Qt::Key_Space);
            } else if (action == u"space twice") {
                Key(drv, Qt::Key_Space);
                Key(drv, Qt::Key_Space);
            } else if (action == u"double-click") {
                const QRect cell = grid->visualItemRect(grid->item(grid->Row(), 1));
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            } else {
                drv.type(QStringLiteral("0"));
                Key(drv, Qt::Key_Space);
            }
            seen = QStringLiteral("row %1 shown %2").arg(grid->Row()).arg(ShownSelection(grid));
            if (dialog == u"GoodsPickF3")
                seen += QStringLiteral(" marks ") + Marks(grid);
            QVERIFY(drv.form()->isVisible());  // Space takes nothing on the lists
        };
        Script s;
        GoodsPickC1 pick;
        if (dialog == u"GoodsPickF1") {
            s.add("GoodsPickF1", [&](FormDriver& drv) {
                drv.enter();
                drv.enter();
                act(drv);
                Key(drv, Qt::Key_Escape);
            });
            s.install();
            QCOMPARE(pick.GOODS_SELECT(), 2);
        } else {
            s.add("GoodsPickF2", [&](FormDriver& drv) {
                if (dialog == u"GoodsPickF2")
                    act(drv);
                QCOMPARE(drv.text("lbl_title"), QStringLiteral("カラー"));
                Key(drv, Qt::Key_Escape);
                Key(drv, Qt::Key_Escape);
            });
            s.add("GoodsPickF3", [&](FormDriver& drv) {
                if (dialog == u"GoodsPickF3")
                    act(drv);
                Key(drv, Qt::Key_Escape);
            });
            s.install();
            QCOMPARE(pick.GOODS_SELECT("L-B"), 0);
            QCOMPARE(s.seen, (QStringList{"GoodsPickF2", "GoodsPickF3"}));
        }
        QCOMPARE(seen, shown);
        QCOMPARE(msgs.Count(), 0);
    }

    // A dialog minimised and brought back is still the same opening: the
    // list, the marks, the number box, the buttons, the current row and the
    // focus stay as the clerk left them, no connection is opened again, and
    // the take goes on from there.
    void minimisedAndRestored_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("dialog");
        for (const QString& e : ShopTest::engines())
            for (const char* dialog : {"GoodsPickF1", "GoodsPickF2", "GoodsPickF3"})
                QTest::newRow(qPrintable(e + ':' + QLatin1String(dialog))) << e << QString::fromLatin1(dialog);
    }
    void minimisedAndRestored()
    {
        QFETCH(QString, dialog);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        QStringList before, after;
        long opens = -1;
        const auto restore = [&](FormDriver& drv) {
            before = Looks(drv);
            opens = Opens();
            MinimiseAndRestore(drv);
            after = Looks(drv);
            QCOMPARE(Opens(), opens);
        };
        Script s;
        GoodsPickC1 pick;
        if (dialog == u"GoodsPickF1") {
            s.add("GoodsPickF1", [&](FormDriver& drv) {
                Key(drv, Qt::Key_Down);  // フレーム: listed at once
                drv.enter();
                Key(drv, Qt::Key_Down);
                Key(drv, Qt::Key_Down);
                restore(drv);
                drv.enter();
                QVERIFY(drv.hasFocus("cmd_Double"));
                drv.enter();
            });
            s.install();
            QCOMPARE(pick.GOODS_SELECT(), 0);
            QCOMPARE(pick.GOODS_CD(), QStringLiteral("F-3"));
        } else {
            s.add("GoodsPickF2", [&](FormDriver& drv) {
                if (dialog == u"GoodsPickF2") {
                    Key(drv, Qt::Key_Down);
                    restore(drv);
                    drv.enter();  // グレー
                } else {
                    Key(drv, Qt::Key_Escape);
                }
                QCOMPARE(drv.text("lbl_title"), QStringLiteral("コート"));
                Key(drv, Qt::Key_Escape);
            });
            s.add("GoodsPickF3", [&](FormDriver& drv) {
                if (dialog == u"GoodsPickF3") {
                    Key(drv, Qt::Key_Space);
                    Key(drv, Qt::Key_Down);
                    Key(drv, Qt::Key_Down);
                    Key(drv, Qt::Key_Space);
                    Key(drv, Qt::Key_Up);
                    restore(drv);
                    drv.enter();
                    Key(drv, Qt::Key_Space);
                } else {
                    Key(drv, Qt::Key_Escape);
                }
            });
            s.install();
            QCOMPARE(pick.GOODS_SELECT("L-B"), 0);
            QCOMPARE(s.seen, (QStringList{"GoodsPickF2", "GoodsPickF3"}));
            if (dialog == u"GoodsPickF2") {
                QCOMPARE(pick.ADD_1(), QStringLiteral("グレー"));
                QCOMPARE(pick.KAKOU_COUNT(), 0);
            } else {
                QCOMPARE(pick.KAKOU_COUNT(), 2);
                QCOMPARE(pick.KAKOU_CODE(1), QStringLiteral("P-1"));
                QCOMPARE(pick.KAKOU_CODE(2), QStringLiteral("P-3"));
            }
        }
        QVERIFY(!before.isEmpty());
        QCOMPARE(after, before);
        QCOMPARE(msgs.Count(), 0);
    }

    // A screenshot of the dialog with a list, for a look by eye:
    // $GOODS_SCREENSHOT names the file.
    void screenshot_data() { ShopTest::addEngineRows(); }
    void screenshot()
    {
        if (!qEnvironmentVariableIsSet("GOODS_SCREENSHOT"))
            QSKIP("GOODS_SCREENSHOT is not set");
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000011", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            drv.enter();
            drv.enter();
            QVERIFY(drv.form()->grab().save(qEnvironmentVariable("GOODS_SCREENSHOT")));
            Key(drv, Qt::Key_Escape);
        });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(), 2);
    }

    // The item and its group searched, the clerk on the goods found or in
    // the group list: the mouse wheel over the other lists, a notch down
    // and a notch up, changes neither the item nor the group, moves no
    // focus and searches nothing again; the goods taken are those chosen.
    void wheelTurnsOnlyTheListTheClerkIsIn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("at");   // where the clerk is
        QTest::addColumn<QString>("list");
        const char* const rows[][2] = {{"MSFlexGrid1", "cmb_Item_code"},
                                       {"MSFlexGrid1", "cmb_Search_Goods_name"},
                                       {"cmb_Search_Goods_name", "cmb_Item_code"}};
        for (const QString& e : ShopTest::engines())
            for (const auto& r : rows)
                QTest::newRow(qPrintable(QStringLiteral("%1: in %2, wheel over %3").arg(e, QLatin1String(r[0]), QLatin1String(r[1]))))
                    << e << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }
    void wheelTurnsOnlyTheListTheClerkIsIn()
    {
        QFETCH(QString, at);
        QFETCH(QString, list);
        SHOP_TEST_DB(db);
        ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
        Masters(db->connection());
        Platform::ScriptedMessageService msgs;
        Script s;
        s.add("GoodsPickF1", [&](FormDriver& drv) {
            QVERIFY(drv.hasFocus("cmb_Item_code"));
            drv.enter();
            QVERIFY(drv.hasFocus("cmb_Search_Goods_name"));
            if (at == u"MSFlexGrid1")
                drv.enter();
            QVERIFY2(drv.hasFocus(at), qPrintable(drv.focusName()));
            auto* grid = drv.child<Platform::FlexGrid>("MSFlexGrid1");
            const auto shown = [&] {
                return QStringList{drv.text("cmb_Item_code"), drv.text("cmb_Search_Goods_name"),
                                   QString::number(grid->Rows()), drv.text("txt_Count")};
            };
            const QStringList before = shown();
            for (int notches : {-1, 1}) {
                drv.wheel(list, notches);
                QCOMPARE(shown(), before);
                QVERIFY2(drv.hasFocus(at), qPrintable(drv.focusName()));
                QCOMPARE(msgs.Codes(), QStringList());
            }
            if (at != u"MSFlexGrid1")
                drv.enter();
            QVERIFY(drv.hasFocus("MSFlexGrid1"));
            Key(drv, Qt::Key_Down);
            QCOMPARE(drv.text("txt_Count"), QStringLiteral("0002"));
            drv.focus("cmd_ROnly");
            Key(drv, Qt::Key_Space);
        });
        s.add("GoodsPickF2", [&](FormDriver& drv) {
            Key(drv, Qt::Key_Escape);
            Key(drv, Qt::Key_Escape);
        });
        s.add("GoodsPickF3", [&](FormDriver& drv) { Key(drv, Qt::Key_Escape); });
        s.install();
        GoodsPickC1 pick;
        QCOMPARE(pick.GOODS_SELECT(), 0);
        QCOMPARE(s.seen.first(), QStringLiteral("GoodsPickF1"));
        QCOMPARE(pick.GOODS_CD(), QStringLiteral("L-B"));
        QCOMPARE(pick.ITEM_CODE(), QStringLiteral("001"));
        QCOMPARE(pick.RL_KBN(), qint16(2));
        QCOMPARE(msgs.Count(), 0);
    }

private:
    static bool F1Visible() { return F1().isVisible(); }
};

QTEST_MAIN(tst_GoodsPick)
#include "tst_goodspick.moc"
