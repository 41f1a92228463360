-- Data file VokData2K.mdb: every table of the data file and the rows that a
-- new installation ships with.
-- Types: whole numbers INTEGER; texts TEXT COLLATE NOCASE; Yes/No INTEGER 1/0
-- (Null allowed); dates TEXT 'yyyy-MM-dd HH:mm:ss'; currency, quantities,
-- rates and font sizes REAL.

-- ---------------------------------------------------------------------------
-- 自社情報: the single row of company details, settings and counters.
-- ---------------------------------------------------------------------------
CREATE TABLE "自社情報" (
    "自社名"           TEXT COLLATE NOCASE,
    "自社名2"          TEXT COLLATE NOCASE,
    "郵便番号"         TEXT COLLATE NOCASE,
    "住所"             TEXT COLLATE NOCASE,
    "電話番号"         TEXT COLLATE NOCASE,
    "FAX"              TEXT COLLATE NOCASE,
    "税区分"           TEXT COLLATE NOCASE,
    "税端数"           TEXT COLLATE NOCASE,
    "税率"             REAL,
    "税実施"           TEXT COLLATE NOCASE,
    "税率2"            REAL,
    "行金額端数"       TEXT COLLATE NOCASE,
    "年号"             TEXT COLLATE NOCASE,
    "小数使用"         TEXT COLLATE NOCASE,
    "見積書用紙"       TEXT COLLATE NOCASE,
    "顧客登録"         INTEGER,
    "担当登録"         INTEGER,
    "商品登録"         INTEGER,
    "敬称登録"         INTEGER,
    "単位登録"         INTEGER,
    "摘要登録"         INTEGER,
    "有効期限"         INTEGER,
    "ランク"           INTEGER,
    "支払条件"         INTEGER,
    "商品区分"         INTEGER,
    "受渡場所"         INTEGER,
    "顧客区分"         INTEGER,
    "税計算"           INTEGER,
    "顧客クイック"     INTEGER,
    "粗利表示"         INTEGER,
    "見積書番号"       INTEGER,
    "見積書番号max"    INTEGER,
    "顧客番号MAX"      INTEGER,
    "売上伝票番号MAX"  INTEGER,
    "YubinLocalEriaSw" INTEGER,
    "YubinLocalEria"   TEXT COLLATE NOCASE,
    "印鑑タイトル1"    TEXT COLLATE NOCASE,
    "印鑑タイトル2"    TEXT COLLATE NOCASE,
    "印鑑タイトル3"    TEXT COLLATE NOCASE,
    "印鑑タイトル4"    TEXT COLLATE NOCASE,
    "DataPath"         TEXT COLLATE NOCASE
);

INSERT INTO "自社情報" (
    "顧客登録", "担当登録", "商品登録", "敬称登録", "単位登録", "摘要登録",
    "有効期限", "ランク", "支払条件", "商品区分", "受渡場所", "顧客区分",
    "税計算", "税区分", "税端数", "税率", "税実施", "税率2",
    "年号", "見積書用紙", "小数使用", "行金額端数",
    "顧客クイック", "粗利表示", "見積書番号", "YubinLocalEriaSw")
VALUES (
    1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1,
    1, '外税', '切り捨て', 10, '2019-10-01 00:00:00', 8,
    '西暦', 'A4 Type A', 'しない', '四捨五入',
    1, 1, 1, 0);

