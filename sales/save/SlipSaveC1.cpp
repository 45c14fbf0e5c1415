#include "SlipSaveC1.h"

#include "SlipSaveH1.h"
#include "SlipSaveLinks.h"

#include "Factory.h"
#include "Settings.h"
#include "SysCommon.h"

#include <functional>
#include <initializer_list>

namespace SlipSaveLib {

using namespace detail;

namespace {

using Step = std::function<qint32()>;

// Runs the calls in order and stops at the first that does not answer 0.
qint32 run(std::initializer_list<Step> steps)
{
    for (const Step& s : steps)
        if (s() != 0)
            return -1;
    return 0;
}

bool is(const QString& v, std::initializer_list<const char*> any)
{
    for (const char* a : any)
        if (v == QLatin1String(a))
            return true;
    return false;
}

QString lastFour(const QString& tel) { return tel.size() <= 4 ? tel : tel.right(4); }

} // namespace

SlipSaveC1::SlipSaveC1()
{
    RegisterStandIns();
    SlipSaveH1& h = H1();
    h.shopCd = Platform::Settings::Common(QStringLiteral("termcd"));
    h.Gyoumu = QStringLiteral("01");
    h.SyoriKBN = QStringLiteral("0");
    h.Recept = QStringLiteral("0");
    h.SinkiSairai = QStringLiteral("0");
    h.InqNo.clear();
    h.uniqKey = 0;
    h.SlipDate = SaleTranLib::ZeroDateTime();
    h.InqNoAutoSaiban = QStringLiteral("1");
    h.AiteShopCD.clear();
    h.KanaName.clear();
    h.KanjiName.clear();
    h.HomeTelNo.clear();
    h.RenrakuTelNo.clear();
    h.Sex.clear();
    h.Age = 0;
    h.GaitoNasi = QStringLiteral("0");
    h.TaoreTax = h.TaoreNotTax = Currency();
    h.TaoreFlg.clear();
}

SlipSaveC1::~SlipSaveC1() = default;

void SlipSaveC1::setGyoumu(const QString& gyoumu)
{
    bool ok = false;
    const int n = gyoumu.trimmed().toInt(&ok);
    H1().Gyoumu = ok && n >= 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : gyoumu;
}
void SlipSaveC1::setSyoriKBN(qint16 syori) { H1().SyoriKBN = QString::number(syori); }
void SlipSaveC1::setRecept(const QString& recept) { H1().Recept = recept; }
void SlipSaveC1::setSinkiSairai(qint16 value) { H1().SinkiSairai = QString::number(value); }
void SlipSaveC1::setTranH(std::shared_ptr<SaleTranLib::SaleTranC1> tranH) { H1().TranH = std::move(tranH); }
void SlipSaveC1::setTranM(std::shared_ptr<SaleTranLib::SaleTranC3> tranM) { H1().TranM = std::move(tranM); }
void SlipSaveC1::setNyukin(std::shared_ptr<SaleTranLib::SaleTranC5> nyukin) { H1().Nyukin = std::move(nyukin); }
void SlipSaveC1::setInqNo(const QString& inqNo) { H1().InqNo = inqNo; }
void SlipSaveC1::setSlipDate(const QDateTime& date) { H1().SlipDate = date; }
void SlipSaveC1::setInqNoAutoSaiban(qint16 value) { H1().InqNoAutoSaiban = QString::number(value); }
void SlipSaveC1::setAiteShopCD(const QString& shop) { H1().AiteShopCD = shop; }
void SlipSaveC1::setKanaName(const QString& v) { H1().KanaName = v; }
void SlipSaveC1::setKanjiName(const QString& v) { H1().KanjiName = v; }
void SlipSaveC1::setHomeTelNo(const QString& v) { H1().HomeTelNo = v; }
void SlipSaveC1::setRenrakuTelNo(const QString& v) { H1().RenrakuTelNo = v; }
void SlipSaveC1::setSex(const QString& v) { H1().Sex = v; }
void SlipSaveC1::setAge(qint16 v) { H1().Age = v; }
void SlipSaveC1::setGaitoNasi(const QString& v) { H1().GaitoNasi = v; }
void SlipSaveC1::setTaoreTax(const Common::Currency& v) { H1().TaoreTax = v; }
void SlipSaveC1::setTaoreNotTax(const Common::Currency& v) { H1().TaoreNotTax = v; }
void SlipSaveC1::setTaoreFlg(const QString& v) { H1().TaoreFlg = v; }
void SlipSaveC1::setCubsUniqKey(double v) { H1().CubsUniqKey = v; }

QString SlipSaveC1::InqNo() const { return H1().InqNo; }
double SlipSaveC1::UniqKey() const { return H1().uniqKey; }

qint32 SlipSaveC1::PrfDBconnect()
{
    try {
        const QString cs = Platform::Settings::Common(QStringLiteral("area")) == QLatin1String("1")
                               ? Platform::Settings::Common(QStringLiteral("DBPARMC"))
                               : Platform::Settings::Common(QStringLiteral("DBPARMS"));
        auto cn = std::make_unique<Ado::Connection>();
        cn->Open(cs);
        H1().connection = std::move(cn);
        return 0;
    } catch (const Platform::ComError&) {
        H1().connection.reset();
        Notice(QStringLiteral("11004"), QStringLiteral("SlipSaveLib.SlipSaveC1 PrfDBconnect"));
        return -1;
    }
}

qint16 SlipSaveC1::LOCK_ED(const QString& denpyoNo)
{
    qint16 answer = -3;
    try {
        answer = Outside::Factory::Create<SlipLock>(kSlipLock)->UnlockRecord(QStringLiteral("DENPYO"), denpyoNo);
    } catch (...) {
        answer = -3;
    }
    if (answer == -3) {
        Notice(QStringLiteral("50048"), QStringLiteral("SlipSaveLib.SlipSaveC1 LOCK_ED"));
        return -3;
    }
    return answer;
}

void SlipSaveC1::release()
{
    SlipSaveH1& h = H1();
    m_stock.reset();
    m_recept.reset();
    m_progress.reset();
    if (m_export)
        m_export->DBConnection = nullptr;
    m_c2.reset();
    m_c3.reset();
    m_c4.reset();
    m_c5.reset();
    m_c6.reset();
    if (h.connection) {
        if (h.connection->InTransaction()) {
            try {
                h.connection->RollbackTrans();
            } catch (const Platform::ComError&) {
            }
        }
        try {
            h.connection->Close();
        } catch (const Platform::ComError&) {
        }
        h.connection.reset();
    }
    h.deferNotices = false;
}

QVariant SlipSaveC1::Update()
{
    if (PrfDBconnect() != 0)
        return QVariant(qint16(-1));
    SlipSaveH1& h = H1();
    h.deferNotices = true;
    h.notices.clear();
    h.uniqKey = 0;

    QString step = QStringLiteral("50046");
    bool saved = false;
    try {
        h.connection->BeginTrans();
        m_c2 = std::make_unique<SlipSaveC2>();
        m_c3 = std::make_unique<SlipSaveC3>();
        m_c4 = std::make_unique<SlipSaveC4>();
        m_c5 = std::make_unique<SlipSaveC5>();
        m_c6 = std::make_unique<SlipSaveC6>();

        step = QStringLiteral("50036");
        m_stock = Outside::Factory::Create<SubLinkC2>(kSubLinkC2);
        m_stock->setConnect_obj(h.connection.get());
        step = QStringLiteral("50037");
        m_recept = Outside::Factory::Create<ReceptCustUpdate>(kReceptCustUpdate);
        m_recept->Connection = h.connection.get();
        step = QStringLiteral("50038");
        m_progress = Outside::Factory::Create<WavelliteC1>(kWavelliteC1);
        m_progress->DB_Connection = h.connection.get();
        step = QStringLiteral("50046");
        if (!m_export)
            m_export = Outside::Factory::Create<RhodoniteC1>(kRhodoniteC1);
        m_export->DBConnection = h.connection.get();

        if (runWriter() == 0) {
            // The export switch, read on the save connection (a read of its
            // own would take a connection and, on SQLite, the file's locks
            // once more).
            SysCommon::SysCommonC2 parameters;
            parameters.setConnection(h.connection.get());
            const QString exportXml = parameters.GetSysParm(1060) == 0 ? parameters.NAIYO() : QString();
            if (exportXml != QLatin1String("1") || prf_ExportXML() >= 0) {
                h.connection->CommitTrans();
                saved = true;
            }
        }
    } catch (...) {
        Notice(step, QStringLiteral("SlipSaveLib.更新処理"));
        if (h.connection)
            h.connection->errors().Clear();
    }
    if (saved) {
        // Released once the page is committed (until then another terminal
        // must not take the slip up), before any message waits for the user.
        qint16 unlocked = -3;
        try {
            auto lock = Outside::Factory::Create<SlipLock>(kSlipLock);
            lock->Connection = h.connection.get();
            unlocked = lock->UnlockRecord(QStringLiteral("DENPYO"), h.InqNo);
        } catch (...) {
        }
        if (unlocked == -3)
            Notice(QStringLiteral("50047"), QStringLiteral("SlipSaveLib.SlipSaveC1 LOCK_ED"));
    }
    release();
    ShowNotices();
    return saved ? QVariant() : QVariant(qint16(-1));
}

qint32 SlipSaveC1::runWriter()
{
    const SlipSaveH1& h = H1();
    if (!is(h.SyoriKBN, {"0", "1", "2"})) {
        ReportFailure(QStringLiteral("50046"), QStringLiteral("SlipSaveLib.更新処理"),
                      QStringLiteral("Processing kind %1").arg(h.SyoriKBN));
        return -1;
    }
    qint32 answer = -2;
    if (h.Gyoumu == QLatin1String("01"))
        answer = prf_Gyoumu01();
    else if (h.Gyoumu == QLatin1String("02"))
        answer = prf_Gyoumu02();
    else if (is(h.Gyoumu, {"03", "23"}))
        answer = prf_Gyoumu03();
    else if (is(h.Gyoumu, {"04", "24"}))
        answer = prf_Gyoumu04();
    else if (h.Gyoumu == QLatin1String("05"))
        answer = prf_Gyoumu05();
    else if (h.Gyoumu == QLatin1String("06"))
        answer = prf_Gyoumu06();
    else if (h.Gyoumu == QLatin1String("07"))
        answer = prf_Gyoumu07();
    if (answer == -2) {
        // A business or processing kind with no rows to write is not a save.
        ReportFailure(QStringLiteral("50046"), QStringLiteral("SlipSaveLib.更新処理"),
                      QStringLiteral("Business %1, processing %2").arg(h.Gyoumu, h.SyoriKBN));
        return -1;
    }
    return answer;
}

// A new slip: a new key and, for a sale or an order under automatic
// numbering, the slip number the page keeps.
qint32 SlipSaveC1::newKey(bool drawsInqNo)
{
    SlipSaveH1& h = H1();
    h.uniqKey = m_c6->GetUniqKey();
    if (h.uniqKey == 0)
        return -1;
    if (drawsInqNo && h.InqNoAutoSaiban == QLatin1String("1"))
        h.InqNo = m_c6->GetInqNo(h.InqNo);
    const qint32 check = CHK_Uniq();
    if (check == -1)
        return -1;
    if (check == 1) {
        h.uniqKey = m_c6->GetUniqKey();
        if (h.uniqKey == 0)
            return -1;
    }
    return 0;
}

void SlipSaveC1::numberFromHeader()
{
    SlipSaveH1& h = H1();
    if (h.InqNo.trimmed().isEmpty())
        h.InqNo = Header().INQ_NO;
}

void SlipSaveC1::loadedSlip()
{
    H1().uniqKey = Header().UNIQ_KEY;
    numberFromHeader();
}

qint32 SlipSaveC1::receivableWhenUnpaid(const QString& code)
{
    const SaleTranLib::SaleTranC2& t = Header();
    const Currency unpaid = t.TOTAL_MNY + t.TAX_MNY - t.INTOTAL_MNY;
    if (unpaid.Raw() <= 0)
        return 0;
    return run({[&] { return m_c5->InsRUKAKEH(); }, [&] { return m_c5->InsRUKAKEM(code); }});
}

qint32 SlipSaveC1::CHK_Uniq()
{
    SlipSaveH1& h = H1();
    try {
        Ado::Connection& cn = Cn();
        const QString where = QStringLiteral(" WHERE   TH_SHOP_CD = ") + Lit(h.shopCd) +
                              QStringLiteral(" AND     TH_SHOPSUB_CD = '00'");
        {
            Ado::Recordset rs = cn.Query(QStringLiteral("SELECT TH_UNIQ_KEY FROM RTRANH ") + where +
                                         QStringLiteral(" AND     TH_UNIQ_KEY = ") + LitKey(h.uniqKey));
            if (rs.Eof())
                return 0;
        }
        const qint64 lower = (h.shopCd + QStringLiteral("000000")).toLongLong();
        const qint64 upper = (h.shopCd + QStringLiteral("999999")).toLongLong();
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT MAX(TH_UNIQ_KEY) AS MAX_Uniq FROM RTRANH ") + where +
                                     QStringLiteral(" AND     TH_UNIQ_KEY >= ") + LitInt(lower) +
                                     QStringLiteral(" AND TH_UNIQ_KEY <= ") + LitInt(upper));
        const qint64 max = rs.Eof() ? lower : rs.Fields(0).Value().toLongLong();
        rs.Close();
        // The counter follows the terminal's highest key.
        cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ") + LitInt(max - lower + 1) +
                   QStringLiteral(" WHERE ST_TEIGI_CD = '1'"));
        return 1;
    } catch (...) {
        if (h.connection)
            h.connection->errors().Clear();
        Notice(QStringLiteral("50049"), QStringLiteral("SlipSaveLib.SlipSaveC1 CHK_Uniq"));
        return -1;
    }
}

