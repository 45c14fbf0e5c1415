// The eyeglass history as a clerk uses it, on both engines: opened from the
// customer form's eyeglass tab, a prescription typed into the grid through
// its overlay editors, pages added, moved through and deleted, a stored
// power beyond its field's range stopping the save with the field's message,
// and the save through the customer form read back from the tables. Then
// the add-in hearing of the pages and goods lines of the eyeglass and the
// contact-lens history, each with its own history kind; the history list
// of the slip number fields; the store question, the code names and the
// byte limits of the eyeglass history's fields.

#include "CustEntryC1.h"
#include "CustEntryC3.h"
#include "CustEntryF1.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "Factory.h"
#include "MalachiteC1.h"
#include "MasterLib.h"
#include "QtPickList.h"
#include "HistoryFormBase.h"
#include "OlivineC1.h"

#include "AddInLog.h"
#include "Ado.h"
#include "Clock.h"
#include "ComError.h"
#include "FlexGrid.h"
#include "FocusTakingMessages.h"
#include "PointerNotingMessages.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "Unmakeable.h"
#include "KindCodeMaster.h"
#include "TabTitles.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>
#include <typeindex>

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

// The fixture customer, with nothing in its histories.
void addCustomer(Ado::Connection& cn)
{
    CustEntryTest::addTabTitles(cn);
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                              "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
               Ado::Sql::Integer(kKey) + QStringLiteral(", 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, 0)"));
}

// The history form of a tab, opened from the customer form's tab strip
// and past its input lock.
QWidget* openHistory(CustEntryC1& entry, int tab, const QString& form)
{
    auto* tabs = entry.Form()->findChild<QTabBar*>(QStringLiteral("tab_Control"));
    if (!tabs)
        return nullptr;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    FormDriver(entry.Form(), false).settle();
    QWidget* f = topLevel(form);
    if (!f)
        return nullptr;
    QMetaObject::invokeMethod(f->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
    FormDriver(f, false).settle();
    return f;
}

// Registration of the fixture customer, opened in a processing kind.
// The customer's eyeglass history 1, examined on 2026/12/01.
void addExamination(Ado::Connection& cn)
{
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '2026/12/01')"));
}

// That history with a far-use prescription of the given right sphere.
void addFarPrescription(Ado::Connection& cn, const QString& sphere)
{
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    addExamination(cn);
    cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, 1, ") +
               Ado::Sql::Number(sphere) + u')');
}

// A date that does not exist typed over the examination date, its check
// still to come.
void typeBadExamDate(FormDriver& g)
{
    g.focus(QStringLiteral("txt_KenganDate"));
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("2003/02/30"));
}

std::unique_ptr<CustEntryC1> openCustomer(const ShopTest::TestDb& db, emSyoriKBN kind = kbn_Sairai)
{
    auto entry = std::make_unique<CustEntryC1>(
        db.connectionString(),
        std::make_unique<Outside::RecordLock>(db.connectionString()));
    entry->ShowForm(QStringLiteral("012"), QString::number(kKey), kind, emMeiboYobi, QString());
    return entry;
}

// The order data: one order for every history, and what the customer save
// hands it noted.
class RecordedOrder : public Outside::HistoryOrderObj {
public:
    explicit RecordedOrder(QStringList& saved) : m_saved(saved) {}
    bool Blocked() override { return false; }
    qint16 Fetch(qint16 kind) override { return kind == 1 ? 0 : 2; }
    QString Cylinder(int) const override { return {}; }
    QString Axis(int) const override { return {}; }
    QString Addition(int) const override { return {}; }
    QString BaseCurve(int) const override { return {}; }
    QString Power(int) const override { return {}; }
    QString Size(int) const override { return {}; }
    QString Sphere(int eye) const override { return eye == 1 ? QStringLiteral("-2.25") : QStringLiteral("-2.50"); }
    qint32 SaveOrder() override
    {
        m_saved << QString::number(HistoryNo);
        return 0;
    }

private:
    QStringList& m_saved;
};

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
    void addInHearsTheHistoryForms_data();
    void addInHearsTheHistoryForms();
    void historyListOfTheSlipNumber_data();
    void historyListOfTheSlipNumber();
    void ownStoreQuestion();
    void namesBesideTheCodes();
    void lookUpListMovesOnToTheNextField();
    void byteLimitsOfTheTexts();
    void orderImportIntoTheFirstLine_data() { ShopTest::addEngineRows(); }
    void orderImportIntoTheFirstLine();
    void hardCopyOfTheHistory();
    void leavingDropsTheOrderTaken_data() { ShopTest::addEngineRows(); }
    void leavingDropsTheOrderTaken();
    void keysNineAndTenFollowTheField_data();
    void keysNineAndTenFollowTheField();
    void pageProceduresReportTheirOwnErrors_data();
    void pageProceduresReportTheirOwnErrors();
    void refusedCellKeepsTheGridWithoutEditorOnATabClick_data();
    void refusedCellKeepsTheGridWithoutEditorOnATabClick();
    void historyTitlesReadOnce();
    void valueFieldsSelectTheirWholeText_data();
    void valueFieldsSelectTheirWholeText();
    void componentsThatCannotBeMade_data();
    void componentsThatCannotBeMade();
    void longStepsShowTheHourglass_data();
    void longStepsShowTheHourglass();
    void tabAndKeyTenKeepTheValuesChecked_data();
    void tabAndKeyTenKeepTheValuesChecked();
    void prescriptionAreaStandsWhereDesigned_data();
    void prescriptionAreaStandsWhereDesigned();
    void firstPrescriptionRowIsADataRow();
    void inputMethodOffInTheNamedFields_data();
    void inputMethodOffInTheNamedFields();
    void textFieldsSelectTheirWholeTextOnAClick_data();
    void textFieldsSelectTheirWholeTextOnAClick();
    void deletingAnExaminationTakesItsPicture_data();
    void deletingAnExaminationTakesItsPicture();
    void goodsLineBeingTypedGoesWithATabChange_data();
    void goodsLineBeingTypedGoesWithATabChange();
    void pageKeysToTheTabStripWithoutTheChecks_data();
    void pageKeysToTheTabStripWithoutTheChecks();
    void wheelTurnsNoPage_data();
    void wheelTurnsNoPage();
    void additionPageKeysFollowTheCompanysCheck_data();
    void additionPageKeysFollowTheCompanysCheck();
    void firstExaminationOfAnOrderAnnouncedByTheWebOrderOnly_data();
    void firstExaminationOfAnOrderAnnouncedByTheWebOrderOnly();
    void offStepValuesShowTheirMessageAndTheSaveGoesOn_data();
    void offStepValuesShowTheirMessageAndTheSaveGoesOn();
    void refusedNewPageShowsItsBoxUnderTheHourglass_data();
    void refusedNewPageShowsItsBoxUnderTheHourglass();
};

void tst_CustGlasses::prescriptionPagesAndSave()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 2, '近用')"));
    CustEntryTest::addTabTitles(cn);
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
                              "CUBS_SEX, CUBS_DATA_FLG) VALUES ('012', ") +
               Ado::Sql::Integer(kKey) + QStringLiteral(", 'ﾔﾏﾀﾞ ﾊﾅｺ', '山田　花子', 2, 0)"));
    // A stored examination whose sphere is beyond the field's range.
    addExamination(cn);
    cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, 1, 100.00)"));

    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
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
    auto* keys = f6->findChild<Platform::FuncKeyBar*>(QStringLiteral("ocx_FuncKeyBar"));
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
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("+100.00"));
    QCOMPARE(keys->ButtonCaption(12), QStringLiteral("12 中断"));
    QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2026/12/01"));

    // The sphere out of range stops the save with the field's message;
    // the form stays and key 1 is offered again.
    messages.Clear();
    g.fkey(1);
    g.settle();
    QVERIFY(f6->isVisible());
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, QStringLiteral("-99.75～99.75の範囲で入力して下さい。"));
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

void tst_CustGlasses::addInHearsTheHistoryForms_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("kind");
    QTest::newRow("eyeglasses") << QStringLiteral("sqlite") << 3 << QStringLiteral("CustEntryF6")
                                << QStringLiteral("CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO") << 0;
    QTest::newRow("contact lenses") << QStringLiteral("sqlite") << 4 << QStringLiteral("CustEntryF7")
                                    << QStringLiteral("CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO") << 1;
}

// A goods line typed and committed by the new-page key, the new page, the
// typed line (line 2 of page 1) deleted, the page deleted and the form
// left: the add-in hears each with the form's history kind, page and
// history number.
void tst_CustGlasses::addInHearsTheHistoryForms()
{
    SHOP_TEST_DB(db);
    QFETCH(int, tab);
    QFETCH(QString, form);
    QFETCH(QString, history);
    QFETCH(int, kind);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    const QString key = Ado::Sql::Integer(kKey);
    addCustomer(cn);
    cn.Execute(QStringLiteral("INSERT INTO ") + history + QStringLiteral(") VALUES ('012', ") + key +
               QStringLiteral(", 1)"));
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                              "CSALE_LINE_NO, CSALE_GOODS_NM, CSALE_GOODS_QTY) VALUES ('012', ") + key + QStringLiteral(", ") +
               Ado::Sql::Integer(kind + 1) + QStringLiteral(", 1, 1, 'フレーム', 1)"));

    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    AddInLog addIn;
    entry.Module().puob_SysParm->setAddIn(true);
    entry.Module().puob_AgateC1 = &addIn;
    QPointer<QWidget> f = openHistory(entry, tab, form);
    QVERIFY(f);
    FormDriver g(f);
    g.settle();
    auto* keys = f->findChild<Platform::FuncKeyBar*>();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")).isEmpty() ? g.text(QStringLiteral("lbl_ContactPage"))
                                                          : g.text(QStringLiteral("lbl_Page")),
             QStringLiteral("1/1"));

    g.focus(QStringLiteral("txt_Goods_NM"));
    g.commit(QStringLiteral("調光レンズ"));
    g.fkey(6);
    g.settle();
    g.fkey(7);
    g.settle();
    g.focus(QStringLiteral("grd_Meisai"));
    g.settle();
    QCOMPARE(keys->ButtonCaption(3), QStringLiteral("03 行削除"));
    g.fkey(3);
    g.settle();
    g.focus(QStringLiteral("txt_DenpyoNO"));
    g.settle();
    messages.QueueAnswer(6);
    g.fkey(3);
    g.settle();
    messages.QueueAnswer(6);
    g.fkey(12);
    g.settle();
    QVERIFY(!f || !f->isVisible());
    const QString k = QString::number(kind);
    QCOMPARE(addIn.heard, (QStringList{QStringLiteral("line+ %1 1 1").arg(k), QStringLiteral("page+ %1 2 2").arg(k),
                                       QStringLiteral("line- %1 1 1 2").arg(k), QStringLiteral("page- %1 1 1").arg(k),
                                       QStringLiteral("close %1").arg(k)}));
}

void tst_CustGlasses::historyListOfTheSlipNumber_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("pageLabel");
    for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("pg")}) {
        QTest::newRow(qPrintable(QStringLiteral("contact lenses ") + engine))
            << engine << 4 << QStringLiteral("CustEntryF7")
            << QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_INQ_NO, "
                              "CNT_EXAM_DT) VALUES ('012', %1, %2, %3, %4)")
            << QStringLiteral("lbl_ContactPage");
        QTest::newRow(qPrintable(QStringLiteral("eyeglasses ") + engine))
            << engine << 3 << QStringLiteral("CustEntryF6")
            << QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_INQ_NO, "
                              "GLS_EXAM_DT) VALUES ('012', %1, %2, %3, %4)")
            << QStringLiteral("lbl_Page");
        QTest::newRow(qPrintable(QStringLiteral("other goods ") + engine))
            << engine << 5 << QStringLiteral("CustEntryF8")
            << QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                              "CSALE_LINE_NO, CSALE_INQ_NO, CSALE_SALE_DT) VALUES ('012', %1, 3, %2, 1, %3, %4)")
            << QStringLiteral("lbl_Page");
    }
}

