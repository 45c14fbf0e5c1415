#pragma once
// The roster search without screens: the statements that fill this
// terminal's rows of the work table T_RGAITOU_LIST from the customer
// register (or copy them from head office), the read of the list in its
// order, and the cells each listed customer shows.
//
// Every typed or copied value enters a statement through the typed
// renderer; the kana is a prefix taken literally (its %, _ and [ match
// themselves) in the register's half-width katakana; the birth month and
// day is a bare number (0307 compares as 307). The work table holds the
// rows of every terminal apart (LIST_TERMINAL): a search replaces only its
// own terminal's rows and the list reads only those.

#include "Ado.h"
#include "CustSearchValue.h"
#include "Keys.h"

#include <QDate>
#include <QList>
#include <QString>

namespace SysCommon { class SysCommonC1; }

namespace SlipRosterLib {

struct RosterCriteria {
    QString InqNo;    // kept, never searched
    QString BirthMD;  // "MMDD"; anything else matches nobody
    QString BirthDT;  // "yyyy/MM/dd"; anything else matches nobody
    QString KanaMei;  // leading part of the kana name
    QString CstmMei;  // repeats the kana condition when not empty
    QString TelKey;   // the telephone's last four digits, whole
    QString CstmNo;   // when not blank, the only criterion of a local search
    QString Tenpo;    // own store
    QString TaTenpo;  // other store of a head-office search; empty for all others
    bool TaTenSrc = false;
};

// The name under which this terminal's rows stand in the work table.
QString ListTerminal();

// The kana criterion as the register holds kana: half-width katakana.
QString RegisterKana(const QString& typed);

namespace RosterSql {
QString DeleteList(const QString& terminal);
QString CountList(const QString& terminal);
// The local fill: INSERT ... SELECT of the matching live customers.
// areaNames: the ninth column takes the area name (parameter 1200 "1").
// honbu: "Honbu" at a terminal of area 2 (every store but Tenpo).
QString LocalFill(const RosterCriteria& c, int area, const QString& honbu, bool areaNames, const QString& terminal);
// The head-office query of a shop terminal's other-store search.
QString HonbuQuery(const RosterCriteria& c);
// One head-office row copied into the work table.
struct HonbuRow {
    QVariant STORE_NO;
    Common::CustomerKey UNIQUE_KEY;
    QVariant INQ_NO, CUSTOMER_NO, CUSTOM_MEI, SEX, BIRTH_DT, HOME_TEL, STORE_NM, KANA_MEI, CONNECT_TEL;
};
QString HonbuInsert(const HonbuRow& row, const QString& terminal);
// The list of the terminal in its order.
QString List(const QString& terminal);
// The head-office store that holds a store's customers.
QString HonbuCd(const QString& store);
} // namespace RosterSql

// The store that manages the customers of store (trimmed), read on cn;
// empty when none is recorded.
QString ReadHonbuCd(Ado::Connection& cn, const QString& store);

// Whether parameter 1200 asks for area names; raises when it is not a
// number (an empty parameter reads as 0).
bool AreaNames(const QString& honSitenKbn);

// Fills the terminal's rows from the local database: the number of rows
// listed, or -1 after a database error (21064 shown).
qint32 PufWorkInsert(Ado::Connection& cn, const RosterCriteria& c, int area, const QString& honSitenKbn,
                     const QString& honbu, const QString& terminal, SysCommon::SysCommonC1& msg);
// Copies the matching customers of head office into the terminal's rows:
// the number of rows, or -1 after a database error (21064 shown).
qint32 HonbuWorkInsert(Ado::Connection& local, Ado::Connection& honbu, const RosterCriteria& c,
                       const QString& terminal, SysCommon::SysCommonC1& msg);

// One customer of the list as the match list shows it.
struct RosterRow {
    QString CUSTOM_MEI;     // 0
    QString SEX_TEXT;       // 1 "男性" / "女性" / ""
    QString HOME_TEL;       // 2
    QString BIRTH_DT;       // 3 "昭和45年03月05日", "" without a date
    QString AGE_TEXT;       // 4 visible age, "" without a date
    QString CUSTOMER_NO;    // 5 as stored when numeric, else ""
    QString STORE_NM;       // 6
    QString STORE_NO;       // 7
    QString INQ_NO;         // 8
    QString KANA_MEI;       // 9
    QString SEX;            // 10 the code
    QString CONNECT_TEL;    // 11
    QString AGE;            // 12 age in whole years, "0" without a date
    Common::CustomerKey UNIQUE_KEY;   // 13, the hidden key
    bool female = false;    // row painted light pink
};

// Visible age: years, less one before the birthday of this year.
QString AgeText(const QDate& birth, const QDate& today);
// Hidden age: the years' difference, less one when today's "mmdd" is
// before the birth's.
int HiddenAge(const QDate& birth, const QDate& today);
// The date of a stored value (a date, a stamp, or "yyyy/MM/dd" text);
// invalid when there is none.
QDate DateOf(const QVariant& v);

// The rows of the terminal in the list's order; raises on a database error.
QList<RosterRow> ReadList(Ado::Connection& cn, const QString& terminal, const QDate& today);

} // namespace SlipRosterLib
