#pragma once
// The start's tests with links at the names SQLite opens beside the data and
// work files: a data folder in use, the links planted, and what a writer
// killed half-way leaves there.
#include "core/ModVok.h"
#include "core/Startup.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace sidefiles {
using Folder = vktest::ProgramFolder;

inline QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Nothing stands at the name, or a plain file of its own: no link, no
// second name of another file.
inline bool ownFileOrNothing(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// What is put at `name`: a symbolic link to `target`, a hard link to it (a
// second name of the same file), a symbolic link to nothing beside it, or a
// named pipe.
inline bool plant(const QString& link, const QString& target, const QString& name)
{
    if (link == "symlink")
        return QFile::link(target, name);
    if (link == "hardlink")
        return ::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0;
    if (link == "pipe")
        return ::mkfifo(QFile::encodeName(name).constData(), 0644) == 0;
    return QFile::link(target + "-gone", name);
}

struct InUse {
    QString data, work;
};

// A data folder in use, with 2,000 customers, closed cleanly.
inline bool prepareFolder(const Folder& f, InUse* files)
{
    QString err;
    if (!StartupSystem(f.places, &err))
        return false;
    files->data = DataFile;
    files->work = WorkFile;
    CloseSystem();
    return vktest::AddCustomers(files->data, 2000);
}

inline bool setDataPath(const QString& workFile, const QString& dataPath)
{
    vk::Database w;
    return w.openExisting(workFile) && w.exec("update 管理 set DataPath = ?", {dataPath});
}

// A writer of the data file killed half-way through a change of every
// customer's address: the file holds some of the changed pages, its
// journal what they were before.
inline bool leaveUnfinishedChange(const QString& data)
{
    const vktest::ChildRun run = vktest::RunInChild([&] {
        vk::Database w;
        if (!w.openExisting(data) || !w.exec("PRAGMA cache_size = 2") || !w.exec("BEGIN") ||
            !w.exec("update 顧客マスタ set 住所1 = '書きかけ' || code"))
            return 1;
        ::kill(::getpid(), SIGKILL);
        return 2;
    });
    return run.signal == SIGKILL && QFileInfo(data + "-journal").size() > 0;
}

// A writer of the work file killed after a change it committed: the change
// (the floppy folder) is only in the write-ahead log.
inline bool leaveCommittedLog(const QString& work, const QString& fddPath)
{
    const vktest::ChildRun run = vktest::RunInChild([&] {
        vk::Database w;
        if (!w.openExisting(work) || !w.exec("PRAGMA wal_autocheckpoint = 0") ||
            !w.exec("update 管理 set FDDPath = ?", {fddPath}))
            return 1;
        ::kill(::getpid(), SIGKILL);
        return 2;
    });
    return run.signal == SIGKILL && QFileInfo(work + "-wal").size() > 0;
}

// The data file as a connection of its own reads it: sound, with its
// customers, no half-made change, and the company name.
inline QString checkData(const QString& data, const QString& company = {})
{
    vk::Database db;
    if (!db.openExisting(data))
        return "the data file does not open: " + db.lastError();
    if (db.scalar("PRAGMA integrity_check").toString() != "ok")
        return "the data file is damaged";
    if (db.scalar("select count(*) from 顧客マスタ").toInt() != 2000)
        return QString("%1 customers").arg(db.scalar("select count(*) from 顧客マスタ").toInt());
    if (db.scalar("select count(*) from 顧客マスタ where 住所1 like '書きかけ%'").toInt() != 0)
        return "a change that was never committed is in the data file";
    if (!company.isEmpty() && db.scalar("select 自社名 from 自社情報").toString() != company)
        return "company " + db.scalar("select 自社名 from 自社情報").toString();
    return {};
}

// The files of a folder and below it, with their sums.
inline QMap<QString, QByteArray> filesIn(const QString& dir)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[path] = vktest::FileSha1(path);
    }
    return out;
}

}  // namespace sidefiles
