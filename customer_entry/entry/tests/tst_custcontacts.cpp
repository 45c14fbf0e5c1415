// The contact-lens history as a clerk uses it: opened from the customer
// form's contact-lens tab, a prescription typed into the grid through its
// floating editors, pages added, moved through and deleted, and the save
// through the customer form read back from the tables on both engines.
// Values the fields refuse (off the quarter step, not a number) stop the
// save; stored lines stand under their own kind whatever their order.

#include "CustEntryC1.h"
#include "CustEntryF1.h"
#include "CustEntryF7.h"
#include "CustomerLinks.h"
#include "Factory.h"
#include "HistoryFormBase.h"

#include "Ado.h"
#include "Clock.h"
#include "FlexGrid.h"
#include "FocusTakingMessages.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "PointerNotingMessages.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "KindCodeMaster.h"
#include "TabTitles.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using namespace CustEntryLib;
using Platform::Testing::FormDriver;

namespace {

const qint64 kKey = 1200000011;

QString key() { return Ado::Sql::Integer(kKey); }

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// A customer with one stored examination whose lines are given as
// (kind, power of the right eye); kinds 1 "ハード" and 2 "ソフト" defined.
void seed(Ado::Connection& cn, const QList<QPair<int, QString>>& lines)
{
    CustEntryTest::addTabTitles(cn);
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (45, 1, 'ハード')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (45, 2, 'ソフト')"));
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                              "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
               key() + QStringLiteral(", 'ｽｽﾞｷ ﾊﾙｶ', '鈴木　遥', 2, 0)"));
    cn.Execute(QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_EXAM_DT) "
                              "VALUES ('012', ") + key() + QStringLiteral(", 1, '2026/12/01')"));
    for (const auto& l : lines)
        cn.Execute(QStringLiteral("INSERT INTO CCNTDTL (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_KIND1, "
                                  "CNT_P_1) VALUES ('012', ") +
                   key() + QStringLiteral(", 1, ") + Ado::Sql::Integer(l.first) + QStringLiteral(", ") + l.second +
                   QLatin1Char(')'));
}

// Boxes after which the window is active again at once, or only through
// the event loop (later), and the tag of a row for each.
FocusTakingMessages::Activation activation(bool later)
{
    return later ? FocusTakingMessages::Activation::Later : FocusTakingMessages::Activation::AtOnce;
}
QString activationTag(bool later)
{
    return later ? QStringLiteral(", activation later") : QStringLiteral(", activation at once");
}

// The customer opened for a revisit and the contact-lens tab clicked; the
// history form open with its input lock ended.
struct Opened {
    std::unique_ptr<CustEntryC1> entry;
    std::unique_ptr<QSignalSpy> ends;
    std::unique_ptr<FormDriver> d, g;
    QWidget* f7 = nullptr;
    Platform::FuncKeyBar* keys = nullptr;
    Platform::FlexGrid* grid = nullptr;

    bool open(const QString& cs, qint32 mode = kbn_Sairai, const std::function<void(CustEntryC1&)>& beforeTab = {})
    {
        entry = std::make_unique<CustEntryC1>(
            cs, std::make_unique<Outside::RecordLock>(cs, Outside::RecordLock::CurrentOwner()));
        ends = std::make_unique<QSignalSpy>(entry.get(), &CustEntryC1::ShowFormEnd);
        entry->ShowForm(QStringLiteral("012"), QString::number(kKey), static_cast<emSyoriKBN>(mode), emMeiboYobi,
                       QString());
        CustEntryF1* form = entry->Form();
        if (beforeTab)
            beforeTab(*entry);
        d = std::make_unique<FormDriver>(form);
        auto* tabs = d->child<QTabBar>(QStringLiteral("tab_Control"));
        if (!tabs)
            return false;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
        d->settle();
        f7 = topLevel(QStringLiteral("CustEntryF7"));
        if (!f7 || form->isVisible() || f7->isEnabled())
            return false;
        g = std::make_unique<FormDriver>(f7);
        keys = f7->findChild<Platform::FuncKeyBar*>(QStringLiteral("ocx_FuncKeyBar"));
        grid = g->child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
        QMetaObject::invokeMethod(f7->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
        g->settle();
        return keys && grid && f7->isEnabled();
    }
    // A click on a cell of the prescription grid.
    void clickCell(int row, int col)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, col)).center());
        g->settle();
    }
    // Types a value into the editor that has the focus and confirms it.
    void cell(const QString& text)
    {
        g->type(text);
        g->enter();
        g->settle();
    }
};

} // namespace

class tst_CustContacts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        // The test ends the input lock itself, whatever the machine's speed.
        HistoryFormBase::setInputLockInterval(24 * 3600 * 1000);
    }
    void prescriptionPagesAndSave_data() { ShopTest::addEngineRows(); }
    void prescriptionPagesAndSave();
    void refusedValuesStopTheSave_data();
    void refusedValuesStopTheSave();
    void powerOffTheStepIsShownAndKept_data() { ShopTest::addEngineRows(); }
    void powerOffTheStepIsShownAndKept();
    void failedUpdateIsReported_data();
    void failedUpdateIsReported();
    void linesStandUnderTheirKind();
    void slipNumberTakesTheSale();
    void orderImportAndReOrder();
    void ordersOfTheShopDatabase_data() { ShopTest::addEngineRows(); }
    void ordersOfTheShopDatabase();
    void tabStaysInTheGrid();
    void editorStandsJustInsideItsCell_data();
    void editorStandsJustInsideItsCell();
    void aPageAddedChecksUnderTheHourglass_data();
    void aPageAddedChecksUnderTheHourglass();
    void refusedCellKeepsTheGridWithoutEditorOnATabClick_data();
    void refusedCellKeepsTheGridWithoutEditorOnATabClick();
    void keysOfTheMode_data();
    void keysOfTheMode();
    void pageProceduresReportTheirOwnErrors_data();
    void pageProceduresReportTheirOwnErrors();
    void storeNameBesideItsCode();
    void keysReportTheirOwnErrors_data();
    void keysReportTheirOwnErrors();
    void editorsLeaveTheCheckedTextInTheCell_data();
    void editorsLeaveTheCheckedTextInTheCell();
    void keratometryMeanOfTheSingles_data();
    void keratometryMeanOfTheSingles();
    void remarksTakeAHundredBytes_data();
    void remarksTakeAHundredBytes();
    void firstPrescriptionRowIsADataRow();
    void pageKeysCheckTheScreenForTheTabStrip_data();
    void pageKeysCheckTheScreenForTheTabStrip();
    void pageKeysAfterAStepMessageLeaveTheField_data();
    void pageKeysAfterAStepMessageLeaveTheField();
    void slipNumberKeepsItsKeyFourAfterABox_data();
    void slipNumberKeepsItsKeyFourAfterABox();
    void leavingAnsweredNoChangesNothing_data();
    void leavingAnsweredNoChangesNothing();
};

