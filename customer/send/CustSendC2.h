#pragma once
// The daily receive of a shop (the customers head office queued for it,
// the moved-customer clean-up, the campaign numbers) and the download of
// one customer of another shop.
//
// Each customer is taken in its own shop transaction; head office marks
// the queue row taken only after the shop committed, so a run stopped at
// any point and started again loses nothing. A row taken again (stopped
// after the shop's commit, before head office's mark) stores the same rows
// once more: every row is stored under its key, never added twice.

#include "CustSendTypes.h"

#include "Keys.h"

#include <QString>

#include <memory>

namespace CustSendLib {

class CustSendC0;

class CustSendC2 {
public:
    // Opens one shop connection ("DBPARMC") and two to head office
    // ("DBPARMS"); a failure shows "11002" and leaves Connect_Status -1.
    CustSendC2();
    ~CustSendC2();
    CustSendC2(const CustSendC2&) = delete;
    CustSendC2& operator=(const CustSendC2&) = delete;

    void setRecv_Count(Label* label);
    void setRecv_Stats(Label* label);
    long Connect_Status() const;

    // 0 when every step ended without failure, -1 otherwise (the state
    // label names the step). A call made while a receive of the same
    // instance runs answers -1 and does nothing.
    qint16 DailyRecv();

    // Copies one customer of the shop StoreCD from head office into this
    // shop, in one transaction: 0 copied and committed; -1 nothing written
    // (also when head office holds no base row of the customer under that
    // shop).
    long CmDownload(const QString& StoreCD, Common::CustomerKey UniqueKey);
    // The same by the key as decimal text, as callers outside hand it over.
    long CmDownload(const QString& StoreCD, const QString& UniqueKey);

    const CustSendC0& Settings() const;
    void setStepProbe(StepProbe probe);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace CustSendLib
