#pragma once
// Stand-in for the register side's checkout object ("CheckoutMaster"),
// which the slip's checkout control creates, calls once and releases after
// each accepted deposit with a cash payment. What the register does with
// the call is not part of this system: the stand-in only counts its calls,
// so that a test sees whether the call was made.
//
//   const int before = Outside::CheckoutMaster::Calls();
//   ... the clerk's deposit ...
//   QCOMPARE(Outside::CheckoutMaster::Calls() - before, 1);

#include <QVariant>

namespace Outside {

class CheckoutMaster {
public:
    // The object's one operation. result is set to 0; callers do not use it.
    void Checkout(QVariant& result);

    // Calls of Checkout made in this process, by every object.
    static int Calls();
};

} // namespace Outside
