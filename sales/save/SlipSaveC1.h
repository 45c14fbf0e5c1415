#pragma once
// SlipSaveC1: writes one page of a sales slip to the sales tables in one
// transaction on a connection of its own, for every business kind
// ("01" sale ... "07" payment on an order, "23", "24") and processing kind
// ("0" new, "1" correction, "2" deletion), and carries it on to the stock
// link, the reception record and the progress record inside that same
// transaction (SlipSaveLinks.h).
//
// Each SlipSaveC1 keeps the parameters of its save in a request of its own
// (SlipSaveRequest.h), filled by its setters, and hands that request and
// the context of the save (its connection, the key the page is written
// under, the notices held back) to every writer and step it runs. Nothing
// is shared between two SlipSaveC1: any number may be prepared and saved
// on one thread, in any order. A new SlipSaveC1 starts from the request's
// defaults (a new sale, no customer).
//
// Update answers no value (an invalid QVariant) when the page is saved and
// -1 when it is not; then nothing of the page is written. Messages that
// come up while the transaction is open are shown once it has ended, and
// the slip lock is released only after the commit.

#include "Keys.h"
#include "SaleTran.h"
#include "SlipSaveRequest.h"
#include "SlipSaveWriters.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>

namespace SubLinkLib { class StockLink; }
namespace Outside { class RhodoniteC1; }

namespace SlipSaveLib {

using SubLinkC2 = SubLinkLib::StockLink;
class ReceptCustUpdate;
class WavelliteC1;
namespace detail { class SaveContext; }

class SlipSaveC1 {
public:
    SlipSaveC1();
    ~SlipSaveC1();
    SlipSaveC1(const SlipSaveC1&) = delete;
    SlipSaveC1& operator=(const SlipSaveC1&) = delete;

    // A number gains a leading zero ("1" -> "01").
    void setGyoumu(const QString& gyoumu);
    void setSyoriKBN(qint16 syori);
    void setRecept(const QString& recept);
    void setSinkiSairai(qint16 value);
    void setTranH(std::shared_ptr<SaleTranLib::SaleTranC1> tranH);
    void setTranM(std::shared_ptr<SaleTranLib::SaleTranC3> tranM);
    void setNyukin(std::shared_ptr<SaleTranLib::SaleTranC5> nyukin);
    void setInqNo(const QString& inqNo);
    void setSlipDate(const QDateTime& date);
    void setInqNoAutoSaiban(qint16 value);
    void setAiteShopCD(const QString& shop);
    void setKanaName(const QString& v);
    void setKanjiName(const QString& v);
    void setHomeTelNo(const QString& v);
    void setRenrakuTelNo(const QString& v);
    void setSex(const QString& v);
    void setAge(qint16 v);
    void setGaitoNasi(const QString& v);
    void setTaoreTax(const Common::Currency& v);
    void setTaoreNotTax(const Common::Currency& v);
    void setTaoreFlg(const QString& v);
    // 0 is no customer.
    void setCubsUniqKey(double v);
    void setCubsUniqKey(const Common::CustomerKey& key);

    // Saves the page: no value when saved, -1 when not (the cause shown).
    // A transaction that cannot begin raises to the caller, nothing begun.
    QVariant Update();
    // 0 when the save connection is open, -1 (message 11004) otherwise.
    qint32 PrfDBconnect();
    // Releases the slip lock of a slip number: -3 failed (message 50048),
    // otherwise the lock service's answer.
    qint16 LOCK_ED(const QString& denpyoNo);

    // What the page was saved under (after Update): the slip number and key
    // (no key when the save drew or loaded none).
    QString InqNo() const;
    Common::SlipKey UniqKey() const;

private:
    qint32 runWriter();
    qint32 newKey(bool drawsInqNo);
    void loadedSlip();
    void numberFromHeader();
    qint32 receivableWhenUnpaid(const QString& code);
    qint32 CHK_Uniq();
    qint32 prf_ZaikoRenkei(const QString& gyoumu, qint16 torikesi);
    qint32 prf_UketukeKousin();
    qint32 prf_SintyokuKousin();
    qint32 prf_ExportXML();
    qint32 prf_Gyoumu01();
    qint32 prf_Gyoumu02();
    qint32 prf_Gyoumu03();
    qint32 prf_Gyoumu04();
    qint32 prf_Gyoumu05();
    qint32 prf_Gyoumu06();
    qint32 prf_Gyoumu07();
    void release();

    SlipSaveRequest m_request;
    std::unique_ptr<detail::SaveContext> m_save;
    std::unique_ptr<SlipSaveC2> m_c2;
    std::unique_ptr<SlipSaveC3> m_c3;
    std::unique_ptr<SlipSaveC4> m_c4;
    std::unique_ptr<SlipSaveC5> m_c5;
    std::unique_ptr<SlipSaveC6> m_c6;
    std::shared_ptr<SubLinkC2> m_stock;
    std::shared_ptr<ReceptCustUpdate> m_recept;
    std::shared_ptr<WavelliteC1> m_progress;
    std::shared_ptr<Outside::RhodoniteC1> m_export;
};

} // namespace SlipSaveLib
