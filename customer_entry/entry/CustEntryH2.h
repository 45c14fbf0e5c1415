#pragma once
// The customer screens' creation of an outside component by its
// programmatic name: a component that cannot be made raises the error
// again under the source "CreateObject Function", its description naming
// the component on its first line, for the caller's own handler to show.
// Nothing half made is ever returned.

#include "ComError.h"
#include "CreateNamed.h"
#include "MessageService.h"

#include <QString>

#include <memory>

namespace CustEntryLib::CustEntryH2 {

template <class T>
std::shared_ptr<T> CreateObject(const QString& progId)
{
    return Outside::CreateNamed<T>(progId);
}

// The history screens' creation: a component that cannot be made is
// reported at once in its own box titled "CreateObject Function" (the
// number, the component's name and the failure), and nothing comes back.
// The caller keeps nothing, so that its next use tries again; its use of
// what was not made fails in its own handler (Made).
template <class T>
std::shared_ptr<T> CreateObjectShown(const QString& progId)
{
    try {
        return CreateObject<T>(progId);
    } catch (const Platform::ComError& e) {
        Platform::ErrorMsgBox(e.Number(), e.Description(), e.Source());
        return nullptr;
    }
}

// A component the caller uses: one that was not made raises "object
// variable not set" (91) to the caller's handler.
template <class T>
T& Made(const std::shared_ptr<T>& component)
{
    if (!component)
        throw Platform::ComError(91, QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    return *component;
}

} // namespace CustEntryLib::CustEntryH2