qint32 SlipSaveC1::prf_ZaikoRenkei(const QString& gyoumu, qint16 torikesi)
{
    const SlipSaveH1& h = H1();
    if (m_stock->ZaikoUpd(h.shopCd, QStringLiteral("00"), h.InqNo, gyoumu, torikesi) == -1) {
        ReportFailure(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.在庫連携"),
                      QStringLiteral("The stock link refused slip %1").arg(h.InqNo));
        return -1;
    }
    return 0;
}

qint32 SlipSaveC1::prf_UketukeKousin()
{
    const SlipSaveH1& h = H1();
    m_recept->InqNo = h.InqNo;
    m_recept->CubsUniqKey = h.CubsUniqKey;
    m_recept->KanaName = h.KanaName;
    m_recept->KanjiName = h.KanjiName;
    bool ok = true;
    // An unset sex is no sex ("0"); a text that is not a number stops the save.
    const int sex = h.Sex.trimmed().isEmpty() ? 0 : h.Sex.trimmed().toInt(&ok);
    if (!ok || sex < -32768 || sex > 32767)
        throw Platform::ComError(Platform::errTypeMismatch, QStringLiteral("Sex \"%1\"").arg(h.Sex),
                                 QStringLiteral("SlipSaveLib.受付更新"));
    m_recept->Sex = static_cast<qint16>(sex);
    m_recept->Age = h.Age;
    m_recept->HomeTelNo = h.HomeTelNo;
    m_recept->RenrakuTelNo = h.RenrakuTelNo;
    if (m_recept->Execute() == 1)
        return 0;
    ReportFailure(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.受付更新"),
                  QStringLiteral("The reception update refused slip %1").arg(h.InqNo));
    return -1;
}

