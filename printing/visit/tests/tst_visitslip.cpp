// The visit slips printed from a fixture shop, on both engines: the order
// of the parameter checks, the glasses and contact-lens slips (standard and
// the company's) for a reception, a registered customer and a blank form,
// read back from their pages field by field, from PDF and from the barcode;
// the preview's tools; and the faults the print service guards against.

#include "VisitSlipC1.h"
#include "VisitSlipH1.h"
#include "VisitSlipR2.h"
#include "VisitSlipR3.h"

#include "Clock.h"
#include "ComError.h"
#include "CustLookupC1.h"
#include "Factory.h"
#include "Report.h"
#include "ReportViewer.h"
#include "ScriptedMessageService.h"
#include "Settings.h"
#include "PrintCapture.h"
#include "TestDb.h"
#include "Unmakeable.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace VisitSlipLib;
using namespace Platform::Reports;

namespace {

// The same thirteen digits stand literally in LoadShop's URECEPT row, in the statement text
// glassesSlipOfAReception compares and in the file names slipsPrintedToAFolderKeepTheirFiles
// expects. A change here has to be made in those places too, or the slips look for a reception
// that the fixture does not hold.
const QString kReception = QStringLiteral("1234567890123");

// The statements are narrow literals holding Japanese names, so they are decoded as UTF-8; a
// Latin-1 conversion would store mangled text, and the comparisons with printed fields would fail.
void Exec(Ado::Connection& cn, const char* sql) { cn.Execute(QString::fromUtf8(sql)); }

// Fills an empty shop with the rows that the expected values of the tests are traced to. Several
// rows are there to be passed over: an older examination, a newer one of another store, a
// prescription line of a kind without a caption, a free item not in use. Changing a value here
// means changing the expected text of the glasses, contact-lens and company tests together.
void LoadShop(Ado::Connection& cn)
{
    // Adjacent literals without a comma join into one statement, so a lost comma would fuse two
    // INSERTs. The sales lines of history 2 show how goods reach an eye: special-order lines A, B,
    // C and D carry eye 1, 2, 3 and NULL, and print as "A C D " for eye 1 and "B C D " for eye 2,
    // so 3 and NULL count for both. Lens line Y is eye 1's own, while eye 2 has none and takes X,
    // the line without an eye.
    const char* rows[] = {
        "INSERT INTO MSTORE (STORE_CD, STORE_NM) VALUES ('001', '本店')",
        // Kinds of glasses prescription lines (43), contact-lens examinations (45).
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 1, '処方値')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 2, '完全矯正値')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 3, '遠用')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (43, 4, '近用')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (45, 1, '処方値')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (45, 2, 'トライアル')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (45, 3, '前回値')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (45, 4, '他店')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (35, 3, '遠近両用')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (36, 12, '山田眼科')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (37, 5, '佐藤医師')",
        // Free items: four single values and two check grids.
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (13, ' 来店回数の合計です ', 1, 1)",
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (14, '度数差', 1, 4)",
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (15, '次回案内', 1, 5)",
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (16, '用途', 1, 3)",
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (17, '未使用', 0, 1)",
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (11, '購入の動機', 1, 1)",
        "INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (31, '趣味', 1, 1)",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (16, 2, 'メガネ')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (11, 1, 'チラシ広告')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (11, 2, '紹介')",
        "INSERT INTO MITEMDTL (D_ITEM_NO, D_DETAIL_NO, D_DETAIL_NM) VALUES (31, 1, '読書')",
        // System parameters: special-order and frame categories, the
        // attribute read, the deposit row layout.
        "INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1180, '009')",
        "INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (1120, '1')",
        "INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (5020, '1')",
        "INSERT INTO GSYSPARM (PARM_NO, PARM_NAIYO) VALUES (5040, '0')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN) VALUES ('002', '眼鏡レンズ', '1')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN) VALUES ('003', 'コンタクト', '1')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN) VALUES ('009', '特注', '1')",
        "INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, RYOUGAN_KBN) VALUES ('001', 'フレーム', '0')",
        // The reception of a visitor.
        "INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_CM_NO, RC_RSV_FLG, RC_PROC_KBN, RC_KNAME, RC_NAME, RC_SEX, "
        "RC_BIRTHDAY, RC_TEL, RC_CARRY_TEL, RC_CONNECT_TEL, RC_CONNECT_RMKS, RC_TRANSE_FLG) VALUES ('1234567890123', '001', "
        "'0000777', 2, 1, ' ﾀﾅｶ ﾊﾅｺ ', '田中 花子', 1, '1980/05/12', '03-1111-2222', '090-3333-4444', '045-555-6666', "
        "'夜間のみ', 0)",
        // A registered customer with an examination of each kind.
        "INSERT INTO CBASE (CUBS_UNIQUE_KEY, CUBS_STORE_NO, CUBS_DATA_FLG, CUBS_CUSTOMER_NO, CUBS_KANA_MEI, CUBS_CUSTOM_MEI, "
        "CUBS_SEX, CUBS_BIRTH_DT, CUBS_MAILNO, CUBS_ADDRESS1, CUBS_ADDRESS2, CUBS_KATAGAKI, CUBS_HOME_TEL, CUBS_CONNECT_TEL, "
        "CUBS_CARRY_TEL, CUBS_CONNECT_CMT, CUBS_E_MAIL, CUBS_GL_AMT_SUM, CUBS_CL_AMT_SUM, CUBS_OTH_AMT_SUM, CUBS_FREE_1, "
        "CUBS_FREE_2, CUBS_FREE_3, CUBS_FREE_4, CUBS_FREE_5, CUBS_BUY12_FLG, CUBS_BUY2_FLG, CUBS_FREE_19_3) VALUES (125, '001', 0, "
        "'0000125', 'ｽｽﾞｷ ｲﾁﾛｳ', '鈴木 一郎', 2, '1975-03-12', '1234567', '東京都中央区1-2-3', 'ハイツ201', '様方', "
        "'03-9999-0000', '045-123-4567', '080-1111-2222', '昼', 'ichiro@example.jp', 1234567, 800, 0, 1234, 150, 20240501, 2, "
        "9, '1', '2', 1)",
        "INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_USE_PUR, GLS_INT_CD, "
        "GLS_NAKED_SIGHT_1, GLS_NAKED_SIGHT_2, GLS_NAKED_SIGHT_3, GLS_REMARKS, GLS_LENS_COLR1, GLS_LENS_COLR2, GLS_LENS_NODO1, "
        "GLS_LENS_NODO2, GLS_LENS_NODO_UD1, GLS_LENS_NODO_UD2) VALUES ('001', 125, 2, '2024-04-01', 3, '12', 0.7, 1.2, 0, "
        "'遠近両用を検討', '', 'BR', 0, 15, 0, 0)",
        "INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_REMARKS) VALUES ('001', 125, 1, "
        "'2020-01-01', '古い検眼')",
        "INSERT INTO CGLASBS (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_EXAM_DT, GLS_REMARKS) VALUES ('002', 125, 9, "
        "'2025-01-01', '他店の検眼')",
        "INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_SIGHT_1, GLS_SIGHT_2, GLS_SIGHT_3, "
        "GLS_S_1, GLS_S_2, GLS_C_1, GLS_C_2, GLS_AX_1, GLS_AX_2, GLS_ADD_1, GLS_ADD_2, GLS_P1_1, GLS_P1_2, GLS_B1_1, GLS_B1_2, "
        "GLS_HEN1_1, GLS_HEN1_2, GLS_P_WAY1_1, GLS_P_WAY1_2, GLS_PD_1, GLS_PD_2, GLS_NPD_1, GLS_NPD_2, GLS_EYE_POINT_1, "
        "GLS_EYE_POINT_2) VALUES ('001', 125, 2, 1, 1.2, 1, 1.5, -2.5, 0, -0.75, 0, 180, 0, 2, 0, 0.5, 0, 90, 0, 2.5, 0, 6, 9, "
        "32.5, 32, 30, 0, 20, -2)",
        "INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1, GLS_S_2) VALUES ('001', 125, 2, 2, "
        "1.5, 0.25)",
        "INSERT INTO CGLASDTL (GLS_STORE_NO, GLS_UNIQUE_KEY, GLS_HISTORY_NO, GLS_KIND1, GLS_S_1) VALUES ('001', 125, 2, 7, 9.5)",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 1, 2, 1, 9, 1, 'A')",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 1, 2, 2, 9, 2, 'B')",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 1, 2, 3, 9, 3, 'C')",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 1, 2, 4, 9, NULL, 'D')",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 1, 2, 5, 1, NULL, 'FR-100')",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 1, 2, 6, 2, NULL, 'X')",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 1, 2, 7, 2, 1, 'Y')",
        "INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_EXAM_DT, CNT_INT_CD, CNT_DOCTOR_CD, "
        "CNT_NAKED_SIGHT_1, CNT_NAKED_SIGHT_2, CNT_NAKED_SIGHT_3, CNT_VK_1, CNT_HK_1, CNT_VK_2, CNT_HK_2, CNT_REMARKS) VALUES "
        "('001', 125, 3, '2024-03-01', '0012', '5', 1, 0.8, 0, 7.8, 7.7, 7.9, 7.7, 'ハード希望')",
        "INSERT INTO CCNTDTL (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_KIND1, CNT_SIGHT_1, CNT_SIGHT_2, CNT_SIGHT_3, "
        "CNT_BC_1, CNT_BC_2, CNT_P_1, CNT_P_2, CNT_SIZ_1, CNT_SIZ_2, CNT_C_1, CNT_C_2, CNT_AX_1, CNT_AX_2, CNT_ADD_1, CNT_ADD_2) "
        "VALUES ('001', 125, 3, 1, 1.2, 0, 1.5, 8.6, 8.6, -2.25, 0, 14.2, 14, 0.5, -0.75, 180, 0, 0, 1.5)",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 2, 3, 1, 3, 1, 'CL-R')",
        "INSERT INTO CSALE (CSALE_STORE_NO, CSALE_UNIQUE_KEY, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO, CSALE_GOODS_KBN, "
        "CSALE_RL_KBN, CSALE_GOODS_NM) VALUES ('001', 125, 2, 3, 2, 3, 2, 'CL-L')",
    };
    // One statement goes to the database at a time, in array order, so a row that fails is the one
    // being executed and not part of a larger batch.
    for (const char* r : rows) Exec(cn, r);
}

// What printed, by control name (the subreport's controls under their own
// names); hidden controls are not on the page.
QHash<QString, QString> Printed(const Page& page)
{
    // Items are keyed by control name, and a later item with the same name replaces an earlier
    // one. Looking up a name that is not on the page gives an empty string, just like a control
    // printed empty; tests that need to tell the two apart ask contains() first.
    QHash<QString, QString> texts;
    for (const PageItem& it : page.Items) texts.insert(it.Name, it.Text);
    return texts;
}

