-- Stock per shop and goods, kept up to date by the stock update from the
-- stock journal; the counter programs only read it. Either quantity may be
-- Null (read as 0). JYUTAKU_QTY is the consignment part of ZAIKO_QTY.
CREATE TABLE IZAIKO (
    STORE_CD    varchar(3) NOT NULL,
    STORESUB_CD varchar(2) NOT NULL,
    GOODS_CD    varchar(13) NOT NULL,
    ZAIKO_QTY   int,
    JYUTAKU_QTY int,
    CONSTRAINT PK_IZAIKO PRIMARY KEY (STORE_CD, STORESUB_CD, GOODS_CD)
);
