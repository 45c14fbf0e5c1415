// The petty cash program as a clerk uses it: a day loaded, lines added,
// corrected and removed with keys, saved with "01 更新", and every row of
// ROTHERH and ROTHERM and the counter checked on both engines; a save that
// fails part-way writes nothing and keeps the lines; two terminals saving
// at once take distinct keys; text that arrives other than by typed keys
// meets each field's keys.

#include "PettyCashC1.h"
#include "PettyCashC2.h"
#include "PettyCashF1.h"
#include "PettyCashProgram.h"
#include "PettyCashU1.h"

#include "Ado.h"
#include "Clock.h"
#include "Conversions.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "InputFieldU1.h"
#include "ModalBoxMessages.h"
#include "PropertyBag.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "Twips.h"
#include "TestDb.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <thread>

using namespace PettyCashApp;
using Platform::Testing::FormDriver;

namespace {

const QDate kDay(2026, 12, 13);

void storeSlip(Ado::Connection& cn, const QString& shop, qint64 key, const QDate& day, const QString& kind,
               const QList<QPair<QString, qint64>>& lines)
{
    PettyCashC1 rec;
    rec.setConnection(&cn);
    rec.OH_SHOP_CD = shop;
    rec.OH_UNIQ_KEY = key;
    rec.OH_SLIP_DATE = day;
    rec.OH_GYOUMU_CD = kind;
    rec.OH_TANTOU_CD = QStringLiteral("0000001");
    rec.OH_WK_SHOP_CD = shop;
    rec.OH_MENTE_FLG = QStringLiteral("0");
    rec.setLineSu(int(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        PettyLine& l = rec.Line(i);
        l.OM_SHOP_CD = shop;
        l.OM_UNIQ_KEY = key;
        l.OM_LINE_NO = qint16(i + 1);
        l.OM_YOUTO_CD = lines[i].first;
        l.OM_IO_MNY = Common::Currency::FromInteger(lines[i].second);
        l.OM_TEKIYOU = QStringLiteral("既存%1").arg(i + 1);
        l.OM_MENTE_FLG = QStringLiteral("0");
    }
    QCOMPARE(rec.OtherInsert(), 0);
}

// Rows of a statement as "a|b|c" texts.
QStringList rows(Ado::Connection& cn, const QString& sql)
{
    QStringList out;
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << rs.Fields(i).Text();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

qlonglong counter(Ado::Connection& cn)
{
    return cn.Query(QStringLiteral("SELECT ST_NEW_UNIQ_KEY FROM RSYSTEM WHERE ST_TEIGI_CD = '1'")).Fields(0).Value().toLongLong();
}

QStringList gridRows(const FormDriver& d)
{
    auto* g = d.child<Platform::FlexGrid>(QStringLiteral("grdDetail"));
    QStringList out;
    for (int r = 0; r < g->Rows(); ++r)
        out << QStringList{g->TextMatrix(r, 0), g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 3),
                           g->TextMatrix(r, 4), g->TextMatrix(r, 5), g->TextMatrix(r, 6)}
                   .join(QLatin1Char('|'));
    return out;
}

// A day with a stored payment slip of this terminal (two lines), the same
// key under another terminal, and a slip of the day before; counter 41.
void prepareDay(Ado::Connection& cn)
{
    cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = 41 WHERE ST_TEIGI_CD = '1'"));
    storeSlip(cn, QStringLiteral("001"), 1000005, kDay, QStringLiteral("12"), {{"01", 500}, {"02", 1200}});
    storeSlip(cn, QStringLiteral("002"), 1000005, kDay, QStringLiteral("12"), {{"01", 9999}});
    storeSlip(cn, QStringLiteral("001"), 1000004, kDay.addDays(-1), QStringLiteral("12"), {{"03", 7777}});
}

// Kind 小口出金, staff 0001 (kept as 0000001): the day's lines are loaded.
void openPayments(FormDriver& d)
{
    d.focus(QStringLiteral("cmbKbn"));
    d.key(Qt::Key_Down);
    QCOMPARE(d.text(QStringLiteral("cmbKbn")), QStringLiteral("小口出金"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtTanto")));
    d.type(QStringLiteral("0001"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
}

// The same, for a day that cannot be read.
void openPaymentsUnread(FormDriver& d)
{
    d.focus(QStringLiteral("cmbKbn"));
    d.key(Qt::Key_Down);
    d.enter();
    d.type(QStringLiteral("0001"));
    d.enter();
}

// Use code, summary, amount, each with Enter.
void enterLine(FormDriver& d, const QString& code, const QString& summary, const QString& amount)
{
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    d.type(code);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtTekiyo")));
    d.commit(summary);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKingaku")));
    d.type(amount);
    d.enter();
}

} // namespace

class tst_PettyCash : public QObject {
    Q_OBJECT

private slots:
    void init() { Common::Clock::Set(QDateTime(kDay, QTime(10, 30, 0))); }
    void cleanup() { Common::Clock::Reset(); }

    void keysOfTerminalAndCounter_data();
    void keysOfTerminalAndCounter();
    void captionCellDefaultsAndColours();
    void clerkCorrectsAndSavesADay_data() { ShopTest::addEngineRows(); }
    void clerkCorrectsAndSavesADay();
    void slipLosesItsHeaderWithItsLastLine_data() { ShopTest::addEngineRows(); }
    void slipLosesItsHeaderWithItsLastLine();
    void correctionOfALineAnotherTerminalDeletedFails_data() { ShopTest::addEngineRows(); }
    void correctionOfALineAnotherTerminalDeletedFails();
    void failedSaveWritesNothingAndKeepsTheLines_data() { ShopTest::addEngineRows(); }
    void failedSaveWritesNothingAndKeepsTheLines();
    void failedSaveFromTheGridLeavesTheGrid_data() { ShopTest::addEngineRows(); }
    void failedSaveFromTheGridLeavesTheGrid();
    void fieldChecksAndHeaderRules_data() { ShopTest::addEngineRows(); }
    void fieldChecksAndHeaderRules();
    void useNamedInDigitsTakesNoOtherCode_data();
    void useNamedInDigitsTakesNoOtherCode();
    void amountsOfEightTypedCharactersStayWhole_data() { ShopTest::addEngineRows(); }
    void textArrivingOtherwiseMeetsTheKeys_data() { ShopTest::addEngineRows(); }
    void textArrivingOtherwiseMeetsTheKeys();
    void amountsOfEightTypedCharactersStayWhole();
    void largeDayTotalsAndFailedLoad_data() { ShopTest::addEngineRows(); }
    void largeDayTotalsAndFailedLoad();
    void twoTerminalsSavingAtOnceTakeDistinctKeys_data() { ShopTest::addEngineRows(); }
    void twoTerminalsSavingAtOnceTakeDistinctKeys();
    void startReadsTheAreaAsANumber_data();
    void startReadsTheAreaAsANumber();
    void errorBoxes_data();
    void errorBoxes();
    void amountTypedOverHoweverEntered_data();
    void amountTypedOverHoweverEntered();
    void inputMethodOfTheDetailFields_data();
    void inputMethodOfTheDetailFields();
    void gridPaintsAgainAtTheRelease();
    void wheelTurnsOnlyTheKindTheClerkIsIn_data();
    void wheelTurnsOnlyTheKindTheClerkIsIn();
};

void tst_PettyCash::keysOfTerminalAndCounter_data()
{
    QTest::addColumn<QString>("termcd");
    QTest::addColumn<qint64>("counter");
    QTest::addColumn<qint64>("key");  // -1: no key
    QTest::addColumn<long>("error");  // the runtime's error raised instead
    QTest::newRow("001/42") << "001" << qint64(42) << qint64(1000042) << 0L;
    QTest::newRow("1/0") << "1" << qint64(0) << qint64(1000000) << 0L;
    QTest::newRow("123/999999") << "123" << qint64(999999) << qint64(123999999) << 0L;
    QTest::newRow("empty terminal") << "" << qint64(42) << qint64(42) << 0L;
    QTest::newRow("letters") << "0A1" << qint64(1) << qint64(-1) << 13L;
    QTest::newRow("four digits") << "1234" << qint64(1) << qint64(-1) << 6L;
    QTest::newRow("counter past six digits") << "001" << qint64(1000000) << qint64(-1) << 6L;
}

void tst_PettyCash::keysOfTerminalAndCounter()
{
    QFETCH(QString, termcd);
    QFETCH(qint64, counter);
    QFETCH(qint64, key);
    QFETCH(long, error);
    long raised = 0;
    qint64 formed = -1;
    try {
        formed = PettyCashC2::FormKey(termcd, counter);
    } catch (const Common::ValueError& e) {
        raised = e.Number();
    }
    QCOMPARE(formed, key);
    QCOMPARE(raised, error);
}

void tst_PettyCash::captionCellDefaultsAndColours()
{
    QWidget host;
    auto* cell = new PettyCashU1(&host);
    Platform::PropertyBag empty;
    cell->ReadProperties(empty);
    QCOMPARE(cell->Caption(), QStringLiteral("Label"));
    QCOMPARE(cell->Alignment(), 0);
    QCOMPARE(cell->UcBackColor(), host.palette().color(QPalette::Window));
    cell->setBackColor(Qt::red);
    QCOMPARE(cell->BackColor(), QColor(Qt::red));
    QCOMPARE(cell->findChild<QWidget*>(QStringLiteral("Cmd"))->palette().color(QPalette::Button), QColor(Qt::red));
    Platform::PropertyBag bag;
    cell->setCaption(QStringLiteral("科目"));
    cell->WriteProperties(bag);
    QCOMPARE(bag.Names(), (QStringList{QStringLiteral("BackColor"), QStringLiteral("Caption")}));
    QCOMPARE(cell->focusPolicy(), Qt::NoFocus);
    // Every write marks its property as changed under its bag key.
    QSignalSpy changed(cell, &PettyCashU1::PropertyChanged);
    cell->setCaption(QStringLiteral("摘要"));
    cell->setUcBackColor(Qt::gray);
    cell->setBackColor(Qt::blue);
    cell->setFont(QFont(QStringLiteral("IPAGothic"), 11));
    cell->setAlignment(2);
    QStringList names;
    for (const QList<QVariant>& args : changed) names << args.at(0).toString();
    QCOMPARE(names, (QStringList{QStringLiteral("Caption"), QStringLiteral("UcBackColor"), QStringLiteral("BackColor"),
                                 QStringLiteral("Font"), QStringLiteral("Alignment")}));
}

void tst_PettyCash::clerkCorrectsAndSavesADay()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    prepareDay(cn);

    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    QVERIFY(form.detailMode());
    QCOMPARE(gridRows(d), (QStringList{QStringLiteral("交通費|既存1|500|01|1000005|1|0"),
                                       QStringLiteral("消耗品費|既存2|1,200|02|1000005|2|0")}));
    QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("1,700"));
    QCOMPARE(form.keyBar()->ButtonCaption(12), QStringLiteral("12 中断"));

    // Two new lines; a single digit is looked up as a two-digit code.
    enterLine(d, QStringLiteral("3"), QStringLiteral("切手"), QStringLiteral("840"));
    enterLine(d, QStringLiteral("5"), QStringLiteral("電池"), QStringLiteral("-200"));
    QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("2,340"));

    // The second stored line corrected from the grid.
    d.key(Qt::Key_Down);
    QVERIFY(d.hasFocus(QStringLiteral("grdDetail")));
    d.key(Qt::Key_Down);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    QCOMPARE(d.text(QStringLiteral("txtKamoku")), QStringLiteral("消耗品費"));
    d.enter();
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKingaku")));
    d.type(QStringLiteral("1500"));
    d.enter();
    // The first stored line removed.
    d.key(Qt::Key_Down);
    QVERIFY(d.hasFocus(QStringLiteral("grdDetail")));
    d.fkey(3);
    QCOMPARE(gridRows(d), (QStringList{QStringLiteral("消耗品費|既存2|1,500|02|1000005|2|1"),
                                       QStringLiteral("通信費|切手|840|03|||0"),
                                       QStringLiteral("雑費|電池|-200|05|||0")}));
    QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("2,140"));
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    QVERIFY(form.keyBar()->ButtonEnabled(1));

    d.fkey(1);
    QVERIFY(msgs.Codes().isEmpty());
    QVERIFY(!form.detailMode());
    QCOMPARE(d.text(QStringLiteral("cmbKbn")), QStringLiteral("小口入金"));
    QCOMPARE(d.child<MasterCtlU4>(QStringLiteral("txtTanto"))->CD_Text(), QString());
    QCOMPARE(d.child<Platform::FlexGrid>(QStringLiteral("grdDetail"))->Rows(), 0);

    const QString stamp = QStringLiteral("2026/12/13 10:30:00");
    QCOMPARE(rows(cn, QStringLiteral("SELECT * FROM ROTHERH ORDER BY OH_SHOP_CD, OH_UNIQ_KEY")),
             (QStringList{QStringLiteral("001|00|1000004|2026/12/12|12|0000001|001|00|0||") + stamp,
                          QStringLiteral("001|00|1000005|2026/12/13|12|0000001|001|00|0||") + stamp,
                          QStringLiteral("001|00|1000041|2026/12/13|12|0000001|001|00|0||") + stamp,
                          QStringLiteral("002|00|1000005|2026/12/13|12|0000001|002|00|0||") + stamp}));
    QCOMPARE(rows(cn, QStringLiteral("SELECT * FROM ROTHERM ORDER BY OM_SHOP_CD, OM_UNIQ_KEY, OM_LINE_NO")),
             (QStringList{QStringLiteral("001|00|1000004|1|03|7777|既存1|0||") + stamp,
                          QStringLiteral("001|00|1000005|2|02|1500|既存2|0||") + stamp,
                          QStringLiteral("001|00|1000041|1|03|840|切手|0||") + stamp,
                          QStringLiteral("001|00|1000041|2|05|-200|電池|0||") + stamp,
                          QStringLiteral("002|00|1000005|1|01|9999|既存1|0||") + stamp}));
    QCOMPARE(counter(cn), 42LL);

    // The next load shows both slips of the day, the older one first.
    openPayments(d);
    QCOMPARE(gridRows(d).size(), 3);
    QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("2,140"));
}