// Holds the surroundings of a print for the length of one test: settings pointing at the test
// database, the fixture rows, a stopped clock, recorded messages, and hooks that catch the print
// job and answer the print dialog. The hooks keep a pointer to this object, so it has to stay
// where it was made and outlive the prints. The database is handed in and must outlive it as well.
struct Shop {
    // The company code chooses the slips: "000001" gives the standard ones, "000008" the company's
    // own reports, and "000004" the standard slip with the amounts printed in white. Tests may
    // change it later through settings, since missingReceptionPrintsOneClearedSlipAndFails
    // switches it between prints of one Shop.
    explicit Shop(ShopTest::TestDb& db, const QString& kigyo = QStringLiteral("000001"))
        : settings(db.connectionString(), {}, QStringLiteral("1"), kigyo)
    {
        LoadShop(db.connection());
        // Slips without a handed date print today's, so the clock is stopped: 2026, 12 and 15
        // appear in the visit date fields, and the files printed to a folder carry
        // 20261215-100000. With a running clock neither could be compared.
        Common::Clock::Set(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        // Takes the place of the printer. Pages and printer setup of the latest job replace those
        // of the one before, while the counter goes on rising; returning true reports the job as
        // printed. The hook that was there before is kept so that the destructor can put it back.
        previousHook = SetPrintHook([this](const QList<Page>& pages, const PrinterSetup& setup) {
            printed = pages;
            printedSetup = setup;
            ++jobs;
            return true;
        });
        // The answer is read when the dialog would open, not when the hook is set, so a test can
        // change answerDialog between two prints.
        previousDialog = SetPrintDialogHook([this](PrinterSetup&) { return answerDialog; });
    }
    // Both hooks and the clock are process-wide and the hooks point into this object. Leaving them
    // in place would let the next test's print write into a destroyed Shop, so the earlier hooks
    // return and the clock runs again.
    ~Shop()
    {
        SetPrintHook(previousHook);
        SetPrintDialogHook(previousDialog);
        Common::Clock::Reset();
    }
    ShopTest::TestSettings settings;
    // Being constructed is enough for it to receive the messages; it is not passed to the service
    // anywhere. Codes() then lists them in the order shown, which is how tests prove that one box
    // came and no second.
    Platform::ScriptedMessageService msgs;
    // Pages of the latest job, kept until another job replaces them. A test that expects nothing
    // to print has to look at jobs, or clear this list first, because the pages of an earlier
    // print would still be here.
    QList<Page> printed;
    PrinterSetup printedSetup;
    int jobs = 0;
    // True lets the preview's print go ahead, false stands for a user who cancels the print
    // dialog.
    bool answerDialog = true;
    PrintHook previousHook;
    PrintDialogHook previousDialog;
};

// A service set up for a slip of a kind.
void Setup(VisitSlipC1& s, qint16 denp, qint16 kidou, qint16 syori, double key = 0)
{
    // With kidou 1 the slip is for a visitor, and syori tells where the data comes from: 1 the
    // reception row, 2 the customer record found by key. With kidou 2 and syori 0 a blank form is
    // printed. A reception needs no key, hence the default of 0.
    s.KidouKbnL(kidou);
    s.SyoriKbnL(syori);
    // Asking for a barcode makes the number compulsory: without one the checks stop with 30009. A
    // test that empties the number therefore turns the barcode off as well.
    s.BarcodeKbnL(1);
    s.QNumberL(kReception);
    s.DenpKbnL(denp);
    // Handed over without its leading zeros on purpose: the slips print (001) and query with
    // '001', which shows that the code is padded to three digits before it is used.
    s.StoreCodeL(QStringLiteral("1"));
    s.UserUQKeyL(key);
    s.OutNumberL(1);
    s.OutKbnL(1);
    // 0 prints at once and needs at least one copy, which the line for OutNumberL supplies; 1
    // opens the preview, where the number of copies may be 0. Tests that want the preview override
    // both after calling this.
    s.PrintKbnL(0);
}

// Shows that the text survives into a PDF as real characters and not as drawn shapes: the pages
// are written to a temporary file and pdftotext reads them back to standard output. The result is
// empty when the PDF cannot be written or the tool gives nothing, and the caller's comparisons
// then fail. The folder goes away on return, so the text must be read before that.
QString PdfText(const QList<Page>& pages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    if (!WritePdf(pages, pdf)) return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Blocks until the tool ends, at most 30 seconds, because reading the output of a process that
    // is still running could return only part of it.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the bars as a scanner would: the page is rendered to a picture, zbarimg decodes it, and
// the digits come back. This catches bars that do not match the number field beside them, which a
// look at the page items alone would miss. With a name in shot, a smaller picture is also kept for
// people to look at.
QString Barcode(const Page& page, const QString& shot = {})
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("slip.png"));
    const QImage img = RenderImage(page, 300);
    img.save(png);
    // Callers pass a name for the SQLite rows only, so that a run on the second engine does not
    // write over the same picture. Saving comes before the search for zbarimg, so the pictures are
    // made even on a machine without it.
    if (!shot.isEmpty()) {
        QDir().mkpath(QStringLiteral("/work/shots/visit"));
        RenderImage(page, 110).save(QStringLiteral("/work/shots/visit/") + shot + QStringLiteral(".png"));
    }
    // The text given back differs from any slip number, so a comparison fails with the reason in
    // its output instead of with an empty string.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) return QStringLiteral("(no zbarimg)");
    QProcess p;
    // --raw leaves out the barcode type that zbarimg otherwise puts before the data, and -q its
    // statistics; after trimming the line end, the digits alone remain to be compared.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Presses a tool of the preview as soon as it shows.
void PressInPreview(VisitSlipC1& s, const QString& caption, int key = 0)
{
    // The callback runs while the service is still on its way to the output, before a viewer
    // exists. A zero timer postpones the press until an event loop runs, which is the one of the
    // modal preview; pressing directly here would find no viewer. Caption and key are captured by
    // value because the press happens after this function has returned.
    s.BeforeOutput = [caption, key](VisitSlipReport&) {
        QTimer::singleShot(0, [caption, key] {
            auto* viewer = qobject_cast<ReportViewer*>(QApplication::activeModalWidget());
            // When the modal window is something other than the report viewer, nothing is pressed,
            // so a tool is not looked up in the wrong window.
            if (!viewer) return;
            // The close row is used to keep a picture of the preview, taken before the press
            // because the viewer is gone afterwards.
            if (caption == QStringLiteral("終了(&C)")) {
                QDir().mkpath(QStringLiteral("/work/shots/visit"));
                viewer->grab().save(QStringLiteral("/work/shots/visit/preview.png"));
            }
            // A key wins over a caption: the F12 case passes an empty caption and the key, the
            // others a caption and 0.
            if (key) QTest::keyClick(viewer, static_cast<Qt::Key>(key));
            else viewer->PressTool(caption);
        });
    };
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with the one of the same
// name ending in _data, which supplies its rows. Most tests take one row per database engine, so
// the same expectations hold SQL for both engines to one result. Each test builds its own
// database, Shop and service, so no test relies on what another left behind.
class tst_VisitSlip : public QObject {
    Q_OBJECT

private slots:
    // The parameter checks refuse the print before a slip exists, so these rows name no engine and
    // the test opens no database.
    void checksStopAtTheFirstFailure_data();
    void checksStopAtTheFirstFailure();
    // The rows come from the shared helper, one for each engine. Tests that vary something besides
    // the engine have a data function of their own, which crosses the engines with their cases.
    void glassesSlipOfAReception_data() { ShopTest::addEngineRows(); }
    void glassesSlipOfAReception();
    void glassesSlipOfACustomer_data() { ShopTest::addEngineRows(); }
    void glassesSlipOfACustomer();
    void demoShopPrintsTheFreeItems_data() { ShopTest::addEngineRows(); }
    void demoShopPrintsTheFreeItems();
    void blankSlips_data() { ShopTest::addEngineRows(); }
    void blankSlips();
    void contactLensSlipOfACustomer_data() { ShopTest::addEngineRows(); }
    void contactLensSlipOfACustomer();
    void contactLensSlipOfAReception_data() { ShopTest::addEngineRows(); }
    void contactLensSlipOfAReception();
    void companySlips_data() { ShopTest::addEngineRows(); }
    void companySlips();
    void previewToolsAnswerPrintOut_data() { ShopTest::addEngineRows(); }
    void previewToolsAnswerPrintOut();
    void slipNumberServesOneBarcode_data() { ShopTest::addEngineRows(); }
    void slipNumberServesOneBarcode();
    void receptionNumberIsNeverPartOfTheStatement_data() { ShopTest::addEngineRows(); }
    void receptionNumberIsNeverPartOfTheStatement();
    void missingReceptionPrintsOneClearedSlipAndFails_data() { ShopTest::addEngineRows(); }
    void missingReceptionPrintsOneClearedSlipAndFails();
    void contactLensBlockNeedsLensKinds_data();
    void contactLensBlockNeedsLensKinds();
    void glassesBlockStopsAfterTheFrameWithoutLensKinds_data() { ShopTest::addEngineRows(); }
    void glassesBlockStopsAfterTheFrameWithoutLensKinds();
    void visitorAndConnectionServeOnePrint_data() { ShopTest::addEngineRows(); }
    void visitorAndConnectionServeOnePrint();
    void failedSubreportLeavesTheSlipDone_data();
    void failedSubreportLeavesTheSlipDone();
    void longCustomerKeysReachTheReaderWhole_data() { ShopTest::addEngineRows(); }
    void longCustomerKeysReachTheReaderWhole();
    void bandFollowsCompanyCodeAndParameters_data() { ShopTest::addEngineRows(); }
    void bandFollowsCompanyCodeAndParameters();
    void failedOptionListLeavesTheOtherGrids_data() { ShopTest::addEngineRows(); }
    void failedOptionListLeavesTheOtherGrids();
    void unreadablePlacementFileFailsTheCompanySlip_data() { ShopTest::addEngineRows(); }
    void unreadablePlacementFileFailsTheCompanySlip();
    void receptionWithoutBirthDate_data() { ShopTest::addEngineRows(); }
    void receptionWithoutBirthDate();
    void slipsPrintedToAFolderKeepTheirFiles_data() { ShopTest::addEngineRows(); }
    void slipsPrintedToAFolderKeepTheirFiles();
    void unreachableDatabaseFailsThePrint_data() { ShopTest::addEngineRows(); }
    void unreachableDatabaseFailsThePrint();
    void failedPrinterFailsThePrint_data() { ShopTest::addEngineRows(); }
    void failedPrinterFailsThePrint();
    // Has no data function and so runs once: it works on slip objects directly, without a database
    // or a print.
    void contactLensPassesRewriteTheirColumns();
    void missingMasterReaderEndsTheFillQuietly_data();
    void missingMasterReaderEndsTheFillQuietly();
    void customerReaderMadeByName_data() { ShopTest::addEngineRows(); }
    void customerReaderMadeByName();
    void componentsThatCannotBeMade_data();
    void componentsThatCannotBeMade();
};

namespace {

// A contact-lens slip whose cells a test fills as the fill steps would.
template <class Slip>
struct FilledSlip : Slip {
    using Slip::SetText;
};

} // namespace

// The public passes of the contact-lens slips rewrite their own column only,
// every row and eye of it; the slip answers the reception number it was
// given.
void tst_VisitSlip::contactLensPassesRewriteTheirColumns()
{
    // A generic lambda lets the standard and the company's slip, which are different types, go
    // through the same table. QCOMPARE returns from the lambda and not from the test when it
    // fails, so a fault in the standard slip does not keep the company's from being checked.
    auto check = [](auto& slip) {
        SlipParameters p;
        p.QNumberL = kReception;
        slip.SetParameters(p);
        QCOMPARE(slip.QNumberG(), kReception);
        // The two digits of a cell are its row and its eye. Powers get a sign, so "1.5" becomes
        // "+1.50", and a zero power prints as "+ 0.00"; an empty one stays empty. Cylinder, axis
        // and addition print nothing for zero, and the cylinder has no plus sign: "0.5" gives
        // "0.50". The axis is a whole number, "90.4" giving "90". The size cell is in the table
        // because no pass may touch it: "14" stays "14", not "14.00".
        const struct { const char* cell; const char* text; const char* printed; } cells[] = {
            {"Fld_P_11", "0", "+ 0.00"}, {"Fld_P_42", "1.5", "+1.50"}, {"Fld_P_22", "", ""},
            {"Fld_C_21", "0", ""},       {"Fld_C_32", "-0.75", "-0.75"}, {"Fld_C_41", "0.5", "0.50"},
            {"Fld_AX_11", "180", "180"}, {"Fld_AX_22", "0", ""},       {"Fld_AX_42", "90.4", "90"},
            {"Fld_ADD_12", "2", "2.00"}, {"Fld_ADD_41", "0.00", ""},   {"Fld_SIZ_11", "14", "14"},
        };
        // The cells are filled before the first pass and compared after the last. A pass that
        // strayed into another's column would then leave a wrong text there, which checking after
        // each pass could miss.
        for (const auto& c : cells) slip.SetText(QString::fromLatin1(c.cell), QString::fromUtf8(c.text));
        slip.prsPhen();
        slip.prsChen();
        slip.prsAXhen();
        slip.prsADDhen();
        for (const auto& c : cells) QCOMPARE(slip.Text(QString::fromLatin1(c.cell)), QString::fromUtf8(c.printed));
    };
    FilledSlip<VisitSlipR2> standard;
    check(standard);
    FilledSlip<VisitSlipR5> company;
    check(company);
}

// Crosses the engines with the two slip kinds. The last column names a field filled by a name
// look-up, the one that has to stay empty once the reader is gone.
void tst_VisitSlip::missingMasterReaderEndsTheFillQuietly_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("denp");
    QTest::addColumn<QString>("named");
    for (const QString& engine : ShopTest::engines()) {
        QTest::addRow("%s:glasses", qPrintable(engine)) << engine << 1 << QStringLiteral("Fld_INT_CD_NM");
        QTest::addRow("%s:contact lenses", qPrintable(engine)) << engine << 2 << QStringLiteral("Fld_INT_CD_NM");
    }
}

// The item master's reader cannot be made: the start says so (30002), the
// examination block stops at its first name look-up, and the slip still
// prints, of both kinds, instead of ending the program.
void tst_VisitSlip::missingMasterReaderEndsTheFillQuietly()
{
    QFETCH(int, denp);
    QFETCH(QString, named);
    SHOP_TEST_DB(db);
    Shop shop(*db);
    const QString progId = QStringLiteral("MasterLib.MasterLibC6");
    // The complete entry, type and creator, is taken before it is replaced: the replacement calls
    // its creator for later requests, and the guard below registers it again.
    const Outside::Factory::Entry kept = Outside::Factory::Find(progId);
    // The slip's own reader, made first at its start, cannot be made; the
    // subreport's readers are made as usual.
    int made = 0;
    Outside::Factory::Put(progId, {kept.type, [&]() -> std::shared_ptr<void> {
                                       // The counter is compared before it is raised, so the first
                                       // request throws and the second and later ones go to the
                                       // real creator. This separates the slip's own reader from
                                       // those of the band, which ask for the same name.
                                       if (made++ == 0)
                                           throw Platform::ComError(429, QStringLiteral("cannot create"), progId);
                                       return kept.create();
                                   }});
    // A failing QCOMPARE leaves the function at once, so the restoring has to hang on scope exit.
    // Otherwise the replaced creator, which refers to local variables of this test, would stay
    // registered for the tests after it.
    const auto restore = qScopeGuard([&] { Outside::Factory::Put(progId, kept); });
    VisitSlipC1 s;
    Setup(s, qint16(denp), 1, 2, 125);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(shop.msgs.Codes(), QStringList{"30002"});
    QCOMPARE(shop.printed.size(), 1);
    const auto t = Printed(shop.printed.value(0));
    // The kana name comes from the customer's record and proves that the header was filled; the
    // field named by the row comes from the code list and must be empty. Together they place the
    // stop inside the examination block.
    QCOMPARE(t.value(QStringLiteral("Fld_KANA_MEI")), QStringLiteral("ｽｽﾞｷ ｲﾁﾛｳ"));
    QCOMPARE(t.value(named), QString());
}

// The slip's customer reader is made by its name, so that what answers to
// the name reads the customer; one that cannot be made shows no box of
// its own.
void tst_VisitSlip::customerReaderMadeByName()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    const QString progId = QStringLiteral("CustLookup.CustLookupC1");
    {
        // The inner block ends the counting registration before the failing one is made for the
        // same name, so the two do not overlap. The reader still has its real type, and the count
        // of 1 shows both that the slip asks the factory for it and that one print makes it once.
        int made = 0;
        Outside::ScopedRegistration<CustLookupLib::CustLookupC1> counted(progId, [&] {
            ++made;
            return std::make_shared<CustLookupLib::CustLookupC1>();
        });
        VisitSlipC1 s;
        Setup(s, 1, 1, 2, 125);
        QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
        QCOMPARE(made, 1);
        QCOMPARE(shop.printed.size(), 1);
        QCOMPARE(Printed(shop.printed.value(0)).value(QStringLiteral("Fld_KANA_MEI")), QStringLiteral("ｽｽﾞｷ ｲﾁﾛｳ"));
    }
    // Pages and messages of the successful print are dropped, so that the empty message list
    // checked at the end speaks for the failing print alone.
    shop.printed.clear();
    shop.msgs.Clear();
    Outside::ScopedRegistration<CustLookupLib::CustLookupC1> failing(
        progId, []() -> std::shared_ptr<CustLookupLib::CustLookupC1> {
            throw Platform::ComError(429, QStringLiteral("cannot create"), QStringLiteral("CustLookup.CustLookupC1"));
        });
    VisitSlipC1 s;
    Setup(s, 1, 1, 2, 125);
    // The fetch's customer step ends with the error, which reaches the
    // caller; no box of the slip's own comes before it.
    bool raised = false;
    // The test is about the error reaching the caller and not about its type, so whatever is
    // thrown counts. componentsThatCannotBeMade looks at number, source and text of such errors.
    try {
        s.RaitenDenpyoPRINT();
    } catch (...) {
        raised = true;
    }
    QVERIFY(raised);
    QVERIFY(shop.msgs.Codes().isEmpty());
}

