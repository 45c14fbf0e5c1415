// Registration's steps that a clerk meets only on their way, driven as a
// clerk drives the form: the hourglass over each long piece of work and the
// normal pointer after it; the boxes of the failures that the screens report
// themselves (a component that cannot be made as the form is made, the
// re-order check of a history); the picture the form shows taken as the
// customer's picture by the save; the dialogs of the keys standing over the
// form; the form's fixed labels.

#include "CustEntryC1.h"
#include "CustEntryC4.h"
#include "CustEntryF1.h"
#include "CustEntryF4.h"
#include "CustEntryF5.h"
#include "HistoryFormBase.h"

#include "Ado.h"
#include "Clock.h"
#include "CustomerLinks.h"
#include "Factory.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "TabTitles.h"
#include "WindowFit.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace CustEntryLib;
using Platform::Testing::FormDriver;

namespace {

const QString kStore = QStringLiteral("012");
const qint64 kKey = 1200000001;

QString key() { return Ado::Sql::Integer(kKey); }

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

void addCustomer(Ado::Connection& cn, const QString& jpgPath = QStringLiteral("NULL"), const QString& lyraKey = QStringLiteral("NULL"))
{
    CustEntryTest::addTabTitles(cn);
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_CUSTOMER_NO, "
                              "CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_FAMILY_KEY, CUBS_FAMILY_KBN, "
                              "CUBS_JPG_PATH, CUBS_LYRA_KEY) VALUES ('012', ") +
               key() + QStringLiteral(", 0, '001200000001', 'ｶﾄｳ ﾒｸﾞﾐ', '加藤　恵', 2, ") + key() +
               QStringLiteral(", 1, ") + jpgPath + QStringLiteral(", ") + lyraKey + QStringLiteral(")"));
}

void addExamination(Ado::Connection& cn, int history, const QString& picture)
{
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                              "GLS_INQ_NO, GLS_YOBI3) VALUES ('012', ") +
               key() + QStringLiteral(", ") + Ado::Sql::Integer(history) +
               QStringLiteral(", '2026/12/01', '0120000000009', ") +
               (picture.isEmpty() ? QStringLiteral("NULL") : Ado::Sql::Text(picture)) + QStringLiteral(")"));
}

void setParm(Ado::Connection& cn, int no, const QString& value)
{
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (") + Ado::Sql::Integer(no) +
               QStringLiteral(", 'p', ") + Ado::Sql::Text(value) + QStringLiteral(")"));
}

void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("JPG");
}

bool hourglass()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

QString boxesOf(const Platform::ScriptedMessageService& messages)
{
    QStringList all;
    for (const auto& m : messages.Shown())
        all << m.title + QLatin1Char('|') + (m.code.isEmpty() ? m.text : m.code);
    return all.join(QStringLiteral(" / "));
}

QWidget* topLevel(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The goods-picture component: names nothing, copies nothing.
class QuietGoodsPictures : public Outside::JasperC1 {
public:
    qint32 puf_GetJpgFile() override { return 0; }
    QString JpgPath() override { return {}; }
    void AddHistory(qint32) override {}
    void DeleteHistory(qint32) override {}
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override {}
    qint32 Show_List() override { return 1; }
    void ModifyJPGName() override {}
    qint32 CopyJpgFile() override { return 0; }
};

// The face-picture system: notes whether the hourglass showed as it was
// asked to show a picture.
class FaceShowNoted : public Outside::CLYRA_IF {
public:
    explicit FaceShowNoted(QList<bool>& waiting) : m_waiting(waiting) {}
    qint32 FaceFileOut(const QString&, qint32, QString&) override { return 0; }
    qint32 FaceShow(qint32, double) override
    {
        m_waiting << hourglass();
        return 1;
    }
    QString JournalCustID() override { return {}; }
    qint32 CustInfoUpdate(double) override { return 1; }
    qint32 ChangeCustID(double, double) override { return 1; }

private:
    QList<bool>& m_waiting;
};

// A re-order check that cannot run its check.
class BrokenReOrderCheck : public Outside::ReOrderCheck {
public:
    qint32 Check(double, qint32, qint16, qint16&) override
    {
        throw Platform::ComError(91, QStringLiteral("オブジェクト変数が設定されていません。"));
    }
};

} // namespace

