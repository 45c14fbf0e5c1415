#pragma once
// The daily send of a shop: every customer queued in CMENTE_T (direction 2,
// pending) goes to head office through the head-office transfer procedures,
// one customer per pair of transactions, then the management row and the
// campaign counters and numbers.
//
// Run as a whole it is safe to stop at any point and start again: a
// customer is marked sent at the shop only after head office committed it,
// and head office stores every row it is handed under its key, so a
// customer sent twice is stored once.

#include "CustSendTypes.h"

#include <QString>

#include <memory>

namespace CustSendLib {

class CustSendC0;

class CustSendC1 {
public:
    // Opens two shop connections ("DBPARMC") and one to head office
    // ("DBPARMS"); a failure shows "11035" and leaves Connect_Status -1.
    CustSendC1();
    ~CustSendC1();
    CustSendC1(const CustSendC1&) = delete;
    CustSendC1& operator=(const CustSendC1&) = delete;

    void setSend_Count(Label* label);
    void setSend_Stats(Label* label);
    long Connect_Status() const;

    // 0 when everything was sent, -1 when a step failed (the state label
    // names it). A call made while a send of the same instance runs (from a
    // window message let through by the progress) answers -1 and does nothing.
    qint16 DailySend();

    const CustSendC0& Settings() const;
    void setStepProbe(StepProbe probe);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace CustSendLib
