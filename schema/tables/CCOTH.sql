-- Further customer items kept by the outside components of the shop (other contacts).
-- One row per customer, shop and line number (CUCO_SEQ_NO).
-- Column order is part of the exchange format: the transfer procedures take
-- one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CCOTH (
    CUCO_STORE_NO   varchar(6) NOT NULL,
    CUCO_UNIQUE_KEY bigint NOT NULL,
    CUCO_SEQ_NO     int NOT NULL,
    CUCO_CODE       varchar(10),
    CUCO_TEXT       nvarchar(200),
    CUCO_UPD_DATE   datetime,
    CONSTRAINT PK_CCOTH PRIMARY KEY (CUCO_UNIQUE_KEY, CUCO_STORE_NO, CUCO_SEQ_NO)
);
