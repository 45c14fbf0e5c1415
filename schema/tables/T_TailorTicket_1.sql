-- The print work row of a voucher: what the voucher layout reads for the
-- one voucher a terminal is printing. W_TERMINAL names the terminal
-- (TerminalName()): each terminal replaces only its own row and its layout
-- reads only that row, so two terminals printing at once never print each
-- other's customer. Money in currency; the layout prints it "#,##0".
CREATE TABLE T_TailorTicket_1 (
    W_TERMINAL       nvarchar(100) NOT NULL,
    W_P_KANJI_NAME   nvarchar(60),
    W_TH_DATE        nvarchar(20),
    W_TH_INQ_NO      varchar(13),
    W_CHARGE_NM      nvarchar(40),
    W_STORE_NM       nvarchar(40),
    W_TEL_NO         nvarchar(30),
    W_TM_GOODS_NAME1 nvarchar(100),
    W_TM_GOODS_NAME2 nvarchar(100),
    W_TM_GOODS_NAME3 nvarchar(100),
    W_TM_GOODS_NAME4 nvarchar(100),
    W_TM_GOODS_NAME5 nvarchar(100),
    W_TAX            money,
    W_OKAIGE         money,
    W_GENKIN         money,
    W_OTHMNY         money,
    W_RUIKEI         money,
    W_ZANDAKA        money,
    W_HT_MID_01      nvarchar(100),
    W_HT_MID_02      nvarchar(100),
    W_HT_MID_03      nvarchar(100),
    W_HT_BTM_01      nvarchar(100),
    W_HT_BTM_02      nvarchar(100),
    W_HT_BTM_03      nvarchar(100),
    W_HT_BTM_04      nvarchar(100),
    W_HT_BTM_05      nvarchar(100),
    W_HT_BTM_06      nvarchar(100),
    W_HT_BTM_07      nvarchar(100),
    W_HT_BTM_08      nvarchar(100),
    W_HT_BTM_09      nvarchar(100),
    W_HT_BTM_10      nvarchar(100),
    CONSTRAINT PK_T_TailorTicket_1 PRIMARY KEY (W_TERMINAL)
);
