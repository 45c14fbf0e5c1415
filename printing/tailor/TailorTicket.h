#pragma once
// TailorTicketLib: the voucher and deposit-receipt printer of a sales slip
// that has just been saved. The slip form creates one TailorTicketC1 per
// print, sets the values it knows, hands over its own slip objects and
// calls PrintReport_Ryosyu, then PrintReport. Each call opens its own
// connection and releases it before it returns.
//
// The voucher: the layout is chosen by system parameters 3240, 3070, 3291
// and the company code (setting KIGYO); its values come from the slip in
// memory, the shop and staff masters and the warranty texts, and are
// written as this terminal's row of the work table T_TailorTicket_1, which
// the layout reads back. Each terminal has its own row, so two terminals
// printing at once print their own customers.
//
// The receipt: printed when parameters 3240 and 3290 are both 1 and the
// slip took cash; its amount is the saved deposit of the slip's inquiry
// number (RTRANH). Without such a deposit nothing prints and message 11016
// says so.

#include "TailorTicketC1.h"  // the interface SlipControlsApi::TailorTicketC1

#include "Ado.h"
#include "ComError.h"

#include <QString>

#include <memory>

namespace TailorTicketLib {

class TailorTicketR;

class TailorTicketC1 : public SlipControlsApi::TailorTicketC1 {
public:
    // terminal: the work-table key of this terminal; empty = TerminalName().
    explicit TailorTicketC1(const QString& terminal = {});
    ~TailorTicketC1() override;

    void PrintReport() override;
    void PrintReport_Ryosyu(const QString& uniqKey = {}) override;

    const QString& Terminal() const { return m_terminal; }
    // The layout the last call chose (empty when it chose none).
    const QString& LayoutName() const { return m_layoutName; }
    // The statement that reads this terminal's work-table row.
    QString WorkSource() const;

    // The byte cut of the stamp statement (Shift-JIS bytes from start, from 1).
    static QString prf_AnsiMidB(const QString& text, int start, int count = -1);

protected:
    // Between the data step and the report run (tests: another terminal
    // printing at that moment).
    virtual void BeforeRun(TailorTicketR& report) { Q_UNUSED(report); }

private:
    int prf_DBconnect();
    void prf_Close();
    qint16 PRFgetdata(TailorTicketR& report);
    qint16 prf_RyosyuData(TailorTicketR& report, const QString& key);
    void output(TailorTicketR& report);
    void failed(const QString& source, const Platform::ComError& error);

    QString m_terminal;
    QString m_layoutName;
    std::unique_ptr<Ado::Connection> m_cn;
    bool m_paymentLayout = false;
    Common::Currency m_stampThreshold;
};

} // namespace TailorTicketLib
