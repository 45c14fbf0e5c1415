-- Catalogue of selection-condition items, read only. FIELD_NM is the column
-- or expression the item's condition tests; ZOKUSEI its attribute kind
-- (1 to 13); ITEM_NO the code-list or master-definition number; ITEM_NM the
-- item's name on the condition screens; HYOKBN how the reference screen
-- writes its conditions (2 one value, 3 a grid of sixteen codes, otherwise
-- slot pairs).
CREATE TABLE CCNDITEM (
    NO       int NOT NULL,
    ITEM_NO  varchar(4),
    FIELD_NM varchar(60),
    ZOKUSEI  int,
    ITEM_NM  nvarchar(40),
    HYOKBN   int,
    CONSTRAINT PK_CCNDITEM PRIMARY KEY (NO)
);
