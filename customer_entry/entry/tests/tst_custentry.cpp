// Customer registration as a clerk uses it, on both engines: a new customer
// typed into the form and saved with "01 更新", reopened as a revisit,
// edited and saved, opened for reference and deleted, with the CBASE row,
// the numbering row and the messages checked at each step; the row lock
// against a second terminal; saves that fail part-way; the key bar of each
// mode.

#include "CustEntryC1.h"
#include "CustEntryC2.h"
#include "CustEntryC3.h"
#include "CustEntryC4.h"
#include "CustEntryF1.h"
#include "CustEntryF4.h"
#include "CustEntryF5.h"
#include "CustEntryRecords.h"
#include "CustEntryU1.h"
#include "CustomerLinks.h"
#include "CustomerLists.h"
#include "CustUniqueKey.h"
#include "Factory.h"
#include "OlivineC1.h"
#include "CustLookupF1.h"
#include "CustSalesU1.h"
#include "HearingLogF1.h"
#include "InputFieldU3.h"
#include "InputFieldU4.h"
#include "MaskEdit.h"
#include "ReferrersF1.h"

#include "Ado.h"
#include "Clock.h"
#include "FormDriver.h"
#include "FuncKeyBar.h"
#include "MasterLib.h"
#include "FlexGrid.h"
#include "ModalBoxMessages.h"
#include "OleColor.h"
#include "PropertyBag.h"
#include "QtPickList.h"
#include "RecordLock.h"
#include "ScriptedMessageService.h"
#include "ShopSchema.h"
#include "Sjis.h"
#include "SysCommon.h"
#include "SqlValue.h"
#include "TestDb.h"
#include "Unmakeable.h"
#include "PickFirstOfTheName.h"
#include "TabTitles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QLabel>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace CustEntryLib;
using Platform::Testing::FormDriver;

namespace {

// The slip side as a test sets it: every slip records the same number.
class SlipNumberDouble : public SlipCustomerNumber {
public:
    explicit SlipNumberDouble(QString number) : number(std::move(number)) {}
    QString CustomerNo(const QString& storeCd, const QString& denpyoNo) const override
    {
        asked << storeCd + QLatin1Char('/') + denpyoNo;
        return number;
    }
    QString number;
    mutable QStringList asked;
};

// A history screen that answers as the test tells it.
class HistoryDouble : public HistoryScreen {
public:
    explicit HistoryDouble(int tab) : tab(tab) {}
    void Show(CustEntryF1* parentForm) override { shownOver = parentForm; }
    qint16 FormReturnValue() const override { return answer; }
    void close(qint16 value)
    {
        answer = value;
        emit Unload();
    }
    int tab;
    qint16 answer = 11;
    CustEntryF1* shownOver = nullptr;
};

const QString kStore = QStringLiteral("012");
const qint64 kFirstKey = 1200000001;

// One row of a statement as "a|b|c".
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

// The contact kinds' master: home, work and family home, 2 the default.
void contactKinds(Ado::Connection& cn)
{
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI, H_DEFAULT_CD) VALUES "
                              "(5, '連絡区分', 1, 0, 2)"));
    for (const char* r : {"(5, 1, '自宅')", "(5, 2, '勤務先')", "(5, 3, '実家')"})
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES ") +
                   QString::fromUtf8(r));
}

// The remark stored for customer 101, which the saves below type.
QString remarkOf101(Ado::Connection& cn)
{
    return row(cn, QStringLiteral("SELECT CUBS_REMARKS FROM CBASE WHERE CUBS_UNIQUE_KEY = 101"));
}

// Types a remark and saves with key 01, the boxes before it forgotten.
void saveRemark(FormDriver& d, Platform::ScriptedMessageService& messages)
{
    d.focus(QStringLiteral("txt_Remarks"));
    d.type(QStringLiteral("再来店"));
    messages.Clear();
    d.fkey(1);
    d.settle();
}

QString base(Ado::Connection& cn, qint64 key)
{
    return row(cn, QStringLiteral("SELECT CUBS_STORE_NO, CUBS_CUSTOMER_NO, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX, "
                                  "CUBS_BIRTH_DT, CUBS_HOME_TEL, CUBS_TELKEY, CUBS_MAILNO, CUBS_ADDRESS1, "
                                  "CUBS_ADDRESS2, CUBS_AREA_CD, CUBS_FAMILY_KEY, CUBS_REMARKS, CUBS_DATA_FLG "
                                  "FROM CBASE WHERE CUBS_UNIQUE_KEY = ") +
                   Ado::Sql::Integer(key));
}

QString counters(Ado::Connection& cn)
{
    return row(cn, QStringLiteral("SELECT MANAGE_NEW_UNIQUE_KEY, MANAGE_NEW_CUSTOMER_NO FROM CMANAGE WHERE "
                                  "MANAGE_STORE_NO = '012'"));
}

Outside::RecordLock::Owner terminal(const QString& name, qint64 pid)
{
    // Another computer: its locks are never taken for stale here.
    Outside::RecordLock::Owner o = Outside::RecordLock::CurrentOwner();
    o.terminal = name;
    o.host = name + QStringLiteral("-PC");
    o.pid = pid;
    return o;
}

// The screens of one terminal, with the postal data of the test.
// Runs `answer` on the dialog of type T once the form has opened it
// modally (the form waits in the dialog until it closes).
template <class T> class WhenModal {
public:
    explicit WhenModal(std::function<void(T*)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w)
                return;
            m_poll.stop();
            m_seen = true;
            m_answer(w);
        });
        m_poll.start(5);
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(T*)> m_answer;
    QTimer m_poll;
    bool m_seen = false;
};

// What the address choice opened with, and whether the clerk's steps left
// it open.
struct AddressChoiceSeen {
    bool opened = false;
    QString openedOn;     // its search line
    QStringList listed;   // the addresses it lists
    bool leftOpen = false;
};

// The clerk in the address choice: notes what it opened with, then does
// each step in its search line: "<Down>", "<Return>" and "<Escape>" are
// keys, anything else is text the input method commits.
void answerAddressChoice(QDialog* w, const QStringList& steps, AddressChoiceSeen& seen)
{
    auto* find = w->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("lstAddress"));
    seen.opened = w->objectName() == QLatin1String("OlivineF1") && find && list;
    if (!seen.opened) {
        w->reject();
        return;
    }
    seen.openedOn = find->text();
    for (int i = 0; i < list->count(); ++i)
        seen.listed << list->item(i)->text();
    const QHash<QString, Qt::Key> keys = {{QStringLiteral("<Down>"), Qt::Key_Down},
                                          {QStringLiteral("<Return>"), Qt::Key_Return},
                                          {QStringLiteral("<Escape>"), Qt::Key_Escape}};
    for (const QString& step : steps) {
        if (keys.contains(step)) {
            QTest::keyClick(find, keys.value(step));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(step);
            QApplication::sendEvent(find, &commit);
        }
    }
    if (w->isVisible()) {
        seen.leftOpen = true;
        w->reject();
    }
}

QString labelText(QWidget* w, const QString& name)
{
    auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// The order data of one history kind: notes what each customer save hands
// it and answers as it is told.
class OrderData : public Outside::HistoryOrderObj {
public:
    OrderData(QStringList& calls, const qint32& answer) : m_calls(calls), m_answer(answer) {}
    bool Blocked() override { return false; }
    qint16 Fetch(qint16) override { return 2; }
    QString Cylinder(int) const override { return {}; }
    QString Axis(int) const override { return {}; }
    QString Addition(int) const override { return {}; }
    QString BaseCurve(int) const override { return {}; }
    QString Power(int) const override { return {}; }
    QString Size(int) const override { return {}; }
    qint32 SaveOrder() override
    {
        const bool inSave = DBConnection && DBConnection->InTransaction();
        m_calls << QStringLiteral("%1 %2/%3 %4")
                       .arg(QString::number(HistoryNo), StoreCode, QString::number(qint64(CustomerKey)),
                            inSave ? QStringLiteral("in") : QStringLiteral("out"));
        return m_answer;
    }

private:
    QStringList& m_calls;
    const qint32& m_answer;
};

// The face-picture system: notes each picture asked for and answers from
// a queue (1 when empty); a picture answered 1 is written where asked.
class FacePictures : public Outside::CLYRA_IF {
public:
    explicit FacePictures(QStringList& calls, QList<qint32>& answers) : m_calls(calls), m_answers(answers) {}
    qint32 FaceFileOut(const QString& slip, qint32 kind, QString& path) override
    {
        m_calls << QStringLiteral("%1 %2 %3").arg(slip).arg(kind).arg(QFileInfo(path).fileName());
        const qint32 answer = m_answers.isEmpty() ? 1 : m_answers.takeFirst();
        QFile f(path);
        if (answer == 1 && f.open(QIODevice::WriteOnly))
            f.write("JPG");
        return answer;
    }
    qint32 FaceShow(qint32, double) override { return 1; }
    QString JournalCustID() override { return {}; }
    qint32 CustInfoUpdate(double) override { return 1; }
    qint32 ChangeCustID(double, double) override { return 1; }

private:
    QStringList& m_calls;
    QList<qint32>& m_answers;
};

// The goods-picture component at the save: notes each call and answers
// the picture copy as the test tells it.
class SavePictures : public Outside::JasperC1 {
public:
    SavePictures(QStringList& calls, const qint32& copyAnswer) : m_calls(calls), m_copyAnswer(copyAnswer) {}
    qint32 puf_GetJpgFile() override { return 0; }
    QString JpgPath() override { return {}; }
    void AddHistory(qint32) override {}
    void DeleteHistory(qint32) override {}
    qint32 CountImportFile() override { return 0; }
    void ClearHistory() override {}
    qint32 Show_List() override { return 1; }
    void ModifyJPGName() override
    {
        const bool inSave = CustBase && CustBase->DBCon() && CustBase->DBCon()->InTransaction();
        m_calls << (inSave ? QStringLiteral("modify in") : QStringLiteral("modify out"));
    }
    qint32 CopyJpgFile() override
    {
        m_calls << QStringLiteral("copy");
        return m_copyAnswer;
    }

private:
    QStringList& m_calls;
    const qint32& m_copyAnswer;
};

struct Terminal {
    Terminal(const ShopTest::TestDb& db, const QString& postal, const QString& name = QStringLiteral("T1"))
        : entry(db.connectionString(), std::make_unique<Outside::RecordLock>(
                                           db.connectionString(), name == QLatin1String("T1")
                                                                      ? Outside::RecordLock::CurrentOwner()
                                                                      : terminal(name, 999999)))
        , ends(&entry, &CustEntryC1::ShowFormEnd)
    {
        entry.Form()->setPostal(std::make_unique<OlivineC1>(postal));
    }
    CustEntryF1* form() const { return entry.Form(); }
    CustEntryC1 entry;
    QSignalSpy ends;
};

// The form's history screens as doubles; `history` is the one opened last.
void historyDoubles(Terminal& t, HistoryDouble*& history)
{
    t.form()->setHistoryScreens([&history](int tab, CustEntryH1&) {
        auto h = std::make_unique<HistoryDouble>(tab);
        history = h.get();
        return std::unique_ptr<HistoryScreen>(std::move(h));
    });
}

} // namespace

class tst_CustEntry : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void registerReviseReferenceDelete_data() { ShopTest::addEngineRows(); }
    void registerReviseReferenceDelete();
    void lockExcludesASecondTerminal_data() { ShopTest::addEngineRows(); }
    void lockExcludesASecondTerminal();
    void parametersThatCannotBeReadOpenNoCustomer();
    void failedSavesWriteNothing_data() { ShopTest::addEngineRows(); }
    void failedSavesWriteNothing();
    void orderDataLearnsTheSavedCustomer_data() { ShopTest::addEngineRows(); }
    void orderDataLearnsTheSavedCustomer();
    void deletionRefusedWithoutReferrerCheck_data() { ShopTest::addEngineRows(); }
    void deletionRefusedWithoutReferrerCheck();
    void familyMemberSavedWithTheCustomer_data() { ShopTest::addEngineRows(); }
    void familyMemberSavedWithTheCustomer();
    void lookUpKeyFillsCodes();
    void sameNamePickSwitchesToThatCustomer();
    void historyTabsHandOver();
    void picturesGoWithTheSave();
    void keyBarOfEachMode();
    void totalsOfThePurchases();
    void campaignFlagsGoWithTheSave_data() { ShopTest::addEngineRows(); }
    void campaignFlagsGoWithTheSave();
    void hearingAidSlipNumberIsQuoted_data() { ShopTest::addEngineRows(); }
    void hearingAidSlipNumberIsQuoted();
    void familyAndReferralList_data() { ShopTest::addEngineRows(); }
    void familyAndReferralList();
    void choiceItemsOfTheSecondPage_data() { ShopTest::addEngineRows(); }
    void choiceItemsOfTheSecondPage();
    void pageKeysLeaveTheChoiceItemsForTheTabs_data();
    void pageKeysLeaveTheChoiceItemsForTheTabs();
    void previousVisitDateKeptInAFreeItem();
    void customerNumberFromBirthdayAndSex_data() { ShopTest::addEngineRows(); }
    void customerNumberFromBirthdayAndSex();
    void hearingAidKeyOpensTheHistoryWindow();
    void hardCopyPrintsTheScreen();
    void freeItemsTakeWhatTheirKindShows();
    void purchaseTitlesCutToFourBytes();
    void slipCustomerNumberOffered();
    void longImpressionsSaved_data() { ShopTest::addEngineRows(); }
    void longImpressionsSaved();
    void kanaCheckedOnLeaving();
    void clickAfterARefusedLeaveDoesNothing_data();
    void clickAfterARefusedLeaveDoesNothing();
    void definitionsThatCannotBeReadLeaveTheItemsAsDesigned_data() { ShopTest::addEngineRows(); }
    void definitionsThatCannotBeReadLeaveTheItemsAsDesigned();
    void savedAfterTheServerEndedTheConnections_data() { ShopTest::addEngineRows(); }
    void savedAfterTheServerEndedTheConnections();
    void remarksRefuseBytesPastTheLimit();
    void lenByteCountsShiftJisBytes();
    void picturesOfTheSaveThroughTheirSystems_data() { ShopTest::addEngineRows(); }
    void picturesOfTheSaveThroughTheirSystems();
    void exitAsksWhileTheCustomerCanChange_data();
    void exitAsksWhileTheCustomerCanChange();
    void listKeyGoesBackToTheList_data();
    void listKeyGoesBackToTheList();
    void birthdayKeptInFreeItemThree_data() { ShopTest::addEngineRows(); }
    void birthdayKeptInFreeItemThree();
    void contactKindStartsAtItsDefault();
    void impressionsHoldAtMost8000Bytes_data() { ShopTest::addEngineRows(); }
    void impressionsHoldAtMost8000Bytes();
    void byteLimitCountsTheWholeText();
    void impressionsArrivingOtherwise();
    void impressionsKeepTheirLines_data() { ShopTest::addEngineRows(); }
    void impressionsKeepTheirLines();
    void impressionsNoticeBlinksOrStays();
    void familyNeedsABlankInTheKanjiName();
    void purchaseTitleClickMarksItsBox_data();
    void purchaseTitleClickMarksItsBox();
    void unknownRelationCodeKeptAsFourDigits();
    void storedMemberKeepsHisFamily_data() { ShopTest::addEngineRows(); }
    void storedMemberKeepsHisFamily();
    void pageEditsGivenUpAfterAHistory_data() { ShopTest::addEngineRows(); }
    void pageEditsGivenUpAfterAHistory();
    void purchaseBoxLightGreyAfterTheFocus();
    void freeItemsShownByKind_data();
    void freeItemsShownByKind();
    void freeItemsKeepWhatTheirColumnsHold_data() { ShopTest::addEngineRows(); }
    void freeItemsKeepWhatTheirColumnsHold();
    void textArrivingOtherwiseMeetsTheFields_data() { ShopTest::addEngineRows(); }
    void textArrivingOtherwiseMeetsTheFields();
    void kanjiConversionGivesTheKana();
    void choiceItemKeepsItsLook();
    void freeDateKeptOnEverySave_data() { ShopTest::addEngineRows(); }
    void freeDateKeptOnEverySave();
    void baseDatesKeptOnEverySave_data();
    void baseDatesKeptOnEverySave();
    void runningTotalKeepsToItsColumn_data() { ShopTest::addEngineRows(); }
    void runningTotalKeepsToItsColumn();
    void fullWidthPostalCodeTakenAsDigits_data() { ShopTest::addEngineRows(); }
    void fullWidthPostalCodeTakenAsDigits();
    void postalCodeTakesWhatTypingGives_data() { ShopTest::addEngineRows(); }
    void postalCodeTakesWhatTypingGives();
    void postalCodeEnterFillsAnEmptyAddress_data();
    void postalCodeEnterFillsAnEmptyAddress();
    void keyFourChoosesTheAddress_data();
    void keyFourChoosesTheAddress();
    void enterInTheAddressBlock_data();
    void enterInTheAddressBlock();
    void errorBoxesNameTheirProcedure();
    void showFormFailureClosesTheForm_data();
    void showFormFailureClosesTheForm();
    void sameNameListThatCannotBeMadeFailsTheStart_data();
    void sameNameListThatCannotBeMadeFailsTheStart();
    void lostSessionInTheSaveToldOnce();
    void faceLinkMadeAtTheStart();
    void faceKeyWhoseLinkCannotBeMade_data();
    void faceKeyWhoseLinkCannotBeMade();
    void facePicturesOfTheSaveThatCannotBeMade_data();
    void facePicturesOfTheSaveThatCannotBeMade();
    void goodsPicturesOfTheSaveThatCannotBeMade_data();
    void goodsPicturesOfTheSaveThatCannotBeMade();
    void lockOutOfReachIsNoOtherTerminal_data();
    void lockOutOfReachIsNoOtherTerminal();
    void enterOnTheTabsLeadsIntoThePage_data();
    void enterOnTheTabsLeadsIntoThePage();
    void impressionsPageOfEachMode_data();
    void impressionsPageOfEachMode();
    void historyAnsweringItsOwnTabOrNoTab_data();
    void historyAnsweringItsOwnTabOrNoTab();
    void pageKeysInTheBirthdayLeadToTheTabs_data();
    void pageKeysInTheBirthdayLeadToTheTabs();
    void nameLabelsFollowBothNames();
    void exitOnAnotherPageDropsTheWorkPictures_data();
    void exitOnAnotherPageDropsTheWorkPictures();
    void fieldsSelectTheirWholeTextOnAClick();
    void salesLinesOnEachHistoryInLightGrey_data();
    void salesLinesOnEachHistoryInLightGrey();
    void activationAfterTheFormsOwnDialogsOnly_data();
    void activationAfterTheFormsOwnDialogsOnly();
    void restoredFromTheTaskBarTheFieldStays_data();
    void restoredFromTheTaskBarTheFieldStays();
    void choiceItemsLeftOnBothSides();
    void choiceNameStaysLitWhileAWindowIsInFront_data();
    void choiceNameStaysLitWhileAWindowIsInFront();
    void campaignNameStaysLitWhileAnotherProgramIsInFront();
    void wheelTurnsOnlyTheListTheClerkIsIn_data();
    void wheelTurnsOnlyTheListTheClerkIsIn();

private:
    void prepare(ShopTest::TestDb& db);
    // Registers a new customer through the form as a clerk types it.
    void typeNewCustomer(Terminal& t, const QString& kana, const QString& kanji);

    QTemporaryDir m_dir;
    QString m_postal;
    std::unique_ptr<ShopTest::TestSettings> m_settings;
};

void tst_CustEntry::initTestCase()
{
    m_postal = m_dir.filePath(QStringLiteral("zip.tsv"));
    QFile f(m_postal);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("# postal code, area, parts\n"
                           "1000001\t12\t東京都千代田区\t千代田\t１－１\n"
                           "5300001\t40\t大阪府大阪市北区梅田一丁目二丁目三丁目四丁目\t大阪駅前第一ビル\t"
                           "十二階千二百十一号室\n"
                           "6048101\t60\t京都府京都市中京区烏丸通御池上ル二条殿町東入ル\t"
                           "西洞院通四条上ル蟷螂山町大字東洞院東入ル\t烏丸ビル\n"
                           "6048102\t61\t京都府京都市上京区今出川通烏丸東入ル相国寺門前町\t"
                           "新町通六角下ル六角町三条西入ル北側二筋目南入ル東側\tロイヤルマンション四条烏丸第二別館千五百号室\n")
                .toUtf8());
    Common::Clock::Set(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
}

void tst_CustEntry::prepare(ShopTest::TestDb& db)
{
    m_settings.reset();
    m_settings = std::make_unique<ShopTest::TestSettings>(db.connectionString(), db.connectionString());
    Ado::Connection& cn = db.connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (33, 12, '千代田地区')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (11, 1, 'メガネ')"));
    CustEntryTest::addTabTitles(cn);
}

void tst_CustEntry::typeNewCustomer(Terminal& t, const QString& kana, const QString& kanji)
{
    FormDriver d(t.form());
    // The chart number comes first; Enter leads on to the kana name.
    QVERIFY(d.hasFocus(QStringLiteral("txt_KaruteNo")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_KanaNM")));
    d.type(kana);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_KanjiNM")));
    d.commit(kanji);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Sex")));
    d.key(Qt::Key_Down);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Birthday")));
    d.key(Qt::Key_Down);                         // 平成
    d.enter();
    d.type(QStringLiteral("020304"));            // 平成2年3月4日
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Tel_1")));
    d.type(QStringLiteral("03-1234-5678"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Tel_2")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Tel_3")));
    d.enter();
    // Without a contact phone the contact kind and remarks are not offered.
    QVERIFY(d.hasFocus(QStringLiteral("txt_Email")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_ZipCD")));
    d.type(QStringLiteral("1000001"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_Address_1")), QStringLiteral("東京都千代田区千代田１－１"));
    QCOMPARE(d.text(QStringLiteral("ocx_TikuCD")), QStringLiteral("12"));
    QCOMPARE(d.text(QStringLiteral("lbl_TikuNM")), QStringLiteral("千代田地区"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_Address_1")));
    d.fkey(1);
    d.settle();
}

void tst_CustEntry::registerReviseReferenceDelete()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    QVERIFY(t.entry.START_FLG());

    // A new customer.
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    QCOMPARE(t.entry.ret(), 0);
    QVERIFY(t.form()->isVisible());
    QCOMPARE(t.form()->findChild<Platform::FuncKeyBar*>(QStringLiteral("ocx_FuncKeyBar")), t.form()->keyBar());
    QCOMPARE(t.form()->keyBar()->gyoumu(), QStringLiteral("顧客登録（新規）"));
    typeNewCustomer(t, QStringLiteral("ﾔﾏﾀﾞ  ﾀﾛｳ"), QStringLiteral("山田　太郎"));
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 0);
    QVERIFY(!t.form()->isVisible());
    QCOMPARE(base(cn, kFirstKey),
             QStringLiteral("012|001200000001|ﾔﾏﾀﾞ ﾀﾛｳ|山田　太郎|1|1990/03/04|03-1234-5678|5678|1000001|"
                            "東京都千代田区千代田１－１||12|1200000001||0"));
    QCOMPARE(counters(cn), QStringLiteral("1200000002|1200000002"));
    QCOMPARE(db->count(QStringLiteral("CMENTE_T")), 1L);
    // A free item that the screen does not show (no definitions) must
    // survive the saves.
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_1 = 123 WHERE CUBS_UNIQUE_KEY = 1200000001"));

    // Revisit: the row is locked while the form is open.
    Outside::RecordLock other(db->connectionString(), terminal(QStringLiteral("T2"), 999998));
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(t.entry.ret(), 0);
    QCOMPARE(t.entry.UNIQUE_KEY(), double(kFirstKey));
    QVERIFY(!other.Holder(QStringLiteral("CBASE"), QStringLiteral("1200000001")).isEmpty());
    {
        FormDriver d(t.form());
        QCOMPARE(t.form()->keyBar()->gyoumu(), QStringLiteral("顧客登録（再来）"));
        QCOMPARE(d.text(QStringLiteral("txt_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
        QCOMPARE(d.text(QStringLiteral("lbl_KanjiNM")), QStringLiteral("山田　太郎  様"));
        QCOMPARE(d.text(QStringLiteral("txt_CustomNO")), QStringLiteral("001200000001"));
        d.focus(QStringLiteral("txt_Remarks"));
        d.commit(QStringLiteral("遠近両用を希望"));
        d.focus(QStringLiteral("txt_Tel_1"));
        d.key(Qt::Key_End);
        d.key(Qt::Key_Backspace);
        d.type(QStringLiteral("9"));
        d.enter();
        d.fkey(1);
        d.settle();
    }
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 0);
    QCOMPARE(base(cn, kFirstKey),
             QStringLiteral("012|001200000001|ﾔﾏﾀﾞ ﾀﾛｳ|山田　太郎|1|1990/03/04|03-1234-5679|5679|1000001|"
                            "東京都千代田区千代田１－１||12|1200000001|遠近両用を希望|0"));
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_FREE_1 FROM CBASE WHERE CUBS_UNIQUE_KEY = 1200000001")),
             QStringLiteral("123"));
    QVERIFY(other.Holder(QStringLiteral("CBASE"), QStringLiteral("1200000001")).isEmpty());
    QCOMPARE(counters(cn), QStringLiteral("1200000002|1200000002"));

    // Reference: read only, nothing locked; "12 終了" closes with 2.
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sansyo, emMeiboYobi, QString());
    QCOMPARE(t.entry.ret(), 0);
    QVERIFY(other.Holder(QStringLiteral("CBASE"), QStringLiteral("1200000001")).isEmpty());
    {
        FormDriver d(t.form());
        QCOMPARE(d.text(QStringLiteral("txt_Remarks")), QStringLiteral("遠近両用を希望"));
        QVERIFY(!d.child(QStringLiteral("fra_Base"))->isEnabled());
        QVERIFY(!t.form()->keyBar()->ButtonEnabled(1));
        QCOMPARE(t.form()->keyBar()->ButtonCaption(12), QStringLiteral("12 終了"));
        d.fkey(12);
        d.settle();
    }
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 2);

    // Deletion after the question; the row is marked deleted.
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Delete, emMeiboYobi, QString());
    QCOMPARE(t.entry.ret(), 0);
    {
        FormDriver d(t.form());
        QCOMPARE(t.form()->keyBar()->ButtonCaption(3), QStringLiteral("03 削除"));
        messages.QueueAnswer(Platform::vbNo);
        d.fkey(3);
        QCOMPARE(messages.Codes().last(), QStringLiteral("22001"));
        QCOMPARE(t.ends.size(), 0);
        messages.QueueAnswer(Platform::vbYes);
        d.fkey(3);
        d.settle();
    }
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 0);
    QVERIFY(base(cn, kFirstKey).endsWith(QLatin1String("|2")));
    QVERIFY(other.Holder(QStringLiteral("CBASE"), QStringLiteral("1200000001")).isEmpty());

    // A deleted customer is no longer there to open.
    messages.Clear();
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(t.entry.ret(), -1);
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("21003")});
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(!t.form()->isVisible());
    // The row locked for the read is free again.
    QVERIFY(other.Holder(QStringLiteral("CBASE"), QStringLiteral("1200000001")).isEmpty());
}

// The system parameters cannot be read as a customer is opened: the
// customer object is not made, the clerk is shown why under the opening's
// name, and no form opens. Readable again, the registration opens.
void tst_CustEntry::parametersThatCannotBeReadOpenNoCustomer()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    QVERIFY(t.entry.START_FLG());
    const QString cause = QStringLiteral("オブジェクト名 'GSYSPARM' が無効です。");
    {
        struct Unreadable : SysCommon::SysCommonC2 {
            explicit Unreadable(const QString& cause) : SysCommonC2(QString()), m_cause(cause) {}
            int GetSysParm(qint16) override
            {
                m_lastError = Platform::ComError(Platform::errDatabase, m_cause, QStringLiteral("SysCommon.SysCommonC2"));
                return -1;
            }
            QString m_cause;
        };
        Outside::ScopedRegistration<SysCommon::SysCommonC2> unreadable(
            QStringLiteral("SysCommon.SysCommonC2"), [&] { return std::make_shared<Unreadable>(cause); });
        t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
        QCOMPARE(t.entry.ret(), -1);
        QVERIFY(!t.form()->isVisible());
        QCOMPARE(t.ends.size(), 0);
        QCOMPARE(messages.Count(), 1);
        QCOMPARE(messages.Last().title, QStringLiteral("CustEntryC1:ShowForm Method"));
        QCOMPARE(messages.Last().text, QString::number(Platform::errDatabase) + QStringLiteral(" : ") + cause);
    }
    messages.Clear();
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    QCOMPARE(t.entry.ret(), 0);
    QVERIFY(t.form()->isVisible());
    QCOMPARE(messages.Count(), 0);
}

void tst_CustEntry::lockExcludesASecondTerminal()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Platform::ScriptedMessageService messages;
    Terminal first(*db, m_postal);
    first.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(first, QStringLiteral("ｽｽﾞｷ ﾊﾅｺ"), QStringLiteral("鈴木　花子"));
    QCOMPARE(first.ends.size(), 1);
    first.ends.clear();

    first.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(first.entry.ret(), 0);

    // The second terminal is refused, for a revisit and a deletion; a
    // reference is allowed.
    Terminal second(*db, m_postal, QStringLiteral("T2"));
    for (qint32 kind : {kbn_Sairai, kbn_Delete}) {
        messages.Clear();
        second.entry.ShowForm(kStore, QStringLiteral("1200000001"), kind, emMeiboYobi, QString());
        QCOMPARE(second.entry.ret(), -1);
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("21090")});
        QVERIFY(!second.form()->isVisible());
        QCOMPARE(second.ends.size(), 0);
    }
    second.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sansyo, emMeiboYobi, QString());
    QCOMPARE(second.entry.ret(), 0);
    FormDriver(second.form()).fkey(12);
    QCOMPARE(second.ends.size(), 1);

    // Once the first terminal leaves, the second one may change it.
    messages.QueueAnswer(Platform::vbYes);
    FormDriver(first.form()).fkey(12);
    QCOMPARE(first.ends.size(), 1);
    QCOMPARE(first.ends.takeFirst().at(0).toInt(), 2);
    second.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(second.entry.ret(), 0);
    // Closing the window is the exit key.
    messages.QueueAnswer(Platform::vbYes);
    second.form()->close();
    QCOMPARE(second.ends.size(), 2);
    QCOMPARE(second.ends.last().at(0).toInt(), 2);
}