-- ---------------------------------------------------------------------------
-- 顧客マスタ: customers, keyed by a numeric code.
-- ---------------------------------------------------------------------------
CREATE TABLE "顧客マスタ" (
    "code"         INTEGER PRIMARY KEY,
    "顧客名"       TEXT COLLATE NOCASE,
    "ふりがな"     TEXT COLLATE NOCASE,
    "郵便番号"     TEXT COLLATE NOCASE,
    "住所1"        TEXT COLLATE NOCASE,
    "住所2"        TEXT COLLATE NOCASE,
    "電話番号"     TEXT COLLATE NOCASE,
    "FAX"          TEXT COLLATE NOCASE,
    "顧客区分"     TEXT COLLATE NOCASE,
    "敬称"         TEXT COLLATE NOCASE,
    "税区分"       TEXT COLLATE NOCASE,
    "税端数"       TEXT COLLATE NOCASE,
    "備考"         TEXT COLLATE NOCASE,
    "クイック読込" INTEGER
);
CREATE INDEX "ix_顧客マスタ_顧客名" ON "顧客マスタ" ("顧客名");
CREATE INDEX "ix_顧客マスタ_ふりがな" ON "顧客マスタ" ("ふりがな");
CREATE INDEX "ix_顧客マスタ_顧客区分" ON "顧客マスタ" ("顧客区分");

-- ---------------------------------------------------------------------------
-- 商品マスタ: products, keyed by a numeric code.
-- ---------------------------------------------------------------------------
CREATE TABLE "商品マスタ" (
    "code"     INTEGER PRIMARY KEY,
    "商品名"   TEXT COLLATE NOCASE,
    "商品区分" TEXT COLLATE NOCASE,
    "単位"     TEXT COLLATE NOCASE,
    "単価"     REAL,
    "仕入単価" REAL,
    "粗利"     REAL,
    "非課税"   INTEGER,
    "ふりがな" TEXT COLLATE NOCASE
);
CREATE INDEX "ix_商品マスタ_商品名" ON "商品マスタ" ("商品名");
CREATE INDEX "ix_商品マスタ_商品区分" ON "商品マスタ" ("商品区分");

-- ---------------------------------------------------------------------------
-- コードマスタ: the code lists, 99 rows per category, codes '01' to '99';
-- a Null sname marks a free row, 表示順 99 means no particular place.
-- ---------------------------------------------------------------------------
CREATE TABLE "コードマスタ" (
    "kcode"  TEXT COLLATE NOCASE NOT NULL,
    "code"   TEXT COLLATE NOCASE NOT NULL,
    "sname"  TEXT COLLATE NOCASE,
    "表示順" INTEGER
);
CREATE UNIQUE INDEX "ux_コードマスタ_kcode_code" ON "コードマスタ" ("kcode", "code");

INSERT INTO "コードマスタ" ("kcode", "code", "sname", "表示順")
WITH RECURSIVE
    "n"("i") AS (SELECT 1 UNION ALL SELECT "i" + 1 FROM "n" WHERE "i" < 99),
    "k"("pos", "kcode") AS (VALUES
        (1, '担当'), (2, '単位'), (3, '摘要'), (4, '敬称'), (5, '商品区分'),
        (6, '顧客区分'), (7, 'ランク'), (8, '有効期限'), (9, '受渡場所'), (10, '支払条件'))
SELECT "k"."kcode", printf('%02d', "n"."i"), NULL, 99
FROM "k" CROSS JOIN "n"
ORDER BY "k"."pos", "n"."i";

-- The entries a new user expects; a used row's 表示順 is its code's number.
UPDATE "コードマスタ" SET "sname" = '個',     "表示順" = 1  WHERE "kcode" = '単位' AND "code" = '01';
UPDATE "コードマスタ" SET "sname" = '台',     "表示順" = 2  WHERE "kcode" = '単位' AND "code" = '02';
UPDATE "コードマスタ" SET "sname" = '式',     "表示順" = 3  WHERE "kcode" = '単位' AND "code" = '03';
UPDATE "コードマスタ" SET "sname" = '本',     "表示順" = 4  WHERE "kcode" = '単位' AND "code" = '04';
UPDATE "コードマスタ" SET "sname" = '枚',     "表示順" = 5  WHERE "kcode" = '単位' AND "code" = '05';
UPDATE "コードマスタ" SET "sname" = '箱',     "表示順" = 6  WHERE "kcode" = '単位' AND "code" = '06';
UPDATE "コードマスタ" SET "sname" = '時間',   "表示順" = 7  WHERE "kcode" = '単位' AND "code" = '07';
UPDATE "コードマスタ" SET "sname" = '人',     "表示順" = 8  WHERE "kcode" = '単位' AND "code" = '08';
UPDATE "コードマスタ" SET "sname" = '組',     "表示順" = 9  WHERE "kcode" = '単位' AND "code" = '09';
UPDATE "コードマスタ" SET "sname" = 'セット', "表示順" = 10 WHERE "kcode" = '単位' AND "code" = '10';
UPDATE "コードマスタ" SET "sname" = 'm',      "表示順" = 11 WHERE "kcode" = '単位' AND "code" = '11';
UPDATE "コードマスタ" SET "sname" = 'kg',     "表示順" = 12 WHERE "kcode" = '単位' AND "code" = '12';