// Key 4 in the slip number field lists the customer's saved histories by
// slip number and date; the chosen one is shown after the page shown was
// taken back, no choice leaves the page, a page added on the screen is not
// offered, and the list is made once.
void tst_CustGlasses::historyListOfTheSlipNumber()
{
    SHOP_TEST_DB(db);
    QFETCH(int, tab);
    QFETCH(QString, form);
    QFETCH(QString, history);
    QFETCH(QString, pageLabel);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    const QString key = Ado::Sql::Integer(kKey);
    addCustomer(cn);
    cn.Execute(history.arg(key, Ado::Sql::Integer(1), Ado::Sql::Text(QStringLiteral("0120000000011")),
                           Ado::Sql::Text(QStringLiteral("2026/11/20"))));
    cn.Execute(history.arg(key, Ado::Sql::Integer(2), Ado::Sql::Text(QStringLiteral("0120000000022")),
                           Ado::Sql::Text(QStringLiteral("2026/12/01"))));
    QStringList listed;
    int lists = 0;
    int answer = -1;
    const auto previous = Outside::SetPickList([&](const QString& title, const QStringList& rows) {
        ++lists;
        listed = QStringList{title} + rows;
        return answer;
    });
    struct Restore {
        Outside::PickListFn fn;
        ~Restore() { Outside::SetPickList(fn); }
    } restore{previous};
    // The stand-in, counted as the forms make it.
    int made = 0;
    Outside::RegisterHistoryList();
    const auto standIn = Outside::Factory::Create<Outside::MalachiteC1>(Outside::kMalachiteC1);
    Outside::ScopedRegistration<Outside::MalachiteC1> counted{Outside::kMalachiteC1, [&made, standIn] {
        ++made;
        return standIn;
    }};

    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    QPointer<QWidget> f = openHistory(entry, tab, form);
    QVERIFY(f);
    FormDriver g(f);
    g.settle();
    auto* keys = f->findChild<Platform::FuncKeyBar*>();
    QVERIFY(g.hasFocus(QStringLiteral("txt_DenpyoNO")));
    QCOMPARE(g.text(pageLabel), QStringLiteral("2/2"));
    QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 履歴参照"));
    QVERIFY(keys->ButtonEnabled(4));

    // A number typed over page 2's, then the list closed without a choice.
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(QStringLiteral("0120000000077"));
    g.fkey(4);
    g.settle();
    QCOMPARE(listed, (QStringList{QStringLiteral("履歴参照"), QStringLiteral("0120000000011  2026/11/20  1"),
                                  QStringLiteral("0120000000022  2026/12/01  2")}));
    QCOMPARE(g.text(pageLabel), QStringLiteral("2/2"));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000077"));

    // The first row chosen: page 1 shown; page 2 kept what was typed.
    answer = 0;
    g.fkey(4);
    g.settle();
    QCOMPARE(g.text(pageLabel), QStringLiteral("1/2"));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000011"));
    g.fkey(8);
    g.settle();
    QCOMPARE(g.text(pageLabel), QStringLiteral("2/2"));
    QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000077"));

    // A page added on the screen is not offered; the second row is page 2.
    g.fkey(6);
    g.settle();
    QCOMPARE(g.text(pageLabel), QStringLiteral("3/3"));
    g.focus(QStringLiteral("txt_DenpyoNO"));
    answer = 1;
    g.fkey(4);
    g.settle();
    QCOMPARE(listed.size(), 3);
    QCOMPARE(g.text(pageLabel), QStringLiteral("2/3"));
    QCOMPARE(lists, 3);
    QCOMPARE(made, 1);
    QCOMPARE(messages.Count(), 0);
    f->close();
    entry.Form()->close();
}

// Leaving the store code with Enter: a store other than the terminal's own
// is asked about under one company only (the settings read at every
// leave); Cancel takes the clerk back to the store.
void tst_CustGlasses::ownStoreQuestion()
{
    const auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    QPointer<QWidget> f = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f);
    FormDriver g(f);

    struct Case {
        const char* what;
        const char* company;   // nullptr: no such setting
        const char* terminal;  // nullptr: no such setting
        const char* store;
        int answer;            // 0: no question expected
        const char* focus;
    };
    const char* next = "txt_PurDistance";
    const char* store = "txt_ToriTenpoCD";
    const Case cases[] = {
        {"own store", "000001", "5", "005", 0, next},
        {"another store, OK", "000001", "5", "7", Platform::vbOK, next},
        {"another store, Cancel", "000001", "5", "7", Platform::vbCancel, store},
        {"another company", "000011", "5", "7", 0, next},
        {"no company", nullptr, "5", "7", 0, next},
        {"no terminal", "000001", nullptr, "5", Platform::vbOK, next},
        {"no store", "000001", "5", "", 0, next},
    };
    for (const Case& c : cases) {
        const auto setting = [&](const QString& key, const char* value) {
            if (value)
                settings.set(key, QLatin1String(value));
            else
                settings.remove(key);
        };
        setting(QStringLiteral("KIGYO"), c.company);
        setting(QStringLiteral("termcd"), c.terminal);
        messages.Clear();
        g.focus(QStringLiteral("txt_ToriTenpoCD"));
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.key(Qt::Key_Delete);
        g.type(QLatin1String(c.store) + QStringLiteral("a."));
        QCOMPARE(g.text(QStringLiteral("txt_ToriTenpoCD")), QLatin1String(c.store));  // digits only
        if (c.answer)
            messages.QueueAnswer(c.answer);
        g.enter();
        g.settle();
        QVERIFY2(messages.Count() == (c.answer ? 1 : 0), c.what);
        if (c.answer) {
            QCOMPARE(messages.Last().title, QStringLiteral("顧客登録自店舗確認"));
            QCOMPARE(messages.Last().buttons, int(Platform::vbOKCancel | Platform::vbDefaultButton2));
        }
        QVERIFY2(g.hasFocus(QLatin1String(c.focus)), qPrintable(QLatin1String(c.what) + QStringLiteral(": ") + g.focusName()));
    }
    f->close();
    entry.Form()->close();
}

// The store, purpose and introducer codes show their names beside them; a
// purpose the list does not hold is written in four digits without a
// name, an introducer that is no number keeps its text and loses its name.
void tst_CustGlasses::namesBesideTheCodes()
{
    const auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000011", "012");
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('012', '本店')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (35, 1, '遠近両用')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (36, 12, '知人')"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_ATUKAI_NO, "
                              "GLS_USE_PUR, GLS_INT_CD) VALUES ('012', ") +
               Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '012', 1, '0012')"));
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    QPointer<QWidget> f = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f);
    FormDriver g(f);
    QCOMPARE(g.text(QStringLiteral("txt_ToriTenpoCD_NM")), QStringLiteral("本店"));
    QCOMPARE(g.text(QStringLiteral("txt_UsePurpose_NM")), QStringLiteral("遠近両用"));
    QCOMPARE(g.text(QStringLiteral("txt_IntroducerCD_NM")), QStringLiteral("知人"));
    // Under a real display, SHOP_SCREENSHOT_CMD captures the screen here.
    if (const QByteArray shot = qgetenv("SHOP_SCREENSHOT_CMD"); !shot.isEmpty())
        QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(shot)});

    struct Case {
        const char* field;
        const char* typed;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {"txt_UsePurpose", "99", "0099", ""},
        {"txt_UsePurpose", "1", "1", "遠近両用"},
        {"txt_IntroducerCD", "A1", "A1", ""},
        {"txt_IntroducerCD", "12", "12", "知人"},
        {"txt_ToriTenpoCD", "", "", ""},
        {"txt_ToriTenpoCD", "12", "12", "本店"},
    };
    for (const Case& c : cases) {
        const QString field = QLatin1String(c.field);
        g.focus(field);
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.key(Qt::Key_Delete);
        g.type(QString::fromUtf8(c.typed));
        g.enter();
        g.settle();
        QCOMPARE(g.text(field), QString::fromUtf8(c.code));
        QCOMPARE(g.text(field + QStringLiteral("_NM")), QString::fromUtf8(c.name));
    }
    QCOMPARE(messages.Count(), 0);
    f->close();
    entry.Form()->close();
}

// Key 4 on a code field opens its list; a row chosen in the counter's list
// by keys fills the code and its name and moves on to the next field.
void tst_CustGlasses::lookUpListMovesOnToTheNextField()
{
    const auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", "000011", "012");
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    cn.Execute(QStringLiteral("INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('012', '本店')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (35, 1, '遠近両用')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (35, 2, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (36, 12, '知人')"));
    cn.Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000007', '山田　検査')"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_ATUKAI_NO) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '012')"));
    Platform::ScriptedMessageService messages;
    // The counter's list, answered by keys: Down then Enter takes the
    // second row, Enter alone the first.
    QList<Qt::Key> keys;
    const Outside::PickListAtFn previous =
        Outside::SetPickListAt([&keys](const QString& title, const QStringList& rows, int current) {
            QTimer::singleShot(0, [&keys] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                QWidget* list = dialog->findChild<QListView*>();
                for (Qt::Key k : std::as_const(keys)) QTest::keyClick(list ? list : dialog, k);
                if (dialog->isVisible()) dialog->reject();
            });
            return Platform::QtPickList(title, rows, current);
        });
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    QPointer<QWidget> f = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f);
    FormDriver g(f);
    struct Case { const char* field; QList<Qt::Key> keys; const char* code; const char* name; const char* next; };
    const QList<Case> cases = {
        {"txt_UsePurpose", {Qt::Key_Down, Qt::Key_Return}, "0002", "遠用", "txt_IntroducerCD"},
        {"txt_IntroducerCD", {Qt::Key_Return}, "0012", "知人", "txt_ChargeCD_0"},
        {"txt_ChargeCD_0", {Qt::Key_Return}, "0000007", "山田　検査", "txt_ChargeCD_1"},
        {"txt_ToriTenpoCD", {Qt::Key_Return}, "012", "本店", "txt_PurDistance"},
    };
    for (const Case& c : cases) {
        const QString field = QLatin1String(c.field);
        g.focus(field);
        g.settle();
        keys = c.keys;
        g.fkey(4);
        g.settle();
        QApplication::setActiveWindow(f);
        g.settle();
        QCOMPARE(g.text(field), QString::fromUtf8(c.code));
        const QString name = field.startsWith(u"txt_ChargeCD") ? QStringLiteral("lbl_ChargeNM_0") : field + QStringLiteral("_NM");
        QCOMPARE(g.text(name), QString::fromUtf8(c.name));
        QVERIFY2(g.hasFocus(QLatin1String(c.next)), c.field);
    }
    Outside::SetPickListAt(previous);
    QCOMPARE(messages.Count(), 0);
    f->close();
    entry.Form()->close();
}

// The remarks take 100 Shift-JIS bytes, the lens colour and the quality
// guarantee ID 20: a key that would pass the limit is refused. The remarks
// weigh their whole text with the key, selected or not; the lens colour's
// own limit lets a key replace its selection.
void tst_CustGlasses::byteLimitsOfTheTexts()
{
    const auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    QPointer<QWidget> f = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f);
    FormDriver g(f);

    const QString remarks99 = QString(49, QChar(0x3042)) + QLatin1Char('a');
    const QString color19 = QString(9, QChar(0x30A2)) + QLatin1Char('a');
    const QString id20(20, QLatin1Char('9'));
    struct Case {
        QString field, held, typed, kept;
        bool selected = false;   // the whole text selected before the key
    };
    const Case cases[] = {
        {QStringLiteral("txt_Remarks"), remarks99, QStringLiteral("b"), remarks99 + QLatin1Char('b')},
        {QStringLiteral("txt_Remarks"), remarks99, QString(QChar(0x3042)), remarks99},
        {QStringLiteral("txt_Remarks"), remarks99 + QLatin1Char('b'), QStringLiteral("c"), remarks99 + QLatin1Char('b'), true},
        {QStringLiteral("txt_LensColor_1"), color19, QStringLiteral("b"), color19 + QLatin1Char('b')},
        {QStringLiteral("txt_LensColor_1"), color19, QString(QChar(0x30A2)), color19},
        {QStringLiteral("txt_LensColor_1"), color19 + QLatin1Char('b'), QStringLiteral("c"), QStringLiteral("c"), true},
        {QStringLiteral("txt_LensColor_2"), id20, QStringLiteral("1"), id20},
    };
    for (const Case& c : cases) {
        g.focus(c.field);
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.key(Qt::Key_Delete);
        g.type(c.held);
        QCOMPARE(g.text(c.field), c.held);
        if (c.selected)
            g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(c.typed);
        QCOMPARE(g.text(c.field), c.kept);
    }
    f->close();
    entry.Form()->close();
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
    addCustomer(cn);
    // Orders of another shop and of another history are not this one's.
    const QString columns = QStringLiteral("INSERT INTO GLORDER (GLO_STORE_NO, GLO_UNIQUE_KEY, GLO_HISTORY_NO, "
                                           "GLO_SPH_1, GLO_C_1, GLO_AX_1, GLO_PRISM_1, GLO_BASE_1, GLO_WAY_1, "
                                           "GLO_PD_1, GLO_NPD_1, GLO_SPH_2, GLO_WAY_2) VALUES (");
    cn.Execute(columns + QStringLiteral("'013', ") + key + QStringLiteral(", 1, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)"));
    cn.Execute(columns + QStringLiteral("'012', ") + key + QStringLiteral(", 2, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)"));

    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    QWidget* f6 = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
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

// Key 2 prints the history form as the customer form prints itself.
void tst_CustGlasses::hardCopyOfTheHistory()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    QTemporaryDir out;
    qputenv("SHOP_PRINT_TO_PDF", out.path().toLocal8Bit());
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    QWidget* f6 = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    QCOMPARE(f6->findChild<Platform::FuncKeyBar*>()->ButtonCaption(2), QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    g.fkey(2);
    g.settle();
    qunsetenv("SHOP_PRINT_TO_PDF");
    QCOMPARE(QDir(out.path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
    QCOMPARE(messages.Count(), 0);
}

// An order taken on the history and then abandoned with the exit key is
// not saved with the customer.
void tst_CustGlasses::leavingDropsTheOrderTaken()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1070, '1')"));
    addCustomer(cn);
    QStringList saved;
    Outside::ScopedRegistration<Outside::HistoryOrderObj> orders(
        Outside::kHistoryOrderObj, [&saved] { return std::make_shared<RecordedOrder>(saved); });
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    QWidget* f6 = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    g.fkey(5);
    g.settle();
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("-2.25"));
    QVERIFY(entry.Module().puob_HistoryOrder[0]);
    messages.QueueAnswer(6);  // Yes
    g.fkey(12);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20064")});
    QVERIFY(!topLevel(QStringLiteral("CustEntryF6")));
    QVERIFY(!entry.Module().puob_HistoryOrder[0]);
    d.fkey(1);
    d.settle();
    QCOMPARE(ends.size(), 1);
    QCOMPARE(saved, QStringList());
    QCOMPARE(db->count(QStringLiteral("CGLASBS")), 0L);
}

