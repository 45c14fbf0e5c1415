-- The customer of a slip number (inquiry number) at a shop: the names,
-- telephone numbers, sex and age under which the transaction chain was
-- taken, and the customer's unique key in the register when there is one
-- (the key column's spelling is the table's own). A chain's later slips
-- (deliveries, payments, returns) share the number and read this row; a
-- number has one customer row per shop.
CREATE TABLE RINQ (
    IQ_INQ_NO         varchar(13) NOT NULL,
    IQ_SHOP_CD        varchar(3) NOT NULL,
    IQ_SHOPSUB_CD     varchar(2) NOT NULL,
    IQ_KANA_NAME      varchar(60),
    IQ_KANJI_NAME     varchar(60),
    IQ_HOME_TELNO     varchar(20),
    IQ_RENRAKU_TELNO  varchar(20),
    IQ_SEX            varchar(1),
    IQ_AGE            smallint,
    IQ_MENTE_FLG      varchar(1),
    IQ_MENTE_DATE     datetime,
    IQ_CUBS_UNIQE_KEY numeric(15,0),
    CONSTRAINT PK_RINQ PRIMARY KEY (IQ_INQ_NO, IQ_SHOP_CD, IQ_SHOPSUB_CD)
);
