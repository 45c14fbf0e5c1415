#pragma once
// The copy of one customer of another store from head office into this
// store's database (the customer exchange's CmDownload), made when a clerk
// picks a head-office customer from the match list.

#include <QString>

#include <functional>

namespace SlipRosterLib {

// 0 when the customer is now in this store's database; anything else when
// nothing was written (the exchange has said why).
using DownloadFn = std::function<long(const QString& storeCd, const QString& uniqueKey)>;

// The exchange's download, or the one put in its place.
long CustomerDownload(const QString& storeCd, const QString& uniqueKey);
// Puts another download in place of the exchange's (tests); an empty
// function restores it. Answers the previous one.
DownloadFn SetCustomerDownload(DownloadFn fn);

} // namespace SlipRosterLib
