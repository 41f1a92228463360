-- placeholder, replaced by the full schema
CREATE TABLE "自社情報" ("自社名" TEXT COLLATE NOCASE);