qint32 SlipSaveC1::prf_SintyokuKousin()
{
    const SlipSaveH1& h = H1();
    const SaleTranLib::SaleTranC2& t = Header();
    QString kind;
    if (h.Gyoumu == QLatin1String("01"))
        kind = QStringLiteral("11");
    else if (h.Gyoumu == QLatin1String("02"))
        kind = QStringLiteral("10");
    else if (is(h.Gyoumu, {"03", "23"}))
        kind = QStringLiteral("41");
    else if (is(h.Gyoumu, {"04", "24", "07"}))
        kind = QStringLiteral("14");
    else if (h.Gyoumu == QLatin1String("05"))
        kind = QStringLiteral("12");
    else if (h.Gyoumu == QLatin1String("06"))
        kind = QStringLiteral("13");

    // A new slip is marked "訂 " as a correction is; only a deletion differs.
    QString description = h.SyoriKBN == QLatin1String("2") ? QStringLiteral("削 ") : QStringLiteral("訂 ");
    if (is(h.Gyoumu, {"23", "24"}))
        description += QStringLiteral("他 ");
    if (t.GOODS_KBN == QLatin1String("1"))
        description += QStringLiteral("商品:(メガネ) ");
    else if (t.GOODS_KBN == QLatin1String("2"))
        description += QStringLiteral("商品:(ＣＬ) ");
    else if (t.GOODS_KBN == QLatin1String("3"))
        description += QStringLiteral("商品:(その他) ");
    if (!t.LNS_NAME.isEmpty())
        description += QStringLiteral(",ﾚﾝｽﾞ:(") + t.LNS_NAME + QStringLiteral(") ");
    if (!t.FRM_NAME.isEmpty())
        description += QStringLiteral(",ﾌﾚｰﾑ:(") + t.FRM_NAME + QStringLiteral(") ");
    if (!t.OTH_NAME.isEmpty())
        description += QStringLiteral(",その他:(") + t.OTH_NAME + QStringLiteral(") ");

    const Currency total = t.TOTAL_MNY + t.TAX_MNY;
    const Currency paid = is(h.Gyoumu, {"03", "04", "07"}) ? t.IN_MNY : t.INTOTAL_MNY;
    const QString amounts = QStringLiteral("合計金額:(") + total.ToString() + QStringLiteral(") ") +
                            QStringLiteral(",入金額:(") + paid.ToString() + QStringLiteral(") ") +
                            QStringLiteral(",残高:(") + (total - t.INTOTAL_MNY).ToString() + QStringLiteral(") ");

    const qint32 answer = m_progress->pufn_PUFSCKSV(h.shopCd, h.KanjiName, h.KanaName, lastFour(h.HomeTelNo),
                                                    h.InqNo, kind, description, amounts);
    if (answer == 0)
        return 0;
    if (answer == 1)
        Notice(QStringLiteral("51209"), QStringLiteral("SlipSaveLib.進捗更新"));
    else
        ReportFailure(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.進捗更新"),
                      QStringLiteral("The progress record refused slip %1").arg(h.InqNo));
    return -1;
}

