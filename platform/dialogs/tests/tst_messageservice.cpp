// The message service: scripted answers for tests, default buttons by
// style, and the Qt dialog's Japanese buttons and answers.

#include "MessageService.h"
#include "QtMessageService.h"
#include "ScriptedMessageService.h"
#include "CentredDialog.h"
#include "QtPickList.h"
#include "WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QStyle>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace Platform;

class TstMessageService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultAnswerFollowsStyle_data();
    void defaultAnswerFollowsStyle();
    void scriptedAnswersInOrderThenDefault();
    void scriptedRecordsCodeTitleTextButtons();
    void scriptedInputAnswersAndCancel();
    void installingRestoresPrevious();
    void errorMsgBoxShowsNumberAndDescription();
    void withoutProgramServiceBoxesAnswerAsClosed();
    void qtBoxHasJapaneseButtonsAndAnswersClicked();
    void qtBoxEscapeGivesNoOnYesNo();
    void qtSourceBoxBearsTheProgramTitle();
    void qtInputBoxReturnsTypedTextOrCancel();
    void qtBoxesStandCentredOverTheProgramWindow_data();
    void qtBoxesStandCentredOverTheProgramWindow();
    void centredPositionStaysOnTheScreen();
    void qtBoxesAreAsWideAsTheirTitle_data();
    void qtBoxesAreAsWideAsTheirTitle();
    void qtBoxesGiveTheFocusBackToTheFieldUnderThem_data();
    void qtBoxesGiveTheFocusBackToTheFieldUnderThem();
};

