#pragma once
// Start-up of the program: the folder choice, the data-file locations, the
// two connections and the company settings.
#include "platform/db/Database.h"

#include <QString>
#include <functional>

struct StartupPlaces {
    QString programDir;  // the folder of the program
    QString homeDir;     // where the drive "c:\" of the system's paths lies
};

// The places of this run: the program's folder and the user's home folder.
StartupPlaces DefaultStartupPlaces();

// Steps 1-2 of the start-up: folder choice (development marker or the
// program's data folder) and the default file paths.
void ChooseFolders(const StartupPlaces& places);
// Reads the overrides of the work file's 管理 row into EnvDataPath,
// EnvYubinPath and EnvFDDPath.
void ReadDataEnv();

// Asks the user whether a file the start cannot use for what it holds is to
// be kept under another name while the program starts with a new one: true
// for yes. The question names both files.
using SetAsideQuestion = std::function<bool(const QString& question)>;

// The whole start-up: folders, the lock of the data folder, what copies that
// died left behind, work file, overrides, data file, company settings.
// On the default data folder, missing work and data files are created with
// their tables and initial rows, each made whole under a temporary name
// before it takes its own (a first start that dies leaves nothing the next
// start would refuse); a data file missing beside a work file is created
// too, and `notice` says so. A missing data file beside its ".new" or ".bak"
// is taken back from the sound one of them (`notice` then says so) and
// never replaced by an empty one. Returns false with a message naming the
// folder or the file and the cause when the data is in use or a file cannot
// be used (the driver's own words go to standard error); nothing is created
// at an override path. A file refused for what it holds (damaged, cut
// short, empty, not of this system) is offered to `askSetAside`: on yes it
// is kept whole under another name beside itself, a new file is made in its
// place and `notice` names both. A data file this process may read but not
// write (write-protected, on a read-only disk) is told in `notice`, and the
// start goes on. Before either file is opened, the names SQLite keeps
// beside it ("-journal", "-wal", "-shm") are looked at without following
// links: a link there, or a second name of another file, is never written
// through (what it holds that SQLite needs is copied into a file of the
// program's own in its place, anything else removed as a name), and where
// that cannot be done the start is refused naming it. A ".new" or ".bak"
// that is a link is taken back only as a copy of its own. A path longer
// than SQLite takes is refused with that cause. Both files are checked
// whole when the copy
// before ended without removing its lock file (or left a link or a second
// name of another file as its lock file); otherwise only what a start
// must check.
bool StartupSystem(const StartupPlaces& places, QString* error, QString* notice = nullptr,
                   const SetAsideQuestion& askSetAside = {});

// What a start tells in `notice` lasts on the disk until the user has seen
// it: a start that fails or dies before the message is shown leaves it for
// the next start to tell. Called once the notice of a start that went
// through has been shown; removes them.
void NoticesShown();

// The mark a floppy backup keeps in the data folder from the moment a disk
// no longer holds the earlier set whole until the new set is on every disk;
// a start that finds it tells the user (UnfinishedBackupText), and the mark
// goes once the user has seen it (NoticesShown).
QString UnfinishedBackupMark(const QString& dataDir);
QString UnfinishedBackupText();

// The lock file that keeps a second copy of the program off a data folder.
QString DataFolderLockFile(const QString& dataDir);
// Closes both connections and gives the data folder free for another copy.
// After a start-up that went through, the lock file goes too (the mark of a
// clean end); otherwise it stays for the next start to find.
void CloseSystem();

// Creates a new data file or work file with every table and its initial rows.
bool CreateDataFile(const QString& path, QString* error);
bool CreateWorkFile(const QString& path, QString* error);
// How much of a file is checked when it is opened: Ordinary, what every
// open must (an SQLite file whose header agrees with its size, the tables of
// this system, the first page of each table), in a time that does not grow
// with the data; Full, every page and record of the file as well (SQLite's
// quick_check; after an unclean end).
enum class FileCheck { Ordinary, Full };

// Opens one of the system's files as an existing file, checks that it is a
// database of this system (kind "data" or "work") and brings its tables up to
// date. The names SQLite keeps beside it are made safe first (see
// StartupSystem); a file whose path is too long for SQLite is refused with
// that cause.
// Why a file that could be reached was refused for what it holds: a
// damaged database (pages, cut short, no bytes at all), or a file that is
// no database of this system. None for a file that cannot be reached now
// (held by another program, not readable), or one that was not refused.
enum class Unusable { None, Damaged, Foreign };
bool OpenSystemFile(vk::Database& db, const QString& path, const QString& kind, QString* error,
                    FileCheck check = FileCheck::Ordinary, Unusable* unusable = nullptr);

// Closes the data-file connection and opens DataFile (at start-up, and again
// after the file was replaced), then loads the company settings from it. False with a
// message naming the path when the file cannot be used.
bool ReopenDataFile(QString* error, FileCheck check = FileCheck::Ordinary, Unusable* unusable = nullptr);

// The exit of the main menu: closes both connections and frees the data
// folder, unloads every other form from the last loaded to the first, ends
// the process with code 0.
[[noreturn]] void ExitProgram();
