#pragma once
// The visit slip print service as the reception uses it: the members it
// sets before a print, the print call and the print-out flag it reads after
// a preview. The real service is adapted to this interface; tests give a
// double.

#include <QString>

namespace Ado { class Connection; }

namespace ReceptionLib {

class VisitSlip {
public:
    virtual ~VisitSlip() = default;

    virtual void setKidouKbnL(int v) = 0;       // 1 filled from the database
    virtual void setSyoriKbnL(int v) = 0;       // 1 the reception row, 2 the customer
    virtual void setBarcodeKbnL(int v) = 0;     // 1 prints the barcode
    virtual void setQNumberL(const QString& v) = 0;  // reception number: row key and barcode
    virtual void setDenpKbnL(int v) = 0;        // 1 glasses, 2 contact lenses
    virtual void setStoreCodeL(const QString& v) = 0;
    virtual void setUserUQKeyL(double v) = 0;
    virtual void setOutNumberL(int v) = 0;      // copies
    virtual void setOutKbnL(int v) = 0;
    virtual void setPrintKbnL(int v) = 0;       // 0 print at once, 1 modal preview
    virtual void setOutDate(const QString& v) = 0;
    virtual void setDenpyoNo(const QString& v) = 0;  // barcode override of the next slip
    // The reception's open connection: the slip reads the uncommitted row
    // through it.
    virtual void setDBconnection(Ado::Connection* cn) = 0;
    virtual void setHOME_TEL(const QString& v) = 0;
    virtual void setRENRAKUSAKI(const QString& v) = 0;
    virtual void setRENRAKUBIKOU(const QString& v) = 0;
    virtual void setKANA(const QString& v) = 0;
    virtual void setKANJI(const QString& v) = 0;
    virtual void setSEX(int v) = 0;
    virtual void setBIRTH(const QString& v) = 0;

    // 0 printed, or previewed and closed without a recorded failure; -1 a
    // check failed (its message shown) or the report failed.
    virtual long RaitenDenpyoPRINT() = 0;
    // 1 when the last preview was printed from its print tool, else 0
    // (0 after a direct print).
    virtual int PRINT_OUT() const = 0;
};

} // namespace ReceptionLib
