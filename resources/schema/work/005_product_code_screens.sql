-- The product screen's unit and class lists and the code master screen's
-- lines.

-- w商品マスタ単位, w商品マスタ商品区分: the used names of the code lists 単位
-- and 商品区分, in code order, behind the product grid's drop-downs.
CREATE TABLE "w商品マスタ単位" (
    "sname" TEXT COLLATE NOCASE
);
CREATE TABLE "w商品マスタ商品区分" (
    "sname" TEXT COLLATE NOCASE
);

-- wコードマスタ: the 99 lines of the category on the code master screen;
-- 行番号 is given by the file and orders the lines (line n holds code n).
CREATE TABLE "wコードマスタ" (
    "行番号"   INTEGER PRIMARY KEY,
    "code"     TEXT COLLATE NOCASE,
    "sname"    TEXT COLLATE NOCASE,
    "表示順"   INTEGER,
    "チェック" INTEGER DEFAULT 0
);
