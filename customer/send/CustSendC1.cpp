/*
 * Sends a shop's queued customers, its management row and its campaign counters to head office.
 * DailySend counts the queue in CMENTE_T, offers the management row, works through the queue
 * customer by customer and then turns to the campaigns, which are skipped once the customers have
 * failed. Each customer and each campaign runs in a pair of transactions, one per database, so
 * units finished before a failure stay sent. For these units head office commits before the shop's
 * sent flags do: a stop between the two means sending again, not losing data.
 */
#include "CustSendC1.h"

#include "CustSendC0.h"
#include "CustSendC3.h"
#include "Exchange.h"
#include "CreateNamed.h"
#include "Settings.h"
#include "SqlValue.h"
#include "Transfer.h"

#include <QHash>
#include <QScopeGuard>

namespace CustSendLib {

using namespace Internal;

struct CustSendC1::Private {
    SysCommon::SysCommonC1 msg;
    std::unique_ptr<SysCommon::SysCommonC2> parms;
    std::unique_ptr<CustSendC0> settings;
    std::unique_ptr<CustSendC3> pictures;
    Ado::Connection storeW;   // every write at the shop, the per-customer transactions
    Ado::Connection storeR;   // the queue cursor and the reads of the rows sent
    Ado::Connection honbu;    // every procedure call and write at head office
    long connectStatus = -1;
    bool hocho = false;
    QHash<QString, ProcCall> calls;   // per table, made on first use
    // Prepared in prfSendCEvent on first use and kept for later campaigns and runs, so the column
    // count found then fixes the number of parameters.
    ProcCall counterCall, numberCall;
    Label* count = nullptr;
    Label* stats = nullptr;
    long sent = 0;
    long total = 0;
    // Tells DailySend which failure caption to show: 2 while customers are being sent, 3 once the
    // campaigns have failed.
    int state = 0;
    bool running = false;
    StepProbe probe;

    void step(const char* name)
    {
        if (probe)
            probe(name);
    }

    void report(const QString& code, const QString& source, const Platform::ComError* e)
    {
        if (e)
            msg.setErrObject(*e);
        ReportFailure(msg, code, source, &honbu, &storeW);
    }

    void rollbackBoth()
    {
        // Head office first, then the shop; a connection that lost its
        // transaction is left as it is.
        for (Ado::Connection* cn : {&honbu, &storeW}) {
            // The try sits inside the loop so that a rollback failing at head office still lets
            // the shop's rollback run.
            try {
                if (cn->InTransaction())
                    cn->RollbackTrans();
            } catch (const Platform::ComError&) {
            }
        }
    }

    QString store() const { return Ado::Sql::Text(settings->StoreCD()); }

