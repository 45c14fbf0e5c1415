#pragma once
// The customer screens' creation of an outside component by its
// programmatic name: a component that cannot be made raises the error
// again under the source "CreateObject Function", its description naming
// the component on its first line, for the caller's own handler to show.
// Nothing half made is ever returned.

#include "ComError.h"
#include "Factory.h"

#include <QString>

#include <memory>

namespace CustEntryLib::CustEntryH2 {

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
