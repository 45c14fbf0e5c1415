// CustEntryApp: the customer registration of one customer, as a calling
// program opens it.
//   CustEntryApp            a new customer
//   CustEntryApp KIND KEY   KIND 1 revisit, 2 reference, 3 deletion of the
//                           customer with unique key KEY
// The program ends when the form closes; its exit status is the form's
// result plus 1 (0 the start failed, 1 saved or deleted, 2 list, 3 exit).

#include "CustEntryC1.h"

#include "Guard.h"
#include "OwnConnection.h"
#include "ShopDatabase.h"

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint32 kind = args.size() > 2 ? args.at(1).toInt() : CustEntryLib::kbn_Sinki;
    const QString key = args.size() > 2 ? args.at(2) : QStringLiteral("0");
    // The form is shown at once: the connections of its creation and of its
    // first customer's load are started together, and each open still
    // waits for its own.
    Runtime::ConnectAhead(Runtime::AreaRule::ShopElseServer, CustEntryLib::CustEntryC1::kStartConnections);
    CustEntryLib::CustEntryC1 entry;
    int result = -1;
    QObject::connect(&entry, &CustEntryLib::CustEntryC1::ShowFormEnd, &app, [&](qint16 value) {
        result = value;
        app.quit();
    });
    entry.ShowForm(Outside::TerminalShopCode(), key, kind, CustEntryLib::emMeiboYobi, QString());
    if (entry.ret() != 0)
        return 0;
    app.exec();
    return result + 1;
}
