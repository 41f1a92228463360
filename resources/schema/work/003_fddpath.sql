-- 管理.FDDPath: the folder behind the floppy drive "a:\" of the backup and
-- restore; Null means the default folder. Read whenever a backup or restore
-- starts, never written by the program.
ALTER TABLE "管理" ADD COLUMN "FDDPath" TEXT COLLATE NOCASE;
