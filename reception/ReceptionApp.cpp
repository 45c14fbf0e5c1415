// ReceptionApp: the reception screen of this terminal's shop, as a calling
// program opens it.
//   ReceptionApp MENU              a new visitor
//   ReceptionApp MENU KEY          the registered customer with unique key KEY
//   ReceptionApp 4 NUMBER          the reservation NUMBER becomes a visit,
//                                  its customer's (if it has one)
// MENU: 1 reservation, 2 visit, 4 reservation becoming a visit, 5 visit.
// The program ends when the screen closes (exit status 0), or at once when
// the arguments are wrong (2) or the screen cannot open (1).

#include "ReceptionC1.h"

#include "Guard.h"
#include "ShopDatabase.h"

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: ReceptionApp <menu 1|2|4|5> [<customer key> | <reception number> (menu 4)]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3)
        return usage();
    bool ok = false;
    const int menu = args.at(1).toInt(&ok);
    if (!ok || (menu != 1 && menu != 2 && menu != 4 && menu != 5))
        return usage();
    int mode = ReceptionLib::modeVisitor;
    double unique = 0;
    QString inqNo;
    if (args.size() == 3) {
        const QString given = args.at(2).trimmed();
        if (menu == 4) {
            mode = ReceptionLib::modeToVisit;
            inqNo = given;
            // The visit is the reservation's customer's, as a calling
            // program that knows the reservation hands it over.
            unique = ReceptionLib::CustomerOfReception(inqNo);
        } else {
            mode = ReceptionLib::modeCustomer;
            unique = given.toDouble(&ok);
            if (!ok || unique <= 0)
                return usage();
        }
    }
    ReceptionLib::ReceptionC1 reception;
    QObject::connect(&reception, &ReceptionLib::ReceptionC1::ShowEnd, &app, [&app](int&) { app.quit(); });
    bool honbu = false;
    QString otherShop;
    reception.Show(menu, Outside::TerminalShopCode(), unique, mode, inqNo, honbu, otherShop);
    if (!reception.form())
        return 1;
    app.exec();
    return 0;
}
