#pragma once
// Logical deletion of customers on the component's own connection and in
// its own transaction: the base row is marked deleted (CUBS_DATA_FLG 2) and
// the deletion is recorded in the exchange queue (kind 2) for the customer's
// shop and this terminal's direction. History rows stay.

#include "CustUpdateData.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace Ado { class Connection; }

namespace CustUpdateLib {

enum emReturnCD : int { emRetDelete = 1, emRetNoData = 0, emRetError = -1 };

class CustUpdateC2 {
public:
    // Opens its own connection: "area" 1 uses DBPARMC, anything else
    // DBPARMS. A failure leaves it unconnected, without a message.
    CustUpdateC2();
    ~CustUpdateC2();
    CustUpdateC2(const CustUpdateC2&) = delete;
    CustUpdateC2& operator=(const CustUpdateC2&) = delete;

    long DBStatus() const;

    // Deletes one live customer. No key is refused (emRetError) before
    // anything is sent.
    emReturnCD DeleteCBase(Common::CustomerKey UniqueKey, qint16 in_TranseFlg = 0, qint16 in_UpdFlg = 0);
    // The same by the key as a Double, as callers outside hand it over: a
    // value that is not a whole number is refused the same way.
    emReturnCD DeleteCBase(double db_UniqueKey, qint16 in_TranseFlg = 0, qint16 in_UpdFlg = 0);

    // Deletes every live customer whose newest visit is before the date
    // lg_YMD (yyyymmdd), of the shop hStoreCd when given (a Null shop code
    // selects the empty one). Answers the number deleted, or -1; all or none.
    long DeleteCBaseYMD(long lg_YMD, const std::optional<QVariant>& hStoreCd = std::nullopt);

    // Every statement text sent, as it is sent.
    void setTrace(std::function<void(const QString&)> trace);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace CustUpdateLib
