-- Customer base row: one per customer, keyed by the unique key.
-- The columns stand in the order the customer writer's INSERT names them; the
-- reader lists CUBS_ADRES_VAR_CD before the spares, the table keeps it after
-- CUBS_YOBI6 as the writer has it. CUBS_DATA_FLG must stay the 13th column
-- (the single-customer download sets parameter 13 to 9).
-- Codes whose leading zeros matter (customer number, slip number, phone key)
-- are text; codes compared both quoted ('0012') and unquoted (area, relation
-- code, family kind, flags) are numbers.
-- Column order is part of the exchange format: the head-office transfer
-- procedures take one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CBASE (
    CUBS_STORE_NO      varchar(6) NOT NULL,
    CUBS_UNIQUE_KEY    bigint NOT NULL,
    CUBS_INQ_NO        varchar(20),
    CUBS_CUSTOMER_NO   varchar(12),
    CUBS_KANA_MEI      varchar(60),
    CUBS_CUSTOM_MEI    varchar(60),
    CUBS_TELKEY        varchar(4),
    CUBS_FAMILY_KEY    bigint,
    CUBS_FAMILY_KBN    int,
    CUBS_FAMILY_CD     int,
    CUBS_FAMILY_CNT    int,
    CUBS_KARUTE_NO     varchar(20),
    CUBS_DATA_FLG      int,
    CUBS_SEX           int,
    CUBS_BIRTH_DT      datetime,
    CUBS_BIRTH_MD      int,
    CUBS_VISIT_DT      datetime,
    CUBS_HOME_TEL      varchar(20),
    CUBS_CARRY_TEL     varchar(20),
    CUBS_CONNECT_TEL   varchar(20),
    CUBS_CONNECT_KBN   int,
    CUBS_CONNECT_CMT   varchar(40),
    CUBS_E_MAIL        varchar(80),
    CUBS_MAILNO        varchar(8),
    CUBS_ADDRESS1      varchar(80),
    CUBS_ADDRESS2      varchar(80),
    CUBS_KATAGAKI      varchar(80),
    CUBS_BUY1_FLG      varchar(1),
    CUBS_BUY2_FLG      varchar(1),
    CUBS_BUY3_FLG      varchar(1),
    CUBS_BUY4_FLG      varchar(1),
    CUBS_BUY5_FLG      varchar(1),
    CUBS_BUY6_FLG      varchar(1),
    CUBS_BUY7_FLG      varchar(1),
    CUBS_BUY8_FLG      varchar(1),
    CUBS_BUY9_FLG      varchar(1),
    CUBS_BUY10_FLG     varchar(1),
    CUBS_BUY11_FLG     varchar(1),
    CUBS_BUY12_FLG     varchar(1),
    CUBS_BUY13_FLG     varchar(1),
    CUBS_BUY14_FLG     varchar(1),
    CUBS_BUY15_FLG     varchar(1),
    CUBS_BUY16_FLG     varchar(1),
    CUBS_FREE_1        numeric(13,0),
    CUBS_FREE_2        numeric(13,0),
    CUBS_FREE_3        numeric(13,0),
    CUBS_FREE_4        numeric(13,0),
    CUBS_FREE_5        numeric(13,0),
    CUBS_FREE_6        numeric(13,0),
    CUBS_FREE_7        numeric(13,0),
    CUBS_FREE_8        numeric(13,0),
    CUBS_FREE_9        numeric(13,0),
    CUBS_FREE_10       numeric(13,0),
    CUBS_FREE_11       numeric(13,0),
    CUBS_FREE_12       numeric(13,0),
    CUBS_FREE_13       numeric(13,0),
    CUBS_FREE_14       numeric(13,0),
    CUBS_FREE_15       numeric(13,0),
    CUBS_FREE_16       numeric(13,0),
    CUBS_FREE_17_1     varchar(1),
    CUBS_FREE_17_2     varchar(1),
    CUBS_FREE_17_3     varchar(1),
    CUBS_FREE_17_4     varchar(1),
    CUBS_FREE_17_5     varchar(1),
    CUBS_FREE_17_6     varchar(1),
    CUBS_FREE_17_7     varchar(1),
    CUBS_FREE_17_8     varchar(1),
    CUBS_FREE_17_9     varchar(1),
    CUBS_FREE_17_10    varchar(1),
    CUBS_FREE_17_11    varchar(1),
    CUBS_FREE_17_12    varchar(1),
    CUBS_FREE_17_13    varchar(1),
    CUBS_FREE_17_14    varchar(1),
    CUBS_FREE_17_15    varchar(1),
    CUBS_FREE_17_16    varchar(1),
    CUBS_FREE_18_1     varchar(1),
    CUBS_FREE_18_2     varchar(1),
    CUBS_FREE_18_3     varchar(1),
    CUBS_FREE_18_4     varchar(1),
    CUBS_FREE_18_5     varchar(1),
    CUBS_FREE_18_6     varchar(1),
    CUBS_FREE_18_7     varchar(1),
    CUBS_FREE_18_8     varchar(1),
    CUBS_FREE_18_9     varchar(1),
    CUBS_FREE_18_10    varchar(1),
    CUBS_FREE_18_11    varchar(1),
    CUBS_FREE_18_12    varchar(1),
    CUBS_FREE_18_13    varchar(1),
    CUBS_FREE_18_14    varchar(1),
    CUBS_FREE_18_15    varchar(1),
    CUBS_FREE_18_16    varchar(1),
    CUBS_FREE_19_1     varchar(1),
    CUBS_FREE_19_2     varchar(1),
    CUBS_FREE_19_3     varchar(1),
    CUBS_FREE_19_4     varchar(1),
    CUBS_FREE_19_5     varchar(1),
    CUBS_FREE_19_6     varchar(1),
    CUBS_FREE_19_7     varchar(1),
    CUBS_FREE_19_8     varchar(1),
    CUBS_FREE_19_9     varchar(1),
    CUBS_FREE_19_10    varchar(1),
    CUBS_FREE_19_11    varchar(1),
    CUBS_FREE_19_12    varchar(1),
    CUBS_FREE_19_13    varchar(1),
    CUBS_FREE_19_14    varchar(1),
    CUBS_FREE_19_15    varchar(1),
    CUBS_FREE_19_16    varchar(1),
    CUBS_LICENCE_UPD   int,
    CUBS_NEWBST_COMING datetime,
    CUBS_BUY_TIMES     int,
    CUBS_F_DEGREE_SUM  numeric(7,2),
    CUBS_N_DEGREE_SUM  numeric(7,2),
    CUBS_CYL_SUM       numeric(7,2),
    CUBS_GL_AMT_SUM    numeric(13,0),
    CUBS_CL_AMT_SUM    numeric(13,0),
    CUBS_OTH_AMT_SUM   numeric(13,0),
    CUBS_HO_AMT_SUM    numeric(13,0),
    CUBS_DM_FLG        int,
    CUBS_REMARKS       varchar(200),
    CUBS_EVENT_FLG_1   varchar(1),
    CUBS_EVENT_FLG_2   varchar(1),
    CUBS_EVENT_FLG_3   varchar(1),
    CUBS_EVENT_FLG_4   varchar(1),
    CUBS_EVENT_FLG_5   varchar(1),
    CUBS_EVENT_FLG_6   varchar(1),
    CUBS_EVENT_FLG_7   varchar(1),
    CUBS_EVENT_FLG_8   varchar(1),
    CUBS_EVENT_FLG_9   varchar(1),
    CUBS_EVENT_FLG_10  varchar(1),
    CUBS_EVENT_FLG_11  varchar(1),
    CUBS_EVENT_FLG_12  varchar(1),
    CUBS_EVENT_FLG_13  varchar(1),
    CUBS_EVENT_FLG_14  varchar(1),
    CUBS_EVENT_FLG_15  varchar(1),
    CUBS_EVENT_FLG_16  varchar(1),
    CUBS_LYRA_KEY      varchar(20),
    CUBS_LYRA_LINK     varchar(1),
    CUBS_JPG_PATH      varchar(100),
    CUBS_AREA_CD       int,
    CUBS_YOBI1         numeric(15,4),
    CUBS_YOBI2         numeric(15,4),
    CUBS_YOBI3         numeric(15,4),
    CUBS_YOBI4         numeric(15,4),
    CUBS_YOBI5         varchar(40),
    CUBS_YOBI6         varchar(40),
    CUBS_ADRES_VAR_CD  varchar(40),
    CUBS_UPD_DATE      datetime,
    CUBS_TRANSE_FLG    int,
    CONSTRAINT PK_CBASE PRIMARY KEY (CUBS_UNIQUE_KEY)
);
-- The customer search counts a name prefix from the index alone: the store
-- (the list's join) and the deleted mark are in it (version 3), and the sex,
-- the criterion most often set beside a name (version 5). With the key, the
-- keys of a list's first page are read from the index alone (version 8).
CREATE INDEX IX_CBASE_KANA ON CBASE (CUBS_KANA_MEI, CUBS_STORE_NO) INCLUDE (CUBS_DATA_FLG, CUBS_SEX, CUBS_UNIQUE_KEY);
CREATE INDEX IX_CBASE_TELKEY ON CBASE (CUBS_TELKEY);
CREATE INDEX IX_CBASE_CUSTOMER_NO ON CBASE (CUBS_CUSTOMER_NO);
CREATE INDEX IX_CBASE_INQ_NO ON CBASE (CUBS_INQ_NO);
CREATE INDEX IX_CBASE_FAMILY_KEY ON CBASE (CUBS_FAMILY_KEY);
-- A birth month and day holds a few thousand customers: their first page is
-- read in the list's order (store, kana name, key) from the index, with the
-- deleted mark and the sex, the criterion most often set beside it, so that
-- no search walks the store index through the customers to find a page of
-- them (version 9).
CREATE INDEX IX_CBASE_BIRTH_MD ON CBASE (CUBS_BIRTH_MD, CUBS_STORE_NO, CUBS_KANA_MEI, CUBS_UNIQUE_KEY) INCLUDE (CUBS_DATA_FLG, CUBS_SEX);
-- In the customer list's order (store, kana name, key), so that its first
-- page is read without sorting every match (version 3).
CREATE INDEX IX_CBASE_STORE_NO ON CBASE (CUBS_STORE_NO, CUBS_KANA_MEI, CUBS_UNIQUE_KEY) INCLUDE (CUBS_DATA_FLG);
CREATE INDEX IX_CBASE_NEWBST ON CBASE (CUBS_NEWBST_COMING);
CREATE INDEX IX_CBASE_BIRTH_DT ON CBASE (CUBS_BIRTH_DT);
-- The customer search's kanji-name prefix, as the kana name's, and chart
-- number (version 3); the kanji name carries the kana name, so that the
-- list program orders a kanji prefix's matches from the index (version 4);
-- the sex as beside the kana name (version 5). The kana name is a key column
-- (version 6), so that a kanji prefix with a kana prefix is counted from
-- the index without making each match's kana key (PostgreSQL keeps the key
-- of key columns only).
CREATE INDEX IX_CBASE_CUSTOM_MEI ON CBASE (CUBS_CUSTOM_MEI, CUBS_STORE_NO, CUBS_KANA_MEI) INCLUDE (CUBS_DATA_FLG, CUBS_SEX, CUBS_UNIQUE_KEY);
CREATE INDEX IX_CBASE_KARUTE_NO ON CBASE (CUBS_KARUTE_NO);
-- The customer search finds a mobile or contact number by a part of its last
-- four digits (version 6).
-- @search-within TX_CBASE_CARRY_TAIL right(CUBS_CARRY_TEL, 4)
-- @search-within TX_CBASE_CONNECT_TAIL right(CUBS_CONNECT_TEL, 4)
-- The customer search counts a store's customers, or those of a kana- or
-- kanji-name prefix, without their order: PostgreSQL counts them from narrow
-- indexes of their own (version 10).
-- @counted-by IX_CBASE_STORE_LIVE CUBS_STORE_NO, CUBS_DATA_FLG
-- @counted-by IX_CBASE_KANA_LIVE CUBS_KANA_MEI, CUBS_DATA_FLG
-- @counted-by IX_CBASE_CUSTOM_MEI_LIVE CUBS_CUSTOM_MEI, CUBS_DATA_FLG
-- The customer search counts the customers of a goods name's purchase lines,
-- found by their keys, that are not deleted: PostgreSQL reads the deleted
-- mark beside the key from an index of their own.
-- @counted-by IX_CBASE_LIVE_KEY CUBS_UNIQUE_KEY, CUBS_DATA_FLG (version 13)
