-- Contact-lens prescription line: one row per line kind of an examination.
-- A customer's history rows are keyed by unique key, store and history number,
-- so that head office can hold one customer's rows filed under several shops.
-- Column order is part of the exchange format: the head-office transfer
-- procedures take one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CCNTDTL (
    CNT_STORE_NO     varchar(6) NOT NULL,
    CNT_UNIQUE_KEY   bigint NOT NULL,
    CNT_HISTORY_NO   int NOT NULL,
    CNT_KIND1        int NOT NULL,
    CNT_INQ_NO       varchar(20),
    CNT_SIGHT_1      numeric(7,2),
    CNT_SIGHT_2      numeric(7,2),
    CNT_SIGHT_3      numeric(7,2),
    CNT_BC_1         numeric(7,2),
    CNT_P_1          numeric(7,2),
    CNT_C_1          numeric(7,2),
    CNT_AX_1         numeric(7,2),
    CNT_SIZ_1        numeric(7,2),
    CNT_ADD_1        numeric(7,2),
    CNT_BC_2         numeric(7,2),
    CNT_P_2          numeric(7,2),
    CNT_C_2          numeric(7,2),
    CNT_AX_2         numeric(7,2),
    CNT_SIZ_2        numeric(7,2),
    CNT_ADD_2        numeric(7,2),
    CNT_YOBI1        numeric(15,2),
    CNT_YOBI2        numeric(15,2),
    CNT_YOBI3        varchar(40),
    CNT_UPD_DATETIME datetime,
    CNT_TRANSE_FLG   int,
    CONSTRAINT PK_CCNTDTL PRIMARY KEY (CNT_UNIQUE_KEY, CNT_STORE_NO, CNT_HISTORY_NO, CNT_KIND1)
);
