#pragma once
// The visit slip print service: the one public class of VisitSlipLib. The
// reception sets the slip's parameters and the visitor as typed, hands in
// its open connection (its reception row is not committed yet) and calls
// RaitenDenpyoPRINT; after a preview it reads PRINT_OUT to decide whether
// the reception stands.
//
//   VisitSlipLib::VisitSlipC1 slip;
//   slip.DBconnection(&cn);           // the reception's open transaction
//   slip.KidouKbnL(1); slip.SyoriKbnL(1); slip.BarcodeKbnL(1);
//   slip.QNumberL("1234567890123"); slip.DenpKbnL(1); slip.StoreCodeL("001");
//   slip.OutNumberL(1); slip.OutKbnL(1); slip.PrintKbnL(1);
//   slip.RaitenDenpyoPRINT();          // 0 printed or previewed, -1 failed
//   if (slip.PRINT_OUT() == 1) ...     // printed from the preview
//
// The parameters stay on the instance from one print to the next. What one
// print is handed besides them (the connection, the visitor values) serves
// that print only and is cleared when it ends; a slip number given through
// DenpyoNo is kept until a slip with a barcode prints it.

#include "Ado.h"
#include "VisitSlipReport.h"

#include <QString>

#include <functional>
#include <memory>

namespace VisitSlipLib {

class VisitSlipC1 {
public:
    VisitSlipC1();
    ~VisitSlipC1();
    VisitSlipC1(const VisitSlipC1&) = delete;
    VisitSlipC1& operator=(const VisitSlipC1&) = delete;

    // Checks the parameters in order (the first failure shows its message
    // and answers -1), picks the slip by the company code and the slip kind,
    // and prints it at once or shows it in a modal preview. 0 when the slip
    // printed or the preview closed without a failure of the run, else -1.
    long RaitenDenpyoPRINT();

    void KidouKbnL(qint16 v) { m_p.KidouKbnL = v; }
    void SyoriKbnL(qint16 v) { m_p.SyoriKbnL = v; }
    void BarcodeKbnL(qint16 v) { m_p.BarcodeKbnL = v; }
    void QNumberL(const QString& v) { m_p.QNumberL = v; }
    void DenpKbnL(qint16 v) { m_p.DenpKbnL = v; }
    void StoreCodeL(const QString& v) { m_p.StoreCodeL = v; }
    void UserUQKeyL(double v) { m_p.UserUQKeyL = v; }
    void UserSKeyL(qint32 v) { m_p.UserSKeyL = v; }
    void OutNumberL(qint16 v) { m_p.OutNumberL = v; }
    void OutKbnL(qint16 v) { m_p.OutKbnL = v; }
    void PrintKbnL(qint16 v) { m_p.PrintKbnL = v; }
    void OutDate(const QString& v) { m_p.OutDate = v; }

    // A slip number the next barcode carries instead of the reception number.
    void DenpyoNo(const QString& v) { m_in.denpyoNo = v; }
    // 1 when the last preview was printed from its print tool, else 0.
    qint16 PRINT_OUT() const { return m_printOut; }
    // The caller's open connection, for the reception row of the next print.
    void DBconnection(Ado::Connection* cn) { m_in.connection = cn; }
    // The visitor as typed at the reception, for the next print.
    void HOME_TEL(const QString& v) { m_in.visitor.HOME_TEL = v; }
    void RENRAKUSAKI(const QString& v) { m_in.visitor.RENRAKUSAKI = v; }
    void RENRAKUBIKOU(const QString& v) { m_in.visitor.RENRAKUBIKOU = v; }
    void KANA(const QString& v) { m_in.visitor.KANA = v; }
    void KANJI(const QString& v) { m_in.visitor.KANJI = v; }
    void SEX(qint16 v) { m_in.visitor.SEX = v; }
    void BIRTH(const QString& v) { m_in.visitor.BIRTH = v; }

    // The slip of the last print, kept until the next one (tests read its
    // pages and its statements).
    const VisitSlipReport* LastSlip() const { return m_last.get(); }
    // Runs with each slip just before it prints or shows (tests press the
    // preview's tools from here).
    std::function<void(VisitSlipReport&)> BeforeOutput;

private:
    long prf_propchk();
    void prs_PropMsg(const QString& code);
    qint16 prf_SelectSlip();
    qint16 prf_Print(std::unique_ptr<VisitSlipReport> slip);

    SlipParameters m_p;
    SlipHandOver m_in;
    qint16 m_printOut = 0;
    std::unique_ptr<VisitSlipReport> m_last;
};

} // namespace VisitSlipLib
