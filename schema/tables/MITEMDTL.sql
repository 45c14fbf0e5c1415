-- Code lists: entry D_DETAIL_NO of list D_ITEM_NO with its name
-- (33 areas, 35 purposes of use, 36 introducers, 37 doctors, 43 and 45
-- examination kinds, 51 search groups, 52 and 53 add-ons, 84 tax office
-- of a shop, ...). D_STORE_CD names the shop of shop-bound entries.
CREATE TABLE MITEMDTL (
    D_ITEM_NO    int NOT NULL,
    D_DETAIL_NO  int NOT NULL,
    D_DETAIL_NM  nvarchar(40),
    D_BUNRUI_CD  varchar(3),
    D_STORE_CD   varchar(3),
    CONSTRAINT PK_MITEMDTL PRIMARY KEY (D_ITEM_NO, D_DETAIL_NO)
);
