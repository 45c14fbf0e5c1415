-- Demo warranty texts of the vouchers: tailoring card (1) and purchase slip
-- (2), for eyeglasses (1), contact lenses (2) and other goods (3).
INSERT INTO RHOSYOTEXT (HT_REPORT, HT_GOODS, HT_MID_01, HT_MID_02, HT_MID_03, HT_BTM_01, HT_BTM_02, HT_BTM_03) VALUES ('1', '1', 'お仕上がり予定日にお受け取りください。', 'お受け取りの際は本券をお持ちください。', '', '本券を紛失された場合はお申し出ください。', 'お預かり期間は三か月です。', '');
INSERT INTO RHOSYOTEXT (HT_REPORT, HT_GOODS, HT_MID_01, HT_MID_02, HT_MID_03, HT_BTM_01, HT_BTM_02, HT_BTM_03) VALUES ('1', '2', 'お仕上がり予定日にお受け取りください。', 'お受け取りの際は本券をお持ちください。', '', 'レンズの取り扱い説明書をご確認ください。', '', '');
INSERT INTO RHOSYOTEXT (HT_REPORT, HT_GOODS, HT_MID_01, HT_MID_02, HT_MID_03, HT_BTM_01, HT_BTM_02, HT_BTM_03) VALUES ('1', '3', 'お仕上がり予定日にお受け取りください。', '', '', '本券を紛失された場合はお申し出ください。', '', '');
INSERT INTO RHOSYOTEXT (HT_REPORT, HT_GOODS, HT_MID_01, HT_MID_02, HT_MID_03, HT_BTM_01, HT_BTM_02, HT_BTM_03) VALUES ('2', '1', 'お買い上げありがとうございました。', '保証期間はお買い上げ日より一年間です。', '', '保証書は再発行いたしません。', '調整は無料で承ります。', '');
INSERT INTO RHOSYOTEXT (HT_REPORT, HT_GOODS, HT_MID_01, HT_MID_02, HT_MID_03, HT_BTM_01, HT_BTM_02, HT_BTM_03) VALUES ('2', '2', 'お買い上げありがとうございました。', '定期検査をお受けください。', '', '装用期間をお守りください。', '', '');
INSERT INTO RHOSYOTEXT (HT_REPORT, HT_GOODS, HT_MID_01, HT_MID_02, HT_MID_03, HT_BTM_01, HT_BTM_02, HT_BTM_03) VALUES ('2', '3', 'お買い上げありがとうございました。', '', '', '保証書は再発行いたしません。', '', '');