class tst_CustEntrySteps : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        HistoryFormBase::setInputLockInterval(24 * 3600 * 1000);
    }
    void hourglassOverTheLongWork_data();
    void hourglassOverTheLongWork();
    void shownPictureIsSavedAsTheCustomers_data();
    void shownPictureIsSavedAsTheCustomers();
    void slipCheckOutOfReachIsReportedAndLeftOut_data() { ShopTest::addEngineRows(); }
    void slipCheckOutOfReachIsReportedAndLeftOut();
    void reOrderCheckReportsItsOwnError();
    void dialogsStandOverTheForm_data();
    void dialogsStandOverTheForm();
    void fixedLabelsOfTheDesign();
};

// Each long piece of work shows the hourglass while it runs, and the form
// shows the normal pointer once it is done.
void tst_CustEntrySteps::hourglassOverTheLongWork_data()
{
    QTest::addColumn<QString>("work");
    for (const char* work : {"GetCustomer", "Form_Load", "prs_Update", "prs_Delete", "prs_Fase"})
        QTest::newRow(work) << QString::fromLatin1(work);
}

void tst_CustEntrySteps::hourglassOverTheLongWork()
{
    QFETCH(QString, work);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    QTemporaryDir root;
    settings.set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    // A customer with his own face picture, known to the face-picture
    // system (key 09 shows it).
    addCustomer(cn, QStringLiteral("'202611\\1200000001_000'"), QStringLiteral("'555'"));
    writeFile(root.filePath(QStringLiteral("Dat/JPG/202611/1200000001_000.JPG")));
    setParm(cn, 1220, QStringLiteral("1"));
    QList<bool> waiting;
    Outside::ScopedRegistration<Outside::CLYRA_IF> face(Outside::kCLYRA_IF,
                                                        [&] { return std::make_shared<FaceShowNoted>(waiting); });
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.setGetCustomerProbe([&] {
        if (work == QLatin1String("GetCustomer"))
            waiting << hourglass();
    });
    entry.Form()->setStepProbe([&](const QString& procedure) {
        if (procedure == work)
            waiting << hourglass();
    });
    const qint32 kind = work == QLatin1String("prs_Delete") ? kbn_Delete : kbn_Sairai;
    entry.ShowForm(kStore, QString::number(kKey), kind, emMeiboYobi, QString());
    QCOMPARE(entry.ret(), 0);
    FormDriver d(entry.Form());
    QVERIFY(!QApplication::overrideCursor());
    if (work == QLatin1String("prs_Update")) {
        d.fkey(1);
    } else if (work == QLatin1String("prs_Delete")) {
        d.fkey(3);
    } else if (work == QLatin1String("prs_Fase")) {
        QCOMPARE(entry.Form()->keyBar()->ButtonCaption(9), QStringLiteral("09 素顔"));
        d.fkey(9);
    }
    d.settle();
    QVERIFY2(messages.Codes().isEmpty() || work == QLatin1String("prs_Delete"), qPrintable(boxesOf(messages)));
    QCOMPARE(waiting, QList<bool>{true});
    QVERIFY(!QApplication::overrideCursor());
    if (work == QLatin1String("prs_Update") || work == QLatin1String("prs_Delete"))
        QCOMPARE(ends.size(), 1);
    else
        d.fkey(12);
}

