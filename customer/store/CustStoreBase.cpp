// The base row (CBASE) as the customer object holds it: one list of its
// columns, each with the property it fills on a load and the value the save
// hands to the writer. The load copies the columns in the list's order; the
// statements name them in the order of their own column lists (the reader's
// select list, the writer's insert and update), taken from the table
// catalogue.
#include "CustStoreC1.h"

#include "CustLookupC1.h"
#include "CustUpdateC3.h"
#include "HistoryOps.h"
#include "StoreRows.h"
#include "StoreValues.h"

#include <cstring>
#include <vector>

using namespace CustStoreLib::Val;

namespace CustStoreLib {

// One column, or a numbered family of columns ("#" where the number stands,
// 16 of them). `load` copies the column of the row into its property (null:
// the column is the writer's own); `save` sets the column of the writer's
// row from the property (null: the writer derives the column itself). The
// number of a family's column is its number, else 0.
struct CustStoreC1::BaseColumn {
    const char* column;
    void (*load)(CustStoreC1& c, const HistoryOps::RowReader& in, const char* column, int number);
    void (*save)(const CustStoreC1& c, CustUpdateLib::BaseRow& row, const QString& column, int number);
};

namespace {

using Reader = HistoryOps::RowReader;
using Row = CustUpdateLib::BaseRow;

QString Numbers(const Reader& in, const char* column) { return in.numericOrEmpty(column); }
// A whole number; Null or not numeric is 0.
qint32 Whole(const Reader& in, const char* column)
{
    const QString t = in.numericOrEmpty(column);
    return t.isEmpty() ? 0 : Lng(t);
}
// A flag is set by the text "1" alone (numeric as it is).
bool Flag(const Reader& in, const char* column)
{
    bool set = false;
    in.ifNotNull(column, [&](const QString& t) { set = t == QLatin1String("1"); });
    return set;
}
// A spare text: Null reads "0".
QString TextOrZero(const Reader& in, const char* column)
{
    const QString* t = in.textOrNull(column);
    return t ? *t : QStringLiteral("0");
}
float Single(const Reader& in, const char* column)
{
    const QString t = in.numericOrEmpty(column);
    return t.isEmpty() ? 0.0f : Sng(t);
}
Currency Money(const Reader& in, const char* column)
{
    const QString t = in.numericOrEmpty(column);
    return t.isEmpty() ? Currency() : Currency::CCur(t);
}
// A set flag is written "1", one not set empty.
QString One(bool b) { return b ? QStringLiteral("1") : QString(); }

} // namespace

const std::vector<CustStoreC1::BaseColumn>& CustStoreC1::BaseColumns()
{
    using C = CustStoreC1;
    static const std::vector<BaseColumn> list = {
        // The row's store; the save writes under the work store.
        {"CUBS_STORE_NO", [](C& c, const Reader& in, const char* k, int) { c.m_storeCd = in.text(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.m_workStore); }},
        {"CUBS_UNIQUE_KEY",
         [](C& c, const Reader& in, const char* k, int) {
             c.m_uniqueKey = Common::CustomerKey::fromText(in.text(k));
         },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.m_uniqueKey); }},
        // The slip number of the row is kept apart: a loaded customer has
        // no slip of its own until one is given.
        {"CUBS_INQ_NO",
         [](C& c, const Reader& in, const char* k, int) {
             c.m_denpyoNo.clear();
             c.m_denpyoNoAtLoad = Numbers(in, k);
         },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.DENPYO_NO()); }},
        {"CUBS_CUSTOMER_NO", [](C& c, const Reader& in, const char* k, int) { c.m_customerNo = Numbers(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.CUSTOMER_NO()); }},
        {"CUBS_KANA_MEI", [](C& c, const Reader& in, const char* k, int) { c.m_kanaNm = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.KANA_NM()); }},
        {"CUBS_CUSTOM_MEI", [](C& c, const Reader& in, const char* k, int) { c.m_kanjiNm = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.KANJI_NM()); }},
        {"CUBS_SEX", [](C& c, const Reader& in, const char* k, int) { c.m_sex = Whole(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, QString::number(c.SEX())); }},
        {"CUBS_BIRTH_DT", [](C& c, const Reader& in, const char* k, int) { c.setBIRTHDAY(in.orEmpty(k)); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.BIRTHDAY()); }},
        {"CUBS_VISIT_DT", [](C& c, const Reader& in, const char* k, int) { c.setFIRST_VISIT_DT(in.orEmpty(k)); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.FIRST_VISIT_DT()); }},
        {"CUBS_HOME_TEL", [](C& c, const Reader& in, const char* k, int) { c.m_homeTel = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.HOME_TEL()); }},
        {"CUBS_CARRY_TEL", [](C& c, const Reader& in, const char* k, int) { c.m_portableTel = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.PORTABLE_TEL()); }},
        {"CUBS_CONNECT_TEL", [](C& c, const Reader& in, const char* k, int) { c.m_contactTel = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.CONTACT_TEL()); }},
        {"CUBS_CONNECT_KBN", [](C& c, const Reader& in, const char* k, int) { c.m_contactKbn = Whole(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, QString::number(c.CONTACT_KBN())); }},
        {"CUBS_CONNECT_CMT", [](C& c, const Reader& in, const char* k, int) { c.m_contactRemarks = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.CONTACT_REMARKS()); }},
        {"CUBS_E_MAIL", [](C& c, const Reader& in, const char* k, int) { c.m_eMail = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.E_MAIL()); }},
        {"CUBS_MAILNO", [](C& c, const Reader& in, const char* k, int) { c.setZIP_CD(in.orEmpty(k)); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.ZIP_CD()); }},
        {"CUBS_ADDRESS1", [](C& c, const Reader& in, const char* k, int) { c.m_address[0] = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.ADDRESS(1)); }},
        {"CUBS_ADDRESS2", [](C& c, const Reader& in, const char* k, int) { c.m_address[1] = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.ADDRESS(2)); }},
        {"CUBS_KATAGAKI", [](C& c, const Reader& in, const char* k, int) { c.m_address[2] = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.ADDRESS(3)); }},
        // The spares: Null reads 0, or "0" for the texts.
        {"CUBS_YOBI3",
         [](C& c, const Reader& in, const char* k, int) {
             const QString* t = in.textOrNull(k);
             c.m_yobi3 = t ? Dbl(*t) : 0;
         },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, General(c.YOBI3())); }},
        // The customer's own store travels in the first spare; the spare
        // read is not written back.
        {"CUBS_YOBI1",
         [](C& c, const Reader& in, const char* k, int) {
             const QString* t = in.textOrNull(k);
             c.m_yobi1 = t ? Lng(*t) : 0;
         },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.STORE_CD()); }},
        {"CUBS_YOBI2",
         [](C& c, const Reader& in, const char* k, int) {
             const QString* t = in.textOrNull(k);
             c.m_yobi2 = t ? Lng(*t) : 0;
         },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, QString::number(c.YOBI2())); }},
        {"CUBS_YOBI4",
         [](C& c, const Reader& in, const char* k, int) {
             const QString* t = in.textOrNull(k);
             c.m_yobi4 = t ? Dbl(*t) : 0;
         },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, General(c.YOBI4())); }},
        {"CUBS_YOBI5", [](C& c, const Reader& in, const char* k, int) { c.m_yobi5 = TextOrZero(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.YOBI5()); }},
        {"CUBS_YOBI6", [](C& c, const Reader& in, const char* k, int) { c.m_yobi6 = TextOrZero(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.YOBI6()); }},
        {"CUBS_ADRES_VAR_CD", [](C& c, const Reader& in, const char* k, int) { c.m_barcd = TextOrZero(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.BARCD()); }},
        {"CUBS_BUY#_FLG", [](C& c, const Reader& in, const char* k, int i) { c.m_buyFlg[i - 1] = Flag(in, k); },
         [](const C& c, Row& r, const QString& k, int i) { r.Set(k, One(c.BUY_FLG(i))); }},
        // A free item that is not a number reads empty.
        {"CUBS_FREE_#",
         [](C& c, const Reader& in, const char* k, int i) {
             const QString t = in.orEmpty(k);
             c.m_free[i - 1] = IsNum(t) ? t : QString();
         },
         [](const C& c, Row& r, const QString& k, int i) { r.Set(k, c.FREE(i)); }},
        // The family columns keep their property when they are not numeric.
        {"CUBS_FAMILY_KEY",
         [](C& c, const Reader& in, const char* k, int) {
             in.ifNumeric(k, [&](const QString& t) { c.m_familyKey = Common::CustomerKey::fromText(t); });
         },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.m_familyKey); }},
        {"CUBS_FAMILY_KBN",
         [](C& c, const Reader& in, const char* k, int) { in.ifNumeric(k, [&](const QString& t) { c.m_familyKbn = t; }); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.FAMILY_KBN()); }},
        {"CUBS_FAMILY_CD",
         [](C& c, const Reader& in, const char* k, int) { in.ifNumeric(k, [&](const QString& t) { c.setFAMILY_CD(t); }); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.FAMILY_CD()); }},
        {"CUBS_FAMILY_CNT",
         [](C& c, const Reader& in, const char* k, int) {
             in.ifNumeric(k, [&](const QString& t) { c.m_familyCnt = Lng(t); });
         },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, QString::number(c.FAMILY_CNT())); }},
        {"CUBS_FREE_17_#", [](C& c, const Reader& in, const char* k, int i) { c.m_free17[i - 1] = Flag(in, k); },
         [](const C& c, Row& r, const QString& k, int i) { r.Set(k, One(c.FREE17(i))); }},
        {"CUBS_FREE_18_#", [](C& c, const Reader& in, const char* k, int i) { c.m_free18[i - 1] = Flag(in, k); },
         [](const C& c, Row& r, const QString& k, int i) { r.Set(k, One(c.FREE18(i))); }},
        {"CUBS_FREE_19_#", [](C& c, const Reader& in, const char* k, int i) { c.m_free19[i - 1] = Flag(in, k); },
         [](const C& c, Row& r, const QString& k, int i) { r.Set(k, One(c.FREE19(i))); }},
        {"CUBS_LICENCE_UPD", [](C& c, const Reader& in, const char* k, int) { c.m_licenseYear = Numbers(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.LICENSE_YEAR()); }},
        {"CUBS_NEWBST_COMING",
         [](C& c, const Reader& in, const char* k, int) { c.setNEWEST_VISIT_DT(in.orEmpty(k)); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.NEWEST_VISIT_DT()); }},
        {"CUBS_BUY_TIMES", [](C& c, const Reader& in, const char* k, int) { c.m_buyTimes = Whole(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, QString::number(c.BUY_TIMES())); }},
        // The totals are written as the histories and purchases make them
        // now, not as they were read.
        {"CUBS_F_DEGREE_SUM", [](C& c, const Reader& in, const char* k, int) { c.m_fDegreeSum = Single(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.Total_S()); }},
        {"CUBS_N_DEGREE_SUM", [](C& c, const Reader& in, const char* k, int) { c.m_nDegreeSum = Single(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.Total_ADD()); }},
        {"CUBS_CYL_SUM", [](C& c, const Reader& in, const char* k, int) { c.m_cylSum = Single(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.Total_C()); }},
        {"CUBS_GL_AMT_SUM", [](C& c, const Reader& in, const char* k, int) { c.m_glAmtSum = Money(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.URIAGE_GLASS()->SumAMT().ToString()); }},
        {"CUBS_CL_AMT_SUM", [](C& c, const Reader& in, const char* k, int) { c.m_clAmtSum = Money(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.URIAGE_CONTACT()->SumAMT().ToString()); }},
        {"CUBS_OTH_AMT_SUM", [](C& c, const Reader& in, const char* k, int) { c.m_othAmtSum = Money(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.URIAGE_OTHER()->SumAMT().ToString()); }},
        {"CUBS_HO_AMT_SUM", [](C& c, const Reader& in, const char* k, int) { c.m_hoAmtSum = Money(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.URIAGE_HOCHO()->SumAMT().ToString()); }},
        {"CUBS_DM_FLG", [](C& c, const Reader& in, const char* k, int) { c.m_dmSendFlg = Whole(in, k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, QString::number(c.DM_SEND_FLG())); }},
        {"CUBS_REMARKS", [](C& c, const Reader& in, const char* k, int) { c.m_remarks = in.orEmpty(k); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.REMARKS()); }},
        // An event flag that is Null or not numeric keeps its property.
        {"CUBS_EVENT_FLG_#",
         [](C& c, const Reader& in, const char* k, int i) {
             in.ifNumeric(k, [&](const QString& t) { c.m_eventFlg[i - 1] = t; });
         },
         [](const C& c, Row& r, const QString& k, int i) { r.Set(k, Numeric(c.EVENT_FLG(i))); }},
        {"CUBS_LYRA_KEY",
         [](C& c, const Reader& in, const char* k, int) { in.ifNumeric(k, [&](const QString& t) { c.m_lyraKey = t; }); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.LYRA_KEY()); }},
        // The link follows the key: the writer derives it.
        {"CUBS_LYRA_LINK",
         [](C& c, const Reader& in, const char* k, int) { in.ifNumeric(k, [&](const QString&) { c.m_lyraLink = 1; }); },
         nullptr},
        {"CUBS_JPG_PATH",
         [](C& c, const Reader& in, const char* k, int) { in.ifNotNull(k, [&](const QString& t) { c.m_jpegPath = t; }); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.JPEG_PATH()); }},
        {"CUBS_AREA_CD",
         [](C& c, const Reader& in, const char* k, int) { in.ifNumeric(k, [&](const QString& t) { c.setAREA_CD(t); }); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.AREA_CD()); }},
        {"CUBS_KARUTE_NO",
         [](C& c, const Reader& in, const char* k, int) { in.ifNotNull(k, [&](const QString& t) { c.m_karuteNo = t; }); },
         [](const C& c, Row& r, const QString& k, int) { r.Set(k, c.KARUTE_NO()); }},
        // Written 0 on every save: the row waits for the exchange again.
        {"CUBS_TRANSE_FLG", nullptr, [](const C&, Row& r, const QString& k, int) { r.Set(k, QStringLiteral("0")); }},
    };
    return list;
}

