// The slip form as the counter screen shows it on the demo shop, saved as a
// picture: a sale entered up to the checkout, or the form of another
// business as it opens.
//   xvfb-run -a -s "-screen 0 1024x768x24" SlipEntryShot shot.png 01 0
#include "SlipEntryF1.h"
#include "SlipEntryLinks.h"

#include "FormDriver.h"
#include "GoodsPickC1.h"
#include "ScriptedMessageService.h"
#include "SysValues.h"
#include "TestDb.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000001"), QStringLiteral("012"));
    Platform::ScriptedMessageService msgs;
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("slipentry.png");
    SlipEntryApp::SlipEntryH1 shared;
    shared.pust_Gyoumu = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("01");
    shared.pust_SyoriKbn = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("0");
    Outside::SysValues values;
    shared.pus_GetSysValue(values);
    shared.puin_MeiboMode = 3;
    SlipEntryApp::SlipEntryF1 form(shared, SlipEntryApp::ProgramParts());
    form.Load();
    Platform::Testing::FormDriver d(&form);
    if (shared.pust_Gyoumu == QLatin1String("01")) {
        // A frame with 1,000 off, a pair of lenses with 10 % off, 20,000 in
        // cash, the free items, up to the checkout.
        d.focus(QStringLiteral("txtInqNo"));
        d.enter();
        for (const char* t : {"山田 花子", "ヤマダ ハナコ", "0312345678", "", "", "42", "0000001", "", "",
                              "1000000000011"}) {
            d.type(QString::fromUtf8(t));
            d.enter();
        }
        d.key(Qt::Key_Down);
        d.key(Qt::Key_Down);
        d.enter();
        d.type(QStringLiteral("1000"));
        d.enter();
        GoodsPickLib::SetDialogScript([](QDialog* dialog) {
            Platform::Testing::FormDriver pick(dialog);
            pick.key(Qt::Key_Escape);
            pick.key(Qt::Key_Escape);
        });
        d.type(QStringLiteral("2000000000017"));
        d.enter();
        GoodsPickLib::SetDialogScript(nullptr);
        QApplication::setActiveWindow(&form);
        d.settle();
        d.key(Qt::Key_Down);
        d.enter();
        d.type(QStringLiteral("10"));
        d.enter();
        d.fkey(5);
        d.key(Qt::Key_Down);
        d.enter();
        d.type(QStringLiteral("20000"));
        d.enter();
        d.enter();
        for (const char* t : {"2", "", "メモ"}) {
            d.type(QString::fromUtf8(t));
            d.enter();
        }
    }
    QTimer::singleShot(300, [&] {
        QApplication::primaryScreen()->grabWindow(0).save(out);
        app.quit();
    });
    return app.exec();
}
