#pragma once
// The history screens of the customer form's tabs, made by kind: the
// eyeglass history for tab 3, the contact-lens history for tab 4, the
// other-goods history for tab 5, the placeholder screen for the others.

#include "CustEntryH1.h"
#include "GlassHistoryMemory.h"

#include <memory>

namespace CustEntryLib {

class HistoryFormBase;

// A history form seen by the customer form.
class HistoryFormHost : public HistoryScreen {
    Q_OBJECT
public:
    explicit HistoryFormHost(std::unique_ptr<HistoryFormBase> form);
    ~HistoryFormHost() override;
    void Show(CustEntryF1* parentForm) override;
    qint16 FormReturnValue() const override;
    HistoryFormBase* form() const { return m_form.get(); }

private:
    std::unique_ptr<HistoryFormBase> m_form;
};

// The history screen of a tab; the eyeglass history (tab 3) works with
// what it remembers across its openings.
std::unique_ptr<HistoryScreen> MakeHistoryScreen(int tab, CustEntryH1& module, GlassHistoryMemory& glassMemory);

} // namespace CustEntryLib
