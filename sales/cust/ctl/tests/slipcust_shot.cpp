// The customer header under the key bar at the width of the slip form, with
// a customer entered and the slip number locked, saved as a picture:
//   xvfb-run -a -s "-screen 0 1024x768x24" SlipCustShot shot.png
#include "SlipCustU1.h"

#include "FuncKeyBar.h"
#include "TestDb.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto db = ShopTest::TestDb::sqlite();
    ShopTest::TestSettings settings(db->connectionString(), db->connectionString(), QStringLiteral("1"),
                                    QStringLiteral("000001"), QStringLiteral("012"));
    QWidget form;
    form.setWindowTitle(QStringLiteral("お買上・伝票入力"));
    form.resize(1024, 240);
    auto* col = new QVBoxLayout(&form);
    auto* bar = new Platform::FuncKeyBar(&form);
    bar->setButtonCaption(1, QStringLiteral("01 登録"));
    bar->setButtonCaption(2, QStringLiteral("02 該当無"));
    bar->setButtonCaption(4, QStringLiteral("04 参照"));
    bar->setButtonCaption(12, QStringLiteral("12 終了"));
    col->addWidget(bar);
    auto* ctl = new SlipCustCtl::SlipCustU1(&form);
    ctl->setButtonEnabled(bar);
    col->addWidget(ctl);
    col->addStretch(1);
    ctl->setInq_no(QStringLiteral("0120000000101"));
    ctl->setKanji_name(QStringLiteral("山田 花子"));
    ctl->setKana_name(QStringLiteral("ﾔﾏﾀﾞ ﾊﾅｺ"));
    ctl->setTel_no(QStringLiteral("03-1234-5678"));
    ctl->setRenraku_tel_no(QStringLiteral("090-1234-5678"));
    ctl->setSex(2);
    ctl->setAge(QStringLiteral("42"));
    form.show();
    ctl->prob_event();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("slipcust.png");
    QTimer::singleShot(300, [&] {
        form.grab().save(out);
        app.quit();
    });
    return app.exec();
}
