/*
 * Checks one typed audiogram cell and takes a sales slip over into the in-memory customer. The
 * take-over reads the slip through a SlipSummary, here backed by the inventory link, and may ask a
 * retail check such as HearingLogC2 whether the slip counts as a hearing-aid sale. It settles the
 * slip's kind, asks before overwriting a slip already recorded, builds the sale entry apart, and
 * only then changes the customer. The hearing record and its sale entry are tied by one history
 * number. Refusals and failures come back as result codes.
 */
#include "HearingLogH1.h"

#include "Ado.h"
#include "ComError.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "Currency.h"
#include "CustEntryRecords.h"
#include "CustStoreC1.h"
#include "ErrorText.h"
#include "Format.h"
#include "Factory.h"
#include "MessageService.h"
#include "NumericText.h"
#include "OwnConnection.h"
#include "Settings.h"
#include "SubLinkC1.h"
#include "SysCommon.h"
#include "Trim.h"

#include <cmath>
#include <exception>

namespace HearingLogLib {

namespace {
const QString kLibTitle = QStringLiteral("HearingLogLib");
// Both limits are inclusive and are themselves multiples of the step, so -10 and 135 are accepted.
constexpr int kAudioMin = -10;
constexpr int kAudioMax = 135;
constexpr int kAudioStep = 5;
const QString kSlipTitle = QStringLiteral("顧客登録");
} // namespace

// ---- audiogram cell ------------------------------------------------------

qint16 AudioCheck(QString& text)
{
    const QString range = QString::number(kAudioMin) + QChar(0xFF5E) + QString::number(kAudioMax) +
                          QStringLiteral("の範囲で入力して下さい。");
    // The result is 1 for an accepted value, 0 for an empty cell, -1 for a wrong step or range and
    // -2 for text that is no number. The caller's text is rewritten only for 0 and 1, so a refused
    // entry stays as typed.
    const QString value = Common::Trim(text);
    if (value.isEmpty()) {
        text.clear();
        return 0;
    }
    if (value == QLatin1String("*")) {
        text = value;
        return 1;
    }
    if (!Common::IsNumeric(value)) {
        Platform::MsgBox(QStringLiteral("数値として認識できません。"), Platform::vbOKOnly, kLibTitle);
        return -2;
    }
    const double number = Common::CDbl(value);
    // Half to even, as every whole-number conversion of the system; a value
    // beyond the range of the conversion is simply out of range.
    if (!std::isfinite(number) || std::fabs(number) > 1e9) {
        Platform::MsgBox(range, Platform::vbOKOnly, kLibTitle);
        return -1;
    }
    // Rounding comes before the step test: 45.4 becomes 45 and passes, while 42.5 becomes 42 and
    // is refused. The 1e9 bound above keeps the value within qint32.
    const qint32 whole = Common::CLng(number);
    // The step is tested before the range, so 137 gets the step message, and only multiples of 5
    // such as 140 or -15 get the range message.
    if (whole % kAudioStep != 0) {
        Platform::MsgBox(QStringLiteral("5単位で入力して下さい。"), Platform::vbOKOnly, kLibTitle);
        return -1;
    }
    if (whole > kAudioMax || whole < kAudioMin) {
        Platform::MsgBox(range, Platform::vbOKOnly, kLibTitle);
        return -1;
    }
    // The record keeps no threshold of 0 (it reads back as not measured), so
    // the cell shows 0 as empty instead of a value that would not survive.
    text = whole == 0 ? QString() : QString::number(whole);
    return 1;
}

// ---- slip check ------------------------------------------------------------

HearingLogC2::HearingLogC2()
{
    // This constructor owns its connection; m_cn merely points into m_own, so both must live
    // equally long.
    auto own = Runtime::OpenOwnConnection(Runtime::AreaRule::ShopElseServer);
    if (!own)
        Runtime::RaiseOpenFailure(own, QStringLiteral("HearingLogC2"));
    m_own = std::move(own.connection);
    m_cn = m_own.get();
    // A ComError while reading the setting is shown but does not stop construction. The class then
    // stays empty and ExistHochoRetail answers false.
    try {
        SysCommon::SysCommonC2 parms;
        if (!parms.ErrFlag() && parms.Found(1121))
            m_class = parms.NAIYO();
    } catch (const Platform::ComError& e) {
        Platform::MsgBox(QString::number(e.Number()) + QStringLiteral(" : ") + e.Description(), Platform::vbOKOnly,
                         QStringLiteral("HearingLogC2:GetSYSPARM Method"));
    }
}

// The connection is borrowed: m_own stays null, so the destructor leaves it open, and the caller
// must keep it alive as long as this object.
HearingLogC2::HearingLogC2(Ado::Connection* cn, const QString& goodsClass)
    : m_cn(cn)
    , m_class(goodsClass)
{
}

HearingLogC2::~HearingLogC2()
{
    if (m_own && m_own->State() == Ado::adStateOpen)
        m_own->Close();
}

bool HearingLogC2::ExistHochoRetail(const QString& sInqKey)
{
    // Without a slip number or a goods class there is nothing to look for, so the answer is false
    // and the connection is not touched.
    if (sInqKey.isEmpty() || Common::Trim(m_class).isEmpty())
        return false;
    return CustEntryRecords::HearingLogHasHochoLine(*m_cn, sInqKey, m_class);
}

// ---- slip summary through the inventory link ------------------------------

namespace {

class SubLinkSummary : public SlipSummary {
public:
    // True means trouble: the take-over gives up when this returns true.
    bool Connect_Status() const override { return m_link.Connect_Status() != 0; }
    qint32 GetCmIF(const QString& storeCd, const QString& storeSubCd, const QString& inqNo) override
    {
        return m_link.GetCmIF(storeCd, storeSubCd, inqNo);
    }
    QString Sales_Date() const override { return m_link.Sales_Date(); }
    QString Tanto_cd_1() const override { return m_link.Tanto_cd_1(); }
    QString LnzR_Item_cd() const override { return m_link.LnzR_Item_cd(); }
    QString LnzL_Item_cd() const override { return m_link.LnzL_Item_cd(); }
    QString Frm_Item_cd() const override { return m_link.Frm_Item_cd(); }
    QString LnzR_Goods_kbn() const override { return m_link.LnzR_Goods_kbn(); }
    QString LnzL_Goods_kbn() const override { return m_link.LnzL_Goods_kbn(); }
    QString Frm_Goods_kbn() const override { return m_link.Frm_Goods_kbn(); }
    QList<SlipGoodsLine> EtcLines() const override
    {
        QList<SlipGoodsLine> lines;
        // The link's collections count from 1 and run in parallel, so the number of item codes
        // sets the index for all the others.
        const auto items = m_link.Etc_Item_cd();
        for (int i = 1; i <= items->Count(); ++i)
            lines.append({items->Item(i), m_link.Etc_Goods_kbn()->Item(i), m_link.Etc_Goods_cd()->Item(i),
                          m_link.Etc_Goods_nm()->Item(i), m_link.Etc_Qty()->Item(i).ToString(),
                          Common::GeneralNumber(m_link.Etc_Kouri_mny()->Item(i)), m_link.Etc_Nebiki_mny()->Item(i).ToString()});
        return lines;
    }

private:
    // Mutable because the const getters of SlipSummary call into the link object.
    mutable SubLinkLib::SubLinkC1 m_link;
};

} // namespace

std::unique_ptr<SlipSummary> NewSubLinkSummary() { return std::make_unique<SubLinkSummary>(); }

// ---- take-over ---------------------------------------------------------

namespace {

QStringList BlankLevels() { return QStringList(CustStoreLib::CustStoreC17::Points, QString()); }

// Raises error 13 for a kind that is not numeric; the take-over catches it, shows it and returns
// emFailed.
qint32 KindOf(const QString& goodsKbn)
{
    if (!Common::IsNumeric(goodsKbn))
        throw Platform::ComError(13, QStringLiteral("型が一致しません。"));
    return Common::CLng(Common::CDbl(goodsKbn));
}

} // namespace

// The customer and summary in cx must be set, while check may be null. A kind of 0 accepts a slip
// of whatever kind.
qint32 puf_GetRetailDataHOC(const TakeOverContext& cx, const QString& inqNo, qint32 kind)
{
    using namespace CustStoreLib;
    const auto failureBox = [](long number, const QString& description) {
        Platform::MsgBox(QString::number(number) + QStringLiteral(",") + description, Platform::vbOKOnly,
                         QStringLiteral("HearingLogH1.puf_GetRetailDataHOC"));
    };
    CustStoreC1& cust = *cx.customer;
    try {
        const QString uniqueKey = cust.UNIQUE_KEY();
        SlipSummary& slip = *cx.summary;
        if (slip.Connect_Status())
            return emFailed;
        const qint32 read = slip.GetCmIF(cx.shopCd, QStringLiteral("00"), inqNo);
        if (read == 1)
            return emNoSlip;
        if (read != 0)
            return emFailed;

        const QList<SlipGoodsLine> lines = slip.EtcLines();
        // The first numeric item code decides, in the order right lens, left lens, frame. Only
        // when none is numeric does the first other line count, and the retail check can then
        // override it: a first line of kind 3 becomes 4 when the check says yes, so a request for
        // 4 passes and one for 3 is refused.
        qint32 slipKind = 0;
        if (Common::IsNumeric(slip.LnzR_Item_cd()))
            slipKind = KindOf(slip.LnzR_Goods_kbn());
        else if (Common::IsNumeric(slip.LnzL_Item_cd()))
            slipKind = KindOf(slip.LnzL_Goods_kbn());
        else if (Common::IsNumeric(slip.Frm_Item_cd()))
            slipKind = KindOf(slip.Frm_Goods_kbn());
        else {
            if (lines.isEmpty())
                return emNoSlip;
            slipKind = KindOf(lines.first().goodsKbn);
            if (cx.check && cx.check->ExistHochoRetail(inqNo))
                slipKind = 4;
        }
        SysCommon::SysCommonC1 sys;
        if (kind != 0 && kind != slipKind) {
            sys.MSGDSP(QStringLiteral("20048"), 0, kSlipTitle);
            return emNotHearing;
        }

        const auto hocho = cust.HOCHO();
        const auto sales = cust.URIAGE_HOCHO();
        // Positions count from 1; anything lower means the slip is not yet recorded. Answering No
        // leaves the customer unchanged.
        const qint32 position = hocho->SearchDenpyoNo(inqNo);
        if (position >= 1 && sys.MSGDSP(QStringLiteral("22006"), 4, kSlipTitle) == SysCommon::vbNo)
            return emDeclined;

        // Everything that can fail is done before the customer changes: the
        // new sale entry is built apart with its lines, and its key checked.
        const qint32 historyNo =
            position >= 1 ? Common::CLng(Common::CDbl(hocho->Item(position)->HISTORY_NO())) : hocho->NewHistoryNo();
        // Sale entries are keyed by the history number as text, so number 7 is stored and removed
        // under "7".
        const QString saleKey = QString::number(historyNo);
        // A throwaway collection, used only to make the entry. An error while its lines are filled
        // therefore leaves the customer's own sales as they were.
        CustStoreC10 staging;
        const auto entry = staging.Add(cx.shopCd, uniqueKey, 4, historyNo, slip.Sales_Date(), inqNo, QString(),
                                       cx.shopCd, slip.Tanto_cd_1());
        for (const SlipGoodsLine& l : lines) {
            // The amount is the exact product, as the eyeglass import writes it.
            const Common::Currency qty = Common::Currency::Parse(l.qty).value_or(Common::Currency());
            const Common::Currency price = Common::Currency::Parse(l.kouriMny).value_or(Common::Currency());
            entry->URIAGE()->Add(l.itemCd, l.goodsNm, l.goodsCd, l.qty, l.kouriMny, (price * qty).ToString(), QString(),
                                 QString(), 0);
            entry->URIAGE()->Item(entry->URIAGE()->Count())->setNEBIKI(l.nebikiMny);
        }
        // An old sale entry under this number may be replaced only when the slip is already
        // recorded. For a new record it is a duplicate key, raised here while nothing has changed
        // yet.
        bool replaceOld = false;
        for (const auto& s : *sales)
            if (s->HISTORY_NO() == historyNo)
                replaceOld = true;
        if (position < 1 && replaceOld)
            throw Platform::ComError(457, Platform::DuplicateKeyText());
        // A new record carries the shop code as a number; a code that is no
        // number fails here, before the customer changes.
        const qint32 shopNo = position >= 1 ? 0 : Common::CLng(cx.shopCd);

        // Apply.
        std::shared_ptr<CustStoreC15> record;
        if (position >= 1) {
            cust.setHochoCurrentPage(position);
            record = hocho->Item(position);
        } else {
            record = hocho->Add(cx.shopCd, uniqueKey, historyNo, slip.Sales_Date(), inqNo, 0, 0, slip.Tanto_cd_1(),
                                QString(), QString(), QString(), cx.shopCd);
            if (!record)
                return emFailed;
            // The new record is the last one, so the count is its page.
            cust.setHochoCurrentPage(hocho->Count());
            record->setYOBI1(shopNo);
            if (record->AUDIOGRAM()->Count() == 0)
                record->AUDIOGRAM()->Add(QStringLiteral("1"), BlankLevels(), BlankLevels(), BlankLevels(), BlankLevels());
        }
        // A new record already has these values from Add; the setters matter for a record being
        // overwritten, whose other fields are kept.
        record->setEXAM_DT(slip.Sales_Date());
        record->setDENPYO_NO(inqNo);
        record->setSALES_CD(slip.Tanto_cd_1());
        record->setChangeDataFLG(true);
        // A record that has no sale entry of its own simply gets one.
        if (replaceOld)
            sales->Remove(saleKey);
        // The old entry has to be gone by now, since the new one takes the same key.
        sales->Append(entry, saleKey);
        cust.setDENPYO_NO(inqNo);
        return emTaken;
    } catch (const Platform::ComError& e) {
        failureBox(e.Number(), e.Description());
    } catch (const Common::ValueError& e) {
        failureBox(e.Number(), e.Description());
    } catch (const std::exception& e) {
        // A plain standard exception carries no error number, so the box shows 0.
        failureBox(0, QString::fromUtf8(e.what()));
    }
    return emFailed;
}

// The reply of the message is dropped, so this suits notices only; questions need MSGDSP itself,
// as in the take-over.
void pus_MsgDsp(const QString& code, const QString& caption)
{
    // Messages that cannot be made, or made as nothing, raise to the caller.
    auto sys = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
    sys->MSGDSP(code, QVariant(), caption);
}

} // namespace HearingLogLib