void tst_CustContacts::prescriptionPagesAndSave()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    // Key 02 (hard copy and its other captions) is offered on this terminal.
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Ado::Connection& cn = db->connection();
    seed(cn, {});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    Platform::FlexGrid& grid = *o.grid;
    Platform::FuncKeyBar& keys = *o.keys;

    QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
    QCOMPARE(keys.ButtonCaption(4), QStringLiteral("04 履歴参照"));
    QCOMPARE(g.text(QStringLiteral("lbl_ContactPage")), QStringLiteral("1/1"));
    QCOMPARE(g.text(QStringLiteral("lbl_KindName_1")), QStringLiteral("ハード"));
    QCOMPARE(g.text(QStringLiteral("lbl_KindName_2")), QStringLiteral("ソフト"));
    QCOMPARE(g.text(QStringLiteral("lbl_KindName_3")), QString());
    QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2026/12/01"));
    QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Ｒ"));
    QCOMPARE(grid.TextMatrix(1, 5), QStringLiteral("Ｌ"));
    QCOMPARE(grid.TextMatrix(0, 3), QStringLiteral("両"));
    QCOMPARE(keys.ButtonCaption(5), QStringLiteral("05 行内略"));
    QVERIFY(!keys.ButtonEnabled(5));

    // Keratometry: the average of each eye follows.
    g.focus(QStringLiteral("txt_HK_1"));
    g.type(QStringLiteral("780"));
    g.enter();
    g.settle();
    g.type(QStringLiteral("790"));
    g.enter();
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_AGV_1")), QStringLiteral("7.85"));

    // The first slot through its editors: sights, then the lens values.
    g.focus(QStringLiteral("grd_Dosu"));
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_ContactSight")));
    o.cell(QStringLiteral("120"));
    QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("1.2"));
    QCOMPARE(grid.Row(), 1);
    QVERIFY(!keys.ButtonEnabled(10));
    o.cell(QStringLiteral("100"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_SightRL")));
    QCOMPARE(grid.Row(), 0);
    o.cell(QStringLiteral("150"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_BC")));
    QCOMPARE(keys.ButtonCaption(5), QStringLiteral("05 行内略"));
    QVERIFY(keys.ButtonEnabled(5));
    o.cell(QStringLiteral("870"));
    o.cell(QStringLiteral("-300"));
    QCOMPARE(grid.TextMatrix(0, 7), QStringLiteral("-3"));
    // A power off the quarter step keeps its editor open.
    QVERIFY(g.hasFocus(QStringLiteral("txt_SIZ")));
    o.cell(QStringLiteral("14.0"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_C")));
    o.cell(QStringLiteral("-60"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_C")));
    QCOMPARE(grid.TextMatrix(0, 9), QString());
    g.key(Qt::Key_A, Qt::ControlModifier);
    o.cell(QStringLiteral("-75"));
    QCOMPARE(grid.TextMatrix(0, 9), QStringLiteral("-0.75"));
    o.cell(QStringLiteral("180"));
    o.cell(QString());
    // The left eye: key 10 copies the right eye's lens values.
    QCOMPARE(grid.Row(), 1);
    QVERIFY(g.hasFocus(QStringLiteral("txt_BC")));
    QVERIFY(keys.ButtonEnabled(10));
    g.fkey(10);
    g.settle();
    QCOMPARE(grid.TextMatrix(1, 7), QStringLiteral("-3"));
    QCOMPARE(grid.TextMatrix(1, 8), QStringLiteral("14.0"));
    QCOMPARE(grid.Row(), 2);
    // The second slot's sights, then key 02 skips the rest to the remarks.
    QVERIFY(g.hasFocus(QStringLiteral("txt_ContactSight")));
    o.cell(QStringLiteral("80"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_ContactSight")));
    g.fkey(2);
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_Remarks")));
    g.type(QStringLiteral("初回ハードレンズ"));
    if (const QByteArray shot = qgetenv("SHOP_SCREENSHOT_CMD"); !shot.isEmpty()) {
        g.settle();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(shot)});
    }

    // A second page, then back to the first: the typed values were kept.
    g.fkey(6);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_ContactPage")), QStringLiteral("2/2"));
    QCOMPARE(grid.TextMatrix(0, 7), QString());
    QVERIFY(keys.ButtonEnabled(7));
    QVERIFY(!keys.ButtonEnabled(8));
    g.focus(QStringLiteral("txt_KenganDate"));
    g.enter();
    QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2026/12/13"));
    g.fkey(7);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_ContactPage")), QStringLiteral("1/2"));
    QCOMPARE(grid.TextMatrix(0, 7), QStringLiteral("-3.00"));
    QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("0.80"));
    QCOMPARE(g.text(QStringLiteral("lbl_AGV_1")), QStringLiteral("7.85"));
    // The second page deleted: answered No, then Yes.
    g.fkey(8);
    g.settle();
    messages.QueueAnswer(7);
    g.fkey(3);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_ContactPage")), QStringLiteral("2/2"));
    messages.QueueAnswer(6);
    g.fkey(3);
    g.settle();
    QCOMPARE(messages.Codes().last(), QStringLiteral("20065"));
    QCOMPARE(g.text(QStringLiteral("lbl_ContactPage")), QStringLiteral("1/1"));
    QVERIFY(!keys.ButtonEnabled(7));
    QVERIFY(!keys.ButtonEnabled(8));

    // Key 12 answered No keeps the form and what was typed.
    messages.QueueAnswer(7);
    g.fkey(12);
    g.settle();
    QCOMPARE(messages.Codes().last(), QStringLiteral("20064"));
    QVERIFY(o.f7->isVisible());

    // Key 01: the customer form saves.
    messages.Clear();
    g.fkey(1);
    o.d->settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(o.ends->size(), 1);
    QCOMPARE(o.ends->takeFirst().at(0).toInt(), 0);
    QCOMPARE(db->count(QStringLiteral("CCNTBS"), QStringLiteral("CNT_UNIQUE_KEY = ") + key()), 1L);
    Ado::Recordset b = cn.Query(QStringLiteral("SELECT CNT_HK_1, CNT_VK_1, CNT_REMARKS FROM CCNTBS WHERE "
                                               "CNT_UNIQUE_KEY = ") + key());
    QVERIFY(!b.Eof());
    QCOMPARE(b.Fields(0).Value().toDouble(), 7.8);
    QCOMPARE(b.Fields(1).Value().toDouble(), 7.9);
    QCOMPARE(b.Fields(2).Text(), QStringLiteral("初回ハードレンズ"));
    Ado::Recordset r = cn.Query(QStringLiteral("SELECT CNT_SIGHT_1, CNT_SIGHT_2, CNT_SIGHT_3, CNT_BC_1, CNT_P_1, "
                                               "CNT_SIZ_1, CNT_C_1, CNT_AX_1, CNT_P_2, CNT_SIZ_2 FROM CCNTDTL WHERE "
                                               "CNT_UNIQUE_KEY = ") + key() +
                                QStringLiteral(" AND CNT_HISTORY_NO = 1 AND CNT_KIND1 = 1"));
    QVERIFY(!r.Eof());
    const double want[10] = {1.2, 1.0, 1.5, 8.7, -3.0, 14.0, -0.75, 180, -3.0, 14.0};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(r.Fields(i).Value().toDouble(), want[i]);
    Ado::Recordset soft = cn.Query(QStringLiteral("SELECT CNT_SIGHT_1 FROM CCNTDTL WHERE CNT_UNIQUE_KEY = ") + key() +
                                   QStringLiteral(" AND CNT_HISTORY_NO = 1 AND CNT_KIND1 = 2"));
    QVERIFY(!soft.Eof());
    QCOMPARE(soft.Fields(0).Value().toDouble(), 0.8);
}

void tst_CustContacts::refusedValuesStopTheSave_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("stored");     // right-eye power of the stored kind 1 line
    QTest::addColumn<QString>("field");      // where the clerk types
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stopsIn");    // the field that has the focus after the refusal
    QTest::newRow("keratometry not a number") << "sqlite" << "NULL" << "txt_HK_1" << "7..8" << "txt_HK_1";
    QTest::newRow("grid cell not a number") << "sqlite" << "NULL" << "grd_Dosu" << "1..2"
                                            << "txt_ContactSight";
}

// A value its field refuses (not a number) stops the save with the field's
// message, as an out-of-range one does; nothing is saved.
void tst_CustContacts::refusedValuesStopTheSave()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stopsIn);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, stored}});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    if (!field.isEmpty()) {
        g.focus(field);
        g.settle();
        g.type(typed);
        // Left by a click elsewhere: no check on the way out.
        g.focus(QStringLiteral("txt_Remarks"));
        g.settle();
    }
    messages.Clear();
    g.fkey(1);
    o.d->settle();
    QCOMPARE(messages.Count(), 1);
    QVERIFY(o.f7->isVisible());
    QCOMPARE(o.ends->size(), 0);
    QVERIFY(o.keys->ButtonEnabled(1));
    QVERIFY2(g.hasFocus(stopsIn), qPrintable(g.focusName()));
    QCOMPARE(db->count(QStringLiteral("CCNTDTL"), QStringLiteral("CNT_P_1 IS NOT NULL")), stored == "NULL" ? 0L : 1L);
}

// A power off the quarter step shows its field's message on the update
// key, and the save goes on with the value as it stands.
void tst_CustContacts::powerOffTheStepIsShownAndKept()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("NULL")}});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    auto* form = qobject_cast<HistoryFormBase*>(o.f7);
    QVERIFY(form);
    qint16 returned = -1;
    QObject::connect(form, &HistoryFormBase::closed, form, [&] { returned = form->FormReturnValue(); });
    o.grid->setRow(0);
    o.grid->setCol(7);
    g.focus(QStringLiteral("grd_Dosu"));
    g.settle();
    // The power editor open over row 0, column 7.
    QVERIFY2(g.hasFocus(QStringLiteral("txt_P")), qPrintable(g.focusName()));
    g.type(QStringLiteral("1.30"));
    messages.Clear();
    g.fkey(1);
    o.d->settle();
    QVERIFY(messages.Count() >= 1);
    QCOMPARE(returned, qint16(10));
    QCOMPARE(o.ends->size(), 1);
    QCOMPARE(db->count(QStringLiteral("CCNTDTL"), QStringLiteral("CNT_P_1 = 1.3")), 1L);
}

void tst_CustContacts::failedUpdateIsReported_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("inRecord");    // the record refuses, else the database
    QTest::addColumn<QString>("title");    // of the last box shown
    QTest::addColumn<bool>("historyOpen"); // the contact-lens history still shown
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":record refuses the screen's copy"))
            << e << true << "CustEntryF7:prs_GetDisplay Function" << true;
        QTest::newRow(qPrintable(e + ":database refuses the history"))
            << e << false << "CustEntryF1:prs_Update Function" << false;
    }
}