void tst_CustEntry::failedSavesWriteNothing()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"), QStringLiteral("田中　一郎"));
    QCOMPARE(t.ends.size(), 1);
    t.ends.clear();
    const QString stored = base(cn, kFirstKey);
    const long queued = db->count(QStringLiteral("CMENTE_T"));

    // A revisit whose save fails after the customer was written: the row
    // is as it was, the form stays open with the entry, key 1 is on again.
    t.form()->setSaveProbe([&cn] { cn.Execute(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)")); });
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    {
        FormDriver d(t.form());
        d.focus(QStringLiteral("txt_Remarks"));
        d.commit(QStringLiteral("書き込まれない"));
        d.fkey(1);
        d.settle();
        QCOMPARE(t.ends.size(), 0);
        QVERIFY(t.form()->isVisible());
        QCOMPARE(d.text(QStringLiteral("txt_Remarks")), QStringLiteral("書き込まれない"));
        QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
    }
    QCOMPARE(messages.Last().title, QStringLiteral("CustEntryF1:prs_Update Function"));
    QCOMPARE(base(cn, kFirstKey), stored);
    QCOMPARE(db->count(QStringLiteral("CMENTE_T")), queued);
    t.form()->setSaveProbe({});
    messages.QueueAnswer(Platform::vbYes);  // leave without saving
    FormDriver(t.form()).fkey(12);
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(messages.Codes().last(), QStringLiteral("20064"));
    t.ends.clear();

    // A new customer whose save fails for another reason than a key clash
    // is not tried again: one key is drawn, nothing is written.
    t.form()->setSaveProbe([&cn] { cn.Execute(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)")); });
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ﾀﾅｶ ｼﾞﾛｳ"), QStringLiteral("田中　次郎"));
    QCOMPARE(t.ends.size(), 0);
    QCOMPARE(db->count(QStringLiteral("CBASE")), 1L);
    QCOMPARE(counters(cn), QStringLiteral("1200000003|1200000003"));
    t.form()->setSaveProbe({});

    // The next key is already taken (a customer of another registration):
    // the save takes a fresh key (and number) and succeeds.
    cn.Execute(QStringLiteral("UPDATE CMANAGE SET MANAGE_NEW_UNIQUE_KEY = 1200000001"));
    {
        FormDriver d(t.form());
        d.fkey(1);
        d.settle();
    }
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 0);
    QCOMPARE(base(cn, kFirstKey), stored);
    QCOMPARE(base(cn, 1200000002).section(QLatin1Char('|'), 0, 3), QStringLiteral("012|001200000004|ﾀﾅｶ ｼﾞﾛｳ|田中　次郎"));
    QCOMPARE(counters(cn), QStringLiteral("1200000003|1200000005"));
}

// The customer save hands the saved customer and its connection to the
// order data of each history kind, eyeglasses first, inside its
// transaction; order data that cannot record undoes the whole save (21075).
// Closing the form lets both go.
void tst_CustEntry::orderDataLearnsTheSavedCustomer()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService messages;
    QStringList calls;
    qint32 answer = 0;
    Outside::ScopedRegistration<Outside::HistoryOrderObj> orders{
        Outside::kHistoryOrderObj, [&] { return std::make_shared<OrderData>(calls, answer); }};
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"), QStringLiteral("田中　一郎"));
    QCOMPARE(t.ends.size(), 1);
    QVERIFY(calls.isEmpty());
    t.ends.clear();

    // Both kinds of order data held (the history number tells them apart
    // here): each learns the saved customer in the save's transaction.
    auto open = [&](const QString& remarks) {
        t.entry.ShowForm(kStore, QString::number(kFirstKey), kbn_Sairai, emMeiboYobi, QString());
        auto& held = t.entry.Module().puob_HistoryOrder;
        for (int i = 0; i < 2; ++i) {
            held[std::size_t(i)] = Outside::Factory::Create<Outside::HistoryOrderObj>(Outside::kHistoryOrderObj);
            held[std::size_t(i)]->HistoryNo = qint16(i);
        }
        FormDriver d(t.form());
        d.focus(QStringLiteral("txt_Remarks"));
        d.commit(remarks);
        return std::array<std::weak_ptr<Outside::HistoryOrderObj>, 2>{held[0], held[1]};
    };
    auto save = [&] {
        FormDriver d(t.form());
        d.fkey(1);
        d.settle();
    };
    auto kept = open(QStringLiteral("保存する"));
    save();
    QCOMPARE(t.ends.size(), 1);
    const QString who = QStringLiteral("012/%1 in").arg(kFirstKey);
    QCOMPARE(calls, (QStringList{QStringLiteral("0 ") + who, QStringLiteral("1 ") + who}));
    QVERIFY(base(cn, kFirstKey).contains(QStringLiteral("保存する")));
    QVERIFY(kept[0].expired() && kept[1].expired());
    t.ends.clear();
    calls.clear();

    // The eyeglass order data refuses: nothing is written, the contact-lens
    // one is not asked, the form stays open with key 1 on again.
    const QString stored = base(cn, kFirstKey);
    kept = open(QStringLiteral("書き込まれない"));
    answer = 1;
    messages.Clear();
    save();
    QCOMPARE(t.ends.size(), 0);
    QCOMPARE(calls, QStringList{QStringLiteral("0 ") + who});
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("21075")});
    QCOMPARE(messages.Last().source, QStringLiteral("顧客登録"));
    QCOMPARE(base(cn, kFirstKey), stored);
    QVERIFY(t.form()->isVisible());
    QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
    messages.QueueAnswer(Platform::vbYes);  // leave without saving
    FormDriver(t.form()).fkey(12);
    QCOMPARE(t.ends.size(), 1);
    QVERIFY(kept[0].expired() && kept[1].expired());
}

void tst_CustEntry::deletionRefusedWithoutReferrerCheck()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2240, 'syoukai', '1')"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ｻﾄｳ ｹﾝ"), QStringLiteral("佐藤　健"));
    QCOMPARE(t.ends.size(), 1);
    t.ends.clear();

    // A deleted customer still names this one as referrer: 20084 as well,
    // nothing deleted.
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_YOBI3) "
                              "VALUES ('012', 6, 2, 1200000001)"));
    messages.Clear();
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Delete, emMeiboYobi, QString());
    FormDriver(t.form()).fkey(3);
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20084")});
    QVERIFY(base(cn, kFirstKey).endsWith(QLatin1String("|0")));
    cn.Execute(QStringLiteral("DELETE FROM CBASE WHERE CUBS_UNIQUE_KEY = 6"));

    // Another customer names this one as referrer: 20084, nothing deleted.
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_YOBI3) "
                              "VALUES ('012', 5, 0, 1200000001)"));
    FormDriver(t.form()).fkey(3);
    QCOMPARE(messages.Codes().last(), QStringLiteral("20084"));

    // The check itself fails: the deletion is refused as well.
    cn.Execute(QStringLiteral("DELETE FROM CBASE WHERE CUBS_UNIQUE_KEY = 5"));
    cn.Execute(QStringLiteral("ALTER TABLE CBASE RENAME COLUMN CUBS_YOBI3 TO CUBS_YOBI3_X"));
    FormDriver(t.form()).fkey(3);
    QCOMPARE(messages.Codes().last(), QStringLiteral("20085"));
    cn.Execute(QStringLiteral("ALTER TABLE CBASE RENAME COLUMN CUBS_YOBI3_X TO CUBS_YOBI3"));
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(base(cn, kFirstKey).endsWith(QLatin1String("|0")));
    QVERIFY(!messages.Codes().contains(QStringLiteral("22001")));
}


void tst_CustEntry::familyMemberSavedWithTheCustomer()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (8, 2, '妻')"));
    Platform::ScriptedMessageService messages;
    QStringList offered;
    int answer = 0;
    Outside::SetPickList([&](const QString&, const QStringList& rows) {
        offered = rows;
        return answer;
    });
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), QStringLiteral("山田　太郎"));
    QCOMPARE(t.ends.size(), 1);
    t.ends.clear();
    auto family = [&cn](qint64 key) {
        return row(cn, QStringLiteral("SELECT CUBS_FAMILY_KBN, CUBS_FAMILY_KEY, CUBS_FAMILY_CD, CUBS_FAMILY_CNT FROM "
                                      "CBASE WHERE CUBS_UNIQUE_KEY = ") +
                           Ado::Sql::Integer(key));
    };
    QCOMPARE(family(kFirstKey), QStringLiteral("1|1200000001||0"));

    // A second customer of the household: the representative is chosen
    // from the live customers of the same surname and phone key.
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_KanaNM"));
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    d.enter();
    d.commit(QStringLiteral("山田　花子"));
    d.focus(QStringLiteral("txt_Tel_1"));
    d.type(QStringLiteral("03-1234-5678"));
    d.focus(QStringLiteral("txt_ZipCD"));
    d.type(QStringLiteral("1000001"));
    d.enter();
    d.focus(QStringLiteral("cmb_FamilyKBN"));

    // The representatives cannot be read: said so, the kind stays.
    cn.Execute(QStringLiteral("ALTER TABLE CBASE RENAME COLUMN CUBS_TELKEY TO CUBS_TELKEY_X"));
    d.key(Qt::Key_Down);
    cn.Execute(QStringLiteral("ALTER TABLE CBASE RENAME COLUMN CUBS_TELKEY_X TO CUBS_TELKEY"));
    QCOMPARE(messages.Codes().last(), QStringLiteral("11001"));
    QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));
    QVERIFY(!d.child(QStringLiteral("ocx_FamilyCD"))->isVisible());

    // Closing the list without a choice keeps the kind too.
    answer = -1;
    d.key(Qt::Key_Down);
    QCOMPARE(offered, QStringList{QStringLiteral("山田　太郎  ﾔﾏﾀﾞ ﾀﾛｳ  03-1234-5678")});
    QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));

    answer = 0;
    d.key(Qt::Key_Down);
    QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("家　族"));
    QVERIFY(d.hasFocus(QStringLiteral("ocx_FamilyCD")));
    d.type(QStringLiteral("2"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("lbl_FamilyCD")), QStringLiteral("妻"));

    // A code list that cannot be read: said so, the code shown before is back.
    d.focus(QStringLiteral("ocx_FamilyCD"));
    d.key(Qt::Key_Backspace);
    d.type(QStringLiteral("3"));
    cn.Execute(QStringLiteral("ALTER TABLE MITEMDTL RENAME TO MITEMDTL_X"));
    d.focus(QStringLiteral("txt_Remarks"));
    cn.Execute(QStringLiteral("ALTER TABLE MITEMDTL_X RENAME TO MITEMDTL"));
    QCOMPARE(messages.Codes().last(), QStringLiteral("11001"));
    QCOMPARE(d.text(QStringLiteral("ocx_FamilyCD")), QStringLiteral("2"));

    // The member and the representative's count are written together: a
    // save that fails writes neither.
    t.form()->setSaveProbe([&cn] { cn.Execute(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)")); });
    d.fkey(1);
    QCOMPARE(t.ends.size(), 0);
    QCOMPARE(family(kFirstKey), QStringLiteral("1|1200000001||0"));
    QCOMPARE(db->count(QStringLiteral("CBASE")), 1L);
    t.form()->setSaveProbe({});
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 0);
    QCOMPARE(family(1200000003), QStringLiteral("2|1200000001|2|0"));
    QCOMPARE(family(kFirstKey), QStringLiteral("1|1200000001||1"));

    // A representative with members cannot become a member himself.
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver r(t.form());
    r.focus(QStringLiteral("cmb_FamilyKBN"));
    r.key(Qt::Key_Down);
    QCOMPARE(messages.Codes().last(), QStringLiteral("20027"));
    QCOMPARE(r.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));
    r.fkey(12);
    Outside::SetPickList(nullptr);
}

void tst_CustEntry::lookUpKeyFillsCodes()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(13, '来店動機', 1, 3)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(14, '来店回数', 1, 1)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (13, 1, '紹介')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (13, 2, 'チラシ')"));
    Platform::ScriptedMessageService messages;
    int answer = 1;
    int lists = 0;
    Outside::SetPickList([&](const QString&, const QStringList&) {
        ++lists;
        return answer;
    });
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_KanaNM"));
    d.type(QStringLiteral("ｷﾑﾗ ｼﾞｭﾝ"));
    d.focus(QStringLiteral("txt_Tel_1"));
    d.type(QStringLiteral("0312345678"));
    // Key 4 is offered on the area code only while it has the focus.
    QVERIFY(!t.form()->keyBar()->ButtonEnabled(4));
    d.focus(QStringLiteral("ocx_TikuCD"));
    QVERIFY(t.form()->keyBar()->ButtonEnabled(4));
    answer = 0;
    d.fkey(4);
    // The code as the field keeps every code, four digits.
    QCOMPARE(d.text(QStringLiteral("ocx_TikuCD")), QStringLiteral("0012"));
    QCOMPARE(d.text(QStringLiteral("lbl_TikuNM")), QStringLiteral("千代田地区"));
    QVERIFY(!d.hasFocus(QStringLiteral("ocx_TikuCD")));
    QVERIFY(!t.form()->keyBar()->ButtonEnabled(4));

    // A coded free item takes its code from its list.
    d.focus(QStringLiteral("txt_Remarks"));
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_1")));
    QCOMPARE(d.text(QStringLiteral("lbl_Free_1")), QStringLiteral("来店動機"));
    answer = -1;  // closed without a choice
    d.fkey(4);
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QString());
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_1")));
    answer = 1;
    d.fkey(4);
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("0002"));
    QCOMPARE(d.text(QStringLiteral("lbl_FreeNM_1")), QStringLiteral("チラシ"));
    // A free item that is not coded: key 4 does nothing there.
    d.focus(QStringLiteral("txt_Free_2"));
    QCOMPARE(d.text(QStringLiteral("lbl_Free_2")), QStringLiteral("来店回数"));
    d.type(QStringLiteral("12"));
    lists = 0;
    d.fkey(4);
    d.settle();
    QCOMPARE(lists, 0);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_2")));
    QCOMPARE(d.text(QStringLiteral("txt_Free_2")), QStringLiteral("12"));
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("0002"));
    QCOMPARE(messages.Codes(), QStringList());
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_FREE_1, CUBS_FREE_2, CUBS_AREA_CD FROM CBASE")), QStringLiteral("2|12|12"));
    Outside::SetPickList(nullptr);
}

void tst_CustEntry::sameNamePickSwitchesToThatCustomer()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), QStringLiteral("山田　太郎"));
    QCOMPARE(t.ends.size(), 1);
    t.ends.clear();
    Outside::RecordLock other(db->connectionString(), terminal(QStringLiteral("T2"), 999997));


    // Another terminal holds that customer: the registration stays new.
    QCOMPARE(other.LockRecord(QStringLiteral("CBASE"), QStringLiteral("1200000001")), 0);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    {
        FormDriver d(t.form());
        QTimer poll;
        CustEntryTest::pickFirstOfTheName(poll);
        d.focus(QStringLiteral("txt_KanaNM"));
        d.type(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
        d.enter();
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("21090")});
        QCOMPARE(t.form()->keyBar()->gyoumu(), QStringLiteral("顧客登録（新規）"));
        QCOMPARE(d.text(QStringLiteral("txt_KanjiNM")), QString());
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
    }
    QCOMPARE(t.ends.size(), 1);
    t.ends.clear();
    QCOMPARE(other.UnlockRecord(QStringLiteral("CBASE"), QStringLiteral("1200000001")), 0);

    // Free: the form shows that customer as a revisit and holds its row;
    // his choice items come with him and are saved as they were.
    auto choice = [&] {
        return row(db->connection(),
                   QStringLiteral("SELECT CUBS_FREE_17_1 FROM CBASE WHERE CUBS_UNIQUE_KEY = 1200000001"));
    };
    db->connection().Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_17_1 = '1' WHERE CUBS_UNIQUE_KEY = 1200000001"));
    QCOMPARE(choice(), QStringLiteral("1"));
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    QTimer poll;
    CustEntryTest::pickFirstOfTheName(poll);
    d.focus(QStringLiteral("txt_KanaNM"));
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    d.enter();
    QCOMPARE(t.form()->keyBar()->gyoumu(), QStringLiteral("顧客登録（再来）"));
    QCOMPARE(d.text(QStringLiteral("txt_KanjiNM")), QStringLiteral("山田　太郎"));
    QCOMPARE(d.text(QStringLiteral("txt_CustomNO")), QStringLiteral("001200000001"));
    QCOMPARE(t.entry.UNIQUE_KEY(), double(kFirstKey));
    QCOMPARE(other.LockRecord(QStringLiteral("CBASE"), QStringLiteral("1200000001")), qint16(-2));
    QCOMPARE(d.child<CustEntryU1>(QStringLiteral("ocx_Free17"))->Value(1), qint16(1));
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(db->count(QStringLiteral("CBASE")), 1L);
    QCOMPARE(choice(), QStringLiteral("1"));
    QCOMPARE(other.LockRecord(QStringLiteral("CBASE"), QStringLiteral("1200000001")), qint16(0));
}

void tst_CustEntry::historyTabsHandOver()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    QList<HistoryDouble*> opened;
    t.form()->setHistoryScreens([&opened](int tab, CustEntryH1&) {
        auto h = std::make_unique<HistoryDouble>(tab);
        opened << h.get();
        return std::unique_ptr<HistoryScreen>(std::move(h));
    });
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ｲﾄｳ ﾕｷ"), QStringLiteral("伊藤　雪"));
    QCOMPARE(t.ends.size(), 1);
    t.ends.clear();

    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_Remarks"));
    d.commit(QStringLiteral("履歴から保存"));
    // Page Down checks the base page and moves to the tabs; the arrows
    // walk them, past the free items, to the eyeglass history.
    d.key(Qt::Key_PageDown);
    QVERIFY(d.hasFocus(QStringLiteral("tab_Control")));
    d.key(Qt::Key_Right);
    QCOMPARE(t.form()->currentTab(), 1);
    d.key(Qt::Key_Right);
    QCOMPARE(t.form()->currentTab(), 2);
    QVERIFY(opened.isEmpty());
    d.key(Qt::Key_Right);
    d.settle();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.last()->tab, 3);
    QCOMPARE(opened.last()->shownOver, t.form());
    QVERIFY(!t.form()->isVisible());
    // The history screen works on the customer as stored: what was typed
    // on the base page stays on the screen until the save takes it.
    QCOMPARE(t.entry.Module().puob_CustStore->REMARKS(), QString());

    // Its tab code opens that tab of the customer form.
    opened.last()->close(6);
    d.settle();
    QVERIFY(t.form()->isVisible());
    QCOMPARE(t.form()->currentTab(), 6);
    QCOMPARE(t.form()->keyBar()->ButtonCaption(3), QString());

    // Its update code saves the whole customer at once.
    FormDriver back(t.form());  // the window comes to the front again
    QVERIFY(d.hasFocus(QStringLiteral("txt_Syokan")));
    d.key(Qt::Key_PageUp);
    d.key(Qt::Key_Left);
    d.key(Qt::Key_Left);
    d.settle();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last()->tab, 5);
    opened.last()->close(10);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 0);
    QCOMPARE(base(db->connection(), kFirstKey).section(QLatin1Char('|'), 13, 13), QStringLiteral("履歴から保存"));
}

void tst_CustEntry::picturesGoWithTheSave()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    QTemporaryDir root;
    m_settings->set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    Platform::ScriptedMessageService messages;
    QStringList faces;
    QList<qint32> faceAnswers;
    Outside::ScopedRegistration<Outside::CLYRA_IF> face(
        Outside::kCLYRA_IF, [&] { return std::make_shared<FacePictures>(faces, faceAnswers); });
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ｶﾄｳ ﾒｸﾞﾐ"), QStringLiteral("加藤　恵"));
    QCOMPARE(t.ends.size(), 1);
    t.ends.clear();
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                              "GLS_INQ_NO) VALUES ('012', 1200000001, 1, '2026/12/13', '0120000000009')"));
    const QDir work(root.filePath(QStringLiteral("WorkJPG/202612")));
    QVERIFY(work.mkpath(QStringLiteral(".")));
    const QStringList names = {QStringLiteral("1200000001_001.JPG"), QStringLiteral("1200000001_002.JPG"),
                               QStringLiteral("99_001.JPG")};
    auto take = [&](const QStringList& taken) {
        for (const QString& name : taken) {
            QFile f(work.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(name.toLatin1());
        }
    };
    take(names);
    auto present = [&] {
        QStringList p;
        for (const QString& name : names)
            if (work.exists(name))
                p << name;
        return p;
    };
    const QString stored = root.filePath(QStringLiteral("Dat/JPG/202612/1200000001_001.JPG"));

    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    // The exit key on another tab goes back to the base tab and gives up
    // this customer's work pictures (not another customer's); the form
    // stays open.
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    QCOMPARE(t.form()->currentTab(), 1);
    messages.QueueAnswer(Platform::vbYes);
    d.fkey(12);
    QCOMPARE(t.form()->currentTab(), 0);
    QCOMPARE(t.ends.size(), 0);
    QCOMPARE(present(), QStringList{names[2]});
    take({names[0], names[1]});

    // A save that fails keeps every work picture.
    t.form()->setSaveProbe([&cn] { cn.Execute(QStringLiteral("INSERT INTO NO_SUCH_TABLE VALUES (1)")); });
    d.fkey(1);
    QCOMPARE(t.ends.size(), 0);
    QCOMPARE(present(), names);

    // The saved customer's picture of its examination is stored; only that
    // work copy goes.
    t.form()->setSaveProbe({});
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QVERIFY(QFile::exists(stored));
    QCOMPARE(present(), (QStringList{names[1], names[2]}));

    // Leaving drops this customer's remaining work pictures, not those of
    // another customer.
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    messages.QueueAnswer(Platform::vbYes);
    FormDriver(t.form()).fkey(12);
    QCOMPARE(t.ends.size(), 2);
    QCOMPARE(present(), QStringList{names[2]});
    QVERIFY(QFile::exists(stored));
}

void tst_CustEntry::keyBarOfEachMode()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Platform::ScriptedMessageService messages;
    db->connection().Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, "
                                            "CUBS_KANA_MEI) VALUES ('012', 7, 0, 'ｱ ｲ')"));
    Terminal t(*db, m_postal);
    struct Case {
        qint32 kind;
        qint32 caller;
        QStringList captions;  // keys 1 to 12
        QString enabled;       // "1" per enabled key
    };
    const QList<Case> cases = {
        {kbn_Sinki, emMeiboYobi,
         {"01 更新", "02 ﾊｰﾄﾞｺﾋﾟｰ", "03 家族", "04 参照", "05 累計", "06 企画", "", "08 一覧", "", "", "", "12 中断"},
         "100011000001"},
        {kbn_Sairai, emGaitou1run,
         {"01 更新", "02 ﾊｰﾄﾞｺﾋﾟｰ", "03 家族", "04 参照", "05 累計", "06 企画", "", "08 一覧", "", "", "", "12 中断"},
         "101011010001"},
        {kbn_Sansyo, emMeiboYobi,
         {"01 更新", "02 ﾊｰﾄﾞｺﾋﾟｰ", "03 家族", "04 参照", "05 累計", "06 企画", "", "08 一覧", "", "", "", "12 終了"},
         "001011000001"},
        {kbn_Delete, emMeiboYobi,
         {"01 更新", "02 ﾊｰﾄﾞｺﾋﾟｰ", "03 削除", "04 参照", "05 累計", "06 企画", "", "08 一覧", "", "", "", "12 中断"},
         "001011000001"},
    };
    for (const Case& c : cases) {
        t.entry.ShowForm(kStore, c.kind == kbn_Sinki ? QStringLiteral("0") : QStringLiteral("7"), c.kind, c.caller,
                         QString());
        QCOMPARE(t.entry.ret(), 0);
        QStringList captions;
        QString enabled;
        for (int k = 1; k <= 12; ++k) {
            captions << t.form()->keyBar()->ButtonCaption(k);
            enabled += t.form()->keyBar()->ButtonEnabled(k) ? QLatin1Char('1') : QLatin1Char('0');
        }
        QCOMPARE(captions, c.captions);
        QCOMPARE(enabled, c.enabled);
        messages.SetDefaultAnswer(Platform::vbYes);
        t.form()->close();
        QVERIFY(!t.form()->isVisible());
    }
}

