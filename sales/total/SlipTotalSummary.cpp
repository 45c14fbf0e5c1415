// The header summary of a computed slip.
#include "SlipTotalCalc.h"
#include "SlipTotalKinds.h"

#include "NumericText.h"
#include "Sjis.h"
#include "Trim.h"

namespace SlipTotalCtl {

using Common::Currency;
using SaleTranLib::SaleTranC2;
using SaleTranLib::SaleTranC4;

namespace {

using namespace Kinds;

// What the scan of the lines found.
struct Scan {
    // The sums overlap: a "71" line of 3,000 counts in payments, cash and receipts alike, so they
    // must not be added together.
    Currency goods, payments, cash, receipts, discounts, line91, tax;
    QString lastItemCd;
    bool hasItemCd = false;
    bool lensA = false, code01Kind10 = false, lensB = false, lensC = false, code04 = false;
    bool ownFrame = false, frame = false, contactPair = false;
    int count0708 = 0, count09 = 0;
    QString nameA, nameB, nameC, frameName, nameD, otherName;

    // Takes one line in slip order. The chain on the kind sets flags and names, a later line of
    // the same kind replacing an earlier name; the separate tests below it then add the amounts,
    // whatever the chain found.
    void add(const SaleTranC4& l)
    {
        if (Common::IsNumeric(l.BUNRUI_CD)) {
            lastItemCd = l.BUNRUI_CD;
            hasItemCd = true;
        }
        const QString& k = l.MEISAI_CD;
        if (Is(k, "01")) {
            // A "01" line with BC_KBN "10" is no lens here and gives no name, yet its amount still
            // counts in goods.
            if (!Is(l.BC_KBN, "10")) {
                lensA = true;
                nameA = l.GOODS_NAME;
            } else {
                code01Kind10 = true;
            }
        } else if (Is(k, "02")) {
            lensB = true;
            nameB = l.GOODS_NAME;
        } else if (Is(k, "03")) {
            lensC = true;
            nameC = l.GOODS_NAME;
        } else if (Is(k, "06")) {
            contactPair = true;
            nameD = l.GOODS_NAME;
        } else if (Is(k, "07") || Is(k, "08")) {
            ++count0708;
            nameD = l.GOODS_NAME;
        } else if (Is(k, "04")) {
            code04 = true;
        } else if (Is(k, "05")) {
            // An own frame leaves frame and frameName alone, so it neither makes the slip glasses
            // nor shows up in FRM_NAME.
            if (Is(l.BC_KBN, "11")) {
                ownFrame = true;
            } else {
                frame = true;
                frameName = l.GOODS_NAME;
            }
        } else if (Is(k, "09")) {
            ++count09;
            otherName = l.GOODS_NAME;
        }
        if (InRange(k, "01", "09"))
            goods += l.SELL_MNY;
        // With 71: 3,000, 75: 2,000 and 81: 1,000, payments is 6,000, receipts 5,000 and cash
        // 3,000.
        if (InRange(k, "71", "89"))
            payments += l.SELL_MNY;
        if (Is(k, "71"))
            cash += l.SELL_MNY;
        if (InRange(k, "71", "79"))
            receipts += l.SELL_MNY;
        if (InRange(k, "51", "52"))
            discounts += l.SELL_MNY;
        if (Is(k, "91"))
            line91 += l.SELL_MNY;
        if (Is(k, "61"))
            tax += l.SELL_MNY;
    }
    bool glasses() const { return lensA || lensB || lensC || frame; }
};

// Copies the total into the one set amount its KUMIAWASE_KBN selects, so both fields must be set
// first. The other set amounts stay as they are, and a blank kind copies nothing.
void SetAmounts(SaleTranC2& h)
{
    const QString& kind = h.KUMIAWASE_KBN;
    if (Is(kind, "01") || Is(kind, "02") || Is(kind, "03"))
        h.MSET_MNY = h.TOTAL_MNY;
    else if (Is(kind, "11") || Is(kind, "12"))
        h.CSET_MNY = h.TOTAL_MNY;
    else if (Is(kind, "91"))
        h.DUMMY_MNY = h.TOTAL_MNY;
}

} // namespace

// The limit counts bytes, not characters, and applies before the suffix: a name of 40 bytes is cut
// to 32 and ends up at 34.
QString SeveralName(const QString& name)
{
    const QString t = Common::Trim(name);
    return (Common::LenB(t) > 32 ? Common::LeftB(t, 32) : t) + QStringLiteral("他");
}

// Rewrites the first header in place from one scan of the lines. Both exits return false, so the
// result says nothing about whether a header was filled.
bool prf_TranHSyukei(const SlipSummaryInput& in, const SaleTranLib::SaleTranC1& tranH,
                 const SaleTranLib::SaleTranC3& tranM, const GdsKbnLookup& gdsKbn)
{
    Scan s;
    for (const auto& l : tranM)
        s.add(*l);
    if (tranH.Count() < 1)
        return false;
    SaleTranC2& h = *tranH.Item(1);

    h.TANTOU_CD = in.tantouCd;
    h.SALESMAN_1 = in.salesman1;
    h.SALESMAN_2 = in.salesman2;
    // Written for every business kind; the branch for 4 reads INTOTAL_MNY and IN_MNY back from
    // here.
    h.INTOTAL_MNY = s.payments;
    h.INCASH_MNY = s.cash;
    h.IN_MNY = s.receipts;
    h.FREE1_CD = qint16(in.freeCd[0]);
    h.FREE2_CD = qint16(in.freeCd[1]);
    h.FREE3_CD = qint16(in.freeCd[2]);
    h.FREE4_CD = qint16(in.freeCd[3]);
    h.FREE1_STR = in.free1Str;
    h.FREE2_STR = in.free2Str;

    // Not run for kind 4, whose header keeps its earlier TOTAL_MNY.
    const auto amounts = [&] {
        h.TOTAL_MNY = s.goods;
        h.SDISC1_MNY = s.discounts;
        h.IDISC_MNY = s.line91;
        h.IDSCT_MNY = s.line91;
        h.TAX_MNY = s.tax;
    };
    const qint64 g = in.gyoumu.number();
    if (g == 1 || g == 2 || g == 5) {
        h.JYUTYU_DATE = SaleTranLib::ZeroDateTime();
        h.JYUTYU_UNIQ_NO = Common::SlipKey{0};
        h.PLAN_DATE = g == 5 ? SaleTranLib::ZeroDateTime() : in.planDate;
        h.HANBAI_KBN = in.hanbaiKbn;
        h.MTORI_FLG = s.ownFrame ? QStringLiteral("1") : QStringLiteral("0");

        // The first match wins, and the lookup is asked last. Three lines of 07 or 08 match no
        // count and fall through to it with the last numeric item code.
        h.GOODS_KBN.clear();
        if (s.glasses())
            h.GOODS_KBN = QStringLiteral("1");
        else if (s.contactPair || s.count0708 == 1 || s.count0708 == 2)
            h.GOODS_KBN = QStringLiteral("2");
        else if (s.hasItemCd)
            h.GOODS_KBN = gdsKbn(s.lastItemCd);

        h.KUMIAWASE_KBN.clear();
        if (s.lensA || s.lensB || s.lensC)
            h.KUMIAWASE_KBN = s.frame ? QStringLiteral("03") : QStringLiteral("01");
        else if (s.frame)
            h.KUMIAWASE_KBN = QStringLiteral("02");
        else if (s.count0708 == 2 || s.contactPair)
            h.KUMIAWASE_KBN = QStringLiteral("11");
        else if (s.count0708 == 1)
            h.KUMIAWASE_KBN = QStringLiteral("12");
        else if (s.count09 >= 1 || (s.code01Kind10 && s.code04))
            h.KUMIAWASE_KBN = QStringLiteral("91");

        // Lens A gives its name alone, even with B or C present; only B together with C gets the
        // suffix.
        if (s.lensA) {
            h.LNS_NAME = s.nameA;
        } else if (s.lensB) {
            h.LNS_NAME = s.nameB;
            if (s.lensC)
                h.LNS_NAME = SeveralName(h.LNS_NAME);
        } else if (s.lensC) {
            h.LNS_NAME = s.nameC;
        } else {
            h.LNS_NAME.clear();
        }
        // Contacts replace the lens name set above, though KUMIAWASE_KBN still follows the lens.
        if (s.contactPair) {
            h.LNS_NAME = s.nameD;
        } else if (s.count0708 > 0) {
            h.LNS_NAME = s.nameD;
            if (s.count0708 == 2)
                h.LNS_NAME = SeveralName(h.LNS_NAME);
        }
        h.FRM_NAME = s.frameName;
        h.OTH_NAME = s.otherName;
        if (s.count09 > 1)
            h.OTH_NAME = SeveralName(h.OTH_NAME);

        amounts();
        // Cleared before SetAmounts, which fills at most one of them, so no amount of an earlier
        // run remains.
        h.MSET_MNY = Currency();
        h.CSET_MNY = Currency();
        h.DUMMY_MNY = Currency();
        SetAmounts(h);
    } else if (g == 3 || g == 6) {
        // The combination kind, names and dates of the header stay; SetAmounts goes by the
        // KUMIAWASE_KBN already there.
        amounts();
        SetAmounts(h);
    } else if (g == 4) {
        // With 10,000 paid before, 5,000 now and taore 1,200, INTOTAL_MNY becomes 13,800. TAX_MNY
        // starts from the header's own value, not from the scan, so each run takes taore off it
        // once more.
        const Currency taore = in.taoreTax + in.taoreNotTax;
        h.INTOTAL_MNY = in.intotalMny + h.INTOTAL_MNY - taore;
        h.IN_MNY = h.IN_MNY - taore;
        h.SDISC1_MNY = Currency();
        h.IDISC_MNY = s.line91;
        h.IDSCT_MNY = s.line91;
        h.TAX_MNY = h.TAX_MNY - taore;
        h.MSET_MNY = Currency();
        h.CSET_MNY = Currency();
        h.DUMMY_MNY = Currency();
    }
    return false;
}

} // namespace SlipTotalCtl
