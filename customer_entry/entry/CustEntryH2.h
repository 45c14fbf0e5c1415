#pragma once
// What the customer screens share of their helpers.
//
// The creation of an outside component by its programmatic name: a
// component that cannot be made raises the error again under the source
// "CreateObject Function", its description naming the component on its
// first line, for the caller's own handler to show. Nothing half made is
// ever returned.
//
// The re-order question of the history screens.

#include "ComError.h"
#include "Factory.h"

#include <QString>

#include <memory>

namespace CustEntryLib { struct CustEntryH1; }

namespace CustEntryLib::CustEntryH2 {

// Whether history historyNo of a kind (1 eyeglasses, 2 contact lenses) of
// the customer may be re-ordered ("04 再手配"): 0 it may; 1 it may not, or
// order import is off (no checker); -1 another kind, or the check could not
// run. An error of the check is shown here and answers 0.
qint32 puf_JudgReOrder(const CustEntryH1& m, qint32 kind, qint32 historyNo);

template <class T>
std::shared_ptr<T> CreateObject(const QString& progId)
{
    try {
        auto made = Outside::Factory::Create<T>(progId);
        if (!made)
            throw Platform::ComError(429, QStringLiteral("ActiveX component can't create object"));
        return made;
    } catch (const Platform::ComError& e) {
        throw Platform::ComError(e.Number(), progId + QStringLiteral("\r\n") + e.Description(),
                                 QStringLiteral("CreateObject Function"));
    }
}

} // namespace CustEntryLib::CustEntryH2
