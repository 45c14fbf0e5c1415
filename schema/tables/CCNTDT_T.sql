-- Head-office staging copy of CCNTDTL: the same columns in the same order, so
-- that a row read with "select *" fits either table by position. The send
-- clears a customer's rows here before its transfer procedure fills them.
CREATE TABLE CCNTDT_T (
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
    CONSTRAINT PK_CCNTDT_T PRIMARY KEY (CNT_UNIQUE_KEY, CNT_STORE_NO, CNT_HISTORY_NO, CNT_KIND1)
);
