#pragma once
// The components of the product family that the customer screens take data
// from and hand the saved customer to: the reception record of a slip
// number and its three link records, the lens order component, the goods
// picture component and the face-picture system. Each is created by its
// programmatic name through Outside::Factory, so that a test or a later
// library puts its own in place:
//
//   Outside::ScopedRegistration<Outside::SodaliteC1> order(
//       Outside::kSodaliteC1, [] { return std::make_shared<MyOrder>(); });
//
// The reception reader and the reception link read and write the reception
// record of the slip number (URECEPT, see ReceptionLink.h). The other
// stand-ins registered here know no order or face picture (they answer
// "nothing there") and write nothing; the goods picture stand-in
// keeps its pictures in "Goods" under the setting PictureRoot and offers
// them through PickFromList. The re-order stand-ins take a re-order of a
// saved eyeglass or contact-lens history that came from a slip (its row in
// CGLASBS or CCNTBS holds a slip number) and refuse any other; the order
// system itself lies outside and nothing is written. The order-data
// stand-in finds the order of an eyeglass history in GLORDER and of a
// contact-lens history in CLORDER of the shop database, and records nothing
// when the customer is saved. The picture history lists the customer's
// pictures in "Dat/JPG" under PictureRoot. The reception record of an
// inquiry number and the list of receptions waiting to be taken into the
// register are read from RINQ of the shop database of the settings.

#include "Keys.h"

#include <QString>

#include <array>
#include <memory>

namespace Ado { class Connection; }
namespace CustStoreLib { class CustStoreC1; }

namespace Outside {

inline const QString kCustInfoReader = QStringLiteral("Bornite.CustInfoReader");
inline const QString kReceptCustUpdate = QStringLiteral("Bornite.ReceptCustUpdate");
inline const QString kLastVisitInfo = QStringLiteral("Wavellite.LastVisitInfo");
inline const QString kCustLinkUpdate = QStringLiteral("Bornite.CustLinkUpdate");
inline const QString kSodaliteC1 = QStringLiteral("Sodalite.SodaliteC1");
inline const QString kJasperC1 = QStringLiteral("Jasper.JasperC1");
inline const QString kCLYRA_IF = QStringLiteral("LYRA_IF.CLYRA_IF");
inline const QString kBorniteC1 = QStringLiteral("Bornite.BorniteC1");
inline const QString kLazuriteC1 = QStringLiteral("Lazurite.LazuriteC1");
inline const QString kReOrderCheck = QStringLiteral("ReOrderCheck.ReOrderCheck");
inline const QString kGarnetC2 = QStringLiteral("Garnet.GarnetC2");
inline const QString kTopaziteC1 = QStringLiteral("Topazite.TopaziteC1");
inline const QString kKyaniteC1 = QStringLiteral("Kyanite.KyaniteC1");
inline const QString kHistoryOrderObj = QStringLiteral("HistoryOrder.HistoryOrderObj");

// What the reception recorded for a slip number.
class CustInfoReader {
public:
    virtual ~CustInfoReader() = default;
    // 0 usable, -1 not.
    virtual qint32 Status() = 0;
    // 0 read, 1 no record for the number, -1 failure.
    virtual qint32 Read(QString& slipNo) = 0;
    QString KanaName, KanjiName;
    qint32 Sex = 0;
    QString BirthDay;      // "yyyy/mm/dd"; empty for no date
    QString HomeTel, PortableTel, ContactTel;
    qint32 ContactKind = 0;
    QString ContactRemarks;
    QString VisitDate;     // as BirthDay
    QString Remarks;
    QString Staff;         // the reception's staff
    double UniqueKey = 0;  // the customer's key in the register, 0 when none
};

// The reception side's copy of the saved customer (first link record).
class ReceptCustUpdate {
public:
    virtual ~ReceptCustUpdate() = default;
    Ado::Connection* Connection = nullptr;
    virtual qint32 Status() = 0;
    QString SlipNo;
    double UniqueKey = 0;
    QString KanjiName, KanaName;
    qint16 Sex = 0;
    QString CustomerNo, BirthDay;
    QString Age;           // empty when not handed over
    QString LyraKey, StoreCd, HomeTel, PortableTel, ContactTel;
    qint32 ContactKind = 0;
    QString ContactRemarks;
    QString Remarks;
    bool RemarksGiven = false;
    // -1 failure, anything else written.
    virtual qint32 Update() = 0;
};

// The visit record of a customer with a slip number.
class LastVisitInfo {
public:
    virtual ~LastVisitInfo() = default;
    Ado::Connection* Connection = nullptr;
    virtual qint32 Status() = 0;
    // -1 failure, anything else written.
    virtual qint32 PostVisit(const QString& store, const QString& kanji, const QString& kana, const QString& tel4,
                             const QString& slipNo, const QString& kind, const QString& visitText,
                             const QString& staffText) = 0;
};

// The slip side's copy of the saved customer (second link record).
class CustLinkUpdate {
public:
    virtual ~CustLinkUpdate() = default;
    Ado::Connection* Connection = nullptr;
    QString KanaName, KanjiName, Sex, Age, HomeTel, ContactTel, UniqueKey;
    // -1 failure, anything else written.
    virtual qint32 Update(const QString& store, const QString& storeSub, const QString& slipNo) = 0;
};

// Lens orders.
class SodaliteC1 {
public:
    virtual ~SodaliteC1() = default;
    // The order of a slip number: 0 taken, 1 none, below 0 failure.
    virtual qint32 puf_GetOrder(qint64 slipNo) = 0;
    // The order the clerk picks: 0 taken, 1 none, another value nothing to do.
    virtual qint32 puf_GetOrder2() = 0;
    // The values of the order taken, by eye (1 right, 2 left).
    struct Eye {
        QString SPH, CYL, AX, Add, Prism, PrismBase, HENSHIN, Way, PD, NPD, EP, Color, ColAbbr, LColAbbr;
    };
    const Eye& eye(int i) const { return m_eye[std::size_t(i == 2 ? 1 : 0)]; }
    qint32 HistoryNo = 0;