void tst_PettyCash::slipLosesItsHeaderWithItsLastLine()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    prepareDay(cn);

    // Both lines of the day's slip removed, one after the other.
    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    d.key(Qt::Key_Down);
    d.fkey(3);
    d.key(Qt::Key_Down);
    d.fkey(3);
    QVERIFY(gridRows(d).isEmpty());
    d.focus(QStringLiteral("txtTekiyo"));
    d.fkey(1);
    QVERIFY(msgs.Codes().isEmpty());
    QVERIFY(!form.detailMode());

    // The slip is gone with its header; the slip of the same key on another
    // terminal and the slip of the day before stay, and no key was taken.
    QCOMPARE(rows(cn, QStringLiteral("SELECT OH_SHOP_CD, OH_UNIQ_KEY FROM ROTHERH ORDER BY OH_SHOP_CD, OH_UNIQ_KEY")),
             (QStringList{QStringLiteral("001|1000004"), QStringLiteral("002|1000005")}));
    QCOMPARE(rows(cn, QStringLiteral("SELECT OM_SHOP_CD, OM_UNIQ_KEY, OM_LINE_NO FROM ROTHERM"
                                     " ORDER BY OM_SHOP_CD, OM_UNIQ_KEY")),
             (QStringList{QStringLiteral("001|1000004|1"), QStringLiteral("002|1000005|1")}));
    QCOMPARE(counter(cn), 41LL);
}

