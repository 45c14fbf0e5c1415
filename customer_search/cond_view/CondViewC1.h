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
// written as its clause refuses the rebuild rather than widening the views:
// the builder of its kind reports it (10005, the builder's name as source).

#include "Ado.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace CondViewLib {

// The name the selection-condition program makes the view builder by.
inline const QString kCondViewProgId = QStringLiteral("CondView.CondViewC1");

class CondViewC1 {
public:
    // Opens the connection of the database kind (1 the shop's, else the
    // server's), reads the conditions into the view statements, and makes
    // the views on a new connection of the same settings, which it closes.
    // asFieldData is the select list, "*" for every customer column.
    int puf_CM_TEIGI_SQL(QString& asFieldData, int& asHT_kbn);
    // The same on one open connection.
    int Rebuild(Ado::Connection& cn, const QString& fieldData);

    // Text in Shift-JIS bytes, as the clause builders measure and cut it.
    // StrConv: 128 gives the text's bytes (a QByteArray), 64 turns such
    // bytes back into text; other codes convert as the common StrConv does.
    static QVariant puf_AnsiStrConv(const QVariant& StrArg, const QVariant& conversion);
    static long puf_AnsiLenB(const QString& StrArg);
    // start counts from 1; without a count, to the end.
    static QString puf_AnsiMidB(const QString& StrArg, long start, std::optional<long> bytes = std::nullopt);
    static QString puf_AnsiLeftB(const QString& StrArg, long bytes);
    static QString puf_AnsiRightB(const QString& StrArg, long bytes);
    // (text, sought), or (start byte, text, sought) when the first is a
    // number: the byte position from 1 of sought in text, 0 when absent.
    static int puf_AnsiInStrB(const QVariant& a, const QVariant& b, const QVariant& c = {});
    // A value as a number of the kind when it is numeric (numeric text
    // included, blanks around it allowed); 0 when it is not, or is Null, or
    // does not fit.
    static qint16 puf_Int(const QVariant& hvNum);
    static qint32 puf_Lng(const QVariant& hvNum);
    static double puf_Dbl(const QVariant& hvDbl);
    // A value as text; "" for Null and what has no text.
    static QString puf_Str(const QVariant& hvStr);
    // The date that many years before now, "yyyy/mm/dd"; "" for an age of
    // 0 or less.
    static QString pufAge2BD(long hlgAge);
    // An eight-digit yyyymmdd text as "yyyy/mm/dd"; a shorter text is put
    // into that pattern from the right; "" when it is no date.
    static QString pufDt2Dt(const QString& hstDate);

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
    // The view statements from the stored conditions: false when the pass
    // was refused (reported).
    bool Compile(Ado::Connection& cn, const QString& fieldData);
    // Both views replaced by the statements compiled: 1, or -1 (reported).
    int CreateViews(Ado::Connection& cn);
    bool prs_CreateSQL(Ado::Connection& cn);
    // One builder per attribute kind; each appends its item's clause to the
    // accumulator and sets the has-clause flag when it wrote one.
    void prs_CreateSQLparamDT_Normal(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);
    void prs_CreateSQLparamDT_Birth(const Ado::Recordset& rs, const QString& field, bool& has, QString& acc);
    void prs_CreateSQLparamDT_Fld(const QString& from, const QString& to, const QString& expr, QString& acc);
    void rangeGroup(const QString& from, const QString& to, const QString& expr, QString& acc);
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
    Ado::Connection* prcn_Con = nullptr;   // the connection of the pass under way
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

// Registers CondViewC1 under kCondViewProgId unless something is registered
// there already.
void RegisterCondView();

} // namespace CondViewLib
