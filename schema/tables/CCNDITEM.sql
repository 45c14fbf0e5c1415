-- Catalogue of selection-condition items, read only. FIELD_NM is the column
-- or expression the item's condition tests; ZOKUSEI its attribute kind
-- (1 to 13); ITEM_NO the code-list or master-definition number.
CREATE TABLE CCNDITEM (
    NO       int NOT NULL,
    ITEM_NO  varchar(4),
    FIELD_NM varchar(60),
    ZOKUSEI  int,
    CONSTRAINT PK_CCNDITEM PRIMARY KEY (NO)
);
