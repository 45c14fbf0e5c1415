// PettyCashApp: the petty cash receipts and payments of the business day.
// It takes no command line.

#include "PettyCashF1.h"
#include "PettyCashC1.h"

#include "Guard.h"
#include "ProgramStart.h"

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    Runtime::ProgramSpec spec;
    spec.name = QStringLiteral("PettyCashApp");
    spec.source = PettyCashApp::kSource;
    return Runtime::RunProgram(spec, [](Runtime::ProgramContext& cx) -> std::unique_ptr<QWidget> {
        return std::make_unique<PettyCashApp::PettyCashF1>(cx.connection.get(), cx.termcd, cx.businessDate);
    });
}
