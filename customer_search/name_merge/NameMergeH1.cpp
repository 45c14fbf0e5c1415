// NameMergeApp: finds customers registered twice and merges one into the
// other. It takes no command line.

#include "NameMergeC1.h"
#include "NameMergeF1.h"

#include "Guard.h"
#include "ProgramStart.h"

int main(int argc, char** argv)
{
    Runtime::ShopApplication app(argc, argv);
    Runtime::ProgramSpec spec;
    spec.name = QStringLiteral("NameMergeApp");
    spec.source = QStringLiteral("NameMerge.funcDBConnect");
    spec.connectFailCode = QStringLiteral("11004");
    return Runtime::RunProgram(spec, [](Runtime::ProgramContext& cx) -> std::unique_ptr<QWidget> {
        return NameMergeApp::MakeScreen(cx.connection.get());
    });
}
