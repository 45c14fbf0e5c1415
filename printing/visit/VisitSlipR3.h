#pragma once
// The band that the standard visit slips print along their foot: the
// customer's attribute items (single values and four check grids), the
// cumulative purchase amounts, the staff stamp boxes and the purchase-detail
// column written by hand.

#include "Ado.h"
#include "Currency.h"
#include "Report.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace Outside { class MasterLibC6; }

namespace VisitSlipLib {

// The free-item definitions of the shop: titles, use and kind of an item,
// and the option list of a multi-choice item. Created by the programmatic
// name "MasterLib.MasterLibFreeDef" (a test may put another in its place).
class FreeItemDefs {
public:
    FreeItemDefs();
    virtual ~FreeItemDefs();
    // 0 when the item is defined; then ItemTitle, UseFlag and ItemKind.
    virtual int GetFreeItem(int itemNo);
    virtual QString ItemTitle() const { return m_title; }
    virtual int UseFlag() const { return m_use; }
    virtual int ItemKind() const { return m_kind; }
    // 0 when the item's option list exists; then FreeCodeAllName (from 1).
    virtual int GetFreeCodeAll(int itemNo);
    virtual QString FreeCodeAllName(int index) const;

    // Registers the class under its programmatic name (done once).
    static void RegisterDefault();

protected:
    QString m_title;
    int m_use = 0;
    int m_kind = 0;
    QStringList m_options;

private:
    std::shared_ptr<Outside::MasterLibC6> m_master;
};

class VisitSlipR3 : public Platform::Reports::Report {
public:
    VisitSlipR3();
    ~VisitSlipR3() override;

    qint16 PrintRTNG() const { return m_printRTNG; }
    void KidouKbnL(qint16 v) { m_kidou = v; }
    void DenpKbnL(qint16 v) { m_denp = v; }
    void GrasRuikeiKingakuL(Common::Currency v) { m_gl = v; }
    void ContRuikeiKingakuL(Common::Currency v) { m_cl = v; }
    void OtherRuikeiKingakuL(Common::Currency v) { m_oth = v; }
    void UserUQKeyL(double v) { m_key = v; }

    // Width and height of the band, twips.
    static constexpr double BandWidth = 16065;
    static constexpr double BandHeight = 4035;

    // The texts of the text cutter (trim ASCII blanks, first n characters).
    static QString Cut(const QString& text, int n);

protected:
    void ReportStart() override;
    void ReportEnd() override;
    void FetchData(bool& eof) override;

private:
    void prs_ItemFieldClear();
    void prs_Ruikei_Clear();
    void prf_SetRuikeiColor();
    void prs_UMEISAI_Clear();
    void prs_Ruikei_Set();
    void prs_UMEISAI_Set();
    long prf_init_dbopen();
    long prfChkSysParm();
    long prfChkSysParm2();
    long ReadParm(int number, const QString& source);
    void prs_Set_H_ITEM_NM();
    qint16 prf_SetOptions(int item, const QString& code);
    long prfrecordset();
    void FormatValue(int item, const QString& field, double value);

    qint16 m_kidou = 0;
    qint16 m_denp = 0;
    Common::Currency m_gl, m_cl, m_oth;
    double m_key = 0;
    bool m_internalErr = false;
    bool m_delivered = false;
    qint16 m_printRTNG = 0;
    std::unique_ptr<Ado::Connection> m_cn;
    std::shared_ptr<Outside::MasterLibC6> m_master;
};

} // namespace VisitSlipLib
