-- A petty cash slip: the receipts (OH_GYOUMU_CD '11') or payments ('12')
-- of one staff member on one business day, entered at one terminal. The
-- key is the terminal code followed by the six-digit slip counter of
-- RSYSTEM. A header goes together with the last of its lines.
CREATE TABLE ROTHERH (
    OH_SHOP_CD       varchar(6) NOT NULL,
    OH_SHOPSUB_CD    varchar(2),
    OH_UNIQ_KEY      bigint NOT NULL,
    OH_SLIP_DATE     datetime,
    OH_GYOUMU_CD     varchar(2),
    OH_TANTOU_CD     varchar(10),
    OH_WK_SHOP_CD    varchar(6),
    OH_WK_SHOPSUB_CD varchar(2),
    OH_MENTE_FLG     varchar(1),
    OH_MENTE_DATE    datetime,
    OH_SAKUSEI_DATE  datetime,
    CONSTRAINT PK_ROTHERH PRIMARY KEY (OH_SHOP_CD, OH_UNIQ_KEY)
);
CREATE INDEX IX_ROTHERH_DAY ON ROTHERH (OH_SHOP_CD, OH_SLIP_DATE, OH_GYOUMU_CD, OH_TANTOU_CD);
