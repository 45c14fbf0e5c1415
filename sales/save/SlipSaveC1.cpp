/*
 * Saves one sales slip, with its stock, reception, progress and export follow-ups, in a single
 * database transaction. The setters fill a request; Update then opens the connection, begins the
 * transaction, builds the table writers and the linked objects around that one connection, and
 * lets the business code and processing kind pick an ordered chain of steps. A step that fails
 * stops its chain, which leaves the transaction uncommitted until release rolls it back. The
 * request and the save context are shared by the writers, so a key or slip number set by an early
 * step is what the later steps see.
 */
#include "SlipSaveC1.h"

#include "SlipSaveH1.h"
#include "SlipSaveLinks.h"

#include "BusinessKind.h"
#include "Conversions.h"
#include "CreateNamed.h"
#include "Settings.h"
#include "SqlValue.h"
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
    // Each step is called when its turn comes, so it reads the key and slip number that earlier
    // steps have stored. Any answer other than 0 comes back as -1; a step's own -2 therefore
    // cannot reach runWriter, where -2 means that no chain was run.
    for (const Step& s : steps)
        if (s() != 0)
            return -1;
    return 0;
}

// The match is exact: blanks are not trimmed and "3" does not match "03", which is why setGyoumu
// brings numbers to their code form first.
bool is(const QString& v, std::initializer_list<const char*> any)
{
    for (const char* a : any)
        if (v == QLatin1String(a))
            return true;
    return false;
}

// "0312345678" gives "5678"; a text of four characters or fewer, the empty one included, is
// returned whole.
QString lastFour(const QString& tel) { return tel.size() <= 4 ? tel : tel.right(4); }

} // namespace

SlipSaveC1::SlipSaveC1()
{
    RegisterStandIns();
    // The terminal code is read once, here. The context then lives as long as this object and is
    // reused by each Update, which has to clear what the save before it left behind.
    m_save = std::make_unique<SaveContext>(Platform::Settings::Common(QStringLiteral("termcd")));
}

SlipSaveC1::~SlipSaveC1() = default;

void SlipSaveC1::setGyoumu(const QString& gyoumu)
{
    // Stored as the code of its number ("1" -> "01"); other text as given.
    const Common::BusinessKind kind = Common::BusinessKind::fromText(gyoumu);
    // The comparisons in runWriter need the stored code form. Text kept as given, such as a
    // negative number, matches no business there and ends the save with notice 50046.
    m_request.gyoumu = kind.isNumber() && kind.number() >= 0 ? Common::BusinessKind::fromNumber(kind.number()).text() : gyoumu;
}
// 0 is a new slip, 1 a correction and 2 a deletion. Any value is stored here; runWriter refuses
// the others.
void SlipSaveC1::setSyoriKBN(qint16 syori) { m_request.syoriKbn = syori; }
void SlipSaveC1::setRecept(const QString& recept) { m_request.recept = recept; }
void SlipSaveC1::setSinkiSairai(qint16 value) { m_request.sinkiSairai = value; }
// The three transaction objects are shared with the caller, not copied, so changes the caller
// makes to them after this call and before Update are part of what is saved.
void SlipSaveC1::setTranH(std::shared_ptr<SaleTranLib::SaleTranC1> tranH) { m_request.tranH = std::move(tranH); }
void SlipSaveC1::setTranM(std::shared_ptr<SaleTranLib::SaleTranC3> tranM) { m_request.tranM = std::move(tranM); }
void SlipSaveC1::setNyukin(std::shared_ptr<SaleTranLib::SaleTranC5> nyukin) { m_request.nyukin = std::move(nyukin); }
void SlipSaveC1::setInqNo(const QString& inqNo) { m_request.inqNo = inqNo; }
void SlipSaveC1::setSlipDate(const QDateTime& date) { m_request.slipDate = date; }
// Just the value 1 turns automatic numbering on; any other number, -1 included, turns it off.
void SlipSaveC1::setInqNoAutoSaiban(qint16 value) { m_request.inqNoAutoSaiban = value == 1; }
void SlipSaveC1::setAiteShopCD(const QString& shop) { m_request.aiteShopCd = shop; }
void SlipSaveC1::setKanaName(const QString& v) { m_request.kanaName = v; }
void SlipSaveC1::setKanjiName(const QString& v) { m_request.kanjiName = v; }
void SlipSaveC1::setHomeTelNo(const QString& v) { m_request.homeTelNo = v; }
void SlipSaveC1::setRenrakuTelNo(const QString& v) { m_request.renrakuTelNo = v; }
void SlipSaveC1::setSex(const QString& v) { m_request.sex = v; }
void SlipSaveC1::setAge(qint16 v) { m_request.age = v; }
void SlipSaveC1::setGaitoNasi(const QString& v) { m_request.gaitoNasi = v; }
void SlipSaveC1::setTaoreTax(const Common::Currency& v) { m_request.taoreTax = v; }
void SlipSaveC1::setTaoreNotTax(const Common::Currency& v) { m_request.taoreNotTax = v; }
void SlipSaveC1::setTaoreFlg(const QString& v) { m_request.taoreFlg = v; }
void SlipSaveC1::setCubsUniqKey(double v)
{
    // 0 is no customer; a value that is no whole number is no key either.
    setCubsUniqKey(v == 0 ? Common::CustomerKey() : Common::CustomerKey::fromDouble(v));
}
void SlipSaveC1::setCubsUniqKey(const Common::CustomerKey& key) { m_request.cubsUniqKey = key; }

