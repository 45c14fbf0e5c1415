-- A demo contact-lens examination, taken from a slip: its lens order (in
-- CLORDER) has not been brought into the prescription yet.
INSERT INTO CCNTBS (CNT_STORE_NO, CNT_UNIQUE_KEY, CNT_HISTORY_NO, CNT_EXAM_DT, CNT_INQ_NO, CNT_ATUKAI_NO, CNT_NAKED_SIGHT_1, CNT_NAKED_SIGHT_2) VALUES ('001', 900008, 1, '2023/07/07', '000801', '001', 0.1, 0.2);