void tst_PettyCash::correctionOfALineAnotherTerminalDeletedFails()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    prepareDay(cn);
    const QString everything = QStringLiteral("SELECT * FROM ROTHERM ORDER BY OM_SHOP_CD, OM_UNIQ_KEY, OM_LINE_NO");

    // The second stored line corrected and a new line entered.
    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    d.key(Qt::Key_Down);
    d.key(Qt::Key_Down);
    d.enter();
    d.enter();
    d.enter();
    d.type(QStringLiteral("1500"));
    d.enter();
    enterLine(d, QStringLiteral("3"), QStringLiteral("切手"), QStringLiteral("840"));
    const QStringList screen = gridRows(d);
    QCOMPARE(screen.at(1), QStringLiteral("消耗品費|既存2|1,500|02|1000005|2|1"));

    // Meanwhile another terminal deletes that line.
    auto other = db->open();
    QCOMPARE(other->Execute(QStringLiteral("DELETE FROM ROTHERM WHERE OM_SHOP_CD = '001'"
                                           " AND OM_UNIQ_KEY = 1000005 AND OM_LINE_NO = 2")),
             1L);
    const QStringList before = rows(cn, everything);

    // The save says it failed, writes nothing (no new slip, no key) and
    // keeps the lines on the screen.
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11015")});
    QVERIFY(form.detailMode());
    QCOMPARE(gridRows(d), screen);
    QCOMPARE(rows(cn, everything), before);
    QCOMPARE(db->count(QStringLiteral("ROTHERH"), QStringLiteral("OH_UNIQ_KEY = 1000041")), 0L);
    QCOMPARE(counter(cn), 41LL);
    QVERIFY(!cn.InTransaction());
}

void tst_PettyCash::failedSaveWritesNothingAndKeepsTheLines()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    prepareDay(cn);
    // The key the save will draw is taken already (a slip of another day):
    // the insert fails after the removal and the correction have run.
    storeSlip(cn, QStringLiteral("001"), 1000041, kDay.addDays(-3), QStringLiteral("11"), {{"01", 1}});
    const QString everything = QStringLiteral("SELECT * FROM ROTHERM ORDER BY OM_SHOP_CD, OM_UNIQ_KEY, OM_LINE_NO");
    const QStringList before = rows(cn, everything);

    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    enterLine(d, QStringLiteral("1"), QStringLiteral("バス"), QStringLiteral("230"));
    d.key(Qt::Key_Down);
    d.enter();   // the first stored line opened and re-entered as it was
    d.enter();
    d.enter();
    d.enter();
    d.key(Qt::Key_Down);
    d.key(Qt::Key_Down);
    d.fkey(3);   // the second stored line removed
    const QStringList screen = gridRows(d);
    QCOMPARE(screen.size(), 2);

    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11015")});
    QCOMPARE(rows(cn, everything), before);
    QCOMPARE(counter(cn), 41LL);
    QVERIFY(form.detailMode());
    QCOMPARE(gridRows(d), screen);
    QVERIFY(!cn.InTransaction());

    // Once the key is free again the same screen saves.
    cn.Execute(QStringLiteral("DELETE FROM ROTHERM WHERE OM_UNIQ_KEY = 1000041"));
    cn.Execute(QStringLiteral("DELETE FROM ROTHERH WHERE OH_UNIQ_KEY = 1000041"));
    d.focus(QStringLiteral("txtKamoku"));
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11015")});
    QVERIFY(!form.detailMode());
    QCOMPARE(rows(cn, QStringLiteral("SELECT OM_LINE_NO, OM_YOUTO_CD, OM_IO_MNY, OM_TEKIYOU FROM ROTHERM"
                                     " WHERE OM_SHOP_CD = '001' AND OM_UNIQ_KEY = 1000005")),
             QStringList{QStringLiteral("1|01|500|既存1")});
    QCOMPARE(rows(cn, QStringLiteral("SELECT OM_LINE_NO, OM_YOUTO_CD, OM_IO_MNY, OM_TEKIYOU FROM ROTHERM"
                                     " WHERE OM_UNIQ_KEY = 1000041")),
             QStringList{QStringLiteral("1|01|230|バス")});
    QCOMPARE(counter(cn), 42LL);
}

