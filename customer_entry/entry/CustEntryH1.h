#pragma once
// What the customer registration screens share while one customer is open:
// the arguments of the last ShowForm, the shared customer object, the
// screens' settings and services. One set per registration class; the
// customer form, its dialogs and the history screens read and write it.
//
// Only what several of them use stays here: the customer, the mode and
// keys of the opening, the settings, services and imports the form and
// the history screens all use. What one class alone uses, or hands to one
// other, is that class's own (what the eyeglass history remembers across
// its openings: GlassHistoryMemory.h).

#include "CustStoreC1.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace Outside {
class AgateC1;
class SodaliteC1;
class JasperC1;
class CLYRA_IF;
class ReOrderCheck;
class HistoryOrderObj;
}
namespace SubLinkLib { class SubLinkC1; }
namespace SysCommon { class SysCommonC1; }

namespace CustEntryLib {

class CustEntryC3;
class CustEntryC4;
class CustEntryF1;

// Processing kinds of ShowForm.
enum emSyoriKBN : qint32 { kbn_Sinki = 0, kbn_Sairai = 1, kbn_Sansyo = 2, kbn_Delete = 3 };
// Who calls ShowForm.
enum emYobiMoto : qint32 { emMeiboYobi = 1, emGaitou1run = 2 };
// Result of reading the customer.
enum emReturn : qint32 { emError = -1, emNoData = 0, emSuccess = 1 };

// What the customer screens need of the slip side: the customer number
// that a saved sales slip records. A slip program may hand in its own;
// without one the number is the slip's free text 1 as the slip import at
// start-up left it (CustEntryC1::setSlipCustomerNo).
class SlipCustomerNumber {
public:
    virtual ~SlipCustomerNumber() = default;
    // The customer number recorded on the slip; empty when it records none.
    virtual QString CustomerNo(const QString& storeCd, const QString& denpyoNo) const = 0;
};

struct CustEntryH1 {
    std::shared_ptr<CustStoreLib::CustStoreC1> puob_CustStore;
    CustEntryC3* puob_SysParm = nullptr;
    SysCommon::SysCommonC1* puob_Message = nullptr;
    // The customer form's add-in, while the AddIn switch is on.
    Outside::AgateC1* puob_AgateC1 = nullptr;

    QString pust_StoreCD, pust_DenpyoNO;
    // The customer the screens were opened for (0 for a new one).
    Common::CustomerKey pukey_UniqueKey;
    qint32 pulg_SyoriKBN = kbn_Sinki;
    QString pust_PrtBtn;
    QString pust_FormTitle, pust_StoreName;
    // The product root of the picture folders ("Dat/JPG", "WorkJPG").
    QString pust_PictureRoot;
    // The face picture the customer form shows is the customer's own and
    // the face-picture system is usable for him. Set as the form starts
    // (his stored picture found, or the picture of the slip fetched);
    // cleared when the face-picture system cannot be reached and when the
    // eyeglass history deletes the examination whose picture it was. While
    // set, key 9 offers the face picture and the save updates the face-
    // picture system's customer data.
    bool publ_FacePicLinked = false;
    // The eyeglass history has taken over the pictures of the slip the
    // screens were opened with: it was opened once for this customer. Set
    // by the eyeglass history as it loads; cleared when the customer form
    // closes and when it ends.
    bool pubo_GlassPicDone = false;

    // The imports of the screens (CustEntryH3) and what they leave behind.
    // The slip summary of the slip read last.
    std::shared_ptr<SubLinkLib::SubLinkC1> puob_SubLink;
    // The free text 1 of the sales slip read last by the slip import (the
    // customer number the slip records). The customer form offers the one
    // of the slip it was opened with, once, as it first shows.
    QString pust_Free1Str;
    // Whether a slip holds hearing-aid goods (the customer form's test).
    std::shared_ptr<CustEntryC4> puob_HochoCheck;
    // Lens orders and goods pictures.
    std::shared_ptr<Outside::SodaliteC1> puob_Order;
    std::shared_ptr<Outside::JasperC1> puob_JasperC1;
    // Whether a history can be re-ordered; held only with order import on.
    std::shared_ptr<Outside::ReOrderCheck> puob_ReOrderCheck;
    // The order data the history screens took an order from: 0 eyeglasses,
    // 1 contact lenses; made on first use, handed the saved customer by the
    // customer save and released when the customer form closes.
    std::array<std::shared_ptr<Outside::HistoryOrderObj>, 2> puob_HistoryOrder;
};

// A history screen opened from a history tab of the customer form (3
// eyeglasses, 4 contact lenses, 5 other goods). It works on the shared
// customer object, stays open beside the hidden customer form and raises
// Unload when it closes; FormReturnValue then says what the customer form
// does next: 0 to 6 show that tab, 10 save the customer now, 11 back to
// the base tab.
class HistoryScreen : public QObject {
    Q_OBJECT
public:
    ~HistoryScreen() override = default;
    virtual void Show(CustEntryF1* parentForm) = 0;
    virtual qint16 FormReturnValue() const = 0;
signals:
    void Unload();
};

// Makes the history screen of a tab (3, 4 or 5).
using HistoryScreenMaker = std::function<std::unique_ptr<HistoryScreen>(int tab, CustEntryH1& module)>;

} // namespace CustEntryLib
