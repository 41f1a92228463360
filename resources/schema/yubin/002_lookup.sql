-- The postal lookup's scratch tables: the cities of the prefecture listed
-- last and the towns of the city listed last. The lookup empties and
-- refills them; the type-ahead of its city and town boxes reads them.
CREATE TABLE "市町村名" (
    "県漢字"     TEXT COLLATE NOCASE,
    "市町村かな" TEXT COLLATE NOCASE,
    "市町村漢字" TEXT COLLATE NOCASE
);
CREATE TABLE "町名" (
    "町名かな" TEXT COLLATE NOCASE,
    "町名漢字" TEXT COLLATE NOCASE
);

-- Where the postal rows came from, written by the dictionary tool:
-- 'source' (the package name or the Japan Post file), 'version' (the
-- package version, or the file's date), 'note', 'built', 'rows'. The set-up
-- rebuilds a dictionary only when it came from an older package.
CREATE TABLE "辞書情報" (
    "項目" TEXT COLLATE NOCASE PRIMARY KEY,
    "内容" TEXT
);

-- A prefecture's rows in the order of the city listing (city reading, then
-- town reading), read without sorting.
CREATE INDEX "ix_郵便番号_県_かな" ON "郵便番号" ("県漢字", "市町村かな", "町名かな");
