#pragma once
// HitListC1: finds the customers that meet a search of the roster and leads
// on to registration. The caller sets the criteria, hands over its
// registration object (CmEntryObject), calls Show and reads ShowRetValue:
//    0  a window opened: the list, or registration for the single match;
//    1  nothing matched (21034 shown);
//   -1  nothing opened (inquiry number unknown, too many matches, a failed
//       statement, registration refused).
// ShowEnd follows when the list window closes.
//
// An other-store search from a shop terminal (TaTenSrc on a terminal whose
// area is 1) dials head office, counts and lists on head office's database
// (the setting DBPARMS), and has the customer taken downloaded into the
// shop before registration opens it under the working store. The link is
// ended on every way out: no match, one match taken or not, a customer
// chosen from the list, the list closed, and every failure.

#include "Keys.h"
#include "CustEntryLink.h"
#include "MousePointer.h"

#include <QObject>
#include <memory>
#include <optional>

namespace Ado { class Connection; }

namespace HitListLib {

class HitListF1;

// The name the roster makes the matching list by.
inline const QString kHitListProgId = QStringLiteral("HitList.HitListC1");

class HitListC1 : public QObject {
    Q_OBJECT
public:
    HitListC1();
    ~HitListC1() override;

    void setMenu(int v);
    void setProc(int v);
    void setInqNo(const QString& v);
    void setBirthMD(const QString& v);
    void setBirthDT(const QString& v);
    void setKanaMei(const QString& v);
    void setCstmMei(const QString& v);
    void setTelKey(const QString& v);
    void setCstmNo(const QString& v);
    void setTenpo(const QString& v);
    void setTaTenpo(const QString& v);
    void setTaTenSrc(bool v);
    void setKanjMei(const QString& v);
    void setKaruteNo(const QString& v);
    void setGdsNm(const QString& v);
    void setSex(int v);
    void setHochoNo(const QString& v);
    void setTelselect(const QString& v);

    void Show();
    long ShowRetValue() const { return m_showRetValue; }

    void setCmEntryObject(std::shared_ptr<CustEntryLink> entry);
    std::shared_ptr<CustEntryLink> CmEntryObject() const { return m_entry; }

    // The list window (tests, screenshots).
    HitListF1* listWindow() const { return m_form.get(); }
    // The connection to head office while a shop terminal's other-store
    // search holds the link; null otherwise.
    Ado::Connection* HeadOfficeConnection() const { return m_headOffice.get(); }

signals:
    void ShowEnd(int returnValue);

private:
    QString SearchCount();
    QString HeadOfficeCount();
    void counted(long n);
    void EndHeadOfficeLink();
    Ado::Connection& listConnection() const;
    void GetOneHit(Common::CustomerKey& key, QString& store, bool& found);
    void ShowList();
    long SetGridData();
    // Sets the hourglass into wait and takes it down when the first rows
    // stand; a failure leaves it up for the caller's box.
    long GridLoad(std::optional<Platform::Hourglass>& wait);
    bool CheckLimit(long countPlusOne);
    void onLoad();
    void onGridDblClick();
    void onUnload();
    bool openEntry(const QString& store, Common::CustomerKey key, int proc, int yobiMoto);

    long m_showRetValue = 0;
    // The hourglass of Show, from its start until a count has been made.
    std::optional<Platform::Hourglass> m_wait;
    std::unique_ptr<HitListF1> m_form;
    std::shared_ptr<CustEntryLink> m_entry;
    std::unique_ptr<Ado::Connection> m_headOffice;
};

// Registers HitListC1 under kHitListProgId unless something is registered
// there already.
void RegisterHitList();

} // namespace HitListLib
