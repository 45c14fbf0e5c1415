-- The uses (account subjects) of petty cash lines, per kind: YOUTO_KBN '1'
-- receipts, '2' payments; a two-digit code with its name.
CREATE TABLE MYOUTO (
    YOUTO_KBN varchar(1) NOT NULL,
    YOUTO_CD  varchar(2) NOT NULL,
    YOUTO_NM  varchar(20),
    CONSTRAINT PK_MYOUTO PRIMARY KEY (YOUTO_KBN, YOUTO_CD)
);
