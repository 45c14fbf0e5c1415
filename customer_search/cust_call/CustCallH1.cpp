// CustCallApp: the roster call-up, the way into the customer register.
// The menu starts it with its start token as the whole command line; any
// other start is refused, and so is a start beside the Epidote program.

#include "CustCallF1.h"
#include "CustCallStart.h"
#include "RegistrationLink.h"

#include "Factory.h"
#include "Guard.h"
#include "ProgramStart.h"

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    if (CustCallApp::RefusedCommandLine(QCoreApplication::arguments().mid(1))) return 0;
    return Runtime::RunProgram(CustCallApp::Program(), [](Runtime::ProgramContext& cx) -> std::unique_ptr<QWidget> {
        Outside::Factory::Register<HitListLib::CustEntryLink>(
            HitListLib::kCustEntryProgId, [] { return std::make_shared<CustCallApp::RegistrationLink>(); });
        return CustCallApp::MakeScreen(cx.connection.get(), cx.termcd, cx.failedOpenings > 0);
    });
}
