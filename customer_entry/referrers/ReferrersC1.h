#pragma once
// The family and referral list of the customer open in registration: the
// host hands its connection, the family and referral rows it opened,
// the keys, the customer's name and the in-memory customer, then calls
// Show. The window stays open beside the host (modeless) and ShowEnd
// reports its closing. Keys: 02 print, 03 preview, 12 close.

#include "Keys.h"
#include "Ado.h"
#include "RowCursor.h"

#include <QObject>
#include <QString>

#include <memory>

namespace CustStoreLib { class CustStoreC1; }

namespace ReferrersLib {

class ReferrersF1;

class ReferrersC1 : public QObject {
    Q_OBJECT
public:
    ReferrersC1();
    ~ReferrersC1() override;

    void setFamilyKey(Common::CustomerKey key);
    void setUniqueKey(Common::CustomerKey key);
    // The same as the host hands them over: keys as decimal text, the
    // referrer's key as a Double; what is no whole number is no key.
    void setFamily_Key(const QString& key);
    void setUnique_Key(const QString& key);
    void setInt_Unique_Key(double key);
    // 0 after creation; 1 when Show closed the window again because it could
    // not be filled; -1 when Show itself failed.
    qint32 ShowRetValue() const { return m_showRetValue; }
    void setCustBase(std::shared_ptr<CustStoreLib::CustStoreC1> customer);
    void Show();
    void setKanji_Mei(const QString& name);
    void setFamily_Rs(const CustEntryRecords::RowCursor& rs);
    void setSyokaisya_Rs(const CustEntryRecords::RowCursor& rs);
    void setObjConnect(Ado::Connection* connection);

    // The window (tests and the host's placement).
    ReferrersF1* Window() const { return m_form.get(); }

    // Values of the grids: age in full years ("" for none or a future
    // birth), trimmed text ("" for Null), whole number (0 for Null, empty
    // or unreadable text).
    static QString prf_GetAge(const QVariant& birth);
    static QString prf_NullToStr(const QVariant& value);
    static qint32 prf_NullToLng(const QVariant& value);

signals:
    void ShowEnd(qint16& ReturnValue);

private:
    void prfrm_ReferrersF1_Load();
    void prfrm_ReferrersF1_Unload(qint16& cancel);
    void prfrm_ReferrersF1_F1FuncKeyBarKeyClick(qint16& key);
    void prs_InitToolbar();
    void prs_InitGrid();
    bool prf_SetList();
    void prs_Print(int mode);
    void prfn_SetHonnin(qint64& familySum, qint32& result);

    std::unique_ptr<ReferrersF1> m_form;
    CustEntryRecords::RowCursor m_familyRs, m_syokaiRs;
    bool m_hasFamilyRs = false, m_hasSyokaiRs = false;
    qint32 m_showRetValue = 0;
};

} // namespace ReferrersLib