    long getSendAllCnt();
    long prfUpdateCMANAGE();
    long prfSendAll();
    long sendTable(const CustomerTable& t, Common::CustomerKey key);
    long prfSendMenteTRN(Common::CustomerKey key);
    long prfUpdateMenteTRN(Common::CustomerKey key);
    long prfSendCEvent();
};

// The parameters are built first because the settings and the picture sender both take them. The
// status becomes 0 only after all three connections are open; a ComError on the way is reported
// and leaves it at -1, with the members built so far still in place.
CustSendC1::CustSendC1() : d(std::make_unique<Private>())
{
    ShopSchema::RegisterExchangeProcedures();
    try {
        d->parms = std::make_unique<SysCommon::SysCommonC2>(Platform::Settings::Common(QStringLiteral("DBPARMC")));
        d->settings = std::make_unique<CustSendC0>(*d->parms);
        d->pictures = std::make_unique<CustSendC3>(*d->parms);
        OpenExchange(d->storeW, QStringLiteral("DBPARMC"));
        OpenExchange(d->storeR, QStringLiteral("DBPARMC"));
        OpenExchange(d->honbu, QStringLiteral("DBPARMS"));
        d->connectStatus = 0;
        d->hocho = SysParmIs(*d->parms, 1150, QStringLiteral("1"));
    } catch (const Platform::ComError& e) {
        d->report(QStringLiteral("11035"), QStringLiteral("CustSendC1.Class_Initialize"), &e);
        d->connectStatus = -1;
    }
}

CustSendC1::~CustSendC1() = default;

void CustSendC1::setSend_Count(Label* label) { d->count = label; }
void CustSendC1::setSend_Stats(Label* label) { d->stats = label; }
long CustSendC1::Connect_Status() const { return d->connectStatus; }
// Valid only when the settings were built, which a Connect_Status of 0 guarantees.
const CustSendC0& CustSendC1::Settings() const { return *d->settings; }
void CustSendC1::setStepProbe(StepProbe probe) { d->probe = std::move(probe); }

qint16 CustSendC1::DailySend()
{
    // A call that arrives while a send is under way is turned away with -1 and changes nothing, as
    // is one made when the constructor never got as far as the settings.
    if (d->running || !d->settings)
        return -1;
    d->running = true;
    // Clears the mark on every way out, including an exception, so that a failed send does not
    // block the next one.
    const auto done = qScopeGuard([this] { d->running = false; });

    d->sent = 0;
    d->total = d->getSendAllCnt();
    // Runs even when no customer is queued, so a raised unique key can still reach head office.
    // Its result does not stop the send.
    d->prfUpdateCMANAGE();
    bool failed = false;
    if (d->total == 0) {
        SetCaption(d->count, EmptyCountText());
    } else {
        SetCaption(d->stats, QStringLiteral("顧客情報 送信中！！"));
        d->state = 2;
        failed = d->prfSendAll() != 0;
    }
    // Reached with an empty queue as well, since campaigns wait on their own flag and not on
    // CMENTE_T. When customers failed, the test on failed keeps prfSendCEvent from running.
    if (!failed && d->prfSendCEvent() != 0) {
        d->state = 3;
        failed = true;
    }
    if (!failed) {
        SetCaption(d->stats, QStringLiteral("正常終了"));
        LetMessagesRun();
        return 0;
    }
    SetCaption(d->stats, d->state == 3 ? QStringLiteral("企画番号 送信失敗") : QStringLiteral("顧客情報 送信失敗"));
    LetMessagesRun();
    return -1;
}

// Uses the same conditions as the queue read in prfSendAll, so the two must change together or the
// progress display will not add up. It counts rows, not customers: one with two waiting rows
// counts twice and is also handled twice. A row whose flag is Null fails the <> 1 test in SQL and
// is picked up by neither.
long CustSendC1::Private::getSendAllCnt()
{
    try {
        Ado::Recordset rs = storeR.Query(QStringLiteral("select count(*) AS CNT FROM CMENTE_T") +
                                         QStringLiteral(" WHERE MTRN_STORE_NO = ") + store() +
                                         QStringLiteral(" AND MTRN_HT_KBN = 2 AND MTRN_TRANSE_FLG <> 1") +
                                         QStringLiteral(" AND (MTRN_KBN = 1 OR MTRN_KBN = 2 OR MTRN_KBN = 3)"));
        const long n = rs.Eof() ? 0 : static_cast<long>(rs.Value(QStringLiteral("Cnt")).toLongLong());
        rs.Close();
        return n;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC1.GetSendAllCnt"), &e);
        // A failed count is not 0, so DailySend still goes on to prfSendAll, which reads the queue
        // for itself.
        return -1;
    }
}

long CustSendC1::Private::prfUpdateCMANAGE()
{
    try {
        Ado::Recordset shop = storeR.Query(QStringLiteral("Select * From CMANAGE Where MANAGE_STORE_NO = ") + store());
        Ado::Recordset ho = honbu.Query(QStringLiteral("Select MANAGE_NEW_UNIQUE_KEY, MANAGE_TRANSE_FLG From CMANAGE "
                                                       "Where MANAGE_STORE_NO = ") + store());
        // The row goes only when the shop's next unique key is ahead of head office's: 120 against
        // 100 is sent, 120 against 120 is not. A row absent at either end or a Null key at the
        // shop also means there is nothing to do, and counts as success.
        if (shop.Eof() || ho.Eof() || shop.Fields(QStringLiteral("MANAGE_NEW_UNIQUE_KEY")).IsNull() ||
            shop.Value(QStringLiteral("MANAGE_NEW_UNIQUE_KEY")).toLongLong() <=
                ho.Value(QStringLiteral("MANAGE_NEW_UNIQUE_KEY")).toLongLong())
            return 0;
        // The values are copied out so that both cursors can be closed before the procedure runs
        // on the head office connection.
        const QList<QVariant> row = RowValues(shop);
        shop.Close();
        ho.Close();
        step("management row");
        ProcCall call;
        call.prepare(honbu, QStringLiteral("SP_CMANAGE_SND"), static_cast<int>(row.size()));
        for (int i = 0; i < row.size(); ++i)
            call.set(i + 1, row.at(i));
        call.execute();
        storeW.Execute(QStringLiteral("Update CMANAGE Set MANAGE_TRANSE_FLG = 1 Where MANAGE_STORE_NO = ") + store());
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC1.prfUpdateCMANAGE"), &e);
        return -1;
    }
}

long CustSendC1::Private::prfSendAll()
{
    try {
        struct Queued {
            Common::CustomerKey key;
            qint64 kind;
        };
        // The whole queue is taken into memory and the cursor closed first, because sendTable
        // queries on the same storeR connection for each customer and prfUpdateMenteTRN changes
        // the very flag this query filters on.
        QList<Queued> queue;
        {
            Ado::Recordset rs = storeR.Query(QStringLiteral("select MTRN_UNIQUE_KEY, MTRN_KBN, MTRN_TRANSE_FLG FROM CMENTE_T") +
                                             QStringLiteral(" WHERE MTRN_STORE_NO = ") + store() +
                                             QStringLiteral(" AND MTRN_HT_KBN = 2 AND MTRN_TRANSE_FLG <> 1") +
                                             QStringLiteral(" AND (MTRN_KBN = 1 OR MTRN_KBN = 2 OR MTRN_KBN = 3)"));
            while (!rs.Eof()) {
                queue.append({Common::CustomerKey::fromVariant(rs.Fields(0).Value()), rs.Fields(1).Value().toLongLong()});
                rs.MoveNext();
            }
            rs.Close();
        }
        if (queue.isEmpty())
            return 0;
        // The management row: the shop's mark commits before head office
        // does. A run stopped between the two loses nothing: whether the
        // row goes is decided by its next unique key at both ends, never
        // by the shop's mark, so the next send hands it over again.
        storeW.BeginTrans();
        honbu.BeginTrans();
        if (prfUpdateCMANAGE() != 0) {
            rollbackBoth();
            return -1;
        }
        storeW.CommitTrans();
        step("management shop committed");
        honbu.CommitTrans();
        step("management head office committed");
        // The add-in's send, when its switch is on. One that cannot be made
        // ends the send here, with no message and nothing sent: customers
        // sent without their add-in data would not be sent again.
        std::shared_ptr<CalciteC4> addinSend;
        if (SysParmIs(*parms, 1090, QStringLiteral("1")))
            addinSend = Outside::CreateNamed<CalciteC4>(kCalciteC4);

        for (const Queued& q : queue) {
            storeW.BeginTrans();
            honbu.BeginTrans();
            step("customer begun");
            bool ok = true;
            // Only kind 1 carries the customer's own tables. For kinds 2 and 3 the queue row alone
            // goes to head office.
            if (q.kind == 1) {
                for (const CustomerTable& t : CustomerTables()) {
                    // Tables marked hocho are left out unless system parameter 1150 was "1" when
                    // this object was built.
                    if (t.hocho && !hocho)
                        continue;
                    if (sendTable(t, q.key) != 0) {
                        ok = false;
                        break;
                    }
                }
                if (ok && addinSend) {
                    addinSend->UniqueKey = q.key.text();
                    // The add-in gets the connection that holds the open transaction, so what it
                    // writes through it commits or rolls back with this customer.
                    addinSend->ServerDb = &honbu;
                    addinSend->One2OneFlg = false;
                    ok = addinSend->SendData() == 0;
                }
            }
            // Each step runs only if the ones before it succeeded. The queue row is flagged last,
            // after everything it stands for has been handed over, and any failure undoes this
            // customer at both ends and ends the run; customers committed earlier stay sent.
            ok = ok && prfSendMenteTRN(q.key) == 0;
            step("queue row sent");
            ok = ok && prfUpdateMenteTRN(q.key) == 0;
            if (!ok) {
                rollbackBoth();
                return -1;
            }
            ++sent;
            SetCaption(count, CountText(sent, total));
            LetMessagesRun();
            step("customer sent");
            // Head office must commit first. If the run stops before the shop commits, the queue
            // row is still unflagged and the customer is sent again; in the opposite order the row
            // would be flagged although head office had nothing.
            honbu.CommitTrans();
            step("head office committed");
            storeW.CommitTrans();
            step("shop committed");
        }
        return 0;
    } catch (const Platform::ComError&) {
        rollbackBoth();
        return -1;
    }
}

// Replaces one customer's rows in one table at head office: clear, read at the shop, then one
// procedure call per row. It relies on the transactions prfSendAll has opened and leaves the
// rollback to it, just returning -1 on failure.
long CustSendC1::Private::sendTable(const CustomerTable& t, Common::CustomerKey key)
{
    step(t.table);
    const QString table = QLatin1String(t.table);
    const QString prefix = QLatin1String(t.prefix);
    try {
        const QString k = KeyLiteral(key);
        // The customer's earlier rows at head office go first, for every
        // customer, so that rows deleted at the shop do not stay there.
        if (t.sendClear) {
            QString sql = QStringLiteral("Delete ") + QLatin1String(t.sendClear) + QStringLiteral(" Where ") + prefix +
                          QStringLiteral("UNIQUE_KEY = ") + k;
            // The clear is normally limited to rows filed under HonbuCD, the same code the new
            // rows are given below. Tables with sendClearAllStores lose this customer's rows for
            // every store.
            if (!t.sendClearAllStores)
                sql += QStringLiteral(" And ") + prefix + QStringLiteral("STORE_NO = ") + Ado::Sql::Text(settings->HonbuCD());
            honbu.Execute(sql);
        }
        Ado::Recordset rs = storeR.Query(QStringLiteral("select * FROM ") + table + QStringLiteral(" where ") + prefix +
                                         QStringLiteral("UNIQUE_KEY = ") + k + QStringLiteral(" And ") + prefix +
                                         QStringLiteral("STORE_NO = ") + store());
        // No rows at the shop is a success, and the clear above still stands, so head office ends
        // up with none either.
        if (rs.Eof()) {
            rs.Close();
            return 0;
        }
        // The call is prepared from the column count of the first customer that has rows and
        // reused afterwards. Do not add entries to calls while this reference is in use, because a
        // QHash may move its contents on insertion.
        ProcCall& call = calls[table];
        if (!call.prepared())
            call.prepare(honbu, QStringLiteral("SP_") + table + QStringLiteral("_SND"), rs.FieldCount());
        QVariant picture;
        while (!rs.Eof()) {
            const QList<QVariant> row = RowValues(rs);
            for (int i = 0; i < row.size(); ++i)
                call.set(i + 1, row.at(i));
            // Parameters count from 1 and follow the column order of the select, so this
            // overwrites the first column with the code head office files the rows under. It must
            // come after the loop that copies the row.
            call.set(1, settings->HonbuCD());
            call.execute();
            // The base table sends just its first row, whose picture path is kept until the cursor
            // is closed. A picture that cannot be sent fails the whole customer.
            if (t.base) {
                picture = rs.Value(QStringLiteral("CUBS_JPG_PATH"));
                break;
            }
            rs.MoveNext();
        }
        rs.Close();
        if (t.base && !picture.isNull() && pictures->FileSend(picture.toString()) == -1)
            return -1;
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QLatin1String(t.sendMember), &e);
        return -1;
    }
}