// Ask after Update for the number really used: newKey may replace the one that was set, and
// numberFromHeader may fill a blank one.
QString SlipSaveC1::InqNo() const { return m_request.inqNo; }
// Empty from the start of a save until newKey draws a key or loadedSlip takes over the one in the
// header.
Common::SlipKey SlipSaveC1::UniqKey() const { return m_save->uniqKey; }

// Opens the save's connection with the connection string chosen by the area setting: "1" takes
// DBPARMC, any other value DBPARMS. Answers 0, or -1 after a notice. Update starts deferring
// notices only after this has succeeded, since its early return does not reach ShowNotices.
qint32 SlipSaveC1::PrfDBconnect()
{
    try {
        const QString cs = Platform::Settings::Common(QStringLiteral("area")) == QLatin1String("1")
                               ? Platform::Settings::Common(QStringLiteral("DBPARMC"))
                               : Platform::Settings::Common(QStringLiteral("DBPARMS"));
        auto cn = std::make_unique<Ado::Connection>();
        cn->Open(cs);
        // Handed over only once Open has succeeded, so the context does not hold a connection that
        // failed to open.
        m_save->connection = std::move(cn);
        return 0;
    } catch (const Platform::ComError&) {
        m_save->connection.reset();
        m_save->Notice(QStringLiteral("11004"), QStringLiteral("SlipSaveLib.SlipSaveC1 PrfDBconnect"));
        return -1;
    }
}

// Releases the record lock of a slip outside a save; unlike the unlocking in Update, it hands the
// lock object no connection. An exception of any type is turned into -3, the same answer as a
// refused unlock, and both give notice 50048. Other answers go back to the caller unchanged.
qint16 SlipSaveC1::LOCK_ED(const QString& denpyoNo)
{
    qint16 answer = -3;
    try {
        answer = Outside::CreateNamed<SlipLock>(kSlipLock)->UnlockRecord(QStringLiteral("DENPYO"), denpyoNo);
    } catch (...) {
        answer = -3;
    }
    if (answer == -3) {
        m_save->Notice(QStringLiteral("50048"), QStringLiteral("SlipSaveLib.SlipSaveC1 LOCK_ED"));
        return -3;
    }
    return answer;
}

