#include "Columns.h"

#include "TableCatalogue.h"

namespace CustUpdateLib::Columns {

// The writer names the table's columns in table order, up to the last one
// its statement fills: a column added to a table later is left to its
// default by these statements. The lists are made once, at their first use.

using ShopSchema::ColumnList;

namespace {
QStringList through(const char* table, const char* last)
{
    return ColumnList(QString::fromLatin1(table)).Through(QString::fromLatin1(last));
}
} // namespace

const QStringList& CBASE()
{
    static const QStringList list = through("CBASE", "CUBS_TRANSE_FLG");
    return list;
}

const QStringList& CGLASBS()
{
    static const QStringList list = through("CGLASBS", "GLS_TRANSE_FLG");
    return list;
}

const QStringList& CGLASDTL()
{
    static const QStringList list = through("CGLASDTL", "GLS_TRANSE_FLG");
    return list;
}

const QStringList& CCNTBS()
{
    static const QStringList list = through("CCNTBS", "CNT_TRANSE_FLG");
    return list;
}

const QStringList& CCNTDTL()
{
    static const QStringList list = through("CCNTDTL", "CNT_TRANSE_FLG");
    return list;
}

const QStringList& CHOCHOBS()
{
    static const QStringList list = through("CHOCHOBS", "HOC_UPD_DATETIME");
    return list;
}

const QStringList& CHOCHODTL()
{
    static const QStringList list = through("CHOCHODTL", "HOCD_UPD_DATETIME");
    return list;
}

const QStringList& CSALE()
{
    static const QStringList list = through("CSALE", "CSALE_TRANSE_FLG");
    return list;
}

const QStringList& CSYOKN()
{
    static const QStringList list = through("CSYOKN", "CMNT_TRANCE_FLG");
    return list;
}

const QStringList& CMENTE_T()
{
    // The shop that took the row over is written by the receiving side only.
    static const QStringList list = ColumnList(QStringLiteral("CMENTE_T"))
                                        .Through(QStringLiteral("MTRN_UPD_FLG"))
                                        .Without({QStringLiteral("MTRN_TOK_STORE_NO")});
    return list;
}

} // namespace CustUpdateLib::Columns