void tst_CustEntry::totalsOfThePurchases()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    // What the customer holds in memory, not yet saved: two eyeglass
    // examinations and one eyeglass slip, three other-goods slips, a
    // contact-lens slip without an examination.
    CustStoreLib::CustStoreC1& c = *t.entry.Module().puob_CustStore;
    c.GLASS()->Add(kStore, QStringLiteral("0"), 1);
    c.GLASS()->Add(kStore, QStringLiteral("0"), 2);
    auto sale = [&](const std::shared_ptr<CustStoreLib::CustStoreC10>& kind, qint32 no, const QString& amount) {
        kind->Add(kStore, QStringLiteral("0"), 1, no)
            ->URIAGE()
            ->Add(QStringLiteral("1"), QStringLiteral("品"), QString(), QStringLiteral("1"), amount, amount,
                  QString(), QString(), 0);
    };
    sale(c.URIAGE_GLASS(), 1, QStringLiteral("30000"));
    sale(c.URIAGE_CONTACT(), 1, QStringLiteral("5000"));
    sale(c.URIAGE_OTHER(), 1, QStringLiteral("50000"));
    sale(c.URIAGE_OTHER(), 2, QStringLiteral("30000"));
    sale(c.URIAGE_OTHER(), 3, QStringLiteral("20000"));

    QStringList shown;
    bool hearingShown = true;
    Qt::CursorShape pointerWhileShown = Qt::WaitCursor;
    WhenModal<CustEntryF4> totals([&](CustEntryF4* w) {
        for (const char* name : {"lbl_BUY_TIMES", "lbl_Glass", "lbl_GL_AMT_SUM", "lbl_AVG_0", "lbl_CL_AMT_SUM",
                                 "lbl_AVG_1", "lbl_OTH_AMT_SUM", "lbl_AVG_2"})
            shown << labelText(w, QString::fromLatin1(name));
        hearingShown = w->findChild<QLabel*>(QStringLiteral("lbl_Hocho"))->isVisibleTo(w);
        pointerWhileShown = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    FormDriver d(t.form());
    d.fkey(5);
    QVERIFY(totals.seen());
    // The hourglass is over the gathering of the sums only: the dialog
    // shows the normal pointer, and none is left behind.
    QCOMPARE(pointerWhileShown, Qt::ArrowCursor);
    QVERIFY(!QApplication::overrideCursor());
    // Averages divide by the examinations (other goods: by the slips), and
    // show whole amounts.
    QCOMPARE(shown, (QStringList{QString::number(c.BUY_TIMES()), QStringLiteral("検眼メガネ"),
                                 QStringLiteral("\\30,000"), QStringLiteral("\\15,000"), QStringLiteral("\\5,000"),
                                 QStringLiteral("\\0"), QStringLiteral("\\100,000"),
                                 QStringLiteral("\\33,333")}));
    QVERIFY(!hearingShown);
    QVERIFY(t.form()->isVisible());
    // The dialog took the focus from the empty kana name without its check.
    QCOMPARE(messages.Count(), 0);
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
}

void tst_CustEntry::campaignFlagsGoWithTheSave()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(12, 'DM企画', 1, 1)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES "
                              "(12, 1, ' 春のセール '), (12, 3, '眼鏡フェア'), (12, 20, '二十番'), (12, 16, '末尾')"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), QStringLiteral("山田　太郎"));
    QCOMPARE(t.ends.size(), 1);
    const QString flags = QStringLiteral("SELECT CUBS_EVENT_FLG_1, CUBS_EVENT_FLG_2, CUBS_EVENT_FLG_3, "
                                         "CUBS_EVENT_FLG_4 FROM CBASE WHERE CUBS_UNIQUE_KEY = 1200000001");
    // A new customer's campaigns hold no flag; the office sets flags 1 to 3.
    QCOMPARE(row(cn, flags), QStringLiteral("|||"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_EVENT_FLG_1 = 0, CUBS_EVENT_FLG_2 = 0, CUBS_EVENT_FLG_3 = 0"));

    // Revisit: the clerk ticks campaigns 1 and 2 (Space, Enter to the next
    // box, Space) and closes the dialog with the close box. Campaign 4
    // holds no flag and cannot be changed.
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    QStringList captions;
    QString enabled;
    QString focusAtStart;
    Qt::CursorShape pointerWhileShown = Qt::WaitCursor;
    {
        WhenModal<CustEntryF5> tick([&](CustEntryF5* w) {
            for (const char* name : {"lbl_Kikaku", "lbl_Event_1", "lbl_Event_2", "lbl_Event_3", "lbl_Event_16"})
                captions << labelText(w, QString::fromLatin1(name));
            for (int i = 1; i <= 4; ++i)
                enabled += w->findChild<QCheckBox*>(QStringLiteral("Chk_Event_%1").arg(i))->isEnabled() ? u'1' : u'0';
            pointerWhileShown = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            QApplication::setActiveWindow(w);
            focusAtStart = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            w->close();
        });
        FormDriver d(t.form());
        d.fkey(6);
        QVERIFY(tick.seen());
        // Names cut to seven bytes; a number past 16 ends the list.
        QCOMPARE(captions, (QStringList{QStringLiteral("DM企画"), QStringLiteral("春のセ"), QStringLiteral("02"),
                                        QStringLiteral("眼鏡フ"), QStringLiteral("末尾")}));
        QCOMPARE(enabled, QStringLiteral("1110"));
        QCOMPARE(focusAtStart, QStringLiteral("Chk_Event_1"));
        // The dialog shows the normal pointer; the hourglass of the copy
        // back ends with it.
        QCOMPARE(pointerWhileShown, Qt::ArrowCursor);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(t.entry.Module().puob_CustStore->EVENT_FLG(1), QStringLiteral("1"));
        QCOMPARE(t.entry.Module().puob_CustStore->EVENT_FLG(4), QString());
        // Nothing is written before the save.
        QCOMPARE(row(cn, flags), QStringLiteral("0|0|0|"));
        d.fkey(1);
        d.settle();
    }
    QCOMPARE(t.ends.size(), 2);
    QCOMPARE(row(cn, flags), QStringLiteral("1|1|0|"));

    // Reference: the boxes show the flags and change nothing.
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sansyo, emMeiboYobi, QString());
    QString checked;
    enabled.clear();
    {
        WhenModal<CustEntryF5> look([&](CustEntryF5* w) {
            for (int i = 1; i <= 3; ++i) {
                auto* box = w->findChild<QCheckBox*>(QStringLiteral("Chk_Event_%1").arg(i));
                checked += box->isChecked() ? u'1' : u'0';
                enabled += box->isEnabled() ? u'1' : u'0';
                box->setChecked(!box->isChecked());
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
        FormDriver d(t.form());
        d.fkey(6);
        QVERIFY(look.seen());
        QCOMPARE(checked, QStringLiteral("110"));
        QCOMPARE(enabled, QStringLiteral("000"));
        QCOMPARE(t.entry.Module().puob_CustStore->EVENT_FLG(3), QStringLiteral("0"));
        d.fkey(12);
    }
    QCOMPARE(t.ends.size(), 3);
    QCOMPARE(messages.Codes(), QStringList());
}

void tst_CustEntry::hearingAidSlipNumberIsQuoted()
{
    SHOP_TEST_DB(db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_INQ_NO, "
                              "TM_BUNRUI_CD) VALUES ('012', '00', 1, 1, '0120000000001', 'HA')"));
    cn.Execute(QStringLiteral("INSERT INTO RTRANM (TM_SHOP_CD, TM_SHOPSUB_CD, TM_UNIQ_KEY, TM_LINE_NO, TM_INQ_NO, "
                              "TM_BUNRUI_CD) VALUES ('012', '00', 2, 1, '0120000000002', 'FR')"));
    CustEntryC4 check(&cn, QStringLiteral("HA"));
    QVERIFY(check.ExistHochoRetail(QStringLiteral("0120000000001")));
    QVERIFY(!check.ExistHochoRetail(QStringLiteral("0120000000002")));
    QVERIFY(!check.ExistHochoRetail(QString()));
    // A quote in the slip number is part of the number, not of the statement.
    QVERIFY(!check.ExistHochoRetail(QStringLiteral("x' OR TM_BUNRUI_CD='HA")));
    QVERIFY(CustEntryRecords::HochoLineStatement(QStringLiteral("a'b"), QStringLiteral("HA")).contains(QLatin1String("'a''b'")));

    // The registration's instance asks on a connection of its own, which
    // waits as long as the database needs.
    {
        CustEntryC4 own(db->connectionString(), QStringLiteral("HA"));
        QVERIFY(own.ObjConnect() && own.ObjConnect() != &cn);
        QCOMPARE(own.ObjConnect()->CommandTimeout, 0);
        QCOMPARE(own.ObjConnect()->State(), int(Ado::adStateOpen));
        QVERIFY(own.ExistHochoRetail(QStringLiteral("0120000000001")));
        own.setObjConnect(&cn);
        QCOMPARE(own.ObjConnect(), &cn);
        QVERIFY(!own.ExistHochoRetail(QStringLiteral("0120000000002")));
    }
    QVERIFY_THROWS_EXCEPTION(Platform::ComError, CustEntryC4(QStringLiteral("Provider=Nowhere;Data Source=x"), QStringLiteral("HA")));
}

namespace {

// A customer of shop 012 written as it stands in the table.
void addCustomer(Ado::Connection& cn, qint64 key, const QString& name, qint64 familyKey, int familyKbn,
                 int familyCd, qint64 referrer, const QString& birth)
{
    CustEntryTest::addTabTitles(cn);
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_CUSTOMER_NO, "
                              "CUBS_CUSTOM_MEI, CUBS_KANA_MEI, CUBS_SEX, CUBS_BIRTH_DT, CUBS_FAMILY_KEY, "
                              "CUBS_FAMILY_KBN, CUBS_FAMILY_CD, CUBS_YOBI3, CUBS_BUY_TIMES) VALUES ('012', ") +
               Ado::Sql::Integer(key) + QStringLiteral(", 0, ") + Ado::Sql::Text(QString::number(key)) +
               QStringLiteral(", ") + Ado::Sql::Text(name) + QStringLiteral(", 'ｶ ﾅ', 1, ") +
               (birth.isEmpty() ? QStringLiteral("NULL") : Ado::Sql::Text(birth)) + QStringLiteral(", ") +
               Ado::Sql::Integer(familyKey) + QStringLiteral(", ") + Ado::Sql::Integer(familyKbn) +
               QStringLiteral(", ") + Ado::Sql::Integer(familyCd) + QStringLiteral(", ") +
               Ado::Sql::Integer(referrer) + QStringLiteral(", 1)"));
}

void addSale(Ado::Connection& cn, qint64 key, int history, const QString& date, int goodsKbn, const QString& goods,
             int amount)
{
    cn.Execute(QStringLiteral("INSERT INTO CSALE (CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, "
                              "CSALE_SALE_DT, CSALE_GOODS_KBN, CSALE_GOODS_NM, CSALE_S_TTL, CSALE_STORE_NO) VALUES (") +
               Ado::Sql::Integer(key) + QStringLiteral(", 1, ") + Ado::Sql::Integer(history) +
               QStringLiteral(", 1, ") + Ado::Sql::Text(date) + QStringLiteral(", ") + Ado::Sql::Integer(goodsKbn) +
               QStringLiteral(", ") + Ado::Sql::Text(goods) + QStringLiteral(", ") + Ado::Sql::Integer(amount) +
               QStringLiteral(", '012')"));
}

// Every row of a statement, the named columns as "a|b|c".
QStringList rows(Ado::Connection& cn, const QString& sql, const QStringList& columns)
{
    QStringList out;
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (const QString& c : columns)
            cells << rs.Fields(c).Text().trimmed();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QString gridText(const Platform::FlexGrid& g)
{
    QStringList cells;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
    return cells.join(QLatin1Char('|'));
}

template <class W> W* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<W*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

} // namespace

// The family list holds one row per sale of every other member (once with
// empty sale columns for a member without sales), with the relation and
// the referrer's name; the referral list every customer who names this one
// as referrer. Key 7 shows them beside the hidden customer form.
void tst_CustEntry::familyAndReferralList()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2240, 'syoukai', '1')"));
    // The list takes a missing add-in switch for on: this shop has none.
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (1090, 'addin', '0')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (8, 2, '妻')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('001', 'フレーム')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMCD (ITEM_CD, ITEM_NM) VALUES ('012', 'サングラス')"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    addCustomer(cn, 102, QStringLiteral("山田　花子"), 101, 2, 2, 301, QStringLiteral("1962/02/02"));
    addCustomer(cn, 103, QStringLiteral("山田　一郎"), 101, 2, 0, 0, QString());
    addCustomer(cn, 104, QStringLiteral("佐藤　紹介先"), 104, 1, 0, 101, QStringLiteral("1980/04/04"));
    addCustomer(cn, 301, QStringLiteral("鈴木　紹介者"), 301, 1, 0, 0, QStringLiteral("1950/05/05"));
    addCustomer(cn, 401, QStringLiteral("独立　一人"), 401, 1, 0, 0, QStringLiteral("1970/07/07"));
    addSale(cn, 102, 1, QStringLiteral("2026/01/10"), 1, QStringLiteral("FR-1"), 30000);
    addSale(cn, 102, 2, QStringLiteral("2026/06/10"), 12, QStringLiteral("SG-2"), 8000);
    addSale(cn, 104, 1, QStringLiteral("2026/03/03"), 1, QStringLiteral("FR-3"), 20000);
    addSale(cn, 101, 1, QStringLiteral("2026/02/02"), 1, QStringLiteral("FR-OWN"), 10000);

    QCOMPARE(rows(cn, CustEntryRecords::FamilyListStatement(Common::CustomerKey(101), Common::CustomerKey(101), false),
                  {"UNIQUEKEY", "SHIMEI", "FAMKBN", "ZOKUGARA", "SYOKAISYA", "CSALE_SALE_DT", "ITEM_NM", "CSALE_S_TTL"}),
             QStringList({"102|山田　花子|2|妻|鈴木　紹介者|2026/06/10|サングラス|8000",
                          "102|山田　花子|2|妻|鈴木　紹介者|2026/01/10|フレーム|30000",
                          "103|山田　一郎|2|||||"}));
    QCOMPARE(rows(cn, CustEntryRecords::ReferralListStatement(Common::CustomerKey(101), false),
                  {"CUBS_UNIQUE_KEY", "CUBS_CUSTOM_MEI", "CSALE_GOODS_NM", "ITEM_NM"}),
             QStringList{QStringLiteral("104|佐藤　紹介先|FR-3|フレーム")});
    // A member looks at the same family from his side.
    QCOMPARE(rows(cn, CustEntryRecords::FamilyListStatement(Common::CustomerKey(101), Common::CustomerKey(103), false),
                  {"UNIQUEKEY"}),
             QStringList({"101", "102", "102"}));
    QVERIFY_THROWS_EXCEPTION(Platform::ComError,
                             CustEntryRecords::FamilyListStatement(Common::CustomerKey::fromText(u"1 OR 1=1"),
                                                                   Common::CustomerKey(101), false));

    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    QCOMPARE(t.form()->keyBar()->ButtonCaption(7), QStringLiteral("07 家族･紹介"));
    d.fkey(7);
    d.settle();
    auto* list = shownWindow<ReferrersLib::ReferrersF1>();
    QVERIFY2(list, qPrintable(messages.Codes().join(QLatin1Char(','))));
    QVERIFY(!t.form()->isVisible());
    const QString family = gridText(*list->grdFamily);
    QVERIFY2(family.contains(QStringLiteral("山田　花子")) && family.contains(QStringLiteral("山田　一郎")) &&
                 !family.contains(QStringLiteral("山田　太郎")),
             qPrintable(family));
    QVERIFY(gridText(*list->grdSyokai).contains(QStringLiteral("佐藤　紹介先")));
    // Closing the list brings the customer form back.
    FormDriver(list).fkey(12);
    d.settle();
    QVERIFY(t.form()->isVisible());
    QVERIFY(!shownWindow<ReferrersLib::ReferrersF1>());
    messages.QueueAnswer(Platform::vbYes);
    d.fkey(12);
    QCOMPARE(t.ends.size(), 1);

    // A customer without family, referrals, sales or referrer: 20082, the
    // form stays.
    t.entry.ShowForm(kStore, QStringLiteral("401"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver(t.form()).fkey(7);
    QCOMPARE(messages.Codes().last(), QStringLiteral("20082"));
    QVERIFY(t.form()->isVisible());
    QVERIFY(!shownWindow<ReferrersLib::ReferrersF1>());

    // The rows cannot be read: said so, nothing shown, the form stays.
    cn.Execute(QStringLiteral("ALTER TABLE CSALE RENAME TO CSALE_X"));
    FormDriver(t.form()).fkey(7);
    cn.Execute(QStringLiteral("ALTER TABLE CSALE_X RENAME TO CSALE"));
    QCOMPARE(messages.Codes().last(), QStringLiteral("11001"));
    QVERIFY(t.form()->isVisible());
    QVERIFY(!shownWindow<ReferrersLib::ReferrersF1>());
    messages.QueueAnswer(Platform::vbYes);
    FormDriver(t.form()).fkey(12);
    QCOMPARE(t.ends.size(), 2);
}

// The three multiple-choice items of the second free page: titled and
// offered from their definitions, ticked with the space bar, "02 以下略"
// jumps from one item to the next, and the save stores the ticks.
void tst_CustEntry::choiceItemsOfTheSecondPage()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    for (const char* v : {"(29, '趣味', 1, 0)", "(30, '来店理由', 1, 0)", "(31, '未使用', 0, 0)"})
        cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES ") +
                   QString::fromUtf8(v));
    for (const char* v : {"(29, 1, 'ゴルフ')", "(29, 3, '釣り')", "(29, 17, '範囲外')", "(30, 2, '紹介')"})
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES ") +
                   QString::fromUtf8(v));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_17_1 = '1', CUBS_FREE_18_2 = '0' WHERE CUBS_UNIQUE_KEY = 101"));
    // Key 2 serves the terminals with a printer only.
    m_settings->set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto box = [&d](int item, int i) {
        return d.child(QStringLiteral("ocx_Free%1").arg(item))->findChild<QCheckBox*>(
            QStringLiteral("chk_Free_%1").arg(i));
    };
    auto label = [&d](int item, int i) {
        return d.child(QStringLiteral("ocx_Free%1").arg(item))->findChild<QLabel*>(QStringLiteral("lbl_Free_%1").arg(i));
    };
    QCOMPARE(label(17, 0)->text(), QStringLiteral("趣味"));
    QCOMPARE(label(17, 3)->text(), QStringLiteral("釣り"));
    QVERIFY(box(17, 1)->isChecked());
    QVERIFY(box(17, 1)->isEnabled() && box(17, 3)->isEnabled());
    QVERIFY(!box(17, 2)->isEnabled() && !box(17, 16)->isEnabled());
    QVERIFY(d.child(QStringLiteral("ocx_Free18"))->isEnabled());
    QVERIFY(!d.child(QStringLiteral("ocx_Free19"))->isEnabled());

    // On a purchase box, key 9 clears the ticks and key 2 skips to the
    // remarks; leaving the box gives key 9 back.
    d.focus(QStringLiteral("chk_Buy_1"));
    d.key(Qt::Key_Space);
    QVERIFY(d.child<QCheckBox>(QStringLiteral("chk_Buy_1"))->isChecked());
    QCOMPARE(t.form()->keyBar()->ButtonCaption(9), QStringLiteral("09 一括消去"));
    d.fkey(9);
    QVERIFY(!d.child<QCheckBox>(QStringLiteral("chk_Buy_1"))->isChecked());
    d.fkey(2);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Remarks")));
    QCOMPARE(t.form()->keyBar()->ButtonCaption(9), QString());
    QCOMPARE(t.form()->keyBar()->ButtonCaption(2), QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));

    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    d.key(Qt::Key_Right);
    d.settle();
    QCOMPARE(t.form()->currentTab(), 2);
    // The focus rests on the item's last box that takes input.
    QCOMPARE(QApplication::focusWidget(), box(17, 3));
    QCOMPARE(t.form()->keyBar()->ButtonCaption(2), QStringLiteral("02 以下略"));
    d.key(Qt::Key_Space);
    QVERIFY(box(17, 3)->isChecked());
    d.fkey(2);
    QCOMPARE(QApplication::focusWidget(), box(18, 2));
    d.key(Qt::Key_Space);
    // The third item takes no input: key 2 wraps round to the first.
    d.fkey(2);
    QCOMPARE(QApplication::focusWidget(), box(17, 3));
    // Enter on the last box of an item moves on to the next item.
    d.enter();
    QCOMPARE(QApplication::focusWidget(), box(18, 2));

    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_FREE_17_1, CUBS_FREE_17_2, CUBS_FREE_17_3, CUBS_FREE_18_2, "
                                     "CUBS_FREE_19_1 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("1||1|1|"));  // a cleared choice is stored empty

    // Reopened: the ticks are back; the exit on the page drops a change.
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    QVERIFY(box(17, 3)->isChecked() && box(18, 2)->isChecked() && !box(17, 2)->isChecked());
    FormDriver r(t.form());
    r.key(Qt::Key_PageDown);
    r.key(Qt::Key_Right);
    r.key(Qt::Key_Right);
    r.key(Qt::Key_Space);
    QVERIFY(!box(17, 3)->isChecked());
    messages.SetDefaultAnswer(Platform::vbYes);
    r.fkey(12);
    QCOMPARE(t.form()->currentTab(), 0);
    QVERIFY(box(17, 3)->isChecked());
    r.fkey(12);
    QCOMPARE(t.ends.size(), 2);
}

void tst_CustEntry::pageKeysLeaveTheChoiceItemsForTheTabs_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("page up") << int(Qt::Key_PageUp);
    QTest::newRow("page down") << int(Qt::Key_PageDown);
}

// The second free page holds only the choice items: Page Up and Page Down
// on one of their boxes go to the tabs, as they do from every page.
void tst_CustEntry::pageKeysLeaveTheChoiceItemsForTheTabs()
{
    QFETCH(int, key);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (29, '趣味', 1, 0)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (29, 2, '釣り')"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* box = d.child(QStringLiteral("ocx_Free17"))->findChild<QCheckBox*>(QStringLiteral("chk_Free_2"));
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    d.key(Qt::Key_Right);
    d.settle();
    QCOMPARE(t.form()->currentTab(), 2);
    QCOMPARE(QApplication::focusWidget(), box);

    d.key(Qt::Key(key));
    QVERIFY(d.hasFocus(QStringLiteral("tab_Control")));
    QCOMPARE(t.form()->currentTab(), 2);
    QVERIFY(!box->isChecked());
    // From the tabs the arrows lead on as ever.
    d.key(Qt::Key_Left);
    QCOMPARE(t.form()->currentTab(), 1);
    // Key 12 leads back to the base page, and from there ends.
    d.fkey(12);
    QCOMPARE(t.form()->currentTab(), 0);
    d.fkey(12);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
}

// A changed newest visit date leaves the one it replaces (or the new one,
// when that is the earlier) in the date item the settings name.
void tst_CustEntry::previousVisitDateKeptInAFreeItem()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(14, '前回来店', 1, 5)"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_NEWBST_COMING = '2026/05/01' WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    struct Case {
        QString parm2030;  // company parameter 2030: the date item's number
        QString typed;
        QString kept;
        const char* field = "ocx_VisitDate_2";
        QString code = {};  // the message of a date that is none; the date stays selected, the focus with it
        QString box = {};   // the box shown while the screens open
    };
    const QString two = QStringLiteral("2");
    const QList<Case> cases = {
        {two, QStringLiteral("2026/12/01"), QStringLiteral("2026/05/01")},  // later: the one replaced
        {two, QStringLiteral("2026/04/01"), QStringLiteral("2026/04/01")},  // earlier: the new one
        {two, QStringLiteral("2026/05/01"), QString()},                     // unchanged
        {QStringLiteral("0"), QStringLiteral("2026/12/01"), QString()},     // switched off
        {QStringLiteral("3"), QStringLiteral("2026/12/01"), QString()},     // not a date item
        {two, QStringLiteral("2026/02/30"), QString(), "ocx_VisitDate_2", QStringLiteral("11009")},
        {two, QStringLiteral("2026/13/01"), QString(), "ocx_VisitDate_1", QStringLiteral("11009")},
        // Beyond a Long: shown, the rule stays off and the screens open.
        {QStringLiteral("3000000000"), QStringLiteral("2026/12/01"), QString(), "ocx_VisitDate_2", QString(),
         QStringLiteral("6 : オーバーフローしました。")},
    };
    // The settings are read once, when registration starts: a terminal
    // starts anew whenever the parameter changes.
    std::optional<Terminal> t;
    QString started;
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        if (!t || started != c.parm2030) {
            t.reset();
            m_settings->set(QStringLiteral("2030"), c.parm2030, QStringLiteral("KigyoParm"));
            messages.Clear();
            t.emplace(*db, m_postal);
            started = c.parm2030;
            QCOMPARE(messages.Count(), c.box.isEmpty() ? 0 : 1);
            if (!c.box.isEmpty()) {
                QCOMPARE(messages.Last().title, QStringLiteral("CustEntryC3:prs_GetGTPARM"));
                QCOMPARE(messages.Last().text, c.box);
            }
            QVERIFY(t->form());
        }
        t->entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t->form());
        messages.Clear();
        d.focus(field);
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.type(c.typed);
        d.enter();
        QCOMPARE(d.text(QStringLiteral("txt_Free_2")), c.kept);
        QCOMPARE(messages.Codes(), c.code.isEmpty() ? QStringList() : QStringList{c.code});
        if (!c.code.isEmpty()) {
            QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
            QVERIFY2(d.hasFocus(field), qPrintable(c.typed));
            QCOMPARE(d.child<InputFieldCtl::InputFieldU3>(field)->SelText(), c.typed);
        }
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
    }
}

// With numbers made from birthday and sex, the number follows what is
// typed, and the save stores one that no other customer carries.
void tst_CustEntry::customerNumberFromBirthdayAndSex()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (2080, 'custno', '3')"));
    addCustomer(cn, 7, QStringLiteral("先客　一人"), 7, 1, 0, 0, QStringLiteral("1990/03/04"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_CUSTOMER_NO = '199003041004' WHERE CUBS_UNIQUE_KEY = 7"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    auto number = [&cn](qint64 key) {
        return row(cn, QStringLiteral("SELECT CUBS_CUSTOMER_NO FROM CBASE WHERE CUBS_UNIQUE_KEY = ") +
                           Ado::Sql::Integer(key));
    };

    // 平成2年3月4日, male: the serial after the highest one of that day.
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    typeNewCustomer(t, QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"), QStringLiteral("山田　太郎"));
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(number(kFirstKey), QStringLiteral("199003041005"));

    // The number shown is taken meanwhile: the save stores the next one.
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_KanaNM"));
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    d.enter();
    d.commit(QStringLiteral("山田　花子"));
    d.enter();
    d.key(Qt::Key_Down);
    d.key(Qt::Key_Down);
    d.enter();
    // The era stays 平成 as the last registration left it.
    d.enter();
    d.type(QStringLiteral("020304"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_CustomNO")), QStringLiteral("199003042001"));
    // A change of sex makes the number again.
    d.focus(QStringLiteral("cmb_Sex"));
    d.key(Qt::Key_Up);
    QCOMPARE(d.text(QStringLiteral("txt_CustomNO")), QStringLiteral("199003041006"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_CUSTOMER_NO = '199003041006' WHERE CUBS_UNIQUE_KEY = 7"));
    d.focus(QStringLiteral("txt_Tel_1"));
    d.type(QStringLiteral("03-1234-5678"));
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 2);
    QCOMPARE(number(1200000002), QStringLiteral("199003041007"));
    QVERIFY(!messages.Codes().contains(QStringLiteral("20044")));
    QVERIFY(!messages.Codes().contains(QStringLiteral("20030")));

    // The serials of that day and sex are used up: no number is issued,
    // the clerk is told, and the focus moves on.
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_CUSTOMER_NO = '199003041999' WHERE CUBS_UNIQUE_KEY = 7"));
    messages.Clear();
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver full(t.form());
    full.focus(QStringLiteral("txt_KanaNM"));
    full.type(QStringLiteral("ﾔﾏﾀﾞ ｼﾞﾛｳ"));
    full.enter();
    full.commit(QStringLiteral("山田　次郎"));
    full.enter();
    QVERIFY(full.hasFocus(QStringLiteral("cmb_Sex")));
    full.key(Qt::Key_Down);
    QCOMPARE(full.text(QStringLiteral("cmb_Sex")), QStringLiteral("男"));
    full.enter();
    full.enter();
    full.type(QStringLiteral("020304"));
    full.enter();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20030")});
    QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
    QCOMPARE(full.text(QStringLiteral("txt_CustomNO")), QString());
    QVERIFY(full.hasFocus(QStringLiteral("txt_Tel_1")));
    messages.SetDefaultAnswer(Platform::vbYes);
    full.fkey(12);
    QCOMPARE(t.ends.size(), 3);
}

// "09 補聴器" opens the hearing-aid history of the customer beside the
// hidden customer form, which comes back when the window is put away.
void tst_CustEntry::hearingAidKeyOpensTheHistoryWindow()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (1150, 'hochoki', '1')"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    QCOMPARE(t.form()->keyBar()->ButtonCaption(9), QStringLiteral("09 補聴器"));
    d.fkey(9);
    d.settle();
    auto* window = shownWindow<HearingLogLib::HearingLogF1>();
    QVERIFY(window);
    QVERIFY(!t.form()->isVisible());
    window->close();
    d.settle();
    QVERIFY(t.form()->isVisible());
    QVERIFY(!shownWindow<HearingLogLib::HearingLogF1>());
    // Leaving the customer closes the hearing-aid window for good.
    d.fkey(9);
    d.settle();
    QVERIFY(shownWindow<HearingLogLib::HearingLogF1>());
    messages.SetDefaultAnswer(Platform::vbYes);
    t.entry.Form()->close();
    QTRY_COMPARE(t.ends.size(), 1);
    QVERIFY(!shownWindow<HearingLogLib::HearingLogF1>());
}

// "02 ﾊｰﾄﾞｺﾋﾟｰ" prints the screen on one landscape page.
void tst_CustEntry::hardCopyPrintsTheScreen()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    m_settings->set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService messages;
    QTemporaryDir out;
    qputenv("SHOP_PRINT_TO_PDF", out.path().toLocal8Bit());
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    QVERIFY(t.form()->keyBar()->ButtonEnabled(2));
    d.fkey(2);
    qunsetenv("SHOP_PRINT_TO_PDF");
    const QStringList pdfs = QDir(out.path()).entryList({QStringLiteral("*.pdf")});
    QCOMPARE(pdfs.size(), 1);
    QFile pdf(out.filePath(pdfs.first()));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().startsWith("%PDF"));
    messages.QueueAnswer(Platform::vbYes);
    d.fkey(12);
    QCOMPARE(t.ends.size(), 1);
}

// With goods pictures on, the save has the face-picture system write each
// work picture of an examination with a slip (a refusal is reported and the
// next goes on), lets the goods-picture component rename and copy inside
// the transaction (a failed copy undoes the save), and a face picture still
// named by a slip number takes the newest examination's picture.
void tst_CustEntry::picturesOfTheSaveThroughTheirSystems()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    QTemporaryDir root;
    m_settings->set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (1280, 'genbutsu', '1')"));
    cn.Execute(QStringLiteral("INSERT INTO CBASE (CUBS_STORE_NO, CUBS_UNIQUE_KEY, CUBS_DATA_FLG, CUBS_KANA_MEI, "
                              "CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_JPG_PATH) VALUES ('012', 1200000001, 0, 'ｶﾄｳ ﾒｸﾞﾐ', "
                              "'加藤　恵', 2, '0120000000001')"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                              "GLS_INQ_NO, GLS_YOBI3) VALUES ('012', 1200000001, 1, '2026/12/01', '0120000000009', "
                              "'202612\\1200000001_001')"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                              "GLS_INQ_NO) VALUES ('012', 1200000001, 2, '2026/12/13', '0120000000010')"));
    const QDir work(root.filePath(QStringLiteral("WorkJPG/202612")));
    QVERIFY(work.mkpath(QStringLiteral(".")));
    for (const char* name : {"1200000001_001.JPG", "1200000001_002.JPG"}) {
        QFile f(work.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList faces, pictures;
    QList<qint32> faceAnswers{2};
    qint32 copyAnswer = 1;
    Outside::ScopedRegistration<Outside::CLYRA_IF> face(
        Outside::kCLYRA_IF, [&] { return std::make_shared<FacePictures>(faces, faceAnswers); });
    Outside::ScopedRegistration<Outside::JasperC1> goods(
        Outside::kJasperC1, [&] { return std::make_shared<SavePictures>(pictures, copyAnswer); });
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("1200000001"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    const auto jpgPath = [&cn] {
        return row(cn, QStringLiteral("SELECT CUBS_JPG_PATH FROM CBASE WHERE CUBS_UNIQUE_KEY = 1200000001"));
    };

    // The first picture is refused and the second still written; the copy
    // fails: nothing saved, the form open, no box of the form's own.
    d.fkey(1);
    d.settle();
    QCOMPARE(faces, (QStringList{"0120000000009 30 1200000001_001.JPG", "0120000000010 30 1200000001_002.JPG"}));
    QCOMPARE(messages.Codes(), QStringList{"20038"});
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(pictures, (QStringList{"modify in", "copy"}));
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(t.form()->isVisible());
    QCOMPARE(jpgPath(), QStringLiteral("0120000000001"));
    QVERIFY(work.exists(QStringLiteral("1200000001_001.JPG")));

    // Saved: one rename and one copy again; the slip-number picture name
    // takes the picture of the newest examination that has one.
    copyAnswer = 0;
    pictures.clear();
    messages.Clear();
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(pictures, (QStringList{"modify in", "copy"}));
    QCOMPARE(jpgPath(), QStringLiteral("202612\\1200000001_001"));
    QVERIFY(QFile::exists(root.filePath(QStringLiteral("Dat/JPG/202612/1200000001_001.JPG"))));
    QVERIFY(!work.exists(QStringLiteral("1200000001_001.JPG")));
}

QTEST_MAIN(tst_CustEntry)
#include "tst_custentry.moc"

// Each kind of free item shows what a typed value becomes on Enter and on
// leaving the field, and the save stores the shown values.
void tst_CustEntry::freeItemsTakeWhatTheirKindShows()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(13, '来店回数', 1, 1)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(14, 'ポイント', 1, 2)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(15, '来店動機', 1, 3)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(16, '度数差', 1, 4)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(17, '次回案内', 1, 5)"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (15, 1, '紹介')"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_Remarks"));
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_1")));
    auto retype = [&](const QString& text) {
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.key(Qt::Key_Backspace);
        d.type(text);
    };

    // Whole number.
    retype(QStringLiteral("1234567"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("1,234,567"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_2")));

    // Running total: a number is added, anything else only resets the field.
    retype(QStringLiteral("1200"));
    d.enter();
    d.focus(QStringLiteral("txt_Free_2"));
    retype(QStringLiteral("-"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("lbl_FreeNM_2")), QStringLiteral("1,200"));
    QCOMPARE(d.text(QStringLiteral("txt_Free_2")), QStringLiteral("0"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_3")));

    // Code: one the list does not hold is refused on Enter and kept,
    // formatted and unnamed, when the field is left.
    retype(QStringLiteral("7"));
    d.enter();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("11003")});
    QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_3")));
    QCOMPARE(d.text(QStringLiteral("txt_Free_3")), QStringLiteral("7"));
    QCOMPARE(d.text(QStringLiteral("lbl_FreeNM_3")), QString());
    d.focus(QStringLiteral("txt_Free_1"));
    QCOMPARE(d.text(QStringLiteral("txt_Free_3")), QStringLiteral("0007"));
    QCOMPARE(d.text(QStringLiteral("lbl_FreeNM_3")), QString());
    d.focus(QStringLiteral("txt_Free_3"));
    retype(QStringLiteral("1"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_Free_3")), QStringLiteral("0001"));
    QCOMPARE(d.text(QStringLiteral("lbl_FreeNM_3")), QStringLiteral("紹介"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_4")));

    // Signed number with two decimals, on Enter and on leaving.
    struct Signed {
        const char* typed;
        const char* shown;
    };
    for (const Signed& c : {Signed{"-2.5", "-2.50"}, Signed{"0", "0"}, Signed{"1.5", "+1.50"}, Signed{"-", ""}}) {
        d.focus(QStringLiteral("txt_Free_4"));
        retype(QString::fromLatin1(c.typed));
        d.enter();
        QCOMPARE(d.text(QStringLiteral("txt_Free_4")), QString::fromLatin1(c.shown));
        QVERIFY(d.hasFocus(QStringLiteral("txt_Free_5")));
    }
    d.focus(QStringLiteral("txt_Free_4"));
    retype(QStringLiteral("-2.5"));
    d.focus(QStringLiteral("txt_Free_1"));
    QCOMPARE(d.text(QStringLiteral("txt_Free_4")), QStringLiteral("-2.50"));

    // Date: digits get their separators; an impossible date is refused with
    // the date message and keeps the focus.
    struct Dated {
        const char* typed;
        const char* shown;  // empty: refused
    };
    const Dated dates[] = {{"2026/02/30", ""}, {"20260230", ""}, {"20261201", "2026/12/01"},
                           {"270105", "2027/01/05"}, {"2027/3/4", "2027/03/04"}};
    for (const Dated& c : dates) {
        messages.Clear();
        d.focus(QStringLiteral("txt_Free_5"));
        retype(QString::fromLatin1(c.typed));
        d.enter();
        const bool refused = QByteArray(c.shown).isEmpty();
        QCOMPARE(messages.Codes(), refused ? QStringList{QStringLiteral("21001")} : QStringList());
        QCOMPARE(d.hasFocus(QStringLiteral("txt_Free_5")), refused);
        if (!refused)
            QCOMPARE(d.text(QStringLiteral("txt_Free_5")), QString::fromLatin1(c.shown));
    }
    // Left without Enter: the same rule, the focus kept on a wrong date.
    for (const Dated& c : {Dated{"20260230", ""}, Dated{"261201", "2026/12/01"}}) {
        messages.Clear();
        d.focus(QStringLiteral("txt_Free_5"));
        retype(QString::fromLatin1(c.typed));
        d.focus(QStringLiteral("txt_Free_1"));
        const bool refused = QByteArray(c.shown).isEmpty();
        QCOMPARE(messages.Codes(), refused ? QStringList{QStringLiteral("21001")} : QStringList());
        QCOMPARE(d.hasFocus(QStringLiteral("txt_Free_5")), refused);
        if (!refused)
            QCOMPARE(d.text(QStringLiteral("txt_Free_5")), QString::fromLatin1(c.shown));
    }
    d.focus(QStringLiteral("txt_Free_5"));
    retype(QStringLiteral("2027/3/4"));
    d.enter();

    messages.Clear();
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_FREE_1, CUBS_FREE_2, CUBS_FREE_3, CUBS_FREE_4, CUBS_FREE_5 FROM CBASE "
                                    "WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("1234567|1200|1|-250|20270304"));
}

// The purchase boxes are titled with the first four bytes of their names,
// under their heading "お買上品", the first of their titles.
void tst_CustEntry::purchaseTitlesCutToFourBytes()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);  // purchase item 1 "メガネ"
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (11, 2, 'ｺﾝﾀｸﾄﾚﾝｽﾞ')"));
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (11, 3, 'A補聴器')"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    QCOMPARE(d.text(QStringLiteral("lbl_Buy_1")), QStringLiteral("メガ"));
    QCOMPARE(d.text(QStringLiteral("lbl_Buy_2")), QStringLiteral("ｺﾝﾀｸ"));
    QCOMPARE(d.text(QStringLiteral("lbl_Buy_3")), QStringLiteral("A補"));   // a character is never split
    QVERIFY(d.child(QStringLiteral("chk_Buy_3"))->isEnabled());
    QVERIFY(!d.child(QStringLiteral("chk_Buy_4"))->isEnabled());
    QCOMPARE(d.text(QStringLiteral("lbl_Buy_0")), QStringLiteral("お買上品"));
    QVERIFY(d.child(QStringLiteral("lbl_Buy_0"))->isVisible());
    QVERIFY(!d.child(QStringLiteral("lbl_Base_16")));
    d.fkey(12);
}

// Under the company that numbers its customers on the slip, a form opened
// from the roster with a slip offers the slip's customer number once.
void tst_CustEntry::slipCustomerNumberOffered()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    addCustomer(cn, 102, QStringLiteral("山田　花子"), 102, 1, 0, 0, QStringLiteral("1962/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_CUSTOMER_NO = NULL WHERE CUBS_UNIQUE_KEY = 102"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    auto slip = std::make_shared<SlipNumberDouble>(QStringLiteral("000000001234"));
    t.entry.setSlipCustomerNo(slip);
    const QString slipNo = QStringLiteral("0120000000001");
    const QString question = QStringLiteral("元の顧客番号(000000000101)に\n販売より取得した顧客番号(000000001234)を上書きしますか？");
    auto questions = [&] {
        QStringList shown;
        for (const auto& r : messages.Shown())
            if (r.code.isEmpty())
                shown << r.text;
        return shown;
    };
    struct Case {
        const char* name;
        const char* kigyo;
        qint32 caller;
        const char* key;
        int answer;
        bool asked;
        const char* number;
    };
    const Case cases[] = {
        {"No keeps the number", "000011", emMeiboYobi, "101", Platform::vbNo, true, "101"},
        {"Yes takes the slip's", "000011", emMeiboYobi, "101", Platform::vbYes, true, "000000001234"},
        {"an empty number is filled", "000011", emMeiboYobi, "102", Platform::vbNo, false, "000000001234"},
        {"another company", "000001", emMeiboYobi, "101", Platform::vbYes, false, "101"},
        {"the matching list", "000011", emGaitou1run, "101", Platform::vbYes, false, "101"},
    };
    for (const Case& c : cases) {
        m_settings->set(QStringLiteral("KIGYO"), QString::fromLatin1(c.kigyo));
        messages.Clear();
        messages.SetDefaultAnswer(c.answer);
        t.entry.ShowForm(kStore, QString::fromLatin1(c.key), kbn_Sairai, c.caller, slipNo);
        FormDriver d(t.form());
        d.settle();
        QCOMPARE(questions(), c.asked ? QStringList{question} : QStringList());
        if (c.asked) {
            QCOMPARE(messages.Shown().last().buttons, Platform::vbYesNo | Platform::vbDefaultButton2);
            QCOMPARE(messages.Shown().last().title, QStringLiteral("顧客登録"));
        }
        QVERIFY2(d.text(QStringLiteral("txt_CustomNO")) == QString::fromLatin1(c.number), c.name);
        // Offered once: coming back to the form asks no more.
        t.form()->hide();
        t.form()->show();
        d.settle();
        QCOMPARE(questions().size(), c.asked ? 1 : 0);
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
    }
    QCOMPARE(slip->asked.first(), kStore + QLatin1Char('/') + slipNo);
    // Without a slip nothing is offered.
    m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000011"));
    messages.Clear();
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.settle();
    QCOMPARE(questions(), QStringList());
    QCOMPARE(d.text(QStringLiteral("txt_CustomNO")), QStringLiteral("101"));
    d.fkey(12);
    m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000001"));
}

// Impressions of 600 full-width characters are saved; a database not yet
// widened refuses them with the catalogue's message and keeps the form.
void tst_CustEntry::longImpressionsSaved()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    HistoryDouble* history = nullptr;
    historyDoubles(t, history);
    const QString impressions = QString(600, QChar(0x3042));
    auto typeImpressions = [&] {
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        d.focus(QStringLiteral("txt_Remarks"));
        d.key(Qt::Key_PageDown);
        for (int i = 0; i < 3; ++i)
            d.key(Qt::Key_Right);
        d.settle();
        QVERIFY(history);
        history->close(6);
        d.settle();
        FormDriver back(t.form());
        QVERIFY(d.hasFocus(QStringLiteral("txt_Syokan")));
        d.commit(impressions);
        d.fkey(1);
        d.settle();
    };
    auto stored = [&] {
        return row(cn, QStringLiteral("SELECT CMNT_COMMENT_1 FROM CSYOKN WHERE CMNT_UNIQUE_KEY = 101"));
    };

    // A database of the earlier width.
    cn.Execute(QStringLiteral("DROP TABLE CSYOKN"));
    cn.Execute(QStringLiteral("CREATE TABLE CSYOKN (CMNT_STORE_NO varchar(6) NOT NULL, CMNT_UNIQUE_KEY bigint NOT NULL, "
                              "CMNT_COMMENT_1 varchar(1000), CMNT_UPD_DATE datetime, CMNT_TRANCE_FLG int, "
                              "CONSTRAINT PK_CSYOKN PRIMARY KEY (CMNT_UNIQUE_KEY, CMNT_STORE_NO))"));
    typeImpressions();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("10002")});
    QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(t.form()->isVisible());
    QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
    QCOMPARE(stored(), QStringLiteral("<none>"));
    // The exit key goes back to the base page, then leaves.
    messages.SetDefaultAnswer(Platform::vbYes);
    FormDriver(t.form()).fkey(12);
    QCOMPARE(t.form()->currentTab(), 0);
    FormDriver(t.form()).fkey(12);
    QCOMPARE(t.ends.size(), 1);
    t.ends.clear();

    // Upgraded, the same impressions are saved whole.
    cn.Execute(QStringLiteral("UPDATE SHOP_SCHEMA SET SCH_VERSION = 1"));
    QCOMPARE(ShopSchema::Upgrade(cn).columnsWidened, QStringList{QStringLiteral("CSYOKN.CMNT_COMMENT_1")});
    messages.Clear();
    typeImpressions();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(stored(), impressions);
}

// Leaving the kana name narrows it and refuses a double-byte character;
// key 01 refuses one too while the name still has the focus.
void tst_CustEntry::kanaCheckedOnLeaving()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_KanaNM"));
    d.type(QStringLiteral("やまだ ﾀﾛｳ"));
    d.focus(QStringLiteral("txt_Tel_1"));
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("31009")});
    QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_KanaNM")));

    messages.Clear();
    d.key(Qt::Key_A, Qt::ControlModifier);
    d.type(QStringLiteral("ヤマダ タロウ"));
    d.focus(QStringLiteral("txt_Tel_1"));
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(d.text(QStringLiteral("txt_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    QCOMPARE(d.text(QStringLiteral("lbl_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    QVERIFY(d.hasFocus(QStringLiteral("txt_Tel_1")));

    // Key 01 while the kana name has the focus (it is not left): a
    // double-byte character stops the save, the name selected whole.
    auto* kana = d.child<QLineEdit>(QStringLiteral("txt_KanaNM"));
    for (const QString& typed : {QStringLiteral("やまだ ﾀﾛｳ"), QStringLiteral("ヤマダ タロウ")}) {
        messages.Clear();
        d.focus(QStringLiteral("txt_KanaNM"));
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.type(typed);
        d.fkey(1);
        d.settle();
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("31009")});
        QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
        QVERIFY(d.hasFocus(QStringLiteral("txt_KanaNM")));
        QCOMPARE(kana->text(), typed);
        QCOMPARE(kana->selectedText(), typed);
        QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
        QCOMPARE(t.ends.size(), 0);
    }
    // In half width the same key saves.
    messages.Clear();
    d.key(Qt::Key_A, Qt::ControlModifier);
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(db->count(QStringLiteral("CBASE"), QStringLiteral("CUBS_KANA_MEI = ") + Ado::Sql::Text(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"))), 1L);
}

// The remarks take no character past their byte limit while typing.
// The server ends the screen's sessions while registration stands open
// (an administrator, a restart): the connection registration holds for its
// life, and every other, is opened anew at its next statement; the change
// is saved as ever, without a box.
void tst_CustEntry::savedAfterTheServerEndedTheConnections()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    if (cn.engine() == Ado::Engine::PostgreSQL) {
        const QString others = QStringLiteral("FROM pg_stat_activity WHERE datname = current_database() "
                                              "AND pid <> pg_backend_pid()");
        cn.Query(QStringLiteral("SELECT pg_terminate_backend(pid) AS T ") + others);
        for (int i = 0; i < 250 && row(cn, QStringLiteral("SELECT COUNT(*) ") + others) != QLatin1String("0"); ++i)
            QTest::qWait(20);
        QCOMPARE(row(cn, QStringLiteral("SELECT COUNT(*) ") + others), QStringLiteral("0"));
    }
    d.focus(QStringLiteral("txt_Remarks"));
    d.type(QStringLiteral("再来店"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(remarkOf101(cn),
             QStringLiteral("再来店"));
}

void tst_CustEntry::remarksRefuseBytesPastTheLimit()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    addCustomer(db->connection(), 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* remarks = d.child<QLineEdit>(QStringLiteral("txt_Remarks"));
    QVERIFY(remarks);
    const int limit = remarks->maxLength();
    d.focus(QStringLiteral("txt_Remarks"));
    d.type(QString(limit / 2 - 1, QChar(0x3042)) + QStringLiteral("x"));   // one byte short
    d.type(QStringLiteral("い"));
    QCOMPARE(remarks->text(), QString(limit / 2 - 1, QChar(0x3042)) + QStringLiteral("x"));
    d.type(QStringLiteral("yz"));
    QCOMPARE(remarks->text(), QString(limit / 2 - 1, QChar(0x3042)) + QStringLiteral("xy"));
    d.key(Qt::Key_Home);
    d.type(QStringLiteral("a"));
    QCOMPARE(remarks->text().size(), limit / 2 + 1);
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
}

void tst_CustEntry::lenByteCountsShiftJisBytes()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Terminal t(*db, m_postal);
    struct Case {
        QVariant text;
        qint16 bytes;
    };
    const Case cases[] = {{QStringLiteral("ｱｲｳ"), 3}, {QStringLiteral("アイウ"), 6}, {QString(), 0},
                          {QStringLiteral("ﾔﾏﾀﾞ 山"), 7}, {QVariant(), 0}, {12345, 5}};
    for (const Case& c : cases) {
        qint16 bytes = -1;
        t.form()->LenByte(c.text, bytes);
        QCOMPARE(bytes, c.bytes);
    }
}

namespace {

// The customer form of a revisit of customer 101 with free items 1 to 5 of
// the kinds given (item 13 + i - 1).
void defineFreeItems(Ado::Connection& cn, const QList<int>& kinds)
{
    int item = 13;
    for (int kind : kinds)
        cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (") +
                   Ado::Sql::Integer(item++) + QStringLiteral(", '項目', 1, ") + Ado::Sql::Integer(kind) +
                   QStringLiteral(")"));
}

void sysParm(Ado::Connection& cn, int no, const QString& value)
{
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (") + Ado::Sql::Integer(no) +
               QStringLiteral(", 'p', ") + Ado::Sql::Text(value) + QStringLiteral(")"));
}

} // namespace

// Leaving a new or revisited customer always asks first (a change may lie
// in a history or a campaign flag, which the pages do not show); reference
// and deletion leave at once. The first field of the base page is the
// customer number where it is typed, else the chart number.
void tst_CustEntry::exitAsksWhileTheCustomerCanChange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("manage");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("first");
    QTest::newRow("new") << int(kbn_Sinki) << "1" << true << "txt_KaruteNo";
    QTest::newRow("revisit") << int(kbn_Sairai) << "1" << true << "txt_KaruteNo";
    QTest::newRow("revisit, number typed") << int(kbn_Sairai) << "2" << true << "txt_CustomNO";
    QTest::newRow("reference") << int(kbn_Sansyo) << "1" << false << "";
    QTest::newRow("deletion") << int(kbn_Delete) << "1" << false << "";
}

void tst_CustEntry::exitAsksWhileTheCustomerCanChange()
{
    QFETCH(int, kind);
    QFETCH(QString, manage);
    QFETCH(bool, asks);
    QFETCH(QString, first);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    sysParm(cn, 2080, manage);
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, kind == kbn_Sinki ? QStringLiteral("0") : QStringLiteral("101"), kind, emMeiboYobi,
                     QString());
    FormDriver d(t.form());
    d.settle();
    if (!first.isEmpty())
        QVERIFY2(d.hasFocus(first), qPrintable(d.focusName()));
    // Nothing typed: the question all the same; No keeps the form.
    d.fkey(12);
    d.settle();
    if (asks) {
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20064")});
        QCOMPARE(messages.Last().title, QStringLiteral("中断の問合せ"));
        QCOMPARE(messages.Last().buttons, 260);
        QCOMPARE(t.ends.size(), 0);
        QVERIFY(t.form()->isVisible());
        // On the free items, Yes goes back to the base page; the next key
        // 12 asks again and leaves.
        d.focus(QStringLiteral("txt_KanaNM"));
        d.type(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
        d.key(Qt::Key_PageDown);
        d.key(Qt::Key_Right);
        QCOMPARE(t.form()->currentTab(), 1);
        messages.Clear();
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20064")});
        QCOMPARE(t.form()->currentTab(), 0);
        QCOMPARE(t.ends.size(), 0);
        // The close box takes the same way.
        messages.Clear();
        messages.SetDefaultAnswer(Platform::vbNo);
        t.form()->close();
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20064")});
        QCOMPARE(t.ends.size(), 0);
        messages.SetDefaultAnswer(Platform::vbYes);
        d.fkey(12);
        d.settle();
    } else {
        QCOMPARE(messages.Codes(), QStringList());
    }
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 2);
}

// The list key closes the form with 1 for the caller's list. A new or
// revisited customer is asked about first (20028, Yes and No, titled
// "顧客登録 一覧(F8)"): Yes saves him and gives UPDATE_FLG 1, No leaves him
// unsaved with 0. Reference and deletion close at once and leave UPDATE_FLG
// as the list key last set it.
void tst_CustEntry::listKeyGoesBackToTheList_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("before");   // UPDATE_FLG left by a list key of a revisit before; -1 none
    QTest::addColumn<int>("answer");   // to 20028; 0 not asked
    QTest::addColumn<int>("updateFlg");
    QTest::addColumn<bool>("saved");
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* tag) { return &QTest::newRow(qPrintable(e + QStringLiteral(": ") + QLatin1String(tag))); };
        *row("new, Yes") << e << int(kbn_Sinki) << -1 << int(Platform::vbYes) << 1 << true;
        *row("new, No") << e << int(kbn_Sinki) << -1 << int(Platform::vbNo) << 0 << false;
        *row("revisit, Yes") << e << int(kbn_Sairai) << 0 << int(Platform::vbYes) << 1 << true;
        *row("revisit, No") << e << int(kbn_Sairai) << 1 << int(Platform::vbNo) << 0 << false;
        *row("reference after Yes") << e << int(kbn_Sansyo) << 1 << 0 << 1 << false;
        *row("reference after No") << e << int(kbn_Sansyo) << 0 << 0 << 0 << false;
        *row("deletion after Yes") << e << int(kbn_Delete) << 1 << 0 << 1 << false;
        *row("deletion after No") << e << int(kbn_Delete) << 0 << 0 << 0 << false;
    }
}

void tst_CustEntry::listKeyGoesBackToTheList()
{
    SHOP_TEST_DB(db);
    QFETCH(int, kind);
    QFETCH(int, before);
    QFETCH(int, answer);
    QFETCH(int, updateFlg);
    QFETCH(bool, saved);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    const QString remarks = QStringLiteral("SELECT CUBS_REMARKS FROM CBASE WHERE CUBS_UNIQUE_KEY = 101");
    const QString added = QStringLiteral("CUBS_KANA_MEI = 'ｷﾑﾗ ｼﾞｭﾝ'");
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    if (before >= 0) {
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emGaitou1run, QString());
        messages.QueueAnswer(before == 1 ? Platform::vbYes : Platform::vbNo);
        FormDriver(t.form()).fkey(8);
        QCOMPARE(t.ends.size(), 1);
        QCOMPARE(t.entry.UPDATE_FLG(), qint16(before));
        t.ends.clear();
        messages.Clear();
    }
    t.entry.ShowForm(kStore, kind == kbn_Sinki ? QStringLiteral("0") : QStringLiteral("101"), kind, emGaitou1run,
                     QString());
    QCOMPARE(t.entry.ret(), 0);
    FormDriver d(t.form());
    d.settle();
    if (kind == kbn_Sinki) {
        d.focus(QStringLiteral("txt_KanaNM"));
        d.type(QStringLiteral("ｷﾑﾗ ｼﾞｭﾝ"));
        d.focus(QStringLiteral("txt_Tel_1"));
        d.type(QStringLiteral("0312345678"));
    } else if (kind == kbn_Sairai) {
        d.focus(QStringLiteral("txt_Remarks"));
        d.commit(QStringLiteral("一覧から"));
    }
    QCOMPARE(t.form()->keyBar()->ButtonCaption(8), QStringLiteral("08 一覧"));
    if (answer != 0)
        messages.QueueAnswer(answer);
    d.fkey(8);
    d.settle();
    if (answer != 0) {
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20028")});
        QCOMPARE(messages.Last().buttons, 4);
        QCOMPARE(messages.Last().title, QStringLiteral("顧客登録 一覧(F8)"));
    } else {
        QCOMPARE(messages.Codes(), QStringList());
    }
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.takeFirst().at(0).toInt(), 1);
    QVERIFY(!t.form()->isVisible());
    QCOMPARE(t.entry.UPDATE_FLG(), qint16(updateFlg));
    QCOMPARE(db->count(QStringLiteral("CBASE"), added), kind == kbn_Sinki && saved ? 1L : 0L);
    QCOMPARE(row(cn, remarks), kind == kbn_Sairai && saved ? QStringLiteral("一覧から") : QString());
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_DATA_FLG FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")), QStringLiteral("0"));
}

