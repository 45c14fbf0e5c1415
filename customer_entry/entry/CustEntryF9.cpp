#include "CustEntryF9.h"

#include "Screen.h"

#include <QCloseEvent>
#include <QLabel>

namespace CustEntryLib {

namespace {
const char* const kHistoryNames[3] = {"検眼メガネ", "検眼コンタクト", "その他売上"};
}

class CustEntryF9::Window : public Platform::Screen {
public:
    Window(CustEntryF9& owner, int tab, CustEntryH1& module)
        : Platform::Screen(QStringLiteral("CustEntryF9"), 15360, 11520)
        , m_owner(owner)
    {
        // Tabs 3, 4 and 5 give index 0, 1 and 2; a tab outside that range is clamped, so 7 shows
        // the last name instead of reading past the array.
        const QString name = QString::fromUtf8(kHistoryNames[std::clamp(tab - 3, 0, 2)]);
        setWindowTitle(name);
        keyBar()->setGyoumu(name);
        setKeys({{1, QStringLiteral("01 更新")}, {12, QStringLiteral("12 終了")}});
        if (module.pulg_SyoriKBN >= kbn_Sansyo)
            enableKeys({12});
        QFont f(QStringLiteral("IPAGothic"));
        f.setPointSize(12);
        setFont(f);
        const QString who = module.puob_CustStore ? module.puob_CustStore->KANJI_NM() : QString();
        place(new QLabel(QStringLiteral("%1　%2様\nこの履歴の画面はまだありません。").arg(name, who)), this,
              QStringLiteral("lbl_Message"), 600, 2400, 12000, 1200);
    }

protected:
    void keyClick(int key) override
    {
        if (key == 1 || key == 12)
            finish(key == 1 ? 10 : 11);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The close itself is refused and the window only hidden, because the owner still holds
        // it; the result is 11, as for key 12.
        event->ignore();
        finish(11);
    }

private:
    void finish(qint16 value)
    {
        // The value is stored before Unload is raised, since a listener asks for it from there.
        // Nothing of the window is used after the signal.
        m_owner.m_return = value;
        hide();
        emit m_owner.Unload();
    }
    CustEntryF9& m_owner;
};

CustEntryF9::CustEntryF9(int tab, CustEntryH1& module) : m_window(std::make_unique<Window>(*this, tab, module)) {}

CustEntryF9::~CustEntryF9() = default;

void CustEntryF9::Show(CustEntryF1*)
{
    m_window->show();
    m_window->activateWindow();
}

std::unique_ptr<HistoryScreen> CustEntryF9::Make(int tab, CustEntryH1& module)
{
    return std::make_unique<CustEntryF9>(tab, module);
}

} // namespace CustEntryLib