void tst_CustGlasses::keysNineAndTenFollowTheField_data()
{
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("key9");
    QTest::addColumn<QString>("key10");
    QTest::addColumn<bool>("key10On");
    QTest::addColumn<bool>("webOrders");
    QTest::addColumn<QString>("key5");
    QTest::addColumn<bool>("key5On");
    QTest::newRow("pictures, left sphere")
        << true << 1 << 6 << "txt_SPH" << "09 R項同" << "10 R行同" << true << false << "05 行内略" << true;
    QTest::newRow("pictures, left acuity")
        << true << 1 << 2 << "txt_Sight" << "09 R項同" << "10 R行同" << false << false << "05 行内略" << false;
    QTest::newRow("pictures, right sphere")
        << true << 0 << 6 << "txt_SPH" << "09 画像取込" << "10 画像履歴" << true << false << "05 行内略" << true;
    QTest::newRow("no pictures, left sphere")
        << false << 1 << 6 << "txt_SPH" << "09 R項同" << "10 R行同" << true << false << "05 行内略" << true;
    // The acuity editors leave key 5 its import caption, switched off.
    QTest::newRow("web orders, right acuity")
        << false << 0 << 2 << "txt_Sight" << "09 R項同" << "10 R行同" << false << true << "05 取込み" << false;
    QTest::newRow("web orders, both-eyes acuity")
        << false << 0 << 4 << "txt_SightRL" << "09 R項同" << "10 R行同" << false << true << "05 取込み" << false;
    QTest::newRow("web orders, right sphere")
        << false << 0 << 6 << "txt_SPH" << "09 R項同" << "10 R行同" << false << true << "05 行内略" << true;
}

// With goods pictures on, keys 9 and 10 copy from the right eye on a
// left-eye row and in the quality guarantee ID, and are the picture keys
// elsewhere; without them, leaving the ID disables both for good. Key 5
// skips the rest of the line in the value editors and is off in the
// acuity editors.
void tst_CustGlasses::keysNineAndTenFollowTheField()
{
    QFETCH(bool, pictures);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, editor);
    QFETCH(QString, key9);
    QFETCH(QString, key10);
    QFETCH(bool, key10On);
    QFETCH(bool, webOrders);
    QFETCH(QString, key5);
    QFETCH(bool, key5On);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    if (pictures)
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1280, '1')"));
    if (webOrders)
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1060, '1')"));
    addCustomer(cn);
    addExamination(cn);
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    QWidget* f6 = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    auto* keys = f6->findChild<Platform::FuncKeyBar*>();
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    grid->setRow(row);
    grid->setCol(col);
    g.focus(QStringLiteral("grd_Dosu"));
    g.settle();
    QVERIFY2(g.hasFocus(editor), qPrintable(g.focusName()));
    QCOMPARE(grid->Row(), row);
    QCOMPARE(keys->ButtonCaption(9), key9);
    QCOMPARE(keys->ButtonCaption(10), key10);
    QCOMPARE(keys->ButtonEnabled(10), key10On);
    QCOMPARE(keys->ButtonCaption(5), key5);
    QCOMPARE(keys->ButtonEnabled(5), key5On);
    if (webOrders)
        return;

    g.focus(QStringLiteral("txt_LensColor_2"));
    g.settle();
    QCOMPARE(keys->ButtonCaption(9), QStringLiteral("09 R項同"));
    QCOMPARE(keys->ButtonCaption(10), QStringLiteral("10 R行同"));
    g.focus(QStringLiteral("txt_Remarks"));
    g.settle();
    QCOMPARE(keys->ButtonCaption(9), pictures ? QStringLiteral("09 画像取込") : QStringLiteral("09 R項同"));
    QCOMPARE(keys->ButtonCaption(10), pictures ? QStringLiteral("10 画像履歴") : QStringLiteral("10 R行同"));
    QCOMPARE(keys->ButtonEnabled(9), pictures);
    QCOMPARE(keys->ButtonEnabled(10), pictures);
    g.focus(QStringLiteral("txt_LensColor_2"));
    g.settle();
    QCOMPARE(keys->ButtonEnabled(9), pictures);
    QCOMPARE(keys->ButtonEnabled(10), pictures);
}

QTEST_MAIN(tst_CustGlasses)
enum PageFault {
    KindTitles, PageShown, GoodsLines, GridUpdate, GridAdd, GridMove, GridExit, GridTab,
    PageDelete, LineDelete, LineAdded, WebOrderNoKind
};

namespace {

// A web lens order the clerk picked.
class PickedWebOrder : public Outside::SodaliteC1 {
public:
    PickedWebOrder() { m_eye[0].SPH = QStringLiteral("-1.25"); }
    qint32 puf_GetOrder(qint64) override { return 1; }
    qint32 puf_GetOrder2() override { return 0; }
};

} // namespace

void tst_CustGlasses::pageProceduresReportTheirOwnErrors_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("title");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":a kind code past 16 bits"))
            << e << int(KindTitles) << "CustEntryF6:prf_SetGlassKindTitle Function";
        QTest::newRow(qPrintable(e + ":the grid cut short under the page shown next"))
            << e << int(PageShown) << "CustEntryF6:prs_SetDisplay Function";
        QTest::newRow(qPrintable(e + ":a sale filed under another examination"))
            << e << int(GoodsLines) << "CustEntryF6:prs_GetMeisai Function";
        // The grid cut short under the checks and the take-back of the keys.
        QTest::newRow(qPrintable(e + ":key 01")) << e << int(GridUpdate) << "CustEntryF6:prs_Update Function";
        QTest::newRow(qPrintable(e + ":key 06")) << e << int(GridAdd) << "CustEntryF6:prs_AddHistory Function";
        QTest::newRow(qPrintable(e + ":key 07")) << e << int(GridMove) << "CustEntryF6:prs_MoveHistory Function";
        QTest::newRow(qPrintable(e + ":key 12")) << e << int(GridExit) << "CustEntryF6:prf_Exit Function";
        QTest::newRow(qPrintable(e + ":a tab")) << e << int(GridTab) << "CustEntryF6:tab_Control_Click Event";
        // The add-in failing on the notice of the step.
        QTest::newRow(qPrintable(e + ":key 03 on the page, the add-in failing"))
            << e << int(PageDelete) << "CustEntryF6:prs_Delete Function";
        QTest::newRow(qPrintable(e + ":key 03 on a goods line, the add-in failing"))
            << e << int(LineDelete) << "CustEntryF6:prs_DeleteLine Function";
        QTest::newRow(qPrintable(e + ":a goods line committed, the add-in failing"))
            << e << int(LineAdded) << "CustEntryF6:ocx_Uriage_AddRow Event";
        // The examination has no line to take the order when no kind
        // carries a code.
        QTest::newRow(qPrintable(e + ":key 05 web order, no kind coded"))
            << e << int(WebOrderNoKind) << "CustEntryF6:ocx_Toolbar_KeyClick Event";
    }
}

// The page procedures report their own errors and the form goes on: the
// kind titles read so far stay and the form opens; the page shown after a
// deletion keeps what was filled before the error; the goods lines that cannot be taken leave the
// rest of the screen taken, and the form then stays with key 01 off (saving
// a part of the screen would lose the rest without a word). A page or a
// goods line the add-in could not hear of being deleted stays; a line it
// could not hear of being added stays, and the new page that committed it
// is made. A key 01 stopped by its error box stays off, and a tab leaves
// with the screen taken.
void tst_CustGlasses::pageProceduresReportTheirOwnErrors()
{
    SHOP_TEST_DB(db);
    QFETCH(int, fault);
    QFETCH(QString, title);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    if (fault == WebOrderNoKind) {
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1060, '1')"));
    } else {
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 2, '近用')"));
    }
    Outside::ScopedRegistration<Outside::SodaliteC1> webOrders(Outside::kSodaliteC1,
                                                              [] { return std::make_shared<PickedWebOrder>(); });
    const bool twoPages = fault != KindTitles && fault != GoodsLines;
    std::optional<CustEntryTest::KindCodePastSixteenBits> pastSixteenBits;
    if (fault == KindTitles)
        pastSixteenBits.emplace(43, 3);
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_INQ_NO, "
                              "GLS_REMARKS) VALUES ('012', ") +
               Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '0120000000001', '前回の備考')"));
    if (twoPages)
        cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_INQ_NO, "
                                  "GLS_REMARKS) VALUES ('012', ") +
                   Ado::Sql::Integer(kKey) + QStringLiteral(", 2, '0120000000001', '前回の備考')"));
    const QString stored = QStringLiteral("SELECT GLS_REMARKS FROM CGLASBS WHERE GLS_UNIQUE_KEY = ") +
                           Ado::Sql::Integer(kKey);
    if (fault == LineDelete)
        cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                                  "CSALE_LINE_NO, CSALE_GOODS_NM, CSALE_GOODS_QTY) VALUES ('012', ") +
                   Ado::Sql::Integer(kKey) + QStringLiteral(", 1, 2, 1, 'フレーム', 1)"));

    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    auto& c = *entry.Module().puob_CustStore;
    QCOMPARE(c.GLASS()->Count(), twoPages ? 2 : 1);
    if (fault == GoodsLines) {
        QCOMPARE(c.URIAGE_GLASS()->Count(), 0);
        c.URIAGE_GLASS()->Add(c.STORE_CD(), c.UNIQUE_KEY(), 1, 1)->setHISTORY_NO(2);
    }
    FailingAddIn addIn;
    addIn.failing = fault == PageDelete ? QStringLiteral("page-")
                    : fault == LineDelete ? QStringLiteral("line-")
                    : fault == LineAdded ? QStringLiteral("line+")
                                         : QString();
    if (!addIn.failing.isEmpty()) {
        entry.Module().puob_SysParm->setAddIn(true);
        entry.Module().puob_AgateC1 = &addIn;
    }
    messages.Clear();
    QPointer<QWidget> f = openHistory(entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f);
    FormDriver g(f);
    auto* keys = f->findChild<Platform::FuncKeyBar*>();
    QVERIFY(keys);
    if (fault == PageShown) {
        // Page 2 deleted: page 1 is shown into a grid of two rows.
        QCOMPARE(messages.Count(), 0);
        g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"))->setRows(2);
        messages.QueueAnswer(Platform::vbYes);
        g.fkey(3);
        g.settle();
        QCOMPARE(messages.Codes().value(0), QStringLiteral("20065"));
        QCOMPARE(c.GLASS()->Count(), 1);
    }
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    if (fault >= GridUpdate && fault <= GridTab) {
        QCOMPARE(messages.Count(), 0);
        grid->setRows(2);
        const int key = fault == GridUpdate ? 1 : fault == GridAdd ? 6 : fault == GridMove ? 7 : 12;
        if (fault == GridTab) {
            auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        } else {
            g.fkey(key);
        }
        g.settle();
    }
    if (fault == GoodsLines) {
        QCOMPARE(messages.Count(), 0);
        g.focus(QStringLiteral("txt_Remarks"));
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(QStringLiteral("保存されない"));
        g.fkey(1);
        g.settle();
    }
    auto* sales = g.child<Platform::FlexGrid>(QStringLiteral("grd_Meisai"));
    QVERIFY(sales);
    switch (PageFault(fault)) {
    case PageDelete:
        QCOMPARE(messages.Count(), 0);
        messages.QueueAnswer(Platform::vbYes);
        g.fkey(3);
        g.settle();
        QCOMPARE(messages.Codes().value(0), QStringLiteral("20065"));
        break;
    case LineDelete:
        QCOMPARE(messages.Count(), 0);
        QCOMPARE(sales->Rows(), 1);
        g.focus(QStringLiteral("grd_Meisai"));
        g.settle();
        QCOMPARE(keys->ButtonCaption(3), QStringLiteral("03 行削除"));
        g.fkey(3);
        g.settle();
        break;
    case LineAdded:
        QCOMPARE(messages.Count(), 0);
        g.focus(QStringLiteral("txt_Goods_NM"));
        g.commit(QStringLiteral("調光レンズ"));
        g.fkey(6);
        g.settle();
        break;
    case WebOrderNoKind:
        QCOMPARE(messages.Count(), 0);
        QCOMPARE(keys->ButtonCaption(5), QStringLiteral("05 取込み"));
        g.fkey(5);
        g.settle();
        break;
    default:
        break;
    }
    QList<Platform::MessageRequest> boxes;
    for (const auto& m : messages.Shown())
        if (m.code != QLatin1String("20065"))
            boxes << m;
    QVERIFY(!boxes.isEmpty());
    if (fault != PageShown)
        QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, title);
    QVERIFY2(boxes.first().text.contains(QLatin1String(" : ")), qPrintable(boxes.first().text));
    QVERIFY(f && f->isVisible());
    switch (PageFault(fault)) {
    case KindTitles:
        QCOMPARE(g.text(QStringLiteral("lbl_KindName_1")), QStringLiteral("遠用"));
        QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000001"));
        break;
    case PageShown:
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
        QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000001"));
        QCOMPARE(g.text(QStringLiteral("txt_Remarks")), QStringLiteral("前回の備考"));
        break;
    case GoodsLines:
        // The rest of the screen went into the examination; the customer
        // was not saved and key 01 stays off.
        QCOMPARE(c.GLASS()->Item(1)->REMARKS(), QStringLiteral("保存されない"));
        QVERIFY(!keys->ButtonEnabled(1));
        QCOMPARE(ends.size(), 0);
        QCOMPARE(row(cn, stored), QStringLiteral("前回の備考"));
        break;
    case LineAdded:
        // The line stays with page 2's sale, and key 06 made page 3.
        QCOMPARE(addIn.heard, QStringList{QStringLiteral("page+ 0 3 3")});
        QCOMPARE(c.GLASS()->Count(), 3);
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("3/3"));
        QCOMPARE(c.URIAGE_GLASS()->Item(QStringLiteral("2"))->URIAGE()->Count(), 1);
        QCOMPARE(c.URIAGE_GLASS()->Item(QStringLiteral("2"))->URIAGE()->Item(1)->GOODS_NM(),
                 QStringLiteral("調光レンズ"));
        break;
    default:
        // The form stays on its page; key 01 and the tabs answer again.
        QCOMPARE(c.GLASS()->Count(), 2);
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("2/2"));
        QCOMPARE(ends.size(), 0);
        if (fault == GridUpdate) {
            // Key 01 stays off after its error box; the clerk leaves by a
            // tab, which takes the screen into the customer.
            QVERIFY(!keys->ButtonEnabled(1));
            grid->setRows(8);
            g.focus(QStringLiteral("txt_Remarks"));
            g.key(Qt::Key_A, Qt::ControlModifier);
            g.type(QStringLiteral("タブで離れる"));
            auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            FormDriver(entry.Form(), false).settle();
            QVERIFY(!f || !f->isVisible());
            QCOMPARE(c.GLASS()->Item(2)->REMARKS(), QStringLiteral("タブで離れる"));
            QCOMPARE(ends.size(), 0);
        }
        if (fault == PageDelete)
            QVERIFY(addIn.heard.isEmpty());
        if (fault == WebOrderNoKind) {
            QCOMPARE(boxes.first().text, QStringLiteral("5 : プロシージャの呼び出し、または引数が不正です。"));
            QCOMPARE(c.GLASS()->Item(2)->KENGAN_DOSU()->Count(), 0);
            QCOMPARE(entry.Module().puob_Order->HistoryNo, 0);
        }
        if (fault == LineDelete) {
            QCOMPARE(sales->Rows(), 1);
            QCOMPARE(sales->TextMatrix(0, 3), QStringLiteral("フレーム"));
        }
        if (fault == GridTab) {
            QCOMPARE(f->findChild<QTabBar*>(QStringLiteral("tab_Control"))->currentIndex(), 3);
            grid->setRows(8);
            auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            FormDriver(entry.Form(), false).settle();
            QVERIFY(!f || !f->isVisible());
            QVERIFY(entry.Form()->isVisible());
        }
        break;
    }
    if (f)
        f->close();
    entry.Form()->close();
}

