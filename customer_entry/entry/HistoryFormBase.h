#pragma once
// The frame the history forms of the customer screens share: the tab strip
// that leads back to the customer form's other tabs, the result code the
// customer form acts on when the form closes, the one-second input lock
// after each activation, Page Up / Page Down to the tab strip, and the
// window's close box going through the form's own exit.

#include "CustEntryH1.h"
#include "Screen.h"

#include <memory>

class QTabBar;
class QTimer;

namespace CustEntryLib {

class HistoryFormBase : public Platform::Screen {
    Q_OBJECT
public:
    HistoryFormBase(const QString& name, CustEntryH1& module, int ownTab);
    ~HistoryFormBase() override;

    // 0 to 6 show that tab, 10 save the customer, 11 back to the base tab.
    qint16 FormReturnValue() const { return m_return; }
    // Loads the form the first time, then shows and activates it over the
    // customer form.
    void ShowOver(QWidget* parentForm);
    // Length of the input lock after an activation (1000 ms); a test that
    // ends the lock itself sets a length it cannot reach.
    static void setInputLockInterval(int ms);

signals:
    // The form has closed; FormReturnValue says what comes next.
    void closed();

protected:
    // Once, before the first show.
    virtual void formLoad() {}
    // At every activation, after the tab strip is back on the own tab.
    virtual void formActivate() {}
    // The checks before the screen is taken back: 0 pass, -1 fail.
    virtual qint32 prf_InputCheck() { return 0; }
    // Screen into the customer object.
    virtual void takeScreenBack() {}
    // Commits what an embedded editor holds before the form is left.
    virtual void commitEditors() {}
    // Leaving by the exit key or the close box; True when the form may close.
    virtual bool prf_Exit() = 0;
    // The field that takes the focus when the input lock ends.
    virtual QWidget* firstField() const { return nullptr; }

    bool editing() const { return m.pulg_SyoriKBN == kbn_Sinki || m.pulg_SyoriKBN == kbn_Sairai; }
    int msg(const QString& code, int buttons = 0, const QString& title = {});
    // Closes the form with a result code.
    void unloadWith(qint16 value);
    // Page Up / Page Down: check and go to the tab strip.
    void toTabStrip(bool check);
    void setReturn(qint16 value) { m_return = value; }
    bool closing() const { return m_closing; }
    void switchOffTab(int tab);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    CustEntryH1& m;
    QTabBar* tab_Control = nullptr;
    QTimer* Timer1 = nullptr;
    const int m_ownTab;

private:
    void tabClicked(int index);
    void lockEnds();

    qint16 m_return = 0;
    bool m_loaded = false;
    bool m_closing = false;
    bool m_tabGuard = false;
    int m_shownTab;
};

// A history form seen by the customer form.
class HistoryFormHost : public HistoryScreen {
    Q_OBJECT
public:
    explicit HistoryFormHost(std::unique_ptr<HistoryFormBase> form);
    ~HistoryFormHost() override;
    void Show(CustEntryF1* parentForm) override;
    qint16 FormReturnValue() const override { return m_form->FormReturnValue(); }
    HistoryFormBase* form() const { return m_form.get(); }

private:
    std::unique_ptr<HistoryFormBase> m_form;
};

// The history screen of a tab: the eyeglass history for tab 3, the
// placeholder screen for the others.
std::unique_ptr<HistoryScreen> MakeHistoryScreen(int tab, CustEntryH1& module);

} // namespace CustEntryLib