void tst_VisitSlip::checksStopAtTheFirstFailure_data()
{
    QTest::addColumn<int>("kidou");
    QTest::addColumn<int>("syori");
    QTest::addColumn<int>("barcode");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("denp");
    QTest::addColumn<QString>("store");
    QTest::addColumn<double>("key");
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("outKbn");
    QTest::addColumn<int>("printKbn");
    QTest::addColumn<QString>("code");
    // Here the parameters are wrong in several ways at once, yet the answer is 30008, the first
    // check's code. The rows below are set so that the earlier checks pass and the named one
    // fails, which pins the order: moving a check would make one of them report another code.
    QTest::newRow("nothing set") << 0 << 0 << 0 << QString() << 0 << QString() << 0.0 << 0 << 0 << 0 << "30008";
    QTest::newRow("processing kind") << 1 << 3 << 0 << "1" << 1 << "001" << 1.0 << 1 << 1 << 0 << "30009";
    // Two different faults share code 30009: a processing kind of 3 in the row above and, here, a
    // barcode asked for without a number.
    QTest::newRow("barcode without number") << 2 << 0 << 1 << QString() << 1 << "001" << 0.0 << 1 << 1 << 0 << "30009";
    QTest::newRow("slip kind") << 2 << 0 << 0 << QString() << 3 << "001" << 0.0 << 1 << 1 << 0 << "30010";
    QTest::newRow("store 0") << 2 << 0 << 0 << QString() << 1 << "0" << 0.0 << 1 << 1 << 0 << "30011";
    QTest::newRow("store empty") << 2 << 0 << 0 << QString() << 1 << QString() << 0.0 << 1 << 1 << 0 << "30011";
    // Even a blank form is refused with 30012 when the processing kind says customer and the key
    // is 0; the key check goes by syori and not by kidou.
    QTest::newRow("blank slip, customer kind, no key") << 2 << 2 << 0 << QString() << 1 << "001" << 0.0 << 1 << 1 << 0 << "30012";
    // The copies are 0 both here and in the last row, but the print kind differs: 0 gives 30013
    // and 2 gives 30015. The codes are told apart by the print kind, and the output kind is
    // checked between them, with 30014.
    QTest::newRow("no copies at once") << 2 << 0 << 0 << QString() << 1 << "001" << 0.0 << 0 << 1 << 0 << "30013";
    QTest::newRow("output kind") << 2 << 0 << 0 << QString() << 1 << "001" << 0.0 << 1 << 3 << 0 << "30014";
    QTest::newRow("print kind 2 without copies") << 2 << 0 << 0 << QString() << 1 << "001" << 0.0 << 0 << 1 << 2 << "30015";
}

// Feeds one faulty set of parameters to a fresh service and expects the answer -1 with exactly one
// message. A second code in the list would mean that the checks went on after a failure. The
// message service stands alone here, without a Shop, as no database or printer is reached.
void tst_VisitSlip::checksStopAtTheFirstFailure()
{
    QFETCH(int, kidou);
    QFETCH(int, syori);
    QFETCH(int, barcode);
    QFETCH(QString, number);
    QFETCH(int, denp);
    QFETCH(QString, store);
    QFETCH(double, key);
    QFETCH(int, copies);
    QFETCH(int, outKbn);
    QFETCH(int, printKbn);
    QFETCH(QString, code);
    Platform::ScriptedMessageService msgs;
    VisitSlipC1 s;
    s.KidouKbnL(kidou);
    s.SyoriKbnL(syori);
    s.BarcodeKbnL(barcode);
    s.QNumberL(number);
    s.DenpKbnL(denp);
    s.StoreCodeL(store);
    s.UserUQKeyL(key);
    s.OutNumberL(copies);
    s.OutKbnL(outKbn);
    s.PrintKbnL(printKbn);
    QCOMPARE(s.RaitenDenpyoPRINT(), -1L);
    QCOMPARE(msgs.Codes(), QStringList{code});
    QCOMPARE(msgs.Last().title, QStringLiteral("VisitSlipC1_prf_propchk"));
    // No slip object exists after a refused check, so a caller of LastSlip() has to be ready for
    // null in that case.
    QVERIFY(!s.LastSlip());
}

void tst_VisitSlip::glassesSlipOfAReception()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    VisitSlipC1 s;
    Setup(s, 1, 1, 1);
    s.KANJI(QStringLiteral("別人"));  // read only for a registered customer
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(shop.jobs, 1);
    QCOMPARE(shop.printed.size(), 1);
    // PRINT_OUT tells what the user did in the preview; a slip printed at once leaves it at 0,
    // although a job went out. The return value is the one that reports success here.
    QCOMPARE(s.PRINT_OUT(), qint16(0));
    QCOMPARE(shop.msgs.Count(), 0);
    const auto t = Printed(shop.printed[0]);
    // Several texts show a conversion. The birth date 1980/05/12 prints in the era calendar, 1980
    // being year 55 of 昭和. Blanks around the kana name are cut off. The first caption loses its
    // outer blanks and is then cut to eight characters, so its ninth, す, is gone, and the option
    // caption チラシ広告 is cut to two. Fields without data, the postcode and the examination date,
    // print as an empty form to fill in by hand.
    const QList<QPair<QString, QString>> expected = {
        {"Fld_KANA_MEI", "ﾀﾅｶ ﾊﾅｺ"},
        {"Fld_CUSTOM_MEI", "田中 花子"},
        {"Fld_CUSTOM_NO", "0000777"},
        {"Fld_STORE_NM_CD", "本店  (001)"},
        {"Fld_BIRTH_MD", "昭和 55年 05月 12日"},
        {"Fld_HOME_TEL", "03-1111-2222"},
        {"Fld_CONNECT_TEL", "045-555-6666"},
        {"Fld_CONNECT_CMT", "夜間のみ"},
        {"Fld_MAILNO", "    -"},
        {"Fld_VISIT_YY", "2026"},
        {"Fld_VISIT_MM", "12"},
        {"Fld_VISIT_DD", "15"},
        {"Fld_EXAM_DT", "      年    月    日"},
        {"Fld_ZKIND1", "処方値"},
        {"Fld_NKIND2", "完全矯正値"},
        {"Fld_INQ_NO", kReception},
        {"Fld_ASTA_SAI", "****"},  // repeat struck out: a new visitor
        {"Fld_ASTA_W", "***"},     // 女 struck out: male
        // The band: captions from the definitions, no customer values.
        {"Fld_H_ITEM_NO_13", "来店回数の合計で"},
        {"Fld_H_ITEM_NO_14", "度数差"},
        {"Fld_H_ITEM_NO11", "購入の動機"},
        {"Fld_H_ITEM_NO11_01", "チラ"},
        {"Fld_H_ITEM_NO11_02", "紹介"},
        {"Fld_UMEISAI_01", "レンズ"},
        {"Fld_UMEISAI_02", "フレーム"},
        {"Fld_UMEISAI_09", "小　計"},
        {"Fld_UMEISAI_12", "内　金"},
        {"Fld_UMEISAI_13", "未入金"},
    };
    // The presence check comes first: a control that is not on the page would otherwise look like
    // an empty text, and the failure output gives the field's name.
    for (const auto& [name, text] : expected) {
        QVERIFY2(t.contains(name), qPrintable(name));
        QCOMPARE(t.value(name), text);
    }
    // Of each pair of strike-out marks, one is on the page and the other hidden. Item 29 has no
    // definition row in the fixture, so its caption is not on the page either.
    for (const char* hidden : {"Fld_ASTA_SIN", "Fld_ASTA_M", "Fld_VISIT_DT", "Fld_H_ITEM_NO29"})
        QVERIFY2(!t.contains(QString::fromLatin1(hidden)), hidden);
    // The band belongs to a customer's attributes, and a reception has no customer record to take
    // them from: the captions print and the values stay empty.
    for (const char* empty : {"Fld_H_ITEM_13", "Fld_H_ITEM_11_12", "Fld_CUBS_GL_AMT_SUM", "Fld_SPH_11", "Fld_EMAIL"})
        QCOMPARE(t.value(QString::fromLatin1(empty)), QString());
    // The reception is the first thing the slip reads; the text is compared whole, including the
    // semicolon and the blank after it.
    QCOMPARE(s.LastSlip()->Statements().first(),
             QStringLiteral("SELECT * FROM URECEPT WHERE RC_INQ_NO = '1234567890123'; "));
    // The decoded bars must give the reception number, not just the number field printed with
    // them. The picture for people to look at is kept for one engine.
    QCOMPARE(Barcode(shop.printed[0], db->engineName() == QLatin1String("sqlite") ? QStringLiteral("glasses-reception") : QString()),
             kReception);
    const QString pdf = PdfText(shop.printed);
    for (const char* text : {"田中 花子", "お客様", "来店伝票", "昭和 55年 05月 12日", "(001)", "お買上明細"})
        QVERIFY2(pdf.contains(QString::fromUtf8(text)), text);
    QCOMPARE(shop.printedSetup.Orientation, 2);
    QCOMPARE(shop.printedSetup.Copies, 1);
}

