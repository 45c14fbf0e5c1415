-- Further customer items: frame shapes traced for the customer.
-- One row per customer, shop and line number (CUSP_SEQ_NO).
-- Column order is part of the exchange format: the transfer procedures take
-- one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CSHAPE (
    CUSP_STORE_NO   varchar(6) NOT NULL,
    CUSP_UNIQUE_KEY bigint NOT NULL,
    CUSP_SEQ_NO     int NOT NULL,
    CUSP_CODE       varchar(10),
    CUSP_TEXT       nvarchar(200),
    CUSP_UPD_DATE   datetime,
    CONSTRAINT PK_CSHAPE PRIMARY KEY (CUSP_UNIQUE_KEY, CUSP_STORE_NO, CUSP_SEQ_NO)
);
