#pragma once
// Start-up of the program: the folder choice, the data-file locations, the
// two connections and the company settings.
#include "platform/db/Database.h"

#include <QString>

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

// The whole start-up: folders, the lock of the data folder, work file,
// overrides, data file, company settings. On the default data folder, missing
// work and data files are created with their tables and initial rows.
// Returns false with a message naming the folder or the file and the cause
// when the data is in use or a file cannot be used (the driver's own words
// go to standard error); nothing is created at an override path.
bool StartupSystem(const StartupPlaces& places, QString* error);

// The lock file that keeps a second copy of the program off a data folder.
QString DataFolderLockFile(const QString& dataDir);
// Closes both connections and gives the data folder free for another copy.
void CloseSystem();

// Creates a new data file or work file with every table and its initial rows.
bool CreateDataFile(const QString& path, QString* error);
bool CreateWorkFile(const QString& path, QString* error);
// Opens one of the system's files as an existing file, checks that it is a
// database of this system (kind "data" or "work") and brings its tables up to
// date.
bool OpenSystemFile(vk::Database& db, const QString& path, const QString& kind, QString* error);

// Closes the data-file connection and opens DataFile (at start-up, and again
// after the file was replaced), then loads the company settings from it. False with a
// message naming the path when the file cannot be used.
bool ReopenDataFile(QString* error);

// The exit of the main menu: closes both connections and frees the data
// folder, unloads every other form from the last loaded to the first, ends
// the process with code 0.
[[noreturn]] void ExitProgram();