    // Saving the order taken with the customer, inside the customer's
    // transaction on DBconnection.
    Ado::Connection* DBconnection = nullptr;
    QString UniqueKey;
    QString StoreCD;
    // True while an order taken waits to be saved.
    virtual bool HasOrderData() const { return false; }
    // 0 saved.
    virtual qint32 puf_SaveOrderData() { return 0; }
    // The order file read, when the order came from a file.
    virtual QString OrderFileName() const { return {}; }
    // Removes the order's file: the one named, else the slip's; below 0
    // failure.
    virtual qint32 puf_DelFile(const QString& slipNo, const QString& fileName = {})
    {
        Q_UNUSED(slipNo);
        Q_UNUSED(fileName);
        return 0;
    }

protected:
    std::array<Eye, 2> m_eye;
};

// Goods pictures of slips and the picture list of a customer's examinations.
class JasperC1 {
public:
    virtual ~JasperC1() = default;
    std::shared_ptr<CustStoreLib::CustStoreC1> CustBase;
    QString SlipNo;
    // Fetches the pictures of SlipNo; the answer is not used.
    virtual qint32 puf_GetJpgFile() = 0;
    // The folder of the goods pictures, ending in a separator.
    virtual QString JpgPath() = 0;
    virtual void AddHistory(qint32 historyNo) = 0;
    virtual void DeleteHistory(qint32 historyNo) = 0;
    virtual qint32 CountImportFile() = 0;
    virtual void ClearHistory() = 0;
    // 0 a picture was chosen (set into the examination shown).
    virtual qint32 Show_List() = 0;
    // At the customer save, inside its transaction: brings the picture
    // names of the customer's examinations (YOBI3) in line with the key
    // saved.
    virtual void ModifyJPGName() {}
    // At the customer save, before the commit: stores the pictures of the
    // examinations; anything but 0 undoes the save.
    virtual qint32 CopyJpgFile() { return 0; }
};

// The face-picture system.
class CLYRA_IF {
public:
    virtual ~CLYRA_IF() = default;
    // Writes the face picture of a slip into path: 1 written, 0 no
    // picture, another value failure.
    virtual qint32 FaceFileOut(const QString& slipNo, qint32 kind, QString& path) = 0;
    // 1 shown, 0 none, -1/-2 not reachable, another value failure.
    virtual qint32 FaceShow(qint32 mode, double key) = 0;
    virtual QString JournalCustID() = 0;
    QString FirstName, LastName, KanjiSei, KanjiNa;
    bool FirstNameSet = false, KanjiSet = false;
    qint32 Sex = 0;
    QString CustNo;
    // 1 updated.
    virtual qint32 CustInfoUpdate(double key) = 0;
    // 1 changed, 0 refused, -1/-2 not reachable, another value failure.
    virtual qint32 ChangeCustID(double oldKey, double newKey) = 0;
};

// Whether a history can be re-ordered.
class ReOrderCheck {
public:
    virtual ~ReOrderCheck() = default;
    // kind 1 eyeglasses, 2 contact lenses. Answers 0 when the check ran
    // (verdict set: 0 the history can be re-ordered), another value when it
    // could not run.
    virtual qint32 Check(double uniqueKey, qint32 kind, qint16 historyNo, qint16& verdict) = 0;

