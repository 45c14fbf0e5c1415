-- Detail codes of slip lines (goods kinds, discounts, tax, write-off and the
-- money kinds of payment lines) with their names. Each pattern column
-- MS_PTN_NO1 to MS_PTN_NO6 groups codes into the lists the slip offers: for
-- goods, the codes that share a value in one column form one list (column 1
-- the eye sides of a lens or other goods, column 2 the same for a return,
-- column 5 the discounts); for payments, each column belongs to a group of
-- business kinds and "10" or "01" marks a money kind the group offers.
-- MS_SEQ_NO orders the lists; MS_TORIIN_KBN non-zero: a partner code is
-- entered with this money kind. Maintained outside the system; read only.
CREATE TABLE RMEISAI (
    MS_MEISAI_CD   varchar(2) NOT NULL,
    MS_MEISAI_NAME nvarchar(40),
    MS_PTN_NO1     varchar(2),
    MS_PTN_NO2     varchar(2),
    MS_PTN_NO3     varchar(2),
    MS_PTN_NO4     varchar(2),
    MS_PTN_NO5     varchar(2),
    MS_PTN_NO6     varchar(2),
    MS_SEQ_NO      int,
    MS_TORIIN_KBN  int,
    CONSTRAINT PK_RMEISAI PRIMARY KEY (MS_MEISAI_CD)
);
