/*
 * Brings customers from head office into the shop's database, either as a daily run over a queue
 * or as a download of one customer. Rows are read at head office, passed column by column to
 * stored procedures on the shop connection, and committed there before head office is told they
 * were taken, so an interrupted run repeats work instead of losing it. The daily run goes in a
 * fixed order: count, management row, queued customers, customers moved away, campaign numbers.
 * Both entry points share the table copy, the prepared calls and the connections, and a mode field
 * tells the copy which of them is running.
 */
#include "CustSendC2.h"

#include "Clock.h"
#include "CustSendC0.h"
#include "CustSendC3.h"
#include "Exchange.h"
#include "CreateNamed.h"
#include "NumericText.h"
#include "Settings.h"
#include "SqlValue.h"
#include "TableCatalogue.h"
#include "Transfer.h"

#include <QHash>
#include <QScopeGuard>


namespace CustSendLib {

using namespace Internal;

// Holds all state behind the public class. Work methods return 0 or -1 and report their own
// database errors, so a caller that gets -1 only has to roll back. prfDownMenteTRN is the
// exception: it returns nothing and lets errors out as exceptions.
struct CustSendC2::Private {
    SysCommon::SysCommonC1 msg;
    std::unique_ptr<SysCommon::SysCommonC2> parms;
    std::unique_ptr<CustSendC0> settings;
    std::unique_ptr<CustSendC3> pictures;
    Ado::Connection store;    // every write at the shop
    Ado::Connection honbuW;   // head-office transactions and writes
    Ado::Connection honbuR;   // counts, the queue cursor and the reads of the rows taken
    long connectStatus = -1;
    bool hocho = false;
    bool addin = false;
    // Copy procedures by table name, prepared on first use and kept for later customers. The
    // parameter count comes from the first result read for that table, so a table's column count
    // must not change while the instance lives.
    QHash<QString, ProcCall> calls;
    // menteCall is used by both the daily run and the download. Whichever comes first prepares it,
    // so both must supply the CMENTE_T columns in the same number and order.
    ProcCall menteCall, counterCall, numberCall;
    Label* count = nullptr;
    Label* stats = nullptr;
    long processed = 0;
    // Expected number of steps for the progress text, or -1 when counting failed.
    long total = 0;
    // Key into the failure texts of DailyRecv. It has to be set by the time a failed stage reaches
    // the lookup there.
    int state = 0;
    int transferMode = 0;   // 0 daily receive, 1 download
    // Set by recvTable once a base row has been written. CmDownload clears it first and reads it
    // afterwards to tell an empty copy from a real one.
    bool baseCopied = false;
    // Guards DailyRecv against re-entry, which is possible because showCount lets window messages
    // run in the middle of a transaction.
    bool running = false;
    StepProbe probe;

    // Calls the optional hook at named points between writes and commits; without a hook it does
    // nothing.
    void step(const char* name)
    {
        if (probe)
            probe(name);
    }

    // Pass a null e when the failure is a refused result and not a database exception; the error
    // object in msg is then left untouched.
    void report(const QString& code, const QString& source, const Platform::ComError* e)
    {
        if (e)
            msg.setErrObject(*e);
        ReportFailure(msg, code, source, &honbuW, &store);
    }

    // Can be called whether or not a transaction is open. Errors from the rollback itself are
    // swallowed because this runs inside catch blocks, where a second exception would escape and
    // hide the first failure.
    static void rollback(Ado::Connection& cn)
    {
        try {
            if (cn.InTransaction())
                cn.RollbackTrans();
        } catch (const Platform::ComError&) {
        }
    }

    void rollbackBoth()
    {
        rollback(honbuW);
        rollback(store);
    }

    QString storeCD() const { return Ado::Sql::Text(settings->StoreCD()); }
    QString honbuCD() const { return Ado::Sql::Text(settings->HonbuCD()); }
    // When rows are shared between shops, leaves out those this shop has already signed for. The
    // IS NULL test is needed because in SQL a comparison of NULL with <> is not true, so rows
    // nobody has signed would otherwise drop out.
    QString takenClause() const
    {
        return settings->SharesRows() ? QStringLiteral(" AND (MTRN_TOK_STORE_NO IS NULL OR MTRN_TOK_STORE_NO <> ") +
                                            storeCD() + QStringLiteral(")")
                                      : QString();
    }
    // Used for both the count and the selection of moved customers, so that the progress total and
    // the work done follow the same condition.
    QString movedWhere() const
    {
        return QStringLiteral(" WHERE MTRN_MOTO_STORE = ") + honbuCD() + QStringLiteral(" AND MTRN_ZYOTAI_KBN = 2") +
               takenClause();
    }
    void showCount()
    {
        SetCaption(count, CountText(processed, total));
        LetMessagesRun();
    }

