// The reception as a clerk uses it: the screen opened in each menu and
// kind, a visitor typed with keys and Enter, saved with the function keys,
// and the rows of URECEPT and the calls of the visit slip service checked on
// both engines; the field checks; the slip printed from the row as saved;
// input held off while a save waits; a save that cannot number writes
// nothing; two terminals numbering at once; and the real visit slip service,
// created by its name, printing to PDF: the visitor's name on the page and
// the barcode read back as the number the row was saved under.

#include "MasterCtlU4.h"
#include "ReceptionC1.h"
#include "ReceptionC2.h"
#include "ReceptionF1.h"
#include "ReceptionH1.h"
#include "ReceptionRecords.h"
#include "ReceptionRows.h"

#include "Ado.h"
#include "BirthFields.h"
#include "Cuprite.h"
#include "CustomerLinks.h"
#include "Diopside.h"
#include "Factory.h"
#include "FormDriver.h"
#include "InputFieldU3.h"
#include "MasterLib.h"
#include "ModalBoxMessages.h"
#include "Report.h"
#include "ReportViewer.h"
#include "Rhodonite.h"
#include "ScriptedMessageService.h"
#include "SqlValue.h"
#include "SysCommon.h"
#include "TestDb.h"
#include "UnreadableParameters.h"
#include "VisitSlipC1.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <optional>
#include <thread>

using namespace ReceptionLib;
using Platform::Testing::FormDriver;

namespace {

// The pointer over the program: "hourglass" or "normal".
QString pointerNow()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor ? QStringLiteral("hourglass") : QStringLiteral("normal");
}

// The boxes of a test, each with the pointer it was shown under.
class PointerMessages : public Platform::ScriptedMessageService {
public:
    QStringList pointers;
    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
    {
        pointers << pointerNow();
        return ScriptedMessageService::MsgBox(text, buttons, title, code);
    }
    int ErrorBox(const QString& text, int buttons, const QString& title, const QString& code,
                 const QString& source) override
    {
        pointers << pointerNow();
        return ScriptedMessageService::ErrorBox(text, buttons, title, code, source);
    }
    int SourceBox(const QString& text, int buttons, const QString& title, const QString& code,
                  const QString& source) override
    {
        pointers << pointerNow();
        return ScriptedMessageService::SourceBox(text, buttons, title, code, source);
    }
};

// Boxes answered at once, with no window, and a look at the screen as each
// is shown.
class LookingMessages : public Platform::ScriptedMessageService {
public:
    std::function<void()> look;
    int MsgBox(const QString& text, int buttons, const QString& title, const QString& code) override
    {
        if (look)
            look();
        return ScriptedMessageService::MsgBox(text, buttons, title, code);
    }
};

// What the visit slip service was given for one print, and the reception
// row it could read through the handed connection at that moment.
struct SlipCall {
    int kidou = 0, syori = 0, barcode = 0, denp = 0, outNumber = 0, outKbn = 0, printKbn = 0, sex = 0;
    QString qNumber, store, outDate, denpyoNo, kana, kanji, homeTel, renrakusaki, birth;
    double unique = 0;
    QString rowName;   // RC_NAME of the row QNumberL names, "-" when none
    QString pointer;   // the pointer while it printed
};

struct SlipLog {
    QList<SlipCall> calls;
    long result = 0;        // what RaitenDenpyoPRINT answers
    int printOut = 1;       // PRINT_OUT after a preview
    std::function<void()> during;  // runs inside the print (the preview is up)
};

class SlipDouble : public VisitSlip {
public:
    explicit SlipDouble(std::shared_ptr<SlipLog> log) : m_log(std::move(log)) {}
    void setKidouKbnL(int v) override { c.kidou = v; }
    void setSyoriKbnL(int v) override { c.syori = v; }
    void setBarcodeKbnL(int v) override { c.barcode = v; }
    void setQNumberL(const QString& v) override { c.qNumber = v; }
    void setDenpKbnL(int v) override { c.denp = v; }
    void setStoreCodeL(const QString& v) override { c.store = v; }
    void setUserUQKeyL(double v) override { c.unique = v; }
    void setOutNumberL(int v) override { c.outNumber = v; }
    void setOutKbnL(int v) override { c.outKbn = v; }
    void setPrintKbnL(int v) override { c.printKbn = v; }
    void setOutDate(const QString& v) override { c.outDate = v; }
    void setDenpyoNo(const QString& v) override { c.denpyoNo = v; }
    void setDBconnection(Ado::Connection* cn) override { m_cn = cn; }
    void setHOME_TEL(const QString& v) override { c.homeTel = v; }
    void setRENRAKUSAKI(const QString& v) override { c.renrakusaki = v; }
    void setRENRAKUBIKOU(const QString&) override {}
    void setKANA(const QString& v) override { c.kana = v; }
    void setKANJI(const QString& v) override { c.kanji = v; }
    void setSEX(int v) override { c.sex = v; }
    void setBIRTH(const QString& v) override { c.birth = v; }
    long RaitenDenpyoPRINT() override
    {
        c.rowName = QStringLiteral("-");
        c.pointer = pointerNow();
        Ado::Recordset rs = m_cn->Query(QStringLiteral("SELECT RC_NAME FROM URECEPT WHERE RC_INQ_NO = ") +
                                        Ado::Sql::Text(c.qNumber));
        if (!rs.Eof())
            c.rowName = rs.Fields(0).Text();
        rs.Close();
        if (m_log->during)
            m_log->during();
        m_log->calls << c;
        m_printOut = c.printKbn == 1 ? m_log->printOut : 0;
        return m_log->result;
    }
    int PRINT_OUT() const override { return m_printOut; }

private:
    std::shared_ptr<SlipLog> m_log;
    Ado::Connection* m_cn = nullptr;
    SlipCall c;
    int m_printOut = 0;
};

class PostingDouble : public LastVisitInfo {
public:
    PostingDouble(long* result, QString* pointer) : m_result(result), m_pointer(pointer) {}
    int GetState() override { return 0; }
    void setDBConnection(Ado::Connection*) override {}
    long PostVisit(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                   const QString&, const QString&) override
    {
        *m_pointer = pointerNow();
        return *m_result;
    }

private:
    long* m_result;
    QString* m_pointer;
};

// Numbers as another terminal would leave them: the first one taken.
class SequenceMaster : public ReceptMaster {
public:
    explicit SequenceMaster(QStringList numbers) : m_numbers(std::move(numbers)) {}
    void setDBConnection(Ado::Connection*) override {}
    int Numbering(int kind) override
    {
        if (kind == 1)
            m_no = m_numbers.isEmpty() ? QString() : m_numbers.takeFirst();
        return 0;
    }
    QString InqNo() const override { return m_no; }

private:
    QStringList m_numbers;
    QString m_no;
};

// System parameters of which none is set.
class NoParms : public SysCommon::SysCommonC2 {
public:
    int GetSysParm(qint16) override { return 1; }
};

