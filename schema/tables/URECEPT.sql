-- Receptions of a shop: one row per reservation (a planned visit) or visit,
-- written by the reception screen; the visit slips read one row by its
-- number. RC_INQ_NO is the reception number, decimal digits as text:
-- reservations are numbered from the highest reservation number plus one,
-- visits by the reception counter (GSAIBAN kind 'RECEPT'). A reservation
-- that becomes a visit is replaced by a new row under a new number.
-- RC_RSV_FLG 1 reservation, 2 visit, 5 visit of menu 5; RC_PROC_KBN 1
-- visitor only, 2 registered customer; RC_SEX 0 none, 1 male, 2 female.
-- Dates and times are kept as the screen shows them ('yyyy/mm/dd',
-- 'hh:mm'); RC_BIRTH_MD is month and day as the number mmdd.
CREATE TABLE URECEPT (
    RC_INQ_NO        varchar(13) NOT NULL,
    RC_STORE_CD      varchar(6),
    RC_CM_UNIQUE     bigint,
    RC_CM_NO         varchar(20),
    RC_RSV_FLG       int,
    RC_PROC_KBN      int,
    RC_KNAME         nvarchar(40),
    RC_NAME          nvarchar(40),
    RC_SEX           int,
    RC_BIRTHDAY      varchar(10),
    RC_BIRTH_MD      int,
    RC_AGE           int,
    RC_TEL           varchar(14),
    RC_TEL_4         varchar(4),
    RC_CARRY_TEL     varchar(14),
    RC_CONNECT_TEL   varchar(14),
    RC_CONNECT_CLS   int,
    RC_CONNECT_RMKS  nvarchar(100),
    RC_RSV_DT        varchar(10),
    RC_RSV_TIME      varchar(8),
    RC_COME_DATE     varchar(10),
    RC_COME_TIME     varchar(8),
    RC_RSV_CLARK     varchar(10),
    RC_RECEPT_CLARK  varchar(10),
    RC_REMARKS       nvarchar(200),
    RC_NEW_RECEPT_DT datetime,
    RC_LYRA_KEY      varchar(20),
    YOBI1            varchar(50),
    YOBI2            varchar(50),
    YOBI3            varchar(50),
    RC_TRANSE_FLG    int,
    CONSTRAINT PK_URECEPT PRIMARY KEY (RC_INQ_NO)
);
