-- Further customer items: holes of rimless frames.
-- One row per customer, shop and line number (HOLE_SEQ_NO).
-- Column order is part of the exchange format: the transfer procedures take
-- one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CHOLE (
    HOLE_STORE_NO   varchar(6) NOT NULL,
    HOLE_UNIQUE_KEY bigint NOT NULL,
    HOLE_SEQ_NO     int NOT NULL,
    HOLE_CODE       varchar(10),
    HOLE_TEXT       nvarchar(200),
    HOLE_UPD_DATE   datetime,
    CONSTRAINT PK_CHOLE PRIMARY KEY (HOLE_UNIQUE_KEY, HOLE_STORE_NO, HOLE_SEQ_NO)
);
