#include "HitListC1.h"

#include "CustSendLink.h"
#include "HitListF1.h"
#include "HitListH1.h"
#include "HitListRows.h"

#include "ComError.h"
#include "CreateNamed.h"
#include "Factory.h"
#include "FlexGrid.h"
#include "Format.h"
#include "MasterLib.h"
#include "MessageService.h"
#include "OwnConnection.h"
#include "Pyrite.h"
#include "Settings.h"
#include "SysCommon.h"

#include <QApplication>

#include <mutex>

namespace HitListLib {

namespace {

const int kLimit = 35000;
const int kPage = 20;   // rows loaded before the window shows

bool numericText(const QString& s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

HitListC1::HitListC1() : m_form(std::make_unique<HitListF1>())
{
    Outside::RegisterPyrite();
    RegisterCustSendLink();
    SearchState& s = State();
    s.Menu = 0;
    s.FreshList = true;
    s.ClosedByKey = false;
    connect(m_form.get(), &HitListF1::Load, this, [this] { onLoad(); });
    connect(m_form.get(), &HitListF1::GridDblClick, this, [this] { onGridDblClick(); });
    connect(m_form.get(), &HitListF1::Unload, this, [this](int) { onUnload(); });
}

HitListC1::~HitListC1()
{
    if (m_headOffice) EndHeadOfficeLink();
}

void HitListC1::setMenu(int v) { State().Menu = v; }
void HitListC1::setProc(int v) { State().Proc = v; }
void HitListC1::setInqNo(const QString& v) { State().InqNo = v; }
void HitListC1::setBirthMD(const QString& v) { State().BirthMD = v; }
void HitListC1::setBirthDT(const QString& v) { State().BirthDT = v; }
void HitListC1::setKanaMei(const QString& v) { State().KanaMei = v; }
void HitListC1::setCstmMei(const QString& v) { State().CstmMei = v; }
void HitListC1::setTelKey(const QString& v) { State().TelKey = v; }
void HitListC1::setCstmNo(const QString& v) { State().CstmNo = v; }
void HitListC1::setTenpo(const QString& v) { State().Tenpo = v; }
void HitListC1::setTaTenpo(const QString& v) { State().TaTenpo = v; }
void HitListC1::setTaTenSrc(bool v) { State().TaTenSrc = v; }
void HitListC1::setKanjMei(const QString& v) { State().KanjMei = v; }
void HitListC1::setKaruteNo(const QString& v) { State().KaruteNo = v; }
void HitListC1::setGdsNm(const QString& v) { State().GdsNm = v; }
void HitListC1::setSex(int v) { State().Sex = v; }
void HitListC1::setHochoNo(const QString& v) { State().HochoNo = v; }
void HitListC1::setTelselect(const QString& v) { State().Telselect = v; }

void HitListC1::setCmEntryObject(std::shared_ptr<CustEntryLink> entry) { m_entry = std::move(entry); }

void HitListC1::Show()
{
    m_showRetValue = 0;
    SearchState& s = State();
    // The pointer comes back however Show ends.
    struct EndWait {
        std::optional<Platform::Hourglass>& wait;
        ~EndWait() { wait.reset(); }
    } endWait{m_wait};
    try {
        // The messages and the system parameters by their names; one that
        // cannot be made ends Show as any other failure does.
        if (!s.MessageObject)
            s.MessageObject = Outside::CreateNamed<SysCommon::SysCommonC1>(QStringLiteral("SysCommon.SysCommonC1"));
        const auto parm = Outside::CreateNamed<SysCommon::SysCommonC2>(QStringLiteral("SysCommon.SysCommonC2"));
        s.ListSql.clear();
        s.CountSql.clear();
        m_wait.emplace();
        QApplication::processEvents();
        s.AreaKind = Runtime::AreaNumber();
        if (!s.LocalConnection && PufDBconnect() != 0) {
            m_showRetValue = -1;
            return;
        }
        parm->setConnection(s.LocalConnection.get());
        s.StoreNameMode = parm->Found(1200) ? parm->NAIYO() : QStringLiteral("1");
        s.OwnStoreCd = parm->Found(1110) ? parm->NAIYO() : QStringLiteral("000");
        const QString code = SearchCount();
        if (code.isEmpty()) return;
        if (code == u"21034") {
            m_showRetValue = 1;
            MessageObject().MSGDSP(code, {}, QStringLiteral("該当者一覧"));
        } else {
            m_showRetValue = -1;
            MessageObject().MSGDSP(code, {}, QStringLiteral("HitListC1.Show"));
        }
    } catch (const std::exception&) {
        m_showRetValue = -1;
    }
}

// Counts and acts on the count. Whatever opens nothing leaves ShowRetValue
// at -1, so that the caller stays in view.
QString HitListC1::SearchCount()
{
    SearchState& s = State();
    try {
        // A link still up from an earlier search ends before a new count.
        if (s.HeadOfficeLink == 1 || m_headOffice) EndHeadOfficeLink();
        long n = 0;
        const bool inquiry = !s.TaTenSrc && !s.InqNo.trimmed().isEmpty();
        if (!s.TaTenSrc) {
            Platform::Hourglass counting;
            n = inquiry ? PufMakeSQLInqNo(s.InqNo) : PufMakeSQL(QString());
        } else if (s.AreaKind == 1) {
            return HeadOfficeCount();
        } else {
            Platform::Hourglass counting;
            n = PufMakeSQL(QStringLiteral("Honbu"));
        }
        counted(n);
        if (n < 0) {
            m_showRetValue = -1;
            return {};
        }
        if (n == 0) {
            if (inquiry) return QStringLiteral("21062");
            return QStringLiteral("21034");
        }
        if (n == 1) {
            Common::CustomerKey key;
            QString store;
            bool found = false;
            GetOneHit(key, store, found);
            if (!found) {
                m_showRetValue = -1;
                return {};
            }
            const QString st = s.TaTenSrc ? s.Tenpo : store;
            if (!openEntry(st, key, s.Proc, emMeiboYobi)) m_showRetValue = -1;
            return {};
        }
        ShowList();
        return {};
    } catch (const std::exception&) {
        m_showRetValue = -1;
        if (s.HeadOfficeLink == 1) EndHeadOfficeLink();
        return {};
    }
}

// A shop terminal's search of the other stores on head office's database.
// The link stays up only while the list of head office's customers shows.
QString HitListC1::HeadOfficeCount()
{
    SearchState& s = State();
    s.DialObject = Outside::CreateNamed<Outside::PyriteC1>(Outside::kPyriteC1);
    s.HeadOfficeLink = 1;
    // Head office that cannot be reached has been reported by the dial-up;
    // nothing more is tried.
    if (PufDialUp() != 0) {
        EndHeadOfficeLink();
        m_showRetValue = -1;
        return {};
    }
    s.DownloadObject = Outside::CreateNamed<CustSendLink>(kCustSendProgId);
    m_headOffice = Runtime::NewConnection();
    m_headOffice->CommandTimeout = 0;
    m_headOffice->Open(Platform::Settings::Common(QStringLiteral("DBPARMS")));
    long n = 0;
    {
        Platform::Hourglass counting;
        n = PufMakeSQLHonbu(*m_headOffice);
    }
    counted(n);
    if (n < 0) {
        EndHeadOfficeLink();
        m_showRetValue = -1;
        return {};
    }
    if (n == 0) {
        EndHeadOfficeLink();
        return QStringLiteral("21034");
    }
    if (n == 1) {
        Common::CustomerKey key;
        QString store;
        bool found = false;
        GetOneHit(key, store, found);
        // The working store's own customer is in the shop's database
        // already; any other is taken from head office first.
        long r = found ? 0 : -1;
        if (found && store != s.Tenpo) r = s.DownloadObject->CmDownload(store, key.text());
        EndHeadOfficeLink();
        if (r != 0) {
            if (found) return QStringLiteral("21064");
            m_showRetValue = -1;
            return {};
        }
        if (!openEntry(s.Tenpo, key, s.Proc, emMeiboYobi)) m_showRetValue = -1;
        return {};
    }
    ShowList();
    if (!s.ListOpen) EndHeadOfficeLink();
    return {};
}

// The pointer is normal again once a count has been made: the boxes that
// answer a count, the download of a single match and registration opening
// show the normal pointer. A count that failed was reported under the
// hourglass, which Show takes down at its end.
void HitListC1::counted(long n)
{
    if (n >= 0) m_wait.reset();
}

// Ends the link to head office: the list read from there, the connection,
// the line and the download.
void HitListC1::EndHeadOfficeLink()
{
    SearchState& s = State();
    if (m_headOffice) {
        m_form->clearRest();
        m_form->listRows().close();
        try {
            m_headOffice->Close();
        } catch (const Platform::ComError&) {
            // A connection that is gone is closed.
        }
        m_headOffice.reset();
    }
    PusHangUp();
    s.DialObject.reset();
    s.DownloadObject.reset();
    s.HeadOfficeLink = 0;
}

Ado::Connection& HitListC1::listConnection() const
{
    return m_headOffice ? *m_headOffice : *State().LocalConnection;
}

void HitListC1::GetOneHit(Common::CustomerKey& key, QString& store, bool& found)
{
    SearchState& s = State();
    // A row without a key opens customer 0, which is no customer.
    key = Common::CustomerKey(0);
    store.clear();
    found = false;
    // The single match is read in the list's order, so that a list of one
    // row that the database could return in any order is still one row.
    const OneHit hit = ReadOneHit(listConnection(), s.ListSql);
    if (!hit.found) return;
    key = hit.key ? hit.key : Common::CustomerKey(0);
    store = numericText(hit.storeNo) ? hit.storeNo : QString();
    found = true;
}

bool HitListC1::openEntry(const QString& store, Common::CustomerKey key, int proc, int yobiMoto)
{
    if (!m_entry) m_entry = Outside::CreateNamed<CustEntryLink>(kCustEntryProgId);
    return m_entry->ShowForm(store, key.text(), proc, yobiMoto, QString());
}

void HitListC1::ShowList()
{
    SearchState& s = State();
    if (SetGridData() != 0) {
        s.ListOpen = false;
        if (m_showRetValue == 0) m_showRetValue = -1;
        return;
    }
    s.ListOpen = true;
    m_form->grid()->setEnabled(false);
    m_form->show();
    m_form->raise();
    m_form->enableTimer1();
}

long HitListC1::SetGridData()
{
    Platform::FlexGrid* g = m_form->grid();
    // The hourglass of the loading stays up over the box of its failure.
    std::optional<Platform::Hourglass> loading;
    try {
        g->setRedraw(false);
        m_form->GridInit(State().StoreNameMode.trimmed().toDouble() == 1);
        return GridLoad(loading) == 0 ? 0 : -1;
    } catch (const Platform::ComError& e) {
        g->setRedraw(true);
        MessageObject().setErrObject(e);
        MessageObject().DBERRDSP(QStringLiteral("10005"), listConnection().errors(), {},
                            QStringLiteral("HitListF1.SetGridData"));
        return -1;
    }
}

// The first rows, under the hourglass, which shows before they are read.
// The list counts its matches itself as it opens, on the connection it is
// read from; a count that fails ends the opening (SetGridData reports it).
long HitListC1::GridLoad(std::optional<Platform::Hourglass>& wait)
{
    SearchState& s = State();
    Platform::FlexGrid* g = m_form->grid();
    wait.emplace();
    QApplication::processEvents();
    Ado::Connection& cn = listConnection();
    const long count = ReadCount(cn, CountStatement({s.ListSql, s.CountSql}, cn.engine()));
    if (!CheckLimit(count + 1)) {
        g->setRedraw(true);
        wait.reset();
        return -1;
    }
    // Many matches: the first page alone now, the whole list once the
    // window shows (the second stage).
    const QString firstPage = FirstPage(s.ListSql, count, kPage);
    HitRows& rows = m_form->listRows();
    rows = ReadFirstPage(cn, s.ListSql, count, kPage);
    g->setRows(1);
    for (int i = 0; i < kPage && !rows.atEnd(); ++i) m_form->AddRecord(rows);
    if (firstPage.isEmpty()) {
        m_form->clearRest();
        m_form->setHasMore(!rows.atEnd());
    } else {
        m_form->setRest(&cn, Ordered(s.ListSql), kPage);
        m_form->setHasMore(true);
    }
    if (m_entry) s.FreshList = m_entry->START_FLG() || s.ClosedByKey;
    if (s.FreshList) s.SelectedRow = 1;
    m_form->SelectAfterLoad(false);
    wait.reset();
    return 0;
}

bool HitListC1::CheckLimit(long countPlusOne)
{
    if (countPlusOne <= kLimit) return true;
    m_showRetValue = -1;
    const QString text = QStringLiteral("条件に該当した顧客名簿を全て表示すると 資源を使い果たすおそれがあります。\r\n"
                                        "更に絞り込める条件を指定して再実行して下さい。\r\n\r\n"
                                        "（現在指定されている条件で %1件 の顧客が該当しています。）")
                             .arg(Common::FormatInteger(countPlusOne - 1, QStringLiteral("#,##0")));
    Platform::MsgBox(text, Platform::vbOKOnly, m_form->windowTitle());
    m_form->grid()->setRows(1);
    return false;
}

void HitListC1::onLoad()
{
    SearchState& s = State();
    // Placed when it loads; a window hidden and shown again stays where
    // the clerk left it.
    m_form->move(0, 0);
    if (s.TaTenSrc) {
        m_form->setStoreCaption(PusGetStoreNm(s.TaTenpo));
    } else if (numericText(s.Tenpo)) {
        m_form->setStoreCaption(PusGetStoreNm(s.Tenpo));
        s.TenpoValidAtLoad = true;
    } else {
        m_form->setStoreCaption(QStringLiteral("店舗未選択"));
        s.TenpoValidAtLoad = false;
    }
    s.FormLoaded = true;
}

void HitListC1::onGridDblClick()
{
    SearchState& s = State();
    try {
        Platform::FlexGrid* g = m_form->grid();
        const int row = g->Row();
        if (row < 1) return;
        s.SelectedRow = row;
        const Common::CustomerKey key(g->TextMatrix(row, 9).toLongLong());
        const QString store = g->TextMatrix(row, 7);
        if (s.HeadOfficeLink == 1) {
            // A customer of another shop is taken into the shop and opened
            // there under the working store. The link ends with the choice;
            // where the download failed, the list of head office's customers
            // can do nothing more and closes.
            s.TaTenpo = store;
            long r = -1;
            try {
                if (s.DownloadObject) r = s.DownloadObject->CmDownload(s.TaTenpo, key.text());
            } catch (const Platform::ComError&) {
                r = -1;
            }
            EndHeadOfficeLink();
            if (r != 0) {
                MessageObject().MSGDSP(QStringLiteral("21064"), {}, QStringLiteral("HitList.HitListF1"));
                m_form->close();
                return;
            }
        } else {
            s.Tenpo = store;
        }
        if (!m_entry) m_entry = Outside::CreateNamed<CustEntryLink>(kCustEntryProgId);
        if (!numericText(s.Tenpo)) s.Tenpo = store;
        // A store whose customers head office only reads opens this one
        // customer for reference; the kind chosen for the search stays for
        // the next customer, in this list or after registration's list key,
        // so that the customers head office registers do not open read-only
        // from then on.
        int proc = s.Proc;
        if (s.AreaKind == 2) {
            // The store master is made by its name for this customer alone;
            // one that cannot be made ends the hand-over here.
            const auto master = Outside::CreateNamed<Outside::MasterLibC2>(QStringLiteral("MasterLib.MasterLibC2"));
            master->setConnection(s.LocalConnection.get());
            QString code = s.Tenpo;
            if (master->GetMSTORE(code) == 0) {
                const QString kind = master->CUSTOM_KBN().trimmed();
                if (kind == u"1" || kind == u"3") proc = kbn_Sansyo;
                else if (kind != u"2" && kind != u"4")
                    MessageObject().MSGDSP(QStringLiteral("21005"), {}, m_form->keyBar()->gyoumu());
            }
        }
        if (m_entry->ShowForm(s.Tenpo, key.text(), proc, emGaitou1run, QString())) m_form->hide();
    } catch (const std::exception&) {
        MessageObject().MSGDSP(QStringLiteral("21064"), {}, QStringLiteral("HitList.HitListF1"));
    }
}

void RegisterHitList()
{
    static std::mutex guard;
    const std::lock_guard<std::mutex> hold(guard);
    if (!Outside::Factory::IsRegistered(kHitListProgId))
        Outside::Factory::Register<HitListC1>(kHitListProgId, [] { return std::make_shared<HitListC1>(); });
}

void HitListC1::onUnload()
{
    if (State().HeadOfficeLink == 1 || m_headOffice) EndHeadOfficeLink();
    emit ShowEnd(0);
}

} // namespace HitListLib