// System parameters as a test sets them ("1060=1 1030=0"); any other is not
// set.
class SetParms : public SysCommon::SysCommonC2 {
public:
    explicit SetParms(const QString& values)
    {
        for (const QString& v : values.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            m_values.insert(qint16(v.section(QLatin1Char('='), 0, 0).toInt()), v.section(QLatin1Char('='), 1));
    }
    int GetSysParm(qint16 number) override
    {
        m_naiyo = m_values.value(number);
        return m_values.contains(number) ? 0 : 1;
    }

private:
    QHash<qint16, QString> m_values;
};

// The XML exporter as the reception makes it by its name: the exports asked
// for ("kana|number|kind") and the answer; the last exporter made is watched
// to see it released.
struct ExportLog {
    QStringList exports;
    qint32 answer = 0;
    std::weak_ptr<Outside::RhodoniteC1> last;
};

class ExportDouble : public Outside::RhodoniteC1 {
public:
    explicit ExportDouble(ExportLog& log) : m_log(log) {}
    qint32 puf_ExportXML(qint32 kind) override
    {
        m_log.exports << QStringLiteral("%1|%2|%3").arg(Kana_name, SlipNo).arg(kind);
        return m_log.answer;
    }

private:
    ExportLog& m_log;
};

// The family totals as key 6 asks for them: the customer asked for, or an
// error raised by the component itself.
class FamilyDouble : public Outside::DiopsideC1 {
public:
    explicit FamilyDouble(std::function<qint32(double unique)> answer) : m_answer(std::move(answer)) {}
    qint32 GetFamilyAMT() override { return m_answer(UniqueKey.toDouble()); }

private:
    std::function<qint32(double)> m_answer;
};

struct Fixture {
    std::shared_ptr<SlipLog> slip = std::make_shared<SlipLog>();
    long posting = 0;
    QString postingPointer;  // the pointer while the visit was posted
    ReceptionParts parts()
    {
        ReceptionParts p = DefaultParts();
        p.visitSlip = [log = slip] { return std::make_unique<SlipDouble>(log); };
        p.lastVisitInfo = [this] { return std::make_unique<PostingDouble>(&posting, &postingPointer); };
        p.contactClasses = [](QList<ContactClass>& entries, int& def) {
            entries = {{1, QStringLiteral("自宅")}, {2, QStringLiteral("勤務先")}, {3, QStringLiteral("携帯")}};
            def = 1;
            return true;
        };
        p.sysParms = [] { return std::make_shared<NoParms>(); };
        return p;
    }
};

// Another window of the program comes to the front and closes again, and
// the screen is the active window once more.
void visitWindow(QWidget* other, QWidget* screen)
{
    other->show();
    QApplication::setActiveWindow(other);
    other->close();
    QApplication::setActiveWindow(screen);
}

QString cell(const Ado::Field& f) { return f.IsNull() ? QStringLiteral("NULL") : f.Text(); }

QStringList rows(Ado::Connection& cn, const QString& sql)
{
    QStringList out;
    for (Ado::Recordset rs = cn.Query(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << cell(rs.Fields(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

const QString kRowCols = QStringLiteral(
    "SELECT RC_INQ_NO, RC_STORE_CD, RC_CM_UNIQUE, RC_CM_NO, RC_RSV_FLG, RC_PROC_KBN, RC_KNAME, RC_NAME, RC_SEX, "
    "RC_BIRTHDAY, RC_BIRTH_MD, RC_AGE, RC_TEL, RC_TEL_4, RC_CARRY_TEL, RC_CONNECT_TEL, RC_CONNECT_CLS, "
    "RC_CONNECT_RMKS, RC_RSV_CLARK, RC_RECEPT_CLARK, RC_REMARKS, RC_TRANSE_FLG FROM URECEPT ORDER BY RC_INQ_NO");

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

// Shows the reception; the form, or null when none opened.
ReceptionF1* show(ReceptionC1& c, int menu, int mode, double unique = 0, const QString& inq = {})
{
    bool honbu = false;
    QString other;
    c.Show(menu, QStringLiteral("001"), unique, mode, inq, honbu, other);
    return c.form();
}

void typeInto(FormDriver& d, const QString& name, const QString& text)
{
    d.focus(name);
    d.settle();
    if (auto* e = d.child<QLineEdit>(name))
        e->selectAll();
    d.type(text);
}

// What every field of the screen shows, by name.
QMap<QString, QString> shownTexts(const ReceptionF1& f)
{
    QMap<QString, QString> out;
    for (const QLineEdit* e : {f.txtName, f.txtKana, f.txtTel, f.txtKeitai, f.txtCntTel, f.txtCntRmks, f.txtYoteiTM,
                               f.txtRaitenTM, f.txtRemarks})
        out.insert(e->objectName(), e->text());
    for (const QComboBox* c : {f.cmbSex, f.cmbGengo, f.cmbCntCls})
        out.insert(c->objectName(), c->currentText());
    out.insert(QStringLiteral("txtBirth"), f.birthText());
    out.insert(QStringLiteral("lblAge"), f.lblAge->text());
    for (const InputFieldCtl::InputFieldU3* d : {f.txtYoteiDT, f.txtRaitenDT})
        out.insert(d->objectName(), d->Text());
    for (const MasterCtlU4* s : {f.txtYTanto, f.txtTanto})
        out.insert(s->objectName(), s->CD_Text() + QLatin1Char('/') + s->NM_Text());
    return out;
}

// Puts a text in a field as the clerk does: typed over the whole text of a
// text box, a staff code typed in the emptied code box, a date put in; then
// the field has the focus.
void putInto(FormDriver& d, const QString& name, const QString& text)
{
    if (auto* date = d.child<InputFieldCtl::InputFieldU3>(name)) {
        date->setText(text);
        d.focus(name);
        return;
    }
    if (auto* staff = d.child<MasterCtlU4>(name))
        staff->setCD_Text(QString());
    typeInto(d, name, text);
}

// Keeps a reservation row of its own (number, name, flag).
void storeRow(Ado::Connection& cn, const QString& no, const QString& name, int flg, int procKbn = 1,
              double customer = 0, const QString& receptClark = {})
{
    ReceptionValues v;
    v.store = QStringLiteral("001");
    v.unique = customer;
    if (customer != 0)
        v.customNo = QStringLiteral("%1").arg(qint64(customer), 12, 10, QLatin1Char('0'));
    v.menu = flg;
    v.mode = procKbn - 1;
    v.kana = QStringLiteral("ﾖﾔｸ ﾀﾛｳ");
    v.name = name;
    v.sex = 1;
    v.tel = QStringLiteral("03-1111-2222");
    v.rsvDate = QStringLiteral("2026/12/20");
    v.rsvTime = QStringLiteral("10:30");
    v.rsvClark = QStringLiteral("0000003");
    if (!receptClark.isEmpty()) {
        v.comeDate = QStringLiteral("2026/12/21");
        v.comeTime = QStringLiteral("11:00");
        v.receptClark = receptClark;
    }
    v.today = QDate::currentDate();
    cn.Execute(InsertText(no, v, false));
}

// The visit slip service as the reception creates it by name, printing
// into a folder of PDF files as a terminal without a printer does; the
// printer can be made to fail, and a tool of the preview pressed.
struct PdfPrinting {
    QTemporaryDir dir;
    QString previewTool;  // pressed as soon as the preview shows
    int previews = 0;
    Platform::Reports::PrintDialogHook previousDialog;
    std::optional<Platform::Reports::PrintHook> previousHook;
    std::optional<Outside::ScopedRegistration<VisitSlipLib::VisitSlipC1>> registration;

    // watchPreview: the service registered here, to press the preview's
    // tool; else the library's own as the reception registers it.
    explicit PdfPrinting(bool watchPreview = true)
    {
        qputenv("SHOP_PRINT_TO_PDF", dir.path().toLocal8Bit());
        previousDialog = Platform::Reports::SetPrintDialogHook([](Platform::Reports::PrinterSetup&) { return true; });
        if (!watchPreview)
            return;
        registration.emplace(kVisitSlipProgId, [this] {
            auto slip = std::make_shared<VisitSlipLib::VisitSlipC1>();
            slip->BeforeOutput = [this](VisitSlipLib::VisitSlipReport&) {
                if (previewTool.isEmpty())
                    return;
                QTimer::singleShot(0, [this] {
                    auto* viewer = qobject_cast<Platform::Reports::ReportViewer*>(QApplication::activeModalWidget());
                    if (!viewer)
                        return;
                    ++previews;
                    viewer->PressTool(previewTool);
                });
            };
            return slip;
        });
    }
    ~PdfPrinting()
    {
        printerFails(false);
        Platform::Reports::SetPrintDialogHook(previousDialog);
        qunsetenv("SHOP_PRINT_TO_PDF");
    }
    void printerFails(bool fails)
    {
        if (fails && !previousHook)
            previousHook = Platform::Reports::SetPrintHook(
                [](const QList<Platform::Reports::Page>&, const Platform::Reports::PrinterSetup&) { return false; });
        else if (!fails && previousHook) {
            Platform::Reports::SetPrintHook(*previousHook);
            previousHook.reset();
        }
    }
    QStringList files() const
    {
        QStringList out;
        for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name))
            out << QDir(dir.path()).filePath(f);
        return out;
    }
};

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF without its spaces (the layout spaces the words apart).
QString pdfText(const QString& pdf)
{
    QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// The barcode of the PDF's first page, read from a 300 dpi image of it.
QString pdfBarcode(const QString& pdf)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"), pdf, stem});
    return run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), stem + QStringLiteral(".png")})
        .trimmed();
}

bool pdfToolsMissing()
{
    for (const char* tool : {"pdftotext", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return true;
    return false;
}

} // namespace

class tst_Reception : public QObject {
    Q_OBJECT
private slots:
    void statementTexts();
    void customerReader_data() { ShopTest::addEngineRows(); }
    void customerReader();
    void fieldChecks();
    void opensInEveryMenuAndKind_data();
    void opensInEveryMenuAndKind();
    void textArrivingOtherwiseMeetsTheFields();
    void nameGivesItsReadingToTheKana();
    void pastedTextSavedAsTheFieldsHoldIt_data() { ShopTest::addEngineRows(); }
    void pastedTextSavedAsTheFieldsHoldIt();
    void enterLeavesContactForTheDate();
    void tabWalksTheFieldsInTheirOrder_data();
    void tabWalksTheFieldsInTheirOrder();
    void restoredFromTheTaskBarTheFieldStays();
    void enterActsWithShiftOrCtrlHeld_data();
    void enterActsWithShiftOrCtrlHeld();
    void enterInAnOpenListTakesTheEntryAndMovesOn_data();
    void enterInAnOpenListTakesTheEntryAndMovesOn();
    void clickOnAListAfterARefusedLeaveDoesNothing_data();
    void clickOnAListAfterARefusedLeaveDoesNothing();
    void failedLeaveByTabEntersNoOtherField_data();
    void failedLeaveByTabEntersNoOtherField();
    void keysFourSixAndTwelve();
    void keySixShowsTheFamilyTotals_data();
    void keySixShowsTheFamilyTotals();
    void customerFromHeadOffice_data() { ShopTest::addEngineRows(); }
    void customerFromHeadOffice();
    void startLine_data();
    void startLine();
    void birthSelectedOnEntry();
    void fieldsSelectTheirWholeTextWhenClicked_data();
    void fieldsSelectTheirWholeTextWhenClicked();
    void birthDateTakesDigitsOnceEmptied_data();
    void birthDateTakesDigitsOnceEmptied();
    void reservationTypedAndSaved_data() { ShopTest::addEngineRows(); }
    void reservationTypedAndSaved();
    void reservationSavedAfterTheServerEndedTheConnections_data() { ShopTest::addEngineRows(); }
    void reservationSavedAfterTheServerEndedTheConnections();
    void contactClassOfTheItemDefault_data();
    void contactClassOfTheItemDefault();
    void customerVisitPrintedDirectly_data() { ShopTest::addEngineRows(); }
    void customerVisitPrintedDirectly();
    void slipOutcomes_data();
    void slipOutcomes();
    void changePreviewShowsSavedRow_data() { ShopTest::addEngineRows(); }
    void changePreviewShowsSavedRow();
    void reservationBecomesVisit_data();
    void reservationBecomesVisit();
    void customersReservationBecomesTheirVisit_data();
    void customersReservationBecomesTheirVisit();
    void receptionNumberShown_data();
    void receptionNumberShown();
    void boxesOfTheFailingSteps_data();
    void boxesOfTheFailingSteps();
    void lostSessionSaysItsCauseOnce_data();
    void lostSessionSaysItsCauseOnce();
    void keyNineWritesTwoVisits_data() { ShopTest::addEngineRows(); }
    void keyNineWritesTwoVisits();
    void keyNineOnReservationBecomingVisit_data() { ShopTest::addEngineRows(); }
    void keyNineOnReservationBecomingVisit();
    void retryWaitTakesNoInput_data() { ShopTest::addEngineRows(); }
    void retryWaitTakesNoInput();
    void twentyFailedInsertsGiveUp_data() { ShopTest::addEngineRows(); }
    void twentyFailedInsertsGiveUp();
    void unreadReservationNumberStopsAtOnce_data();
    void unreadReservationNumberStopsAtOnce();
    void postingRefused_data() { ShopTest::addEngineRows(); }
    void postingRefused();
    void exportOfTheSavedReception_data();
    void exportOfTheSavedReception();
    void prtbtnRefusedClosesConnection_data();
    void prtbtnRefusedClosesConnection();
    void counterPassesOverHeldNumbers_data() { ShopTest::addEngineRows(); }
    void counterPassesOverHeldNumbers();
    void twoTerminalsNumberApart_data() { ShopTest::addEngineRows(); }
    void twoTerminalsNumberApart();
    void realSlipPrintsTheSavedVisit_data();
    void realSlipPrintsTheSavedVisit();
    void realSlipFailedPrintKeepsNothing_data() { ShopTest::addEngineRows(); }
    void realSlipFailedPrintKeepsNothing();
};

void tst_Reception::statementTexts()
{
    ReceptionValues v;
    v.store = QStringLiteral("001");
    v.menu = 2;
    v.mode = 0;
    v.kana = QStringLiteral(" ｵﾆｰﾙ ｼﾞｮﾝ ");
    v.name = QStringLiteral("オニール　ジョン'");
    v.sex = 1;
    v.birth = QStringLiteral("昭和45年03月04日");
    v.tel = QStringLiteral("031234567890123");  // 15 digits
    v.connectTel = QStringLiteral("123");
    v.comeDate = QStringLiteral("2024/04/01");
    v.remarks = QStringLiteral(" メモ ");
    v.today = QDate(2024, 4, 1);
    QCOMPARE(InsertText(QStringLiteral("1000000000001"), v, false),
             QStringLiteral("INSERT INTO URECEPT (  RC_INQ_NO, RC_STORE_CD, RC_CM_UNIQUE, RC_CM_NO, RC_RSV_FLG, RC_PROC_KBN, "
                            "RC_KNAME, RC_NAME, RC_SEX, RC_BIRTHDAY, RC_BIRTH_MD, RC_AGE, RC_TEL, RC_TEL_4, RC_CARRY_TEL, "
                            "RC_CONNECT_TEL, RC_CONNECT_CLS, RC_CONNECT_RMKS, RC_RSV_DT, RC_RSV_TIME, RC_COME_DATE, "
                            "RC_COME_TIME, RC_RSV_CLARK, RC_RECEPT_CLARK, RC_REMARKS, RC_NEW_RECEPT_DT, RC_LYRA_KEY, YOBI1, "
                            "YOBI2, YOBI3, RC_TRANSE_FLG) VALUES ('1000000000001', '001', Null, Null, 2, 1, 'ｵﾆｰﾙ ｼﾞｮﾝ', "
                            "'オニール　ジョン''', 1, '1970/03/04', 304, 54, '03123456789012', '0123', '', '123', 0, Null, "
                            "Null, Null, '2024/04/01', '', Null, Null, ' メモ ', Null, Null, Null, Null, Null, 0)"));
    // A reservation becoming a visit: menu 4 writes 2, the kind follows the
    // customer number shown.
    v.menu = 4;
    v.customNo = QStringLiteral("000000900001");
    QVERIFY(InsertText(QStringLiteral("7"), v, true).contains(QStringLiteral("'000000900001', 2, 2, ")));
    v.connectTel = QStringLiteral("03-5555-6666");
    v.connectShown = true;
    v.connectCls = 3;
    v.birth.clear();
    QCOMPARE(UpdateText(QStringLiteral("25"), v),
             QStringLiteral("UPDATE URECEPT SET RC_RSV_FLG = 2,RC_KNAME = 'ｵﾆｰﾙ ｼﾞｮﾝ',RC_NAME  = 'オニール　ジョン''',"
                            "RC_SEX   =  1,RC_BIRTHDAY = Null,RC_BIRTH_MD = Null,RC_AGE = Null,RC_TEL   = '03123456789012',"
                            "RC_CARRY_TEL = '',RC_TEL_4 = '0123',RC_CONNECT_TEL = '03-5555-6666',RC_CONNECT_CLS = 3,"
                            "RC_CONNECT_RMKS = '',RC_RSV_DT   = Null,RC_RSV_TIME = Null,RC_COME_DATE = '2024/04/01',"
                            "RC_COME_TIME = '',RC_RSV_CLARK = Null,RC_RECEPT_CLARK = Null,RC_REMARKS = 'メモ' WHERE "
                            "RC_INQ_NO = '25'"));
    QCOMPARE(DeleteText(QStringLiteral("25")), QStringLiteral("DELETE FROM URECEPT WHERE RC_INQ_NO = '25'"));
    QCOMPARE(AgeOn(QDate(1970, 4, 2), QDate(2024, 4, 1)), 53);
    QCOMPARE(AgeOn(QDate(1970, 4, 2), QDate(2024, 4, 2)), 54);
}

void tst_Reception::customerReader()
{
    SHOP_TEST_SHARED_DB(db);
    db->reset(true);
    Ado::Connection& cn = db->connection();
    QCOMPARE(ReceptionC2::SelectText(QStringLiteral("001"), 900001),
             QStringLiteral("SELECT CUBS_CUSTOMER_NO, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, CUBS_SEX,        CUBS_BIRTH_DT,    "
                            "CUBS_HOME_TEL, CUBS_CONNECT_TEL, CUBS_CARRY_TEL,        CUBS_CONNECT_KBN,   CUBS_CONNECT_CMT  "
                            "FROM  CBASE  WHERE CUBS_STORE_NO = '001' AND   CUBS_UNIQUE_KEY = 900001"));
    ReceptionC2 r(&cn);
    QCOMPARE(r.PufGetCBASE(QStringLiteral("001"), 900001), 0L);
    QCOMPARE(r.CUSTOM_MEI(), QStringLiteral("田中　一郎"));
    QCOMPARE(r.SEX(), qint16(1));
    QCOMPARE(r.CONNECT_KBN(), QStringLiteral("0"));  // Null
    // Another shop's key: not found, the values kept.
    QCOMPARE(r.PufGetCBASE(QStringLiteral("002"), 900001), 1L);
    // A key that is no whole number is nobody's (not the nearest customer's).
    QCOMPARE(r.PufGetCBASE(QStringLiteral("001"), 900000.6), 1L);
    QCOMPARE(r.KANA_MEI(), QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_CONNECT_KBN = 3 WHERE CUBS_UNIQUE_KEY = 900001"));
    QCOMPARE(r.PufGetCBASE(QStringLiteral("001"), 900001), 0L);
    QCOMPARE(r.CONNECT_KBN(), QStringLiteral("3"));
}

void tst_Reception::fieldChecks()
{
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionH1 m;
    m.inMenu = 2;
    ReceptionF1 f(m, fx.parts());
    FormDriver d(&f);
    QCOMPARE(d.child<Platform::FuncKeyBar>(QStringLiteral("FuncKeyBar")), f.keyBar());

    struct Case { QLineEdit* field; const char* typed; const char* code; const char* after; };
    const QList<Case> times = {
        {f.txtRaitenTM, "930", "", " 9:30"},  {f.txtRaitenTM, "9:30", "", " 9:30"}, {f.txtRaitenTM, "0930", "", " 9:30"},
        {f.txtRaitenTM, "1745", "", "17:45"}, {f.txtRaitenTM, "17:45", "", "17:45"}, {f.txtRaitenTM, "2400", "31007", ""},
        {f.txtRaitenTM, "24:00", "31007", ""}, {f.txtRaitenTM, "9:75", "31007", ""}, {f.txtRaitenTM, "12", "31007", ""},
        {f.txtRaitenTM, "123456", "31007", ""}, {f.txtTel, "123", "31204", ""}, {f.txtTel, "03-1234-5678", "", "03-1234-5678"},
        {f.txtTel, "0312-34-5", "31204", ""},
    };
    for (const Case& c : times) {
        msgs.Clear();
        c.field->setText(QString::fromUtf8(c.typed));
        const int r = c.field == f.txtTel ? f.prf_TelCheck(c.field) : f.prf_TimeCheck(c.field);
        QVERIFY2((r == 0) == (*c.code == 0), c.typed);
        QCOMPARE(msgs.Codes(), *c.code ? QStringList{QString::fromUtf8(c.code)} : QStringList());
        if (r == 0)
            QCOMPARE(c.field->text(), QString::fromUtf8(c.after));
        else
            QCOMPARE(c.field->selectedText(), c.field->text());
    }

    // Names and kana.
    f.txtName->setText(QStringLiteral("ABC DEF"));
    QCOMPARE(f.prf_NameCheck(), 0);
    QCOMPARE(f.txtName->text(), QStringLiteral("ＡＢＣ　ＤＥＦ"));
    msgs.Clear();
    f.txtName->setText(QStringLiteral("山田太郎"));
    QCOMPARE(f.prf_NameCheck(), 1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("31212")});
    f.txtName->clear();
    QCOMPARE(f.prf_NameCheck(), 0);
    QCOMPARE(f.txtName->text(), QStringLiteral("上"));
    QCOMPARE(f.txtKana->text(), QStringLiteral("ｳｴ"));
    f.txtKana->setText(QStringLiteral("あいう　えお"));
    QCOMPARE(f.prf_KanaCheck(), 0);
    QCOMPARE(f.txtKana->text(), QStringLiteral("ｱｲｳ ｴｵ"));
    msgs.Clear();
    f.txtKana->setText(QStringLiteral("アイウエオ"));
    QCOMPARE(f.prf_KanaCheck(), 1);
    f.txtKana->clear();
    QCOMPARE(f.prf_KanaCheck(), 1);
    QCOMPARE(msgs.Codes(), (QStringList{QStringLiteral("31212"), QStringLiteral("31003")}));

    f.txtKana->setText(QStringLiteral("ｱｲｳ ｴｵ"));
    // Birth dates.
    f.cmbGengo->setCurrentText(QStringLiteral("平成"));
    f.setBirthText(QStringLiteral("05年02月30日"));
    msgs.Clear();
    QCOMPARE(f.prf_BirthCheck(), -1);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("31208")});
    f.setBirthText(QStringLiteral("05年03月10日"));
    QCOMPARE(f.prf_BirthCheck(), 0);
    QCOMPARE(f.lblAge->text(), QString::number(AgeOn(QDate(1993, 3, 10), QDate::currentDate())) + QStringLiteral("才"));
    const QDate tomorrow = QDate::currentDate().addDays(1);
    f.cmbGengo->setCurrentText(QStringLiteral("令和"));
    f.setBirthText(QStringLiteral("%1年%2月%3日").arg(tomorrow.year() - 2018, 2, 10, QLatin1Char('0'))
                       .arg(tomorrow.month(), 2, 10, QLatin1Char('0')).arg(tomorrow.day(), 2, 10, QLatin1Char('0')));
    QCOMPARE(f.prf_BirthCheck(), -1);
    f.setBirthText(ReceptionF1::EmptyBirth());
    QCOMPARE(f.prf_BirthCheck(), 0);
    QCOMPARE(f.lblAge->text(), QString());

    // Key filters: a colon in a phone and a hyphen in a time are refused;
    // the name takes 24 bytes at most.
    typeInto(d, QStringLiteral("txtTel"), QStringLiteral("03:12-a"));
    QCOMPARE(f.txtTel->text(), QStringLiteral("0312-"));
    f.txtTel->clear();
    typeInto(d, QStringLiteral("txtRaitenTM"), QStringLiteral("9-:3x0"));
    QCOMPARE(f.txtRaitenTM->text(), QStringLiteral("9:30"));
    typeInto(d, QStringLiteral("txtName"), QStringLiteral("山田　太郎山田　太郎山田　太郎"));
    QCOMPARE(f.txtName->text(), QStringLiteral("山田　太郎山田　太郎山田"));
    // Contact class and remark appear with a fourth character.
    typeInto(d, QStringLiteral("txtCntTel"), QStringLiteral("123"));
    QVERIFY(!f.cmbCntCls->isVisible());
    d.type(QStringLiteral("4"));
    QVERIFY(f.cmbCntCls->isVisible() && f.txtCntRmks->isVisible());
    d.key(Qt::Key_Backspace);
    QVERIFY(!f.cmbCntCls->isVisible());
    // They count the number's bytes: two characters of two bytes are four.
    f.txtCntTel->setText(QStringLiteral("１２"));
    QVERIFY(f.cmbCntCls->isVisible());

    // The byte helpers the reception's phones are measured and cut with.
    const QList<QPair<QString, QString>> helpers{
        {QString::number(ReceptionH1::puf_AnsiLenB(QStringLiteral("03-1234-5678"))), QStringLiteral("12")},
        {QString::number(ReceptionH1::puf_AnsiLenB(QStringLiteral("０３ｱ"))), QStringLiteral("5")},
        {ReceptionH1::puf_AnsiLeftB(QStringLiteral("03-1234-567890"), 14), QStringLiteral("03-1234-567890")},
        {ReceptionH1::puf_AnsiLeftB(QStringLiteral("03-1234-56789012"), 14), QStringLiteral("03-1234-567890")},
        {ReceptionH1::puf_AnsiLeftB(QStringLiteral("電話03-1234"), 3), QStringLiteral("電")},
        {ReceptionH1::puf_AnsiRightB(QStringLiteral("03-1234-5678"), 4), QStringLiteral("5678")},
        {QString::number(ReceptionH1::puf_AnsiStrConv(QStringLiteral("山田ﾀ"), 128).toByteArray().size()),
         QStringLiteral("5")},
        {ReceptionH1::puf_AnsiStrConv(ReceptionH1::puf_AnsiStrConv(QStringLiteral("山田ﾀ"), 128), 64).toString(),
         QStringLiteral("山田ﾀ")},
    };
    for (const auto& [got, expected] : helpers)
        QCOMPARE(got, expected);
}

// A paste (Ctrl+V, Shift+Insert, the edit menu), a drop and an input-method
// commit meet the fields' key rules: byte-limited texts and the kana are cut
// where typing stops, phones and times are taken whole or not at all, and a
// drop takes nothing.
void tst_Reception::textArrivingOtherwiseMeetsTheFields()
{
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionH1 m;
    m.inMenu = 2;
    ReceptionF1 f(m, fx.parts());
    FormDriver d(&f);
    f.txtCntTel->setText(QStringLiteral("045-999-8888"));  // shows the contact remark

    const QString name = QStringLiteral("山田　太郎");
    const QString cut = QStringLiteral("山田　太郎山田　太郎山田");  // 24 bytes
    const QString voiced = QString(21, QChar(0x30C0));            // ダ: two characters each once written
    struct Case {
        const char* field;
        QString text;
        QString pasted;    // Ctrl+V, Shift+Insert, edit menu
        QString committed; // input method
    };
    const QList<Case> cases = {
        {"txtName", name + name + name, cut, cut},
        {"txtCntRmks", QString(200, QLatin1Char('x')), QString(20, QLatin1Char('x')), QString(20, QLatin1Char('x'))},
        {"txtRemarks", QString(100, QChar(0x3042)), QString(30, QChar(0x3042)), QString(30, QChar(0x3042))},
        {"txtTel", QStringLiteral("03-1234-5678"), QStringLiteral("03-1234-5678"), QStringLiteral("03-1234-5678")},
        {"txtTel", QStringLiteral("03-1234-abcd"), QString(), QStringLiteral("03-1234-")},
        {"txtKeitai", QStringLiteral("'090'"), QString(), QStringLiteral("090")},
        {"txtCntTel", QStringLiteral("０３１２３４５６７８"), QString(), QString()},
        {"txtCntTel", QStringLiteral("0312345678901234"), QString(), QStringLiteral("03123456789012")},
        {"txtRaitenTM", QStringLiteral("9:30"), QStringLiteral("9:30"), QStringLiteral("9:30")},
        {"txtRaitenTM", QStringLiteral("9:3a"), QString(), QStringLiteral("9:3")},
        {"txtKana", voiced, voiced.left(20), voiced.left(20)},
    };
    for (const Case& c : cases) {
        const QString field = QString::fromLatin1(c.field);
        auto* e = d.child<QLineEdit>(field);
        for (FormDriver::By by : FormDriver::AllWays) {
            e->clear();
            d.focus(field);
            d.settle();
            d.arrive(c.text, by);
            const QString expected =
                by == FormDriver::By::drop ? QString() : by == FormDriver::By::commit ? c.committed : c.pasted;
            QVERIFY2(e->text() == expected, qPrintable(QStringLiteral("%1 by %2: \"%3\"")
                                                           .arg(field, FormDriver::NameOf(by), e->text())));
        }
        e->clear();  // an empty field leaves without a check's message
    }
    QCOMPARE(msgs.Codes(), QStringList());
}

// The reading of a name typed through the input method (the kana before
// conversion) goes to the kana as the kana check writes it.
void tst_Reception::nameGivesItsReadingToTheKana()
{
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionH1 m;
    m.inMenu = 2;
    ReceptionF1 f(m, fx.parts());
    FormDriver d(&f);
    d.focus(QStringLiteral("txtName"));
    d.compose(QStringLiteral("やまだ"), QStringLiteral("山田"));
    QCOMPARE(f.txtName->text(), QStringLiteral("山田"));
    QCOMPARE(f.txtKana->text(), QStringLiteral("ﾔﾏﾀﾞ"));
    d.commit(QStringLiteral("　"));
    d.compose(QStringLiteral("たろう"), QStringLiteral("太郎"));
    QCOMPARE(f.txtKana->text(), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKana")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmbSex")));
    QCOMPARE(msgs.Codes(), QStringList());
}

