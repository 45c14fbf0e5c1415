-- Demo staff. A staff code has seven digits, as every slip, reception and
-- history keeps it; the codes differ as numbers, so that a number typed
-- short ("3") names one member.
INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000001', '田中 美咲');
INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000002', '伊藤 健');
INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000003', '山田 太郎');
INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000004', '佐藤 花子');
INSERT INTO MCHARGE (CHARGE_CD, CHARGE_NM) VALUES ('0000005', '鈴木 一郎');
