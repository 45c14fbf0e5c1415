/*
 * Composes the SQL texts that the visit slips read with, and runs them through Open. Apart from
 * Open, the functions only return text, with their arguments put in through the Ado::Sql helpers.
 * A latest-history query supplies the history number that the examination, prescription and sale
 * queries take. Lens sales are composed in steps: an item list goes into a sale query, which
 * LensSaleOfEye then completes for one eye. Fragments are joined as they stand, so the blanks and
 * commas at their ends are part of the syntax.
 */
#include "VisitSlipRead.h"

#include "SqlValue.h"

namespace VisitSlipRead {

using Ado::Sql::Integer;

Rows Open(Ado::Connection& cn, const QString& statement) { return Rows(cn.Query(statement)); }

QString Reception(const QString& inqNo)
{
    return QStringLiteral("SELECT * FROM URECEPT ") + QStringLiteral("WHERE RC_INQ_NO = ") + Ado::Sql::Text(inqNo) +
           QStringLiteral("; ");
}

QString SystemParameter(int number) { return QStringLiteral("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO=") + Integer(number); }

// Reads the same value as SystemParameter; the texts differ only in blanks and the closing
// semicolon.
QString BandSystemParameter(int number)
{
    return QStringLiteral("SELECT PARM_NAIYO FROM GSYSPARM WHERE PARM_NO = ") + Integer(number) + QStringLiteral(";");
}

// Has no closing semicolon, so it can stand as a subselect inside the IN parenthesis of the lens
// sale queries.
QString LensItems() { return QStringLiteral("SELECT ITEM_CD FROM MITEMCD WHERE RYOUGAN_KBN = 1"); }

// Narrows LensItems by the one item code kept in parameter 1180. If that parameter has no row or
// is null, the comparison is never true in SQL and the list comes back empty.
QString GlassLensItems()
{
    return QStringLiteral("SELECT ITEM_CD FROM MITEMCD WHERE RYOUGAN_KBN = 1") +
           QStringLiteral(" and ITEM_CD <> (select PARM_NAIYO from GSYSPARM where PARM_NO=1180)");
}

// The latest is judged by examination date, not by history number: if history 2 has a later date
// than history 3, it returns 2. A customer without examinations gives no row.
QString LatestGlassHistory(const QString& store, Common::CustomerKey key)
{
    return QStringLiteral("SELECT TOP 1 GLS_HISTORY_NO FROM CGLASBS ") + QStringLiteral("WHERE GLS_STORE_NO = ") +
           Ado::Sql::Text(store) + QStringLiteral(" AND GLS_UNIQUE_KEY = ") + Ado::Sql::Key(key) +
           QStringLiteral(" ORDER BY GLS_EXAM_DT DESC");
}

QString LatestContactHistory(const QString& store, Common::CustomerKey key)
{
    return QStringLiteral("SELECT TOP 1 CNT_HISTORY_NO FROM CCNTBS ") + QStringLiteral("WHERE CNT_STORE_NO = ") +
           Ado::Sql::Text(store) + QStringLiteral(" AND CNT_UNIQUE_KEY = ") + Ado::Sql::Key(key) +
           QStringLiteral(" ORDER BY CNT_EXAM_DT DESC");
}

namespace {

// The glasses sold with an examination: the common condition.
QString GlassSaleCondition(const QString& store, Common::CustomerKey key, qint32 history)
{
    // Ends with a blank because the callers append their own AND directly. CSALE_KIND 1 limits it
    // to glasses; ContactLensSale writes its condition out with 2.
    return QStringLiteral("WHERE CSALE_STORE_NO = ") + Ado::Sql::Text(store) + QStringLiteral(" AND CSALE_KIND = 1 ") +
           QStringLiteral("AND CSALE_UNIQUE_KEY = ") + Ado::Sql::Key(key) + QStringLiteral(" AND CSALE_HISTORY_NO = ") +
           Integer(history) + QStringLiteral(" ");
}

const QString kSaleNames = QStringLiteral("SELECT CSALE_GOODS_NM FROM CSALE ");

} // namespace

// Also selects CSALE_RL_KBN, so that the reader can tell the eyes apart, and returns the goods in
// line order.
QString SpecialOrderGoods(const QString& store, Common::CustomerKey key, qint32 history, qint16 special)
{
    return QStringLiteral("SELECT CSALE_GOODS_NM ,CSALE_RL_KBN  FROM CSALE ") + GlassSaleCondition(store, key, history) +
           QStringLiteral("AND CSALE_GOODS_KBN = ") + Integer(special) + QStringLiteral(" ORDER BY CSALE_LINE_NO");
}

QString FrameGoods(const QString& store, Common::CustomerKey key, qint32 history, qint16 frame)
{
    return kSaleNames + GlassSaleCondition(store, key, history) + QStringLiteral("AND CSALE_GOODS_KBN = ") + Integer(frame);
}

// The result is not yet a complete statement: the IN parenthesis stays open until LensSaleOfEye
// closes it.
QString GlassLensSale(const QString& store, Common::CustomerKey key, qint32 history, const QString& lensItems)
{
    return kSaleNames + GlassSaleCondition(store, key, history) + QStringLiteral("AND CSALE_GOODS_KBN IN (") + lensItems;
}

// Leaves the parenthesis open in the same way as GlassLensSale.
QString ContactLensSale(const QString& store, Common::CustomerKey key, qint32 history, const QString& lensItems)
{
    return QStringLiteral("SELECT CSALE_GOODS_NM FROM CSALE ") + QStringLiteral("WHERE CSALE_STORE_NO = ") +
           Ado::Sql::Text(store) + QStringLiteral(" AND CSALE_KIND = 2 ") + QStringLiteral("AND CSALE_UNIQUE_KEY = ") +
           Ado::Sql::Key(key) + QStringLiteral(" AND CSALE_HISTORY_NO = ") + Integer(history) + QStringLiteral(" ") +
           QStringLiteral("AND CSALE_GOODS_KBN IN (") + lensItems;
}

// Closes the item list and adds the eye condition. A row with CSALE_RL_KBN 3 is found for Right
// and again for Left, but not for Both, which takes only rows where the column is null.
QString LensSaleOfEye(const QString& lensSale, LensEye eye)
{
    switch (eye) {
    case LensEye::Both:
        return lensSale + QStringLiteral(") AND CSALE_RL_KBN is Null ");
    case LensEye::Right:
        // The parentheses around the OR are needed: AND binds tighter, so without them a row with
        // 3 would match whatever its store, customer or history.
        return lensSale + QStringLiteral(") AND (CSALE_RL_KBN = 1 or CSALE_RL_KBN = 3) ");
    case LensEye::Left:
        break;
    }
    // Left is handled after the switch, so that every path returns a text.
    return lensSale + QStringLiteral(") AND (CSALE_RL_KBN = 2 or CSALE_RL_KBN = 3) ");
}

QString GlassExamination(const QString& store, Common::CustomerKey key, qint32 history)
{
    return QStringLiteral("SELECT GLS_EXAM_DT,GLS_USE_PUR,GLS_INT_CD,") +
           QStringLiteral("GLS_NAKED_SIGHT_1,GLS_NAKED_SIGHT_2,GLS_NAKED_SIGHT_3,GLS_REMARKS, ") +
           QStringLiteral("GLS_LENS_COLR1,GLS_LENS_NODO1,GLS_LENS_NODO_UD1,") +
           QStringLiteral("GLS_LENS_COLR2,GLS_LENS_NODO2,GLS_LENS_NODO_UD2 ") + QStringLiteral("FROM CGLASBS WHERE GLS_STORE_NO = ") +
           Ado::Sql::Text(store) + QStringLiteral(" ") + QStringLiteral("AND GLS_UNIQUE_KEY = ") + Ado::Sql::Key(key) +
           QStringLiteral(" AND GLS_HISTORY_NO = ") + Integer(history);
}

// Reads the detail rows of one examination in rising GLS_KIND1, so rows of the same kind arrive
// together.
QString GlassPrescriptions(const QString& store, Common::CustomerKey key, qint32 history)
{
    return QStringLiteral("SELECT * FROM CGLASDTL ") + QStringLiteral("WHERE GLS_STORE_NO = ") + Ado::Sql::Text(store) +
           QStringLiteral(" ") + QStringLiteral("AND GLS_UNIQUE_KEY = ") + Ado::Sql::Key(key) +
           QStringLiteral(" AND GLS_HISTORY_NO = ") + Integer(history) + QStringLiteral(" ") + QStringLiteral("ORDER BY GLS_KIND1 ");
}

QString ContactExamination(const QString& store, Common::CustomerKey key, qint32 history)
{
    return QStringLiteral("SELECT CNT_EXAM_DT,CNT_INT_CD,CNT_DOCTOR_CD,") +
           QStringLiteral("CNT_NAKED_SIGHT_1,CNT_NAKED_SIGHT_2,CNT_NAKED_SIGHT_3,") +
           QStringLiteral("CNT_VK_1,CNT_HK_1,CNT_VK_2,CNT_HK_2,CNT_REMARKS ") + QStringLiteral("FROM CCNTBS WHERE CNT_STORE_NO = ") +
           Ado::Sql::Text(store) + QStringLiteral(" ") + QStringLiteral("AND CNT_UNIQUE_KEY = ") + Ado::Sql::Key(key) +
           QStringLiteral(" AND CNT_HISTORY_NO = ") + Integer(history);
}

// The contact lens counterpart of GlassPrescriptions, ordered by CNT_KIND1.
QString ContactPrescriptions(const QString& store, Common::CustomerKey key, qint32 history)
{
    return QStringLiteral("SELECT * FROM CCNTDTL ") + QStringLiteral("WHERE CNT_STORE_NO = ") + Ado::Sql::Text(store) +
           QStringLiteral(" ") + QStringLiteral("AND CNT_UNIQUE_KEY = ") + Ado::Sql::Key(key) +
           QStringLiteral(" AND CNT_HISTORY_NO = ") + Integer(history) + QStringLiteral(" ") + QStringLiteral("ORDER BY CNT_KIND1 ");
}

// A key that tests false is written as a literal 0, which keeps the statement well formed.
QString CustomerBase(Common::CustomerKey key)
{
    return QStringLiteral("SELECT * FROM CBASE ") + QStringLiteral("WHERE CUBS_UNIQUE_KEY = ") +
           (key ? Ado::Sql::Key(key) : QStringLiteral("0")) + QStringLiteral("; ");
}

} // namespace VisitSlipRead
