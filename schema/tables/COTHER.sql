-- Further customer items: other goods kept for the customer.
-- One row per customer, shop and line number (CUOT_SEQ_NO).
-- Column order is part of the exchange format: the transfer procedures take
-- one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE COTHER (
    CUOT_STORE_NO   varchar(6) NOT NULL,
    CUOT_UNIQUE_KEY bigint NOT NULL,
    CUOT_SEQ_NO     int NOT NULL,
    CUOT_CODE       varchar(10),
    CUOT_TEXT       nvarchar(200),
    CUOT_UPD_DATE   datetime,
    CONSTRAINT PK_COTHER PRIMARY KEY (CUOT_UNIQUE_KEY, CUOT_STORE_NO, CUOT_SEQ_NO)
);
