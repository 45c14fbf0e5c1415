// NameMergeApp: finds customers registered twice and merges one into the
// other. It takes no command line.

#include "NameMergeC1.h"
#include "NameMergeF1.h"
#include "NameMergeProgram.h"

#include "Guard.h"

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    return Runtime::RunProgram(NameMergeApp::Program(), [](Runtime::ProgramContext& cx) -> std::unique_ptr<QWidget> {
        return NameMergeApp::MakeScreen(cx.connection.get());
    });
}