// Key 01 whose update fails stores nothing. A record that refuses the
// screen's copy is the take-back's own failure: its error box, and the
// history stays open with key 01 off (a part of the screen is not saved). A database that refuses the history fails the
// customer's save after the history has handed over: the customer form
// reports it and stays open with key 01 on again.
void tst_CustContacts::failedUpdateIsReported()
{
    SHOP_TEST_DB(db);
    QFETCH(bool, inRecord);
    QFETCH(QString, title);
    QFETCH(bool, historyOpen);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    seed(cn, {{1, QStringLiteral("-1.00")}});
    const auto stored = [&cn] {
        return QStringList{
            cn.Query(QStringLiteral("SELECT CNT_REMARKS FROM CCNTBS WHERE CNT_UNIQUE_KEY = ") + key()).Fields(0).Text(),
            cn.Query(QStringLiteral("SELECT CNT_P_1 FROM CCNTDTL WHERE CNT_UNIQUE_KEY = ") + key()).Fields(0).Text()};
    };
    const QStringList before = stored();
    if (!inRecord) {
        if (db->engine() == Ado::Engine::SQLite) {
            for (const char* on : {"INSERT", "UPDATE"})
                cn.ExecuteNative(QStringLiteral("CREATE TRIGGER refuse_history_%1 BEFORE %1 ON CCNTBS "
                                                "BEGIN SELECT RAISE(ABORT, 'history refused'); END")
                                     .arg(QLatin1String(on)));
        } else {
            cn.ExecuteNative(QStringLiteral("CREATE FUNCTION refuse_history() RETURNS trigger LANGUAGE plpgsql AS "
                                            "$$ BEGIN RAISE EXCEPTION 'history refused'; END $$"));
            cn.ExecuteNative(QStringLiteral("CREATE TRIGGER refuse_history BEFORE INSERT OR UPDATE ON ccntbs "
                                            "FOR EACH ROW EXECUTE FUNCTION refuse_history()"));
        }
    }
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    if (inRecord) {
        // A purchase record filed under the number of the examination shown
        // but naming another examination: the screen's copy cannot file the
        // examination's own purchase record beside it.
        auto& c = *o.entry->Module().puob_CustStore;
        QCOMPARE(c.URIAGE_CONTACT()->Count(), 0);
        c.URIAGE_CONTACT()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 2, 1)->setHISTORY_NO(2);
    }
    g.focus(QStringLiteral("txt_Remarks"));
    g.type(QStringLiteral("保存されない"));
    messages.Clear();
    g.fkey(1);
    o.d->settle();
    QVERIFY(messages.Count() >= 1);
    QCOMPARE(messages.Last().title, title);
    if (inRecord)
        QVERIFY2(messages.Last().text.startsWith(QStringLiteral("457 : このキーは既にこのコレクションの要素に割り当てられています。")), qPrintable(messages.Last().text));
    QCOMPARE(topLevel(QStringLiteral("CustEntryF7")) != nullptr, historyOpen);
    QCOMPARE(o.ends->size(), 0);
    if (historyOpen)
        QVERIFY(!o.keys->ButtonEnabled(1));
    if (!historyOpen) {
        QVERIFY(o.entry->Form()->isVisible());
        QVERIFY(o.entry->Form()->keyBar()->ButtonEnabled(1));
    }
    QCOMPARE(stored(), before);
}

// Lines stand under the kind they carry, not by their place: a stored
// examination holding only a line of the second kind shows it in the
// second slot, and the save writes it back under that kind.
void tst_CustContacts::linesStandUnderTheirKind()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    seed(cn, {{2, QStringLiteral("-2.00")}});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    QCOMPARE(o.grid->TextMatrix(0, 7), QString());
    QCOMPARE(o.grid->TextMatrix(2, 7), QStringLiteral("-2.00"));
    // A power typed for the first kind goes to a line of that kind.
    o.grid->setRow(0);
    o.grid->setCol(7);
    o.g->focus(QStringLiteral("grd_Dosu"));
    o.g->settle();
    QVERIFY(o.g->hasFocus(QStringLiteral("txt_P")));
    o.cell(QStringLiteral("-100"));
    o.g->fkey(1);
    o.d->settle();
    QCOMPARE(o.ends->size(), 1);
    auto power = [&](int kind) {
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT CNT_P_1 FROM CCNTDTL WHERE CNT_UNIQUE_KEY = ") + key() +
                                     QStringLiteral(" AND CNT_KIND1 = ") + Ado::Sql::Integer(kind));
        return rs.Eof() ? 99.0 : rs.Fields(0).Value().toDouble();
    };
    QCOMPARE(power(2), -2.0);
    QCOMPARE(power(1), -1.0);
}

// A saved slip as the slip save leaves it: header, customer row, one line.
void slip(Ado::Connection& cn, qint64 key, const QString& inq, const char* goodsKbn, const char* meisai,
          const QString& name)
{
    using Ado::Sql::Text;
    cn.Execute(QStringLiteral("INSERT INTO RTRANH (TH_SHOP_CD, TH_SHOPSUB_CD, TH_UNIQ_KEY, TH_INQ_NO, TH_SLIP_DATE, "
                              "TH_GYOUMU_CD, TH_HANBAI_KBN, TH_TANTOU_CD, TH_GOODS_KBN) VALUES ('012', '00', ") +
               Ado::Sql::Integer(key) + ", " + Text(inq) + ", '2026/12/05', '01', '1', '0000007', " + Text(goodsKbn) + ")");
    cn.Execute(QStringLiteral("INSERT INTO RINQ (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD, IQ_KANJI_NAME) VALUES (") +
               Text(inq) + ", '012', '00', '鈴木')");
    cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_GYOUMU_CD, "
                              "TM_INQ_NO, TM_TORI_CD1, TM_MEISAI_CD, TM_GOODS_CD, TM_GOODS_NAME, TM_QTY, TM_SELL_MNY, "
                              "TM_SDSC1_MNY, TM_IDSC_MNY, TM_BUNRUI_CD) VALUES ('012', '00', ") +
               Ado::Sql::Integer(key) + ", 1, '01', " + Text(inq) + ", '01', " + Text(meisai) + ", 'CL', " +
               Text(name) + ", 2, 9000, 0, 0, '050')");
}

// Enter in a slip number of 13 digits takes the contact-lens sale of that
// slip into the history and shows it; a slip of eyeglasses is refused
// (20048) and the number emptied for another.
void tst_CustContacts::slipNumberTakesTheSale()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000001", "012");
    Ado::Connection& cn = db->connection();
    seed(cn, {});
    for (const char* row : {"('1', '1')", "('2', '2')"})
        cn.Execute(QStringLiteral("INSERT INTO GGDSKBN (GDS_KBN, CUST_KBN) VALUES ") + QLatin1String(row));
    slip(cn, 1, QStringLiteral("0120000000001"), "1", "05", QStringLiteral("枠"));
    slip(cn, 2, QStringLiteral("0120000000002"), "2", "02", QStringLiteral("ハードレンズ"));
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
    messages.Clear();
    g.type(QStringLiteral("0120000000001"));
    g.enter();
    g.settle();
    QVERIFY(messages.Codes().contains(QStringLiteral("20048")));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QString());
    QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
    g.type(QStringLiteral("0120000000002"));
    g.enter();
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_ContactPage")), QStringLiteral("2/2"));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000002"));
    QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2026/12/05"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_KenganDate")));
    auto* lines = g.child<Platform::FlexGrid>(QStringLiteral("grd_Meisai"));
    QVERIFY(lines);
    bool shown = false;
    for (int r = 0; r < lines->Rows(); ++r)
        for (int c = 0; c < lines->Cols(); ++c)
            shown = shown || lines->TextMatrix(r, c) == QStringLiteral("ハードレンズ");
    QVERIFY(shown);
}

namespace {

// The order system's record of the history: one order of hard lenses.
class OrderOfHardLenses : public Outside::HistoryOrderObj {
public:
    bool Blocked() override { return false; }
    qint16 Fetch(qint16 kind) override { return kind == 2 ? 0 : 2; }
    QString BaseCurve(int) const override { return QStringLiteral("8.60"); }
    QString Cylinder(int) const override { return QString(); }
    QString Axis(int) const override { return QString(); }
    QString Addition(int) const override { return QString(); }
    QString Power(int eye) const override { return eye == 1 ? QStringLiteral("-4.25") : QStringLiteral("-4.50"); }
    QString Size(int) const override { return QStringLiteral("9.2"); }
};

// Accepts the contact-lens history 1 only.
class FirstContactHistory : public Outside::ReOrderCheck {
public:
    qint32 Check(double, qint32 kind, qint16 historyNo, qint16& verdict) override
    {
        verdict = kind == 2 && historyNo == 1 ? 0 : 1;
        return 0;
    }
};

// Notes each re-order and refuses it.
class RefusingReOrder : public Outside::GarnetC2 {
public:
    explicit RefusingReOrder(QStringList& sent) : m_sent(sent) {}
    qint32 DBUpdate() override
    {
        m_sent << QStringList{StoreNo, QString::number(qint64(UniqueKey)), QString::number(HistoryNo),
                              QString::number(Kind), OrdName}
                      .join(QLatin1Char('/'));
        return 1;
    }

private:
    QStringList& m_sent;
};

} // namespace

