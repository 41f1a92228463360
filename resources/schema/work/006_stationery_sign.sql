-- The stationery prints a quantity and a unit price as a whole part and its
-- fraction digits. A value between -1 and 0 has the whole part 0, which a
-- REAL column keeps without its sign: these flags keep it, so that the
-- whole-number box prints "-0" in front of the fraction.
ALTER TABLE "w見積書明細印刷" ADD COLUMN "数量負" INTEGER DEFAULT 0;
ALTER TABLE "w見積書明細印刷" ADD COLUMN "単価負" INTEGER DEFAULT 0;
