-- Work file VokWork2K.mdb: the location overrides, the hint texts and the
-- scratch tables behind the screens' grids and reports.
-- Types: whole numbers INTEGER; texts TEXT COLLATE NOCASE; Yes/No INTEGER 1/0
-- (Null allowed); dates TEXT 'yyyy-MM-dd HH:mm:ss'; currency and quantities REAL.
-- Tables without a key are read in insertion order (ORDER BY rowid).

-- ---------------------------------------------------------------------------
-- 管理: location overrides; the first row counts. Ships as one row of Nulls.
-- ---------------------------------------------------------------------------
CREATE TABLE "管理" (
    "DataPath"  TEXT COLLATE NOCASE,
    "YubinPath" TEXT COLLATE NOCASE
);
INSERT INTO "管理" ("DataPath", "YubinPath") VALUES (NULL, NULL);

-- ---------------------------------------------------------------------------
-- VoHint: one hint text per hint button, keyed by form name and button name.
-- ---------------------------------------------------------------------------
CREATE TABLE "VoHint" (
    "FormName"  TEXT COLLATE NOCASE,
    "CtlName"   TEXT COLLATE NOCASE,
    "FormTitle" TEXT COLLATE NOCASE,
    "Contents"  TEXT COLLATE NOCASE
);
CREATE INDEX "ix_VoHint_key" ON "VoHint" ("FormName", "CtlName");

-- ---------------------------------------------------------------------------
-- w見積明細: the lines of the estimate on the estimate screen, in the order
-- of the grid's columns. No unique index on 行番号: a rebuild holds two rows
-- with one number for a moment. A new row has False in the three flags.
-- ---------------------------------------------------------------------------
CREATE TABLE "w見積明細" (
    "行番号"     INTEGER,
    "商品コード" INTEGER,
    "商品名"     TEXT COLLATE NOCASE,
    "数量"       REAL,
    "単位"       TEXT COLLATE NOCASE,
    "単価"       REAL,
    "金額"       REAL,
    "粗利"       REAL,
    "備考"       TEXT COLLATE NOCASE,
    "仕入単価"   REAL,
    "非課税"     INTEGER DEFAULT 0,
    "商品区分"   TEXT COLLATE NOCASE,
    "ふりがな"   TEXT COLLATE NOCASE,
    "行挿入"     INTEGER DEFAULT 0,
    "小計"       INTEGER DEFAULT 0
);

-- w見積明細ソート: snapshot of w見積明細 for line insert, move, copy and
-- subtotals; the same fields in the same order.
CREATE TABLE "w見積明細ソート" (
    "行番号"     INTEGER,
    "商品コード" INTEGER,
    "商品名"     TEXT COLLATE NOCASE,
    "数量"       REAL,
    "単位"       TEXT COLLATE NOCASE,
    "単価"       REAL,
    "金額"       REAL,
    "粗利"       REAL,
    "備考"       TEXT COLLATE NOCASE,
    "仕入単価"   REAL,
    "非課税"     INTEGER DEFAULT 0,
    "商品区分"   TEXT COLLATE NOCASE,
    "ふりがな"   TEXT COLLATE NOCASE,
    "行挿入"     INTEGER DEFAULT 0,
    "小計"       INTEGER DEFAULT 0
);

-- w見積商品: the product drop-down of the line grid (columns 0 to 6).
CREATE TABLE "w見積商品" (
    "商品名"     TEXT COLLATE NOCASE,
    "単位"       TEXT COLLATE NOCASE,
    "単価"       REAL,
    "仕入単価"   REAL,
    "粗利"       REAL,
    "非課税"     INTEGER,
    "商品コード" INTEGER
);

-- w見積単位参照, w摘要参照: the unit and remark drop-downs of the line grid.
CREATE TABLE "w見積単位参照" (
    "sname" TEXT COLLATE NOCASE
);
CREATE TABLE "w摘要参照" (
    "sname" TEXT COLLATE NOCASE
);

-- w商品マスタ: the product screen's editable copy of the product master.
-- code is 0 in a row added in the grid until it is given its code.
CREATE TABLE "w商品マスタ" (
    "code"     INTEGER DEFAULT 0,
    "商品名"   TEXT COLLATE NOCASE,
    "商品区分" TEXT COLLATE NOCASE,
    "単位"     TEXT COLLATE NOCASE,
    "単価"     REAL,
    "仕入単価" REAL,
    "粗利"     REAL,
    "ふりがな" TEXT COLLATE NOCASE,
    "非課税"   INTEGER DEFAULT 0,
    "チェック" INTEGER DEFAULT 0
);
CREATE INDEX "ix_w商品マスタ_code" ON "w商品マスタ" ("code");

-- ---------------------------------------------------------------------------
-- w見積一覧: the rows found by the estimate list screen.
-- ---------------------------------------------------------------------------
CREATE TABLE "w見積一覧" (
    "チェック"   INTEGER NOT NULL DEFAULT 0,
    "日付"       TEXT COLLATE NOCASE,
    "伝票番号"   TEXT COLLATE NOCASE,
    "顧客コード" INTEGER,
    "顧客名"     TEXT COLLATE NOCASE,
    "担当者"     TEXT COLLATE NOCASE,
    "金額"       REAL,
    "ランク"     TEXT COLLATE NOCASE
);

-- ---------------------------------------------------------------------------
-- w見積明細印刷: the lines of the estimate being printed: the fields of
-- w見積明細 and Bold, which nothing fills. Copy into it by naming the fifteen
-- line fields.
-- ---------------------------------------------------------------------------
CREATE TABLE "w見積明細印刷" (
    "行番号"     INTEGER,
    "商品コード" INTEGER,
    "商品名"     TEXT COLLATE NOCASE,
    "数量"       REAL,
    "単位"       TEXT COLLATE NOCASE,
    "単価"       REAL,
    "金額"       REAL,
    "粗利"       REAL,
    "備考"       TEXT COLLATE NOCASE,
    "仕入単価"   REAL,
    "非課税"     INTEGER DEFAULT 0,
    "商品区分"   TEXT COLLATE NOCASE,
    "ふりがな"   TEXT COLLATE NOCASE,
    "行挿入"     INTEGER DEFAULT 0,
    "小計"       INTEGER DEFAULT 0,
    "Bold"       INTEGER
);

-- w見積書明細印刷: the lines and summary rows of the stationery layout, with
-- quantity and unit price split into whole part and fraction digits.
CREATE TABLE "w見積書明細印刷" (
    "商品名"     TEXT COLLATE NOCASE,
    "数量"       REAL,
    "数量小数部" TEXT COLLATE NOCASE,
    "単価"       REAL,
    "単価小数部" TEXT COLLATE NOCASE,
    "単位"       TEXT COLLATE NOCASE,
    "金額"       REAL
);
