-- Slip values of a shop (SysValues.LoadValues): the shop's row, else the
-- row of shop '000' for every shop.
CREATE TABLE MSLIPVAL (
    SV_STORE_CD          varchar(3) NOT NULL,
    SV_TAX_RATE          decimal(6,4),
    SV_RECEPT_KBN        int,
    SV_AZUKARI_KBN       int,
    SV_HANBAI_KBN_DEF    int,
    SV_TANTOU_KBN        int,
    SV_PRINT_KBN         int,
    SV_MAKER_TORI_FRM_CD varchar(13),
    SV_SMALL_GOODS_MODE  int,
    CONSTRAINT PK_MSLIPVAL PRIMARY KEY (SV_STORE_CD)
);
