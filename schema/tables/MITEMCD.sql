-- Item (goods class) master. GDS_KBN 1 eyeglasses, 2 contact lenses;
-- RYOUGAN_KBN '1' sold per eye or ear; INV_MANAGE '0' no stock management;
-- STATUS_KBN '0' in use; TAX_FREE_FLG '1' tax free; Bc_kbn the line kind.
CREATE TABLE MITEMCD (
    ITEM_CD      varchar(3) NOT NULL,
    ITEM_NM      nvarchar(40),
    GDS_KBN      int,
    RYOUGAN_KBN  varchar(1),
    INV_MANAGE   varchar(1),
    STATUS_KBN   varchar(1),
    TAX_FREE_FLG varchar(1),
    Bc_kbn       varchar(2),
    CONSTRAINT PK_MITEMCD PRIMARY KEY (ITEM_CD)
);
