#include "HistoryFormBase.h"

#include "CustEntryC3.h"
#include "CustEntryF1.h"
#include "CustEntryF6.h"
#include "CustEntryF9.h"
#include "SysCommon.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTimer>

namespace CustEntryLib {

namespace {
const QString kHistoryTitle = QStringLiteral("顧客登録");
int g_lockInterval = 1000;
}

void HistoryFormBase::setInputLockInterval(int ms)
{
    g_lockInterval = ms;
}

HistoryFormBase::HistoryFormBase(const QString& name, CustEntryH1& module, int ownTab)
    : Platform::Screen(name, 15360, 11520)
    , m(module)
    , m_ownTab(ownTab)
    , m_shownTab(ownTab)
{
    setWindowTitle(kHistoryTitle);
    keyBar()->setGyoumu(kHistoryTitle);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPointSize(10);
    setFont(f);
    tab_Control = place(new QTabBar, this, QStringLiteral("tab_Control"), 120, 1050, 15000, 420);
    tab_Control->setFocusPolicy(Qt::StrongFocus);
    for (int t = 0; t < 7; ++t)
        tab_Control->addTab(QString());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { lockEnds(); });
    connect(tab_Control, &QTabBar::currentChanged, this,
            [this](int index) { guard(QStringLiteral("tab_Control_Click"), [&] { tabClicked(index); }); });
}

HistoryFormBase::~HistoryFormBase() = default;

int HistoryFormBase::msg(const QString& code, int buttons, const QString& title)
{
    return m.puob_Message ? m.puob_Message->MSGDSP(code, buttons, title.isEmpty() ? kHistoryTitle : title) : 1;
}

void HistoryFormBase::switchOffTab(int tab)
{
    tab_Control->setTabEnabled(tab, false);
}

void HistoryFormBase::ShowOver(QWidget* parentForm)
{
    if (!m_loaded) {
        m_loaded = true;
        m_closing = false;
        if (parentForm) {
            setGeometry(parentForm->geometry());
            // The tab names and the tabs the customer form offers.
            if (auto* tabs = parentForm->findChild<QTabBar*>(QStringLiteral("tab_Control")))
                for (int t = 0; t < 7 && t < tabs->count(); ++t) {
                    tab_Control->setTabText(t, tabs->tabText(t));
                    tab_Control->setTabVisible(t, tabs->isTabVisible(t) || t == m_ownTab);
                }
        }
        guard(QStringLiteral("Form_Load"), [&] { formLoad(); });
    }
    show();
    activateWindow();
    raise();
    m_tabGuard = true;
    tab_Control->setCurrentIndex(m_ownTab);
    m_shownTab = m_ownTab;
    m_tabGuard = false;
    guard(QStringLiteral("Form_Activate"), [&] { formActivate(); });
    m_return = static_cast<qint16>(m_ownTab);
    // No input for a moment after each activation, so that keys meant for
    // the customer form do not land here.
    Timer1->start(g_lockInterval);
    setEnabled(false);
}

void HistoryFormBase::lockEnds()
{
    Timer1->stop();
    setEnabled(true);
    if (QWidget* f = firstField())
        focusOn(f);
}

void HistoryFormBase::unloadWith(qint16 value)
{
    m_return = value;
    m_closing = true;
    Timer1->stop();
    hide();
    emit closed();
}

void HistoryFormBase::toTabStrip(bool check)
{
    if (check && editing() && prf_InputCheck() != 0)
        return;
    if (tab_Control->isEnabled())
        tab_Control->setFocus(Qt::TabFocusReason);
}

void HistoryFormBase::tabClicked(int index)
{
    if (m_tabGuard || m_closing)
        return;
    m_tabGuard = true;
    if (editing()) {
        if (prf_InputCheck() != 0) {
            tab_Control->setCurrentIndex(m_shownTab);
            m_tabGuard = false;
            return;
        }
        commitEditors();
        takeScreenBack();
    }
    m_shownTab = index;
    if (index == m_ownTab) {
        m_return = static_cast<qint16>(m_ownTab);
    } else if (index >= 0 && index <= 6) {
        m_tabGuard = false;
        unloadWith(static_cast<qint16>(index));
        return;
    }
    m_tabGuard = false;
}

void HistoryFormBase::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_closing)
        return;
    bool leave = false;
    guard(QStringLiteral("prf_Exit"), [&] { leave = prf_Exit(); });
    if (leave)
        unloadWith(m_return);
}

void HistoryFormBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        guard(QStringLiteral("Form_KeyDown"), [&] { toTabStrip(true); });
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && tab_Control->hasFocus()) {
        focusNextChild();
        return;
    }
    Platform::Screen::keyPressEvent(event);
}

HistoryFormHost::HistoryFormHost(std::unique_ptr<HistoryFormBase> form) : m_form(std::move(form))
{
    connect(m_form.get(), &HistoryFormBase::closed, this, &HistoryScreen::Unload);
}

HistoryFormHost::~HistoryFormHost() = default;

void HistoryFormHost::Show(CustEntryF1* parentForm)
{
    m_form->ShowOver(static_cast<QWidget*>(parentForm));
}

std::unique_ptr<HistoryScreen> MakeHistoryScreen(int tab, CustEntryH1& module)
{
    if (tab == 3) {
        auto form = std::make_unique<CustEntryF6>(module);
        if (const CustEntryC3* parm = module.puob_SysParm) {
            form->setOrderTorikomi(parm->TorikomiOrder());
            form->setWebOrder(parm->WebOrder());
            form->setGenbutsu(parm->Genbutsu());
        }
        return std::make_unique<HistoryFormHost>(std::move(form));
    }
    return CustEntryF9::Make(tab, module);
}

} // namespace CustEntryLib
