-- The system counter row of a shop database: the row whose ST_TEIGI_CD is '1'
-- holds the counter part of the next slip key (shared by sales slips and
-- petty cash slips; a key is the terminal code followed by the counter in
-- six digits) and the five-digit counter of sales slip numbers.
-- A counter is drawn by raising it and reading it back inside the
-- transaction of the slip that takes it.
CREATE TABLE RSYSTEM (
    ST_TEIGI_CD     varchar(1) NOT NULL,
    ST_NEW_UNIQ_KEY int,
    ST_NEW_INQ_NO   varchar(5),
    CONSTRAINT PK_RSYSTEM PRIMARY KEY (ST_TEIGI_CD)
);
