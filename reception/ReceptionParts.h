#pragma once
// The outside components the reception works with, each behind a small
// interface with the members the reception calls, and the makers that give
// the reception its parts (the program's own by default, doubles in tests).
//   ReceptMaster     visit numbers: Numbering(1) takes a new number (InqNo),
//                    Numbering(2) confirms it
//   CustInfoReader   the slip's processing kind of an existing reception
//   LastVisitInfo    the visit summary posted with a visit
//   ContactClasses   the entries of the contact-class list (code list 5)
//   exporter         the XML export of a reception
//   sysParms         the system parameters the save reads
//   familyTotals     the family purchase totals (key 6)

#include "VisitSlip.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace Ado { class Connection; }
namespace Outside { class DiopsideC1; class RhodoniteC1; }
namespace SysCommon { class SysCommonC2; }

namespace ReceptionLib {

class ReceptMaster {
public:
    virtual ~ReceptMaster() = default;
    virtual void setDBConnection(Ado::Connection* cn) = 0;
    // 1: take a new number (InqNo); 2: confirm the number taken. 0 done.
    virtual int Numbering(int kind) = 0;
    virtual QString InqNo() const = 0;
};

class CustInfoReader {
public:
    virtual ~CustInfoReader() = default;
    virtual void setDBConnection(Ado::Connection* cn) = 0;
    // 0 read, 1 no such reception, -1 failed.
    virtual int ReadByInqNo(const QString& inqNo) = 0;
    // 1 visitor (slip from the reception row), 2 registered customer.
    virtual int SyoriKbn() const = 0;
};

class LastVisitInfo {
public:
    virtual ~LastVisitInfo() = default;
    virtual int GetState() = 0;  // -1: cannot serve
    virtual void setDBConnection(Ado::Connection* cn) = 0;
    // -1 failure, 1 refused, any other value accepted.
    virtual long PostVisit(const QString& store, const QString& name, const QString& kana, const QString& tel4,
                           const QString& inqNo, const QString& kind, const QString& visitText,
                           const QString& staffText) = 0;
};

struct ContactClass {
    int code = 0;
    QString name;
};

struct ReceptionParts {
    std::function<std::unique_ptr<VisitSlip>()> visitSlip;
    std::function<std::unique_ptr<ReceptMaster>(const QString& shop)> receptMaster;
    std::function<std::unique_ptr<CustInfoReader>()> custInfoReader;
    std::function<std::unique_ptr<LastVisitInfo>()> lastVisitInfo;
    // Entries of the contact-class list and the default code, read by the
    // free-item definitions on a connection of their own (the reception
    // has none open yet when it fills the list); false when the
    // definitions cannot be read (the list stays as it is).
    std::function<bool(QList<ContactClass>& entries, int& defaultCode)> contactClasses;
    // The system parameters and the XML exporter, each made by the save
    // that uses it, and the family purchase totals, made with the screen
    // (key 6 shows them). A maker raises when its component cannot be made.
    std::function<std::shared_ptr<SysCommon::SysCommonC2>()> sysParms;
    std::function<std::shared_ptr<Outside::RhodoniteC1>()> exporter;
    std::function<std::shared_ptr<Outside::DiopsideC1>()> familyTotals;
};

// The program's parts: the visit slip service created by its name
// (kVisitSlipProgId); visit numbers from the reception counter;
// the reception row's processing kind; no visit posting; code list 5 of the
// item codes; the system parameters of the shop database created by their
// name (kSysCommonC2); the XML exporter created by its name
// (Outside::kRhodoniteC1); the family totals created by their name
// (Outside::kDiopsideC1).
ReceptionParts DefaultParts();

// The visit slip print service is created by this name: VisitSlipLib's
// VisitSlipC1 unless a program or a test has registered another in its
// place (as a VisitSlipLib::VisitSlipC1).
inline const QString kVisitSlipProgId = QStringLiteral("VisitSlip.VisitSlipC1");

// Registers VisitSlipLib's print service under kVisitSlipProgId unless
// something is registered already.
void RegisterVisitSlip();

// Registers the next reception number (Outside::kCupriteC1) unless something
// is registered already: the number CounterReceptMaster's next Numbering(1)
// would take, read without taking it.
void RegisterCuprite();

// The reception's slip, created by name and adapted to its interface. A
// name that cannot be created raises, as CreateObject of ReceptionH1 says,
// for the caller's own box.
std::unique_ptr<VisitSlip> CreateVisitSlip();

// The reception counter (GSAIBAN kind "RECEPT", key the shop), raised and
// read back inside the caller's transaction: a visit number is a 13-digit
// number 1000000000000 + counter, apart from the reservation numbers.
class CounterReceptMaster : public ReceptMaster {
public:
    explicit CounterReceptMaster(QString shop) : m_shop(std::move(shop)) {}
    void setDBConnection(Ado::Connection* cn) override { m_cn = cn; }
    int Numbering(int kind) override;
    QString InqNo() const override { return m_inqNo; }
    // The number the next Numbering(1) would take, without taking it; ""
    // when it cannot be read.
    QString Peek();

private:
    Ado::Connection* m_cn = nullptr;
    QString m_shop;
    QString m_inqNo;
};

} // namespace ReceptionLib
