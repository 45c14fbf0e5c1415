/*
 * Supplies the parts a reception works with: adapters that put the print service and the reception
 * row behind the reception's interfaces, and the visit numbers drawn from the shop's counter.
 * DefaultParts bundles a maker for each part, and a component is created only when its maker is
 * called. Makers of named components that need a registration do it just before creating, so a
 * replacement registered earlier stays in force. The database readers borrow the reception's
 * connection, which has to be set before they are used.
 */
#include "ReceptionParts.h"
#include "ReceptionH1.h"

#include "MasterLibFreeDef.h"

#include "Ado.h"
#include "Cuprite.h"
#include "Diopside.h"
#include "Factory.h"
#include "MasterLib.h"
#include "ReceptionRecords.h"
#include "Rhodonite.h"
#include "SysCommon.h"
#include "VisitSlipC1.h"

#include <mutex>

namespace ReceptionLib {

namespace {

// Added to the counter to form a visit number: counter 42 gives 1000000000042. The result keeps 13
// digits up to counter 8999999999999.
constexpr qint64 kVisitBase = 1000000000000LL;

// VisitSlipLib's print service behind the reception's interface.
class LoadedVisitSlip : public VisitSlip {
public:
    // Shares ownership of the service, so it lives at least as long as this adapter.
    explicit LoadedVisitSlip(std::shared_ptr<VisitSlipLib::VisitSlipC1> slip) : m_slip(std::move(slip)) {}
    // The service takes its flags as 16-bit numbers, here and in the setters below, so the values
    // given have to lie between -32768 and 32767.
    void setKidouKbnL(int v) override { m_slip->KidouKbnL(qint16(v)); }
    void setSyoriKbnL(int v) override { m_slip->SyoriKbnL(qint16(v)); }
    void setBarcodeKbnL(int v) override { m_slip->BarcodeKbnL(qint16(v)); }
    void setQNumberL(const QString& v) override { m_slip->QNumberL(v); }
    void setDenpKbnL(int v) override { m_slip->DenpKbnL(qint16(v)); }
    void setStoreCodeL(const QString& v) override { m_slip->StoreCodeL(v); }
    void setUserUQKeyL(double v) override { m_slip->UserUQKeyL(v); }
    void setOutNumberL(int v) override { m_slip->OutNumberL(qint16(v)); }
    void setOutKbnL(int v) override { m_slip->OutKbnL(qint16(v)); }
    void setPrintKbnL(int v) override { m_slip->PrintKbnL(qint16(v)); }
    void setOutDate(const QString& v) override { m_slip->OutDate(v); }
    void setDenpyoNo(const QString& v) override { m_slip->DenpyoNo(v); }
    // Hands the pointer on without owning the connection; closing it remains the reception's task.
    void setDBconnection(Ado::Connection* cn) override { m_slip->DBconnection(cn); }
    void setHOME_TEL(const QString& v) override { m_slip->HOME_TEL(v); }
    void setRENRAKUSAKI(const QString& v) override { m_slip->RENRAKUSAKI(v); }
    void setRENRAKUBIKOU(const QString& v) override { m_slip->RENRAKUBIKOU(v); }
    void setKANA(const QString& v) override { m_slip->KANA(v); }
    void setKANJI(const QString& v) override { m_slip->KANJI(v); }
    void setSEX(int v) override { m_slip->SEX(qint16(v)); }
    void setBIRTH(const QString& v) override { m_slip->BIRTH(v); }
    long RaitenDenpyoPRINT() override { return m_slip->RaitenDenpyoPRINT(); }
    int PRINT_OUT() const override { return m_slip->PRINT_OUT(); }

private:
    std::shared_ptr<VisitSlipLib::VisitSlipC1> m_slip;
};

// The slip of an existing reception reads the reception row for a visitor
// and the customer for a registered customer, as the row says.
class RowCustInfoReader : public CustInfoReader {
public:
    void setDBConnection(Ado::Connection* cn) override { m_cn = cn; }
    int ReadByInqNo(const QString& inqNo) override
    {
        try {
            const std::optional<int> kind = ReceptionRecords::ReadProcKbn(*m_cn, inqNo);
            // No row for this number. Here and on a failure m_kind keeps its former value, so
            // SyoriKbn counts only after a result of 0.
            if (!kind)
                return 1;
            // Only 2 means a registered customer; a row holding 0 or 3, for instance, is reported
            // as 1, the visitor.
            m_kind = *kind == 2 ? 2 : 1;
            return 0;
        } catch (const Platform::ComError&) {
            return -1;
        }
    }
    int SyoriKbn() const override { return m_kind; }

private:
    Ado::Connection* m_cn = nullptr;
    int m_kind = 0;
};

// The next reception number from the reception counter of the shop.
class CounterCuprite : public Outside::CupriteC1 {
public:
    qint32 GetINQ(qint16 kind) override
    {
        // The answer goes out through INQ_CODE, so it is emptied first: a failed call must not
        // leave the number of an earlier one.
        INQ_CODE.clear();
        if (kind != 1 || !DBCon)
            return -1;
        CounterReceptMaster counter(Tenpo);
        counter.setDBConnection(DBCon);
        // Peek does not raise the counter, so asking again before a number is taken gives the same
        // answer.
        INQ_CODE = counter.Peek();
        return INQ_CODE.isEmpty() ? -1 : 0;
    }
};

class NoVisitPosting : public LastVisitInfo {
public:
    // Anything but -1 tells the caller that the service can be used.
    int GetState() override { return 0; }
    void setDBConnection(Ado::Connection*) override {}
    long PostVisit(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                   const QString&, const QString&) override
    {
        // Neither -1 (failure) nor 1 (refused), so the visit counts as accepted although nothing
        // is posted.
        return 0;
    }
};

} // namespace

int CounterReceptMaster::Numbering(int kind)
{
    // Confirming (kind 2) needs no work: the counter was raised in the caller's transaction and
    // becomes final with its commit.
    if (kind != 1)
        return 0;
    // Emptied first, so that InqNo gives no earlier number after a failure.
    m_inqNo.clear();
    try {
        // A number a reception row holds already (written before the counter
        // existed, or by hand) is passed over: a failed insert rolls the
        // counter back with it, so it would be taken again and again.
        for (int guard = 0; guard < 1000; ++guard) {
            // Each pass raises the counter again. With the counter at 7 and number 1000000000008
            // already used, the second pass raises it to 9 and takes 1000000000009.
            const std::optional<qint64> counter = ReceptionRecords::RaiseReceptionCounter(*m_cn, m_shop);
            if (!counter)
                return -1;
            const QString no = QString::number(kVisitBase + *counter);
            if (!ReceptionRecords::ReceptionNumberUsed(*m_cn, no)) {
                m_inqNo = no;
                return 0;
            }
        }
        // A thousand used numbers in a row end the search as a failure; the counter stays raised
        // until the caller rolls back.
        return -1;
    } catch (const Platform::ComError&) {
        return -1;
    }
}

QString CounterReceptMaster::Peek()
{
    try {
        // Computes counter plus one without looking at the reception rows, whereas Numbering
        // passes over used numbers and may therefore arrive at a later one.
        return QString::number(kVisitBase + ReceptionRecords::ReadReceptionCounter(*m_cn, m_shop) + 1);
    } catch (const Platform::ComError&) {
        return {};
    }
}

void RegisterVisitSlip()
{
    // The lock makes the check and the registration one step, so two threads calling this cannot
    // both find the name free and register it.
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Outside::Factory::IsRegistered(kVisitSlipProgId))
        Outside::Factory::Register<VisitSlipLib::VisitSlipC1>(
            kVisitSlipProgId, [] { return std::make_shared<VisitSlipLib::VisitSlipC1>(); });
}

