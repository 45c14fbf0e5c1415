-- Payments on a receivable, numbered from 1 (the amount received with the
-- slip that made it) under the receivable's shop and key; UM_AITE_SHOP_CD
-- is the shop that took the payment.
CREATE TABLE RUKAKEM (
    UM_SHOP_CD      varchar(3) NOT NULL,
    UM_SHOPSUB_CD   varchar(2) NOT NULL,
    UM_UNIQ_KEY     numeric(15,0) NOT NULL,
    UM_RIREKI_NO    smallint NOT NULL,
    UM_INQ_NO       varchar(13),
    UM_IN_DATE      datetime,
    UM_SELL_MNY     money,
    UM_TAX_MNY      money,
    UM_AITE_SHOP_CD varchar(3),
    UM_TANTO_CD     varchar(7),
    UM_TAORE_FLG    varchar(1),
    UM_MENTE_FLG    varchar(1),
    UM_MENTE_DATE   datetime,
    UM_SAKUSEI_DATE datetime,
    CONSTRAINT PK_RUKAKEM PRIMARY KEY (UM_SHOP_CD, UM_SHOPSUB_CD, UM_UNIQ_KEY, UM_RIREKI_NO)
);
-- The save finds the lines of a slip number (the last line of its key).
CREATE INDEX IX_RUKAKEM_INQ ON RUKAKEM (UM_INQ_NO);
