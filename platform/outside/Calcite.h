#pragma once
// The add-in's own part of the daily exchange, made by name for a run when
// the add-in switch (system parameter 1090) is on:
//  - "Calcite.CalciteC4" sends the add-in data of one customer to head
//    office, on the head-office connection and inside its transaction;
//  - "Calcite.CalciteC5" copies the add-in data of one customer into the
//    shop, on the shop's connection and inside its transaction (the daily
//    receive and the download of one customer).
// The add-in and its data are not part of this system. What is registered
// under the two names here answers as an installed add-in that holds
// nothing for the customer: every call does nothing and succeeds (0), so
// that the exchange goes on with the customers' own rows. Tests install a
// double through the factory to record the calls or to refuse one.

#include <QString>

namespace Ado { class Connection; }

namespace Outside {

inline const QString kCalciteC4 = QStringLiteral("Calcite.CalciteC4");
inline const QString kCalciteC5 = QStringLiteral("Calcite.CalciteC5");

class CalciteC4 {
public:
    virtual ~CalciteC4() = default;
    QString UniqueKey;
    Ado::Connection* ServerDb = nullptr;
    bool One2OneFlg = false;
    // 0 sent; anything else fails the customer.
    virtual qint32 SendData() { return 0; }
};

class CalciteC5 {
public:
    virtual ~CalciteC5() = default;
    QString UniqueKey;
    QString StoreCD;
    bool One2OneFlg = false;
    Ado::Connection* LocalDb = nullptr;
    // 0 received; anything else fails the customer.
    virtual qint32 RecvData() { return 0; }
};

} // namespace Outside