// With order import on, key 05 brings the lens values of the history's
// order into its first prescription and key 04 "04 再手配" hands the
// history to the re-order, whose refusal shows 20047; the imported values
// are saved with the customer.
void tst_CustContacts::orderImportAndReOrder()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    seed(cn, {{1, QStringLiteral("NULL")}});
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1070, '1')"));
    auto order = std::make_shared<OrderOfHardLenses>();
    QStringList reOrders;
    Outside::ScopedRegistration<Outside::HistoryOrderObj> orders{Outside::kHistoryOrderObj, [order] { return order; }};
    Outside::ScopedRegistration<Outside::ReOrderCheck> checker{
        Outside::kReOrderCheck, [] { return std::make_shared<FirstContactHistory>(); }};
    Outside::ScopedRegistration<Outside::GarnetC2> reOrder{
        Outside::kGarnetC2, [&reOrders] { return std::make_shared<RefusingReOrder>(reOrders); }};
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    QCOMPARE(o.keys->ButtonCaption(5), QStringLiteral("05 取込み"));
    QVERIFY(o.keys->ButtonEnabled(5));
    g.fkey(5);
    g.settle();
    QCOMPARE(order->HistoryNo, qint16(1));
    QCOMPARE(order->CustomerKey, double(kKey));
    QCOMPARE(order->StoreCode, QStringLiteral("012"));
    QCOMPARE(o.grid->TextMatrix(0, 6), QStringLiteral("8.60"));
    QCOMPARE(o.grid->TextMatrix(0, 7), QStringLiteral("-4.25"));
    QCOMPARE(o.grid->TextMatrix(1, 7), QStringLiteral("-4.50"));
    QCOMPARE(o.grid->TextMatrix(1, 8), QStringLiteral("9.2"));

    // Leaving a code field offers the re-order of the history shown.
    g.focus(QStringLiteral("txt_ChargeCD_0"));
    QCOMPARE(o.keys->ButtonCaption(4), QStringLiteral("04 参照"));
    g.focus(QStringLiteral("txt_HK_1"));
    QCOMPARE(o.keys->ButtonCaption(4), QStringLiteral("04 再手配"));
    QVERIFY(o.keys->ButtonEnabled(4));
    messages.Clear();
    g.fkey(4);
    g.settle();
    QCOMPARE(reOrders, QStringList{QStringLiteral("012/%1/1/2/ｽｽﾞｷ ﾊﾙｶ").arg(kKey)});
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20047")});

    g.fkey(1);
    o.d->settle();
    QCOMPARE(o.ends->size(), 1);
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT CNT_BC_1, CNT_P_1, CNT_P_2, CNT_SIZ_2 FROM CCNTDTL WHERE "
                                                "CNT_UNIQUE_KEY = ") + key() + QStringLiteral(" AND CNT_KIND1 = 1"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toDouble(), 8.6);
    QCOMPARE(rs.Fields(1).Value().toDouble(), -4.25);
    QCOMPARE(rs.Fields(2).Value().toDouble(), -4.5);
    QCOMPARE(rs.Fields(3).Value().toDouble(), 9.2);
}

// The order system's and the re-order's stand-ins over the shop database:
// key 05 takes the history's order from CLORDER into its first
// prescription (the sights stay, and what was typed on the page stays);
// a history without an order gives 20046; key 04 offers the re-order of a
// history saved from a slip, and refuses it (20047) once the saved history
// no longer carries its slip.
void tst_CustContacts::ordersOfTheShopDatabase()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    seed(cn, {{1, QStringLiteral("NULL")}});
    cn.Execute(QStringLiteral("UPDATE CCNTDTL SET CNT_SIGHT_1 = 1.2 WHERE CNT_UNIQUE_KEY = ") + key());
    const QString fromSlip = QStringLiteral("UPDATE CCNTBS SET CNT_INQ_NO = %1 WHERE CNT_UNIQUE_KEY = ") + key();
    cn.Execute(fromSlip.arg(Ado::Sql::Text(QStringLiteral("0120000000009"))));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1070, '1')"));
    // Another customer's order, and one of another shop, are not taken.
    for (const QString& row : {QStringLiteral("'012', ") + key() + QStringLiteral(", 1, 8.6, -4.25, 9.2, -0.75, 180, 8.7, -4.5"),
                               QStringLiteral("'012', 1200000012, 1, 9.9, -9.0, 9.9, NULL, NULL, NULL, NULL"),
                               QStringLiteral("'013', ") + key() + QStringLiteral(", 1, 9.9, -9.0, 9.9, NULL, NULL, NULL, NULL")})
        cn.Execute(QStringLiteral("INSERT INTO CLORDER (CLO_STORE_NO, CLO_UNIQUE_KEY, CLO_HISTORY_NO, CLO_BC_1, "
                                  "CLO_P_1, CLO_SIZ_1, CLO_C_1, CLO_AX_1, CLO_BC_2, CLO_P_2) VALUES (") + row +
                   QLatin1Char(')'));
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    Platform::FlexGrid& grid = *o.grid;
    QCOMPARE(o.keys->ButtonCaption(5), QStringLiteral("05 取込み"));
    QVERIFY(o.keys->ButtonEnabled(5));
    g.focus(QStringLiteral("txt_HK_1"));
    g.type(QStringLiteral("780"));
    g.enter();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_VK_1")));
    messages.Clear();
    g.fkey(5);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList());
    const char* const want[][3] = {{"0", "2", "1.20"}, {"0", "6", "8.60"}, {"0", "7", "-4.25"}, {"0", "8", "9.2"},
                                   {"0", "9", "-0.75"}, {"0", "10", "180"}, {"1", "6", "8.70"}, {"1", "7", "-4.50"},
                                   {"1", "8", ""}};
    for (const auto& w : want)
        QVERIFY2(grid.TextMatrix(atoi(w[0]), atoi(w[1])) == QLatin1String(w[2]),
                 qPrintable(QStringLiteral("(%1,%2) %3").arg(w[0], w[1], grid.TextMatrix(atoi(w[0]), atoi(w[1])))));
    QCOMPARE(g.text(QStringLiteral("txt_HK_1")), QStringLiteral("7.80"));
    QVERIFY(!QApplication::overrideCursor());
    if (const QByteArray shot = qgetenv("SHOP_SCREENSHOT_CMD"); !shot.isEmpty() && db->engine() == Ado::Engine::SQLite) {
        g.settle();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(shot)});
    }

    // The re-order of the history shown, offered once a code field is left.
    g.focus(QStringLiteral("txt_ChargeCD_0"));
    g.focus(QStringLiteral("txt_HK_2"));
    QCOMPARE(o.keys->ButtonCaption(4), QStringLiteral("04 再手配"));
    QVERIFY(o.keys->ButtonEnabled(4));
    g.fkey(4);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList());
    cn.Execute(fromSlip.arg(QStringLiteral("NULL")));
    g.fkey(4);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20047")});

    // A second history has no order.
    g.fkey(6);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_ContactPage")), QStringLiteral("2/2"));
    QVERIFY(o.keys->ButtonEnabled(5));
    messages.Clear();
    g.fkey(5);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20046")});
    QCOMPARE(grid.TextMatrix(0, 7), QString());
    // Nor is the re-order offered for it.
    g.focus(QStringLiteral("txt_ChargeCD_0"));
    g.focus(QStringLiteral("txt_HK_2"));
    QVERIFY(!o.keys->ButtonEnabled(4));

    g.fkey(1);
    o.d->settle();
    QCOMPARE(o.ends->size(), 1);
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT CNT_SIGHT_1, CNT_BC_1, CNT_P_1, CNT_AX_1, CNT_P_2 FROM CCNTDTL "
                                                "WHERE CNT_UNIQUE_KEY = ") + key() +
                                 QStringLiteral(" AND CNT_HISTORY_NO = 1 AND CNT_KIND1 = 1"));
    QVERIFY(!rs.Eof());
    const double saved[5] = {1.2, 8.6, -4.25, 180, -4.5};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(rs.Fields(i).Value().toDouble(), saved[i]);
    Ado::Recordset b = cn.Query(QStringLiteral("SELECT CNT_HK_1 FROM CCNTBS WHERE CNT_HISTORY_NO = 1 AND "
                                               "CNT_UNIQUE_KEY = ") + key());
    QVERIFY(!b.Eof());
    QCOMPARE(b.Fields(0).Value().toDouble(), 7.8);
}

// While an editor of the grid is open, Tab and Shift+Tab walk the cells as
// Enter and Esc do, and a value its editor refuses keeps the editor open:
// Tab never leaves the grid for the other fields.
void tst_CustContacts::tabStaysInTheGrid()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("NULL")}});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    Platform::FlexGrid& grid = *o.grid;
    g.focus(QStringLiteral("grd_Dosu"));
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_ContactSight")));
    g.type(QStringLiteral("120"));
    g.tab();
    g.settle();
    QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("1.2"));
    QCOMPARE(grid.Row(), 1);
    QVERIFY(g.hasFocus(QStringLiteral("txt_ContactSight")));
    g.tab();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_SightRL")));
    g.tab();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_BC")));
    g.backTab();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_SightRL")));
    // 3.00 is above the sight's range: the editor stays.
    g.type(QStringLiteral("300"));
    g.tab();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_SightRL")));
    QCOMPARE(grid.TextMatrix(0, 4), QString());
}

void tst_CustContacts::editorStandsJustInsideItsCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("editedRow");
    QTest::addColumn<QString>("editor");
    QTest::newRow("right eye, power") << 0 << 7 << 0 << "txt_P";
    QTest::newRow("left eye, both-eye sight: edited on the right eye") << 3 << 4 << 2 << "txt_SightRL";
    QTest::newRow("left eye, addition") << 1 << 11 << 1 << "txt_cntADD";
}

