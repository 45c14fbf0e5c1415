-- Campaign number issued to a customer: EVENT_STORE_NO is the shop that
-- issued it, EVENT_CUSTOM_STORE the customer's shop. EVENT_TRANSE_FLG 0 =
-- not yet exchanged, 1 = exchanged.
-- Column order is part of the exchange format: SP_CEVENTNO_SND/_RCV take ten
-- rows of these columns per call, by position; a slot of Nulls is no row.
-- New columns go at the end only (ten rows of them must stay within 100
-- parameters).
CREATE TABLE CEVENTNO (
    EVENT_STORE_NO     varchar(6) NOT NULL,
    EVENT_CUSTOM_STORE varchar(6),
    EVENT_KIKAKU_NO    int NOT NULL,
    EVENT_KANRI_NO     varchar(10) NOT NULL,
    EVENT_TRANSE_FLG   int,
    EVENT_NO           int NOT NULL,
    EVENT_UNIQUE_KEY   bigint,
    EVENT_UPDATE       datetime,
    CONSTRAINT PK_CEVENTNO PRIMARY KEY (EVENT_STORE_NO, EVENT_KIKAKU_NO, EVENT_KANRI_NO, EVENT_NO)
);
CREATE INDEX IX_CEVENTNO_CUSTOM_STORE ON CEVENTNO (EVENT_CUSTOM_STORE, EVENT_KIKAKU_NO);
