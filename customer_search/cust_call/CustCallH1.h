#pragma once
// What the roster's screen and its start share.
//
// The creation of a component by its programmatic name: a component that
// cannot be made raises the error again with its number, the source
// "CreateObject Function" and as description the name, a line break and
// the cause. The roster does not handle it: a component missing at the
// start stops the start in the screen's initialisation box, the
// duplicate-name check missing at an inquiry number ends that step in the
// box of the key or item that started it, and one missing for the daily
// clean-up leaves the clean-up undone.

#include "CreateNamed.h"

#include <QString>

#include <memory>

namespace CustCallApp::CustCallH1 {

template <class T>
std::shared_ptr<T> CreateObject(const QString& progId)
{
    return Outside::CreateNamed<T>(progId);
}

} // namespace CustCallApp::CustCallH1