// Text pasted and committed is saved as the fields hold it: no column is
// overrun, no refused character is stored.
void tst_Reception::pastedTextSavedAsTheFieldsHoldIt()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 1, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txtName")));
    d.compose(QStringLiteral("やまだ"), QStringLiteral("山田"));
    d.commit(QStringLiteral("　"));
    d.compose(QStringLiteral("たろう"), QStringLiteral("太郎"));
    d.arrive(QStringLiteral("山田　太郎").repeated(20), FormDriver::By::shiftInsert);
    d.enter();
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmbSex")));
    d.focus(QStringLiteral("txtTel"));
    d.arrive(QStringLiteral("03-1234-abcd"), FormDriver::By::ctrlV);
    d.arrive(QStringLiteral("０３-１２３４-５６７８"), FormDriver::By::menu);
    d.arrive(QStringLiteral("03-1234-5678"), FormDriver::By::ctrlV);
    d.focus(QStringLiteral("txtRemarks"));
    d.arrive(QString(200, QLatin1Char('x')), FormDriver::By::menu);
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_KNAME, RC_NAME, RC_TEL, RC_REMARKS FROM URECEPT")),
             QStringList{QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ|山田　太郎山田　太郎山田|03-1234-5678|") + QString(60, QLatin1Char('x'))});
}

void tst_Reception::opensInEveryMenuAndKind_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("label");   // reception number shown, "-" hidden
    QTest::addColumn<QString>("name");
    // Reception 25 is a reservation, or with a receiving staff code a visit
    // made on 2026/12/21 at 11:00; "visit" is what the visit group then
    // shows: staff code/name, date, time ("now" for the current time).
    QTest::addColumn<QString>("receptClark");
    QTest::addColumn<QString>("visit");
    const QString none = QStringLiteral("/||");
    const QString now = QStringLiteral("/|") + today() + QStringLiteral("|now");
    const QString visited = QStringLiteral("0000004/佐藤 花子|2026/12/21|11:00");
    for (const QString& e : ShopTest::engines()) {
        const QByteArray n = e.toLatin1();
        QTest::newRow(n + " 1/0") << e << 1 << 0 << "予約登録" << "txtName" << "-" << "" << "" << none;
        QTest::newRow(n + " 1/1") << e << 1 << 1 << "予約登録" << "txtYoteiDT" << "-" << "田中　一郎" << "" << none;
        QTest::newRow(n + " 1/2") << e << 1 << 2 << "予約登録" << "txtYoteiDT" << "-" << "予約　花子" << "" << none;
        QTest::newRow(n + " 2/0") << e << 2 << 0 << "来店登録" << "txtName" << "-" << "" << "" << now;
        QTest::newRow(n + " 2/1") << e << 2 << 1 << "来店登録" << "txtRaitenDT" << "-" << "田中　一郎" << "" << now;
        QTest::newRow(n + " 2/2") << e << 2 << 2 << "来店登録" << "txtRaitenDT" << "25" << "予約　花子" << "" << now;
        QTest::newRow(n + " 2/2 visited") << e << 2 << 2 << "来店登録" << "txtRaitenDT" << "25" << "予約　花子"
                                          << "0000004" << visited;
        QTest::newRow(n + " 4/4") << e << 4 << 4 << "予約来店登録" << "txtName" << "1000000000001" << "予約　花子"
                                  << "" << now;
        QTest::newRow(n + " 5/0") << e << 5 << 0 << "来店登録" << "txtName" << "-" << "" << "" << none;
        QTest::newRow(n + " 5/2 visited") << e << 5 << 2 << "来店登録" << "txtRaitenDT" << "25" << "予約　花子"
                                          << "0000004" << visited;
        QTest::newRow(n + " 5/4") << e << 5 << 4 << "来店登録" << "txtName" << "25" << "予約　花子" << "" << now;
    }
}

void tst_Reception::opensInEveryMenuAndKind()
{
    QFETCH(QString, engine);
    QFETCH(int, menu);
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, focus);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, receptClark);
    QFETCH(QString, visit);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("0"));
    Platform::ScriptedMessageService msgs;
    storeRow(db->connection(), QStringLiteral("25"), QStringLiteral("予約　花子"), receptClark.isEmpty() ? 1 : 2, 1, 0,
             receptClark);
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, menu, mode, mode == 1 ? 900001 : 0, mode >= 2 ? QStringLiteral("25") : QString());
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QCOMPARE(f->windowTitle(), caption);
    QCOMPARE(f->title(), caption);
    for (int k : {2, 3, 7, 8, 9})
        QCOMPARE(f->keyBar()->ButtonEnabled(k), menu != 1);
    QCOMPARE(f->keyBar()->ButtonEnabled(6), mode == 1);
    QCOMPARE(f->txtYoteiDT->isEnabled(), menu == 1);
    QCOMPARE(f->txtRaitenDT->isEnabled(), menu != 1);
    QVERIFY2(d.hasFocus(focus), qPrintable(d.focusName()));
    QCOMPARE(f->lbl_DenpyoNo->isVisible() ? f->lbl_DenpyoNo->text() : QStringLiteral("-"), label);
    // The caption stays beside the number, also where no number shows.
    const auto* denpyoCap = d.child<QLabel>(QStringLiteral("lblDenpyoCap"));
    QVERIFY(denpyoCap && denpyoCap->isVisible());
    QCOMPARE(denpyoCap->text(), QStringLiteral("伝票番号"));
    QCOMPARE(f->txtName->text(), name);
    QCOMPARE(f->cmbCntCls->count(), 3);
    QCOMPARE(msgs.Codes(), QStringList());
    const QString shots = qEnvironmentVariable("RECEPTION_SHOTS");
    if (!shots.isEmpty() && engine == QStringLiteral("sqlite"))
        f->grab().save(QDir(shots).filePath(QStringLiteral("reception-%1-%2.png").arg(menu).arg(mode)));
    // Each return from another window of the program sets key 6 and the
    // first focus again and gives a sex when none is chosen; a chosen sex
    // stays. A message box coming and going changes nothing.
    QApplication::setActiveWindow(f);
    d.focus(QStringLiteral("txtRemarks"));
    f->keyBar()->setButtonEnabled(6, mode != 1);
    QMessageBox box;
    visitWindow(&box, f);
    QVERIFY2(d.hasFocus(QStringLiteral("txtRemarks")), qPrintable(d.focusName()));
    QCOMPARE(f->keyBar()->ButtonEnabled(6), mode != 1);
    f->cmbSex->setCurrentIndex(1);
    QDialog window;
    visitWindow(&window, f);
    QVERIFY2(d.hasFocus(mode == 4 ? QStringLiteral("txtRemarks") : focus), qPrintable(d.focusName()));
    QCOMPARE(f->keyBar()->ButtonEnabled(6), mode == 1);
    QCOMPARE(f->cmbSex->currentText(), QStringLiteral("女性"));
    f->cmbSex->setCurrentIndex(-1);
    visitWindow(&window, f);
    QCOMPARE(f->cmbSex->currentText(), QStringLiteral("男性"));
    // Dates of a new reception: the group of the menu gets today's.
    if (mode <= 1 && menu <= 2)
        QCOMPARE((menu == 1 ? f->txtYoteiDT : f->txtRaitenDT)->Text(), today());
    if (mode == 2 || mode == 4) {
        QCOMPARE(f->txtYoteiDT->Text(), QStringLiteral("2026/12/20"));
        // The reservation's staff by code alone, as the reception keeps it;
        // the staff of a visit made shows with the name.
        QCOMPARE(f->txtYTanto->CD_Text() + QLatin1Char('/') + f->txtYTanto->NM_Text(), QStringLiteral("0000003/"));
    }
    QString time = f->txtRaitenTM->text();
    if (visit.endsWith(QLatin1String("|now")) && QTime::fromString(time, QStringLiteral("hh:mm")).isValid())
        time = QStringLiteral("now");
    QCOMPARE(QStringList({f->txtTanto->CD_Text() + QLatin1Char('/') + f->txtTanto->NM_Text(), f->txtRaitenDT->Text(),
                          time})
                 .join(QLatin1Char('|')),
             visit);
    d.fkey(12);
    QVERIFY(!c.module().cn);
}

void tst_Reception::startLine_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("opened");  // "menu/kind/customer/reception/name", or "wrong"
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* tag, QStringList args, const char* opened) {
            QTest::newRow(qPrintable(e + QLatin1Char(' ') + QLatin1String(tag))) << e << args << QString::fromUtf8(opened);
        };
        row("1", {"1"}, "1/0/0//");
        row("1 KEY", {"1", "900001"}, "1/1/900001//田中　一郎");
        row("2", {"2"}, "2/0/0//");
        row("2 KEY", {"2", "900001"}, "2/1/900001//田中　一郎");
        row("4 NUMBER of a customer", {"4", "25"}, "4/4/900008/25/予約　花子");
        row("4 NUMBER of a visitor", {"4", "26"}, "4/4/0/26/予約　次郎");
        row("4 NUMBER of none", {"4", "99"}, "4/4/0/99/");
        row("5", {"5"}, "5/0/0//");
        row("5 KEY", {"5", "900001"}, "5/1/900001//");
        row("no menu", {}, "wrong");
        row("menu 3", {"3"}, "wrong");
        row("menu of letters", {"x"}, "wrong");
        row("key of letters", {"2", "abc"}, "wrong");
        row("key 0", {"2", "0"}, "wrong");
        row("three words", {"1", "2", "3"}, "wrong");
    }
}

// The program's command line, one row per menu: the screen it opens, and
// for menu 4 the reservation's customer read from the reservation.
void tst_Reception::startLine()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, args);
    QFETCH(QString, opened);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("0"));
    Platform::ScriptedMessageService msgs;
    storeRow(db->connection(), QStringLiteral("25"), QStringLiteral("予約　花子"), 1, 2, 900008);
    storeRow(db->connection(), QStringLiteral("26"), QStringLiteral("予約　次郎"), 1);
    Fixture fx;
    ReceptionC1 c(fx.parts());
    const StartResult r = ShowFromCommandLine(c, args, QStringLiteral("001"));
    if (opened == QLatin1String("wrong")) {
        QCOMPARE(int(r), int(StartResult::wrongArguments));
        QVERIFY(!c.form());
        QCOMPARE(msgs.Count(), 0);
        return;
    }
    QCOMPARE(int(r), int(StartResult::shown));
    QVERIFY(c.form() && c.form()->isVisible());
    const ReceptionH1& m = c.module();
    QCOMPARE(QStringLiteral("%1/%2/%3/%4/%5").arg(m.inMenu).arg(m.inMode).arg(qint64(m.doUnique)).arg(m.stInqno,
                                                                                                     c.form()->txtName->text()),
             opened);
    QCOMPARE(m.stTenpo, QStringLiteral("001"));
    QCOMPARE(msgs.Codes(), QStringList());
    FormDriver(c.form()).fkey(12);
}

// The birth date selects its whole text when the clerk enters it, by Tab
// or by Shift+Tab, so that a birth date typed replaces the one shown.
void tst_Reception::birthSelectedOnEntry()
{
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionH1 m;
    m.inMenu = 2;
    ReceptionF1 f(m, fx.parts());
    f.show();
    FormDriver d(&f);
    f.cmbGengo->setCurrentText(QStringLiteral("昭和"));
    f.setBirthText(QStringLiteral("45年03月04日"));
    d.focus(QStringLiteral("cmbGengo"));
    d.key(Qt::Key_Tab);
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txtBirth")));
    QCOMPARE(f.txtBirth->selectedText(), QStringLiteral("45年03月04日"));
    d.type(QStringLiteral("500607"));
    QCOMPARE(f.birthText(), QStringLiteral("50年06月07日"));
    d.key(Qt::Key_Tab);
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txtTel")));
    d.key(Qt::Key_Backtab);
    d.settle();
    QVERIFY(d.hasFocus(QStringLiteral("txtBirth")));
    QCOMPARE(f.txtBirth->selectedText(), QStringLiteral("50年06月07日"));
    // An empty birth date is selected with its prompt characters.
    f.setBirthText(ReceptionF1::EmptyBirth());
    d.focus(QStringLiteral("txtTel"));
    d.settle();
    d.key(Qt::Key_Backtab);
    d.settle();
    QCOMPARE(f.txtBirth->selectedText(), ReceptionF1::EmptyBirth());
    QCOMPARE(msgs.Codes(), QStringList());
}

void tst_Reception::fieldsSelectTheirWholeTextWhenClicked_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name") << "txtName" << "山田　太郎" << "山田　太郎";
    QTest::newRow("kana") << "txtKana" << "ﾔﾏﾀﾞ ﾀﾛｳ" << "ﾔﾏﾀﾞ ﾀﾛｳ";
    QTest::newRow("birth date") << "txtBirth" << "450304" << "45年03月04日";
    QTest::newRow("telephone") << "txtTel" << "03-1234-5678" << "03-1234-5678";
    QTest::newRow("mobile") << "txtKeitai" << "090-1234-5678" << "090-1234-5678";
    QTest::newRow("contact") << "txtCntTel" << "045-111-2222" << "045-111-2222";
    QTest::newRow("contact remark") << "txtCntRmks" << "夜間" << "夜間";
    QTest::newRow("planned time") << "txtYoteiTM" << "10:30" << "10:30";
    QTest::newRow("visit time") << "txtRaitenTM" << "11:00" << "11:00";
    QTest::newRow("remarks") << "txtRemarks" << "備考" << "備考";
}

// A text field the clerk clicks into after the focus was elsewhere selects
// its whole text, the birth date with its mask, as when it is entered by
// the keys, so that what is typed replaces it.
void tst_Reception::fieldsSelectTheirWholeTextWhenClicked()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionH1 m;
    m.inMenu = 2;
    ReceptionF1 f(m, fx.parts());
    f.show();
    FormDriver d(&f);
    f.txtCntTel->setText(QStringLiteral("045-111-2222"));  // shows the contact remark
    d.focus(QStringLiteral("cmbSex"));
    auto* e = d.child<QLineEdit>(field);
    e->setText(text);
    d.click(field);
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    QCOMPARE(e->displayText(), shown);
    QCOMPARE(e->selectedText(), shown);
    QCOMPARE(msgs.Codes(), QStringList());
}

void tst_Reception::birthDateTakesDigitsOnceEmptied_data()
{
    QTest::addColumn<QString>("how");
    for (const QString& how : ShopTest::EmptyingWays())
        if (how != u"key 09")   // the reception's key 09 saves
            QTest::newRow(qPrintable(how)) << how;
}

// The birth date emptied by the clerk's keys leaves the caret at its first
// place: the date typed next is taken whole.
void tst_Reception::birthDateTakesDigitsOnceEmptied()
{
    QFETCH(QString, how);
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionH1 m;
    m.inMenu = 2;
    ReceptionF1 f(m, fx.parts());
    f.show();
    FormDriver d(&f);
    d.focus(QStringLiteral("txtBirth"));
    d.type(QStringLiteral("450304"));
    QCOMPARE(f.txtBirth->displayText(), QStringLiteral("45年03月04日"));
    ShopTest::EmptyByKeys(d, f.txtBirth, how);
    if (QTest::currentTestFailed()) return;
    QVERIFY(d.hasFocus(QStringLiteral("txtBirth")));
    d.type(QStringLiteral("500607"));
    QCOMPARE(f.txtBirth->displayText(), QStringLiteral("50年06月07日"));
    QCOMPARE(msgs.Codes(), QStringList());
}

void tst_Reception::enterLeavesContactForTheDate()
{
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    for (int menu : {1, 2}) {
        Fixture fx;
        ReceptionC1 c(fx.parts());
        ReceptionF1* f = show(c, menu, 0);
        QVERIFY(f);
        FormDriver d(f);
        d.settle();
        f->txtName->setText(QStringLiteral("山田　花子"));
        f->txtKana->setText(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        typeInto(d, QStringLiteral("txtCntTel"), QStringLiteral("0312"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("cmbCntCls")));
        d.focus(QStringLiteral("txtCntTel"));
        f->txtCntTel->clear();
        d.enter();  // the list is hidden: straight to the date of the menu's group
        QVERIFY2(d.hasFocus(menu == 1 ? QStringLiteral("txtYoteiDT") : QStringLiteral("txtRaitenDT")),
                 qPrintable(d.focusName()));
        // An empty date takes today's on Enter; an impossible one gives 31006.
        f->findChild<InputFieldCtl::InputFieldU3*>(menu == 1 ? QStringLiteral("txtYoteiDT") : QStringLiteral("txtRaitenDT"))
            ->setText(QString());
        d.enter();
        QCOMPARE((menu == 1 ? f->txtYoteiDT : f->txtRaitenDT)->Text(), today());
        if (menu == 1) {
            // An empty planned time takes the current time; an empty visit
            // time stays empty.
            f->txtYoteiTM->clear();
            d.enter();
            QCOMPARE(f->txtYoteiTM->text().size(), 5);
        } else {
            f->txtRaitenTM->clear();
            d.enter();
            QCOMPARE(f->txtRaitenTM->text(), QString());
        }
        (menu == 1 ? f->txtYoteiDT : f->txtRaitenDT)->setText(QStringLiteral("2026/02/30"));
        msgs.Clear();
        d.fkey(7 - 6 * (menu == 1));
        QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("31006")});
        QVERIFY(d.hasFocus(menu == 1 ? QStringLiteral("txtYoteiDT") : QStringLiteral("txtRaitenDT")));
        d.fkey(12);
    }
}

void tst_Reception::tabWalksTheFieldsInTheirOrder_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<bool>("contact");       // a contact phone typed: its class and remark shown
    QTest::addColumn<QStringList>("walk");   // the fields the keys reach, from the name round to it
    const QStringList head{"txtName", "txtKana", "cmbSex", "cmbGengo", "txtBirth", "txtTel", "txtKeitai", "txtCntTel"};
    const QStringList contact{"cmbCntCls", "txtCntRmks"};
    const QStringList planned{"txtYoteiDT", "txtYoteiTM", "txtYTanto"};
    const QStringList visit{"txtRaitenDT", "txtRaitenTM", "txtTanto"};
    for (int menu : {1, 2})
        for (bool shown : {false, true})
            for (bool back : {false, true}) {
                QStringList walk = head + (shown ? contact : QStringList()) + (menu == 1 ? planned : visit) +
                                   QStringList{"txtRemarks", "txtName"};
                if (back)
                    std::reverse(walk.begin(), walk.end());
                const QString tag = QStringLiteral("menu %1%2, %3").arg(menu).arg(shown ? ", contact" : "",
                                                                                 back ? "Shift+Tab" : "Tab");
                QTest::newRow(qPrintable(tag)) << menu << shown << walk;
            }
}

