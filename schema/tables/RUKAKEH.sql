-- A receivable: what a sale or a delivery left unpaid, with the amounts of
-- the slip that made it, the total received (replaced by each payment) and
-- the date of the last payment. Keyed by that slip's shop and key; later
-- slips find it by slip number and shop. Some column names differ from the
-- header properties that feed them (LENS, FRAM, OTHR, IDISC1).
CREATE TABLE RUKAKEH (
    UH_SHOP_CD         varchar(3) NOT NULL,
    UH_SHOPSUB_CD      varchar(2) NOT NULL,
    UH_UNIQ_KEY        numeric(15,0) NOT NULL,
    UH_INQ_NO          varchar(13),
    UH_SLIP_DATE       datetime,
    UH_AITE_SHOP_CD    varchar(3),
    UH_AITE_SHOPSUB_CD varchar(2),
    UH_WK_SHOP_CD      varchar(3),
    UH_WK_SHOPSUB_CD   varchar(2),
    UH_TANTOU_CD       varchar(7),
    UH_GOODS_KBN       varchar(1),
    UH_LENS_NAME       varchar(100),
    UH_FRAM_NAME       varchar(100),
    UH_OTHR_NAME       varchar(100),
    UH_TOTAL_MNY       money,
    UH_TOTAL_MNY1      money,
    UH_TOTAL_MNY2      money,
    UH_SDISC1_MNY      money,
    UH_IDISC1_MNY      money,
    UH_INTOTAL_MNY     money,
    UH_TAX_MNY         money,
    UH_LAST_IN_DATE    datetime,
    UH_MENTE_FLG       varchar(1),
    UH_MENTE_DATE      datetime,
    UH_SAKUSEI_DATE    datetime,
    UH_UPDATE_DATE     datetime,
    CONSTRAINT PK_RUKAKEH PRIMARY KEY (UH_SHOP_CD, UH_SHOPSUB_CD, UH_UNIQ_KEY)
);
CREATE INDEX IX_RUKAKEH_INQ ON RUKAKEH (UH_INQ_NO);