    long getRecvAllCnt();
    long prfUpdateCMANAGE();
    long prfRecvAll();
    long recvTable(const CustomerTable& t, Common::CustomerKey key, const QString& storeCd);
    long recvCustomer(Common::CustomerKey key, const QString& storeCd);
    long prfRecvMenteTRN(Common::CustomerKey key);
    long prfUpdateMenteTRN(Common::CustomerKey key, const QString& taking);
    long prfLogicalDel(Common::CustomerKey key);
    long prfPhysicalDel(Common::CustomerKey key);
    long prfAdLogicalDel(Common::CustomerKey key);
    long prfAdPhysicalDel(Common::CustomerKey key);
    long prfGetMoveCnt();
    long prfMoveCmDel();
    long prfRecvCEvent();
    void prfDownMenteTRN(const QString& storeCd, Common::CustomerKey key);
};

namespace {

// The add-in tables of a customer, in the order the physical deletion
// removes them; each is keyed by UNIQUE_KEY.
const char* const kAddinTables[] = {"ACSTM",    "AGLASBS",  "ACNTBS",   "AOTSALE",  "ASALE",
                                    "APURHSTH", "ARANKHIS", "AREALIZE", "AAFTFCHK", "ADMMNG"};

} // namespace

// Does not let a database error out: it is reported and leaves Connect_Status at -1. The
// parameters must be opened first because the settings and the picture transfer are built from
// them. Depending on where it failed, some members may still be null.
CustSendC2::CustSendC2() : d(std::make_unique<Private>())
{
    ShopSchema::RegisterExchangeProcedures();
    try {
        d->parms = std::make_unique<SysCommon::SysCommonC2>(Platform::Settings::Common(QStringLiteral("DBPARMC")));
        d->settings = std::make_unique<CustSendC0>(*d->parms);
        d->pictures = std::make_unique<CustSendC3>(*d->parms);
        OpenExchange(d->store, QStringLiteral("DBPARMC"));
        OpenExchange(d->honbuW, QStringLiteral("DBPARMS"));
        OpenExchange(d->honbuR, QStringLiteral("DBPARMS"));
        d->addin = SysParmIs(*d->parms, 1090, QStringLiteral("1"));
        d->connectStatus = 0;
        // This read can still fail after the status was set to 0; the catch block then puts it
        // back to -1.
        d->hocho = SysParmIs(*d->parms, 1150, QStringLiteral("1"));
    } catch (const Platform::ComError& e) {
        d->report(QStringLiteral("11002"), QStringLiteral("CustSendC2.Class_Initialize"), &e);
        d->connectStatus = -1;
    }
}

// Defined here because unique_ptr needs the complete Private type to delete it.
CustSendC2::~CustSendC2() = default;

// The labels are kept as plain pointers and not owned, so they must outlive any run that shows
// progress on them.
void CustSendC2::setRecv_Count(Label* label) { d->count = label; }
void CustSendC2::setRecv_Stats(Label* label) { d->stats = label; }
long CustSendC2::Connect_Status() const { return d->connectStatus; }
// Dereferences the settings without a check, so it may be called only if construction got as far
// as creating them. A Connect_Status of 0 guarantees that.
const CustSendC0& CustSendC2::Settings() const { return *d->settings; }
void CustSendC2::setStepProbe(StepProbe probe) { d->probe = std::move(probe); }

// Runs the stages in order and stops at the first that fails, turning the state number into the
// text shown. Stages already committed stay committed, and the next run goes on from what head
// office still lists as pending.
qint16 CustSendC2::DailyRecv()
{
    if (d->running || !d->settings)
        return -1;
    d->running = true;
    // Clears the flag on every way out, so a failed run does not block the next one.
    const auto done = qScopeGuard([this] { d->running = false; });

    d->processed = 0;
    d->total = d->getRecvAllCnt();
    // The result is not checked here. prfRecvAll makes the same call again inside transactions and
    // does stop on failure, but when the total is 0 this is the only call.
    d->prfUpdateCMANAGE();
    bool failed = false;
    // Only an exact zero skips the receive; a failed count of -1 still goes on to try it.
    // Campaigns are attempted in both cases.
    if (d->total == 0) {
        SetCaption(d->count, EmptyCountText());
    } else {
        SetCaption(d->stats, QStringLiteral("顧客情報 受信中！！"));
        d->state = 2;
        failed = d->prfRecvAll() != 0;
        // Removing moved customers is optional and runs only after the queue was received without
        // failure.
        if (!failed && d->settings->MoveCmDel()) {
            SetCaption(d->stats, QStringLiteral("顧客情報 更新中！！"));
            d->state = 3;
            failed = d->prfMoveCmDel() != 0;
        }
    }
    if (!failed && d->prfRecvCEvent() != 0) {
        d->state = 4;
        failed = true;
    }
    if (!failed) {
        SetCaption(d->stats, QStringLiteral("正常終了"));
        LetMessagesRun();
        return 0;
    }
    static const QHash<int, QString> texts = {
        {1, QStringLiteral("店舗以外で日次受信はできません")},
        {2, QStringLiteral("顧客情報 受信失敗")},
        {3, QStringLiteral("顧客情報 更新失敗")},
        {4, QStringLiteral("企画番号 受信失敗")},
    };
    SetCaption(d->stats, texts.value(d->state));
    LetMessagesRun();
    return -1;
}

// Adds up what the later stages will step through, one per customer, campaign number and moved
// customer. With 12 queued customers, 30 campaign numbers and 3 moves the total is 45, and
// processed climbs towards it. Returns -1 after reporting an error.
long CustSendC2::Private::getRecvAllCnt()
{
    try {
        auto countOf = [this](const QString& sql) {
            Ado::Recordset rs = honbuR.Query(sql);
            const long n = rs.Eof() ? 0 : static_cast<long>(rs.Value(QStringLiteral("CNT")).toLongLong());
            rs.Close();
            return n;
        };
        // The conditions must stay the same as those of the queue query in prfRecvAll, or the
        // progress text will not end at its total.
        long n = countOf(QStringLiteral("Select Count(*) As CNT From CMENTE_T WHERE MTRN_STORE_NO = ") + honbuCD() +
                         QStringLiteral(" AND MTRN_HT_KBN = 1 AND MTRN_TRANSE_FLG <> 1") +
                         QStringLiteral(" AND (MTRN_KBN = 1 OR MTRN_KBN = 2 OR MTRN_KBN = 3)") + takenClause());
        n += countOf(QStringLiteral("select count(*) As CNT from CEVENTNO where EVENT_CUSTOM_STORE = ") + storeCD() +
                     QStringLiteral(" and EVENT_TRANSE_FLG = '0'"));
        if (settings->MoveCmDel())
            n += prfGetMoveCnt();
        return n;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11036"), QStringLiteral("CustSendC2.GetRecvAllCnt"), &e);
        return -1;
    }
}

// Has no catch of its own; a database error goes up to getRecvAllCnt, which reports it.
long CustSendC2::Private::prfGetMoveCnt()
{
    Ado::Recordset rs = honbuR.Query(QStringLiteral("Select Count(*) As CNT From CMENTE_T") + movedWhere());
    const long n = rs.Eof() ? 0 : static_cast<long>(rs.Value(QStringLiteral("CNT")).toLongLong());
    rs.Close();
    return n;
}

// Copies this shop's management row from head office when head office has the higher key number.
// It opens no transaction itself: from DailyRecv each statement stands alone, from prfRecvAll both
// writes belong to the caller's pair.
long CustSendC2::Private::prfUpdateCMANAGE()
{
    try {
        Ado::Recordset ho = honbuR.Query(QStringLiteral("Select * From CMANAGE Where MANAGE_STORE_NO = ") + storeCD());
        Ado::Recordset shop = store.Query(QStringLiteral("Select MANAGE_NEW_UNIQUE_KEY, MANAGE_TRANSE_FLG From CMANAGE "
                                                         "Where MANAGE_STORE_NO = ") + storeCD());
        // Nothing to do counts as success: a missing row on either side, a null key at head
        // office, or a shop number that is not behind. With 500 at head office and 480 at the shop
        // the row is copied; with 480 on both sides it is not.
        if (ho.Eof() || shop.Eof() || ho.Fields(QStringLiteral("MANAGE_NEW_UNIQUE_KEY")).IsNull() ||
            ho.Value(QStringLiteral("MANAGE_NEW_UNIQUE_KEY")).toLongLong() <=
                shop.Value(QStringLiteral("MANAGE_NEW_UNIQUE_KEY")).toLongLong())
            return 0;
        // The values are taken out and both recordsets closed before the procedure runs on the
        // same shop connection that served one of them.
        const QList<QVariant> row = RowValues(ho);
        ho.Close();
        shop.Close();
        ProcCall call;
        call.prepare(store, QStringLiteral("SP_CMANAGE_RCV"), static_cast<int>(row.size()));
        // Procedure parameters count from 1 and row values from 0. The procedure's parameters must
        // follow the column order of the select.
        for (int i = 0; i < row.size(); ++i)
            call.set(i + 1, row.at(i));
        call.execute();
        honbuW.Execute(QStringLiteral("Update CMANAGE Set MANAGE_TRANSE_FLG = 1 Where MANAGE_STORE_NO = ") + storeCD());
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.prfUpdateCMANAGE"), &e);
        return -1;
    }
}

// Receives the queued customers, one shop transaction and one head-office transaction for each. A
// failure ends the run at that customer; those before it are already committed on both sides.
long CustSendC2::Private::prfRecvAll()
{
    transferMode = 0;
    try {
        struct Queued {
            Common::CustomerKey key;
            qint64 kind;
            QString taking;
        };
        // The whole queue is read and its cursor closed first, because honbuR is needed again to
        // read each customer's tables.
        QList<Queued> queue;
        {
            Ado::Recordset rs = honbuR.Query(QStringLiteral("select MTRN_UNIQUE_KEY, MTRN_KBN, MTRN_TOK_STORE_NO FROM CMENTE_T") +
                                             QStringLiteral(" WHERE MTRN_STORE_NO = ") + honbuCD() +
                                             QStringLiteral(" AND MTRN_HT_KBN = 1 AND MTRN_TRANSE_FLG <> 1") +
                                             QStringLiteral(" AND (MTRN_KBN = 1 OR MTRN_KBN = 2 OR MTRN_KBN = 3)") +
                                             takenClause());
            while (!rs.Eof()) {
                const QString tok = rs.Fields(2).Text();
                // A signature that is not numeric is stored as an empty string, which
                // prfUpdateMenteTRN takes to mean that no shop has signed yet.
                queue.append({Common::CustomerKey::fromVariant(rs.Fields(0).Value()), rs.Fields(1).Value().toLongLong(),
                              Common::IsNumeric(tok) ? tok : QString()});
                rs.MoveNext();
            }
            rs.Close();
        }
        if (queue.isEmpty())
            return 0;
        // The management row gets its own pair of transactions ahead of the customers, so a
        // customer that fails later does not undo it.
        store.BeginTrans();
        honbuW.BeginTrans();
        if (prfUpdateCMANAGE() != 0) {
            rollbackBoth();
            return -1;
        }
        store.CommitTrans();
        honbuW.CommitTrans();
        // One add-in receive serves every row of the run.
        std::shared_ptr<CalciteC5> addinRecv;
        if (addin)
            addinRecv = Outside::CreateNamed<CalciteC5>(kCalciteC5);

        for (const Queued& q : queue) {
            store.BeginTrans();
            step("customer begun");
            long rc = 0;
            // Kind 1 copies the customer, 2 only flags it as deleted, 3 removes its rows. The
            // query lets no other kinds through, so there is no final else.
            if (q.kind == 1) {
                rc = recvCustomer(q.key, QString());
                if (rc == 0 && addinRecv) {
                    // The receiver is reused, so the key must be set again for each customer. It
                    // is given the shop connection whose transaction is open, and any result other
                    // than 0 rolls this customer back.
                    addinRecv->UniqueKey = q.key.text();
                    addinRecv->StoreCD = settings->StoreCD();
                    addinRecv->One2OneFlg = false;
                    addinRecv->LocalDb = &store;
                    rc = addinRecv->RecvData() == 0 ? 0 : -1;
                }
            } else if (q.kind == 2) {
                rc = prfLogicalDel(q.key);
                if (rc == 0 && addin)
                    rc = prfAdLogicalDel(q.key);
            } else if (q.kind == 3) {
                rc = prfPhysicalDel(q.key);
                if (rc == 0 && addin)
                    rc = prfAdPhysicalDel(q.key);
            }
            step("customer written");
            // The queue row is copied to the shop in the same transaction as the customer's data,
            // so neither is kept without the other.
            if (rc == 0)
                rc = prfRecvMenteTRN(q.key);
            if (rc != 0) {
                rollback(store);
                return -1;
            }
            step("customer taken");
            store.CommitTrans();
            step("shop committed");
            // Head office marks the row only once the shop holds the
            // customer. A run stopped in between takes the row again next
            // time, which stores the same rows once more.
            honbuW.BeginTrans();
            if (prfUpdateMenteTRN(q.key, q.taking) != 0) {
                rollback(honbuW);
                return -1;
            }
            step("head office marking");
            honbuW.CommitTrans();
            step("head office committed");
            ++processed;
            showCount();
        }
        return 0;
    } catch (const Platform::ComError& e) {
        rollbackBoth();
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.PrfRecvAll"), &e);
        return -1;
    }
}

// Copies the tables in catalogue order and stops at the first failure. It neither commits nor
// rolls back; the caller must hold the shop transaction and undo it on -1.
long CustSendC2::Private::recvCustomer(Common::CustomerKey key, const QString& storeCd)
{
    for (const CustomerTable& t : CustomerTables()) {
        if (t.hocho && !hocho)
            continue;
        if (recvTable(t, key, storeCd) != 0)
            return -1;
    }
    return 0;
}

// Copies one table of one customer from head office to the shop. The store condition is added only
// for a numeric storeCd: the daily run passes an empty one and selects by key alone, while a
// download names the store it wants.
long CustSendC2::Private::recvTable(const CustomerTable& t, Common::CustomerKey key, const QString& storeCd)
{
    step(t.table);
    const QString table = QLatin1String(t.table);
    const QString prefix = QLatin1String(t.prefix);
    try {
        const QString k = KeyLiteral(key);
        QString sql = QStringLiteral("select * FROM ") + table + QStringLiteral(" where ") + prefix +
                      QStringLiteral("UNIQUE_KEY = ") + k;
        if (Common::IsNumeric(storeCd))
            sql += QStringLiteral(" And ") + prefix + QStringLiteral("STORE_NO = ") + Ado::Sql::Text(storeCd);
        Ado::Recordset rs = honbuR.Query(sql);
        // No rows at head office is a success, and it returns before the delete below, so the
        // shop's rows in this table are left as they are.
        if (rs.Eof()) {
            rs.Close();
            return 0;
        }
        // The customer's earlier rows at the shop go first, for every
        // customer, so that rows head office no longer holds do not stay.
        if (t.recvClear)
            store.Execute(QStringLiteral("Delete ") + table + QStringLiteral(" Where ") + prefix +
                          QStringLiteral("UNIQUE_KEY = ") + k + QStringLiteral(" And ") + prefix +
                          QStringLiteral("STORE_NO = ") + storeCD());
        // A reference into the cache, so that preparing the call here also serves the next
        // customer.
        ProcCall& call = calls[table];
        if (!call.prepared())
            call.prepare(store, QLatin1String(t.recvProc), rs.FieldCount());
        call.setConnection(store);
        // Position of the flag in CBASE, looked up once for the whole process. It counts from 0,
        // hence the + 1 where it is used as a parameter number.
        static const int dataFlag = static_cast<int>(ShopSchema::Columns(QStringLiteral("CBASE")).indexOf(QStringLiteral("CUBS_DATA_FLG")));
        QVariant picture;
        while (!rs.Eof()) {
            const QList<QVariant> row = RowValues(rs);
            for (int i = 0; i < row.size(); ++i)
                call.set(i + 1, row.at(i));
            // Whatever store the row came from, it is stored under this shop: a row of store 90
            // received by shop 12 is written with 12. This relies on the store number being the
            // first column of each copied table, and it matches the STORE_NO condition of the
            // delete above.
            call.set(1, settings->StoreCD());
            // A downloaded base row gets 9 in its data flag in place of head office's value; the
            // daily run keeps the value as received.
            if (t.base && transferMode == 1)
                call.set(dataFlag + 1, 9);
            call.execute();
            if (t.base) {
                baseCopied = true;
                picture = rs.Value(QStringLiteral("CUBS_JPG_PATH"));
                // Only the first base row is taken, even if the key matches several.
                break;
            }
            rs.MoveNext();
        }
        rs.Close();
        // The picture is fetched after the recordset is closed. A result of -1 fails the table,
        // and with it the caller's whole transaction for this customer.
        if (t.base && !picture.isNull() && pictures->FileRecv(picture.toString()) == -1)
            return -1;
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("20067"), QLatin1String(t.recvMember), &e);
        return -1;
    }
}

