#pragma once
// The glasses visit slip: the standard A4 landscape page (VisitSlipR1) and
// the company's smaller slip (VisitSlipR4), one report on two layouts. A
// slip for a registered customer shows the latest glasses examination of
// the store with its prescription lines and the goods sold with it.

#include "VisitSlipReport.h"

namespace VisitSlipLib {

class VisitSlipR1 : public VisitSlipReport {
public:
    VisitSlipR1();

    // The display passes of the prescription cells (run by the detail
    // formatting; public for tests).
    void prsSIGHThen();
    void prsSPHhen();
    void prsCYLhen();
    void prsAXhen();
    void prsADDhen();
    void prsPhen();
    void prsBhen();
    void prsHENhen();
    void prsPDhen();
    void prsNPDhen();
    void prsPOINThen();

protected:
    // For the company variant.
    struct Variant {};
    explicit VisitSlipR1(Variant);

    QStringList DataCells() const override;
    int KindList() const override { return 43; }
    void SetHistory() override;
    void FormatDetail() override;

private:
    void BuildLayout();
    void Pass(const QString& family, const QString& pattern);
    qint16 prf_GetSysParm(qint16 number);
};

class VisitSlipR4 : public VisitSlipR1 {
public:
    VisitSlipR4();

protected:
    bool HasSubreport() const override { return false; }
    bool IsCompanyVariant() const override { return true; }
    void prs_PageSetup() override;
    void AfterDataSelect() override;
    void SetAmounts(const CustLookupLib::KeyedRow& row) override;
    QStringList DataCells() const override;

private:
    void BuildLayout();
};

// The controls of the standard glasses page, in their drawing order. The
// company's slip carries those it does not print hidden under the same
// names, so that the steps both slips share find every control they write.
void StandardGlassesPage(Platform::Reports::Section& d);

// The company variants' page set-up: Nprinter.ini's TOP, LEFT and Device
// when given, else the printer's left offset (330 when unknown).
void prs_PageSetupIni(Platform::Reports::Report& r);

} // namespace VisitSlipLib
