#pragma once
// Services of the hearing-aid history component: the audiogram cell check,
// the slip check (HearingLogC2), the slip summary the take-over reads, and
// the take-over of a saved hearing-aid sale into the in-memory customer.

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace Ado { class Connection; }
namespace CustStoreLib { class CustStoreC1; }

namespace HearingLogLib {

// ---- audiogram cell ------------------------------------------------------
// The check of one audiogram cell text. 0 empty (accepted), 1 accepted ("*"
// or a multiple of 5 from -10 to 135, text set to its normal form), -1
// refused (step or range), -2 refused (not a number). A refusal shows its
// message and leaves the text as it was.
qint16 AudioCheck(QString& text);

// ---- slip check ------------------------------------------------------------
// Whether a saved sales slip carries a line of the hearing-aid goods class.
class HochoRetailCheck {
public:
    virtual ~HochoRetailCheck() = default;
    virtual bool ExistHochoRetail(const QString& sInqKey) = 0;
};

class HearingLogC2 : public HochoRetailCheck {
public:
    // Opens its own connection by the settings (an opening error is raised)
    // and reads the hearing-aid goods class (system parameter 1121).
    HearingLogC2();
    // Works on cn (not owned) with the given goods class.
    HearingLogC2(Ado::Connection* cn, const QString& goodsClass);
    ~HearingLogC2() override;

    Ado::Connection* ObjConnect() const { return m_cn; }
    void setObjConnect(Ado::Connection* cn) { m_cn = cn; }
    QString GoodsClass() const { return m_class; }
    // False for an empty key and when no hearing-aid goods class is known:
    // a blank class would match every unclassified line.
    bool ExistHochoRetail(const QString& sInqKey) override;

private:
    std::unique_ptr<Ado::Connection> m_own;
    Ado::Connection* m_cn = nullptr;
    QString m_class;
};

// ---- slip summary ------------------------------------------------------
// One other-goods line of a saved slip.
struct SlipGoodsLine {
    QString itemCd, goodsKbn, goodsCd, goodsNm, qty, kouriMny, nebikiMny;
};

// The summary of one saved sales slip, as the take-over reads it.
class SlipSummary {
public:
    virtual ~SlipSummary() = default;
    // True while it has no database connection.
    virtual bool Connect_Status() const = 0;
    // 0 found, 1 no such slip, -1 failure (reported by the summary).
    virtual qint32 GetCmIF(const QString& storeCd, const QString& storeSubCd, const QString& inqNo) = 0;
    virtual QString Sales_Date() const = 0;
    virtual QString Tanto_cd_1() const = 0;
    virtual QString LnzR_Item_cd() const = 0;
    virtual QString LnzL_Item_cd() const = 0;
    virtual QString Frm_Item_cd() const = 0;
    virtual QString LnzR_Goods_kbn() const = 0;
    virtual QString LnzL_Goods_kbn() const = 0;
    virtual QString Frm_Goods_kbn() const = 0;
    virtual QList<SlipGoodsLine> EtcLines() const = 0;
};
using SlipSummaryFactory = std::function<std::unique_ptr<SlipSummary>()>;
// The summary read through the inventory link (SubLinkC1), on its own
// connection by the settings.
std::unique_ptr<SlipSummary> NewSubLinkSummary();

// ---- take-over ---------------------------------------------------------
enum TakeOverResult { emTaken = 0, emNoSlip = 1, emFailed = -1, emNotHearing = -2, emDeclined = -3 };

struct TakeOverContext {
    CustStoreLib::CustStoreC1* customer = nullptr;
    QString shopCd;                    // the terminal's shop, "000"
    SlipSummary* summary = nullptr;
    HochoRetailCheck* check = nullptr;
};

// Takes the saved slip inqNo over as a sale of kind (4 hearing aids; 0 any)
// into the customer's hearing-aid records and sales. Everything is checked
// and built first; the customer changes only when every step succeeded.
qint32 puf_GetRetailDataHOC(const TakeOverContext& cx, const QString& inqNo, qint32 kind);

// ---- messages --------------------------------------------------------------
// A message by code through a new message service made by its programmatic
// name, titled caption; the answer is not used. An error is raised.
void pus_MsgDsp(const QString& code, const QString& caption);

} // namespace HearingLogLib
