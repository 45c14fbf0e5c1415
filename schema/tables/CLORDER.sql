-- Contact-lens orders of the outside order system, one per history of a
-- customer at a store: the lens values of each eye (base curve, power,
-- cylinder, axis, size, addition) that the contact-lens history takes into
-- its first prescription. The order system writes the rows; this system
-- only reads them.
CREATE TABLE CLORDER (
    CLO_STORE_NO   varchar(6) NOT NULL,
    CLO_UNIQUE_KEY bigint NOT NULL,
    CLO_HISTORY_NO int NOT NULL,
    CLO_ORDER_DT   datetime,
    CLO_BC_1       numeric(7,2),
    CLO_P_1        numeric(7,2),
    CLO_C_1        numeric(7,2),
    CLO_AX_1       numeric(7,2),
    CLO_SIZ_1      numeric(7,2),
    CLO_ADD_1      numeric(7,2),
    CLO_BC_2       numeric(7,2),
    CLO_P_2        numeric(7,2),
    CLO_C_2        numeric(7,2),
    CLO_AX_2       numeric(7,2),
    CLO_SIZ_2      numeric(7,2),
    CLO_ADD_2      numeric(7,2),
    CONSTRAINT PK_CLORDER PRIMARY KEY (CLO_UNIQUE_KEY, CLO_STORE_NO, CLO_HISTORY_NO)
);
