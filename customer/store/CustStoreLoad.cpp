// Construction of the customer object and the loads through the reader.
#include "CustStoreC1.h"

#include "CustLookupC1.h"
#include "CustUpdateC3.h"
#include "HistoryOps.h"
#include "StoreComponents.h"
#include "StoreValues.h"
#include "SysCommon.h"

using namespace CustStoreLib::Val;
using CustLookupLib::emRetSuccess;
using CustLookupLib::KeyedRow;

namespace CustStoreLib {

CustStoreC1::CustStoreC1()
    : m_reader(std::make_unique<CustLookupLib::CustLookupC1>()),
      m_writer(std::make_unique<CustUpdateLib::CustUpdateC3>()),
      m_sysCommon(Components::NewSysCommon()),
      m_glass(std::make_shared<CustStoreC2>()),
      m_contact(std::make_shared<CustStoreC6>()),
      m_hocho(std::make_shared<CustStoreC14>())
{
    ClearBaseProperty();
    m_addinMirrorOn = Components::AddinMirrorSwitch();
    if (m_addinMirrorOn)
        m_addinMirror = Components::NewAddinMirror();
}

CustStoreC1::~CustStoreC1() = default;

void CustStoreC1::setTrace(const std::function<void(const QString&)>& trace)
{
    m_reader->setTrace(trace);
    m_writer->setTrace(trace);
}

void CustStoreC1::ReportDbError(const QString& code, const QString& source)
{
    const Ado::Errors none;
    m_sysCommon->DBERRDSP(code, m_dbCon ? m_dbCon->errors() : none, 0, source);
}

namespace {
// A caller's key text: numeric text that is not a whole number is no
// customer's key.
Common::CustomerKey KeyOfText(const QString& text)
{
    return IsNum(text) ? Common::CustomerKey::fromText(text) : Common::CustomerKey();
}
} // namespace

qint32 CustStoreC1::GetCustomer(const QString& UniqueKey, emReadMode ReadMode)
{
    return GetCustomer(KeyOfText(UniqueKey), ReadMode);
}

qint32 CustStoreC1::GetGlass(const QString& UniqueKey) { return GetGlass(KeyOfText(UniqueKey)); }
qint32 CustStoreC1::GetContact(const QString& UniqueKey) { return GetContact(KeyOfText(UniqueKey)); }
qint32 CustStoreC1::GetHocho(const QString& UniqueKey) { return GetHocho(KeyOfText(UniqueKey)); }
qint32 CustStoreC1::GetSale(const QString& UniqueKey) { return GetSale(KeyOfText(UniqueKey)); }

qint32 CustStoreC1::GetCustomer(Common::CustomerKey UniqueKey, emReadMode ReadMode)
{
    try {
        const auto found = m_reader->GetBaseData(UniqueKey);
        if (found == CustLookupLib::emRetNoData)
            return 0;
        if (found != emRetSuccess)
            return -1;
        if (SetBaseProperty(m_reader->CustomerBase()) == -1)
            return -1;
        m_familyKeyAtLoad = m_familyKey;
        if (ReadMode == emBaseOnly)
            return 1;

        LoadGlass(UniqueKey);
        LoadContact(UniqueKey);
        LoadHocho(UniqueKey);

        const auto comment = m_reader->GetSyokanData(UniqueKey);
        if (comment == emRetSuccess)
            SetSyokan(m_reader->CustomerSyokan());
        else if (comment == CustLookupLib::emRetNoData)
            m_syokan.clear();

        LoadSale(UniqueKey, 3, m_uriageOther);
        m_uriagePage = URIAGE_OTHER()->Count();
        LoadSale(UniqueKey, 1, m_uriageGlass);
        LoadSale(UniqueKey, 2, m_uriageContact);
        LoadSale(UniqueKey, 4, m_uriageHocho);
        return 1;
    } catch (const Platform::ComError& e) {
        m_sysCommon->setErrObject(e);
    } catch (const std::exception& e) {
        m_sysCommon->setErrObject(Platform::errInvalidArgument, QString::fromUtf8(e.what()));
    }
    ReportDbError(QStringLiteral("11001"), QStringLiteral("CustStoreC1:GetCustomer Method"));
    return -1;
}

// The history load: base rows, then their lines when there are any; the
// page goes to the newest entry. A read that finds nothing leaves the
// collection as it was.
template <class C, class Base, class Detail>
void CustStoreC1::LoadHistory(std::shared_ptr<C>& collection, qint32& page, Base base, Detail detail)
{
    const auto baseRows = base();
    if (!baseRows)
        return;
    if (!collection)
        collection = std::make_shared<C>();
    if (!baseRows->isEmpty()) {
        const auto detailRows = detail();
        collection->SetDatas(*baseRows, detailRows ? &*detailRows : nullptr);
    }
    page = collection->Count();
}

namespace {
// The rows of one read when it answered success.
template <class Read, class Take>
std::optional<Rows::Table> Taken(Read read, Take take)
{
    if (read() != emRetSuccess)
        return std::nullopt;
    return take();
}
} // namespace

void CustStoreC1::LoadGlass(Common::CustomerKey key)
{
    auto* r = m_reader.get();
    LoadHistory(m_glass, m_glassPage,
                [&] { return Taken([&] { return r->GetGlBaseData(key); }, [&] { return r->GlassBase(); }); },
                [&] { return Taken([&] { return r->GetGlDtlData(key); }, [&] { return r->GlassDtl(); }); });
}

void CustStoreC1::LoadContact(Common::CustomerKey key)
{
    auto* r = m_reader.get();
    LoadHistory(m_contact, m_contactPage,
                [&] { return Taken([&] { return r->GetCnBaseData(key); }, [&] { return r->ContactBase(); }); },
                [&] { return Taken([&] { return r->GetCnDtlData(key); }, [&] { return r->ContactDtl(); }); });
}

void CustStoreC1::LoadHocho(Common::CustomerKey key)
{
    auto* r = m_reader.get();
    LoadHistory(m_hocho, m_hochoPage,
                [&] { return Taken([&] { return r->GetHoBaseData(key); }, [&] { return r->HochoBase(); }); },
                [&] { return Taken([&] { return r->GetHoDtlData(key); }, [&] { return r->HochoDtl(); }); });
}

bool CustStoreC1::LoadSale(Common::CustomerKey key, int kind, std::shared_ptr<CustStoreC10>& collection)
{
    if (m_reader->GetSaleData(key, static_cast<CustLookupLib::emSaleKind>(kind)) != emRetSuccess)
        return false;
    Uriage(collection)->SetDatas(m_reader->CustomerSale());
    return true;
}

void CustStoreC1::SetSyokan(const KeyedRow& row)
{
    const QVariant comment = row.Item(QStringLiteral("CMNT_COMMENT_1"));
    m_syokan = Rows::IsNull(comment) ? QString() : comment.toString();
}

qint32 CustStoreC1::GetGlass(Common::CustomerKey UniqueKey)
{
    const bool done = Guarded("CustStoreC1:GetGlass Method", [&] {
        m_glass.reset();
        LoadGlass(UniqueKey);
        GLASS();
        m_uriageGlass.reset();
        LoadSale(UniqueKey, 1, m_uriageGlass);
        URIAGE_GLASS();
    });
    return done ? 0 : -1;
}

qint32 CustStoreC1::GetContact(Common::CustomerKey UniqueKey)
{
    const bool done = Guarded("CustStoreC1:GetContact Method", [&] {
        m_contact.reset();
        LoadContact(UniqueKey);
        CONTACT();
        m_uriageContact.reset();
        LoadSale(UniqueKey, 2, m_uriageContact);
        URIAGE_CONTACT();
    });
    return done ? 0 : -1;
}

qint32 CustStoreC1::GetHocho(Common::CustomerKey UniqueKey)
{
    const bool done = Guarded("CustStoreC1:GetHocho Method", [&] {
        m_hocho.reset();
        LoadHocho(UniqueKey);
        HOCHO();
        m_uriageHocho.reset();
        LoadSale(UniqueKey, 4, m_uriageHocho);
        URIAGE_HOCHO();
    });
    return done ? 0 : -1;
}

qint32 CustStoreC1::GetSale(Common::CustomerKey UniqueKey)
{
    const bool done = Guarded("CustStoreC1:GetSale Method", [&] {
        m_uriageOther.reset();
        if (LoadSale(UniqueKey, 3, m_uriageOther))
            m_uriagePage = URIAGE_OTHER()->Count();
        URIAGE_OTHER();
    });
    return done ? 0 : -1;
}

// ---- the base row --------------------------------------------------------

qint32 CustStoreC1::SetBaseProperty(const KeyedRow& row)
{
    const bool done = Guarded("CustStoreC1:prf_SetBaseProperty Function", [&] {
        HistoryOps::RowReader in(row);
        auto numeric = [&](const char* column) { return in.numericOrEmpty(column); };
        auto textOrEmpty = [&](const char* column) { return in.orEmpty(column); };
        auto ifNumeric = [&](const char* column, auto set) { in.ifNumeric(column, set); };
        // A flag is set by the text "1" alone (numeric as it is).
        auto flag = [&](const char* column) {
            bool set = false;
            in.ifNotNull(column, [&](const QString& t) { set = t == QLatin1String("1"); });
            return set;
        };
        // The names of the indexed families, taken once.
        static const auto names = [](const char* pattern) { return Rows::Family("CBASE", pattern, 16); };
        static const std::vector<QByteArray> buyFlg = names("CUBS_BUY#_FLG"), free = names("CUBS_FREE_#"),
                                             free17 = names("CUBS_FREE_17_#"), free18 = names("CUBS_FREE_18_#"),
                                             free19 = names("CUBS_FREE_19_#"),
                                             eventFlg = names("CUBS_EVENT_FLG_#");

        m_storeCd = in.text("CUBS_STORE_NO");
        m_uniqueKey = Common::CustomerKey::fromText(in.text("CUBS_UNIQUE_KEY"));
        m_denpyoNo.clear();
        m_denpyoNoAtLoad = numeric("CUBS_INQ_NO");
        m_customerNo = numeric("CUBS_CUSTOMER_NO");
        m_kanaNm = textOrEmpty("CUBS_KANA_MEI");
        m_kanjiNm = textOrEmpty("CUBS_CUSTOM_MEI");
        m_sex = numeric("CUBS_SEX").isEmpty() ? 0 : Lng(numeric("CUBS_SEX"));
        setBIRTHDAY(textOrEmpty("CUBS_BIRTH_DT"));
        setFIRST_VISIT_DT(textOrEmpty("CUBS_VISIT_DT"));
        m_homeTel = textOrEmpty("CUBS_HOME_TEL");
        m_portableTel = textOrEmpty("CUBS_CARRY_TEL");
        m_contactTel = textOrEmpty("CUBS_CONNECT_TEL");
        m_contactKbn = numeric("CUBS_CONNECT_KBN").isEmpty() ? 0 : Lng(numeric("CUBS_CONNECT_KBN"));
        m_contactRemarks = textOrEmpty("CUBS_CONNECT_CMT");
        m_eMail = textOrEmpty("CUBS_E_MAIL");
        setZIP_CD(textOrEmpty("CUBS_MAILNO"));
        m_address[0] = textOrEmpty("CUBS_ADDRESS1");
        m_address[1] = textOrEmpty("CUBS_ADDRESS2");
        m_address[2] = textOrEmpty("CUBS_KATAGAKI");
        {
            const QVariant y3 = in.value("CUBS_YOBI3");
            m_yobi3 = Rows::IsNull(y3) ? 0 : Dbl(y3.toString());
            const QVariant y1 = in.value("CUBS_YOBI1");
            m_yobi1 = Rows::IsNull(y1) ? 0 : Lng(y1.toString());
            const QVariant y2 = in.value("CUBS_YOBI2");
            m_yobi2 = Rows::IsNull(y2) ? 0 : Lng(y2.toString());
            const QVariant y4 = in.value("CUBS_YOBI4");
            m_yobi4 = Rows::IsNull(y4) ? 0 : Dbl(y4.toString());
        }
        auto textOrZero = [&](const char* column) {
            const QVariant v = in.value(column);
            return Rows::IsNull(v) ? QStringLiteral("0") : v.toString();
        };
        m_yobi5 = textOrZero("CUBS_YOBI5");
        m_yobi6 = textOrZero("CUBS_YOBI6");
        m_barcd = textOrZero("CUBS_ADRES_VAR_CD");
        for (int i = 1; i <= 16; ++i)
            m_buyFlg[i - 1] = flag(buyFlg.at(i - 1).constData());
        for (int i = 1; i <= 16; ++i) {
            const QString t = in.orEmpty(free.at(i - 1).constData());
            m_free[i - 1] = IsNum(t) ? t : QString();
        }
        ifNumeric("CUBS_FAMILY_KEY", [&](const QString& t) { m_familyKey = Common::CustomerKey::fromText(t); });
        ifNumeric("CUBS_FAMILY_KBN", [&](const QString& t) { m_familyKbn = t; });
        ifNumeric("CUBS_FAMILY_CD", [&](const QString& t) { setFAMILY_CD(t); });
        ifNumeric("CUBS_FAMILY_CNT", [&](const QString& t) { m_familyCnt = Lng(t); });
        // Each family whole, in the order the row holds them.
        for (int i = 1; i <= 16; ++i)
            m_free17[i - 1] = flag(free17.at(i - 1).constData());
        for (int i = 1; i <= 16; ++i)
            m_free18[i - 1] = flag(free18.at(i - 1).constData());
        for (int i = 1; i <= 16; ++i)
            m_free19[i - 1] = flag(free19.at(i - 1).constData());
        m_licenseYear = numeric("CUBS_LICENCE_UPD");
        setNEWEST_VISIT_DT(textOrEmpty("CUBS_NEWBST_COMING"));
        m_buyTimes = numeric("CUBS_BUY_TIMES").isEmpty() ? 0 : Lng(numeric("CUBS_BUY_TIMES"));
        auto single = [&](const char* column) {
            const QString t = numeric(column);
            return t.isEmpty() ? 0.0f : Sng(t);
        };
        m_fDegreeSum = single("CUBS_F_DEGREE_SUM");
        m_nDegreeSum = single("CUBS_N_DEGREE_SUM");
        m_cylSum = single("CUBS_CYL_SUM");
        auto money = [&](const char* column) {
            const QString t = numeric(column);
            return t.isEmpty() ? Currency() : Currency::CCur(t);
        };
        m_glAmtSum = money("CUBS_GL_AMT_SUM");
        m_clAmtSum = money("CUBS_CL_AMT_SUM");
        m_othAmtSum = money("CUBS_OTH_AMT_SUM");
        m_hoAmtSum = money("CUBS_HO_AMT_SUM");
        m_dmSendFlg = numeric("CUBS_DM_FLG").isEmpty() ? 0 : Lng(numeric("CUBS_DM_FLG"));
        m_remarks = textOrEmpty("CUBS_REMARKS");
        for (int i = 1; i <= 16; ++i) {
            const QVariant v = in.value(eventFlg.at(i - 1).constData());
            if (!Rows::IsNull(v) && IsNum(v.toString()))
                m_eventFlg[i - 1] = v.toString();
        }
        ifNumeric("CUBS_LYRA_KEY", [&](const QString& t) { m_lyraKey = t; });
        ifNumeric("CUBS_LYRA_LINK", [&](const QString&) { m_lyraLink = 1; });
        in.ifNotNull("CUBS_JPG_PATH", [&](const QString& t) { m_jpegPath = t; });
        ifNumeric("CUBS_AREA_CD", [&](const QString& t) { setAREA_CD(t); });
        in.ifNotNull("CUBS_KARUTE_NO", [&](const QString& t) { m_karuteNo = t; });
    });
    return done ? 0 : -1;
}

} // namespace CustStoreLib
