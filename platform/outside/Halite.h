#pragma once
// The once-a-day clean-up of the customer database ("Halite.HaliteC1"),
// which the roster call-up runs as it closes on a business date on which
// it has not run yet. What it removes belongs to the component, which is
// not part of this system: what is registered under the name here answers
// as an installed clean-up that finds nothing to remove (0). Tests install
// a double through the factory to make it fail.

#include <QString>

namespace Outside {

inline const QString kHaliteC1 = QStringLiteral("Halite.HaliteC1");

class HaliteC1 {
public:
    virtual ~HaliteC1() = default;
    // 0 when the clean-up is done.
    virtual int DBDelete() { return 0; }
};

} // namespace Outside