// With company "000001" the birthday left as a date goes to free item 3 as
// well, and is saved there.
void tst_CustEntry::birthdayKeptInFreeItemThree()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {1, 1, 5});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QString());
    m_settings->set(QStringLiteral("KIGYO"), QStringLiteral("000001"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    for (const char* kigyo : {"000002", "000001"}) {
        m_settings->set(QStringLiteral("KIGYO"), QString::fromLatin1(kigyo));
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        d.focus(QStringLiteral("txt_Birthday"));
        d.enter();                           // 昭和, on to the date
        d.type(QStringLiteral("550506"));    // 昭和55年5月6日
        d.focus(QStringLiteral("txt_Remarks"));
        const bool copied = QByteArray(kigyo) == "000001";
        QCOMPARE(d.text(QStringLiteral("txt_Free_3")), copied ? QStringLiteral("1980/05/06") : QString());
        d.fkey(1);
        d.settle();
        QCOMPARE(messages.Codes(), QStringList());
        QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_BIRTH_DT, CUBS_FREE_3 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
                 copied ? QStringLiteral("1980/05/06|19800506") : QStringLiteral("1980/05/06|"));
    }
    QCOMPARE(t.ends.size(), 2);
}

// The contact kind of a new customer starts at the default code of its
// definition.
void tst_CustEntry::contactKindStartsAtItsDefault()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    contactKinds(cn);
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    QCOMPARE(d.text(QStringLiteral("cmb_ContactKBN")), QStringLiteral("勤務先"));
    QCOMPARE(d.child<QComboBox>(QStringLiteral("cmb_ContactKBN"))->currentData().toInt(), 2);
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
}

// The impressions take 8000 bytes: a typed character past them is refused
// with a beep, a paste is cut where typing stops. Enter is always taken: it
// trims the text, cuts it to 8000 bytes without splitting a character and
// makes its new line where it was typed, even in a full text; leaving the
// box (Page Up, a click on the tabs) and a save with the focus still in it
// (key 01 pressed or clicked) cut the line break past the bytes again, so
// what is stored never passes 8000 bytes.
void tst_CustEntry::impressionsHoldAtMost8000Bytes()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    const QChar a(0x3042);
    const QString full(4000, a);  // 8000 bytes
    const QString nl = QStringLiteral("\n");
    enum class Save { key01, clickKey01, leaveByPageUp, leaveByTabs };
    auto keys = [](QList<Qt::Key> list) {
        return [list](FormDriver& d) {
            for (Qt::Key k : list)
                d.key(k);
        };
    };
    struct Case {
        const char* name;
        QString before;  // stored before
        bool atStart;    // the caret at the start of the text, else at its end
        std::function<void(FormDriver&)> put;
        QString shown;   // in the box, as put
        int beeps;
        Save save;
        QString stored;  // in the box after leaving, and stored
    };
    const QList<Case> cases = {
        {"7999 bytes, Enter", QString(3999, a) + QLatin1Char('x'), false, keys({Qt::Key_Return}),
         QString(3999, a) + QStringLiteral("x\n"), 0, Save::key01, QString(3999, a) + QStringLiteral("x\n")},
        {"8000 bytes, Enter", full, false, keys({Qt::Key_Return}), full + nl, 0, Save::key01, full},
        {"8000 bytes, Enter and a character", full, false,
         [](FormDriver& d) {
             d.enter();
             d.type(QStringLiteral("い"));
         },
         full + nl, 1, Save::clickKey01, full},
        {"8000 bytes, Enter at the start", full, true, keys({Qt::Key_Return}), nl + full, 0, Save::leaveByPageUp,
         nl + QString(3999, a)},
        // The second Enter cuts the text to its bytes first.
        {"8000 bytes, two Enters at the start", full, true, keys({Qt::Key_Return, Qt::Key_Return}),
         nl + nl + QString(3999, a), 0, Save::key01, nl + nl + QString(3999, a)},
        // Bytes 8000 and 8001 hold one character: it goes whole.
        {"a kanji straddling the limit", QLatin1Char('x') + QString(3999, a), true,
         keys({Qt::Key_Return, Qt::Key_Return}), QStringLiteral("\n\nx") + QString(3999, a), 0, Save::leaveByTabs,
         QStringLiteral("\n\nx") + QString(3998, a)},
        // The blanks take the text to 8000 bytes; Enter drops them.
        {"blanks at both ends, Enter", QString(3998, a), false,
         [](FormDriver& d) {
             d.type(QStringLiteral("  "));
             d.key(Qt::Key_Home, Qt::ControlModifier);
             d.type(QStringLiteral("  "));
             d.key(Qt::Key_End, Qt::ControlModifier);
             d.enter();
         },
         QString(3998, a) + nl, 0, Save::key01, QString(3998, a) + nl},
        {"a pasted line break at the limit", full, false,
         [](FormDriver& d) { d.arrive(QStringLiteral("\nい"), FormDriver::By::ctrlV); }, full + nl, 1,
         Save::leaveByTabs, full},
        {"typed to the limit", QString(3999, a), false, [](FormDriver& d) { d.type(QStringLiteral("ああ")); }, full, 1,
         Save::key01, full},
        {"a long paste cut where typing stops", QStringLiteral("所見"), false,
         [](FormDriver& d) {
             d.enter();
             d.arrive(QString(5000, QChar(0x3044)), FormDriver::By::ctrlV);
         },
         QStringLiteral("所見\n") + QString(3997, QChar(0x3044)), 1, Save::clickKey01,
         QStringLiteral("所見\n") + QString(3997, QChar(0x3044))},
    };
    for (const Case& c : cases) {
        cn.Execute(QStringLiteral("DELETE FROM CSYOKN"));
        cn.Execute(QStringLiteral("INSERT INTO CSYOKN (CMNT_STORE_NO, CMNT_UNIQUE_KEY, CMNT_COMMENT_1) VALUES ('012', "
                                  "101, ") +
                   Ado::Sql::Text(c.before) + QStringLiteral(")"));
        messages.Clear();
        t.ends.clear();
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        auto* syokan = d.child<QPlainTextEdit>(QStringLiteral("txt_Syokan"));
        auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
        QVERIFY2(d.hasFocus(QStringLiteral("txt_Syokan")), c.name);
        QVERIFY2(syokan->toPlainText() == c.before, c.name);
        d.key(c.atStart ? Qt::Key_Home : Qt::Key_End, Qt::ControlModifier);
        c.put(d);
        QVERIFY2(d.hasFocus(QStringLiteral("txt_Syokan")), c.name);
        QVERIFY2(syokan->toPlainText() == c.shown,
                 qPrintable(QStringLiteral("%1: %2 characters").arg(QString::fromLatin1(c.name)).arg(
                     syokan->toPlainText().size())));
        QVERIFY2(messages.Beeps() == c.beeps, c.name);
        switch (c.save) {
        case Save::key01:
            d.fkey(1);
            break;
        case Save::clickKey01:
            d.click(QStringLiteral("cmd_Func01"));
            break;
        case Save::leaveByPageUp:
        case Save::leaveByTabs:
            if (c.save == Save::leaveByPageUp)
                d.key(Qt::Key_PageUp);
            else
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            QVERIFY2(!d.hasFocus(QStringLiteral("txt_Syokan")), c.name);
            QVERIFY2(syokan->toPlainText() == c.stored, c.name);
            d.fkey(1);
            break;
        }
        d.settle();
        QVERIFY2(messages.Codes().isEmpty(), c.name);
        QVERIFY2(t.ends.size() == 1, c.name);
        const QString stored =
            row(cn, QStringLiteral("SELECT CMNT_COMMENT_1 FROM CSYOKN WHERE CMNT_UNIQUE_KEY = 101"));
        QVERIFY2(stored == c.stored, qPrintable(QStringLiteral("%1: stored %2 characters")
                                                     .arg(QString::fromLatin1(c.name))
                                                     .arg(stored.size())));
        QVERIFY2(Common::LenB(stored) <= 8000, c.name);
    }
}

// The byte limit of a typed key counts the whole text, selected or not,
// and the key: a key over a selection is refused when the text as it is
// and the key would pass the limit, even though the key would replace the
// selection. The same in the remarks, the contact remarks, the third
// address line (twice its characters in bytes) and the impressions.
void tst_CustEntry::byteLimitCountsTheWholeText()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    addCustomer(db->connection(), 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    // A contact phone shows the contact remarks.
    d.focus(QStringLiteral("txt_Tel_3"));
    d.type(QStringLiteral("03-1111-2222"));
    d.enter();
    QVERIFY(d.child(QStringLiteral("txt_ContactRemarks"))->isVisible());
    const QChar a(0x3042);
    constexpr int kEnd = 1 << 20;  // the caret at the end
    struct Case { int twoByte; QString tail; int from, length; QString typed; bool taken; };
    // n is the limit in two-byte characters; a row's text is twoByte + n of
    // them followed by its tail.
    const QList<Case> cases = {
        {0, QString(), 0, -1, QStringLiteral("x"), false},                // all of a full text selected
        {0, QString(), -1, 1, QStringLiteral("い"), false},               // its last character selected
        {-1, QStringLiteral("x"), -1, 1, QStringLiteral("y"), true},      // one byte short: a byte fits
        {-1, QString(), 0, 1, QStringLiteral("い"), true},                // two bytes short
        {-1, QStringLiteral("x"), -2, 1, QStringLiteral("い"), false},    // one byte short, over a two-byte one
        {-1, QString(), kEnd, 0, QStringLiteral("い"), true},              // nothing selected: fits
        {0, QString(), kEnd, 0, QStringLiteral("x"), false},               // nothing selected: full
    };
    const char* const fields[] = {"txt_Remarks", "txt_ContactRemarks", "txt_Address_3", "txt_Syokan"};
    for (const char* name : fields) {
        const QString field = QString::fromLatin1(name);
        auto* line = d.child<QLineEdit>(field);
        auto* box = d.child<QPlainTextEdit>(field);
        if (box)
            emit d.child<QTabBar>(QStringLiteral("tab_Control"))->tabBarClicked(6);
        const int limit = box ? 8000 : line->maxLength() * (field == QLatin1String("txt_Address_3") ? 2 : 1);
        for (const Case& c : cases) {
            const QString text = QString(limit / 2 + c.twoByte, a) + c.tail;
            const int from = c.from < 0 ? int(text.size()) + c.from : std::min(c.from, int(text.size()));
            const int length = c.length < 0 ? int(text.size()) : c.length;
            d.focus(field);
            if (box) {
                box->setPlainText(text);
                QTextCursor cursor = box->textCursor();
                cursor.setPosition(from);
                cursor.setPosition(from + length, QTextCursor::KeepAnchor);
                box->setTextCursor(cursor);
            } else {
                line->setText(text);
                line->setSelection(from, length);
                if (length == 0)
                    line->setCursorPosition(from);
            }
            d.type(c.typed);
            const QString shown = box ? box->toPlainText() : line->text();
            const QString expected = c.taken ? QString(text).replace(from, length, c.typed) : text;
            QVERIFY2(shown == expected,
                     qPrintable(QStringLiteral("%1: %2 over %3 at %4").arg(field, c.typed).arg(length).arg(from)));
        }
    }
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
    d.fkey(12);
}

// Text that reaches the impressions other than by typed keys (a paste, a
// drop, an input-method commit) takes the control characters typing puts
// there: a line break is the one the Enter key makes, a tab the one the
// Tab key writes; anything else stops the text there.
void tst_CustEntry::impressionsArrivingOtherwise()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    addCustomer(db->connection(), 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* syokan = d.child<QPlainTextEdit>(QStringLiteral("txt_Syokan"));
    emit d.child<QTabBar>(QStringLiteral("tab_Control"))->tabBarClicked(6);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Syokan")));
    struct Case { QString text; QString taken; };  // a drop takes nothing
    const QList<Case> cases = {
        {QStringLiteral("遠近が合わない"), QStringLiteral("遠近が合わない")},
        {QStringLiteral("一行目\n二行目"), QStringLiteral("一行目\n二行目")},
        {QStringLiteral("一行目\r\n二行目"), QStringLiteral("一行目\n二行目")},
        {QStringLiteral("所見\tあり"), QStringLiteral("所見\tあり")},
        {QStringLiteral("所見\x1b" "あり"), QStringLiteral("所見")},
        {QStringLiteral("所見\x7f" "あり"), QStringLiteral("所見")},
    };
    for (const Case& c : cases)
        for (FormDriver::By by : FormDriver::AllWays) {
            syokan->clear();
            d.focus(QStringLiteral("txt_Syokan"));
            d.arrive(c.text, by);
            const QString expected = by == FormDriver::By::drop ? QString() : c.taken;
            QVERIFY2(syokan->toPlainText() == expected,
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(FormDriver::NameOf(by), syokan->toPlainText())));
        }
    // The middle button without a selection to paste brings nothing.
    syokan->clear();
    QTest::mouseClick(syokan->viewport(), Qt::MiddleButton);
    QCOMPARE(syokan->toPlainText(), QString());
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
    d.fkey(12);
}

// The impressions keep their lines: Enter and leaving the box take the
// blanks at both ends of the text and nothing else, so a blank line, a
// line of blanks and the lines after them stay, whether typed, pasted or
// committed, saved from the box or after leaving it; a tab arrives as the
// Tab key writes it. What the box shows is what is stored and read back.
void tst_CustEntry::impressionsKeepTheirLines()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    using By = FormDriver::By;
    auto paste = [](const QString& text, By by) { return [=](FormDriver& d) { d.arrive(text, by); }; };
    struct Case {
        const char* name;
        std::function<void(FormDriver&)> put;
        QString shown;   // in the box, as put
        bool leave;      // leave the box before the save
        QString stored;  // in the box after leaving, and stored
    };
    const QList<Case> cases = {
        {"pasted paragraphs", paste(QStringLiteral("第一段落\n\n第二段落"), By::ctrlV),
         QStringLiteral("第一段落\n\n第二段落"), true, QStringLiteral("第一段落\n\n第二段落")},
        {"committed blank lines", paste(QStringLiteral("a\n\n\nb"), By::commit), QStringLiteral("a\n\n\nb"), false,
         QStringLiteral("a\n\n\nb")},
        // As typed: the Enter after the blank takes it from the end of the
        // text then; the line stays.
        {"a line of a blank", paste(QStringLiteral("a\n \nb"), By::menu), QStringLiteral("a\n\nb"), true,
         QStringLiteral("a\n\nb")},
        {"typed blank line",
         [](FormDriver& d) {
             d.type(QStringLiteral("a"));
             d.enter();
             d.enter();
             d.type(QStringLiteral("b"));
         },
         QStringLiteral("a\n\nb"), true, QStringLiteral("a\n\nb")},
        {"typed line of a blank",
         [](FormDriver& d) {
             d.type(QStringLiteral("a"));
             d.enter();
             d.enter();
             d.type(QStringLiteral("b"));
             d.key(Qt::Key_Up);
             d.type(QStringLiteral(" "));
         },
         QStringLiteral("a\n \nb"), true, QStringLiteral("a\n \nb")},
        {"Enter in the middle",
         [](FormDriver& d) {
             d.type(QStringLiteral("abcd"));
             d.key(Qt::Key_Left);
             d.key(Qt::Key_Left);
             d.enter();
         },
         QStringLiteral("ab\ncd"), true, QStringLiteral("ab\ncd")},
        {"blanks at both ends", paste(QStringLiteral("  所見  \n  次  \n"), By::shiftInsert),
         QStringLiteral("所見\n  次\n"), true, QStringLiteral("所見\n  次\n")},
        {"typed tab",
         [](FormDriver& d) {
             d.type(QStringLiteral("所見"));
             d.tab();
             d.type(QStringLiteral("あり"));
         },
         QStringLiteral("所見\tあり"), true, QStringLiteral("所見\tあり")},
        {"pasted tab", paste(QStringLiteral("所見\tあり\n\n"), By::ctrlV), QStringLiteral("所見\tあり\n\n"), false,
         QStringLiteral("所見\tあり\n\n")},
    };
    for (const Case& c : cases) {
        cn.Execute(QStringLiteral("DELETE FROM CSYOKN"));
        messages.Clear();
        t.ends.clear();
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        auto* syokan = d.child<QPlainTextEdit>(QStringLiteral("txt_Syokan"));
        emit d.child<QTabBar>(QStringLiteral("tab_Control"))->tabBarClicked(6);
        QVERIFY(d.hasFocus(QStringLiteral("txt_Syokan")));
        c.put(d);
        QVERIFY2(d.hasFocus(QStringLiteral("txt_Syokan")), c.name);
        QVERIFY2(syokan->toPlainText() == c.shown, qPrintable(QStringLiteral("%1: \"%2\"").arg(
                                                         QString::fromLatin1(c.name), syokan->toPlainText())));
        if (c.leave) {
            d.key(Qt::Key_PageUp);
            QVERIFY2(!d.hasFocus(QStringLiteral("txt_Syokan")), c.name);
            QVERIFY2(syokan->toPlainText() == c.stored, qPrintable(QStringLiteral("%1 left: \"%2\"").arg(
                                                              QString::fromLatin1(c.name), syokan->toPlainText())));
        }
        d.fkey(1);
        d.settle();
        QCOMPARE(messages.Codes(), QStringList());
        QCOMPARE(t.ends.size(), 1);
        QVERIFY2(row(cn, QStringLiteral("SELECT CMNT_COMMENT_1 FROM CSYOKN WHERE CMNT_UNIQUE_KEY = 101")) == c.stored,
                 c.name);
    }
}

