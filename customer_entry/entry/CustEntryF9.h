#pragma once
// The history screen a history tab opens while the real one is not part of
// the system: it names the history and the customer and offers the keys the
// customer form expects of a history screen: "01 更新" (save the customer
// now, 10) and "12 終了" (back to the base tab, 11).

#include "CustEntryH1.h"

#include <memory>

namespace CustEntryLib {

class CustEntryF9 : public HistoryScreen {
    Q_OBJECT
public:
    CustEntryF9(int tab, CustEntryH1& module);
    ~CustEntryF9() override;
    void Show(CustEntryF1* parentForm) override;
    qint16 FormReturnValue() const override { return m_return; }

    // The maker of these screens, the customer form's default.
    static std::unique_ptr<HistoryScreen> Make(int tab, CustEntryH1& module);

private:
    class Window;
    std::unique_ptr<Window> m_window;
    qint16 m_return = 11;
};

} // namespace CustEntryLib