// Ends a save whatever state it reached: after a commit, after a failed step, or with just some of
// the objects built. Objects that were given the raw connection pointer are let go first and the
// connection itself last, so none of them is left pointing at a destroyed connection.
void SlipSaveC1::release()
{
    SaveContext& h = *m_save;
    m_stock.reset();
    m_recept.reset();
    m_progress.reset();
    // The export object is kept for the next save, so its pointer is cleared instead; the next
    // Update sets it again.
    if (m_export)
        m_export->DBConnection = nullptr;
    m_c2.reset();
    m_c3.reset();
    m_c4.reset();
    m_c5.reset();
    m_c6.reset();
    if (h.connection) {
        // After a commit no transaction is open and this is passed over. In any other case the
        // rows written so far are taken back here; this is the one place that rolls back.
        if (h.connection->InTransaction()) {
            // Errors while rolling back or closing are swallowed so that the remaining clean-up
            // still runs and the save's own notices are what the user gets.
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

// Runs the whole save. An empty QVariant means saved, a qint16 of -1 means not saved with the
// cause given as a notice, and an exception means that the transaction or the table writers could
// not be started. The setters must have been called before.
QVariant SlipSaveC1::Update()
{
    if (PrfDBconnect() != 0)
        return QVariant(qint16(-1));
    SaveContext& h = *m_save;
    // From here on notices are collected and not shown, because a message box waiting for the user
    // would hold the transaction open. Notices, sent rows and key of an earlier save on this
    // object are dropped as well.
    h.deferNotices = true;
    h.notices.clear();
    h.sentRows.clear();
    h.sentFailureShown = false;
    h.uniqKey = {};

    // The transaction's start (which may wait, on SQLite for another
    // program's write, up to the command time-out) and the table writers:
    // a failure here goes to the caller as an error, with nothing begun.
    try {
        h.connection->BeginTrans();
        m_c2 = std::make_unique<SlipSaveC2>(m_request, h);
        m_c3 = std::make_unique<SlipSaveC3>(m_request, h);
        m_c4 = std::make_unique<SlipSaveC4>(m_request, h);
        m_c5 = std::make_unique<SlipSaveC5>(m_request, h);
        m_c6 = std::make_unique<SlipSaveC6>(m_request, h);
    } catch (...) {
        // The caller gets the error itself, so the collected notices are discarded to avoid
        // telling it twice.
        release();
        h.notices.clear();
        throw;
    }

    // Holds the notice number for whatever is under way; the catch below reports it. If the
    // reception object cannot be created, for instance, the user sees 50037, while a throw inside
    // a writer or the export gives 50046.
    QString step = QStringLiteral("50046");
    bool saved = false;
    try {
        step = QStringLiteral("50036");
        m_stock = Outside::CreateNamed<SubLinkC2>(kSubLinkC2);
        // The linked objects are given the connection on which the transaction was begun, so that
        // their work stands or falls with the slip's rows.
        m_stock->setConnect_obj(h.connection.get());
        step = QStringLiteral("50037");
        m_recept = Outside::CreateNamed<ReceptCustUpdate>(kReceptCustUpdate);
        m_recept->Connection = h.connection.get();
        step = QStringLiteral("50038");
        m_progress = Outside::CreateNamed<WavelliteC1>(kWavelliteC1);
        m_progress->DB_Connection = h.connection.get();
        step = QStringLiteral("50046");
        // Created at the first save and reused afterwards, unlike the three links above, which are
        // made anew for each save.
        if (!m_export)
            m_export = Outside::CreateNamed<Outside::RhodoniteC1>(kRhodoniteC1);
        m_export->DBConnection = h.connection.get();

        if (runWriter() == 0) {
            // The rows sent without waiting answer before anything else runs.
            h.connection->Settle();
            // The export switch, from the system parameters created by their
            // name for this one question (one that cannot be made ends the
            // save as any failure of this step does), read on the save
            // connection: a read of its own would take a connection and, on
            // SQLite, the file's locks once more.
            QString exportXml;
            {
                auto parameters = Outside::CreateNamed<SysCommon::SysCommonC2>(kSysCommonC2);
                parameters->setConnection(h.connection.get());
                // Any answer other than 0 leaves the switch empty, which counts as no export and
                // lets the save go on to its commit.
                if (parameters->GetSysParmOrRaise(1060) == 0)
                    exportXml = parameters->NAIYO();
            }
            // The export comes before the commit so that a negative answer can still undo the
            // slip. An answer of 0, which prf_ExportXML also gives when there is nothing to
            // export, lets the commit go ahead.
            if (exportXml != QLatin1String("1") || prf_ExportXML() >= 0) {
                h.connection->CommitTrans();
                // Set after CommitTrans has returned: if the commit throws, the catch below runs
                // and the save counts as failed.
                saved = true;
            }
        }
    } catch (...) {
        h.Notice(step, QStringLiteral("SlipSaveLib.更新処理"));
        if (h.connection)
            h.connection->errors().Clear();
    }
    if (saved) {
        // Released once the page is committed (until then another terminal
        // must not take the slip up), before any message waits for the user.
        qint16 unlocked = -3;
        // The slip is already committed, so a failed unlock changes nothing in the result: it adds
        // notice 50047 and Update still answers success.
        try {
            auto lock = Outside::CreateNamed<SlipLock>(kSlipLock);
            lock->Connection = h.connection.get();
            unlocked = lock->UnlockRecord(QStringLiteral("DENPYO"), m_request.inqNo);
        } catch (...) {
        }
        if (unlocked == -3)
            h.Notice(QStringLiteral("50047"), QStringLiteral("SlipSaveLib.SlipSaveC1 LOCK_ED"));
    }
    // Must come before ShowNotices: it rolls back a failed save, closes the connection and ends
    // the deferring of notices, so nothing is held in the database while the user reads the
    // messages.
    release();
    h.ShowNotices();
    return saved ? QVariant() : QVariant(qint16(-1));
}

// Picks the chain for the business code and answers 0 when all its steps succeeded, otherwise -1.
// Codes "23" and "24" share the chains of "03" and "04".
qint32 SlipSaveC1::runWriter()
{
    const SlipSaveRequest& h = m_request;
    if (h.syoriKbn < 0 || h.syoriKbn > 2) {
        m_save->Notice(QStringLiteral("50046"), QStringLiteral("SlipSaveLib.更新処理"));
        return -1;
    }
    // Stays -2 for a code not listed below, such as "08". The chains answer -2 themselves for a
    // processing kind they do not write: code "04" with kind 1 gives -2, then notice 50046 and -1.
    // A plain -1 passes through without a further notice here.
    qint32 answer = -2;
    if (h.gyoumu == QLatin1String("01"))
        answer = prf_Gyoumu01();
    else if (h.gyoumu == QLatin1String("02"))
        answer = prf_Gyoumu02();
    else if (is(h.gyoumu, {"03", "23"}))
        answer = prf_Gyoumu03();
    else if (is(h.gyoumu, {"04", "24"}))
        answer = prf_Gyoumu04();
    else if (h.gyoumu == QLatin1String("05"))
        answer = prf_Gyoumu05();
    else if (h.gyoumu == QLatin1String("06"))
        answer = prf_Gyoumu06();
    else if (h.gyoumu == QLatin1String("07"))
        answer = prf_Gyoumu07();
    if (answer == -2) {
        // A business or processing kind with no rows to write is not a save.
        m_save->Notice(QStringLiteral("50046"), QStringLiteral("SlipSaveLib.更新処理"));
        return -1;
    }
    return answer;
}

// A new slip: a new key and, for a sale or an order under automatic
// numbering, the slip number the page keeps.
qint32 SlipSaveC1::newKey(bool drawsInqNo)
{
    SaveContext& save = *m_save;
    // The key goes straight into the context because CHK_Uniq reads it there.
    save.uniqKey = m_c6->GetUniqKey();
    if (!IsKey(save.uniqKey))
        return -1;
    // Deliveries, payments and the other follow-up slips pass false and keep the number of the
    // slip they belong to, even when automatic numbering is on.
    if (drawsInqNo && m_request.inqNoAutoSaiban)
        m_request.inqNo = m_c6->GetInqNo(m_request.inqNo);
    const qint32 check = CHK_Uniq();
    if (check == -1)
        return -1;
    // 1 means that the key was taken and the counter has been moved on, so one more key is drawn
    // from the corrected counter. 0 means that the first key was free.
    if (check == 1) {
        save.uniqKey = m_c6->GetUniqKey();
        if (!IsKey(save.uniqKey))
            return -1;
    }
    return 0;
}

// A number already in the request wins; one that is empty or all blanks is replaced by the
// header's. It has to run before steps that pass the slip number on, such as the progress update,
// and before Update unlocks the slip by it.
void SlipSaveC1::numberFromHeader()
{
    if (m_request.inqNo.trimmed().isEmpty())
        m_request.inqNo = Header(m_request).INQ_NO;
}

// First step of the correction and deletion chains: Update has emptied the key, and the steps that
// follow must work on the key the slip was saved under, not on a new one.
void SlipSaveC1::loadedSlip()
{
    m_save->uniqKey = Header(m_request).UNIQ_KEY;
    numberFromHeader();
}

// Writes the receivable header and then its lines, but only while something is still owed. With a
// total of 10000, tax of 1000 and 4000 paid in all, 7000 is open and both are written; with 11000
// or more paid the answer is 0 and nothing is written, which counts as success.
qint32 SlipSaveC1::receivableWhenUnpaid(const QString& code)
{
    const SaleTranLib::SaleTranC2& t = Header(m_request);
    const Currency unpaid = t.TOTAL_MNY + t.TAX_MNY - t.INTOTAL_MNY;
    if (unpaid.Raw() <= 0)
        return 0;
    return run({[&] { return m_c5->InsRUKAKEH(); }, [&] { return m_c5->InsRUKAKEM(code); }});
}

// Checks the key just drawn against the saved slips. Answers 0 when it is free, 1 when it was
// taken and the counter in RSYSTEM has been moved on, and -1 after notice 50049. The counter is
// changed on the save's connection, so a rollback takes that change back too.
qint32 SlipSaveC1::CHK_Uniq()
{
    SaveContext& h = *m_save;
    try {
        Ado::Connection& cn = h.Cn();
        const QString shop = QStringLiteral(" WHERE   TH_SHOP_CD = ") + Lit(h.shopCd);
        {
            // Looks under sub-code '00', where the search for the highest key further down covers
            // every sub-code of the terminal. The block ends this recordset before the next query
            // is sent.
            Ado::Recordset rs = cn.Query(QStringLiteral("SELECT TH_UNIQ_KEY FROM RTRANH ") + shop +
                                         QStringLiteral(" AND     TH_SHOPSUB_CD = '00'") +
                                         QStringLiteral(" AND     TH_UNIQ_KEY = ") + Ado::Sql::Key(h.uniqKey));
            if (rs.Eof())
                return 0;
        }
        // The terminal's keys: counter 000000 to 999999 after its code, under
        // any sub-code (a key is the terminal's once, whatever sub-code
        // holds it).
        const SlipKey lower(SlipKey::fromText(h.shopCd + QStringLiteral("000000")).value());
        const SlipKey upper(SlipKey::fromText(h.shopCd + QStringLiteral("999999")).value());
        Ado::Recordset rs = cn.Query(QStringLiteral("SELECT MAX(TH_UNIQ_KEY) AS MAX_Uniq FROM RTRANH ") + shop +
                                     QStringLiteral(" AND     TH_UNIQ_KEY >= ") + Ado::Sql::Key(lower) +
                                     QStringLiteral(" AND TH_UNIQ_KEY <= ") + Ado::Sql::Key(upper));
        const SlipKey max = rs.Eof() ? lower : SlipKey(ReadKey(rs.Fields(0).Value()).value());
        // Closed before the update, so that no read is still open on the connection when the
        // counter is written.
        rs.Close();
        // The counter follows the terminal's highest key.
        cn.Execute(QStringLiteral("UPDATE RSYSTEM SET ST_NEW_UNIQ_KEY = ") + LitInt(max.value() - lower.value() + 1) +
                   QStringLiteral(" WHERE ST_TEIGI_CD = '1'"));
        return 1;
    } catch (...) {
        if (h.connection)
            h.connection->errors().Clear();
        h.Notice(QStringLiteral("50049"), QStringLiteral("SlipSaveLib.SlipSaveC1 CHK_Uniq"));
        return -1;
    }
}

// Moves the stock for the slip number in the request: torikesi 0 books it, 1 reverses what was
// booked before. Rows sent without waiting must have answered first, hence the Settle; if that
// fails, the stock is not touched. An answer of -1 from the link is the failure; other answers
// count as done.
qint32 SlipSaveC1::prf_ZaikoRenkei(const QString& gyoumu, qint16 torikesi)
{
    if (!m_save->Settle(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.在庫連携")))
        return -1;
    const QString& inqNo = m_request.inqNo;
    // The stock link shows its own cause first; this box names the save's
    // step that stopped.
    if (m_stock->ZaikoUpd(m_save->shopCd, QStringLiteral("00"), inqNo, gyoumu, torikesi) == -1) {
        m_save->ReportUnraised(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.在庫連携"));
        return -1;
    }
    return 0;
}

// Passes the customer's details to the reception record. Rows still on their way are settled
// first, as for the stock. Here 1 is the answer that means success, and anything else stops the
// save.
qint32 SlipSaveC1::prf_UketukeKousin()
{
    if (!m_save->Settle(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.受付更新")))
        return -1;
    const SlipSaveRequest& h = m_request;
    m_recept->InqNo = h.inqNo;
    m_recept->CubsUniqKey = h.cubsUniqKey;
    m_recept->KanaName = h.kanaName;
    m_recept->KanjiName = h.kanjiName;
    // The sex code as the runtime converts text to a 16-bit number: a text
    // that is no number (the empty text included) stops the save.
    m_recept->Sex = Common::CInt(h.sex);
    m_recept->Age = h.age;
    m_recept->HomeTelNo = h.homeTelNo;
    m_recept->RenrakuTelNo = h.renrakuTelNo;
    // The fields above must all be set by now, since Execute takes no arguments.
    if (m_recept->Execute() == 1)
        return 0;
    m_save->ReportUnraised(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.受付更新"));
    return -1;
}

// Writes the progress entry: a kind derived from the business code, a text describing the goods,
// and the amounts. It runs after the slip number is final, because the entry carries that number.
qint32 SlipSaveC1::prf_SintyokuKousin()
{
    if (!m_save->Settle(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.進捗更新")))
        return -1;
    const SlipSaveRequest& h = m_request;
    const SaleTranLib::SaleTranC2& t = Header(h);
    // Several businesses share a kind: "04", "24" and "07" all become "14". runWriter lets through
    // only codes listed here, so the kind is filled whenever a chain calls this.
    QString kind;
    if (h.gyoumu == QLatin1String("01"))
        kind = QStringLiteral("11");
    else if (h.gyoumu == QLatin1String("02"))
        kind = QStringLiteral("10");
    else if (is(h.gyoumu, {"03", "23"}))
        kind = QStringLiteral("41");
    else if (is(h.gyoumu, {"04", "24", "07"}))
        kind = QStringLiteral("14");
    else if (h.gyoumu == QLatin1String("05"))
        kind = QStringLiteral("12");
    else if (h.gyoumu == QLatin1String("06"))
        kind = QStringLiteral("13");

    // A new slip is marked "訂 " as a correction is; only a deletion differs.
    QString description = h.syoriKbn == 2 ? QStringLiteral("削 ") : QStringLiteral("訂 ");
    if (is(h.gyoumu, {"23", "24"}))
        description += QStringLiteral("他 ");
    // Parts without content are left out. A new slip with goods kind "1" and lens name ABC gives
    // "訂 商品:(メガネ) ,ﾚﾝｽﾞ:(ABC) "; another goods kind adds no goods part.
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
    // For "03", "04" and "07" the payment shown is the one made with this slip, while the balance
    // is still reckoned from everything paid. With 11000 due, 5000 paid in all and 2000 of it now,
    // a "04" entry shows 11000, 2000 and 6000.
    const Currency paid = is(h.gyoumu, {"03", "04", "07"}) ? t.IN_MNY : t.INTOTAL_MNY;
    const QString amounts = QStringLiteral("合計金額:(") + total.ToString() + QStringLiteral(") ") +
                            QStringLiteral(",入金額:(") + paid.ToString() + QStringLiteral(") ") +
                            QStringLiteral(",残高:(") + (total - t.INTOTAL_MNY).ToString() + QStringLiteral(") ");

    const qint32 answer = m_progress->pufn_PUFSCKSV(m_save->shopCd, h.kanjiName, h.kanaName, lastFour(h.homeTelNo),
                                                    h.inqNo, kind, description, amounts);
    if (answer == 0)
        return 0;
    // 1 has a notice number of its own, 51209; every other failure is reported as 11015. Both stop
    // the save.
    if (answer == 1)
        m_save->Notice(QStringLiteral("51209"), QStringLiteral("SlipSaveLib.進捗更新"));
    else
        m_save->ReportUnraised(QStringLiteral("11015"), QStringLiteral("SlipSaveLib.進捗更新"));
    return -1;
}

// Hands the slip to the exporter and returns its answer, or 0 without calling it when this
// business and processing kind is not exported. A negative answer makes Update roll the save back.
qint32 SlipSaveC1::prf_ExportXML()
{
    const SlipSaveRequest& h = m_request;
    m_export->Kana_name = h.kanaName;
    m_export->SlipNo = h.inqNo;
    // The slip's lines go to an exporter that takes them.
    if (auto* slipExport = dynamic_cast<RhodoniteC1*>(m_export.get()))
        slipExport->TranM = h.tranM;
    int kind = 0;
    // For "01" and "02" a new slip gives 2, a correction 3 and a deletion 1. A new "05" or "06"
    // slip also goes out as 1; its corrections and deletions, and the other businesses, stay at 0.
    if (is(h.gyoumu, {"01", "02"}))
        kind = h.syoriKbn == 0 ? 2 : h.syoriKbn == 1 ? 3 : h.syoriKbn == 2 ? 1 : 0;
    else if (is(h.gyoumu, {"05", "06"}) && h.syoriKbn == 0)
        kind = 1;
    return kind == 0 ? 0 : m_export->puf_ExportXML(kind);
}

// The writers by business kind: each runs its calls in order and stops at
// the first failure. The stock of a slip as saved before is reversed before
// any table is touched, and booked for the slip as it now stands last.

qint32 SlipSaveC1::prf_Gyoumu01()
{
    const SlipSaveRequest& h = m_request;
    // The key and number must be drawn before the inserts that carry them. The lambdas read the
    // request by reference, so they see the number newKey has put there. UpdInqNo is called only
    // if the number was drawn automatically.
    if (h.syoriKbn == 0)
        return run({[&] { return newKey(true); }, [&] { return m_c2->InsRINQ(); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return receivableWhenUnpaid(QStringLiteral("01")); }, [&] { return m_c6->UpdUniqKey(); },
                    [&] { return h.inqNoAutoSaiban ? m_c6->UpdInqNo() : 0; },
                    [&] { return prf_UketukeKousin(); }, [&] { return prf_SintyokuKousin(); },
                    [&] { return prf_ZaikoRenkei(QStringLiteral("01"), 0); }});
    // Rows are deleted and inserted anew, not changed in place. The receivable is removed without
    // condition and comes back only if an amount is still open, so a slip that the correction
    // makes fully paid ends up with none.
    if (h.syoriKbn == 1)
        return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(QStringLiteral("01"), 1); },
                    [&] { return m_c2->DelRINQ(); }, [&] { return m_c2->InsRINQ(); }, [&] { return m_c3->DelRTRAN(); },
                    [&] { return m_c3->InsRTRAN(); }, [&] { return m_c5->DelRUKAKE(); },
                    [&] { return receivableWhenUnpaid(QStringLiteral("01")); }, [&] { return prf_UketukeKousin(); },
                    [&] { return prf_SintyokuKousin(); }, [&] { return prf_ZaikoRenkei(QStringLiteral("01"), 0); }});
    // runWriter has already refused kinds other than 0 to 2, so what is left is the deletion. It
    // reverses the stock without booking it again and leaves the reception record alone.
    return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(QStringLiteral("01"), 1); },
                [&] { return m_c2->DelRINQ(); }, [&] { return m_c3->DelRTRAN(); }, [&] { return m_c5->DelRUKAKE(); },
                [&] { return prf_SintyokuKousin(); }});
}

// Same pattern as business "01", but with the RJZAN rows in place of the receivable and without
// any stock step, so there is nothing to reverse before a correction or deletion.
qint32 SlipSaveC1::prf_Gyoumu02()
{
    const SlipSaveRequest& h = m_request;
    if (h.syoriKbn == 0)
        return run({[&] { return newKey(true); }, [&] { return m_c2->InsRINQ(); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return m_c4->InsRJZANH(); }, [&] { return m_c4->InsRJZANM(QStringLiteral("02")); },
                    [&] { return m_c6->UpdUniqKey(); },
                    [&] { return h.inqNoAutoSaiban ? m_c6->UpdInqNo() : 0; },
                    [&] { return prf_UketukeKousin(); }, [&] { return prf_SintyokuKousin(); }});
    // The RJZAN rows are rebuilt along with the others: one delete call, then header and lines
    // inserted again.
    if (h.syoriKbn == 1)
        return run({[&] { loadedSlip(); return 0; }, [&] { return m_c2->DelRINQ(); }, [&] { return m_c2->InsRINQ(); },
                    [&] { return m_c3->DelRTRAN(); }, [&] { return m_c3->InsRTRAN(); }, [&] { return m_c4->DelRJZAN(); },
                    [&] { return m_c4->InsRJZANH(); }, [&] { return m_c4->InsRJZANM(QStringLiteral("02")); },
                    [&] { return prf_UketukeKousin(); }, [&] { return prf_SintyokuKousin(); }});
    return run({[&] { loadedSlip(); return 0; }, [&] { return m_c2->DelRINQ(); }, [&] { return m_c3->DelRTRAN(); },
                [&] { return m_c4->DelRJZAN(); }, [&] { return prf_SintyokuKousin(); }});
}

qint32 SlipSaveC1::prf_Gyoumu03()
{
    const SlipSaveRequest& h = m_request;
    const QString g = h.gyoumu;
    // A new delivery tells the order its own code ("23": the order of
    // another shop); a correction or deletion says "03". The stock always
    // gets the slip's own code.
    if (h.syoriKbn == 0)
        return run({[&] { return newKey(false); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return m_c4->UpdRJZANH(g, h.syoriKbn); },
                    [&] { return receivableWhenUnpaid(QStringLiteral("03")); }, [&] { return m_c6->UpdUniqKey(); },
                    [&] { return prf_SintyokuKousin(); }, [&] { return prf_ZaikoRenkei(g, 0); }});
    // The reversal needs the stock as the old slip left it and therefore comes before the rows are
    // replaced; the new booking comes last, so a failure in between leaves it undone.
    if (h.syoriKbn == 1)
        return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(g, 1); },
                    [&] { return m_c3->DelRTRAN(); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return m_c4->UpdRJZANH(QStringLiteral("03"), h.syoriKbn); }, [&] { return m_c5->DelRUKAKE(); },
                    [&] { return receivableWhenUnpaid(QStringLiteral("03")); }, [&] { return prf_SintyokuKousin(); },
                    [&] { return prf_ZaikoRenkei(g, 0); }});
    return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(g, 1); }, [&] { return m_c3->DelRTRAN(); },
                [&] { return m_c4->UpdRJZANH(QStringLiteral("03"), h.syoriKbn); }, [&] { return m_c5->DelRUKAKE(); },
                [&] { return prf_SintyokuKousin(); }});
}

