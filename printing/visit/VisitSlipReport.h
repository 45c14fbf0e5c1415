#pragma once
// The frame that the four visit slips share: the twelve parameters the print
// service hands over, the one-record run (report start, fetch, format,
// report end), the reception, customer and blank headers, the barcode, the
// preview's tools, and the outcome that goes back to the print service.
// VisitSlipR1 (glasses) and VisitSlipR2 (contact lenses) fill their own
// examination blocks; VisitSlipR4 and VisitSlipR5 are their company
// variants on a smaller page.

#include "Ado.h"
#include "Keys.h"
#include "Report.h"
#include "VisitSlipRead.h"

#include <QString>

#include <memory>

namespace CustLookupLib { class CustLookupC1; class KeyedRow; }
namespace Outside { class MasterLibC6; }

namespace VisitSlipLib {

class VisitSlipR3;

// The parameters of one slip, as the print service validated them.
struct SlipParameters {
    qint16 KidouKbnL = 0;    // 1 filled from the database, 2 blank slip
    qint16 SyoriKbnL = 0;    // 1 reception row, 2 registered customer
    qint16 BarcodeKbnL = 0;  // 1 prints the barcode
    QString QNumberL;        // reception number
    qint16 DenpKbnL = 0;     // 1 glasses, 2 contact lenses
    QString StoreCodeL;
    double UserUQKeyL = 0;
    qint32 UserSKeyL = 0;
    qint16 OutNumberL = 0;
    qint16 OutKbnL = 0;
    qint16 PrintKbnL = 0;    // 0 print at once, 1 preview
    QString OutDate;         // visit date of a customer slip; blank: today
};

// What the caller of the print service hands over for one print besides the
// parameters: the visitor as typed at the reception, the reception's open
// connection, and a slip number that the barcode carries instead of the
// reception number.
struct VisitorValues {
    QString HOME_TEL, RENRAKUSAKI, RENRAKUBIKOU, KANA, KANJI, BIRTH;
    qint16 SEX = 0;
};

struct SlipHandOver {
    Ado::Connection* connection = nullptr;
    VisitorValues visitor;
    QString denpyoNo;
};

class VisitSlipReport : public Platform::Reports::Report {
public:
    ~VisitSlipReport() override;

    void SetParameters(const SlipParameters& p) { m_p = p; }
    const SlipParameters& Parameters() const { return m_p; }
    // The reception number the slip was given.
    QString QNumberG() const { return m_p.QNumberL; }
    void SetHandOver(const SlipHandOver& h) { m_in = h; }

    // -1 when the last run failed (its start, its connection or its
    // reception read), else 0; the attribute band's own failure is not one.
    qint16 PrintRTNG() const { return m_printRTNG; }
    // 1 when the preview's print tool printed the slip, else 0.
    qint16 PrintOut() const { return m_printOut; }
    // True when the barcode carried the handed slip number (it is used up).
    bool DenpyoNoUsed() const { return m_denpyoNoUsed; }
    // The statements the slip's own connection ran, in order (for support
    // logs and tests).
    const QStringList& Statements() const { return m_statements; }

    // Kind codes read at start, and the text of a cell (tests, hidden cells
    // included).
    qint16 KindCode(int row) const { return m_kind[row - 1]; }
    QString Text(const QString& name) const;

    // Creates the customer reader of a customer's slip: 0, or -1 when it
    // cannot be created.
    long prfkokyakset();

protected:
    explicit VisitSlipReport(const QString& objectName);

    // Set once the layout is built: clears every data cell.
    void prs_FieldClear();

