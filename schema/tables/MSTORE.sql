-- Shop master. CUSTOM_KBN is the shop's customer-management kind (1 to 4;
-- empty or '0' = no customer management); BLOCK_CD groups shops.
CREATE TABLE MSTORE (
    STORE_CD   varchar(3) NOT NULL,
    STORE_NM   nvarchar(40),
    STORE_KANA nvarchar(40),
    BLOCK_CD   varchar(3),
    CUSTOM_KBN varchar(2),
    MAIL_NO    varchar(8),
    ADRES1     nvarchar(60),
    ADRES2     nvarchar(60),
    ADRES3     nvarchar(60),
    TEL_NO     varchar(15),
    FAX_NO     varchar(15),
    UPDATE_DT  datetime,
    CONSTRAINT PK_MSTORE PRIMARY KEY (STORE_CD)
);