// A program with a screen makes the Qt dialogs its service at its start,
// and fits its windows to the screen as every program does.
void TstMessageService::initTestCase() {
    QtMessageService::UseInProgram();
    InstallWindowFit(qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void TstMessageService::defaultAnswerFollowsStyle_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("escape");
    QTest::newRow("OK") << 0 << int(vbOK) << int(vbOK);
    QTest::newRow("OK/Cancel") << 1 << int(vbOK) << int(vbCancel);
    QTest::newRow("Yes/No") << 4 << int(vbYes) << int(vbNo);
    QTest::newRow("Yes/No, No default") << 260 << int(vbNo) << int(vbNo);
    QTest::newRow("Yes/No/Cancel") << 3 << int(vbYes) << int(vbCancel);
    QTest::newRow("OK + exclamation") << 48 << int(vbOK) << int(vbOK);
    QTest::newRow("OK/Cancel, Cancel default") << 1 + 256 + 48 << int(vbCancel) << int(vbCancel);
}

void TstMessageService::defaultAnswerFollowsStyle() {
    QFETCH(int, style);
    QFETCH(int, answer);
    QFETCH(int, escape);
    QCOMPARE(DefaultAnswer(style), answer);
    QCOMPARE(EscapeAnswer(style), escape);
    ScriptedMessageService msgs;
    QCOMPARE(MsgBox(QStringLiteral("?"), style), answer);
}

void TstMessageService::scriptedAnswersInOrderThenDefault() {
    ScriptedMessageService msgs;
    msgs.QueueAnswer(vbNo);
    msgs.QueueAnswer(vbYes);
    QCOMPARE(MsgBox("a", vbYesNo), int(vbNo));
    QCOMPARE(MsgBox("b", vbYesNo), int(vbYes));
    QCOMPARE(MsgBox("c", vbYesNo), int(vbYes));  // default button
    msgs.SetDefaultAnswer(vbCancel);
    QCOMPARE(MsgBox("d", vbOKCancel), int(vbCancel));
    QCOMPARE(msgs.Count(), 4);
    QCOMPARE(msgs.PendingAnswers(), 0);
}

void TstMessageService::scriptedRecordsCodeTitleTextButtons() {
    ScriptedMessageService msgs;
    MessageService::Current().MsgBox(QStringLiteral("本文"), 260, QStringLiteral("中断の問合せ"), QStringLiteral("20064"));
    MessageService::Current().ErrorBox("db", 0, "t", "11001", "CustLookupC1.GetBaseData");
    MsgBox(QStringLiteral("plain"));
    Beep();
    QCOMPARE(msgs.Codes(), (QStringList{"20064", "11001"}));
    const auto shown = msgs.Shown();
    QCOMPARE(shown[0].title, QStringLiteral("中断の問合せ"));
    QCOMPARE(shown[0].text, QStringLiteral("本文"));
    QCOMPARE(shown[0].buttons, 260);
    QCOMPARE(shown[1].kind, QStringLiteral("dberror"));
    QCOMPARE(shown[1].source, QStringLiteral("CustLookupC1.GetBaseData"));
    QCOMPARE(msgs.Last().text, QStringLiteral("plain"));
    QCOMPARE(msgs.Beeps(), 1);
}

void TstMessageService::scriptedInputAnswersAndCancel() {
    ScriptedMessageService msgs;
    msgs.QueueInput(QStringLiteral("02"));
    msgs.QueueInputCancel();
    bool cancelled = true;
    QCOMPARE(InputBox("業務コード", "伝票入力", "01", &cancelled), QStringLiteral("02"));
    QVERIFY(!cancelled);
    QCOMPARE(InputBox("処理区分", "伝票入力", "0", &cancelled), QString());
    QVERIFY(cancelled);
    // Nothing queued: OK with the default text.
    QCOMPARE(InputBox("x", "t", "0", &cancelled), QStringLiteral("0"));
    QVERIFY(!cancelled);
    QCOMPARE(msgs.Shown().at(0).kind, QStringLiteral("input"));
    QCOMPARE(msgs.Shown().at(0).text, QStringLiteral("業務コード"));
}

void TstMessageService::installingRestoresPrevious() {
    QVERIFY(MessageService::Installed() == nullptr);
    {
        ScriptedMessageService outer;
        {
            ScriptedMessageService inner;
            MsgBox("to inner");
            QCOMPARE(inner.Count(), 1);
        }
        MsgBox("to outer");
        QCOMPARE(outer.Count(), 1);
    }
    QVERIFY(MessageService::Installed() == nullptr);
    QVERIFY(dynamic_cast<QtMessageService*>(&MessageService::Current()));
}

void TstMessageService::errorMsgBoxShowsNumberAndDescription() {
    ScriptedMessageService msgs;
    ErrorMsgBox(13, QStringLiteral("型が一致しません。"), QStringLiteral("CustEntryF1:prs_Update Function"));
    QCOMPARE(msgs.Last().text, QStringLiteral("13 : 型が一致しません。"));
    QCOMPARE(msgs.Last().title, QStringLiteral("CustEntryF1:prs_Update Function"));
    QCOMPARE(msgs.Last().buttons, 0);
}

// A program without a screen shows nothing and waits for no one: a box
// answers as closing it would, an input box is cancelled.
void TstMessageService::withoutProgramServiceBoxesAnswerAsClosed() {
    MessageService* program = MessageService::ProgramService();
    QVERIFY(dynamic_cast<QtMessageService*>(program));
    MessageService::SetProgramService(nullptr);
    QVERIFY(!dynamic_cast<QtMessageService*>(&MessageService::Current()));
    QCOMPARE(MsgBox("削除しますか？", vbYesNo + vbQuestion), int(vbNo));
    QCOMPARE(MsgBox("?", vbYesNoCancel), int(vbCancel));
    QCOMPARE(MsgBox("?", vbOKOnly), int(vbOK));
    QCOMPARE(MsgBox("?", vbAbortRetryIgnore + vbDefaultButton2), int(vbRetry));
    bool cancelled = false;
    QCOMPARE(InputBox("業務コード", "伝票入力", "01", &cancelled), QString());
    QVERIFY(cancelled);
    {
        ScriptedMessageService msgs;  // an installed service still comes first
        MsgBox("to scripted");
        QCOMPARE(msgs.Count(), 1);
    }
    MessageService::SetProgramService(program);
    QCOMPARE(&MessageService::Current(), program);
}

// Clicks the button with the given text on the next message box shown.
static void clickLater(const QString& text, QStringList* seen) {
    QTimer::singleShot(0, [text, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton* b : box->buttons()) {
            seen->append(b->text());
            if (b->text() == text) b->click();
        }
    });
}