// Sends all CMENTE_T rows of this customer and store, without the filters on kind or flag that the
// queue uses. It runs before prfUpdateMenteTRN, so the rows reach head office with the flag they
// had in the queue.
long CustSendC1::Private::prfSendMenteTRN(Common::CustomerKey key)
{
    try {
        Ado::Recordset rs = storeW.Query(QStringLiteral("select * FROM CMENTE_T where MTRN_UNIQUE_KEY = ") +
                                         KeyLiteral(key) + QStringLiteral(" And MTRN_STORE_NO = ") + store());
        ProcCall& call = calls[QStringLiteral("CMENTE_T")];
        if (!call.prepared() && !rs.Eof())
            call.prepare(honbu, QStringLiteral("SP_CMENTE_SND"), rs.FieldCount());
        while (!rs.Eof()) {
            const QList<QVariant> row = RowValues(rs);
            for (int i = 0; i < row.size(); ++i)
                call.set(i + 1, row.at(i));
            call.set(1, settings->HonbuCD());
            call.execute();
            rs.MoveNext();
        }
        rs.Close();
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC1.PrfSendMenteTRN"), &e);
        return -1;
    }
}

// Flags by customer and not by single queue row, so two waiting rows of one customer are both
// marked the first time. The second is still sent in this run, because the queue was already in
// memory.
long CustSendC1::Private::prfUpdateMenteTRN(Common::CustomerKey key)
{
    try {
        storeW.Execute(QStringLiteral("UPDATE CMENTE_T SET MTRN_TRANSE_FLG = 1 WHERE MTRN_UNIQUE_KEY = ") +
                       KeyLiteral(key) + QStringLiteral(" AND MTRN_STORE_NO = ") + store() +
                       QStringLiteral(" AND MTRN_HT_KBN = 2"));
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC1.PrfUpdateMenteTRN"), &e);
        return -1;
    }
}

