-- The customer's free comment, at most one row per customer at a shop.
-- The transfer flag is spelt CMNT_TRANCE_FLG. The comment takes what the
-- customer form's impressions take: 8000 bytes.
-- Column order is part of the exchange format: the head-office transfer
-- procedures take one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CSYOKN (
    CMNT_STORE_NO   varchar(6) NOT NULL,
    CMNT_UNIQUE_KEY bigint NOT NULL,
    CMNT_COMMENT_1  varchar(8000),
    CMNT_UPD_DATE   datetime,
    CMNT_TRANCE_FLG int,
    CONSTRAINT PK_CSYOKN PRIMARY KEY (CMNT_UNIQUE_KEY, CMNT_STORE_NO)
);