// The save started in the grid fails behind a real box; the focus goes to
// the use code while the box is up, and the grid has been left: its line
// is no longer marked and key 3 no longer deletes the grid's row.
void tst_PettyCash::failedSaveFromTheGridLeavesTheGrid()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    ModalBoxMessages msgs;
    prepareDay(cn);
    storeSlip(cn, QStringLiteral("001"), 1000041, kDay.addDays(-3), QStringLiteral("11"), {{"01", 1}});

    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    enterLine(d, QStringLiteral("1"), QStringLiteral("バス"), QStringLiteral("230"));
    d.key(Qt::Key_Down);
    auto* grid = d.child<Platform::FlexGrid>(QStringLiteral("grdDetail"));
    QVERIFY(d.hasFocus(QStringLiteral("grdDetail")));
    QVERIFY(form.keyBar()->ButtonEnabled(3));
    const QStringList screen = gridRows(d);

    d.fkey(1);
    d.settle();
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11015")});
    QCOMPARE(msgs.Opened(), 1);
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    QVERIFY(!form.keyBar()->ButtonEnabled(3));
    QCOMPARE(grid->HighLight(), int(Platform::FlexGrid::flexHighlightNever));
    d.fkey(3);
    QCOMPARE(gridRows(d), screen);
}

void tst_PettyCash::fieldChecksAndHeaderRules()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;

    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    d.focus(QStringLiteral("txtTanto"));
    d.enter();
    d.type(QStringLiteral("9999"));
    d.enter();
    QCOMPARE(msgs.Codes(), (QStringList{QStringLiteral("11019"), QStringLiteral("11021")}));
    QVERIFY(!form.detailMode());
    QVERIFY(d.hasFocus(QStringLiteral("txtTanto")));
    msgs.Clear();

    d.focus(QStringLiteral("cmbKbn"));
    d.enter();
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_Backspace);
    d.key(Qt::Key_Backspace);
    d.type(QStringLiteral("0002"));
    d.enter();
    QVERIFY(form.detailMode());
    // An empty day: empty, disabled grid, total 0; key 1 off.
    QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("0"));
    QVERIFY(!d.child(QStringLiteral("grdDetail"))->isEnabled());
    QVERIFY(!form.keyBar()->ButtonEnabled(1));

    // A receipt use code that is not in the master; an amount of 0; letters
    // and a "-" inside the amount cannot be typed.
    d.type(QStringLiteral("9"));
    d.enter();
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("51011")});
    d.key(Qt::Key_Backspace);
    d.type(QStringLiteral("1"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txtKamoku")), QStringLiteral("釣銭補充"));
    d.enter();
    d.type(QStringLiteral("0"));
    d.enter();
    QCOMPARE(msgs.Codes(), (QStringList{QStringLiteral("51011"), QStringLiteral("51012")}));
    d.type(QStringLiteral("1a2-3,4"));
    QCOMPARE(d.text(QStringLiteral("txtKingaku")), QStringLiteral("1234"));
    d.enter();
    QCOMPARE(gridRows(d), QStringList{QStringLiteral("釣銭補充||1,234|01|||0")});
    QVERIFY(d.child(QStringLiteral("grdDetail"))->isEnabled());
    d.focus(QStringLiteral("txtTekiyo"));
    QVERIFY(form.keyBar()->ButtonEnabled(1));

    // An amount refused on Enter: the field's rules run again, and with text
    // in it key 01 goes off; the text stands selected to be typed over.
    msgs.Clear();
    d.focus(QStringLiteral("txtKingaku"));
    QVERIFY(form.keyBar()->ButtonEnabled(1));
    d.type(QStringLiteral("0"));
    d.enter();
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("51012")});
    QVERIFY(!form.keyBar()->ButtonEnabled(1));
    QCOMPARE(static_cast<QLineEdit*>(d.child(QStringLiteral("txtKingaku")))->selectedText(), QStringLiteral("0"));
    d.key(Qt::Key_Backspace);

    // 12 in detail mode drops the line; the close box in detail mode does too.
    QCOMPARE(form.keyBar()->ButtonCaption(12), QStringLiteral("12 中断"));
    d.fkey(12);
    QVERIFY(!form.detailMode());
    QCOMPARE(form.keyBar()->ButtonCaption(12), QStringLiteral("12 終了"));
    QCOMPARE(db->count(QStringLiteral("ROTHERM")), 0L);
    QVERIFY(form.isVisible());
    d.fkey(12);
    QVERIFY(!form.isVisible());
}

void tst_PettyCash::useNamedInDigitsTakesNoOtherCode_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("erased");       // Backspaces at the end of the use's name "1000"
    QTest::addColumn<QString>("enterIn");  // the field whose Enter checks the use
    QTest::addColumn<QString>("code");     // the line's use code; empty: refused with 51011
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(": the name as shown"))) << e << 0 << "txtKamoku" << "06";
        QTest::newRow(qPrintable(e + QStringLiteral(": the name as shown, Enter on the amount")))
            << e << 0 << "txtKingaku" << "06";
        QTest::newRow(qPrintable(e + QStringLiteral(": three digits of it"))) << e << 1 << "txtKamoku" << "";
        QTest::newRow(qPrintable(e + QStringLiteral(": three digits of it, Enter on the amount")))
            << e << 1 << "txtKingaku" << "";
        QTest::newRow(qPrintable(e + QStringLiteral(": two digits of it, a use code"))) << e << 2 << "txtKamoku" << "10";
    }
}

