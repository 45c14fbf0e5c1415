/*
 * Holds the customer's base values and derives from the histories the ones that must be current
 * when read: slip number, degree totals and purchase count. The base row's save reads through many
 * of these getters, so a fallback chosen here also reaches the table. Histories are made on first
 * use and then shared by every caller. Base values stay between loads until ClearBaseProperty
 * resets them, and that reset leaves the histories and purchases alone.
 */
#include "CustStoreC1.h"

#include "Clock.h"
#include "Format.h"
#include "HistoryOps.h"
#include "StoreValues.h"

using namespace CustStoreLib::Val;

namespace CustStoreLib {

namespace {
// Index 1..n of a fixed array; another raises error 9.
int At(qint32 index, int n)
{
    if (index < 1 || index > n)
        RaiseSubscript();
    return index - 1;
}
} // namespace

// Never returns null: the first call makes an empty history and keeps it, even on a const
// customer. Later calls hand out the same object, so a change made through one pointer is seen by
// the totals and the count below.
std::shared_ptr<CustStoreC2> CustStoreC1::GLASS() const
{
    if (!m_glass)
        m_glass = std::make_shared<CustStoreC2>();
    return m_glass;
}

std::shared_ptr<CustStoreC6> CustStoreC1::CONTACT() const
{
    if (!m_contact)
        m_contact = std::make_shared<CustStoreC6>();
    return m_contact;
}

std::shared_ptr<CustStoreC14> CustStoreC1::HOCHO() const
{
    if (!m_hocho)
        m_hocho = std::make_shared<CustStoreC14>();
    return m_hocho;
}

// The holder comes in by reference, so a list made here stays in the caller's member and the next
// call finds it again.
std::shared_ptr<CustStoreC10> CustStoreC1::Uriage(std::shared_ptr<CustStoreC10>& held) const
{
    if (!held)
        held = std::make_shared<CustStoreC10>();
    return held;
}

// ---- derived values ----------------------------------------------------

QString CustStoreC1::NewestDenpyoNo() const
{
    // Only the last entry of each history is compared, not the latest exam date within it.
    const auto glass = GLASS();
    const auto contact = CONTACT();
    const qint32 g = glass->DenpyoNoCount();
    const qint32 c = contact->DenpyoNoCount();
    // With one history empty, the other's last slip is taken without looking at its date.
    if (g < 1 && c < 1)
        return {};
    if (c < 1)
        return glass->Item(g)->DENPYO_NO();
    if (g < 1)
        return contact->Item(c)->DENPYO_NO();
    const auto eg = glass->Item(g);
    const auto ec = contact->Item(c);
    const auto dg = DateValue(eg->EXAM_DT());
    const auto dc = DateValue(ec->EXAM_DT());
    // Equal dates go to the glasses slip. A dated entry wins over one without a valid date, and if
    // neither has one the result is empty.
    if (dg && dc)
        return *dc > *dg ? ec->DENPYO_NO() : eg->DENPYO_NO();
    if (dg)
        return eg->DENPYO_NO();
    if (dc)
        return ec->DENPYO_NO();
    return {};
}

// A numeric slip given to the customer comes first, then the newest of the histories, then the one
// read with the row. The load clears the first, so a customer just loaded answers from the other
// two.
QString CustStoreC1::DENPYO_NO() const
{
    if (IsNum(m_denpyoNo))
        return m_denpyoNo;
    const QString newest = NewestDenpyoNo();
    return IsNum(newest) ? newest : m_denpyoNoAtLoad;
}

namespace {
// The glasses maximum is found first and then handed to puf_MaxDosu with the contact one; an empty
// history takes no part. With both empty the value stays empty and skips the formatting.
template <class G, class C>
QString Total(const G& glass, const C& contact, QString (G::element_type::*glassMax)() const,
              QString (C::element_type::*contactMax)() const, const char* pattern)
{
    QString value;
    if (glass->Count() > 0)
        value = ((*glass).*glassMax)();
    if (contact->Count() > 0)
        value = CustStoreH2::puf_MaxDosu(((*contact).*contactMax)(), value);
    return IsNum(value) ? Fmt(value, QString::fromLatin1(pattern)) : value;
}
} // namespace

QString CustStoreC1::Total_S() const
{
    return Total(GLASS(), CONTACT(), &CustStoreC2::MaxS, &CustStoreC6::MaxS, "+0.00;-0.00;+0.00");
}
QString CustStoreC1::Total_ADD() const
{
    return Total(GLASS(), CONTACT(), &CustStoreC2::MaxADD, &CustStoreC6::MaxADD, "0.00;;");
}
QString CustStoreC1::Total_C() const
{
    return Total(GLASS(), CONTACT(), &CustStoreC2::MaxC, &CustStoreC6::MaxC, "+0.00;-0.00;");
}

// Entries that are neither stored nor changed are left out. Two stored glasses entries, one
// untouched new one and one other-goods purchase with items give 3.
qint32 CustStoreC1::BUY_TIMES() const
{
    qint32 n = 0;
    auto written = [&n](const auto& history) {
        for (const auto& entry : *history)
            if (entry->DbDataFlag() || entry->ChangeDataFLG())
                ++n;
    };
    written(GLASS());
    written(CONTACT());
    written(HOCHO());
    // Every other-goods purchase that the save writes counts, changed or
    // not, so the stored count does not drop from one save to the next.
    if (m_uriageOther) {
        // The member is read directly, so counting doesn't create an empty purchase list.
        for (const auto& record : *m_uriageOther)
            if (record->URIAGE()->Count() > 0)
                ++n;
    }
    return n;
}

// Without a valid birthday the age is 0. Born 2000-06-15, a customer is 24 - 1 = 23 on 2024-06-14
// and 24 the day after.
qint32 CustStoreC1::Age() const
{
    qint32 age = 0;
    Guarded("CustStoreC1:Age Property", [&] {
        const auto birth = DateValue(m_birthday);
        if (!birth)
            return;
        // Full years by year, month and day; a birthday still to come this
        // year takes one off, also for a birthday in the future.
        const QDate today = Common::Clock::Today();
        const QDate born = birth->date();
        age = today.year() - born.year();
        if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
            --age;
    });
    return age;
}

// Shows the held sum, which the load fills; the save writes the sum of the purchases instead.
QString CustStoreC1::OTH_AMT_SUM_Str() const { return Common::Format(m_othAmtSum, QStringLiteral("#,##0")); }

// ---- base record -------------------------------------------------------

qint32 CustStoreC1::SEX() const
{
    // A customer without a recorded sex keeps 0, so a save writes back
    // what was loaded.
    return (m_sex == emNon || m_sex == emMan || m_sex == emWoman) ? m_sex : emMan;
}

void CustStoreC1::setBIRTHDAY(const QString& v) { m_birthday = DateText(v); }
QString CustStoreC1::FIRST_VISIT_DT() const { return DateOrEmpty(m_firstVisit); }
void CustStoreC1::setFIRST_VISIT_DT(const QString& v) { m_firstVisit = DateText(v); }
QString CustStoreC1::NEWEST_VISIT_DT() const { return DateOrEmpty(m_newestVisit); }
void CustStoreC1::setNEWEST_VISIT_DT(const QString& v) { m_newestVisit = DateText(v); }
void CustStoreC1::setZIP_CD(const QString& v) { m_zipCd = Trim(v); }

QString CustStoreC1::ADDRESS(qint32 index) const { return m_address[At(index, 3)]; }
void CustStoreC1::setADDRESS(qint32 index, const QString& v) { m_address[At(index, 3)] = v; }

// An index outside 1 to 16 reads false here and "0" in FREE, and both setters ignore it. The
// FREE17 to FREE19 and EVENT_FLG accessors raise error 9 instead.
bool CustStoreC1::BUY_FLG(qint32 i) const { return i >= 1 && i <= 16 ? m_buyFlg[i - 1] : false; }
void CustStoreC1::setBUY_FLG(qint32 i, bool v)
{
    if (i >= 1 && i <= 16)
        m_buyFlg[i - 1] = v;
}
QString CustStoreC1::FREE(qint32 i) const { return i >= 1 && i <= 16 ? m_free[i - 1] : QStringLiteral("0"); }
void CustStoreC1::setFREE(qint32 i, const QString& v)
{
    if (i >= 1 && i <= 16)
        m_free[i - 1] = v;
}

// A kind that is empty or not numeric reads "1", and the save writes that.
QString CustStoreC1::FAMILY_KBN() const { return IsNum(m_familyKbn) ? m_familyKbn : QStringLiteral("1"); }
void CustStoreC1::setFAMILY_CD(const QString& v) { m_familyCd = Pattern(v, "0000"); }

bool CustStoreC1::FREE17(qint32 i) const { return m_free17[At(i, 16)]; }
void CustStoreC1::setFREE17(qint32 i, bool v) { m_free17[At(i, 16)] = v; }
bool CustStoreC1::FREE18(qint32 i) const { return m_free18[At(i, 16)]; }
void CustStoreC1::setFREE18(qint32 i, bool v) { m_free18[At(i, 16)] = v; }
bool CustStoreC1::FREE19(qint32 i) const { return m_free19[At(i, 16)]; }
void CustStoreC1::setFREE19(qint32 i, bool v) { m_free19[At(i, 16)] = v; }

void CustStoreC1::setLICENSE_YEAR(const QString& v) { m_licenseYear = Number(v); }
// Any value but 0 and 1 reads 1, so a loaded 2 is saved as 1.
qint32 CustStoreC1::DM_SEND_FLG() const { return (m_dmSendFlg == 0 || m_dmSendFlg == 1) ? m_dmSendFlg : 1; }

QString CustStoreC1::EVENT_FLG(qint32 i) const { return m_eventFlg[At(i, 16)]; }
void CustStoreC1::setEVENT_FLG(qint32 i, const QString& v) { m_eventFlg[At(i, 16)] = v; }

QString CustStoreC1::AREA_CD() const { return Numeric(m_areaCd); }
void CustStoreC1::setAREA_CD(const QString& v) { m_areaCd = Pattern(v, "0000"); }

// Needed before another row is loaded into the same object: the family, event flag, Lyra, picture
// path, area and karute columns leave their property as it was when the row has no usable value,
// so the previous customer's would remain.
void CustStoreC1::ClearBaseProperty()
{
    m_storeCd.clear();
    m_uniqueKey = {};
    m_denpyoNo.clear();
    m_customerNo.clear();
    m_kanaNm.clear();
    m_kanjiNm.clear();
    m_sex = 0;
    m_birthday.clear();
    m_firstVisit.clear();
    m_newestVisit.clear();
    m_homeTel.clear();
    m_portableTel.clear();
    m_contactTel.clear();
    m_contactKbn = 0;
    m_contactRemarks.clear();
    m_eMail.clear();
    m_zipCd.clear();
    m_address.fill({});
    m_yobi1 = m_yobi2 = 0;
    m_yobi3 = m_yobi4 = 0;
    m_yobi5.clear();
    m_yobi6.clear();
    m_barcd.clear();
    m_buyFlg.fill(false);
    m_free17.fill(false);
    m_free18.fill(false);
    m_free19.fill(false);
    m_free.fill({});
    m_eventFlg.fill({});
    m_familyKey = {};
    m_familyKbn.clear();
    m_familyCd.clear();
    m_familyCnt = 0;
    m_licenseYear.clear();
    m_buyTimes = 0;
    m_fDegreeSum = m_nDegreeSum = m_cylSum = 0;
    m_glAmtSum = m_clAmtSum = m_othAmtSum = m_hoAmtSum = Currency();
    m_dmSendFlg = 0;
    m_remarks.clear();
    m_lyraKey.clear();
    // The load only ever sets the link to 1; this is what takes it back to 0.
    m_lyraLink = 0;
    m_jpegPath.clear();
    m_areaCd.clear();
    m_karuteNo.clear();
    m_syokan.clear();
    m_changed = false;
    m_syoriKbn = 0;
    // The save takes the row's store from here and the load doesn't fill it, so it must be set
    // again before the next save.
    m_workStore.clear();
    // Left standing, it would be DENPYO_NO's last fallback and give the next customer this one's
    // slip.
    m_denpyoNoAtLoad.clear();
    m_familyKeyAtLoad = {};
    m_createMenteTrn = true;
}

} // namespace CustStoreLib
