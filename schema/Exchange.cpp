/*
 * Stores rows handed over between shops and head office, with the same rules written twice: as C++
 * bodies registered for SQLite and as generated PL/pgSQL functions for PostgreSQL. A call checks
 * its parameter count, then replaces the row that has the same primary key. A queue row of
 * CMENTE_T sent by a shop is also applied to the customer tables and passed on to the other shops.
 * The two constant tables at the top drive both halves, and a rule changed in one half needs the
 * same change in the other.
 */
#include "Exchange.h"

#include "SqlValue.h"
#include "TableCatalogue.h"

#include <QStringList>

#include <algorithm>
#include <mutex>

namespace ShopSchema {

namespace {

const char* const kExchangeSource = "ShopSchema.Exchange";

// Pairs a history table with its staging copy. Whole rows pass from the copy to the table by
// column position, so both need the same columns in the same order.
struct StagedTable {
    const char* table;
    const char* staging;
};

// The history tables that head office receives into a staging copy first.
constexpr StagedTable kStaged[] = {
    {"CGLASBS", "CGLSBS_T"},   {"CGLASDTL", "CGLSDT_T"},   {"CCNTBS", "CCNTBS_T"}, {"CCNTDTL", "CCNTDT_T"},
    {"CHOCHOBS", "CHOCBS_T"}, {"CHOCHODTL", "CHOCDT_T"}, {"CSALE", "CSALE_T"},
};

// Every table of a customer, by its unique-key column's prefix.
struct ExchangedTable {
    const char* table;
    const char* prefix;
};
// The prefix completes the column names UNIQUE_KEY and STORE_NO in the statements below and does
// not follow from the table name: CHOCHOBS has HOC_ but CHOCHODTL has HOCD_. Every table in
// kStaged must also stand here, or its look-up gives an empty prefix.
constexpr ExchangedTable kCustomerTables[] = {
    {"CBASE", "CUBS_"},   {"CGLASBS", "GLS_"},   {"CGLASDTL", "GLS_"},    {"CCNTBS", "CNT_"},  {"CCNTDTL", "CNT_"},
    {"CHOCHOBS", "HOC_"}, {"CHOCHODTL", "HOCD_"}, {"CSALE", "CSALE_"},    {"CSYOKN", "CMNT_"}, {"CCOTH", "CUCO_"},
    {"CHELP", "HELP_"},   {"CHOLE", "HOLE_"},    {"COTHER", "CUOT_"},     {"CSHAPE", "CUSP_"},
};

[[noreturn]] void refuseTransfer(const QString& what)
{
    throw Platform::ComError(Platform::errDatabase, what, QLatin1String(kExchangeSource));
}

// Builds the condition that finds a row by its primary key, such as A = 1 And B = 2. Each key
// value is read at its column's index, so there must be one value per column in table order; both
// callers check the count first.
QString transferKeyWhere(const TableDef& t, const QList<QVariant>& values)
{
    QStringList parts;
    for (const QString& k : t.key) {
        const int i = t.names.indexOf(k);
        const QVariant& v = values.at(i);
        // A comparison with Null matches no row in SQL, so the delete in StoreRow would miss the
        // row it has to replace.
        if (v.isNull())
            refuseTransfer(QStringLiteral("%1: the key column %2 is Null").arg(t.name, k));
        parts << k + QStringLiteral(" = ") + Ado::Sql::Value(v);
    }
    return parts.join(QStringLiteral(" And "));
}

QList<QVariant> paramValues(const QList<Ado::Parameter>& params, qsizetype from, qsizetype count)
{
    QList<QVariant> out;
    out.reserve(count);
    for (qsizetype i = from; i < from + count; ++i)
        out << params.at(i).Value;
    return out;
}

// Stores one row per call into target (the columns of table).
Ado::Procedure singleRow(const QString& procedure, const QString& target)
{
    // The names are captured by value because the body runs after this function has returned. The
    // column count is looked up at each call, not at registration.
    return [procedure, target](Ado::Connection& cn, QList<Ado::Parameter>& params) {
        const int n = static_cast<int>(Table(target).columns.size());
        if (params.size() != n)
            refuseTransfer(QStringLiteral("%1 takes %2 parameters, %3 were given").arg(procedure).arg(n).arg(params.size()));
        StoreRow(cn, target, paramValues(params, 0, n));
        return 0;
    };
}

// Stores up to ten rows per call; a slot of Nulls holds no row.
Ado::Procedure tenRows(const QString& procedure, const QString& target)
{
    return [procedure, target](Ado::Connection& cn, QList<Ado::Parameter>& params) {
        const int n = static_cast<int>(Table(target).columns.size());
        if (params.size() != 10 * n)
            refuseTransfer(QStringLiteral("%1 takes %2 parameters, %3 were given").arg(procedure).arg(10 * n).arg(params.size()));
        for (int slot = 0; slot < 10; ++slot) {
            // With 4 columns a call carries 40 parameters, and slot 2 takes those at index 8 to
            // 11.
            const QList<QVariant> row = paramValues(params, qsizetype(slot) * n, n);
            // Only the empty slot is skipped, so a filled slot after it is still stored. StoreRow
            // would refuse its Null key.
            if (std::all_of(row.begin(), row.end(), [](const QVariant& v) { return v.isNull(); }))
                continue;
            StoreRow(cn, target, row);
        }
        return 0;
    };
}

// What head office does with a shop's queue row.
void applyAtHeadOffice(Ado::Connection& cn, const QList<QVariant>& row)
{
    // Opens no transaction of its own, so a failure part way is undone only if the caller has one
    // open.
    const TableDef& q = Table(QStringLiteral("CMENTE_T"));
    auto col = [&](const char* name) { return row.at(q.names.indexOf(QLatin1String(name))); };
    const QString store = Ado::Sql::Value(col("MTRN_STORE_NO"));
    const QString key = Ado::Sql::Value(col("MTRN_UNIQUE_KEY"));
    const qint64 kind = col("MTRN_KBN").toLongLong();
    // For the prefix GLS_ this gives GLS_UNIQUE_KEY = key And GLS_STORE_NO = store. A staging copy
    // is searched with the prefix of its history table, as its columns have the same names.
    auto where = [&](const char* prefix) {
        return QStringLiteral(" Where ") + QLatin1String(prefix) + QStringLiteral("UNIQUE_KEY = ") + key +
               QStringLiteral(" And ") + QLatin1String(prefix) + QStringLiteral("STORE_NO = ") + store;
    };
    auto prefixOf = [](const char* table) {
        for (const ExchangedTable& c : kCustomerTables)
            if (qstrcmp(c.table, table) == 0)
                return c.prefix;
        return "";
    };
    if (kind == 1) {
        for (const StagedTable& s : kStaged) {
            const char* prefix = prefixOf(s.table);
            // The shop's old rows of this customer go first, so a history row that is not among
            // the staged ones disappears instead of staying beside them.
            cn.Execute(QStringLiteral("Delete From ") + QLatin1String(s.table) + where(prefix));
            Ado::Recordset rs = cn.Query(QStringLiteral("Select * From ") + QLatin1String(s.staging) + where(prefix));
            while (!rs.Eof()) {
                QList<QVariant> v;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    v << rs.Fields(i).Value();
                StoreRow(cn, QLatin1String(s.table), v);
                rs.MoveNext();
            }
            rs.Close();
        }
    } else if (kind == 2) {
        cn.Execute(QStringLiteral("Update CBASE Set CUBS_DATA_FLG = 2") + where("CUBS_"));
    } else if (kind == 3) {
        for (const ExchangedTable& c : kCustomerTables)
            cn.Execute(QStringLiteral("Delete From ") + QLatin1String(c.table) + where(c.prefix));
        // The staging copies are cleared too, or a later kind 1 would bring the removed rows back
        // from them.
        for (const StagedTable& s : kStaged)
            cn.Execute(QStringLiteral("Delete From ") + QLatin1String(s.staging) + where(prefixOf(s.table)));
    } else {
        return;
    }
    // Every other shop takes the change at its next receive.
    QStringList shops;
    Ado::Recordset rs = cn.Query(QStringLiteral("Select STORE_CD From MSTORE Where STORE_CD <> ") + store);
    while (!rs.Eof()) {
        shops << rs.Fields(0).Text();
        rs.MoveNext();
    }
    rs.Close();
    for (const QString& shop : shops) {
        // Starts from the sender's row, so the columns not set below, the customer key and the
        // kind among them, are passed on unchanged.
        QList<QVariant> out = row;
        out[q.names.indexOf(QLatin1String("MTRN_STORE_NO"))] = shop;
        out[q.names.indexOf(QLatin1String("MTRN_HT_KBN"))] = 1;
        // col reads the row as it was received, so this is the shop that sent the change, although
        // out already names the receiving one.
        out[q.names.indexOf(QLatin1String("MTRN_MOTO_STORE"))] = col("MTRN_STORE_NO");
        out[q.names.indexOf(QLatin1String("MTRN_ZYOTAI_KBN"))] = QVariant();
        out[q.names.indexOf(QLatin1String("MTRN_TOK_STORE_NO"))] = QVariant();
        out[q.names.indexOf(QLatin1String("MTRN_TRANSE_FLG"))] = 0;
        StoreRow(cn, QStringLiteral("CMENTE_T"), out);
    }
}

} // namespace

QString StagingTable(const QString& table)
{
    for (const StagedTable& s : kStaged)
        if (table.compare(QLatin1String(s.table), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.staging);
    return {};
}

void StoreRow(Ado::Connection& cn, const QString& table, const QList<QVariant>& values)
{
    const TableDef& t = Table(table);
    if (values.size() != t.columns.size())
        refuseTransfer(QStringLiteral("%1 has %2 columns, %3 values were given").arg(t.name).arg(t.columns.size()).arg(values.size()));
    QStringList literals;
    literals.reserve(values.size());
    for (const QVariant& v : values)
        literals << Ado::Sql::Value(v);
    // The condition is built before the delete runs, so a Null key raises with the old row still
    // in place. The delete and the insert are two statements, and only a transaction of the caller
    // holds them together.
    cn.Execute(QStringLiteral("Delete From ") + t.name + QStringLiteral(" Where ") + transferKeyWhere(t, values));
    cn.Execute(QStringLiteral("Insert Into ") + t.name + QStringLiteral(" (") + t.names.join(QLatin1Char(',')) +
               QStringLiteral(") Values (") + literals.join(QLatin1Char(',')) + QLatin1Char(')'));
}

void RegisterExchangeProcedures()
{
    // If a registration throws, call_once leaves the flag unset and the next call starts again
    // from the first procedure.
    static std::once_flag once;
    std::call_once(once, [] {
        for (const ExchangedTable& c : kCustomerTables) {
            const QString table = QLatin1String(c.table);
            const QString snd = QStringLiteral("SP_%1_SND").arg(table);
            const QString staging = StagingTable(table);
            // CGLASBS has a staging copy, so SP_CGLASBS_SND stores into CGLSBS_T; CBASE has none,
            // so SP_CBASE_SND stores into CBASE.
            Ado::RegisterProcedure(snd, singleRow(snd, staging.isEmpty() ? table : staging), Ado::Engine::SQLite);
            const QString rcv = QStringLiteral("SP_%1_RCV").arg(table);
            Ado::RegisterProcedure(rcv, singleRow(rcv, table), Ado::Engine::SQLite);
        }
        Ado::RegisterProcedure(QStringLiteral("SP_CMANAGE_SND"), singleRow(QStringLiteral("SP_CMANAGE_SND"), QStringLiteral("CMANAGE")), Ado::Engine::SQLite);
        Ado::RegisterProcedure(QStringLiteral("SP_CMANAGE_RCV"), singleRow(QStringLiteral("SP_CMANAGE_RCV"), QStringLiteral("CMANAGE")), Ado::Engine::SQLite);
        Ado::RegisterProcedure(QStringLiteral("SP_CMENTE_RCV"), [](Ado::Connection& cn, QList<Ado::Parameter>& params) {
            const TableDef& q = Table(QStringLiteral("CMENTE_T"));
            const int n = static_cast<int>(q.columns.size());
            if (params.size() != n)
                refuseTransfer(QStringLiteral("SP_CMENTE_RCV takes %1 parameters, %2 were given").arg(n).arg(params.size()));
            const QList<QVariant> row = paramValues(params, 0, n);
            // The shop's own row (direction 2) is the shop's to open and
            // close: head office's copy of it never replaces it.
            if (row.at(q.names.indexOf(QLatin1String("MTRN_HT_KBN"))).toLongLong() == 2) {
                Ado::Recordset rs = cn.Query(QStringLiteral("Select Count(*) As CNT From CMENTE_T Where ") + transferKeyWhere(q, row));
                const bool there = rs.Value(QStringLiteral("CNT")).toLongLong() > 0;
                rs.Close();
                if (there)
                    return 0;
            }
            StoreRow(cn, QStringLiteral("CMENTE_T"), row);
            return 0;
        }, Ado::Engine::SQLite);
        Ado::RegisterProcedure(QStringLiteral("SP_CMENTE_SND"), [](Ado::Connection& cn, QList<Ado::Parameter>& params) {
            const TableDef& q = Table(QStringLiteral("CMENTE_T"));
            const int n = static_cast<int>(q.columns.size());
            if (params.size() != n)
                refuseTransfer(QStringLiteral("SP_CMENTE_SND takes %1 parameters, %2 were given").arg(n).arg(params.size()));
            const QList<QVariant> row = paramValues(params, 0, n);
            // A Null direction reads as 0 and is ignored like head office's own rows. The call
            // still returns 0, as after a store.
            if (row.at(q.names.indexOf(QLatin1String("MTRN_HT_KBN"))).toLongLong() != 2)
                return 0;
            StoreRow(cn, QStringLiteral("CMENTE_T"), row);
            applyAtHeadOffice(cn, row);
            return 0;
        }, Ado::Engine::SQLite);
        for (const char* p : {"SP_CEVTCNT_SND", "SP_CEVTCNT_RCV"})
            Ado::RegisterProcedure(QLatin1String(p), singleRow(QLatin1String(p), QStringLiteral("CEVTCNT")), Ado::Engine::SQLite);
        for (const char* p : {"SP_CEVENTNO_SND", "SP_CEVENTNO_RCV"})
            Ado::RegisterProcedure(QLatin1String(p), tenRows(QLatin1String(p), QStringLiteral("CEVENTNO")), Ado::Engine::SQLite);
    });
}

namespace {

// PostgreSQL spellings: the layer creates tables and columns unquoted, so
// the engine keeps them in lower case.
QString pgName(const QString& name)
{
    // The lower case also matters inside quotes: json_populate_record compares the names given by
    // pgRecord with the column names by case.
    return name.toLower();
}

// row is the name of a PL/pgSQL record variable: for the key columns A and B and the variable r
// the result is a = r.a AND b = r.b.
QString pgKeyMatch(const TableDef& t, const QString& row)
{
    QStringList parts;
    for (const QString& k : t.key)
        parts << pgName(k) + QStringLiteral(" = ") + row + QLatin1Char('.') + pgName(k);
    return parts.join(QStringLiteral(" AND "));
}

// The row of table t made from the text values v (one per column).
QString pgRecord(const TableDef& t, const QString& values)
{
    // Pairs the column names with the values and lets json_populate_record turn each text into its
    // column's type; a Null stays Null. Columns A and B give json_object(ARRAY['a','b']::text[],
    // v). Both arrays must have the same length, so pgCountCheck has to come earlier in the
    // function.
    QStringList names;
    for (const QString& c : t.names)
        names << QLatin1Char('\'') + pgName(c) + QLatin1Char('\'');
    return QStringLiteral("json_populate_record(NULL::%1, json_object(ARRAY[%2]::text[], %3))")
        .arg(pgName(t.name), names.join(QLatin1Char(',')), values);
}

QString pgCountCheck(const QString& procedure, qsizetype n)
{
    // array_length gives Null for an empty array, hence the coalesce to 0. The % without a digit
    // is left alone by arg and is filled by RAISE when the function runs.
    return QStringLiteral("  IF coalesce(array_length(v, 1), 0) <> %2 THEN\n"
                          "    RAISE EXCEPTION '%1 takes %2 parameters, % were given', coalesce(array_length(v, 1), 0);\n"
                          "  END IF;\n")
        .arg(procedure)
        .arg(n);
}

QString pgStore(const TableDef& t, const QString& row)
{
    return QStringLiteral("  DELETE FROM %1 WHERE %2;\n  INSERT INTO %1 VALUES (%3.*);\n")
        .arg(pgName(t.name), pgKeyMatch(t, row), row);
}

QString pgFunction(const QString& procedure, const QString& declare, const QString& body)
{
    // Every function takes the one parameter v, so the signature stays the same when a table gains
    // columns, and CREATE OR REPLACE replaces the old function. The $shop$ quotes let the body
    // hold single quotes as they are. The texts go in through one arg call, so percent signs
    // inside the body are not taken for placeholders.
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1(v text[]) RETURNS integer LANGUAGE plpgsql AS $shop$\n"
                          "DECLARE\n%2BEGIN\n%3  RETURN 0;\nEND\n$shop$")
        .arg(pgName(procedure), declare, body);
}

QString pgSingle(const QString& procedure, const QString& target)
{
    const TableDef& t = Table(target);
    return pgFunction(procedure, QStringLiteral("  r %1;\n").arg(pgName(t.name)),
                      pgCountCheck(procedure, t.columns.size()) +
                          QStringLiteral("  r := %1;\n").arg(pgRecord(t, QStringLiteral("v"))) + pgStore(t, QStringLiteral("r")));
}

QString pgTenRows(const QString& procedure, const QString& target)
{
    const TableDef& t = Table(target);
    const qsizetype n = t.columns.size();
    // PostgreSQL arrays count from 1: with 4 columns slot 2 is v[9:12], the values at index 8 to
    // 11 in tenRows. bool_and is true only when the whole slot is Null, and CONTINUE then moves to
    // the next slot. The replace and prepend calls only indent the statements inside the loop.
    return pgFunction(procedure, QStringLiteral("  r %1;\n  part text[];\n").arg(pgName(t.name)),
                      pgCountCheck(procedure, 10 * n) +
                          QStringLiteral("  FOR slot IN 0..9 LOOP\n"
                                         "    part := v[slot * %1 + 1 : slot * %1 + %1];\n"
                                         "    CONTINUE WHEN (SELECT bool_and(x IS NULL) FROM unnest(part) AS x);\n"
                                         "    r := %2;\n")
                              .arg(n)
                              .arg(pgRecord(t, QStringLiteral("part"))) +
                          pgStore(t, QStringLiteral("r")).replace(QStringLiteral("\n  "), QStringLiteral("\n    ")).prepend(QStringLiteral("  ")) +
                          QStringLiteral("  END LOOP;\n"));
}

QString pgMenteRcv()
{
    const TableDef& q = Table(QStringLiteral("CMENTE_T"));
    // The EXISTS test must come before the statements of pgStore, whose DELETE would remove the
    // shop's own row. A Null direction does not satisfy the IF, so such a row is stored, as on
    // SQLite.
    return pgFunction(QStringLiteral("SP_CMENTE_RCV"), QStringLiteral("  r cmente_t;\n"),
                      pgCountCheck(QStringLiteral("SP_CMENTE_RCV"), q.columns.size()) +
                          QStringLiteral("  r := %1;\n").arg(pgRecord(q, QStringLiteral("v"))) +
                          QStringLiteral("  IF r.mtrn_ht_kbn = 2 AND EXISTS (SELECT 1 FROM cmente_t WHERE %1) THEN\n"
                                         "    RETURN 0;\n  END IF;\n")
                              .arg(pgKeyMatch(q, QStringLiteral("r"))) +
                          pgStore(q, QStringLiteral("r")));
}

QString pgMenteSnd()
{
    const TableDef& q = Table(QStringLiteral("CMENTE_T"));
    auto where = [](const char* prefix) {
        return QStringLiteral(" WHERE %1unique_key = r.mtrn_unique_key AND %1store_no = r.mtrn_store_no")
            .arg(pgName(QLatin1String(prefix)));
    };
    auto prefixOf = [](const char* table) {
        for (const ExchangedTable& c : kCustomerTables)
            if (qstrcmp(c.table, table) == 0)
                return c.prefix;
        return "";
    };
    QString apply;
    // The loop runs while the text is generated: the function itself holds one DELETE and one
    // INSERT for each staged table.
    for (const StagedTable& s : kStaged)
        apply += QStringLiteral("    DELETE FROM %1%2;\n    INSERT INTO %1 SELECT * FROM %3%2;\n")
                     .arg(pgName(QLatin1String(s.table)), where(prefixOf(s.table)), pgName(QLatin1String(s.staging)));
    QString purge;
    for (const ExchangedTable& c : kCustomerTables)
        purge += QStringLiteral("    DELETE FROM %1%2;\n").arg(pgName(QLatin1String(c.table)), where(c.prefix));
    for (const StagedTable& s : kStaged)
        purge += QStringLiteral("    DELETE FROM %1%2;\n").arg(pgName(QLatin1String(s.staging)), where(prefixOf(s.table)));
    QStringList fanned;
    // One expression per column of CMENTE_T in table order, because the INSERT that uses them
    // names no columns. The columns replaced here are those that applyAtHeadOffice sets in out,
    // with the same values.
    for (const QString& c : q.names) {
        if (c == QLatin1String("MTRN_STORE_NO")) fanned << QStringLiteral("m.store_cd");
        else if (c == QLatin1String("MTRN_HT_KBN")) fanned << QStringLiteral("1");
        else if (c == QLatin1String("MTRN_MOTO_STORE")) fanned << QStringLiteral("r.mtrn_store_no");
        else if (c == QLatin1String("MTRN_ZYOTAI_KBN") || c == QLatin1String("MTRN_TOK_STORE_NO")) fanned << QStringLiteral("NULL");
        else if (c == QLatin1String("MTRN_TRANSE_FLG")) fanned << QStringLiteral("0");
        else fanned << QStringLiteral("r.") + pgName(c);
    }
    // IS DISTINCT FROM counts a Null direction as different from 2 and returns; with <> the test
    // would be Null and the function would go on. The ELSE branch returns before the last two
    // statements, so an unknown or Null kind is stored but queues nothing. The last DELETE clears
    // this customer's pending rows for the other shops before new ones are inserted.
    return pgFunction(
        QStringLiteral("SP_CMENTE_SND"), QStringLiteral("  r cmente_t;\n"),
        pgCountCheck(QStringLiteral("SP_CMENTE_SND"), q.columns.size()) +
            QStringLiteral("  r := %1;\n").arg(pgRecord(q, QStringLiteral("v"))) +
            QStringLiteral("  IF r.mtrn_ht_kbn IS DISTINCT FROM 2 THEN\n    RETURN 0;\n  END IF;\n") +
            pgStore(q, QStringLiteral("r")) +
            QStringLiteral("  IF r.mtrn_kbn = 1 THEN\n") + apply +
            QStringLiteral("  ELSIF r.mtrn_kbn = 2 THEN\n"
                           "    UPDATE cbase SET cubs_data_flg = 2%1;\n"
                           "  ELSIF r.mtrn_kbn = 3 THEN\n")
                .arg(where("CUBS_")) +
            purge + QStringLiteral("  ELSE\n    RETURN 0;\n  END IF;\n") +
            QStringLiteral("  DELETE FROM cmente_t q USING mstore m WHERE m.store_cd <> r.mtrn_store_no"
                           " AND q.mtrn_store_no = m.store_cd AND q.mtrn_ht_kbn = 1 AND q.mtrn_unique_key = r.mtrn_unique_key;\n"
                           "  INSERT INTO cmente_t SELECT %1 FROM mstore m WHERE m.store_cd <> r.mtrn_store_no;\n")
                .arg(fanned.join(QStringLiteral(", "))));
}

} // namespace

void CreateExchangeProcedures(Ado::Connection& cn)
{
    if (cn.engine() != Ado::Engine::PostgreSQL)
        return;
    // The tables must exist already, since each function declares a record of its table's row
    // type. The generated text fixes the column names and count, so a changed table needs its
    // functions created again.
    QStringList functions;
    for (const ExchangedTable& c : kCustomerTables) {
        const QString table = QLatin1String(c.table);
        const QString staging = StagingTable(table);
        functions << pgSingle(QStringLiteral("SP_%1_SND").arg(table), staging.isEmpty() ? table : staging);
        functions << pgSingle(QStringLiteral("SP_%1_RCV").arg(table), table);
    }
    // These are the fixed procedures that RegisterExchangeProcedures registers for SQLite; one
    // added there is needed here too, or PostgreSQL does not have it.
    functions << pgSingle(QStringLiteral("SP_CMANAGE_SND"), QStringLiteral("CMANAGE"))
              << pgSingle(QStringLiteral("SP_CMANAGE_RCV"), QStringLiteral("CMANAGE"))
              << pgSingle(QStringLiteral("SP_CEVTCNT_SND"), QStringLiteral("CEVTCNT"))
              << pgSingle(QStringLiteral("SP_CEVTCNT_RCV"), QStringLiteral("CEVTCNT"))
              << pgTenRows(QStringLiteral("SP_CEVENTNO_SND"), QStringLiteral("CEVENTNO"))
              << pgTenRows(QStringLiteral("SP_CEVENTNO_RCV"), QStringLiteral("CEVENTNO"))
              << pgMenteRcv() << pgMenteSnd();
    for (const QString& f : std::as_const(functions))
        cn.ExecuteNative(f);
}

} // namespace ShopSchema
