-- Definitions of master-defined items: title, in-use switch (1 in use) and
-- attribute kind (1, 2 whole number, 3 code of the item's list, 4 number in
-- hundredths, 5 date yyyymmdd; 0 none). H_DEFAULT_CD: the code an item of
-- a code list proposes (the free items of a slip), 0 or Null for none.
CREATE TABLE MITEMDFN (
    H_ITEM_NO  int NOT NULL,
    H_ITEM_NM  nvarchar(40),
    H_ITEM_USE int,
    H_ZOKUSEI  int,
    H_DEFAULT_CD int,
    CONSTRAINT PK_MITEMDFN PRIMARY KEY (H_ITEM_NO)
);