// Copies the customer's CMENTE_T rows to the shop, of either direction, since MTRN_HT_KBN is not
// tested. It reads through honbuW, which has no transaction open at this point of the run. Finding
// no row is a success.
long CustSendC2::Private::prfRecvMenteTRN(Common::CustomerKey key)
{
    try {
        Ado::Recordset rs = honbuW.Query(QStringLiteral("select * FROM CMENTE_T where MTRN_UNIQUE_KEY = ") +
                                         KeyLiteral(key) + QStringLiteral(" And MTRN_STORE_NO = ") + honbuCD());
        if (rs.Eof()) {
            rs.Close();
            return 0;
        }
        if (!menteCall.prepared())
            menteCall.prepare(store, QStringLiteral("SP_CMENTE_RCV"), rs.FieldCount());
        menteCall.setConnection(store);
        while (!rs.Eof()) {
            const QList<QVariant> row = RowValues(rs);
            for (int i = 0; i < row.size(); ++i)
                menteCall.set(i + 1, row.at(i));
            menteCall.execute();
            rs.MoveNext();
        }
        rs.Close();
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("20067"), QStringLiteral("CustSendC2.PrfRecvMenteTRN"), &e);
        return -1;
    }
}

// Closes the queue row at head office. When two shops share rows, the first only signs: shop 12
// finds no signature and writes 12, after which takenClause hides the row from it. Shop 15 then
// finds 12 and sets the transfer flag to 1, which takes the row out of the queue for both. Without
// sharing the flag is set at once.
long CustSendC2::Private::prfUpdateMenteTRN(Common::CustomerKey key, const QString& taking)
{
    try {
        QString set = QStringLiteral(" SET MTRN_TRANSE_FLG = 1");
        if (settings->SharesRows() && taking.isEmpty())
            set = QStringLiteral(" SET MTRN_TOK_STORE_NO = ") + storeCD();
        honbuW.Execute(QStringLiteral("UPDATE CMENTE_T") + set + QStringLiteral(" WHERE MTRN_UNIQUE_KEY = ") +
                       KeyLiteral(key) + QStringLiteral(" AND MTRN_STORE_NO = ") + honbuCD() +
                       QStringLiteral(" AND MTRN_HT_KBN = 1"));
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.PrfUpdateMenteTRN"), &e);
        return -1;
    }
}