// With goods pictures on, the picture of the customer's newest examination
// that the form shows is the customer's picture once saved; where the form
// shows no picture, the customer's picture stays as it was.
void tst_CustEntrySteps::shownPictureIsSavedAsTheCustomers_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("saved");
    for (const QString& engine : ShopTest::engines()) {
        QTest::newRow(qPrintable(engine + QStringLiteral(": shown, none before")))
            << engine << true << QString() << QStringLiteral("202612\\1200000001_001");
        QTest::newRow(qPrintable(engine + QStringLiteral(": shown, another before")))
            << engine << true << QStringLiteral("202611\\1200000001_000") << QStringLiteral("202612\\1200000001_001");
        QTest::newRow(qPrintable(engine + QStringLiteral(": none shown")))
            << engine << false << QStringLiteral("202611\\1200000001_000") << QStringLiteral("202611\\1200000001_000");
    }
}

void tst_CustEntrySteps::shownPictureIsSavedAsTheCustomers()
{
    SHOP_TEST_DB(db);
    QFETCH(bool, fileThere);
    QFETCH(QString, stored);
    QFETCH(QString, saved);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    QTemporaryDir root;
    settings.set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    setParm(cn, 1280, QStringLiteral("1"));
    addCustomer(cn, stored.isEmpty() ? QStringLiteral("NULL") : Ado::Sql::Text(stored));
    addExamination(cn, 1, QStringLiteral("202612\\1200000001_001"));
    addExamination(cn, 2, QString());
    if (fileThere)
        writeFile(root.filePath(QStringLiteral("Dat/JPG/202612/1200000001_001.JPG")));
    Outside::ScopedRegistration<Outside::JasperC1> goods(Outside::kJasperC1,
                                                         [] { return std::make_shared<QuietGoodsPictures>(); });
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(kStore, QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    QCOMPARE(entry.Form()->pictureTag(), fileThere ? QStringLiteral("202612\\1200000001_001") : QString());
    d.fkey(1);
    d.settle();
    QVERIFY2(messages.Count() == 0, qPrintable(boxesOf(messages)));
    QCOMPARE(ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_JPG_PATH FROM CBASE WHERE CUBS_UNIQUE_KEY = ") + key()), saved);
}

// The hearing-aid slip check whose database cannot be reached as the form is
// made: its box, under the form's creation, and registration goes on
// without it: a customer is opened, changed and saved.
void tst_CustEntrySteps::slipCheckOutOfReachIsReportedAndLeftOut()
{
    SHOP_TEST_DB(db);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    QTemporaryDir dir;
    const QString gone = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("gone/shop.db"));
    QString failure;
    try {
        CustEntryC4 check(gone, QString());
    } catch (const Platform::ComError& e) {
        failure = QStringLiteral("%1 : %2").arg(e.Number()).arg(e.Description());
    }
    QVERIFY(!failure.isEmpty());
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()), gone);
    QCOMPARE(boxesOf(messages), QStringLiteral("CustEntryF1:Form_Initialize Event|") + failure);
    QVERIFY(entry.Form());
    QVERIFY(entry.START_FLG());
    QVERIFY(!entry.Module().puob_HochoCheck);
    messages.Clear();
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    entry.ShowForm(kStore, QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(entry.ret(), 0);
    FormDriver d(entry.Form());
    QVERIFY(entry.Form()->isVisible());
    d.focus(QStringLiteral("txt_Remarks"));
    d.type(QStringLiteral("補聴器なし"));
    d.fkey(1);
    d.settle();
    QVERIFY2(messages.Count() == 0, qPrintable(boxesOf(messages)));
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.first().at(0).toInt(), 0);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_REMARKS FROM CBASE WHERE CUBS_UNIQUE_KEY = ") + key()),
             QStringLiteral("補聴器なし"));
}

