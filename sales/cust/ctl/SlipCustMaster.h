#pragma once
// The slip search by kana name that the customer header opens from its
// kana field when no slip number was typed: the user picks an earlier slip
// and the header goes on with its number, as if it had been typed.
//
// The component is created by its programmatic name through
// Outside::Factory (a test puts its own in place). The stand-in registered
// here lists the slips of the shop database whose customer's kana name
// begins with the text given, in the pick list of the program
// (Outside::PickFromList), and keeps the number and shop of the row picked.

#include <QString>

namespace SlipCustCtl {

inline const QString kSlipCustMaster = QStringLiteral("SlipCustMaster.SlipCustMasterC1");

class SlipCustMaster {
public:
    virtual ~SlipCustMaster() = default;
    // Searches and lets the user pick: gyoumu the header's business kind
    // (1 to 6, 23, 24), syori its processing kind, kihyobi the business
    // date ("yyyy/MM/dd"), shopCd the header's current shop, reserved 0,
    // kana the kana name typed. A slip picked sets InqNo and ShopCd;
    // otherwise both are empty.
    virtual void SearchByKana(qint16& gyoumu, qint16& syori, QString& kihyobi, QString& shopCd, qint32& reserved,
                              QString& kana) = 0;
    QString InqNo() const { return m_inqNo; }
    QString ShopCd() const { return m_shopCd; }

protected:
    QString m_inqNo;
    QString m_shopCd;
};

// Registers the stand-in under kSlipCustMaster unless something is
// registered already.
void RegisterSlipCustMaster();

} // namespace SlipCustCtl