// The demo shop prints a customer's free items with their values (its
// parameter 5020 is 1): ﾀﾅｶ ｲﾁﾛｳ's points, last check date and eyesight.
void tst_VisitSlip::demoShopPrintsTheFreeItems()
{
    QFETCH(QString, engine);
    auto db = ShopTest::TestDb::forEngine(engine, true);
    // A null database means that the row's engine has no server to run on. The row is skipped, so
    // that a machine without PostgreSQL still gets the results of the other engine.
    if (!db) QSKIP("SHOP_TEST_PG is not set: no PostgreSQL server for this row");
    ShopTest::TestSettings settings(db->connectionString(), {}, QStringLiteral("1"), QStringLiteral("000001"));
    Platform::ScriptedMessageService msgs;
    // Shop is not used here, because it would insert its fixture rows into a database that already
    // holds the demo data. Settings, messages and print capture are therefore made one by one. The
    // clock keeps running, which is fine since none of the fields compared shows today's date.
    ShopTest::PrintCapture printed;
    VisitSlipC1 s;
    Setup(s, 1, 1, 2, 900001);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(msgs.Codes(), QStringList());
    QCOMPARE(printed.jobs.size(), 1);
    const auto t = Printed(printed.jobs.value(0).value(0));
    const QList<QPair<QString, QString>> expected = {
        {"Fld_H_ITEM_NO_13", "累計ポイント"}, {"Fld_H_ITEM_13", "1,200"},
        {"Fld_H_ITEM_NO_14", "最終点検日"},   {"Fld_H_ITEM_14", "2026年11月02日"},
        {"Fld_H_ITEM_NO_15", "視力（両眼）"}, {"Fld_H_ITEM_15", "1.20"},
    };
    for (const auto& [field, text] : expected)
        QCOMPARE(t.value(field), text);
}

// Prints the registered customer with some values handed over by the caller, and compares nearly
// every block of the slip: header, latest examination, sales lines, prescription rows and
// attribute band. The handed values are checked for their precedence over the record, the rest for
// how database values turn into printed text.
void tst_VisitSlip::glassesSlipOfACustomer()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    VisitSlipC1 s;
    Setup(s, 1, 1, 2, 125);
    // A handed date takes the place of the clock's: the slip prints 2024, 05 and 01, not the 2026
    // of the fixture clock.
    s.OutDate(QStringLiteral("2024/05/01"));
    s.HOME_TEL(QStringLiteral("  "));          // blank: the record's phone stays
    s.RENRAKUBIKOU(QStringLiteral(" 午前 "));  // printed as handed
    // The record says 2. The handed 1 strikes out 女, as it does for the reception whose row holds
    // 1.
    s.SEX(1);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(shop.msgs.Codes(), QStringList());
    const auto t = Printed(shop.printed.value(0));
    // Worked from the fixture: free value 20240501 prints as a date, because item 15 is defined
    // with kind 5, and 150 prints as "1.50" for kind 4. Purchase flag 12 holds '1' and prints a
    // mark, while flag 2 holds '2' and prints nothing. Of the two tint degrees, 0 and 15, the one
    // that is not zero is shown. Base directions 6 and 9 print as IN and DN. Distances have one
    // decimal, so 32 becomes "32.0", and a zero near distance prints empty.
    const QList<QPair<QString, QString>> expected = {
        {"Fld_KANA_MEI", "ｽｽﾞｷ ｲﾁﾛｳ"},
        {"Fld_CUSTOM_MEI", "鈴木 一郎"},
        {"Fld_CUSTOM_NO", "0000125"},
        {"Fld_STORE_NM_CD", "本店  (001)"},
        {"Fld_BIRTH_MD", "昭和 50年 03月 12日"},
        {"Fld_HOME_TEL", "03-9999-0000"},
        {"Fld_CONNECT_TEL", "045-123-4567"},
        {"Fld_CONNECT_CMT", " 午前 "},
        {"Fld_MAILNO", "123-4567"},
        {"Fld_ADDRESS1", "東京都中央区1-2-3"},
        {"Fld_ADDRESS2", "ハイツ201"},
        {"Fld_KATAGAKI", "様方"},
        {"Fld_EMAIL", "ichiro@example.jp"},
        {"Fld_VISIT_YY", "2024"},
        {"Fld_VISIT_MM", "05"},
        {"Fld_VISIT_DD", "01"},
        {"Fld_ASTA_W", "***"},    // the handed sex (male) wins over the record's
        {"Fld_ASTA_SIN", "****"},  // new struck out: a repeat visit
        // Latest examination of this store.
        {"Fld_EXAM_DT", "2024年04月01日"},
        {"Fld_INT_CD_NM", "山田眼科"},
        {"Fld_USE_PUR_NM", "遠近両用"},
        {"Fld_NAKED_SIGHT1", "0.70"},
        {"Fld_NAKED_SIGHT2", "1.20"},
        {"Fld_NAKED_SIGHT3", ""},
        {"Fld_CNT_REMARKS", "遠近両用を検討"},
        {"Fld_LENS_COLR", "BR"},
        {"Fld_NODO", "15"},
        {"Fld_NODO_UD", ""},
        {"Fld_SPEC_1", "A C D "},
        {"Fld_SPEC_2", "B C D "},
        {"fld_FRAME_NM", "FR-100"},
        {"Fld_LENS1_NM", "Y"},
        {"Fld_LENS2_NM", "X"},
        {"Fld_SIGHT_11", "1.20"},
        {"Fld_SIGHT_12", "1.00"},
        {"Fld_SIGHT_13", "1.50"},
        {"Fld_SPH_11", "-2.50"},
        {"Fld_SPH_12", "+ 0.00"},
        {"Fld_SPH_21", "+1.50"},
        {"Fld_SPH_22", "+0.25"},
        {"Fld_SPH_31", ""},
        {"Fld_CYL_11", "-0.75"},
        {"Fld_CYL_12", ""},
        {"Fld_AX_11", "180"},
        {"Fld_AX_12", ""},
        {"Fld_ADD_11", "2.00"},
        {"Fld_P_11", "0.50"},
        {"Fld_B_11", "90"},
        {"Fld_HEN_11", "2.50"},
        {"Fld_P_WAY_11", "IN"},
        {"Fld_P_WAY_12", "DN"},
        {"Fld_PD_11", "32.5"},
        {"Fld_PD_12", "32.0"},
        {"Fld_NPD_11", "30.0"},
        {"Fld_NPD_12", ""},
        {"Fld_EYE_POINT_11", "20.0"},
        {"Fld_EYE_POINT_12", "-2.0"},
        // The band with the customer's values.
        {"Fld_H_ITEM_13", "1,234"},
        {"Fld_H_ITEM_14", "1.50"},
        {"Fld_H_ITEM_15", "2024年05月01日"},
        {"Fld_H_ITEM_16", "メガネ"},
        {"Fld_H_ITEM_17", "9"},  // a value prints by its kind, in use or not
        {"Fld_H_ITEM_11_12", "1"},
        {"Fld_H_ITEM_11_02", ""},
        {"Fld_H_ITEM_31_03", "1"},
        {"Fld_H_ITEM_NO31", "趣味"},
        {"Fld_H_ITEM_NO31_01", "読書"},
        {"Fld_CUBS_GL_AMT_SUM", "\\1,234,567"},
        {"Fld_CUBS_CL_AMT_SUM", "\\800"},
        {"Fld_CUBS_OTH_AMT_SUM", ""},
    };
    for (const auto& [name, text] : expected) {
        QVERIFY2(t.contains(name), qPrintable(name));
        QCOMPARE(t.value(name), text);
    }
    // With a birth date printed in its era, the row of era letters to circle by hand is not on the
    // page; blankSlips expects it on the empty form.
    QVERIFY(!t.contains(QStringLiteral("GENGO1")));
    QVERIFY(!t.contains(QStringLiteral("Fld_ASTA_M")));
    const QStringList& st = s.LastSlip()->Statements();
    // The newest examination is chosen by date within the slip's own store and customer. History 9
    // of store 002 is later but belongs to another store, and history 1 is older, so the
    // statements that follow use history 2.
    QVERIFY(st.contains(QStringLiteral("SELECT TOP 1 GLS_HISTORY_NO FROM CGLASBS WHERE GLS_STORE_NO = '001' AND GLS_UNIQUE_KEY = 125 "
                                       "ORDER BY GLS_EXAM_DT DESC")));
    // The glasses slip looks for lenses in kinds 002 and 003 only. 009, the special-order category
    // of parameter 1180, is left out, as its lines already print in the two special-order fields;
    // the contact-lens slip keeps 009 in its list.
    QVERIFY(st.contains(QStringLiteral("SELECT CSALE_GOODS_NM FROM CSALE WHERE CSALE_STORE_NO = '001' AND CSALE_KIND = 1 AND "
                                       "CSALE_UNIQUE_KEY = 125 AND CSALE_HISTORY_NO = 2 AND CSALE_GOODS_KBN IN (002,003) AND "
                                       "CSALE_RL_KBN is Null ")));
    QCOMPARE(Barcode(shop.printed[0], db->engineName() == QLatin1String("sqlite") ? QStringLiteral("glasses-customer") : QString()),
             kReception);
}

// Prints the empty form of both kinds, which customers fill in by hand. It has no number, no
// barcode and no strike-out marks, but it does carry the store, the date captions and the detail
// captions of its kind.
void tst_VisitSlip::blankSlips()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    for (qint16 denp : {1, 2}) {
        VisitSlipC1 s;
        Setup(s, denp, 2, 0);
        // These two belong together: Setup asked for a barcode, and with an empty number the
        // checks would then refuse the print with 30009.
        s.BarcodeKbnL(0);
        s.QNumberL(QString());
        // A visitor's name handed to a blank form must not show up on it; the name field is
        // checked to be empty below.
        s.KANJI(QStringLiteral("使われない"));
        QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
        QCOMPARE(shop.printed.size(), 1);
        const auto t = Printed(shop.printed[0]);
        QCOMPARE(t.value(QStringLiteral("Fld_STORE_NM_CD")), QStringLiteral("本店  (001)"));
        QCOMPARE(t.value(QStringLiteral("Fld_MAILNO")), QStringLiteral("    -"));
        QCOMPARE(t.value(QStringLiteral("Fld_BIRTH_MD")), QStringLiteral("      年    月    日"));
        QCOMPARE(t.value(QStringLiteral("Fld_EXAM_DT")), QStringLiteral("      年    月    日"));
        QCOMPARE(t.value(QStringLiteral("Fld_CUSTOM_MEI")), QString());
        QCOMPARE(t.value(QStringLiteral("Fld_nen")), QStringLiteral("年"));
        // Neither the number nor any of the four strike-out marks is on the page, since nothing is
        // known yet about the sex or about earlier visits. The visit date is left for writing too.
        for (const char* hidden : {"Fld_INQ_NO", "Fld_ASTA_M", "Fld_ASTA_W", "Fld_ASTA_SIN", "Fld_ASTA_SAI", "Fld_VISIT_YY",
                                   "Fld_CUSTOM_NO"})
            QVERIFY2(!t.contains(QString::fromLatin1(hidden)), hidden);
        QCOMPARE(t.value(QStringLiteral("Fld_UMEISAI_02")), denp == 1 ? QStringLiteral("フレーム") : QStringLiteral("キット"));
        QCOMPARE(t.value(QStringLiteral("GENGO1")), QStringLiteral("M T"));
        // The decoded text is not compared, as a blank form has no bars. The call is made for the
        // picture it keeps.
        if (db->engineName() == QLatin1String("sqlite")) Barcode(shop.printed[0], denp == 1 ? "glasses-blank" : "contact-blank");
    }
}

