#pragma once
// The checkout's computation of a whole slip, without widgets: the goods
// lines' amounts, the discount lines spread over the goods above them, the
// tax contained in tax-inclusive prices, the tax line, the payment lines
// with the discount at payment ("91"), and the header summary. It works on
// the shared slip objects directly; the checkout control (SlipTotalU1)
// runs it and then shows the header.
//
// Money is Currency on the lines; the running totals are Long (32-bit,
// each new total rounded half to even); rates, shares and the tax inside a
// price are computed in double precision and floored ("Int").

#include "BusinessKind.h"
#include "SaleTran.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace SlipTotalCtl {

// What the computation asks of the outside: the message of a code (shown
// with buttons 0 and an empty source) and the TORI_CD1 text of a line kind.
class SlipCalcServices {
public:
    virtual ~SlipCalcServices() = default;
    virtual void Message(const QString& code) = 0;
    // The text for the slip's two-digit business code and a line kind.
    virtual QString CodeName(const QString& gyoumu2, const QString& meisai) = 0;
};

// The control's state that the computation reads.
struct SlipCalcSettings {
    Common::BusinessKind gyoumu = Common::BusinessKind::fromNumber(0);  // business kind 1..6
    QString syori = QStringLiteral("0");  // "0" new, "1" correction, "2" deletion
    bool gaitouNashi = false;    // the customer side found no matching customer
    int taxFlg = 0;              // 1: net prices plus one tax line; else tax inside
    double taxRate = 0.0;        // as a fraction (0.08)
};

// The discount at payment split into its tax part and the amount to spread
// over the goods (a taxable total, b non-taxable total, c their base, d the
// amount after the discount). False when it cannot split (c is 0).
bool prf_NebikiBunkatsu(qint32 a, qint32 b, qint32 c, qint32 d, double taxRate, qint32& taxPart, qint32& spread);

// Keep mode: the amounts already on the lines come from an earlier slip and
// are kept instead of recomputed.
bool KeepMode(const SlipCalcSettings& s);

class SlipTotalCalc {
public:
    SlipTotalCalc(const SlipCalcSettings& settings, SaleTranLib::SaleTranC3& lines, SlipCalcServices& services);

    // Goods, discounts, inside tax, tax line and payment lines. 0 done, -1
    // stopped by a message (the lines keep what was written before it).
    int Run();

    // Working values of the last run, for the tests and the benchmark.
    bool keep() const { return m_keep; }
    qint32 taxableTotal() const { return m_taxable; }
    qint32 nonTaxableTotal() const { return m_nonTaxable; }
    qint32 insideTax() const { return m_insideTax; }
    qint32 tax() const { return m_tax; }
    qint32 taxLine() const { return m_taxLine; }
    QString message() const { return m_message; }

private:
    using Line = SaleTranLib::SaleTranC4;
    Line& at(qint32 position) const;
    double insideTaxOf(double amount) const;
    Common::Currency net(const Line& l) const;
    static Common::Currency kept(const Line& l);
    bool faceValueLine(const Line& l) const;
    qint32 nearestMainAbove(qint32 position) const;
    bool stop(const char* code);

    bool goodsAndDiscounts();
    bool discountLine(qint32 j);
    void insideTaxStep();
    void taxLineStep();
    bool paymentLines();
    bool discountAtPayment(qint32 position);

    SlipCalcSettings m_s;
    SaleTranLib::SaleTranC3& m_lines;
    SlipCalcServices& m_services;

    bool m_keep = false;
    double m_p = 0, m_q = 0;
    qint32 m_taxable = 0, m_nonTaxable = 0, m_gross = 0;
    Common::Currency m_discountBase;
    std::vector<qint32> m_segGross, m_segNet;
    qint32 m_discountCount = 0;
    qint32 m_lastMain = 0, m_lastPositive = 0, m_oldTax = 0;
    qint32 m_insideTax = 0, m_tax = 0, m_taxLine = 0;
    QString m_message;
};

// The values the header summary copies or uses besides the lines.
struct SlipSummaryInput {
    Common::BusinessKind gyoumu = Common::BusinessKind::fromNumber(0);  // business kind 1..6
    QString hanbaiKbn, tantouCd, salesman1, salesman2;
    QDateTime planDate;
    int freeCd[4] = {0, 0, 0, 0};
    QString free1Str, free2Str;
    Common::Currency intotalMny, taoreTax, taoreNotTax;
};

// The goods kind (GDS_KBN) of an item code, empty when the code is unknown.
using GdsKbnLookup = std::function<QString(const QString& itemCd)>;

// Writes the summary of the lines into header item 1 (nothing when there is
// none). Answers false, always.
bool prf_TranHSyukei(const SlipSummaryInput& in, const SaleTranLib::SaleTranC1& tranH,
                 const SaleTranLib::SaleTranC3& tranM, const GdsKbnLookup& gdsKbn);

// A name that stands for several goods: trimmed, cut to 32 Shift-JIS bytes
// (a character that does not fit whole is left out), then "他".
QString SeveralName(const QString& name);

} // namespace SlipTotalCtl
