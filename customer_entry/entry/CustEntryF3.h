#pragma once
// The contact-lens history viewer: one customer's contact-lens
// examinations of one prescription kind, or the customer's contact-lens
// purchase lines, straight from the database.

#include "HistoryViewer.h"

namespace CustEntryLib {

class CustEntryF3 : public HistoryViewer {
    Q_OBJECT
public:
    explicit CustEntryF3(CustEntryH1& module);

    // Set by the opener before the window is shown.
    void setStoreCode_C(const QString& v) { m_storeCode = v; }
    void setKanaMei_C(const QString& v) { m_kanaMei = v; }
    void setCustomMei_C(const QString& v) { m_customMei = v; }
    void setUniqueKey_C(Common::CustomerKey v) { m_uniqueKey = v; }
    void setUniqueKey_C(const QString& v) { m_uniqueKey = Common::CustomerKey::fromText(v); }
    // 0 to 3: examinations of prescription kind Kind_C + 1; 6: the sales.
    void setKind_C(qint16 v) { m_kind = v; }

protected:
    QString prfn_DosuFormat(int kind, const QString& number) const override;
    QString salesTitle() const override { return QStringLiteral("売上コンタクト履歴"); }
    int salesKind() const override { return 2; }
    QString classText(const Ado::Field& cls) const override;
    QString kanjiCaption(const QString& name) const override;
    void openingLayout() override;

private:
    QLabel* Label2_1 = nullptr;
};

} // namespace CustEntryLib