// Follows a registered customer's contact-lens slip from its statements to its printed fields. The
// statements are looked at first, so that a wrong history or kind list shows up as the cause
// before the field comparison fails.
void tst_VisitSlip::contactLensSlipOfACustomer()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    VisitSlipC1 s;
    Setup(s, 2, 1, 2, 125);
    // Differs from the record in its last character, which proves that the handed name was printed
    // and not the stored one.
    s.KANJI(QStringLiteral("鈴木 一朗"));
    // The first year of an era is written 元 and not 1; the slip has to read it and print year 01.
    s.BIRTH(QStringLiteral("平成元年01月08日"));  // as the reception hands it over
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    const QStringList& st = s.LastSlip()->Statements();
    // The kinds come from MITEMCD, where 002, 003 and 009 are marked as sold per eye and 001 is
    // not, which gives the list (002,003,009). The second statement finds history 3, and the later
    // ones use it. List elements are compared whole, so the blanks at the end of some texts count.
    const QStringList statements = {
        QStringLiteral("SELECT ITEM_CD FROM MITEMCD WHERE RYOUGAN_KBN = 1"),
        QStringLiteral("SELECT TOP 1 CNT_HISTORY_NO FROM CCNTBS WHERE CNT_STORE_NO = '001' AND CNT_UNIQUE_KEY = 125 ORDER BY CNT_EXAM_DT DESC"),
        QStringLiteral("SELECT CSALE_GOODS_NM FROM CSALE WHERE CSALE_STORE_NO = '001' AND CSALE_KIND = 2 AND CSALE_UNIQUE_KEY = 125 "
                       "AND CSALE_HISTORY_NO = 3 AND CSALE_GOODS_KBN IN (002,003,009) AND (CSALE_RL_KBN = 1 or CSALE_RL_KBN = 3) "),
        QStringLiteral("SELECT CNT_EXAM_DT,CNT_INT_CD,CNT_DOCTOR_CD,CNT_NAKED_SIGHT_1,CNT_NAKED_SIGHT_2,CNT_NAKED_SIGHT_3,"
                       "CNT_VK_1,CNT_HK_1,CNT_VK_2,CNT_HK_2,CNT_REMARKS FROM CCNTBS WHERE CNT_STORE_NO = '001' AND "
                       "CNT_UNIQUE_KEY = 125 AND CNT_HISTORY_NO = 3"),
        QStringLiteral("SELECT * FROM CCNTDTL WHERE CNT_STORE_NO = '001' AND CNT_UNIQUE_KEY = 125 AND CNT_HISTORY_NO = 3 ORDER BY CNT_KIND1 "),
    };
    // On failure the output gives the statement looked for and then the ones that ran, so that a
    // small difference can be found without a debugger.
    for (const QString& text : statements) QVERIFY2(st.contains(text), qPrintable(text + QStringLiteral("\n") + st.join(QLatin1Char('\n'))));
    QCOMPARE(shop.msgs.Codes(), QStringList());
    const auto t = Printed(shop.printed.value(0));
    // The averages are made from the two curvatures of an eye: 7.80 and 7.70 give 7.75, and 7.90
    // and 7.70 give 7.80. A zero power still prints, as "+ 0.00", whereas zero axis, addition and
    // sight stay empty. The fixture has one prescription row, so the second row's power is empty
    // although its caption prints.
    const QList<QPair<QString, QString>> expected = {
        {"Field438", "コンタクト"},
        {"Fld_CUSTOM_MEI", "鈴木 一朗"},
        {"Fld_BIRTH_MD", "平成 01年 01月 08日"},
        {"Fld_VISIT_YY", "2026"},
        {"Fld_ASTA_M", "***"},  // 男 struck out: the record's female
        {"Fld_EXAM_DT", "2024年03月01日"},
        {"Fld_INT_CD_NM", "山田眼科"},
        {"Fld_CLERK_CD_NM", "佐藤医師"},
        {"Fld_NAKED_SIGHT1", "1.00"},
        {"Fld_NAKED_SIGHT2", "0.80"},
        {"Fld_NAKED_SIGHT3", ""},
        {"Fld_VK_1", "7.80"},
        {"Fld_HK_1", "7.70"},
        {"Fld_AVG_1", "7.75"},
        {"Fld_AVG_2", "7.80"},
        {"Fld_CNT_REMARKS", "ハード希望"},
        {"Fld_LENS1_NM", "CL-R"},
        {"Fld_LENS2_NM", "CL-L"},
        {"Fld_ZKIND1", "処方値"},
        {"Fld_NKIND2", "トライアル"},
        {"Fld_SIGHT_11", "1.20"},
        {"Fld_SIGHT_12", ""},
        {"Fld_SIGHT_13", "1.50"},
        {"Fld_BC_11", "8.60"},
        {"Fld_P_11", "-2.25"},
        {"Fld_P_12", "+ 0.00"},
        {"Fld_P_21", ""},
        {"Fld_SIZ_11", "14.20"},
        {"Fld_C_11", "0.50"},
        {"Fld_C_12", "-0.75"},
        {"Fld_AX_11", "180"},
        {"Fld_AX_12", ""},
        {"Fld_ADD_11", ""},
        {"Fld_ADD_12", "1.50"},
        {"Fld_UMEISAI_02", "キット"},
        {"Fld_CUBS_GL_AMT_SUM", "\\1,234,567"},
    };
    for (const auto& [name, text] : expected) {
        QVERIFY2(t.contains(name), qPrintable(name));
        QCOMPARE(t.value(name), text);
    }
    QCOMPARE(Barcode(shop.printed[0], db->engineName() == QLatin1String("sqlite") ? QStringLiteral("contact-customer") : QString()),
             kReception);
}

// The visitor's data must reach the contact-lens slip just as it reaches the glasses slip. There
// is no customer and so no earlier examination, which leaves the examination date as a form; the
// repeat mark is struck out and the new one is not.
void tst_VisitSlip::contactLensSlipOfAReception()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    VisitSlipC1 s;
    Setup(s, 2, 1, 1);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    const auto t = Printed(shop.printed.value(0));
    QCOMPARE(t.value(QStringLiteral("Fld_CUSTOM_MEI")), QStringLiteral("田中 花子"));
    QCOMPARE(t.value(QStringLiteral("Fld_BIRTH_MD")), QStringLiteral("昭和 55年 05月 12日"));
    QCOMPARE(t.value(QStringLiteral("Fld_CONNECT_CMT")), QStringLiteral("夜間のみ"));
    QCOMPARE(t.value(QStringLiteral("Fld_EXAM_DT")), QStringLiteral("      年    月    日"));
    QCOMPARE(t.value(QStringLiteral("Fld_INQ_NO")), kReception);
    QVERIFY(t.contains(QStringLiteral("Fld_ASTA_SAI")));
    QVERIFY(!t.contains(QStringLiteral("Fld_ASTA_SIN")));
    QCOMPARE(Barcode(shop.printed[0], db->engineName() == QLatin1String("sqlite") ? QStringLiteral("contact-reception") : QString()),
             kReception);
}

// Runs the company's two reports, each for a reception and for a customer, with a placement file
// that moves the page. They differ from the standard slips in what they leave off the paper: the
// band, the customer number, the amounts and the store code.
void tst_VisitSlip::companySlips()
{
    SHOP_TEST_DB(db);
    Shop shop(*db, QStringLiteral("000008"));
    QTemporaryDir drive;
    // The placement file is looked for below a drive root, which this variable turns into a
    // temporary folder. It has to be set before a print, and the file closed, since the slip reads
    // it from disk.
    qputenv("SHOP_DRIVE_ROOT", drive.path().toUtf8());
    QDir().mkpath(drive.filePath(QStringLiteral("Mizar/App/Recept")));
    QFile ini(drive.filePath(QStringLiteral("Mizar/App/Recept/Nprinter.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[START_POS]\r\nTOP=720\r\nLEFT=500\r\n");
    ini.close();
    struct Case { qint16 denp, syori; double key; const char* shot; };
    for (const Case c : {Case{1, 1, 0, "glasses-company-reception"}, Case{1, 2, 125, "glasses-company-customer"},
                         Case{2, 1, 0, "contact-company-reception"}, Case{2, 2, 125, "contact-company-customer"}}) {
        VisitSlipC1 s;
        Setup(s, c.denp, 1, c.syori, c.key);
        QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
        const VisitSlipReport* slip = s.LastSlip();
        QCOMPARE(slip->Name, c.denp == 1 ? QStringLiteral("来店伝票（メガネ）") : QStringLiteral("来店伝票（コンタクト）"));
        // 720 and 500 are the TOP and LEFT of the file just written, taken over as they stand.
        QCOMPARE(slip->TopMargin, 720.0);
        QCOMPARE(slip->LeftMargin, 500.0);
        const auto t = Printed(shop.printed.value(0));
        QCOMPARE(t.value(QStringLiteral("Fld_STORE_NM_CD")), QStringLiteral("本店"));
        QVERIFY(!t.contains(QStringLiteral("Fld_H_ITEM_NO_13")));  // no band
        QVERIFY(!t.contains(QStringLiteral("Fld_CUSTOM_NO")));
        QVERIFY(!t.contains(QStringLiteral("Fld_CUBS_GL_AMT_SUM")));
        // The mask is on the page for a reception's slip and not for a customer's.
        QCOMPARE(t.contains(QStringLiteral("bmpMask")), c.syori == 1);
        if (c.syori == 1) {
            QCOMPARE(t.value(QStringLiteral("Fld_CONNECT_TEL")), QStringLiteral("090-3333-4444"));  // the mobile phone
        } else {
            // Address line and care-of name share one field, joined by a full-width blank: ハイツ201
            // and 様方 come out as one text.
            QCOMPARE(t.value(QStringLiteral("Fld_ADDRESS2")), QStringLiteral("ハイツ201　様方"));
            // The glasses slip still writes the care-of line (printed white);
            // the contact-lens slip leaves it empty.
            QCOMPARE(slip->Text(QStringLiteral("Fld_KATAGAKI")), c.denp == 1 ? QStringLiteral("様方") : QString());
            // No phone handed over: the boxes are left to write by hand.
            QCOMPARE(t.value(QStringLiteral("Fld_HOME_TEL")), QStringLiteral("      -      -"));
            QCOMPARE(t.value(QStringLiteral("Fld_CONNECT_TEL")), QStringLiteral("      -      -"));
            // Read from the slip and not from the page: the amount is filled in, though its
            // control is hidden and therefore absent from the printed items, as checked above. A
            // zero amount stays empty.
            QCOMPARE(slip->Text(QStringLiteral("Fld_CUBS_GL_AMT_SUM")), QStringLiteral("\\1,234,567"));
            QCOMPARE(slip->Text(QStringLiteral("Fld_CUBS_OTH_AMT_SUM")), QString());
            QCOMPARE(t.value(c.denp == 1 ? QStringLiteral("Fld_SPH_11") : QStringLiteral("Fld_P_11")),
                     c.denp == 1 ? QStringLiteral("-2.50") : QStringLiteral("-2.25"));
        }
        QCOMPARE(Barcode(shop.printed[0], db->engineName() == QLatin1String("sqlite") ? QString::fromLatin1(c.shot) : QString()),
                 kReception);
    }
    // The environment belongs to the whole process, so the variable is taken away again for the
    // tests that follow.
    qunsetenv("SHOP_DRIVE_ROOT");
}

// Drives the real preview window through its tools and checks what the caller learns. The print
// answers 0 in all four cases; whether paper came out is told by PRINT_OUT, which is 1 only when
// the user printed and confirmed the dialog.
void tst_VisitSlip::previewToolsAnswerPrintOut()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    struct Case { const char* name; QString tool; int key; bool dialog; qint16 printOut; int jobs; };
    // F12 has to do the same as the close tool, so it expects the same result. The last row
    // presses the print tool but cancels the dialog, and must leave neither a job nor a PRINT_OUT
    // of 1.
    const Case cases[] = {
        {"close tool", QStringLiteral("終了(&C)"), 0, true, 0, 0},
        {"F12", QString(), Qt::Key_F12, true, 0, 0},
        {"print tool", QStringLiteral("印刷(&P)..."), 0, true, 1, 1},
        {"print dialog cancelled", QStringLiteral("印刷(&P)..."), 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // One Shop serves the four cases, so the counter restarts for each; otherwise the job of
        // the third case would still be counted in the fourth.
        shop.jobs = 0;
        shop.answerDialog = c.dialog;
        VisitSlipC1 s;
        Setup(s, 1, 1, 1);
        s.PrintKbnL(1);
        s.OutNumberL(0);  // a preview needs no copies
        // Set on the service before the print starts, because RaitenDenpyoPRINT returns only after
        // the modal preview has closed.
        PressInPreview(s, c.tool, c.key);
        QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
        QVERIFY2(s.PRINT_OUT() == c.printOut, c.name);
        QVERIFY2(shop.jobs == c.jobs, c.name);
    }
}

// A slip number handed over replaces the reception number under the bars for one print. The second
// print uses the same service without setting it up again, so falling back to the reception number
// shows that the slip number was used up.
void tst_VisitSlip::slipNumberServesOneBarcode()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    VisitSlipC1 s;
    Setup(s, 1, 1, 1);
    s.DenpyoNo(QStringLiteral("900000000001"));
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_INQ_NO")), QStringLiteral("900000000001"));
    QCOMPARE(Barcode(shop.printed[0]), QStringLiteral("900000000001"));
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_INQ_NO")), kReception);
}

void tst_VisitSlip::receptionNumberIsNeverPartOfTheStatement()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    // A quote, a blank between digits, and full-width digits. The last would pass a test such as
    // QChar::isDigit, which accepts digits of other scripts too, so the number has to be checked
    // for plain digits.
    for (const QString& number : {QStringLiteral("1' OR '1'='1"), QStringLiteral("12 3"), QStringLiteral("１２３")}) {
        shop.msgs.Clear();
        VisitSlipC1 s;
        Setup(s, 1, 1, 1);
        s.QNumberL(number);
        QCOMPARE(s.RaitenDenpyoPRINT(), -1L);
        QCOMPARE(shop.msgs.Codes(), QStringList{QStringLiteral("11001")});
        QCOMPARE(shop.msgs.Last().source, QStringLiteral("VisitSlipR1.prf_init_dborec"));
        // Refused before any statement ran: no error to name.
        QVERIFY2(!shop.msgs.Last().text.contains(QStringLiteral("エラー：")), qPrintable(shop.msgs.Last().text));
        // Besides the message, the empty statement list proves that the refusal comes before the
        // database is asked, and not from a query that found nothing.
        QVERIFY(s.LastSlip()->Statements().isEmpty());
        QCOMPARE(shop.printed.size(), 1);  // one cleared slip
        QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_CUSTOM_MEI")), QString());
    }
}

