-- The town-reading search reads its rows straight from this index in the
-- order it lists them (reading, then code), without going back to the
-- table for each row: a contains-search that matches tens of thousands of
-- towns needs no sort and no row lookups.
DROP INDEX "ix_郵便番号_町名かな";
CREATE INDEX "ix_郵便番号_町名かな" ON "郵便番号" ("町名かな", "番号", "県かな", "市町村かな", "県漢字", "市町村漢字", "町名漢字");
