// ListPrintApp: the search of customers and the printing of their warranty
// cards, charts and sales tables. It takes no command line.

#include "ListPrintF1.h"
#include "ListPrintH2.h"
#include "ListPrintProgram.h"
#include "Registration.h"

#include "Ado.h"
#include "Guard.h"
#include "MasterLib.h"
#include "SysCommon.h"

namespace {

struct Components {
    SysCommon::SysCommonC1 message;
    std::unique_ptr<SysCommon::SysCommonC2> sysParm;
    std::unique_ptr<Outside::MasterLibC2> mstore;
    ListPrintApp::ListPrintH2 module;
};

} // namespace

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    std::unique_ptr<Components> parts;
    return Runtime::RunProgram(ListPrintApp::StartSpec(), [&](Runtime::ProgramContext& cx) -> std::unique_ptr<QWidget> {
        parts = std::make_unique<Components>();
        parts->sysParm = std::make_unique<SysCommon::SysCommonC2>();
        parts->sysParm->setConnection(cx.connection.get());
        parts->mstore = std::make_unique<Outside::MasterLibC2>();
        parts->mstore->setConnection(cx.connection.get());
        ListPrintApp::ListPrintH2& m = parts->module;
        m.cn = cx.connection.get();
        m.message = &parts->message;
        m.sysParm = parts->sysParm.get();
        m.mstore = parts->mstore.get();
        m.makeRegistration = ListPrintApp::CustomerRegistration();
        return std::make_unique<ListPrintApp::ListPrintF1>(m);
    });
}
