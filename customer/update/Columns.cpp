#include "Columns.h"

namespace CustUpdateLib::Columns {

namespace {

QStringList numbered(const QString& prefix, int from, int to, const QString& suffix = {})
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out << prefix + QString::number(n) + suffix;
    return out;
}

} // namespace

const QStringList& CBASE()
{
    static const QStringList list = [] {
        QStringList l{
            "CUBS_STORE_NO", "CUBS_UNIQUE_KEY", "CUBS_INQ_NO", "CUBS_CUSTOMER_NO", "CUBS_KANA_MEI",
            "CUBS_CUSTOM_MEI", "CUBS_TELKEY", "CUBS_FAMILY_KEY", "CUBS_FAMILY_KBN", "CUBS_FAMILY_CD",
            "CUBS_FAMILY_CNT", "CUBS_KARUTE_NO", "CUBS_DATA_FLG", "CUBS_SEX", "CUBS_BIRTH_DT",
            "CUBS_BIRTH_MD", "CUBS_VISIT_DT", "CUBS_HOME_TEL", "CUBS_CARRY_TEL", "CUBS_CONNECT_TEL",
            "CUBS_CONNECT_KBN", "CUBS_CONNECT_CMT", "CUBS_E_MAIL", "CUBS_MAILNO", "CUBS_ADDRESS1",
            "CUBS_ADDRESS2", "CUBS_KATAGAKI"};
        l << numbered("CUBS_BUY", 1, 16, "_FLG");
        l << numbered("CUBS_FREE_", 1, 16);
        l << numbered("CUBS_FREE_17_", 1, 16) << numbered("CUBS_FREE_18_", 1, 16) << numbered("CUBS_FREE_19_", 1, 16);
        l << QStringList{"CUBS_LICENCE_UPD", "CUBS_NEWBST_COMING", "CUBS_BUY_TIMES", "CUBS_F_DEGREE_SUM",
                         "CUBS_N_DEGREE_SUM", "CUBS_CYL_SUM", "CUBS_GL_AMT_SUM", "CUBS_CL_AMT_SUM",
                         "CUBS_OTH_AMT_SUM", "CUBS_HO_AMT_SUM", "CUBS_DM_FLG", "CUBS_REMARKS"};
        l << numbered("CUBS_EVENT_FLG_", 1, 16);
        l << QStringList{"CUBS_LYRA_KEY", "CUBS_LYRA_LINK", "CUBS_JPG_PATH", "CUBS_AREA_CD"};
        l << numbered("CUBS_YOBI", 1, 6);
        l << QStringList{"CUBS_ADRES_VAR_CD", "CUBS_UPD_DATE", "CUBS_TRANSE_FLG"};
        return l;
    }();
    return list;
}

const QStringList& CGLASBS()
{
    static const QStringList list{
        "GLS_STORE_NO", "GLS_UNIQUE_KEY", "GLS_HISTORY_NO", "GLS_EXAM_DT", "GLS_INQ_NO", "GLS_USE_PUR",
        "GLS_PUR_DISTANCE", "GLS_TUNING", "GLS_INT_CD", "GLS_CLERK_CD", "GLS_ATUKAI_NO",
        "GLS_NAKED_SIGHT_1", "GLS_NAKED_SIGHT_2", "GLS_NAKED_SIGHT_3", "GLS_LENS_COLR1", "GLS_LENS_NODO1",
        "GLS_LENS_NODO_UD1", "GLS_SPEC_1", "GLS_COLR_CLS1", "GLS_MATERIAL_CD1", "GLS_CYL_CTRL1",
        "GLS_LENS_COLR2", "GLS_LENS_NODO2", "GLS_LENS_NODO_UD2", "GLS_SPEC_2", "GLS_COLR_CLS2",
        "GLS_MATERIAL_CD2", "GLS_CYL_CTRL2", "GLS_OPHT_MEDIC", "GLS_REMARKS", "GLS_OD_KIND_FLG",
        "GLS_1_F_DEGREE_N", "GLS_1_N_DEGREE_N", "GLS_1_CYL_N", "GLS_2_F_DEGREE_N", "GLS_2_N_DEGREE_N",
        "GLS_2_CYL_N", "GLS_3_F_DEGREE_N", "GLS_3_N_DEGREE_N", "GLS_3_CYL_N", "GLS_4_F_DEGREE_N",
        "GLS_4_N_DEGREE_N", "GLS_4_CYL_N", "GLS_YOBI1", "GLS_YOBI2", "GLS_YOBI3", "GLS_UPD_DATETIME",
        "GLS_TRANSE_FLG"};
    return list;
}

