#pragma once
// The printed family list (ReferrersR1) and referral list (ReferrersR2):
// A4 landscape, one detail row per row of the window's grid as it stands
// on screen, a band above each further customer, page n/N per list. The
// family list appends the referral list's pages when the window has
// referral rows, so that one preview or print job holds both.

#include "Report.h"

namespace ReferrersLib {

class ReferrersF1;

class ReferrersR : public Platform::Reports::Report {
public:
    enum Kind { Family, Referral };
    explicit ReferrersR(Kind kind);

    // The window whose grid the report prints; set before the run.
    void setReferrersF1R(ReferrersF1* window) { m_window = window; }
    // The report runs appended to another list: its own no-data then never
    // clears the print of the list it joins.
    void setAppended(bool appended) { m_appended = appended; }

    Platform::Reports::Control& FildTitle() { return (*this)[QStringLiteral("FildTitle")]; }
    Platform::Reports::Control& FldSubTitle() { return (*this)[QStringLiteral("FldSubTitle")]; }
    Platform::Reports::Control& fldGokei() { return (*this)[QStringLiteral("fldGokei")]; }

    void ReportStart() override;
    void FetchData(bool& eof) override;
    void Format(Platform::Reports::Section& section) override;
    void BeforePrint(Platform::Reports::Section& section) override;
    void NoData() override;
    void ReportEnd() override;
    void KeyDown(int& keyCode, int shift) override;
    void ToolbarClick(const QString& caption) override;

protected:
    Kind m_kind;
    ReferrersF1* m_window = nullptr;
    bool m_appended = false;
    int m_row = 1;
    QStringList m_detailFields;
};

class ReferrersR1 : public ReferrersR {
public:
    ReferrersR1() : ReferrersR(Family) {}
};

class ReferrersR2 : public ReferrersR {
public:
    ReferrersR2() : ReferrersR(Referral) {}
};

} // namespace ReferrersLib
