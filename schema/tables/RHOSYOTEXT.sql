-- Warranty texts printed on vouchers, maintained outside the system: one
-- row per text kind (HT_REPORT "1" tailoring card, "2" purchase slip) and
-- goods kind (HT_GOODS "1" eyeglasses, "2" contact lenses, "3" other
-- goods); a middle block of three lines and a bottom block of ten.
CREATE TABLE RHOSYOTEXT (
    HT_REPORT varchar(1) NOT NULL,
    HT_GOODS  varchar(1) NOT NULL,
    HT_MID_01 nvarchar(100),
    HT_MID_02 nvarchar(100),
    HT_MID_03 nvarchar(100),
    HT_BTM_01 nvarchar(100),
    HT_BTM_02 nvarchar(100),
    HT_BTM_03 nvarchar(100),
    HT_BTM_04 nvarchar(100),
    HT_BTM_05 nvarchar(100),
    HT_BTM_06 nvarchar(100),
    HT_BTM_07 nvarchar(100),
    HT_BTM_08 nvarchar(100),
    HT_BTM_09 nvarchar(100),
    HT_BTM_10 nvarchar(100),
    CONSTRAINT PK_RHOSYOTEXT PRIMARY KEY (HT_REPORT, HT_GOODS)
);
