#include "RosterDownload.h"

#include "CustSendC2.h"

namespace SlipRosterLib {

namespace {
DownloadFn& replacement()
{
    thread_local DownloadFn fn;
    return fn;
}
} // namespace

long CustomerDownload(const QString& storeCd, const QString& uniqueKey)
{
    if (replacement()) return replacement()(storeCd, uniqueKey);
    CustSendLib::CustSendC2 exchange;
    return exchange.CmDownload(storeCd, uniqueKey);
}

DownloadFn SetCustomerDownload(DownloadFn fn)
{
    DownloadFn previous = std::move(replacement());
    replacement() = std::move(fn);
    return previous;
}

} // namespace SlipRosterLib