// The notice of impressions names the impressions tab; it blinks, or with
// blinking off stays shown one point smaller; without impressions it is
// hidden.
void tst_CustEntry::impressionsNoticeBlinksOrStays()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("UPDATE MITEMDTL SET D_DETAIL_NM = ' コメント ' WHERE D_ITEM_NO = 59 AND D_DETAIL_NO = 7"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    addCustomer(cn, 102, QStringLiteral("山田　花子"), 102, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("INSERT INTO CSYOKN (CMNT_STORE_NO, CMNT_UNIQUE_KEY, CMNT_COMMENT_1) VALUES ('012', 101, "
                              "'遠近が合わない')"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    {
        Terminal t(*db, m_postal);
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        auto* notice = d.child<QLabel>(QStringLiteral("lbl_InputSyokan"));
        QCOMPARE(notice->text(), QStringLiteral("コメントが入力されています。"));
        const int size = notice->font().pointSize();
        int changes = 0;
        bool shown = !notice->isHidden();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500) {
            QTest::qWait(20);
            if (shown != !notice->isHidden()) {
                shown = !shown;
                ++changes;
            }
        }
        QVERIFY2(changes >= 2, qPrintable(QString::number(changes)));
        // Leaving the base page stops it.
        d.focus(QStringLiteral("txt_Remarks"));
        d.key(Qt::Key_PageDown);
        d.key(Qt::Key_Right);
        QVERIFY(notice->isHidden());
        QTest::qWait(800);
        QVERIFY(notice->isHidden());
        d.fkey(12);
        d.fkey(12);
        // Without impressions: hidden.
        t.entry.ShowForm(kStore, QStringLiteral("102"), kbn_Sairai, emMeiboYobi, QString());
        QTest::qWait(800);
        QVERIFY(notice->isHidden());
        d.fkey(12);

        // Blinking off (its own terminal: the switches are read at the start).
        sysParm(cn, 2130, QStringLiteral("0"));
        Terminal still(*db, m_postal);
        still.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver s(still.form());
        auto* stillNotice = s.child<QLabel>(QStringLiteral("lbl_InputSyokan"));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!stillNotice->isHidden());
            QTest::qWait(400);
        }
        QCOMPARE(stillNotice->font().pointSize(), size - 1);
        s.fkey(12);

        // An impressions tab without a title leaves the notice without a name.
        cn.Execute(QStringLiteral("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 59 AND D_DETAIL_NO = 7"));
        still.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        QCOMPARE(stillNotice->text(), QStringLiteral("が入力されています。"));
        QVERIFY(!stillNotice->isHidden());
        s.fkey(12);
    }
}

// Choosing "家　族" needs the kanji name's family and given names apart: a
// name without the full-width blank is refused before anything is looked up.
void tst_CustEntry::familyNeedsABlankInTheKanjiName()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    addCustomer(db->connection(), 101, QStringLiteral("山田太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("cmb_FamilyKBN"));
    d.key(Qt::Key_Down);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().text, QStringLiteral("漢字の性と名の間に空白がありません。空白1文字は必須です。"));
    QCOMPARE(messages.Last().buttons, int(Platform::vbOKOnly));
    QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));
    QVERIFY(d.child(QStringLiteral("ocx_FamilyCD"))->isHidden());
    QVERIFY(d.child(QStringLiteral("lbl_FamilyCD"))->isHidden());
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
}

// A click on a purchase title marks or clears its box and focuses it; a
// grayed box stays grayed; a disabled box is left alone.
void tst_CustEntry::purchaseTitleClickMarksItsBox_data()
{
    QTest::addColumn<int>("box");  // 1: titled, 2: not titled (disabled)
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("focused");
    QTest::newRow("empty") << 1 << int(Qt::Unchecked) << int(Qt::Checked) << true;
    QTest::newRow("ticked") << 1 << int(Qt::Checked) << int(Qt::Unchecked) << true;
    QTest::newRow("grayed") << 1 << int(Qt::PartiallyChecked) << int(Qt::PartiallyChecked) << true;
    QTest::newRow("disabled") << 2 << int(Qt::Unchecked) << int(Qt::Unchecked) << false;
}

void tst_CustEntry::purchaseTitleClickMarksItsBox()
{
    QFETCH(int, box);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, focused);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);  // purchase item 1 "メガネ"
    addCustomer(db->connection(), 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* check = d.child<QCheckBox>(QStringLiteral("chk_Buy_%1").arg(box));
    check->setTristate(true);
    check->setCheckState(Qt::CheckState(before));
    d.focus(QStringLiteral("txt_Remarks"));
    QTest::mouseClick(d.child(QStringLiteral("lbl_Buy_%1").arg(box)), Qt::LeftButton);
    d.settle();
    QCOMPARE(int(check->checkState()), after);
    QCOMPARE(d.hasFocus(QStringLiteral("chk_Buy_%1").arg(box)), focused);
    QCOMPARE(d.hasFocus(QStringLiteral("txt_Remarks")), !focused);
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
}

// The family fields of a stored customer: the caption of the relation code
// ("続柄") stands for a representative as for a member, only the code and
// its name follow the kind. A member who chooses "家　族" again (the list
// opened and Enter on the entry shown) stays in his family: nobody is
// looked up, and the save keeps his kind, family and relation.
void tst_CustEntry::storedMemberKeepsHisFamily()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (8, 2, '妻')"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    addCustomer(cn, 102, QStringLiteral("山田　花子"), 101, 2, 2, 0, QStringLiteral("1962/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_AREA_CD = 12, CUBS_HOME_TEL = '03-1234-5678', "
                              "CUBS_TELKEY = '5678'"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FAMILY_CNT = 1 WHERE CUBS_UNIQUE_KEY = 101"));
    auto family = [&cn] {
        return row(cn, QStringLiteral("SELECT A.CUBS_FAMILY_KBN, A.CUBS_FAMILY_KEY, A.CUBS_FAMILY_CD, B.CUBS_FAMILY_CNT "
                                      "FROM CBASE A, CBASE B WHERE A.CUBS_UNIQUE_KEY = 102 AND B.CUBS_UNIQUE_KEY = 101"));
    };
    const QString stored = family();
    QCOMPARE(stored, QStringLiteral("2|101|2|1"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    QStringList lookedUp;
    Outside::SetPickList([&](const QString& title, const QStringList&) {
        lookedUp << title;
        return -1;
    });
    struct Restore { ~Restore() { Outside::SetPickList(nullptr); } } restore;
    Terminal t(*db, m_postal);

    // The representative: the caption without code or name.
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver r(t.form());
    QCOMPARE(r.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("代表者"));
    QVERIFY(r.child(QStringLiteral("lbl_Base_17"))->isVisible());
    QCOMPARE(r.text(QStringLiteral("lbl_Base_17")), QStringLiteral("続柄"));
    QVERIFY(!r.child(QStringLiteral("ocx_FamilyCD"))->isVisible());
    r.fkey(12);
    QCOMPARE(t.ends.size(), 1);
    messages.Clear();

    // The member: the caption with his relation.
    t.entry.ShowForm(kStore, QStringLiteral("102"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    QVERIFY(d.child(QStringLiteral("lbl_Base_17"))->isVisible());
    QVERIFY(d.child(QStringLiteral("ocx_FamilyCD"))->isVisible());
    QCOMPARE(d.text(QStringLiteral("lbl_FamilyCD")), QStringLiteral("妻"));
    const QString code = d.text(QStringLiteral("ocx_FamilyCD"));
    auto* kind = d.child<QComboBox>(QStringLiteral("cmb_FamilyKBN"));
    d.focus(QStringLiteral("cmb_FamilyKBN"));
    d.key(Qt::Key_Down, Qt::AltModifier);
    QVERIFY(kind->view()->isVisible());
    QCOMPARE(kind->view()->currentIndex().row(), 1);
    QTest::keyClick(kind->view(), Qt::Key_Return);
    d.settle();
    QVERIFY(!kind->view()->isVisible());
    FormDriver back(t.form());  // the list gone, the form active again
    QVERIFY(d.hasFocus(QStringLiteral("cmb_FamilyKBN")));
    QCOMPARE(lookedUp, QStringList());
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(d.text(QStringLiteral("cmb_FamilyKBN")), QStringLiteral("家　族"));
    QVERIFY(d.child(QStringLiteral("ocx_FamilyCD"))->isVisible());
    QCOMPARE(d.text(QStringLiteral("ocx_FamilyCD")), code);
    QCOMPARE(d.text(QStringLiteral("lbl_FamilyCD")), QStringLiteral("妻"));
    QVERIFY(d.child(QStringLiteral("lbl_Base_17"))->isVisible());
    // On past the kind (key 01 waits while it has the focus), and saved.
    d.enter();
    QVERIFY(!d.hasFocus(QStringLiteral("cmb_FamilyKBN")));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(t.ends.size(), 2);
    QCOMPARE(t.ends.last().at(0).toInt(), 0);
    QCOMPARE(family(), stored);
}

// What is typed on a page of the form stays on the screen while a history
// screen is open: back from it, the exit key on that page still gives it
// up, and the save then stores what the customer had.
void tst_CustEntry::pageEditsGivenUpAfterAHistory()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {1});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_1 = '7' WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    QList<HistoryDouble*> opened;
    t.form()->setHistoryScreens([&opened](int tab, CustEntryH1&) {
        auto h = std::make_unique<HistoryDouble>(tab);
        opened << h.get();
        return std::unique_ptr<HistoryScreen>(std::move(h));
    });
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_Remarks"));
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    QCOMPARE(t.form()->currentTab(), 1);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_1")));
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("7"));
    d.key(Qt::Key_A, Qt::ControlModifier);
    d.type(QStringLiteral("35"));
    // On along the tabs to the eyeglass history, which leads back to the
    // first free-item page.
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    d.key(Qt::Key_Right);
    d.settle();
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.last()->tab, 3);
    QCOMPARE(t.entry.Module().puob_CustStore->FREE(1), QStringLiteral("7"));
    opened.last()->close(1);
    d.settle();
    QVERIFY(t.form()->isVisible());
    QCOMPARE(t.form()->currentTab(), 1);
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("35"));
    // Key 12 there gives up what was typed and leads to the base page.
    d.fkey(12);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20064")});
    QCOMPARE(t.form()->currentTab(), 0);
    QCOMPARE(t.ends.size(), 0);
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("7"));
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.last().at(0).toInt(), 0);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_FREE_1 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")), QStringLiteral("7"));
}

// A purchase box shows the light orange of the field with the focus while
// it has it, and light grey once the focus has gone.
void tst_CustEntry::purchaseBoxLightGreyAfterTheFocus()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);  // purchase item 1 "メガネ"
    addCustomer(db->connection(), 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* box = d.child<QCheckBox>(QStringLiteral("chk_Buy_1"));
    // The colour of the box's surface beside its mark.
    auto surface = [box] {
        const QImage shot = box->grab().toImage();
        return shot.pixelColor(shot.devicePixelRatio() * QPoint(box->width() - 2, box->height() / 2));
    };
    d.focus(QStringLiteral("txt_Remarks"));
    for (int round = 0; round < 2; ++round) {
        d.focus(QStringLiteral("chk_Buy_1"));
        QCOMPARE(surface(), Platform::OleColor(0x75BAFF));
        d.tab();
        QVERIFY(!d.hasFocus(QStringLiteral("chk_Buy_1")));
        QCOMPARE(surface(), Platform::OleColor(0xE0E0E0));
    }
    d.fkey(12);
    QCOMPARE(t.ends.size(), 1);
}

// A relation code that the list does not hold is kept as four digits,
// without a name.
void tst_CustEntry::unknownRelationCodeKeptAsFourDigits()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (8, 2, '妻')"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    addCustomer(cn, 102, QStringLiteral("山田　花子"), 101, 2, 2, 0, QStringLiteral("1962/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("102"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    QCOMPARE(d.text(QStringLiteral("lbl_FamilyCD")), QStringLiteral("妻"));
    d.focus(QStringLiteral("ocx_FamilyCD"));
    d.key(Qt::Key_A, Qt::ControlModifier);
    d.type(QStringLiteral("5"));
    d.focus(QStringLiteral("txt_Remarks"));
    QCOMPARE(d.text(QStringLiteral("ocx_FamilyCD")), QStringLiteral("0005"));
    QCOMPARE(d.text(QStringLiteral("lbl_FamilyCD")), QString());
    QCOMPARE(messages.Codes(), QStringList());
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
}

// What each kind of free item shows for a stored value, and how its field
// is laid out.
void tst_CustEntry::freeItemsShownByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");  // empty: NULL
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("right");
    QTest::newRow("whole, empty") << 1 << "" << "0" << 17 << true;
    QTest::newRow("whole, 13 digits") << 1 << "1234567890123" << "1,234,567,890,123" << 17 << true;
    QTest::newRow("code 0") << 3 << "0" << "0000" << 4 << false;
    QTest::newRow("code, empty") << 3 << "" << "" << 4 << false;
    QTest::newRow("signed") << 4 << "-9999999999999" << "-99999999999.99" << 16 << true;
    QTest::newRow("date") << 5 << "20261201" << "2026/12/01" << 13 << false;
}

void tst_CustEntry::freeItemsShownByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(int, maxLength);
    QFETCH(bool, right);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {kind});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_1 = ") +
               (stored.isEmpty() ? QStringLiteral("NULL") : stored) + QStringLiteral(" WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* field = d.child<QLineEdit>(QStringLiteral("txt_Free_1"));
    QCOMPARE(field->text(), shown);
    QCOMPARE(field->maxLength(), maxLength);
    QCOMPARE(bool(field->alignment() & Qt::AlignRight), right);
    if (kind == 3) {
        // A code field is as wide as four digits and takes no more.
        QVERIFY(field->width() < d.child(QStringLiteral("txt_Free_2"))->width() || !d.child(QStringLiteral("txt_Free_2"))->isVisibleTo(t.form()));
        d.focus(QStringLiteral("txt_Remarks"));
        d.key(Qt::Key_PageDown);
        d.key(Qt::Key_Right);
        QVERIFY(d.hasFocus(QStringLiteral("txt_Free_1")));
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.type(QStringLiteral("12345"));
        QCOMPARE(field->text(), QStringLiteral("1234"));
    }
    if (kind == 5)
        QCOMPARE(field->width(), d.child(QStringLiteral("ocx_VisitDate_1"))->width());
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
    d.fkey(12);
}

// A free date that is no date stops the save at its field, and the stored
// date stays; whole and signed numbers take no more than their column
// holds, counted on the stored value.
void tst_CustEntry::freeItemsKeepWhatTheirColumnsHold()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {1, 4, 5});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_3 = 20261201 WHERE CUBS_UNIQUE_KEY = 101"));
    const QString stored = QStringLiteral("SELECT CUBS_FREE_1, CUBS_FREE_2, CUBS_FREE_3 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101");
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_Remarks"));
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_1")));
    auto retype = [&](const QString& name, const QString& text) {
        d.focus(name);
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.key(Qt::Key_Backspace);
        d.type(text);
    };
    // Fourteen digits typed: the fourteenth is refused; the thirteen are
    // shown grouped and stored whole.
    retype(QStringLiteral("txt_Free_1"), QStringLiteral("12345678901234"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("1,234,567,890,123"));
    // Times 100, thirteen digits at most: 11 whole digits and 2 decimals.
    retype(QStringLiteral("txt_Free_2"), QStringLiteral("-999999999999"));
    QCOMPARE(d.text(QStringLiteral("txt_Free_2")), QStringLiteral("-99999999999"));
    d.type(QStringLiteral(".995"));
    QCOMPARE(d.text(QStringLiteral("txt_Free_2")), QStringLiteral("-99999999999.99"));
    d.enter();
    QCOMPARE(d.text(QStringLiteral("txt_Free_2")), QStringLiteral("-99999999999.99"));
    // A date that is no date, with key 01 pressed in it.
    retype(QStringLiteral("txt_Free_3"), QStringLiteral("2026/02/30"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("21001")});
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_3")));
    QCOMPARE(d.text(QStringLiteral("txt_Free_3")), QStringLiteral("2026/02/30"));
    QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
    QCOMPARE(row(cn, stored), QStringLiteral("||20261201"));
    // From the base page the save comes back to that field.
    d.key(Qt::Key_PageUp);
    d.key(Qt::Key_Left);
    messages.Clear();
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("21001")});
    QCOMPARE(t.form()->currentTab(), 1);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Free_3")));
    QCOMPARE(row(cn, stored), QStringLiteral("||20261201"));
    messages.Clear();
    retype(QStringLiteral("txt_Free_3"), QStringLiteral("20270304"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, stored), QStringLiteral("1234567890123|-9999999999999|20270304"));
}

// Text that arrives other than by typed keys (a paste by Ctrl+V, Shift+Insert
// or the edit menu, the middle button, a drop, an input-method commit) meets
// each field's key rule: phones and free numbers take it whole or not at
// all, texts as far as typing goes, no control character; what is saved is
// what the fields hold.
void tst_CustEntry::textArrivingOtherwiseMeetsTheFields()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {1, 4});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_1 = 77, CUBS_FREE_2 = 150 WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    const QString x100 = QString(100, QLatin1Char('x'));
    struct Case {
        const char* field;
        QString text;
        QString pasted;     // Ctrl+V, Shift+Insert, edit menu
        QString committed;  // input method
    };
    const QList<Case> cases = {
        {"txt_Tel_1", QStringLiteral("03-1234-5678"), QStringLiteral("03-1234-5678"), QStringLiteral("03-1234-5678")},
        {"txt_Tel_1", QStringLiteral("03-'12'\n34"), QString(), QStringLiteral("03-1234")},
        {"txt_Tel_2", QStringLiteral("090abcd"), QString(), QStringLiteral("090")},
        {"txt_Email", QStringLiteral("a@b.jp\r\nc"), QStringLiteral("a@b.jp"), QStringLiteral("a@b.jp")},
        {"txt_Remarks", x100 + x100, x100, x100},
        {"txt_Remarks", QStringLiteral("遠近\t希望"), QStringLiteral("遠近"), QStringLiteral("遠近")},
        {"txt_Remarks", QString(60, QChar(0x3042)), QString(50, QChar(0x3042)), QString(50, QChar(0x3042))},
        {"txt_Free_1", QStringLiteral("-5"), QString(), QStringLiteral("5")},
        {"txt_Free_1", QStringLiteral("1e3"), QString(), QStringLiteral("13")},
        {"txt_Free_1", QStringLiteral("abc"), QString(), QString()},
        {"txt_Free_1", QStringLiteral("123"), QStringLiteral("123"), QStringLiteral("123")},
        {"txt_Free_2", QStringLiteral("1e3"), QString(), QStringLiteral("13")},
        {"txt_Free_2", QStringLiteral("-1.5"), QStringLiteral("-1.5"), QStringLiteral("-1.5")},
    };
    d.focus(QStringLiteral("txt_Remarks"));
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);  // the free items shown, their fields reachable
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Left);
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        auto* e = d.child<QLineEdit>(field);
        QVERIFY2(e, c.field);
        const bool free = field.startsWith(QLatin1String("txt_Free"));
        if (free && t.form()->currentTab() != 1) {
            d.key(Qt::Key_PageDown);
            d.key(Qt::Key_Right);
        }
        for (FormDriver::By by : FormDriver::AllWays) {
            e->clear();
            d.focus(field);
            d.settle();
            d.arrive(c.text, by);
            const QString expected =
                by == FormDriver::By::drop ? QString() : by == FormDriver::By::commit ? c.committed : c.pasted;
            QVERIFY2(e->text() == expected,
                     qPrintable(QStringLiteral("%1 by %2: \"%3\"").arg(field, FormDriver::NameOf(by), e->text())));
        }
        // The middle button: a selection paste under the same rule; without
        // a selection clipboard here, nothing arrives, and nothing raw.
        e->clear();
        QTest::mouseClick(e, Qt::MiddleButton);
        QCOMPARE(e->text(), QString());
    }
    // What is left in the fields is saved as they hold it.
    auto put = [&](const char* field, const QString& text, FormDriver::By by) {
        d.child<QLineEdit>(QString::fromLatin1(field))->clear();
        d.focus(QString::fromLatin1(field));
        d.arrive(text, by);
    };
    put("txt_Free_1", QStringLiteral("1e3"), FormDriver::By::ctrlV);        // refused: 77 stays
    d.child<QLineEdit>(QStringLiteral("txt_Free_1"))->setText(QStringLiteral("77"));
    put("txt_Free_2", QStringLiteral("-1.5"), FormDriver::By::shiftInsert);
    d.enter();
    d.key(Qt::Key_PageUp);
    d.key(Qt::Key_Left);
    QCOMPARE(t.form()->currentTab(), 0);
    put("txt_Tel_1", QStringLiteral("03-1234-5678\n"), FormDriver::By::commit);
    put("txt_Tel_2", QStringLiteral("'090'"), FormDriver::By::menu);
    put("txt_Email", QStringLiteral("a@b.jp\r\n"), FormDriver::By::ctrlV);
    put("txt_Remarks", x100 + x100, FormDriver::By::shiftInsert);
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_HOME_TEL, CUBS_CARRY_TEL, CUBS_E_MAIL, CUBS_REMARKS, CUBS_FREE_1, "
                                    "CUBS_FREE_2 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("03-1234-5678||a@b.jp|") + x100 + QStringLiteral("|77|-150"));
}

// A conversion taken in the kanji name gives its reading to the end of the
// kana name, in half-width katakana.
void tst_CustEntry::kanjiConversionGivesTheKana()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* reading = t.form()->findChild<CustEntryC2*>();
    QVERIFY(reading);
    QCOMPARE(reading->Target(), d.child<QLineEdit>(QStringLiteral("txt_KanjiNM")));
    QCOMPARE(reading->ResultRead(), QString());
    d.focus(QStringLiteral("txt_KanjiNM"));
    d.compose(QStringLiteral("やまだ"), QStringLiteral("山田"));
    QCOMPARE(reading->ResultRead(), QStringLiteral("やまだ"));
    QCOMPARE(d.text(QStringLiteral("txt_KanjiNM")), QStringLiteral("山田"));
    QCOMPARE(d.text(QStringLiteral("txt_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ"));
    d.commit(QStringLiteral("　"));
    d.compose(QStringLiteral("たろう"), QStringLiteral("太郎"));
    QCOMPARE(d.text(QStringLiteral("txt_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    // Typed without the input method: nothing is added.
    d.type(QStringLiteral("A"));
    QCOMPARE(d.text(QStringLiteral("txt_KanaNM")), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    QCOMPARE(messages.Codes(), QStringList());
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
}

// The look of a choice item is stored with the form: an empty bag gives
// the defaults, a fresh item stores nothing, each change is reported under
// its key.
void tst_CustEntry::choiceItemKeepsItsLook()
{
    QWidget host;
    QFont hostFont(QStringLiteral("IPAGothic"));
    hostFont.setPointSize(13);
    host.setFont(hostFont);
    CustEntryU1 fresh(&host);
    Platform::PropertyBag written;
    fresh.WriteProperties(written);
    QCOMPARE(written.Names(), QStringList());

    CustEntryU1 item(&host);
    item.ReadProperties(Platform::PropertyBag());
    QCOMPARE(item.BackColor(), Platform::OleColor(0xEED9A2));
    QCOMPARE(item.ForeColor(), Platform::OleColor(Platform::vbButtonText));
    QVERIFY(item.Enabled());
    QCOMPARE(item.Font(), hostFont);
    QCOMPARE(item.BackStyle(), qint16(1));
    QCOMPARE(item.BorderStyle(), qint16(1));
    QCOMPARE(item.ItemNo(), 0);
    QCOMPARE(item.frameShape(), QFrame::Box);

    QSignalSpy changed(&item, &CustEntryU1::PropertyChanged);
    item.setBorderStyle(0);
    QCOMPARE(item.frameShape(), QFrame::NoFrame);
    item.setBackColor(QColor(0xE0, 0xE0, 0xE0));
    item.setForeColor(Qt::darkBlue);
    item.setEnabled(false);
    item.setFont(QFont(QStringLiteral("IPAMincho"), 10));
    item.setBackStyle(0);
    item.setItemNo(29);
    item.Refresh();
    QStringList keys;
    for (const auto& args : changed)
        keys << args.at(0).toString();
    QCOMPARE(keys, (QStringList{"BorderStyle", "BackColor", "ForeColor", "Enabled", "Font", "BackStyle", "ItemNo"}));
    Platform::PropertyBag bag;
    item.WriteProperties(bag);
    QCOMPARE(bag.Names(), (QStringList{"BackColor", "ForeColor", "Enabled", "Font", "BackStyle", "BorderStyle", "ItemNo"}));
    CustEntryU1 back(&host);
    back.ReadProperties(bag);
    QCOMPARE(back.BackColor(), QColor(0xE0, 0xE0, 0xE0));
    QVERIFY(!back.Enabled());
    QCOMPARE(back.BorderStyle(), qint16(0));
    QCOMPARE(back.frameShape(), QFrame::NoFrame);
    QCOMPARE(back.ItemNo(), 29);
}

// A free date that is no date stops key 01's save, and the clicks that would
// lead on to the other saves (the base page with its list key, a history
// screen closing with "save") are refused on leaving the date: the clerk
// stays in it on its page, and the stored date stays.
void tst_CustEntry::freeDateKeptOnEverySave()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {5});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_1 = 20261201 WHERE CUBS_UNIQUE_KEY = 101"));
    const QString stored = QStringLiteral("SELECT CUBS_FREE_1 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101");
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    HistoryDouble* history = nullptr;
    historyDoubles(t, history);
    for (const char* path : {"key 01", "base page", "history screen"}) {
        const QString way = QString::fromLatin1(path);
        history = nullptr;
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emGaitou1run, QString());
        FormDriver d(t.form());
        auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
        d.focus(QStringLiteral("txt_Remarks"));
        d.key(Qt::Key_PageDown);
        d.key(Qt::Key_Right);
        QVERIFY(d.hasFocus(QStringLiteral("txt_Free_1")));
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.key(Qt::Key_Backspace);
        d.type(QStringLiteral("2026/13/45"));
        messages.Clear();
        if (way == QLatin1String("key 01")) {
            d.fkey(1);
        } else {
            QTest::mouseClick(tabs, Qt::LeftButton, {},
                              tabs->tabRect(way == QLatin1String("base page") ? 0 : 3).center());
            d.settle();
            QVERIFY2(!history, path);
        }
        d.settle();
        QVERIFY2(!messages.Codes().isEmpty() && messages.Codes().constLast() == QLatin1String("21001"),
                 qPrintable(way + QStringLiteral(": ") + messages.Codes().join(u',')));
        QCOMPARE(t.ends.size(), 0);
        QVERIFY2(t.form()->isVisible(), path);
        QCOMPARE(t.form()->currentTab(), 1);
        QVERIFY2(d.hasFocus(QStringLiteral("txt_Free_1")), qPrintable(way + QStringLiteral(": ") + d.focusName()));
        QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("2026/13/45"));
        QVERIFY2(t.form()->keyBar()->ButtonEnabled(1), path);
        QCOMPARE(row(cn, stored), QStringLiteral("20261201"));
        // Corrected, the customer saves.
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.key(Qt::Key_Backspace);
        d.type(QStringLiteral("2027/01/02"));
        d.fkey(1);
        d.settle();
        QCOMPARE(t.ends.size(), 1);
        QCOMPARE(row(cn, stored), QStringLiteral("20270102"));
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_1 = 20261201 WHERE CUBS_UNIQUE_KEY = 101"));
        t.ends.clear();
    }
}

void tst_CustEntry::baseDatesKeptOnEverySave_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("code");
    struct Row { const char* field; const char* path; const char* code; };
    const Row rows[] = {
        {"ocx_VisitDate_1", "key 01", "11009"},        {"ocx_VisitDate_1", "list key", "11009"},
        {"ocx_VisitDate_1", "history screen", "11009"}, {"ocx_VisitDate_2", "key 01", "11009"},
        {"ocx_VisitDate_2", "list key", "11009"},       {"ocx_VisitDate_2", "history screen", "11009"},
        {"txt_Birthday", "key 01", "21001"},           {"txt_Birthday", "list key", "21001"},
        {"txt_Birthday", "history screen", "21001"},
    };
    for (const QString& e : ShopTest::engines())
        for (const Row& r : rows)
            QTest::newRow(qPrintable(e + QStringLiteral(":") + QLatin1String(r.field) + QStringLiteral(", ") +
                                     QLatin1String(r.path)))
                << e << QString::fromLatin1(r.field) << QString::fromLatin1(r.path) << QString::fromLatin1(r.code);
}

// A visit date or birth date that its box refuses, left there by a click
// away, stops every save with the box's message and puts the clerk back in
// it on the base page (a history screen closing with "save" included): the
// stored date stays, never saved as empty. Corrected, the customer saves
// the date typed.
void tst_CustEntry::baseDatesKeptOnEverySave()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, field);
    QFETCH(QString, path);
    QFETCH(QString, code);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_VISIT_DT = '2020/04/01', CUBS_NEWBST_COMING = '2026/11/30' "
                              "WHERE CUBS_UNIQUE_KEY = 101"));
    const bool birthday = field == QLatin1String("txt_Birthday");
    const QString column = birthday ? QStringLiteral("CUBS_BIRTH_DT")
                           : field.endsWith(u'1') ? QStringLiteral("CUBS_VISIT_DT")
                                                  : QStringLiteral("CUBS_NEWBST_COMING");
    const QString stored = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CBASE WHERE CUBS_UNIQUE_KEY = 101");
    const QString before = row(cn, stored);
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    HistoryDouble* history = nullptr;
    historyDoubles(t, history);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emGaitou1run, QString());
    FormDriver d(t.form());
    auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
    // The refused text typed over the date (a click selects a date field's
    // whole text; the birthday is entered at its era), then a click away to
    // the remarks.
    if (birthday) {
        d.focus(field);
        d.enter();  // from the era to its date
    } else {
        d.click(field);
    }
    d.type(birthday ? QStringLiteral("631345") : QStringLiteral("2026/13/45"));
    d.click(QStringLiteral("txt_Remarks"));
    messages.Clear();
    if (path == QLatin1String("key 01")) {
        d.fkey(1);
    } else if (path == QLatin1String("list key")) {
        d.fkey(8);
    } else {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
        d.settle();
        // The base page's check refuses a birthday at the tab already; a
        // visit date, which it does not check, reaches the history screen,
        // whose "save" meets the refusal.
        QCOMPARE(!history, birthday);
        if (history) {
            history->close(10);
            d.settle();
            FormDriver back(t.form());  // the form shown again takes the keys
        }
    }
    d.settle();
    QVERIFY2(!messages.Codes().isEmpty() && messages.Codes().constLast() == code,
             qPrintable(messages.Codes().join(u',')));
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(t.form()->isVisible());
    QCOMPARE(t.form()->currentTab(), 0);
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    QCOMPARE(row(cn, stored), before);
    // Typed right over the text selected, the customer saves with that date.
    if (birthday)
        d.enter();  // the refusal stands at the era: on to its date
    d.type(birthday ? QStringLiteral("631112") : QStringLiteral("2026/12/05"));
    messages.Clear();
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QVERIFY(row(cn, stored).startsWith(birthday ? QStringLiteral("1988/11/12") : QStringLiteral("2026/12/05")));
}

