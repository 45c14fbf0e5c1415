#pragma once
// The search views V_CM_SEARCH and V_CM_SEARCH2: the live customers that meet
// every stored selection condition (CDEFINE read with the item catalogue
// CCNDITEM). V_CM_SEARCH also applies a stored direct-mail condition;
// V_CM_SEARCH2 keeps customers who accept direct mail.
//
//   CondViewLib::CondViewC1 cv;
//   QString all = "*"; int kind = 1;
//   cv.puf_CM_TEIGI_SQL(all, kind);   // 1 when both views stand anew, else -1
//
// Both views are replaced in one transaction: a rebuild that fails leaves
// the views as they were. Every stored value enters the statements through
// the typed renderer (texts quoted with their quotes doubled; in a stored
// pattern only "%" is a wildcard), and an item's field, or each code-flag
// column it names, must be a column the schema knows (or one of the two
// expressions the catalogue uses). A chosen condition that cannot be
// written as its clause refuses the rebuild rather than widening the views.

#include "Ado.h"

#include <QDate>
#include <QString>

namespace CondViewLib {

class CondViewC1 {
public:
    // Opens the connection of the database kind (1 the shop's, else the
    // server's), rebuilds both views and closes it. asFieldData is the select
    // list, "*" for every customer column.
    int puf_CM_TEIGI_SQL(QString& asFieldData, int& asHT_kbn);
    // The same on an open connection.
    int Rebuild(Ado::Connection& cn, const QString& fieldData);

    // The view statements of the last pass (without "CREATE VIEW ... AS ").
    const QString& ViewSql1() const { return m_view1; }
    const QString& ViewSql2() const { return m_view2; }
    // What the last pass gathered: the row condition, the store-master
    // condition, the sales-total condition and the direct-mail condition.
    const QString& WhereSql() const { return prst_WhereSQL; }
    const QString& StoreSql() const { return prst_StoreSQL; }
    const QString& HavingSql() const { return prst_HavingSQL; }
    const QString& DMSql() const { return prst_DMSQL; }

private:
    bool prs_CreateSQL(Ado::Connection& cn);
    // One builder per attribute kind; each appends its item's clause to the
    // accumulator and sets the has-clause flag when it wrote one.
    void prs_CreateSQLparamDT_Normal(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);
    void prs_CreateSQLparamDT_Birth(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);
    void prs_CreateSQLparamDT_Fld(const QString& from, const QString& to, const QString& expr, QString& acc);
    // The birth date of a stored age on the day today (more: years added to
    // the age); refuses an age whose date is out of reach.
    static QDate ageBound(const QDate& today, const QString& age, int more);
    void prs_CreateSQLparamCH(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);
    void prs_CreateSQLparamUD(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);
    void prs_CreateSQLparam16(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc, int scale);
    void prs_CreateSQLparam16STR(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);
    void prs_CreateSQLparamFG(Ado::Connection& cn, const Ado::Recordset& rs, const QString& field, bool& has,
                              QString& acc, int listNo);
    void prs_CreateSQLparamFG2(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);
    void prs_CreateSQLparamFG_Event(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);

    int prin_HTKbn = 0;
    bool prb_Range = false;   // a date range group already stands in the where accumulator
    int prlg_Keta = 0;        // digits of the item's codes; 0 = a plain number
    QString prst_WhereSQL, prst_StoreSQL, prst_HavingSQL, prst_DMSQL;
    QString m_view1, m_view2;
};

// The customer columns in table order, joined as the views select and group
// them: " A, B, ...". Taken from the schema, so an empty table serves too.
QString prf_GetFieldList();
// Whether a catalogue field may enter a view statement.
bool KnownField(const QString& field);
// The kind of a master-defined item from its definition's attribute
// (1, 2 whole numbers, 3 codes, 4 hundredths, 5 dates); 0 = no condition.
int prf_CnvZokusei(int attribute);
// An eight-digit yyyymmdd text as "yyyy/mm/dd"; empty when it is no date.
QString pufDt2Dt(const QString& date);

} // namespace CondViewLib
