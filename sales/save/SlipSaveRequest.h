#pragma once
// What one slip save is asked to write: the page, its business and
// processing kind, and the customer's particulars it carries. SlipSaveC1
// keeps one of its own, filled by its setters, and hands it to every writer
// and step of its save; two saves never share one.

#include "Keys.h"
#include "SaleTran.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace SlipSaveLib {

struct SlipSaveRequest {
    // "01" sale, "02" order, "03"/"23" delivery, "04"/"24" receivable
    // payment, "05" return, "06" cancellation, "07" payment on an order.
    QString gyoumu = QStringLiteral("01");
    // 0 new, 1 correction, 2 deletion.
    qint16 syoriKbn = 0;
    QString recept = QStringLiteral("0");
    qint16 sinkiSairai = 0;
    std::shared_ptr<SaleTranLib::SaleTranC1> tranH;
    std::shared_ptr<SaleTranLib::SaleTranC3> tranM;
    std::shared_ptr<SaleTranLib::SaleTranC5> nyukin;
    // The slip number. A save that finds none takes the header's or draws
    // one, and leaves here the number the page was saved under.
    QString inqNo;
    QDateTime slipDate = SaleTranLib::ZeroDateTime();
    // A new sale or order draws its slip number from the counter.
    bool inqNoAutoSaiban = true;
    QString aiteShopCd;   // the other shop of a delivery or a payment
    QString kanaName;
    QString kanjiName;
    QString homeTelNo;
    QString renrakuTelNo;
    QString sex;          // "0" none, "1", "2"; empty is none
    qint16 age = 0;
    QString gaitoNasi = QStringLiteral("0");  // "1": a return writes its inquiry row
    Common::Currency taoreTax;
    Common::Currency taoreNotTax;
    QString taoreFlg;
    // The customer of the register the slip is for; no key for none.
    Common::CustomerKey cubsUniqKey;
};

} // namespace SlipSaveLib
