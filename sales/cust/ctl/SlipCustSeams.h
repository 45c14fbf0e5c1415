#pragma once
// What the customer header asks of others, each behind a small interface so
// that the control is driven alike by the real components and by the
// doubles of its tests:
//   SlipCustReads   the slip-side reads and loads of the sales tables on
//                   the control's connection (SlipCustB1);
//   SlipRosterCall  the roster call-up of key 4.

#include "Currency.h"
#include "Keys.h"
#include "SaleTran.h"
#include "SlipCustB1.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace SlipCustCtl {

// The reads of the sales tables as the header runs them. By default each
// is the read of SlipCustB1 (the state the header shares with its reads);
// a test puts its own in place of one (a slip lock of another terminal).
class SlipCustReads {
public:
    explicit SlipCustReads(SlipCustB1& state) : b1(state) {}
    virtual ~SlipCustReads() = default;
    SlipCustReads(const SlipCustReads&) = delete;
    SlipCustReads& operator=(const SlipCustReads&) = delete;

    SlipCustB1& b1;

    virtual bool PufTranChk(const QString& Gyoumu, const QString& ShopCd, const QString& InqNo, QString& MsgNo)
    {
        return b1.PufTranChk(Gyoumu, ShopCd, InqNo, MsgNo);
    }
    virtual bool PufInqUsed(const QString& InqNo) { return b1.PufInqUsed(InqNo); }
    virtual bool PufGetInq(const QString& ShopCd, const QString& InqNo, QString& MsgNo)
    {
        return b1.PufGetInq(ShopCd, InqNo, MsgNo);
    }
    virtual qint32 PufGetJzan(const QString& Gyoumu, const QString& ShopCd, const QString& InqNo)
    {
        return b1.PufGetJzan(Gyoumu, ShopCd, InqNo);
    }
    virtual bool PufGetJzanM(const QString& ShopCd, const QString& InqNo) { return b1.PufGetJzanM(ShopCd, InqNo); }
    virtual bool PufGetUkake(const QString& Gyoumu, const QString& ShopCd, const QString& InqNo,
                             Common::SlipKey& UniqKey, QString& MsgNo)
    {
        return b1.PufGetUkake(Gyoumu, ShopCd, InqNo, UniqKey, MsgNo);
    }
    virtual bool PufGetUkakeM(const QString& ShopCd, const Common::SlipKey& UniqKey, Common::Currency Adjust)
    {
        return b1.PufGetUkakeM(ShopCd, UniqKey, Adjust);
    }
    virtual qint16 PrfGetTranH(qint16 Gyoumu, qint16 Syori_kbn, const QString& InqNo, QString& MsgNo)
    {
        return b1.PrfGetTranH(Gyoumu, Syori_kbn, InqNo, MsgNo);
    }
    virtual qint16 PrfGetTranM(qint16 Gyoumu, qint16 Syori_kbn, qint32& LockCount, QString& MsgNo)
    {
        return b1.PrfGetTranM(Gyoumu, Syori_kbn, LockCount, MsgNo);
    }
    // The slip lock ("DENPYO"): -2 held by another terminal.
    virtual qint16 prf_DenpyoLock(const QString& InqNo) { return b1.prf_DenpyoLock(InqNo); }
    virtual Common::Currency prf_GetSellSum(qint32 TaxKbn) { return b1.prf_GetSellSum(TaxKbn); }
    virtual Common::Currency prf_NyukinSum() { return b1.prf_NyukinSum(); }
};

// One roster call-up: shows the roster search window (modeless) and
// reports through MainMeiboEnd when it closes.
class SlipRosterCall : public QObject {
    Q_OBJECT
public:
    ~SlipRosterCall() override = default;
    virtual void setBusinesCd(const QString& value) = 0;
    virtual qint32 Main_Meibo2() = 0;
    // The customer chosen (RetValue 0).
    virtual QString CUSTOM_MEI() const = 0;
    virtual QString KANA_MEI() const = 0;
    virtual QString HOME_TEL() const = 0;
    virtual QString CONNECT_TEL() const = 0;
    virtual QString SEX() const = 0;
    virtual qint16 AGE() const = 0;
    virtual double UniqKey() const = 0;
    virtual QString CUSTOMER_NO() const = 0;

signals:
    void MainMeiboEnd(qint32 RetValue);
};

// The slip roster of the shop.
std::unique_ptr<SlipRosterCall> MakeSlipRosterCall();

} // namespace SlipCustCtl
