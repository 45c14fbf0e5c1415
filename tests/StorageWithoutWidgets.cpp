// A program that links every storage library (readers, writers, the
// customer object, the exchange, the search views, the stock link, the
// slip model and save) and what they stand on. It fails when the widget
// toolkit was loaded with it: storage code reports through the message
// service's interface and never needs widgets.

#include "CondViewC1.h"
#include "CustLookupC1.h"
#include "CustSendC1.h"
#include "CustStoreC1.h"
#include "CustUpdateC3.h"
#include "ErrorReport.h"
#include "GoodsRead.h"
#include "MasterLib.h"
#include "MessageService.h"
#include "SaleTran.h"
#include "SlipSaveC1.h"
#include "SubLinkC1.h"
#include "SubLinkC2.h"

#include <link.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int collect(dl_phdr_info* info, size_t, void* data)
{
    if (info->dlpi_name && *info->dlpi_name)
        static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
    return 0;
}

// Never run: it only makes the linker take the storage code in, as a
// program that uses it would.
void useStorage()
{
    CustLookupLib::CustLookupC1 reader;
    CustUpdateLib::CustUpdateC3 writer;
    CustStoreLib::CustStoreC1 customer;
    CustSendLib::CustSendC1 send;
    CondViewLib::CondViewC1 views;
    SubLinkLib::SubLinkC1 summary;
    SubLinkLib::SubLinkC2 stock;
    SlipSaveLib::SlipSaveC1 save;
    SaleTranLib::SaleTranC1 headers;
    GoodsPickLib::GoodsReader goods;
    goods.GOODS_READ(QStringLiteral("0"));
    Outside::PickFromList(QString(), QStringList());
    Runtime::ReportError(QString(), QString(), Runtime::ProcKind::Sub, 0, QString());
    Platform::MsgBox(QString());
}

} // namespace

int main(int argc, char**)
{
    if (argc > 1000)
        useStorage();
    std::vector<std::string> loaded;
    dl_iterate_phdr(collect, &loaded);
    int failures = 0;
    for (const std::string& name : loaded) {
        for (const char* forbidden : {"libQt6Widgets", "libQt6PrintSupport"}) {
            if (name.find(forbidden) != std::string::npos) {
                std::printf("storage code loaded %s\n", name.c_str());
                ++failures;
            }
        }
    }
    std::printf("%zu libraries loaded, %d of the widget toolkit\n", loaded.size(), failures);
    return failures == 0 ? 0 : 1;
}