void TstMessageService::qtBoxHasJapaneseButtonsAndAnswersClicked() {
    QtMessageService qt;
    QStringList seen;
    clickLater(QStringLiteral("いいえ(&N)"), &seen);
    QCOMPARE(qt.MsgBox("削除しますか？", vbYesNo, "顧客登録"), int(vbNo));
    QVERIFY(seen.contains(QStringLiteral("はい(&Y)")));
    seen.clear();
    clickLater(QStringLiteral("キャンセル"), &seen);
    QCOMPARE(qt.MsgBox("?", vbOKCancel), int(vbCancel));
    QCOMPARE(seen.size(), 2);
}

void TstMessageService::qtBoxEscapeGivesNoOnYesNo() {
    QtMessageService qt;
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    QCOMPARE(qt.MsgBox("中断しますか？", 260, "中断の問合せ"), int(vbNo));
}

// A message named by its procedure: the window in front gives the title,
// the procedure stands on the small line; Enter closes the box.
void TstMessageService::qtSourceBoxBearsTheProgramTitle() {
    QWidget program;
    program.setWindowTitle(QStringLiteral("名寄せ処理"));
    program.show();
    QApplication::setActiveWindow(&program);
    QVERIFY(QTest::qWaitForWindowActive(&program));
    QtMessageService qt;
    QString title, text, informative;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        informative = box->informativeText();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(qt.SourceBox(QStringLiteral("該当するデータがありません。"), vbExclamation, QString(),
                          QStringLiteral("11003"), QStringLiteral("NameMerge.funcGetDList")),
             int(vbOK));
    QCOMPARE(title, QStringLiteral("名寄せ処理"));
    QCOMPARE(text, QStringLiteral("該当するデータがありません。"));
    QVERIFY(informative.contains(QStringLiteral("NameMerge.funcGetDList")));
    QVERIFY(informative.contains(QStringLiteral("font-size:small")));
}

void TstMessageService::qtInputBoxReturnsTypedTextOrCancel() {
    QtMessageService qt;
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->setTextValue(QStringLiteral("03"));
        dlg->accept();
    });
    bool cancelled = true;
    QCOMPARE(qt.InputBox("業務コード", "伝票入力", "01", &cancelled), QStringLiteral("03"));
    QVERIFY(!cancelled);
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    QCOMPARE(qt.InputBox("業務コード", "伝票入力", "01", &cancelled), QString());
    QVERIFY(cancelled);
}

// Every box of the service opens centred over the program's window, not in
// the screen's corner over the key bar, also while no window of the program
// is active; the box still answers as it is clicked or typed.
void TstMessageService::qtBoxesStandCentredOverTheProgramWindow_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("active");
    for (const char* kind : {"msgbox", "sourcebox", "input", "pick"}) {
        QTest::newRow(QByteArray(kind) + ", window active") << QString::fromLatin1(kind) << true;
        QTest::newRow(QByteArray(kind) + ", no window active") << QString::fromLatin1(kind) << false;
    }
}

