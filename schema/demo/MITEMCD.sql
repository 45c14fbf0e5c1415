-- Demo items (goods classes). Bc_kbn is the slip line kind the goods of an
-- item become: 01 lenses by eye side, 04 processing, 05 a frame, 06 other
-- goods by eye side, 09 other goods.
INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES ('001', 'フレーム', 1, '0', '1', '0', '0', '05');
INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES ('002', '眼鏡レンズ', 1, '1', '1', '0', '0', '01');
INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES ('003', 'コンタクトレンズ', 2, '1', '1', '0', '0', '06');
INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES ('004', '補聴器', 0, '1', '1', '0', '1', '06');
INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES ('005', 'サングラス', 0, '0', '1', '0', '0', '09');
INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES ('006', 'ケア用品', 2, '0', '1', '0', '0', '09');
INSERT INTO MITEMCD (ITEM_CD, ITEM_NM, GDS_KBN, RYOUGAN_KBN, INV_MANAGE, STATUS_KBN, TAX_FREE_FLG, Bc_kbn) VALUES ('010', '加工', 0, '0', '0', '0', '0', '04');
