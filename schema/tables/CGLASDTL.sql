-- Eyeglass prescription line: one row per line kind of an examination.
-- A customer's history rows are keyed by unique key, store and history number,
-- so that head office can hold one customer's rows filed under several shops.
-- Column order is part of the exchange format: the head-office transfer
-- procedures take one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CGLASDTL (
    GLS_STORE_NO     varchar(6) NOT NULL,
    GLS_UNIQUE_KEY   bigint NOT NULL,
    GLS_HISTORY_NO   int NOT NULL,
    GLS_KIND1        int NOT NULL,
    GLS_INQ_NO       varchar(20),
    GLS_SIGHT_1      numeric(7,2),
    GLS_SIGHT_2      numeric(7,2),
    GLS_SIGHT_3      numeric(7,2),
    GLS_S_1          numeric(7,2),
    GLS_C_1          numeric(7,2),
    GLS_AX_1         numeric(7,2),
    GLS_ADD_1        numeric(7,2),
    GLS_P1_1         numeric(7,2),
    GLS_B1_1         numeric(7,2),
    GLS_HEN1_1       numeric(7,2),
    GLS_P_WAY1_1     numeric(7,2),
    GLS_PD_1         numeric(7,2),
    GLS_NPD_1        numeric(7,2),
    GLS_EYE_POINT_1  numeric(7,2),
    GLS_S_2          numeric(7,2),
    GLS_C_2          numeric(7,2),
    GLS_AX_2         numeric(7,2),
    GLS_ADD_2        numeric(7,2),
    GLS_P1_2         numeric(7,2),
    GLS_B1_2         numeric(7,2),
    GLS_HEN1_2       numeric(7,2),
    GLS_P_WAY1_2     numeric(7,2),
    GLS_PD_2         numeric(7,2),
    GLS_NPD_2        numeric(7,2),
    GLS_EYE_POINT_2  numeric(7,2),
    GLS_UPD_DATETIME datetime,
    GLS_TRANSE_FLG   int,
    CONSTRAINT PK_CGLASDTL PRIMARY KEY (GLS_UNIQUE_KEY, GLS_STORE_NO, GLS_HISTORY_NO, GLS_KIND1)
);