void TstMessageService::qtBoxesStandCentredOverTheProgramWindow() {
    QFETCH(QString, kind);
    QFETCH(bool, active);
    QWidget program;
    program.setWindowTitle(QStringLiteral("顧客登録"));
    program.setGeometry(260, 180, 480, 360);
    program.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program));
    if (active) {
        program.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program));
    } else {
        QApplication::setActiveWindow(nullptr);
        if (QApplication::activeWindow()) QSKIP("the platform keeps a window active");
    }
    const QRect frame = program.frameGeometry();

    QRect shown;
    QWidget* parent = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        shown = box->frameGeometry();
        parent = box->parentWidget();
        if (auto* m = qobject_cast<QMessageBox*>(box)) {
            for (QAbstractButton* b : m->buttons())
                if (b->text() == QStringLiteral("いいえ(&N)")) b->click();
        } else if (auto* d = qobject_cast<QInputDialog*>(box)) {
            d->setTextValue(d->comboBoxItems().value(1, QStringLiteral("03")));
            d->accept();
        }
    });
    QtMessageService qt;
    if (kind == QLatin1String("msgbox")) {
        QCOMPARE(qt.MsgBox(QStringLiteral("削除しますか？"), vbYesNo + vbQuestion), int(vbNo));
    } else if (kind == QLatin1String("sourcebox")) {
        QCOMPARE(qt.SourceBox(QStringLiteral("更新しますか？"), vbYesNo, QString(), QStringLiteral("20064"),
                              QStringLiteral("CustEntryF1.prs_Update")),
                 int(vbNo));
    } else if (kind == QLatin1String("input")) {
        bool cancelled = true;
        QCOMPARE(qt.InputBox(QStringLiteral("業務コード"), QStringLiteral("伝票入力"), QStringLiteral("01"), &cancelled),
                 QStringLiteral("03"));
        QVERIFY(!cancelled);
    } else {
        QCOMPARE(QtPickList(QStringLiteral("連絡区分"), {QStringLiteral("自宅"), QStringLiteral("携帯")}, 0), 1);
    }
    QVERIFY(shown.isValid());
    QCOMPARE(parent, &program);
    // Before the window manager frames the box its frame is not known: the
    // centre may be off by the frame's few pixels.
    QVERIFY2((shown.center() - frame.center()).manhattanLength() <= 8,
             qPrintable(QStringLiteral("box at %1,%2 %3x%4, window at %5,%6 %7x%8")
                            .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                            .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
}

// A box larger than the room left beside its window stays on the screen.
void TstMessageService::centredPositionStaysOnTheScreen() {
    const QRect screen(0, 0, 1024, 768);
    QCOMPARE(CentredPosition(QRect(0, 0, 1024, 768), QSize(300, 100), screen), QPoint(362, 334));
    QCOMPARE(CentredPosition(QRect(-200, -100, 300, 200), QSize(300, 100), screen), QPoint(0, 0));
    QCOMPARE(CentredPosition(QRect(900, 700, 300, 200), QSize(300, 100), screen), QPoint(724, 668));
    QCOMPARE(CentredPosition(QRect(900, 700, 300, 200), QSize(300, 100), QRect()), QPoint(900, 750));
}

// A short message under a long title (a slip form's caption) opens as wide
// as the title bar needs to show the title whole beside the window's icon
// and its three buttons; a box of a short title keeps its own size.
void TstMessageService::qtBoxesAreAsWideAsTheirTitle_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    for (const char* kind : {"msgbox", "sourcebox", "input"}) {
        QTest::newRow(QByteArray(kind) + ", long title") << QString::fromLatin1(kind) << QStringLiteral("お戻し 訂正・伝票入力");
        QTest::newRow(QByteArray(kind) + ", short title") << QString::fromLatin1(kind) << QStringLiteral("入力");
    }
}

void TstMessageService::qtBoxesAreAsWideAsTheirTitle() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    int width = 0, titled = 0;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), title);
        width = box->width();
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        titled = QFontMetrics(font).horizontalAdvance(title) +
                 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        if (auto* m = qobject_cast<QMessageBox*>(box))
            m->buttons().first()->click();
        else if (auto* d = qobject_cast<QInputDialog*>(box))
            d->reject();
    });
    QtMessageService qt;
    if (kind == QLatin1String("msgbox")) {
        qt.MsgBox(QStringLiteral("登録しますか？"), vbYesNo + vbQuestion, title);
    } else if (kind == QLatin1String("sourcebox")) {
        qt.SourceBox(QStringLiteral("登録しますか？"), vbYesNo, title, QStringLiteral("40086"), QStringLiteral("X.y"));
    } else {
        bool cancelled = false;
        qt.InputBox(QStringLiteral("番号"), title, QString(), &cancelled);
    }
    QVERIFY(width > 0);
    QVERIFY2(width >= titled, qPrintable(QStringLiteral("%1 px wide, the title needs %2").arg(width).arg(titled)));
}

