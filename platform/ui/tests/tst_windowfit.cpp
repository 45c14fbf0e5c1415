// Where the windows of a program stand under the window fit that every
// program installs: what the window system reports while it frames a new
// window moves nothing, and a dialog opens centred over the window it
// belongs to, whether Qt places it (a dialog of Qt's own, the print
// dialog's Properties window) or we do.

#include "FormDriver.h"
#include "WindowFit.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QDialog>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// A window that the window system reports at `framing` while it frames it,
// before the window is on screen, as a window manager does that takes the
// window into its frame; the moves the program makes of the window while it
// is shown are counted.
class Framed : public QWidget {
public:
    std::optional<QPoint> framing;
    int ownMoves = 0;

    Framed()
    {
        create();
        windowHandle()->installEventFilter(this);
    }

protected:
    // The window system's window is shown after the widget's show: what it
    // reports of it then comes before the window is on screen.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == windowHandle() && event->type() == QEvent::Show && framing)
            windowHandle()->setGeometry(QRect(*framing, size()));
        return false;
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        ownMoves = 0;  // the move made before the show is sent with it
    }
    void moveEvent(QMoveEvent* event) override
    {
        if (!event->spontaneous())
            ++ownMoves;
        QWidget::moveEvent(event);
    }
};

// The window system reports the window at `at` (frame excluded).
void Report(QWidget& w, const QPoint& at)
{
    w.windowHandle()->setGeometry(QRect(at, w.size()));
}

} // namespace

class tst_WindowFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Platform::InstallWindowFit(qApp); }
    void aReportBeforeTheWindowIsOnScreenMovesNothing_data();
    void aReportBeforeTheWindowIsOnScreenMovesNothing();
    void dialogsOpenCentredOverTheirOwner_data();
    void dialogsOpenCentredOverTheirOwner();
};

void tst_WindowFit::aReportBeforeTheWindowIsOnScreenMovesNothing_data()
{
    QTest::addColumn<bool>("whileFramed");  // the place off the screen is reported before the window is on screen
    QTest::newRow("off the screen while it is framed, then its place") << true;
    QTest::newRow("off the screen once it is on screen") << false;
}

// The window stands where the program put it; the window system reports it
// off the screen (a window manager reports the corner of its frame while it
// takes the window in) before or after the window is on screen. Only a
// report once the window is on screen is a place the fit acts on: one
// before would push the window into the screen's corner.
void tst_WindowFit::aReportBeforeTheWindowIsOnScreenMovesNothing()
{
    QFETCH(bool, whileFramed);
    const QPoint placed(300, 200);
    const QPoint offScreen(-40, -20);
    Framed w;
    w.resize(240, 160);
    w.move(placed);
    if (whileFramed)
        w.framing = offScreen;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.ownMoves, 0);
    if (whileFramed) {
        Report(w, placed);
        QTRY_COMPARE(w.geometry().topLeft(), placed);
        QCOMPARE(w.ownMoves, 0);
    } else {
        Report(w, offScreen);
        QTRY_COMPARE(w.ownMoves, 1);
    }
    const QRect room = w.screen()->availableGeometry();
    QVERIFY(room.contains(w.geometry().marginsAdded(Platform::FrameOf(&w))));
}

void tst_WindowFit::dialogsOpenCentredOverTheirOwner_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Qt's own, over its parent") << QStringLiteral("qt");
    QTest::newRow("ours, over its parent") << QStringLiteral("ours");
    QTest::newRow("ours without a parent, over the program's window") << QStringLiteral("ours alone");
}

// The program's window stands off the screen's centre: a dialog that opens
// over it stands centred on it, not at the screen's top left, where a fit
// before the dialog's own placement would put it.
void tst_WindowFit::dialogsOpenCentredOverTheirOwner()
{
    QFETCH(QString, dialog);
    QWidget program;
    QVERIFY(Platform::Testing::ShowAsProgramWindow(program, QStringLiteral("伝票入力"), QRect(300, 150, 420, 360)));

    std::unique_ptr<QDialog> d;
    if (dialog == u"qt")
        d = std::make_unique<QDialog>(&program);
    else
        d = std::make_unique<Platform::CentredDialog<QDialog>>(dialog == u"ours" ? &program : nullptr);
    d->setWindowTitle(QStringLiteral("確認"));
    d->resize(200, 120);
    QRect shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = box->frameGeometry();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    d->exec();
    QCOMPARE(Platform::Testing::OffCentre(shown, program.frameGeometry()), QString());
}

QTEST_MAIN(tst_WindowFit)
#include "tst_windowfit.moc"