    // What differs between the slips.
    virtual QStringList DataCells() const = 0;
    virtual int KindList() const = 0;               // 43 glasses, 45 contact lenses
    virtual bool HasSubreport() const { return true; }
    virtual bool IsCompanyVariant() const { return false; }
    // The contact-lens slips print the blank date for a reception without
    // a birth date.
    virtual bool BlankBirthOfReception() const { return false; }
    // The glasses slips carry the reception number's barcode (or the handed
    // slip number) even when the reception could not be read; the
    // contact-lens slips leave the barcode as cleared (the 0 of the
    // creation, hidden when no barcode was asked for), so a slip number
    // stays for the next print.
    virtual bool BarcodeOnFailedSlip() const { return true; }
    virtual void prs_PageSetup();
    // The examination block of a registered customer.
    virtual void SetHistory() = 0;
    // The printed forms of the detail.
    virtual void FormatDetail() = 0;
    // The company variants show or hide their mask of the previous
    // examination by the data selection.
    virtual void AfterDataSelect() {}
    // A company variant carries the amounts in hidden cells of its own.
    virtual void SetAmounts(const CustLookupLib::KeyedRow&) {}
    // The new or repeat choice has been marked (the contact-lens variant
    // shows its mask for a visitor of the reception).
    virtual void OnVisitKind(int) {}

    // Events.
    void ReportStart() override;
    void FetchData(bool& eof) override;
    void ReportEnd() override;
    void Format(Platform::Reports::Section& section) override;
    void ToolbarClick(const QString& caption) override;
    void KeyDown(int& keyCode, int shift) override;

    // Helpers for the slips.
    void SetText(const QString& name, const QString& text);
    void SetVisible(const QString& name, bool visible);
    // Opens a statement of VisitSlipRead on the slip's own connection (the
    // work rows).
    VisitSlipRead::Rows& Work(const QString& statement);
    void prs_RecClose();
    Ado::Connection* OwnConnection() const { return m_own.get(); }
    Outside::MasterLibC6* Master() const { return m_master.get(); }
    // The customer key as the statements write it.
    Common::CustomerKey CustomerKey() const;
    // Shows a coded message through the common services.
    void Message(const QString& code, const QString& source, bool buttons0 = true);

    // Pieces of the examination blocks.
    // The name of a code of a list of the item master; "" when none.
    QString CodeName(int list, int code);
    // The first column of every row of the statement, joined by commas; ""
    // when the statement fails.
    QString CodeList(const QString& sql);
    // The history number in the first row of the statement; 0 when none.
    qint32 LatestHistory(const QString& sql);
    // The lens names of each eye: lensSale is the sale statement up to its
    // open list of lens goods kinds, completed here once for lenses of
    // both eyes and once for each eye.
    void SetLensNames(const QString& lensSale);
    // The row (1 to 4) that shows the kind code, 0 when none does.
    int KindRow(qint16 kind) const;

    QString m_objectName;
    SlipParameters m_p;
    SlipHandOver m_in;
    qint16 m_kind[4] = {0, 0, 0, 0};

private:
    long prf_init_dbopen();
    long prf_DataSelect();
    long prf_init_dborec();
    long prf_init_SET();
    void prs_SubReportSet();
    void prs_SetReception();
    int prf_GetCustomer();
    void prs_SetCustomer(const CustLookupLib::KeyedRow& row);
    void prs_SetRuikei(const CustLookupLib::KeyedRow& row);
    QString prs_SetStore(QString& storeCode);
    QString prf_MailNoFormat(const QString& mailNo) const;
    void prs_SetSexMark(int sex);
    void prs_SetSinkiSairai(int kind);
    void prs_VisitDateCaption();
    void prs_SetBlankSlip();
    void prs_SetBarcode();
    void ApplyVisitor();
    void SetVisitDate(const QDate& date);

    std::unique_ptr<Ado::Connection> m_own;
    VisitSlipRead::Rows m_reception;
    bool m_receptionOpen = false;
    VisitSlipRead::Rows m_work;
    bool m_workOpen = false;
    std::shared_ptr<CustLookupLib::CustLookupC1> m_reader;
    std::shared_ptr<Outside::MasterLibC6> m_master;
    std::shared_ptr<VisitSlipR3> m_sub;

    bool m_startFailed = false;
    bool m_connFailed = false;
    bool m_receptionMissing = false;
    int m_delivered = 0;
    qint16 m_printRTNG = 0;
    qint16 m_printOut = 0;
    bool m_denpyoNoUsed = false;
    QStringList m_statements;
};

} // namespace VisitSlipLib
