-- The lens order of a demo customer without eyeglass examinations (key 05
-- of the eyeglass history makes the first examination from it).
INSERT INTO GLORDER (GLO_STORE_NO, GLO_UNIQUE_KEY, GLO_HISTORY_NO, GLO_ORDER_DT, GLO_SPH_1, GLO_C_1, GLO_AX_1, GLO_PD_1, GLO_SPH_2, GLO_C_2, GLO_AX_2, GLO_PD_2) VALUES ('001', 900003, 1, '2024/03/03', -1.75, -0.5, 180, 32, -1.5, -0.25, 170, 31.5);