// A use whose name is all digits: the name shown is taken as it stands;
// what is left of it after Backspace is a use code when it has two digits
// at most, and no use at all when it has more, so that the line never
// keeps the code of the use shown before under another text.
void tst_PettyCash::useNamedInDigitsTakesNoOtherCode()
{
    SHOP_TEST_DB(db);
    QFETCH(int, erased);
    QFETCH(QString, enterIn);
    QFETCH(QString, code);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = 41 WHERE ST_TEIGI_CD = '1'"));
    cn.Execute(QStringLiteral("INSERT INTO MYOUTO (YOUTO_KBN, YOUTO_CD, YOUTO_NM) VALUES ('2', '06', '1000')"));
    cn.Execute(QStringLiteral("INSERT INTO MYOUTO (YOUTO_KBN, YOUTO_CD, YOUTO_NM) VALUES ('2', '10', '会議費')"));

    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    d.type(QStringLiteral("6"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtTekiyo")));
    QCOMPARE(d.text(QStringLiteral("txtKamoku")), QStringLiteral("1000"));
    // Back to the use by a click, the end of its name erased.
    d.click(QStringLiteral("txtKamoku"));
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    auto* box = qobject_cast<QLineEdit*>(d.focused());
    QVERIFY(box);
    QCOMPARE(box->selectedText(), QStringLiteral("1000"));   // a click selects the whole name
    d.key(Qt::Key_Right);
    for (int i = 0; i < erased; ++i)
        d.key(Qt::Key_Backspace);
    const QString left = QStringLiteral("1000").left(4 - erased);
    QCOMPARE(d.text(QStringLiteral("txtKamoku")), left);
    if (enterIn == QLatin1String("txtKamoku")) {
        d.enter();
        if (code.isEmpty()) {
            QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
            QCOMPARE(box->selectedText(), left);
        } else {
            QVERIFY(d.hasFocus(QStringLiteral("txtTekiyo")));
        }
        if (!code.isEmpty()) {
            d.commit(QStringLiteral("会議"));
            d.enter();
            d.type(QStringLiteral("500"));
            d.enter();
        }
    } else {
        d.click(QStringLiteral("txtKingaku"));
        d.type(QStringLiteral("500"));
        d.enter();
        if (code.isEmpty())
            QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    }
    if (code.isEmpty()) {
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("51011")});
        QCOMPARE(gridRows(d), QStringList());
        QCOMPARE(d.text(QStringLiteral("txtKamoku")), left);
        return;
    }
    QVERIFY2(msgs.Codes().isEmpty(), qPrintable(msgs.Codes().join(u',')));
    const QString name = code == QLatin1String("06") ? QStringLiteral("1000") : QStringLiteral("会議費");
    QCOMPARE(gridRows(d).size(), 1);
    QVERIFY2(gridRows(d).first().startsWith(name + u'|') &&
                 gridRows(d).first().endsWith(QStringLiteral("|500|") + code + QStringLiteral("|||0")),
             qPrintable(gridRows(d).first()));
    d.fkey(1);
    QVERIFY(msgs.Codes().isEmpty());
    QCOMPARE(rows(cn, QStringLiteral("SELECT OM_UNIQ_KEY, OM_LINE_NO, OM_YOUTO_CD, OM_IO_MNY FROM ROTHERM")),
             QStringList{QStringLiteral("1000041|1|") + code + QStringLiteral("|500")});
}

void tst_PettyCash::amountsOfEightTypedCharactersStayWhole()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = 41 WHERE ST_TEIGI_CD = '1'"));
    storeSlip(cn, QStringLiteral("001"), 1000005, kDay, QStringLiteral("12"), {{"01", 12345678}});

    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    const QString kingaku = QStringLiteral("txtKingaku");

    // Seven digits and the smallest amount: formatted longer than they were
    // typed.
    enterLine(d, QStringLiteral("3"), QStringLiteral("切手"), QStringLiteral("1234567"));
    enterLine(d, QStringLiteral("5"), QStringLiteral("返金"), QStringLiteral("-9999999"));

    // A ninth character cannot be pasted or typed; the largest amount is shown whole
    // when the field is left, and Enter on its return keeps it whole.
    d.type(QStringLiteral("2"));
    d.enter();
    d.commit(QStringLiteral("備品"));
    d.enter();
    QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));
    d.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(d.text(kingaku), QString());
    d.type(QStringLiteral("999999999"));
    QCOMPARE(d.text(kingaku), QStringLiteral("99999999"));
    d.focus(QStringLiteral("txtTekiyo"));
    QCOMPARE(d.text(kingaku), QStringLiteral("99,999,999"));
    auto* box = d.child<QLineEdit>(kingaku);
    QVERIFY2(box->fontMetrics().horizontalAdvance(box->text()) + 4 <= box->contentsRect().width(),
             "the largest amount fits its field");
    d.focus(kingaku);
    d.enter();

    // The stored line opened for correction and re-entered as it stands.
    d.key(Qt::Key_Down);
    d.enter();
    d.enter();
    d.enter();
    QVERIFY(d.hasFocus(kingaku));
    QCOMPARE(d.text(kingaku), QStringLiteral("12,345,678"));
    d.enter();

    QCOMPARE(gridRows(d), (QStringList{QStringLiteral("交通費|既存1|12,345,678|01|1000005|1|1"),
                                       QStringLiteral("通信費|切手|1,234,567|03|||0"),
                                       QStringLiteral("雑費|返金|-9,999,999|05|||0"),
                                       QStringLiteral("消耗品費|備品|99,999,999|02|||0")}));
    QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("103,580,245"));
    d.fkey(1);
    QVERIFY(msgs.Codes().isEmpty());
    QVERIFY(!form.detailMode());
    QCOMPARE(rows(cn, QStringLiteral("SELECT OM_UNIQ_KEY, OM_LINE_NO, OM_IO_MNY FROM ROTHERM"
                                     " ORDER BY OM_UNIQ_KEY, OM_LINE_NO")),
             (QStringList{QStringLiteral("1000005|1|12345678"), QStringLiteral("1000041|1|1234567"),
                          QStringLiteral("1000041|2|-9999999"), QStringLiteral("1000041|3|99999999")}));
}

