#pragma once
// What the matching list needs of the customer exchange on a shop
// terminal: the download of one customer of another shop from head office
// into the shop's database ("CustSend.CustSendC2"). The exchange's own
// component is registered under that name unless a program or a test has
// put another in its place.

#include <QString>

namespace HitListLib {

inline const QString kCustSendProgId = QStringLiteral("CustSend.CustSendC2");

class CustSendLink {
public:
    virtual ~CustSendLink() = default;
    // Copies the customer that head office holds under that shop and unique
    // key (the text of the number) into this shop's database in one
    // transaction: 0 when the customer is now there; anything else when
    // nothing was written (the exchange has said why).
    virtual long CmDownload(const QString& storeCd, const QString& uniqueKey) = 0;
};

// Registers the exchange's download under kCustSendProgId unless something
// is registered already.
void RegisterCustSendLink();

} // namespace HitListLib
