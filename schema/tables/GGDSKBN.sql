-- Goods kinds of a slip (RTRANH.TH_GOODS_KBN) and the customer-history kind
-- each is filed under (CUST_KBN, numeric text; '1' glasses, whose lens
-- lines carry their processing lines).
CREATE TABLE GGDSKBN (
    GDS_KBN  varchar(1) NOT NULL,
    GDS_NM   nvarchar(40),
    CUST_KBN varchar(2),
    CONSTRAINT PK_GGDSKBN PRIMARY KEY (GDS_KBN)
);