qint32 SlipSaveC1::prf_ExportXML()
{
    const SlipSaveH1& h = H1();
    m_export->Kana_name = h.KanaName;
    m_export->SlipNo = h.InqNo;
    m_export->TranM = h.TranM;
    int kind = 0;
    if (is(h.Gyoumu, {"01", "02"}))
        kind = h.SyoriKBN == QLatin1String("0") ? 2 : h.SyoriKBN == QLatin1String("1") ? 3 : h.SyoriKBN == QLatin1String("2") ? 1 : 0;
    else if (is(h.Gyoumu, {"05", "06"}) && h.SyoriKBN == QLatin1String("0"))
        kind = 1;
    return kind == 0 ? 0 : m_export->puf_ExportXML(kind);
}

// The writers by business kind: each runs its calls in order and stops at
// the first failure. The stock of a slip as saved before is reversed before
// any table is touched, and booked for the slip as it now stands last.

qint32 SlipSaveC1::prf_Gyoumu01()
{
    const SlipSaveH1& h = H1();
    if (h.SyoriKBN == QLatin1String("0"))
        return run({[&] { return newKey(true); }, [&] { return m_c2->InsRINQ(); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return receivableWhenUnpaid(QStringLiteral("01")); }, [&] { return m_c6->UpdUniqKey(); },
                    [&] { return h.InqNoAutoSaiban == QLatin1String("1") ? m_c6->UpdInqNo() : 0; },
                    [&] { return prf_UketukeKousin(); }, [&] { return prf_SintyokuKousin(); },
                    [&] { return prf_ZaikoRenkei(QStringLiteral("01"), 0); }});
    if (h.SyoriKBN == QLatin1String("1"))
        return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(QStringLiteral("01"), 1); },
                    [&] { return m_c2->DelRINQ(); }, [&] { return m_c2->InsRINQ(); }, [&] { return m_c3->DelRTRAN(); },
                    [&] { return m_c3->InsRTRAN(); }, [&] { return m_c5->DelRUKAKE(); },
                    [&] { return receivableWhenUnpaid(QStringLiteral("01")); }, [&] { return prf_UketukeKousin(); },
                    [&] { return prf_SintyokuKousin(); }, [&] { return prf_ZaikoRenkei(QStringLiteral("01"), 0); }});
    return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(QStringLiteral("01"), 1); },
                [&] { return m_c2->DelRINQ(); }, [&] { return m_c3->DelRTRAN(); }, [&] { return m_c5->DelRUKAKE(); },
                [&] { return prf_SintyokuKousin(); }});
}

