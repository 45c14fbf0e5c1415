-- Payments on an order, numbered from 1 (the payment taken with the order
-- itself) under the order's shop and key.
CREATE TABLE RJZANM (
    JM_SHOP_CD      varchar(3) NOT NULL,
    JM_SHOPSUB_CD   varchar(2) NOT NULL,
    JM_UNIQ_KEY     numeric(15,0) NOT NULL,
    JM_RIREKI_NO    smallint NOT NULL,
    JM_INQ_NO       varchar(13),
    JM_IN_DATE      datetime,
    JM_SELL_MNY     money,
    JM_TANTO_CD     varchar(7),
    JM_MENTE_FLG    varchar(1),
    JM_MENTE_DATE   datetime,
    JM_SAKUSEI_DATE datetime,
    CONSTRAINT PK_RJZANM PRIMARY KEY (JM_SHOP_CD, JM_SHOPSUB_CD, JM_UNIQ_KEY, JM_RIREKI_NO)
);
-- The save finds the lines of a slip number (the last line of its key).
CREATE INDEX IX_RJZANM_INQ ON RJZANM (JM_INQ_NO);