void RegisterCuprite()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    // An existing registration wins, so a program or test that wants its own class has to register
    // it before this call.
    if (!Outside::Factory::IsRegistered(Outside::kCupriteC1))
        Outside::Factory::Register<Outside::CupriteC1>(Outside::kCupriteC1,
                                                       [] { return std::make_shared<CounterCuprite>(); });
}

std::unique_ptr<VisitSlip> CreateVisitSlip()
{
    // Has to come before CreateObject, which looks the service up by this name.
    RegisterVisitSlip();
    return std::make_unique<LoadedVisitSlip>(CreateObject<VisitSlipLib::VisitSlipC1>(kVisitSlipProgId));
}

ReceptionParts DefaultParts()
{
    ReceptionParts p;
    p.visitSlip = [] { return CreateVisitSlip(); };
    p.receptMaster = [](const QString& shop) { return std::make_unique<CounterReceptMaster>(shop); };
    p.custInfoReader = [] { return std::make_unique<RowCustInfoReader>(); };
    p.lastVisitInfo = [] { return std::make_unique<NoVisitPosting>(); };
    // The contact classes are free item 5: its code list, and the code its
    // definition names as the default (none when the item is not defined),
    // from the shop database of the settings, whichever database the
    // reception then reads its customer from.
    p.contactClasses = [](QList<ContactClass>& entries, int& defaultCode) {
        SlipFreeCtl::MasterLibFreeDef defs;
        if (defs.ReadyState() == -1)
            return false;
        // An undefined item is no failure: the default becomes 0 and the list is still read.
        defaultCode = defs.GetFreeItem(5) == 0 ? defs.DefaultCode() : 0;
        // Returning before the clear keeps the caller's entries, but defaultCode has already been
        // set by then.
        if (defs.GetFreeCodeAll(5) != 0)
            return false;
        entries.clear();
        // The code list is counted from 1, so the last index is the count itself.
        for (qint32 i = 1; i <= defs.FreeCodeAllCount(); ++i)
            entries.append({defs.FreeCodeAllCode(i), defs.FreeCodeAllName(i)});
        return true;
    };
    p.sysParms = [] { return CreateObject<SysCommon::SysCommonC2>(kSysCommonC2); };
    p.exporter = [] {
        // Registered when the exporter is asked for, not when the parts are put together; the
        // family totals below work the same way.
        Outside::RegisterRhodonite();
        return CreateObject<Outside::RhodoniteC1>(Outside::kRhodoniteC1);
    };
    p.familyTotals = [] {
        Outside::RegisterDiopside();
        return CreateObject<Outside::DiopsideC1>(Outside::kDiopsideC1);
    };
    return p;
}

} // namespace ReceptionLib