void tst_CustGlasses::refusedCellKeepsTheGridWithoutEditorOnATabClick_data()
{
    QTest::addColumn<bool>("byTab");     // a click on tab 0, else key 01
    QTest::addColumn<bool>("later");     // the message's box gives the focus back once the window server's
                                         // message comes through, else the message is answered in place
    QTest::addColumn<QString>("focus");  // the control holding the focus once all has settled
    QTest::newRow("tab, answered in place") << true << false << "grd_Dosu";
    QTest::newRow("tab, box gives the focus back later") << true << true << "grd_Dosu";
    QTest::newRow("key 01, box gives the focus back later") << false << true << "txt_SPH";
}

// A stored sphere beyond the field's range: a tab click shows the field's
// message, stays on the eyeglass tab and leaves the grid focused on the cell
// with no editor open, however late the focus comes back from the message.
// Key 01 puts the cursor there the same way and opens the cell's editor.
void tst_CustGlasses::refusedCellKeepsTheGridWithoutEditorOnATabClick()
{
    QFETCH(bool, byTab);
    QFETCH(bool, later);
    QFETCH(QString, focus);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO) VALUES ('012', ") +
               Ado::Sql::Integer(kKey) + QStringLiteral(", 1)"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, 1, 100.00)"));
    std::unique_ptr<Platform::ScriptedMessageService> messages;
    if (later)
        messages = std::make_unique<FocusTakingMessages>(FocusTakingMessages::Activation::Later);
    else
        messages = std::make_unique<Platform::ScriptedMessageService>();
    auto entry = openCustomer(*db);
    QSignalSpy ends(entry.get(), &CustEntryC1::ShowFormEnd);
    QPointer<QWidget> f = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f);
    FormDriver g(f);
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    auto* sphere = g.child<QWidget>(QStringLiteral("txt_SPH"));
    auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
    auto* keys = f->findChild<Platform::FuncKeyBar*>();
    QVERIFY(grid && sphere && tabs && keys);
    QVERIFY2(g.hasFocus(QStringLiteral("txt_DenpyoNO")), qPrintable(g.focusName()));
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("+100.00"));

    messages->Clear();
    if (byTab)
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    else
        g.fkey(1);
    FormDriver(entry->Form(), false).settle();
    g.settle();
    QCOMPARE(messages->Count(), 1);
    QVERIFY(f && f->isVisible());
    QCOMPARE(ends.size(), 0);
    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(grid->Row(), 0);
    QCOMPARE(grid->Col(), 6);
    QVERIFY2(g.hasFocus(focus), qPrintable(g.focusName()));
    QCOMPARE(sphere->isVisible(), !byTab);
    QCOMPARE(keys->ButtonCaption(2), byTab ? QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ") : QStringLiteral("02 以下略"));
    f->close();
    entry->Form()->close();
}

// Each history form's window caption is "顧客登録" and its key bar reads
// the customer screens' title once: "顧客登録（再来）", not the business
// title in front of it again. The contact-lens history puts it in the
// place of the business title; the others show it as the processing title.
void tst_CustGlasses::historyTitlesReadOnce()
{
    const auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    struct Form {
        int tab;
        const char* name;
        bool asBusinessTitle;
    };
    const Form forms[] = {{3, "CustEntryF6", false}, {4, "CustEntryF7", true}, {5, "CustEntryF8", false}};
    for (const auto& [tab, name, asBusinessTitle] : forms) {
        QPointer<QWidget> f = openHistory(entry, tab, QString::fromLatin1(name));
        QVERIFY2(f, name);
        auto* bar = f->findChild<Platform::FuncKeyBar*>();
        QVERIFY(bar);
        QCOMPARE(f->windowTitle(), QStringLiteral("顧客登録"));
        // The names as the customer form's labels show them.
        QCOMPARE(FormDriver(f, false).text(QStringLiteral("lbl_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        QCOMPARE(FormDriver(f, false).text(QStringLiteral("lbl_KanjiNM")), QStringLiteral("山田　花子  様"));
        auto* business = bar->findChild<QLabel*>(QStringLiteral("lbl_Gyoumu"));
        QVERIFY(business);
        if (asBusinessTitle) {
            QCOMPARE(bar->gyoumu(), QStringLiteral("顧客登録（再来）"));
            QCOMPARE(bar->syori(), QString());
            QVERIFY2(business->isVisible(), name);
        } else {
            QCOMPARE(bar->syori(), QStringLiteral("顧客登録（再来）"));
            QVERIFY2(!business->isVisible(), name);
            QVERIFY(bar->findChild<QLabel*>(QStringLiteral("lbl_Syori"))->isVisible());
        }
        QCOMPARE(bar->TenpoName(), entry.Form()->keyBar()->TenpoName());
        // Back to the customer form with Yes to the leaving question.
        messages.QueueAnswer(Platform::vbYes);
        FormDriver(f).fkey(12);
        FormDriver(f, false).settle();
        QVERIFY(!f || !f->isVisible());
    }
    entry.Form()->close();
}

#include "tst_custglasses.moc"

void tst_CustGlasses::valueFieldsSelectTheirWholeText_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("contact lenses, txt_NomalSight_1 by a click") << 4 << "txt_NomalSight_1" << "" << "1.2" << "1.20";
    QTest::newRow("contact lenses, txt_HK_1 by a click") << 4 << "txt_HK_1" << "" << "780" << "7.80";
    const char* const rows[][4] = {{"txt_NomalSight_1", "txt_LensColor_2", "1.2", "1.20"},
                                   {"txt_NomalSight_2", "txt_NomalSight_1", "0.8", "0.80"},
                                   {"txt_NomalSight_3", "txt_NomalSight_2", "1.5", "1.50"},
                                   {"txt_PurDistance", "txt_ToriTenpoCD", "40", "40"},
                                   {"txt_Tuning", "txt_PurDistance", "2.5", "2.50"}};
    for (const auto& r : rows) {
        QTest::newRow(r[0] + QByteArray(" by Tab")) << 3 << r[0] << r[1] << r[2] << r[3];
        QTest::newRow(r[0] + QByteArray(" by a click")) << 3 << r[0] << QString() << r[2] << r[3];
    }
}

// The eyeglass history's naked acuities, target distance and accommodation
// select their whole text when the clerk enters them, by Tab or by a click,
// as the contact-lens history's naked acuities and keratometry do.
void tst_CustGlasses::valueFieldsSelectTheirWholeText()
{
    QFETCH(int, tab);
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    const auto entry = openCustomer(*db);
    QWidget* f6 = openHistory(*entry, tab, tab == 3 ? QStringLiteral("CustEntryF6") : QStringLiteral("CustEntryF7"));
    QVERIFY(f6);
    FormDriver g(f6);
    g.focus(field);
    g.type(typed);
    g.enter();
    g.settle();
    QCOMPARE(g.text(field), shown);
    g.focus(QStringLiteral("txt_Remarks"));
    g.settle();
    QWidget* w = g.child(field);
    auto* box = w->findChild<QLineEdit*>();
    QVERIFY(box);
    if (before.isEmpty()) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    } else {
        g.focus(before);
        g.tab();
    }
    g.settle();
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    QCOMPARE(box->selectedText(), shown);
    // Typed over and Enter: the field's own check writes it again.
    g.type(typed);
    g.enter();
    g.settle();
    QCOMPARE(g.text(field), shown);
    QCOMPARE(messages.Count(), 0);
    f6->close();
    entry->Form()->close();
}

namespace {

const QString kCannotBeMade = QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。");

// A component that cannot be made, for the life of the scope.
class CannotBeMade {
public:
    CannotBeMade(const QString& progId, std::type_index type)
        : m_progId(progId), m_previous(Outside::Factory::Find(progId))
    {
        Outside::Factory::Put(progId, Outside::Factory::Entry{type, []() -> std::shared_ptr<void> {
                                  throw Platform::ComError(429, kCannotBeMade);
                              }});
    }
    ~CannotBeMade() { Outside::Factory::Put(m_progId, m_previous); }

private:
    QString m_progId;
    Outside::Factory::Entry m_previous;
};

// The order system's checker: every history may be re-ordered.
class ReOrderAllowed : public Outside::ReOrderCheck {
public:
    qint32 Check(double, qint32, qint16, qint16& verdict) override
    {
        verdict = 0;
        return 0;
    }
};

enum MadeFor {
    GlassesLoad, GlassesWebOrderKey, GlassesReOrderKey, GlassesWebReOrderKey, GlassesPictureHistoryKey,
    GlassesHistoryListKey, GlassesSlipFacePicture, GlassesSlipLensOrder, ContactsHistoryListKey, ContactsReOrderKey,
    OthersHistoryListKey, CustomerFormStart
};

} // namespace

void tst_CustGlasses::componentsThatCannotBeMade_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QStringList>("titles");
    const QString made = QStringLiteral("CreateObject Function");
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* name, MadeFor step, const QString& component, const QStringList& titles) {
            QTest::newRow(qPrintable(e + QLatin1Char(':') + QLatin1String(name))) << e << int(step) << component << titles;
        };
        // The goods pictures at the load; the page shown asks again.
        row("eyeglasses, goods pictures at the load", GlassesLoad, Outside::kJasperC1,
            {made, "CustEntryF6:Form_Load Event", made, "CustEntryF6:prs_PicSet Sub"});
        row("eyeglasses, key 05 web order", GlassesWebOrderKey, Outside::kSodaliteC1,
            {made, "CustEntryF6:ocx_Toolbar_KeyClick Event"});
        row("eyeglasses, key 04 re-order", GlassesReOrderKey, Outside::kGarnetC2,
            {made, "CustEntryF6:prf_SaiTehai Function"});
        row("eyeglasses, key 04 web re-order", GlassesWebReOrderKey, Outside::kTopaziteC1,
            {made, "CustEntryF6:prf_SaiTehai Function"});
        row("eyeglasses, key 10 picture history", GlassesPictureHistoryKey, Outside::kKyaniteC1,
            {made, "CustEntryF6:prs_PicHis Sub"});
        row("eyeglasses, key 04 history list", GlassesHistoryListKey, Outside::kMalachiteC1,
            {made, "CustEntryF6:prs_Sansyo Function"});
        row("eyeglasses, a slip number's face picture", GlassesSlipFacePicture, Outside::kCLYRA_IF,
            {made, "CustEntryF6:txt_DenpyoNO_KeyPress Event"});
        row("eyeglasses, a slip number's lens order", GlassesSlipLensOrder, Outside::kSodaliteC1,
            {made, "CustEntryH3.puf_GetOrderData"});
        row("contact lenses, key 04 history list", ContactsHistoryListKey, Outside::kMalachiteC1,
            {made, "CustEntryF7:prs_Sansyo Function"});
        row("contact lenses, key 04 re-order", ContactsReOrderKey, Outside::kGarnetC2,
            {made, "CustEntryF7:prf_SaiTehai Function"});
        row("other goods, key 04 history list", OthersHistoryListKey, Outside::kMalachiteC1,
            {made, "CustEntryF8:ocx_Toolbar_KeyClick Event"});
        // The customer form's own picture as it starts: the start fails.
        row("customer form, goods pictures at the start", CustomerFormStart, Outside::kJasperC1,
            {"CustEntryF1:Form_Load Event"});
    }
}