// The editor over a cell stands 10 twips right of and below the cell's top
// left corner, 5 twips narrower and lower than the cell, with the cell's
// text.
void tst_CustContacts::editorStandsJustInsideItsCell()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, editedRow);
    QFETCH(QString, editor);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("-1.25")}, {2, QStringLiteral("-3.00")}});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    o.grid->setTextMatrix(editedRow, col, QStringLiteral("1.0"));
    o.grid->setRow(row);
    o.grid->setCol(col);
    o.g->focus(QStringLiteral("grd_Dosu"));
    o.g->settle();
    QVERIFY2(o.g->hasFocus(editor), qPrintable(o.g->focusName()));
    QCOMPARE(o.grid->Row(), editedRow);
    auto* field = o.g->child<QWidget>(editor);
    // The grid's place on the editor's panel and its current cell, in twips.
    const QPoint grid = o.grid->mapTo(field->parentWidget(), QPoint(0, 0));
    using Platform::PixelsToTwips;
    using Platform::TwipsToPixels;
    QCOMPARE(field->geometry(),
             QRect(TwipsToPixels(PixelsToTwips(grid.x()) + o.grid->CellLeft() + 10),
                   TwipsToPixels(PixelsToTwips(grid.y()) + o.grid->CellTop() + 10),
                   TwipsToPixels(o.grid->CellWidth() - 5), TwipsToPixels(o.grid->CellHeight() - 5)));
    QCOMPARE(o.g->text(editor), QStringLiteral("1.0"));
}

void tst_CustContacts::aPageAddedChecksUnderTheHourglass_data()
{
    QTest::addColumn<bool>("refused");       // a keratometry that is no number
    QTest::addColumn<QList<bool>>("boxes");  // per box: shown under the hourglass
    QTest::addColumn<int>("pages");
    QTest::newRow("the refused field's box, no page") << true << QList<bool>{true} << 1;
    QTest::newRow("the screen passes, a page") << false << QList<bool>{} << 2;
}

// Key 06 adds a page under the hourglass, its check included: the box of a
// refused field comes under it, and the add ends with the normal pointer.
void tst_CustContacts::aPageAddedChecksUnderTheHourglass()
{
    QFETCH(bool, refused);
    QFETCH(QList<bool>, boxes);
    QFETCH(int, pages);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("-1.00")}});
    ShopTest::PointerNotingMessages messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    if (refused) {
        // A keratometry that is no number, left by a click elsewhere.
        o.g->focus(QStringLiteral("txt_HK_1"));
        o.g->settle();
        o.g->type(QStringLiteral("7..8"));
        o.g->focus(QStringLiteral("txt_Remarks"));
        o.g->settle();
    }
    messages.Clear();
    o.g->fkey(6);
    o.g->settle();
    QCOMPARE(messages.underHourglass, boxes);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(o.entry->Module().puob_CustStore->CONTACT()->Count(), pages);
}

void tst_CustContacts::refusedCellKeepsTheGridWithoutEditorOnATabClick_data()
{
    QTest::addColumn<bool>("byTab");     // a click on tab 2, else key 01
    QTest::addColumn<int>("boxes");      // 0 answered in place; boxes that take the focus and give it back 1 at
                                         // once, 2 once the window server's message comes through
    QTest::addColumn<QString>("focus");  // the control holding the focus once all has settled
    QTest::addColumn<QString>("key2");
    const QString grid = QStringLiteral("grd_Dosu");
    const QString hardCopy = QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ");
    QTest::newRow("tab, answered in place") << true << 0 << grid << hardCopy;
    QTest::newRow("tab, box gives the focus back at once") << true << 1 << grid << hardCopy;
    QTest::newRow("tab, box gives the focus back later") << true << 2 << grid << hardCopy;
    QTest::newRow("key 01, answered in place") << false << 0 << "txt_BC" << "02 以下略";
    QTest::newRow("key 01, box gives the focus back later") << false << 2 << "txt_BC" << "02 以下略";
}

// A base curve the editor refuses (12.0), left in its cell by a click elsewhere:
// a tab click shows the field's message, stays on the contact-lens tab and
// puts the grid cursor on the cell with the grid focused and no editor open,
// however late the focus comes back from the message; Page Down there
// shows the message again and leaves all as it was. Key 01 puts the
// cursor there the same way, and there the cell's editor opens.
void tst_CustContacts::refusedCellKeepsTheGridWithoutEditorOnATabClick()
{
    QFETCH(bool, byTab);
    QFETCH(int, boxes);
    QFETCH(QString, focus);
    QFETCH(QString, key2);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("NULL")}});
    // A third kind, so that rows 4 and 5 take values.
    db->connection().Execute(
        QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (45, 3, 'ワンデー')"));
    std::unique_ptr<Platform::ScriptedMessageService> messages;
    if (boxes == 0)
        messages = std::make_unique<Platform::ScriptedMessageService>();
    else
        messages = std::make_unique<FocusTakingMessages>(boxes == 1 ? FocusTakingMessages::Activation::AtOnce
                                                                    : FocusTakingMessages::Activation::Later);
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    Platform::FlexGrid& grid = *o.grid;
    auto* bc = g.child<QWidget>(QStringLiteral("txt_BC"));
    auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
    QVERIFY(bc && tabs);
    o.clickCell(5, 6);
    QVERIFY2(g.hasFocus(QStringLiteral("txt_BC")), qPrintable(g.focusName()));
    g.type(QStringLiteral("12.0"));
    // Left by a click elsewhere: the cell takes the value unchecked.
    g.click(QStringLiteral("txt_Remarks"));
    QCOMPARE(grid.TextMatrix(5, 6), QStringLiteral("12.0"));
    QVERIFY(!bc->isVisible());

    messages->Clear();
    if (byTab)
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    else
        g.fkey(1);
    o.d->settle();
    g.settle();
    QCOMPARE(messages->Count(), 1);
    QVERIFY(o.f7->isVisible());
    QCOMPARE(o.ends->size(), 0);
    QCOMPARE(tabs->currentIndex(), 4);
    QCOMPARE(grid.Row(), 5);
    QCOMPARE(grid.Col(), 6);
    QVERIFY2(g.hasFocus(focus), qPrintable(g.focusName()));
    QCOMPARE(bc->isVisible(), !byTab);
    QCOMPARE(o.keys->ButtonCaption(2), key2);
    if (!byTab) {
        QCOMPARE(g.text(QStringLiteral("txt_BC")), QStringLiteral("12.0"));
        return;
    }
    // Page Down on the grid as the tab click left it checks the screen
    // again: the same message, and the grid keeps the focus on the cell
    // without an editor; the tab strip does not take the focus.
    g.key(Qt::Key_PageDown);
    o.d->settle();
    g.settle();
    QCOMPARE(messages->Count(), 2);
    QVERIFY(o.f7->isVisible());
    QCOMPARE(tabs->currentIndex(), 4);
    QCOMPARE(grid.Row(), 5);
    QCOMPARE(grid.Col(), 6);
    QVERIFY2(g.hasFocus(QStringLiteral("grd_Dosu")), qPrintable(g.focusName()));
    QVERIFY(!bc->isVisible());
    QCOMPARE(grid.TextMatrix(5, 6), QStringLiteral("12.0"));
    // The grid opens its editors again as soon as the clerk comes back to it.
    g.click(QStringLiteral("txt_Remarks"));
    o.clickCell(5, 6);
    QVERIFY2(g.hasFocus(QStringLiteral("txt_BC")), qPrintable(g.focusName()));
    QCOMPARE(o.keys->ButtonCaption(2), QStringLiteral("02 以下略"));
}

void tst_CustContacts::keysOfTheMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("untitledTab");        // a tab the definitions leave without a title; -1 none
    QTest::addColumn<QStringList>("captions");   // keys 1 to 12
    QTest::addColumn<QString>("enabled");        // "1" per enabled key
    QTest::addColumn<QString>("tabs");           // "1" per enabled tab; every tab stands in the strip
    QTest::addColumn<QList<int>>("kinds");       // the entry numbers of the contact-lens kinds' list
    QTest::addColumn<QStringList>("kindSlots");  // the names the four kind slots show
    const QStringList twoKinds{"ハード", "ソフト", "", ""};
    // The customer has contact lenses only: the tabs of the other histories
    // and of the comments stand greyed.
    QTest::newRow("reference: the kinds' viewers")
        << int(kbn_Sansyo) << -1
        << QStringList{"01 更新", "02 ﾊｰﾄﾞｺﾋﾟｰ", "03 ハード", "04 ソフト", "", "", "07 前回", "08 次回", "09 売上", "", "",
                       "12 終了"}
        << "001100001001" << "1110100" << QList<int>{1, 2} << twoKinds;
    QTest::newRow("revisit: a tab without a title")
        << int(kbn_Sairai) << 5
        << QStringList{"01 更新", "02 ﾊｰﾄﾞｺﾋﾟｰ", "03 削除", "04 履歴参照", "05 行内略", "06 追加", "07 前回", "08 次回",
                       "09 R項同", "10 R行同", "", "12 中断"}
        << "101101000001" << "1111101" << QList<int>{1, 2} << twoKinds;
    // Each slot shows the entry of its own number: a number the list skips
    // leaves its slot, and its key, empty.
    QTest::newRow("reference: a list that skips a number")
        << int(kbn_Sansyo) << -1
        << QStringList{"01 更新", "02 ﾊｰﾄﾞｺﾋﾟｰ", "03 ハード", "", "05 ワンデー", "06 遠近", "07 前回", "08 次回", "09 売上", "",
                       "", "12 終了"}
        << "001011001001" << "1110100" << QList<int>{1, 3, 4} << QStringList{"ハード", "", "ワンデー", "遠近"};
}

