#pragma once
// Types the exchange classes share with their callers.

#include <QString>

#include <functional>

namespace Ado { class Connection; }

namespace CustSendLib {

// A progress label handed in by the caller: the exchange sets its caption
// and asks it to repaint.
class Label {
public:
    virtual ~Label() = default;
    virtual void setCaption(const QString& text) = 0;
    virtual void Refresh() {}
};

// Called at every step of a send, receive or download with the step's name
// ("customer begun", "CGLASBS", "shop committed", ...): for tests that stop
// a run at a chosen step, as a power cut would, by raising something other
// than Platform::ComError from it. The exchange never catches such a raise;
// a Platform::ComError raised inside a step is that step's own failure.
using StepProbe = std::function<void(const char* step)>;

// The add-in's own send, created by name ("Calcite.CalciteC4") for a send
// run when the add-in switch is on: it sends the add-in data of one
// customer to head office, on the head-office connection and inside its
// transaction. The exchange registers no stand-in: a shop whose add-in is
// not installed cannot create it, and its send fails before any customer
// goes, rather than sending customers without their add-in data.
inline const QString kCalciteC4 = QStringLiteral("Calcite.CalciteC4");
class CalciteC4 {
public:
    virtual ~CalciteC4() = default;
    QString UniqueKey;
    Ado::Connection* ServerDb = nullptr;
    bool One2OneFlg = false;
    // 0 sent; anything else fails the customer.
    virtual qint32 SendData() { return 0; }
};

// The add-in's own receive, created by name ("Calcite.CalciteC5") for a
// receive run or a download when the add-in switch is on: it copies the
// add-in data of one customer into the shop, on the shop's connection and
// inside its transaction. The stand-in registered by the exchange knows no
// add-in data and answers 0.
inline const QString kCalciteC5 = QStringLiteral("Calcite.CalciteC5");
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

} // namespace CustSendLib
