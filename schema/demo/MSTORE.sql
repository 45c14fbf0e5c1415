-- Demo shops: the company row 000 (head office address) and three shops.
-- CUSTOM_KBN 1: the shop registers its own customers (the terminal's shop
-- 001 opens the roster on new registration); 2: reference only.
INSERT INTO MSTORE (STORE_CD, STORE_NM, STORE_KANA, BLOCK_CD, CUSTOM_KBN, MAIL_NO, ADRES1, ADRES2, ADRES3, TEL_NO, FAX_NO) VALUES ('000', '株式会社ひかり眼鏡 本部', 'ﾋｶﾘﾒｶﾞﾈ ﾎﾝﾌﾞ', '000', '0', '160-0022', '東京都新宿区', '新宿三丁目１番１号', 'ひかりビル５階', '03-3350-0000', '03-3350-0001');
INSERT INTO MSTORE (STORE_CD, STORE_NM, STORE_KANA, BLOCK_CD, CUSTOM_KBN, MAIL_NO, ADRES1, ADRES2, ADRES3, TEL_NO, FAX_NO) VALUES ('001', '新宿本店', 'ｼﾝｼﾞｭｸﾎﾝﾃﾝ', '010', '1', '160-0022', '東京都新宿区', '新宿三丁目１番１号', 'ひかりビル１階', '03-3350-1111', '03-3350-1112');
INSERT INTO MSTORE (STORE_CD, STORE_NM, STORE_KANA, BLOCK_CD, CUSTOM_KBN, MAIL_NO, ADRES1, ADRES2, ADRES3, TEL_NO, FAX_NO) VALUES ('002', '吉祥寺店', 'ｷﾁｼﾞｮｳｼﾞﾃﾝ', '010', '2', '180-0004', '東京都武蔵野市', '吉祥寺本町一丁目２番３号', '', '0422-20-2222', '0422-20-2223');
INSERT INTO MSTORE (STORE_CD, STORE_NM, STORE_KANA, BLOCK_CD, CUSTOM_KBN, MAIL_NO, ADRES1, ADRES2, ADRES3, TEL_NO, FAX_NO) VALUES ('003', '横浜駅前店', 'ﾖｺﾊﾏｴｷﾏｴﾃﾝ', '020', '1', '220-0011', '神奈川県横浜市西区', '高島二丁目４番５号', 'ステーションプラザ２階', '045-450-3333', '045-450-3334');
