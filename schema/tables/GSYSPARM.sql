-- System parameters of the shop database, read by number through the
-- common services (SysCommonC2.GetSysParm, value in PARM_NAIYO). Callers
-- compare the value exactly, so it is stored as typed, without padding.
CREATE TABLE GSYSPARM (
    PARM_NO    int NOT NULL,
    PARM_NM    nvarchar(60),
    PARM_NAIYO nvarchar(255),
    CONSTRAINT PK_GSYSPARM PRIMARY KEY (PARM_NO)
);