// Tab and Shift+Tab walk the fields in the screen's field order, the name
// before the kana, past the hidden contact fields and the disabled group.
void tst_Reception::tabWalksTheFieldsInTheirOrder()
{
    QFETCH(int, menu);
    QFETCH(bool, contact);
    QFETCH(QStringList, walk);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, menu, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    f->txtName->setText(QStringLiteral("山田　太郎"));
    f->txtKana->setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    if (contact)
        f->txtCntTel->setText(QStringLiteral("045-111-2222"));
    d.focus(walk.first());
    const bool back = walk.at(1) != QLatin1String("txtKana");
    for (qsizetype i = 1; i < walk.size(); ++i) {
        back ? d.backTab() : d.tab();
        d.settle();
        QVERIFY2(d.hasFocus(walk.at(i)),
                 qPrintable(QStringLiteral("from %1: %2").arg(walk.at(i - 1), d.focusName())));
    }
    QCOMPARE(msgs.Codes(), QStringList());
    d.fkey(12);
}

// The clerk minimises the reception and restores it from the task bar:
// no activation, the focus stays in the field he left.
void tst_Reception::restoredFromTheTaskBarTheFieldStays()
{
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    d.focus(QStringLiteral("txtTel"));
    d.type(QStringLiteral("045"));
    d.settle();
    f->showMinimized();
    d.settle();
    f->showNormal();
    QApplication::setActiveWindow(f);
    d.settle();
    QVERIFY2(d.hasFocus(QStringLiteral("txtTel")), qPrintable(d.focusName()));
    QCOMPARE(d.text(QStringLiteral("txtTel")), QStringLiteral("045"));
    QCOMPARE(msgs.Codes(), QStringList());
    d.fkey(12);
}

void tst_Reception::enterActsWithShiftOrCtrlHeld_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");     // typed first ("-": none)
    QTest::addColumn<QString>("focus");    // after Enter
    QTest::addColumn<QString>("code");     // the box shown ("": none)
    struct Row { int menu; const char* field; const char* text; const char* focus; const char* code; };
    const Row rows[] = {
        {2, "txtName", "山田　太郎", "txtKana", ""},
        {2, "txtName", "山田太郎", "txtName", "31212"},
        {2, "txtKana", "ﾔﾏﾀﾞ ﾀﾛｳ", "cmbSex", ""},
        {2, "cmbSex", "-", "cmbGengo", ""},
        {2, "cmbGengo", "-", "txtBirth", ""},
        {2, "txtBirth", "450304", "txtTel", ""},
        {2, "txtBirth", "450230", "cmbGengo", "31208"},
        {2, "txtTel", "123", "txtTel", "31204"},
        {2, "txtKeitai", "090-1234-5678", "txtCntTel", ""},
        {2, "txtCntTel", "-", "txtRaitenDT", ""},
        {2, "txtCntTel", "045-111-2222", "cmbCntCls", ""},
        {2, "cmbCntCls", "-", "txtCntRmks", ""},
        {2, "txtCntRmks", "夜間", "txtRaitenDT", ""},
        {2, "txtRaitenDT", "", "txtRaitenTM", ""},
        {2, "txtRaitenTM", "930", "txtTanto", ""},
        {2, "txtRaitenTM", "2400", "txtRaitenTM", "31007"},
        {2, "txtTanto", "3", "txtRemarks", ""},
        {2, "txtTanto", "99", "txtTanto", "31214"},
        {2, "txtRemarks", "備考", "txtRemarks", ""},
        {1, "txtCntTel", "-", "txtYoteiDT", ""},
        {1, "txtYoteiDT", "", "txtYoteiTM", ""},
        {1, "txtYoteiTM", "", "txtYTanto", ""},
        {1, "txtYTanto", "3", "txtRemarks", ""},
    };
    for (const Row& r : rows)
        QTest::newRow(qPrintable(
            QStringLiteral("menu %1 %2 \"%3\"").arg(r.menu).arg(QLatin1String(r.field), QString::fromUtf8(r.text))))
            << r.menu << QString::fromLatin1(r.field) << QString::fromUtf8(r.text) << QString::fromLatin1(r.focus)
            << QString::fromLatin1(r.code);
}

// Enter does its field's work with Shift or Ctrl held as without: the
// check, and the next field or the focus kept with the check's box.
void tst_Reception::enterActsWithShiftOrCtrlHeld()
{
    QFETCH(int, menu);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    QFETCH(QString, code);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, menu, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    f->txtName->setText(QStringLiteral("山田　太郎"));
    f->txtKana->setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    if (field == QLatin1String("cmbCntCls") || field == QLatin1String("txtCntRmks"))
        f->txtCntTel->setText(QStringLiteral("045-111-2222"));
    const QList<QPair<QString, Qt::KeyboardModifiers>> held{{QStringLiteral("Enter"), Qt::NoModifier},
                                                            {QStringLiteral("Shift+Enter"), Qt::ShiftModifier},
                                                            {QStringLiteral("Ctrl+Enter"), Qt::ControlModifier}};
    for (const auto& [key, mods] : held) {
        if (text == QLatin1String("-"))
            d.focus(field);
        else
            putInto(d, field, text);
        d.settle();
        QVERIFY2(d.hasFocus(field), qPrintable(key + QStringLiteral(": ") + d.focusName()));
        msgs.Clear();
        d.key(Qt::Key_Return, mods);
        d.settle();
        QVERIFY2(d.hasFocus(focus), qPrintable(key + QStringLiteral(": ") + d.focusName()));
        QCOMPARE(msgs.Codes(), code.isEmpty() ? QStringList() : QStringList{code});
    }
    d.fkey(12);
}

void tst_Reception::enterInAnOpenListTakesTheEntryAndMovesOn_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("mods");
    const QList<QPair<const char*, const char*>> fields{
        {"cmbSex", "cmbGengo"}, {"cmbGengo", "txtBirth"}, {"cmbCntCls", "txtCntRmks"}};
    const QList<QPair<const char*, Qt::KeyboardModifiers>> held{
        {"Enter", Qt::NoModifier}, {"Shift+Enter", Qt::ShiftModifier}, {"Ctrl+Enter", Qt::ControlModifier}};
    for (const auto& [field, next] : fields)
        for (const auto& [key, mods] : held)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(field), QLatin1String(key))))
                << QString::fromLatin1(field) << QString::fromLatin1(next) << int(mods);
}

// Enter in a choice field's open list takes the entry arrowed to, closes
// the list and does the field's Enter at once: the next field.
void tst_Reception::enterInAnOpenListTakesTheEntryAndMovesOn()
{
    QFETCH(QString, field);
    QFETCH(QString, next);
    QFETCH(int, mods);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    f->txtName->setText(QStringLiteral("山田　太郎"));
    f->txtKana->setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    f->txtCntTel->setText(QStringLiteral("045-111-2222"));
    d.focus(field);
    d.settle();
    auto* combo = d.child<QComboBox>(field);
    QVERIFY(combo && combo->count() > 1);
    combo->setCurrentIndex(0);
    const QString wanted = combo->itemText(1);
    d.key(Qt::Key_Down, Qt::AltModifier);
    d.settle();
    QVERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    msgs.Clear();
    QTest::keyClick(combo->view(), Qt::Key_Return, Qt::KeyboardModifiers(mods));
    d.settle();
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentText(), wanted);
    QVERIFY2(d.hasFocus(next), qPrintable(d.focusName()));
    QCOMPARE(msgs.Count(), 0);
    d.fkey(12);
}

void tst_Reception::clickOnAListAfterARefusedLeaveDoesNothing_data()
{
    QTest::addColumn<bool>("window");  // the box a modal window over the screen, else shown by no window
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("wheel");   // the wheel turned over the list, else a click on it
    struct Row { const char* field; const char* typed; const char* code; const char* list; };
    const Row rows[] = {
        {"txtName", "山田太郎", "31212", "cmbSex"},
        {"txtName", "山田太郎", "31212", "cmbCntCls"},
        {"txtTel", "123", "31204", "cmbGengo"},
        {"txtTel", "123", "31204", "cmbCntCls"},
        {"txtBirth", "450230", "31208", "cmbSex"},
    };
    for (bool window : {true, false})
        for (const Row& r : rows)
            QTest::newRow(qPrintable(QStringLiteral("%1 \"%2\", click on %3%4")
                                         .arg(QLatin1String(r.field), QString::fromUtf8(r.typed), QLatin1String(r.list),
                                              window ? QStringLiteral(", box window") : QStringLiteral(", no window"))))
                << window << QString::fromLatin1(r.field) << QString::fromUtf8(r.typed) << QString::fromLatin1(r.code)
                << QString::fromLatin1(r.list) << false;
    for (const Row& r : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 \"%2\", wheel over %3")
                                     .arg(QLatin1String(r.field), QString::fromUtf8(r.typed), QLatin1String(r.list))))
            << true << QString::fromLatin1(r.field) << QString::fromUtf8(r.typed) << QString() << QString::fromLatin1(r.list)
            << true;
}

// A click on a choice list when the field the clerk is in refuses to be
// left: one box, the focus stays in the field, the list neither opens nor
// changes. The wheel over the list neither leaves the field nor turns the
// list.
void tst_Reception::clickOnAListAfterARefusedLeaveDoesNothing()
{
    QFETCH(bool, window);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, list);
    QFETCH(bool, wheel);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    std::unique_ptr<Platform::ScriptedMessageService> msgs;
    if (window)
        msgs = std::make_unique<ModalBoxMessages>();
    else
        msgs = std::make_unique<Platform::ScriptedMessageService>();
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    f->txtName->setText(QStringLiteral("山田　太郎"));
    f->txtKana->setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    putInto(d, QStringLiteral("txtCntTel"), QStringLiteral("045-111-2222"));
    putInto(d, field, typed);
    d.settle();
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    auto* combo = d.child<QComboBox>(list);
    QVERIFY(combo && combo->isVisible());
    const int index = combo->currentIndex();
    msgs->Clear();
    if (wheel) {
        // One notch down, towards the next entry.
        Platform::Testing::TurnWheel(combo, -1);
    } else {
        QTest::mouseClick(combo, Qt::LeftButton);
    }
    d.settle();
    d.settle();
    QCOMPARE(msgs->Codes(), code.isEmpty() ? QStringList() : QStringList{code});
    QVERIFY(!combo->view()->isVisible());
    QCOMPARE(combo->currentIndex(), index);
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    d.fkey(12);
}

void tst_Reception::failedLeaveByTabEntersNoOtherField_data()
{
    QTest::addColumn<bool>("window");  // the box a modal window over the screen, else shown by no window
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("next");  // where the Tab would go: its own rules would act
    struct Row { const char* tag; int menu; int mode; const char* field; const char* typed; const char* code; const char* next; };
    const Row rows[] = {
        {"walk-in's contact phone, visit date empty", 5, 0, "txtCntTel", "123", "31204", "txtRaitenDT"},
        {"planned time, reservation staff gone", 1, 2, "txtYoteiTM", "2400", "31007", "txtYTanto"},
        {"home phone, stored mobile wrong", 2, 1, "txtTel", "123", "31204", "txtKeitai"},
        {"name, kana empty", 2, 0, "txtName", "山田太郎", "31212", "txtKana"},
        {"birth date, home phone wrong", 2, 0, "txtBirth", "450230", "31208", "txtTel"},
        {"visit date, visit time wrong", 2, 0, "txtRaitenDT", "2026/02/30", "31006", "txtRaitenTM"},
        {"visit staff gone", 2, 0, "txtTanto", "99", "31214", "txtRemarks"},
    };
    for (bool window : {true, false})
        for (const Row& r : rows)
            QTest::newRow(qPrintable(QString::fromUtf8(r.tag) + (window ? QStringLiteral(", box window")
                                                                          : QStringLiteral(", no window"))))
                << window << r.menu << r.mode << QString::fromLatin1(r.field) << QString::fromUtf8(r.typed)
                << QString::fromLatin1(r.code) << QString::fromLatin1(r.next);
}

// Tab out of a field whose check fails, with its box a real window over the
// screen or no window at all: the one box, the focus kept in the field, and
// the field the Tab would have reached never entered nor left: none of its
// rules ran, no other field changed, key 4 as the field kept wants it.
void tst_Reception::failedLeaveByTabEntersNoOtherField()
{
    QFETCH(bool, window);
    QFETCH(int, menu);
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QFETCH(QString, next);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Ado::Connection& cn = db->connection();
    storeRow(cn, QStringLiteral("25"), QStringLiteral("予約　花子"), 1);
    cn.Execute(QStringLiteral("UPDATE URECEPT SET RC_RSV_CLARK = '0000099' WHERE RC_INQ_NO = '25'"));
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_CARRY_TEL = '123' WHERE CUBS_UNIQUE_KEY = 900001"));
    std::unique_ptr<Platform::ScriptedMessageService> msgs;
    if (window)
        msgs = std::make_unique<ModalBoxMessages>();
    else
        msgs = std::make_unique<LookingMessages>();
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, menu, mode, mode == 1 ? 900001 : 0, mode == 2 ? QStringLiteral("25") : QString());
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    f->txtTel->setText(f->txtTel->text().isEmpty() ? QStringLiteral("123") : f->txtTel->text());
    f->txtRaitenTM->setText(QStringLiteral("2400"));
    f->txtKana->clear();
    QCOMPARE(msgs->Codes(), QStringList());
    putInto(d, field, typed);
    d.settle();
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    QCOMPARE(msgs->Codes(), QStringList());
    QMap<QString, QString> before = shownTexts(*f);
    before.remove(field);
    const QString nextBefore = before.value(next);
    const bool staff = field == QLatin1String("txtTanto");
    QMap<QString, QString> underTheBox;
    bool keyFourUnderTheBox = !staff;
    const auto look = [&] {
        underTheBox = shownTexts(*f);
        underTheBox.remove(field);
        keyFourUnderTheBox = f->keyBar()->ButtonEnabled(4);
    };
    if (window)
        static_cast<ModalBoxMessages*>(msgs.get())->WhileOpen(look);
    else
        static_cast<LookingMessages*>(msgs.get())->look = look;

    d.tab();
    d.settle();
    d.settle();
    QCOMPARE(msgs->Codes(), QStringList{code});
    if (window)
        QCOMPARE(static_cast<ModalBoxMessages*>(msgs.get())->Opened(), 1);
    QVERIFY2(d.hasFocus(field), qPrintable(d.focusName()));
    QVERIFY(f->isActiveWindow());
    QCOMPARE(f->lastControl() ? f->lastControl()->objectName() : QString(), field);
    QMap<QString, QString> after = shownTexts(*f);
    after.remove(field);
    QCOMPARE(after.value(next), nextBefore);
    QCOMPARE(after, before);
    QCOMPARE(underTheBox, before);
    QCOMPARE(keyFourUnderTheBox, staff);
    QCOMPARE(f->keyBar()->ButtonEnabled(4), staff);
    d.fkey(12);
}

void tst_Reception::keysFourSixAndTwelve()
{
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"), true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    double family = 0;
    ReceptionParts parts = fx.parts();
    parts.familyTotals = [&] {
        return std::make_shared<FamilyDouble>([&](double unique) {
            family = unique;
            return 0;
        });
    };
    ReceptionC1 c(parts);
    int ended = 0;
    connect(&c, &ReceptionC1::ShowEnd, &c, [&](int&) { ended++; });
    ReceptionF1* f = show(c, 2, 1, 900001);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    d.fkey(6);
    QCOMPARE(family, 900001.0);
    d.focus(QStringLiteral("txtTanto"));
    QVERIFY(f->keyBar()->ButtonEnabled(4));
    auto previous = Outside::SetPickList([](const QString&, const QStringList& rows) {
        return int(rows.indexOf(QStringLiteral("0000004 佐藤 花子")));
    });
    d.fkey(4);
    Outside::SetPickList(previous);
    QCOMPARE(f->txtTanto->CD_Text(), QStringLiteral("0000004"));
    QCOMPARE(f->txtTanto->NM_Text(), QStringLiteral("佐藤 花子"));
    d.fkey(12);
    QCOMPARE(ended, 1);
    QVERIFY(!c.module().cn);
}

void tst_Reception::keySixShowsTheFamilyTotals_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("family");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("zeroKey");  // the customer's family key 0, and a stranger's too
    const QString own = QStringLiteral("000000900001  田中　一郎  眼鏡 60,000  ＣＬ 0  その他 0  補聴器 150,000  計 210,000");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(":family, the member merged away left out")))
            << e << true
            << QStringList{own,
                           QStringLiteral("000000900002  田中　花子  眼鏡 15,000  ＣＬ 3,000  その他 1,200  補聴器 0  計 19,200"),
                           QStringLiteral("家族合計  眼鏡 75,000  ＣＬ 3,000  その他 1,200  補聴器 150,000  計 229,200")}
            << false;
        QTest::newRow(qPrintable(e + QStringLiteral(":no family key: the customer alone")))
            << e << false
            << QStringList{own, QStringLiteral("家族合計  眼鏡 60,000  ＣＬ 0  その他 0  補聴器 150,000  計 210,000")}
            << false;
        // Family key 0 is no family either: another customer holding 0 is
        // no member.
        QTest::newRow(qPrintable(e + QStringLiteral(":family key 0: the customer alone")))
            << e << false
            << QStringList{own, QStringLiteral("家族合計  眼鏡 60,000  ＣＬ 0  その他 0  補聴器 150,000  計 210,000")}
            << true;
    }
}