// An outside component the history forms make by its name and cannot: the
// creation shows its box (the number, the component, the failure), then the
// procedure that needed it shows its own box for the use of what was not
// made. The form stays on its page and keeps nothing, so that the next use
// tries again. The customer form's start that cannot make it fails as a
// whole.
void tst_CustGlasses::componentsThatCannotBeMade()
{
    SHOP_TEST_DB(db);
    QFETCH(int, step);
    QFETCH(QString, component);
    QFETCH(QStringList, titles);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    QTemporaryDir pictures;
    settings.set(QStringLiteral("PictureRoot"), pictures.path());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_INQ_NO) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '0120000000001')"));
    cn.Execute(QStringLiteral("INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_INQ_NO) "
                              "VALUES ('012', ") + Ado::Sql::Integer(kKey) + QStringLiteral(", 1, '0120000000002')"));
    auto parm = [&cn](int no) {
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (%1, '1')").arg(no));
    };
    switch (MadeFor(step)) {
    case GlassesLoad:
    case GlassesPictureHistoryKey: parm(1280); break;
    case CustomerFormStart:
        parm(1280);
        // A picture neither stored nor taken: a goods picture.
        cn.Execute(QStringLiteral("UPDATE CGLASBS SET GLS_YOBI3 = '202612\\1200000007_001'"));
        break;
    case GlassesWebOrderKey:
    case GlassesSlipLensOrder: parm(1060); break;
    case GlassesReOrderKey:
    case ContactsReOrderKey: parm(1070); break;
    case GlassesWebReOrderKey: parm(1070); parm(1060); break;
    case GlassesSlipFacePicture: parm(1220); break;
    default: break;
    }
    Outside::RegisterCustomerLinks();
    Outside::RegisterHistoryList();
    Outside::ScopedRegistration<Outside::ReOrderCheck> reOrders(Outside::kReOrderCheck,
                                                                [] { return std::make_shared<ReOrderAllowed>(); });
    std::type_index type = typeid(void);
    if (component == Outside::kJasperC1) type = typeid(Outside::JasperC1);
    else if (component == Outside::kSodaliteC1) type = typeid(Outside::SodaliteC1);
    else if (component == Outside::kGarnetC2) type = typeid(Outside::GarnetC2);
    else if (component == Outside::kTopaziteC1) type = typeid(Outside::TopaziteC1);
    else if (component == Outside::kKyaniteC1) type = typeid(Outside::KyaniteC1);
    else if (component == Outside::kMalachiteC1) type = typeid(Outside::MalachiteC1);
    else if (component == Outside::kCLYRA_IF) type = typeid(Outside::CLYRA_IF);
    CannotBeMade cannot(component, type);

    Platform::ScriptedMessageService messages;
    if (step == CustomerFormStart) {
        // The start shows the box once, the form stays closed and the
        // caller hears -1; nothing is kept, so the next start tries again.
        CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
        QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
        for (int time = 1; time <= 2; ++time) {
            messages.Clear();
            entry.ShowForm(QStringLiteral("012"), QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
            QStringList shown;
            for (const auto& m : messages.Shown())
                shown << m.title;
            QCOMPARE(shown, titles);
            QCOMPARE(messages.Shown().first().text,
                     QStringLiteral("429 : ") + ShopTest::UnmadeDescription(component, kCannotBeMade));
            QVERIFY(!entry.Form()->isVisible());
            QCOMPARE(ends.size(), time);
            QCOMPARE(ends.last().at(0).toInt(), -1);
            QVERIFY(!entry.Module().puob_JasperC1);
        }
        return;
    }
    const auto opened = openCustomer(*db);
    CustEntryC1& entry = *opened;
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    auto& c = *entry.Module().puob_CustStore;
    messages.Clear();
    const bool contacts = step == ContactsHistoryListKey || step == ContactsReOrderKey;
    const bool others = step == OthersHistoryListKey;
    const QString name = contacts ? QStringLiteral("CustEntryF7") : others ? QStringLiteral("CustEntryF8")
                                                                          : QStringLiteral("CustEntryF6");
    QPointer<QWidget> f = openHistory(entry, contacts ? 4 : others ? 5 : 3, name);
    QVERIFY(f);
    FormDriver g(f);
    auto* keys = f->findChild<Platform::FuncKeyBar*>();
    QVERIFY(keys);
    const QString slip = QStringLiteral("0120000000099");
    // The step that needs the component; once more to show that nothing
    // was kept.
    const auto press = [&] {
        switch (MadeFor(step)) {
        case GlassesLoad:
            break;
        case GlassesWebOrderKey:
            QCOMPARE(keys->ButtonCaption(5), QStringLiteral("05 取込み"));
            g.fkey(5);
            break;
        case GlassesReOrderKey:
        case GlassesWebReOrderKey:
            g.focus(QStringLiteral("grd_Dosu"));
            g.settle();
            g.focus(QStringLiteral("txt_Remarks"));
            g.settle();
            QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 再手配"));
            g.fkey(4);
            break;
        case ContactsReOrderKey:
            g.focus(QStringLiteral("txt_ChargeCD_0"));
            g.focus(QStringLiteral("txt_HK_2"));
            g.settle();
            QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 再手配"));
            g.fkey(4);
            break;
        case GlassesPictureHistoryKey:
            QCOMPARE(keys->ButtonCaption(10), QStringLiteral("10 画像履歴"));
            g.fkey(10);
            break;
        case GlassesHistoryListKey:
        case ContactsHistoryListKey:
        case OthersHistoryListKey:
            g.focus(QStringLiteral("txt_DenpyoNO"));
            g.settle();
            QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 履歴参照"));
            g.fkey(4);
            break;
        case GlassesSlipFacePicture:
        case GlassesSlipLensOrder:
            g.focus(QStringLiteral("txt_DenpyoNO"));
            g.key(Qt::Key_A, Qt::ControlModifier);
            g.type(slip);
            g.enter();
            break;
        }
        g.settle();
    };
    const int pages = contacts ? c.CONTACT()->Count() : others ? c.URIAGE_OTHER()->Count() : c.GLASS()->Count();
    for (int time = 1; time <= (step == GlassesLoad ? 1 : 2); ++time) {
        if (time == 2)
            messages.Clear();
        press();
        QStringList shown;
        for (const auto& m : messages.Shown())
            shown << m.title;
        QCOMPARE(shown, titles);
        QCOMPARE(messages.Shown().first().text, QStringLiteral("429 : ") + ShopTest::UnmadeDescription(component, kCannotBeMade));
        const QString use = messages.Shown().at(1).text;
        QVERIFY2(use.startsWith(QLatin1String("91")) &&
                     use.endsWith(QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。")),
                 qPrintable(use));
        QVERIFY(f && f->isVisible());
        QCOMPARE(ends.size(), 0);
        QCOMPARE(contacts ? c.CONTACT()->Count() : others ? c.URIAGE_OTHER()->Count() : c.GLASS()->Count(), pages);
    }
    if (step == GlassesLoad) {
        // Without its goods pictures the form opens on its page.
        QVERIFY(!entry.Module().puob_JasperC1);
        QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QStringLiteral("0120000000001"));
        QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    }
    if (step == GlassesSlipFacePicture) {
        // Nothing was made for a picture that cannot come.
        QVERIFY(!QDir(pictures.filePath(QStringLiteral("WorkJPG"))).exists());
        QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), slip);
    }
    if (step == GlassesSlipLensOrder)
        QCOMPARE(g.text(QStringLiteral("txt_DenpyoNO")), QString());
    if (f)
        f->close();
    entry.Form()->close();
}

namespace {

// What the pointer was as a form showed a step under way: a panel switched
// off, a control taking the focus, the goods pictures hearing of a page.
class PointerWatch : public QObject {
public:
    PointerWatch() { qApp->installEventFilter(this); }
    ~PointerWatch() override { qApp->removeEventFilter(this); }
    void note(const QString& what)
    {
        const QCursor* over = QApplication::overrideCursor();
        m_seen << qMakePair(what, over && over->shape() == Qt::WaitCursor);
    }
    // Whether the hourglass was shown the first time what was seen; empty
    // when it was not seen.
    QString first(const QString& what) const
    {
        for (const auto& [w, hourglass] : m_seen)
            if (w == what)
                return hourglass ? QStringLiteral("hourglass") : QStringLiteral("pointer");
        return {};
    }
    void clear() { m_seen.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && watched->isWidgetType() &&
            !static_cast<QWidget*>(watched)->isEnabled())
            note(watched->objectName() + QStringLiteral(" off"));
        else if (event->type() == QEvent::FocusIn)
            note(watched->objectName() + QStringLiteral(" focus"));
        return false;
    }

private:
    QList<QPair<QString, bool>> m_seen;
};

// The goods pictures, noting the pages they hear of.
class WatchedPictures : public Outside::JasperC1 {
public:
    explicit WatchedPictures(PointerWatch& watch) : m_watch(watch) {}
    qint32 puf_GetJpgFile() override { return 0; }
    QString JpgPath() override { return {}; }
    void AddHistory(qint32 historyNo) override { m_watch.note(QStringLiteral("pictures add %1").arg(historyNo)); }
    void DeleteHistory(qint32) override {}
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override {}
    qint32 Show_List() override { return 1; }

private:
    PointerWatch& m_watch;
};

enum LongStep { GlassesLoad_, GlassesFirstSave, GlassesNewPage, GlassesSkipLine, GlassesCopyValue, GlassesCopyLine,
                OthersLoad };

} // namespace

void tst_CustGlasses::longStepsShowTheHourglass_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("seen"); // what shows the step under way
    QTest::addColumn<int>("key");      // 0: the load
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("cell");  // of the grid editor the key is pressed in; (-1, -1) the remarks
    const QPoint remarks(-1, -1);
    QTest::newRow("eyeglasses, the load") << int(GlassesLoad_) << "Frame1 off" << 0 << "" << remarks;
    QTest::newRow("eyeglasses, key 01 takes the first examination")
        << int(GlassesFirstSave) << "pictures add 1" << 1 << "01 更新" << remarks;
    QTest::newRow("eyeglasses, key 06 makes a page")
        << int(GlassesNewPage) << "txt_DenpyoNO focus" << 6 << "06 追加" << remarks;
    QTest::newRow("eyeglasses, key 05 skips the rest of the line")
        << int(GlassesSkipLine) << "grd_Dosu focus" << 5 << "05 行内略" << QPoint(6, 0);
    QTest::newRow("eyeglasses, key 09 copies one value")
        << int(GlassesCopyValue) << "grd_Dosu focus" << 9 << "09 R項同" << QPoint(7, 1);
    QTest::newRow("eyeglasses, key 10 copies the line")
        << int(GlassesCopyLine) << "txt_Remarks focus" << 10 << "10 R行同" << QPoint(6, 1);
    QTest::newRow("other goods, the load") << int(OthersLoad) << "fra_Control off" << 0 << "" << remarks;
}

// The load of a history form, the eyeglass history's save and new page, and
// its keys that skip or copy in the prescription grid run under the
// hourglass, and leave none behind.
void tst_CustGlasses::longStepsShowTheHourglass()
{
    QFETCH(int, step);
    QFETCH(QString, seen);
    QFETCH(int, key);
    QFETCH(QString, caption);
    QFETCH(QPoint, cell);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    const bool load = key == 0;
    if (step != GlassesFirstSave)
        cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO) VALUES ('012', ") +
                   Ado::Sql::Integer(kKey) + QStringLiteral(", 1)"));
    if (step == OthersLoad)
        cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, "
                                  "CSALE_LINE_NO, CSALE_GOODS_NM) VALUES ('012', ") +
                   Ado::Sql::Integer(kKey) + QStringLiteral(", 3, 1, 1, 'ケース')"));
    if (step == GlassesFirstSave)
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1280, '1')"));
    PointerWatch watch;
    Outside::RegisterCustomerLinks();
    Outside::ScopedRegistration<Outside::JasperC1> pictures(
        Outside::kJasperC1, [&watch] { return std::make_shared<WatchedPictures>(watch); });
    Platform::ScriptedMessageService messages;
    // The loads are watched in reference mode, where they switch the
    // form's panel off.
    const auto opened = openCustomer(*db, load ? kbn_Sansyo : kbn_Sairai);
    CustEntryC1& entry = *opened;
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    watch.clear();
    const bool others = step == OthersLoad;
    QPointer<QWidget> f = openHistory(entry, others ? 5 : 3, others ? QStringLiteral("CustEntryF8")
                                                                    : QStringLiteral("CustEntryF6"));
    QVERIFY(f);
    FormDriver g(f);
    auto* keys = f->findChild<Platform::FuncKeyBar*>();
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    if (!load) {
        if (cell.x() < 0) {
            g.focus(QStringLiteral("txt_Remarks"));
            if (step == GlassesFirstSave) {
                QCOMPARE(entry.Module().puob_CustStore->GLASS()->Count(), 0);
                g.type(QStringLiteral("初回"));
            }
        } else {
            grid->setRow(cell.y());
            grid->setCol(cell.x());
            g.focus(QStringLiteral("grd_Dosu"));
        }
        g.settle();
        QCOMPARE(keys->ButtonCaption(key), caption);
        watch.clear();
        g.fkey(key);
    }
    QCOMPARE(watch.first(seen), QStringLiteral("hourglass"));
    g.settle();
    QVERIFY(!QApplication::overrideCursor());
    if (step == GlassesFirstSave) {
        QCOMPARE(ends.size(), 1);
        QCOMPARE(row(cn, QStringLiteral("SELECT GLS_REMARKS FROM CGLASBS WHERE GLS_UNIQUE_KEY = ") +
                             Ado::Sql::Integer(kKey)),
                 QStringLiteral("初回"));
    } else {
        QVERIFY(f && f->isVisible());
    }
    QCOMPARE(messages.Count(), 0);
    if (f)
        f->close();
    entry.Form()->close();
}