qint32 SlipSaveC1::prf_Gyoumu02()
{
    const SlipSaveH1& h = H1();
    if (h.SyoriKBN == QLatin1String("0"))
        return run({[&] { return newKey(true); }, [&] { return m_c2->InsRINQ(); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return m_c4->InsRJZANH(); }, [&] { return m_c4->InsRJZANM(QStringLiteral("02")); },
                    [&] { return m_c6->UpdUniqKey(); },
                    [&] { return h.InqNoAutoSaiban == QLatin1String("1") ? m_c6->UpdInqNo() : 0; },
                    [&] { return prf_UketukeKousin(); }, [&] { return prf_SintyokuKousin(); }});
    if (h.SyoriKBN == QLatin1String("1"))
        return run({[&] { loadedSlip(); return 0; }, [&] { return m_c2->DelRINQ(); }, [&] { return m_c2->InsRINQ(); },
                    [&] { return m_c3->DelRTRAN(); }, [&] { return m_c3->InsRTRAN(); }, [&] { return m_c4->DelRJZAN(); },
                    [&] { return m_c4->InsRJZANH(); }, [&] { return m_c4->InsRJZANM(QStringLiteral("02")); },
                    [&] { return prf_UketukeKousin(); }, [&] { return prf_SintyokuKousin(); }});
    return run({[&] { loadedSlip(); return 0; }, [&] { return m_c2->DelRINQ(); }, [&] { return m_c3->DelRTRAN(); },
                [&] { return m_c4->DelRJZAN(); }, [&] { return prf_SintyokuKousin(); }});
}

