#pragma once
// The voucher and receipt printer of a slip, created new for each print.

#include "SlipControlHost.h"

#include "Currency.h"

#include <QDateTime>
#include <QString>

namespace SlipControlsApi {

class TailorTicketC1 {
public:
    virtual ~TailorTicketC1() = default;
    int Print_Flag = 0;              // 1 preview, otherwise print directly
    // The business code, given as text and kept as its number ("01" -> 1,
    // "23" -> 23). A text that is not a whole number raises type mismatch
    // to the caller, one beyond 32 bits overflow; the code held stays.
    void setGyoumu(const QString& code);
    QString Kanji_name;
    Common::Currency InsiZei_Mny;    // stamp duty
    QString InqNo;
    QDateTime PlanDate;              // invalid when not set
    Common::Currency Oazukari;       // deposit received
    Common::Currency Otsuri;         // change
    TranHPtr TranH;
    TranMPtr TranM;
    // Prints the receipt when the settings call for one and the slip has an
    // amount to receive.
    virtual void PrintReport_Ryosyu(const QString& uniqKey = {}) = 0;
    // Prints the voucher.
    virtual void PrintReport() = 0;

protected:
    qint32 m_gyoumu = 0;             // the business code as a number
};

} // namespace SlipControlsApi
