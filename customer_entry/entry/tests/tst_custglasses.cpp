// The eyeglass history as a clerk uses it, on both engines: opened from the
// customer form's eyeglass tab, a prescription typed into the grid through
// its overlay editors, pages added, moved through and deleted, a stored
// power that is off its step stopping the save with the field's message,
// and the save through the customer form read back from the tables.

#include "CustEntryC1.h"
#include "CustEntryF1.h"
#include "HistoryFormBase.h"
#include "OlivineC1.h"

#include "Ado.h"
#include "Clock.h"
#include "FlexGrid.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace CustEntryLib;
using Platform::Testing::FormDriver;

namespace {

const qint64 kKey = 1200000007;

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

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// From the customer form's base page to the eyeglass history, past the
// form's moment of taking no keys.
QWidget* openGlasses(FormDriver& d)
{
    d.key(Qt::Key_PageDown);
    for (int i = 0; i < 3; ++i)
        d.key(Qt::Key_Right);
    d.settle();
    QWidget* f6 = topLevel(QStringLiteral("CustEntryF6"));
    if (!f6)
        return nullptr;
    QMetaObject::invokeMethod(f6->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
    d.settle();
    return f6;
}

} // namespace

class tst_CustGlasses : public QObject {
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
    void orderImportIntoTheFirstLine_data() { ShopTest::addEngineRows(); }
    void orderImportIntoTheFirstLine();
};

void tst_CustGlasses::prescriptionPagesAndSave()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 2, '近用')"));
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                              "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
               Ado::Sql::Integer(kKey) + QStringLiteral(", 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, 0)"));
    // A stored examination whose sphere is off the quarter step.
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '2026/12/01')"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, 1, 1.10)"));

    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(),
                      std::make_unique<Outside::RecordLock>(db->connectionString(), Outside::RecordLock::CurrentOwner()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    CustEntryF1* form = entry.Form();
    FormDriver d(form);
    d.key(Qt::Key_PageDown);
    QVERIFY(d.hasFocus(QStringLiteral("tab_Control")));
    // Past the two free-item pages to the eyeglass history.
    d.key(Qt::Key_Right);
    d.key(Qt::Key_Right);
    d.key(Qt::Key_Right);
    d.settle();
    QWidget* f6 = topLevel(QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    QVERIFY(!form->isVisible());
    FormDriver g(f6);
    auto* keys = f6->findChild<Platform::FuncKeyBar*>();
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    QVERIFY(keys && grid);

    // For a moment after it opens the form takes no keys.
    QVERIFY(!f6->isEnabled());
    QMetaObject::invokeMethod(f6->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
    g.settle();
    QVERIFY(f6->isEnabled());
    QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    QCOMPARE(g.text(QStringLiteral("lbl_KindName_1")), QStringLiteral("遠用"));
    QCOMPARE(g.text(QStringLiteral("lbl_KindName_2")), QStringLiteral("近用"));
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("+1.10"));
    QCOMPARE(keys->ButtonCaption(12), QStringLiteral("12 中断"));
    QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2026/12/01"));

    // The off-step sphere stops the save with the field's message; the
    // form stays and key 1 is offered again.
    messages.Clear();
    g.fkey(1);
    g.settle();
    QVERIFY(f6->isVisible());
    QCOMPARE(messages.Count(), 1);
    QVERIFY(keys->ButtonEnabled(1));
    QCOMPARE(ends.size(), 0);

    // The check left the sphere's editor open over the failing cell.
    QVERIFY(g.hasFocus(QStringLiteral("txt_SPH")));
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(grid->Col(), 6);
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("125"));
    g.enter();
    g.settle();
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("+1.25"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_CYL")));
    g.type(QStringLiteral("-50"));
    g.enter();
    g.settle();
    QCOMPARE(grid->TextMatrix(0, 7), QStringLiteral("-0.50"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_AX")));
    g.type(QStringLiteral("180"));
    g.enter();
    g.settle();
    QCOMPARE(grid->TextMatrix(0, 8), QStringLiteral("180"));
    // An addition off the quarter step is refused: the editor stays.
    QVERIFY(g.hasFocus(QStringLiteral("txt_ADD")));
    g.type(QStringLiteral("110"));
    g.enter();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_ADD")));
    QCOMPARE(grid->TextMatrix(0, 9), QString());
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("200"));
    g.enter();
    g.settle();
    QCOMPARE(grid->TextMatrix(0, 9), QStringLiteral("2.00"));
    // Under a real display, SHOP_SCREENSHOT_CMD captures the screen here.
    if (const QByteArray shot = qgetenv("SHOP_SCREENSHOT_CMD"); !shot.isEmpty()) {
        g.settle();
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(shot)});
    }

    // A second page, then back to the first: the typed line was kept.
    g.fkey(6);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
    QCOMPARE(grid->TextMatrix(0, 6), QString());
    QVERIFY(keys->ButtonEnabled(7));
    // Enter in the empty date gives today's date; a date that is no date
    // shows 11009 and keeps the focus.
    g.focus(QStringLiteral("txt_KenganDate"));
    g.enter();
    QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2026/12/13"));
    QVERIFY(g.hasFocus(QStringLiteral("txt_KenganDate")));
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("2024/02/30"));
    messages.Clear();
    g.enter();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("11009")});
    QVERIFY(g.hasFocus(QStringLiteral("txt_KenganDate")));
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("2026/12/12"));
    g.enter();
    QVERIFY(g.hasFocus(QStringLiteral("txt_ToriTenpoCD")));
    // Into the grid of the new page: the acuity cells first, then the sphere.
    g.focus(QStringLiteral("grd_Dosu"));
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_Sight")));
    g.enter();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_Sight")));
    QCOMPARE(grid->Row(), 1);
    g.enter();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_SightRL")));
    QCOMPARE(grid->Row(), 0);
    g.enter();
    g.settle();
    QVERIFY(g.hasFocus(QStringLiteral("txt_SPH")));
    QVERIFY(!keys->ButtonEnabled(8));
    g.fkey(7);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/2"));
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("+1.25"));
    QCOMPARE(grid->TextMatrix(0, 9), QStringLiteral("2.00"));
    // Deleting the second page, answered No, then Yes.
    g.fkey(8);
    g.settle();
    messages.QueueAnswer(7);
    g.fkey(3);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
    messages.QueueAnswer(6);
    g.fkey(3);
    g.settle();
    QCOMPARE(messages.Codes().last(), QStringLiteral("20065"));
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    QVERIFY(!keys->ButtonEnabled(7));

    // Key 12 asks 20064; No keeps the form and what was typed.
    messages.QueueAnswer(7);
    g.fkey(12);
    g.settle();
    QCOMPARE(messages.Codes().last(), QStringLiteral("20064"));
    QVERIFY(f6->isVisible());
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("+1.25"));

    // Key 1 hands the customer back to the customer form, which saves it.
    g.fkey(1);
    d.settle();
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.takeFirst().at(0).toInt(), 0);
    const QString where = QStringLiteral(" WHERE GLS_UNIQUE_KEY = ") + Ado::Sql::Integer(kKey);
    QCOMPARE(row(cn, QStringLiteral("SELECT COUNT(*) FROM CGLASBS") + where), QStringLiteral("1"));
    QCOMPARE(row(cn, QStringLiteral("SELECT GLS_S_1, GLS_C_1, GLS_AX_1, GLS_ADD_1 FROM CGLASDTL") + where +
                         QStringLiteral(" AND GLS_HISTORY_NO = 1 AND GLS_KIND1 = 1"))
                 .split(QLatin1Char('|'))
                 .size(),
             4);
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT GLS_S_1, GLS_C_1, GLS_AX_1, GLS_ADD_1 FROM CGLASDTL") + where +
                                 QStringLiteral(" AND GLS_HISTORY_NO = 1 AND GLS_KIND1 = 1"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toDouble(), 1.25);
    QCOMPARE(rs.Fields(1).Value().toDouble(), -0.5);
    QCOMPARE(rs.Fields(2).Value().toDouble(), 180.0);
    QCOMPARE(rs.Fields(3).Value().toDouble(), 2.0);
}