// Text that is not typed -- a paste by keys, the edit menu or the middle
// button, a drop, an input-method commit -- meets each field's keys: the
// use code stops at two digits (and takes no commit: its input method is
// off), the summary at its bytes and before a
// control character, the amount takes a paste only when all of it could be
// typed. The line made of pasted text is stored as typed text would be.
void tst_PettyCash::textArrivingOtherwiseMeetsTheKeys()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = 41 WHERE ST_TEIGI_CD = '1'"));

    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);

    struct Case {
        const char* field;
        QString text;
        QStringList shown;  // Ctrl+V, Shift+Insert, edit menu, drop, input method, middle button
    };
    const QString thirty = QString(30, QChar(0x3042));
    const Case cases[] = {
        {"txtKamoku", QStringLiteral("99999"), {"99", "", "", "", "", ""}},
        {"txtKamoku", QStringLiteral("1\n2"), {"", "", "", "", "", ""}},
        {"txtTekiyo", QStringLiteral("切手\t代"), {"切手", "", "", "", "切手", ""}},
        {"txtTekiyo", thirty + QChar(0x3042), {thirty, "", "", "", thirty, ""}},
        {"txtKingaku", QStringLiteral("1e3"), {"", "", "", "", "13", ""}},
        {"txtKingaku", QStringLiteral("12.5"), {"", "", "", "", "125", ""}},
        {"txtKingaku", QStringLiteral("123456789"), {"", "", "", "", "12345678", ""}},
        {"txtKingaku", QStringLiteral("1\r2"), {"", "", "", "", "12", ""}},
        {"txtKingaku", QStringLiteral("-500"), {"-500", "-500", "-500", "", "-500", "-500"}},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        for (int i = 0; i < 6; ++i) {
            const FormDriver::By by = i < 5 ? FormDriver::AllWays[i] : FormDriver::By::middle;
            d.focus(field);
            if (auto* box = d.child<QLineEdit>(field))
                box->clear();
            else
                d.child<InputFieldCtl::InputFieldU1>(field)->setText(QString());
            d.arrive(c.text, by);
            QVERIFY2(d.text(field) == c.shown.at(i),
                     qPrintable(QStringLiteral("%1 by %2: \"%3\"").arg(field, FormDriver::NameOf(by), d.text(field))));
        }
        d.child<QLineEdit>(QStringLiteral("txtKingaku"))->clear();
        d.child<InputFieldCtl::InputFieldU1>(QStringLiteral("txtTekiyo"))->setText(QString());
        d.child<InputFieldCtl::InputFieldU1>(QStringLiteral("txtKamoku"))->setText(QString());
    }
    QVERIFY(msgs.Codes().isEmpty());

    // A pasted code of five digits is no use's name: it stops at two, which
    // no use has.
    d.focus(QStringLiteral("txtKamoku"));
    d.arrive(QStringLiteral("99999"), FormDriver::By::ctrlV);
    d.enter();
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("51011")});
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    msgs.Clear();
    // A line of pasted text.
    d.child<InputFieldCtl::InputFieldU1>(QStringLiteral("txtKamoku"))->setText(QString());
    d.arrive(QStringLiteral("3"), FormDriver::By::ctrlV);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtTekiyo")));
    d.arrive(QStringLiteral("切手\n代"), FormDriver::By::ctrlV);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKingaku")));
    d.arrive(QStringLiteral("1e3"), FormDriver::By::ctrlV);
    d.arrive(QStringLiteral("-500"), FormDriver::By::middle);
    d.enter();
    QCOMPARE(gridRows(d), QStringList{QStringLiteral("通信費|切手|-500|03|||0")});
    d.fkey(1);
    QVERIFY(msgs.Codes().isEmpty());
    QCOMPARE(rows(cn, QStringLiteral("SELECT OM_LINE_NO, OM_YOUTO_CD, OM_IO_MNY, OM_TEKIYOU FROM ROTHERM")),
             QStringList{QStringLiteral("1|03|-500|切手")});
}

void tst_PettyCash::largeDayTotalsAndFailedLoad()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    // 22 lines of the largest amount the field takes: more than 32 bits.
    storeSlip(cn, QStringLiteral("001"), 1000003, kDay, QStringLiteral("12"),
              QList<QPair<QString, qint64>>(22, {QStringLiteral("02"), 99999999}));

    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    QCOMPARE(d.text(QStringLiteral("lblGoukei")), QStringLiteral("2,199,999,978"));
    auto* total = d.child<QLabel>(QStringLiteral("lblGoukei"));
    QVERIFY2(total->fontMetrics().horizontalAdvance(total->text()) <= total->contentsRect().width(),
             "the largest day's total fits its label");
    QCOMPARE(d.child(QStringLiteral("grdDetail"))->width(), Platform::TwipsToPixels(10800));
    d.fkey(12);

    // A day that cannot be read says so and leaves the screen in header
    // mode: an unread day is never shown as an empty one.
    cn.Execute(QStringLiteral("DROP TABLE ROTHERM"));
    openPaymentsUnread(d);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11001")});
    QVERIFY(!form.detailMode());
    QVERIFY(d.hasFocus(QStringLiteral("txtTanto")));
}

void tst_PettyCash::twoTerminalsSavingAtOnceTakeDistinctKeys()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    auto first = db->open();
    auto second = db->open();
    first->Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = 7 WHERE ST_TEIGI_CD = '1'"));

    // The first terminal draws its key and has not committed yet when the
    // second starts its save; the second waits for the counter row and
    // then draws the next key.
    first->BeginTrans();
    PettyCashC2 a;
    a.setConnection(first.get());
    QCOMPARE(a.UniqKeyTake(), 0);
    qint64 keyB = 0;
    int resultB = -9;
    std::thread other([&] {
        second->BeginTrans();
        PettyCashC2 b;
        b.setConnection(second.get());
        resultB = b.UniqKeyTake();
        keyB = b.NewUniqKey();
        second->CommitTrans();
    });
    first->CommitTrans();
    other.join();
    QCOMPARE(resultB, 0);
    QCOMPARE(a.NewUniqKey(), 1000007LL);
    QCOMPARE(keyB, 1000008LL);
    QCOMPARE(counter(*first), 9LL);

    // A save that is rolled back gives its counter back.
    first->BeginTrans();
    QCOMPARE(a.UniqKeyTake(), 0);
    first->RollbackTrans();
    QCOMPARE(counter(*first), 9LL);
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_PettyCash::startReadsTheAreaAsANumber_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("shop");  // started on the shop's database
    QTest::newRow("01") << QStringLiteral("01") << true;
    QTest::newRow("no number") << QStringLiteral("abc") << false;
}

