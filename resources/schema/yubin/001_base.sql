-- Postal dictionary yubin2000.mdb: one row per postal code and town.
-- 番号 is the seven-digit code without a hyphen; the readings are half-width
-- katakana; 県漢字 equals a 都道府県 name of the data file. Several rows may
-- share one 番号. The rows come with the set-up, not with this script.
CREATE TABLE "郵便番号" (
    "番号"       TEXT COLLATE NOCASE,
    "県かな"     TEXT COLLATE NOCASE,
    "市町村かな" TEXT COLLATE NOCASE,
    "町名かな"   TEXT COLLATE NOCASE,
    "県漢字"     TEXT COLLATE NOCASE,
    "市町村漢字" TEXT COLLATE NOCASE,
    "町名漢字"   TEXT COLLATE NOCASE
);
CREATE INDEX "ix_郵便番号_番号" ON "郵便番号" ("番号");
CREATE INDEX "ix_郵便番号_漢字" ON "郵便番号" ("県漢字", "市町村漢字", "町名漢字");
CREATE INDEX "ix_郵便番号_市町村かな" ON "郵便番号" ("市町村かな");
CREATE INDEX "ix_郵便番号_町名かな" ON "郵便番号" ("町名かな");
