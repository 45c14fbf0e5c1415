-- Stock per shop and goods, kept up to date by the stock update from the
-- stock journal; the counter programs only read it. Either quantity may be
-- Null (read as 0). JYUTAKU_QTY is the consignment part of ZAIKO_QTY.
-- The columns after the quantities are the goods data the shop sells the
-- goods with (the shop's goods reader); JYUTAKU_FLG '1' consignment goods.
CREATE TABLE IZAIKO (
    STORE_CD      varchar(3) NOT NULL,
    STORESUB_CD   varchar(2) NOT NULL,
    GOODS_CD      varchar(13) NOT NULL,
    ZAIKO_QTY     int,
    JYUTAKU_QTY   int,
    DAI_BUNRUI_CD varchar(3),
    CHU_BUNRUI_CD varchar(4),
    SYO_BUNRUI_CD varchar(4),
    BUYER_CD      varchar(6),
    GOODS_NM      nvarchar(40),
    SPEC_NM       nvarchar(40),
    SYOUSAI_NM    nvarchar(40),
    BRAND_CD      varchar(6),
    MAKER_CD      varchar(6),
    SIIRE_PRC     money,
    HYOUJYUN_PRC  money,
    OROSI_PRC     money,
    KOURI_PRC     money,
    JYUTAKU_FLG   varchar(1),
    UPDATE_DT     datetime,
    CONSTRAINT PK_IZAIKO PRIMARY KEY (STORE_CD, STORESUB_CD, GOODS_CD)
);