// A reception that cannot be read prints one cleared slip and fails the
// print. The glasses slips still carry a barcode, the handed slip number
// when there is one (it is then used up); the contact-lens slips print the
// barcode as it was cleared, the number 0, and the slip number waits for
// the next print. Without a barcode asked for, none prints.
void tst_VisitSlip::missingReceptionPrintsOneClearedSlipAndFails()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    const QString slipNo = QStringLiteral("900000000001");
    // One row is a company code, a slip kind and a way to fail. The report column gives the class
    // that must name itself in the message, and barcode tells whether that slip prints the handed
    // number, true, or the cleared 0, false.
    struct Case {
        const char* kigyo;
        qint16 denp;
        bool unreachable;  // else the reception row is missing
        const char* report;
        bool barcode;
    };
    // Company code and slip kind together select the report: 000001 gives VisitSlipR1 for glasses
    // and VisitSlipR2 for contact lenses, 000008 gives VisitSlipR4 and VisitSlipR5.
    const Case cases[] = {
        {"000001", 1, false, "VisitSlipR1", true},  {"000001", 2, false, "VisitSlipR2", false},
        {"000008", 1, false, "VisitSlipR4", true},  {"000008", 2, false, "VisitSlipR5", false},
        {"000001", 1, true, "VisitSlipR1", true},   {"000001", 2, true, "VisitSlipR2", false},
        {"000008", 2, true, "VisitSlipR5", false},
    };
    for (const Case& c : cases) {
        // Several cases run in one data row, so the failure texts carry this label; without it a
        // failure would not tell which case it came from.
        const QString row = QString::fromLatin1(c.report) + (c.unreachable ? QStringLiteral(" unreachable") : QStringLiteral(" missing"));
        shop.msgs.Clear();
        shop.settings.set(QStringLiteral("KIGYO"), QString::fromLatin1(c.kigyo));
        // The folder in the path does not exist, so SQLite cannot create the file and opening the
        // connection fails.
        if (c.unreachable)
            shop.settings.set(QStringLiteral("DBPARMC"), QStringLiteral("Driver=SQLite;Database=/nonexistent/dir/shop.db"));
        VisitSlipC1 s;
        Setup(s, c.denp, 1, 1);
        // 999 is well formed and gets past the number check, but no reception has it. With the
        // database unreachable the valid number stays, so that the connection is the sole cause.
        if (!c.unreachable) s.QNumberL(QStringLiteral("999"));
        s.DenpyoNo(slipNo);
        QVERIFY2(s.RaitenDenpyoPRINT() == -1L, qPrintable(row));
        // The title of the first message is compared here and not the whole list, as further
        // messages may follow a failed opening. A missing row, in contrast, must give 11003 and
        // nothing else.
        if (c.unreachable) {
            QCOMPARE(shop.msgs.Shown().first().title, QLatin1String(c.report) + QStringLiteral(".prf_init_dbopen"));
        } else {
            QCOMPARE(shop.msgs.Codes(), QStringList{QStringLiteral("11003")});
            QCOMPARE(shop.msgs.Last().source, QLatin1String(c.report) + QStringLiteral(".prf_init_dborec"));
        }
        QVERIFY2(shop.printed.size() == 1, qPrintable(row));
        const auto t = Printed(shop.printed[0]);
        // The glasses slips show the handed slip number, the contact-lens slips the cleared 0,
        // both in the number field and in the decoded bars.
        const QString bars = c.barcode ? slipNo : QStringLiteral("0");
        QVERIFY2(t.value(QStringLiteral("Fld_INQ_NO")) == bars, qPrintable(row));
        QVERIFY2(Barcode(shop.printed[0]) == bars, qPrintable(row));
        QVERIFY(!t.contains(QStringLiteral("Fld_ASTA_M")));
        QVERIFY(!t.contains(QStringLiteral("Fld_ASTA_W")));
        QCOMPARE(t.value(QStringLiteral("Fld_CUSTOM_MEI")), QString());

        // The next print of the same service reads the reception.
        shop.settings.set(QStringLiteral("DBPARMC"), db->connectionString());
        s.QNumberL(kReception);
        QVERIFY2(s.RaitenDenpyoPRINT() == 0L, qPrintable(row));
        // Proves what happened to the slip number in the failed print. After a glasses slip it is
        // spent and the reception number prints; after a contact-lens slip it was still waiting
        // and prints now.
        QVERIFY2(Printed(shop.printed[0]).value(QStringLiteral("Fld_INQ_NO")) == (c.barcode ? kReception : slipNo),
                 qPrintable(row));
    }

    // An empty reception number, let through without a barcode, is a
    // reception that is not there: 11003, not a refused number.
    shop.settings.set(QStringLiteral("KIGYO"), QStringLiteral("000001"));
    for (const qint16 denp : {qint16(1), qint16(2)}) {
        shop.msgs.Clear();
        VisitSlipC1 s;
        Setup(s, denp, 1, 1);
        // Turning the barcode off is what lets the empty number through the parameter checks; with
        // it on, the print would end at 30009 and not reach the reception.
        s.BarcodeKbnL(0);
        s.QNumberL(QString());
        QCOMPARE(s.RaitenDenpyoPRINT(), -1L);
        QCOMPARE(shop.msgs.Codes(), QStringList{QStringLiteral("11003")});
        QCOMPARE(shop.msgs.Last().source, (denp == 1 ? QStringLiteral("VisitSlipR1") : QStringLiteral("VisitSlipR2"))
                                              + QStringLiteral(".prf_init_dborec"));
        QCOMPARE(shop.printed.size(), 1);
        QVERIFY(!Printed(shop.printed[0]).contains(QStringLiteral("Fld_INQ_NO")));
        // The query did run, with an empty number, which separates this case from the refused
        // numbers, where no statement is sent.
        QVERIFY(s.LastSlip()->Statements().contains(QStringLiteral("SELECT * FROM URECEPT WHERE RC_INQ_NO = ''; ")));
    }
}

// The change column is SQL run on the fixture before the print. One row leaves the shop as it is
// and expects a full block, so that the empty results of the other two cannot come from a block
// that is empty anyway.
void tst_VisitSlip::contactLensBlockNeedsLensKinds_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("filled");
    for (const QString& engine : ShopTest::engines()) {
        QTest::addRow("%s:lens kinds set up", qPrintable(engine)) << engine << QString() << true;
        QTest::addRow("%s:no kind sold per eye", qPrintable(engine))
            << engine << QStringLiteral("UPDATE MITEMCD SET RYOUGAN_KBN = '0'") << false;
        QTest::addRow("%s:kinds cannot be read", qPrintable(engine)) << engine << QStringLiteral("DROP TABLE MITEMCD") << false;
    }
}

// The previous examination block of the contact-lens slip is printed only
// when the goods kinds sold per eye are known: without them (none set up,
// or their list cannot be read) no part of it is, not the lenses, the
// examination nor the prescription rows, and no statement with an empty
// list goes to the database. The slip itself prints as usual.
void tst_VisitSlip::contactLensBlockNeedsLensKinds()
{
    QFETCH(QString, change);
    QFETCH(bool, filled);
    SHOP_TEST_DB(db);
    Shop shop(*db);
    // Comes after the Shop has loaded its rows and before the service starts, which reads the list
    // of kinds while printing.
    if (!change.isEmpty()) db->connection().Execute(change);
    VisitSlipC1 s;
    Setup(s, 2, 1, 2, 125);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(s.LastSlip()->PrintRTNG(), qint16(0));
    QCOMPARE(shop.msgs.Codes(), QStringList());
    QCOMPARE(shop.printed.size(), 1);
    const auto t = Printed(shop.printed.value(0));
    QCOMPARE(t.value(QStringLiteral("Fld_CUSTOM_MEI")), QStringLiteral("鈴木 一郎"));
    // The row captions come from another table and print in all three cases; it is the examination
    // values that depend on the kinds.
    QCOMPARE(t.value(QStringLiteral("Fld_ZKIND1")), QStringLiteral("処方値"));
    // Takes something from every part of the block: lenses, examination, curvatures and
    // prescription. A block that stopped halfway would leave some of these filled.
    const QList<QPair<QString, QString>> block = {
        {"Fld_LENS1_NM", "CL-R"},       {"Fld_LENS2_NM", "CL-L"},        {"Fld_CNT_REMARKS", "ハード希望"},
        {"Fld_INT_CD_NM", "山田眼科"},  {"Fld_CLERK_CD_NM", "佐藤医師"}, {"Fld_NAKED_SIGHT1", "1.00"},
        {"Fld_VK_1", "7.80"},           {"Fld_HK_1", "7.70"},            {"Fld_AVG_1", "7.75"},
        {"Fld_AVG_2", "7.80"},          {"Fld_SIGHT_11", "1.20"},        {"Fld_BC_11", "8.60"},
        {"Fld_P_11", "-2.25"},          {"Fld_P_12", "+ 0.00"},          {"Fld_SIZ_11", "14.20"},
        {"Fld_C_12", "-0.75"},          {"Fld_AX_11", "180"},            {"Fld_ADD_12", "1.50"},
    };
    for (const auto& [name, text] : block) QVERIFY2(t.value(name) == (filled ? text : QString()), qPrintable(name));
    // An examination date never written prints as the form to fill in.
    QCOMPARE(t.value(QStringLiteral("Fld_EXAM_DT")),
             filled ? QStringLiteral("2024年03月01日") : QStringLiteral("      年    月    日"));
    // An empty list in IN () is a syntax error on common databases, so no such statement may be
    // sent. Without kinds the rule is stricter: the examination, its details and the sales are not
    // queried at all.
    for (const QString& st : s.LastSlip()->Statements()) {
        QVERIFY2(!st.contains(QStringLiteral("IN ()")), qPrintable(st));
        if (!filled)
            for (const char* table : {"CCNTBS", "CCNTDTL", "CSALE"})
                QVERIFY2(!st.contains(QString::fromLatin1(table)), qPrintable(st));
    }
}

// The glasses slip reads the special-order lines and the frame before it needs the lens kinds, so
// these still print when no kind is sold per eye. Lens names, examination and prescription come
// later and stay empty. The contact-lens slip differs: it leaves out the whole block.
void tst_VisitSlip::glassesBlockStopsAfterTheFrameWithoutLensKinds()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    db->connection().Execute(QStringLiteral("UPDATE MITEMCD SET RYOUGAN_KBN = '0'"));
    VisitSlipC1 s;
    Setup(s, 1, 1, 2, 125);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    const auto t = Printed(shop.printed.value(0));
    QCOMPARE(t.value(QStringLiteral("fld_FRAME_NM")), QStringLiteral("FR-100"));
    QCOMPARE(t.value(QStringLiteral("Fld_SPEC_1")), QStringLiteral("A C D "));
    QCOMPARE(t.value(QStringLiteral("Fld_LENS1_NM")), QString());
    QCOMPARE(t.value(QStringLiteral("Fld_EXAM_DT")), QStringLiteral("      年    月    日"));
    QCOMPARE(t.value(QStringLiteral("Fld_SPH_11")), QString());
}

void tst_VisitSlip::visitorAndConnectionServeOnePrint()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    // The reception's own connection with its row not yet committed.
    std::unique_ptr<Ado::Connection> reception = db->open();
    // Rows written inside an open transaction are visible on their own connection and not on
    // others. Finding the visitor therefore proves that the slip read through the connection it
    // was handed.
    reception->BeginTrans();
    reception->Execute(QStringLiteral("INSERT INTO URECEPT (RC_INQ_NO, RC_STORE_CD, RC_KNAME, RC_NAME, RC_SEX) "
                                      "VALUES ('555', '001', 'ｺﾞﾄｳ', '後藤', 2)"));
    VisitSlipC1 s;
    Setup(s, 1, 1, 1);
    s.QNumberL(QStringLiteral("555"));
    // A plain pointer: the test keeps the connection and destroys it after the first print, so the
    // service may use it for that print only.
    s.DBconnection(reception.get());
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_CUSTOM_MEI")), QStringLiteral("後藤"));
    // The connection is rolled back and destroyed before the second print. A service that still
    // held the pointer would read through a dead object; one that has let go opens its own
    // connection and answers 11003.
    reception->RollbackTrans();
    reception.reset();
    // The next print reads through the slip's own connection: the row that
    // was never committed is not there.
    QCOMPARE(s.RaitenDenpyoPRINT(), -1L);
    QCOMPARE(shop.msgs.Codes(), QStringList{QStringLiteral("11003")});

    // A visitor handed over for one customer's slip is not printed on the next.
    shop.msgs.Clear();
    // The same service is set up anew for a customer, since the point is what it carries from one
    // print to the next. Setup does not touch name or phone, so whatever is left of them must have
    // been cleared by the service itself.
    Setup(s, 1, 1, 2, 125);
    s.KANJI(QStringLiteral("来店者 一"));
    s.HOME_TEL(QStringLiteral("011-000-0000"));
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_CUSTOM_MEI")), QStringLiteral("来店者 一"));
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_CUSTOM_MEI")), QStringLiteral("鈴木 一郎"));
    // The phone handed over for the first slip is dropped along with the name: the second prints
    // the number of the record.
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_HOME_TEL")), QStringLiteral("03-9999-0000"));
}

