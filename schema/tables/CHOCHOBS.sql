-- Hearing-aid record: one row per record of a customer. No transfer flag.
-- The code columns follow the writer's order (sales, introducer, clerk,
-- handling shop, doctor); the reader names the doctor code first.
-- A customer's history rows are keyed by unique key, store and history number,
-- so that head office can hold one customer's rows filed under several shops.
-- Column order is part of the exchange format: the head-office transfer
-- procedures take one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CHOCHOBS (
    HOC_STORE_NO         varchar(6) NOT NULL,
    HOC_UNIQUE_KEY       bigint NOT NULL,
    HOC_HISTORY_NO       int NOT NULL,
    HOC_EXAM_DT          datetime,
    HOC_INQ_NO           varchar(20),
    HOC_USE_PUR          int,
    HOC_WEAR_EAR         int,
    HOC_SALES_CD         varchar(10),
    HOC_INT_CD           varchar(10),
    HOC_CLERK_CD         varchar(10),
    HOC_ATUKAI_NO        varchar(6),
    HOC_DOCTOR_CD        varchar(10),
    HOC_SERIAL_NO_R      varchar(30),
    HOC_SERIAL_NO_L      varchar(30),
    HOC_KARTE_NO         varchar(20),
    HOC_GUARANTEE_PERIOD datetime,
    HOC_REMARKS1         varchar(100),
    HOC_REMARKS2         varchar(100),
    HOC_REMARKS3         varchar(100),
    HOC_YOBI1            varchar(40),
    HOC_YOBI2            varchar(40),
    HOC_YOBI3            varchar(40),
    HOC_YOBI4            varchar(40),
    HOC_YOBI5            varchar(40),
    HOC_YOBI6            varchar(40),
    HOC_YOBI7            varchar(40),
    HOC_YOBI8            varchar(40),
    HOC_YOBI9            varchar(40),
    HOC_YOBI10           varchar(40),
    HOC_FLG_1            varchar(10),
    HOC_FLG_2            varchar(10),
    HOC_UPD_DATETIME     datetime,
    CONSTRAINT PK_CHOCHOBS PRIMARY KEY (HOC_UNIQUE_KEY, HOC_STORE_NO, HOC_HISTORY_NO)
);
CREATE INDEX IX_CHOCHOBS_INQ_NO ON CHOCHOBS (HOC_INQ_NO);
-- The customer search finds a hearing aid by a part of either serial number
-- (version 6).
-- @search-within TX_CHOCHOBS_SERIAL_R HOC_SERIAL_NO_R
-- @search-within TX_CHOCHOBS_SERIAL_L HOC_SERIAL_NO_L
