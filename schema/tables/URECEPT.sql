-- Receptions of a shop: one row per reservation (a planned visit) or visit,
-- written by the reception screen. RC_INQ_NO is the reception number, decimal
-- digits as text: reservations are numbered from the highest reservation
-- number plus one, visits by the reception counter (GSAIBAN kind 'RECEPT').
-- A reservation that becomes a visit is replaced by a new row under a new
-- number. Dates and times are kept as the screen shows them ('yyyy/mm/dd',
-- 'hh:mm'); RC_RSV_FLG is 1 reservation, 2 visit, 5 visit of menu 5.
CREATE TABLE URECEPT (
    RC_INQ_NO        varchar(13) NOT NULL,
    RC_STORE_CD      varchar(6),
    RC_CM_UNIQUE     bigint,
    RC_CM_NO         varchar(20),
    RC_RSV_FLG       int,
    RC_PROC_KBN      int,
    RC_KNAME         varchar(40),
    RC_NAME          varchar(40),
    RC_SEX           int,
    RC_BIRTHDAY      varchar(10),
    RC_BIRTH_MD      int,
    RC_AGE           int,
    RC_TEL           varchar(14),
    RC_TEL_4         varchar(4),
    RC_CARRY_TEL     varchar(14),
    RC_CONNECT_TEL   varchar(14),
    RC_CONNECT_CLS   int,
    RC_CONNECT_RMKS  varchar(20),
    RC_RSV_DT        varchar(10),
    RC_RSV_TIME      varchar(8),
    RC_COME_DATE     varchar(10),
    RC_COME_TIME     varchar(8),
    RC_RSV_CLARK     varchar(10),
    RC_RECEPT_CLARK  varchar(10),
    RC_REMARKS       varchar(60),
    RC_NEW_RECEPT_DT datetime,
    RC_LYRA_KEY      varchar(20),
    YOBI1            varchar(20),
    YOBI2            varchar(20),
    YOBI3            varchar(20),
    RC_TRANSE_FLG    int,
    CONSTRAINT PK_URECEPT PRIMARY KEY (RC_INQ_NO)
);
