/*
 * Builds one customer from fixed literals and hands it to a writer. Make fills the argument
 * structures and, beside them, maps from column name to the text expected back; the SET macros
 * write both sides in one step, and a column without an argument gets its expectation inserted
 * alone. Many inputs differ from their expected text, because blanks, grouping commas, halves and
 * empty values are changed on the way through the database. A row and its expectation are appended
 * together, so they share the same list index. Queue then passes the finished rows to the writer
 * table by table.
 */
#include "SampleCustomer.h"

using namespace CustUpdateLib;

namespace SampleCustomer {

namespace {

// Default constructed and so invalid. It is stored under the column's name, which keeps a Null
// column a listed key of the expected map instead of a missing one.
const QVariant Null;

// Sets an argument and what the reader must give back for its column.
#define SET(args, exp, field, column, input, expected) \
    do {                                               \
        (args).field = (input);                        \
        (exp).insert(QStringLiteral(column), (expected)); \
    } while (0)

// The same for a column of the base row.
#define SET_BASE(row, exp, column, input, expected)      \
    do {                                                 \
        (row).Set(QStringLiteral(column), (input));      \
        (exp).insert(QStringLiteral(column), (expected)); \
    } while (0)

// Plain decimal digits without grouping or padding, the form in which whole numbers are expected
// back; num(1200) gives 1200.
QString num(qint64 v) { return QString::number(v); }

} // namespace

// The result depends only on the three arguments, so the same call gives the same customer. The
// key and the shop go into each table's rows and tie them together, while n varies a few values
// such as the customer number and the picture name. The shop is expected back exactly as given.
Customer Make(qint64 key, int n, const QString& store)
{
    Customer c;
    // The key is needed in two forms: k is the text compared with what is read back, ck the typed
    // key that the arguments take.
    const QString k = num(key);
    const Common::CustomerKey ck(key);

    // Base row.
    BaseRow& b = c.base;
    // Both names refer into c, so what is set below lands in the returned customer without a later
    // copy.
    Expected& e = c.expBase;
    SET_BASE(b, e, "CUBS_STORE_NO", store, store);
    SET_BASE(b, e, "CUBS_UNIQUE_KEY", ck, k);
    // The outer blanks go but the leading zeros stay, so this column is compared as text: 000123,
    // not 123.
    SET_BASE(b, e, "CUBS_INQ_NO", QStringLiteral(" 000123 "), QStringLiteral("000123"));
    // Padded with zeros to twelve places: n = 7 gives 000000000007, and the zeros must come back.
    SET_BASE(b, e, "CUBS_CUSTOMER_NO", QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0')),
        QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0')));
    SET_BASE(b, e, "CUBS_KANA_MEI", QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ%1").arg(n), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ%1").arg(n));
    // Only the outer blanks are lost; the one inside the name stays. The apostrophe has to be
    // doubled in the statement and comes back single.
    SET_BASE(b, e, "CUBS_CUSTOM_MEI", QStringLiteral(" O'Hara 太郎 "), QStringLiteral("O'Hara 太郎"));
    // No argument is set for this column. The expected text equals the last four digits of the
    // home telephone number set further down, so the two have to be changed together.
    e.insert("CUBS_TELKEY", QStringLiteral("5678"));
    SET_BASE(b, e, "CUBS_FAMILY_KEY", Common::CustomerKey(), k);   // a representative: its own key
    // An empty argument does not always mean Null: here it is expected back as 1, and the empty
    // CUBS_FAMILY_CNT below as 0.
    SET_BASE(b, e, "CUBS_FAMILY_KBN", QString(), QStringLiteral("1"));
    SET_BASE(b, e, "CUBS_FAMILY_CD", QStringLiteral("3"), QStringLiteral("3"));
    SET_BASE(b, e, "CUBS_FAMILY_CNT", QString(), QStringLiteral("0"));
    SET_BASE(b, e, "CUBS_KARUTE_NO", QStringLiteral(" K-12 "), QStringLiteral("K-12"));
    // Expected without an argument being set, so the 0 has to come from the writing side.
    e.insert("CUBS_DATA_FLG", QStringLiteral("0"));
    SET_BASE(b, e, "CUBS_SEX", QStringLiteral("1"), QStringLiteral("1"));
    SET_BASE(b, e, "CUBS_BIRTH_DT", QStringLiteral("1980/03/05"), QStringLiteral("1980/03/05"));
    // Follows from the birth date set just above: month times 100 plus day, so 1980/03/05 gives 3
    // * 100 + 5 = 305, with no leading zero. A new birth date needs a new value here.
    e.insert("CUBS_BIRTH_MD", QStringLiteral("305"));
    SET_BASE(b, e, "CUBS_VISIT_DT", QStringLiteral("2020/04/01"), QStringLiteral("2020/04/01"));
    // The leading blank is expected back and only the trailing one is gone, unlike
    // CUBS_CUSTOM_MEI, which loses both.
    SET_BASE(b, e, "CUBS_HOME_TEL", QStringLiteral(" 03-1234-5678 "), QStringLiteral(" 03-1234-5678"));
    SET_BASE(b, e, "CUBS_CARRY_TEL", QStringLiteral("090-1111-2222"), QStringLiteral("090-1111-2222"));
    SET_BASE(b, e, "CUBS_CONNECT_TEL", QString(), Null);
    SET_BASE(b, e, "CUBS_CONNECT_KBN", QStringLiteral("2"), QStringLiteral("2"));
    SET_BASE(b, e, "CUBS_CONNECT_CMT", QStringLiteral("It's me"), QStringLiteral("It's me"));
    SET_BASE(b, e, "CUBS_E_MAIL", QStringLiteral("taro@example.jp"), QStringLiteral("taro@example.jp"));
    SET_BASE(b, e, "CUBS_MAILNO", QStringLiteral("100-0001"), QStringLiteral("100-0001"));
    SET_BASE(b, e, "CUBS_ADDRESS1", QStringLiteral("東京都千代田区1-1"), QStringLiteral("東京都千代田区1-1"));
    // A text of blanks alone ends as Null, just like the empty text of CUBS_CONNECT_TEL.
    SET_BASE(b, e, "CUBS_ADDRESS2", QStringLiteral("   "), Null);
    SET_BASE(b, e, "CUBS_KATAGAKI", QStringLiteral("ﾋﾞﾙ 3F"), QStringLiteral("ﾋﾞﾙ 3F"));
    // Fills the numbered column groups, whose names count from 1 to 16. Each group sets a
    // different pattern of positions, so a value written to a neighbouring position or to another
    // group would show in the comparison.
    for (int i = 1; i <= 16; ++i) {
        const QString is = num(i);
        // Odd positions hold 1 and even ones are empty, which gives eight flags and eight Nulls.
        b.Set(QStringLiteral("CUBS_BUY%1_FLG").arg(i), (i % 2) ? QStringLiteral("1") : QString());
        e.insert(QStringLiteral("CUBS_BUY%1_FLG").arg(i), (i % 2) ? QVariant(QStringLiteral("1")) : Null);
        // Free items are whole numbers: halves go away from zero, grouping goes.
        b.Set(QStringLiteral("CUBS_FREE_%1").arg(i), i == 16 ? QStringLiteral("1,200") : is + QStringLiteral(".5"));
        // Position 1 sends 1.5 and expects 2, position 2 sends 2.5 and expects 3, where rounding
        // half to even would give 2. Position 16 sends 1,200 and expects 1200.
        e.insert(QStringLiteral("CUBS_FREE_%1").arg(i), i == 16 ? QStringLiteral("1200") : num(i + 1));
        // Set at 3, 6, 9, 12 and 15 only; the other positions are empty and expected as Null.
        b.Set(QStringLiteral("CUBS_FREE_17_%1").arg(i), (i % 3 == 0) ? QStringLiteral("1") : QString());
        e.insert(QStringLiteral("CUBS_FREE_17_%1").arg(i), (i % 3 == 0) ? QVariant(QStringLiteral("1")) : Null);
        b.Set(QStringLiteral("CUBS_FREE_18_%1").arg(i), i == 1 ? QStringLiteral("2") : QString());
        e.insert(QStringLiteral("CUBS_FREE_18_%1").arg(i), i == 1 ? QVariant(QStringLiteral("2")) : Null);
        // This group gets no argument at all, and its sixteen columns are still listed as Null.
        e.insert(QStringLiteral("CUBS_FREE_19_%1").arg(i), Null);
        b.Set(QStringLiteral("CUBS_EVENT_FLG_%1").arg(i), i == 2 ? QStringLiteral("1") : QString());
        e.insert(QStringLiteral("CUBS_EVENT_FLG_%1").arg(i), i == 2 ? QVariant(QStringLiteral("1")) : Null);
    }
    SET_BASE(b, e, "CUBS_LICENCE_UPD", QStringLiteral("2025"), QStringLiteral("2025"));
    SET_BASE(b, e, "CUBS_NEWBST_COMING", QStringLiteral("2024/12/31"), QStringLiteral("2024/12/31"));
    SET_BASE(b, e, "CUBS_BUY_TIMES", QStringLiteral("7"), QStringLiteral("7"));
    SET_BASE(b, e, "CUBS_F_DEGREE_SUM", QStringLiteral("-2.25"), QStringLiteral("-2.25"));
    // The leading blank disappears because the value is written as a number, not as text.
    SET_BASE(b, e, "CUBS_N_DEGREE_SUM", QStringLiteral(" 1.5"), QStringLiteral("1.5"));
    SET_BASE(b, e, "CUBS_CYL_SUM", QStringLiteral("-0.75"), QStringLiteral("-0.75"));
    SET_BASE(b, e, "CUBS_GL_AMT_SUM", QStringLiteral("1,200"), QStringLiteral("1200"));
    SET_BASE(b, e, "CUBS_CL_AMT_SUM", QStringLiteral("35000"), QStringLiteral("35000"));
    SET_BASE(b, e, "CUBS_OTH_AMT_SUM", QString(), Null);
    SET_BASE(b, e, "CUBS_HO_AMT_SUM", QStringLiteral("250,000"), QStringLiteral("250000"));
    SET_BASE(b, e, "CUBS_DM_FLG", QStringLiteral("0"), QStringLiteral("0"));
    // Quotes, a semicolon and a double hyphen would end the literal or start a comment if the text
    // reached the statement unquoted. It has to come back character for character.
    SET_BASE(b, e, "CUBS_REMARKS", QStringLiteral("likes 'round' frames; -- no"), QStringLiteral("likes 'round' frames; -- no"));
    // The key and its link flag go together: an odd n has a key and expects the link to be 1, an
    // even n has a blank key and expects Null for both. Two customers with consecutive numbers
    // cover both cases.
    if (n % 2) {
        SET_BASE(b, e, "CUBS_LYRA_KEY", QStringLiteral("L%1").arg(n), QStringLiteral("L%1").arg(n));
        e.insert("CUBS_LYRA_LINK", QStringLiteral("1"));
    } else {
        SET_BASE(b, e, "CUBS_LYRA_KEY", QStringLiteral(" "), Null);
        e.insert("CUBS_LYRA_LINK", Null);
    }
    SET_BASE(b, e, "CUBS_JPG_PATH", QStringLiteral("C%1.jpg").arg(n), QStringLiteral("C%1.jpg").arg(n));
    SET_BASE(b, e, "CUBS_AREA_CD", QStringLiteral("12"), QStringLiteral("12"));
    SET_BASE(b, e, "CUBS_YOBI1", QStringLiteral("5"), QStringLiteral("5"));
    SET_BASE(b, e, "CUBS_YOBI2", QString(), Null);
    // Text that is not a number gives Null here and raises nothing, while CUBS_YOBI5 below keeps
    // y5 because it is a text column.
    SET_BASE(b, e, "CUBS_YOBI3", QStringLiteral("abc"), Null);
    SET_BASE(b, e, "CUBS_YOBI4", QStringLiteral("-4"), QStringLiteral("-4"));
    SET_BASE(b, e, "CUBS_YOBI5", QStringLiteral("y5"), QStringLiteral("y5"));
    SET_BASE(b, e, "CUBS_YOBI6", QString(), Null);
    SET_BASE(b, e, "CUBS_ADRES_VAR_CD", QStringLiteral("1000001-1-1"), QStringLiteral("1000001-1-1"));

    // Two eyeglass examinations, two prescription lines each.
    for (int h = 1; h <= 2; ++h) {
        // Declared inside the loop, so each examination starts from fresh structures and nothing
        // carries over from the one before.
        GlassBaseData g;
        Expected x;
        SET(g, x, StoreCd, "GLS_STORE_NO", store, store);
        SET(g, x, UniqueKey, "GLS_UNIQUE_KEY", ck, k);
        // The history number tells the two examinations apart, since shop and key are the same;
        // the prescription lines below repeat it to name their examination.
        SET(g, x, HistoryNo, "GLS_HISTORY_NO", num(h), num(h));
        // Gives 2023/01/10 and 2023/02/10. The month's zero is part of the pattern, so this holds
        // only while h has one digit.
        SET(g, x, ExamDt, "GLS_EXAM_DT", QStringLiteral("2023/0%1/10").arg(h), QStringLiteral("2023/0%1/10").arg(h));
        SET(g, x, DenpyoNo, "GLS_INQ_NO", QStringLiteral("0012"), QStringLiteral("0012"));
        SET(g, x, UsePur, "GLS_USE_PUR", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, PurDistance, "GLS_PUR_DISTANCE", QStringLiteral("30.5"), QStringLiteral("30.5"));
        SET(g, x, Tun, "GLS_TUNING", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, IntCd, "GLS_INT_CD", QStringLiteral("0007"), QStringLiteral("0007"));
        SET(g, x, ClerkCd, "GLS_CLERK_CD", QStringLiteral("0001234"), QStringLiteral("0001234"));
        SET(g, x, AtukaiNo, "GLS_ATUKAI_NO", QStringLiteral("002"), QStringLiteral("002"));
        SET(g, x, Naked_S_1, "GLS_NAKED_SIGHT_1", QStringLiteral("0.1"), QStringLiteral("0.1"));
        SET(g, x, Naked_S_2, "GLS_NAKED_SIGHT_2", QStringLiteral("0.2"), QStringLiteral("0.2"));
        SET(g, x, Naked_S_3, "GLS_NAKED_SIGHT_3", QString(), Null);
        // Fields ending in _R belong to columns ending in 1, those ending in _L to columns ending
        // in 2. Wherever both sides are set here their values differ, as with 15 and 25 for
        // LensNodo, so a swap of the sides would be noticed.
        SET(g, x, LensColr_R, "GLS_LENS_COLR1", QStringLiteral("ﾌﾞﾗｳﾝ"), QStringLiteral("ﾌﾞﾗｳﾝ"));
        SET(g, x, LensNodo_R, "GLS_LENS_NODO1", QStringLiteral("15"), QStringLiteral("15"));
        SET(g, x, LensNodo_Ud_R, "GLS_LENS_NODO_UD1", QString(), Null);
        SET(g, x, Spec1, "GLS_SPEC_1", QStringLiteral("spec 'R'"), QStringLiteral("spec 'R'"));
        SET(g, x, ColrCls_R, "GLS_COLR_CLS1", QStringLiteral("2"), QStringLiteral("2"));
        SET(g, x, MaterialCd_R, "GLS_MATERIAL_CD1", QStringLiteral("3"), QStringLiteral("3"));
        SET(g, x, CylCtrl_R, "GLS_CYL_CTRL1", QString(), Null);
        SET(g, x, LensColr_L, "GLS_LENS_COLR2", QStringLiteral("ｸﾞﾚｰ"), QStringLiteral("ｸﾞﾚｰ"));
        SET(g, x, LensNodo_L, "GLS_LENS_NODO2", QStringLiteral("25"), QStringLiteral("25"));
        SET(g, x, LensNodo_Ud_L, "GLS_LENS_NODO_UD2", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, Spec2, "GLS_SPEC_2", QString(), Null);
        SET(g, x, ColrCls_L, "GLS_COLR_CLS2", QStringLiteral("4"), QStringLiteral("4"));
        SET(g, x, MaterialCd_L, "GLS_MATERIAL_CD2", QString(), Null);
        SET(g, x, CylCtrl_L, "GLS_CYL_CTRL2", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, OphtMedic, "GLS_OPHT_MEDIC", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, C_Remarks, "GLS_REMARKS", QStringLiteral(" it's exam %1 ").arg(h), QStringLiteral("it's exam %1").arg(h));
        SET(g, x, OdKind_Flg, "GLS_OD_KIND_FLG", QStringLiteral("0"), QStringLiteral("0"));
        // None of these twelve columns has an argument set above, yet the reader is expected to
        // return them, so they are listed as Null.
        for (const char* col : {"GLS_1_F_DEGREE_N", "GLS_1_N_DEGREE_N", "GLS_1_CYL_N", "GLS_2_F_DEGREE_N",
                                "GLS_2_N_DEGREE_N", "GLS_2_CYL_N", "GLS_3_F_DEGREE_N", "GLS_3_N_DEGREE_N",
                                "GLS_3_CYL_N", "GLS_4_F_DEGREE_N", "GLS_4_N_DEGREE_N", "GLS_4_CYL_N"})
            x.insert(QString::fromLatin1(col), Null);
        SET(g, x, Yobi1, "GLS_YOBI1", QStringLiteral("1.25"), QStringLiteral("1.25"));
        SET(g, x, Yobi2, "GLS_YOBI2", QString(), Null);
        SET(g, x, Yobi3, "GLS_YOBI3", QStringLiteral("y3"), QStringLiteral("y3"));
        // Set on the argument only: no column is expected for it, so the map has no entry.
        g.TranseFlg = QStringLiteral("0");
        c.glassBase << g;
        c.expGlassBase << x;

        // Appends the lines in the order examination 1 kinds 1 and 2, then examination 2 kinds 1
        // and 2. The comparison data follows the same order, which makes four lines in all.
        for (int kind = 1; kind <= 2; ++kind) {
            GlassDtlData l;
            Expected y;
            SET(l, y, StoreCd, "GLS_STORE_NO", store, store);
            SET(l, y, UniqueKey, "GLS_UNIQUE_KEY", ck, k);
            SET(l, y, HistoryNo, "GLS_HISTORY_NO", num(h), num(h));
            SET(l, y, Kind, "GLS_KIND1", num(kind), num(kind));
            SET(l, y, DenpyoNo, "GLS_INQ_NO", QStringLiteral("0012"), QStringLiteral("0012"));
            SET(l, y, Sight1, "GLS_SIGHT_1", QStringLiteral("1.2"), QStringLiteral("1.2"));
            // Written as a number, 1.0 comes back as 1. The expected text must be this short form,
            // since the comparison is with text.
            SET(l, y, Sight2, "GLS_SIGHT_2", QStringLiteral("1.0"), QStringLiteral("1"));
            SET(l, y, Sight3, "GLS_SIGHT_3", QString(), Null);
            SET(l, y, S_1, "GLS_S_1", QStringLiteral("-2.25"), QStringLiteral("-2.25"));
            SET(l, y, C_1, "GLS_C_1", QStringLiteral("-0.5"), QStringLiteral("-0.5"));
            SET(l, y, Ax_1, "GLS_AX_1", QStringLiteral("180"), QStringLiteral("180"));
            // Filled for the second kind only, so the two lines of one examination differ in more
            // than their kind number.
            SET(l, y, Add_1, "GLS_ADD_1", kind == 2 ? QStringLiteral("2") : QString(), kind == 2 ? QVariant(QStringLiteral("2")) : Null);
            SET(l, y, P1_1, "GLS_P1_1", QString(), Null);
            SET(l, y, B1_1, "GLS_B1_1", QString(), Null);
            SET(l, y, Hen1_1, "GLS_HEN1_1", QString(), Null);
            SET(l, y, P_Way1_1, "GLS_P_WAY1_1", QStringLiteral("6"), QStringLiteral("6"));
            SET(l, y, Pd_1, "GLS_PD_1", QStringLiteral("32"), QStringLiteral("32"));
            SET(l, y, Npd_1, "GLS_NPD_1", QStringLiteral("30.5"), QStringLiteral("30.5"));
            // A plus sign is accepted on input but is not part of the number read back: +1.5
            // becomes 1.5, whereas the minus of EyePoint2 stays.
            SET(l, y, EyePoint_1, "GLS_EYE_POINT_1", QStringLiteral("+1.5"), QStringLiteral("1.5"));
            SET(l, y, S_2, "GLS_S_2", QStringLiteral("-3"), QStringLiteral("-3"));
            SET(l, y, C_2, "GLS_C_2", QString(), Null);
            SET(l, y, Ax_2, "GLS_AX_2", QString(), Null);
            SET(l, y, Add_2, "GLS_ADD_2", QString(), Null);
            // Filled here while P1_1 is empty; the reverse holds for Ax_1 and Ax_2. Mixing up the
            // two halves of the line would turn a value into Null or a Null into a value.
            SET(l, y, P1_2, "GLS_P1_2", QStringLiteral("0.5"), QStringLiteral("0.5"));
            SET(l, y, B1_2, "GLS_B1_2", QStringLiteral("90"), QStringLiteral("90"));
            SET(l, y, Hen1_2, "GLS_HEN1_2", QString(), Null);
            SET(l, y, P_Way1_2, "GLS_P_WAY1_2", QStringLiteral("7"), QStringLiteral("7"));
            SET(l, y, Pd_2, "GLS_PD_2", QStringLiteral("31"), QStringLiteral("31"));
            SET(l, y, Npd_2, "GLS_NPD_2", QString(), Null);
            SET(l, y, EyePoint2, "GLS_EYE_POINT_2", QStringLiteral("-1"), QStringLiteral("-1"));
            c.glassDtl << l;
            c.expGlassDtl << y;
        }
    }

    // One contact-lens examination with one line.
    {
        // The braces let g, x, l and y be used again for another table's types without clashing
        // with the hearing-aid block below.
        ContactBaseData g;
        Expected x;
        SET(g, x, StoreCd, "CNT_STORE_NO", store, store);
        SET(g, x, UniqueKey, "CNT_UNIQUE_KEY", ck, k);
        SET(g, x, HistoryNo, "CNT_HISTORY_NO", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, ExamDt, "CNT_EXAM_DT", QStringLiteral("2023/05/20"), QStringLiteral("2023/05/20"));
        SET(g, x, DenpyoNo, "CNT_INQ_NO", QStringLiteral("0099"), QStringLiteral("0099"));
        SET(g, x, UsePur, "CNT_USE_PUR", QStringLiteral("2"), QStringLiteral("2"));
        SET(g, x, DoctorCd, "CNT_DOCTOR_CD", QStringLiteral("0003"), QStringLiteral("0003"));
        // An empty code gives Null, not an empty text or a zero, while the filled codes around it
        // keep their leading zeros.
        SET(g, x, IntCd, "CNT_INT_CD", QString(), Null);
        SET(g, x, ClerkCd, "CNT_CLERK_CD", QStringLiteral("0001234"), QStringLiteral("0001234"));
        SET(g, x, AtukaiNo, "CNT_ATUKAI_NO", QStringLiteral("001"), QStringLiteral("001"));
        SET(g, x, Naked_S_1, "CNT_NAKED_SIGHT_1", QStringLiteral("0.05"), QStringLiteral("0.05"));
        SET(g, x, Naked_S_2, "CNT_NAKED_SIGHT_2", QStringLiteral("0.06"), QStringLiteral("0.06"));
        SET(g, x, Naked_S_3, "CNT_NAKED_SIGHT_3", QString(), Null);
        SET(g, x, Vk_1, "CNT_VK_1", QStringLiteral("7.8"), QStringLiteral("7.8"));
        SET(g, x, Hk_1, "CNT_HK_1", QStringLiteral("7.75"), QStringLiteral("7.75"));
        SET(g, x, Krt_Ax_1, "CNT_KRT_AX_1", QStringLiteral("90"), QStringLiteral("90"));
        SET(g, x, Vk_2, "CNT_VK_2", QStringLiteral("7.9"), QStringLiteral("7.9"));
        SET(g, x, Hk_2, "CNT_HK_2", QString(), Null);
        SET(g, x, Krt_Ax_2, "CNT_KRT_AX_2", QString(), Null);
        SET(g, x, SyoriKbn1, "CNT_SYORI_KBN1", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, SyoriKbn2, "CNT_SYORI_KBN2", QString(), Null);
        SET(g, x, Allergy, "CNT_ALLERGY", QStringLiteral("0"), QStringLiteral("0"));
        SET(g, x, UseYear, "CNT_YY", QStringLiteral("3"), QStringLiteral("3"));
        SET(g, x, Time, "CNT_TIME", QStringLiteral("12.5"), QStringLiteral("12.5"));
        SET(g, x, Remarks, "CNT_REMARKS", QStringLiteral("dry eye, can't wear long"), QStringLiteral("dry eye, can't wear long"));
        // As with the eyeglass examination, these columns have no argument set here and are
        // expected as Null.
        for (const char* col : {"CNT_1_F_DEGREE_N", "CNT_1_N_DEGREE_N", "CNT_1_CYL_N", "CNT_2_F_DEGREE_N",
                                "CNT_2_N_DEGREE_N", "CNT_2_CYL_N", "CNT_3_F_DEGREE_N", "CNT_3_N_DEGREE_N",
                                "CNT_3_CYL_N", "CNT_4_F_DEGREE_N", "CNT_4_N_DEGREE_N", "CNT_4_CYL_N"})
            x.insert(QString::fromLatin1(col), Null);
        SET(g, x, Yobi1, "CNT_YOBI1", QString(), Null);
        SET(g, x, Yobi2, "CNT_YOBI2", QStringLiteral("2"), QStringLiteral("2"));
        SET(g, x, Yobi3, "CNT_YOBI3", QString(), Null);
        c.contactBase << g;
        c.expContactBase << x;

        ContactDtlData l;
        Expected y;
        SET(l, y, StoreCd, "CNT_STORE_NO", store, store);
        SET(l, y, UniqueKey, "CNT_UNIQUE_KEY", ck, k);
        SET(l, y, HistoryNo, "CNT_HISTORY_NO", QStringLiteral("1"), QStringLiteral("1"));
        SET(l, y, Kind, "CNT_KIND1", QStringLiteral("1"), QStringLiteral("1"));
        // Assigned without SET because no column of the line table is expected for it; the date is
        // checked on the examination row above.
        l.ExamDt = QStringLiteral("2023/05/20");
        SET(l, y, DenpyoNo, "CNT_INQ_NO", QStringLiteral("0099"), QStringLiteral("0099"));
        SET(l, y, Sight1, "CNT_SIGHT_1", QStringLiteral("1.2"), QStringLiteral("1.2"));
        SET(l, y, Sight2, "CNT_SIGHT_2", QStringLiteral("1.2"), QStringLiteral("1.2"));
        SET(l, y, Sight3, "CNT_SIGHT_3", QStringLiteral("1.5"), QStringLiteral("1.5"));
        SET(l, y, Bc_1, "CNT_BC_1", QStringLiteral("8.6"), QStringLiteral("8.6"));
        SET(l, y, P_1, "CNT_P_1", QStringLiteral("-4.75"), QStringLiteral("-4.75"));
        SET(l, y, C_1, "CNT_C_1", QString(), Null);
        SET(l, y, Ax_1, "CNT_AX_1", QString(), Null);
        SET(l, y, Siz_1, "CNT_SIZ_1", QStringLiteral("14.2"), QStringLiteral("14.2"));
        SET(l, y, Add_1, "CNT_ADD_1", QString(), Null);
        SET(l, y, Bc_2, "CNT_BC_2", QStringLiteral("8.6"), QStringLiteral("8.6"));
        // A whole number stays without decimals, while -4.75 on the other side keeps both of its
        // places.
        SET(l, y, P_2, "CNT_P_2", QStringLiteral("-5"), QStringLiteral("-5"));
        SET(l, y, C_2, "CNT_C_2", QStringLiteral("-0.75"), QStringLiteral("-0.75"));
        SET(l, y, Ax_2, "CNT_AX_2", QStringLiteral("170"), QStringLiteral("170"));
        SET(l, y, Siz_2, "CNT_SIZ_2", QStringLiteral("14.2"), QStringLiteral("14.2"));
        SET(l, y, Add_2, "CNT_ADD_2", QString(), Null);
        c.contactDtl << l;
        c.expContactDtl << y;
    }

    // One hearing-aid record with one audiogram line.
    {
        HochoBaseData g;
        Expected x;
        SET(g, x, StoreCd, "HOC_STORE_NO", store, store);
        SET(g, x, UniqueKey, "HOC_UNIQUE_KEY", ck, k);
        SET(g, x, HistoryNo, "HOC_HISTORY_NO", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, ExamDt, "HOC_EXAM_DT", QStringLiteral("2024/01/15"), QStringLiteral("2024/01/15"));
        SET(g, x, DenpyoNo, "HOC_INQ_NO", QStringLiteral("0150"), QStringLiteral("0150"));
        SET(g, x, UsePur, "HOC_USE_PUR", QStringLiteral("1"), QStringLiteral("1"));
        SET(g, x, WearEar, "HOC_WEAR_EAR", QStringLiteral("3"), QStringLiteral("3"));
        SET(g, x, SalesCd, "HOC_SALES_CD", QStringLiteral("01"), QStringLiteral("01"));
        SET(g, x, IntCd, "HOC_INT_CD", QString(), Null);
        SET(g, x, ClerkCd, "HOC_CLERK_CD", QStringLiteral("0001234"), QStringLiteral("0001234"));
        SET(g, x, AtukaiNo, "HOC_ATUKAI_NO", QStringLiteral("001"), QStringLiteral("001"));
        SET(g, x, DoctorCd, "HOC_DOCTOR_CD", QStringLiteral("0004"), QStringLiteral("0004"));
        // The two serial numbers differ, and this one also carries an apostrophe, so the quoting
        // of a code-like text is covered too.
        SET(g, x, SerialNoR, "HOC_SERIAL_NO_R", QStringLiteral("SN-R'01"), QStringLiteral("SN-R'01"));
        SET(g, x, SerialNoL, "HOC_SERIAL_NO_L", QStringLiteral("SN-L02"), QStringLiteral("SN-L02"));
        SET(g, x, KarteNo, "HOC_KARTE_NO", QStringLiteral("K77"), QStringLiteral("K77"));
        SET(g, x, HoshoKigen, "HOC_GUARANTEE_PERIOD", QStringLiteral("2027/01/14"), QStringLiteral("2027/01/14"));
        SET(g, x, Remarks1, "HOC_REMARKS1", QStringLiteral("first fitting"), QStringLiteral("first fitting"));
        SET(g, x, Remarks2, "HOC_REMARKS2", QString(), Null);
        // Two blanks count as no text and give Null, the same result as the empty Remarks2.
        SET(g, x, Remarks3, "HOC_REMARKS3", QStringLiteral("  "), Null);
        // Yobi1 and Flg1 are filled in but have no entry in the expected map, so the comparison
        // data says nothing about them.
        g.Yobi1 = QStringLiteral("spare");
        g.Flg1 = QStringLiteral("1");
        c.hochoBase << g;
        c.expHochoBase << x;

        HochoDtlData l;
        Expected y;
        SET(l, y, StoreCd, "HOCD_STORE_NO", store, store);
        SET(l, y, UniqueKey, "HOCD_UNIQUE_KEY", ck, k);
        SET(l, y, HistoryNo, "HOCD_HISTORY_NO", QStringLiteral("1"), QStringLiteral("1"));
        SET(l, y, Kind, "HOCD_KIND1", QStringLiteral("1"), QStringLiteral("1"));
        SET(l, y, DenpyoNo, "HOCD_INQ_NO", QStringLiteral("0150"), QStringLiteral("0150"));
        // The first index chooses the family of columns, KIDO or KODO, the second the ear, with R
        // before L. The %1 takes the position number.
        const char* ears[2][2] = {{"HOCD_KIDOR_%1", "HOCD_KIDOL_%1"}, {"HOCD_KODOR_%1", "HOCD_KODOL_%1"}};
        for (int ear = 0; ear < 2; ++ear)
            for (int p = 0; p < 11; ++p) {
                // Gives 10, 15, up to 55 for ear 0 and 11, 16, up to 56 for ear 1, each between
                // blanks. Adding the ear to steps of five keeps all twenty values distinct; the
                // eleventh position is empty.
                const QString air = p == 10 ? QString() : QStringLiteral(" %1 ").arg(10 + p * 5 + ear);
                // Position 0 holds an asterisk, positions 1 to 4 hold 21 to 24 and the rest are
                // empty. The asterisk must come back as it is, so these columns cannot be treated
                // as plain numbers.
                const QString bone = p == 0 ? QStringLiteral("*") : (p < 5 ? num(20 + p) : QString());
                l.Kido[ear][p] = air;
                l.Kodo[ear][p] = bone;
                // The arrays count from 0 and the columns from 1, so p = 10 of ear 0 belongs to
                // HOCD_KIDOR_11. The expected text is the input without its blanks.
                y.insert(QString::fromLatin1(ears[0][ear]).arg(p + 1), air.isEmpty() ? Null : QVariant(air.trimmed()));
                y.insert(QString::fromLatin1(ears[1][ear]).arg(p + 1), bone.isEmpty() ? Null : QVariant(bone));
            }
        c.hochoDtl << l;
        c.expHochoDtl << y;
    }

    // Five purchase lines: two eyeglass lines and one of every other kind.
    const int kinds[5] = {1, 1, 2, 3, 4};
    // Here i is the position in kinds, which puts the two eyeglass lines first, followed by kinds
    // 2, 3 and 4.
    for (int i = 0; i < 5; ++i) {
        UriageData s;
        Expected x;
        SET(s, x, StoreCd, "CSALE_STORE_NO", store, store);
        SET(s, x, UniqueKey, "CSALE_UNIQUE_KEY", ck, k);
        // Kind, HistoryNo and LineNo are assigned as integers, while their columns are expected
        // back as text.
        s.Kind = kinds[i];
        x.insert("CSALE_KIND", num(kinds[i]));
        s.HistoryNo = 1;
        x.insert("CSALE_HISTORY_NO", QStringLiteral("1"));
        // Runs from 1 to 5 across all kinds and does not restart with each one: the single line of
        // kind 2 has number 3.
        s.LineNo = i + 1;
        x.insert("CSALE_LINE_NO", num(i + 1));
        SET(s, x, DenpyoNo, "CSALE_INQ_NO", QStringLiteral("0012"), QStringLiteral("0012"));
        // The month is the kind plus one and the day is 10 plus i: the first line gets 2023/02/10,
        // the last, with kind 4 and i = 4, gets 2023/05/14.
        SET(s, x, SaleDate, "CSALE_SALE_DT", QStringLiteral("2023/0%1/1%2").arg(kinds[i] + 1).arg(i),
            QStringLiteral("2023/0%1/1%2").arg(kinds[i] + 1).arg(i));
        SET(s, x, IntCd, "CSALE_INT_CD", QString(), Null);
        SET(s, x, ToriStoreCd, "CSALE_ATUKAI_NO", QStringLiteral("001"), QStringLiteral("001"));
        SET(s, x, ClerkCd, "CSALE_CLERK_CD", QStringLiteral("0001234"), QStringLiteral("0001234"));
        // Both the blank and the leading zero go, so 01 is expected as 1; this column holds a
        // number, unlike CSALE_INQ_NO, which keeps 0012.
        SET(s, x, GoodsKbn, "CSALE_GOODS_KBN", QStringLiteral(" 0%1").arg(i + 1), num(i + 1));
        SET(s, x, GoodsName, "CSALE_GOODS_NM", QStringLiteral("Frame 'No.%1'").arg(i + 1), QStringLiteral("Frame 'No.%1'").arg(i + 1));
        SET(s, x, GoodsCd, "CSALE_GOODS_CD", QStringLiteral("490000000000%1").arg(i), QStringLiteral("490000000000%1").arg(i));
        SET(s, x, Maker, "CSALE_MAKER", QStringLiteral("Maker"), QStringLiteral("Maker"));
        SET(s, x, Class, "CSALE_CLASS", QStringLiteral("2"), QStringLiteral("2"));
        SET(s, x, GoodsQty, "CSALE_GOODS_QTY", QStringLiteral("1"), QStringLiteral("1"));
        SET(s, x, Tanka, "CSALE_TANKA", QStringLiteral("12,000"), QStringLiteral("12000"));
        SET(s, x, Amt, "CSALE_AMT", QStringLiteral("12,000"), QStringLiteral("12000"));
        // A zero is a value and comes back as 0; only the empty amounts below, such as Tax, become
        // Null.
        SET(s, x, SaleDiscount, "CSALE_SALE_DCNT", QStringLiteral("0"), QStringLiteral("0"));
        SET(s, x, SubTotal, "CSALE_S_TTL", QStringLiteral("12,000"), QStringLiteral("12000"));
        SET(s, x, Tax, "CSALE_TAX", QString(), Null);
        SET(s, x, ReceptDiscount, "CSALE_RECP_DCNT", QString(), Null);
        SET(s, x, Total, "CSALE_TOTAL", QString(), Null);
        SET(s, x, RL_Kbn, "CSALE_RL_KBN", i == 0 ? QStringLiteral("3") : QString(), i == 0 ? QVariant(QStringLiteral("3")) : Null);
        // This argument is itself an SQL literal, so it brings its own quotes: 'it''s' is read
        // back as it's. Empty gives Null, and a bare word without quotes would be refused with an
        // error.
        SET(s, x, Dummy, "CSALE_DUMMY", i == 1 ? QStringLiteral("'it''s'") : QString(), i == 1 ? QVariant(QStringLiteral("it's")) : Null);
        c.sale << s;
        c.expSale << x;
    }

    c.comment = QStringLiteral("Comment for '%1'").arg(n);
    // Shop and key have no argument of their own for this table, because Queue takes them from the
    // base row; the expectations therefore use the same store and k.
    c.expSyokan.insert("CMNT_STORE_NO", store);
    c.expSyokan.insert("CMNT_UNIQUE_KEY", k);
    c.expSyokan.insert("CMNT_COMMENT_1", c.comment);
    return c;
}

// The base row goes first, then each list in its stored order, and the comment last. A sum other
// than 0 tells that some builder did not accept its row, but not which one. An exception from a
// builder passes to the caller, with the earlier rows already handed to the writer.
long Queue(CustUpdateC3& writer, const Customer& c)
{
    long r = 0;
    writer.Initialize();
    r += writer.SetBaseData(c.base);
    for (const auto& g : c.glassBase)
        r += writer.SetG_BaseData(g);
    for (const auto& g : c.glassDtl)
        r += writer.SetG_DTLData(g);
    for (const auto& g : c.contactBase)
        r += writer.SetC_BaseData(g);
    for (const auto& g : c.contactDtl)
        r += writer.SetC_DTLData(g);
    for (const auto& g : c.hochoBase)
        r += writer.SetH_BaseData(g);
    for (const auto& g : c.hochoDtl)
        r += writer.SetH_DTLData(g);
    for (const auto& s : c.sale)
        r += writer.SetUriageData(s);
    // Shop and key are read back from the base row instead of being passed in, so the comment
    // belongs to the same customer as the other rows.
    r += writer.SetSYOKANData(c.base.StoreCd(), c.base.UniqueKey(), c.comment);
    return r;
}

} // namespace SampleCustomer
