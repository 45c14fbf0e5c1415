#pragma once
// Customer registration as the roster and the matching list open it: the
// registration entry class behind the link they use.

#include "CustEntryLink.h"

#include <memory>

namespace CustEntryLib { class CustEntryC1; }

namespace CustCallApp {

class RegistrationLink : public HitListLib::CustEntryLink {
    Q_OBJECT
public:
    RegistrationLink();
    ~RegistrationLink() override;
    bool ShowForm(const QString& storeCd, const QString& uniqueKey, int syoriKbn, int yobiMoto,
                  const QString& denpyoNo) override;
    long ret() const override;
    bool START_FLG() const override;

private:
    std::unique_ptr<CustEntryLib::CustEntryC1> m_entry;
};

} // namespace CustCallApp