// The program starts on the shop's database for any area that reads as 1
// and refuses to start ("11002", the plain message) on one that is no
// number; its connection keeps the provider's command time-out.
void tst_PettyCash::startReadsTheAreaAsANumber()
{
    QFETCH(QString, area);
    QFETCH(bool, shop);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/s.db"),
                                    area);
    Platform::ScriptedMessageService msgs;
    Runtime::ProgramSpec spec = Program();
    spec.singleInstance = false;
    Runtime::ProgramContext cx;
    const Runtime::StartResult result = Runtime::StartProgram(spec, cx);
    if (!shop) {
        QCOMPARE(result, Runtime::StartResult::NoConnection);
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11002")});
        // The plain message with OK, as every message of the program.
        QCOMPARE(msgs.Last().kind, QStringLiteral("msgbox"));
        QCOMPARE(msgs.Last().buttons, int(Platform::vbOKOnly));
        QCOMPARE(msgs.Last().title, QStringLiteral("PettyCash"));
        return;
    }
    QCOMPARE(result, Runtime::StartResult::Started);
    QCOMPARE(cx.connection->ConnectionString(), db->connectionString());
    QCOMPARE(cx.connection->CommandTimeout, 30);
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_PettyCash::errorBoxes_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("box");  // code|title|source
    // The cause the box names after "エラー：", as raised: "*" a database
    // error in the engine's words, empty for none.
    QTest::addColumn<QString>("cause");
    const struct {
        const char* step;
        const char* box;
        const char* cause;
    } cases[] = {
        {"connection at start", "11002|PettyCash|", ""},
        {"empty staff", "11019|PettyCash|", ""},
        {"unknown staff", "11021|PettyCash|", ""},
        {"day read", "11001||PettyCash", "*"},
        {"use code", "51011|PettyCash|", ""},
        {"amount", "51012|PettyCash|", ""},
        {"slip key counter", "51013||PettyCash", ""},
        {"slip key counter unreadable", "51013||PettyCash", "*"},
        {"slip key of a terminal with letters", "51013||PettyCash", "13 : 型が一致しません。"},
        {"slip key of a four-digit terminal", "51013||PettyCash", "6 : オーバーフローしました。"},
        {"slip key taken", "11015||PettyCash", ""},
        {"line gone", "11015|PettyCash|", ""},
    };
    for (const QString& e : ShopTest::engines())
        for (const auto& c : cases)
            QTest::newRow(qPrintable(e + u':' + QLatin1String(c.step)))
                << e << QString::fromLatin1(c.step) << QString::fromLatin1(c.box) << QString::fromUtf8(c.cause);
}

// Each failing step shows its box once, under the program's name: the
// messages titled "PettyCash", the database errors with "PettyCash" as
// their source, naming the error that was raised and none where nothing
// was (a missing counter row, a slip key already used).
void tst_PettyCash::errorBoxes()
{
    QFETCH(QString, step);
    QFETCH(QString, box);
    QFETCH(QString, cause);
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    Platform::ScriptedMessageService msgs;
    if (step == u"connection at start") {
        ShopTest::TestSettings settings(QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/s.db"));
        Runtime::ProgramSpec spec = Program();
        spec.singleInstance = false;
        Runtime::ProgramContext cx;
        QCOMPARE(Runtime::StartProgram(spec, cx), Runtime::StartResult::NoConnection);
    } else {
        ShopTest::TestSettings settings(db->connectionString());
        prepareDay(cn);
        if (step == u"day read")
            cn.Execute(QStringLiteral("DROP TABLE ROTHERM"));
        if (step == u"slip key counter")
            cn.Execute(QStringLiteral("DELETE FROM RSYSTEM"));
        if (step == u"slip key counter unreadable")
            cn.Execute(QStringLiteral("DROP TABLE RSYSTEM"));
        if (step == u"slip key of a terminal with letters")
            settings.set(QStringLiteral("termcd"), QStringLiteral("0A1"));
        if (step == u"slip key of a four-digit terminal")
            settings.set(QStringLiteral("termcd"), QStringLiteral("1001"));
        if (step == u"slip key taken")
            storeSlip(cn, QStringLiteral("001"), 1000041, kDay.addDays(-3), QStringLiteral("11"), {{"01", 1}});
        PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
        FormDriver d(&form);
        if (step == u"empty staff") {
            d.focus(QStringLiteral("txtTanto"));
            d.enter();
        } else if (step == u"unknown staff") {
            d.focus(QStringLiteral("txtTanto"));
            d.type(QStringLiteral("9999"));
            d.enter();
        } else if (step == u"day read") {
            openPaymentsUnread(d);
        } else {
            openPayments(d);
            if (step == u"use code") {
                d.type(QStringLiteral("99"));
                d.enter();
            } else if (step == u"amount") {
                d.type(QStringLiteral("1"));
                d.enter();
                d.enter();
                d.type(QStringLiteral("0"));
                d.enter();
            } else if (step == u"line gone") {
                // A stored line corrected while another terminal deletes it.
                d.key(Qt::Key_Down);
                d.key(Qt::Key_Down);
                d.enter();
                d.enter();
                d.enter();
                d.type(QStringLiteral("1500"));
                d.enter();
                cn.Execute(QStringLiteral("DELETE FROM ROTHERM WHERE OM_SHOP_CD = '001'"
                                          " AND OM_UNIQ_KEY = 1000005 AND OM_LINE_NO = 2"));
                d.fkey(1);
            } else {
                enterLine(d, QStringLiteral("3"), QStringLiteral("切手"), QStringLiteral("840"));
                d.fkey(1);
            }
        }
    }
    QCOMPARE(msgs.Count(), 1);
    const Platform::MessageRequest& r = msgs.Last();
    QCOMPARE(r.code + u'|' + r.title + u'|' + r.source, box);
    const QStringList named = r.text.split(u'\n').filter(QRegularExpression(QStringLiteral("^エラー：")));
    if (cause.isEmpty())
        QVERIFY2(named.isEmpty(), qPrintable(r.text));
    else if (cause == u"*")
        QCOMPARE(named.size(), 1);
    else
        QCOMPARE(named, QStringList{QStringLiteral("エラー：") + cause});
}

void tst_PettyCash::amountTypedOverHoweverEntered_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("way");
    for (const QString& e : ShopTest::engines())
        for (const char* way : {"Enter", "click"})
            QTest::newRow(qPrintable(e + QStringLiteral(":by ") + QLatin1String(way))) << e << QString::fromLatin1(way);
}

