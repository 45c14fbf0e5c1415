-- Line kinds of a slip (detail codes, TM_MEISAI_CD): two digits with their
-- name. Each pattern column groups codes into the lists the slip offers for
-- entry: the codes that share a value in one column form one list (column 1
-- the eye sides of a lens or other goods, column 2 the same for a return,
-- column 5 the discounts). MS_SEQ_NO orders the money kinds of a payment;
-- MS_TORIIN_KBN marks a kind taken through a partner.
CREATE TABLE RMEISAI (
    MS_MEISAI_CD   varchar(2) NOT NULL,
    MS_MEISAI_NAME nvarchar(20),
    MS_PTN_NO1     varchar(2),
    MS_PTN_NO2     varchar(2),
    MS_PTN_NO3     varchar(2),
    MS_PTN_NO4     varchar(2),
    MS_PTN_NO5     varchar(2),
    MS_PTN_NO6     varchar(2),
    MS_SEQ_NO      int,
    MS_TORIIN_KBN  varchar(1),
    CONSTRAINT PK_RMEISAI PRIMARY KEY (MS_MEISAI_CD)
);
