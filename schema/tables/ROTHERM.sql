-- The lines of a petty cash slip, numbered from 1 within the slip: the use
-- (account subject) code, the amount as entered (a payment is not negated:
-- the slip's kind tells it) and the summary text.
CREATE TABLE ROTHERM (
    OM_SHOP_CD      varchar(6) NOT NULL,
    OM_SHOPSUB_CD   varchar(2),
    OM_UNIQ_KEY     bigint NOT NULL,
    OM_LINE_NO      int NOT NULL,
    OM_YOUTO_CD     varchar(2),
    OM_IO_MNY       money,
    OM_TEKIYOU      varchar(60),
    OM_MENTE_FLG    varchar(1),
    OM_MENTE_DATE   datetime,
    OM_SAKUSEI_DATE datetime,
    CONSTRAINT PK_ROTHERM PRIMARY KEY (OM_SHOP_CD, OM_UNIQ_KEY, OM_LINE_NO)
);
