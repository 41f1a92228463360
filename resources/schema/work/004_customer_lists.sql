-- The customer screen's work tables.

-- w顧客一覧: the customer list of the customer screen, copied from 顧客マスタ
-- with the class filter and in the chosen order (insertion order is the
-- list's order); チェック marks the rows to delete or print.
CREATE TABLE "w顧客一覧" (
    "code"     INTEGER,
    "顧客名"   TEXT COLLATE NOCASE,
    "ふりがな" TEXT COLLATE NOCASE,
    "郵便番号" TEXT COLLATE NOCASE,
    "住所1"    TEXT COLLATE NOCASE,
    "住所2"    TEXT COLLATE NOCASE,
    "電話番号" TEXT COLLATE NOCASE,
    "FAX"      TEXT COLLATE NOCASE,
    "顧客区分" TEXT COLLATE NOCASE,
    "敬称"     TEXT COLLATE NOCASE,
    "チェック" INTEGER DEFAULT 0
);

-- w顧客一覧印刷: the marked rows of w顧客一覧 for the customer list report.
CREATE TABLE "w顧客一覧印刷" (
    "code"     INTEGER,
    "顧客名"   TEXT COLLATE NOCASE,
    "ふりがな" TEXT COLLATE NOCASE,
    "郵便番号" TEXT COLLATE NOCASE,
    "住所1"    TEXT COLLATE NOCASE,
    "住所2"    TEXT COLLATE NOCASE,
    "電話番号" TEXT COLLATE NOCASE,
    "FAX"      TEXT COLLATE NOCASE,
    "顧客区分" TEXT COLLATE NOCASE,
    "敬称"     TEXT COLLATE NOCASE,
    "チェック" INTEGER DEFAULT 0
);

-- w顧客マスタ: the master rows of the marked customers for the customer
-- detail report; the fields of 顧客マスタ.
CREATE TABLE "w顧客マスタ" (
    "code"         INTEGER,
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

-- wタックシール印刷: one row per address label in print order; a row of
-- Nulls is a label left blank (the used part of a sheet).
CREATE TABLE "wタックシール印刷" (
    "code"     INTEGER,
    "郵便番号" TEXT COLLATE NOCASE,
    "顧客名"   TEXT COLLATE NOCASE,
    "住所1"    TEXT COLLATE NOCASE,
    "住所2"    TEXT COLLATE NOCASE
);