    // The verdict the history forms act on: 0 the history can be
    // re-ordered; 1 it cannot, or there is no checker (order import off);
    // -1 a kind other than 1 or 2, or a check that could not run.
    static qint32 Judge(ReOrderCheck* checker, Common::CustomerKey uniqueKey, qint32 kind, qint32 historyNo);
};

// The re-order of a history to the order system.
class GarnetC2 {
public:
    virtual ~GarnetC2() = default;
    QString StoreNo;
    double UniqueKey = 0;
    qint16 HistoryNo = 0;
    // 1 eyeglasses, 2 contact lenses.
    qint32 Kind = 1;
    // The name the order is placed under (the kana name); the eyeglass
    // history sends none.
    QString OrdName;
    // 0 placed, anything else failure.
    virtual qint32 DBUpdate() = 0;
};

// The re-order of an eyeglass history to the web order system.
class TopaziteC1 {
public:
    virtual ~TopaziteC1() = default;
    QString StoreCD;
    QString UniqueKey;
    qint32 HistoryNo = 0;
    // Below 0 failure.
    virtual qint32 puf_ReOrder() = 0;
};

// The picture history of a customer.
class KyaniteC1 {
public:
    virtual ~KyaniteC1() = default;
    QString StoreCodeL, UserUQKeyL, KanaNM, KanjiNM;
    // 0 when the list could be shown.
    virtual qint32 Show_List() = 0;
};

// The reception record of an inquiry number.
class BorniteC1 {
public:
    virtual ~BorniteC1() = default;
    // The connection to read on, where the caller hands one (the reception
    // screen reads on its own); none: a connection of the component's own
    // to the shop database.
    Ado::Connection* DBCon = nullptr;
    // 0 read, 1 no record for the number, -1 failure. Every value below is
    // cleared first.
    virtual qint32 GetRcIF(const QString& inqNo) = 0;
    qint64 Cm_Unique = 0;   // unique key of the linked customer, 0 when none
    QString CustomNo;       // that customer's number
    QString STORE_CD;
    QString Kname;          // kana name
    QString Name;
    qint32 SEX = 0;         // 0 none, 1 male, 2 female
    QString BirthDay;       // "yyyy/mm/dd"; empty for no date
    QString Tel, CARRY_TEL, CONNECT_TEL;
    qint32 Connect_Cls = 0;
    QString Connect_Rmks;
    QString Rsv_Dt, Rsv_Time, Rsv_Clark;     // the reservation; dates as BirthDay
    QString Come_Date, Come_Time, Recept_Clark;  // the visit
    QString Remarks;
};

// The list of receptions waiting to be taken into the register.
class LazuriteC1 {
public:
    virtual ~LazuriteC1() = default;
    // Shows the list; returns when it closes.
    virtual void Show() = 0;
    // 0 a row was chosen (Inq_No is its inquiry number), 1 the list was
    // closed without a choice, -1 failure.
    qint32 ShowRetValue = 1;
    QString Inq_No;
};

// The order system's record of the order placed for one history, asked
// with the history's store, customer and number.
class HistoryOrderObj {
public:
    virtual ~HistoryOrderObj() = default;
    // True: the order data cannot be asked now.
    virtual bool Blocked() = 0;
    QString StoreCode;
    double CustomerKey = 0;
    qint16 HistoryNo = 0;
    // kind 1 eyeglasses, 2 contact lenses: 0 an order was found and
    // loaded, 2 none, another value failure.
    virtual qint16 Fetch(qint16 kind) = 0;
    // Values of the order loaded, eye 1 right, 2 left; a value the order
    // does not hold is empty.
    virtual QString Cylinder(int eye) const = 0;
    virtual QString Axis(int eye) const = 0;
    virtual QString Addition(int eye) const = 0;
    // Contact lenses.
    virtual QString BaseCurve(int eye) const = 0;
    virtual QString Power(int eye) const = 0;
    virtual QString Size(int eye) const = 0;
    // Eyeglasses: sphere, prism, prism base, distance and near pupillary
    // distance, and the prism direction (6 in, 7 out, 8 up, 9 down).
    virtual QString Sphere(int) const { return {}; }
    virtual QString Prism(int) const { return {}; }
    virtual QString PrismBase(int) const { return {}; }
    virtual QString PD(int) const { return {}; }
    virtual QString NPD(int) const { return {}; }
    virtual QString Way(int) const { return {}; }

    // The customer save hands over the saved customer (StoreCode,
    // CustomerKey) and its connection, inside the save's transaction:
    // 0 recorded, anything else undoes the whole save.
    Ado::Connection* DBConnection = nullptr;
    virtual qint32 SaveOrder() { return 0; }
};

// The company parameters, the same for every shop of the company (the
// section "KigyoParm" of the settings, keyed by number).
inline const QString kQuartziteC1 = QStringLiteral("Quartzite.QuartziteC1");
class QuartziteC1 {
public:
    virtual ~QuartziteC1() = default;
    // 0 when the parameter exists (its value then in NAIYO), otherwise 1.
    virtual int GetKigyoParm(int number);
    QString NAIYO() const { return m_naiyo; }

protected:
    QString m_naiyo;
};

// Registers the stand-ins above under their names unless something is
// registered already.
void RegisterCustomerLinks();

} // namespace Outside
