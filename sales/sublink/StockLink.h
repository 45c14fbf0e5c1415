#pragma once
// What a slip save needs of the stock link: it hands over its connection
// inside its open transaction and asks for a slip's stock movements to be
// booked (torikesi 0) or reversed (torikesi 1). The answer is 0 done, 1
// nothing found to act on, -1 failure (already reported to the user); the
// save rolls everything back on -1.

#include "Ado.h"

#include <QString>

namespace SubLinkLib {

class StockLink {
public:
    virtual ~StockLink() = default;
    virtual void setConnect_obj(Ado::Connection* cn) { m_cn = cn; }
    virtual qint16 ZaikoUpd(const QString& storeCd, const QString& storeSubCd, const QString& inqNo,
                            const QString& gyoumuCd, qint16 torikesi = 0) = 0;

protected:
    Ado::Connection* m_cn = nullptr;
};

} // namespace SubLinkLib
