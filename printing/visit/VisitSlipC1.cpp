#include "VisitSlipC1.h"

#include "VisitSlipR1.h"
#include "VisitSlipR2.h"

#include "CreateNamed.h"
#include "Settings.h"
#include "SysCommon.h"

namespace VisitSlipLib {

VisitSlipC1::VisitSlipC1() = default;
VisitSlipC1::~VisitSlipC1() = default;

long VisitSlipC1::RaitenDenpyoPRINT()
{
    if (prf_propchk() != 0) return -1;
    if (m_p.KidouKbnL == 1 || m_p.KidouKbnL == 2) return prf_SelectSlip();
    return -1;
}

long VisitSlipC1::prf_propchk()
{
    const char* code = nullptr;
    if (m_p.KidouKbnL != 1 && m_p.KidouKbnL != 2) code = "30008";
    else if (m_p.KidouKbnL == 1 && m_p.SyoriKbnL != 1 && m_p.SyoriKbnL != 2) code = "30009";
    else if (m_p.QNumberL.isEmpty() && m_p.BarcodeKbnL == 1) code = "30009";
    else if (m_p.DenpKbnL != 1 && m_p.DenpKbnL != 2) code = "30010";
    else if (m_p.StoreCodeL.isEmpty() || m_p.StoreCodeL == QLatin1String("0")) code = "30011";
    else if (m_p.UserUQKeyL == 0 && m_p.SyoriKbnL == 2) code = "30012";
    else if (m_p.OutNumberL == 0 && m_p.PrintKbnL == 0) code = "30013";
    else if (m_p.OutKbnL != 1 && m_p.OutKbnL != 2) code = "30014";
    else if (m_p.PrintKbnL != 0 && m_p.PrintKbnL != 1) code = "30015";
    if (!code) return 0;
    prs_PropMsg(QString::fromLatin1(code));
    return -1;
}

void VisitSlipC1::prs_PropMsg(const QString& code)
{
    auto sys = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    sys->MSGDSP(code, 0, QStringLiteral("VisitSlipC1_prf_propchk"));
}

qint16 VisitSlipC1::prf_SelectSlip()
{
    const bool company = Platform::Settings::Common(QStringLiteral("KIGYO")) == QLatin1String("000008");
    if (m_p.DenpKbnL == 1)
        return company ? prf_Print(std::make_unique<VisitSlipR4>()) : prf_Print(std::make_unique<VisitSlipR1>());
    if (m_p.DenpKbnL == 2)
        return company ? prf_Print(std::make_unique<VisitSlipR5>()) : prf_Print(std::make_unique<VisitSlipR2>());
    return -1;
}

qint16 VisitSlipC1::prf_Print(std::unique_ptr<VisitSlipReport> slip)
{
    qint16 result = 0;
    m_last.reset();
    slip->SetParameters(m_p);
    slip->SetHandOver(m_in);
    slip->ViewerGeometry = QRect(0, 0, 15360 / 15, 11100 / 15);
    slip->Zoom = -2;
    slip->Caption = QStringLiteral("来店伝票");
    // A slip printed to a folder is found by its reception number (a blank
    // slip has none) and the time.
    slip->FileTitle = (m_p.DenpKbnL == 2 ? QStringLiteral("来店伝票(CL)") : QStringLiteral("来店伝票"))
                      + (m_p.QNumberL.trimmed().isEmpty() ? QString() : u' ' + m_p.QNumberL.trimmed());
    slip->Printer.Copies = m_p.OutNumberL;
    // The connection and the visitor serve this print only: a later print
    // never reads through a connection its caller may have closed, nor
    // prints the visitor of an earlier reception.
    const bool usedDenpyoNo = [&] {
        struct Clear {
            SlipHandOver& in;
            ~Clear() {
                in.connection = nullptr;
                in.visitor = VisitorValues();
            }
        } clear{m_in};
        if (BeforeOutput) BeforeOutput(*slip);
        if (m_p.PrintKbnL == 0) {
            // A printer that fails the job fails the print: the caller
            // must not keep a reception whose slip never came out.
            const bool printed = slip->PrintReport(false);
            if (!printed || slip->PrintRTNG() == -1) result = -1;
        } else if (m_p.PrintKbnL == 1) {
            slip->Show();
            if (slip->PrintRTNG() == -1) result = -1;
        }
        return slip->DenpyoNoUsed();
    }();
    if (usedDenpyoNo) m_in.denpyoNo.clear();
    m_printOut = slip->PrintOut();
    m_last = std::move(slip);
    return result;
}

} // namespace VisitSlipLib