// The -2 for a correction or deletion is given before any step has run; runWriter turns it into
// notice 50046. For a slip with code "24", UpdRUKAKEH gets "24", while the receivable line is
// written under "04".
qint32 SlipSaveC1::prf_Gyoumu04()
{
    const SlipSaveRequest& h = m_request;
    if (h.syoriKbn != 0)
        return -2;  // payments are written only as new slips
    return run({[&] { return newKey(false); }, [&] { numberFromHeader(); return 0; }, [&] { return m_c3->InsRTRAN(); },
                [&] { return m_c5->UpdRUKAKEH(h.gyoumu, h.syoriKbn); },
                [&] { return m_c5->InsRUKAKEM(QStringLiteral("04")); }, [&] { return m_c6->UpdUniqKey(); },
                [&] { return prf_SintyokuKousin(); }});
}

qint32 SlipSaveC1::prf_Gyoumu05()
{
    const SlipSaveRequest& h = m_request;
    // The RINQ row is written only when gaitoNasi is "1"; otherwise that step answers 0 and is
    // passed over. UpdInqNo runs here whether or not automatic numbering is on, unlike in "01" and
    // "02".
    if (h.syoriKbn == 0)
        return run({[&] { return newKey(false); }, [&] { numberFromHeader(); return 0; },
                    [&] { return h.gaitoNasi == QLatin1String("1") ? m_c2->InsRINQ() : 0; },
                    [&] { return m_c3->InsRTRAN(); }, [&] { return m_c5->UpdRUKAKEH(QStringLiteral("05"), h.syoriKbn); },
                    [&] { return m_c6->UpdUniqKey(); }, [&] { return m_c6->UpdInqNo(); },
                    [&] { return prf_SintyokuKousin(); }, [&] { return prf_ZaikoRenkei(QStringLiteral("05"), 0); }});
    // The receivable is adjusted through UpdRUKAKEH with the processing kind, not deleted and
    // rebuilt as in "01" and "03", and the RINQ row is left as it is.
    if (h.syoriKbn == 1)
        return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(QStringLiteral("05"), 1); },
                    [&] { return m_c3->DelRTRAN(); }, [&] { return m_c3->InsRTRAN(); },
                    [&] { return m_c5->UpdRUKAKEH(QStringLiteral("05"), h.syoriKbn); },
                    [&] { return prf_SintyokuKousin(); }, [&] { return prf_ZaikoRenkei(QStringLiteral("05"), 0); }});
    return run({[&] { loadedSlip(); return 0; }, [&] { return prf_ZaikoRenkei(QStringLiteral("05"), 1); },
                [&] { return m_c3->DelRTRAN(); }, [&] { return m_c5->UpdRUKAKEH(QStringLiteral("05"), h.syoriKbn); },
                [&] { return prf_SintyokuKousin(); }});
}

