// The slip form as the counter screen shows it, saved as a picture: a sale
// entered up to the checkout, or the form of another business as it opens.
//   xvfb-run -a -s "-screen 0 1024x768x24" SlipEntryShot shot.png 01 0
#include "SlipEntryF1.h"
#include "SlipEntryLinks.h"

#include "FormDriver.h"
#include "ScriptedMessageService.h"
#include "SysValues.h"
#include "TestDb.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto db = ShopTest::TestDb::sqlite(true);
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000001"), QStringLiteral("012"));
    db->connection().Execute(QStringLiteral("INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000007', '佐藤')"));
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
        d.focus(QStringLiteral("txtInqNo"));
        d.enter();
        for (const char* t : {"山田 花子", "ヤマダ ハナコ", "0312345678", "", "", "42", "0000007", "", ""}) {
            d.type(QString::fromUtf8(t));
            d.enter();
        }
        d.type(QStringLiteral("4901234567894"));
        d.enter();
        d.type(QStringLiteral("25000"));
        d.enter();
        d.enter();
        d.type(QStringLiteral("27500"));
        d.enter();
    }
    QTimer::singleShot(300, [&] {
        QApplication::primaryScreen()->grabWindow(0).save(out);
        app.quit();
    });
    return app.exec();
}