// A column of the list as the load and the save take it: a family stands
// as its 16 columns, each with its number.
struct CustStoreC1::BaseField {
    const BaseColumn* column;
    QByteArray literal;
    QString name;
    int number = 0;
};

// The list with its families spelt out, made once; a column the table does
// not hold raises at the first use.
const std::vector<CustStoreC1::BaseField>& CustStoreC1::BaseFields()
{
    static const std::vector<BaseField> fields = [] {
        std::vector<BaseField> list;
        for (const BaseColumn& c : BaseColumns()) {
            if (!std::strchr(c.column, '#')) {
                list.push_back(BaseField{&c, QByteArray(c.column), QString::fromLatin1(c.column), 0});
                continue;
            }
            const std::vector<QByteArray> family = Rows::Family("CBASE", c.column, 16);
            for (size_t i = 0; i < family.size(); ++i)
                list.push_back(BaseField{&c, family.at(i), QString::fromLatin1(family.at(i)), int(i + 1)});
        }
        return list;
    }();
    return fields;
}

qint32 CustStoreC1::SetBaseProperty(const CustLookupLib::KeyedRow& row)
{
    const bool done = Guarded("CustStoreC1:prf_SetBaseProperty Function", [&] {
        const HistoryOps::RowReader in(row);
        for (const BaseField& f : BaseFields())
            if (f.column->load)
                f.column->load(*this, in, f.literal.constData(), f.number);
    });
    return done ? 0 : -1;
}

// The base row as the customer holds it; the writer derives the telephone
// key, the birth month and day, the family kind's effect, the Lyra link and
// the stamps itself.
CustUpdateLib::BaseRow CustStoreC1::BaseRowOfCustomer() const
{
    CustUpdateLib::BaseRow row;
    for (const BaseField& f : BaseFields())
        if (f.column->save)
            f.column->save(*this, row, f.name, f.number);
    return row;
}

} // namespace CustStoreLib