namespace {
// Free-item definitions that move the shop's database away as soon as the
// band asks for them, so that the band's own connection cannot open.
class MovingDefs : public FreeItemDefs {
public:
    // Keeps a pointer to the Shop's settings, which must outlive it; the registration that makes
    // it ends before the Shop does.
    explicit MovingDefs(ShopTest::TestSettings* s) : m_settings(s) {}
    // Answering 1 lets the band carry on as with an item found. The harm is done through the
    // settings: the slip has its connection by now, but the band, which opens one of its own
    // afterwards, finds a path that cannot be opened.
    int GetFreeItem(int) override
    {
        m_settings->set(QStringLiteral("DBPARMC"), QStringLiteral("Driver=SQLite;Database=/nonexistent/dir/shop.db"));
        return 1;
    }
private:
    ShopTest::TestSettings* m_settings;
};
} // namespace

// Both slip kinds carry the band, so both are run on each engine.
void tst_VisitSlip::failedSubreportLeavesTheSlipDone_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("denp");
    for (const QString& engine : ShopTest::engines()) {
        QTest::addRow("%s:glasses", qPrintable(engine)) << engine << 1;
        QTest::addRow("%s:contact lenses", qPrintable(engine)) << engine << 2;
    }
}

// The attribute band cannot open its own connection: it says so and prints
// without the customer's attributes, but the slip came out whole, so the
// print is done, of either kind.
void tst_VisitSlip::failedSubreportLeavesTheSlipDone()
{
    QFETCH(int, denp);
    SHOP_TEST_DB(db);
    Shop shop(*db);
    // Replaces the free-item definitions for this test. It is declared after the Shop, so it is
    // destroyed first and the creator does not outlive the settings it refers to.
    Outside::ScopedRegistration<FreeItemDefs> defs(QStringLiteral("MasterLib.MasterLibFreeDef"),
                                                   [&shop] { return std::make_shared<MovingDefs>(&shop.settings); });
    VisitSlipC1 s;
    Setup(s, qint16(denp), 1, 1);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(s.LastSlip()->PrintRTNG(), qint16(0));
    // One message from the band, VisitSlipR3, and none from the slip around it. The visitor's name
    // on the page shows that the slip was filled as usual.
    QCOMPARE(shop.msgs.Count(), 1);
    QCOMPARE(shop.msgs.Last().title, QStringLiteral("VisitSlipR3.prf_init_dbopen"));
    QCOMPARE(shop.printed.size(), 1);
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_CUSTOM_MEI")), QStringLiteral("田中 花子"));
}

void tst_VisitSlip::longCustomerKeysReachTheReaderWhole()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    // Sixteen digits, but below 2 to the power of 53, so a double still holds the key exactly.
    // Printed with the usual six significant digits it would become 1.23457e+15 and find nobody.
    db->connection().Execute(QStringLiteral("INSERT INTO CBASE (CUBS_UNIQUE_KEY, CUBS_STORE_NO, CUBS_DATA_FLG, CUBS_CUSTOM_MEI) "
                                            "VALUES (1234567890123456, '001', 0, '長い 番号')"));
    VisitSlipC1 s;
    Setup(s, 1, 1, 2, 1234567890123456.0);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_CUSTOM_MEI")), QStringLiteral("長い 番号"));
    bool seen = false;
    for (const QString& st : s.LastSlip()->Statements()) {
        if (st.contains(QStringLiteral("GLS_UNIQUE_KEY"))) {
            // The blank at the end of the text looked for makes sure that the number stops there,
            // and that it was not lengthened or given decimals.
            QVERIFY2(st.contains(QStringLiteral("GLS_UNIQUE_KEY = 1234567890123456 ")), qPrintable(st));
            seen = true;
        }
        QVERIFY(!st.contains(QStringLiteral("E+")));
    }
    // The loop passes when no statement mentions the key, so this makes sure that at least one was
    // looked at.
    QVERIFY(seen);
}

// Checks two switches of the band in one print: the company code 000004, which hides the amounts
// by colour, and parameter 5040, which changes the captions of the detail rows.
void tst_VisitSlip::bandFollowsCompanyCodeAndParameters()
{
    SHOP_TEST_DB(db);
    Shop shop(*db, QStringLiteral("000004"));
    // The fixture has 0 here, the layout that glassesSlipOfAReception checks; it is changed before
    // the service starts to print.
    db->connection().Execute(QStringLiteral("UPDATE GSYSPARM SET PARM_NAIYO = '1' WHERE PARM_NO = 5040"));
    VisitSlipC1 s;
    Setup(s, 1, 1, 2, 125);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    // Whole items are kept, as colour, line colour and font are compared and Printed() gives the
    // text alone.
    QHash<QString, PageItem> items;
    for (const PageItem& it : shop.printed.value(0).Items) items.insert(it.Name, it);
    // The company keeps the amounts off the paper: set, but in white.
    QCOMPARE(items.value(QStringLiteral("Fld_CUBS_GL_AMT_SUM")).Text, QStringLiteral("\\1,234,567"));
    for (const char* n : {"Fld_CUBS_GL_AMT_SUM", "Field2", "Field3"})
        QCOMPARE(items.value(QString::fromLatin1(n)).ForeColor, QColor(Qt::white));
    QCOMPARE(items.value(QStringLiteral("ShapeAmount")).LineColor, QColor(Qt::white));
    // A neighbouring field stays black, so the white belongs to the amounts and not to the whole
    // band.
    QCOMPARE(items.value(QStringLiteral("Field55")).ForeColor, QColor(Qt::black));
    // Parameter 5040 = 1: the payment rows.
    const QList<QPair<QString, QString>> rows = {{"Fld_UMEISAI_06", "小　計"}, {"Fld_UMEISAI_07", "消費税"},
                                                 {"Fld_UMEISAI_08", "お買上額"}, {"Fld_UMEISAI_09", "現金"},
                                                 {"Fld_UMEISAI_10", "カード"}, {"Fld_UMEISAI_11", "その他"},
                                                 {"Fld_UMEISAI_12", "入金計"}, {"Fld_UMEISAI_13", "未入金"}};
    // With 5040 at 0 the subtotal stands in row 9; with 1 it moves up to row 6 to make room for
    // cash, card and other payments.
    for (const auto& [name, text] : rows) QCOMPARE(items.value(name).Text, text);
    // The style has to move with the captions: the subtotal in row 6 is bold at size 10, and row
    // 9, which now holds cash, is regular at size 9.
    QVERIFY(items.value(QStringLiteral("Fld_UMEISAI_06")).Font.Bold);
    QCOMPARE(items.value(QStringLiteral("Fld_UMEISAI_06")).Font.Size, 10.0);
    QVERIFY(!items.value(QStringLiteral("Fld_UMEISAI_09")).Font.Bold);
    QCOMPARE(items.value(QStringLiteral("Fld_UMEISAI_09")).Font.Size, 9.0);
}

namespace {
// Free-item definitions that fail for the options of one item, 29, and leave the others to the
// real class. A grid in the middle of the band thus fails while those before and after it can
// still be filled.
class FailingOptions : public FreeItemDefs {
public:
    int GetFreeCodeAll(int itemNo) override
    {
        if (itemNo == 29) throw Platform::ComError(5, QStringLiteral("failed"));
        return FreeItemDefs::GetFreeCodeAll(itemNo);
    }
};
} // namespace

// One option list that cannot be read costs its own grid the options and nothing else. The message
// names the step for item 29, its heading still prints, and grids 11 and 31 come out complete.
void tst_VisitSlip::failedOptionListLeavesTheOtherGrids()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    // The fixture does not define item 29. Without this row its heading would not print, and the
    // test could not show that heading and options fail separately.
    db->connection().Execute(QStringLiteral("INSERT INTO MITEMDFN (H_ITEM_NO, H_ITEM_NM, H_ITEM_USE, H_ZOKUSEI) VALUES (29, '職業', 1, 1)"));
    Outside::ScopedRegistration<FreeItemDefs> defs(QStringLiteral("MasterLib.MasterLibFreeDef"),
                                                   [] { return std::make_shared<FailingOptions>(); });
    VisitSlipC1 s;
    Setup(s, 1, 1, 1);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(shop.msgs.Codes(), QStringList{QStringLiteral("30004")});
    QCOMPARE(shop.msgs.Last().title, QStringLiteral("VisitSlipR3_prf_Set_H_ITEM_NO29_01_16"));
    const auto t = Printed(shop.printed.value(0));
    QCOMPARE(t.value(QStringLiteral("Fld_H_ITEM_NO29")), QStringLiteral("職業"));
    QCOMPARE(t.value(QStringLiteral("Fld_H_ITEM_NO29_01")), QString());
    QCOMPARE(t.value(QStringLiteral("Fld_H_ITEM_NO11_01")), QStringLiteral("チラ"));
    QCOMPARE(t.value(QStringLiteral("Fld_H_ITEM_NO31_01")), QStringLiteral("読書"));
}

// A placement file that is there but cannot be understood fails the print, whereas a file that is
// not there is accepted and default margins are used. Both halves are checked, the first for both
// of the company's slips.
void tst_VisitSlip::unreadablePlacementFileFailsTheCompanySlip()
{
    SHOP_TEST_DB(db);
    Shop shop(*db, QStringLiteral("000008"));
    QTemporaryDir drive;
    qputenv("SHOP_DRIVE_ROOT", drive.path().toUtf8());
    QDir().mkpath(drive.filePath(QStringLiteral("Mizar/App/Recept")));
    QFile ini(drive.filePath(QStringLiteral("Mizar/App/Recept/Nprinter.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // abc is not a number, so the top margin cannot be read.
    ini.write("[START_POS]\r\nTOP=abc\r\n");
    ini.close();
    for (qint16 denp : {1, 2}) {
        shop.jobs = 0;
        VisitSlipC1 s;
        Setup(s, denp, 1, 1);
        QCOMPARE(s.RaitenDenpyoPRINT(), -1L);
        // Counted by jobs, because the list of pages would not show whether a print was stopped or
        // had not been tried.
        QCOMPARE(shop.jobs, 0);
    }
    // Taken away before the last print, which needs a drive root without a placement file.
    qunsetenv("SHOP_DRIVE_ROOT");
    // Without the file: the stored top margin and the measured left one.
    VisitSlipC1 s;
    Setup(s, 1, 1, 1);
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(s.LastSlip()->TopMargin, 300.0);
}

void tst_VisitSlip::receptionWithoutBirthDate()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    // Has no condition, as the fixture holds a single reception. Both columns become NULL and not
    // empty, the state of a visitor who gave neither.
    db->connection().Execute(QStringLiteral("UPDATE URECEPT SET RC_BIRTHDAY = NULL, RC_SEX = NULL"));
    for (qint16 denp : {1, 2}) {
        VisitSlipC1 s;
        Setup(s, denp, 1, 1);
        QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
        const auto t = Printed(shop.printed.value(0));
        QCOMPARE(t.value(QStringLiteral("Fld_BIRTH_MD")), QStringLiteral("      年    月    日"));
        // With the sex unknown neither word is struck out, so that staff can mark it by hand; the
        // birth date prints as an empty form.
        QVERIFY(!t.contains(QStringLiteral("Fld_ASTA_M")));
        QVERIFY(!t.contains(QStringLiteral("Fld_ASTA_W")));
    }
}

// The same failure as in the unreachable rows of missingReceptionPrintsOneClearedSlipAndFails, but
// without a handed slip number: the cleared slip then carries the reception number under its bars,
// and the visitor's fields are empty.
void tst_VisitSlip::unreachableDatabaseFailsThePrint()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    shop.settings.set(QStringLiteral("DBPARMC"), QStringLiteral("Driver=SQLite;Database=/nonexistent/dir/shop.db"));
    VisitSlipC1 s;
    Setup(s, 1, 1, 1);
    QCOMPARE(s.RaitenDenpyoPRINT(), -1L);
    QVERIFY(shop.msgs.Count() >= 1);
    // Looks at the first message, since an unreachable database may cause more than one; the first
    // must come from the slip's own opening.
    QCOMPARE(shop.msgs.Shown().first().title, QStringLiteral("VisitSlipR1.prf_init_dbopen"));
    QCOMPARE(shop.printed.size(), 1);  // one cleared slip with its barcode
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_INQ_NO")), kReception);
    QCOMPARE(Printed(shop.printed[0]).value(QStringLiteral("Fld_CUSTOM_MEI")), QString());
}

void tst_VisitSlip::failedPrinterFailsThePrint()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    bool printerWorks = false;
    PrintHook shopHook;
    // SetPrintHook gives back the Shop's hook, which the new one calls through the variable it
    // captured by reference. While the printer is out of order, && stops before that call, so the
    // refused job is neither stored nor counted.
    shopHook = SetPrintHook([&](const QList<Page>& pages, const PrinterSetup& setup) {
        return printerWorks && shopHook(pages, setup);
    });
    // A scope guard made of a unique_ptr: the pointer only has to be non-null for its deleter to
    // run, and the deleter puts the Shop's hook back. Being declared last, it runs while shopHook
    // still exists and before the Shop restores the hook it found.
    const std::unique_ptr<void, std::function<void(void*)>> restore(&shopHook, [&](void*) { SetPrintHook(shopHook); });
    VisitSlipC1 s;
    Setup(s, 1, 1, 1);
    // The job the printer refuses: the slip did not come out.
    QCOMPARE(s.RaitenDenpyoPRINT(), -1L);
    QCOMPARE(s.PRINT_OUT(), qint16(0));
    printerWorks = true;
    // The same service prints again once the printer works, so a refused job leaves nothing behind
    // that blocks it. The count of 1 belongs to this print alone.
    QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    QCOMPARE(shop.jobs, 1);
}

