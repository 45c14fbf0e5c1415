#pragma once
// The eyeglass and other-goods history viewer: one customer's eyeglass
// examinations of one prescription purpose, or the customer's purchase
// lines of glasses (or, opened from the other-goods history, of other
// goods), straight from the database.

#include "HistoryViewer.h"

namespace CustEntryLib {

class CustEntryF2 : public HistoryViewer {
    Q_OBJECT
public:
    explicit CustEntryF2(CustEntryH1& module);

    // Set by the opener before the window is shown.
    void setStoreCode(const QString& v) { m_storeCode = v; }
    void setKanaMei(const QString& v) { m_kanaMei = v; }
    void setCustomMei(const QString& v) { m_customMei = v; }
    void setUniqueKey(Common::CustomerKey v) { m_uniqueKey = v; }
    void setUniqueKey(const QString& v) { m_uniqueKey = Common::CustomerKey::fromText(v); }
    // 0 to 3: examinations of prescription purpose Kind + 1; 6: the sales.
    void setKind(qint16 v) { m_kind = v; }
    // 1: the sales view lists other goods; anything else glasses.
    void seturi_flg(qint16 v) { m_uriFlg = v; }

protected:
    QString prfn_DosuFormat(int kind, const QString& number) const override;
    bool purposeKeys() const override { return m_uriFlg != 1; }
    QString salesTitle() const override;
    int salesKind() const override { return m_uriFlg == 1 ? 3 : 1; }
    bool groupByHistory() const override { return true; }

private:
    qint16 m_uriFlg = 0;
};

} // namespace CustEntryLib
