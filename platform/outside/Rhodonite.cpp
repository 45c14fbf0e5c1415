#include "Rhodonite.h"

#include "Factory.h"

#include <mutex>

namespace Outside {
namespace {

class ExportStandIn : public RhodoniteC1 {
public:
    qint32 puf_ExportXML(qint32) override { return 0; }
};

} // namespace

void RegisterRhodonite()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Factory::IsRegistered(kRhodoniteC1))
        Factory::Register<RhodoniteC1>(kRhodoniteC1, [] { return std::make_shared<ExportStandIn>(); });
}

} // namespace Outside
