-- The first prescription of the demo contact-lens examination: the sights
-- only, the lens values to come from its order.
INSERT INTO CCNTDTL (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_KIND1, CNT_SIGHT_1, CNT_SIGHT_2, CNT_SIGHT_3) VALUES ('001', 900008, 1, 1, 1.0, 1.2, 1.2);
