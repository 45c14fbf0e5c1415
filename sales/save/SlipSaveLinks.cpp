#include "SlipSaveLinks.h"

#include "Factory.h"
#include "RecordLock.h"
#include "SubLinkC2.h"

#include <mutex>

namespace SlipSaveLib {
namespace {

class ReceptStandIn : public ReceptCustUpdate {
public:
    qint16 Execute() override { return 1; }   // no reception record to bring up to date
};

class ProgressStandIn : public WavelliteC1 {
public:
    qint32 pufn_PUFSCKSV(const QString&, const QString&, const QString&, const QString&, const QString&,
                         const QString&, const QString&, const QString&) override
    {
        return 0;
    }
};

class ExportStandIn : public RhodoniteC1 {
public:
    qint32 puf_ExportXML(qint32) override { return 0; }
};

class RecordSlipLock : public SlipLock {
public:
    qint16 UnlockRecord(const QString& table, const QString& key) override
    {
        if (Connection) {
            Outside::RecordLock lock(*Connection);
            return lock.UnlockRecord(table, key);
        }
        Outside::RecordLock lock;
        return lock.UnlockRecord(table, key);
    }
};

template <class Base, class Impl>
void registerOnce(const QString& name)
{
    if (!Outside::Factory::IsRegistered(name))
        Outside::Factory::Register<Base>(name, [] { return std::make_shared<Impl>(); });
}

} // namespace

void RegisterStandIns()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    registerOnce<SubLinkC2, SubLinkLib::SubLinkC2>(kSubLinkC2);
    registerOnce<ReceptCustUpdate, ReceptStandIn>(kReceptCustUpdate);
    registerOnce<WavelliteC1, ProgressStandIn>(kWavelliteC1);
    registerOnce<RhodoniteC1, ExportStandIn>(kRhodoniteC1);
    registerOnce<SlipLock, RecordSlipLock>(kSlipLock);
}

} // namespace SlipSaveLib
