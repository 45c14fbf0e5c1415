// ListPrintApp: the search of customers and the printing of their warranty
// cards, charts and sales tables. It takes no command line.

#include "ListPrintF1.h"
#include "ListPrintH2.h"
#include "ListPrintProgram.h"
#include "Registration.h"

#include "Guard.h"

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    ListPrintApp::ListPrintH2 module;
    return Runtime::RunProgram(ListPrintApp::StartSpec(), [&](Runtime::ProgramContext& cx) -> std::unique_ptr<QWidget> {
        module.cn = cx.connection.get();
        module.makeRegistration = ListPrintApp::CustomerRegistration();
        return ListPrintApp::MakeScreen(module);
    });
}