UPDATE "コードマスタ" SET "sname" = '様',   "表示順" = 1 WHERE "kcode" = '敬称' AND "code" = '01';
UPDATE "コードマスタ" SET "sname" = '御中', "表示順" = 2 WHERE "kcode" = '敬称' AND "code" = '02';
UPDATE "コードマスタ" SET "sname" = '殿',   "表示順" = 3 WHERE "kcode" = '敬称' AND "code" = '03';

UPDATE "コードマスタ" SET "sname" = '発行日より30日',  "表示順" = 1 WHERE "kcode" = '有効期限' AND "code" = '01';
UPDATE "コードマスタ" SET "sname" = '発行日より3ヶ月', "表示順" = 2 WHERE "kcode" = '有効期限' AND "code" = '02';

UPDATE "コードマスタ" SET "sname" = '月末締め翌月末払い', "表示順" = 1 WHERE "kcode" = '支払条件' AND "code" = '01';
UPDATE "コードマスタ" SET "sname" = '現金',               "表示順" = 2 WHERE "kcode" = '支払条件' AND "code" = '02';
UPDATE "コードマスタ" SET "sname" = '銀行振込',           "表示順" = 3 WHERE "kcode" = '支払条件' AND "code" = '03';

UPDATE "コードマスタ" SET "sname" = '貴社指定場所', "表示順" = 1 WHERE "kcode" = '受渡場所' AND "code" = '01';

UPDATE "コードマスタ" SET "sname" = 'A', "表示順" = 1 WHERE "kcode" = 'ランク' AND "code" = '01';
UPDATE "コードマスタ" SET "sname" = 'B', "表示順" = 2 WHERE "kcode" = 'ランク' AND "code" = '02';
UPDATE "コードマスタ" SET "sname" = 'C', "表示順" = 3 WHERE "kcode" = 'ランク' AND "code" = '03';

