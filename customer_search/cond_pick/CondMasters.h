#pragma once
// The masters the selection-condition screens name codes from: shops,
// code lists and master definitions on the screen's connection, and the
// postal addresses.

#include "CondText.h"

#include "Ado.h"

#include <memory>

namespace CondPickApp {

// What the value dialogs ask of the masters beyond the reference text.
class CondMasters : public CondLookups {
public:
    // Store: true and the store's code and name when it exists.
    virtual bool Store(const QString& code, QString* storeCode, QString* name) = 0;
    // Pick lists: true and the chosen row.
    virtual bool PickStore(QString* code, QString* name) = 0;
    virtual bool PickDetail(int list, QString* code, QString* name) = 0;
    // False when the code-list reader cannot reach its database.
    virtual bool DetailReachable() = 0;
    // False when the postal data cannot be read.
    virtual bool AddressReachable() = 0;
    // The address choice: true and the chosen address's postal code as the
    // postal data writes it, its city and its district.
    virtual bool PickAddress(QString* zip, QString* city, QString* district) = 0;
};

inline const QString kOlivineC1 = QStringLiteral("Olivine.OlivineC1");

// The masters of the shop database, read on the given connection, by the
// readers made by their names ("MasterLib.MasterLibC2",
// "MasterLib.MasterLibC6", kOlivineC1 registered here when nothing is). A
// reader that cannot be made raises (Platform::ComError).
std::unique_ptr<CondMasters> MakeMasters(Ado::Connection* cn);

} // namespace CondPickApp
