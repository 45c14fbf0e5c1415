/*
 * Puts the customer entry component behind the RegistrationLink interface, so that the list
 * program opens it without knowing its type. Each call of the maker builds a fresh link that owns
 * its component; calls go straight through, and the component's closing signal is passed on as the
 * link's own.
 */
#include "Registration.h"

#include "ComError.h"
#include "CustEntryC1.h"
#include "RecordLock.h"

namespace ListPrintApp {

namespace {

class EntryLink : public RegistrationLink {
public:
    explicit EntryLink(const QString& cs)
        : m_entry(cs.isEmpty() ? std::make_unique<CustEntryLib::CustEntryC1>()
                               : std::make_unique<CustEntryLib::CustEntryC1>(cs, nullptr))
    {
        // The link itself is the context object of the connection, so the connection goes when the
        // link is destroyed.
        connect(m_entry.get(), &CustEntryLib::CustEntryC1::ShowFormEnd, this, [this](qint16 r) { emit ShowFormEnd(r); });
    }
    // Registration answers ret 0 exactly when its form is open.
    bool ShowForm(const QString& storeCd, const QString& uniqueKey, int syoriKbn, int yobiMoto,
                  const QString& denpyoNo) override
    {
        m_entry->ShowForm(storeCd, uniqueKey, syoriKbn, yobiMoto, denpyoNo);
        return m_entry->ret() == 0;
    }
    void setKakusyuShiryo(qint16 v) override { m_entry->setKakusyuShiryo(v); }
    // No customer open (the form has closed, or never opened): the key kept
    // at the opening stays.
    double UNIQUE_KEY() const override
    {
        // Only the error for an unset object becomes 0; any other error goes on to the caller.
        try {
            return m_entry->UNIQUE_KEY();
        } catch (const Platform::ComError& e) {
            if (e.Number() != Platform::errObjectNotSet)
                throw;
            return 0;
        }
    }
    qint16 UPDATE_FLG() const override { return m_entry->UPDATE_FLG(); }
    long ret() const override { return m_entry->ret(); }
    CustEntryLib::CustEntryC1* entry() const { return m_entry.get(); }

private:
    std::unique_ptr<CustEntryLib::CustEntryC1> m_entry;
};

} // namespace

RegistrationMaker CustomerRegistration(const QString& connectionString)
{
    // The string is captured by value because the maker may run long after the caller's argument
    // is gone.
    return [connectionString]() -> std::unique_ptr<RegistrationLink> {
        return std::make_unique<EntryLink>(connectionString);
    };
}

} // namespace ListPrintApp