-- ---------------------------------------------------------------------------
-- 見積書ヘッダ: one header row per stored estimate, keyed by 伝票番号.
-- ---------------------------------------------------------------------------
CREATE TABLE "見積書ヘッダ" (
    "伝票番号"     TEXT COLLATE NOCASE NOT NULL,
    "日付"         TEXT COLLATE NOCASE,
    "顧客コード"   INTEGER,
    "顧客名"       TEXT COLLATE NOCASE,
    "クイック読込" INTEGER,
    "ふりがな"     TEXT COLLATE NOCASE,
    "担当者"       TEXT COLLATE NOCASE,
    "郵便番号"     TEXT COLLATE NOCASE,
    "住所1"        TEXT COLLATE NOCASE,
    "住所2"        TEXT COLLATE NOCASE,
    "税区分"       TEXT COLLATE NOCASE,
    "税端数"       TEXT COLLATE NOCASE,
    "電話番号"     TEXT COLLATE NOCASE,
    "FAX"          TEXT COLLATE NOCASE,
    "敬称"         TEXT COLLATE NOCASE,
    "ランク"       TEXT COLLATE NOCASE,
    "消費税"       REAL,
    "税抜計"       REAL,
    "金額"         REAL,
    "粗利"         REAL,
    "納期"         TEXT COLLATE NOCASE,
    "支払条件"     TEXT COLLATE NOCASE,
    "受渡場所"     TEXT COLLATE NOCASE,
    "有効期限"     TEXT COLLATE NOCASE,
    "件名"         TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "ux_見積書ヘッダ_伝票番号" ON "見積書ヘッダ" ("伝票番号");
CREATE INDEX "ix_見積書ヘッダ_日付" ON "見積書ヘッダ" ("日付");
CREATE INDEX "ix_見積書ヘッダ_顧客名_日付" ON "見積書ヘッダ" ("顧客名", "日付");
CREATE INDEX "ix_見積書ヘッダ_顧客コード" ON "見積書ヘッダ" ("顧客コード");

-- ---------------------------------------------------------------------------
-- 見積書: the rows of a stored estimate; 伝票区分 1 a line (行番号 from 0),
-- 伝票区分 5 the consumption-tax row (行番号 1).
-- ---------------------------------------------------------------------------
CREATE TABLE "見積書" (
    "伝票番号"   TEXT COLLATE NOCASE,
    "顧客コード" INTEGER,
    "担当者"     TEXT COLLATE NOCASE,
    "伝票区分"   INTEGER,
    "日付"       TEXT COLLATE NOCASE,
    "行番号"     INTEGER,
    "商品コード" INTEGER,
    "商品名"     TEXT COLLATE NOCASE,
    "単位"       TEXT COLLATE NOCASE,
    "単価"       REAL,
    "数量"       REAL,
    "金額"       REAL,
    "仕入単価"   REAL,
    "粗利"       REAL,
    "非課税"     INTEGER,
    "ふりがな"   TEXT COLLATE NOCASE,
    "備考"       TEXT COLLATE NOCASE,
    "小計"       INTEGER,
    "商品区分"   TEXT COLLATE NOCASE
);
CREATE INDEX "ix_見積書_伝票番号" ON "見積書" ("伝票番号", "伝票区分", "行番号");
CREATE INDEX "ix_見積書_顧客コード" ON "見積書" ("顧客コード");

-- ---------------------------------------------------------------------------
-- 印刷フォーム: one row of layout settings per estimate layout, keyed by 型番
-- ('MA4', 'MA4B', 'MA4C', 'MA4D', 'MA4E', 'MA4F', 'MA4G', 'MA5', 'MA5B',
-- 'Q707'). No rows ship: a layout without a row prints with its report's own
-- settings, and its settings dialog adds the row when the user registers.
-- Margins in tenths of a millimetre, colours as Windows RGB numbers.
-- ---------------------------------------------------------------------------
CREATE TABLE "印刷フォーム" (
    "型番"                   TEXT COLLATE NOCASE NOT NULL,
    "タイトル1"              TEXT COLLATE NOCASE,
    "タイトル2"              TEXT COLLATE NOCASE,
    "タイトル3"              TEXT COLLATE NOCASE,
    "タイトル1色"            INTEGER,
    "タイトル2色"            INTEGER,
    "タイトル3色"            INTEGER,
    "タイトル位置"           TEXT COLLATE NOCASE,
    "顧客名フォント"         TEXT COLLATE NOCASE,
    "顧客名サイズ"           REAL,
    "顧客名太字"             INTEGER,
    "顧客名TM"               INTEGER,
    "顧客名LM"               INTEGER,
    "顧客名H"                INTEGER,
    "顧客名W"                INTEGER,
    "顧客名色"               INTEGER,
    "顧客情報フォント"       TEXT COLLATE NOCASE,
    "顧客情報サイズ"         REAL,
    "顧客情報TM"             INTEGER,
    "顧客情報LM"             INTEGER,
    "顧客情報H"              INTEGER,
    "顧客情報W"              INTEGER,
    "顧客情報色"             INTEGER,
    "顧客電話番号印刷"       INTEGER,
    "顧客FAX番号印刷"        INTEGER,
    "自社名"                 TEXT COLLATE NOCASE,
    "自社名フォント"         TEXT COLLATE NOCASE,
    "自社名サイズ"           REAL,
    "自社名太字"             INTEGER,
    "自社名TM"               INTEGER,
    "自社名LM"               INTEGER,
    "自社名H"                INTEGER,
    "自社名W"                INTEGER,
    "自社名色"               INTEGER,
    "自社名2"                TEXT COLLATE NOCASE,
    "自社名2フォント"        TEXT COLLATE NOCASE,
    "自社名2サイズ"          REAL,
    "自社名2TM"              INTEGER,
    "自社名2LM"              INTEGER,
    "自社名2H"               INTEGER,
    "自社名2W"               INTEGER,
    "自社名2色"              INTEGER,
    "自社情報印刷"           INTEGER,
    "自社情報"               TEXT COLLATE NOCASE,
    "自社情報フォント"       TEXT COLLATE NOCASE,
    "自社情報サイズ"         REAL,
    "自社情報TM"             INTEGER,
    "自社情報LM"             INTEGER,
    "自社情報H"              INTEGER,
    "自社情報W"              INTEGER,
    "自社情報色"             INTEGER,
    "LM"                     INTEGER,
    "TM"                     INTEGER,
    "TM1"                    INTEGER,
    "TM2"                    INTEGER,
    "TM3"                    INTEGER,
    "T1"                     INTEGER,
    "T2"                     INTEGER,
    "T3"                     INTEGER,
    "白紙罫線色"             INTEGER,
    "タイトル文字色"         INTEGER,
    "数量計印刷"             INTEGER,
    "領収書自社名フォント"   TEXT COLLATE NOCASE,
    "領収書自社名サイズ"     REAL,
    "領収書自社情報フォント" TEXT COLLATE NOCASE,
    "領収書自社情報サイズ"   REAL,
    "領収書顧客名フォント"   TEXT COLLATE NOCASE,
    "領収書顧客名サイズ"     REAL,
    "領収書金額フォント"     TEXT COLLATE NOCASE,
    "領収書金額サイズ"       REAL,
    "領収書番号印刷"         INTEGER,
    "印鑑タイトル1"          TEXT COLLATE NOCASE,
    "印鑑タイトル2"          TEXT COLLATE NOCASE,
    "印鑑タイトル3"          TEXT COLLATE NOCASE,
    "印鑑タイトル4"          TEXT COLLATE NOCASE,
    "ロゴ使用"               INTEGER,
    "ロゴパス"               TEXT COLLATE NOCASE,
    "ロゴ位置X"              INTEGER,
    "ロゴ位置Y"              INTEGER,
    "ロゴH"                  INTEGER,
    "ロゴW"                  INTEGER,
    "ロゴズーム"             INTEGER,
    "日付フォント"           TEXT COLLATE NOCASE,
    "日付色"                 INTEGER,
    "品名1フォント"          TEXT COLLATE NOCASE,
    "品名2フォント"          TEXT COLLATE NOCASE,
    "品名3フォント"          TEXT COLLATE NOCASE,
    "品名1色"                INTEGER,
    "品名2色"                INTEGER,
    "品名3色"                INTEGER,
    "単価1印刷"              INTEGER,
    "数量1印刷"              INTEGER,
    "金額1印刷"              INTEGER,
    "単価2印刷"              INTEGER,
    "数量2印刷"              INTEGER,
    "金額2印刷"              INTEGER,
    "単価3印刷"              INTEGER,
    "数量3印刷"              INTEGER,
    "金額3印刷"              INTEGER
);
CREATE UNIQUE INDEX "ux_印刷フォーム_型番" ON "印刷フォーム" ("型番");

-- ---------------------------------------------------------------------------
-- 都道府県: the 47 prefectures in the order of their JIS codes, with the
-- reading in half-width katakana as the postal dictionary writes it.
-- ---------------------------------------------------------------------------
CREATE TABLE "都道府県" (
    "都道府県コード" TEXT COLLATE NOCASE NOT NULL,
    "都道府県"       TEXT COLLATE NOCASE NOT NULL,
    "かな"           TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX "ux_都道府県_コード" ON "都道府県" ("都道府県コード");
CREATE INDEX "ix_都道府県_かな" ON "都道府県" ("かな");

INSERT INTO "都道府県" ("都道府県コード", "都道府県", "かな") VALUES
    ('01', '北海道',   'ﾎｯｶｲﾄﾞｳ'),
    ('02', '青森県',   'ｱｵﾓﾘｹﾝ'),
    ('03', '岩手県',   'ｲﾜﾃｹﾝ'),
    ('04', '宮城県',   'ﾐﾔｷﾞｹﾝ'),
    ('05', '秋田県',   'ｱｷﾀｹﾝ'),
    ('06', '山形県',   'ﾔﾏｶﾞﾀｹﾝ'),
    ('07', '福島県',   'ﾌｸｼﾏｹﾝ'),
    ('08', '茨城県',   'ｲﾊﾞﾗｷｹﾝ'),
    ('09', '栃木県',   'ﾄﾁｷﾞｹﾝ'),
    ('10', '群馬県',   'ｸﾞﾝﾏｹﾝ'),
    ('11', '埼玉県',   'ｻｲﾀﾏｹﾝ'),
    ('12', '千葉県',   'ﾁﾊﾞｹﾝ'),
    ('13', '東京都',   'ﾄｳｷｮｳﾄ'),
    ('14', '神奈川県', 'ｶﾅｶﾞﾜｹﾝ'),
    ('15', '新潟県',   'ﾆｲｶﾞﾀｹﾝ'),
    ('16', '富山県',   'ﾄﾔﾏｹﾝ'),
    ('17', '石川県',   'ｲｼｶﾜｹﾝ'),
    ('18', '福井県',   'ﾌｸｲｹﾝ'),
    ('19', '山梨県',   'ﾔﾏﾅｼｹﾝ'),
    ('20', '長野県',   'ﾅｶﾞﾉｹﾝ'),
    ('21', '岐阜県',   'ｷﾞﾌｹﾝ'),
    ('22', '静岡県',   'ｼｽﾞｵｶｹﾝ'),
    ('23', '愛知県',   'ｱｲﾁｹﾝ'),
    ('24', '三重県',   'ﾐｴｹﾝ'),
    ('25', '滋賀県',   'ｼｶﾞｹﾝ'),
    ('26', '京都府',   'ｷｮｳﾄﾌ'),
    ('27', '大阪府',   'ｵｵｻｶﾌ'),
    ('28', '兵庫県',   'ﾋｮｳｺﾞｹﾝ'),
    ('29', '奈良県',   'ﾅﾗｹﾝ'),
    ('30', '和歌山県', 'ﾜｶﾔﾏｹﾝ'),
    ('31', '鳥取県',   'ﾄｯﾄﾘｹﾝ'),
    ('32', '島根県',   'ｼﾏﾈｹﾝ'),
    ('33', '岡山県',   'ｵｶﾔﾏｹﾝ'),
    ('34', '広島県',   'ﾋﾛｼﾏｹﾝ'),
    ('35', '山口県',   'ﾔﾏｸﾞﾁｹﾝ'),
    ('36', '徳島県',   'ﾄｸｼﾏｹﾝ'),
    ('37', '香川県',   'ｶｶﾞﾜｹﾝ'),
    ('38', '愛媛県',   'ｴﾋﾒｹﾝ'),
    ('39', '高知県',   'ｺｳﾁｹﾝ'),
    ('40', '福岡県',   'ﾌｸｵｶｹﾝ'),
    ('41', '佐賀県',   'ｻｶﾞｹﾝ'),
    ('42', '長崎県',   'ﾅｶﾞｻｷｹﾝ'),
    ('43', '熊本県',   'ｸﾏﾓﾄｹﾝ'),
    ('44', '大分県',   'ｵｵｲﾀｹﾝ'),
    ('45', '宮崎県',   'ﾐﾔｻﾞｷｹﾝ'),
    ('46', '鹿児島県', 'ｶｺﾞｼﾏｹﾝ'),
    ('47', '沖縄県',   'ｵｷﾅﾜｹﾝ');
