#pragma once
// The family purchase totals ("Diopside.DiopsideC1"): for a customer given
// by unique key, the customers of the customer's family (those sharing its
// family key; a customer without one is a family of one) with the purchase
// totals each holds (eyeglasses, contact lenses, other goods, hearing
// aids) and the family's sum, shown for a look through PickFromList: one
// line per member ("customer number  name  眼鏡 ...  計 ...") in the order
// of their keys, then the line of the family's sums ("家族合計  ...").
// Customers merged into another or deleted (data flag 2) are left out:
// their purchases count with the customer they went to.

#include "Keys.h"

#include <QString>

namespace Ado { class Connection; }

namespace Outside {

inline const QString kDiopsideC1 = QStringLiteral("Diopside.DiopsideC1");

class DiopsideC1 {
public:
    virtual ~DiopsideC1() = default;
    Common::CustomerKey UniqueKey;
    // The connection to read on; none: the shop database of the settings.
    Ado::Connection* DBCon = nullptr;
    // Shows the totals of UniqueKey's family: 0 shown, 1 no such customer
    // (nothing shown), -1 the customers could not be read.
    virtual qint32 GetFamilyAMT() = 0;
};

// Registers the stand-in under kDiopsideC1 unless something is registered
// already.
void RegisterDiopside();

} // namespace Outside
