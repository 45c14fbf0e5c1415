-- The lens order of the demo contact-lens examination (key 05 of its
-- history brings it into the first prescription).
INSERT INTO CLORDER (CLO_STORE_NO, CLO_UNIQUE_KEY, CLO_HISTORY_NO, CLO_ORDER_DT, CLO_BC_1, CLO_P_1, CLO_SIZ_1, CLO_BC_2, CLO_P_2, CLO_SIZ_2) VALUES ('001', 900008, 1, '2023/07/07', 8.6, -3.25, 14.2, 8.6, -3.0, 14.2);