void tst_CustGlasses::tabAndKeyTenKeepTheValuesChecked_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<QString>("start");   // "row,col" of a grid cell, or a field
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");     // Tab, Shift+Tab or F10
    QTest::addColumn<QString>("focus");   // the field, with "row,col" for a grid editor
    QTest::addColumn<QString>("cell");    // "row,col=text" the grid then holds
    QTest::addColumn<QString>("stored");  // "TABLE.COLUMN=number" after key 01
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* name) { return &QTest::newRow(qPrintable(e + QLatin1Char(':') + QLatin1String(name))); };
        // Tab takes the sphere through its check as Enter does.
        *row("sphere 125, Tab") << e << false << "0,6" << "125" << "Tab" << "txt_CYL 0,7" << "0,6=+1.25"
                                << "CGLASDTL.GLS_S_1=1.25";
        // The left-eye densities take the right eye's; on to the naked sights.
        *row("key 10 in the quality guarantee ID") << e << true << "txt_LensColor_2" << "" << "F10" << "txt_NomalSight_1"
                                                   << "" << "CGLASBS.GLS_LENS_NODO2=5";
        *row("key 10 in the quality guarantee ID, lower density")
            << e << true << "txt_LensColor_2" << "" << "F10" << "txt_NomalSight_1" << "" << "CGLASBS.GLS_LENS_NODO_UD2=3";
    }
    auto row = [](const char* name) { return &QTest::newRow(name); };
    // A value its check refuses stays in the editor, without a message.
    *row("sphere 9999, Tab") << "sqlite" << false << "0,6" << "9999" << "Tab" << "txt_SPH 0,6" << "0,6=" << "";
    *row("sphere -3, Tab") << "sqlite" << false << "0,6" << "-3" << "Tab" << "txt_SPH 0,6" << "0,6=" << "";
    *row("cylinder, Shift+Tab") << "sqlite" << false << "0,7" << "-50" << "Shift+Tab" << "txt_SPH 0,6" << "0,7=-0.50"
                                << "";
    *row("left sphere, Shift+Tab") << "sqlite" << false << "1,6" << "" << "Shift+Tab" << "txt_EyePoint 0,16" << ""
                                   << "";
    *row("right acuity of line 1, Shift+Tab")
        << "sqlite" << false << "0,2" << "" << "Shift+Tab" << "txt_NomalSight_3" << "" << "";
    *row("both-eyes acuity, Shift+Tab") << "sqlite" << false << "0,4" << "120" << "Shift+Tab" << "txt_Sight 1,2"
                                        << "0,4=1.20" << "";
    *row("decentration, Tab") << "sqlite" << false << "0,12" << "50" << "Tab" << "cmb_WAY 0,13" << "0,12=0.50" << "";
    // Line 2 has no kind: past the last value the remarks.
    *row("left eye point, Tab") << "sqlite" << false << "1,16" << "" << "Tab" << "txt_Remarks" << "" << "";
}

// Tab and Shift+Tab in a grid editor walk the cells after the value's
// check, so that a value reaches its cell only as the check left it; key 10
// in the quality guarantee ID copies the densities to the left eye. What
// the walk left is what the customer save stores.
void tst_CustGlasses::tabAndKeyTenKeepTheValuesChecked()
{
    SHOP_TEST_DB(db);
    QFETCH(bool, pictures);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, focus);
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    if (pictures)
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1280, '1')"));
    addCustomer(cn);
    const QString key1 = Ado::Sql::Integer(kKey);
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                              "GLS_LENS_NODO1, GLS_LENS_NODO_UD1) VALUES ('012', ") +
               key1 + QStringLiteral(", 1, '2026/12/01', 5, 3)"));
    Platform::ScriptedMessageService messages;
    const auto entry = openCustomer(*db);
    QSignalSpy ends(entry.get(), &CustEntryC1::ShowFormEnd);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    QVERIFY(grid);
    auto cellOf = [](const QString& at) {
        const QStringList rc = at.split(QLatin1Char(','));
        return std::make_pair(rc.value(0).toInt(), rc.value(1).toInt());
    };
    if (start.contains(QLatin1Char(','))) {
        const auto [r, c] = cellOf(start);
        grid->setRow(r);
        grid->setCol(c);
        g.focus(QStringLiteral("grd_Dosu"));
    } else {
        g.focus(start);
    }
    g.settle();
    if (!typed.isEmpty()) {
        g.key(Qt::Key_A, Qt::ControlModifier);
        g.type(typed);
    }
    messages.Clear();
    if (key == QLatin1String("Tab"))
        g.tab();
    else if (key == QLatin1String("Shift+Tab"))
        g.backTab();
    else
        g.fkey(10);
    g.settle();
    const QStringList where = focus.split(QLatin1Char(' '));
    QVERIFY2(g.hasFocus(where.first()), qPrintable(g.focusName()));
    if (where.size() > 1) {
        const auto [r, c] = cellOf(where.at(1));
        QCOMPARE(grid->Row(), r);
        QCOMPARE(grid->Col(), c);
    }
    QCOMPARE(messages.Count(), 0);
    if (!cell.isEmpty()) {
        const auto [r, c] = cellOf(cell.section(QLatin1Char('='), 0, 0));
        QCOMPARE(grid->TextMatrix(r, c), cell.section(QLatin1Char('='), 1));
    }
    if (stored.isEmpty()) {
        f6->close();
        entry->Form()->close();
        return;
    }
    g.fkey(1);
    FormDriver(entry->Form(), false).settle();
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(ends.size(), 1);
    const QString table = stored.section(QLatin1Char('.'), 0, 0);
    const QString column = stored.section(QLatin1Char('.'), 1).section(QLatin1Char('='), 0, 0);
    Ado::Recordset rs = cn.Query(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                                 QStringLiteral(" WHERE GLS_UNIQUE_KEY = ") + key1 +
                                 QStringLiteral(" AND GLS_HISTORY_NO = 1"));
    QVERIFY(!rs.Eof());
    QCOMPARE(rs.Fields(0).Value().toDouble(), stored.section(QLatin1Char('='), 1).toDouble());
}

void tst_CustGlasses::prescriptionAreaStandsWhereDesigned_data()
{
    QTest::addColumn<bool>("pictures");
    QTest::newRow("without pictures") << false;
    QTest::newRow("with goods pictures") << true;
}

// The prescription area stands at its designed places on the form (twips:
// left, top, width, height; a size 0 is not checked), and 1160 twips
// further left with the picture box beside it; the eye labels of the
// naked sights carry their captions.
void tst_CustGlasses::prescriptionAreaStandsWhereDesigned()
{
    QFETCH(bool, pictures);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    if (pictures)
        db->connection().Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1280, '1')"));
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    const auto entry = openCustomer(*db);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    struct Place {
        const char* name;
        int left, top, width, height;
        const char* caption;
    };
    const Place places[] = {
        {"grd_Dosu", 4005, 4965, 9750, 2325, nullptr},
        {"lbl_KindName_0", 1470, 4665, 2550, 0, "検眼種"},
        {"lbl_KindName_1", 1470, 4965, 2550, 0, nullptr},
        {"lbl_KindName_2", 1470, 5535, 2550, 0, nullptr},
        {"lbl_KindName_3", 1470, 6105, 2550, 0, nullptr},
        {"lbl_KindName_4", 1470, 6675, 2550, 0, nullptr},
        {"lbl_Glass_19", 4005, 4665, 1845, 315, "矯正視力"},
        {"lbl_Dosu_0", 0, 4665, 0, 315, "SPH"},
        {"lbl_Dosu_1", 0, 4665, 810, 315, "CYL"},
        {"lbl_Dosu_2", 0, 4665, 615, 315, "AX"},
        {"lbl_Dosu_3", 0, 4665, 585, 315, "ADD"},
        {"lbl_Dosu_4", 0, 4665, 705, 315, "P"},
        {"lbl_Dosu_5", 0, 4665, 480, 315, "B"},
        {"lbl_Dosu_6", 0, 4665, 750, 315, "偏心"},
        {"lbl_Dosu_7", 0, 4665, 675, 315, "方向"},
        {"lbl_Dosu_8", 0, 4665, 600, 315, "PD"},
        {"lbl_Dosu_9", 0, 4665, 600, 315, "NPD"},
        {"lbl_Dosu_10", 0, 4665, 825, 315, "高さ"},
        {"txt_NomalSight_1", 4725, 4230, 0, 0, nullptr},
        {"txt_NomalSight_2", 6675, 4230, 0, 0, nullptr},
        {"txt_NomalSight_3", 8700, 4230, 0, 0, nullptr},
        {"lbl_Gray_2", 0, 4230, 0, 0, "R"},
        {"lbl_Gray_3", 0, 4230, 0, 0, "L"},
        {"lbl_Gray_4", 0, 4230, 0, 0, "両"},
    };
    const int shift = pictures ? 1160 : 0;
    auto* grid = g.child<QWidget>(QStringLiteral("grd_Dosu"));
    QVERIFY(grid);
    for (const Place& p : places) {
        auto* w = g.child<QWidget>(QString::fromLatin1(p.name));
        QVERIFY2(w, p.name);
        const QPoint at = w->mapTo(f6, QPoint(0, 0));
        if (p.left)
            QCOMPARE(at.x(), Platform::TwipsToPixels(p.left - shift));
        QCOMPARE(at.y(), Platform::TwipsToPixels(p.top));
        if (p.width)
            QCOMPARE(w->width(), Platform::TwipsToPixels(p.width));
        if (p.height)
            QCOMPARE(w->height(), Platform::TwipsToPixels(p.height));
        if (p.caption)
            QCOMPARE(FormDriver::textOf(w), QString::fromUtf8(p.caption));
        // The headings stand over the grid's columns, the eye labels left
        // of their fields; everything moves with the grid.
        if (QByteArray(p.name).startsWith("lbl_Dosu_"))
            QVERIFY2(at.x() >= grid->mapTo(f6, QPoint(0, 0)).x(), p.name);
    }
    for (int i = 1; i <= 3; ++i) {
        auto* field = g.child<QWidget>(QStringLiteral("txt_NomalSight_%1").arg(i));
        auto* eye = g.child<QWidget>(QStringLiteral("lbl_Gray_%1").arg(i + 1));
        QCOMPARE(eye->geometry().right() + 1, field->geometry().left());
    }
    auto* picture = g.child<QWidget>(QStringLiteral("imgFacePic"));
    QCOMPARE(picture->isVisible(), pictures);
    // The goods lines and the remarks below the grid stay within the window.
    auto* sales = g.child<QWidget>(QStringLiteral("ocx_Uriage"));
    auto* remarks = g.child<QWidget>(QStringLiteral("txt_Remarks"));
    QVERIFY(sales->mapTo(f6, QPoint(0, 0)).y() >= grid->mapTo(f6, QPoint(0, grid->height())).y());
    QVERIFY(remarks->mapTo(f6, QPoint(0, remarks->height())).y() <= f6->height());
    f6->close();
    entry->Form()->close();
}

// Every row of the prescription grid is a data row: the right eye of the
// first prescription shows its values as the other rows do (the window's
// background, the column's alignment), and the grid has no fixed row or
// column that a click or a key would skip.
void tst_CustGlasses::firstPrescriptionRowIsADataRow()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 2, '近用')"));
    addCustomer(cn);
    addExamination(cn);
    for (int kind : {1, 2})
        cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, "
                                  "GLS_S_1, GLS_P_WAY1_1) VALUES ('012', ") +
                   Ado::Sql::Integer(kKey) + QStringLiteral(", 1, ") + Ado::Sql::Integer(kind) +
                   QStringLiteral(", -1.25, 7)"));
    Platform::ScriptedMessageService messages;
    const auto entry = openCustomer(*db);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    QVERIFY(grid);
    QCOMPARE(grid->Rows(), 8);
    QCOMPARE(grid->Cols(), 17);
    QCOMPARE(grid->FixedRows(), 0);
    QCOMPARE(grid->FixedCols(), 0);
    QCOMPARE(grid->TextMatrix(0, 1), QStringLiteral("Ｒ"));
    QCOMPARE(grid->TextMatrix(0, 6), QStringLiteral("-1.25"));
    QCOMPARE(grid->TextMatrix(2, 6), QStringLiteral("-1.25"));
    QCOMPARE(grid->TextMatrix(0, 13), QStringLiteral("OT"));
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
    grid->setCol(6);
    QVERIFY(grid->CellBackColor() != grid->BackColorFixed());
    f6->close();
    entry->Form()->close();
}

void tst_CustGlasses::inputMethodOffInTheNamedFields_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("inputMethod");
    QTest::newRow("eyeglasses, density") << 3 << "txt_Noudo_1" << false;
    QTest::newRow("eyeglasses, lower density") << 3 << "txt_NoudoUd_1" << false;
    QTest::newRow("eyeglasses, quality guarantee ID") << 3 << "txt_LensColor_2" << false;
    QTest::newRow("eyeglasses, lens colour") << 3 << "txt_LensColor_1" << true;
    QTest::newRow("eyeglasses, remarks") << 3 << "txt_Remarks" << true;
    QTest::newRow("contact lenses, slip number") << 4 << "txt_DenpyoNO" << false;
    QTest::newRow("contact lenses, remarks") << 4 << "txt_Remarks" << true;
}

// The fields whose input method is off tell the platform's input method
// so when they have the focus, and take nothing one composes all the same;
// the others take the converted text.
void tst_CustGlasses::inputMethodOffInTheNamedFields()
{
    QFETCH(int, tab);
    QFETCH(QString, field);
    QFETCH(bool, inputMethod);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    const auto entry = openCustomer(*db);
    QPointer<QWidget> f = openHistory(*entry, tab, tab == 3 ? QStringLiteral("CustEntryF6") : QStringLiteral("CustEntryF7"));
    QVERIFY(f);
    FormDriver g(f);
    g.focus(field);
    g.settle();
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(QApplication::focusObject(), &query);
    QCOMPARE(query.value(Qt::ImEnabled).toBool(), inputMethod);
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.key(Qt::Key_Delete);
    g.compose(QStringLiteral("ｱｲ"), QStringLiteral("愛"));
    QCOMPARE(g.text(field), inputMethod ? QStringLiteral("愛") : QString());
    f->close();
    entry->Form()->close();
}