// A box takes the focus from the field it was shown over and gives it back
// once it has closed: its caller goes on first with no window active, as
// with a window manager, and before the next key the window under it is
// active again with its field holding the focus. Over a dialog, that dialog
// is active again; over no active window, none is made active; a window
// the caller shows after the box keeps the activation.
void TstMessageService::qtBoxesGiveTheFocusBackToTheFieldUnderThem_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("under");
    for (const char* kind : {"msgbox", "sourcebox", "input", "pick"})
        for (const char* under : {"window", "dialog", "nothing active"})
            QTest::newRow(QByteArray(kind) + " over " + under) << QString::fromLatin1(kind) << QString::fromLatin1(under);
    QTest::newRow("msgbox, then another window") << "msgbox" << "window, then another";
}

void TstMessageService::qtBoxesGiveTheFocusBackToTheFieldUnderThem() {
    QFETCH(QString, kind);
    QFETCH(QString, under);
    QWidget program;
    program.setWindowTitle(QStringLiteral("顧客登録"));
    auto* first = new QLineEdit(&program);
    auto* second = new QLineEdit(&program);
    second->move(0, 40);
    program.resize(480, 360);
    program.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program));
    QDialog dialog(&program);
    auto* inDialog = new QLineEdit(&dialog);
    QWidget* window = &program;
    QWidget* field = second;
    if (under == QLatin1String("dialog")) {
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        window = &dialog;
        field = inDialog;
    }
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    first->setFocus();
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    if (under == QLatin1String("nothing active")) {
        QApplication::setActiveWindow(nullptr);
        if (QApplication::activeWindow()) QSKIP("the platform keeps a window active");
        window = nullptr;
        field = nullptr;
    }

    bool boxHadTheFocus = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        // Activated as the window manager activates a box it shows.
        if (!box->isActiveWindow()) QApplication::setActiveWindow(box);
        boxHadTheFocus = box->isAncestorOf(QApplication::focusWidget());
        if (auto* m = qobject_cast<QMessageBox*>(box))
            m->defaultButton()->click();
        else if (auto* d = qobject_cast<QInputDialog*>(box))
            d->reject();
    });
    QtMessageService qt;
    if (kind == QLatin1String("msgbox")) {
        qt.MsgBox(QStringLiteral("該当する分類がありません。"), vbOKOnly, QStringLiteral("顧客登録"));
    } else if (kind == QLatin1String("sourcebox")) {
        qt.SourceBox(QStringLiteral("該当する分類がありません。"), vbOKOnly, QString(), QStringLiteral("21078"),
                     QStringLiteral("CustSalesU1"));
    } else if (kind == QLatin1String("input")) {
        bool cancelled = false;
        qt.InputBox(QStringLiteral("番号"), QStringLiteral("顧客登録"), QString(), &cancelled);
    } else {
        QtPickList(QStringLiteral("連絡区分"), {QStringLiteral("自宅"), QStringLiteral("携帯")}, 0);
    }
    QVERIFY(boxHadTheFocus);
    // The caller goes on with no window active; the activation comes back
    // through the event loop.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    QWidget another;
    if (under == QLatin1String("window, then another")) {
        auto* inAnother = new QLineEdit(&another);
        another.show();
        QApplication::setActiveWindow(&another);
        window = &another;
        field = inAnother;
    }
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), field);
}

QTEST_MAIN(TstMessageService)
#include "tst_messageservice.moc"
