-- Purchase line of a customer's history: sale kind 1 eyeglasses, 2 contact
-- lenses, 3 other goods, 4 hearing aids. Money in whole yen.
-- A customer's history rows are keyed by unique key, store and history number,
-- so that head office can hold one customer's rows filed under several shops.
-- Column order is part of the exchange format: the head-office transfer
-- procedures take one parameter per column, by position, from "select *".
-- New columns go at the end only.
CREATE TABLE CSALE (
    CSALE_STORE_NO     varchar(6) NOT NULL,
    CSALE_UNIQUE_KEY   bigint NOT NULL,
    CSALE_KIND         int NOT NULL,
    CSALE_HISTORY_NO   int NOT NULL,
    CSALE_LINE_NO      int NOT NULL,
    CSALE_INQ_NO       varchar(20),
    CSALE_SALE_DT      datetime,
    CSALE_INT_CD       varchar(10),
    CSALE_ATUKAI_NO    varchar(6),
    CSALE_CLERK_CD     varchar(10),
    CSALE_GOODS_KBN    int,
    CSALE_GOODS_NM     varchar(60),
    CSALE_GOODS_CD     varchar(20),
    CSALE_MAKER        varchar(40),
    CSALE_CLASS        int,
    CSALE_GOODS_QTY    int,
    CSALE_TANKA        numeric(13,0),
    CSALE_AMT          numeric(13,0),
    CSALE_SALE_DCNT    numeric(13,0),
    CSALE_S_TTL        numeric(13,0),
    CSALE_TAX          numeric(13,0),
    CSALE_RECP_DCNT    numeric(13,0),
    CSALE_TOTAL        numeric(13,0),
    CSALE_RL_KBN       int,
    CSALE_DUMMY        varchar(40),
    CSALE_UPD_DATETIME datetime,
    CSALE_TRANSE_FLG   int,
    CONSTRAINT PK_CSALE PRIMARY KEY (CSALE_UNIQUE_KEY, CSALE_STORE_NO, CSALE_KIND, CSALE_HISTORY_NO, CSALE_LINE_NO)
);
CREATE INDEX IX_CSALE_INQ_NO ON CSALE (CSALE_INQ_NO);
-- The frames of a goods kind by the beginning of their article number.
CREATE INDEX IX_CSALE_GOODS_NM ON CSALE (CSALE_GOODS_KBN, CSALE_GOODS_NM) INCLUDE (CSALE_UNIQUE_KEY);
-- The customer search finds a customer by a part of a goods name bought
-- (version 6).
-- @search-within TX_CSALE_GOODS_NM CSALE_GOODS_NM
