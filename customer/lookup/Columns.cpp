#include "Columns.h"

#include "TableCatalogue.h"

namespace CustLookupLib::Columns {

// Each list is the table's columns up to the last one the reader names; the
// columns after it are written by the writer and never read. Where the
// reader names columns in another order than the table, the rule says so.
// The lists are made once, at their first use.

using ShopSchema::ColumnList;

const QStringList& CBASE()
{
    // The address barcode is read before the spares; the table keeps it
    // after them.
    static const QStringList list = ColumnList(QStringLiteral("CBASE"))
                                        .Through(QStringLiteral("CUBS_ADRES_VAR_CD"))
                                        .MoveBefore({QStringLiteral("CUBS_ADRES_VAR_CD")}, QStringLiteral("CUBS_YOBI1"));
    return list;
}

const QStringList& CGLASBS()
{
    static const QStringList list = ColumnList(QStringLiteral("CGLASBS")).Through(QStringLiteral("GLS_YOBI3"));
    return list;
}

const QStringList& CGLASDTL()
{
    static const QStringList list = ColumnList(QStringLiteral("CGLASDTL")).Through(QStringLiteral("GLS_EYE_POINT_2"));
    return list;
}

const QStringList& CCNTBS()
{
    static const QStringList list = ColumnList(QStringLiteral("CCNTBS")).Through(QStringLiteral("CNT_YOBI3"));
    return list;
}

const QStringList& CCNTDTL()
{
    // The spares of a contact-lens line are written, never read.
    static const QStringList list = ColumnList(QStringLiteral("CCNTDTL")).Through(QStringLiteral("CNT_ADD_2"));
    return list;
}

const QStringList& CHOCHOBS()
{
    // The doctor and the introducer are read before the sales code; the
    // table keeps the doctor after the handling shop.
    static const QStringList list =
        ColumnList(QStringLiteral("CHOCHOBS"))
            .Through(QStringLiteral("HOC_REMARKS3"))
            .MoveBefore({QStringLiteral("HOC_DOCTOR_CD"), QStringLiteral("HOC_INT_CD")}, QStringLiteral("HOC_SALES_CD"));
    return list;
}

const QStringList& CHOCHODTL()
{
    // Bone conduction of the right ear is read second, before air
    // conduction of the left; the table keeps both ears' air conduction
    // first.
    static const QStringList list =
        ColumnList(QStringLiteral("CHOCHODTL"))
            .Through(QStringLiteral("HOCD_KODOL_11"))
            .MoveBefore(ShopSchema::Numbered(QStringLiteral("CHOCHODTL"), QStringLiteral("HOCD_KODOR_#")),
                        QStringLiteral("HOCD_KIDOL_1"));
    return list;
}

const QStringList& CSALE()
{
    static const QStringList list = ColumnList(QStringLiteral("CSALE")).Through(QStringLiteral("CSALE_DUMMY"));
    return list;
}

const QStringList& CSYOKN()
{
    static const QStringList list = ColumnList(QStringLiteral("CSYOKN")).Through(QStringLiteral("CMNT_COMMENT_1"));
    return list;
}

bool KeepsLeadingBlanks(const QString& column)
{
    return column == QLatin1String("CUBS_HOME_TEL") || column == QLatin1String("CUBS_CARRY_TEL")
        || column == QLatin1String("CUBS_CONNECT_TEL");
}

} // namespace CustLookupLib::Columns
