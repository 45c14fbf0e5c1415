-- The staff master: the members of staff by code, with the name shown
-- beside a staff code and printed on slips and cards.
CREATE TABLE MCHARGE (
    CHARGE_CD varchar(10) NOT NULL,
    CHARGE_NM varchar(40),
    CONSTRAINT PK_MCHARGE PRIMARY KEY (CHARGE_CD)
);