void tst_Reception::keySixShowsTheFamilyTotals()
{
    QFETCH(QString, engine);
    QFETCH(bool, family);
    QFETCH(QStringList, lines);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    Ado::Connection& cn = db->connection();
    namespace Sql = Ado::Sql;
    // Customer 900001 with a wife in the family and a son merged into
    // another customer (his purchases count there).
    const auto member = [&](int unique, const QVariant& familyKey, int dataFlg, const QString& name, const char* gl,
                            const char* cl, const char* oth, const char* ho) {
        const auto n = [](const char* v) { return Sql::NumberOrNull(QString::fromLatin1(v)); };
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FAMILY_KEY = ") +
                   (familyKey.isNull() ? Sql::Null() : Sql::Integer(familyKey.toLongLong())) +
                   QStringLiteral(", CUBS_DATA_FLG = ") + Sql::Integer(dataFlg) + QStringLiteral(", CUBS_CUSTOM_MEI = ") +
                   Sql::Text(name) + QStringLiteral(", CUBS_GL_AMT_SUM = ") + n(gl) +
                   QStringLiteral(", CUBS_CL_AMT_SUM = ") + n(cl) + QStringLiteral(", CUBS_OTH_AMT_SUM = ") + n(oth) +
                   QStringLiteral(", CUBS_HO_AMT_SUM = ") + n(ho) + QStringLiteral(" WHERE CUBS_UNIQUE_KEY = ") +
                   Sql::Integer(unique));
    };
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FAMILY_KEY = NULL WHERE CUBS_FAMILY_KEY = 900001"));
    QFETCH(bool, zeroKey);
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FAMILY_KEY = ") + (zeroKey ? QStringLiteral("0") : QStringLiteral("900004")) +
               QStringLiteral(" WHERE CUBS_UNIQUE_KEY = 900004"));
    member(900001, family ? QVariant(900001) : (zeroKey ? QVariant(0) : QVariant()), 0, QStringLiteral("田中　一郎"), "60000",
           "0", "", "150000");
    member(900002, 900001, 0, QStringLiteral("田中　花子"), "15000", "3000", "1200", "0");
    member(900003, 900001, 2, QStringLiteral("田中　健二"), "99999", "0", "0", "0");
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 2, 1, 900001);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QString title;
    QStringList shown;
    auto previous = Outside::SetPickList([&](const QString& t, const QStringList& rows) {
        title = t;
        shown = rows;
        return -1;
    });
    d.fkey(6);
    Outside::SetPickList(previous);
    cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_FAMILY_KEY = 900004 WHERE CUBS_UNIQUE_KEY = 900004"));
    QCOMPARE(title, QStringLiteral("家族購入金額"));
    QCOMPARE(shown, lines);
    QCOMPARE(msgs.Count(), 0);
    d.fkey(12);
}

void tst_Reception::customerFromHeadOffice()
{
    // Head office knows the customer under shop 002; the shop database does
    // not: the screen is filled from head office and saves to the shop. The
    // contact classes are the shop's own (the free-item definitions read
    // the shop database), not head office's.
    QFETCH(QString, engine);
    auto shop = ShopTest::TestDb::forEngine(engine, false);
    auto office = ShopTest::TestDb::forEngine(engine, true);
    if (!shop || !office)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    office->connection().Execute(QStringLiteral("UPDATE CBASE SET CUBS_STORE_NO = '002', CUBS_CONNECT_TEL = "
                                                "'03-5555-6666', CUBS_CONNECT_KBN = 2 WHERE CUBS_UNIQUE_KEY = 900001"));
    shop->connection().Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_DEFAULT_CD) "
                                              "VALUES (5, '連絡先区分', 1, 1)"));
    for (const auto& [code, name] : {std::pair{1, "店の自宅"}, std::pair{2, "店の勤務先"}})
        shop->connection().Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (5, ") +
                                   Ado::Sql::Integer(code) + QStringLiteral(", ") +
                                   Ado::Sql::Text(QString::fromUtf8(name)) + QStringLiteral(")"));
    ShopTest::TestSettings settings(shop->connectionString(), office->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("0"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionParts parts = fx.parts();
    parts.contactClasses = DefaultParts().contactClasses;
    ReceptionC1 c(parts);
    bool honbu = true;
    QString other = QStringLiteral("002");
    c.Show(2, QStringLiteral("001"), 900001, 1, QString(), honbu, other);
    ReceptionF1* f = c.form();
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QCOMPARE(f->txtName->text(), QStringLiteral("田中　一郎"));
    QStringList classes;
    for (int i = 0; i < f->cmbCntCls->count(); ++i)
        classes << f->cmbCntCls->itemText(i);
    QCOMPARE(classes, (QStringList{QStringLiteral("店の自宅"), QStringLiteral("店の勤務先")}));
    QCOMPARE(f->cmbCntCls->currentText(), QStringLiteral("店の勤務先"));
    d.fkey(7);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(rows(shop->connection(), QStringLiteral("SELECT RC_NAME, RC_CONNECT_TEL, RC_CONNECT_CLS FROM URECEPT")),
             QStringList{QStringLiteral("田中　一郎|03-5555-6666|2")});
    QCOMPARE(office->count(QStringLiteral("URECEPT")), 0L);
}

void tst_Reception::reservationTypedAndSaved()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    int ended = 0;
    connect(&c, &ReceptionC1::ShowEnd, &c, [&](int& r) { ended++; QCOMPARE(r, 0); });
    storeRow(db->connection(), QStringLiteral("7"), QStringLiteral("七　子"), 1);
    storeRow(db->connection(), QStringLiteral("12"), QStringLiteral("十二　子"), 1);
    storeRow(db->connection(), QStringLiteral("99"), QStringLiteral("来店　済"), 2);

    ReceptionF1* f = show(c, 1, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QCOMPARE(f->windowTitle(), QStringLiteral("予約登録"));
    for (int k : {2, 3, 7, 8, 9})
        QVERIFY(!f->keyBar()->ButtonEnabled(k));
    QVERIFY(!f->txtRaitenDT->isEnabled() && !f->txtTanto->isEnabled());
    QVERIFY(!f->lbl_DenpyoNo->isVisible());
    QCOMPARE(f->txtYoteiDT->Text(), today());
    QVERIFY(d.hasFocus(QStringLiteral("txtName")));
    QCOMPARE(d.text(QStringLiteral("cmbSex")), QStringLiteral("男性"));

    d.type(QStringLiteral("ABC DEF"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtKana")));
    d.type(QStringLiteral("あいう　えお"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmbSex")));
    d.key(Qt::Key_Down);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmbGengo")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtBirth")));
    d.key(Qt::Key_Home);
    d.type(QStringLiteral("450304"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtTel")));
    QCOMPARE(f->lblAge->text(), QString::number(AgeOn(QDate(1970, 3, 4), QDate::currentDate())) + QStringLiteral("才"));
    d.type(QStringLiteral("03-1234-5678"));
    d.enter();
    d.type(QStringLiteral("12"));
    d.enter();
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("31204")});
    QVERIFY(d.hasFocus(QStringLiteral("txtKeitai")));
    d.type(QStringLiteral("090-1111-2222"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtCntTel")));
    d.type(QStringLiteral("045-999-8888"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("cmbCntCls")));
    d.key(Qt::Key_Down);
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtCntRmks")));
    d.type(QStringLiteral("勤務先"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtYoteiDT")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtYoteiTM")));
    d.settle();
    f->txtYoteiTM->selectAll();
    d.type(QStringLiteral("905"));
    d.enter();
    QCOMPARE(f->txtYoteiTM->text(), QStringLiteral(" 9:05"));
    QVERIFY(d.hasFocus(QStringLiteral("txtYTanto")));
    d.type(QStringLiteral("0009"));
    d.enter();
    QCOMPARE(msgs.Codes().last(), QStringLiteral("31214"));
    f->txtYTanto->box()->clear();
    d.type(QStringLiteral("0001"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtRemarks")));
    d.type(QStringLiteral("初めてのご予約"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtRemarks")));

    const QString shots = qEnvironmentVariable("RECEPTION_SHOTS");
    if (!shots.isEmpty()) {
        f->resize(1024, 768);
        f->grab().save(QDir(shots).filePath(QStringLiteral("reception-reserve.png")));
    }

    msgs.Clear();
    d.fkey(1);  // no question in the reservation menu
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(ended, 1);
    QVERIFY(fx.slip->calls.isEmpty());
    const QStringList saved = rows(db->connection(), kRowCols + QString());
    QCOMPARE(saved.size(), 4);
    const int age = AgeOn(QDate(1970, 3, 4), QDate::currentDate());
    QCOMPARE(saved[0], QStringLiteral("12|001|NULL|NULL|1|1|ﾖﾔｸ ﾀﾛｳ|十二　子|1|NULL|NULL|NULL|03-1111-2222|2222|||0|NULL|0000003|NULL||0"));
    QCOMPARE(saved[1], QStringLiteral("13|001|NULL|NULL|1|1|ｱｲｳ ｴｵ|ＡＢＣ　ＤＥＦ|2|1970/03/04|304|%1|03-1234-5678|5678|"
                                      "090-1111-2222|045-999-8888|2|勤務先|0000001|NULL|初めてのご予約|0")
                               .arg(age));
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_RSV_DT, RC_RSV_TIME, RC_COME_DATE, RC_COME_TIME FROM URECEPT "
                                                   "WHERE RC_INQ_NO = '13'")),
             QStringList{today() + QStringLiteral("| 9:05|NULL|NULL")});
    QVERIFY(!c.module().cn);  // closed with the screen
}

// The server ends the screen's sessions while it stands open (an
// administrator, a restart): the connection the reception holds, and every
// other, is opened anew at its next statement, and the reservation is
// typed and saved as ever, without a box.
void tst_Reception::reservationSavedAfterTheServerEndedTheConnections()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 1, 0);
    QVERIFY2(f, qPrintable(msgs.Codes().join(u',')));
    FormDriver d(f);
    d.settle();
    QVERIFY(c.module().cn);
    if (db->connection().engine() == Ado::Engine::PostgreSQL) {
        const QString others = QStringLiteral("FROM pg_stat_activity WHERE datname = current_database() "
                                              "AND pid <> pg_backend_pid()");
        rows(db->connection(), QStringLiteral("SELECT pg_terminate_backend(pid) ") + others);
        for (int i = 0; i < 250 && rows(db->connection(), QStringLiteral("SELECT COUNT(*) ") + others) != QStringList{"0"}; ++i)
            QTest::qWait(20);
        QCOMPARE(rows(db->connection(), QStringLiteral("SELECT COUNT(*) ") + others), QStringList{"0"});
    }
    QVERIFY(d.hasFocus(QStringLiteral("txtName")));
    d.type(QStringLiteral("ABC DEF"));
    d.enter();
    d.type(QStringLiteral("あいう　えお"));
    d.enter();
    typeInto(d, QStringLiteral("txtTel"), QStringLiteral("03-1234-5678"));
    d.enter();
    msgs.Clear();
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_KNAME, RC_TEL FROM URECEPT")),
             QStringList{QStringLiteral("ｱｲｳ ｴｵ|03-1234-5678")});
}

void tst_Reception::contactClassOfTheItemDefault_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("defaultCode");  // 0: the item names none
    QTest::addColumn<int>("customerKbn");  // -1: a visitor, not a registered customer
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + ":default 2")) << e << 2 << -1 << 1 << 2;
        QTest::newRow(qPrintable(e + ":no default")) << e << 0 << -1 << -1 << 0;
        QTest::newRow(qPrintable(e + ":customer kbn 0, default 2")) << e << 2 << 0 << -1 << 0;
        QTest::newRow(qPrintable(e + ":customer kbn 3, default 2")) << e << 2 << 3 << 2 << 3;
        QTest::newRow(qPrintable(e + ":customer kbn 4, default 2")) << e << 2 << 4 << 1 << 2;
    }
}

// The contact classes come from free item 5 with the program's own parts:
// its default code is selected, else no entry; a reservation with a
// contact phone saved without a look at the list stores that code, or 0.
// A registered customer's own class takes its place, its "none" (0)
// included; a class past the list leaves the default.
void tst_Reception::contactClassOfTheItemDefault()
{
    SHOP_TEST_DB(db);
    QFETCH(int, defaultCode);
    QFETCH(int, customerKbn);
    QFETCH(int, index);
    QFETCH(int, stored);
    if (customerKbn >= 0)
        db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Ado::Connection& cn = db->connection();
    cn.Execute(QStringLiteral("DELETE FROM MITEMDTL WHERE D_ITEM_NO = 5"));
    cn.Execute(QStringLiteral("DELETE FROM MITEMDFN WHERE H_ITEM_NO = 5"));
    if (defaultCode != 0)
        cn.Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_DEFAULT_CD) VALUES "
                                  "(5, '連絡先区分', 1, ") +
                   Ado::Sql::Integer(defaultCode) + QStringLiteral(")"));
    for (const auto& [code, name] : {std::pair{1, "自宅"}, std::pair{2, "勤務先"}, std::pair{3, "携帯"}})
        cn.Execute(QStringLiteral("INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (5, ") +
                   Ado::Sql::Integer(code) + QStringLiteral(", ") + Ado::Sql::Text(QString::fromUtf8(name)) +
                   QStringLiteral(")"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionParts parts = fx.parts();
    parts.contactClasses = DefaultParts().contactClasses;
    if (customerKbn >= 0)
        cn.Execute(QStringLiteral("UPDATE CBASE SET CUBS_CONNECT_TEL = '03-5555-6666', CUBS_CONNECT_KBN = ") +
                   Ado::Sql::Integer(customerKbn) + QStringLiteral(" WHERE CUBS_UNIQUE_KEY = 900001"));
    ReceptionC1 c(parts);
    ReceptionF1* f = customerKbn >= 0 ? show(c, 1, 1, 900001) : show(c, 1, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QCOMPARE(f->cmbCntCls->count(), 3);
    QCOMPARE(f->cmbCntCls->currentIndex(), index);
    if (customerKbn < 0) {
        f->txtName->setText(QStringLiteral("山田　花子"));
        f->txtKana->setText(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        typeInto(d, QStringLiteral("txtCntTel"), QStringLiteral("03-5555-6666"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("cmbCntCls")));
    }
    d.fkey(1);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(rows(cn, QStringLiteral("SELECT RC_CONNECT_TEL, RC_CONNECT_CLS FROM URECEPT")),
             QStringList{QStringLiteral("03-5555-6666|%1").arg(stored)});
}

void tst_Reception::customerVisitPrintedDirectly()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    int ended = 0;
    connect(&c, &ReceptionC1::ShowEnd, &c, [&](int&) { ended++; });

    ReceptionF1* f = show(c, 2, 1, 900001);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QCOMPARE(f->windowTitle(), QStringLiteral("来店登録"));
    QCOMPARE(f->lblCustom->text(), QStringLiteral("000000900001"));
    QCOMPARE(f->txtName->text(), QStringLiteral("田中　一郎"));
    QCOMPARE(f->txtKana->text(), QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ"));
    QCOMPARE(d.text(QStringLiteral("cmbGengo")), QStringLiteral("昭和"));
    QCOMPARE(f->birthText(), QStringLiteral("33年04月12日"));
    QVERIFY(!f->cmbCntCls->isVisible());
    QCOMPARE(f->txtRaitenDT->Text(), today());
    QVERIFY(!f->txtYoteiDT->isEnabled());
    QVERIFY(d.hasFocus(QStringLiteral("txtRaitenDT")));
    QVERIFY(f->keyBar()->ButtonEnabled(6));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtRaitenTM")));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtTanto")));
    QVERIFY(f->keyBar()->ButtonEnabled(4));
    d.type(QStringLiteral("0002"));
    d.enter();
    QVERIFY(d.hasFocus(QStringLiteral("txtRemarks")));
    QVERIFY(!f->keyBar()->ButtonEnabled(4));

    d.fkey(7);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(ended, 1);
    QCOMPARE(fx.slip->calls.size(), 1);
    const SlipCall& s = fx.slip->calls[0];
    QCOMPARE(s.syori, 2);
    QCOMPARE(s.qNumber, QStringLiteral("1000000000001"));
    QCOMPARE(s.rowName, QStringLiteral("田中　一郎"));  // the uncommitted row, through the handed connection
    QCOMPARE(s.denp, 1);
    QCOMPARE(s.printKbn, 0);
    QCOMPARE(s.unique, 900001.0);
    QCOMPARE(s.store, QStringLiteral("001"));
    QCOMPARE(s.outDate, today());
    QCOMPARE(s.denpyoNo, QString());
    QCOMPARE(s.homeTel, QStringLiteral("03-3350-1234"));
    QCOMPARE(s.birth, QStringLiteral("昭和33年04月12日"));
    QCOMPARE(s.sex, 1);
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO, RC_CM_UNIQUE, RC_CM_NO, RC_RSV_FLG, RC_PROC_KBN, "
                                                   "RC_BIRTHDAY, RC_COME_DATE, RC_RSV_DT, RC_RECEPT_CLARK FROM URECEPT")),
             QStringList{QStringLiteral("1000000000001|900001|000000900001|2|2|1958/04/12|") + today() +
                         QStringLiteral("|NULL|0000002")});
}

void tst_Reception::slipOutcomes_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("key");
    QTest::addColumn<long>("result");
    QTest::addColumn<int>("printOut");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<long>("posting");
    QTest::addColumn<QString>("pointer");   // while it prints, posts and shows its boxes
    const QString normal = QStringLiteral("normal"), hourglass = QStringLiteral("hourglass");
    const QStringList none, refused{QStringLiteral("30017")};
    for (const QString& e : ShopTest::engines()) {
        const QByteArray n = e.toLatin1();
        QTest::newRow(n + " preview printed") << e << 2 << 0L << 1 << true << none << 0L << normal;
        QTest::newRow(n + " preview closed") << e << 3 << 0L << 0 << false << none << 0L << normal;
        QTest::newRow(n + " preview failed") << e << 2 << -1L << 1 << false << none << 0L << normal;
        QTest::newRow(n + " preview printed, posting refused") << e << 3 << 0L << 1 << false << refused << 1L << normal;
        QTest::newRow(n + " print") << e << 8 << 0L << 0 << true << none << 0L << hourglass;
        QTest::newRow(n + " print failed") << e << 7 << -1L << 0 << false << QStringList{QStringLiteral("11010")} << 0L
                                           << hourglass;
        QTest::newRow(n + " print, posting refused") << e << 7 << 0L << 0 << false << refused << 1L << hourglass;
    }
}

