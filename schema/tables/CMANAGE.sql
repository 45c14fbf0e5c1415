-- Customer management row of a shop: the head-office filing code and the
-- next customer unique key and customer number the shop will issue.
-- The whole row travels to SP_CMANAGE_SND/_RCV by position.
-- Column order is part of the exchange format: the head-office transfer
-- procedures take one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CMANAGE (
    MANAGE_STORE_NO        varchar(6) NOT NULL,
    MANAGE_HONBU_CD        varchar(6),
    MANAGE_NEW_UNIQUE_KEY  bigint,
    MANAGE_NEW_CUSTOMER_NO bigint,
    MANAGE_UPD_DATETIME    datetime,
    MANAGE_TRANSE_FLG      int,
    CONSTRAINT PK_CMANAGE PRIMARY KEY (MANAGE_STORE_NO)
);
