/*
 * Makes the history screen that belongs to a tab and adapts history forms to the HistoryScreen
 * interface. The host owns its form, passes Show and FormReturnValue on to it, and unloads itself
 * when the form reports that it closed.
 */
#include "HistoryScreens.h"

#include "CustEntryC3.h"
#include "CustEntryF1.h"
#include "CustEntryF6.h"
#include "CustEntryF7.h"
#include "CustEntryF8.h"
#include "CustEntryF9.h"

namespace CustEntryLib {

HistoryFormHost::HistoryFormHost(std::unique_ptr<HistoryFormBase> form) : m_form(std::move(form))
{
    // Uses m_form, because the form parameter is empty after the move.
    connect(m_form.get(), &HistoryFormBase::closed, this, &HistoryScreen::Unload);
}

// Defined here because the header only declares HistoryFormBase, and deleting it through the
// unique_ptr needs the full type.
HistoryFormHost::~HistoryFormHost() = default;

void HistoryFormHost::Show(CustEntryF1* parentForm)
{
    m_form->ShowOver(static_cast<QWidget*>(parentForm));
}

qint16 HistoryFormHost::FormReturnValue() const
{
    return m_form->FormReturnValue();
}

std::unique_ptr<HistoryScreen> MakeHistoryScreen(int tab, CustEntryH1& module, GlassHistoryMemory& glassMemory)
{
    if (tab == 3) {
        auto form = std::make_unique<CustEntryF6>(module, glassMemory);
        // Without system parameters the form keeps its own settings for these three.
        if (const CustEntryC3* parm = module.puob_SysParm) {
            form->setOrderTorikomi(parm->TorikomiOrder());
            form->setWebOrder(parm->WebOrder());
            form->setGenbutsu(parm->Genbutsu());
        }
        return std::make_unique<HistoryFormHost>(std::move(form));
    }
    if (tab == 4) {
        auto form = std::make_unique<CustEntryF7>(module);
        form->setOrderTorikomi(module.puob_SysParm && module.puob_SysParm->TorikomiOrder());
        return std::make_unique<HistoryFormHost>(std::move(form));
    }
    if (tab == 5)
        return std::make_unique<HistoryFormHost>(std::make_unique<CustEntryF8>(module));
    return CustEntryF9::Make(tab, module);
}

} // namespace CustEntryLib