// A stored line opened for correction: the amount selects its whole text
// when the clerk comes to it, by Enter from the summary or by a click, so
// that the amount typed replaces it and is the one stored.
void tst_PettyCash::amountTypedOverHoweverEntered()
{
    QFETCH(QString, way);
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    prepareDay(cn);
    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    d.key(Qt::Key_Down);
    d.key(Qt::Key_Down);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKamoku")));
    if (way == u"click") {
        d.click(QStringLiteral("txtKingaku"));
    } else {
        d.enter();
        d.enter();
    }
    QVERIFY(d.hasFocus(QStringLiteral("txtKingaku")));
    QCOMPARE(d.child<QLineEdit>(QStringLiteral("txtKingaku"))->selectedText(), QStringLiteral("1,200"));
    d.type(QStringLiteral("800"));
    d.enter();
    QCOMPARE(gridRows(d), (QStringList{QStringLiteral("交通費|既存1|500|01|1000005|1|0"),
                                       QStringLiteral("消耗品費|既存2|800|02|1000005|2|1")}));
    d.fkey(1);
    QVERIFY(msgs.Codes().isEmpty());
    QCOMPARE(rows(cn, QStringLiteral("SELECT OM_LINE_NO, OM_IO_MNY FROM ROTHERM WHERE OM_SHOP_CD = '001'"
                                     " AND OM_UNIQ_KEY = 1000005 ORDER BY OM_LINE_NO")),
             (QStringList{QStringLiteral("1|500"), QStringLiteral("2|800")}));
}

// Painting waits while a mouse button or Shift is held over the lines and
// comes back at the release, one line selected.
void tst_PettyCash::inputMethodOfTheDetailFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("inputMethod");
    QTest::newRow("use code") << "txtKamoku" << false;
    QTest::newRow("summary") << "txtTekiyo" << true;
}

// The use code tells the platform's input method that it takes none when
// it has the focus; the summary takes one.
void tst_PettyCash::inputMethodOfTheDetailFields()
{
    QFETCH(QString, field);
    QFETCH(bool, inputMethod);
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    PettyCashF1 form(&db->connection(), QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    d.focus(field);
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QApplication::focusObject(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_PettyCash::gridPaintsAgainAtTheRelease()
{
    auto db = ShopTest::TestDb::forEngine(QStringLiteral("sqlite"));
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    prepareDay(cn);
    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    openPayments(d);
    enterLine(d, QStringLiteral("3"), QStringLiteral("切手"), QStringLiteral("840"));
    d.focus(QStringLiteral("grdDetail"));
    auto* grid = form.findChild<Platform::FlexGrid*>(QStringLiteral("grdDetail"));
    QCOMPARE(grid->Rows(), 3);
    QCOMPARE(Platform::Testing::HoldOnGrid(grid, 0, 1),
             (QStringList{"mouse down: off 0-0", "drag: off 1-1", "mouse up: on 1-1", "Shift down: off 1-1",
                          "Shift+Down: off 2-2", "Down up: on 2-2", "Shift up: on 2-2"}));
    QVERIFY(msgs.Codes().isEmpty());
}

void tst_PettyCash::wheelTurnsOnlyTheKindTheClerkIsIn_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("at");   // where the clerk is when the wheel turns over the kind
    for (const QString& e : ShopTest::engines())
        for (const char* at : {"txtTanto", "cmbKbn"})
            QTest::newRow(qPrintable(e + QStringLiteral(": in ") + QLatin1String(at))) << e << QString::fromLatin1(at);
}

// The kind 小口出金 chosen, the mouse wheel turned over the kind list a notch
// down and a notch up: while the clerk is in another field the kind stays
// and so does the focus, without a word; in the list itself the wheel
// turns it (up to 小口入金 and down again). The line is saved as a payment.
void tst_PettyCash::wheelTurnsOnlyTheKindTheClerkIsIn()
{
    QFETCH(QString, at);
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    Platform::ScriptedMessageService msgs;
    PettyCashF1 form(&cn, QStringLiteral("001"), kDay);
    FormDriver d(&form);
    d.focus(QStringLiteral("cmbKbn"));
    d.key(Qt::Key_Down);
    QCOMPARE(d.text(QStringLiteral("cmbKbn")), QStringLiteral("小口出金"));
    auto* kind = d.child<QComboBox>(QStringLiteral("cmbKbn"));
    const auto turn = [&] {
        QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
        QVERIFY(kind->isVisible());
        for (int notches : {-1, 1, -1}) {
            Platform::Testing::TurnWheel(kind, notches);
            QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
            QCOMPARE(d.text(QStringLiteral("cmbKbn")),
                     at == u"cmbKbn" && notches > 0 ? QStringLiteral("小口入金") : QStringLiteral("小口出金"));
            QCOMPARE(msgs.Codes(), QStringList());
        }
    };
    if (at == u"cmbKbn")
        turn();
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtTanto")));
    d.type(QStringLiteral("0001"));
    if (at == u"txtTanto")
        turn();
    d.enter();
    QVERIFY(form.detailMode());
    d.type(QStringLiteral("3"));
    d.enter();
    d.commit(QStringLiteral("切手"));
    d.enter();
    d.type(QStringLiteral("840"));
    d.enter();
    QCOMPARE(gridRows(d), QStringList{QStringLiteral("通信費|切手|840|03|||0")});
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    QVERIFY(!form.detailMode());
    QCOMPARE(rows(cn, QStringLiteral("SELECT OH_GYOUMU_CD, OH_TANTOU_CD FROM ROTHERH")), QStringList{"12|0000001"});
    QCOMPARE(rows(cn, QStringLiteral("SELECT OM_YOUTO_CD, OM_IO_MNY, OM_TEKIYOU FROM ROTHERM")), QStringList{"03|840|切手"});
}

QTEST_MAIN(tst_PettyCash)
#include "tst_pettycash.moc"