void tst_Reception::slipOutcomes()
{
    QFETCH(QString, engine);
    QFETCH(int, key);
    QFETCH(long, result);
    QFETCH(int, printOut);
    QFETCH(bool, kept);
    QFETCH(QStringList, codes);
    QFETCH(long, posting);
    QFETCH(QString, pointer);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    PointerMessages msgs;
    Fixture fx;
    fx.slip->result = result;
    fx.slip->printOut = printOut;
    fx.posting = posting;
    ReceptionC1 c(fx.parts());
    int ended = 0;
    connect(&c, &ReceptionC1::ShowEnd, &c, [&](int&) { ended++; });
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    d.type(QStringLiteral("山田　花子"));
    d.enter();
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    d.enter();
    d.key(Qt::Key_Down);  // 女性
    // The preview or the printer's progress is a window of its own.
    fx.slip->during = [f] {
        QDialog window;
        visitWindow(&window, f);
    };
    d.fkey(key);
    QCOMPARE(fx.slip->calls.size(), 1);
    QCOMPARE(fx.slip->calls[0].sex, 2);
    QCOMPARE(fx.slip->calls[0].syori, 1);   // a visitor: the slip reads the reception row
    QCOMPARE(fx.slip->calls[0].rowName, QStringLiteral("山田　花子"));
    QCOMPARE(fx.slip->calls[0].denp, (key == 2 || key == 7) ? 1 : 2);
    QCOMPARE(fx.slip->calls[0].printKbn, key < 7 ? 1 : 0);
    QCOMPARE(msgs.Codes(), codes);
    // A preview is worked with the normal pointer, and so is what follows
    // it; a direct print keeps the hourglass to the end of the save.
    QCOMPARE(fx.slip->calls[0].pointer, pointer);
    if (result == 0 && (key > 3 || printOut == 1))
        QCOMPARE(fx.postingPointer, pointer);
    QCOMPARE(msgs.pointers, QStringList(codes.size(), pointer));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(db->count(QStringLiteral("URECEPT")), kept ? 1L : 0L);
    QCOMPARE(ended, kept ? 1 : 0);
    QCOMPARE(c.form() != nullptr && c.form()->isVisible(), !kept);
    if (!kept) {
        // The screen stays with what was typed, the chosen sex included,
        // back on the name, and saves again.
        QCOMPARE(f->txtName->text(), QStringLiteral("山田　花子"));
        QCOMPARE(f->cmbSex->currentText(), QStringLiteral("女性"));
        QVERIFY2(d.hasFocus(QStringLiteral("txtName")), qPrintable(d.focusName()));
        fx.slip->result = 0;
        fx.slip->printOut = 1;
        fx.posting = 0;
        d.fkey(key);
        QCOMPARE(db->count(QStringLiteral("URECEPT")), 1L);
        QCOMPARE(ended, 1);
    }
}

void tst_Reception::changePreviewShowsSavedRow()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    storeRow(db->connection(), QStringLiteral("1234567890123"), QStringLiteral("古い　名前"), 2);
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 2, 2, 0, QStringLiteral("1234567890123"));
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QVERIFY(f->lbl_DenpyoNo->isVisible());
    QCOMPARE(f->lbl_DenpyoNo->text(), QStringLiteral("1234567890123"));
    QCOMPARE(f->txtName->text(), QStringLiteral("古い　名前"));
    QVERIFY(d.hasFocus(QStringLiteral("txtRaitenDT")));
    typeInto(d, QStringLiteral("txtName"), QStringLiteral("新しい　名前"));
    d.enter();
    d.fkey(2);
    QCOMPARE(fx.slip->calls.size(), 1);
    QCOMPARE(fx.slip->calls[0].qNumber, QStringLiteral("1234567890123"));
    QCOMPARE(fx.slip->calls[0].syori, 1);
    QCOMPARE(fx.slip->calls[0].rowName, QStringLiteral("新しい　名前"));  // the slip shows what is saved
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO, RC_NAME, RC_RSV_FLG, RC_COME_DATE FROM URECEPT")),
             QStringList{QStringLiteral("1234567890123|新しい　名前|2|") + today()});
}

void tst_Reception::reservationBecomesVisit_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("key");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(" print"))) << e << 7;
        QTest::newRow(qPrintable(e + QStringLiteral(" preview"))) << e << 2;
    }
}

void tst_Reception::reservationBecomesVisit()
{
    QFETCH(int, key);
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    storeRow(db->connection(), QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 4, 4, 0, QStringLiteral("25"));
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QCOMPARE(f->windowTitle(), QStringLiteral("予約来店登録"));
    QCOMPARE(f->lbl_DenpyoNo->text(), QStringLiteral("1000000000001"));  // a new number, not 25
    QCOMPARE(f->txtName->text(), QStringLiteral("予約　太郎"));
    QCOMPARE(f->txtYoteiDT->Text(), QStringLiteral("2026/12/20"));
    QCOMPARE(f->txtRaitenDT->Text(), today());
    // Another terminal takes that number meanwhile: the save says so and
    // goes on with the next one.
    {
        CounterReceptMaster other(QStringLiteral("001"));
        other.setDBConnection(&db->connection());
        QCOMPARE(other.Numbering(1), 0);
    }
    f->txtTanto->setFocus();
    d.type(QStringLiteral("0001"));
    d.enter();
    d.fkey(key);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("20055")});
    QCOMPARE(fx.slip->calls.value(0).printKbn, key == 2 ? 1 : 0);
    QCOMPARE(fx.slip->calls.size(), 1);
    const SlipCall& s = fx.slip->calls[0];
    QCOMPARE(s.qNumber, QStringLiteral("1000000000002"));  // printed from the visit as saved
    QCOMPARE(s.rowName, QStringLiteral("予約　太郎"));
    QCOMPARE(s.syori, 1);
    QCOMPARE(s.denpyoNo, QString());
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO, RC_RSV_FLG, RC_PROC_KBN, RC_RSV_DT, RC_COME_DATE, "
                                                   "RC_RECEPT_CLARK FROM URECEPT")),
             QStringList{QStringLiteral("1000000000002|2|1|2026/12/20|") + today() + QStringLiteral("|0000001")});
}

void tst_Reception::customersReservationBecomesTheirVisit_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("key");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(" 01 saved"))) << e << 1;
        QTest::newRow(qPrintable(e + QStringLiteral(" 07 printed"))) << e << 7;
    }
}

// A customer's reservation opened as the program opens it from its number
// ("ReceptionApp 4 NUMBER"): the visit is that customer's, saved and
// printed with the customer's key.
void tst_Reception::customersReservationBecomesTheirVisit()
{
    QFETCH(QString, engine);
    QFETCH(int, key);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    PdfPrinting printing;
    Fixture fx;
    ReceptionParts parts = fx.parts();
    parts.visitSlip = DefaultParts().visitSlip;  // the real service, which refuses a customer slip without a key
    QString reserved;
    {
        ReceptionC1 c(parts);
        ReceptionF1* f = show(c, 1, 1, 900008);
        QVERIFY(f);
        FormDriver d(f);
        d.settle();
        d.fkey(1);
        QCOMPARE(msgs.Codes(), QStringList());
        const QStringList saved = rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO, RC_CM_UNIQUE, RC_RSV_FLG "
                                                                        "FROM URECEPT"));
        QCOMPARE(saved.size(), 1);
        reserved = saved[0].section(QLatin1Char('|'), 0, 0);
        QCOMPARE(saved[0], reserved + QStringLiteral("|900008|1"));
    }
    QCOMPARE(CustomerOfReception(reserved), 900008.0);
    QCOMPARE(CustomerOfReception(QStringLiteral("999")), 0.0);  // no such reception

    ReceptionC1 c(parts);
    QCOMPARE(int(ShowFromCommandLine(c, {QStringLiteral("4"), reserved}, QStringLiteral("001"))), int(StartResult::shown));
    ReceptionF1* f = c.form();
    QVERIFY(f);
    QCOMPARE(c.module().doUnique, 900008.0);
    FormDriver d(f);
    d.settle();
    QCOMPARE(f->txtName->text(), QStringLiteral("高橋　美樹"));
    f->txtTanto->setFocus();
    d.type(QStringLiteral("0001"));
    d.enter();
    msgs.SetDefaultAnswer(Platform::vbOK);
    d.fkey(key);
    // Key 1 asks before it saves a visit; the print keys do not.
    QCOMPARE(msgs.Codes(), key == 1 ? QStringList{QStringLiteral("31206")} : QStringList());
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_CM_UNIQUE, RC_CM_NO, RC_RSV_FLG FROM URECEPT")),
             QStringList{QStringLiteral("900008|000000900008|2")});
    QCOMPARE(printing.files().size(), key == 7 ? 1 : 0);
}

void tst_Reception::receptionNumberShown_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("inq");
    QTest::addColumn<QString>("counter");  // the shop's visit counter: "" none, "-" unreadable
    QTest::addColumn<QString>("label");
    for (const QString& e : ShopTest::engines()) {
        const QByteArray n = e.toLatin1();
        QTest::newRow(n + ": reservation becoming a visit") << e << 4 << 4 << "25" << "" << "1000000000001";
        QTest::newRow(n + ": the same, counter at 41") << e << 4 << 4 << "25" << "41" << "1000000000042";
        QTest::newRow(n + ": a change of a number that is none") << e << 2 << 2 << "A1" << "41" << "1000000000042";
        QTest::newRow(n + ": a change of its own number") << e << 2 << 2 << "25" << "41" << "25";
        QTest::newRow(n + ": counter unreadable") << e << 4 << 4 << "25" << "-" << "";
    }
}

// The reception number a change or a reservation becoming a visit shows:
// the reception's own number when it is one, else the next visit number as
// the numbering component reads it without taking it. A number it cannot
// read leaves the label empty, without a message.
void tst_Reception::receptionNumberShown()
{
    QFETCH(QString, engine);
    QFETCH(int, menu);
    QFETCH(int, mode);
    QFETCH(QString, inq);
    QFETCH(QString, counter);
    QFETCH(QString, label);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    Ado::Connection& cn = db->connection();
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("0"));
    Platform::ScriptedMessageService msgs;
    storeRow(cn, inq, QStringLiteral("予約　太郎"), mode == 4 ? 1 : 2);
    if (counter == u"-")
        cn.Execute(QStringLiteral("DROP TABLE GSAIBAN"));
    else if (!counter.isEmpty())
        cn.Execute(QStringLiteral("INSERT INTO GSAIBAN (SAIBAN_KBN, SAIBAN_KEY, SAIBAN_NO) VALUES ('RECEPT', '001', ") +
                   counter + QStringLiteral(")"));
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, menu, mode, 0, inq);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    QVERIFY(f->lbl_DenpyoNo->isVisible());
    QCOMPARE(f->lbl_DenpyoNo->text(), label);
    QCOMPARE(f->txtName->text(), QStringLiteral("予約　太郎"));
    QCOMPARE(msgs.Count(), 0);
    // Reading the number takes none.
    if (counter != u"-")
        QCOMPARE(rows(cn, QStringLiteral("SELECT COUNT(*) FROM GSAIBAN WHERE SAIBAN_NO <> ") +
                              (counter.isEmpty() ? QStringLiteral("0") : counter)),
                 QStringList{QStringLiteral("0")});
}

void tst_Reception::boxesOfTheFailingSteps_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");   // the box's title, or the source of a coded box
    QTest::addColumn<QString>("created");  // the name whose creation fails, said in the box
    QTest::addColumn<bool>("screen");      // a screen is open afterwards
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* step, const char* code, const char* title, const char* created, bool screen) {
            QTest::newRow(qPrintable(e + QLatin1Char(' ') + QLatin1String(step)))
                << e << QString::fromLatin1(step) << QString::fromLatin1(code) << QString::fromLatin1(title)
                << QString::fromLatin1(created) << screen;
        };
        row("connection", "", "ReceptionH1.PufDBconnect", "", false);
        row("screen", "", "ReceptionC1.Show", "", false);
        // The components the screen makes as it is created, each by its name.
        row("common services", "", "ReceptionC1.Show", "SysCommon.SysCommonC1", false);
        row("slip service", "", "ReceptionC1.Show", "VisitSlip.VisitSlipC1", false);
        row("slip service of another class", "", "ReceptionC1.Show", "VisitSlip.VisitSlipC1", false);
        row("family totals", "", "ReceptionC1.Show", "Diopside.DiopsideC1", false);
        row("family totals of another class", "", "ReceptionC1.Show", "Diopside.DiopsideC1", false);
        row("filling", "10005", "ReceptionC1.PrsFormEdit", "", true);
        // The reception number of a reservation becoming a visit.
        row("reception number", "10005", "ReceptionC1.PrsFormEdit", "Cuprite.CupriteC1", true);
        row("reception number of another class", "10005", "ReceptionC1.PrsFormEdit", "Cuprite.CupriteC1", true);
        // The reception of a change, read through the reception-record component.
        row("reception record", "10005", "ReceptionC1.PrsFormEdit", "Bornite.BorniteC1", true);
        row("reception record made nothing", "10005", "ReceptionC1.PrsFormEdit", "Bornite.BorniteC1", true);
        // The messages of the filling's box, made for that box: the error
        // reaches Show's own box, and there is no screen.
        row("messages of the filling's box", "", "ReceptionC1.Show", "SysCommon.SysCommonC1", false);
        row("reservation number", "11001", "ReceptionC2.pufGetMaxP1InqNo", "", true);
        // The messages of the reservation number's box, made for that box:
        // the error reaches the save's own box, and nothing is written.
        row("messages of the reservation number's box", "", "ReceptionF1.PrfExec", "SysCommon.SysCommonC1", true);
        row("insert", "11015", "Reception", "", true);
        row("update", "11015", "Reception", "", true);
        // The system parameters are made by the save of a visit that reads them.
        row("system parameters", "", "ReceptionF1.PrfExec", "SysCommon.SysCommonC2", true);
        // The exporter is made by the save that exports, when the parameters ask.
        row("exporter", "", "ReceptionF1.PrfExec", "Rhodonite.RhodoniteC1", true);
        row("exporter of another class", "", "ReceptionF1.PrfExec", "Rhodonite.RhodoniteC1", true);
        // An export switch that reads as no Boolean.
        row("export switch", "", "ReceptionF1.PrfExec", "", true);
        // System parameters that are made and cannot be read.
        row("export switch unreadable", "", "ReceptionF1.PrfExec", "", true);
        row("save", "", "ReceptionF1.PrfExec", "", true);
        row("key", "", "ReceptionF1.FuncKeyBar_KeyClick", "", true);
    }
}

namespace {

// A numbering component that fails inside its own call.
class FailingCuprite : public Outside::CupriteC1 {
public:
    qint32 GetINQ(qint16) override { throw std::runtime_error("the counter cannot be read"); }
};

} // namespace