// Keeps the rows and only sets the base row's flag to 2. A customer the shop does not hold matches
// nothing, which is still a success.
long CustSendC2::Private::prfLogicalDel(Common::CustomerKey key)
{
    try {
        store.Execute(QStringLiteral("Update CBASE Set CUBS_DATA_FLG = 2 Where CUBS_UNIQUE_KEY = ") + KeyLiteral(key));
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.PrfLogicalDel"), &e);
        return -1;
    }
}

// Deletes by key alone, whatever the store number, from the same tables recvCustomer copies. It
// leaves the transaction to its callers, prfRecvAll and prfMoveCmDel, so a failure halfway can be
// undone.
long CustSendC2::Private::prfPhysicalDel(Common::CustomerKey key)
{
    try {
        const QString k = KeyLiteral(key);
        for (const CustomerTable& t : CustomerTables()) {
            if (t.hocho && !hocho)
                continue;
            store.Execute(QStringLiteral("Delete From ") + QLatin1String(t.table) + QStringLiteral(" Where ") +
                          QLatin1String(t.prefix) + QStringLiteral("UNIQUE_KEY = ") + k);
        }
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.PrfPhysicalDel"), &e);
        return -1;
    }
}

// The add-in tables are reached by their full name over the shop connection, so this change
// belongs to the same transaction as the one to CBASE.
long CustSendC2::Private::prfAdLogicalDel(Common::CustomerKey key)
{
    try {
        store.Execute(QStringLiteral("Update MizarADD.Pelion.ACSTM Set DATA_FLG = 2 Where UNIQUE_KEY = ") +
                      KeyLiteral(key));
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.PrfAdLogicalDel"), &e);
        return -1;
    }
}

