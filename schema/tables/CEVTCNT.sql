-- Campaign counter: one row per shop, campaign and management number.
-- EVTCNT_TRANSE_FLG 0 = not yet exchanged, 1 = exchanged. Counters of area 2
-- are handed from head office to every shop.
-- Column order is part of the exchange format: SP_CEVTCNT_SND/_RCV take the
-- ten columns by position. New columns go at the end only.
CREATE TABLE CEVTCNT (
    EVTCNT_STORE_NO   varchar(6) NOT NULL,
    EVTCNT_KIKAKU_NO  int NOT NULL,
    EVTCNT_KANRI_NO   varchar(10) NOT NULL,
    EVTCNT_AREA_CD    int,
    EVTCNT_TRANSE_FLG int,
    EVTCNT_KIKAKU_NM  nvarchar(40),
    EVTCNT_START_DT   datetime,
    EVTCNT_END_DT     datetime,
    EVTCNT_LAST_NO    int,
    EVTCNT_UPDATE     datetime,
    CONSTRAINT PK_CEVTCNT PRIMARY KEY (EVTCNT_STORE_NO, EVTCNT_KIKAKU_NO, EVTCNT_KANRI_NO)
);
