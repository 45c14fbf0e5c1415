#pragma once
// The printed documents of the voucher printer, one layout class for all:
//   vouchers  TailorTicketR1, R2 (tailoring card or purchase slip; R2 with
//             the payment summary and stamp statement), R3, R3_1 (purchase
//             slip; R3_1 without the bottom warranty lines), R4, R4_1 (the
//             same with payment summary), R6 (company "000008": payment
//             details and the shop block at the foot);
//   receipts  TailorTicketR5 (a box for the revenue stamp) and R5_1
//             (company "000011": printed stamp-duty statement and the
//             company's address).
// Everything prints in the detail section, on the voucher paper (4819 x
// 9185 twips, portrait). A voucher reads its one row of the work table
// T_TailorTicket_1 through its data source; the caller sets the labels
// that are not in the row. A receipt prints label captions only.

#include "Report.h"

#include <memory>

namespace TailorTicketLib {

class TailorTicketR : public Platform::Reports::Report {
public:
    // name: "TailorTicketR1" ... "TailorTicketR6", "TailorTicketR5_1".
    explicit TailorTicketR(const QString& name);

    bool IsReceipt() const { return m_receipt; }
    // R2, R4, R4_1 and R6: payment summary and stamp statement.
    bool IsPaymentLayout() const { return m_payment; }
    // R1 and R2 (margins of parameter 3130).
    bool IsCardLayout() const { return m_card; }
    // The layouts that have a fifth goods row.
    bool HasGoodsRow5() const { return Find(QStringLiteral("lblGoodsnm5")) != nullptr; }
    // True once the run found no work-table row (message 11016 shown).
    bool NoDataShown() const { return m_noData; }

    void ReportStart() override;
    // A receipt is one record of label captions.
    void FetchData(bool& eof) override;
    void Format(Platform::Reports::Section& section) override;
    void NoData() override;
    void KeyDown(int& keyCode, int shift) override;

    // Where the report start reads its parameters: the print's open
    // connection when set, else a connection of its own.
    Ado::Connection* ParmConnection = nullptr;

    // The money columns of the work table, printed "#,##0".
    static const QStringList& MoneyColumns();

private:
    void buildVoucher();
    void buildReceipt();

    bool m_receipt = false;
    bool m_payment = false;
    bool m_card = false;
    bool m_noData = false;
    bool m_fed = false;
    QString m_parm3200;
    QString m_parm3201;
};

// All nine layout names, vouchers first.
const QStringList& LayoutNames();

} // namespace TailorTicketLib
