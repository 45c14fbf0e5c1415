-- Exchange queue: one row per customer, shop and direction (MTRN_HT_KBN 2
-- made at a shop for head office, 1 made at head office for the shops).
-- The 17 columns travel whole to SP_CMENTE_SND/_RCV by position;
-- MTRN_TOK_STORE_NO is written only by the receiving side.
-- Column order is part of the exchange format: the head-office transfer
-- procedures take one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CMENTE_T (
    MTRN_STORE_NO      varchar(6) NOT NULL,
    MTRN_HT_KBN        int NOT NULL,
    MTRN_UNIQUE_KEY    bigint NOT NULL,
    MTRN_KBN           int,
    MTRN_MOTO_STORE    varchar(6),
    MTRN_KANA_MEI      varchar(60),
    MTRN_CUSTOM_MEI    varchar(60),
    MTRN_SEX           int,
    MTRN_BIRTH_DT      datetime,
    MTRN_HOME_TEL      varchar(20),
    MTRN_NEWBST_COMING datetime,
    MTRN_CLERK_CD      varchar(10),
    MTRN_ZYOTAI_KBN    int,
    MTRN_TOK_STORE_NO  varchar(6),
    MTRN_UPDATE        datetime,
    MTRN_TRANSE_FLG    int,
    MTRN_UPD_FLG       int,
    CONSTRAINT PK_CMENTE_T PRIMARY KEY (MTRN_STORE_NO, MTRN_HT_KBN, MTRN_UNIQUE_KEY)
);
CREATE INDEX IX_CMENTE_T_UNIQUE_KEY ON CMENTE_T (MTRN_UNIQUE_KEY);
CREATE INDEX IX_CMENTE_T_MOTO_STORE ON CMENTE_T (MTRN_MOTO_STORE, MTRN_ZYOTAI_KBN);
