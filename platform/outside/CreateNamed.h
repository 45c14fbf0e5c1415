#pragma once
// A module's creation of a component by its programmatic name (the
// "CreateObject" of the modules): a component that cannot be made raises
// the error again with its number, the source "CreateObject Function" and
// the name on the first line of the description, for the caller's own
// handling. Nothing half made is returned.

#include "ComError.h"
#include "Factory.h"

#include <QString>

#include <memory>

namespace Outside {

template <class T>
std::shared_ptr<T> CreateNamed(const QString& progId)
{
    try {
        auto made = Factory::Create<T>(progId);
        if (!made)
            throw Platform::ComError(429, QStringLiteral("ActiveX コンポーネントはオブジェクトを作成できません。"));
        return made;
    } catch (const Platform::ComError& e) {
        throw Platform::ComError(e.Number(), progId + QStringLiteral("\r\n") + e.Description(),
                                 QStringLiteral("CreateObject Function"));
    }
}

} // namespace Outside
