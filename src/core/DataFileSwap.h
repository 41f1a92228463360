#pragma once
// The data file as a whole file: a consistent copy of the file in use, the
// check of a file that is to take its place, and the replacement itself,
// which closes and reopens DataDB.
#include <QString>
#include <QStringList>

// Whether the file is a Jet database (.mdb): one that starts with the bytes
// "\0\1\0\0Standard Jet DB".
bool IsJetDatabase(const QString& path);

// Checks that the file at path is a data file of this system: an SQLite
// database holding the data file's tables that passes its integrity check.
// False with a message naming `shownName` and what the file is instead.
bool CheckDataFile(const QString& path, const QString& shownName, QString* error);

// The files SQLite keeps beside a database file while it writes it: its
// journal, its write-ahead log and the log's index.
QStringList DatabaseSideFiles(const QString& path);
// Removes a database file and the files SQLite keeps beside it.
void RemoveDatabaseFile(const QString& path);

// Why the data file at path cannot be changed where it is (the file or its
// folder may not be written: vk::sys::ChangeFailure), in the user's words
// naming which ("データファイル … に書き込めません。書き込みが禁止されています。");
// empty when it can.
QString DataFileNotWritable(const QString& path);

// Whether the file at path is one the program holds open while it runs: the
// data file, the work file, the postal dictionary, the files SQLite keeps
// beside each of them, the data folder's lock and the program itself (also
// through links or another spelling of the path). Writing over or deleting
// one of them breaks the running program or loses the data.
bool OpenByTheProgram(const QString& path);

// Writes a consistent snapshot of the data file in use to dest (a file
// there is replaced) and checks it whole: a damaged data file gives no
// snapshot.
bool SnapshotDataFile(const QString& dest, QString* error);

// Writes a snapshot of the data file in use to path. A file already there is
// replaced only once the copy is complete and checked; the data file itself
// is refused as the destination.
bool CopyDataFileTo(const QString& path, QString* error);

// Replaces the data file in use (DataFile, or the file it leads to when it
// is a link, which stays) by a copy of source; a source that is no plain
// file (a pipe, a device: never opened) and a data file that may not be
// written are refused at once (DataFileNotWritable). The copy is made beside
// the data file as DataFile + ".new", checked (the data file
// itself, a Jet file and a file that is no data file of this system are
// refused) and written to the disk; the connection is closed and the data
// file taken in an exclusive transaction (refused as in use when another
// program holds it); the old file keeps the second name DataFile + ".bak",
// the copy takes the data file's name in one rename, and DataDB is reopened
// with the company settings loaded again. At no moment is the data file
// missing. On any failure the data file in use is left as it was and open.
// Messages name the file as `shownName` (by default the source's path).
// Should the data file not come back when the swap is taken back, false
// is answered with *replaced set: the new file is the one in use.
bool TakeInDataFile(const QString& source, QString* error, const QString& shownName = {}, bool* replaced = nullptr);
