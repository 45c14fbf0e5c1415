#pragma once
// Stand-in for the add-in that mirrors customer saves ("Beryl.BerylC2").
// The add-in is not part of this system: every call does nothing and
// succeeds (0). Tests install a double through the factory to make it fail.

#include "Ado.h"

#include <QVariant>

namespace Outside {

class BerylC2 {
public:
    virtual ~BerylC2() = default;
    // The connection of the save in progress.
    Ado::Connection* DBCon = nullptr;
    virtual int FamilyUpdate(const QVariant& familyKey, const QVariant& uniqueKey) {
        Q_UNUSED(familyKey);
        Q_UNUSED(uniqueKey);
        return 0;
    }
    virtual int FamilyCnt_Update(const QVariant& familyKey) {
        Q_UNUSED(familyKey);
        return 0;
    }
    virtual int Execute() { return 0; }
};

} // namespace Outside
