/*
 * Passes calls and answers between the link interface and the registration entry class it owns.
 */
#include "RegistrationLink.h"

#include "CustEntryC1.h"

namespace CustCallApp {

RegistrationLink::RegistrationLink() : m_entry(std::make_unique<CustEntryLib::CustEntryC1>())
{
    // Widens the entry's 16-bit result to the int of the link's own signal.
    connect(m_entry.get(), &CustEntryLib::CustEntryC1::ShowFormEnd, this, [this](qint16 r) { emit ShowFormEnd(r); });
}

// Defined here because the header only forward-declares CustEntryC1, and unique_ptr needs the full
// type to delete it.
RegistrationLink::~RegistrationLink() = default;

// Registration answers ret 0 exactly when its form is open.
bool RegistrationLink::ShowForm(const QString& storeCd, const QString& uniqueKey, int syoriKbn, int yobiMoto,
                                const QString& denpyoNo)
{
    m_entry->ShowForm(storeCd, uniqueKey, syoriKbn, yobiMoto, denpyoNo);
    return m_entry->ret() == 0;
}

long RegistrationLink::ret() const { return m_entry->ret(); }
bool RegistrationLink::START_FLG() const { return m_entry->START_FLG(); }

} // namespace CustCallApp
