-- Eyeglass lens orders of the outside order system, one per history of a
-- customer at a store: the values of each eye (sphere, cylinder, axis,
-- addition, prism, prism base, prism direction 6 in 7 out 8 up 9 down,
-- distance and near pupillary distance) that the eyeglass history takes
-- into its first prescription line. The order system writes the rows; this
-- system only reads them.
CREATE TABLE GLORDER (
    GLO_STORE_NO   varchar(6) NOT NULL,
    GLO_UNIQUE_KEY bigint NOT NULL,
    GLO_HISTORY_NO int NOT NULL,
    GLO_ORDER_DT   datetime,
    GLO_SPH_1      numeric(7,2),
    GLO_C_1        numeric(7,2),
    GLO_AX_1       numeric(7,2),
    GLO_ADD_1      numeric(7,2),
    GLO_PRISM_1    numeric(7,2),
    GLO_BASE_1     numeric(7,2),
    GLO_WAY_1      numeric(7,2),
    GLO_PD_1       numeric(7,2),
    GLO_NPD_1      numeric(7,2),
    GLO_SPH_2      numeric(7,2),
    GLO_C_2        numeric(7,2),
    GLO_AX_2       numeric(7,2),
    GLO_ADD_2      numeric(7,2),
    GLO_PRISM_2    numeric(7,2),
    GLO_BASE_2     numeric(7,2),
    GLO_WAY_2      numeric(7,2),
    GLO_PD_2       numeric(7,2),
    GLO_NPD_2      numeric(7,2),
    CONSTRAINT PK_GLORDER PRIMARY KEY (GLO_UNIQUE_KEY, GLO_STORE_NO, GLO_HISTORY_NO)
);