const QStringList& CGLASDTL()
{
    static const QStringList list{
        "GLS_STORE_NO", "GLS_UNIQUE_KEY", "GLS_HISTORY_NO", "GLS_KIND1", "GLS_INQ_NO", "GLS_SIGHT_1",
        "GLS_SIGHT_2", "GLS_SIGHT_3", "GLS_S_1", "GLS_C_1", "GLS_AX_1", "GLS_ADD_1", "GLS_P1_1",
        "GLS_B1_1", "GLS_HEN1_1", "GLS_P_WAY1_1", "GLS_PD_1", "GLS_NPD_1", "GLS_EYE_POINT_1", "GLS_S_2",
        "GLS_C_2", "GLS_AX_2", "GLS_ADD_2", "GLS_P1_2", "GLS_B1_2", "GLS_HEN1_2", "GLS_P_WAY1_2",
        "GLS_PD_2", "GLS_NPD_2", "GLS_EYE_POINT_2", "GLS_UPD_DATETIME", "GLS_TRANSE_FLG"};
    return list;
}

const QStringList& CCNTBS()
{
    static const QStringList list{
        "CNT_STORE_NO", "CNT_UNIQUE_KEY", "CNT_HISTORY_NO", "CNT_EXAM_DT", "CNT_INQ_NO", "CNT_USE_PUR",
        "CNT_DOCTOR_CD", "CNT_INT_CD", "CNT_CLERK_CD", "CNT_ATUKAI_NO", "CNT_NAKED_SIGHT_1",
        "CNT_NAKED_SIGHT_2", "CNT_NAKED_SIGHT_3", "CNT_VK_1", "CNT_HK_1", "CNT_KRT_AX_1", "CNT_VK_2",
        "CNT_HK_2", "CNT_KRT_AX_2", "CNT_SYORI_KBN1", "CNT_SYORI_KBN2", "CNT_ALLERGY", "CNT_YY",
        "CNT_TIME", "CNT_REMARKS", "CNT_1_F_DEGREE_N", "CNT_1_N_DEGREE_N", "CNT_1_CYL_N",
        "CNT_2_F_DEGREE_N", "CNT_2_N_DEGREE_N", "CNT_2_CYL_N", "CNT_3_F_DEGREE_N", "CNT_3_N_DEGREE_N",
        "CNT_3_CYL_N", "CNT_4_F_DEGREE_N", "CNT_4_N_DEGREE_N", "CNT_4_CYL_N", "CNT_YOBI1", "CNT_YOBI2",
        "CNT_YOBI3", "CNT_UPD_DATETIME", "CNT_TRANSE_FLG"};
    return list;
}

const QStringList& CCNTDTL()
{
    static const QStringList list{
        "CNT_STORE_NO", "CNT_UNIQUE_KEY", "CNT_HISTORY_NO", "CNT_KIND1", "CNT_INQ_NO", "CNT_SIGHT_1",
        "CNT_SIGHT_2", "CNT_SIGHT_3", "CNT_BC_1", "CNT_P_1", "CNT_C_1", "CNT_AX_1", "CNT_SIZ_1",
        "CNT_ADD_1", "CNT_BC_2", "CNT_P_2", "CNT_C_2", "CNT_AX_2", "CNT_SIZ_2", "CNT_ADD_2", "CNT_YOBI1",
        "CNT_YOBI2", "CNT_YOBI3", "CNT_UPD_DATETIME", "CNT_TRANSE_FLG"};
    return list;
}