void tst_CustGlasses::textFieldsSelectTheirWholeTextOnAClick_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("eyeglasses, slip number") << 3 << "txt_DenpyoNO" << "0012345678901";
    QTest::newRow("eyeglasses, lens colour") << 3 << "txt_LensColor_1" << "ﾌﾞﾗｳﾝ";
    QTest::newRow("eyeglasses, density") << 3 << "txt_Noudo_1" << "25";
    QTest::newRow("eyeglasses, lower density") << 3 << "txt_NoudoUd_1" << "10";
    QTest::newRow("eyeglasses, quality guarantee ID") << 3 << "txt_LensColor_2" << "QG-1234";
    QTest::newRow("eyeglasses, remarks") << 3 << "txt_Remarks" << "遠近両用";
    QTest::newRow("contact lenses, slip number") << 4 << "txt_DenpyoNO" << "0012345678901";
    QTest::newRow("contact lenses, remarks") << 4 << "txt_Remarks" << "装用良好";
}

// The text fields that select their whole text when the clerk enters them
// keep it selected when the clerk enters them with the mouse, so that what
// is typed replaces the value.
void tst_CustGlasses::textFieldsSelectTheirWholeTextOnAClick()
{
    QFETCH(int, tab);
    QFETCH(QString, field);
    QFETCH(QString, text);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    const auto entry = openCustomer(*db);
    QPointer<QWidget> f = openHistory(*entry, tab, tab == 3 ? QStringLiteral("CustEntryF6") : QStringLiteral("CustEntryF7"));
    QVERIFY(f);
    FormDriver g(f);
    g.child<QLineEdit>(field)->setText(text);
    g.focus(field == u"txt_Remarks" ? QStringLiteral("txt_DenpyoNO") : QStringLiteral("txt_Remarks"));
    g.click(field);
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    QCOMPARE(g.child<QLineEdit>(field)->selectedText(), text);
    f->close();
    entry->Form()->close();
}

void tst_CustGlasses::deletingAnExaminationTakesItsPicture_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("pictures");   // YOBI3 of the examinations, the last shown
    QTest::addColumn<QString>("customerPicture"); // the customer's JPEG_PATH
    QTest::addColumn<QString>("tagAfter");        // the customer form's picture then
    QTest::addColumn<bool>("linkedAfter");
    const QString own = QStringLiteral("202612\\1200000007_001");
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* name) { return &QTest::newRow(qPrintable(e + QLatin1Char(':') + QLatin1String(name))); };
        // The only examination goes, and its picture with it.
        *row("the only examination, with the customer's picture") << e << QStringList{own} << own << QString() << false;
        // Neither the examination nor the customer has a picture: the
        // customer form keeps none as the customer's.
        *row("an examination without a picture, the customer without one")
            << e << QStringList{own, QString()} << QString() << QString() << false;
        // Another picture than the customer's stays the customer's.
        *row("an examination without a picture, the customer with one")
            << e << QStringList{own, QString()} << own << own << true;
    }
}

// Deleting the examination shown, with the face-picture link on: the
// picture box shows no picture of a deleted examination, and the
// customer's face picture stops being the customer's when the examination
// held it (no picture on either side counts as the same). The customer
// save then stores what is left.
void tst_CustGlasses::deletingAnExaminationTakesItsPicture()
{
    SHOP_TEST_DB(db);
    QFETCH(QStringList, pictures);
    QFETCH(QString, customerPicture);
    QFETCH(QString, tagAfter);
    QFETCH(bool, linkedAfter);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    QTemporaryDir root;
    settings.set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1220, '1')"));
    addCustomer(cn);
    const QString key = Ado::Sql::Integer(kKey);
    if (!customerPicture.isEmpty())
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_JPG_PATH = ") + Ado::Sql::Text(customerPicture) +
                   QStringLiteral(" WHERE CUBS_UNIQUE_KEY = ") + key);
    for (int h = 1; h <= pictures.size(); ++h)
        cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_YOBI3) "
                                  "VALUES ('012', ") + key + QStringLiteral(", ") + Ado::Sql::Integer(h) +
                   QStringLiteral(", ") + (pictures[h - 1].isEmpty() ? QStringLiteral("NULL") : Ado::Sql::Text(pictures[h - 1])) +
                   QStringLiteral(")"));
    QDir(root.path()).mkpath(QStringLiteral("Dat/JPG/202612"));
    QImage(4, 4, QImage::Format_RGB32).save(root.filePath(QStringLiteral("Dat/JPG/202612/1200000007_001.JPG")), "PNG");

    Platform::ScriptedMessageService messages;
    const auto entry = openCustomer(*db);
    QSignalSpy ends(entry.get(), &CustEntryC1::ShowFormEnd);
    CustEntryF1* form = entry->Form();
    entry->Module().publ_FacePicLinked = true;
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    auto* pictureBox = g.child<QLabel>(QStringLiteral("imgFacePic"));
    QVERIFY(pictureBox && pictureBox->isVisible());
    const bool shownHasPicture = !pictures.last().isEmpty();
    QCOMPARE(pictureBox->pixmap().isNull(), !shownHasPicture);
    messages.QueueAnswer(Platform::vbYes);
    g.fkey(3);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20065")});
    const int left = int(pictures.size()) - 1;
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), left == 0 ? QStringLiteral("1/1") : QStringLiteral("%1/%1").arg(left));
    if (left == 0) {
        QVERIFY(pictureBox->pixmap().isNull());
        QCOMPARE(pictureBox->property("file").toString(), QString());
        QVERIFY(entry->GlassHistory().facePicReset);
    }
    QCOMPARE(form->pictureTag(), tagAfter);
    QCOMPARE(entry->Module().publ_FacePicLinked, linkedAfter);
    QCOMPARE(entry->Module().puob_CustStore->JPEG_PATH(), tagAfter);

    g.fkey(1);
    FormDriver(form, false).settle();
    QCOMPARE(ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT COUNT(*) FROM CGLASBS WHERE GLS_UNIQUE_KEY = ") + key),
             QString::number(left));
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_JPG_PATH FROM CBASE WHERE CUBS_UNIQUE_KEY = ") + key), tagAfter);
}

// A goods line typed on the eyeglass history and not yet confirmed goes
// into the examination's sale when the clerk clicks another tab: the form
// shows it when it is opened again, and the customer's save stores it.
void tst_CustGlasses::goodsLineBeingTypedGoesWithATabChange_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("form");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(" other goods"))) << e << 5 << QStringLiteral("CustEntryF8");
        QTest::newRow(qPrintable(e + QStringLiteral(" base page"))) << e << 0 << QString();
    }
}

void tst_CustGlasses::goodsLineBeingTypedGoesWithATabChange()
{
    QFETCH(int, tab);
    QFETCH(QString, form);
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, STATUS_KBN) VALUES ('002', "
                              "'レンズ', 0, '0')"));
    addExamination(cn);
    Platform::ScriptedMessageService messages;
    std::unique_ptr<CustEntryC1> entry = openCustomer(*db);
    QSignalSpy ends(entry.get(), &CustEntryC1::ShowFormEnd);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));

    // The line: class, name, quantity and price typed, not confirmed.
    g.focus(QStringLiteral("txt_Goods_KBN"));
    g.type(QStringLiteral("2"));
    g.enter();
    g.settle();
    QCOMPARE(g.text(QStringLiteral("lbl_Goods_KBN")), QStringLiteral("レンズ"));
    g.focus(QStringLiteral("txt_Goods_NM"));
    g.commit(QStringLiteral("遠近両用レンズ"));
    g.focus(QStringLiteral("txt_Suuryo"));
    g.type(QStringLiteral("2"));
    auto* lines = g.child<Platform::FlexGrid>(QStringLiteral("grd_Meisai"));
    QVERIFY(lines);
    QCOMPARE(lines->Rows(), 0);

    auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    FormDriver(entry->Form(), false).settle();
    QVERIFY(!f6 || !f6->isVisible());
    QCOMPARE(messages.Codes(), QStringList());
    if (!form.isEmpty()) {
        // From the other-goods history back by its own eyeglass tab.
        QWidget* other = topLevel(form);
        QVERIFY(other);
        QMetaObject::invokeMethod(other->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
        FormDriver o(other);
        o.settle();
        auto* otherTabs = o.child<QTabBar>(QStringLiteral("tab_Control"));
        QTest::mouseClick(otherTabs, Qt::LeftButton, {}, otherTabs->tabRect(3).center());
        FormDriver(entry->Form(), false).settle();
        f6 = topLevel(QStringLiteral("CustEntryF6"));
        QVERIFY(f6);
        QMetaObject::invokeMethod(f6->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
    } else {
        QVERIFY(entry->Form()->isVisible());
        f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
        QVERIFY(f6);
    }
    FormDriver h(f6);
    h.settle();
    lines = h.child<Platform::FlexGrid>(QStringLiteral("grd_Meisai"));
    QCOMPARE(h.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    QCOMPARE(lines->Rows(), 1);
    QCOMPARE(lines->TextMatrix(0, 3), QStringLiteral("遠近両用レンズ"));

    // Key 1: the customer form saves the examination's sale with the line.
    h.fkey(1);
    FormDriver(entry->Form(), false).settle();
    QCOMPARE(ends.size(), 1);
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(row(cn, QStringLiteral("SELECT CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, CSALE_GOODS_NM, "
                                    "CSALE_GOODS_QTY FROM CSALE WHERE CSALE_KIND = 1 AND CSALE_UNIQUE_KEY = ") +
                     Ado::Sql::Integer(kKey)),
             QStringLiteral("1|1|2|遠近両用レンズ|2"));
}

// Page Up and Page Down in the naked sights, on the tab strip itself and
// in a goods line's quantity go to the tab strip without the page's
// checks: a date that is no date or a stored sphere beyond its range shows no
// message, the focus stays on the strip and the strip keeps its tab. The
// same keys in the remarks go through the checks, which stop on the field.
void tst_CustGlasses::pageKeysToTheTabStripWithoutTheChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("badDate");  // else the stored sphere is off its step
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("shown");     // message boxes
    const int up = Qt::Key_PageUp;
    const int down = Qt::Key_PageDown;
    const QString strip = QStringLiteral("tab_Control");
    QTest::newRow("right sight, page up, date") << "txt_NomalSight_1" << up << true << strip << 0;
    QTest::newRow("left sight, page down, date") << "txt_NomalSight_2" << down << true << strip << 0;
    QTest::newRow("left sight, page up, sphere") << "txt_NomalSight_2" << up << false << strip << 0;
    QTest::newRow("both eyes' sight, page down, sphere") << "txt_NomalSight_3" << down << false << strip << 0;
    QTest::newRow("both eyes' sight, page up, date") << "txt_NomalSight_3" << up << true << strip << 0;
    QTest::newRow("tab strip, page down, date") << "tab_Control" << down << true << strip << 0;
    QTest::newRow("tab strip, page up, date") << "tab_Control" << up << true << strip << 0;
    QTest::newRow("tab strip, page down, sphere") << "tab_Control" << down << false << strip << 0;
    QTest::newRow("goods quantity, page down, date") << "txt_Suuryo" << down << true << strip << 0;
    QTest::newRow("goods quantity, page up, sphere") << "txt_Suuryo" << up << false << strip << 0;
    QTest::newRow("remarks, page down, date") << "txt_Remarks" << down << true << "txt_KenganDate" << 1;
    QTest::newRow("remarks, page up, sphere") << "txt_Remarks" << up << false << "txt_SPH" << 1;
}

void tst_CustGlasses::pageKeysToTheTabStripWithoutTheChecks()
{
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(bool, badDate);
    QFETCH(QString, focus);
    QFETCH(int, shown);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    addFarPrescription(cn, badDate ? QStringLiteral("1.25") : QStringLiteral("100.00"));
    Platform::ScriptedMessageService messages;
    std::unique_ptr<CustEntryC1> entry = openCustomer(*db);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    g.settle();
    auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
    QVERIFY(tabs);
    QCOMPARE(tabs->currentIndex(), 3);
    if (badDate) typeBadExamDate(g);
    g.focus(field);
    g.settle();
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    messages.Clear();
    g.key(Qt::Key(key));
    g.settle();
    QCOMPARE(messages.Count(), shown);
    if (badDate && shown > 0)
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("11009")});
    QVERIFY2(g.hasFocus(focus), qPrintable(g.focusName()));
    QVERIFY(f6 && f6->isVisible());
    QCOMPARE(tabs->currentIndex(), 3);
    if (badDate)
        QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2003/02/30"));
    f6->close();
    entry->Form()->close();
}

void tst_CustGlasses::wheelTurnsNoPage_data()
{
    QTest::addColumn<QString>("field");   // where the clerk is
    QTest::addColumn<bool>("badDate");
    QTest::addColumn<QString>("over");    // what the wheel turns over
    QTest::addColumn<int>("notches");
    const struct {
        const char* name;
        const char* field;
        bool badDate;
        const char* over;
        int notches;
    } rows[] = {
        {"remarks, tab strip, down", "txt_Remarks", false, "tab_Control", -1},
        {"remarks, tab strip, up", "txt_Remarks", false, "tab_Control", 1},
        {"remarks after a bad date, tab strip, down", "txt_Remarks", true, "tab_Control", -1},
        {"in the tab strip, down", "tab_Control", false, "tab_Control", -1},
        {"in the tab strip, up", "tab_Control", false, "tab_Control", 1},
    };
    for (const auto& r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.field) << r.badDate << QString::fromLatin1(r.over) << r.notches;
}

