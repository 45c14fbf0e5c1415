-- Sales categories of a slip (販売区分): code, name and goods kind. The
-- sales category field lists every row in the order the database gives.
-- Maintained outside the system; read only.
CREATE TABLE RHKBN (
    HK_KBN_CD   int NOT NULL,
    HK_KBN_NAME nvarchar(40),
    HK_GDS_KBN  varchar(2),
    CONSTRAINT PK_RHKBN PRIMARY KEY (HK_KBN_CD)
);
