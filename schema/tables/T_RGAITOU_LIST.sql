-- The last result of the roster call-up's customer search, one row per
-- matching customer, per terminal: a search replaces only the rows of its
-- own terminal (LIST_TERMINAL, the terminal's name for locks), so that two
-- terminals searching at once keep their own lists. The first eleven
-- columns are filled by position from the customer register (CBASE) or
-- from head office; the terminal column stands last. A customer is listed
-- once per terminal.
CREATE TABLE T_RGAITOU_LIST (
    STORE_NO      varchar(6),
    UNIQUE_KEY    bigint NOT NULL,
    INQ_NO        varchar(20),
    CUSTOMER_NO   varchar(12),
    CUSTOM_MEI    varchar(60),
    SEX           int,
    BIRTH_DT      datetime,
    HOME_TEL      varchar(20),
    STORE_NM      nvarchar(40),
    KANA_MEI      varchar(60),
    CONNECT_TEL   varchar(20),
    LIST_TERMINAL nvarchar(80) NOT NULL,
    CONSTRAINT PK_T_RGAITOU_LIST PRIMARY KEY (LIST_TERMINAL, UNIQUE_KEY)
);