// Updates the order header through UpdRJZANH and moves no stock. The slip number is taken from the
// header if blank, since no new one is drawn.
qint32 SlipSaveC1::prf_Gyoumu06()
{
    const SlipSaveRequest& h = m_request;
    if (h.syoriKbn != 0)
        return -2;  // cancellations are written only as new slips
    return run({[&] { return newKey(false); }, [&] { numberFromHeader(); return 0; }, [&] { return m_c3->InsRTRAN(); },
                [&] { return m_c4->UpdRJZANH(QStringLiteral("06"), h.syoriKbn); }, [&] { return m_c6->UpdUniqKey(); },
                [&] { return prf_SintyokuKousin(); }});
}

// Like "06", but the payment also adds an RJZANM line under "07", after the header has been
// updated.
qint32 SlipSaveC1::prf_Gyoumu07()
{
    const SlipSaveRequest& h = m_request;
    if (h.syoriKbn != 0)
        return -2;  // payments on an order are written only as new slips
    return run({[&] { return newKey(false); }, [&] { numberFromHeader(); return 0; }, [&] { return m_c3->InsRTRAN(); },
                [&] { return m_c4->UpdRJZANH(QStringLiteral("07"), h.syoriKbn); },
                [&] { return m_c4->InsRJZANM(QStringLiteral("07")); }, [&] { return m_c6->UpdUniqKey(); },
                [&] { return prf_SintyokuKousin(); }});
}

} // namespace SlipSaveLib