// The mouse wheel over the eyeglass history's tab strip turns no page,
// whether the clerk is in a field or on the strip itself: the form stays
// on its page without a check or a box, and the focus stays.
void tst_CustGlasses::wheelTurnsNoPage()
{
    QFETCH(QString, field);
    QFETCH(bool, badDate);
    QFETCH(QString, over);
    QFETCH(int, notches);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    addExamination(cn);
    Platform::ScriptedMessageService messages;
    std::unique_ptr<CustEntryC1> entry = openCustomer(*db);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    g.settle();
    auto* tabs = g.child<QTabBar>(QStringLiteral("tab_Control"));
    QVERIFY(tabs);
    QCOMPARE(tabs->currentIndex(), 3);
    if (badDate) typeBadExamDate(g);
    g.focus(field);
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    messages.Clear();
    Platform::Testing::TurnWheel(g.child(over), notches);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QVERIFY(f6 && f6->isVisible());
    QCOMPARE(tabs->currentIndex(), 3);
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    if (badDate)
        QCOMPARE(g.text(QStringLiteral("txt_KenganDate")), QStringLiteral("2003/02/30"));
    f6->close();
    entry->Form()->close();
}

void tst_CustGlasses::additionPageKeysFollowTheCompanysCheck_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("shown");
    QTest::newRow("own addition check, page down") << "000011" << int(Qt::Key_PageDown) << "tab_Control" << 0;
    QTest::newRow("own addition check, page up") << "000011" << int(Qt::Key_PageUp) << "tab_Control" << 0;
    QTest::newRow("quarter steps, page down") << "000001" << int(Qt::Key_PageDown) << "txt_ADD" << 1;
}

// An addition of 0.88 in its editor, then a page key: the company with an
// addition check of its own takes it as Enter would and goes to the tab
// strip; elsewhere the quarter step refuses it and the editor stays.
void tst_CustGlasses::additionPageKeysFollowTheCompanysCheck()
{
    QFETCH(QString, company);
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(int, shown);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), "1", company, "012");
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    addFarPrescription(cn, QStringLiteral("1.25"));
    Platform::ScriptedMessageService messages;
    std::unique_ptr<CustEntryC1> entry = openCustomer(*db);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    g.settle();
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    grid->setRow(1);
    grid->setCol(9);
    g.focus(QStringLiteral("grd_Dosu"));
    g.settle();
    QVERIFY2(g.hasFocus(QStringLiteral("txt_ADD")), qPrintable(g.focusName()));
    g.type(QStringLiteral("88"));
    messages.Clear();
    g.key(Qt::Key(key));
    g.settle();
    QCOMPARE(messages.Count(), shown);
    QVERIFY2(g.hasFocus(focus), qPrintable(g.focusName()));
    f6->close();
    entry->Form()->close();
}

namespace {

// The goods pictures, keeping the histories they were told of.
class HeardPictures : public Outside::JasperC1 {
public:
    explicit HeardPictures(QStringList& heard) : m_heard(heard) {}
    qint32 puf_GetJpgFile() override { return 0; }
    QString JpgPath() override { return {}; }
    void AddHistory(qint32 historyNo) override { m_heard << QStringLiteral("pictures add %1").arg(historyNo); }
    void DeleteHistory(qint32) override {}
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override {}
    qint32 Show_List() override { return 1; }

private:
    QStringList& m_heard;
};

} // namespace

void tst_CustGlasses::firstExaminationOfAnOrderAnnouncedByTheWebOrderOnly_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("web");
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<QStringList>("addIn");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(" order system"))) << e << false << QStringList() << QStringList();
        QTest::newRow(qPrintable(e + QStringLiteral(" web lens order")))
            << e << true << QStringList{QStringLiteral("pictures add 1")} << QStringList{QStringLiteral("page+ 0 1 1")};
    }
}

// Key 05 on a customer without examinations, with the add-in and the goods
// pictures in use: the order system's import makes the first examination
// without a word to either; the web lens order tells both of it.
void tst_CustGlasses::firstExaminationOfAnOrderAnnouncedByTheWebOrderOnly()
{
    QFETCH(bool, web);
    QFETCH(QStringList, pictures);
    QFETCH(QStringList, addIn);
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '遠用')"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1070, '1')"));
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1280, '1')"));
    if (web)
        cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1060, '1')"));
    addCustomer(cn);
    QStringList saved;
    Outside::ScopedRegistration<Outside::HistoryOrderObj> orders(
        Outside::kHistoryOrderObj, [&saved] { return std::make_shared<RecordedOrder>(saved); });
    Outside::ScopedRegistration<Outside::SodaliteC1> webOrders(Outside::kSodaliteC1,
                                                              [] { return std::make_shared<PickedWebOrder>(); });
    QStringList told;
    Outside::RegisterCustomerLinks();
    Outside::ScopedRegistration<Outside::JasperC1> goodsPictures(
        Outside::kJasperC1, [&told] { return std::make_shared<HeardPictures>(told); });
    Platform::ScriptedMessageService messages;
    std::unique_ptr<CustEntryC1> entry = openCustomer(*db);
    AddInLog heard;
    entry->Module().puob_SysParm->setAddIn(true);
    entry->Module().puob_AgateC1 = &heard;
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    g.settle();
    auto& c = *entry->Module().puob_CustStore;
    QCOMPARE(c.GLASS()->Count(), 0);
    auto* keys = f6->findChild<Platform::FuncKeyBar*>();
    QCOMPARE(keys->ButtonCaption(5), QStringLiteral("05 取込み"));
    told.clear();
    g.fkey(5);
    g.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(c.GLASS()->Count(), 1);
    QCOMPARE(c.GLASS()->Item(1)->HISTORY_NO(), 1);
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    QCOMPARE(grid->TextMatrix(0, 6), web ? QStringLiteral("-1.25") : QStringLiteral("-2.25"));
    QCOMPARE(told, pictures);
    QCOMPARE(heard.heard, addIn);
    entry->Module().puob_AgateC1 = nullptr;
    entry->Module().puob_SysParm->setAddIn(false);
    f6->close();
    entry->Form()->close();
}

void tst_CustGlasses::offStepValuesShowTheirMessageAndTheSaveGoesOn_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("kigyo");
    QTest::addColumn<QString>("stored");  // "kind:COLUMN=value" of the stored examination, or empty
    QTest::addColumn<QString>("at");      // "row,col" of the grid, a field, or empty
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("saved");   // "kind:COLUMN=value" read back after key 01; empty: refused
    QTest::addColumn<QString>("focus");   // where a refusal leaves the focus, with "row,col" for the grid
    const QString step = QStringLiteral("0.25単位で入力して下さい。");
    for (const QString& e : ShopTest::engines()) {
        auto row = [&](const char* name) { return &QTest::newRow(qPrintable(e + QLatin1Char(':') + QLatin1String(name))); };
        // A stored sphere off the quarter step: its message, and the save.
        *row("stored sphere 1.10") << e << "000001" << "1:GLS_S_1=1.10" << "" << "" << QStringList{step}
                                   << "1:GLS_S_1=1.1" << "";
        // Typed and left in its editor: the editor's message, then the
        // cell's, and the value is saved as typed.
        *row("typed sphere 110") << e << "000001" << "" << "0,6" << "110" << QStringList{step, step}
                                 << "1:GLS_S_1=1.1" << "";
        *row("addition 053, another company") << e << "000001" << "" << "0,9" << "053" << QStringList{step, step}
                                              << "1:GLS_ADD_1=0.53" << "";
        *row("addition 053, company 000011") << e << "000011" << "" << "0,9" << "053" << QStringList()
                                             << "1:GLS_ADD_1=0.53" << "";
        // Out of range stops: the stored addition of row 5 takes the
        // grid's cursor, a naked sight keeps its field.
        *row("stored addition 9.99 in row 5")
            << e << "000001" << "3:GLS_ADD_2=9.99" << "" << "" << QStringList{"0～9.75の範囲で入力して下さい。"} << ""
            << "txt_ADD 5,9";
        *row("naked sight 300") << e << "000001" << "" << "txt_NomalSight_1" << "300"
                                << QStringList{"0～2.55の範囲で入力して下さい。"} << "" << "txt_NomalSight_1";
    }
}

// Key 01 checks every value on the page: one out of its field's range
// stops the save with the field's message; one off the dioptre step shows
// the field's message and the save goes on with it; under the company with
// the extra additions an addition of 0.53 passes without a message.
void tst_CustGlasses::offStepValuesShowTheirMessageAndTheSaveGoesOn()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, kigyo);
    QFETCH(QString, stored);
    QFETCH(QString, at);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    QFETCH(QString, saved);
    QFETCH(QString, focus);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"), kigyo);
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    for (const char* kind : {"(43, 1, '遠用')", "(43, 2, '近用')", "(43, 3, '中近用')"})
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES ") +
                   QLatin1String(kind));
    addExamination(cn);
    const QString key = Ado::Sql::Integer(kKey);
    for (int kind : {1, 3})
        cn.Execute(QStringLiteral("INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1) "
                                  "VALUES ('012', ") + key + QStringLiteral(", 1, ") + Ado::Sql::Integer(kind) + u')');
    // "kind:COLUMN=value" as its kind, column and value.
    auto parts = [](const QString& text) {
        const int colon = text.indexOf(QLatin1Char(':'));
        const int equals = text.indexOf(QLatin1Char('='));
        return std::make_tuple(text.left(colon).toInt(), text.mid(colon + 1, equals - colon - 1), text.mid(equals + 1));
    };
    if (!stored.isEmpty()) {
        const auto [kind, column, value] = parts(stored);
        cn.Execute(QStringLiteral("UPDATE CGLASDTL SET ") + column + QStringLiteral(" = ") + Ado::Sql::Number(value) +
                   QStringLiteral(" WHERE GLS_KIND1 = ") + Ado::Sql::Integer(kind));
    }
    Platform::ScriptedMessageService messages;
    const auto entry = openCustomer(*db);
    QSignalSpy ends(entry.get(), &CustEntryC1::ShowFormEnd);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    auto* grid = g.child<Platform::FlexGrid>(QStringLiteral("grd_Dosu"));
    auto* keys = f6->findChild<Platform::FuncKeyBar*>();
    QVERIFY(grid && keys);
    // The remarks make the page one the save writes.
    g.focus(QStringLiteral("txt_Remarks"));
    g.type(QStringLiteral("確認"));
    if (at.contains(QLatin1Char(','))) {
        grid->setRow(at.section(QLatin1Char(','), 0, 0).toInt());
        grid->setCol(at.section(QLatin1Char(','), 1, 1).toInt());
        g.focus(QStringLiteral("grd_Dosu"));
    } else if (!at.isEmpty()) {
        g.focus(at);
    }
    g.settle();
    if (!typed.isEmpty())
        g.type(typed);
    messages.Clear();
    g.fkey(1);
    g.settle();
    QStringList texts;
    for (const auto& r : messages.Shown())
        texts << r.text;
    QCOMPARE(texts, shown);
    const QString where = QStringLiteral(" WHERE GLS_UNIQUE_KEY = ") + key + QStringLiteral(" AND GLS_HISTORY_NO = 1");
    if (saved.isEmpty()) {
        QVERIFY(f6 && f6->isVisible());
        QCOMPARE(ends.size(), 0);
        QVERIFY(keys->ButtonEnabled(1));
        const QStringList place = focus.split(QLatin1Char(' '));
        QVERIFY2(g.hasFocus(place.first()), qPrintable(g.focusName()));
        if (place.size() > 1) {
            QCOMPARE(grid->Row(), place.at(1).section(QLatin1Char(','), 0, 0).toInt());
            QCOMPARE(grid->Col(), place.at(1).section(QLatin1Char(','), 1, 1).toInt());
        }
        QCOMPARE(row(cn, QStringLiteral("SELECT GLS_REMARKS FROM CGLASBS") + where), QString());
        f6->close();
    } else {
        QCOMPARE(ends.size(), 1);
        QCOMPARE(row(cn, QStringLiteral("SELECT GLS_REMARKS FROM CGLASBS") + where), QStringLiteral("確認"));
        const auto [kind, column, value] = parts(saved);
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CGLASDTL") + where +
                                     QStringLiteral(" AND GLS_KIND1 = ") + Ado::Sql::Integer(kind));
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Fields(0).Value().toDouble(), value.toDouble());
    }
    entry->Form()->close();
}

void tst_CustGlasses::refusedNewPageShowsItsBoxUnderTheHourglass_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // the code, or the field's own message
    QTest::newRow("a date that is no date") << "txt_KenganDate" << "2003/02/30" << "11009";
    QTest::newRow("a naked sight out of range") << "txt_NomalSight_1" << "300" << "0～2.55の範囲で入力して下さい。";
}

// Key 06 makes a new page under the hourglass from its first step: a
// check that refuses shows its box under it, gives the normal pointer back
// and makes no page.
void tst_CustGlasses::refusedNewPageShowsItsBoxUnderTheHourglass()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    addExamination(cn);
    ShopTest::PointerNotingMessages messages;
    const auto entry = openCustomer(*db);
    QPointer<QWidget> f6 = openHistory(*entry, 3, QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    FormDriver g(f6);
    g.focus(field);
    g.key(Qt::Key_A, Qt::ControlModifier);
    g.type(typed);
    auto* keys = f6->findChild<Platform::FuncKeyBar*>();
    QCOMPARE(keys->ButtonCaption(6), QStringLiteral("06 追加"));
    g.fkey(6);
    g.settle();
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().code.isEmpty() ? messages.Last().text : messages.Last().code, shown);
    QCOMPARE(messages.underHourglass, QList<bool>{true});
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY2(g.hasFocus(field), qPrintable(g.focusName()));
    QCOMPARE(g.text(QStringLiteral("lbl_Page")), QStringLiteral("1/1"));
    QCOMPARE(entry->Module().puob_CustStore->GLASS()->Count(), 1);
    f6->close();
    entry->Form()->close();
}