long CustSendC2::Private::prfAdPhysicalDel(Common::CustomerKey key)
{
    try {
        const QString k = KeyLiteral(key);
        for (const char* table : kAddinTables)
            store.Execute(QStringLiteral("Delete From MizarADD.Pelion.") + QLatin1String(table) +
                          QStringLiteral(" Where UNIQUE_KEY = ") + k);
        return 0;
    } catch (const Platform::ComError& e) {
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.PrfAdPhysicalDel"), &e);
        return -1;
    }
}

// Deletes at the shop the customers whose rows carry state 2, then updates those rows at head
// office. Unlike the queue, all of them share one pair of transactions, so one failure undoes the
// whole set.
long CustSendC2::Private::prfMoveCmDel()
{
    try {
        struct Moved {
            Common::CustomerKey key;
            QString taking;
            QString direction;
        };
        QList<Moved> moved;
        {
            Ado::Recordset rs = honbuR.Query(QStringLiteral("Select MTRN_UNIQUE_KEY, MTRN_TOK_STORE_NO, MTRN_HT_KBN From CMENTE_T") +
                                             movedWhere());
            while (!rs.Eof()) {
                moved.append({Common::CustomerKey::fromVariant(rs.Fields(0).Value()), rs.Fields(1).Text(), rs.Fields(2).Text()});
                rs.MoveNext();
            }
            rs.Close();
        }
        if (moved.isEmpty())
            return 0;
        store.BeginTrans();
        honbuW.BeginTrans();
        for (const Moved& m : moved) {
            step("moved customer");
            if (prfPhysicalDel(m.key) != 0) {
                rollbackBoth();
                report(QStringLiteral("11035"), QStringLiteral("CustSendC2.prfMoveCmDel"), nullptr);
                return -1;
            }
            QString set = QStringLiteral(" SET MTRN_ZYOTAI_KBN = 3");
            // The same two-step signing as in prfUpdateMenteTRN: the first of two sharing shops
            // only writes its number, and the second moves the state from 2 to 3.
            if (settings->SharesRows() && !Common::IsNumeric(m.taking))
                set = QStringLiteral(" SET MTRN_TOK_STORE_NO = ") + storeCD();
            honbuW.Execute(QStringLiteral("UPDATE CMENTE_T") + set + QStringLiteral(" WHERE MTRN_UNIQUE_KEY = ") +
                           KeyLiteral(m.key) + QStringLiteral(" AND MTRN_MOTO_STORE = ") + honbuCD() +
                           QStringLiteral(" AND MTRN_HT_KBN = ") + Ado::Sql::Key(m.direction) +
                           QStringLiteral(" AND MTRN_ZYOTAI_KBN = 2"));
            ++processed;
            showCount();
        }
        // The shop first: head office's marks follow what the shop holds.
        step("moved customers cleared");
        // If the run stops between the two commits, the rows still have state 2 at head office.
        // The next run deletes customers that are already gone, which changes nothing, and then
        // marks them.
        store.CommitTrans();
        step("moved customers shop committed");
        honbuW.CommitTrans();
        return 0;
    } catch (const Platform::ComError& e) {
        rollbackBoth();
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.prfMoveCmDel"), &e);
        return -1;
    }
}