// A terminal without a printer prints to a folder: each visitor's slip is
// a file of its own, named by the slip and the reception number and the
// time, and a later run never writes over an earlier one.
void tst_VisitSlip::slipsPrintedToAFolderKeepTheirFiles()
{
    SHOP_TEST_DB(db);
    Shop shop(*db);
    // An empty hook gives the output back to the real path, which the next variable directs to a
    // folder; with the Shop's hook in place no file would be written.
    const PrintHook shopHook = SetPrintHook({});
    QTemporaryDir dir;
    qputenv("SHOP_PRINT_TO_PDF", dir.path().toUtf8());
    // Two glasses slips for the same reception at the same stopped second would get the same name,
    // so the second must receive the ending _2. The contact-lens slip has a name of its own.
    for (const qint16 denp : {1, 1, 2}) {
        VisitSlipC1 s;
        Setup(s, denp, 1, 1);
        QCOMPARE(s.RaitenDenpyoPRINT(), 0L);
    }
    qunsetenv("SHOP_PRINT_TO_PDF");
    // Put back before the test ends, for the Shop's destructor and the tests after it.
    SetPrintHook(shopHook);
    QVERIFY(shop.msgs.Codes().isEmpty());
    const QString at = QStringLiteral("_1234567890123_20261215-100000");
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Sorted by name: the bracket of (CL) comes before the underscore, and .pdf before _2.pdf,
    // which is why the third slip printed is the first in the list.
    QCOMPARE(files, (QStringList{QStringLiteral("来店伝票(CL)") + at + QStringLiteral(".pdf"),
                                 QStringLiteral("来店伝票") + at + QStringLiteral(".pdf"),
                                 QStringLiteral("来店伝票") + at + QStringLiteral("_2.pdf")}));
    for (const QString& f : files) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {dir.filePath(f), QStringLiteral("-")});
        p.waitForFinished(30000);
        // A file name alone would not show that the content is right, so the text of each PDF is
        // searched for the visitor's family name.
        QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("田中")), qPrintable(f));
    }
}

// Lists which component fails, how, and what the print makes of it. The number after # picks the
// creation that fails, counted within one print: MasterLibC6 is made first for the slip and a
// second time for the band, so #1 and #2 strike different places under one name. 0 stands for all
// creations.
void tst_VisitSlip::componentsThatCannotBeMade_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("unmade");   // "name#n": its n-th creation of the print fails (0: every one)
    QTest::addColumn<QString>("cause");        // empty: the creator makes nothing
    QTest::addColumn<int>("syori");            // 1 a reception's slip, 2 a customer's
    QTest::addColumn<QString>("outcome");      // the print's answer, or "raised"
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("printed");
    QTest::addColumn<QString>("storeText");    // Fld_STORE_NM_CD of the page printed
    QTest::addColumn<QString>("kigyo");        // the company code: 000008 prints the company's slips
    const QString cannot = QStringLiteral("オブジェクトを作成できません。");
    const QString sys = QStringLiteral("SysCommon.SysCommonC1#0");
    const QString store = QStringLiteral("MasterLib.MasterLibC2#0");
    const QString kinds = QStringLiteral("MasterLib.MasterLibC6#1");
    const QString items = QStringLiteral("MasterLib.MasterLibC6#2");
    const QString free = QStringLiteral("MasterLib.MasterLibFreeDef#0");
    const QString shown = QStringLiteral("本店  (001)");
    for (const QString& e : ShopTest::engines()) {
        // The company code comes last with a default, so that only the rows for the company's
        // slips have to give it.
        auto row = [&](const char* name, const QStringList& unmade, const QString& why, int syori, const char* outcome,
                       const QStringList& codes, int printed, const QString& storeText,
                       const QString& kigyo = QStringLiteral("000001")) {
            QTest::newRow(qPrintable(e + u':' + QLatin1String(name)))
                << e << unmade << why << syori << QString::fromLatin1(outcome) << codes << printed << storeText << kigyo;
        };
        // The message of a check that fails is shown by messages made for it.
        row("messages of a failed check", {sys}, cannot, 0, "raised", {}, 0, QString());
        // The slip's code-list reader, made as the slip starts.
        row("kind names' reader made nothing", {kinds}, QString(), 2, "0", {"30002"}, 1, shown);
        // Two failures together: the code list cannot be made, and neither can the messages that
        // would report it. The start then fails with -1 and nothing prints, while the row above,
        // with messages working, still prints.
        row("messages of the kind names' box", {kinds, sys}, cannot, 2, "-1", {}, 0, QString());
        // The store reader of the header.
        row("store reader of a customer's slip", {store}, cannot, 2, "0", {}, 1, QString());
        // A creator that gives nothing must end the same way as one that throws; only the empty
        // cause differs from the row above.
        row("store reader of a customer's slip made nothing", {store}, QString(), 2, "0", {}, 1, QString());
        // The same reader as in the customer rows, but a reception's header does not absorb the
        // error: it reaches the caller, and no page comes out.
        row("store reader of a reception's slip", {store}, cannot, 1, "raised", {}, 0, QString());
        // The attribute band: its item reader and the free-item definitions.
        row("attribute band's item reader", {items}, cannot, 2, "raised", {}, 0, QString());
        row("free-item definitions", {free}, cannot, 2, "0", {"30007"}, 1, shown);
        row("free-item definitions made nothing", {free}, QString(), 2, "0", {"30007"}, 1, shown);
        // With the definitions alone failing, the band shows 30007 and the slip prints. When the
        // box cannot be made either, the error leaves the print.
        row("messages of the attribute band's box", {free, sys}, cannot, 2, "raised", {}, 0, QString());
        // The company's slips: the same header and start.
        const QString company = QStringLiteral("000008");
        row("company slip: kind names' reader", {kinds}, cannot, 2, "0", {"30002"}, 1, QStringLiteral("本店"), company);
        row("company slip: store reader of a customer's slip", {store}, QString(), 2, "0", {}, 1, QString(), company);
        row("company slip: store reader of a reception's slip", {store}, cannot, 1, "raised", {}, 0, QString(), company);
    }
}

// The components the print makes by their names and cannot make (their
// creator fails, or makes nothing), one case a row:
// - the messages of a failed check: the error reaches the caller, named;
// - the slip's code-list reader: "30002", and the slip prints; messages
//   that cannot be made for that box fail the start, and nothing prints;
// - the store reader: a customer's header ends where it failed and the slip
//   prints without the store and what follows it; a reception's header
//   raises to the caller;
// - the attribute band's item reader: its start raises to the caller; its
//   free-item definitions: "30007", the band prints without captions;
//   messages that cannot be made for that box raise to the caller.
// No box names a component; a raised error names it on its first line.
void tst_VisitSlip::componentsThatCannotBeMade()
{
    QFETCH(QStringList, unmade);
    QFETCH(QString, cause);
    QFETCH(int, syori);
    QFETCH(QString, outcome);
    QFETCH(QStringList, codes);
    QFETCH(int, printed);
    QFETCH(QString, storeText);
    QFETCH(QString, kigyo);
    SHOP_TEST_DB(db);
    Shop shop(*db, kigyo);
    // The loop below looks up the existing entry of each name, and the free-item definitions need
    // to be registered for that.
    FreeItemDefs::RegisterDefault();
    QList<Outside::Factory::Entry> kept;
    QList<QString> names;
    // Counts the creations of each component by name. The replaced creators share it by reference,
    // so it has to live as long as they are registered.
    QHash<QString, int> made;
    for (const QString& given : unmade) {
        const QString name = given.section(u'#', 0, 0);
        const int nth = given.section(u'#', 1).toInt();
        const Outside::Factory::Entry entry = Outside::Factory::Find(name);
        QVERIFY2(entry, qPrintable(name));
        kept << entry;
        names << name;
        // Name, number, old entry and cause are copied into the creator, as they are gone or
        // changed when the loop goes on. Creations other than the chosen one are passed to the old
        // entry; the chosen one returns null for an empty cause and throws error 429 otherwise.
        Outside::Factory::Put(name, {entry.type, [&made, name, nth, entry, cause]() -> std::shared_ptr<void> {
                                         const int n = ++made[name];
                                         if (nth != 0 && n != nth) return entry.create();
                                         if (cause.isEmpty()) return nullptr;
                                         throw Platform::ComError(429, cause, name);
                                     }});
    }
    // Runs on every way out after this point, a failed comparison included, so that later tests
    // get the real components back. It is declared before the service, which is therefore
    // destroyed first.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < names.size(); ++i) Outside::Factory::Put(names[i], kept[i]);
    });
    VisitSlipC1 s;
    // A row with syori 0 hands over 3 as the kidou value, so that a parameter check fails and its
    // message is needed. The others print a visitor's slip by their own syori. The customer key is
    // given in both cases.
    Setup(s, 1, syori == 0 ? 3 : 1, qint16(syori == 0 ? 1 : syori), 125);
    // Stays empty when the print raises, so a raised error cannot be mistaken for an answer of 0.
    std::optional<long> answer;
    const auto raised = ShopTest::Raised([&] { answer = s.RaitenDenpyoPRINT(); });
    if (outcome == u"raised") {
        QVERIFY(raised);
        QCOMPARE(raised->Number(), 429L);
        QCOMPARE(raised->Source(), QStringLiteral("CreateObject Function"));
        // With two components failing, either may be the one whose error comes through, so the
        // first line may name the last or the first of the row. The name is followed directly by
        // the line break, which rules out a longer name that begins the same.
        QVERIFY2(raised->Description().startsWith(names.last() + QStringLiteral("\r\n")) ||
                     raised->Description().startsWith(names.first() + QStringLiteral("\r\n")),
                 qPrintable(raised->Description()));
    } else {
        QVERIFY2(!raised, qPrintable(raised ? raised->Description() : QString()));
        QCOMPARE(*answer, outcome.toLong());
    }
    // Compared for the raised rows too, where the list is empty: an error that reaches the caller
    // is not shown in a box as well.
    QCOMPARE(shop.msgs.Codes(), codes);
    QCOMPARE(shop.printed.size(), printed);
    if (printed) {
        const auto t = Printed(shop.printed.value(0));
        QCOMPARE(t.value(QStringLiteral("Fld_STORE_NM_CD")), storeText);
        // A customer's header that ended at the store leaves the fields after it.
        if (storeText.isEmpty()) QCOMPARE(t.value(QStringLiteral("Fld_KANA_MEI")), QString());
        else QCOMPARE(t.value(QStringLiteral("Fld_KANA_MEI")), QStringLiteral("ｽｽﾞｷ ｲﾁﾛｳ"));
    }
}

// The preview test needs a QApplication, which this macro creates before running the slots. The
// moc file is included below because a class with Q_OBJECT is defined in this .cpp; without it the
// test would not link.
QTEST_MAIN(tst_VisitSlip)
#include "tst_visitslip.moc"