// Every box the reception's failing steps show, one step failing at a time:
// its message code, the title of its box or the source of its coded
// message, the name of a component that cannot be made, and whether a
// screen is open afterwards.
void tst_Reception::boxesOfTheFailingSteps()
{
    QFETCH(QString, engine);
    QFETCH(QString, step);
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, created);
    QFETCH(bool, screen);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    Ado::Connection& cn = db->connection();
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionParts parts = fx.parts();
    const auto cannotCreate = [] { return Platform::ComError(429, QStringLiteral("オブジェクトを作成できません。"), QStringLiteral("Factory")); };
    std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC1>> noMessages;
    std::optional<Outside::ScopedRegistration<SysCommon::SysCommonC2>> noParms;
    std::optional<Outside::ScopedRegistration<Outside::DiopsideC1>> noFamily;
    std::optional<Outside::ScopedRegistration<VisitSlipLib::VisitSlipC1>> noSlip;
    std::optional<Outside::ScopedRegistration<Outside::CupriteC1>> noNumbers;
    std::optional<Outside::ScopedRegistration<Outside::BorniteC1>> noRecords;
    std::optional<Outside::ScopedRegistration<Outside::RhodoniteC1>> noExport;
    std::optional<Outside::ScopedRegistration<QObject>> otherClass;
    bool asked = false;  // the name that fails was asked for
    int menu = 2, mode = 0;
    double unique = 0;
    QString inq;
    if (step == QLatin1String("connection")) {
        settings.remove(QStringLiteral("prtbtn"));
    } else if (step == QLatin1String("screen")) {
        parts.visitSlip = []() -> std::unique_ptr<VisitSlip> {
            throw Platform::ComError(429, QStringLiteral("オブジェクトを作成できません。"), QStringLiteral("VisitSlip"));
        };
    } else if (step == QLatin1String("common services")) {
        noMessages.emplace(created, [&]() -> std::shared_ptr<SysCommon::SysCommonC1> { throw cannotCreate(); });
    } else if (step == QLatin1String("slip service")) {
        // The screen's slip service is created by its name as the program
        // creates it; the name cannot be created.
        parts.visitSlip = DefaultParts().visitSlip;
        noSlip.emplace(created, [&]() -> std::shared_ptr<VisitSlipLib::VisitSlipC1> { throw cannotCreate(); });
    } else if (step == QLatin1String("slip service of another class")) {
        parts.visitSlip = DefaultParts().visitSlip;
        otherClass.emplace(created, [] { return std::make_shared<QObject>(); });
    } else if (step == QLatin1String("family totals")) {
        // For a new visitor too: the screen makes them before it knows.
        noFamily.emplace(created, [&]() -> std::shared_ptr<Outside::DiopsideC1> { throw cannotCreate(); });
    } else if (step == QLatin1String("family totals of another class")) {
        otherClass.emplace(created, [] { return std::make_shared<QObject>(); });
    } else if (step == QLatin1String("system parameters")) {
        parts.sysParms = DefaultParts().sysParms;
        noParms.emplace(created, [&]() -> std::shared_ptr<SysCommon::SysCommonC2> { throw cannotCreate(); });
    } else if (step == QLatin1String("exporter")) {
        parts.sysParms = [] { return std::make_shared<SetParms>(QStringLiteral("1060=1")); };
        noExport.emplace(created, [&]() -> std::shared_ptr<Outside::RhodoniteC1> { throw cannotCreate(); });
    } else if (step == QLatin1String("export switch")) {
        parts.sysParms = [] { return std::make_shared<SetParms>(QStringLiteral("1060=")); };
    } else if (step == QLatin1String("export switch unreadable")) {
        parts.sysParms = [] { return std::make_shared<ShopTest::UnreadableParameters>(); };
    } else if (step == QLatin1String("exporter of another class")) {
        parts.sysParms = [] { return std::make_shared<SetParms>(QStringLiteral("1060=1")); };
        otherClass.emplace(created, [] { return std::make_shared<QObject>(); });
    } else if (step == QLatin1String("filling")) {
        storeRow(cn, QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
        noNumbers.emplace(Outside::kCupriteC1, [] { return std::make_shared<FailingCuprite>(); });
        menu = mode = 4;
        inq = QStringLiteral("25");
    } else if (step == QLatin1String("reception number")) {
        storeRow(cn, QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
        noNumbers.emplace(created, [&]() -> std::shared_ptr<Outside::CupriteC1> {
            asked = true;
            throw cannotCreate();
        });
        menu = mode = 4;
        inq = QStringLiteral("25");
    } else if (step == QLatin1String("reception number of another class")) {
        storeRow(cn, QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
        otherClass.emplace(created, [&] {
            asked = true;
            return std::make_shared<QObject>();
        });
        menu = mode = 4;
        inq = QStringLiteral("25");
    } else if (step.startsWith(QLatin1String("reception record"))) {
        storeRow(cn, QStringLiteral("25"), QStringLiteral("来店　太郎"), 2);
        const bool nothing = step.endsWith(QLatin1String("made nothing"));
        noRecords.emplace(created, [&, nothing]() -> std::shared_ptr<Outside::BorniteC1> {
            asked = true;
            if (nothing) return nullptr;
            throw cannotCreate();
        });
        mode = 2;
        inq = QStringLiteral("25");
    } else if (step == QLatin1String("messages of the filling's box")) {
        // The screen's own messages are made first; those of the box cannot be.
        storeRow(cn, QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
        noNumbers.emplace(Outside::kCupriteC1, [] { return std::make_shared<FailingCuprite>(); });
        noMessages.emplace(created, [&, made = 0]() mutable -> std::shared_ptr<SysCommon::SysCommonC1> {
            if (++made == 1) return std::make_shared<SysCommon::SysCommonC1>();
            throw cannotCreate();
        });
        menu = mode = 4;
        inq = QStringLiteral("25");
    } else if (step == QLatin1String("reservation number")) {
        storeRow(cn, QStringLiteral("A1"), QStringLiteral("予約　太郎"), 1);
        menu = 1;
    } else if (step == QLatin1String("messages of the reservation number's box")) {
        // The screen's own messages are made first; those of the box cannot be.
        storeRow(cn, QStringLiteral("A1"), QStringLiteral("予約　太郎"), 1);
        noMessages.emplace(created, [&, made = 0]() mutable -> std::shared_ptr<SysCommon::SysCommonC1> {
            if (++made == 1) return std::make_shared<SysCommon::SysCommonC1>();
            throw cannotCreate();
        });
        menu = 1;
    } else if (step == QLatin1String("insert")) {
        storeRow(cn, QStringLiteral("1000000000001"), QStringLiteral("先客　様"), 2);
        parts.receptMaster = [](const QString&) {
            return std::make_unique<SequenceMaster>(QStringList(25, QStringLiteral("1000000000001")));
        };
    } else if (step == QLatin1String("update")) {
        storeRow(cn, QStringLiteral("25"), QStringLiteral("予約　太郎"), 2);
        mode = 2;
        inq = QStringLiteral("25");
    } else if (step == QLatin1String("save")) {
        fx.slip->during = [] { throw Platform::ComError(5, QStringLiteral("プロシージャの呼び出しが不正です。"), QStringLiteral("VisitSlip")); };
    } else if (step == QLatin1String("key")) {
        noFamily.emplace(Outside::kDiopsideC1, [] {
            return std::make_shared<FamilyDouble>([](double) -> qint32 {
                throw Platform::ComError(5, QStringLiteral("プロシージャの呼び出しが不正です。"), QStringLiteral("Diopside"));
            });
        });
        mode = 1;
        unique = 900001;
    }
    ReceptionC1 c(parts);
    ReceptionF1* f = show(c, menu, mode, unique, inq);
    if (f) {
        f->setRetryWait(1);
        FormDriver d(f);
        d.settle();
        if (mode == 0) {
            d.type(QStringLiteral("山田　花子"));
            d.enter();
            d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
            d.enter();
        }
        if (step == QLatin1String("update"))
            cn.Execute(QStringLiteral("DROP TABLE URECEPT"));
        // Keys that save without asking first (key 1 asks, but not in the
        // reservation menu).
        if (step == QLatin1String("key"))
            d.fkey(6);
        else if (step.contains(QLatin1String("reservation number")))
            d.fkey(1);
        else if (step != QLatin1String("filling") && !step.startsWith(QLatin1String("reception number")) &&
                 !step.startsWith(QLatin1String("reception record")))
            d.fkey(7);
    }
    QCOMPARE(msgs.Count(), 1);
    const Platform::MessageRequest& box = msgs.Last();
    QCOMPARE(box.code, code);
    QCOMPARE(code.isEmpty() ? box.title : box.source, title);
    // A component that cannot be made is said by its name; a name made as
    // another class is a type mismatch. A coded box says its message only:
    // the name that cannot be made was asked for all the same.
    if (!created.isEmpty() && !code.isEmpty() && !step.endsWith(QLatin1String("class")))
        QVERIFY(asked);
    if (!created.isEmpty() && code.isEmpty()) {
        const QString number = step.endsWith(QLatin1String("class")) ? QStringLiteral("13") : QStringLiteral("429");
        QVERIFY2(box.text.startsWith(number + QStringLiteral(":CreateObject Function\n") + created + QStringLiteral("\r\n")),
                 qPrintable(box.text));
    }
    if (step == QLatin1String("export switch"))
        QCOMPARE(box.text, QStringLiteral("13:Reception\n型が一致しません。"));
    if (step == QLatin1String("export switch unreadable")) {
        const Platform::ComError lost = ShopTest::LostParameterTable();
        QCOMPARE(box.text, QString::number(lost.Number()) + QLatin1Char(':') + lost.Source() + QLatin1Char('\n') +
                               lost.Description());
    }
    QCOMPARE(c.form() && c.form()->isVisible(), screen);
    // A filling that failed shows no reception number, and the screen is
    // there with the reservation's person.
    if (step == QLatin1String("filling") || step.startsWith(QLatin1String("reception number"))) {
        QCOMPARE(c.form()->lbl_DenpyoNo->text(), QString());
        QCOMPARE(c.form()->txtName->text(), QStringLiteral("予約　太郎"));
    }
    // A reception that could not be read leaves the fields empty.
    if (step.startsWith(QLatin1String("reception record")))
        QCOMPARE(c.form()->txtName->text(), QString());
    // A save that failed keeps nothing.
    if (step == QLatin1String("system parameters") || step.startsWith(QLatin1String("exporter")) ||
        step.startsWith(QLatin1String("export switch")) || step == QLatin1String("save"))
        QCOMPARE(rows(cn, QStringLiteral("SELECT COUNT(*) FROM URECEPT")), QStringList{QStringLiteral("0")});
    if (step.contains(QLatin1String("reservation number")))
        QCOMPARE(rows(cn, QStringLiteral("SELECT RC_INQ_NO FROM URECEPT")), QStringList{QStringLiteral("A1")});
    // A statement's error gives its cause once, under the database's own
    // number for it.
    if (box.kind == QLatin1String("dberror")) {
        static const QRegularExpression detail(QStringLiteral("^(?:エラー：)?(-?\\d+) : (.+)$"));
        QStringList causes;
        for (const QString& line : box.text.split(QLatin1Char('\n')))
            if (const auto m = detail.match(line); m.hasMatch())
                causes << m.captured(2);
        QVERIFY2(!causes.isEmpty(), qPrintable(box.text));
        QCOMPARE(QSet<QString>(causes.begin(), causes.end()).size(), causes.size());
    }
}

// The server ends the session in the middle of a save (PostgreSQL; a
// SQLite file has no session to lose): one box, which says the cause once,
// with the save's message code where the step has one; nothing is kept and
// the screen stays.
void tst_Reception::lostSessionSaysItsCauseOnce_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("where");  // the step during which the session ends
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");  // the box's title, or the source of a coded box
    QTest::newRow("visit: its number") << 2 << 0 << 7 << "numbering" << "11015" << "Reception";
    QTest::newRow("reservation becoming a visit: its number") << 4 << 4 << 7 << "numbering" << "11015" << "Reception";
    QTest::newRow("change: its update") << 2 << 2 << 7 << "reader" << "11015" << "Reception";
    QTest::newRow("reservation: its number") << 1 << 0 << 1 << "reader" << "11001" << "ReceptionC2.pufGetMaxP1InqNo";
    QTest::newRow("visit: its commit") << 2 << 0 << 7 << "print" << "" << "ReceptionF1.PrfExec";
}

namespace {

// Ends the server session of a connection, as a server restarted in the
// middle of a save does, and waits until it is gone.
void endSession(Ado::Connection& cn, Ado::Connection& admin)
{
    const QString pid = rows(cn, QStringLiteral("SELECT pg_backend_pid()")).value(0);
    rows(admin, QStringLiteral("SELECT pg_terminate_backend(") + pid + QStringLiteral(")"));
    const QString left = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ") + pid;
    for (int i = 0; i < 250 && rows(admin, left) != QStringList{QStringLiteral("0")}; ++i)
        QTest::qWait(20);
}

// The reception counter whose session ends when a number is asked of it.
class SessionEndingMaster : public CounterReceptMaster {
public:
    SessionEndingMaster(const QString& shop, Ado::Connection& admin) : CounterReceptMaster(shop), m_admin(admin) {}
    void setDBConnection(Ado::Connection* cn) override
    {
        m_cn = cn;
        CounterReceptMaster::setDBConnection(cn);
    }
    int Numbering(int kind) override
    {
        if (kind == 1)
            endSession(*m_cn, m_admin);
        return CounterReceptMaster::Numbering(kind);
    }

private:
    Ado::Connection& m_admin;
    Ado::Connection* m_cn = nullptr;
};

// A reader of the slip's kind whose session ends as the save hands it the
// connection, the transaction just begun.
class SessionEndingReader : public CustInfoReader {
public:
    explicit SessionEndingReader(Ado::Connection& admin) : m_admin(admin) {}
    void setDBConnection(Ado::Connection* cn) override
    {
        if (cn)
            endSession(*cn, m_admin);
    }
    int ReadByInqNo(const QString&) override { return 0; }
    int SyoriKbn() const override { return 1; }

private:
    Ado::Connection& m_admin;
};

} // namespace

void tst_Reception::lostSessionSaysItsCauseOnce()
{
    QFETCH(int, menu);
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(QString, where);
    QFETCH(QString, code);
    QFETCH(QString, title);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("pg"), true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server");
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionParts parts = fx.parts();
    Ado::Connection& admin = db->connection();
    if (where == QLatin1String("reader"))
        parts.custInfoReader = [&admin] { return std::make_unique<SessionEndingReader>(admin); };
    else if (where == QLatin1String("numbering"))
        parts.receptMaster = [&admin](const QString& shop) { return std::make_unique<SessionEndingMaster>(shop, admin); };
    storeRow(admin, QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
    ReceptionC1 c(parts);
    ReceptionF1* f = show(c, menu, mode, 0, mode >= 2 ? QStringLiteral("25") : QString());
    QVERIFY(f);
    f->setRetryWait(1);
    FormDriver d(f);
    d.settle();
    if (where == QLatin1String("print"))
        fx.slip->during = [&] { endSession(*c.module().cn, admin); };
    if (mode == 0) {
        d.type(QStringLiteral("山田　花子"));
        d.enter();
        d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        d.enter();
    }
    d.fkey(key);
    QCOMPARE(msgs.Count(), 1);
    const Platform::MessageRequest& box = msgs.Last();
    QCOMPARE(box.code, code);
    QCOMPARE(code.isEmpty() ? box.title : box.source, title);
    QCOMPARE(box.text.count(QStringLiteral("接続が切れました")), 1);
    QCOMPARE(rows(admin, QStringLiteral("SELECT RC_INQ_NO, RC_RSV_FLG FROM URECEPT")), QStringList{QStringLiteral("25|1")});
    QVERIFY(c.form() && c.form()->isVisible());
}

void tst_Reception::keyNineWritesTwoVisits()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    settings.set(QStringLiteral("KIGYO"), QStringLiteral("000008"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    d.enter();  // an empty name in the visit menu: 上 / ｳｴ
    QCOMPARE(f->txtName->text(), QStringLiteral("上"));
    QCOMPARE(f->txtKana->text(), QStringLiteral("ｳｴ"));
    typeInto(d, QStringLiteral("txtKeitai"), QStringLiteral("090-1234-5678"));
    d.fkey(9);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(fx.slip->calls.size(), 2);
    QCOMPARE(fx.slip->calls[0].denp, 1);
    QCOMPARE(fx.slip->calls[1].denp, 2);
    QCOMPARE(fx.slip->calls[0].qNumber, QStringLiteral("1000000000001"));
    QCOMPARE(fx.slip->calls[1].qNumber, QStringLiteral("1000000000002"));
    QCOMPARE(fx.slip->calls[0].renrakusaki, QStringLiteral("090-1234-5678"));  // company 000008: the mobile phone
    QCOMPARE(fx.slip->calls[0].pointer, QStringLiteral("hourglass"));
    QCOMPARE(fx.slip->calls[1].pointer, QStringLiteral("hourglass"));
    QCOMPARE(db->count(QStringLiteral("URECEPT")), 2L);
}

void tst_Reception::keyNineOnReservationBecomingVisit()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    storeRow(db->connection(), QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 4, 4, 0, QStringLiteral("25"));
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    d.fkey(9);
    QCOMPARE(msgs.Codes(), QStringList());
    // Two halves, each saved on its own: two visits, each slip printed from
    // its own row.
    QCOMPARE(fx.slip->calls.size(), 2);
    QCOMPARE(fx.slip->calls[0].qNumber, QStringLiteral("1000000000001"));
    QCOMPARE(fx.slip->calls[0].denp, 1);
    QCOMPARE(fx.slip->calls[1].qNumber, QStringLiteral("1000000000002"));
    QCOMPARE(fx.slip->calls[1].denp, 2);
    QCOMPARE(fx.slip->calls[1].syori, fx.slip->calls[0].syori);
    QCOMPARE(fx.slip->calls[1].rowName, QStringLiteral("予約　太郎"));
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO, RC_RSV_FLG FROM URECEPT ORDER BY RC_INQ_NO")),
             (QStringList{QStringLiteral("1000000000001|2"), QStringLiteral("1000000000002|2")}));
}

void tst_Reception::retryWaitTakesNoInput()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    storeRow(db->connection(), QStringLiteral("1000000000001"), QStringLiteral("先客　様"), 2);
    ReceptionParts parts = fx.parts();
    parts.receptMaster = [](const QString&) {
        return std::make_unique<SequenceMaster>(QStringList{QStringLiteral("1000000000001"), QStringLiteral("1000000000002")});
    };
    ReceptionC1 c(parts);
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    f->setRetryWait(300);
    FormDriver d(f);
    d.settle();
    d.type(QStringLiteral("山田　花子"));
    d.enter();
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    d.enter();
    typeInto(d, QStringLiteral("txtRemarks"), QStringLiteral("元"));
    // During the wait the clerk types and presses the save key again.
    bool tried = false;
    QTimer::singleShot(100, f, [&] {
        tried = true;
        QVERIFY(f->saving());
        d.type(QStringLiteral("ABC"));
        d.fkey(7);
        f->close();
    });
    // The preview inside the save still takes its keys.
    QString previewTyped;
    fx.slip->during = [&] {
        QLineEdit preview;
        preview.show();
        preview.activateWindow();
        preview.setFocus();
        QTest::keyClicks(&preview, QStringLiteral("12"));
        previewTyped = preview.text();
    };
    d.fkey(2);
    QVERIFY(tried);
    QCOMPARE(previewTyped, QStringLiteral("12"));
    QCOMPARE(fx.slip->calls.size(), 1);
    QCOMPARE(fx.slip->calls[0].qNumber, QStringLiteral("1000000000002"));
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO, RC_NAME, RC_REMARKS FROM URECEPT ORDER BY RC_INQ_NO")),
             (QStringList{QStringLiteral("1000000000001|先客　様|"), QStringLiteral("1000000000002|山田　花子|元")}));
}

void tst_Reception::twentyFailedInsertsGiveUp()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    storeRow(db->connection(), QStringLiteral("1000000000001"), QStringLiteral("先客　様"), 2);
    ReceptionParts parts = fx.parts();
    parts.receptMaster = [&](const QString&) {
        return std::make_unique<SequenceMaster>(QStringList(25, QStringLiteral("1000000000001")));
    };
    ReceptionC1 c(parts);
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    f->setRetryWait(1);
    FormDriver d(f);
    d.settle();
    d.enter();
    d.fkey(7);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11015")});
    QCOMPARE(msgs.Last().source, QStringLiteral("Reception"));
    QVERIFY(fx.slip->calls.isEmpty());
    QCOMPARE(db->count(QStringLiteral("URECEPT")), 1L);
    QVERIFY(c.form() && c.form()->isVisible());
    QVERIFY(!c.module().cn->InTransaction());
}

void tst_Reception::unreadReservationNumberStopsAtOnce_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("spoil");
    for (const QString& e : ShopTest::engines()) {
        QTest::newRow(qPrintable(e + QStringLiteral(" no table"))) << e << QStringLiteral("DROP TABLE URECEPT");
        QTest::newRow(qPrintable(e + QStringLiteral(" number not numeric")))
            << e << QStringLiteral("INSERT INTO URECEPT (RC_INQ_NO, RC_RSV_FLG) VALUES ('X', 1)");
    }
}

void tst_Reception::unreadReservationNumberStopsAtOnce()
{
    QFETCH(QString, spoil);
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 1, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    d.type(QStringLiteral("山田　花子"));
    d.enter();
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    d.enter();
    db->connection().Execute(spoil);
    QElapsedTimer t;
    t.start();
    d.fkey(1);
    QVERIFY(t.elapsed() < 900);
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11001")});
    QVERIFY(c.form() && c.form()->isVisible());
    QVERIFY(!c.module().cn->InTransaction());
}

void tst_Reception::postingRefused()
{
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("0"));
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    fx.posting = 1;
    ReceptionC1 c(fx.parts());
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    d.enter();
    msgs.QueueAnswer(Platform::vbOK);
    d.fkey(1);  // the visit menu asks first
    QCOMPARE(msgs.Codes(), (QStringList{QStringLiteral("31206"), QStringLiteral("30017")}));
    QCOMPARE(db->count(QStringLiteral("URECEPT")), 0L);
    // Without posting, and prtbtn 0: key 7 saves without a slip.
    fx.posting = 0;
    d.fkey(7);
    QVERIFY(fx.slip->calls.isEmpty());
    QCOMPARE(db->count(QStringLiteral("URECEPT")), 1L);
}

