#pragma once
// The matching-customer search: the criteria and list state shared by every
// HitListC1 of a thread, and the statements that list and count the
// customers meeting them.
//
// Every criterion enters the statements through the typed renderer; the
// text typed for a LIKE criterion is taken literally (its %, _ and [ match
// themselves), the pattern adding only the wildcards of the criterion.

#include "Ado.h"
#include "CustSearchValue.h"

#include <QString>
#include <memory>

namespace Outside { class PyriteC1; }
namespace SysCommon { class SysCommonC1; }

namespace HitListLib {

class CustSendLink;

struct SearchState {
    // Criteria, as the property lets store them.
    int Menu = 0;
    int Proc = 0;
    QString InqNo, BirthMD, BirthDT, KanaMei, KanjMei, CstmMei, TelKey, CstmNo, KaruteNo;
    QString Tenpo, TaTenpo, GdsNm, HochoNo, Telselect;
    bool TaTenSrc = false;
    int Sex = 0;

    int AreaKind = 0;          // 1 shop terminal, 2 head office
    QString OwnStoreCd;        // the site's own store code
    QString StoreNameMode;     // "1": area names instead of store names
    std::unique_ptr<Ado::Connection> LocalConnection;
    QString ListSql, CountSql;
    // The messages of the library, made by their name by the first Show
    // and kept, as the connection is, for the thread.
    std::shared_ptr<SysCommon::SysCommonC1> MessageObject;

    // A shop terminal's link to head office for an other-store search: the
    // dial-up line and the download, held from the count until the link
    // ends (no match, one match taken, a customer chosen from the list, the
    // list closed, or any failure on the way).
    std::shared_ptr<Outside::PyriteC1> DialObject;
    std::shared_ptr<CustSendLink> DownloadObject;
    int HeadOfficeLink = 0;    // 1 while the link is up
    int DialState = 0;         // 1 after a dial-up attempt, 0 after hang-up

    bool OtherStoreExcluded = false, FormLoaded = false, TenpoValidAtLoad = false;
    bool ListOpen = false, LoadCancel = false, Loading = false, FreshList = true, ClosedByKey = false;
    int SelectedRow = 0;
};

// The state of the calling thread.
SearchState& State();

// The messages of the thread's searches ("SysCommon.SysCommonC1"): the
// object Show made, or made by its name here when nothing has made it yet.
// One that cannot be made raises (Platform::ComError).
SysCommon::SysCommonC1& MessageObject();

struct Statements {
    QString list;
    QString count;
};

// The working-database search; mode "Honbu" for head office's other-store
// search, empty otherwise.
Statements SearchStatements(const SearchState& s, const QString& mode);
// The inquiry-number search: customers whose own inquiry number, or one of
// whose spectacle or contact-lens examinations, carries the number.
Statements InqNoStatements(const QString& inqNo);
// A shop terminal's other-store search on the head-office database. May
// change TaTenpo and OtherStoreExcluded of s.
Statements HonbuStatements(SearchState& s);

// The statement the count is read with on the engine: the count statement,
// or for a list of customers and goods names one that counts the same rows
// without grouping them by every listed column.
QString CountStatement(const Statements& st, Ado::Engine engine);

// The list statement in the list's order.
QString Ordered(const QString& listSql);
// The first rows of the list in the list's order, so that the database
// need not order every match before it hands out the first; empty when the
// list statement is a union, which takes no such limit as a whole.
QString FirstRows(const QString& listSql, int rows);
// The statement of the list's first page of `rows` rows for `count`
// matches: empty when the whole list in its order serves better. With few
// matches the database would otherwise walk the list's order through most
// of the customers to find a page of them; reading them all and ordering
// them costs one pass.
QString FirstPage(const QString& listSql, long count, int rows);
// The whole list of a few matches in the list's order. Their keys are read
// first (one pass over what the conditions select, in the order the
// database finds them), then their rows by key, ordered: asked for the
// list in its order at once, the database may walk that order through
// every customer (SQLite takes the store index) to find a few of them. A
// union, or a list that grew past the whole-list size meanwhile, is read
// in its order at once.
Ado::Recordset WholeList(Ado::Connection& cn, const QString& listSql);
// The rows of the first page where FirstPage gives one. Up to a few
// thousand matches the keys of the page's rows are found first (the name
// indexes hold what that needs, so the matches' rows are not read), then
// those rows: asked for the whole rows of the first page at once, the
// database reads every match's row to order them, or walks the list's
// order through the customers until a page of matches turned up.
// The statement of the keys FirstPageRows reads first, empty when it reads
// the page at once. A goods-name list's page is always found by its
// customers' keys: asked for its first rows at once, the database groups
// every match by every listed column before it orders them. Past a few
// hundred matches the customers are taken in the list's order, each asked
// for a purchase line of the name, until the page is full. So is the page
// of a criterion that an index finds by itself (a name prefix, the phone
// key, a birth date or day, a number), whatever the number of matches: its
// matches are found through that index and ordered, rather than found by
// walking the list's order, along which they need not lie evenly (a kanji
// name's customers lie together where its reading falls in each shop).
QString PageKeys(const QString& listSql, long count, int rows);
Ado::Recordset FirstPageRows(Ado::Connection& cn, const QString& listSql, long count, int rows);

// Build ListSql and CountSql into the state and count: the count, or -1
// after a database error (reported as 21064).
long PufMakeSQL(const QString& mode);
long PufMakeSQLInqNo(const QString& inqNo);
long PufMakeSQLHonbu(Ado::Connection& headOffice);

// Dials head office through DialObject on a shop terminal (setting area
// "1") unless dialled already: 0 when the line is up or nothing was
// dialled, -1 after showing why the dial-up failed (11030 to 11034).
int PufDialUp();
// Ends the line when it was dialled.
void PusHangUp();

// Opens LocalConnection by the area rule: 0, or -1 after reporting 11004.
long PufDBconnect();
// The name of a store, empty when unknown.
QString PusGetStoreNm(const QString& storeCode);

} // namespace HitListLib