// For each open campaign counter, stores the counter and this shop's pending numbers, then marks
// the numbers at head office. A failure keeps the campaigns already committed and ends the loop.
long CustSendC2::Private::prfRecvCEvent()
{
    try {
        QList<QList<QVariant>> counters;
        QStringList names;
        {
            Ado::Recordset rs = honbuR.Query(QStringLiteral("select * FROM CEVTCNT where EVTCNT_AREA_CD = 2 and EVTCNT_TRANSE_FLG = '0'"));
            for (int i = 0; i < rs.FieldCount(); ++i)
                names << rs.Fields(i).Name();
            while (!rs.Eof()) {
                counters << RowValues(rs);
                rs.MoveNext();
            }
            rs.Close();
        }
        if (counters.isEmpty())
            return 0;
        // The columns are found by name because the select takes whatever order the table has.
        const int kikakuAt = FieldIndex(names, "EVTCNT_KIKAKU_NO");
        const int kanriAt = FieldIndex(names, "EVTCNT_KANRI_NO");
        const int flagAt = FieldIndex(names, "EVTCNT_TRANSE_FLG");
        for (const QList<QVariant>& counter : std::as_const(counters)) {
            // The same condition selects the numbers and later marks them, so it is built once.
            const QString numbersWhere =
                QStringLiteral(" where EVENT_CUSTOM_STORE = ") + storeCD() + QStringLiteral(" and EVENT_KIKAKU_NO = ") +
                Ado::Sql::Key(Ado::Field::TextOf(counter.at(kikakuAt))) +
                QStringLiteral(" and EVENT_TRANSE_FLG = '0' AND EVENT_KANRI_NO = ") +
                Ado::Sql::Text(Ado::Field::TextOf(counter.at(kanriAt)));
            QList<QList<QVariant>> numbers;
            int columns = 0;
            {
                Ado::Recordset rs = honbuW.Query(QStringLiteral("select * from CEVENTNO") + numbersWhere);
                columns = rs.FieldCount();
                while (!rs.Eof()) {
                    numbers << RowValues(rs);
                    rs.MoveNext();
                }
                rs.Close();
            }
            // A counter without pending numbers for this shop is not stored. The update further
            // down still runs for it and matches no pending rows.
            if (!numbers.isEmpty()) {
                SetCaption(stats, QStringLiteral("企画番号 受信中！！"));
                if (stats)
                    stats->Refresh();
                if (!counterCall.prepared())
                    counterCall.prepare(store, QStringLiteral("SP_CEVTCNT_RCV"), static_cast<int>(counter.size()));
                // The procedure takes ten rows at once, so it has ten times as many parameters as
                // the table has columns.
                if (!numberCall.prepared())
                    numberCall.prepare(store, QStringLiteral("SP_CEVENTNO_RCV"), 10 * columns);
                // Head office's writing connection and the shop's are
                // begun, committed and rolled back together.
                honbuW.BeginTrans();
                store.BeginTrans();
                step("campaign begun");
                // The shop's copy of the counter is stored with its transfer flag already set to
                // 1; the other columns go over unchanged.
                for (int i = 0; i < counter.size(); ++i)
                    counterCall.set(i + 1, i == flagAt ? QVariant(1) : counter.at(i));
                counterCall.execute();
                for (qsizetype at = 0; at < numbers.size();) {
                    // A short batch leaves its unused slots empty.
                    numberCall.clearValues();
                    // Both slot and at advance, so 23 numbers take three calls of 10, 10 and 3
                    // rows.
                    for (int slot = 0; slot < 10 && at < numbers.size(); ++slot, ++at) {
                        ++processed;
                        showCount();
                        const QList<QVariant>& row = numbers.at(at);
                        for (int i = 0; i < columns; ++i)
                            numberCall.set(slot * columns + i + 1, row.at(i));
                    }
                    numberCall.execute();
                }
                step("campaign taken");
                honbuW.CommitTrans();
                store.CommitTrans();
                step("campaign shop committed");
            }
            // Marked in a transaction of its own after the shop's commit. A stop in between leaves
            // the numbers at '0', and the next run sends them through the procedures again. Only
            // CEVENTNO is updated here; the counter's own flag at head office is not touched by
            // this method.
            honbuW.BeginTrans();
            honbuW.Execute(QStringLiteral("update CEVENTNO set EVENT_TRANSE_FLG = '1'") + numbersWhere);
            honbuW.CommitTrans();
            step("campaign head office committed");
        }
        return 0;
    } catch (const Platform::ComError& e) {
        rollbackBoth();
        report(QStringLiteral("11035"), QStringLiteral("CustSendC2.PrfRecvCEVENT"), &e);
        return -1;
    }
}