void tst_Reception::exportOfTheSavedReception_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("parms");       // the system parameters set
    QTest::addColumn<int>("answer");          // what the exporter answers
    QTest::addColumn<QStringList>("exports"); // kana|number|kind
    QTest::addColumn<QStringList>("table");   // URECEPT afterwards: number|reservation flag
    const QString on = QStringLiteral("1060=1 1030=0");
    const QString visitor = QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ|"), reserved = QStringLiteral("ﾖﾔｸ ﾀﾛｳ|");
    const QString first = QStringLiteral("1000000000001"), second = QStringLiteral("1000000000002");
    const QStringList none;
    for (const QString& e : ShopTest::engines()) {
        const auto row = [&](const char* name, int menu, int mode, int key, const QString& parms, int answer,
                             const QStringList& exports, const QStringList& table) {
            QTest::newRow(qPrintable(e + QLatin1Char(' ') + QLatin1String(name)))
                << e << menu << mode << key << parms << answer << exports << table;
        };
        // What each kind exports: the number written, or the reception changed.
        row("new visitor", 2, 0, 7, on, 0, {visitor + first + QStringLiteral("|3")}, {first + QStringLiteral("|2")});
        row("new visit of a customer", 2, 1, 7, on, 0, {QStringLiteral("ﾀﾅｶ ｲﾁﾛｳ|") + first + QStringLiteral("|3")},
            {first + QStringLiteral("|2")});
        row("change", 2, 2, 7, on, 0, {reserved + QStringLiteral("25|3")}, {QStringLiteral("25|2")});
        row("kind 3 writes and exports nothing", 2, 3, 7, on, 0, none, {QStringLiteral("25|1")});
        row("reservation becoming a visit", 4, 4, 7, on, 0, {reserved + first + QStringLiteral("|3")},
            {first + QStringLiteral("|2")});
        row("new visitor in menu 4", 4, 0, 7, on, 0, {visitor + first + QStringLiteral("|3")},
            {first + QStringLiteral("|2")});
        row("key 9: each save its own", 2, 0, 9, on, 0,
            {visitor + first + QStringLiteral("|3"), visitor + second + QStringLiteral("|3")},
            {first + QStringLiteral("|2"), second + QStringLiteral("|2")});
        row("a positive answer saves", 2, 0, 7, on, 1, {visitor + first + QStringLiteral("|3")},
            {first + QStringLiteral("|2")});
        // A negative answer undoes the whole save.
        row("new visitor refused", 2, 0, 7, on, -1, {visitor + first + QStringLiteral("|3")}, none);
        row("change refused", 2, 2, 7, on, -1, {reserved + QStringLiteral("25|3")}, {QStringLiteral("25|1")});
        row("reservation becoming a visit refused", 4, 4, 7, on, -1, {reserved + first + QStringLiteral("|3")},
            {QStringLiteral("25|1")});
        // No export: switched off, suppressed, or not a visit menu.
        row("suppressed", 2, 0, 7, QStringLiteral("1060=1 1030=1"), -1, none, {first + QStringLiteral("|2")});
        row("switched off", 2, 0, 7, QStringLiteral("1060=0"), -1, none, {first + QStringLiteral("|2")});
        row("no parameters", 2, 0, 7, QString(), -1, none, {first + QStringLiteral("|2")});
        // The switches read as Booleans: by their words or their value.
        row("switched on by its word", 2, 0, 7, QStringLiteral("1060=True 1030=False"), 0,
            {visitor + first + QStringLiteral("|3")}, {first + QStringLiteral("|2")});
        row("switched on by -1", 2, 0, 7, QStringLiteral("1060=-1 1030=0.0"), 0,
            {visitor + first + QStringLiteral("|3")}, {first + QStringLiteral("|2")});
        row("switched off by its word", 2, 0, 7, QStringLiteral("1060=false"), -1, none, {first + QStringLiteral("|2")});
        row("switched off by 00", 2, 0, 7, QStringLiteral("1060=00"), -1, none, {first + QStringLiteral("|2")});
        row("suppressed by its word", 2, 0, 7, QStringLiteral("1060=1 1030=TRUE"), -1, none,
            {first + QStringLiteral("|2")});
        row("reservation", 1, 0, 1, on, -1, none, {QStringLiteral("1|1")});
        row("menu 5", 5, 0, 7, on, -1, none, {first + QStringLiteral("|5")});
    }
}

// With the export switched on (parameter 1060) and not suppressed (1030),
// the save of a visit asks the exporter made by its name for the reception's
// kana name and number, inside the transaction: a negative answer rolls the
// whole save back without a box of the reception's own, and the screen stays
// for another try. The exporter is released once it has answered.
void tst_Reception::exportOfTheSavedReception()
{
    QFETCH(QString, engine);
    QFETCH(int, menu);
    QFETCH(int, mode);
    QFETCH(int, key);
    QFETCH(QString, parms);
    QFETCH(int, answer);
    QFETCH(QStringList, exports);
    QFETCH(QStringList, table);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    Ado::Connection& cn = db->connection();
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    if (mode >= 2)
        storeRow(cn, QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
    ExportLog log;
    log.answer = answer;
    Outside::ScopedRegistration<Outside::RhodoniteC1> exporter(QStringLiteral("Rhodonite.RhodoniteC1"), [&log] {
        auto made = std::make_shared<ExportDouble>(log);
        log.last = made;
        return made;
    });
    Fixture fx;
    ReceptionParts parts = fx.parts();
    parts.sysParms = [parms] { return std::make_shared<SetParms>(parms); };
    ReceptionC1 c(parts);
    int ended = 0;
    connect(&c, &ReceptionC1::ShowEnd, &c, [&](int&) { ended++; });
    ReceptionF1* f = show(c, menu, mode, mode == 1 ? 900001 : 0, mode >= 2 ? QStringLiteral("25") : QString());
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    if (mode == 0 || mode == 3) {
        typeInto(d, QStringLiteral("txtName"), QStringLiteral("山田　花子"));
        d.enter();
        typeInto(d, QStringLiteral("txtKana"), QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        d.enter();
    }
    d.fkey(key);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(log.exports, exports);
    QVERIFY(log.last.expired());
    QCOMPARE(rows(cn, QStringLiteral("SELECT RC_INQ_NO, RC_RSV_FLG FROM URECEPT ORDER BY RC_RSV_FLG DESC, RC_INQ_NO")),
             table);
    const bool saved = answer >= 0 || exports.isEmpty();
    QCOMPARE(ended, saved ? 1 : 0);
    QCOMPARE(c.form() != nullptr && c.form()->isVisible(), !saved);
    if (!saved) {
        // The clerk tries again once the exporter takes the reception.
        log.exports.clear();
        log.answer = 0;
        d.fkey(key);
        QCOMPARE(log.exports.size(), 1);
        QCOMPARE(ended, 1);
    }
}

void tst_Reception::prtbtnRefusedClosesConnection_data()
{
    QTest::addColumn<QString>("prtbtn");
    QTest::addColumn<QString>("box");  // empty: the reception opens
    const QString mismatch = QStringLiteral("13:Reception\n型が一致しません。");
    QTest::newRow("missing") << QString() << mismatch;
    QTest::newRow("not a number") << QStringLiteral("x") << mismatch;
    QTest::newRow("beyond an Integer") << QStringLiteral("70000") << QStringLiteral("6:Reception\nオーバーフローしました。");
    QTest::newRow("a whole number written with a point") << QStringLiteral("1.0") << QString();
}

void tst_Reception::prtbtnRefusedClosesConnection()
{
    QFETCH(QString, prtbtn);
    QFETCH(QString, box);
    ShopTest::TestDb* db = ShopTest::TestDb::shared(QStringLiteral("sqlite"));
    ShopTest::TestSettings settings(db->connectionString());
    if (!prtbtn.isNull())
        settings.set(QStringLiteral("prtbtn"), prtbtn);
    Platform::ScriptedMessageService msgs;
    Fixture fx;
    ReceptionC1 c(fx.parts());
    int ended = 0;
    connect(&c, &ReceptionC1::ShowEnd, &c, [&](int&) { ended++; });
    if (box.isEmpty()) {
        QVERIFY(show(c, 2, 0));
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(c.module().prtbtn, 1);
        return;
    }
    QVERIFY(!show(c, 2, 0));
    QCOMPARE(msgs.Count(), 1);
    QCOMPARE(msgs.Last().title, QStringLiteral("ReceptionH1.PufDBconnect"));
    QCOMPARE(msgs.Last().text, box);
    QVERIFY(!c.module().cn);
    QCOMPARE(ended, 0);
}

// Numbers that reception rows hold already (written before the counter,
// or by hand) are passed over: the insert's retries roll the counter back
// with each failed insert, so without that a shop would draw the same held
// number twenty times and fail every reception from then on.
void tst_Reception::counterPassesOverHeldNumbers()
{
    SHOP_TEST_DB(db);
    db->reset();
    Platform::ScriptedMessageService msgs;
    const struct {
        QStringList held;   // numbers of rows written before
        QString drawn;      // the number the save takes
    } cases[] = {
        {{}, QStringLiteral("1000000000001")},
        {{QStringLiteral("1000000000002")}, QStringLiteral("1000000000003")},
        {{QStringLiteral("1000000000004"), QStringLiteral("1000000000005"), QStringLiteral("1000000000007")},
         QStringLiteral("1000000000006")},
    };
    ReceptionH1 m;
    m.cn = db->open();
    m.stTenpo = QStringLiteral("001");
    m.inMenu = 2;
    SysCommon::SysCommonC1 sys;
    for (const auto& c : cases) {
        for (const QString& no : c.held)
            storeRow(db->connection(), no, QStringLiteral("先客　様"), 2);
        CounterReceptMaster master(m.stTenpo);
        master.setDBConnection(m.cn.get());
        m.cn->BeginTrans();
        int waits = 0;
        const QString no = NumberAndInsert(
            m, master, sys,
            [&](const QString& n) {
                ReceptionValues v;
                v.store = m.stTenpo;
                v.menu = 2;
                v.kana = QStringLiteral("ｺｳｷｬｸ");
                v.name = QStringLiteral("後客　様");
                v.today = QDate::currentDate();
                ReceptionRecords::InsertReception(*m.cn, n, v, false);
            },
            [&] { waits++; });
        if (m.cn->InTransaction())
            m.cn->CommitTrans();
        QCOMPARE(no, c.drawn);
        QCOMPARE(waits, 0);
        QCOMPARE(msgs.Count(), 0);
        QCOMPARE(rows(db->connection(), QStringLiteral("SELECT RC_NAME FROM URECEPT WHERE RC_INQ_NO = ") +
                                            Ado::Sql::Text(c.drawn)),
                 QStringList{QStringLiteral("後客　様")});
    }
}

void tst_Reception::twoTerminalsNumberApart()
{
    SHOP_TEST_DB(db);
    db->reset();
    Platform::ScriptedMessageService msgs;
    constexpr int kSaves = 8;
    std::atomic<int> failed{0};
    auto terminal = [&](int id) {
        ReceptionH1 m;
        m.cn = db->open();
        m.stTenpo = QStringLiteral("001");
        SysCommon::SysCommonC1 sys;
        for (int menu : {1, 2}) {
            m.inMenu = menu;
            for (int i = 0; i < kSaves; ++i) {
                CounterReceptMaster master(m.stTenpo);
                master.setDBConnection(m.cn.get());
                m.cn->BeginTrans();
                const QString no = NumberAndInsert(
                    m, master, sys,
                    [&](const QString& n) {
                        ReceptionValues v;
                        v.store = m.stTenpo;
                        v.menu = menu;
                        v.kana = QStringLiteral("ﾀｰﾐﾅﾙ %1").arg(id);
                        v.name = QStringLiteral("端末%1").arg(id);
                        v.today = QDate::currentDate();
                        ReceptionRecords::InsertReception(*m.cn, n, v, false);
                    },
                    [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
                std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the slip prints meanwhile
                if (no.isEmpty()) {
                    failed++;
                    m.cn->RollbackTrans();
                } else {
                    m.cn->CommitTrans();
                }
            }
        }
    };
    std::thread a(terminal, 1), b(terminal, 2);
    a.join();
    b.join();
    QCOMPARE(failed.load(), 0);
    QCOMPARE(db->count(QStringLiteral("URECEPT"), QStringLiteral("RC_RSV_FLG = 1")), long(2 * kSaves));
    QCOMPARE(db->count(QStringLiteral("URECEPT"), QStringLiteral("RC_RSV_FLG = 2")), long(2 * kSaves));
    QStringList expected;
    for (int i = 1; i <= 2 * kSaves; ++i)
        expected << QString::number(i);
    QStringList got = rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO FROM URECEPT WHERE RC_RSV_FLG = 1"));
    std::sort(got.begin(), got.end(), [](const QString& x, const QString& y) { return x.toInt() < y.toInt(); });
    QCOMPARE(got, expected);
    QCOMPARE(rows(db->connection(), QStringLiteral("SELECT MAX(RC_INQ_NO) FROM URECEPT WHERE RC_RSV_FLG = 2")),
             QStringList{QString::number(1000000000000LL + 2 * kSaves)});
    QCOMPARE(msgs.Count(), 0);
}

void tst_Reception::realSlipPrintsTheSavedVisit_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("tool");    // pressed in the preview
    QTest::addColumn<bool>("kept");
    for (const QString& e : ShopTest::engines()) {
        const QByteArray n = e.toLatin1();
        QTest::newRow(n + " visitor, 07 printed") << e << 2 << 7 << QString() << true;
        QTest::newRow(n + " visitor, 08 printed") << e << 2 << 8 << QString() << true;
        QTest::newRow(n + " visitor, 02 preview printed") << e << 2 << 2 << QStringLiteral("印刷(&P)...") << true;
        QTest::newRow(n + " visitor, 03 preview printed") << e << 2 << 3 << QStringLiteral("印刷(&P)...") << true;
        QTest::newRow(n + " visitor, 02 preview closed") << e << 2 << 2 << QStringLiteral("終了(&C)") << false;
        QTest::newRow(n + " reservation to visit, 07 printed") << e << 4 << 7 << QString() << true;
        QTest::newRow(n + " reservation to visit, 02 preview printed")
            << e << 4 << 2 << QStringLiteral("印刷(&P)...") << true;
    }
}

void tst_Reception::realSlipPrintsTheSavedVisit()
{
    QFETCH(QString, engine);
    QFETCH(int, menu);
    QFETCH(int, key);
    QFETCH(QString, tool);
    QFETCH(bool, kept);
    if (pdfToolsMissing())
        QSKIP("pdftotext, pdftoppm or zbarimg is not installed");
    ShopTest::TestDb* db = ShopTest::TestDb::shared(engine, true);
    if (!db)
        QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    PdfPrinting printing;
    printing.previewTool = tool;
    Fixture fx;
    ReceptionParts parts = fx.parts();
    parts.visitSlip = DefaultParts().visitSlip;  // the real service, by its name
    ReceptionC1 c(parts);
    int ended = 0;
    connect(&c, &ReceptionC1::ShowEnd, &c, [&](int&) { ended++; });

    QString name;
    if (menu == 4) {
        // A reservation kept under its own number becomes a visit with a
        // new one: the slip carries the new number.
        storeRow(db->connection(), QStringLiteral("25"), QStringLiteral("予約　太郎"), 1);
        name = QStringLiteral("予約　太郎");
    }
    ReceptionF1* f = menu == 4 ? show(c, 4, 4, 0, QStringLiteral("25")) : show(c, 2, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    if (menu == 4) {
        f->txtTanto->setFocus();
        d.type(QStringLiteral("0001"));
        d.enter();
    } else {
        name = QStringLiteral("山田　花子");
        d.type(name);
        d.enter();
        d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("cmbSex")));
        d.key(Qt::Key_Down);  // 女性
        d.enter();
        d.enter();
        d.key(Qt::Key_Home);
        d.type(QStringLiteral("550607"));
        d.enter();
        QVERIFY(d.hasFocus(QStringLiteral("txtTel")));
        d.type(QStringLiteral("03-4444-5555"));
        d.enter();
    }
    d.fkey(key);

    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(printing.previews, tool.isEmpty() ? 0 : 1);
    if (!kept) {
        // Closed without printing: nothing kept, nothing printed, the
        // screen stays with what was typed.
        QCOMPARE(db->count(QStringLiteral("URECEPT")), 0L);
        QCOMPARE(printing.files(), QStringList());
        QCOMPARE(ended, 0);
        QCOMPARE(f->txtName->text(), name);
        return;
    }
    QCOMPARE(ended, 1);
    const QStringList saved = rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO, RC_NAME, RC_RSV_FLG, RC_PROC_KBN FROM "
                                                                    "URECEPT WHERE RC_RSV_FLG = 2"));
    QCOMPARE(saved.size(), 1);
    const QString no = saved[0].section(QLatin1Char('|'), 0, 0);
    QCOMPARE(no, QStringLiteral("1000000000001"));  // a new visit number, a reservation's too
    QCOMPARE(saved[0], no + QLatin1Char('|') + name + QStringLiteral("|2|1"));
    if (menu == 4)
        QCOMPARE(db->count(QStringLiteral("URECEPT")), 1L);  // the reservation became the visit
    const QStringList pdfs = printing.files();
    QCOMPARE(pdfs.size(), 1);
    const QString text = pdfText(pdfs[0]);
    QVERIFY2(text.contains(QString(name).remove(QChar(0x3000))), qPrintable(text));
    QCOMPARE(pdfBarcode(pdfs[0]), no);
}

void tst_Reception::realSlipFailedPrintKeepsNothing()
{
    if (pdfToolsMissing())
        QSKIP("pdftotext, pdftoppm or zbarimg is not installed");
    SHOP_TEST_DB(db);
    db->reset(true);
    ShopTest::TestSettings settings(db->connectionString());
    settings.set(QStringLiteral("prtbtn"), QStringLiteral("1"));
    Platform::ScriptedMessageService msgs;
    PdfPrinting printing(false);
    printing.printerFails(true);
    Fixture fx;
    ReceptionParts parts = fx.parts();
    parts.visitSlip = DefaultParts().visitSlip;
    ReceptionC1 c(parts);
    int ended = 0;
    connect(&c, &ReceptionC1::ShowEnd, &c, [&](int&) { ended++; });
    ReceptionF1* f = show(c, 2, 0);
    QVERIFY(f);
    FormDriver d(f);
    d.settle();
    d.type(QStringLiteral("山田　花子"));
    d.enter();
    d.type(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    d.enter();
    d.fkey(7);
    // The printer failed: the service answers -1, the save says so and
    // rolls the reception back; the screen stays.
    QCOMPARE(msgs.Codes(), QStringList{QStringLiteral("11010")});
    QCOMPARE(db->count(QStringLiteral("URECEPT")), 0L);
    QCOMPARE(ended, 0);
    QVERIFY(c.form() && c.form()->isVisible());
    QCOMPARE(printing.files(), QStringList());
    // The printer back: the same screen saves and prints.
    printing.printerFails(false);
    msgs.Clear();
    d.fkey(7);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(ended, 1);
    const QStringList saved = rows(db->connection(), QStringLiteral("SELECT RC_INQ_NO, RC_NAME FROM URECEPT"));
    QCOMPARE(saved.size(), 1);
    const QString no = saved[0].section(QLatin1Char('|'), 0, 0);
    const QStringList pdfs = printing.files();
    QCOMPARE(pdfs.size(), 1);
    QVERIFY(pdfText(pdfs[0]).contains(QStringLiteral("山田花子")));
    QCOMPARE(pdfBarcode(pdfs[0]), no);
}

QTEST_MAIN(tst_Reception)
#include "tst_reception.moc"