// A re-order check that fails as the eyeglass history asks it shows its own
// box and answers 0, so the history offers "04 再手配".
void tst_CustEntrySteps::reOrderCheckReportsItsOwnError()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Ado::Connection& cn = db->connection();
    addCustomer(cn);
    addExamination(cn, 1, QString());
    setParm(cn, 1070, QStringLiteral("1"));
    Outside::ScopedRegistration<Outside::ReOrderCheck> checker(Outside::kReOrderCheck,
                                                              [] { return std::make_shared<BrokenReOrderCheck>(); });
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(kStore, QString::number(kKey), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(entry.Form());
    auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    d.settle();
    QWidget* f6 = topLevel(QStringLiteral("CustEntryF6"));
    QVERIFY(f6);
    QMetaObject::invokeMethod(f6->findChild<QTimer*>(QStringLiteral("Timer1")), "timeout");
    FormDriver g(f6, false);
    g.settle();
    QVERIFY(!messages.Shown().isEmpty());
    QCOMPARE(messages.Shown().first().title, QStringLiteral("CustEntryF6:puf_JudgReOrder Function"));
    QCOMPARE(messages.Shown().first().text, QStringLiteral("91 : オブジェクト変数が設定されていません。"));
    for (const auto& m : messages.Shown())
        QCOMPARE(m.title, QStringLiteral("CustEntryF6:puf_JudgReOrder Function"));
    // Into the prescription and out again: the keys of the page come back.
    g.focus(QStringLiteral("grd_Dosu"));
    g.settle();
    g.focus(QStringLiteral("txt_Remarks"));
    g.settle();
    auto* keys = f6->findChild<Platform::FuncKeyBar*>();
    QCOMPARE(keys->ButtonCaption(4), QStringLiteral("04 再手配"));
    QVERIFY(keys->ButtonEnabled(4));
    f6->close();
}

// The totals "累計" (key 05), the campaign flags "企画No" (key 06) and the
// list of the customers of the same name (Enter in the kana name of a new
// customer) open centred over the customer form, as the message boxes do.
void tst_CustEntrySteps::dialogsStandOverTheForm_data()
{
    QTest::addColumn<int>("fkey");  // 0: Enter in the kana name
    QTest::addColumn<QString>("dialog");
    QTest::newRow("05 累計") << 5 << QStringLiteral("CustEntryF4");
    QTest::newRow("06 企画") << 6 << QStringLiteral("CustEntryF5");
    QTest::newRow("same name") << 0 << QStringLiteral("CustLookupF1");
}

void tst_CustEntrySteps::dialogsStandOverTheForm()
{
    QFETCH(int, fkey);
    QFETCH(QString, dialog);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    addCustomer(db->connection());
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    // The programs fit every window they show into the screen.
    static bool fitting = false;
    if (!fitting) {
        Platform::InstallWindowFit(qApp);
        fitting = true;
    }
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    entry.ShowForm(kStore, fkey == 0 ? QStringLiteral("0") : QString::number(kKey), fkey == 0 ? kbn_Sinki : kbn_Sairai,
                   emMeiboYobi, QString());
    CustEntryF1* form = entry.Form();
    FormDriver d(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QRect frame = form->frameGeometry();
    QRect shown;
    QString name;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        poll.stop();
        name = w->objectName();
        shown = w->frameGeometry();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    poll.start(5);
    if (fkey == 0) {
        d.focus(QStringLiteral("txt_KanaNM"));
        d.type(QStringLiteral("ｶﾄｳ ﾒｸﾞﾐ"));
        d.enter();
    } else {
        d.fkey(fkey);
    }
    d.settle();
    QCOMPARE(name, dialog);
    QVERIFY2((shown.center() - frame.center()).manhattanLength() <= 8,
             qPrintable(QStringLiteral("dialog at %1,%2 %3x%4, form at %5,%6 %7x%8")
                            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    d.fkey(12);
}

// The two fixed labels of the design stand on the form under their names
// and show nothing of their own.
void tst_CustEntrySteps::fixedLabelsOfTheDesign()
{
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString());
    Platform::ScriptedMessageService messages;
    CustEntryC1 entry(db->connectionString(), std::make_unique<Outside::RecordLock>(db->connectionString()));
    for (const char* name : {"lbl_Yellow", "Label1"}) {
        auto* label = entry.Form()->findChild<QLabel*>(QLatin1String(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString());
    }
}

QTEST_MAIN(tst_CustEntrySteps)
#include "tst_custentrysteps.moc"