// Sends each unsent campaign counter together with its unsent numbers, in one pair of transactions
// per campaign. The counters are read into memory first, so no cursor on CEVTCNT is open while its
// flags are being changed.
long CustSendC1::Private::prfSendCEvent()
{
    try {
        QList<QList<QVariant>> counters;
        QStringList names;
        {
            Ado::Recordset rs = storeR.Query(QStringLiteral("select * FROM CEVTCNT where EVTCNT_STORE_NO = ") + store() +
                                             QStringLiteral(" and EVTCNT_TRANSE_FLG = '0'"));
            for (int i = 0; i < rs.FieldCount(); ++i)
                names << rs.Fields(i).Name();
            while (!rs.Eof()) {
                counters << RowValues(rs);
                rs.MoveNext();
            }
            rs.Close();
        }
        const int kikakuAt = FieldIndex(names, "EVTCNT_KIKAKU_NO");
        const int flagAt = FieldIndex(names, "EVTCNT_TRANSE_FLG");
        for (const QList<QVariant>& counter : std::as_const(counters)) {
            const QString kikaku = Ado::Sql::Key(Ado::Field::TextOf(counter.at(kikakuAt)));
            honbu.BeginTrans();
            storeW.BeginTrans();
            step("campaign begun");
            if (!counterCall.prepared())
                counterCall.prepare(honbu, QStringLiteral("SP_CEVTCNT_SND"), static_cast<int>(counter.size()));
            Ado::Recordset nums;
            // Opened on storeW so that the flag updates belong to the campaign's transaction. The
            // keyset fixes which rows are in the cursor when it opens, so rows stay in it although
            // they stop matching the filter once flagged.
            nums.Open(QStringLiteral("select * from CEVENTNO where EVENT_STORE_NO = ") + store() +
                          QStringLiteral(" and EVENT_KIKAKU_NO = ") + kikaku + QStringLiteral(" and EVENT_TRANSE_FLG = '0'"),
                      storeW, Ado::adOpenKeyset, Ado::adLockOptimistic);
            if (!nums.Eof()) {
                SetCaption(stats, QStringLiteral("企画番号 送信中！！"));
                if (stats)
                    stats->Refresh();
                const int c = nums.FieldCount();
                // One call carries up to ten numbers side by side, each taking c parameters. With
                // 5 columns that is 50 parameters, and 23 numbers take three calls of 10, 10 and
                // 3.
                if (!numberCall.prepared())
                    numberCall.prepare(honbu, QStringLiteral("SP_CEVENTNO_SND"), 10 * c);
                while (!nums.Eof()) {
                    // A short batch leaves its unused slots empty: the
                    // procedure stores no row for a slot of Nulls.
                    numberCall.clearValues();
                    for (int slot = 0; slot < 10 && !nums.Eof(); ++slot) {
                        // The flag is set before the row is copied, so head office receives the
                        // number already marked as sent. A rollback takes the mark back at the
                        // shop.
                        nums.Fields(QStringLiteral("EVENT_TRANSE_FLG")) = 1;
                        nums.Update();
                        const QList<QVariant> row = RowValues(nums);
                        for (int i = 0; i < c; ++i)
                            numberCall.set(slot * c + i + 1, row.at(i));
                        nums.MoveNext();
                    }
                    numberCall.execute();
                }
            }
            nums.Close();
            storeW.Execute(QStringLiteral("update CEVTCNT set EVTCNT_TRANSE_FLG = '1' where EVTCNT_STORE_NO = ") + store() +
                           QStringLiteral(" and EVTCNT_KIKAKU_NO = ") + kikaku);
            for (int i = 0; i < counter.size(); ++i)
                counterCall.set(i + 1, i == flagAt ? QVariant(1) : counter.at(i));
            counterCall.execute();
            step("campaign sent");
            // Same order as for customers: a stop after this commit leaves the shop's flags at
            // '0', and the campaign is sent again by the next run.
            honbu.CommitTrans();
            step("campaign head office committed");
            storeW.CommitTrans();
            step("campaign shop committed");
        }
        return 0;
    } catch (const Platform::ComError& e) {
        // Covers whichever campaign was open; those committed before it stay sent, and the
        // remaining ones wait for the next run.
        rollbackBoth();
        report(QStringLiteral("11035"), QStringLiteral("CustSendC1.PrfSend_CEVENT"), &e);
        return -1;
    }
}

} // namespace CustSendLib