long CustSendC2::CmDownload(const QString& StoreCD, const QString& UniqueKey)
{
    // Key text that is not a whole number fails the first read, as it
    // always has.
    return CmDownload(StoreCD, Common::CustomerKey::fromText(UniqueKey));
}

// Copies one customer of the given store in a single shop transaction, so a failure at any step
// leaves the shop as it was. It writes nothing at head office.
long CustSendC2::CmDownload(const QString& StoreCD, Common::CustomerKey UniqueKey)
{
    if (!d->settings)
        return -1;
    // Makes recvTable write the download flag. It is not reset at the end; prfRecvAll sets it back
    // to 0 when it starts.
    d->transferMode = 1;
    d->baseCopied = false;
    try {
        d->store.BeginTrans();
        d->step("download begun");
        // The failing step has already reported its error, so only the rollback is left to do.
        if (d->recvCustomer(UniqueKey, StoreCD) != 0) {
            Private::rollback(d->store);
            return -1;
        }
        // Nothing copied is no download: the caller would open a customer
        // the shop does not hold.
        if (!d->baseCopied) {
            Private::rollback(d->store);
            d->report(QStringLiteral("20067"), QStringLiteral("CustSendC2.CmDownload"), nullptr);
            return -1;
        }
        d->prfDownMenteTRN(StoreCD, UniqueKey);
        if (d->addin) {
            auto addinRecv = Outside::CreateNamed<CalciteC5>(kCalciteC5);
            addinRecv->UniqueKey = UniqueKey.text();
            addinRecv->One2OneFlg = false;
            addinRecv->StoreCD = d->settings->StoreCD();
            addinRecv->LocalDb = &d->store;
            if (addinRecv->RecvData() != 0) {
                Private::rollback(d->store);
                return -1;
            }
        }
        d->step("download written");
        d->store.CommitTrans();
        return 0;
    } catch (const Platform::ComError& e) {
        Private::rollback(d->store);
        d->report(QStringLiteral("20067"), QStringLiteral("CustSendC2.CmDownload"), &e);
        return -1;
    }
}

