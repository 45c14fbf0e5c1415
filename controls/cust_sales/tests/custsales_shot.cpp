// The control on a counter screen with a purchase record of three lines and
// a line half typed, on the demo shop database: for a look at the grid,
// the editors and the Japanese texts. Closes itself after --seconds (10).
#include "CustSalesHost.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>

using namespace CustSalesTest;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int seconds = 10;
    const QStringList args = app.arguments();
    if (const auto i = args.indexOf(QStringLiteral("--seconds")); i >= 0 && i + 1 < args.size())
        seconds = args.at(i + 1).toInt();

    Shop shop;
    shop.parm(4150, QStringLiteral("1"));
    Host host;
    host.setWindowTitle(QStringLiteral("顧客 眼鏡履歴"));
    host.resize(1024, 768);
    host.ctl->resize(host.ctl->width(), 300);
    host.txtHost->move(8, 320);

    auto sales = std::make_shared<CustStoreC10>();
    auto r = sales->Add(QStringLiteral("001"), QStringLiteral("9001"), 1, 1, QStringLiteral("2026/02/10"));
    r->URIAGE()->Add("001", "チタンフレーム ＳＫ－１０１", "1000000000011", "1", "30000", "30000", "1", "M1", 0);
    r->URIAGE()->Add("002", "非球面レンズ １．６０", "2000000000017", "1", "12000", "12000", "2", "", 1);
    auto l = r->URIAGE()->Add("002", "非球面レンズ １．６０", "2000000000017", "1", "12000", "12000", "2", "", 2);
    l->setNEBIKI("2000");
    host.ctl->setSaleObject(sales);
    host.ctl->setSaleKind(1);
    host.ctl->setHistoryNo(1);
    host.ctl->PutData();
    host.show();

    // A line being typed: category, goods code and name, R/L and quantity.
    QTimer::singleShot(300, [&host] {
        auto set = [&host](const char* name, const QString& text) {
            if (auto* e = host.ctl->findChild<QLineEdit*>(QString::fromLatin1(name)))
                e->setText(text);
        };
        set("txt_Goods_KBN", QStringLiteral("005"));
        set("lbl_Goods_KBN", QStringLiteral("サングラス"));
        set("txt_Goods_CD", QStringLiteral("5000000000010"));
        set("txt_Goods_NM", QStringLiteral("偏光サングラス"));
        set("txt_Suuryo", QStringLiteral("1"));
        host.ctl->findChild<QLineEdit*>(QStringLiteral("txt_Goods_NM"))->setFocus();
    });
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
