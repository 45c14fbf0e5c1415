#pragma once
// The contact-lens visit slip: the standard A4 landscape page (VisitSlipR2)
// and the company's compact slip (VisitSlipR5). A slip for a registered
// customer shows the latest contact-lens examination of the store: its
// header, keratometry, the lenses bought with it and the prescription rows.

#include "VisitSlipReport.h"

namespace VisitSlipLib {

class VisitSlipR2 : public VisitSlipReport {
public:
    VisitSlipR2();

    // The display passes of the power, cylinder, axis and addition cells
    // (run by the detail formatting; public for tests).
    void prsPhen();
    void prsChen();
    void prsAXhen();
    void prsADDhen();

protected:
    struct Variant {};
    explicit VisitSlipR2(Variant);

    QStringList DataCells() const override;
    int KindList() const override { return 45; }
    bool BlankBirthOfReception() const override { return true; }
    bool BarcodeOnFailedSlip() const override { return false; }
    void SetHistory() override;
    void FormatDetail() override;

private:
    void BuildLayout();
    void Column(const char* family, int eyes, const std::function<QString(const QString&)>& rule);
};

class VisitSlipR5 : public VisitSlipR2 {
public:
    VisitSlipR5();

protected:
    bool HasSubreport() const override { return false; }
    bool IsCompanyVariant() const override { return true; }
    void PageSetup() override;
    void OnVisitKind(int kind) override;
    void SetAmounts(const CustLookupLib::KeyedRow& row) override;
    QStringList DataCells() const override;

private:
    void BuildLayout();
};

} // namespace VisitSlipLib
