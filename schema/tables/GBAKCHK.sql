-- The once-a-day clean-up of a store terminal: the row first by BACKSEQ
-- holds in YOBI_STR1 the business date ("yyyy/mm/dd") on which the
-- clean-up last ran. The rows are created when the shop is set up.
CREATE TABLE GBAKCHK (
    BACKSEQ   int NOT NULL,
    YOBI_STR1 varchar(20),
    CONSTRAINT PK_GBAKCHK PRIMARY KEY (BACKSEQ)
);