const QStringList& CHOCHOBS()
{
    static const QStringList list = [] {
        QStringList l{"HOC_STORE_NO", "HOC_UNIQUE_KEY", "HOC_HISTORY_NO", "HOC_EXAM_DT", "HOC_INQ_NO",
                      "HOC_USE_PUR", "HOC_WEAR_EAR", "HOC_SALES_CD", "HOC_INT_CD", "HOC_CLERK_CD",
                      "HOC_ATUKAI_NO", "HOC_DOCTOR_CD", "HOC_SERIAL_NO_R", "HOC_SERIAL_NO_L", "HOC_KARTE_NO",
                      "HOC_GUARANTEE_PERIOD", "HOC_REMARKS1", "HOC_REMARKS2", "HOC_REMARKS3"};
        l << numbered("HOC_YOBI", 1, 10);
        l << QStringList{"HOC_FLG_1", "HOC_FLG_2", "HOC_UPD_DATETIME"};
        return l;
    }();
    return list;
}

const QStringList& CHOCHODTL()
{
    static const QStringList list = [] {
        QStringList l{"HOCD_STORE_NO", "HOCD_UNIQUE_KEY", "HOCD_HISTORY_NO", "HOCD_KIND1", "HOCD_INQ_NO"};
        l << numbered("HOCD_KIDOR_", 1, 11) << numbered("HOCD_KIDOL_", 1, 11);
        l << numbered("HOCD_KODOR_", 1, 11) << numbered("HOCD_KODOL_", 1, 11);
        l << numbered("HOCD_YOBI", 1, 10);
        l << QStringList{"HOCD_FLG_1", "HOCD_FLG_2", "HOCD_UPD_DATETIME"};
        return l;
    }();
    return list;
}

const QStringList& CSALE()
{
    static const QStringList list{
        "CSALE_STORE_NO", "CSALE_UNIQUE_KEY", "CSALE_KIND", "CSALE_HISTORY_NO", "CSALE_LINE_NO",
        "CSALE_INQ_NO", "CSALE_SALE_DT", "CSALE_INT_CD", "CSALE_ATUKAI_NO", "CSALE_CLERK_CD",
        "CSALE_GOODS_KBN", "CSALE_GOODS_NM", "CSALE_GOODS_CD", "CSALE_MAKER", "CSALE_CLASS",
        "CSALE_GOODS_QTY", "CSALE_TANKA", "CSALE_AMT", "CSALE_SALE_DCNT", "CSALE_S_TTL", "CSALE_TAX",
        "CSALE_RECP_DCNT", "CSALE_TOTAL", "CSALE_RL_KBN", "CSALE_DUMMY", "CSALE_UPD_DATETIME",
        "CSALE_TRANSE_FLG"};
    return list;
}

const QStringList& CSYOKN()
{
    static const QStringList list{"CMNT_STORE_NO", "CMNT_UNIQUE_KEY", "CMNT_COMMENT_1", "CMNT_UPD_DATE",
                                  "CMNT_TRANCE_FLG"};
    return list;
}

const QStringList& CMENTE_T()
{
    static const QStringList list{
        "MTRN_STORE_NO", "MTRN_HT_KBN", "MTRN_UNIQUE_KEY", "MTRN_KBN", "MTRN_MOTO_STORE", "MTRN_KANA_MEI",
        "MTRN_CUSTOM_MEI", "MTRN_SEX", "MTRN_BIRTH_DT", "MTRN_HOME_TEL", "MTRN_NEWBST_COMING",
        "MTRN_CLERK_CD", "MTRN_ZYOTAI_KBN", "MTRN_UPDATE", "MTRN_TRANSE_FLG", "MTRN_UPD_FLG"};
    return list;
}

} // namespace CustUpdateLib::Columns
