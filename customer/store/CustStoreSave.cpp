// Saving and deleting the customer through the writer, on the caller's
// connection and inside the caller's transaction.
#include "CustStoreC1.h"

#include "Beryl.h"
#include "CustUpdateC3.h"
#include "Format.h"
#include "Settings.h"
#include "StoreValues.h"
#include "SysCommon.h"

#include <set>

using namespace CustStoreLib::Val;
using namespace CustUpdateLib;

namespace CustStoreLib {

namespace {

// Takes the connection back from the writer and the mirror however the
// save ends, so neither keeps a reference to the caller's connection.
class ConnectionLease {
public:
    ConnectionLease(CustUpdateC3& writer, ::Outside::BerylC2* mirror) : m_writer(writer), m_mirror(mirror) {}
    ~ConnectionLease()
    {
        m_writer.setDBCon(nullptr);
        // The mirror is null when the add-in is switched off, and in Delete, which does not use
        // it.
        if (m_mirror)
            m_mirror->DBCon = nullptr;
    }

private:
    CustUpdateC3& m_writer;
    ::Outside::BerylC2* m_mirror;
};

// Kido/Kodo as the audiogram row takes them: a level rounded to a whole
// number, "*" kept, anything else empty.
QString Level(const QString& level)
{
    if (level == QLatin1String("*"))   // not numeric
        return level;
    return Pattern(level, "0");
}

// The builders' results: the first failure ends the save before anything
// reaches the database.
struct BuildFailed {};
class Queue {
public:
    // Throwing lets QueueStatements chain its many builder calls without testing each one;
    // QueueSave turns the exception into false.
    void operator<<(long result)
    {
        if (result != 0)
            throw BuildFailed{};
    }
};

} // namespace

// Area "2" gives direction "1"; every other setting gives "2". Update and Delete both take the
// direction of their exchange row from here.
QString CustStoreC1::ExchangeDirection() const
{
    return Platform::Settings::Common(QStringLiteral("area")) == QLatin1String("2") ? QStringLiteral("1")
                                                                                   : QStringLiteral("2");
}

// Catches a failed builder only. Other exceptions pass through Update to its caller, with the
// connection still taken back by the lease.
bool CustStoreC1::QueueSave()
{
    try {
        QueueStatements();
        return true;
    } catch (const BuildFailed&) {
        return false;
    }
}

// Hands the whole save to the writer in a fixed order: base row, examinations with their matching
// purchases, leftover purchases, remaining data, family, exchange row. Nothing is executed here;
// Update does that once every builder has succeeded.
void CustStoreC1::QueueStatements()
{
    Queue q;
    // All rows go out under the working store. The customer's own STORE_CD can differ and is
    // looked at only for the exchange row.
    const QString store = m_workStore;
    const Common::CustomerKey key = m_uniqueKey;

    q << m_writer->SetBaseData(BaseRowOfCustomer());

    // The purchase lines of one record, numbered by their position.
    auto queuePurchase = [&](const CustStoreC11& record, qint32 kind) {
        qint32 lineNo = 0;
        for (const auto& line : *record.URIAGE()) {
            UriageData u;
            u.StoreCd = store;
            u.UniqueKey = key;
            u.Kind = kind;
            u.HistoryNo = record.HISTORY_NO();
            // Numbers are given afresh from 1 on each save: when the second of three lines has
            // been removed, the former third is written as 2.
            u.LineNo = ++lineNo;
            u.DenpyoNo = record.DENPYO_NO();
            u.SaleDate = record.SALE_DT();
            u.IntCd = record.INTRODUCER_CD();
            u.ToriStoreCd = record.TORI_TENPO_CD();
            u.ClerkCd = record.CHARGE_CD();
            u.GoodsKbn = line->GOODS_KBN();
            u.GoodsName = line->GOODS_NM();
            u.GoodsCd = line->GOODS_CD();
            u.Maker = line->MAKER();
            u.Class = line->BUNRUI();
            u.GoodsQty = line->QTY();
            u.Tanka = line->TANKA();
            // Money goes out in its read form, grouped as in "12,000", while SubTotal below is
            // plain decimal text such as "10500".
            u.Amt = line->AMT();
            u.SaleDiscount = line->NEBIKI();
            u.SubTotal = line->SUBTOTAL();
            u.RL_Kbn = QString::number(line->RL_KBN());
            q << m_writer->SetUriageData(u);
        }
    };
    // The purchase record of a written examination: the first one with its
    // history number. Records written this way are not written again below.
    std::set<const CustStoreC11*> written;
    // The number is a double so that the integer of an eyeglass examination and the converted text
    // of the other kinds can share this one search.
    auto queueMatching = [&](const std::shared_ptr<CustStoreC10>& purchases, double historyNo, qint32 kind) {
        for (const auto& record : *purchases) {
            if (record->HISTORY_NO() == historyNo) {
                queuePurchase(*record, kind);
                written.insert(record.get());
                // Stops at the first match. When nothing matches, the examination is simply
                // written without a purchase.
                return;
            }
        }
    };

    // Eyeglass examinations.
    const auto glass = GLASS();
    const int glassCount = glass->Count();
    for (int k = 1; k <= glassCount; ++k) {
        const auto e = glass->Item(k);
        // Skipped only when both flags are off. An examination with DbDataFlag set is written even
        // if unchanged, and a purchase belonging to a skipped one is picked up by the loop over
        // kinds further down.
        if (!e->DbDataFlag() && !e->ChangeDataFLG())
            continue;
        GlassBaseData g;
        g.StoreCd = store;
        g.UniqueKey = key;
        g.HistoryNo = QString::number(e->HISTORY_NO());
        g.ExamDt = e->EXAM_DT();
        g.DenpyoNo = e->DENPYO_NO();
        g.UsePur = e->USE_PUR();
        g.PurDistance = e->PUR_DISTANCE();
        g.Tun = e->TUNING();
        g.IntCd = e->INTRODUCER_CD();
        g.ClerkCd = e->CHARGE_CD();
        g.AtukaiNo = e->TORI_TENPO_CD();
        g.Naked_S_1 = e->NOMAL_SIGHT(1);
        g.Naked_S_2 = e->NOMAL_SIGHT(2);
        g.Naked_S_3 = e->NOMAL_SIGHT(3);
        // For the paired values, index 1 fills the _R field and index 2 the _L field.
        g.LensColr_R = e->LENS_COLOR(1);
        g.LensColr_L = e->LENS_COLOR(2);
        g.LensNodo_R = e->LENS_NOUDO(1);
        g.LensNodo_L = e->LENS_NOUDO(2);
        g.LensNodo_Ud_R = e->LENS_NOUDO_UD(1);
        g.LensNodo_Ud_L = e->LENS_NOUDO_UD(2);
        g.Spec1 = e->SPECIAL_ORDER(1);
        g.Spec2 = e->SPECIAL_ORDER(2);
        g.ColrCls_R = e->COLOR_BUNRUI(1);
        g.ColrCls_L = e->COLOR_BUNRUI(2);
        g.MaterialCd_R = e->MATERIAL_CD(1);
        g.MaterialCd_L = e->MATERIAL_CD(2);
        g.CylCtrl_R = e->CYL_CONTROL(1);
        g.CylCtrl_L = e->CYL_CONTROL(2);
        g.C_Remarks = e->REMARKS();
        g.Yobi1 = QString::number(e->YOBI1());
        g.Yobi2 = e->YOBI2();
        g.Yobi3 = e->YOBI3();
        q << m_writer->SetG_BaseData(g);
        // Each detail row repeats the store, key and history number of its base row, which tie the
        // two together.
        for (const auto& line : *e->KENGAN_DOSU()) {
            GlassDtlData d;
            d.StoreCd = store;
            d.UniqueKey = key;
            d.HistoryNo = g.HistoryNo;
            d.Kind = line->KIND();
            d.DenpyoNo = e->DENPYO_NO();
            d.Sight1 = line->SIGHT(1);
            d.Sight2 = line->SIGHT(2);
            d.Sight3 = line->SIGHT(3);
            // In the detail rows the suffixes _1 and _2 follow the index passed to the getters, so
            // both blocks must stay in step when a field is added.
            d.S_1 = line->SPH(1);
            d.C_1 = line->CYL(1);
            d.Ax_1 = line->AX(1);
            d.Add_1 = line->Addition(1);
            d.P1_1 = line->Prism(1);
            d.B1_1 = line->Base(1);
            d.Hen1_1 = line->HENSIN(1);
            d.P_Way1_1 = QString::number(line->WAY(1));
            d.Pd_1 = line->PD(1);
            d.Npd_1 = line->NPD(1);
            d.EyePoint_1 = line->EYE_POINT(1);
            d.S_2 = line->SPH(2);
            d.C_2 = line->CYL(2);
            d.Ax_2 = line->AX(2);
            d.Add_2 = line->Addition(2);
            d.P1_2 = line->Prism(2);
            d.B1_2 = line->Base(2);
            d.Hen1_2 = line->HENSIN(2);
            d.P_Way1_2 = QString::number(line->WAY(2));
            d.Pd_2 = line->PD(2);
            d.Npd_2 = line->NPD(2);
            d.EyePoint2 = line->EYE_POINT(2);
            q << m_writer->SetG_DTLData(d);
        }
        // The purchase is looked up in the collection of its own kind, so an eyeglass examination
        // 3 never picks up a contact-lens purchase 3.
        queueMatching(URIAGE_GLASS(), e->HISTORY_NO(), 1);
    }

    // Contact-lens examinations; the text history number matches a
    // purchase record by its value.
    const auto contact = CONTACT();
    const int contactCount = contact->Count();
    for (int k = 1; k <= contactCount; ++k) {
        const auto e = contact->Item(k);
        if (!e->DbDataFlag() && !e->ChangeDataFLG())
            continue;
        ContactBaseData c;
        c.StoreCd = store;
        c.UniqueKey = key;
        // The history number is text here and is passed on unconverted; only the purchase lookup
        // below turns it into a number.
        c.HistoryNo = e->HISTORY_NO();
        c.ExamDt = e->EXAM_DT();
        c.DenpyoNo = e->DENPYO_NO();
        c.UsePur = e->USE_PUR();
        c.DoctorCd = e->DOCTOR_CD();
        c.IntCd = e->INTRODUCER_CD();
        c.ClerkCd = e->CHARGE_CD();
        c.AtukaiNo = e->TORI_TENPO_CD();
        c.Naked_S_1 = e->NOMAL_SIGHT(1);
        c.Naked_S_2 = e->NOMAL_SIGHT(2);
        c.Naked_S_3 = e->NOMAL_SIGHT(3);
        c.Vk_1 = e->VKerat(1);
        c.Hk_1 = e->HKerat(1);
        c.Krt_Ax_1 = e->AXIS(1);
        c.Vk_2 = e->VKerat(2);
        c.Hk_2 = e->HKerat(2);
        c.Krt_Ax_2 = e->AXIS(2);
        c.Remarks = e->REMARKS();
        c.Yobi1 = QString::number(e->YOBI1());
        c.Yobi2 = e->YOBI2();
        c.Yobi3 = e->YOBI3();
        q << m_writer->SetC_BaseData(c);
        for (const auto& line : *e->KENGAN_DOSU()) {
            ContactDtlData d;
            d.StoreCd = store;
            d.UniqueKey = key;
            d.HistoryNo = e->HISTORY_NO();
            d.Kind = line->KIND();
            d.ExamDt = e->EXAM_DT();
            d.DenpyoNo = e->DENPYO_NO();
            d.Sight1 = line->SIGHT(1);
            d.Sight2 = line->SIGHT(2);
            d.Sight3 = line->SIGHT(3);
            d.Bc_1 = line->BaseCurve(1);
            d.P_1 = line->Power(1);
            d.C_1 = line->CYL(1);
            d.Ax_1 = line->AX(1);
            d.Siz_1 = line->SIZ(1);
            d.Add_1 = line->Addition(1);
            d.Bc_2 = line->BaseCurve(2);
            d.P_2 = line->Power(2);
            d.C_2 = line->CYL(2);
            d.Ax_2 = line->AX(2);
            d.Siz_2 = line->SIZ(2);
            d.Add_2 = line->Addition(2);
            q << m_writer->SetC_DTLData(d);
        }
        // Converted because purchase records hold an integer: the text "7" meets the record
        // numbered 7.
        queueMatching(URIAGE_CONTACT(), Dbl(e->HISTORY_NO()), 2);
    }

    // Hearing-aid records.
    const auto hocho = HOCHO();
    const int hochoCount = hocho->Count();
    for (int k = 1; k <= hochoCount; ++k) {
        const auto e = hocho->Item(k);
        if (!e->DbDataFlag() && !e->ChangeDataFLG())
            continue;
        HochoBaseData h;
        h.StoreCd = store;
        h.UniqueKey = key;
        h.HistoryNo = e->HISTORY_NO();
        h.ExamDt = e->EXAM_DT();
        h.DenpyoNo = e->DENPYO_NO();
        h.UsePur = e->USE_PUR();
        h.WearEar = e->WEAR_EAR();
        h.SalesCd = e->SALES_CD();
        h.IntCd = e->INTRODUCER_CD();
        h.ClerkCd = e->CLERK_CD();
        h.AtukaiNo = e->TORI_TENPO_CD();
        h.DoctorCd = e->DOCTOR_CD();
        h.SerialNoR = e->SERIAL_NO_R();
        h.SerialNoL = e->SERIAL_NO_L();
        h.KarteNo = e->KARTE_NO();
        h.HoshoKigen = e->HOSHO_KIGEN();
        h.Remarks1 = e->REMARKS1();
        h.Remarks2 = e->REMARKS2();
        h.Remarks3 = e->REMARKS3();
        q << m_writer->SetH_BaseData(h);
        for (const auto& line : *e->AUDIOGRAM()) {
            HochoDtlData d;
            d.StoreCd = store;
            d.UniqueKey = key;
            d.HistoryNo = e->HISTORY_NO();
            d.Kind = line->KIND();
            d.ExamDt = e->EXAM_DT();
            d.DenpyoNo = e->DENPYO_NO();
            for (int s = 1; s <= 2; ++s) {
                // The getters count sides and points from 1 and the arrays from 0, so side 2,
                // point 1 lands in Kido[1][0].
                for (int p = 1; p <= CustStoreC17::Points; ++p) {
                    d.Kido[s - 1][p - 1] = Level(line->KIDO(s, p));
                    d.Kodo[s - 1][p - 1] = Level(line->KODO(s, p));
                }
            }
            q << m_writer->SetH_DTLData(d);
        }
        // Hearing aids are kind 4; kind 3 belongs to the other purchases, written near the end.
        queueMatching(URIAGE_HOCHO(), Dbl(e->HISTORY_NO()), 4);
    }

    // Purchases of eyeglasses, contact lenses and hearing aids whose
    // examination was not written are kept all the same: the save has
    // deleted their rows.
    const std::pair<std::shared_ptr<CustStoreC10>, qint32> kinds[] = {
        {URIAGE_GLASS(), 1}, {URIAGE_CONTACT(), 2}, {URIAGE_HOCHO(), 4}};
    // The check goes by record, not by history number, so each record of these three kinds is
    // queued exactly once. Without it, a purchase already sent with its examination would be sent
    // twice.
    for (const auto& [purchases, kind] : kinds)
        for (const auto& record : *purchases)
            if (!written.count(record.get()))
                queuePurchase(*record, kind);

    q << m_writer->SetSYOKANData(store, key, SYOKAN());

    // No examination above refers to these purchases, so they are queued without consulting the
    // written set.
    for (const auto& record : *URIAGE_OTHER())
        queuePurchase(*record, 3);

    // Family: the customer joins the family of FAMILY_KEY, and the family
    // it left is recounted.
    const Common::CustomerKey familyKey = m_familyKey;
    // A customer whose family key is its own key heads the family and has nothing to join.
    if (key != familyKey)
        q << m_writer->FamilyUpdate(familyKey, key);
    // Example: customer 5 was loaded with family 10 and now has 20. The join above is queued for
    // 20 and this recount for 10. If the customer now has its own key as family, only the recount
    // is queued. Without a family key at load there is nothing to recount.
    if (m_familyKeyAtLoad && m_familyKeyAtLoad != familyKey)
        q << m_writer->FamilyCnt_Update(m_familyKeyAtLoad);

    // The exchange queue.
    if (m_createMenteTrn) {
        MenteData m;
        m.StoreCd = store;
        m.HtKbn = ExchangeDirection();
        m.UniqueKey = key.text();
        // Marks the row as a save; Delete writes "2" in the same field.
        m.KBN = QStringLiteral("1");
        // In direction "1" a customer held under another store names that store as MotoStore. In
        // all other cases YOBI1 decides, padded to three digits: 5 gives "005", which is written
        // when the working store is "001" and left empty when it is "005". The comparison is on
        // text, so the padding matters.
        if (m.HtKbn == QLatin1String("1") && STORE_CD() != store) {
            m.MotoStore = STORE_CD();
        } else {
            const QString origin = Common::Format(qint64(YOBI1()), QStringLiteral("000"));
            m.MotoStore = origin != store ? origin : QString();
        }
        m.KanaMei = KANA_NM();
        m.CustomMei = KANJI_NM();
        m.Sex = QString::number(SEX());
        m.BirthDt = BIRTHDAY();
        m.HomeTel = HOME_TEL();
        m.NewbstComing = NEWEST_VISIT_DT();
        m.TranseFlg = QStringLiteral("0");
        m.UpdFlg = QStringLiteral("0");
        q << m_writer->SetMENTEData(m);
    }
}

// The family updates of the save, handed to the add-in mirror once the
// whole save has been queued.
void CustStoreC1::MirrorFamily()
{
    if (!m_addinMirrorOn)
        return;
    // The add-in takes the keys as decimal text.
    const QString familyKey = FAMILY_KEY();
    const QString uniqueKey = UNIQUE_KEY();
    // The same condition as in QueueStatements; the two have to change together or the mirror
    // drifts from the database.
    if (m_uniqueKey != m_familyKey)
        m_addinMirror->FamilyUpdate(familyKey, uniqueKey);
    // Here both families are recounted, the one left and the one joined, whereas the writer is
    // asked to recount only the former.
    if (m_familyKeyAtLoad && m_familyKeyAtLoad != m_familyKey) {
        m_addinMirror->DBCon = m_dbCon;
        m_addinMirror->FamilyCnt_Update(m_familyKeyAtLoad.text());
        m_addinMirror->FamilyCnt_Update(familyKey);
    }
}

// Returns 0 when the writer, and the mirror if it is on, have both executed, and -1 otherwise.
// Committing or rolling back is left to the caller, who owns the transaction.
qint32 CustStoreC1::Update()
{
    // The writer is a member shared by Update and Delete, so each run starts by initialising it.
    m_writer->Initialize();
    m_writer->setDBCon(m_dbCon);
    m_writer->setSyoriKBN(m_syoriKbn);
    // Lives until the method returns, so the early return, the normal end and an exception all
    // give the connection back.
    const ConnectionLease lease(*m_writer, m_addinMirrorOn ? m_addinMirror.get() : nullptr);

    // A statement that could not be built has been reported by its builder;
    // nothing has run, not even in the add-in, and the caller rolls back.
    if (!QueueSave())
        return -1;
    // Comes only after the full save has been queued, so a statement that cannot be built leaves
    // the add-in untouched.
    MirrorFamily();

    qint32 result = 0;
    // The writer runs first, and the add-in executes only if it succeeded.
    if (m_writer->Execute(m_uniqueKey, QString(), 1) != 0) {
        result = -1;
    } else if (m_addinMirrorOn) {
        // MirrorFamily sets the connection only when the family has changed, so it has to be set
        // here for the other saves.
        m_addinMirror->DBCon = m_dbCon;
        if (m_addinMirror->Execute() != 0)
            result = -1;
    }
    if (result != 0)
        ReportDbError(QStringLiteral("11015"), QStringLiteral("CustStoreC1:Update Method"));
    return result;
}

// Unlike Update, this turns exceptions into a reported error and -1, so the standard and COM
// errors raised inside do not reach the caller.
qint32 CustStoreC1::Delete()
{
    qint32 result = -1;
    QString cause;
    try {
        m_writer->Initialize();
        m_writer->setDBCon(m_dbCon);
        // Declared inside the try block, so the connection is already taken back when the handlers
        // and the error report run. The mirror has no part in a deletion, hence the null.
        const ConnectionLease lease(*m_writer, nullptr);
        if (m_createMenteTrn) {
            MenteData m;
            m.StoreCd = m_workStore;
            m.HtKbn = ExchangeDirection();
            m.UniqueKey = UNIQUE_KEY();
            // Marks the exchange row as a deletion. MotoStore is not filled in here, unlike in the
            // save.
            m.KBN = QStringLiteral("2");
            m.KanaMei = KANA_NM();
            m.CustomMei = KANJI_NM();
            m.Sex = QString::number(SEX());
            m.BirthDt = BIRTHDAY();
            m.HomeTel = HOME_TEL();
            m.NewbstComing = NEWEST_VISIT_DT();
            m.TranseFlg = QStringLiteral("0");
            m.UpdFlg = QStringLiteral("0");
            m_writer->SetMENTEData(m);
        }
        // Called whether or not the family key is the customer's own, where the save first
        // compares the two.
        m_writer->FamilyUpdate(m_familyKey, m_uniqueKey);
        // Success leaves at once; a non-zero result falls through to the report below with an
        // empty cause.
        if (m_writer->DelExecute(m_uniqueKey) == 0)
            return 0;
    } catch (const Platform::ComError& e) {
        cause = e.Description();
    } catch (const std::exception& e) {
        cause = QString::fromUtf8(e.what());
    }
    // Reached only on failure. The cause carries the exception's text when there was one.
    ReportDbError(QStringLiteral("11015"), QStringLiteral("CustStoreC1:Delete Method"), cause);
    return result;
}

} // namespace CustStoreLib
