#include "CustCallStart.h"

#include "CustCallF1.h"
#include "CustCallH1.h"

#include "Guard.h"
#include "SysCommon.h"

namespace CustCallApp {

namespace {

class NoWindows : public WindowList {
public:
    QList<TopWindow> TopWindows() override { return {}; }
    void BringToFront(quintptr) override {}
};

std::shared_ptr<WindowList>& windowList()
{
    static std::shared_ptr<WindowList> list = std::make_shared<NoWindows>();
    return list;
}

// A refusal of the start, titled "顧客登録", by the messages made for it
// alone. Messages that cannot be made are named in the start's error box
// instead; false then.
bool tell(const QString& code)
{
    return Runtime::Guard(
        QStringLiteral("CustCallH1"), QStringLiteral("Main"),
        [&] {
            const auto messages = CustCallH1::CreateObject<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
            messages->MSGDSP(code, {}, QStringLiteral("顧客登録"));
        },
        Runtime::ProcKind::Sub);
}

} // namespace

void SetWindowList(std::shared_ptr<WindowList> list)
{
    windowList() = list ? std::move(list) : std::make_shared<NoWindows>();
}

bool puf_EnumWindowsProc(const TopWindow& w)
{
    // Title and class are read into buffers of 128 characters.
    const QString title = w.title.left(127);
    const QString cls = w.className.left(127);
    return w.visible && !w.owned && !title.isEmpty() && cls.left(7) != u"Progman"
        && title.startsWith(QLatin1String("Epidote")) && cls.contains(QLatin1String("Main"));
}

bool pus_EpidoteCheck()
{
    std::shared_ptr<WindowList> list = windowList();
    bool pubo_EpidoteOpen = false;
    quintptr pulg_EpidoteWnd = 0;
    // Every window is looked at; the last that matches is the one kept.
    for (const TopWindow& w : list->TopWindows()) {
        if (!puf_EnumWindowsProc(w)) continue;
        pubo_EpidoteOpen = true;
        pulg_EpidoteWnd = w.handle;
    }
    if (!pubo_EpidoteOpen) return false;
    // The start ends here whether or not the message could be shown.
    if (tell(QStringLiteral("20088")) && pulg_EpidoteWnd != 0) list->BringToFront(pulg_EpidoteWnd);
    return true;
}

bool RefusedCommandLine(const QStringList& arguments)
{
    if (arguments.join(u' ') == kStartToken) return false;
    tell(QStringLiteral("9001"));
    return true;
}

Runtime::ProgramSpec Program()
{
    Runtime::ProgramSpec spec;
    spec.name = QStringLiteral("CustCallApp");
    spec.source = kSource;
    spec.connectFailCode = QStringLiteral("11004");
    // The roster opens its connection when its screen is made and again
    // when it loads.
    spec.connectTries = 2;
    spec.refuseStart = [] { return pus_EpidoteCheck(); };
    return spec;
}

std::unique_ptr<CustCallF1> MakeScreen(Ado::Connection* cn, const QString& termcd, bool firstOpeningFailed)
{
    std::unique_ptr<CustCallF1> screen;
    Runtime::Guard(QStringLiteral("CustCallF1"), QStringLiteral("Form_Initialize"),
                   [&] { screen = std::make_unique<CustCallF1>(cn, termcd, firstOpeningFailed); });
    return screen;
}

} // namespace CustCallApp