// A running total holds what its column holds, 13 digits either sign: a
// number that would take it past them is refused at Enter, and at key 01
// with message 10002, however the number came in; the row stays.
void tst_CustEntry::runningTotalKeepsToItsColumn()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {2});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    const QString stored = QStringLiteral("SELECT CUBS_FREE_1 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101");
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    enum How { typed, pasted, committed };
    struct Case {
        const char* name;
        qint64 total;     // stored before
        How how;
        QString number;   // what arrives in the field
        bool enter;       // Enter before key 01
        QString shown;    // the field after it arrived
        QString label;    // the total shown after Enter (or as loaded)
        QString after;    // the row after key 01; empty: refused, unchanged
    };
    const QString full = QStringLiteral("9999999999999");
    const QList<Case> cases = {
        {"typed past the top", 9999999999999, typed, QStringLiteral("5"), true, QStringLiteral("5"),
         QStringLiteral("9,999,999,999,999"), QString()},
        {"pasted past the top", 9999999999999, pasted, QStringLiteral("5"), true, QStringLiteral("5"),
         QStringLiteral("9,999,999,999,999"), QString()},
        {"committed past the top", 9999999999999, committed, QStringLiteral("5"), true, QStringLiteral("5"),
         QStringLiteral("9,999,999,999,999"), QString()},
        {"typed past the bottom", -9999999999999, typed, QStringLiteral("-1"), true, QStringLiteral("-1"),
         QStringLiteral("-9,999,999,999,999"), QString()},
        {"key 01 with the number pending", 9999999999999, typed, QStringLiteral("5"), false, QStringLiteral("5"),
         QStringLiteral("9,999,999,999,999"), QString()},
        {"thirteen digits on a total", 5, pasted, full, true, full, QStringLiteral("5"), QString()},
        // The fourteenth digit is refused as it arrives.
        {"fourteen digits typed", 0, typed, full + QLatin1Char('9'), true, full, QStringLiteral("9,999,999,999,999"),
         full},
        {"fourteen digits pasted", 0, pasted, full + QLatin1Char('9'), true, QString(), QStringLiteral("0"),
         QStringLiteral("0")},
        {"back down from the top", 9999999999999, committed, QStringLiteral("-5"), true, QStringLiteral("-5"),
         QStringLiteral("9,999,999,999,994"), QStringLiteral("9999999999994")},
    };
    for (const Case& c : cases) {
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_1 = ") + Ado::Sql::Integer(c.total) +
                   QStringLiteral(" WHERE CUBS_UNIQUE_KEY = 101"));
        const QString before = row(cn, stored);
        t.ends.clear();
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        d.focus(QStringLiteral("txt_Remarks"));
        d.key(Qt::Key_PageDown);
        d.key(Qt::Key_Right);
        QVERIFY2(d.hasFocus(QStringLiteral("txt_Free_1")), c.name);
        d.key(Qt::Key_A, Qt::ControlModifier);
        d.key(Qt::Key_Backspace);
        if (c.how == typed)
            d.type(c.number);
        else
            d.arrive(c.number, c.how == pasted ? FormDriver::By::ctrlV : FormDriver::By::commit);
        QVERIFY2(d.text(QStringLiteral("txt_Free_1")) == c.shown,
                 qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + d.text(QStringLiteral("txt_Free_1"))));
        messages.Clear();
        if (c.enter) {
            d.enter();
            const bool refused = c.after.isEmpty();
            QVERIFY2(messages.Codes() == (refused ? QStringList{QStringLiteral("10002")} : QStringList()),
                     qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + messages.Codes().join(u',')));
            QCOMPARE(d.text(QStringLiteral("lbl_FreeNM_1")), c.label);
            if (refused) {
                QVERIFY2(d.hasFocus(QStringLiteral("txt_Free_1")), c.name);
                QCOMPARE(d.text(QStringLiteral("txt_Free_1")), c.shown);
                QCOMPARE(d.child<QLineEdit>(QStringLiteral("txt_Free_1"))->selectedText(), c.shown);
            } else {
                QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QStringLiteral("0"));
            }
        }
        messages.Clear();
        d.fkey(1);
        d.settle();
        if (c.after.isEmpty()) {
            QVERIFY2(messages.Codes() == QStringList{QStringLiteral("10002")},
                     qPrintable(QString::fromLatin1(c.name) + QStringLiteral(" at key 01: ") + messages.Codes().join(u',')));
            QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
            QCOMPARE(t.ends.size(), 0);
            QVERIFY2(d.hasFocus(QStringLiteral("txt_Free_1")), c.name);
            QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
            QCOMPARE(row(cn, stored), before);
            d.fkey(12);
            d.fkey(12);
            d.settle();
        } else {
            QCOMPARE(messages.Codes(), QStringList());
            QCOMPARE(row(cn, stored), c.after);
        }
        QCOMPARE(t.ends.size(), 1);
    }
}

// A postal code pasted or typed in full-width digits is the code: the
// field shows it in half-width digits and the save stores it.
void tst_CustEntry::fullWidthPostalCodeTakenAsDigits()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    auto* zip = d.child<QLineEdit>(QStringLiteral("txt_ZipCD"));
    const QString wide = QStringLiteral("１００－０００１");
    for (int way = 0; way < 4; ++way) {
        zip->clear();
        d.focus(QStringLiteral("txt_ZipCD"));
        zip->setCursorPosition(0);
        if (way == 0)
            d.type(wide);
        else
            d.arrive(wide, way == 1 ? FormDriver::By::ctrlV : way == 2 ? FormDriver::By::shiftInsert : FormDriver::By::menu);
        QVERIFY2(zip->text() == QStringLiteral("100-0001"), qPrintable(QString::number(way) + QStringLiteral(": ") + zip->text()));
    }
    // Typed in full width and saved at once.
    zip->clear();
    d.focus(QStringLiteral("txt_ZipCD"));
    zip->setCursorPosition(0);
    d.type(QStringLiteral("５３０－０００１"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_MAILNO FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("5300001"));
}

// The postal code box takes text as typing gives it, whichever way it
// arrives: a paste or an input-method commit is typed in at the caret, the
// mask placing each digit and leaving out what it does not take; a drop
// takes nothing, as in every field of the form. What the box shows is
// stored.
void tst_CustEntry::postalCodeTakesWhatTypingGives()
{
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    using By = FormDriver::By;
    enum class Way { middleDrop, endDrop, ctrlV, shiftInsert, menu, commit };
    struct Case {
        const char* name;
        QString before;  // the code the box holds
        int caret;       // where the caret stands
        QString text;
        Way way;
        QString shown;
        QString stored;
    };
    const QString empty = QStringLiteral("-");  // the mask's literal alone
    const QList<Case> cases = {
        {"dropped on the middle", QString(), 0, QStringLiteral("1000001"), Way::middleDrop, empty, QString()},
        {"dropped on the right end", QString(), 0, QStringLiteral("1000001"), Way::endDrop, empty, QString()},
        {"dropped on a code", QStringLiteral("5300001"), 8, QStringLiteral("1000001"), Way::middleDrop,
         QStringLiteral("530-0001"), QStringLiteral("5300001")},
        {"pasted digits", QString(), 0, QStringLiteral("1000001"), Way::ctrlV, QStringLiteral("100-0001"),
         QStringLiteral("1000001")},
        {"pasted with its hyphen", QString(), 0, QStringLiteral("100-0001"), Way::shiftInsert,
         QStringLiteral("100-0001"), QStringLiteral("1000001")},
        {"pasted with the mark", QString(), 0, QStringLiteral("〒100-0001"), Way::menu, QStringLiteral("100-0001"),
         QStringLiteral("1000001")},
        {"committed in full width", QString(), 0, QStringLiteral("１００－０００１"), Way::commit,
         QStringLiteral("100-0001"), QStringLiteral("1000001")},
        {"pasted over the middle", QStringLiteral("5300001"), 4, QStringLiteral("99"), Way::ctrlV,
         QStringLiteral("530-9901"), QStringLiteral("5309901")},
        {"pasted after a whole code", QStringLiteral("5300001"), 8, QStringLiteral("1000001"), Way::ctrlV,
         QStringLiteral("530-0001"), QStringLiteral("5300001")},
    };
    auto drop = [](QWidget* w, QPoint at, const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &dropped);
    };
    for (const Case& c : cases) {
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_MAILNO = ") +
                   (c.before.isEmpty() ? QStringLiteral("NULL") : Ado::Sql::Text(c.before)) +
                   QStringLiteral(" WHERE CUBS_UNIQUE_KEY = 101"));
        messages.Clear();
        t.ends.clear();
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
        FormDriver d(t.form());
        auto* zip = d.child<QLineEdit>(QStringLiteral("txt_ZipCD"));
        auto place = [&] {
            d.focus(QStringLiteral("txt_ZipCD"));
            zip->setCursorPosition(c.caret);
        };
        // Typed, for the record: what typing the same characters gives.
        const bool dropped = c.way == Way::middleDrop || c.way == Way::endDrop;
        if (!dropped) {
            place();
            d.type(c.text);
            QVERIFY2(zip->text() == c.shown, qPrintable(QStringLiteral("%1 typed: \"%2\"").arg(
                                                  QString::fromLatin1(c.name), zip->text())));
            zip->setText(c.before);
        }
        place();
        switch (c.way) {
        case Way::middleDrop: drop(zip, zip->rect().center(), c.text); break;
        case Way::endDrop: drop(zip, QPoint(zip->width() - 2, zip->height() / 2), c.text); break;
        case Way::ctrlV: d.arrive(c.text, By::ctrlV); break;
        case Way::shiftInsert: d.arrive(c.text, By::shiftInsert); break;
        case Way::menu: d.arrive(c.text, By::menu); break;
        case Way::commit: d.arrive(c.text, By::commit); break;
        }
        d.settle();
        QVERIFY2(zip->text() == c.shown,
                 qPrintable(QStringLiteral("%1: \"%2\"").arg(QString::fromLatin1(c.name), zip->text())));
        d.fkey(1);
        d.settle();
        QCOMPARE(messages.Codes(), QStringList());
        QCOMPARE(t.ends.size(), 1);
        QVERIFY2(row(cn, QStringLiteral("SELECT CUBS_MAILNO FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")) == c.stored,
                 c.name);
    }
}

namespace {

// The addresses of the postal data of the tests, their parts as the data
// gives them.
const QString kTokyo = QStringLiteral("東京都千代田区千代田１－１");
const QString kOsaka = QStringLiteral("大阪府大阪市北区梅田一丁目二丁目三丁目四丁目大阪駅前第一ビル十二階千二百十一号室");
const QString kNakagyo1 = QStringLiteral("京都府京都市中京区烏丸通御池上ル二条殿町東入ル");
const QString kNakagyo2 = QStringLiteral("西洞院通四条上ル蟷螂山町大字東洞院東入ル");
const QString kNakagyo3 = QStringLiteral("烏丸ビル");
const QString kKamigyo1 = QStringLiteral("京都府京都市上京区今出川通烏丸東入ル相国寺門前町");
const QString kKamigyo2 = QStringLiteral("新町通六角下ル六角町三条西入ル北側二筋目南入ル東側");
const QString kKamigyo3 = QStringLiteral("ロイヤルマンション四条烏丸第二別館千五百号室");

// The areas of those addresses.
void addAddressAreas(Ado::Connection& cn)
{
    const std::pair<int, const char*> areas[] = {{40, "梅田地区"}, {60, "中京地区"}, {61, "上京地区"}};
    for (const auto& [code, name] : areas)
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (33, ") +
                   Ado::Sql::Integer(code) + QStringLiteral(", ") + Ado::Sql::Text(QString::fromUtf8(name)) +
                   QStringLiteral(")"));
}

// The address block as the form shows it: the postal code, the three
// lines, the area code and its name.
QStringList addressBlock(const FormDriver& d)
{
    QStringList shown;
    for (const char* name : {"txt_ZipCD", "txt_Address_1", "txt_Address_2", "txt_Address_3", "ocx_TikuCD", "lbl_TikuNM"})
        shown << d.text(QString::fromLatin1(name));
    return shown;
}

// The address block as CBASE holds it.
QString storedAddress(Ado::Connection& cn, qint64 key)
{
    return row(cn, QStringLiteral("SELECT CUBS_MAILNO, CUBS_ADDRESS1, CUBS_ADDRESS2, CUBS_KATAGAKI, CUBS_AREA_CD FROM "
                                  "CBASE WHERE CUBS_UNIQUE_KEY = ") +
                       Ado::Sql::Integer(key));
}

} // namespace

// Enter on a postal code of seven digits, or of its first three, fills an
// address whose first two lines are empty: the code, the area and the
// address spread over the lines by their lengths; then the focus moves on
// and the save stores what is shown.
void tst_CustEntry::postalCodeEnterFillsAnEmptyAddress_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("before");  // the three lines as stored
    QTest::addColumn<QStringList>("shown");   // code, lines 1 to 3, area code and name
    QTest::addColumn<QString>("stored");
    const QStringList empty = {QString(), QString(), QString()};
    const QString none;
    for (const QString& e : ShopTest::engines()) {
        auto add = [&](const char* name, const QString& typed, const QStringList& before, const QStringList& shown) {
            QStringList cells = shown;
            cells[0].remove(QLatin1Char('-'));
            cells.removeLast();
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QString::fromLatin1(name)))
                << e << typed << before << shown << cells.join(QLatin1Char('|'));
        };
        add("seven digits", QStringLiteral("1000001"), empty,
            {QStringLiteral("100-0001"), kTokyo, none, none, QStringLiteral("12"), QStringLiteral("千代田地区")});
        add("three digits take the first address of them", QStringLiteral("604"), empty,
            {QStringLiteral("604-8101"), kNakagyo1, kNakagyo2 + kNakagyo3, none, QStringLiteral("60"),
             QStringLiteral("中京地区")});
        add("the city part on line 2 and the district part on line 3", QStringLiteral("6048102"), empty,
            {QStringLiteral("604-8102"), kKamigyo1, kKamigyo2, kKamigyo3, QStringLiteral("61"),
             QStringLiteral("上京地区")});
        add("all parts fill line 1 to its last character", QStringLiteral("530"), empty,
            {QStringLiteral("530-0001"), kOsaka, none, none, QStringLiteral("40"), QStringLiteral("梅田地区")});
        add("two digits run no search", QStringLiteral("60"), empty, {QStringLiteral("60-"), none, none, none, none, none});
        add("a filled line 1 runs no search", QStringLiteral("1000001"), {QStringLiteral("旧住所一"), none, none},
            {QStringLiteral("100-0001"), QStringLiteral("旧住所一"), none, none, none, none});
        add("a filled line 2 runs no search", QStringLiteral("1000001"), {none, QStringLiteral("旧住所二"), none},
            {QStringLiteral("100-0001"), none, QStringLiteral("旧住所二"), none, none, none});
        add("a filled line 3 is replaced", QStringLiteral("1000001"), {none, none, QStringLiteral("旧方書")},
            {QStringLiteral("100-0001"), kTokyo, none, none, QStringLiteral("12"), QStringLiteral("千代田地区")});
        add("a code the data lacks changes nothing", QStringLiteral("9999999"), {none, none, QStringLiteral("旧方書")},
            {QStringLiteral("999-9999"), none, none, QStringLiteral("旧方書"), none, none});
    }
}

void tst_CustEntry::postalCodeEnterFillsAnEmptyAddress()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, typed);
    QFETCH(QStringList, before);
    QFETCH(QStringList, shown);
    QFETCH(QString, stored);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addAddressAreas(cn);
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_ADDRESS1 = ") + Ado::Sql::Text(before[0]) +
               QStringLiteral(", CUBS_ADDRESS2 = ") + Ado::Sql::Text(before[1]) + QStringLiteral(", CUBS_KATAGAKI = ") +
               Ado::Sql::Text(before[2]) + QStringLiteral(" WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_ZipCD"));
    d.type(typed);
    d.enter();
    QCOMPARE(addressBlock(d), shown);
    QVERIFY(d.hasFocus(QStringLiteral("txt_Address_1")));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(storedAddress(cn, 101), stored);
}

// Key 04 in the postal code or an address line opens the address choice on
// the digits typed so far; the address chosen replaces the whole block and
// the focus moves on; closed without a choice, nothing changes and the
// focus stays. Postal data that cannot be read is said so and the focus
// moves on.
void tst_CustEntry::keyFourChoosesTheAddress_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("readable");       // the postal data can be read
    QTest::addColumn<QString>("typed");       // into the postal code first
    QTest::addColumn<QString>("from");        // the field key 04 is pressed in
    QTest::addColumn<QString>("opensOn");     // the choice's search line as it opens
    QTest::addColumn<QStringList>("listed");  // the addresses it lists then
    QTest::addColumn<QStringList>("steps");   // the clerk's keys and text in it
    QTest::addColumn<QStringList>("shown");   // code, lines 1 to 3, area code and name
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("stored");
    const QString tokyo = QStringLiteral("100-0001  ") + kTokyo;
    const QString osaka = QStringLiteral("530-0001  ") + kOsaka;
    const QString nakagyo = QStringLiteral("604-8101  ") + kNakagyo1 + kNakagyo2 + kNakagyo3;
    const QString kamigyo = QStringLiteral("604-8102  ") + kKamigyo1 + kKamigyo2 + kKamigyo3;
    const QString none;
    // Stored before: three lines and area 12, shown with four digits.
    const QStringList old = {QStringLiteral("旧住所一"), QStringLiteral("旧住所二"), QStringLiteral("旧方書"),
                             QStringLiteral("0012"), QStringLiteral("千代田地区")};
    for (const QString& e : ShopTest::engines()) {
        auto add = [&](const char* name, bool readable, const QString& typed, const char* from, const QString& opensOn,
                       const QStringList& listed, const QStringList& steps, const QStringList& shown, const char* focus,
                       const QStringList& codes) {
            QStringList cells = shown;
            cells[0].remove(QLatin1Char('-'));
            cells[4] = QString::number(cells[4].toInt());  // a number column
            cells.removeLast();
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QString::fromLatin1(name)))
                << e << readable << typed << QString::fromLatin1(from) << opensOn << listed << steps << shown
                << QString::fromLatin1(focus) << codes << cells.join(QLatin1Char('|'));
        };
        add("no code: found by the address", true, QString(), "txt_ZipCD", QString(),
            {tokyo, osaka, nakagyo, kamigyo}, {QStringLiteral("大阪"), QStringLiteral("<Return>")},
            {QStringLiteral("530-0001"), kOsaka, none, none, QStringLiteral("40"), QStringLiteral("梅田地区")},
            "txt_Address_1", {});
        add("three digits: the second of two", true, QStringLiteral("604"), "txt_ZipCD", QStringLiteral("604"),
            {nakagyo, kamigyo}, {QStringLiteral("<Down>"), QStringLiteral("<Return>")},
            {QStringLiteral("604-8102"), kKamigyo1, kKamigyo2, kKamigyo3, QStringLiteral("61"),
             QStringLiteral("上京地区")},
            "txt_Address_1", {});
        add("seven digits, from line 1: the city part does not fit it", true, QStringLiteral("6048101"),
            "txt_Address_1", QStringLiteral("6048101"), {nakagyo}, {QStringLiteral("<Return>")},
            {QStringLiteral("604-8101"), kNakagyo1, kNakagyo2 + kNakagyo3, none, QStringLiteral("60"),
             QStringLiteral("中京地区")},
            "txt_Address_2", {});
        add("closed without a choice", true, QStringLiteral("1000001"), "txt_Address_2", QStringLiteral("1000001"),
            {tokyo}, {QStringLiteral("<Escape>")}, QStringList{QStringLiteral("100-0001")} + old, "txt_Address_2", {});
        add("postal data that cannot be read", false, QStringLiteral("1000001"), "txt_ZipCD", QString(), {}, {},
            QStringList{QStringLiteral("100-0001")} + old, "txt_Address_1", {QStringLiteral("21035")});
    }
}

void tst_CustEntry::keyFourChoosesTheAddress()
{
    SHOP_TEST_DB(db);
    QFETCH(bool, readable);
    QFETCH(QString, typed);
    QFETCH(QString, from);
    QFETCH(QString, opensOn);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QString, focus);
    QFETCH(QStringList, codes);
    QFETCH(QString, stored);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addAddressAreas(cn);
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_ADDRESS1 = '旧住所一', CUBS_ADDRESS2 = '旧住所二', "
                              "CUBS_KATAGAKI = '旧方書', CUBS_AREA_CD = 12 WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    auto* postal = new OlivineC1(readable ? m_postal : m_dir.filePath(QStringLiteral("none.tsv")));
    t.form()->setPostal(std::unique_ptr<OlivineC1>(postal));
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(QStringLiteral("txt_ZipCD"));
    d.type(typed);
    d.focus(from);
    AddressChoiceSeen seen;
    WhenModal<QDialog> clerk([&](QDialog* w) { answerAddressChoice(w, steps, seen); });
    d.fkey(4);
    d.settle();
    QCOMPARE(seen.opened, readable);
    QVERIFY(!seen.leftOpen);
    QCOMPARE(seen.openedOn, opensOn);
    QCOMPARE(seen.listed, listed);
    if (readable)
        QCOMPARE(postal->AddressKey(), t.form()->ObjUnique()->AddressKey());
    QCOMPARE(addressBlock(d), shown);
    QVERIFY2(d.hasFocus(focus), qPrintable(d.focusName()));
    QCOMPARE(messages.Codes(), codes);
    for (const auto& m : messages.Shown())
        QCOMPARE(m.title, QStringLiteral("顧客登録"));
    messages.Clear();
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(storedAddress(cn, 101), stored);
}

// Enter in the address block: lines 1 and 2 turn to full width, line 3
// keeps what was typed; an area code that the area list lacks is written
// with four digits and no name as the focus leaves it.
void tst_CustEntry::enterInTheAddressBlock_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("listed");  // the area list has area 12
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("name");  // of the area
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("stored");
    const QString typed = QStringLiteral("1-2 ﾋﾞﾙ 3F");
    const QString wide = QStringLiteral("１－２　ビル　３Ｆ");
    for (const QString& e : ShopTest::engines()) {
        auto add = [&](const char* name, const char* field, bool listed, const QString& typed, const QString& shown,
                       const char* area, const char* next, const QString& stored) {
            QTest::newRow(qPrintable(e + QStringLiteral(": ") + QString::fromLatin1(name)))
                << e << QString::fromLatin1(field) << listed << typed << shown << QString::fromUtf8(area)
                << QString::fromLatin1(next) << stored;
        };
        add("line 1 in full width", "txt_Address_1", true, typed, wide, "", "txt_Address_2",
            QStringLiteral("|") + wide + QStringLiteral("|||"));
        add("line 2 in full width", "txt_Address_2", true, typed, wide, "", "txt_Address_3",
            QStringLiteral("||") + wide + QStringLiteral("||"));
        add("line 3 as typed", "txt_Address_3", true, typed, typed, "", "ocx_TikuCD",
            QStringLiteral("|||") + typed + QStringLiteral("|"));
        add("area 12 in the list", "ocx_TikuCD", true, QStringLiteral("12"), QStringLiteral("12"), "千代田地区",
            "cmb_FamilyKBN", QStringLiteral("||||12"));
        add("area 12 not in the list", "ocx_TikuCD", false, QStringLiteral("12"), QStringLiteral("0012"), "",
            "cmb_FamilyKBN", QStringLiteral("||||12"));
    }
}

void tst_CustEntry::enterInTheAddressBlock()
{
    SHOP_TEST_DB(db);
    QFETCH(QString, field);
    QFETCH(bool, listed);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, name);
    QFETCH(QString, next);
    QFETCH(QString, stored);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    if (!listed)
        cn.Execute(QStringLiteral("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 33"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    d.focus(field);
    d.type(typed);
    d.enter();
    QCOMPARE(d.text(field), shown);
    QCOMPARE(d.text(QStringLiteral("lbl_TikuNM")), name);
    QVERIFY2(d.hasFocus(next), qPrintable(d.focusName()));
    d.click(QStringLiteral("txt_Remarks"));
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(storedAddress(cn, 101), stored);
}

// The boxes of the registration form's failures name the procedure that
// failed, once; each procedure then goes on as it does after an error.
void tst_CustEntry::errorBoxesNameTheirProcedure()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {3});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Outside::SetPickList([](const QString&, const QStringList&) { return 0; });
    Terminal t(*db, m_postal);
    auto* postal = new OlivineC1(m_postal);
    t.form()->setPostal(std::unique_ptr<OlivineC1>(postal));
    HistoryDouble* history = nullptr;
    historyDoubles(t, history);
    const QString invalid = QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    QString failing;
    long number = 5;
    t.form()->setStepProbe([&](const QString& procedure) {
        if (procedure == failing)
            throw Platform::ComError(number, invalid);
    });
    t.entry.setGetCustomerProbe([&] {
        if (failing == QLatin1String("GetCustomer"))
            throw Platform::ComError(number, invalid);
    });
    auto clickTab = [](FormDriver& d, int tab) {
        auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        d.settle();
    };
    auto onFree = [&](FormDriver& d) {
        d.focus(QStringLiteral("txt_Remarks"));
        d.key(Qt::Key_PageDown);
        d.key(Qt::Key_Right);
    };
    auto typeZip = [](FormDriver& d) {
        d.focus(QStringLiteral("txt_ZipCD"));
        d.type(QStringLiteral("1000001"));
    };
    struct Case {
        const char* failing;
        qint32 kind;                               // how the form is opened
        std::function<void(FormDriver&)> fail;     // what the clerk does
        const char* title;
        int opened;                                // 1 the form is open after the box, 0 it never opened
        long number = 5;
        QString text = {};                         // the box's text; empty: the failure's own
    };
    const QList<Case> cases = {
        {"GetCustomer", kbn_Sairai, [](FormDriver&) {}, "CustEntryF1:GetCustomer Function", 0},
        {"Form_Load", kbn_Sairai, [](FormDriver&) {}, "CustEntryF1:Form_Load Event", 0},
        {"prs_SetDisplayBase", kbn_Sairai, [](FormDriver&) {}, "CustEntryF1:prs_SetDisplayBase Function", 1},
        {"prs_SetDisplaySyokan", kbn_Sairai, [](FormDriver&) {}, "CustEntryF1:prs_SetDisplaySyokan Function", 1},
        {"prs_ToolbarChange", kbn_Sairai, [](FormDriver&) {}, "CustEntryF1:prs_ToolbarChange Function", 1},
        {"Form_Activate", kbn_Sairai, [](FormDriver&) {}, "CustEntryF1:Form_Activate Event", 1},
        {"ocx_FuncKeyBar_KeyClick", kbn_Sairai, [](FormDriver& d) { d.fkey(5); },
         "CustEntryF1:ocx_FuncKeyBar_KeyClick Event", 1},
        {"", kbn_Sansyo,
         [](FormDriver& d) {
             // The family list that cannot be made names itself.
             Outside::RegisterCustomerLists();
             Outside::ScopedRegistration<Outside::IoliteC1> gone(
                 Outside::kIoliteC1, []() -> std::shared_ptr<Outside::IoliteC1> {
                     throw Platform::ComError(429, QStringLiteral("オブジェクトを作成できません。"));
                 });
             d.fkey(3);
         },
         "CustEntryF1:ocx_FuncKeyBar_KeyClick Event", 1, 5,
         QStringLiteral("429 : Iolite.IoliteC1\r\nオブジェクトを作成できません。")},
        {"prs_Sansyo", kbn_Sairai, [&](FormDriver& d) { onFree(d); d.fkey(4); }, "CustEntryF1:prs_Sansyo Function", 1},
        {"prf_SansyoAddress", kbn_Sairai, [&](FormDriver& d) { typeZip(d); d.fkey(4); },
         "CustEntryF1:prf_SansyoAddress Function", 1},
        {"prs_SerachAddress", kbn_Sairai, [&](FormDriver& d) { typeZip(d); d.enter(); },
         "CustEntryF1:prs_SerachAddress Function", 1},
        {"prs_Ruikei", kbn_Sairai, [](FormDriver& d) { d.fkey(5); }, "CustEntryF1:prs_Ruikei Function", 1},
        {"prs_DM", kbn_Sairai, [](FormDriver& d) { d.fkey(6); }, "CustEntryF1:prs_DM Function", 1},
        {"prs_List", kbn_Sairai, [](FormDriver& d) { d.fkey(8); }, "CustEntryF1:prs_List Function", 1},
        {"prf_Exit", kbn_Sairai, [](FormDriver& d) { d.fkey(12); }, "CustEntryF1:prf_Exit Function", 1},
        {"prs_Update", kbn_Sairai, [](FormDriver& d) { d.fkey(1); }, "CustEntryF1:prs_Update Function", 1},
        {"prs_Delete", kbn_Delete, [](FormDriver& d) { d.fkey(3); }, "CustEntryF1:prs_Delete Function", 1},
        {"tab_Control_Click", kbn_Sairai, [&](FormDriver& d) { clickTab(d, 1); }, "CustEntryF1:tab_Control_Click Event",
         1},
        {"prf_CustEntryF6_Disp", kbn_Sairai, [&](FormDriver& d) { clickTab(d, 3); },
         "CustEntryF1:prf_CustEntryF6_Disp Function", 1},
        // A history screen that could not be made at all.
        {"prf_CustEntryF7_Disp", kbn_Sairai, [&](FormDriver& d) { clickTab(d, 4); },
         "CustEntryF1:prf_CustEntryF7_Disp Function", 1, 372, QStringLiteral("20060")},
        {"prfm_CustEntryF8_Unload", kbn_Sairai,
         [&](FormDriver& d) {
             clickTab(d, 5);
             QVERIFY(history);
             history->close(11);
             d.settle();
         },
         "CustEntryF1:prfm_CustEntryF8_Unload Event", 1},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.failing);
        const QString title = QString::fromUtf8(c.title);
        failing = name;
        number = c.number;
        history = nullptr;
        messages.Clear();
        t.ends.clear();
        t.entry.ShowForm(kStore, QStringLiteral("101"), c.kind, emGaitou1run, QString());
        FormDriver d(t.form(), c.opened == 1);
        d.settle();
        c.fail(d);
        d.settle();
        // One box for the failure, titled by the procedure that failed.
        QStringList boxes;
        for (const auto& shown : messages.Shown())
            if (shown.title.startsWith(QLatin1String("CustEntryF1:")))
                boxes << shown.title + QLatin1Char('|') + (shown.code.isEmpty() ? shown.text : shown.code);
        const QString text = c.text.isEmpty() ? QStringLiteral("5 : ") + invalid : c.text;
        QVERIFY2(boxes == QStringList{title + QLatin1Char('|') + text},
                 qPrintable(title + QStringLiteral(": ") + boxes.join(QStringLiteral(" / "))));
        failing.clear();
        if (c.opened == 0) {
            QVERIFY2(!t.form()->isVisible(), c.title);
            QCOMPARE(t.entry.ret() == -1, name == QLatin1String("GetCustomer"));
            continue;
        }
        QVERIFY2(t.form()->isVisible(), c.title);
        // What the failed procedure left: nothing saved or deleted, the
        // address not filled in, the focus where it was, key 01 ready.
        QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_DATA_FLG, CUBS_ADDRESS1 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
                 QStringLiteral("0|"));
        if (name == QLatin1String("prf_SansyoAddress"))
            QVERIFY(d.hasFocus(QStringLiteral("txt_ZipCD")));
        if (c.kind == kbn_Sairai)
            QVERIFY2(t.form()->keyBar()->ButtonEnabled(1), c.title);
        for (int press = 0; press < 2 && t.ends.isEmpty(); ++press) {
            d.fkey(12);
            d.settle();
        }
        QCOMPARE(t.ends.size(), 1);
    }
    // Without a failure, key 04 hands the address choice the numbering's
    // address key and takes the address.
    QCOMPARE(postal->AddressKey(), QString());
    t.ends.clear();
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emGaitou1run, QString());
    FormDriver d(t.form());
    typeZip(d);
    AddressChoiceSeen seen;
    WhenModal<QDialog> clerk([&](QDialog* w) { answerAddressChoice(w, {QStringLiteral("<Return>")}, seen); });
    d.fkey(4);
    QVERIFY(seen.opened);
    QCOMPARE(postal->AddressKey(), t.form()->ObjUnique()->AddressKey());
    QCOMPARE(d.text(QStringLiteral("txt_Address_1")), QStringLiteral("東京都千代田区千代田１－１"));
    d.fkey(12);
    QCOMPARE(t.ends.size(), 1);
    t.form()->setStepProbe({});
    t.entry.setGetCustomerProbe({});
    Outside::SetPickList(nullptr);
}