qint32 SlipSaveC1::prf_Gyoumu03()
{
    const SlipSaveH1& h = H1();
    const QString g = h.Gyoumu;
    // A new delivery tells the order its own code ("23": the order of
    // another shop); a correction or deletion says "03". The stock always
    // gets the slip's own code.
    if (h.SyoriKBN == QLatin1String("0"))
        return run({[&] { return newKey(false); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return m_c4->UpdRJZANH(g, h.SyoriKBN); },
                    [&] { return receivableWhenUnpaid(QStringLiteral("03")); }, [&] { return m_c6->UpdUniqKey(); },
                    [&] { return prf_SintyokuKousin(); }, [&] { return prf_ZaikoRenkei(g, 0); }});
    if (h.SyoriKBN == QLatin1String("1"))
        return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(g, 1); },
                    [&] { return m_c3->DelRTRAN(); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return m_c4->UpdRJZANH(QStringLiteral("03"), h.SyoriKBN); }, [&] { return m_c5->DelRUKAKE(); },
                    [&] { return receivableWhenUnpaid(QStringLiteral("03")); }, [&] { return prf_SintyokuKousin(); },
                    [&] { return prf_ZaikoRenkei(g, 0); }});
    return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(g, 1); }, [&] { return m_c3->DelRTRAN(); },
                [&] { return m_c4->UpdRJZANH(QStringLiteral("03"), h.SyoriKBN); }, [&] { return m_c5->DelRUKAKE(); },
                [&] { return prf_SintyokuKousin(); }});
}