// With order import on, key 05 of a customer without examinations finds
// no order (20046, nothing made); once the order system holds the order of
// the customer's first history, key 05 makes the first examination with
// the order's values in its first line (a direction that is no number
// leaves the line's own), offers no second import, and the customer save
// writes the line.
void tst_CustGlasses::orderImportIntoTheFirstLine()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 2, '近用')"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1070, '1')"));
    const QString key = Ado::Sql::Integer(kKey);
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                              "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") + key +
               QStringLiteral(", 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, 0)"));
    // Orders of another shop and of another history are not this one's.
    const QString columns = QStringLiteral("INSERT INTO GLORDER (GLO_STORE_NO, GLO_UNIQUE_KEY, GLO_HISTORY_NO, "
                                           "GLO_SPH_1, GLO_C_1, GLO_AX_1, GLO_PRISM_1, GLO_BASE_1, GLO_WAY_1, "
                                           "GLO_PD_1, GLO_NPD_1, GLO_SPH_2, GLO_WAY_2) VALUES (");
    cn.Execute(columns + QStringLiteral("'013', ") + key + QStringLiteral(", 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)"));
    cn.Execute(columns + QStringLiteral("'012', ") + key + QStringLiteral(", 2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)"));

    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(),
                      std::make_unique<Outside::RecordLock>(db->connectionString(), Outside::RecordLock::CurrentOwner()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    QWidget* f6 = openGlasses(d);
    QVERIFY(f6);
    FormDriver g(f6);
    auto* keys = f6->findChild<Platform::FuncKeyBar*>();
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    QVERIFY(keys && grid);
    auto& c = *entry.Module().puob_CustStore;
    QCOMPARE(keys->ButtonCaption(5), QStringLiteral("05 取込み"));
    QVERIFY(keys->ButtonEnabled(5));
    messages.Clear();
    g.fkey(5);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20046")});
    QCOMPARE(c.GLASS()->Count(), 0);
    QCOMPARE(grid->TextMatrix(0, 6), QString());

    cn.Execute(columns + QStringLiteral("'012', ") + key +
               QStringLiteral(", 1, -1.75, -0.5, 180, 1, 2, 7, 32, 30, -1.5, NULL)"));
    messages.Clear();
    g.fkey(5);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(c.GLASS()->Count(), 1);
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("-1.75"));
    QCOMPARE(grid->TextMatrix(0, 13), QStringLiteral("OT"));
    QCOMPARE(grid->TextMatrix(1, 6), QStringLiteral("-1.50"));
    QCOMPARE(grid->TextMatrix(1, 13), QString());
    QVERIFY(!keys->ButtonEnabled(5));

    g.fkey(1);
    d.settle();
    QCOMPARE(ends.size(), 1);
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT GLS_S_1, GLS_C_1, GLS_AX_1, GLS_P1_1, GLS_B1_1, GLS_P_WAY1_1, "
                                                "GLS_PD_1, GLS_NPD_1, GLS_S_2 FROM CGLASDTL WHERE GLS_UNIQUE_KEY = ") +
                                 key + QStringLiteral(" AND GLS_HISTORY_NO = 1 AND GLS_KIND1 = 1"));
    QVERIFY(!rs.Eof());
    const double want[] = {-1.75, -0.5, 180, 1, 2, 7, 32, 30, -1.5};
    for (int i = 0; i < 9; ++i)
        QVERIFY2(rs.Fields(i).Value().toDouble() == want[i], qPrintable(rs.Fields(i).Text()));
}

QTEST_MAIN(tst_CustGlasses)
#include "tst_custglasses.moc"
