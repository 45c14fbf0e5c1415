-- Stock journal: one row per stock movement of a goods in a shop, written
-- by inserts. TORI_CD '11' sale or delivery, '02' return, '18' and '01'
-- the two companion rows of consignment goods sold without free stock. A
-- correction or deletion of a slip adds rows with the opposite quantity and
-- amount; no row is otherwise changed. JYOTAI_KBN '0' is a row in force.
-- ZAIKO_UPD_FLG is Null until the stock update has applied the row to
-- IZAIKO, then '1'; the journal's writers leave it out.
-- An upgrade that adds the column marks the rows already there as applied.
CREATE TABLE IZTRN (
    ZTRN_NO       varchar(20) NOT NULL,
    STORE_CD      varchar(3),
    STORESUB_CD   varchar(2),
    TORI_CD       varchar(2),
    GOODS_CD      varchar(13),
    DENPYO_DT     datetime,
    SAKI_TENPO_CD varchar(3),
    DAI_BUNRUI_CD varchar(3),
    CHU_BUNRUI_CD varchar(4),
    SYO_BUNRUI_CD varchar(4),
    BUYER_CD      varchar(6),
    GOODS_NM      nvarchar(100),
    SPEC_NM       nvarchar(40),
    SYOUSAI_NM    nvarchar(40),
    TORI_QTY      int,
    SIIRE_PRC     money,
    HYOUJYUN_PRC  money,
    KOURI_PRC     money,
    OROSI_PRC     money,
    TORI_AMT      money,
    BRAND_CD      varchar(6),
    MAKER_CD      varchar(6),
    SIIRE_NO      varchar(20),
    NOUHIN_NO     varchar(20),
    SYUKKA_NO     varchar(20),
    NEFUDA_FLG    varchar(1),
    INQ_NO        varchar(13),
    JYUTAKU_FLG   varchar(1),
    SOSIN_FLG     varchar(1),
    SOSIN_DT      datetime,
    DAILY_FLG     varchar(1),
    DAILY_DT      datetime,
    FREE_NUM1     numeric(15,4),
    FREE_NUM2     numeric(15,4),
    FREE_NUM3     numeric(15,4),
    FREE_NUM4     numeric(15,4),
    FREE_STR1     nvarchar(40),
    FREE_STR2     nvarchar(40),
    BIKO          nvarchar(100),
    KBN1          varchar(2),
    KBN2          varchar(2),
    KBN3          varchar(2),
    KBN4          varchar(2),
    KBN5          varchar(2),
    USER_NUM1     numeric(15,4),
    USER_NUM2     numeric(15,4),
    USER_NUM3     numeric(15,4),
    USER_NUM4     numeric(15,4),
    USER_NUM5     numeric(15,4),
    USER_STR1     nvarchar(40),
    USER_STR2     nvarchar(40),
    USER_STR3     nvarchar(40),
    USER_STR4     nvarchar(40),
    USER_STR5     nvarchar(40),
    SAKUSEI_DT    datetime,
    KOUSHIN_DT    datetime,
    JYOTAI_KBN    varchar(1),
    ZAIKO_UPD_FLG varchar(1),
    CONSTRAINT PK_IZTRN PRIMARY KEY (ZTRN_NO)
);
CREATE INDEX IX_IZTRN_INQ ON IZTRN (INQ_NO, STORE_CD, STORESUB_CD);
-- The rows the stock update has still to apply (a save's few), in their
-- order, found without reading the whole journal: an index of those rows
-- alone, which a planner takes whatever its figures of the column.
CREATE INDEX IX_IZTRN_UPD ON IZTRN (ZTRN_NO) WHERE ZAIKO_UPD_FLG IS NULL;
