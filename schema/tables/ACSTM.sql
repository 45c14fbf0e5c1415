-- The add-in database's customer row (MizarADD.Pelion.ACSTM), one per
-- customer. The add-in components fill it; this system only marks a row
-- deleted (DATA_FLG 2) or removes it when head office deletes the
-- customer. Only the columns this system touches stand here.
CREATE TABLE ACSTM (
    UNIQUE_KEY bigint NOT NULL,
    DATA_FLG   int,
    CONSTRAINT PK_ACSTM PRIMARY KEY (UNIQUE_KEY)
);
