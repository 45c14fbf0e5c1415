#include "CustSendLink.h"

#include "CustSendC2.h"
#include "Factory.h"

#include <mutex>

namespace HitListLib {

namespace {

// The exchange's receiving side, opened for the life of one head-office
// link.
class ExchangeDownload : public CustSendLink {
public:
    long CmDownload(const QString& storeCd, const QString& uniqueKey) override
    {
        return m_receive.CmDownload(storeCd, uniqueKey);
    }

private:
    CustSendLib::CustSendC2 m_receive;
};

} // namespace

void RegisterCustSendLink()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Outside::Factory::IsRegistered(kCustSendProgId))
        Outside::Factory::Register<CustSendLink>(kCustSendProgId, [] { return std::make_shared<ExchangeDownload>(); });
}

} // namespace HitListLib
