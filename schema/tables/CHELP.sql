-- Further customer items: help and care notes.
-- One row per customer, shop and line number (HELP_SEQ_NO).
-- Column order is part of the exchange format: the transfer procedures take
-- one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CHELP (
    HELP_STORE_NO   varchar(6) NOT NULL,
    HELP_UNIQUE_KEY bigint NOT NULL,
    HELP_SEQ_NO     int NOT NULL,
    HELP_CODE       varchar(10),
    HELP_TEXT       nvarchar(200),
    HELP_UPD_DATE   datetime,
    CONSTRAINT PK_CHELP PRIMARY KEY (HELP_UNIQUE_KEY, HELP_STORE_NO, HELP_SEQ_NO)
);