// Builds the shop's CMENTE_T row for a downloaded customer from the base row at head office. It
// goes in with direction 2, where the receive queue selects 1, and with the store it came from in
// MTRN_MOTO_STORE. Errors are thrown, and CmDownload rolls back and reports them.
void CustSendC2::Private::prfDownMenteTRN(const QString& storeCd, Common::CustomerKey key)
{
    Ado::Recordset rs = honbuR.Query(QStringLiteral("select CUBS_KANA_MEI ,CUBS_CUSTOM_MEI, CUBS_SEX, CUBS_BIRTH_DT, "
                                                    "CUBS_HOME_TEL, CUBS_NEWBST_COMING FROM CBASE  Where CUBS_UNIQUE_KEY = ") +
                                     KeyLiteral(key));
    if (rs.Eof())
        throw Platform::ComError(Platform::errDatabase, QStringLiteral("No base row of customer %1 at head office").arg(key.text()),
                                 QStringLiteral("CustSendC2.PrfDownMenteTRN"));
    const QStringList& columns = ShopSchema::Columns(QStringLiteral("CMENTE_T"));
    // One empty value for each schema column; those not filled below are passed on empty. Filling
    // by name keeps this independent of the column order, which the procedure call then follows.
    QList<QVariant> row(columns.size());
    auto put = [&](const char* column, const QVariant& v) { row[FieldIndex(columns, column)] = v; };
    put("MTRN_STORE_NO", settings->StoreCD());
    put("MTRN_HT_KBN", 2);
    put("MTRN_UNIQUE_KEY", KeyLiteral(key).toLongLong());   // raises without a key
    put("MTRN_MOTO_STORE", storeCd);
    put("MTRN_KANA_MEI", rs.Value(QStringLiteral("CUBS_KANA_MEI")));
    put("MTRN_CUSTOM_MEI", rs.Value(QStringLiteral("CUBS_CUSTOM_MEI")));
    put("MTRN_SEX", rs.Value(QStringLiteral("CUBS_SEX")));
    put("MTRN_BIRTH_DT", rs.Value(QStringLiteral("CUBS_BIRTH_DT")));
    put("MTRN_HOME_TEL", rs.Value(QStringLiteral("CUBS_HOME_TEL")));
    put("MTRN_NEWBST_COMING", rs.Value(QStringLiteral("CUBS_NEWBST_COMING")));
    put("MTRN_ZYOTAI_KBN", 1);
    put("MTRN_UPDATE", Common::Clock::Now());
    put("MTRN_TRANSE_FLG", 0);
    put("MTRN_UPD_FLG", 0);
    rs.Close();
    if (!menteCall.prepared())
        menteCall.prepare(store, QStringLiteral("SP_CMENTE_RCV"), static_cast<int>(columns.size()));
    menteCall.setConnection(store);
    for (int i = 0; i < row.size(); ++i)
        menteCall.set(i + 1, row.at(i));
    menteCall.execute();
}

} // namespace CustSendLib
