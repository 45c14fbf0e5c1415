-- Number counters (slip numbers, main inquiry numbers) per kind and shop.
-- A number is drawn by raising SAIBAN_NO and reading it back in one
-- committed transaction.
CREATE TABLE GSAIBAN (
    SAIBAN_KBN varchar(10) NOT NULL,
    SAIBAN_KEY varchar(20) NOT NULL,
    SAIBAN_NO  bigint NOT NULL,
    CONSTRAINT PK_GSAIBAN PRIMARY KEY (SAIBAN_KBN, SAIBAN_KEY)
);
