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

    // A cell whose number is 0 prints empty, any other through the pattern.
    static QString prf_FormatNoZero(const QString& text, const QString& pattern);
    // The power: 0 is "+ 0.00", a positive one gets "+", the empty text
    // stays empty.
    static QString prf_FormatSigned(const QString& text, const QString& pattern);

protected:
    struct Variant {};
    explicit VisitSlipR2(Variant);

    QStringList DataCells() const override;
    int KindList() const override { return 45; }
    bool BlankBirthOfReception() const override { return true; }
    bool BarcodeOnFailedSlip() const override { return false; }
    // The customer's latest examination of the store: the slip's own
    // block, on the slip's store and customer.
    void SetHistory() override { prs_SetContactHistory(m_p.StoreCodeL, m_p.UserUQKeyL); }
    void FormatDetail() override;

private:
    void BuildLayout();
    void prs_SetContactHistory(const QString& store, double uniqueKey);
    // The goods kinds sold per eye, joined by commas; empty when none or
    // when they cannot be read.
    QString prf_GetLensItems();
    // The names of an introducer (list 36) and a doctor (list 37); empty
    // when the list lacks the code.
    QString prf_GetIntroducerName(qint16 code);
    QString prf_GetDoctorName(qint16 code);
    // The display passes of the other cells.
    void prsNAKEDhen();
    void prsHKVKhen();
    void prsSIGHThen();
    void prsBChen();
    void prsSIZhen();
    void Column(const char* family, int eyes, const std::function<QString(const QString&)>& rule);
};

class VisitSlipR5 : public VisitSlipR2 {
public:
    VisitSlipR5();

protected:
    bool HasSubreport() const override { return false; }
    bool IsCompanyVariant() const override { return true; }
    void prs_PageSetup() override;
    void OnVisitKind(int kind) override;
    void SetAmounts(const CustLookupLib::KeyedRow& row) override;
    QStringList DataCells() const override;

private:
    void BuildLayout();
};

} // namespace VisitSlipLib
