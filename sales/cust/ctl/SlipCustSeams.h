#pragma once
// What the customer header asks of others, each behind a small interface so
// that the control is driven alike by the real components and by the
// doubles of its tests:
//   SlipCustReads   the slip-side reads and loads of the sales tables on
//                   the control's connection, with the state they share
//                   with the control (shop codes, business date, the
//                   customer of the slip number last read);
//   SlipRosterCall  the roster call-up of key 4.

#include "Currency.h"
#include "SaleTran.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace Ado { class Connection; }

namespace SlipCustCtl {

// The customer of a slip number (RINQ) as last read.
struct InqCustomer {
    QString KanaName;
    QString KanjiName;
    QString HomeTelNo;
    QString RenrakuTelNo;
    qint16 Sex = 0;
    qint16 Age = 0;
    double CubsUniqKey = 0;
};

// What one load works on: the slip of the host and the kinds it is for.
struct SlipCustContext {
    std::shared_ptr<SaleTranLib::SaleTranC1> TranH;
    std::shared_ptr<SaleTranLib::SaleTranC3> TranM;
    std::shared_ptr<SaleTranLib::SaleTranC5> NyukinHist;
    qint16 Gyoumu = 1;
    qint16 Syori_kbn = 0;
    QString InqNo;  // trimmed
};

class SlipCustReads {
public:
    virtual ~SlipCustReads() = default;

    // The connection every read runs on (owned by the control).
    virtual void setConnection(Ado::Connection* cn) = 0;

    // The shop whose slips are looked up now, the terminal's own shop and
    // the business date ("yyyy/MM/dd").
    QString ShopCd;
    QString TermShopCd;
    QString Kihyobi;

    // The customer of the slip number last found by PufGetInq.
    virtual InqCustomer Customer() const = 0;

    // Messages: codes as the readers answer them; failures of their own
    // (database errors) are reported by the readers themselves.
    virtual bool PufTranChk(const QString& gyoumu, const QString& shopCd, const QString& inqNo, QString& msgNo) = 0;
    virtual bool PufGetInq(const QString& shopCd, const QString& inqNo) = 0;
    // 0 read into the first header, 1 none, another value failed / refused
    // (already reported). May switch ShopCd to the order's shop.
    virtual qint32 PufGetJzan(const SlipCustContext& cx, const QString& gyoumu, const QString& shopCd,
                              const QString& inqNo) = 0;
    virtual bool PufGetJzanM(const SlipCustContext& cx, const QString& shopCd, const QString& inqNo) = 0;
    // May switch ShopCd to the receivable's shop.
    virtual bool PufGetUkake(const SlipCustContext& cx, const QString& gyoumu, const QString& shopCd,
                             const QString& inqNo, double& uniqKey) = 0;
    virtual bool PufGetUkakeM(const SlipCustContext& cx, const QString& shopCd, double uniqKey,
                              Common::Currency adjust) = 0;
    // 0 loaded, 1 / 2 refused with msgNo, -1 failed (reported).
    virtual qint16 PrfGetTranH(const SlipCustContext& cx, QString& msgNo) = 0;
    // 0 loaded; LockCount then holds the protected payment lines.
    virtual qint32 PrfGetTranM(const SlipCustContext& cx) = 0;
    virtual qint32 LockCount() const = 0;
    // The slip lock ("DENPYO"): -2 held by another terminal.
    virtual qint16 prf_DenpyoLock(const QString& inqNo) = 0;
    virtual Common::Currency prf_GetSellSum(const SlipCustContext& cx, qint32 taxKind) = 0;
    virtual Common::Currency prf_NyukinSum(const SlipCustContext& cx) = 0;
};

// The sales tables of the shop database, read by the slip-side readers.
std::unique_ptr<SlipCustReads> MakeSlipCustReads();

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
