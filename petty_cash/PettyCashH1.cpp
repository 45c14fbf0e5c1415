// PettyCashApp: the petty cash receipts and payments of the business day.
// It takes no command line.

#include "PettyCashF1.h"
#include "PettyCashProgram.h"

#include "Guard.h"

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    return Runtime::RunProgram(PettyCashApp::Program(), [](Runtime::ProgramContext& cx) -> std::unique_ptr<QWidget> {
        return std::make_unique<PettyCashApp::PettyCashF1>(cx.connection.get(), cx.termcd, cx.businessDate);
    });
}
