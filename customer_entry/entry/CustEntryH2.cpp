#include "CustEntryH2.h"

#include "CustEntryH1.h"

#include "CustomerLinks.h"
#include "ErrorReport.h"

namespace CustEntryLib::CustEntryH2 {

qint32 puf_JudgReOrder(const CustEntryH1& m, qint32 kind, qint32 historyNo)
{
    try {
        return Outside::ReOrderCheck::Judge(m.puob_ReOrderCheck.get(), m.puob_CustStore->UniqueKey(), kind,
                                            historyNo);
    } catch (const std::exception& e) {
        // Its box names the eyeglass history, whichever history asked.
        Runtime::ReportError(QStringLiteral("CustEntryF6"), QStringLiteral("puf_JudgReOrder"),
                             Runtime::ProcKind::Function, e);
        return 0;
    }
}

} // namespace CustEntryLib::CustEntryH2