// The keys a mode offers once the form is open on one examination, and its
// tab strip.
void tst_CustContacts::keysOfTheMode()
{
    QFETCH(int, mode);
    QFETCH(int, untitledTab);
    QFETCH(QStringList, captions);
    QFETCH(QString, enabled);
    QFETCH(QString, tabs);
    QFETCH(QList<int>, kinds);
    QFETCH(QStringList, kindSlots);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("-1.00")}});
    const QStringList kindNames{"ハード", "ソフト", "ワンデー", "遠近"};
    db->connection().Execute(QStringLiteral("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 45"));
    for (int n : kinds)
        db->connection().Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (45, ") +
                                 Ado::Sql::Integer(n) + QStringLiteral(", ") + Ado::Sql::Text(kindNames[n - 1]) +
                                 QLatin1Char(')'));
    if (untitledTab >= 0)
        db->connection().Execute(QStringLiteral("UPDATE MITEMDTL SET D_DETAIL_NM = ' ' WHERE D_ITEM_NO = 59 AND "
                                                "D_DETAIL_NO = ") +
                                 Ado::Sql::Integer(untitledTab + 1));
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString(), mode));
    QStringList shown;
    QString on;
    for (int k = 1; k <= 12; ++k) {
        shown << o.keys->ButtonCaption(k);
        on += o.keys->ButtonEnabled(k) ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(shown, captions);
    QCOMPARE(on, enabled);
    QStringList slotNames;
    for (int i = 1; i <= 4; ++i)
        slotNames << o.g->text(QStringLiteral("lbl_KindName_%1").arg(i));
    QCOMPARE(slotNames, kindSlots);
    auto* strip = o.g->child<QTabBar>(QStringLiteral("tab_Control"));
    QString tabOn;
    for (int t = 0; t < 7; ++t) {
        QVERIFY(strip->isTabVisible(t));
        tabOn += strip->isTabEnabled(t) ? QLatin1Char('1') : QLatin1Char('0');
    }
    QCOMPARE(tabOn, tabs);
    if (untitledTab >= 0)
        QCOMPARE(strip->tabText(untitledTab), QString());
    QCOMPARE(o.grid->TextMatrix(0, 7), QStringLiteral("-1.00"));
    // Leaving a record that can change asks first.
    const bool asks = mode != kbn_Sansyo;
    if (asks)
        messages.QueueAnswer(Platform::vbYes);
    o.g->fkey(12);
    o.d->settle();
    QVERIFY(!topLevel(QStringLiteral("CustEntryF7")));
    QCOMPARE(messages.Codes(), asks ? QStringList{QStringLiteral("20064")} : QStringList());
}

void tst_CustContacts::editorsLeaveTheCheckedTextInTheCell_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("next");   // the editor open after Enter
    QTest::newRow("size with its point") << 8 << "9.99" << "9.99" << "txt_C";
    QTest::newRow("power in hundredths") << 7 << "125" << "1.25" << "txt_SIZ";
    QTest::newRow("sight in hundredths") << 2 << "120" << "1.2" << "txt_ContactSight";
    QTest::newRow("cylinder") << 9 << "-75" << "-0.75" << "txt_cntAX";
    QTest::newRow("axis, whole degrees") << 10 << "180" << "180" << "txt_cntADD";
}

// A value an editor passes goes into its cell as the check left it, not in
// the editor's display format, and Enter moves on.
void tst_CustContacts::editorsLeaveTheCheckedTextInTheCell()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    QFETCH(QString, next);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("NULL")}});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    o.grid->setRow(0);
    o.grid->setCol(col);
    o.g->focus(QStringLiteral("grd_Dosu"));
    o.g->settle();
    o.cell(typed);
    QCOMPARE(o.grid->TextMatrix(0, col), cell);
    QVERIFY2(o.g->hasFocus(next), qPrintable(o.g->focusName()));
    QCOMPARE(messages.Count(), 0);
}

void tst_CustContacts::keratometryMeanOfTheSingles_data()
{
    QTest::addColumn<QString>("hk");
    QTest::addColumn<QString>("vk");
    QTest::addColumn<QString>("mean");
    QTest::newRow("8.01 and 7.90") << "8.01" << "7.90" << "7.96";
    QTest::newRow("7.41 and 7.50") << "7.41" << "7.50" << "7.46";
    QTest::newRow("6.95 and 7.00") << "6.95" << "7.00" << "6.98";
    QTest::newRow("7.80 and 7.90") << "7.80" << "7.90" << "7.85";
    QTest::newRow("one missing") << "7.80" << "" << "";
}

// The mean of the keratometry is rounded from the Single's own text: 8.01
// and 7.90 make 7.955, shown 7.96.
void tst_CustContacts::keratometryMeanOfTheSingles()
{
    QFETCH(QString, hk);
    QFETCH(QString, vk);
    QFETCH(QString, mean);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    g.focus(QStringLiteral("txt_HK_1"));
    g.type(hk);
    g.enter();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_VK_1")));
    g.type(vk);
    g.enter();
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_AGV_1")), mean);
}

void tst_CustContacts::remarksTakeAHundredBytes_data()
{
    using By = FormDriver::By;
    const QString held99 = QString(49, QChar(0x3042)) + QLatin1Char('a');
    const int typing = -1;
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("selected");   // the whole text selected
    QTest::addColumn<int>("way");         // how the text arrives: typed, or a FormDriver::By
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a byte to the limit") << held99 << false << typing << "b" << held99 + "b";
    QTest::newRow("two bytes past it") << held99 << false << typing << QString(QChar(0x3042)) << held99;
    QTest::newRow("full and selected") << held99 + "b" << true << typing << "c" << held99 + "b";
    QTest::newRow("short and selected") << QStringLiteral("abc") << true << typing << "d" << "d";
    // Other ways in meet the same limit: taken up to the character that
    // would pass it.
    QTest::newRow("paste past the limit") << QString(48, QChar(0x3042)) << false << int(By::ctrlV)
                                          << QStringLiteral("bあcd") << QString(48, QChar(0x3042)) + QStringLiteral("bあc");
    QTest::newRow("Shift+Insert over a full selection") << held99 + "b" << true << int(By::shiftInsert)
                                                     << QStringLiteral("xyz") << held99 + "b";
    QTest::newRow("edit menu past the limit") << held99 << false << int(By::menu) << QStringLiteral("いb") << held99;
    QTest::newRow("commit past the limit") << QString(48, QChar(0x3042)) << false << int(By::commit)
                                           << QStringLiteral("いうえ") << QString(48, QChar(0x3042)) + QStringLiteral("いう");
    QTest::newRow("drop takes nothing") << QStringLiteral("abc") << false << int(By::drop) << QStringLiteral("d")
                                        << QStringLiteral("abc");
    QTest::newRow("a line break stops a paste") << QStringLiteral("abc") << false << int(By::ctrlV)
                                                << QStringLiteral("de\r\nf") << QStringLiteral("abcde");
}

// A typed key is refused when the remarks and it would pass 100 Shift-JIS
// bytes; the whole text counts, selected or not. A paste, the edit menu,
// an input-method commit or a drop gives what typing the text gives.
void tst_CustContacts::remarksTakeAHundredBytes()
{
    QFETCH(QString, held);
    QFETCH(bool, selected);
    QFETCH(int, way);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    g.focus(QStringLiteral("txt_Remarks"));
    g.type(held);
    QCOMPARE(g.text(QStringLiteral("txt_Remarks")), held);
    if (selected)
        g.key(Qt::Key_A, Qt::ControlModifier);
    else
        g.key(Qt::Key_End);
    if (way < 0)
        g.type(typed);
    else
        g.arrive(typed, FormDriver::By(way));
    g.settle();
    QCOMPARE(g.text(QStringLiteral("txt_Remarks")), kept);
    QVERIFY(g.hasFocus(QStringLiteral("txt_Remarks")));
}

// Every row of the prescription grid is a data row: the right eye of the
// first prescription shows its values as the other rows do (the window's
// background, the column's alignment), and the grid has no fixed row or
// column that a click or a key would skip.
void tst_CustContacts::firstPrescriptionRowIsADataRow()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("-2.5")}, {2, QStringLiteral("-3")}});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    Platform::FlexGrid* grid = o.grid;
    QCOMPARE(grid->Rows(), 8);
    QCOMPARE(grid->Cols(), 12);
    QCOMPARE(grid->FixedRows(), 0);
    QCOMPARE(grid->FixedCols(), 0);
    QCOMPARE(grid->TextMatrix(0, 1), QStringLiteral("Ｒ"));
    QCOMPARE(grid->TextMatrix(0, 7), QStringLiteral("-2.50"));
    QCOMPARE(grid->TextMatrix(2, 7), QStringLiteral("-3.00"));
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->setRow(2);
        grid->setCol(c);
        const QColor back = grid->CellBackColor();
        const int alignment = grid->CellAlignment();
        grid->setRow(0);
        grid->setCol(c);
        QVERIFY2(grid->CellBackColor() == back, qPrintable(QString::number(c)));
        QVERIFY2(grid->CellAlignment() == alignment, qPrintable(QString::number(c)));
        QVERIFY2(grid->item(0, c)->flags() & Qt::ItemIsSelectable, qPrintable(QString::number(c)));
    }
    grid->setRow(0);
    grid->setCol(1);
    QCOMPARE(grid->CellBackColor(), QColor(218, 218, 218));
    grid->setCol(7);
    QVERIFY(grid->CellBackColor() != grid->BackColorFixed());
}