// The server ends the form's session inside the save's transaction: one box
// tells why, nothing is stored, and key 01 saves once the session is back.
// A failure of ShowForm after the form was loaded is told in its own box;
// the form then closes as any closing does: the customer's row is freed,
// the caller hears ShowFormEnd once and START_FLG is off. With no customer
// open any more, asking for its key is the caller's error.
void tst_CustEntry::showFormFailureClosesTheForm_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":revisit")) << e << int(kbn_Sairai) << QStringLiteral("101");
        QTest::newRow(qPrintable(e + ":new")) << e << int(kbn_Sinki) << QStringLiteral("0");
    }
}

void tst_CustEntry::showFormFailureClosesTheForm()
{
    SHOP_TEST_DB(db);
    QFETCH(int, kind);
    QFETCH(QString, key);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    Outside::RecordLock other(db->connectionString(), terminal(QStringLiteral("T2"), 999998));
    const QString invalid = QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    bool heldWhileOpen = false;
    t.entry.setShowProbe([&] {
        heldWhileOpen = !other.Holder(QStringLiteral("CBASE"), QStringLiteral("101")).isEmpty();
        throw Platform::ComError(5, invalid);
    });
    t.entry.ShowForm(kStore, key, kind, emMeiboYobi, QString());
    t.entry.setShowProbe({});
    QCOMPARE(heldWhileOpen, kind == kbn_Sairai);
    QCOMPARE(messages.Shown().size(), 1);
    QCOMPARE(messages.Shown().first().title, QStringLiteral("CustEntryC1:ShowForm Method"));
    QCOMPARE(messages.Shown().first().text, QStringLiteral("5 : ") + invalid);
    QVERIFY(!t.form()->isVisible());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.first().first().value<qint16>(), qint16(0));
    QVERIFY(!t.entry.START_FLG());
    QVERIFY(other.Holder(QStringLiteral("CBASE"), QStringLiteral("101")).isEmpty());
    try {
        (void)t.entry.UNIQUE_KEY();
        QFAIL("the key of no customer was given");
    } catch (const Platform::ComError& e) {
        QCOMPARE(e.Number(), 91L);
        QCOMPARE(e.Description(), Platform::ObjectNotSetText());
    }
    // The same registration opens the customer again.
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(t.entry.ret(), 0);
    QVERIFY(t.form()->isVisible());
    QCOMPARE(t.entry.UNIQUE_KEY(), 101.0);
    messages.SetDefaultAnswer(Platform::vbYes);
    FormDriver d(t.form());
    d.fkey(12);
    d.settle();
    QCOMPARE(t.ends.size(), 2);
}

void tst_CustEntry::sameNameListThatCannotBeMadeFailsTheStart_data()
{
    ShopTest::UnmadeRows("same-name list fails", "same-name list made nothing");
}

// The same-name list is made as the form starts: one that cannot be made
// fails the start in the start's own box, and the caller hears -1. The next
// start makes it again, and key 03 shows it.
void tst_CustEntry::sameNameListThatCannotBeMadeFailsTheStart()
{
    QFETCH(QString, cause);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    addCustomer(db->connection(), 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    {
        Outside::RegisterCustomerLists();
        std::shared_ptr<void> unmade = ShopTest::Unmakeable<Outside::FeldsparC1>(Outside::kFeldsparC1, cause);
        t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    }
    QCOMPARE(messages.Shown().size(), 1);
    QCOMPARE(messages.Shown().first().title, QStringLiteral("CustEntryF1:Form_Load Event"));
    QCOMPARE(messages.Shown().first().text,
             QStringLiteral("429 : ") + ShopTest::UnmadeDescription(Outside::kFeldsparC1, cause));
    QVERIFY(!t.form()->isVisible());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(t.ends.first().first().value<qint16>(), qint16(-1));

    messages.Clear();
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    QVERIFY(t.form()->isVisible());
    QCOMPARE(messages.Count(), 0);
    FormDriver d(t.form());
    d.fkey(3);
    d.settle();
    QCOMPARE(messages.Count(), 0);
    QVERIFY(t.form()->isVisible());
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
    d.settle();
    QCOMPARE(t.ends.size(), 2);
}

void tst_CustEntry::lostSessionInTheSaveToldOnce()
{
    if (qEnvironmentVariableIsEmpty("SHOP_TEST_PG"))
        QSKIP("needs the PostgreSQL of the tests");
    auto db = ShopTest::TestDb::postgres();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    std::unique_ptr<Ado::Connection> killer = db->open();
    t.form()->setSaveProbe([&] {
        const QString pid = t.form()->ObjConnect()->Query(QStringLiteral("SELECT pg_backend_pid() AS P")).Fields(0).Text();
        killer->Query(QStringLiteral("SELECT pg_terminate_backend(") + pid + QStringLiteral(") AS T"));
    });
    saveRemark(d, messages);
    t.form()->setSaveProbe({});
    QStringList shown;
    for (const auto& m : messages.Shown())
        shown << m.title + QLatin1Char('|') + m.code + QLatin1Char('|') + m.text;
    qInfo().noquote() << shown.join(QStringLiteral("\n"));
    QCOMPARE(messages.Count(), 1);
    QVERIFY2(messages.Last().text.contains(QStringLiteral("データベース サーバーとの接続が切れました。")),
             qPrintable(messages.Last().text));
    QCOMPARE(messages.Last().text.count(QStringLiteral("接続が切れました")), 1);
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
    QCOMPARE(remarkOf101(cn), QString());
    messages.Clear();
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(remarkOf101(cn),
             QStringLiteral("再来店"));
}

void tst_CustEntry::goodsPicturesOfTheSaveThatCannotBeMade_data()
{
    ShopTest::UnmadeRows("goods pictures of the save", "goods pictures made nothing");
}

// With goods pictures on, the save makes the goods-picture component by its
// name through the screens' creation: one that cannot be made is named in
// the save's box (the number, the name and the cause on two lines), nothing
// is stored and key 01 stays; with it back the same key saves.
void tst_CustEntry::goodsPicturesOfTheSaveThatCannotBeMade()
{
    QFETCH(QString, cause);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    sysParm(cn, 1280, QStringLiteral("1"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Outside::RegisterCustomerLinks();
    std::shared_ptr<void> unmade = ShopTest::Unmakeable<Outside::JasperC1>(Outside::kJasperC1, cause);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    saveRemark(d, messages);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().title, QStringLiteral("CustEntryF1:prs_Update Function"));
    QCOMPARE(messages.Last().text, QStringLiteral("429 : ") + ShopTest::UnmadeDescription(QStringLiteral("Jasper.JasperC1"), cause));
    QCOMPARE(remarkOf101(cn), QString());
    QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
    QCOMPARE(t.ends.size(), 0);

    unmade.reset();
    messages.Clear();
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(remarkOf101(cn),
             QStringLiteral("再来店"));
}

// With the face-picture link on, the form makes its link object as it
// starts, once for the form's life; a link that cannot be made leaves the
// face-picture key off and the form opens without a word.
void tst_CustEntry::faceLinkMadeAtTheStart()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    sysParm(cn, 1220, QStringLiteral("1"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_LYRA_KEY = 77, CUBS_JPG_PATH = '202611\\101_000' "
                              "WHERE CUBS_UNIQUE_KEY = 101"));
    m_settings->set(QStringLiteral("area"), QStringLiteral("1"));
    // Where the customer's own picture goes, which offers the face-picture
    // key while it is there.
    QTemporaryDir root;
    m_settings->set(QStringLiteral("PictureRoot"), root.path());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Dat/JPG/202611")));
    QFile picture(root.filePath(QStringLiteral("Dat/JPG/202611/101_000.JPG")));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    QStringList faces;
    QList<qint32> answers;
    int made = 0;
    bool fails = false;
    Outside::ScopedRegistration<Outside::CLYRA_IF> face(Outside::kCLYRA_IF, [&]() -> std::shared_ptr<Outside::CLYRA_IF> {
        ++made;
        if (fails)
            throw Platform::ComError(429, QStringLiteral("オブジェクトを作成できません。"));
        return std::make_shared<FacePictures>(faces, answers);
    });
    auto shown = [&messages] {
        QStringList all;
        for (const auto& m : messages.Shown())
            all << m.title + QLatin1Char('|') + m.code + QLatin1Char('|') + m.text;
        return all.join(QStringLiteral(" / "));
    };
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    QCOMPARE(made, 1);
    QVERIFY2(messages.Count() == 0, qPrintable(shown()));
    d.fkey(12);
    QCOMPARE(t.ends.size(), 1);
    // Made already: the next customer uses it.
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver(t.form()).fkey(12);
    QCOMPARE(made, 1);

    // Key 09 shows the picture and lets the link go; at the next press it
    // is made again, and one that cannot be made is told (21076) and turns
    // the face picture off.
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write("JPG");
    picture.close();
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    {
        FormDriver k(t.form());
        QCOMPARE(t.form()->keyBar()->ButtonCaption(9), QStringLiteral("09 素顔"));
        QVERIFY(t.entry.Module().publ_FacePicLinked);
        messages.Clear();
        k.fkey(9);
        QVERIFY2(messages.Count() == 0, qPrintable(shown()));
        QCOMPARE(made, 1);
        fails = true;
        k.fkey(9);
        QCOMPARE(made, 2);
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("21076")});
        QCOMPARE(messages.Last().title, QStringLiteral("顧客登録"));
        QVERIFY(!t.entry.Module().publ_FacePicLinked);
        QVERIFY(t.form()->isVisible());
        fails = false;
        k.fkey(12);
    }
    QVERIFY(picture.remove());

    // A link that cannot be made, on a terminal whose form starts fresh.
    fails = true;
    made = 0;
    messages.Clear();
    Terminal other(*db, m_postal);
    other.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver o(other.form());
    QCOMPARE(made, 1);
    QVERIFY2(messages.Count() == 0, qPrintable(shown()));
    QVERIFY(other.form()->isVisible());
    QVERIFY(!other.entry.Module().publ_FacePicLinked);
    QCOMPARE(other.form()->keyBar()->ButtonCaption(9), QString());
    o.fkey(12);
    QCOMPARE(other.ends.size(), 1);
}

void tst_CustEntry::faceKeyWhoseLinkCannotBeMade_data()
{
    ShopTest::UnmadeRows("face-picture link", "face-picture link made nothing");
}

// The face-picture key lets its link object go after each use and makes a
// new one by its name when it holds none: one that cannot be made says
// 21076, and the face picture is off for the customer, so that the save
// does not update the link's customer.
void tst_CustEntry::faceKeyWhoseLinkCannotBeMade()
{
    QFETCH(QString, cause);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    QTemporaryDir root;
    m_settings->set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    sysParm(cn, 1220, QStringLiteral("1"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    // The customer's own face picture, known to the face-picture system.
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_LYRA_KEY = 77, CUBS_JPG_PATH = '202611\\101_000' "
                              "WHERE CUBS_UNIQUE_KEY = 101"));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Dat/JPG/202611")));
    {
        QFile own(root.filePath(QStringLiteral("Dat/JPG/202611/101_000.JPG")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        QImage(4, 4, QImage::Format_RGB32).save(&own, "PNG");
    }
    m_settings->set(QStringLiteral("area"), QStringLiteral("1"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    QStringList faces;
    QList<qint32> answers;
    bool fails = false;
    Outside::ScopedRegistration<Outside::CLYRA_IF> face(Outside::kCLYRA_IF, [&]() -> std::shared_ptr<Outside::CLYRA_IF> {
        if (!fails) return std::make_shared<FacePictures>(faces, answers);
        if (cause.isEmpty()) return nullptr;
        throw Platform::ComError(429, cause);
    });
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    QCOMPARE(t.form()->keyBar()->ButtonCaption(9), QStringLiteral("09 素顔"));
    // The link made at the start shows the picture and goes.
    d.fkey(9);
    QCOMPARE(messages.Count(), 0);
    fails = true;
    d.fkey(9);
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("21076")});
    QVERIFY(!t.entry.Module().publ_FacePicLinked);
    QVERIFY(t.form()->isVisible());
    d.fkey(12);
    QCOMPARE(t.ends.size(), 1);
}

void tst_CustEntry::facePicturesOfTheSaveThatCannotBeMade_data()
{
    ShopTest::UnmadeRows("face pictures of the save", "face pictures made nothing");
}

// A customer whose examinations have work pictures has them written
// through the face-picture link, made by its name through the screens'
// creation for the save when the form holds none: one that cannot be made
// is named in the save's box (the number, then the name and the cause on
// two lines), nothing is stored, the work pictures stay and key 01 stays;
// with the link back the same key saves and stores the picture.
void tst_CustEntry::facePicturesOfTheSaveThatCannotBeMade()
{
    QFETCH(QString, cause);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    QTemporaryDir root;
    m_settings->set(QStringLiteral("PictureRoot"), root.path());
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, "
                              "GLS_INQ_NO) VALUES ('012', 101, 1, '2026/12/13', '0120000000009')"));
    const QDir work(root.filePath(QStringLiteral("WorkJPG/202612")));
    QVERIFY(work.mkpath(QStringLiteral(".")));
    {
        QFile f(work.filePath(QStringLiteral("101_001.JPG")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Outside::RegisterCustomerLinks();
    std::shared_ptr<void> unmade = ShopTest::Unmakeable<Outside::CLYRA_IF>(Outside::kCLYRA_IF, cause);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    saveRemark(d, messages);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().title, QStringLiteral("CustEntryF1:prs_Update Function"));
    QCOMPARE(messages.Last().text, QStringLiteral("429 : ") + ShopTest::UnmadeDescription(Outside::kCLYRA_IF, cause));
    QCOMPARE(remarkOf101(cn), QString());
    QVERIFY(work.exists(QStringLiteral("101_001.JPG")));
    QVERIFY(t.form()->keyBar()->ButtonEnabled(1));
    QCOMPARE(t.ends.size(), 0);

    unmade.reset();
    QStringList faces;
    QList<qint32> answers;
    Outside::ScopedRegistration<Outside::CLYRA_IF> face(
        Outside::kCLYRA_IF, [&] { return std::make_shared<FacePictures>(faces, answers); });
    messages.Clear();
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(faces, QStringList{QStringLiteral("0120000000009 30 101_001.JPG")});
    QCOMPARE(remarkOf101(cn),
             QStringLiteral("再来店"));
}

// The row lock of a revisit, a deletion and a customer picked by name in a
// new registration: a row another terminal holds is told as in use
// (21090) and not opened; a lock that cannot be taken at all (its database
// out of reach) is not told as another terminal's use. The entry class
// opens nothing and says nothing more (the caller hears -1); the pick by
// name shows what failed, with its number, and the registration stays new.
void tst_CustEntry::lockOutOfReachIsNoOtherTerminal_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("outOfReach");
    const char* kinds[] = {"new, picked by name", "revisit", "reference", "delete"};
    for (const QString& engine : ShopTest::engines())
        for (int kind : {int(kbn_Sairai), int(kbn_Delete), int(kbn_Sinki)})
            for (bool outOfReach : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1: %2, %3")
                                             .arg(engine, QLatin1String(kinds[kind]),
                                                  outOfReach ? QStringLiteral("lock out of reach")
                                                             : QStringLiteral("held by another terminal"))))
                    << engine << kind << outOfReach;
}

void tst_CustEntry::lockOutOfReachIsNoOtherTerminal()
{
    SHOP_TEST_DB(db);
    QFETCH(int, kind);
    QFETCH(bool, outOfReach);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_KANA_MEI = 'ﾔﾏﾀﾞ ﾀﾛｳ' WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    QTemporaryDir dir;
    const QString gone = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("gone/locks.db"));
    Outside::RecordLock other(db->connectionString(), terminal(QStringLiteral("T2"), 999997));
    if (!outOfReach)
        QCOMPARE(other.LockRecord(QStringLiteral("CBASE"), QStringLiteral("101")), qint16(0));
    CustEntryC1 entry(db->connectionString(),
                      std::make_unique<Outside::RecordLock>(outOfReach ? gone : db->connectionString()));
    QSignalSpy ends(&entry, &CustEntryC1::ShowFormEnd);
    QStringList boxes;
    auto shown = [&] {
        for (const auto& m : messages.Shown())
            boxes << m.title + QLatin1Char('|') + (m.code.isEmpty() ? m.text : m.code);
        return boxes.join(QStringLiteral(" / "));
    };
    // What a lock of that database answers, and why.
    Outside::RecordLock probe(gone);
    QCOMPARE(probe.LockRecord(QStringLiteral("CBASE"), QStringLiteral("101")), qint16(Outside::RecordLock::Failed));
    QVERIFY(probe.LastError());
    const QString failure = QStringLiteral("%1 : %2").arg(probe.LastError()->Number()).arg(probe.LastError()->Description());

    if (kind != kbn_Sinki) {
        entry.ShowForm(kStore, QStringLiteral("101"), kind, emMeiboYobi, QString());
        QCOMPARE(entry.ret(), -1);
        QVERIFY(!entry.Form()->isVisible());
        QCOMPARE(ends.size(), 0);
        shown();
        QCOMPARE(boxes, outOfReach ? QStringList() : QStringList{QStringLiteral("顧客登録|21090")});
        return;
    }
    entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    QCOMPARE(entry.ret(), 0);
    FormDriver d(entry.Form());
    // The clerk picks the customer of that name from the list.
    QTimer poll;
    CustEntryTest::pickFirstOfTheName(poll);
    d.focus(QStringLiteral("txt_KanaNM"));
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    d.enter();
    d.settle();
    QVERIFY2(shown() == (outOfReach ? QStringLiteral("CustEntryF1:txt_KanaNM_KeyPress Event|") + failure
                                    : QStringLiteral("顧客登録|21090")),
             qPrintable(boxes.join(QStringLiteral(" / "))));
    // Still a new registration, the picked customer neither shown nor held;
    // the Enter ends there, the clerk still on the kana name.
    QCOMPARE(entry.Form()->keyBar()->gyoumu(), QStringLiteral("顧客登録（新規）"));
    QCOMPARE(d.text(QStringLiteral("txt_KanjiNM")), QString());
    // (the window's own focus: the list over it may leave none active)
    QVERIFY(entry.Form()->focusWidget());
    QCOMPARE(entry.Form()->focusWidget()->objectName(), QStringLiteral("txt_KanaNM"));
    QVERIFY(entry.UNIQUE_KEY() != 101);
    messages.SetDefaultAnswer(Platform::vbYes);
    d.fkey(12);
    QCOMPARE(ends.size(), 1);
    if (!outOfReach) {
        QCOMPARE(other.Holder(QStringLiteral("CBASE"), QStringLiteral("101")), QStringLiteral("T2 (pid 999997)"));
    }
}

namespace {

void clickTab(FormDriver& d, int tab)
{
    auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    d.settle();
}

// Key 12 until the form closes (the first press on another page only
// leads back to the base page).
void leaveForm(FormDriver& d, const QSignalSpy& ends)
{
    for (int press = 0; press < 2 && ends.isEmpty(); ++press) {
        d.fkey(12);
        d.settle();
    }
}

} // namespace

void tst_CustEntry::enterOnTheTabsLeadsIntoThePage_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("first");
    QTest::newRow("base page") << 0 << "txt_KaruteNo";
    QTest::newRow("free items") << 1 << "txt_Free_1";
    QTest::newRow("impressions") << 6 << "txt_Syokan";
}

// The clerk who reached the tabs by Page Down goes on into the page shown
// with Enter, as with the Tab key.
void tst_CustEntry::enterOnTheTabsLeadsIntoThePage()
{
    QFETCH(int, tab);
    QFETCH(QString, first);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    defineFreeItems(cn, {1});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    if (tab != 0)
        clickTab(d, tab);
    QCOMPARE(t.form()->currentTab(), tab);
    d.key(Qt::Key_PageDown);
    QVERIFY(d.hasFocus(QStringLiteral("tab_Control")));
    d.tab();
    const QString byTab = d.focusName();
    d.key(Qt::Key_PageDown);
    QVERIFY(d.hasFocus(QStringLiteral("tab_Control")));
    d.enter();
    QCOMPARE(d.focusName(), byTab);
    QCOMPARE(d.focusName(), first);
    QCOMPARE(t.form()->currentTab(), tab);
    QCOMPARE(messages.Codes(), QStringList());
    leaveForm(d, t.ends);
    QCOMPARE(t.ends.size(), 1);
}

void tst_CustEntry::impressionsPageOfEachMode_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("editable");
    QTest::newRow("new") << int(kbn_Sinki) << true;
    QTest::newRow("revisit") << int(kbn_Sairai) << true;
    QTest::newRow("reference") << int(kbn_Sansyo) << false;
}

// The impressions page opens in each mode that shows it: a new or
// revisited customer's impressions are typed (the input method on), a
// customer's for reference are read: scrolled and selected, never changed.
// The other pages stay locked in reference.
void tst_CustEntry::impressionsPageOfEachMode()
{
    QFETCH(int, kind);
    QFETCH(bool, editable);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QStringLiteral("所感の%1行目").arg(i);
    const QString stored = lines.join(QLatin1Char('\n'));
    cn.Execute(QStringLiteral("INSERT INTO CSYOKN (CMNT_STORE_NO, CMNT_UNIQUE_KEY, CMNT_COMMENT_1) VALUES ('012', 101, ") +
               Ado::Sql::Text(stored) + QStringLiteral(")"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, kind == kbn_Sinki ? QStringLiteral("0") : QStringLiteral("101"), kind, emMeiboYobi,
                     QString());
    FormDriver d(t.form());
    auto* page = d.child<QFrame>(QStringLiteral("fra_Syokan"));
    auto* text = d.child<QPlainTextEdit>(QStringLiteral("txt_Syokan"));
    if (kind == kbn_Sinki) {
        // A base page its check refuses keeps the tabs on it, clicked as
        // well as by the arrows.
        clickTab(d, 6);
        QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20033")});
        QCOMPARE(t.form()->currentTab(), 0);
        QVERIFY(d.child<QFrame>(QStringLiteral("fra_Base"))->isVisible());
        QVERIFY(!page->isVisible());
        QVERIFY(d.hasFocus(QStringLiteral("txt_KanaNM")));
        // Nor does a double click or the wheel move them.
        auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
        QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
        d.settle();
        Platform::Testing::TurnWheel(tabs, -1);
        QCOMPARE(t.form()->currentTab(), 0);
        QVERIFY(!page->isVisible());
        d.focus(QStringLiteral("txt_KanaNM"));
        d.type(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
        messages.Clear();
    }
    clickTab(d, 6);
    QCOMPARE(t.form()->currentTab(), 6);
    QVERIFY(page->isEnabled());
    QVERIFY2(d.hasFocus(QStringLiteral("txt_Syokan")), qPrintable(d.focusName()));
    QCOMPARE(text->testAttribute(Qt::WA_InputMethodEnabled), editable);
    const QString before = text->toPlainText();
    if (kind != kbn_Sinki) {
        QCOMPARE(before, stored);
        // The end of a long text is reached and its last line selected.
        QCOMPARE(text->verticalScrollBar()->value(), 0);
        d.key(Qt::Key_End, Qt::ControlModifier);
        QVERIFY(text->verticalScrollBar()->value() > 0);
        d.key(Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("所感の80行目"));
    }
    d.type(QStringLiteral("abc"));
    QCOMPARE(text->toPlainText() != before, editable);
    // Enter makes a new line in impressions that can be changed; in those
    // of a customer for reference it does nothing: no line, no box, the
    // focus stays.
    const QString typed = text->toPlainText();
    messages.Clear();
    d.enter();
    QCOMPARE(text->toPlainText() != typed, editable);
    QCOMPARE(text->toPlainText(), editable ? typed + QLatin1Char('\n') : typed);
    QVERIFY2(d.hasFocus(QStringLiteral("txt_Syokan")), qPrintable(d.focusName()));
    QCOMPARE(messages.Codes(), QStringList());
    // The base page again: locked in reference as it was.
    clickTab(d, 0);
    QCOMPARE(t.form()->currentTab(), 0);
    QCOMPARE(d.child<QFrame>(QStringLiteral("fra_Base"))->isEnabled(), editable);
    if (!editable) {
        QVERIFY(!page->isEnabled());
        QVERIFY(!d.child<QFrame>(QStringLiteral("fra_Free"))->isEnabled());
    }
    leaveForm(d, t.ends);
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(messages.Codes().filter(QStringLiteral("20064")).size(), editable ? 1 : 0);
}

void tst_CustEntry::historyAnsweringItsOwnTabOrNoTab_data()
{
    QTest::addColumn<int>("history");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("shown");      // the tab shown afterwards; -1 the one shown before
    QTest::addColumn<int>("reopened");   // the history opened next; 0 none
    QTest::addColumn<bool>("tabChange"); // the page's keys were set again
    QTest::newRow("own tab, eyeglasses") << 3 << 3 << 3 << 0 << false;
    QTest::newRow("own tab, other goods") << 5 << 5 << 5 << 0 << false;
    QTest::newRow("no tab") << 3 << 99 << -1 << 0 << false;
    QTest::newRow("no tab, negative") << 4 << -1 << -1 << 0 << false;
    QTest::newRow("another history") << 3 << 4 << -1 << 4 << false;
    QTest::newRow("exit key") << 4 << 11 << 0 << 0 << true;
    QTest::newRow("impressions") << 5 << 6 << 6 << 0 << true;
}

// A history screen that closes answering its own tab leaves the customer
// form on that tab, no history open and nothing of a tab change run; a code
// that names no tab does nothing more than show the customer form again.
void tst_CustEntry::historyAnsweringItsOwnTabOrNoTab()
{
    QFETCH(int, history);
    QFETCH(int, answer);
    QFETCH(int, shown);
    QFETCH(int, reopened);
    QFETCH(bool, tabChange);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    QList<HistoryDouble*> opened;
    t.form()->setHistoryScreens([&opened](int tab, CustEntryH1&) {
        auto h = std::make_unique<HistoryDouble>(tab);
        opened << h.get();
        return std::unique_ptr<HistoryScreen>(std::move(h));
    });
    QStringList steps;
    t.form()->setStepProbe([&steps](const QString& procedure) { steps << procedure; });
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    const int before = t.form()->currentTab();
    clickTab(d, history);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.last()->tab, history);
    QVERIFY(!t.form()->isVisible());
    steps.clear();
    opened.last()->close(qint16(answer));
    d.settle();
    QCOMPARE(t.form()->isVisible(), reopened == 0);
    if (reopened != 0) {
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.last()->tab, reopened);
        QVERIFY(!t.form()->isVisible());
        opened.last()->close(11);
        d.settle();
        QCOMPARE(t.form()->currentTab(), 0);
    } else {
        QCOMPARE(opened.size(), 1);
        QCOMPARE(t.form()->currentTab(), shown == -1 ? before : shown);
        QCOMPARE(steps.contains(QStringLiteral("prs_ToolbarChange")), tabChange);
        // The pages follow the tab: none is shown on a history's tab.
        const int tab = t.form()->currentTab();
        QCOMPARE(d.child<QFrame>(QStringLiteral("fra_Base"))->isVisible(), tab == 0);
        QCOMPARE(d.child<QFrame>(QStringLiteral("fra_Syokan"))->isVisible(), tab == 6);
    }
    QCOMPARE(messages.Codes(), QStringList());
    leaveForm(d, t.ends);
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(opened.size(), reopened != 0 ? 2 : 1);
}

void tst_CustEntry::pageKeysInTheBirthdayLeadToTheTabs_data()
{
    QTest::addColumn<QString>("part");           // era, date, or the era's open list
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("era, page down") << "era" << int(Qt::Key_PageDown) << "" << "tab_Control" << QStringList();
    QTest::newRow("era, page up") << "era" << int(Qt::Key_PageUp) << "" << "tab_Control" << QStringList();
    QTest::newRow("date, page down") << "date" << int(Qt::Key_PageDown) << "" << "tab_Control" << QStringList();
    QTest::newRow("era, page down, phone wrong") << "era" << int(Qt::Key_PageDown) << "03-12-34" << "txt_Tel_1"
                                                 << QStringList{QStringLiteral("21002")};
    QTest::newRow("date, page up, phone wrong") << "date" << int(Qt::Key_PageUp) << "03-12-34" << "txt_Tel_1"
                                                << QStringList{QStringLiteral("21002")};
    QTest::newRow("era list open, page down") << "era list" << int(Qt::Key_PageDown) << "" << "tab_Control"
                                              << QStringList();
    QTest::newRow("era list open, page up, phone wrong") << "era list" << int(Qt::Key_PageUp) << "03-12-34"
                                                         << "txt_Tel_1" << QStringList{QStringLiteral("21002")};
}

// Page Up and Page Down in either part of the birthday (the era's list
// dropped down too) check the base page and lead to the tabs; a wrong
// field keeps the clerk on the page.
void tst_CustEntry::pageKeysInTheBirthdayLeadToTheTabs()
{
    QFETCH(QString, part);
    QFETCH(int, key);
    QFETCH(QString, phone);
    QFETCH(QString, focus);
    QFETCH(QStringList, codes);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    addCustomer(db->connection(), 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    if (!phone.isEmpty()) {
        d.focus(QStringLiteral("txt_Tel_1"));
        d.type(phone);
    }
    auto* birthday = d.child<InputFieldCtl::InputFieldU4>(QStringLiteral("txt_Birthday"));
    d.focus(QStringLiteral("txt_Birthday"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(birthday->eraBox()));
    const QString era = birthday->eraBox()->currentText();
    if (part == u"date") {
        d.enter();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(birthday->dateBox()));
    } else if (part == u"era list") {
        QTest::mouseClick(birthday->eraBox(), Qt::LeftButton);
        d.settle();
        QVERIFY(birthday->eraBox()->view()->isVisible());
    }
    d.key(Qt::Key(key));
    d.settle();
    QVERIFY(!birthday->eraBox()->view()->isVisible());
    QVERIFY2(d.hasFocus(focus), qPrintable(d.focusName()));
    QCOMPARE(messages.Codes(), codes);
    QCOMPARE(t.form()->currentTab(), 0);
    QCOMPARE(birthday->eraBox()->currentText(), era);
    QCOMPARE(t.form()->findChild<QLabel*>(QStringLiteral("lbl_KanjiNM"))->text(), QStringLiteral("山田　太郎  様"));
    leaveForm(d, t.ends);
    QCOMPARE(t.ends.size(), 1);
}

// The names over the tabs follow both name fields: leaving the kanji name
// shows the kana its conversions gave, leaving the kana name shows the
// kanji name its blank clean-up tidied.
void tst_CustEntry::nameLabelsFollowBothNames()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    addCustomer(db->connection(), 101, QStringLiteral("山田　　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    auto labels = [&t] {
        return t.form()->findChild<QLabel*>(QStringLiteral("lbl_KanjiNM"))->text() + QLatin1Char('|') +
               t.form()->findChild<QLabel*>(QStringLiteral("lbl_KanaNM"))->text();
    };
    struct Case {
        const char* name;
        qint32 kind;
        std::function<void(FormDriver&)> steps;
        QString before, after;
    };
    const QList<Case> cases = {
        {"kanji converted, then left", kbn_Sinki,
         [](FormDriver& d) {
             d.focus(QStringLiteral("txt_KanjiNM"));
             d.compose(QStringLiteral("やまだ"), QStringLiteral("山田"));
             d.commit(QStringLiteral("　"));
             d.compose(QStringLiteral("はなこ"), QStringLiteral("花子"));
             d.enter();
         },
         QStringLiteral("|"), QStringLiteral("山田　花子  様|ﾔﾏﾀﾞ ﾊﾅｺ")},
        {"kana left, kanji blanks cleaned", kbn_Sairai,
         [](FormDriver& d) {
             d.focus(QStringLiteral("txt_KanaNM"));
             d.enter();
         },
         QStringLiteral("山田　　太郎  様|ｶ ﾅ"), QStringLiteral("山田　太郎  様|ｶ ﾅ")},
    };
    for (const Case& c : cases) {
        t.ends.clear();
        t.entry.ShowForm(kStore, c.kind == kbn_Sinki ? QStringLiteral("0") : QStringLiteral("101"), c.kind,
                         emMeiboYobi, QString());
        FormDriver d(t.form());
        QVERIFY2(labels() == c.before, qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + labels()));
        c.steps(d);
        d.settle();
        QVERIFY2(labels() == c.after, qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + labels()));
        QStringList codes = messages.Codes();
        codes.removeAll(QStringLiteral("20064"));
        QCOMPARE(codes, QStringList());
        leaveForm(d, t.ends);
        QCOMPARE(t.ends.size(), 1);
    }
}

