#pragma once
// The start of the slip program: the slip values of the shop, the roster
// call-up and the slip form. When the roster shows nothing (its answer 3)
// the slip form opens at once, the program's leftover slip locks of this
// terminal are removed, and closing the form ends the program; otherwise
// the roster's choice opens the form and closing it calls the roster
// again. The window itself ("伝票入力制御") is shown only when neither
// the roster nor the slip form is open.

#include "SlipEntryF1.h"
#include "SlipEntryH1.h"

#include <QWidget>

#include <memory>

namespace SlipControlsApi { class SlipRoster; }

namespace SlipEntryApp {

class SlipEntryF3 : public QWidget {
    Q_OBJECT
public:
    SlipEntryF3(SlipEntryH1& shared, std::unique_ptr<SlipControlsApi::SlipRoster> roster,
                const SlipParts& parts = SlipParts::StandIns(), QWidget* parent = nullptr);
    ~SlipEntryF3() override;

    // The start-up after the guard: false when the program is to end.
    bool Form_Load();
    SlipEntryF1* slipForm() const { return prfrm_SlipEntryF1.get(); }

private:
    void prs_MeiboCall();
    void prob_SlipRosterC1_MainMeiboEnd(long& retValue);
    void prfrm_SlipEntryF1_Unload();
    void showSlipForm();

    SlipEntryH1& m_h;
    std::unique_ptr<SlipControlsApi::SlipRoster> prob_SlipRosterC1;
    SlipParts m_parts;
    std::unique_ptr<SlipEntryF1> prfrm_SlipEntryF1;
};

} // namespace SlipEntryApp