QTEST_MAIN(tst_CustContacts)
void tst_CustContacts::pageProceduresReportTheirOwnErrors_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("kindTitles"); // else the page shown
    QTest::addColumn<QString>("title");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":a kind code past 16 bits"))
            << e << true << "CustEntryF7:prf_SetContactKindTitle Function";
        QTest::newRow(qPrintable(e + ":the grid cut short under the page shown next"))
            << e << false << "CustEntryF7:prs_SetDisplay Function";
    }
}

// The kind titles and the page shown report their own errors and the form
// goes on: the titles read so far stay and the form opens; the page shown
// after a deletion keeps what was filled before the error.
void tst_CustContacts::pageProceduresReportTheirOwnErrors()
{
    SHOP_TEST_DB(db);
    QFETCH(bool, kindTitles);
    QFETCH(QString, title);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    seed(cn, {{1, QStringLiteral("-1.00")}});
    std::optional<CustEntryTest::KindCodePastSixteenBits> pastSixteenBits;
    if (kindTitles)
        pastSixteenBits.emplace(45, 3);
    else
        cn.Execute(QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO) VALUES ('012', ") +
                   key() + QStringLiteral(", 2)"));
    cn.Execute(QStringLiteral("UPDATE CCNTBS SET CNT_INQ_NO = '0120000000002', CNT_REMARKS = '前回の備考'"));
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString(), kbn_Sairai, [&](CustEntryC1&) { messages.Clear(); }));
    if (!kindTitles) {
        // Page 2 deleted: page 1 is shown into a grid of two rows.
        QCOMPARE(messages.Count(), 0);
        o.grid->setRows(2);
        messages.QueueAnswer(Platform::vbYes);
        o.g->fkey(3);
        o.g->settle();
        QCOMPARE(messages.Codes().value(0), QStringLiteral("20065"));
        QCOMPARE(o.entry->Module().puob_CustStore->CONTACT()->Count(), 1);
    }
    QList<Platform::MessageRequest> boxes;
    for (const auto& m : messages.Shown())
        if (m.code != QLatin1String("20065"))
            boxes << m;
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.first().title, title);
    QVERIFY2(boxes.first().text.contains(QLatin1String(" : ")), qPrintable(boxes.first().text));
    QVERIFY(topLevel(QStringLiteral("CustEntryF7")));
    QCOMPARE(o.g->text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000002"));
    QCOMPARE(o.g->text(QStringLiteral("txt_Remarks")), QStringLiteral("前回の備考"));
    if (kindTitles) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(o.g->text(QStringLiteral("lbl_KindName_1")), QStringLiteral("ハード"));
    } else {
        QCOMPARE(o.g->text(QStringLiteral("lbl_ContactPage")), QStringLiteral("1/1"));
    }
}

// The handling store shows its name beside the code, on the page shown and
// when a code is typed and left, as on the eyeglass history.
void tst_CustContacts::storeNameBesideItsCode()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000011", "012");
    Ado::Connection& cn = db->connection();
    seed(cn, {});
    cn.Execute(QStringLiteral("UPDATE CCNTBS SET CNT_ATUKAI_NO = '001'"));
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('001', '本店')"));
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('012', '駅前店')"));
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    QCOMPARE(g.text(QStringLiteral("txt_ToriTenpoCD")), QStringLiteral("001"));
    QCOMPARE(g.text(QStringLiteral("txt_ToriTenpoCD_NM")), QStringLiteral("本店"));
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"12", "駅前店"}, {"99", ""}, {"", ""}, {"1", "本店"}};
    for (const auto& c : cases) {
        g.focus(QStringLiteral("txt_ToriTenpoCD"));
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.key(Qt::Key_Delete);
        g.type(QString::fromUtf8(c.typed));
        g.enter();
        g.settle();
        QCOMPARE(g.text(QStringLiteral("txt_ToriTenpoCD")), QString::fromUtf8(c.typed));
        QCOMPARE(g.text(QStringLiteral("txt_ToriTenpoCD_NM")), QString::fromUtf8(c.name));
    }
    QCOMPARE(messages.Count(), 0);
}

void tst_CustContacts::keysReportTheirOwnErrors_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("fkey"); // 0: a click on tab 0
    QTest::addColumn<QString>("title");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":key 01")) << e << 1 << "CustEntryF7:prs_Update Function";
        QTest::newRow(qPrintable(e + ":key 06")) << e << 6 << "CustEntryF7:prs_AddHistory Function";
        QTest::newRow(qPrintable(e + ":key 07")) << e << 7 << "CustEntryF7:prs_MoveHistory Function";
        QTest::newRow(qPrintable(e + ":a tab")) << e << 0 << "CustEntryF7:tab_Control_Click Event";
    }
}

// With the grid cut short under the check, each key shows its own error
// box and the form stays on its page, its tabs answering again; key 01
// stays off after its own box.
void tst_CustContacts::keysReportTheirOwnErrors()
{
    SHOP_TEST_DB(db);
    QFETCH(int, fkey);
    QFETCH(QString, title);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    seed(cn, {{1, QStringLiteral("-1.00")}});
    cn.Execute(QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO) VALUES ('012', ") +
               key() + QStringLiteral(", 2)"));
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    auto& c = *o.entry->Module().puob_CustStore;
    QCOMPARE(c.CONTACT()->Count(), 2);
    messages.Clear();
    o.grid->setRows(2);
    auto* tabs = o.g->child<QTabBar>(QStringLiteral("tab_Control"));
    if (fkey == 0)
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    else
        o.g->fkey(fkey);
    o.g->settle();
    QVERIFY(messages.Count() >= 1);
    QCOMPARE(messages.Shown().first().title, title);
    QVERIFY(topLevel(QStringLiteral("CustEntryF7")));
    QCOMPARE(c.CONTACT()->Count(), 2);
    QCOMPARE(o.g->text(QStringLiteral("lbl_ContactPage")), QStringLiteral("2/2"));
    QCOMPARE(o.ends->size(), 0);
    if (fkey == 1) {
        // Key 01 stays off after its error box; the clerk leaves by a tab,
        // which takes the screen into the customer.
        QVERIFY(!o.keys->ButtonEnabled(1));
        o.grid->setRows(8);
        o.g->focus(QStringLiteral("txt_Remarks"));
        o.g->type(QStringLiteral("タブで離れる"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        o.d->settle();
        QVERIFY(!topLevel(QStringLiteral("CustEntryF7")));
        QCOMPARE(c.CONTACT()->Item(2)->REMARKS(), QStringLiteral("タブで離れる"));
        QCOMPARE(o.ends->size(), 0);
    }
    if (fkey == 0) {
        QCOMPARE(tabs->currentIndex(), 4);
        o.grid->setRows(8);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        o.d->settle();
        QVERIFY(!topLevel(QStringLiteral("CustEntryF7")));
    }
}

void tst_CustContacts::pageKeysCheckTheScreenForTheTabStrip_data()
{
    QTest::addColumn<QString>("field");   // txt_BC: the base curve editor opened over (0,6); grd_Dosu: the
                                          // grid focused on the label cell (0,3) by a click
    QTest::addColumn<QString>("value");   // typed into the opened editor
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("badDate");    // an examination date that is no date typed first
    QTest::addColumn<QString>("focus");   // after the key
    QTest::addColumn<int>("shown");       // message boxes
    const int up = Qt::Key_PageUp;
    const int down = Qt::Key_PageDown;
    const QString strip = QStringLiteral("tab_Control");
    const QString date = QStringLiteral("txt_KenganDate");
    QTest::newRow("left naked sight") << "txt_NomalSight_2" << "" << down << false << strip << 0;
    QTest::newRow("left naked sight, no date") << "txt_NomalSight_2" << "" << down << true << date << 1;
    QTest::newRow("both eyes' naked sight, page up, no date") << "txt_NomalSight_3" << "" << up << true << date << 1;
    QTest::newRow("left vertical keratometry") << "txt_VK_2" << "" << down << false << strip << 0;
    QTest::newRow("left vertical keratometry, no date") << "txt_VK_2" << "" << down << true << date << 1;
    QTest::newRow("introducer") << "txt_IntroducerCD" << "" << down << false << strip << 0;
    QTest::newRow("introducer, page up, no date") << "txt_IntroducerCD" << "" << up << true << date << 1;
    QTest::newRow("doctor, page up") << "ocx_DoctorCD" << "" << up << false << strip << 0;
    QTest::newRow("doctor, no date") << "ocx_DoctorCD" << "" << down << true << date << 1;
    // An open editor checks only itself.
    QTest::newRow("open editor") << "txt_BC" << "8.70" << down << false << strip << 0;
    QTest::newRow("open editor, no date") << "txt_BC" << "8.70" << down << true << strip << 0;
    QTest::newRow("open editor over its maximum") << "txt_BC" << "12.0" << down << false << "txt_BC" << 1;
    // The strip has no key handling of its own: the screen's check runs.
    QTest::newRow("tab strip") << "tab_Control" << "" << down << false << strip << 0;
    QTest::newRow("tab strip, no date") << "tab_Control" << "" << down << true << date << 1;
    QTest::newRow("tab strip, page up, no date") << "tab_Control" << "" << up << true << date << 1;
    QTest::newRow("grid on a label cell") << "grd_Dosu" << "" << down << false << strip << 0;
    QTest::newRow("grid on a label cell, page up, no date") << "grd_Dosu" << "" << up << true << date << 1;
}

// Page Up and Page Down check the whole screen and, when it passes, give
// the focus to the tab strip; the key goes no further. A date that is no
// date stops them with its message and the focus on the date. An open
// prescription editor checks only its own value: passed, the strip takes
// the focus and the editor closes into its cell; refused, its message and
// its text selected. The strip keeps the contact-lens tab throughout.
void tst_CustContacts::pageKeysCheckTheScreenForTheTabStrip()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, key);
    QFETCH(bool, badDate);
    QFETCH(QString, focus);
    QFETCH(int, shown);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("NULL")}});
    Platform::ScriptedMessageService messages;
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    Platform::FlexGrid& grid = *o.grid;
    auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
    auto* bc = g.child<QWidget>(QStringLiteral("txt_BC"));
    QVERIFY(tabs && bc);
    if (badDate) {
        g.focus(QStringLiteral("txt_KenganDate"));
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(QStringLiteral("2001/02/30"));
    }
    if (field == QLatin1String("txt_BC")) {
        o.clickCell(0, 6);
        g.type(value);
    } else if (field == QLatin1String("grd_Dosu")) {
        o.clickCell(0, 3);
        QCOMPARE(grid.Col(), 3);
    } else {
        g.focus(field);
    }
    g.settle();
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    messages.Clear();
    g.key(Qt::Key(key));
    g.settle();
    QCOMPARE(messages.Count(), shown);
    if (badDate && focus == QLatin1String("txt_KenganDate"))
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("11009")});
    QVERIFY2(g.hasFocus(focus), qPrintable(g.focusName()));
    QVERIFY(o.f7->isVisible());
    QCOMPARE(o.ends->size(), 0);
    QCOMPARE(tabs->currentIndex(), 4);
    if (badDate)
        QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2001/02/30"));
    if (field == QLatin1String("txt_BC")) {
        const bool passed = focus != QLatin1String("txt_BC");
        QCOMPARE(bc->isVisible(), !passed);
        QCOMPARE(grid.TextMatrix(0, 6), passed ? value : QString());
        if (!passed) {
            auto* box = qobject_cast<QLineEdit*>(g.focused());
            QVERIFY(box);
            QCOMPARE(box->selectedText(), box->text());
            QVERIFY(!box->text().isEmpty());
        }
    }
    if (field == QLatin1String("grd_Dosu"))
        QVERIFY(!bc->isVisible());
}