void tst_CustEntry::exitOnAnotherPageDropsTheWorkPictures_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("free items, yes") << 1 << int(Platform::vbYes) << true;
    QTest::newRow("choice items, yes") << 2 << int(Platform::vbYes) << true;
    QTest::newRow("impressions, yes") << 6 << int(Platform::vbYes) << true;
    QTest::newRow("free items, no") << 1 << int(Platform::vbNo) << false;
}

// Key 12 answered Yes on another page gives up what was done there: the
// base page comes back, the form stays open, and the pictures taken for
// this customer while it was open are gone; another customer's stay. No
// keeps all of it.
void tst_CustEntry::exitOnAnotherPageDropsTheWorkPictures()
{
    QFETCH(int, tab);
    QFETCH(int, answer);
    QFETCH(bool, dropped);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    QTemporaryDir root;
    m_settings->set(QStringLiteral("PictureRoot"), root.path());
    addCustomer(db->connection(), 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    const QDir work(root.filePath(QStringLiteral("WorkJPG/202612")));
    QVERIFY(work.mkpath(QStringLiteral(".")));
    const QStringList files = {QStringLiteral("101_001.JPG"), QStringLiteral("101_002.JPG"),
                               QStringLiteral("1011_001.JPG"), QStringLiteral("102_001.JPG")};
    for (const QString& name : files) {
        QFile f(work.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("jpg");
    }
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    clickTab(d, tab);
    QCOMPARE(t.form()->currentTab(), tab);
    messages.QueueAnswer(answer);
    d.fkey(12);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList{QStringLiteral("20064")});
    QCOMPARE(t.ends.size(), 0);
    QVERIFY(t.form()->isVisible());
    QCOMPARE(t.form()->currentTab(), dropped ? 0 : tab);
    QStringList left = work.entryList(QDir::Files);
    left.sort();
    QStringList kept = dropped ? QStringList({QStringLiteral("1011_001.JPG"), QStringLiteral("102_001.JPG")}) : files;
    kept.sort();
    QCOMPARE(left, kept);
    messages.SetDefaultAnswer(Platform::vbYes);
    leaveForm(d, t.ends);
    QCOMPARE(t.ends.size(), 1);
}

// The fields that select their whole text when the clerk enters them keep
// it selected when the clerk enters them with the mouse, from another field
// of the page, so that what is typed replaces the value: the names, the
// numbers and texts of the base record, the address block (the zip code's
// whole mask) and a free item.
void tst_CustEntry::fieldsSelectTheirWholeTextOnAClick()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    sysParm(cn, 2080, QStringLiteral("2"));   // the customer number may be changed
    defineFreeItems(cn, {1, 1});
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    // A contact phone with its four digits: the contact remarks are shown.
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_CONNECT_TEL = '03-0000-1234' WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    struct Case {
        const char* field;
        QString text;
    };
    const QList<Case> base = {
        {"txt_KaruteNo", QStringLiteral("K-123")},
        {"txt_KanaNM", QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ")},
        {"txt_KanjiNM", QStringLiteral("山田　太郎")},
        {"txt_CustomNO", QStringLiteral("000000000101")},
        {"txt_Tel_1", QStringLiteral("03-1234-5678")},
        {"txt_Tel_2", QStringLiteral("090-1111-2222")},
        {"txt_Tel_3", QStringLiteral("03-0000-1234")},
        {"txt_ContactRemarks", QStringLiteral("夜間のみ")},
        {"txt_Email", QStringLiteral("a@b.jp")},
        {"txt_ZipCD", QStringLiteral("100-0001")},
        {"txt_Address_1", QStringLiteral("東京都千代田区")},
        {"txt_Address_2", QStringLiteral("千代田")},
        {"txt_Address_3", QStringLiteral("１－１")},
        {"txt_Remarks", QStringLiteral("遠近両用")},
    };
    auto clickInto = [&](const Case& c, const QString& before) {
        const QString field = QString::fromLatin1(c.field);
        auto* e = d.child<QLineEdit>(field);
        QVERIFY2(e && e->isVisible() && e->isEnabled(), c.field);
        e->setText(c.text);
        d.focus(before);
        QVERIFY2(d.hasFocus(before), c.field);
        d.click(field);
        QVERIFY2(d.hasFocus(field), qPrintable(field + QStringLiteral(": ") + d.focusName()));
        QVERIFY2(e->selectedText() == c.text, qPrintable(field + QStringLiteral(": ") + e->selectedText()));
    };
    for (const Case& c : base)
        clickInto(c, QStringLiteral("txt_License"));
    // The first free item, from the second.
    d.focus(QStringLiteral("txt_Remarks"));
    d.key(Qt::Key_PageDown);
    d.key(Qt::Key_Right);
    QCOMPARE(t.form()->currentTab(), 1);
    clickInto({"txt_Free_1", QStringLiteral("1,234")}, QStringLiteral("txt_Free_2"));
    QCOMPARE(messages.Codes(), QStringList());
}

void tst_CustEntry::salesLinesOnEachHistoryInLightGrey_data()
{
    QTest::addColumn<int>("tab");   // 0: key 9
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("saleKind");
    QTest::newRow("eyeglasses") << 3 << "CustEntryF6" << 1;
    QTest::newRow("contact lenses") << 4 << "CustEntryF7" << 2;
    QTest::newRow("other goods") << 5 << "CustEntryF8" << 3;
    QTest::newRow("hearing aids") << 0 << "HearingLogF1" << 4;
}

// Each history window opened from the customer form holds its goods lines
// in ocx_Uriage with the values the window keeps for it: its sale kind, no
// rows, and light grey on the control's surface and on the grid's area
// where no line stands.
void tst_CustEntry::salesLinesOnEachHistoryInLightGrey()
{
    QFETCH(int, tab);
    QFETCH(QString, window);
    QFETCH(int, saleKind);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO GSYSPARM (PARM_NO, PARM_NM, PARM_NAIYO) VALUES (1150, 'hochoki', '1')"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    if (tab > 0)
        clickTab(d, tab);
    else
        d.fkey(9);
    d.settle();
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            shown = w;
    QVERIFY2(shown, qPrintable(window));
    auto* sales = shown->findChild<CustSalesCtl::CustSalesU1*>(QStringLiteral("ocx_Uriage"));
    QVERIFY(sales);
    const QColor grey = Platform::OleColor(0xE0E0E0);
    QCOMPARE(sales->BackColor(), grey);
    QCOMPARE(sales->SaleKind(), saleKind);
    QCOMPARE(sales->Rows(), 0);
    auto* grid = sales->findChild<Platform::FlexGrid*>(QStringLiteral("grd_Meisai"));
    QCOMPARE(grid->BackColorBkg(), grey);
    QCOMPARE(grid->BackColor(), QApplication::palette().color(QPalette::Base));
    const QImage area = grid->viewport()->grab().toImage();
    QCOMPARE(area.pixelColor(area.devicePixelRatio() * QPoint(5, 5)), grey);
    const QImage surface = sales->grab().toImage();
    QCOMPARE(surface.pixelColor(surface.devicePixelRatio() * QPoint(3, sales->height() - 3)), grey);
    shown->close();
    d.settle();
}

namespace {

// A choice's or a campaign's name stands lit (&H75BAFF) beside the box with
// the focus.
bool lit(const QLabel* label)
{
    return label->styleSheet().contains(QStringLiteral("#FFBA75"), Qt::CaseInsensitive) ||
           (label->autoFillBackground() && label->palette().color(QPalette::Window) == Platform::OleColor(0x75BAFF));
}

// Where the focus is on the second free page: "17/3" for the third box of
// the first choice item, else the name of the control.
QString choiceFocus(const FormDriver& d)
{
    QWidget* w = QApplication::focusWidget();
    for (int item = 17; item <= 19; ++item) {
        QWidget* u = d.child(QStringLiteral("ocx_Free%1").arg(item));
        if (w && u->isAncestorOf(w))
            return QStringLiteral("%1/%2").arg(item).arg(w->objectName().section(QLatin1Char('_'), 2));
    }
    return d.focusName();
}

// The choices that stand lit on the second free page, as "17/3 18/2".
QString litChoices(const FormDriver& d)
{
    QStringList shown;
    for (int item = 17; item <= 19; ++item)
        for (int i = 1; i <= 16; ++i) {
            auto* l = d.child(QStringLiteral("ocx_Free%1").arg(item))->findChild<QLabel*>(QStringLiteral("lbl_Free_%1").arg(i));
            if (lit(l))
                shown << QStringLiteral("%1/%2").arg(item).arg(i);
        }
    return shown.join(QLatin1Char(' '));
}

// Free item 1 a number, free item 3 a code of its list; the first choice
// item offers choices 1 and 3, the second choices 2 and 5.
void addFreeItems(Ado::Connection& cn)
{
    for (const char* v : {"(13, '点数', 1, 1)", "(15, '来店動機', 1, 3)", "(29, '趣味', 1, 0)", "(30, '来店理由', 1, 0)"})
        cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES ") +
                   QString::fromUtf8(v));
    for (const char* v : {"(15, 1, '紹介')", "(29, 1, 'ゴルフ')", "(29, 3, '釣り')", "(30, 2, '紹介')", "(30, 5, 'チラシ')"})
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES ") +
                   QString::fromUtf8(v));
}

// From the base page to the page of the tabs: Page Down, then Right as
// often as it takes.
void toPage(FormDriver& d, int tab)
{
    if (tab == 0)
        return;
    d.focus(QStringLiteral("txt_Remarks"));
    for (int t = 0; t < tab; ++t) {
        // Page Down leads from a field of the page to the tabs.
        if (!d.hasFocus(QStringLiteral("tab_Control")))
            d.key(Qt::Key_PageDown);
        d.key(Qt::Key_Right);
    }
    d.settle();
}

} // namespace

void tst_CustEntry::activationAfterTheFormsOwnDialogsOnly_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("manage");  // how customer numbers are made
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("keys");  // a function key, or what is typed before Enter
    QTest::addColumn<QString>("landing");
    // The form's own dialogs: coming back the form takes its activation
    // steps, the focus going to the first field of the page.
    QTest::newRow("05 totals") << int(kbn_Sairai) << "1" << 0 << "txt_Tel_1" << "F5" << "txt_KaruteNo";
    QTest::newRow("06 campaigns") << int(kbn_Sairai) << "1" << 0 << "txt_Tel_1" << "F6" << "txt_KaruteNo";
    QTest::newRow("06 campaigns, number typed") << int(kbn_Sairai) << "2" << 0 << "chk_Buy_1" << "F6"
                                                << "txt_CustomNO";
    QTest::newRow("05 totals, new customer") << int(kbn_Sinki) << "1" << 0 << "txt_Email" << "F5"
                                             << "txt_KaruteNo";
    // What another component shows, and a box, belong to the step that
    // shows them: the focus is where that step leaves it.
    QTest::newRow("04 code choice given up") << int(kbn_Sairai) << "1" << 1 << "txt_Free_3" << "F4" << "txt_Free_3";
    QTest::newRow("a box over the field") << int(kbn_Sairai) << "1" << 1 << "txt_Free_3" << "99" << "txt_Free_3";
    QTest::newRow("the customers of the same name") << int(kbn_Sinki) << "1" << 0 << "txt_KanaNM" << "ｶ ﾅ"
                                                    << "txt_KanjiNM";
}

// The form becomes active again after a window of the program: after its
// own dialogs (the totals, the campaigns) it takes its activation steps
// again; after the look-ups of other components and after a box it does
// not.
void tst_CustEntry::activationAfterTheFormsOwnDialogsOnly()
{
    QFETCH(int, kind);
    QFETCH(QString, manage);
    QFETCH(int, tab);
    QFETCH(QString, from);
    QFETCH(QString, keys);
    QFETCH(QString, landing);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    sysParm(cn, 2080, manage);
    addFreeItems(cn);
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    // Each dialog is shown, activated and closed as the clerk closes it.
    ModalBoxMessages boxes;
    boxes.SetDefaultAnswer(Platform::vbYes);
    QStringList opened;
    boxes.WhileOpen([&opened] { opened << QApplication::activeModalWidget()->metaObject()->className(); });
    Outside::SetPickList([](const QString& title, const QStringList& rows) { return Platform::QtPickList(title, rows); });
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, kind == kbn_Sinki ? QStringLiteral("0") : QStringLiteral("101"), kind,
                     emMeiboYobi, QString());
    FormDriver d(t.form());
    toPage(d, tab);
    QCOMPARE(t.form()->currentTab(), tab);
    d.focus(from);
    QVERIFY2(d.hasFocus(from), qPrintable(d.focusName()));

    if (keys.startsWith(u'F')) {
        d.fkey(keys.mid(1).toInt());
    } else {
        d.type(keys);
        d.enter();
    }
    d.settle();
    QCOMPARE(opened.size(), 1);
    // The window manager gives the activation back to the form.
    if (!t.form()->isActiveWindow())
        QApplication::setActiveWindow(t.form());
    d.settle();
    QVERIFY2(d.hasFocus(landing), qPrintable(d.focusName()));
    if (keys == u"99") {
        QCOMPARE(boxes.Codes(), QStringList{QStringLiteral("11003")});
    } else {
        QCOMPARE(boxes.Codes(), QStringList());
    }
    // Back again from another program: no activation of the form.
    d.focus(from);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(t.form());
    d.settle();
    QVERIFY2(d.hasFocus(from), qPrintable(d.focusName()));
    Outside::SetPickList(nullptr);
    t.form()->close();
    d.settle();
}

void tst_CustEntry::restoredFromTheTaskBarTheFieldStays_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("field");
    QTest::newRow("a phone number of a revisit") << int(kbn_Sairai) << "txt_Tel_2";
    QTest::newRow("the empty kana name of a new customer") << int(kbn_Sinki) << "txt_KanaNM";
    QTest::newRow("a free item") << int(kbn_Sairai) << "txt_Free_3";
}

// Minimised to the task bar and restored, the form is where the clerk left
// it: no activation steps, and the field he was in is not left.
void tst_CustEntry::restoredFromTheTaskBarTheFieldStays()
{
    QFETCH(int, kind);
    QFETCH(QString, field);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addFreeItems(cn);
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, kind == kbn_Sinki ? QStringLiteral("0") : QStringLiteral("101"), kind,
                     emMeiboYobi, QString());
    FormDriver d(t.form());
    if (field.startsWith(QStringLiteral("txt_Free")))
        toPage(d, 1);
    d.focus(field);
    d.settle();
    t.form()->showMinimized();
    d.settle();
    t.form()->showNormal();
    QApplication::setActiveWindow(t.form());
    d.settle();
    QVERIFY(t.form()->isVisible());
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    QCOMPARE(messages.Codes(), QStringList());
    t.form()->close();
    d.settle();
}

// The choice items of the second free page are entered at their last box
// that takes input, from either side; Tab and Shift+Tab go through their
// boxes and out of them on both sides, the name beside the box with the
// focus lit.
void tst_CustEntry::choiceItemsLeftOnBothSides()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addFreeItems(cn);
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    m_settings->set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    toPage(d, 2);
    QCOMPARE(choiceFocus(d), QStringLiteral("17/3"));
    struct Step {
        const char* key;
        const char* focus;
    };
    const Step steps[] = {
        {"Shift+Tab", "17/1"}, {"Tab", "17/3"}, {"Tab", "18/5"}, {"Shift+Tab", "18/2"},
        {"Shift+Tab", "17/3"}, {"Shift+Tab", "17/1"}, {"Shift+Tab", "tab_Control"}, {"Tab", "17/3"},
        {"Enter", "18/5"}, {"Shift+Tab", "18/2"}, {"Tab", "18/5"},
    };
    for (const Step& s : steps) {
        if (qstrcmp(s.key, "Tab") == 0)
            d.tab();
        else if (qstrcmp(s.key, "Enter") == 0)
            d.enter();
        else
            d.backTab();
        d.settle();
        const QString focus = QString::fromLatin1(s.focus);
        QCOMPARE(choiceFocus(d), focus);
        QCOMPARE(litChoices(d), focus.contains(u'/') ? focus : QString());
        QCOMPARE(t.form()->keyBar()->ButtonCaption(2),
                 focus.contains(u'/') ? QStringLiteral("02 以下略") : QStringLiteral("02 ﾊｰﾄﾞｺﾋﾟｰ"));
    }
    QCOMPARE(messages.Codes(), QStringList());
    t.form()->close();
    d.settle();
}

void tst_CustEntry::choiceNameStaysLitWhileAWindowIsInFront_data()
{
    QTest::addColumn<QString>("inFront");
    QTest::newRow("the question of key 12") << "box";
    QTest::newRow("another program") << "program";
}

// A box over a choice item, or another program in front, leaves the name of
// the choice with the focus lit; leaving the box afterwards puts it out.
void tst_CustEntry::choiceNameStaysLitWhileAWindowIsInFront()
{
    QFETCH(QString, inFront);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addFreeItems(cn);
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    ModalBoxMessages boxes;
    boxes.SetDefaultAnswer(Platform::vbNo);  // the question of key 12 stays on the page
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    toPage(d, 2);
    d.backTab();
    QCOMPARE(choiceFocus(d), QStringLiteral("17/1"));
    QCOMPARE(litChoices(d), QStringLiteral("17/1"));
    QString underTheBox = QStringLiteral("-");
    if (inFront == u"box") {
        boxes.WhileOpen([&] { underTheBox = litChoices(d); });
        d.fkey(12);
        QCOMPARE(boxes.Codes(), QStringList{QStringLiteral("20064")});
    } else {
        QApplication::setActiveWindow(nullptr);
        d.settle();
        underTheBox = litChoices(d);
        QApplication::setActiveWindow(t.form());
    }
    d.settle();
    QCOMPARE(underTheBox, QStringLiteral("17/1"));
    QCOMPARE(t.form()->currentTab(), 2);
    QCOMPARE(choiceFocus(d), QStringLiteral("17/1"));
    QCOMPARE(litChoices(d), QStringLiteral("17/1"));
    d.tab();
    QCOMPARE(litChoices(d), QStringLiteral("17/3"));
    t.form()->close();
    d.settle();
}

// The campaign names: the one beside the box with the focus is lit, and
// stays lit while another program is in front of the dialog.
void tst_CustEntry::campaignNameStaysLitWhileAnotherProgramIsInFront()
{
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);
    Ado::Connection& cn = db->connection();
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_EVENT_FLG_1 = 0, CUBS_EVENT_FLG_2 = 0, CUBS_EVENT_FLG_3 = 0"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    QStringList seen;
    WhenModal<CustEntryF5> dialog([&](CustEntryF5* w) {
        const auto litNames = [w] {
            QStringList names;
            for (int i = 1; i <= 16; ++i)
                if (lit(w->findChild<QLabel*>(QStringLiteral("lbl_Event_%1").arg(i))))
                    names << QString::number(i);
            return names.join(QLatin1Char(' '));
        };
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        seen << litNames();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        seen << litNames();
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        seen << litNames();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
        seen << litNames() + QLatin1Char('@') + QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << litNames();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    FormDriver d(t.form());
    d.fkey(6);
    QVERIFY(dialog.seen());
    QCOMPARE(seen, (QStringList{"1", "2", "2", "2@Chk_Event_2", "3"}));
    t.form()->close();
    d.settle();
}

void tst_CustEntry::wheelTurnsOnlyTheListTheClerkIsIn_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("at");      // where the clerk is
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("saved");   // sex, contact kind, family kind, direct mail
    const struct {
        const char* at;
        const char* list;
        const char* saved;
    } rows[] = {
        {"txt_KanaNM", "cmb_Sex", "1|2|1|0"},
        {"cmb_Sex", "cmb_FamilyKBN", "1|2|1|0"},
        {"txt_Address_1", "cmb_Sex", "1|2|1|0"},
        {"txt_Address_1", "cmb_ContactKBN", "1|2|1|0"},
        {"txt_Address_1", "cmb_FamilyKBN", "1|2|1|0"},
        {"txt_Address_1", "cmb_DM", "1|2|1|0"},
        // The list the clerk is in turns, and is saved so.
        {"cmb_DM", "cmb_DM", "1|2|1|1"},
    };
    for (const QString& e : ShopTest::engines())
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1: in %2, wheel over %3").arg(e, QLatin1String(r.at), QLatin1String(r.list))))
                << e << QString::fromLatin1(r.at) << QString::fromLatin1(r.list) << QString::fromLatin1(r.saved);
}

// A new customer typed as ever, the mouse wheel turned over a choice list
// on the way, a notch down and a notch up: a list the clerk is not in
// neither changes nor takes the focus, and no box comes; the list the clerk
// is in turns. The customer is saved with what the clerk chose.
void tst_CustEntry::wheelTurnsOnlyTheListTheClerkIsIn()
{
    QFETCH(QString, at);
    QFETCH(QString, list);
    QFETCH(QString, saved);
    SHOP_TEST_DB(db);
    prepare(*db);
    Ado::Connection& cn = db->connection();
    contactKinds(cn);
    Platform::ScriptedMessageService messages;
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("0"), kbn_Sinki, emMeiboYobi, QString());
    FormDriver d(t.form());
    const QStringList lists{"cmb_Sex", "cmb_ContactKBN", "cmb_FamilyKBN", "cmb_DM"};
    const auto shown = [&] {
        QStringList out;
        for (const QString& name : lists)
            out << name + QLatin1Char('=') + d.text(name);
        return out;
    };
    const auto wheelHere = [&](const QString& here) {
        if (here != at)
            return;
        if (at == list)
            d.focus(list);
        QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
        auto* over = d.child<QComboBox>(list);
        QVERIFY(over->isVisible() && over->isEnabled() && over->count() > 1);
        const int index = over->currentIndex();
        const QStringList before = shown();
        for (int notches : {-1, 1}) {
            Platform::Testing::TurnWheel(over, notches);
            QVERIFY2(d.hasFocus(at), qPrintable(d.focusName()));
            QCOMPARE(messages.Codes(), QStringList());
            if (at != list)
                QCOMPARE(shown(), before);
            else
                QCOMPARE(over->currentIndex(), notches < 0 ? index + 1 : index);
        }
        // The clerk's own choice stands in the list: down once more.
        if (at == list)
            Platform::Testing::TurnWheel(over, -1);
    };

    QVERIFY(d.hasFocus(QStringLiteral("txt_KaruteNo")));
    d.enter();
    wheelHere(QStringLiteral("txt_KanaNM"));
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    d.enter();
    d.commit(QStringLiteral("山田　太郎"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_Sex")));
    wheelHere(QStringLiteral("cmb_Sex"));
    d.key(Qt::Key_Down);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Birthday")));
    d.key(Qt::Key_Down);   // 平成
    d.enter();
    d.type(QStringLiteral("020304"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Tel_1")));
    d.type(QStringLiteral("03-1234-5678"));
    d.enter();
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Tel_3")));
    d.type(QStringLiteral("090-1111-2222"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmb_ContactKBN")));
    d.focus(QStringLiteral("txt_ZipCD"));
    d.type(QStringLiteral("1000001"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txt_Address_1")));
    wheelHere(QStringLiteral("txt_Address_1"));
    wheelHere(QStringLiteral("cmb_DM"));
    QCOMPARE(messages.Codes(), QStringList());
    d.fkey(1);
    d.settle();
    QCOMPARE(messages.Codes(), QStringList());
    QCOMPARE(t.ends.size(), 1);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_SEX, CUBS_CONNECT_KBN, CUBS_FAMILY_KBN, CUBS_DM_FLG FROM CBASE WHERE "
                                    "CUBS_UNIQUE_KEY = ") + Ado::Sql::Integer(kFirstKey)),
             saved);
}

void tst_CustEntry::clickAfterARefusedLeaveDoesNothing_data()
{
    QTest::addColumn<bool>("window");  // the box a modal window over the form, else shown by no window
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("clicked");  // "tab N", or a control by its name
    struct Row {
        const char* field;
        const char* typed;
        const char* code;
        const char* clicked;
    };
    const Row rows[] = {
        {"txt_Free_5", "20261345", "21001", "tab 3"},  // 検眼メガネ
        {"txt_Free_5", "20261345", "21001", "tab 0"},  // 顧客基本
        {"txt_Free_5", "20261345", "21001", "tab 6"},
        {"txt_KanaNM", "ﾔﾏﾀﾞﾀﾛｳ", "21016", "cmb_Sex"},
        {"txt_KanaNM", "ﾔﾏﾀﾞﾀﾛｳ", "21016", "tab 1"},
        {"txt_KanaNM", "ﾔﾏﾀﾞﾀﾛｳ", "21016", "tab 4"},
        {"txt_KanaNM", "ﾔﾏﾀﾞﾀﾛｳ", "21016", "lbl_Buy_1"},
        {"txt_KanaNM", "ﾔﾏﾀﾞﾀﾛｳ", "21016", "chk_Buy_1"},
        {"txt_KanaNM", "やまだ ﾀﾛｳ", "31009", "cmb_DM"},
    };
    for (bool window : {true, false})
        for (const Row& r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 \"%2\", click on %3%4")
                                         .arg(QLatin1String(r.field), QString::fromUtf8(r.typed),
                                              QLatin1String(r.clicked),
                                              window ? QStringLiteral(", box window") : QStringLiteral(", no window"))))
                << window << QString::fromLatin1(r.field) << QString::fromUtf8(r.typed)
                << QString::fromLatin1(r.code) << QString::fromLatin1(r.clicked);
}

// A click on a tab, a list, a purchase title or box while the field the
// clerk is in refuses to be left: one box, the focus stays in the field,
// the page stays (no history opens), the list stays closed and the marks as
// they were.
void tst_CustEntry::clickAfterARefusedLeaveDoesNothing()
{
    QFETCH(bool, window);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, clicked);
    auto db = ShopTest::TestDb::sqlite();
    prepare(*db);  // purchase item 1 "メガネ"
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES "
                              "(17, '最終点検日', 1, 5)"));
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    std::unique_ptr<Platform::ScriptedMessageService> messages;
    if (window)
        messages = std::make_unique<ModalBoxMessages>();
    else
        messages = std::make_unique<Platform::ScriptedMessageService>();
    messages->SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    int opened = 0;
    t.form()->setHistoryScreens([&opened](int tab, CustEntryH1&) {
        ++opened;
        return std::make_unique<HistoryDouble>(tab);
    });
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    const int page = field.startsWith(u"txt_Free") ? 1 : 0;
    toPage(d, page);
    auto* tabs = d.child<QTabBar>(QStringLiteral("tab_Control"));
    auto* box = d.child<QLineEdit>(field);
    d.focus(field);
    box->selectAll();
    d.type(typed);
    auto* sex = d.child<QComboBox>(QStringLiteral("cmb_Sex"));
    auto* dm = d.child<QComboBox>(QStringLiteral("cmb_DM"));
    auto* mark = d.child<QCheckBox>(QStringLiteral("chk_Buy_1"));
    const int sexShown = sex->currentIndex(), dmShown = dm->currentIndex();
    const Qt::CheckState marked = mark->checkState();
    messages->Clear();

    if (clicked.startsWith(u"tab ")) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(clicked.mid(4).toInt()).center());
    } else {
        QTest::mouseClick(d.child(clicked), Qt::LeftButton);
    }
    d.settle();
    // The window manager gives the activation back to the form.
    if (!t.form()->isActiveWindow())
        QApplication::setActiveWindow(t.form());
    d.settle();
    QVERIFY2(messages->Codes() == QStringList{code}, qPrintable(messages->Codes().join(u',')));
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    QCOMPARE(t.form()->currentTab(), page);
    QCOMPARE(tabs->currentIndex(), page);
    QCOMPARE(d.child(QStringLiteral("fra_Base"))->isVisible(), page == 0);
    QCOMPARE(d.child(QStringLiteral("fra_Free"))->isVisible(), page == 1);
    QCOMPARE(opened, 0);
    QVERIFY(t.form()->isVisible());
    QVERIFY(!sex->view()->isVisible());
    QVERIFY(!dm->view()->isVisible());
    QCOMPARE(sex->currentIndex(), sexShown);
    QCOMPARE(dm->currentIndex(), dmShown);
    QCOMPARE(mark->checkState(), marked);
    QCOMPARE(box->text(), typed);

    // Corrected, the field lets the clerk go on.
    box->selectAll();
    d.type(page == 1 ? QStringLiteral("20261231") : QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    messages->Clear();
    leaveForm(d, t.ends);
    QCOMPARE(t.ends.size(), 1);
}

// Definitions that cannot be read at a start leave the purchase marks, the
// free items and the choice items as designed: no titles, every mark and
// choice open, the free items without a kind (shown empty, taking no key);
// the save keeps the stored free values. Read again, they are titled.
void tst_CustEntry::definitionsThatCannotBeReadLeaveTheItemsAsDesigned()
{
    SHOP_TEST_DB(db);
    prepare(*db);  // purchase item 1 "メガネ"
    Ado::Connection& cn = db->connection();
    addFreeItems(cn);  // free items 1 "点数" and 3 "来店動機", choice items 17 and 18
    addCustomer(cn, 101, QStringLiteral("山田　太郎"), 101, 1, 0, 0, QStringLiteral("1960/01/01"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FREE_1 = '25', CUBS_FREE_3 = '1' WHERE CUBS_UNIQUE_KEY = 101"));
    Platform::ScriptedMessageService messages;
    messages.SetDefaultAnswer(Platform::vbYes);
    Terminal t(*db, m_postal);
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    FormDriver d(t.form());
    QWidget* freePage = d.child(QStringLiteral("fra_Free"));
    auto* hobby = d.child<CustEntryU1>(QStringLiteral("ocx_Free17"));
    auto* title = freePage->findChild<QLabel*>(QStringLiteral("lbl_Free_1"));
    auto look = [&] {
        return QStringList{d.text(QStringLiteral("lbl_Buy_1")),
                           d.child(QStringLiteral("chk_Buy_2"))->isEnabled() ? QStringLiteral("2 open") : QStringLiteral("2 shut"),
                           title->text(),
                           title->property("Tag").toString(),
                           d.text(QStringLiteral("txt_Free_1")),
                           d.child(QStringLiteral("txt_Free_2"))->isHidden() ? QStringLiteral("2 hidden")
                                                                             : QStringLiteral("2 shown"),
                           hobby->Caption(),
                           hobby->findChild<QWidget*>(QStringLiteral("chk_Free_2"))->isEnabledTo(hobby)
                               ? QStringLiteral("choice 2 open")
                               : QStringLiteral("choice 2 shut")};
    };
    QCOMPARE(look(), (QStringList{QStringLiteral("メガ"), QStringLiteral("2 shut"), QStringLiteral("点数"),
                                  QStringLiteral("1"), QStringLiteral("25"), QStringLiteral("2 hidden"),
                                  QStringLiteral("趣味"), QStringLiteral("choice 2 shut")}));
    d.fkey(12);
    d.settle();

    QTemporaryDir dir;
    t.form()->setDefine(std::make_unique<Outside::MasterLibC6>(QStringLiteral("Provider=SQLite;Data Source=") +
                                                               dir.filePath(QStringLiteral("none/shop.db"))));
    t.entry.ShowForm(kStore, QStringLiteral("101"), kbn_Sairai, emMeiboYobi, QString());
    QCOMPARE(look(), (QStringList{QString(), QStringLiteral("2 open"), QString(), QString(), QString(),
                                  QStringLiteral("2 shown"), QString(), QStringLiteral("choice 2 open")}));
    QVERIFY(hobby->isEnabledTo(hobby->parentWidget()));
    toPage(d, 1);
    d.focus(QStringLiteral("txt_Free_1"));
    d.type(QStringLiteral("7"));
    QCOMPARE(d.text(QStringLiteral("txt_Free_1")), QString());
    d.fkey(1);
    d.settle();
    QCOMPARE(t.ends.size(), 2);
    QCOMPARE(row(cn, QStringLiteral("SELECT CUBS_FREE_1, CUBS_FREE_3 FROM CBASE WHERE CUBS_UNIQUE_KEY = 101")),
             QStringLiteral("25|1"));
}