qint32 SlipSaveC1::prf_Gyoumu04()
{
    const SlipSaveH1& h = H1();
    if (h.SyoriKBN != QLatin1String("0"))
        return -2;  // payments are written only as new slips
    return run({[&] { return newKey(false); }, [&] { numberFromHeader(); return 0; }, [&] { return m_c3->InsRTRAN(); },
                [&] { return m_c5->UpdRUKAKEH(h.Gyoumu, h.SyoriKBN); },
                [&] { return m_c5->InsRUKAKEM(QStringLiteral("04")); }, [&] { return m_c6->UpdUniqKey(); },
                [&] { return prf_SintyokuKousin(); }});
}

qint32 SlipSaveC1::prf_Gyoumu05()
{
    const SlipSaveH1& h = H1();
    if (h.SyoriKBN == QLatin1String("0"))
        return run({[&] { return newKey(false); }, [&] { numberFromHeader(); return 0; },
                    [&] { return h.GaitoNasi == QLatin1String("1") ? m_c2->InsRINQ() : 0; },
                    [&] { return m_c3->InsRTRAN(); }, [&] { return m_c5->UpdRUKAKEH(QStringLiteral("05"), h.SyoriKBN); },
                    [&] { return m_c6->UpdUniqKey(); }, [&] { return m_c6->UpdInqNo(); },
                    [&] { return prf_SintyokuKousin(); }, [&] { return prf_ZaikoRenkei(QStringLiteral("05"), 0); }});
    if (h.SyoriKBN == QLatin1String("1"))
        return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(QStringLiteral("05"), 1); },
                    [&] { return m_c3->DelRTRAN(); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return m_c5->UpdRUKAKEH(QStringLiteral("05"), h.SyoriKBN); },
                    [&] { return prf_SintyokuKousin(); }, [&] { return prf_ZaikoRenkei(QStringLiteral("05"), 0); }});
    return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(QStringLiteral("05"), 1); },
                [&] { return m_c3->DelRTRAN(); }, [&] { return m_c5->UpdRUKAKEH(QStringLiteral("05"), h.SyoriKBN); },
                [&] { return prf_SintyokuKousin(); }});
}

qint32 SlipSaveC1::prf_Gyoumu06()
{
    const SlipSaveH1& h = H1();
    if (h.SyoriKBN != QLatin1String("0"))
        return -2;  // cancellations are written only as new slips
    return run({[&] { return newKey(false); }, [&] { numberFromHeader(); return 0; }, [&] { return m_c3->InsRTRAN(); },
                [&] { return m_c4->UpdRJZANH(QStringLiteral("06"), h.SyoriKBN); }, [&] { return m_c6->UpdUniqKey(); },
                [&] { return prf_SintyokuKousin(); }});
}

qint32 SlipSaveC1::prf_Gyoumu07()
{
    const SlipSaveH1& h = H1();
    if (h.SyoriKBN != QLatin1String("0"))
        return -2;  // payments on an order are written only as new slips
    return run({[&] { return newKey(false); }, [&] { numberFromHeader(); return 0; }, [&] { return m_c3->InsRTRAN(); },
                [&] { return m_c4->UpdRJZANH(QStringLiteral("07"), h.SyoriKBN); },
                [&] { return m_c4->InsRJZANM(QStringLiteral("07")); }, [&] { return m_c6->UpdUniqKey(); },
                [&] { return prf_SintyokuKousin(); }});
}

} // namespace SlipSaveLib
