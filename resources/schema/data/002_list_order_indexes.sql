-- The estimate list in rank order and in person order: each order walks its
-- own index, whose second column keeps the rows of one rank (one person) in
-- date order, so that a period is a range inside every rank (person) instead
-- of a look-up of every stored header in the period.
CREATE INDEX IF NOT EXISTS "ix_見積書ヘッダ_ランク_日付" ON "見積書ヘッダ" ("ランク", "日付");
CREATE INDEX IF NOT EXISTS "ix_見積書ヘッダ_担当者_日付" ON "見積書ヘッダ" ("担当者", "日付");
