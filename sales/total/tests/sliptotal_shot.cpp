// The checkout block under the key bar at the width of the slip form, with
// a computed slip and a deposit entered, saved as a picture:
//   xvfb-run -a -s "-screen 0 1024x768x24" SlipTotalShot shot.png
#include "SlipTotalCtl.h"

#include "FuncKeyBar.h"
#include "ScriptedMessageService.h"
#include "TestDb.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

using namespace SaleTranLib;

// Builds the form with its data, runs the computation, enters the deposit through a key event, and
// leaves the picture to a timer that also ends the event loop.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000001"), QStringLiteral("012"));
    // The row with the 8 % rate goes in before the control is created.
    db->connection().Execute(QStringLiteral("INSERT INTO MSLIPVAL (SV_STORE_CD, SV_TAX_RATE) VALUES ('000', 0.08)"));
    Platform::ScriptedMessageService msgs;
    // Declared after app, so it is destroyed before it, together with the child widgets it owns.
    QWidget form;
    form.setWindowTitle(QStringLiteral("お買上・伝票入力"));
    form.resize(1024, 160);
    auto* col = new QVBoxLayout(&form);
    auto* bar = new Platform::FuncKeyBar(&form);
    bar->setButtonCaption(1, QStringLiteral("01 更新"));
    bar->setButtonCaption(12, QStringLiteral("12 終了"));
    col->addWidget(bar);
    auto* ctl = new SlipTotalCtl::SlipTotalU1(&form);
    col->addWidget(ctl);
    col->addStretch(1);
    auto h = std::make_shared<SaleTranC1>();
    h->Add();
    auto m = std::make_shared<SaleTranC3>();
    // Goods lines give price and quantity; a payment line passes 0 for both and gives its shown
    // amount instead.
    const auto add = [&](const char* kind, const char* syori, qint64 price, qint32 qty, qint64 hyoji = 0) {
        SaleTranC4 l;
        l.MEISAI_CD = QString::fromLatin1(kind);
        l.SYORI_KBN = QString::fromLatin1(syori);
        l.TAX_KBN = QStringLiteral("0");
        l.QTY = qty;
        l.JTANKA = Common::Currency::FromInteger(price);
        l.HYOJI_MNY = Common::Currency::FromInteger(hyoji);
        m->Add(l);
    };
    // The goods come to 130,000 before tax, against a payment line of 100,000.
    add("01", "1", 98000, 1);
    add("05", "1", 32000, 1);
    add("71", "3", 0, 0, 100000);
    ctl->setTranH(h);
    ctl->setTranM(m);
    ctl->setButtonEnabled(bar);
    ctl->setGyoumu(1);
    ctl->setTaxFlg(1);
    ctl->setRegi_Link(1);
    ctl->setAzukarikin_Enable(1);
    form.show();
    // Runs only after the lines, business kind and tax mode are set.
    ctl->DenpyoCalk();
    // Found by object name; renaming the field would yield a null pointer here.
    auto* deposit = ctl->findChild<QLineEdit*>(QStringLiteral("txt_Money"));
    deposit->setFocus();
    deposit->setText(QStringLiteral("120000"));
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(deposit, &enter);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sliptotal.png");
    form.activateWindow();
    // The delay lets the event loop lay out and paint the form before the grab. Capturing by
    // reference is fine because main stays in exec() until quit().
    QTimer::singleShot(300, [&] {
        form.grab().save(out);
        app.quit();
    });
    return app.exec();
}