// A power off the quarter step kept in a cell lets the screen's check
// pass with the editor's message; Page Down then gives the strip the focus
// while that message's activation is still on its way back. The field the
// clerk was in is left all the same: the grid opens its editor on the next
// click, the keratometry shows its mean and puts key 5 off, a code field
// writes its code out and puts key 4 off.
void tst_CustContacts::pageKeysAfterAStepMessageLeaveTheField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("later");   // the window is active again only through the event loop
    for (bool later : {true, false}) {
        const QString when = activationTag(later);
        QTest::newRow(qPrintable(QStringLiteral("grid") + when)) << "grd_Dosu" << later;
        QTest::newRow(qPrintable(QStringLiteral("keratometry") + when)) << "txt_VK_2" << later;
        QTest::newRow(qPrintable(QStringLiteral("introducer") + when)) << "txt_IntroducerCD" << later;
    }
}

void tst_CustContacts::pageKeysAfterAStepMessageLeaveTheField()
{
    QFETCH(QString, field);
    QFETCH(bool, later);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("1.30")}});
    FocusTakingMessages messages(activation(later));
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    Platform::FlexGrid& grid = *o.grid;
    QCOMPARE(grid.TextMatrix(0, 7), QStringLiteral("+1.30"));
    if (field == u"grd_Dosu") {
        o.clickCell(0, 3);
    } else if (field == u"txt_VK_2") {
        g.focus(QStringLiteral("txt_HK_2"));
        g.type(QStringLiteral("7.80"));
        g.focus(field);
        g.type(QStringLiteral("7.90"));
        QVERIFY(o.keys->ButtonEnabled(5));
    } else {
        g.focus(field);
        g.type(QStringLiteral("7"));
        QVERIFY(o.keys->ButtonEnabled(4));
    }
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    messages.Clear();
    g.key(Qt::Key_PageDown);
    g.settle();
    QCOMPARE(messages.Count(), 1);
    QVERIFY2(g.hasFocus(QStringLiteral("tab_Control")), qPrintable(g.focusName()));
    if (field == u"grd_Dosu") {
        o.clickCell(0, 7);
        QVERIFY2(g.hasFocus(QStringLiteral("txt_P")), qPrintable(g.focusName()));
        QCOMPARE(g.text(QStringLiteral("txt_P")), QStringLiteral("+1.30"));
    } else if (field == u"txt_VK_2") {
        QCOMPARE(g.text(QStringLiteral("lbl_AGV_2")), QStringLiteral("7.85"));
        QVERIFY(!o.keys->ButtonEnabled(5));
    } else {
        QCOMPARE(g.text(field), QStringLiteral("0007"));
        QVERIFY(!o.keys->ButtonEnabled(4));
    }
    QCOMPARE(messages.Count(), 1);
}

// Key 4 belongs to the slip number while it holds the focus ("04 履歴参照"),
// also when the step that puts a page on the screen ran behind a box: the
// deletion question answered Yes, or a page move whose check showed the
// step message of a kept power.
void tst_CustContacts::slipNumberKeepsItsKeyFourAfterABox_data()
{
    QTest::addColumn<int>("fkey");
    QTest::addColumn<bool>("later");
    for (bool later : {true, false}) {
        const QString when = activationTag(later);
        QTest::newRow(qPrintable(QStringLiteral("deleted") + when)) << 3 << later;
        QTest::newRow(qPrintable(QStringLiteral("next page") + when)) << 8 << later;
    }
}

void tst_CustContacts::slipNumberKeepsItsKeyFourAfterABox()
{
    QFETCH(int, fkey);
    QFETCH(bool, later);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("1.30")}});
    db->connection().Execute(QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, "
                                            "CNT_EXAM_DT) VALUES ('012', ") +
                             key() + QStringLiteral(", 2, '2026/12/05')"));
    FocusTakingMessages messages(activation(later));
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    if (fkey == 8)
        g.fkey(7);  // to the first page, which holds the kept power
    g.focus(QStringLiteral("txt_DenpyoNO"));
    g.settle();
    QCOMPARE(o.keys->ButtonCaption(4), QStringLiteral("04 履歴参照"));
    messages.Clear();
    messages.QueueAnswer(Platform::vbYes);
    g.fkey(fkey);
    g.settle();
    QCOMPARE(messages.Count(), 1);
    if (fkey == 3)
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20065")});
    QVERIFY2(g.hasFocus(QStringLiteral("txt_DenpyoNO")), qPrintable(g.focusName()));
    QCOMPARE(o.keys->ButtonCaption(4), QStringLiteral("04 履歴参照"));
    QVERIFY(o.keys->ButtonEnabled(4));
}

// Key 12 or the window's close box asks 20064; No leaves the form as the
// clerk had it: the open prescription editor with what was typed, over its
// cell, with the focus.
void tst_CustContacts::leavingAnsweredNoChangesNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("later");
    for (bool later : {true, false}) {
        const QString when = activationTag(later);
        QTest::newRow(qPrintable(QStringLiteral("key 12") + when)) << false << later;
        QTest::newRow(qPrintable(QStringLiteral("close box") + when)) << true << later;
    }
}

void tst_CustContacts::leavingAnsweredNoChangesNothing()
{
    QFETCH(bool, closeBox);
    QFETCH(bool, later);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    seed(db->connection(), {{1, QStringLiteral("NULL")}});
    FocusTakingMessages messages(activation(later));
    Opened o;
    QVERIFY(o.open(db->connectionString()));
    FormDriver& g = *o.g;
    Platform::FlexGrid& grid = *o.grid;
    o.clickCell(0, 6);
    QVERIFY2(g.hasFocus(QStringLiteral("txt_BC")), qPrintable(g.focusName()));
    g.type(QStringLiteral("8.70"));
    messages.Clear();
    messages.QueueAnswer(Platform::vbNo);
    if (closeBox)
        o.f7->close();
    else
        g.fkey(12);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20064")});
    QVERIFY(o.f7->isVisible());
    QCOMPARE(o.ends->size(), 0);
    QVERIFY2(g.hasFocus(QStringLiteral("txt_BC")), qPrintable(g.focusName()));
    QVERIFY(g.child<QWidget>(QStringLiteral("txt_BC"))->isVisible());
    QCOMPARE(g.text(QStringLiteral("txt_BC")), QStringLiteral("8.70"));
    QCOMPARE(grid.Row(), 0);
    QCOMPARE(grid.Col(), 6);
    QCOMPARE(grid.TextMatrix(0, 6), QString());
}

#include "tst_custcontacts.moc"
